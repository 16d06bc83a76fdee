#include "backprop/gleiche_terme.h"

GleicheTerme::GleicheTerme(int anzahl) : anzahl_(anzahl) {
  if (anzahl < 3 || anzahl > kHoechstens) return;
  tabelle_ = true;
  // Every first step of a binade falls as the significand grows, so a cell whose two ends agree has
  // one plan throughout. The partial sums of 32 steps lie less than 2^38 from k*T (step 1 rounds by
  // at most 2^28, every later one by at most 2^33, half a float unit of binade 5), so where the plan
  // holds 2^38 beyond both ends, k*T is so far from every edge 2^(52+j) it meets that each step lands
  // where the plan says, and its steps need no check.
  constexpr std::uint64_t kBreite = std::uint64_t(1) << (52 - kBits), kRand = std::uint64_t(1) << 38;
  for (int zelle = 0; zelle < kZellen; ++zelle) {
    const std::uint64_t anfang = (std::uint64_t(1) << 52) + zelle * kBreite;
    const std::uint64_t plan = genauer_plan(anfang - kRand);
    if (plan == genauer_plan(anfang + kBreite - 1 + kRand)) plaene_[zelle] = plan;
  }
}

std::uint64_t GleicheTerme::genauer_plan(std::uint64_t T) const {
  std::uint64_t plan = 0;
  for (int j = 1; j <= kBinaden; ++j) {
    const std::uint64_t ende = ((std::uint64_t(1) << (j + 53)) + T - 1) / T;
    plan |= std::min<std::uint64_t>(anzahl_ + 1, ende) << (8 * (j - 1));
  }
  return plan;
}
