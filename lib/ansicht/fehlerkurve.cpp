/*
 * Turns the error values of one or two learning runs into a text plot. The finite values of both
 * runs fix a common axis, linear or logarithmic; the cycles are then shared out over the columns,
 * and each column marks the rows between its smallest and largest error in a grid of bits, one bit
 * per run, which is printed with labels and summary lines. Lernlaeufe supplies the runs from two
 * slots used in turn. The origin of the weights must be set before a run begins, since beginning
 * it writes that origin into the run's name and then resets it.
 */
#include "ansicht/fehlerkurve.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ansicht/text.h"

namespace {

constexpr int kZeilen = 13;  // rows 0 (bottom) .. 12 (top): the quarters are rows 0, 3, 6, 9, 12
constexpr int kBreite = 60;  // columns of the plot at most
constexpr int kRand = 12;    // label (9), a blank, the axis, a blank

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;

// The first of 1, 1.5, 2, 3, 4, 6, 8 times a power of ten at or above `wert` (> 0); for counts the
// first that is a multiple of 4. Its quarters, the labels, are short numbers.
double rund_auf(double wert, bool ganzzahlig) {
  // The candidates rise throughout, since 8 * 10^k is below 10^(k+1), so the first that fits is
  // the smallest. For counts, 5 gives 8 (4 is too small, 6 no multiple of 4) and 9 gives 20 (10
  // and 15 are skipped). The exponents cover every positive float.
  for (int k = -50; k <= 40; ++k) {
    for (double faktor : {1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0}) {
      double kandidat = faktor * zehn_hoch(k);
      if (ganzzahlig && std::fmod(kandidat, 4.0) != 0) continue;
      if (kandidat >= wert) return kandidat;
    }
  }
  return wert;
}

// The row of a position on the axis, rounded to the nearest and kept on the plot.
int zeile(double lage) {
  double r = std::floor(lage * double(kZeilen - 1) + 0.5);
  // Written as a negated comparison so that nan also lands in row 0 and never reaches the
  // conversion to int.
  if (!(r >= 0)) return 0;
  return r > kZeilen - 1 ? kZeilen - 1 : int(r);
}

// What a column holds: the rows from `unten` to `oben` (none when unten > oben), a zero below a
// logarithmic axis, and a value that is not finite.
struct Spalte {
  int unten = kZeilen;
  int oben = -1;
  bool null = false;
  bool unendlich = false;
};

// The cycles von..bis of a run, as far as it has them.
Spalte spalte_sammeln(std::span<const float> werte, const Fehlerachse& achse, int von, int bis) {
  Spalte s;
  // With two runs the columns follow the longer one. Past the end of the shorter one `von` exceeds
  // the clipped `bis`, the loop does nothing and the column stays empty.
  if (bis >= int(werte.size())) bis = int(werte.size()) - 1;
  for (int i = von; i <= bis; ++i) {
    double v = werte[std::size_t(i)];
    if (!std::isfinite(v)) {
      s.unendlich = true;
    } else if (achse.logarithmisch && v == 0) {
      s.null = true;
    } else {
      int r = zeile(achsenlage(achse, v));
      if (r < s.unten) s.unten = r;
      if (r > s.oben) s.oben = r;
    }
  }
  return s;
}

// The middle one of the columns that draw cycle i (0-based).
int spalte_von(int anzahl, int spalten, int i) {
  // With 3 cycles on 60 columns, cycle 0 fills columns 0 to 19 and gets 9. When columns hold
  // several cycles, exactly one contains i and is returned itself.
  int erste = -1, letzte = -1;
  for (int k = 0; k < spalten; ++k) {
    int von, bis;
    spaltenbereich(anzahl, spalten, k, von, bis);
    if (von <= i && i <= bis) {
      if (erste < 0) erste = k;
      letzte = k;
    }
  }
  return (erste + letzte) / 2;
}

void zahl_anfuegen(std::string& text, float wert, bool ganzzahlig) {
  text += fehlertext(wert, ganzzahlig) + "\n";
}

// A cell of the plot: which runs pass through it.
constexpr unsigned char kLetzter = 1, kVoriger = 2;
// Expects a cell with at least one run in it: 0 would come out as '#', as would the 0xff of values
// that are not finite. The caller sorts out both first.
char zeichen(unsigned char zelle) { return zelle == kLetzter ? '*' : zelle == kVoriger ? 'o' : '#'; }

// The symbols' cell of a number line of two runs: "* 0.499373 (Zyklus 1254)", 32 wide.
void lauf_zahl_anfuegen(std::string& text, char symbol, std::span<const float> werte, int zyklus,
                        bool ganzzahlig) {
  std::string zelle;
  anfuegen(zelle, " %c %s (Zyklus %d)", symbol,
           fehlertext(werte[std::size_t(zyklus - 1)], ganzzahlig).c_str(), zyklus);
  anfuegen(text, "%-32s", zelle.c_str());
}

// Ends a line of the plot without trailing blanks.
void zeile_beenden(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  text += '\n';
}

}  // namespace

