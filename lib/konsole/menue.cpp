#include "konsole/menue.h"

#include <cstdio>

#include "konsole/eingabe.h"

int menue(void (*veraendern)(), const char* menuetext, std::span<const Befehl> befehle) {
  veraendern();
  char befehl = '\0';
  do {
    std::fputs(menuetext, stdout);
    konsole().anstehendes_verwerfen();
    // Nobody is left to type a command: end as `b` would.
    if (!konsole().lies_c(befehl)) break;
    for (const Befehl& b : befehle) {
      if (b.buchstabe == befehl) b.operation();
    }
  } while (befehl != 'b');
  std::fflush(stdout);
  return 0;
}
