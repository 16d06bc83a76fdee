#include "konsole/umbruch.h"

std::string umbrochen(std::string_view text, std::size_t einzug, std::size_t breite) {
  std::string aus;
  std::size_t spalte = einzug;  // the column after the current line's text
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
      continue;
    }
    std::size_t ende = text.find_first_of(" \n", i);
    if (ende == std::string_view::npos) ende = text.size();
    const std::string_view wort = text.substr(i, ende - i);
    if (spalte > einzug && spalte + 1 + wort.size() > breite) {
      aus += '\n';
      aus.append(einzug, ' ');
      spalte = einzug;
    } else if (spalte > einzug) {
      aus += ' ';
      ++spalte;
    }
    aus += wort;
    spalte += wort.size();
    i = ende;
  }
  if (!text.empty() && text.back() == '\n') aus += '\n';
  return aus;
}
