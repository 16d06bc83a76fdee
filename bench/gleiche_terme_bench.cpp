// The latency of one sum of equal terms, as the learning cycle waits for it: each term depends on the
// sum before it (the next term plus the sum times a zero the compiler cannot see). "kette" is the same
// chain without the sum, to subtract. The terms are products of two floats, as in the output sum of
// one class: "zufaellig" a weight in [-2, 2] times an output in (0, 1), so that the binades' steps
// vary from one sum to the next; "gleitend" a term that moves a little from one association to the
// next, as in a learning run, where they mostly stay the same.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "backprop/gleiche_terme.h"

namespace {

constexpr int kTerme = 4096;

std::vector<double> terme(bool gleitend) {
  std::mt19937 zufall(11);
  std::uniform_real_distribution<float> gewicht(-2, 2), ausgabe(0, 1);
  std::vector<double> t(kTerme);
  for (int i = 0; i < kTerme; ++i) {
    t[i] = gleitend ? double(float(0.0586 + 1e-7 * i)) * double(float(0.5 + 0.004 * std::sin(0.05 * i)))
                    : double(gewicht(zufall)) * double(ausgabe(zufall));
  }
  return t;
}

template <class F>
void kette(benchmark::State& state, F summe) {
  const std::vector<double> t = terme(state.range(1) != 0);
  double null = 0;
  benchmark::DoNotOptimize(null);
  double o = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTerme; ++i) o = summe(t[i] + o * null);
  }
  benchmark::DoNotOptimize(o);
  state.SetItemsProcessed(state.iterations() * kTerme);
}

void leer(benchmark::State& state) {
  kette(state, [](double x) { return x; });
}

void schnell(benchmark::State& state) {
  const GleicheTerme g(int(state.range(0)));
  kette(state, [&g](double x) { return g.summe(x); });
}

void einzeln(benchmark::State& state) {
  const int anzahl = int(state.range(0));
  kette(state, [anzahl](double x) { return double(summe_gleicher_terme_einzeln(x, anzahl)); });
}

// Arguments: the count, and 0 for "zufaellig", 1 for "gleitend".
BENCHMARK(leer)->ArgsProduct({{0}, {0, 1}});
BENCHMARK(schnell)->ArgsProduct({{5, 9, 29, 32}, {0, 1}});
BENCHMARK(einzeln)->ArgsProduct({{5, 29}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
