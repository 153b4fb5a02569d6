// TFastFourier and the FFT engine against FFTW's long-double transform and
// mpmath window values (tests/transforms/make_transforms_reference.py).

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/Vexa_storage.h"
#include "support/VexaTestKit.h"
#include "transforms/Vexa_fourier.h"
#include "transforms/internal/Vexa_fft_detail.h"

namespace {

using namespace vexa;
namespace fd = vexa::fourier_detail;

#include "transforms_reference.inc"

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Deterministic test signal (interleaved, 2n values).
std::vector<double> Signal(size_t n, uint32_t Seed = 1) {
  // Real and imaginary parts are interleaved: sample k sits at x[2k] and x[2k+1], so a size n
  // needs 2n doubles.
  std::vector<double> x(2 * n);
  uint64_t s = Seed * 0x9E3779B97F4A7C15ull + 1;
  for (double& v : x) {
    // A 64-bit linear congruential step; the unsigned arithmetic wraps modulo 2^64. Equal seeds
    // give equal sequences, so every run sees the same data.
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits over 2^53 give a double in [0, 1) with no rounding; subtracting 0.5 puts
    // every value in [−0.5, 0.5).
    v = static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5;
  }
  return x;
}

/// FFTW in long double: sign +1 is FFTW_BACKWARD (our forward).
std::vector<long double> Reference(const std::vector<double>& x, int Sign) {
  const size_t n = x.size() / 2;
  fftwl_complex* buf = fftwl_alloc_complex(n);
  for (size_t k = 0; k < n; ++k) {
    buf[k][0] = x[2 * k];
    buf[k][1] = x[2 * k + 1];
  }
  // FFTW_BACKWARD uses the exponent sign +1, which matches the engine's forward direction.
  // FFTW_ESTIMATE plans without trial runs, so the input already copied into buf is not
  // overwritten. FFTW normalises neither direction.
  fftwl_plan p = fftwl_plan_dft_1d(static_cast<int>(n), buf, buf, Sign > 0 ? FFTW_BACKWARD : FFTW_FORWARD,
                                   FFTW_ESTIMATE);
  fftwl_execute(p);
  std::vector<long double> r(2 * n);
  for (size_t k = 0; k < n; ++k) {
    r[2 * k] = buf[k][0];
    r[2 * k + 1] = buf[k][1];
  }
  // The plan refers to buf, so it is destroyed before the buffer is freed.
  fftwl_destroy_plan(p);
  fftwl_free(buf);
  return r;
}

/// Relative RMS error ‖a − ref‖/‖ref‖.
double RelRms(const std::vector<double>& a, const std::vector<long double>& ref) {
  // The sums are kept in long double so that their own rounding stays well below the double error
  // being measured.
  long double e = 0, r = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    e += (a[i] - ref[i]) * (a[i] - ref[i]);
    r += ref[i] * ref[i];
  }
  // An all-zero reference would divide by zero, so the absolute norm is returned instead. Example:
  // a = {3, 4} against zeros gives 5.
  return r == 0 ? static_cast<double>(std::sqrt(e)) : static_cast<double>(std::sqrt(e / r));
}

// Resets the kernel choice on scope exit, also when an ASSERT leaves the test early, so a kernel
// forced with SetFftKernel does not carry over into later tests.
class KernelGuard {
public:
  ~KernelGuard() { fd::ResetFftKernel(); }
};

// ---------------------------------------------------------------- engine

TEST(FftEngine, EverySizeAgainstFftw) {
  // Relative RMS error within a small multiple of ε·log₂ n, both directions.
  const double eps = std::numeric_limits<double>::epsilon();
  std::vector<size_t> Sizes;
  // Every power of two from 1 to 2^14, then one large size, 2^20.
  for (size_t n = 1; n <= (size_t{1} << 14); n *= 2) Sizes.push_back(n);
  Sizes.push_back(size_t{1} << 20);
  for (size_t n : Sizes) {
    fd::TFftPlan plan;
    plan.Build(n);
    const std::vector<double> x = Signal(n, static_cast<uint32_t>(n));
    // For n = 1024 the bound is 2·ε·10 ≈ 4.4e-15. The max with 1 keeps n = 1 (log₂ 1 = 0) from
    // getting a bound of zero.
    const double Bound = 2.0 * eps * std::max(1.0, std::log2(static_cast<double>(n)));
    for (int Sign : {+1, -1}) {
      // The transforms work in place, so each direction starts from a fresh copy of x.
      std::vector<double> y = x;
      if (Sign > 0) plan.Forward(y.data()); else plan.Inverse(y.data());
      EXPECT_LT(RelRms(y, Reference(x, Sign)), Bound) << "n=" << n << " sign " << Sign;
    }
  }
}

