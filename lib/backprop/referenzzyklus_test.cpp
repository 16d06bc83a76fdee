// The reference learning cycle: properties that follow from the rule itself.
#include "backprop/referenzzyklus.h"

#include <gtest/gtest.h>

#include "backprop/gitter.h"

namespace {

class Referenzzyklus : public testing::Test {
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

TEST_F(Referenzzyklus, ErsteKorrekturBeiPunktVier) {
  // From zero weights the outputs are 0, so targets 0 change nothing; association 4, the point
  // (0.75, 0), is the first with target 1 and sets every g[p][1] to lambda (h = 0.5, 2*lambda*1*0.5).
  netz.t = 3;
  referenzzyklus(netz);
  for (int p = 1; p <= netz.q; ++p) EXPECT_EQ(netz.g[p][1], 0.0f);
  netz.t = 4;
  referenzzyklus(netz);
  for (int p = 1; p <= netz.q; ++p) {
    EXPECT_EQ(netz.g[p][1], netz.lambda);
    EXPECT_EQ(netz.theta[p], 0.0f);
    EXPECT_EQ(netz.w[1][p], 0.0f);
    EXPECT_EQ(netz.w[2][p], 0.0f);
  }
}

TEST_F(Referenzzyklus, GleicheVerborgeneNeuronenBleibenGleich) {
  for (int zyklus = 0; zyklus < 20; ++zyklus) referenzzyklus(netz);
  EXPECT_NE(netz.w[1][1], 0.0f);
  for (int p = 2; p <= netz.q; ++p) {
    EXPECT_EQ(netz.w[1][p], netz.w[1][1]);
    EXPECT_EQ(netz.w[2][p], netz.w[2][1]);
    EXPECT_EQ(netz.theta[p], netz.theta[1]);
    EXPECT_EQ(netz.g[p][1], netz.g[1][1]);
  }
}

TEST_F(Referenzzyklus, OhneVerborgeneNeuronenZaehltDerFehlerDieEinsen) {
  netz.q = 0;
  referenzzyklus(netz);
  EXPECT_EQ(referenzfehler(netz), 13.0f);
}

TEST_F(Referenzzyklus, FehlerSinktImMittel) {
  float anfang = referenzfehler(netz);
  for (int zyklus = 0; zyklus < 200; ++zyklus) referenzzyklus(netz);
  EXPECT_LT(referenzfehler(netz), anfang);
}

}  // namespace
