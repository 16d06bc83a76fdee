// The command line of every program: --help and --version answer and end, a wrong command line gets
// its reason and the usage on standard error with status 2, and a protocol file that cannot be used
// is refused before the dialog. The forms of -p all write the same protocol, and a protocol that
// cannot be written to its end leaves standard output as it is and ends the session with status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "konsole/umbruch.h"
#include "testhilfe/beschreibung.h"
#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;

namespace {

// Each program of the build, typing the short session its programm.txt describes: the dialog, a command
// that prints something, and b.
class Aufruf : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    const Beschreibung beschreibung = Beschreibung::des_programms(name());
    std::string dialog, zeigen;
    ASSERT_TRUE(beschreibung.pflicht("dialog", "the answers of a short dialog", &dialog));
    ASSERT_TRUE(beschreibung.pflicht("zeigen", "a command that prints something after the dialog", &zeigen));
    sitzung_ = dialog + zeigen + "\nb\n";
  }
  // Runs the program in the test's folder with the session typed.
  Lauf lauf(const std::vector<std::string>& argumente, long dateigroesse = -1) {
    schreibe_datei(ordner_ / "ein.txt", sitzung_);
    return starten(fs::path(PROGRAMME) / name(), ordner_ / "ein.txt", ordner_.pfad(), dateigroesse,
                   argumente);
  }
  std::string name() const { return GetParam(); }
  // The usage as --help prints it.
  std::string nutzung() { return lauf({"--help"}).ausgabe; }
  Testordner ordner_;
  std::string sitzung_;
};

TEST_P(Aufruf, HilfeUndVersion) {
  const std::string hilfe = nutzung();
  EXPECT_TRUE(hilfe.starts_with("Aufruf: " + name() + " [OPTION]...\n")) << hilfe;
  // Both ways to the manual: installed, and in the source tree.
  EXPECT_TRUE(hilfe.ends_with("\nMehr dazu im Handbuch: man " + name() +
                              " (nach der Installation)\n"
                              "oder im Quellbaum: man -l man/de/" +
                              name() + ".1\n"))
      << hilfe;
  for (const char* option : {"-p, --protokoll=DATEI", "-h, --help", "--version"}) {
    EXPECT_NE(hilfe.find(option), std::string::npos) << option << " is missing:\n" << hilfe;
  }
  // German in ASCII, in lines a terminal shows whole; and no dialog.
  std::size_t zeilenanfang = 0;
  for (std::size_t k = 0; k < hilfe.size(); ++k) {
    EXPECT_TRUE(hilfe[k] == '\n' || (hilfe[k] >= ' ' && hilfe[k] <= '~')) << "byte " << k << ":\n" << hilfe;
    if (hilfe[k] == '\n') {
      EXPECT_LE(k - zeilenanfang, 80u) << hilfe.substr(zeilenanfang, k - zeilenanfang);
      zeilenanfang = k + 1;
    }
  }
  EXPECT_EQ(hilfe.find(" ? "), std::string::npos) << hilfe;

  struct Fall {
    std::vector<std::string> argumente;
    std::string ausgabe;
  };
  const Fall faelle[] = {
      {{"--help"}, hilfe},
      {{"-h"}, hilfe},
      {{"--he"}, hilfe},
      {{"-p", "p.txt", "--help"}, hilfe},
      {{"-hx"}, hilfe},  // -h answers before the x is looked at
      {{"--version"}, name() + " (" NN_PAKET ") " NN_VERSION "\n"},
      {{"--vers"}, name() + " (" NN_PAKET ") " NN_VERSION "\n"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(testing::PrintToString(fall.argumente));
    const Lauf l = lauf(fall.argumente);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, fall.ausgabe);
    EXPECT_EQ(l.fehlerausgabe, "");
  }
  // Help and version end the program before a protocol is begun.
  EXPECT_FALSE(fs::exists(ordner_ / "p.txt"));
}

