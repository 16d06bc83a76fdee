// The reads of typed answers and file values: what a read takes, what it refuses, and what it leaves.
#include "konsole/eingabe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "testhilfe/quelle.h"

namespace {

using namespace std::string_view_literals;

// One read over one input: what it found, the value afterwards, and what is left unread.
template <typename T>
struct Lesefall {
  const char* eingabe;
  Antwort antwort;
  T wert;  // the start value where nothing is stored
  const char* rest;
};

// Runs every case through the read `lies` on a fresh source, the target holding `vorher`.
template <typename T, std::size_t N>
void pruefen(Antwort (Eingabe::*lies)(T&), T vorher, const Lesefall<T> (&faelle)[N]) {
  for (const Lesefall<T>& fall : faelle) {
    SCOPED_TRACE(testing::PrintToString(std::string(fall.eingabe)));
    Quelle quelle(fall.eingabe);
    T wert = vorher;
    EXPECT_EQ(((*quelle).*lies)(wert), fall.antwort);
    EXPECT_EQ(wert, fall.wert);
    EXPECT_EQ(quelle.rest(), fall.rest);
  }
}

constexpr Antwort gut = Antwort::gut, falsch = Antwort::falsch, ende = Antwort::ende;

TEST(Konsole, GanzeZahlNurAlsGanzesWortImSechzehnBitBereich) {
  const Lesefall<std::int16_t> faelle[] = {
      {"42\n", gut, 42, "\n"},
      {"  \n\t -17 rest", gut, -17, " rest"},
      {"+5", gut, 5, ""},
      {"-0", gut, 0, ""},
      {"007", gut, 7, ""},
      {"32767", gut, 32767, ""},
      {"-32768", gut, -32768, ""},
      {"5\r\n", gut, 5, "\r\n"},
      // Words that are no integer are consumed whole and refused; the value stays.
      {"12abc x", falsch, 7, " x"},
      {"5.0", falsch, 7, ""},
      {"2.5", falsch, 7, ""},
      {"1e3", falsch, 7, ""},
      {"0x10", falsch, 7, ""},
      {"0,5", falsch, 7, ""},
      {"zwei\n3", falsch, 7, "\n3"},
      {"32768", falsch, 7, ""},
      {"-32769", falsch, 7, ""},
      {"65541", falsch, 7, ""},
      {"99999999999999999999", falsch, 7, ""},
      {"+", falsch, 7, ""},
      {"-", falsch, 7, ""},
      {"+-5", falsch, 7, ""},
      {"5-", falsch, 7, ""},
      {"", ende, 7, ""},
      {"   \n", ende, 7, ""},
  };
  pruefen<std::int16_t>(&Eingabe::lies_ganz, 7, faelle);
}

TEST(Konsole, ReelleZahlNurWennStrtofDasGanzeWortLiest) {
  const Lesefall<float> faelle[] = {
      {"0.1\n", gut, 0.1f, "\n"},    {" -2.5e-3 x", gut, -2.5e-3f, " x"},
      {"7.", gut, 7.0f, ""},         {".5", gut, 0.5f, ""},
      {"5", gut, 5.0f, ""},          {"0x1p-2", gut, 0.25f, ""},
      {"3.4e39", gut, INFINITY, ""}, {"-inf", gut, -INFINITY, ""},
      {"1e-50", gut, 0.0f, ""},      {"0,5 0,5", falsch, 9.0f, " 0,5"},
      {"1e3x", falsch, 9.0f, ""},    {"1e", falsch, 9.0f, ""},
      {"12abc", falsch, 9.0f, ""},   {"abc", falsch, 9.0f, ""},
      {"-", falsch, 9.0f, ""},       {"+", falsch, 9.0f, ""},
      {"", ende, 9.0f, ""},
  };
  pruefen<float>(&Eingabe::lies_reell, 9.0f, faelle);
  // NaN equals nothing, so it has its own check.
  Quelle nan("nan");
  float wert = 0;
  EXPECT_EQ(nan->lies_reell(wert), gut);
  EXPECT_TRUE(std::isnan(wert));
}

TEST(Konsole, UeberlangesWortWirdOhneSpeichernAbgelehnt) {
  // A word longer than any number: refused whole, at any length, and in time proportional to it.
  const std::string ziffern(Eingabe::kLaengstesWort + 1, '1');
  const std::string nullen(1 << 20, '\0');
  const std::string buchstaben(100000, 'x');
  for (const std::string& wort : {ziffern, nullen, buchstaben}) {
    Quelle quelle(wort + " 5\n");
    std::int16_t ganz = 7;
    float reell = 9;
    EXPECT_EQ(quelle->lies_ganz(ganz), falsch);
    EXPECT_EQ(ganz, 7);
    EXPECT_EQ(quelle->lies_ganz(ganz), gut);
    EXPECT_EQ(ganz, 5);
    Quelle noch_einmal(wort + "\n");
    EXPECT_EQ(noch_einmal->lies_reell(reell), falsch);
    EXPECT_EQ(reell, 9);
    EXPECT_EQ(noch_einmal.rest(), "\n");
  }
  // A word of exactly the longest length is still read.
  Quelle genau(std::string(Eingabe::kLaengstesWort - 1, '0') + "3");
  std::int16_t wert = 0;
  EXPECT_EQ(genau->lies_ganz(wert), gut);
  EXPECT_EQ(wert, 3);
}

TEST(Konsole, WortanfangEinesMenuewortsWirdVerworfen) {
  const struct {
    const char* eingabe;
    const char* rest;
  } faelle[] = {
      {"peichern\n", "\n"},
      {"pei\n", "\n"},
      {"peichern w.txt", " w.txt"},
      {"\n", "\n"},
      {" w.txt", " w.txt"},
      {"px\n", "px\n"},
      {"peichernx", "peichernx"},
      {"peicherns", "peicherns"},
      {"", ""},
  };
  for (const auto& fall : faelle) {
    Quelle quelle(fall.eingabe);
    quelle->wortanfang_verwerfen("peichern");
    EXPECT_EQ(quelle.rest(), fall.rest) << testing::PrintToString(std::string(fall.eingabe));
  }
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
  const struct {
    const char* eingabe;
    bool gelesen;
    char zeichen;
    const char* rest;
  } faelle[] = {
      {"\n x", true, '\n', " x"},
      {" x", true, ' ', "x"},
      {"x", true, 'x', ""},
      {"", false, 'v', ""},
  };
  for (const auto& fall : faelle) {
    Quelle quelle(fall.eingabe);
    char c = 'v';
    EXPECT_EQ(quelle->lies_c(c), fall.gelesen);
    EXPECT_EQ(c, fall.zeichen);
    EXPECT_EQ(quelle.rest(), fall.rest);
  }
}

TEST(Konsole, AbgelehntesWortIstVerbraucht) {
  // After a refused word the next read meets the next word, not the same one again.
  Quelle quelle("abc 5 x 2.5\n");
  std::int16_t a = 1, b = 2;
  float c = 3;
  EXPECT_EQ(quelle->lies_ganz(a), falsch);
  EXPECT_EQ(quelle->lies_ganz(b), gut);
  EXPECT_EQ(quelle->lies_reell(c), falsch);
  EXPECT_EQ(quelle->lies_reell(c), gut);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 2.5f);
  EXPECT_EQ(quelle->lies_ganz(a), ende);
  EXPECT_TRUE(quelle->ist_zu_ende());
}

