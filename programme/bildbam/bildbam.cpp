// bildbam: a bidirectional associative memory between an input image and an output image read from
// image files. lernen adds the outer product of an image pair; ausfuehren recalls the output image from
// an input image, showing both images after every pass.
#include <cstdio>

#include "bild/bilddatei.h"
#include "bild/bildmasse.h"
#include "bild/rauschen.h"
#include "bipolar/bam_speicher.h"
#include "konsole/aufruf.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"

namespace {

Bam<100> bam;                  // n, m and the pixel vectors x and y: up to 99 pixels per image
std::int16_t zeilen_ein = 0;   // rows of the Eingabebild
std::int16_t spalten_ein = 0;  // columns of the Eingabebild
std::int16_t zeilen_aus = 0;   // rows of the Ausgabebild
std::int16_t spalten_aus = 0;  // columns of the Ausgabebild

constexpr const char* kEingabePrompt = "\nWie lautet die Eingabe-Bilddatei ? \n";
constexpr const char* kAusgabePrompt = "\nWie lautet die Ausgabe-Bilddatei ? \n";
constexpr const char* kNMeldung = "\nFehler! n ist in Datei %2d statt %2d \n";

// Asks the sizes of both images until they fit; pixels and weights start at zero.
void veraendern() {
  bildmasse_fragen(
      {{"Wieviele Zeilen im Eingabebild ? ", "Wieviele Spalten im Eingabebild ? ", zeilen_ein, spalten_ein},
       {"Wieviele Zeilen im Ausgabebild ? ", "Wieviele Spalten im Ausgabebild ? ", zeilen_aus, spalten_aus}},
      Bam<100>::kMax, "\n Bilder zu gross! Ggf. globale Felder vergroessern! \n ");
  bam.n = static_cast<std::int16_t>(zeilen_ein * spalten_ein);
  bam.m = static_cast<std::int16_t>(zeilen_aus * spalten_aus);
  for (int i = 1; i <= bam.n; ++i) bam.x[i] = 0;
  for (int j = 1; j <= bam.m; ++j) bam.y[j] = 0;
  bam_nullen(bam);
}

// An image pair that could not be read completely is not learned. A refused first image takes the rest
// of its line with it, where the second name may stand.
void lernen() {
  if (!bild_lesen(kEingabePrompt, bam.x, zeilen_ein, spalten_ein)) {
    antworten_verwerfen();
    return;
  }
  if (!bild_lesen(kAusgabePrompt, bam.y, zeilen_aus, spalten_aus)) return;
  bam_lernen(bam);
}

void ausfuehren() {
  if (!bild_lesen(kEingabePrompt, bam.x, zeilen_ein, spalten_ein)) return;
  bam_abruf(
      bam, [] { bild_zeigen(bam.x, zeilen_ein, spalten_ein); },
      [] { bild_zeigen(bam.y, zeilen_aus, spalten_aus); });
}

void zeigen() {
  std::printf("\nDie Gewichte w[i][j] lauten: \n");
  for (int j = 1; j <= bam.m; ++j) {
    for (int i = 1; i <= bam.n; ++i) std::printf("%2d ", bam.w[i][j]);
    std::printf("\n");
  }
}

void speichern() { bam_speichern(bam, kNMeldung); }
void einlesen() { bam_einlesen(bam, kNMeldung); }

// A noisy copy of an input image, for recalls from it.
void rauschen() { bild_rauschen(kEingabePrompt, zeilen_ein, spalten_ein); }

// The parameters in effect, for the help.
void parameter_zeigen() {
  std::printf("  Eingabebild %d Zeilen, %d Spalten (n = %d)\n", zeilen_ein, spalten_ein, bam.n);
  std::printf("  Ausgabebild %d Zeilen, %d Spalten (m = %d)\n", zeilen_aus, spalten_aus, bam.m);
}

// How to read a recall and the experiments to try with it, for the help.
// One paragraph: the help breaks it into lines.
constexpr const char* kAbrufHinweis =
    "Der Abruf (a) zeigt je Durchlauf das Eingabebild zu Beginn und das Ausgabebild am Ende (X fuer +1, . "
    "fuer -1), bis ein Durchlauf nach dem ersten es nicht mehr aendert, ein Zustand wiederkehrt oder 100 "
    "gelaufen sind. Versuch: Kopien mit Rauschen (r) abrufen. Wie viel Prozent vertraegt der Abruf, wie "
    "viele Paare?\n";

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest ein Bildpaar und speichert es (Hebb-Regel)", lernen},
    {'a', "ausfuehren", "ruft zu einem Eingabebild das Ausgabebild ab", ausfuehren},
    {'z', "zeigen", "zeigt die Gewichte", zeigen},
    {'v', "veraendern", "fragt die Bildgroessen neu ab und setzt die Gewichte auf 0", veraendern},
    {'s', "speichern", "speichert die Gewichte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte aus einer Datei", einlesen},
    {'r', "rauschen", "schreibt eine Kopie eines Eingabebilds mit umgekehrten Pixeln", rauschen},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueVoll, befehle, parameter_zeigen, kAbrufHinweis);
}
