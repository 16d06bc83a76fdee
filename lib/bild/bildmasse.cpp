#include "bild/bildmasse.h"

#include <cstdio>

bool bildmasse_pruefen(std::initializer_list<std::int16_t> zeilen_spalten, long kapazitaet,
                       const char* zu_gross) {
  for (std::int16_t zahl : zeilen_spalten) {
    if (zahl < 0) {
      std::printf("\nFehler! Zeilen- und Spaltenzahlen duerfen nicht negativ sein.\n");
      return false;
    }
  }
  const std::int16_t* zahl = zeilen_spalten.begin();
  for (; zahl != zeilen_spalten.end(); zahl += 2) {
    if (long{zahl[0]} * zahl[1] > kapazitaet) {
      std::fputs(zu_gross, stdout);
      return false;
    }
  }
  return true;
}
