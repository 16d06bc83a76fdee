// The learning core promises the same bits on every machine and in every build. That holds only when
// every float and double operation is evaluated as written: each in its own type, rounded once, never
// fused or reordered. Builds that break this are refused here rather than left to print other digits.
// Contraction into fused multiply-add has no predefined macro; the build checks it when configuring.
#pragma once

#include <cfloat>

#if defined(__FAST_MATH__)
#error "-ffast-math (or -Ofast) changes the results of the learning core; build without it."
#endif

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error \
    "The learning core needs float and double evaluated in their own types (FLT_EVAL_METHOD 0), e.g. SSE2 rather than x87."
#endif
