// linassoz: a linear associator built by the Hebb rule. Each lernen adds the outer product of one
// typed input and target vector to the weights; the outputs are the weighted sums minus the thresholds.
#include <cstdio>

#include "einschicht/einschicht.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"

namespace {

Schicht schicht;   // n, m, w[i][j], theta[j] (zero except after einlesen)
float x[10] = {};  // input vector, typed for lernen and ausfuehren
float y[10] = {};  // target vector of lernen; ausfuehren writes its outputs here

// The output function is the identity.
float ausgabe(int j) { return schwellensumme(schicht, j, x); }

// Asks n and m; vectors, weights and thresholds start at zero.
void veraendern() {
  std::printf("\n");
  frage_bereich("Anzahl n der Neuronen in der Eingabeschicht ? ", "n", schicht.n, 1, Schicht::kMaxNeuronen);
  frage_bereich("Anzahl m der Neuronen in der Ausgabeschicht ? ", "m", schicht.m, 1, Schicht::kMaxNeuronen);
  for (int i = 1; i <= schicht.n; ++i) x[i] = 0;
  for (int j = 1; j <= schicht.m; ++j) y[j] = 0;
  schicht_nullen(schicht);
}

void lernen() {
  vektor_lesen("x", x, schicht.n);
  vektor_lesen("y", y, schicht.m);
  for (int j = 1; j <= schicht.m; ++j) {
    schicht.theta[j] = 0;
    for (int i = 1; i <= schicht.n; ++i)
      schicht.w[i][j] = float(double(schicht.w[i][j]) + double(y[j]) * double(x[i]));
  }
}

void ausfuehren() {
  vektor_lesen("x", x, schicht.n);
  for (int j = 1; j <= schicht.m; ++j) y[j] = ausgabe(j);
  ausgaben_zeigen(y, schicht.m);
}

void zeigen() { schicht_zeigen(schicht); }

void speichern() { schicht_speichern(schicht); }
void einlesen() { schicht_einlesen(schicht); }

// The parameters in effect, for the help.
void parameter_zeigen() { std::printf("  n = %d, m = %d\n", schicht.n, schicht.m); }

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest ein Paar x, y und addiert sein aeusseres Produkt (Hebb-Regel)", lernen},
    {'a', "ausfuehren", "berechnet die Ausgaben fuer eine Eingabe x", ausfuehren},
    {'z', "zeigen", "zeigt alle Gewichte und Schwellwerte", zeigen},
    {'v', "veraendern", "fragt n und m neu ab und setzt die Gewichte auf 0", veraendern},
    {'s', "speichern", "speichert die Gewichte und Schwellwerte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte und Schwellwerte aus einer Datei", einlesen},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen);
}
