#pragma once
/// @file
/// Unit Vexa_fourier: TFastFourier, a complex series of power-of-two length
/// with weighting windows, forward and inverse FFT and spectral getters.
///
/// ```cpp
/// vexa::TFastFourier ft(nullptr);
/// ft.SetSpectrumSize(1024);
/// for (int32_t i = 1; i <= 1024; ++i) ft.SetRealSpec(i, std::sin(0.3 * i));
/// ft.SetWeightingWindow(vexa::fwCos2);
/// ft.Transform();                  // X_j = Σ x_k·e^{+2πi·jk/n}, unscaled
/// double p = ft.PowerSpec(49);     // (|X_49|² + |X_975|²)/n
/// ```
///
/// Sign and scale: Transform is numpy's n·ifft or FFTW's FFTW_BACKWARD;
/// InverseTransform is numpy's fft/n (FFTW_FORWARD divided by n).
/// Element ix (1-based) is sample ix − 1 of those libraries.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

namespace vexa {

namespace fourier_detail {
class TFftPlan;
}

/// Weighting windows of TFastFourier::Transform (ordinals 0–9).
enum TFastFourierWgtWin : uint8_t {
  fwRectangle,
  fwTriangle,
  fwCos2,
  fwGauss,
  fwHamming,
  fwBlackman,
  fwBlkmHarris,
  fwBlkmNuttall,
  fwTukey,
  fwUserDef
};

/// One complex series of n = 2^k points (1 ≤ n < 2^24), transformed in place.
///
/// The plan (twiddles and one work buffer) is made when the size is set, so
/// only SetSpectrumSize can run out of memory; the extremes are computed on
/// demand and cached until the data change.
class VEXA_API TFastFourier : public TComponent {
public:
  /// n = 256, data 0, fwRectangle, user weights 1, TukeyAlpha 0.
  explicit TFastFourier(TComponent* AOwner);
  ~TFastFourier() override;

  /// Number of points n, a power of two (256 initially).
  ///@{
  int32_t SpectrumSize() const { return FNumData; }
  /// Accepts 1 ≤ a < 2^24 with exactly one bit set, else raises
  /// EVexaFourierError "...\": data length must be power of 2" (nothing
  /// changed); clears the data, sets the user weights to 0 (not 1). A failed
  /// allocation raises "...\": not enough memory on heap" (nothing changed).
  void SetSpectrumSize(int32_t a);
  ///@}
  /// The window Transform applies to the data (fwRectangle initially).
  ///@{
  TFastFourierWgtWin WeightingWindow() const { return FWgtWin; }
  void SetWeightingWindow(TFastFourierWgtWin Value) { FWgtWin = Value; }
  ///@}
  /// α of the fwTukey window, the tapered share of the points (0 initially).
  ///@{
  double TukeyAlpha() const { return FTukAlpha; }
  /// Clamped to [0, 1]; NaN stores 0.
  void SetTukeyAlpha(double Value);
  ///@}

  /// Weights the data with the window, then the forward transform.
  void Transform();
  /// Inverse transform with the 1/n scaling (no window).
  void InverseTransform();
  /// Every element (its real, its imaginary part) := 0; the size and the
  /// user weights stay.
  ///@{
  void Clear();
  void ClearReal();
  void ClearImag();
  ///@}

  /// ix/(SampleTime·n) for 1 ≤ ix ≤ n/2, else 0 (also for SampleTime ≤ 0 or NaN).
  double FreqOfLine(int32_t ix, double SampleTime) const;
  /// f·n·SampleTime rounded to nearest (ties to even) when that lies in
  /// 1 … n/2, else 0 (also for NaN or SampleTime ≤ 0).
  int32_t LineOfFreq(double f, double SampleTime) const;
  /// √(Σ power terms over the band)/n; the indices are clamped to 0 … n/2 and ordered.
  double RMS(int32_t FirstIx, int32_t LastIx) const;

  /// Real part of element ix (1 … n); 0 outside. Writes outside are ignored.
  ///@{
  double RealSpec(int32_t ix) const;
  void SetRealSpec(int32_t ix, double Value);
  ///@}
  /// Imaginary part of element ix (1 … n); 0 outside. Writes outside are ignored.
  ///@{
  double ImagSpec(int32_t ix) const;
  void SetImagSpec(int32_t ix, double Value);
  ///@}
  /// User weight ix (1 … n) of fwUserDef; 0 outside. Writes outside are ignored.
  ///@{
  double WgtFunction(int32_t ix) const;
  void SetWgtFunction(int32_t ix, double Value);
  ///@}

  /// Power of the 0-based line ix, X_k the element of 0-based index k: ix = 0
  /// |X₀|²/n; 1 ≤ ix ≤ n/2 (|X_ix|² + |X_{n−ix}|²)/n; else 0.
  double PowerSpec(int32_t ix) const;
  /// Magnitude of the 0-based line ix: ix = 0 |X₀|/n; 1 ≤ ix ≤ n/2
  /// √((re_ix + re_{n−ix})² + (im_ix − im_{n−ix})²)/n; else 0.
  double Magnitude(int32_t ix) const;
  /// arctan(im/re) of line ix (1 … n/2); ±π/2 for re = 0 (−π/2 unless im > 0).
  double Phase(int32_t ix) const;
  /// Fourier-series coefficients of line m (1 ≤ m ≤ n/2): sine (im_m −
  /// im_{n−m})/n, cosine (re_m + re_{n−m})/n; the cosine term at 0 is re₀/n;
  /// else 0.
  ///@{
  double FourSerSinCoeff(int32_t m) const;
  double FourSerCosCoeff(int32_t m) const;
  ///@}

  /// Extremes: PowerSpec over lines 1 … n/2 − 1 (0 for n ≤ 3), Magnitude
  /// over 1 … n/2 (0 for n ≤ 1), real and imaginary parts over all
  /// elements. Computed once until the next write, clear, transform or resize.
  ///@{
  double PowerMax();
  double MagniMax();
  double RealMax();
  double ImagMax();
  double RealMin();
  double ImagMin();
  ///@}

  /// Bytes held for data, user weights, window cache and plan.
  size_t MemoryBytes() const;

private:
  void UpdateExtremes();
  /// The weights of the current window (computed when window, alpha or size changed).
  const std::vector<double>& WindowWeights();
  double PowerTerm(int32_t ix) const;

  int32_t FNumData = 0;
  std::vector<double> FData;     // 2n, interleaved
  std::vector<double> FUserWgt;  // n
  std::vector<double> FWinCache;  // n weights of (FCacheWin, FCacheAlpha)
  bool FCacheValid = false;
  TFastFourierWgtWin FCacheWin = fwRectangle;
  double FCacheAlpha = 0;
  std::unique_ptr<fourier_detail::TFftPlan> FPlan;
  TFastFourierWgtWin FWgtWin = fwRectangle;
  double FTukAlpha = 0;
  double FMaxReal = 0, FMaxImag = 0, FMinReal = 0, FMinImag = 0, FMaxPower = 0, FMaxMagni = 0;
  bool MaxValuesValid = false;
};

}  // namespace vexa
