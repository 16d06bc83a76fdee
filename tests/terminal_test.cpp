// The programs at a real terminal. The menu drops the rest of a typed line only when it reads from a
// terminal: on a pseudo-terminal the line "z z" shows the weights once, from a pipe twice; a refused
// operation drops no more than was typed. A whole menu word counts as its letter there too, so
// "speichern" asks for the file name and waits for it. A table of what is typed and what the screen
// shows then: a word that is no menu word refused, capitals, answers typed ahead shown after their
// questions, an empty line asking again, Ctrl-D ending the line. And while the menu waits for the user
// after a lernen that used a second thread, the program uses no CPU.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testhilfe/dateien.h"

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

// A program, bpgitter unless another is named, on a pseudo-terminal, typed to as a person would: each
// answer when the program waits for it. It runs in `arbeitsordner`, or in the test's working directory
// when none is given, with the command-line arguments `argumente`.
class AmTerminal {
 public:
  explicit AmTerminal(const std::filesystem::path& arbeitsordner = {},
                      const std::vector<std::string>& argumente = {},
                      const std::string& programm = kProgramm) {
    std::vector<char*> argv{const_cast<char*>(programm.c_str())};
    for (const std::string& argument : argumente) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (!arbeitsordner.empty() && chdir(arbeitsordner.c_str()) != 0) _exit(126);
      execv(programm.c_str(), argv.data());
      _exit(127);
    }
  }
  bool laeuft() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Types `zeilen` and reads until `bis` has appeared `mal` times in all of the output.
  void tippen(const std::string& zeilen, const std::string& bis, int mal) {
    ASSERT_EQ(write(master_, zeilen.data(), zeilen.size()), static_cast<ssize_t>(zeilen.size()));
    lies_bis(master_, text, bis, mal);
  }
  // Types `zeilen` and reads until the menu has been shown `menues` times in all.
  void tippen(const std::string& zeilen, int menues) { tippen(zeilen, kMenue, menues); }
  // Types b, reads to the end of the output and gives whether the program ended with status 0.
  bool beenden() {
    if (write(master_, "b\n", 2) != 2) return false;
    lies_bis(master_, text, "\x01never", 1);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(master_);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Types `zeichen` and reads until the program has printed nothing for 150 ms: it answers within
  // milliseconds, and then waits for the user or has ended.
  void eingeben(const std::string& zeichen) {
    ASSERT_EQ(write(master_, zeichen.data(), zeichen.size()), static_cast<ssize_t>(zeichen.size()));
    auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < frist) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 150) <= 0) return;
      char block[4096];
      ssize_t n = read(master_, block, sizeof block);
      if (n <= 0) return;
      text.append(block, static_cast<std::size_t>(n));
    }
  }
  // Reads to the end of the output and gives whether the program ended by itself with status 0.
  bool zu_ende() {
    lies_bis(master_, text, "\x01never", 1);
    int status = 0;
    // A program still waiting for input is a failure, not a hang of the test.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    close(master_);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Types Ctrl-C, reads to the end of the output and gives whether the program was ended by SIGINT.
  bool unterbrechen() {
    if (write(master_, "\x03", 1) != 1) return false;
    lies_bis(master_, text, "\x01never", 1);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(master_);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
  }
  // The screen as a text file: the terminal ends every line with a carriage return, and shows Ctrl-C
  // as ^C.
  std::string bildschirm() const {
    const std::string zeilen = ohne_wagenruecklauf(text);
    return zeilen.ends_with("^C") ? zeilen.substr(0, zeilen.size() - 2) : zeilen;
  }
  static std::string ohne_wagenruecklauf(const std::string& text) {
    std::string zeilen;
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text.compare(k, 2, "\r\n") != 0) zeilen += text[k];
    }
    return zeilen;
  }
  std::string text;  // everything the program printed so far

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

TEST(Terminal, ZeileZZZeigtEinmal) {
  AmTerminal terminal;
  ASSERT_TRUE(terminal.laeuft());
  terminal.tippen(kDialog, 1);
  terminal.tippen("z z\n", 2);
  EXPECT_TRUE(terminal.beenden());
  EXPECT_EQ(zaehle(terminal.text, kUeberschrift), 1) << terminal.text;
}

TEST(Terminal, ZeileZZAusPipeZeigtZweimal) {
  std::string befehl = "printf '" + kDialog + "z z\\nb\\n' | " + kProgramm;
  std::FILE* aus = popen(befehl.c_str(), "r");
  ASSERT_NE(aus, nullptr);
  std::string text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, aus)) > 0;) text.append(block, n);
  EXPECT_EQ(pclose(aus), 0);
  EXPECT_EQ(zaehle(text, kUeberschrift), 2) << text;
}

