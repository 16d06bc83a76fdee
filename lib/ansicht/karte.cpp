#include "ansicht/karte.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ansicht/text.h"

namespace {

constexpr int kPunkte = Karte::kSpalten * Karte::kZeilen;

// Every sixth column and every third row carry a tick with its coordinate: the quarters.
constexpr int kSpaltenProMarke = 6;
constexpr int kZeilenProMarke = 3;
// A map with its labels is 38 characters wide; the second one starts in column 40.
constexpr std::size_t kZweiteKarte = 40;

// A point of a map of values shows its mark; one of the map of inputs is its mark already.
char zeichen(float wert) { return kartenzeichen(wert); }
char zeichen(char marke) { return marke != '\0' ? marke : '.'; }

// One map as lines: heading, the rows from x2 = 1 down to x2 = 0, the x1 axis with its ticks and
// labels. A row is its label (5 characters), a blank, the axis, a blank and the marks.
template <class T>
std::vector<std::string> eine_karte(const T (&werte)[Karte::kZeilen][Karte::kSpalten], const char* name) {
  std::vector<std::string> zeilen;
  std::string zeile;
  anfuegen(zeile, "     x2 %s:", name);
  zeilen.push_back(zeile);
  for (int r = Karte::kZeilen - 1; r >= 0; --r) {
    zeile.clear();
    if (r % kZeilenProMarke == 0) {
      anfuegen(zeile, "%5.2f + ", double(karte_x2(r)));
    } else {
      zeile = "      | ";
    }
    for (int c = 0; c < Karte::kSpalten; ++c) zeile += zeichen(werte[r][c]);
    zeilen.push_back(zeile);
  }
  zeile = "      +-";
  for (int c = 0; c < Karte::kSpalten; ++c) zeile += c % kSpaltenProMarke == 0 ? '+' : '-';
  zeilen.push_back(zeile);
  zeile = "       ";
  for (int c = 0; c < Karte::kSpalten; c += kSpaltenProMarke) {
    anfuegen(zeile, c + kSpaltenProMarke < Karte::kSpalten ? "%-6.2f" : "%.2f x1", double(karte_x1(c)));
  }
  zeilen.push_back(zeile);
  return zeilen;
}

}  // namespace

float karte_x1(int c) { return float(double(c) / double(Karte::kSpalten - 1)); }
float karte_x2(int r) { return float(double(r) / double(Karte::kZeilen - 1)); }

Karte karte_abtasten(const Flaechenfunktion& wert, const Flaechenfunktion& ziel) {
  Karte karte;
  karte.mit_ziel = bool(ziel);
  for (int r = 0; r < Karte::kZeilen; ++r) {
    for (int c = 0; c < Karte::kSpalten; ++c) {
      karte.wert[r][c] = wert(karte_x1(c), karte_x2(r));
      if (karte.mit_ziel) karte.ziel[r][c] = ziel(karte_x1(c), karte_x2(r));
    }
  }
  return karte;
}

void eingabe_eintragen(Karte& karte, float x1, float x2, float ziel) {
  karte.mit_eingaben = true;
  if (!(x1 >= 0 && x1 <= 1 && x2 >= 0 && x2 <= 1)) return;  // NaN fails every comparison
  // The nearest point: the points lie at c/24 and r/12, so the index is the rounded product.
  const int c = int(std::lround(double(x1) * (Karte::kSpalten - 1)));
  const int r = int(std::lround(double(x2) * (Karte::kZeilen - 1)));
  const char marke = kartenzeichen(ziel);
  char& stelle = karte.eingaben[r][c];
  stelle = stelle == '\0' || stelle == marke ? marke : '!';
}

char kartenzeichen(float wert) {
  if (std::isnan(wert)) return '?';
  double v = wert;
  if (v < -0.05) return '-';
  if (v >= 1.05) return '+';
  if (v >= 0.95) return '#';
  // The largest k with v >= (2k - 1) / 20, each bound a double computed the same way everywhere.
  int k = 0;
  while (k < 9 && v >= double(2 * (k + 1) - 1) / 20.0) ++k;
  return char('0' + k);
}

Abweichung abweichung(const Karte& karte) {
  Abweichung a;
  double summe = 0;
  bool nan = false;
  for (int r = 0; r < Karte::kZeilen; ++r) {
    for (int c = 0; c < Karte::kSpalten; ++c) {
      double d = std::fabs(double(karte.wert[r][c]) - double(karte.ziel[r][c]));
      if (std::isnan(d)) nan = true;
      if (d > a.groesste) a.groesste = d;
      summe += d;
    }
  }
  a.mittlere = summe / double(kPunkte);
  if (nan) a.groesste = a.mittlere = std::nan("");
  return a;
}

std::string karte_text(const Karte& karte, const char* name_wert, const char* name_ziel) {
  // The maps side by side, so that the output and its target are seen together.
  std::vector<std::string> links = eine_karte(karte.wert, name_wert);
  std::vector<std::string> rechts;
  if (karte.mit_ziel) {
    rechts = eine_karte(karte.ziel, name_ziel);
  } else if (karte.mit_eingaben) {
    rechts = eine_karte(karte.eingaben, name_ziel);
  }
  std::string text = "\n";
  for (std::size_t i = 0; i < links.size(); ++i) {
    text += links[i];
    if (!rechts.empty()) {
      text.append(links[i].size() < kZweiteKarte ? kZweiteKarte - links[i].size() : 2, ' ');
      text += rechts[i];
    }
    text += '\n';
  }
  text +=
      "\nLegende: Ziffer k = Wert k/10, auf Zehntel gerundet (7 = 0.65 bis unter 0.75),\n"
      "         # = 1.0 (0.95 bis unter 1.05), - = unter -0.05, + = ab 1.05, ? = nan\n";
  if (!karte.mit_ziel && karte.mit_eingaben) {
    text +=
        "         rechts: jede Eingabe auf ihrem naechsten Punkt als Zeichen ihres Ziels,\n"
        "         ! wo verschiedene zusammentreffen, . keine Eingabe\n";
  }
  anfuegen(text, "Abweichung vom Ziel ueber die %d Punkte: ", kPunkte);
  if (karte.mit_ziel) {
    Abweichung a = abweichung(karte);
    anfuegen(text, "groesste %.4f, mittlere %.4f\n", druckwert_d(a.groesste), druckwert_d(a.mittlere));
  } else {
    text += "groesste -, mittlere - (kein Ziel)\n";
  }
  return text;
}

void karte_zeigen(const Flaechenfunktion& wert, const Flaechenfunktion& ziel, const char* name_wert,
                  const char* name_ziel) {
  std::fputs(karte_text(karte_abtasten(wert, ziel), name_wert, name_ziel).c_str(), stdout);
}
