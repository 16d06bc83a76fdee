/*
 * Checks the error plot from its arithmetic up to its finished text, and then the storage of the
 * last two runs. The tests of powers, logarithm, axis, marks, columns and number format compare
 * return values, largely against tables of cases. The plot tests render a curve to a string, split
 * it into lines and use kurvenzeilen to cut away label and axis, so that an index into a row is a
 * plot column. The Lernlaeufe tests each keep one object and drive it through a sequence of calls,
 * where each step depends on the state left by those before it.
 */
#include "ansicht/fehlerkurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "testhilfe/zeilen.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnendlich = std::numeric_limits<float>::infinity();

// The plot's rows from the top (13, and the zero row when there is one), without label and axis.
std::vector<std::string> kurvenzeilen(const std::string& text) {
  // z[0] is the line before the heading; the heading itself is z[1], which is why the search below
  // starts at 1.
  std::vector<std::string> z = zeilen(text);
  std::vector<std::string> aus;
  // After the heading and the runs' names, the rows (a label, a blank, + or |) up to the cycle axis.
  std::size_t erste = 1;
  // A plot row is recognised by column 9 being blank and column 10 being + or |. The size check
  // comes first because both columns are read. If no row matches, erste runs to the end and the
  // result is empty.
  while (erste < z.size() &&
         !(z[erste].size() >= 11 && z[erste][9] == ' ' && (z[erste][10] == '+' || z[erste][10] == '|')))
    ++erste;
  // Only the cycle axis has a dash right after its +, so labelled rows do not end the loop. The
  // zero row, with ~ in place of the +, lies above that axis and is therefore collected as the
  // last row.
  for (std::size_t k = erste; k < z.size() && z[k].compare(0, 12, "          +-") != 0; ++k) {
    // Rows carry no trailing blanks: an empty one ends at its axis character, 11 long, and
    // substr(12) would throw on it. It is kept as an empty string so that the index still equals
    // the row number.
    aus.push_back(z[k].size() > 12 ? z[k].substr(12) : "");
  }
  return aus;
}

// The row (0 = top) of the '*' in column k, or -1.
int zeile_in_spalte(const std::vector<std::string>& reihen, std::size_t k) {
  // Searching from the top finds the highest cell of a column that holds several, that is, its
  // largest error. The length check is needed because rows end at their last mark. Cells marked o
  // or # are not found.
  for (std::size_t r = 0; r < reihen.size(); ++r) {
    if (k < reihen[r].size() && reihen[r][k] == '*') return int(r);
  }
  return -1;
}

// A single run named as the backpropagation programs name one.
Kurve lauf(const std::vector<float>& werte) {
  // The curve only views werte and does not own it. A temporary vector therefore works only when
  // the plot is made in the same expression, as in fehlerkurve_text(lauf({0.3f}), ...).
  return {{werte, "beta = 1, lambda = 0.5, epsilon = 0.01, Nullstart"}, {}};
}

// A geometric sequence: 4 values from 8 with factor 0.5 are 8, 4, 2, 1. The product is carried on
// in double and rounded to float only when stored, so rounding errors do not build up; values too
// small for a float become 0.
std::vector<float> abfall(int anzahl, double anfang, double faktor) {
  std::vector<float> werte;
  double v = anfang;
  for (int i = 0; i < anzahl; ++i, v *= faktor) werte.push_back(float(v));
  return werte;
}

TEST(ZehnHoch, GanzeZehnerpotenzenExakt) {
  double p = 1;
  // 10^22 is the largest power of ten that a double holds exactly, so up to there the running
  // product is exact and can be compared with EXPECT_EQ.
  for (int k = 0; k <= 22; ++k, p *= 10) EXPECT_EQ(zehn_hoch(k), p) << k;
  // With an exact divisor a single division rounds only once, which makes exact equality a fair
  // demand here too.
  EXPECT_EQ(zehn_hoch(-1), 1 / 10.0);
  EXPECT_EQ(zehn_hoch(-3), 1 / 1000.0);
}

TEST(Log10Genau, NaheAmWahrenWert) {
  // The exponents cover the decades of float, from the smallest denormal value, about 1.4e-45, to
  // the largest, about 3.4e38. Negative powers are themselves rounded, hence a tolerance.
  for (int k = -45; k <= 38; ++k) EXPECT_NEAR(log10_genau(zehn_hoch(k)), double(k), 1e-12) << k;
  for (double v :
       {1e-45, 1.4e-45, 0.001, 0.3, 0.70710678, 0.7071068, 1.0, 1.5, 2.0, 3.0, 7.77, 123.456, 3.4e38}) {
    // The tolerance grows with the size of the logarithm, to about 1.5e-13 at 3.4e38. The floor of
    // 1 keeps it from shrinking to zero at v = 1, where the logarithm is 0. The inputs 0.70710678
    // and 0.7071068 lie on either side of the square root of one half.
    EXPECT_NEAR(log10_genau(v), std::log10(v), 4e-15 * std::max(1.0, std::fabs(std::log10(v)))) << v;
  }
  // Exact, because a value of 1 has to lie on its decade and not a hair below it, which would pull
  // in one more decade.
  EXPECT_EQ(log10_genau(1.0), 0.0);
}

