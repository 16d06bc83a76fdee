#include "ansicht/karte.h"

#include <cmath>
#include <cstdio>

#include "ansicht/text.h"

namespace {

constexpr int kPunkte = Karte::kSpalten * Karte::kZeilen;

// Every tenth column and every fifth row carry a tick with its coordinate.
constexpr int kSpaltenProMarke = 10;
constexpr int kZeilenProMarke = 5;

// One map: heading, the rows from x2 = 1 down to x2 = 0, the x1 axis with its ticks and labels. A row
// is its label (5 characters), a blank, the axis, a blank and the 41 marks.
void eine_karte(std::string& text, const float (&werte)[Karte::kZeilen][Karte::kSpalten], const char* name) {
  anfuegen(text, "\n%s:\n\n     x2\n", name);
  for (int r = Karte::kZeilen - 1; r >= 0; --r) {
    bool marke = r % kZeilenProMarke == 0;
    if (marke) {
      anfuegen(text, "%5.2f + ", double(karte_x2(r)));
    } else {
      text += "      | ";
    }
    for (int c = 0; c < Karte::kSpalten; ++c) text += kartenzeichen(werte[r][c]);
    text += '\n';
  }
  text += "      +-";
  for (int c = 0; c < Karte::kSpalten; ++c) text += c % kSpaltenProMarke == 0 ? '+' : '-';
  text += "\n       ";
  for (int c = 0; c < Karte::kSpalten; c += kSpaltenProMarke) {
    anfuegen(text, c + kSpaltenProMarke < Karte::kSpalten ? "%-10.2f" : "%.2f  x1\n", double(karte_x1(c)));
  }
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
  std::string text;
  eine_karte(text, karte.wert, name_wert);
  if (karte.mit_ziel) eine_karte(text, karte.ziel, name_ziel);
  text +=
      "\nLegende: Ziffer k = Wert k/10, auf Zehntel gerundet (7 = 0.65 bis unter 0.75),\n"
      "         # = 1.0 (0.95 bis unter 1.05), - = unter -0.05, + = ab 1.05, ? = nan\n";
  anfuegen(text, "\nAbweichung vom Ziel ueber die %d Punkte: ", kPunkte);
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
