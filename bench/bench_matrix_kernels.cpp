// The dense kernels next to the tuned libraries, in one run:
//  - TMatrix::Multiply and MultiplyArrays at n = 16 … 1000 and two
//    rectangular shapes against Eigen's product (compiled with the library's
//    baseline flags, and with -O3 -march=native in bench/native/) and
//    OpenBLAS dgemm on one thread;
//  - Square (XᵀX) of 1e5 × 50 and 2e4 × 200 with 1 and 2 threads against
//    OpenBLAS dsyrk with as many threads;
//  - CalcDistMat of 2000 objects × 20 features in every mode against the
//    same pair loop over an Eigen row-major matrix;
//  - Invert at n = 100, 500, 1000 against Eigen's partial-pivoting LU
//    inverse (baseline and native) and LAPACK dgetrf + dgetri (OpenBLAS);
//    Determinant against Eigen native and dgetrf.
// The "Plain" cases are the loops these routines ran before the blocked
// kernel (column scaled additions, column dot products, the shared distance
// core per pair), kept as the baseline for "no size slower than before".
// OpenBLAS picks its own kernels at run time (its core name is printed in
// the context; OPENBLAS_CORETYPE must not be set).
//
// Run: flock /tmp/vexa-build.lock build/bench/bench/bench_matrix_kernels --benchmark_repetitions=5

#include <benchmark/benchmark.h>
#include <cblas.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arraycore.h"
#include "arrays/internal/Vexa_kernels.h"
#include "bench/BenchValues.h"
#include "bench/native/EigenNative.h"
#include "linalg/Vexa_matrix.h"

// LAPACK through OpenBLAS (Fortran interface, 32-bit integers).
extern "C" {
// Fortran calling convention: every argument is passed by pointer. The LU factors overwrite A, and
// Ipiv receives 1-based row-swap indices.
void dgetrf_(const int* M, const int* N, double* A, const int* Lda, int* Ipiv, int* Info);
// With LWork set to -1, the call only reports its preferred workspace length in Work[0] and leaves
// A as it is.
void dgetri_(const int* N, double* A, const int* Lda, const int* Ipiv, double* Work, const int* LWork,
             int* Info);
}

