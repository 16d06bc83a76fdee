// End of input anywhere: every transcript's input, cut at every line end and at a sample of byte
// positions, must let its program end by itself with status 0 and nothing on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

// Where the input is cut: after every line end, and at about a dozen byte positions spread over it.
std::set<std::size_t> schnittstellen(const std::string& eingabe) {
  std::set<std::size_t> stellen = {0};
  for (std::size_t k = 0; k < eingabe.size(); ++k) {
    if (eingabe[k] == '\n') stellen.insert(k + 1);
  }
  for (std::size_t k = 1; k <= 12; ++k) stellen.insert(eingabe.size() * k / 13 + k % 3);
  std::erase_if(stellen, [&](std::size_t s) { return s >= eingabe.size(); });
  return stellen;
}

class Eingabeende : public testing::TestWithParam<Fall> {};

TEST_P(Eingabeende, ProgrammEndetMitStatusNull) {
  const Fall& fall = GetParam();
  const std::string eingabe = lies_datei(fall.eingabe());
  // The working folder and the shortened input beside it; after a failure both stay for a look.
  Testordner ordner;
  const fs::path arbeitsordner = ordner / "arbeit", gekuerzt = ordner / "gekuerzt.ein";
  for (std::size_t stelle : schnittstellen(eingabe)) {
    arbeitsordner_anlegen(fall, arbeitsordner);
    schreibe_datei(gekuerzt, eingabe.substr(0, stelle));
    Lauf lauf = starten(fs::path(PROGRAMME) / fall.programm, gekuerzt, arbeitsordner);
    EXPECT_FALSE(lauf.zeit_ueberschritten) << "cut after byte " << stelle;
    EXPECT_EQ(lauf.status, 0) << "cut after byte " << stelle;
    EXPECT_EQ(lauf.fehlerausgabe, "") << "cut after byte " << stelle;
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Programme, Eingabeende, testing::ValuesIn(alle_faelle()),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });

}  // namespace
