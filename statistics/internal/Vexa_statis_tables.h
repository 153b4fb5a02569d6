#pragma once
// Internal to the statistics unit (not installed): the generated critical-value
// tables (statistics/internal/Vexa_statis_tables.cpp, written by
// scripts/generate_statistics_tables.py).

#include <cstdint>

namespace vexa::statis_detail {

/// Two-sided levels of the Wilcoxon signed-rank columns.
inline constexpr double kWilcoxonSRAlpha[5] = {0.10, 0.05, 0.02, 0.01, 0.001};

/// Lower critical values T of the Wilcoxon signed-rank statistic W⁺ for
/// n = 8 … 100 (row n − 8) at the two-sided levels kWilcoxonSRAlpha: the
/// largest t with P(W⁺ ≤ t) ≤ α/2 under the exact null distribution; −1
/// where no such t exists.
extern const int32_t kWilcoxonSRTable[93][5];

}  // namespace vexa::statis_detail