namespace {

using vexa::bench::TValues;

/// A TMatrix and an Eigen matrix (Rows × Cols) with the same cells; the
/// diagonal is raised so that square ones are well conditioned.
void MakeMatrices(int32_t Cols, int32_t Rows, vexa::TMatrix& M, Eigen::MatrixXd& E, uint64_t Skip = 0) {
  // Each call starts a fresh TValues sequence, so the same Cols, Rows and Skip always give the
  // same cells. Skip discards that many leading values, so a second operand built with Skip = 7
  // differs from the first.
  TValues Values;
  for (uint64_t i = 0; i < Skip; ++i) {
    Values.Next();
  }
  // TMatrix takes the column count first and Eigen the row count, so both end up Rows × Cols.
  M.Resize(Cols, Rows);
  E.resize(Rows, Cols);
  for (int32_t c = 1; c <= Cols; ++c) {
    for (int32_t r = 1; r <= Rows; ++r) {
      // Only cells with c == r are raised, by Cols. For a 500 × 500 matrix, each diagonal cell
      // gets 500 added; in a rectangular one, only the leading square's diagonal changes.
      const double x = Values.Next() + (c == r ? Cols : 0);
      M.SetElem(c, r, x);
      E(r - 1, c - 1) = x;
    }
  }
}

// The outer index is the column and the inner one the row, so E(r, c) goes to A[c][r].
vexa::TDouble2DArray ArrayOf(const Eigen::MatrixXd& E) {
  vexa::TDouble2DArray A(static_cast<size_t>(E.cols()), vexa::TDoubleArray(static_cast<size_t>(E.rows())));
  for (Eigen::Index c = 0; c < E.cols(); ++c) {
    for (Eigen::Index r = 0; r < E.rows(); ++r) {
      A[static_cast<size_t>(c)][static_cast<size_t>(r)] = E(r, c);
    }
  }
  return A;
}

// ---------------------------------------------------------------- products

namespace native = vexa::bench::eigen_native;

/// The product shapes: A is M × K, B is K × N (arguments M, K, N).
void ProductShapes(benchmark::internal::Benchmark* B) {
  // Seven square sizes, each passed as M = K = N.
  for (int64_t n : {16, 32, 64, 100, 200, 500, 1000}) {
    B->Args({n, n, n});
  }
  // Two rectangular shapes. The first is 1000 × 50 times 50 × 1000, with a short inner dimension
  // and a large result; the second is 50 × 1000 times 1000 × 50, with a long inner dimension and a
  // 50 × 50 result.
  B->Args({1000, 50, 1000});
  B->Args({50, 1000, 50});
}

/// Operands of one shape in both forms.
struct TProductCase {
  vexa::TMatrix a{nullptr}, b{nullptr};
  Eigen::MatrixXd ea, eb;
  int M, K, N;
  explicit TProductCase(const benchmark::State& State)
      : M(static_cast<int>(State.range(0))), K(static_cast<int>(State.range(1))),
        N(static_cast<int>(State.range(2))) {
    // a has K columns and M rows (M × K), and b has N columns and K rows (K × N), matching the
    // argument order M, K, N.
    MakeMatrices(K, M, a, ea);
    MakeMatrices(N, K, b, eb, 7);
  }
  void Count(benchmark::State& State) const {
    // Each product takes 2·M·N·K flops, one multiply and one add per term; kIsRate divides the
    // total by the elapsed time. At n = 500 that is 2.5·10⁸ flops per iteration.
    State.counters["GFlop/s"] = benchmark::Counter(2.0 * M * N * K * static_cast<double>(State.iterations()),
                                                   benchmark::Counter::kIsRate);
  }
};

void BM_Multiply_Vexa(benchmark::State& State) {
  TProductCase P(State);
  vexa::TMatrix res(nullptr);
  for (auto _ : State) {
    // The last argument is the one the thread cases below set from their thread count; it is 1
    // here.
    P.a.Multiply(&P.b, &res, 1);
    benchmark::DoNotOptimize(res.Elem(1, 1));
  }
  P.Count(State);
}

void BM_MultiplyArrays_Vexa(benchmark::State& State) {
  TProductCase P(State);
  const vexa::TDouble2DArray A = ArrayOf(P.ea), B = ArrayOf(P.eb);
  vexa::TDouble2DArray C;
  for (auto _ : State) {
    // C is kept across iterations, so only the first call starts with an empty result.
    benchmark::DoNotOptimize(vexa::MultiplyArrays(A, B, C, 1));
  }
  P.Count(State);
}

/// The previous product: per result column, one scaled addition of each
/// column of A (contiguous, vectorised), the same order per cell.
void BM_Multiply_Plain(benchmark::State& State) {
  TProductCase P(State);
  const auto M = static_cast<size_t>(P.M), N = static_cast<size_t>(P.N), K = static_cast<size_t>(P.K);
  std::vector<double> C(M * N);
  for (auto _ : State) {
    // The loop only adds into C, so it is cleared before each product.
    std::fill(C.begin(), C.end(), 0.0);
    for (size_t j = 0; j < N; ++j) {
      double* Out = C.data() + j * M;
      for (size_t k = 0; k < K; ++k) {
        // Column j of C is the sum over k of column k of A times B(k, j). In the column-major ea,
        // column k starts at offset k·M.
        const double b = P.eb(static_cast<Eigen::Index>(k), static_cast<Eigen::Index>(j));
        const double* Ak = P.ea.data() + k * M;
        for (size_t r = 0; r < M; ++r) {
          Out[r] += Ak[r] * b;
        }
      }
    }
    benchmark::DoNotOptimize(C.data());
  }
  P.Count(State);
}

/// Eigen compiled with the library's flags (x86-64 baseline, no FMA).
void BM_Multiply_EigenBase(benchmark::State& State) {
  TProductCase P(State);
  Eigen::MatrixXd eres(P.M, P.N);
  for (auto _ : State) {
    // noalias writes straight into eres, which is sized M × N once outside the loop.
    eres.noalias() = P.ea * P.eb;
    benchmark::DoNotOptimize(eres.data());
  }
  P.Count(State);
}

/// Eigen compiled with -O3 -march=native (AVX-512 and FMA here).
void BM_Multiply_EigenNative(benchmark::State& State) {
  TProductCase P(State);
  std::vector<double> C(static_cast<size_t>(P.M) * static_cast<size_t>(P.N));
  for (auto _ : State) {
    native::Multiply(P.M, P.N, P.K, P.ea.data(), P.eb.data(), C.data());
    benchmark::DoNotOptimize(C.data());
  }
  P.Count(State);
}

/// OpenBLAS dgemm on one thread, its own kernels for this processor.
void BM_Multiply_OpenBLAS(benchmark::State& State) {
  TProductCase P(State);
  // OpenBLAS keeps its thread count for the whole process, so this setting also holds for later
  // cases until another one changes it.
  openblas_set_num_threads(1);
  std::vector<double> C(static_cast<size_t>(P.M) * static_cast<size_t>(P.N));
  for (auto _ : State) {
    // Column-major with no transposes; the leading dimensions are the row counts M (for A and C)
    // and K (for B). With alpha 1 and beta 0, C is overwritten, not accumulated.
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, P.M, P.N, P.K, 1.0, P.ea.data(), P.M, P.eb.data(),
                P.K, 0.0, C.data(), P.M);
    benchmark::DoNotOptimize(C.data());
  }
  P.Count(State);
}