TEST(Konsole, ZeileVerwerfenBisEinschliesslichZeilenende) {
  Quelle quelle("30 5\n7\n");
  quelle->zeile_verwerfen();
  EXPECT_EQ(quelle.rest(), "7\n");
}

TEST(Konsole, ZeilenrestVerwerfenBisVorDasZeilenende) {
  const struct {
    const char* eingabe;
    const char* rest;
  } faelle[] = {
      {" bild.svg\nz\n", "\nz\n"},
      {"\nz\n", "\nz\n"},
      {" a b\t c", ""},
      {"", ""},
  };
  for (const auto& fall : faelle) {
    Quelle quelle(fall.eingabe);
    quelle->zeilenrest_verwerfen();
    EXPECT_EQ(quelle.rest(), fall.rest) << testing::PrintToString(std::string(fall.eingabe));
  }
}

TEST(Konsole, OhneTerminalWirdNichtsVerworfen) {
  Quelle quelle("zz\nb\n");
  char c = 0;
  EXPECT_TRUE(quelle->lies_c(c));
  quelle->anstehendes_verwerfen();
  EXPECT_EQ(quelle.rest(), "z\nb\n");
}

TEST(Konsole, TextdateiMitZeilenendenJederArtUndEndeBeiStrgZ) {
  // A line, Ctrl-Z, and a line after it.
  const char* const mit_strg_z =
      "1\n\x1a"
      "2\n";
  // A carriage return as the last byte of the reader's first block, and as the first of its second.
  const std::string am_blockende(4095, 'x'), am_blockanfang(4096, 'x');
  const struct {
    std::string eingabe;
    bool textdatei;
    std::string gelesen;
  } faelle[] = {
      {"1\r\n2\r\n", true, "1\n2\n"},
      // A carriage return of its own stays, so that it separates words and ends an image line.
      {"a\rb\r", true, "a\rb\r"},
      {"a\r\r\n\r", true, "a\r\n\r"},
      {"a\r\x1a\n", true, "a\r"},
      {am_blockende + "\r\n", true, am_blockende + "\n"},
      {am_blockende + "\ry", true, am_blockende + "\ry"},
      {am_blockanfang + "\r\n", true, am_blockanfang + "\n"},
      {mit_strg_z, true, "1\n"},
      // The console is not a text file: a carriage return and Ctrl-Z are characters like any other.
      {"a\r\n", false, "a\r\n"},
      {mit_strg_z, false, mit_strg_z},
  };
  for (const auto& fall : faelle) {
    Quelle quelle(fall.eingabe, fall.textdatei);
    EXPECT_EQ(quelle.rest(), fall.gelesen) << testing::PrintToString(fall.eingabe.substr(0, 40));
  }
  // Ctrl-Z ends the text for the conversions too.
  Quelle strg_z(mit_strg_z, true);
  std::int16_t a = 0, b = 0;
  EXPECT_EQ(strg_z->lies_ganz(a), gut);
  EXPECT_EQ(strg_z->lies_ganz(b), ende);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // A carriage return between two numbers separates them, in a file as at the console.
  for (bool textdatei : {true, false}) {
    Quelle getrennt("2\r5", textdatei);
    EXPECT_EQ(getrennt->lies_ganz(a), gut);
    EXPECT_EQ(getrennt->lies_ganz(b), gut);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
  }
}

