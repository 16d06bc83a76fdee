// Dialog pieces the programs share: single questions, checked or not, a file name, and the vector and
// association prompts.
//
// Every number is asked until the answer is one: a word that is no number of the kind asked for gets
// "Fehler! Bitte eine ganze Zahl eingeben." or "Fehler! Bitte eine Zahl eingeben (z. B. 0.5).", with
// "mit Punkt statt Komma" before the example when the word holds a comma; the rest of its line is
// dropped and the same prompt comes again, with the variable unchanged. At end of input the program ends
// with status 0 at once, since nobody is left to answer. At a terminal an empty line asks the question
// again. An answer typed ahead, in the line of an earlier question or command, is shown after its
// question (antwort_zeigen).
#pragma once

#include <cstdint>
#include <string>

// Prints the question and reads an integer, or a real.
void frage_ganz(const char* frage, std::int16_t& wert);
void frage_reell(const char* frage, float& wert);

// Asks "Startwert des Zufallsgenerators ? " for a whole number as frage_ganz takes it (-32768 to
// 32767) and gives it as the 64-bit state of a random generator, a negative one in two's complement
// (-1 is 2^64 - 1).
std::uint64_t frage_startwert();

// Asks for an integer until it lies in [min, max]. A value outside is refused with a message naming the
// range, the rest of its line is dropped and the question is asked again; `wert` keeps its value.
void frage_bereich(const char* frage, const char* name, std::int16_t& wert, int min, int max);

// After a refused answer: ends the program with status 0 at end of input, since nobody is left to
// answer; otherwise drops the rest of the typed line, so that the question can be asked again.
void nach_ablehnung();

// For an operation refused before it has asked all its questions: drops the rest of the typed line,
// where answers typed ahead for those questions stand, so that none of them is read as a command. The
// line end stays and reaches the menu as after any command; at end of input there is nothing to drop.
void antworten_verwerfen();

// Prints the question and reads a file name at the console ("%s"). A name longer than 19 characters is
// refused with a message, never shortened, since a shortened name would be another file. False when there is
// no usable name; at end of input the program ends with status 0.
bool dateiname_lesen(const char* frage, std::string& name);

// Prints "\n", then asks "NAME[i] = ? " for i = 1..anzahl and reads v[i]; a refused answer asks the
// same element again.
void vektor_lesen(const char* name, float* v, int anzahl);
void vektor_lesen(const char* name, std::int16_t* v, int anzahl);

// The training associations, asked anew at every lernen: for mu = 1..t the inputs x[i][mu] and the
// targets y[j][mu], each group after a "\n", with prompts "x[i][ mu] = ? ".
void assoziationen_lesen(float (*x)[100], float (*y)[100], int n, int m, int t);
