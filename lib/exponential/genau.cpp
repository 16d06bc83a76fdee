// The exact exponential: e^x in fixed point with 192 binary digits and a bound on its error; if a
// halfway point between two doubles lies within that bound, again with 384, 768 and 1024 digits, until
// the rounding is certain. e^x of a double x != 0 is irrational, so it is never a halfway point itself,
// and far less than 1024 digits settle every double (the hardest known cases need about 120). Slow
// (microseconds), plain, and independent of the fast path: its measure in the tests.
//
// x = k ln2 + r with an integer k and 0 <= r < 1, so e^x = 2^k e^r and e^r = sum of r^n/n!, every
// term positive. All numbers are fixed point: an integer part and L limbs of 64 fraction bits each.
// Each truncation errs by less than one unit of the last place (ulp = 2^-64L), always downwards.
//  - ln2: 1088 fraction bits (tabelle.h), truncated; cut to L limbs it errs by less than 2 ulp,
//    k*ln2 by less than 2|k| ulp, and so r; e^r then by less than 2 e |k| < 6|k| ulp.
//  - The terms t_n = t_(n-1)*r/n, each with two truncations: their errors e_n <= e_(n-1)*r/n + 2
//    stay below 4 ulp; the sum of the M terms computed errs by less than 4M ulp, and the terms left
//    out from the first that truncates to 0 on add less than 8 ulp.
// So e^r lies within (4M + 6|k| + 8) ulp of the sum S; if S minus and plus that bound round to the same
// double, that double is the correctly rounded e^r.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "exponential/exp_begrenzt.h"
#include "exponential/pfade.h"
#include "exponential/zweierpotenzen.h"

