// bildhopfield: an auto-associative memory with first-, second- and third-order Hebb weights that
// restores one small image, sweep by sweep.
#include <cstdio>

#include "bild/bilddatei.h"
#include "bild/bildmasse.h"
#include "bild/rauschen.h"
#include "bipolar/wiederholung.h"
#include "gedaechtnis.h"
#include "konsole/aufruf.h"
#include "konsole/menue.h"
#include "konsole/unterbrechung.h"

namespace {

Bildgedaechtnis gedaechtnis;  // n, the image x and the weights w1, w2, w3
std::int16_t zeilen = 0;      // rows of the image
std::int16_t spalten = 0;     // columns of the image

constexpr const char* kPrompt = "\nWie lautet die Bilddatei ? \n";

// Asks the size of the image until it fits; the image and the weights start at zero.
void veraendern() {
  bildmasse_fragen(
      {{"Wieviele Zeilen im Eingabe-Bild ? ", "Wieviele Spalten im Eingabe-Bild ? ", zeilen, spalten}},
      Bildgedaechtnis::kMax, "\n Bild zu gross! Ggf. globale Felder vergroessern! \n ");
  gedaechtnis.n = static_cast<std::int16_t>(zeilen * spalten);
  gedaechtnis_nullen(gedaechtnis);
}

// An image that could not be read completely is not learned.
void lernen() {
  if (!bild_lesen(kPrompt, gedaechtnis.x, zeilen, spalten)) return;
  bild_lernen(gedaechtnis);
}

// Sweeps until one changes no pixel, showing the image after each. A sweep that brings back an image
// held after an earlier sweep proves an endless recall; it stops there with a message, and so does one
// that has not settled after kHoechsteDurchlaeufe sweeps. Ctrl-C stops it after the sweep in which it
// was pressed.
void ausfuehren() {
  if (!bild_lesen(kPrompt, gedaechtnis.x, zeilen, spalten)) return;
  Unterbrechbar unterbrechbar;
  bild_zeigen(gedaechtnis.x, zeilen, spalten);
  Wiederholung<21> wiederholung;
  for (long sweep = 1;; ++sweep) {
    bool geaendert = durchlauf(gedaechtnis);
    bild_zeigen(gedaechtnis.x, zeilen, spalten);
    if (!geaendert) return;
    if (wiederholung.schon_gesehen(sweep, gedaechtnis.x + 1, gedaechtnis.n)) {
      std::fputs(kWiederholungMeldung, stdout);
      return;
    }
    if (sweep == kHoechsteDurchlaeufe) {
      std::fputs(kGrenzeMeldung, stdout);
      return;
    }
    if (unterbrechung_angefordert()) {
      unterbrechung_melden(sweep, "Durchlauf", "Durchlaeufen");
      return;
    }
  }
}

// A noisy copy of an image of the current size, for recalls from it.
void rauschen() { bild_rauschen(kPrompt, zeilen, spalten); }

// The parameters in effect, for the help.
void parameter_zeigen() {
  std::printf("  Bild %d Zeilen, %d Spalten (n = %d)\n", zeilen, spalten, gedaechtnis.n);
}

// How to read a recall and the experiments to try with it, for the help.
// Two paragraphs, each starting a line: the help breaks them into lines.
constexpr const char* kAbrufHinweis =
    "Der Abruf (a) zeigt das gelesene Bild und nach jedem Durchlauf ueber alle Pixel das Bild, wie es "
    "dann ist (X fuer +1, . fuer -1). Er endet, sobald ein Durchlauf kein Pixel aendert, wenn sich ein "
    "Bild wiederholt, oder nach 100 Durchlaeufen.\nVersuch: Kopien eines gelernten Bildes mit Rauschen (r) "
    "abrufen. Wie viel Prozent umgekehrter Pixel vertraegt der Abruf, wie viele gelernte Bilder?\n";

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest ein Bild und lernt es", lernen},
    {'a', "ausfuehren", "stellt aus einem Bild das gelernte wieder her", ausfuehren},
    {'v', "veraendern", "fragt die Bildgroesse neu ab und setzt die Gewichte auf 0", veraendern},
    {'r', "rauschen", "schreibt eine Kopie eines Bildes mit umgekehrten Pixeln", rauschen},
};

}  // namespace

int main(int argc, char* argv[]) {
  aufruf_auswerten(argc, argv, NN_ZWECK);
  return menue(veraendern, kMenueKurz, befehle, parameter_zeigen, kAbrufHinweis);
}
