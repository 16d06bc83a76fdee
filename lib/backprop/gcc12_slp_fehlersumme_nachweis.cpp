// Why Lernlauf::fehlersumme_im_block is compiled without g++'s basic-block (SLP) vectoriser: g++ 12.2
// at -O3 miscompiles the output sums of B associations side by side where B doubles fill one vector
// register and the loop over the neurons is unrolled completely (its count bounded by an array's
// size). It adds the terms in double lanes (vaddpd, one after the other) and converts to float once,
// at the end (vcvtpd2ps), so each sum is the double sum rounded once instead of rounded to float after
// every term. This file is that loop alone, not part of any target; it prints for each B how many sums
// differ from the same sums computed one by one (0 is right, and what -fno-tree-slp-vectorize and
// clang give):
//
//   g++ -std=c++20 -O3 -ffp-contract=off lib/backprop/gcc12_slp_fehlersumme_nachweis.cpp -o /tmp/n &&
//   /tmp/n
//
// With g++ 12.2.0 (Debian 12.2.0-14) it prints "B = 16: 0, 8: 0, 4: 0, 2: 12244, 1: 0 differ" and exits
// 1; with -mavx2 B = 4 differs too, with -mavx512f B = 8 as well.
#include <cstdio>
#include <random>

constexpr int kKlassen = 4, kNeuronen = 8;

template <int B>
struct Block {
  double gh[kKlassen][B];  // the term of each class for each association
  int klasse[kNeuronen];   // class of neuron p, from 1
  float o[B];
};

template <int B>
__attribute__((noinline)) void summen(Block<B>& s, int q) {
  float o[B] = {};
  for (int p = 1; p <= q; ++p) {
    const double* gh = s.gh[s.klasse[p]];
    for (int b = 0; b < B; ++b) o[b] = float(double(o[b]) + gh[b]);
  }
  for (int b = 0; b < B; ++b) s.o[b] = o[b];
}

template <int B>
__attribute__((noinline)) float einzeln(const Block<B>& s, int q, int b) {
  volatile float o = 0;
  for (int p = 1; p <= q; ++p) o = float(double(o) + s.gh[s.klasse[p]][b]);
  return o;
}

template <int B>
int falsche() {
  std::mt19937 zufall(1);
  std::uniform_real_distribution<double> wert(-1, 1);
  int falsch = 0;
  for (int versuch = 0; versuch < 20000; ++versuch) {
    Block<B> s;
    const int q = 1 + versuch % (kNeuronen - 1);
    for (int c = 0; c < kKlassen; ++c)
      for (int b = 0; b < B; ++b) s.gh[c][b] = wert(zufall);
    for (int p = 1; p <= q; ++p) s.klasse[p] = int(zufall() % kKlassen);
    summen<B>(s, q);
    for (int b = 0; b < B; ++b) falsch += s.o[b] != einzeln<B>(s, q, b);
  }
  return falsch;
}

int main() {
  const int f16 = falsche<16>(), f8 = falsche<8>(), f4 = falsche<4>(), f2 = falsche<2>(), f1 = falsche<1>();
  std::printf("B = 16: %d, 8: %d, 4: %d, 2: %d, 1: %d differ\n", f16, f8, f4, f2, f1);
  return f16 + f8 + f4 + f2 + f1 != 0;
}
