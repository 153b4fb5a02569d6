// Speed of the curve fit and the polygon routines next to a reference that
// computes the same result in the same run: CalcPolyFit (10⁵ points, order 8)
// against GSL's gsl_multifit_linear, SpearmanRankCorr (10⁶ pairs) against
// gsl_stats_spearman, Convex2DHull (10⁵ points) and PointIsInsidePolygon
// (10⁴ vertices, 10⁴ points) against Boost.Geometry's convex_hull and within,
// and EnterStatValue per point at 10⁴ … 10⁶ points.

#include <benchmark/benchmark.h>
#include <gsl/gsl_multifit.h>
#include <gsl/gsl_statistics_double.h>

#include <algorithm>
#define BOOST_ALLOW_DEPRECATED_HEADERS  // quiet a note from a header Boost.Geometry includes
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/Vexa_math2.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint, false, false>;

// The sizes are shared by each pair of benchmarks, so the library routine and its reference always
// work on the same amount of data.
constexpr size_t kFitPoints = 100'000;
constexpr int kFitOrder = 8;
constexpr size_t kRankPairs = 1'000'000;
constexpr size_t kHullPoints = 100'000;
constexpr size_t kPolygonVertices = 10'000;
constexpr size_t kQueryPoints = 10'000;

// Parallel columns of one sample: X[i] and Y[i] together form point i.
struct TSample {
  std::vector<double> X, Y;
};

// Builds n points evenly spaced over [-1, 1]. The divisor is n - 1, so n must be at least 2. The
// fixed seed gives BM_CalcPolyFit and BM_GslMultifitLinear the same noise on every run.
TSample NoisyPolynomial(size_t n) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> noise(-0.05, 0.05);
  TSample S;
  for (size_t i = 0; i < n; ++i) {
    // With n = 5 this gives x = -1, -0.5, 0, 0.5, 1; the first and last points land exactly on the
    // interval ends.
    const double x = -1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    S.X.push_back(x);
    // The curve has degree 8, matching kFitOrder, plus uniform noise of at most ±0.05. An order-8
    // fit can therefore follow it up to the noise.
    S.Y.push_back(1.0 - x + 0.5 * x * x * x - 0.25 * std::pow(x, 8) + noise(rng));
  }
  return S;
}

// The points are entered once, before the timed loop, so each iteration times only CalcPolyFit. k,
// alpha, q and Near are reused as outputs on every call.
void BM_CalcPolyFit(benchmark::State& state) {
  const TSample S = NoisyPolynomial(kFitPoints);
  vexa::TCurveFit Fit(nullptr);
  for (size_t i = 0; i < S.X.size(); ++i) {
    Fit.EnterStatValue(S.X[i], S.Y[i]);
  }
  vexa::TDoubleArray k, alpha;
  double q = 0;
  bool Near = false;
  for (auto _ : state) {
    Fit.CalcPolyFit(kFitOrder, k, alpha, q, Near);
    benchmark::DoNotOptimize(k.data());
  }
}
BENCHMARK(BM_CalcPolyFit)->Unit(benchmark::kMillisecond);

void BM_GslMultifitLinear(benchmark::State& state) {
  const TSample S = NoisyPolynomial(kFitPoints);
  // Order 8 needs p = 9 coefficients, one design-matrix column for each power x^0 … x^8.
  const size_t p = kFitOrder + 1;
  gsl_matrix* X = gsl_matrix_alloc(kFitPoints, p);
  gsl_vector* y = gsl_vector_alloc(kFitPoints);
  gsl_vector* c = gsl_vector_alloc(p);
  gsl_matrix* cov = gsl_matrix_alloc(p, p);
  // All GSL buffers are allocated once outside the timed loop and freed after it.
  gsl_multifit_linear_workspace* work = gsl_multifit_linear_alloc(kFitPoints, p);
  for (auto _ : state) {
    // The design matrix is built inside the loop, as CalcPolyFit builds its own.
    for (size_t i = 0; i < kFitPoints; ++i) {
      // Power starts at x^0 = 1 and is multiplied by x once per column. For x = 0.5 the row reads
      // 1, 0.5, 0.25, 0.125, and so on.
      double Power = 1.0;
      for (size_t j = 0; j < p; ++j) {
        gsl_matrix_set(X, i, j, Power);
        Power *= S.X[i];
      }
      gsl_vector_set(y, i, S.Y[i]);
    }
    double chisq = 0;
    // The coefficients go to c; the covariance and chisq are computed as well, and chisq is what
    // the loop keeps alive.
    gsl_multifit_linear(X, y, c, cov, &chisq, work);
    benchmark::DoNotOptimize(chisq);
  }
  gsl_multifit_linear_free(work);
  gsl_matrix_free(cov);
  gsl_vector_free(c);
  gsl_vector_free(y);
  gsl_matrix_free(X);
}
BENCHMARK(BM_GslMultifitLinear)->Unit(benchmark::kMillisecond);

// y is x plus an independent uniform term. The pairs are positively correlated but not monotonic,
// so the x ranks and y ranks differ.
TSample RandomPairs(size_t n) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  TSample S;
  for (size_t i = 0; i < n; ++i) {
    const double x = u(rng);
    S.X.push_back(x);
    S.Y.push_back(x + u(rng));
  }
  return S;
}

// The 10^6 pairs are entered once; every iteration ranks the same stored sample.
void BM_SpearmanRankCorr(benchmark::State& state) {
  const TSample S = RandomPairs(kRankPairs);
  vexa::TCurveFit Fit(nullptr);
  for (size_t i = 0; i < S.X.size(); ++i) {
    Fit.EnterStatValue(S.X[i], S.Y[i]);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Fit.SpearmanRankCorr());
  }
}
BENCHMARK(BM_SpearmanRankCorr)->Unit(benchmark::kMillisecond);

