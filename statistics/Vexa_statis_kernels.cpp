// Accurate kernels under the distributions: ln Γ, the regularised incomplete
// gamma function, Fisher's F with real degrees of freedom and the root finder
// of the quantiles.

#include <math.h>  // lgamma_r (reentrant)

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa::statis_detail {

namespace {

// Returned for NaN input and for a ≤ 0 in RegIncGamma.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Floor that keeps the Lentz denominators c and d away from zero; 1/kTiny also seeds c.
constexpr double kTiny = 1e-300;

/// ln Γ(z) − ((z − ½) ln z − z + ½ ln 2π) for z ≥ 10 (Stirling's series).
double StirlingTail(double z) {
  // The sum is Horner's form in 1/z², so each added term costs one multiply.
  const double r = 1.0 / z;
  const double r2 = r * r;
  return r * (1.0 / 12.0 -
              r2 * (1.0 / 360.0 - r2 * (1.0 / 1260.0 - r2 * (1.0 / 1680.0 - r2 * (1.0 / 1188.0 - r2 * (691.0 / 360360.0))))));
}

}  // namespace

// lgamma_r gives ln|Γ(x)| and reports the sign through Sign, which is dropped; unlike lgamma, it
// sets no global sign variable.
double LnGammaAcc(double x) {
  int Sign = 0;
  return ::lgamma_r(x, &Sign);
}

// Returns x^a·e^(−x)/Γ(a). For a ≥ 10 the terms a·ln x, x and ln Γ(a) are large and nearly cancel,
// so the rewritten form sums only small pieces.
double GammaPrefactor(double a, double x) {
  if (a < 10.0) {
    return std::exp(a * std::log(x) - x - LnGammaAcc(a));
  }
  // a·ln x − x − ln Γ(a) = a·(ln(x/a) − (x/a − 1)) + ½ ln(a/2π) − S(a)
  return std::exp(ScaledLog1pmx(a, x) + 0.5 * std::log(a / (2.0 * std::numbers::pi)) - StirlingTail(a));
}

// Returns P and Q = 1 − P. The series gives P for x < a + 1, where its terms shrink fast; the
// continued fraction gives Q elsewhere. The tail that is computed directly keeps its relative
// accuracy.
TGammaTails RegIncGamma(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || !(a > 0.0)) {
    return {kNaN, kNaN};
  }
  if (x <= 0.0) {
    return {0.0, 1.0};
  }
  if (std::isinf(x)) {
    return {1.0, 0.0};
  }
  // Infinite a with finite positive x lies far in the lower tail.
  if (std::isinf(a)) {
    return {0.0, 1.0};
  }
  const double Front = GammaPrefactor(a, x);
  if (Front == 0.0) {
    // Far in a tail: x ≪ a gives P = 0, x ≫ a gives Q = 0.
    return x < a ? TGammaTails{0.0, 1.0} : TGammaTails{1.0, 0.0};
  }
  const int Cap = 1000000;
  if (x < a + 1.0) {
    // P = Front/a·(1 + x/(a+1) + x²/((a+1)(a+2)) + …)
    double Term = 1.0 / a;
    double Sum = Term;
    double ap = a;
    for (int n = 0; n < Cap; ++n) {
      ap += 1.0;
      Term *= x / ap;
      Sum += Term;
      if (Term < Sum * 1e-17) {
        break;
      }
    }
    // The clamp stops rounding from pushing P above 1 and Q below 0.
    const double P = std::min(Front * Sum, 1.0);
    return {P, 1.0 - P};
  }
  // Q = Front·1/(x + 1 − a − 1·(1 − a)/(x + 3 − a − …)) by modified Lentz.
  double b = x + 1.0 - a;
  double c = 1.0 / kTiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i <= Cap; ++i) {
    // Partial numerator −i·(i − a); for example i = 1 and a = 2.5 give 1.5.
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < kTiny) {
      d = kTiny;
    }
    c = b + an / c;
    if (std::fabs(c) < kTiny) {
      c = kTiny;
    }
    d = 1.0 / d;
    const double Del = d * c;
    h *= Del;
    // Stops when a step changes h by less than 1e-16 relative.
    if (std::fabs(Del - 1.0) < 1e-16) {
      break;
    }
  }
  const double Q = std::min(Front * h, 1.0);
  return {1.0 - Q, Q};
}

// ------------------------------------------------------------ Fisher's F

namespace {

bool FDfValid(double d1, double d2) { return d1 > 0.0 && d2 > 0.0 && std::isfinite(d1) && std::isfinite(d2); }

}  // namespace

// At x = 0 the factor x^(d1/2 − 1) diverges for d1 < 2. For d1 = 2 it is 1, and (2/d2)/B(1, d2/2)
// = 1.
double FDensityReal(double x, double d1, double d2) {
  if (std::isnan(x) || std::isnan(d1) || std::isnan(d2)) {
    return kNaN;
  }
  if (!FDfValid(d1, d2) || x < 0.0 || std::isinf(x)) {
    return 0.0;
  }
  const double a = 0.5 * d1;
  const double b = 0.5 * d2;
  if (x == 0.0) {
    if (d1 < 2.0) {
      return std::numeric_limits<double>::infinity();
    }
    return d1 == 2.0 ? 1.0 : 0.0;
  }
  // f = u^a·v^b / (x·B(a, b)) with u = d1·x/(d1·x + d2), v = 1 − u.
  const double s = d1 * x + d2;
  const double u = d1 * x / s;
  const double v = d2 / s;
  return std::exp(LnBetaFront(u, v, a, b)) / x;
}

