#include "bpbedienung/bedienung.h"

#include <cmath>
#include <cstdio>

#include "backprop/lernlauf.h"
#include "backprop/referenzzyklus.h"
#include "konsole/dialog.h"
#include "konsole/druckwert.h"
#include "konsole/gewichtsdatei.h"
#include "konsole/unterbrechung.h"
#include "zufall/zufall.h"

namespace {

// The progress report of learning after cycle s.
void zwischenstand(int s, float E) {
  std::printf("\nEs wurden bereits %8d Lernzyklen durchlaufen! ", s);
  std::printf("\nDer summierte quadrierte Fehler lautet: %f ", druckwert(E));
}

}  // namespace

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
    if (netz.s % intervall == 0) zwischenstand(netz.s, E);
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

namespace {

// Whether a step lists every weight before and after it: when all it prints, with the end of a cycle
// and the menu, fits 24 rows. A larger network shows the correction factors, from which every change
// follows, and the new thresholds; z shows the new weights.
template <class N>
bool einzeln_zeigen(const N& netz) {
  const int eingaben = (netz.n + 5) / 6;
  const int verborgen = netz.q > 0 ? netz.q + 2 : 0;
  const int ausgaben = netz.m > 0 ? netz.m + 2 : 0;
  const int liste = 2 + (netz.q * (netz.n + netz.m) + 1) / 2;
  return netz.q > 0 && 2 + eingaben + verborgen + ausgaben + 4 + liste + 3 + 2 <= 24;
}

// The number the cycle that the steps complete gets: the next of the last run when it holds the
// cycles before, or the first of a new run when the weights came from elsewhere (v, e, r set the
// count to 0) or the count is at its largest.
template <class N>
int schrittzyklus(const N& netz, const Lernlaeufe& laeufe) {
  const Fehlerverlauf& lauf = laeufe.lauf[laeufe.neuester];
  return lauf.anzahl == netz.s && netz.s < Fehlerverlauf::kMax ? netz.s + 1 : 1;
}

// The cycle the steps complete, with its error: counted and entered as lernen does.
template <class N>
void zyklus_abschliessen(N& netz, Lernlaeufe& laeufe, float E) {
  const int s = schrittzyklus(netz, laeufe);
  laeufe.fortsetzen(s, laufparameter(netz).c_str(), E);
  netz.s = static_cast<std::int16_t>(s);
  zwischenstand(netz.s, E);
}

// One weight before and after the step, two to a line.
void gewicht_zeigen(const char* name, int a, int b, float alt, float neu, int& spalte) {
  char text[16];
  std::snprintf(text, sizeof text, name, a, b);
  std::printf("  %-9s %10.6f -> %10.6f", text, druckwert(alt), druckwert(neu));
  if (++spalte % 2 == 0) std::printf("\n");
}

// The inputs x[i] of association mu, six to a line.
template <class N>
void eingaben_zeigen(const N& netz, int mu) {
  for (int i = 1; i <= netz.n; ++i) {
    if (i % 6 == 1) std::printf(i == 1 ? "  x[i] :" : "\n        ");
    std::printf("%s%10.6f", i % 6 == 1 ? "" : " ", druckwert(netz.x[i][mu]));
  }
  if (netz.n > 0) std::printf("\n");
}

// Per hidden neuron what step 1 and 3 computed, the factor of its corrections and its threshold.
template <class N>
void verborgene_zeigen(const N& netz, const N& alt, const Schrittwerte<N>& werte, double zwei_lambda) {
  if (netz.q < 1) return;
  std::printf("\n  p     net[p]       h[p]       e[p]       d[p]   theta[p]: alt ->        neu\n");
  for (int p = 1; p <= netz.q; ++p) {
    const float d = float((double(werte.e[p]) * zwei_lambda) * double(werte.a[p]));
    std::printf("%3d %10.6f %10.6f %10.6f %10.6f %10.6f -> %10.6f\n", p, druckwert(werte.net[p]),
                druckwert(werte.h[p]), druckwert(werte.e[p]), druckwert(d), druckwert(alt.theta[p]),
                druckwert(netz.theta[p]));
  }
}

// Per output its value, target, error and the factor of the corrections of its weights.
template <class N>
void ausgaben_zeigen(const N& netz, int mu, const Schrittwerte<N>& werte, double zwei_lambda) {
  if (netz.m < 1) return;
  std::printf("\n  j       o[j]       y[j]  y[j]-o[j]       c[j]\n");
  for (int j = 1; j <= netz.m; ++j) {
    const double fehler = double(netz.y[j][mu]) - double(werte.o[j]);
    std::printf("%3d %10.6f %10.6f %10.6f %10.6f\n", j, druckwert(werte.o[j]), druckwert(netz.y[j][mu]),
                druckwert(float(fehler)), druckwert(float(fehler * zwei_lambda)));
  }
}

// The rule of the corrections, then every weight before and after, or where to see the new ones.
template <class N>
void korrekturen_zeigen(const N& netz, const N& alt) {
  std::printf("\nKorrekturen: g[p][j] += c[j]*h[p], w[i][p] += d[p]*x[i], theta[p] -= d[p]\n");
  std::printf("mit c[j] = 2*lambda*(y[j]-o[j]) und d[p] = 2*lambda*e[p]*a[p], wobei a[p] die\n");
  std::printf("Ableitung der Transferfunktion bei net[p]-theta[p] ist.\n");
  if (!einzeln_zeigen(netz)) {
    if (netz.q > 0) std::printf("Die neuen Gewichte zeigt z.\n");
    return;
  }
  std::printf("\nDie Gewichte: alt -> neu\n");
  int spalte = 0;
  for (int j = 1; j <= netz.m; ++j)
    for (int p = 1; p <= netz.q; ++p) gewicht_zeigen("g[%d][%d]", p, j, alt.g[p][j], netz.g[p][j], spalte);
  for (int p = 1; p <= netz.q; ++p)
    for (int i = 1; i <= netz.n; ++i) gewicht_zeigen("w[%d][%d]", i, p, alt.w[i][p], netz.w[i][p], spalte);
  if (spalte % 2 != 0) std::printf("\n");
}

}  // namespace

