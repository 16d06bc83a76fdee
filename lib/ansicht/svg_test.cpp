#include "ansicht/svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnendlich = std::numeric_limits<float>::infinity();

std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (std::size_t k = text.find(teil); k != std::string::npos; k = text.find(teil, k + 1)) ++n;
  return n;
}

// The element that begins with `anfang`, up to the end of its line.
std::string element(const std::string& svg, const std::string& anfang) {
  std::size_t k = svg.find(anfang);
  if (k == std::string::npos) return "";
  return svg.substr(k, svg.find('\n', k) - k);
}

// The value of attribute `name` in `element`.
std::string attribut(const std::string& element, const std::string& name) {
  std::size_t k = element.find(" " + name + "=\"");
  if (k == std::string::npos) return "";
  k += name.size() + 3;
  return element.substr(k, element.find('"', k) - k);
}

// The contents of the group with the given id.
std::string gruppe(const std::string& svg, const std::string& id) {
  std::size_t k = svg.find("<g id=\"" + id + "\"");
  if (k == std::string::npos) return "";
  return svg.substr(k, svg.find("</g>", k) - k);
}

// The points of a path made of M and L commands, each followed by "x y".
std::vector<std::pair<double, double>> punkte(const std::string& d) {
  std::vector<std::pair<double, double>> p;
  std::istringstream strom(d);
  char befehl;
  double x, y;
  while (strom >> befehl >> x >> y) p.push_back({x, y});
  return p;
}

Bildinhalt inhalt(std::span<const float> fehler) {
  return {"Probe",
          [](float x1, float) { return x1; },
          "Ausgabe",
          [](float x1, float) { return x1 > 0.5f ? 1.0f : 0.0f; },
          {{fehler, "beta = 1"}, {}},
          "Fehler"};
}

TEST(Kartenfarbe, VonBlauUeberWeissNachRot) {
  const struct {
    float wert;
    const char* farbe;
  } faelle[] = {
      {0.0f, "#0000ff"},  {0.25f, "#8080ff"},      {0.5f, "#ffffff"},        {0.75f, "#ff8080"},
      {1.0f, "#ff0000"},  {-0.04f, "#0000ff"},     {-0.06f, "#6a3d9a"},      {1.04f, "#ff0000"},
      {1.06f, "#b15928"}, {kUnendlich, "#b15928"}, {-kUnendlich, "#6a3d9a"}, {kNan, "#808080"},
  };
  for (const auto& fall : faelle) EXPECT_EQ(kartenfarbe(fall.wert), fall.farbe) << fall.wert;
}

TEST(Svg, KopfMitNamensraumUndMassen) {
  std::vector<float> fehler = {1, 0.5f};
  std::string mit = svg_bild(inhalt(fehler));
  std::string ohne = svg_bild(inhalt({}));
  for (const std::string& svg : {mit, ohne}) {
    EXPECT_EQ(
        svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" ",
                  0),
        0u);
    std::string kopf = element(svg, "<svg ");
    EXPECT_EQ(attribut(kopf, "viewBox"), "0 0 " + attribut(kopf, "width") + " " + attribut(kopf, "height"));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(anzahl(svg, "<g "), anzahl(svg, "</g>"));
    EXPECT_EQ(anzahl(svg, "<text"), anzahl(svg, "</text>"));
  }
  EXPECT_EQ(attribut(element(mit, "<svg "), "width"), "800");
  EXPECT_EQ(attribut(element(ohne, "<svg "), "width"), "480");
  EXPECT_EQ(attribut(element(mit, "<svg "), "height"), "750");
}

TEST(Svg, ZellenDerKarte) {
  std::string svg = svg_bild(inhalt({}));
  std::string zellen = gruppe(svg, "zellen");
  ASSERT_EQ(anzahl(zellen, "<rect "), 1600u);
  // Row x2 = 1/80 is the bottom one; x1 = 1/80 at the left is nearly 0, x1 = 79/80 nearly 1.
  EXPECT_NE(zellen.find("<rect x=\"60\" y=\"411\" width=\"9\" height=\"9\" fill=\"#0606ff\"/>"),
            std::string::npos);
  EXPECT_NE(zellen.find("<rect x=\"411\" y=\"411\" width=\"9\" height=\"9\" fill=\"#ff0606\"/>"),
            std::string::npos);
  EXPECT_NE(zellen.find("<rect x=\"411\" y=\"60\" width=\"9\" height=\"9\" fill=\"#ff0606\"/>"),
            std::string::npos);
}

