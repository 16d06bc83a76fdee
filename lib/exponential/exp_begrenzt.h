// The exponential of the learning core: the correctly rounded double of e^x (to nearest, ties to even)
// for every x in (-708.39599609375, 709.7822265625); the largest double from the upper bound on, 0 from
// the lower bound down, so that it never overflows; NaN for NaN. The same bits on every machine and
// with every compiler, whichever path computes them.
//
// A fast path evaluates e^x with a proven relative error below 2^-68.06 and tests whether that is enough
// to know the rounded result; where it is not (about one argument in ten thousand), an exact evaluation
// decides. schnellweg.h derives the bound, genau.cpp is the exact evaluation, and also the plain
// reference for the tests.
#pragma once

#include <atomic>

namespace exponential {

// Where the saturation starts: from here on the largest double, and from here down 0.
inline constexpr double kObereGrenze = 709.7822265625;
inline constexpr double kUntereGrenze = -708.39599609375;

// The path of the processor this process runs on, chosen at the first call (auswahl.cpp, pfade.h).
// Read on every call, from every thread: atomic, relaxed, which costs a plain load.
extern std::atomic<double (*)(double)> skalar_zeiger;
extern std::atomic<void (*)(double*, int)> reihe_zeiger;

}  // namespace exponential

#ifdef NN_SCHLICHT
#include <cfloat>
#include <cmath>
// The plain build learns with the C library's exponential, as a straightforward program would.
inline double exp_begrenzt(double x) {
  if (x >= exponential::kObereGrenze) return DBL_MAX;
  if (x <= exponential::kUntereGrenze) return 0.0;
  return std::exp(x);
}
#else
inline double exp_begrenzt(double x) { return exponential::skalar_zeiger.load(std::memory_order_relaxed)(x); }
#endif

// Replaces each of the `anzahl` values by exp_begrenzt of it, several side by side.
inline void exp_begrenzt_reihe(double* werte, int anzahl) {
  exponential::reihe_zeiger.load(std::memory_order_relaxed)(werte, anzahl);
}
