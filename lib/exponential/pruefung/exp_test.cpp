// The exponential against MPFR: the table it is built on, the exact evaluation, and every path on the
// boundaries, on arguments whose e^x lies very close to a halfway point between two doubles, and on a
// quick sample of random arguments (exp_langlauf runs the long one).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exponential/exp_begrenzt.h"
#include "exponential/pfade.h"
#include "exponential/pruefung/mpfr_vergleich.h"
#include "exponential/pruefung/zerlegung.h"
#include "exponential/schnellweg.h"
#include "exponential/zweierpotenzen.h"

namespace exponential {
namespace {

// Every way of computing exp_begrenzt, by name.
struct Pfad {
  const char* name;
  double (*berechnen)(double);
};

std::vector<Pfad> pfade() {
  std::vector<Pfad> alle = {{"genau", genau}, {"skalar_basis", skalar_basis}, {"exp_begrenzt", exp_begrenzt}};
  return alle;
}

// Every row path, by name; each sees its arguments in rows of all lengths, so each lane and the rest
// after the full vectors are reached.
struct Reihe {
  const char* name;
  void (*berechnen)(double*, int);
};

std::vector<Reihe> reihen() {
  std::vector<Reihe> alle = {{"reihe_basis", reihe_basis}, {"exp_begrenzt_reihe", exp_begrenzt_reihe}};
  if (avx2_vorhanden()) alle.push_back({"reihe_avx2", reihe_avx2});
  if (avx512_vorhanden()) alle.push_back({"reihe_avx512", reihe_avx512});
  return alle;
}

std::string hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// Checks all paths, scalar and in rows, on the given arguments.
void alle_pfade_pruefen(const std::vector<double>& argumente) {
  std::vector<double> erwartet(argumente.size());
  for (size_t i = 0; i < argumente.size(); ++i) erwartet[i] = nach_mpfr(argumente[i]);
  for (const Pfad& p : pfade()) {
    int falsch = 0;
    for (size_t i = 0; i < argumente.size() && falsch < 5; ++i) {
      const double y = p.berechnen(argumente[i]);
      if (!gleich(y, erwartet[i])) {
        ++falsch;
        ADD_FAILURE() << p.name << "(" << hex(argumente[i]) << ") = " << hex(y) << ", MPFR "
                      << hex(erwartet[i]);
      }
    }
  }
  for (const Reihe& r : reihen()) {
    std::vector<double> werte = argumente;
    // Rows of lengths 1, 2, ..., 9, 1, 2, ...
    int falsch = 0;
    for (size_t anfang = 0, laenge = 1; anfang < werte.size(); anfang += laenge, laenge = laenge % 9 + 1) {
      const size_t n = std::min(laenge, werte.size() - anfang);
      r.berechnen(werte.data() + anfang, int(n));
    }
    for (size_t i = 0; i < werte.size() && falsch < 5; ++i) {
      if (!gleich(werte[i], erwartet[i])) {
        ++falsch;
        ADD_FAILURE() << r.name << " at " << i << ": " << hex(argumente[i]) << " -> " << hex(werte[i])
                      << ", MPFR " << hex(erwartet[i]);
      }
    }
  }
}

TEST(Exponential, TabelleUndKonstantenStimmen) {
  mpfr_t a, b, c;
  mpfr_inits2(1300, a, b, c, static_cast<mpfr_ptr>(nullptr));
  // ln2/N = C1 + C2 + C3 within 2^-115, C1 a multiple of 2^-42, C2 of 2^-61.
  mpfr_const_log2(a, MPFR_RNDN);
  mpfr_div_ui(a, a, kN, MPFR_RNDN);
  mpfr_set_d(b, kC1, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_set_d(b, kC2, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_set_d(b, kC3, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  EXPECT_LE(std::fabs(mpfr_get_d(a, MPFR_RNDN)), 0x1p-115);
  EXPECT_EQ(std::fmod(kC1, 0x1p-42), 0.0);
  EXPECT_EQ(std::fmod(kC2, 0x1p-61), 0.0);
  EXPECT_LE(std::fabs(kC2), 0x1p-43);
  EXPECT_LE(std::fabs(kC3), 0x1p-62);
  mpfr_const_log2(a, MPFR_RNDN);
  mpfr_ui_div(a, kN, a, MPFR_RNDN);
  EXPECT_EQ(kNDurchLn2, mpfr_get_d(a, MPFR_RNDN));
  // hoch: 2^(j/N) to the nearest multiple of 2^-26; tief: the rest, rounded.
  for (int j = 0; j < kN; ++j) {
    mpfr_set_ui(a, 2, MPFR_RNDN);
    mpfr_set_si(b, j, MPFR_RNDN);
    mpfr_div_ui(b, b, kN, MPFR_RNDN);
    mpfr_pow(a, a, b, MPFR_RNDN);
    mpfr_mul_2si(c, a, 26, MPFR_RNDN);
    mpfr_rint(c, c, MPFR_RNDN);
    mpfr_mul_2si(c, c, -26, MPFR_RNDN);
    EXPECT_EQ(kZweiHoch[j].hoch, mpfr_get_d(c, MPFR_RNDN)) << j;
    mpfr_sub(a, a, c, MPFR_RNDN);
    EXPECT_EQ(kZweiHoch[j].tief, mpfr_get_d(a, MPFR_RNDN)) << j;
  }
  // ln 2 for the exact evaluation: its 17 limbs of 64 bits, truncated.
  mpfr_const_log2(a, MPFR_RNDN);
  for (int i = 0; i < 17; ++i) {
    mpfr_mul_2si(a, a, 64, MPFR_RNDN);
    mpfr_floor(b, a);
    mpfr_sub(a, a, b, MPFR_RNDN);
    mpfr_div_2si(b, b, 32, MPFR_RNDN);
    mpfr_floor(c, b);
    const unsigned long long oben = mpfr_get_ui(c, MPFR_RNDN);
    mpfr_sub(b, b, c, MPFR_RNDN);
    mpfr_mul_2si(b, b, 32, MPFR_RNDN);
    const unsigned long long unten = mpfr_get_ui(b, MPFR_RNDN);
    EXPECT_EQ(kLn2Bruch[i], (oben << 32) | unten) << i;
  }
  mpfr_clears(a, b, c, static_cast<mpfr_ptr>(nullptr));
  mpfr_free_cache();  // the constant ln 2 is cached
}

// The arguments where the fast path's steps reach their limits: r at +-ln2/(2N) next to every
// k = j (mod N) with j = 0 and j = N - 1 (the largest and smallest hi = Th + Th*rh1, which must stay
// below 2 and above 1/2 to be exact), and a next to the odd multiples of 2^-27 where rh1, a rounded to
// a multiple of 2^-26, changes (rh2 at its largest), for small and large k.
std::vector<double> grenzen_der_schritte() {
  std::vector<double> x;
  const double inf = std::numeric_limits<double>::infinity(), schritt = 0.69314718055994530942 / kN;
  auto mit_nachbarn = [&](double m) {
    double unten = m, oben = m;
    x.push_back(m);
    for (int i = 0; i < 2; ++i) {
      unten = std::nextafter(unten, -inf);
      oben = std::nextafter(oben, inf);
      x.push_back(unten);
      x.push_back(oben);
    }
  };
  for (long k : {-130816L, -1152L, -128L, -1L, 0L, 127L, 128L, 255L, 1151L, 130943L, 131071L}) {
    for (double halb : {-0.5, 0.5}) mit_nachbarn((double(k) + halb) * schritt);
    for (long m : {-40000L, -9L, -1L, 0L, 1L, 7L, 39999L})
      mit_nachbarn(double(k) * schritt + double(2 * m + 1) * 0x1p-27);
  }
  return x;
}

TEST(Exponential, GrenzenUndBesondereArgumente) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> argumente = {0.0,
                                   -0.0,
                                   DBL_TRUE_MIN,
                                   -DBL_TRUE_MIN,
                                   DBL_MIN,
                                   -DBL_MIN,
                                   0x1p-60,
                                   -0x1p-60,
                                   0x1p-54,
                                   -0x1p-54,
                                   0x1p-53,
                                   -0x1p-53,
                                   std::nextafter(0x1p-54, 0.0),
                                   std::nextafter(-0x1p-54, 0.0),
                                   std::nextafter(0x1p-53, 1.0),
                                   1.0,
                                   -1.0,
                                   kObereGrenze,
                                   kUntereGrenze,
                                   std::nextafter(kObereGrenze, 0.0),
                                   std::nextafter(kUntereGrenze, 0.0),
                                   std::nextafter(kObereGrenze, inf),
                                   std::nextafter(kUntereGrenze, -inf),
                                   709.43,
                                   709.5,
                                   709.78,
                                   -708.39,
                                   -700.0,
                                   700.0,
                                   1e300,
                                   -1e300,
                                   inf,
                                   -inf,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN()};
  // Around every boundary between two table entries and two powers of two, where k changes: x near
  // (k + 1/2) ln2/N on both sides, and at k ln2/N, for k at the ends of the range and near 0.
  for (long k : {-130816L, -130815L, -1000L, -129L, -128L, -127L, -2L, -1L, 0L, 1L, 2L, 127L, 128L, 129L,
                 1000L, 131007L, 131008L, 131071L, 131072L}) {
    for (double halb : {-0.5, 0.0, 0.5}) {
      const double x = (double(k) + halb) * (0.69314718055994530942 / kN);
      for (double d : {std::nextafter(x, -inf), x, std::nextafter(x, inf)}) {
        if (d > kUntereGrenze - 1 && d < kObereGrenze + 1) argumente.push_back(d);
      }
    }
  }
  const std::vector<double> grenzen = grenzen_der_schritte();
  argumente.insert(argumente.end(), grenzen.begin(), grenzen.end());
  alle_pfade_pruefen(argumente);
  EXPECT_EQ(exp_begrenzt(kObereGrenze), DBL_MAX);
  EXPECT_EQ(exp_begrenzt(kUntereGrenze), 0.0);
  EXPECT_EQ(exp_begrenzt(0.0), 1.0);
  EXPECT_TRUE(std::isnan(exp_begrenzt(std::numeric_limits<double>::quiet_NaN())));
}

// Arguments whose e^x lies within far less than the fast path's bound of a halfway point, so that the
// rounding test must fail and the exact evaluation decide: the hardest published case, and
//  - x = a 2^-26 for odd a: e^x = 1 + x + a^2 2^-53 + ..., a halfway point plus about a^3 2^-80;
//  - x = ln M rounded, for halfway points M between doubles near 1 and near other powers of two:
//    e^x = M (1 + d) with |d| <= |x| 2^-53.
// The hardest to round of the published cases for the double exponential (Lefevre and Muller): e^x
// lies within 2^-58.6 ulp of a halfway point, so 112 bits decide its rounding.
constexpr double kSchwersterFall = 0x1.9e9cbbfd6080bp-31;

std::vector<double> schwere_faelle() {
  std::vector<double> faelle = {kSchwersterFall};
  for (int a = 1; a < 4096; a += 2) faelle.push_back(a * 0x1p-26);
  mpfr_t m;
  mpfr_init2(m, 200);
  for (int e : {0, -1, 1, 10, -10, 500, -500, 1000, -1000, 1023, -1021}) {
    for (std::uint64_t i = 1; i < 600; ++i) {
      // M = 2^e (1 + (2i - 1) 2^-53) and, below the power of two, 2^e (1 - (2i - 1) 2^-54).
      for (int unten : {0, 1}) {
        mpfr_set_ui(m, 1, MPFR_RNDN);
        mpfr_t t;
        mpfr_init2(t, 200);
        mpfr_set_ui(t, 2 * i - 1, MPFR_RNDN);
        mpfr_mul_2si(t, t, unten ? -54 : -53, MPFR_RNDN);
        if (unten) {
          mpfr_sub(m, m, t, MPFR_RNDN);
        } else {
          mpfr_add(m, m, t, MPFR_RNDN);
        }
        mpfr_mul_2si(m, m, e, MPFR_RNDN);
        mpfr_log(m, m, MPFR_RNDN);
        const double x = mpfr_get_d(m, MPFR_RNDN);
        mpfr_clear(t);
        if (x > kUntereGrenze && x < kObereGrenze) faelle.push_back(x);
      }
    }
  }
  mpfr_clear(m);
  return faelle;
}

TEST(Exponential, NaheAmHalbwegpunkt) {
  const std::vector<double> faelle = schwere_faelle();
  alle_pfade_pruefen(faelle);
  // For odd a below 24, e^x lies within 2^-66.7 of the halfway point, closer than the fast path can
  // know: every one of them must go on to the exact evaluation.
  EXPECT_FALSE(zerlegen_basis(kSchwersterFall).sicher);
  for (int a = 1; a < 24; a += 2) {
    EXPECT_FALSE(zerlegen_basis(a * 0x1p-26).sicher) << a;
  }
}

// The bound of the fast path itself, measured against e^x to 200 bits: |yh + yl - e^x 2^-e| < 2^-68.06
// e^x 2^-e, for the plain and the fused evaluation, on random arguments and on those above; and the
// test passes for all but a few.
void schranke_pruefen(Zerlegung zerlegen) {
  SplitMix64 z(42);
  std::vector<double> argumente = grenzen_der_schritte();
  for (std::uint64_t i = 0; i < 30000; ++i) argumente.push_back(ziehen(z, i));
  mpfr_t a, y, s;
  mpfr_inits2(200, a, y, s, static_cast<mpfr_ptr>(nullptr));
  double groesster = 0;
  int bestanden = 0, gesamt = 0;
  for (const double x : argumente) {
    if (!(x > kUntereGrenze && x < kSchnellBis)) continue;  // left to genau()
    const Zerlegt n = zerlegen(x);
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_exp(y, a, MPFR_RNDN);
    mpfr_mul_2si(y, y, -n.e, MPFR_RNDN);
    mpfr_set_d(s, n.yh, MPFR_RNDN);
    mpfr_add_d(s, s, n.yl, MPFR_RNDN);
    mpfr_sub(s, s, y, MPFR_RNDN);
    mpfr_div(s, s, y, MPFR_RNDN);
    const double fehler = std::fabs(mpfr_get_d(s, MPFR_RNDN));
    EXPECT_LT(fehler, std::exp2(-68.06)) << hex(x) << ": 2^" << std::log2(fehler);
    groesster = std::max(groesster, fehler);
    bestanden += n.sicher;
    ++gesamt;
  }
  mpfr_clears(a, y, s, static_cast<mpfr_ptr>(nullptr));
  std::printf("largest relative error 2^%.2f, test passed for %d of %d\n", std::log2(groesster), bestanden,
              gesamt);
  EXPECT_GT(bestanden, gesamt - gesamt / 1000);  // the exact path is the rare exception
}

TEST(Exponential, SchnellwegHaeltSeineSchranke) {
  schranke_pruefen(zerlegen_basis);
  if (avx2_vorhanden()) schranke_pruefen(zerlegen_fma);
}

TEST(Exponential, ZufaelligeArgumente) {
  SplitMix64 z(2026);
  std::vector<double> argumente(300000);
  for (size_t i = 0; i < argumente.size(); ++i) argumente[i] = ziehen(z, i);
  alle_pfade_pruefen(argumente);
}

TEST(Exponential, GenauGegenMpfr) {
  SplitMix64 z(7);
  int falsch = 0;
  for (std::uint64_t i = 0; i < 20000 && falsch < 5; ++i) {
    const double x = ziehen(z, i);
    if (!gleich(genau(x), nach_mpfr(x))) {
      ++falsch;
      ADD_FAILURE() << hex(x) << ": " << hex(genau(x)) << ", MPFR " << hex(nach_mpfr(x));
    }
  }
}

}  // namespace
}  // namespace exponential
