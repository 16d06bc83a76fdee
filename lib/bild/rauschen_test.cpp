// Noisy copies: how many pixels a share is, that exactly that many distinct pixels flip, which ones a
// seed picks, and that every pixel is picked equally often.
#include "bild/rauschen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

struct Anteil {
  int anzahl;
  float prozent;
  int pixel;
};

// Halves (2.5, 0.5) round up; just below a half rounds down. 6.25 % of 8 and 1.25 % of 40 are
// exactly a half pixel in float too.
constexpr Anteil kAnteile[] = {
    {20, 0.0f, 0},   {20, 100.0f, 20}, {99, 100.0f, 99}, {0, 50.0f, 0},  {1, 0.0f, 0},
    {1, 49.9f, 0},   {1, 50.0f, 1},    {1, 100.0f, 1},   {5, 50.0f, 3},  {5, 10.0f, 1},
    {5, 9.99f, 0},   {8, 6.25f, 1},    {40, 1.25f, 1},   {99, 1.0f, 1},  {99, 0.5f, 0},
    {99, 50.0f, 50}, {20, 2.4f, 0},    {20, 2.6f, 1},    {20, 33.3f, 7}, {99, 99.5f, 99},
};

TEST(Rauschpixel, AnteilGerundetHalbeAufwaerts) {
  for (const Anteil& a : kAnteile)
    EXPECT_EQ(rauschpixel(a.anzahl, a.prozent), a.pixel) << a.prozent << " % von " << a.anzahl;
}

// An image of `anzahl` pixels, alternately . and X.
std::vector<std::int16_t> muster(int anzahl) {
  std::vector<std::int16_t> bild;
  for (int i = 0; i < anzahl; ++i) bild.push_back(i % 2 == 0 ? -1 : 1);
  return bild;
}

// The places where two images differ.
std::vector<int> unterschiede(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  std::vector<int> stellen;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) stellen.push_back(int(i));
  return stellen;
}

// A pixel flipped twice would be as before: exactly k differing pixels means k distinct ones flipped.
TEST(BildVerrauschen, GenauSovieleVerschiedenePixel) {
  for (const Anteil& a : kAnteile) {
    for (std::uint64_t startwert : {0ull, 1ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
      const std::vector<std::int16_t> bild = muster(a.anzahl);
      std::vector<std::int16_t> kopie = bild;
      bild_verrauschen(kopie, a.pixel, startwert);
      EXPECT_EQ(unterschiede(bild, kopie).size(), std::size_t(a.pixel))
          << a.prozent << " % von " << a.anzahl << ", Startwert " << startwert;
      for (std::int16_t p : kopie) EXPECT_TRUE(p == 1 || p == -1);
    }
  }
}

// The places a seed picks, computed beside the routine with Python integers (SplitMix64, the redraw
// below 2^64 mod grenze, the shuffle's swaps): the same on every machine. Seed -1 is 2^64 - 1.
struct Wahl {
  int anzahl;
  int umzukehren;
  std::uint64_t startwert;
  const char* kopie;  // of an image all ., X where flipped
};

constexpr Wahl kWahlen[] = {
    {10, 3, 0, ".X...X...X"},
    {20, 5, 7, "..XX...X......XX...."},
    {20, 20, 0xFFFFFFFFFFFFFFFFull, "XXXXXXXXXXXXXXXXXXXX"},
    {1, 1, 5, "X"},
};

TEST(BildVerrauschen, StartwertBestimmtDiePixel) {
  for (const Wahl& w : kWahlen) {
    std::vector<std::int16_t> bild(std::size_t(w.anzahl), -1);
    bild_verrauschen(bild, w.umzukehren, w.startwert);
    std::string kopie;
    for (std::int16_t p : bild) kopie += p > 0 ? 'X' : '.';
    EXPECT_EQ(kopie, w.kopie) << "Startwert " << w.startwert;
  }
}

TEST(BildVerrauschen, GleicherStartwertGleichesBildAndererAnderes) {
  const std::vector<std::int16_t> bild = muster(99);
  std::set<std::vector<int>> gesehen;
  for (std::uint64_t startwert = 0; startwert < 30; ++startwert) {
    std::vector<std::int16_t> erste = bild, zweite = bild;
    bild_verrauschen(erste, 10, startwert);
    bild_verrauschen(zweite, 10, startwert);
    EXPECT_EQ(erste, zweite) << "Startwert " << startwert;
    EXPECT_TRUE(gesehen.insert(unterschiede(bild, erste)).second) << "Startwert " << startwert;
  }
}

// Over 5000 seeds each of 5 pixels is among k flipped ones about k * 1000 times (a standard deviation
// of at most 35): a choice that favoured a place, or never reached the last, would show.
TEST(BildVerrauschen, JedesPixelGleichOft) {
  for (int umzukehren : {1, 2, 4}) {
    int zaehler[5] = {};
    for (std::uint64_t startwert = 0; startwert < 5000; ++startwert) {
      std::vector<std::int16_t> bild(5, -1);
      bild_verrauschen(bild, umzukehren, startwert);
      for (int i = 0; i < 5; ++i) zaehler[i] += bild[std::size_t(i)] > 0;
    }
    for (int i = 0; i < 5; ++i) {
      EXPECT_GT(zaehler[i], umzukehren * 1000 - 200) << umzukehren << " umgekehrt, Pixel " << i;
      EXPECT_LT(zaehler[i], umzukehren * 1000 + 200) << umzukehren << " umgekehrt, Pixel " << i;
    }
  }
}

}  // namespace