namespace exponential {
namespace {

__extension__ typedef unsigned __int128 u128;
using u64 = std::uint64_t;

constexpr int kHoechsteStellen = 17;  // fraction limbs of ln2; the evaluation uses at most 16

// A fixed-point number: d[0] the integer part, d[1..L] the fraction, most significant first.
struct Fest {
  u64 d[kHoechsteStellen + 1] = {};
};

bool ist_null(const Fest& a, int L) {
  for (int i = 0; i <= L; ++i)
    if (a.d[i] != 0) return false;
  return true;
}

void addieren(Fest& a, const Fest& b, int L) {
  u64 uebertrag = 0;
  for (int i = L; i >= 0; --i) {
    const u128 s = u128(a.d[i]) + b.d[i] + uebertrag;
    a.d[i] = u64(s);
    uebertrag = u64(s >> 64);
  }
}

// a - b; false (and a meaningless) where b > a.
bool abziehen(Fest& a, const Fest& b, int L) {
  u64 borgen = 0;
  for (int i = L; i >= 0; --i) {
    const u128 s = u128(a.d[i]) - b.d[i] - borgen;
    a.d[i] = u64(s);
    borgen = u64(s >> 64) != 0 ? 1 : 0;
  }
  return borgen == 0;
}

void mal_klein(Fest& a, u64 faktor, int L) {
  u64 uebertrag = 0;
  for (int i = L; i >= 0; --i) {
    const u128 p = u128(a.d[i]) * faktor + uebertrag;
    a.d[i] = u64(p);
    uebertrag = u64(p >> 64);
  }
}

void durch_klein(Fest& a, u64 teiler, int L) {
  u64 rest = 0;
  for (int i = 0; i <= L; ++i) {
    const u128 z = (u128(rest) << 64) | a.d[i];
    a.d[i] = u64(z / teiler);
    rest = u64(z % teiler);
  }
}

// a * b for two numbers below 1, truncated to L limbs.
Fest mal(const Fest& a, const Fest& b, int L) {
  // The full product of the fractions has 2L limbs, limb i + j + 1 from a.d[i] * b.d[j] (1-based);
  // only limbs 1..L are kept, the carries from below included.
  u64 voll[2 * kHoechsteStellen + 2] = {};
  for (int i = L; i >= 1; --i) {
    u64 uebertrag = 0;
    for (int j = L; j >= 1; --j) {
      const u128 p = u128(a.d[i]) * b.d[j] + voll[i + j] + uebertrag;
      voll[i + j] = u64(p);
      uebertrag = u64(p >> 64);
    }
    voll[i] += uebertrag;
  }
  Fest ergebnis;
  for (int i = 1; i <= L; ++i) ergebnis.d[i] = voll[i];
  return ergebnis;
}

const Fest& ln2() {
  static const Fest wert = [] {
    Fest f;
    for (int i = 0; i < kHoechsteStellen; ++i) f.d[i + 1] = kLn2Bruch[i];
    return f;
  }();
  return wert;
}

// |x| in fixed point, exact for 2^-60 <= |x| < 2^64 and L >= 2.
Fest betrag_von(double x, int L) {
  int exponent = 0;
  const double m = std::frexp(std::fabs(x), &exponent);  // |x| = m 2^exponent, 0.5 <= m < 1
  u64 mantisse = u64(std::ldexp(m, 53));                 // |x| = mantisse 2^(exponent - 53)
  Fest a;
  // Bit position of the mantissa's lowest bit, counted from the fraction's last bit upwards.
  const int stelle = exponent - 53 + 64 * L;
  const int limb = L - stelle / 64, verschiebung = stelle % 64;
  a.d[limb] = mantisse << verschiebung;
  if (verschiebung != 0 && limb >= 1) a.d[limb - 1] = mantisse >> (64 - verschiebung);
  return a;
}

// The double nearest to the fixed-point number a (to nearest, ties to even), for 0.5 <= a < 4.
double gerundet(const Fest& a, int L) {
  // The weight of a's top bit, 2^oben_bit, and of the mantissa's last, 52 binades lower.
  const int oben_bit = a.d[0] >= 2 ? 1 : a.d[0] == 1 ? 0 : -1;
  const int unterstes = oben_bit - 52;
  // The window d[0].d[1] holds the weights 2^63 .. 2^-64; the mantissa is the window shifted right so
  // that weight 2^unterstes becomes bit 0, the rest decides the rounding with the limbs below.
  const u128 fenster = (u128(a.d[0]) << 64) | a.d[1];
  const int rechts = 64 + unterstes;
  u64 mantisse = u64(fenster >> rechts);
  const u128 rest = fenster & ((u128(1) << rechts) - 1), halb = u128(1) << (rechts - 1);
  bool tiefer = false;
  for (int i = 2; i <= L; ++i) tiefer = tiefer || a.d[i] != 0;
  if (rest > halb || (rest == halb && (tiefer || (mantisse & 1) != 0))) ++mantisse;
  return std::ldexp(double(mantisse), unterstes);
}

// e^x by the method above with L fraction limbs: the rounded sum, and whether it is certain.
bool versuchen(double x, int L, double& ergebnis) {
  Fest ln2_L;
  for (int i = 0; i <= L; ++i) ln2_L.d[i] = ln2().d[i];
  // k = floor(x / ln2) as a first guess, lowered by one if r comes out negative.
  long k = long(std::floor(x * 1.4426950408889634));
  Fest r;
  for (;;) {
    Fest k_ln2 = ln2_L;
    mal_klein(k_ln2, u64(k < 0 ? -k : k), L);
    const Fest betrag = betrag_von(x, L);
    bool positiv = false;
    if (k >= 0) {  // r = |x| - k ln2, x >= 0
      r = betrag;
      positiv = abziehen(r, k_ln2, L);
    } else {  // r = |k| ln2 - |x|, x < 0
      r = k_ln2;
      positiv = abziehen(r, betrag, L);
    }
    if (positiv) break;
    --k;
  }
  // S = 1 + r + r^2/2 + ...
  Fest summe = r, term = r;
  summe.d[0] += 1;
  long terme = 1;
  for (u64 n = 2;; ++n) {
    term = mal(term, r, L);
    durch_klein(term, n, L);
    if (ist_null(term, L)) break;
    addieren(summe, term, L);
    ++terme;
  }
  Fest schranke;
  const u64 fehler = u64(4 * terme + 6 * (k < 0 ? -k : k) + 8);
  schranke.d[L] = fehler;
  Fest unten = summe, oben = summe;
  abziehen(unten, schranke, L);
  addieren(oben, schranke, L);
  ergebnis = std::ldexp(gerundet(summe, L), int(k));
  return gerundet(unten, L) == gerundet(oben, L);
}

}  // namespace

double genau(double x) {
  if (std::isnan(x)) return x;
  if (x >= kObereGrenze) return DBL_MAX;
  if (x <= kUntereGrenze) return 0.0;
  // |e^x - 1| < 2^-59 lies far inside the halfway points around 1 (1 - 2^-54 and 1 + 2^-53).
  if (std::fabs(x) < 0x1p-60) return 1.0;
  double ergebnis = 0;
  for (int L : {3, 6, 12}) {
    if (versuchen(x, L, ergebnis)) return ergebnis;
  }
  // 1024 digits: no double needs more; if ever one did, this is still e^x to within 2^-1000.
  versuchen(x, 16, ergebnis);
  return ergebnis;
}

}  // namespace exponential
