// The random generator with an arbitrary distribution next to
// std::piecewise_linear_distribution over the same table; OptimizeThresholds
// next to std::sort of (estimate, class) pairs plus one pass for the ROC
// points and the area; TCrossValidator::Execute alone, with its cost per
// round (the training list is rebuilt for every round).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_random.h"
#include "statistics/Vexa_statis.h"

namespace {

// Number of draws summed in each timed round of both random benchmarks.
constexpr int kDraws = 1000000;

/// R = 500 on [−5, 5], a standardised normal density.
vexa::TRandGen& NormalTable() {
  // Built once on first use and kept for the whole process, so both random benchmarks share one
  // table.
  static vexa::TRandGen* g = [] {
    auto* r = new vexa::TRandGen(nullptr);
    r->SetLowBorder(-5);
    r->SetHighBorder(5);
    r->SetResolution(500);
    r->NormalDistri(0, 1);
    r->Standardize();
    return r;
  }();
  return *g;
}

void BM_RandGenRandom_Vexa(benchmark::State& state) {
  vexa::TRandGen& g = NormalTable();
  // Seeded once before the loop, so each round draws different numbers but a whole run repeats
  // exactly.
  vexa::SetRandSeed(1);
  for (auto _ : state) {
    double Sum = 0;
    for (int i = 0; i < kDraws; ++i) Sum += g.Random();
    benchmark::DoNotOptimize(Sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_RandGenRandom_Vexa)->Unit(benchmark::kMillisecond);

void BM_RandGenRandom_StdPiecewiseLinear(benchmark::State& state) {
  // The same density: the table's points and 0 at the high border.
  vexa::TRandGen& g = NormalTable();
  std::vector<double> x, w;
  // 501 points, k = 1..501, bound 500 intervals. Lambda gives the breakpoints and Probability
  // gives the density weights.
  for (int32_t k = 1; k <= 501; ++k) {
    x.push_back(g.Lambda(k));
    w.push_back(g.Probability(k));
  }
  std::piecewise_linear_distribution<double> d(x.begin(), x.end(), w.begin());
  // A seeded engine keeps the reference reproducible as well.
  std::mt19937_64 Engine(1);
  for (auto _ : state) {
    double Sum = 0;
    for (int i = 0; i < kDraws; ++i) Sum += d(Engine);
    benchmark::DoNotOptimize(Sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_RandGenRandom_StdPiecewiseLinear)->Unit(benchmark::kMillisecond);

constexpr int32_t kObjects = 1000000;

/// Classes 0/1 and noisy estimates of a useful classifier, in random order.
const vexa::TMatrix& Objects() {
  // Built once; column 1 holds the class and column 2 the estimate, for rows 1..kObjects.
  static vexa::TMatrix* m = [] {
    auto* r = new vexa::TMatrix(nullptr);
    r->Resize(2, kObjects);
    std::mt19937_64 Engine(7);
    std::normal_distribution<double> Noise(0, 1);
    // Example: class 1 with noise -0.4567 stores the estimate 0.543.
    for (int32_t i = 1; i <= kObjects; ++i) {
      // The engine's low bit picks class 0 or 1 with equal odds.
      const double Class = (Engine() & 1) != 0 ? 1.0 : 0.0;
      r->SetElem(1, i, Class);
      // Rounded to 1e-3, so that ties occur as in real scores.
      r->SetElem(2, i, std::round((Class + Noise(Engine)) * 1000) / 1000);
    }
    return r;
  }();
  return *m;
}

void BM_OptimizeThresholds_Vexa(benchmark::State& state) {
  const vexa::TMatrix& m = Objects();
  vexa::TCFEvaluator e(nullptr);
  vexa::TDouble2DArray Roc;
  int32_t Best = 0;
  double AUC = 0, T1 = 0, T2 = 0, T3 = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Both columns are copied back untimed, so every round gets the same unsorted input.
    e.CopyTrueFromMatrix(1, &m);
    e.CopyEstFromMatrix(2, &m);  // unsorted again
    state.ResumeTiming();
    benchmark::DoNotOptimize(e.OptimizeThresholds(Roc, Best, AUC, T1, T2, T3));
  }
  // AUC and the point count come from the last round.
  state.counters["AUC"] = AUC;
  state.counters["points"] = static_cast<double>(Roc.size());
}
BENCHMARK(BM_OptimizeThresholds_Vexa)->Unit(benchmark::kMillisecond);

void BM_OptimizeThresholds_StdSortAndRocPass(benchmark::State& state) {
  const vexa::TMatrix& m = Objects();
  std::vector<std::pair<double, double>> Data;
  // Pairs are (estimate, class), so the sort compares estimates first.
  for (int32_t i = 1; i <= kObjects; ++i) Data.emplace_back(m.Elem(2, i), m.Elem(1, i));
  std::vector<std::pair<double, double>> Work;
  std::vector<double> Points;
  double AUC = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Work = Data;
    state.ResumeTiming();
    // Sorts descending by estimate. On equal estimates class 1 comes first, but the grouping below
    // makes that order irrelevant.
    std::sort(Work.begin(), Work.end(), std::greater<>());
    double N1 = 0;
    // Classes are 0 or 1, so this sum counts the positives.
    for (const auto& p : Work) N1 += p.second;
    const double N0 = static_cast<double>(Work.size()) - N1;
    Points.clear();
    double tp = 0, fp = 0, Area = 0;
    for (size_t i = 0; i < Work.size();) {
      const double tpBefore = tp, fpBefore = fp;
      size_t j = i;
      // All rows sharing one estimate form one step, so a tie gives a single ROC point and a
      // diagonal segment instead of a staircase.
      do {
        (Work[j].second == 1 ? tp : fp) += 1;
        ++j;
      } while (j < Work.size() && Work[j].first == Work[i].first);
      Points.push_back(fp / N0);
      Points.push_back(tp / N1);
      Points.push_back(Work[i].first);
      // Adds the trapezoid area of the step, normalised to the unit square. For example, a step
      // from tp 3, fp 1 to tp 5, fp 2 adds (3 + 5) × 1 / 2 = 4, divided by N0 × N1.
      Area += (tpBefore + tp) * (fp - fpBefore) / 2 / N0 / N1;
      i = j;
    }
    AUC = Area;
    benchmark::DoNotOptimize(Points.data());
  }
  state.counters["AUC"] = AUC;
  // Each point takes three doubles: false positive rate, true positive rate and threshold.
  state.counters["points"] = static_cast<double>(Points.size() / 3);
}
BENCHMARK(BM_OptimizeThresholds_StdSortAndRocPass)->Unit(benchmark::kMillisecond);

/// 10⁴ rows, 3 predictors, 2 responses; trivial handlers. The argument is
/// the size of the test sets, so rows/size rounds.
void BM_CrossValidatorExecute(benchmark::State& state) {
  constexpr int32_t Rows = 10000;
  vexa::TMatrix X(nullptr), Y(nullptr);
  X.Resize(3, Rows);
  Y.Resize(2, Rows);
  for (int32_t r = 1; r <= Rows; ++r) {
    for (int32_t c = 1; c <= 3; ++c) X.SetElem(c, r, std::sin(r * c));
    // Response column 1 alternates 0 and 1; column 2 is 1 on every third row.
    Y.SetElem(1, r, r % 2);
    Y.SetElem(2, r, r % 3 == 0 ? 1 : 0);
  }
  vexa::TCrossValidator cv(nullptr);
  cv.SetXMat(&X);
  cv.SetYMat(&Y);
  cv.SetSizeTestSet(static_cast<int32_t>(state.range(0)));
  int64_t Rounds = 0;
  // Counts every model build; the count keeps adding up over all iterations.
  cv.OnModelCreateRequest = [&](vexa::TObject*, int32_t, const vexa::TIntArray& List, bool& Success) {
    benchmark::DoNotOptimize(List.data());
    ++Rounds;
    Success = true;
  };
  // Copies the first two values of p into the responses and sets both thresholds to 0.
  cv.OnModelApplyRequest = [](vexa::TObject*, int32_t, const vexa::TDoubleArray& p, vexa::TDoubleArray& Resp,
                              vexa::TDoubleArray& Th) {
    Resp[0] = p[0];
    Resp[1] = p[1];
    Th[0] = Th[1] = 0;
  };
  vexa::SetRandSeed(5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(cv.Execute());
  }
  // Mean number of rounds per Execute call.
  state.counters["rounds"] = static_cast<double>(Rounds) / static_cast<double>(state.iterations());
  // kIsRate divides the total rounds by the elapsed time, and kInvert turns that rate into seconds
  // per round.
  state.counters["per_round"] =
      benchmark::Counter(static_cast<double>(Rounds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// With 10,000 rows, the arguments 10, 100 and 1000 should give 1000, 100 and 10 rounds.
BENCHMARK(BM_CrossValidatorExecute)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
