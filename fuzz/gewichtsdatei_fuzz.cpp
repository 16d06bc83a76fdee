// The weight-file loader of every layout on arbitrary file contents. A load either takes exactly the
// values it needs from a file that holds nothing more, or refuses; what it took, saved and loaded again,
// gives the same text.
//
// Input: byte 0 chooses the layout, bytes 1 to 3 its dimensions; the rest is the file.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "konsole/gewichtsdatei.h"
#include "speicherdatei.h"

namespace {

void pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

// The number of words in the file as a text-mode read sees it: a carriage return white space, the end
// at Ctrl-Z.
std::size_t woerter(const std::uint8_t* daten, std::size_t laenge) {
  std::size_t anzahl = 0;
  bool im_wort = false;
  for (std::size_t k = 0; k < laenge && daten[k] != 26; ++k) {
    const std::uint8_t c = daten[k];
    const bool leer = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    if (!leer && !im_wort) ++anzahl;
    im_wort = !leer;
  }
  return anzahl;
}

template <class T>
std::vector<T> laden(const std::uint8_t* daten, std::size_t laenge, std::span<const Dimension> dimensionen,
                     std::size_t anzahl, bool& geladen) {
  Speicherdatei datei(daten, laenge);
  Eingabe quelle(datei.fd(), true);
  std::vector<T> werte(anzahl, T(7));
  Ladebefund befund = gewichte_lesen<T>(quelle, dimensionen, werte);
  geladen = befund.fehler == Ladefehler::keiner;
  // A file that loads holds its dimensions and values and nothing more.
  if (geladen) pruefe(woerter(daten, laenge) == dimensionen.size() + anzahl);
  if (befund.fehler == Ladefehler::dimension_falsch) {
    pruefe(befund.dimension_nr < dimensionen.size());
    pruefe(befund.dateiwert != dimensionen[befund.dimension_nr].wert);
  }
  return werte;
}

template <class T>
void pruefe_layout(const std::uint8_t* daten, std::size_t laenge, std::vector<Dimension> dimensionen,
                   std::size_t anzahl) {
  bool geladen = false;
  std::vector<T> werte = laden<T>(daten, laenge, dimensionen, anzahl, geladen);
  if (!geladen) return;
  std::string text = gewichte_text<T>(dimensionen, werte);
  std::vector<T> zurueck =
      laden<T>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), dimensionen, anzahl, geladen);
  pruefe(geladen);
  pruefe(gewichte_text<T>(dimensionen, zurueck) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  if (laenge < 4) return 0;
  const std::int16_t a = daten[1] % 10, b = daten[2] % 30, c = daten[3] % 10;
  const std::uint8_t* datei = daten + 4;
  const std::size_t dateilaenge = laenge - 4;
  switch (daten[0] % 4) {
    case 0:  // bpgitter: n = 2, q, m = 1
      pruefe_layout<float>(datei, dateilaenge, {{2, ""}, {b, ""}, {1, ""}}, std::size_t(4 * b));
      break;
    case 1:  // bpassoz: n, q, m
      pruefe_layout<float>(datei, dateilaenge, {{a, ""}, {c, ""}, {std::int16_t(b % 10), ""}},
                           std::size_t(a * c + c + c * (b % 10)));
      break;
    case 2:  // perzeptron, perzeptron1, linassoz: n, m
      pruefe_layout<float>(datei, dateilaenge, {{a, ""}, {c, ""}}, std::size_t(a * c + c));
      break;
    case 3: {  // bam and bildbam: n, m up to 99 each
      const std::int16_t n = std::int16_t(daten[1] % 100), m = std::int16_t(daten[2] % 100);
      pruefe_layout<std::int16_t>(datei, dateilaenge, {{n, ""}, {m, ""}}, std::size_t(n * m));
      break;
    }
  }
  return 0;
}
