// Console and text-file input with the reads every program uses.
//
// An answer is a word: the characters up to the next white space, after skipping the white space
// (line ends included) before it. A number is taken only when the whole word is one; any other word is
// consumed and refused, and the target keeps its value. A character read skips nothing. End of input
// is sticky: once the source is exhausted every later read meets it too. Work and memory stay bounded
// whatever the input: a word is stored up to kLaengstesWort characters, the buffer holds a bounded
// stretch of the input, and every character is looked at a bounded number of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An ASCII letter in lower case, any other character as it is: capitals count as their letter in the
// menu, whose words are ASCII.
inline int klein(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Where the answer to a question stands, looked for once the question is printed.
enum class Antwortlage {
  neu,     // in input not yet shown: typed after the question, or the next line of a script
  wartet,  // in the line already shown (echoed by the terminal, or given to the protocol): typed ahead
  leer,    // at a terminal a line with nothing on it came first, now consumed: ask again
};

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

  // Reads from an open file descriptor that stays owned by the caller. A text file reads a carriage
  // return followed by a line feed as the line feed alone and ends at a Ctrl-Z character; a carriage
  // return of its own stays, white space like any other, so that it separates two words. A text file's
  // reader refuses it at the first word that does not fit, so a word longer than kLaengstesWort is
  // read only as far as that is clear: its first kLaengstesWort characters are taken, the rest stays.
  Eingabe(int fd, bool textdatei);
  Eingabe(const Eingabe&) = delete;
  Eingabe& operator=(const Eingabe&) = delete;

  // An integer: an optional sign and decimal digits, with a value in -32768..32767.
  Antwort lies_ganz(std::int16_t& ziel);
  // A real: a word that strtof reads whole (correctly rounded; inf, nan and hexadecimal forms included).
  Antwort lies_reell(float& ziel);
  // Skips the white space before an answer and tells where the answer stands. From a file or pipe
  // without a protocol always `neu`.
  Antwortlage antwort_suchen();
  // The word last read, as typed (of a word longer than kLaengstesWort its start), and whether it is
  // all of it.
  const std::string& wort() const { return wort_; }
  bool wort_ganz() const { return wort_ganz_; }
  // One word, whatever it holds; of a word longer than kLaengstesWort its start. False at end of input.
  bool lies_s(std::string& ziel);
  // The next character, whatever it is; false at end of input.
  bool lies_c(char& ziel);

  // Drops the characters from the read position up to the next white space.
  void wortrest_verwerfen();
  // When the characters from the read position up to the next white space are all the start of
  // `rest`, upper or lower case alike, drops them and gives true; otherwise drops nothing and gives
  // false. Reads no further than the length of `rest`.
  bool wortanfang_verwerfen(const char* rest);

  // Drops everything up to and including the next line end.
  void zeile_verwerfen();
  // Drops everything up to the next line end, which stays to be read. From a terminal only what it has
  // handed over, the rest of its line; waiting for more would take the next line.
  void zeilenrest_verwerfen();
  // Drops what is left of the line last received from a terminal; from a file or pipe, nothing.
  void anstehendes_verwerfen();

  bool ist_zu_ende();
  // Whether the input comes from a terminal.
  bool am_terminal() const { return terminal_; }
  // The session tells the reader the last character it printed, so that the reader knows, together
  // with the lines the terminal echoed, whether the terminal's cursor stands after text on its line.
  void ausgegeben(char letztes) { zeile_offen_ = letztes != '\n'; }
  // At a terminal: whether its cursor stands after text on its line, after a question or a line
  // handed over without its end.
  bool terminalzeile_offen() const { return terminal_ && zeile_offen_; }
  // At a terminal: whether the word last read was ended by the end of input (Ctrl-D after it) rather
  // than by white space, so that it may be typed only in part.
  bool wort_abgeschnitten() const { return terminal_ && zu_ende_ && pos_ >= puffer_.size(); }
  // Skips white space; true when the input ends there. Stops at the first other character and leaves
  // it, so that whatever follows a file's last value is judged at once, however long it is.
  bool nur_noch_leerraum();

  // From now on every line goes to `zeile` when the reader first looks at it, as a person would type it
  // when asked; lines never looked at are not handed on. From a terminal it has come whole. From a file
  // or pipe the rest of the line is read first as far as it has arrived, without waiting for more, so
  // that a program driven through a pipe answers what it has got. A line longer than
  // kLaengsteMitschrift, or one whose rest is still to come, is handed on in pieces as the reader
  // reaches them. The session's protocol takes them so.
  void mitschreiben(void (*zeile)(const char* text, std::size_t laenge));
  // The longest piece of a line handed on at once: far beyond any typed line.
  static constexpr std::size_t kLaengsteMitschrift = 65536;

  // What every reader calls to write out what has been printed: before it may wait for input, so that
  // a prompt is visible first, and before its message on unreadable standard input. Plain
  // fflush(stdout) until the session (konsole/sitzung.h) puts in its own, which ends the program when
  // the output is lost.
  static void ausgabe_leeren_mit(void (*leeren)());

 private:
  // The character k places ahead of the read position, or -1 past the end of input.
  int vorschau(std::size_t k);
  void nachladen();
  void leerraum_ueberspringen();
  // Hands the next line, or the next piece of it, from mitgeschrieben_ to mitschrift_.
  void zeile_mitschreiben();
  // Skips white space, then consumes the word up to the next white space into wort_, at most
  // kLaengstesWort characters of it. False at end of input; wort_ganz_ tells whether all of it was
  // stored.
  bool wort_nehmen();

  int fd_;
  bool textdatei_;
  bool terminal_;
  bool zu_ende_ = false;
  bool zeile_offen_ = false;     // what was printed or echoed last ends without a line end
  bool wagenruecklauf_ = false;  // a text file's carriage return at a block's end, its meaning still open
  std::string puffer_;
  std::size_t pos_ = 0;
  std::string wort_;
  bool wort_ganz_ = true;
  void (*mitschrift_)(const char* text, std::size_t laenge) = nullptr;
  std::size_t mitgeschrieben_ = 0;  // the buffer up to here is handed on
};

// Standard input, shared by the whole program.
Eingabe& konsole();
