// Small maps of several functions over the unit square side by side, each under a few lines of its
// own: the outputs of a network's hidden neurons with their weights.
//
// A small map has 13 x 7 points, x1 = c/12 to the right and x2 = r/6 upwards: a character is about
// twice as high as wide, so the square looks square at half the size of the big map (karte.h), and its
// points lie on the quarters of x1 and the sixths of x2. Framed, a map is 15 characters wide, so that
// five stand side by side in 79 columns. The marks are those of the big map (kartenzeichen), so both
// read the same way.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ansicht/karte.h"

struct Kleinkarte {
  static constexpr int kSpalten = 13;
  static constexpr int kZeilen = 7;
  // [r][c]: the value at x1 = kleinkarte_x1(c), x2 = kleinkarte_x2(r).
  float wert[kZeilen][kSpalten] = {};
};

// The width of a framed map and of every line above it, and how many stand in one band of 80 columns.
inline constexpr int kKleinkartenBreite = Kleinkarte::kSpalten + 2;
inline constexpr int kKleinkartenJeBand = 5;

// The coordinates of column c and row r, computed in double and rounded once.
float kleinkarte_x1(int c);
float kleinkarte_x2(int r);

// The values of `wert` at every point.
Kleinkarte kleinkarte_abtasten(const Flaechenfunktion& wert);

// A map with the lines above it, each at most kKleinkartenBreite characters.
struct Kleinkartenblock {
  std::vector<std::string> kopf;
  Kleinkarte karte;
};

// The value in at most `breite` characters, right-aligned: with 4 decimals when they fit, fewer for
// large magnitudes, in exponent form beyond, "nan" for every NaN.
std::string zahl_in_breite(float wert, int breite);

// The blocks in bands of kKleinkartenJeBand side by side, each band its heads over its framed maps
// (x2 = 1 at the top), a blank line between bands; every line fits in 80 columns.
std::string kleinkarten_text(std::span<const Kleinkartenblock> bloecke);

// The two lines of the legend, each within 80 columns.
extern const char* const kKleinkartenLegende;
