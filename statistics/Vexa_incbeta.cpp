#include "statistics/internal/Vexa_incbeta.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexa::statis_detail {

namespace {

constexpr double kHalfLnPi = 0.57236494292470008707;  // ln √π = ln Γ(½)

/// Σ Bₖ-series of Stirling's formula beyond the leading terms:
/// ln Γ(z) − ((z − ½) ln z − z + ½ ln 2π), for z ≥ 10.
double StirlingTail(double z) {
  const double r = 1.0 / z;
  const double r2 = r * r;
  return r * (1.0 / 12.0 - r2 * (1.0 / 360.0 - r2 * (1.0 / 1260.0 - r2 * (1.0 / 1680.0 - r2 * (1.0 / 1188.0)))));
}

/// Continued fraction of I_x(a, b) (Numerical Recipes' betacf form), the
/// part after the prefactor x^a y^b / (a B(a, b)); y = 1 − x.
double BetaFraction(double x, double y, double a, double b) {
  constexpr double kTiny = 1e-300;
  constexpr double kEps = 1e-16;
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double c = 1.0;
  // 1 − (a + b)·x/(a + 1); for x near 1 (large a near the switch-over
  // point) from y, which does not cancel there.
  double d = x <= 0.5 ? 1.0 - qab * x / qap : (1.0 - b + qab * y) / qap;
  if (std::fabs(d) < kTiny) {
    d = kTiny;
  }
  d = 1.0 / d;
  double h = d;
  // Near the switch-over point the fraction needs about √max(a, b) terms.
  const double Cap = std::min(kMaxBetaTerms + 20.0 * std::sqrt(std::max(a, b)), 1e7);
  for (int m = 1; m <= static_cast<int>(Cap); ++m) {
    const double dm = m;
    const double m2 = 2.0 * dm;
    double aa = dm * (b - dm) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) {
      d = kTiny;
    }
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) {
      c = kTiny;
    }
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + dm) * (qab + dm) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) {
      d = kTiny;
    }
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) {
      c = kTiny;
    }
    d = 1.0 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < kEps) {
      break;
    }
  }
  return h;
}

/// ln of v given v and 1 − v: the more accurate of the two forms.
double LnOf(double v, double OneMinusV) { return v > 0.5 ? std::log1p(-OneMinusV) : std::log(v); }

/// x^a y^b / (a B(a, b)), from the logarithms.
double Front(double x, double y, double a, double b) {
  return std::exp(a * LnOf(x, y) + b * LnOf(y, x) - LnBeta(a, b)) / a;
}

}  // namespace

double LnGammaRatioHalf(double a) {
  if (a < 10.0) {
    return std::lgamma(a + 0.5) - std::lgamma(a);
  }
  // (a) ln(a + ½) − (a − ½) ln a − ½ = ½ ln a + (a·ln(1 + 1/(2a)) − ½); the
  // bracket is small and formed without cancelling large terms.
  return 0.5 * std::log(a) + (a * std::log1p(0.5 / a) - 0.5) + (StirlingTail(a + 0.5) - StirlingTail(a));
}

double LnBeta(double a, double b) {
  if (b == 0.5) {
    return kHalfLnPi - LnGammaRatioHalf(a);
  }
  if (a == 0.5) {
    return kHalfLnPi - LnGammaRatioHalf(b);
  }
  return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
}

double RegIncBeta(double x, double y, double a, double b) {
  if (std::isnan(x) || std::isnan(y) || std::isnan(a) || std::isnan(b) || !(a > 0.0) || !(b > 0.0) ||
      x < 0.0 || y < 0.0 || std::isinf(a) || std::isinf(b)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (x == 0.0) {
    return 0.0;
  }
  if (y == 0.0) {
    return 1.0;
  }
  if (x < (a + 1.0) / (a + b + 2.0)) {
    return Front(x, y, a, b) * BetaFraction(x, y, a, b);
  }
  return 1.0 - Front(y, x, b, a) * BetaFraction(y, x, b, a);
}

}  // namespace vexa::statis_detail
