// The size check of the image dialogs: which sizes pass, and which message a refusal prints.
#include "bild/bildmasse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kNegativ = "\nFehler! Zeilen- und Spaltenzahlen duerfen nicht negativ sein.\n";
constexpr const char* kZuGross = "zu gross";

struct MassFall {
  const char* name;
  std::vector<std::int16_t> zeilen_spalten;
  const char* meldung;  // nullptr when the sizes pass
};

// Capacity 99, as in bildbam.
const MassFall kFaelle[] = {
    {"ein Bild passt genau", {9, 11}, nullptr},
    {"zwei Bilder passen genau", {9, 11, 11, 9}, nullptr},
    {"leere Bilder", {0, 0, 0, 40}, nullptr},
    {"erstes Bild zu gross", {10, 10, 1, 1}, kZuGross},
    {"nur das zweite Bild zu gross", {1, 1, 10, 10}, kZuGross},
    // 300 * 300 wraps to 24464 in 16 bits, 200 * 200 to -25536; neither may pass.
    {"ueber 16 Bit", {300, 300}, kZuGross},
    {"ueber 16 Bit negativ", {1, 1, 200, 200}, kZuGross},
    {"negative Spalten", {1, -5}, kNegativ},
    {"zwei negative Zahlen, Produkt positiv", {-3, -3}, kNegativ},
    {"negativ im zweiten Bild", {1, 1, 2, -1}, kNegativ},
    {"negativ geht vor zu gross", {300, 300, -1, 1}, kNegativ},
};

TEST(BildmassePruefen, Faelle) {
  for (const MassFall& fall : kFaelle) {
    testing::internal::CaptureStdout();
    bool gut = bildmasse_pruefen(fall.zeilen_spalten, 99, kZuGross);
    std::fflush(stdout);
    std::string meldung = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gut, fall.meldung == nullptr) << fall.name;
    EXPECT_EQ(meldung, fall.meldung ? fall.meldung : "") << fall.name;
  }
}

}  // namespace
