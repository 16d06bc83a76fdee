// The programs in hostile surroundings: standard output on a full device, closed, without a reader or on
// a terminal that has gone, standard input a directory, closed or left non-blocking, a FIFO typed as a
// weight or image file. Nothing may hang, a failure is reported on standard error with status 1 and the
// system's reason, and a non-blocking input is waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testhilfe/beschreibung.h"
#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

// Each program of the build with the short session its programm.txt describes.
class Umgebung : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    const Beschreibung beschreibung = Beschreibung::des_programms(name());
    std::string zeigen;
    ASSERT_TRUE(beschreibung.pflicht("dialog", "the answers of a short dialog", &dialog_));
    ASSERT_TRUE(beschreibung.pflicht("zeigen", "a command that prints something after the dialog", &zeigen));
    datei_lesen_ = beschreibung.wahlweise("datei_lesen");
    // The typed input lies beside the working folder, which starts empty.
    schreibe_datei(ordner / "sitzung.ein", dialog_ + zeigen + "\nb\n");
    fs::create_directory(ordner / "arbeit");
  }
  std::string name() const { return GetParam(); }
  Lauf laufen(const fs::path& eingabe, Eingabeart ein = Eingabeart::datei,
              Ausgabeart aus = Ausgabeart::gesammelt, const std::vector<std::string>& argumente = {}) {
    return starten(fs::path(PROGRAMME) / name(), eingabe, ordner / "arbeit",
                   {.argumente = argumente, .eingabe = ein, .ausgabe = aus});
  }
  Testordner ordner;
  std::string dialog_;
  std::optional<std::string> datei_lesen_;  // the command that reads a file named DATEI
};

TEST_P(Umgebung, VerloreneAusgabeWirdGemeldet) {
  const struct {
    Ausgabeart aus;
    std::vector<std::string> argumente;
    const char* meldung;
  } faelle[] = {
      {Ausgabeart::voll, {}, ": Die Ausgabe kann nicht geschrieben werden: No space left on device\n"},
      {Ausgabeart::ohne_leser, {}, ": Die Ausgabe kann nicht geschrieben werden: Broken pipe\n"},
      // A terminal takes every line as it is printed: the write that fails is one inside printf.
      {Ausgabeart::terminal_weg, {}, ": Die Ausgabe kann nicht geschrieben werden: Input/output error\n"},
      {Ausgabeart::terminal_weg,
       {"--help"},
       ": Die Ausgabe kann nicht geschrieben werden: Input/output error\n"},
      {Ausgabeart::ohne_leser, {"--version"}, ": Die Ausgabe kann nicht geschrieben werden: Broken pipe\n"},
      {Ausgabeart::terminal_weg,
       {"-p", "p.txt"},
       ": Die Ausgabe kann nicht geschrieben werden: Input/output error\n"},
      {Ausgabeart::geschlossen, {}, ": Die Standard-Ausgabe ist geschlossen.\n"},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(testing::PrintToString(fall.argumente));
    const Lauf l = laufen(ordner / "sitzung.ein", Eingabeart::datei, fall.aus, fall.argumente);
    EXPECT_FALSE(l.zeit_ueberschritten);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehlerausgabe, name() + fall.meldung);
  }
}

TEST_P(Umgebung, LesefehlerSindKeinEingabeende) {
  const struct {
    fs::path eingabe;
    Eingabeart ein;
    const char* meldung;
  } faelle[] = {
      {"/", Eingabeart::datei, ": Die Eingabe kann nicht gelesen werden: Is a directory\n"},
      {ordner / "sitzung.ein", Eingabeart::geschlossen, ": Die Standard-Eingabe ist geschlossen.\n"},
  };
  for (const auto& fall : faelle) {
    const Lauf l = laufen(fall.eingabe, fall.ein);
    EXPECT_FALSE(l.zeit_ueberschritten);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehlerausgabe, name() + fall.meldung);
  }
}

TEST_P(Umgebung, NichtBlockierendeEingabeWirdAbgewartet) {
  const Lauf gewoehnlich = laufen(ordner / "sitzung.ein");
  const Lauf nicht_blockierend = laufen(ordner / "sitzung.ein", Eingabeart::nicht_blockierend);
  EXPECT_EQ(nicht_blockierend.status, 0);
  EXPECT_EQ(nicht_blockierend.fehlerausgabe, "");
  EXPECT_EQ(nicht_blockierend.ausgabe, gewoehnlich.ausgabe);
  EXPECT_NE(gewoehnlich.ausgabe.find("beenden:"), std::string::npos);
}

TEST_P(Umgebung, FifoAlsDateiBlockiertNicht) {
  if (!datei_lesen_) GTEST_SKIP() << "reads no files (programm.txt has no datei_lesen)";
  std::string befehl = *datei_lesen_;
  const std::size_t stelle = befehl.find("DATEI");
  ASSERT_NE(stelle, std::string::npos) << "datei_lesen of programm.txt names no DATEI: " << befehl;
  befehl.replace(stelle, 5, "fifo");
  ASSERT_EQ(mkfifo((ordner / "arbeit" / "fifo").c_str(), 0600), 0);
  schreibe_datei(ordner / "fifo.ein", dialog_ + befehl + "\nb\n");
  const Lauf l = laufen(ordner / "fifo.ein");
  EXPECT_FALSE(l.zeit_ueberschritten) << "the program waited on the FIFO";
  EXPECT_EQ(l.status, 0);
  EXPECT_NE(l.ausgabe.find("fifo kann nicht geoeffnet werden"), std::string::npos) << l.ausgabe;
}

INSTANTIATE_TEST_SUITE_P(Programme, Umgebung, testing::ValuesIn(programme_des_baus()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
