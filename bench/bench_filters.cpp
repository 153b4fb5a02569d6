// Smoothing, derivative, kernel and Chebyshev filters on 10^6 samples next to
// plain loops over a std::vector; the moving median next to GSL's
// gsl_movstat_median; KernelConvolve on 2000 × 2000 next to a plain nested
// loop.

#include <benchmark/benchmark.h>
#include <gsl/gsl_movstat.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"

namespace {

using namespace vexa;

// Sample count for every 1-D row; the Vexa and plain rows of a pair both read Samples(), so they
// filter identical data of this length.
constexpr int32_t kN = 1000000;

// Builds a slow sine at 0.001 rad per sample plus a ripple of 0 to 0.099: for i = 1, (7919 % 101)
// = 41 gives 0.1 · 41 / 101 ≈ 0.0406.
std::vector<double> Samples() {
  std::vector<double> x(kN);
  // The product is taken in int64_t because i reaches 999999, and 999999 · 7919 ≈ 7.9 · 10^9 would
  // overflow int32_t.
  for (int32_t i = 0; i < kN; ++i) x[static_cast<size_t>(i)] = std::sin(0.001 * i) + 0.1 * static_cast<double>((int64_t{i} * 7919) % 101) / 101.0;
  return x;
}

// Source and destination vectors of kN elements, filled once when a benchmark starts and outside
// its timed loop. WriteValues starts at index 1 here.
struct TVecs {
  TVector Src{nullptr}, Dst{nullptr};
  TVecs() {
    const auto x = Samples();
    Src.Resize(kN);
    Src.WriteValues(1, x);
    Dst.Resize(kN);
  }
};

// One template serves every Vexa filter that takes (source, 0, 0, destination, window). The window
// comes from the registered Arg, and the same Dst is overwritten on each iteration.
template <auto Filter>
void BM_Vexa(benchmark::State& state) {
  TVecs v;
  const auto w = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Filter(&v.Src, 0, 0, &v.Dst, w);
    // Forces the filter's writes to memory so the call is not optimised away.
    benchmark::ClobberMemory();
  }
}

/// A plain windowed sum with fixed weights (the loop a user would write).
void PlainWeighted(const std::vector<double>& x, std::vector<double>& y, const std::vector<double>& c, double Div) {
  // h is the half-width, so an odd weight count 2h + 1 centres the window on e. For 25 weights, h
  // = 12, and e runs from 12 while e + 12 < n. x must hold more than 2h samples, and y must be as
  // long as x.
  const size_t h = c.size() / 2;
  for (size_t e = h; e + h < x.size(); ++e) {
    double s = 0;
    for (size_t k = 0; k < c.size(); ++k) s += c[k] * x[e - h + k];
    y[e] = s / Div;
  }
  // Edges take the nearest computed value: y[0..11] copy y[12], and the last 12 samples copy y[n −
  // 13].
  std::fill_n(y.begin(), h, y[h]);
  std::fill(y.end() - static_cast<ptrdiff_t>(h), y.end(), y[x.size() - 1 - h]);
}

// Recomputes each window sum from scratch, O(n · w), and leaves the first and last h outputs
// untouched.
void BM_PlainMovingAverage(benchmark::State& state) {
  const auto x = Samples();
  std::vector<double> y(x.size());
  const size_t w = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    const size_t h = w / 2;
    for (size_t e = h; e + h < x.size(); ++e) {
      double s = 0;
      for (size_t k = e - h; k <= e + h; ++k) s += x[k];
      y[e] = s / static_cast<double>(w);
    }
    benchmark::ClobberMemory();
  }
}

void BM_PlainPolynomial(benchmark::State& state) {
  const auto x = Samples();
  std::vector<double> y(x.size());
  const int h = static_cast<int>(state.range(0)) / 2;
  std::vector<double> c;
  // Weights 3h² + 3h − 1 − 5k². For w = 25 (h = 12), the centre weight is 467 and the end weights
  // (k = ±12) are 467 − 720 = −253.
  for (int k = -h; k <= h; ++k) c.push_back(3.0 * h * h + 3.0 * h - 1 - 5.0 * k * k);
  // N equals the sum of the weights, so a constant input passes unchanged. For h = 12, N = 27 · 25
  // · 23 / 3 = 5175, and the weights also sum to 25 · 467 − 5 · 1300 = 5175.
  const double N = (2.0 * h + 3) * (2.0 * h + 1) * (2.0 * h - 1) / 3;
  for (auto _ : state) {
    PlainWeighted(x, y, c, N);
    benchmark::ClobberMemory();
  }
}