TEST(FftEngine, EveryKernelBitwiseEqualToThePortableOne) {
  KernelGuard g;
  for (size_t n : {size_t{1}, size_t{2}, size_t{4}, size_t{8}, size_t{16}, size_t{32}, size_t{64}, size_t{128},
                   size_t{256}, size_t{2048}, size_t{1} << 15, size_t{1} << 16, size_t{1} << 17}) {
    fd::TFftPlan plan;
    plan.Build(n);
    const std::vector<double> x = Signal(n, 7);
    for (bool Inv : {false, true}) {
      std::vector<std::vector<double>> Results;
      // SetFftKernel returns the kernel actually in use; when it differs from the one asked for,
      // that kernel is skipped.
      for (fd::TFftKernel k : {fd::fkPortable, fd::fkSSE2, fd::fkAVX2, fd::fkAVX512}) {
        const fd::TFftKernel Used = fd::SetFftKernel(k);
        if (Used != k) continue;  // the CPU lacks it
        std::vector<double> y = x;
        if (Inv) plan.Inverse(y.data()); else plan.Forward(y.data());
        Results.push_back(y);
      }
      // At least one kernel must have run. Results[0] comes from the first accepted kernel in list
      // order, and every later result is compared with it.
      ASSERT_GE(Results.size(), 1u);
      for (size_t r = 1; r < Results.size(); ++r) {
        // memcmp compares bytes, which is stricter than ==: the signs of zeros must match as well.
        EXPECT_EQ(std::memcmp(Results[0].data(), Results[r].data(), Results[0].size() * sizeof(double)), 0)
            << "n=" << n << " kernel " << r;
      }
    }
  }
}

TEST(FftEngine, WeightsAndScaleFusedIntoThePassesMatchSeparateLoops) {
  // Forward with weights is bit for bit the transform of the weighted data,
  // and the scaled inverse the unscaled inverse times the power of two, for
  // every kernel and every pass layout (sizes 1 … 2^12: the radix-2 and
  // radix-4 ends, single and paired passes).
  KernelGuard g;
  for (size_t n = 1; n <= (size_t{1} << 12); n *= 2) {
    fd::TFftPlan plan;
    plan.Build(n);
    const std::vector<double> x = Signal(n, 11);
    std::vector<double> w(n);
    // Each product of two values in [−0.5, 0.5) lies in (−0.25, 0.25], so every weight lies in [0,
    // 0.5].
    for (size_t i = 0; i < n; ++i) w[i] = 0.25 + x[2 * i] * x[2 * i + 1];
    std::vector<double> Weighted = x;
    for (size_t i = 0; i < n; ++i) {
      Weighted[2 * i] *= w[i];
      Weighted[2 * i + 1] *= w[i];
    }
    // For these sizes 1/n is a power of two, so multiplying by it is exact. That is why the fused
    // and the separate scaling can be compared byte for byte.
    const double Scale = 1.0 / static_cast<double>(n);
    for (fd::TFftKernel k : {fd::fkPortable, fd::fkSSE2, fd::fkAVX2, fd::fkAVX512}) {
      if (fd::SetFftKernel(k) != k) continue;
      std::vector<double> Fused = x, Plain = Weighted;
      // With weights, each complex sample is multiplied by w[i] inside the passes; Plain holds
      // data already weighted the same way.
      plan.Forward(Fused.data(), w.data());
      plan.Forward(Plain.data());
      EXPECT_EQ(std::memcmp(Fused.data(), Plain.data(), Fused.size() * sizeof(double)), 0) << "n=" << n << " kernel " << k;
      std::vector<double> Scaled = x, Unscaled = x;
      plan.Inverse(Scaled.data(), Scale);
      plan.Inverse(Unscaled.data());
      for (double& v : Unscaled) v *= Scale;
      EXPECT_EQ(std::memcmp(Scaled.data(), Unscaled.data(), Scaled.size() * sizeof(double)), 0) << "n=" << n << " kernel " << k;
    }
  }
}

