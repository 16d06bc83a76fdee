// The third-order image memory of bildhopfield: one weight per pixel, per pair and per triple of
// pixels, learned by the Hebb rule and kept symmetric. All arithmetic is 16-bit and wraps around.
#pragma once

#include <cstdint>

struct Bildgedaechtnis {
  std::int16_t n = 0;                // pixel count
  std::int16_t x[21] = {};           // the image, pixels 1..20
  std::int16_t w1[21] = {};          // w1[i]: first order
  std::int16_t w2[21][21] = {};      // w2[i][j] = w2[j][i], 0 on the diagonal
  std::int16_t w3[21][21][21] = {};  // the same for all orderings of three distinct indices, else 0

  static constexpr int kMax = 20;
};

// Clears x and every weight within the pixel count, diagonals included.
void gedaechtnis_nullen(Bildgedaechtnis& g);

// Adds the image x: x[i] to w1[i], x[i]x[j] to every pair and x[i]x[j]x[k] to every triple of distinct
// pixels, written to all orderings.
void bild_lernen(Bildgedaechtnis& g);

// One sweep over the pixels in index order, each updated at once from its first-, second- and
// third-order sum; true when a pixel changed.
bool durchlauf(Bildgedaechtnis& g);
