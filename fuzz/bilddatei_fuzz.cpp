// The image reader on arbitrary file contents: it never stores outside the image's pixels, stores only
// -1 and +1, and after a refusal leaves every pixel as it was.
//
// Input: bytes 0 and 1 give the rows and columns (0 to 11 each); the rest is the file.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bild/bilddatei.h"
#include "speicherdatei.h"

namespace {

void pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

constexpr int kRand = 16;
constexpr std::int16_t kUnberuehrt = 7;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader echoes every character; the echo is not what is checked here.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  if (laenge < 2) return 0;
  const std::int16_t rows = daten[0] % 12, cols = daten[1] % 12;
  const int pixelzahl = rows * cols;
  // Position 0 is never used; guard cells lie before it and after the last pixel.
  std::vector<std::int16_t> feld(std::size_t(kRand + 1 + pixelzahl + kRand), kUnberuehrt);
  std::int16_t* pixel = feld.data() + kRand;
  Speicherdatei datei(daten + 2, laenge - 2);
  bool gelesen;
  {
    Eingabe quelle(datei.fd(), true);
    gelesen = bild_lesen_aus(quelle, "fuzz", pixel, rows, cols);
  }
  for (int k = -kRand; k <= 0; ++k) pruefe(pixel[k] == kUnberuehrt);
  for (int k = pixelzahl + 1; k <= pixelzahl + kRand; ++k) pruefe(pixel[k] == kUnberuehrt);
  for (int k = 1; k <= pixelzahl; ++k) {
    pruefe(pixel[k] == kUnberuehrt || (gelesen && (pixel[k] == 1 || pixel[k] == -1)));
  }
  return 0;
}
