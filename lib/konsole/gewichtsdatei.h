// The text weight file: the network's dimensions, one per line, then one value per line.
//
// Each program describes its file as data: the prompt, its dimensions with their current values and
// mismatch messages, and its value cells in file order. Real values are written with "%f", integer
// values with "%d". A load reads and checks the whole file before it stores anything, so a file that
// does not fit never changes a weight. A save behaves as a plain overwrite would (through symbolic
// links, keeping links, owner, group and rights, refusing what may not be written), yet a failed save
// never damages what was there.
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

// Writes a complete file to `name`; false when it could not be created or completely written, in which
// case a file of that name keeps its old contents.
template <class T>
bool gewichte_schreiben(const std::string& name, std::span<const Dimension> dimensionen,
                        std::span<const T> werte);

enum class Speicherfehler {
  keiner,
  schreibgeschuetzt,  // the existing file may not be opened for writing
  keine_datei,        // the name stands for a folder, pipe, device or socket
  fehlgeschlagen,     // not created or not completely written
};

// Saves `text` as the file `name`, as a plain overwrite would. On any failure a file of that name
// keeps its old contents and no temporary file is left. Symbolic links are followed, a dangling one
// creates its target. An existing file with one link is replaced by a complete new one with its owner,
// group and rights; one with several links, of another owner or in a folder without room is
// overwritten in place after the space for the new contents has been reserved. Signals that end the
// program wait until the save is done; the file size limit makes it fail instead of ending the program.
Speicherfehler datei_schreiben(const std::string& name, const std::string& text);

// Opens `name` for a file that is written as the program goes, by the rules of a save: its symbolic
// links are followed as there, anything but a regular file is refused and never opened, and a file that
// may not be written is refused unchanged. Nothing of an existing file is changed yet: the caller
// empties it (ftruncate), which keeps its links, owner, group and rights; a new file gets the rights of
// a newly created one. Gives the descriptor, or -1 with the reason in `fehler` (for fehlgeschlagen also
// in errno).
int fortlaufend_oeffnen(const std::string& name, Speicherfehler& fehler);

// The message of a failed save of the file `name` on the console; nothing when it succeeded.
void speicherfehler_melden(Speicherfehler fehler, const std::string& name);

template <class T>
std::vector<T> werte_sammeln(std::span<const Zellen<T>> zellen);
template <class T>
void werte_verteilen(std::span<const Zellen<T>> zellen, std::span<const T> werte);
