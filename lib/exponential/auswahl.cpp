// Which path the programs take: chosen at the first call, by what the processor has, unless
// NN_EXP_PFAD asks for another (basis, avx512). Every path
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

// AVX2 where the processor has it, else the baseline; NN_EXP_PFAD=basis asks for the baseline, and
// NN_EXP_PFAD=avx512 for AVX-512 where the processor has it. AVX-512 is not the default: on the
// development machine (AMD EPYC, which runs a 512-bit operation as two of 256 bits) a row took longer
// with it than with AVX2 (16 values 53 against 44 ns, 64 values 178 against 153 ns), and so did the
// learning cycle compiled for it (backprop/lernlauf_avx512.cpp).
Pfad pfad() {
  static const Pfad gewaehlt = [] {
    const char* wunsch = std::getenv("NN_EXP_PFAD");
    auto verlangt = [wunsch](const char* name) {
      return wunsch != nullptr && std::strcmp(wunsch, name) == 0;
    };
    if (verlangt("basis") || !avx2_vorhanden()) return Pfad::basis;
    if (verlangt("avx512") && avx512_vorhanden()) return Pfad::avx512;
    return Pfad::avx2;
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
