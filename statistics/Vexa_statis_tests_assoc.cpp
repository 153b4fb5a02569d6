// Association and regression measures: Pearson's r and its test, the Gini
// coefficient, the Theil–Sen line, Durbin–Watson, Akaike's criterion, the
// normal confidence interval and the selecting percentile of an array slice.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "foundation/internal/Vexa_statcore.h"
#include "platform/Vexa_intmath.h"
#include "statistics/Vexa_statis.h"

namespace vexa {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Slope of a pair with equal x.
constexpr double kVerticalSlope = 1e99;

/// The 50th selecting percentile of y − Slope·x.
double InterceptFor(const TDoubleArray& x, const TDoubleArray& y, double Slope) {
  std::vector<double> Residuals(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    Residuals[i] = y[i] - Slope * x[i];
  }
  return statcore_detail::SelectingPercentile(Residuals, 50.0);
}

}  // namespace

int32_t PearsonCorrCoeff(const TDoubleArray& x, const TDoubleArray& y, double& r) {
  if (x.size() != y.size()) {
    return -2;
  }
  const size_t n = x.size();
  if (n < 3) {
    return -1;
  }
  // Sums of deviations from the first pair: the centred sums then keep their
  // digits when the data share a large offset.
  const double x0 = x[0];
  const double y0 = y[0];
  double Sx = 0.0;
  double Sy = 0.0;
  double Sxx = 0.0;
  double Syy = 0.0;
  double Sxy = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = x[i] - x0;
    const double dy = y[i] - y0;
    Sx += dx;
    Sy += dy;
    Sxx += dx * dx;
    Syy += dy * dy;
    Sxy += dx * dy;
  }
  const double dn = static_cast<double>(n);
  const double Cxx = Sxx - Sx * Sx / dn;
  const double Cyy = Syy - Sy * Sy / dn;
  const double Cxy = Sxy - Sx * Sy / dn;
  if (Cxx == 0.0 || Cyy == 0.0) {
    r = 0.0;
    return 0;
  }
  r = std::clamp(Cxy / std::sqrt(std::fabs(Cxx * Cyy)), -1.0, 1.0);
  return 0;
}

int32_t CorrTest(const TDoubleArray& x, const TDoubleArray& y, double rho, double& r, double& p) {
  double rr = 0.0;
  const int32_t Status = PearsonCorrCoeff(x, y, rr);
  if (Status != 0) {
    return Status;
  }
  if (!(rho >= -1.0 && rho <= 1.0)) {
    return -3;
  }
  r = rr;
  const auto df = static_cast<int32_t>(std::min<size_t>(x.size() - 2, INT32_MAX));
  if (rr * rr >= 1.0 && rr != rho) {
    p = 0.0;
    return 0;
  }
  const double t = rr == rho ? 0.0 : (rr - rho) * std::sqrt(static_cast<double>(df)) /
                                         std::sqrt((1.0 - rr * rr) * (1.0 - rho * rho));
  // P(T > |t|) straight from the lower tail at −|t| (no 1 − P cancellation).
  p = tDistriIntegral(-std::fabs(t), df);
  return 0;
}

double GiniCoeff(const TDoubleArray& Data) {
  const size_t n = Data.size();
  if (n == 0) {
    return 0.0;
  }
  std::vector<double> Sorted(Data);
  statcore_detail::SortNaNLast(Sorted);
  // Σᵢⱼ |xᵢ − xⱼ| = 2·Σᵢ (2i − n − 1)·x₍ᵢ₎ for the sorted values, i = 1 … n.
  double Sum = 0.0;
  double Weighted = 0.0;
  const double dn = static_cast<double>(n);
  for (size_t i = 0; i < n; ++i) {
    Sum += Sorted[i];
    Weighted += (2.0 * static_cast<double>(i + 1) - dn - 1.0) * Sorted[i];
  }
  if (Sum == 0.0) {
    return 0.0;
  }
  return 2.0 * Weighted / Sum / 2.0 / dn;
}

double DurbinWatson(const TDoubleArray& Residuals) {
  const size_t n = Residuals.size();
  if (n < 3) {
    return 2.0;
  }
  double Num = 0.0;
  double Den = Residuals[0] * Residuals[0];
  for (size_t i = 1; i < n; ++i) {
    const double d = Residuals[i] - Residuals[i - 1];
    Num += d * d;
    Den += Residuals[i] * Residuals[i];
  }
  return Den == 0.0 ? 0.0 : Num / Den;
}

double AkaikeInfCrit(int32_t n, int32_t NumParams, double rss) {
  if (n <= 0 || !(rss >= 0.0)) {
    return kNaN;
  }
  const double dn = n;
  return dn * std::log(rss / dn) + 2.0 * NumParams;
}

