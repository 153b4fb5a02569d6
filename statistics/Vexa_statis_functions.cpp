// Special functions of the statistics unit: ln Γ, the incomplete gamma and
// beta functions, the normal distribution, binomial coefficients, the Fisher
// transform and the hypergeometric probability.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Vexa_errors.h"
#include "platform/Vexa_intmath.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Terms of the series and steps of the continued fractions at most.
constexpr int kMaxSteps = 1000000;

}  // namespace

double LnGamma(double x) {
  if (std::isnan(x)) {
    return kNaN;
  }
  // x ≤ 0 returns 0 and +∞ returns +∞. For other x the value comes from the six-term sum s = 1 + Σ
  // c[i]/(x + i) and the closed form below.
  if (x <= 0.0) {
    return 0.0;
  }
  if (std::isinf(x)) {
    return kInf;
  }
  constexpr double c[6] = {76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -5.36382e-6};
  double s = 1.0;
  for (int i = 0; i < 6; ++i) {
    s += c[i] / (x + i);
  }
  return (x - 0.5) * std::log(x + 4.5) - x - 4.5 + std::log(2.5066282746310007 * s);
}

namespace statis_detail {

// The argument order is (x, a), and the result is the pair {P, Q}. x ≤ 0, a ≤ 0 or infinite a give
// {0, 1}; infinite x gives {1, 0}.
TGammaTails StatedIncGamma(double x, double a) {
  if (std::isnan(x) || std::isnan(a)) {
    return {kNaN, kNaN};
  }
  if (x <= 0.0 || a <= 0.0 || std::isinf(a)) {
    return {0.0, 1.0};
  }
  if (std::isinf(x)) {
    return {1.0, 0.0};
  }
  // g = x^a·e^(−x)/Γ(a), computed in logs. When it underflows to 0 the tails are returned as 0 and
  // 1 directly.
  const double g = std::exp(a * std::log(x) - x - LnGamma(a));
  // Below a + 1 the series for P is used; it stops once a term falls under 1e−8 of the sum. For a
  // = 1, x = 0.5 the sum is (e^0.5 − 1)/0.5 ≈ 1.297 and g ≈ 0.303, giving P ≈ 0.393 = 1 −
  // e^(−0.5).
  if (x < a + 1.0) {
    if (g == 0.0) {
      return {0.0, 1.0};
    }
    double Term = 1.0 / a;
    double Sum = Term;
    double ap = a;
    for (int n = 0; n < kMaxSteps; ++n) {
      ap += 1.0;
      Term = Term * x / ap;
      Sum += Term;
      if (std::fabs(Sum) * 1e-8 > std::fabs(Term)) {
        break;
      }
    }
    const double P = Sum * g;
    return {P, 1.0 - P};
  }
  if (g == 0.0) {
    return {1.0, 0.0};
  }
  // Otherwise Q comes from the continued fraction. Its convergents are rescaled by f = 1/A1 at
  // each step to keep them in range, and G = B1/A1 stops on a relative change below 1e−8.
  double A0 = 1.0, A1 = x, B0 = 0.0, B1 = 1.0, f = 1.0, Previous = 0.0, G = 0.0;
  for (int i = 1; i <= kMaxSteps; ++i) {
    const double di = i;
    A0 = (A1 + A0 * (di - a)) * f;
    A1 = x * A0 + di * f * A1;
    B0 = (B1 + B0 * (di - a)) * f;
    B1 = x * B0 + di * f * B1;
    if (A1 != 0.0) {
      f = 1.0 / A1;
      G = B1 * f;
      if (std::fabs((G - Previous) / G) < 1e-8) {
        break;
      }
      Previous = G;
    }
  }
  const double Q = g * G;
  return {1.0 - Q, Q};
}

}  // namespace statis_detail

double IncompleteGamma(double x, double a) { return statis_detail::StatedIncGamma(x, a).P; }

double Erf(double x) {
  if (std::isnan(x)) {
    return kNaN;
  }
  // erf(x) = P(½, x²) for x ≥ 0, mirrored for negative x; erf(1) = P(½, 1) ≈ 0.8427.
  const double v = IncompleteGamma(x * x, 0.5);
  return x < 0.0 ? -v : v;
}

double nDistriDensity(double x) { return 0.3989422804014327 * std::exp(-x * x / 2.0); }

namespace statis_detail {

// Φ is built from the gamma tails at (x²/2, ½): (1 + P)/2 for x > 0, otherwise Q/2, so the lower
// tail comes from Q rather than from 1 − P. x = 0 gives {0, 1} and so ½.
double StatedNormalLower(double x) {
  if (std::isnan(x)) {
    return kNaN;
  }
  const TGammaTails t = StatedIncGamma(x * x / 2.0, 0.5);
  if (x > 0.0) {
    return (1.0 + t.P) / 2.0;
  }
  return t.Q / 2.0;
}

}  // namespace statis_detail

