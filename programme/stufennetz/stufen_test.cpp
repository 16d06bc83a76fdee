// The step function and the step-unit network built from the region function's samples.
#include "stufen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "einschicht/stufe.h"

namespace {

TEST(Stufe, SchrankeMinusEinHunderttausendstel) {
  struct {
    float u;
    float erwartet;
  } const faelle[] = {
      {0.0f, 1},
      {-0.0f, 1},
      {1.0f, 1},
      {-0.000009f, 1},
      {-0.0000101f, 0},
      {-1.0f, 0},
      {-INFINITY, 0},
      {NAN, 0},
      // The float nearest to -0.00001 lies just above the double bound.
      {-0.00001f, 1},
  };
  for (const auto& f : faelle) EXPECT_EQ(stufe(f.u), f.erwartet) << f.u;
  // The largest float at or below the bound gives 0.
  EXPECT_EQ(stufe(std::nextafter(-0.00001f, -1.0f)), 0);
}

class Netzausgabe : public testing::Test {
 protected:
  Stufennetz netz;
  void bauen(int Pxy) {
    netz.Pxy = static_cast<std::int16_t>(Pxy);
    netz_bauen(netz);
  }
};

TEST_F(Netzausgabe, PunkteBeiFuenfAbtastpunkten) {
  bauen(5);
  struct {
    float x1, x2, y;
  } const faelle[] = {
      {0.75f, 0.5f, 1}, {0.25f, 0.5f, 1}, {0.6f, 0.3f, 0}, {1.2f, 0.5f, 0}, {0.875f, 0.5f, 0.5f},
      {0, 0, 0},        {0, 1, 1},        {1, 0, 1},       {1, 1, 0},
  };
  for (const auto& f : faelle) EXPECT_EQ(netzausgabe(netz, f.x1, f.x2), f.y) << f.x1 << ", " << f.x2;
}

TEST_F(Netzausgabe, FehlerNullFuerJedesPxy) {
  for (int Pxy = 2; Pxy <= Stufennetz::kMaxPxy; ++Pxy) {
    bauen(Pxy);
    EXPECT_EQ(fehler(netz), 0.0f) << "Pxy = " << Pxy;
  }
}

TEST_F(Netzausgabe, ZwischenAbtastpunktenDerNaechsteAbtastwert) {
  // Points a third of a grid step off every sampling point take that point's sample; beyond half a
  // step outside the square the output is 0.
  bauen(5);
  const float schritt = 0.25f;
  for (int a = 1; a <= 5; ++a) {
    for (int b = 1; b <= 5; ++b) {
      for (float d1 : {-schritt / 3, schritt / 3}) {
        for (float d2 : {-schritt / 3, schritt / 3}) {
          float x1 = netz.px[a] + d1, x2 = netz.py[b] + d2;
          EXPECT_EQ(netzausgabe(netz, x1, x2), netz.ziel[1][a][b]) << x1 << ", " << x2;
        }
      }
    }
  }
  EXPECT_EQ(netzausgabe(netz, -0.2f, 0.5f), 0);
  EXPECT_EQ(netzausgabe(netz, 0.5f, 1.2f), 0);
}

TEST(Zielfunktion, RandUndQuadrat) {
  struct {
    float x1, x2, ziel;
  } const faelle[] = {
      {0.5f, 1, 0},     {0.75f, 0.75f, 0}, {1, 0.5f, 0},      {0.5f, 0.25f, 0}, {0.75f, 0, 1},
      {1.00009f, 0, 1}, {1.001f, 0, 0},    {0, -0.00005f, 0}, {-0.25f, 1, 0},   {0, 1, 1},
  };
  for (const auto& f : faelle) EXPECT_EQ(zielfunktion(f.x1, f.x2), f.ziel) << f.x1 << ", " << f.x2;
  // The float nearest to 1.0001 lies above the double bound 1.0001.
  EXPECT_EQ(zielfunktion(1.0001f, 0), 0);
}

}  // namespace
