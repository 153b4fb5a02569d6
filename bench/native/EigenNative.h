#pragma once
// Eigen compiled for the processor it runs on (-O3 -march=native, contraction
// on), the way a user who cares about speed builds it. It lives in a shared
// library of its own (bench/native/EigenNative.cpp) with every symbol hidden
// but these functions: the benchmark programs also instantiate Eigen with the
// library's baseline flags, and the two sets of instances must not be merged
// by the linker.
//
// Matrices are column-major with their rows as leading dimension.

namespace vexa::bench::eigen_native {

#define VEXA_EIGEN_NATIVE_API __attribute__((visibility("default")))

/// The instruction sets Eigen vectorises with in this library
/// (Eigen::SimdInstructionSetsInUse()).
VEXA_EIGEN_NATIVE_API const char* SimdInUse();

/// C (M × N) = A (M × K) · B (K × N), Eigen's noalias product.
VEXA_EIGEN_NATIVE_API void Multiply(int M, int N, int K, const double* A, const double* B, double* C);

/// Inverse (n × n) of A by partialPivLu().inverse().
VEXA_EIGEN_NATIVE_API void Invert(int n, const double* A, double* Inverse);

/// Determinant of A by partialPivLu().determinant().
VEXA_EIGEN_NATIVE_API double Determinant(int n, const double* A);

/// X (n × Nrhs) solving A·X = B by partialPivLu().solve().
VEXA_EIGEN_NATIVE_API void Solve(int n, int Nrhs, const double* A, const double* B, double* X);

/// Eigenvalues (n) and eigenvectors (n × n) of the symmetric A by
/// SelfAdjointEigenSolver.
VEXA_EIGEN_NATIVE_API void SymmetricEigen(int n, const double* A, double* Values, double* Vectors);

#undef VEXA_EIGEN_NATIVE_API

}  // namespace vexa::bench::eigen_native
