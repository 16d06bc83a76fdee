#include "konsole/dialog.h"

#include <climits>
#include <cstdio>

#include "konsole/datei.h"
#include "konsole/eingabe.h"
#include "konsole/sitzung.h"

namespace {

constexpr const char* kKeineGanzeZahl = "\nFehler! Bitte eine ganze Zahl eingeben.\n";
constexpr const char* kKeineZahl = "\nFehler! Bitte eine Zahl eingeben (z. B. 0.5).\n";
// A comma in the refused word hints at the German decimal comma.
constexpr const char* kKommaStattPunkt =
    "\nFehler! Bitte eine Zahl eingeben, mit Punkt statt Komma (z. B. 0.5).\n";

Antwort lies(std::int16_t& wert) { return konsole().lies_ganz(wert); }
Antwort lies(float& wert) { return konsole().lies_reell(wert); }
const char* meldung(std::int16_t) { return kKeineGanzeZahl; }
const char* meldung(float) {
  return konsole().wort().find(',') != std::string::npos ? kKommaStattPunkt : kKeineZahl;
}

// Prints the prompt with `fragen` and reads the answer until it is a number of the kind of `wert`. A
// refused word gets its message, the rest of its line is dropped and the prompt comes again; `wert`
// keeps its value meanwhile. At end of input the program ends: nobody is left to answer, and nothing
// half-typed may be learned, recalled or saved (at a terminal a word that Ctrl-D ends is so).
template <class T, class Fragen>
void erfragen(Fragen fragen, T& wert) {
  for (;;) {
    fragen();
    const Antwortlage lage = konsole().antwort_suchen();
    if (lage == Antwortlage::leer) continue;
    Antwort antwort = lies(wert);
    if (konsole().wort_abgeschnitten()) antwort = Antwort::ende;
    if (antwort != Antwort::ende && lage == Antwortlage::wartet) antwort_zeigen();
    switch (antwort) {
      case Antwort::gut:
        return;
      case Antwort::ende:
        programm_beenden();
      case Antwort::falsch:
        std::fputs(meldung(T{}), stdout);
        konsole().zeile_verwerfen();
        break;
    }
  }
}

}  // namespace

void frage_ganz(const char* frage, std::int16_t& wert) {
  erfragen([frage] { std::fputs(frage, stdout); }, wert);
}

void frage_reell(const char* frage, float& wert) {
  erfragen([frage] { std::fputs(frage, stdout); }, wert);
}

std::uint64_t frage_startwert() {
  std::int16_t startwert = 0;
  frage_ganz("Startwert des Zufallsgenerators ? ", startwert);
  return static_cast<std::uint64_t>(startwert);
}

void frage_bereich(const char* frage, const char* name, std::int16_t& wert, int min, int max) {
  for (;;) {
    std::int16_t antwort = wert;
    frage_ganz(frage, antwort);
    if (antwort >= min && antwort <= max) {
      wert = antwort;
      return;
    }
    std::printf("\nFehler! %s muss zwischen %d und %d liegen.\n", name, min, max);
    nach_ablehnung();
  }
}

void nach_ablehnung() {
  if (konsole().ist_zu_ende()) programm_beenden();
  konsole().zeile_verwerfen();
}

void antworten_verwerfen() { konsole().zeilenrest_verwerfen(); }

bool dateiname_lesen(const char* frage, std::string& name) {
  std::string wort;
  Antwortlage lage;
  do {
    std::fputs(frage, stdout);
    lage = konsole().antwort_suchen();
  } while (lage == Antwortlage::leer);
  // At end of input nobody is left to answer: nothing is saved or loaded.
  if (!konsole().lies_s(wort) || konsole().wort_abgeschnitten()) programm_beenden();
  if (lage == Antwortlage::wartet) antwort_zeigen();
  // A word the reader cut short is longer than any path, so it is refused here and never used.
  static_assert(PATH_MAX <= Eingabe::kLaengstesWort);
  const Namenspruefung pruefung = namenslaenge_pruefen(wort);
  if (pruefung.befund != Namenslaenge::passt) {
    if (pruefung.befund == Namenslaenge::teil_zu_lang && wort.find('/') != std::string::npos) {
      std::printf("\nFehler! Ein Teil des Dateinamens %s ist laenger als %zu Bytes.\n", wort.c_str(),
                  pruefung.grenze);
    } else {
      std::printf("\nFehler! Der Dateiname %s ist laenger als %zu Bytes.\n", wort.c_str(), pruefung.grenze);
    }
    return false;
  }
  // The system would end the name at the null character and open another file than the one typed.
  if (wort.find('\0') != std::string::npos) {
    std::printf("\nFehler! Der Dateiname enthaelt ein Nullzeichen.\n");
    return false;
  }
  name = wort;
  return true;
}

void vektor_lesen(const char* name, float* v, int anzahl) {
  std::printf("\n");
  for (int i = 1; i <= anzahl; ++i) erfragen([&] { std::printf("%s[%1d] = ? ", name, i); }, v[i]);
}

void vektor_lesen(const char* name, std::int16_t* v, int anzahl) {
  std::printf("\n");
  for (int i = 1; i <= anzahl; ++i) erfragen([&] { std::printf("%s[%1d] = ? ", name, i); }, v[i]);
}

void assoziationen_lesen(float (*x)[100], float (*y)[100], int n, int m, int t) {
  for (int mu = 1; mu <= t; ++mu) {
    std::printf("\n");
    for (int i = 1; i <= n; ++i) erfragen([&] { std::printf("x[%1d][%3d] = ? ", i, mu); }, x[i][mu]);
    std::printf("\n");
    for (int j = 1; j <= m; ++j) erfragen([&] { std::printf("y[%1d][%3d] = ? ", j, mu); }, y[j][mu]);
  }
}
