// The long check of the exponential: exp_langlauf [ANZAHL [SAAT]] compares every path with MPFR on
// ANZAHL arguments (default 10^9) drawn as in the tests, on all CPUs, and prints what it found. Exit
// status 1 if any result differs.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "exponential/pfade.h"
#include "exponential/pruefung/mpfr_vergleich.h"
#include "exponential/pruefung/zerlegung.h"
#include "exponential/schnellweg.h"

namespace {

using namespace exponential;

constexpr int kReihe = 64;  // arguments per row call

struct Ergebnis {
  std::uint64_t geprueft = 0, falsch = 0, genau = 0;  // genau: in the fast range, but not certain
};

void pruefen(std::uint64_t saat, std::uint64_t anfang, std::uint64_t ende, Ergebnis& e, bool avx2,
             bool avx512) {
  SplitMix64 z(saat ^ (anfang * 0x9e3779b97f4a7c15));
  double x[kReihe], basis[kReihe], vier[kReihe], acht[kReihe];
  for (std::uint64_t i = anfang; i < ende; i += kReihe) {
    const int n = int(std::min<std::uint64_t>(kReihe, ende - i));
    for (int b = 0; b < n; ++b) basis[b] = vier[b] = acht[b] = x[b] = ziehen(z, i + b);
    reihe_basis(basis, n);
    if (avx2) reihe_avx2(vier, n);
    if (avx512) reihe_avx512(acht, n);
    for (int b = 0; b < n; ++b) {
      const double soll = nach_mpfr(x[b]);
      if (x[b] > kUntereGrenze && x[b] < kSchnellBis) e.genau += !zerlegen_basis(x[b]).sicher;
      bool gut = gleich(basis[b], soll) && gleich(skalar_basis(x[b]), soll);
      if (avx2) gut = gut && gleich(vier[b], soll);
      if (avx512) gut = gut && gleich(acht[b], soll);
      if (!gut) {
        if (++e.falsch <= 20) std::printf("falsch: %a -> MPFR %a\n", x[b], soll);
      }
    }
    e.geprueft += std::uint64_t(n);
  }
  mpfr_free_cache();  // MPFR keeps caches per thread
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t anzahl = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000000ULL;
  const std::uint64_t saat = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const bool avx2 = avx2_vorhanden(), avx512 = avx512_vorhanden();
  const unsigned faeden = std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  std::vector<Ergebnis> ergebnisse(faeden);
  std::vector<std::thread> arbeiter;
  for (unsigned f = 0; f < faeden; ++f) {
    // Each thread its own slice, a multiple of the row length, so that the arguments do not depend
    // on the number of threads.
    const std::uint64_t stueck = (anzahl / faeden + kReihe - 1) / kReihe * kReihe;
    const std::uint64_t anfang = std::min(anzahl, f * stueck), ende = std::min(anzahl, anfang + stueck);
    arbeiter.emplace_back(pruefen, saat, anfang, ende, std::ref(ergebnisse[f]), avx2, avx512);
  }
  Ergebnis summe;
  for (unsigned f = 0; f < faeden; ++f) {
    arbeiter[f].join();
    summe.geprueft += ergebnisse[f].geprueft;
    summe.falsch += ergebnisse[f].falsch;
    summe.genau += ergebnisse[f].genau;
  }
  const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%llu arguments, seed %llu, every path compared (basis%s), the programs take %s; %llu differ "
      "from MPFR; the fast path's test left %llu within its range to the exact evaluation; "
      "%.0f s on %u threads\n",
      static_cast<unsigned long long>(summe.geprueft), static_cast<unsigned long long>(saat),
      avx512 ? " scalar and in rows, avx2 and avx512 in rows"
      : avx2 ? " scalar and in rows, avx2 in rows"
             : " scalar and in rows",
      gewaehlter_pfad(), static_cast<unsigned long long>(summe.falsch),
      static_cast<unsigned long long>(summe.genau), sekunden, faeden);
  return summe.falsch == 0 ? 0 : 1;
}
