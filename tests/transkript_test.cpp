// Whole runs of the programs as a user meets them: typed input from a file, the exact transcript on
// standard output, the exit status, and the files in the working folder afterwards.
//
// A case is tests/transkripte/PROGRAMM/FALL.ein (the typed input) with FALL.aus (the expected standard
// output). Optional beside them:
//   FALL.dateien/   files the working folder holds before the run
//   FALL.danach/    the files it must hold afterwards; without it, exactly FALL.dateien (nothing lost,
//                   nothing left behind)
//   FALL.optionen   lines "dateigroesse N" (largest file the program may write, in bytes) and
//                   "argumente WORT..." (the program's command line, such as -p protokoll.txt)
// With TRANSKRIPTE_NEU=1 in the environment a failing case writes what the program printed to FALL.aus
// and the files it left to FALL.danach/ (none when they are FALL.dateien), for review with git diff.
//
// Every case without options runs a second time with a protocol: standard output must stay the same
// byte for byte, and the protocol must be that output with the lines typed so far put in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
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

// Whether `protokoll` is `ausgabe` with the first lines of `eingabe`, each whole and in their order,
// put in between, and perhaps one line end more at its end, where a session ended in the middle of a
// line. After a line, words of it typed ahead may stand each with a line end of its own, in their
// order, as the answers shown after their questions. A search over the places the lines and words
// may stand, each place tried once.
bool ist_protokoll(const std::string& protokoll, const std::string& ausgabe, const std::string& eingabe) {
  std::vector<std::string> zeilen;
  std::vector<std::vector<std::string>> woerter;  // of each line, each with the line end shown after it
  for (std::size_t k = 0; k < eingabe.size();) {
    std::size_t ende = std::min(eingabe.find('\n', k), eingabe.size() - 1) + 1;
    zeilen.push_back(eingabe.substr(k, ende - k));
    std::istringstream zeile(zeilen.back());
    woerter.emplace_back();
    for (std::string wort; zeile >> wort;) woerter.back().push_back(wort + "\n");
    k = ende;
  }
  std::vector<std::size_t> davor(zeilen.size() + 1, 0);  // length of the lines before line L
  for (std::size_t l = 0; l < zeilen.size(); ++l) davor[l + 1] = davor[l] + zeilen[l].size();
  auto passt = [&](std::string_view p) {
    // A state is a place in the protocol, the number of lines written before it, the number of words
    // of the last of them that can no longer be shown, and the length of all words shown so far.
    struct Stand {
      std::size_t k, l, w, gezeigt;
      auto operator<=>(const Stand&) const = default;
    };
    std::vector<Stand> offen{{0, 0, 0, 0}};
    std::set<Stand> gesehen;
    while (!offen.empty()) {
      const Stand s = offen.back();
      offen.pop_back();
      if (!gesehen.insert(s).second || davor[s.l] + s.gezeigt > s.k) continue;
      const std::size_t a = s.k - davor[s.l] - s.gezeigt;  // place in the output
      if (s.k == p.size() && a == ausgabe.size()) return true;
      if (s.k < p.size() && a < ausgabe.size() && p[s.k] == ausgabe[a])
        offen.push_back({s.k + 1, s.l, s.w, s.gezeigt});
      if (s.l < zeilen.size() && p.substr(s.k, zeilen[s.l].size()) == zeilen[s.l])
        offen.push_back({s.k + zeilen[s.l].size(), s.l + 1, 0, s.gezeigt});
      if (s.l == 0) continue;
      const std::vector<std::string>& zuletzt = woerter[s.l - 1];
      for (std::size_t j = s.w; j < zuletzt.size(); ++j) {
        if (p.substr(s.k, zuletzt[j].size()) == zuletzt[j])
          offen.push_back({s.k + zuletzt[j].size(), s.l, j + 1, s.gezeigt + zuletzt[j].size()});
      }
    }
    return false;
  };
  if (passt(protokoll)) return true;
  return protokoll.ends_with('\n') && !protokoll.ends_with("\n\n") &&
         passt(std::string_view(protokoll).substr(0, protokoll.size() - 1));
}

