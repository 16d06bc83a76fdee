// The picture of a network as an SVG file, 800 pixels wide at most: the colour map of its output over the
// unit square with the border of the target region and the training points, and beside it the error
// curve of the last learning run and of the one before it, with its axes; under both the runs' names
// with their parameters and numbers.
//
// The map has 40 x 40 cells of 9 pixels, each coloured by the value at its centre: blue for 0 through
// white for 0.5 to red for 1, with the bounds of the text map beyond: purple below -0.05, brown from
// 1.05 on, grey for a NaN; the legend names them and gives the range of the map's values and how many
// cells lie beyond. The border runs between neighbouring points of a 180 x 180 grid where the target
// differs. A training point is a circle filled with the colour of its target. The curve uses the axis
// of the text plot (fehlerachse) for both runs, the last one a solid red line, the one before a dashed
// blue one. Every number is printed with a fixed format, so the file is the same on every machine.
#pragma once

#include <span>
#include <string>

#include "ansicht/fehlerkurve.h"
#include "ansicht/karte.h"

// A training input in the unit square and its target.
struct Trainingspunkt {
  float x1, x2, ziel;
};

struct Bildinhalt {
  const char* titel;                         // the heading, e.g. the program's name
  Flaechenfunktion wert;                     // the output of the map
  const char* name_wert;                     // its heading
  Flaechenfunktion ziel;                     // the target; empty: no border
  Kurve kurve;                               // the runs; no last run: no curve, the picture is the map
  const char* groesse;                       // what the error counts
  bool ganzzahlig = false;                   // the errors are counts
  std::span<const Trainingspunkt> punkte{};  // marked on the map where they lie in the square
};

// The colour of a value in the map, "#rrggbb".
std::string kartenfarbe(float wert);

// The whole SVG document.
std::string svg_bild(const Bildinhalt& bild);

// Asks for the file name and saves the picture, with the rules of the weight files: the name through
// dateiname_lesen, the file written whole or not at all, a failure reported.
void bild_speichern(const Bildinhalt& bild);
