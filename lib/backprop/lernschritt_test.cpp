// The single learning step: t steps from the first association are one cycle of the fast learning run,
// bit for bit and with the same error, and what a step records is what the network computes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "backprop/gitter.h"
#include "backprop/lernlauf.h"
#include "backprop/referenzzyklus.h"
#include "zufall/zufall.h"

namespace {

bool gleich(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

template <class N>
void gewichte_gleich(const N& a, const N& b) {
  for (int p = 1; p <= a.q; ++p) {
    for (int i = 1; i <= a.n; ++i) ASSERT_TRUE(gleich(a.w[i][p], b.w[i][p])) << "w[" << i << "][" << p << "]";
    ASSERT_TRUE(gleich(a.theta[p], b.theta[p])) << "theta[" << p << "]";
    for (int j = 1; j <= a.m; ++j) ASSERT_TRUE(gleich(a.g[p][j], b.g[p][j])) << "g[" << p << "][" << j << "]";
  }
}

struct Fall {
  const char* name;
  int n, q, m, t;  // t: associations; for bpgitter the grid's Pxy
  bool gitter;
  std::uint64_t saat;  // 0: zero start, else gewichte_zufaellig from this seed
  float beta, lambda;
};

const Fall kFaelle[] = {
    {"bpgitter zero", 2, 4, 1, 5, true, 0, 1.0f, 0.25f},
    {"bpgitter random", 2, 7, 1, 6, true, 11, 2.0f, 0.1f},
    {"bpgitter largest", 2, 29, 1, 22, true, 3, 1.0f, 0.05f},
    {"bpassoz 2-2-1 zero", 2, 2, 1, 4, false, 0, 1.0f, 0.5f},
    {"bpassoz 2-2-1 random", 2, 2, 1, 4, false, 5, 1.0f, 0.5f},
    {"bpassoz m > 1 zero", 3, 5, 4, 7, false, 0, 1.5f, 0.2f},
    {"bpassoz m > 1 random", 9, 9, 9, 99, false, 42, 0.7f, 0.3f},
};

template <class N>
void fall_vorbereiten(N& netz, const Fall& fall) {
  netz.n = std::int16_t(fall.n);
  netz.q = std::int16_t(fall.q);
  netz.m = std::int16_t(fall.m);
  netz.beta = fall.beta;
  netz.lambda = fall.lambda;
  if constexpr (std::is_same_v<N, GitterNetz>) {
    netz.t = std::int16_t(fall.t * fall.t);
    gitter_erzeugen(netz, std::int16_t(fall.t));
  } else {
    netz.t = std::int16_t(fall.t);
    SplitMix64 daten(fall.saat + 1000);
    for (int mu = 1; mu <= netz.t; ++mu) {
      for (int i = 1; i <= netz.n; ++i) netz.x[i][mu] = daten.gleichverteilt(1.0f);
      for (int j = 1; j <= netz.m; ++j) netz.y[j][mu] = daten.gleichverteilt(1.0f) > 0 ? 1.0f : 0.0f;
    }
  }
  gewichte_nullen(netz);
  if (fall.saat != 0) {
    SplitMix64 zufall(fall.saat);
    gewichte_zufaellig(netz, zufall, 1.0f);
  }
}

// Several cycles in a row: t steps, then the error, against one cycle of the fast run.
template <class N>
void schritte_gegen_zyklen(const Fall& fall, Kerne kerne) {
  auto schrittweise = std::make_unique<N>();
  fall_vorbereiten(*schrittweise, fall);
  auto zyklisch = std::make_unique<N>(*schrittweise);
  Lernlauf<N> lauf(*zyklisch, kerne);
  Schrittwerte<N> werte;
  for (int zyklus = 1; zyklus <= 4; ++zyklus) {
    SCOPED_TRACE(testing::Message() << "cycle " << zyklus);
    for (int mu = 1; mu <= schrittweise->t; ++mu) lernschritt(*schrittweise, mu, werte);
    const float E_schritte = referenzfehler(*schrittweise);
    const float E_zyklus = lauf.zyklus();
    ASSERT_TRUE(gleich(E_schritte, E_zyklus)) << E_schritte << " vs " << E_zyklus;
    gewichte_gleich(*schrittweise, *zyklisch);
  }
}

TEST(Lernschritt, TSchritteSindEinZyklus) {
  for (const Fall& fall : kFaelle) {
    for (Kerne kerne : {Kerne::einer, Kerne::zwei}) {
      SCOPED_TRACE(testing::Message() << fall.name << (kerne == Kerne::einer ? ", one core" : ", two cores"));
      if (fall.gitter)
        schritte_gegen_zyklen<GitterNetz>(fall, kerne);
      else
        schritte_gegen_zyklen<AssozNetz>(fall, kerne);
    }
  }
}

// The recorded values are those of the weights before the step: net, h and o as ausgabe computes
// them, and e through the old output weights.
template <class N>
void aufzeichnung_pruefen(const Fall& fall) {
  auto netz = std::make_unique<N>();
  fall_vorbereiten(*netz, fall);
  const int schritt = sizeof(netz->x[0]) / sizeof(float);
  Schrittwerte<N> werte;
  for (int mu = 1; mu <= netz->t; ++mu) {
    const auto vorher = std::make_unique<N>(*netz);
    lernschritt(*netz, mu, werte);
    ASSERT_EQ(werte.mu, mu);
    const float* v = &vorher->x[0][mu];
    for (int p = 1; p <= netz->q; ++p) {
      ASSERT_TRUE(gleich(werte.net[p], netzeingabe(*vorher, p, v, schritt))) << "net, mu " << mu;
      float u = float(double(werte.net[p]) - double(vorher->theta[p]));
      ASSERT_TRUE(gleich(werte.h[p], transferfunktion(vorher->beta, u))) << "h, mu " << mu;
      float e = 0;
      for (int j = 1; j <= netz->m; ++j)
        e = float(double(e) + (double(vorher->y[j][mu]) - double(werte.o[j])) * double(vorher->g[p][j]));
      ASSERT_TRUE(gleich(werte.e[p], e)) << "e, mu " << mu;
    }
    for (int j = 1; j <= netz->m; ++j)
      ASSERT_TRUE(gleich(werte.o[j], ausgabe(*vorher, j, v, schritt))) << "o, mu " << mu;
  }
}

TEST(Lernschritt, ZeichnetDieWerteVorDerKorrekturAuf) {
  for (const Fall& fall : kFaelle) {
    SCOPED_TRACE(fall.name);
    if (fall.gitter)
      aufzeichnung_pruefen<GitterNetz>(fall);
    else
      aufzeichnung_pruefen<AssozNetz>(fall);
  }
}

}  // namespace
