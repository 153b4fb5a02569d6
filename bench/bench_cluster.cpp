// Clustering and nearest neighbours next to references computing the same
// result in the same run:
//  - kMeansClustering of 10⁵ objects × 10 variables into K = 10 clusters
//    against a plain k-means loop over a row-major array with the same start
//    (rows 1…K) and the same passes (until no assignment changes), and the
//    same loop on an Eigen row-major matrix;
//  - AgglomClustering (average linkage) of 1000 and 3000 objects against the
//    plain scan of the whole distance matrix at every merge (O(n³)); the
//    merges of both are compared once before timing;
//  - FindNearestNeighbors (k = 10) in 10⁵ × 10 and MeanDistanceKNN (k = 10)
//    over 2·10⁴ × 5 against a plain loop with a bounded heap and a nanoflann
//    KD-tree (building and queries timed apart), when nanoflann is installed.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/Vexa_cluster.h"
#include "bench/BenchValues.h"
#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"

#ifdef VEXA_HAVE_NANOFLANN
#include <nanoflann.hpp>
#endif

namespace {

using vexa::bench::TValues;

/// v, unknown to the optimiser: the references take their sizes at run time
/// as the library does (no loops unrolled for a constant column count).
template <class T>
T Opaque(T v) {
  // Passing v through DoNotOptimize makes the compiler treat it as possibly changed, so the
  // returned value is never a compile-time constant even when the argument is a constexpr size.
  benchmark::DoNotOptimize(v);
  return v;
}

/// Rows objects × Cols variables around Blobs centres, row-major.
std::vector<double> BlobData(size_t Rows, size_t Cols, size_t Blobs, uint64_t Seed) {
  // A given seed always yields the same array, so each Vexa benchmark and its reference call
  // BlobData with the same arguments and work on identical numbers.
  TValues Values(Seed);
  std::vector<double> Centres(Blobs * Cols);
  for (double& c : Centres) {
    // TValues::Next lies in [−0.5, 0.5), so each centre coordinate lies in [−10, 10).
    c = 20.0 * Values.Next();
  }
  std::vector<double> X(Rows * Cols);
  for (size_t r = 0; r < Rows; ++r) {
    // Rows go to the blobs in turn. With 10 blobs, rows 0…9 come one from each blob, so a k-means
    // start from the first K = 10 rows has one seed in every cluster.
    const size_t b = r % Blobs;
    for (size_t c = 0; c < Cols; ++c) {
      // The sum of three uniform draws is bell-shaped, and scaled by 3 it keeps each coordinate
      // within ±4.5 of its centre.
      X[r * Cols + c] = Centres[b * Cols + c] + 3.0 * (Values.Next() + Values.Next() + Values.Next());
    }
  }
  return X;
}

// Copies the row-major array with 1-based indices, so object r and variable c go to position (c +
// 1, r + 1) of the matrix, after a Resize given the variable count first.
void ToMatrix(const std::vector<double>& X, size_t Cols, vexa::TMatrix& M) {
  const size_t Rows = X.size() / Cols;
  M.Resize(static_cast<int32_t>(Cols), static_cast<int32_t>(Rows));
  for (size_t r = 0; r < Rows; ++r) {
    for (size_t c = 0; c < Cols; ++c) {
      M.SetElem(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), X[r * Cols + c]);
    }
  }
}

// ---------------------------------------------------------------- k-means

constexpr size_t kKMeansRows = 100000;
constexpr size_t kKMeansCols = 10;
constexpr size_t kK = 10;