TEST(Fehlerachse, LogarithmischAbZweiZehnerpotenzenSonstLinear) {
  // Counts up to 5 end at 8, because 6 is no multiple of 4; counts up to 9 pass over 10 and 15 and
  // end at 20. The widest case runs from 10^-20 to 10^5, 25 decades; with a label every third they
  // are widened to 27, so the top is 10^7.
  const struct {
    const char* name;
    std::vector<float> werte;
    bool ganzzahlig;
    bool logarithmisch;
    // On a logarithmic axis these are the powers themselves, so 0.001 goes with k_unten = -3.
    double unten, oben;
    int k_unten, k_oben;
    bool nullzeile;
  } faelle[] = {
      {"knapp unter einer Zehnerpotenz", {1.0f, 0.5f}, false, false, 0, 1, 0, 0, false},
      {"99-fach: linear", {99.0f, 1.0f}, false, false, 0, 100, 0, 0, false},
      {"100-fach: logarithmisch", {100.0f, 1.0f}, false, true, 1, 100, 0, 2, false},
      {"Lernlauf", {1.16f, 0.3f, 0.0012f}, false, true, 0.001, 10, -3, 1, false},
      {"mit Nullen", {5.0f, 0.0f, 0.02f}, false, true, 0.01, 10, -2, 1, true},
      // float(0.01) lies below 0.01.
      {"knapp unter einer Dekade", {5.0f, 0.01f}, false, true, 0.001, 10, -3, 1, false},
      {"nur Nullen", {0.0f, 0.0f}, false, false, 0, 1, 0, 0, false},
      {"nur Nullen, Anzahlen", {0.0f}, true, false, 0, 4, 0, 0, false},
      {"Anzahlen", {3.0f, 2.0f, 1.0f, 0.0f}, true, false, 0, 4, 0, 0, false},
      {"Anzahlen bis 5", {5.0f, 1.0f}, true, false, 0, 8, 0, 0, false},
      {"Anzahlen bis 9", {9.0f, 1.0f}, true, false, 0, 20, 0, 0, false},
      {"Anzahlen ueber zwei Zehnerpotenzen", {891.0f, 1.0f}, true, true, 1, 1000, 0, 3, false},
      {"ein Wert", {7.0f}, false, false, 0, 8, 0, 0, false},
      {"2.5 auf 3", {2.5f}, false, false, 0, 3, 0, 0, false},
      {"10.3 auf 15", {10.3f, 0.5f}, false, false, 0, 15, 0, 0, false},
      {"0.3f liegt ueber 3 * 0.1", {0.3f}, false, false, 0, 0.4, 0, 0, false},
      {"nicht endliche zaehlen nicht", {kUnendlich, 0.3f, kNan, 0.2f}, false, false, 0, 0.4, 0, 0, false},
      {"nichts Endliches", {kUnendlich, kNan}, false, false, 0, 1, 0, 0, false},
      {"negativ: linear", {-3.0f, 1000.0f, 1.0f}, false, false, -3, 1000, 0, 0, false},
      {"ueber 20 Dekaden: jede dritte markiert, oben aufgerundet",
       {2e-20f, 3e4f},
       false,
       true,
       1e-20,
       1e7,
       -20,
       7,
       false},
  };
  for (const auto& fall : faelle) {
    Fehlerachse a = fehlerachse(fall.werte, fall.ganzzahlig);
    EXPECT_EQ(a.logarithmisch, fall.logarithmisch) << fall.name;
    // Bounds such as 0.4 are products of rounded factors, so a few units in the last place are
    // allowed.
    EXPECT_DOUBLE_EQ(a.unten, fall.unten) << fall.name;
    EXPECT_DOUBLE_EQ(a.oben, fall.oben) << fall.name;
    // The exponents mean something only on a logarithmic axis; the zeros in the linear rows of the
    // table are fillers.
    if (fall.logarithmisch) {
      EXPECT_EQ(a.k_unten, fall.k_unten) << fall.name;
      EXPECT_EQ(a.k_oben, fall.k_oben) << fall.name;
    }
    EXPECT_EQ(a.nullzeile, fall.nullzeile) << fall.name;
  }
}

