/*
 * Labels each point of a square grid by region, from its coordinates as stored in float.
 */
#include "backprop/gitter.h"

float zielfunktion(float x1, float x2) {
  float ergebnis = 1;
  if (double(x1) + double(x2) >= 1.5) ergebnis = 0;
  if (!(x1 > 0.5) && !(x2 > 0.25)) ergebnis = 0;
  return ergebnis;
}

void gitter_erzeugen(GitterNetz& netz, std::int16_t Pxy) {
  for (int k2 = 1; k2 <= Pxy; ++k2) {
    for (int k1 = 1; k1 <= Pxy; ++k1) {
      // With Pxy = 5, k2 = 2 and k1 = 1 give mu = 6.
      int mu = (k2 - 1) * Pxy + k1;
      // Needs Pxy >= 2; 1 would give 0/0, a NaN.
      netz.x[1][mu] = float(double(k1 - 1) / double(Pxy - 1));
      netz.x[2][mu] = float(double(k2 - 1) / double(Pxy - 1));
      netz.y[1][mu] = zielfunktion(netz.x[1][mu], netz.x[2][mu]);
    }
  }
}
