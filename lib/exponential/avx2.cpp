// The path for rows of values on processors with AVX2 and fused multiply-add: this file alone is compiled for
// them, and only called where the processor has both.
#include "exponential/schnellweg.h"

namespace exponential {

void reihe_avx2(double* werte, int anzahl) { reihe_mit<4, true>(werte, anzahl); }

}  // namespace exponential
