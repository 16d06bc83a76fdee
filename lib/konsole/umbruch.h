// Text broken into lines at word boundaries, so that every line fits an 80-column terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The widest line the programs print: one column less than the terminal, so that no terminal wraps
// on its own after the last character.
inline constexpr std::size_t kZeilenbreite = 79;

// `text` with its blanks and line ends between words replaced by single blanks and line ends, each
// line at most `breite` wide, for text that starts in column `einzug` (the caller has printed what
// stands before it); the lines after the first start with `einzug` blanks. A word longer than
// a line (a long file name) stands alone on its line. Ends with a line end when `text` does.
std::string umbrochen(std::string_view text, std::size_t einzug = 0, std::size_t breite = kZeilenbreite);
