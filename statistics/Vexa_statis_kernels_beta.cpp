#include "statistics/internal/Vexa_statis_kernels.h"

#include "platform/Vexa_intmath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexa::statis_detail {

namespace {

constexpr double kPi = 3.14159265358979323846;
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
  for (int m = 1; m <= TruncToInt32(Cap); ++m) {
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

/// ln(1 + t) − t without cancellation for small |t|.
double Log1pmx(double t) {
  if (std::fabs(t) < 0.1) {
    double Power = t * t;
    double Sum = 0.0;
    for (int k = 2; k < 40; ++k) {
      const double Term = Power / k;
      Sum += (k % 2 == 0) ? -Term : Term;
      if (std::fabs(Term) < 1e-18 * std::fabs(Sum)) {
        break;
      }
      Power *= t;
    }
    return Sum;
  }
  return std::log1p(t) - t;
}

/// x^a y^b / (a B(a, b)), from the logarithms.
double Front(double x, double y, double a, double b) { return std::exp(LnBetaFront(x, y, a, b)) / a; }

}  // namespace

double ScaledLog1pmx(double a, double X) {
  const double t = (X - a) / a;
  if (t < -0.5) {
    return a * std::log(X / a) - (X - a);
  }
  return a * Log1pmx(t);
}

double LnGammaRatioHalf(double a) {
  if (a < 10.0) {
    return LnGammaAcc(a + 0.5) - LnGammaAcc(a);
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
  return LnGammaAcc(a) + LnGammaAcc(b) - LnGammaAcc(a + b);
}

double LnBetaFront(double x, double y, double a, double b) {
  if (a >= 10.0 && b >= 10.0) {
    // Around the centre x₀ = a/(a + b): with x·s = a·(1 + δa), y·s = b·(1 + δb)
    // (s = a + b, a·δa + b·δb = 0) the large terms cancel analytically:
    // a·ln x + b·ln y − ln B = a·(ln(1 + δa) − δa) + b·(ln(1 + δb) − δb)
    //                          + ½ ln(a·b/(2π·s)) − S(a) − S(b) + S(s).
    const double s = a + b;
    return ScaledLog1pmx(a, x * s) + ScaledLog1pmx(b, y * s) + 0.5 * std::log(a / s * (b / (2.0 * kPi))) -
           StirlingTail(a) - StirlingTail(b) + StirlingTail(s) + ((x * s - a) + (y * s - b));
  }
  return a * LnOf(x, y) + b * LnOf(y, x) - LnBeta(a, b);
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
