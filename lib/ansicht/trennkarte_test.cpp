#include "ansicht/trennkarte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "testhilfe/zeilen.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnendlich = std::numeric_limits<float>::infinity();

// Row r of the map (x2 = zeile_x2(r)) as the text shows it.
std::string kartenzeile(const Trennkarte& karte, int r) {
  return std::string(karte.zeichen[r], Trennkarte::kSpalten);
}

// The step of the threshold units: the output of w1*x1 + w2*x2 - theta as perzeptron computes it.
Flaechenfunktion stufe_von(const Trennlinie& l) {
  return [l](float x1, float x2) {
    float u = float(double(float(double(l.w1) * double(x1) + 0.0)) + double(l.w2) * double(x2));
    u = float(double(u) - double(l.theta));
    return double(u) > -1e-05 ? 1.0f : 0.0f;
  };
}

TEST(Trennkarte, LinieDurchDieNaechstenPunkte) {
  // x1 + x2 = 1: per column the row nearest to 12 - c/2, halves upwards, so row r holds columns
  // 24 - 2r and 25 - 2r; left of the line the output is 0, right of it 1.
  const Trennlinie linie{1, 1, 1, 1};
  Trennkarte karte = trennkarte_zeichnen(stufe_von(linie), Ausgabeart::stufe, linie, nullptr, 0);
  EXPECT_TRUE(karte.linie_definiert);
  EXPECT_TRUE(karte.linie_im_quadrat);
  for (int r = 0; r < Trennkarte::kZeilen; ++r) {
    std::string erwartet(std::size_t(24 - 2 * r), '.');
    erwartet += r == 0 ? "*" : "**";
    erwartet.resize(Trennkarte::kSpalten, '#');
    EXPECT_EQ(kartenzeile(karte, r), erwartet) << r;
  }
}

TEST(Trennkarte, SteileUndFlacheLinien) {
  // Steeper than a point's diagonal the line is followed row by row, flatter column by column.
  const struct {
    Trennlinie linie;
    int zeile;   // the row it fills, or -1
    int spalte;  // the column it fills, or -1
  } faelle[] = {
      {{1, 0, 0.5f, 1}, -1, 12},    // x1 = 0.5
      {{-2, 0, -0.25f, 1}, -1, 3},  // x1 = 0.125
      {{0, 1, 0.25f, 1}, 3, -1},    // x2 = 0.25
      {{0, 4, 0, 1}, 0, -1},        // x2 = 0, the lower edge
  };
  for (const auto& fall : faelle) {
    Trennkarte karte = trennkarte_zeichnen(stufe_von(fall.linie), Ausgabeart::stufe, fall.linie, nullptr, 0);
    for (int r = 0; r < Trennkarte::kZeilen; ++r) {
      for (int c = 0; c < Trennkarte::kSpalten; ++c) {
        bool auf_linie = r == fall.zeile || c == fall.spalte;
        EXPECT_EQ(karte.zeichen[r][c] == '*', auf_linie) << fall.linie.theta << " " << r << " " << c;
      }
    }
  }
}

TEST(Trennkarte, MarkenNachZielklasseUeberDerLinie) {
  // XOR's four inputs at the corners; the line 2*x1 + x2 = 3 of AND meets the square only in the corner
  // (1, 1), where the mark stands over it.
  const Lernpunkt punkte[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0.5f, 0.5f, 0.5f}};
  const Trennlinie linie{2, 1, 3, 1};
  Trennkarte karte = trennkarte_zeichnen(stufe_von(linie), Ausgabeart::stufe, linie, punkte, 5);
  EXPECT_EQ(karte.zeichen[0][0], 'O');
  EXPECT_EQ(karte.zeichen[12][0], 'X');
  EXPECT_EQ(karte.zeichen[0][24], 'X');
  EXPECT_EQ(karte.zeichen[12][24], 'O');
  EXPECT_EQ(karte.zeichen[6][12], '?');
  EXPECT_TRUE(karte.linie_im_quadrat);
  for (int r = 0; r < Trennkarte::kZeilen; ++r) EXPECT_EQ(kartenzeile(karte, r).find('*'), std::string::npos);
  std::string text = trennkarte_text(karte, "Ausgabe y[1] des Netzes");
  for (const char* legende : {"X gelernte Eingabe mit Ziel 1", "O gelernte Eingabe mit Ziel 0",
                              "? gelernte Eingabe, Ziel nicht 0 oder 1", "x1 und x2 von 0.00 bis 1.00",
                              "Trennlinie: 2.00*x1 + 1.00*x2 = 3.00\n"}) {
    EXPECT_NE(text.find(legende), std::string::npos) << legende;
  }
  EXPECT_EQ(text.find("! Eingaben"), std::string::npos);
  EXPECT_EQ(text.find("noch keine"), std::string::npos);
}

