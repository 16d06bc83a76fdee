// The menu drops the rest of a typed line only when it reads from a terminal. Both ways are run here:
// on a pseudo-terminal the line "zz" shows the weights once, from a pipe twice.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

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

}  // namespace
