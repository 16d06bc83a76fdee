// The text weight file: the network's dimensions, one per line, then one value per line.
//
// Each program describes its file as data: the prompt, its dimensions with their current values and
// mismatch messages, and its value cells in file order. Real values are written with "%f", integer
// values with "%d". A load reads and checks the whole file before it stores anything, so a file that
// does not fit never changes a weight. A save goes through datei_schreiben (konsole/datei.h), so a failed
// one never damages what was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "konsole/eingabe.h"

// One dimension of the network as the file records it (n, q or m): the current value, and the message
// for a file that holds another one, which gets the file's value and then the current one.
struct Dimension {
  std::int16_t wert;
  const char* meldung;
};

// A rectangle of array cells in file order: `aussen` runs outer, `innen` inner, each with the distance
// between neighbouring cells in elements. One-dimensional runs have innen = 1.
template <class T>
struct Zellen {
  T* anfang;
  int aussen;
  std::ptrdiff_t schritt_aussen;
  int innen;
  std::ptrdiff_t schritt_innen;
};

template <class T>
struct Gewichtsdatei {
  const char* prompt;
  std::span<const Dimension> dimensionen;
  std::span<const Zellen<T>> zellen;
};

// Asks for the name and saves, or loads after checking the dimensions; every failure is reported on the
// console. The load gives true when it replaced the weights.
template <class T>
void gewichte_speichern(const Gewichtsdatei<T>& datei);
template <class T>
bool gewichte_einlesen(const Gewichtsdatei<T>& datei);

// The parts behind them, without console dialogue.

// unvollstaendig: a count or value missing or no number of its kind; ueberzaehlig: more after the last.
enum class Ladefehler { keiner, dimension_falsch, unvollstaendig, ueberzaehlig };

struct Ladebefund {
  Ladefehler fehler = Ladefehler::keiner;
  std::size_t dimension_nr = 0;  // the first dimension that differs
  std::int16_t dateiwert = 0;    // its value in the file
};

// Reads the dimensions and, when all agree, exactly `werte.size()` values from `quelle`.
template <class T>
Ladebefund gewichte_lesen(Eingabe& quelle, std::span<const Dimension> dimensionen, std::span<T> werte);

// The file's text: every dimension with "%d", every value with "%f" (reals) or "%d" (integers), one a
// line.
template <class T>
std::string gewichte_text(std::span<const Dimension> dimensionen, std::span<const T> werte);

// Writes a complete file to `name` (datei_schreiben); false when it could not be created or completely
// written, in which case a file of that name keeps its old contents.
template <class T>
bool gewichte_schreiben(const std::string& name, std::span<const Dimension> dimensionen,
                        std::span<const T> werte);

template <class T>
std::vector<T> werte_sammeln(std::span<const Zellen<T>> zellen);
template <class T>
void werte_verteilen(std::span<const Zellen<T>> zellen, std::span<const T> werte);
