// The image and vector memories: weight invariants after learning, 16-bit wrap-around, recall, and
// the detector that stops a recall going round in circles.
#include "gedaechtnis.h"

#include <gtest/gtest.h>

#include <random>

#include "bam.h"
#include "sechzehn_bit.h"
#include "wiederholung.h"

namespace {

TEST(SechzehnBit, ProdukteUndSummenBehaltenDieUnterenBits) {
  EXPECT_EQ(plus16(20000, 20000), -25536);
  EXPECT_EQ(plus16(-20000, -20000), 25536);
  EXPECT_EQ(mal16(200, 100), 20000);
  EXPECT_EQ(mal16(300, 300), 24464);  // 90000 - 65536
  EXPECT_EQ(mal16(-32768, -1), -32768);
  EXPECT_EQ(plus16(32767, 1), -32768);
}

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

TEST(Bam, AbrufDesGespeichertenPaares) {
  Bam<10> bam;
  bam.n = 3;
  bam.m = 2;
  const std::int16_t x[] = {0, 1, -1, 1}, y[] = {0, 1, -1};
  std::copy(x, x + 4, bam.x);
  std::copy(y, y + 3, bam.y);
  bam_lernen(bam);
  EXPECT_EQ(bam.w[2][1], -1);
  EXPECT_EQ(bam.w[3][2], -1);
  // From the inverse of x the inverse of y comes back.
  for (int i = 1; i <= 3; ++i) bam.x[i] = -x[i];
  for (int j = 1; j <= 2; ++j) bam.y[j] = -1;
  EXPECT_TRUE(vorwaerts(bam));
  rueckwaerts(bam);
  EXPECT_EQ(bam.y[1], -1);
  EXPECT_EQ(bam.y[2], 1);
  EXPECT_EQ(bam.x[2], 1);
  EXPECT_FALSE(vorwaerts(bam));
}

TEST(Wiederholung, FindetJedenKreisUndMeldetNieFalsch) {
  // A sequence that runs straight for `vorlauf` steps and then cycles with period `periode`.
  for (int vorlauf : {0, 1, 5, 33}) {
    for (int periode : {1, 2, 3, 7, 64, 100}) {
      Wiederholung<1> w;
      long gefunden = 0;
      for (long schritt = 1; schritt <= 10000 && gefunden == 0; ++schritt) {
        std::int16_t zustand =
            static_cast<std::int16_t>(schritt <= vorlauf ? -schritt : (schritt - vorlauf - 1) % periode);
        if (w.schon_gesehen(schritt, &zustand, 1)) gefunden = schritt;
      }
      ASSERT_GT(gefunden, vorlauf + periode) << vorlauf << " " << periode;
      EXPECT_LE(gefunden, 2 * (vorlauf + periode) + periode) << vorlauf << " " << periode;
    }
  }
  Wiederholung<1> w;
  for (long schritt = 1; schritt <= 30000; ++schritt) {
    std::int16_t zustand = static_cast<std::int16_t>(schritt);
    ASSERT_FALSE(w.schon_gesehen(schritt, &zustand, 1));
  }
}

}  // namespace
