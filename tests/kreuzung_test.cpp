// Weight files pass between sibling programs: one program saves, another loads the same file and shows
// the same weights.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

// What a program is typed to save its weights to gew.txt, and to load gew.txt and show the weights.
struct Dialoge {
  std::string speichern;
  std::string laden;
};

const std::map<std::string, Dialoge> kDialoge = {
    // AND learned: w = (2, 1), theta = 3.
    {"perzeptron",
     {"2\n1\n4\n100\nl\n0 0 0\n0 1 0\n1 0 0\n1 1 1\ns gew.txt\nb\n", "2\n1\n4\n100\ne gew.txt\nz\nb\n"}},
    // One perceptron step: w = (-1, -1), theta = 1.
    {"perzeptron1", {"2\n1\nl 1 1 0\ns gew.txt\nb\n", "2\n1\ne gew.txt\nz\nb\n"}},
    // Hebb with x = (1, 2), y = 3: w = (3, 6), theta = 0.
    {"linassoz", {"2\n1\nl 1 2 3\ns gew.txt\nb\n", "2\n1\ne gew.txt\nz\nb\n"}},
    // Backpropagation with n = 2, q = 2, m = 1, trained 5 cycles on the 3 x 3 grid (bpgitter) or on four
    // typed associations (bpassoz).
    {"bpgitter", {"2\n3\n1\n0.5\n5\n0\nl\ns gew.txt\nb\n", "2\n3\n1\n0.5\n5\n0\ne gew.txt\nz\nb\n"}},
    {"bpassoz",
     {"2\n2\n1\n4\n1\n0.5\n5\n0\nl\n0 0 0\n0 1 1\n1 0 1\n1 1 0\ns gew.txt\nb\n",
      "2\n2\n1\n4\n1\n0.5\n5\n0\ne gew.txt\nz\nb\n"}},
    // Both memories with 2 input and 3 output units, after storing x = (1, -1), y = (1, -1, 1); bildbam
    // takes the pair from the image files a.txt and b.txt that every working folder holds.
    {"bam", {"2\n3\nl 1 -1 1 -1 1\ns gew.txt\nb\n", "2\n3\ne gew.txt\nz\nb\n"}},
    {"bildbam", {"1\n2\n1\n3\nl\na.txt\nb.txt\ns gew.txt\nb\n", "1\n2\n1\n3\ne gew.txt\nz\nb\n"}},
};

// The weights as the receiver shows them.
constexpr const char* kUndZeilen = "w[1][1]=    2.00   w[2][1]=    1.00   \n";
constexpr const char* kSchrittZeilen = "w[1][1]=   -1.00   w[2][1]=   -1.00   \n";
constexpr const char* kHebbZeilen = "w[1][1]=    3.00   w[2][1]=    6.00   \n";
constexpr const char* kGitterZeilen =
    "w[1][1]= -0.8241   w[2][1]= -0.3536   \nw[1][2]= -0.8241   w[2][2]= -0.3536   \n";
constexpr const char* kBamZeilen =
    "w[1][1]=  1 w[2][1]= -1 \nw[1][2]= -1 w[2][2]=  1 \nw[1][3]=  1 w[2][3]= -1 \n";
constexpr const char* kBildbamZeilen = " 1 -1 \n-1  1 \n 1 -1 \n";

struct Kreuzung {
  const char* sender;
  const char* empfaenger;
  const char* erwartet;  // what the receiver must show
  std::string name() const { return std::string(sender) + "_nach_" + empfaenger; }
};

const Kreuzung kKreuzungen[] = {
    {"bam", "bildbam", kBildbamZeilen},
    {"bildbam", "bam", kBamZeilen},
    {"perzeptron", "perzeptron1", kUndZeilen},
    {"perzeptron", "linassoz", kUndZeilen},
    {"perzeptron1", "perzeptron", kSchrittZeilen},
    {"perzeptron1", "linassoz", kSchrittZeilen},
    {"linassoz", "perzeptron", kHebbZeilen},
    {"linassoz", "perzeptron1", kHebbZeilen},
    {"bpgitter", "bpassoz", kGitterZeilen},
};

class Gewichtskreuzung : public testing::TestWithParam<Kreuzung> {};

void PrintTo(const Kreuzung& k, std::ostream* aus) { *aus << k.name(); }

Lauf laufen(const fs::path& ordner, const std::string& programm, const std::string& eingabe) {
  fs::path datei = ordner / (programm + ".ein");
  schreibe_datei(datei, eingabe);
  return starten(fs::path(PROGRAMME) / programm, datei, ordner);
}