TEST(Fehlerachse, GanzerBereichDerFloats) {
  // The largest float lies below 10^39, hence the 84 decades from -45. The widened top of 10^45 is
  // beyond the range of float, so the axis has to keep its bounds in double.
  std::vector<float> werte = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()};
  Fehlerachse a = fehlerachse(werte, false);
  ASSERT_TRUE(a.logarithmisch);
  EXPECT_EQ(a.k_unten, -45);
  // 84 decades, labelled every 9th: widened to 90.
  EXPECT_EQ(a.k_oben, 45);
  for (float w : werte) {
    // The smallest value lies about 0.15 decades above the bottom, at 0.0016 of the 90; the
    // largest at about 83.5 of 90, or 0.93.
    double lage = achsenlage(a, w);
    EXPECT_GE(lage, 0.0);
    EXPECT_LE(lage, 1.0);
  }
}

TEST(Fehlermarken, LinearViertelLogarithmischDekaden) {
  auto texte = [](const std::vector<Achsenmarke>& marken) {
    std::vector<std::string> t;
    for (const Achsenmarke& m : marken) t.push_back(m.text);
    return t;
  };
  // A default axis is linear from 0 to 1, so setting oben alone gives a valid one.
  Fehlerachse linear;
  linear.oben = 2;
  EXPECT_EQ(texte(fehlermarken(linear, false)),
            (std::vector<std::string>{"0.0000", "0.5000", "1.0000", "1.5000", "2.0000"}));
  linear.oben = 8;
  EXPECT_EQ(texte(fehlermarken(linear, true)), (std::vector<std::string>{"0", "2", "4", "6", "8"}));
  // With four decimals 200000 would need 11 characters, more than the 9 before the axis. The
  // exponent form is then used for all labels of the axis, the 0 included.
  linear.oben = 2e5;
  EXPECT_EQ(texte(fehlermarken(linear, false)),
            (std::vector<std::string>{"0.00e+00", "5.00e+04", "1.00e+05", "1.50e+05", "2.00e+05"}));
  std::vector<Achsenmarke> m = fehlermarken(linear, false);
  // Quarters are exact in binary, so no tolerance is needed.
  for (std::size_t j = 0; j < m.size(); ++j) EXPECT_EQ(m[j].lage, double(j) / 4.0);

  Fehlerachse log = fehlerachse(std::vector<float>{1.16f, 0.0012f}, false);
  EXPECT_EQ(texte(fehlermarken(log, false)),
            (std::vector<std::string>{"1e-03", "1e-02", "1e-01", "1e+00", "1e+01"}));
  Fehlerachse weit = fehlerachse(std::vector<float>{2e-20f, 3e4f}, false);
  std::vector<Achsenmarke> w = fehlermarken(weit, false);
  // From -20 to 7 in steps of 3 are 9 steps and thus 10 labels.
  ASSERT_EQ(w.size(), 10u);
  EXPECT_EQ(w.front().text, "1e-20");
  EXPECT_EQ(w[1].text, "1e-17");
  EXPECT_EQ(w.back().text, "1e+07");
  // The last label lies exactly at the top only because the axis was widened to whole steps; with
  // 25 decades the labels would stop one decade short of it.
  EXPECT_EQ(w.back().lage, 1.0);
}

TEST(Zyklusmarken, AnfangViertelUndEnde) {
  // The places are 1 + (anzahl - 1) * j / 4, halves rounded up. For 6 cycles that is 1, 2.25, 3.5,
  // 4.75, 6, giving 1, 2, 4, 5, 6. For 2 cycles several places round to the same cycle, which is
  // listed once.
  const struct {
    int anzahl;
    std::vector<int> marken;
  } faelle[] = {
      {1, {1}},
      {2, {1, 2}},
      {3, {1, 2, 3}},
      {5, {1, 2, 3, 4, 5}},
      {6, {1, 2, 4, 5, 6}},
      {100, {1, 26, 51, 75, 100}},
      {32767, {1, 8193, 16384, 24576, 32767}},
  };
  for (const auto& fall : faelle) EXPECT_EQ(zyklusmarken(fall.anzahl), fall.marken) << fall.anzahl;
}