std::string fehlertext(float wert, bool ganzzahlig) {
  std::string text;
  // Values from a million up, and infinities, take the exponent form, which keeps their text
  // short. A nan also fails the comparison with 1e6, so it is excluded by name and takes the plain
  // format.
  const char* format = !(std::fabs(wert) < 1e6f) && !std::isnan(wert) ? "%.6e" : ganzzahlig ? "%.0f" : "%f";
  anfuegen(text, format, druckwert_d(wert));
  return text;
}

double zehn_hoch(int k) {
  double p = 1;
  // The powers up to 10^22 are exact in a double, which the test for multiples of 4 in rund_auf
  // relies on. A negative k costs one division at the end, so 10^-2 is 1 / 100, rounded once.
  for (int i = 0; i < (k < 0 ? -k : k); ++i) p *= 10;
  return k < 0 ? 1 / p : p;
}

// Needs a finite value above 0; achsenlage turns zero away beforehand, and a logarithmic axis is
// chosen only when no value is negative.
double log10_genau(double wert) {
  int e = 0;
  double m = std::frexp(wert, &e);  // exact: wert = m * 2^e, 0.5 <= m < 1
  // Into [sqrt(1/2), sqrt(2)), where ln m = 2 atanh(z) with |z| < 0.18 converges in few terms.
  if (m < 0.70710678118654752440) {
    // For 1, frexp gives 0.5 * 2^1; doubling m and lowering e makes it 1 * 2^0, so z is 0 and the
    // logarithm exactly 0.
    m *= 2;
    --e;
  }
  double z = (m - 1) / (m + 1);
  double z2 = z * z;
  double potenz = z;
  double summe = 0;
  // Sums z + z^3/3 + z^5/5 and so on up to z^31/31. With |z| < 0.18 the first term left out is
  // below 1e-24, far under the rounding of a double.
  for (int k = 1; k <= 31; k += 2) {
    summe += potenz / double(k);
    potenz *= z2;
  }
  return (2 * summe + double(e) * kLn2) / kLn10;
}

Fehlerachse fehlerachse(std::span<const float> werte, bool ganzzahlig) {
  return fehlerachse(Kurve{{werte}, {}}, ganzzahlig);
}

