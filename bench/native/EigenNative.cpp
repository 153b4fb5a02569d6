// Eigen with -O3 -march=native (see EigenNative.h): thin wrappers over
// Eigen::Map, so no Eigen type crosses into the benchmark programs.

#include "bench/native/EigenNative.h"

#include <Eigen/Dense>

namespace vexa::bench::eigen_native {

namespace {

using Eigen::Map;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// Wraps the caller's column-major buffer without copying. It must hold Rows × Cols doubles for as
// long as the expression runs.
Map<const MatrixXd> In(const double* Cells, int Rows, int Cols) { return {Cells, Rows, Cols}; }
Map<MatrixXd> Out(double* Cells, int Rows, int Cols) { return {Cells, Rows, Cols}; }

}  // namespace

const char* SimdInUse() { return Eigen::SimdInstructionSetsInUse(); }

void Multiply(int M, int N, int K, const double* A, const double* B, double* C) {
  // noalias writes straight into C without a temporary, so C must not overlap A or B.
  Out(C, M, N).noalias() = In(A, M, K) * In(B, K, N);
}

void Invert(int n, const double* A, double* Inverse) {
  // The LU factorisation uses partial pivoting. A singular A raises no error through this
  // interface.
  Out(Inverse, n, n) = In(A, n, n).partialPivLu().inverse();
}

double Determinant(int n, const double* A) { return In(A, n, n).partialPivLu().determinant(); }

void Solve(int n, int Nrhs, const double* A, const double* B, double* X) {
  Out(X, n, Nrhs) = In(A, n, n).partialPivLu().solve(In(B, n, Nrhs));
}

void SymmetricEigen(int n, const double* A, double* Values, double* Vectors) {
  // SelfAdjointEigenSolver reads only the lower triangle of A. It returns the eigenvalues in
  // ascending order, with the eigenvector columns in the same order.
  const Eigen::SelfAdjointEigenSolver<MatrixXd> Solver(In(A, n, n));
  Map<VectorXd>(Values, n) = Solver.eigenvalues();
  Out(Vectors, n, n) = Solver.eigenvectors();
}

}  // namespace vexa::bench::eigen_native
