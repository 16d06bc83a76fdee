# The learning core gives the same bits everywhere only when every operation is rounded as written. A
# fused multiply-add (contraction) rounds a*b + c once instead of twice; no macro tells the code about
# it, so the build checks it here: a probe compiled with the project's flags must round the product.
# -ffast-math and excess precision are refused by backprop/genauigkeit.h when the core is compiled.
function(nn_genauigkeit_pruefen)
  foreach(flags ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE}})
    if(flags MATCHES "-ffp-contract=(fast|on)|-ffast-math|-Ofast")
      message(FATAL_ERROR "${CMAKE_MATCH_0} changes the results of the learning core; build without it.")
    endif()
  endforeach()
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  get_directory_property(optionen COMPILE_OPTIONS)
  get_directory_property(bindeoptionen LINK_OPTIONS)
  set(probe ${CMAKE_BINARY_DIR}/genauigkeit/probe.cpp)
  file(WRITE ${probe} [=[
// 1 + 2^-30 and 1 - 2^-30 multiply to 1 - 2^-60, which rounds to 1; adding -1 then gives 0. Fused, the
// sum is exact: -2^-60.
volatile double a = 1.0 + 0x1p-30, b = 1.0 - 0x1p-30, c = -1.0;
int main() { return a * b + c == 0.0 ? 0 : 1; }
]=])
  try_run(lauf_ergebnis kompiliert ${CMAKE_BINARY_DIR}/genauigkeit ${probe}
          COMPILE_DEFINITIONS ${optionen} -O3
          LINK_OPTIONS ${bindeoptionen}
          COMPILE_OUTPUT_VARIABLE ausgabe)
  if(NOT kompiliert)
    message(FATAL_ERROR "The rounding probe does not compile:\n${ausgabe}")
  endif()
  if(NOT lauf_ergebnis EQUAL 0)
    message(FATAL_ERROR "These compiler flags fuse a*b + c into one rounding (contraction); the learning "
                        "core needs -ffp-contract=off.")
  endif()
endfunction()
