/*
 * Checks the map from a single mark to the finished text. The map tests sample small lambdas with
 * karte_abtasten, so that the expected marks can be worked out by hand, and compare either the
 * sampled values or the characters that karte_text makes of them. kartenzeile cuts the marks of
 * one row out of that text, while zeilen gives the whole lines for headings, axes, legend and line
 * count. The tests share only constants and helpers, but the line numbers and the column 40 used
 * here must follow any change to the layout in karte_text.
 */
#include "ansicht/karte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "testhilfe/zeilen.h"

namespace {

// The marks of map row r (x2 = r/12) in the map that starts in column `spalte` of the text.
std::string kartenzeile(const std::string& text, int r, std::size_t spalte = 0) {
  std::vector<std::string> z = zeilen(text);
  // Blank, heading with "x2", then the rows from r = 12 down.
  return z.at(std::size_t(2 + (Karte::kZeilen - 1 - r))).substr(spalte + 8, Karte::kSpalten);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnendlich = std::numeric_limits<float>::infinity();

TEST(Kartenzeichen, GerundeteZehntelUndMarkenAusserhalb) {
  // The bounds are doubles; a float just below or above one decides by its own value, so 0.05f lies
  // above 0.05 and 0.45f below 0.45.
  const struct {
    float wert;
    char zeichen;
  } faelle[] = {
      {-kUnendlich, '-'}, {-1.0f, '-'}, {-0.05f, '-'},     {-0.0499f, '0'}, {0.0f, '0'},  {0.0499f, '0'},
      {0.05f, '1'},       {0.1f, '1'},  {0.149f, '1'},     {0.25f, '3'},    {0.45f, '4'}, {0.5f, '5'},
      {0.849f, '8'},      {0.9f, '9'},  {0.95f, '9'},      {0.9501f, '#'},  {1.0f, '#'},  {1.05f, '#'},
      {1.0501f, '+'},     {7.0f, '+'},  {kUnendlich, '+'}, {kNan, '?'},     {-kNan, '?'},
  };
  // The value is streamed so that a failure names the case that broke.
  for (const auto& fall : faelle) EXPECT_EQ(kartenzeichen(fall.wert), fall.zeichen) << fall.wert;
}

TEST(Karte, AbtastungAnDenGitterpunkten) {
  // The empty second function means no target. The factor 10 tells the coordinates apart: with
  // rows and columns swapped, wert[0][24] would not be 1.
  Karte karte = karte_abtasten([](float x1, float x2) { return float(double(x1) + 10 * double(x2)); }, {});
  EXPECT_FALSE(karte.mit_ziel);
  EXPECT_EQ(karte.wert[0][0], 0.0f);
  EXPECT_EQ(karte.wert[0][24], 1.0f);
  EXPECT_EQ(karte.wert[12][0], 10.0f);
  // Column 12 of 0..24 and row 6 of 0..12 are both exactly 0.5.
  EXPECT_EQ(karte.wert[6][12], float(0.5 + 5.0));
  EXPECT_EQ(karte_x1(1), float(1.0 / 24.0));
  EXPECT_EQ(karte_x2(1), float(1.0 / 12.0));
}

TEST(Karte, X1NachRechtsUndX2NachOben) {
  // The value depends on x1 only and the target on x2 only, so a swapped or mirrored axis shows in
  // one of the two maps.
  Karte karte = karte_abtasten([](float x1, float) { return x1 > 0.5f ? 1.0f : 0.0f; },
                               [](float, float x2) { return x2 > 0.5f ? 1.0f : 0.0f; });
  std::string text = karte_text(karte, "Wert", "Ziel");
  for (int r = 0; r < Karte::kZeilen; ++r) {
    // Column 12 is exactly 0.5 and not above it, so columns 0 to 12 give 13 zeros and 12 marks '#'
    // remain. Likewise row 6 still belongs to the zeros in the target map.
    EXPECT_EQ(kartenzeile(text, r), std::string(13, '0') + std::string(12, '#')) << r;
    // The target map stands beside the first, from column 40.
    EXPECT_EQ(kartenzeile(text, r, 40), std::string(25, r > 6 ? '#' : '0')) << r;
  }
}

TEST(Karte, RampeEntlangX1) {
  // v = c/24 as a float: the level changes where it passes a bound; 0.25 and 0.75 lie on one and
  // take the upper level.
  Karte karte = karte_abtasten([](float x1, float) { return x1; }, {});
  // For example c = 5 gives 0.208 and '2', c = 6 gives 0.25 and already '3', c = 23 gives 0.958
  // and '#'.
  std::string erwartet = "00112233344555667788899##";
  // The second name may be null here because karte_text uses it only for a map of the target or of
  // the inputs.
  std::string text = karte_text(karte, "Wert", nullptr);
  for (int r = 0; r < Karte::kZeilen; ++r) EXPECT_EQ(kartenzeile(text, r), erwartet) << r;
}

TEST(Karte, AchsenUndLegende) {
  Karte karte = karte_abtasten([](float, float) { return 0.0f; }, [](float, float) { return 0.0f; });
  std::vector<std::string> z = zeilen(karte_text(karte, "Ausgabe y[1] des Netzes", "Zielgebiet"));
  const std::string nullen(25, '0');
  // A row takes 8 + 25 = 33 characters, so 7 blanks fill it up to column 40.
  const std::string luecke(7, ' ');
  EXPECT_EQ(z.at(0), "");
  EXPECT_EQ(z.at(1), "     x2 Ausgabe y[1] des Netzes:             x2 Zielgebiet:");
  EXPECT_EQ(z.at(2), " 1.00 + " + nullen + luecke + " 1.00 + " + nullen);
  EXPECT_EQ(z.at(3), "      | " + nullen + luecke + "      | " + nullen);
  EXPECT_EQ(z.at(5), " 0.75 + " + nullen + luecke + " 0.75 + " + nullen);
  EXPECT_EQ(z.at(8), " 0.50 + " + nullen + luecke + " 0.50 + " + nullen);
  EXPECT_EQ(z.at(11), " 0.25 + " + nullen + luecke + " 0.25 + " + nullen);
  EXPECT_EQ(z.at(14), " 0.00 + " + nullen + luecke + " 0.00 + " + nullen);
  EXPECT_EQ(z.at(15), "      +-+-----+-----+-----+-----+             +-+-----+-----+-----+-----+");
  // The labels begin in column 7, one before the ticks, in steps of 6. This is the widest line of
  // a map, 7 + 4 * 6 + 7 = 38 characters, which leaves 2 blanks before the second map.
  EXPECT_EQ(z.at(16), "       0.00  0.25  0.50  0.75  1.00 x1         0.00  0.25  0.50  0.75  1.00 x1");
  ASSERT_EQ(z.size(), 21u);
  EXPECT_EQ(z.at(18), "Legende: Ziffer k = Wert k/10, auf Zehntel gerundet (7 = 0.65 bis unter 0.75),");
  EXPECT_EQ(z.at(19), "         # = 1.0 (0.95 bis unter 1.05), - = unter -0.05, + = ab 1.05, ? = nan");
  EXPECT_EQ(z.at(20), "Abweichung vom Ziel ueber die 325 Punkte: groesste 0.0000, mittlere 0.0000");
  for (const std::string& zeile : z) EXPECT_LE(zeile.size(), 79u) << zeile;
}

TEST(Karte, OhneZielNurEineKarteUndKeineAbweichung) {
  Karte karte = karte_abtasten([](float, float) { return 0.5f; }, {});
  std::string text = karte_text(karte, "Ausgabe y[2] des Netzes", nullptr);
  std::vector<std::string> z = zeilen(text);
  // The count is the same as with a target, since the extra legend lines come only with a map of
  // inputs.
  ASSERT_EQ(z.size(), 21u);
  EXPECT_EQ(z.at(1), "     x2 Ausgabe y[2] des Netzes:");
  EXPECT_EQ(z.back(), "Abweichung vom Ziel ueber die 325 Punkte: groesste -, mittlere - (kein Ziel)");
  EXPECT_EQ(kartenzeile(text, 7), std::string(25, '5'));
}

// Without a target the second map holds the training inputs, each on its nearest point as the mark of
// its target: inputs that meet with different marks give '!', the same mark stays, inputs outside the
// square or not finite are left out.
TEST(Karte, EingabenStattZielAufIhremNaechstenPunkt) {
  // The empty target is required: with one, karte_text would show the target map and not the
  // inputs.
  Karte karte = karte_abtasten([](float, float) { return 0.5f; }, {});
  struct Eingabe {
    float x1, x2, ziel;
  };
  const Eingabe eingaben[] = {{0, 0, 0},           {1, 1, 1},
                              {0.98f, 1, 1},                              // (1, 1) twice, with the same mark
                              {0.5f, 0.5f, 0.3f},  {0.51f, 0.52f, 0.7f},  // (12, 6) with two marks
                              {1.2f, 0.5f, 1},     {kNan, 0.5f, 1},
                              {0.25f, 0.25f, kNan}};
  // For the third input 0.98 * 24 = 23.52 rounds to column 24, where '#' already stands and stays.
  // For the fifth, 12.24 and 6.24 round to (12, 6), where '7' meets '3' and becomes '!'.
  for (const Eingabe& e : eingaben) eingabe_eintragen(karte, e.x1, e.x2, e.ziel);
  const std::string text = karte_text(karte, "Ausgabe y[1] des Netzes", "Eingaben mit Ziel y[1]");
  EXPECT_EQ(zeilen(text).at(1).substr(40), "     x2 Eingaben mit Ziel y[1]:");
  EXPECT_EQ(kartenzeile(text, 0, 40), "0" + std::string(24, '.'));
  EXPECT_EQ(kartenzeile(text, 12, 40), std::string(24, '.') + "#");
  // The inputs with x1 = 1.2 and x1 = NaN have x2 = 0.5 and would have fallen into this row, so
  // the dots also show that they were left out.
  EXPECT_EQ(kartenzeile(text, 6, 40), std::string(12, '.') + "!" + std::string(12, '.'));
  // Only the coordinates decide whether an input is entered; a NaN target is kept and shows as
  // '?'.
  EXPECT_EQ(kartenzeile(text, 3, 40), std::string(6, '.') + "?" + std::string(18, '.'));
  EXPECT_NE(text.find("rechts: jede Eingabe auf ihrem naechsten Punkt"), std::string::npos);
}

TEST(Abweichung, GroessteUndMittlere) {
  const struct {
    const char* name;
    Flaechenfunktion wert;
    double groesste;
    double mittlere;
  } faelle[] = {
      {"ueberall gleich", [](float, float) { return 1.0f; }, 0, 0},
      {"ueberall ein Achtel", [](float, float) { return 1.125f; }, 0.125, 0.125},
      {"ein Punkt um 2 daneben", [](float x1, float x2) { return x1 == 1 && x2 == 1 ? -1.0f : 1.0f; }, 2,
       2.0 / 325.0},
      {"unter dem Ziel zaehlt wie darueber", [](float x1, float) { return x1 == 0 ? 0.5f : 1.5f; }, 0.5, 0.5},
  };
  for (const auto& fall : faelle) {
    Abweichung a = abweichung(karte_abtasten(fall.wert, [](float, float) { return 1.0f; }));
    // The largest difference can be compared exactly, since the values chosen are exact in binary.
    // The mean gets the small tolerance of EXPECT_DOUBLE_EQ for its sum and division.
    EXPECT_EQ(a.groesste, fall.groesste) << fall.name;
    EXPECT_DOUBLE_EQ(a.mittlere, fall.mittlere) << fall.name;
  }
}

TEST(Abweichung, EinNanMachtBeideNan) {
  // Comparing with == is reliable here because column 12 is exactly 0.5; one column, 13 of the 325
  // points, becomes NaN.
  Karte karte = karte_abtasten([](float x1, float) { return x1 == 0.5f ? kNan : 0.0f; },
                               [](float, float) { return 0.0f; });
  // A comparison with NaN is false, so the maximum alone would stay 0; the result depends on
  // abweichung noting the NaN separately.
  Abweichung a = abweichung(karte);
  EXPECT_TRUE(std::isnan(a.groesste));
  EXPECT_TRUE(std::isnan(a.mittlere));
  std::string text = karte_text(karte, "Wert", "Ziel");
  EXPECT_NE(text.find("groesste nan, mittlere nan\n"), std::string::npos);
  EXPECT_EQ(kartenzeile(text, 3)[12], '?');
}

}  // namespace
