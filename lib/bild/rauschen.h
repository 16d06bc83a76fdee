// Noisy copies of images: a share of the pixels flipped, chosen by SplitMix64 from a seed, so that the
// same image, share and seed give the same copy in every program and on every machine.
#pragma once

#include <cstdint>
#include <span>

// How many of `anzahl` pixels `prozent` percent (0 .. 100) are: anzahl * prozent / 100 rounded to
// the nearest whole number, a half upwards (50 % of 5 pixels are 3, 10 % of 5 are 1). The product of
// the count and the float is exact in double and so is its remainder modulo 100, so the rounding is
// decided on the exact value.
int rauschpixel(int anzahl, float prozent);

// Flips `umzukehren` distinct pixels of `pixel` (X to ., . to X), 0 <= umzukehren <= pixel.size().
// They are the first `umzukehren` places of a Fisher-Yates shuffle of the places 0 .. size - 1 that
// stops there: place i is swapped with place i + ganzzahl_unter(size - i) of SplitMix64 from
// `startwert`. Each choice is uniform among the places not yet taken, so every set of that many
// pixels is equally likely, and no place can be taken twice.
void bild_verrauschen(std::span<std::int16_t> pixel, int umzukehren, std::uint64_t startwert);

// The operation rauschen of the image programs: asks an image file of rows x cols pixels with
// `prompt`, the share in percent (refused outside 0 .. 100 and asked again), a seed and the file to
// write; prints the image and its noisy copy (side by side when both fit a line) and saves the copy
// whole or not at all. An image that cannot be read ends the operation, as at lernen; the rest of the
// line, where the answers to its questions may stand, is dropped.
void bild_rauschen(const char* prompt, std::int16_t rows, std::int16_t cols);
