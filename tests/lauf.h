// Running a program of the suite as a user would: standard input from a file, in a working folder.
#pragma once

#include <filesystem>
#include <string>

struct Lauf {
  std::string ausgabe;
  std::string fehlerausgabe;
  int status = -1;
  bool zeit_ueberschritten = false;
};

// Runs `programm` in `arbeitsordner` with standard input from `eingabe`. A `dateigroesse` of 0 or more
// limits the size of the files it may write (a larger write then fails). Killed after 60 s.
Lauf starten(const std::filesystem::path& programm, const std::filesystem::path& eingabe,
             const std::filesystem::path& arbeitsordner, long dateigroesse = -1);

std::string lies_datei(const std::filesystem::path& pfad);
