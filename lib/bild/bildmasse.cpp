/*
 * Asks for image sizes until they pass. The answers go straight into the caller's variables and
 * also into a flat list of row and column pairs, which the check walks twice, so a negative number
 * in a later image outranks an earlier image that is too large.
 */
#include "bild/bildmasse.h"

#include <cstdio>
#include <vector>

#include "konsole/dialog.h"

void bildmasse_fragen(std::initializer_list<Bildfrage> bilder, long kapazitaet, const char* zu_gross) {
  for (;;) {
    std::vector<std::int16_t> zeilen_spalten;
    for (const Bildfrage& bild : bilder) {
      std::printf("\n");
      frage_ganz(bild.zeilen_frage, bild.zeilen);
      frage_ganz(bild.spalten_frage, bild.spalten);
      zeilen_spalten.push_back(bild.zeilen);
      zeilen_spalten.push_back(bild.spalten);
    }
    if (bildmasse_pruefen(zeilen_spalten, kapazitaet, zu_gross)) return;
    nach_ablehnung();
  }
}

bool bildmasse_pruefen(std::span<const std::int16_t> zeilen_spalten, long kapazitaet, const char* zu_gross) {
  for (std::int16_t zahl : zeilen_spalten) {
    if (zahl < 0) {
      std::printf("\nFehler! Zeilen- und Spaltenzahlen duerfen nicht negativ sein.\n");
      return false;
    }
  }
  // Comparing k + 1 also suits an empty list, where size() - 1 would wrap.
  for (std::size_t k = 0; k + 1 < zeilen_spalten.size(); k += 2) {
    if (long{zeilen_spalten[k]} * zeilen_spalten[k + 1] > kapazitaet) {
      std::fputs(zu_gross, stdout);
      return false;
    }
  }
  return true;
}
