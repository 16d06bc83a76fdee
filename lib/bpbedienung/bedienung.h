// The menu operations that bpgitter and bpassoz share: lernen's cycles with their progress reports and
// stop rules, the learning parameters of veraendern and the help, ausfuehren, zeigen, the single step
// of naechster, and the weight file of speichern and einlesen. Each is compiled in bedienung.cpp for the two
// networks, GitterNetz and AssozNetz.
#pragma once

#include <cstdint>
#include <string>

#include "ansicht/fehlerkurve.h"
#include "backprop/netz.h"

// Learning cycles from the current weights until the error is below epsilon or s_max cycles have run,
// with the progress reports in between. Learning also stops when the error is no longer finite: the
// weights have left the range of floats and no further cycle can bring them back, and after the
// cycle in which Ctrl-C was pressed (unterbrechung.h), with the weights as after that cycle. It begins
// a run of `laeufe`, named by beta, lambda and epsilon, which gets the error of every cycle.
template <class N>
void lernzyklen(N& netz, Lernlaeufe& laeufe);

// The name of a run: "beta = 1, lambda = 0.5, epsilon = 0.01".
template <class N>
std::string laufparameter(const N& netz);

// One online learning step (lernschritt) on association mu of the cycle's order, printed: the inputs,
// each hidden neuron's net input, output, error and correction factor, the outputs with their targets
// and errors, and for a small network every weight and threshold before and after the step. Then mu
// moves on; after the step on the last association a cycle is complete: the cycle count goes up, its
// error is reported as lernen reports it and entered into the last run of `laeufe` (or begins a new
// one). Without associations (t = 0) it says so and changes nothing.
template <class N>
void netz_schritt(N& netz, Lernlaeufe& laeufe, int& mu);

// The questions of veraendern for the learning parameters beta, lambda, s_max (1..32767) and epsilon.
template <class N>
void lernparameter_fragen(N& netz);

// The line of the help with the learning parameters beta, lambda, s_max and epsilon.
template <class N>
void lernparameter_zeigen(const N& netz);

// Recall: reads x_ein, computes and prints y_aus.
template <class N>
void netz_ausfuehren(N& netz);

// All weights and thresholds with the cycle count.
template <class N>
void netz_zeigen(const N& netz);

// The weight file: counts n, q, m; w by p outer and i inner; theta; g by j outer and p inner. Loading
// sets the cycle count to 0 and reports whether the weights were taken.
template <class N>
void netz_speichern(N& netz);
template <class N>
bool netz_einlesen(N& netz);

// Random start weights: asks a seed (frage_startwert: -32768 to 32767, as a 64-bit state) and the
// largest magnitude a (a finite number above 0; others are refused and asked again), then fills the
// weights by gewichte_zufaellig from SplitMix64 of that seed. Sets the cycle count to 0, as einlesen,
// and returns the seed.
template <class N>
std::int64_t netz_zufall(N& netz);

// einlesen and regellos as the programs offer them: the new weights also begin the single steps of
// naechster at the first association again and name the next run of `laeufe` ("eingelesen" where the
// file was taken, the seed for random weights).
template <class N>
void netz_einlesen(N& netz, Lernlaeufe& laeufe, int& mu);
template <class N>
void netz_regellos(N& netz, Lernlaeufe& laeufe, int& mu);