// ---------------------------------------------------------------- component

TEST(FastFourier, TransformBothWaysAndRoundTrip) {
  TFastFourier ft(nullptr);
  for (int32_t n : {1, 2, 8, 512, 4096}) {
    // The size is set before the samples are written, because an accepted size change zeroes the
    // data (see ImpulseAndSizeRules).
    ft.SetSpectrumSize(n);
    const std::vector<double> x = Signal(static_cast<size_t>(n), 3);
    // The component's indices are 1-based: element i holds sample i − 1.
    for (int32_t i = 1; i <= n; ++i) {
      ft.SetRealSpec(i, x[2 * (i - 1)]);
      ft.SetImagSpec(i, x[2 * (i - 1) + 1]);
    }
    ft.Transform();
    std::vector<double> y(2 * static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
      y[2 * (i - 1)] = ft.RealSpec(i);
      y[2 * (i - 1) + 1] = ft.ImagSpec(i);
    }
    // The bound is 1e-15 for n = 1 and 1.2e-14 for every other size.
    EXPECT_LT(RelRms(y, Reference(x, +1)), 1e-15 * std::max(1, n == 1 ? 1 : 12)) << n;
    // The inverse must give back the input itself, which means InverseTransform includes the 1/n
    // scaling.
    ft.InverseTransform();
    for (int32_t i = 1; i <= n; ++i) {
      EXPECT_NEAR(ft.RealSpec(i), x[2 * (i - 1)], 1e-15 * 16) << n;
      EXPECT_NEAR(ft.ImagSpec(i), x[2 * (i - 1) + 1], 1e-15 * 16) << n;
    }
  }
}

TEST(FastFourier, ImpulseAndSizeRules) {
  TFastFourier ft(nullptr);
  ft.SetName("FFT1");
  // The default size is 256, and the weights at both ends are 1.
  EXPECT_EQ(ft.SpectrumSize(), 256);
  EXPECT_EQ(ft.WgtFunction(1), 1.0);
  EXPECT_EQ(ft.WgtFunction(256), 1.0);
  // A unit impulse in element 1 transforms to exactly 1 in every real part and 0 in every
  // imaginary part.
  ft.SetRealSpec(1, 1.0);
  ft.Transform();
  for (int32_t i = 1; i <= 256; ++i) {
    EXPECT_EQ(ft.RealSpec(i), 1.0);
    EXPECT_EQ(ft.ImagSpec(i), 0.0);
  }
  ft.InverseTransform();
  EXPECT_EQ(ft.RealSpec(1), 1.0);
  // The round trip returns element 2 only close to zero, not exactly zero.
  EXPECT_NEAR(ft.RealSpec(2), 0.0, 1e-16);

  const std::string Msg = "Component \"FFT1\": data length must be power of 2";
  // The rejected sizes are zero, negatives, non-powers of two, and powers of two from 2^24 upward.
  for (int32_t a : {0, -2, 1000, 1 << 24, (1 << 24) + 4, INT32_MIN, 3, INT32_MAX}) {
    // A known value is written before each failed call, so the test can show that the call left
    // the data untouched.
    ft.SetRealSpec(1, 5.0);
    EXPECT_THROW_MSG(ft.SetSpectrumSize(a), EVexaFourierError, Msg);
    EXPECT_EQ(ft.SpectrumSize(), 256) << a;
    EXPECT_EQ(ft.RealSpec(1), 5.0) << a;  // nothing changed
  }
  for (int32_t a : {1, 2, 2048}) {
    ft.SetSpectrumSize(a);
    EXPECT_EQ(ft.SpectrumSize(), a);
    // After an accepted size change both the samples and the user weights read 0, even though the
    // default weights were 1.
    EXPECT_EQ(ft.WgtFunction(1), 0.0);
    EXPECT_EQ(ft.RealSpec(1), 0.0);
  }
  // A refused allocation: the memory message, the old size kept.
  ft.SetSpectrumSize(64);
  ft.SetRealSpec(3, 2.5);
  const uint64_t Old = StorageLimit();
  // A limit of 1 MiB; 2^22 complex samples alone need 64 MiB, so the allocation must be refused.
  SetStorageLimit(1 << 20);
  EXPECT_THROW_MSG(ft.SetSpectrumSize(1 << 22), EVexaFourierError,
                   "Component \"FFT1\": not enough memory on heap");
  // 2^23 passes the size check (the memory message, not the size message).
  EXPECT_THROW_MSG(ft.SetSpectrumSize(1 << 23), EVexaFourierError,
                   "Component \"FFT1\": not enough memory on heap");
  // The old limit is restored before the next allocation, so later tests run with the usual limit.
  SetStorageLimit(Old);
  // Both refused resizes left the size at 64 and element 3 unchanged.
  EXPECT_EQ(ft.SpectrumSize(), 64);
  EXPECT_EQ(ft.RealSpec(3), 2.5);
}

