/*
 * Builds the whole text in memory and hands it to the disk only in daten_speichern. Headers and
 * rows alike pass through feld and zeile_ende, which place the separators by the shared
 * zeilenanfang_, and numbers through csv_zahl. assoziationskopf has to come before assoziation and
 * summe, since it stores the n_ and m_ that fix their columns.
 */
#include "csv/csvdatei.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "konsole/datei.h"
#include "konsole/dialog.h"

std::string csv_zahl(float wert) {
  if (std::isnan(wert)) return "nan";
  if (std::isinf(wert)) return wert < 0 ? "-inf" : "inf";
  // The fewest significant digits that read back as the same float; 9 always do. At least as many as
  // the whole part has, up to 9, so that 100000 is not written 1e+05. printf rounds correctly in every
  // C library the suite is built with, so the text is the same on every machine.
  const double betrag = std::fabs(double(wert));
  // Digits before the point: 123456.79 gives 6, so the tries with 1 to 6 digits all print 123457,
  // 7 gives 123456.8, and 8 gives 123456.79, the first to read back. From 1e9 on it stays 1, which
  // lets %g choose the exponent form.
  int ganze = 1;
  if (betrag < 1e9)
    for (double grenze = 10; betrag >= grenze; grenze *= 10) ++ganze;
  char text[32];
  for (int stellen = 1; stellen <= 9; ++stellen) {
    std::snprintf(text, sizeof text, "%.*g", stellen < ganze ? ganze : stellen, double(wert));
    if (std::strtof(text, nullptr) == wert) break;
  }
  std::string zahl(text);
  // Only after the loop, since strtof there needs the point.
  for (char& c : zahl)
    if (c == '.') c = ',';
  return zahl;
}

void Csvdatei::abschnitt(std::span<const std::string> kopf) {
  if (!text_.empty()) text_ += '\n';
  for (const std::string& name : kopf) feld(name);
  zeile_ende();
}

void Csvdatei::feld(std::string_view text) {
  // The flag, not the text, tells whether a field came before, so an empty field still counts as a
  // column.
  if (!zeilenanfang_) text_ += ';';
  text_ += text;
  zeilenanfang_ = false;
}

void Csvdatei::zeile_ende() {
  text_ += '\n';
  zeilenanfang_ = true;
}

namespace {

std::string indiziert(const char* name, int k) { return std::string(name) + "[" + std::to_string(k) + "]"; }

}  // namespace

void Csvdatei::assoziationskopf(int n, int m, const char* fehlername) {
  n_ = n;
  m_ = m;
  std::vector<std::string> kopf = {"mu"};
  for (int i = 1; i <= n; ++i) kopf.push_back(indiziert("x", i));
  for (int j = 1; j <= m; ++j) kopf.push_back(indiziert("y", j));
  for (int j = 1; j <= m; ++j) kopf.push_back(indiziert("o", j));
  kopf.push_back(fehlername);
  abschnitt(kopf);
}

void Csvdatei::assoziation(int mu, const float* x, int x_schritt, const float* y, int y_schritt,
                           const float* o, float fehler) {
  ganz(mu);
  for (int i = 1; i <= n_; ++i) zahl(x[i * x_schritt]);
  for (int j = 1; j <= m_; ++j) zahl(y[j * y_schritt]);
  for (int j = 1; j <= m_; ++j) zahl(o[j]);
  zahl(fehler);
  zeile_ende();
}

void Csvdatei::summe(float E) {
  feld("Summe");
  // Fills the columns of x, y and o: with n = 2 and m = 1 four empty fields, so E lands in the
  // sixth column, under the errors.
  for (int k = 0; k < n_ + 2 * m_; ++k) feld("");
  zahl(E);
  zeile_ende();
}

void Csvdatei::fehlerverlauf(std::span<const float> werte, const char* groesse) {
  const std::string kopf[] = {"Zyklus", groesse};
  abschnitt(kopf);
  for (std::size_t s = 0; s < werte.size(); ++s) {
    ganz(int(s) + 1);
    zahl(werte[s]);
    zeile_ende();
  }
}

void Csvdatei::gewichtskopf() {
  const std::string kopf[] = {"Gewicht", "Wert"};
  abschnitt(kopf);
}

void Csvdatei::gewicht(const char* name, float wert) {
  feld(name);
  zahl(wert);
  zeile_ende();
}

void Csvdatei::gewichtsmatrix(const char* name, const float* basis, int zeile, int zeilen, int spalten) {
  for (int l = 1; l <= spalten; ++l) {
    for (int k = 1; k <= zeilen; ++k)
      gewicht((indiziert(name, k) + "[" + std::to_string(l) + "]").c_str(), basis[k * zeile + l]);
  }
}

void Csvdatei::gewichtsvektor(const char* name, const float* werte, int anzahl) {
  for (int k = 1; k <= anzahl; ++k) gewicht(indiziert(name, k).c_str(), werte[k]);
}

void daten_speichern(const Csvdatei& datei) {
  std::string name;
  // Without a file name nothing is written.
  if (!dateiname_lesen("\nWie lautet die Datei fuer die Daten ? ", name)) return;
  speicherfehler_melden(datei_schreiben(name, datei.text()), name);
}
