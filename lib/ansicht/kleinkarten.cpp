/*
 * Samples functions on a 13 x 7 grid and sets the resulting maps side by side as text.
 * kleinkarten_text cuts the blocks into bands, has block_zeilen turn each block into lines of
 * equal width and number, and joins these line by line. The marks come from kartenzeichen, as in
 * the big map. zahl_in_breite stands apart and formats a number for a narrow column.
 */
#include "ansicht/kleinkarten.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ansicht/text.h"

namespace {

constexpr int kAbstand = 1;  // blanks between two blocks of a band

std::string rahmen() { return "+" + std::string(Kleinkarte::kSpalten, '-') + "+"; }

// The lines of one block: its head, padded to the block's width, then the framed map from x2 = 1 down.
std::vector<std::string> block_zeilen(const Kleinkartenblock& block, std::size_t kopfzeilen) {
  std::vector<std::string> zeilen;
  for (std::size_t k = 0; k < kopfzeilen; ++k) {
    std::string zeile = k < block.kopf.size() ? block.kopf[k] : std::string();
    // The fixed width keeps the next block in its column, 16 characters further on; resize would
    // also cut a longer line.
    zeile.resize(kKleinkartenBreite, ' ');
    zeilen.push_back(zeile);
  }
  zeilen.push_back(rahmen());
  for (int r = Kleinkarte::kZeilen - 1; r >= 0; --r) {
    std::string zeile = "|";
    for (int c = 0; c < Kleinkarte::kSpalten; ++c) zeile += kartenzeichen(block.karte.wert[r][c]);
    zeilen.push_back(zeile + "|");
  }
  zeilen.push_back(rahmen());
  return zeilen;
}

}  // namespace

const char* const kKleinkartenLegende =
    "Jede Karte: x1 von 0 bis 1 nach rechts, x2 von 0 bis 1 nach oben, 13 x 7 Punkte.\n"
    "Ziffer k = k/10 auf Zehntel gerundet, # = 1.0, - unter -0.05, + ab 1.05, ? = nan\n";

float kleinkarte_x1(int c) { return float(double(c) / double(Kleinkarte::kSpalten - 1)); }
float kleinkarte_x2(int r) { return float(double(r) / double(Kleinkarte::kZeilen - 1)); }

Kleinkarte kleinkarte_abtasten(const Flaechenfunktion& wert) {
  Kleinkarte karte;
  for (int r = 0; r < Kleinkarte::kZeilen; ++r) {
    for (int c = 0; c < Kleinkarte::kSpalten; ++c)
      karte.wert[r][c] = wert(kleinkarte_x1(c), kleinkarte_x2(r));
  }
  return karte;
}

std::string zahl_in_breite(float wert, int breite) {
  std::string text;
  if (std::isnan(wert)) {
    // Printed as a word because printf may show the sign of a NaN as "-nan".
    anfuegen(text, "%*s", breite, "nan");
    return text;
  }
  for (int stellen = 4; stellen >= 0; --stellen) {
    text.clear();
    anfuegen(text, "%*.*f", breite, stellen, double(wert));
    // In 9 characters -1234.5 needs 10 with four decimals, so three are used: "-1234.500".
    // Infinities fit at the first try as "inf".
    if (int(text.size()) <= breite) return text;
  }
  // Too large for fixed notation: as many mantissa digits as fit.
  for (int stellen = 4; stellen >= 0; --stellen) {
    text.clear();
    anfuegen(text, "%*.*e", breite, stellen, double(wert));
    // 1.5e9 in 9 characters: "1.5000e+09" is one too long, "1.500e+09" fits.
    if (int(text.size()) <= breite) return text;
  }
  return text;
}

std::string kleinkarten_text(std::span<const Kleinkartenblock> bloecke) {
  std::string text;
  // Seven blocks give bands of 5 and 2.
  for (std::size_t anfang = 0; anfang < bloecke.size(); anfang += kKleinkartenJeBand) {
    const std::size_t ende = std::min(bloecke.size(), anfang + kKleinkartenJeBand);
    // The longest head of the band sets the height of all its heads, so the frames align and every
    // block has as many lines as spalten[0].
    std::size_t kopfzeilen = 0;
    for (std::size_t b = anfang; b < ende; ++b) kopfzeilen = std::max(kopfzeilen, bloecke[b].kopf.size());
    std::vector<std::vector<std::string>> spalten;
    for (std::size_t b = anfang; b < ende; ++b) spalten.push_back(block_zeilen(bloecke[b], kopfzeilen));
    if (anfang > 0) text += '\n';
    for (std::size_t z = 0; z < spalten[0].size(); ++z) {
      std::string zeile;
      for (std::size_t b = 0; b < spalten.size(); ++b) {
        if (b > 0) zeile.append(kAbstand, ' ');
        zeile += spalten[b][z];
      }
      while (!zeile.empty() && zeile.back() == ' ') zeile.pop_back();
      // The padding of the last blocks has been trimmed by now, so no line ends in a blank.
      text += zeile + '\n';
    }
  }
  return text;
}
