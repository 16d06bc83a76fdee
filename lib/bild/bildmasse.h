// The size dialog of the image programs and its check.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

// One image of the size dialog: its two questions and the variables that take the answers.
struct Bildfrage {
  const char* zeilen_frage;
  const char* spalten_frage;
  std::int16_t& zeilen;
  std::int16_t& spalten;
};

// For each image a "\n", then its rows and its columns, read unchecked. When bildmasse_pruefen refuses
// the answers, the rest of the line is dropped and every image is asked again, so no operation ever
// meets sizes the pixel vectors cannot hold. At end of input the program ends with status 0.
void bildmasse_fragen(std::initializer_list<Bildfrage> bilder, long kapazitaet, const char* zu_gross);

// Rows and columns, image after image, pass when none is negative and each image's pixel count, formed
// without 16-bit wrap-around, fits the pixel vector. Otherwise the matching message is printed, the
// one about negative numbers first.
bool bildmasse_pruefen(std::span<const std::int16_t> zeilen_spalten, long kapazitaet, const char* zu_gross);
