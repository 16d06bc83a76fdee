// The bidirectional associative memory of bam and bildbam: two layers of bipolar units joined by one
// integer weight matrix, used forward for the output layer and transposed for the input layer. All
// arithmetic is 16-bit and wraps around.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bipolar/sechzehn_bit.h"
#include "bipolar/wiederholung.h"
#include "konsole/gewichtsdatei.h"
#include "konsole/unterbrechung.h"

// N entries per layer, indexed from 1, so up to N - 1 units.
template <int N>
struct Bam {
  std::int16_t n = 0;         // input units
  std::int16_t m = 0;         // output units
  std::int16_t x[N] = {};     // input layer
  std::int16_t y[N] = {};     // output layer
  std::int16_t w[N][N] = {};  // w[i][j]: input i with output j

  static constexpr int kMax = N - 1;
};

template <int N>
void bam_nullen(Bam<N>& bam) {
  for (int j = 1; j <= bam.m; ++j) {
    for (int i = 1; i <= bam.n; ++i) bam.w[i][j] = 0;
  }
}

// Hebb rule: adds the outer product of x and y.
template <int N>
void bam_lernen(Bam<N>& bam) {
  for (int j = 1; j <= bam.m; ++j) {
    for (int i = 1; i <= bam.n; ++i) bam.w[i][j] = plus16(bam.w[i][j], mal16(bam.x[i], bam.y[j]));
  }
}

// The output layer from x; true when an output unit changed. A zero sum leaves its unit as it is.
template <int N>
bool vorwaerts(Bam<N>& bam) {
  bool geaendert = false;
  for (int j = 1; j <= bam.m; ++j) {
    std::int16_t s = 0;
    for (int i = 1; i <= bam.n; ++i) s = plus16(s, mal16(bam.w[i][j], bam.x[i]));
    if (s == 0) continue;
    if (signum(s) != bam.y[j]) geaendert = true;
    bam.y[j] = signum(s);
  }
  return geaendert;
}

// The input layer from y, through the transposed matrix.
template <int N>
void rueckwaerts(Bam<N>& bam) {
  for (int i = 1; i <= bam.n; ++i) {
    std::int16_t s = 0;
    for (int j = 1; j <= bam.m; ++j) s = plus16(s, mal16(bam.w[i][j], bam.y[j]));
    if (s != 0) bam.x[i] = signum(s);
  }
}

// Recall from the x that has been read: y starts at -1, then passes until one other than the first
// leaves the output layer unchanged. Each pass shows x as it starts and y as it ends. A recall that comes
// back to an earlier state of both layers would repeat for ever; it stops after that pass with a message,
// and so does one that has not settled after kHoechsteDurchlaeufe passes. Ctrl-C stops it after the
// pass in which it was pressed.
template <int N, class ZeigeX, class ZeigeY>
void bam_abruf(Bam<N>& bam, ZeigeX zeige_x, ZeigeY zeige_y) {
  Unterbrechbar unterbrechbar;
  for (int j = 1; j <= bam.m; ++j) bam.y[j] = -1;
  Wiederholung<2 * N> wiederholung;
  std::int16_t zustand[2 * N];
  for (long durchlauf = 1;; ++durchlauf) {
    zeige_x();
    bool geaendert = vorwaerts(bam);
    rueckwaerts(bam);
    zeige_y();
    if (durchlauf > 1 && !geaendert) return;
    std::copy(bam.x + 1, bam.x + 1 + bam.n, zustand);
    std::copy(bam.y + 1, bam.y + 1 + bam.m, zustand + bam.n);
    if (wiederholung.schon_gesehen(durchlauf, zustand, bam.n + bam.m)) {
      std::fputs(kWiederholungMeldung, stdout);
      return;
    }
    if (durchlauf == kHoechsteDurchlaeufe) {
      std::fputs(kGrenzeMeldung, stdout);
      return;
    }
    if (unterbrechung_angefordert()) {
      unterbrechung_melden(durchlauf, "Durchlauf", "Durchlaeufen");
      return;
    }
  }
}

// The weight file: n, m, then w[i][j] by j outer and i inner, one integer per line. The n message
// differs between the two programs by one blank.
template <int N, class F>
void mit_bam_datei(Bam<N>& bam, const char* n_meldung, F&& tun) {
  const Dimension dimensionen[] = {
      {bam.n, n_meldung},
      {bam.m, "\nFehler! m ist in Datei %2d statt %2d \n"},
  };
  const Zellen<std::int16_t> zellen[] = {{&bam.w[1][1], bam.m, 1, bam.n, N}};
  tun(Gewichtsdatei<std::int16_t>{"\nWie lautet die Datei mit den Gewichten ? ", dimensionen, zellen});
}

template <int N>
void bam_speichern(Bam<N>& bam, const char* n_meldung) {
  mit_bam_datei(bam, n_meldung, [](const Gewichtsdatei<std::int16_t>& datei) { gewichte_speichern(datei); });
}

template <int N>
void bam_einlesen(Bam<N>& bam, const char* n_meldung) {
  mit_bam_datei(bam, n_meldung, [](const Gewichtsdatei<std::int16_t>& datei) { gewichte_einlesen(datei); });
}
