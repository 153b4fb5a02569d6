// Vexa_math2: regression helpers on the package's singular value
// decomposition (linalg/internal/Vexa_svd.h).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>

#include "analysis/Vexa_regression.h"
#include "analysis/internal/Vexa_multivar_detail.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "linalg/internal/Vexa_svd.h"
#include "platform/Vexa_random.h"

namespace vexa {

using multivar_detail::StoreMatrix;
using multivar_detail::StoreVector;

namespace {

/// Columns of M as a [column][row] array; false when memory is short.
bool ColumnsOf(const TMatrix& M, TDouble2DArray& A) {
  // Copies the column-major cells of M into Nc arrays of Nr values. Only an allocation failure
  // returns false.
  const size_t Nc = static_cast<size_t>(M.NrOfColumns()), Nr = static_cast<size_t>(M.NrOfRows());
  const auto Cells = M.Cells();
  try {
    A.assign(Nc, TDoubleArray(Nr));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (size_t c = 0; c < Nc; ++c) {
    std::copy_n(Cells.begin() + static_cast<ptrdiff_t>(c * Nr), Nr, A[c].begin());
  }
  return true;
}

// Reads the 1-based elements into a 0-based array.
std::vector<double> ValuesOf(const TVector& V) {
  std::vector<double> Out(static_cast<size_t>(V.NrOfElem()));
  for (int32_t i = 1; i <= V.NrOfElem(); ++i) {
    Out[static_cast<size_t>(i - 1)] = V.Elem(i);
  }
  return Out;
}

/// Solves the centred ridge problem on the columns A (n rows each) for y;
/// false when the decomposition fails.
bool RidgeCore(const TDouble2DArray& A, const std::vector<double>& y, double Lambda, std::vector<double>& b) {
  // b = Σₖ V[k]·wₖ/(wₖ² + λ)·(U[k]ᵀy). λ = 0 gives the plain 1/w. Example w = 2, λ = 1: factor 0.4
  // instead of 0.5. There is no intercept; RidgeCommon centres A and y beforehand.
  TDouble2DArray U, V;
  TDoubleArray W;
  if (svd_detail::SingularValueDecomposition(A, U, W, V) != svd_detail::svdConverged) {
    return false;
  }
  const size_t p = A.size(), n = y.size();
  b.assign(p, 0.0);
  for (size_t k = 0; k < p; ++k) {
    const double w = W[k];
    const double f = w == 0.0 ? 0.0 : w / (w * w + Lambda);
    if (f == 0.0) {
      continue;
    }
    double uty = 0.0;
    for (size_t r = 0; r < n; ++r) {
      uty += U[k][r] * y[r];
    }
    for (size_t i = 0; i < p; ++i) {
      b[i] += V[k][i] * f * uty;
    }
  }
  return true;
}

/// Least squares of y on the columns A: coefficients, unit standard errors,
/// SSE and the discarded flag; false when the decomposition fails.
bool LeastSquares(const TDouble2DArray& A, const std::vector<double>& y, TDoubleArray& c, TDoubleArray& se,
                  double& SSE, bool& Dropped) {
  // SvdLeastSquares fills c, se and Dropped. SSE is then recomputed from the fitted values of y.
  if (svd_detail::SvdLeastSquares(A, y, c, se, Dropped) != svd_detail::svdConverged) {
    return false;
  }
  SSE = 0.0;
  for (size_t r = 0; r < y.size(); ++r) {
    double f = 0.0;
    for (size_t j = 0; j < A.size(); ++j) {
      f += A[j][r] * c[j];
    }
    SSE += (y[r] - f) * (y[r] - f);
  }
  return true;
}

}  // namespace

// ====================================================================== SVD

bool SingValDecomp(TMatrix* A, TMatrix* V, TVector* W) {
  if (A == nullptr || V == nullptr || W == nullptr) {
    return false;
  }
  TDouble2DArray Cols, U, Vs;
  TDoubleArray w;
  // SingularValueDecomposition works on the [column][row] copy.
  if (!ColumnsOf(*A, Cols) || svd_detail::SingularValueDecomposition(Cols, U, w, Vs) != svd_detail::svdConverged) {
    return false;
  }
  const size_t n = w.size(), m = static_cast<size_t>(A->NrOfRows());
  std::vector<size_t> Order(n);
  std::iota(Order.begin(), Order.end(), size_t{0});
  // Descending singular values. The stable sort keeps equal values in their original order, and U
  // and V columns move with their values.
  std::stable_sort(Order.begin(), Order.end(), [&](size_t a, size_t b) { return w[a] > w[b]; });
  // U gets n columns of m rows; V is n × n.
  std::vector<double> UCells(n * m), VCells(n * n), Values(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t s = Order[k];
    Values[k] = w[s];
    std::copy_n(U[s].begin(), m, UCells.begin() + static_cast<ptrdiff_t>(k * m));
    std::copy_n(Vs[s].begin(), n, VCells.begin() + static_cast<ptrdiff_t>(k * n));
  }
  const auto Nc = static_cast<int32_t>(n);
  // A is overwritten by U with the same row count, V is resized to n × n if needed and W gets the
  // sorted values.
  StoreMatrix(*A, Nc, A->NrOfRows(), UCells);
  StoreMatrix(*V, Nc, Nc, VCells);
  StoreVector(*W, Values);
  return true;
}

bool SingValEquSolve(const TMatrix* U, const TMatrix* V, const TVector* W, const TVector* B, TVector* X,
                     TVector* StdErr) {
  if (U == nullptr || V == nullptr || W == nullptr || B == nullptr || X == nullptr || StdErr == nullptr) {
    return false;
  }
  const int32_t n = U->NrOfColumns(), m = U->NrOfRows();
  // U, V, W and B must match in shape: U has m rows and n columns, V is n × n, W has n values and
  // B has m.
  if (V->NrOfColumns() != n || V->NrOfRows() != n || W->NrOfElem() != n || B->NrOfElem() != m) {
    return false;
  }
  const std::vector<double> w = ValuesOf(*W), b = ValuesOf(*B);
  double wMax = 0.0;
  for (double v : w) wMax = std::max(wMax, v);
  // Values below this fraction of the largest singular value are treated as zero.
  const double Thresh = svd_detail::kSingularThreshold * wMax;
  const size_t N = static_cast<size_t>(n), M = static_cast<size_t>(m);
  const auto Uc = U->Cells(), Vc = V->Cells();
  std::vector<double> x(N, 0.0), se(N, 0.0);
  for (size_t j = 0; j < N; ++j) {
    // The negated test also skips NaN values, and the w == 0 test skips zeros when the threshold
    // is 0.
    if (!(w[j] >= Thresh) || w[j] == 0.0) {
      continue;
    }
    double utb = 0.0;
    // x = Σⱼ V_j·(U_jᵀb)/wⱼ and se_i² = Σⱼ V_ij²/wⱼ². Example: a single kept term with wⱼ = 2 and
    // V_ij = 1 gives se_i = 0.5.
    for (size_t r = 0; r < M; ++r) utb += Uc[j * M + r] * b[r];
    for (size_t i = 0; i < N; ++i) {
      const double vij = Vc[j * N + i];
      x[i] += vij * utb / w[j];
      se[i] += vij * vij / (w[j] * w[j]);
    }
  }
  for (double& v : se) v = std::sqrt(v);
  StoreVector(*X, x);
  StoreVector(*StdErr, se);
  return true;
}

// ====================================================================== MultiLinReg

void MultiLinReg(const TMatrix* X, const TVector* Y, TVector* Coeffs, TVector* StdDevs, bool& ErrFlag) {
  // ErrFlag stays true on every early return and is set to Dropped only after a completed fit.
  ErrFlag = true;
  if (X == nullptr || Y == nullptr || Coeffs == nullptr || StdDevs == nullptr) {
    return;
  }
  const int32_t n = X->NrOfRows(), p = X->NrOfColumns();
  // Needs at least as many rows as columns.
  if (Y->NrOfElem() != n || n < p) {
    return;
  }
  TDouble2DArray A;
  TDoubleArray c, se;
  double SSE = 0.0;
  bool Dropped = false;
  const std::vector<double> y = ValuesOf(*Y);
  if (!ColumnsOf(*X, A) || !LeastSquares(A, y, c, se, SSE, Dropped)) {
    return;
  }
  // Residual standard deviation √(SSE/(n − p)), which scales the unit standard errors. Example SSE
  // 8, n = 6, p = 2: √2. With n = p it is 0.
  const double s = n > p ? std::sqrt(SSE / static_cast<double>(n - p)) : 0.0;
  for (double& v : se) v *= s;
  StoreVector(*Coeffs, c);
  StoreVector(*StdDevs, se);
  ErrFlag = Dropped;
}

void MultiLinReg(const TMatrix* X, const TIntArray& VarIx, int32_t TargetCol, bool IncludeConst, double& RSquare,
                 double& StdErrFit, double& FValue, TVector* Coeffs, TVector* StdDevs, bool& ErrFlag) {
  ErrFlag = true;
  if (X == nullptr || Coeffs == nullptr || StdDevs == nullptr) {
    return;
  }
  const int32_t Nc = X->NrOfColumns(), n = X->NrOfRows();
  if (TargetCol < 1 || TargetCol > Nc) {
    return;
  }
  // An empty VarIx means every column except the target. Duplicate entries are not filtered.
  TIntArray Vars = VarIx;
  if (Vars.empty()) {
    for (int32_t c = 1; c <= Nc; ++c)
      if (c != TargetCol) Vars.push_back(c);
  }
  for (int32_t c : Vars) {
    if (c < 1 || c > Nc) return;
  }
  // k counts the constant column when IncludeConst is set.
  const size_t k = Vars.size() + (IncludeConst ? 1 : 0);
  if (k == 0 || static_cast<size_t>(n) < k) {
    return;
  }
  const auto Cells = X->Cells();
  const size_t N = static_cast<size_t>(n);
  TDouble2DArray A;
  // The constant column comes first, so c[0] is the intercept when IncludeConst is set.
  if (IncludeConst) A.push_back(TDoubleArray(N, 1.0));
  // Copies column c of X from its column-major slice.
  for (int32_t c : Vars) A.emplace_back(Cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(c - 1) * N),
                                        Cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(c) * N));
  const std::vector<double> y(Cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(TargetCol - 1) * N),
                              Cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(TargetCol) * N));
  TDoubleArray c, se;
  double SSE = 0.0;
  bool Dropped = false;
  if (!LeastSquares(A, y, c, se, SSE, Dropped)) {
    return;
  }
  double Mean = 0.0;
  for (double v : y) Mean += v;
  Mean /= static_cast<double>(n);
  double SST = 0.0, SSR = 0.0;
  for (size_t r = 0; r < N; ++r) {
    double f = 0.0;
    for (size_t j = 0; j < k; ++j) f += A[j][r] * c[j];
    // Without a constant the sums of squares are taken about 0 rather than the mean.
    const double ref = IncludeConst ? Mean : 0.0;
    SST += (y[r] - ref) * (y[r] - ref);
    SSR += (f - ref) * (f - ref);
  }
  // A target with SST = 0 gives RSquare 1.
  RSquare = SST == 0.0 ? 1.0 : 1.0 - SSE / SST;
  const int64_t dfres = static_cast<int64_t>(n) - static_cast<int64_t>(k);
  StdErrFit = dfres > 0 ? std::sqrt(SSE / static_cast<double>(dfres)) : 0.0;
  const int64_t dfreg = static_cast<int64_t>(Vars.size());
  const double MSE = dfres > 0 ? SSE / static_cast<double>(dfres) : 0.0;
  const double MSR = dfreg > 0 ? SSR / static_cast<double>(dfreg) : 0.0;
  // Example SSR 30 with 2 variables gives MSR 15, and SSE 6 with dfres 3 gives MSE 2, so F = 7.5.
  // A perfect fit with MSR ≠ 0 gives 1e10.
  FValue = MSR == 0.0 ? 0.0 : (MSE == 0.0 ? 1e10 : MSR / MSE);
  for (double& v : se) v *= StdErrFit;
  StoreVector(*Coeffs, c);
  StoreVector(*StdDevs, se);
  ErrFlag = Dropped;
}

