// The path for rows of values on processors with AVX-512 (F, DQ, VL, BW): this file alone is compiled
// for them, and only called where the processor has them. Eight lanes side by side, with fused
// multiply-add as in the AVX2 path; each lane computes the same operations, so the bits are the same.
#include "exponential/schnellweg.h"

namespace exponential {

// Rows of sixteen and eight as eight lanes; a rest of four or more (the programs' rows are mostly
// multiples of four) as four lanes rather than one by one.
void reihe_avx512(double* werte, int anzahl) {
  const int acht = anzahl / 8 * 8;
  reihe_mit<8, true>(werte, acht);
  reihe_mit<4, true>(werte + acht, anzahl - acht);
}

}  // namespace exponential
