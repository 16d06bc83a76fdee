// The numeric core of the backpropagation programs: region function, grid, transfer function and the
// properties of a learning cycle that follow from the rule itself.
#include "backprop/backprop.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "backprop/gitter.h"

namespace {

TEST(Zielfunktion, AnGitterpunkten) {
  struct {
    float x1, x2, ziel;
  } const faelle[] = {
      {0, 0, 0},     {0.5f, 0.25f, 0},  {0.5f, 0.5f, 1},   {0.75f, 0, 1},    {1, 0, 1},
      {0, 1, 1},     {0.75f, 0.75f, 0}, {0.5f, 1, 0},      {1, 1, 0},        {0.5f, 0.26f, 1},
      {0.51f, 0, 1}, {1, 0.5f, 0},      {0.25f, 0.25f, 0}, {0.25f, 0.5f, 1},
  };
  for (const auto& f : faelle) EXPECT_EQ(zielfunktion(f.x1, f.x2), f.ziel) << f.x1 << ", " << f.x2;
}

// The targets of the grid row by row from x2 = 1 down to x2 = 0, x1 ascending within a row.
std::string zielbild(std::int16_t Pxy) {
  static GitterNetz netz;
  gitter_erzeugen(netz, Pxy);
  std::string bild;
  for (int k2 = Pxy; k2 >= 1; --k2) {
    for (int k1 = 1; k1 <= Pxy; ++k1) bild += netz.y[1][(k2 - 1) * Pxy + k1] == 1 ? '1' : '0';
    bild += '/';
  }
  return bild;
}

TEST(Gitter, ZieleUndReihenfolge) {
  EXPECT_EQ(zielbild(5), "11000/11100/11110/00011/00011/");
  EXPECT_EQ(zielbild(3), "100/110/001/");
  static GitterNetz netz;
  gitter_erzeugen(netz, 5);
  EXPECT_EQ(netz.x[1][2], 0.25f);  // the first coordinate runs fastest
  EXPECT_EQ(netz.x[2][2], 0.0f);
  EXPECT_EQ(netz.x[1][6], 0.0f);
  EXPECT_EQ(netz.x[2][6], 0.25f);
  EXPECT_EQ(netz.x[1][25], 1.0f);
  EXPECT_EQ(netz.x[2][25], 1.0f);
  gitter_erzeugen(netz, 22);
  EXPECT_EQ(netz.x[1][484], 1.0f);
  EXPECT_EQ(netz.x[1][2], float(1.0 / 21.0));
}

TEST(Transferfunktion, BeiNullUndOhneSteigung) {
  for (float beta : {1.0f, 2.5f, -3.0f, 0.0f, 1e30f}) {
    EXPECT_EQ(transferfunktion(beta, 0), 0.5f) << beta;
    EXPECT_EQ(ableitung(beta, 0), float(double(beta) / 4.0)) << beta;
  }
  for (float u : {-1e30f, -5.0f, 0.3f, 7.0f, FLT_MAX}) {
    EXPECT_EQ(transferfunktion(0, u), 0.5f) << u;
    EXPECT_EQ(ableitung(0, u), 0.0f) << u;
  }
}

TEST(Transferfunktion, SaettigungOhneNaN) {
  // beta*u far negative: exp(-beta*u) is the largest double, so the output is 0, as is its slope.
  // beta*u far positive: exp gives 0, the output is 1 and the slope 0.
  struct {
    float beta, u, h, a;
  } const faelle[] = {
      {1, -1000, 0, 0}, {1, 1000, 1, 0},  {FLT_MAX, -FLT_MAX, 0, 0}, {FLT_MAX, FLT_MAX, 1, 0},
      {-2, 500, 0, 0},  {-2, -500, 1, 0}, {1e-3f, -1e6f, 0, 0},      {0.5f, 1e20f, 1, 0},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(transferfunktion(f.beta, f.u), f.h) << f.beta << " * " << f.u;
    EXPECT_EQ(ableitung(f.beta, f.u), f.a) << f.beta << " * " << f.u;
  }
  // At the saturation bounds themselves and just inside them the results stay numbers.
  for (double grenze : {709.7822265625, -708.39599609375, 709.78, -708.39}) {
    float u = float(grenze);
    EXPECT_FALSE(std::isnan(transferfunktion(-1, u)));
    EXPECT_FALSE(std::isnan(ableitung(-1, u)));
    EXPECT_FALSE(std::isnan(ableitung(-2, u)));
  }
  EXPECT_EQ(exp_begrenzt(709.7822265625), DBL_MAX);
  EXPECT_EQ(exp_begrenzt(-708.39599609375), 0.0);
  EXPECT_EQ(exp_begrenzt(1.0), std::exp(1.0));
}

TEST(Transferfunktion, AbleitungStimmtMitDifferenzenquotient) {
  for (float beta : {0.5f, 1.0f, 3.0f}) {
    for (float u : {-2.0f, -0.5f, 0.25f, 1.5f}) {
      double d = 1e-3;
      double quotient =
          (double(transferfunktion(beta, float(u + d))) - transferfunktion(beta, float(u - d))) / (2 * d);
      EXPECT_NEAR(ableitung(beta, u), quotient, 1e-3) << beta << ", " << u;
    }
  }
}

class Lernzyklus : public testing::Test {
 protected:
  GitterNetz netz;
  void SetUp() override {
    netz.n = 2;
    netz.m = 1;
    netz.q = 4;
    netz.beta = 1;
    netz.lambda = 0.25f;
    netz.t = 25;
    gitter_erzeugen(netz, 5);
    gewichte_nullen(netz);
  }
};

TEST_F(Lernzyklus, ErsteKorrekturBeiPunktVier) {
  // From zero weights the outputs are 0, so targets 0 change nothing; association 4, the point
  // (0.75, 0), is the first with target 1 and sets every g[p][1] to lambda (h = 0.5, 2*lambda*1*0.5).
  netz.t = 3;
  lernzyklus_wie_beschrieben(netz);
  for (int p = 1; p <= netz.q; ++p) EXPECT_EQ(netz.g[p][1], 0.0f);
  netz.t = 4;
  lernzyklus_wie_beschrieben(netz);
  for (int p = 1; p <= netz.q; ++p) {
    EXPECT_EQ(netz.g[p][1], netz.lambda);
    EXPECT_EQ(netz.theta[p], 0.0f);
    EXPECT_EQ(netz.w[1][p], 0.0f);
    EXPECT_EQ(netz.w[2][p], 0.0f);
  }
}

TEST_F(Lernzyklus, GleicheVerborgeneNeuronenBleibenGleich) {
  for (int zyklus = 0; zyklus < 20; ++zyklus) lernzyklus_wie_beschrieben(netz);
  EXPECT_NE(netz.w[1][1], 0.0f);
  for (int p = 2; p <= netz.q; ++p) {
    EXPECT_EQ(netz.w[1][p], netz.w[1][1]);
    EXPECT_EQ(netz.w[2][p], netz.w[2][1]);
    EXPECT_EQ(netz.theta[p], netz.theta[1]);
    EXPECT_EQ(netz.g[p][1], netz.g[1][1]);
  }
}

TEST_F(Lernzyklus, OhneVerborgeneNeuronenZaehltDerFehlerDieEinsen) {
  netz.q = 0;
  lernzyklus_wie_beschrieben(netz);
  EXPECT_EQ(fehler_wie_beschrieben(netz), 13.0f);
}

TEST_F(Lernzyklus, FehlerSinktImMittel) {
  float anfang = fehler_wie_beschrieben(netz);
  for (int zyklus = 0; zyklus < 200; ++zyklus) lernzyklus_wie_beschrieben(netz);
  EXPECT_LT(fehler_wie_beschrieben(netz), anfang);
}

}  // namespace
