// Hypothesis tests and association measures next to Boost.Math's statistics
// (Gini, correlation, one-sample t-test, runs test about the median) and
// next to plain standard-library loops computing the same results
// (Theil–Sen, the kernel density estimate, one-way analysis of variance);
// Fisher's exact test alone.

#include <benchmark/benchmark.h>

#include <cmath>  // before Boost's bivariate statistics, which call sqrt unqualified

#include <boost/math/statistics/bivariate_statistics.hpp>
#include <boost/math/statistics/runs_test.hpp>
#include <boost/math/statistics/t_test.hpp>
#include <boost/math/statistics/univariate_statistics.hpp>

#include <algorithm>
#include <numbers>
#include <random>
#include <vector>

#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"

namespace {

// Draws n values from a normal distribution with standard deviation 1 and the given mean. The
// generator is seeded, so the same seed gives each benchmark pair the same sample.
std::vector<double> Normal(size_t n, uint32_t Seed, double Mean = 0.0) {
  std::mt19937_64 Gen(Seed);
  std::normal_distribution<double> D(Mean, 1.0);
  std::vector<double> v(n);
  for (double& x : v) {
    x = D(Gen);
  }
  return v;
}

// Exponential values with rate 1 are never negative, which suits the Gini coefficient. The same
// seed again gives both Gini benchmarks the same data.
std::vector<double> Positive(size_t n, uint32_t Seed) {
  std::mt19937_64 Gen(Seed);
  std::exponential_distribution<double> D(1.0);
  std::vector<double> v(n);
  for (double& x : v) {
    x = D(Gen);
  }
  return v;
}

// ------------------------------------------------------------ Gini, n = 10⁵

void BM_Gini_Vexa(benchmark::State& state) {
  const auto x = Positive(100000, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vexa::GiniCoeff(x));
  }
}
// Uses seed 1 and size 10⁵, like BM_Gini_Vexa, so both benchmarks time the same sample.
void BM_Gini_Boost(benchmark::State& state) {
  const auto x = Positive(100000, 1);
  std::vector<double> w;
  for (auto _ : state) {
    w = x;  // Boost sorts its argument; GiniCoeff sorts a copy
    // The copy on the line above sits inside the timed loop. Both timings therefore include one
    // copy of the 10⁵ values.
    benchmark::DoNotOptimize(boost::math::statistics::gini_coefficient(w));
  }
}

// ------------------------------------------------------ correlation, n = 10⁶

void BM_Correlation_Vexa(benchmark::State& state) {
  const auto x = Normal(1000000, 2);
  auto y = Normal(1000000, 3);
  // y = e + 0.5·x with x and e independent and of unit variance. So cov(x, y) = 0.5 and var(y) =
  // 1.25, and r is about 0.5 / √1.25 ≈ 0.447.
  for (size_t i = 0; i < y.size(); ++i) {
    y[i] += 0.5 * x[i];
  }
  for (auto _ : state) {
    double r = 0;
    vexa::PearsonCorrCoeff(x, y, r);
    benchmark::DoNotOptimize(r);
  }
}
void BM_Correlation_Boost(benchmark::State& state) {
  const auto x = Normal(1000000, 2);
  auto y = Normal(1000000, 3);
  for (size_t i = 0; i < y.size(); ++i) {
    y[i] += 0.5 * x[i];
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::statistics::correlation_coefficient(x, y));
  }
}

// --------------------------------------------------- one-sample t, n = 10⁶

void BM_TTest1_Vexa(benchmark::State& state) {
  // The mean is 0.01 and n = 10⁶, so the standard error is about 0.001. The test against 0.0 gives
  // t near 10 and a p-value close to zero.
  const auto x = Normal(1000000, 4, 0.01);
  for (auto _ : state) {
    double t = 0, p = 0, Mean = 0;
    int32_t Df = 0;
    vexa::Perform1SampleTTest(x, 0.0, false, t, p, Mean, Df);
    benchmark::DoNotOptimize(p);
  }
}
void BM_TTest1_Boost(benchmark::State& state) {
  const auto x = Normal(1000000, 4, 0.01);
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::statistics::one_sample_t_test(x, 0.0));
  }
}

// ------------------------------------------- runs about the median, n = 10⁶

void BM_RunsSerial_Vexa(benchmark::State& state) {
  const auto x = Normal(1000000, 5);
  for (auto _ : state) {
    double p = 0;
    // The returned value and the p written through the reference are both kept live, so neither
    // can be optimised away.
    benchmark::DoNotOptimize(vexa::RunsTestSerial(x, p));
    benchmark::DoNotOptimize(p);
  }
}
void BM_RunsSerial_Boost(benchmark::State& state) {
  const auto x = Normal(1000000, 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(boost::math::statistics::runs_above_and_below_median(x));
  }
}

// ----------------------------------------------------- Theil–Sen, n = 3 000