TEST(FastFourier, ElementAccessOutsideAndClears) {
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(4);
  // Indices outside 1..4, including the int32 extremes, are ignored by the setters and read as 0
  // by the getters.
  for (int32_t ix : {0, 5, -1, INT32_MIN, INT32_MAX}) {
    ft.SetRealSpec(ix, 9);
    ft.SetImagSpec(ix, 9);
    ft.SetWgtFunction(ix, 9);
    EXPECT_EQ(ft.RealSpec(ix), 0.0);
    EXPECT_EQ(ft.ImagSpec(ix), 0.0);
    EXPECT_EQ(ft.WgtFunction(ix), 0.0);
  }
  for (int32_t i = 1; i <= 4; ++i) {
    ft.SetRealSpec(i, i);
    ft.SetImagSpec(i, -i);
  }
  // Real parts 1..4 give 4; after that the imaginary parts −1..−4 give an ImagMin of −4.
  EXPECT_EQ(ft.RealMax(), 4.0);
  ft.ClearReal();
  EXPECT_EQ(ft.RealMax(), 0.0);  // the cache was invalidated
  EXPECT_EQ(ft.ImagMin(), -4.0);
  ft.ClearImag();
  EXPECT_EQ(ft.ImagMin(), 0.0);
  // The other imaginary parts are 0 after ClearImag, so the maximum is the one value set here.
  ft.SetImagSpec(2, 3.0);
  EXPECT_EQ(ft.ImagMax(), 3.0);
  ft.Clear();
  EXPECT_EQ(ft.ImagMax(), 0.0);
}

