// The fast path of the exponential, written once for B arguments side by side (B = 1, 2, 4, 8), with
// plain multiply-and-add or fused where the processor has it. It gives e^x as yh + yl with a proven
// relative error below 2^-68.06 and a rounding test: where the test passes, yh is the correctly rounded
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
//     (at most 18 + 35 and 18 + 19 bits). For k != 0, |x| > 2^-9, so x is a multiple of 2^-61; then a = x -
//     k*C1 and rh = a - k*C2 are multiples of 2^-61 below 2^-8 in magnitude, which 53 bits hold: both exact.
//     For k = 0, rh = x. rl = k*C3 rounded: |r - (rh - rl)| <= 2^-98 (its rounding) + 2^-98 (k*d).
//     |rl| <= 2^-45. With fused operations a and rh are the same exact values.
//  3. rh1 = a rounded to a multiple of 2^-26 (it is taken from a, which is ready before rh), |rh1 - a|
//     <= 2^-27; |rh1| <= |rh| + |k*C2| + 2^-27 < 2^-8.51, so rh1 has at most 18 significant bits.
//     rh2 = rh - rh1 = (a - rh1) - k*C2 is exact: a multiple of 2^-61 (for k = 0 of ulp(x), or
//     rh2 = x where |x| < 2^-27) with |rh2| <= 2^-27 + 2^-26 < 2^-25.4. T = Th + Tl + t: Th a
//     multiple of 2^-26 (27 bits), |Tl| <= 2^-27, |t| <= 2^-81. So P = Th*rh1 (45 bits) is exact and a
//     multiple of 2^-52, and so is hi = Th + P; as 0.997 < hi < 1.995 (Th <= 2^(127/128) + 2^-27),
//     53 bits hold it: hi = Th + Th*rh1 exactly, with or without a fused operation.
//  4. Q = e^rh - 1 - rh by its Taylor polynomial to degree 6: remainder <= |rh|^7/7! * 1.003 < 2^-71.9.
//     With T' = Th + Tl rounded, T'*q is evaluated as (T'*s)*a1 + (T'*s^2)*b, s = rh^2, a1 = 1/2 +
//     rh/6, b = 1/24 + rh/120 + s/720: the leading (T'*s)*a1 (s*a1 < 2^-18.05) carries four roundings
//     (s, T'*s, a1, the product), 4u relative: < 2^-69.05 T'; the final addition half an ulp of
//     T'*q < 2^-18.04 T': 2^-71.04 T'; the small term and the rounded coefficients stay below 2^-80 T'.
//  5. e^r = e^(rh - rl) (1 + 2^-97) = 1 + rh + W with W = Q - rl*e^rh + O(rl^2). v = rl*(1 + rh) +
//     (rl/2)*s leaves out rl*rh^3/6 and a few roundings of rl: |v - rl*e^rh| < 2^-73.1. |W| < 2^-18.04.
//  6. y = T e^r = Th + P + Th*rh2 + Tl*(1 + rh) + (Th + Tl)*W + t*e^r. lo = T'q + lo1, lo1 =
//     (Th*rh2 + Tl*(1 + rh)) - T'*v, all of lo1 ready before T'q. Relative to Th: step 4's roundings
//     2^-69.05 + 2^-71.04 and remainder 2^-71.9; T' rounded: u of it times |W|: 2^-71.04; v: 2^-73.1;
//     the sum lo (< 2^-18.02 Th) rounds by 2^-71.02; lo1 (< 2^-24.8 Th) and its parts (Th*rh2 rounded:
//     2^-78.4), and t: below 2^-76 together. Sum: |y - (hi + lo)| < 2^-68.07 Th, and y >= 0.9972 Th,
//     so < 2^-68.065 y.
//  7. yh + yl = hi + lo exactly (Fast2Sum), yh in [0.99, 2.0], and |y - (yh + yl)| < 2^-68.06 yh.
//     The test allows E = 2^-67 yh, about twice that: if yh + (yl + E) and yh + (yl - E) both round
//     to yh, every value between them does, e^x among them. The roundings of yl + E and yl - E
//     (below 2^-105 yh) stay far inside the room. NaN fails the test.
//  8. The result yh * 2^(k div N) is exact: it is the rounded e^x itself, a normal double for every x
//     in the range. The fast path takes x below 709, where k div N <= 1022; from there to the
//     saturation genau() takes over.
// Where an operation is fused (a*b + c rounded once), one rounding of the list above drops out; the
// bound holds for both.
#pragma once

#include <cfloat>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "exponential/exp_begrenzt.h"
#include "exponential/pfade.h"
#include "exponential/zweierpotenzen.h"

