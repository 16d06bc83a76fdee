#include "ansicht/trennkarte.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ansicht/text.h"

namespace {

constexpr int kSpalten = Trennkarte::kSpalten;
constexpr int kZeilen = Trennkarte::kZeilen;

// The mark classes in the order of the legend; '!' is a point where inputs of different classes meet.
constexpr char kMarken[] = {'X', 'O', '=', '?', '!'};

// Ticks every sixth column and every third row, as in karte.h.
constexpr int kSpaltenProMarke = 6;
constexpr int kZeilenProMarke = 3;
// The marks of a row start in this column, after the label and the axis.
constexpr std::size_t kMarkenAnfang = 9;
// The legend starts in this column, three blanks after the map.
constexpr std::size_t kLegende = 37;

int marke_index(char marke) {
  for (int k = 0; k < 5; ++k) {
    if (kMarken[k] == marke) return k;
  }
  return 3;
}

// The nearest whole number of a finite double, halves upwards.
double naechste(double v) { return std::floor(v + 0.5); }

// A coordinate of the axes in at most 6 characters: a tick label.
std::string achsenzahl(double v) {
  for (const char* format : {"%.2f", "%.1f", "%.0f"}) {
    std::string text;
    anfuegen(text, format, v);
    if (text.size() <= 6) return text;
  }
  std::string text;
  anfuegen(text, "%.0e", v);
  return text;
}

// A bound of the square, a whole number: with two decimals as the ticks show it, powers of ten when large.
std::string grenze(double v) {
  std::string text;
  anfuegen(text, std::fabs(v) < 1e5 ? "%.2f" : "%.6g", v);
  return text;
}

// A coefficient of the line's equation: two decimals as zeigen prints them, powers of ten when large.
std::string koeffizient(double v) {
  std::string text;
  anfuegen(text, std::fabs(v) < 1e5 ? "%.2f" : "%.3e", v);
  return text;
}

// The character of a linear output: kartenzeichen, or the map's own scale.
char linearzeichen(const Trennkarte& karte, float wert) {
  if (!karte.eigene_skala) return kartenzeichen(wert);
  if (std::isnan(wert)) return '?';
  if (std::isinf(wert)) return wert > 0 ? '+' : '-';
  if (karte.skala_d == 0) return '0';
  double k = naechste((double(wert) - karte.skala_a) / karte.skala_d);
  if (k < 0) k = 0;
  if (k > 9) k = 9;
  return char('0' + int(k));
}

// Linear outputs use kartenzeichen when they all lie in [-0.05, 1.05), else a scale from the smallest
// to the largest finite value in nine steps.
void skala_waehlen(Trennkarte& karte, const float (&werte)[kZeilen][kSpalten]) {
  bool im_bereich = true;
  bool gefunden = false;
  double kleinster = 0;
  double groesster = 0;
  for (const auto& zeile : werte) {
    for (float wert : zeile) {
      double v = wert;
      if (std::isnan(v)) continue;
      if (!(v >= -0.05 && v < 1.05)) im_bereich = false;
      if (std::isinf(v)) continue;
      if (!gefunden || v < kleinster) kleinster = v;
      if (!gefunden || v > groesster) groesster = v;
      gefunden = true;
    }
  }
  karte.eigene_skala = !im_bereich;
  karte.skala_a = kleinster;
  karte.skala_d = (groesster - kleinster) / 9.0;
}

// The line in the map's units: a*c + b*r = k, c the column and r the row. Along the axis in which it
// moves faster it takes, at each column (or row), the point nearest to it, so its points touch. The
// equation is divided by the larger weight first, so that no product of large floats overflows.
void linie_zeichnen(Trennkarte& karte) {
  const Trennlinie& l = karte.linie;
  const double groesser = std::fmax(std::fabs(double(l.w1)), std::fabs(double(l.w2)));
  const double w1 = double(l.w1) / groesser;
  const double w2 = double(l.w2) / groesser;
  const double breite = karte.quadrat.oben - karte.quadrat.unten;
  const double a = w1 * breite / double(kSpalten - 1);
  const double b = w2 * breite / double(kZeilen - 1);
  const double k = double(l.theta) / groesser - w1 * karte.quadrat.unten - w2 * karte.quadrat.unten;
  if (std::fabs(b) >= std::fabs(a)) {
    for (int c = 0; c < kSpalten; ++c) {
      double r = naechste((k - a * double(c)) / b);
      if (std::isfinite(r) && r >= 0 && r < kZeilen) {
        karte.zeichen[int(r)][c] = '*';
        karte.linie_im_quadrat = true;
      }
    }
  } else {
    for (int r = 0; r < kZeilen; ++r) {
      double c = naechste((k - b * double(r)) / a);
      if (std::isfinite(c) && c >= 0 && c < kSpalten) {
        karte.zeichen[r][int(c)] = '*';
        karte.linie_im_quadrat = true;
      }
    }
  }
}

// The nearest point of a coordinate in a square of `teile` steps.
int naechster_punkt(const Quadrat& quadrat, float x, int teile) {
  return int(naechste((double(x) - quadrat.unten) / (quadrat.oben - quadrat.unten) * double(teile)));
}

void marken_setzen(Trennkarte& karte, const Lernpunkt* punkte, int anzahl) {
  // Which class has marked a point already: a second class there makes it '!'.
  char gesetzt[kZeilen][kSpalten] = {};
  for (int k = 0; k < anzahl; ++k) {
    const Lernpunkt& p = punkte[k];
    if (!std::isfinite(p.x1) || !std::isfinite(p.x2)) {
      ++karte.ohne_platz;
      continue;
    }
    int c = naechster_punkt(karte.quadrat, p.x1, kSpalten - 1);
    int r = naechster_punkt(karte.quadrat, p.x2, kZeilen - 1);
    char marke = lernmarke(karte.art, p.ziel);
    if (gesetzt[r][c] != 0 && gesetzt[r][c] != marke) marke = '!';
    gesetzt[r][c] = marke;
    karte.zeichen[r][c] = marke;
  }
  for (const auto& zeile : gesetzt) {
    for (char marke : zeile) {
      if (marke != 0) karte.marken_da[marke_index(marke)] = true;
    }
  }
}

std::vector<std::string> legende(const Trennkarte& karte) {
  std::vector<std::string> zeilen = {"Legende:"};
  if (karte.art == Ausgabeart::stufe) {
    zeilen.push_back(". Ausgabe 0");
    zeilen.push_back("# Ausgabe 1");
  } else if (!karte.eigene_skala) {
    zeilen.push_back("Ziffer k: Wert k/10, auf Zehntel gerundet");
    zeilen.push_back("# 0.95 bis unter 1.05, - unter -0.05,");
    zeilen.push_back("+ ab 1.05, ? nan");
  } else {
    zeilen.push_back("Ziffer k: Wert a + k*d, gerundet, mit");
    std::string zeile;
    anfuegen(zeile, "a = %.4g, d = %.4g", karte.skala_a, karte.skala_d);
    zeilen.push_back(zeile);
    zeilen.push_back("(0 = kleinster, 9 = groesster Wert),");
    zeilen.push_back("- minus unendlich, + unendlich, ? nan");
  }
  zeilen.push_back("* Trennlinie: Netzeingabe = Schwellwert,");
  std::string zeile;
  const int j = karte.linie.j;
  anfuegen(zeile, "  w[1][%d]*x1 + w[2][%d]*x2 = theta[%d]", j, j, j);
  zeilen.push_back(zeile);
  const char* stufe_texte[] = {"X gelernte Eingabe mit Ziel 1", "O gelernte Eingabe mit Ziel 0", "",
                               "? gelernte Eingabe, Ziel nicht 0 oder 1", "! Eingaben verschiedener Ziele"};
  const char* linear_texte[] = {"X gelernte Eingabe mit Ziel ueber 0", "O gelernte Eingabe mit Ziel unter 0",
                                "= gelernte Eingabe mit Ziel 0", "? gelernte Eingabe mit Ziel nan",
                                "! Eingaben verschiedener Ziele"};
  bool marken = false;
  for (int k = 0; k < 5; ++k) {
    if (!karte.marken_da[k]) continue;
    zeilen.push_back(karte.art == Ausgabeart::stufe ? stufe_texte[k] : linear_texte[k]);
    marken = true;
  }
  if (!marken) zeilen.push_back("(noch keine gelernten Eingaben)");
  zeilen.emplace_back();
  zeile.clear();
  anfuegen(zeile, "x1 und x2 von %s bis %s", grenze(karte.quadrat.unten).c_str(),
           grenze(karte.quadrat.oben).c_str());
  zeilen.push_back(zeile);
  return zeilen;
}

// The map's lines: heading, the rows from the top down, the x1 axis with its ticks and labels.
std::vector<std::string> kartenzeilen(const Trennkarte& karte, const char* name) {
  std::vector<std::string> zeilen;
  std::string zeile;
  anfuegen(zeile, "      x2 %s:", name);
  zeilen.push_back(zeile);
  for (int r = kZeilen - 1; r >= 0; --r) {
    zeile.clear();
    if (r % kZeilenProMarke == 0) {
      anfuegen(zeile, "%6s + ", achsenzahl(double(zeile_x2(karte.quadrat, r))).c_str());
    } else {
      zeile = "       | ";
    }
    zeile.append(karte.zeichen[r], kSpalten);
    zeilen.push_back(zeile);
  }
  zeile = "       +-";
  for (int c = 0; c < kSpalten; ++c) zeile += c % kSpaltenProMarke == 0 ? '+' : '-';
  zeilen.push_back(zeile);
  // Each label starts a column before its tick, or a blank after the label before it when that is wider.
  zeile.clear();
  for (int c = 0; c < kSpalten; c += kSpaltenProMarke) {
    const std::size_t anfang = kMarkenAnfang - 1 + std::size_t(c);
    zeile.append(zeile.size() < anfang ? anfang - zeile.size() : 1, ' ');
    zeile += achsenzahl(double(spalte_x1(karte.quadrat, c)));
  }
  zeile += " x1";
  zeilen.push_back(zeile);
  return zeilen;
}

}  // namespace

