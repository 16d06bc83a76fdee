#include "konsole/unterbrechung.h"

#include <csignal>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's side of a breath (lib/konsole/web_eingabe.js): shows the output so far, lets the browser
// draw and take keys for a frame, and gives 1 when Ctrl-C was typed meanwhile.
extern "C" int nn_seite_atmen();
#endif

namespace {

std::atomic<bool> angefordert{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the flag");

struct sigaction vorher = {};
bool scharf = false;

// Only the first SIGINT is caught (SA_RESETHAND): a second one finds the default and ends the program.
extern "C" void bei_sigint(int) { angefordert.store(true, std::memory_order_relaxed); }

#ifdef __EMSCRIPTEN__
// In the browser nothing runs beside the program: while a computation is armed, the page gets the
// thread for a frame about every 40 ms, at the computation's own checks of the flag, so its progress
// lines appear as they are printed and Ctrl-C reaches it. The native build has no such step.
constexpr double kAtemabstand = 40;  // milliseconds
bool im_lauf = false;
double letzter_atemzug = 0;

void seite_atmen() {
  if (!im_lauf || emscripten_get_now() - letzter_atemzug < kAtemabstand) return;
  std::fflush(stdout);
  if (nn_seite_atmen() != 0) angefordert.store(true);
  letzter_atemzug = emscripten_get_now();
}
#endif

}  // namespace

void unterbrechung_scharf() {
  angefordert.store(false);
#ifdef __EMSCRIPTEN__
  im_lauf = true;
  letzter_atemzug = emscripten_get_now();
#endif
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
#ifdef __EMSCRIPTEN__
  im_lauf = false;
#endif
}

void unterbrechung_anfordern() { angefordert.store(true); }

bool unterbrechung_angefordert() {
#ifdef __EMSCRIPTEN__
  seite_atmen();
#endif
  return angefordert.load(std::memory_order_relaxed);
}

const std::atomic<bool>* unterbrechung_flag() { return &angefordert; }

void unterbrechung_melden(long anzahl, const char* einer, const char* mehrere) {
  std::printf("\n\nAbgebrochen mit Strg-C nach %ld %s.\n", anzahl, anzahl == 1 ? einer : mehrere);
}
