// Vexa_math2: smoothing, derivatives, kernel filters, windowed-sinc kernels
// and the zero-phase Chebyshev filter.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "analysis/Vexa_filters.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_ranges.h"
#include "foundation/Vexa_storage.h"
#include "foundation/internal/Vexa_statcore.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"

namespace vexa {

namespace {

[[noreturn]] void Fail(const char* Routine, const char* Text) {
  throw EVexaMath2Error(RoutineMessage(Routine, Text));
}

// ---------------------------------------------------------------- weight tables

/// One row of integer weights c_0 … c_h and the divisor N, reduced by the gcd
/// of all of them.
struct TWeightRow {
  std::array<int32_t, 13> c{};
  int32_t N = 1;
};

constexpr int32_t Gcd(int32_t a, int32_t b) {
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  while (b != 0) {
    const int32_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

constexpr TWeightRow Reduced(TWeightRow Row, int32_t h) {
  int32_t g = Row.N;
  for (int32_t i = 0; i <= h; ++i) {
    g = Gcd(g, Row.c[static_cast<size_t>(i)]);
  }
  if (g > 1) {
    for (int32_t i = 0; i <= h; ++i) {
      Row.c[static_cast<size_t>(i)] /= g;
    }
    Row.N /= g;
  }
  return Row;
}

/// Savitzky–Golay quadratic smoothing: c_i = 3h² + 3h − 1 − 5i²,
/// N = (2h + 3)(2h + 1)(2h − 1)/3.
constexpr TWeightRow SmoothRow(int32_t h) {
  TWeightRow Row;
  for (int32_t i = 0; i <= h; ++i) {
    Row.c[static_cast<size_t>(i)] = 3 * h * h + 3 * h - 1 - 5 * i * i;
  }
  Row.N = (2 * h + 3) * (2 * h + 1) * (2 * h - 1) / 3;
  return Reduced(Row, h);
}

/// Quadratic second derivative: c_i = 3i² − h(h + 1), N = Σ_k c_|k|·k² / 2.
constexpr TWeightRow SecondDerivRow(int32_t h) {
  TWeightRow Row;
  int32_t Moment = 0;
  for (int32_t i = 0; i <= h; ++i) {
    Row.c[static_cast<size_t>(i)] = 3 * i * i - h * (h + 1);
    Moment += (i == 0 ? 1 : 2) * Row.c[static_cast<size_t>(i)] * i * i;
  }
  Row.N = Moment / 2;
  return Reduced(Row, h);
}

template <TWeightRow (*Make)(int32_t)>
constexpr std::array<TWeightRow, 11> MakeTable() {
  std::array<TWeightRow, 11> Table{};
  for (int32_t h = 2; h <= 12; ++h) {
    Table[static_cast<size_t>(h - 2)] = Make(h);
  }
  return Table;
}

/// Rows for the windows 5, 7, …, 25 (index h − 2).
constexpr std::array<TWeightRow, 11> kSmoothWeights = MakeTable<SmoothRow>();
constexpr std::array<TWeightRow, 11> kSecondDerivWeights = MakeTable<SecondDerivRow>();

static_assert(kSmoothWeights[0].N == 35 && kSmoothWeights[0].c[0] == 17 && kSmoothWeights[0].c[1] == 12 &&
              kSmoothWeights[0].c[2] == -3);
static_assert(kSmoothWeights[1].N == 21 && kSmoothWeights[1].c[0] == 7 && kSmoothWeights[1].c[3] == -2);
static_assert(kSecondDerivWeights[0].N == 7 && kSecondDerivWeights[0].c[0] == -2 &&
              kSecondDerivWeights[0].c[2] == 2);
static_assert(kSecondDerivWeights[1].N == 42 && kSecondDerivWeights[1].c[0] == -4 &&
              kSecondDerivWeights[1].c[3] == 5);

// ---------------------------------------------------------------- common frame

enum TWindowKind { wkMoving, wkSmoothPoly, wkSecondDeriv, wkFirstDeriv };

/// The checks of the window filters in their order; returns the validated
/// range.
void CheckWindowFilter(const char* Routine, TWindowKind Kind, const TVector* SourceVec, const TVector* DestVec,
                       int32_t& first, int32_t& last, int32_t window) {
  if (SourceVec == nullptr || DestVec == nullptr) {
    Fail(Routine, "either SourceVec or DestVec is undefined");
  }
  MakeValidElemRangeOfVector(first, last, SourceVec->NrOfElem());
  if (int64_t{last} - first < window) {
    switch (Kind) {
      case wkMoving:
        Fail(Routine, "specified range for smoothing is smaller than the length of the smoothing windows");
      case wkFirstDeriv:
        Fail(Routine, "specified range for calculation is smaller than the length of the polynomial");
      default:
        Fail(Routine, "specified range for smoothing is smaller than the length of the polynomial");
    }
  }
  if (Kind == wkMoving) {
    if (window <= 2) {
      Fail(Routine, "length of smoothing window is out of range");
    }
    if (window % 2 == 0) {
      Fail(Routine, "length of smoothing window must be odd");
    }
  } else {
    if (window < 5 || window > 25) {
      Fail(Routine, "length of polynomial is out of range");
    }
    if (window % 2 == 0) {
      Fail(Routine, "length of polynomial must be odd");
    }
  }
}

/// Runs the frame: Compute(x, Out) receives the source range x (0-based)
/// and fills Out[h … L − h − 1]; the edges are filled and the result
/// written to DestVec from element 1.
template <class TCompute>
void RunWindowFilter(const char* Routine, TWindowKind Kind, const TVector* SourceVec, int32_t first,
                     int32_t last, TVector* DestVec, int32_t window, TCompute&& Compute) {
  CheckWindowFilter(Routine, Kind, SourceVec, DestVec, first, last, window);
  const auto x = SourceVec->Values().subspan(static_cast<size_t>(first - 1),
                                             static_cast<size_t>(last - first + 1));
  const size_t L = x.size();
  const size_t h = static_cast<size_t>(window / 2);
  std::vector<double> Out(L);
  Compute(x, h, std::span<double>(Out));
  std::fill_n(Out.begin(), h, Out[h]);
  std::fill(Out.end() - static_cast<ptrdiff_t>(h), Out.end(), Out[L - 1 - h]);
  DestVec->WriteValues(1, Out);
}

/// Window sums with every finite value in a compensated running sum
/// (Neumaier) and the non-finite ones counted, so a NaN or an infinity that
/// leaves the window leaves no trace.
class TSlidingSum {
public:
  void Add(double v) noexcept { Update(v, +1); }
  void Remove(double v) noexcept { Update(-v, -1); }
  double Value() const noexcept {
    if (FNaN > 0 || (FPosInf > 0 && FNegInf > 0)) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    if (FPosInf > 0) {
      return std::numeric_limits<double>::infinity();
    }
    if (FNegInf > 0) {
      return -std::numeric_limits<double>::infinity();
    }
    return FSum + FComp;
  }

private:
  void Update(double v, int32_t Dir) noexcept {
    if (std::isnan(v)) {
      FNaN += Dir;
    } else if (std::isinf(v)) {
      // v carries the sign of the change; the value's own sign is v·Dir.
      ((v > 0) == (Dir > 0) ? FPosInf : FNegInf) += Dir;
    } else {
      const double t = FSum + v;
      if (std::fabs(FSum) >= std::fabs(v)) {
        FComp += (FSum - t) + v;
      } else {
        FComp += (v - t) + FSum;
      }
      FSum = t;
    }
  }
  double FSum = 0, FComp = 0;
  int64_t FNaN = 0, FPosInf = 0, FNegInf = 0;
};

/// Windows up to this length are summed directly; longer ones slide.
constexpr size_t kDirectWindow = 64;

/// Box sums of w values: Out[j] = Σ x[j … j + w − 1] for j = 0 … n − w.
void BoxSums(std::span<const double> x, size_t w, std::span<double> Out) {
  TSlidingSum s;
  for (size_t i = 0; i < w; ++i) {
    s.Add(x[i]);
  }
  Out[0] = s.Value();
  for (size_t j = 1; j + w <= x.size(); ++j) {
    s.Add(x[j + w - 1]);
    s.Remove(x[j - 1]);
    Out[j] = s.Value();
  }
}

/// Σ c_|k|·x_k over the window around x[e], weights given for 0 … h.
inline double SymmetricSum(const double* xc, const int32_t* c, size_t h) {
  double s = 0.0;
  for (size_t k = h; k > 0; --k) {
    s += static_cast<double>(c[k]) * xc[-static_cast<ptrdiff_t>(k)];
  }
  for (size_t k = 0; k <= h; ++k) {
    s += static_cast<double>(c[k]) * xc[k];
  }
  return s;
}

/// The filter body of the symmetric weight rows in Table (row h − 2 for the
/// half window h): each inner element the weighted sum divided by the row's N.
auto SymmetricRowFilter(const std::array<TWeightRow, 11>& Table) {
  return [&Table](std::span<const double> x, size_t h, std::span<double> Out) {
    const TWeightRow& Row = Table[h - 2];
    const auto N = static_cast<double>(Row.N);
    for (size_t e = h; e + h < x.size(); ++e) {
      Out[e] = SymmetricSum(x.data() + e, Row.c.data(), h) / N;
    }
  };
}

}  // namespace

// ---------------------------------------------------------------- window filters

void MovingAverageSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                         int32_t window) {
  RunWindowFilter("MovingAverageSmooth", wkMoving, SourceVec, first, last, DestVec, window,
                  [window](std::span<const double> x, size_t h, std::span<double> Out) {
                    const size_t w = 2 * h + 1;
                    const auto Div = static_cast<double>(window);
                    if (w <= kDirectWindow) {
                      for (size_t e = h; e + h < x.size(); ++e) {
                        double s = 0.0;
                        for (size_t k = e - h; k <= e + h; ++k) {
                          s += x[k];
                        }
                        Out[e] = s / Div;
                      }
                      return;
                    }
                    std::vector<double> Sums(x.size() - w + 1);
                    BoxSums(x, w, Sums);
                    for (size_t j = 0; j < Sums.size(); ++j) {
                      Out[j + h] = Sums[j] / Div;
                    }
                  });
}

void WeightedAverageSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                           int32_t window) {
  RunWindowFilter("WeightedAverageSmooth", wkMoving, SourceVec, first, last, DestVec, window,
                  [window](std::span<const double> x, size_t h, std::span<double> Out) {
                    const double Scale = 4.0 / (static_cast<double>(window + 1) * static_cast<double>(window + 1));
                    if (2 * h + 1 <= kDirectWindow) {
                      for (size_t e = h; e + h < x.size(); ++e) {
                        double s = 0.0;
                        for (size_t k = e - h; k <= e + h; ++k) {
                          const size_t d = k < e ? e - k : k - e;
                          s += static_cast<double>(h + 1 - d) * x[k];
                        }
                        Out[e] = s * Scale;
                      }
                      return;
                    }
                    // Triangle of h + 1 − |k| = box of h + 1 convolved with box of h + 1.
                    const size_t b = h + 1;
                    std::vector<double> Box(x.size() - b + 1);
                    BoxSums(x, b, Box);
                    std::vector<double> Tri(Box.size() - b + 1);
                    BoxSums(Box, b, Tri);
                    for (size_t j = 0; j < Tri.size(); ++j) {
                      Out[j + h] = Tri[j] * Scale;
                    }
                  });
}

void MovingMedianSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                        int32_t window) {
  RunWindowFilter("MovingMedianSmooth", wkMoving, SourceVec, first, last, DestVec, window,
                  [](std::span<const double> x, size_t h, std::span<double> Out) {
                    // The median of an odd window is the value of rank h in the
                    // order with NaN last. The window lives in an ordered
                    // multiset; a marker iterator stays on rank h while values
                    // enter and leave (node handles are reused: no allocation
                    // per step).
                    using TSet = std::multiset<double, statcore_detail::TNaNLastLess>;
                    const statcore_detail::TNaNLastLess Less;
                    const size_t w = 2 * h + 1;
                    TSet Window(x.begin(), x.begin() + static_cast<ptrdiff_t>(w));
                    auto Mid = std::next(Window.begin(), static_cast<ptrdiff_t>(h));
                    Out[h] = *Mid;
                    for (size_t e = h + 1; e + h < x.size(); ++e) {
                      const double Leaving = x[e - h - 1];
                      const double Entering = x[e + h];
                      // Rank of Mid once Leaving is out: h − 1, or h.
                      size_t Rank = h;
                      TSet::iterator Out1;
                      if (Less(Leaving, *Mid)) {
                        Out1 = Window.find(Leaving);
                        Rank = h - 1;
                      } else if (Less(*Mid, Leaving)) {
                        Out1 = Window.find(Leaving);
                      } else {
                        Out1 = Mid;
                        ++Mid;  // rank h + 1 now, rank h after the removal
                      }
                      auto Node = Window.extract(Out1);
                      Node.value() = Entering;
                      // Equal keys go after the existing ones: right of Mid.
                      if (Less(Entering, *Mid)) {
                        ++Rank;
                      }
                      Window.insert(std::move(Node));
                      if (Rank > h) {
                        --Mid;
                      } else if (Rank < h) {
                        ++Mid;
                      }
                      Out[e] = *Mid;
                    }
                  });
}

void PolynomialSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                      int32_t window) {
  RunWindowFilter("PolynomialSmooth", wkSmoothPoly, SourceVec, first, last, DestVec, window,
                  SymmetricRowFilter(kSmoothWeights));
}

void SecondDeriv(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec, int32_t window) {
  RunWindowFilter("SecondDeriv", wkSecondDeriv, SourceVec, first, last, DestVec, window,
                  SymmetricRowFilter(kSecondDerivWeights));
}

void FirstDeriv(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec, int32_t window) {
  RunWindowFilter("FirstDeriv", wkFirstDeriv, SourceVec, first, last, DestVec, window,
                  [](std::span<const double> x, size_t h, std::span<double> Out) {
                    const auto hh = static_cast<double>(h);
                    const double N = hh * (hh + 1) * (2 * hh + 1) / 3;
                    for (size_t e = h; e + h < x.size(); ++e) {
                      double s = 0.0;
                      for (size_t k = h; k > 0; --k) {
                        s += -static_cast<double>(k) * x[e - k];
                      }
                      for (size_t k = 1; k <= h; ++k) {
                        s += static_cast<double>(k) * x[e + k];
                      }
                      Out[e] = s / N;
                    }
                  });
}

// ---------------------------------------------------------------- kernel filter

void MovingKernelFilter(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                        const TVector* FilterKernel) {
  const char* const Routine = "MovingKernelfilter";
  if (SourceVec == nullptr || DestVec == nullptr || FilterKernel == nullptr) {
    Fail(Routine, "SourceVec, DestVec and/or FilterKernel is undefined");
  }
  MakeValidElemRangeOfVector(first, last, SourceVec->NrOfElem());
  const auto Kernel = FilterKernel->Values();
  const size_t K = Kernel.size();
  if (int64_t{last} - first < static_cast<int64_t>(K)) {
    Fail(Routine, "specified range for smoothing is smaller than the length of the kernel");
  }
  const auto x = SourceVec->Values().subspan(static_cast<size_t>(first - 1),
                                             static_cast<size_t>(last - first + 1));
  const size_t L = x.size();
  // Padded copy: Pad[j] = x(clamp(j − Before)), so output b (0-based) is
  // Σ_i Pad[b + i]·kernel[i].
  const size_t Before = K / 2;
  const size_t After = K - 1 - Before;
  std::vector<double> Pad(L + K - 1);
  std::fill_n(Pad.begin(), Before, x[0]);
  std::copy(x.begin(), x.end(), Pad.begin() + static_cast<ptrdiff_t>(Before));
  std::fill_n(Pad.begin() + static_cast<ptrdiff_t>(Before + L), After, x[L - 1]);
  std::vector<double> Out(L);
  const double* k = Kernel.data();
  for (size_t b = 0; b < L; ++b) {
    const double* p = Pad.data() + b;
    double s = 0.0;
    for (size_t i = 0; i < K; ++i) {
      s += p[i] * k[i];
    }
    Out[b] = s;
  }
  DestVec->Resize(SourceVec->NrOfElem());
  DestVec->WriteValues(1, Out);
}

