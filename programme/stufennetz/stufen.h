// The step-unit network of stufennetz, built without training from the samples of a region function.
//
// The samples lie on a Pxy x Pxy grid over the unit square, extended by one point on every side where
// the function is 0. One step unit sits at the centre of every cell of the extended grid, (Pxy + 1)^2 in
// all; it fires in the quadrants above-right and below-left of its corner. Its output weight is half the
// mixed second difference of the samples around its cell, so that at every sample point the firing
// units add up to the sample.
#pragma once

#include <cstdint>

struct Stufennetz {
  std::int16_t Pxy = 0;  // sampling points per axis, 2..28
  float px[30] = {};     // px[k], py[k] = (k - 1)/(Pxy - 1), k = 0..Pxy + 1
  float py[30] = {};
  float ziel[5][30][30] = {};   // ziel[1][a][b]: sample at (px[a], py[b]); other planes unused
  float steigung[30][30] = {};  // gain of unit (a, b), a, b = 0..Pxy
  float theta_x[30][30] = {};   // its corner on the first axis
  float theta_y[30][30] = {};   // and on the second
  float g[30][30] = {};         // its weight to the output

  static constexpr int kMaxPxy = 28;
};

// 1 when x1 + x2 < 1.5, (x1 > 0.5 or x2 > 0.25) and both lie in [-0.0001, 1.0001], else 0.
float zielfunktion(float x1, float x2);

// Samples the region function and builds every unit for the current Pxy.
void netz_bauen(Stufennetz& netz);

// The network's output at (x1, x2): the weights of the firing units summed in a float.
float netzausgabe(const Stufennetz& netz, float x1, float x2);

// The summed squared difference between samples and outputs at every sampling point of the square.
float fehler(const Stufennetz& netz);
