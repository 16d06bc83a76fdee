// Building the texts of the views: printf formats appended to a string, as the C locale prints them.
#pragma once

#include <cmath>
#include <limits>
#include <string>

// Appends the printf-formatted text to `text`.
[[gnu::format(printf, 2, 3)]] void anfuegen(std::string& text, const char* format, ...);

// A double for printf with every NaN as "nan", whatever its sign, as druckwert does for floats.
inline double druckwert_d(double wert) {
  return std::isnan(wert) ? std::numeric_limits<double>::quiet_NaN() : wert;
}