Fehlerachse fehlerachse(const Kurve& kurve, bool ganzzahlig) {
  constexpr double kUnendlich = std::numeric_limits<double>::infinity();
  double kleinste = kUnendlich, groesste = -kUnendlich, kleinste_positive = kUnendlich;
  for (std::span<const float> werte : {kurve.letzter.werte, kurve.voriger.werte}) {
    for (float w : werte) {
      if (!std::isfinite(w)) continue;
      double v = w;
      if (v < kleinste) kleinste = v;
      if (v > groesste) groesste = v;
      if (v > 0 && v < kleinste_positive) kleinste_positive = v;
    }
  }
  Fehlerachse achse;
  // No finite value in either run: the minimum was never replaced. The fixed top keeps the axis
  // from having no height.
  if (kleinste == kUnendlich) {
    achse.oben = ganzzahlig ? 4 : 1;
    return achse;
  }
  // Logarithmic from a factor of 100 between the smallest positive and the largest value: 0.002 to
  // 0.5 qualifies, 0.01 to 0.5 stays linear. Zeros do not prevent it, they get a row of their own;
  // one negative value does.
  if (kleinste >= 0 && kleinste_positive < kUnendlich && groesste >= 100 * kleinste_positive) {
    achse.logarithmisch = true;
    // Starts below the smallest positive float, so the search only has to climb. It ends at the
    // last power of ten not above the smallest positive value: -3 for 0.002.
    achse.k_unten = -50;
    while (zehn_hoch(achse.k_unten + 1) <= kleinste_positive) ++achse.k_unten;
    achse.k_oben = achse.k_unten;
    while (zehn_hoch(achse.k_oben) < groesste) ++achse.k_oben;
    // Up to a whole number of labelled steps, so that the top is labelled too.
    int schritt = (achse.k_oben - achse.k_unten + 9) / 10;
    while ((achse.k_oben - achse.k_unten) % schritt != 0) ++achse.k_oben;
    // The top may have been raised by now: 11 decades give a labelled step of 2, which does not
    // divide 11, so the axis grows to 12.
    achse.unten = zehn_hoch(achse.k_unten);
    achse.oben = zehn_hoch(achse.k_oben);
    achse.nullzeile = kleinste == 0;
    return achse;
  }
  // A linear axis always includes 0. Values from -3 to 5 give an axis from -3 to 6; if all are 0
  // the top becomes 1, or 4 for counts, so that achsenlage never divides by zero.
  achse.unten = kleinste < 0 ? -rund_auf(-kleinste, ganzzahlig) : 0;
  achse.oben = groesste > 0 ? rund_auf(groesste, ganzzahlig) : (achse.unten < 0 ? 0 : (ganzzahlig ? 4 : 1));
  return achse;
}

double achsenlage(const Fehlerachse& achse, double wert) {
  if (achse.logarithmisch) {
    if (wert == 0) return -1;
    // 0 is the bottom and 1 the top: on an axis from 1e-03 to 1e+00 the value 0.01 lies at 1/3,
    // which is row 4.
    return (log10_genau(wert) - double(achse.k_unten)) / double(achse.k_oben - achse.k_unten);
  }
  return (wert - achse.unten) / (achse.oben - achse.unten);
}

std::vector<Achsenmarke> fehlermarken(const Fehlerachse& achse, bool ganzzahlig) {
  std::vector<Achsenmarke> marken;
  if (achse.logarithmisch) {
    int dekaden = achse.k_oben - achse.k_unten;
    // Gives the same step as fehlerachse used to extend the axis, so the last label falls exactly
    // on the top. The two formulas must change together.
    int schritt = (dekaden + 9) / 10;
    for (int k = achse.k_unten; k <= achse.k_oben; k += schritt) {
      std::string text;
      anfuegen(text, "1e%+03d", k);
      marken.push_back({double(k - achse.k_unten) / double(dekaden), text});
    }
    return marken;
  }
  double spanne = achse.oben - achse.unten;
  // Very small and very large spans take the exponent form. For counts both ends are multiples of
  // 4, so the quarters are whole numbers and need no decimals.
  const char* format = !(spanne >= 0.01 && spanne < 1e4) ? "%.2e"
                       : ganzzahlig && spanne >= 4       ? "%.0f"
                                                         : "%.4f";
  for (int j = 0; j <= 4; ++j) {
    std::string text;
    anfuegen(text, format, achse.unten + spanne * double(j) / 4.0);
    marken.push_back({double(j) / 4.0, text});
  }
  return marken;
}

