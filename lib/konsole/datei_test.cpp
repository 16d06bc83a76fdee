// The save: that it behaves as a plain overwrite would without ever damaging an existing file, what it
// does to the files around it, and its messages. What is saved is the text of a weight file.
#include "konsole/datei.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "konsole/gewichtsdatei.h"
#include "testhilfe/dateien.h"

namespace fs = std::filesystem;

namespace {

// The first numbers of the rows open the saved text, a line for each, and the values follow with
// six decimals: the values 1, 2, 3, 4 give 2, 3, 1, 1.000000, 2.000000, 3.000000, 4.000000. The
// tests also save 2000 and 20000 values under these same rows and expect success, so they count on
// the number of values not being checked against them.
const Dimension kDimensionen[] = {{2, "n %2d %2d"}, {3, "q %2d %2d"}, {1, "m %2d %2d"}};

// GoogleTest constructs a new fixture for each test, so `ordner` belongs to one test alone. Within
// a test the cases mostly work in subfolders of it, which keeps the listing of one case free of
// the files of another.
class Speichern_ : public testing::Test {
 protected:
  Testordner ordner;
};

// Two targets that cannot take a file: one in a folder that does not exist, and a name that is
// already a folder. Both saves must report failure and leave the neighbouring file and the list of
// entries as they were.
TEST_F(Speichern_, FehlgeschlagenesSpeichernLaesstAlteDateiStehen) {
  fs::path alt = ordner / "alt.txt";
  schreibe_datei(alt, "alter Inhalt\n");
  std::vector<float> werte = {1, 2, 3, 4};
  EXPECT_FALSE(gewichte_schreiben<float>(ordner / "fehlt" / "x.txt", kDimensionen, werte));
  // A save must not create the parent folders of its target.
  EXPECT_FALSE(fs::exists(ordner / "fehlt"));
  // A directory of that name cannot be replaced by a file.
  fs::create_directory(ordner / "ordner");
  EXPECT_FALSE(gewichte_schreiben<float>(ordner / "ordner", kDimensionen, werte));
  EXPECT_TRUE(fs::is_directory(ordner / "ordner"));
  EXPECT_EQ(lies_datei(alt), "alter Inhalt\n");
  // No half-written file is left behind.
  std::vector<std::string> namen;
  // Directory iteration has no defined order, so the names are sorted before they are compared.
  for (const auto& d : fs::directory_iterator(ordner.pfad())) namen.push_back(d.path().filename().string());
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"alt.txt", "ordner"}));
}

