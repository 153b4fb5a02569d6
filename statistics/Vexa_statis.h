#pragma once
/// @file
/// Unit Vexa_statis: special functions and distributions.
///
/// Free, pure functions of their arguments. Invalid input gives the
/// function's sentinel instead of an error: a degrees-of-freedom count ≤ 0
/// gives 0, a quantile gives 0 unless 0 < p < 1, NaN arguments give NaN and
/// ±∞ give the limits of the function. Only FisherTransform and
/// HyperGeoDistriDensity raise (EVexaStatisError). Accuracies and the
/// sources of the tables: docs/STATISTICS.md.

#include <cstdint>

#include "platform/Vexa_export.h"

namespace vexa {

/// Significance levels of the Kolmogorov–Smirnov and Lilliefors family:
/// α = 0.20, 0.15, 0.10, 0.05, 0.01 (kSignifLevelAlpha, by ordinal).
enum TSignifLevel : uint8_t { Dot20, Dot15, Dot10, Dot05, Dot01 };
/// α of each TSignifLevel, indexed by its ordinal.
inline constexpr double kSignifLevelAlpha[5] = {0.20, 0.15, 0.10, 0.05, 0.01};

/// Significance levels of the Dean–Dixon table (the ordinal is its column):
/// α = 0.001 … 0.5 (kSignifLevelExAlpha, by ordinal).
enum TSignifLevelEx : uint8_t { Dot001, Dot002, Dot005, Dot010, Dot020, Dot050, Dot100, Dot200, Dot500 };
/// α of each TSignifLevelEx, indexed by its ordinal.
inline constexpr double kSignifLevelExAlpha[9] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5};

// ------------------------------------------------------ special functions

/// ln Γ(x) by Lanczos' six-term series with the stored coefficients
/// 76.18009173, −86.50532033, 24.01409822, −1.231739516, 0.00120858003,
/// −5.36382e−6 (about 2.3e−10 absolute). 0 for x ≤ 0; NaN → NaN; +∞ → +∞.
VEXA_API double LnGamma(double x);
/// Regularised lower incomplete gamma P(a, x): series below x = a + 1,
/// continued fraction above, each to a relative step of 1e−8 (about 5e−8
/// relative). 0 if x ≤ 0 or a ≤ 0; NaN → NaN; a = +∞ → 0; x = +∞ → 1.
VEXA_API double IncompleteGamma(double x, double a);
/// Error function as IncompleteGamma(x², ½), negated for x < 0.
VEXA_API double Erf(double x);
/// Standard normal density 0.3989422804014327·exp(−x²/2).
VEXA_API double nDistriDensity(double x);
/// Standard normal Φ(x) through IncompleteGamma (about 5e−8 relative, also
/// far in the lower tail: Φ(−10) = 7.6e−24).
VEXA_API double nDistriIntegral(double x);
/// Φ⁻¹(p) by bisection from a rational starting value until
/// |Φ(m) − q|/q < 1e−8 with q = min(p, 1 − p) (or the interval stops
/// shrinking, at most 200 halvings). 0 unless 0 < p < 1.
VEXA_API double nDistriQuantile(double p);
/// Weibull density (k/λ)·(x/λ)^(k−1)·exp(−(x/λ)^k); 0 unless x > 0, λ > 0
/// and k > 0.
VEXA_API double WeibullDensity(double x, double shape, double scale);
/// Exact binomial coefficient C(n, k); 0 for n < 0, k < 0 or k > n, −1 if
/// above 2147483647.
VEXA_API int32_t BinomCoeff(int32_t n, int32_t k);
/// LnGamma(n+1) − LnGamma(k+1) − LnGamma(n−k+1); −1 for invalid arguments.
VEXA_API double LnBinomCoeff(int32_t n, int32_t k);
/// LnGamma(a) + LnGamma(b) − LnGamma(a + b); 0 when a < 0 or b < 0.
VEXA_API double LnBeta(double a, double b);
/// Regularised incomplete beta I_x(a, b) by its continued fraction to a
/// relative step of 1e−8 (at most 10⁶ steps). 0 for x < 0, 1 for x > 1,
/// then 0 for a ≤ 0, b ≤ 0 or a NaN argument.
VEXA_API double IncompleteBeta(double x, double a, double b);
/// z = ½·ln((1 + r)/(1 − r)); raises "FisherTransform: argument out of
/// range" when r ≤ −1 or r ≥ 1.
VEXA_API double FisherTransform(double r);
/// r = tanh(z).
VEXA_API double FisherTransformInv(double z);
/// P(X = k) for a sample of nsample drawn without replacement from npop
/// items of which round(p·npop) are successes. Raises, in this order, for p
/// outside [0, 1] (or NaN), npop < 1, nsample > npop, nsample < 1; 0 for k
/// outside the support.
VEXA_API double HyperGeoDistriDensity(double p, int32_t npop, int32_t nsample, int32_t k);

