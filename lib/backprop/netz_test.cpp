// The random start weights of r: their values and the order in which they are drawn.
#include "backprop/netz.h"

#include <gtest/gtest.h>

#include <memory>

#include "zufall/zufall.h"

namespace {

// XOR's net of bpassoz from seed 1 with a = 1, computed beside the program with Python integers and
// float rounding: w[1][1], w[2][1], w[1][2], w[2][2], theta[1], theta[2], g[1][1], g[2][1].
TEST(GewichteZufaellig, KleinesNetzIstFest) {
  auto netz = std::make_unique<AssozNetz>();
  netz->n = 2;
  netz->q = 2;
  netz->m = 1;
  SplitMix64 zufall(1);
  gewichte_zufaellig(*netz, zufall, 1.0f);
  EXPECT_EQ(netz->w[1][1], 0x1.10a2d0p-3f);
  EXPECT_EQ(netz->w[2][1], 0x1.f75c68p-2f);
  EXPECT_EQ(netz->w[1][2], 0x1.e24e88p-1f);
  EXPECT_EQ(netz->w[2][2], -0x1.c7cf40p-4f);
  EXPECT_EQ(netz->theta[1], -0x1.c89580p-4f);
  EXPECT_EQ(netz->theta[2], 0x1.0d342cp-1f);
  EXPECT_EQ(netz->g[1][1], 0x1.8267b0p-1f);
  EXPECT_EQ(netz->g[2][1], 0x1.79eec0p-5f);
}

// n = 3, q = 2, m = 2 from seed 7 with a = 0.5: the order of the weight file, w by p outer and i inner,
// theta, g by j outer and p inner; nothing outside the sizes is touched.
TEST(GewichteZufaellig, ReihenfolgeDerGewichtsdatei) {
  auto netz = std::make_unique<AssozNetz>();
  netz->n = 3;
  netz->q = 2;
  netz->m = 2;
  SplitMix64 zufall(7);
  gewichte_zufaellig(*netz, zufall, 0.5f);
  const float erwartet[] = {-0x1.c341f0p-4f, -0x1.eecf10p-2f, 0x1.9a6100p-2f,  0x1.53aeb0p-4f,
                            -0x1.8598a0p-5f, -0x1.009508p-2f, -0x1.068780p-5f, -0x1.601950p-3f,
                            -0x1.768500p-2f, -0x1.63c5e0p-4f, -0x1.95f464p-2f, 0x1.d6e938p-2f};
  const float* gezogen[] = {&netz->w[1][1], &netz->w[2][1], &netz->w[3][1],  &netz->w[1][2],
                            &netz->w[2][2], &netz->w[3][2], &netz->theta[1], &netz->theta[2],
                            &netz->g[1][1], &netz->g[2][1], &netz->g[1][2],  &netz->g[2][2]};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(*gezogen[k], erwartet[k]) << "value " << k;
  int ausserhalb = 0;
  for (int a = 0; a < 10; ++a) {
    for (int b = 0; b < 10; ++b) {
      const bool innen_w = a >= 1 && a <= 3 && b >= 1 && b <= 2;
      const bool innen_g = a >= 1 && a <= 2 && b >= 1 && b <= 2;
      if (!innen_w) ausserhalb += netz->w[a][b] != 0;
      if (!innen_g) ausserhalb += netz->g[a][b] != 0;
    }
    if (a < 1 || a > 2) ausserhalb += netz->theta[a] != 0;
  }
  EXPECT_EQ(ausserhalb, 0);
}

// Two nets from the same seed are the same; another seed gives others.
TEST(GewichteZufaellig, GleicherStartwertGleicheGewichte) {
  auto a = std::make_unique<GitterNetz>(), b = std::make_unique<GitterNetz>(),
       c = std::make_unique<GitterNetz>();
  for (GitterNetz* netz : {a.get(), b.get(), c.get()}) {
    netz->n = 2;
    netz->q = 29;
    netz->m = 1;
  }
  SplitMix64 za(123), zb(123), zc(124);
  gewichte_zufaellig(*a, za, 2.0f);
  gewichte_zufaellig(*b, zb, 2.0f);
  gewichte_zufaellig(*c, zc, 2.0f);
  int anders = 0;
  for (int p = 1; p <= 29; ++p) {
    EXPECT_EQ(a->w[1][p], b->w[1][p]);
    EXPECT_EQ(a->w[2][p], b->w[2][p]);
    EXPECT_EQ(a->theta[p], b->theta[p]);
    EXPECT_EQ(a->g[p][1], b->g[p][1]);
    anders += a->w[1][p] != c->w[1][p];
  }
  EXPECT_GT(anders, 25);
}

}  // namespace
