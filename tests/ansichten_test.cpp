// Every view of every program at its largest sizes fits a terminal of 80 x 24: no line is wider than
// 80 columns, and the help h, the map k, the error curve f, the noisy copy r and the maps of the
// hidden neurons i fit 24 rows with the menu under them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

// `anzahl` words `wort`, each followed by a blank.
std::string woerter(int anzahl, const char* wort) {
  std::string text;
  for (int i = 0; i < anzahl; ++i) text += std::string(wort) + " ";
  return text;
}

// `anzahl` lines of `je` words: the associations that l reads, the vectors that a reads.
std::string zeilen(int anzahl, int je, const char* wort) {
  std::string text;
  for (int i = 0; i < anzahl; ++i) text += woerter(je, wort) + "\n";
  return text;
}

// The largest sizes each program's dialog allows, answered; then its learning where a view needs it.
const std::string kBam = "9\n9\nl " + woerter(18, "1") + "\n";
const std::string kBildbam = "9\n11\n9\n11\nl\nbild.txt\nbild.txt\n";
const std::string kBildhopfield = "4\n5\nl\nbild45.txt\n";
const std::string kEinschicht = "9\n9\nl " + woerter(18, "1") + "\n";
const std::string kPerzeptron = "9\n9\n99\n200\nl\n" + zeilen(99, 18, "1");
// The map k needs n = 2; inputs far outside the unit square give its widest axis labels.
const std::string kPerzeptronKarte = "2\n9\n99\n200\nl\n" + zeilen(99, 11, "-12345.5");
const std::string kEinschichtKarte = "2\n9\nl " + woerter(11, "-12345.5") + "\n";
const std::string kBpassoz = "9\n9\n9\n99\n1\n0.5\n200\n0\nl\n" + zeilen(99, 18, "0.5");
const std::string kBpassozKarte = "2\n9\n9\n99\n1\n0.5\n200\n0\nl\n" + zeilen(99, 11, "0.5");
const std::string kBpgitter = "29\n22\n1\n0.5\n300\n0\nl\n";
// XOR on 2-2-1 with three steps done: the next step ends the cycle.
const std::string kBpassozSchritte = "2\n2\n1\n4\n1\n0.5\n1\n0\nl\n0 0 0\n0 1 1\n1 0 1\n1 1 0\nn\nn\nn\n";
const std::string kStufennetz = "28\nl\n";

struct Ansicht {
  const char* programm;
  const char* name;
  std::string dialog;   // the answers up to the command
  std::string befehl;   // the command of the view, with its answers
  bool zeilen = false;  // whether it must fit 24 rows with the menu
  std::string fall() const { return std::string(programm) + "_" + name; }
};

const Ansicht kAnsichten[] = {
    {"bam", "hilfe", kBam, "h", true},
    {"bam", "ausfuehren", kBam, "a " + woerter(9, "-1")},
    {"bam", "zeigen", kBam, "z"},
    {"bildbam", "hilfe", kBildbam, "h", true},
    {"bildbam", "ausfuehren", kBildbam, "a\nbild.txt"},
    {"bildbam", "zeigen", kBildbam, "z"},
    {"bildbam", "rauschen", kBildbam, "r\nbild.txt\n50\n-1\nkopie.txt", true},
    {"bildhopfield", "hilfe", kBildhopfield, "h", true},
    {"bildhopfield", "ausfuehren", kBildhopfield, "a\nbild45.txt"},
    {"bildhopfield", "rauschen", kBildhopfield, "r\nbild45.txt\n50\n-1\nkopie.txt", true},
    {"linassoz", "hilfe", kEinschicht, "h", true},
    {"linassoz", "ausfuehren", kEinschicht, "a " + woerter(9, "1")},
    {"linassoz", "zeigen", kEinschicht, "z"},
    {"linassoz", "karte", kEinschichtKarte, "k\n9", true},
    {"perzeptron1", "hilfe", kEinschicht, "h", true},
    {"perzeptron1", "ausfuehren", kEinschicht, "a " + woerter(9, "1")},
    {"perzeptron1", "zeigen", kEinschicht, "z"},
    {"perzeptron1", "karte", kEinschichtKarte, "k\n9", true},
    {"perzeptron", "hilfe", kPerzeptron, "h", true},
    {"perzeptron", "weiter", kPerzeptron, "w"},
    {"perzeptron", "ausfuehren", kPerzeptron, "a " + woerter(9, "1")},
    {"perzeptron", "tabelle", kPerzeptron, "t"},
    {"perzeptron", "zeigen", kPerzeptron, "z"},
    {"perzeptron", "fehlerkurve", kPerzeptron, "f", true},
    {"perzeptron", "karte", kPerzeptronKarte, "k\n9", true},
    {"perzeptron", "fehlerkurve_zwei", kPerzeptron, "w\nf", true},
    {"perzeptron", "daten", kPerzeptron, "d daten.csv"},
    {"bpassoz", "hilfe", kBpassoz, "h", true},
    {"bpassoz", "weiter", kBpassoz, "w"},
    {"bpassoz", "ausfuehren", kBpassoz, "a " + woerter(9, "0.5")},
    {"bpassoz", "tabelle", kBpassoz, "t"},
    {"bpassoz", "zeigen", kBpassoz, "z"},
    {"bpassoz", "fehlerkurve", kBpassoz, "f", true},
    {"bpassoz", "fehlerkurve_zwei", kBpassoz, "r -32768 0.5\nw\nf", true},
    {"bpassoz", "karte", kBpassozKarte, "k\n9", true},
    {"bpassoz", "innen", kBpassoz, "i"},
    {"bpassoz", "innen_karten", kBpassozKarte, "i\n5", true},
    {"bpassoz", "naechster", kBpassoz, "n"},
    {"bpassoz", "naechster_klein", kBpassozSchritte, "n", true},
    {"bpassoz", "daten", kBpassoz, "d daten.csv"},
    {"bpgitter", "hilfe", kBpgitter, "h", true},
    {"bpgitter", "weiter", kBpgitter, "w"},
    {"bpgitter", "ausfuehren", kBpgitter, "a 0.5 0.5"},
    {"bpgitter", "tabelle", kBpgitter, "t"},
    {"bpgitter", "tabelle_klein", "29\n5\n1\n0.5\n10\n0\nl\n", "t"},
    {"bpgitter", "zeigen", kBpgitter, "z"},
    {"bpgitter", "karte", kBpgitter, "k", true},
    {"bpgitter", "fehlerkurve", kBpgitter, "f", true},
    {"bpgitter", "innen", kBpgitter, "i\n25", true},
    {"bpgitter", "naechster", kBpgitter, "n"},
    {"bpgitter", "naechster_klein", "2\n2\n1\n0.5\n1\n0\nn\nn\nn\n", "n", true},
    {"bpgitter", "fehlerkurve_zwei", kBpgitter, "v 29 22 1 0.05 250 0\nl\nf", true},
    {"bpgitter", "daten", kBpgitter, "d daten.csv"},
    {"stufennetz", "hilfe", kStufennetz, "h", true},
    {"stufennetz", "ausfuehren", kStufennetz, "a 0.5 0.5"},
    {"stufennetz", "karte", kStufennetz, "k", true},
};