/// Plain Lloyd iterations from rows 0…K−1 until no assignment changes;
/// returns the within-cluster sum of squares.
double PlainKMeans(const std::vector<double>& X, size_t Cols, size_t K, std::vector<int32_t>& Assign,
                   int& Passes) {
  const size_t n = X.size() / Cols;
  // The starting centroids are copies of rows 0…K−1. This needs at least K rows.
  std::vector<double> C(X.begin(), X.begin() + static_cast<std::ptrdiff_t>(K * Cols));
  std::vector<size_t> Sizes(K);
  // −1 matches no cluster, so the first pass always sets Changed and the loop runs at least twice.
  Assign.assign(n, -1);
  Passes = 0;
  // The 1000-pass cap bounds the loop if assignments keep changing. Passes also counts the last
  // pass, which changed nothing.
  for (bool Changed = true; Changed && Passes <= 1000;) {
    ++Passes;
    Changed = false;
    for (size_t i = 0; i < n; ++i) {
      const double* x = &X[i * Cols];
      int32_t Best = 0;
      double BestD = std::numeric_limits<double>::infinity();
      for (size_t k = 0; k < K; ++k) {
        double s = 0.0;
        for (size_t c = 0; c < Cols; ++c) {
          const double d = x[c] - C[k * Cols + c];
          s += d * d;
        }
        // The strict < gives a tie to the lowest cluster index.
        if (s < BestD) {
          BestD = s;
          Best = static_cast<int32_t>(k);
        }
      }
      if (Assign[i] != Best) {
        Assign[i] = Best;
        Changed = true;
      }
    }
    // Centroids are rebuilt from scratch as the mean of their members. A cluster left empty keeps
    // the zeros written here.
    std::fill(C.begin(), C.end(), 0.0);
    std::fill(Sizes.begin(), Sizes.end(), 0);
    for (size_t i = 0; i < n; ++i) {
      const auto k = static_cast<size_t>(Assign[i]);
      ++Sizes[k];
      for (size_t c = 0; c < Cols; ++c) {
        C[k * Cols + c] += X[i * Cols + c];
      }
    }
    for (size_t k = 0; k < K; ++k) {
      // The Sizes[k] > 0 test stops a division by zero for an empty cluster.
      for (size_t c = 0; c < Cols && Sizes[k] > 0; ++c) {
        C[k * Cols + c] /= static_cast<double>(Sizes[k]);
      }
    }
  }
  // After convergence the final centroids are the means of the final assignment, so this is the
  // within-cluster sum of squares of that clustering.
  double ss = 0.0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t c = 0; c < Cols; ++c) {
      const double d = X[i * Cols + c] - C[static_cast<size_t>(Assign[i]) * Cols + c];
      ss += d * d;
    }
  }
  return ss;
}

void BM_kMeans_Vexa(benchmark::State& State) {
  const auto X = BlobData(kKMeansRows, kKMeansCols, kK, 7);
  vexa::TMatrix Data(nullptr), Centers(nullptr);
  ToMatrix(X, kKMeansCols, Data);
  vexa::TIntVector Ix(nullptr), Sizes(nullptr);
  double ss = 0.0;
  for (auto _ : State) {
    // The resize runs with timing paused, so only kMeansClustering is measured.
    State.PauseTiming();
    Ix.Resize(1);  // a fresh assignment every time
    State.ResumeTiming();
    ss = vexa::kMeansClustering(&Data, 0, 0, static_cast<int32_t>(kK), 0, &Centers, &Ix, &Sizes);
    benchmark::DoNotOptimize(ss);
  }
  std::vector<int32_t> Assign;
  int Passes = 0;
  // The reference runs once, outside the timed loop, and is compared with ss from the last timed
  // call. ss_rel_diff is zero when both end with the same sum of squares.
  const double Ref = PlainKMeans(X, kKMeansCols, kK, Assign, Passes);
  State.counters["passes"] = Passes;
  State.counters["ss_rel_diff"] = std::fabs(ss - Ref) / Ref;
}
BENCHMARK(BM_kMeans_Vexa)->Unit(benchmark::kMillisecond);

void BM_kMeans_PlainLoop(benchmark::State& State) {
  const auto X = BlobData(kKMeansRows, kKMeansCols, kK, 7);
  std::vector<int32_t> Assign;
  int Passes = 0;
  for (auto _ : State) {
    // Opaque hides the column and cluster counts, so the plain loop cannot be specialised for 10
    // columns.
    benchmark::DoNotOptimize(PlainKMeans(X, Opaque(kKMeansCols), Opaque(kK), Assign, Passes));
  }
  State.counters["passes"] = Passes;
}
BENCHMARK(BM_kMeans_PlainLoop)->Unit(benchmark::kMillisecond);

