// What t shows in bpassoz and bpgitter: the training associations with the outputs of the recall and
// their squared errors, and for a larger grid of bpgitter the outputs at its points as a character map.
#pragma once

#include "backprop/netz.h"

// The outputs o[j] of association mu for j = 1..m, from `ausgabe` as ausfuehren computes them, and its
// squared error: (y[j][mu] - o[j])^2 summed over j, rounded to float after every term. Each term is
// also added to E the same way, so that E after associations 1..t is the error the learning cycle
// reports for these weights.
template <class N>
float assoziationsfehler(const N& netz, int mu, float* o, float& E);

// Every association 1..t in a table (konsole/assoziationstabelle.h), with the summed squared error at the
// end.
template <class N>
void assoziationen_zeigen(const N& netz);

// The grid of bpgitter, as gitter_erzeugen leaves it: for Pxy <= 5 the table of its points; above, the
// output at each point as one character (kartenzeichen of the map), x1 to the right and x2 upwards, with the
// summed squared error. At Pxy = 22 it takes 51 columns.
void gitter_zeigen(const GitterNetz& netz, int Pxy);
