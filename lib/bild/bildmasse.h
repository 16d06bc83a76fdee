// The size check of the image programs' dialogs.
#pragma once

#include <cstdint>
#include <initializer_list>

// Rows and columns pass when none is negative and each image's pixel count, formed without 16-bit
// wrap-around, fits the pixel vector. Otherwise the matching message is printed; the caller asks again.
bool bildmasse_pruefen(std::initializer_list<std::int16_t> zeilen_spalten, long kapazitaet,
                       const char* zu_gross);
