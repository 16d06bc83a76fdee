/*
 * Checks umbrochen directly, without the printing wrapper: a table compares short texts exactly
 * with their expected lines, and a long generated message is measured line by line. The tests
 * share no state.
 */
#include "konsole/umbruch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// With einzug 4 and breite 13, nine columns remain, so "eins zwei" just fits and the blank at
// index 9 becomes the break. In the case with "aus . und X.", the blanks around the single "." are
// refused, which moves the break back to the one after "Zeichen".
TEST(Umbruch, AnLeerzeichenInnerhalbDerBreite) {
  const struct {
    const char* name;
    const char* text;
    std::size_t einzug;
    std::size_t breite;
    const char* erwartet;
  } faelle[] = {
      {"kurz bleibt, wie es ist", "\nzwei  Blanks bleiben \n", 0, 79, "\nzwei  Blanks bleiben \n"},
      {"genau die Breite", "abc def", 0, 7, "abc def"},
      {"ein Zeichen zu breit", "abc defg", 0, 7, "abc\ndefg"},
      {"jede Zeile fuer sich", "aa bb cc\ndd ee ff\n", 0, 5, "aa bb\ncc\ndd ee\nff\n"},
      {"Fortsetzung eingerueckt, erste Zeile ab dem Einzug", "eins zwei drei", 4, 13, "eins zwei\n    drei"},
      {"ein einzelnes Zeichen bleibt bei seinen Nachbarn", "Zeichen aus . und X.", 0, 14,
       "Zeichen\naus . und X."},
      {"ein zu langes Wort steht allein", "Datei sehr_langer_name ist da", 0, 10,
       "Datei\nsehr_langer_name\nist da"},
      {"Blanks am Bruch verschwinden", "abc   def", 0, 4, "abc\ndef"},
      {"ohne Leerzeichen kein Bruch", "abcdefgh", 0, 4, "abcdefgh"},
  };
  for (const auto& fall : faelle) {
    EXPECT_EQ(umbrochen(fall.text, fall.einzug, fall.breite), fall.erwartet) << fall.name;
  }
}

TEST(Umbruch, KeineZeileBreiterAlsNeunundsiebzig) {
  std::string text = "\nFehler! Die Datei";
  for (int i = 0; i < 40; ++i) text += " wort" + std::to_string(i);
  text += ".\n";
  const std::string aus = umbrochen(text);
  std::size_t anfang = 0;
  for (std::size_t ende; (ende = aus.find('\n', anfang)) != std::string::npos; anfang = ende + 1) {
    EXPECT_LE(ende - anfang, kZeilenbreite);
  }
  // Nothing lost: the words are the same, blanks and line ends aside.
  std::string ohne = aus, vorher = text;
  // This comparison works because the words are one blank apart and einzug is 0: each break then
  // replaces exactly one character.
  for (char& z : ohne) z = z == '\n' ? ' ' : z;
  for (char& z : vorher) z = z == '\n' ? ' ' : z;
  EXPECT_EQ(ohne, vorher);
}

}  // namespace
