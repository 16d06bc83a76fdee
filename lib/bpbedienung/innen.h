// What innen shows in bpgitter and bpassoz: the output h[p] of every hidden neuron. For a network of two
// inputs a small map of each neuron over the unit square with its weights w[1][p], w[2][p] and its
// threshold theta[p], five side by side; otherwise a table of h[p] for every training association. The
// values are those of verborgene_ausgabe (backprop/netz.h), from which ausgabe forms the output, so the
// maps read as k and a do.
#pragma once

#include <vector>

#include "ansicht/kleinkarten.h"
#include "backprop/netz.h"

// The hidden neurons one screen of maps shows.
inline constexpr int kInnenJeBildschirm = kKleinkartenJeBand;

// The maps of hidden neurons von..bis (n = 2), each headed by its number, weights and threshold.
template <class N>
std::vector<Kleinkartenblock> innen_bloecke(const N& netz, int von, int bis);

// The operation: refuses a network without hidden neurons; for n = 2 asks, when q is more than one
// screen holds, from which neuron on to show them and shows one screen; for other n prints the table of
// the associations 1..t, which the caller must have.
template <class N>
void netz_innen(const N& netz);
