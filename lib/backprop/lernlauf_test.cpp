// The fast learning cycle against the reference cycle, side by side: after every cycle each weight,
// threshold and error must be the same to the bit (any NaN counts as the same), for random sizes,
// parameters and start weights.
#include "backprop/lernlauf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "backprop/gitter.h"
#include "backprop/referenzzyklus.h"

namespace {

enum class Start { null, verschieden, teils_gleich };

// The same bits, or both a NaN: a NaN's sign and payload depend on the machine and the compiler's
// operand order, and the programs print and save every NaN alike.
bool gleich(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

bool gleich(const float* a, const float* b, std::size_t anzahl) {
  for (std::size_t k = 0; k < anzahl; ++k)
    if (!gleich(a[k], b[k])) return false;
  return true;
}

template <class N>
void bits_gleich(const N& a, const N& b, int zyklus) {
  constexpr std::size_t kW = sizeof a.w / sizeof(float), kTheta = sizeof a.theta / sizeof(float);
  ASSERT_TRUE(gleich(&a.w[0][0], &b.w[0][0], kW)) << "w after cycle " << zyklus;
  ASSERT_TRUE(gleich(a.theta, b.theta, kTheta)) << "theta after cycle " << zyklus;
  ASSERT_TRUE(gleich(&a.g[0][0], &b.g[0][0], kW)) << "g after cycle " << zyklus;
}

template <class N>
void startgewichte(N& netz, Start start, std::mt19937& zufall) {
  gewichte_nullen(netz);
  if (start == Start::null) return;
  std::uniform_real_distribution<float> wert(-2, 2);
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) netz.w[i][p] = wert(zufall);
    netz.theta[p] = wert(zufall);
    for (int j = 1; j <= netz.m; ++j) netz.g[p][j] = wert(zufall);
  }
  if (start != Start::teils_gleich) return;
  // Copies of earlier neurons, and twins that differ only in the sign of a zero.
  for (int p = 2; p <= netz.q; ++p) {
    const int vorbild = int(zufall() % unsigned(p - 1)) + 1;
    if (zufall() % 2 == 0) continue;
    for (int i = 1; i <= netz.n; ++i) netz.w[i][p] = netz.w[i][vorbild];
    netz.theta[p] = netz.theta[vorbild];
    for (int j = 1; j <= netz.m; ++j) netz.g[p][j] = netz.g[vorbild][j];
    if (zufall() % 4 == 0) {
      netz.theta[vorbild] = 0.0f;
      netz.theta[p] = -0.0f;
    }
  }
}

// Runs `zyklen` cycles of the reference and the fast cycle from the same start, the fast ones on one core and
// with a helper on a second, and compares after each.
template <class N>
void vergleichen(const N& anfang, int zyklen) {
  auto referenz = std::make_unique<N>(anfang);
  auto allein = std::make_unique<N>(anfang);
  auto zu_zweit = std::make_unique<N>(anfang);
  Lernlauf<N> lauf_allein(*allein, Kerne::einer);
  Lernlauf<N> lauf_zu_zweit(*zu_zweit, Kerne::zwei);
  for (int zyklus = 1; zyklus <= zyklen; ++zyklus) {
    referenzzyklus(*referenz);
    const float E_referenz = referenzfehler(*referenz);
    for (auto [lauf, netz] :
         {std::pair{&lauf_allein, allein.get()}, std::pair{&lauf_zu_zweit, zu_zweit.get()}}) {
      SCOPED_TRACE(lauf == &lauf_allein ? "one core" : "two cores");
      const float E_schnell = lauf->zyklus();
      ASSERT_TRUE(gleich(E_schnell, E_referenz))
          << "E after cycle " << zyklus << ": " << E_schnell << " vs " << E_referenz;
      bits_gleich(*netz, *referenz, zyklus);
    }
  }
}

const float kBetas[] = {1.0f, 0.0f, -2.5f, 7.0f, 1e-3f, 60.0f};
const float kLambdas[] = {0.1f, 0.0f, -0.3f, 0.05f, 8.0f, 1e4f};

TEST(Lernlauf, BpgitterBitGleich) {
  std::mt19937 zufall(1);
  const int groessen[][2] = {{0, 3}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 5}, {29, 4}, {7, 22}, {29, 22}};
  auto netz = std::make_unique<GitterNetz>();
  netz->n = 2;
  netz->m = 1;
  for (const auto& groesse : groessen) {
    for (Start start : {Start::null, Start::verschieden, Start::teils_gleich}) {
      netz->q = std::int16_t(groesse[0]);
      netz->t = std::int16_t(groesse[1] * groesse[1]);
      gitter_erzeugen(*netz, std::int16_t(groesse[1]));
      netz->beta = kBetas[zufall() % std::size(kBetas)];
      netz->lambda = kLambdas[zufall() % std::size(kLambdas)];
      startgewichte(*netz, start, zufall);
      SCOPED_TRACE(testing::Message() << "q " << netz->q << " Pxy " << groesse[1] << " beta " << netz->beta
                                      << " lambda " << netz->lambda << " start " << int(start));
      // From zero, many cycles: the one class sums ever new equal terms.
      vergleichen(*netz, start == Start::null ? 30 : groesse[0] * groesse[1] > 200 ? 3 : 12);
    }
  }
}

