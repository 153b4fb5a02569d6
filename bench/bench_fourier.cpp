// TFastFourier next to FFTW (in place, interleaved, FFTW_MEASURE planned
// outside the timing, one thread) and a textbook radix-2 loop as the floor;
// TWavelet1D next to GSL's periodic Daubechies transform.
//
//   bench_fourier --benchmark_filter=Fft        the FFT rows
//   bench_fourier --benchmark_filter=Wavelet    the wavelet rows

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <gsl/gsl_wavelet.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "transforms/Vexa_fourier.h"
#include "transforms/Vexa_wavelet.h"

namespace {

using namespace vexa;

void FillSignal(TFastFourier& ft) {
  const int32_t n = ft.SpectrumSize();
  for (int32_t i = 1; i <= n; ++i) {
    ft.SetRealSpec(i, std::sin(0.001 * i) + 1e-3 * (i % 17));
    ft.SetImagSpec(i, std::cos(0.003 * i));
  }
}

// Each timed call transforms the signal afresh: it is refilled outside the
// timing, as FFTW's buffer is below.
void BM_FftTransform(benchmark::State& state, TFastFourierWgtWin Window) {
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(static_cast<int32_t>(state.range(0)));
  ft.SetWeightingWindow(Window);
  FillSignal(ft);
  for (auto _ : state) {
    ft.Transform();
    benchmark::ClobberMemory();
    state.PauseTiming();
    FillSignal(ft);
    state.ResumeTiming();
  }
  state.counters["bytes_held"] = static_cast<double>(ft.MemoryBytes());
}
void BM_FftTransformRect(benchmark::State& state) { BM_FftTransform(state, fwRectangle); }
void BM_FftTransformHamming(benchmark::State& state) { BM_FftTransform(state, fwHamming); }

// The data are refilled outside the timing as for Transform: transforming
// the result again would shrink it by √n per call into subnormal numbers,
// which time the FPU's slow path rather than the transform.
void BM_FftInverse(benchmark::State& state) {
  TFastFourier ft(nullptr);
  ft.SetSpectrumSize(static_cast<int32_t>(state.range(0)));
  FillSignal(ft);
  for (auto _ : state) {
    ft.InverseTransform();
    benchmark::ClobberMemory();
    state.PauseTiming();
    FillSignal(ft);
    state.ResumeTiming();
  }
}

void BM_FftFftw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fftw_complex* buf = fftw_alloc_complex(static_cast<size_t>(n));
  fftw_plan p = fftw_plan_dft_1d(n, buf, buf, FFTW_BACKWARD, FFTW_MEASURE);
  for (int i = 0; i < n; ++i) {
    buf[i][0] = std::sin(0.001 * i);
    buf[i][1] = std::cos(0.003 * i);
  }
  for (auto _ : state) {
    fftw_execute(p);
    benchmark::ClobberMemory();
    state.PauseTiming();
    for (int i = 0; i < n; ++i) {
      buf[i][0] = std::sin(0.001 * i);
      buf[i][1] = std::cos(0.003 * i);
    }
    state.ResumeTiming();
  }
  fftw_destroy_plan(p);
  fftw_free(buf);
}

/// The textbook loop: bit reversal, radix-2 butterflies with the twiddle
/// recurrence.
void TextbookFft(std::vector<double>& d) {
  const size_t n = d.size() / 2;
  for (size_t i = 0, j = 0; i < n; ++i) {
    if (j > i) {
      std::swap(d[2 * i], d[2 * j]);
      std::swap(d[2 * i + 1], d[2 * j + 1]);
    }
    size_t m = n >> 1;
    while (m >= 1 && (j & m)) {
      j ^= m;
      m >>= 1;
    }
    j |= m;
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double theta = 2 * std::numbers::pi / static_cast<double>(len);
    const double wpr = -2 * std::sin(theta / 2) * std::sin(theta / 2), wpi = std::sin(theta);
    double wr = 1, wi = 0;
    for (size_t k = 0; k < len / 2; ++k) {
      for (size_t i = k; i < n; i += len) {
        const size_t j = i + len / 2;
        const double tr = wr * d[2 * j] - wi * d[2 * j + 1];
        const double ti = wr * d[2 * j + 1] + wi * d[2 * j];
        d[2 * j] = d[2 * i] - tr;
        d[2 * j + 1] = d[2 * i + 1] - ti;
        d[2 * i] += tr;
        d[2 * i + 1] += ti;
      }
      const double t = wr;
      wr += wr * wpr - wi * wpi;
      wi += wi * wpr + t * wpi;
    }
  }
}

void BM_FftTextbook(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<double> d(2 * n);
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < n; ++i) {
      d[2 * i] = std::sin(0.001 * static_cast<double>(i));
      d[2 * i + 1] = std::cos(0.003 * static_cast<double>(i));
    }
    state.ResumeTiming();
    TextbookFft(d);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_FftTransformRect)->RangeMultiplier(2)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftTransformHamming)->RangeMultiplier(2)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftInverse)->RangeMultiplier(2)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftFftw)->RangeMultiplier(2)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftTextbook)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- wavelet

constexpr int kWlSize = 1 << 20;

void BM_WaveletVexa(benchmark::State& state) {
  TWavelet1D wl(nullptr);
  wl.SetSize(kWlSize);
  wl.SetOrder(static_cast<int32_t>(state.range(0)));
  wl.SetSignalExtMode(wseWrap);
  for (int32_t i = 1; i <= kWlSize; ++i) wl.SetData(i, std::sin(0.001 * i));
  for (auto _ : state) {
    wl.Transform(20);
    wl.InverseTransform(20);
    benchmark::ClobberMemory();
  }
}

void BM_WaveletGsl(benchmark::State& state) {
  // Daubechies 4 (order 2) or 6 (order 3), periodic, full depth both ways.
  gsl_wavelet* w = gsl_wavelet_alloc(gsl_wavelet_daubechies, static_cast<size_t>(2 * state.range(0)));
  gsl_wavelet_workspace* ws = gsl_wavelet_workspace_alloc(kWlSize);
  std::vector<double> d(kWlSize);
  for (int i = 0; i < kWlSize; ++i) d[static_cast<size_t>(i)] = std::sin(0.001 * (i + 1));
  for (auto _ : state) {
    gsl_wavelet_transform_forward(w, d.data(), 1, kWlSize, ws);
    gsl_wavelet_transform_inverse(w, d.data(), 1, kWlSize, ws);
    benchmark::ClobberMemory();
  }
  gsl_wavelet_workspace_free(ws);
  gsl_wavelet_free(w);
}

BENCHMARK(BM_WaveletVexa)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveletGsl)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
