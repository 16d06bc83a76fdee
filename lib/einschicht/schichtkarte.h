// The map k of the three single-layer programs: one output over the input square with its line
// w[1][j]*x1 + w[2][j]*x2 = theta[j] and the learned inputs marked by their targets (ansicht/trennkarte.h).
#pragma once

#include <cstdint>

#include "ansicht/trennkarte.h"
#include "einschicht/einschicht.h"

// The pairs the map marks. perzeptron fills it from its t associations when k asks; perzeptron1 and
// linassoz keep in it every pair lernen read: each distinct input once, with the target of its last
// lernen, up to the last 99 distinct inputs (a new one beyond them pushes out the oldest).
struct Lernpaare {
  static constexpr int kMax = 99;
  std::int16_t anzahl = 0;
  float x[kMax][10] = {};  // x[k][i]: input i of pair k, i = 1..n
  float y[kMax][10] = {};  // y[k][j]: target j of pair k, j = 1..m
};

// Keeps the pair x[1..n], y[1..m] as described above. Inputs are the same when every component
// compares equal.
void lernpaar_merken(Lernpaare& paare, const float* x, const float* y, int n, int m);

// k: refuses a layer without n = 2 inputs with a message; with m > 1 asks which output j to show;
// prints the map of output j, the step of the threshold units or the linear output, with the pairs.
void schicht_karte(const Schicht& schicht, Ausgabeart art, const Lernpaare& paare);