void BM_TheilSen_Vexa(benchmark::State& state) {
  const size_t n = 3000;
  // x runs 0 … n − 1 and y is noise plus a trend of slope 0.01. Since all x are distinct, no pair
  // slope divides by zero.
  std::vector<double> x(n), y = Normal(n, 6);
  for (size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i);
    y[i] += 0.01 * x[i];
  }
  for (auto _ : state) {
    double s = 0, a = 0, sl = 0, sh = 0, al = 0, ah = 0;
    vexa::TheilSenEstimator(x, y, s, a, sl, sh, al, ah);
    benchmark::DoNotOptimize(s);
  }
}
/// The pair slopes and std::nth_element for their median, then the median
/// of the residuals.
void BM_TheilSen_Loop(benchmark::State& state) {
  const size_t n = 3000;
  std::vector<double> x(n), y = Normal(n, 6);
  for (size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i);
    y[i] += 0.01 * x[i];
  }
  std::vector<double> Slopes, Res(n);
  for (auto _ : state) {
    Slopes.clear();
    // For n = 3000 there are 4 498 500 pairs. Clear keeps the capacity, so only the first
    // iteration allocates.
    Slopes.reserve(n * (n - 1) / 2);
    for (size_t i = 0; i + 1 < n; ++i) {
      for (size_t j = i + 1; j < n; ++j) {
        Slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
      }
    }
    // For an even count this takes the upper of the two middle slopes without averaging. Here that
    // is index 2 249 250.
    const auto Mid = Slopes.begin() + static_cast<std::ptrdiff_t>(Slopes.size() / 2);
    std::nth_element(Slopes.begin(), Mid, Slopes.end());
    const double s = *Mid;
    for (size_t i = 0; i < n; ++i) {
      Res[i] = y[i] - s * x[i];
    }
    // The intercept is the median residual y − s·x, taken the same way at index n / 2 = 1500.
    std::nth_element(Res.begin(), Res.begin() + static_cast<std::ptrdiff_t>(n / 2), Res.end());
    benchmark::DoNotOptimize(Res[n / 2]);
  }
}

// ---------------------------------- kernel density, n = 10⁴, 1 000 intervals

constexpr int32_t kIntervals = 1000;

void BM_Density_Vexa(benchmark::State& state) {
  const auto x = Normal(10000, 7);
  vexa::TVector Data(nullptr), Dens(nullptr);
  Data.Resize(static_cast<int32_t>(x.size()));
  for (auto _ : state) {
    // Copying the original order back each iteration makes every call start from unsorted data.
    Data.WriteValues(1, x);  // unsorted again
    int32_t MinIx = 0, MaxIx = 0;
    // The bounds −4 and 4, width 0.5 and range 0.3 match Low, High, Width and Range in
    // BM_Density_Loop.
    vexa::EstimateProbDensity(Data, Dens, -4.0, 4.0, 0.5, 0.3, kIntervals, MinIx, MaxIx, nullptr);
    benchmark::DoNotOptimize(MaxIx);
  }
}
/// std::sort, the spacings over the window of values closer than range
/// (two pointers) and the kernel sum at each point.
void BM_Density_Loop(benchmark::State& state) {
  const auto x0 = Normal(10000, 7);
  const double Width = 0.5, Range = 0.3, Low = -4.0, High = 4.0;
  std::vector<double> x, b(x0.size()), Dens(kIntervals + 1);
  for (auto _ : state) {
    // Restored from x0 each iteration, so the sort is timed on unsorted data, as in the library
    // benchmark.
    x = x0;
    std::sort(x.begin(), x.end());
    const size_t n = x.size();
    size_t L = 0, R = 0;
    for (size_t i = 0; i < n; ++i) {
      // x[i] − x[i] is 0, which is below Range, so L never passes i. Since x is sorted, L and R
      // only ever move forward, and the window pass costs O(n) overall.
      while (x[i] - x[L] >= Range) {
        ++L;
      }
      R = std::max(R, i);
      while (R + 1 < n && x[R + 1] - x[i] < Range) {
        ++R;
      }
      // h is the mean spacing inside the window of values within Range of x[i]. For example, 5
      // values spanning 0.2 give h = 0.2 / 4 = 0.05 and a bandwidth of 0.025. A window of one
      // value falls back to Range.
      double h = R > L ? (x[R] - x[L]) / static_cast<double>(R - L) : Range;
      // h is 0 when every value in the window is equal. The bandwidth then falls back to Width,
      // which avoids dividing by zero below.
      b[i] = h > 0 ? Width * h : Width;
    }
    // Together with the 1 / b[i] in the sum, this gives each point a Gaussian kernel of its own
    // bandwidth, each weighted 1 / n.
    const double Scale = 1.0 / (static_cast<double>(n) * std::sqrt(2.0 * std::numbers::pi));
    for (int32_t j = 0; j <= kIntervals; ++j) {
      // There are 1001 grid points from −4 to 4 in steps of 0.008. With 10⁴ values that makes
      // about 10⁷ exp calls per iteration.
      const double u = Low + j * (High - Low) / kIntervals;
      double Sum = 0;
      for (size_t i = 0; i < n; ++i) {
        const double z = (u - x[i]) / b[i];
        Sum += std::exp(-0.5 * z * z) / b[i];
      }
      Dens[static_cast<size_t>(j)] = Scale * Sum;
    }
    benchmark::DoNotOptimize(std::max_element(Dens.begin(), Dens.end()));
  }
}

