// bpassoz: the backpropagation network of bpgitter with n inputs, q hidden neurons and m outputs,
// trained on t associations that are typed in at every lernen.
#include <cstdio>

#include "backprop/bedienung.h"
#include "backprop/netz.h"
#include "konsole/dialog.h"
#include "konsole/menue.h"

namespace {

AssozNetz netz;

// Asks n, q, m, t and the learning parameters; the weights and the cycle count start at zero.
void veraendern() {
  netz.s = 0;
  std::printf("\n");
  frage_bereich("Anzahl n der Neuronen in der Eingabeschicht ? ", "n", netz.n, 0, AssozNetz::kMaxNeuronen);
  frage_bereich("Anzahl q der Neuronen in der verborgenen Schicht ? ", "q", netz.q, 0,
                AssozNetz::kMaxNeuronen);
  frage_bereich("Anzahl m der Neuronen in der Ausgabeschicht ? ", "m", netz.m, 0, AssozNetz::kMaxNeuronen);
  frage_bereich("Anzahl t der zu lernenden Assoziationen ? ", "t", netz.t, 0, AssozNetz::kMaxAssoziationen);
  frage_reell("Stauchungsparameter beta der Transferfunktion ? ", netz.beta);
  frage_reell("Lernrate lambda mit der iteriert werden soll ? ", netz.lambda);
  frage_bereich("Anzahl s_max der maximal zu durchlaufenden Lernzyklen ? ", "s_max", netz.s_max, 1, 32767);
  frage_reell("Zu unterschreitender maximaler Fehler epsilon ? ", netz.epsilon);
  gewichte_nullen(netz);
}

void lernen() {
  assoziationen_lesen(netz.x, netz.y, netz.n, netz.m, netz.t);
  lernzyklen(netz);
}

void ausfuehren() { netz_ausfuehren(netz); }
void zeigen() { netz_zeigen(netz); }
void speichern() { netz_speichern(netz); }
void einlesen() { netz_einlesen(netz); }

constexpr Befehl befehle[] = {
    {'l', lernen}, {'a', ausfuehren}, {'z', zeigen}, {'v', veraendern}, {'s', speichern}, {'e', einlesen},
};

}  // namespace

int main() { return menue(veraendern, kMenueVoll, befehle); }
