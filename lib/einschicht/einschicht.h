// One layer of m output neurons, each connected to all n inputs, with a threshold per output neuron.
// perzeptron, perzeptron1 and linassoz build on it and share its weight file, so a file saved by one of
// them loads in the others when n and m agree.
#pragma once

#include <cstdint>

struct Schicht {
  std::int16_t n = 0;    // input neurons
  std::int16_t m = 0;    // output neurons
  float w[10][10] = {};  // w[i][j]: input i to output j
  float theta[10] = {};  // theta[j]: threshold of output j

  static constexpr int kMaxNeuronen = 9;
};

// Zero weights and thresholds for the current n and m.
void schicht_nullen(Schicht& schicht);

// net - theta[j] for the input vector v (v[i * schritt] for i = 1..n): the sum accumulated in a float
// from 0, i ascending, and the difference rounded to float.
float schwellensumme(const Schicht& schicht, int j, const float* v, int schritt = 1);

// The lines of zeigen under its two headings, values with "%8.2f": one line of weights per output
// neuron; one line per threshold, then an empty line.
void gewichtszeilen_zeigen(const Schicht& schicht);
void schwellwertzeilen_zeigen(const Schicht& schicht);

// zeigen of perzeptron1 and linassoz: both headings without a cycle count, then the lines above.
void schicht_zeigen(const Schicht& schicht);

// "y[j] = %8.2f" for j = 1..m, after an empty line.
void ausgaben_zeigen(const float* y, int m);

// The weight file: n, m, then w[i][j] by j outer and i inner, then theta[j].
void schicht_speichern(Schicht& schicht);
// Loading reports whether the weights were taken.
bool schicht_einlesen(Schicht& schicht);