/// Multiply at n = 500 on each instruction-set path the processor runs.
void BM_Multiply_Vexa_Path(benchmark::State& State) {
  // The argument is a TKernelPath value. DenseRange registers every value from kpPortable through
  // kpAVX512; a path the processor cannot run makes SetKernelPath return false, and the case ends
  // with an error.
  const auto Path = static_cast<vexa::arraycore_detail::TKernelPath>(State.range(0));
  if (!vexa::arraycore_detail::SetKernelPath(Path)) {
    State.SkipWithError("path not available");
    return;
  }
  vexa::TMatrix a(nullptr), b(nullptr), res(nullptr);
  Eigen::MatrixXd ea, eb;
  MakeMatrices(500, 500, a, ea);
  MakeMatrices(500, 500, b, eb, 7);
  for (auto _ : State) {
    a.Multiply(&b, &res);
    benchmark::DoNotOptimize(res.Elem(1, 1));
  }
  // The kernel path is shared state, so it is set back to BestKernelPath to keep the forced path
  // from carrying over into the cases run after this one.
  vexa::arraycore_detail::SetKernelPath(vexa::arraycore_detail::BestKernelPath());
}
BENCHMARK(BM_Multiply_Vexa_Path)->DenseRange(vexa::arraycore_detail::kpPortable, vexa::arraycore_detail::kpAVX512)->Unit(benchmark::kMillisecond);

/// The direct loops' threshold: a small n × n product through the blocked
/// kernel (ProductStore, the thread's cached workspace) and through the
/// direct loops (per result column, one scaled addition per k).
void BM_SmallProduct_Kernel(benchmark::State& State) {
  // Unused only receives cells; both operands are read from the Eigen copies.
  const auto n = static_cast<size_t>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd ea, eb;
  MakeMatrices(static_cast<int32_t>(n), static_cast<int32_t>(n), Unused, ea);
  MakeMatrices(static_cast<int32_t>(n), static_cast<int32_t>(n), Unused, eb, 7);
  std::vector<double> C(n * n);
  // The workspace is sized by ProductWorkspace and made once, outside the timed loop, so its
  // allocation is not measured.
  vexa::arraycore_detail::TCachedWorkspace Work(vexa::arraycore_detail::ProductWorkspace(n, n, n));
  for (auto _ : State) {
    // The views give n as the leading dimension, so A, B and the n × n result C are read and
    // written in place as column-major storage.
    vexa::arraycore_detail::ProductStore(n, n, n, vexa::arraycore_detail::ColumnsView(ea.data(), n),
                                  vexa::arraycore_detail::ColumnsView(eb.data(), n), vexa::arraycore_detail::OutView(C.data(), n),
                                  Work.Data());
    benchmark::DoNotOptimize(C.data());
  }
}

