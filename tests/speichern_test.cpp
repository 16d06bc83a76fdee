// Saves of whole programs with system calls that fail, a process killed at each step of a save, and two
// programs saving one file at once. The failures come from the preloaded library testhilfe/systemfehler
// (its rules are explained at its top): each case names the failure, the file before, and what the file,
// the message and the exit status must be after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

// What a program saves and how: bam's weights after learning one pair, stufennetz's picture, or
// perzeptron's data file after learning one association.
struct Ablauf {
  const char* programm;
  const char* eingabe;  // with the file name w.txt or bild.svg
  const char* datei;
};
const Ablauf kGewichte = {"bam", "2\n2\nl 1 -1 1 -1\ns w.txt\nb\n", "w.txt"};
const Ablauf kBild = {"stufennetz", "5\nl\nk\np bild.svg\nb\n", "bild.svg"};
// A noisy copy of an image saved under the image's own name.
const Ablauf kRauschen = {"bildhopfield", "4\n5\nr\nhaus.txt\n50\n1\nhaus.txt\nb\n", "haus.txt"};
const std::string kHaus = "5\n4\n..X..\n.XXX.\nXXXXX\n.X.X.\n";
const Ablauf kDaten = {"perzeptron", "2\n1\n1\n5\nl\n0 1 1\nd daten.csv\nb\n", "daten.csv"};

// The file before the save: none, one with a single link (replaced by a new file), one with a second
// name (written in place), or one behind a link to a name of 250 characters.
enum class Stand { neu, ein_name, zwei_namen, langer_name };

// Two old contents of w.txt that bam would load: longer and shorter than the new weights.
const std::string kAltLang = "2\n2\n-1\n-1\n-1\n-1\n";
const std::string kAltKurz = "2\n2\n1\n1\n1\n1\n";

const std::string kLangerName = std::string(246, 'l') + ".txt";

// The preloaded library and the environment of a run with the failures `regeln`.
std::vector<std::string> umgebung(const std::string& regeln, const std::string& meldung = "") {
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  if (const char* vorher = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + vorher;
  std::vector<std::string> variablen = {std::string("LD_PRELOAD=") + SYSTEMFEHLER,
                                        "NN_SYSTEMFEHLER=" + regeln, asan};
  if (!meldung.empty()) variablen.push_back("NN_SYSTEMFEHLER_MELDUNG=" + meldung);
  return variablen;
}

class Speichern : public testing::Test {
 protected:
  // A fresh working folder with the file of `stand` holding `alt`.
  void anlegen(const Ablauf& ablauf, Stand stand, const std::string& alt) {
    fs::remove_all(arbeit());
    fs::create_directories(arbeit());
    const fs::path datei = arbeit() / ablauf.datei;
    if (stand == Stand::neu) return;
    if (stand == Stand::langer_name) {
      schreibe_datei(arbeit() / kLangerName, alt);
      fs::create_symlink(kLangerName, datei);
      return;
    }
    schreibe_datei(datei, alt);
    if (stand == Stand::zwei_namen) fs::create_hard_link(datei, arbeit() / "zwei.txt");
  }
  Lauf laufen(const Ablauf& ablauf, const std::vector<std::string>& variablen,
              const char* eingabe = nullptr) {
    const fs::path ein = ordner / "sitzung.ein";
    schreibe_datei(ein, eingabe != nullptr ? eingabe : ablauf.eingabe);
    return starten(fs::path(PROGRAMME) / ablauf.programm, ein, arbeit(), {.umgebung = variablen});
  }
  // What the program saves without any failure.
  std::string neuer_inhalt(const Ablauf& ablauf) {
    anlegen(ablauf, Stand::neu, "");
    const Lauf lauf = laufen(ablauf, {});
    EXPECT_EQ(lauf.status, 0);
    return lies_datei(arbeit() / ablauf.datei);
  }
  // The file that holds the saved contents (the target of the link for langer_name).
  fs::path gespeichert(const Ablauf& ablauf, Stand stand) const {
    return stand == Stand::langer_name ? arbeit() / kLangerName : arbeit() / ablauf.datei;
  }
  // The folder's entries: a temporary file left behind shows here.
  std::vector<std::string> eintraege() const {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(arbeit())) namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
  }
  fs::path arbeit() const { return ordner / "arbeit"; }

  Testordner ordner;
};

