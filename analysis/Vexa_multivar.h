#pragma once
/// @file
/// Unit Vexa_math2, multivariate routines: covariance and correlation
/// matrices, the eigen-decomposition of a symmetric matrix with its
/// process-wide result store, principal components, class scatter matrices,
/// pseudo-inverse, Mahalanobis distance, ranks, Gaussian kernels, synthetic
/// peak and sigmoid curves and a parenthesis check.
///
/// ```cpp
/// vexa::TMatrix data(nullptr);          // columns are variables, rows objects
/// ...
/// if (vexa::CalcPrincComp(&data, 0, 0, 0, 0, 1)) {      // covariance PCA
///   double share1 = vexa::GetEigenResult(1, 0);         // largest eigenvalue share
///   double load11 = vexa::GetEigenResult(1, 1);         // its first component
/// }
/// ```
///
/// Matrices are addressed (column, row), 1-based; 2-D arrays [variable][object].
/// Long computations report through ProcStat / MathFeedBackProc and stop when
/// AbortMathProc is set. Errors are EVexaMath2Error "<routine>: <text>".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"

namespace vexa {

class TMatrix;
class TVector;

/// One peak of CreateGaussianPeaks: position, width, height.
using TGaussPeakParams = std::array<double, 3>;
/// The peaks of CreateGaussianPeaks.
using TPeakParamsList = std::vector<TGaussPeakParams>;

/// Covariance-type matrix of the columns LoCol…HiCol over the rows
/// LoRow…HiRow ((0, 0) = whole axis) into the top-left p × p block of CovMat
/// (not resized). Mode 0 Σxᵢxⱼ/(n − 1); 1 covariance; 2 correlation
/// (diagonal 1, a zero variance gives 0 off the diagonal); 3 squared
/// correlation; 4 Σ(xᵢ − xⱼ)²/(n − 1); other modes 0. Deviations are taken
/// about each column's first value, so offset data do not cancel and a
/// constant column has variance exactly 0. Clears AbortMathProc first; one
/// progress step of n per pair. False (CovMat untouched) for nullptr, an
/// invalid range, CovMat smaller than p × p, fewer than 2 rows, or an abort.
VEXA_API bool CalcCovar(const TMatrix* Data, TMatrix* CovMat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                        int32_t HiRow, int32_t Mode);

/// Eigenvalues and eigenvectors of the symmetric matrix Mat (its upper
/// triangle is read; Mat is overwritten by the rotations) by the cyclic
/// Jacobi method; the results go into the process-wide eigen store. False
/// for nullptr, a non-square matrix or more than 10000 columns (store
/// unchanged), and after 100 sweeps or an abort (partial results stored).
/// Raises "CalcEigVec: not enough memory".
[[nodiscard]] VEXA_API bool CalcEigVec(TMatrix* Mat);
/// Component 0: eigenvalue `index`; 1…n: that component of eigenvector
/// `index`. 0 without a stored decomposition or outside index 1…n,
/// component 0…n.
VEXA_API double GetEigenResult(int32_t index, int32_t component);
/// Size n of the stored decomposition (0 when none is stored).
VEXA_API int32_t GetEigenSize();
/// Frees the eigen store.
VEXA_API void RemoveEigenMatrix();

/// CalcCovar(…, Mode) into a temporary p × p matrix, then CalcEigVec of it;
/// with ScaleEigenvalues the eigenvalues are divided by the sum of their
/// absolute values (when that is not 0); then ordered by selection, the
/// largest positive value first (non-positive values stay where they are),
/// each eigenvector moving with its value. False when either step fails.
[[nodiscard]] VEXA_API bool CalcPrincComp(const TMatrix* Data, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                            int32_t Mode, bool ScaleEigenvalues = true);

/// Class counts, means, variances and the between-class (Sb) and
/// within-class (Sw) scatter matrices of Data[variable][object] with class
/// numbers 1…NumClasses. 0; −1 empty or ragged Data or a class number per
/// object missing; −2 a class number outside 1…objects; −3 a class number
/// missing below the highest one. Outputs written only for 0; ClassVars is
/// 0 for a one-member class.
VEXA_API int32_t ClassScatterMatrices(const TDouble2DArray& Data, const TIntArray& ClassNumbers, int32_t& NumClasses,
                                      TIntArray& ClassCounts, TDouble2DArray& ClassMeans, TDouble2DArray& ClassVars,
                                      TDouble2DArray& Sb, TDouble2DArray& Sw);

/// Moore–Penrose pseudo-inverse by the singular value decomposition: PInv
/// (resized to m columns × n rows for an m-row × n-column Mat) :=
/// V·diag(1/w)·Uᵀ, where a singular value not above Thresh counts as zero
/// (a zero one always does). Thresh 0 or NaN: max(m, n)·max(w)·1.2e−16.
/// False (PInv unchanged) for nullptr, non-convergence, abort or memory.
[[nodiscard]] VEXA_API bool PseudoInverse(const TMatrix* Mat, TMatrix* PInv, double Thresh);

/// √((v1 − v2)ᵀ·InvCov·(v1 − v2)). Raises "MahalanobisDistance: dimensions
/// of vectors do not match", "...: inverse covariance matrix is not
/// quadratric", "...: dimension of vectors and inverse covariance matrix do
/// not match" and "...: the inverse covariance matrix must be symmetric and
/// positive definite" (negative quadratic form). 0 for nullptr.
VEXA_API double MahalanobisDistance(const TVector* v1, const TVector* v2, const TMatrix* InvCov);

/// Ranks (resized to the length of Data) := the ascending rank of each
/// element, ties the mean of their positions (NaN after every number, tied
/// with each other). Returns the tie term Σ t(t² − 1). Data and Ranks may be
/// the same vector. 0 for nullptr.
VEXA_API double CalcRanks(const TVector* Data, TVector* Ranks);
// CalcFishQ, Fisher's separation of two classes, is a statistics routine:
// statistics/Vexa_statis.h.

/// exp(−min(20, Σ(v1ᵢ − v2ᵢ)²/σ²)) over the elements of v2 (σ = 0: 1 for a
/// zero sum, else exp(−20)); 0 for nullptr.
VEXA_API double CalcGaussKernel(const TVector* v1, const TVector* v2, double sigma);
/// The same of v against row `row` of Mat over Mat's columns.
VEXA_API double CalcGaussKernelMat(const TVector* v, const TMatrix* Mat, int32_t row, double sigma);
/// Data[i − 1] := Σ height·exp(−((i − position)/width)²), i = 1…length (a
/// width-0 peak adds its height where i = position). 0; −1 no peaks; −2
/// fewer than 3 elements.
VEXA_API int32_t CreateGaussianPeaks(const TPeakParamsList& Peaks, TDoubleArray& Data);
/// Data[i − 1][j − 1] := amplitude·exp(−((i − cx)² + (j − cy)²)/width²). 0;
/// −1 width ≤ 0 or NaN; −2 a dimension below 2 or a ragged array.
VEXA_API int32_t Gauss2D(int32_t cx, int32_t cy, double width, double amplitude, TDouble2DArray& Data);
/// Data[i − 1] := amplitude/(1 + exp(−steepness·(i − centre))) + offset. 0;
/// −1 fewer than 3 elements.
VEXA_API int32_t CreateSigmoidArray(TDoubleArray& Data, double steepness, double offset, double amplitude,
                                    int32_t centre);
/// 0 balanced; > 0 the number of unclosed "("; −(1-based byte position) of
/// the first ")" without a partner.
VEXA_API int32_t CheckParanthInExp(const std::string& expression);

}  // namespace vexa