TEST_P(Aufruf, FalscherAufrufZeigtNutzung) {
  const std::string hilfe = nutzung();
  struct Fall {
    std::vector<std::string> argumente;
    std::string meldung;
  };
  const Fall faelle[] = {
      {{"--gibtsnicht"}, "Unbekannte Option: --gibtsnicht"},
      {{"--gibtsnicht=1"}, "Unbekannte Option: --gibtsnicht=1"},
      {{"-x"}, "Unbekannte Option: -x"},
      {{"-xh"}, "Unbekannte Option: -x"},
      {{"-p"}, "Die Option -p verlangt einen Dateinamen."},
      {{"--protokoll"}, "Die Option --protokoll verlangt einen Dateinamen."},
      {{"--help=ja"}, "Die Option --help nimmt keinen Wert."},
      {{"--version=1"}, "Die Option --version nimmt keinen Wert."},
      {{"datei"}, "Unerwartetes Argument: datei"},
      {{"-"}, "Unerwartetes Argument: -"},
      {{"--", "--help"}, "Unerwartetes Argument: --help"},
      {{"-p", "p.txt", "datei"}, "Unerwartetes Argument: datei"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(testing::PrintToString(fall.argumente));
    const Lauf l = lauf(fall.argumente);
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(l.ausgabe, "");
    EXPECT_EQ(l.fehlerausgabe, name() + ": " + fall.meldung + "\n" + hilfe);
  }
  EXPECT_FALSE(fs::exists(ordner_ / "p.txt"));
}

TEST_P(Aufruf, ProtokolldateiAbgelehnt) {
  fs::create_directory(ordner_ / "ordner");
  schreibe_datei(ordner_ / "alt.txt", "bleibt\n");
  fs::create_symlink("/dev/null", ordner_ / "geraet");
  std::string lang;  // 4096 bytes, one more than the longest path
  while (lang.size() < 4096) lang += "o/";
  struct Fall {
    std::vector<std::string> argumente;
    std::string meldung;
  };
  const Fall faelle[] = {
      {{"-p", "fehlt/p.txt"},
       "Die Datei fehlt/p.txt kann fuer das Protokoll nicht angelegt werden: No such file or directory"},
      {{"--protokoll=fehlt/p.txt"},
       "Die Datei fehlt/p.txt kann fuer das Protokoll nicht angelegt werden: No such file or directory"},
      {{"-p", std::string(256, 'p')},
       "Der Dateiname " + std::string(256, 'p') + " fuer das Protokoll ist laenger als 255 Bytes."},
      {{"-p", "ordner/" + std::string(256, 'p')},
       "Ein Teil des Dateinamens ordner/" + std::string(256, 'p') +
           " fuer das Protokoll ist laenger als 255 Bytes."},
      {{"-p", lang}, "Der Dateiname " + lang + " fuer das Protokoll ist laenger als 4095 Bytes."},
      {{"-p", ""}, "Der Dateiname fuer das Protokoll ist leer."},
      {{"-p", "mein p.txt"}, "Der Dateiname \"mein p.txt\" fuer das Protokoll enthaelt Leerzeichen."},
      {{"-p", "ordner"}, "ordner ist keine gewoehnliche Datei und wird nicht ueberschrieben."},
      {{"-p", "geraet"}, "geraet ist keine gewoehnliche Datei und wird nicht ueberschrieben."},
      {{"-p", "ein.txt"},
       "Die Datei ein.txt ist schon die Standard-Eingabe; das Protokoll wird nicht geschrieben."},
      // The last -p counts, as with other programs.
      {{"-p", "alt.txt", "-p", "fehlt/p.txt"},
       "Die Datei fehlt/p.txt kann fuer das Protokoll nicht angelegt werden: No such file or directory"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(testing::PrintToString(fall.argumente));
    const Lauf l = lauf(fall.argumente);
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(l.ausgabe, "");
    EXPECT_EQ(l.fehlerausgabe, name() + ": " + fall.meldung + "\n");
    EXPECT_FALSE(fs::exists(ordner_ / "fehlt"));
    EXPECT_EQ(lies_datei(ordner_ / "ein.txt"), sitzung_);
  }
  EXPECT_EQ(lies_datei(ordner_ / "alt.txt"), "bleibt\n");
  // Write protection binds everyone but the superuser.
  if (geteuid() != 0) {
    fs::permissions(ordner_ / "alt.txt", fs::perms::owner_read | fs::perms::group_read);
    const Lauf l = lauf({"-p", "alt.txt"});
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(l.fehlerausgabe,
              name() + ": Die Datei alt.txt ist schreibgeschuetzt; das Protokoll wird nicht geschrieben.\n");
    EXPECT_EQ(lies_datei(ordner_ / "alt.txt"), "bleibt\n");
  }
}

TEST_P(Aufruf, FormenDerOptionSchreibenDasselbeProtokoll) {
  const Lauf ohne = lauf({});
  ASSERT_EQ(ohne.status, 0);
  fs::create_directory(ordner_ / "daten");
  std::string erstes;
  // A name as long as a name may be, in bytes: 125 umlauts of two bytes and "t.txt".
  std::string lang;
  for (int k = 0; k < 125; ++k) lang += "\xc3\xa4";
  lang += "t.txt";
  const struct {
    std::vector<std::string> argumente;
    std::string datei;
  } formen[] = {
      {{"-p", "p.txt"}, "p.txt"},
      {{"-pp.txt"}, "p.txt"},
      {{"--protokoll", "p.txt"}, "p.txt"},
      {{"--protokoll=p.txt"}, "p.txt"},
      {{"--prot", "p.txt"}, "p.txt"},
      {{"-p", "p.txt", "--"}, "p.txt"},
      {{"-p", "daten/p.txt"}, "daten/p.txt"},
      {{"-p", "protokoll_der_sitzung.txt"}, "protokoll_der_sitzung.txt"},
      {{"-p", "daten/" + lang}, "daten/" + lang},
  };
  for (const auto& [argumente, datei] : formen) {
    SCOPED_TRACE(testing::PrintToString(argumente));
    // An existing protocol is overwritten, not added to.
    schreibe_datei(ordner_ / datei, std::string(5000, 'x'));
    const Lauf l = lauf(argumente);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehlerausgabe, "");
    EXPECT_EQ(l.ausgabe, ohne.ausgabe);
    const std::string protokoll = lies_datei(ordner_ / datei);
    if (erstes.empty()) erstes = protokoll;
    EXPECT_EQ(protokoll, erstes);
  }
  // The whole session is in it: the first answer after its question, and the last command.
  EXPECT_NE(erstes.find("? " + sitzung_.substr(0, sitzung_.find('\n') + 1)), std::string::npos) << erstes;
  EXPECT_TRUE(erstes.ends_with(":\nb\n")) << erstes;
  EXPECT_EQ(erstes.find("xxxxxxxxxx"), std::string::npos) << erstes;
}

TEST_P(Aufruf, ProtokollOhneRaumSitzungGehtWeiter) {
  const Lauf ohne = lauf({"-p", "voll.txt"});
  ASSERT_EQ(ohne.status, 0);
  // The file size limit cuts the protocol short; standard output is no file and goes on.
  const Lauf l = lauf({"-p", "p.txt"}, 100);
  EXPECT_EQ(l.status, 1);
  EXPECT_EQ(l.ausgabe, ohne.ausgabe);
  EXPECT_EQ(l.fehlerausgabe,
            name() +
                ": Das Protokoll p.txt kann nicht weitergeschrieben werden: File too large. Die "
                "Sitzung geht ohne Protokoll weiter.\n");
  // What went in before is the start of the whole protocol.
  EXPECT_EQ(lies_datei(ordner_ / "p.txt"), lies_datei(ordner_ / "voll.txt").substr(0, 100));
}

// A save or a picture onto the protocol's file, under any of its names, is refused with a message; the
// protocol goes on in the file to the end of the session, and every other file is saved as before.
TEST(Protokollschutz, SpeichernUndPlottenErsetzenDasProtokollNicht) {
  struct Fall {
    const char* programm;
    const char* vorher;  // typed after the dialog
    const char* befehl;  // saves to the file that follows it
  };
  const Fall programme[] = {{"bam", "", "s"}, {"bpgitter", "l\n", "p"}};
  const char* namen[] = {"w.txt", "./w.txt", "verweis", "daten/zweiter_name", "daten/absolut"};
  for (const Fall& fall : programme) {
    std::string dialog;
    ASSERT_TRUE(Beschreibung::des_programms(fall.programm).pflicht("dialog", "a short dialog", &dialog));
    for (const char* name : namen) {
      SCOPED_TRACE(std::string(fall.programm) + " " + fall.befehl + " " + name);
      Testordner ordner;
      fs::create_directory(ordner / "daten");
      schreibe_datei(ordner / "w.txt", "alt\n");
      fs::create_symlink("w.txt", ordner / "verweis");
      fs::create_hard_link(ordner / "w.txt", ordner / "daten" / "zweiter_name");
      fs::create_symlink(ordner / "w.txt", ordner / "daten" / "absolut");
      const std::string getippt =
          dialog + fall.vorher + fall.befehl + " " + name + "\n" + fall.befehl + " anders.txt\nb\n";
      schreibe_datei(ordner / "ein.txt", getippt);
      const Lauf l = starten(fs::path(PROGRAMME) / fall.programm, ordner / "ein.txt", ordner.pfad(), -1,
                             {"-p", "w.txt"});
      EXPECT_EQ(l.status, 0);
      EXPECT_EQ(l.fehlerausgabe, "");
      // Broken into lines as the program breaks it, whatever the length of the name.
      const std::string meldung =
          umbrochen("\nFehler! In die Datei " + std::string(name) +
                    " wird das Protokoll geschrieben; sie wird nicht ueberschrieben.\n");
      EXPECT_NE(l.ausgabe.find(meldung), std::string::npos) << l.ausgabe;
      // The protocol is the whole session, the refusal in it, in the file of all its names.
      const std::string protokoll = lies_datei(ordner / "w.txt");
      EXPECT_TRUE(protokoll.starts_with(l.ausgabe.substr(0, l.ausgabe.find('?') + 1))) << protokoll;
      EXPECT_NE(protokoll.find(meldung), std::string::npos) << protokoll;
      EXPECT_TRUE(protokoll.ends_with(":\nb\n")) << protokoll;
      EXPECT_EQ(lies_datei(ordner / "daten" / "zweiter_name"), protokoll);
      EXPECT_EQ(fs::hard_link_count(ordner / "w.txt"), 2u);
      EXPECT_TRUE(fs::is_symlink(ordner / "verweis"));
      EXPECT_FALSE(lies_datei(ordner / "anders.txt").empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programme, Aufruf, testing::ValuesIn(programme_des_baus()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
