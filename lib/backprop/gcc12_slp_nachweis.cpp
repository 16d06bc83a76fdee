// Why Lernlauf::korrigieren keeps the number of classes a run-time value: g++ 12.2 at -O3 miscompiles
// the net inputs of a compile-time two classes side by side. Its SLP vectorizer puts the two sums in
// one register pair and rounds each step to float only for the store, while the register it adds on
// stays in double, so each stored sum is the double sum so far, rounded once. This file is
// that loop alone, not part of any target; it prints how many sums differ from the same sums computed
// one by one (0 is right, and what -O2, -fno-tree-slp-vectorize and clang give):
//
//   g++ -std=c++20 -O3 -ffp-contract=off lib/backprop/gcc12_slp_nachweis.cpp -o /tmp/nachweis &&
//   /tmp/nachweis
//
// With g++ 12.2.0 (Debian 12.2.0-14) it prints "86543 differ" and exits 1.
#include <cstdio>
#include <random>

struct S {
  float w[10][2];
  float net[2];
};

__attribute__((noinline)) void netz(S& s, const float* x, int n) {
  constexpr int k = 2;
  const double x1 = double(x[1]);
  for (int c = 0; c < k; ++c) s.net[c] = float(0.0 + double(s.w[1][c]) * x1);
  for (int i = 2; i <= n; ++i) {
    const double xi = double(x[i]);
    for (int c = 0; c < k; ++c) s.net[c] = float(double(s.net[c]) + double(s.w[i][c]) * xi);
  }
}

__attribute__((noinline)) float einzeln(const S& s, const float* x, int n, int c) {
  volatile float net = float(0.0 + double(s.w[1][c]) * double(x[1]));
  for (int i = 2; i <= n; ++i) net = float(double(net) + double(s.w[i][c]) * double(x[i]));
  return net;
}

int main() {
  std::mt19937 zufall(1);
  std::uniform_real_distribution<float> wert(-1, 1);
  int falsch = 0;
  for (int versuch = 0; versuch < 100000; ++versuch) {
    S s;
    float x[10];
    const int n = 2 + versuch % 8;
    for (int i = 1; i <= n; ++i) {
      x[i] = wert(zufall);
      for (int c = 0; c < 2; ++c) s.w[i][c] = wert(zufall);
    }
    netz(s, x, n);
    for (int c = 0; c < 2; ++c) falsch += s.net[c] != einzeln(s, x, n, c);
  }
  std::printf("%d differ\n", falsch);
  return falsch != 0;
}
