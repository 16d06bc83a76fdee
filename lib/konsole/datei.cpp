#include "konsole/datei.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "konsole/umbruch.h"

namespace {

#ifdef __EMSCRIPTEN__
// Emscripten's C library starts with the umask 0777, which would save every file without any rights;
// the usual 022 of a shell instead.
const bool kUmaskGesetzt = (umask(022), true);
#endif

// Signals that end the program wait while a save is under way, so that it never stops between creating
// a temporary file and renaming or removing it; a write beyond the file size limit (RLIMIT_FSIZE) fails
// with EFBIG instead of killing the program. The old mask and disposition come back at the end.
class Speicherschutz {
 public:
  Speicherschutz() {
    sigset_t halten;
    sigemptyset(&halten);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&halten, signal);
    pthread_sigmask(SIG_BLOCK, &halten, &alte_maske_);
    struct sigaction ignorieren = {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    sigaction(SIGXFSZ, &ignorieren, &altes_xfsz_);
  }
  ~Speicherschutz() {
    sigaction(SIGXFSZ, &altes_xfsz_, nullptr);
    pthread_sigmask(SIG_SETMASK, &alte_maske_, nullptr);
  }
  Speicherschutz(const Speicherschutz&) = delete;
  Speicherschutz& operator=(const Speicherschutz&) = delete;