double ConfidenceInterval(double alpha, double StdDev, int32_t n) {
  if (n <= 0) {
    return kNaN;
  }
  return nDistriQuantile(1.0 - alpha / 2.0) * StdDev / std::sqrt(static_cast<double>(n));
}

int32_t PercentileOfArray(const TDoubleArray& Data, double Percent, int32_t First, int32_t Last, double& Value) {
  const int64_t High = static_cast<int64_t>(Data.size()) - 1;
  int32_t Status = 0;
  if (First < 0 || First > High || Last < 0 || Last > High) {
    Status = -1;
  }
  if (Last < First) {
    Status = -3;
  }
  if (!(Percent >= 0.0 && Percent <= 100.0)) {
    Status = -2;
  }
  if (Status != 0) {
    return Status;
  }
  std::vector<double> Slice(Data.begin() + First, Data.begin() + Last + 1);
  Value = statcore_detail::SelectingPercentile(Slice, Percent);
  return 0;
}

int32_t TheilSenEstimator(const TDoubleArray& x, const TDoubleArray& y, double& Slope, double& Intercept,
                          double& SlopeLow, double& SlopeHigh, double& InterceptLow, double& InterceptHigh) {
  const size_t n = x.size();
  if (n <= 2) {
    return -1;
  }
  if (y.size() != n) {
    return -2;
  }
  if (!IsMonotone(x)) {
    return -3;
  }
  // n(n − 1)/2 slopes: 64-bit count, storage through the guard.
  const auto un = static_cast<uint64_t>(n);
  const uint64_t M = un * (un - 1) / 2;
  std::vector<double> Slopes;
  try {
    TComponent Owner(nullptr);
    const bool SizeKnown = M <= std::numeric_limits<uint64_t>::max() / sizeof(double);
    Slopes = GuardedAllocation<EVexaStatisError>(Owner, SizeKnown, M * sizeof(double), [&] {
      std::vector<double> v;
      v.reserve(static_cast<size_t>(M));
      return v;
    });
  } catch (const EVexaStatisError&) {
    return -5;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      Slopes.push_back(x[j] == x[i] ? kVerticalSlope : (y[j] - y[i]) / (x[j] - x[i]));
    }
  }
  const double dn = static_cast<double>(n);
  const double dM = static_cast<double>(M);
  const double w = 1.96 * std::sqrt(dn * (dn - 1.0) * (2.0 * dn + 5.0) / 18.0);
  const int64_t Upper = std::min(RoundToInt64((dM + w) / 2.0 + 1.0), static_cast<int64_t>(M));
  const int64_t Lower = std::max(RoundToInt64((dM - w) / 2.0), int64_t{1});
  // Only four order statistics of the slopes (NaN last) are used: select
  // them instead of sorting all. The outer two first, so the two middle
  // ones are selected within the narrow band between them.
  size_t r[4] = {static_cast<size_t>(Lower - 1), static_cast<size_t>(M / 2 - 1), static_cast<size_t>(M / 2),
                 static_cast<size_t>(Upper - 1)};
  std::sort(std::begin(r), std::end(r));
  // NaN slopes (from NaN y) moved to the end first: the selections then
  // compare plain numbers, and a rank among the NaNs is NaN.
  const auto b = Slopes.begin();
  const auto Numbers = static_cast<size_t>(
      std::partition(Slopes.begin(), Slopes.end(), [](double v) { return !std::isnan(v); }) - b);
  auto Select = [&](size_t k, size_t From, size_t To) {
    To = std::min(To, Numbers);
    if (From < To && k < To) {
      std::nth_element(b + static_cast<std::ptrdiff_t>(From), b + static_cast<std::ptrdiff_t>(k),
                       b + static_cast<std::ptrdiff_t>(To));
    }
  };
  Select(r[0], 0, static_cast<size_t>(M));
  if (r[3] > r[0]) {
    Select(r[3], r[0] + 1, static_cast<size_t>(M));
  }
  if (r[1] > r[0] && r[1] < r[3]) {
    Select(r[1], r[0] + 1, r[3]);
  }
  if (r[2] > r[1] && r[2] < r[3]) {
    Select(r[2], r[1] + 1, r[3]);
  }
  const double Median = M % 2 == 1 ? Slopes[M / 2] : (Slopes[M / 2 - 1] + Slopes[M / 2]) / 2.0;
  Slope = Median;
  SlopeLow = Slopes[static_cast<size_t>(Lower - 1)];
  SlopeHigh = Slopes[static_cast<size_t>(Upper - 1)];
  Intercept = InterceptFor(x, y, Median);
  InterceptLow = InterceptFor(x, y, SlopeLow);
  InterceptHigh = InterceptFor(x, y, SlopeHigh);
  return n < 10 ? -4 : 0;
}

}  // namespace vexa