Quadrat quadrat_fuer(const Lernpunkt* punkte, int anzahl) {
  Quadrat quadrat;
  for (int k = 0; k < anzahl; ++k) {
    for (float x : {punkte[k].x1, punkte[k].x2}) {
      if (!std::isfinite(x)) continue;
      if (double(x) < quadrat.unten) quadrat.unten = std::floor(double(x));
      if (double(x) > quadrat.oben) quadrat.oben = std::ceil(double(x));
    }
  }
  return quadrat;
}

float spalte_x1(const Quadrat& quadrat, int c) {
  return float(quadrat.unten + (quadrat.oben - quadrat.unten) * double(c) / double(kSpalten - 1));
}

float zeile_x2(const Quadrat& quadrat, int r) {
  return float(quadrat.unten + (quadrat.oben - quadrat.unten) * double(r) / double(kZeilen - 1));
}

char lernmarke(Ausgabeart art, float ziel) {
  if (art == Ausgabeart::stufe) return ziel == 1 ? 'X' : ziel == 0 ? 'O' : '?';
  if (std::isnan(ziel)) return '?';
  return ziel > 0 ? 'X' : ziel < 0 ? 'O' : '=';
}

Trennkarte trennkarte_zeichnen(const Flaechenfunktion& ausgabe, Ausgabeart art, const Trennlinie& linie,
                               const Lernpunkt* punkte, int anzahl) {
  Trennkarte karte;
  karte.quadrat = quadrat_fuer(punkte, anzahl);
  karte.art = art;
  karte.linie = linie;
  float werte[kZeilen][kSpalten];
  for (int r = 0; r < kZeilen; ++r) {
    for (int c = 0; c < kSpalten; ++c)
      werte[r][c] = ausgabe(spalte_x1(karte.quadrat, c), zeile_x2(karte.quadrat, r));
  }
  if (art == Ausgabeart::linear) skala_waehlen(karte, werte);
  for (int r = 0; r < kZeilen; ++r) {
    for (int c = 0; c < kSpalten; ++c) {
      karte.zeichen[r][c] =
          art == Ausgabeart::stufe ? (werte[r][c] == 1 ? '#' : '.') : linearzeichen(karte, werte[r][c]);
    }
  }
  karte.linie_definiert = std::isfinite(linie.w1) && std::isfinite(linie.w2) && std::isfinite(linie.theta) &&
                          (linie.w1 != 0 || linie.w2 != 0);
  if (karte.linie_definiert) linie_zeichnen(karte);
  marken_setzen(karte, punkte, anzahl);
  return karte;
}

