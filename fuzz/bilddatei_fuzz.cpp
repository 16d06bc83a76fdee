// The image reader on arbitrary file contents: it never stores outside the image's pixels; when it reads
// the image it sets every pixel to -1 or +1 and echoes exactly them, and after a refusal it leaves every
// pixel as it was and prints only its message. Nothing it prints holds a control character but the
// line end. Whether it reads the image, and which pixels, is checked against a plain model of the format.
//
// Input: bytes 0 and 1 give the rows and columns (0 to 11 each); the rest is the file.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bild/bilddatei.h"
#include "speicherdatei.h"

namespace {

void pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

constexpr int kRand = 16;
constexpr std::int16_t kUnberuehrt = 7;

// Everything printed since the last call.
std::string ausgabe_nehmen() {
  std::fflush(stdout);
  std::string text;
  char block[4096];
  for (off_t stelle = 0;;) {
    ssize_t n = pread(STDOUT_FILENO, block, sizeof block, stelle);
    pruefe(n >= 0);
    if (n == 0) break;
    text.append(block, std::size_t(n));
    stelle += n;
  }
  pruefe(ftruncate(STDOUT_FILENO, 0) == 0);
  std::rewind(stdout);
  return text;
}

bool ist_leerraum(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A whole word that is a 16-bit integer: an optional sign and decimal digits.
bool ganze_zahl(const std::string& wort, int& wert) {
  if (wort.size() > Eingabe::kLaengstesWort) return false;
  std::size_t k = wort[0] == '+' || wort[0] == '-' ? 1 : 0;
  if (k == wort.size()) return false;
  long betrag = 0;
  for (; k < wort.size(); ++k) {
    if (wort[k] < '0' || wort[k] > '9') return false;
    betrag = std::min(betrag * 10 + (wort[k] - '0'), 100000L);
  }
  wert = int(wort[0] == '-' ? -betrag : betrag);
  return wert >= -32768 && wert <= 32767;
}

// A plain model of the format over the whole text: the pixels of a well-formed image, else nothing.
std::optional<std::vector<std::int16_t>> modell(const std::uint8_t* daten, std::size_t laenge, int rows,
                                                int cols) {
  // A line ends at LF, CR LF or a CR of its own: all become LF here.
  std::string text;
  for (std::size_t k = 0; k < laenge && daten[k] != 26; ++k) {
    if (daten[k] != '\r')
      text += char(daten[k]);
    else if (k + 1 == laenge || daten[k + 1] != '\n')
      text += '\n';
  }
  std::size_t p = 0;
  int zahlen[2];
  for (int& zahl : zahlen) {
    while (p < text.size() && ist_leerraum(text[p])) ++p;
    std::size_t anfang = p;
    while (p < text.size() && !ist_leerraum(text[p])) ++p;
    if (p == anfang || !ganze_zahl(text.substr(anfang, p - anfang), zahl)) return std::nullopt;
  }
  if (zahlen[0] != cols || zahlen[1] != rows) return std::nullopt;
  std::size_t ende = std::min(text.find('\n', p), text.size());
  if (text.find_first_not_of(" \t", p) < ende) return std::nullopt;
  p = ende + 1;
  std::vector<std::int16_t> bild;
  for (int r = 0; r < rows; ++r) {
    if (p >= text.size()) return std::nullopt;
    ende = std::min(text.find('\n', p), text.size());
    std::string zeile = text.substr(p, ende - p);
    zeile.erase(std::min(zeile.find_last_not_of(" \t") + 1, zeile.size()));
    if (zeile.size() != std::size_t(cols) || zeile.find_first_not_of(".X") != std::string::npos)
      return std::nullopt;
    for (char c : zeile) bild.push_back(c == 'X' ? 1 : -1);
    p = ende + 1;
  }
  for (; p < text.size(); ++p) {
    if (!ist_leerraum(text[p])) return std::nullopt;
  }
  return bild;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Standard output goes to a file in memory, so that each input's output can be checked.
  int fd = memfd_create("ausgabe", MFD_CLOEXEC);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) std::abort();
  close(fd);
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
  ausgabe_nehmen();
  bool gelesen;
  {
    Eingabe quelle(datei.fd(), true);
    gelesen = bild_lesen_aus(quelle, "fuzz", pixel, rows, cols);
  }
  const std::string ausgabe = ausgabe_nehmen();
  for (int k = -kRand; k <= 0; ++k) pruefe(pixel[k] == kUnberuehrt);
  for (int k = pixelzahl + 1; k <= pixelzahl + kRand; ++k) pruefe(pixel[k] == kUnberuehrt);
  for (int k = 1; k <= pixelzahl; ++k) {
    pruefe(gelesen ? pixel[k] == 1 || pixel[k] == -1 : pixel[k] == kUnberuehrt);
  }
  const auto erwartet = modell(daten + 2, laenge - 2, rows, cols);
  pruefe(gelesen == erwartet.has_value());
  for (int k = 1; gelesen && k <= pixelzahl; ++k) pruefe(pixel[k] == (*erwartet)[std::size_t(k - 1)]);
  for (char c : ausgabe) pruefe(c == '\n' || (c >= ' ' && c <= '~'));
  if (gelesen) {
    std::string echo = "\n";
    for (int r = 0; r < rows; ++r) {
      for (int c = 1; c <= cols; ++c) echo += pixel[r * cols + c] > 0 ? 'X' : '.';
      echo += '\n';
    }
    echo.append(std::size_t(cols), '\n');
    pruefe(ausgabe == echo);
  } else {
    pruefe(ausgabe.starts_with("\nFehler! ") && ausgabe.ends_with("\n"));
  }
  return 0;
}
