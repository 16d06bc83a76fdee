// Ctrl-C during learning: the run stops after a cycle, keeps the network and returns to the menu,
// where the rest of the script goes on. A stopped run of N cycles leaves exactly what a run of s_max = N
// cycles leaves: the same weights (zeigen), the same error curve (fehlerkurve) and the same saved file,
// with the error pass on a second core and on one. At the menu Ctrl-C still ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "testhilfe/dateien.h"

namespace fs = std::filesystem;

namespace {

const std::string kFortschritt = "Es wurden bereits";
const std::string kMenue = "beenden:";
const std::string kAbbruch = "\n\nAbbruch des Lernalgorithmus !!!\n";

struct Ergebnis {
  std::string ausgabe;
  int status = -1;
};

// What the test does to the running program.
enum class Eingriff {
  keiner,
  strg_c_beim_lernen,  // SIGINT once the first progress report of lernen has appeared
  strg_c_am_menue,     // SIGINT when the menu is shown after lernen, with the input still open
  strg_c_getippt,      // Ctrl-C typed at the terminal during lernen
};

void schreiben(int fd, const char* text, std::size_t laenge) {
  while (laenge > 0) {
    const ssize_t n = write(fd, text, laenge);
    if (n <= 0) return;
    text += n;
    laenge -= static_cast<std::size_t>(n);
  }
}

// Reads `fd` into `text` until `bis` is in it or the other side is closed, for at most 60 s.
bool lies_bis(int fd, std::string& text, const std::string& bis, std::size_t ab = 0) {
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (text.find(bis, ab) == std::string::npos) {
    if (std::chrono::steady_clock::now() > frist) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char block[4096];
    const ssize_t n = read(fd, block, sizeof block);
    if (n <= 0) return false;
    text.append(block, static_cast<std::size_t>(n));
  }
  return true;
}

// Runs `programm` in `ordner` with `eingabe`: from a pipe, its output on a pseudo-terminal in raw mode
// (so that each report arrives as it is printed), or typed at the terminal for strg_c_getippt. On one
// CPU when `ein_kern`.
Ergebnis laufen(const std::string& programm, const std::string& eingabe, const fs::path& ordner,
                bool ein_kern, Eingriff eingriff) {
  const bool getippt = eingriff == Eingriff::strg_c_getippt;
  int leitung[2];
  if (pipe(leitung) != 0) return {};
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  if (!getippt) {
    termios roh;
    tcgetattr(slave, &roh);
    cfmakeraw(&roh);
    tcsetattr(slave, TCSANOW, &roh);
  }
  const std::string pfad = std::string(PROGRAMME) + "/" + programm;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ordner.c_str()) != 0) _exit(126);
    if (ein_kern) {
      cpu_set_t menge;
      sched_getaffinity(0, sizeof menge, &menge);
      int erste = 0;
      while (!CPU_ISSET(erste, &menge)) ++erste;
      CPU_ZERO(&menge);
      CPU_SET(erste, &menge);
      sched_setaffinity(0, sizeof menge, &menge);
    }
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(getippt ? slave : leitung[0], STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(leitung[0]);
    close(leitung[1]);
    close(master);
    close(slave);
    signal(SIGINT, SIG_DFL);
    execl(pfad.c_str(), pfad.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(leitung[0]);
  close(slave);
  Ergebnis ergebnis;
  if (getippt) {
    // Typed line by line, as the program asks; the menu after lernen comes only after the stop.
    const std::size_t l = eingabe.find("\nl\n") + 3;
    schreiben(master, eingabe.data(), l);
    lies_bis(master, ergebnis.ausgabe, kFortschritt);
    schreiben(master, "\x03", 1);
    lies_bis(master, ergebnis.ausgabe, kMenue, ergebnis.ausgabe.find(kFortschritt));
    schreiben(master, eingabe.data() + l, eingabe.size() - l);
  } else {
    schreiben(leitung[1], eingabe.data(), eingabe.size());
    if (eingriff != Eingriff::strg_c_am_menue) close(leitung[1]);
    if (eingriff == Eingriff::strg_c_beim_lernen && lies_bis(master, ergebnis.ausgabe, kFortschritt))
      kill(pid, SIGINT);
    if (eingriff == Eingriff::strg_c_am_menue && lies_bis(master, ergebnis.ausgabe, kAbbruch) &&
        lies_bis(master, ergebnis.ausgabe, kMenue, ergebnis.ausgabe.find(kAbbruch)))
      kill(pid, SIGINT);
  }
  lies_bis(master, ergebnis.ausgabe, "\x01never");
  waitpid(pid, &ergebnis.status, 0);
  if (eingriff == Eingriff::strg_c_am_menue) close(leitung[1]);
  close(master);
  return ergebnis;
}

// The terminal ends each line with a carriage return and echoes what is typed (Ctrl-C as ^C).
std::string ohne_terminal(const std::string& text) {
  std::string zeilen;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\r') zeilen += text[k];
  }
  return zeilen;
}

