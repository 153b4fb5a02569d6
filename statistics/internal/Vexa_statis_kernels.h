#pragma once
// Internal to the statistics unit (not installed): the accurate kernels under
// the distributions: ln Γ, the regularised incomplete beta and gamma functions,
// real-df forms of t and F, and a safeguarded root finder for quantiles.

#include <functional>

namespace vexa::statis_detail {

/// Continued-fraction terms RegIncBeta evaluates at most: this many plus
/// 20·√max(a, b) (the fraction needs about √max(a, b) terms near the
/// switch-over point), at most 10⁷.
inline constexpr int kMaxBetaTerms = 20000;

/// ln |Γ(x)| to about 1e−15 relative, without touching any global state
/// (the reentrant lgamma_r; std::lgamma writes signgam).
double LnGammaAcc(double x);

/// ln Γ(a + ½) − ln Γ(a) for a > 0, to about 1e−15 absolute also for large a
/// (where the difference of two large ln Γ values would lose digits).
double LnGammaRatioHalf(double a);

/// ln B(a, b) for a, b > 0 (b = ½ or a = ½ through LnGammaRatioHalf).
double LnBeta(double a, double b);

/// a·(ln r − (r − 1)) with r = X/a, for a > 0, X ≥ 0: the large terms of
/// the gamma and beta prefactors, which cancel near X = a. Near r = 1 from
/// ln(1 + t) − t with t = (X − a)/a; below r = ½ from ln r itself, since
/// 1 + t no longer holds the digits of a small r.
double ScaledLog1pmx(double a, double X);

/// ln(x^a·y^b / B(a, b)) for a, b > 0, 0 < x, y (y = 1 − x): for a, b ≥ 10
/// formed around x = a/(a + b) so that the large terms cancel analytically
/// (Temme's form), else from the logarithms.
double LnBetaFront(double x, double y, double a, double b);

/// Regularised incomplete beta I_x(a, b) for a, b > 0 and 0 ≤ x ≤ 1, with
/// y = 1 − x given separately so that neither side loses digits near 0 or 1.
/// Continued fraction (modified Lentz) on the side where it converges fast,
/// about 1e−13 relative; the number of terms is capped (kMaxBetaTerms). NaN for a NaN argument
/// or arguments outside the domain.
double RegIncBeta(double x, double y, double a, double b);

/// Both regularised incomplete gamma functions, P(a, x) + Q(a, x) = 1.
struct TGammaTails {
  double P, Q;
};

/// P(a, x) and Q(a, x) for a > 0, x ≥ 0, each without cancellation where it
/// is the smaller one (for a ≥ ½; chi² needs no smaller a): series for P
/// below x = a + 1, continued fraction for Q above, both with the prefactor
/// x^a·e^(−x)/Γ(a) formed around x = a (Temme's form) so that large a keeps
/// its digits. About 1e−14 relative for a ≤ 500, 1e−12 up to 5·10⁵.
/// NaN in, or a ≤ 0 → both NaN; x = +∞ → {1, 0}.
TGammaTails RegIncGamma(double a, double x);

/// IncompleteGamma's own algorithm (series / continued fraction to 1e−8)
/// with both tails: in the continued-fraction region Q = g·G comes straight
/// from the fraction, without the subtraction P = 1 − g·G.
TGammaTails StatedIncGamma(double x, double a);
/// nDistriIntegral: Φ(x) from StatedIncGamma, the lower tail for x ≤ 0 as
/// Q/2 (no cancellation).
double StatedNormalLower(double x);

/// The standard normal lower tail Φ(x) to full double precision (erfc) and
/// its accurate inverse (for the normal approximations of the discrete
/// distributions).
double NormalLowerAcc(double x);
double NormalQuantileAcc(double p);

/// x^a·e^(−x)/Γ(a) for a > 0, x > 0 (the density of Gamma(a, 1) times x).
double GammaPrefactor(double a, double x);

/// Student's t with real, finite ν > 0 degrees of freedom (Welch's test):
/// density, P(T ≤ t) and its inverse. Other ν → 0; NaN → NaN (as the
/// integer forms).
double tDensityReal(double t, double nu);
double tIntegralReal(double t, double nu);
double tQuantileReal(double p, double nu);

/// Fisher's F with real degrees of freedom d1, d2 > 0: density, P(F ≤ x),
/// P(F > x) (no cancellation) and the inverse of P(F ≤ x). Invalid degrees
/// of freedom → 0; NaN → NaN.
double FDensityReal(double x, double d1, double d2);
double FIntegralReal(double x, double d1, double d2);
double FUpperReal(double x, double d1, double d2);
double FQuantileReal(double p, double d1, double d2);

/// The x in [Lo, Hi] with Tail(x) = Target for a monotone, positive tail
/// function; Slope(x) is dTail/dx. Safeguarded Newton steps on ln Tail,
/// geometric or arithmetic bisection when a step leaves the bracket; at
/// most 300 steps. Tail(Lo) and Tail(Hi) must straddle Target.
double SolveTail(const std::function<double(double)>& Tail, const std::function<double(double)>& Slope,
                 double Target, double Lo, double Hi);

}  // namespace vexa::statis_detail
