// stufennetz: builds a network of step units that reproduces a region function at every sampling point
// of a Pxy x Pxy grid, reports its error (zero, as expected) and evaluates it at typed points.
#include <cstdio>

#include "ansicht/karte.h"
#include "ansicht/svg.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/druckwert.h"
#include "konsole/eingabe.h"
#include "konsole/menue.h"
#include "stufen.h"

namespace {

Stufennetz netz;
constexpr std::int16_t n = 2;  // inputs
constexpr std::int16_t m = 1;  // outputs
std::int16_t q = 0;            // step units, (Pxy + 1)^2
float x[5] = {};               // the input typed for ausfuehren
float y[5] = {};               // the outputs it computes

// Asks Pxy and shows the sizes it gives; lernen builds the network.
void veraendern() {
  std::printf("\n");
  frage_bereich("Anzahl Pxy der x-y-Abtastpunkte ? ", "Pxy", netz.Pxy, 2, Stufennetz::kMaxPxy);
  q = static_cast<std::int16_t>((netz.Pxy + 1) * (netz.Pxy + 1));
  std::printf("\nEs ist also n = %4d . ", n);
  std::printf("\nEs ist also q = %4d . ", q);
  std::printf("\nEs ist also m = %4d . ", m);
  std::printf("\n");
}

void lernen() {
  netz_bauen(netz);
  std::printf("\nDer Fehler lautet wie erwartet: %f .", druckwert(fehler(netz)));
  std::printf("\n");
}

void ausfuehren() {
  vektor_lesen("x", x, n);
  for (int p = 1; p <= m; ++p) y[p] = netzausgabe(netz, x[1], x[2]);
  std::printf("\n");
  for (int p = 1; p <= m; ++p) std::printf("y[%1d] = %8.4f\n", p, druckwert(y[p]));
}

// The output at a point of the unit square, as ausfuehren computes it.
float ausgabe(float x1, float x2) { return netzausgabe(netz, x1, x2); }

constexpr const char* kAusgabe = "Ausgabe y[1] des Netzes";
constexpr const char* kZiel = "Zielgebiet (Zielfunktion)";

void karte() { karte_zeigen(ausgabe, zielfunktion, kAusgabe, kZiel); }
// The network is built, not learned: the picture is the map alone.
void plotten() { bild_speichern({"stufennetz: Ausgabe", ausgabe, kAusgabe, zielfunktion, {}, nullptr}); }

// The parameters in effect, for the help.
void parameter_zeigen() { std::printf("  Pxy = %d, n = %d, q = %d, m = %d\n", netz.Pxy, n, q, m); }

constexpr Befehl befehle[] = {
    {'l', "lernen", "baut das Netz aus den Abtastwerten und zeigt seinen Fehler", lernen},
    {'a', "ausfuehren", "berechnet die Ausgabe fuer eine Eingabe x[1], x[2]", ausfuehren},
    {'v', "veraendern", "fragt Pxy neu ab", veraendern},
    {'k', "karte", "zeigt die Ausgabe ueber dem Einheitsquadrat und das Zielgebiet", karte},
    {'p', "plotten", "speichert nur die Karte als SVG-Bild: es gibt keine Fehlerkurve", plotten},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueKurz, befehle, parameter_zeigen);
}