TEST(Lernlauf, BpassozBitGleich) {
  std::mt19937 zufall(2);
  auto netz = std::make_unique<AssozNetz>();
  for (int versuch = 0; versuch < 60; ++versuch) {
    netz->n = std::int16_t(zufall() % 10);
    netz->q = std::int16_t(zufall() % 10);
    netz->m = std::int16_t(zufall() % 10);
    netz->t = std::int16_t(zufall() % 100);
    std::uniform_real_distribution<float> wert(-1, 2);
    for (int mu = 1; mu <= netz->t; ++mu) {
      for (int i = 1; i <= netz->n; ++i) netz->x[i][mu] = wert(zufall);
      for (int j = 1; j <= netz->m; ++j) netz->y[j][mu] = float(zufall() % 2);
    }
    netz->beta = versuch % 5 == 0 ? wert(zufall) * 3 : kBetas[zufall() % std::size(kBetas)];
    netz->lambda = versuch % 7 == 0 ? wert(zufall) : kLambdas[zufall() % std::size(kLambdas)];
    const Start start = Start(versuch % 3);
    startgewichte(*netz, start, zufall);
    SCOPED_TRACE(testing::Message() << "n " << netz->n << " q " << netz->q << " m " << netz->m << " t "
                                    << netz->t << " beta " << netz->beta << " lambda " << netz->lambda
                                    << " start " << int(start));
    vergleichen(*netz, 8);
  }
}

// The error pass for each number of neurons and each mix of its blocks (16, 4 and single associations),
// with targets equal to the outputs and no learning (lambda 0): the reference's E is then exactly 0, so
// any output sum rounded otherwise, even in one lane, shows in E. (g++ 12 once added such sums in
// double lanes, rounding only at the end; gcc12_slp_fehlersumme_nachweis.cpp.)
template <class N>
void fehlersumme_jeder_blockgroesse(int ausgaenge) {
  std::mt19937 zufall(3);
  auto netz = std::make_unique<N>();
  netz->n = 2;
  netz->m = std::int16_t(ausgaenge);
  netz->beta = 1.0f;
  netz->lambda = 0.0f;
  std::uniform_real_distribution<float> wert(-2, 2);
  for (int q = 1; q <= N::kMaxNeuronen; ++q) {
    for (int t : {1, 3, 4, 7, 16, 21, 38}) {
      netz->q = std::int16_t(q);
      netz->t = std::int16_t(t);
      startgewichte(*netz, Start::verschieden, zufall);
      const int schritt = sizeof netz->x[0] / sizeof(float);
      for (int mu = 1; mu <= t; ++mu) {
        for (int i = 1; i <= netz->n; ++i) netz->x[i][mu] = wert(zufall);
        for (int j = 1; j <= netz->m; ++j) netz->y[j][mu] = ausgabe(*netz, j, &netz->x[0][mu], schritt);
      }
      ASSERT_EQ(referenzfehler(*netz), 0.0f);
      SCOPED_TRACE(testing::Message() << "q " << q << " m " << ausgaenge << " t " << t);
      vergleichen(*netz, 1);
    }
  }
}

TEST(Lernlauf, FehlersummeJederBlockgroesse) {
  fehlersumme_jeder_blockgroesse<AssozNetz>(1);
  fehlersumme_jeder_blockgroesse<AssozNetz>(3);
  fehlersumme_jeder_blockgroesse<GitterNetz>(1);
}

// The error pass in blocks of 16 associations, then of 4, then single ones: counts of associations at
// and around the block boundaries, none among them, for each start.
TEST(Lernlauf, FehlerInBloeckenBitGleich) {
  std::mt19937 zufall(3);
  auto netz = std::make_unique<AssozNetz>();
  netz->n = 3;
  netz->q = 5;
  netz->m = 2;
  std::uniform_real_distribution<float> wert(-1, 2);
  for (int t : {0, 1, 3, 4, 5, 15, 16, 17, 20, 31, 32, 33, 48, 52, 99}) {
    netz->t = std::int16_t(t);
    for (int mu = 1; mu <= t; ++mu) {
      for (int i = 1; i <= netz->n; ++i) netz->x[i][mu] = wert(zufall);
      for (int j = 1; j <= netz->m; ++j) netz->y[j][mu] = float(zufall() % 2);
    }
    for (Start start : {Start::null, Start::verschieden, Start::teils_gleich}) {
      netz->beta = 1.0f;
      netz->lambda = 0.1f;
      startgewichte(*netz, start, zufall);
      SCOPED_TRACE(testing::Message() << "t " << t << " start " << int(start));
      vergleichen(*netz, 5);
    }
  }
}

TEST(Lernlauf, NullgewichteSindEineKlasse) {
  auto netz = std::make_unique<GitterNetz>();
  netz->n = 2;
  netz->m = 1;
  netz->q = 29;
  gewichte_nullen(*netz);
  EXPECT_EQ(Lernlauf<GitterNetz>(*netz, Kerne::zwei).klassen(), 1);  // and its helper ends unused
  netz->theta[7] = -0.0f;
  EXPECT_EQ(Lernlauf<GitterNetz>(*netz).klassen(), 2);
}

}  // namespace
