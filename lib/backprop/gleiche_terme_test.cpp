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

// The same bits as the float b, or both a NaN.
bool gleich(double a, float b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(double(b)) ||
         (std::isnan(a) && std::isnan(b));
}

// The example worked by hand in gleiche_terme.h: 5 terms 1.25 + 3u, u = 2^-25, sum 6.25 + 16u.
TEST(GleicheTerme, BeispielDerBeschreibung) {
  const double u = std::ldexp(1.0, -25);
  const GleicheTerme gleiche_terme(5);
  EXPECT_EQ(gleiche_terme.summe(1.25 + 3 * u), 6.25 + 16 * u);
  EXPECT_EQ(summe_gleicher_terme_einzeln(1.25 + 3 * u, 5), float(6.25 + 16 * u));
  EXPECT_EQ(summe_gleicher_terme_einzeln(1.25 + 3 * u, 3), float(3.75 + 8 * u));
  EXPECT_EQ(summe_gleicher_terme_einzeln(1.25 + 3 * u, 2), float(2.5 + 8 * u));
}

// The shortcut for sums of equal terms against the additions one by one, for every count up to twice
// the most the shortcut takes: terms that are products of two floats as in the learning cycle, terms
// just beside k*t = 2^j where the foreseen binades are wrong, ties, terms at and outside the ends of
// the simple range, every cell of the plan table, and a term drifting as in a learning run.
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
  // The ends of the simple range, 2^-100 and 2^100, and their neighbours on both sides.
  for (double grenze : {0x1p-100, 0x1p100}) {
    for (double t : {std::nextafter(grenze, 0.0), grenze, std::nextafter(grenze, 1e300),
                     double(std::nextafter(float(grenze), 0.0f)) * double(1 + 0x1p-23f),
                     double(std::nextafter(float(grenze), 1e30f)) * double(1 + 0x1p-23f)}) {
      terme.push_back(t);
      terme.push_back(-t);
    }
  }
  // Every cell of the plan table several times over: a weight stepping through [1, 2) by 2^-11
  // times outputs that spread its low bits, in binades from tiny to huge.
  for (int k = 0; k < 2048; ++k) {
    const float g = 1 + float(k) * 0x1p-11f + 0x1p-23f * float(zufall() % 4096);
    for (float h : {0.75f, 0.5f + 0x1p-24f, 1 - 0x1p-24f, 0.6180339f}) {
      terme.push_back(std::ldexp(double(g) * double(h), int(k % 41) - 20));
    }
  }
  // Tiny and huge terms, whose sums reach subnormal floats or beyond the largest float, and terms with
  // more significant bits than a product of two floats has, whose sums in double round.
  for (int k = 0; k < 3000; ++k) {
    const double produkt = double(faktor(zufall)) * double(faktor(zufall));
    terme.push_back(std::ldexp(produkt, -100 - int(k % 52)));
    terme.push_back(std::ldexp(produkt, 98 + int(k % 32)));
    const std::uint64_t unten = std::uint64_t(1) << (k % 5);
    terme.push_back(std::bit_cast<double>(std::bit_cast<std::uint64_t>(produkt) | unten));
  }
  // Sums in double that round to exactly half a float unit of binade j, 2^(28+j), and so round twice:
  // below the float unit, t ends in 2^(28+j) and half a double unit more or less.
  for (int k = 0; k < 2000; ++k) {
    const int j = 1 + k % 5;
    const std::uint64_t mitte = std::uint64_t(1) << (28 + j), halb = std::uint64_t(1) << (j - 1);
    const std::uint64_t oben = zufall() & (0xfffffffffffffull << (29 + j)) & 0xfffffffffffffull;
    const double t =
        std::bit_cast<double>(0x3ff0000000000000ull | oben | (k % 2 ? mitte + halb : mitte - halb));
    terme.push_back(k % 4 < 2 ? t : -std::ldexp(t, int(k % 30) - 15));
  }
  // A term that moves a little from one association to the next, as in a learning run, so that each
  // term follows one much like it.
  for (int i = 0; i < 4000; ++i) {
    terme.push_back(double(float(0.0586 + 1e-7 * i)) * double(float(0.5 + 0.004 * std::sin(0.05 * i))));
  }
  for (int anzahl = 0; anzahl <= 2 * GleicheTerme::kHoechstens; ++anzahl) {
    const GleicheTerme gleiche_terme(anzahl);
    for (double t : terme) {
      // The sum as the double the learning cycle takes on with, which must be the float itself.
      const double schnell = gleiche_terme.summe(t);
      const float einzeln = summe_gleicher_terme_einzeln(t, anzahl);
      ASSERT_TRUE(gleich(schnell, einzeln))
          << std::hexfloat << t << " times " << anzahl << ": " << schnell << " instead of " << einzeln;
    }
  }
}

}  // namespace
