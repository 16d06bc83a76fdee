// The output function of the threshold units.
#pragma once

// 1 when u is greater than -0.00001, else 0. The bound is the double -1e-05 and u is widened to double
// for the comparison, so a typed -0.00001, whose nearest float lies just above the bound, gives 1.
inline float stufe(float u) { return double(u) > -1e-05 ? 1.0f : 0.0f; }
