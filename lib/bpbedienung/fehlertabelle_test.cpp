// The table of t: its outputs are those of ausfuehren, its sum the error the learning cycle reports;
// the characters of the grid.
#include "bpbedienung/fehlertabelle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "ansicht/karte.h"
#include "backprop/gitter.h"
#include "backprop/lernlauf.h"
#include "zufall/zufall.h"

namespace {

bool gleich(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

// After each learning cycle the sum over the table's associations has the bits of the cycle's error,
// and each output those of the recall of the same input typed at ausfuehren.
template <class N>
void wie_der_lernzyklus(N& netz, int zyklen) {
  constexpr int K = sizeof(netz.y) / sizeof(netz.y[0]);
  Lernlauf<N> lauf(netz, Kerne::einer);
  for (int zyklus = 1; zyklus <= zyklen; ++zyklus) {
    const float E_lauf = lauf.zyklus();
    float E = 0;
    for (int mu = 1; mu <= netz.t; ++mu) {
      float o[K];
      const float e = assoziationsfehler(netz, mu, o, E);
      float e_einzeln = 0;
      for (int i = 1; i <= netz.n; ++i) netz.x_ein[i] = netz.x[i][mu];
      for (int j = 1; j <= netz.m; ++j) {
        ASSERT_TRUE(gleich(o[j], ausgabe(netz, j, netz.x_ein, 1))) << "mu " << mu << ", j " << j;
        const double d = double(netz.y[j][mu]) - double(o[j]);
        e_einzeln = float(double(e_einzeln) + d * d);
      }
      ASSERT_TRUE(gleich(e, e_einzeln)) << "mu " << mu;
    }
    ASSERT_TRUE(gleich(E, E_lauf)) << "cycle " << zyklus;
  }
}

TEST(Tabelle, SummeWieDerLernzyklusBpassoz) {
  struct Fall {
    int n, q, m, t;
    std::uint64_t startwert;
  };
  for (const Fall& f :
       {Fall{2, 2, 1, 4, 1}, Fall{4, 2, 4, 4, 2}, Fall{9, 9, 9, 99, 3}, Fall{3, 5, 2, 7, 4}}) {
    auto netz = std::make_unique<AssozNetz>();
    netz->n = std::int16_t(f.n);
    netz->q = std::int16_t(f.q);
    netz->m = std::int16_t(f.m);
    netz->t = std::int16_t(f.t);
    netz->beta = 1;
    netz->lambda = 0.3f;
    SplitMix64 zufall(f.startwert);
    gewichte_zufaellig(*netz, zufall, 1.0f);
    for (int mu = 1; mu <= f.t; ++mu) {
      for (int i = 1; i <= f.n; ++i) netz->x[i][mu] = zufall.gleichverteilt(1.0f);
      for (int j = 1; j <= f.m; ++j) netz->y[j][mu] = zufall.gleichverteilt(1.0f);
    }
    wie_der_lernzyklus(*netz, 5);
  }
}

TEST(Tabelle, SummeWieDerLernzyklusBpgitter) {
  for (int Pxy : {2, 5, 6, 22}) {
    auto netz = std::make_unique<GitterNetz>();
    netz->n = 2;
    netz->m = 1;
    netz->q = 6;
    netz->t = std::int16_t(Pxy * Pxy);
    netz->beta = 2;
    netz->lambda = 0.1f;
    SplitMix64 zufall{std::uint64_t(Pxy)};
    gewichte_zufaellig(*netz, zufall, 1.5f);
    gitter_erzeugen(*netz, std::int16_t(Pxy));
    wie_der_lernzyklus(*netz, 3);
  }
}

// The grid table marks each point as the map does.
TEST(Tabelle, Gitterzeichen) {
  struct Fall {
    float o;
    char zeichen;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 0.05f lies above 0.05 and -0.05f below -0.05, 0.95f below 0.95 and 1.05f below 1.05.
  const Fall faelle[] = {
      {0.0f, '0'},   {-0.0f, '0'}, {0.04999f, '0'},   {0.05f, '1'},  {0.14999f, '1'}, {0.5f, '5'},
      {0.849f, '8'}, {0.95f, '9'}, {0.9500001f, '#'}, {1.0f, '#'},   {1.05f, '#'},    {1.0500001f, '+'},
      {37.0f, '+'},  {inf, '+'},   {-0.0499f, '0'},   {-0.05f, '-'}, {-3.0f, '-'},    {-inf, '-'},
      {nan, '?'},    {-nan, '?'},  {1e30f, '+'},      {-1e30f, '-'},
  };
  for (const Fall& f : faelle) EXPECT_EQ(kartenzeichen(f.o), f.zeichen) << f.o;
}

}  // namespace
