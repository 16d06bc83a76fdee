// The layer of perzeptron1 and linassoz, which learn from one typed pair x, y at a time. Both ask the
// same dialog, recall and print the same way, and differ only in their output function and their rule.
#pragma once

#include "einschicht/einschicht.h"
#include "einschicht/schichtkarte.h"

struct Paarschicht {
  Schicht schicht;    // n, m, w[i][j], theta[j]
  float x[10] = {};   // input vector, typed for lernen and ausfuehren
  float y[10] = {};   // target vector of lernen; ausfuehren writes its outputs here
  Lernpaare gelernt;  // the pairs lernen read since veraendern, for the map k
};

// Asks n and m; vectors, weights and thresholds start at zero, and no pair is learned.
void paarschicht_veraendern(Paarschicht& netz);

// Reads the pair of lernen: x[1..n], then y[1..m]; keeps it among the pairs learned.
void paar_lesen(Paarschicht& netz);

// Reads x, sets y[j] = ausgabe(j) for j = 1..m and prints the outputs.
void paarschicht_ausfuehren(Paarschicht& netz, float (*ausgabe)(int j));

// The parameters in effect, for the help: n and m.
void paarschicht_parameter_zeigen(const Paarschicht& netz);