namespace exponential {

// B doubles side by side, and B 64-bit integers in the same registers.
template <int B>
struct Spuren {
  typedef double V __attribute__((vector_size(8 * B)));
  typedef std::int64_t I __attribute__((vector_size(8 * B)));
  typedef std::uint64_t U __attribute__((vector_size(8 * B)));  // for bits that may wrap
};

// a*b + c: rounded once where FUSED and the processor has it, else twice.
template <int B, bool FUSED>
inline typename Spuren<B>::V mal_plus(typename Spuren<B>::V a, typename Spuren<B>::V b,
                                      typename Spuren<B>::V c) {
#if defined(__FMA__)
  using V = typename Spuren<B>::V;
#if defined(__AVX512F__)
  if constexpr (FUSED && B == 8) return (V)_mm512_fmadd_pd((__m512d)a, (__m512d)b, (__m512d)c);
#endif
  if constexpr (FUSED && B == 4) return (V)_mm256_fmadd_pd((__m256d)a, (__m256d)b, (__m256d)c);
  if constexpr (FUSED && B == 2) return (V)_mm_fmadd_pd((__m128d)a, (__m128d)b, (__m128d)c);
  if constexpr (FUSED && B == 1) return V{__builtin_fma(a[0], b[0], c[0])};
#endif
  (void)FUSED;
  return a * b + c;
}

// The table entries of the lanes' j: one gather each with AVX2 or AVX-512, one load per lane elsewhere.
template <int B>
inline void tabelle_lesen(typename Spuren<B>::I j, typename Spuren<B>::V& th, typename Spuren<B>::V& tl) {
#if defined(__AVX512F__)
  if constexpr (B == 8) {
    const double* basis = &kZweiHoch[0].hoch;
    const __m512i stelle = (__m512i)(j + j);  // two doubles per entry
    // Masked with every lane on: the unmasked form starts from an undefined register, which g++ 12
    // warns of.
    const __m512d null = _mm512_setzero_pd();
    th = (typename Spuren<B>::V)_mm512_mask_i64gather_pd(null, 0xff, stelle, basis, 8);
    tl = (typename Spuren<B>::V)_mm512_mask_i64gather_pd(null, 0xff, stelle, basis + 1, 8);
    return;
  }
#endif
#if defined(__AVX2__)
  if constexpr (B == 4) {
    const double* basis = &kZweiHoch[0].hoch;
    const __m256i stelle = (__m256i)(j + j);  // two doubles per entry
    th = (typename Spuren<B>::V)_mm256_i64gather_pd(basis, stelle, 8);
    tl = (typename Spuren<B>::V)_mm256_i64gather_pd(basis + 1, stelle, 8);
    return;
  }
#endif
  for (int b = 0; b < B; ++b) {
    th[b] = kZweiHoch[j[b]].hoch;
    tl[b] = kZweiHoch[j[b]].tief;
  }
}

// e^x of each lane as (yh + yl) 2^(k div N), before the rounding test (steps 1 to 7, first half).
template <int B>
struct Naeherung {
  typename Spuren<B>::V yh, yl;
  typename Spuren<B>::I k;  // e = k div N
};

template <int B, bool FUSED>
inline Naeherung<B> naeherung(typename Spuren<B>::V x) {
  using V = typename Spuren<B>::V;
  using I = typename Spuren<B>::I;
  constexpr double kSchieber = 0x1.8p52;  // x + kSchieber - kSchieber rounds x to an integer
  constexpr double kSpalter = 0x1.8p26;   // the same for multiples of 2^-26
  constexpr double c3 = 1.0 / 6, c4 = 1.0 / 24, c5 = 1.0 / 120, c6 = 1.0 / 720;

  // Steps 1 and 2: k and r = rh - rl.
  const V kv = mal_plus<B, FUSED>(x, kNDurchLn2 + V{}, kSchieber + V{});
  const V kd = kv - kSchieber;
  // kv's bits less those of kSchieber: k (wrapping, as unsigned, where x is outside the range).
  const I k = (I)((typename Spuren<B>::U)kv - 0x4338000000000000u);
  const V a = mal_plus<B, FUSED>(-kd, kC1 + V{}, x);
  const V rh = mal_plus<B, FUSED>(-kd, kC2 + V{}, a);
  const V rl = kd * kC3;

  // Step 3: the table entry, and hi = Th + Th*rh1 exactly. rh1 is taken from a, sooner than rh.
  const I j = k & (kN - 1);
  V th, tl;
  tabelle_lesen<B>(j, th, tl);
  const V rh1 = (a + kSpalter) - kSpalter;
  const V rh2 = rh - rh1;
  const V hi = mal_plus<B, FUSED>(th, rh1, th);
  // Steps 4 and 5: T'*q with q = e^rh - 1 - rh, T' = Th + Tl rounded, and v = rl*e^rh, so that
  // e^r - 1 - rh = q - v. T' enters the polynomial's two halves before they meet.
  const V t = th + tl;
  const V s = rh * rh;
  const V a1 = mal_plus<B, FUSED>(rh, c3 + V{}, 0.5 + V{});
  const V b = mal_plus<B, FUSED>(s, c6 + V{}, mal_plus<B, FUSED>(rh, c5 + V{}, c4 + V{}));
  const V tq = mal_plus<B, FUSED>(t * s, a1, (t * (s * s)) * b);
  const V v = mal_plus<B, FUSED>(rl, 1.0 + rh, (0.5 * rl) * s);

  // Step 6: the rest of T*e^r beyond hi; lo1 is ready before T'*q.
  const V lo1 = mal_plus<B, FUSED>(-t, v, mal_plus<B, FUSED>(th, rh2, tl * (1.0 + rh)));
  const V lo = tq + lo1;

  // Step 7, first half.
  const V yh = hi + lo;
  return {yh, (hi - yh) + lo, k};
}

// The largest x the fast path takes: up to here k div N <= 1022, so 2^(k div N) is a double.
inline constexpr double kSchnellBis = 709.0;

// Sets y to the fast e^x of each lane; gives -1 in the lanes where the test failed or x lies outside
// (kUntereGrenze, kSchnellBis), NaN included, whose y is then meaningless, and 0 elsewhere.
template <int B, bool FUSED>
inline typename Spuren<B>::I schnellweg(typename Spuren<B>::V x, typename Spuren<B>::V& y) {
  using V = typename Spuren<B>::V;
  using I = typename Spuren<B>::I;
  const Naeherung<B> n = naeherung<B, FUSED>(x);
  // Step 7: the rounding test. E = 2^-67 yh bounds the error with room to spare; adding yl + E and
  // yl - E to yh rounds each once more, by far less than the room, so both give yh back exactly when
  // every value within E of yh + yl rounds to yh.
  const V E = n.yh * 0x1p-67;
  const I sicher = ((n.yh + (n.yl + E)) == n.yh) & ((n.yh + (n.yl - E)) == n.yh);
  const I im_bereich = (x > kUntereGrenze) & (x < kSchnellBis);
  // Step 8: the power of two. (k div N) << 52 is k << 45 without the bits of k mod N. Side by side it
  // is added to yh's exponent field (no field overflows where the test passes: the result is a normal
  // double); one value at a time 2^(k div N) is formed beside the chain and multiplied in, which is
  // sooner than moving yh to the integer unit and back.
  using U = typename Spuren<B>::U;
  const U exponent = ((U)n.k << 45) & 0xfff0000000000000u;
  if constexpr (B == 1) {
    y = n.yh * (V)(exponent + (1023ull << 52));
  } else {
    y = (V)((U)n.yh + exponent);
  }
  return ~(sicher & im_bereich);
}

// Whether any lane is set.
template <int B>
inline bool irgendeine(typename Spuren<B>::I maske) {
#if defined(__AVX512F__)
  if constexpr (B == 8) return _mm512_test_epi64_mask((__m512i)maske, (__m512i)maske) != 0;
#endif
#if defined(__AVX2__)
  if constexpr (B == 4) return _mm256_movemask_pd((__m256d)maske) != 0;
#endif
#if defined(__SSE2__)
  if constexpr (B == 2) return _mm_movemask_pd((__m128d)maske) != 0;
#endif
  bool eine = false;
  for (int b = 0; b < B; ++b) eine = eine || maske[b] != 0;
  return eine;
}

// The scalar path and the one for a row of values, built on schnellweg with genau() where the test
// fails; basis.cpp, avx2.cpp and avx512.cpp compile them once per instruction set.
template <bool FUSED>
inline double skalar_mit(double x) {
  typename Spuren<1>::V y;
  if (schnellweg<1, FUSED>(typename Spuren<1>::V{x}, y)[0] != 0) [[unlikely]]
    return genau(x);
  return y[0];
}

// B lanes side by side; the lanes the fast path leaves, rare, one by one to genau(), which also
// saturates.
template <int B, bool FUSED>
inline void vektor_mit(double* werte) {
  using V = typename Spuren<B>::V;
  V x, y;
  __builtin_memcpy(&x, werte, sizeof x);
  const typename Spuren<B>::I fehlt = schnellweg<B, FUSED>(x, y);
  __builtin_memcpy(werte, &y, sizeof y);
  if (irgendeine<B>(fehlt)) [[unlikely]] {
    // Through arrays: indexing the vectors by a variable would keep them in memory on the fast path too.
    double argumente[B];
    std::int64_t fehlend[B];
    __builtin_memcpy(argumente, &x, sizeof x);
    __builtin_memcpy(fehlend, &fehlt, sizeof fehlt);
    for (int b = 0; b < B; ++b)
      if (fehlend[b] != 0) werte[b] = genau(argumente[b]);
  }
}

// A row, two vectors at a time so that the processor can overlap their long chains of dependent
// operations.
template <int B, bool FUSED>
inline void reihe_mit(double* werte, int anzahl) {
  int i = 0;
  for (; i + 2 * B <= anzahl; i += 2 * B) {
    vektor_mit<B, FUSED>(werte + i);
    vektor_mit<B, FUSED>(werte + i + B);
  }
  for (; i + B <= anzahl; i += B) vektor_mit<B, FUSED>(werte + i);
  for (; i < anzahl; ++i) werte[i] = skalar_mit<FUSED>(werte[i]);
}

}  // namespace exponential