TEST(FastFourier, AllWindowsAgainstMpmath) {
  // Transform, then InverseTransform, gives the weighted series back.
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(64);
  // The order of this array matches the rows of kWindows64: eight rows of 64 values each.
  const TFastFourierWgtWin Wins[] = {fwRectangle, fwTriangle, fwCos2, fwGauss,
                                     fwHamming, fwBlackman, fwBlkmHarris, fwBlkmNuttall};
  // Loads the constant 1 − 2i into every element. Transform applies the window and
  // InverseTransform undoes only the FFT, so the real parts end as the window values and the
  // imaginary parts as −2 times them.
  auto Weighted = [&](TFastFourierWgtWin w, double Alpha) {
    ft.SetWeightingWindow(w);
    ft.SetTukeyAlpha(Alpha);
    for (int32_t i = 1; i <= 64; ++i) {
      ft.SetRealSpec(i, 1.0);
      ft.SetImagSpec(i, -2.0);
    }
    ft.Transform();
    ft.InverseTransform();
  };
  for (size_t k = 0; k < 8; ++k) {
    // Alpha matters only for fwTukey; 0 is passed for the other windows.
    Weighted(Wins[k], 0);
    for (int32_t i = 1; i <= 64; ++i) {
      // Row k of the table starts at k·64.
      const double w = kWindows64[k * 64 + static_cast<size_t>(i - 1)];
      EXPECT_NEAR(ft.RealSpec(i), w, 1e-14) << k << " " << i;
      EXPECT_NEAR(ft.ImagSpec(i), -2 * w, 2e-14) << k << " " << i;
    }
  }
  const double Alphas[] = {0.3, 0.5, 1.0};
  for (size_t a = 0; a < 3; ++a) {
    Weighted(fwTukey, Alphas[a]);
    for (int32_t i = 1; i <= 64; ++i) {
      EXPECT_NEAR(ft.RealSpec(i), kTukey64[a * 64 + static_cast<size_t>(i - 1)], 1e-14) << a << " " << i;
    }
  }
  // For α = 0.5 and 1 the mirrored taper equals the textbook formula.
  for (auto [Alpha, Lit] : {std::pair{0.5, kTukeyLiteral5}, std::pair{1.0, kTukeyLiteral10}}) {
    // kTukeyLiteral5 and kTukeyLiteral10 come from the textbook formula for α = 0.5 and α = 1.
    Weighted(fwTukey, Alpha);
    for (int32_t i = 1; i <= 64; ++i) EXPECT_NEAR(ft.RealSpec(i), Lit[i - 1], 1e-14) << Alpha << " " << i;
  }
  // User weights: 0 after the size change, then as set.
  Weighted(fwUserDef, 0);
  EXPECT_NEAR(ft.RealSpec(5), 0.0, 1e-15);
  for (int32_t i = 1; i <= 64; ++i) ft.SetWgtFunction(i, 0.5 * i);
  Weighted(fwUserDef, 0);
  // The looser 1e-13 allows for values up to 32.
  for (int32_t i = 1; i <= 64; ++i) EXPECT_NEAR(ft.RealSpec(i), 0.5 * i, 1e-13);
}

TEST(FastFourier, TukeyIsContinuousForEveryAlpha) {
  // α = 0.3, n = 256: the textbook right taper would jump from 1 to 0.236.
  TFastFourier ft(nullptr);
  // The default size is 256.
  ft.SetWeightingWindow(fwTukey);
  for (double Alpha : {0.3, 0.37, 0.7, 1.0}) {
    ft.SetTukeyAlpha(Alpha);
    // The earlier round trip left weighted data, so all 256 ones are loaded again for each α.
    for (int32_t i = 1; i <= 256; ++i) ft.SetRealSpec(i, 1.0);
    ft.Transform();
    ft.InverseTransform();
    for (int32_t i = 2; i <= 256; ++i) {
      // Neighbouring samples may differ by less than 0.07, which rules out the jump of about 0.764
      // described above.
      EXPECT_LT(std::fabs(ft.RealSpec(i) - ft.RealSpec(i - 1)), 0.07) << Alpha << " " << i;
    }
    EXPECT_NEAR(ft.RealSpec(256), 0.0, 1e-15) << Alpha;
  }
  // The clamp of TukeyAlpha.
  ft.SetTukeyAlpha(1.5);
  EXPECT_EQ(ft.TukeyAlpha(), 1.0);
  ft.SetTukeyAlpha(-0.2);
  EXPECT_EQ(ft.TukeyAlpha(), 0.0);
  ft.SetTukeyAlpha(kNaN);
  EXPECT_EQ(ft.TukeyAlpha(), 0.0);
  ft.SetTukeyAlpha(0);
  for (int32_t i = 1; i <= 256; ++i) ft.SetRealSpec(i, 1.0);
  ft.Transform();
  EXPECT_EQ(ft.RealSpec(1), 256.0);  // no change: the transform of ones
}

