// perzeptron1: the perceptron rule one step at a time. Each lernen reads one input and target vector
// and applies exactly one correction to every output neuron.
#include "einschicht/einschicht.h"
#include "einschicht/paarschicht.h"
#include "einschicht/schichtkarte.h"
#include "einschicht/stufe.h"
#include "konsole/aufruf.h"
#include "konsole/menue.h"

namespace {

Paarschicht netz;  // n, m, w[i][j], theta[j], and the pair x, y of lernen and ausfuehren

float ausgabe(int j) { return stufe(schwellensumme(netz.schicht, j, netz.x)); }

// Asks n and m; vectors, weights and thresholds start at zero.
void veraendern() { paarschicht_veraendern(netz); }

void lernen() {
  paar_lesen(netz);
  Schicht& schicht = netz.schicht;
  const float* x = netz.x;
  const float* y = netz.y;
  for (int j = 1; j <= schicht.m; ++j) {
    double d = double(y[j]) - double(ausgabe(j));
    for (int i = 1; i <= schicht.n; ++i) schicht.w[i][j] = float(double(schicht.w[i][j]) + d * double(x[i]));
    schicht.theta[j] = float(double(schicht.theta[j]) - d);
  }
}

void ausfuehren() { paarschicht_ausfuehren(netz, ausgabe); }

void zeigen() { schicht_zeigen(netz.schicht); }

void speichern() { schicht_speichern(netz.schicht); }
void einlesen() { schicht_einlesen(netz.schicht); }

// The output over the input square with its line and the pairs learned since veraendern.
void karte() { schicht_karte(netz.schicht, Ausgabeart::stufe, netz.gelernt); }

// The parameters in effect, for the help.
void parameter_zeigen() { paarschicht_parameter_zeigen(netz); }

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest ein Paar x, y und korrigiert die Gewichte einmal", lernen},
    {'a', "ausfuehren", "berechnet die Ausgaben fuer eine Eingabe x", ausfuehren},
    {'z', "zeigen", "zeigt alle Gewichte und Schwellwerte", zeigen},
    {'v', "veraendern", "fragt n und m neu ab und setzt die Gewichte auf 0", veraendern},
    {'s', "speichern", "speichert die Gewichte und Schwellwerte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte und Schwellwerte aus einer Datei", einlesen},
    {'k', "karte", "zeigt Ausgabe, Trennlinie und gelernte Paare (nur n = 2)", karte},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen);
}
