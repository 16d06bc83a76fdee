// The network of bpgitter and bpassoz: n inputs, one hidden layer of q sigmoid neurons with thresholds,
// m linear outputs, with its parameters and training data, and its output for an input vector.
//
// Arrays are indexed from 1 as the printed indices are; element 0 is never used.
//
// Arithmetic: every stored value is a 32-bit float; each expression is evaluated in double, left to
// right as written, and rounded when stored. Sums "in 32 bits" (net, o, e, E, y_aus) round after every
// term. The casts spell this out, since float * float would be evaluated in float.
#pragma once

#include <cstdint>

#include "backprop/genauigkeit.h"
#include "backprop/transfer.h"
#include "zufall/zufall.h"

// NEURONEN sizes w, theta and g; EA sizes the first index of x and y and the recall vectors; ASSOZ the
// association index.
template <int NEURONEN, int EA, int ASSOZ>
struct Netz {
  std::int16_t n = 0;      // input neurons
  std::int16_t q = 0;      // hidden neurons
  std::int16_t m = 0;      // output neurons
  std::int16_t t = 0;      // associations
  float beta = 0;          // steepness of transferfunktion
  float lambda = 0;        // learning rate; corrections carry 2*lambda
  std::int16_t s_max = 0;  // most learning cycles per lernen
  float epsilon = 0;       // error bound that ends learning
  std::int16_t s = 0;      // cycles run by the last lernen

  float w[NEURONEN][NEURONEN] = {};  // w[i][p]: input i to hidden p
  float theta[NEURONEN] = {};        // theta[p]: threshold of hidden p
  float g[NEURONEN][NEURONEN] = {};  // g[p][j]: hidden p to output j
  float x[EA][ASSOZ] = {};           // x[i][mu]: training input
  float y[EA][ASSOZ] = {};           // y[j][mu]: training target
  float x_ein[EA] = {};              // input typed for ausfuehren
  float y_aus[EA] = {};              // output computed by ausfuehren

  static constexpr int kMaxNeuronen = NEURONEN - 1;
  static constexpr int kMaxAssoziationen = ASSOZ - 1;
};

// bpgitter: 2 inputs, up to 29 hidden neurons, 1 output, up to 499 grid points (Pxy <= 22).
using GitterNetz = Netz<30, 5, 500>;
// bpassoz: up to 9 neurons per layer and 99 associations.
using AssozNetz = Netz<10, 10, 100>;

// The weights as the dialog leaves them: exactly 0 for the current sizes.
template <class N>
void gewichte_nullen(N& netz) {
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) netz.w[i][p] = 0;
    netz.theta[p] = 0;
  }
  for (int j = 1; j <= netz.m; ++j) {
    for (int p = 1; p <= netz.q; ++p) netz.g[p][j] = 0;
  }
}

// Random start weights: every weight and threshold of the current sizes uniformly in [-a, a], one value
// of `zufall` each, in the order of the weight file: w[i][p] by p outer and i inner, then theta[p], then
// g[p][j] by j outer and p inner.
template <class N>
void gewichte_zufaellig(N& netz, SplitMix64& zufall, float a) {
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) netz.w[i][p] = zufall.gleichverteilt(a);
  }
  for (int p = 1; p <= netz.q; ++p) netz.theta[p] = zufall.gleichverteilt(a);
  for (int j = 1; j <= netz.m; ++j) {
    for (int p = 1; p <= netz.q; ++p) netz.g[p][j] = zufall.gleichverteilt(a);
  }
}

// Net input of hidden neuron p for the input vector v (v[i] for i = 1..n, spaced by `schritt`).
template <class N>
float netzeingabe(const N& netz, int p, const float* v, int schritt) {
  float net = 0;
  for (int i = 1; i <= netz.n; ++i) net = float(double(net) + double(netz.w[i][p]) * double(v[i * schritt]));
  return net;
}

// Output h of hidden neuron p for the input vector v: transferfunktion of its net input less theta[p].
template <class N>
float verborgene_ausgabe(const N& netz, int p, const float* v, int schritt) {
  float net = netzeingabe(netz, p, v, schritt);
  return transferfunktion(netz.beta, float(double(net) - double(netz.theta[p])));
}

// Output j of the linear output layer, with the hidden outputs recomputed by transferfunktion.
template <class N>
float ausgabe(const N& netz, int j, const float* v, int schritt) {
  float o = 0;
  for (int p = 1; p <= netz.q; ++p) {
    float h = verborgene_ausgabe(netz, p, v, schritt);
    o = float(double(o) + double(netz.g[p][j]) * double(h));
  }
  return o;
}
