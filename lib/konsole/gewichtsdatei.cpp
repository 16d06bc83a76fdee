#include "konsole/gewichtsdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "konsole/druckwert.h"

namespace {

// A value of the file: the whole word must be a number of its kind, as at the console.
bool lies_wert(Eingabe& quelle, float& wert) { return quelle.lies_reell(wert) == Antwort::gut; }
bool lies_wert(Eingabe& quelle, std::int16_t& wert) { return quelle.lies_ganz(wert) == Antwort::gut; }

// Appends one printf-formatted line; "%f" of a large float can be long, so the length is asked first.
void anhaengen(std::string& text, const char* format, auto wert) {
  int laenge = std::snprintf(nullptr, 0, format, wert);
  if (laenge <= 0) return;
  std::size_t alt = text.size();
  text.resize(alt + std::size_t(laenge) + 1);
  std::snprintf(text.data() + alt, std::size_t(laenge) + 1, format, wert);
  text.resize(alt + std::size_t(laenge));
}

void wert_anhaengen(std::string& text, float wert) { anhaengen(text, "%f\n", druckwert(wert)); }
void wert_anhaengen(std::string& text, std::int16_t wert) { anhaengen(text, "%d\n", int(wert)); }

// Writes all of `text` to `fd`.
bool alles_schreiben(int fd, const std::string& text) {
  std::size_t geschrieben = 0;
  while (geschrieben < text.size()) {
    ssize_t n = write(fd, text.data() + geschrieben, text.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    geschrieben += std::size_t(n);
  }
  return true;
}

// The file a name stands for: through a symbolic link to its target, so that replacing the file keeps
// the link.
std::string ziel_von(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char pfad[PATH_MAX];
    if (realpath(name.c_str(), pfad) != nullptr) return pfad;
  }
  return name;
}

mode_t neue_dateirechte() {
  mode_t maske = umask(0);
  umask(maske);
  return 0666 & ~maske;
}

// Devices and pipes cannot be replaced; they are written in place.
bool an_ort_schreiben(const std::string& name, const std::string& text) {
  int fd = open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  bool gut = alles_schreiben(fd, text);
  return close(fd) == 0 && gut;
}

}  // namespace

template <class T>
Ladebefund gewichte_lesen(Eingabe& quelle, std::span<const Dimension> dimensionen, std::span<T> werte) {
  Ladebefund befund;
  for (std::size_t k = 0; k < dimensionen.size(); ++k) {
    std::int16_t dateiwert;
    if (quelle.lies_ganz(dateiwert) != Antwort::gut) {
      befund.fehler = Ladefehler::unvollstaendig;
      return befund;
    }
    if (dateiwert != dimensionen[k].wert) {
      befund = {Ladefehler::dimension_falsch, k, dateiwert};
      return befund;
    }
  }
  for (T& wert : werte) {
    if (!lies_wert(quelle, wert)) {
      befund.fehler = Ladefehler::unvollstaendig;
      return befund;
    }
  }
  // Only white space may follow the last value.
  std::string rest;
  if (quelle.lies_s(rest)) befund.fehler = Ladefehler::unvollstaendig;
  return befund;
}

template <class T>
std::string gewichte_text(std::span<const Dimension> dimensionen, std::span<const T> werte) {
  std::string text;
  for (const Dimension& d : dimensionen) anhaengen(text, "%d\n", int(d.wert));
  for (T wert : werte) wert_anhaengen(text, wert);
  return text;
}

template <class T>
bool gewichte_schreiben(const std::string& name, std::span<const Dimension> dimensionen,
                        std::span<const T> werte) {
  if (!pfad_erlaubt(name)) return false;
  const std::string text = gewichte_text(dimensionen, werte);
  std::string ziel = ziel_von(name);
  struct stat st;
  bool vorhanden = stat(ziel.c_str(), &st) == 0;
  if (vorhanden && !S_ISREG(st.st_mode)) return an_ort_schreiben(ziel, text);

  // Beside the old file, so that the rename below replaces it in one step.
  std::string vorlage = ziel + ".XXXXXX";
  int fd = mkstemp(vorlage.data());
  if (fd < 0) return false;
  bool gut = fchmod(fd, vorhanden ? (st.st_mode & 07777) : neue_dateirechte()) == 0;
  gut = gut && alles_schreiben(fd, text) && fsync(fd) == 0;
  gut = close(fd) == 0 && gut;
  gut = gut && std::rename(vorlage.c_str(), ziel.c_str()) == 0;
  if (!gut) unlink(vorlage.c_str());
  return gut;
}

