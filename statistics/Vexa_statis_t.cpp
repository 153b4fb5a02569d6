// Student's t distribution and the approximate error function.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

using statis_detail::LnBeta;
using statis_detail::RegIncBeta;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// From this many degrees of freedom on, the tail comes from Hill's
/// normal-based expansion: the continued fraction of I_x(ν/2, ½) loses
/// about ν·ε there (5e−8 at ν = 2³¹), the expansion stays near 1e−13.
constexpr double kHillDf = 1e4;

/// P(T ≤ −|t|) for ν ≥ kHillDf (G. W. Hill, Algorithm 395, CACM 13, 1970):
/// z² = (ν − ½)·ln(1 + t²/ν), y = z·(1 + (z² + 3 + …)/(48(ν − ½)²)), ½·erfc(y/√2).
double HillTail(double t, double nu) {
  const double a = nu - 0.5;
  const double b = 48.0 * a * a;
  const double z2 = a * std::log1p((t / nu) * t);
  const double z = std::sqrt(z2);
  const double y =
      (((((-0.4 * z2 - 3.3) * z2 - 24.0) * z2 - 85.5) / (0.8 * z2 * z2 + 100.0 + b) + z2 + 3.0) / b + 1.0) * z;
  return 0.5 * std::erfc(y / std::numbers::sqrt2);
}

/// P(T ≤ −|t|) = ½·I_x(ν/2, ½) with x = ν/(ν + t²), 1 − x = t²/(ν + t²).
double LowerTail(double t, double nu) {
  if (nu >= kHillDf) {
    return HillTail(t, nu);
  }
  const double a = std::fabs(t);
  const double t2 = a * a;
  if (!std::isfinite(t2)) {
    // x = ν/t² underflows; the continued fraction is 1 there, so only the
    // prefactor x^(ν/2)·y^½ / ((ν/2)·B(ν/2, ½)) with y = 1 remains.
    const double h = 0.5 * nu;
    return 0.5 * std::exp(h * (std::log(nu) - 2.0 * std::log(a)) - statis_detail::LnBeta(h, 0.5)) / h;
  }
  return 0.5 * RegIncBeta(nu / (nu + t2), t2 / (nu + t2), 0.5 * nu, 0.5);
}

/// ln of the density at t (for finite t).
double LnDensity(double t, double nu) {
  const double r = t / nu;  // t²/ν = t·(t/ν) without overflow for moderate ν
  const double u = r * t;
  const double LnPow = std::isfinite(u) ? std::log1p(u) : 2.0 * std::log(std::fabs(t)) - std::log(nu);
  return -LnBeta(0.5 * nu, 0.5) - 0.5 * std::log(nu) - 0.5 * (nu + 1.0) * LnPow;
}

/// The t ≤ 0 with P(T ≤ t) = q for 0 < q ≤ ½: safeguarded Newton on
/// ln F(t) − ln q inside a bracket.
double LowerQuantile(double q, double nu) {
  if (q == 0.5) {
    return 0.0;
  }
  const double LnQ = std::log(q);
  double Lo = -1.0, Hi = 0.0;
  while (LowerTail(Lo, nu) > q) {
    Hi = Lo;
    Lo *= 2.0;
    if (!std::isfinite(Lo)) {
      return -std::numeric_limits<double>::max();
    }
  }
  double t = 0.5 * (Lo + Hi);
  for (int Step = 0; Step < 200; ++Step) {
    const double F = LowerTail(t, nu);
    if (F > q) {
      Hi = t;
    } else if (F < q) {
      Lo = t;
    } else {
      return t;
    }
    const double h = std::log(F) - LnQ;
    const double Slope = std::exp(LnDensity(t, nu)) / F;  // d ln F / dt
    double Next = t - h / Slope;
    if (!(Next > Lo && Next < Hi)) {
      Next = 0.5 * (Lo + Hi);
    }
    if (std::fabs(Next - t) <= 2e-16 * std::fabs(t) || Next == Lo || Next == Hi) {
      return Next;
    }
    t = Next;
  }
  return t;
}

}  // namespace

double ErfApprox(double x) {
  const double z = std::fabs(x);
  const double t = 1.0 / (1.0 + 0.5 * z);
  const double r =
      t * std::exp(-z * z - 1.26551223 +
                   t * (1.00002368 +
                        t * (0.37409196 +
                             t * (0.09678418 +
                                  t * (-0.18628806 +
                                       t * (0.27886807 +
                                            t * (-1.13520398 +
                                                 t * (1.48851587 + t * (-0.82215223 + t * 0.17087277)))))))));
  return x >= 0.0 ? 1.0 - r : 1.0 - (2.0 - r);
}

double tDistriDensity(double t, int32_t df) { return statis_detail::tDensityReal(t, df); }

double tDistriIntegral(double t, int32_t df) { return statis_detail::tIntegralReal(t, df); }

double tDistriQuantile(double p, int32_t df) { return statis_detail::tQuantileReal(p, df); }

namespace statis_detail {

double tDensityReal(double t, double nu) {
  if (std::isnan(t) || std::isnan(nu)) {
    return kNaN;
  }
  if (!(nu > 0.0) || std::isinf(nu) || std::isinf(t)) {
    return 0.0;
  }
  return std::exp(LnDensity(t, nu));
}

double tIntegralReal(double t, double nu) {
  if (std::isnan(t) || std::isnan(nu)) {
    return kNaN;
  }
  if (!(nu > 0.0) || std::isinf(nu)) {
    return 0.0;
  }
  if (t == 0.0) {
    return 0.5;
  }
  const double Tail = LowerTail(t, nu);
  return t < 0.0 ? Tail : 1.0 - Tail;
}

double tQuantileReal(double p, double nu) {
  if (std::isnan(p) || std::isnan(nu)) {
    return kNaN;
  }
  if (!(nu > 0.0) || std::isinf(nu) || !(p > 0.0 && p < 1.0)) {
    return 0.0;
  }
  const bool Upper = p > 0.5;
  const double q = Upper ? 1.0 - p : p;  // exact for p ≥ ½
  double t = 0.0;
  if (nu == 1.0) {
    t = q == 0.5 ? 0.0 : -1.0 / std::tan(std::numbers::pi * q);
  } else {
    t = LowerQuantile(q, nu);
  }
  return Upper ? -t : t;
}

}  // namespace statis_detail

}  // namespace vexa
