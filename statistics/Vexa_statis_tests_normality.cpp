// Dean–Dixon's outlier test and the normality tests on the shape of a
// sample: Shapiro–Wilk's W (Royston's AS R94), D'Agostino's skewness test
// and Anscombe–Glynn's kurtosis test.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/internal/Vexa_statcore.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

bool AllFinite(std::span<const double> x) {
  return std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
}

// A zero denominator gives 0, so tied extremes yield a Dean–Dixon ratio of 0 instead of a division
// by zero.
double Ratio(double Num, double Den) { return Den == 0.0 ? 0.0 : Num / Den; }

/// Central moments m2, m3, m4 (divisor n) about the mean, two passes on
/// values shifted by the first one (a large common offset does not round
/// the deviations).
struct TCentralMoments {
  double m2 = 0.0, m3 = 0.0, m4 = 0.0;
};

// Reads x[0], so x must not be empty. The first pass finds the shifted mean and the second
// accumulates the powers of the deviations.
TCentralMoments CentralMoments(std::span<const double> x) {
  const double n = static_cast<double>(x.size());
  const double Shift = x[0];
  double Sum = 0.0;
  for (double v : x) {
    Sum += v - Shift;
  }
  const double DevMean = Sum / n;
  TCentralMoments m;
  for (double v : x) {
    const double d = (v - Shift) - DevMean;
    const double d2 = d * d;
    m.m2 += d2;
    m.m3 += d2 * d;
    m.m4 += d2 * d2;
  }
  m.m2 /= n;
  m.m3 /= n;
  m.m4 /= n;
  return m;
}

/// The normal tail on the side of z, doubled (at most 1) when two-sided.
double NormalP(double z, bool OneSided) {
  // Taking −|z| makes the tail the same for z and −z.
  const double Tail = statis_detail::NormalLowerAcc(-std::fabs(z));
  return OneSided ? Tail : std::min(1.0, 2.0 * Tail);
}

// Horner evaluation of c[0] + c[1]x + … + c[n−1]x^(n−1).
double Poly(const double* c, int n, double x) {
  double r = c[n - 1];
  for (int i = n - 2; i >= 0; --i) {
    r = r * x + c[i];
  }
  return r;
}

}  // namespace

// ------------------------------------------------------------ Dean–Dixon

int32_t DeanDixonTest(const TDoubleArray& Data, TSignifLevelEx Level, double& Statistic) {
  const size_t n = Data.size();
  if (n < 3) {
    // Sizes outside 3 … 100 throw instead of returning a status.
    throw EVexaStatisError("DeanDixonTest: number of data points is too low");
  }
  if (n > 100) {
    throw EVexaStatisError("DeanDixonTest: number of data points is too high");
  }
  std::vector<double> x(Data.begin(), Data.end());
  // A sorted copy with NaN placed last; Data itself keeps its order.
  statcore_detail::SortNaNLast(x);
  const size_t h = n - 1;
  double Low = 0.0, High = 0.0;
  // The ratio form depends on n. Example: sorted {1, 2, 3, 10} (n = 4) gives Low = 1/9 ≈ 0.111 and
  // High = 7/9 ≈ 0.778.
  if (n <= 7) {
    Low = Ratio(x[1] - x[0], x[h] - x[0]);
    High = Ratio(x[h] - x[h - 1], x[h] - x[0]);
  } else if (n <= 10) {
    Low = Ratio(x[1] - x[0], x[h - 1] - x[0]);
    High = Ratio(x[h] - x[h - 1], x[h] - x[1]);
  } else if (n <= 13) {
    Low = Ratio(x[2] - x[0], x[h - 1] - x[0]);
    High = Ratio(x[h] - x[h - 2], x[h] - x[1]);
  } else {
    Low = Ratio(x[2] - x[0], x[h - 2] - x[0]);
    High = Ratio(x[h] - x[h - 2], x[h] - x[2]);
  }
  // A tie goes to the low end.
  const bool HighWins = High > Low;
  Statistic = HighWins ? High : Low;
  const double Crit = DeanDixonCriticalValues(static_cast<int32_t>(n), Level);
  // A level outside the table has no critical value: nothing is an outlier.
  if (!(Crit >= 0.0) || !(Statistic > Crit)) {
    // The statistic must strictly exceed the critical value. Otherwise −1 means no outlier.
    return -1;
  }
  const double Suspect = HighWins ? x[h] : x[0];
  // Finds the first element of the unsorted input equal to the suspect value. The result is its
  // 0-based index, so duplicates report their first occurrence.
  const auto It = std::find(Data.begin(), Data.end(), Suspect);
  return static_cast<int32_t>(It - Data.begin());
}

int32_t DeanDixonTest(const TVector& Data, TSignifLevelEx Level, double& Statistic) {
  const TDoubleArray x(Data.Values().begin(), Data.Values().end());
  const int32_t Ix = DeanDixonTest(x, Level, Statistic);
  // Vectors report a 1-based index; negative codes pass through unchanged.
  return Ix >= 0 ? Ix + 1 : Ix;
}

