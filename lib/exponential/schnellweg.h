// The fast path of the exponential, written once for B arguments side by side (B = 1, 2, 4), with
// plain multiply-and-add or fused where the processor has it. It gives e^x as yh + yl with a proven
// relative error below 2^-68.2 and a rounding test: where the test passes, yh is the correctly rounded
// e^x; where it fails, genau() decides. The result never depends on the path: the test only passes
// where the rounding is certain.
//
// The method. x = k ln2/N + r with N = 128, k an integer and |r| <= ln2/(2N), so
// e^x = 2^(k div N) * 2^((k mod N)/N) * e^r: a power of two, a table entry T and e^r near 1.
//
// The bound, step by step (u = 2^-53 is the unit roundoff; "exact" means the operation's result is
// representable, so it is not rounded). Valid for -708.4 < x < 709.8, so |k| <= 131073 < 2^17.0001.
//  1. z = x*N/ln2, k = z rounded to an integer (adding and subtracting 1.5*2^52). |x*N/ln2 - k|
//     <= 1/2 + 2^-35, so |r| <= 0.0027077 < 2^-8.52.
//  2. ln2/N = C1 + C2 + C3 + d (tabelle.h): C1 a multiple of 2^-42 with 35 significant bits, C2 a
//     multiple of 2^-61 with |C2| <= 2^-43, |C3| <= 2^-62, |d| <= 2^-115. k*C1 and k*C2 are exact
//     (at most 18 + 35 and 18 + 19 bits). For k != 0, |x| > 2^-9, so x is a multiple of 2^-61; then a = x - k*C1 and
//     rh = a - k*C2 are multiples of 2^-61 below 2^-8 in magnitude, which 53 bits hold: both exact.
//     For k = 0, rh = x. rl = k*C3 rounded: |r - (rh - rl)| <= 2^-98 (its rounding) + 2^-98 (k*d).
//     |rl| <= 2^-45. With fused operations a and rh are the same exact values.
//  3. rh = rh1 + rh2, rh1 = rh rounded to a multiple of 2^-34 (26 significant bits), rh2 exact,
//     |rh2| <= 2^-35. T = Th + Tl + t: Th a multiple of 2^-26 (27 bits), |Tl| <= 2^-27, |t| <= 2^-81.
//     So P = Th*rh1 (53 bits) and Th*rh2 (53 bits) are exact, and hi + lo0 = Th + P exactly (Fast2Sum,
//     |Th| >= |P|).
//  4. Q = e^rh - 1 - rh by its Taylor polynomial to degree 6: remainder <= |rh|^7/7! * 1.003 < 2^-71.9.
//     Evaluated as q = s*a1 + s^2*(a2 + s*c6), s = rh^2, a1 = 1/2 + rh/6, a2 = 1/24 + rh/120: the
//     leading s*a1 (< 2^-18) carries three roundings (s, a1, the product), 3u relative: < 2^-69.45;
//     the final addition half an ulp of q < 2^-18: 2^-72; the small term and the rounded
//     coefficients stay below 2^-80. So |q - Q| < 2^-69.0.
//  5. e^r = e^(rh - rl) (1 + 2^-97) = 1 + rh + W with W = Q - rl*e^rh + O(rl^2). v = rl*(1 + rh + s/2)
//     leaves out rl*rh^3/6 and three roundings of rl: < 2^-73.1; w = q - v rounds by half an ulp of
//     a value < 2^-18: 2^-72. So |w - W| < 2^-68.76.
//  6. y = T e^r = Th + P + Th*rh2 + Th*W + Tl*(1 + rh + W) + t*e^r. lo = ((lo0 + b) + Th*rh2) + Th*w with
//     b = Tl*(1 + (rh + w)). Relative to Th: Th*(w - W) < 2^-68.76; the product Th*w and the last sum
//     (< 2^-17 Th) round by u of their size: 2^-71 each; b, the first two sums and t: below 2^-78 each.
//     Sum: |y - (hi + lo)| < 2^-68.24 Th, and y >= 0.9972 Th, so < 2^-68.23 y.
//  7. yh + yl = hi + lo exactly (Fast2Sum), yh in [0.99, 2.02]. The error is below
//     2^-68.23 * yh * (1 + 2u) < 2^-15.2 ulp(yh), since yh < 2^53 ulp(yh). The test allows E =
//     2^-14 ulp(yh), twice that. The nearest halfway points lie ulp/2 from yh (ulp/4 below a power of
//     two, which is taken on both sides). If |yl| < ulp/2 - E (or ulp/4 - E), yh + yl +- E lies between
//     them, so e^x rounds to yh. ulp/2 - E is exact (a difference of two powers of two 13 binades apart).
//     NaN fails the test.
//  8. The result yh * 2^(k div N) is exact: it is the rounded e^x itself, a normal double for every x in
//     the range. Where k div N = 1024 (x > 709.43) the power of two is not a double: the test fails
//     there too, and genau() takes over.
// Where an operation is fused (a*b + c rounded once), one rounding of the list above drops out; the
// bound holds for both.
#pragma once

