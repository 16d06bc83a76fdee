// Learning cycles computed fast, with the same bits as the reference cycle (referenzzyklus.h).
//
// Hidden neurons whose incoming weights, threshold and outgoing weights are bit for bit the same compute
// the same outputs and receive the same corrections, so they stay the same for ever. Each such class is
// computed once; only the sums over all hidden neurons still add one term per neuron, in order, since
// their rounding depends on it. After veraendern all q neurons form one class, whose output sum of q
// equal terms GleicheTerme takes in a few steps. The exponential is taken once per neuron for both
// transferfunktion and ableitung, and the hidden outputs of the error pass once per association rather
// than once per output, for blocks of associations side by side. The error pass may run on a second
// core.
//
// The paths, one row each: when it is taken, which steps of the reference it reproduces (as
// referenzzyklus.h labels them: 1 h and a, 2 o, 3 e, 4 g, 5 w and theta; referenzfehler: E), and the
// test that reaches it (in lernlauf_test.cpp unless named otherwise; "zero", "distinct", "partly equal"
// are its start weights). Every path forms h and a from one exponential with transferexponent,
// sigmoid_aus_exponential and ableitung_aus_exponential (transfer.h), as the reference does.
//
//   path                              taken when                      reproduces      reached by
//   korrekturen_eine_klasse<2, true>  one class, n = 2, m = 1:        1-5; the q      BpgitterBitGleich,
//                                     bpgitter after veraendern       terms of 2 by   zero
//                                                                     GleicheTerme
//   korrekturen_eine_klasse<0, true>  one class, m = 1, n != 2        1-5, as above   BpassozBitGleich, zero
//   korrekturen_eine_klasse<0, false> one class, m > 1                1-5; 2 for all  BpassozBitGleich, zero
//                                                                     outputs side
//                                                                     by side
//   korrigieren                       several classes, as after       1-5 for each    both, distinct and
//                                     einlesen                        class           partly equal
//   exponentiale_und_ausgabe          several classes, m = 1          1 and 2         BpgitterBitGleich,
//                                                                                     distinct
//   fehlersumme_im_block<16, 4, 1>    every cycle: blocks of 16       E               every comparison
//                                     associations, then 4, then 1
//   helfen, through Uebergabe         two CPUs and t*q >= 3000, or    E, beside 1-5   every comparison on
//                                     Kerne::zwei                     of the next     "two cores";
//                                                                     cycle           uebergabe_test.cpp
//   summe_gleicher_terme_einzeln      a term or count outside the     2               GleicheTerme tests in
//     (inside GleicheTerme)           simple case, a failed check                     gleiche_terme_test.cpp
//
// Every float sum and product is formed as in the reference cycle, in the same order; where a step is
// shortened (a product of two floats rounded at once, the first term of net without the addition to 0),
// the comment at that line says why the bits stay the same.
//
// The plain build (NN_SCHLICHT) compiles referenzlauf.cpp instead of lernlauf.cpp: the same class then
// runs referenzzyklus and referenzfehler, on one core.
#pragma once

#include <thread>

#include "backprop/genauigkeit.h"
#include "backprop/gleiche_terme.h"
#include "backprop/netz.h"
#include "backprop/uebergabe.h"

// Where the error of a cycle is computed: after the corrections on the same core, or beside the
// corrections of the next cycle on a second one (the same bits either way). `verfuegbar` takes a
// second core when the process may run on two and the network is large enough to gain by it.
enum class Kerne { einer, zwei, verfuegbar };

// Whether the process may run on two CPUs.
bool zweiter_kern_frei();

template <class N>
class Lernlauf {
 public:
  explicit Lernlauf(N& netz, Kerne kerne = Kerne::verfuegbar);
  ~Lernlauf();
  Lernlauf(const Lernlauf&) = delete;
  Lernlauf& operator=(const Lernlauf&) = delete;

  int klassen() const { return klassen_; }

  // One learning cycle; the network then holds the corrected weights. Gives the error after the cycle.
  //
  // With a helper the error of cycle s, on a copy of its weights, is computed beside the corrections
  // of cycle s+1, which start from the same weights; they are kept for the next call, or dropped with
  // the Lernlauf when learning stops after cycle s.
  float zyklus();

 private:
  static constexpr int K = sizeof(N::theta) / sizeof(float);
  // Below this many neurons times associations the error pass (its output sums run over all neurons)
  // is too short to share: the handover costs more than it saves (measured from random start weights:
  // q = 10 on a 15 x 15 grid, 2250, is still slower on two cores, q = 20 on the same grid, 4500, is
  // faster; from zero start q = 29 on 22 x 22, 14036, is a quarter faster).
  static constexpr int kLohnend = 3000;
  // Associations side by side in the error pass, and in its blocks for the rest.
  static constexpr int kBlock = 16, kRestblock = 4;

  // The weights of each class c of equal hidden neurons.
  struct Stand {
    float w[K][K] = {};  // w[i][c]: the class's weight from input i
    float theta[K] = {};
    float g[K][K] = {};  // g[j][c]: the class's weight to output j
  };

  // Defined inline in lernlauf.cpp, as they were inside the class: the compiler then inlines the
  // phases of a cycle into one another, which the speed of the cycle depends on.
  bool gleich(int p, int v) const;
  float ausgabe(int j);
  float exponentiale_und_ausgabe();
  void korrigieren(int mu);
  template <int NE, bool EINE_AUSGABE>
  void korrekturen_eine_klasse();
  void korrekturen();
  float fehlersumme(const Stand& stand);
  template <int B>
  float fehlersumme_im_block(const Stand& stand, int anfang, float E);
  void zurueckschreiben(const Stand& stand);
  void sichern(const Stand& von, Stand& nach) const;
  void helfen();

  N& netz_;
  GleicheTerme gleiche_terme_{0};  // for the output sum of one class and one output
  int klassen_ = 0;
  int klasse_[K] = {};         // class of hidden neuron p
  int vertreter_[K + 1] = {};  // first neuron of each class, then q + 1
  Stand stand_;                // the weights as the corrections leave them
  Stand abschluss_;            // with a helper: the weights after the last finished cycle

  // The corrections of one association, by class c (korrigieren) or by output j.
  float h_[K] = {};             // hidden output of class c
  float a_[K] = {};             // its derivative
  float e_[K] = {};             // its error, summed over the outputs
  float o_[K] = {};             // output j
  double term_[K] = {};         // g[j][c]*h of class c for the output being summed
  float net_[K] = {};           // net input of class c
  double ex_[K + 3] = {};       // first -beta*(net - theta) of class c, then its exponential; 0
                                // beyond the last class, up to a multiple of four
  double korrektur_[K] = {};    // its correction e*(2*lambda)*a of w and theta
  double ausgabeterm_[K] = {};  // one class: g[j]*h for each output j

  // The error pass over a block of associations b, side by side.
  double xb_[K][kBlock] = {};   // inputs x[i] of association b
  double hb_[K * kBlock] = {};  // of class c and association b at c*B + b: first -beta*(net - theta),
                                // then its exponential, then the hidden output (each stage
                                // overwrites the one before)
  double ghb_[K][kBlock] = {};  // terms g[j][c]*h of class c for the output being summed
  float ob_[K][kBlock] = {};    // output j of association b

  // The helper, if any, and its results.
  std::thread helfer_;
  Uebergabe uebergabe_;
  bool voraus_ = false;  // the corrections of the next cycle are done
  float ergebnis_ = 0;   // the error the helper computed last
};

extern template class Lernlauf<GitterNetz>;
extern template class Lernlauf<AssozNetz>;
