#include "konsole/eingabe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// White space as the C conversions skip it.
bool ist_leerraum(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

constexpr char kStrgZ = 26;

#ifdef __EMSCRIPTEN__
// In the browser standard input is the page's terminal (lib/konsole/web_eingabe.js): one line per
// read, as a terminal hands them over, or 0 at the end of input. The program waits for it without
// stopping the page.
extern "C" int nn_terminal_lesen(char* ziel, int groesse);

ssize_t lesen(int fd, char* ziel, std::size_t groesse) {
  return fd == STDIN_FILENO ? nn_terminal_lesen(ziel, int(groesse)) : read(fd, ziel, groesse);
}
#else
ssize_t lesen(int fd, char* ziel, std::size_t groesse) { return read(fd, ziel, groesse); }
#endif

// Whether a read of `fd` returns at once: input has arrived, or its end.
bool bereit(int fd) {
#ifdef __EMSCRIPTEN__
  // The page's terminal hands over whole lines; files in its memory never wait.
  return fd != STDIN_FILENO;
#else
  pollfd anfrage{fd, POLLIN, 0};
  return poll(&anfrage, 1, 0) > 0;
#endif
}

void stdout_leeren() { std::fflush(stdout); }

// Writes out what has been printed; the session puts in its own (ausgabe_leeren_mit).
void (*leeren)() = stdout_leeren;

}  // namespace

Eingabe::Eingabe(int fd, bool textdatei) : fd_(fd), textdatei_(textdatei), terminal_(isatty(fd) == 1) {}

void Eingabe::nachladen() {
  if (zu_ende_) return;
  // A prompt must be visible before the program waits for its answer.
  leeren();
  char block[4096];
  ssize_t gelesen;
  for (;;) {
    gelesen = lesen(fd_, block, sizeof block);
    if (gelesen >= 0) break;
    if (errno == EINTR) continue;
    // A descriptor left non-blocking by another program: wait until input comes, as a blocking read
    // would.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd warten{fd_, POLLIN, 0};
      poll(&warten, 1, -1);
      continue;
    }
    // Standard input that cannot be read is no end of the user's input: say so and fail. A file
    // that cannot be read ends there, and its reader refuses it as incomplete.
    if (fd_ == STDIN_FILENO) {
      const int fehler = errno;
      leeren();
      std::fprintf(stderr, "%s: Die Eingabe kann nicht gelesen werden: %s\n", program_invocation_short_name,
                   std::strerror(fehler));
      std::exit(1);
    }
    break;
  }
  if (gelesen <= 0) zu_ende_ = true;
  // The terminal has echoed the line; Ctrl-D hands it over without its end.
  if (gelesen > 0) zeile_offen_ = block[gelesen - 1] != '\n';
  if (pos_ > 0) {
    puffer_.erase(0, pos_);
    mitgeschrieben_ = mitgeschrieben_ > pos_ ? mitgeschrieben_ - pos_ : 0;
    pos_ = 0;
  }
  for (ssize_t k = 0; k < gelesen; ++k) {
    char c = block[k];
    if (textdatei_ && c == kStrgZ) {
      zu_ende_ = true;
      break;
    }
    if (textdatei_) {
      // CR LF is a line end as LF alone; a carriage return of its own stays. Which one a carriage
      // return is shows only with the next character, which may come with the next block.
      if (wagenruecklauf_ && c != '\n') puffer_.push_back('\r');
      wagenruecklauf_ = c == '\r';
      if (wagenruecklauf_) continue;
    }
    puffer_.push_back(c);
  }
  if (zu_ende_ && wagenruecklauf_) {
    puffer_.push_back('\r');
    wagenruecklauf_ = false;
  }
}

int Eingabe::vorschau(std::size_t k) {
  while (pos_ + k >= puffer_.size()) {
    if (zu_ende_) return -1;
    nachladen();
  }
  while (mitschrift_ != nullptr && pos_ + k >= mitgeschrieben_) zeile_mitschreiben();
  return static_cast<unsigned char>(puffer_[pos_ + k]);
}

void Eingabe::mitschreiben(void (*zeile)(const char* text, std::size_t laenge)) { mitschrift_ = zeile; }

void Eingabe::ausgabe_leeren_mit(void (*neu)()) { leeren = neu; }

void Eingabe::zeile_mitschreiben() {
  std::size_t ende = puffer_.find('\n', mitgeschrieben_);
  // A terminal hands over what was typed. From a file or pipe the line's rest is taken as far as it
  // has arrived: waiting for more would hold back the program's answer to its first part, and a line
  // without end would fill the memory. Each read's bytes are searched once.
  while (ende == std::string::npos && !terminal_ && !zu_ende_ &&
         puffer_.size() - mitgeschrieben_ < kLaengsteMitschrift && bereit(fd_)) {
    const std::size_t durchsucht = puffer_.size() - mitgeschrieben_;  // nachladen moves the buffer
    nachladen();
    ende = puffer_.find('\n', mitgeschrieben_ + durchsucht);
  }
  ende = ende == std::string::npos ? puffer_.size() : ende + 1;
  mitschrift_(puffer_.data() + mitgeschrieben_, ende - mitgeschrieben_);
  mitgeschrieben_ = ende;
}