void BM_SmallProduct_Direct(benchmark::State& State) {
  const auto n = static_cast<size_t>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd ea, eb;
  MakeMatrices(static_cast<int32_t>(n), static_cast<int32_t>(n), Unused, ea);
  MakeMatrices(static_cast<int32_t>(n), static_cast<int32_t>(n), Unused, eb, 7);
  std::vector<double> C(n * n);
  for (auto _ : State) {
    // Each AddScaled call adds into column j, so C starts from zero on each iteration.
    std::fill(C.begin(), C.end(), 0.0);
    for (size_t j = 0; j < n; ++j) {
      for (size_t k = 0; k < n; ++k) {
        vexa::arraycore_detail::AddScaled(C.data() + j * n, ea.data() + k * n, eb(static_cast<Eigen::Index>(k), static_cast<Eigen::Index>(j)), n);
      }
    }
    benchmark::DoNotOptimize(C.data());
  }
}

// DenseRange(4, 24, 4) runs n = 4, 8, 12, 16, 20 and 24 in both variants.
BENCHMARK(BM_SmallProduct_Kernel)->DenseRange(4, 24, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallProduct_Direct)->DenseRange(4, 24, 4)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- threads
// Wall-clock times (the helpers' CPU time counts too): the speed-up from a
// second thread, next to OpenBLAS on as many threads.

void ThreadArgs(benchmark::internal::Benchmark* B) {
  // This registers (500, 1), (500, 2), (1000, 1) and (1000, 2): the size first, then the thread
  // count.
  for (int64_t n : {500, 1000}) {
    for (int64_t Threads : {1, 2}) {
      B->Args({n, Threads});
    }
  }
}

void BM_Multiply_VexaThreads(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix a(nullptr), b(nullptr), res(nullptr);
  Eigen::MatrixXd ea, eb;
  MakeMatrices(n, n, a, ea);
  MakeMatrices(n, n, b, eb, 7);
  for (auto _ : State) {
    a.Multiply(&b, &res, static_cast<int32_t>(State.range(1)));
    benchmark::DoNotOptimize(res.Elem(1, 1));
  }
}

void BM_MultiplyArrays_VexaThreads(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix a(nullptr);
  Eigen::MatrixXd ea, eb;
  MakeMatrices(n, n, a, ea);
  // Both calls fill the same a; only ea and eb are used, through the arrays built from them.
  MakeMatrices(n, n, a, eb, 7);
  const vexa::TDouble2DArray A = ArrayOf(ea), B = ArrayOf(eb);
  vexa::TDouble2DArray C;
  for (auto _ : State) {
    benchmark::DoNotOptimize(vexa::MultiplyArrays(A, B, C, static_cast<int32_t>(State.range(1))));
  }
}

void BM_Multiply_OpenBLASThreads(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  // OpenBLAS uses as many threads as the Vexa case it is compared with, and the count is reset to
  // 1 at the end so single-thread cases are not left running on two.
  openblas_set_num_threads(static_cast<int>(State.range(1)));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd ea, eb;
  MakeMatrices(n, n, Unused, ea);
  MakeMatrices(n, n, Unused, eb, 7);
  std::vector<double> C(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (auto _ : State) {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, ea.data(), n, eb.data(), n, 0.0, C.data(), n);
    benchmark::DoNotOptimize(C.data());
  }
  openblas_set_num_threads(1);
}

