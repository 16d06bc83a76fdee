#include "backprop/lernlauf.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

#include "backprop/bitmuster.h"

#if defined(NN_LERNLAUF_AVX512) && defined(__GNUC__) && !defined(__clang__)
#define NN_OHNE_SLP __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define NN_OHNE_SLP
#endif

#ifndef NN_LERNLAUF_AVX512
#include <cstring>

#include "exponential/pfade.h"

bool zweiter_kern_frei() {
#ifdef __linux__
  cpu_set_t menge;
  if (sched_getaffinity(0, sizeof menge, &menge) == 0) return CPU_COUNT(&menge) >= 2;
#endif
  return std::thread::hardware_concurrency() >= 2;
}

#if NN_MIT_AVX512
namespace {

// The cycle compiled for AVX-512 goes with the exponential's AVX-512 path.
bool avx512_nehmen() {
  static const bool nehmen = std::strcmp(exponential::gewaehlter_pfad(), "avx512") == 0;
  return nehmen;
}

}  // namespace
#endif
#endif

template <class N>
Lernlauf<N>::Lernlauf(N& netz, Kerne kerne) : netz_(netz) {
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
#if NN_MIT_AVX512 && !defined(NN_LERNLAUF_AVX512)
  if (avx512_nehmen()) {
    avx512_ = avx512_anlegen(netz, kerne);
    return;
  }
#endif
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

template <class N>
Lernlauf<N>::~Lernlauf() {
#if NN_MIT_AVX512 && !defined(NN_LERNLAUF_AVX512)
  if (avx512_ != nullptr) avx512_aufgeben(avx512_);
#endif
  if (!helfer_.joinable()) return;
  uebergabe_.schliessen();
  helfer_.join();
}

template <class N>
float Lernlauf<N>::zyklus() {
#if NN_MIT_AVX512 && !defined(NN_LERNLAUF_AVX512)
  if (avx512_ != nullptr) return avx512_zyklus(*avx512_);
#endif
  if (!helfer_.joinable()) {
    korrekturen();
    zurueckschreiben(stand_);
    return fehlersumme(stand_);
  }
  if (!voraus_) korrekturen();
  sichern(stand_, abschluss_);
  const int auftrag = uebergabe_.erteilen();
  korrekturen();
  voraus_ = true;
  uebergabe_.abwarten(auftrag);
  zurueckschreiben(abschluss_);
  return ergebnis_;
}

template <class N>
inline bool Lernlauf<N>::gleich(int p, int v) const {
  auto bits = [](float f) { return bitmuster<std::uint32_t>(f); };
  for (int i = 1; i <= netz_.n; ++i)
    if (bits(netz_.w[i][p]) != bits(netz_.w[i][v])) return false;
  for (int j = 1; j <= netz_.m; ++j)
    if (bits(netz_.g[p][j]) != bits(netz_.g[v][j])) return false;
  return bits(netz_.theta[p]) == bits(netz_.theta[v]);
}

// Output j: the terms g[p][j]*h[p] of all q neurons added in order (step 2).
template <class N>
inline float Lernlauf<N>::ausgabe(int j) {
  for (int c = 0; c < klassen_; ++c) term_[c] = double(stand_.g[j][c]) * double(h_[c]);
  float o = 0;
  for (int p = 1; p <= netz_.q; ++p) o = float(double(o) + term_[klasse_[p]]);
  return o;
}

// With one output neuron its sum, a chain of dependent roundings in neuron order, advances while the
// exponentials are taken: once class c is known, so are all neurons before the first of class c+1.
// Turns the exponents in ex_ into their exponentials and leaves the hidden outputs in h_ (steps 1 and 2).
template <class N>
inline float Lernlauf<N>::exponentiale_und_ausgabe() {
  // Eight exponentials at a time, side by side in one call: the call clobbers every floating-point
  // register, so the sum steps between the calls for the next eight, kept in registers. The last call
  // takes the unused entries up to a multiple of four as well (they hold 0), so that it too fills whole
  // vectors.
  constexpr int kSchub = 8;
  float o = 0;
  for (int c0 = 0; c0 < klassen_; c0 += kSchub) {
    const int c1 = std::min(c0 + kSchub, klassen_);
    if (c1 - c0 <= 2) {
      // One or two take the scalar path, whose result comes sooner.
      for (int c = c0; c < c1; ++c) ex_[c] = exp_begrenzt(ex_[c]);
    } else {
      exp_begrenzt_reihe(ex_ + c0, (c1 - c0 + 3) / 4 * 4);
    }
    for (int c = c0; c < c1; ++c) h_[c] = sigmoid_aus_exponential(ex_[c]);
    for (int p = vertreter_[c0]; p < vertreter_[c1]; ++p)
      o = float(double(o) + double(stand_.g[1][klasse_[p]]) * double(h_[klasse_[p]]));
  }
  return o;
}

// The corrections of association mu, steps 1 to 5 per class. In phases, each a loop over all classes,
// so that the work of different classes is independent and can run side by side. The number of classes
// stays a run-time value: made a compile-time 2, g++ 12.2 at -O3 keeps the net inputs' partial sums
// in double instead of rounding each to float (BpgitterBitGleich catches it; gcc12_slp_nachweis.cpp
// shows the loop alone, with the command that runs it).
template <class N>
inline void Lernlauf<N>::korrigieren(int mu) {
  const double zwei_lambda = 2.0 * double(netz_.lambda);
  const double beta = double(netz_.beta);
  const int k = klassen_;
  // Step 1: net inputs, then the one exponential that transferfunktion and ableitung share.
  // Each sum starts with its first term added to 0.0, as it is written, but without first clearing
  // the array, which for a few classes costs more than the sum.
  const double x1 = netz_.n >= 1 ? double(netz_.x[1][mu]) : 0.0;
  for (int c = 0; c < k; ++c) net_[c] = netz_.n >= 1 ? float(0.0 + double(stand_.w[1][c]) * x1) : 0.0f;
  for (int i = 2; i <= netz_.n; ++i) {
    const double xi = double(netz_.x[i][mu]);
    for (int c = 0; c < k; ++c) net_[c] = float(double(net_[c]) + double(stand_.w[i][c]) * xi);
  }
  // ex_ holds the exponents here ...
  for (int c = 0; c < k; ++c)
    ex_[c] = transferexponent(beta, float(double(net_[c]) - double(stand_.theta[c])));
  for (int c = k; c < (k + 3) / 4 * 4; ++c) ex_[c] = 0;
  // ... and their exponentials from here on. Step 2, with the rest of step 1.
  if (netz_.m == 1) {
    o_[1] = exponentiale_und_ausgabe();
  } else {
    exp_begrenzt_reihe(ex_, (k + 3) / 4 * 4);
    for (int c = 0; c < k; ++c) h_[c] = sigmoid_aus_exponential(ex_[c]);
    for (int j = 1; j <= netz_.m; ++j) o_[j] = ausgabe(j);
  }
  // ableitung from the same exponential.
  for (int c = 0; c < k; ++c) a_[c] = ableitung_aus_exponential(ex_[c], beta);
  // Step 3.
  const double d1 = netz_.m >= 1 ? double(netz_.y[1][mu]) - double(o_[1]) : 0.0;
  for (int c = 0; c < k; ++c) e_[c] = netz_.m >= 1 ? float(0.0 + d1 * double(stand_.g[1][c])) : 0.0f;
  for (int j = 2; j <= netz_.m; ++j) {
    const double d = double(netz_.y[j][mu]) - double(o_[j]);
    for (int c = 0; c < k; ++c) e_[c] = float(double(e_[c]) + d * double(stand_.g[j][c]));
  }
  // Step 4.
  for (int j = 1; j <= netz_.m; ++j) {
    const double d = (double(netz_.y[j][mu]) - double(o_[j])) * zwei_lambda;
    for (int c = 0; c < k; ++c) stand_.g[j][c] = float(double(stand_.g[j][c]) + d * double(h_[c]));
  }
  // Step 5.
  for (int c = 0; c < k; ++c) korrektur_[c] = (double(e_[c]) * zwei_lambda) * double(a_[c]);
  for (int i = 1; i <= netz_.n; ++i) {
    const double xi = double(netz_.x[i][mu]);
    for (int c = 0; c < k; ++c) stand_.w[i][c] = float(double(stand_.w[i][c]) + korrektur_[c] * xi);
  }
  for (int c = 0; c < k; ++c) stand_.theta[c] = float(double(stand_.theta[c]) - korrektur_[c]);
}

// The corrections of a whole cycle when all neurons form one class, as after veraendern: one neuron is
// computed, and each output sums its term q times. The class's weights stay in local variables through
// the cycle; for a fixed number of inputs NE (0: netz_.n) and one output the compiler keeps them in
// registers from one association to the next.
template <class N>
template <int NE, bool EINE_AUSGABE>
inline void Lernlauf<N>::korrekturen_eine_klasse() {
  const int n = NE > 0 ? NE : netz_.n, m = EINE_AUSGABE ? 1 : netz_.m;
  const double zwei_lambda = 2.0 * double(netz_.lambda);
  const double beta = double(netz_.beta);
  float w[NE > 0 ? NE + 1 : K], g[EINE_AUSGABE ? 2 : K];
  for (int i = 1; i <= n; ++i) w[i] = stand_.w[i][0];
  for (int j = 1; j <= m; ++j) g[j] = stand_.g[j][0];
  float theta = stand_.theta[0];
  for (int mu = 1; mu <= netz_.t; ++mu) {
    // Step 1. Sums and products of two floats are rounded at once: in double they are exact, or
    // rounded so finely that rounding on to float gives the same. Only the first term of net skips
    // the addition to 0, which would turn a product -0 into +0; net reaches nothing but the
    // exponential of -beta*(net - theta), where the sign of a zero makes no difference.
    float net = n >= 1 ? w[1] * netz_.x[1][mu] : 0.0f;
    for (int i = 2; i <= n; ++i) net = float(double(net) + double(w[i]) * double(netz_.x[i][mu]));
    const double ex = exp_begrenzt(transferexponent(beta, net - theta));
    const float h = sigmoid_aus_exponential(ex);
    const float a = ableitung_aus_exponential(ex, beta);
    // Steps 2 to 4; for one class the error e of step 3 is the same sum for every neuron.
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
        ausgabeterm_[j] = double(g[j]) * double(h);
        o_[j] = 0;
      }
      for (int p = 1; p <= netz_.q; ++p) {
        for (int j = 1; j <= m; ++j) o_[j] = float(double(o_[j]) + ausgabeterm_[j]);
      }
      float summe = 0;
      for (int j = 1; j <= m; ++j) {
        const double d = double(netz_.y[j][mu]) - double(o_[j]);
        summe = float(double(summe) + d * double(g[j]));  // with g as it was before this association
        g[j] = float(double(g[j]) + (d * zwei_lambda) * double(h));
      }
      e = double(summe);
    }
    // Step 5.
    const double f = (e * zwei_lambda) * double(a);
    for (int i = 1; i <= n; ++i) w[i] = float(double(w[i]) + f * double(netz_.x[i][mu]));
    theta = float(double(theta) - f);
  }
  for (int i = 1; i <= n; ++i) stand_.w[i][0] = w[i];
  for (int j = 1; j <= m; ++j) stand_.g[j][0] = g[j];
  stand_.theta[0] = theta;
}