TEST(Svg, GrenzeDesZielgebiets) {
  // The half plane x1 > 0.5: one straight line at x1 = 0.5 across the square.
  std::string svg = svg_bild(inhalt({}));
  EXPECT_EQ(attribut(element(svg, "<path id=\"grenze\""), "d"), "M240 420V60");
  // A corner: x1 > 0.5 and x2 > 0.25.
  Bildinhalt ecke = inhalt({});
  ecke.ziel = [](float x1, float x2) { return x1 > 0.5f && x2 > 0.25f ? 1.0f : 0.0f; };
  EXPECT_EQ(attribut(element(svg_bild(ecke), "<path id=\"grenze\""), "d"), "M240 330V60M240 330H420");
  // No target, or one without a border: no line.
  Bildinhalt ohne = inhalt({});
  ohne.ziel = {};
  EXPECT_EQ(svg_bild(ohne).find("id=\"grenze\""), std::string::npos);
  ohne.ziel = [](float, float) { return 1.0f; };
  EXPECT_EQ(svg_bild(ohne).find("id=\"grenze\""), std::string::npos);
}

TEST(Svg, AchsenDerKarte) {
  std::string achsen = gruppe(svg_bild(inhalt({})), "kartenachsen");
  for (const char* text : {">0<", ">0.25<", ">0.5<", ">0.75<", ">1<", ">x1<", ">x2<"}) {
    EXPECT_NE(achsen.find(text), std::string::npos) << text;
  }
  EXPECT_NE(achsen.find("<rect x=\"60\" y=\"60\" width=\"360\" height=\"360\""), std::string::npos);
}

TEST(Svg, OhneFehlerKeineKurve) {
  std::string svg = svg_bild(inhalt({}));
  EXPECT_EQ(svg.find("kurvenachsen"), std::string::npos);
  EXPECT_EQ(svg.find("fehlerkurve"), std::string::npos);
}

TEST(Svg, KurveMitAchsen) {
  std::vector<float> fehler = {2, 1.5f, 1, 0.5f, 0};
  std::string svg = svg_bild(inhalt(fehler));
  // Linear from 0 to 2: the plot is 360 pixels from y = 420 up to 60, the cycles from x = 510 to 780.
  EXPECT_EQ(attribut(element(svg, "<path id=\"fehlerkurve\""), "d"),
            "M510.0 60.0L577.5 150.0L645.0 240.0L712.5 330.0L780.0 420.0");
  std::string achsen = gruppe(svg, "kurvenachsen");
  for (const char* text : {">0.0000<", ">0.5000<", ">2.0000<", ">1<", ">2<", ">5<", ">Lernzyklus<"}) {
    EXPECT_NE(achsen.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(achsen.find(">0<"), std::string::npos);
  EXPECT_NE(achsen.find("M510 60V420H780"), std::string::npos);
  EXPECT_NE(svg.find("Fehlerachse linear, Lernzyklen 1 bis 5"), std::string::npos);
  std::string werte = gruppe(svg, "kurvenwerte");
  EXPECT_NE(werte.find(">Erster Fehler (Lernzyklus 1): 2.000000<"), std::string::npos);
  EXPECT_NE(werte.find(">Letzter Fehler (Lernzyklus 5): 0.000000<"), std::string::npos);
  EXPECT_NE(werte.find(">Kleinster Fehler (Lernzyklus 5): 0.000000<"), std::string::npos);
}

TEST(Svg, NullenUnterDerLogarithmischenAchse) {
  std::vector<float> fehler = {1, 0.01f, 0, 0.001f};
  std::string svg = svg_bild(inhalt(fehler));
  std::vector<std::pair<double, double>> p = punkte(attribut(element(svg, "<path id=\"fehlerkurve\""), "d"));
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].second, 60.0);
  EXPECT_EQ(p[2].second, 440.0);
  EXPECT_EQ(p[3].second, 420.0);
  std::string achsen = gruppe(svg, "kurvenachsen");
  EXPECT_NE(achsen.find(">0</text>"), std::string::npos);
  EXPECT_NE(achsen.find(">1e-03<"), std::string::npos);
  EXPECT_NE(achsen.find(">1e+00<"), std::string::npos);
  // The cycle axis lies below the zero line.
  EXPECT_NE(achsen.find("M510 60V450H780"), std::string::npos);
}

