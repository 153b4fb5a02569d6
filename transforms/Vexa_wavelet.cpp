// Unit Vexa_wavelet: TWavelet1D.

#include "transforms/Vexa_wavelet.h"

#include <algorithm>
#include <array>
#include <bit>

#include "foundation/Vexa_storage.h"

namespace vexa {

namespace {

constexpr char sNotPowerOf2[] = "\": data length must be power of 2";
constexpr char sInvalidOrder[] = "\": invalid order of Daubechies wavelet family";

// The low-pass taps for orders 1, 2 and 3 (2K values each). SetOrder copies one set and derives
// the high-pass filter from it.
constexpr std::array<double, 2> kDaub1 = {0.7071067811865476, 0.7071067811865476};
constexpr std::array<double, 4> kDaub2 = {0.48296291314453416, 0.8365163037378079, 0.2241438680420134,
                                          -0.12940952255126037};
constexpr std::array<double, 6> kDaub3 = {0.33267055295008263,  0.8068915093110925,   0.45987750211849154,
                                          -0.13501102001025458, -0.08544127388202666, 0.03522629188570953};

}  // namespace

TWavelet1D::TWavelet1D(TComponent* AOwner) : TComponent(AOwner) {
  SetSize(256);
  SetOrder(2);
}

void TWavelet1D::SetSize(int32_t n) {
  if (!(n >= 1 && n < (int32_t{1} << 24) && (n & (n - 1)) == 0)) {
    throw EVexaWaveletError(ComponentMessage(*this, sNotPowerOf2));
  }
  const auto N = static_cast<uint64_t>(n);
  // The data and the work buffer are both made before either member changes, so a failed
  // allocation leaves size and data as they were.
  auto Fresh = GuardedAllocation<EVexaWaveletError>(*this, true, 2 * N * sizeof(double), [&] {
    return std::array<std::vector<double>, 2>{std::vector<double>(N, 0.0), std::vector<double>(N, 0.0)};
  });
  FData.swap(Fresh[0]);
  FWork.swap(Fresh[1]);
  FNumData = n;
}

void TWavelet1D::SetOrder(int32_t K) {
  // Rejected before FCoeffsLP is touched, so the previous order stays in force.
  if (K < 1 || K > 3) {
    throw EVexaWaveletError(ComponentMessage(*this, sInvalidOrder));
  }
  if (K == 1) {
    FCoeffsLP.assign(kDaub1.begin(), kDaub1.end());
  } else if (K == 2) {
    FCoeffsLP.assign(kDaub2.begin(), kDaub2.end());
  } else {
    FCoeffsLP.assign(kDaub3.begin(), kDaub3.end());
  }
  // Quadrature mirror: HP[2K − i] = (−1)^i·LP[i − 1], i = 1 … 2K.
  const size_t L = FCoeffsLP.size();
  FCoeffsHP.assign(L, 0.0);
  for (size_t i = 1; i <= L; ++i) {
    // For K = 2 (L = 4) this gives HP = {LP[3], −LP[2], LP[1], −LP[0]}: the filter reversed, with
    // alternating signs.
    FCoeffsHP[L - i] = (i % 2 == 0 ? 1.0 : -1.0) * FCoeffsLP[i - 1];
  }
  FOrder = K;
}

double TWavelet1D::Data(int32_t ix) const {
  return ix >= 1 && ix <= FNumData ? FData[static_cast<size_t>(ix - 1)] : 0.0;
}

void TWavelet1D::SetData(int32_t ix, double Value) {
  if (ix >= 1 && ix <= FNumData) {
    FData[static_cast<size_t>(ix - 1)] = Value;
  }
}

void TWavelet1D::Clear() { std::fill(FData.begin(), FData.end(), 0.0); }

void TWavelet1D::Step(size_t m, bool Inverse) {
  // The first h outputs are low-pass and the next h are high-pass. Values past m are untouched,
  // which keeps the detail bands of earlier levels.
  const size_t h = m / 2;
  const size_t L = FCoeffsLP.size();  // 2K
  const double* LP = FCoeffsLP.data();
  const double* HP = FCoeffsHP.data();
  double* x = FData.data();
  double* out = FWork.data();
  const auto Mask = static_cast<int64_t>(m - 1);
  const TWLSigExtMode Mode = FWLSigExtMode;
  // Index t of the extension for a t below 0 (t never exceeds m − 1);
  // −1 when the term is skipped (zero padding).
  auto Extended = [Mode, Mask](int64_t t) -> int64_t {
    if (Mode == wseZeroPad) {
      return -1;
    }
    if (Mode == wseSymmetric) {
      t = -t - 1;
    }
    // m is a power of two, so & Mask is t mod m. With m = 8, wrap maps −1 to 7 and −2 to 6, while
    // symmetric first reflects −1 to 0 and −2 to 1.
    return t & Mask;
  };
  const auto IL = static_cast<int64_t>(L);
  if (!Inverse) {
    for (size_t i = 1; i <= h; ++i) {
      // t = base + j for j = 1 … 2K
      const int64_t base = 2 * static_cast<int64_t>(i) - IL - 1;
      double s = 0.0, d = 0.0;
      if (base + 1 >= 0) {
        const double* xb = x + (base + 1);  // t = base + j
        for (size_t j = 0; j < L; ++j) {
          s += LP[j] * xb[j];
          d += HP[j] * xb[j];
        }
      } else {
        for (size_t j = 1; j <= L; ++j) {
          int64_t t = base + static_cast<int64_t>(j);
          if (t < 0) {
            t = Extended(t);
            if (t < 0) {
              continue;
            }
          }
          s += LP[j - 1] * x[t];
          d += HP[j - 1] * x[t];
        }
      }
      out[i - 1] = s;
      out[h + i - 1] = d;
    }
  } else {
    // Zeroed because overlapping windows accumulate: each coefficient pair adds into the positions
    // its forward step read from.
    std::fill_n(out, m, 0.0);
    for (size_t i = 1; i <= h; ++i) {
      const int64_t base = 2 * static_cast<int64_t>(i) - IL - 1;
      const double s = x[i - 1], d = x[h + i - 1];
      for (size_t j = 1; j <= L; ++j) {
        int64_t t = base + static_cast<int64_t>(j);
        if (t < 0) {
          t = Extended(t);
          if (t < 0) {
            continue;
          }
        }
        out[t] += LP[j - 1] * s + HP[j - 1] * d;
      }
    }
  }
  std::copy_n(out, m, x);
}

void TWavelet1D::Transform(int32_t Level) {
  // Level ≤ 0 still does one step, and the loop stops at m = 1. So n = 8 with Level = 10 runs
  // steps on 8, 4 and 2.
  const int32_t Steps = std::max(Level, 1);
  size_t m = static_cast<size_t>(FNumData);
  for (int32_t k = 0; k < Steps && m > 1; ++k, m /= 2) {
    Step(m, false);
  }
}

void TWavelet1D::InverseTransform(int32_t Level) {
  const auto n = static_cast<uint32_t>(FNumData);
  const int32_t Log2n = std::countr_zero(n);
  const int32_t Steps = std::min(std::max(Level, 1), Log2n);
  // Runs from the smallest block up, the reverse of Transform: n = 8 with Level = 2 steps on 4,
  // then on 8, since countr_zero(8) = 3.
  for (int32_t k = Steps - 1; k >= 0; --k) {
    Step(static_cast<size_t>(n >> k), true);
  }
}

void TWavelet1D::SingleStep(bool Inverse) {
  if (FNumData > 1) {
    Step(static_cast<size_t>(FNumData), Inverse);
  }
}

}  // namespace vexa
