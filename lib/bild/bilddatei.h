// Image files and their display, for bildbam and bildhopfield.
//
// An image file holds the column count, the row count, then one line per row of "." (pixel -1) and
// "X" (pixel +1). The pixel vector holds the image row by row from position 1: row r, column c is at
// (r - 1) * cols + c.
#pragma once

#include <cstdint>

#include "konsole/eingabe.h"

// Asks for an image file with `prompt`, checks its counts against `rows` and `cols` and reads the
// pixel characters into `pixel`, echoing every character read. After a message (unopenable file,
// counts that are not numbers or do not match, unusable name) `pixel` keeps its content and the result
// is false.
bool bild_lesen(const char* prompt, std::int16_t* pixel, std::int16_t rows, std::int16_t cols);

// The reading itself, from an open image file; `name` is only for messages.
bool bild_lesen_aus(Eingabe& datei, const char* name, std::int16_t* pixel, std::int16_t rows,
                    std::int16_t cols);

// Prints the image: after an empty line, rows lines of cols characters, "X" for a pixel above 0,
// else ".".
void bild_zeigen(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols);
