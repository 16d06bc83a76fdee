// Backpropagation with one hidden layer of sigmoid neurons and linear output neurons, learned online.
//
// Shared by bpgitter (2 inputs, one output, a training grid) and bpassoz (typed sizes and associations).
// Arrays are indexed from 1 as the printed indices are; element 0 is never used.
//
// Arithmetic: every stored value is a 32-bit float; each expression is evaluated in double, left to
// right as written, and rounded when stored. Sums "in 32 bits" (net, o, e, E, y_aus) round after every
// term. The casts below spell this out, since float * float would be evaluated in float.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "konsole/dialog.h"
#include "konsole/druckwert.h"
#include "konsole/gewichtsdatei.h"

// The exponential, saturated so that it never overflows: the largest double from 709.7822265625 on,
// 0 from -708.39599609375 down.
inline double exp_begrenzt(double argument) {
  if (argument >= 709.7822265625) return 1.7976931348623157e308;
  if (argument <= -708.39599609375) return 0.0;
  return std::exp(argument);
}

// 1 / (1 + exp(-beta*u)), rounded to float.
float transferfunktion(float beta, float u);
// Its derivative beta*exp(-beta*u) / ((1 + exp(-beta*u))^2), rounded to float; 0 where the quotient of
// two saturated exponentials is not a number. The exponential is evaluated three times, as written.
float ableitung(float beta, float u);

// The sum of `anzahl` equal terms t, from 0 and in 32 bits: o = float(double(o) + t), `anzahl` times.
inline float summe_gleicher_terme_einzeln(double t, int anzahl) {
  float o = 0;
  for (int k = 0; k < anzahl; ++k) o = float(double(o) + t);
  return o;
}

// Sums of `anzahl` equal terms with the same bits as summe_gleicher_terme_einzeln, in a few steps
// rather than `anzahl`, for many terms with the same count (a class of q neurons sums its q equal
// output terms once per association).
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
class GleicheTerme {
 public:
  static constexpr int kHoechstens = 32;  // at most binade 5

  explicit GleicheTerme(int anzahl);

  // The sum, a float, as a double.
  double summe(double t) const {
    const double betrag = std::fabs(t);
    if (!(betrag >= 0x1p-100 && betrag <= 0x1p100) || !tabelle_)
      return summe_gleicher_terme_einzeln(t, anzahl_);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(betrag);
    const Zahl T = Zahl((bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52));
    if ((T & 31) != 0) return summe_gleicher_terme_einzeln(t, anzahl_);
    std::uint64_t plan = plaene_[(bits >> (52 - kBits)) & (kZellen - 1)];
    if (plan == 0) plan = geschaetzter_plan(T);
    Zahl o = runden(T, 29);  // the first term, rounded to float
    int a = 2;               // the first step of the binade
    Zahl fehler = 0;         // negative once a step or jump left its binade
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
      const Zahl rest = oben - (naechstes - delta + T);
      fehler |= schritte > 0 ? summe - unten : 0;
      fehler |= schritte > 1 ? (gleichstand ? -1 : rest) : 0;
      o = schritte > 0 ? naechstes : o;
      a = b;
    }
    if (fehler < 0) return summe_gleicher_terme_einzeln(t, anzahl_);
    const int L = int(bits >> 52) - 1023;
    const double summe = double(o) * std::bit_cast<double>(std::uint64_t(L - 52 + 1023) << 52);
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

// The network with its parameters and training data. NEURONEN sizes w, theta and g; EA sizes the first
// index of x and y and the recall vectors; ASSOZ the association index.
template <int NEURONEN, int EA, int ASSOZ>
struct Netz {
  std::int16_t n = 0;      // input neurons
  std::int16_t q = 0;      // hidden neurons
  std::int16_t m = 0;      // output neurons
  std::int16_t t = 0;      // associations
  float beta = 0;          // steepness of transferfunktion
  float lambda = 0;        // learning rate; corrections carry 2*lambda
  std::int16_t s_max = 0;  // most learning cycles per lernen
  float epsilon = 0;       // error bound that ends learning
  std::int16_t s = 0;      // cycles run by the last lernen