ino_t inode(const fs::path& pfad) {
  struct stat st = {};
  stat(pfad.c_str(), &st);
  return st.st_ino;
}

// The messages as an 80-column terminal shows them, broken at blanks.
const std::string kUnveraendert =
    "\nFehler! Die Datei w.txt konnte nicht geschrieben werden. Eine vorhandene Datei\n"
    "dieses Namens bleibt unveraendert.\n";
const std::string kUnbestaetigt =
    "\nFehler! Der neue Inhalt steht in der Datei w.txt, aber das Schreiben auf die\n"
    "Platte ist nicht bestaetigt: Input/output error.\n";
const std::string kBeschaedigt =
    "\nFehler! Die Datei w.txt konnte nicht geschrieben werden (Input/output error),\n"
    "und ihr alter Inhalt liess sich nicht wiederherstellen. Sie ist beschaedigt;\n"
    "bitte unter einem anderen Namen noch einmal speichern.\n";

// What the file holds after the save.
enum class Danach { alt, neu, keine, egal };

// A failure injected into a save of another kind of file: the state before, the rules, what the file
// holds after, a piece of the message and the exit status.
struct Fehlschlag {
  Stand stand;
  const char* regeln;
  Danach danach;
  const char* meldung;
  int status;
};

TEST_F(Speichern, FehlschlagJedesSchrittesWirdWahrGemeldet) {
  struct Fall {
    Stand stand;
    const char* regeln;
    Danach danach;
    const std::string& meldung;  // empty: none
    int status;
    bool an_ort;            // the file keeps its inode
    bool attribut = false;  // the old file has a user attribute, which must stay
    const std::string& alt = kAltLang;
  };
  const std::string keine;
  const Fall faelle[] = {
      // Replaced by a new file: nothing is renamed before the new file is whole and on the disk.
      {Stand::ein_name, "pwrite:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::ein_name, "pwrite:1:ENOSPC", Danach::neu, keine, 0, true},  // no room beside it: in place
      {Stand::ein_name, "fsync:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::ein_name, "linkat:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::ein_name, "rename:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::ein_name, "fsync:2:EIO", Danach::neu, kUnbestaetigt, 1, false},  // the folder's sync
      {Stand::ein_name, "close:1:EIO", Danach::neu, kUnbestaetigt, 1, false},  // the new file's close
      {Stand::ein_name, "close:2:EIO", Danach::neu, keine, 0, false},          // the old file's, only locked
      {Stand::ein_name, "otmpfile:1:EOPNOTSUPP", Danach::neu, keine, 0, false},  // a temporary name
      {Stand::ein_name, "otmpfile:1:EOPNOTSUPP,close:1:EIO", Danach::neu, kUnbestaetigt, 1, false},
      {Stand::ein_name, "otmpfile:1:EOPNOTSUPP,rename:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::ein_name, "", Danach::neu, keine, 0, false, true},
      {Stand::ein_name, "fsetxattr:1:EPERM", Danach::neu, keine, 0, true, true},  // in place instead
      {Stand::langer_name, "", Danach::neu, keine, 0, false},
      {Stand::langer_name, "otmpfile:1:EOPNOTSUPP", Danach::neu, keine, 0, false},
      // Written in place: the old contents come back after a failure.
      {Stand::zwei_namen, "pwrite:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::zwei_namen, "pwrite:1:EIO", Danach::alt, kUnveraendert, 0, true, false, kAltKurz},
      {Stand::zwei_namen, "ftruncate:1:EIO", Danach::alt, kUnveraendert, 0, true},
      {Stand::zwei_namen, "ftruncate:1:EIO", Danach::alt, kUnveraendert, 0, true, false, kAltKurz},
      {Stand::zwei_namen, "ftruncate:1:EIO,pwrite:2:EIO", Danach::egal, kBeschaedigt, 1, true},
      {Stand::zwei_namen, "ftruncate:1:EIO,fsync:1:EIO", Danach::egal, kBeschaedigt, 1, true},
      {Stand::zwei_namen, "fsync:1:EIO", Danach::neu, kUnbestaetigt, 1, true},
      {Stand::zwei_namen, "close:1:EIO", Danach::neu, kUnbestaetigt, 1, true},
      // A new name: linked only when complete.
      {Stand::neu, "pwrite:1:ENOSPC", Danach::keine, kUnveraendert, 0, false},
      {Stand::neu, "fsync:1:EIO", Danach::keine, kUnveraendert, 0, false},
      {Stand::neu, "linkat:1:EIO", Danach::keine, kUnveraendert, 0, false},
      {Stand::neu, "fsync:2:EIO", Danach::neu, kUnbestaetigt, 1, false},
      {Stand::neu, "otmpfile:1:EOPNOTSUPP", Danach::neu, keine, 0, false},
  };
  const std::string neu = neuer_inhalt(kGewichte);
  for (const Fall& fall : faelle) {
    const std::string name = std::string(fall.regeln) + " with " + std::to_string(int(fall.stand)) + ", " +
                             std::to_string(fall.alt.size()) + " bytes before";
    anlegen(kGewichte, fall.stand, fall.alt);
    const fs::path datei = gespeichert(kGewichte, fall.stand);
    if (fall.attribut && setxattr(datei.c_str(), "user.farbe", "blau", 4, 0) != 0)
      GTEST_SKIP() << "the file system here takes no user attributes";
    const ino_t vorher = inode(datei);
    auto namen = eintraege();
    if (fall.stand == Stand::neu) namen = {"w.txt"};
    const Lauf lauf = laufen(kGewichte, umgebung(fall.regeln));
    EXPECT_EQ(lauf.status, fall.status) << name;
    const std::size_t stelle = lauf.ausgabe.find("Fehler!");
    EXPECT_EQ(stelle == std::string::npos ? "" : lauf.ausgabe.substr(stelle - 1, fall.meldung.size()),
              fall.meldung)
        << name;
    if (fall.danach == Danach::alt) {
      EXPECT_EQ(lies_datei(datei), fall.alt) << name;
    }
    if (fall.danach == Danach::neu) {
      EXPECT_EQ(lies_datei(datei), neu) << name;
    }
    if (fall.danach == Danach::keine) {
      EXPECT_FALSE(fs::exists(datei)) << name;
      EXPECT_TRUE(eintraege().empty()) << name;
    } else {
      EXPECT_EQ(eintraege(), namen) << name << ": a temporary file left";
    }
    if (fall.stand != Stand::neu) {
      EXPECT_EQ(inode(datei) == vorher, fall.an_ort) << name;
    }
    if (fall.stand == Stand::zwei_namen) {
      EXPECT_EQ(inode(arbeit() / "zwei.txt"), inode(datei)) << name;
    }
    if (fall.attribut) {
      char wert[8] = {};
      EXPECT_EQ(getxattr(datei.c_str(), "user.farbe", wert, sizeof wert), 4) << name;
      EXPECT_EQ(std::string(wert), "blau") << name;
    }
  }
}

// A picture and a data file are saved by the same rules: one case of each outcome.
TEST_F(Speichern, BilderUndDatenWieGewichte) {
  const Fehlschlag faelle[] = {
      {Stand::ein_name, "fsync:1:EIO", Danach::alt, "bleibt unveraendert.", 0},
      {Stand::ein_name, "close:1:EIO", Danach::neu, "nicht bestaetigt: Input/output error.", 1},
      {Stand::zwei_namen, "ftruncate:1:EIO", Danach::alt, "bleibt unveraendert.", 0},
      {Stand::zwei_namen, "ftruncate:1:EIO,pwrite:2:EIO", Danach::egal, "beschaedigt;", 1},
  };
  for (const Ablauf& ablauf : {kBild, kDaten}) {
    const std::string neu = neuer_inhalt(ablauf);
    for (const Fehlschlag& fall : faelle) {
      anlegen(ablauf, fall.stand, "alt\n");
      const Lauf lauf = laufen(ablauf, umgebung(fall.regeln));
      EXPECT_EQ(lauf.status, fall.status) << ablauf.datei << " " << fall.regeln;
      EXPECT_NE(lauf.ausgabe.find(fall.meldung), std::string::npos) << ablauf.datei << " " << fall.regeln;
      const std::string jetzt = lies_datei(arbeit() / ablauf.datei);
      if (fall.danach == Danach::alt) {
        EXPECT_EQ(jetzt, "alt\n") << ablauf.datei << " " << fall.regeln;
      }
      if (fall.danach == Danach::neu) {
        EXPECT_EQ(jetzt, neu) << ablauf.datei << " " << fall.regeln;
      }
    }
  }
}

// A noisy copy that replaces the image it was made from is saved by the same rules: a failed save
// leaves the image whole, a successful one holds the copy. The image file is read and closed first, so
// the save's close is the second.
TEST_F(Speichern, RauschkopieUeberIhremBild) {
  const Fehlschlag faelle[] = {
      {Stand::ein_name, "fsync:1:EIO", Danach::alt, "bleibt unveraendert.", 0},
      {Stand::ein_name, "rename:1:EIO", Danach::alt, "bleibt unveraendert.", 0},
      {Stand::zwei_namen, "ftruncate:1:EIO", Danach::alt, "bleibt unveraendert.", 0},
      {Stand::ein_name, "close:2:EIO", Danach::neu, "nicht bestaetigt: Input/output error.", 1},
  };
  anlegen(kRauschen, Stand::ein_name, kHaus);
  ASSERT_EQ(laufen(kRauschen, {}).status, 0);
  const std::string neu = lies_datei(arbeit() / kRauschen.datei);
  ASSERT_NE(neu, kHaus);
  for (const Fehlschlag& fall : faelle) {
    anlegen(kRauschen, fall.stand, kHaus);
    const Lauf lauf = laufen(kRauschen, umgebung(fall.regeln));
    EXPECT_EQ(lauf.status, fall.status) << fall.regeln;
    EXPECT_NE(lauf.ausgabe.find(fall.meldung), std::string::npos) << fall.regeln << lauf.ausgabe;
    EXPECT_EQ(lies_datei(arbeit() / kRauschen.datei), fall.danach == Danach::alt ? kHaus : neu)
        << fall.regeln;
  }
}

// The process is killed at each step of a save. A file replaced by a new one holds its old or its new
// contents whole, and nothing is left beside it, but for the instant between naming the new file and
// the rename. A file written in place holds them before its first write and after its sync; killed
// between them it holds the new contents over the old, which the man pages say.
TEST_F(Speichern, SigkillBeiJedemSchritt) {
  struct Fall {
    Stand stand;
    const char* regeln;
    const char* danach;  // alt, neu, or neu_ueber_alt: the new contents, then the rest of the old
    bool zwischenname;   // the new file left under a temporary name
    const std::string& alt = kAltLang;
  };
  const Fall faelle[] = {
      {Stand::neu, "pwrite:1:toeten", "keine", false},
      {Stand::neu, "fsync:1:toeten", "keine", false},
      {Stand::neu, "linkat:1:toeten", "keine", false},
      {Stand::neu, "fsync:2:toeten", "neu", false},
      {Stand::ein_name, "pwrite:1:toeten", "alt", false},
      {Stand::ein_name, "fsync:1:toeten", "alt", false},
      {Stand::ein_name, "linkat:1:toeten", "alt", false},
      {Stand::ein_name, "rename:1:toeten", "alt", true},
      {Stand::ein_name, "fsync:2:toeten", "neu", false},
      {Stand::ein_name, "close:1:toeten", "neu", false},
      {Stand::ein_name, "otmpfile:1:EOPNOTSUPP,pwrite:1:toeten", "alt", true},
      {Stand::zwei_namen, "pwrite:1:toeten", "alt", false},
      {Stand::zwei_namen, "pwrite:1:toeten", "alt", false, kAltKurz},  // the reserved room not yet in it
      {Stand::zwei_namen, "ftruncate:1:toeten", "neu_ueber_alt", false},
      {Stand::zwei_namen, "fsync:1:toeten", "neu", false},
      {Stand::zwei_namen, "close:1:toeten", "neu", false},
  };
  const std::string neu = neuer_inhalt(kGewichte);
  const std::string neu_ueber_alt = neu + kAltLang.substr(neu.size());
  for (const Fall& fall : faelle) {
    const std::string name = std::string(fall.regeln) + " with " + std::to_string(int(fall.stand));
    anlegen(kGewichte, fall.stand, fall.alt);
    auto namen = eintraege();
    if (fall.stand == Stand::neu) namen = {"w.txt"};
    const Lauf lauf = laufen(kGewichte, umgebung(fall.regeln));
    EXPECT_EQ(lauf.status, 128 + SIGKILL) << name;
    const std::string jetzt = lies_datei(arbeit() / "w.txt");
    const std::string danach = fall.danach;
    if (danach == "keine") {
      EXPECT_TRUE(eintraege().empty()) << name;
      continue;
    }
    EXPECT_EQ(jetzt, danach == "alt" ? fall.alt : danach == "neu" ? neu : neu_ueber_alt) << name;
    auto jetzt_namen = eintraege();
    if (fall.zwischenname) {
      // The one other entry is w.txt and six random characters, holding the new contents whole or part.
      const auto anders = std::find_if(jetzt_namen.begin(), jetzt_namen.end(),
                                       [&](const std::string& n) { return n.rfind("w.txt.", 0) == 0; });
      ASSERT_NE(anders, jetzt_namen.end()) << name;
      EXPECT_EQ(anders->size(), 12u) << name;
      jetzt_namen.erase(anders);
    }
    EXPECT_EQ(jetzt_namen, namen) << name;
  }
}

// Two programs save one file at once; the first waits in the middle of its save until the second has
// begun. They follow one another: the file ends whole with the second one's weights.
TEST_F(Speichern, ZweiSpeicherndeFolgenEinander) {
  const char* const zweite_eingabe = "2\n2\nl 1 1 1 1\ns w.txt\nb\n";
  const std::string neu = neuer_inhalt(kGewichte);
  anlegen(kGewichte, Stand::neu, "");
  (void)laufen(kGewichte, {}, zweite_eingabe);
  const std::string zweiter = lies_datei(arbeit() / "w.txt");
  ASSERT_NE(neu.size(), zweiter.size());
  struct Fall {
    Stand stand;
    const char* warten;  // where the first one waits
  };
  const Fall faelle[] = {
      {Stand::zwei_namen, "ftruncate:1:warten=1500"},
      {Stand::ein_name, "rename:1:warten=1500"},
  };
  for (const Fall& fall : faelle) {
    anlegen(kGewichte, fall.stand, kAltLang);
    const fs::path zeichen = ordner / "wartet";
    fs::remove(zeichen);
    Lauf erster;
    std::thread erster_lauf([&] { erster = laufen(kGewichte, umgebung(fall.warten, zeichen.string())); });
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(zeichen) && std::chrono::steady_clock::now() < frist)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const fs::path ein = ordner / "zweite.ein";
    schreibe_datei(ein, zweite_eingabe);
    const auto beginn = std::chrono::steady_clock::now();
    const Lauf zweiter_lauf = starten(fs::path(PROGRAMME) / kGewichte.programm, ein, arbeit(), Laufart{});
    const auto dauer = std::chrono::steady_clock::now() - beginn;
    erster_lauf.join();
    EXPECT_TRUE(fs::exists(zeichen)) << fall.warten << ": the first save never waited";
    EXPECT_EQ(erster.status, 0) << fall.warten;
    EXPECT_EQ(zweiter_lauf.status, 0) << fall.warten;
    EXPECT_EQ(erster.ausgabe.find("Fehler!"), std::string::npos) << fall.warten;
    EXPECT_EQ(zweiter_lauf.ausgabe.find("Fehler!"), std::string::npos) << fall.warten;
    EXPECT_EQ(lies_datei(arbeit() / "w.txt"), zweiter) << fall.warten;
    // The second one waited for the first one's lock.
    EXPECT_GT(dauer, std::chrono::milliseconds(500)) << fall.warten;
    if (fall.stand == Stand::zwei_namen) {
      EXPECT_EQ(lies_datei(arbeit() / "zwei.txt"), zweiter);
    }
  }
}

}  // namespace
