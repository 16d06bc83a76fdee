/*
 * Runs the recall over the stored associations and prints the results as a table or, for larger
 * grids, a character map. Both views get their summed error by passing one running E through
 * assoziationsfehler for mu = 1 to t, starting from 0.
 */
#include "bpbedienung/fehlertabelle.h"

#include <cmath>
#include <cstdio>

#include "ansicht/karte.h"
#include "konsole/assoziationstabelle.h"
#include "konsole/druckwert.h"

// o needs m + 1 elements, as index 0 is left unset. E is only added to, never cleared: with
// targets 1 and 0 and outputs 0.5 and 0.5, e ends at 0.5 and an E of 1 becomes 1.5.
template <class N>
float assoziationsfehler(const N& netz, int mu, float* o, float& E) {
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  float e = 0;
  for (int j = 1; j <= netz.m; ++j) {
    o[j] = ausgabe(netz, j, &netz.x[0][mu], schritt);
    const double d = double(netz.y[j][mu]) - double(o[j]);
    e = float(double(e) + d * d);
    E = float(double(E) + d * d);
  }
  return e;
}

template <class N>
void assoziationen_zeigen(const N& netz) {
  constexpr int K = sizeof(netz.y) / sizeof(netz.y[0]);
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  std::printf("\nDie Assoziationen mit den Ausgaben o des Netzes und ihren quadrierten Fehlern:\n");
  const Assoziationstabelle tabelle(netz.n, netz.m, 4, "Fehler");
  tabelle.kopf();
  float E = 0;
  char text[64];
  for (int mu = 1; mu <= netz.t; ++mu) {
    float o[K];
    const float e = assoziationsfehler(netz, mu, o, E);
    std::snprintf(text, sizeof text, "%f", druckwert(e));
    tabelle.zeile(mu, &netz.x[0][mu], schritt, &netz.y[0][mu], schritt, o, text);
  }
  std::snprintf(text, sizeof text, "%f", druckwert(E));
  tabelle.summe(text);
}

void gitter_zeigen(const GitterNetz& netz, int Pxy) {
  if (Pxy <= 5) {
    assoziationen_zeigen(netz);
    return;
  }
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  std::printf("\nDie Ausgabe o des Netzes an den %d x %d Gitterpunkten, auf Zehntel gerundet:\n", Pxy, Pxy);
  std::printf("0 bis 9 fuer 0.0 bis 0.9, # fuer 1.0, + fuer mehr, - fuer weniger, ? fuer nan\n");
  std::printf("\n  x2\n");
  // The rows from the top, x2 = 1, down; in a row x1 from 0 to the right.
  for (int k2 = Pxy; k2 >= 1; --k2) {
    // Relies on the points being numbered row by row, mu = (k2 - 1) * Pxy + k1. For Pxy = 6 the
    // top row k2 = 6 covers mu = 31 to 36, and its first point supplies the x2 label.
    std::printf("%4.2f |", druckwert(netz.x[2][(k2 - 1) * Pxy + 1]));
    for (int k1 = 1; k1 <= Pxy; ++k1)
      std::printf(" %c", kartenzeichen(ausgabe(netz, 1, &netz.x[0][(k2 - 1) * Pxy + k1], schritt)));
    std::printf("\n");
  }
  std::printf("     +");
  for (int k1 = 1; k1 <= Pxy; ++k1) std::printf("--");
  std::printf("-\n");
  // 0.00 from the first cell's column, 1.00 ending one past the last cell's.
  std::printf("      0.00%*s  x1\n", 2 * Pxy - 3, "1.00");
  float E = 0;
  // A second pass only for E: the outputs in o are dropped, since the map above has already drawn
  // output 1 of each point.
  for (int mu = 1; mu <= netz.t; ++mu) {
    float o[sizeof(netz.y) / sizeof(netz.y[0])];
    assoziationsfehler(netz, mu, o, E);
  }
  std::printf("\nDer summierte quadrierte Fehler lautet: %f\n", druckwert(E));
}

#define TABELLE_FUER(N)                                             \
  template float assoziationsfehler(const N&, int, float*, float&); \
  template void assoziationen_zeigen(const N&);
TABELLE_FUER(GitterNetz)
TABELLE_FUER(AssozNetz)
