// A printed text as its lines, for tests that look at one line of a view.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The lines of `text`, without their line ends.
inline std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> aus;
  std::istringstream strom(text);
  for (std::string zeile; std::getline(strom, zeile);) aus.push_back(zeile);
  return aus;
}