#include <cfloat>
#include <cstdint>

#if defined(__FMA__)
#include <immintrin.h>
#endif

#include "exponential/exp_begrenzt.h"
#include "exponential/pfade.h"
#include "exponential/tabelle.h"

namespace exponential {

// B doubles side by side, and B 64-bit integers in the same registers.
template <int B>
struct Spuren {
  typedef double V __attribute__((vector_size(8 * B)));
  typedef std::int64_t I __attribute__((vector_size(8 * B)));
};

// a*b + c: rounded once where FUSED and the processor has it, else twice.
template <int B, bool FUSED>
inline typename Spuren<B>::V mal_plus(typename Spuren<B>::V a, typename Spuren<B>::V b,
                                      typename Spuren<B>::V c) {
#if defined(__FMA__)
  using V = typename Spuren<B>::V;
  if constexpr (FUSED && B == 4) return (V)_mm256_fmadd_pd((__m256d)a, (__m256d)b, (__m256d)c);
  if constexpr (FUSED && B == 2) return (V)_mm_fmadd_pd((__m128d)a, (__m128d)b, (__m128d)c);
  if constexpr (FUSED && B == 1) return V{__builtin_fma(a[0], b[0], c[0])};
#endif
  (void)FUSED;
  return a * b + c;
}

// e^x of each lane as (yh + yl) 2^e, before the rounding test (steps 1 to 7).
template <int B>
struct Naeherung {
  typename Spuren<B>::V yh, yl;
  typename Spuren<B>::I e;
};

template <int B, bool FUSED>
inline Naeherung<B> naeherung(typename Spuren<B>::V x) {
  using V = typename Spuren<B>::V;
  using I = typename Spuren<B>::I;
  constexpr double kSchieber = 0x1.8p52;  // x + kSchieber - kSchieber rounds x to an integer
  constexpr double kSpalter = 0x1.8p18;   // the same for multiples of 2^-34
  constexpr double c3 = 1.0 / 6, c4 = 1.0 / 24, c5 = 1.0 / 120, c6 = 1.0 / 720;

  // Steps 1 and 2: k and r = rh - rl.
  const V kv = x * kNDurchLn2 + kSchieber;
  const V kd = kv - kSchieber;
  const I k = (I)kv - 0x4338000000000000;  // kv's bits less those of kSchieber: k
  const V a = mal_plus<B, FUSED>(-kd, kC1 + V{}, x);
  const V rh = mal_plus<B, FUSED>(-kd, kC2 + V{}, a);
  const V rl = kd * kC3;

  // Step 3: the table entry, and the exact product Th*rh1.
  const I j = k & (kN - 1);
  V th, tl;
  for (int b = 0; b < B; ++b) {
    th[b] = kZweiHoch[j[b]].hoch;
    tl[b] = kZweiHoch[j[b]].tief;
  }
  const V rh1 = (rh + kSpalter) - kSpalter;
  const V rh2 = rh - rh1;
  const V p = th * rh1;
  const V hi = th + p;
  const V lo0 = (th - hi) + p;

  // Steps 4 and 5: w = e^r - 1 - rh.
  const V s = rh * rh;
  const V a1 = mal_plus<B, FUSED>(rh, c3 + V{}, 0.5 + V{});
  const V a2 = mal_plus<B, FUSED>(rh, c5 + V{}, c4 + V{});
  const V q = mal_plus<B, FUSED>(s, a1, (s * s) * mal_plus<B, FUSED>(s, c6 + V{}, a2));
  const V v = rl * ((1.0 + rh) + 0.5 * s);
  const V w = q - v;

  // Step 6: the rest of T*e^r beyond hi.
  const V b = tl * (1.0 + (rh + w));
  const V lo = mal_plus<B, FUSED>(th, w, ((lo0 + b) + th * rh2));

  // Step 7, first half.
  const V yh = hi + lo;
  return {yh, (hi - yh) + lo, k >> 7};
}

// Sets y to the fast e^x of each lane; gives -1 in the lanes where the test failed, whose y is then
// meaningless, and 0 elsewhere. Every lane's x must lie within the saturation bounds or be NaN.
template <int B, bool FUSED>
inline typename Spuren<B>::I schnellweg(typename Spuren<B>::V x, typename Spuren<B>::V& y) {
  using V = typename Spuren<B>::V;
  using I = typename Spuren<B>::I;
  const Naeherung<B> n = naeherung<B, FUSED>(x);
  // Step 7: the rounding test.
  const I bits = (I)n.yh;
  const V ulp = (V)((bits & 0x7ff0000000000000) - (52LL << 52));
  const I zweierpotenz = (bits & 0x000fffffffffffff) == 0;
  const V halb = (V)(((I)(ulp * 0.5) & ~zweierpotenz) | ((I)(ulp * 0.25) & zweierpotenz));
  const V abstand = (V)((I)n.yl & 0x7fffffffffffffff);
  const I sicher = abstand < halb - ulp * 0x1p-14;
  // Step 8: the power of two.
  y = n.yh * (V)((n.e + 1023) << 52);
  return ~sicher | (n.e > 1023);
}

// The scalar path and the one for a row of values, built on schnellweg with genau() where the test
// fails; schnellweg.cpp is compiled once per instruction set with these.
template <bool FUSED>
inline double skalar_mit(double x) {
  typename Spuren<1>::V y;
  if (schnellweg<1, FUSED>(typename Spuren<1>::V{x}, y)[0] != 0) [[unlikely]]
    return genau(x);
  return y[0];
}

template <bool FUSED>
inline double begrenzt_mit(double x) {
  if (x >= kObereGrenze) return DBL_MAX;
  if (x <= kUntereGrenze) return 0.0;
  return skalar_mit<FUSED>(x);
}

template <int B, bool FUSED>
inline void reihe_mit(double* werte, int anzahl) {
  using V = typename Spuren<B>::V;
  using I = typename Spuren<B>::I;
  int i = 0;
  for (; i + B <= anzahl; i += B) {
    V x;
    for (int b = 0; b < B; ++b) x[b] = werte[i + b];
    const I oben = x >= kObereGrenze, unten = x <= kUntereGrenze, begrenzt = oben | unten;
    V y;
    const I fehlt = schnellweg<B, FUSED>((V)((I)x & ~begrenzt), y) & ~begrenzt;
    y = (V)(((I)y & ~begrenzt) | ((I)(V{} + DBL_MAX) & oben));
    for (int b = 0; b < B; ++b) werte[i + b] = fehlt[b] != 0 ? genau(x[b]) : y[b];
  }
  for (; i < anzahl; ++i) werte[i] = begrenzt_mit<FUSED>(werte[i]);
}

}  // namespace exponential
