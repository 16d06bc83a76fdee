// Whole runs of the programs as a user meets them: typed input from a file, the exact transcript on
// standard output, the exit status, and the files in the working folder afterwards.
//
// A case is tests/transkripte/PROGRAMM/FALL.ein (the typed input) with FALL.aus (the expected standard
// output). Optional beside them:
//   FALL.dateien/   files the working folder holds before the run
//   FALL.danach/    the files it must hold afterwards; without it, exactly FALL.dateien (nothing lost,
//                   nothing left behind)
//   FALL.optionen   lines "dateigroesse N" (largest file the program may write, in bytes)
// With TRANSKRIPTE_NEU=1 in the environment a failing case writes what the program printed to FALL.aus,
// for review with git diff.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Fall {
  std::string programm;
  fs::path basis;  // FALL without extension
  std::string name() const { return programm + "_" + basis.filename().string(); }
};

void PrintTo(const Fall& fall, std::ostream* aus) { *aus << fall.name(); }

std::vector<Fall> alle_faelle() {
  std::vector<Fall> faelle;
  for (const auto& ordner : fs::directory_iterator(TRANSKRIPTE)) {
    if (!ordner.is_directory()) continue;
    for (const auto& datei : fs::directory_iterator(ordner.path())) {
      if (datei.path().extension() != ".ein") continue;
      fs::path basis = datei.path();
      basis.replace_extension();
      faelle.push_back({ordner.path().filename().string(), basis});
    }
  }
  std::sort(faelle.begin(), faelle.end(), [](const Fall& a, const Fall& b) { return a.name() < b.name(); });
  return faelle;
}

std::string lies_datei(const fs::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::ostringstream text;
  text << ein.rdbuf();
  return text.str();
}

std::map<std::string, std::string> ordnerinhalt(const fs::path& ordner) {
  std::map<std::string, std::string> inhalt;
  if (!fs::exists(ordner)) return inhalt;
  for (const auto& datei : fs::recursive_directory_iterator(ordner)) {
    if (datei.is_regular_file())
      inhalt[fs::relative(datei.path(), ordner).string()] = lies_datei(datei.path());
    else if (datei.is_directory())
      inhalt[fs::relative(datei.path(), ordner).string() + "/"] = "";
  }
  return inhalt;
}

struct Lauf {
  std::string ausgabe;
  std::string fehlerausgabe;
  int status = -1;
  bool zeit_ueberschritten = false;
};

// Reads a file descriptor to its end into `text`.
void sammeln(int fd, std::string* text) {
  char block[65536];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) text->append(block, static_cast<std::size_t>(n));
}

Lauf starten(const fs::path& programm, const fs::path& eingabe, const fs::path& arbeitsordner,
             long dateigroesse) {
  int aus[2], fehler[2];
  EXPECT_EQ(pipe(aus), 0);
  EXPECT_EQ(pipe(fehler), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int ein = open(eingabe.c_str(), O_RDONLY);
    dup2(ein, 0);
    dup2(aus[1], 1);
    dup2(fehler[1], 2);
    close(aus[0]);
    close(fehler[0]);
    if (chdir(arbeitsordner.c_str()) != 0) _exit(126);
    if (dateigroesse >= 0) {
      // A write beyond the limit then fails with EFBIG instead of killing the program.
      signal(SIGXFSZ, SIG_IGN);
      rlimit grenze{static_cast<rlim_t>(dateigroesse), static_cast<rlim_t>(dateigroesse)};
      setrlimit(RLIMIT_FSIZE, &grenze);
    }
    execl(programm.c_str(), programm.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(aus[1]);
  close(fehler[1]);
  Lauf lauf;
  std::thread leser_aus(sammeln, aus[0], &lauf.ausgabe);
  std::thread leser_fehler(sammeln, fehler[0], &lauf.fehlerausgabe);
  auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > frist) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      lauf.zeit_ueberschritten = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  leser_aus.join();
  leser_fehler.join();
  close(aus[0]);
  close(fehler[0]);
  lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return lauf;
}

// Where two texts first differ, with the lines around it.
std::string unterschied(const std::string& soll, const std::string& ist) {
  std::size_t k = 0;
  while (k < soll.size() && k < ist.size() && soll[k] == ist[k]) ++k;
  auto umgebung = [k](const std::string& text) {
    std::size_t anfang = k > 120 ? k - 120 : 0;
    return "..." + text.substr(anfang, 240) + "...";
  };
  std::ostringstream bericht;
  bericht << "first difference at byte " << k << "\n--- expected:\n"
          << umgebung(soll) << "\n--- actual:\n"
          << umgebung(ist) << "\n";
  return bericht.str();
}

class Transkript : public testing::TestWithParam<Fall> {};

TEST_P(Transkript, LaeuftWieErwartet) {
  const Fall& fall = GetParam();
  fs::path dateien = fall.basis.string() + ".dateien";
  fs::path danach = fall.basis.string() + ".danach";
  fs::path optionen = fall.basis.string() + ".optionen";

  long dateigroesse = -1;
  if (fs::exists(optionen)) {
    std::istringstream zeilen(lies_datei(optionen));
    for (std::string wort; zeilen >> wort;) {
      if (wort == "dateigroesse") zeilen >> dateigroesse;
    }
  }

  fs::path arbeitsordner = fs::path(testing::TempDir()) / ("transkript_" + fall.name());
  fs::remove_all(arbeitsordner);
  fs::create_directories(arbeitsordner);
  if (fs::exists(dateien)) fs::copy(dateien, arbeitsordner, fs::copy_options::recursive);

  Lauf lauf =
      starten(fs::path(PROGRAMME) / fall.programm, fall.basis.string() + ".ein", arbeitsordner, dateigroesse);

  EXPECT_FALSE(lauf.zeit_ueberschritten) << "the program did not end within 60 s";
  EXPECT_EQ(lauf.status, 0);
  EXPECT_EQ(lauf.fehlerausgabe, "");
  std::string soll = lies_datei(fall.basis.string() + ".aus");
  if (lauf.ausgabe != soll) {
    ADD_FAILURE() << unterschied(soll, lauf.ausgabe);
    if (std::getenv("TRANSKRIPTE_NEU") != nullptr) {
      std::ofstream(fall.basis.string() + ".aus", std::ios::binary) << lauf.ausgabe;
    }
  }
  auto soll_dateien = ordnerinhalt(fs::exists(danach) ? danach : dateien);
  auto ist_dateien = ordnerinhalt(arbeitsordner);
  EXPECT_EQ(ist_dateien, soll_dateien) << "files in the working folder after the run";
  if (!HasFailure()) fs::remove_all(arbeitsordner);
}

INSTANTIATE_TEST_SUITE_P(Programme, Transkript, testing::ValuesIn(alle_faelle()),
                         [](const testing::TestParamInfo<Fall>& info) { return info.param.name(); });

}  // namespace
