#pragma once
// Internal to the statistics unit (not installed): the regularised incomplete
// beta function under the t distribution (and the other beta-based
// distributions to come).

namespace vexa::statis_detail {

/// Continued-fraction terms RegIncBeta evaluates at most: this many plus
/// 20·√max(a, b) (the fraction needs about √max(a, b) terms near the
/// switch-over point), at most 10⁷.
inline constexpr int kMaxBetaTerms = 20000;

/// ln Γ(a + ½) − ln Γ(a) for a > 0, to about 1e−15 absolute also for large a
/// (where the difference of two large ln Γ values would lose digits).
double LnGammaRatioHalf(double a);

/// ln B(a, b) for a, b > 0 (b = ½ or a = ½ through LnGammaRatioHalf).
double LnBeta(double a, double b);

/// Regularised incomplete beta I_x(a, b) for a, b > 0 and 0 ≤ x ≤ 1, with
/// y = 1 − x given separately so that neither side loses digits near 0 or 1.
/// Continued fraction (modified Lentz) on the side where it converges fast,
/// about 1e−13 relative; the number of terms is capped (kMaxBetaTerms). NaN for a NaN argument
/// or arguments outside the domain.
double RegIncBeta(double x, double y, double a, double b);

}  // namespace vexa::statis_detail
