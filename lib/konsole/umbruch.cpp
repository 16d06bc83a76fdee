#include "konsole/umbruch.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace {

// Whether the line may break at the blank at `b`: one-character words such as "." in "aus . und X"
// stay with their neighbours.
bool bruchstelle(std::string_view zeile, std::size_t b) {
  const std::size_t vor_ende = zeile.find_last_not_of(' ', b);
  if (vor_ende == std::string_view::npos) return false;
  const std::size_t vor_anfang = zeile.find_last_of(' ', vor_ende);
  const std::size_t vorher = vor_ende - (vor_anfang == std::string_view::npos ? 0 : vor_anfang + 1) + 1;
  const std::size_t nach_anfang = zeile.find_first_not_of(' ', b);
  if (nach_anfang == std::string_view::npos) return false;
  std::size_t nach_ende = zeile.find(' ', nach_anfang);
  if (nach_ende == std::string_view::npos) nach_ende = zeile.size();
  return vorher > 1 && nach_ende - nach_anfang > 1;
}

// The blank to break the line at: the last that keeps the line within `platz`, else the first after
// it; npos when there is none.
std::size_t bruch_suchen(std::string_view zeile, std::size_t platz) {
  for (std::size_t b = std::min(platz, zeile.size() - 1); b > 0; --b) {
    if (zeile[b] == ' ' && bruchstelle(zeile, b)) return b;
  }
  for (std::size_t b = platz + 1; b < zeile.size(); ++b) {
    if (zeile[b] == ' ' && bruchstelle(zeile, b)) return b;
  }
  return std::string_view::npos;
}

// Appends one line of the text, starting in column `spalte`, broken where it is too wide.
void zeile_umbrechen(std::string& aus, std::string_view zeile, std::size_t spalte, std::size_t einzug,
                     std::size_t breite) {
  while (!zeile.empty() && spalte + zeile.size() > breite) {
    const std::size_t bruch = bruch_suchen(zeile, breite > spalte ? breite - spalte : 0);
    if (bruch == std::string_view::npos) break;
    std::size_t ende = bruch;
    while (ende > 0 && zeile[ende - 1] == ' ') --ende;
    const std::size_t weiter = zeile.find_first_not_of(' ', bruch);
    aus.append(zeile.substr(0, ende));
    aus += '\n';
    aus.append(einzug, ' ');
    spalte = einzug;
    zeile.remove_prefix(weiter);
  }
  aus.append(zeile);
}

}  // namespace

std::string umbrochen(std::string_view text, std::size_t einzug, std::size_t breite) {
  std::string aus;
  std::size_t spalte = einzug;
  for (;;) {
    const std::size_t ende = text.find('\n');
    zeile_umbrechen(aus, text.substr(0, ende), spalte, einzug, breite);
    if (ende == std::string_view::npos) break;
    aus += '\n';
    text.remove_prefix(ende + 1);
    // A line of the text itself starts in the first column.
    spalte = 0;
  }
  return aus;
}

void umbrochen_drucken(std::FILE* strom, const char* format, ...) {
  std::va_list argumente;
  va_start(argumente, format);
  std::va_list kopie;
  va_copy(kopie, argumente);
  const int laenge = std::vsnprintf(nullptr, 0, format, kopie);
  va_end(kopie);
  std::vector<char> puffer(laenge > 0 ? std::size_t(laenge) + 1 : 1, '\0');
  if (laenge > 0) std::vsnprintf(puffer.data(), puffer.size(), format, argumente);
  va_end(argumente);
  std::fputs(umbrochen(std::string_view(puffer.data(), puffer.size() - 1)).c_str(), strom);
}
