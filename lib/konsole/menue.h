// The menu shell every program runs: its dialog once, then one command letter per menu until `b`.
#pragma once

#include <span>

// A command of the menu: its letter, its menu word, and one line on what it does for the help.
struct Befehl {
  char buchstabe;
  const char* wort;
  const char* hilfe;
  void (*operation)();
};

inline constexpr const char* kMenueVoll =
    "\nlernen ausfuehren zeigen veraendern speichern einlesen beenden:\n";
inline constexpr const char* kMenueKurz = "\nlernen ausfuehren veraendern beenden:\n";

// Runs `veraendern` once, then prints the menu, drops what is left of the typed line when reading from
// a terminal, reads one character and runs the operation of its letter, upper case as lower case. A
// letter followed at once by the start of the rest of its menu word ("speichern", "spei", "SPEI")
// counts as the letter alone; at a terminal a letter followed at once by anything else ("sichern") is
// an unknown command, and the rest of its line is dropped. Besides the
// program's letters the shell knows `h`, a help with every command and, from `parameter_zeigen`, the
// parameters in effect, and `b`, which ends the loop, as the end of input does. Any other character
// but a blank, a tab or a line end gets a message with the possible letters, and the rest of its word
// is dropped. Gives the program's exit
// status, 0, or 1 when the protocol could not be written to its end; a closed standard channel, a read
// error on standard input and output that cannot be written end the program with status 1 and a
// message on standard error.
// `hinweis`, when given, is a paragraph of the help on how to read the program's output.
int menue(void (*veraendern)(), const char* menuetext, std::span<const Befehl> befehle,
          void (*parameter_zeigen)(), const char* hinweis = nullptr);