template <class N>
void netz_schritt(N& netz, Lernlaeufe& laeufe, int& mu) {
  if (netz.t < 1) {
    std::printf("\nFehler! Ohne Assoziationen (t = 0) gibt es keinen Lernschritt.\n");
    return;
  }
  if (mu < 1 || mu > netz.t) mu = 1;
  static N alt;  // the weights before the step; static, as a network can be large for the stack
  alt = netz;
  static Schrittwerte<N> werte;
  lernschritt(netz, mu, werte);
  const double zwei_lambda = 2.0 * double(netz.lambda);

  std::printf("\nLernschritt mit Assoziation mu = %d von %d im Lernzyklus %d:\n", mu, netz.t,
              schrittzyklus(netz, laeufe));
  eingaben_zeigen(netz, mu);
  verborgene_zeigen(netz, alt, werte, zwei_lambda);
  ausgaben_zeigen(netz, mu, werte, zwei_lambda);
  korrekturen_zeigen(netz, alt);
  if (mu < netz.t) {
    ++mu;
    return;
  }
  mu = 1;
  zyklus_abschliessen(netz, laeufe, referenzfehler(netz));
  std::printf("\n");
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
void netz_einlesen(N& netz, Lernlaeufe& laeufe, int& mu) {
  mu = 1;
  if (netz_einlesen(netz)) laeufe.gewichte_von("eingelesen");
}

template <class N>
void netz_regellos(N& netz, Lernlaeufe& laeufe, int& mu) {
  mu = 1;
  laeufe.zufallsstart(netz_zufall(netz));
}

template <class N>
std::int64_t netz_zufall(N& netz) {
  float a = 0;
  std::printf("\n");
  const std::uint64_t startwert = frage_startwert();
  for (;;) {
    frage_reell("Groesster Betrag a der Zufallsgewichte ? ", a);
    if (a > 0 && std::isfinite(a)) break;
    std::printf("\nFehler! a muss eine endliche Zahl groesser als 0 sein.\n");
    nach_ablehnung();
  }
  SplitMix64 zufall(startwert);
  gewichte_zufaellig(netz, zufall, a);
  netz.s = 0;
  return static_cast<std::int64_t>(startwert);
}

#define BEDIENUNG_FUER(N)                             \
  template void lernparameter_fragen(N&);             \
  template void lernparameter_zeigen(const N&);       \
  template void netz_ausfuehren(N&);                  \
  template void netz_zeigen(const N&);                \
  template void netz_speichern(N&);                   \
  template bool netz_einlesen(N&);                    \
  template std::int64_t netz_zufall(N&);              \
  template std::string laufparameter(const N&);       \
  template void netz_schritt(N&, Lernlaeufe&, int&);  \
  template void netz_einlesen(N&, Lernlaeufe&, int&); \
  template void netz_regellos(N&, Lernlaeufe&, int&);
BEDIENUNG_FUER(GitterNetz)
BEDIENUNG_FUER(AssozNetz)
template void lernzyklen(GitterNetz&, Lernlaeufe&);
template void lernzyklen(AssozNetz&, Lernlaeufe&);
