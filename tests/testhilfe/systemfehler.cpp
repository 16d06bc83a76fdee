// A library to preload (LD_PRELOAD) into a program of the suite that makes chosen system calls fail,
// kills the program at one, or delays one, so that a test can make every step of a save go wrong in
// turn. NN_SYSTEMFEHLER holds the rules, separated by commas, each AUFRUF:N:AKTION: the Nth call of
// AUFRUF in the process gets AKTION.
//
//   AUFRUF  write, pwrite, fsync, close, ftruncate, fsetxattr: counted on regular files and folders
//           only, so that the terminal and pipes do not count; rename (rename, renameat, renameat2), linkat;
//           otmpfile: an open with O_TMPFILE
//   AKTION  an errno name (EIO, ENOSPC, EDQUOT, EPERM, EOPNOTSUPP): the call fails with it and does
//           nothing; toeten: the process sends itself SIGKILL instead of making the call;
//           warten=MS: the call is made after MS milliseconds, and the file NN_SYSTEMFEHLER_MELDUNG,
//           when given, is created as the wait begins
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Aufruf { kWrite, kPwrite, kFsync, kClose, kFtruncate, kFsetxattr, kRename, kLinkat, kOtmpfile, kAnzahl };
const char* const kNamen[kAnzahl] = {"write",     "pwrite", "fsync",  "close",   "ftruncate",
                                     "fsetxattr", "rename", "linkat", "otmpfile"};

struct Regel {
  int aufruf;
  long nummer;
  int fehler;   // errno to fail with, 0 for none
  bool toeten;  // SIGKILL instead of the call
  long warten;  // milliseconds before the call
};

constexpr int kRegelgrenze = 16;
Regel regeln[kRegelgrenze];
int regelzahl = -1;  // -1 until NN_SYSTEMFEHLER is read
long zaehler[kAnzahl];

int fehler_von(const char* name) {
  struct Name {
    const char* name;
    int wert;
  };
  static const Name namen[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                               {"EPERM", EPERM}, {"EACCES", EACCES}, {"EOPNOTSUPP", EOPNOTSUPP},
                               {"EFBIG", EFBIG}, {"EXDEV", EXDEV},   {"EINVAL", EINVAL}};
  for (const Name& n : namen) {
    if (std::strcmp(n.name, name) == 0) return n.wert;
  }
  return EIO;
}

void regeln_lesen() {
  regelzahl = 0;
  const char* text = std::getenv("NN_SYSTEMFEHLER");
  if (text == nullptr) return;
  char kopie[1024];
  std::snprintf(kopie, sizeof kopie, "%s", text);
  char* rest = nullptr;
  for (char* teil = strtok_r(kopie, ",", &rest); teil != nullptr && regelzahl < kRegelgrenze;
       teil = strtok_r(nullptr, ",", &rest)) {
    char aufruf[32], aktion[64];
    long nummer = 0;
    if (std::sscanf(teil, "%31[^:]:%ld:%63s", aufruf, &nummer, aktion) != 3) continue;
    Regel r = {-1, nummer, 0, false, 0};
    for (int k = 0; k < kAnzahl; ++k) {
      if (std::strcmp(aufruf, kNamen[k]) == 0) r.aufruf = k;
    }
    if (r.aufruf < 0) continue;
    if (std::strcmp(aktion, "toeten") == 0) {
      r.toeten = true;
    } else if (std::strncmp(aktion, "warten=", 7) == 0) {
      r.warten = std::atol(aktion + 7);
    } else {
      r.fehler = fehler_von(aktion);
    }
    regeln[regelzahl++] = r;
  }
}

template <class F>
F echt(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void melden() {
  const char* datei = std::getenv("NN_SYSTEMFEHLER_MELDUNG");
  if (datei == nullptr) return;
  static auto echtes_openat = echt<int (*)(int, const char*, int, ...)>("openat");
  static auto echtes_close = echt<int (*)(int)>("close");
  int fd = echtes_openat(AT_FDCWD, datei, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) echtes_close(fd);
}

// Counts the call and applies its rule: true when the call is to fail (errno set), after a kill or a
// wait as the rule says.
bool abfangen(Aufruf aufruf) {
  if (regelzahl < 0) regeln_lesen();
  const long nummer = ++zaehler[aufruf];
  for (int k = 0; k < regelzahl; ++k) {
    const Regel& r = regeln[k];
    if (r.aufruf != aufruf || r.nummer != nummer) continue;
    if (r.toeten) kill(getpid(), SIGKILL);
    if (r.warten > 0) {
      melden();
      timespec dauer = {r.warten / 1000, (r.warten % 1000) * 1000000};
      while (nanosleep(&dauer, &dauer) != 0 && errno == EINTR) {
      }
    }
    if (r.fehler != 0) {
      errno = r.fehler;
      return true;
    }
  }
  return false;
}

bool datei_oder_ordner(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool abfangen_bei(int fd, Aufruf aufruf) { return datei_oder_ordner(fd) && abfangen(aufruf); }

int oeffnen(int dirfd, const char* pfad, int flags, mode_t rechte) {
  if ((flags & O_TMPFILE) == O_TMPFILE && abfangen(kOtmpfile)) return -1;
  static auto echtes_openat = echt<int (*)(int, const char*, int, ...)>("openat");
  return echtes_openat(dirfd, pfad, flags, rechte);
}

mode_t rechte_von(int flags, va_list& weitere) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(weitere, int)) : 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* daten, size_t laenge) {
  static auto f = echt<ssize_t (*)(int, const void*, size_t)>("write");
  return abfangen_bei(fd, kWrite) ? -1 : f(fd, daten, laenge);
}

