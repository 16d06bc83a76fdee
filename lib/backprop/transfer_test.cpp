// The transfer function and its derivative: values at zero, saturation without NaN, and the derivative
// against a difference quotient.
#include "backprop/transfer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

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
  EXPECT_EQ(exp_begrenzt(1.0), 0x1.5bf0a8b145769p+1);  // e, correctly rounded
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

}  // namespace
