// The random generator with an arbitrary distribution.

#include <algorithm>
#include <cmath>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_random.h"
#include "statistics/Vexa_statis.h"
#include "statistics/Vexa_statis_randgen.h"

namespace vexa {

namespace {

// Bounds applied by SetResolution; R ≥ 10 lets Random index and divide by R.
constexpr int32_t kMinResolution = 10;
constexpr int32_t kMaxResolution = 4000;
/// Candidates drawn by one call of Random before the last one is taken.
constexpr int32_t kMaxCandidates = 100001;

}  // namespace

// FResolution still holds its initial 500 here, so the table starts with 500 weights of 1.
TRandGen::TRandGen(TComponent* AOwner) : TComponent(AOwner) {
  ResizeStorage<EVexaStatisError>(*this, FDistVec, {FResolution}, sNotEnoughMemoryOnHeap);
  std::fill(FDistVec.begin(), FDistVec.end(), 1.0);
}

// FResolution changes only after ResizeStorage succeeds, so a failed resize leaves the resolution
// consistent with the table.
void TRandGen::SetResolution(int32_t Value) {
  const int32_t R = std::clamp(Value, kMinResolution, kMaxResolution);
  ResizeStorage<EVexaStatisError>(*this, FDistVec, {R}, sNotEnoughMemory);
  std::fill(FDistVec.begin(), FDistVec.end(), 1.0);
  FResolution = R;
}

// Idx is 1-based; point Idx is stored at FDistVec[Idx − 1].
double TRandGen::Probability(int32_t Idx) const {
  if (Idx < 1 || Idx > FResolution) {
    return 0.0;
  }
  return FDistVec[static_cast<size_t>(Idx - 1)];
}

void TRandGen::SetProbability(int32_t Idx, double Value) {
  if (Idx < 1 || Idx > FResolution) {
    return;
  }
  // NaN fails both comparisons and stores 0.
  double v = 0.0;
  if (Value > 1.0) {
    v = 1.0;
  } else if (Value > 0.0) {
    v = Value;
  }
  FDistVec[static_cast<size_t>(Idx - 1)] = v;
}

// Example: borders 0 and 10 with R = 10 give Lambda(3) = GridX(2) = 2.
double TRandGen::Lambda(int32_t ix) const {
  if (ix <= 0) {
    return FLowBorder;
  }
  if (ix > FResolution) {
    return FHighBorder;
  }
  return GridX(ix - 1);
}

double TRandGen::GridX(int32_t i) const {
  return FLowBorder + static_cast<double>(i) * (FHighBorder - FLowBorder) / static_cast<double>(FResolution);
}

int32_t TRandGen::IndexOfLambda(double Lambda) const {
  if (std::isnan(Lambda) || Lambda < FLowBorder) {
    return 0;
  }
  // Equal borders would divide by zero below.
  if (FLowBorder == FHighBorder) {
    return Lambda == FHighBorder ? 1 : FResolution + 1;
  }
  if (Lambda >= FHighBorder) {
    return FResolution + 1;
  }
  // LowBorder ≤ Lambda < HighBorder: the quotient lies in [0, R] up to
  // rounding (or is NaN with infinite borders); the clamp keeps it in 1…R.
  const double q =
      std::floor((Lambda - FLowBorder) * static_cast<double>(FResolution) / (FHighBorder - FLowBorder));
  // Example: borders 0 and 10 with R = 10 and Lambda = 2.5 give ⌊2.5⌋ + 1 = 3.
  return std::clamp(TruncToInt32(q) + 1, 1, FResolution);
}

// a picks a segment and b a position in it. The weight is linearly interpolated from point a to a
// + 1, or to 0 in the last segment. Example: weights 0.2 and 0.6 with b = 0.5 give w = 0.4, so the
// candidate is accepted with chance 0.4.
double TRandGen::Random() {
  const int32_t R = FResolution;
  const size_t Last = static_cast<size_t>(R - 1);
  int32_t a = 0;
  double b = 0.0;
  for (int32_t Count = 0; Count < kMaxCandidates; ++Count) {
    a = vexa::Random(R);
    b = vexa::Random();
    const auto k = static_cast<size_t>(a);
    const double w = k == Last ? FDistVec[k] * (1.0 - b) : FDistVec[k] + b * (FDistVec[k + 1] - FDistVec[k]);
    if (w >= 1.0 || w > vexa::Random()) {
      break;
    }
  }
  // a + b lies in [0, R), which maps onto [LowBorder, HighBorder).
  return FLowBorder + (static_cast<double>(a) + b) * (FHighBorder - FLowBorder) / static_cast<double>(R);
}

void TRandGen::Normalize() {
  const auto [MinIt, MaxIt] = std::minmax_element(FDistVec.begin(), FDistVec.end());
  const double Min = *MinIt;
  const double Range = *MaxIt - Min;
  // A range ≤ 0 means all weights are equal; dividing would give NaN.
  if (Range <= 0.0) {
    return;
  }
  for (double& v : FDistVec) {
    v = (v - Min) / Range;
  }
}

void TRandGen::Standardize() {
  const double Max = *std::max_element(FDistVec.begin(), FDistVec.end());
  // Weights are never negative, so a largest weight of 0 means all are 0.
  if (Max == 0.0) {
    return;
  }
  for (double& v : FDistVec) {
    v /= Max;
  }
}

template <class TDensity>
void TRandGen::FillFrom(TDensity Density) {
  for (int32_t i = 0; i < FResolution; ++i) {
    const double v = Density(GridX(i));
    // Clamping here keeps every stored weight finite and ≥ 0, which Random and Standardize rely
    // on.
    FDistVec[static_cast<size_t>(i)] = std::isfinite(v) && v > 0.0 ? v : 0.0;
  }
}

void TRandGen::NormalDistri(double m, double s) {
  // The Gaussian is left unnormalised, with peak 1 at x = m.
  FillFrom([m, s](double x) { return std::exp(-(x - m) * (x - m) / (2.0 * s * s)); });
}

void TRandGen::tDistri(int32_t df) {
  FillFrom([df](double x) { return tDistriDensity(x, df); });
}

void TRandGen::Chi2Distri(int32_t df) {
  FillFrom([df](double x) { return x < 0.0 ? 0.0 : Chi2DistriDensity(x, df); });
}

void TRandGen::FDistri(int32_t df1, int32_t df2) {
  FillFrom([df1, df2](double x) { return x <= 0.0 ? 0.0 : FDistriDensity(x, df1, df2); });
}

void TRandGen::WeibullDistri(double beta, double eta) {
  FillFrom([beta, eta](double x) { return WeibullDensity(x, beta, eta); });
}

void TRandGen::UniformDistri() {
  std::fill(FDistVec.begin(), FDistVec.end(), 1.0);
}

}  // namespace vexa