std::vector<int> zyklusmarken(int anzahl) {
  std::vector<int> marken;
  for (int j = 0; j <= 4; ++j) {
    // Adding 2 before dividing by 4 rounds to the nearest: 10 cycles give 1, 3, 6, 8, 10. The
    // product is formed in long long so that a long run cannot overflow it.
    int zyklus = 1 + int(((long long)(anzahl - 1) * j + 2) / 4);
    // Short runs round several quarters to the same cycle; 2 cycles leave just 1 and 2.
    if (marken.empty() || marken.back() != zyklus) marken.push_back(zyklus);
  }
  return marken;
}

// Few cycles get equally many columns each, so 7 cycles on 60 columns use 56. `anzahl` must be at
// least 1, as it is a divisor.
int spaltenzahl(int anzahl, int breite) { return anzahl <= breite ? anzahl * (breite / anzahl) : breite; }

// Each range ends just before the next begins, so no cycle is lost: 100 cycles on 60 columns give
// 0..0, 1..2, 3..4 and so on.
void spaltenbereich(int anzahl, int spalten, int k, int& von, int& bis) {
  von = int((long long)k * anzahl / spalten);
  bis = int((long long)(k + 1) * anzahl / spalten) - 1;
  // With more columns than cycles the range can come out empty; the column then repeats the cycle
  // it lies in.
  if (bis < von) bis = von;
}

int kleinster_zyklus(std::span<const float> werte) {
  int zyklus = 1;
  bool gefunden = false;
  for (std::size_t i = 0; i < werte.size(); ++i) {
    if (std::isnan(werte[i])) continue;
    // The strict comparison keeps the earliest of equal minima. `gefunden` lets the first number
    // replace a leading nan, against which every comparison would fail. If all are nan the result
    // stays 1.
    if (!gefunden || werte[i] < werte[std::size_t(zyklus - 1)]) zyklus = int(i) + 1;
    gefunden = true;
  }
  return zyklus;
}

