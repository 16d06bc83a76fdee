#include "konsole/dialog.h"

#include <cstdio>

#include "konsole/eingabe.h"

void frage_ganz(const char* frage, std::int16_t& wert) {
  std::fputs(frage, stdout);
  konsole().lies_d(wert);
}

void frage_reell(const char* frage, float& wert) {
  std::fputs(frage, stdout);
  konsole().lies_f(wert);
}

void frage_bereich(const char* frage, const char* name, std::int16_t& wert, int min, int max) {
  for (;;) {
    std::int16_t alt = wert;
    frage_ganz(frage, wert);
    if (wert >= min && wert <= max) return;
    wert = alt;
    std::printf("\nFehler! %s muss zwischen %d und %d liegen.\n", name, min, max);
    nach_ablehnung();
  }
}

void nach_ablehnung() {
  if (konsole().ist_zu_ende()) programm_beenden();
  konsole().zeile_verwerfen();
}

void vektor_lesen(const char* name, float* v, int anzahl) {
  std::printf("\n");
  for (int i = 1; i <= anzahl; ++i) {
    std::printf("%s[%1d] = ? ", name, i);
    konsole().lies_f(v[i]);
  }
}

void vektor_lesen(const char* name, std::int16_t* v, int anzahl) {
  std::printf("\n");
  for (int i = 1; i <= anzahl; ++i) {
    std::printf("%s[%1d] = ? ", name, i);
    konsole().lies_d(v[i]);
  }
}

void assoziationen_lesen(float (*x)[100], float (*y)[100], int n, int m, int t) {
  for (int mu = 1; mu <= t; ++mu) {
    std::printf("\n");
    for (int i = 1; i <= n; ++i) {
      std::printf("x[%1d][%3d] = ? ", i, mu);
      konsole().lies_f(x[i][mu]);
    }
    std::printf("\n");
    for (int j = 1; j <= m; ++j) {
      std::printf("y[%1d][%3d] = ? ", j, mu);
      konsole().lies_f(y[j][mu]);
    }
  }
}
