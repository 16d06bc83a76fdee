// The map of a function over the unit square in characters, with the map of its target beside it.
//
// A map has 25 x 13 points, x1 = c/24 to the right and x2 = r/12 upwards: a character is about twice
// as high as wide, so the square looks square, and two maps with their labels fit into 80 columns and,
// with the legend and the differences, into 24 rows.
// Each point shows its value rounded to tenths (kartenzeichen). Under the maps stand the legend and the
// largest and the mean absolute difference from the target over the points.
#pragma once

#include <functional>
#include <string>

// A real function of the unit square: a network's output or a region function.
using Flaechenfunktion = std::function<float(float x1, float x2)>;

struct Karte {
  static constexpr int kSpalten = 25;
  static constexpr int kZeilen = 13;
  // [r][c]: the values at x1 = karte_x1(c), x2 = karte_x2(r).
  float wert[kZeilen][kSpalten] = {};
  float ziel[kZeilen][kSpalten] = {};
  bool mit_ziel = false;
  // Without a target: the training inputs on their nearest points, each the mark of its target
  // (kartenzeichen), '!' where inputs of different marks meet, '.' where none lies.
  char eingaben[kZeilen][kSpalten] = {};
  bool mit_eingaben = false;
};

// The coordinates of column c and row r, computed in double and rounded once.
float karte_x1(int c);
float karte_x2(int r);

// The values of `wert` and, when it is given (not empty), of `ziel` at every point.
Karte karte_abtasten(const Flaechenfunktion& wert, const Flaechenfunktion& ziel);

// Enters the training input (x1, x2) with its target into the map of inputs. An input outside the
// unit square or with a coordinate that is not finite has no point and is left out.
void eingabe_eintragen(Karte& karte, float x1, float x2, float ziel);

// The mark of a value: the digit k for k/10 - 0.05 <= v < k/10 + 0.05 (k = 0..9), '#' for
// 0.95 <= v < 1.05, '-' below -0.05, '+' from 1.05 on (infinities included), '?' for a NaN.
char kartenzeichen(float wert);

// The largest and the mean of |wert - ziel| over the points, in double; a NaN anywhere makes both NaN.
struct Abweichung {
  double groesste = 0;
  double mittlere = 0;
};
Abweichung abweichung(const Karte& karte);

// The whole text: the map of the values headed by `name_wert`, beside it the map of the target headed
// by `name_ziel` (when the map has one; else the map of the inputs, when it has them), the legend and the
// differences ("-" without a target). Every line fits in 80 columns.
std::string karte_text(const Karte& karte, const char* name_wert, const char* name_ziel);

// Samples and prints the map.
void karte_zeigen(const Flaechenfunktion& wert, const Flaechenfunktion& ziel, const char* name_wert,
                  const char* name_ziel);