// ---------------------------------------------------------------- sinc kernels

namespace {

/// Kernel storage of M values, or false (M ≤ 0 or refused): never raises.
bool AllocKernel(int32_t M, std::vector<double>& Kernel) {
  if (M <= 0 || !StorageFits(static_cast<uint64_t>(M) * sizeof(double))) {
    return false;
  }
  try {
    Kernel.assign(static_cast<size_t>(M), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

double CleanCutoff(double fc) { return std::isnan(fc) ? 0.0 : std::clamp(fc, 0.0, 0.5); }

void SincLP(int32_t M, double fc, int32_t WinType, std::vector<double>& Kernel) {
  fc = CleanCutoff(fc);
  const int32_t c = M / 2;
  const double TwoPi = 2 * std::numbers::pi;
  const double M1 = static_cast<double>(M) + 1;
  for (int32_t i = 0; i < M; ++i) {
    const int32_t d = i - c;
    double v = d == 0 ? TwoPi * fc : std::sin(TwoPi * fc * d) / d;
    const double a = static_cast<double>(i) + 1;
    if (WinType == 1) {
      v *= 0.54 - 0.46 * std::cos(TwoPi * a / M1);
    } else if (WinType == 2) {
      v *= 0.42 - 0.5 * std::cos(TwoPi * a / M1) + 0.08 * std::cos(2 * TwoPi * a / M1);
    }
    Kernel[static_cast<size_t>(i)] = v;
  }
  double Sum = 0.0;
  for (const double v : Kernel) {
    Sum += v;
  }
  if (Sum != 0.0) {
    for (double& v : Kernel) {
      v /= Sum;
    }
  }
}

void Invert(int32_t M, std::vector<double>& Kernel) {
  for (double& v : Kernel) {
    v = -v;
  }
  Kernel[static_cast<size_t>(M / 2)] += 1.0;
}

void SincHP(int32_t M, double fc, int32_t WinType, std::vector<double>& Kernel) {
  SincLP(M, fc, WinType, Kernel);
  Invert(M, Kernel);
}

bool SincBS(int32_t M, double f1, double f2, int32_t WinType, std::vector<double>& Kernel) {
  f1 = CleanCutoff(f1);
  f2 = CleanCutoff(f2);
  if (f1 > f2) {
    std::swap(f1, f2);
  }
  std::vector<double> High;
  if (!AllocKernel(M, High)) {
    return false;
  }
  SincLP(M, f1, WinType, Kernel);
  SincHP(M, f2, WinType, High);
  for (size_t i = 0; i < Kernel.size(); ++i) {
    Kernel[i] += High[i];
  }
  return true;
}

/// Builds the kernel aside and hands it to the array (empty on failure).
template <class TBuild>
void ToArray(int32_t M, TDoubleArray& Kernel, TBuild&& Build) {
  std::vector<double> K;
  if (!AllocKernel(M, K) || !Build(K)) {
    Kernel.clear();
    return;
  }
  Kernel.swap(K);
}

/// Builds the kernel aside and writes it to the vector (unchanged on failure).
template <class TBuild>
void ToVector(int32_t M, TVector* Kernel, TBuild&& Build) {
  std::vector<double> K;
  if (Kernel == nullptr || !AllocKernel(M, K) || !Build(K)) {
    return;
  }
  try {
    Kernel->Resize(M);
  } catch (const EVexaError&) {
    return;
  }
  Kernel->WriteValues(1, K);
}

}  // namespace

void CalcSincLPKernel(int32_t M, double fc, int32_t WinType, TDoubleArray& Kernel) {
  ToArray(M, Kernel, [&](std::vector<double>& K) { return SincLP(M, fc, WinType, K), true; });
}
void CalcSincLPKernel(int32_t M, double fc, int32_t WinType, TVector* Kernel) {
  ToVector(M, Kernel, [&](std::vector<double>& K) { return SincLP(M, fc, WinType, K), true; });
}
void CalcSincHPKernel(int32_t M, double fc, int32_t WinType, TDoubleArray& Kernel) {
  ToArray(M, Kernel, [&](std::vector<double>& K) { return SincHP(M, fc, WinType, K), true; });
}
void CalcSincHPKernel(int32_t M, double fc, int32_t WinType, TVector* Kernel) {
  ToVector(M, Kernel, [&](std::vector<double>& K) { return SincHP(M, fc, WinType, K), true; });
}
void CalcSincBSKernel(int32_t M, double f1, double f2, int32_t WinType, TDoubleArray& Kernel) {
  ToArray(M, Kernel, [&](std::vector<double>& K) { return SincBS(M, f1, f2, WinType, K); });
}
void CalcSincBSKernel(int32_t M, double f1, double f2, int32_t WinType, TVector* Kernel) {
  ToVector(M, Kernel, [&](std::vector<double>& K) { return SincBS(M, f1, f2, WinType, K); });
}
void CalcSincBPKernel(int32_t M, double f1, double f2, int32_t WinType, TDoubleArray& Kernel) {
  ToArray(M, Kernel, [&](std::vector<double>& K) { return SincBS(M, f1, f2, WinType, K) && (Invert(M, K), true); });
}
void CalcSincBPKernel(int32_t M, double f1, double f2, int32_t WinType, TVector* Kernel) {
  ToVector(M, Kernel, [&](std::vector<double>& K) { return SincBS(M, f1, f2, WinType, K) && (Invert(M, K), true); });
}

// ---------------------------------------------------------------- Chebyshev

void CalcChebFilterCoeffs(int32_t NPoles, bool HighPass, double fc, double Ripple, double& A0,
                          TMatrix* Coeffs) {
  const char* const Routine = "CalcChebFilterCoeffs";
  if (Coeffs == nullptr) {
    Fail(Routine, "coefficient matrix is undefined");
  }
  if (NPoles % 2 != 0) {
    Fail(Routine, "NPoles must be even");
  }
  if (NPoles < 2 || NPoles > 20) {
    Fail(Routine, "invalid number of poles");
  }
  if (!(Ripple >= 0.0 && Ripple <= 29.0)) {
    Fail(Routine, "invalid Ripple value");
  }
  if (!(fc > 0.0 && fc < 0.5)) {
    Fail(Routine, "invalid cutoff frequency");
  }
  const double pi = std::numbers::pi;
  const double NP = NPoles;
  std::array<double, 23> A{}, B{}, TA{}, TB{};
  A[2] = 1.0;
  B[2] = 1.0;
  for (int32_t p = 1; p <= NPoles / 2; ++p) {
    const double Angle = pi / (2 * NP) + (p - 1) * pi / NP;
    double RP = -std::cos(Angle);
    double IP = std::sin(Angle);
    if (Ripple != 0.0) {
      const double q = 100.0 / (100.0 - Ripple);
      const double ES = std::sqrt(q * q - 1);
      const double VX = std::log(1 / ES + std::sqrt(1 / (ES * ES) + 1)) / NP;
      double KX = std::log(1 / ES + std::sqrt(1 / (ES * ES) - 1)) / NP;
      KX = std::cosh(KX);
      RP = RP * std::sinh(VX) / KX;
      IP = IP * std::cosh(VX) / KX;
    }
    const double T = 2 * std::tan(0.5);
    const double W = 2 * pi * fc;
    const double M = RP * RP + IP * IP;
    double D = 4 - 4 * RP * T + M * T * T;
    const double X0 = T * T / D;
    const double X1 = 2 * T * T / D;
    const double X2 = T * T / D;
    const double Y1 = (8 - 2 * M * T * T) / D;
    const double Y2 = (-4 - 4 * RP * T - M * T * T) / D;
    const double K = HighPass ? -std::cos(W / 2 + 0.5) / std::cos(W / 2 - 0.5)
                              : std::sin(0.5 - W / 2) / std::sin(W / 2 + 0.5);
    D = 1 + Y1 * K - Y2 * K * K;
    const double a0 = (X0 - X1 * K + X2 * K * K) / D;
    double a1 = (-2 * X0 * K + X1 + X1 * K * K - 2 * X2 * K) / D;
    const double a2 = (X0 * K * K - X1 * K + X2) / D;
    double b1 = (2 * K + Y1 + Y1 * K * K - 2 * Y2 * K) / D;
    const double b2 = (-K * K - Y1 * K + Y2) / D;
    if (HighPass) {
      a1 = -a1;
      b1 = -b1;
    }
    TA = A;
    TB = B;
    for (size_t i = 2; i <= 22; ++i) {
      A[i] = a0 * TA[i] + a1 * TA[i - 1] + a2 * TA[i - 2];
      B[i] = TB[i] - b1 * TB[i - 1] - b2 * TB[i - 2];
    }
  }
  B[2] = 0.0;
  for (size_t i = 0; i <= 20; ++i) {
    A[i] = A[i + 2];
    B[i] = -B[i + 2];
  }
  double SA = 0.0, SB = 0.0;
  for (size_t i = 0; i <= 20; ++i) {
    const double Sign = HighPass && i % 2 == 1 ? -1.0 : 1.0;
    SA += A[i] * Sign;
    SB += B[i] * Sign;
  }
  const double Gain = SA / (1 - SB);
  for (size_t i = 0; i <= 20; ++i) {
    A[i] /= Gain;
  }
  Coeffs->Resize(2, NPoles);
  for (int32_t r = 1; r <= NPoles; ++r) {
    Coeffs->SetElem(1, r, A[static_cast<size_t>(r)]);
    Coeffs->SetElem(2, r, B[static_cast<size_t>(r)]);
  }
  A0 = A[0];
}

namespace {

/// The two passes of ChebychevFilter. Sample j (1-based, element first + j − 1)
/// is Src[j − 1] for 1 ≤ j ≤ Avail and 0 otherwise. One buffer Buf holds
/// y[k] (k = 1 … N) at Buf[k + P] with P zeros on each side; the backward
/// pass then stores z[k] at Buf[k + 2P + 1], where y[k + P + 1] was (no
/// longer read), with z = 0 past N in the P positions after Buf[N + 2P + 1].
struct TChebWork {
  size_t P;
  size_t m;
  double A0;
  const double* a;
  const double* b;
  const double* Src;
  size_t Avail;
  size_t N;
  double* Buf;
};

/// Both recursions; PC is the number of coefficient rows when it is known
/// at compile time (the usual pole counts), 0 for any other.
template <size_t PC>
void ChebPasses(const TChebWork& w) {
  const size_t P = PC != 0 ? PC : w.P;
  const size_t m = w.m, N = w.N;
  const double A0 = w.A0;
  const double* a = w.a;
  const double* b = w.b;
  double* Y = w.Buf;
  // Forward: y[k] = A0·x[k − m] + Σ a[r]·x[k − m − r] + b[r]·y[k − r]. Where
  // every sample read lies in 1 … Avail they come straight from Src.
  const auto Sample = [&](size_t k, size_t r) {
    // x[k − m − r] without forming a negative index
    return k >= m + r + 1 && k - m - r <= w.Avail ? w.Src[k - m - r - 1] : 0.0;
  };
  const size_t FastLo = m + P + 1;
  const size_t FastHi = std::min(N, w.Avail + m);
  const auto Checked = [&](size_t k) {
    const double* yk = Y + (k + P);
    double s = A0 * Sample(k, 0);
    for (size_t r = 1; r <= P; ++r) {
      s += a[r] * Sample(k, r) + b[r] * yk[-static_cast<ptrdiff_t>(r)];
    }
    Y[k + P] = s;
  };
  size_t k = 1;
  for (; k <= N && k < FastLo; ++k) {
    Checked(k);
  }
  for (; k <= FastHi; ++k) {
    const double* xk = w.Src + (k - m - 1);
    const double* yk = Y + (k + P);
    double s = A0 * xk[0];
    for (size_t r = 1; r <= P; ++r) {
      s += a[r] * xk[-static_cast<ptrdiff_t>(r)] + b[r] * yk[-static_cast<ptrdiff_t>(r)];
    }
    Y[k + P] = s;
  }
  for (; k <= N; ++k) {
    Checked(k);
  }
  // Backward: z[k] = A0·y[k] + Σ a[r]·y[k + r] + b[r]·z[k + r], down to the
  // first sample that is returned (k = m + 1); the ones below it feed
  // nothing that is.
  for (size_t j = N; j >= m + 1; --j) {
    const double* yk = Y + (j + P);
    const double* zk = Y + (j + 2 * P + 1);
    double s = A0 * yk[0];
    for (size_t r = 1; r <= P; ++r) {
      s += a[r] * yk[r] + b[r] * zk[r];
    }
    Y[j + 2 * P + 1] = s;
  }
}

}  // namespace

void ChebychevFilter(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec, double A0,
                     const TMatrix* Coeffs) {
  const char* const Routine = "ChebychevFilter";
  if (SourceVec == nullptr || DestVec == nullptr) {
    Fail(Routine, "either SourceVec or DestVec is undefined");
  }
  if (Coeffs == nullptr) {
    Fail(Routine, "coefficient matrix is undefined");
  }
  MakeValidElemRangeOfVector(first, last, SourceVec->NrOfElem());
  const size_t P = static_cast<size_t>(Coeffs->NrOfRows());
  std::vector<double> a(P + 1), b(P + 1);
  for (size_t r = 1; r <= P; ++r) {
    a[r] = Coeffs->Elem(1, static_cast<int32_t>(r));
    b[r] = Coeffs->Elem(2, static_cast<int32_t>(r));
  }
  const size_t m = P + 1;
  const size_t L = static_cast<size_t>(last - first + 1);
  const size_t N = L + 2 * m;  // work positions 1 … N
  // The signal as seen by the recursion, shifted so that element first is
  // sample 1: samples 1 … L + m come from the source (0 beyond the vector),
  // samples ≤ 0 are 0.
  const auto Src = SourceVec->Values();
  const size_t Avail = std::min<size_t>(L + m, Src.size() - static_cast<size_t>(first - 1));
  // One buffer for both passes, zeroed only where the passes read padding.
  const size_t Size = N + 3 * P + 2;
  const std::unique_ptr<double[]> Buf = std::make_unique_for_overwrite<double[]>(Size);
  std::fill_n(Buf.get(), P + 1, 0.0);                 // y[k] for k ≤ 0
  std::fill_n(Buf.get() + N + P + 1, 2 * P + 1, 0.0);  // y past N, then z past N
  const TChebWork Work{P, m, A0, a.data(), b.data(), Src.data() + (first - 1), Avail, N, Buf.get()};
  switch (P) {
    case 2: ChebPasses<2>(Work); break;
    case 4: ChebPasses<4>(Work); break;
    case 6: ChebPasses<6>(Work); break;
    case 8: ChebPasses<8>(Work); break;
    case 10: ChebPasses<10>(Work); break;
    default: ChebPasses<0>(Work); break;
  }
  // z[m + 1 … m + L] are Dest[first … last].
  DestVec->WriteValues(first, std::span<const double>(Buf.get() + (m + 1) + 2 * P + 1, L));
}

}  // namespace vexa
