// The fast cycle of lernlauf.cpp once more, compiled for AVX-512 under the name LernlaufAvx512, which
// a Lernlauf hands its cycles to where the processor has AVX-512. The same source, so the same
// operations in the same order; the wider vectors only change how many run side by side.
//
// Only the functions of lernlauf.cpp itself are compiled for AVX-512, by the pragma after the headers:
// the inline functions of the headers stay compiled for every processor, since the linker may keep
// this file's copy of one for all callers (the test Backprop.Avx512NurEigenerCode holds this file's
// object to its own code). So every header lernlauf.cpp includes is included here first.
#define NN_LERNLAUF_AVX512 1
#define Lernlauf LernlaufAvx512

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "backprop/lernlauf.h"

#ifdef __linux__
#include <sched.h>
#endif

#include "backprop/bitmuster.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))), \
                             apply_to = function)
#else
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")
#endif

#include "backprop/lernlauf.cpp"

#if defined(__clang__)
#pragma clang attribute pop
#endif