TEST_P(Gewichtskreuzung, EmpfaengerZeigtDieGespeichertenGewichte) {
  const Kreuzung& k = GetParam();
  Testordner ordner;
  schreibe_datei(ordner / "a.txt", "2\n1\nX.\n");
  schreibe_datei(ordner / "b.txt", "3\n1\nX.X\n");

  Lauf sender = laufen(ordner.pfad(), k.sender, kDialoge.at(k.sender).speichern);
  ASSERT_EQ(sender.status, 0);
  ASSERT_TRUE(fs::exists(ordner / "gew.txt"));
  Lauf empfaenger = laufen(ordner.pfad(), k.empfaenger, kDialoge.at(k.empfaenger).laden);
  EXPECT_EQ(empfaenger.status, 0);
  EXPECT_EQ(empfaenger.ausgabe.find("Fehler!"), std::string::npos) << empfaenger.ausgabe;
  EXPECT_NE(empfaenger.ausgabe.find(k.erwartet), std::string::npos) << empfaenger.ausgabe;
}

INSTANTIATE_TEST_SUITE_P(Geschwister, Gewichtskreuzung, testing::ValuesIn(kKreuzungen),
                         [](const testing::TestParamInfo<Kreuzung>& info) { return info.param.name(); });

// bpassoz's file loads in bpgitter and shows the weights bpassoz learned: compare both displays.
TEST(Gewichtskreuzung, BpassozNachBpgitter) {
  Testordner ordner;
  // Saved, then shown before the end.
  std::string speichern_und_zeigen = kDialoge.at("bpassoz").speichern;
  speichern_und_zeigen.insert(speichern_und_zeigen.size() - 2, "z\n");
  Lauf sender = laufen(ordner.pfad(), "bpassoz", speichern_und_zeigen);
  ASSERT_EQ(sender.status, 0);
  Lauf empfaenger = laufen(ordner.pfad(), "bpgitter", kDialoge.at("bpgitter").laden);
  EXPECT_EQ(empfaenger.ausgabe.find("Fehler!"), std::string::npos) << empfaenger.ausgabe;
  // The value lines of the last display, without its headings (which carry the cycle count).
  auto gewichtszeilen = [](const std::string& text) {
    std::istringstream zeilen(text.substr(text.rfind("Die Gewichte w[i][p]")));
    std::string werte;
    for (std::string zeile; std::getline(zeilen, zeile);) {
      if (zeile.starts_with("w[") || zeile.starts_with("theta[") || zeile.starts_with("g["))
        werte += zeile + "\n";
    }
    return werte;
  };
  std::string gesendet = gewichtszeilen(sender.ausgabe);
  EXPECT_NE(gesendet.find("g[2][1]="), std::string::npos);
  // bpassoz shows the weights as learned, bpgitter as read back with six decimals; at four decimals
  // in the display they agree.
  EXPECT_EQ(gewichtszeilen(empfaenger.ausgabe), gesendet);
}

// A noisy copy made by r is the same file in both image programs, for the same image, share and seed,
// and each program reads the other's copy back (here as the image of a recall).
TEST(Rauschkreuzung, GleicheKopieInBeidenBildprogrammen) {
  Testordner ordner;
  const std::string haus = "5\n4\n..X..\n.XXX.\nXXXXX\n.X.X.\n";
  schreibe_datei(ordner / "haus.txt", haus);
  struct Rauschen {
    const char* prozent;
    const char* startwert;
  };
  for (Rauschen r : {Rauschen{"30", "-7"}, Rauschen{"12.5", "0"}, Rauschen{"100", "32767"}}) {
    const std::string befehl = std::string("r\nhaus.txt\n") + r.prozent + "\n" + r.startwert + "\n";
    Lauf bam = laufen(ordner.pfad(), "bildbam", "4\n5\n1\n1\n" + befehl + "bam.txt\nb\n");
    Lauf hopfield = laufen(ordner.pfad(), "bildhopfield", "4\n5\n" + befehl + "hopfield.txt\nb\n");
    ASSERT_EQ(bam.status, 0);
    ASSERT_EQ(hopfield.status, 0);
    const std::string kopie = lies_datei(ordner / "bam.txt");
    EXPECT_EQ(kopie, lies_datei(ordner / "hopfield.txt")) << r.prozent << " %, Startwert " << r.startwert;
    EXPECT_NE(kopie, haus) << r.prozent << " %, Startwert " << r.startwert;
    Lauf zurueck_bam = laufen(ordner.pfad(), "bildbam", "4\n5\n1\n1\na\nhopfield.txt\nb\n");
    Lauf zurueck_hopfield = laufen(ordner.pfad(), "bildhopfield", "4\n5\na\nbam.txt\nb\n");
    EXPECT_EQ(zurueck_bam.ausgabe.find("Fehler!"), std::string::npos) << zurueck_bam.ausgabe;
    EXPECT_EQ(zurueck_hopfield.ausgabe.find("Fehler!"), std::string::npos) << zurueck_hopfield.ausgabe;
  }
}

}  // namespace
