// The learning run of the plain build (NN_SCHLICHT), the measure of the fast one's speed: CMake
// compiles this file instead of lernlauf.cpp, so that Lernlauf runs the reference cycle and its error,
// step by step as the rule is written, on one core.
#include "backprop/lernlauf.h"
#include "backprop/referenzzyklus.h"

bool zweiter_kern_frei() { return false; }

template <class N>
Lernlauf<N>::Lernlauf(N& netz, Kerne) : netz_(netz) {}

template <class N>
Lernlauf<N>::~Lernlauf() = default;

template <class N>
float Lernlauf<N>::zyklus() {
  referenzzyklus(netz_);
  return referenzfehler(netz_);
}

template class Lernlauf<GitterNetz>;
template class Lernlauf<AssozNetz>;
