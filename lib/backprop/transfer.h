// The sigmoid of the hidden neurons and its derivative, with the correctly rounded exponential that
// saturates instead of overflowing (exponential/exp_begrenzt.h). Both round their results to float.
//
// The rule is spelled here once: the exponent -beta*u, the sigmoid from its exponential and the
// derivative from the same exponential. The reference cycle and every fast path of the learning cycle
// use these three, and differ only in how often and how many at a time they take the exponential.
#pragma once

#include <cmath>

#include "backprop/genauigkeit.h"
#include "exponential/exp_begrenzt.h"

// The exponent of both: -(beta*u), evaluated in double.
inline double transferexponent(double beta, float u) { return -(beta * double(u)); }

// 1 / (1 + ex) for ex = exp(-beta*u), rounded to float.
inline float sigmoid_aus_exponential(double ex) { return float(1.0 / (1.0 + ex)); }

// beta*ex / ((1 + ex)*(1 + ex)) for ex = exp(-beta*u), multiplied as the rule writes it, rounded to
// float; 0 where the quotient of two saturated exponentials is not a number.
inline float ableitung_aus_exponential(double ex, double beta) {
  const double quotient = (ex * beta) / ((ex + 1.0) * (ex + 1.0));
  return std::isnan(quotient) ? 0.0f : float(quotient);
}

// 1 / (1 + exp(-beta*u)), rounded to float.
float transferfunktion(float beta, float u);
// Its derivative beta*exp(-beta*u) / ((1 + exp(-beta*u))^2), rounded to float; 0 where the quotient of
// two saturated exponentials is not a number. The exponential is taken once for its three appearances:
// it is correctly rounded, so each would give the same bits.
float ableitung(float beta, float u);