struct Optionen {
  long dateigroesse = -1;
  std::vector<std::string> argumente;
  bool vorhanden = false;  // the case has a FALL.optionen
};

Optionen optionen_lesen(const Fall& fall) {
  Optionen optionen;
  fs::path datei = fall.basis.string() + ".optionen";
  if (!fs::exists(datei)) return optionen;
  optionen.vorhanden = true;
  std::istringstream zeilen(lies_datei(datei));
  for (std::string zeile; std::getline(zeilen, zeile);) {
    std::istringstream woerter(zeile);
    std::string wort;
    woerter >> wort;
    if (wort == "dateigroesse") woerter >> optionen.dateigroesse;
    if (wort == "argumente") {
      for (std::string argument; woerter >> argument;) optionen.argumente.push_back(argument);
    }
  }
  return optionen;
}

class Transkript : public testing::TestWithParam<Fall> {};

TEST_P(Transkript, LaeuftWieErwartet) {
  const Fall& fall = GetParam();
  fs::path dateien = fall.dateien();
  fs::path danach = fall.basis.string() + ".danach";
  const Optionen optionen = optionen_lesen(fall);

  Testordner arbeitsordner;
  arbeitsordner_anlegen(fall, arbeitsordner.pfad());

  Lauf lauf = starten(fs::path(PROGRAMME) / fall.programm, fall.eingabe(), arbeitsordner.pfad(),
                      optionen.dateigroesse, optionen.argumente);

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
    if (ist_dateien != soll_dateien && std::getenv("TRANSKRIPTE_NEU") != nullptr) {
      fs::remove_all(danach);
      if (ist_dateien != ordnerinhalt(dateien))
        fs::copy(arbeitsordner.pfad(), danach, fs::copy_options::recursive);
    }
  }
}

class MitProtokoll : public testing::TestWithParam<Fall> {};

TEST_P(MitProtokoll, GleicheAusgabe) {
  const Fall& fall = GetParam();
  // The protocol lies beside the working folder, so that the folder holds what it always holds.
  Testordner ordner;
  const fs::path arbeitsordner = ordner / "arbeit";
  arbeitsordner_anlegen(fall, arbeitsordner);

  Lauf lauf = starten(fs::path(PROGRAMME) / fall.programm, fall.eingabe(), arbeitsordner, -1,
                      {"--protokoll", "../protokoll.txt"});

  EXPECT_FALSE(lauf.zeit_ueberschritten);
  EXPECT_EQ(lauf.status, 0);
  EXPECT_EQ(lauf.fehlerausgabe, "");
  const std::string soll = lies_datei(fall.basis.string() + ".aus");
  if (lauf.ausgabe != soll) ADD_FAILURE() << unterschied(soll, lauf.ausgabe);
  const std::string protokoll = lies_datei(ordner / "protokoll.txt");
  EXPECT_TRUE(ist_protokoll(protokoll, lauf.ausgabe, lies_datei(fall.eingabe())))
      << "the protocol is not the output with the typed lines in between:\n"
      << protokoll;
}

INSTANTIATE_TEST_SUITE_P(Programme, Transkript, testing::ValuesIn(alle_faelle()),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });
INSTANTIATE_TEST_SUITE_P(Beispiele, Transkript, testing::ValuesIn(alle_beispiele()),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });

// The cases with options of their own set the command line or limit the files, the protocol's too.
std::vector<Fall> ohne_optionen(std::vector<Fall> faelle) {
  std::erase_if(faelle, [](const Fall& fall) { return optionen_lesen(fall).vorhanden; });
  return faelle;
}

INSTANTIATE_TEST_SUITE_P(Programme, MitProtokoll, testing::ValuesIn(ohne_optionen(alle_faelle())),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });
INSTANTIATE_TEST_SUITE_P(Beispiele, MitProtokoll, testing::ValuesIn(ohne_optionen(alle_beispiele())),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });

}  // namespace