TEST(Konsole, NurNochLeerraumHaeltAmErstenAnderenZeichen) {
  const struct {
    std::string_view eingabe;
    bool nur_leerraum;
    std::string_view rest;
  } faelle[] = {
      {"", true, ""},
      {" \t\r\n\v\f\n", true, ""},
      {"\n\n  x y\n", false, "x y\n"},
      {"\n\0\0\0"sv, false, "\0\0\0"sv},
  };
  for (const auto& fall : faelle) {
    Quelle quelle(fall.eingabe, true);
    EXPECT_EQ(quelle->nur_noch_leerraum(), fall.nur_leerraum) << testing::PrintToString(fall.eingabe);
    EXPECT_EQ(quelle.rest(), fall.rest);
  }
}

TEST(Konsole, UeberlangesWortEinerTextdateiWirdNichtZuEndeGelesen) {
  // A file's reader refuses the file at a word beyond any number, so the word is read only as far as
  // that is clear, however long it is; typed input consumes it whole (UeberlangesWortWirdOhneSpeichern).
  const std::string nullen(1 << 20, '\0');
  Quelle datei("5 " + nullen + "\n", true);
  std::int16_t ganz = 7;
  float reell = 9;
  EXPECT_EQ(datei->lies_ganz(ganz), gut);
  EXPECT_EQ(datei->lies_reell(reell), falsch);
  EXPECT_EQ(reell, 9);
  EXPECT_EQ(datei.rest().size(), nullen.size() - Eingabe::kLaengstesWort + 1);
}

TEST(Konsole, LangesWortUeberBlockgrenzen) {
  std::string lang(4000, '1');
  Quelle quelle(std::string(8000, ' ') + lang + ".5 x");
  float wert = 0;
  EXPECT_EQ(quelle->lies_reell(wert), gut);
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
    ASSERT_EQ(quelle->lies_ganz(wert), gut) << k;
    ASSERT_EQ(wert, k);
  }
  EXPECT_EQ(quelle->lies_ganz(wert), ende);
  EXPECT_TRUE(quelle->ist_zu_ende());
}

}  // namespace