  float w[NEURONEN][NEURONEN] = {};  // w[i][p]: input i to hidden p
  float theta[NEURONEN] = {};        // theta[p]: threshold of hidden p
  float g[NEURONEN][NEURONEN] = {};  // g[p][j]: hidden p to output j
  float x[EA][ASSOZ] = {};           // x[i][mu]: training input
  float y[EA][ASSOZ] = {};           // y[j][mu]: training target
  float x_ein[EA] = {};              // input typed for ausfuehren
  float y_aus[EA] = {};              // output computed by ausfuehren

  static constexpr int kMaxNeuronen = NEURONEN - 1;
  static constexpr int kMaxAssoziationen = ASSOZ - 1;
};

// The weights as the dialog leaves them: exactly 0 for the current sizes.
template <class N>
void gewichte_nullen(N& netz) {
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) netz.w[i][p] = 0;
    netz.theta[p] = 0;
  }
  for (int j = 1; j <= netz.m; ++j) {
    for (int p = 1; p <= netz.q; ++p) netz.g[p][j] = 0;
  }
}

// Net input of hidden neuron p for the input vector v (v[i] for i = 1..n, spaced by `schritt`).
template <class N>
float netzeingabe(const N& netz, int p, const float* v, int schritt) {
  float net = 0;
  for (int i = 1; i <= netz.n; ++i) net = float(double(net) + double(netz.w[i][p]) * double(v[i * schritt]));
  return net;
}

// Output j of the linear output layer, with the hidden outputs recomputed by transferfunktion.
template <class N>
float ausgabe(const N& netz, int j, const float* v, int schritt) {
  float o = 0;
  for (int p = 1; p <= netz.q; ++p) {
    float net = netzeingabe(netz, p, v, schritt);
    float h = transferfunktion(netz.beta, float(double(net) - double(netz.theta[p])));
    o = float(double(o) + double(netz.g[p][j]) * double(h));
  }
  return o;
}

// One learning cycle step by step as described: the online corrections for every association, in order.
// The programs learn with the Lernlauf below, which gives the same bits faster; this one is the measure.
template <class N>
void lernzyklus_wie_beschrieben(N& netz) {
  constexpr int K = sizeof(netz.theta) / sizeof(netz.theta[0]);
  float h[K], a[K], e[K], o[K];
  const double zwei_lambda = 2.0 * double(netz.lambda);
  for (int mu = 1; mu <= netz.t; ++mu) {
    const float* v = &netz.x[0][mu];
    const int schritt = sizeof(netz.x[0]) / sizeof(float);
    for (int p = 1; p <= netz.q; ++p) {
      float net = netzeingabe(netz, p, v, schritt);
      float u = float(double(net) - double(netz.theta[p]));
      h[p] = transferfunktion(netz.beta, u);
      a[p] = ableitung(netz.beta, u);
    }
    for (int j = 1; j <= netz.m; ++j) {
      o[j] = 0;
      for (int p = 1; p <= netz.q; ++p) o[j] = float(double(o[j]) + double(netz.g[p][j]) * double(h[p]));
    }
    for (int p = 1; p <= netz.q; ++p) {
      e[p] = 0;
      for (int j = 1; j <= netz.m; ++j)
        e[p] = float(double(e[p]) + (double(netz.y[j][mu]) - double(o[j])) * double(netz.g[p][j]));
    }
    for (int j = 1; j <= netz.m; ++j) {
      for (int p = 1; p <= netz.q; ++p)
        netz.g[p][j] = float(double(netz.g[p][j]) +
                             ((double(netz.y[j][mu]) - double(o[j])) * zwei_lambda) * double(h[p]));
    }
    for (int p = 1; p <= netz.q; ++p) {
      for (int i = 1; i <= netz.n; ++i)
        netz.w[i][p] = float(double(netz.w[i][p]) +
                             ((double(e[p]) * zwei_lambda) * double(a[p])) * double(netz.x[i][mu]));
      netz.theta[p] = float(double(netz.theta[p]) - (double(e[p]) * zwei_lambda) * double(a[p]));
    }
  }
}