// ------------------------------------------------------- skewness, kurtosis

int32_t CalcAndTestSkewness(const TDoubleArray& Data, bool OneSided, double& Skewness, double& z, double& p) {
  // Status codes: fewer than 8 values −1, non-finite data −3, zero spread −2.
  if (Data.size() < 8) {
    return -1;
  }
  if (!AllFinite(Data)) {
    return -3;
  }
  const TCentralMoments m = CentralMoments(Data);
  if (!(m.m2 > 0.0)) {
    return -2;
  }
  const double n = static_cast<double>(Data.size());
  // b1 is √b₁ = m3/m2^1.5, which keeps the sign of the skew.
  const double b1 = m.m3 / (m.m2 * std::sqrt(m.m2));
  // D'Agostino (1970): Johnson's SU approximation of √b₁.
  double y = b1 * std::sqrt((n + 1.0) * (n + 3.0) / (6.0 * (n - 2.0)));
  const double Beta2 = 3.0 * (n * n + 27.0 * n - 70.0) * (n + 1.0) * (n + 3.0) /
                       ((n - 2.0) * (n + 5.0) * (n + 7.0) * (n + 9.0));
  const double W2 = -1.0 + std::sqrt(2.0 * (Beta2 - 1.0));
  const double Delta = 1.0 / std::sqrt(0.5 * std::log(W2));
  const double Alpha = std::sqrt(2.0 / (W2 - 1.0));
  y /= Alpha;
  // Z = δ·asinh(y/α). W², δ and α come only from n through β₂.
  const double zz = Delta * std::asinh(y);
  Skewness = b1;
  z = zz;
  p = NormalP(zz, OneSided);
  return 0;
}

int32_t CalcAndTestKurtosis(const TDoubleArray& Data, bool OneSided, double& Kurtosis, double& z, double& p) {
  if (Data.size() < 5) {
    return -1;
  }
  if (!AllFinite(Data)) {
    return -3;
  }
  const TCentralMoments m = CentralMoments(Data);
  if (!(m.m2 > 0.0)) {
    return -2;
  }
  const double n = static_cast<double>(Data.size());
  // b2 = m4/m2². It is reported as excess kurtosis, b2 − 3.
  const double b2 = m.m4 / (m.m2 * m.m2);
  // Anscombe and Glynn (1983).
  const double E = 3.0 * (n - 1.0) / (n + 1.0);
  const double VarB2 = 24.0 * n * (n - 2.0) * (n - 3.0) / ((n + 1.0) * (n + 1.0) * (n + 3.0) * (n + 5.0));
  // x is b2 standardised by its null mean E and its variance VarB2.
  const double x = (b2 - E) / std::sqrt(VarB2);
  const double SqrtBeta1 = 6.0 * (n * n - 5.0 * n + 2.0) / ((n + 7.0) * (n + 9.0)) *
                           std::sqrt(6.0 * (n + 3.0) * (n + 5.0) / (n * (n - 2.0) * (n - 3.0)));
  const double A = 6.0 + 8.0 / SqrtBeta1 * (2.0 / SqrtBeta1 + std::sqrt(1.0 + 4.0 / (SqrtBeta1 * SqrtBeta1)));
  const double Term1 = 1.0 - 2.0 / (9.0 * A);
  const double Denom = 1.0 + x * std::sqrt(2.0 / (A - 4.0));
  // Denom = 0 is the limit from above: the cube root grows without bound.
  const double Term2 = Denom == 0.0 ? HUGE_VAL
                                    : std::copysign(std::cbrt((1.0 - 2.0 / A) / std::fabs(Denom)), Denom);
  // z compares the cube-root transform of x with its expected value, 1 − 2/(9A), in units of
  // √(2/(9A)).
  const double zz = (Term1 - Term2) / std::sqrt(2.0 / (9.0 * A));
  Kurtosis = b2 - 3.0;
  z = zz;
  p = NormalP(zz, OneSided);
  return 0;
}

// ---------------------------------------------------------- Shapiro–Wilk

