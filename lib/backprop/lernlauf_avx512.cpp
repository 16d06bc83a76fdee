// The fast cycle of lernlauf.cpp once more, compiled for AVX-512 (CMakeLists.txt) under the name
// LernlaufAvx512, which a Lernlauf hands its cycles to where the processor has AVX-512. The same
// source, so the same operations in the same order; the wider vectors only change how many run side
// by side.
#define NN_LERNLAUF_AVX512 1
#define Lernlauf LernlaufAvx512
#include "backprop/lernlauf.cpp"