TEST(Spalten, JederZyklusGleichVieleSpaltenOderJedeSpalteGleichVieleZyklen) {
  // The counts sit around the places where the layout changes: 30 is the last with two columns per
  // cycle, 60 the last with one, and 61 the first where columns have to share.
  for (int anzahl : {1, 2, 7, 29, 30, 31, 59, 60, 61, 100, 119, 120, 121, 1000, 4999, 32766, 32767}) {
    const int spalten = spaltenzahl(anzahl, 60);
    ASSERT_LE(spalten, 60) << anzahl;
    std::vector<int> spalten_je_zyklus(std::size_t(anzahl), 0);
    // naechster is the cycle the next column should begin with. wenigste starts at anzahl because
    // no column can hold more cycles than there are.
    int wenigste = anzahl, meiste = 0, naechster = 0;
    for (int k = 0; k < spalten; ++k) {
      int von, bis;
      spaltenbereich(anzahl, spalten, k, von, bis);
      ASSERT_LE(von, bis);
      ASSERT_GE(von, 0);
      ASSERT_LT(bis, anzahl);
      // Consecutive: each column begins where the last ended or, stretched, repeats it.
      ASSERT_TRUE(von == naechster || von == naechster - 1) << anzahl << " " << k;
      naechster = bis + 1;
      for (int i = von; i <= bis; ++i) ++spalten_je_zyklus[std::size_t(i)];
      wenigste = std::min(wenigste, bis - von + 1);
      meiste = std::max(meiste, bis - von + 1);
    }
    // Together with the check of consecutive starts this proves that no cycle is left out, up to
    // the last.
    EXPECT_EQ(naechster, anzahl);
    EXPECT_LE(meiste - wenigste, 1) << anzahl;
    if (anzahl <= 60) {
      EXPECT_EQ(meiste, 1);
      // The division drops the remainder: 7 cycles get 8 columns each and the plot is 56 wide, 31
      // cycles get one each and it is 31 wide.
      for (int n : spalten_je_zyklus) EXPECT_EQ(n, 60 / anzahl) << anzahl;
    } else {
      EXPECT_EQ(spalten, 60);
      for (int n : spalten_je_zyklus) EXPECT_EQ(n, 1) << anzahl;
    }
  }
}

TEST(Fehlertext, FesteFormate) {
  // 999999 and 1e6 lie on either side of the change to the exponent form, which holds for counts
  // as well. The negative NaN must print without its sign, which printf may otherwise show as
  // -nan.
  const struct {
    float wert;
    bool ganzzahlig;
    const char* text;
  } faelle[] = {
      {1.16594f, false, "1.165940"},    {0, false, "0.000000"},
      {999999, false, "999999.000000"}, {1e6f, false, "1.000000e+06"},
      {3e38f, false, "3.000000e+38"},   {-kNan, false, "nan"},
      {kUnendlich, false, "inf"},       {12, true, "12"},
      {2e6f, true, "2.000000e+06"},
  };
  for (const auto& fall : faelle) EXPECT_EQ(fehlertext(fall.wert, fall.ganzzahlig), fall.text);
}

TEST(KleinsterZyklus, ErsterDerKleinstenOhneNan) {
  // Comparisons with a NaN are false, so a search that simply started from the first value would
  // stay stuck on a leading NaN. Infinity does take part: in {inf, 5} cycle 2 wins. Equal values
  // give the earlier cycle.
  const struct {
    std::vector<float> werte;
    int zyklus;
  } faelle[] = {
      {{3, 2, 1}, 3},    {{1, 2, 1}, 1},       {{kNan, 2, kNan, 1, 1}, 4},
      {{kNan, kNan}, 1}, {{kUnendlich, 5}, 2}, {{0.5f}, 1},
  };
  for (const auto& fall : faelle) EXPECT_EQ(kleinster_zyklus(fall.werte), fall.zyklus);
}

