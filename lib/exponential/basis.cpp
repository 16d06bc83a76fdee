// The paths every machine has: two side by side in SSE2 registers on x86-64, plainly elsewhere (and in
// WebAssembly, where that is faster).
#include "exponential/schnellweg.h"

namespace exponential {

double skalar_basis(double x) { return skalar_mit<false>(x); }

// In WebAssembly independent scalar chains are faster than lanes of f64x2: the lanes' table reads and
// the test of their masks cost more there than the vector saves. Eight chains at a time let the engine
// overlap them best (bpgitter q = 29, Pxy = 22, 5000 cycles from r 7 1 in headless Chromium, medians of
// five alternating runs: two chains 1.98 s, four 1.86 s, eight 1.80 s). Each value goes through the
// same operations however many run beside it, so the bits are the same.
#if defined(__wasm__)
void reihe_basis(double* werte, int anzahl) {
  int i = 0;
  for (; i + 8 <= anzahl; i += 8) {
#pragma clang loop unroll(full)
    for (int b = 0; b < 8; ++b) vektor_mit<1, false>(werte + i + b);
  }
  for (; i + 4 <= anzahl; i += 4) {
#pragma clang loop unroll(full)
    for (int b = 0; b < 4; ++b) vektor_mit<1, false>(werte + i + b);
  }
  for (; i < anzahl; ++i) werte[i] = skalar_mit<false>(werte[i]);
}
#else
void reihe_basis(double* werte, int anzahl) { reihe_mit<2, false>(werte, anzahl); }
#endif

}  // namespace exponential
