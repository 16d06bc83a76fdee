// The stop of a long computation: the first SIGINT while armed sets the flag, a second one ends the
// program, an ignored SIGINT stays ignored, and disarming gives SIGINT back its action from before.
#include "konsole/unterbrechung.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// A null new action makes sigaction only report the current one, so asking does not disturb the
// state under test.
void (*behandlung())(int) {
  struct sigaction jetzt = {};
  sigaction(SIGINT, nullptr, &jetzt);
  return jetzt.sa_handler;
}

// A handler other than SIG_DFL shows that disarming restores the saved action: after the caught
// signal, SA_RESETHAND has already put the default back.
extern "C" void eigene(int) {}

TEST(Unterbrechung, ErstesSigintSetztDasFlagUndEntschaerfenStelltWiederHer) {
  for (void (*vorher)(int) : {SIG_DFL, eigene}) {
    signal(SIGINT, vorher);
    {
      Unterbrechbar unterbrechbar;
      EXPECT_FALSE(unterbrechung_angefordert());
      // raise returns only after the handler has run, so the flag can be read at once.
      raise(SIGINT);
      EXPECT_TRUE(unterbrechung_angefordert());
      EXPECT_TRUE(unterbrechung_flag()->load());
    }
    EXPECT_FALSE(unterbrechung_angefordert());
    EXPECT_EQ(behandlung(), vorher);
  }
  signal(SIGINT, SIG_DFL);
}

TEST(Unterbrechung, IgnoriertesSigintBleibtIgnoriert) {
  signal(SIGINT, SIG_IGN);
  {
    Unterbrechbar unterbrechbar;
    raise(SIGINT);
    EXPECT_FALSE(unterbrechung_angefordert());
  }
  EXPECT_EQ(behandlung(), SIG_IGN);
  signal(SIGINT, SIG_DFL);
}

TEST(Unterbrechung, ZweitesSigintBeendetDasProgramm) {
  // The second SIGINT kills its process, so a child takes it. Exit status 2 means the flag was not
  // set, 0 that the child survived; neither counts as ended by a signal.
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    unterbrechung_scharf();
    raise(SIGINT);
    if (!unterbrechung_angefordert()) _exit(2);
    raise(SIGINT);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST(Unterbrechung, AndererAufruferFordertAn) {
  Unterbrechbar unterbrechbar;
  // The request comes after arming, which would clear it, and join makes the other thread's store
  // visible to the check that follows.
  std::thread([] { unterbrechung_anfordern(); }).join();
  EXPECT_TRUE(unterbrechung_angefordert());
}

TEST(Unterbrechung, MeldungInEinzahlUndMehrzahl) {
  testing::internal::CaptureStdout();
  unterbrechung_melden(1, "Lernzyklus", "Lernzyklen");
  unterbrechung_melden(1234, "Lernzyklus", "Lernzyklen");
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "\n\nAbgebrochen mit Strg-C nach 1 Lernzyklus.\n\n\nAbgebrochen mit Strg-C nach 1234 Lernzyklen.\n");
}

}  // namespace