TEST(Terminal, GanzeMenuewoerter) {
  Testordner ordner;
  AmTerminal terminal(ordner.pfad());
  ASSERT_TRUE(terminal.laeuft());
  terminal.tippen(kDialog, 1);
  terminal.tippen("zeigen\n", 2);
  EXPECT_EQ(zaehle(terminal.text, kUeberschrift), 1) << terminal.text;
  // kDialog's 10 cycles end in one Abbruch.
  terminal.tippen("lernen\n", 3);
  EXPECT_EQ(zaehle(terminal.text, "Abbruch des Lernalgorithmus"), 1) << terminal.text;
  // Taken as the name, the rest of the word would be saved to at once, and "w.txt" typed as commands.
  const std::string dateifrage = "Wie lautet die Datei";
  terminal.tippen("speichern\n", dateifrage, 1);
  ASSERT_EQ(zaehle(terminal.text, dateifrage), 1) << terminal.text;
  terminal.tippen("w.txt\n", 4);
  EXPECT_TRUE(terminal.beenden());
  EXPECT_FALSE(std::filesystem::exists(ordner / "peichern"));
  // n, q, m, then 2 * 2 weights w, 2 thresholds and 2 weights g, one a line.
  const std::string datei = lies_datei(ordner / "w.txt");
  EXPECT_EQ(datei.substr(0, 6), "2\n2\n1\n") << datei;
  EXPECT_EQ(std::count(datei.begin(), datei.end(), '\n'), 11) << datei;
  EXPECT_EQ(zaehle(terminal.text, "Fehler!"), 0) << terminal.text;
}

// A refused operation drops the rest of its line, but at a terminal only what has been typed: after
// "p " and Ctrl-D, which hands the line over without its end, the next line is a command again.
TEST(Terminal, AbgelehnterBefehlNimmtKeineSpaetereZeile) {
  AmTerminal terminal({}, {}, std::string(PROGRAMME) + "/bpassoz");
  ASSERT_TRUE(terminal.laeuft());
  terminal.tippen("3\n1\n1\n0\n1\n0.5\n10\n0\n", 1);
  terminal.tippen("p \x04", 2);
  EXPECT_EQ(zaehle(terminal.text, "Fehler! Karte und Bild"), 1) << terminal.text;
  terminal.tippen("z\n", 3);
  EXPECT_TRUE(terminal.beenden());
  EXPECT_EQ(zaehle(terminal.text, kUeberschrift), 1) << terminal.text;
}

// The protocol holds what the screen shows: every prompt with the answer typed after it, the whole
// line of a command with its answers, the rest of a line the menu drops, and the program's output.
TEST(Terminal, ProtokollWieAmBildschirm) {
  Testordner ordner;
  AmTerminal terminal(ordner.pfad(), {"-p", "sitzung.txt"});
  ASSERT_TRUE(terminal.laeuft());
  // The six questions of the dialog, each answered when it is asked; beta once refused.
  int fragen = 0;
  for (const char* antwort : {"2\n", "3\n", "0,5\n", "1\n", "0.5\n", "10 0.01\n"}) {
    terminal.tippen("", "? ", ++fragen);
    terminal.tippen(antwort, "? ", fragen);
  }
  terminal.tippen("", 1);
  terminal.tippen("a 0.5 0.25\n", 2);
  terminal.tippen("z z\n", 3);
  terminal.tippen("\n", 4);
  EXPECT_TRUE(terminal.beenden());
  EXPECT_EQ(zaehle(terminal.text, kUeberschrift), 1) << terminal.text;
  EXPECT_EQ(zaehle(terminal.text, "Fehler! Bitte eine Zahl"), 1) << terminal.text;
  EXPECT_EQ(lies_datei(ordner / "sitzung.txt"), terminal.bildschirm());
}

// Ctrl-C at the menu ends the program by its signal; the protocol is complete up to there.
TEST(Terminal, ProtokollNachStrgC) {
  Testordner ordner;
  AmTerminal terminal(ordner.pfad(), {"--protokoll=sitzung.txt"});
  ASSERT_TRUE(terminal.laeuft());
  terminal.tippen("", "? ", 1);
  terminal.tippen("2 3 1 0.5 10 0.01\n", 1);
  terminal.tippen("z\n", 2);
  EXPECT_TRUE(terminal.unterbrechen());
  EXPECT_EQ(zaehle(terminal.text, kUeberschrift), 1) << terminal.text;
  EXPECT_EQ(lies_datei(ordner / "sitzung.txt"), terminal.bildschirm());
}

