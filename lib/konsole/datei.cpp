#include "konsole/datei.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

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

// Writes all of `text` to `fd` from offset 0.
bool alles_schreiben(int fd, const std::string& text) {
  std::size_t geschrieben = 0;
  while (geschrieben < text.size()) {
    ssize_t n = pwrite(fd, text.data() + geschrieben, text.size() - geschrieben, off_t(geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    geschrieben += std::size_t(n);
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

mode_t neue_dateirechte() {
  mode_t maske = umask(0);
  umask(maske);
  return 0666 & ~maske;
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
// the file size limit stops the save while the old contents are still whole. A file system that cannot
// reserve gets the growth beyond the old end written as zeros instead. On failure the file is cut back
// to its old length `alt`.
bool platz_reservieren(int fd, off_t alt, off_t laenge) {
  int fehler;
#ifdef __EMSCRIPTEN__
  // The browser's file system in memory reserves nothing ahead.
  fehler = EOPNOTSUPP;
#else
  do {
    fehler = fallocate(fd, 0, 0, laenge) == 0 ? 0 : errno;
  } while (fehler == EINTR);
#endif
  if (fehler == EOPNOTSUPP) fehler = laenge <= alt || nullen_schreiben(fd, alt, laenge) ? 0 : EIO;
  if (fehler == 0) return true;
  struct stat jetzt;
  if (fstat(fd, &jetzt) == 0 && jetzt.st_size != alt) (void)!ftruncate(fd, alt);
  return false;
}

// Overwrites the open regular file `fd` (its fstat `st`) where it is: the inode with its links, owner,
// group, rights and attributes stays.
bool an_ort_schreiben(int fd, const struct stat& st, const std::string& text) {
  off_t laenge = off_t(text.size());
  if (laenge > 0 && !platz_reservieren(fd, st.st_size, laenge)) return false;
  return alles_schreiben(fd, text) && ftruncate(fd, laenge) == 0 && fsync(fd) == 0;
}

// Writes `text` to a new file beside `ziel` and renames it to `ziel` once it is complete. The new file
// gets the owner, group and rights of `vorbild`, or those of a newly created file. False, without a
// trace, when the file cannot be created or given what `vorbild` has.
bool daneben_schreiben(const std::string& ziel, const std::string& text, const struct stat* vorbild) {
  std::string vorlage = ziel + ".XXXXXX";
  int fd = mkostemp(vorlage.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool gut = true;
  if (vorbild != nullptr) {
    struct stat neu;
    gut = fstat(fd, &neu) == 0;
    // Before the rights, since a change of owner clears the set-id bits.
    if (gut && (neu.st_uid != vorbild->st_uid || neu.st_gid != vorbild->st_gid))
      gut = fchown(fd, vorbild->st_uid, vorbild->st_gid) == 0;
  }
  gut = gut && fchmod(fd, vorbild != nullptr ? (vorbild->st_mode & 07777) : neue_dateirechte()) == 0;
  gut = gut && alles_schreiben(fd, text) && fsync(fd) == 0;
  gut = close(fd) == 0 && gut;
  gut = gut && std::rename(vorlage.c_str(), ziel.c_str()) == 0;
  if (!gut) unlink(vorlage.c_str());
  return gut;
}

// Replaces the existing regular file `ziel` as a plain overwrite would. A single link is replaced by a
// complete new file when owner and group can be kept, so that the old contents stay until the new ones
// are whole; several links, another's file or a folder without room for the new one are written in
// place.
Speicherfehler ueberschreiben(const std::string& ziel, const std::string& text) {
  // Without blocking, whatever it has become since the lstat.
  int fd = open(ziel.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return errno == EACCES || errno == EPERM || errno == EROFS ? Speicherfehler::schreibgeschuetzt
                                                               : Speicherfehler::fehlgeschlagen;
  }
  struct stat st;
  Speicherfehler befund = Speicherfehler::fehlgeschlagen;
  if (fstat(fd, &st) != 0) {
    befund = Speicherfehler::fehlgeschlagen;
  } else if (!S_ISREG(st.st_mode)) {
    befund = Speicherfehler::keine_datei;
  } else if ((st.st_nlink == 1 && daneben_schreiben(ziel, text, &st)) || an_ort_schreiben(fd, st, text)) {
    befund = Speicherfehler::keiner;
  }
  if (close(fd) != 0 && befund == Speicherfehler::keiner) befund = Speicherfehler::fehlgeschlagen;
  return befund;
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
  if (!pfad_erlaubt(name)) return Speicherfehler::fehlgeschlagen;
  if (ist_protokolldatei(name)) return Speicherfehler::protokoll;
  Speicherschutz schutz;
  std::string ziel = name;
  struct stat st;
  switch (ziel_aufloesen(ziel, st)) {
    case Ziel::unerreichbar:
      return Speicherfehler::fehlgeschlagen;
    case Ziel::fehlt:
      return daneben_schreiben(ziel, text, nullptr) ? Speicherfehler::keiner : Speicherfehler::fehlgeschlagen;
    case Ziel::vorhanden:
      break;
  }
  // A pipe, device, socket or folder is never opened: a pipe without a reader would block.
  if (!S_ISREG(st.st_mode)) return Speicherfehler::keine_datei;
  return ueberschreiben(ziel, text);
}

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
      std::printf("\nFehler! Die Datei %s ist schreibgeschuetzt. Sie bleibt unveraendert.\n", name.c_str());
      break;
    case Speicherfehler::keine_datei:
      std::printf("\nFehler! %s ist keine gewoehnliche Datei und wird nicht ueberschrieben.\n", name.c_str());
      break;
    case Speicherfehler::fehlgeschlagen:
      std::printf(
          "\nFehler! Die Datei %s konnte nicht geschrieben werden. "
          "Eine vorhandene Datei dieses Namens bleibt unveraendert.\n",
          name.c_str());
      break;
    case Speicherfehler::protokoll:
      std::printf(
          "\nFehler! In die Datei %s wird das Protokoll geschrieben; sie wird nicht ueberschrieben.\n",
          name.c_str());
      break;
  }
}