// The summed squared error over all associations with the weights as they stand, as described.
template <class N>
float fehler_wie_beschrieben(const N& netz) {
  float E = 0;
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  for (int mu = 1; mu <= netz.t; ++mu) {
    for (int j = 1; j <= netz.m; ++j) {
      float o = ausgabe(netz, j, &netz.x[0][mu], schritt);
      double d = double(netz.y[j][mu]) - double(o);
      E = float(double(E) + d * d);
    }
  }
  return E;
}

// Where the error of a cycle is computed: after the corrections on the same core, or beside the
// corrections of the next cycle on a second one (the same bits either way). `verfuegbar` takes a
// second core when the process may run on two and the network is large enough to gain by it.
enum class Kerne { einer, zwei, verfuegbar };

inline bool zweiter_kern_frei() {
#ifdef __linux__
  cpu_set_t menge;
  if (sched_getaffinity(0, sizeof menge, &menge) == 0) return CPU_COUNT(&menge) >= 2;
#endif
  return std::thread::hardware_concurrency() >= 2;
}

// Learning cycles computed fast, with the same bits as the cycle as described.
//
// Hidden neurons whose incoming weights, threshold and outgoing weights are bit for bit the same compute
// the same outputs and receive the same corrections, so they stay the same for ever. Each such class is
// computed once; only the sums over all hidden neurons still add one term per neuron, in order, since
// their rounding depends on it. After veraendern all q neurons form one class, whose output sum of q
// equal terms GleicheTerme takes in a few steps. The exponential is taken once per neuron for both
// transferfunktion and ableitung, and the hidden outputs of the error pass once per association rather
// than once per output, for blocks of associations side by side. The error pass may run on a second
// core (see zyklus).
template <class N>
class Lernlauf {
 public:
  explicit Lernlauf(N& netz, Kerne kerne = Kerne::verfuegbar) : netz_(netz) {
    for (int p = 1; p <= netz.q; ++p) {
      int c = 0;
      while (c < klassen_ && !gleich(p, vertreter_[c])) ++c;
      if (c == klassen_) {
        vertreter_[klassen_++] = p;
        for (int i = 1; i <= netz.n; ++i) stand_.w[i][c] = netz.w[i][p];
        stand_.theta[c] = netz.theta[p];
        for (int j = 1; j <= netz.m; ++j) stand_.g[j][c] = netz.g[p][j];
      }
      klasse_[p] = c;
    }
    vertreter_[klassen_] = netz.q + 1;
    if (klassen_ == 1 && netz.m == 1) gleiche_terme_ = GleicheTerme(netz.q);
    if (kerne == Kerne::zwei ||
        (kerne == Kerne::verfuegbar && netz.t * netz.q >= kLohnend && zweiter_kern_frei())) {
      try {
        helfer_ = std::thread([this] { helfen(); });
      } catch (const std::system_error&) {
        // Without a second thread the error follows the corrections on this one.
      }
    }
  }

  int klassen() const { return klassen_; }

  // One learning cycle; the network then holds the corrected weights. Gives the error after the cycle.
  //
  // With a helper the error of cycle s, on a copy of its weights, is computed beside the corrections
  // of cycle s+1, which start from the same weights; they are kept for the next call, or dropped with
  // the Lernlauf when learning stops after cycle s.
  float zyklus() {
    if (!helfer_.joinable()) {
      korrekturen();
      zurueckschreiben(stand_);
      return fehler(stand_);
    }
    if (!voraus_) korrekturen();
    sichern(stand_, abschluss_);
    const int auftrag = auftrag_.load(std::memory_order_relaxed) + 1;  // only this side writes it
    auftrag_.store(auftrag, std::memory_order_release);
    auftrag_.notify_one();
    korrekturen();
    voraus_ = true;
    warten_auf_anderes(erledigt_, auftrag - 1);  // the helper's next value is this order
    zurueckschreiben(abschluss_);
    return ergebnis_;
  }

