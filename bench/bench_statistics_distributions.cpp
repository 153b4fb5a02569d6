// Distributions next to Boost.Math over the same fixed argument grids:
// chi², F, binomial, the incomplete gamma and beta functions, ln Γ and the
// normal quantile; KSPValue and UDistriIntegral alone (no Debian C++
// reference).

#include <benchmark/benchmark.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <vector>

#include "statistics/Vexa_statis.h"

namespace {

// Parallel vectors: entry i of Df, X and P together form one test point.
struct TGrid {
  std::vector<int> Df;
  std::vector<double> X, P;
};

const TGrid& Grid() {
  static const TGrid g = [] {
    TGrid r;
    // 6 degrees of freedom × 5 factors give 30 points.
    for (int df : {1, 3, 10, 40, 200, 1000}) {
      for (double f : {0.2, 0.7, 1.0, 1.6, 3.0}) {
        r.Df.push_back(df);
        // x scales with df, so each df is tested at 0.2 to 3 times its value; for example, df 10
        // with f 1.6 gives x = 16.
        r.X.push_back(f * df);
        // Probabilities run from about 0.0675 (f 0.2) to 0.999 (f 3), all inside (0, 1) for the
        // quantiles; df 10 with f 1.6 gives about 0.5333.
        r.P.push_back(0.001 + 0.998 * f / 3.0);
      }
    }
    return r;
  }();
  return g;
}

void BM_Chi2Integral_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    // Each timed round evaluates all 30 points, so the time per call is the reported time divided
    // by 30.
    for (size_t i = 0; i < g.X.size(); ++i) benchmark::DoNotOptimize(vexa::chi2DistriIntegral(g.X[i], g.Df[i]));
  }
}
void BM_Chi2Integral_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i)
      benchmark::DoNotOptimize(boost::math::cdf(boost::math::chi_squared(g.Df[i]), g.X[i]));
  }
}
void BM_Chi2Quantile_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.P.size(); ++i) benchmark::DoNotOptimize(vexa::chi2DistriQuantile(g.P[i], g.Df[i]));
  }
}
void BM_Chi2Quantile_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.P.size(); ++i)
      benchmark::DoNotOptimize(boost::math::quantile(boost::math::chi_squared(g.Df[i]), g.P[i]));
  }
}
void BM_FIntegral_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i)
      benchmark::DoNotOptimize(vexa::FDistriIntegral(g.X[i] / g.Df[i], g.Df[i], 2 * g.Df[i] + 3));
  }
}
void BM_FIntegral_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i)
      benchmark::DoNotOptimize(
          boost::math::cdf(boost::math::fisher_f(g.Df[i], 2 * g.Df[i] + 3), g.X[i] / g.Df[i]));
  }
}
void BM_BinomIntegral_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i)
      benchmark::DoNotOptimize(vexa::BinomDistriIntegral(4 * g.Df[i], 0.3, static_cast<int>(g.X[i])));
  }
}
void BM_BinomIntegral_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i)
      benchmark::DoNotOptimize(
          boost::math::cdf(boost::math::binomial(4 * g.Df[i], 0.3), static_cast<int>(g.X[i])));
  }
}
void BM_IncompleteGamma_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    // The argument order differs: here x comes first and then the shape a = df/2, while Boost's
    // gamma_p takes a first.
    for (size_t i = 0; i < g.X.size(); ++i) benchmark::DoNotOptimize(vexa::IncompleteGamma(g.X[i], 0.5 * g.Df[i]));
  }
}
void BM_IncompleteGamma_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i) benchmark::DoNotOptimize(boost::math::gamma_p(0.5 * g.Df[i], g.X[i]));
  }
}
void BM_IncompleteBeta_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    // x comes from the P grid, with a = df/2 and b = df/4 + 1; Boost's ibeta takes a, b, x in that
    // order.
    for (size_t i = 0; i < g.P.size(); ++i)
      benchmark::DoNotOptimize(vexa::IncompleteBeta(g.P[i], 0.5 * g.Df[i], 0.25 * g.Df[i] + 1.0));
  }
}
void BM_IncompleteBeta_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.P.size(); ++i)
      benchmark::DoNotOptimize(boost::math::ibeta(0.5 * g.Df[i], 0.25 * g.Df[i] + 1.0, g.P[i]));
  }
}
void BM_LnGamma_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    // X spans 0.2 to 3000, so every argument is positive.
    for (size_t i = 0; i < g.X.size(); ++i) benchmark::DoNotOptimize(vexa::LnGamma(g.X[i]));
  }
}
void BM_LnGamma_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.X.size(); ++i) benchmark::DoNotOptimize(boost::math::lgamma(g.X[i]));
  }
}
void BM_NormalQuantile_Vexa(benchmark::State& state) {
  const TGrid& g = Grid();
  for (auto _ : state) {
    for (size_t i = 0; i < g.P.size(); ++i) benchmark::DoNotOptimize(vexa::nDistriQuantile(g.P[i]));
  }
}
void BM_NormalQuantile_Boost(benchmark::State& state) {
  const TGrid& g = Grid();
  // Default-constructed normal: mean 0, standard deviation 1.
  const boost::math::normal n;
  for (auto _ : state) {
    for (size_t i = 0; i < g.P.size(); ++i) benchmark::DoNotOptimize(boost::math::quantile(n, g.P[i]));
  }
}

/// Near the 5 % critical value 1.358/√n.
void BM_KSPValue(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  // For example, n = 100 gives d = 0.1358.
  const double d = 1.358 / std::sqrt(static_cast<double>(n));
  for (auto _ : state) benchmark::DoNotOptimize(vexa::KSPValue(n, d));
}
void BM_UDistriIntegral_50_50(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vexa::UDistriIntegral(50, 50, 1000));
}

BENCHMARK(BM_Chi2Integral_Vexa);
BENCHMARK(BM_Chi2Integral_Boost);
BENCHMARK(BM_Chi2Quantile_Vexa);
BENCHMARK(BM_Chi2Quantile_Boost);
BENCHMARK(BM_FIntegral_Vexa);
BENCHMARK(BM_FIntegral_Boost);
BENCHMARK(BM_BinomIntegral_Vexa);
BENCHMARK(BM_BinomIntegral_Boost);
BENCHMARK(BM_IncompleteGamma_Vexa);
BENCHMARK(BM_IncompleteGamma_Boost);
BENCHMARK(BM_IncompleteBeta_Vexa);
BENCHMARK(BM_IncompleteBeta_Boost);
BENCHMARK(BM_LnGamma_Vexa);
BENCHMARK(BM_LnGamma_Boost);
BENCHMARK(BM_NormalQuantile_Vexa);
BENCHMARK(BM_NormalQuantile_Boost);
// The arguments are the sample size n.
BENCHMARK(BM_KSPValue)->Arg(100)->Arg(2000)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UDistriIntegral_50_50)->Unit(benchmark::kMicrosecond);

}  // namespace
