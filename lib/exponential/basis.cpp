// The paths every machine has: two side by side in SSE2 registers on x86-64, plainly elsewhere (and in
// WebAssembly, where that is faster).
#include "exponential/schnellweg.h"

namespace exponential {

double skalar_basis(double x) { return skalar_mit<false>(x); }

// In WebAssembly two scalar chains side by side are faster than two lanes of f64x2: the lanes' table
// reads and the test of their masks cost more there than the vector saves (bpgitter q = 29, Pxy = 22,
// 5000 cycles in node: 2.0 to 2.6 s against 2.6 to 3.1 s). Each lane computes the same operations
// either way, so the bits are the same.
#if defined(__wasm__)
void reihe_basis(double* werte, int anzahl) { reihe_mit<1, false>(werte, anzahl); }
#else
void reihe_basis(double* werte, int anzahl) { reihe_mit<2, false>(werte, anzahl); }
#endif

}  // namespace exponential