// ---------------------------------------------------------- distributions
//
// Integral = P(X ≤ x), Density = density or probability mass, Quantile = the
// inverse (discrete: the smallest k with P(X ≤ k) ≥ p). Accuracy against
// 50-digit references: 1e−12 relative for df (n) ≤ 1000, 1e−10 up to 10⁵,
// 1e−8 up to 10⁶. Invalid df (< 1), n < 0 or a probability outside [0, 1]
// give 0; quantiles give 0 unless 0 < p < 1; NaN → NaN; ±∞ → the limits.

/// χ² distribution with df degrees of freedom: P(X ≤ x), the density at x,
/// the quantile of p. NaN gives NaN; 0 for df < 1; the quantile is 0
/// unless 0 < p < 1.
///@{
VEXA_API double chi2DistriIntegral(double x, int32_t df);
VEXA_API double Chi2DistriDensity(double x, int32_t df);
VEXA_API double chi2DistriQuantile(double p, int32_t df);
///@}

/// Fisher's F with df1 (numerator) and df2 (denominator) degrees of
/// freedom: P(X ≤ x), the density at x, the quantile of p. NaN gives NaN;
/// 0 for a df < 1; the quantile is 0 unless 0 < p < 1.
///@{
VEXA_API double FDistriIntegral(double x, int32_t df1, int32_t df2);
VEXA_API double FDistriDensity(double x, int32_t df1, int32_t df2);
VEXA_API double FDistriQuantile(double p, int32_t df1, int32_t df2);
///@}

/// Binomial distribution of n trials with success probability p: P(X = k),
/// P(X ≤ k). A NaN p gives NaN; 0 for n < 0, p outside [0, 1] or k < 0.
///@{
VEXA_API double BinomDistriDensity(int32_t n, double p, int32_t k);
VEXA_API double BinomDistriIntegral(int32_t n, double p, int32_t k);
///@}
/// Smallest k with P(X ≤ k) ≥ probability, as a real. False (result
/// untouched) for n < 0, p outside [0, 1], probability outside (0, 1) or NaN.
VEXA_API bool BinomDistriQuantile(int32_t n, double p, double probability, double& result);

/// Null distribution of the Mann–Whitney U for samples of n1 and n2: exact
/// (count recurrence) when n1, n2 ≤ 50, else the normal approximation with
/// continuity correction: P(U = u), P(U ≤ u). n1 < 1 or n2 < 1 → 0.
///@{
VEXA_API double UDistriDensity(int32_t n1, int32_t n2, int32_t u);
VEXA_API double UDistriIntegral(int32_t n1, int32_t n2, int32_t u);
///@}
/// Smallest u with P(U ≤ u) ≥ p, as a real; −1 when invalid (NaN → NaN).
VEXA_API double UDistriQuantile(int32_t n1, int32_t n2, double p);

/// P(W ≤ w) of the Shapiro–Wilk statistic for n values of which the
/// smallest n1 are uncensored (n1 = n for a complete sample), by Royston's
/// AS R94: this lower tail is the p-value. −1 outside 3 ≤ n ≤ 5000 and AS
/// R94's censoring limits (n1 ≥ 3, (n − n1)/n ≤ 0.8, n ≥ 20 when censored).
VEXA_API double ShapiroWilkIntegral(double w, int32_t n, int32_t n1);

/// Error function by a rational-exponential approximation (absolute error
/// below 1.2e−7): z = |x|, t = 1/(1 + z/2), r = t·exp(−z² − 1.26551223 +
/// t·(1.00002368 + …)); 1 − r for x ≥ 0, r − 1 for x < 0.
VEXA_API double ErfApprox(double x);