// ====================================================================== ridge

namespace {

bool RidgeCommon(const TMatrix* X, const TVector* Y, double Lambda, bool Standardise, std::vector<double>& bStd,
                 std::vector<double>& Raw) {
  // Lambda must be finite and at least 0; the negated test also rejects NaN.
  if (X == nullptr || Y == nullptr || !(Lambda >= 0.0) || std::isinf(Lambda)) {
    return false;
  }
  const int32_t n = X->NrOfRows(), p = X->NrOfColumns();
  if (Y->NrOfElem() != n || n < 2) {
    return false;
  }
  TDouble2DArray A;
  if (!ColumnsOf(*X, A)) {
    return false;
  }
  std::vector<double> y = ValuesOf(*Y);
  const double nd = static_cast<double>(n);
  // y is centred here and each column of X in the loop below, so RidgeCore fits without an
  // intercept.
  const double yMean = std::accumulate(y.begin(), y.end(), 0.0) / nd;
  for (double& v : y) v -= yMean;
  const size_t P = static_cast<size_t>(p);
  std::vector<double> Means(P), Sd(P, 1.0);
  for (size_t j = 0; j < P; ++j) {
    Means[j] = std::accumulate(A[j].begin(), A[j].end(), 0.0) / nd;
    double q = 0.0;
    for (double& v : A[j]) {
      v -= Means[j];
      q += v * v;
    }
    if (Standardise) {
      // Sample standard deviation with divisor n − 1. A constant column has Sd = 0 and is zeroed,
      // so its raw coefficient becomes 0. Without standardising, Sd stays 1.
      Sd[j] = std::sqrt(q / (nd - 1.0));
      for (double& v : A[j]) v = Sd[j] > 0.0 ? v / Sd[j] : 0.0;
    }
  }
  if (!RidgeCore(A, y, Lambda, bStd)) {
    return false;
  }
  // Raw[0] is the intercept ȳ − Σ meanⱼ·bⱼ and Raw[j + 1] = bStd[j]/Sd[j]. Example Sd 2, bStd 3,
  // mean 4: the raw coefficient is 1.5 and ȳ loses 6.
  Raw.assign(P + 1, 0.0);
  double b0 = yMean;
  for (size_t j = 0; j < P; ++j) {
    Raw[j + 1] = Sd[j] > 0.0 ? bStd[j] / Sd[j] : 0.0;
    b0 -= Means[j] * Raw[j + 1];
  }
  Raw[0] = b0;
  return true;
}

}  // namespace

