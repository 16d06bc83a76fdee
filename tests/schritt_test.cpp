// n (naechster Schritt) typed t times is one cycle of learning: the cycle reports, the weights that z
// shows, the error curve of f and the saved weight file are those of l (bpgitter) or w (bpassoz) with
// as many cycles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

struct Schrittfall {
  const char* name;
  const char* programm;
  std::string vorher;  // the dialog (s_max = 2) and what comes before the learning
  int t;               // associations per cycle
  const char* zyklen;  // the command that runs s_max = 2 cycles
};

const Schrittfall kFaelle[] = {
    {"bpgitter", "bpgitter", "3\n3\n1\n0.5\n2\n0\n", 9, "l"},
    {"bpgitter_zufall", "bpgitter", "2\n2\n2\n0.3\n2\n0\nr 5 1\n", 4, "l"},
    // XOR from random start weights (r after l, which sets the cycle count to 0 again).
    {"bpassoz", "bpassoz", "2\n2\n1\n4\n1\n0.5\n2\n0\nl\n0 0 0\n0 1 1\n1 0 1\n1 1 0\nr 7 1\n", 4, "w"},
    {"bpassoz_zwei_ausgaben", "bpassoz",
     "3\n4\n2\n3\n1.5\n0.2\n2\n0\nl\n0 1 1 1 0\n1 0 1 0 1\n1 1 0 1 1\nr -3 2\n", 3, "w"},
};

// The progress reports "Es wurden bereits ... Lernzyklen" with their error line, in order.
std::string zwischenstaende(const std::string& ausgabe) {
  std::string berichte;
  for (std::size_t stelle = 0; (stelle = ausgabe.find("Es wurden bereits", stelle)) != std::string::npos;) {
    const std::size_t ende = ausgabe.find('\n', ausgabe.find('\n', stelle) + 1);
    berichte += ausgabe.substr(stelle, ende - stelle) + "\n";
    stelle = ende;
  }
  return berichte;
}

class Schritte : public testing::TestWithParam<Schrittfall> {};

void PrintTo(const Schrittfall& fall, std::ostream* aus) { *aus << fall.name; }

TEST_P(Schritte, TMalNIstEinLernzyklus) {
  const Schrittfall& fall = GetParam();
  const std::string danach = "z\nf\ns gew.txt\nb\n";
  std::string schritte;
  for (int k = 0; k < 2 * fall.t; ++k) schritte += "n\n";
  Testordner ordner;
  auto laufen = [&](const std::string& lernen) {
    schreibe_datei(ordner / "ein.txt", fall.vorher + lernen + danach);
    Lauf lauf = starten(fs::path(PROGRAMME) / fall.programm, ordner / "ein.txt", ordner.pfad());
    EXPECT_EQ(lauf.status, 0);
    return std::pair{lauf.ausgabe, lies_datei(ordner / "gew.txt")};
  };
  const auto [schrittweise, datei_schrittweise] = laufen(schritte);
  const auto [zyklisch, datei_zyklisch] = laufen(std::string(fall.zyklen) + "\n");

  EXPECT_NE(zwischenstaende(schrittweise), "");
  EXPECT_EQ(zwischenstaende(schrittweise), zwischenstaende(zyklisch));
  // From z on, through f and s, the same bytes.
  const auto ab_zeigen = [](const std::string& ausgabe) {
    const std::size_t stelle = ausgabe.rfind("Die Gewichte w[i][p] lauten");
    return stelle == std::string::npos ? std::string() : ausgabe.substr(stelle);
  };
  EXPECT_NE(ab_zeigen(schrittweise).find("nach        2 Lernzyklen"), std::string::npos);
  // The curve, of one run or with the run before it.
  EXPECT_NE(ab_zeigen(schrittweise).find("(summierter quadrierter Fehler)"), std::string::npos);
  EXPECT_EQ(ab_zeigen(schrittweise), ab_zeigen(zyklisch));
  EXPECT_EQ(datei_schrittweise, datei_zyklisch);
}

INSTANTIATE_TEST_SUITE_P(NaechsterSchritt, Schritte, testing::ValuesIn(kFaelle),
                         [](const testing::TestParamInfo<Schrittfall>& info) { return info.param.name; });

}  // namespace
