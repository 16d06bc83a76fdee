// One learning cycle (corrections and error) of the backpropagation core: the reference cycle, the
// fast Lernlauf on one core, and the fast Lernlauf as the programs run it (the error on a second core
// when the process may use two), for both programs at a large and a small size, from zero start weights
// (as after veraendern) and from distinct ones (as after einlesen of a file whose hidden neurons
// differ). All run the same number of cycles from the same start, so they see the same networks; the
// table at the end gives the speed-ups, measured in this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "backprop/gitter.h"
#include "backprop/lernlauf.h"
#include "backprop/referenzzyklus.h"

namespace {

template <class N>
void start_waehlen(N& netz, bool verschieden) {
  gewichte_nullen(netz);
  if (!verschieden) return;
  std::mt19937 zufall(7);
  std::uniform_real_distribution<float> wert(-0.5f, 0.5f);
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) netz.w[i][p] = wert(zufall);
    netz.theta[p] = wert(zufall);
    for (int j = 1; j <= netz.m; ++j) netz.g[p][j] = wert(zufall);
  }
}

std::unique_ptr<GitterNetz> gitternetz(int q, int Pxy, bool verschieden) {
  auto netz = std::make_unique<GitterNetz>();
  netz->n = 2;
  netz->m = 1;
  netz->q = std::int16_t(q);
  netz->t = std::int16_t(Pxy * Pxy);
  netz->beta = 1;
  netz->lambda = 0.02f;
  gitter_erzeugen(*netz, std::int16_t(Pxy));
  start_waehlen(*netz, verschieden);
  return netz;
}

std::unique_ptr<AssozNetz> assoznetz(int n, int q, int t, bool verschieden) {
  auto netz = std::make_unique<AssozNetz>();
  netz->n = std::int16_t(n);
  netz->q = std::int16_t(q);
  netz->m = 9;
  netz->t = std::int16_t(t);
  netz->beta = 1;
  netz->lambda = 0.02f;
  std::mt19937 zufall(3);
  for (int mu = 1; mu <= t; ++mu) {
    for (int i = 1; i <= n; ++i) netz->x[i][mu] = float(zufall() % 2);
    for (int j = 1; j <= 9; ++j) netz->y[j][mu] = float(zufall() % 2);
  }
  start_waehlen(*netz, verschieden);
  return netz;
}

template <class N>
void referenz(benchmark::State& state, const N& anfang) {
  auto netz = std::make_unique<N>(anfang);
  referenzzyklus(*netz);  // the first cycle untimed, as for the fast one
  benchmark::DoNotOptimize(referenzfehler(*netz));
  for (auto _ : state) {
    referenzzyklus(*netz);
    benchmark::DoNotOptimize(referenzfehler(*netz));
  }
}

template <class N>
void schnell(benchmark::State& state, const N& anfang, Kerne kerne) {
  auto netz = std::make_unique<N>(anfang);
  Lernlauf<N> lauf(*netz, kerne);
  // The first cycle untimed: with a helper it also starts the corrections of the next cycle, which
  // every later cycle finds done.
  benchmark::DoNotOptimize(lauf.zyklus());
  for (auto _ : state) benchmark::DoNotOptimize(lauf.zyklus());
}

// Keeps the median time of every benchmark for the table of ratios.
class Sammler : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> median;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

template <class N>
void paar(const std::string& name, std::unique_ptr<N> anfang, int zyklen, std::vector<std::string>& namen) {
  std::shared_ptr<N> netz(std::move(anfang));
  benchmark::RegisterBenchmark((name + "/referenz").c_str(),
                               [netz](benchmark::State& s) { referenz(s, *netz); })
      ->Iterations(zyklen)
      ->Repetitions(9)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMicrosecond);
  for (auto [art, kerne] : {std::pair{"/ein_kern", Kerne::einer}, std::pair{"/schnell", Kerne::verfuegbar}}) {
    benchmark::RegisterBenchmark((name + art).c_str(),
                                 [netz, kerne = kerne](benchmark::State& s) { schnell(s, *netz, kerne); })
        ->Iterations(zyklen)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
  }
  namen.push_back(name);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> namen;
  for (bool verschieden : {false, true}) {
    const std::string start = verschieden ? "verschieden" : "null";
    paar("bpgitter_q29_Pxy22_" + start, gitternetz(29, 22, verschieden), 100, namen);
    paar("bpgitter_q5_Pxy10_" + start, gitternetz(5, 10, verschieden), 400, namen);
    paar("bpgitter_q2_Pxy3_" + start, gitternetz(2, 3, verschieden), 4000, namen);
    paar("bpassoz_n9_q9_m9_t99_" + start, assoznetz(9, 9, 99, verschieden), 200, namen);
    paar("bpassoz_n2_q5_m9_t99_" + start, assoznetz(2, 5, 99, verschieden), 400, namen);
  }
  // Repetitions of all benchmarks interleaved at random, so that a slow spell of the machine falls on
  // the reference and the fast cycle alike rather than on one of them.
  std::vector<char*> argumente(argv, argv + argc);
  std::string mischen = "--benchmark_enable_random_interleaving=true";
  argumente.insert(argumente.begin() + 1, mischen.data());
  int anzahl = int(argumente.size());
  argumente.push_back(nullptr);
  benchmark::Initialize(&anzahl, argumente.data());
  Sammler sammler;
  benchmark::RunSpecifiedBenchmarks(&sammler);
  std::printf("\n%-32s %10s %16s %8s %16s %8s\n", "one learning cycle [us]", "reference", "fast, one core",
              "", "fast", "");
  for (const std::string& name : namen) {
    const double a = sammler.median[name + "/referenz"], b = sammler.median[name + "/ein_kern"],
                 c = sammler.median[name + "/schnell"];
    if (a > 0 && b > 0 && c > 0)
      std::printf("%-32s %10.1f %16.1f %7.1fx %16.1f %7.1fx\n", name.c_str(), a, b, a / b, c, a / c);
  }
  std::printf("\n\"fast\" computes the error of a cycle on a second core when the process may use two.\n");
  benchmark::Shutdown();
  return 0;
}
