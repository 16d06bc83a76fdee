// The reference learning cycle: online backpropagation evaluated step by step, exactly as the rule is
// written, one association after the other. It is the measure of the fast cycle (lernlauf.h), which
// must give the same bits; the programs learn with the fast one, and their single step (n) is one
// lernschritt.
//
// The steps of a cycle, for each association mu in order (one lernschritt each), as the fast cycle's
// comments name them:
//   1  hidden outputs h[p] and their derivatives a[p]
//   2  outputs o[j]
//   3  errors e[p] of the hidden neurons, through the output weights before their correction
//   4  corrections of the output weights g
//   5  corrections of the input weights w and thresholds theta
// and after the cycle, in referenzfehler, the summed squared error E.
#pragma once

#include "backprop/netz.h"

// What one step computed for its association, kept for the programs to print: per hidden neuron p its
// net input, output h, derivative a and error e; per output j its value o.
template <class N>
struct Schrittwerte {
  static constexpr int K = sizeof(N::theta) / sizeof(float);
  int mu = 0;
  float net[K] = {}, h[K] = {}, a[K] = {}, e[K] = {}, o[K] = {};
};

// One online step: steps 1-5 for association mu, which leave the corrected weights in the network.
template <class N>
void lernschritt(N& netz, int mu, Schrittwerte<N>& werte) {
  float* const h = werte.h;
  float* const a = werte.a;
  float* const e = werte.e;
  float* const o = werte.o;
  werte.mu = mu;
  const double zwei_lambda = 2.0 * double(netz.lambda);
  const float* v = &netz.x[0][mu];
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  // Step 1: hidden outputs h and derivatives a.
  for (int p = 1; p <= netz.q; ++p) {
    float net = netzeingabe(netz, p, v, schritt);
    werte.net[p] = net;
    float u = float(double(net) - double(netz.theta[p]));
    h[p] = transferfunktion(netz.beta, u);
    a[p] = ableitung(netz.beta, u);
  }
  // Step 2: outputs o.
  for (int j = 1; j <= netz.m; ++j) {
    o[j] = 0;
    for (int p = 1; p <= netz.q; ++p) o[j] = float(double(o[j]) + double(netz.g[p][j]) * double(h[p]));
  }
  // Step 3: error e of each hidden neuron, through the output weights before their correction.
  for (int p = 1; p <= netz.q; ++p) {
    e[p] = 0;
    for (int j = 1; j <= netz.m; ++j)
      e[p] = float(double(e[p]) + (double(netz.y[j][mu]) - double(o[j])) * double(netz.g[p][j]));
  }
  // Step 4: corrections of the output weights g.
  for (int j = 1; j <= netz.m; ++j) {
    for (int p = 1; p <= netz.q; ++p)
      netz.g[p][j] =
          float(double(netz.g[p][j]) + ((double(netz.y[j][mu]) - double(o[j])) * zwei_lambda) * double(h[p]));
  }
  // Step 5: corrections of the input weights w and thresholds theta.
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i)
      netz.w[i][p] =
          float(double(netz.w[i][p]) + ((double(e[p]) * zwei_lambda) * double(a[p])) * double(netz.x[i][mu]));
    netz.theta[p] = float(double(netz.theta[p]) - (double(e[p]) * zwei_lambda) * double(a[p]));
  }
}

// One learning cycle: the online step for every association, in order.
template <class N>
void referenzzyklus(N& netz) {
  Schrittwerte<N> werte;
  for (int mu = 1; mu <= netz.t; ++mu) lernschritt(netz, mu, werte);
}

// E: the summed squared error over all associations with the weights as they stand.
template <class N>
float referenzfehler(const N& netz) {
  float E = 0;
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  for (int mu = 1; mu <= netz.t; ++mu) {
    for (int j = 1; j <= netz.m; ++j) {
      float o = ausgabe(netz, j, &netz.x[0][mu], schritt);
      double d = double(netz.y[j][mu]) - double(o);
      E = float(double(E) + d * d);
    }
  }
  return E;
}
