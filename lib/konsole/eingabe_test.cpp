// The conversions of typed answers: what a conversion stores, and what it leaves unread.
#include "konsole/eingabe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testhilfe/quelle.h"

namespace {

// One conversion over one input: whether it reads, the value afterwards, and what is left unread.
template <typename T>
struct Umwandlung {
  const char* eingabe;
  bool gelesen;
  T wert;  // the start value where nothing is stored
  const char* rest;
};

// Runs every case through the conversion `lies` on a fresh source, the target holding `vorher`.
template <typename T, std::size_t N>
void pruefen(bool (Eingabe::*lies)(T&), T vorher, const Umwandlung<T> (&faelle)[N]) {
  for (const Umwandlung<T>& fall : faelle) {
    SCOPED_TRACE(testing::PrintToString(std::string(fall.eingabe)));
    Quelle quelle(fall.eingabe);
    T wert = vorher;
    EXPECT_EQ(((*quelle).*lies)(wert), fall.gelesen);
    EXPECT_EQ(wert, fall.wert);
    EXPECT_EQ(quelle.rest(), fall.rest);
  }
}

TEST(Konsole, GanzzahlWieStrtolAufSechzehnBitGekuerzt) {
  const Umwandlung<std::int16_t> faelle[] = {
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
  pruefen<std::int16_t>(&Eingabe::lies_d, 7, faelle);
}

TEST(Konsole, ReellWieStrtof) {
  const Umwandlung<float> faelle[] = {
      {"0.1\n", true, 0.1f, "\n"},   {" -2.5e-3 x", true, -2.5e-3f, " x"},
      {"1e3x", true, 1000.0f, "x"},  {"1e", true, 1.0f, "e"},
      {"7.", true, 7.0f, ""},        {".5", true, 0.5f, ""},
      {"0x1p-2", true, 0.25f, ""},   {"3.4e39", true, INFINITY, ""},
      {"-inf", true, -INFINITY, ""}, {"1e-50", true, 0.0f, ""},
      {"abc", false, 9.0f, "abc"},   {"-", false, 9.0f, "-"},
      {"", false, 9.0f, ""},
  };
  pruefen<float>(&Eingabe::lies_f, 9.0f, faelle);
  // NaN equals nothing, so it has its own check.
  Quelle nan("nan");
  float wert = 0;
  EXPECT_TRUE(nan->lies_f(wert));
  EXPECT_TRUE(std::isnan(wert));
}

TEST(Konsole, WortEndetAnLeerraum) {
  const Umwandlung<std::string> faelle[] = {
      {"  \n gew.txt  rest\n", true, "gew.txt", "  rest\n"},
      {" \n ", false, "alt", ""},
  };
  pruefen<std::string>(&Eingabe::lies_s, "alt", faelle);
}

TEST(Konsole, ZeichenUeberspringtNichts) {
  const Umwandlung<char> faelle[] = {
      {"\n x", true, '\n', " x"},
      {" x", true, ' ', "x"},
      {"x", true, 'x', ""},
      {"", false, 'v', ""},
  };
  pruefen<char>(&Eingabe::lies_c, 'v', faelle);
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
  // A line, Ctrl-Z, and a line after it.
  const char* const mit_strg_z =
      "1\n\x1a"
      "2\n";
  const struct {
    const char* eingabe;
    bool textdatei;
    const char* gelesen;
  } faelle[] = {
      {"1\r\n2\r\n", true, "1\n2\n"},
      {"a\rb\n", true, "ab\n"},
      {mit_strg_z, true, "1\n"},
      // The console is not a text file: a carriage return and Ctrl-Z are characters like any other.
      {"a\r\n", false, "a\r\n"},
      {mit_strg_z, false, mit_strg_z},
  };
  for (const auto& fall : faelle) {
    Quelle quelle(fall.eingabe, fall.textdatei);
    EXPECT_EQ(quelle.rest(), fall.gelesen) << testing::PrintToString(std::string(fall.eingabe));
  }
  // Ctrl-Z ends the text for the conversions too.
  Quelle strg_z(mit_strg_z, true);
  std::int16_t a = 0, b = 0;
  EXPECT_TRUE(strg_z->lies_d(a));
  EXPECT_FALSE(strg_z->lies_d(b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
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