void RidgeReg(const TMatrix* X, const TVector* Y, double Lambda, TVector* Coeffs, bool& ErrFlag) {
  std::vector<double> b, Raw;
  // On success Coeffs gets p + 1 values, intercept first.
  ErrFlag = Coeffs == nullptr || !RidgeCommon(X, Y, Lambda, false, b, Raw);
  if (!ErrFlag) StoreVector(*Coeffs, Raw);
}

void RidgeRegStd(const TMatrix* X, const TVector* Y, double Lambda, TVector* StdCoeffs, TVector* Coeffs,
                 bool& ErrFlag) {
  std::vector<double> b, Raw;
  // StdCoeffs gets the p coefficients of the standardised, centred fit; Coeffs gets them on the
  // original scale with the intercept first.
  ErrFlag = Coeffs == nullptr || StdCoeffs == nullptr || !RidgeCommon(X, Y, Lambda, true, b, Raw);
  if (!ErrFlag) {
    StoreVector(*StdCoeffs, b);
    StoreVector(*Coeffs, Raw);
  }
}

// ====================================================================== VIF

void VarInflatFactor(const TMatrix* X, const TIntArray& VarIx, TDoubleArray& VIF,
                     const TOnPercentDoneEvent& OnPercentDone) {
  // Cleared first, so every early return leaves VIF empty.
  VIF.clear();
  if (X == nullptr) return;
  const int32_t Nc = X->NrOfColumns(), n = X->NrOfRows();
  TIntArray Vars = VarIx;
  if (Vars.empty()) {
    for (int32_t c = 1; c <= Nc; ++c) Vars.push_back(c);
  }
  for (int32_t c : Vars) {
    if (c < 1 || c > Nc) return;
  }
  const size_t Count = Vars.size();
  // Needs at least two variables and more rows than variables.
  if (Count < 2 || static_cast<size_t>(n) <= Count) return;
  const auto Cells = X->Cells();
  const size_t N = static_cast<size_t>(n);
  auto Column = [&](int32_t c) {
    return TDoubleArray(Cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(c - 1) * N),
                        Cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(c) * N));
  };
  TDoubleArray Result(Count, 0.0);
  // Each variable is regressed on a constant plus all the others, and VIF = 1/(1 − R²). Example R²
  // = 0.75 gives 4. R² ≥ 1 gives infinity, and a failed fit leaves R² at 0, giving 1.
  for (size_t j = 0; j < Count; ++j) {
    TDouble2DArray A;
    A.push_back(TDoubleArray(N, 1.0));
    for (size_t i = 0; i < Count; ++i)
      if (i != j) A.push_back(Column(Vars[i]));
    const TDoubleArray y = Column(Vars[j]);
    TDoubleArray c, se;
    double SSE = 0.0;
    bool Dropped = false;
    double R2 = 0.0;
    if (LeastSquares(A, y, c, se, SSE, Dropped)) {
      const double Mean = std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(n);
      double SST = 0.0;
      for (double v : y) SST += (v - Mean) * (v - Mean);
      R2 = SST == 0.0 ? 1.0 : 1.0 - SSE / SST;
    }
    Result[j] = R2 >= 1.0 ? std::numeric_limits<double>::infinity() : 1.0 / (1.0 - R2);
    if (OnPercentDone) {
      // Reports integer percent after each variable, with nullptr as the first argument.
      OnPercentDone(nullptr, static_cast<int32_t>((100 * (j + 1)) / Count));
    }
  }
  VIF.swap(Result);
}

