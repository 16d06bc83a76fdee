// The paths every machine has: two side by side in SSE2 registers on x86-64, plainly elsewhere.
#include "exponential/schnellweg.h"

namespace exponential {

double skalar_basis(double x) { return skalar_mit<false>(x); }

void reihe_basis(double* werte, int anzahl) { reihe_mit<2, false>(werte, anzahl); }

}  // namespace exponential
