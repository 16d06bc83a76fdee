// The programs at a real terminal. The menu drops the rest of a typed line only when it reads from a
// terminal: on a pseudo-terminal the line "zz" shows the weights once, from a pipe twice. And while the
// menu waits for the user after a lernen that used a second thread, the program uses no CPU.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::string kProgramm = std::string(PROGRAMME) + "/bpgitter";
const std::string kDialog = "2\n3\n1\n0.5\n10\n0.01\n";
const std::string kUeberschrift = "Die Gewichte w[i][p] lauten nach";

int zaehle(const std::string& text, const std::string& wort) {
  int anzahl = 0;
  for (std::size_t k = text.find(wort); k != std::string::npos; k = text.find(wort, k + 1)) ++anzahl;
  return anzahl;
}

// Reads from `fd` until `bis` has appeared `mal` times in `text` or the other side is closed, for at
// most 5 s: the program answers within milliseconds.
void lies_bis(int fd, std::string& text, const std::string& bis, int mal) {
  auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (zaehle(text, bis) < mal && std::chrono::steady_clock::now() < frist) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char block[4096];
    ssize_t n = read(fd, block, sizeof block);
    if (n <= 0) return;
    text.append(block, static_cast<std::size_t>(n));
  }
}

const std::string kMenue = "beenden:";

TEST(Terminal, ZeileZzZeigtEinmal) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(kProgramm.c_str(), kProgramm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string text;
  // Each answer is typed when the program waits for it, as a person would.
  ASSERT_EQ(write(master, kDialog.data(), kDialog.size()), static_cast<ssize_t>(kDialog.size()));
  lies_bis(master, text, kMenue, 1);
  ASSERT_EQ(write(master, "zz\n", 3), 3);
  lies_bis(master, text, kMenue, 2);
  ASSERT_EQ(write(master, "b\n", 2), 2);
  lies_bis(master, text, "\x01never", 1);  // to the end of the program's output
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(zaehle(text, kUeberschrift), 1) << text;
}

TEST(Terminal, ZeileZzAusPipeZeigtZweimal) {
  std::string befehl = "printf '" + kDialog + "zz\\nb\\n' | " + kProgramm;
  std::FILE* aus = popen(befehl.c_str(), "r");
  ASSERT_NE(aus, nullptr);
  std::string text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, aus)) > 0;) text.append(block, n);
  EXPECT_EQ(pclose(aus), 0);
  EXPECT_EQ(zaehle(text, kUeberschrift), 2) << text;
}

// The CPU time the process has used so far, in clock ticks (user and system), and its thread count,
// from /proc/PID/stat.
struct Verbrauch {
  long ticks = -1;
  long threads = -1;
};

Verbrauch verbrauch(pid_t pid) {
  std::ifstream datei("/proc/" + std::to_string(pid) + "/stat");
  std::string zeile;
  std::getline(datei, zeile);
  // The fields after the command name, which is in parentheses and may hold blanks: state is field 3,
  // utime 14, stime 15, num_threads 20.
  std::istringstream felder(zeile.substr(zeile.rfind(')') + 2));
  std::string feld;
  Verbrauch v;
  long utime = 0, stime = 0;
  for (int nummer = 3; felder >> feld; ++nummer) {
    if (nummer == 14) utime = std::stol(feld);
    if (nummer == 15) stime = std::stol(feld);
    if (nummer == 20) {
      v.threads = std::stol(feld);
      v.ticks = utime + stime;
      break;
    }
  }
  return v;
}

TEST(Terminal, NachDemLernenRuhtDasProgramm) {
  // q = 29 on a 6 x 6 grid, 30 cycles: large enough that learning computes the error on a second
  // thread when the process may use two CPUs.
  const std::string dialog = "29\n6\n1\n0.05\n30\n0\n";
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(kProgramm.c_str(), kProgramm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string text;
  ASSERT_EQ(write(master, dialog.data(), dialog.size()), static_cast<ssize_t>(dialog.size()));
  lies_bis(master, text, kMenue, 1);
  ASSERT_EQ(write(master, "l\n", 2), 2);
  lies_bis(master, text, kMenue, 2);
  ASSERT_NE(text.find("Abbruch des Lernalgorithmus"), std::string::npos) << text;
  // The menu now waits for a command: one thread, and no CPU time spent over a quarter of a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Verbrauch vorher = verbrauch(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const Verbrauch nachher = verbrauch(pid);
  ASSERT_GE(vorher.ticks, 0);
  EXPECT_EQ(nachher.threads, 1);
  EXPECT_LE(nachher.ticks - vorher.ticks, 1) << "CPU ticks while the menu waits";
  ASSERT_EQ(write(master, "b\n", 2), 2);
  lies_bis(master, text, "\x01never", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