void BM_kMeans_EigenLoop(benchmark::State& State) {
  using TRowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  const auto Raw = BlobData(kKMeansRows, kKMeansCols, kK, 7);
  const Eigen::Map<const TRowMajor> X(Raw.data(), kKMeansRows, kKMeansCols);
  int Passes = 0;
  for (auto _ : State) {
    // The centroids and assignment are reset inside the timed loop, so every iteration converges
    // again from the same start.
    TRowMajor C = X.topRows(kK);
    Eigen::VectorXi Assign = Eigen::VectorXi::Constant(kKMeansRows, -1);
    Passes = 0;
    for (bool Changed = true; Changed && Passes <= 1000;) {
      ++Passes;
      Changed = false;
      for (Eigen::Index i = 0; i < X.rows(); ++i) {
        Eigen::Index Best = 0;
        (C.rowwise() - X.row(i)).rowwise().squaredNorm().minCoeff(&Best);
        if (Assign(i) != Best) {
          Assign(i) = static_cast<int>(Best);
          Changed = true;
        }
      }
      C.setZero();
      Eigen::VectorXd Sizes = Eigen::VectorXd::Zero(kK);
      for (Eigen::Index i = 0; i < X.rows(); ++i) {
        // Each row is added into its cluster's centroid row, and the mean is taken below as in
        // PlainKMeans.
        C.row(Assign(i)) += X.row(i);
        Sizes(Assign(i)) += 1.0;
      }
      for (Eigen::Index k = 0; k < static_cast<Eigen::Index>(kK); ++k) {
        if (Sizes(k) > 0) {
          C.row(k) /= Sizes(k);
        }
      }
    }
    benchmark::DoNotOptimize(C.data());
  }
  State.counters["passes"] = Passes;
}
BENCHMARK(BM_kMeans_EigenLoop)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ agglomerative

constexpr size_t kAgglomCols = 5;

/// Average linkage by scanning all active pairs at every merge (p ascending,
/// q ascending, strict <), on the distance matrix computed the same way.
std::vector<int32_t> PlainAgglom(const std::vector<double>& X, size_t Cols, std::vector<double>& Dists) {
  const size_t n = X.size() / Cols;
  // The full n × n matrix is filled, both halves. For n = 3000 that is 9·10⁶ doubles, about 68.7
  // MiB, the figure reported as MiB_n2.
  std::vector<double> D(n * n);
  for (size_t p = 0; p < n; ++p) {
    for (size_t q = 0; q < n; ++q) {
      double s = 0.0;
      for (size_t c = 0; c < Cols; ++c) {
        const double d = X[p * Cols + c] - X[q * Cols + c];
        s += d * d;
      }
      D[p * n + q] = std::sqrt(s);
    }
  }
  std::vector<int32_t> Label(n), Merges;
  for (size_t i = 0; i < n; ++i) {
    // Singletons are labelled 1…n, merge j creates label n + j, and 0 marks a cluster that has
    // been absorbed.
    Label[i] = static_cast<int32_t>(i + 1);
  }
  Dists.clear();
  for (size_t j = 1; j < n; ++j) {
    // bp == n means no pair has been taken yet, so the first active pair is accepted whatever Best
    // holds.
    size_t bp = n, bq = n;
    double Best = 0.0;
    for (size_t p = 0; p < n; ++p) {
      if (Label[p] == 0) {
        continue;
      }
      for (size_t q = p + 1; q < n; ++q) {
        // The strict < keeps the first pair in scan order among equal distances, the tie rule the
        // Vexa result must match.
        if (Label[q] != 0 && (bp == n || D[p * n + q] < Best)) {
          Best = D[p * n + q];
          bp = p;
          bq = q;
        }
      }
    }
    // The merged cluster's distance to each k is the plain mean of the two old distances, whatever
    // the cluster sizes. It is stored in row and column bq, and bp is retired below.
    for (size_t k = 0; k < n; ++k) {
      const double d = (D[bp * n + k] + D[bq * n + k]) / 2.0;
      D[bq * n + k] = d;
      D[k * n + bq] = d;
    }
    // Each merge records the smaller-index cluster first. For n = 1000, the first merge (j = 1)
    // produces label 1001.
    Merges.push_back(Label[bp]);
    Merges.push_back(Label[bq]);
    Dists.push_back(Best);
    Label[bq] = static_cast<int32_t>(n + j);
    Label[bp] = 0;
  }
  return Merges;
}

