// How a real value is printed and saved.
#pragma once

#include <cmath>
#include <limits>

// The value for printf: a NaN always as "nan". The sign of a NaN comes from the machine and from the
// operand order the compiler picks (x86 makes negative NaNs, ARM positive ones), so printing it would
// make the output differ from machine to machine.
inline double druckwert(float wert) {
  return std::isnan(wert) ? std::numeric_limits<double>::quiet_NaN() : double(wert);
}