void BM_PlainFirstDeriv(benchmark::State& state) {
  const auto x = Samples();
  std::vector<double> y(x.size());
  const int h = static_cast<int>(state.range(0)) / 2;
  std::vector<double> c;
  // Weights k for k = −h..h. The divisor h(h + 1)(2h + 1)/3 is the sum of k², which is 1300 for h
  // = 12, so a ramp rising 1 per sample yields exactly 1.
  for (int k = -h; k <= h; ++k) c.push_back(k);
  for (auto _ : state) {
    PlainWeighted(x, y, c, h * (h + 1.0) * (2 * h + 1.0) / 3);
    benchmark::ClobberMemory();
  }
}

void BM_VexaKernelFilter(benchmark::State& state) {
  TVecs v;
  TVector k(nullptr);
  TDoubleArray lp;
  // The kernel is built and copied into a TVector once, outside the timed loop. Its length is
  // whatever CalcSincLPKernel produces for the Arg.
  CalcSincLPKernel(static_cast<int32_t>(state.range(0)), 0.05, 2, lp);
  k.Resize(static_cast<int32_t>(lp.size()));
  k.WriteValues(1, lp);
  for (auto _ : state) {
    MovingKernelFilter(&v.Src, 0, 0, &v.Dst, &k);
    benchmark::ClobberMemory();
  }
}

void BM_PlainKernelFilter(benchmark::State& state) {
  const auto x = Samples();
  std::vector<double> y(x.size());
  TDoubleArray k;
  CalcSincLPKernel(static_cast<int32_t>(state.range(0)), 0.05, 2, k);
  // K is taken from the kernel actually produced, not from the Arg.
  const ptrdiff_t K = static_cast<ptrdiff_t>(k.size()), n = static_cast<ptrdiff_t>(x.size());
  for (auto _ : state) {
    for (ptrdiff_t b = 0; b < n; ++b) {
      double s = 0;
      // Tap i reads sample b + i − K/2, clamped to [0, n − 1], so near the ends the first or last
      // sample is repeated instead of read out of range.
      for (ptrdiff_t i = 0; i < K; ++i) s += x[static_cast<size_t>(std::clamp<ptrdiff_t>(b + i - K / 2, 0, n - 1))] * k[static_cast<size_t>(i)];
      y[static_cast<size_t>(b)] = s;
    }
    benchmark::ClobberMemory();
  }
}

void BM_VexaChebychev(benchmark::State& state) {
  TVecs v;
  TMatrix c(nullptr);
  double A0 = 0;
  // Uses the same arguments as BM_PlainChebychev, so both rows run the same six-pole filter.
  CalcChebFilterCoeffs(6, false, 0.05, 0.5, A0, &c);
  for (auto _ : state) {
    ChebychevFilter(&v.Src, 0, 0, &v.Dst, A0, &c);
    benchmark::ClobberMemory();
  }
}

void BM_PlainChebychev(benchmark::State& state) {
  // Forward and backward recursion of 6 poles over a zero-padded copy.
  const auto x = Samples();
  TMatrix c(nullptr);
  double A0 = 0;
  CalcChebFilterCoeffs(6, false, 0.05, 0.5, A0, &c);
  // m = 7 zeros pad each side, so N = 10^6 + 14 = 1000014 recursion steps per pass.
  const size_t P = 6, m = P + 1, N = x.size() + 2 * m;
  // Only indices 1..6 are used, matching the 1-based Elem reads. Row 1 of c supplies a and row 2
  // supplies b.
  double a[7], b[7];
  for (size_t r = 1; r <= P; ++r) {
    a[r] = c.Elem(1, static_cast<int32_t>(r));
    b[r] = c.Elem(2, static_cast<int32_t>(r));
  }
  // The buffers are sized so no index leaves range. xs reaches k + P ≤ N + 6, y reaches k + P ≤ N
  // + 6 and reads back to y[1], and z reads up to z[N + 6]. Entries that are never written stay
  // zero across iterations.
  std::vector<double> xs(N + P + 1, 0.0), y(N + 2 * P + 2, 0.0), z(N + P + 1, 0.0);
  for (auto _ : state) {
    // The data land at offset P + m + 1 = 14. Each iteration rewrites only this span, so the
    // padding zeros persist.
    std::copy(x.begin(), x.end(), xs.begin() + static_cast<ptrdiff_t>(P + m + 1));
    for (size_t k = 1; k <= N; ++k) {
      const size_t xk = k + P;
      double s = A0 * xs[xk];
      for (size_t r = 1; r <= P; ++r) s += a[r] * xs[xk - r] + b[r] * y[k + P - r];
      y[k + P] = s;
    }
    // The backward pass runs over the forward output, with y terms beyond N counted as zero.
    // Because k is unsigned, the loop ends when k drops from 1 to 0.
    for (size_t k = N; k >= 1; --k) {
      double s = A0 * y[k + P];
      for (size_t r = 1; r <= P; ++r) s += a[r] * (k + r <= N ? y[k + r + P] : 0.0) + b[r] * z[k + r];
      z[k] = s;
    }
    benchmark::ClobberMemory();
  }
}

