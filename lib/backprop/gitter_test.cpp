// The training data of bpgitter: the region function at chosen points and the grid's order.
#include "backprop/gitter.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
