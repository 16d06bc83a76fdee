// The map of one output of a single layer over a square of inputs, with the line where its net input
// equals its threshold (w1*x1 + w2*x2 = theta) drawn through it and the learned inputs marked by the
// class of their target.
//
// The square is the unit square, or, when a learned input lies outside it (bipolar -1/1 inputs), the
// square from the floor of the smallest to the ceiling of the largest coordinate, 0 and 1 included,
// the same for x1 and x2, so that it holds every input and stays a square. It has 25 x 13 points
// like the map of karte.h: x1 = unten + c*(oben - unten)/24 to the right, x2 = unten + r*(oben -
// unten)/12 upwards; on the unit square these are the points of karte.h.
//
// A point shows the output: for threshold units '.' for 0 and '#' for 1; for linear units the digits
// of kartenzeichen when every value lies in [-0.05, 1.05), else a scale of the map's own (digit k for
// a + k*d, a the smallest value, d a ninth of the range). The line takes, in every column (or every
// row, where it is steeper than a point's diagonal), the point nearest to it ('*'); a learned input
// takes its nearest point, over the line. The legend stands beside the map, the line's equation and
// the notes under it.
#pragma once

#include <string>

#include "ansicht/karte.h"

enum class Ausgabeart { stufe, linear };

// The line of output j: w[1][j]*x1 + w[2][j]*x2 = theta[j].
struct Trennlinie {
  float w1 = 0;
  float w2 = 0;
  float theta = 0;
  int j = 1;
};

// A learned input and its target for the output shown.
struct Lernpunkt {
  float x1 = 0;
  float x2 = 0;
  float ziel = 0;
};

// The bounds of the square, the same for x1 and x2.
struct Quadrat {
  double unten = 0;
  double oben = 1;
};

struct Trennkarte {
  static constexpr int kSpalten = Karte::kSpalten;
  static constexpr int kZeilen = Karte::kZeilen;
  Quadrat quadrat;
  Ausgabeart art = Ausgabeart::stufe;
  // [r][c]: the character of the point at x1 = spalte_x1(c), x2 = zeile_x2(r).
  char zeichen[kZeilen][kSpalten] = {};
  bool eigene_skala = false;  // linear outputs beyond [-0.05, 1.05): the scale a + k*d
  double skala_a = 0;
  double skala_d = 0;
  bool linie_definiert = false;   // weights not both 0, all three finite
  bool linie_im_quadrat = false;  // it passes at least one point
  bool marken_da[5] = {};         // which marks occur: X, O, =, ?, ! in this order
  int ohne_platz = 0;             // learned inputs with a coordinate nan or infinite: not marked
  Trennlinie linie;
};

// The smallest square that holds the unit square and every finite learned input.
Quadrat quadrat_fuer(const Lernpunkt* punkte, int anzahl);

// The coordinate of column c and row r in the square, computed in double and rounded once.
float spalte_x1(const Quadrat& quadrat, int c);
float zeile_x2(const Quadrat& quadrat, int r);

// The mark of a learned input with target `ziel`: for threshold units 'X' for 1, 'O' for 0, '?' for
// any other target (one the unit never gives); for linear units 'X' above 0, 'O' below, '=' for 0
// (an input the line should pass), '?' for nan.
char lernmarke(Ausgabeart art, float ziel);

// Samples the output, draws the line and the marks.
Trennkarte trennkarte_zeichnen(const Flaechenfunktion& ausgabe, Ausgabeart art, const Trennlinie& linie,
                               const Lernpunkt* punkte, int anzahl);

// The whole text: the map headed by `name` with the legend beside it, the line's equation or why
// there is none, and the inputs not marked. Every line fits in 80 columns.
std::string trennkarte_text(const Trennkarte& karte, const char* name);
