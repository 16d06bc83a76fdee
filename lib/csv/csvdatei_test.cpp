/*
 * Checks the number format from two sides and then the layout of a whole file. Chosen values must
 * give an exact text, and a sweep over bit patterns must survive the way through csv_zahl and
 * zurueck unchanged. The last test writes the sections one after another into a single Csvdatei
 * and compares the complete text, so a misplaced separator, blank line or index anywhere makes it
 * fail.
 */
#include "csv/csvdatei.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Reads a field back as a C locale would after the comma became a point.
float zurueck(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  char* ende = nullptr;
  const float wert = std::strtof(text.c_str(), &ende);
  // The whole field must be consumed; otherwise a valid beginning with stray characters after it
  // would pass.
  EXPECT_EQ(*ende, '\0') << text;
  return wert;
}

TEST(CsvZahl, KuerzesteFormMitKomma) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Fall {
    float wert;
    const char* text;
  };
  // Pairs on both sides of a change of form: 123456792 still has nine digits before the point and
  // is written out, 1e9 has ten and takes the exponent; 0.0001 stays plain, 1e-05 does not.
  const Fall faelle[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {0.1f, "0,1"},
      {-2.5f, "-2,5"},
      {0.25f, "0,25"},
      {1.0f / 3.0f, "0,33333334"},
      {123456.79f, "123456,79"},
      {16777216.0f, "16777216"},
      {1e-45f, "1e-45"},
      {1.17549435e-38f, "1,1754944e-38"},
      {std::numeric_limits<float>::max(), "3,4028235e+38"},
      {-1e30f, "-1e+30"},
      {1e-5f, "1e-05"},
      {0.0001f, "0,0001"},
      {123456792.0f, "123456792"},
      {1e9f, "1e+09"},
      {100000.0f, "100000"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {-std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const Fall& fall : faelle) {
    const std::string text = csv_zahl(fall.wert);
    EXPECT_EQ(text, fall.text) << fall.wert;
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
    EXPECT_EQ(text.find(';'), std::string::npos) << text;
    if (std::isfinite(fall.wert)) {
      const float gelesen = zurueck(text);
      // Compares bytes because == would accept 0 for -0.
      EXPECT_EQ(std::memcmp(&gelesen, &fall.wert, sizeof gelesen), 0) << text;
    }
  }
}

// Every float of a wide sample of bit patterns reads back bit for bit.
TEST(CsvZahl, JederWertKommtGenauZurueck) {
  // From the smallest denormal up to just below infinity, 28688 magnitudes, each with both signs;
  // NaN and infinity never occur, so every pattern has a number to read back.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    for (const std::uint32_t vorzeichen : {0u, 0x80000000u}) {
      const std::uint32_t muster = bits | vorzeichen;
      float wert;
      std::memcpy(&wert, &muster, sizeof wert);
      const float gelesen = zurueck(csv_zahl(wert));
      std::uint32_t zurueck_bits;
      std::memcpy(&zurueck_bits, &gelesen, sizeof gelesen);
      ASSERT_EQ(zurueck_bits, muster) << csv_zahl(wert);
    }
  }
}

TEST(Csvdatei, AbschnitteMitKopfUndLeerzeileDazwischen) {
  Csvdatei datei;
  datei.assoziationskopf(2, 1, "Fehler");
  const float x[3][2] = {{0, 0}, {0, 0.5f}, {0, 1}};  // x[i][mu] for mu = 1
  const float y[2][2] = {{0, 0}, {0, -1}};
  const float o[2] = {0, 0.75f};
  // With a step of 2 from x[0][1], x[i * 2] is x[i][1]: the column of association 1, here 0.5 and
  // 1.
  datei.assoziation(1, &x[0][1], 2, &y[0][1], 2, o, 3.0625f);
  datei.summe(3.0625f);
  const float verlauf[] = {4, 0.5f};
  datei.fehlerverlauf(verlauf, "summierter quadrierter Fehler");
  // An empty run still opens a section, so its header stands alone between two blank lines.
  datei.fehlerverlauf({}, "leer");
  datei.gewichtskopf();
  const float w[3][4] = {{}, {0, 1, 2, 3}, {0, 4, 5, 6}};  // w[k][l], k = 1..2, l = 1..3
  // Row length 4 counts the unused column 0: w[2][1] is element 2 * 4 + 1 = 9, the value 4.
  datei.gewichtsmatrix("w", &w[0][0], 4, 2, 3);
  const float theta[3] = {0, -0.125f, 1e-45f};
  datei.gewichtsvektor("theta", theta, 2);
  EXPECT_EQ(datei.text(),
            "mu;x[1];x[2];y[1];o[1];Fehler\n"
            "1;0,5;1;-1;0,75;3,0625\n"
            "Summe;;;;;3,0625\n"
            "\n"
            "Zyklus;summierter quadrierter Fehler\n"
            "1;4\n"
            "2;0,5\n"
            "\n"
            "Zyklus;leer\n"
            "\n"
            "Gewicht;Wert\n"
            "w[1][1];1\n"
            "w[2][1];4\n"
            "w[1][2];2\n"
            "w[2][2];5\n"
            "w[1][3];3\n"
            "w[2][3];6\n"
            "theta[1];-0,125\n"
            "theta[2];1e-45\n");
}

}  // namespace