TEST(Trennkarte, VerschiedeneZieleAufEinemPunkt) {
  // (0, 0) and (0.01, 0) share the point [0][0]; the same target twice stays its mark.
  const Lernpunkt punkte[] = {{0, 0, 0}, {0.01f, 0, 1}, {1, 1, 1}, {0.99f, 1, 1}};
  const Trennlinie linie{0, 0, 0, 1};
  Trennkarte karte = trennkarte_zeichnen(stufe_von(linie), Ausgabeart::stufe, linie, punkte, 4);
  EXPECT_EQ(karte.zeichen[0][0], '!');
  EXPECT_EQ(karte.zeichen[12][24], 'X');
  std::string text = trennkarte_text(karte, "Ausgabe y[1] des Netzes");
  EXPECT_NE(text.find("! Eingaben verschiedener Ziele"), std::string::npos);
  EXPECT_EQ(text.find("O gelernte"), std::string::npos);
}

TEST(Quadrat, HaeltEinheitsquadratUndAlleEingaben) {
  const struct {
    const char* name;
    std::vector<Lernpunkt> punkte;
    double unten;
    double oben;
  } faelle[] = {
      {"keine Eingaben", {}, 0, 1},
      {"im Einheitsquadrat", {{0.25f, 1, 0}, {0, 0.5f, 1}}, 0, 1},
      {"bipolar", {{-1, -1, 0}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 0}}, -1, 1},
      {"auf ganze Zahlen erweitert", {{0.3f, 2.5f, 0}, {-0.2f, 0, 1}}, -1, 3},
      {"nan und unendlich zaehlen nicht", {{kNan, 5, 0}, {-kUnendlich, 0.5f, 1}, {2, 0, 1}}, 0, 5},
  };
  for (const auto& fall : faelle) {
    Quadrat q = quadrat_fuer(fall.punkte.data(), int(fall.punkte.size()));
    EXPECT_EQ(q.unten, fall.unten) << fall.name;
    EXPECT_EQ(q.oben, fall.oben) << fall.name;
  }
  // On the unit square the points are those of karte.h.
  for (int c = 0; c < Trennkarte::kSpalten; ++c) EXPECT_EQ(spalte_x1(Quadrat{}, c), karte_x1(c)) << c;
  for (int r = 0; r < Trennkarte::kZeilen; ++r) EXPECT_EQ(zeile_x2(Quadrat{}, r), karte_x2(r)) << r;
}

