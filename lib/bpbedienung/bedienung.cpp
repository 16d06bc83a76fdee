#include "bpbedienung/bedienung.h"

#include <cmath>
#include <cstdio>

#include "backprop/lernlauf.h"
#include "konsole/dialog.h"
#include "konsole/druckwert.h"
#include "konsole/gewichtsdatei.h"
#include "konsole/unterbrechung.h"
#include "zufall/zufall.h"

template <class N>
std::string laufparameter(const N& netz) {
  char text[96];  // Lernlaeufe::beginnen cuts the name to its size
  std::snprintf(text, sizeof text, "beta = %g, lambda = %g, epsilon = %g", druckwert(netz.beta),
                druckwert(netz.lambda), druckwert(netz.epsilon));
  return text;
}

template <class N>
void lernzyklen(N& netz, Lernlaeufe& laeufe) {
  netz.s = 0;
  laeufe.beginnen(laufparameter(netz).c_str());
  const int intervall = netz.s_max / 100 >= 1 ? netz.s_max / 100 : 1;
  Unterbrechbar unterbrechbar;
  Lernlauf<N> lauf(netz);
  for (;;) {
    ++netz.s;
    const float E = lauf.zyklus();
    laeufe.eintragen(E);
    if (netz.s % intervall == 0) {
      std::printf("\nEs wurden bereits %8d Lernzyklen durchlaufen! ", netz.s);
      std::printf("\nDer summierte quadrierte Fehler lautet: %f ", druckwert(E));
    }
    bool unterschritten = E < netz.epsilon;
    bool ausgeschoepft = netz.s == netz.s_max;
    // Where the run ended, after the cycles it ran.
    auto stand = [&](const char* lautet) {
      std::printf("\n\nEs wurden genau %8d Lernzyklen durchlaufen! ", netz.s);
      std::printf("\nDer summierte quadrierte Fehler lautet%s: %f ", lautet, druckwert(E));
    };
    if (unterschritten) {
      stand("");
      std::printf("\n\nFehler kleiner als %f !!!\n", netz.epsilon);
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
    }
    if (ausgeschoepft) {
      stand(" immer noch");
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
    }
    if (unterschritten || ausgeschoepft) return;
    if (!std::isfinite(E)) {
      std::printf("\n\nDer Fehler ist nicht mehr endlich: der Lernalgorithmus divergiert !!!\n");
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
      return;
    }
    // Ctrl-C: the network holds the weights after cycle s, also with a second core (its corrections
    // of cycle s + 1 are dropped with the Lernlauf).
    if (unterbrechung_angefordert()) {
      stand("");
      unterbrechung_melden(netz.s, "Lernzyklus", "Lernzyklen");
      return;
    }
  }
}

template <class N>
void lernparameter_fragen(N& netz) {
  frage_reell("Stauchungsparameter beta der Transferfunktion ? ", netz.beta);
  frage_reell("Lernrate lambda mit der iteriert werden soll ? ", netz.lambda);
  frage_bereich("Anzahl s_max der maximal zu durchlaufenden Lernzyklen ? ", "s_max", netz.s_max, 1, 32767);
  frage_reell("Zu unterschreitender maximaler Fehler epsilon ? ", netz.epsilon);
}

template <class N>
void lernparameter_zeigen(const N& netz) {
  std::printf("  beta = %f, lambda = %f, s_max = %d, epsilon = %f\n", druckwert(netz.beta),
              druckwert(netz.lambda), netz.s_max, druckwert(netz.epsilon));
}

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

namespace {

// The file layout as data, handed to `tun`.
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

}  // namespace

template <class N>
void netz_speichern(N& netz) {
  mit_gewichtsdatei(netz, [](const Gewichtsdatei<float>& datei) { gewichte_speichern(datei); });
}

template <class N>
bool netz_einlesen(N& netz) {
  netz.s = 0;
  bool genommen = false;
  mit_gewichtsdatei(netz, [&](const Gewichtsdatei<float>& datei) { genommen = gewichte_einlesen(datei); });
  return genommen;
}

template <class N>
std::int16_t netz_zufall(N& netz) {
  std::int16_t startwert = 0;
  float a = 0;
  std::printf("\n");
  frage_ganz("Startwert des Zufallsgenerators ? ", startwert);
  for (;;) {
    frage_reell("Groesster Betrag a der Zufallsgewichte ? ", a);
    if (a > 0 && std::isfinite(a)) break;
    std::printf("\nFehler! a muss eine endliche Zahl groesser als 0 sein.\n");
    nach_ablehnung();
  }
  SplitMix64 zufall(static_cast<std::uint64_t>(startwert));
  gewichte_zufaellig(netz, zufall, a);
  netz.s = 0;
  return startwert;
}

#define BEDIENUNG_FUER(N)                       \
  template void lernparameter_fragen(N&);       \
  template void lernparameter_zeigen(const N&); \
  template void netz_ausfuehren(N&);            \
  template void netz_zeigen(const N&);          \
  template void netz_speichern(N&);             \
  template bool netz_einlesen(N&);              \
  template std::int16_t netz_zufall(N&);        \
  template std::string laufparameter(const N&);
BEDIENUNG_FUER(GitterNetz)
BEDIENUNG_FUER(AssozNetz)
template void lernzyklen(GitterNetz&, Lernlaeufe&);
template void lernzyklen(AssozNetz&, Lernlaeufe&);