void BM_Invert_VexaThreads(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Source(nullptr), M(nullptr);
  Eigen::MatrixXd Unused;
  MakeMatrices(n, n, Source, Unused);
  for (auto _ : State) {
    // M is refilled from Source with the timer paused, so every call inverts the same matrix and
    // only Invert is measured.
    State.PauseTiming();
    M.Assign(Source);
    State.ResumeTiming();
    benchmark::DoNotOptimize(M.Invert(static_cast<int32_t>(State.range(1))));
  }
}

void BM_Invert_LAPACKThreads(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  openblas_set_num_threads(static_cast<int>(State.range(1)));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(n, n, Unused, E);
  std::vector<double> A(static_cast<size_t>(n) * static_cast<size_t>(n));
  std::vector<int> Pivots(static_cast<size_t>(n));
  int LWork = -1, Info = 0;
  double Query = 0;
  // Workspace query made once before timing. A's contents do not matter for it, and the returned
  // length sizes Work for all the iterations.
  dgetri_(&n, A.data(), &n, Pivots.data(), &Query, &LWork, &Info);
  LWork = static_cast<int>(Query);
  std::vector<double> Work(static_cast<size_t>(LWork));
  for (auto _ : State) {
    // dgetrf_ overwrites A with its factors, so E is copied in again on each iteration. The copy
    // is inside the timed region, and Info is not read.
    std::copy(E.data(), E.data() + E.size(), A.begin());
    dgetrf_(&n, &n, A.data(), &n, Pivots.data(), &Info);
    dgetri_(&n, A.data(), &n, Pivots.data(), Work.data(), &LWork, &Info);
    benchmark::DoNotOptimize(A.data());
  }
  openblas_set_num_threads(1);
}

// UseRealTime reports wall-clock time; with CPU time, a second thread's work would be added in and
// hide the speed-up.
BENCHMARK(BM_Multiply_VexaThreads)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MultiplyArrays_VexaThreads)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Multiply_OpenBLASThreads)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Invert_VexaThreads)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Invert_LAPACKThreads)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_Multiply_Vexa)->Apply(ProductShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyArrays_Vexa)->Apply(ProductShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply_Plain)->Apply(ProductShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply_EigenBase)->Apply(ProductShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply_EigenNative)->Apply(ProductShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply_OpenBLAS)->Apply(ProductShapes)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- Square

void BM_Square_Vexa(benchmark::State& State) {
  const auto Rows = static_cast<int32_t>(State.range(0));
  const auto Cols = static_cast<int32_t>(State.range(1));
  const auto Threads = static_cast<int32_t>(State.range(2));
  vexa::TMatrix M(nullptr), Result(nullptr);
  Eigen::MatrixXd Unused;
  // M has Cols columns of Rows rows, and Square forms the Cols × Cols matrix of column dot
  // products.
  MakeMatrices(Cols, Rows, M, Unused);
  for (auto _ : State) {
    benchmark::DoNotOptimize(M.Square(&Result, 1.0, Threads));
  }
}

