#include "backprop/transfer.h"

#include <cmath>

float transferfunktion(float beta, float u) {
  return float(1.0 / (1.0 + exp_begrenzt(-(double(beta) * double(u)))));
}

float ableitung(float beta, float u) {
  const double zaehler = exp_begrenzt(-(double(beta) * double(u))) * double(beta);
  const double faktor1 = exp_begrenzt(-(double(beta) * double(u))) + 1.0;
  const double faktor2 = exp_begrenzt(-(double(beta) * double(u))) + 1.0;
  const double quotient = zaehler / (faktor2 * faktor1);
  return std::isnan(quotient) ? 0.0f : float(quotient);
}
