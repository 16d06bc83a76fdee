// bam: a bidirectional associative memory between an input layer of n and an output layer of m
// bipolar units, with vectors typed at the console. lernen stores a pair by the Hebb rule; ausfuehren
// lets the layers update each other until the output layer is stable.
#include <cstdio>

#include "bipolar/bam_speicher.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"

namespace {

Bam<10> bam;  // up to 9 units per layer

constexpr const char* kNMeldung = "\nFehler! n ist in Datei %2d statt %2d\n";

// Asks n and m; both layers start at -1, the weights at zero.
void veraendern() {
  std::printf("\n");
  frage_bereich("Anzahl n der Neuronen in der Eingabeschicht ? ", "n", bam.n, 0, Bam<10>::kMax);
  frage_bereich("Anzahl m der Neuronen in der Ausgabeschicht ? ", "m", bam.m, 0, Bam<10>::kMax);
  for (int i = 1; i <= bam.n; ++i) bam.x[i] = -1;
  for (int j = 1; j <= bam.m; ++j) bam.y[j] = -1;
  bam_nullen(bam);
}

void lernen() {
  vektor_lesen("x", bam.x, bam.n);
  vektor_lesen("y", bam.y, bam.m);
  bam_lernen(bam);
}

void zeige_schicht(const char* name, const std::int16_t* v, int anzahl) {
  std::printf("\n");
  for (int k = 1; k <= anzahl; ++k) std::printf("%s[%1d] = %4d\n", name, k, v[k]);
}

void ausfuehren() {
  vektor_lesen("x", bam.x, bam.n);
  bam_abruf(
      bam, [] { zeige_schicht("x", bam.x, bam.n); }, [] { zeige_schicht("y", bam.y, bam.m); });
}

void zeigen() {
  std::printf("\nDie Gewichte w[i][j] lauten: \n");
  for (int j = 1; j <= bam.m; ++j) {
    for (int i = 1; i <= bam.n; ++i) std::printf("w[%1d][%1d]=%3d ", i, j, bam.w[i][j]);
    std::printf("\n");
  }
}

void speichern() { bam_speichern(bam, kNMeldung); }
void einlesen() { bam_einlesen(bam, kNMeldung); }

// The parameters in effect, for the help.
void parameter_zeigen() { std::printf("  n = %d, m = %d\n", bam.n, bam.m); }

// How to read a recall and the experiments to try with it, for the help.
// One paragraph: the help breaks it into lines.
constexpr const char* kAbrufHinweis =
    "Der Abruf (a) zeigt je Durchlauf x zu Beginn und y am Ende; er endet, wenn ein Durchlauf nach dem "
    "ersten y nicht aendert, ein Zustand wiederkehrt oder nach 100 Durchlaeufen. Versuch: ein gelerntes x "
    "mit einigen umgedrehten Vorzeichen eintippen. Wie viele vertraegt der Abruf, wie viele gelernte "
    "Paare?\n";

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest ein Paar x, y und speichert es (Hebb-Regel)", lernen},
    {'a', "ausfuehren", "ruft zu einer Eingabe x die Ausgabe y ab", ausfuehren},
    {'z', "zeigen", "zeigt die Gewichte", zeigen},
    {'v', "veraendern", "fragt n und m neu ab und setzt die Gewichte auf 0", veraendern},
    {'s', "speichern", "speichert die Gewichte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte aus einer Datei", einlesen},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen, kAbrufHinweis);
}
