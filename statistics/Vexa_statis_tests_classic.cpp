// The classic parametric tests: one-sample t and χ² tests, the F-test of
// two variances and the paired, pooled and Welch two-sample t-tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "linalg/Vexa_vector.h"
#include "platform/Vexa_intmath.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

/// Mean and sample variance (divisor n − 1) from sums of deviations from
/// the first value, which is kept: differences of means are then formed as
/// (Shift₁ − Shift₂) + (DevMean₁ − DevMean₂), without the rounding of two
/// large means.
struct TMoments {
  // The first value, x[0], when n > 0. Keeping it lets a difference of two means be taken from the
  // small deviations rather than from two large means.
  double Shift = 0.0;
  // The mean of the deviations from Shift. Mean is Shift + DevMean.
  double DevMean = 0.0;
  double Mean = 0.0;
  // The sample variance with divisor n − 1. It is 0 for a single value.
  double Var = 0.0;
  size_t n = 0;
};

// Works in one pass, summing d and d² about x[0]. An empty span returns every field at 0 with n =
// 0.
TMoments MomentsOf(std::span<const double> x) {
  TMoments m;
  m.n = x.size();
  if (m.n == 0) {
    return m;
  }
  m.Shift = x[0];
  double Sum = 0.0;
  double Squares = 0.0;
  for (double v : x) {
    const double d = v - m.Shift;
    Sum += d;
    Squares += d * d;
  }
  const double n = static_cast<double>(m.n);
  m.DevMean = Sum / n;
  m.Mean = m.Shift + m.DevMean;
  // Squares − Sum²/n is the sum of squared deviations from the mean. Rounding can push it slightly
  // below 0, so it is clamped at 0. Example: x = {10, 12, 14} gives Shift 10, d = 0, 2, 4, Sum 6
  // and Squares 20, so DevMean = 2, Mean = 12 and Var = (20 − 12)/2 = 4.
  m.Var = m.n > 1 ? std::max(Squares - Sum * Sum / n, 0.0) / (n - 1.0) : 0.0;
  return m;
}

/// m1 − m2 (or m1 − c) without the rounding of the large means.
double MeanDifference(const TMoments& m1, double Shift2, double DevMean2) {
  // With Shift2 = c and DevMean2 = 0 this yields mean − c, as in the one-sample test.
  return (m1.Shift - Shift2) + (m1.DevMean - DevMean2);
}

// Clamps a count to INT32_MAX so it fits the int32 degrees-of-freedom outputs.
int32_t DfOf(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); }

/// One tail of t on the observed side, doubled for a two-sided test.
double TPValue(double t, double nu, bool OneSided) {
  // Passing −|t| makes the tail the same for t and −t. The doubled two-sided value is capped at 1.
  const double Tail = statis_detail::tIntegralReal(-std::fabs(t), nu);
  return OneSided ? Tail : std::min(1.0, 2.0 * Tail);
}

// Upward selects the upper tail, used when the statistic exceeds its null value. Otherwise the
// lower tail is used. Two-sided doubles the tail and caps it at 1.
double SidedP(double Lower, double Upper, bool Upward, bool OneSided) {
  const double Tail = Upward ? Upper : Lower;
  return OneSided ? Tail : std::min(1.0, 2.0 * Tail);
}

}  // namespace

int32_t Perform1SampleTTest(const TDoubleArray& Data, double Mu, bool OneSided, double& t, double& p,
                            double& Mean, int32_t& Df) {
  // Fewer than two values return −1 before any output is written.
  if (Data.size() < 2) {
    return -1;
  }
  const TMoments m = MomentsOf(Data);
  // Equal values, or a NaN variance, fail this test and return −2, which avoids dividing by a zero
  // standard error.
  if (!(m.Var > 0.0)) {
    return -2;
  }
  const double n = static_cast<double>(m.n);
  // t = (mean − Mu)/(s/√n). Example: {10, 12, 14} with Mu = 10 gives 2/(2/√3) ≈ 1.732 on 2 degrees
  // of freedom.
  t = MeanDifference(m, Mu, 0.0) / (std::sqrt(m.Var) / std::sqrt(n));
  Df = DfOf(m.n - 1);
  p = TPValue(t, n - 1.0, OneSided);
  Mean = m.Mean;
  return 0;
}

