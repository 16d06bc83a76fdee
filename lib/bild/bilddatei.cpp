#include "bild/bilddatei.h"

#include <unistd.h>

#include <cstdio>
#include <string>

bool bild_lesen_aus(Eingabe& datei, const char* name, std::int16_t* pixel, std::int16_t rows,
                    std::int16_t cols) {
  std::int16_t spalten, zeilen;
  if (datei.lies_ganz(spalten) != Antwort::gut) {
    std::printf("\nFehler! In der Bilddatei %s steht keine Spaltenzahl.\n", name);
    return false;
  }
  if (spalten != cols) {
    std::printf("\nFehler! Spalten in Datei %2d statt %2d \n", spalten, cols);
    return false;
  }
  if (datei.lies_ganz(zeilen) != Antwort::gut) {
    std::printf("\nFehler! In der Bilddatei %s steht keine Zeilenzahl.\n", name);
    return false;
  }
  if (zeilen != rows) {
    std::printf("\nFehler! Zeilen in Datei %2d statt %2d \n", zeilen, rows);
    return false;
  }
  // A fixed number of character reads; at the end of the file each read repeats the character read
  // before (a newline when nothing was read). Every character but a newline takes a pixel position;
  // positions beyond the image are passed over.
  const long pixelzahl = long{rows} * cols;
  long position = 1;
  char zeichen = '\n';
  for (long k = 0; k < (long{rows} + 1) * (long{cols} + 1); ++k) {
    datei.lies_c(zeichen);
    std::printf("%c", zeichen);
    if (position <= pixelzahl) {
      if (zeichen == '.') pixel[position] = -1;
      if (zeichen == 'X') pixel[position] = 1;
    }
    if (zeichen != '\n') ++position;
  }
  return true;
}

bool bild_lesen(const char* prompt, std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  std::fputs(prompt, stdout);
  std::string name;
  if (!dateiname_lesen(name)) return false;
  int fd = datei_oeffnen(name);
  if (fd < 0) {
    std::printf("\nFehler! Die Bilddatei %s kann nicht geoeffnet werden.\n", name.c_str());
    return false;
  }
  bool gelesen;
  {
    Eingabe datei(fd, true);
    gelesen = bild_lesen_aus(datei, name.c_str(), pixel, rows, cols);
  }
  close(fd);
  return gelesen;
}

void bild_zeigen(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  std::printf("\n");
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) std::printf("%s", pixel[(r - 1) * cols + c] > 0 ? "X" : ".");
    std::printf("\n");
  }
}
