/*
 * Computes a network's weights directly from a 0/1 region function. netz_bauen samples
 * zielfunktion and derives the units, netzausgabe sums those that fire, and fehler compares the
 * sums with the stored samples, so a changed Pxy needs netz_bauen first.
 */
#include "stufen.h"

#include "einschicht/stufe.h"

float zielfunktion(float x1, float x2) {
  bool unter_diagonale = double(x1) + double(x2) < double(1.5f);
  bool ausserhalb_ecke = x1 > 0.5f || x2 > 0.25f;
  bool im_quadrat =
      double(x1) >= -0.0001 && double(x1) <= 1.0001 && double(x2) >= -0.0001 && double(x2) <= 1.0001;
  return unter_diagonale && ausserhalb_ecke && im_quadrat ? 1.0f : 0.0f;
}

void netz_bauen(Stufennetz& netz) {
  const int P = netz.Pxy;
  for (int k = 0; k <= P + 1; ++k) {
    // P = 1 would divide by zero; k = 0 and k = P + 1 land one grid step outside the square.
    netz.px[k] = float(double(k - 1) / double(P - 1));
    netz.py[k] = netz.px[k];
  }
  for (int b = 0; b <= P + 1; ++b) {
    for (int a = 0; a <= P + 1; ++a) netz.ziel[1][a][b] = zielfunktion(netz.px[a], netz.py[b]);
  }
  const auto& Z = netz.ziel[1];
  for (int b = 0; b <= P; ++b) {
    for (int a = 0; a <= P; ++a) {
      // Cancels the grid step: half a step from the corner on both axes gives r2 of about 0.25 in
      // size for every Pxy.
      netz.steigung[a][b] = float((P - 1) * (P - 1));
      netz.theta_x[a][b] = float((a - 0.5) / double(P - 1));
      netz.theta_y[a][b] = float((b - 0.5) / double(P - 1));
      netz.g[a][b] = float(
          0.5 * (double(Z[a][b]) - double(Z[a + 1][b]) - double(Z[a][b + 1]) + double(Z[a + 1][b + 1])));
    }
  }
}

float netzausgabe(const Stufennetz& netz, float x1, float x2) {
  float summe = 0;
  for (int b = 0; b <= netz.Pxy; ++b) {
    for (int a = 0; a <= netz.Pxy; ++a) {
      float r1 = float(double(netz.steigung[a][b]) * (double(x1) - double(netz.theta_x[a][b])));
      float r2 = float((double(x2) - double(netz.theta_y[a][b])) * double(r1));
      // The weights are multiples of 0.5, so the float sum stays exact.
      summe = float(double(summe) + double(stufe(r2)) * double(netz.g[a][b]));
    }
  }
  return summe;
}

float fehler(const Stufennetz& netz) {
  float E = 0;
  // Skips the outer ring; i runs along the second axis.
  for (int i = 1; i <= netz.Pxy; ++i) {
    for (int j = 1; j <= netz.Pxy; ++j) {
      float o = netzausgabe(netz, netz.px[j], netz.py[i]);
      double d = double(netz.ziel[1][j][i]) - double(o);
      E = float(double(E) + d * d);
    }
  }
  return E;
}
