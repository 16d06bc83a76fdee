/*
 * Turns a network's dimensions and weights into text and back, for the `float` and `std::int16_t`
 * instantiations at the end. Saving asks for a name, copies the scattered cells into one flat
 * vector, formats that as text and hands the text over to be written. Loading runs the other way:
 * the file is parsed into a flat vector, and only a finding of `Ladefehler::keiner` lets that
 * vector be spread over the cells. Gathering and spreading must walk the cells in the same order,
 * since the position in the vector is the only link between a value and its weight.
 */
#include "konsole/gewichtsdatei.h"

#include <unistd.h>

#include <cstdio>

#include "konsole/datei.h"
#include "konsole/dialog.h"
#include "konsole/druckwert.h"
#include "konsole/umbruch.h"

namespace {

// A value of the file: the whole word must be a number of its kind, as at the console.
bool lies_wert(Eingabe& quelle, float& wert) { return quelle.lies_reell(wert) == Antwort::gut; }
// The overload picks the reader by the type of the value, so gewichte_lesen needs no case for real
// and integer files.
bool lies_wert(Eingabe& quelle, std::int16_t& wert) { return quelle.lies_ganz(wert) == Antwort::gut; }

// Appends one printf-formatted line; "%f" of a large float can be long, so the length is asked first.
void anhaengen(std::string& text, const char* format, auto wert) {
  // With no buffer and size 0, snprintf only returns the length, without the terminating null.
  int laenge = std::snprintf(nullptr, 0, format, wert);
  if (laenge <= 0) return;
  std::size_t alt = text.size();
  // The extra byte is for the null that snprintf writes. For "-2.500000\n" the text grows by 11
  // and then loses 1, so that the next line follows directly.
  text.resize(alt + std::size_t(laenge) + 1);
  std::snprintf(text.data() + alt, std::size_t(laenge) + 1, format, wert);
  text.resize(alt + std::size_t(laenge));
}

void wert_anhaengen(std::string& text, float wert) { anhaengen(text, "%f\n", druckwert(wert)); }
void wert_anhaengen(std::string& text, std::int16_t wert) { anhaengen(text, "%d\n", int(wert)); }

}  // namespace

// The values are stored one by one, so after `unvollstaendig` or `ueberzaehlig` the front of
// `werte` may already be overwritten. Callers pass a buffer, not live weights.
template <class T>
Ladebefund gewichte_lesen(Eingabe& quelle, std::span<const Dimension> dimensionen, std::span<T> werte) {
  Ladebefund befund;
  for (std::size_t k = 0; k < dimensionen.size(); ++k) {
    std::int16_t dateiwert;
    if (quelle.lies_ganz(dateiwert) != Antwort::gut) {
      befund.fehler = Ladefehler::unvollstaendig;
      return befund;
    }
    // The first difference ends the reading. With 2, 3, 1 expected, a file starting 2, 4, 2 gives
    // dimension_nr 1 and dateiwert 4; the wrong third count is not looked at.
    if (dateiwert != dimensionen[k].wert) {
      befund = {Ladefehler::dimension_falsch, k, dateiwert};
      return befund;
    }
  }
  for (T& wert : werte) {
    if (!lies_wert(quelle, wert)) {
      befund.fehler = Ladefehler::unvollstaendig;
      return befund;
    }
  }
  // Only white space may follow the last value; the first other character refuses the file.
  if (!quelle.nur_noch_leerraum()) befund.fehler = Ladefehler::ueberzaehlig;
  return befund;
}

template <class T>
std::string gewichte_text(std::span<const Dimension> dimensionen, std::span<const T> werte) {
  std::string text;
  for (const Dimension& d : dimensionen) anhaengen(text, "%d\n", int(d.wert));
  for (T wert : werte) wert_anhaengen(text, wert);
  return text;
}

template <class T>
bool gewichte_schreiben(const std::string& name, std::span<const Dimension> dimensionen,
                        std::span<const T> werte) {
  return datei_schreiben(name, gewichte_text(dimensionen, werte)) == Speicherfehler::keiner;
}

