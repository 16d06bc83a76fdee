// The table of the training associations: for each association mu its inputs x, its targets y, the
// network's outputs o and its error, under a header line, and the sum of the errors at the end. One
// line per association when that fits 80 columns (n + 2m <= 7); otherwise a block of rows x, y, o and
// the error under a header of the indices, each row within 80 columns.
#pragma once

// What w and t say while there are no associations to use: before the first lernen, and after
// veraendern, which may change their sizes.
inline constexpr const char* kKeineAssoziationen =
    "\nFehler! Es gibt noch keine Assoziationen: zuerst mit l eingeben.\n";

class Assoziationstabelle {
 public:
  // n inputs and m outputs; x, y and o with `stellen` decimals, as the program's ausfuehren prints its
  // outputs; `fehlername` heads the error column.
  Assoziationstabelle(int n, int m, int stellen, const char* fehlername);

  void kopf() const;
  // Association mu: x[i * x_schritt] for i = 1..n, y[j * y_schritt] and o[j] for j = 1..m, and its
  // error as printed.
  void zeile(int mu, const float* x, int x_schritt, const float* y, int y_schritt, const float* o,
             const char* fehler) const;
  // The sum as printed, under the errors.
  void summe(const char* summe) const;

  // Whether an association takes one line.
  bool einzeilig() const { return n_ + 2 * m_ <= 7; }

 private:
  int n_, m_, stellen_;
  const char* fehlername_;
};
