#include "backprop/gleiche_terme.h"

GleicheTerme::GleicheTerme(int anzahl) : anzahl_(anzahl) {
  if (anzahl < 3 || anzahl > kHoechstens) return;
  tabelle_ = true;
  // Every first step of a binade falls as the significand grows, so a cell whose two ends agree has
  // one plan throughout.
  constexpr std::uint64_t kBreite = std::uint64_t(1) << (52 - kBits);
  for (int zelle = 0; zelle < kZellen; ++zelle) {
    const std::uint64_t anfang = (std::uint64_t(1) << 52) + zelle * kBreite;
    const std::uint64_t plan = genauer_plan(anfang);
    if (plan == genauer_plan(anfang + kBreite - 1)) plaene_[zelle] = plan;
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
