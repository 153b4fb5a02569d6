#pragma once
// Internal to the numerics (not installed): VEXA_VECTORISE asks GCC to
// vectorise a loop of unknown length with the dynamic cost model, which the
// -O2 default ("very cheap") refuses for such loops. Other compilers decide
// for themselves and get nothing. The arithmetic is the same either way.

#if defined(__GNUC__) && !defined(__clang__)
#define VEXA_VECTORISE __attribute__((optimize("-fvect-cost-model=dynamic")))
#else
#define VEXA_VECTORISE
#endif