TEST(Fehlerkurve, HoechstensZweiundsiebzigSpaltenUndVierundzwanzigZeilen) {
  // Among these are runs just below, at and above 60 cycles, runs without a finite value, zeros on
  // both kinds of axis, and a run of full length from 3e38 that falls below the range of float
  // after some 19000 cycles and ends in zeros.
  std::vector<std::vector<float>> laeufe = {
      {0.5f},
      {1, 2},
      abfall(59, 1, 0.9),
      abfall(60, 1, 0.9),
      abfall(61, 1, 0.9),
      abfall(2000, 1.2, 0.995),
      abfall(32767, 3e38, 0.99),
      {0, 0, 0},
      {kNan, kUnendlich, 1},
      {99999, 0, 1e-30f},
      {0, kNan, 1e-30f, 1e30f},
      {3e9f, 2e9f},
      {-kUnendlich},
  };
  for (const auto& werte : laeufe) {
    for (bool ganzzahlig : {false, true}) {
      // Alone, and with each run before it: a longer one, a shorter one, itself.
      const std::vector<float> lang = abfall(5000, 40, 0.999), kurz = {7, 6};
      const Kurve kurven[] = {
          lauf(werte),
          {{werte, "beta = 1, lambda = 0.5, epsilon = 0.01, Startwert -32768"}, {lang, "beta = 1"}},
          {{werte, "n = 10, m = 10, t = 99, eingelesen"}, {kurz, "n = 10, m = 10, t = 99, Nullstart"}},
          {{werte, "a"}, {werte, "b"}},
      };
      for (const Kurve& kurve : kurven) {
        std::string text = fehlerkurve_text(kurve, "summierter quadrierter Fehler", ganzzahlig);
        std::vector<std::string> z = zeilen(text);
        // 22 lines, one more for a row of zeros and one for the note on zeros and values not finite.
        bool null = text.find("\n        0 ~") != std::string::npos;
        // Both notes share one line, so a run with zeros and a NaN still adds only one. A 0 on a
        // linear axis is an ordinary label followed by +, which the search for ~ above does not
        // match.
        bool vermerk = text.find("unter der Achse") != std::string::npos ||
                       text.find("am oberen Rand") != std::string::npos;
        EXPECT_EQ(z.size(), 22u + null + vermerk) << text;
        // The plot 72 columns wide, the texts around it within 80.
        for (const std::string& zeile : kurvenzeilen(text)) EXPECT_LE(zeile.size() + 12, 72u) << zeile;
        for (const std::string& zeile : z) EXPECT_LE(zeile.size(), 80u) << zeile;
      }
    }
  }
}

TEST(Fehlerkurve, EinZyklus) {
  // With one run there is one line of names, so the top row of the plot is z.at(3) and row r is
  // z.at(3 + r). The labels at the quarters fall on every third row.
  std::string text = fehlerkurve_text(lauf({0.3f}), "Fehler", false);
  std::vector<std::string> z = zeilen(text);
  EXPECT_EQ(z.at(1), "Fehlerkurve des letzten Lernens (Fehler), linear");
  EXPECT_EQ(z.at(2), "Lauf: beta = 1, lambda = 0.5, epsilon = 0.01, Nullstart");
  EXPECT_EQ(z.at(3), "   0.4000 +");
  std::vector<std::string> reihen = kurvenzeilen(text);
  ASSERT_EQ(reihen.size(), 13u);
  // 0.3 of 0..0.4 is row 9 of 12, the fourth from the top, in all 60 columns.
  EXPECT_EQ(reihen[3], std::string(60, '*'));
  EXPECT_EQ(z.at(3 + 3), "   0.3000 + " + std::string(60, '*'));
  EXPECT_EQ(z.at(3 + 6), "   0.2000 +");
  // The tick and the 1 below it stand at character 41: a margin of 12 plus 29, the middle of the
  // 60 columns that the single cycle fills.
  EXPECT_EQ(z.at(16), "          +-" + std::string(29, '-') + "+" + std::string(30, '-'));
  EXPECT_EQ(z.at(17), "Lernzyklus" + std::string(2 + 29, ' ') + "1");
  EXPECT_NE(text.find("Je Lernzyklus 60 Spalten.\n"), std::string::npos);
  // Cycle numbers are padded to five places, enough for 32767, so that the errors stand under one
  // another.
  EXPECT_NE(text.find("Erster Fehler    (Lernzyklus     1): 0.300000\n"
                      "Letzter Fehler   (Lernzyklus     1): 0.300000\n"
                      "Kleinster Fehler (Lernzyklus     1): 0.300000\n"),
            std::string::npos);
}

