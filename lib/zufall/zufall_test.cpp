#include "zufall/zufall.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

namespace {

// The first outputs, computed beside the generator with Python integers masked to 64 bits.
struct Folge {
  std::uint64_t startwert;
  std::uint64_t ausgaben[4];
};

constexpr Folge kFolgen[] = {
    {0, {0xE220A8397B1DCDAFu, 0x6E789E6AA1B965F4u, 0x06C45D188009454Fu, 0xF88BB8A8724C81ECu}},
    {1, {0x910A2DEC89025CC1u, 0xBEEB8DA1658EEC67u, 0xF893A2EEFB32555Eu, 0x71C18690EE42C90Bu}},
    {42, {0xBDD732262FEB6E95u, 0x28EFE333B266F103u, 0x47526757130F9F52u, 0x581CE1FF0E4AE394u}},
    {0xFFFFFFFFFFFFFFFFu,
     {0xE4D971771B652C20u, 0xE99FF867DBF682C9u, 0x382FF84CB27281E9u, 0x6D1DB36CCBA982D2u}},
};

TEST(SplitMix64, ErsteAusgabenSindFest) {
  for (const Folge& f : kFolgen) {
    SplitMix64 z(f.startwert);
    for (std::uint64_t erwartet : f.ausgaben)
      EXPECT_EQ(z.naechster(), erwartet) << "Startwert " << f.startwert;
  }
}

// The values in [-a, a], computed beside it the same way: top 24 bits k, float(a * (2 k / 2^24 - 1)).
struct Werte {
  std::uint64_t startwert;
  float a;
  float werte[4];
};

constexpr Werte kWerte[] = {
    {0, 1.0f, {0x1.8882a0p-1f, -0x1.187620p-3f, -0x1.e4ee8cp-1f, 0x1.e22ee0p-1f}},
    {0, 0.3f, {0x1.d70328p-3f, -0x1.508dc0p-5f, -0x1.22f588p-2f, 0x1.214f54p-2f}},
    {1, 2.5f, {0x1.54cb84p-2f, 0x1.3a99c0p+0f, 0x1.2d7114p+1f, -0x1.1ce188p-2f}},
    {12345, 0.5f, {-0x1.77b9f8p-2f, -0x1.2e4490p-2f, -0x1.8596a4p-2f, -0x1.4ba7c8p-2f}},
};

TEST(SplitMix64, GleichverteilteWerteSindFest) {
  for (const Werte& w : kWerte) {
    SplitMix64 z(w.startwert);
    for (float erwartet : w.werte) EXPECT_EQ(z.gleichverteilt(w.a), erwartet) << "Startwert " << w.startwert;
  }
}

// Each value takes exactly one output: the values follow the outputs one for one.
TEST(SplitMix64, JederWertNimmtEineAusgabe) {
  SplitMix64 werte(7), ausgaben(7);
  for (int i = 0; i < 100; ++i) {
    const double u = double(ausgaben.naechster() >> 40) / 16777216.0;
    EXPECT_EQ(werte.gleichverteilt(1.0f), float(2.0 * u - 1.0));
  }
}

// The value stays in [-a, a] for every a, the largest float included, and reaches both halves.
TEST(SplitMix64, WerteBleibenImIntervall) {
  for (float a : {0.0f, 1e-45f, 1e-3f, 0.5f, 1.0f, 3.0f, 1e30f, FLT_MAX}) {
    SplitMix64 z(99);
    int negativ = 0;
    for (int i = 0; i < 10000; ++i) {
      const float w = z.gleichverteilt(a);
      EXPECT_LE(w, a);
      EXPECT_GE(w, -a);
      negativ += w < 0;
    }
    if (a > 1e-40f) {
      EXPECT_GT(negativ, 4500) << a;
      EXPECT_LT(negativ, 5500) << a;
    }
  }
}

}  // namespace
