// The conversions of typed answers: what a conversion stores, and what it leaves unread.
#include "konsole/eingabe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testhilfe/quelle.h"

namespace {

struct GanzFall {
  const char* eingabe;
  bool gelesen;
  std::int16_t wert;
  const char* rest;
};

TEST(Konsole, GanzzahlWieStrtolAufSechzehnBitGekuerzt) {
  const GanzFall faelle[] = {
      {"42\n", true, 42, "\n"},
      {"  \n\t -17 rest", true, -17, " rest"},
      {"+5", true, 5, ""},
      {"12abc", true, 12, "abc"},
      {"2.5", true, 2, ".5"},
      {"0x10", true, 0, "x10"},
      {"32767", true, 32767, ""},
      {"32768", true, -32768, ""},
      {"70000", true, 4464, ""},
      {"-32769", true, 32767, ""},
      {"65538", true, 2, ""},
      // strtol saturates at the largest long first, whose low 16 bits are all ones.
      {"99999999999999999999", true, -1, ""},
      {"-99999999999999999999", true, 0, ""},
      {"abc", false, 7, "abc"},
      {"+x", false, 7, "+x"},
      {"-", false, 7, "-"},
      {"", false, 7, ""},
      {"   \n", false, 7, ""},
  };
  for (const GanzFall& fall : faelle) {
    Quelle quelle(fall.eingabe);
    std::int16_t wert = 7;
    EXPECT_EQ(quelle->lies_d(wert), fall.gelesen) << fall.eingabe;
    EXPECT_EQ(wert, fall.wert) << fall.eingabe;
    EXPECT_EQ(quelle.rest(), fall.rest) << fall.eingabe;
  }
}

struct ReellFall {
  const char* eingabe;
  bool gelesen;
  float wert;
  const char* rest;
};

TEST(Konsole, ReellWieStrtof) {
  const ReellFall faelle[] = {
      {"0.1\n", true, 0.1f, "\n"},   {" -2.5e-3 x", true, -2.5e-3f, " x"},
      {"1e3x", true, 1000.0f, "x"},  {"1e", true, 1.0f, "e"},
      {"7.", true, 7.0f, ""},        {".5", true, 0.5f, ""},
      {"0x1p-2", true, 0.25f, ""},   {"3.4e39", true, INFINITY, ""},
      {"-inf", true, -INFINITY, ""}, {"1e-50", true, 0.0f, ""},
      {"abc", false, 9.0f, "abc"},   {"-", false, 9.0f, "-"},
      {"", false, 9.0f, ""},
  };
  for (const ReellFall& fall : faelle) {
    Quelle quelle(fall.eingabe);
    float wert = 9.0f;
    EXPECT_EQ(quelle->lies_f(wert), fall.gelesen) << fall.eingabe;
    EXPECT_EQ(wert, fall.wert) << fall.eingabe;
    EXPECT_EQ(quelle.rest(), fall.rest) << fall.eingabe;
  }
  Quelle nan("nan");
  float wert = 0;
  EXPECT_TRUE(nan->lies_f(wert));
  EXPECT_TRUE(std::isnan(wert));
}

TEST(Konsole, WortEndetAnLeerraum) {
  Quelle quelle("  \n gew.txt  rest\n");
  std::string wort = "alt";
  EXPECT_TRUE(quelle->lies_s(wort));
  EXPECT_EQ(wort, "gew.txt");
  EXPECT_EQ(quelle.rest(), "  rest\n");

  Quelle leer(" \n ");
  EXPECT_FALSE(leer->lies_s(wort));
  EXPECT_EQ(wort, "gew.txt");
}

TEST(Konsole, ZeichenUeberspringtNichts) {
  Quelle quelle("\n x");
  char c = 0;
  EXPECT_TRUE(quelle->lies_c(c));
  EXPECT_EQ(c, '\n');
  EXPECT_TRUE(quelle->lies_c(c));
  EXPECT_EQ(c, ' ');
  EXPECT_TRUE(quelle->lies_c(c));
  EXPECT_EQ(c, 'x');
  EXPECT_FALSE(quelle->lies_c(c));
  EXPECT_EQ(c, 'x');
}

TEST(Konsole, FehlgeschlageneUmwandlungLaesstFolgendeScheitern) {
  // Letters where numbers are expected: every conversion meets them and keeps its value.
  Quelle quelle("abc 5\n");
  std::int16_t a = 1, b = 2;
  float c = 3;
  EXPECT_FALSE(quelle->lies_d(a));
  EXPECT_FALSE(quelle->lies_f(c));
  EXPECT_FALSE(quelle->lies_d(b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  quelle->zeile_verwerfen();
  EXPECT_TRUE(quelle->ist_zu_ende());
}

TEST(Konsole, ZeileVerwerfenBisEinschliesslichZeilenende) {
  Quelle quelle("30 5\n7\n");
  quelle->zeile_verwerfen();
  EXPECT_EQ(quelle.rest(), "7\n");
}

TEST(Konsole, OhneTerminalWirdNichtsVerworfen) {
  Quelle quelle("zz\nb\n");
  char c = 0;
  EXPECT_TRUE(quelle->lies_c(c));
  quelle->anstehendes_verwerfen();
  EXPECT_EQ(quelle.rest(), "z\nb\n");
}

TEST(Konsole, TextdateiOhneWagenruecklaufUndEndeBeiStrgZ) {
  Quelle crlf("1\r\n2\r\n", true);
  EXPECT_EQ(crlf.rest(), "1\n2\n");
  Quelle strg_z(
      "1\n\x1a"
      "2\n",
      true);
  std::int16_t a = 0, b = 0;
  EXPECT_TRUE(strg_z->lies_d(a));
  EXPECT_FALSE(strg_z->lies_d(b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // The console is not a text file: a carriage return is a character like any other.
  Quelle konsole_crlf("a\r\n");
  EXPECT_EQ(konsole_crlf.rest(), "a\r\n");
}

TEST(Konsole, LangesWortUeberBlockgrenzen) {
  std::string lang(10000, '1');
  Quelle quelle(lang + ".5 x");
  float wert = 0;
  EXPECT_TRUE(quelle->lies_f(wert));
  EXPECT_EQ(wert, std::strtof((lang + ".5").c_str(), nullptr));
  EXPECT_EQ(quelle.rest(), " x");
}

TEST(Konsole, LangerTextBisZumEnde) {
  // Far more than one block of the reader; numbers straddle the block boundaries.
  std::string text;
  for (int k = 0; k < 30000; ++k) text += std::to_string(k) + (k % 7 ? " " : "\n");
  Quelle quelle(text);
  std::int16_t wert = 0;
  for (int k = 0; k < 30000; ++k) {
    ASSERT_TRUE(quelle->lies_d(wert)) << k;
    ASSERT_EQ(wert, k);
  }
  EXPECT_FALSE(quelle->lies_d(wert));
  EXPECT_TRUE(quelle->ist_zu_ende());
}

}  // namespace
