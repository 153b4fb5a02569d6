// TWavelet1D against 40-digit steps of the filter formulas
// (tests/transforms/make_transforms_reference.py) and its inverse properties.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Vexa_storage.h"
#include "support/VexaTestKit.h"
#include "transforms/Vexa_wavelet.h"

namespace {

using namespace vexa;

#include "transforms_reference.inc"

void Load(TWavelet1D& w, const std::vector<double>& x) {
  // The size is set before the values are written, so the writes land in an array of the new
  // length.
  w.SetSize(static_cast<int32_t>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) w.SetData(static_cast<int32_t>(i + 1), x[i]);
}

std::vector<double> Values(const TWavelet1D& w) {
  std::vector<double> v(static_cast<size_t>(w.Size()));
  for (int32_t i = 1; i <= w.Size(); ++i) v[static_cast<size_t>(i - 1)] = w.Data(i);
  return v;
}

std::vector<double> Signal(size_t n) {
  std::vector<double> x(n);
  // A sine plus a sawtooth of period 13 and an offset, so both the smooth and the detail halves of
  // a step are nonzero.
  for (size_t i = 0; i < n; ++i) x[i] = std::sin(0.37 * double(i)) + 0.01 * double(i % 13) - 0.2;
  return x;
}

TEST(Wavelet, SingleStepsAgainstMpmath) {
  TWavelet1D w(nullptr);
  const std::vector<double> sig(kWlSignal, kWlSignal + 16);
  // The reference tables hold 16 values per pair of order and mode, with the order in the outer
  // loop and the mode in the inner one; forward and inverse steps have separate tables.
  size_t Off = 0;
  for (int32_t K = 1; K <= 3; ++K) {
    for (TWLSigExtMode Mode : {wseWrap, wseZeroPad, wseSymmetric}) {
      w.SetOrder(K);
      w.SetSignalExtMode(Mode);
      for (bool Inv : {false, true}) {
        // SingleStep works in place, so the signal is loaded again before each direction.
        Load(w, sig);
        w.SingleStep(Inv);
        const double* Ref = (Inv ? kWlInverse : kWlForward) + Off;
        for (int32_t i = 1; i <= 16; ++i) {
          EXPECT_NEAR(w.Data(i), Ref[i - 1], 1e-14) << "K=" << K << " mode " << int(Mode) << " inv " << Inv;
        }
      }
      Off += 16;
    }
  }
}

TEST(Wavelet, HaarStepAndFilterTables) {
  TWavelet1D w(nullptr);
  EXPECT_EQ(w.Size(), 256);
  EXPECT_EQ(w.Order(), 2);
  EXPECT_EQ(w.SignalExtMode(), wseWrap);
  EXPECT_EQ(w.WaveletFamily(), wlfDaubechies);
  w.SetOrder(1);
  // Order 1 with four ones: each smooth value is (1 + 1)/√2 = √2 and each detail value is 1 − 1 =
  // 0.
  Load(w, {1, 1, 1, 1});
  w.SingleStep(false);
  EXPECT_NEAR(w.Data(1), std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(w.Data(2), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(w.Data(3), 0.0);
  EXPECT_EQ(w.Data(4), 0.0);
  // Quadrature mirror: HP[2K − 1] = −LP[0], HP[2K − 2] = LP[1], …; the
  // low-pass filters have unit energy and sum √2.
  for (int32_t K = 1; K <= 3; ++K) {
    w.SetOrder(K);
    const auto& LP = w.CoeffsLP();
    const auto& HP = w.CoeffsHP();
    // An order K filter has 2K coefficients.
    ASSERT_EQ(LP.size(), size_t(2 * K));
    double e = 0, s = 0, d = 0;
    for (size_t i = 0; i < LP.size(); ++i) {
      e += LP[i] * LP[i];
      s += LP[i];
      d += LP[i] * HP[i];
      // The high-pass filter is the low-pass filter reversed with alternating signs, compared
      // exactly.
      EXPECT_EQ(HP[LP.size() - 1 - i], (i % 2 == 0 ? -1 : 1) * LP[i]);
    }
    EXPECT_NEAR(e, 1.0, 1e-15);
    EXPECT_NEAR(s, std::sqrt(2.0), 1e-15);
    // A zero dot product means the low-pass and high-pass filters are orthogonal.
    EXPECT_NEAR(d, 0.0, 1e-15);
  }
}

TEST(Wavelet, FullRoundTrips) {
  TWavelet1D w(nullptr);
  const std::vector<double> x = Signal(256);
  for (int32_t K = 1; K <= 3; ++K) {
    for (TWLSigExtMode Mode : {wseWrap, wseZeroPad, wseSymmetric}) {
      if (K > 1 && Mode != wseWrap) continue;  // these modes do not invert for orders 2, 3
      w.SetOrder(K);
      w.SetSignalExtMode(Mode);
      Load(w, x);
      // Eight levels cover all of 256 = 2^8 values.
      w.Transform(8);
      w.InverseTransform(8);
      const auto y = Values(w);
      for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-13) << K << " " << int(Mode);
    }
  }
  // Energy is kept in wrap mode (orthogonal transform).
  w.SetOrder(3);
  w.SetSignalExtMode(wseWrap);
  Load(w, x);
  // 100 levels exceed log₂ 256 = 8 and must still be accepted.
  w.Transform(100);
  double ex = 0, ey = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    ex += x[i] * x[i];
    ey += w.Data(int32_t(i + 1)) * w.Data(int32_t(i + 1));
  }
  // The sum of squares is kept to a relative 1e-12.
  EXPECT_NEAR(ey, ex, 1e-12 * ex);
}

TEST(Wavelet, PartialInverseUndoesPartialTransform) {
  // For every level and order in wrap mode: InverseTransform(L) undoes Transform(L).
  TWavelet1D w(nullptr);
  const std::vector<double> x = Signal(64);
  for (int32_t K = 1; K <= 3; ++K) {
    w.SetOrder(K);
    // 64 values allow 6 levels, so this range also covers levels below 0 and beyond 6.
    for (int32_t L = -1; L <= 8; ++L) {
      Load(w, x);
      w.Transform(L);
      w.InverseTransform(L);
      const auto y = Values(w);
      for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-13) << "K=" << K << " L=" << L;
    }
  }
  // Transform(0) is one step; the smooth half of one step equals SingleStep.
  TWavelet1D a(nullptr), b(nullptr);
  Load(a, x);
  Load(b, x);
  a.Transform(0);
  b.SingleStep(false);
  // Transform(0) must give exactly the result of one forward SingleStep.
  EXPECT_EQ(Values(a), Values(b));
}