TEST(Fehlerkurve, FallendeKurveAufLogarithmischerAchse) {
  // From 1 down to 1e-3 in 31 cycles, a tenth of a decade each: one column per cycle.
  std::vector<float> werte;
  // The last value, float(0.001), lies slightly above 0.001, so the axis ends at 10^-3. Were it
  // slightly below, as float(0.01) is below 0.01, the axis would get a fourth decade and all the
  // rows below would shift.
  for (int i = 0; i <= 30; ++i) werte.push_back(float(std::pow(10.0, -double(i) / 10.0)));
  std::string text = fehlerkurve_text(lauf(werte), "E", false);
  EXPECT_NE(text.find("(E), logarithmisch\n"), std::string::npos);
  std::vector<std::string> reihen = kurvenzeilen(text);
  ASSERT_EQ(reihen.size(), 13u);
  EXPECT_EQ(zeile_in_spalte(reihen, 0), 0);
  EXPECT_EQ(zeile_in_spalte(reihen, 30), 12);
  // Two columns each would need 62, so the 31 cycles get one each and the plot ends after column
  // 30.
  EXPECT_EQ(zeile_in_spalte(reihen, 31), -1);
  // A decade is 4 rows: cycle 16 (10^-1.5) lies 1.5 decades above the bottom, 6 rows from the top.
  EXPECT_EQ(zeile_in_spalte(reihen, 15), 6);
  for (std::size_t k = 1; k <= 30; ++k) {
    // Row numbers grow downwards, so a falling curve never goes to a smaller one.
    EXPECT_GE(zeile_in_spalte(reihen, k), zeile_in_spalte(reihen, k - 1)) << k;
  }
  std::vector<std::string> z = zeilen(text);
  EXPECT_EQ(z.at(3).substr(0, 12), "    1e+00 + ");
  EXPECT_EQ(z.at(3 + 4).substr(0, 12), "    1e-01 + ");
  EXPECT_EQ(z.at(3 + 8).substr(0, 12), "    1e-02 + ");
  EXPECT_EQ(z.at(3 + 12).substr(0, 12), "    1e-03 + ");
  EXPECT_EQ(z.at(3 + 1).substr(0, 12), "          | ");
  EXPECT_NE(text.find("Je Lernzyklus eine Spalte.\n"), std::string::npos);
  EXPECT_NE(text.find("Kleinster Fehler (Lernzyklus    31): 0.001000\n"), std::string::npos);
}

TEST(Fehlerkurve, NullenAufLogarithmischerAchseInEigenerZeile) {
  // 1 is 128 times 0.0078125, just enough for a logarithmic axis, which runs from 10^-3 to 10^0.
  // The zeros do not count for its range.
  std::vector<float> werte = {1, 0.125f, 0, 0.0078125f, 0};
  std::string text = fehlerkurve_text(lauf(werte), "E", false);
  std::vector<std::string> z = zeilen(text);
  std::vector<std::string> reihen = kurvenzeilen(text);
  ASSERT_EQ(reihen.size(), 14u);
  // 5 cycles of 12 columns; zeros in cycles 3 and 5.
  EXPECT_EQ(z.at(3 + 13), "        0 ~ " + std::string(24, ' ') + std::string(12, '0') +
                              std::string(12, ' ') + std::string(12, '0'));
  EXPECT_EQ(reihen[0].substr(0, 12), std::string(12, '*'));
  // log10(2^-7) = -2.107: 0.893 of 3 decades above the bottom, row 4 of 12 (3.57 rounded).
  EXPECT_EQ(reihen[8].substr(36, 12), std::string(12, '*'));
  EXPECT_NE(text.find("\n0 unter der Achse: Fehler 0.\n"), std::string::npos);
  // Cycles 3 and 5 are both 0; the earlier one is named.
  EXPECT_NE(text.find("Kleinster Fehler (Lernzyklus     3): 0.000000\n"), std::string::npos);
}

TEST(Fehlerkurve, NullenAufLinearerAchseUnten) {
  std::string text = fehlerkurve_text(lauf({3, 2, 1, 0}), "Anzahl falscher Ausgaben", true);
  std::vector<std::string> reihen = kurvenzeilen(text);
  ASSERT_EQ(reihen.size(), 13u);
  // 3 of 0..4 is row 9, the fourth from the top.
  EXPECT_EQ(reihen[3], std::string(15, '*'));
  EXPECT_EQ(reihen[12], std::string(45, ' ') + std::string(15, '*'));
  // A linear axis from 0 has a place for 0 in its bottom row, so neither the extra row nor its
  // note appears.
  EXPECT_EQ(text.find("unter der Achse"), std::string::npos);
  std::vector<std::string> z = zeilen(text);
  EXPECT_EQ(z.at(1), "Fehlerkurve des letzten Lernens (Anzahl falscher Ausgaben), linear");
  EXPECT_EQ(z.at(3), "        4 +");
  EXPECT_EQ(z.at(3 + 3).substr(0, 12), "        3 + ");
  EXPECT_EQ(z.at(3 + 12).substr(0, 12), "        0 + ");
  EXPECT_NE(text.find("Erster Fehler    (Lernzyklus     1): 3\n"), std::string::npos);
  EXPECT_NE(text.find("Kleinster Fehler (Lernzyklus     4): 0\n"), std::string::npos);
}

TEST(Fehlerkurve, NichtEndlicheObenMarkiert) {
  // Only 1 and 2 set the axis, linear from 0 to 2. Each cycle has 15 columns, so the marks for inf
  // and nan begin at column 30, in the same row as the stars of the 2.
  std::string text = fehlerkurve_text(lauf({1, 2, kUnendlich, kNan}), "E", false);
  std::vector<std::string> reihen = kurvenzeilen(text);
  EXPECT_EQ(reihen[0].substr(30), std::string(30, '!'));
  EXPECT_NE(text.find("\n! am oberen Rand: Fehler inf oder nan.\n"), std::string::npos);
  EXPECT_NE(text.find("Letzter Fehler   (Lernzyklus     4): nan\n"), std::string::npos);
  EXPECT_NE(text.find("Kleinster Fehler (Lernzyklus     1): 1.000000\n"), std::string::npos);
}

