// Ctrl-C during a long computation (learning cycles, a recall): while armed, the first SIGINT only
// sets a flag, which the computation checks at the end of each cycle or pass; it then stops there and
// the program returns to the menu with everything it has computed. A second SIGINT while armed ends
// the program as usual. Outside a computation SIGINT keeps its default and ends the program.
//
// The flag is all a stop needs: another caller (the web edition's page) may set it with
// unterbrechung_anfordern, and code that must not link the console takes unterbrechung_flag().
#pragma once

#include <atomic>

// Arms the stop: clears the flag and lets SIGINT set it. A SIGINT that is ignored stays ignored.
void unterbrechung_scharf();

// Disarms the stop, clears the flag and restores SIGINT's action from before unterbrechung_scharf.
void unterbrechung_entschaerfen();

// Sets the flag, as the first SIGINT does.
void unterbrechung_anfordern();

// Whether a stop has been asked for since the computation was armed.
bool unterbrechung_angefordert();

const std::atomic<bool>* unterbrechung_flag();

// Armed for the lifetime of a computation, disarmed at its end however it is left.
class Unterbrechbar {
 public:
  Unterbrechbar() { unterbrechung_scharf(); }
  ~Unterbrechbar() { unterbrechung_entschaerfen(); }
  Unterbrechbar(const Unterbrechbar&) = delete;
  Unterbrechbar& operator=(const Unterbrechbar&) = delete;
};

// The line after a computation stopped by Ctrl-C after `anzahl` cycles or passes, counted in the
// dative: `einer` for one ("Lernzyklus", "Durchlauf"), `mehrere` else ("Lernzyklen", "Durchlaeufen").
void unterbrechung_melden(long anzahl, const char* einer, const char* mehrere);
