#pragma once
/// @file
/// The tabulated natural logarithm of n! for n = 0 … 1000, the base table of
/// the exact contingency-table probabilities.

#include <cstdint>

#include "platform/Vexa_export.h"

namespace vexa {

/// Largest n the ln n! table holds.
inline constexpr int32_t kLnFactorialMax = 1000;

/// ln n! from the table (n = 0 … kLnFactorialMax), filled once on first use
/// from the accurate log-gamma of the C library (each entry correctly
/// rounded or within one unit in the last place, no running sum). NaN for n
/// outside the table.
VEXA_API double LnFactorial(int32_t n) noexcept;

}  // namespace vexa