  ~Lernlauf() {
    if (!helfer_.joinable()) return;
    auftrag_.store(kSchluss, std::memory_order_release);
    auftrag_.notify_one();
    helfer_.join();
  }

  Lernlauf(const Lernlauf&) = delete;
  Lernlauf& operator=(const Lernlauf&) = delete;

 private:
  static constexpr int K = sizeof(N::theta) / sizeof(float);

  // Below this many neurons times associations a cycle is too short to share.
  static constexpr int kLohnend = 500;
  static constexpr int kRunden = 1 << 20;  // busy looks before sleeping, about a millisecond
  static constexpr int kSchluss = -1;      // the order that ends the helper

  struct Stand {
    float w[K][K] = {};  // w[i][c]: the class's weight from input i
    float theta[K] = {};
    float g[K][K] = {};  // g[j][c]: the class's weight to output j
  };

  bool gleich(int p, int v) const {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    for (int i = 1; i <= netz_.n; ++i)
      if (bits(netz_.w[i][p]) != bits(netz_.w[i][v])) return false;
    for (int j = 1; j <= netz_.m; ++j)
      if (bits(netz_.g[p][j]) != bits(netz_.g[v][j])) return false;
    return bits(netz_.theta[p]) == bits(netz_.theta[v]);
  }

  // Output j: the terms g[p][j]*h[p] of all q neurons added in order.
  float ausgabe(int j) {
    for (int c = 0; c < klassen_; ++c) gh_[c] = double(stand_.g[j][c]) * double(h_[c]);
    float o = 0;
    for (int p = 1; p <= netz_.q; ++p) o = float(double(o) + gh_[klasse_[p]]);
    return o;
  }

  // With one output neuron its sum, a chain of dependent roundings in neuron order, advances while the
  // exponentials are taken: once class c is known, so are all neurons before the first of class c+1.
  // Leaves the exponentials in ex_ and the hidden outputs in h_.
  float exponentiale_und_ausgabe() {
    // A few exponentials at a time: the calls clobber every floating-point register, so the sum
    // steps between the calls of the next few, kept in registers.
    constexpr int kSchub = 4;
    float o = 0;
    for (int c0 = 0; c0 < klassen_; c0 += kSchub) {
      const int c1 = std::min(c0 + kSchub, klassen_);
      for (int c = c0; c < c1; ++c) {
        ex_[c] = exp_begrenzt(ex_[c]);
        h_[c] = float(1.0 / (1.0 + ex_[c]));
      }
      for (int p = vertreter_[c0]; p < vertreter_[c1]; ++p)
        o = float(double(o) + double(stand_.g[1][klasse_[p]]) * double(h_[klasse_[p]]));
    }
    return o;
  }

  // The corrections of association mu. In phases, each a loop over all classes, so that the work of
  // different classes is independent and can run side by side.
  void korrigieren(int mu) {
    const double zwei_lambda = 2.0 * double(netz_.lambda);
    const double beta = double(netz_.beta);
    const int k = klassen_;
    for (int c = 0; c < k; ++c) net_[c] = 0;
    for (int i = 1; i <= netz_.n; ++i) {
      const double xi = double(netz_.x[i][mu]);
      for (int c = 0; c < k; ++c) net_[c] = float(double(net_[c]) + double(stand_.w[i][c]) * xi);
    }
    for (int c = 0; c < k; ++c) ex_[c] = -(beta * double(float(double(net_[c]) - double(stand_.theta[c]))));
    if (netz_.m == 1) {
      o_[1] = exponentiale_und_ausgabe();
    } else {
      for (int c = 0; c < k; ++c) {
        ex_[c] = exp_begrenzt(ex_[c]);
        h_[c] = float(1.0 / (1.0 + ex_[c]));
      }
      for (int j = 1; j <= netz_.m; ++j) o_[j] = ausgabe(j);
    }
    for (int c = 0; c < k; ++c) {
      const double e = ex_[c];
      const double quotient = (e * beta) / ((e + 1.0) * (e + 1.0));
      a_[c] = std::isnan(quotient) ? 0.0f : float(quotient);
    }
    for (int c = 0; c < k; ++c) e_[c] = 0;
    for (int j = 1; j <= netz_.m; ++j) {
      const double d = double(netz_.y[j][mu]) - double(o_[j]);
      for (int c = 0; c < k; ++c) e_[c] = float(double(e_[c]) + d * double(stand_.g[j][c]));
    }
    for (int j = 1; j <= netz_.m; ++j) {
      const double d = (double(netz_.y[j][mu]) - double(o_[j])) * zwei_lambda;
      for (int c = 0; c < k; ++c) stand_.g[j][c] = float(double(stand_.g[j][c]) + d * double(h_[c]));
    }
    for (int c = 0; c < k; ++c) f_[c] = (double(e_[c]) * zwei_lambda) * double(a_[c]);
    for (int i = 1; i <= netz_.n; ++i) {
      const double xi = double(netz_.x[i][mu]);
      for (int c = 0; c < k; ++c) stand_.w[i][c] = float(double(stand_.w[i][c]) + f_[c] * xi);
    }
    for (int c = 0; c < k; ++c) stand_.theta[c] = float(double(stand_.theta[c]) - f_[c]);
  }