// What a teacher types at the terminal, each piece when the program waits, after the dialog of
// kDialog, and what the screen must show then (from the first menu on, line ends as "\n"), what it
// must not show, and whether the program ends without b. The names are test names.
struct Tippfall {
  const char* was;
  std::vector<std::string> getippt;
  std::string zeigt;
  std::string nicht;
  bool endet = false;
};

const std::string kDateifrage = "\nWie lautet die Datei mit den Gewichten und Schwellwerten ? ";
const std::string kUnbekannt =
    "\nUnbekannter Befehl. Moegliche Befehle: l a t z v r s e k f p i n d b,\nh fuer Hilfe.\n";

const Tippfall kTippfaelle[] = {
    // A letter with characters after it that do not begin its word: nothing runs, the line is gone.
    {"sichern", {"sichern\n"}, "beenden:\nsichern\n" + kUnbekannt, "Wie lautet"},
    {"ende", {"ende\n"}, "beenden:\nende\n" + kUnbekannt, "Wie lautet"},
    {"exit", {"exit\n"}, "beenden:\nexit\n" + kUnbekannt, "Wie lautet"},
    {"zz", {"zz\n"}, "beenden:\nzz\n" + kUnbekannt, kUeberschrift},
    {"zeigenx", {"zeigenx\n"}, "beenden:\nzeigenx\n" + kUnbekannt, kUeberschrift},
    {"bitte", {"bitte\n", "z\n"}, "beenden:\nbitte\n" + kUnbekannt, ""},
    // The start of a word, the whole word, in capitals too, count as the letter.
    {"spei", {"spei\n", "w.txt\n"}, "beenden:\nspei\n" + kDateifrage + "w.txt\n", "Unbekannt"},
    {"SPEICHERN", {"SPEICHERN\n", "w.txt\n"}, "beenden:\nSPEICHERN\n" + kDateifrage + "w.txt\n", "Unbekannt"},
    {"L", {"L\n"}, "beenden:\nL\n\nEs wurden bereits", "Unbekannt"},
    {"Lernen", {"Lernen\n"}, "beenden:\nLernen\n\nEs wurden bereits", "Unbekannt"},
    {"Zeigen", {"Zeigen\n"}, "beenden:\nZeigen\n\n" + kUeberschrift, "Unbekannt"},
    {"B", {"B\n"}, "beenden:\nB\n", "Unbekannt", true},
    // Answers typed ahead stand after their questions, as if typed there; a refused one too.
    {"s_name", {"s w.txt\n"}, "beenden:\ns w.txt\n" + kDateifrage + "w.txt\n\nlernen", "Fehler!"},
    {"speichern_name",
     {"speichern w.txt\n"},
     "\nspeichern w.txt\n" + kDateifrage + "w.txt\n\nlernen",
     "Fehler!"},
    {"a_zwei", {"a 0.5 0.25\n"}, "\na 0.5 0.25\n\nx[1] = ? 0.5\nx[2] = ? 0.25\n\ny[1] =", "Fehler!"},
    {"a_eins", {"a 0.5\n", "0.25\n"}, "\na 0.5\n\nx[1] = ? 0.5\nx[2] = ? 0.25\n\ny[1] =", "Fehler!"},
    {"a_abgelehnt",
     {"a x 0.25\n", "0.5 0.25\n"},
     "\na x 0.25\n\nx[1] = ? x\n\nFehler! Bitte eine Zahl eingeben (z. B. 0.5).\n"
     "x[1] = ? 0.5 0.25\nx[2] = ? 0.25\n\ny[1] =",
     ""},
    {"v_alle",
     {"v 2 3 1 0.5 10 0.01\n"},
     "Assoziationen) ? 3\nStauchungsparameter beta der Transferfunktion ? 1\nLernrate lambda mit der "
     "iteriert "
     "werden soll ? 0.5\nAnzahl s_max der maximal zu durchlaufenden Lernzyklen ? 10\nZu unterschreitender "
     "maximaler Fehler epsilon ? 0.01\n\nlernen",
     "Fehler!"},
    // An empty line, or one of blanks, at a question asks it again.
    {"leer", {"a\n", "\n", "0.5\n", "0.25\n"}, "\na\n\nx[1] = ? \nx[1] = ? 0.5\nx[2] = ? 0.25\n\ny[1] =", ""},
    {"leerzeichen",
     {"a\n", "  \t\n", "0.5 0.25\n"},
     "\nx[1] = ?   \t\nx[1] = ? 0.5 0.25\nx[2] = ? 0.25\n",
     ""},
    {"leer_nach_antwort", {"a 0.5\n", "\n", "0.25\n"}, "\nx[1] = ? 0.5\nx[2] = ? \nx[2] = ? 0.25\n", ""},
    {"leer_an_dateifrage",
     {"s\n", "\n", "w.txt\n"},
     kDateifrage + "\n" + kDateifrage + "w.txt\n\nlernen",
     ""},
    // Ctrl-D at a question, on an empty answer or after a part of it: the line ends, nothing is used.
    {"StrgD_an_einer_Frage", {"a\n", "\x04"}, "beenden:\na\n\nx[1] = ? \n", "", true},
    {"StrgD_nach_einer_Antwort", {"a 0.5\n", "0.25\x04", "\x04"}, "x[2] = ? 0.25\n", "y[1] =", true},
    {"StrgD_an_der_Dateifrage", {"s\n", "\x04"}, "beenden:\ns\n" + kDateifrage + "\n", "", true},
    {"StrgD_im_Menue", {"\x04"}, "beenden:\n", "", true},
};

