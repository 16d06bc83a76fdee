/*
 * Runs a program in a child process, collects what it writes and how it ends, and finds the test
 * cases to run. In starten the child puts the chosen input and outputs on descriptors 0 to 2 and
 * then becomes the program. Meanwhile the parent empties the output pipes in threads, feeds the
 * input if asked to, and waits up to the time limit. The case functions turn folders of .ein files
 * into a sorted list and lay out a fresh working folder for a case.
 */
#include "testhilfe/lauf.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "testhilfe/dateien.h"

namespace fs = std::filesystem;

namespace {

// Reads a file descriptor to its end into `text`.
void sammeln(int fd, std::string* text) {
  char block[65536];
  // The end comes only when no process holds the pipe's writing end any more.
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) text->append(block, static_cast<std::size_t>(n));
}

}  // namespace

Lauf starten(const fs::path& programm, const fs::path& eingabe, const fs::path& arbeitsordner,
             const Laufart& art) {
  // The pointers borrow the strings of `programm` and `art`, which outlive the call to execv.
  std::vector<char*> argv{const_cast<char*>(programm.c_str())};
  for (const std::string& argument : art.argumente) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int ausgabekanal[2], fehlerkanal[2], eingabekanal[2] = {-1, -1};
  EXPECT_EQ(pipe(ausgabekanal), 0);
  EXPECT_EQ(pipe(fehlerkanal), 0);
  if (art.eingabe == Eingabeart::nicht_blockierend) {
    EXPECT_EQ(pipe(eingabekanal), 0);
    // The flag belongs to the pipe's reading end, which the program gets.
    fcntl(eingabekanal[0], F_SETFL, O_NONBLOCK);
  }
  pid_t pid = fork();
  if (pid == 0) {
    int ein = art.eingabe == Eingabeart::nicht_blockierend ? eingabekanal[0] : -1;
    // Without its input file the program would read the test's own standard input.
    if (art.eingabe == Eingabeart::datei && (ein = open(eingabe.c_str(), O_RDONLY)) < 0) _exit(126);
    int aus = art.ausgabe == Ausgabeart::voll ? open("/dev/full", O_WRONLY) : ausgabekanal[1];
    if (art.ausgabe == Ausgabeart::ohne_leser) {
      int kanal[2];
      if (pipe(kanal) != 0) _exit(126);
      close(kanal[0]);
      aus = kanal[1];
      signal(SIGPIPE, SIG_IGN);
    }
    if (art.ausgabe == Ausgabeart::terminal_weg) {
      const int leiter = posix_openpt(O_RDWR | O_NOCTTY);
      if (leiter < 0 || grantpt(leiter) != 0 || unlockpt(leiter) != 0) _exit(126);
      // The terminal side is opened while `leiter` is still open, because its name is obtained
      // through `leiter`; closing that afterwards leaves `aus` without its other side.
      aus = open(ptsname(leiter), O_RDWR | O_NOCTTY);
      if (aus < 0) _exit(126);
      close(leiter);
    }
    if ((ein >= 0 && dup2(ein, 0) < 0) || dup2(aus, 1) < 0 || dup2(fehlerkanal[1], 2) < 0) _exit(126);
    if (art.eingabe == Eingabeart::geschlossen) close(0);
    if (art.ausgabe == Ausgabeart::geschlossen) close(1);
    // Also drops the child's copy of the input pipe's writing end; with it open, the program would
    // never see the end of its own input.
    closefrom(3);
    // The input file was opened before this, so a relative `eingabe` counts from the test's
    // folder, but a relative `programm` counts from `arbeitsordner`.
    if (chdir(arbeitsordner.c_str()) != 0) _exit(126);
    for (const std::string& variable : art.umgebung) putenv(const_cast<char*>(variable.c_str()));
    if (art.dateigroesse >= 0) {
      // A write beyond the limit then fails with EFBIG instead of killing the program.
      signal(SIGXFSZ, SIG_IGN);
      rlimit grenze{static_cast<rlim_t>(art.dateigroesse), static_cast<rlim_t>(art.dateigroesse)};
      setrlimit(RLIMIT_FSIZE, &grenze);
    }
    execv(programm.c_str(), argv.data());
    _exit(127);
  }
  // The parent's copies of the writing ends must go, or the readers would wait for ever.
  close(ausgabekanal[1]);
  close(fehlerkanal[1]);
  Lauf lauf;
  // Both outputs are read at once, since a program blocked on one full pipe would never finish the
  // other.
  std::thread leser_ausgabe(sammeln, ausgabekanal[0], &lauf.ausgabe);
  std::thread leser_fehlerausgabe(sammeln, fehlerkanal[0], &lauf.fehlerausgabe);
  std::thread schreiber;
  if (art.eingabe == Eingabeart::nicht_blockierend) {
    close(eingabekanal[0]);
    // A program that ends before it reads must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
    schreiber = std::thread([text = lies_datei(eingabe), fd = eingabekanal[1]] {
      // The pause lets the program find the pipe empty first, so its early reads fail with EAGAIN.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      for (std::size_t k = 0; k < text.size();) {
        const ssize_t n = write(fd, text.data() + k, text.size() - k);
        if (n <= 0) break;
        k += static_cast<std::size_t>(n);
      }
      close(fd);
    });
  }
  auto frist = std::chrono::steady_clock::now() + kLaufzeitgrenze;
  int status = 0;
  // Polls, because waitpid has no time limit of its own. After a kill the second waitpid collects
  // the child and its status.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > frist) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      lauf.zeit_ueberschritten = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (schreiber.joinable()) schreiber.join();
  leser_ausgabe.join();
  // The readers append directly to `lauf`, so it is complete only after both joins.
  leser_fehlerausgabe.join();
  close(ausgabekanal[0]);
  close(fehlerkanal[0]);
  // Exit code 3 stays 3; death by SIGKILL, signal 9, gives 137, also after a timeout.
  lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return lauf;
}

void PrintTo(const Fall& fall, std::ostream* aus) { *aus << fall.name(); }

namespace {

// Looks exactly one folder deep: wurzel/a/b.ein becomes program "a" with basis wurzel/a/b and the
// name "a_b".
std::vector<Fall> faelle_in(const fs::path& wurzel, bool beispiel) {
  std::vector<Fall> faelle;
  for (const auto& ordner : fs::directory_iterator(wurzel)) {
    if (!ordner.is_directory()) continue;
    for (const auto& datei : fs::directory_iterator(ordner.path())) {
      if (datei.path().extension() != ".ein") continue;
      fs::path basis = datei.path();
      basis.replace_extension();
      faelle.push_back({ordner.path().filename().string(), basis, beispiel});
    }
  }
  // A directory is listed in no particular order; sorting keeps the order of the cases the same
  // from run to run.
  std::sort(faelle.begin(), faelle.end(), [](const Fall& a, const Fall& b) { return a.name() < b.name(); });
  return faelle;
}

}  // namespace

std::vector<Fall> alle_faelle() { return faelle_in(TRANSKRIPTE, false); }
std::vector<Fall> alle_beispiele() { return faelle_in(BEISPIELE, true); }

// Whatever `ordner` held is deleted first. A case without companion files gets an empty folder.
void arbeitsordner_anlegen(const Fall& fall, const fs::path& ordner) {
  fs::remove_all(ordner);
  fs::create_directories(ordner);
  if (fs::exists(fall.dateien())) fs::copy(fall.dateien(), ordner, fs::copy_options::recursive);
}