// ------------------------------------------- one-way ANOVA, N = 10⁶, k = 1 000

struct TAnovaData {
  std::vector<double> x;
  std::vector<int32_t> g;
};

// The static local is built once, on the first call, which happens before either ANOVA loop
// starts. Both ANOVA benchmarks share it, and the data generation is never timed.
const TAnovaData& AnovaData() {
  static const TAnovaData d = [] {
    TAnovaData r;
    r.x = Normal(1000000, 8);
    std::mt19937 Gen(9);
    r.g.resize(r.x.size());
    for (size_t i = 0; i < r.g.size(); ++i) {
      // Labels fall in 0 … 999, about 1000 values per group. Each group mean is raised by 0.001
      // times its label, so the groups differ.
      r.g[i] = static_cast<int32_t>(Gen() % 1000);
      r.x[i] += 0.001 * r.g[i];
    }
    return r;
  }();
  return d;
}

void BM_Anova_Vexa(benchmark::State& state) {
  const TAnovaData& d = AnovaData();
  vexa::TVector Data(nullptr);
  vexa::TIntVector Groups(nullptr);
  // The vectors are filled once, before the timed loop.
  Data.Resize(static_cast<int32_t>(d.x.size()));
  Data.WriteValues(1, d.x);
  Groups.Resize(static_cast<int32_t>(d.g.size()));
  Groups.WriteValues(1, d.g);
  for (auto _ : state) {
    double SSB = 0, SSW = 0, SST = 0, F = 0;
    int32_t DfB = 0, DfW = 0, DfT = 0;
    benchmark::DoNotOptimize(vexa::Anova1F(Data, Groups, SSB, SSW, SST, DfB, DfW, DfT, F));
  }
}
/// Group counts and sums indexed by the label, sums shifted by the first
/// value, then the F tail from the F distribution.
void BM_Anova_Loop(benchmark::State& state) {
  const TAnovaData& d = AnovaData();
  // One entry per group label 0 … 999.
  std::vector<double> Sum(1000);
  std::vector<int64_t> Count(1000);
  for (auto _ : state) {
    std::fill(Sum.begin(), Sum.end(), 0.0);
    std::fill(Count.begin(), Count.end(), 0);
    // Sums of squares do not change under a shift. Shifting by a sample value keeps z small, which
    // reduces cancellation in Q − G and in G − T²/N.
    const double Shift = d.x[0];
    double T = 0, Q = 0;
    for (size_t i = 0; i < d.x.size(); ++i) {
      const double z = d.x[i] - Shift;
      const auto k = static_cast<size_t>(d.g[i]);
      Sum[k] += z;
      ++Count[k];
      T += z;
      Q += z * z;
    }
    double G = 0;
    for (size_t k = 0; k < Sum.size(); ++k) {
      // G accumulates the sum over groups of S_k² / n_k.
      G += Sum[k] * Sum[k] / static_cast<double>(Count[k]);
    }
    const double N = static_cast<double>(d.x.size());
    // The between-groups sum is G − T²/N with 999 degrees of freedom, and the within-groups sum is
    // Q − G with N − 1000 = 999 000. F is the ratio of their mean squares.
    const double F = ((G - T * T / N) / 999.0) / ((Q - G) / (N - 1000.0));
    // The upper-tail probability of F, taken as 1 minus FDistriIntegral.
    benchmark::DoNotOptimize(1.0 - vexa::FDistriIntegral(F, 999, static_cast<int32_t>(N) - 1000));
  }
}

// --------------------------------------------------- Fisher, N = 1 000, alone

void BM_FisherExact_Vexa(benchmark::State& state) {
  // A 2 × 2 table with N = 1000, rows of 500 and 500, and columns of 450 and 550.
  const vexa::TInt2DArray t = {{300, 200}, {150, 350}};
  for (auto _ : state) {
    double l = 0, r = 0, two = 0;
    vexa::FisherExactTest(t, l, r, two);
    benchmark::DoNotOptimize(two);
  }
}

}  // namespace

// The O(n²) Theil–Sen, the density grid and the ANOVA report in milliseconds. The rest report in
// microseconds.
BENCHMARK(BM_Gini_Vexa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gini_Boost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Correlation_Vexa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Correlation_Boost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TTest1_Vexa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TTest1_Boost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunsSerial_Vexa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunsSerial_Boost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TheilSen_Vexa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheilSen_Loop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Density_Vexa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Density_Loop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anova_Vexa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anova_Loop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisherExact_Vexa)->Unit(benchmark::kMicrosecond);
