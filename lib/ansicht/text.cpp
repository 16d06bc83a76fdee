/*
 * Appends printf-style output to a string in two passes, one measuring, one writing.
 */
#include "ansicht/text.h"

#include <cstdarg>
#include <cstdio>

void anfuegen(std::string& text, const char* format, ...) {
  std::va_list argumente;
  va_start(argumente, format);
  std::va_list nochmal;
  // The measuring pass uses up the first list.
  va_copy(nochmal, argumente);
  int laenge = std::vsnprintf(nullptr, 0, format, argumente);
  va_end(argumente);
  if (laenge > 0) {
    std::size_t alt = text.size();
    // One extra for the terminating null, cut off below: 2 + 3 characters give 6, then 5.
    text.resize(alt + std::size_t(laenge) + 1);
    std::vsnprintf(text.data() + alt, std::size_t(laenge) + 1, format, nochmal);
    text.resize(alt + std::size_t(laenge));
  }
  va_end(nochmal);
}
