// The paths for processors with AVX2 and fused multiply-add: this file alone is compiled for them,
// and only called where the processor has both.
#include "exponential/schnellweg.h"

namespace exponential {

double skalar_avx2(double x) { return skalar_mit<true>(x); }

void reihe_avx2(double* werte, int anzahl) { reihe_mit<4, true>(werte, anzahl); }

}  // namespace exponential