/// Density of Student's t distribution with df degrees of freedom at t.
/// 0 for df ≤ 0 and for t = ±∞.
VEXA_API double tDistriDensity(double t, int32_t df);
/// P(T ≤ t) for Student's t with df degrees of freedom (relative accuracy
/// about 1e−13, also far in the tails). 0 for df ≤ 0; t = −∞ gives 0, +∞ 1.
VEXA_API double tDistriIntegral(double t, int32_t df);
/// The inverse of tDistriIntegral: the t with P(T ≤ t) = p. 0 for df ≤ 0
/// and unless 0 < p < 1.
VEXA_API double tDistriQuantile(double p, int32_t df);

// ------------------------------------------ critical values and p-values

/// Critical value of the one-sample Kolmogorov–Smirnov statistic: the table
/// for n ≤ 20, else c/√n (c = 1.073, 1.138, 1.224, 1.358, 1.628). −1 for n ≤ 0
/// or a level outside the enumeration.
VEXA_API double KolmogSmir1SampleTestStat(int32_t n, TSignifLevel level);
/// P(Dₙ ≥ d) by Marsaglia, Tsang and Wang's matrix method (n ≤ 140, or n ≤
/// 10⁵ with n·d^1.5 ≤ 1.4), their tail shortcut 2·exp(−(2.000071 + 0.331/√n +
/// 1.409/n)·n·d²) when n·d² > 7.24 (or > 3.76 for n > 99), and the Pelz–Good
/// asymptotic series otherwise. −1 for n ≤ 0; 1 for d ≤ 0; 0 for d > 1.
VEXA_API double KSPValue(int32_t n, double d);
/// The table value refined until |KSPValue(n, D) − α| ≤ 1e−4 (at most 500
/// steps, then the last D). −1 for n ≤ 0 or an invalid level.
VEXA_API double KSQuantile(int32_t n, TSignifLevel level);
/// Dallal–Wilkinson approximation of the Lilliefors p-value; −1 for n ≤ 5.
VEXA_API double LillieforsPValue(int32_t n, double d);
/// Lilliefors critical value 1/√(n·P(1 − α) + Q(1 − α)); −1 for n < 1 or α
/// outside (0, 1).
VEXA_API double LillieforsQuantile(int32_t n, double alpha);
/// Critical value of the Grubbs statistic; −1 for n ≤ 2 or α outside (0, 1).
VEXA_API double GrubbsCriticalValues(int32_t n, double alpha, bool twoSided);
/// Critical value of the Dean–Dixon ratio for normal samples (the ratio
/// exceeds it with probability α of `level`): r10 for n = 3 … 7, r11 for 8 …
/// 10, r21 for 11 … 13, r22 for 14 … 100. −1 outside 3 ≤ n ≤ 100 or for a
/// level outside the enumeration.
VEXA_API double DeanDixonCriticalValues(int32_t n, TSignifLevelEx level);
/// Lower and upper 5 % bounds dL, dU of the Durbin–Watson statistic for n
/// observations and k regressors besides the constant: tables up to n = 100,
/// then fitted forms about the asymptotic centre 2 − 1.645·√(4/n). False,
/// dL and dU untouched, unless n − k ≥ 5, 1 ≤ k ≤ 20 and 5 ≤ n ≤ 2000.
VEXA_API bool DurbinWatsonCrit5pct(int32_t n, int32_t k, double& dL, double& dU);
/// Lower critical value T of the Wilcoxon signed-rank statistic: for n ≤ 100
/// the parabola through (ln αᵢ, Tᵢ) of the exact table, else the normal
/// approximation. −1 outside 8 ≤ n ≤ 10⁶, 0.0005 ≤ α ≤ 0.2, or when T does
/// not fit in 32 bits.
VEXA_API int32_t WilcoxonSRQuantile(int32_t n, double alpha, bool twoSided);

/// Fisher's separation of two classes (m1 − m2)²/max(s1² + s2², 1e−6), also
/// a multivariate routine (its only declaration).
VEXA_API double CalcFishQ(double mean1, double mean2, double sd1, double sd2);

}  // namespace vexa

// The random generator with an arbitrary distribution, classifier evaluation
// and cross-validation live in topic headers of this unit.
#include "statistics/Vexa_statis_classif.h"
#include "statistics/Vexa_statis_randgen.h"
#include "statistics/Vexa_statis_tests.h"