ssize_t pwrite(int fd, const void* daten, size_t laenge, off_t stelle) {
  static auto f = echt<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return abfangen_bei(fd, kPwrite) ? -1 : f(fd, daten, laenge, stelle);
}

ssize_t pwrite64(int fd, const void* daten, size_t laenge, off64_t stelle) {
  static auto f = echt<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  return abfangen_bei(fd, kPwrite) ? -1 : f(fd, daten, laenge, stelle);
}

int fsync(int fd) {
  static auto f = echt<int (*)(int)>("fsync");
  return abfangen_bei(fd, kFsync) ? -1 : f(fd);
}

int close(int fd) {
  static auto f = echt<int (*)(int)>("close");
  if (!abfangen_bei(fd, kClose)) return f(fd);
  // A failing close still releases the descriptor, as the kernel's does.
  const int grund = errno;
  f(fd);
  errno = grund;
  return -1;
}

int ftruncate(int fd, off_t laenge) {
  static auto f = echt<int (*)(int, off_t)>("ftruncate");
  return abfangen_bei(fd, kFtruncate) ? -1 : f(fd, laenge);
}

int ftruncate64(int fd, off64_t laenge) {
  static auto f = echt<int (*)(int, off64_t)>("ftruncate64");
  return abfangen_bei(fd, kFtruncate) ? -1 : f(fd, laenge);
}

int fsetxattr(int fd, const char* name, const void* wert, size_t laenge, int flags) {
  static auto f = echt<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
  return abfangen_bei(fd, kFsetxattr) ? -1 : f(fd, name, wert, laenge, flags);
}

int rename(const char* alt, const char* neu) {
  static auto f = echt<int (*)(const char*, const char*)>("rename");
  return abfangen(kRename) ? -1 : f(alt, neu);
}

int renameat(int altdir, const char* alt, int neudir, const char* neu) {
  static auto f = echt<int (*)(int, const char*, int, const char*)>("renameat");
  return abfangen(kRename) ? -1 : f(altdir, alt, neudir, neu);
}

int renameat2(int altdir, const char* alt, int neudir, const char* neu, unsigned int flags) {
  static auto f = echt<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  return abfangen(kRename) ? -1 : f(altdir, alt, neudir, neu, flags);
}

int linkat(int altdir, const char* alt, int neudir, const char* neu, int flags) {
  static auto f = echt<int (*)(int, const char*, int, const char*, int)>("linkat");
  return abfangen(kLinkat) ? -1 : f(altdir, alt, neudir, neu, flags);
}

int open(const char* pfad, int flags, ...) {
  va_list weitere;
  va_start(weitere, flags);
  const mode_t rechte = rechte_von(flags, weitere);
  va_end(weitere);
  return oeffnen(AT_FDCWD, pfad, flags, rechte);
}

int open64(const char* pfad, int flags, ...) {
  va_list weitere;
  va_start(weitere, flags);
  const mode_t rechte = rechte_von(flags, weitere);
  va_end(weitere);
  return oeffnen(AT_FDCWD, pfad, flags, rechte);
}

int openat(int dirfd, const char* pfad, int flags, ...) {
  va_list weitere;
  va_start(weitere, flags);
  const mode_t rechte = rechte_von(flags, weitere);
  va_end(weitere);
  return oeffnen(dirfd, pfad, flags, rechte);
}

int openat64(int dirfd, const char* pfad, int flags, ...) {
  va_list weitere;
  va_start(weitere, flags);
  const mode_t rechte = rechte_von(flags, weitere);
  va_end(weitere);
  return oeffnen(dirfd, pfad, flags, rechte);
}

}  // extern "C"
