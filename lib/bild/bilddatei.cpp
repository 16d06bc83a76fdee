#include "bild/bilddatei.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "konsole/datei.h"
#include "konsole/dialog.h"
#include "konsole/umbruch.h"

namespace {

// Blanks that may close a line.
bool ist_leerzeichen(char c) { return c == ' ' || c == '\t'; }

// The kinds of line end met so far. A text file's reader makes CR LF a line feed; a carriage return of
// its own stays, and ends a line too, so that files with the line ends of any system read alike.
struct Zeilenenden {
  bool wagenruecklauf = false;
  bool zeilenvorschub = false;
  // Takes `zeichen` as a line end when it is one.
  bool ende(char zeichen) {
    if (zeichen == '\r') wagenruecklauf = true;
    if (zeichen == '\n') zeilenvorschub = true;
    return zeichen == '\r' || zeichen == '\n';
  }
  bool gemischt() const { return wagenruecklauf && zeilenvorschub; }
};

enum class Zeilenbefund { gut, fehlt, falsch };

// Reads one line of exactly `cols` pixel characters into `bild`; blanks may close it, and the end of
// the file may stand for its line end. Reads no further than the first character that does not fit.
Zeilenbefund zeile_lesen(Eingabe& datei, std::int16_t cols, std::vector<std::int16_t>& bild,
                         Zeilenenden& enden) {
  char zeichen;
  if (!datei.lies_c(zeichen)) return Zeilenbefund::fehlt;
  int pixel = 0;
  bool nur_noch_leer = false;
  for (;;) {
    if (enden.ende(zeichen)) break;
    if (ist_leerzeichen(zeichen)) {
      nur_noch_leer = true;
    } else if ((zeichen == '.' || zeichen == 'X') && !nur_noch_leer && pixel < cols) {
      bild.push_back(zeichen == 'X' ? 1 : -1);
      ++pixel;
    } else {
      return Zeilenbefund::falsch;
    }
    if (!datei.lies_c(zeichen)) break;
  }
  return pixel == cols ? Zeilenbefund::gut : Zeilenbefund::falsch;
}

// Drops the blanks after the row count up to its line end; false when anything else stands there.
bool zaehlerzeile_beenden(Eingabe& datei, Zeilenenden& enden) {
  char zeichen;
  while (datei.lies_c(zeichen)) {
    if (enden.ende(zeichen)) return true;
    if (!ist_leerzeichen(zeichen)) return false;
  }
  return true;
}

// Reads and checks the whole image into `bild`, one pixel per element, row by row; false after a
// message.
bool bild_pruefen(Eingabe& datei, const char* name, std::vector<std::int16_t>& bild, std::int16_t rows,
                  std::int16_t cols) {
  std::int16_t spalten, zeilen;
  if (datei.lies_ganz(spalten) != Antwort::gut) {
    umbrochen_drucken(stdout, "\nFehler! In der Bilddatei %s steht keine Spaltenzahl.\n", name);
    return false;
  }
  if (spalten != cols) {
    umbrochen_drucken(stdout, "\nFehler! Spalten in Datei %2d statt %2d \n", spalten, cols);
    return false;
  }
  if (datei.lies_ganz(zeilen) != Antwort::gut) {
    umbrochen_drucken(stdout, "\nFehler! In der Bilddatei %s steht keine Zeilenzahl.\n", name);
    return false;
  }
  if (zeilen != rows) {
    umbrochen_drucken(stdout, "\nFehler! Zeilen in Datei %2d statt %2d \n", zeilen, rows);
    return false;
  }
  Zeilenenden enden;
  if (!zaehlerzeile_beenden(datei, enden)) {
    umbrochen_drucken(
        stdout, "\nFehler! In der Bilddatei %s steht hinter der Zeilenzahl noch etwas auf derselben Zeile.\n",
        name);
    return false;
  }
  for (int r = 1; r <= rows; ++r) {
    switch (zeile_lesen(datei, cols, bild, enden)) {
      case Zeilenbefund::gut:
        break;
      case Zeilenbefund::fehlt:
        umbrochen_drucken(stdout, "\nFehler! In der Bilddatei %s fehlt die Bildzeile %d.\n", name, r);
        return false;
      case Zeilenbefund::falsch:
        umbrochen_drucken(
            stdout, "\nFehler! Die Bildzeile %d der Bilddatei %s hat nicht genau %d Zeichen aus . und X.%s\n",
            r, name, int(cols),
            enden.gemischt() ? " Die Zeilen der Datei enden teils mit CR, teils mit LF; beides gilt als "
                               "Zeilenende."
                             : "");
        return false;
    }
  }
  if (!datei.nur_noch_leerraum()) {
    umbrochen_drucken(stdout, "\nFehler! In der Bilddatei %s steht nach der letzten Bildzeile noch etwas.\n",
                      name);
    return false;
  }
  return true;
}

// Opens the named file and reads the image from it into `bild`; false after a message.
bool bild_holen(const std::string& name, std::vector<std::int16_t>& bild, std::int16_t rows,
                std::int16_t cols) {
  int fd = datei_oeffnen(name);
  if (fd < 0) {
    umbrochen_drucken(stdout, "\nFehler! Die Bilddatei %s kann nicht geoeffnet werden.\n", name.c_str());
    return false;
  }
  bool gelesen;
  {
    Eingabe datei(fd, true);
    gelesen = bild_pruefen(datei, name.c_str(), bild, rows, cols);
  }
  close(fd);
  return gelesen;
}

// Stores `bild` in pixel[1 ..].
void bild_uebernehmen(const std::vector<std::int16_t>& bild, std::int16_t* pixel) {
  for (std::size_t k = 0; k < bild.size(); ++k) pixel[k + 1] = bild[k];
}

// The echo of a read image: the count line's end, the rows, and one line end more per column.
void echo_drucken(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  std::string echo = "\n";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) echo += pixel[(r - 1) * cols + c] > 0 ? 'X' : '.';
    echo += '\n';
  }
  if (cols > 0) echo.append(std::size_t(cols), '\n');
  std::fputs(echo.c_str(), stdout);
}

}  // namespace

bool bild_lesen_aus(Eingabe& datei, const char* name, std::int16_t* pixel, std::int16_t rows,
                    std::int16_t cols) {
  // The whole image is read and checked before a pixel is stored or a character echoed.
  std::vector<std::int16_t> bild;
  if (!bild_pruefen(datei, name, bild, rows, cols)) return false;
  bild_uebernehmen(bild, pixel);
  echo_drucken(pixel, rows, cols);
  return true;
}

bool bild_laden(const char* prompt, std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  std::string name;
  if (!dateiname_lesen(prompt, name)) return false;
  std::vector<std::int16_t> bild;
  if (!bild_holen(name, bild, rows, cols)) return false;
  bild_uebernehmen(bild, pixel);
  return true;
}

bool bild_lesen(const char* prompt, std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  if (!bild_laden(prompt, pixel, rows, cols)) return false;
  echo_drucken(pixel, rows, cols);
  return true;
}

void bild_zeigen(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  std::printf("\n");
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) std::printf("%s", pixel[(r - 1) * cols + c] > 0 ? "X" : ".");
    std::printf("\n");
  }
}

std::string bilddatei_text(const std::int16_t* pixel, std::int16_t rows, std::int16_t cols) {
  std::string text = std::to_string(cols) + "\n" + std::to_string(rows) + "\n";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) text += pixel[(r - 1) * cols + c] > 0 ? 'X' : '.';
    text += '\n';
  }
  return text;
}
