/*
 * Flips a share of an image's pixels and writes the result as a new image file. bild_rauschen
 * loads the image, collects share, seed and file name, and only then computes the number of pixels
 * and flips them in a copy. Both images are needed until they have been shown; the file is written
 * last.
 */
#include "bild/rauschen.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "bild/bilddatei.h"
#include "konsole/datei.h"
#include "konsole/dialog.h"
#include "konsole/umbruch.h"
#include "zufall/zufall.h"

namespace {

constexpr const char* kAnteilFrage = "Anteil der umzukehrenden Pixel in Prozent (0 bis 100) ? ";
constexpr const char* kDateiFrage = "\nWie lautet die Datei fuer das verrauschte Bild ? ";

// The share in percent, asked until it lies in 0 .. 100 (NaN does not).
float anteil_fragen() {
  float prozent = 0;
  for (;;) {
    frage_reell(kAnteilFrage, prozent);
    if (prozent >= 0 && prozent <= 100) return prozent;
    std::printf("\nFehler! Der Anteil muss zwischen 0 und 100 Prozent liegen.\n");
    nach_ablehnung();
  }
}

// Row r (from 1) of the image pixel[1 ..].
std::string bildzeile(const std::int16_t* pixel, int r, int cols) {
  std::string zeile;
  for (int c = 1; c <= cols; ++c) zeile += pixel[(r - 1) * cols + c] > 0 ? 'X' : '.';
  return zeile;
}

// The image and its copy: side by side, three blanks apart, when both fit a line; else one under the
// other.
void bildpaar_zeigen(const std::int16_t* bild, const std::int16_t* kopie, std::int16_t rows,
                     std::int16_t cols, int umgekehrt) {
  // Two rows and the gap between them: 20 columns need 2 * 20 + 3 = 43 characters.
  const bool nebeneinander = 2 * std::size_t(cols) + 3 <= kZeilenbreite;
  umbrochen_drucken(stdout, "\n%d von %d Pixeln umgekehrt; %s:\n", umgekehrt, rows * cols,
                    nebeneinander ? "links das gelesene Bild, rechts die Kopie"
                                  : "oben das gelesene Bild, darunter die Kopie");
  if (!nebeneinander) {
    bild_zeigen(bild, rows, cols);
    bild_zeigen(kopie, rows, cols);
    return;
  }
  std::printf("\n");
  for (int r = 1; r <= rows; ++r)
    std::printf("%s   %s\n", bildzeile(bild, r, cols).c_str(), bildzeile(kopie, r, cols).c_str());
}

}  // namespace

// For 5 pixels and 50 percent, teil is 250, rest 50 and ganz 2; the rest reaches 50, so the result
// is 3.
int rauschpixel(int anzahl, float prozent) {
  const double teil = double(anzahl) * double(prozent);  // exact: 24 bits times a count below 2^29
  const double rest = std::fmod(teil, 100.0);            // exact, as every fmod
  const int ganz = int((teil - rest) / 100.0);           // a whole multiple of 100, exact
  return rest >= 50.0 ? ganz + 1 : ganz;
}

void bild_verrauschen(std::span<std::int16_t> pixel, int umzukehren, std::uint64_t startwert) {
  std::vector<std::size_t> stellen(pixel.size());
  std::iota(stellen.begin(), stellen.end(), std::size_t{0});
  SplitMix64 zufall(startwert);
  for (std::size_t i = 0; i < std::size_t(umzukehren); ++i) {
    // j runs from i to the last place, so places already chosen stay put. Since i is below the
    // size, the bound passed on is at least 1.
    const std::size_t j = i + std::size_t(zufall.ganzzahl_unter(stellen.size() - i));
    std::swap(stellen[i], stellen[j]);
    std::int16_t& p = pixel[stellen[i]];
    // A 0 counts as a dot, as in the display, and becomes 1.
    p = p > 0 ? -1 : 1;
  }
}

void bild_rauschen(const char* prompt, std::int16_t rows, std::int16_t cols) {
  const int anzahl = rows * cols;
  // One entry more than pixels, because the image starts at index 1.
  std::vector<std::int16_t> bild(std::size_t(anzahl) + 1);
  if (!bild_laden(prompt, bild.data(), rows, cols)) {
    antworten_verwerfen();
    return;
  }
  const float prozent = anteil_fragen();
  const std::uint64_t startwert = frage_startwert();
  std::string name;
  // Without a file name the operation ends before an image is shown.
  if (!dateiname_lesen(kDateiFrage, name)) return;
  std::vector<std::int16_t> kopie = bild;
  const int umzukehren = rauschpixel(anzahl, prozent);
  // Leaves out the unused entry 0, which could otherwise be drawn and flipped in place of a pixel.
  bild_verrauschen(std::span(kopie).subspan(1), umzukehren, startwert);
  bildpaar_zeigen(bild.data(), kopie.data(), rows, cols, umzukehren);
  speicherfehler_melden(datei_schreiben(name, bilddatei_text(kopie.data(), rows, cols)), name);
}
