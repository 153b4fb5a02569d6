#pragma once
// Internal to the numerics package (not installed): the one cyclic Jacobi
// eigen solver of symmetric matrices, under the arrays' EigenDecomposition
// and the multivariate CalcEigVec. The callers differ only in their progress
// steps, in the size below which an off-diagonal element counts as
// negligible, and in what they make of the result.
//
// Contract of RunJacobi(Work, Hooks):
//  - Work.A holds the n × n matrix column by column, a(i, j) = A[j·n + i];
//    only the upper triangle (i < j) is read, and the rotations drive it to
//    0 in place. StartJacobi sets V to the identity and d, b to the diagonal.
//  - Cyclic sweeps over the pairs (p, q), p < q, in row order, at most
//    kMaxJacobiSweeps; the first three skip elements below a fifth of the
//    mean off-diagonal size, later sweeps drop an element that is smaller
//    than NegligibleFactor⁻¹ units in the last place of both diagonal ones.
//  - Result: the eigenvalues in d (unsorted), eigenvector k in
//    V[k·n … k·n + n − 1]. Converged when the off-diagonal sum became 0;
//    NotConverged after the last sweep otherwise; Aborted when a hook said so
//    (BeforeSweep: at once; BeforePair: the rest of the sweep is skipped,
//    its diagonal update still made).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vexa::jacobi_detail {

/// Largest number of sweeps of a run.
inline constexpr int kMaxJacobiSweeps = 100;

enum class TJacobiStatus : uint8_t { Converged, NotConverged, Aborted };

/// The working storage of a run on an n × n matrix (each vector n·n or n
/// long, allocated by the caller, which checks the storage limit).
struct TJacobiWork {
  size_t n = 0;
  std::vector<double> A, V;  // n·n: the matrix, the eigenvectors
  std::vector<double> d, b, z;  // n: the eigenvalues and two running sums
};

/// What the callers choose: the negligible-element factor and the progress
/// hooks (true from a hook aborts the run; an empty hook is not called).
struct TJacobiHooks {
  double NegligibleFactor = 100.0;
  std::function<bool()> BeforeSweep;
  std::function<bool()> BeforePair;
};

/// V = identity, d = b = diagonal of A, z = 0.
void StartJacobi(TJacobiWork& Work);

TJacobiStatus RunJacobi(TJacobiWork& Work, const TJacobiHooks& Hooks);

}  // namespace vexa::jacobi_detail
