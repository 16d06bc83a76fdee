// The image reader over small image files: which pixels it sets, what it echoes, and when it refuses.
#include "bild/bilddatei.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "testhilfe/quelle.h"

namespace {

using namespace std::string_view_literals;

// One file text with what the reader must make of it: return value, pixels and printed text. The
// one test Dateiformen walks a table of these, so a new file form needs a new entry and no new
// code.
struct BildFall {
  // Shown with each failed expectation, since all entries run inside the same test and would
  // otherwise look alike.
  const char* name;
  // A view with its own length, because a file text may contain a zero character. The entry
  // "Nullzeichen" uses the sv suffix for this; a plain literal would be cut at the zero, after
  // "XX" in the second row.
  std::string_view datei;
  // The expected return value: true for a file taken as an image, false for a refused one.
  bool gelesen;
  const char* pixel;  // pixels 1..15 afterwards: '.' for -1, 'X' for +1, '?' for untouched
  const char* echo;   // everything printed
};

// The form als_text gives an image of 3 * 5 = 15 pixels that still hold their starting value.
constexpr const char* kUnberuehrt = "???????????????";
// One empty line, the three rows, then five empty lines for the five columns. Of the six line ends
// after the last row, the first ends that row.
constexpr const char* kBildEcho = "\n.X.X.\nXXXXX\n.X.X.\n\n\n\n\n\n";

// 3 rows of 5 columns; every pixel starts at 7 so that untouched pixels show. A refused file prints
// only its message and leaves every pixel as it was.
const BildFall kFaelle[] = {
    {"wohlgeformt", "5\n3\n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"mit CRLF", "5\r\n3\r\n.X.X.\r\nXXXXX\r\n.X.X.\r\n", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"Zaehler auf einer Zeile", "  5 3\n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"Leerzeilen vor den Zaehlern", "\n\n5\n\n3\n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"Zaehler mit Vorzeichen und Nullen", "+5\n003\n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.",
     kBildEcho},
    {"Leerzeichen nach der Zeilenzahl", "5\n3 \t \n.X.X.\nXXXXX\n.X.X.\n", true, ".X.X.XXXXX.X.X.",
     kBildEcho},
    {"Leerzeichen am Zeilenende", "5\n3\n.X.X.  \nXXXXX\t\n.X.X. \r\n", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"ohne letztes Zeilenende", "5\n3\n.X.X.\nXXXXX\n.X.X.", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"Leerraum nach der letzten Zeile", "5\n3\n.X.X.\nXXXXX\n.X.X.\n\n \t\n\n", true, ".X.X.XXXXX.X.X.",
     kBildEcho},
    // A line ends at LF, CR LF or a CR of its own, whatever the other lines end with.
    {"nur CR als Zeilenende", "5\r3\r.X.X.\rXXXXX\r.X.X.\r", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"nur CR, ohne letztes Zeilenende", "5\r3 \r.X.X.\rXXXXX \r.X.X.", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"Zeilenenden gemischt", "5\n3\r.X.X.\r\nXXXXX\r.X.X.\n\r\n", true, ".X.X.XXXXX.X.X.", kBildEcho},
    {"Strg-Z nach der letzten Zeile", "5\n3\n.X.X.\nXXXXX\n.X.X.\n\x1aXX\x1b[2J\n", true, ".X.X.XXXXX.X.X.",
     kBildEcho},

    {"Spalten falsch", "4\n3\n....\n....\n....\n", false, kUnberuehrt,
     "\nFehler! Spalten in Datei  4 statt  5 \n"},
    {"beide Zaehler falsch", "4\n2\n....\n....\n", false, kUnberuehrt,
     "\nFehler! Spalten in Datei  4 statt  5 \n"},
    {"Zeilen falsch", "5\n2\n.....\n.....\n", false, kUnberuehrt, "\nFehler! Zeilen in Datei  2 statt  3 \n"},
    {"Spaltenzahl keine Zahl", "fuenf\n3\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht keine Spaltenzahl.\n"},
    {"Spaltenzahl ueber 16 Bit", "65541\n3\n.X.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht keine Spaltenzahl.\n"},
    {"Zeilenzahl keine ganze Zahl", "5\n3.0\n.X.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht keine Zeilenzahl.\n"},
    {"Zeilenzahl fehlt", "5\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht keine Zeilenzahl.\n"},
    {"erste Zeile hinter der Zeilenzahl", "5 3 .X.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht hinter der Zeilenzahl noch etwas auf\n"
     "derselben Zeile.\n"},
    {"endet nach der Zeilenzahl", "5\n3", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt fehlt die Bildzeile 1.\n"},
    {"weniger Zeilen", "5\n3\n.X.X.\nXXXXX\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt fehlt die Bildzeile 3.\n"},
    {"Strg-Z beendet den Text", "5\n3\n.X.X.\nXXXXX\n\x1a.X.X.\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt fehlt die Bildzeile 3.\n"},
    {"kleines x", "5\n3\n.x.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 1 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Zeile zu kurz", "5\n3\n.X.X.\nXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Zeile zu lang", "5\n3\n.X.X.\nXXXXX\n.X.X.X\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 3 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"letzte Zeile zu kurz ohne Zeilenende", "5\n3\n.X.X.\nXXXXX\n.X.", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 3 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Leerzeichen am Zeilenanfang", "5\n3\n .X.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 1 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Leerzeichen in der Zeile", "5\n3\n.X.X.\nXX XXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Pixel nach den Leerzeichen am Ende", "5\n3\n.X.X.\nXXXX \tX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Leerzeile vor der ersten Zeile", "5\n3\n\n.X.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 1 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Leerzeile zwischen den Zeilen", "5\n3\n.X.X.\n\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Tabulator als Pixel", "5\n3\n.X.X.\nXXXXX\n.X\t.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 3 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Steuerzeichen werden nicht ausgegeben", "5\n3\n.X.X.\n\x1b[2J\x07\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"Nullzeichen", "5\n3\n.X.X.\nXX\0XX\n.X.X.\n"sv, false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    {"nur CR, Zeile zu kurz", "5\r3\r.X.X.\rXXXX\r.X.X.\r", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 2 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X.\n"},
    // Where line ends of both kinds end a row too early, the message names them.
    {"CR mitten in der Zeile", "5\n3\n.X\r.X.\nXXXXX\n.X.X.\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 1 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X. Die Zeilen der Datei enden teils mit CR, teils mit LF; beides gilt\n"
     "als Zeilenende.\n"},
    {"CR CR LF", "5\r\r\n3\r\r\n.X.X.\r\r\nXXXXX\r\r\n.X.X.\r\r\n", false, kUnberuehrt,
     "\nFehler! Die Bildzeile 1 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
     "aus . und X. Die Zeilen der Datei enden teils mit CR, teils mit LF; beides gilt\n"
     "als Zeilenende.\n"},
    {"nur CR, Text danach", "5\r3\r.X.X.\rXXXXX\r.X.X.\r\rX", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht nach der letzten Bildzeile noch etwas.\n"},
    {"Text danach", "5\n3\n.X.X.\nXXXXX\n.X.X.\nXX..X..\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht nach der letzten Bildzeile noch etwas.\n"},
    {"eine Zeile zu viel", "5\n3\n.X.X.\nXXXXX\n.X.X.\n.....\n", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht nach der letzten Bildzeile noch etwas.\n"},
    {"Text nach Leerzeilen", "5\n3\n.X.X.\nXXXXX\n.X.X.\n\n\n   x", false, kUnberuehrt,
     "\nFehler! In der Bilddatei test.txt steht nach der letzten Bildzeile noch etwas.\n"},
};

// Turns the pixels into the one-character form of BildFall::pixel, so a failure prints two short
// texts to compare. A value other than -1, 1 and 7 becomes '#', which no expected text contains,
// so a wrongly stored number cannot pass.
std::string als_text(const std::int16_t* pixel) {
  std::string text;
  // Position 0 lies in front of the image. Pixels run row by row from 1, so positions 6 to 10 are
  // the second row, XXXXX in an accepted file.
  for (int k = 1; k <= 15; ++k)
    text += pixel[k] == -1 ? '.' : pixel[k] == 1 ? 'X' : pixel[k] == 7 ? '?' : '#';
  return text;
}

// Checks the result, the pixels and the exact output of each entry. The expectations do not stop
// the test, so one run reports all entries that fail.
TEST(BildLesen, Dateiformen) {
  for (const BildFall& fall : kFaelle) {
    // Two positions more than the image, to show that nothing is stored beyond it.
    std::int16_t pixel[18];
    // Filled again for each entry: pixels left by an accepted file would otherwise hide that the
    // next one stored nothing, or make a refused one look changed.
    for (std::int16_t& p : pixel) p = 7;
    // Only one capture of stdout can be open at a time, so each round closes its own before the
    // next begins.
    testing::internal::CaptureStdout();
    Quelle datei(fall.datei, true);
    // Rows come before columns in the call, the reverse of the file, where 5 columns stand before
    // 3 rows. The name given here is the one the expected messages contain.
    bool gelesen = bild_lesen_aus(*datei, "test.txt", pixel, 3, 5);
    // Moves what stdio still buffers into the capture, so that the comparison sees the whole text.
    std::fflush(stdout);
    // Closes the capture before the first expectation, so that failure reports reach the real
    // stdout and do not mix with the text under test.
    std::string echo = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gelesen, fall.gelesen) << fall.name;
    EXPECT_EQ(als_text(pixel), fall.pixel) << fall.name;
    EXPECT_EQ(echo, fall.echo) << fall.name;
    // The position in front of the image stays unused even when the file is accepted.
    EXPECT_EQ(pixel[0], 7) << fall.name;
    // The first position behind the image. In "Zeile zu lang" the sixth character of row 3 would
    // land here: (3 - 1) * 5 + 6 = 16.
    EXPECT_EQ(pixel[16], 7) << fall.name;
    EXPECT_EQ(pixel[17], 7) << fall.name;
  }
}

// A refused row is read no further than its first character that does not fit, so a huge line costs
// neither time nor memory.
TEST(BildLesen, AbgelehnteZeileWirdNichtZuEndeGelesen) {
  // Position 0 and the 15 pixels. Their values are not looked at here; only the message and the
  // unread text count.
  std::int16_t pixel[16] = {};
  testing::internal::CaptureStdout();
  // The first row starts with five good pixels, so the X in sixth place is the first character
  // that does not fit.
  Quelle datei("5\n3\n.X.X.X....\nXXXXX\n", true);
  EXPECT_FALSE(bild_lesen_aus(*datei, "test.txt", pixel, 3, 5));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nFehler! Die Bildzeile 1 der Bilddatei test.txt hat nicht genau 5 Zeichen\n"
            "aus . und X.\n");
  // Six characters of the row are used up, the five pixels and the X that led to the refusal. The
  // four dots behind it and the next row are still unread.
  EXPECT_EQ(datei.rest(), "....\nXXXXX\n");
}

// After the last row the reader stops at the first character that is no white space, so text of any
// length after an image is refused at once.
TEST(BildLesen, NachDerLetztenZeileEndetDasLesenAmErstenZeichen) {
  std::int16_t pixel[16] = {};
  // 4194304 zero characters. Zero is not white space, so the first of them already counts as text
  // after the image.
  const std::string viel(1 << 22, '\0');
  testing::internal::CaptureStdout();
  // The empty line between the last row and the zeros is skipped as white space and must not end
  // the search for further text.
  Quelle datei("5\n3\n.X.X.\nXXXXX\n.X.X.\n\n" + viel, true);
  EXPECT_FALSE(bild_lesen_aus(*datei, "test.txt", pixel, 3, 5));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nFehler! In der Bilddatei test.txt steht nach der letzten Bildzeile noch etwas.\n");
  // All zeros are still unread, the first included: unlike the misfit inside a row, the character
  // that ends this search is not used up. Comparing sizes keeps a failure report down to two
  // numbers.
  EXPECT_EQ(datei.rest().size(), viel.size());
}

// A small image that must be accepted, with its size and its echo. Two tests share the table, one
// for the echo and one for writing and reading back.
struct GroessenFall {
  // Rows first, as in the calls, while the file text starts with the columns: 1 row and 3 columns
  // go with "3\n1\n".
  std::int16_t rows, cols;
  const char* datei;
  const char* echo;
};

// The echo of a read image is an empty line, its rows, then one empty line per column; images without
// rows or columns included.
const GroessenFall kGroessen[] = {
    {1, 1, "1\n1\nX\n", "\nX\n\n"},         {2, 2, "2 2\r\n.X\r\nX.", "\n.X\nX.\n\n\n"},
    {1, 3, "3\n1\n...\n", "\n...\n\n\n\n"}, {0, 3, "3\n0\n", "\n\n\n\n"},
    {2, 0, "0\n2\n\n  \n", "\n\n\n"},       {0, 0, "0 0", "\n"},
};

TEST(BildLesen, EchoJeGroesse) {
  for (const GroessenFall& fall : kGroessen) {
    // Room for the largest image of the table, 2 * 2 = 4 pixels in positions 1 to 4, with
    // positions to spare on both sides.
    std::int16_t pixel[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    testing::internal::CaptureStdout();
    Quelle datei(fall.datei, true);
    EXPECT_TRUE(bild_lesen_aus(*datei, "test.txt", pixel, fall.rows, fall.cols)) << fall.datei;
    std::fflush(stdout);
    // For 2 rows without columns the echo is three line ends: the leading empty line, two empty
    // rows and nothing for columns.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), fall.echo) << fall.datei;
    EXPECT_EQ(pixel[0], 7) << fall.datei;
    // The first position behind the image. With no rows or no columns this is position 1, so such
    // a file must not store even one pixel.
    EXPECT_EQ(pixel[fall.rows * fall.cols + 1], 7) << fall.datei;
  }
}

// The file text of an image is the plain form: read back it gives the same pixels, at every size.
TEST(BilddateiText, WirdWiederGelesen) {
  for (const GroessenFall& fall : kGroessen) {
    std::int16_t pixel[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // Starts with the same values as the first array, so the comparison at the end can cover the
    // positions outside the image too.
    std::int16_t wieder[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // One capture spans both reads and keeps their echoes out of the test output.
    testing::internal::CaptureStdout();
    {
      Quelle datei(fall.datei, true);
      // Ends the test on failure, because without a first image there is nothing to write out and
      // compare.
      ASSERT_TRUE(bild_lesen_aus(*datei, "test.txt", pixel, fall.rows, fall.cols)) << fall.datei;
    }
    const std::string text = bilddatei_text(pixel, fall.rows, fall.cols);
    Quelle kopie(text, true);
    EXPECT_TRUE(bild_lesen_aus(*kopie, "kopie.txt", wieder, fall.rows, fall.cols)) << text;
    std::fflush(stdout);
    // Closes the capture and drops its text; the echo has its own test above.
    testing::internal::GetCapturedStdout();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(wieder[i], pixel[i]) << text;
  }
  // The leading 0 fills the unused position; the six pixels behind it form the rows .XX and ... of
  // the expected text.
  const std::int16_t pixel[] = {0, -1, 1, 1, -1, -1, -1};
  EXPECT_EQ(bilddatei_text(pixel, 2, 3), "3\n2\n.XX\n...\n");
}

TEST(BildZeigen, NullUndMinusEinsAlsPunkt) {
  // Values other than -1 and 1 show where the line is drawn: 5 prints as X, 0 and -7 as dots. The
  // 99 in position 0 must not appear.
  const std::int16_t pixel[] = {99, -1, 1, 0, 1, 5, -7};
  testing::internal::CaptureStdout();
  bild_zeigen(pixel, 2, 3);
  std::fflush(stdout);
  // One empty line and the rows, without the empty lines per column that follow when a file is
  // read.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n.X.\nXX.\n");
}

}  // namespace