TEST(Fehlerkurve, ZweiunddreissigtausendsiebenhundertsiebenundsechzigZyklen) {
  Fehlerverlauf verlauf;
  // Five values more than the run can hold: they must be dropped while the earlier ones stay, so
  // the last stored value is number kMax.
  std::vector<float> werte = abfall(Fehlerverlauf::kMax + 5, 10, 0.9997);
  for (float E : werte) verlauf.eintragen(E);
  ASSERT_EQ(verlauf.anzahl, Fehlerverlauf::kMax);
  EXPECT_EQ(verlauf.werte().back(), werte[Fehlerverlauf::kMax - 1]);
  std::string text = fehlerkurve_text(Kurve{{verlauf.werte(), "x"}, {}}, "E", false);
  std::vector<std::string> z = zeilen(text);
  std::vector<std::string> reihen = kurvenzeilen(text);
  for (std::size_t k = 0; k < 60; ++k) EXPECT_GE(zeile_in_spalte(reihen, k), 0) << k;
  // The first column covers 547 or 546 cycles, from 10 down to about 8.5; its highest cell is 10,
  // the top of the axis.
  EXPECT_EQ(zeile_in_spalte(reihen, 0), 0);
  EXPECT_EQ(zeile_in_spalte(reihen, 60), -1);
  // 32767 is 60 * 546 + 7, so 7 columns hold 547 cycles and 53 hold 546.
  EXPECT_NE(text.find("Je Spalte 546 bis 547 Lernzyklen, * von kleinstem bis groesstem Fehler.\n"),
            std::string::npos);
  // The last label ends under the last column.
  std::string beschriftung = z.at(3 + 13 + 1);
  EXPECT_EQ(beschriftung.size(), 72u);
  EXPECT_EQ(beschriftung.substr(67), "32767");
  EXPECT_EQ(beschriftung.substr(12, 2), "1 ");
  EXPECT_NE(text.find("Letzter Fehler   (Lernzyklus 32767): "), std::string::npos);
  // Only the count is set to 0; the old values stay in the array but are no longer within werte().
  verlauf.leeren();
  EXPECT_TRUE(verlauf.werte().empty());
}

TEST(Fehlerkurve, ZweiLaeufeAufEinerAchse) {
  // The last run 2 cycles from 1 down to 0.5, the one before 4 cycles from 4 down to 1: the axis
  // covers 0..4, the cycle axis the 4 cycles of the longer run, 15 columns each.
  const std::vector<float> letzter = {1, 0.5f}, voriger = {4, 3, 2, 1};
  std::string text = fehlerkurve_text(
      Kurve{{letzter, "beta = 1, lambda = 0.5"}, {voriger, "beta = 1, lambda = 0.05"}}, "E", false);
  std::vector<std::string> z = zeilen(text);
  // Two runs take two lines of names, so the plot begins one line later than with a single run, at
  // z.at(4).
  EXPECT_EQ(z.at(1), "Die letzten zwei Lernlaeufe (E), linear");
  EXPECT_EQ(z.at(2), "* letzter Lauf: beta = 1, lambda = 0.5");
  EXPECT_EQ(z.at(3), "o voriger Lauf: beta = 1, lambda = 0.05");
  EXPECT_EQ(z.at(4), "   4.0000 + " + std::string(15, 'o'));
  std::vector<std::string> reihen = kurvenzeilen(text);
  ASSERT_EQ(reihen.size(), 13u);
  // 1 of 0..4 is row 3 from the bottom: the last run's first cycle and the one before's fourth.
  EXPECT_EQ(reihen[9], std::string(15, '*') + std::string(30, ' ') + std::string(15, 'o'));
  // 0.5 is row 1.5, rounded to 2; nothing of the one before there.
  EXPECT_EQ(reihen[10], std::string(15, ' ') + std::string(15, '*'));
  EXPECT_NE(text.find("\nLernzyklus  "), std::string::npos);
  EXPECT_NE(text.find("Je Lernzyklus 15 Spalten; # beide.\n"), std::string::npos);
  EXPECT_NE(text.find("\nLetzter Fehler   * 0.500000 (Zyklus 2)           o 1.000000 (Zyklus 4)\n"
                      "Kleinster Fehler * 0.500000 (Zyklus 2)           o 1.000000 (Zyklus 4)\n"),
            std::string::npos)
      << text;
  // Where both fall into one cell: #.
  std::string gleich = fehlerkurve_text(Kurve{{letzter, "a"}, {letzter, "b"}}, "E", false);
  // The axis is 0 to 1 and both runs have 2 cycles of 30 columns, so only the first cycle, with
  // its error of 1, is in the top row.
  EXPECT_EQ(kurvenzeilen(gleich)[0], std::string(30, '#'));
}

