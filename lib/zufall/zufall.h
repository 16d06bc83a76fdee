// The random generator of the random start weights and of the pixels of noisy images: SplitMix64,
// written here from its published description (Steele, Lea and Flood, "Fast splittable pseudorandom
// number generators", OOPSLA 2014, in the form Vigna gives for seeding his xoshiro generators), so that
// a seed gives the same values on every machine, with every compiler, in every run.
//
// The state is 64 bits, starting at the seed. Each step adds the constant 0x9E3779B97F4A7C15 (the
// integer part of 2^64 divided by the golden ratio, an odd number) and mixes a copy of the new state,
// all modulo 2^64:
//
//   z = state
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   output z ^ (z >> 31)
//
// From seed 0 the first outputs are 0xE220A8397B1DCDAF, 0x6E789E6AA1B965F4, 0x06C45D188009454F.
#pragma once

#include <cstdint>

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t startwert) : zustand_(startwert) {}

  // The next 64-bit output.
  std::uint64_t naechster();

  // A value uniformly distributed in [-a, a] for a float a >= 0, from one output: its top 24 bits as
  // an integer k, u = k / 2^24 in [0, 1), and float(double(a) * (2.0 * u - 1.0)). Both u and 2u - 1
  // are exact in double; the product is rounded to double, then to float. Since |2u - 1| <= 1, the
  // value never leaves [-a, a]; k = 0 gives -a.
  float gleichverteilt(float a);

  // A whole number uniformly distributed in 0 .. grenze - 1 for grenze >= 1. An output below
  // 2^64 mod grenze is drawn again; the outputs kept are a multiple of grenze in number, so each
  // remainder modulo grenze is taken by equally many of them. Without the redraw the small remainders
  // would come more often. A redraw is rare: its chance is below grenze / 2^64.
  std::uint64_t ganzzahl_unter(std::uint64_t grenze);

 private:
  std::uint64_t zustand_;
};
