// Which path the programs take: chosen at the first call, by what the processor has, unless
// NN_EXP_PFAD=basis asks for the baseline (or NN_EXP_PFAD=avx2 for AVX2 where there is more). Every path
// gives the same bits, so the choice only changes the speed.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "exponential/exp_begrenzt.h"
#include "exponential/pfade.h"

namespace exponential {

#if !defined(__x86_64__)
// Without x86-64 the baseline is all there is.
void reihe_avx2(double* werte, int anzahl) { reihe_basis(werte, anzahl); }
void reihe_avx512(double* werte, int anzahl) { reihe_basis(werte, anzahl); }
#endif

bool avx2_vorhanden() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

bool avx512_vorhanden() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return avx2_vorhanden() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
#else
  return false;
#endif
}

namespace {

enum class Pfad { basis, avx2, avx512 };

// The fastest the processor has, or a slower one NN_EXP_PFAD asks for.
Pfad pfad() {
  static const Pfad gewaehlt = [] {
    const char* wunsch = std::getenv("NN_EXP_PFAD");
    const bool nur_basis = wunsch != nullptr && std::strcmp(wunsch, "basis") == 0;
    const bool hoechstens_avx2 = wunsch != nullptr && std::strcmp(wunsch, "avx2") == 0;
    if (nur_basis || !avx2_vorhanden()) return Pfad::basis;
    if (hoechstens_avx2 || !avx512_vorhanden()) return Pfad::avx2;
    return Pfad::avx512;
  }();
  return gewaehlt;
}

double skalar_zuerst(double x);
void reihe_zuerst(double* werte, int anzahl);

}  // namespace

// They start with a function that chooses and then stands aside, so that the choice does not depend on
// the order in which the program's parts are initialised.
std::atomic<double (*)(double)> skalar_zeiger{skalar_zuerst};
std::atomic<void (*)(double*, int)> reihe_zeiger{reihe_zuerst};

namespace {

// One value at a time the baseline is the faster: with the chain of dependent operations that one
// exponential is, the code compiled for AVX2 with fused multiply-add took longer on the development
// machine (14.7 against 12.8 ns from argument to result), so the scalar path is always the baseline.
double skalar_zuerst(double x) {
  skalar_zeiger.store(skalar_basis, std::memory_order_relaxed);
  return skalar_basis(x);
}

void reihe_zuerst(double* werte, int anzahl) {
  const Pfad p = pfad();
  reihe_zeiger.store(p == Pfad::avx512 ? reihe_avx512
                     : p == Pfad::avx2 ? reihe_avx2
                                       : reihe_basis,
                     std::memory_order_relaxed);
  reihe_zeiger.load(std::memory_order_relaxed)(werte, anzahl);
}

}  // namespace

const char* gewaehlter_pfad() {
  const Pfad p = pfad();
  return p == Pfad::avx512 ? "avx512" : p == Pfad::avx2 ? "avx2" : "basis";
}

}  // namespace exponential
