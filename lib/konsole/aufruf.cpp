/*
 * Walks the arguments once from left to right and either returns to the caller or ends the
 * process. Help, version and errors take effect where they are met, so the first of them decides
 * the exit status. The protocol's name is only remembered on the way and used after the loop, so a
 * command line that ends the program never starts a protocol.
 */
#include "konsole/aufruf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "konsole/sitzung.h"

namespace {

// Prints `text` in lines of at most 78 characters, broken at blanks.
void umbrechen(std::FILE* kanal, std::string_view text) {
  constexpr std::size_t kBreite = 78;
  while (text.size() > kBreite) {
    // A blank at index 78 still counts, since it is dropped and leaves a line of exactly 78
    // characters.
    std::size_t bruch = text.rfind(' ', kBreite);
    // No blank in reach: a longer word is not split but printed whole, up to the next blank.
    if (bruch == std::string_view::npos || bruch == 0) bruch = text.find(' ');
    if (bruch == std::string_view::npos) break;
    std::fprintf(kanal, "%.*s\n", int(bruch), text.data());
    text.remove_prefix(bruch + 1);
  }
  std::fprintf(kanal, "%.*s\n", int(text.size()), text.data());
}

void nutzung_zeigen(std::FILE* kanal, const char* zweck) {
  const char* programm = program_invocation_short_name;
  std::fprintf(kanal, "Aufruf: %s [OPTION]...\n", programm);
  umbrechen(kanal, zweck);
  std::fprintf(kanal,
               "Es fragt zuerst die Parameter ab und liest dann Befehle aus seinem Menue;\n"
               "h im Menue zeigt die Hilfe.\n"
               "\n"
               "Optionen:\n"
               "  -p, --protokoll=DATEI  schreibt Ausgaben und Eingaben der Sitzung in DATEI\n"
               "  -h, --help             zeigt diese Hilfe und endet\n"
               "      --version          zeigt die Version und endet\n"
               "\n"
               "Mehr dazu im Handbuch: man %s (nach der Installation)\n"
               "oder im Quellbaum: man -l man/de/%s.1\n",
               programm, programm);
}

// A wrong command line: what is wrong, then how to call the program.
[[noreturn]] void falscher_aufruf(const char* zweck, const char* format, const char* was) {
  // format must hold exactly one %s, which was fills.
  std::fprintf(stderr, "%s: ", program_invocation_short_name);
  std::fprintf(stderr, format, was);
  std::fprintf(stderr, "\n");
  nutzung_zeigen(stderr, zweck);
  std::exit(2);
}

[[noreturn]] void ausgeben_und_enden() {
  ausgabe_leeren();
  std::exit(0);
}

enum class Lang { hilfe, version, protokoll, keine };

// The long option that `wort` names or begins, as getopt_long takes it: the three begin differently.
Lang lange_option(std::string_view wort) {
  // The empty word begins every name, so without this test --=x would pass as --help.
  if (wort.empty()) return Lang::keine;
  for (auto [name, option] : {std::pair{"help", Lang::hilfe}, std::pair{"version", Lang::version},
                              std::pair{"protokoll", Lang::protokoll}}) {
    if (std::string_view(name).starts_with(wort)) return option;
  }
  return Lang::keine;
}

}  // namespace

void aufruf_auswerten(int argc, char* argv[], const char* zweck) {
  if (argc <= 1) return;
  // The help and the version go through the session's stream, which keeps the reason of a failed write.
  ausgabe_uebernehmen();
  const char* protokoll = nullptr;
  bool optionen = true;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // After -- nothing is an option any more, so whatever follows, even a second --, is refused
    // here, as is a lone dash.
    if (!optionen || arg == "-" || !arg.starts_with("-")) {
      falscher_aufruf(zweck, "Unerwartetes Argument: %s", argv[k]);
    }
    if (arg == "--") {
      optionen = false;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::size_t gleich = arg.find('=');
      // The word lies between the dashes and the equals sign: in --prot=a the sign is at 6, which
      // leaves the 4 characters of prot.
      const std::string_view wort = arg.substr(2, gleich == std::string_view::npos ? arg.npos : gleich - 2);
      const Lang option = lange_option(wort);
      if (option == Lang::keine) falscher_aufruf(zweck, "Unbekannte Option: %s", argv[k]);
      if (option != Lang::protokoll && gleich != std::string_view::npos) {
        // Only help and version can get here, so two names suffice; the message gives the full
        // name even if the option was cut short.
        falscher_aufruf(zweck, "Die Option %s nimmt keinen Wert.",
                        option == Lang::hilfe ? "--help" : "--version");
      }
      if (option == Lang::hilfe) {
        nutzung_zeigen(stdout, zweck);
        ausgeben_und_enden();
      }
      if (option == Lang::version) {
        std::printf("%s (%s) %s\n", program_invocation_short_name, NN_PAKET, NN_VERSION);
        ausgeben_und_enden();
      }
      if (gleich != std::string_view::npos) {
        // Points into argv without copying. A later protocol option replaces an earlier one, and
        // --protokoll= gives an empty name, which is not null and is passed on.
        protokoll = argv[k] + gleich + 1;
      } else if (k + 1 < argc) {
        // The next argument is the file name whatever it looks like: --protokoll -h names a file
        // -h. Advancing k keeps the loop from reading it again as an option.
        protokoll = argv[++k];
      } else {
        falscher_aufruf(zweck, "Die Option %s verlangt einen Dateinamen.", "--protokoll");
      }
      continue;
    }
    // Short options, one or several after one dash.
    for (std::size_t z = 1; z < arg.size(); ++z) {
      if (arg[z] == 'h') {
        nutzung_zeigen(stdout, zweck);
        ausgeben_und_enden();
      }
      if (arg[z] != 'p') {
        const char option[3] = {'-', arg[z], '\0'};
        falscher_aufruf(zweck, "Unbekannte Option: %s", option);
      }
      if (z + 1 < arg.size()) {
        // The rest of the argument is the name: -pab names the file ab, and -ph the file h, while
        // -hp shows the help before p is reached.
        protokoll = argv[k] + z + 1;
      } else if (k + 1 < argc) {
        protokoll = argv[++k];
      } else {
        falscher_aufruf(zweck, "Die Option %s verlangt einen Dateinamen.", "-p");
      }
      // The name has used up the rest of this argument, so its letters must not be read as
      // options.
      break;
    }
  }
  if (protokoll == nullptr) return;
  // A closed standard channel would take the protocol's descriptor.
  sitzung_beginnen();
  protokoll_beginnen(protokoll);
}