// Cell (a, i) lies a * schritt_aussen + i * schritt_innen elements after `anfang`. With steps 1
// and 4 and innen = 2, the offsets run 0, 4, 1, 5, 2, 6.
template <class T>
std::vector<T> werte_sammeln(std::span<const Zellen<T>> zellen) {
  std::vector<T> werte;
  for (const Zellen<T>& z : zellen) {
    for (int a = 0; a < z.aussen; ++a) {
      for (int i = 0; i < z.innen; ++i) werte.push_back(z.anfang[a * z.schritt_aussen + i * z.schritt_innen]);
    }
  }
  return werte;
}

// `k` runs on across the rectangles, and `werte` must hold at least the sum of aussen * innen over
// them; the length is not checked here.
template <class T>
void werte_verteilen(std::span<const Zellen<T>> zellen, std::span<const T> werte) {
  std::size_t k = 0;
  for (const Zellen<T>& z : zellen) {
    for (int a = 0; a < z.aussen; ++a) {
      for (int i = 0; i < z.innen; ++i) z.anfang[a * z.schritt_aussen + i * z.schritt_innen] = werte[k++];
    }
  }
}

template <class T>
void gewichte_speichern(const Gewichtsdatei<T>& datei) {
  std::string name;
  if (!dateiname_lesen(datei.prompt, name)) return;
  std::vector<T> werte = werte_sammeln(datei.zellen);
  speicherfehler_melden(datei_schreiben(name, gewichte_text<T>(datei.dimensionen, werte)), name);
}

template <class T>
bool gewichte_einlesen(const Gewichtsdatei<T>& datei) {
  std::string name;
  if (!dateiname_lesen(datei.prompt, name)) return false;
  int fd = datei_oeffnen(name);
  if (fd < 0) {
    std::printf("\nFehler! Die Datei %s kann nicht geoeffnet werden.\n", name.c_str());
    return false;
  }
  // The current weights serve to give the buffer its exact length, which is also the number of
  // values the file must hold.
  std::vector<T> werte = werte_sammeln(datei.zellen);
  Ladebefund befund;
  {
    // The block ends the reader's life before its descriptor is closed.
    Eingabe quelle(fd, true);
    befund = gewichte_lesen<T>(quelle, datei.dimensionen, werte);
  }
  close(fd);
  switch (befund.fehler) {
    case Ladefehler::dimension_falsch: {
      const Dimension& d = datei.dimensionen[befund.dimension_nr];
      // The message is itself the format and must take exactly two integers.
      std::printf(d.meldung, befund.dateiwert, d.wert);
      return false;
    }
    case Ladefehler::unvollstaendig:
      umbrochen_drucken(stdout,
                        "\nFehler! Die Datei %s ist unvollstaendig oder enthaelt etwas anderes als Zahlen. "
                        "Die Gewichte bleiben unveraendert.\n",
                        name.c_str());
      return false;
    case Ladefehler::ueberzaehlig:
      umbrochen_drucken(
          stdout,
          "\nFehler! In der Datei %s steht nach dem letzten Wert noch etwas. Die Gewichte bleiben "
          "unveraendert.\n",
          name.c_str());
      return false;
    case Ladefehler::keiner:
      break;
  }
  // Reached only after `keiner`, as the other findings return above; this is the one place where a
  // load changes weights.
  werte_verteilen<T>(datei.zellen, werte);
  return true;
}

#define GEWICHTSDATEI_FUER(T)                                                                              \
  template void gewichte_speichern<T>(const Gewichtsdatei<T>&);                                            \
  template bool gewichte_einlesen<T>(const Gewichtsdatei<T>&);                                             \
  template Ladebefund gewichte_lesen<T>(Eingabe&, std::span<const Dimension>, std::span<T>);               \
  template bool gewichte_schreiben<T>(const std::string&, std::span<const Dimension>, std::span<const T>); \
  template std::string gewichte_text<T>(std::span<const Dimension>, std::span<const T>);                   \
  template std::vector<T> werte_sammeln<T>(std::span<const Zellen<T>>);                                    \
  template void werte_verteilen<T>(std::span<const Zellen<T>>, std::span<const T>);

// The templates are defined in this source file, so other sources can link only against the types
// listed here. A further type also needs its own lies_wert and wert_anhaengen.
GEWICHTSDATEI_FUER(float)
GEWICHTSDATEI_FUER(std::int16_t)
