// std::bit_cast, also where the C++ library lacks it (Emscripten's): the compiler's builtin does the
// same, in constant expressions too.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class Nach, class Von>
constexpr Nach bit_cast(const Von& von) noexcept {
  return __builtin_bit_cast(Nach, von);
}
}  // namespace std
#endif
