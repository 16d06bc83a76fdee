// The menu shell every program runs: its dialog once, then one command letter per menu until `b`.
#pragma once

#include <span>

struct Befehl {
  char buchstabe;
  void (*operation)();
};

inline constexpr const char* kMenueVoll =
    "\nlernen ausfuehren zeigen veraendern speichern einlesen beenden:\n";
inline constexpr const char* kMenueKurz = "\nlernen ausfuehren veraendern beenden:\n";

// Runs `veraendern` once, then prints the menu, drops what is left of the typed line when reading from
// a terminal, reads one character and runs the operation of its letter. `b` or end of input ends the
// loop. Gives the program's exit status, always 0.
int menue(void (*veraendern)(), const char* menuetext, std::span<const Befehl> befehle);
