/*
 * Keeps the learned pairs and draws them on the map of one output. lernpaar_merken fills the slots
 * 0 to anzahl - 1 from the oldest to the newest, and schicht_karte reads the same slots for its
 * points.
 */
#include "einschicht/schichtkarte.h"

#include <cstdio>
#include <string>

#include "einschicht/stufe.h"
#include "konsole/dialog.h"
#include "konsole/umbruch.h"

namespace {

bool gleiche_eingabe(const float* a, const float* b, int n) {
  for (int i = 1; i <= n; ++i) {
    // A NaN equals nothing, not even itself, so an input that contains one always counts as new.
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace

void lernpaar_merken(Lernpaare& paare, const float* x, const float* y, int n, int m) {
  // Ends at the slot of the same input, or at anzahl when there is none. A known input only has
  // its slot overwritten and keeps its age.
  int k = 0;
  while (k < paare.anzahl && !gleiche_eingabe(paare.x[k], x, n)) ++k;
  if (k == Lernpaare::kMax) {
    // Full and new: the oldest goes, the others move up one place.
    for (int l = 1; l < Lernpaare::kMax; ++l) {
      for (int i = 1; i <= n; ++i) paare.x[l - 1][i] = paare.x[l][i];
      for (int j = 1; j <= m; ++j) paare.y[l - 1][j] = paare.y[l][j];
    }
    k = Lernpaare::kMax - 1;
  } else if (k == paare.anzahl) {
    ++paare.anzahl;
  }
  for (int i = 1; i <= n; ++i) paare.x[k][i] = x[i];
  for (int j = 1; j <= m; ++j) paare.y[k][j] = y[j];
}

void schicht_karte(const Schicht& schicht, Ausgabeart art, const Lernpaare& paare) {
  if (schicht.n != 2) {
    umbrochen_drucken(stdout,
                      "\nFehler! Die Karte gibt es nur fuer Netze mit n = 2 Eingaben, hier ist n = %d.\n",
                      schicht.n);
    // The same condition decides below whether j is asked, so only then is there an answer to
    // discard.
    if (schicht.m > 1) antworten_verwerfen();
    return;
  }
  std::int16_t j = 1;
  if (schicht.m > 1) frage_bereich("\nWelche Ausgabe j soll die Karte zeigen ? ", "j", j, 1, schicht.m);
  // Output j at a point, as ausfuehren computes it.
  auto ausgabe = [&schicht, j, art](float x1, float x2) {
    // Element 0 is a filler, since schwellensumme reads from index 1.
    const float v[3] = {0, x1, x2};
    float u = schwellensumme(schicht, j, v);
    return art == Ausgabeart::stufe ? stufe(u) : u;
  };
  Lernpunkt punkte[Lernpaare::kMax];
  for (int k = 0; k < paare.anzahl; ++k) punkte[k] = {paare.x[k][1], paare.x[k][2], paare.y[k][j]};
  const Trennlinie linie{schicht.w[1][j], schicht.w[2][j], schicht.theta[j], j};
  char name[40];
  std::snprintf(name, sizeof name, "Ausgabe y[%d] des Netzes", j);
  std::fputs(trennkarte_text(trennkarte_zeichnen(ausgabe, art, linie, punkte, paare.anzahl), name).c_str(),
             stdout);
}
