/*
 * Recomputes outputs and errors from the current weights while the association rows are written,
 * so the sum row can follow only after the loop over mu has gathered E.
 */
#include "bpbedienung/daten.h"

#include "backprop/netz.h"
#include "bpbedienung/fehlertabelle.h"

template <class N>
Csvdatei netzdaten(const N& netz, std::span<const float> verlauf) {
  constexpr int K = sizeof(netz.y) / sizeof(netz.y[0]);
  // Inputs of one association lie a whole row apart, x[i][mu] to x[i+1][mu]. The same stride
  // serves y, so both arrays need rows of equal length.
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  Csvdatei datei;
  datei.assoziationskopf(netz.n, netz.m, "Fehler");
  float E = 0;
  for (int mu = 1; mu <= netz.t; ++mu) {
    float o[K];
    const float e = assoziationsfehler(netz, mu, o, E);
    datei.assoziation(mu, &netz.x[0][mu], schritt, &netz.y[0][mu], schritt, o, e);
  }
  datei.summe(E);
  datei.fehlerverlauf(verlauf, "summierter quadrierter Fehler");
  datei.gewichtskopf();
  constexpr int zeile = sizeof(netz.w[0]) / sizeof(float);
  datei.gewichtsmatrix("w", &netz.w[0][0], zeile, netz.n, netz.q);
  datei.gewichtsvektor("theta", netz.theta, netz.q);
  datei.gewichtsmatrix("g", &netz.g[0][0], zeile, netz.q, netz.m);
  return datei;
}

template Csvdatei netzdaten(const GitterNetz&, std::span<const float>);
template Csvdatei netzdaten(const AssozNetz&, std::span<const float>);