int32_t Perform1SampleChi2Test(const TDoubleArray& Data, double Var0, bool OneSided, double& Chi2, double& p,
                               double& Var, int32_t& Df) {
  if (Data.size() < 2) {
    return -1;
  }
  if (!(Var0 > 0.0)) {
    return -2;
  }
  const TMoments m = MomentsOf(Data);
  const double df = static_cast<double>(m.n - 1);
  // x = (n − 1)s²/σ₀². Example: n = 5, s² = 2 and Var0 = 1 give x = 8 on 4 df, so RegIncGamma(2,
  // 4) is evaluated.
  const double x = df * m.Var / Var0;
  const statis_detail::TGammaTails Tails = statis_detail::RegIncGamma(df / 2.0, x / 2.0);
  Chi2 = x;
  // A sample variance above Var0 takes the upper tail Q; otherwise the lower tail P is used.
  p = SidedP(Tails.P, Tails.Q, m.Var > Var0, OneSided);
  Var = m.Var;
  Df = DfOf(m.n - 1);
  return 0;
}

int32_t PerformFTest(const TDoubleArray& Data1, const TDoubleArray& Data2, bool OneSided, double& F, double& p,
                     double& Var1, double& Var2, double& FCrit, int32_t& Df1, int32_t& Df2) {
  if (Data1.size() < 2 || Data2.size() < 2) {
    return -1;
  }
  const TMoments m1 = MomentsOf(Data1);
  const TMoments m2 = MomentsOf(Data2);
  // Only the denominator variance is checked. A constant first sample gives F = 0.
  if (m2.Var == 0.0) {
    return -2;
  }
  const double d1 = static_cast<double>(m1.n - 1);
  const double d2 = static_cast<double>(m2.n - 1);
  const double x = m1.Var / m2.Var;
  // F ≥ 1 counts as the upper side. This choice sets both the tail used for p and the side of
  // FCrit.
  const bool Upward = x >= 1.0;
  F = x;
  p = SidedP(statis_detail::FIntegralReal(x, d1, d2), statis_detail::FUpperReal(x, d1, d2), Upward, OneSided);
  const double Alpha = OneSided ? 0.05 : 0.025;
  // The critical value is taken at 5 % one-sided, or 2.5 % per tail two-sided, on the side of the
  // observed F. For example, F ≥ 1 two-sided uses the 0.975 quantile.
  FCrit = statis_detail::FQuantileReal(Upward ? 1.0 - Alpha : Alpha, d1, d2);
  Var1 = m1.Var;
  Var2 = m2.Var;
  Df1 = DfOf(m1.n - 1);
  Df2 = DfOf(m2.n - 1);
  return 0;
}

