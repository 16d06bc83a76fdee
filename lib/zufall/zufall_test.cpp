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

// Whole numbers below a bound, computed beside the generator with Python integers: an output z is
// redrawn while z < 2^64 mod grenze, then z mod grenze is taken. With grenze = 2^63 + 1 nearly half of
// the outputs are redrawn: from seed 0 the second and third outputs are, so the second value comes from
// the fourth output. A plain z mod grenze would give other values there.
struct Ganzzahlen {
  std::uint64_t startwert;
  std::uint64_t grenze;
  std::uint64_t werte[4];
};

constexpr Ganzzahlen kGanzzahlen[] = {
    {0, 10, {5, 0, 9, 4}},
    {42, 99, {64, 82, 90, 45}},
    {1, 2, {1, 1, 0, 1}},
    {1, 1, {0, 0, 0, 0}},
    {0,
     0x8000000000000001u,
     {0x6220A8397B1DCDAEu, 0x788BB8A8724C81EBu, 0x4584133AC916AB3Bu, 0x73B8488C368CB0A5u}},
};

TEST(SplitMix64, GanzzahlenUnterEinerGrenzeSindFest) {
  for (const Ganzzahlen& g : kGanzzahlen) {
    SplitMix64 z(g.startwert);
    for (std::uint64_t erwartet : g.werte)
      EXPECT_EQ(z.ganzzahl_unter(g.grenze), erwartet)
          << "Startwert " << g.startwert << ", Grenze " << g.grenze;
  }
}

// Every value below the bound comes about equally often (30000 draws, 10000 expected each, a standard
// deviation of about 82), and none at or above it.
TEST(SplitMix64, GanzzahlenSindGleichverteilt) {
  for (std::uint64_t grenze : {2u, 3u, 7u}) {
    SplitMix64 z(2024);
    std::uint64_t anzahl[7] = {};
    const int ziehungen = int(10000 * grenze);
    for (int k = 0; k < ziehungen; ++k) {
      const std::uint64_t w = z.ganzzahl_unter(grenze);
      ASSERT_LT(w, grenze);
      ++anzahl[w];
    }
    for (std::uint64_t w = 0; w < grenze; ++w) {
      EXPECT_GT(anzahl[w], 9500u) << "Grenze " << grenze << ", Wert " << w;
      EXPECT_LT(anzahl[w], 10500u) << "Grenze " << grenze << ", Wert " << w;
    }
  }
}

}  // namespace
