// bpgitter: a network with 2 inputs, q sigmoid hidden neurons and one linear output learns the region
// function of the unit square from its values on a Pxy x Pxy grid, by online backpropagation.
#include <cstdio>

#include "ansicht/fehlerkurve.h"
#include "ansicht/karte.h"
#include "ansicht/svg.h"
#include "backprop/gitter.h"
#include "bpbedienung/bedienung.h"
#include "bpbedienung/daten.h"
#include "bpbedienung/fehlertabelle.h"
#include "bpbedienung/innen.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"

namespace {

GitterNetz netz = [] {
  GitterNetz anfang;
  anfang.n = 2;
  anfang.m = 1;
  return anfang;
}();
std::int16_t Pxy = 0;  // grid points per axis

Lernlaeufe laeufe;  // the errors of the last two learning runs, for f and p

// The association of the next step of naechster; l, w, v, e and r start the cycle again at 1.
int mu_naechster = 1;

// The largest grid whose Pxy * Pxy points the network holds.
constexpr int kMaxPxy = 22;
static_assert(kMaxPxy * kMaxPxy <= GitterNetz::kMaxAssoziationen &&
              (kMaxPxy + 1) * (kMaxPxy + 1) > GitterNetz::kMaxAssoziationen);

// Shows the fixed n and m, asks q, Pxy (giving t = Pxy * Pxy) and the learning parameters;
// the weights and the cycle count start at zero.
void veraendern() {
  netz.s = 0;
  mu_naechster = 1;
  std::printf("\n");
  std::printf("\nAnzahl n der Neuronen in der Eingabeschicht lautet %2d . ", netz.n);
  std::printf("\nAnzahl m der Neuronen in der Ausgabeschicht lautet %2d . ", netz.m);
  frage_bereich("\nAnzahl q der Neuronen in der verborgenen Schicht ? ", "q", netz.q, 0,
                GitterNetz::kMaxNeuronen);
  frage_bereich("Anzahl Pxy der x-y-Abtastpunkte (ergibt Pxy*Pxy Assoziationen) ? ", "Pxy", Pxy, 2, kMaxPxy);
  netz.t = static_cast<std::int16_t>(Pxy * Pxy);
  lernparameter_fragen(netz);
  gewichte_nullen(netz);
  laeufe.gewichte_von("Nullstart");
}

void lernen() {
  mu_naechster = 1;
  gitter_erzeugen(netz, Pxy);
  lernzyklen(netz, laeufe);
}

// One online step on the next grid point, in the order of lernen's cycle.
void naechster_schritt() {
  gitter_erzeugen(netz, Pxy);
  netz_schritt(netz, laeufe, mu_naechster);
}

void ausfuehren() { netz_ausfuehren(netz); }
void zeigen() { netz_zeigen(netz); }
void speichern() { netz_speichern(netz); }
void einlesen() { netz_einlesen(netz, laeufe, mu_naechster); }
void regellos() { netz_regellos(netz, laeufe, mu_naechster); }
void innen() { netz_innen(netz); }

// The grid of lernen with the outputs for the current weights.
void tabelle() {
  gitter_erzeugen(netz, Pxy);
  gitter_zeigen(netz, Pxy);
}

// The output at a point of the unit square, as ausfuehren computes it.
float netzausgabe(float x1, float x2) {
  const float x[3] = {0, x1, x2};
  return ausgabe(netz, 1, x, 1);
}

constexpr const char* kAusgabe = "Ausgabe y[1] des Netzes";
constexpr const char* kZiel = "Zielgebiet (Zielfunktion)";
constexpr const char* kFehler = "summierter quadrierter Fehler";

void karte() { karte_zeigen(netzausgabe, zielfunktion, kAusgabe, kZiel); }
void fehlerkurve() { fehlerkurve_zeigen(laeufe.kurve(netz.s), kFehler, false); }
// The picture marks the grid points of lernen with their targets.
void plotten() {
  static Trainingspunkt punkte[GitterNetz::kMaxAssoziationen];
  gitter_erzeugen(netz, Pxy);
  for (int mu = 1; mu <= netz.t; ++mu) punkte[mu - 1] = {netz.x[1][mu], netz.x[2][mu], netz.y[1][mu]};
  bild_speichern({"bpgitter: Ausgabe und Fehlerkurve",
                  netzausgabe,
                  kAusgabe,
                  zielfunktion,
                  laeufe.kurve(netz.s),
                  kFehler,
                  false,
                  {punkte, std::size_t(netz.t)}});
}

// The grid of lernen with its outputs, the errors of the last run and the weights, as a file for a
// spreadsheet.
void daten() {
  gitter_erzeugen(netz, Pxy);
  daten_speichern(netzdaten(netz, laeufe.kurve(netz.s).letzter.werte));
}

// The parameters in effect, for the help.
void parameter_zeigen() {
  std::printf("  n = %d, m = %d, q = %d, Pxy = %d\n", netz.n, netz.m, netz.q, Pxy);
  lernparameter_zeigen(netz);
}

constexpr Befehl befehle[] = {
    {'l', "lernen", "lernt aus den Pxy*Pxy Gitterpunkten der Zielfunktion", lernen},
    {'a', "ausfuehren", "berechnet die Ausgabe fuer eine Eingabe x[1], x[2]", ausfuehren},
    {'t', "tabelle", "zeigt die Ausgaben an den Gitterpunkten und den Fehler", tabelle},
    {'z', "zeigen", "zeigt alle Gewichte und Schwellwerte", zeigen},
    {'v', "veraendern", "fragt die Parameter neu ab und setzt die Gewichte auf 0", veraendern},
    {'r', "regellos", "setzt alle Gewichte und Schwellwerte zufaellig in [-a, a]", regellos},
    {'s', "speichern", "speichert die Gewichte und Schwellwerte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte und Schwellwerte aus einer Datei", einlesen},
    {'k', "karte", "zeigt die Ausgabe ueber dem Einheitsquadrat und das Zielgebiet", karte},
    {'f', "fehlerkurve", "zeigt den Fehler jedes Lernzyklus des letzten lernen als Kurve", fehlerkurve},
    {'p', "plotten", "speichert Karte und Fehlerkurve als SVG-Bild in einer Datei", plotten},
    {'i', "innen", "zeigt die Ausgabe jedes verborgenen Neurons als kleine Karte", innen},
    {'n', "naechster", "Schritt: lernt einen Gitterpunkt und zeigt jede Korrektur", naechster_schritt},
    {'d', "daten", "speichert Tabelle, Fehlerverlauf und Gewichte als CSV-Datei", daten},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen);
}
