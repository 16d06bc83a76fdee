// The sigmoid of the hidden neurons and its derivative, with an exponential that saturates instead of
// overflowing. Both round their results to float.
#pragma once

#include <cmath>

#include "backprop/genauigkeit.h"

// The exponential, saturated so that it never overflows: the largest double from 709.7822265625 on,
// 0 from -708.39599609375 down.
inline double exp_begrenzt(double argument) {
  if (argument >= 709.7822265625) return 1.7976931348623157e308;
  if (argument <= -708.39599609375) return 0.0;
  return std::exp(argument);
}

// 1 / (1 + exp(-beta*u)), rounded to float.
float transferfunktion(float beta, float u);
// Its derivative beta*exp(-beta*u) / ((1 + exp(-beta*u))^2), rounded to float; 0 where the quotient of
// two saturated exponentials is not a number. The exponential is evaluated three times, as written.
float ableitung(float beta, float u);
