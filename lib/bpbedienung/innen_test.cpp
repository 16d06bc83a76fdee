// The maps of innen show what the network computes: each point holds the bits that ausgabe gives for
// the same input when only that neuron feeds the output with weight 1, and the heads its weights.
#include "bpbedienung/innen.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "zufall/zufall.h"

namespace {

bool gleich(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

template <class N>
void wie_ausgabe(int q, float beta, float a, std::uint64_t saat) {
  auto netz = std::make_unique<N>();
  netz->n = 2;
  netz->q = static_cast<std::int16_t>(q);
  netz->m = 1;
  netz->beta = beta;
  SplitMix64 zufall(saat);
  gewichte_zufaellig(*netz, zufall, a);
  const std::vector<Kleinkartenblock> bloecke = innen_bloecke(*netz, 1, q);
  ASSERT_EQ(bloecke.size(), std::size_t(q));
  auto einzeln = std::make_unique<N>(*netz);
  for (int p = 1; p <= q; ++p) {
    // Only neuron p feeds the output: o = 0 + 1 * h[p], then + 0 * h for each other neuron.
    for (int r = 1; r <= q; ++r) einzeln->g[r][1] = r == p ? 1.0f : 0.0f;
    const Kleinkartenblock& block = bloecke[std::size_t(p - 1)];
    for (int r = 0; r < Kleinkarte::kZeilen; ++r) {
      for (int c = 0; c < Kleinkarte::kSpalten; ++c) {
        const float x[3] = {0, kleinkarte_x1(c), kleinkarte_x2(r)};
        ASSERT_TRUE(gleich(block.karte.wert[r][c], ausgabe(*einzeln, 1, x, 1)))
            << "p " << p << ", r " << r << ", c " << c << ", beta " << beta;
      }
    }
    ASSERT_EQ(block.kopf.size(), 4u);
    EXPECT_EQ(block.kopf[0], "Neuron " + std::to_string(p));
    EXPECT_EQ(block.kopf[1], "w[1] =" + zahl_in_breite(netz->w[1][p], 9));
    EXPECT_EQ(block.kopf[2], "w[2] =" + zahl_in_breite(netz->w[2][p], 9));
    EXPECT_EQ(block.kopf[3], "theta=" + zahl_in_breite(netz->theta[p], 9));
  }
}

TEST(Innen, KartenWieAusgabe) {
  // Small and steep sigmoids, weights that saturate it, and a NaN from an infinite weight.
  const struct { float beta, a; } faelle[] = {{1.0f, 1.0f}, {0.3f, 5.0f}, {7.5f, 20.0f}, {1.0f, 3e38f}};
  std::uint64_t saat = 1;
  for (const auto& fall : faelle) {
    wie_ausgabe<GitterNetz>(29, fall.beta, fall.a, saat++);
    wie_ausgabe<AssozNetz>(9, fall.beta, fall.a, saat++);
  }
}

}  // namespace