TEST(Svg, NichtEndlicheUnterbrechenDieKurve) {
  std::vector<float> fehler = {1, 0.5f, kUnendlich, 0.25f, kNan};
  std::string svg = svg_bild(inhalt(fehler));
  std::string d = attribut(element(svg, "<path id=\"fehlerkurve\""), "d");
  EXPECT_EQ(anzahl(d, "M"), 2u);
  EXPECT_EQ(punkte(d).size(), 3u);
  EXPECT_EQ(anzahl(gruppe(svg, "nicht_endlich"), ">!<"), 2u);
  EXPECT_NE(gruppe(svg, "kurvenwerte").find(">Letzter Fehler (Lernzyklus 5): nan<"), std::string::npos);
}

TEST(Svg, EinZyklusAlsPunkt) {
  // 0.3 on the axis from 0 to 0.4, in the middle of the cycle axis.
  std::vector<float> fehler = {0.3f};
  std::string svg = svg_bild(inhalt(fehler));
  EXPECT_EQ(attribut(element(svg, "<path id=\"fehlerkurve\""), "d"), "M645.0 150.0");
  EXPECT_NE(svg.find("<circle cx=\"645.0\" cy=\"150.0\" r=\"3\""), std::string::npos);
}

TEST(Svg, ZweiunddreissigtausendsiebenhundertsiebenundsechzigZyklen) {
  std::vector<float> fehler;
  float v = 10;
  for (int i = 0; i < 32767; ++i, v = float(double(v) * 0.9997)) fehler.push_back(v);
  std::string svg = svg_bild(inhalt(fehler));
  std::vector<std::pair<double, double>> p = punkte(attribut(element(svg, "<path id=\"fehlerkurve\""), "d"));
  // At most the smallest and the largest of each of the 270 pixel columns, from left to right.
  EXPECT_GE(p.size(), 270u);
  EXPECT_LE(p.size(), 540u);
  EXPECT_EQ(p.front(), std::make_pair(510.5, 60.0));
  EXPECT_EQ(p.back().first, 779.5);
  for (std::size_t k = 1; k < p.size(); ++k) {
    EXPECT_GE(p[k].first, p[k - 1].first);
    EXPECT_GE(p[k].second, p[k - 1].second);
  }
  EXPECT_NE(gruppe(svg, "kurvenachsen").find(">32767<"), std::string::npos);
  EXPECT_LT(svg.size(), 200000u);
}

TEST(Svg, TexteWerdenMaskiert) {
  Bildinhalt bild = inhalt({});
  bild.titel = "a < b & c";
  EXPECT_NE(svg_bild(bild).find("<title>a &lt; b &amp; c</title>"), std::string::npos);
}