TEST(Wavelet, SettersAndMessages) {
  TWavelet1D w(nullptr);
  w.SetName("WL");
  // Besides non-powers of two, zero and negatives, the powers of two from 2^24 upward are refused;
  // each refusal keeps the size at 256.
  for (int32_t n : {300, 0, -4, 3, 1 << 24, (1 << 24) + 4, INT32_MIN}) {
    EXPECT_THROW_MSG(w.SetSize(n), EVexaWaveletError, "Component \"WL\": data length must be power of 2");
    EXPECT_EQ(w.Size(), 256);
  }
  // Only orders 1 to 3 are accepted; a refused order keeps the default 2.
  for (int32_t K : {0, 4, -1}) {
    EXPECT_THROW_MSG(w.SetOrder(K), EVexaWaveletError, "Component \"WL\": invalid order of Daubechies wavelet family");
    EXPECT_EQ(w.Order(), 2);
  }
  w.SetSize(2);
  EXPECT_EQ(w.Size(), 2);
  // Indices 0 and 3 are outside a size of 2, so the writes are ignored and the reads give 0.
  w.SetData(3, 5.0);
  w.SetData(0, 5.0);
  EXPECT_EQ(w.Data(3), 0.0);
  EXPECT_EQ(w.Data(0), 0.0);
  w.SetData(1, 4.0);
  w.Clear();
  EXPECT_EQ(w.Data(1), 0.0);
  // Size 1: the transforms do nothing.
  w.SetSize(1);
  w.SetData(1, 3.0);
  w.Transform(5);
  w.InverseTransform(5);
  w.SingleStep(true);
  EXPECT_EQ(w.Data(1), 3.0);
  // Order 3 on 2 and 4 values: the filter is longer than the signal.
  for (int32_t n : {2, 4}) {
    for (TWLSigExtMode Mode : {wseWrap, wseZeroPad, wseSymmetric}) {
      w.SetSize(n);
      w.SetOrder(3);
      w.SetSignalExtMode(Mode);
      for (int32_t i = 1; i <= n; ++i) w.SetData(i, i);
      w.Transform(3);
      w.InverseTransform(3);
      // Only wrap mode is checked for the round trip; the other modes need only complete.
      if (Mode == wseWrap) {
        for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(w.Data(i), i, 1e-13);
      }
    }
  }
  // A refused allocation keeps the old size and data.
  w.SetSize(8);
  w.SetData(2, 7.0);
  const uint64_t Old = StorageLimit();
  // A limit of 64 KiB; 2^20 doubles need 8 MiB.
  SetStorageLimit(1 << 16);
  EXPECT_THROW_MSG(w.SetSize(1 << 20), EVexaWaveletError, "Component \"WL\": not enough memory on heap");
  SetStorageLimit(Old);
  EXPECT_EQ(w.Size(), 8);
  EXPECT_EQ(w.Data(2), 7.0);
}

TEST(Wavelet, NonFiniteSamples) {
  TWavelet1D w(nullptr);
  std::vector<double> x = Signal(32);
  x[5] = std::numeric_limits<double>::quiet_NaN();
  x[20] = std::numeric_limits<double>::infinity();
  for (TWLSigExtMode Mode : {wseWrap, wseZeroPad, wseSymmetric}) {
    w.SetSignalExtMode(Mode);
    Load(w, x);
    w.Transform(10);
    w.InverseTransform(10);
    // Data is 1-based, so element 6 holds the NaN placed at x[5].
    EXPECT_TRUE(std::isnan(w.Data(6)));
  }
}

}  // namespace
