#include "bpbedienung/daten.h"

#include <cstdio>

#include "backprop/netz.h"
#include "bpbedienung/fehlertabelle.h"

template <class N>
Csvdatei netzdaten(const N& netz, std::span<const float> verlauf) {
  constexpr int K = sizeof(netz.y) / sizeof(netz.y[0]);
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
  char name[32];
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) {
      std::snprintf(name, sizeof name, "w[%d][%d]", i, p);
      datei.gewicht(name, netz.w[i][p]);
    }
  }
  for (int p = 1; p <= netz.q; ++p) {
    std::snprintf(name, sizeof name, "theta[%d]", p);
    datei.gewicht(name, netz.theta[p]);
  }
  for (int j = 1; j <= netz.m; ++j) {
    for (int p = 1; p <= netz.q; ++p) {
      std::snprintf(name, sizeof name, "g[%d][%d]", p, j);
      datei.gewicht(name, netz.g[p][j]);
    }
  }
  return datei;
}

template Csvdatei netzdaten(const GitterNetz&, std::span<const float>);
template Csvdatei netzdaten(const AssozNetz&, std::span<const float>);
