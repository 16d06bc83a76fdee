// The image reader over small image files: which pixels it sets, what it echoes, and when it refuses.
#include "bild/bilddatei.h"

#include <gtest/gtest.h>

#include <string>

#include "testhilfe/quelle.h"

namespace {

struct BildFall {
  const char* name;
  const char* datei;
  bool gelesen;
  const char* pixel;  // pixels 1..15 afterwards: '.' for -1, 'X' for +1, '?' for untouched
  const char* echo;   // everything printed
};

// 3 rows of 5 columns; every pixel starts at 7 so that untouched pixels show.
const BildFall kFaelle[] = {
    {"wohlgeformt", "5\n3\n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.",
     "\n.X.X.\nXXXXX\n.X.X.\n\n\n\n\n\n"},
    {"mit CRLF", "5\r\n3\r\n.X.X.\r\nXXXXX\r\n.X.X.\r\n", true, ".X.X.XXXXX.X.X.",
     "\n.X.X.\nXXXXX\n.X.X.\n\n\n\n\n\n"},
    {"Zaehler auf einer Zeile", "  5 3\n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.",
     "\n.X.X.\nXXXXX\n.X.X.\n\n\n\n\n\n"},
    // The blank takes position 1, so every pixel moves one on and the last falls beyond the image.
    {"Leerzeichen nach der Zeilenzahl", "5\n3 \n.X.X.\nXXXXX\n.X.X.\n", true, "?.X.X.XXXXX.X.X",
     " \n.X.X.\nXXXXX\n.X.X.\n\n\n\n\n"},
    {"kleines x", "5\n3\n.x.X.\nXXXXX\n.X.X.\n", true, ".?.X.XXXXX.X.X.",
     "\n.x.X.\nXXXXX\n.X.X.\n\n\n\n\n\n"},
    {"Spalten falsch", "4\n3\n....\n....\n....\n", false, "???????????????",
     "\nFehler! Spalten in Datei  4 statt  5 \n"},
    {"beide Zaehler falsch", "4\n2\n....\n....\n", false, "???????????????",
     "\nFehler! Spalten in Datei  4 statt  5 \n"},
    {"Zeilen falsch", "5\n2\n.....\n.....\n", false, "???????????????",
     "\nFehler! Zeilen in Datei  2 statt  3 \n"},
    {"Spaltenzahl keine Zahl", "fuenf\n3\n", false, "???????????????",
     "\nFehler! In der Bilddatei test.txt steht keine Spaltenzahl.\n"},
    {"Zeilenzahl fehlt", "5\n", false, "???????????????",
     "\nFehler! In der Bilddatei test.txt steht keine Zeilenzahl.\n"},
    // The last pixel character is read again for each of the cols + 1 reads left.
    {"ohne letztes Zeilenende", "5\n3\n.X.X.\nXXXXX\n.X.X.", true, ".X.X.XXXXX.X.X.",
     "\n.X.X.\nXXXXX\n.X.X......."},
    {"weniger Zeilen", "5\n3\n.X.X.\nXXXXX\n", true, ".X.X.XXXXX?????",
     "\n.X.X.\nXXXXX\n\n\n\n\n\n\n\n\n\n\n\n"},
    {"Strg-Z beendet den Text", "5\n3\n.X.X.\nXXXXX\n\x1a.X.X.\n", true, ".X.X.XXXXX?????",
     "\n.X.X.\nXXXXX\n\n\n\n\n\n\n\n\n\n\n\n"},
    // The extra reads take the text after the last row, beyond the image.
    {"Text danach", "5\n3\n.X.X.\nXXXXX\n.X.X.\nXX..X..\n", true, ".X.X.XXXXX.X.X.",
     "\n.X.X.\nXXXXX\n.X.X.\nXX..X"},
    // Nothing to repeat after the row count: each read counts as a newline.
    {"endet nach der Zeilenzahl", "5\n3", true, "???????????????",
     "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"},
};

std::string als_text(const std::int16_t* pixel) {
  std::string text;
  for (int k = 1; k <= 15; ++k)
    text += pixel[k] == -1 ? '.' : pixel[k] == 1 ? 'X' : pixel[k] == 7 ? '?' : '#';
  return text;
}

TEST(BildLesen, Dateiformen) {
  for (const BildFall& fall : kFaelle) {
    // Two positions more than the image, to show that nothing is stored beyond it.
    std::int16_t pixel[18];
    for (std::int16_t& p : pixel) p = 7;
    testing::internal::CaptureStdout();
    Quelle datei(fall.datei, true);
    bool gelesen = bild_lesen_aus(*datei, "test.txt", pixel, 3, 5);
    std::fflush(stdout);
    std::string echo = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gelesen, fall.gelesen) << fall.name;
    EXPECT_EQ(als_text(pixel), fall.pixel) << fall.name;
    EXPECT_EQ(echo, fall.echo) << fall.name;
    EXPECT_EQ(pixel[0], 7) << fall.name;
    EXPECT_EQ(pixel[16], 7) << fall.name;
    EXPECT_EQ(pixel[17], 7) << fall.name;
  }
}

TEST(BildZeigen, NullUndMinusEinsAlsPunkt) {
  const std::int16_t pixel[] = {99, -1, 1, 0, 1, 5, -7};
  testing::internal::CaptureStdout();
  bild_zeigen(pixel, 2, 3);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n.X.\nXX.\n");
}

}  // namespace