class Ansichten : public testing::TestWithParam<Ansicht> {};

void PrintTo(const Ansicht& a, std::ostream* aus) { *aus << a.fall(); }

std::vector<std::string> zeilen_von(const std::string& text) {
  std::vector<std::string> aus;
  std::istringstream strom(text);
  for (std::string zeile; std::getline(strom, zeile);) aus.push_back(zeile);
  return aus;
}

// The programs' own fixed formats of the weights: a row of entries like "w[1][1]=    2.00" or
// "w[1][1]= -1", or a row of bildbam's matrix ("%3d" each), as wide as the layer. They stay as they are.
bool gewichtszeile(const std::string& zeile) {
  static const std::regex eintraege(R"((\s*[a-z]+(\[\s*\d+\])+\s*=\s*\S+)+\s*)");
  static const std::regex zahlen(R"((\s*-?\d+)+\s*)");
  return std::regex_match(zeile, eintraege) || std::regex_match(zeile, zahlen);
}

// The lines a terminal shows: from a file no answer ends its question's line, so a question ("... ? ")
// ends one here.
std::vector<std::string> bildschirmzeilen(const std::string& ausgabe) {
  std::string text;
  for (std::size_t i = 0; i < ausgabe.size(); ++i) {
    text += ausgabe[i];
    if (ausgabe[i] == '?' && i + 1 < ausgabe.size() && ausgabe[i + 1] == ' ') text += '\n';
  }
  return zeilen_von(text);
}

TEST_P(Ansichten, PasstAufAchtzigMalVierundzwanzig) {
  const Ansicht& a = GetParam();
  Testordner ordner;
  // An image of 9 x 11 pixels for bildbam, 4 x 5 for bildhopfield (columns, then rows).
  std::string bild = "11\n9\n";
  for (int r = 0; r < 9; ++r) bild += r % 2 == 0 ? "X.X.X.X.X.X\n" : ".X.X.X.X.X.\n";
  schreibe_datei(ordner / "bild.txt", bild);
  schreibe_datei(ordner / "bild45.txt", "5\n4\n..X..\n.XXX.\nXXXXX\n.X.X.\n");
  schreibe_datei(ordner / "ein.txt", a.dialog + a.befehl + "\nb\n");
  Lauf lauf = starten(fs::path(PROGRAMME) / a.programm, ordner / "ein.txt", ordner.pfad());
  ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe;
  EXPECT_EQ(lauf.ausgabe.find("Fehler!"), std::string::npos) << lauf.ausgabe;

  for (const std::string& zeile : bildschirmzeilen(lauf.ausgabe)) {
    if (!gewichtszeile(zeile)) {
      EXPECT_LE(zeile.size(), 80u) << zeile;
    }
  }

  // The view: what stands between the menu before its command and the menu after it.
  const std::string menue = lauf.ausgabe.substr(lauf.ausgabe.rfind('\n', lauf.ausgabe.size() - 2));
  const std::size_t ende = lauf.ausgabe.size() - menue.size();
  const std::size_t anfang = lauf.ausgabe.rfind(menue, ende - 1);
  ASSERT_NE(anfang, std::string::npos);
  const std::string ansicht = lauf.ausgabe.substr(anfang + menue.size(), ende - anfang - menue.size());
  // The view and the menu (a blank line and its line) within 24 rows.
  if (a.zeilen) {
    EXPECT_LE(zeilen_von(ansicht).size() + 2, 24u) << ansicht;
  }
}

INSTANTIATE_TEST_SUITE_P(Alle, Ansichten, testing::ValuesIn(kAnsichten),
                         [](const testing::TestParamInfo<Ansicht>& info) { return info.param.fall(); });

}  // namespace
