// perzeptron: one layer of threshold neurons learns t typed associations by the perceptron rule, cycle
// after cycle, until no output is wrong or s_max cycles have run.
#include <cmath>
#include <cstdio>

#include "ansicht/fehlerkurve.h"
#include "csv/csvdatei.h"
#include "einschicht/einschicht.h"
#include "einschicht/schichtkarte.h"
#include "einschicht/stufe.h"
#include "konsole/assoziationstabelle.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"
#include "konsole/unterbrechung.h"

namespace {

Schicht schicht;         // n, m, w[i][j], theta[j]
std::int16_t t = 0;      // associations to learn
std::int16_t s_max = 0;  // most cycles per lernen
std::int16_t s = 0;      // cycles run by the last lernen
float x[10][100] = {};   // x[i][mu]: input i of association mu
float y[10][100] = {};   // y[j][mu]: target j of association mu
float x_ein[10] = {};    // input typed for ausfuehren
float y_aus[10] = {};    // outputs computed by ausfuehren
Lernlaeufe laeufe;       // the wrong outputs of the last two learning runs, for f

// x and y hold associations 1..99.
constexpr int kMaxAssoziationen = 99;

// Whether x and y hold the associations typed at the last lernen, for weiter and tabelle.
bool assoziationen_da = false;

// Output of neuron j for the input vector v (v[i * schritt] for i = 1..n).
float ausgabe(int j, const float* v, int schritt) { return stufe(schwellensumme(schicht, j, v, schritt)); }

// Asks n, m, t and s_max; weights, thresholds and the cycle count start at zero.
void veraendern() {
  s = 0;
  assoziationen_da = false;
  std::printf("\n");
  frage_bereich("Anzahl n der Neuronen in der Eingabeschicht ? ", "n", schicht.n, 1, Schicht::kMaxNeuronen);
  frage_bereich("Anzahl m der Neuronen in der Ausgabeschicht ? ", "m", schicht.m, 1, Schicht::kMaxNeuronen);
  frage_bereich("Anzahl t der zu lernenden Assoziationen ? ", "t", t, 0, kMaxAssoziationen);
  frage_bereich("Anzahl s_max der maximal zu durchlaufenden Lernzyklen ? ", "s_max", s_max, 1, 32767);
  schicht_nullen(schicht);
  laeufe.gewichte_von("Nullstart");
}

// One cycle: the corrections for every association in turn, learning rate 1.
void korrekturen() {
  for (int mu = 1; mu <= t; ++mu) {
    for (int j = 1; j <= schicht.m; ++j) {
      float o = ausgabe(j, &x[0][mu], 100);
      double d = double(y[j][mu]) - double(o);
      for (int i = 1; i <= schicht.n; ++i)
        schicht.w[i][j] = float(double(schicht.w[i][j]) + d * double(x[i][mu]));
      schicht.theta[j] = float(double(schicht.theta[j]) - d);
    }
  }
}

// Whether output o of neuron j is wrong for association mu.
bool falsch(int j, int mu, float o) { return std::fabs(double(y[j][mu]) - double(o)) > 0.000001; }

// The outputs still wrong over all associations.
std::int16_t falsche_ausgaben() {
  std::int16_t E = 0;
  for (int mu = 1; mu <= t; ++mu) {
    for (int j = 1; j <= schicht.m; ++j) {
      float o = ausgabe(j, &x[0][mu], 100);
      if (falsch(j, mu, o)) ++E;
    }
  }
  return E;
}

// The report loop of lernzyklen (backprop) in this program's words: a count of wrong outputs, and
// "Konvergenz" when none is left. Sharing it would turn both programs' texts into parameters.
void lernzyklen() {
  s = 0;
  char name[Fehlerverlauf::kName];
  std::snprintf(name, sizeof name, "n = %d, m = %d, t = %d", schicht.n, schicht.m, t);
  laeufe.beginnen(name);
  const int intervall = s_max / 100 >= 1 ? s_max / 100 : 1;
  Unterbrechbar unterbrechbar;
  for (;;) {
    ++s;
    korrekturen();
    std::int16_t E = falsche_ausgaben();
    laeufe.eintragen(E);
    if (s % intervall == 0) {
      std::printf("\nEs wurden bereits %8d Lernzyklen durchlaufen! ", s);
      std::printf("\nDer summierte absolute Fehler lautet: %3d ", E);
    }
    if (E == 0) {
      std::printf("\n\nEs wurden genau %8d Lernzyklen durchlaufen! ", s);
      std::printf("\nDer summierte absolute Fehler lautet: %3d ", E);
      std::printf("\n\nKonvergenz des Lernalgorithmus !!!\n");
    }
    if (s == s_max) {
      std::printf("\n\nEs wurden genau %8d Lernzyklen durchlaufen! ", s);
      std::printf("\nDer summierte absolute Fehler lautet immer noch: %3d ", E);
      std::printf("\n\nAbbruch des Lernalgorithmus !!!\n");
    }
    if (E == 0 || s == s_max) return;
    if (unterbrechung_angefordert()) {
      std::printf("\n\nEs wurden genau %8d Lernzyklen durchlaufen! ", s);
      std::printf("\nDer summierte absolute Fehler lautet: %3d ", E);
      unterbrechung_melden(s, "Lernzyklus", "Lernzyklen");
      return;
    }
  }
}

void lernen() {
  assoziationen_lesen(x, y, schicht.n, schicht.m, t);
  assoziationen_da = true;
  lernzyklen();
}

// Learns again, from the current weights, on the associations of the last lernen.
void weiter() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  lernzyklen();
}