  // The corrections of a whole cycle when all neurons form one class, as after veraendern: one neuron
  // is computed, and each output sums its term q times. The class's weights stay in local variables
  // through the cycle; for a fixed number of inputs NE (0: netz_.n) and one output the compiler keeps
  // them in registers from one association to the next.
  template <int NE, bool EINE_AUSGABE>
  void korrekturen_eine_klasse() {
    const int n = NE > 0 ? NE : netz_.n, m = EINE_AUSGABE ? 1 : netz_.m;
    const double zwei_lambda = 2.0 * double(netz_.lambda);
    const double beta = double(netz_.beta);
    float w[NE > 0 ? NE + 1 : K], g[EINE_AUSGABE ? 2 : K];
    for (int i = 1; i <= n; ++i) w[i] = stand_.w[i][0];
    for (int j = 1; j <= m; ++j) g[j] = stand_.g[j][0];
    float theta = stand_.theta[0];
    for (int mu = 1; mu <= netz_.t; ++mu) {
      // Sums and products of two floats are rounded at once: in double they are exact, or rounded
      // so finely that rounding on to float gives the same. Only the first term of net skips the
      // addition to 0, which would turn a product -0 into +0; net reaches nothing but the
      // exponential of -beta*(net - theta), where the sign of a zero makes no difference.
      float net = n >= 1 ? w[1] * netz_.x[1][mu] : 0.0f;
      for (int i = 2; i <= n; ++i) net = float(double(net) + double(w[i]) * double(netz_.x[i][mu]));
      const double ex = exp_begrenzt(-(beta * double(net - theta)));
      const float h = float(1.0 / (1.0 + ex));
      const double quotient = (ex * beta) / ((ex + 1.0) * (ex + 1.0));
      const float a = std::isnan(quotient) ? 0.0f : float(quotient);
      double e = 0;
      if (EINE_AUSGABE) {
        // The output waits for its sum, so it is taken in a few steps.
        const double o = gleiche_terme_.summe(double(g[1]) * double(h));
        const double d = double(netz_.y[1][mu]) - o;
        e = double(float(0.0 + d * double(g[1])));
        g[1] = float(double(g[1]) + (d * zwei_lambda) * double(h));
      } else {
        // Several outputs add their terms side by side, one neuron after the other.
        for (int j = 1; j <= m; ++j) {
          gh_[j] = double(g[j]) * double(h);
          o_[j] = 0;
        }
        for (int p = 1; p <= netz_.q; ++p) {
          for (int j = 1; j <= m; ++j) o_[j] = float(double(o_[j]) + gh_[j]);
        }
        float summe = 0;
        for (int j = 1; j <= m; ++j) {
          const double d = double(netz_.y[j][mu]) - double(o_[j]);
          summe = float(double(summe) + d * double(g[j]));  // with g as it was before this association
          g[j] = float(double(g[j]) + (d * zwei_lambda) * double(h));
        }
        e = double(summe);
      }
      const double f = (e * zwei_lambda) * double(a);
      for (int i = 1; i <= n; ++i) w[i] = float(double(w[i]) + f * double(netz_.x[i][mu]));
      theta = float(double(theta) - f);
    }
    for (int i = 1; i <= n; ++i) stand_.w[i][0] = w[i];
    for (int j = 1; j <= m; ++j) stand_.g[j][0] = g[j];
    stand_.theta[0] = theta;
  }