/// The previous Square on one thread: a dot product of two contiguous
/// columns per cell, four partial sums.
void BM_Square_Plain(benchmark::State& State) {
  const auto Rows = static_cast<size_t>(State.range(0));
  const auto Cols = static_cast<size_t>(State.range(1));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(static_cast<int32_t>(Cols), static_cast<int32_t>(Rows), Unused, E);
  std::vector<double> C(Cols * Cols);
  for (auto _ : State) {
    for (size_t c = 0; c < Cols; ++c) {
      // The result is symmetric, so only i ≥ c is computed and each sum is written to both
      // mirrored cells. At 200 columns, that is 20 100 dot products instead of 40 000.
      for (size_t i = c; i < Cols; ++i) {
        const double* a = E.data() + c * Rows;
        const double* b = E.data() + i * Rows;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        size_t r = 0;
        // Four independent partial sums, combined in a fixed order. The tail loop takes the rows
        // left over when Rows is not a multiple of 4; for the sizes registered here, nothing is
        // left.
        for (; r + 4 <= Rows; r += 4) {
          s0 += a[r] * b[r];
          s1 += a[r + 1] * b[r + 1];
          s2 += a[r + 2] * b[r + 2];
          s3 += a[r + 3] * b[r + 3];
        }
        double Sum = (s0 + s1) + (s2 + s3);
        for (; r < Rows; ++r) {
          Sum += a[r] * b[r];
        }
        C[c * Cols + i] = C[i * Cols + c] = Sum;
      }
    }
    benchmark::DoNotOptimize(C.data());
  }
}

void BM_Square_OpenBLAS_dsyrk(benchmark::State& State) {
  const auto Rows = static_cast<int32_t>(State.range(0));
  const auto Cols = static_cast<int32_t>(State.range(1));
  // The thread count stays set after this case; the LAPACK cases further down set 1 themselves.
  openblas_set_num_threads(static_cast<int>(State.range(2)));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(Cols, Rows, Unused, E);
  std::vector<double> C(static_cast<size_t>(Cols) * static_cast<size_t>(Cols));
  for (auto _ : State) {
    // C := Aᵀ·A (upper triangle), A column-major with Rows rows.
    cblas_dsyrk(CblasColMajor, CblasUpper, CblasTrans, Cols, Rows, 1.0, E.data(), Rows, 0.0, C.data(), Cols);
    benchmark::DoNotOptimize(C.data());
  }
}

void SquareArgs(benchmark::internal::Benchmark* B) {
  for (int64_t Threads : {1, 2}) {
    // Each shape is registered for one and two threads, in the order (Rows, Cols, Threads).
    B->Args({100000, 50, Threads});
    B->Args({20000, 200, Threads});
  }
}