double nDistriIntegral(double x) { return statis_detail::StatedNormalLower(x); }

// p outside (0, 1) returns 0. A rational approximation in t = √(−2 ln q) gives a first guess,
// which bisection refines within ±10 % of its size, at least ±0.01. For p = 0.025, t ≈ 2.716 and
// the guess is about −1.960, bracketed by [−2.156, −1.764].
double nDistriQuantile(double p) {
  if (std::isnan(p)) {
    return kNaN;
  }
  if (!(p > 0.0 && p < 1.0)) {
    return 0.0;
  }
  // Solved on the smaller tail q (exact for p ≥ ½), negated for p > ½.
  const double q = std::min(p, 1.0 - p);
  const double t = std::sqrt(-2.0 * std::log(q));
  double u = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  u = -u;  // the lower tail
  const double w = 0.1 * std::max(std::fabs(u), 0.1);
  double Low = u - w;
  double High = u + w;
  double m = 0.5 * (Low + High);
  for (int Step = 0; Step < 200; ++Step) {
    m = 0.5 * (Low + High);
    const double Phi = statis_detail::StatedNormalLower(m);
    if (std::fabs(Phi - q) / q < 1e-8) {
      break;
    }
    if (m == Low || m == High) {
      break;  // the interval no longer shrinks
    }
    if (Phi > q) {
      High = m;
    } else {
      Low = m;
    }
  }
  // The bisection ran on the lower tail, so p > ½ takes the mirror image.
  return p > 0.5 ? -m : m;
}

double WeibullDensity(double x, double shape, double scale) {
  if (std::isnan(x) || std::isnan(shape) || std::isnan(scale)) {
    return kNaN;
  }
  // x ≤ 0, infinite x, and non-positive shape or scale all give 0.
  if (!(x > 0.0) || !(scale > 0.0) || !(shape > 0.0) || std::isinf(x)) {
    return 0.0;
  }
  const double LnRatio = std::log(x) - std::log(scale);
  // (k/λ)·(x/λ)^(k−1)·e^(−(x/λ)^k) computed in logs, with k = shape and λ = scale.
  return std::exp(std::log(shape) + (shape - 1.0) * std::log(x) - shape * std::log(scale) - std::exp(shape * LnRatio));
}

int32_t BinomCoeff(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) {
    return 0;
  }
  // Using min(k, n − k) keeps the loop short. Before each multiply v ≤ 2^31 − 1 and n − i < 2^31,
  // so the product fits in 64 bits. For example, C(5, 2) steps through 5, then 5·4/2 = 10.
  const int64_t kk = std::min<int64_t>(k, int64_t{n} - k);
  // C(n, i + 1) = C(n, i)·(n − i)/(i + 1), exact at each step; the values
  // grow up to i = n/2, so the first one above the limit settles it.
  uint64_t v = 1;
  for (int64_t i = 0; i < kk; ++i) {
    v = v * static_cast<uint64_t>(int64_t{n} - i) / static_cast<uint64_t>(i + 1);
    if (v > 2147483647u) {
      return -1;
    }
  }
  return static_cast<int32_t>(v);
}

double LnBinomCoeff(int32_t n, int32_t k) {
  if (n < 0 || k < 0 || k > n) {
    // Invalid arguments return −1; a valid result is the log of a count of at least 1.
    return -1.0;
  }
  return LnGamma(n + 1.0) - LnGamma(k + 1.0) - LnGamma(static_cast<double>(n - k) + 1.0);
}

double LnBeta(double a, double b) {
  // Negative a or b gives 0. Zero arguments fall through to LnGamma, which returns 0 for them.
  if (a < 0.0 || b < 0.0) {
    return 0.0;
  }
  return LnGamma(a) + LnGamma(b) - LnGamma(a + b);
}

namespace {

/// The continued fraction of the incomplete beta function (modified
/// recurrence, renormalised each step), to a relative step of 1e−8.
double StatedBetaFraction(double a, double b, double x) {
  // Each loop takes one even and one odd step of the fraction and divides by bpp, so the terms
  // stay bounded. IncompleteBeta calls it only on the side of the split point where x is small
  // relative to it.
  double am = 1.0, bm = 1.0, az = 1.0;
  double bz = 1.0 - (a + b) * x / (a + 1.0);
  for (int m = 1; m <= kMaxSteps; ++m) {
    const double dm = m;
    const double e = 2.0 * dm;
    double d = dm * (b - dm) * x / ((a + e - 1.0) * (a + e));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + dm) * (a + b + dm) * x / ((a + e) * (a + e + 1.0));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    const double Old = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az) * 1e-8 > std::fabs(az - Old)) {
      break;
    }
  }
  return az;
}

}  // namespace

