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

  int32_t SpectrumSize() const { return FNumData; }
  /// Accepts 1 ≤ a < 2^24 with exactly one bit set, else raises
  /// EVexaFourierError "...\": data length must be power of 2" (nothing
  /// changed); clears the data, sets the user weights to 0 (not 1). A failed
  /// allocation raises "...\": not enough memory on heap" (nothing changed).
  void SetSpectrumSize(int32_t a);
  TFastFourierWgtWin WeightingWindow() const { return FWgtWin; }
  void SetWeightingWindow(TFastFourierWgtWin Value) { FWgtWin = Value; }
  double TukeyAlpha() const { return FTukAlpha; }
  /// Clamped to [0, 1]; NaN stores 0.
  void SetTukeyAlpha(double Value);

  /// Weights the data with the window, then the forward transform.
  void Transform();
  /// Inverse transform with the 1/n scaling (no window).
  void InverseTransform();
  void Clear();
  void ClearReal();
  void ClearImag();

  /// ix/(SampleTime·n) for 1 ≤ ix ≤ n/2, else 0 (also for SampleTime ≤ 0 or NaN).
  double FreqOfLine(int32_t ix, double SampleTime) const;
  /// f·n·SampleTime rounded to nearest (ties to even) when that lies in
  /// 1 … n/2, else 0 (also for NaN or SampleTime ≤ 0).
  int32_t LineOfFreq(double f, double SampleTime) const;
  /// √(Σ power terms over the band)/n; the indices are clamped to 0 … n/2 and ordered.
  double RMS(int32_t FirstIx, int32_t LastIx) const;

  /// Element ix (1 … n); 0 outside. Writes outside are ignored.
  double RealSpec(int32_t ix) const;
  void SetRealSpec(int32_t ix, double Value);
  double ImagSpec(int32_t ix) const;
  void SetImagSpec(int32_t ix, double Value);
  /// User weight ix (1 … n) of fwUserDef.
  double WgtFunction(int32_t ix) const;
  void SetWgtFunction(int32_t ix, double Value);

  /// Spectral getters on the 0-based line ix (see docs/TRANSFORMS.md).
  double PowerSpec(int32_t ix) const;
  double Magnitude(int32_t ix) const;
  /// arctan(im/re) of line ix (1 … n/2); ±π/2 for re = 0 (−π/2 unless im > 0).
  double Phase(int32_t ix) const;
  double FourSerSinCoeff(int32_t m) const;
  double FourSerCosCoeff(int32_t m) const;

  double PowerMax();
  double MagniMax();
  double RealMax();
  double ImagMax();
  double RealMin();
  double ImagMin();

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
