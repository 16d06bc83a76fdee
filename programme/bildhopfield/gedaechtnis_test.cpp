// The third-order image memory: weight invariants after learning, 16-bit wrap-around of the weights, and
// recall of a learned image.
#include "gedaechtnis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

class Hopfield : public testing::Test {
 protected:
  Bildgedaechtnis g;
  std::mt19937 zufall{42};
  void zufallsbild() {
    for (int i = 1; i <= g.n; ++i) g.x[i] = zufall() % 2 ? 1 : -1;
  }
};

TEST_F(Hopfield, DreiPixelNachEinemLernen) {
  g.n = 3;
  gedaechtnis_nullen(g);
  g.x[1] = 1, g.x[2] = -1, g.x[3] = -1;
  bild_lernen(g);
  EXPECT_EQ(g.w1[1], 1);
  EXPECT_EQ(g.w1[2], -1);
  EXPECT_EQ(g.w1[3], -1);
  EXPECT_EQ(g.w2[1][2], -1);
  EXPECT_EQ(g.w2[2][1], -1);
  EXPECT_EQ(g.w2[1][3], -1);
  EXPECT_EQ(g.w2[2][3], 1);
  EXPECT_EQ(g.w2[3][2], 1);
  const int ordnungen[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (const auto& o : ordnungen) EXPECT_EQ(g.w3[o[0]][o[1]][o[2]], 1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(g.w2[i][i], 0);
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(g.w3[i][i][j], 0);
      EXPECT_EQ(g.w3[i][j][i], 0);
      EXPECT_EQ(g.w3[j][i][i], 0);
    }
  }
}

TEST_F(Hopfield, SymmetrieNachVielenBildern) {
  g.n = 20;
  gedaechtnis_nullen(g);
  for (int bild = 0; bild < 7; ++bild) {
    zufallsbild();
    bild_lernen(g);
  }
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(g.w2[i][i], 0);
    for (int j = 1; j <= 20; ++j) {
      EXPECT_EQ(g.w2[i][j], g.w2[j][i]);
      for (int k = 1; k <= 20; ++k) {
        const std::int16_t w = g.w3[i][j][k];
        if (i == j || j == k || i == k) {
          EXPECT_EQ(w, 0) << i << " " << j << " " << k;
        } else {
          EXPECT_EQ(w, g.w3[i][k][j]);
          EXPECT_EQ(w, g.w3[j][i][k]);
          EXPECT_EQ(w, g.w3[j][k][i]);
          EXPECT_EQ(w, g.w3[k][i][j]);
          EXPECT_EQ(w, g.w3[k][j][i]);
        }
      }
    }
  }
}

TEST_F(Hopfield, GelerntesBildIstStabilUndWirdAusGestoertemWiederhergestellt) {
  g.n = 20;
  gedaechtnis_nullen(g);
  zufallsbild();
  std::int16_t bild[21];
  std::copy(g.x, g.x + 21, bild);
  bild_lernen(g);
  EXPECT_FALSE(durchlauf(g));
  for (int k = 1; k <= 20; ++k) {
    std::copy(bild, bild + 21, g.x);
    g.x[k] = -g.x[k];
    EXPECT_TRUE(durchlauf(g)) << k;
    EXPECT_TRUE(std::equal(bild + 1, bild + 21, g.x + 1)) << k;
    EXPECT_FALSE(durchlauf(g)) << k;
  }
}

TEST_F(Hopfield, GewichteLaufenSechzehnBitUm) {
  g.n = 3;
  gedaechtnis_nullen(g);
  g.x[1] = g.x[2] = g.x[3] = 1;
  for (int mal = 0; mal < 32768; ++mal) bild_lernen(g);
  EXPECT_EQ(g.w1[1], -32768);
  EXPECT_EQ(g.w2[1][2], -32768);
  EXPECT_EQ(g.w3[3][1][2], -32768);
}

}  // namespace