TEST(FastFourier, SpectralGetters) {
  // Against sums formed here from FFTW's spectrum (long double).
  const int32_t n = 16;
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(n);
  const std::vector<double> x = Signal(n, 11);
  for (int32_t i = 1; i <= n; ++i) {
    ft.SetRealSpec(i, x[2 * (i - 1)]);
    ft.SetImagSpec(i, x[2 * (i - 1) + 1]);
  }
  ft.Transform();
  const std::vector<long double> X = Reference(x, +1);
  // re and im index FFTW's spectrum from 0; the component's elements are indexed from 1.
  auto re = [&](int k) { return X[2 * static_cast<size_t>(k)]; };
  auto im = [&](int k) { return X[2 * static_cast<size_t>(k) + 1]; };
  auto pw = [&](int ix) { return ix == 0 ? re(0) * re(0) + im(0) * im(0)
                                         : re(ix) * re(ix) + im(ix) * im(ix) + re(n - ix) * re(n - ix) + im(n - ix) * im(n - ix); };
  const double tol = 1e-14;
  // The loop runs from −1 to n/2 + 1, so one index beyond each end is checked as well; those must
  // give 0.
  for (int ix = -1; ix <= n / 2 + 1; ++ix) {
    const bool In = ix >= 0 && ix <= n / 2;
    EXPECT_NEAR(ft.PowerSpec(ix), In ? double(pw(ix) / n) : 0.0, tol) << ix;
    // The magnitude is the norm of the folded cosine coefficient (re(ix) + re(n − ix))/n and the
    // folded sine coefficient (im(ix) − im(n − ix))/n.
    const long double mag = !In ? 0.0L : ix == 0 ? std::sqrt(pw(0)) / n
                                    : std::sqrt((re(ix) + re(n - ix)) * (re(ix) + re(n - ix)) +
                                                (im(ix) - im(n - ix)) * (im(ix) - im(n - ix))) / n;
    EXPECT_NEAR(ft.Magnitude(ix), In ? double(mag) : 0.0, tol) << ix;
    EXPECT_NEAR(ft.FourSerCosCoeff(ix), !In ? 0.0 : ix == 0 ? double(re(0) / n) : double((re(ix) + re(n - ix)) / n), tol);
    EXPECT_NEAR(ft.FourSerSinCoeff(ix), !In || ix == 0 ? 0.0 : double((im(ix) - im(n - ix)) / n), tol);
    if (ix >= 1 && ix <= n / 2) {
      // The phase uses atan of line ix alone, not atan2, so it lies in (−π/2, π/2).
      EXPECT_NEAR(ft.Phase(ix), double(std::atan(im(ix) / re(ix))), 1e-13) << ix;
    } else {
      EXPECT_EQ(ft.Phase(ix), 0.0);
    }
  }
  // Element n/2 counts twice in the power.
  EXPECT_NEAR(ft.PowerSpec(n / 2), double(2 * (re(n / 2) * re(n / 2) + im(n / 2) * im(n / 2)) / n), tol);
  long double s = 0;
  for (int ix = 2; ix <= 5; ++ix) s += pw(ix);
  EXPECT_NEAR(ft.RMS(5, 2), double(std::sqrt(s) / n), tol);
  s = 0;
  for (int ix = 0; ix <= n / 2; ++ix) s += pw(ix);
  // Bounds outside 0..n/2 are clamped, so this is the RMS of the whole half spectrum.
  EXPECT_NEAR(ft.RMS(-4, 1000), double(std::sqrt(s) / n), tol);
  // Extremes.
  long double pmax = 0, mmax = 0, rmax = re(0), rmin = re(0);
  for (int ix = 1; ix <= n / 2 - 1; ++ix) pmax = std::max(pmax, pw(ix) / n);
  // MagniMax is compared exactly, because the expected value is built from the same Magnitude
  // getter.
  for (int ix = 1; ix <= n / 2; ++ix) mmax = std::max(mmax, (long double)ft.Magnitude(ix));
  // RealMax and RealMin cover all n raw spectrum values.
  for (int k = 0; k < n; ++k) { rmax = std::max(rmax, re(k)); rmin = std::min(rmin, re(k)); }
  EXPECT_NEAR(ft.PowerMax(), double(pmax), tol);
  EXPECT_EQ(ft.MagniMax(), double(mmax));
  EXPECT_NEAR(ft.RealMax(), double(rmax), tol);
  EXPECT_NEAR(ft.RealMin(), double(rmin), tol);

  // Phase with re = 0.
  ft.Clear();
  EXPECT_EQ(ft.Phase(1), -std::numbers::pi / 2);
  ft.SetImagSpec(2, 1.0);
  EXPECT_EQ(ft.Phase(1), std::numbers::pi / 2);
  // PowerMax is 0 for n ≤ 3, MagniMax for n ≤ 1.
  ft.SetSpectrumSize(2);
  ft.SetRealSpec(2, 5.0);
  // For n = 2 the range 1..n/2 − 1 is empty, so PowerMax is 0.
  EXPECT_EQ(ft.PowerMax(), 0.0);
  EXPECT_EQ(ft.MagniMax(), 5.0);  // |re_1 + re_1|/2
  ft.SetSpectrumSize(1);
  ft.SetRealSpec(1, 5.0);
  // For n = 1, n/2 is 0, so no line from 1 up exists.
  EXPECT_EQ(ft.MagniMax(), 0.0);
}

