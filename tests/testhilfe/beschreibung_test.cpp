// The reader of the description files against the format of tools/beschreibung.py.
#include "testhilfe/beschreibung.h"

#include <gtest/gtest.h>

#include "testhilfe/dateien.h"

namespace {

// One text combines a carriage return, empty lines inside and after a block, a key with no block
// lines and a last line without a line end.
TEST(Beschreibung, LiestZeilenUndBloecke) {
  Testordner ordner;
  schreibe_datei(ordner / "p.txt",
                 "# a comment\n"
                 "zweck:  one line, blanks around it dropped  \r\n"
                 "dialog:\n  2\n\n    3 indented\n\n\n"
                 "leer:\n"
                 "zeigen: a 0.5 0.5");
  const Beschreibung b(ordner / "p.txt");
  std::string wert;
  ASSERT_TRUE(b.pflicht("zweck", "", &wert));
  EXPECT_EQ(wert, "one line, blanks around it dropped");
  // A block keeps its inner empty lines and loses those after its last line.
  ASSERT_TRUE(b.pflicht("dialog", "", &wert));
  // The 3 has four blanks before it in the file; two are the block's indentation, so two remain.
  EXPECT_EQ(wert, "2\n\n  3 indented\n");
  ASSERT_TRUE(b.pflicht("zeigen", "", &wert));
  EXPECT_EQ(wert, "a 0.5 0.5");
  // An empty block counts as missing.
  EXPECT_FALSE(b.pflicht("leer", "", &wert));
  EXPECT_EQ(b.wahlweise("leer"), std::nullopt);
  EXPECT_EQ(b.wahlweise("fehlt"), std::nullopt);
  EXPECT_EQ(b.wahlweise("zeigen"), "a 0.5 0.5");
}

// No case defines 'dialog', so pflicht fails in each one, and the message shows whether the format
// or the absent key was the reason. The last case is well formed and reaches the search for the
// key.
TEST(Beschreibung, FehlerNennenDateiUndZeile) {
  Testordner ordner;
  const struct {
    const char* inhalt;
    const char* meldung;
  } faelle[] = {
      {"a: 1\na: 2\n", "p.txt:2: the key 'a' stands twice"},
      {"a:\n  x\na: 2\n", "p.txt:3: the key 'a' stands twice"},
      {"a: 1\n b: 2\n",
       "p.txt:2: expected 'key: value', a comment or a block line indented by two blanks, not ' b: 2'"},
      {"a b: 1\n", "p.txt:1: expected"},
      {"zweck: da\n", "p.txt has no 'dialog': for the test"},
  };
  for (const auto& fall : faelle) {
    schreibe_datei(ordner / "p.txt", fall.inhalt);
    std::string wert;
    const testing::AssertionResult ergebnis =
        Beschreibung(ordner / "p.txt").pflicht("dialog", "for the test", &wert);
    EXPECT_FALSE(ergebnis);
    // Searched for as a part, since the message begins with the path of the test folder, which
    // differs between runs.
    EXPECT_NE(std::string(ergebnis.message()).find(fall.meldung), std::string::npos) << ergebnis.message();
  }
  // A null `wert` is allowed here because pflicht returns the reading error before it would write
  // the value.
  const testing::AssertionResult ergebnis = Beschreibung(ordner / "fehlt.txt").pflicht("a", "", nullptr);
  EXPECT_NE(std::string(ergebnis.message()).find("fehlt.txt is missing"), std::string::npos)
      << ergebnis.message();
}

}  // namespace
