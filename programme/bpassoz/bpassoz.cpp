// bpassoz: the backpropagation network of bpgitter with n inputs, q hidden neurons and m outputs,
// trained on t associations that are typed in at every lernen; weiter learns on them again.
#include <cstdio>

#include "backprop/bedienung.h"
#include "backprop/netz.h"
#include "backprop/tabelle.h"
#include "konsole/dialog.h"
#include "konsole/druckwert.h"
#include "konsole/menue.h"
#include "konsole/tabelle.h"

namespace {

AssozNetz netz;

// Whether netz.x and netz.y hold the associations typed at the last lernen, for weiter and tabelle.
bool assoziationen_da = false;

// Asks n, q, m, t and the learning parameters; the weights and the cycle count start at zero.
void veraendern() {
  netz.s = 0;
  assoziationen_da = false;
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
  assoziationen_da = true;
  lernzyklen(netz);
}

// Learns again, from the current weights, on the associations of the last lernen.
void weiter() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  lernzyklen(netz);
}

void tabelle() {
  if (!assoziationen_da) {
    std::fputs(kKeineAssoziationen, stdout);
    return;
  }
  assoziationen_zeigen(netz);
}

void ausfuehren() { netz_ausfuehren(netz); }
void zeigen() { netz_zeigen(netz); }
void speichern() { netz_speichern(netz); }
void einlesen() { netz_einlesen(netz); }
void regellos() { netz_zufall(netz); }

// The parameters in effect, for the help.
void parameter_zeigen() {
  std::printf("  n = %d, q = %d, m = %d, t = %d\n", netz.n, netz.q, netz.m, netz.t);
  std::printf("  beta = %f, lambda = %f, s_max = %d, epsilon = %f\n", druckwert(netz.beta),
              druckwert(netz.lambda), netz.s_max, druckwert(netz.epsilon));
}

constexpr Befehl befehle[] = {
    {'l', "lernen", "liest die t Assoziationen und lernt aus ihnen", lernen},
    {'w', "weiter", "lernt weiter mit den Assoziationen des letzten lernen", weiter},
    {'a', "ausfuehren", "berechnet die Ausgaben fuer eine Eingabe x", ausfuehren},
    {'t', "tabelle", "zeigt Assoziationen, Ausgaben des Netzes und Fehler", tabelle},
    {'z', "zeigen", "zeigt alle Gewichte und Schwellwerte", zeigen},
    {'v', "veraendern", "fragt die Parameter neu ab und setzt die Gewichte auf 0", veraendern},
    {'r', "regellos", "setzt alle Gewichte und Schwellwerte zufaellig in [-a, a]", regellos},
    {'s', "speichern", "speichert die Gewichte und Schwellwerte in einer Datei", speichern},
    {'e', "einlesen", "liest die Gewichte und Schwellwerte aus einer Datei", einlesen},
};

}  // namespace

int main() { return menue(veraendern, kMenueVoll, befehle, parameter_zeigen); }
