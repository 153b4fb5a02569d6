#pragma once
// Internal to the statistics unit (not installed): the generated critical-value
// tables (statistics/Vexa_statis_tables.cpp, written by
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

/// Critical values of the Dean–Dixon ratios for n = 3 … 100 (row n − 3) at
/// the upper-tail levels of TSignifLevelEx (column = ordinal), falling from
/// left to right.
extern const double kDeanDixonTable[98][9];

/// Durbin–Watson 5 % bounds for n = 6 … 100 (row n − 6) and k = 1 … 20
/// regressors (column k − 1); 0 where n − k < 5.
extern const double kDurbinWatsonLower[95][20];
extern const double kDurbinWatsonUpper[95][20];
/// Coefficients a₀ … a₆ (row k − 1) of bound − centre = Σ aⱼ·(n − 150)ʲ for
/// 101 ≤ n ≤ 200 and Σ aⱼ·(n − 350)ʲ for 201 ≤ n ≤ 500.
extern const double kDurbinWatsonLower150[20][7];
extern const double kDurbinWatsonUpper150[20][7];
extern const double kDurbinWatsonLower350[20][7];
extern const double kDurbinWatsonUpper350[20][7];
/// (α, β) (row k − 1) of bound − centre = 1/(α + β·n) for n > 500.
extern const double kDurbinWatsonLowerFar[20][2];
extern const double kDurbinWatsonUpperFar[20][2];

}  // namespace vexa::statis_detail
