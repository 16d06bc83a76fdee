// A file of tables that German spreadsheets (LibreOffice Calc, Excel with German settings) open
// directly: fields between ';', numbers with a decimal comma and no thousands separators, one section
// per table, each under its header line, a blank line between sections, lines ending in LF. The text is
// ASCII, so it is UTF-8 as it stands; it has no byte order mark, which would only show as a stray
// character in the first field for programs that do not expect one.
#pragma once

#include <span>
#include <string>
#include <string_view>

// A value as the file writes it: the fewest significant digits (%g) that read back as the same float,
// but no fewer than its whole part has below 10^9, with a comma for the point ("0,1", "-2,5",
// "100000", "1e-05", "3,4028235e+38"). Values that are not finite as the
// programs print them ("inf", "-inf", "nan"): a spreadsheet shows them as text, so a formula over the column
// fails visibly instead of taking a number that is not there.
std::string csv_zahl(float wert);

class Csvdatei {
 public:
  // Starts a section with its header line, after a blank line unless it is the first. A header, like
  // every text field, must be no word a spreadsheet reads as a value (a number, a date, WAHR or
  // FALSCH); fields are written unquoted, so they hold no ';', '"' or line end.
  void abschnitt(std::span<const std::string> kopf);

  // One field of the current row.
  void feld(std::string_view text);
  void zahl(float wert) { feld(csv_zahl(wert)); }
  void ganz(int wert) { feld(std::to_string(wert)); }
  // Ends the current row.
  void zeile_ende();

  // The training associations: the header mu, x[1..n], y[1..m], o[1..m] and `fehlername`; a row per
  // association mu with x[i * x_schritt], y[j * y_schritt], o[j] and its error; and a last row
  // "Summe" with only the summed error.
  void assoziationskopf(int n, int m, const char* fehlername);
  void assoziation(int mu, const float* x, int x_schritt, const float* y, int y_schritt, const float* o,
                   float fehler);
  void summe(float E);

  // The error of every cycle of a run, from the first: "Zyklus" and `groesse`; only the header when
  // there was no run.
  void fehlerverlauf(std::span<const float> werte, const char* groesse);

  // The weights and thresholds, one per row: the header "Gewicht;Wert", then a row per value under its
  // name, in the order zeigen prints them.
  void gewichtskopf();
  void gewicht(const char* name, float wert);
  // name[k][l] = basis[k * zeile + l] for l = 1..spalten, and within each l for k = 1..zeilen.
  void gewichtsmatrix(const char* name, const float* basis, int zeile, int zeilen, int spalten);
  // name[k] = werte[k] for k = 1..anzahl.
  void gewichtsvektor(const char* name, const float* werte, int anzahl);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool zeilenanfang_ = true;
  int n_ = 0, m_ = 0;  // the sizes of the association section
};

// Asks for the file name (dateiname_lesen) and saves `datei` by the rules of the weight files: written
// whole or not at all, a failure reported.
void daten_speichern(const Csvdatei& datei);
