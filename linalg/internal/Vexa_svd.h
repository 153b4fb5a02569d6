#pragma once
// Internal to the numerics package (not installed): the one singular value
// decomposition that the matrix norm, the fitting routines, the multivariate
// routines and the learner share.
//
// Contract of SingularValueDecomposition(A, U, W, V):
//  - A is an m × n matrix in the package's array layout A[column][row]
//    (n = A.size() columns of m = A[0].size() rows); any m, n ≥ 1, also m < n.
//  - Golub–Reinsch: Householder reduction to bidiagonal form, accumulation of
//    both transformations, then implicit-shift QR sweeps on the bidiagonal.
//    Every singular value gets at most 30 QR iterations.
//  - Outputs: U (m × n, U[column][row]), W (n values), V (n × n,
//    V[column][row]) with A = U · diag(W) · Vᵀ to rounding. Every W[k] ≥ 0
//    (a negative value is negated together with column k of V). The columns
//    of U that belong to a non-zero W[k] are orthonormal; those of a zero
//    W[k] are not specified. When m < n, at least n − m of the W are zero.
//    The singular values come unsorted.
//  - Progress: one ProgressStep() (ProcStat + 1, MathFeedBackProc, abort test)
//    per step of each outer loop (bidiagonalisation, the two accumulations,
//    one per singular value in the diagonalisation). Call it on the thread
//    that owns MathFeedBackProc.
//  - Status: svdConverged; svdNotConverged when a singular value did not
//    converge within 30 iterations (the decomposition is still completed and
//    written, but its accuracy is not assured; NaN or infinite input ends
//    here too); svdAborted when AbortMathProc was seen; svdBadShape for an
//    empty or ragged A; svdOutOfMemory when the working storage cannot be
//    had. The outputs are written only for svdConverged and svdNotConverged.

#include <cstdint>

#include "fundora/Vexa_vexabase.h"

namespace vexa::svd_detail {

/// Outcome of SingularValueDecomposition.
enum TSvdStatus : uint8_t { svdConverged, svdNotConverged, svdAborted, svdBadShape, svdOutOfMemory };

/// Largest number of implicit-shift QR iterations per singular value.
inline constexpr int kMaxQRIterations = 30;

/// Decomposes A = U · diag(W) · Vᵀ; see the contract at the top of this file.
TSvdStatus SingularValueDecomposition(const TDouble2DArray& A, TDouble2DArray& U, TDoubleArray& W,
                                      TDouble2DArray& V);

/// Singular values below this fraction of the largest count as zero in
/// SvdLeastSquares.
inline constexpr double kSingularThreshold = 1e-14;

/// Least squares min ‖A·c − b‖ through SingularValueDecomposition.
///  - A is the design matrix A[column][row] (k columns of m rows), b the m
///    values of the right side.
///  - Every singular value w below kSingularThreshold · max(w) is taken as 0
///    (NearSingular true when one was); c = V · diag(1/w) · Uᵀb with 1/0 as 0,
///    the minimum-norm solution of a rank-deficient design; StdErrors[i] =
///    √(Σⱼ V[i][j]² / w[j]²) over the non-zero w (unit residual variance:
///    multiply by the residual standard deviation).
///  - Only Uᵀb is formed; U is never written out.
///  - Status as for the decomposition (svdBadShape also when b does not have
///    m values). Coeffs, StdErrors (k values each) and NearSingular are
///    written for svdConverged and svdNotConverged only.
TSvdStatus SvdLeastSquares(const TDouble2DArray& A, const TDoubleArray& b, TDoubleArray& Coeffs,
                           TDoubleArray& StdErrors, bool& NearSingular);

}  // namespace vexa::svd_detail
