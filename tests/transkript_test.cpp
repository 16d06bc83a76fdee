// Whole runs of the programs as a user meets them: typed input from a file, the exact transcript on
// standard output, the exit status, and the files in the working folder afterwards.
//
// A case is tests/transkripte/PROGRAMM/FALL.ein (the typed input) with FALL.aus (the expected standard
// output). Optional beside them:
//   FALL.dateien/   files the working folder holds before the run
//   FALL.danach/    the files it must hold afterwards; without it, exactly FALL.dateien (nothing lost,
//                   nothing left behind)
//   FALL.optionen   lines "dateigroesse N" (largest file the program may write, in bytes)
// With TRANSKRIPTE_NEU=1 in the environment a failing case writes what the program printed to FALL.aus,
// for review with git diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> ordnerinhalt(const fs::path& ordner) {
  std::map<std::string, std::string> inhalt;
  if (!fs::exists(ordner)) return inhalt;
  for (const auto& datei : fs::recursive_directory_iterator(ordner)) {
    if (datei.is_regular_file())
      inhalt[fs::relative(datei.path(), ordner).string()] = lies_datei(datei.path());
    else if (datei.is_directory())
      inhalt[fs::relative(datei.path(), ordner).string() + "/"] = "";
  }
  return inhalt;
}

// Where two texts first differ, with the lines around it.
std::string unterschied(const std::string& soll, const std::string& ist) {
  std::size_t k = 0;
  while (k < soll.size() && k < ist.size() && soll[k] == ist[k]) ++k;
  auto umgebung = [k](const std::string& text) {
    std::size_t anfang = k > 120 ? k - 120 : 0;
    return "..." + text.substr(anfang, 240) + "...";
  };
  std::ostringstream bericht;
  bericht << "first difference at byte " << k << "\n--- expected:\n"
          << umgebung(soll) << "\n--- actual:\n"
          << umgebung(ist) << "\n";
  return bericht.str();
}

class Transkript : public testing::TestWithParam<Fall> {};

TEST_P(Transkript, LaeuftWieErwartet) {
  const Fall& fall = GetParam();
  fs::path dateien = fall.dateien();
  fs::path danach = fall.basis.string() + ".danach";
  fs::path optionen = fall.basis.string() + ".optionen";

  long dateigroesse = -1;
  if (fs::exists(optionen)) {
    std::istringstream zeilen(lies_datei(optionen));
    for (std::string wort; zeilen >> wort;) {
      if (wort == "dateigroesse") zeilen >> dateigroesse;
    }
  }

  Testordner arbeitsordner;
  arbeitsordner_anlegen(fall, arbeitsordner.pfad());

  Lauf lauf =
      starten(fs::path(PROGRAMME) / fall.programm, fall.eingabe(), arbeitsordner.pfad(), dateigroesse);

  EXPECT_FALSE(lauf.zeit_ueberschritten)
      << "the program did not end within " << kLaufzeitgrenze.count() << " s";
  EXPECT_EQ(lauf.status, 0);
  EXPECT_EQ(lauf.fehlerausgabe, "");
  std::string soll = lies_datei(fall.basis.string() + ".aus");
  if (lauf.ausgabe != soll) {
    ADD_FAILURE() << unterschied(soll, lauf.ausgabe);
    if (std::getenv("TRANSKRIPTE_NEU") != nullptr) {
      schreibe_datei(fall.basis.string() + ".aus", lauf.ausgabe);
    }
  }
  // An example's folder is its own fixture; the files it writes are shown in its transcript.
  if (!fall.beispiel) {
    auto soll_dateien = ordnerinhalt(fs::exists(danach) ? danach : dateien);
    auto ist_dateien = ordnerinhalt(arbeitsordner.pfad());
    EXPECT_EQ(ist_dateien, soll_dateien) << "files in the working folder after the run";
  }
}

INSTANTIATE_TEST_SUITE_P(Programme, Transkript, testing::ValuesIn(alle_faelle()),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });
INSTANTIATE_TEST_SUITE_P(Beispiele, Transkript, testing::ValuesIn(alle_beispiele()),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });

}  // namespace
