/*
 * Advances one 64-bit state and mixes it into outputs; the bounded draws both go through
 * naechster, so they share a single sequence.
 */
#include "zufall/zufall.h"

std::uint64_t SplitMix64::naechster() {
  zustand_ += 0x9E3779B97F4A7C15u;
  std::uint64_t z = zustand_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

float SplitMix64::gleichverteilt(float a) {
  const std::uint64_t k = naechster() >> 40;
  const double u = double(k) / 16777216.0;  // 2^24
  return float(double(a) * (2.0 * u - 1.0));
}

std::uint64_t SplitMix64::ganzzahl_unter(std::uint64_t grenze) {
  // (2^64 - grenze) mod grenze, computed in 64 bits, is 2^64 mod grenze.
  const std::uint64_t verworfen = (0 - grenze) % grenze;
  // For grenze 10, verworfen is 6: outputs 0 to 5 are drawn again.
  std::uint64_t z = naechster();
  while (z < verworfen) z = naechster();
  return z % grenze;
}