// The latest run must not be empty, since its first and last values are read unconditionally;
// fehlerkurve_zeigen checks this. The earlier run may be empty, and then the single-run layout is
// used.
std::string fehlerkurve_text(const Kurve& kurve, const char* groesse, bool ganzzahlig) {
  const std::span<const float> werte = kurve.letzter.werte;
  const std::span<const float> vorige = kurve.voriger.werte;
  const bool zwei = !vorige.empty();
  const int anzahl = int(werte.size() > vorige.size() ? werte.size() : vorige.size());
  const Fehlerachse achse = fehlerachse(kurve, ganzzahlig);
  const int spalten = spaltenzahl(anzahl, kBreite);

  // The plot: rows 0..12 of the axis and, below them, the row of the zeros; each cell the runs in it.
  unsigned char feld[kZeilen + 1][kBreite] = {};
  const int nullreihe = kZeilen;
  bool null_gezeigt = false, unendlich_gezeigt = false;
  int wenigste = anzahl, meiste = 0;
  for (int k = 0; k < spalten; ++k) {
    int von, bis;
    spaltenbereich(anzahl, spalten, k, von, bis);
    if (bis - von + 1 < wenigste) wenigste = bis - von + 1;
    if (bis - von + 1 > meiste) meiste = bis - von + 1;
    for (auto [lauf, bit] : {std::pair{werte, kLetzter}, std::pair{vorige, kVoriger}}) {
      Spalte s = spalte_sammeln(lauf, achse, von, bis);
      for (int r = s.unten; r <= s.oben; ++r) feld[r][k] |= bit;
      if (s.null) feld[nullreihe][k] |= bit;
      null_gezeigt = null_gezeigt || s.null;
      unendlich_gezeigt = unendlich_gezeigt || s.unendlich;
      // Having all bits set, the mark survives whatever the second run adds to the cell
      // afterwards.
      if (s.unendlich) feld[kZeilen - 1][k] = 0xff;
    }
  }
  // A plot row as text: '0' in the zero row, '!' for values that are not finite.
  auto reihe_anfuegen = [&](std::string& text, int r) {
    for (int k = 0; k < spalten; ++k) {
      unsigned char zelle = feld[r][k];
      // The order of the tests matters: the empty cell and 0xff must be caught before zeichen sees
      // them.
      text += zelle == 0 ? ' ' : zelle == 0xff ? '!' : r == nullreihe ? '0' : zeichen(zelle);
    }
    zeile_beenden(text);
  };

  const std::vector<Achsenmarke> marken = fehlermarken(achse, ganzzahlig);
  std::string marke_der_zeile[kZeilen];
  // No label overwrites another: there are at most ten steps on twelve row intervals, so
  // neighbours lie at least 1.2 rows apart.
  for (const Achsenmarke& m : marken) marke_der_zeile[zeile(m.lage)] = m.text;

  std::string text;
  const char* art = achse.logarithmisch ? "logarithmisch" : "linear";
  if (zwei) {
    anfuegen(text, "\nDie letzten zwei Lernlaeufe (%s), %s\n", groesse, art);
    anfuegen(text, "* letzter Lauf: %s\no voriger Lauf: %s\n", kurve.letzter.name, kurve.voriger.name);
  } else {
    anfuegen(text, "\nFehlerkurve des letzten Lernens (%s), %s\n", groesse, art);
    if (*kurve.letzter.name != '\0') anfuegen(text, "Lauf: %s\n", kurve.letzter.name);
  }
  for (int r = kZeilen - 1; r >= 0; --r) {
    bool markiert = !marke_der_zeile[r].empty();
    anfuegen(text, "%9s %c ", marke_der_zeile[r].c_str(), markiert ? '+' : '|');
    reihe_anfuegen(text, r);
  }
  if (achse.nullzeile) {
    anfuegen(text, "%9s ~ ", "0");
    reihe_anfuegen(text, nullreihe);
  }

  // The cycle axis: ticks under the labelled cycles, each label centred under its tick where it fits.
  std::string achse_x(std::size_t(spalten), '-');
  std::string beschriftung(std::size_t(spalten), ' ');
  int frei_ab = 0;
  for (int zyklus : zyklusmarken(anzahl)) {
    int k = spalte_von(anzahl, spalten, zyklus - 1);
    std::string zahl = std::to_string(zyklus);
    int laenge = int(zahl.size());
    // A label that would stick out on the right is pushed back: 1000 under column 59 of 60 would
    // start at 58 and moves to 56.
    int anfang = k - (laenge - 1) / 2;
    if (anfang + laenge > spalten) anfang = spalten - laenge;
    if (anfang < 0) anfang = 0;
    // A label that would touch the one before is dropped together with its tick; `frei_ab` keeps
    // one blank between labels.
    if (anfang < frei_ab || anfang + laenge > spalten) continue;
    achse_x[std::size_t(k)] = '+';
    beschriftung.replace(std::size_t(anfang), std::size_t(laenge), zahl);
    frei_ab = anfang + laenge + 1;
  }
  while (!beschriftung.empty() && beschriftung.back() == ' ') beschriftung.pop_back();
  // The ten blanks put the '+' right under the vertical axis, and both lines start their plot part
  // at column kRand, as the rows above do.
  anfuegen(text, "%*s+-%s\n%-*s%s\n", kRand - 2, "", achse_x.c_str(), kRand, "Lernzyklus",
           beschriftung.c_str());
  const char* symbole = zwei ? "" : "* ";
  if (meiste == 1 && spalten == anzahl) {
    text += "Je Lernzyklus eine Spalte";
  } else if (anzahl <= spalten) {
    anfuegen(text, "Je Lernzyklus %d Spalten", spalten / anzahl);
  } else if (wenigste == meiste) {
    anfuegen(text, "Je Spalte %d Lernzyklen, %svon kleinstem bis groesstem Fehler", meiste, symbole);
  } else {
    anfuegen(text, "Je Spalte %d bis %d Lernzyklen, %svon kleinstem bis groesstem Fehler", wenigste, meiste,
             symbole);
  }
  text += zwei ? "; # beide.\n" : ".\n";
  // Both notes share a line, so that the whole curve fits 24 rows.
  if (null_gezeigt) text += "0 unter der Achse: Fehler 0.";
  if (null_gezeigt && unendlich_gezeigt) text += ' ';
  if (unendlich_gezeigt) text += "! am oberen Rand: Fehler inf oder nan.";
  if (null_gezeigt || unendlich_gezeigt) text += '\n';
  const int kleinster = kleinster_zyklus(werte);
  if (zwei) {
    const int vorigster = kleinster_zyklus(vorige);
    text += "Letzter Fehler  ";
    lauf_zahl_anfuegen(text, '*', werte, int(werte.size()), ganzzahlig);
    lauf_zahl_anfuegen(text, 'o', vorige, int(vorige.size()), ganzzahlig);
    zeile_beenden(text);
    text += "Kleinster Fehler";
    lauf_zahl_anfuegen(text, '*', werte, kleinster, ganzzahlig);
    lauf_zahl_anfuegen(text, 'o', vorige, vorigster, ganzzahlig);
    zeile_beenden(text);
    return text;
  }
  anfuegen(text, "Erster Fehler    (Lernzyklus %5d): ", 1);
  zahl_anfuegen(text, werte[0], ganzzahlig);
  anfuegen(text, "Letzter Fehler   (Lernzyklus %5d): ", int(werte.size()));
  zahl_anfuegen(text, werte[werte.size() - 1], ganzzahlig);
  anfuegen(text, "Kleinster Fehler (Lernzyklus %5d): ", kleinster);
  zahl_anfuegen(text, werte[std::size_t(kleinster - 1)], ganzzahlig);
  return text;
}

