// Compiled twice: with NN_ZERLEGUNG_FMA 0 as zerlegen_basis, and with NN_ZERLEGUNG_FMA 1 and fused
// multiply-add (-mavx2 -mfma) as zerlegen_fma, on processors that have it; elsewhere zerlegen_fma is
// the baseline.
#include "exponential/pruefung/zerlegung.h"

#include "exponential/schnellweg.h"

#if NN_ZERLEGUNG_FMA
#define NN_ZERLEGEN zerlegen_fma
#else
#define NN_ZERLEGEN zerlegen_basis
#endif

namespace exponential {

Zerlegt NN_ZERLEGEN(double x) {
  constexpr bool fma = NN_ZERLEGUNG_FMA;
  const Naeherung<1> n = naeherung<1, fma>(Spuren<1>::V{x});
  Spuren<1>::V y;
  return {n.yh[0], n.yl[0], long(n.k[0] >> 7), schnellweg<1, fma>(Spuren<1>::V{x}, y)[0] == 0};
}

#if !NN_ZERLEGUNG_FMA && !defined(__x86_64__)
Zerlegt zerlegen_fma(double x) { return zerlegen_basis(x); }
#endif

}  // namespace exponential
