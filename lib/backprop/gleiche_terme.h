// Sums of equal terms in 32 bits, o = float(double(o) + t) `anzahl` times from 0: a class of q equal
// hidden neurons adds its q equal output terms once per association. The plain sum is the measure; the
// fast one gives the same bits in a few steps rather than `anzahl`.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backprop/bitmuster.h"
#include "backprop/genauigkeit.h"

// The sum of `anzahl` equal terms t, from 0 and in 32 bits, added one by one.
inline float summe_gleicher_terme_einzeln(double t, int anzahl) {
  float o = 0;
  for (int k = 0; k < anzahl; ++k) o = float(double(o) + t);
  return o;
}

// The same sums binade by binade.
//
// For t > 0 the partial sums grow, and step k lands near k*t. In units of 2^(L-52), for
// 2^L <= t < 2^(L+1), t is the integer T, its significand; the sums of binade j above t's lie in
// [2^(52+j), 2^(53+j)], where doubles are the multiples of 2^j and floats those of 2^(29+j). A term
// that is the product of two floats has at most 48 significant bits, so T is a multiple of 2^5 and
// in binades 1..5 the sum in double is exact: a step is the exact integer sum rounded to a multiple
// of 2^(29+j), ties to even. Within a binade every step from a float o adds the same delta, T so
// rounded, unless T ends in exactly half a float unit. So a binade takes one step into it and then
// one jump over the rest of its steps. How many steps each binade holds depends only on where t's
// significand lies between the breaks 2^(j+1)/k; a table of its leading bits tells it. The jumps and
// steps are checked exactly, and the additions are done one by one in the rare case that a check
// fails, and wherever the range, the count or the term leaves the simple case.
//
// A worked example, in units of u = 2^-25 rather than 2^(L-52), to keep the numbers short:
// 5 terms t = 1 + 3u. Floats lie 4u apart in [1, 2), 8u apart in [2, 4) and 16u apart in [4, 8).
//   step 1    t rounded to float: 1 + 4u.
//   binade 1  [2, 4) holds steps 2 and 3, since 3t < 4 <= 4t (the plan: binade 2 starts at step 4).
//             Step 2, exactly: (1 + 4u) + (1 + 3u) = 2 + 7u, rounded to a multiple of 8u: 2 + 8u.
//             Each further step here adds delta = t rounded to a multiple of 8u = 1, since 3u < 4u:
//             the jump over the one step left gives 3 + 8u.
//   binade 2  [4, 8) holds steps 4 and 5, where the count ends. Step 4: (3 + 8u) + (1 + 3u) = 4 + 11u,
//             rounded to a multiple of 16u: 4 + 16u. Delta = 1 (3u < 8u); the jump gives 5 + 16u.
//   checks    each step into a binade lands in it (2 + 7u >= 2, 4 + 11u >= 4), and each last step
//             stays in its binade: (2 + 8u) + t = 3 + 11u < 4, (4 + 16u) + t = 5 + 19u < 8.
// One by one: 1 + 4u, 2 + 8u, 3 + 8u, 4 + 16u, 5 + 16u; the same sum, 5 + 2^-21.
class GleicheTerme {
 public:
  static constexpr int kHoechstens = 32;  // at most binade 5

  explicit GleicheTerme(int anzahl);

  // The sum, a float, as a double.
  double summe(double t) const {
    const double betrag = std::fabs(t);
    if (!(betrag >= 0x1p-100 && betrag <= 0x1p100) || !tabelle_)
      return summe_gleicher_terme_einzeln(t, anzahl_);
    const std::uint64_t bits = bitmuster<std::uint64_t>(betrag);
    const Zahl T = Zahl((bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52));
    if ((T & 31) != 0) return summe_gleicher_terme_einzeln(t, anzahl_);
    std::uint64_t plan = plaene_[(bits >> (52 - kBits)) & (kZellen - 1)];
    if (plan == 0) plan = geschaetzter_plan(T);
    Zahl o = runden(T, 29);  // the first term, rounded to float
    int a = 2;               // the first step of the binade
    Zahl verlassen = 0;      // negative once a step or jump left its binade
#pragma GCC unroll 5
    for (int j = 1; j <= kBinaden; ++j) {
      const int s = 29 + j;
      const Zahl unten = Zahl(1) << (52 + j), oben = Zahl(1) << (53 + j);
      const int b = int((plan >> (8 * (j - 1))) & 0xff);  // the first step of the next binade
      const int schritte = b - a;
      const Zahl delta = runden(T, s);
      const Zahl sprung = Zahl(schritte - 1) * delta;  // a multiple of 2^s
      // The step into the binade rounded as runden does, with the jump added before the rounding
      // clears the low bits, which it leaves as they are.
      const Zahl summe = o + T;
      const Zahl naechstes =
          (o + (T + ((Zahl(1) << (s - 1)) - 1) + sprung) + ((summe >> s) & 1)) & ~((Zahl(1) << s) - 1);
      const bool gleichstand = (T & ((Zahl(1) << s) - 1)) == (Zahl(1) << (s - 1));
      const Zahl rest = oben - (naechstes - delta + T);  // below 0: the last step left the binade
      verlassen |= schritte > 0 ? summe - unten : 0;     // below 0: the first step fell short of it
      verlassen |= schritte > 1 ? (gleichstand ? -1 : rest) : 0;
      o = schritte > 0 ? naechstes : o;
      a = b;
    }
    if (verlassen < 0) return summe_gleicher_terme_einzeln(t, anzahl_);
    const int L = int(bits >> 52) - 1023;
    const double summe = double(o) * bitmuster<double>(std::uint64_t(L - 52 + 1023) << 52);
    return t < 0 ? -summe : summe;
  }

 private:
  using Zahl = std::int64_t;
  static constexpr int kBinaden = 5, kBits = 9, kZellen = 1 << kBits;

  // To a multiple of 2^s, ties to even, for x >= 0.
  static Zahl runden(Zahl x, int s) {
    return (x + ((Zahl(1) << (s - 1)) - 1) + ((x >> s) & 1)) & ~((Zahl(1) << s) - 1);
  }

  // The first step of binade j+1 in byte j-1, for the significand T: ceil(2^(j+1)/m), m = T/2^52.
  std::uint64_t genauer_plan(std::uint64_t T) const;
  std::uint64_t geschaetzter_plan(Zahl T) const {
    const double kehrwert = 0x1p52 / double(T);
    std::uint64_t plan = 0;
    for (int j = 1; j <= kBinaden; ++j) {
      const double grenze = double(Zahl(1) << (j + 1)) * kehrwert;
      const int ende = std::min(anzahl_ + 1, int(grenze) + (double(int(grenze)) < grenze));
      plan |= std::uint64_t(ende) << (8 * (j - 1));
    }
    return plan;
  }

  int anzahl_;
  bool tabelle_ = false;
  std::uint64_t plaene_[kZellen] = {};  // by the leading bits of the significand; 0 where a break lies
};