void BM_GslStatsSpearman(benchmark::State& state) {
  const TSample S = RandomPairs(kRankPairs);
  // Scratch space of 2n doubles, the workspace size the gsl_stats_spearman call is given for n
  // pairs.
  std::vector<double> work(2 * kRankPairs);
  for (auto _ : state) {
    // The copies are made inside the timed loop, so every call sees unsorted input. The
    // reference's time therefore includes copying two million doubles.
    std::vector<double> x = S.X, y = S.Y;  // gsl sorts its inputs in place
    benchmark::DoNotOptimize(gsl_stats_spearman(x.data(), 1, y.data(), 1, kRankPairs, work.data()));
  }
}
BENCHMARK(BM_GslStatsSpearman)->Unit(benchmark::kMillisecond);

// Standard normal coordinates pack points densely around the origin, so few of them lie on the
// hull.
vexa::TPDblArray RandomCloud(size_t n) {
  std::mt19937_64 rng(3);
  std::normal_distribution<double> g(0.0, 1.0);
  vexa::TPDblArray P(n);
  for (auto& p : P) {
    p = {g(rng), g(rng)};
  }
  return P;
}

// Each iteration computes the hull from the same unchanged cloud; only its size is kept alive.
void BM_Convex2DHull(benchmark::State& state) {
  const vexa::TPDblArray P = RandomCloud(kHullPoints);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vexa::Convex2DHull(P).size());
  }
}
BENCHMARK(BM_Convex2DHull)->Unit(benchmark::kMillisecond);

void BM_BoostConvexHull(benchmark::State& state) {
  const vexa::TPDblArray P = RandomCloud(kHullPoints);
  // The conversion to Boost's point type happens outside the timed loop.
  bg::model::multi_point<BPoint> Mp;
  for (const auto& p : P) {
    Mp.push_back(BPoint(p.X, p.Y));
  }
  for (auto _ : state) {
    // BRing is an open, counter-clockwise ring. A new one each iteration keeps hull points from
    // piling up across iterations.
    BRing Hull;
    bg::convex_hull(Mp, Hull);
    benchmark::DoNotOptimize(Hull.size());
  }
}
BENCHMARK(BM_BoostConvexHull)->Unit(benchmark::kMillisecond);

/// A star-shaped polygon with n vertices and query points around it.
void PolygonAndQueries(vexa::TPDblArray& Polygon, vexa::TPDblArray& Queries) {
  // Vertex angles increase evenly and each radius lies in [1, 1.5). The polygon is therefore
  // simple, star-shaped about the origin and wound counter-clockwise.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Polygon.clear();
  for (size_t i = 0; i < kPolygonVertices; ++i) {
    // a = 2π·i/n; with n = 10^4, vertex 2500 sits at π/2 on the positive y axis.
    const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / kPolygonVertices;
    const double r = 1.0 + 0.5 * u(rng);
    Polygon.push_back({r * std::cos(a), r * std::sin(a)});
  }
  Queries.clear();
  for (size_t i = 0; i < kQueryPoints; ++i) {
    // The query square [-1.6, 1.6]² encloses the largest radius of 1.5. Queries therefore land
    // inside, outside and in the notches between spikes.
    Queries.push_back({-1.6 + 3.2 * u(rng), -1.6 + 3.2 * u(rng)});
  }
}

void BM_PointIsInsidePolygon(benchmark::State& state) {
  vexa::TPDblArray Polygon, Queries;
  PolygonAndQueries(Polygon, Queries);
  for (auto _ : state) {
    // The inside count is kept alive so the tests cannot be optimized away.
    size_t Inside = 0;
    for (const auto& q : Queries) {
      Inside += vexa::PointIsInsidePolygon(q.X, q.Y, Polygon) ? 1 : 0;
    }
    benchmark::DoNotOptimize(Inside);
  }
}
BENCHMARK(BM_PointIsInsidePolygon)->Unit(benchmark::kMillisecond);

void BM_BoostWithin(benchmark::State& state) {
  vexa::TPDblArray Polygon, Queries;
  PolygonAndQueries(Polygon, Queries);
  // The vertices are copied in the same increasing-angle order. This matches BRing's
  // counter-clockwise, open layout, so no closing point is appended.
  BRing Ring;
  for (const auto& p : Polygon) {
    Ring.push_back(BPoint(p.X, p.Y));
  }
  for (auto _ : state) {
    size_t Inside = 0;
    for (const auto& q : Queries) {
      Inside += bg::within(BPoint(q.X, q.Y), Ring) ? 1 : 0;
    }
    benchmark::DoNotOptimize(Inside);
  }
}
BENCHMARK(BM_BoostWithin)->Unit(benchmark::kMillisecond);

/// Time per point stays flat as the sample grows (the storage grows by half).
void BM_EnterStatValue(benchmark::State& state) {
  // n comes from the Arg list: 10^4, 10^5 or 10^6.
  const auto n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    // A fresh fit per iteration makes each one time filling an empty sample with n points,
    // including its construction and destruction.
    vexa::TCurveFit Fit(nullptr);
    for (size_t i = 0; i < n; ++i) {
      // x rises by 1e-3 per point while y cycles through 1 … 97.
      Fit.EnterStatValue(static_cast<double>(i) * 1e-3, 1.0 + static_cast<double>(i % 97));
    }
    benchmark::DoNotOptimize(Fit.NumData());
  }
  // Reporting iterations × n items turns the result into a per-point rate, which is what the three
  // sizes are compared on.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_EnterStatValue)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