void CheckAgglomOnce(const std::vector<double>& X, vexa::TIntMatrix& Merges, vexa::TVector& MergeDist) {
  std::vector<double> Dists;
  const auto Ref = PlainAgglom(X, kAgglomCols, Dists);
  // Labels must match exactly, and distances must match to a relative 1e-12. The first mismatch
  // aborts the run, so no timing is reported for a differing result.
  for (size_t j = 0; j < Dists.size(); ++j) {
    const auto r = static_cast<int32_t>(j + 1);
    if (Merges.Elem(1, r) != Ref[2 * j] || Merges.Elem(2, r) != Ref[2 * j + 1] ||
        std::fabs(MergeDist.Elem(r) - Dists[j]) > 1e-12 * Dists[j]) {
      std::fprintf(stderr, "AgglomClustering: merge %zu differs from the plain scan\n", j + 1);
      std::abort();
    }
  }
}

void BM_AgglomClustering_Vexa(benchmark::State& State) {
  const auto n = static_cast<size_t>(State.range(0));
  const auto X = BlobData(n, kAgglomCols, 12, 11);
  vexa::TMatrix Data(nullptr);
  ToMatrix(X, kAgglomCols, Data);
  vexa::TIntMatrix Merges(nullptr);
  vexa::TVector MergeDist(nullptr), DendroPos(nullptr);
  for (auto _ : State) {
    benchmark::DoNotOptimize(vexa::AgglomClustering(nullptr, &Data, vexa::dmEuclidean, vexa::cmAvgLink, 0.5,
                                                    &Merges, &MergeDist, &DendroPos, nullptr, nullptr));
  }
  // The check runs after timing, on the merges left by the last timed call.
  CheckAgglomOnce(X, Merges, MergeDist);
  State.counters["MiB_n2"] = static_cast<double>(n * n * sizeof(double)) / 1048576.0;
}
BENCHMARK(BM_AgglomClustering_Vexa)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_AgglomClustering_PlainScan(benchmark::State& State) {
  const auto n = static_cast<size_t>(State.range(0));
  const auto X = BlobData(n, kAgglomCols, 12, 11);
  std::vector<double> Dists;
  for (auto _ : State) {
    benchmark::DoNotOptimize(PlainAgglom(X, Opaque(kAgglomCols), Dists).data());
  }
}
// One iteration only: each of the n − 1 merges scans all remaining pairs. For n = 3000 that is
// about n³/6 ≈ 4.5·10⁹ pair tests.
BENCHMARK(BM_AgglomClustering_PlainScan)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ------------------------------------------------------------- neighbours

constexpr size_t kKnnRows = 100000;
constexpr size_t kKnnCols = 10;
constexpr size_t kKnnK = 10;
constexpr size_t kQueries = 100;

/// The k nearest rows (1-based) by a bounded max-heap of (distance, row);
/// of equal distances the later row first.
void PlainKnn(const double* X, size_t Rows, size_t Cols, const double* t, size_t k,
              std::vector<std::pair<double, int32_t>>& Heap) {
  // As a heap ordering, the front is the farthest entry, and among equal distances the earlier
  // row. That entry is the one evicted first.
  auto Worse = [](const std::pair<double, int32_t>& a, const std::pair<double, int32_t>& b) {
    return a.first < b.first || (a.first == b.first && a.second > b.second);
  };
  Heap.clear();
  for (size_t r = 0; r < Rows; ++r) {
    double s = 0.0;
    for (size_t c = 0; c < Cols; ++c) {
      const double d = X[r * Cols + c] - t[c];
      s += d * d;
    }
    // Row numbers are 1-based, and the stored distance is the square root, not the squared
    // distance.
    const std::pair<double, int32_t> e{std::sqrt(s), static_cast<int32_t>(r + 1)};
    if (Heap.size() < k) {
      Heap.push_back(e);
      std::push_heap(Heap.begin(), Heap.end(), Worse);
    } else if (Worse(e, Heap.front())) {
      std::pop_heap(Heap.begin(), Heap.end(), Worse);
      Heap.back() = e;
      std::push_heap(Heap.begin(), Heap.end(), Worse);
    }
  }
  // sort_heap leaves the entries nearest first, and at equal distance the later row first.
  std::sort_heap(Heap.begin(), Heap.end(), Worse);
}