// t associations of n inputs and m targets from a fixed sequence, as values 0 and 1 or, with
// `reell`, in [0, 1]: too many for one layer of threshold units to learn, so learning runs to s_max.
std::string assoziationen(int n, int m, int t, bool reell) {
  std::string text;
  std::uint32_t z = 12345;
  auto wert = [&] {
    z = z * 1103515245u + 12345u;
    const unsigned k = (z >> 16) % 11;
    return reell ? std::to_string(k / 10.0).substr(0, 3) : std::string(k % 2 ? "1" : "0");
  };
  for (int mu = 1; mu <= t; ++mu) {
    for (int k = 0; k < n + m; ++k) text += wert() + "\n";
  }
  return text;
}

struct Fall {
  const char* name;
  const char* programm;
  std::string vor_s_max;   // the answers of veraendern up to s_max
  std::string nach_s_max;  // the answers after s_max, up to lernen and its associations
  bool ein_kern;
};

// Large networks, with s_max = 32767: learning takes seconds, and is stopped within its first
// hundredth. bpgitter's q = 29 on 22 x 22 from random weights takes a second core when there are two.
void PrintTo(const Fall& fall, std::ostream* aus) { *aus << fall.name; }

const std::vector<Fall> kFaelle = {
    {"bpgitter_zwei_kerne", "bpgitter", "29\n22\n1\n0.5\n", "0.0001\nr 7 1\nl\n", false},
    {"bpgitter_ein_kern", "bpgitter", "29\n22\n1\n0.5\n", "0.0001\nr 7 1\nl\n", true},
    {"bpassoz", "bpassoz", "9\n9\n9\n99\n1\n0.5\n", "0.0001\nl\n" + assoziationen(9, 9, 99, true), false},
    {"perzeptron", "perzeptron", "9\n9\n99\n", "l\n" + assoziationen(9, 9, 99, false), false},
};

const std::string kDanach = "z\nf\ns gewichte.txt\nb\n";

class Unterbrechung : public ::testing::TestWithParam<Fall> {};

TEST_P(Unterbrechung, WieEinLaufMitSovielenZyklen) {
  const Fall& fall = GetParam();
  Testordner ordner;
  fs::create_directory(ordner / "gestoppt");
  fs::create_directory(ordner / "gleich");
  const Ergebnis gestoppt = laufen(fall.programm, fall.vor_s_max + "32767\n" + fall.nach_s_max + kDanach,
                                   ordner / "gestoppt", fall.ein_kern, Eingriff::strg_c_beim_lernen);
  ASSERT_TRUE(WIFEXITED(gestoppt.status) && WEXITSTATUS(gestoppt.status) == 0) << gestoppt.ausgabe;
  std::smatch treffer;
  const std::regex meldung("\n\nAbgebrochen mit Strg-C nach ([0-9]+) Lernzyklen\\.\n");
  ASSERT_TRUE(std::regex_search(gestoppt.ausgabe, treffer, meldung)) << gestoppt.ausgabe;
  const std::string N = treffer[1];
  const std::string danach = treffer.suffix();
  EXPECT_NE(gestoppt.ausgabe.find("Es wurden genau " + std::string(8 - N.size(), ' ') + N + " Lernzyklen"),
            std::string::npos);

  const Ergebnis gleich = laufen(fall.programm, fall.vor_s_max + N + "\n" + fall.nach_s_max + kDanach,
                                 ordner / "gleich", fall.ein_kern, Eingriff::keiner);
  ASSERT_TRUE(WIFEXITED(gleich.status) && WEXITSTATUS(gleich.status) == 0) << gleich.ausgabe;
  const std::size_t ende = gleich.ausgabe.find(kAbbruch);
  ASSERT_NE(ende, std::string::npos) << gleich.ausgabe;
  EXPECT_EQ(danach, gleich.ausgabe.substr(ende + kAbbruch.size())) << "after " << N << " cycles";
  const std::string datei = lies_datei(ordner / "gestoppt" / "gewichte.txt");
  EXPECT_FALSE(datei.empty());
  EXPECT_EQ(datei, lies_datei(ordner / "gleich" / "gewichte.txt"));
}

