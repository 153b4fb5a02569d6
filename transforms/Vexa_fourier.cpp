// Unit Vexa_fourier: TFastFourier on the engine of
// transforms/internal/Vexa_fft_detail.h.

#include "transforms/Vexa_fourier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Vexa_storage.h"
#include "platform/Vexa_intmath.h"
#include "transforms/internal/Vexa_fft_detail.h"

namespace vexa {

namespace {

// Suffix passed to ComponentMessage when SetSpectrumSize gets a size that ValidSize rejects.
constexpr char sNotPowerOf2[] = "\": data length must be power of 2";
// Exclusive bound: the largest accepted size is 2^23 points, which is 2^24 doubles of interleaved
// data.
constexpr int32_t kMaxSize = int32_t{1} << 24;

// a & (a − 1) clears the lowest set bit, so it is zero only when exactly one bit is set: 64 passes
// (64 & 63 = 0) and 96 fails (96 & 95 = 64). The a >= 1 test keeps out 0 and negatives.
bool ValidSize(int32_t a) { return a >= 1 && a < kMaxSize && (a & (a - 1)) == 0; }

/// Everything a size needs, made aside.
struct TSizeStorage {
  std::vector<double> Data, UserWgt, WinCache;
  std::unique_ptr<fourier_detail::TFftPlan> Plan;
};

// Builds every buffer for size n before the owner is touched. Callers swap the results in only
// after this returns, so a throw leaves the component as it was.
TSizeStorage MakeStorage(const TComponent& Owner, int32_t n, double UserWeight) {
  const auto N = static_cast<uint64_t>(n);
  // Data 2n, weights n, window cache n, work buffer 2n, twiddles < 2n doubles.
  const uint64_t Bytes = 8 * N * sizeof(double);
  // The listed parts add up to under 8n doubles, so Bytes is the estimate passed to the guard; for
  // n = 256 that is 2048 doubles.
  return GuardedAllocation<EVexaFourierError>(Owner, true, Bytes, [&] {
    TSizeStorage S;
    S.Data.assign(2 * N, 0.0);
    // UserWeight depends on the caller: 1.0 from the constructor and 0.0 from SetSpectrumSize.
    S.UserWgt.assign(N, UserWeight);
    S.WinCache.assign(N, 1.0);
    S.Plan = std::make_unique<fourier_detail::TFftPlan>();
    S.Plan->Build(N);
    return S;
  });
}

}  // namespace

// Takes its buffers by swap from MakeStorage, with size 256 and user weights 1. FCacheValid and
// MaxValuesValid keep their false defaults, so the first Transform fills the window cache.
TFastFourier::TFastFourier(TComponent* AOwner) : TComponent(AOwner) {
  TSizeStorage S = MakeStorage(*this, 256, 1.0);
  FData.swap(S.Data);
  FUserWgt.swap(S.UserWgt);
  FWinCache.swap(S.WinCache);
  FPlan = std::move(S.Plan);
  FNumData = 256;
}

TFastFourier::~TFastFourier() = default;

void TFastFourier::SetSpectrumSize(int32_t a) {
  // Checked before any allocation, so a rejected size changes nothing.
  if (!ValidSize(a)) {
    throw EVexaFourierError(ComponentMessage(*this, sNotPowerOf2));
  }
  TSizeStorage S = MakeStorage(*this, a, 0.0);
  // The old buffers end up in S and are freed when it leaves scope.
  FData.swap(S.Data);
  FUserWgt.swap(S.UserWgt);
  FWinCache.swap(S.WinCache);
  FPlan = std::move(S.Plan);
  FNumData = a;
  // The window cache and the extremes describe the old size and data, so both must be rebuilt.
  FCacheValid = false;
  MaxValuesValid = false;
}

// NaN is tested first because std::clamp returns a NaN unchanged, since both of its comparisons
// are false. For example, 1.7 stores 1 and −0.2 stores 0.
void TFastFourier::SetTukeyAlpha(double Value) { FTukAlpha = std::isnan(Value) ? 0.0 : std::clamp(Value, 0.0, 1.0); }

// ---------------------------------------------------------------- windows

const std::vector<double>& TFastFourier::WindowWeights() {
  // A cache hit needs the same window, and for fwTukey the same alpha as well. A size change is
  // caught through FCacheValid, which SetSpectrumSize clears.
  if (FCacheValid && FCacheWin == FWgtWin && (FWgtWin != fwTukey || FCacheAlpha == FTukAlpha)) {
    return FWinCache;
  }
  const int32_t n = FNumData;
  const double N = n;
  const double pi = std::numbers::pi;
  std::vector<double>& w = FWinCache;
  for (int32_t i = 1; i <= n; ++i) {
    // c runs from 1 − n/2 to n/2 and is 0 at i = n/2, where every cosine term is 1. Hamming gives
    // 0.543478261 + 0.456521739 = 1 there, and 0.086956522 at i = n, where Cos1 = −1.
    const double c = i - N / 2;
    const double Cos1 = std::cos(2 * pi * c / N);
    double v = 1.0;
    switch (FWgtWin) {
      case fwCos2: {
        const double t = std::cos(pi * c / N);
        v = t * t;
        break;
      }
      case fwGauss: {
        // u spans −3 … 3 across the block: at i = n, u = 3, so the weight there is exp(−4.5) ≈
        // 0.0111.
        const double u = 6 * c / N;
        v = std::exp(-u * u / 2);
        break;
      }
      case fwHamming:
        v = 0.543478261 + 0.456521739 * Cos1;
        break;
      case fwBlackman:
        v = 0.42659 + 0.49656 * Cos1 + 0.076848 * std::cos(4 * pi * c / N);
        break;
      case fwBlkmHarris:
        v = 0.35875 + 0.48829 * Cos1 + 0.14128 * std::cos(4 * pi * c / N) + 0.01168 * std::cos(6 * pi * c / N);
        break;
      case fwBlkmNuttall:
        v = 0.3635819 + 0.4891775 * Cos1 + 0.1365995 * std::cos(4 * pi * c / N) +
            0.0106411 * std::cos(6 * pi * c / N);
        break;
      case fwTukey: {
        // Both tapers measured from their own end, so the right one mirrors
        // the left for every alpha (element n gets 0).
        const double Edge = FTukAlpha * N / 2;
        // Edge = αn/2 points per side. For n = 8 and α = 0.5, Edge = 2: i = 1 and i = 7 get (1 −
        // cos(π/2))/2 = 0.5, i = 8 gets 0, and 2 … 6 keep 1. With α = 0 neither branch runs, so
        // the division by αN is never reached.
        if (i < Edge) {
          v = (1 - std::cos(2 * pi * i / (FTukAlpha * N))) / 2;
        } else if (i > N - Edge) {
          v = (1 - std::cos(2 * pi * (N - i) / (FTukAlpha * N))) / 2;
        }
        break;
      }
      default:
        break;
    }
    w[static_cast<size_t>(i - 1)] = v;
  }
  // Built from both ends toward the middle: n = 8 gives 0.25, 0.5, 0.75, 1, 1, 0.75, 0.5, 0.25.
  // The fill matters only for n = 1, where the loop runs zero times and the single weight stays 1.
  if (FWgtWin == fwTriangle) {
    std::fill(w.begin(), w.end(), 1.0);
    for (int32_t a = 1; a <= n / 2; ++a) {
      const double t = 2.0 * a / N;
      w[static_cast<size_t>(a - 1)] = t;
      w[static_cast<size_t>(n - a)] = t;
    }
  }
  FCacheValid = true;
  FCacheWin = FWgtWin;
  FCacheAlpha = FTukAlpha;
  return FWinCache;
}

// ---------------------------------------------------------------- transforms

void TFastFourier::Transform() {
  // The weights are applied as the first pass reads the data: the same
  // products as weighting the data first, without a pass of their own.
  const double* w = nullptr;
  // fwRectangle passes nullptr so the plan skips weighting. fwUserDef uses FUserWgt as is, which
  // is all zeros after SetSpectrumSize until SetWgtFunction fills it.
  if (FWgtWin != fwRectangle) {
    w = FWgtWin == fwUserDef ? FUserWgt.data() : WindowWeights().data();
  }
  FPlan->Forward(FData.data(), w);
  // The data now hold their transform, so the cached extremes are stale.
  MaxValuesValid = false;
}

void TFastFourier::InverseTransform() {
  // 1/n is a power of two: the scaled outputs are the exact quotients.
  FPlan->Inverse(FData.data(), 1.0 / FNumData);
  MaxValuesValid = false;
}

void TFastFourier::Clear() {
  std::fill(FData.begin(), FData.end(), 0.0);
  MaxValuesValid = false;
}

void TFastFourier::ClearReal() {
  // Interleaved layout: even indices hold real parts and odd indices hold imaginary parts.
  for (size_t i = 0; i < FData.size(); i += 2) FData[i] = 0.0;
  MaxValuesValid = false;
}

void TFastFourier::ClearImag() {
  for (size_t i = 1; i < FData.size(); i += 2) FData[i] = 0.0;
  MaxValuesValid = false;
}

// ---------------------------------------------------------------- elements

double TFastFourier::RealSpec(int32_t ix) const {
  // Element ix is 1-based: ix = 1 reads FData[0] and ix = n reads FData[2n − 2]. The imaginary
  // part sits one slot later.
  return ix >= 1 && ix <= FNumData ? FData[2 * static_cast<size_t>(ix - 1)] : 0.0;
}
void TFastFourier::SetRealSpec(int32_t ix, double Value) {
  if (ix >= 1 && ix <= FNumData) {
    FData[2 * static_cast<size_t>(ix - 1)] = Value;
    MaxValuesValid = false;
  }
}
double TFastFourier::ImagSpec(int32_t ix) const {
  return ix >= 1 && ix <= FNumData ? FData[2 * static_cast<size_t>(ix - 1) + 1] : 0.0;
}
void TFastFourier::SetImagSpec(int32_t ix, double Value) {
  if (ix >= 1 && ix <= FNumData) {
    FData[2 * static_cast<size_t>(ix - 1) + 1] = Value;
    MaxValuesValid = false;
  }
}
double TFastFourier::WgtFunction(int32_t ix) const {
  return ix >= 1 && ix <= FNumData ? FUserWgt[static_cast<size_t>(ix - 1)] : 0.0;
}
// Leaves MaxValuesValid alone, because the user weights affect only the next Transform and not the
// current data.
void TFastFourier::SetWgtFunction(int32_t ix, double Value) {
  if (ix >= 1 && ix <= FNumData) {
    FUserWgt[static_cast<size_t>(ix - 1)] = Value;
  }
}

// ---------------------------------------------------------------- frequencies

double TFastFourier::FreqOfLine(int32_t ix, double SampleTime) const {
  // !(SampleTime > 0) also rejects NaN. For example, n = 1024, SampleTime = 0.001 and ix = 1 give
  // 1/1.024 ≈ 0.977.
  if (!(SampleTime > 0) || ix < 1 || ix > FNumData / 2) {
    return 0.0;
  }
  return ix / (SampleTime * FNumData);
}

int32_t TFastFourier::LineOfFreq(double f, double SampleTime) const {
  if (!(SampleTime > 0)) {
    return 0;
  }
  const double v = f * FNumData * SampleTime;
  // Range-tested before rounding (NaN and infinities fail the test).
  if (!(v >= 0.5 && v <= FNumData / 2 + 0.5)) {
    return 0;
  }
  const int32_t Line = RoundToInt32(v);
  // Still needed after the range test: v = 0.5 rounds to 0, and with n = 2, v = 1.5 rounds to 2.
  return Line >= 1 && Line <= FNumData / 2 ? Line : 0;
}

// ---------------------------------------------------------------- spectral getters

namespace {
inline double Sq(double x) { return x * x; }
}  // namespace

// ix is a 0-based line, not a 1-based element. The term folds line ix with its mirror n − ix, so
// for n = 1024 PowerTerm(49) reads elements 50 and 976. Callers keep 0 ≤ ix ≤ n/2.
double TFastFourier::PowerTerm(int32_t ix) const {
  const double* d = FData.data();
  const size_t k = static_cast<size_t>(ix);
  if (ix == 0) {
    return Sq(d[0]) + Sq(d[1]);
  }
  const size_t m = static_cast<size_t>(FNumData - ix);
  return Sq(d[2 * k]) + Sq(d[2 * k + 1]) + Sq(d[2 * m]) + Sq(d[2 * m + 1]);
}

double TFastFourier::PowerSpec(int32_t ix) const {
  if (ix < 0 || ix > FNumData / 2) {
    return 0.0;
  }
  return PowerTerm(ix) / FNumData;
}

double TFastFourier::Magnitude(int32_t ix) const {
  const double* d = FData.data();
  if (ix == 0) {
    return std::sqrt(Sq(d[0]) + Sq(d[1])) / FNumData;
  }
  if (ix < 1 || ix > FNumData / 2) {
    return 0.0;
  }
  const size_t k = static_cast<size_t>(ix), m = static_cast<size_t>(FNumData - ix);
  // For real input X_{n−k} is the conjugate of X_k. The sum of the real parts and the difference
  // of the imaginary parts are then both doubled, and this returns 2|X_k|/n.
  return std::sqrt(Sq(d[2 * k] + d[2 * m]) + Sq(d[2 * k + 1] - d[2 * m + 1])) / FNumData;
}

double TFastFourier::Phase(int32_t ix) const {
  if (ix < 1 || ix > FNumData / 2) {
    return 0.0;
  }
  // Reads the 1-based element ix + 1, the same line that PowerSpec(ix) uses.
  const double re = FData[2 * static_cast<size_t>(ix)], im = FData[2 * static_cast<size_t>(ix) + 1];
  if (re != 0.0) {
    return std::atan(im / re);
  }
  return im > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}

double TFastFourier::FourSerCosCoeff(int32_t m) const {
  if (m == 0) {
    return FData[0] / FNumData;
  }
  if (m < 1 || m > FNumData / 2) {
    return 0.0;
  }
  return (FData[2 * static_cast<size_t>(m)] + FData[2 * static_cast<size_t>(FNumData - m)]) / FNumData;
}

double TFastFourier::FourSerSinCoeff(int32_t m) const {
  if (m < 1 || m > FNumData / 2) {
    return 0.0;
  }
  return (FData[2 * static_cast<size_t>(m) + 1] - FData[2 * static_cast<size_t>(FNumData - m) + 1]) / FNumData;
}

double TFastFourier::RMS(int32_t FirstIx, int32_t LastIx) const {
  const int32_t Half = FNumData / 2;
  FirstIx = std::clamp(FirstIx, 0, Half);
  LastIx = std::clamp(LastIx, 0, Half);
  if (FirstIx > LastIx) {
    std::swap(FirstIx, LastIx);
  }
  double Sum = 0.0;
  for (int32_t ix = FirstIx; ix <= LastIx; ++ix) {
    Sum += PowerTerm(ix);
  }
  // The 1/n is applied once, after the square root of the raw folded terms.
  return std::sqrt(Sum) / FNumData;
}

// ---------------------------------------------------------------- extremes

namespace {
/// Larger of the two; a NaN loses against a number.
inline double MaxOf(double Cur, double v) { return v > Cur || std::isnan(Cur) ? v : Cur; }
// Mirrors MaxOf: a NaN v never replaces a number, and a NaN seed gives way to the next value, so
// NaN survives only if every value is NaN.
inline double MinOf(double Cur, double v) { return v < Cur || std::isnan(Cur) ? v : Cur; }
}  // namespace

void TFastFourier::UpdateExtremes() {
  // Every method that changes the data clears MaxValuesValid, so the six getters share one O(n)
  // scan until the next change.
  if (MaxValuesValid) {
    return;
  }
  // Seeding with element 1 lets the loop start at k = 1 without a sentinel value.
  FMaxReal = FMinReal = FData[0];
  FMaxImag = FMinImag = FData[1];
  for (size_t k = 1; k < static_cast<size_t>(FNumData); ++k) {
    FMaxReal = MaxOf(FMaxReal, FData[2 * k]);
    FMinReal = MinOf(FMinReal, FData[2 * k]);
    FMaxImag = MaxOf(FMaxImag, FData[2 * k + 1]);
    FMinImag = MinOf(FMinImag, FData[2 * k + 1]);
  }
  // Starts at 0, which no power term goes below. For n = 2 the range 1 … 0 is empty, so 0 is
  // returned.
  FMaxPower = 0.0;
  for (int32_t ix = 1; ix <= FNumData / 2 - 1; ++ix) {
    FMaxPower = MaxOf(FMaxPower, PowerTerm(ix) / FNumData);
  }
  FMaxMagni = 0.0;
  if (FNumData > 1) {
    for (int32_t ix = 1; ix <= FNumData / 2; ++ix) {
      FMaxMagni = MaxOf(FMaxMagni, Magnitude(ix));
    }
  }
  MaxValuesValid = true;
}

double TFastFourier::PowerMax() {
  UpdateExtremes();
  return FMaxPower;
}
double TFastFourier::MagniMax() {
  UpdateExtremes();
  return FMaxMagni;
}
double TFastFourier::RealMax() {
  UpdateExtremes();
  return FMaxReal;
}
double TFastFourier::ImagMax() {
  UpdateExtremes();
  return FMaxImag;
}
double TFastFourier::RealMin() {
  UpdateExtremes();
  return FMinReal;
}
double TFastFourier::ImagMin() {
  UpdateExtremes();
  return FMinImag;
}

size_t TFastFourier::MemoryBytes() const {
  // Counts capacity, not size, so the result reflects the memory actually reserved.
  return (FData.capacity() + FUserWgt.capacity() + FWinCache.capacity()) * sizeof(double) +
         (FPlan ? FPlan->Bytes() : 0);
}

}  // namespace vexa
