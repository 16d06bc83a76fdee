// For the test of the fast path's bound: its result before the rounding test, with and without fused
// multiply-add (zerlegung.cpp, compiled once for each).
#pragma once

namespace exponential {

struct Zerlegt {
  double yh, yl;
  long e;
  bool sicher;  // the rounding test passed
};
using Zerlegung = Zerlegt (*)(double);

Zerlegt zerlegen_basis(double x);
Zerlegt zerlegen_fma(double x);

}  // namespace exponential
