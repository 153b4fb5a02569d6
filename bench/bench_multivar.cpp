// Multivariate routines next to Eigen computing the same result in the same
// run:
//  - CalcCovar of 5000 objects × 200 variables, covariance (mode 1) and
//    correlation (mode 2), against the centred XᵀX/(n − 1) (and its scaling
//    by the standard deviations) with Eigen;
//  - CalcEigVec of a symmetric 200 × 200 matrix against Eigen's
//    SelfAdjointEigenSolver (eigenvalues and eigenvectors), compiled with the
//    library's flags and with -O3 -march=native (bench/native/);
//  - PseudoInverse of a 400 × 300 matrix against V·diag(1/w)·Uᵀ from Eigen's
//    BDCSVD with the same threshold rule.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/SVD>
#include <algorithm>
#include <cstdint>

#include "analysis/Vexa_multivar.h"
#include "bench/BenchValues.h"
#include "bench/native/EigenNative.h"
#include "linalg/Vexa_matrix.h"

namespace {

using vexa::bench::TValues;

/// Rows objects × Cols variables with correlated columns (each variable mixes
/// its own noise with a few shared factors) and offsets, in a TMatrix
/// (columns = variables) and an Eigen matrix (rows = objects).
void MakeData(int32_t Cols, int32_t Rows, vexa::TMatrix& M, Eigen::MatrixXd& E) {
  TValues Values(2026);
  M.Resize(Cols, Rows);
  E.resize(Rows, Cols);
  for (int32_t r = 1; r <= Rows; ++r) {
    const double f1 = Values.Next(), f2 = Values.Next(), f3 = Values.Next();
    for (int32_t c = 1; c <= Cols; ++c) {
      const double x = 10.0 * c + Values.Next() + (c % 3 == 0 ? f1 : c % 3 == 1 ? f2 : f3) * 0.7;
      M.SetElem(c, r, x);
      E(r - 1, c - 1) = x;
    }
  }
}

constexpr int32_t kCovRows = 5000;
constexpr int32_t kCovCols = 200;

void BM_CalcCovar_Vexa(benchmark::State& State) {
  const auto Mode = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Data(nullptr), Cov(nullptr);
  Eigen::MatrixXd Unused;
  MakeData(kCovCols, kCovRows, Data, Unused);
  Cov.Resize(kCovCols, kCovCols);
  for (auto _ : State) {
    benchmark::DoNotOptimize(vexa::CalcCovar(&Data, &Cov, 0, 0, 0, 0, Mode));
  }
}
BENCHMARK(BM_CalcCovar_Vexa)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CalcCovar_Eigen(benchmark::State& State) {
  const auto Mode = static_cast<int32_t>(State.range(0));
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd X, Cov;
  MakeData(kCovCols, kCovRows, Unused, X);
  for (auto _ : State) {
    const Eigen::MatrixXd Centred = X.rowwise() - X.colwise().mean();
    Cov.noalias() = Centred.transpose() * Centred / double(kCovRows - 1);
    if (Mode == 2) {
      const Eigen::VectorXd s = Cov.diagonal().cwiseSqrt().cwiseInverse();
      Cov = s.asDiagonal() * Cov * s.asDiagonal();
    }
    benchmark::DoNotOptimize(Cov.data());
  }
}
BENCHMARK(BM_CalcCovar_Eigen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

constexpr int32_t kEigenOrder = 200;

/// A symmetric kEigenOrder² matrix (a covariance of random data).
void MakeSymmetric(vexa::TMatrix& M, Eigen::MatrixXd& E) {
  vexa::TMatrix Data(nullptr);
  Eigen::MatrixXd X;
  MakeData(kEigenOrder, 2 * kEigenOrder, Data, X);
  const Eigen::MatrixXd Centred = X.rowwise() - X.colwise().mean();
  E = Centred.transpose() * Centred / double(X.rows() - 1);
  M.Resize(kEigenOrder, kEigenOrder);
  for (int32_t c = 1; c <= kEigenOrder; ++c) {
    for (int32_t r = 1; r <= kEigenOrder; ++r) {
      M.SetElem(c, r, E(r - 1, c - 1));
    }
  }
}

void BM_CalcEigVec_Vexa(benchmark::State& State) {
  vexa::TMatrix Source(nullptr), M(nullptr);
  Eigen::MatrixXd Unused;
  MakeSymmetric(Source, Unused);
  for (auto _ : State) {
    State.PauseTiming();
    M.Assign(Source);
    State.ResumeTiming();
    benchmark::DoNotOptimize(vexa::CalcEigVec(&M));
  }
  vexa::RemoveEigenMatrix();
}
BENCHMARK(BM_CalcEigVec_Vexa)->Unit(benchmark::kMillisecond);

void BM_CalcEigVec_Eigen(benchmark::State& State) {
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeSymmetric(Unused, E);
  for (auto _ : State) {
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> Solver(E);
    benchmark::DoNotOptimize(Solver.eigenvectors().data());
  }
}
BENCHMARK(BM_CalcEigVec_Eigen)->Unit(benchmark::kMillisecond);

void BM_CalcEigVec_EigenNative(benchmark::State& State) {
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd E;
  MakeSymmetric(Unused, E);
  Eigen::VectorXd Values(kEigenOrder);
  Eigen::MatrixXd Vectors(kEigenOrder, kEigenOrder);
  for (auto _ : State) {
    vexa::bench::eigen_native::SymmetricEigen(kEigenOrder, E.data(), Values.data(), Vectors.data());
    benchmark::DoNotOptimize(Vectors.data());
  }
}
BENCHMARK(BM_CalcEigVec_EigenNative)->Unit(benchmark::kMillisecond);

constexpr int32_t kPinvRows = 400;
constexpr int32_t kPinvCols = 300;

void BM_PseudoInverse_Vexa(benchmark::State& State) {
  vexa::TMatrix Mat(nullptr), PInv(nullptr);
  Eigen::MatrixXd Unused;
  MakeData(kPinvCols, kPinvRows, Mat, Unused);
  for (auto _ : State) {
    benchmark::DoNotOptimize(vexa::PseudoInverse(&Mat, &PInv, 0.0));
  }
}
BENCHMARK(BM_PseudoInverse_Vexa)->Unit(benchmark::kMillisecond);

void BM_PseudoInverse_Eigen(benchmark::State& State) {
  vexa::TMatrix Unused(nullptr);
  Eigen::MatrixXd A, PInv;
  MakeData(kPinvCols, kPinvRows, Unused, A);
  for (auto _ : State) {
    Eigen::BDCSVD<Eigen::MatrixXd> Svd(A, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd& w = Svd.singularValues();
    const double Thresh = std::max(A.rows(), A.cols()) * w(0) * 1.2e-16;
    Eigen::VectorXd Inv(w.size());
    for (Eigen::Index i = 0; i < w.size(); ++i) {
      Inv(i) = w(i) > Thresh ? 1.0 / w(i) : 0.0;
    }
    PInv.noalias() = Svd.matrixV() * Inv.asDiagonal() * Svd.matrixU().transpose();
    benchmark::DoNotOptimize(PInv.data());
  }
}
BENCHMARK(BM_PseudoInverse_Eigen)->Unit(benchmark::kMillisecond);

}  // namespace