double IncompleteBeta(double x, double a, double b) {
  if (x < 0.0) {
    return 0.0;
  }
  if (x > 1.0) {
    return 1.0;
  }
  if (std::isnan(x) || std::isnan(a) || std::isnan(b) || !(a > 0.0) || !(b > 0.0)) {
    return 0.0;
  }
  if (std::isinf(a) || std::isinf(b)) {
    // The mass sits at x = 1 (a = ∞) or x = 0 (b = ∞).
    if (std::isinf(a) && std::isinf(b)) {
      return kNaN;
    }
    return std::isinf(a) ? (x == 1.0 ? 1.0 : 0.0) : (x == 0.0 ? 0.0 : 1.0);
  }
  double bt = 0.0;
  if (x != 0.0 && x != 1.0) {
    // bt = x^a·(1 − x)^b/B(a, b). At x = 0 or 1 it stays 0, so the branches below return 0 for x =
    // 0 and 1 for x = 1.
    bt = std::exp(LnGamma(a + b) - LnGamma(a) - LnGamma(b) + a * std::log(x) + b * std::log(1.0 - x));
  }
  // Below (a + 1)/(a + b + 2) the fraction is used directly; otherwise the code uses the symmetry
  // I_x(a, b) = 1 − I_(1−x)(b, a).
  if (x < (a + 1.0) / (a + b + 2.0)) {
    return bt == 0.0 ? 0.0 : bt * StatedBetaFraction(a, b, x) / a;
  }
  return bt == 0.0 ? 1.0 : 1.0 - bt * StatedBetaFraction(b, a, 1.0 - x) / b;
}

double FisherTransform(double r) {
  // r = ±1 would give an infinite transform, so only the open interval is accepted.
  if (r <= -1.0 || r >= 1.0) {
    throw EVexaStatisError(RoutineMessage("FisherTransform", "argument out of range"));
  }
  return std::atanh(r);  // ½·ln((1 + r)/(1 − r)), without its cancellation near 0
}

double FisherTransformInv(double z) { return std::tanh(z); }

double HyperGeoDistriDensity(double p, int32_t npop, int32_t nsample, int32_t k) {
  const char* const Routine = "HyperGeoDistriDensity";
  if (!(p >= 0.0 && p <= 1.0)) {
    throw EVexaStatisError(RoutineMessage(Routine, "probability p must be between 0.0 and 1.0"));
  }
  // The success count M is p·npop rounded to an integer.
  const int32_t M = RoundToInt32(p * npop);
  if (npop < 1) {
    throw EVexaStatisError(RoutineMessage(Routine, "npop must be greater than 0"));
  }
  if (nsample > npop) {
    throw EVexaStatisError(RoutineMessage(Routine, "nsample must not be greater than npop"));
  }
  if (nsample < 1) {
    throw EVexaStatisError(RoutineMessage(Routine, "nsample must not be less than 1"));
  }
  const int64_t Failures = int64_t{npop} - M;
  // k outside [max(0, n − (N − M)), min(M, n)] has probability 0. For N = 10, p = 0.3 (M = 3), n =
  // 4 and k = 1 the result is 3·35/210 = 0.5.
  if (k < 0 || k > M || k > nsample || int64_t{k} < int64_t{nsample} - Failures) {
    return 0.0;
  }
  const double dM = M, dk = k, dn = nsample, dN = npop;
  // C(M, k)·C(N − M, n − k)/C(N, n) from the nine ln Γ terms.
  return std::exp(LnGamma(dM + 1.0) - LnGamma(dk + 1.0) - LnGamma(dM - dk + 1.0) + LnGamma(dN - dM + 1.0) -
                  LnGamma(dn - dk + 1.0) - LnGamma(dN - dM - dn + dk + 1.0) - LnGamma(dN + 1.0) +
                  LnGamma(dn + 1.0) + LnGamma(dN - dn + 1.0));
}

double CalcFishQ(double mean1, double mean2, double sd1, double sd2) {
  const double d = mean1 - mean2;
  // The denominator is floored at 1e−6, so zero deviations give d²·1e6 rather than a division by
  // zero.
  return d * d / std::max(sd1 * sd1 + sd2 * sd2, 1e-6);
}

}  // namespace vexa
