#pragma once
/// @file
/// Unit Vexa_math2, regression helpers on the package's singular value
/// decomposition: the decomposition itself and its solver, multiple linear
/// regression, ridge regression, variance inflation factors and the
/// variable names of an expression. Matrices hold variables in columns and
/// objects in rows.

#include <cstdint>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"

namespace vexa {

class TMatrix;
class TVector;
class TIntVector;

/// A (m rows × n columns) becomes U (m × n); V (n × n) and W (n values)
/// receive the rest of A = U·diag(W)·Vᵀ, the singular values descending with
/// their columns of U and V. False, everything unchanged, for nullptr, an
/// empty matrix, no convergence, an abort or lack of memory.
[[nodiscard]] VEXA_API bool SingValDecomp(TMatrix* A, TMatrix* V, TVector* W);
/// X := V·diag(1/w)·Uᵀ·B with w below 1e−14·max(w) taken as 0;
/// StdErr[i] := √(Σⱼ V(i, j)²/wⱼ²) over the kept w (unit residual
/// variance). X and StdErr are resized to n. False for nullptr or sizes that
/// do not fit (U m × n, V n × n, W and B of n and m elements).
[[nodiscard]] VEXA_API bool SingValEquSolve(const TMatrix* U, const TMatrix* V, const TVector* W, const TVector* B, TVector* X,
                              TVector* StdErr);

/// Least squares y ≈ X·c on X's columns as given (no implicit constant).
/// Coeffs and StdDevs get one value per column; StdDevs = s·seᵢ with
/// s = √(SSE/(n − p)), 0 when n ≤ p. ErrFlag is always assigned: true for
/// nullptr, a Y length other than the rows, fewer rows than columns, an SVD
/// failure, or a discarded singular value (the minimum-norm solution is
/// still given).
VEXA_API void MultiLinReg(const TMatrix* X, const TVector* Y, TVector* Coeffs, TVector* StdDevs, bool& ErrFlag);
/// Column TargetCol regressed on the listed columns (1-based; empty: all
/// others), a constant first when IncludeConst. RSquare is centred with a
/// constant and uncentred without; StdErrFit = √(SSE/(n − k)); FValue as
/// TCurveFit::CalcAnovaReg (MSR/MSE, 1e10 for MSE = 0, 0 for MSR = 0).
VEXA_API void MultiLinReg(const TMatrix* X, const TIntArray& VarIx, int32_t TargetCol, bool IncludeConst,
                          double& RSquare, double& StdErrFit, double& FValue, TVector* Coeffs, TVector* StdDevs,
                          bool& ErrFlag);

/// Ridge regression: minimises ‖y − b₀ − X·b‖² + λ‖b‖² on the centred data
/// by the SVD, b = V·diag(w/(w² + λ))·Uᵀy. Coeffs := [b₀, b] (raw units).
/// ErrFlag true (Coeffs unchanged) for nullptr, sizes that do not fit,
/// fewer than 2 rows, λ < 0 or NaN, or an SVD failure.
VEXA_API void RidgeReg(const TMatrix* X, const TVector* Y, double Lambda, TVector* Coeffs, bool& ErrFlag);
/// The same on columns scaled to unit standard deviation (n − 1): StdCoeffs
/// the standardised b, Coeffs [b₀, b] back in raw units (a column without
/// spread gets 0).
VEXA_API void RidgeRegStd(const TMatrix* X, const TVector* Y, double Lambda, TVector* StdCoeffs, TVector* Coeffs,
                          bool& ErrFlag);

/// VIFⱼ = 1/(1 − R²ⱼ) of each listed column (1-based; empty: all) on the
/// other listed columns plus a constant; R²ⱼ = 1 gives +∞. One
/// OnPercentDone per column. VIF is resized to the number of columns used;
/// an empty result for nullptr, fewer than 2 columns or rows ≤ columns.
VEXA_API void VarInflatFactor(const TMatrix* X, const TIntArray& VarIx, TDoubleArray& VIF,
                              const TOnPercentDoneEvent& OnPercentDone);

/// Partial least squares by the SIMPLS algorithm (de Jong 1993) of Y
/// (m columns) on X (p columns), rows as objects, on centred columns (unit
/// standard deviation, n − 1, when Standardise; a column without spread
/// stays 0). NumComps is clamped to 1 … min(n − 1, p). Results (resized):
/// Weights p × A (column a: weight vector rₐ), Scores n × A (unit-length
/// tₐ = X·rₐ), XLoadings p × A (Xᵀtₐ), YLoadings m × A (Yᵀtₐ), Coeffs
/// p × m (the regression coefficients R·Qᵀ of the centred/scaled data).
/// Matrices are given as (columns × rows). False, nothing written, for
/// nullptr, different row counts, fewer than 2 rows or an SVD failure.
[[nodiscard]] VEXA_API bool SimPLS(const TMatrix* X, const TMatrix* Y, int32_t NumComps, bool Standardise, TMatrix* Weights,
                     TMatrix* Scores, TMatrix* XLoadings, TMatrix* YLoadings, TMatrix* Coeffs);

/// Vertex component analysis (Nascimento and Bioucas-Dias 2005) of Data
/// (rows = pixels, columns = bands) for NumEndmembers (p) endmembers. The
/// high-SNR path projects onto the p leading singular directions and
/// normalises by the mean direction; LowSNR projects the centred data onto
/// p − 1 principal directions and appends a constant coordinate. Random
/// directions come from the platform generator (RandG). Endmembers gets
/// the chosen data rows (bands × p), Indices their 1-based row numbers,
/// Abundances (p × pixels) the unconstrained least-squares abundances of
/// every pixel. False, nothing written, for nullptr, p < 1, p above the
/// bands or pixels, or an SVD failure.
VEXA_API bool VertexCompAnalysis(const TMatrix* Data, int32_t NumEndmembers, bool LowSNR, TMatrix* Endmembers,
                                 TIntVector* Indices, TMatrix* Abundances);

/// The distinct identifiers [A-Za-z_][A-Za-z0-9_]* of Expression in order of
/// first appearance, without function names (followed by "(", blanks
/// allowed between) and without the exponents inside numbers ("1e5").
VEXA_API void ExtractVarNames(const std::string& Expression, std::vector<std::string>& Names);

}  // namespace vexa