template <class N>
inline void Lernlauf<N>::korrekturen() {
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

// The error E after the cycle. The outputs of different associations do not depend on each other, so a
// block of associations is computed side by side, each in its own order: their net inputs, then all
// exponentials, then the hidden outputs and the output sums. E then adds them in order. The
// associations left over after the full blocks go in small blocks.
template <class N>
inline float Lernlauf<N>::fehlersumme(const Stand& stand) {
  float E = 0;
  int anfang = 1;
  for (; anfang + kBlock - 1 <= netz_.t; anfang += kBlock) E = fehlersumme_im_block<kBlock>(stand, anfang, E);
  for (; anfang + kRestblock - 1 <= netz_.t; anfang += kRestblock)
    E = fehlersumme_im_block<kRestblock>(stand, anfang, E);
  for (; anfang <= netz_.t; ++anfang) E = fehlersumme_im_block<1>(stand, anfang, E);
  return E;
}

// E after adding the errors of the B associations from `anfang` on, side by side in B lanes.
//
// For AVX-512 without g++'s basic-block vectoriser: where B doubles fit one vector register (B = 2
// with SSE2, up to 4 with AVX2, up to 8 with AVX-512) and the loop over the neurons is unrolled
// completely (q is at most K), g++ 12 adds the terms of the output sums in double lanes and rounds
// them to float once at the end instead of after every term (gcc12_slp_fehlersumme_nachweis.cpp shows
// the loop alone; FehlersummeJederBlockgroesse catches it). The blocks of 16 and 4 are wider than one
// SSE2 register, so the baseline keeps the vectoriser, which makes its zero start a sixteenth faster.
template <class N>
template <int B>
NN_OHNE_SLP inline float Lernlauf<N>::fehlersumme_im_block(const Stand& stand, int anfang, float E) {
  for (int i = 1; i <= netz_.n; ++i) {
    for (int b = 0; b < B; ++b) xb_[i][b] = double(netz_.x[i][anfang + b]);
  }
  // hb_ holds the exponents ...
  const double beta = double(netz_.beta);
  for (int c = 0; c < klassen_; ++c) {
    float net[B] = {};
    for (int i = 1; i <= netz_.n; ++i) {
      const double w = double(stand.w[i][c]);
      for (int b = 0; b < B; ++b) net[b] = float(double(net[b]) + w * xb_[i][b]);
    }
    for (int b = 0; b < B; ++b)
      hb_[c * B + b] = transferexponent(beta, float(double(net[b]) - double(stand.theta[c])));
  }
  // ... then their exponentials, all classes' side by side in one row ...
  exp_begrenzt_reihe(hb_, klassen_ * B);
  // ... then the hidden outputs.
  for (int c = 0; c < klassen_; ++c) {
    for (int b = 0; b < B; ++b) hb_[c * B + b] = double(sigmoid_aus_exponential(hb_[c * B + b]));
  }
  for (int j = 1; j <= netz_.m; ++j) {
    for (int c = 0; c < klassen_; ++c) {
      for (int b = 0; b < B; ++b) ghb_[c][b] = double(stand.g[j][c]) * hb_[c * B + b];
    }
    float o[B] = {};
    for (int p = 1; p <= netz_.q; ++p) {
      const double* gh = ghb_[klasse_[p]];
      for (int b = 0; b < B; ++b) o[b] = float(double(o[b]) + gh[b]);
    }
    for (int b = 0; b < B; ++b) ob_[j][b] = o[b];
  }
  for (int b = 0; b < B; ++b) {
    for (int j = 1; j <= netz_.m; ++j) {
      const double d = double(netz_.y[j][anfang + b]) - double(ob_[j][b]);
      E = float(double(E) + d * d);
    }
  }
  return E;
}

template <class N>
inline void Lernlauf<N>::zurueckschreiben(const Stand& stand) {
  for (int p = 1; p <= netz_.q; ++p) {
    const int c = klasse_[p];
    for (int i = 1; i <= netz_.n; ++i) netz_.w[i][p] = stand.w[i][c];
    netz_.theta[p] = stand.theta[c];
    for (int j = 1; j <= netz_.m; ++j) netz_.g[p][j] = stand.g[j][c];
  }
}

// The weights of the classes in use.
template <class N>
inline void Lernlauf<N>::sichern(const Stand& von, Stand& nach) const {
  for (int c = 0; c < klassen_; ++c) {
    for (int i = 1; i <= netz_.n; ++i) nach.w[i][c] = von.w[i][c];
    nach.theta[c] = von.theta[c];
    for (int j = 1; j <= netz_.m; ++j) nach.g[j][c] = von.g[j][c];
  }
}

// The helper's side: the error of each cycle handed over, until told to stop.
template <class N>
inline void Lernlauf<N>::helfen() {
  for (int erledigt = 0;;) {
    const int auftrag = uebergabe_.annehmen(erledigt);
    if (auftrag == Uebergabe::kSchluss) return;
    ergebnis_ = fehlersumme(abschluss_);
    erledigt = auftrag;
    uebergabe_.melden(auftrag);
  }
}

// The two networks of the programs; nothing else is compiled with this library's optimisation.
template class Lernlauf<GitterNetz>;
template class Lernlauf<AssozNetz>;

#ifdef NN_LERNLAUF_AVX512
// What the other build calls to hand its cycles to this one.
template <class N>
Lernlauf<N>* avx512_anlegen(N& netz, Kerne kerne) {
  return new Lernlauf<N>(netz, kerne);
}
template <class N>
void avx512_aufgeben(Lernlauf<N>* lauf) {
  delete lauf;
}
template <class N>
float avx512_zyklus(Lernlauf<N>& lauf) {
  return lauf.zyklus();
}
template Lernlauf<GitterNetz>* avx512_anlegen(GitterNetz&, Kerne);
template Lernlauf<AssozNetz>* avx512_anlegen(AssozNetz&, Kerne);
template void avx512_aufgeben(Lernlauf<GitterNetz>*);
template void avx512_aufgeben(Lernlauf<AssozNetz>*);
template float avx512_zyklus(Lernlauf<GitterNetz>&);
template float avx512_zyklus(Lernlauf<AssozNetz>&);
#endif