// ====================================================================== SIMPLS

bool SimPLS(const TMatrix* X, const TMatrix* Y, int32_t NumComps, bool Standardise, TMatrix* Weights,
            TMatrix* Scores, TMatrix* XLoadings, TMatrix* YLoadings, TMatrix* Coeffs) {
  if (X == nullptr || Y == nullptr || Weights == nullptr || Scores == nullptr || XLoadings == nullptr ||
      YLoadings == nullptr || Coeffs == nullptr) {
    return false;
  }
  const int32_t n = X->NrOfRows();
  if (Y->NrOfRows() != n || n < 2) {
    return false;
  }
  TDouble2DArray Xc, Yc;
  if (!ColumnsOf(*X, Xc) || !ColumnsOf(*Y, Yc)) {
    return false;
  }
  const size_t N = static_cast<size_t>(n), P = Xc.size(), M = Yc.size();
  const double nd = static_cast<double>(n);
  // Every column of X and Y is centred, and scaled to unit sample standard deviation when
  // Standardise is set; a constant column becomes 0.
  for (TDouble2DArray* D : {&Xc, &Yc}) {
    for (TDoubleArray& Col : *D) {
      const double Mean = std::accumulate(Col.begin(), Col.end(), 0.0) / nd;
      double q = 0.0;
      for (double& v : Col) {
        v -= Mean;
        q += v * v;
      }
      if (Standardise) {
        const double sd = std::sqrt(q / (nd - 1.0));
        for (double& v : Col) v = sd > 0.0 ? v / sd : 0.0;
      }
    }
  }
  // Components are limited to 1…min(n − 1, P). Example n = 5, P = 10, NumComps 8 gives 4.
  const size_t A = static_cast<size_t>(std::clamp(NumComps, 1, std::min(n - 1, static_cast<int32_t>(P))));
  // S = XᵀY as [column of Y][variable of X].
  TDouble2DArray S(M, TDoubleArray(P, 0.0));
  for (size_t j = 0; j < M; ++j)
    for (size_t i = 0; i < P; ++i)
      for (size_t r = 0; r < N; ++r) S[j][i] += Xc[i][r] * Yc[j][r];
  std::vector<double> Rw(A * P, 0.0), T(A * N, 0.0), Pl(A * P, 0.0), Ql(A * M, 0.0), Vb(A * P, 0.0);
  for (size_t a = 0; a < A; ++a) {
    // q: the dominant right singular vector of S (p × m).
    TDouble2DArray U, V;
    TDoubleArray W;
    // S is decomposed afresh for each component, after the previous deflation. k picks the largest
    // singular value, and V[k] holds its M entries.
    if (svd_detail::SingularValueDecomposition(S, U, W, V) != svd_detail::svdConverged) {
      return false;
    }
    const size_t k = static_cast<size_t>(std::max_element(W.begin(), W.end()) - W.begin());
    double* r = Rw.data() + a * P;
    // r = S·q, the X weight vector for this component.
    for (size_t i = 0; i < P; ++i) {
      double s = 0.0;
      for (size_t j = 0; j < M; ++j) s += S[j][i] * V[k][j];
      r[i] = s;
    }
    double* t = T.data() + a * N;
    double tn = 0.0;
    for (size_t row = 0; row < N; ++row) {
      double s = 0.0;
      for (size_t i = 0; i < P; ++i) s += Xc[i][row] * r[i];
      t[row] = s;
      tn += s * s;
    }
    tn = std::sqrt(tn);
    // A zero score vector stops the loop, and all later components keep their zero initial values.
    if (tn == 0.0) {
      break;  // nothing left to explain: the remaining components stay 0
    }
    for (size_t row = 0; row < N; ++row) t[row] /= tn;
    // r is divided by the same norm as t, so t = X·r still holds.
    for (size_t i = 0; i < P; ++i) r[i] /= tn;
    // Loadings pₐ = Xᵀt and qₐ = Yᵀt.
    double* pl = Pl.data() + a * P;
    for (size_t i = 0; i < P; ++i) {
      double s = 0.0;
      for (size_t row = 0; row < N; ++row) s += Xc[i][row] * t[row];
      pl[i] = s;
    }
    double* ql = Ql.data() + a * M;
    for (size_t j = 0; j < M; ++j) {
      double s = 0.0;
      for (size_t row = 0; row < N; ++row) s += Yc[j][row] * t[row];
      ql[j] = s;
    }
    // v: pₐ orthogonalised against the earlier basis, normalised.
    double* v = Vb.data() + a * P;
    // Gram–Schmidt against every earlier v keeps the basis orthonormal, so each deflation removes
    // only the new direction.
    std::copy_n(pl, P, v);
    for (size_t b = 0; b < a; ++b) {
      const double* vb = Vb.data() + b * P;
      double s = 0.0;
      for (size_t i = 0; i < P; ++i) s += vb[i] * pl[i];
      for (size_t i = 0; i < P; ++i) v[i] -= s * vb[i];
    }
    double vn = 0.0;
    for (size_t i = 0; i < P; ++i) vn += v[i] * v[i];
    vn = std::sqrt(vn);
    if (vn > 0.0) {
      for (size_t i = 0; i < P; ++i) v[i] /= vn;
    }
    // S := S − v·(vᵀS)
    for (size_t j = 0; j < M; ++j) {
      double s = 0.0;
      for (size_t i = 0; i < P; ++i) s += v[i] * S[j][i];
      for (size_t i = 0; i < P; ++i) S[j][i] -= v[i] * s;
    }
  }
  // B = Σₐ rₐ·qₐᵀ, in the centred (and standardised) units of X and Y.
  std::vector<double> B(M * P, 0.0);  // column j (of Y) at j·P
  for (size_t j = 0; j < M; ++j)
    for (size_t i = 0; i < P; ++i)
      for (size_t a = 0; a < A; ++a) B[j * P + i] += Rw[a * P + i] * Ql[a * M + j];
  const auto Ac = static_cast<int32_t>(A), Pc = static_cast<int32_t>(P), Mc = static_cast<int32_t>(M);
  // Each result is stored with one column per component, except Coeffs, which has one column per Y
  // column.
  StoreMatrix(*Weights, Ac, Pc, Rw);
  StoreMatrix(*Scores, Ac, n, T);
  StoreMatrix(*XLoadings, Ac, Pc, Pl);
  StoreMatrix(*YLoadings, Ac, Mc, Ql);
  StoreMatrix(*Coeffs, Mc, Pc, B);
  return true;
}

