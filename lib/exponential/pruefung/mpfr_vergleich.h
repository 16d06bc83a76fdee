// The measure for the exponential's tests: e^x from MPFR, correctly rounded, with the saturation of
// exp_begrenzt, and the arguments the tests draw (from the suite's SplitMix64, so the same on every
// machine).
#pragma once

#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "exponential/exp_begrenzt.h"
#include "zufall/zufall.h"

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

// A value uniformly distributed in [a, b), from the top 53 bits of one output.
inline double zwischen(SplitMix64& z, double a, double b) {
  return a + (b - a) * double(z.naechster() >> 11) * 0x1p-53;
}

// One argument of three kinds in turn: uniform over the whole range; -beta*u for two floats, as the
// learning core forms it; any bit pattern of a double within the range, so every binade down to the
// subnormals is reached.
inline double ziehen(SplitMix64& z, std::uint64_t i) {
  switch (i % 3) {
    case 0:
      return zwischen(z, kUntereGrenze, kObereGrenze);
    case 1: {
      const float beta = float(zwischen(z, -4, 4));
      const float u = float(zwischen(z, -1, 1) * std::ldexp(1.0, int(z.naechster() % 12) - 2));
      return -(double(beta) * double(u));
    }
    default:
      for (;;) {
        const double x = std::bit_cast<double>(z.naechster());
        if (x > kUntereGrenze && x < kObereGrenze) return x;
      }
  }
}

}  // namespace exponential
