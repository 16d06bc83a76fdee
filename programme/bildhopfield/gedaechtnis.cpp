#include "gedaechtnis.h"

#include "bipolar/sechzehn_bit.h"

void gedaechtnis_nullen(Bildgedaechtnis& g) {
  for (int i = 1; i <= g.n; ++i) {
    g.x[i] = 0;
    g.w1[i] = 0;
    for (int j = 1; j <= g.n; ++j) {
      g.w2[j][i] = 0;
      for (int k = 1; k <= g.n; ++k) g.w3[k][j][i] = 0;
    }
  }
}

void bild_lernen(Bildgedaechtnis& g) {
  const std::int16_t* x = g.x;
  for (int i = 1; i <= g.n; ++i) {
    g.w1[i] = plus16(g.w1[i], x[i]);
    for (int j = 1; j <= i - 1; ++j) {
      g.w2[i][j] = plus16(g.w2[i][j], mal16(x[i], x[j]));
      g.w2[j][i] = g.w2[i][j];
      for (int k = 1; k <= j - 1; ++k) {
        std::int16_t w = plus16(g.w3[i][j][k], mal16(mal16(x[i], x[j]), x[k]));
        g.w3[i][j][k] = g.w3[i][k][j] = g.w3[j][k][i] = g.w3[j][i][k] = g.w3[k][i][j] = g.w3[k][j][i] = w;
      }
    }
  }
}

bool durchlauf(Bildgedaechtnis& g) {
  bool geaendert = false;
  for (int i = 1; i <= g.n; ++i) {
    std::int16_t a = g.w1[i];
    for (int j = 1; j <= g.n; ++j) {
      a = plus16(a, mal16(g.w2[j][i], g.x[j]));
      for (int k = 1; k <= j - 1; ++k) a = plus16(a, mal16(mal16(g.w3[k][j][i], g.x[k]), g.x[j]));
    }
    if (a == 0) continue;
    if (signum(a) != g.x[i]) geaendert = true;
    g.x[i] = signum(a);
  }
  return geaendert;
}
