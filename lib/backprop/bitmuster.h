// The bits of a value as another type of the same size: std::bit_cast, written with the compiler's
// builtin so that it also serves where the C++ library lacks std::bit_cast (Emscripten's), in
// constant expressions too.
#pragma once

template <class Nach, class Von>
constexpr Nach bitmuster(const Von& von) noexcept {
  static_assert(sizeof(Nach) == sizeof(Von));
  return __builtin_bit_cast(Nach, von);
}
