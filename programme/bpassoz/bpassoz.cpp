// bpassoz: the backpropagation network of bpgitter with n inputs, q hidden neurons and m outputs,
// trained on t associations that are typed in at every lernen; weiter learns on them again.
#include <cstdio>

#include "ansicht/fehlerkurve.h"
#include "ansicht/karte.h"
#include "ansicht/svg.h"
#include "backprop/netz.h"
#include "bpbedienung/bedienung.h"
#include "bpbedienung/daten.h"
#include "bpbedienung/fehlertabelle.h"
#include "bpbedienung/innen.h"
#include "konsole/assoziationstabelle.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"
#include "konsole/umbruch.h"

namespace {

AssozNetz netz;
Lernlaeufe laeufe;  // the errors of the last two learning runs, for f and p

// The association of the next step of naechster; l, w, v, e and r start the cycle again at 1.
int mu_naechster = 1;

// Whether netz.x and netz.y hold the associations typed at the last lernen, for weiter and tabelle.
bool assoziationen_da = false;

// Asks n, q, m, t and the learning parameters; the weights and the cycle count start at zero.
void veraendern() {
  netz.s = 0;
  mu_naechster = 1;
  assoziationen_da = false;
  std::printf("\n");
  frage_bereich("Anzahl n der Neuronen in der Eingabeschicht ? ", "n", netz.n, 0, AssozNetz::kMaxNeuronen);
  frage_bereich("Anzahl q der Neuronen in der verborgenen Schicht ? ", "q", netz.q, 0,
                AssozNetz::kMaxNeuronen);
  frage_bereich("Anzahl m der Neuronen in der Ausgabeschicht ? ", "m", netz.m, 0, AssozNetz::kMaxNeuronen);
  frage_bereich("Anzahl t der zu lernenden Assoziationen ? ", "t", netz.t, 0, AssozNetz::kMaxAssoziationen);
  lernparameter_fragen(netz);
  gewichte_nullen(netz);
  laeufe.gewichte_von("Nullstart");
}

void lernen() {
  mu_naechster = 1;
  assoziationen_lesen(netz.x, netz.y, netz.n, netz.m, netz.t);
  assoziationen_da = true;
  lernzyklen(netz, laeufe);
}

// Learns again, from the current weights, on the associations of the last lernen.
void weiter() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  mu_naechster = 1;
  lernzyklen(netz, laeufe);
}

// One online step on the next association of the last lernen, in the order of its cycle.
void naechster_schritt() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  netz_schritt(netz, laeufe, mu_naechster);
}

void tabelle() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  assoziationen_zeigen(netz);
}

