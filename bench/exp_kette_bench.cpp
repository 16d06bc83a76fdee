// The exponential's latency and throughput. Kette: a chain of dependent calls, each argument formed
// from the result before it (x = d + y*0, the next of 4096 arguments d between -20 and 20), which is
// what the learning core waits for from zero start; "Kette/ohne" is the same chain through a function
// that only returns its argument, the part of each step that is not the exponential. Reihe: rows of
// eight independent values, as the learning core hands them over, per value.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "exponential/exp_begrenzt.h"
#include "exponential/pfade.h"

namespace {

const std::vector<double>& argumente() {
  static const std::vector<double> werte = [] {
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> wert(-20, 20);
    std::vector<double> w(4096);
    for (double& x : w) x = wert(zufall);
    return w;
  }();
  return werte;
}

double nur_zurueck(double x) { return x; }

void kette(benchmark::State& zustand, double (*f)(double)) {
  const std::vector<double>& d = argumente();
  double (*volatile zeiger)(double) = f;  // called through a pointer, as exp_begrenzt is
  double (*g)(double) = zeiger;
  double x = 0;
  for (auto _ : zustand) {
    for (double a : d) x = a + g(x) * 0.0;
  }
  benchmark::DoNotOptimize(x);
  zustand.SetItemsProcessed(zustand.iterations() * std::int64_t(d.size()));
}

void reihe(benchmark::State& zustand, void (*f)(double*, int)) {
  if (f == exponential::reihe_avx2 && !exponential::avx2_vorhanden()) {
    zustand.SkipWithError("the processor has no AVX2 with fused multiply-add");
    return;
  }
  const std::vector<double>& d = argumente();
  std::vector<double> werte(d.size());
  for (auto _ : zustand) {
    werte = d;
    for (size_t i = 0; i < werte.size(); i += 8) f(werte.data() + i, 8);
    benchmark::DoNotOptimize(werte.data());
  }
  zustand.SetItemsProcessed(zustand.iterations() * std::int64_t(d.size()));
}

}  // namespace

BENCHMARK_CAPTURE(kette, ohne, nur_zurueck);
BENCHMARK_CAPTURE(kette, skalar_basis, exponential::skalar_basis);
BENCHMARK_CAPTURE(kette, exp_begrenzt, exp_begrenzt);
BENCHMARK_CAPTURE(reihe, reihe_basis, exponential::reihe_basis);
BENCHMARK_CAPTURE(reihe, reihe_avx2, exponential::reihe_avx2);

BENCHMARK_MAIN();
