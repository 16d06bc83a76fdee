// Running a program of the suite as a user would: standard input from a file, in a working folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

struct Lauf {
  std::string ausgabe;
  std::string fehlerausgabe;
  int status = -1;
  bool zeit_ueberschritten = false;
};

// How long a program may run before it is killed: far beyond the slowest run of a case, even in a
// sanitizer build, and well below the time limit of a test.
inline constexpr std::chrono::seconds kLaufzeitgrenze{10};

// Standard input of a run: the file named (a folder there makes every read fail), closed, or a pipe
// left non-blocking that gets the file's bytes only after the program has begun to wait for them.
enum class Eingabeart { datei, geschlossen, nicht_blockierend };
// Standard output of a run: collected, the full device /dev/full, closed, a pipe whose reader has gone
// (SIGPIPE ignored, so that a write fails with EPIPE), or a pseudo-terminal whose other side has been
// closed, as when a terminal window goes away (a write fails with EIO).
enum class Ausgabeart { gesammelt, voll, geschlossen, ohne_leser, terminal_weg };

// How a program is run beyond its input and folder: the command line, a limit on the size of the files
// it may write (0 or more; a larger write then fails), its standard input and output, and variables
// added to its environment (NAME=WERT).
struct Laufart {
  std::vector<std::string> argumente = {};
  long dateigroesse = -1;
  Eingabeart eingabe = Eingabeart::datei;
  Ausgabeart ausgabe = Ausgabeart::gesammelt;
  std::vector<std::string> umgebung = {};
};

// Runs `programm` in `arbeitsordner` with standard input from `eingabe`, as `art` says. Killed after
// kLaufzeitgrenze.
Lauf starten(const std::filesystem::path& programm, const std::filesystem::path& eingabe,
             const std::filesystem::path& arbeitsordner, const Laufart& art);

// The same with the command-line arguments `argumente` and a limit `dateigroesse` of the files written.
inline Lauf starten(const std::filesystem::path& programm, const std::filesystem::path& eingabe,
                    const std::filesystem::path& arbeitsordner, long dateigroesse = -1,
                    const std::vector<std::string>& argumente = {}) {
  return starten(programm, eingabe, arbeitsordner,
                 Laufart{.argumente = argumente, .dateigroesse = dateigroesse});
}

// A transcript case: tests/transkripte/PROGRAMM/FALL.ein with FALL.aus and its optional companions, or
// an example: examples/PROGRAMM/FALL.ein with FALL.aus, run in (a copy of) its own folder.
struct Fall {
  std::string programm;
  std::filesystem::path basis;  // FALL without extension
  bool beispiel = false;
  std::string name() const { return programm + "_" + basis.filename().string(); }
  std::filesystem::path eingabe() const { return basis.string() + ".ein"; }
  std::filesystem::path dateien() const {
    return beispiel ? basis.parent_path() : std::filesystem::path(basis.string() + ".dateien");
  }
};
void PrintTo(const Fall& fall, std::ostream* aus);

std::vector<Fall> alle_faelle();
std::vector<Fall> alle_beispiele();

// Makes `ordner` a fresh working folder holding the case's files.
void arbeitsordner_anlegen(const Fall& fall, const std::filesystem::path& ordner);
