// What d saves in bpassoz and bpgitter: a file for a spreadsheet (csv/csvdatei.h) with the training
// associations, their outputs and squared errors as tabelle computes them, the error of every cycle of
// the last lernen, and every weight and threshold in the order of zeigen.
#pragma once

#include <span>

#include "csv/csvdatei.h"

// The file's contents for `netz` with its associations 1..t and the errors `verlauf` of the run that
// left its weights (empty: none).
template <class N>
Csvdatei netzdaten(const N& netz, std::span<const float> verlauf);
