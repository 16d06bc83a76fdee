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
// significand lies between the breaks 2^(j+1)/k; a table of its leading bits tells it.
//
// Where the table's plan holds a margin beyond its cell, every partial sum is so near k*T that each
// step lands in the binade the plan gives it, and needs no check. Where t is no float either, no step
// meets a tie (o + T would need T's bits below 2^29 clear), so a binade is o + T + h + jump rounded
// down to a multiple of 2h, h half its float unit: an addition and a mask from one binade to the
// next. Elsewhere, near a break or for a float t, every step into a binade and every last step in
// it are checked exactly, and the additions are done one by one in the rare case that a check fails,
// and wherever the range, the count or the term leaves the simple case.
//
// A worked example, in units of u = 2^-25 rather than 2^(L-52), to keep the numbers short:
// 5 terms t = 1.25 + 3u. Floats lie 4u apart in [1, 2), 8u apart in [2, 4) and 16u apart in [4, 8).
//   plan      binade 1 [2, 4) holds steps 2 and 3 since 3t < 4 <= 4t, binade 2 [4, 8) steps 4 and 5,
//             where the count ends; so for every t from 8/7 to 4/3, and the cell of 1.25 lies well
//             inside: a sure plan, and t is no float.
//   step 1    t rounded to float: 1.25 + 4u.
//   binade 1  h = 4u; delta = t + h rounded down to a multiple of 8u = 1.25, the jump over the one
//             step after the first is 1.25: (1.25 + 4u) + t + h + 1.25 = 3.75 + 11u, down to a
//             multiple of 8u: 3.75 + 8u.
//   binade 2  h = 8u; delta = 1.25, the jump 1.25: (3.75 + 8u) + t + h + 1.25 = 6.25 + 19u, down to a
//             multiple of 16u: 6.25 + 16u.
// One by one: 1.25 + 4u, 2.5 + 8u, 3.75 + 8u, 5 + 16u, 6.25 + 16u; the same sum, 6.25 + 2^-21.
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
    const std::uint64_t plan = plaene_[(bits >> (52 - kBits)) & (kZellen - 1)];
    const bool float_wert = (T & ((Zahl(1) << 29) - 1)) == 0;  // only such a term meets ties in binades 1..5
    const Zahl o = plan != 0 && !float_wert ? binaden_sicher(T, plan)
                                            : binaden_geprueft(T, plan != 0 ? plan : geschaetzter_plan(T));
    if (o < 0) return summe_gleicher_terme_einzeln(t, anzahl_);
    const int L = int(bits >> 52) - 1023;
    const double summe = double(o) * bitmuster<double>(std::uint64_t(L - 52 + 1023) << 52);
    return t < 0 ? -summe : summe;
  }

 private:
  using Zahl = std::int64_t;
  static constexpr int kBinaden = 5, kBits = 9, kZellen = 1 << kBits;

  // The binades 1..5 as a sure plan lays them out, for a term that is no float: the sum in units of
  // 2^(L-52). No sum o + T, o a float of the binade below, ends in exactly half a float unit h of
  // binade j, nor does T itself (both would need T's bits below 2^29 clear), so each step rounds
  // o + T + h down to a multiple of 2h, and the jump adds before that. Only the first term, rounded
  // at 2^29, may be a tie.
  static Zahl binaden_sicher(Zahl T, std::uint64_t plan) {
    Zahl o = runden(T, 29);  // the first term, rounded to float
    int a = 2;               // the first step of the binade
#pragma GCC unroll 5
    for (int j = 1; j <= kBinaden; ++j) {
      const int s = 29 + j;
      const Zahl h = Zahl(1) << (s - 1), einheit = -(Zahl(1) << s);
      const int b = int((plan >> (8 * (j - 1))) & 0xff);  // the first step of the next binade
      const Zahl delta = (T + h) & einheit;
      const Zahl sprung = Zahl(b - a - 1) * delta;
      if (b > a) o = (o + (T + h + sprung)) & einheit;
      a = b;
    }
    return o;
  }

  // The binades 1..5 as a plan lays them out, for any term, every step checked: the sum in units of
  // 2^(L-52), or -1 where a jump holds a tie or a step left the binade the plan gives it.
  static Zahl binaden_geprueft(Zahl T, std::uint64_t plan) {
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
    return verlassen < 0 ? -1 : o;
  }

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
