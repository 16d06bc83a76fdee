/*
 * Computes the sigmoid and its slope independently, each taking its own exponential.
 */
#include "backprop/transfer.h"

float transferfunktion(float beta, float u) {
  return sigmoid_aus_exponential(exp_begrenzt(transferexponent(beta, u)));
}

// With u = 0 the exponential is 1, giving beta / 4.
float ableitung(float beta, float u) {
  return ableitung_aus_exponential(exp_begrenzt(transferexponent(beta, u)), double(beta));
}