// ====================================================================== VCA

bool VertexCompAnalysis(const TMatrix* Data, int32_t NumEndmembers, bool LowSNR, TMatrix* Endmembers,
                        TIntVector* Indices, TMatrix* Abundances) {
  if (Data == nullptr || Endmembers == nullptr || Indices == nullptr || Abundances == nullptr) {
    return false;
  }
  const int32_t L = Data->NrOfColumns(), n = Data->NrOfRows();
  const int32_t p = NumEndmembers;
  // LowSNR needs p ≥ 2 because one coordinate is replaced below.
  if (p < 1 || p > L || p > n || (LowSNR && p < 2)) {
    return false;
  }
  TDouble2DArray R;  // [band][pixel]
  if (!ColumnsOf(*Data, R)) {
    return false;
  }
  const size_t Lb = static_cast<size_t>(L), N = static_cast<size_t>(n), P = static_cast<size_t>(p);
  // Leading right singular vectors of Data (pixels × bands), centred for the low-SNR path.
  TDouble2DArray Src = R;
  std::vector<double> Mean(Lb, 0.0);
  if (LowSNR) {
    for (size_t b = 0; b < Lb; ++b) {
      Mean[b] = std::accumulate(Src[b].begin(), Src[b].end(), 0.0) / static_cast<double>(n);
      for (double& v : Src[b]) v -= Mean[b];
    }
  }
  TDouble2DArray U, V;
  TDoubleArray W;
  // Src is [band][pixel], so each V[k] is a direction over the L bands.
  if (svd_detail::SingularValueDecomposition(Src, U, W, V) != svd_detail::svdConverged) {
    return false;
  }
  std::vector<size_t> Order(W.size());
  std::iota(Order.begin(), Order.end(), size_t{0});
  std::stable_sort(Order.begin(), Order.end(), [&](size_t a, size_t b) { return W[a] > W[b]; });
  // With LowSNR the last of the P coordinates is not projected but filled with a constant below.
  const size_t Dirs = LowSNR ? P - 1 : P;
  // Y: P coordinates per pixel, Y[pixel·P + k].
  std::vector<double> Y(N * P, 0.0);
  for (size_t i = 0; i < N; ++i) {
    for (size_t k = 0; k < Dirs; ++k) {
      const TDoubleArray& dir = V[Order[k]];
      double s = 0.0;
      for (size_t b = 0; b < Lb; ++b) s += dir[b] * Src[b][i];
      Y[i * P + k] = s;
    }
  }
  if (LowSNR) {
    double c = 0.0;
    for (size_t i = 0; i < N; ++i) {
      double q = 0.0;
      for (size_t k = 0; k < Dirs; ++k) q += Y[i * P + k] * Y[i * P + k];
      c = std::max(c, std::sqrt(q));
    }
    // Every pixel's last coordinate is set to the largest norm c of the projected coordinates.
    for (size_t i = 0; i < N; ++i) Y[i * P + P - 1] = c;
  } else {
    // Without LowSNR each pixel's coordinates are divided by their dot product with the mean
    // coordinate vector. A zero product leaves the pixel unscaled.
    std::vector<double> u(P, 0.0);
    for (size_t i = 0; i < N; ++i)
      for (size_t k = 0; k < P; ++k) u[k] += Y[i * P + k] / static_cast<double>(n);
    for (size_t i = 0; i < N; ++i) {
      double d = 0.0;
      for (size_t k = 0; k < P; ++k) d += Y[i * P + k] * u[k];
      if (d != 0.0)
        for (size_t k = 0; k < P; ++k) Y[i * P + k] /= d;
    }
  }
  // Successive projections on directions orthogonal to the endmembers found.
  TDouble2DArray A(P, TDoubleArray(P, 0.0));  // [column][row]
  // A starts with a single unit vector in its last coordinate. Column e is replaced by the
  // endmember found at step e.
  A[0][P - 1] = 1.0;
  std::vector<int32_t> Ix(P, 0);
  for (size_t e = 0; e < P; ++e) {
    TDouble2DArray Ua, Va;
    TDoubleArray Wa;
    if (svd_detail::SingularValueDecomposition(A, Ua, Wa, Va) != svd_detail::svdConverged) {
      return false;
    }
    const double wMax = *std::max_element(Wa.begin(), Wa.end());
    std::vector<double> f(P);
    // f is a Gaussian random vector, so the chosen pixels depend on RandG's generator state.
    for (double& v : f) v = RandG(0.0, 1.0);
    // Removes from f every left singular vector of A above the 1e−12 relative cut, leaving f
    // orthogonal to A's column space.
    for (size_t k = 0; k < P; ++k) {
      if (!(Wa[k] > 1e-12 * wMax)) continue;
      double s = 0.0;
      for (size_t r = 0; r < P; ++r) s += Ua[k][r] * f[r];
      for (size_t r = 0; r < P; ++r) f[r] -= s * Ua[k][r];
    }
    size_t Best = 0;
    double BestAbs = -1.0;
    // The pixel with the largest |fᵀy| becomes endmember e. The first of equal maxima wins, and Ix
    // stores its 1-based pixel index.
    for (size_t i = 0; i < N; ++i) {
      double v = 0.0;
      for (size_t k = 0; k < P; ++k) v += f[k] * Y[i * P + k];
      if (std::fabs(v) > BestAbs) {
        BestAbs = std::fabs(v);
        Best = i;
      }
    }
    Ix[e] = static_cast<int32_t>(Best + 1);
    for (size_t k = 0; k < P; ++k) A[e][k] = Y[Best * P + k];
  }
  // Endmember spectra and least-squares abundances.
  TDouble2DArray E(P, TDoubleArray(Lb));
  // The spectra are taken from the uncentred data R.
  for (size_t e = 0; e < P; ++e)
    for (size_t b = 0; b < Lb; ++b) E[e][b] = R[b][static_cast<size_t>(Ix[e] - 1)];
  TDouble2DArray Ue, Ve;
  TDoubleArray We;
  if (svd_detail::SingularValueDecomposition(E, Ue, We, Ve) != svd_detail::svdConverged) {
    return false;
  }
  const double weMax = *std::max_element(We.begin(), We.end());
  std::vector<double> Ab(P * N, 0.0);  // column e (endmember) at e·N
  // For each pixel, solves E·a ≈ raw spectrum by least squares through the SVD of E, skipping
  // singular values below the threshold.
  for (size_t i = 0; i < N; ++i) {
    for (size_t k = 0; k < P; ++k) {
      if (!(We[k] >= svd_detail::kSingularThreshold * weMax) || We[k] == 0.0) continue;
      double s = 0.0;
      for (size_t b = 0; b < Lb; ++b) s += Ue[k][b] * R[b][i];
      s /= We[k];
      for (size_t e = 0; e < P; ++e) Ab[e * N + i] += Ve[k][e] * s;
    }
  }
  // Endmembers has L columns (bands) of p rows.
  std::vector<double> Em(Lb * P);  // band column b at b·P
  for (size_t e = 0; e < P; ++e)
    for (size_t b = 0; b < Lb; ++b) Em[b * P + e] = E[e][b];
  StoreMatrix(*Endmembers, L, p, Em);
  // Indices is resized only when its length differs.
  if (Indices->NrOfElem() != p) Indices->Resize(p);
  for (int32_t e = 1; e <= p; ++e) Indices->SetElem(e, Ix[static_cast<size_t>(e - 1)]);
  StoreMatrix(*Abundances, p, n, Ab);
  return true;
}