std::string trennkarte_text(const Trennkarte& karte, const char* name) {
  std::vector<std::string> links = kartenzeilen(karte, name);
  std::vector<std::string> rechts = legende(karte);
  std::string text = "\n";
  for (std::size_t i = 0; i < links.size(); ++i) {
    text += links[i];
    if (i < rechts.size() && !rechts[i].empty()) {
      text.append(links[i].size() < kLegende ? kLegende - links[i].size() : 2, ' ');
      text += rechts[i];
    }
    text += '\n';
  }
  const Trennlinie& l = karte.linie;
  if (!std::isfinite(l.w1) || !std::isfinite(l.w2) || !std::isfinite(l.theta)) {
    text += "Keine Trennlinie: ein Gewicht oder der Schwellwert ist nan oder unendlich.\n";
  } else if (!karte.linie_definiert) {
    anfuegen(text, "Keine Trennlinie: w[1][%d] = w[2][%d] = 0, die Ausgabe ist ueberall gleich.\n", l.j, l.j);
  } else {
    anfuegen(text, "Trennlinie: %s*x1 %c %s*x2 = %s", koeffizient(l.w1).c_str(),
             std::signbit(l.w2) ? '-' : '+', koeffizient(std::fabs(double(l.w2))).c_str(),
             koeffizient(l.theta).c_str());
    text += karte.linie_im_quadrat ? "\n" : ", sie verlaeuft ausserhalb des Quadrats.\n";
  }
  if (karte.ohne_platz > 0) {
    anfuegen(text, "%d gelernte Eingabe%s mit nan oder unendlich %s nicht markiert.\n", karte.ohne_platz,
             karte.ohne_platz == 1 ? "" : "n", karte.ohne_platz == 1 ? "ist" : "sind");
  }
  return text;
}