double FIntegralReal(double x, double d1, double d2) {
  if (std::isnan(x) || std::isnan(d1) || std::isnan(d2)) {
    return kNaN;
  }
  if (!FDfValid(d1, d2) || x <= 0.0) {
    return 0.0;
  }
  if (std::isinf(x)) {
    return 1.0;
  }
  const double s = d1 * x + d2;
  return RegIncBeta(d1 * x / s, d2 / s, 0.5 * d1, 0.5 * d2);
}

double FUpperReal(double x, double d1, double d2) {
  if (std::isnan(x) || std::isnan(d1) || std::isnan(d2)) {
    return kNaN;
  }
  if (!FDfValid(d1, d2)) {
    return 0.0;
  }
  if (x <= 0.0) {
    return 1.0;
  }
  if (std::isinf(x)) {
    return 0.0;
  }
  const double s = d1 * x + d2;
  // Swapping the arguments gives the upper tail directly instead of as 1 − lower, which would lose
  // small upper probabilities.
  return RegIncBeta(d2 / s, d1 * x / s, 0.5 * d2, 0.5 * d1);
}

double FQuantileReal(double p, double d1, double d2) {
  if (std::isnan(p) || std::isnan(d1) || std::isnan(d2)) {
    return kNaN;
  }
  if (!FDfValid(d1, d2) || !(p > 0.0 && p < 1.0)) {
    return 0.0;
  }
  // The target is always at most ½, so the solver works on the smaller tail.
  const bool Lower = p <= 0.5;
  const double Target = Lower ? p : 1.0 - p;
  auto Tail = [&](double x) { return Lower ? FIntegralReal(x, d1, d2) : FUpperReal(x, d1, d2); };
  // The upper tail falls as x grows, so its slope is minus the density.
  auto Slope = [&](double x) { return Lower ? FDensityReal(x, d1, d2) : -FDensityReal(x, d1, d2); };
  // Bracket around 1 by factors of 16; "left" means left of the solution.
  auto Left = [&](double x) { return Lower ? Tail(x) < Target : Tail(x) > Target; };
  double Lo = 1.0, Hi = 1.0;
  // Example: when Left(1), 16 and 256 hold but Left(4096) does not, the bracket is [256, 4096].
  // The 1e300 and 1e-300 limits end the search for extreme p.
  if (Left(1.0)) {
    while (Left(Hi) && Hi < 1e300) {
      Lo = Hi;
      Hi *= 16.0;
    }
  } else {
    while (!Left(Lo) && Lo > 1e-300) {
      Hi = Lo;
      Lo *= 0.0625;
    }
  }
  return SolveTail(Tail, Slope, Target, Lo, Hi);
}

// ------------------------------------------------------------ root finder

double SolveTail(const std::function<double(double)>& Tail, const std::function<double(double)>& Slope,
                 double Target, double Lo, double Hi) {
  // Newton on ln Tail − ln Target: d ln F/dx = S/F, so the step is (ln F − ln Target)·F/S.
  const double LnTarget = std::log(Target);
  const double FLo = Tail(Lo);
  // Increasing decides which bracket end x replaces, so tails of either direction work.
  const bool Increasing = FLo < Tail(Hi);
  // A bracket wider than a factor 4 is split at its geometric mean, which suits the 16-fold
  // brackets of FQuantileReal.
  double x = (Lo > 0.0 && Hi > 4.0 * Lo) ? std::sqrt(Lo * Hi) : 0.5 * (Lo + Hi);
  for (int Step = 0; Step < 300; ++Step) {
    const double F = Tail(x);
    if (F == Target) {
      return x;
    }
    if ((F < Target) == Increasing) {
      Lo = x;
    } else {
      Hi = x;
    }
    double Next = kNaN;
    const double S = Slope(x);
    // Newton is skipped for F = 0, since ln F is −∞, and for a zero or non-finite slope.
    if (F > 0.0 && S != 0.0 && std::isfinite(S)) {
      Next = x - (std::log(F) - LnTarget) * F / S;
    }
    // A step that leaves the bracket, or a NaN step, falls back to the midpoint.
    if (!(Next > Lo && Next < Hi)) {
      Next = (Lo > 0.0 && Hi > 4.0 * Lo) ? std::sqrt(Lo * Hi) : 0.5 * (Lo + Hi);
    }
    // A midpoint equal to an end means the bracket can shrink no further.
    if (std::fabs(Next - x) <= 4e-16 * std::fabs(x) || Next <= Lo || Next >= Hi) {
      return Next;
    }
    x = Next;
  }
  // After 300 steps the last iterate is returned.
  return x;
}

}  // namespace vexa::statis_detail