template <class T>
std::vector<T> werte_sammeln(std::span<const Zellen<T>> zellen) {
  std::vector<T> werte;
  for (const Zellen<T>& z : zellen) {
    for (int a = 0; a < z.aussen; ++a) {
      for (int i = 0; i < z.innen; ++i) werte.push_back(z.anfang[a * z.schritt_aussen + i * z.schritt_innen]);
    }
  }
  return werte;
}

template <class T>
void werte_verteilen(std::span<const Zellen<T>> zellen, std::span<const T> werte) {
  std::size_t k = 0;
  for (const Zellen<T>& z : zellen) {
    for (int a = 0; a < z.aussen; ++a) {
      for (int i = 0; i < z.innen; ++i) z.anfang[a * z.schritt_aussen + i * z.schritt_innen] = werte[k++];
    }
  }
}

template <class T>
void gewichte_speichern(const Gewichtsdatei<T>& datei) {
  std::fputs(datei.prompt, stdout);
  std::string name;
  if (!dateiname_lesen(name)) return;
  std::vector<T> werte = werte_sammeln(datei.zellen);
  if (!gewichte_schreiben<T>(name, datei.dimensionen, werte)) {
    std::printf(
        "\nFehler! Die Datei %s konnte nicht geschrieben werden. "
        "Eine vorhandene Datei dieses Namens bleibt unveraendert.\n",
        name.c_str());
  }
}

template <class T>
bool gewichte_einlesen(const Gewichtsdatei<T>& datei) {
  std::fputs(datei.prompt, stdout);
  std::string name;
  if (!dateiname_lesen(name)) return false;
  int fd = datei_oeffnen(name);
  if (fd < 0) {
    std::printf("\nFehler! Die Datei %s kann nicht geoeffnet werden.\n", name.c_str());
    return false;
  }
  std::vector<T> werte = werte_sammeln(datei.zellen);
  Ladebefund befund;
  {
    Eingabe quelle(fd, true);
    befund = gewichte_lesen<T>(quelle, datei.dimensionen, werte);
  }
  close(fd);
  switch (befund.fehler) {
    case Ladefehler::dimension_falsch: {
      const Dimension& d = datei.dimensionen[befund.dimension_nr];
      std::printf(d.meldung, befund.dateiwert, d.wert);
      return false;
    }
    case Ladefehler::unvollstaendig:
      std::printf(
          "\nFehler! Die Datei %s ist unvollstaendig oder enthaelt etwas anderes als Zahlen. "
          "Die Gewichte bleiben unveraendert.\n",
          name.c_str());
      return false;
    case Ladefehler::keiner:
      break;
  }
  werte_verteilen<T>(datei.zellen, werte);
  return true;
}

#define GEWICHTSDATEI_FUER(T)                                                                              \
  template void gewichte_speichern<T>(const Gewichtsdatei<T>&);                                            \
  template bool gewichte_einlesen<T>(const Gewichtsdatei<T>&);                                             \
  template Ladebefund gewichte_lesen<T>(Eingabe&, std::span<const Dimension>, std::span<T>);               \
  template bool gewichte_schreiben<T>(const std::string&, std::span<const Dimension>, std::span<const T>); \
  template std::string gewichte_text<T>(std::span<const Dimension>, std::span<const T>);                   \
  template std::vector<T> werte_sammeln<T>(std::span<const Zellen<T>>);                                    \
  template void werte_verteilen<T>(std::span<const Zellen<T>>, std::span<const T>);

GEWICHTSDATEI_FUER(float)
GEWICHTSDATEI_FUER(std::int16_t)
