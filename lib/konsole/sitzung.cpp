#include "konsole/sitzung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "konsole/datei.h"
#include "konsole/eingabe.h"

namespace {

int protokoll = -1;        // the protocol file while it is written
std::string name;          // its name as given
bool verloren = false;     // a write failed; the protocol stopped there
bool zeile_offen = false;  // the last character written was no line end

// The protocol file is refused: the program ends before its dialog.
[[noreturn]] void ablehnen() {
  std::fflush(stderr);
  std::exit(2);
}

void protokoll_schreiben(const char* text, std::size_t laenge) {
  while (protokoll >= 0 && laenge > 0) {
    const ssize_t n = write(protokoll, text, laenge);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The session is worth more than its record: say so once and go on without the protocol.
      const int fehler = n < 0 ? errno : ENOSPC;
      close(protokoll);
      protokoll = -1;
      verloren = true;
      std::fprintf(stderr,
                   "%s: Das Protokoll %s kann nicht weitergeschrieben werden: %s. Die Sitzung geht ohne "
                   "Protokoll weiter.\n",
                   program_invocation_short_name, name.c_str(), std::strerror(fehler));
      return;
    }
    zeile_offen = text[n - 1] != '\n';
    text += n;
    laenge -= std::size_t(n);
  }
}

// The reason (errno) of the first failed write of standard output, 0 while none has failed: stdio only
// keeps an error flag, and errno has often changed before the output is looked at.
int ausgabe_grund = 0;

#ifdef __GLIBC__

bool ausgabe_eigen = false;  // stdout is a stream of kanal_schreiben

// Writes all of `text` to the descriptor `kanal`; the protocol gets it only once it has reached the
// terminal.
ssize_t kanal_schreiben(void* kanal, const char* text, std::size_t laenge) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(kanal));
  std::size_t geschrieben = 0;
  while (geschrieben < laenge) {
    const ssize_t n = write(fd, text + geschrieben, laenge - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // a device that takes nothing would otherwise be asked for ever
    if (n <= 0) {
      if (fd == STDOUT_FILENO && ausgabe_grund == 0) ausgabe_grund = errno;
      return -1;
    }
    geschrieben += std::size_t(n);
  }
  if (fd == STDOUT_FILENO && laenge > 0) konsole().ausgegeben(text[laenge - 1]);
  protokoll_schreiben(text, laenge);
  return ssize_t(laenge);
}

// A stream in place of standard output or error that copies what it writes into the protocol.
// Output is handed on line by line, so the protocol loses at most the line under way.
FILE* mitschreibender_kanal(int fd, int puffer) {
  FILE* kanal = fopencookie(reinterpret_cast<void*>(std::intptr_t(fd)), "w",
                            cookie_io_functions_t{nullptr, kanal_schreiben, nullptr, nullptr});
  if (kanal != nullptr) setvbuf(kanal, nullptr, puffer, BUFSIZ);
  return kanal;
}

bool kanaele_umleiten() {
  FILE* aus = mitschreibender_kanal(STDOUT_FILENO, _IOLBF);
  FILE* fehler = mitschreibender_kanal(STDERR_FILENO, _IONBF);
  if (aus == nullptr || fehler == nullptr) return false;
  std::fflush(stdout);
  std::fflush(stderr);
  FILE* alt = ausgabe_eigen ? stdout : nullptr;
  // glibc's standard streams are plain variables, there to be replaced.
  stdout = aus;
  stderr = fehler;
  ausgabe_eigen = true;
  // A stream of ours has no descriptor to close; glibc's own stdout must stay open.
  if (alt != nullptr) std::fclose(alt);
  return true;
}

#else

bool kanaele_umleiten() { return false; }

#endif

bool hat_leerraum(const std::string& text) {
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return true;
  }
  return false;
}

// A closed standard channel would be taken by the next file opened, and a weight file would then be
// read as typed input or overwritten by the dialog.
void standardkanaele_pruefen() {
  const char* fehlt = fcntl(STDIN_FILENO, F_GETFD) == -1    ? "Eingabe"
                      : fcntl(STDOUT_FILENO, F_GETFD) == -1 ? "Ausgabe"
                                                            : nullptr;
  if (fehlt == nullptr) return;
  std::fprintf(stderr, "%s: Die Standard-%s ist geschlossen.\n", program_invocation_short_name, fehlt);
  _exit(1);
}

// Typed input as it comes into view: written after everything printed so far.
void protokoll_eingabe(const char* text, std::size_t laenge) {
  if (protokoll < 0) return;
  ausgabe_leeren();
  protokoll_schreiben(text, laenge);
}

}  // namespace

void sitzung_beginnen() {
  standardkanaele_pruefen();
  ausgabe_uebernehmen();
  Eingabe::ausgabe_leeren_mit(ausgabe_leeren);
}

void ausgabe_uebernehmen() {
#ifdef __GLIBC__
  if (ausgabe_eigen) return;
  // Buffered as glibc buffers its own stdout: by lines at a terminal, in blocks elsewhere.
  FILE* aus = mitschreibender_kanal(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1 ? _IOLBF : _IOFBF);
  if (aus == nullptr) return;
  std::fflush(stdout);
  stdout = aus;
  ausgabe_eigen = true;
#endif
}

