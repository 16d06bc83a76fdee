// Console and text-file input with the reads every program uses.
//
// An answer is a word: the characters up to the next white space, after skipping the white space
// (line ends included) before it. A number is taken only when the whole word is one; any other word is
// consumed and refused, and the target keeps its value. A character read skips nothing. End of input
// is sticky: once the source is exhausted every later read meets it too. Work and memory stay bounded
// whatever the input: a word is stored up to kLaengstesWort characters, and every character is looked
// at a bounded number of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a read found.
enum class Antwort {
  gut,     // a word of the kind asked for, now stored
  falsch,  // a word of another kind, consumed; the target is unchanged
  ende,    // end of input; the target is unchanged
};

class Eingabe {
 public:
  // Longer than any number can be written; a longer word is refused without being stored whole.
  static constexpr std::size_t kLaengstesWort = 4096;

  // Reads from an open file descriptor that stays owned by the caller. A text file has its carriage
  // returns removed wherever they stand and ends at a Ctrl-Z character, as text-mode reading does.
  Eingabe(int fd, bool textdatei);
  Eingabe(const Eingabe&) = delete;
  Eingabe& operator=(const Eingabe&) = delete;

  // An integer: an optional sign and decimal digits, with a value in -32768..32767.
  Antwort lies_ganz(std::int16_t& ziel);
  // A real: a word that strtof reads whole (correctly rounded; inf, nan and hexadecimal forms included).
  Antwort lies_reell(float& ziel);
  // One word, whatever it holds; of a word longer than kLaengstesWort its start. False at end of input.
  bool lies_s(std::string& ziel);
  // The next character, whatever it is; false at end of input.
  bool lies_c(char& ziel);

  // Drops the characters from the read position up to the next white space.
  void wortrest_verwerfen();
  // When the characters from the read position up to the next white space are all the start of
  // `rest`, drops them; otherwise drops nothing. Reads no further than the length of `rest`.
  void wortanfang_verwerfen(const char* rest);

  // Drops everything up to and including the next line end.
  void zeile_verwerfen();
  // Drops what is left of the line last received from a terminal; from a file or pipe, nothing.
  void anstehendes_verwerfen();

  bool ist_zu_ende();

  // From now on every line goes into the protocol when the reader first looks at it, whole, as a
  // person would type it when asked; lines never looked at are not written. From a terminal it has
  // come whole; from a file or pipe the rest of a line is read first.
  void mitschreiben();

 private:
  // The character k places ahead of the read position, or -1 past the end of input.
  int vorschau(std::size_t k);
  void nachladen();
  void leerraum_ueberspringen();
  // Writes the next line from mitgeschrieben_ into the protocol.
  void zeile_mitschreiben();
  // Skips white space, then consumes the word up to the next white space into wort_, at most
  // kLaengstesWort characters of it. False at end of input; `ganz` tells whether all of it was stored.
  bool wort_nehmen(bool& ganz);

  int fd_;
  bool textdatei_;
  bool terminal_;
  bool zu_ende_ = false;
  std::string puffer_;
  std::size_t pos_ = 0;
  std::string wort_;
  bool mitschreiben_ = false;
  std::size_t mitgeschrieben_ = 0;  // the buffer up to here is in the protocol
};

// Standard input, shared by the whole program.
Eingabe& konsole();

// Reads a file name at the console ("%s"). A name longer than 19 characters is refused with a message,
// never shortened, since a shortened name would be another file. False when there is no usable name;
// at end of input the program ends with status 0.
bool dateiname_lesen(std::string& name);

// Whether a typed file name may be used. Always, except in fuzzing builds, which keep every file in the
// working folder.
bool pfad_erlaubt(const std::string& name);

// Opens the named file for reading, without ever blocking; -1 when it cannot be opened or is not a
// regular file (a directory, a FIFO, a device).
int datei_oeffnen(const std::string& name);

// Writes out what has been printed. When standard output cannot take it (a full device, a closed
// channel), says so on standard error and ends the program with status 1, as the standard tools do.
void ausgabe_leeren();

// At start: ends the program with status 1 and a message on standard error when standard input or
// output is closed.
void standardkanaele_pruefen();

// Ends the program after writing out what has been printed and closing the protocol: with status 0,
// or 1 when the protocol could not be written to its end.
[[noreturn]] void programm_beenden();