bool Eingabe::ist_zu_ende() { return vorschau(0) < 0; }

bool Eingabe::nur_noch_leerraum() {
  leerraum_ueberspringen();
  return vorschau(0) < 0;
}

void Eingabe::leerraum_ueberspringen() {
  while (ist_leerraum(vorschau(0))) ++pos_;
}

bool Eingabe::wort_nehmen() {
  leerraum_ueberspringen();
  wort_.clear();
  wort_ganz_ = true;
  if (vorschau(0) < 0) return false;
  for (int c = vorschau(0); c >= 0 && !ist_leerraum(c); c = vorschau(0)) {
    if (wort_.size() < kLaengstesWort) {
      wort_.push_back(static_cast<char>(c));
    } else {
      wort_ganz_ = false;
      // A text file's reader stops at this refusal; a typed word is consumed whole.
      if (textdatei_) break;
    }
    ++pos_;
  }
  return true;
}

Antwort Eingabe::lies_ganz(std::int16_t& ziel) {
  if (!wort_nehmen()) return Antwort::ende;
  if (!wort_ganz_) return Antwort::falsch;
  std::size_t k = wort_[0] == '+' || wort_[0] == '-' ? 1 : 0;
  if (k == wort_.size()) return Antwort::falsch;
  long wert = 0;
  for (; k < wort_.size(); ++k) {
    if (wort_[k] < '0' || wort_[k] > '9') return Antwort::falsch;
    wert = wert * 10 + (wort_[k] - '0');
    if (wert > 32768) return Antwort::falsch;  // beyond every 16-bit value, whatever the sign
  }
  if (wort_[0] == '-') wert = -wert;
  if (wert > 32767) return Antwort::falsch;
  ziel = static_cast<std::int16_t>(wert);
  return Antwort::gut;
}

Antwort Eingabe::lies_reell(float& ziel) {
  if (!wort_nehmen()) return Antwort::ende;
  if (!wort_ganz_) return Antwort::falsch;
  char* ende = nullptr;
  const float wert = std::strtof(wort_.c_str(), &ende);
  if (ende != wort_.c_str() + wort_.size()) return Antwort::falsch;
  ziel = wert;
  return Antwort::gut;
}

Antwortlage Eingabe::antwort_suchen() {
  // Shown is, at a terminal, what it has handed over, from a script what the protocol has been given.
  bool gezeigt = true;
  // At a terminal, whether the line under the read position has held nothing but white space so far:
  // the line end left by the last answer does not count, the next line's does.
  bool zeilenanfang = pos_ >= puffer_.size() && (puffer_.empty() || puffer_.back() == '\n');
  for (;;) {
    const std::size_t grenze = terminal_ ? puffer_.size() : mitschrift_ != nullptr ? mitgeschrieben_ : 0;
    if (pos_ >= grenze) gezeigt = false;
    const int c = vorschau(0);
    if (c < 0) return Antwortlage::neu;
    if (!ist_leerraum(c)) return gezeigt ? Antwortlage::wartet : Antwortlage::neu;
    ++pos_;
    if (c == '\n') {
      if (terminal_ && zeilenanfang) return Antwortlage::leer;
      zeilenanfang = true;
    }
  }
}

bool Eingabe::lies_s(std::string& ziel) {
  if (!wort_nehmen()) return false;
  ziel = wort_;
  return true;
}

void Eingabe::wortrest_verwerfen() {
  for (int c = vorschau(0); c >= 0 && !ist_leerraum(c); c = vorschau(0)) ++pos_;
}

bool Eingabe::wortanfang_verwerfen(const char* rest) {
  std::size_t k = 0;
  for (int c = vorschau(0); c >= 0 && !ist_leerraum(c); c = vorschau(++k)) {
    if (rest[k] == '\0' || klein(c) != static_cast<unsigned char>(rest[k])) return false;
  }
  pos_ += k;
  return true;
}

bool Eingabe::lies_c(char& ziel) {
  int c = vorschau(0);
  if (c < 0) return false;
  ++pos_;
  ziel = static_cast<char>(c);
  return true;
}

void Eingabe::zeile_verwerfen() {
  for (int c = vorschau(0); c >= 0; c = vorschau(0)) {
    ++pos_;
    if (c == '\n') return;
  }
}

void Eingabe::zeilenrest_verwerfen() {
  for (;;) {
    if (terminal_ && pos_ >= puffer_.size()) return;
    const int c = vorschau(0);
    if (c < 0 || c == '\n') return;
    ++pos_;
  }
}

void Eingabe::anstehendes_verwerfen() {
  if (!terminal_) return;
  // A terminal hands over one line per read, so what is buffered is the rest of the line last
  // received. Drop it without waiting for more: an empty buffer means the line is used up.
  while (pos_ < puffer_.size()) {
    if (puffer_[pos_++] == '\n') break;
  }
  // What was typed is handed on, even when the program does not use it.
  while (mitschrift_ != nullptr && pos_ > mitgeschrieben_) zeile_mitschreiben();
}

Eingabe& konsole() {
  static Eingabe eingabe(STDIN_FILENO, false);
  return eingabe;
}