void ausgabe_leeren() {
  const bool geschrieben = std::fflush(stdout) == 0;
  const int fehler = ausgabe_grund != 0 ? ausgabe_grund : geschrieben ? 0 : errno;
  if (geschrieben && !std::ferror(stdout)) return;
  // Without a reason only where stdout is not a stream of ours and a write inside printf failed.
  std::fprintf(stderr, "%s: Die Ausgabe kann nicht geschrieben werden: %s\n", program_invocation_short_name,
               fehler != 0 ? std::strerror(fehler) : "Schreibfehler");
  // Nothing more can reach the user; stdio must not try the lost output again on the way out.
  _exit(1);
}

void protokoll_beginnen(const std::string& datei) {
  const char* programm = program_invocation_short_name;
  const char* n = datei.c_str();
  if (datei.empty()) {
    std::fprintf(stderr, "%s: Der Dateiname fuer das Protokoll ist leer.\n", programm);
    ablehnen();
  }
  const Namenspruefung pruefung = namenslaenge_pruefen(datei);
  if (pruefung.befund == Namenslaenge::teil_zu_lang && datei.find('/') != std::string::npos) {
    std::fprintf(stderr, "%s: Ein Teil des Dateinamens %s fuer das Protokoll ist laenger als %zu Bytes.\n",
                 programm, n, pruefung.grenze);
    ablehnen();
  }
  if (pruefung.befund != Namenslaenge::passt) {
    std::fprintf(stderr, "%s: Der Dateiname %s fuer das Protokoll ist laenger als %zu Bytes.\n", programm, n,
                 pruefung.grenze);
    ablehnen();
  }
  if (hat_leerraum(datei)) {
    std::fprintf(stderr, "%s: Der Dateiname \"%s\" fuer das Protokoll enthaelt Leerzeichen.\n", programm, n);
    ablehnen();
  }
  Speicherfehler fehler;
  int fd = fortlaufend_oeffnen(datei, fehler);
  // A closed standard error would take the file, and every message would land in the protocol twice.
  if (fd >= 0 && fd <= STDERR_FILENO) {
    const int hoeher = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    fd = hoeher;
  }
  if (fd < 0) {
    if (fehler == Speicherfehler::schreibgeschuetzt) {
      std::fprintf(stderr, "%s: Die Datei %s ist schreibgeschuetzt; das Protokoll wird nicht geschrieben.\n",
                   programm, n);
    } else if (fehler == Speicherfehler::keine_datei) {
      std::fprintf(stderr, "%s: %s ist keine gewoehnliche Datei und wird nicht ueberschrieben.\n", programm,
                   n);
    } else {
      std::fprintf(stderr, "%s: Die Datei %s kann fuer das Protokoll nicht angelegt werden: %s\n", programm,
                   n, std::strerror(errno));
    }
    ablehnen();
  }
  // Emptying a file the program reads or writes at the same time would destroy the session.
  struct stat st;
  if (fstat(fd, &st) == 0) {
    const char* kanaele[] = {"Eingabe", "Ausgabe", "Fehlerausgabe"};
    for (int kanal = 0; kanal < 3; ++kanal) {
      struct stat kst;
      if (fstat(kanal, &kst) == 0 && kst.st_dev == st.st_dev && kst.st_ino == st.st_ino) {
        std::fprintf(stderr,
                     "%s: Die Datei %s ist schon die Standard-%s; das Protokoll wird nicht geschrieben.\n",
                     programm, n, kanaele[kanal]);
        ablehnen();
      }
    }
  }
  if (ftruncate(fd, 0) != 0) {
    std::fprintf(stderr, "%s: Die Datei %s kann fuer das Protokoll nicht angelegt werden: %s\n", programm, n,
                 std::strerror(errno));
    ablehnen();
  }
  if (!kanaele_umleiten()) {
    close(fd);
    std::fprintf(stderr, "%s: Ein Protokoll kann diese Ausgabe des Programms nicht schreiben.\n", programm);
    ablehnen();
  }
  protokoll = fd;
  name = datei;
  protokolldatei_schuetzen(fd);
  konsole().mitschreiben(protokoll_eingabe);
}

int sitzung_abschliessen() {
  // Ctrl-D at a question: the shell's prompt comes on a line of its own.
  ausgabe_leeren();
  if (konsole().terminalzeile_offen()) std::fputs("\n", stdout);
  ausgabe_leeren();
  if (protokoll >= 0) {
    // The session may end in the middle of a line, at a question; the file still ends with a line end.
    if (zeile_offen) protokoll_schreiben("\n", 1);
    if (protokoll >= 0 && close(protokoll) != 0) {
      verloren = true;
      std::fprintf(stderr, "%s: Das Protokoll %s kann nicht zu Ende geschrieben werden: %s\n",
                   program_invocation_short_name, name.c_str(), std::strerror(errno));
    }
    protokoll = -1;
  }
  return verloren || speichern_unsicher() ? 1 : 0;
}

void antwort_zeigen() {
  const std::string& wort = konsole().wort();
  if (!konsole().wort_ganz()) return;
  if (konsole().am_terminal()) {
    std::fwrite(wort.data(), 1, wort.size(), stdout);
    std::fputs("\n", stdout);
    return;
  }
  if (protokoll < 0) return;
  ausgabe_leeren();
  protokoll_schreiben(wort.data(), wort.size());
  protokoll_schreiben("\n", 1);
}

void programm_beenden() { std::exit(sitzung_abschliessen()); }
