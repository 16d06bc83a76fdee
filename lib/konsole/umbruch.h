// Text broken into lines at blanks, so that every line fits an 80-column terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The widest line the programs print: one column less than the terminal, so that no terminal wraps
// on its own after the last character.
inline constexpr std::size_t kZeilenbreite = 79;

// `text` with each of its lines wider than `breite` broken at blanks: a line break takes the place of
// the blanks at the last blank that keeps the line within `breite`. The text starts in column
// `einzug` (the caller has printed what stands before it); the continuation lines start with
// `einzug` blanks. A word wider than a line (a long file name) stands on its line as it is.
std::string umbrochen(std::string_view text, std::size_t einzug = 0, std::size_t breite = kZeilenbreite);

// Prints the printf-formatted text to `strom`, broken as umbrochen does: the messages that hold a
// file name or a number.
[[gnu::format(printf, 2, 3)]] void umbrochen_drucken(std::FILE* strom, const char* format, ...);
