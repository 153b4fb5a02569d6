#pragma once
/// @file
/// Unit Vexa_wavelet: TWavelet1D, the discrete Daubechies wavelet transform
/// (orders 1–3: 2, 4 or 6 coefficients) of a real signal of power-of-two
/// length, in place, over a chosen number of levels.
///
/// ```cpp
/// vexa::TWavelet1D wl(nullptr);
/// wl.SetSize(1024);
/// for (int32_t i = 1; i <= 1024; ++i) wl.SetData(i, std::sin(0.05 * i));
/// wl.Transform(10);          // smooth value first, then detail bands
/// wl.InverseTransform(10);   // back to the signal (wseWrap inverts exactly)
/// ```

#include <cstdint>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// How values before the start of the signal are taken (ordinals 0–2).
enum TWLSigExtMode : uint8_t { wseWrap, wseZeroPad, wseSymmetric };
/// Wavelet families (one).
enum TWaveletFamily : uint8_t { wlfDaubechies };

/// Discrete Daubechies wavelet transform of a real signal of n = 2^k
/// values (1-based), in place.
class VEXA_API TWavelet1D : public TComponent {
public:
  /// n = 256, data 0, order 2, wseWrap.
  explicit TWavelet1D(TComponent* AOwner);

  /// Number of values n, a power of two (256 initially).
  ///@{
  int32_t Size() const { return FNumData; }
  /// 1 ≤ n < 2^24, a power of two, else "...\": data length must be power of
  /// 2"; clears the data. A failed allocation raises "...\": not enough
  /// memory on heap". Nothing changes on failure.
  void SetSize(int32_t n);
  ///@}
  /// Order K of the Daubechies filter (2K coefficients; 2 initially).
  ///@{
  int32_t Order() const { return FOrder; }
  /// 1 … 3, else "...\": invalid order of Daubechies wavelet family".
  void SetOrder(int32_t K);
  ///@}
  /// How a step takes the values before the start of its block (wseWrap
  /// initially; only wseWrap inverts exactly for orders 2 and 3).
  ///@{
  TWLSigExtMode SignalExtMode() const { return FWLSigExtMode; }
  void SetSignalExtMode(TWLSigExtMode Mode) { FWLSigExtMode = Mode; }
  ///@}
  /// The wavelet family (only wlfDaubechies).
  ///@{
  TWaveletFamily WaveletFamily() const { return FWaveletFam; }
  void SetWaveletFamily(TWaveletFamily Family) { FWaveletFam = Family; }
  ///@}

  /// Value ix (1 … n); 0 outside, writes outside ignored.
  ///@{
  double Data(int32_t ix) const;
  void SetData(int32_t ix, double Value);
  ///@}
  /// Every value := 0 (the size stays).
  void Clear();

  /// Forward steps on n, n/2, … (at most max(Level, 1) steps, while the
  /// length is > 1).
  void Transform(int32_t Level);
  /// Undoes Transform(Level): L′ = min(max(Level, 1), log₂ n) inverse steps
  /// on n/2^(L′−1), …, n/2, n.
  void InverseTransform(int32_t Level);
  /// One step on the full length.
  void SingleStep(bool Inverse);

  /// The filter coefficients of the order (low-pass, and its quadrature
  /// mirror HP[2K − i] = (−1)^i·LP[i − 1], i = 1 … 2K).
  ///@{
  const std::vector<double>& CoeffsLP() const { return FCoeffsLP; }
  const std::vector<double>& CoeffsHP() const { return FCoeffsHP; }
  ///@}

private:
  /// One step on the first m values through the work buffer.
  void Step(size_t m, bool Inverse);

  int32_t FNumData = 0;
  std::vector<double> FData;
  std::vector<double> FWork;  // n values, made with the size: the transforms never allocate
  int32_t FOrder = 2;
  std::vector<double> FCoeffsLP, FCoeffsHP;
  TWLSigExtMode FWLSigExtMode = wseWrap;
  TWaveletFamily FWaveletFam = wlfDaubechies;
};

}  // namespace vexa
