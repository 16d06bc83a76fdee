// The sigmoid of the hidden neurons and its derivative, with the correctly rounded exponential that
// saturates instead of overflowing (exponential/exp_begrenzt.h). Both round their results to float.
#pragma once

#include "backprop/genauigkeit.h"
#include "exponential/exp_begrenzt.h"

// 1 / (1 + exp(-beta*u)), rounded to float.
float transferfunktion(float beta, float u);
// Its derivative beta*exp(-beta*u) / ((1 + exp(-beta*u))^2), rounded to float; 0 where the quotient of
// two saturated exponentials is not a number. The exponential is evaluated three times, as written.
float ableitung(float beta, float u);