TEST_F(Speichern_, ErsetzenBehaeltRechteUndVerweis) {
  fs::path ziel = ordner / "ziel.txt";
  schreibe_datei(ziel, "alt\n");
  // 0640 differs from the 0644 a new file gets under the common umask 022, so a save that does not
  // carry the old rights over to the new file shows up in the last check.
  chmod(ziel.c_str(), 0640);
  fs::create_symlink("ziel.txt", ordner / "verweis.txt");
  std::vector<float> werte = {1, 2, 3, 4};
  ASSERT_TRUE(gewichte_schreiben<float>(ordner / "verweis.txt", kDimensionen, werte));
  // Renaming a new file onto the name of the link would turn the link itself into a regular file
  // and leave ziel.txt with its old contents. The save therefore has to resolve the link first and
  // replace what it points to.
  EXPECT_TRUE(fs::is_symlink(ordner / "verweis.txt"));
  EXPECT_EQ(lies_datei(ziel), "2\n3\n1\n1.000000\n2.000000\n3.000000\n4.000000\n");
  struct stat st;
  ASSERT_EQ(stat(ziel.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// What saving does to the files around it.

const char* als_text(Speicherfehler befund) {
  // The result is text because it has to pass through the pipe of im_kind, and because a failed
  // comparison then prints a readable name. Without a default label, compilers that check switches
  // over enums can point out an enumerator added later.
  switch (befund) {
    case Speicherfehler::keiner:
      return "keiner";
    case Speicherfehler::schreibgeschuetzt:
      return "schreibgeschuetzt";
    case Speicherfehler::keine_datei:
      return "keine_datei";
    case Speicherfehler::fehlgeschlagen:
      return "fehlgeschlagen";
    case Speicherfehler::unbestaetigt:
      return "unbestaetigt";
    case Speicherfehler::beschaedigt:
      return "beschaedigt";
    case Speicherfehler::protokoll:
      return "protokoll";
  }
  return "?";
}

// The expected contents come from the formatting function itself, so comparisons with this text
// check that the bytes reach the file whole. The format as such is checked against literal text in
// ErsetzenBehaeltRechteUndVerweis and MeldungenDesSpeicherns.
std::string text_von(const std::vector<float>& werte) { return gewichte_text<float>(kDimensionen, werte); }

// Goes straight to datei_schreiben, so the tests can tell the kinds of failure apart, where
// gewichte_schreiben is tested here for success or failure only.
std::string speichern(const fs::path& pfad, const std::vector<float>& werte) {
  return als_text(datei_schreiben(pfad, text_von(werte)));
}

// As text these are 43 bytes: 6 for the three head lines, then 9, 10, 9 and 9 for the values. The
// tests rely on that size: it is longer than the 4 bytes of "alt\n", shorter than the 5001 bytes
// of the long old text, and above the file size limit of 30 bytes set further down.
const std::vector<float> kNeueWerte = {1.5f, -2, 3, 4};

// Every entry below `ordner`, links not followed, folders with a slash: a temporary file left behind
// shows here.
std::vector<std::string> eintraege(const fs::path& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    bool ist_ordner = fs::is_directory(e.symlink_status());
    // The paths are relative so that they can be compared with literals: a folder holding
    // unter/c.txt gives "unter/" and "unter/c.txt". The slash also reveals a file that was
    // exchanged for a folder of the same name.
    namen.push_back(e.path().lexically_relative(ordner).string() + (ist_ordner ? "/" : ""));
  }
  // Callers compare whole vectors, so the order must be fixed. Whoever appends an expected name
  // has to sort again.
  std::sort(namen.begin(), namen.end());
  return namen;
}

// Tells replacing from writing in place: the same number before and after means the same file was
// rewritten. A new file exists beside the old one before it takes the name, so the two cannot
// share a number. Links are followed, and a path that cannot be examined gives 0.
ino_t inode(const fs::path& pfad) {
  struct stat st = {};
  stat(pfad.c_str(), &st);
  return st.st_ino;
}

// The umask can be read only by setting it, so it is 0 for a moment and then put back. It belongs
// to the whole process, so no other thread may create files meanwhile. With umask 022 the result
// is 0666 & ~0022 = 0644; a folder with a default ACL follows other rules and is not covered.
mode_t neue_dateirechte() {
  mode_t maske = umask(0);
  umask(maske);
  return 0666 & ~maske;
}

// Root's rights ignore the permissions under test, so as root the saving is done by nobody.
constexpr uid_t kNiemand = 65534;

// Gives `pfad` (a link itself, not its target) to the user who saves in the child process.
void dem_nutzer_geben(const fs::path& pfad) {
  // Without root the child process keeps the user who created the files, so there is nothing to
  // hand over.
  if (geteuid() == 0) {
    EXPECT_EQ(lchown(pfad.c_str(), kNiemand, kNiemand), 0) << pfad;
  }
}

// In a child process: gives up root's rights for nobody's; empty when that worked or was not needed.
std::string vorrechte_abgeben() {
  if (geteuid() != 0) return "";
  // The order matters: once the user is given up, the process may no longer change its groups, so
  // setuid comes last. As root, setuid replaces the real, effective and saved user together, and
  // there is no way back. That is why this belongs in a child process.
  if (setgroups(0, nullptr) != 0 || setgid(kNiemand) != 0 || setuid(kNiemand) != 0)
    return "SKIP: root cannot become nobody here";
  return "";
}

// rfind with position 0 looks at the start of the report only. A skip has to travel as text
// because GTEST_SKIP inside the child would not reach the test in the parent.
bool ist_uebersprungen(const std::string& bericht) { return bericht.rfind("SKIP", 0) == 0; }

// Runs `pruefung` in a child process and gives what it returned ("SKIP: ..." for a setup that cannot be
// made here). A child that is killed or does not end within `frist` is reported as such, so that a
// save that blocks or is killed fails the test instead of hanging it.
std::string im_kind(const std::function<std::string()>& pruefung,
                    std::chrono::milliseconds frist = std::chrono::seconds(5)) {
  int kanal[2];
  if (pipe(kanal) != 0) return "pipe failed";
  // Text still buffered at the fork would exist in both processes and be printed twice, since the
  // child flushes its own copy before it ends.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(kanal[0]);
    std::string bericht = pruefung();
    // _exit does not flush the stdio buffers. MeldungenDesSpeicherns reads what the child printed
    // to its redirected standard output, so that has to be written out here.
    std::fflush(nullptr);
    (void)!write(kanal[1], bericht.data(), bericht.size());
    // _exit instead of a return or exit: the child is a copy of the test runner and must neither
    // go on with the remaining tests nor run the exit handlers inherited from the parent.
    _exit(0);
  }
  // As long as the parent holds the writing end itself, read would not report the end of the data,
  // and even a finished child would look as if it had run into the time limit.
  close(kanal[1]);
  std::string bericht;
  auto ende = std::chrono::steady_clock::now() + frist;
  bool zu_spaet = false;
  for (;;) {
    auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
    // The remainder is cut to whole milliseconds, so less than one millisecond left already counts
    // as too late. This also keeps a negative timeout, which would mean waiting without limit,
    // away from poll.
    if (rest.count() <= 0) {
      zu_spaet = true;
      break;
    }
    pollfd bereit = {kanal[0], POLLIN, 0};
    // Both a timeout and an interrupted poll lead back to the top of the loop, where the remaining
    // time is worked out anew.
    if (poll(&bereit, 1, int(rest.count())) <= 0) continue;
    char puffer[4096];
    ssize_t n = read(kanal[0], puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    // 0 is the end of the data, which comes when the child has ended and its end of the pipe is
    // closed. A killed child ends the loop in the same way; its exit status tells the difference
    // below.
    if (n <= 0) break;
    bericht.append(puffer, std::size_t(n));
  }
  // SIGKILL cannot be held off, whereas a save makes the signals that normally end a program wait.
  if (zu_spaet) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(kanal[0]);
  // Checked before the signal, since the SIGKILL sent above would otherwise be reported as "killed
  // by signal 9". What the child had already written is dropped in this case.
  if (zu_spaet) return "did not end within " + std::to_string(frist.count()) + " ms";
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return bericht;
}

// A file of mode 444 in a folder one may write could still be replaced by renaming, because that
// needs rights to the folder alone. The save has to respect the file's own rights and refuse, with
// the folder writable or not and also when the file is reached through a link.
TEST_F(Speichern_, SchreibgeschuetzteDateiWirdAbgelehntUndBleibt) {
  struct Fall {
    const char* name;
    mode_t ordnerrechte;
    const char* gespeichert;
  };
  const Fall faelle[] = {
      {"ordner_beschreibbar", 0755, "gew.txt"},
      {"ordner_schreibgeschuetzt", 0555, "gew.txt"},
      {"ueber_verweis", 0755, "verweis.txt"},
  };
  for (const Fall& fall : faelle) {
    fs::path f = ordner / fall.name;
    fs::create_directory(f);
    schreibe_datei(f / "gew.txt", "alter Inhalt\n");
    chmod((f / "gew.txt").c_str(), 0444);
    fs::create_symlink("gew.txt", f / "verweis.txt");
    // "." hands over the folder itself. The links and files are given away too, so the child owns
    // everything in the case and is stopped by the mode bits, not by a foreign owner.
    for (const char* name : {"gew.txt", "verweis.txt", "."}) dem_nutzer_geben(f / name);
    // The folder loses its write permission only after everything has been created in it; without
    // root the lines above would otherwise fail.
    chmod(f.c_str(), fall.ordnerrechte);
    const auto vorher = eintraege(f);
    std::string bericht = im_kind([&] {
      if (std::string fehler = vorrechte_abgeben(); !fehler.empty()) return fehler;
      // A process with special privileges, or a file system that ignores modes, can open the file
      // in spite of 444. The case would then prove nothing, so it is skipped.
      int fd = open((f / "gew.txt").c_str(), O_WRONLY);
      if (fd >= 0) {
        close(fd);
        return std::string("SKIP: a file of mode 444 opens for writing here");
      }
      return speichern(f / fall.gespeichert, kNeueWerte);
    });
    // Comes before the skip and the checks, so that the entries of the folder can be deleted again
    // whichever way the test goes on.
    chmod(f.c_str(), 0755);
    if (ist_uebersprungen(bericht)) GTEST_SKIP() << bericht;
    EXPECT_EQ(bericht, "schreibgeschuetzt") << fall.name;
    EXPECT_EQ(lies_datei(f / "gew.txt"), "alter Inhalt\n") << fall.name;
    EXPECT_EQ(eintraege(f), vorher) << fall.name;
  }
}

// A file with several names must be rewritten in place. A new file put under one name would leave
// the other names on the old contents, with a different inode and a smaller link count, and the
// checks below look for these signs.
TEST_F(Speichern_, AlleNamenEinerDateiSehenDieNeuenGewichte) {
  struct Fall {
    const char* name;
    std::string alt;
    const char* gespeichert;
  };
  // The old text is 4 bytes in three rows and 5001 bytes in the other. The long one shows whether
  // the file is cut after the 43 new bytes; otherwise a tail of sevens would follow the weights.
  const Fall faelle[] = {
      {"alt_kuerzer", "alt\n", "a.txt"},
      {"alt_laenger", std::string(5000, '7') + "\n", "a.txt"},
      {"ueber_verweis", "alt\n", "verweis.txt"},
      {"ueber_zweiten_namen", "alt\n", "unter/c.txt"},
  };
  for (const Fall& fall : faelle) {
    fs::path f = ordner / fall.name;
    fs::create_directories(f / "unter");
    schreibe_datei(f / "a.txt", fall.alt);
    fs::create_hard_link(f / "a.txt", f / "b.txt");
    fs::create_hard_link(f / "a.txt", f / "unter" / "c.txt");
    fs::create_symlink("a.txt", f / "verweis.txt");
    const ino_t vorher = inode(f / "a.txt");
    const auto namen = eintraege(f);
    EXPECT_EQ(speichern(f / fall.gespeichert, kNeueWerte), "keiner") << fall.name;
    for (const char* name : {"a.txt", "b.txt", "unter/c.txt"}) {
      EXPECT_EQ(lies_datei(f / name), text_von(kNeueWerte)) << fall.name << ": " << name;
      EXPECT_EQ(inode(f / name), vorher) << fall.name << ": " << name;
    }
    EXPECT_EQ(fs::hard_link_count(f / "a.txt"), 3u) << fall.name;
    EXPECT_EQ(eintraege(f), namen) << fall.name;
  }
}

struct Verweis {
  std::string name;
  std::string ziel;  // "ABS/" at its start stands for the case's folder
};

// k0 -> k1 -> ... -> k(n-1) -> ziel.txt
std::vector<Verweis> kette(int n) {
  std::vector<Verweis> verweise;
  // kette(3) gives k0 -> k1, k1 -> k2 and k2 -> ziel.txt; kette(1) is the single link k0 ->
  // ziel.txt. The target itself is not created.
  for (int k = 0; k < n; ++k)
    verweise.push_back({"k" + std::to_string(k), k + 1 < n ? "k" + std::to_string(k + 1) : "ziel.txt"});
  return verweise;
}

struct VerweisFall {
  const char* name;
  std::vector<Verweis> verweise;
  const char* gespeichert;
  const char* ziel;  // what the save creates; nullptr when it fails
};

void verweise_anlegen(const fs::path& f, const std::vector<Verweis>& verweise) {
  // Both folders exist in every case, used or not, so that a link may lie in one and point into
  // the other.
  fs::create_directories(f / "links");
  fs::create_directories(f / "daten");
  for (const Verweis& v : verweise) {
    // "ABS/daten/ziel.txt" loses its first 4 characters and becomes the path of daten/ziel.txt in
    // the case's folder, absolute if `f` is. Other targets are stored as written, since a relative
    // target counts from the folder the link lies in.
    std::string ziel = v.ziel.rfind("ABS/", 0) == 0 ? (f / v.ziel.substr(4)).string() : v.ziel;
    fs::create_symlink(ziel, f / v.name);
  }
}

TEST_F(Speichern_, VerwaisterVerweisLegtSeinZielAn) {
  // In the second row "../daten/ziel.txt" counts from links/, which leads to daten/ in the case's
  // folder; counted from the case's folder it would lead outside. Forty links are as many as Linux
  // itself follows in one path, so the last row sits exactly on that limit.
  const VerweisFall faelle[] = {
      {"nebenan", {{"v", "ziel.txt"}}, "v", "ziel.txt"},
      {"relativ_zum_verweis", {{"links/v", "../daten/ziel.txt"}}, "links/v", "daten/ziel.txt"},
      {"absolut", {{"v", "ABS/daten/ziel.txt"}}, "v", "daten/ziel.txt"},
      {"kette_ueber_ordner", {{"links/v", "../w"}, {"w", "daten/ziel.txt"}}, "links/v", "daten/ziel.txt"},
      {"vierzig_verweise", kette(40), "k0", "ziel.txt"},
  };
  for (const VerweisFall& fall : faelle) {
    fs::path f = ordner / fall.name;
    verweise_anlegen(f, fall.verweise);
    // The expected listing is the one before plus the created target. This finds a target created
    // in the wrong place as well as a temporary file left behind.
    auto erwartet = eintraege(f);
    erwartet.push_back(fall.ziel);
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(speichern(f / fall.gespeichert, kNeueWerte), "keiner") << fall.name;
    EXPECT_EQ(lies_datei(f / fall.ziel), text_von(kNeueWerte)) << fall.name;
    struct stat st = {};
    // lstat looks at the entry itself, so another link in the place of the target would not pass
    // as a regular file.
    EXPECT_EQ(lstat((f / fall.ziel).c_str(), &st), 0) << fall.name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << fall.name;
    EXPECT_EQ(st.st_mode & 07777, neue_dateirechte()) << fall.name;
    for (const Verweis& v : fall.verweise)
      EXPECT_TRUE(fs::is_symlink(f / v.name)) << fall.name << ": " << v.name;
    EXPECT_EQ(eintraege(f), erwartet) << fall.name;
  }
}

TEST_F(Speichern_, VerweiseOhneErreichbaresZielSchlagenFehl) {
  // The counterparts of the cases above: a circle without an end, a target whose folder is
  // missing, and one link more than the forty that are followed. The listing afterwards shows that
  // the missing folder was not created and no link was replaced.
  const VerweisFall faelle[] = {
      {"schleife", {{"a", "b"}, {"b", "a"}}, "a", nullptr},
      {"ziel_in_fehlendem_ordner", {{"v", "fehlt/ziel.txt"}}, "v", nullptr},
      {"einundvierzig_verweise", kette(41), "k0", nullptr},
  };
  for (const VerweisFall& fall : faelle) {
    fs::path f = ordner / fall.name;
    verweise_anlegen(f, fall.verweise);
    const auto vorher = eintraege(f);
    EXPECT_EQ(speichern(f / fall.gespeichert, kNeueWerte), "fehlgeschlagen") << fall.name;
    EXPECT_EQ(eintraege(f), vorher) << fall.name;
  }
}

// A link that someone else put into a folder everyone may write and whose sticky bit protects its
// entries is not followed, unless it belongs to the folder's owner.
TEST_F(Speichern_, FremdeVerweiseInOffenenOrdnernWerdenNichtVerfolgt) {
  struct Fall {
    const char* name;
    bool ordner_fremd;
    bool verweis_fremd;
    const char* erwartet;
  };
  // The rule matches fs.protected_symlinks on Linux. In the second row the folder belongs to the
  // saving user and the link to someone else, so it is refused. In the third row folder and link
  // have the same foreign owner, so it is followed.
  const Fall faelle[] = {
      {"eigener_verweis", false, false, "keiner"},
      {"fremder_verweis", false, true, "fehlgeschlagen"},
      {"verweis_des_ordnerbesitzers", true, true, "keiner"},
  };
  bool uebersprungen = false;
  for (const Fall& fall : faelle) {
    if ((fall.ordner_fremd || fall.verweis_fremd) && geteuid() != 0) {
      uebersprungen = true;  // only root can give a link or folder to someone else
      continue;
    }
    fs::path f = ordner / fall.name;
    fs::create_directory(f);
    fs::create_symlink("ziel.txt", f / "v");
    if (fall.verweis_fremd) {
      // lchown changes the link itself; chown would follow it to ziel.txt, which does not exist
      // yet.
      EXPECT_EQ(lchown((f / "v").c_str(), kNiemand, kNiemand), 0);
    }
    if (fall.ordner_fremd) {
      EXPECT_EQ(chown(f.c_str(), kNiemand, kNiemand), 0);
    }
    chmod(f.c_str(), 01777);
    EXPECT_EQ(speichern(f / "v", kNeueWerte), fall.erwartet) << fall.name;
    // Refusing the link also means that its target must not have been created.
    EXPECT_EQ(fs::exists(f / "ziel.txt"), std::string(fall.erwartet) == "keiner") << fall.name;
    chmod(f.c_str(), 0755);
  }
  // The skip comes after the loop, so the case with one's own link is checked without root as
  // well.
  if (uebersprungen) GTEST_SKIP() << "the cases with another user's link need root";
}

TEST_F(Speichern_, ErsetzenBehaeltBesitzerUndGruppe) {
  uid_t besitzer = geteuid();
  gid_t gruppe = kNiemand;
  if (geteuid() != 0) {
    // Without root only a group of one's own other than the current one can be tried.
    std::vector<gid_t> gruppen(std::size_t(std::max(getgroups(0, nullptr), 0)));
    // The second call may give fewer groups than the first one announced, or fail with -1. The
    // list is cut to the real number, and max turns a failure into an empty list.
    gruppen.resize(std::size_t(std::max(getgroups(int(gruppen.size()), gruppen.data()), 0)));
    // The group must differ from the effective one, which a newly created file would normally get
    // anyway; the check would then pass without the group having been kept.
    auto andere = std::find_if(gruppen.begin(), gruppen.end(), [](gid_t g) { return g != getegid(); });
    if (andere == gruppen.end()) GTEST_SKIP() << "no second group to give the file";
    gruppe = *andere;
  } else {
    besitzer = kNiemand;
  }
  fs::path pfad = ordner / "gew.txt";
  schreibe_datei(pfad, "alt\n");
  ASSERT_EQ(chown(pfad.c_str(), besitzer, gruppe), 0);
  chmod(pfad.c_str(), 0640);
  const ino_t vorher = inode(pfad);
  EXPECT_EQ(speichern(pfad, kNeueWerte), "keiner");
  EXPECT_EQ(lies_datei(pfad), text_von(kNeueWerte));
  struct stat st = {};
  ASSERT_EQ(stat(pfad.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, besitzer);
  // A replacement starts as a new file of the saving user, so owner and group are right here only
  // if the save transferred them before giving the file its name.
  EXPECT_EQ(st.st_gid, gruppe);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A single link is replaced by a complete new file, which a crash cannot leave half written.
  EXPECT_NE(st.st_ino, vorher);
  EXPECT_EQ(eintraege(ordner.pfad()), (std::vector<std::string>{"gew.txt"}));
}

TEST_F(Speichern_, FremdeBeschreibbareDateiWirdAnOrtGeschrieben) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can set up another user's file";
  fs::path f = ordner / "fremd";
  fs::create_directory(f);
  // Only the folder changes hands, before the file is created. gew.txt stays root's and is
  // writable for the child through its mode 0666 alone.
  dem_nutzer_geben(f);
  schreibe_datei(f / "gew.txt", "alt\n");
  chmod((f / "gew.txt").c_str(), 0666);
  const ino_t vorher = inode(f / "gew.txt");
  std::string bericht = im_kind([&] {
    if (std::string fehler = vorrechte_abgeben(); !fehler.empty()) return fehler;
    return speichern(f / "gew.txt", kNeueWerte);
  });
  if (ist_uebersprungen(bericht)) GTEST_SKIP() << bericht;
  EXPECT_EQ(bericht, "keiner");
  EXPECT_EQ(lies_datei(f / "gew.txt"), text_von(kNeueWerte));
  struct stat st = {};
  ASSERT_EQ(stat((f / "gew.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  // Nobody could create a new file in this folder, but could not give it to root. Keeping the
  // owner therefore requires writing in place, and the unchanged inode confirms it.
  EXPECT_EQ(st.st_ino, vorher);
  EXPECT_EQ(eintraege(f), (std::vector<std::string>{"gew.txt"}));
}

TEST_F(Speichern_, BeschreibbareDateiImSchreibgeschuetztenOrdner) {
  // The old text is once shorter and once longer than the new one, so growing and cutting in place
  // are both tried. The sizes also name the folders, alt_4 and alt_5001.
  const std::string faelle[] = {"alt\n", std::string(5000, '7') + "\n"};
  for (const std::string& alt : faelle) {
    fs::path f = ordner / ("alt_" + std::to_string(alt.size()));
    fs::create_directory(f);
    schreibe_datei(f / "gew.txt", alt);
    dem_nutzer_geben(f / "gew.txt");
    dem_nutzer_geben(f);
    chmod(f.c_str(), 0555);
    const ino_t vorher = inode(f / "gew.txt");
    std::string bericht = im_kind([&] {
      if (std::string fehler = vorrechte_abgeben(); !fehler.empty()) return fehler;
      // Tries to create a file in the folder of mode 555. If that works, the save could replace
      // the file in the normal way and the case would not show what it is meant to, so it is
      // skipped.
      int fd = open((f / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd >= 0) {
        close(fd);
        unlink((f / "probe").c_str());
        return std::string("SKIP: the folder's permissions are not enforced here");
      }
      return speichern(f / "gew.txt", kNeueWerte);
    });
    chmod(f.c_str(), 0755);
    if (ist_uebersprungen(bericht)) GTEST_SKIP() << bericht;
    EXPECT_EQ(bericht, "keiner") << alt.size();
    EXPECT_EQ(lies_datei(f / "gew.txt"), text_von(kNeueWerte)) << alt.size();
    // The folder takes no new entries, so the contents can only have been written into the
    // existing file.
    EXPECT_EQ(inode(f / "gew.txt"), vorher) << alt.size();
    EXPECT_EQ(eintraege(f), (std::vector<std::string>{"gew.txt"})) << alt.size();
  }
}

// A name as long as the system allows: the temporary name beside it is shortened, and an existing file
// of that name is still replaced by a whole new one rather than written in place.
TEST_F(Speichern_, LangeNamenWerdenErsetztNichtAnOrtGeschrieben) {
  const std::string lang = std::string(250, 'l') + ".txt";  // 254 bytes, NAME_MAX 255
  fs::create_symlink(lang, ordner / "v");
  // The first save goes through a dangling link and creates the file of the long name; the second
  // one finds it there and has to replace it.
  EXPECT_EQ(speichern(ordner / "v", kNeueWerte), "keiner");
  EXPECT_EQ(lies_datei(ordner / lang), text_von(kNeueWerte));
  const ino_t vorher = inode(ordner / lang);
  const std::vector<float> andere = {7, 8, 9, 10};
  EXPECT_EQ(speichern(ordner / "v", andere), "keiner");
  EXPECT_EQ(lies_datei(ordner / lang), text_von(andere));
  // With 254 of 255 bytes taken, a temporary name made by adding more than one byte would be
  // refused by the file system. A save that then fell back to writing in place would keep the
  // inode.
  EXPECT_NE(inode(ordner / lang), vorher);
  EXPECT_EQ(eintraege(ordner.pfad()), (std::vector<std::string>{lang, "v"}));
}

// An access ACL in the kernel's form of the attribute system.posix_acl_access: the owner, one named user,
// the owning group, the mask and the others.
std::string acl(uid_t nutzer, unsigned nutzerrechte) {
  // Each entry takes 2 + 2 + 4 = 8 bytes without padding, so copying the struct gives the bytes of
  // the attribute directly on a little-endian machine. With the 4 bytes of the header the five
  // entries make 44 bytes.
  struct Eintrag {
    std::uint16_t art, rechte;
    std::uint32_t id;
  };
  // The id for entries that name no particular user or group.
  const std::uint32_t keine = 0xffffffffu;
  // The kernel accepts the entries only in this order. The mask limits the named user: rights 6
  // under the mask 6 stay reading and writing, and 4 stays reading.
  const Eintrag eintraege[] = {{0x01, 6, keine},
                               {0x02, std::uint16_t(nutzerrechte), std::uint32_t(nutzer)},
                               {0x04, 4, keine},
                               {0x10, 6, keine},
                               {0x20, 4, keine}};
  std::string text(4, '\0');
  text[0] = 2;  // the format's version
  for (const Eintrag& e : eintraege) text.append(reinterpret_cast<const char*>(&e), sizeof e);
  return text;
}

std::string attribut(const fs::path& pfad, const char* name) {
  // A value longer than 256 bytes would count as "(none)", like a missing attribute. The ACLs made
  // here have 44 bytes. The marker lets a missing attribute be compared like a value, and keeps it
  // apart from an empty one.
  char wert[256];
  ssize_t n = getxattr(pfad.c_str(), name, wert, sizeof wert);
  return n < 0 ? "(none)" : std::string(wert, std::size_t(n));
}

// Attributes and ACLs of a file replaced by a new one are those it had, neither lost nor taken from the
// folder's default ACL; a user the ACL lets write the file may still save it afterwards.
TEST_F(Speichern_, AttributeUndAclBleiben) {
  struct Fall {
    const char* name;
    bool benutzerattribut;
    bool zugriffsacl;
    bool ordner_vorgabe;  // the folder has a default ACL that new files would get
  };
  // The last row checks the opposite of keeping: a new file in that folder gets an entry for
  // nobody from the default ACL, and the save has to remove it, because the old file had none.
  const Fall faelle[] = {
      {"benutzerattribut", true, false, false},
      {"acl", false, true, false},
      {"beide_unter_vorgabe", true, true, true},
      {"keine_unter_vorgabe", false, false, true},
  };
  for (const Fall& fall : faelle) {
    fs::path f = ordner / fall.name;
    fs::create_directory(f);
    const fs::path gew = f / "gew.txt";
    schreibe_datei(gew, "alt\n");
    chmod(gew.c_str(), 0644);
    // The 6 is the length of "lauf 3" without its terminating zero.
    if (fall.benutzerattribut && setxattr(gew.c_str(), "user.herkunft", "lauf 3", 6, 0) != 0)
      GTEST_SKIP() << "the file system here takes no user attributes: " << std::strerror(errno);
    const std::string zugriff = acl(kNiemand, 6);
    if (fall.zugriffsacl &&
        setxattr(gew.c_str(), "system.posix_acl_access", zugriff.data(), zugriff.size(), 0) != 0)
      GTEST_SKIP() << "the file system here takes no ACLs: " << std::strerror(errno);
    // The default ACL gives nobody 4 where the access ACL gives 6, so an ACL taken over from the
    // folder differs from the one the file had.
    const std::string vorgabe = acl(kNiemand, 4);
    if (fall.ordner_vorgabe &&
        setxattr(f.c_str(), "system.posix_acl_default", vorgabe.data(), vorgabe.size(), 0) != 0)
      GTEST_SKIP() << "the file system here takes no default ACLs: " << std::strerror(errno);
    // Taken after the ACL is set, because that changes the mode: with the owner's 6, the mask's 6
    // and the others' 4, the 0644 from above reads 0664.
    struct stat vorher = {};
    ASSERT_EQ(stat(gew.c_str(), &vorher), 0);
    const std::string acl_vorher = attribut(gew, "system.posix_acl_access");
    const std::string user_vorher = attribut(gew, "user.herkunft");
    EXPECT_EQ(speichern(gew, kNeueWerte), "keiner") << fall.name;
    struct stat nachher = {};
    ASSERT_EQ(stat(gew.c_str(), &nachher), 0);
    // Writing in place would keep the attributes without any effort. The changed inode makes sure
    // that they were copied to a new file.
    EXPECT_NE(nachher.st_ino, vorher.st_ino) << fall.name << ": not replaced";
    EXPECT_EQ(nachher.st_mode, vorher.st_mode) << fall.name;
    EXPECT_EQ(attribut(gew, "system.posix_acl_access"), acl_vorher) << fall.name;
    EXPECT_EQ(attribut(gew, "user.herkunft"), user_vorher) << fall.name;
    EXPECT_EQ(eintraege(f), (std::vector<std::string>{"gew.txt"})) << fall.name;
    if (!fall.zugriffsacl) continue;
    // The ACL still lets nobody, who owns neither the file nor the folder, write it.
    std::string bericht = im_kind([&] {
      // Started as root, the child becomes nobody and depends on the ACL's entry. Without root it
      // stays the owner of the file, and this is simply a second save.
      if (std::string fehler = vorrechte_abgeben(); !fehler.empty()) return fehler;
      return speichern(gew, kNeueWerte);
    });
    if (ist_uebersprungen(bericht)) continue;
    EXPECT_EQ(bericht, "keiner") << fall.name;
  }
}

// A file saved under a new name gets the rights a plain creation gives it in its folder: those the umask
// leaves, or under a folder's default ACL (which takes the umask's place) those of the ACL.
TEST_F(Speichern_, NeueDateiBekommtDieRechteEinerNeuenDatei) {
  // The default ACL u::rw g::rw o::r in the kernel's form, version 2.
  struct Eintrag {
    std::uint16_t art, rechte;
    std::uint32_t id;
  };
  // An ACL without named users or groups needs no mask, so three entries suffice: 4 + 3 * 8 = 28
  // bytes.
  const Eintrag eintraege_der_vorgabe[] = {
      {0x01, 6, 0xffffffffu}, {0x04, 6, 0xffffffffu}, {0x20, 4, 0xffffffffu}};
  std::string vorgabe(4, '\0');
  vorgabe[0] = 2;
  for (const Eintrag& e : eintraege_der_vorgabe) vorgabe.append(reinterpret_cast<const char*>(&e), sizeof e);
  // A fixed umask makes the two cases differ: without the ACL a new file gets 0666 & ~0022 = 0644,
  // under the ACL 0664, since the umask is not applied there.
  const mode_t maske = umask(022);
  for (const bool unter_vorgabe : {false, true}) {
    const fs::path f = ordner / (unter_vorgabe ? "unter_vorgabe" : "mit_umask");
    fs::create_directory(f);
    if (unter_vorgabe &&
        setxattr(f.c_str(), "system.posix_acl_default", vorgabe.data(), vorgabe.size(), 0) != 0) {
      // The umask belongs to the process and would otherwise stay changed for the tests that
      // follow.
      umask(maske);
      GTEST_SKIP() << "the file system here takes no default ACLs: " << std::strerror(errno);
    }
    // A plain creation in the same folder serves as the measure, so the test does not have to know
    // how the system combines umask and default ACL.
    const int fd = open((f / "vergleich").c_str(), O_CREAT | O_WRONLY, 0666);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(speichern(f / "gew.txt", kNeueWerte), "keiner");
    struct stat neu = {}, vergleich = {};
    ASSERT_EQ(stat((f / "gew.txt").c_str(), &neu), 0);
    ASSERT_EQ(stat((f / "vergleich").c_str(), &vergleich), 0);
    EXPECT_EQ(neu.st_mode, vergleich.st_mode) << f;
  }
  umask(maske);
}

TEST_F(Speichern_, KeineGewoehnlicheDateiWirdOhneWartenAbgelehnt) {
  fs::path f = ordner / "besondere";
  fs::create_directory(f);
  ASSERT_EQ(mkfifo((f / "fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", f / "verweis_auf_fifo");
  fs::create_directory(f / "ordner");
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un adresse = {};
  adresse.sun_family = AF_UNIX;
  std::string sockpfad = (f / "socket").string();
  // The path has to fit into the fixed array of the address together with its terminating zero,
  // hence less than and not equal.
  ASSERT_LT(sockpfad.size(), sizeof adresse.sun_path);
  std::memcpy(adresse.sun_path, sockpfad.c_str(), sockpfad.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // Closing the descriptor leaves the name in the folder, and that entry is what the save is tried
  // on.
  close(sock);
  const auto vorher = eintraege(f);
  for (fs::path name :
       {f / "fifo", f / "verweis_auf_fifo", f / "ordner", f / "socket", fs::path("/dev/null")}) {
    // A FIFO without a reader would block an open for writing for ever.
    std::string bericht = im_kind([&] { return speichern(name, kNeueWerte); }, std::chrono::seconds(2));
    EXPECT_EQ(bericht, "keine_datei") << name;
  }
  EXPECT_TRUE(fs::is_fifo(f / "fifo"));
  EXPECT_TRUE(fs::is_directory(f / "ordner"));
  EXPECT_TRUE(fs::is_socket(f / "socket"));
  // As root the device could really be exchanged for a regular file, which would affect the whole
  // system and not just this test.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(eintraege(f), vorher);
}

// The state of a folder before a save and the name the save is given. A second name presupposes
// the file, as a hard link cannot be made to nothing.
struct AlterStand {
  const char* name;
  bool vorhanden;
  bool zweiter_name;
  const char* gespeichert;
};

// VolleFestplatteLaesstAlteDateiStehen picks these rows by index, so their order must not change
// without adapting it.
const AlterStand kAlteStaende[] = {
    {"neu", false, false, "gew.txt"},
    {"vorhanden", true, false, "gew.txt"},
    {"zwei_namen", true, true, "gew.txt"},
    {"ueber_verweis", true, false, "verweis.txt"},
};

// The folder of a case: gew.txt with `alt` when it exists, its second name zwei.txt, verweis.txt -> gew.txt.
void alten_stand_anlegen(const fs::path& f, const AlterStand& fall, const std::string& alt) {
  // create_directories accepts a folder that is already there, which is needed where a file system
  // has been mounted on it beforehand.
  fs::create_directories(f);
  if (fall.vorhanden) schreibe_datei(f / "gew.txt", alt);
  if (fall.zweiter_name) fs::create_hard_link(f / "gew.txt", f / "zwei.txt");
  // The link is made even when gew.txt does not exist; it then dangles and is merely one more
  // entry in the listing.
  fs::create_symlink("gew.txt", f / "verweis.txt");
}

TEST_F(Speichern_, DateigroessengrenzeMeldetFehlerStattDasProgrammZuBeenden) {
  for (const AlterStand& fall : kAlteStaende) {
    fs::path f = ordner / fall.name;
    alten_stand_anlegen(f, fall, "alter Inhalt\n");
    const auto vorher = eintraege(f);
    // SIGXFSZ at its default would kill the child, which im_kind reports.
    std::string bericht = im_kind([&] {
      // An ignored signal is inherited by child processes. Setting the default makes sure that
      // exceeding the limit would really kill the child.
      signal(SIGXFSZ, SIG_DFL);
      // The new text of 43 bytes exceeds 30, while the 13 bytes of the old one fit, so old
      // contents can still be written back in place. The limit concerns files, not the pipe on
      // which the child reports.
      rlimit grenze = {30, 30};
      if (setrlimit(RLIMIT_FSIZE, &grenze) != 0) return std::string("setrlimit failed");
      std::string befund = speichern(f / fall.gespeichert, kNeueWerte);
      struct sigaction danach = {};
      sigaction(SIGXFSZ, nullptr, &danach);
      // A save that deals with the signal for its own duration has to put the previous handling
      // back, even when it fails.
      return danach.sa_handler == SIG_DFL ? befund : "SIGXFSZ not restored";
    });
    EXPECT_EQ(bericht, "fehlgeschlagen") << fall.name;
    if (fall.vorhanden) {
      EXPECT_EQ(lies_datei(f / "gew.txt"), "alter Inhalt\n") << fall.name;
    }
    EXPECT_EQ(eintraege(f), vorher) << fall.name;
  }
}

// In a child process: a private mount of a tmpfs of `groesse` on `ordner`, gone with the child. As
// another user than root only where user namespaces are allowed.
std::string kleines_dateisystem(const fs::path& ordner, const char* groesse) {
  // Read before the namespace changes: in a new user namespace without a mapping both calls give
  // the overflow id instead of the real one.
  uid_t uid = geteuid();
  gid_t gid = getegid();
  if (uid != 0) {
    // Inside its own user namespace the process has the rights that mounting needs.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "SKIP: no user namespace for a private mount";
    // The kernel wants a complete mapping in one write, so a short write counts as a failure and
    // is not continued.
    auto schreiben = [](const char* datei, const std::string& text) {
      int fd = open(datei, O_WRONLY);
      bool gut = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
      if (fd >= 0) close(fd);
      return gut;
    };
    // An unprivileged process may write gid_map only after setgroups has been denied, which fixes
    // the order of the first and last line. For user 1000 the mapping "0 1000 1" means that one
    // id, 0 inside, stands for 1000 outside.
    if (!schreiben("/proc/self/setgroups", "deny") ||
        !schreiben("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !schreiben("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "SKIP: cannot map the user into its namespace";
  } else if (unshare(CLONE_NEWNS) != 0) {
    return "SKIP: no private mount namespace";
  }
  // A new mount namespace may still pass its mounts on to the one it was copied from. Making
  // everything private keeps the tmpfs invisible to the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "SKIP: mounts stay shared";
  std::string optionen = std::string("size=") + groesse;
  if (mount("tmpfs", ordner.c_str(), "tmpfs", 0, optionen.c_str()) != 0) return "SKIP: cannot mount a tmpfs";
  return "";
}

// Writes to `pfad` until the file system is full; empty when it ended with ENOSPC.
std::string fuellen(const fs::path& pfad) {
  int fd = open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return "cannot create the filling";
  static const char block[4096] = {};
  // A short write counts as progress. The loop ends when not a single further byte can be written.
  while (write(fd, block, sizeof block) > 0) {
  }
  // Kept at once, because close may change errno.
  int fehler = errno;
  close(fd);
  return fehler == ENOSPC ? "" : std::string("filling stopped with ") + std::strerror(fehler);
}

TEST_F(Speichern_, VolleFestplatteLaesstAlteDateiStehen) {
  struct Fall {
    AlterStand stand;
    // Numbers behind the cases: 2000 values of 0.125 make 6 + 2000 * 9 = 18006 bytes, or 5 pages,
    // and an old file of 100 bytes holds one. The other way round, 20000 old bytes hold 5 pages
    // and 4 values need 42 bytes, so overwriting in place succeeds where no room is left for a
    // second file.
    std::size_t alte_laenge;
    std::size_t neue_werte;
    const char* erwartet;
  };
  // A tmpfs gives pages of 4096 bytes: 2000 values need new ones, 4 fit into the first page of the old file.
  const Fall faelle[] = {
      {kAlteStaende[0], 0, 2000, "fehlgeschlagen"},   {kAlteStaende[1], 100, 2000, "fehlgeschlagen"},
      {kAlteStaende[2], 100, 2000, "fehlgeschlagen"}, {kAlteStaende[3], 100, 2000, "fehlgeschlagen"},
      {kAlteStaende[1], 20000, 4, "keiner"},          {kAlteStaende[2], 20000, 4, "keiner"},
  };
  for (const Fall& fall : faelle) {
    // Two of the old states occur twice, so the number of values is part of the name:
    // vorhanden_2000 and vorhanden_4.
    std::string name = std::string(fall.stand.name) + "_" + std::to_string(fall.neue_werte);
    fs::path f = ordner / name;
    fs::create_directory(f);
    // The checks run in the child too, because the mounted file system exists in its mount
    // namespace alone. The parent would see the empty folder underneath.
    std::string bericht = im_kind([&]() -> std::string {
      if (std::string fehler = kleines_dateisystem(f, "256k"); !fehler.empty()) return fehler;
      const std::string alt(fall.alte_laenge, '7');
      alten_stand_anlegen(f, fall.stand, alt);
      // The filling comes after the old state, so that the old file has its pages before the space
      // runs out. It also stays in the listing taken next.
      if (std::string fehler = fuellen(f / "fuellung"); !fehler.empty()) return fehler;
      const auto vorher = eintraege(f);
      std::vector<float> werte(fall.neue_werte, 0.125f);
      std::string befund = speichern(f / fall.stand.gespeichert, werte);
      if (befund != fall.erwartet) return "saved: " + befund;
      bool gespeichert = befund == "keiner";
      std::string soll = gespeichert ? text_von(werte) : alt;
      // A name that does not exist is passed over here. Whether gew.txt is rightly missing after a
      // failed first save is settled by comparing the entries.
      for (const char* datei : {"gew.txt", "zwei.txt"}) {
        if (fs::exists(f / datei) && lies_datei(f / datei) != soll)
          return std::string(datei) + " has other contents";
      }
      if (eintraege(f) != vorher) return "other entries afterwards";
      return "";
    });
    if (ist_uebersprungen(bericht)) GTEST_SKIP() << bericht;
    EXPECT_EQ(bericht, "") << name;
  }
}

TEST_F(Speichern_, DateiAufSchreibgeschuetztemDateisystem) {
  fs::path f = ordner / "nur_lesen";
  fs::create_directory(f);
  std::string bericht = im_kind([&]() -> std::string {
    if (std::string fehler = kleines_dateisystem(f, "64k"); !fehler.empty()) return fehler;
    // The file has to be written before the file system becomes read-only. Afterwards not even
    // root may open it for writing, so this case needs no change of user.
    schreibe_datei(f / "gew.txt", "alter Inhalt\n");
    if (mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return "SKIP: cannot mount the tmpfs read-only";
    std::string befund = speichern(f / "gew.txt", kNeueWerte);
    if (lies_datei(f / "gew.txt") != "alter Inhalt\n") return "gew.txt has other contents";
    return befund;
  });
  if (ist_uebersprungen(bericht)) GTEST_SKIP() << bericht;
  EXPECT_EQ(bericht, "schreibgeschuetzt");
}

// The signal is sent the moment the save touches the folder: when it creates its temporary file, or,
// for a file with two names, when it first writes to the file in place.
TEST_F(Speichern_, SignaleWaehrendDesSpeichernsLassenNichtsHalbesZurueck) {
  // Two sets of weights saved by turns, so large that writing them takes a while.
  const std::vector<float> werte[2] = {std::vector<float>(20000, 0.25f), std::vector<float>(20000, -0.5f)};
  const std::string texte[2] = {text_von(werte[0]), text_von(werte[1])};
  for (bool an_ort : {false, true}) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      // The moment at which the signal arrives varies from run to run, so each combination is
      // tried three times.
      for (int wiederholung = 0; wiederholung < 3; ++wiederholung) {
        std::string fall = std::string(an_ort ? "an Ort" : "ersetzen") + ", signal " + std::to_string(signal);
        fs::path f = ordner / "signal";
        fs::remove_all(f);
        fs::create_directory(f);
        schreibe_datei(f / "gew.txt", texte[0]);
        if (an_ort) fs::create_hard_link(f / "gew.txt", f / "zwei.txt");
        const auto vorher = eintraege(f);
        // The watch is set up before the fork, so the first change made by the child cannot be
        // missed.
        int wache = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(wache, 0);
        ASSERT_GE(inotify_add_watch(wache, an_ort ? (f / "gew.txt").c_str() : f.c_str(),
                                    an_ort ? IN_MODIFY : IN_CREATE),
                  0);
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          std::signal(signal, SIG_DFL);
          // The child saves without end and leaves this loop only through the signal. It begins
          // with the second set, since n starts at 1, so the first save already changes the
          // contents.
          for (int n = 1;; ++n) gewichte_schreiben<float>(f / "gew.txt", kDimensionen, werte[n % 2]);
        }
        pollfd bereit = {wache, POLLIN, 0};
        bool beruehrt = poll(&bereit, 1, 5000) == 1;
        close(wache);
        if (!beruehrt) {
          // The child would go on saving for ever, so it has to be killed and reaped before the
          // test is given up.
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
          FAIL() << fall << ": the save never touched " << (an_ort ? "the file" : "the folder");
        }
        kill(pid, signal);
        int status = 0;
        auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Asks without blocking, so that a save which does not release the signal is noticed after
        // five seconds instead of hanging the test.
        while (waitpid(pid, &status, WNOHANG) == 0) {
          if (std::chrono::steady_clock::now() > frist) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << fall << ": the signal did not end the saving process, it stays held off";
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The process must end by this very signal. It shows that the signal was only postponed
        // during the save, not swallowed or turned into a normal exit.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << fall;
        EXPECT_EQ(eintraege(f), vorher) << fall;
        for (const std::string& name : vorher) {
          // Reading through each name also covers the second one in the in-place case. Either set
          // is acceptable, because the signal may take effect after the old or the new contents
          // are complete.
          std::string inhalt = lies_datei(f / name);
          EXPECT_TRUE(inhalt == texte[0] || inhalt == texte[1]) << fall << ": " << name << " half written";
        }
      }
    }
  }
}

// Does nothing; its address is what matters, as it lets the test recognise whether its own handler
// is installed again.
void xfsz_behandeln(int) {}

TEST_F(Speichern_, SignalmaskeUndSigxfszSindDanachWieVorher) {
  sigset_t maske;
  sigemptyset(&maske);
  // SIGHUP is among the signals a save holds off, yet it is blocked here beforehand. A save that
  // unblocked its signals afterwards, instead of restoring the old mask, would release it. SIGUSR1
  // stands for a signal that is blocked for other reasons.
  sigaddset(&maske, SIGUSR1);
  sigaddset(&maske, SIGHUP);
  sigset_t alte_maske;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &maske, &alte_maske), 0);
  struct sigaction eigene = {};
  eigene.sa_handler = xfsz_behandeln;
  sigemptyset(&eigene.sa_mask);
  struct sigaction altes_xfsz = {};
  ASSERT_EQ(sigaction(SIGXFSZ, &eigene, &altes_xfsz), 0);

  schreibe_datei(ordner / "zwei_namen.txt", "alt\n");
  fs::create_hard_link(ordner / "zwei_namen.txt", ordner / "zweiter.txt");
  fs::create_directory(ordner / "ordner");
  fs::create_symlink("schleife", ordner / "schleife");
  // The paths lead through different ways out of a save: a new file, the same one replaced, a file
  // with two names written in place, a folder refused, a link to itself and a missing folder. The
  // results are not looked at, only the state left behind.
  const fs::path faelle[] = {ordner / "neu.txt", ordner / "neu.txt",  ordner / "zwei_namen.txt",
                             ordner / "ordner",  ordner / "schleife", ordner / "fehlt" / "x.txt"};
  for (const fs::path& pfad : faelle) {
    speichern(pfad, kNeueWerte);
    sigset_t jetzt;
    pthread_sigmask(SIG_SETMASK, nullptr, &jetzt);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1})
      EXPECT_EQ(sigismember(&jetzt, signal), sigismember(&maske, signal)) << pfad << ", signal " << signal;
    struct sigaction jetzt_xfsz = {};
    sigaction(SIGXFSZ, nullptr, &jetzt_xfsz);
    EXPECT_EQ(jetzt_xfsz.sa_handler, &xfsz_behandeln) << pfad;
  }
  // Handler and mask hold for the following tests too, so the values found at the start are put
  // back.
  sigaction(SIGXFSZ, &altes_xfsz, nullptr);
  pthread_sigmask(SIG_SETMASK, &alte_maske, nullptr);
}

TEST_F(Speichern_, MeldungenDesSpeicherns) {
  struct Fall {
    const char* name;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"neu.txt", ""},
      {"alt.txt", ""},
      {"geschuetzt.txt",
       "\nFehler! Die Datei geschuetzt.txt ist schreibgeschuetzt. Sie bleibt\n"
       "unveraendert.\n"},
      {"ordner", "\nFehler! ordner ist keine gewoehnliche Datei und wird nicht ueberschrieben.\n"},
      {"fifo", "\nFehler! fifo ist keine gewoehnliche Datei und wird nicht ueberschrieben.\n"},
      {"fehlt/x.txt",
       "\nFehler! Die Datei fehlt/x.txt konnte nicht geschrieben werden. Eine vorhandene\n"
       "Datei dieses Namens bleibt unveraendert.\n"},
  };
  fs::path f = ordner / "arbeit";
  fs::create_directory(f);
  schreibe_datei(f / "alt.txt", "alt\n");
  schreibe_datei(f / "geschuetzt.txt", "alt\n");
  chmod((f / "geschuetzt.txt").c_str(), 0444);
  fs::create_directory(f / "ordner");
  ASSERT_EQ(mkfifo((f / "fifo").c_str(), 0644), 0);
  for (const char* name : {".", "alt.txt", "geschuetzt.txt", "ordner", "fifo"}) dem_nutzer_geben(f / name);
  float w[4] = {1, 2, 3, 4};
  const Zellen<float> zellen[] = {{w, 1, 0, 4, 1}};
  const Gewichtsdatei<float> datei = {"Datei ? ", kDimensionen, zellen};
  int nr = 0;
  for (const Fall& fall : faelle) {
    // The input and output files lie beside the working folder and not in it, so the final listing
    // of that folder shows nothing but what the saves did.
    fs::path eingabe = ordner / ("eingabe_" + std::to_string(nr));
    fs::path ausgabe = ordner / ("ausgabe_" + std::to_string(nr++));
    schreibe_datei(eingabe, std::string(fall.name) + "\n");
    std::string bericht = im_kind([&] {
      // Both files are opened before the rights are given up, since nobody may not be allowed to
      // create a file in this folder. With dup2 they become standard input and output, so the real
      // dialogue runs as on a console.
      int ein = open(eingabe.c_str(), O_RDONLY);
      int aus = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (ein < 0 || aus < 0 || dup2(ein, 0) < 0 || dup2(aus, 1) < 0) return std::string("no console");
      if (std::string fehler = vorrechte_abgeben(); !fehler.empty()) return fehler;
      // The names are given relative to the working folder, so the messages contain them as typed.
      // The change of folder ends with the child.
      if (chdir(f.c_str()) != 0) return std::string("chdir failed");
      int fd = open("geschuetzt.txt", O_WRONLY);
      if (fd >= 0) {
        close(fd);
        return std::string("SKIP: a file of mode 444 opens for writing here");
      }
      gewichte_speichern(datei);
      return std::string();
    });
    if (ist_uebersprungen(bericht)) GTEST_SKIP() << bericht;
    EXPECT_EQ(bericht, "") << fall.name;
    // The typed name is not echoed into the output file, so the message follows the prompt
    // directly. For the two successful saves the prompt is all there is.
    EXPECT_EQ(lies_datei(ausgabe), std::string("Datei ? ") + fall.meldung) << fall.name;
  }
  EXPECT_EQ(lies_datei(f / "neu.txt"), "2\n3\n1\n1.000000\n2.000000\n3.000000\n4.000000\n");
  EXPECT_EQ(lies_datei(f / "alt.txt"), "2\n3\n1\n1.000000\n2.000000\n3.000000\n4.000000\n");
  EXPECT_EQ(lies_datei(f / "geschuetzt.txt"), "alt\n");
  EXPECT_EQ(eintraege(f),
            (std::vector<std::string>{"alt.txt", "fifo", "geschuetzt.txt", "neu.txt", "ordner/"}));
}

// Names within the system's limits, counted in bytes; the working folder is on a file system that takes
// the usual 255 bytes a name.
TEST(Dateinamen, LaengeInBytesBisZurGrenzeDesSystems) {
  ASSERT_EQ(pathconf(".", _PC_NAME_MAX), 255) << "the rows assume a file system of 255-byte names";
  const std::string ae = "\xc3\xa4";  // an umlaut, two bytes in UTF-8
  // Repeats a piece of text, so that a length in bytes can be read off: 127 umlauts and an "a" are
  // 255 bytes and fit, 128 umlauts are 256 and do not, though both have 128 characters.
  auto mal = [](const std::string& teil, int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += teil;
    return text;
  };
  // The whole name is judged before its parts: 5000 letters break both limits and are reported
  // with 4095. In "/" followed by 255 letters the slash does not count towards the part, so it
  // fits. 2048 times "o/" are 4096 bytes, one more than the longest path.
  struct Fall {
    std::string name;
    Namenslaenge befund;
    std::size_t grenze;
  };
  const Fall faelle[] = {
      {"gewichte_und_gruppe3.txt", Namenslaenge::passt, 0},
      {mal(ae, 10), Namenslaenge::passt, 0},
      {mal(ae, 127) + "a", Namenslaenge::passt, 0},
      {mal(ae, 128), Namenslaenge::teil_zu_lang, 255},
      {std::string(255, 'n'), Namenslaenge::passt, 0},
      {std::string(256, 'n'), Namenslaenge::teil_zu_lang, 255},
      {"fehlt/" + std::string(256, 'n'), Namenslaenge::teil_zu_lang, 255},
      {std::string(256, 'o') + "/w.txt", Namenslaenge::teil_zu_lang, 255},
      {"/" + std::string(255, 'n'), Namenslaenge::passt, 0},
      {mal("o/", 2047) + "n", Namenslaenge::passt, 0},  // 4095 bytes, the longest path
      {mal("o/", 2048), Namenslaenge::zu_lang, 4095},
      {std::string(5000, 'n'), Namenslaenge::zu_lang, 4095},
      {"", Namenslaenge::passt, 0},
  };
  for (const Fall& fall : faelle) {
    const Namenspruefung p = namenslaenge_pruefen(fall.name);
    // Compared as numbers, because GoogleTest has no readable form for a scoped enum.
    EXPECT_EQ(int(p.befund), int(fall.befund)) << fall.name.size() << " bytes: " << fall.name;
    EXPECT_EQ(p.grenze, fall.grenze) << fall.name.size() << " bytes: " << fall.name;
  }
}

// Once the protocol's file is named, no save replaces it, under whatever name it is given; every other
// file is saved as before. In a child process, since the protection lasts for the process.
TEST_F(Speichern_, DieDateiDesProtokollsWirdNichtUeberschrieben) {
  const fs::path f = ordner.pfad();
  fs::create_directory(f / "unter");
  schreibe_datei(f / "p.txt", "das Protokoll\n");
  fs::create_symlink("p.txt", f / "verweis");
  fs::create_symlink("verweis", f / "verweis2");
  fs::create_symlink(f / "p.txt", f / "unter" / "absolut");
  // A hard link is not resolved by following anything and shares no part of the path with p.txt,
  // so comparing names cannot recognise it; it takes the identity of the file itself.
  fs::create_hard_link(f / "p.txt", f / "unter" / "zweiter_name");
  struct Fall {
    fs::path name;
    const char* befund;
  };
  // The second row reaches the file by a detour over "..", the third to fifth over one link, two
  // links and an absolute one. The last row makes sure that the protection does not stop other
  // saves.
  const Fall faelle[] = {
      {f / "p.txt", "protokoll"},
      {f / "unter" / ".." / "p.txt", "protokoll"},
      {f / "verweis", "protokoll"},
      {f / "verweis2", "protokoll"},
      {f / "unter" / "absolut", "protokoll"},
      {f / "unter" / "zweiter_name", "protokoll"},
      {f / "andere.txt", "keiner"},
  };
  const std::string bericht = im_kind([&] {
    // The descriptor stays open until the child ends, as that of a protocol in use would.
    const int fd = open((f / "p.txt").c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return std::string("cannot open p.txt");
    // Before the protocol is named, it is a file like any other.
    if (speichern(f / "andere.txt", kNeueWerte) != "keiner") return std::string("first save failed");
    protokolldatei_schuetzen(fd);
    // Collects the deviating rows, so that one run names them together; an empty text means that
    // every row gave the expected result.
    std::string text;
    for (const Fall& fall : faelle) {
      const std::string befund = speichern(fall.name, kNeueWerte);
      if (befund != fall.befund) text += fall.name.string() + ": " + befund + "\n";
    }
    return text;
  });
  EXPECT_EQ(bericht, "");
  EXPECT_EQ(lies_datei(f / "p.txt"), "das Protokoll\n");
  // If a save had replaced one of the two names with a new file, they would no longer share an
  // inode.
  EXPECT_EQ(inode(f / "p.txt"), inode(f / "unter" / "zweiter_name"));
  EXPECT_EQ(lies_datei(f / "andere.txt"), text_von(kNeueWerte));
}

}  // namespace
