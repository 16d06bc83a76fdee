// The programs in hostile surroundings: standard output on a full device or closed, standard input a
// directory, closed or left non-blocking, a FIFO typed as a weight or image file. Nothing may hang, a
// failure is reported on standard error with status 1, and a non-blocking input is waited for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "testhilfe/dateien.h"

namespace fs = std::filesystem;

namespace {

// Each program with the answers of a short dialog.
struct Programm {
  const char* name;
  const char* dialog;
  const char* datei_laden;  // the command that reads a file named "fifo", or nullptr
};

const Programm kProgramme[] = {
    {"bpgitter", "2\n3\n1\n0.5\n10\n0.01\n", "e fifo\n"},
    {"bpassoz", "2\n2\n1\n1\n1\n0.5\n10\n0.01\n", "e fifo\n"},
    {"perzeptron", "2\n1\n1\n10\n", "e fifo\n"},
    {"perzeptron1", "2\n1\n", "e fifo\n"},
    {"linassoz", "2\n1\n", "e fifo\n"},
    {"stufennetz", "3\n", nullptr},
    {"bildbam", "1\n2\n1\n3\n", "l fifo\n"},
    {"bildhopfield", "2\n2\n", "l fifo\n"},
    {"bam", "2\n3\n", "e fifo\n"},
};

void PrintTo(const Programm& programm, std::ostream* aus) { *aus << programm.name; }

struct Ergebnis {
  int status = -1;
  std::string ausgabe;
  std::string fehlerausgabe;
  bool zu_lange = false;
};

// Reads `fd` to its end.
std::string alles_lesen(int fd) {
  std::string text;
  char block[4096];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
  return text;
}

// How standard input and output of a run are set up.
enum class Eingabeart { pipe, nicht_blockierend, ordner, geschlossen };
enum class Ausgabeart { pipe, voll, geschlossen };

// Runs `programm` in `ordner` with `eingabe` typed on the chosen kind of input. A non-blocking input
// gets its text only after the program has started reading. Killed after 5 s.
Ergebnis laufen(const char* programm, const std::string& eingabe, const fs::path& ordner,
                Eingabeart ein = Eingabeart::pipe, Ausgabeart aus = Ausgabeart::pipe) {
  int zu_programm[2], von_programm[2], fehler_kanal[2];
  EXPECT_EQ(pipe(zu_programm), 0);
  EXPECT_EQ(pipe(von_programm), 0);
  EXPECT_EQ(pipe(fehler_kanal), 0);
  if (ein == Eingabeart::nicht_blockierend) fcntl(zu_programm[0], F_SETFL, O_NONBLOCK);
  const std::string pfad = std::string(PROGRAMME) + "/" + programm;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ordner.c_str()) != 0) _exit(126);
    switch (ein) {
      case Eingabeart::ordner:
        dup2(open("/", O_RDONLY | O_DIRECTORY), 0);
        break;
      case Eingabeart::geschlossen:
        close(0);
        break;
      default:
        dup2(zu_programm[0], 0);
    }
    switch (aus) {
      case Ausgabeart::voll:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
      case Ausgabeart::geschlossen:
        close(1);
        break;
      default:
        dup2(von_programm[1], 1);
    }
    dup2(fehler_kanal[1], 2);
    for (int fd : {zu_programm[0], zu_programm[1], von_programm[0], von_programm[1], fehler_kanal[0],
                   fehler_kanal[1]}) {
      if (fd > 2) close(fd);
    }
    execl(pfad.c_str(), pfad.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(zu_programm[0]);
  close(von_programm[1]);
  // A program that ends before reading must not take the test down with it.
  signal(SIGPIPE, SIG_IGN);
  close(fehler_kanal[1]);
  Ergebnis ergebnis;
  std::thread leser([&] { ergebnis.ausgabe = alles_lesen(von_programm[0]); });
  std::thread fehlerleser([&] { ergebnis.fehlerausgabe = alles_lesen(fehler_kanal[0]); });
  if (ein == Eingabeart::nicht_blockierend) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (write(zu_programm[1], eingabe.data(), eingabe.size()) < 0) {
    // The program may have ended before reading anything, as with a closed output.
  }
  close(zu_programm[1]);
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > frist) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ergebnis.zu_lange = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  leser.join();
  fehlerleser.join();
  close(von_programm[0]);
  close(fehler_kanal[0]);
  ergebnis.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ergebnis;
}

class Umgebung : public testing::TestWithParam<Programm> {
 protected:
  Testordner ordner;
  std::string sitzung() const { return std::string(GetParam().dialog) + "z\nb\n"; }
};

TEST_P(Umgebung, VerloreneAusgabeWirdGemeldet) {
  const struct {
    Ausgabeart aus;
    const char* meldung;
  } faelle[] = {
      {Ausgabeart::voll, ": Die Ausgabe kann nicht geschrieben werden: No space left on device\n"},
      {Ausgabeart::geschlossen, ": Die Standard-Ausgabe ist geschlossen.\n"},
  };
  for (const auto& fall : faelle) {
    const Ergebnis e = laufen(GetParam().name, sitzung(), ordner.pfad(), Eingabeart::pipe, fall.aus);
    EXPECT_FALSE(e.zu_lange);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.fehlerausgabe, GetParam().name + std::string(fall.meldung));
  }
}

TEST_P(Umgebung, LesefehlerSindKeinEingabeende) {
  const struct {
    Eingabeart ein;
    const char* meldung;
  } faelle[] = {
      {Eingabeart::ordner, ": Die Eingabe kann nicht gelesen werden: Is a directory\n"},
      {Eingabeart::geschlossen, ": Die Standard-Eingabe ist geschlossen.\n"},
  };
  for (const auto& fall : faelle) {
    const Ergebnis e = laufen(GetParam().name, sitzung(), ordner.pfad(), fall.ein);
    EXPECT_FALSE(e.zu_lange);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.fehlerausgabe, GetParam().name + std::string(fall.meldung));
  }
}

TEST_P(Umgebung, NichtBlockierendeEingabeWirdAbgewartet) {
  const Ergebnis gewoehnlich = laufen(GetParam().name, sitzung(), ordner.pfad());
  const Ergebnis nicht_blockierend =
      laufen(GetParam().name, sitzung(), ordner.pfad(), Eingabeart::nicht_blockierend);
  EXPECT_EQ(nicht_blockierend.status, 0);
  EXPECT_EQ(nicht_blockierend.fehlerausgabe, "");
  EXPECT_EQ(nicht_blockierend.ausgabe, gewoehnlich.ausgabe);
  EXPECT_NE(gewoehnlich.ausgabe.find("beenden:"), std::string::npos);
}

TEST_P(Umgebung, FifoAlsDateiBlockiertNicht) {
  if (GetParam().datei_laden == nullptr) GTEST_SKIP() << "reads no files";
  ASSERT_EQ(mkfifo((ordner / "fifo").c_str(), 0600), 0);
  const Ergebnis e =
      laufen(GetParam().name, std::string(GetParam().dialog) + GetParam().datei_laden + "b\n", ordner.pfad());
  EXPECT_FALSE(e.zu_lange) << "the program waited on the FIFO";
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.ausgabe.find("fifo kann nicht geoeffnet werden"), std::string::npos) << e.ausgabe;
}

INSTANTIATE_TEST_SUITE_P(Programme, Umgebung, testing::ValuesIn(kProgramme),
                         [](const testing::TestParamInfo<Programm>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