TEST(FastFourier, FrequencyLines) {
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(1024);
  // 10/(0.001 · 1024) ≈ 9.77.
  EXPECT_DOUBLE_EQ(ft.FreqOfLine(10, 0.001), 10 / (0.001 * 1024));
  EXPECT_EQ(ft.FreqOfLine(0, 0.001), 0.0);
  EXPECT_EQ(ft.FreqOfLine(513, 0.001), 0.0);
  EXPECT_NE(ft.FreqOfLine(512, 0.001), 0.0);
  // A zero, negative or NaN sampling interval gives 0 in both directions.
  for (double T : {0.0, -1.0, kNaN}) {
    EXPECT_EQ(ft.FreqOfLine(10, T), 0.0);
    EXPECT_EQ(ft.LineOfFreq(10, T), 0);
  }
  // 9.765625 · 0.001 · 1024 = 10.
  EXPECT_EQ(ft.LineOfFreq(9.765625, 0.001), 10);
  EXPECT_EQ(ft.LineOfFreq(1000, 0.001), 0);     // above the Nyquist line
  // With T = 1/1024 the line equals f, so these cases test rounding: halves go to the even
  // neighbour (2.5 → 2, 3.5 → 4, 512.5 → 512, 0.5 → 0).
  EXPECT_EQ(ft.LineOfFreq(2.5, 1.0 / 1024), 2);  // 2.5 ties to even
  EXPECT_EQ(ft.LineOfFreq(3.5, 1.0 / 1024), 4);
  EXPECT_EQ(ft.LineOfFreq(512.5, 1.0 / 1024), 512);
  EXPECT_EQ(ft.LineOfFreq(0.5, 1.0 / 1024), 0);
  for (double f : {kNaN, kInf, -kInf, 1e300, -5.0, 0.0}) {
    EXPECT_EQ(ft.LineOfFreq(f, 0.001), 0) << f;
  }
}

TEST(FastFourier, NonFiniteSamplesDoNotCrash) {
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(64);
  ft.SetRealSpec(3, kNaN);
  ft.SetImagSpec(9, kInf);
  ft.SetWeightingWindow(fwBlackman);
  ft.Transform();
  EXPECT_TRUE(std::isnan(ft.RealSpec(1)));
  (void)ft.PowerMax();
  (void)ft.RealMin();
  ft.InverseTransform();
  // LineOfFreq with a NaN frequency returns 0.
  EXPECT_EQ(ft.LineOfFreq(ft.RealSpec(1), 1.0), 0);
}

TEST(FastFourier, MemoryHeldAtLargeSizes) {
  TFastFourier ft(nullptr);
  // At 2^20 the limit checked below is 8n doubles, 64 MiB.
  ft.SetSpectrumSize(1 << 20);
  // Data 2n, weights n, window cache n, work buffer 2n, twiddles < 2n doubles.
  EXPECT_LE(ft.MemoryBytes(), size_t{8} * (1 << 20) * sizeof(double));
}

}  // namespace