void BM_FindNearestNeighbors_Vexa(benchmark::State& State) {
  const auto X = BlobData(kKnnRows, kKnnCols, 50, 3);
  const auto Q = BlobData(kQueries, kKnnCols, 50, 5);
  vexa::TMatrix Data(nullptr), Result(nullptr);
  ToMatrix(X, kKnnCols, Data);
  // The result matrix is sized 2 × k once, before timing, and every query writes into it.
  Result.Resize(2, static_cast<int32_t>(kKnnK));
  std::deque<vexa::TVector> Targets;  // TVector does not move
  for (size_t q = 0; q < kQueries; ++q) {
    Targets.emplace_back(nullptr);
    Targets.back().Resize(static_cast<int32_t>(kKnnCols));
    for (size_t c = 0; c < kKnnCols; ++c) {
      Targets.back().SetElem(static_cast<int32_t>(c + 1), Q[q * kKnnCols + c]);
    }
  }
  for (auto _ : State) {
    for (const auto& t : Targets) {
      vexa::FindNearestNeighbors(static_cast<int32_t>(kKnnK), &Data, 1, static_cast<int32_t>(kKnnRows), &t,
                                 &Result, nullptr);
    }
    benchmark::DoNotOptimize(Result.Elem(1, 1));
  }
  State.counters["queries"] = kQueries;
}
BENCHMARK(BM_FindNearestNeighbors_Vexa)->Unit(benchmark::kMillisecond);

void BM_FindNearestNeighbors_PlainLoop(benchmark::State& State) {
  const auto X = BlobData(kKnnRows, kKnnCols, 50, 3);
  const auto Q = BlobData(kQueries, kKnnCols, 50, 5);
  std::vector<std::pair<double, int32_t>> Heap;
  for (auto _ : State) {
    for (size_t q = 0; q < kQueries; ++q) {
      // Each query scans all 10⁵ rows, so one iteration costs 100 × 10⁵ distance computations.
      PlainKnn(X.data(), kKnnRows, Opaque(kKnnCols), &Q[q * kKnnCols], kKnnK, Heap);
    }
    benchmark::DoNotOptimize(Heap.data());
  }
  State.counters["queries"] = kQueries;
}
BENCHMARK(BM_FindNearestNeighbors_PlainLoop)->Unit(benchmark::kMillisecond);

constexpr size_t kMeanRows = 20000;
constexpr size_t kMeanCols = 5;

void BM_MeanDistanceKNN_Vexa(benchmark::State& State) {
  const auto X = BlobData(kMeanRows, kMeanCols, 20, 9);
  vexa::TMatrix Data(nullptr);
  ToMatrix(X, kMeanCols, Data);
  vexa::TVector Result(nullptr);
  Result.Resize(static_cast<int32_t>(kMeanRows));
  for (auto _ : State) {
    vexa::MeanDistanceKNN(&Data, static_cast<int32_t>(kKnnK), 1, static_cast<int32_t>(kMeanRows), &Result);
    benchmark::DoNotOptimize(Result.Elem(1));
  }
}
BENCHMARK(BM_MeanDistanceKNN_Vexa)->Unit(benchmark::kMillisecond);

void BM_MeanDistanceKNN_PlainLoop(benchmark::State& State) {
  const auto X = BlobData(kMeanRows, kMeanCols, 20, 9);
  std::vector<double> Result(kMeanRows);
  std::vector<std::pair<double, int32_t>> Heap;
  for (auto _ : State) {
    for (size_t r = 0; r < kMeanRows; ++r) {
      // Each row is its own query, so it finds itself at distance 0, and that zero is counted in
      // its mean.
      PlainKnn(X.data(), kMeanRows, Opaque(kMeanCols), &X[r * kMeanCols], kKnnK, Heap);
      double s = 0.0;
      for (const auto& e : Heap) {
        s += e.first;
      }
      // The division is by k rather than the heap size. With 20,000 rows the heap always holds k
      // entries.
      Result[r] = s / static_cast<double>(kKnnK);
    }
    benchmark::DoNotOptimize(Result.data());
  }
}
BENCHMARK(BM_MeanDistanceKNN_PlainLoop)->Unit(benchmark::kMillisecond);

