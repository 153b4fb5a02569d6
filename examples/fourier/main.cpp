// A noisy 50 Hz sine sampled at 1 kHz: smoothed with PolynomialSmooth,
// weighted with the cos² window and transformed with TFastFourier; prints
// the line of the spectrum's peak and its frequency.

#include <cmath>
#include <cstdio>
#include <numbers>

#include "analysis/Vexa_math2.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_random.h"
#include "transforms/Vexa_fourier.h"

int main() {
  using namespace vexa;
  constexpr int32_t n = 1024;
  constexpr double SampleTime = 0.001;  // 1 kHz
  TVector noisy(nullptr), smooth(nullptr);
  noisy.Resize(n);
  smooth.Resize(n);
  SetRandSeed(7);
  for (int32_t i = 1; i <= n; ++i) {
    noisy.SetElem(i, std::sin(2 * std::numbers::pi * 50.0 * i * SampleTime) + RandG(0.0, 0.3));
  }
  PolynomialSmooth(&noisy, 0, 0, &smooth, 11);

  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(n);
  for (int32_t i = 1; i <= n; ++i) ft.SetRealSpec(i, smooth.Elem(i));
  ft.SetWeightingWindow(fwCos2);
  ft.Transform();

  int32_t Peak = 1;
  for (int32_t ix = 1; ix <= n / 2; ++ix) {
    if (ft.PowerSpec(ix) > ft.PowerSpec(Peak)) Peak = ix;
  }
  std::printf("peak at line %d: %.2f Hz (power %.4f)\n", Peak, ft.FreqOfLine(Peak, SampleTime), ft.PowerSpec(Peak));
  std::printf("line of 50 Hz: %d\n", ft.LineOfFreq(50.0, SampleTime));
  return 0;
}