void BM_GslMovingMedian(benchmark::State& state) {
  const auto x = Samples();
  const size_t w = static_cast<size_t>(state.range(0));
  gsl_movstat_workspace* ws = gsl_movstat_alloc(w);
  // A const view reads x's storage in place; only y and the workspace are allocated.
  gsl_vector_const_view xv = gsl_vector_const_view_array(x.data(), x.size());
  gsl_vector* y = gsl_vector_alloc(x.size());
  for (auto _ : state) {
    // GSL_MOVSTAT_END_TRUNCATE shortens the window at both ends instead of padding. The workspace
    // sized for w is reused on every call and freed after the loop.
    gsl_movstat_median(GSL_MOVSTAT_END_TRUNCATE, &xv.vector, y, ws);
    benchmark::ClobberMemory();
  }
  gsl_vector_free(y);
  gsl_movstat_free(ws);
}

// Each Vexa row sits next to its plain or GSL counterpart with the same Arg: window 25, kernel
// 101, and 25 and 201 for the median.
BENCHMARK(BM_Vexa<PolynomialSmooth>)->Name("PolynomialSmooth/vexa")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPolynomial)->Name("PolynomialSmooth/plain")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vexa<MovingAverageSmooth>)->Name("MovingAverageSmooth/vexa")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMovingAverage)->Name("MovingAverageSmooth/plain")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vexa<FirstDeriv>)->Name("FirstDeriv/vexa")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFirstDeriv)->Name("FirstDeriv/plain")->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VexaKernelFilter)->Name("MovingKernelFilter/vexa")->Arg(101)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainKernelFilter)->Name("MovingKernelFilter/plain")->Arg(101)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VexaChebychev)->Name("ChebychevFilter6/vexa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainChebychev)->Name("ChebychevFilter6/plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vexa<MovingMedianSmooth>)->Name("MovingMedianSmooth/vexa")->Arg(25)->Arg(201)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GslMovingMedian)->Name("MovingMedianSmooth/gsl")->Arg(25)->Arg(201)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- image kernels

constexpr size_t kSide = 2000;

// Pixel (i, j) is (31i + 17j) % 255, in 0..254; pixel (1, 1) is 48.
TDouble2DArray Image() {
  TDouble2DArray a(kSide, TDoubleArray(kSide));
  for (size_t i = 0; i < kSide; ++i)
    for (size_t j = 0; j < kSide; ++j) a[i][j] = static_cast<double>((i * 31 + j * 17) % 255);
  return a;
}

// Entries ((i·k + j) % 7) − 3 lie in −3..3. For k = 3, entry (1, 1) is 4 − 3 = 1.
TDouble2DArray KernelOf(size_t k) {
  TDouble2DArray K(k, TDoubleArray(k));
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) K[i][j] = static_cast<double>((i * k + j) % 7) - 3.0;
  return K;
}

void BM_VexaConvolve(benchmark::State& state) {
  const auto img = Image();
  const auto K = KernelOf(static_cast<size_t>(state.range(0)));
  TDouble2DArray r;
  for (auto _ : state) {
    KernelConvolve(K, img, r, nullptr);
    benchmark::ClobberMemory();
  }
}

void BM_PlainConvolve(benchmark::State& state) {
  // The direct nested loop with clamped indices over the nested arrays.
  const auto img = Image();
  const size_t k = static_cast<size_t>(state.range(0));
  const auto K = KernelOf(k);
  // c is the centre offset; k = 9 gives c = 4. Clamping repeats border pixels.
  const ptrdiff_t c = static_cast<ptrdiff_t>(k / 2), n = static_cast<ptrdiff_t>(kSide);
  // Allocated once, so the timed loop only writes into r.
  TDouble2DArray r(kSide, TDoubleArray(kSide));
  for (auto _ : state) {
    for (ptrdiff_t p = 0; p < n; ++p)
      for (ptrdiff_t q = 0; q < n; ++q) {
        double s = 0;
        for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(k); ++i)
          for (ptrdiff_t j = 0; j < static_cast<ptrdiff_t>(k); ++j)
            s += K[static_cast<size_t>(i)][static_cast<size_t>(j)] *
                 img[static_cast<size_t>(std::clamp<ptrdiff_t>(p + i - c, 0, n - 1))]
                    [static_cast<size_t>(std::clamp<ptrdiff_t>(q + j - c, 0, n - 1))];
        r[static_cast<size_t>(p)][static_cast<size_t>(q)] = s;
      }
    benchmark::ClobberMemory();
  }
}

// Work per pixel grows as k²: 9, 25 and 81 multiply-adds for k = 3, 5 and 9.
BENCHMARK(BM_VexaConvolve)->Name("KernelConvolve/vexa")->Arg(3)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainConvolve)->Name("KernelConvolve/plain")->Arg(3)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