BENCHMARK(BM_Square_Vexa)->Apply(SquareArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
// Only one thread here; the third argument is not read by BM_Square_Plain.
BENCHMARK(BM_Square_Plain)->Args({100000, 50, 1})->Args({20000, 200, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Square_OpenBLAS_dsyrk)->Apply(SquareArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- distances

constexpr int32_t kObjects = 2000;
constexpr int32_t kFeatures = 20;

void BM_CalcDistMat_Vexa(benchmark::State& State) {
  const auto Mode = static_cast<vexa::TDistMode>(State.range(0));
  vexa::TMatrix M(nullptr), D(nullptr);
  Eigen::MatrixXd Unused;
  MakeMatrices(kFeatures, kObjects, M, Unused);
  // D is sized kObjects × kObjects beforehand, so each call fills a matrix that already has its
  // final size.
  D.Resize(kObjects, kObjects);
  for (auto _ : State) {
    benchmark::DoNotOptimize(M.CalcDistMat(Mode, &D));
  }
}

/// The same pair loop over an Eigen row-major matrix, each mode's formula.
void BM_CalcDistMat_Eigen(benchmark::State& State) {
  const auto Mode = static_cast<vexa::TDistMode>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(kFeatures, kObjects, Unused, E);
  // The row-major copy keeps each object's 20 features contiguous, the layout the pair loop reads.
  const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> X = E;
  Eigen::MatrixXd D(kObjects, kObjects);
  auto Distance = [&](Eigen::Index i, Eigen::Index j) {
    switch (Mode) {
      case vexa::dmManhattan: return (X.row(i) - X.row(j)).cwiseAbs().sum();
      case vexa::dmEuclidean: return (X.row(i) - X.row(j)).norm();
      case vexa::dmSqrEuclidean: return (X.row(i) - X.row(j)).squaredNorm();
      // Tanimoto here is xy / (xx + yy − xy), a similarity, so identical rows give 1.
      case vexa::dmTanimoto: {
        const double xy = X.row(i).dot(X.row(j));
        return xy / (X.row(i).squaredNorm() + X.row(j).squaredNorm() - xy);
      }
      // Every other mode, including dmDice, takes 2·xy / (xx + yy).
      default: {
        const double xy = X.row(i).dot(X.row(j));
        return 2.0 * xy / (X.row(i).squaredNorm() + X.row(j).squaredNorm());
      }
    }
  };
  for (auto _ : State) {
    for (Eigen::Index i = 0; i < kObjects; ++i) {
      // Only pairs with j > i are computed and mirrored: 2000 · 1999 / 2 = 1 999 000 pairs per
      // pass, with a zero on the diagonal.
      D(i, i) = 0.0;
      for (Eigen::Index j = i + 1; j < kObjects; ++j) {
        const double d = Distance(i, j);
        D(i, j) = d;
        D(j, i) = d;
      }
    }
    benchmark::DoNotOptimize(D.data());
  }
}

/// The previous distance matrix (Euclidean): the five sums of the shared
/// core per pair over a row-contiguous copy.
void BM_CalcDistMat_Plain(benchmark::State& State) {
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(kFeatures, kObjects, Unused, E);
  const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> X = E;
  std::vector<double> D(static_cast<size_t>(kObjects) * kObjects);
  for (auto _ : State) {
    for (Eigen::Index i = 0; i < kObjects; ++i) {
      const double* x = X.data() + i * kFeatures;
      for (Eigen::Index j = i + 1; j < kObjects; ++j) {
        const double* y = X.data() + j * kFeatures;
        // All five sums are taken for each pair, as the shared core computed them, although only
        // SumSqr feeds the stored distance.
        double SumXY = 0.0, SumXX = 0.0, SumYY = 0.0, SumAbs = 0.0, SumSqr = 0.0;
        for (int32_t k = 0; k < kFeatures; ++k) {
          SumXY += x[k] * y[k];
          SumXX += x[k] * x[k];
          SumYY += y[k] * y[k];
          SumAbs += std::fabs(x[k] - y[k]);
          SumSqr += (x[k] - y[k]) * (x[k] - y[k]);
        }
        // This keeps the four sums that are not stored, so the compiler cannot drop their work
        // from the loop.
        benchmark::DoNotOptimize(SumXY + SumXX + SumYY + SumAbs);
        // Both mirrored cells get the Euclidean distance. The diagonal is never written and stays
        // at the vector's initial zeros.
        D[static_cast<size_t>(i * kObjects + j)] = D[static_cast<size_t>(j * kObjects + i)] = std::sqrt(SumSqr);
      }
    }
    benchmark::DoNotOptimize(D.data());
  }
}

void DistModes(benchmark::internal::Benchmark* B) {
  // The five modes in the order they are registered, each passed as its enum value.
  for (int64_t Mode : {vexa::dmTanimoto, vexa::dmManhattan, vexa::dmEuclidean, vexa::dmSqrEuclidean, vexa::dmDice}) {
    B->Arg(Mode);
  }
}

BENCHMARK(BM_CalcDistMat_Vexa)->Apply(DistModes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcDistMat_Eigen)->Apply(DistModes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcDistMat_Plain)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- Invert, Determinant

void BM_Invert_Vexa(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Source(nullptr), M(nullptr);
  Eigen::MatrixXd Unused;
  MakeMatrices(n, n, Source, Unused);
  for (auto _ : State) {
    State.PauseTiming();
    M.Assign(Source);
    State.ResumeTiming();
    // One thread. The inverse's return value is kept live so the call cannot be removed.
    benchmark::DoNotOptimize(M.Invert(1));
  }
}

void BM_Invert_EigenBase(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E, Inverse;
  MakeMatrices(n, n, Unused, E);
  for (auto _ : State) {
    // An LU factorisation with partial pivoting followed by its inverse, assigned into Inverse on
    // each iteration.
    Inverse = E.partialPivLu().inverse();
    benchmark::DoNotOptimize(Inverse.data());
  }
}

void BM_Invert_EigenNative(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(n, n, Unused, E);
  std::vector<double> Inverse(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (auto _ : State) {
    native::Invert(n, E.data(), Inverse.data());
    benchmark::DoNotOptimize(Inverse.data());
  }
}

/// LAPACK dgetrf + dgetri through OpenBLAS (one thread) on a copy.
void BM_Invert_LAPACK(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  openblas_set_num_threads(1);
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(n, n, Unused, E);
  std::vector<double> A(static_cast<size_t>(n) * static_cast<size_t>(n));
  std::vector<int> Pivots(static_cast<size_t>(n));
  int LWork = -1, Info = 0;
  double Query = 0;
  // The workspace query again, made once before timing with the thread count already set to 1.
  dgetri_(&n, A.data(), &n, Pivots.data(), &Query, &LWork, &Info);
  LWork = static_cast<int>(Query);
  std::vector<double> Work(static_cast<size_t>(LWork));
  for (auto _ : State) {
    std::copy(E.data(), E.data() + E.size(), A.begin());
    dgetrf_(&n, &n, A.data(), &n, Pivots.data(), &Info);
    dgetri_(&n, A.data(), &n, Pivots.data(), Work.data(), &LWork, &Info);
    benchmark::DoNotOptimize(A.data());
  }
}

BENCHMARK(BM_Invert_Vexa)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert_EigenBase)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert_EigenNative)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert_LAPACK)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Determinant_Vexa(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix M(nullptr);
  Eigen::MatrixXd Unused;
  MakeMatrices(n, n, M, Unused);
  for (auto _ : State) {
    benchmark::DoNotOptimize(M.Determinant());
  }
}

void BM_Determinant_EigenNative(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(n, n, Unused, E);
  for (auto _ : State) {
    benchmark::DoNotOptimize(native::Determinant(n, E.data()));
  }
}

/// dgetrf on a copy, then the product of the diagonal with the pivots' sign.
void BM_Determinant_LAPACK(benchmark::State& State) {
  const auto n = static_cast<int32_t>(State.range(0));
  openblas_set_num_threads(1);
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeMatrices(n, n, Unused, E);
  std::vector<double> A(static_cast<size_t>(n) * static_cast<size_t>(n));
  std::vector<int> Pivots(static_cast<size_t>(n));
  int Info = 0;
  for (auto _ : State) {
    std::copy(E.data(), E.data() + E.size(), A.begin());
    dgetrf_(&n, &n, A.data(), &n, Pivots.data(), &Info);
    double Det = 1.0;
    for (int i = 0; i < n; ++i) {
      // The determinant is the product of U's diagonal, with one sign flip for each row swap; a
      // swap shows as a 1-based Ipiv entry different from i + 1. Offset i·(n + 1) is the diagonal
      // cell (i, i) in column-major storage, so for n = 3 the offsets are 0, 4 and 8.
      Det *= Pivots[static_cast<size_t>(i)] != i + 1 ? -A[static_cast<size_t>(i) * (n + 1)] : A[static_cast<size_t>(i) * (n + 1)];
    }
    benchmark::DoNotOptimize(Det);
  }
}

BENCHMARK(BM_Determinant_Vexa)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Determinant_EigenNative)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Determinant_LAPACK)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The peers' configuration in the run's context.
const bool kContext = [] {
  // This runs once during static initialisation, before any benchmark, only to record the
  // libraries' settings in the run's context; the bool itself is never read.
  benchmark::AddCustomContext("openblas_core", openblas_get_corename());
  benchmark::AddCustomContext("openblas_config", openblas_get_config());
  benchmark::AddCustomContext("eigen_native_simd", native::SimdInUse());
  benchmark::AddCustomContext("eigen_base_simd", Eigen::SimdInstructionSetsInUse());
  return true;
}();

}  // namespace