// ====================================================================== names

void ExtractVarNames(const std::string& Expression, std::vector<std::string>& Names) {
  // Scans the expression once, left to right. Numbers are skipped, including an exponent;
  // identifiers match [A-Za-z_][A-Za-z0-9_]*. An identifier followed by spaces or tabs and then
  // "(" counts as a function. Example "2.5e-3*x + sin (y) + x" gives {"x", "y"}.
  Names.clear();
  const std::string& s = Expression;
  const size_t Len = s.size();
  auto IsDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto IsStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto IsPart = [&](char c) { return IsStart(c) || IsDigit(c); };
  size_t i = 0;
  while (i < Len) {
    const char ch = s[i];
    if (IsDigit(ch) || (ch == '.' && i + 1 < Len && IsDigit(s[i + 1]))) {
      while (i < Len && (IsDigit(s[i]) || s[i] == '.')) ++i;
      // An exponent belongs to the number.
      if (i < Len && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < Len && (s[j] == '+' || s[j] == '-')) ++j;
        // The exponent is taken only when a digit follows the optional sign. Otherwise the 'e'
        // starts an identifier, so "3ex" adds "ex".
        if (j < Len && IsDigit(s[j])) {
          i = j;
          while (i < Len && IsDigit(s[i])) ++i;
        }
      }
    } else if (IsStart(ch)) {
      const size_t Start = i;
      while (i < Len && IsPart(s[i])) ++i;
      size_t j = i;
      while (j < Len && (s[j] == ' ' || s[j] == '\t')) ++j;
      // i is already past the function name, so the scan still moves on.
      if (j < Len && s[j] == '(') continue;  // a function
      std::string Name = s.substr(Start, i - Start);
      // Names are kept once each, in order of first appearance.
      if (std::find(Names.begin(), Names.end(), Name) == Names.end()) Names.push_back(std::move(Name));
    } else {
      ++i;
    }
  }
}

}  // namespace vexa
