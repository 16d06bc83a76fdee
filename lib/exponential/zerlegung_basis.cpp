/*
 * Evaluates the exponential with FUSED off and returns its pair, exponent and test verdict.
 */
#include "exponential/schnellweg.h"
#include "exponential/zerlegung.h"

namespace exponential {

Zerlegt zerlegen_basis(double x) {
  const Naeherung<1> n = naeherung<1, false>(Spuren<1>::V{x});
  Spuren<1>::V y;
  // The shift floors: k = -1 gives e = -1.
  return {n.yh[0], n.yl[0], long(n.k[0] >> 7), schnellweg<1, false>(Spuren<1>::V{x}, y)[0] == 0};
}

}  // namespace exponential

#if !defined(__x86_64__)
namespace exponential {
Zerlegt zerlegen_fma(double x) { return zerlegen_basis(x); }
}  // namespace exponential
#endif