  // The error after the cycle. The outputs of different associations do not depend on each other, so
  // a block of associations is computed side by side, each in its own order: their net inputs, then
  // all exponentials, then the hidden outputs and the output sums. E then adds them in order. The
  // associations left over after the full blocks go in small blocks.
  float fehler(const Stand& stand) {
    float E = 0;
    int anfang = 1;
    for (; anfang + kBlock - 1 <= netz_.t; anfang += kBlock)
      E = fehler_im_block<kBlock>(stand, anfang, kBlock, E);
    for (; anfang + kRestblock - 1 <= netz_.t; anfang += kRestblock)
      E = fehler_im_block<kRestblock>(stand, anfang, kRestblock, E);
    for (; anfang <= netz_.t; ++anfang) E = fehler_im_block<1>(stand, anfang, 1, E);
    return E;
  }

  // E after adding the errors of the `anzahl` associations from `anfang` on, side by side in B lanes.
  template <int B>
  float fehler_im_block(const Stand& stand, int anfang, int anzahl, float E) {
    for (int i = 1; i <= netz_.n; ++i) {
      for (int b = 0; b < B; ++b) xb_[i][b] = b < anzahl ? double(netz_.x[i][anfang + b]) : 0.0;
    }
    for (int c = 0; c < klassen_; ++c) {
      float net[B] = {};
      for (int i = 1; i <= netz_.n; ++i) {
        const double w = double(stand.w[i][c]);
        for (int b = 0; b < B; ++b) net[b] = float(double(net[b]) + w * xb_[i][b]);
      }
      for (int b = 0; b < B; ++b)
        hb_[c][b] = -(double(netz_.beta) * double(float(double(net[b]) - double(stand.theta[c]))));
    }
    for (int c = 0; c < klassen_; ++c) {
      for (int b = 0; b < anzahl; ++b) hb_[c][b] = exp_begrenzt(hb_[c][b]);
    }
    for (int c = 0; c < klassen_; ++c) {
      for (int b = 0; b < B; ++b) hb_[c][b] = double(float(1.0 / (1.0 + hb_[c][b])));
    }
    for (int j = 1; j <= netz_.m; ++j) {
      for (int c = 0; c < klassen_; ++c) {
        for (int b = 0; b < B; ++b) ghb_[c][b] = double(stand.g[j][c]) * hb_[c][b];
      }
      float o[B] = {};
      for (int p = 1; p <= netz_.q; ++p) {
        const double* gh = ghb_[klasse_[p]];
        for (int b = 0; b < B; ++b) o[b] = float(double(o[b]) + gh[b]);
      }
      for (int b = 0; b < B; ++b) ob_[j][b] = o[b];
    }
    for (int b = 0; b < anzahl; ++b) {
      for (int j = 1; j <= netz_.m; ++j) {
        const double d = double(netz_.y[j][anfang + b]) - double(ob_[j][b]);
        E = float(double(E) + d * d);
      }
    }
    return E;
  }

  void zurueckschreiben(const Stand& stand) {
    for (int p = 1; p <= netz_.q; ++p) {
      const int c = klasse_[p];
      for (int i = 1; i <= netz_.n; ++i) netz_.w[i][p] = stand.w[i][c];
      netz_.theta[p] = stand.theta[c];
      for (int j = 1; j <= netz_.m; ++j) netz_.g[p][j] = stand.g[j][c];
    }
  }