void PrintTo(const Tippfall& fall, std::ostream* aus) { *aus << fall.was; }

class Tippen : public testing::TestWithParam<Tippfall> {};

// Each case also keeps a protocol, which must hold what the screen shows.
TEST_P(Tippen, WasGetipptIstWasErscheint) {
  const Tippfall& fall = GetParam();
  Testordner ordner;
  AmTerminal terminal(ordner.pfad(), {"-p", "sitzung.txt"});
  ASSERT_TRUE(terminal.laeuft());
  // kDialog, each answer when it is asked, so that the screen shows it after its question.
  int fragen = 0;
  for (const char* antwort : {"2\n", "3\n", "1\n", "0.5\n", "10\n", "0.01\n"}) {
    terminal.tippen("", "? ", ++fragen);
    terminal.tippen(antwort, "? ", fragen);
  }
  terminal.tippen("", 1);
  const std::size_t dialog = terminal.text.find(kMenue);
  for (const std::string& stueck : fall.getippt) terminal.eingeben(stueck);
  EXPECT_TRUE(fall.endet ? terminal.zu_ende() : terminal.beenden());
  const std::string bildschirm = AmTerminal::ohne_wagenruecklauf(terminal.text.substr(dialog));
  EXPECT_NE(bildschirm.find(fall.zeigt), std::string::npos) << bildschirm;
  if (!fall.nicht.empty()) {
    EXPECT_EQ(bildschirm.find(fall.nicht), std::string::npos) << bildschirm;
  }
  // The shell's prompt comes on a line of its own.
  if (fall.endet) {
    EXPECT_TRUE(bildschirm.ends_with("\n")) << bildschirm;
  }
  EXPECT_EQ(lies_datei(ordner / "sitzung.txt"), terminal.bildschirm());
  EXPECT_FALSE(std::filesystem::exists(ordner / "ichern"));
  EXPECT_FALSE(std::filesystem::exists(ordner / "nde"));
}

INSTANTIATE_TEST_SUITE_P(Terminal, Tippen, testing::ValuesIn(kTippfaelle),
                         [](const testing::TestParamInfo<Tippfall>& info) {
                           return std::string(info.param.was);
                         });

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
  // q = 29 on the 22 x 22 grid from random start weights, 30 cycles: large enough that learning
  // computes the error on a second thread when the process may use two CPUs.
  AmTerminal terminal;
  ASSERT_TRUE(terminal.laeuft());
  terminal.tippen("29\n22\n1\n0.05\n30\n0\n", 1);
  terminal.tippen("r\n7\n1\n", 2);
  terminal.tippen("l\n", 3);
  ASSERT_NE(terminal.text.find("Abbruch des Lernalgorithmus"), std::string::npos) << terminal.text;
  // The menu now waits for a command: one thread, and no CPU time spent over a quarter of a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Verbrauch vorher = verbrauch(terminal.pid());
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const Verbrauch nachher = verbrauch(terminal.pid());
  ASSERT_GE(vorher.ticks, 0);
  EXPECT_EQ(nachher.threads, 1);
  EXPECT_LE(nachher.ticks - vorher.ticks, 1) << "CPU ticks while the menu waits";
  EXPECT_TRUE(terminal.beenden());
}

}  // namespace
