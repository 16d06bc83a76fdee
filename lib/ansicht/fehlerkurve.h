// The error of every cycle of a learning run, and its curve as a text plot.
//
// The plot has the cycles to the right and the error upwards, 13 rows and at most 60 columns after a
// margin of 12 characters for the labels and the axis: 72 columns in all. With its numbers it is 22
// lines, so that it and the menu fit a terminal of 80 x 24; a row of zeros and the line on zeros and
// values that are not finite make at most 24. The error axis is logarithmic when
// the errors span two decades or more, else linear from 0. A run of at most 60 cycles gives each cycle the
// same number of columns; a longer one puts several cycles into a column, drawn from their smallest to their
// largest error. Errors of 0 on a logarithmic axis get a row of their own under it, marked 0; errors that are
// not finite are marked ! at the top. With the run before the last one the plot draws both on one axis
// that covers both, the last with *, the one before with o, a cell of both with #; each is named by its
// parameters.
#pragma once

#include <span>
#include <string>
#include <vector>

// The errors of the cycles of one run, in order, and what it was learned with. Filled by the learning
// loop: one value per cycle, at most kMax (s_max is at most 32767).
struct Fehlerverlauf {
  static constexpr int kMax = 32767;
  static constexpr int kName = 64;  // a name with its symbol and heading fits 80 columns
  int anzahl = 0;
  float fehler[kMax] = {};
  char name[kName] = {};

  void leeren() { anzahl = 0; }
  void eintragen(float E) {
    if (anzahl < kMax) fehler[anzahl++] = E;
  }
  std::span<const float> werte() const { return {fehler, std::size_t(anzahl)}; }
  // The errors while they belong to weights after `zyklen` cycles, else none: the programs set their
  // cycle count to 0 when the weights come from elsewhere (v, e, r).
  std::span<const float> nach(int zyklen) const {
    return zyklen == anzahl ? werte() : std::span<const float>();
  }
};

// One run of a curve: its errors and its name.
struct Kurvenlauf {
  std::span<const float> werte;
  const char* name = "";
};
// What f and p draw: the last run and, when there was one, the run before it (empty values: none).
struct Kurve {
  Kurvenlauf letzter;
  Kurvenlauf voriger;
};

// The last two learning runs of a program, and where its weights came from, for the name of the next
// run. Every lernen (and weiter, which learns from the weights it finds) begins a run; a new run
// takes the place of the older one. Fixed size: two runs of kMax errors.
struct Lernlaeufe {
  Fehlerverlauf lauf[2];
  int neuester = 0;   // the index of the last run in lauf
  bool zwei = false;  // whether the other entry holds the run before it
  char herkunft[24] = "Nullstart";

  // Begins a run named by `parameter` and the weights' origin, which then are its result.
  void beginnen(const char* parameter);
  // Appends the error of a completed cycle to the current run.
  void eintragen(float E) { lauf[neuester].eintragen(E); }
  // The error E of cycle `zyklus` (1-based) learned a step at a time: appended to the current run when
  // that holds the cycles before it, else the first of a new run named by `parameter`.
  void fortsetzen(int zyklus, const char* parameter, float E);
  // Where the weights came from: "Nullstart" (v), "eingelesen" (e), a seed of r.
  void gewichte_von(const char* text);
  void zufallsstart(long long startwert);
  // The curve while the last run belongs to weights after `zyklen` cycles (Fehlerverlauf::nach), with
  // the run before it; else empty.
  Kurve kurve(int zyklen) const;
};

// The error axis of a curve.
struct Fehlerachse {
  bool logarithmisch = false;
  // Linear: the values at the bottom and the top. Logarithmic: 10^k_unten and 10^k_oben.
  double unten = 0;
  double oben = 1;
  int k_unten = 0;
  int k_oben = 0;
  bool nullzeile = false;  // logarithmic with errors of 0
};

// The axis for the finite values among `werte`: logarithmic when none is negative, one is positive and
// the largest is at least 100 times the smallest positive one, from the decade at or below the
// smallest positive value to the one at or above the largest, widened upwards to a whole number of
// labelled steps (see fehlermarken). Else linear from 0 (or below the smallest, when it is negative)
// to the first of 1, 1.5, 2, 3, 4, 6, 8 times a power of ten at or above the largest; for counts the
// first of those that is a multiple of 4, so that every label is whole. Without finite values, or
// with zeros alone: linear from 0 to 1 (to 4 for counts).
Fehlerachse fehlerachse(std::span<const float> werte, bool ganzzahlig);
// The axis that covers the values of both runs.
Fehlerachse fehlerachse(const Kurve& kurve, bool ganzzahlig);

// Where a value lies on the axis: 0 at the bottom, 1 at the top. Logarithmic: the zero row lies below
// 0 (the caller places it), values of 0 give -1.
double achsenlage(const Fehlerachse& achse, double wert);

// 10^k as the product or quotient of tens, the same on every machine.
double zehn_hoch(int k);
// The base-10 logarithm of a positive finite value from +, *, / alone, so that it is the same on every
// machine (a library's log10 may differ in the last bit); within a few ulps of the true value.
double log10_genau(double wert);

// The labelled places of an axis: where they lie (0 at the start, 1 at the end) and their text.
struct Achsenmarke {
  double lage;
  std::string text;
};
// The error axis: linear at 0, 1/4, 1/2, 3/4 and 1 of its range; logarithmic at the decades, every
// one or, beyond ten, every second, third ... one from the bottom.
std::vector<Achsenmarke> fehlermarken(const Fehlerachse& achse, bool ganzzahlig);
// The cycles to label among 1..anzahl: those at 0, 1/4, 1/2, 3/4 and 1 of the run, each once.
std::vector<int> zyklusmarken(int anzahl);

// The columns of a plot `breite` wide for `anzahl` cycles: as many as fit when every cycle gets the
// same number, or all when the cycles are more.
int spaltenzahl(int anzahl, int breite);
// The cycles (0-based, inclusive) drawn in column k of `spalten`, in order: with fewer cycles than
// columns one cycle, each cycle in the same number of columns; else each cycle in one column, the
// counts per column differing by at most one.
void spaltenbereich(int anzahl, int spalten, int k, int& von, int& bis);

// The first cycle (1-based) with the smallest error that is not a NaN; the first cycle when all are.
int kleinster_zyklus(std::span<const float> werte);

// An error as the plot and the picture print it: "%f" as the progress reports do, or "%.0f" when the
// errors are counts; "%.6e" from 1e6 on, so that a line stays short.
std::string fehlertext(float wert, bool ganzzahlig);

// The text plot of the curve (its last run has at least one value), headed by `groesse` (what the
// error counts), with its runs' names and as numbers the first, last and smallest error of a single
// run, the last and smallest of each of two.
std::string fehlerkurve_text(const Kurve& kurve, const char* groesse, bool ganzzahlig);

// Prints the plot, or before any learning run (no values) a message that there is no curve yet.
void fehlerkurve_zeigen(const Kurve& kurve, const char* groesse, bool ganzzahlig);
