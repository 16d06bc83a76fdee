// 16-bit two's complement arithmetic of the memory programs: every product and every sum keeps its low
// 16 bits as it is formed.
#pragma once

#include <cstdint>

inline std::int16_t kurz(std::int32_t wert) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(wert)));
}
inline std::int16_t plus16(std::int16_t a, std::int16_t b) { return kurz(std::int32_t{a} + b); }
inline std::int16_t mal16(std::int16_t a, std::int16_t b) { return kurz(std::int32_t{a} * b); }

// +1 for a positive and -1 for a negative sum; never asked for 0.
inline std::int16_t signum(std::int16_t summe) { return summe > 0 ? 1 : -1; }
