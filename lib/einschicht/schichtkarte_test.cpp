#include "einschicht/schichtkarte.h"

#include <gtest/gtest.h>

namespace {

// Keeps the pair (a, b) -> z with n = 2, m = 1.
void merken(Lernpaare& paare, float a, float b, float z) {
  const float x[3] = {0, a, b};
  const float y[2] = {0, z};
  lernpaar_merken(paare, x, y, 2, 1);
}

TEST(Lernpaare, JedeEingabeEinmalMitIhremLetztenZiel) {
  Lernpaare paare;
  merken(paare, 0, 0, 0);
  merken(paare, 1, 0, 1);
  merken(paare, 0, 0, 1);
  merken(paare, -0.0f, 0, 0.5f);  // -0 equals 0: the same input
  ASSERT_EQ(paare.anzahl, 2);
  EXPECT_EQ(paare.y[0][1], 0.5f);
  EXPECT_EQ(paare.x[1][1], 1.0f);
  EXPECT_EQ(paare.y[1][1], 1.0f);
}

TEST(Lernpaare, UeberDieGrenzeGehtDieAelteste) {
  Lernpaare paare;
  for (int k = 0; k < Lernpaare::kMax; ++k) merken(paare, float(k), 0, float(k));
  merken(paare, 5, 0, -5);  // known: stays in its place
  ASSERT_EQ(paare.anzahl, Lernpaare::kMax);
  EXPECT_EQ(paare.y[5][1], -5.0f);
  merken(paare, 1000, 0, 7);  // new: input 0 goes, the others move up
  ASSERT_EQ(paare.anzahl, Lernpaare::kMax);
  EXPECT_EQ(paare.x[0][1], 1.0f);
  EXPECT_EQ(paare.y[4][1], -5.0f);
  EXPECT_EQ(paare.x[Lernpaare::kMax - 1][1], 1000.0f);
  EXPECT_EQ(paare.y[Lernpaare::kMax - 1][1], 7.0f);
}

}  // namespace
