#include "konsole/unterbrechung.h"

#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> angefordert{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the flag");

struct sigaction vorher = {};
bool scharf = false;

// Only the first SIGINT is caught (SA_RESETHAND): a second one finds the default and ends the program.
extern "C" void bei_sigint(int) { angefordert.store(true, std::memory_order_relaxed); }

}  // namespace

void unterbrechung_scharf() {
  angefordert.store(false);
  struct sigaction jetzt = {};
  if (sigaction(SIGINT, nullptr, &jetzt) != 0 || jetzt.sa_handler == SIG_IGN) return;
  struct sigaction fangen = {};
  fangen.sa_handler = bei_sigint;
  fangen.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&fangen.sa_mask);
  scharf = sigaction(SIGINT, &fangen, &vorher) == 0;
}

void unterbrechung_entschaerfen() {
  if (scharf) sigaction(SIGINT, &vorher, nullptr);
  scharf = false;
  angefordert.store(false);
}

void unterbrechung_anfordern() { angefordert.store(true); }

bool unterbrechung_angefordert() { return angefordert.load(std::memory_order_relaxed); }

const std::atomic<bool>* unterbrechung_flag() { return &angefordert; }

void unterbrechung_melden(long anzahl, const char* einer, const char* mehrere) {
  std::printf("\n\nAbgebrochen mit Strg-C nach %ld %s.\n", anzahl, anzahl == 1 ? einer : mehrere);
}
