// Adaptive Gaussian kernel estimate of a probability density.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "linalg/Vexa_vector.h"
#include "platform/Vexa_intmath.h"
#include "statistics/Vexa_statis.h"

namespace vexa {

// Sorts Data in place. It then computes one bandwidth per point and evaluates the density at
// Intervals + 1 equally spaced points from Low to High.
int32_t EstimateProbDensity(TVector& Data, TVector& Density, double Low, double High, double Width, double Range,
                            int32_t Intervals, int32_t& MinIx, int32_t& MaxIx,
                            const TOnPercentDoneEvent& OnPercentDone) {
  // The checks run in this order: width (−2), grid size (−1), data (−3), bounds (−4). No output is
  // written on failure.
  if (!(Width > 0.0) || !std::isfinite(Width)) {
    return -2;
  }
  if (Intervals < 10 || Intervals > 10000) {
    return -1;
  }
  const auto Values = Data.Values();
  if (Values.empty() ||
      !std::all_of(Values.begin(), Values.end(), [](double v) { return std::isfinite(v); })) {
    return -3;
  }
  if (!std::isfinite(Low) || !std::isfinite(High)) {
    return -4;
  }
  const int32_t n = Data.NrOfElem();
  // The caller's vector is reordered ascending. The sliding window below depends on sorted x.
  Data.SortElems(true, 1, n);
  const std::vector<double> x(Data.Values().begin(), Data.Values().end());
  const size_t nn = x.size();

  // Steps equals the number of Progress calls: one per data point and one per grid point.
  // (200·Step + Steps)/(2·Steps) is 100·Step/Steps rounded half up.
  const int64_t Steps = int64_t{n} + Intervals + 1;
  int64_t Step = 0;
  auto Progress = [&] {
    ++Step;
    if (OnPercentDone) {
      OnPercentDone(nullptr, static_cast<int32_t>((200 * Step + Steps) / (2 * Steps)));
    }
  };

  // Local spacing: the mean of the gaps between consecutive values that
  // both lie closer than Range to xᵢ, each gap once. Those values are the
  // contiguous run x[L … R], so the mean is (x[R] − x[L])/(R − L).
  std::vector<double> b(nn);
  size_t L = 0, R = 0;
  for (size_t i = 0; i < nn; ++i) {
    // L and R only move forward because x is sorted, so the whole bandwidth pass is linear in n.
    while (L < i && !(x[i] - x[L] < Range)) {
      ++L;
    }
    R = std::max(R, i);
    while (R + 1 < nn && x[R + 1] - x[i] < Range) {
      ++R;
    }
    double h = Range;
    // Example: Range = 1 and x = {0, 0.2, 0.5, 3}. For 0.2 the window is x[0 … 2], so the mean gap
    // is 0.5/2 = 0.25 and b = 0.25·Width.
    if (x[i] - x[L] < Range && x[R] - x[i] < Range && R > L) {
      const double Count = static_cast<double>(R - L);
      const double Mean = (x[R] - x[L]) / Count;
      // All values in the window are equal, so the gap mean is 0. Range/Count is used instead to
      // keep a positive spacing.
      h = Mean == 0.0 ? Range / Count : Mean;
    }
    if (!(h > 0.0)) {
      h = 0.0;
    }
    const double bi = Width * h;
    // A zero or non-finite bandwidth falls back to Width itself.
    b[i] = bi == 0.0 || !std::isfinite(bi) ? Width : bi;
    Progress();
  }

  const auto Points = static_cast<size_t>(Intervals) + 1;
  std::vector<double> Dens(Points);
  const double Scale = 1.0 / (static_cast<double>(n) * std::sqrt(2.0 * std::numbers::pi));
  const double Step_u = (High - Low) / Intervals;
  for (size_t j = 0; j < Points; ++j) {
    const double u = Low + static_cast<double>(j) * Step_u;
    double Sum = 0.0;
    for (size_t i = 0; i < nn; ++i) {
      const double z = (u - x[i]) / b[i];
      // Each kernel is divided by its own b[i]. After Scale each one integrates to 1/n, so the
      // estimate integrates to 1.
      Sum += std::exp(-0.5 * z * z) / b[i];
    }
    Dens[j] = Scale * Sum;
    Progress();
  }
  const auto Max = std::max_element(Dens.begin(), Dens.end());
  const auto Min = std::min_element(Dens.begin(), Dens.end());
  Density.Resize(Intervals + 1);
  Density.WriteValues(1, Dens);
  // The positions are 1-based. max_element and min_element report the first occurrence on ties.
  MinIx = static_cast<int32_t>(Min - Dens.begin()) + 1;
  MaxIx = static_cast<int32_t>(Max - Dens.begin()) + 1;
  return 0;
}

}  // namespace vexa
