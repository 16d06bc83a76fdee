// The weight file: what a load accepts and refuses, the text a save writes, and the cells in file order.
#include "konsole/gewichtsdatei.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testhilfe/dateien.h"
#include "testhilfe/quelle.h"

namespace fs = std::filesystem;

namespace {

// These counts do not fix how many values follow: gewichte_lesen takes that from the length of the
// vector it gets, four in the tests using this table.
const Dimension kDimensionen[] = {{2, "n %2d %2d"}, {3, "q %2d %2d"}, {1, "m %2d %2d"}};

// `dimension_nr` and `dateiwert` are compared only for `dimension_falsch`; in the other rows their
// zeros are not checked.
struct LadeFall {
  const char* name;
  const char* inhalt;
  Ladefehler fehler;
  std::size_t dimension_nr;
  std::int16_t dateiwert;
};

// Loads `inhalt` as the text of a weight file with the counts of kDimensionen.
Ladebefund laden(const std::string& inhalt, std::vector<float>& werte) {
  Quelle datei(inhalt, true);
  return gewichte_lesen<float>(*datei, kDimensionen, werte);
}

// googletest builds a new fixture for each test, so each has its own `ordner` object.
class Gewichtsdatei_ : public testing::Test {
 protected:
  Testordner ordner;
};

TEST_F(Gewichtsdatei_, LadenPrueftDimensionenUndVollstaendigkeit) {
  // Some rows are picked so that a careless reader would pass them. 65538 cut to 16 bits is 2, the
  // expected n, yet it must be refused. In "2\r31" a dropped carriage return would give 231 as the
  // first count instead of 2 and then 31. In the Ctrl-Z rows the character after \x1a must not be
  // a hexadecimal digit, or the compiler would take it into the escape.
  const LadeFall faelle[] = {
      {"passend", "2\n3\n1\n1\n2\n3\n4\n", Ladefehler::keiner, 0, 0},
      {"mit CRLF und Leerzeichen", "2\r\n 3\r\n1\r\n1\r\n2 3\r\n\r\n4", Ladefehler::keiner, 0, 0},
      {"Leerraum nach dem letzten Wert", "2\n3\n1\n1\n2\n3\n4\n\n \t\r\n\n", Ladefehler::keiner, 0, 0},
      {"Strg-Z nach dem letzten Wert", "2\n3\n1\n1\n2\n3\n4\n\x1airgendwas\n", Ladefehler::keiner, 0, 0},
      {"ueberzaehlige Zeilen", "2\n3\n1\n1\n2\n3\n4\n5\nirgendwas\n", Ladefehler::ueberzaehlig, 0, 0},
      {"ein Wert zu viel", "2\n3\n1\n1\n2\n3\n4\n5\n", Ladefehler::ueberzaehlig, 0, 0},
      {"Text nach Leerzeilen", "2\n3\n1\n1\n2\n3\n4\n\n\n  x", Ladefehler::ueberzaehlig, 0, 0},
      {"Rest am letzten Wert", "2\n3\n1\n1\n2\n3\n4 5\n", Ladefehler::ueberzaehlig, 0, 0},
      {"Wert mit Buchstaben dahinter", "2\n3\n1\n1\n3.5abc\n3\n4\n", Ladefehler::unvollstaendig, 0, 0},
      {"Dimension ueber 16 Bit", "65538\n3\n1\n1\n2\n3\n4\n", Ladefehler::unvollstaendig, 0, 0},
      {"Dimension nicht ganz", "2\n3.0\n1\n1\n2\n3\n4\n", Ladefehler::unvollstaendig, 0, 0},
      {"n falsch", "3\n9\n9\n", Ladefehler::dimension_falsch, 0, 3},
      {"q falsch, m auch", "2\n4\n2\n", Ladefehler::dimension_falsch, 1, 4},
      {"m falsch", "2\n3\n2\n", Ladefehler::dimension_falsch, 2, 2},
      {"leer", "", Ladefehler::unvollstaendig, 0, 0},
      {"Dimension keine Zahl", "2\nq\n1\n", Ladefehler::unvollstaendig, 0, 0},
      {"endet vorzeitig", "2\n3\n1\n1\n2\n", Ladefehler::unvollstaendig, 0, 0},
      {"Wert keine Zahl", "2\n3\n1\n1\nzwei\n3\n4\n", Ladefehler::unvollstaendig, 0, 0},
      {"Strg-Z beendet den Text", "2\n3\n1\n1\n2\x1a\n3\n4\n", Ladefehler::unvollstaendig, 0, 0},
      // A carriage return of its own separates two values, as every line end does.
      {"nur CR als Zeilenende", "2\r3\r1\r1\r2\r3\r4\r", Ladefehler::keiner, 0, 0},
      {"CR mitten in der Zeile", "2\n3\n1\n1\n2\n3\r4\n", Ladefehler::keiner, 0, 0},
      {"CR trennt einen Wert zu viel ab", "2\n3\n1\n1\n2\n3\n4\r5\n", Ladefehler::ueberzaehlig, 0, 0},
      {"CR trennt eine Dimension", "2\r31\n1\n2\n", Ladefehler::dimension_falsch, 1, 31},
  };
  for (const LadeFall& fall : faelle) {
    // The start value -1 appears in no accepted result, so a slot the load left out would show.
    std::vector<float> werte(4, -1.0f);
    Ladebefund befund = laden(fall.inhalt, werte);
    EXPECT_EQ(befund.fehler, fall.fehler) << fall.name;
    if (fall.fehler == Ladefehler::dimension_falsch) {
      EXPECT_EQ(befund.dimension_nr, fall.dimension_nr) << fall.name;
      EXPECT_EQ(befund.dateiwert, fall.dateiwert) << fall.name;
    }
    if (fall.fehler == Ladefehler::keiner) {
      EXPECT_EQ(werte, (std::vector<float>{1, 2, 3, 4})) << fall.name;
    }
  }
}

// Whatever follows the last value, the load ends at its first character that is no white space: a file
// with gigabytes after its values is refused at once. What the reader left unread shows it.
TEST_F(Gewichtsdatei_, LadenEndetAmErstenZeichenNachDemLetztenWert) {
  // `werte` ends right at the digit 4, without a line end, so that each case decides what touches
  // the last value. `viel` is 4194304 null characters.
  const std::string werte = "2\n3\n1\n1\n2\n3\n4", viel(1 << 22, '\0');
  // In the first two cases the refusing character itself still counts as unread, so all of
  // `viel.size()` remains. In the third the word consists of the 4 and the nulls after it:
  // kLaengstesWort characters are taken, one of them the 4, which leaves viel.size() -
  // (kLaengstesWort - 1).
  const struct {
    const char* name;
    std::string inhalt;
    Ladefehler fehler;
    std::size_t ungelesen;
  } faelle[] = {
      {"Nullzeichen nach dem Zeilenende", werte + "\n\n" + viel, Ladefehler::ueberzaehlig, viel.size()},
      {"Buchstaben nach Leerzeichen", werte + " " + std::string(viel.size(), 'x'), Ladefehler::ueberzaehlig,
       viel.size()},
      // The last value's word is refused once it is longer than any number.
      {"Nullzeichen am letzten Wert", werte + viel, Ladefehler::unvollstaendig,
       viel.size() - Eingabe::kLaengstesWort + 1},
  };
  for (const auto& fall : faelle) {
    std::vector<float> gelesen(4);
    Quelle datei(fall.inhalt, true);
    EXPECT_EQ(gewichte_lesen<float>(*datei, kDimensionen, gelesen).fehler, fall.fehler) << fall.name;
    // The remainder is asked for after the load above has finished with the same source; a load
    // that read on to the end would leave 0.
    EXPECT_EQ(datei.rest().size(), fall.ungelesen) << fall.name;
  }
}

struct GanzzahlFall {
  const char* name;
  const char* inhalt;
  Ladefehler fehler;
  std::vector<std::int16_t> werte;  // when loaded
};

// A file of integer weights with n = 2, m = 1 and two values: every value one whole 16-bit integer, and
// nothing after the last.
TEST_F(Gewichtsdatei_, LadenGanzzahligerWerte) {
  const Dimension dimensionen[] = {{2, ""}, {1, ""}};
  // The numbers just outside the range would look valid if cut to 16 bits: 65537 becomes 1, 70000
  // becomes 4464 and -32769 becomes 32767. A dimension of 65537 must count as no number of its
  // kind, not as a differing dimension. 2.9 and 1e3 show that a real number is refused whole
  // instead of being read up to its first foreign character.
  const GanzzahlFall faelle[] = {
      {"Grenzen von 16 Bit", "2\n1\n-32768\n32767\n", Ladefehler::keiner, {-32768, 32767}},
      {"Vorzeichen und Nullen", "2\n1\n+00005\n-0\n", Ladefehler::keiner, {5, 0}},
      {"Wert 65537", "2\n1\n65537\n1\n", Ladefehler::unvollstaendig, {}},
      {"Wert 70000", "2\n1\n1\n70000\n", Ladefehler::unvollstaendig, {}},
      {"Wert 32768", "2\n1\n32768\n1\n", Ladefehler::unvollstaendig, {}},
      {"Wert -32769", "2\n1\n1\n-32769\n", Ladefehler::unvollstaendig, {}},
      {"Dimension 65537", "65537\n1\n1\n1\n", Ladefehler::unvollstaendig, {}},
      {"Wert 2.9", "2\n1\n2.9\n1\n", Ladefehler::unvollstaendig, {}},
      {"Wert 1e3", "2\n1\n1e3\n1\n", Ladefehler::unvollstaendig, {}},
      {"nur ein Vorzeichen", "2\n1\n-\n1\n", Ladefehler::unvollstaendig, {}},
      {"Wert 3.5abc", "2\n1\n1\n3.5abc\n", Ladefehler::unvollstaendig, {}},
      {"ein Wert zu viel", "2\n1\n1\n1\n1\n", Ladefehler::ueberzaehlig, {}},
      {"Text danach", "2\n1\n1\n1\nende\n", Ladefehler::ueberzaehlig, {}},
  };
  for (const GanzzahlFall& fall : faelle) {
    // No accepted row expects a 7, so an untouched slot would fail the comparison.
    std::vector<std::int16_t> werte(2, 7);
    Quelle datei(fall.inhalt, true);
    Ladebefund befund = gewichte_lesen<std::int16_t>(*datei, dimensionen, werte);
    EXPECT_EQ(befund.fehler, fall.fehler) << fall.name;
    if (fall.fehler == Ladefehler::keiner) {
      EXPECT_EQ(werte, fall.werte) << fall.name;
    }
  }
}

// The round trip keeps six decimals, not the full float: 0.1234567 comes back as 0.123457, and
// 1e-7 as 0.
TEST_F(Gewichtsdatei_, SpeichernUndLadenGibtSechsStellenZurueck) {
  std::vector<float> werte = {0.1234567f, -2.5f, 1e-7f, -0.0000004f};
  fs::path pfad = ordner / "rund.txt";
  // ASSERT ends the test here on failure, since the lines below need the file.
  ASSERT_TRUE(gewichte_schreiben<float>(pfad, kDimensionen, werte));
  EXPECT_EQ(lies_datei(pfad), "2\n3\n1\n0.123457\n-2.500000\n0.000000\n-0.000000\n");
  std::vector<float> zurueck(4);
  EXPECT_EQ(laden(lies_datei(pfad), zurueck).fehler, Ladefehler::keiner);
  // -0.0f and 0.0f compare equal, so this line does not check the sign of the last value; the
  // comparison of the text above does, with "-0.000000".
  EXPECT_EQ(zurueck, (std::vector<float>{0.123457f, -2.5f, 0.0f, -0.0f}));
}

// Integer weights are written without decimals: the two counts, then the six values in the order
// of the vector.
TEST_F(Gewichtsdatei_, GanzzahligeWerte) {
  const Dimension dimensionen[] = {{3, ""}, {2, ""}};
  std::vector<std::int16_t> werte = {1, -1, 1, -1, 1, -1};
  fs::path pfad = ordner / "bam.txt";
  ASSERT_TRUE(gewichte_schreiben<std::int16_t>(pfad, dimensionen, werte));
  EXPECT_EQ(lies_datei(pfad), "3\n2\n1\n-1\n1\n-1\n1\n-1\n");
}

TEST(Zellen, SammelnUndVerteilenInDateireihenfolge) {
  // w[i][p] with p outer and i inner, as the backpropagation file holds it.
  float w[3][4] = {};
  // Each value names its own cell, 23 being w[2][3], so a wrong order can be read off the result.
  // Row 0 and column 0 stay zero.
  for (int i = 1; i <= 2; ++i)
    for (int p = 1; p <= 3; ++p) w[i][p] = float(10 * i + p);
  // The next p is one element on, the next i a whole row of four. The last offset is 2 * 1 + 1 * 4
  // = 6, which leads from w[1][1] to w[2][3].
  const Zellen<float> zellen[] = {{&w[1][1], 3, 1, 2, 4}};
  std::vector<float> werte = werte_sammeln<float>(zellen);
  EXPECT_EQ(werte, (std::vector<float>{11, 21, 12, 22, 13, 23}));
  // The changed sign tells values written back from those that were there before.
  for (float& v : werte) v = -v;
  werte_verteilen<float>(zellen, werte);
  EXPECT_EQ(w[2][3], -23);
  EXPECT_EQ(w[1][2], -12);
  // A cell outside the rectangle must keep its value.
  EXPECT_EQ(w[0][0], 0);
}

}  // namespace