// For n = 2 the maps of the hidden neurons need no associations; the table of other n shows them.
void innen() {
  if (netz.n != 2 && !assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  netz_innen(netz);
}

void ausfuehren() { netz_ausfuehren(netz); }
void zeigen() { netz_zeigen(netz); }
void speichern() { netz_speichern(netz); }
void einlesen() { netz_einlesen(netz, laeufe, mu_naechster); }
void regellos() { netz_regellos(netz, laeufe, mu_naechster); }

constexpr const char* kFehler = "summierter quadrierter Fehler";

// A map needs two inputs and an output; with several outputs the user picks the one to show. False,
// with a message, for a network without a map; then the answers typed ahead for the questions skipped
// (j, and the picture's file name when `name_folgt`) go with the rest of the line.
bool ausgabe_waehlen(std::int16_t& j, bool name_folgt) {
  if (netz.n != 2) {
    umbrochen_drucken(
        stdout, "\nFehler! Karte und Bild gibt es nur fuer Netze mit n = 2 Eingaben, hier ist n = %d.\n",
        netz.n);
  } else if (netz.m < 1) {
    std::printf("\nFehler! Das Netz hat keine Ausgabe (m = 0).\n");
  } else {
    j = 1;
    if (netz.m > 1) frage_bereich("\nWelche Ausgabe j soll die Karte zeigen ? ", "j", j, 1, netz.m);
    return true;
  }
  if (name_folgt || netz.m > 1) antworten_verwerfen();
  return false;
}

// Output j at a point of the unit square, as ausfuehren computes it.
Flaechenfunktion netzausgabe(int j) {
  return [j](float x1, float x2) {
    const float x[3] = {0, x1, x2};
    return ausgabe(netz, j, x, 1);
  };
}

// bpassoz learns single associations: its map has no target region. Beside it stand the inputs of
// the last lernen, each marked by its target y[j].
void karte() {
  std::int16_t j;
  if (!ausgabe_waehlen(j, false)) return;
  char name[40];
  std::snprintf(name, sizeof name, "Ausgabe y[%d] des Netzes", j);
  Karte k = karte_abtasten(netzausgabe(j), {});
  if (assoziationen_da) {
    for (int mu = 1; mu <= netz.t; ++mu) eingabe_eintragen(k, netz.x[1][mu], netz.x[2][mu], netz.y[j][mu]);
  }
  char ziele[40];
  std::snprintf(ziele, sizeof ziele, "Eingaben mit Ziel y[%d]", j);
  std::fputs(karte_text(k, name, ziele).c_str(), stdout);
}

void fehlerkurve() { fehlerkurve_zeigen(laeufe.kurve(netz.s), kFehler, false); }

// The picture marks the inputs of the last lernen with their target j.
void plotten() {
  std::int16_t j;
  if (!ausgabe_waehlen(j, true)) return;
  char name[40];
  std::snprintf(name, sizeof name, "Ausgabe y[%d] des Netzes", j);
  static Trainingspunkt punkte[AssozNetz::kMaxAssoziationen];
  const int anzahl = assoziationen_da ? netz.t : 0;
  for (int mu = 1; mu <= anzahl; ++mu) punkte[mu - 1] = {netz.x[1][mu], netz.x[2][mu], netz.y[j][mu]};
  bild_speichern({"bpassoz: Ausgabe und Fehlerkurve",
                  netzausgabe(j),
                  name,
                  {},
                  laeufe.kurve(netz.s),
                  kFehler,
                  false,
                  {punkte, std::size_t(anzahl)}});
}

// The associations of the last lernen with their outputs, the errors of its run and the weights, as a
// file for a spreadsheet.
void daten() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  daten_speichern(netzdaten(netz, laeufe.kurve(netz.s).letzter.werte));
}

// The parameters in effect, for the help.
void parameter_zeigen() {
  std::printf("  n = %d, q = %d, m = %d, t = %d\n", netz.n, netz.q, netz.m, netz.t);
  lernparameter_zeigen(netz);
}

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest die t Assoziationen und lernt aus ihnen", lernen},
    {'w', "weiter", "lernt weiter mit den Assoziationen des letzten lernen", weiter},
    {'a', "ausfuehren", "berechnet die Ausgaben fuer eine Eingabe x", ausfuehren},
    {'t', "tabelle", "zeigt Assoziationen, Ausgaben des Netzes und Fehler", tabelle},
    {'z', "zeigen", "zeigt alle Gewichte und Schwellwerte", zeigen},
    {'v', "veraendern", "fragt die Parameter neu ab und setzt die Gewichte auf 0", veraendern},
    {'r', "regellos", "setzt alle Gewichte und Schwellwerte zufaellig in [-a, a]", regellos},
    {'s', "speichern", "speichert die Gewichte und Schwellwerte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte und Schwellwerte aus einer Datei", einlesen},
    {'k', "karte", "zeigt eine Ausgabe ueber dem Einheitsquadrat (nur fuer n = 2)", karte},
    {'f', "fehlerkurve", "zeigt den Fehler jedes Lernzyklus des letzten lernen als Kurve", fehlerkurve},
    {'p', "plotten", "speichert Karte (nur n = 2) und Fehlerkurve als SVG-Bild", plotten},
    {'i', "innen", "zeigt die Ausgabe jedes verborgenen Neurons (Karte bei n = 2)", innen},
    {'n', "naechster", "Schritt: lernt eine Assoziation und zeigt jede Korrektur", naechster_schritt},
    {'d', "daten", "speichert Tabelle, Fehlerverlauf und Gewichte als CSV-Datei", daten},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen);
}
