// Console and text-file input with the conversions every program uses.
//
// Each answer is read by one conversion of its own, as the C conversions "%d", "%f", "%s" and "%c" do:
// "%d", "%f" and "%s" skip white space (line ends included), "%c" skips nothing. A conversion that
// fails stores nothing and leaves the offending characters unread, so the next conversion meets them
// again. End of input is sticky: once the source is exhausted every later read fails too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Eingabe {
 public:
  // Reads from an open file descriptor that stays owned by the caller. A text file has its carriage
  // returns removed wherever they stand and ends at a Ctrl-Z character, as text-mode reading does.
  Eingabe(int fd, bool textdatei);
  Eingabe(const Eingabe&) = delete;
  Eingabe& operator=(const Eingabe&) = delete;

  // "%d": a decimal integer as strtol reads it, wrapped to its low 16 bits.
  bool lies_d(std::int16_t& ziel);
  // "%f": a real as strtof reads it (correctly rounded; inf, nan and hexadecimal forms included).
  bool lies_f(float& ziel);
  // "%s": one word ending at white space.
  bool lies_s(std::string& ziel);
  // "%c": the next character, whatever it is.
  bool lies_c(char& ziel);

  // Drops everything up to and including the next line end.
  void zeile_verwerfen();
  // Drops what is left of the line last received from a terminal; from a file or pipe, nothing.
  void anstehendes_verwerfen();

  bool ist_zu_ende();

 private:
  // The character k places ahead of the read position, or -1 past the end of input.
  int vorschau(std::size_t k);
  void nachladen();
  void leerraum_ueberspringen();
  // The characters from the read position up to the next white space, without consuming them.
  const std::string& wort_vorschau();

  int fd_;
  bool textdatei_;
  bool terminal_;
  bool zu_ende_ = false;
  std::string puffer_;
  std::size_t pos_ = 0;
  std::string wort_;
};

// Standard input, shared by the whole program.
Eingabe& konsole();

// Reads a file name at the console ("%s"). A name longer than 19 characters is refused with a message,
// never shortened, since a shortened name would be another file. False when there is no usable name.
bool dateiname_lesen(std::string& name);

// Whether a typed file name may be used. Always, except in fuzzing builds, which keep every file in the
// working folder.
bool pfad_erlaubt(const std::string& name);

// Opens the named file for reading; -1 when it cannot be opened or is a directory.
int datei_oeffnen(const std::string& name);

// Ends the program with status 0 after flushing what has been printed.
[[noreturn]] void programm_beenden();