TEST(Trennkarte, BipolaresQuadratMitSeinenGrenzen) {
  // OR on -1/1 inputs: the square from -1 to 1, the mark of (-1, -1) in the lower left corner, the
  // line x1 + x2 = -1 through (-1, 0) and (0, -1).
  const Lernpunkt punkte[] = {{-1, -1, 0}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}};
  const Trennlinie linie{1, 1, -1, 1};
  Trennkarte karte = trennkarte_zeichnen(stufe_von(linie), Ausgabeart::stufe, linie, punkte, 4);
  EXPECT_EQ(karte.zeichen[0][0], 'O');
  EXPECT_EQ(karte.zeichen[6][0], '*');
  EXPECT_EQ(karte.zeichen[0][12], '*');
  EXPECT_EQ(karte.zeichen[6][12], '#');
  std::vector<std::string> z = zeilen(trennkarte_text(karte, "Ausgabe y[1] des Netzes"));
  EXPECT_EQ(z.at(2).substr(0, 9), "  1.00 + ");
  EXPECT_EQ(z.at(8).substr(0, 9), "  0.00 + ");
  EXPECT_EQ(z.at(14).substr(0, 9), " -1.00 + ");
  EXPECT_EQ(z.at(15), "       +-+-----+-----+-----+-----+");
  EXPECT_EQ(z.at(16), "        -1.00 -0.50 0.00  0.50  1.00 x1");
  std::string text = trennkarte_text(karte, "Ausgabe y[1] des Netzes");
  EXPECT_NE(text.find("x1 und x2 von -1.00 bis 1.00"), std::string::npos);
  EXPECT_NE(text.find("Trennlinie: 1.00*x1 + 1.00*x2 = -1.00\n"), std::string::npos);
}

TEST(Trennkarte, OhneLinieOderAusserhalb) {
  const struct {
    Trennlinie linie;
    const char* zeile;
  } faelle[] = {
      {{0, 0, 0, 2}, "Keine Trennlinie: w[1][2] = w[2][2] = 0, die Ausgabe ist ueberall gleich.\n"},
      {{0, 0, 5, 1}, "Keine Trennlinie: w[1][1] = w[2][1] = 0, die Ausgabe ist ueberall gleich.\n"},
      {{kNan, 1, 0, 1}, "Keine Trennlinie: ein Gewicht oder der Schwellwert ist nan oder unendlich.\n"},
      {{1, 1, kUnendlich, 1}, "Keine Trennlinie: ein Gewicht oder der Schwellwert ist nan oder unendlich.\n"},
      {{1, 1, 5, 1}, "Trennlinie: 1.00*x1 + 1.00*x2 = 5.00, sie verlaeuft ausserhalb des Quadrats.\n"},
      {{1, -0.5f, 0.25f, 1}, "Trennlinie: 1.00*x1 - 0.50*x2 = 0.25\n"},
      {{1e6f, 2, 0, 1}, "Trennlinie: 1.000e+06*x1 + 2.00*x2 = 0.00\n"},
      // Products of these would overflow a double; the line x1 + x2 = 1 is still drawn.
      {{3e38f, 3e38f, 3e38f, 1}, "Trennlinie: 3.000e+38*x1 + 3.000e+38*x2 = 3.000e+38\n"},
  };
  for (const auto& fall : faelle) {
    Trennkarte karte = trennkarte_zeichnen(stufe_von(fall.linie), Ausgabeart::stufe, fall.linie, nullptr, 0);
    std::string text = trennkarte_text(karte, "Ausgabe y[1] des Netzes");
    EXPECT_NE(text.find(fall.zeile), std::string::npos) << text;
    if (!karte.linie_im_quadrat) {
      for (int r = 0; r < Trennkarte::kZeilen; ++r)
        EXPECT_EQ(kartenzeile(karte, r).find('*'), std::string::npos);
    }
  }
}

TEST(Lernmarke, NachArtUndZiel) {
  const struct {
    Ausgabeart art;
    float ziel;
    char marke;
  } faelle[] = {
      {Ausgabeart::stufe, 1, 'X'},     {Ausgabeart::stufe, 0, 'O'},
      {Ausgabeart::stufe, -0.0f, 'O'}, {Ausgabeart::stufe, 0.5f, '?'},
      {Ausgabeart::stufe, -1, '?'},    {Ausgabeart::stufe, kNan, '?'},
      {Ausgabeart::linear, 2, 'X'},    {Ausgabeart::linear, -1, 'O'},
      {Ausgabeart::linear, 0, '='},    {Ausgabeart::linear, 1e-30f, 'X'},
      {Ausgabeart::linear, kNan, '?'}, {Ausgabeart::linear, -kUnendlich, 'O'},
  };
  for (const auto& fall : faelle) EXPECT_EQ(lernmarke(fall.art, fall.ziel), fall.marke) << fall.ziel;
}