TEST(Svg, ZweiLaeufeAufEinerAchse) {
  // The last run 2 cycles from 1 to 0.5, the one before 3 cycles from 2 to 0: both on the axis 0..2
  // of 3 cycles, the last one's points at the first two cycles' places.
  const std::vector<float> letzter = {1, 0.5f}, voriger = {2, 1, 0};
  Bildinhalt bild = inhalt({});
  bild.kurve = {{letzter, "beta = 1, lambda = 0.5, Nullstart"},
                {voriger, "beta = 1, lambda = 0.05, Startwert 7"}};
  std::string svg = svg_bild(bild);
  EXPECT_EQ(attribut(element(svg, "<path id=\"fehlerkurve\""), "d"), "M510.0 240.0L645.0 330.0");
  std::string vorige = element(svg, "<path id=\"vorige_fehlerkurve\"");
  EXPECT_EQ(attribut(vorige, "d"), "M510.0 60.0L645.0 240.0L780.0 420.0");
  EXPECT_EQ(attribut(vorige, "stroke-dasharray"), "6 3");
  // The one before is drawn first, so that the last lies on top.
  EXPECT_LT(svg.find("id=\"vorige_fehlerkurve\""), svg.find("id=\"fehlerkurve\""));
  EXPECT_NE(svg.find("Lernzyklen 1 bis 3"), std::string::npos);
  std::string werte = gruppe(svg, "kurvenwerte");
  EXPECT_NE(werte.find(">letzter Lauf: beta = 1, lambda = 0.5, Nullstart<"), std::string::npos);
  EXPECT_NE(werte.find(">voriger Lauf: beta = 1, lambda = 0.05, Startwert 7<"), std::string::npos);
  EXPECT_NE(werte.find(">Letzter Fehler (Lernzyklus 2): 0.500000<"), std::string::npos);
  EXPECT_NE(werte.find(">Letzter Fehler (Lernzyklus 3): 0.000000<"), std::string::npos);
  // Alone, the last run has no companion.
  EXPECT_EQ(svg_bild(inhalt(letzter)).find("vorige_fehlerkurve"), std::string::npos);
}

TEST(Svg, TrainingspunkteInDerFarbeIhresZiels) {
  const Trainingspunkt punkte[] = {
      {0, 0, 0}, {1, 1, 1}, {0.5f, 0.25f, 0.5f}, {1.5f, 0.5f, 1}, {0.5f, -0.1f, 0}};
  Bildinhalt bild = inhalt({});
  bild.punkte = punkte;
  std::string marken = gruppe(svg_bild(bild), "trainingspunkte");
  // The corners of the square and a point inside; those outside it are left out.
  EXPECT_EQ(anzahl(marken, "<circle "), 3u);
  EXPECT_NE(marken.find("<circle cx=\"60.0\" cy=\"420.0\" r=\"4\" fill=\"#0000ff\"/>"), std::string::npos);
  EXPECT_NE(marken.find("<circle cx=\"420.0\" cy=\"60.0\" r=\"4\" fill=\"#ff0000\"/>"), std::string::npos);
  EXPECT_NE(marken.find("<circle cx=\"240.0\" cy=\"330.0\" r=\"4\" fill=\"#ffffff\"/>"), std::string::npos);
  EXPECT_NE(svg_bild(bild).find(">Kreise: Trainingspunkte, gefuellt in der Farbe ihres Ziels<"),
            std::string::npos);
  EXPECT_EQ(svg_bild(inhalt({})).find("trainingspunkte"), std::string::npos);
}

TEST(Svg, FarbskalaNenntBereichUndZellenAusserhalb) {
  // x1 * 3 - 1 runs from -1 to 2 across the square: a third of the columns below -0.05 (purple), a
  // third from 1.05 on (brown); a NaN in the top left cell, one of the purple column.
  Bildinhalt bild = inhalt({});
  bild.wert = [](float x1, float x2) {
    return x2 > 0.98f && x1 < 0.02f ? std::nanf("") : float(double(x1) * 3.0 - 1.0);
  };
  std::string skala = gruppe(svg_bild(bild), "farbskala");
  EXPECT_NE(skala.find(">Werte der Karte von -0.9625 bis 1.963; Zellen: 519 lila, 520 braun, 1 grau<"),
            std::string::npos)
      << skala;
  for (const char* text : {">lila: unter -0.05<", ">braun: ab 1.05<", ">grau: nan<"}) {
    EXPECT_NE(skala.find(text), std::string::npos) << text;
  }
  bild.wert = [](float, float) { return std::nanf(""); };
  EXPECT_NE(gruppe(svg_bild(bild), "farbskala")
                .find(">Keine endlichen Werte in der Karte; Zellen: 0 lila, 0 braun, 1600 grau<"),
            std::string::npos);
}

}  // namespace
