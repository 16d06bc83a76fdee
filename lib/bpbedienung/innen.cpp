/*
 * Shows what the hidden neurons compute, in a form chosen by the number of inputs. With two inputs
 * each neuron becomes a small map sampled over x1 and x2, built by innen_bloecke; otherwise a
 * table lists its output for the stored associations.
 */
#include "bpbedienung/innen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "konsole/dialog.h"
#include "konsole/druckwert.h"

namespace {

// Width of the numbers under a map's labels "w[1] =", "w[2] =", "theta=".
constexpr int kZahlbreite = kKleinkartenBreite - 6;

template <class N>
void innen_karten(const N& netz) {
  std::int16_t von = 1;
  if (netz.q > kInnenJeBildschirm) {
    char frage[64];
    std::snprintf(frage, sizeof frage, "\nAb welchem verborgenen Neuron p (1 bis %d) ? ", netz.q);
    frage_bereich(frage, "p", von, 1, netz.q);
  }
  // The last screen may be partly filled: the range ends at q even when von leaves fewer neurons
  // than fit.
  const int bis = std::min<int>(netz.q, von + kInnenJeBildschirm - 1);
  std::printf("\nAusgabe h[p] der verborgenen Neuronen %d bis %d von %d nach %d Lernzyklen,\n", von, bis,
              netz.q, netz.s);
  std::printf("ueber jeder Karte die Gewichte w[1][p], w[2][p] und der Schwellwert theta[p]:\n\n");
  const std::vector<Kleinkartenblock> bloecke = innen_bloecke(netz, von, bis);
  std::fputs(kleinkarten_text(bloecke).c_str(), stdout);
  std::printf("\n%s", kKleinkartenLegende);
}

// One row per association, one column per hidden neuron: q = 9 takes 76 columns.
template <class N>
void innen_tabelle(const N& netz) {
  const int schritt = sizeof(netz.x[0]) / sizeof(float);
  std::printf("\nAusgabe h[p] der verborgenen Neuronen je Assoziation mu nach %d Lernzyklen:\n\n", netz.s);
  std::printf("  mu");
  // The heading is 8 characters wide for a one-digit p, the same as a space and %7.4f below it,
  // which keeps the columns aligned.
  for (int p = 1; p <= netz.q; ++p) std::printf("    h[%d]", p);
  std::printf("\n");
  for (int mu = 1; mu <= netz.t; ++mu) {
    std::printf("%4d", mu);
    for (int p = 1; p <= netz.q; ++p)
      std::printf(" %7.4f", druckwert(verborgene_ausgabe(netz, p, &netz.x[0][mu], schritt)));
    std::printf("\n");
  }
}

}  // namespace

// Builds one block per neuron from von to bis, both included; the result is empty when bis is
// below von. It is meant for n = 2, because the sampled input holds just x1 and x2.
template <class N>
std::vector<Kleinkartenblock> innen_bloecke(const N& netz, int von, int bis) {
  std::vector<Kleinkartenblock> bloecke;
  for (int p = von; p <= bis; ++p) {
    Kleinkartenblock block;
    block.kopf.push_back("Neuron " + std::to_string(p));
    block.kopf.push_back("w[1] =" + zahl_in_breite(netz.w[1][p], kZahlbreite));
    block.kopf.push_back("w[2] =" + zahl_in_breite(netz.w[2][p], kZahlbreite));
    block.kopf.push_back("theta=" + zahl_in_breite(netz.theta[p], kZahlbreite));
    block.karte = kleinkarte_abtasten([&netz, p](float x1, float x2) {
      // Inputs count from 1, so element 0 is a filler and the stride is 1.
      const float x[3] = {0, x1, x2};
      return verborgene_ausgabe(netz, p, x, 1);
    });
    bloecke.push_back(block);
  }
  return bloecke;
}

template <class N>
void netz_innen(const N& netz) {
  // Without hidden neurons the code below would announce an empty range, 1 to 0, or print a table
  // without value columns.
  if (netz.q < 1) {
    std::printf("\nFehler! Das Netz hat keine verborgenen Neuronen (q = 0).\n");
    return;
  }
  if (netz.n == 2) {
    innen_karten(netz);
  } else {
    innen_tabelle(netz);
  }
}

#define INNEN_FUER(N)                                                       \
  template std::vector<Kleinkartenblock> innen_bloecke(const N&, int, int); \
  template void netz_innen(const N&);
INNEN_FUER(GitterNetz)
INNEN_FUER(AssozNetz)
