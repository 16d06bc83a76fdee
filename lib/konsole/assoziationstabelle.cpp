/*
 * Prints a table to standard output in one of two layouts. einzeilig() picks the layout from the
 * sizes alone, so header, rows and sum agree without further shared state.
 */
#include "konsole/assoziationstabelle.h"

#include <cstdio>

#include "konsole/druckwert.h"

namespace {

// A value or heading takes 8 columns; the error 10, after 2 blanks.
constexpr int kSpalte = 8;
constexpr int kFehlerspalte = 10;

void werte(const float* v, int schritt, int anzahl, int stellen) {
  // The blank stands outside the width of 7, so a number too wide for its column still stays apart
  // from its neighbour. Element 0 is never read.
  for (int i = 1; i <= anzahl; ++i) std::printf(" %*.*f", kSpalte - 1, stellen, druckwert(v[i * schritt]));
}

void koepfe(const char* name, int anzahl) {
  for (int i = 1; i <= anzahl; ++i) {
    char kopf[16];
    std::snprintf(kopf, sizeof kopf, "%s[%d]", name, i);
    std::printf("%*s", kSpalte, kopf);
  }
}

}  // namespace

// Only the pointer is kept, so fehlername must outlive the table.
Assoziationstabelle::Assoziationstabelle(int n, int m, int stellen, const char* fehlername)
    : n_(n), m_(m), stellen_(stellen), fehlername_(fehlername) {}

void Assoziationstabelle::kopf() const {
  std::printf("  mu");
  if (einzeilig()) {
    std::printf("  ");
    koepfe("x", n_);
    std::printf("  ");
    koepfe("y", m_);
    std::printf("  ");
    koepfe("o", m_);
    std::printf("  %*s\n", kFehlerspalte, fehlername_);
  } else {
    std::printf("  ");
    koepfe("", n_ > m_ ? n_ : m_);
    std::printf("\n");
  }
}

void Assoziationstabelle::zeile(int mu, const float* x, int x_schritt, const float* y, int y_schritt,
                                const float* o, const char* fehler) const {
  if (einzeilig()) {
    std::printf("%4d  ", mu);
    werte(x, x_schritt, n_, stellen_);
    std::printf("  ");
    werte(y, y_schritt, m_, stellen_);
    std::printf("  ");
    werte(o, 1, m_, stellen_);
    std::printf("  %*s\n", kFehlerspalte, fehler);
  } else {
    std::printf("%4d x", mu);
    werte(x, x_schritt, n_, stellen_);
    std::printf("\n     y");
    werte(y, y_schritt, m_, stellen_);
    std::printf("\n     o");
    werte(o, 1, m_, stellen_);
    std::printf("\n     %-*s%*s\n", kSpalte, fehlername_, kFehlerspalte, fehler);
  }
}

void Assoziationstabelle::summe(const char* summe) const {
  if (einzeilig()) {
    // The width of a row up to its error: n = 3 and m = 2 give 12 + 24 + 32 = 68 columns, 78 with
    // the error.
    const int breite = 4 + 2 + kSpalte * n_ + 2 + kSpalte * m_ + 2 + kSpalte * m_ + 2;
    std::printf("%-*s%*s\n", breite, "Summe", kFehlerspalte, summe);
  } else {
    // 5 + 8 + 10 columns: the sum ends at column 23, as the error does in zeile.
    std::printf("\nSumme%-*s%*s\n", kSpalte, "", kFehlerspalte, summe);
  }
}