 private:
  sigset_t alte_maske_;
  struct sigaction altes_xfsz_;
};

// The outcome of the last save beyond its Speicherfehler: its system reason, and whether any save of
// this run left a file unconfirmed or damaged.
int letzter_grund = 0;
bool unsicher = false;

// Writes all of `text` to `fd` from offset 0.
bool alles_schreiben(int fd, const std::string& text, std::size_t* geschrieben_aus = nullptr) {
  std::size_t geschrieben = 0;
  bool ganz = true;
  while (geschrieben < text.size()) {
    ssize_t n = pwrite(fd, text.data() + geschrieben, text.size() - geschrieben, off_t(geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) {
      ganz = false;
      break;
    }
    geschrieben += std::size_t(n);
  }
  if (geschrieben_aus != nullptr) *geschrieben_aus = geschrieben;
  return ganz;
}

// Reads the `laenge` bytes of `fd` into `text`; false when they cannot all be read.
bool alles_lesen(int fd, off_t laenge, std::string& text) {
  try {
    text.resize(std::size_t(laenge));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::size_t gelesen = 0;
  while (gelesen < text.size()) {
    ssize_t n = pread(fd, text.data() + gelesen, text.size() - gelesen, off_t(gelesen));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    gelesen += std::size_t(n);
  }
  return true;
}

// As many symbolic links as one lookup of the kernel follows.
constexpr int kVerweisgrenze = 40;

// The folder part of a path with its slash; empty for a name in the working folder.
std::string ordner_von(const std::string& pfad) {
  std::size_t schraegstrich = pfad.rfind('/');
  return schraegstrich == std::string::npos ? std::string() : pfad.substr(0, schraegstrich + 1);
}

std::string name_von(const std::string& pfad) { return pfad.substr(ordner_von(pfad).size()); }

// Whether opening would follow the link `verweis` (its lstat `st`): a link in a sticky folder that
// everyone may write is followed only when it belongs to us or to the folder's owner, as the kernel's
// protection of such folders has it.
bool verweis_folgbar(const std::string& verweis, const struct stat& st) {
  if (st.st_uid == geteuid()) return true;
  std::string ordner = ordner_von(verweis);
  struct stat ost;
  if (stat(ordner.empty() ? "." : ordner.c_str(), &ost) != 0) return false;
  bool geschuetzt = (ost.st_mode & S_ISVTX) != 0 && (ost.st_mode & S_IWOTH) != 0;
  return !geschuetzt || ost.st_uid == st.st_uid;
}

enum class Ziel { fehlt, vorhanden, unerreichbar };

// Follows the symbolic links at the end of `pfad` as opening it would, a relative target relative to
// its link's folder, and leaves `pfad` naming what they lead to: an existing entry that is no link
// (with its lstat in `st`) or a name that does not exist yet. Unreachable when a link cannot be read,
// may not be followed or the chain is longer than kVerweisgrenze.
Ziel ziel_aufloesen(std::string& pfad, struct stat& st) {
  for (int verweise = 0; verweise <= kVerweisgrenze; ++verweise) {
    if (lstat(pfad.c_str(), &st) != 0) return errno == ENOENT ? Ziel::fehlt : Ziel::unerreichbar;
    if (!S_ISLNK(st.st_mode)) return Ziel::vorhanden;
    if (!verweis_folgbar(pfad, st)) return Ziel::unerreichbar;
    char inhalt[PATH_MAX];
    ssize_t n = readlink(pfad.c_str(), inhalt, sizeof inhalt);
    if (n <= 0 || std::size_t(n) >= sizeof inhalt) return Ziel::unerreichbar;
    std::string verweisziel(inhalt, std::size_t(n));
    pfad = verweisziel[0] == '/' ? verweisziel : ordner_von(pfad) + verweisziel;
  }
  return Ziel::unerreichbar;
}

// Failures after which writing the file in place may still succeed: no room or no right for a new file
// beside it. Any other failure (an input/output error) ends the save.
bool anderer_weg_moeglich(int fehler) {
  return fehler == ENOSPC || fehler == EDQUOT || fehler == EFBIG || fehler == EACCES || fehler == EPERM ||
         fehler == EMLINK || fehler == ENAMETOOLONG;
}

// The lock that makes savers of this suite follow one another on an existing file. A file system
// without locks saves unlocked.
void sperren(int fd) {
#ifndef __EMSCRIPTEN__
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
#else
  (void)fd;
#endif
}

// Writes zeros from `von` to `bis`, which claims the blocks of that range.
bool nullen_schreiben(int fd, off_t von, off_t bis) {
  static const char nullen[65536] = {};
  while (von < bis) {
    std::size_t stueck = std::size_t(std::min<off_t>(bis - von, off_t(sizeof nullen)));
    ssize_t n = pwrite(fd, nullen, stueck, von);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    von += n;
  }
  return true;
}

// Claims the blocks of the first `laenge` bytes before anything is overwritten, so that a full disk or
// the file size limit stops the save while the old contents are still whole; the file keeps its length
// `alt` until it is written. A file system that cannot reserve gets the growth beyond the old end
// written as zeros instead. On failure the file is cut back to its old length.
bool platz_reservieren(int fd, off_t alt, off_t laenge) {
  rlimit grenze;
  if (getrlimit(RLIMIT_FSIZE, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY &&
      rlim_t(laenge) > grenze.rlim_cur) {
    errno = EFBIG;
    return false;
  }
  int fehler;
#ifdef __EMSCRIPTEN__
  // The browser's file system in memory reserves nothing ahead.
  fehler = EOPNOTSUPP;
#else
  do {
    fehler = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, laenge) == 0 ? 0 : errno;
  } while (fehler == EINTR);
#endif
  if (fehler == EOPNOTSUPP) fehler = laenge <= alt || nullen_schreiben(fd, alt, laenge) ? 0 : errno;
  if (fehler == 0) return true;
  struct stat jetzt;
  if (fstat(fd, &jetzt) == 0 && jetzt.st_size != alt) (void)!ftruncate(fd, alt);
  errno = fehler;
  return false;
}

// Puts the old contents `alt` back into `fd` after a failed overwrite in place, up to the disk.
bool zurueckschreiben(int fd, const std::string& alt) {
  return alles_schreiben(fd, alt) && ftruncate(fd, off_t(alt.size())) == 0 && fsync(fd) == 0;
}

// Overwrites the open regular file `fd` (its fstat `st`) where it is: the inode with its links, owner,
// group, rights and attributes stays. When the overwrite fails after it has touched the file, the old
// contents and length are written back first; a file is reported damaged only when its overwrite had
// begun and it could not be read before (`lesbar` false) or written back.
Speicherfehler an_ort_schreiben(int fd, const struct stat& st, bool lesbar, const std::string& text) {
  const off_t laenge = off_t(text.size());
  std::string alt;
  const bool gesichert = lesbar && alles_lesen(fd, st.st_size, alt);
  if (laenge > 0 && !platz_reservieren(fd, st.st_size, laenge)) {
    letzter_grund = errno;
    return Speicherfehler::fehlgeschlagen;
  }
  std::size_t geschrieben = 0;
  if (!alles_schreiben(fd, text, &geschrieben) || ftruncate(fd, laenge) != 0) {
    letzter_grund = errno;
    if (gesichert && zurueckschreiben(fd, alt)) return Speicherfehler::fehlgeschlagen;
    // Not a byte of the old contents was overwritten: only the reserved space past its end goes.
    if (geschrieben == 0 && ftruncate(fd, st.st_size) == 0) return Speicherfehler::fehlgeschlagen;
    return Speicherfehler::beschaedigt;
  }
  if (fsync(fd) != 0) {
    letzter_grund = errno;
    return Speicherfehler::unbestaetigt;
  }
  return Speicherfehler::keiner;
}

#ifndef __EMSCRIPTEN__

// The extended attributes of `fd` as names, each ended by a NUL; false when they cannot be listed. A
// file system without them has none.
bool attributnamen(int fd, std::string& namen) {
  for (;;) {
    ssize_t n = flistxattr(fd, nullptr, 0);
    if (n < 0) {
      namen.clear();
      return errno == ENOTSUP;
    }
    namen.resize(std::size_t(n));
    if (n == 0) return true;
    n = flistxattr(fd, namen.data(), namen.size());
    if (n >= 0) {
      namen.resize(std::size_t(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The value of the attribute `name` of `fd`; false when it has none or it cannot be read.
bool attributwert(int fd, const char* name, std::string& wert) {
  for (;;) {
    ssize_t n = fgetxattr(fd, name, nullptr, 0);
    if (n < 0) return false;
    wert.resize(std::size_t(n));
    n = fgetxattr(fd, name, wert.data(), wert.size());
    if (n >= 0) {
      wert.resize(std::size_t(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

bool enthaelt(const std::string& namen, const char* name) {
  for (std::size_t k = 0; k < namen.size(); k += std::strlen(namen.data() + k) + 1) {
    if (std::strcmp(namen.data() + k, name) == 0) return true;
  }
  return false;
}

// Gives `nach` exactly the extended attributes of `von` (user attributes, ACLs as system.posix_acl_*,
// security labels): copies each that differs and removes each `von` lacks. False when one cannot be.
bool attribute_uebernehmen(int von, int nach) {
  std::string alte, neue, wert, jetzt;
  if (!attributnamen(von, alte) || !attributnamen(nach, neue)) return false;
  for (std::size_t k = 0; k < alte.size(); k += std::strlen(alte.data() + k) + 1) {
    const char* name = alte.data() + k;
    if (!attributwert(von, name, wert)) {
      if (errno == ENODATA) continue;  // removed in the meantime
      return false;
    }
    if (attributwert(nach, name, jetzt) && jetzt == wert) continue;
    if (fsetxattr(nach, name, wert.data(), wert.size(), 0) != 0) return false;
  }
  for (std::size_t k = 0; k < neue.size(); k += std::strlen(neue.data() + k) + 1) {
    const char* name = neue.data() + k;
    if (!enthaelt(alte, name) && fremovexattr(nach, name) != 0 && errno != ENODATA) return false;
  }
  return true;
}

#else

bool attribute_uebernehmen(int, int) { return true; }

#endif

// A name for the new file beside `ziel` while it is named before the rename: the target's name with a
// dot and six random characters, its start shortened so that the whole stays within NAME_MAX.
std::string zwischenname(const std::string& ziel) {
  static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned long long zustand = (unsigned long long)(getpid()) << 32 ^
                                      (unsigned long long)(std::time(nullptr)) ^
                                      (unsigned long long)(clock());
  constexpr std::size_t kZufall = 7;
  std::string name = name_von(ziel);
  name.resize(std::min(name.size(), std::size_t(NAME_MAX) - kZufall));
  name += '.';
  for (std::size_t k = 1; k < kZufall; ++k) {
    // SplitMix64 steps: distinct names in one process, unlikely ones between processes.
    zustand += 0x9e3779b97f4a7c15ULL;
    unsigned long long z = zustand;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    name += zeichen[(z ^ (z >> 31)) % (sizeof zeichen - 1)];
  }
  return name;
}

// The folder a new file is made in, open for the calls relative to it and, where it may be read, for
// syncing the rename to the disk.
class Ordner {
 public:
  explicit Ordner(const std::string& ziel) {
    const std::string pfad = ordner_von(ziel);
    const char* ordner = pfad.empty() ? "." : pfad.c_str();
    fd_ = open(ordner, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    synchronisierbar_ = fd_ >= 0;
#ifdef O_PATH
    if (fd_ < 0) fd_ = open(ordner, O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  }
  ~Ordner() {
    if (fd_ >= 0) close(fd_);
  }
  Ordner(const Ordner&) = delete;
  Ordner& operator=(const Ordner&) = delete;

  int fd() const { return fd_; }
  // Syncs the folder's entries; true where the folder cannot be opened for it.
  bool synchronisieren() const { return !synchronisierbar_ || fsync(fd_) == 0; }

 private:
  int fd_ = -1;
  bool synchronisierbar_ = false;
};

enum class Neu {
  geschrieben,     // complete, on the disk and named
  unbestaetigt,    // named, but writing it to the disk was not confirmed
  anderer_weg,     // no trace; no room or right for a new file, so writing in place may still succeed
  fehlgeschlagen,  // no trace; writing failed
  ohne_namen,      // no trace; the file without a name could not be given one
};

// Creates a file without a name in the folder (O_TMPFILE) or, with `anonym` false or where the file
// system has none, under a new temporary name (`zwischen`), with the rights `modus` as open(2) takes
// them: the umask or the folder's default ACL applies, as to any new file. -1 with errno on failure.
int neue_datei_anlegen(const Ordner& ordner, const std::string& ziel, bool& anonym, std::string& zwischen,
                       mode_t modus) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  if (anonym) {
    int fd = openat(ordner.fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, modus);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)) return fd;
  }
#endif
  anonym = false;
  for (int versuch = 0; versuch < 100; ++versuch) {
    zwischen = zwischenname(ziel);
    int fd = openat(ordner.fd(), zwischen.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, modus);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the file without a name `fd` the name `name` in the folder; EEXIST when it is taken.
bool benennen(int fd, const Ordner& ordner, const std::string& name) {
  if (linkat(fd, "", ordner.fd(), name.c_str(), AT_EMPTY_PATH) == 0) return true;
  // AT_EMPTY_PATH needs a capability; the descriptor's link in /proc does not.
  if (errno != ENOENT && errno != EPERM && errno != EINVAL) return false;
  const std::string eigen = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, eigen.c_str(), ordner.fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

Neu unbenannt(int grund) {
  return grund == ENOENT               ? Neu::ohne_namen
         : anderer_weg_moeglich(grund) ? Neu::anderer_weg
                                       : Neu::fehlgeschlagen;
}

// Gives the complete new file its final name: directly when no file of that name is there (`vorbild`
// null), else under a temporary name that the rename then puts in place.
Neu an_seinen_platz(int fd, const Ordner& ordner, const std::string& ziel, bool anonym, std::string& zwischen,
                    bool ersetzen) {
  const std::string name = name_von(ziel);
  if (anonym) {
    if (!ersetzen && benennen(fd, ordner, name)) return Neu::geschrieben;
    if (!ersetzen && errno != EEXIST) return unbenannt(errno);
    for (int versuch = 0;; ++versuch) {
      zwischen = zwischenname(ziel);
      if (benennen(fd, ordner, zwischen)) break;
      if (errno != EEXIST || versuch == 100) return unbenannt(errno);
    }
  }
  if (renameat(ordner.fd(), zwischen.c_str(), ordner.fd(), name.c_str()) == 0) return Neu::geschrieben;
  const int grund = errno;
  unlinkat(ordner.fd(), zwischen.c_str(), 0);
  errno = grund;
  return anderer_weg_moeglich(grund) ? Neu::anderer_weg : Neu::fehlgeschlagen;
}

// Writes `text` to a new file beside `ziel` and gives it the name `ziel` once it is complete and on the
// disk. The new file gets the owner, group, rights and extended attributes of the existing file
// `vorbild` (its descriptor and fstat), or those of a newly created file when `vorbild` is -1. Every
// outcome but geschrieben and unbestaetigt leaves no trace; the reason is in letzter_grund.
Neu daneben_schreiben(const std::string& ziel, const std::string& text, int vorbild, const struct stat* st,
                      bool anonym) {
  if (name_von(ziel).empty()) {
    letzter_grund = EISDIR;
    return Neu::fehlgeschlagen;
  }
  Ordner ordner(ziel);
  std::string zwischen;
  // A replacement starts private and gets the old file's rights below; a new name gets what a plain
  // creation would give it.
  const mode_t modus = vorbild >= 0 ? 0600 : 0666;
  int fd = ordner.fd() < 0 ? -1 : neue_datei_anlegen(ordner, ziel, anonym, zwischen, modus);
  if (fd < 0) {
    letzter_grund = errno;
    return Neu::anderer_weg;
  }
  Neu befund = Neu::geschrieben;
  auto fehler = [&](bool anders) {
    letzter_grund = errno;
    befund = anders && anderer_weg_moeglich(letzter_grund) ? Neu::anderer_weg : Neu::fehlgeschlagen;
  };
  if (vorbild >= 0) {
    struct stat neu;
    // Before the rights, since a change of owner clears the set-id bits.
    if (fstat(fd, &neu) != 0 ||
        ((neu.st_uid != st->st_uid || neu.st_gid != st->st_gid) && fchown(fd, st->st_uid, st->st_gid) != 0)) {
      fehler(true);
      befund = Neu::anderer_weg;
    }
  }
  if (befund == Neu::geschrieben && !alles_schreiben(fd, text)) fehler(true);
  // After the writing, which may clear a file capability.
  if (befund == Neu::geschrieben && vorbild >= 0 && !attribute_uebernehmen(vorbild, fd)) {
    letzter_grund = errno;
    befund = Neu::anderer_weg;
  }
  if (befund == Neu::geschrieben && vorbild >= 0 && fchmod(fd, st->st_mode & 07777) != 0) {
    fehler(true);
    befund = Neu::anderer_weg;
  }
  if (befund == Neu::geschrieben && fsync(fd) != 0) fehler(true);
  if (befund == Neu::geschrieben) {
    befund = an_seinen_platz(fd, ordner, ziel, anonym, zwischen, vorbild >= 0);
    if (befund != Neu::geschrieben) letzter_grund = errno;
  } else if (!anonym) {
    unlinkat(ordner.fd(), zwischen.c_str(), 0);
  }
  if (befund == Neu::geschrieben && !ordner.synchronisieren()) {
    letzter_grund = errno;
    befund = Neu::unbestaetigt;
  }
  if (close(fd) != 0 && befund == Neu::geschrieben) {
    letzter_grund = errno;
    befund = Neu::unbestaetigt;
  }
  return befund;
}

// A new file beside `ziel`, first without a name and, where it cannot be given one, under a temporary
// name.
Neu neu_schreiben(const std::string& ziel, const std::string& text, int vorbild, const struct stat* st) {
  Neu befund = daneben_schreiben(ziel, text, vorbild, st, true);
  return befund == Neu::ohne_namen ? daneben_schreiben(ziel, text, vorbild, st, false) : befund;
}

Speicherfehler als_speicherfehler(Neu befund) {
  switch (befund) {
    case Neu::geschrieben:
      return Speicherfehler::keiner;
    case Neu::unbestaetigt:
      return Speicherfehler::unbestaetigt;
    default:
      return Speicherfehler::fehlgeschlagen;
  }
}

// Opens the existing regular file `ziel` for the save and locks it: readable too where it may be read,
// so that an overwrite in place can be undone. -1 with the Speicherfehler in `fehler`; -2 when the name
// stood for another file once the lock was taken (another saver replaced it), which is then looked up
// again.
int oeffnen_und_sperren(const std::string& ziel, bool& lesbar, struct stat& st, Speicherfehler& fehler) {
  // Without blocking, whatever it has become since the lstat.
  const int art = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = open(ziel.c_str(), O_RDWR | art);
  lesbar = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = open(ziel.c_str(), O_WRONLY | art);
  if (fd < 0) {
    fehler = errno == EACCES || errno == EPERM || errno == EROFS ? Speicherfehler::schreibgeschuetzt
                                                                 : Speicherfehler::fehlgeschlagen;
    letzter_grund = errno;
    return -1;
  }
  fehler = Speicherfehler::fehlgeschlagen;
  if (fstat(fd, &st) != 0) {
    letzter_grund = errno;
  } else if (!S_ISREG(st.st_mode)) {
    fehler = Speicherfehler::keine_datei;
  } else {
    sperren(fd);
    struct stat jetzt;
    // Links and contents as they are now that no other saver of this suite is at work.
    if (fstat(fd, &st) == 0 && lstat(ziel.c_str(), &jetzt) == 0) {
      if (jetzt.st_dev == st.st_dev && jetzt.st_ino == st.st_ino) return fd;
      close(fd);
      return -2;
    }
    letzter_grund = errno;
  }
  close(fd);
  return -1;
}

// Replaces the existing regular file `ziel` as a plain overwrite would. A single link is replaced by a
// complete new file when owner, group and attributes can be kept, so that the old contents stay until
// the new ones are whole; several links, another's file or a folder without room for the new one are
// written in place. -2 as in oeffnen_und_sperren.
int ueberschreiben(const std::string& ziel, const std::string& text, Speicherfehler& befund) {
  bool lesbar = false;
  struct stat st;
  int fd = oeffnen_und_sperren(ziel, lesbar, st, befund);
  if (fd < 0) return fd;
  Speicherschutz schutz;
  Neu neu = st.st_nlink == 1 ? neu_schreiben(ziel, text, fd, &st) : Neu::anderer_weg;
  befund = neu == Neu::anderer_weg ? an_ort_schreiben(fd, st, lesbar, text) : als_speicherfehler(neu);
  // After a replacement only the lock was held on it; after writing in place its data is already synced.
  if (close(fd) != 0 && befund == Speicherfehler::keiner && neu == Neu::anderer_weg) {
    letzter_grund = errno;
    befund = Speicherfehler::unbestaetigt;
  }
  return 0;
}

// The file the protocol is written to, by device and inode, once the session has named it.
bool protokoll_geschuetzt = false;
dev_t protokoll_geraet = 0;
ino_t protokoll_inode = 0;

// Whether `name`, its links followed, is the protocol's file: then a save would replace the protocol
// (or, in place, overwrite what it has written so far).
bool ist_protokolldatei(const std::string& name) {
  struct stat st;
  return protokoll_geschuetzt && stat(name.c_str(), &st) == 0 && st.st_dev == protokoll_geraet &&
         st.st_ino == protokoll_inode;
}

// The longest name of an entry in the folder of the path `ordner` ("" for the working folder).
std::size_t laengster_eintrag(const std::string& ordner) {
  const long grenze = pathconf(ordner.empty() ? "." : ordner.c_str(), _PC_NAME_MAX);
  return grenze > 0 ? std::size_t(grenze) : std::size_t(NAME_MAX);
}

}  // namespace

Namenspruefung namenslaenge_pruefen(const std::string& name) {
  // PATH_MAX counts the terminating null character.
  if (name.size() > std::size_t(PATH_MAX) - 1) return {Namenslaenge::zu_lang, std::size_t(PATH_MAX) - 1};
  const std::string ordner = ordner_von(name);
  for (std::size_t anfang = 0; anfang <= name.size();) {
    std::size_t ende = name.find('/', anfang);
    if (ende == std::string::npos) ende = name.size();
    const std::size_t grenze = anfang == ordner.size() ? laengster_eintrag(ordner) : std::size_t(NAME_MAX);
    if (ende - anfang > grenze) return {Namenslaenge::teil_zu_lang, grenze};
    anfang = ende + 1;
  }
  return {Namenslaenge::passt, 0};
}

void protokolldatei_schuetzen(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  protokoll_geschuetzt = true;
  protokoll_geraet = st.st_dev;
  protokoll_inode = st.st_ino;
}

bool pfad_erlaubt(const std::string& name) {
#ifdef NN_SANDKASTEN
  return name.find('/') == std::string::npos;
#else
  (void)name;
  return true;
#endif
}

int datei_oeffnen(const std::string& name) {
  if (!pfad_erlaubt(name)) return -1;
  // Without blocking: opening a FIFO for reading would wait for a writer. Only a regular file is read.
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

Speicherfehler datei_schreiben(const std::string& name, const std::string& text) {
  letzter_grund = 0;
  if (!pfad_erlaubt(name)) return Speicherfehler::fehlgeschlagen;
  if (ist_protokolldatei(name)) return Speicherfehler::protokoll;
  Speicherfehler befund = Speicherfehler::fehlgeschlagen;
  // Again when another saver replaced the file while this one waited for its lock.
  for (int versuch = 0; versuch < kVerweisgrenze; ++versuch) {
    std::string ziel = name;
    struct stat st;
    const Ziel art = ziel_aufloesen(ziel, st);
    if (art == Ziel::unerreichbar) break;
    if (art == Ziel::fehlt) {
      Speicherschutz schutz;
      befund = als_speicherfehler(neu_schreiben(ziel, text, -1, nullptr));
      break;
    }
    // A pipe, device, socket or folder is never opened: a pipe without a reader would block.
    if (!S_ISREG(st.st_mode)) {
      befund = Speicherfehler::keine_datei;
      break;
    }
    if (ueberschreiben(ziel, text, befund) != -2) break;
  }
  if (befund == Speicherfehler::unbestaetigt || befund == Speicherfehler::beschaedigt) unsicher = true;
  return befund;
}

bool speichern_unsicher() { return unsicher; }

int fortlaufend_oeffnen(const std::string& name, Speicherfehler& fehler) {
  fehler = Speicherfehler::fehlgeschlagen;
  if (!pfad_erlaubt(name)) {
    errno = EACCES;
    return -1;
  }
  std::string ziel = name;
  struct stat st;
  errno = 0;
  const Ziel art = ziel_aufloesen(ziel, st);
  if (art == Ziel::unerreichbar) {
    // A link that may not be followed, or too many: the kernel refuses the first with EACCES.
    if (errno == 0) errno = EACCES;
    return -1;
  }
  if (art == Ziel::vorhanden && !S_ISREG(st.st_mode)) {
    fehler = Speicherfehler::keine_datei;
    return -1;
  }
  // Without blocking and without following a link, whatever the name has become since the lstat.
  int fd = open(ziel.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM || errno == EROFS) {
      fehler = art == Ziel::vorhanden ? Speicherfehler::schreibgeschuetzt : Speicherfehler::fehlgeschlagen;
    }
    return -1;
  }
  struct stat offen;
  if (fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode)) {
    fehler = Speicherfehler::keine_datei;
    close(fd);
    return -1;
  }
  if (fcntl(fd, F_SETFL, 0) != 0) {
    const int grund = errno;
    close(fd);
    errno = grund;
    return -1;
  }
  fehler = Speicherfehler::keiner;
  return fd;
}

void speicherfehler_melden(Speicherfehler fehler, const std::string& name) {
  switch (fehler) {
    case Speicherfehler::keiner:
      break;
    case Speicherfehler::schreibgeschuetzt:
      umbrochen_drucken(stdout, "\nFehler! Die Datei %s ist schreibgeschuetzt. Sie bleibt unveraendert.\n",
                        name.c_str());
      break;
    case Speicherfehler::keine_datei:
      umbrochen_drucken(stdout, "\nFehler! %s ist keine gewoehnliche Datei und wird nicht ueberschrieben.\n",
                        name.c_str());
      break;
    case Speicherfehler::fehlgeschlagen:
      umbrochen_drucken(stdout,
                        "\nFehler! Die Datei %s konnte nicht geschrieben werden. "
                        "Eine vorhandene Datei dieses Namens bleibt unveraendert.\n",
                        name.c_str());
      break;
    case Speicherfehler::unbestaetigt:
      umbrochen_drucken(
          stdout,
          "\nFehler! Der neue Inhalt steht in der Datei %s, aber das Schreiben auf die Platte ist nicht "
          "bestaetigt: %s.\n",
          name.c_str(), std::strerror(letzter_grund));
      break;
    case Speicherfehler::beschaedigt:
      umbrochen_drucken(
          stdout,
          "\nFehler! Die Datei %s konnte nicht geschrieben werden (%s), und ihr alter Inhalt liess sich "
          "nicht wiederherstellen. Sie ist beschaedigt; bitte unter einem anderen Namen noch einmal "
          "speichern.\n",
          name.c_str(), std::strerror(letzter_grund));
      break;
    case Speicherfehler::protokoll:
      umbrochen_drucken(
          stdout,
          "\nFehler! In die Datei %s wird das Protokoll geschrieben; sie wird nicht ueberschrieben.\n",
          name.c_str());
      break;
  }
}