INSTANTIATE_TEST_SUITE_P(Lernen, Unterbrechung, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C typed at the terminal during lernen stops it; the menu then takes commands.
TEST(UnterbrechungAmTerminal, LernenHaeltAn) {
  Testordner ordner;
  const Fall& fall = kFaelle[0];
  const Ergebnis lauf = laufen(fall.programm, fall.vor_s_max + "32767\n" + fall.nach_s_max + "z\nb\n",
                               ordner.pfad(), false, Eingriff::strg_c_getippt);
  EXPECT_TRUE(WIFEXITED(lauf.status) && WEXITSTATUS(lauf.status) == 0) << lauf.ausgabe;
  const std::string text = ohne_terminal(lauf.ausgabe);
  const std::regex meldung("\n\nAbgebrochen mit Strg-C nach [0-9]+ Lernzyklen\\.\n");
  EXPECT_TRUE(std::regex_search(text, meldung)) << text;
  EXPECT_NE(text.find("Die Gewichte w[i][p] lauten nach"), std::string::npos) << text;
}

// After lernen the menu has SIGINT's default again: it ends the program.
TEST(UnterbrechungAmMenue, BeendetDasProgramm) {
  Testordner ordner;
  const Ergebnis lauf =
      laufen("bpgitter", "2\n3\n1\n0.5\n10\n0.01\nl\n", ordner.pfad(), false, Eingriff::strg_c_am_menue);
  EXPECT_TRUE(WIFSIGNALED(lauf.status) && WTERMSIG(lauf.status) == SIGINT) << lauf.ausgabe;
}

// A recall of bildbam that runs into its bound of 100 passes (the transcript abruf_ohne_ruhe), stopped
// on the way: its output is a pipe of one page, and the test stops reading once the recall has begun,
// so that the program waits in a write inside the recall when SIGINT arrives. It stops after that
// pass, with everything shown up to it as in the full recall, and the script goes on.
TEST(UnterbrechungDesAbrufs, BildbamHaeltNachDemDurchlaufAn) {
  const fs::path fall = fs::path(TRANSKRIPTE) / "bildbam" / "abruf_ohne_ruhe";
  const std::string voll = lies_datei(fall.string() + ".aus");
  const std::string grenze = "\nAbbruch: der Abruf ist nach 100 Durchlaeufen nicht zur Ruhe gekommen.\n";
  const std::size_t voll_ende = voll.find(grenze);
  ASSERT_NE(voll_ende, std::string::npos);
  Testordner ordner;
  fs::copy(fall.string() + ".dateien", ordner.pfad());
  const std::string eingabe = lies_datei(fall.string() + ".ein");

  int ein[2], aus[2];
  ASSERT_EQ(pipe(ein), 0);
  ASSERT_EQ(pipe(aus), 0);
  ASSERT_GT(fcntl(aus[1], F_SETPIPE_SZ, 4096), 0);
  const std::string pfad = std::string(PROGRAMME) + "/bildbam";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ordner.pfad().c_str()) != 0) _exit(126);
    dup2(ein[0], STDIN_FILENO);
    dup2(aus[1], STDOUT_FILENO);
    for (int fd : {ein[0], ein[1], aus[0], aus[1]}) close(fd);
    signal(SIGINT, SIG_DFL);
    execl(pfad.c_str(), pfad.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ein[0]);
  close(aus[1]);
  schreiben(ein[1], eingabe.data(), eingabe.size());
  close(ein[1]);
  // The first row of the image, as the recall's first pass shows it, read in small pieces.
  std::string text;
  const std::string erste_zeile = "\nX.XXX....XX\n";
  while (text.find(erste_zeile) == std::string::npos) {
    char block[256];
    const ssize_t n = read(aus[0], block, sizeof block);
    ASSERT_GT(n, 0) << text;
    text.append(block, static_cast<std::size_t>(n));
  }
  kill(pid, SIGINT);
  lies_bis(aus[0], text, "\x01never");
  close(aus[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;

  std::smatch treffer;
  ASSERT_TRUE(std::regex_search(text, treffer,
                                std::regex("\n\nAbgebrochen mit Strg-C nach ([0-9]+) Durchlaeufen\\.\n")))
      << text;
  EXPECT_LT(std::stoi(treffer[1]), 100);
  const std::string bis = treffer.prefix(), danach = treffer.suffix();
  EXPECT_EQ(bis, voll.substr(0, bis.size()));
  EXPECT_EQ(danach, voll.substr(voll_ende + grenze.size()));
}

}  // namespace