void fehlerkurve_zeigen(const Kurve& kurve, const char* groesse, bool ganzzahlig) {
  if (kurve.letzter.werte.empty()) {
    std::printf("\nFehler! Noch keine Fehlerkurve: sie entsteht beim naechsten Lernen (l).\n");
    return;
  }
  std::fputs(fehlerkurve_text(kurve, groesse, ganzzahlig).c_str(), stdout);
}

void Lernlaeufe::beginnen(const char* parameter) {
  // The slots swap only if the current run has recorded something. A run begun but still without
  // cycles is overwritten in place, so the older run is kept.
  if (lauf[neuester].anzahl > 0) {
    neuester = 1 - neuester;
    zwei = true;
  }
  Fehlerverlauf& neu = lauf[neuester];
  neu.leeren();
  std::snprintf(neu.name, sizeof neu.name, "%s, %s", parameter, herkunft);
  // Must follow the naming above, which still needs the old origin. Unless new weights are
  // announced, the next run counts as continued from this one.
  gewichte_von("fortgesetzt");
}

void Lernlaeufe::fortsetzen(int zyklus, const char* parameter, float E) {
  // After 7 recorded cycles, cycle 8 continues the run; any other number starts a new one. Cycle 1
  // always does, even in an empty slot, so that the run gets its name.
  if (zyklus != lauf[neuester].anzahl + 1 || zyklus == 1) beginnen(parameter);
  eintragen(E);
}

void Lernlaeufe::gewichte_von(const char* text) { std::snprintf(herkunft, sizeof herkunft, "%s", text); }

void Lernlaeufe::zufallsstart(long long startwert) {
  std::snprintf(herkunft, sizeof herkunft, "Startwert %lld", startwert);
}

Kurve Lernlaeufe::kurve(int zyklen) const {
  const Fehlerverlauf& letzter = lauf[neuester];
  if (letzter.nach(zyklen).empty()) return {};
  // The result points at the names stored in this object, so it must be used before the next
  // beginnen, which may rewrite the older slot.
  Kurve k{{letzter.werte(), letzter.name}, {}};
  if (zwei) k.voriger = {lauf[1 - neuester].werte(), lauf[1 - neuester].name};
  return k;
}
