/*
 * Works on a Schicht the caller owns: clears it, computes the net input of one output, prints it,
 * and saves or loads it. Indices run from 1, so row and column 0 of the arrays stay unused. Saving
 * and loading share one description of the file in mit_gewichtsdatei, which keeps their order of
 * values the same.
 */
#include "einschicht/einschicht.h"

#include <cstdio>

#include "konsole/druckwert.h"
#include "konsole/gewichtsdatei.h"

void schicht_nullen(Schicht& schicht) {
  for (int j = 1; j <= schicht.m; ++j) {
    for (int i = 1; i <= schicht.n; ++i) schicht.w[i][j] = 0;
    schicht.theta[j] = 0;
  }
}

float schwellensumme(const Schicht& schicht, int j, const float* v, int schritt) {
  float net = 0;
  for (int i = 1; i <= schicht.n; ++i)
    net = float(double(net) + double(schicht.w[i][j]) * double(v[i * schritt]));
  return float(double(net) - double(schicht.theta[j]));
}

void gewichtszeilen_zeigen(const Schicht& schicht) {
  for (int j = 1; j <= schicht.m; ++j) {
    for (int i = 1; i <= schicht.n; ++i)
      std::printf("w[%1d][%1d]=%8.2f   ", i, j, druckwert(schicht.w[i][j]));
    std::printf("\n");
  }
}

void schwellwertzeilen_zeigen(const Schicht& schicht) {
  for (int j = 1; j <= schicht.m; ++j) std::printf("theta[%1d] = %8.2f\n", j, druckwert(schicht.theta[j]));
  std::printf("\n");
}

void schicht_zeigen(const Schicht& schicht) {
  std::printf("\nDie Gewichte w[i][j] lauten: \n");
  gewichtszeilen_zeigen(schicht);
  std::printf("\nDie Schwellwerte theta[j] lauten: \n");
  schwellwertzeilen_zeigen(schicht);
}

void ausgaben_zeigen(const float* y, int m) {
  std::printf("\n");
  for (int j = 1; j <= m; ++j) std::printf("y[%1d] = %8.2f\n", j, druckwert(y[j]));
}

namespace {

template <class F>
void mit_gewichtsdatei(Schicht& schicht, F&& tun) {
  const Dimension dimensionen[] = {
      {schicht.n, "\nFehler! n ist in Datei %2d statt %2d\n"},
      {schicht.m, "\nFehler! m ist in Datei %2d statt %2d \n"},
  };
  // Steps through memory: the next j is 1 float on, the next i is 10, a full row of w, whatever n
  // and m are. theta has one value per j, hence the count 1.
  const Zellen<float> zellen[] = {
      {&schicht.w[1][1], schicht.m, 1, schicht.n, 10},
      {&schicht.theta[1], schicht.m, 1, 1, 0},
  };
  tun(Gewichtsdatei<float>{"\nWie lautet die Datei mit den Gewichten und Schwellwerten ? ", dimensionen,
                           zellen});
}

}  // namespace

void schicht_speichern(Schicht& schicht) {
  mit_gewichtsdatei(schicht, [](const Gewichtsdatei<float>& datei) { gewichte_speichern(datei); });
}

bool schicht_einlesen(Schicht& schicht) {
  bool genommen = false;
  mit_gewichtsdatei(schicht, [&](const Gewichtsdatei<float>& datei) { genommen = gewichte_einlesen(datei); });
  return genommen;
}