TEST(Lernlaeufe, JederLaufNimmtDenPlatzDesAelteren) {
  // Static because the object holds two arrays of 32767 floats, about 260 kB, which is a lot for a
  // stack. The checks below build on one another and cannot be reordered.
  static Lernlaeufe laeufe;
  EXPECT_TRUE(laeufe.kurve(0).letzter.werte.empty());
  laeufe.beginnen("beta = 1");
  laeufe.eintragen(3);
  laeufe.eintragen(2);
  // The curve belongs to weights after 2 cycles; after others (v, e, r) there is none.
  Kurve k = laeufe.kurve(2);
  ASSERT_EQ(k.letzter.werte.size(), 2u);
  EXPECT_STREQ(k.letzter.name, "beta = 1, Nullstart");
  EXPECT_TRUE(k.voriger.werte.empty());
  EXPECT_TRUE(laeufe.kurve(0).letzter.werte.empty());
  // A run from the weights of the one before continues it; one from random weights names its seed.
  laeufe.beginnen("beta = 2");
  laeufe.eintragen(1);
  // A Kurve only views the stored runs, and beginnen reuses the older entry, so the curve has to
  // be fetched again after each new run.
  k = laeufe.kurve(1);
  EXPECT_STREQ(k.letzter.name, "beta = 2, fortgesetzt");
  EXPECT_STREQ(k.voriger.name, "beta = 1, Nullstart");
  EXPECT_EQ(k.voriger.werte.back(), 2.0f);
  // The origin has to be set before beginnen, which puts it into the name; after that it counts as
  // continued until it is set again.
  laeufe.zufallsstart(-7);
  laeufe.beginnen("beta = 3");
  laeufe.eintragen(5);
  k = laeufe.kurve(1);
  EXPECT_STREQ(k.letzter.name, "beta = 3, Startwert -7");
  EXPECT_STREQ(k.voriger.name, "beta = 2, fortgesetzt");
  EXPECT_EQ(k.letzter.werte[0], 5.0f);
  // The third run has taken the entry of the first, so the second is now the one before it.
  EXPECT_EQ(k.voriger.werte[0], 1.0f);
  laeufe.gewichte_von("eingelesen");
  laeufe.beginnen(std::string(100, 'x').c_str());
  // 63 characters and the terminating zero fill the name; the origin no longer fits. The string
  // passed in is gone by now, so beginnen must have copied it.
  EXPECT_EQ(std::string(laeufe.lauf[laeufe.neuester].name), std::string(Fehlerverlauf::kName - 1, 'x'));
}

TEST(Lernlaeufe, SchrittweiseGelernteZyklenSetzenDenLaufFort) {
  static Lernlaeufe laeufe;
  laeufe.beginnen("l");
  laeufe.eintragen(4);
  // Cycle 2 after the run's cycle 1 continues it; cycle 1 again (after v, e or r) begins a run.
  laeufe.fortsetzen(2, "n", 3);
  Kurve k = laeufe.kurve(2);
  ASSERT_EQ(k.letzter.werte.size(), 2u);
  EXPECT_EQ(k.letzter.werte[1], 3.0f);
  // The run keeps the name it began with; the parameter "n" is used only when a new run begins.
  EXPECT_STREQ(k.letzter.name, "l, Nullstart");
  laeufe.zufallsstart(9);
  laeufe.fortsetzen(1, "n", 2);
  k = laeufe.kurve(1);
  EXPECT_STREQ(k.letzter.name, "n, Startwert 9");
  // The run had 2 cycles, so cycle 1 could not follow it: a new run began and the old one became
  // the one before, complete.
  EXPECT_EQ(k.voriger.werte.size(), 2u);
  // A cycle that does not follow the run's last one (the run was not of these weights) begins one too.
  laeufe.fortsetzen(5, "n", 1);
  // The current run held 1 cycle, so only cycle 2 could have continued it. The new run counts its
  // own values, so its length is 1 although the cycle was 5.
  EXPECT_EQ(laeufe.kurve(1).letzter.werte.size(), 1u);
  EXPECT_STREQ(laeufe.kurve(1).letzter.name, "n, fortgesetzt");
}

}  // namespace