  // The weights of the classes in use.
  void sichern(const Stand& von, Stand& nach) const {
    for (int c = 0; c < klassen_; ++c) {
      for (int i = 1; i <= netz_.n; ++i) nach.w[i][c] = von.w[i][c];
      nach.theta[c] = von.theta[c];
      for (int j = 1; j <= netz_.m; ++j) nach.g[j][c] = von.g[j][c];
    }
  }

  void korrekturen() {
    if (klassen_ == 1 && netz_.m == 1) {
      if (netz_.n == 2) {
        korrekturen_eine_klasse<2, true>();  // bpgitter
      } else {
        korrekturen_eine_klasse<0, true>();
      }
    } else if (klassen_ == 1) {
      korrekturen_eine_klasse<0, false>();
    } else {
      for (int mu = 1; mu <= netz_.t; ++mu) korrigieren(mu);
    }
  }

  // The helper's side: the error of each cycle handed over, until told to stop.
  void helfen() {
    for (int erledigt = 0;;) {
      const int auftrag = warten_auf_anderes(auftrag_, erledigt);
      if (auftrag == kSchluss) return;
      ergebnis_ = fehler(abschluss_);
      erledigt = auftrag;
      erledigt_.store(auftrag, std::memory_order_release);
      erledigt_.notify_one();
    }
  }

  // Waits until `zahl` differs from `alt` and gives its new value: a short while busily, since the
  // other side is usually almost done, then asleep.
  static int warten_auf_anderes(const std::atomic<int>& zahl, int alt) {
    for (int runde = 0; runde < kRunden; ++runde) {
      const int jetzt = zahl.load(std::memory_order_acquire);
      if (jetzt != alt) return jetzt;
    }
    for (;;) {
      zahl.wait(alt, std::memory_order_acquire);
      const int jetzt = zahl.load(std::memory_order_acquire);
      if (jetzt != alt) return jetzt;
    }
  }

  N& netz_;
  GleicheTerme gleiche_terme_{0};  // for the output sum of one class and one output
  int klassen_ = 0;
  int klasse_[K] = {};         // class of hidden neuron p
  int vertreter_[K + 1] = {};  // first neuron of each class, then q + 1
  Stand stand_;                // the weights as the corrections leave them
  Stand abschluss_;            // with a helper: the weights after the last finished cycle
  float h_[K] = {}, a_[K] = {}, e_[K] = {}, o_[K] = {};
  double gh_[K] = {};
  float net_[K] = {};
  double ex_[K] = {};  // each class's exponential: first its argument, then its value
  double f_[K] = {};   // each class's hidden correction e*(2*lambda)*a
  static constexpr int kBlock = 16, kRestblock = 4;
  double xb_[K][kBlock] = {};   // inputs of a block of associations, 0 beyond the last
  double hb_[K][kBlock] = {};   // their exponentials' arguments, then values, then hidden outputs
  double ghb_[K][kBlock] = {};  // their terms g[p][j]*h[p]
  float ob_[K][kBlock] = {};    // their outputs
  // The helper, if any, with its orders and results.
  std::thread helfer_;
  bool voraus_ = false;                       // the corrections of the next cycle are done
  alignas(64) std::atomic<int> auftrag_{0};   // the last cycle handed to the helper
  alignas(64) std::atomic<int> erledigt_{0};  // the last cycle whose error it has computed
  float ergebnis_ = 0;
};

