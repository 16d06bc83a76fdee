// The protocol (-p) with a program driven through a pipe and with input without end. A driver that
// types an answer without its line end gets the next question at once, with or without a protocol,
// and the protocol holds the answer where it was typed. A line of 64 MiB without a line end costs with
// a protocol about what it costs without one, in time and memory, and is recorded byte for byte;
// endless input (/dev/zero) keeps the memory bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testhilfe/beschreibung.h"
#include "testhilfe/dateien.h"
#include "testhilfe/lauf.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAdressraumFrei = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAdressraumFrei = false;
#else
constexpr bool kAdressraumFrei = true;
#endif
#else
constexpr bool kAdressraumFrei = true;
#endif

// The largest address space a program may take where the build allows a limit (AddressSanitizer
// reserves terabytes): far above a session's need, far below a line of input kept whole.
constexpr rlim_t kAdressraum = rlim_t(1) << 30;

std::vector<char*> argv_fuer(const std::string& programm, const std::vector<std::string>& argumente) {
  std::vector<char*> argv{const_cast<char*>(programm.c_str())};
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The child's side of a run: standard input and output as given, standard error to `fehler`, in
// `ordner`, with the address space limited where the build allows it.
[[noreturn]] void ausfuehren(const std::string& programm, const std::vector<std::string>& argumente,
                             const fs::path& ordner, int ein, int aus, int fehler, long dateigroesse) {
  if (dup2(ein, 0) < 0 || dup2(aus, 1) < 0 || dup2(fehler, 2) < 0) _exit(126);
  closefrom(3);
  if (chdir(ordner.c_str()) != 0) _exit(126);
  if (kAdressraumFrei) {
    rlimit grenze{kAdressraum, kAdressraum};
    setrlimit(RLIMIT_AS, &grenze);
  }
  if (dateigroesse >= 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit grenze{rlim_t(dateigroesse), rlim_t(dateigroesse)};
    setrlimit(RLIMIT_FSIZE, &grenze);
  }
  std::vector<char*> argv = argv_fuer(programm, argumente);
  execv(programm.c_str(), argv.data());
  _exit(127);
}

// A finished run measured: its status, wall time and largest resident memory.
struct Messung {
  int status = -1;
  bool getoetet = false;  // ended by the test's SIGKILL
  std::chrono::duration<double> dauer{};
  long rss_kib = 0;
};

// Runs `programm` with standard input from `eingabe`, standard output to `ausgabe` and standard
// error to `fehler`; after `frist` it is killed.
Messung messen(const std::string& programm, const std::vector<std::string>& argumente, const fs::path& ordner,
               const fs::path& eingabe, const fs::path& ausgabe, const fs::path& fehler,
               std::chrono::milliseconds frist, long dateigroesse = -1) {
  const int ein = open(eingabe.c_str(), O_RDONLY | O_CLOEXEC);
  const int aus = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int feh = open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_TRUE(ein >= 0 && aus >= 0 && feh >= 0);
  const auto anfang = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) ausfuehren(programm, argumente, ordner, ein, aus, feh, dateigroesse);
  close(ein);
  close(aus);
  close(feh);
  Messung m;
  int status = 0;
  rusage verbrauch{};
  while (wait4(pid, &status, WNOHANG, &verbrauch) == 0) {
    if (std::chrono::steady_clock::now() - anfang > frist) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &verbrauch);
      m.getoetet = true;
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  m.dauer = std::chrono::steady_clock::now() - anfang;
  m.rss_kib = verbrauch.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return m;
}

// Reads `fd` into `text` until it holds `laenge` bytes, the other side is closed or `frist` has passed.
void lies_bis(int fd, std::string& text, std::size_t laenge, std::chrono::steady_clock::time_point frist) {
  while (text.size() < laenge) {
    const auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(frist - std::chrono::steady_clock::now());
    if (rest <= 0ms) return;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, int(rest.count())) <= 0) continue;
    char block[4096];
    const ssize_t n = read(fd, block, sizeof block);
    if (n <= 0) return;
    text.append(block, std::size_t(n));
  }
}

// Each program of the build with the first answer of its short dialog.
class Protokoll : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string dialog;
    ASSERT_TRUE(
        Beschreibung::des_programms(name()).pflicht("dialog", "the answers of a short dialog", &dialog));
    antwort_ = dialog.substr(0, dialog.find('\n'));
    fs::create_directory(ordner / "arbeit");
  }
  std::string name() const { return GetParam(); }
  std::string programm() const { return (fs::path(PROGRAMME) / name()).string(); }
  // What the program prints reading `eingabe` from a file, without a protocol.
  std::string ausgabe_bei(const std::string& eingabe) {
    schreibe_datei(ordner / "vorlage.ein", eingabe);
    const Lauf l = starten(programm(), ordner / "vorlage.ein", ordner / "arbeit");
    EXPECT_EQ(l.status, 0);
    return l.ausgabe;
  }
  Testordner ordner;
  std::string antwort_;
};