#ifdef VEXA_HAVE_NANOFLANN

/// Row-major points for nanoflann.
struct TCloud {
  const double* X;
  size_t Rows, Cols;
  // nanoflann reads points through these two accessors, with rows as points and columns as
  // dimensions.
  size_t kdtree_get_point_count() const { return Rows; }
  double kdtree_get_pt(size_t i, size_t c) const { return X[i * Cols + c]; }
  template <class BBox>
  bool kdtree_get_bbox(BBox&) const {
    // Returning false tells nanoflann to compute the bounding box itself from the points.
    return false;
  }
};
using TTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, TCloud>, TCloud, -1, size_t>;

void BM_FindNearestNeighbors_NanoflannBuild(benchmark::State& State) {
  const auto X = BlobData(kKnnRows, kKnnCols, 50, 3);
  const TCloud Cloud{X.data(), kKnnRows, kKnnCols};
  for (auto _ : State) {
    // The argument 10 is the largest number of points in a leaf. Each iteration builds the tree
    // anew and times only the build.
    TTree Tree(static_cast<int>(kKnnCols), Cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));  // builds
    benchmark::DoNotOptimize(&Tree);
  }
}
BENCHMARK(BM_FindNearestNeighbors_NanoflannBuild)->Unit(benchmark::kMillisecond);

void BM_FindNearestNeighbors_NanoflannQueries(benchmark::State& State) {
  const auto X = BlobData(kKnnRows, kKnnCols, 50, 3);
  const auto Q = BlobData(kQueries, kKnnCols, 50, 5);
  const TCloud Cloud{X.data(), kKnnRows, kKnnCols};
  // The tree is built once, before timing, so only the 100 queries are measured.
  const TTree Tree(static_cast<int>(kKnnCols), Cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
  std::vector<size_t> Ix(kKnnK);
  std::vector<double> D2(kKnnK);
  for (auto _ : State) {
    for (size_t q = 0; q < kQueries; ++q) {
      // With L2_Simple_Adaptor the distances returned in D2 are squared, so they are not
      // comparable to Vexa's distances without a square root.
      Tree.knnSearch(&Q[q * kKnnCols], kKnnK, Ix.data(), D2.data());
    }
    benchmark::DoNotOptimize(D2.data());
  }
  State.counters["queries"] = kQueries;
}
BENCHMARK(BM_FindNearestNeighbors_NanoflannQueries)->Unit(benchmark::kMillisecond);

void BM_MeanDistanceKNN_Nanoflann(benchmark::State& State) {
  const auto X = BlobData(kMeanRows, kMeanCols, 20, 9);
  const TCloud Cloud{X.data(), kMeanRows, kMeanCols};
  std::vector<double> Result(kMeanRows);
  std::vector<size_t> Ix(kKnnK);
  std::vector<double> D2(kKnnK);
  for (auto _ : State) {
    // The tree is built inside the timed loop, so this measures build plus 20,000 queries, as the
    // Vexa call starts from the data alone.
    const TTree Tree(static_cast<int>(kMeanCols), Cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    for (size_t r = 0; r < kMeanRows; ++r) {
      Tree.knnSearch(&X[r * kMeanCols], kKnnK, Ix.data(), D2.data());
      double s = 0.0;
      for (double d2 : D2) {
        // The square root turns nanoflann's squared distances into the Euclidean distances the
        // other two variants average.
        s += std::sqrt(d2);
      }
      Result[r] = s / static_cast<double>(kKnnK);
    }
    benchmark::DoNotOptimize(Result.data());
  }
}
BENCHMARK(BM_MeanDistanceKNN_Nanoflann)->Unit(benchmark::kMillisecond);

#endif  // VEXA_HAVE_NANOFLANN

}  // namespace
