// Image files and their display, for bildbam and bildhopfield.
//
// An image file holds the column count, the row count (only blanks after it on its line), then one line
// per row of exactly cols characters "." (pixel -1) and "X" (pixel +1); blanks (spaces and tabs) may
// close a line, the last line end may be missing, and only white space may follow the last row. A line
// ends at LF, at CR LF or at a CR of its own, so that a file with the line ends of any system reads
// alike; where a row is refused in a file that has both CR and LF line ends, the message says so. The pixel
// vector holds the image row by row from position 1: row r, column c is at (r - 1) * cols + c.
#pragma once

#include <cstdint>
#include <string>

#include "konsole/eingabe.h"

// Asks for an image file with `prompt`, checks it whole against `rows` and `cols`, stores its pixels in
// `pixel` and echoes them: an empty line, the rows, then cols empty lines. After a message (unopenable
// file, counts that are not numbers or do not match, a missing or malformed row, text after the last
// row, unusable name) nothing is echoed, `pixel` keeps its content and the result is false.
bool bild_lesen(const char* prompt, std::int16_t* pixel, std::int16_t rows, std::int16_t cols);

// The same without the echo: on success nothing is printed.
bool bild_laden(const char* prompt, std::int16_t* pixel, std::int16_t rows, std::int16_t cols);

// The reading itself, from an open image file; `name` is only for messages.
bool bild_lesen_aus(Eingabe& datei, const char* name, std::int16_t* pixel, std::int16_t rows,
                    std::int16_t cols);

// Prints the image: after an empty line, rows lines of cols characters, "X" for a pixel above 0,
// else ".".
void bild_zeigen(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols);

// The image file of pixel[1 .. rows * cols] in the plain form the reader takes: the column count and
// the row count on lines of their own, then each row, every line ended by a line feed.
std::string bilddatei_text(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols);
