// Vexa_math2: covariance, eigen-decomposition, principal components, class
// scatter matrices, pseudo-inverse, Mahalanobis distance, ranks, kernels and
// synthetic curves.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <stdexcept>

#include "analysis/Vexa_multivar.h"
#include "analysis/internal/Vexa_multivar_detail.h"
#include "arrays/internal/Vexa_jacobi.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_progress.h"
#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "linalg/internal/Vexa_svd.h"

namespace vexa {

// ====================================================================== helpers

namespace multivar_detail {

// Copies a column-major block of Nc columns × Nr rows from Cells into the top-left corner of M,
// which must already have at least that many columns and rows. Cells must hold Nc·Nr values. With
// an OnChange handler set, every value goes through SetElem, 1-based, column by column. Without
// one, the values are copied straight into M's cells.
void WriteBlock(TMatrix& M, int32_t Nc, int32_t Nr, std::span<const double> Cells) {
  // Rows is M's column stride. Block column c starts at c·Nr in Cells but at c·Rows in M, so a 3 ×
  // 3 block written into a 5-row matrix leaves rows 4 and 5 of each column untouched.
  const int32_t Rows = M.NrOfRows();
  if (M.OnChange) {
    size_t k = 0;
    for (int32_t c = 1; c <= Nc; ++c) {
      for (int32_t r = 1; r <= Nr; ++r) {
        M.SetElem(c, r, Cells[k++]);
      }
    }
    return;
  }
  M.WriteCells([&](std::span<double> Dest) {  // no OnChange handler: nothing fires
    for (int32_t c = 0; c < Nc; ++c) {
      std::copy_n(Cells.begin() + static_cast<ptrdiff_t>(c) * Nr, Nr,
                  Dest.begin() + static_cast<ptrdiff_t>(c) * Rows);
    }
  });
}

// Resizes M only when its shape differs, so the written block always covers the whole matrix.
void StoreMatrix(TMatrix& M, int32_t Nc, int32_t Nr, std::span<const double> Cells) {
  if (M.NrOfColumns() != Nc || M.NrOfRows() != Nr) {
    M.Resize(Nc, Nr);
  }
  WriteBlock(M, Nc, Nr, Cells);
}

// Resizes V only when its length differs, then writes every value through 1-based SetElem.
void StoreVector(TVector& V, std::span<const double> Values) {
  const auto n = static_cast<int32_t>(Values.size());
  if (V.NrOfElem() != n) {
    V.Resize(n);
  }
  for (int32_t i = 0; i < n; ++i) {
    V.SetElem(i + 1, Values[static_cast<size_t>(i)]);
  }
}

// Rejects a negative Count and any Count whose byte size would overflow uint64_t before asking
// StorageFits about the byte total.
bool WorkFits(int64_t Count) noexcept {
  return Count >= 0 && static_cast<uint64_t>(Count) <= UINT64_MAX / sizeof(double) &&
         StorageFits(static_cast<uint64_t>(Count) * sizeof(double));
}

// Returns Count zero-filled doubles. A failed size check, bad_alloc and length_error all end in
// the same EVexaMath2Error built from Routine and "not enough memory".
std::vector<double> WorkBuffer(const char* Routine, int64_t Count) {
  if (WorkFits(Count)) {
    try {
      return std::vector<double>(static_cast<size_t>(Count), 0.0);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
  }
  throw EVexaMath2Error(RoutineMessage(Routine, "not enough memory"));
}

}  // namespace multivar_detail

using multivar_detail::StoreMatrix;
using multivar_detail::StoreVector;
using multivar_detail::WorkBuffer;
using multivar_detail::WriteBlock;

namespace {

/// The process-wide eigen store (one decomposition at a time).
struct TEigenStore {
  // Every CalcEigVec call replaces this one global store. CalcPrincComp reorders it in place,
  // GetEigenResult and GetEigenSize read it, and RemoveEigenMatrix resets it. Values holds Size
  // entries.
  int32_t Size = 0;
  std::vector<double> Vectors;  // eigenvector k (0-based) at k·Size … k·Size + Size − 1
  std::vector<double> Values;
};
TEigenStore GEigen;

/// Σ x[r]·y[r] with four partial sums (r mod 4), added as (s0 + s1) + (s2 + s3)
/// before the remainder: independent chains the compiler can pipeline and
/// pack. Dot4 gives for each of its columns exactly what Dot gives.
double Dot(const double* x, const double* y, size_t N) noexcept {
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  size_t r = 0;
  for (; r + 4 <= N; r += 4) {
    a0 += x[r] * y[r];
    a1 += x[r + 1] * y[r + 1];
    a2 += x[r + 2] * y[r + 2];
    a3 += x[r + 3] * y[r + 3];
  }
  // Example N = 6: the loop covers r = 0…3 in the four lanes, and r = 4 and 5 are added one at a
  // time after the lanes are combined.
  double s = (a0 + a1) + (a2 + a3);
  for (; r < N; ++r) {
    s += x[r] * y[r];
  }
  return s;
}

/// Dot(x + c·N, y, N) for the four columns c = 0…3 in one pass over y.
void Dot4(const double* x, const double* y, size_t N, double Out[4]) noexcept {
  // x must hold four adjacent columns of N values each, 4·N values in all.
  const double* x0 = x;
  const double* x1 = x + N;
  const double* x2 = x + 2 * N;
  const double* x3 = x + 3 * N;
  // a[c][u] is lane u of column c, split by r mod 4 as in Dot, and the lanes are combined in Dot's
  // order.
  double a[4][4] = {};
  size_t r = 0;
  for (; r + 4 <= N; r += 4) {
    for (size_t u = 0; u < 4; ++u) {
      const double yu = y[r + u];
      a[0][u] += x0[r + u] * yu;
      a[1][u] += x1[r + u] * yu;
      a[2][u] += x2[r + u] * yu;
      a[3][u] += x3[r + u] * yu;
    }
  }
  const double* Cols[4] = {x0, x1, x2, x3};
  for (size_t c = 0; c < 4; ++c) {
    double s = (a[c][0] + a[c][1]) + (a[c][2] + a[c][3]);
    for (size_t t = r; t < N; ++t) {
      s += Cols[c][t] * y[t];
    }
    Out[c] = s;
  }
}

}  // namespace

// ====================================================================== CalcCovar

bool CalcCovar(const TMatrix* Data, TMatrix* CovMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
               int32_t Mode) {
  if (Data == nullptr || CovMat == nullptr) {
    return false;
  }
  // Both calls rewrite the range arguments in place, so p and n below use the normalised bounds.
  Data->MakeValidColRange(LoCol, HiCol);
  Data->MakeValidRowRange(LoRow, HiRow);
  const int32_t p = HiCol - LoCol + 1;
  const int32_t n = HiRow - LoRow + 1;
  // Only the top-left p × p block of CovMat is written, so a larger CovMat is accepted. n < 2
  // would make the n − 1 divisor zero.
  if (CovMat->NrOfColumns() < p || CovMat->NrOfRows() < p || n < 2) {
    return false;
  }
  AbortMathProc = false;
  const auto Cells = Data->Cells();
  const size_t Rows = static_cast<size_t>(Data->NrOfRows());
  const size_t N = static_cast<size_t>(n);
  const size_t P = static_cast<size_t>(p);
  // Contiguous copy of the block, column by column; for the centred modes
  // each column is shifted by its first value.
  std::vector<double> X = WorkBuffer("CalcCovar", static_cast<int64_t>(P) * n);
  std::vector<double> DevSum(P, 0.0), Var(P, 0.0);
  const bool Centred = Mode >= 1 && Mode <= 3;
  for (size_t c = 0; c < P; ++c) {
    // Start of column LoCol + c at row LoRow in Data's column-major cells.
    const double* Src = Cells.data() + (static_cast<size_t>(LoCol - 1) + c) * Rows + static_cast<size_t>(LoRow - 1);
    double* Dst = X.data() + c * N;
    // Example column {100, 101, 102} in modes 1–3: stored as {0, 1, 2} with DevSum 3. Modes 0 and
    // 4 keep the raw values.
    const double Shift = Centred ? Src[0] : 0.0;
    double s = 0.0;
    for (size_t r = 0; r < N; ++r) {
      Dst[r] = Src[r] - Shift;
      s += Dst[r];
    }
    DevSum[c] = s;
  }
  const double nd = static_cast<double>(n);
  const double Denom = nd - 1.0;
  if (Mode > 0) {
    for (size_t c = 0; c < P; ++c) {
      const double* x = X.data() + c * N;
      const double q = Dot(x, x, N);
      // Variance from the shifted sums: (q − S²/n)/(n − 1). For {0, 1, 2}: q = 5, S = 3, (5 − 3)/2
      // = 1. The max with 0 removes small negative rounding results. Only modes 2 and 3 read Var.
      Var[c] = std::max(0.0, (q - DevSum[c] * DevSum[c] / nd) / Denom);
    }
    // Adds n to ProcStat once for the whole variance pass.
    ProcStat.fetch_add(nd);
  }
  std::vector<double> Result = WorkBuffer("CalcCovar", static_cast<int64_t>(P) * p);
  double Block[4] = {};
  const bool ProductModes = Mode == 0 || Centred;  // the modes built on products xᵢ·xⱼ
  for (size_t j = 0; j < P; ++j) {
    const double* xj = X.data() + j * N;
    for (size_t i = j; i < P; ++i) {
      const double* xi = X.data() + i * N;
      // Products of column j with columns i…i + 3 in one pass.
      const size_t InBlock = (i - j) % 4;
      if (ProductModes && InBlock == 0 && i + 4 <= P) {
        Dot4(xi, xj, N, Block);
      }
      const bool Blocked = ProductModes && i - InBlock + 4 <= P;
      double v = 0.0;
      if (Mode == 0) {
        const double s = Blocked ? Block[InBlock] : Dot(xi, xj, N);
        v = s / Denom;
      } else if (Centred) {
        const double s = Blocked ? Block[InBlock] : Dot(xi, xj, N);
        // Covariance from the products of the shifted values; subtracting SᵢSⱼ/n cancels the
        // per-column shift.
        v = (s - DevSum[i] * DevSum[j] / nd) / Denom;
        if (Mode >= 2) {
          // With a zero variance f is 0 and the value becomes 0. Mode 2 then forces the diagonal
          // to 1, but mode 3 squares the value, so a constant column has 0 on its mode-3 diagonal.
          const double f = std::sqrt(Var[i] * Var[j]);
          v = f == 0.0 ? 0.0 : v / f;
          if (Mode == 2 && i == j) {
            v = 1.0;
          }
          if (Mode == 3) {
            v *= v;
          }
        }
      } else if (Mode == 4) {
        // Mode 4 reads the unshifted values, and its diagonal is always 0. A mode outside 0…4
        // leaves v at 0.
        double s = 0.0;
        for (size_t r = 0; r < N; ++r) {
          const double d = xi[r] - xj[r];
          s += d * d;
        }
        v = s / Denom;
      }
      // Each pair is computed once and mirrored, so the result is exactly symmetric.
      Result[j * P + i] = v;
      Result[i * P + j] = v;
      // An abort returns before WriteBlock, so CovMat keeps its old contents.
      if (ProgressStep(nd)) {
        return false;
      }
    }
  }
  WriteBlock(*CovMat, p, p, Result);
  return true;
}

// ====================================================================== eigen store

double GetEigenResult(int32_t index, int32_t component) {
  // Eigenvector index k = index − 1 is contiguous at k·n. Example n = 3, index 2, component 3
  // reads Vectors[5].
  const int32_t n = GEigen.Size;
  if (n <= 0 || index < 1 || index > n || component < 0 || component > n) {
    return 0.0;
  }
  const size_t k = static_cast<size_t>(index - 1);
  if (component == 0) {
    return GEigen.Values[k];
  }
  return GEigen.Vectors[k * static_cast<size_t>(n) + static_cast<size_t>(component - 1)];
}

int32_t GetEigenSize() { return GEigen.Size; }

// Resets Size to 0, so GetEigenResult returns 0 and GetEigenSize returns 0 until the next
// CalcEigVec.
void RemoveEigenMatrix() {
  GEigen = TEigenStore{};
}

// ====================================================================== CalcEigVec

bool CalcEigVec(TMatrix* Mat) {
  if (Mat == nullptr) {
    return false;
  }
  const int32_t n = Mat->NrOfColumns();
  if (n > 10000 || Mat->NrOfRows() != n) {
    return false;
  }
  const size_t N = static_cast<size_t>(n);
  const int64_t NN = static_cast<int64_t>(n) * n;
  // Work copy of the matrix, the eigenvector array and three n-vectors.
  if (!multivar_detail::WorkFits(2 * NN + 3 * static_cast<int64_t>(n))) {
    throw EVexaMath2Error(RoutineMessage("CalcEigVec", "not enough memory"));
  }
  jacobi_detail::TJacobiWork Work;
  Work.n = N;
  Work.A = WorkBuffer("CalcEigVec", NN);  // a(i, j) = A[j·n + i]
  Work.V = WorkBuffer("CalcEigVec", NN);  // column k: eigenvector k
  Work.d = WorkBuffer("CalcEigVec", n);
  Work.b = WorkBuffer("CalcEigVec", n);
  Work.z = WorkBuffer("CalcEigVec", n);
  {
    const auto Cells = Mat->Cells();
    // Copies all n² cells in Mat's column-major order.
    std::copy(Cells.begin(), Cells.end(), Work.A.begin());
  }
  jacobi_detail::StartJacobi(Work);
  // One progress step per sweep and one per pair of every sweep.
  jacobi_detail::TJacobiHooks Hooks;
  Hooks.NegligibleFactor = 200.0;
  Hooks.BeforeSweep = [] { return ProgressStep(); };
  Hooks.BeforePair = [] { return ProgressStep(); };
  // Ok is true only for a converged run. A non-converged or aborted run still stores its partial
  // results below.
  const bool Ok = jacobi_detail::RunJacobi(Work, Hooks) == jacobi_detail::TJacobiStatus::Converged;
  // The swaps hand the work buffers to the store, so the previous decomposition is discarded in
  // every case past the checks above.
  GEigen.Size = n;
  GEigen.Vectors.swap(Work.V);
  GEigen.Values.swap(Work.d);
  // Mat receives the work matrix as the rotations left it.
  WriteBlock(*Mat, n, n, Work.A);
  return Ok;
}

// ====================================================================== CalcPrincComp

bool CalcPrincComp(const TMatrix* Data, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t Mode,
                   bool ScaleEigenvalues) {
  if (Data == nullptr) {
    return false;
  }
  // The range is normalised here so that Cov can be sized exactly p × p, which passes CalcCovar's
  // size check.
  Data->MakeValidColRange(LoCol, HiCol);
  const int32_t p = HiCol - LoCol + 1;
  TMatrix Cov(nullptr);
  Cov.Resize(p, p);
  // CalcEigVec overwrites Cov and fills GEigen. The steps below change that store in place, and
  // GetEigenResult sees the changes.
  if (!CalcCovar(Data, &Cov, LoCol, HiCol, LoRow, HiRow, Mode) || !CalcEigVec(&Cov)) {
    return false;
  }
  const size_t P = static_cast<size_t>(p);
  std::vector<double>& Values = GEigen.Values;
  std::vector<double>& Vectors = GEigen.Vectors;
  if (ScaleEigenvalues) {
    // Example {3, −1, 1}: Sum = 5, giving {0.6, −0.2, 0.2}.
    double Sum = 0.0;
    for (double v : Values) {
      Sum += std::fabs(v);
    }
    if (Sum != 0.0) {
      for (double& v : Values) {
        v /= Sum;
      }
    }
  }
  // Selection sort that only moves positive values. Example {0.2, −0.1, 0.6}: i = 0 takes 0.6,
  // giving {0.6, −0.1, 0.2}; i = 1 takes 0.2, giving {0.6, 0.2, −0.1}; at i = 2 no positive value
  // is left, so that position is kept.
  for (size_t i = 0; i < P; ++i) {
    size_t Best = P;
    for (size_t j = i; j < P; ++j) {
      if (Values[j] > 0.0 && (Best == P || Values[j] > Values[Best])) {
        Best = j;
      }
    }
    if (Best != P && Best != i) {
      std::swap(Values[i], Values[Best]);
      // Swaps the two eigenvectors' full blocks of P values, so each vector stays paired with its
      // value.
      std::swap_ranges(Vectors.begin() + static_cast<ptrdiff_t>(i * P),
                       Vectors.begin() + static_cast<ptrdiff_t>((i + 1) * P),
                       Vectors.begin() + static_cast<ptrdiff_t>(Best * P));
    }
  }
  return true;
}

// ====================================================================== ClassScatterMatrices

int32_t ClassScatterMatrices(const TDouble2DArray& Data, const TIntArray& ClassNumbers, int32_t& NumClasses,
                             TIntArray& ClassCounts, TDouble2DArray& ClassMeans, TDouble2DArray& ClassVars,
                             TDouble2DArray& Sb, TDouble2DArray& Sw) {
  if (Data.empty() || Data[0].empty()) {
    return -1;
  }
  const size_t P = Data.size();
  const size_t N = Data[0].size();
  for (const auto& Column : Data) {
    if (Column.size() != N) {
      return -1;
    }
  }
  if (ClassNumbers.size() != N || N > static_cast<size_t>(INT32_MAX)) {
    return -1;
  }
  int32_t MaxClass = 0;
  for (int32_t c : ClassNumbers) {
    // Class numbers are bounded by the object count, which also bounds the size of Counts.
    if (c < 1 || static_cast<size_t>(c) > N) {
      return -2;
    }
    MaxClass = std::max(MaxClass, c);
  }
  const size_t K = static_cast<size_t>(MaxClass);
  TIntArray Counts(K, 0);
  for (int32_t c : ClassNumbers) {
    ++Counts[static_cast<size_t>(c - 1)];
  }
  // Example class numbers {1, 3, 3} give Counts {1, 0, 2} and the result −3.
  for (int32_t Count : Counts) {
    if (Count == 0) {
      return -3;
    }
  }
  TDouble2DArray Means(P, TDoubleArray(K, 0.0)), Vars(P, TDoubleArray(K, 0.0));
  TDouble2DArray Between(P, TDoubleArray(P, 0.0)), Within(P, TDoubleArray(P, 0.0));
  TDoubleArray Grand(P, 0.0);
  for (size_t v = 0; v < P; ++v) {
    double s = 0.0;
    for (size_t o = 0; o < N; ++o) {
      s += Data[v][o];
      // The class means are first accumulated as sums and divided by the counts after the pass.
      Means[v][static_cast<size_t>(ClassNumbers[o] - 1)] += Data[v][o];
    }
    Grand[v] = s / static_cast<double>(N);
    for (size_t k = 0; k < K; ++k) {
      Means[v][k] /= static_cast<double>(Counts[k]);
    }
    // A second pass is needed because the deviations use the finished class means.
    for (size_t o = 0; o < N; ++o) {
      const double dev = Data[v][o] - Means[v][static_cast<size_t>(ClassNumbers[o] - 1)];
      Vars[v][static_cast<size_t>(ClassNumbers[o] - 1)] += dev * dev;
    }
    for (size_t k = 0; k < K; ++k) {
      Vars[v][k] = Counts[k] > 1 ? std::fabs(Vars[v][k] / static_cast<double>(Counts[k] - 1)) : 0.0;
    }
  }
  // Sb[i][j] = Σₖ nₖ·(m_ik − gᵢ)(m_jk − gⱼ) and Sw[i][j] = Σₒ of the products of each object's
  // deviations from its own class means. The full P × P matrices are filled, not one triangle.
  for (size_t i = 0; i < P; ++i) {
    for (size_t j = 0; j < P; ++j) {
      double sb = 0.0;
      for (size_t k = 0; k < K; ++k) {
        sb += static_cast<double>(Counts[k]) * (Means[i][k] - Grand[i]) * (Means[j][k] - Grand[j]);
      }
      Between[i][j] = sb;
      double sw = 0.0;
      for (size_t o = 0; o < N; ++o) {
        const size_t k = static_cast<size_t>(ClassNumbers[o] - 1);
        sw += (Data[i][o] - Means[i][k]) * (Data[j][o] - Means[j][k]);
      }
      Within[i][j] = sw;
    }
  }
  // Results are swapped in only here, so every error return leaves all outputs unchanged.
  NumClasses = MaxClass;
  ClassCounts.swap(Counts);
  ClassMeans.swap(Means);
  ClassVars.swap(Vars);
  Sb.swap(Between);
  Sw.swap(Within);
  return 0;
}

// ====================================================================== PseudoInverse

bool PseudoInverse(const TMatrix* Mat, TMatrix* PInv, double Thresh) {
  if (Mat == nullptr || PInv == nullptr) {
    return false;
  }
  const int32_t n = Mat->NrOfColumns();
  const int32_t m = Mat->NrOfRows();
  // A is [column][row]: N arrays of M values.
  const size_t N = static_cast<size_t>(n), M = static_cast<size_t>(m);
  TDouble2DArray A, U, V;
  TDoubleArray W;
  try {
    A.assign(N, TDoubleArray(M));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const auto Cells = Mat->Cells();
  for (size_t c = 0; c < N; ++c) {
    std::copy_n(Cells.begin() + static_cast<ptrdiff_t>(c * M), M, A[c].begin());
  }
  // As read below, W holds one value per column, U[k] has m entries and V[k] has n.
  if (svd_detail::SingularValueDecomposition(A, U, W, V) != svd_detail::svdConverged) {
    return false;
  }
  double wMax = 0.0;
  for (double w : W) {
    wMax = std::max(wMax, w);
  }
  // Example m = 4, n = 3, wMax = 2: Thresh = 4·2·1.2e−16 = 9.6e−16.
  if (Thresh == 0.0 || std::isnan(Thresh)) {
    Thresh = static_cast<double>(std::max(m, n)) * wMax * 1.2e-16;
  }
  std::vector<double> Inv;
  try {
    Inv.assign(N * M, 0.0);  // n rows × m columns, column j at j·n
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (size_t k = 0; k < N; ++k) {
    const double w = W[k];
    // The negated comparison also skips a NaN w. The w == 0 test keeps a zero value out of the
    // division even when Thresh is negative.
    if (!(std::fabs(w) > Thresh) || w == 0.0) {
      continue;
    }
    // Adds the rank-one term V[k]·U[k]ᵀ/w. Column j of the n-row result gets V[k]·U[k][j]/w.
    for (size_t j = 0; j < M; ++j) {
      const double u = U[k][j] / w;
      if (u == 0.0) {
        continue;
      }
      double* Col = Inv.data() + j * N;
      for (size_t i = 0; i < N; ++i) {
        Col[i] += V[k][i] * u;
      }
    }
  }
  // The result is stored as m columns × n rows.
  StoreMatrix(*PInv, m, n, Inv);
  return true;
}

// ====================================================================== MahalanobisDistance

double MahalanobisDistance(const TVector* v1, const TVector* v2, const TMatrix* InvCov) {
  if (v1 == nullptr || v2 == nullptr || InvCov == nullptr) {
    return 0.0;
  }
  const int32_t n = v1->NrOfElem();
  if (v2->NrOfElem() != n) {
    throw EVexaMath2Error(RoutineMessage("MahalanobisDistance", "dimensions of vectors do not match"));
  }
  if (InvCov->NrOfColumns() != InvCov->NrOfRows()) {
    throw EVexaMath2Error(RoutineMessage("MahalanobisDistance", "inverse covariance matrix is not quadratric"));
  }
  if (InvCov->NrOfColumns() != n) {
    throw EVexaMath2Error(
        RoutineMessage("MahalanobisDistance", "dimension of vectors and inverse covariance matrix do not match"));
  }
  const size_t N = static_cast<size_t>(n);
  std::vector<double> d(N);
  // d = v1 − v2, moved from 1-based to 0-based indexing.
  for (int32_t i = 1; i <= n; ++i) {
    d[static_cast<size_t>(i - 1)] = v1->Elem(i) - v2->Elem(i);
  }
  const auto Cells = InvCov->Cells();
  double q = 0.0;
  for (size_t c = 0; c < N; ++c) {
    double s = 0.0;
    const double* Col = Cells.data() + c * N;
    for (size_t r = 0; r < N; ++r) {
      s += d[r] * Col[r];
    }
    q += s * d[c];
  }
  // A negative form raises an error instead of returning the square root of a negative number. q =
  // 0 returns 0.
  if (q < 0.0) {
    throw EVexaMath2Error(RoutineMessage("MahalanobisDistance",
                                         "the inverse covariance matrix must be symmetric and positive definite"));
  }
  return std::sqrt(q);
}

// ====================================================================== ranks

double CalcRanks(const TVector* Data, TVector* Ranks) {
  if (Data == nullptr || Ranks == nullptr) {
    return 0.0;
  }
  const int32_t n = Data->NrOfElem();
  const size_t N = static_cast<size_t>(n);
  // Data is copied first so that Ranks may be the same vector.
  std::vector<double> Values(N);
  for (int32_t i = 1; i <= n; ++i) {
    Values[static_cast<size_t>(i - 1)] = Data->Elem(i);
  }
  std::vector<size_t> Order(N);
  std::iota(Order.begin(), Order.end(), size_t{0});
  // A NaN is never less than anything, and every number is less than a NaN. NaNs therefore sort
  // last and are all tied with one another.
  auto Less = [&](size_t a, size_t b) {
    const double x = Values[a], y = Values[b];
    if (std::isnan(x)) {
      return false;
    }
    return std::isnan(y) || x < y;
  };
  auto Tied = [&](size_t a, size_t b) { return !Less(a, b) && !Less(b, a); };
  std::stable_sort(Order.begin(), Order.end(), Less);
  std::vector<double> Result(N);
  double TieTerm = 0.0;
  size_t i = 0;
  // Each run of ties, sorted positions i…j − 1, gets the mean of the 1-based ranks i + 1…j.
  // Example {5, 2, 5, 7}: the two 5s occupy positions 2 and 3 and both get 2.5. That run adds 2·(4
  // − 1) = 6 to TieTerm, while a single value adds 0. Empty data gives empty Ranks and 0.
  while (i < N) {
    size_t j = i + 1;
    while (j < N && Tied(Order[i], Order[j])) {
      ++j;
    }
    const double Mean = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2.0;
    for (size_t k = i; k < j; ++k) {
      Result[Order[k]] = Mean;
    }
    const double t = static_cast<double>(j - i);
    TieTerm += t * (t * t - 1.0);
    i = j;
  }
  StoreVector(*Ranks, Result);
  return TieTerm;
}

// ====================================================================== kernels and curves

namespace {

// The check below is needed because std::min(20.0, NaN) yields 20. Example Sum = 2, sigma = 1: q =
// 2, giving exp(−2). The cap at 20 keeps every non-NaN result at or above exp(−20).
double KernelOfSum(double Sum, double sigma) {
  double q;
  if (sigma == 0.0) {
    q = Sum == 0.0 ? 0.0 : 20.0;
  } else {
    q = Sum / (sigma * sigma);
  }
  if (std::isnan(q)) {
    return q;
  }
  return std::exp(-std::min(20.0, q));
}

}  // namespace

double CalcGaussKernel(const TVector* v1, const TVector* v2, double sigma) {
  if (v1 == nullptr || v2 == nullptr) {
    return 0.0;
  }
  double Sum = 0.0;
  // The loop runs over v2's length, so v1 needs at least that many elements.
  for (int32_t i = 1; i <= v2->NrOfElem(); ++i) {
    const double d = v1->Elem(i) - v2->Elem(i);
    Sum += d * d;
  }
  return KernelOfSum(Sum, sigma);
}

double CalcGaussKernelMat(const TVector* v, const TMatrix* Mat, int32_t row, double sigma) {
  if (v == nullptr || Mat == nullptr) {
    return 0.0;
  }
  double Sum = 0.0;
  // v needs at least as many elements as Mat has columns. row is 1-based.
  for (int32_t c = 1; c <= Mat->NrOfColumns(); ++c) {
    const double d = v->Elem(c) - Mat->Elem(c, row);
    Sum += d * d;
  }
  return KernelOfSum(Sum, sigma);
}

int32_t CreateGaussianPeaks(const TPeakParamsList& Peaks, TDoubleArray& Data) {
  if (Peaks.empty()) {
    return -1;
  }
  if (Data.size() < 3) {
    return -2;
  }
  // i is the 1-based index. Example Pos 3, Width 2, Height 1 at i = 5: u = 1, adding exp(−1). A
  // negative width acts like its absolute value because u is squared.
  for (size_t k = 0; k < Data.size(); ++k) {
    const double i = static_cast<double>(k + 1);
    double s = 0.0;
    for (const TGaussPeakParams& Peak : Peaks) {
      const double Pos = Peak[0], Width = Peak[1], Height = Peak[2];
      if (Width == 0.0) {
        if (i == Pos) {
          s += Height;
        }
        continue;
      }
      const double u = (i - Pos) / Width;
      s += Height * std::exp(-(u * u));
    }
    Data[k] = s;
  }
  return 0;
}

int32_t Gauss2D(int32_t cx, int32_t cy, double width, double amplitude, TDouble2DArray& Data) {
  // The negated test also rejects a NaN width.
  if (!(width > 0.0)) {
    return -1;
  }
  if (Data.size() < 2 || Data[0].size() < 2) {
    return -2;
  }
  for (const auto& Column : Data) {
    if (Column.size() != Data[0].size()) {
      return -2;
    }
  }
  const double w2 = width * width;
  for (size_t i = 0; i < Data.size(); ++i) {
    const double dx = static_cast<double>(i + 1) - static_cast<double>(cx);
    for (size_t j = 0; j < Data[i].size(); ++j) {
      const double dy = static_cast<double>(j + 1) - static_cast<double>(cy);
      // Example cx = cy = 1, width 1: Data[1][0] has dx = 1, dy = 0, giving amplitude·exp(−1). The
      // first index runs along x.
      Data[i][j] = amplitude * std::exp(-(dx * dx + dy * dy) / w2);
    }
  }
  return 0;
}

int32_t CreateSigmoidArray(TDoubleArray& Data, double steepness, double offset, double amplitude, int32_t centre) {
  if (Data.size() < 3) {
    return -1;
  }
  for (size_t k = 0; k < Data.size(); ++k) {
    const double x = static_cast<double>(k + 1) - static_cast<double>(centre);
    // Where k + 1 = centre, x = 0, giving amplitude/2 + offset.
    Data[k] = amplitude / (1.0 + std::exp(-steepness * x)) + offset;
  }
  return 0;
}

int32_t CheckParanthInExp(const std::string& expression) {
  // Count is 64-bit so that a long string of "(" cannot overflow it. The result is clamped to
  // int32 below.
  int64_t Count = 0;
  for (size_t i = 0; i < expression.size(); ++i) {
    if (expression[i] == '(') {
      ++Count;
    } else if (expression[i] == ')') {
      if (Count == 0) {
        // Example "a)(": the ")" at index 1 finds Count 0 and returns −2. A position above
        // INT32_MAX returns INT32_MIN + 1.
        return i + 1 > static_cast<size_t>(INT32_MAX) ? INT32_MIN + 1 : -static_cast<int32_t>(i + 1);
      }
      --Count;
    }
  }
  return Count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(Count);
}

}  // namespace vexa