int32_t Perform2SampleTTest(const TDoubleArray& Data1, const TDoubleArray& Data2, TtTestVersion Version,
                            bool OneSided, double& t, double& p, double& Mean1, double& Mean2, double& Var1,
                            double& Var2, double& MeanDiff, int32_t& Df) {
  if (Data1.size() < 2 || Data2.size() < 2) {
    return -1;
  }
  const TMoments m1 = MomentsOf(Data1);
  const TMoments m2 = MomentsOf(Data2);
  const double n1 = static_cast<double>(m1.n);
  const double n2 = static_cast<double>(m2.n);
  double tt = 0.0;
  double nu = 0.0;
  // The shifted difference of means serves the pooled and Welch tests. The paired test overwrites
  // it with the mean of the differences.
  double Diff = MeanDifference(m1, m2.Shift, m2.DevMean);
  switch (Version) {
    case ttPaired: {
      // Pairs need equal lengths; unequal lengths return −2.
      if (Data1.size() != Data2.size()) {
        return -2;
      }
      std::vector<double> d(Data1.size());
      for (size_t i = 0; i < d.size(); ++i) {
        d[i] = Data1[i] - Data2[i];
      }
      const TMoments md = MomentsOf(d);
      if (!(md.Var > 0.0)) {
        return -3;
      }
      Diff = md.Mean;
      // t = mean(d)/√(var(d)/n) on n − 1 degrees of freedom.
      tt = md.Mean / std::sqrt(md.Var / n1);
      nu = n1 - 1.0;
      break;
    }
    case ttHomoScedastic: {
      nu = n1 + n2 - 2.0;
      // Each variance is weighted by its n − 1. Example: n1 = 5 with s² = 2 and n2 = 3 with s² = 5
      // give (8 + 10)/6 = 3.
      const double Pooled = ((n1 - 1.0) * m1.Var + (n2 - 1.0) * m2.Var) / nu;
      const double se = std::sqrt(Pooled * (1.0 / n1 + 1.0 / n2));
      // Both samples constant, or a NaN, makes se fail this test and returns −3.
      if (!(se > 0.0)) {
        return -3;
      }
      tt = Diff / se;
      break;
    }
    case ttHeteroScedastic: {
      // a and b are the squared standard errors of the two means. Example: n1 = n2 = 10 with
      // variances 4 and 1 give a = 0.4, b = 0.1 and se2 = 0.5. Then ν = 0.25/(0.16/9 + 0.01/9) ≈
      // 13.24, reported as Df 13.
      const double a = m1.Var / n1;
      const double b = m2.Var / n2;
      const double se2 = a + b;
      if (!(se2 > 0.0)) {
        return -3;
      }
      tt = Diff / std::sqrt(se2);
      // Welch–Satterthwaite; a sample without spread contributes nothing.
      nu = se2 * se2 / (a * a / (n1 - 1.0) + b * b / (n2 - 1.0));
      break;
    }
    default:
      // An unknown Version returns −4 before any output is written.
      return -4;
  }
  t = tt;
  p = TPValue(tt, nu, OneSided);
  Mean1 = m1.Mean;
  Mean2 = m2.Mean;
  Var1 = m1.Var;
  Var2 = m2.Var;
  MeanDiff = Diff;
  // Df is truncated toward zero, so a fractional Welch ν is cut down. The p-value above uses the
  // unrounded ν.
  Df = TruncToInt32(nu);
  return 0;
}

int32_t Perform2SampleTTest(const TVector& Data1, const TVector& Data2, TtTestVersion Version, bool OneSided,
                            double& t, double& p, double& Mean1, double& Mean2, double& Var1, double& Var2,
                            double& MeanDiff, int32_t& Df) {
  // Copies the vector's values into an array and delegates to the array version. Status codes pass
  // through unchanged.
  const TDoubleArray x(Data1.Values().begin(), Data1.Values().end());
  const TDoubleArray y(Data2.Values().begin(), Data2.Values().end());
  return Perform2SampleTTest(x, y, Version, OneSided, t, p, Mean1, Mean2, Var1, Var2, MeanDiff, Df);
}

double Perform2SampleTTest(const TVector& Data1, const TVector& Data2, TtTestVersion Version, bool OneSided) {
  double t = 0.0, p = 0.0, m1 = 0.0, m2 = 0.0, v1 = 0.0, v2 = 0.0, d = 0.0;
  int32_t Df = 0;
  const int32_t Status = Perform2SampleTTest(Data1, Data2, Version, OneSided, t, p, m1, m2, v1, v2, d, Df);
  // A failure returns its negative status in place of p. Any result below 0 is therefore an error
  // code, not a probability.
  return Status != 0 ? Status : p;
}

}  // namespace vexa
