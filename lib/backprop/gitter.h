// The training data of bpgitter: a region function of the unit square sampled on a Pxy x Pxy grid.
#pragma once

#include <cstdint>

#include "backprop/netz.h"

// 1 where (x1 > 0.5 or x2 > 0.25) and x1 + x2 < 1.5, else 0.
float zielfunktion(float x1, float x2);

// Fills x[1][mu], x[2][mu] and y[1][mu] for mu = 1..Pxy*Pxy; the first coordinate runs fastest.
void gitter_erzeugen(GitterNetz& netz, std::int16_t Pxy);
