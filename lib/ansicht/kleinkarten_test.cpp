// The small maps: where their points lie, how they stand side by side, and numbers that keep to their
// width.
#include "ansicht/kleinkarten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "testhilfe/zeilen.h"

namespace {

TEST(Kleinkarte, AbtastungAnDenPunkten) {
  Kleinkarte karte =
      kleinkarte_abtasten([](float x1, float x2) { return float(double(x1) + 10 * double(x2)); });
  EXPECT_EQ(karte.wert[0][0], 0.0f);
  EXPECT_EQ(karte.wert[0][12], 1.0f);
  EXPECT_EQ(karte.wert[6][0], 10.0f);
  EXPECT_EQ(karte.wert[3][6], float(0.5 + 5.0));
  EXPECT_EQ(kleinkarte_x1(3), 0.25f);
  EXPECT_EQ(kleinkarte_x1(1), float(1.0 / 12.0));
  EXPECT_EQ(kleinkarte_x2(1), float(1.0 / 6.0));
}

// Block b of a band starts in column 16 b; its map rows follow its head and the upper frame.
TEST(Kleinkarten, NebeneinanderMitKopfUndRahmen) {
  std::vector<Kleinkartenblock> bloecke;
  for (int b = 0; b < 7; ++b) {
    Kleinkartenblock block;
    // Heads of different lengths: the shorter ones are filled with blanks.
    for (int k = 0; k <= b % 3; ++k) block.kopf.push_back("K" + std::to_string(b) + "." + std::to_string(k));
    // Block b: 1 right of x1 = b/12, 0 left of it.
    block.karte = kleinkarte_abtasten([b](float x1, float) { return x1 >= kleinkarte_x1(b) ? 1.0f : 0.0f; });
    bloecke.push_back(block);
  }
  const std::vector<std::string> z = zeilen(kleinkarten_text(bloecke));
  // Band 1: 3 head lines, frame, 7 rows, frame; a blank line; band 2 of 2 blocks, also 3 head lines.
  ASSERT_EQ(z.size(), std::size_t(12 + 1 + 12));
  for (const std::string& zeile : z) {
    EXPECT_LE(zeile.size(), 79u) << zeile;
    EXPECT_TRUE(zeile.empty() || zeile.back() != ' ') << zeile;
  }
  EXPECT_EQ(z[0].substr(0, 16), "K0.0            ");
  EXPECT_EQ(z[0].substr(64), "K4.0");
  EXPECT_EQ(z[1].substr(0, 16), "                ");
  EXPECT_EQ(z[2].substr(32, 4), "K2.2");
  EXPECT_EQ(z[3], "+-------------+ +-------------+ +-------------+ +-------------+ +-------------+");
  for (int r = 0; r < Kleinkarte::kZeilen; ++r) {
    const std::string& zeile = z[std::size_t(4 + r)];
    for (int b = 0; b < 5; ++b) {
      std::string erwartet =
          "|" + std::string(std::size_t(b), '0') + std::string(std::size_t(13 - b), '#') + "|";
      EXPECT_EQ(zeile.substr(std::size_t(16 * b), 15), erwartet) << "Zeile " << r << ", Block " << b;
    }
  }
  EXPECT_EQ(z[11], z[3]);
  EXPECT_EQ(z[12], "");
  EXPECT_EQ(z[13], "K5.0            K6.0");
  EXPECT_EQ(z[14], "K5.1");
  EXPECT_EQ(z[15], "K5.2");
  EXPECT_EQ(z[16], "+-------------+ +-------------+");
  EXPECT_EQ(z[17], "|00000########| |000000#######|");
}

// x2 = 1 stands at the top, x2 = 0 at the bottom.
TEST(Kleinkarten, X2NachOben) {
  const Kleinkartenblock block{{}, kleinkarte_abtasten([](float, float x2) { return x2; })};
  const std::vector<std::string> z = zeilen(kleinkarten_text({&block, 1}));
  ASSERT_EQ(z.size(), 9u);
  const char erwartet[] = {'#', '8', '7', '5', '3', '2', '0'};  // 1, 5/6, 2/3, 1/2, 1/3, 1/6, 0
  for (int r = 0; r < 7; ++r) EXPECT_EQ(z[std::size_t(1 + r)], "|" + std::string(13, erwartet[r]) + "|");
}

TEST(ZahlInBreite, VierStellenWennSiePassenSonstWeniger) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kUnendlich = std::numeric_limits<float>::infinity();
  const struct {
    float wert;
    const char* text;
  } faelle[] = {
      {0.0f, "   0.0000"},     {-1.5f, "  -1.5000"},      {999.25f, " 999.2500"},
      {-999.25f, "-999.2500"}, {1234.5f, "1234.5000"},    {-1234.5f, "-1234.500"},
      {123456.f, "123456.00"}, {12345678.f, " 12345678"}, {-12345678.f, "-12345678"},
      {1.5e9f, "1.500e+09"},   {-3e38f, "-3.00e+38"},     {kNan, "      nan"},
      {-kNan, "      nan"},    {kUnendlich, "      inf"}, {-kUnendlich, "     -inf"},
  };
  for (const auto& fall : faelle) EXPECT_EQ(zahl_in_breite(fall.wert, 9), fall.text) << fall.wert;
}

}  // namespace
