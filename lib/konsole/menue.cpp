#include "konsole/menue.h"

#include <cstdio>
#include <string>

#include "konsole/eingabe.h"
#include "konsole/sitzung.h"
#include "konsole/umbruch.h"

namespace {

constexpr Befehl kHilfe = {'h', "hilfe", "zeigt diese Hilfe", nullptr};
constexpr Befehl kBeenden = {'b', "beenden", "beendet das Programm", nullptr};
// Where a command's help text starts: "  l  lernen      ".
constexpr std::size_t kHilfeEinzug = 17;

// One line per command: letter, menu word, and what it does, broken at words under its start.
void befehl_zeigen(const Befehl& b) {
  std::printf("  %c  %-11s ", b.buchstabe, b.wort);
  std::fputs(umbrochen(b.hilfe, kHilfeEinzug).c_str(), stdout);
  std::putchar('\n');
}

// Rows the help may use besides the program's commands, its note and its parameters (at most two
// rows): with the menu under it, the whole help fits a terminal of 80 x 24.
constexpr std::size_t kHilfeRaum = 13;

// The help: one line per command, two on the menu words and numbers, the program's note and the
// parameters. A program with more commands than fit 24 rows so gets the short form: h and b share a
// line and the note on menu words takes one.
void hilfe_zeigen(std::span<const Befehl> befehle, void (*parameter_zeigen)(), const char* hinweis) {
  const std::string notiz = hinweis != nullptr ? umbrochen(hinweis) : std::string();
  std::size_t notizzeilen = 0;
  if (hinweis != nullptr) {
    notizzeilen = 2;  // the blank line before the note and its last line
    for (char c : notiz) notizzeilen += c == '\n';
  }
  const bool knapp = befehle.size() + notizzeilen > kHilfeRaum;
  std::printf("\nHilfe: Jeder Befehl ist der Anfangsbuchstabe eines Menueworts, danach Enter.\n");
  for (const Befehl& b : befehle) befehl_zeigen(b);
  if (knapp) {
    std::printf("  %c  %-11s %s;  %c  %s: %s\n", kHilfe.buchstabe, kHilfe.wort, kHilfe.hilfe,
                kBeenden.buchstabe, kBeenden.wort, kBeenden.hilfe);
    std::printf("Menuewort wie Buchstabe; nach einem Leerzeichen die Antworten. Zahlen: 0.5, 12\n");
  } else {
    for (const Befehl* b : {&kHilfe, &kBeenden}) befehl_zeigen(*b);
    std::fputs(umbrochen("Ein Menuewort (lernen) gilt wie sein Buchstabe; was nach einem Leerzeichen "
                         "folgt, beantwortet die Fragen. Zahlen mit Punkt (0.5), ganze Zahlen ohne "
                         "Punkt.\n")
                   .c_str(),
               stdout);
  }
  if (hinweis != nullptr) std::printf("\n%s\n", notiz.c_str());
  std::printf("Eingestellt sind:\n");
  parameter_zeigen();
}

// A program with many commands has a long list: then "h fuer Hilfe." takes a line of its own, so
// that the message stays within 80 columns.
void unbekannt(std::span<const Befehl> befehle) {
  std::string liste = "Unbekannter Befehl. Moegliche Befehle:";
  for (const Befehl& b : befehle) liste += {' ', b.buchstabe};
  liste += {' ', kBeenden.buchstabe, ','};
  const std::string hilfe = std::string{kHilfe.buchstabe} + " fuer Hilfe.";
  const bool passt = liste.size() + 1 + hilfe.size() <= kZeilenbreite;
  std::printf("\n%s%c%s\n", liste.c_str(), passt ? ' ' : '\n', hilfe.c_str());
}

// Blanks and line ends at the menu are no commands: the menu simply comes again.
bool still(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int menue(void (*veraendern)(), const char* menuetext, std::span<const Befehl> befehle,
          void (*parameter_zeigen)(), const char* hinweis) {
  sitzung_beginnen();
  veraendern();
  for (;;) {
    std::fputs(menuetext, stdout);
    konsole().anstehendes_verwerfen();
    char befehl = '\0';
    // Nobody is left to type a command: end as `b` would.
    if (!konsole().lies_c(befehl)) break;
    // No command is a capital: "L" and "Lernen" come from a shift key or caps lock and mean l.
    befehl = char(klein(static_cast<unsigned char>(befehl)));
    const Befehl* gefunden = nullptr;
    for (const Befehl& b : befehle) {
      if (b.buchstabe == befehl) gefunden = &b;
    }
    for (const Befehl* b : {&kHilfe, &kBeenden}) {
      if (b->buchstabe == befehl) gefunden = b;
    }
    if (gefunden == nullptr) {
      // The rest of an unknown word goes with it: from a script, "Zeigen" must not run e, i, g ...
      if (!still(befehl)) {
        unbekannt(befehle);
        konsole().wortrest_verwerfen();
      }
      continue;
    }
    // At a terminal "sichern" or "ende" is a mistyped word, not s with the file name "ichern": nothing
    // runs, and the next menu drops the rest of the line. A script keeps its reading.
    if (!konsole().wortanfang_verwerfen(gefunden->wort + 1) && konsole().am_terminal()) {
      unbekannt(befehle);
      continue;
    }
    if (gefunden == &kBeenden) break;
    if (gefunden == &kHilfe) {
      hilfe_zeigen(befehle, parameter_zeigen, hinweis);
    } else {
      gefunden->operation();
    }
  }
  return sitzung_abschliessen();
}
