#pragma once
/// @file
/// Unit Vexa_statis: special functions and distributions.
///
/// Free, pure functions of their arguments. Invalid input gives the
/// function's sentinel instead of an error: a degrees-of-freedom count ≤ 0
/// gives 0, a quantile gives 0 unless 0 < p < 1, NaN arguments give NaN and
/// ±∞ give the limits of the function.

#include <cstdint>

namespace vexa {

/// Error function by a rational-exponential approximation (absolute error
/// below 1.2e−7): z = |x|, t = 1/(1 + z/2), r = t·exp(−z² − 1.26551223 +
/// t·(1.00002368 + …)); 1 − r for x ≥ 0, r − 1 for x < 0.
double ErfApprox(double x);

/// Density of Student's t distribution with df degrees of freedom at t.
/// 0 for df ≤ 0 and for t = ±∞.
double tDistriDensity(double t, int32_t df);
/// P(T ≤ t) for Student's t with df degrees of freedom (relative accuracy
/// about 1e−13, also far in the tails). 0 for df ≤ 0; t = −∞ gives 0, +∞ 1.
double tDistriIntegral(double t, int32_t df);
/// The inverse of tDistriIntegral: the t with P(T ≤ t) = p. 0 for df ≤ 0
/// and unless 0 < p < 1.
double tDistriQuantile(double p, int32_t df);

}  // namespace vexa