TEST_P(Protokoll, FrageKommtOhneZeilenendeDerAntwort) {
  // The first question alone, and the output up to the second one (what the program prints when its
  // input ends there adds nothing).
  const std::string erste_frage = ausgabe_bei("");
  const std::string getippt = antwort_ + " ";
  const std::string bis_zur_zweiten = ausgabe_bei(getippt);
  ASSERT_GT(bis_zur_zweiten.size(), erste_frage.size());
  ASSERT_TRUE(bis_zur_zweiten.starts_with(erste_frage));
  for (bool mit_protokoll : {false, true}) {
    SCOPED_TRACE(mit_protokoll ? "mit -p" : "ohne -p");
    const std::vector<std::string> argumente =
        mit_protokoll ? std::vector<std::string>{"-p", "../protokoll.txt"} : std::vector<std::string>{};
    int ein[2], aus[2];
    ASSERT_EQ(pipe2(ein, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(aus, O_CLOEXEC), 0);
    const int fehler = open((ordner / "fehler.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = fork();
    if (pid == 0) ausfuehren(programm(), argumente, ordner / "arbeit", ein[0], aus[1], fehler, -1);
    close(ein[0]);
    close(aus[1]);
    close(fehler);
    // The driver types the answer and its blank, and waits for the next question before it goes on.
    ASSERT_EQ(write(ein[1], getippt.data(), getippt.size()), ssize_t(getippt.size()));
    std::string gesehen;
    lies_bis(aus[0], gesehen, bis_zur_zweiten.size(), std::chrono::steady_clock::now() + 5s);
    EXPECT_EQ(gesehen, bis_zur_zweiten) << "the next question did not come while the line was open";
    close(ein[1]);
    lies_bis(aus[0], gesehen, std::string::npos, std::chrono::steady_clock::now() + 5s);
    close(aus[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(gesehen, bis_zur_zweiten);
    EXPECT_EQ(lies_datei(ordner / "fehler.txt"), "");
    // The answer stands after the first question, the second question after it, as on the screen.
    // The protocol ends with a line end, also where the session ended at a question.
    if (mit_protokoll) {
      std::string soll = erste_frage + getippt + bis_zur_zweiten.substr(erste_frage.size());
      if (!soll.ends_with('\n')) soll += '\n';
      EXPECT_EQ(lies_datei(ordner / "protokoll.txt"), soll);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programme, Protokoll, testing::ValuesIn(programme_des_baus()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A line without end as the first answer. The reader from the library is the same in every program,
// so one program stands for all.
class OhneZeilenende : public testing::Test {
 protected:
  std::string programm() const { return (fs::path(PROGRAMME) / programme_des_baus().front()).string(); }
  Messung laufen(const fs::path& eingabe, const std::vector<std::string>& argumente,
                 std::chrono::milliseconds frist, long dateigroesse = -1) {
    return messen(programm(), argumente, ordner.pfad(), eingabe, ordner / "ausgabe.txt",
                  ordner / "fehler.txt", frist, dateigroesse);
  }
  Testordner ordner;
};

TEST_F(OhneZeilenende, LangeZeileLinearUndBeschraenkt) {
  const std::size_t laenge = std::size_t(64) << 20;
  // The line lives only in its file: a child inherits the test's resident memory into its measure.
  schreibe_datei(ordner / "zeile.ein", std::string(laenge, 'x'));
  schreibe_datei(ordner / "leer.ein", "");
  ASSERT_EQ(laufen(ordner / "leer.ein", {}, 10s).status, 0);
  const std::string erste_frage = lies_datei(ordner / "ausgabe.txt");
  const Messung ohne = laufen(ordner / "zeile.ein", {}, 60s);
  ASSERT_EQ(ohne.status, 0);
  const std::string ausgabe = lies_datei(ordner / "ausgabe.txt");
  ASSERT_TRUE(ausgabe.starts_with(erste_frage));
  const Messung mit = laufen(ordner / "zeile.ein", {"-p", "protokoll.txt"}, 60s);
  EXPECT_EQ(mit.status, 0);
  EXPECT_EQ(lies_datei(ordner / "fehler.txt"), "");
  EXPECT_EQ(lies_datei(ordner / "ausgabe.txt"), ausgabe);
  // Kept whole, the line alone would take 64 MiB more; recorded in pieces, a few hundred KiB.
  EXPECT_LT(mit.rss_kib, ohne.rss_kib + 16 * 1024)
      << mit.rss_kib << " without -p: " << ohne.rss_kib << " KiB";
  EXPECT_LT(mit.dauer.count(), 2 * ohne.dauer.count() + 2.0) << "without -p: " << ohne.dauer.count() << " s";
  // The protocol holds the line where it was typed, byte for byte, and ends with a line end.
  const std::string protokoll = lies_datei(ordner / "protokoll.txt");
  std::string danach = ausgabe.substr(erste_frage.size());
  if (!danach.ends_with('\n')) danach += '\n';
  ASSERT_EQ(protokoll.size(), erste_frage.size() + laenge + danach.size());
  EXPECT_TRUE(protokoll.starts_with(erste_frage));
  EXPECT_EQ(protokoll.find_first_not_of('x', erste_frage.size()), erste_frage.size() + laenge);
  EXPECT_TRUE(protokoll.ends_with(danach));
}

TEST_F(OhneZeilenende, EndloseEingabeBrauchtBeschraenktenSpeicher) {
  // The protocol's file may grow to 1 MiB; beyond it the session goes on without it, and the reader
  // still hands the endless line on in pieces. After a second the program is still reading.
  const Messung ohne = laufen("/dev/zero", {}, 1000ms);
  const Messung mit = laufen("/dev/zero", {"-p", "protokoll.txt"}, 1000ms, 1 << 20);
  EXPECT_TRUE(ohne.getoetet);
  EXPECT_TRUE(mit.getoetet) << "status " << mit.status << ": " << lies_datei(ordner / "fehler.txt");
  EXPECT_LT(mit.rss_kib, ohne.rss_kib + 16 * 1024)
      << mit.rss_kib << " without -p: " << ohne.rss_kib << " KiB";
  EXPECT_EQ(fs::file_size(ordner / "protokoll.txt"), std::uintmax_t(1) << 20);
}

}  // namespace
