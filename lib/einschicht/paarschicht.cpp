/*
 * Runs the dialogs on one shared Paarschicht: paarschicht_veraendern sets the sizes by which the
 * later calls read, compute and print.
 */
#include "einschicht/paarschicht.h"

#include <cstdio>

#include "konsole/dialog.h"

void paarschicht_veraendern(Paarschicht& netz) {
  Schicht& schicht = netz.schicht;
  std::printf("\n");
  frage_bereich("Anzahl n der Neuronen in der Eingabeschicht ? ", "n", schicht.n, 1, Schicht::kMaxNeuronen);
  frage_bereich("Anzahl m der Neuronen in der Ausgabeschicht ? ", "m", schicht.m, 1, Schicht::kMaxNeuronen);
  for (int i = 1; i <= schicht.n; ++i) netz.x[i] = 0;
  for (int j = 1; j <= schicht.m; ++j) netz.y[j] = 0;
  schicht_nullen(schicht);
  // Pairs kept so far belong to the old n and m; a count of 0 is enough to drop them.
  netz.gelernt.anzahl = 0;
}

void paar_lesen(Paarschicht& netz) {
  vektor_lesen("x", netz.x, netz.schicht.n);
  vektor_lesen("y", netz.y, netz.schicht.m);
  lernpaar_merken(netz.gelernt, netz.x, netz.y, netz.schicht.n, netz.schicht.m);
}

void paarschicht_ausfuehren(Paarschicht& netz, float (*ausgabe)(int j)) {
  vektor_lesen("x", netz.x, netz.schicht.n);
  // ausgabe receives only j, so x must be read first; y loses the last target, which gelernt still
  // holds as a copy.
  for (int j = 1; j <= netz.schicht.m; ++j) netz.y[j] = ausgabe(j);
  ausgaben_zeigen(netz.y, netz.schicht.m);
}

void paarschicht_parameter_zeigen(const Paarschicht& netz) {
  std::printf("  n = %d, m = %d\n", netz.schicht.n, netz.schicht.m);
}