int32_t ShapiroWilkTest(const TDoubleArray& Data, int32_t N1, double& W, double& p) {
  // Accepts 3 … 5000 values. Beyond that, or for a bad n1, the result is −3.
  const size_t nn = Data.size();
  if (nn < 3) {
    return -1;
  }
  if (nn > 5000) {
    return -3;
  }
  const auto n = static_cast<int32_t>(nn);
  const int32_t n1 = N1 <= 0 ? n : N1;
  // n1 < n (censored data) needs n ≥ 20 and at most 80 % removed. Example: with n = 20, N1 = 4
  // passes (16/20 = 0.8), while N1 = 3 returns −3.
  if (n1 < 3 || n1 > n || (n1 < n && (n < 20 || static_cast<double>(n - n1) / n > 0.8))) {
    return -3;
  }
  if (!AllFinite(Data)) {
    return -4;
  }
  std::vector<double> x(Data.begin(), Data.end());
  std::sort(x.begin(), x.end());
  // Royston (1995), AS R94: coefficients a[1 … n/2] (1-based as published).
  const int32_t n2 = n / 2;
  // The array is 1-based as in the published algorithm; a[0] is unused.
  std::vector<double> a(static_cast<size_t>(n2) + 1, 0.0);
  const double an = n;
  if (n == 3) {
    a[1] = std::sqrt(0.5);
  } else {
    constexpr double c1[6] = {0.0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
    constexpr double c2[6] = {0.0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
    std::vector<double> m(static_cast<size_t>(n2) + 1, 0.0);
    const double an25 = an + 0.25;
    double Summ2 = 0.0;
    for (int32_t i = 1; i <= n2; ++i) {
      // m_i is the normal quantile at (i − 0.375)/(n + 0.25), for the lower half only.
      const double mi = statis_detail::NormalQuantileAcc((i - 0.375) / an25);
      m[static_cast<size_t>(i)] = mi;
      Summ2 += mi * mi;
    }
    // The sum is doubled because the upper half mirrors the lower half.
    Summ2 *= 2.0;
    const double SSumm2 = std::sqrt(Summ2);
    const double Rsn = 1.0 / std::sqrt(an);
    // The first coefficient gets a polynomial correction in 1/√n. For n > 5 the second one does
    // too.
    const double a1 = Poly(c1, 6, Rsn) - m[1] / SSumm2;
    int32_t i1 = 0;
    double Fac = 0.0;
    if (n > 5) {
      i1 = 3;
      const double a2 = -m[2] / SSumm2 + Poly(c2, 6, Rsn);
      // Fac rescales the remaining coefficients. With it, twice the sum of all a[i]² equals 1,
      // given the corrected a1 and a2.
      Fac = std::sqrt((Summ2 - 2.0 * m[1] * m[1] - 2.0 * m[2] * m[2]) / (1.0 - 2.0 * a1 * a1 - 2.0 * a2 * a2));
      a[2] = a2;
    } else {
      i1 = 2;
      Fac = std::sqrt((Summ2 - 2.0 * m[1] * m[1]) / (1.0 - 2.0 * a1 * a1));
    }
    a[1] = a1;
    for (int32_t i = i1; i <= n2; ++i) {
      a[static_cast<size_t>(i)] = -m[static_cast<size_t>(i)] / Fac;
    }
  }
  const auto u1 = static_cast<size_t>(n1);
  // The range of the first n1 sorted values. Below 1e-19, or non-finite, the data count as
  // constant and the result is −2.
  const double Range = x[u1 - 1] - x[0];
  if (!(Range >= 1e-19) || !std::isfinite(Range)) {
    return -2;
  }
  // W as the squared correlation of the ordered data with the coefficients
  // (antisymmetric: −a[k] in the lower half, +a[k] in the upper half).
  auto Coef = [&](int32_t i) {  // 0-based position i of n
    // Position i is paired with its mirror n − 1 − i. The middle value of an odd n gets
    // coefficient 0.
    const int32_t j = n - 1 - i;
    if (i == j) {
      return 0.0;
    }
    const double c = a[static_cast<size_t>(std::min(i, j) + 1)];
    return i < j ? -c : c;
  };
  // The data as (x − x₍₁₎)/range: W does not change, a large offset does
  // not cancel.
  const double Low = x[0];
  for (double& v : x) {
    v = (v - Low) / Range;
  }
  double Sa = 0.0, Sx = 0.0;
  for (int32_t i = 0; i < n1; ++i) {
    Sa += Coef(i);
    Sx += x[static_cast<size_t>(i)];
  }
  Sa /= n1;
  Sx /= n1;
  double Ssa = 0.0, Ssx = 0.0, Sax = 0.0;
  for (int32_t i = 0; i < n1; ++i) {
    const double Asa = Coef(i) - Sa;
    const double Xsx = x[static_cast<size_t>(i)] - Sx;
    Ssa += Asa * Asa;
    Ssx += Xsx * Xsx;
    Sax += Asa * Xsx;
  }
  const double Ssassx = std::sqrt(Ssa * Ssx);
  // 1 − r² is formed as (√(SsaSsx) − Sax)(√(SsaSsx) + Sax)/(SsaSsx) to avoid cancellation when r
  // is near ±1. W is then r².
  const double W1 = (Ssassx - Sax) * (Ssassx + Sax) / (Ssa * Ssx);
  const double w = 1.0 - W1;
  W = w;
  p = ShapiroWilkIntegral(w, n, n1);
  return 0;
}

int32_t ShapiroWilkTest(const TVector& Data, int32_t N1, double& W, double& p) {
  const TDoubleArray x(Data.Values().begin(), Data.Values().end());
  return ShapiroWilkTest(x, N1, W, p);
}

}  // namespace vexa