// Learning cycles from the current weights until the error is below epsilon or s_max cycles have run,
// with the progress reports in between. Learning also stops when the error is no longer finite: the
// weights have left the range of floats and no further cycle can bring them back.
template <class N>
void lernzyklen(N& netz) {
  netz.s = 0;
  const int intervall = netz.s_max / 100 >= 1 ? netz.s_max / 100 : 1;
  Lernlauf<N> lauf(netz);
  for (;;) {
    ++netz.s;
    const float E = lauf.zyklus();
    if (netz.s % intervall == 0) {
      std::printf("\nEs wurden bereits %8d Lernzyklen durchlaufen! ", netz.s);
      std::printf("\nDer summierte quadrierte Fehler lautet: %f ", druckwert(E));
    }
    bool unterschritten = E < netz.epsilon;
    bool ausgeschoepft = netz.s == netz.s_max;
    if (unterschritten) {
      std::printf("\n\nEs wurden genau %8d Lernzyklen durchlaufen! ", netz.s);
      std::printf("\nDer summierte quadrierte Fehler lautet: %f ", druckwert(E));
      std::printf("\n\nFehler kleiner als %f !!!\n", netz.epsilon);
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
    }
    if (ausgeschoepft) {
      std::printf("\n\nEs wurden genau %8d Lernzyklen durchlaufen! ", netz.s);
      std::printf("\nDer summierte quadrierte Fehler lautet immer noch: %f ", druckwert(E));
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
    }
    if (unterschritten || ausgeschoepft) return;
    if (!std::isfinite(E)) {
      std::printf("\n\nDer Fehler ist nicht mehr endlich: der Lernalgorithmus divergiert !!!\n");
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
      return;
    }
  }
}

// Recall: reads x_ein, computes and prints y_aus.
template <class N>
void netz_ausfuehren(N& netz) {
  vektor_lesen("x", netz.x_ein, netz.n);
  for (int j = 1; j <= netz.m; ++j) netz.y_aus[j] = ausgabe(netz, j, netz.x_ein, 1);
  std::printf("\n");
  for (int j = 1; j <= netz.m; ++j) std::printf("y[%1d] = %8.4f\n", j, druckwert(netz.y_aus[j]));
}

template <class N>
void netz_zeigen(const N& netz) {
  std::printf("\nDie Gewichte w[i][p] lauten nach %8d Lernzyklen: \n", netz.s);
  for (int p = 1; p <= netz.q; ++p) {
    for (int i = 1; i <= netz.n; ++i) std::printf("w[%1d][%1d]=%8.4f   ", i, p, druckwert(netz.w[i][p]));
    std::printf("\n");
  }
  std::printf("\nDie Schwellwerte theta[p] lauten nach %8d Lernzyklen: \n", netz.s);
  for (int p = 1; p <= netz.q; ++p) std::printf("theta[%1d] = %8.4f\n", p, druckwert(netz.theta[p]));
  std::printf("\nDie Gewichte g[p][j] lauten nach %8d Lernzyklen: \n", netz.s);
  for (int j = 1; j <= netz.m; ++j) {
    for (int p = 1; p <= netz.q; ++p) std::printf("g[%1d][%1d]=%8.4f\n", p, j, druckwert(netz.g[p][j]));
    std::printf("\n");
  }
}

// The weight file: counts n, q, m; w by p outer and i inner; theta; g by j outer and p inner.
template <class N, class F>
void mit_gewichtsdatei(N& netz, F&& tun) {
  constexpr std::ptrdiff_t zeile = sizeof(netz.w[0]) / sizeof(float);
  const Dimension dimensionen[] = {
      {netz.n, "\nFehler! n ist in Datei %2d statt %2d\n"},
      {netz.q, "\nFehler! q ist in Datei %2d statt %2d \n"},
      {netz.m, "\nFehler! m ist in Datei %2d statt %2d \n"},
  };
  const Zellen<float> zellen[] = {
      {&netz.w[1][1], netz.q, 1, netz.n, zeile},
      {&netz.theta[1], netz.q, 1, 1, 0},
      {&netz.g[1][1], netz.m, 1, netz.q, zeile},
  };
  tun(Gewichtsdatei<float>{"\nWie lautet die Datei mit den Gewichten und Schwellwerten ? ", dimensionen,
                           zellen});
}

template <class N>
void netz_speichern(N& netz) {
  mit_gewichtsdatei(netz, [](const Gewichtsdatei<float>& datei) { gewichte_speichern(datei); });
}

template <class N>
void netz_einlesen(N& netz) {
  netz.s = 0;
  mit_gewichtsdatei(netz, [](const Gewichtsdatei<float>& datei) { gewichte_einlesen(datei); });
}