TEST(Trennkarte, LineareAusgabeMitZiffernOderEigenerSkala) {
  // Within [-0.05, 1.05) the digits of kartenzeichen; 2*x1 - x2 from -1 to 2 on a scale of its own with
  // a = -1 and d = 1/3, so 0 is the digit 3.
  const Trennlinie halb{0.5f, 0.5f, 0, 1};
  Trennkarte karte = trennkarte_zeichnen([](float x1, float x2) { return float(0.5 * x1 + 0.5 * x2); },
                                         Ausgabeart::linear, halb, nullptr, 0);
  EXPECT_FALSE(karte.eigene_skala);
  EXPECT_EQ(karte.zeichen[12][24], '#');
  EXPECT_EQ(karte.zeichen[6][12], '5');
  EXPECT_NE(trennkarte_text(karte, "y").find("Ziffer k: Wert k/10"), std::string::npos);

  const Lernpunkt punkte[] = {{1, 0, 2}, {0, 1, -1}, {0.5f, 0.5f, 0}};
  const Trennlinie linie{2, -1, 0, 1};
  karte = trennkarte_zeichnen([](float x1, float x2) { return float(2.0 * x1 - x2); }, Ausgabeart::linear,
                              linie, punkte, 3);
  EXPECT_TRUE(karte.eigene_skala);
  EXPECT_EQ(karte.skala_a, -1);
  EXPECT_DOUBLE_EQ(karte.skala_d, 1.0 / 3.0);
  EXPECT_EQ(karte.zeichen[0][24], 'X');
  EXPECT_EQ(karte.zeichen[12][0], 'O');
  EXPECT_EQ(karte.zeichen[6][12], '=');
  EXPECT_EQ(karte.zeichen[12][24], '6');  // 2 - 1 = 1
  EXPECT_EQ(karte.zeichen[0][12], '6');   // 1
  EXPECT_EQ(karte.zeichen[0][0], '*');    // on the line, value 0
  std::string text = trennkarte_text(karte, "y");
  EXPECT_NE(text.find("a = -1, d = 0.3333\n"), std::string::npos);
  EXPECT_NE(text.find("= gelernte Eingabe mit Ziel 0"), std::string::npos);

  // An infinite or nan value keeps its own mark; a constant output is the digit 0 throughout.
  karte = trennkarte_zeichnen([](float x1, float) { return x1 == 0   ? kUnendlich
                                                           : x1 == 1 ? kNan
                                                                     : 3.0f; },
                              Ausgabeart::linear, Trennlinie{0, 0, -3, 1}, nullptr, 0);
  EXPECT_TRUE(karte.eigene_skala);
  EXPECT_EQ(kartenzeile(karte, 4), "+" + std::string(23, '0') + "?");
}

TEST(Trennkarte, NichtPlatzierbareEingabenUndBreite) {
  const Lernpunkt punkte[] = {{kNan, 0, 1}, {0, kUnendlich, 0}, {1e30f, -1e30f, 1}};
  const Trennlinie linie{1, 1, 0, 9};
  Trennkarte karte = trennkarte_zeichnen(stufe_von(linie), Ausgabeart::stufe, linie, punkte, 3);
  EXPECT_EQ(karte.ohne_platz, 2);
  EXPECT_EQ(karte.zeichen[0][24], 'X');
  std::string text = trennkarte_text(karte, "Ausgabe y[9] des Netzes");
  EXPECT_NE(text.find("\n2 gelernte Eingaben mit nan oder unendlich sind nicht markiert.\n"),
            std::string::npos);
  std::vector<std::string> z = zeilen(text);
  EXPECT_LE(z.size(), 20u);
  for (const std::string& zeile : z) EXPECT_LE(zeile.size(), 79u) << zeile;
}

}  // namespace
