/*
 * Builds an SVG picture of a function over the unit square, with an optional error curve of one or
 * two runs beside it, and saves it under a name asked for in the dialog. svg_bild appends the
 * elements to one string in painting order, so later ones cover earlier ones: cells, border of the
 * target, training points, axes, legend, curve. The functions that draw border and points report
 * whether they drew anything, and the legend explains only what is there. The constants below fix
 * the layout in pixels; SVG counts y downwards, so x2 and the error are subtracted from the bottom
 * edge.
 */
#include "ansicht/svg.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "ansicht/fehlerkurve.h"
#include "ansicht/text.h"
#include "konsole/datei.h"
#include "konsole/dialog.h"

namespace {

// The map: 40 x 40 cells of 9 pixels, its top left corner at (kKx, kKy).
constexpr int kZellen = 40;
constexpr int kZelle = 9;
// 360 pixels. The value must stay divisible by 4 for the axis ticks and by kFein for the border,
// since both positions are computed in integers.
constexpr int kSeite = kZellen * kZelle;
constexpr int kKx = 60;
constexpr int kKy = 60;
// The grid of the border: 180 x 180 points, 2 pixels apart.
constexpr int kFein = 180;
// 360 / 180 = 2 without remainder; otherwise the border would not span the whole map.
constexpr int kFeinZelle = kSeite / kFein;
// The curve: a plot of kFBreite x kSeite pixels, its top left corner at (kFx, kFy); the zeros of a
// logarithmic axis on a line kNullabstand below it, the cycle axis then kAchsenabstand below it.
constexpr int kFx = kKx + kSeite + 90;
constexpr int kFy = kKy;
// Also the number of pixel columns to which linie_zeichnen condenses a run of more than 270
// cycles.
constexpr int kFBreite = 270;
constexpr int kNullabstand = 20;
// Measured from the bottom of the plot, like kNullabstand: the zero line lies at y = 440 and the
// cycle axis at y = 450.
constexpr int kAchsenabstand = 30;
constexpr int kBreite = kFx + kFBreite + 20;  // 800
constexpr int kLegende = kKy + kSeite + 180;  // the runs' lines, under the map's legend and the curve
// 600 + 150 = 750; the lowest text, the note on values that are not finite, stands at kLegende +
// 140.
constexpr int kHoehe = kLegende + 150;
// 590 pixels; the map's legend reaches down to y = 568 when both the border and the points are
// explained.
constexpr int kHoeheKarte = kKy + kSeite + 170;  // without a curve
static_assert(kBreite <= 800);

// The two runs' lines: the last solid red, the one before dashed blue.
struct Linienart {
  // Becomes the id of the path, so it must be unique within the picture.
  const char* id;
  const char* farbe;
  const char* strich;  // stroke-dasharray, or empty
  const char* name;
};
constexpr Linienart kLetzter = {"fehlerkurve", "#b00000", "", "letzter Lauf"};
constexpr Linienart kVoriger = {"vorige_fehlerkurve", "#1f5fbf", "6 3", "voriger Lauf"};

// Text for an XML element: &, < and > escaped.
std::string xml(const char* text) {
  // Quotes are left as they are, so the result belongs between tags and not in an attribute value.
  std::string aus;
  for (const char* z = text; *z != '\0'; ++z) {
    switch (*z) {
      case '&':
        aus += "&amp;";
        break;
      case '<':
        aus += "&lt;";
        break;
      case '>':
        aus += "&gt;";
        break;
      default:
        aus += *z;
    }
  }
  return aus;
}

// The centre of cell k of n across the unit square: (2k + 1) / 2n, rounded once.
float mitte(int k, int n) { return float(double(2 * k + 1) / double(2 * n)); }

void zellen_zeichnen(std::string& svg, const Flaechenfunktion& wert) {
  // crispEdges turns off smoothing at the edges, which could show as thin seams between touching
  // cells.
  svg += "<g id=\"zellen\" shape-rendering=\"crispEdges\">\n";
  for (int r = 0; r < kZellen; ++r) {
    for (int c = 0; c < kZellen; ++c) {
      // Row 0 has the smallest x2 and goes to the bottom: its y is 60 + 39 * 9 = 411, and the cell
      // ends at the map's lower edge, 420.
      anfuegen(svg, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", kKx + c * kZelle,
               kKy + (kZellen - 1 - r) * kZelle, kZelle, kZelle,
               kartenfarbe(wert(mitte(c, kZellen), mitte(r, kZellen))).c_str());
    }
  }
  svg += "</g>\n";
}

// The lines between neighbouring grid points whose targets differ, joined into runs; false when
// there are none.
bool grenze_zeichnen(std::string& svg, const Flaechenfunktion& ziel) {
  // Static storage keeps the 129,600 bytes off the stack. Each call fills the whole grid before
  // reading it, but calls share it, so two threads must not draw at the same time.
  static float z[kFein][kFein];  // z[j][i]: at x1 = mitte(i), x2 = mitte(j)
  for (int j = 0; j < kFein; ++j) {
    for (int i = 0; i < kFein; ++i) z[j][i] = ziel(mitte(i, kFein), mitte(j, kFein));
  }
  const int boden = kKy + kSeite;
  std::string d;
  // Vertical pieces, between columns i and i + 1. Without joining, every differing pair would need
  // a path command of its own.
  for (int i = 0; i + 1 < kFein; ++i) {
    for (int j = 0; j < kFein;) {
      if (z[j][i] == z[j][i + 1]) {
        ++j;
        continue;
      }
      // The pair at j differs, so the inner loop advances at least once and the outer one ends. If
      // rows 10 to 19 differ, anfang is 10 and j stops at 20, and the line runs from y = 400 to y
      // = 380.
      int anfang = j;
      while (j < kFein && z[j][i] != z[j][i + 1]) ++j;
      anfuegen(d, "M%d %dV%d", kKx + (i + 1) * kFeinZelle, boden - anfang * kFeinZelle,
               boden - j * kFeinZelle);
    }
  }
  // The same for horizontal pieces, between rows j and j + 1, with runs along i.
  for (int j = 0; j + 1 < kFein; ++j) {
    for (int i = 0; i < kFein;) {
      if (z[j][i] == z[j + 1][i]) {
        ++i;
        continue;
      }
      int anfang = i;
      while (i < kFein && z[j][i] != z[j + 1][i]) ++i;
      anfuegen(d, "M%d %dH%d", kKx + anfang * kFeinZelle, boden - (j + 1) * kFeinZelle, kKx + i * kFeinZelle);
    }
  }
  // A target that is equal everywhere has no border; false then also keeps its line out of the
  // legend.
  if (d.empty()) return false;
  anfuegen(svg, "<path id=\"grenze\" d=\"%s\" fill=\"none\" stroke=\"black\" stroke-width=\"2\"/>\n",
           d.c_str());
  return true;
}

void kartenachsen_zeichnen(std::string& svg) {
  const char* marken[] = {"0", "0.25", "0.5", "0.75", "1"};
  const int boden = kKy + kSeite;
  svg += "<g id=\"kartenachsen\">\n";
  anfuegen(svg, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"black\"/>\n", kKx,
           kKy, kSeite, kSeite);
  // One path holds all ticks: v6 goes down from the lower edge, h-6 to the left from the left
  // edge, both outside the map.
  std::string d;
  for (int j = 0; j <= 4; ++j)
    anfuegen(d, "M%d %dv6M%d %dh-6", kKx + j * kSeite / 4, boden, kKx, boden - j * kSeite / 4);
  anfuegen(svg, "<path d=\"%s\" stroke=\"black\"/>\n", d.c_str());
  for (int j = 0; j <= 4; ++j) {
    anfuegen(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%s</text>\n", kKx + j * kSeite / 4,
             boden + 20, marken[j]);
    // SVG places text by its baseline, so 4 pixels more bring the middle of the digits to the
    // height of the tick.
    anfuegen(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%s</text>\n", kKx - 10,
             boden - j * kSeite / 4 + 4, marken[j]);
  }
  anfuegen(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">x1</text>\n", kKx + kSeite / 2, boden + 38);
  anfuegen(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">x2</text>\n", kKx - 50, kKy + kSeite / 2);
  svg += "</g>\n";
}

// What the map shows: the range of its finite values and the cells beyond the colours of 0 to 1.
struct Kartenwerte {
  // Meaningful only when endlich is true.
  double kleinster = 0, groesster = 0;
  bool endlich = false;
  // Cells below -0.05, from 1.05 on, and NaN. Infinities are counted in the first two though they
  // do not enter the range.
  int lila = 0, braun = 0, grau = 0;
};

Kartenwerte kartenwerte(const Flaechenfunktion& wert) {
  Kartenwerte k;
  for (int r = 0; r < kZellen; ++r) {
    for (int c = 0; c < kZellen; ++c) {
      // The same 1600 centres as in zellen_zeichnen and the same bounds as in kartenfarbe, so the
      // counts match the colours seen as long as the function returns the same values again.
      double v = wert(mitte(c, kZellen), mitte(r, kZellen));
      if (std::isnan(v)) {
        ++k.grau;
        continue;
      }
      if (v < -0.05) ++k.lila;
      if (v >= 1.05) ++k.braun;
      if (!std::isfinite(v)) continue;
      // The first finite value sets both ends; comparing with the initial 0 would force 0 into the
      // range.
      if (!k.endlich || v < k.kleinster) k.kleinster = v;
      if (!k.endlich || v > k.groesster) k.groesster = v;
      k.endlich = true;
    }
  }
  return k;
}

void farbskala_zeichnen(std::string& svg, const Flaechenfunktion& wert, bool mit_grenze, bool mit_punkten) {
  const int oben = kKy + kSeite + 60;
  svg += "<g id=\"farbskala\" font-size=\"11\">\n";
  // Eleven boxes for 0, 0.1 to 1, each 20 pixels wide; the labels below are centred 10 pixels into
  // theirs.
  for (int k = 0; k <= 10; ++k) {
    anfuegen(svg, "<rect x=\"%d\" y=\"%d\" width=\"20\" height=\"12\" fill=\"%s\" stroke=\"gray\"/>\n",
             kKx + 20 * k, oben, kartenfarbe(float(double(k) / 10.0)).c_str());
  }
  const struct {
    int k;
    const char* text;
  } beschriftung[] = {{0, "0"}, {5, "0.5"}, {10, "1"}};
  for (const auto& b : beschriftung) {
    anfuegen(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%s</text>\n", kKx + 20 * b.k + 10,
             oben + 26, b.text);
  }
  // Sample values for the three special colours. They pass through kartenfarbe like the cells, so
  // the boxes follow a change of colour there, but the words in the texts have to be changed by
  // hand.
  const struct {
    float wert;
    const char* text;
  } ausserhalb[] = {{-1.0f, "lila: unter -0.05"}, {2.0f, "braun: ab 1.05"}, {std::nanf(""), "grau: nan"}};
  for (int k = 0; k < 3; ++k) {
    int x = kKx + 240;
    int y = oben - 10 + 18 * k;
    anfuegen(svg, "<rect x=\"%d\" y=\"%d\" width=\"20\" height=\"12\" fill=\"%s\" stroke=\"gray\"/>\n", x, y,
             kartenfarbe(ausserhalb[k].wert).c_str());
    anfuegen(svg, "<text x=\"%d\" y=\"%d\">%s</text>\n", x + 26, y + 10, ausserhalb[k].text);
  }
  const Kartenwerte k = kartenwerte(wert);
  if (k.endlich) {
    anfuegen(svg,
             "<text x=\"%d\" y=\"%d\">Werte der Karte von %.4g bis %.4g; Zellen: %d lila, %d braun, %d "
             "grau</text>\n",
             kKx, oben + 56, k.kleinster, k.groesster, k.lila, k.braun, k.grau);
  } else {
    anfuegen(svg,
             "<text x=\"%d\" y=\"%d\">Keine endlichen Werte in der Karte; Zellen: %d lila, %d braun, %d "
             "grau</text>\n",
             kKx, oben + 56, k.lila, k.braun, k.grau);
  }
  // Moves down only when the border is explained, so that the line on the points leaves no gap
  // without it.
  int zeile = oben + 72;
  if (mit_grenze) {
    anfuegen(svg, "<text x=\"%d\" y=\"%d\">Linie: Rand des Zielgebiets</text>\n", kKx, zeile);
    zeile += 16;
  }
  if (mit_punkten)
    anfuegen(svg,
             "<text x=\"%d\" y=\"%d\">Kreise: Trainingspunkte, gefuellt in der Farbe ihres Ziels</text>\n",
             kKx, zeile);
  svg += "</g>\n";
}

// The training points inside the unit square as circles in the colour of their target; false when
// none lies there.
bool punkte_zeichnen(std::string& svg, std::span<const Trainingspunkt> punkte) {
  // The circles are collected first, so that no empty group is written when no point lies inside.
  std::string kreise;
  for (const Trainingspunkt& p : punkte) {
    // Written as a negated condition so that a NaN coordinate, which fails every comparison, is
    // skipped too.
    if (!(p.x1 >= 0 && p.x1 <= 1 && p.x2 >= 0 && p.x2 <= 1)) continue;
    // The point (0.5, 0.25) lands at 60 + 180 = 240.0 and 420 - 90 = 330.0.
    anfuegen(kreise, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"/>\n",
             double(kKx) + double(kSeite) * double(p.x1),
             double(kKy + kSeite) - double(kSeite) * double(p.x2), kartenfarbe(p.ziel).c_str());
  }
  if (kreise.empty()) return false;
  svg += "<g id=\"trainingspunkte\" stroke=\"black\" stroke-width=\"1\">\n" + kreise + "</g>\n";
  return true;
}

// Where a value is drawn: on the plot, on the zero line of a logarithmic axis, or nowhere (not finite).
std::optional<double> kurvenhoehe(const Fehlerachse& achse, float wert) {
  if (!std::isfinite(wert)) return std::nullopt;
  const int boden = kFy + kSeite;
  if (achse.logarithmisch && wert == 0) return double(boden + kNullabstand);
  double lage = achsenlage(achse, wert);
  // Limits the position to the plot, so a value beyond the ends of the axis is drawn at the edge.
  lage = lage < 0 ? 0 : lage > 1 ? 1 : lage;
  return double(boden) - double(kSeite) * lage;
}

// The x of cycle i (0-based) of `anzahl`, the first at the left edge and the last at the right.
double zyklus_x(int anzahl, int i) {
  // A single cycle stands in the middle, at 645, because anzahl - 1 would be a division by zero.
  // With 11 cycles, i = 5 also gives 510 + 270 * 5 / 10 = 645.
  return anzahl == 1 ? kFx + kFBreite / 2 : double(kFx) + double(kFBreite) * double(i) / double(anzahl - 1);
}

void kurvenachsen_zeichnen(std::string& svg, const Bildinhalt& bild, const Fehlerachse& achse, int anzahl) {
  const int boden = kFy + kSeite;
  // The cycle axis moves down only when the zero line needs room between it and the plot.
  const int achsenhoehe = boden + (achse.nullzeile ? kAchsenabstand : 0);
  // The headings start above the axis labels, so that they end within the picture.
  anfuegen(svg, "<text x=\"%d\" y=\"%d\" font-size=\"14\">Fehlerkurve: %s</text>\n", kFx - 60, kFy - 30,
           xml(bild.groesse).c_str());
  anfuegen(svg, "<text x=\"%d\" y=\"%d\">Fehlerachse %s, Lernzyklen 1 bis %d</text>\n", kFx - 60, kFy - 12,
           achse.logarithmisch ? "logarithmisch" : "linear", anzahl);
  svg += "<g id=\"kurvenachsen\">\n";
  // Lines and labels are collected apart: the lines end up in one path, the labels follow it as
  // text elements.
  std::string d;
  anfuegen(d, "M%d %dV%dH%d", kFx, kFy, achsenhoehe, kFx + kFBreite);
  std::string texte;
  for (const Achsenmarke& m : fehlermarken(achse, bild.ganzzahlig)) {
    // The same conversion as in kurvenhoehe, so a mark and a curve value at the same position have
    // the same y.
    double y = double(boden) - double(kSeite) * m.lage;
    anfuegen(d, "M%d %.1fh-6", kFx, y);
    anfuegen(texte, "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n", kFx - 10, y + 4,
             m.text.c_str());
  }
  if (achse.nullzeile) {
    anfuegen(d, "M%d %dh-6", kFx, boden + kNullabstand);
    anfuegen(texte, "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">0</text>\n", kFx - 10,
             boden + kNullabstand + 4);
  }
  for (int zyklus : zyklusmarken(anzahl)) {
    // The marks count cycles from 1, zyklus_x from 0.
    double x = zyklus_x(anzahl, zyklus - 1);
    anfuegen(d, "M%.1f %dv6", x, achsenhoehe);
    anfuegen(texte, "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n", x, achsenhoehe + 20,
             zyklus);
  }
  anfuegen(svg, "<path d=\"%s\" fill=\"none\" stroke=\"black\"/>\n", d.c_str());
  svg += texte;
  anfuegen(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">Lernzyklus</text>\n", kFx + kFBreite / 2,
           achsenhoehe + 38);
  svg += "</g>\n";
}

// The line of one run on an axis of `anzahl` cycles: every cycle, or for more cycles than pixels the
// smallest and the largest of each pixel column in the order they came. A value that is not finite
// breaks the line and is marked at the top (appended to `unendlich`).
void linie_zeichnen(std::string& svg, std::string& unendlich, std::span<const float> werte, int anzahl,
                    const Fehlerachse& achse, const Linienart& art) {
  std::string punkte;
  // True when the next point must start a new piece with "M" instead of continuing with "L": at
  // the beginning and after a gap.
  bool neu = true;
  int gezeichnet = 0;
  double letztes_x = 0, letztes_y = 0;
  auto punkt = [&](double x, double y) {
    anfuegen(punkte, "%s%.1f %.1f", neu ? "M" : "L", x, y);
    neu = false;
    ++gezeichnet;
    letztes_x = x;
    letztes_y = y;
  };
  const int eigene = int(werte.size());
  // Up to 270 cycles each gets its own x. Beyond that there is one column per pixel, and each
  // draws at most two points, which bounds the size of the path.
  const int spalten = anzahl <= kFBreite ? anzahl : kFBreite;
  for (int k = 0; k < spalten; ++k) {
    int von = k, bis = k;
    if (anzahl > kFBreite) spaltenbereich(anzahl, kFBreite, k, von, bis);
    // The axis may belong to the longer run; a shorter one ends where its values do, and its last
    // column is cut to the cycles it has.
    if (von >= eigene) break;
    if (bis >= eigene) bis = eigene - 1;
    double x = anzahl > kFBreite ? double(kFx) + double(k) + 0.5 : zyklus_x(anzahl, k);
    // Cycle indices of the extremes, -1 while the column has no finite value. Highest means the
    // smallest y, that is the largest error.
    int hoechster = -1, tiefster = -1;
    double y_hoch = 0, y_tief = 0;
    bool luecke = false;
    for (int i = von; i <= bis; ++i) {
      std::optional<double> y = kurvenhoehe(achse, werte[std::size_t(i)]);
      if (!y) {
        luecke = true;
        continue;
      }
      // The strict comparison keeps the first cycle among equal heights.
      if (hoechster < 0 || *y < y_hoch) hoechster = i, y_hoch = *y;
      if (tiefster < 0 || *y > y_tief) tiefster = i, y_tief = *y;
    }
    if (hoechster >= 0) {
      // Keeps the course of time within the column: if the largest error comes at cycle 11 and the
      // smallest at cycle 12, the line goes from top to bottom. Equal indices mean a single height
      // and give one point.
      bool hoch_zuerst = hoechster <= tiefster;
      punkt(x, hoch_zuerst ? y_hoch : y_tief);
      if (hoechster != tiefster) punkt(x, hoch_zuerst ? y_tief : y_hoch);
    }
    if (luecke) {
      // The break comes after the column's finite points, so these still join the line before, and
      // the next column starts anew.
      neu = true;
      anfuegen(unendlich, "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\" fill=\"%s\">!</text>\n", x,
               kFy - 2, art.farbe);
    }
  }
  if (!punkte.empty()) {
    // The dash attribute is written only for a non-empty pattern, so the solid line carries none.
    anfuegen(svg, "<path id=\"%s\" d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\"%s%s%s/>\n",
             art.id, punkte.c_str(), art.farbe, *art.strich ? " stroke-dasharray=\"" : "", art.strich,
             *art.strich ? "\"" : "");
  }
  // A path of a single "M" paints nothing, so a run with just one drawn point is shown as a dot.
  if (gezeichnet == 1) {
    anfuegen(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", letztes_x, letztes_y, art.farbe);
  }
}

// A run's name beside a piece of its line, and under it its first, last and smallest error, from y on.
void laufwerte_zeichnen(std::string& svg, const Kurvenlauf& lauf, const Linienart& art, int y,
                        bool ganzzahlig) {
  // The run must not be empty, since its first and last values are read below. svg_bild and
  // kurve_zeichnen see to that before they get here.
  const std::span<const float> werte = lauf.werte;
  const int anzahl = int(werte.size());
  // Raised by 4 pixels from the baseline, so that the sample runs through the middle of the name
  // beside it.
  anfuegen(svg, "<path d=\"M20 %dh30\" stroke=\"%s\" stroke-width=\"1.5\"%s%s%s/>\n", y - 4, art.farbe,
           *art.strich ? " stroke-dasharray=\"" : "", art.strich, *art.strich ? "\"" : "");
  anfuegen(svg, "<text x=\"60\" y=\"%d\">%s: %s</text>\n", y, art.name, xml(lauf.name).c_str());
  const struct {
    const char* text;
    // Counted from 1 as it is printed; the access to the value subtracts 1.
    int zyklus;
  } zahlen[] = {{"Erster", 1}, {"Letzter", anzahl}, {"Kleinster", kleinster_zyklus(werte)}};
  for (int k = 0; k < 3; ++k) {
    // The three lines stand 15, 30 and 45 pixels below the name, within the 70 pixels between the
    // two runs.
    anfuegen(svg, "<text x=\"60\" y=\"%d\" font-size=\"11\">%s Fehler (Lernzyklus %d): ", y + 15 + 15 * k,
             zahlen[k].text, zahlen[k].zyklus);
    svg += fehlertext(werte[std::size_t(zahlen[k].zyklus - 1)], ganzzahlig) + "</text>\n";
  }
}

void kurve_zeichnen(std::string& svg, const Bildinhalt& bild) {
  const Kurve& kurve = bild.kurve;
  const bool zwei = !kurve.voriger.werte.empty();
  // The longer run sets the length of the axis, so the same cycle has the same x in both.
  const int anzahl =
      int(kurve.letzter.werte.size() > kurve.voriger.werte.size() ? kurve.letzter.werte.size()
                                                                  : kurve.voriger.werte.size());
  // One axis for both runs, so that their heights can be compared.
  const Fehlerachse achse = fehlerachse(kurve, bild.ganzzahlig);
  kurvenachsen_zeichnen(svg, bild, achse, anzahl);
  std::string unendlich;
  // The run before first, so that the last one lies on top.
  if (zwei) linie_zeichnen(svg, unendlich, kurve.voriger.werte, anzahl, achse, kVoriger);
  linie_zeichnen(svg, unendlich, kurve.letzter.werte, anzahl, achse, kLetzter);
  // The marks of both runs share a group, which is left out when every value is finite.
  if (!unendlich.empty()) svg += "<g id=\"nicht_endlich\">\n" + unendlich + "</g>\n";

  svg += "<g id=\"kurvenwerte\">\n";
  laufwerte_zeichnen(svg, kurve.letzter, kLetzter, kLegende, bild.ganzzahlig);
  if (zwei) laufwerte_zeichnen(svg, kurve.voriger, kVoriger, kLegende + 70, bild.ganzzahlig);
  svg += "</g>\n";
  if (!unendlich.empty()) {
    anfuegen(svg,
             "<text x=\"20\" y=\"%d\">! Fehler nicht endlich (inf oder nan), fehlt in der Kurve</text>\n",
             kLegende + 140);
  }
}

}  // namespace

// Colour of a value as #rrggbb: blue at 0 through white at 0.5 to red at 1, with fixed colours
// outside and for NaN. The outer bounds are those of kartenzeichen, so the picture and the text
// map treat the same values as out of range.
std::string kartenfarbe(float wert) {
  if (std::isnan(wert)) return "#808080";
  double v = wert;
  if (v < -0.05) return "#6a3d9a";
  if (v >= 1.05) return "#b15928";
  // Values from -0.05 to 0 and from 1 to 1.05 still count as 0 and 1 and take the end colours.
  double t = v < 0 ? 0 : v > 1 ? 1 : v;
  int r, g, b;
  if (t <= 0.5) {
    // Red and green rise together from 0 to 255: t = 0.25 gives int(128.0) = 128 and #8080ff. At t
    // = 0.5 it is int(255.5) = 255, so two hex digits suffice and white joins the other half
    // without a jump.
    r = g = int(510.0 * t + 0.5);
    b = 255;
  } else {
    r = 255;
    g = b = int(510.0 * (1.0 - t) + 0.5);
  }
  std::string farbe;
  anfuegen(farbe, "#%02x%02x%02x", r, g, b);
  return farbe;
}

std::string svg_bild(const Bildinhalt& bild) {
  // The last run decides; a previous run alone brings no curve. Without one the picture shrinks to
  // 480 x 590 pixels.
  const bool mit_kurve = !bild.kurve.letzter.werte.empty();
  const int breite = mit_kurve ? kBreite : kKx + kSeite + 60;
  const int hoehe = mit_kurve ? kHoehe : kHoeheKarte;
  std::string svg;
  anfuegen(svg,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
           "font-family=\"sans-serif\" font-size=\"12\">\n",
           breite, hoehe, breite, hoehe);
  anfuegen(svg, "<title>%s</title>\n", xml(bild.titel).c_str());
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  anfuegen(svg, "<text x=\"20\" y=\"26\" font-size=\"16\">%s</text>\n", xml(bild.titel).c_str());
  anfuegen(svg, "<text x=\"%d\" y=\"%d\" font-size=\"14\">%s</text>\n", kKx, kKy - 14,
           xml(bild.name_wert).c_str());
  zellen_zeichnen(svg, bild.wert);
  // An empty target is never called, as && stops before it.
  const bool mit_grenze = bild.ziel && grenze_zeichnen(svg, bild.ziel);
  const bool mit_punkten = punkte_zeichnen(svg, bild.punkte);
  // Drawn after cells, border and points so that the frame stays visible on top of them.
  kartenachsen_zeichnen(svg);
  farbskala_zeichnen(svg, bild.wert, mit_grenze, mit_punkten);
  if (mit_kurve) kurve_zeichnen(svg, bild);
  svg += "</svg>\n";
  return svg;
}

void bild_speichern(const Bildinhalt& bild) {
  std::string name;
  // Without a file name nothing is drawn or written; the picture is built only after the name has
  // been read.
  if (!dateiname_lesen("\nWie lautet die Datei fuer das Bild ? ", name)) return;
  speicherfehler_melden(datei_schreiben(name, svg_bild(bild)), name);
}
