// The measure for the exponential's tests: e^x from MPFR, correctly rounded, with the saturation of
// exp_begrenzt, and the arguments the tests draw.
#pragma once

#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "exponential/exp_begrenzt.h"

namespace exponential {

// exp_begrenzt as MPFR computes it.
inline double nach_mpfr(double x) {
  if (std::isnan(x)) return x;
  if (x >= kObereGrenze) return DBL_MAX;
  if (x <= kUntereGrenze) return 0.0;
  mpfr_t a, y;
  mpfr_init2(a, 53);
  mpfr_init2(y, 53);
  mpfr_set_d(a, x, MPFR_RNDN);
  mpfr_exp(y, a, MPFR_RNDN);
  const double ergebnis = mpfr_get_d(y, MPFR_RNDN);
  mpfr_clear(a);
  mpfr_clear(y);
  return ergebnis;
}

// The same bits (NaN equal to NaN).
inline bool gleich(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

// A small generator of its own, so that the arguments are the same on every machine.
struct Zufall {
  std::uint64_t zustand;
  std::uint64_t naechste() {
    std::uint64_t z = (zustand += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  double gleichverteilt(double a, double b) { return a + (b - a) * double(naechste() >> 11) * 0x1p-53; }
};

// One argument of three kinds in turn: uniform over the whole range; -beta*u for two floats, as the
// learning core forms it; any bit pattern of a double within the range, so every binade down to the
// subnormals is reached.
inline double ziehen(Zufall& z, std::uint64_t i) {
  switch (i % 3) {
    case 0:
      return z.gleichverteilt(kUntereGrenze, kObereGrenze);
    case 1: {
      const float beta = float(z.gleichverteilt(-4, 4));
      const float u = float(z.gleichverteilt(-1, 1) * std::ldexp(1.0, int(z.naechste() % 12) - 2));
      return -(double(beta) * double(u));
    }
    default:
      for (;;) {
        const double x = std::bit_cast<double>(z.naechste());
        if (x > kUntereGrenze && x < kObereGrenze) return x;
      }
  }
}

}  // namespace exponential
