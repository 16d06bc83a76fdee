// Sums of equal terms binade by binade against the additions one by one.
#include "backprop/gleiche_terme.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// The same bits, or both a NaN.
bool gleich(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

// The example worked by hand in gleiche_terme.h: 5 terms 1 + 3u, u = 2^-25, sum 5 + 16u.
TEST(GleicheTerme, BeispielDerBeschreibung) {
  const double u = std::ldexp(1.0, -25);
  const GleicheTerme gleiche_terme(5);
  EXPECT_EQ(gleiche_terme.summe(1 + 3 * u), 5 + 16 * u);
  EXPECT_EQ(summe_gleicher_terme_einzeln(1 + 3 * u, 5), float(5 + 16 * u));
  EXPECT_EQ(summe_gleicher_terme_einzeln(1 + 3 * u, 3), float(3 + 8 * u));
}

// The shortcut for sums of equal terms against the additions one by one: terms that are products of
// two floats as in the learning cycle, terms just beside k*t = 2^j where the foreseen binades are
// wrong, ties, and terms outside the simple range.
TEST(GleicheTerme, BitGleichMitEinzelnenAdditionen) {
  std::mt19937_64 zufall(5);
  std::vector<double> terme = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.5,
                               3.0,
                               1e-30,
                               1e30,
                               0x1p-101,
                               0x1p101,
                               std::numeric_limits<double>::infinity(),
                               std::nan(""),
                               std::numeric_limits<double>::denorm_min()};
  std::uniform_real_distribution<float> faktor(-2, 2);
  std::uniform_int_distribution<int> exponent(-110, 110);
  for (int k = 0; k < 20000; ++k) {
    const double g = std::ldexp(double(faktor(zufall)), exponent(zufall) / 2);
    terme.push_back(g * double(faktor(zufall)));
  }
  // Just beside 2^j / k, as floats and as products of two floats, and with a half unit in the last
  // float place.
  for (int k = 2; k <= 33; ++k) {
    for (int j = 0; j <= 6; ++j) {
      float f = float(std::ldexp(1.0, j) / k);
      for (int n = 0; n < 6; ++n) f = std::nextafter(f, 0.0f);
      for (int n = 0; n < 12; ++n, f = std::nextafter(f, 8.0f)) {
        terme.push_back(double(f));
        terme.push_back(double(f) * double(1 + 0x1p-23f * float(zufall() % 64)));
        terme.push_back(-std::ldexp(double(f) * double(1 - 0x1p-24f * float(zufall() % 64)), j - 3));
      }
    }
  }
  for (int k = 2; k <= 64; ++k) {
    for (int j = 1; j <= 6; ++j) {
      const double t = std::ldexp(1.0, j) / k;
      for (double d = t, n = 0; n < 8; ++n) {
        terme.push_back(d);
        terme.push_back(std::nextafter(d, 0.0));
        d = std::nextafter(d, 4.0);
      }
      terme.push_back(double(float(t)) * (1 + 0x1p-24));
      terme.push_back(double(float(t)) * (1 - 0x1p-25));
    }
  }
  // Ties: in binade j above t, the float unit is bit 29+j of t's significand; half of it set and
  // nothing between it and the double unit, bit j.
  for (std::uint64_t z = 0; z < 6000; ++z) {
    const int j = 1 + int(z % 6);
    const std::uint64_t oben = zufall() & (0xfffffffffffffull << (29 + j)) & 0xfffffffffffffull;
    const std::uint64_t unten = z % 3 == 0 ? zufall() & ((1ull << j) - 1) : 0;
    const double t = std::bit_cast<double>(0x3ff0000000000000ull | oben | (1ull << (28 + j)) | unten);
    terme.push_back(z % 2 ? t : -std::ldexp(t, int(z % 40) - 20));
  }
  for (int anzahl : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 28, 29, 31, 32, 33}) {
    const GleicheTerme gleiche_terme(anzahl);
    for (double t : terme) {
      const float schnell = float(gleiche_terme.summe(t));
      const float einzeln = summe_gleicher_terme_einzeln(t, anzahl);
      ASSERT_TRUE(gleich(schnell, einzeln))
          << std::hexfloat << t << " times " << anzahl << ": " << schnell << " instead of " << einzeln;
    }
  }
}

}  // namespace