// The outputs of association mu as ausfuehren computes them, and how many of them are wrong.
int assoziation_auswerten(int mu, float* o) {
  int e = 0;
  for (int j = 1; j <= schicht.m; ++j) {
    o[j] = ausgabe(j, &x[0][mu], 100);
    if (falsch(j, mu, o[j])) ++e;
  }
  return e;
}

// Every association with the outputs of ausfuehren and its wrong outputs; their sum is the error of
// the learning report for these weights.
void tabelle() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  std::printf("\nDie Assoziationen mit den Ausgaben o des Netzes und ihren falschen Ausgaben:\n");
  const Assoziationstabelle tabelle(schicht.n, schicht.m, 2, "falsch");
  tabelle.kopf();
  int E = 0;
  char text[16];
  for (int mu = 1; mu <= t; ++mu) {
    float o[10];
    const int e = assoziation_auswerten(mu, o);
    E += e;
    std::snprintf(text, sizeof text, "%3d", e);
    tabelle.zeile(mu, &x[0][mu], 100, &y[0][mu], 100, o, text);
  }
  std::snprintf(text, sizeof text, "%3d", E);
  tabelle.summe(text);
}

void ausfuehren() {
  vektor_lesen("x", x_ein, schicht.n);
  for (int j = 1; j <= schicht.m; ++j) y_aus[j] = ausgabe(j, x_ein, 1);
  ausgaben_zeigen(y_aus, schicht.m);
}

void zeigen() {
  std::printf("\nDie Gewichte w[i][j] lauten nach %8d Lernzyklen: \n", s);
  gewichtszeilen_zeigen(schicht);
  std::printf("\nDie Schwellwerte theta[j] lauten nach %8d Lernzyklen: \n", s);
  schwellwertzeilen_zeigen(schicht);
}

void speichern() { schicht_speichern(schicht); }

void einlesen() {
  s = 0;
  if (schicht_einlesen(schicht)) laeufe.gewichte_von("eingelesen");
}

// The curve of the last lernen while the weights are its result: v and e set the cycle count to 0.
void fehlerkurve() { fehlerkurve_zeigen(laeufe.kurve(s), "Anzahl falscher Ausgaben", true); }

// The output over the input square with its line and the associations of the last lernen.
void karte() {
  Lernpaare paare;
  if (assoziationen_da) {
    paare.anzahl = t;
    for (int mu = 1; mu <= t; ++mu) {
      for (int i = 1; i <= schicht.n; ++i) paare.x[mu - 1][i] = x[i][mu];
      for (int j = 1; j <= schicht.m; ++j) paare.y[mu - 1][j] = y[j][mu];
    }
  }
  schicht_karte(schicht, Ausgabeart::stufe, paare);
}

// The associations of the last lernen with their outputs and wrong outputs, the wrong outputs after
// every cycle of its run, and the weights and thresholds in the order of zeigen, as a file for a
// spreadsheet.
void daten() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  Csvdatei datei;
  // Not "falsch" as tabelle heads the column: German spreadsheets take that word for the value FALSE.
  datei.assoziationskopf(schicht.n, schicht.m, "falsche Ausgaben");
  int E = 0;
  for (int mu = 1; mu <= t; ++mu) {
    float o[10];
    const int e = assoziation_auswerten(mu, o);
    E += e;
    datei.assoziation(mu, &x[0][mu], 100, &y[0][mu], 100, o, float(e));
  }
  datei.summe(float(E));
  datei.fehlerverlauf(laeufe.kurve(s).letzter.werte, "Anzahl falscher Ausgaben");
  datei.gewichtskopf();
  datei.gewichtsmatrix("w", &schicht.w[0][0], int(sizeof(schicht.w[0]) / sizeof(float)), schicht.n,
                       schicht.m);
  datei.gewichtsvektor("theta", schicht.theta, schicht.m);
  daten_speichern(datei);
}

// The parameters in effect, for the help.
void parameter_zeigen() {
  std::printf("  n = %d, m = %d, t = %d, s_max = %d\n", schicht.n, schicht.m, t, s_max);
}

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest die t Assoziationen und lernt sie nach der Perzeptronregel", lernen},
    {'w', "weiter", "lernt weiter mit den Assoziationen des letzten lernen", weiter},
    {'a', "ausfuehren", "berechnet die Ausgaben fuer eine Eingabe x", ausfuehren},
    {'t', "tabelle", "zeigt Assoziationen, Ausgaben des Netzes und Fehler", tabelle},
    {'z', "zeigen", "zeigt alle Gewichte und Schwellwerte", zeigen},
    {'v', "veraendern", "fragt die Parameter neu ab und setzt die Gewichte auf 0", veraendern},
    {'s', "speichern", "speichert die Gewichte und Schwellwerte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte und Schwellwerte aus einer Datei", einlesen},
    {'f', "fehlerkurve", "zeigt die Zahl falscher Ausgaben je Lernzyklus als Kurve", fehlerkurve},
    {'k', "karte", "zeigt Ausgabe, Trennlinie und Assoziationen (nur n = 2)", karte},
    {'d', "daten", "speichert Tabelle, Fehlerverlauf und Gewichte als CSV-Datei", daten},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen);
}
