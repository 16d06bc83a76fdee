// The paths that compute exp_begrenzt, one by one, for the tests and the long check: each gives the
// same bits. The programs take the baseline for single values and, for rows, the fastest the processor
// has of baseline and AVX2; NN_EXP_PFAD=basis in the environment makes them take the baseline for rows
// too, and NN_EXP_PFAD=avx512 the AVX-512 path where the processor has it, so that each can be
// compared on one machine.
#pragma once

namespace exponential {

// The exact evaluation, slow: the measure for the others.
double genau(double x);

// The baseline of every machine: scalar, and two side by side (SSE2 on x86-64).
double skalar_basis(double x);
void reihe_basis(double* werte, int anzahl);

// With AVX2 and fused multiply-add, four side by side. Only where avx2_vorhanden().
void reihe_avx2(double* werte, int anzahl);
bool avx2_vorhanden();

// With AVX-512 (F, DQ, VL, BW) and fused multiply-add, eight side by side. Only where
// avx512_vorhanden().
void reihe_avx512(double* werte, int anzahl);
bool avx512_vorhanden();

// The name of the path the programs take for rows: "avx512", "avx2" or "basis".
const char* gewaehlter_pfad();

}  // namespace exponential
