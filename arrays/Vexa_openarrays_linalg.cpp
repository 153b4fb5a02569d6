// Array routines: inversion, LU factors, determinant, products, dot and
// cross products, symmetric eigendecomposition.
//
// The matrix routines work on a contiguous copy held column by column
// (cell (r, c) at c·n + r, which is the array's own [column][row] order), so
// the inner loops run down contiguous columns.

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <type_traits>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arraycore.h"
#include "arrays/internal/Vexa_jacobi.h"
#include "arrays/internal/Vexa_kernels.h"
#include "foundation/Vexa_progress.h"
#include "foundation/internal/Vexa_vectorhint.h"

namespace vexa {

namespace {

using arraycore_detail::CellAdd;
using arraycore_detail::CellMul;
using arraycore_detail::CellSub;
using arraycore_detail::TShape;

/// Smallest pivot magnitude the inversion accepts; smaller pivots mark the
/// matrix as singular.
constexpr double kTinyPivot = 1e-100;
/// Columns (rows) up to which a block is factored (solved) column by column.
constexpr size_t kLeafColumns = 16;
/// Rows per panel of the inverse's two triangular phases.
constexpr size_t kPanel = 256;

/// Order of a square, rectangular, non-empty matrix; 0 otherwise.
size_t SquareOrder(const TDouble2DArray& A) {
  TShape<2> Shape{};
  if (!arraycore_detail::TryShape(A, Shape) || arraycore_detail::IsEmptyShape(Shape) || Shape[0] != Shape[1]) {
    return 0;
  }
  return static_cast<size_t>(Shape[0]);
}

/// A square matrix held column by column, with the row exchanges made while
/// factoring it.
struct TLUWork {
  size_t n = 0;
  std::vector<double> M;          ///< cell (r, c) at c·n + r
  std::vector<double*> Cols;      ///< column c at M + c·n
  std::vector<int32_t> RowOf;     ///< row k of the factors is row RowOf[k] of the input
  std::vector<double> RowScale;   ///< pivot weight per current row (1 for plain pivoting)
  std::vector<size_t> Exchanged;  ///< the row exchanged with row j when column j was factored
  int Sign = 1;                   ///< sign of the row permutation

  double& At(size_t r, size_t c) { return M[c * n + r]; }
  double At(size_t r, size_t c) const { return M[c * n + r]; }

  /// Copies A; throws std::bad_alloc when memory runs out.
  explicit TLUWork(const TDouble2DArray& A) : TLUWork(A.size()) {
    for (size_t c = 0; c < n; ++c) {
      std::copy(A[c].begin(), A[c].end(), M.begin() + static_cast<ptrdiff_t>(c * n));
    }
  }
  /// Copies n × n column-major cells.
  TLUWork(size_t Order, const double* Cells) : TLUWork(Order) { std::copy(Cells, Cells + n * n, M.begin()); }
  // Cols points into M: a move keeps M's buffer, a copy would not.
  TLUWork(TLUWork&&) = default;
  TLUWork& operator=(TLUWork&&) = default;
  TLUWork(const TLUWork&) = delete;
  TLUWork& operator=(const TLUWork&) = delete;

  /// Exchanges rows a and b in every column at once (the column-by-column order).
  void ExchangeRows(size_t a, size_t b) {
    for (size_t c = 0; c < n; ++c) {
      std::swap(At(a, c), At(b, c));
    }
    ExchangeRowData(a, b);
  }
  /// The bookkeeping of an exchange of rows a and b.
  void ExchangeRowData(size_t a, size_t b) {
    std::swap(RowOf[a], RowOf[b]);
    std::swap(RowScale[a], RowScale[b]);
    Sign = -Sign;
  }

private:
  explicit TLUWork(size_t Order) : n(Order), M(n * n), Cols(n), RowOf(n), RowScale(n, 1.0), Exchanged(n) {
    for (size_t c = 0; c < n; ++c) {
      Cols[c] = M.data() + c * n;
    }
    std::iota(RowOf.begin(), RowOf.end(), 0);
  }
};

/// Row of the pivot of column j: the largest RowScale·|value| from row j
/// down; on equal weights the later row wins.
size_t PivotRow(TLUWork& W, size_t j) {
  size_t Best = j;
  double BestWeight = -1.0;
  for (size_t i = j; i < W.n; ++i) {
    const double Weight = W.RowScale[i] * std::fabs(W.At(i, j));
    if (Weight >= BestWeight) {
      BestWeight = Weight;
      Best = i;
    }
  }
  return Best;
}

/// Divides the cells below the pivot of column j by it.
void ScaleBelowPivot(TLUWork& W, size_t j, double Pivot) {
  double* Col = W.Cols[j];
  for (size_t i = j + 1; i < W.n; ++i) {
    Col[i] /= Pivot;
  }
}

/// Where a block of rows (columns) is cut in two: at about the middle, on a
/// multiple of 16 rows so that the products get whole register blocks.
size_t Split(size_t r0, size_t r1) {
  const size_t Half = (r1 - r0) / 2;
  const size_t Rounded = (Half + 15) / 16 * 16;
  return r0 + (Rounded < r1 - r0 ? Rounded : Half);
}

/// Runs Body(first, last) over the columns [c0, c1), cut into blocks for the
/// team when PerColumn multiply-adds per column make it worth it.
template <class TBody>
void ForColumns(arraycore_detail::TProductTeam& P, size_t c0, size_t c1, uint64_t PerColumn, TBody&& Body) {
  const size_t Count = c1 - c0, Members = P.Team().Members();
  if (Members == 1 || Count < 2 || PerColumn * Count < arraycore_detail::kShareWork) {
    Body(c0, c1);
    return;
  }
  const size_t Parts = std::min(2 * Members, Count);
  const size_t Width = (Count + Parts - 1) / Parts;
  P.Team().Run((Count + Width - 1) / Width, [&](size_t Part, size_t) {
    const size_t First = c0 + Part * Width;
    Body(First, std::min(c1, First + Width));
  });
}

// The column-by-column steps of the small blocks. Each is one function per
// column with the vectorisation hint, so that the scaled subtractions are
// inlined into it (a call per subtraction costs more than the short ones).

/// Rows r0 … r1 − 1 of x ← the unit lower triangle of those rows (column k
/// at L[k]) solved: x(i) −= x(k)·l(i,k) for k increasing, zero x(k) skipped.
VEXA_VECTORISE void LowerLeafColumn(double* x, const double* const* L, size_t r0, size_t r1) noexcept {
  for (size_t k = r0; k + 1 < r1; ++k) {
    if (x[k] != 0.0) {
      arraycore_detail::SubtractScaled(x + k + 1, L[k] + k + 1, x[k], r1 - k - 1);
    }
  }
}

/// Rows r0 … r1 − 1 of x ← the upper triangle of those rows (column k at
/// U[k]) solved from the bottom: x(k) ÷ u(k,k), then its terms above.
VEXA_VECTORISE void UpperLeafColumn(double* x, const double* const* U, size_t r0, size_t r1) noexcept {
  for (size_t k = r1; k-- > r0;) {
    const double* Uk = U[k];
    x[k] /= Uk[k];
    arraycore_detail::SubtractScaled(x + r0, Uk + r0, x[k], k - r0);
  }
}

/// Column j (n rows) receives the terms of the columns k0 … j − 1 from row
/// k + 1 down (Crout's sums in increasing k, zero multipliers skipped).
VEXA_VECTORISE void EliminateFrom(double* const* Cols, size_t n, size_t j, size_t k0) noexcept {
  double* Col = Cols[j];
  for (size_t k = k0; k < j; ++k) {
    const double x = Col[k];
    if (x != 0.0) {
      arraycore_detail::SubtractScaled(Col + k + 1, Cols[k] + k + 1, x, n - k - 1);
    }
  }
}

/// Rows r0 … r1 − 1 of the columns c0 … c1 − 1 of X ← L⁻¹ times them, L
/// the unit lower triangle of those rows (column k at L[k]). Every cell
/// receives its terms l(i,k)·x(k) in increasing k: by recursion, the top
/// half first, then the bottom half's terms from it through the product
/// kernel, then the bottom half's own; small blocks column by column,
/// skipping zero multipliers.
void SolveUnitLower(const double* const* L, double* const* X, size_t r0, size_t r1, size_t c0, size_t c1,
                    arraycore_detail::TProductTeam& P) {
  if (r1 - r0 <= kLeafColumns) {
    ForColumns(P, c0, c1, (r1 - r0) * (r1 - r0) / 2, [&](size_t a, size_t b) {
      for (size_t c = a; c < b; ++c) {
        LowerLeafColumn(X[c], L, r0, r1);
      }
    });
    return;
  }
  const size_t mid = Split(r0, r1);
  SolveUnitLower(L, X, r0, mid, c0, c1, P);
  arraycore_detail::TMatView Lower = arraycore_detail::ColumnsView(L + r0);
  Lower.Offset = mid;
  arraycore_detail::TMatView Top = arraycore_detail::ColumnsView(X + c0);
  Top.Offset = r0;
  arraycore_detail::TOutView Bottom = arraycore_detail::OutView(X + c0);
  Bottom.Offset = mid;
  P.Accumulate(r1 - mid, c1 - c0, mid - r0, Lower, Top, Bottom, true);
  SolveUnitLower(L, X, mid, r1, c0, c1, P);
}

/// Rows r0 … r1 − 1 of the columns c0 … c1 − 1 of X ← U⁻¹ times them, U
/// the upper triangle of those rows (column k at U[k]): the bottom half
/// first, its terms into the top half through the kernel, then the top
/// half; small blocks row by row from the bottom.
void SolveUpper(const double* const* U, double* const* X, size_t r0, size_t r1, size_t c0, size_t c1,
                arraycore_detail::TProductTeam& P) {
  if (r1 - r0 <= kLeafColumns) {
    ForColumns(P, c0, c1, (r1 - r0) * (r1 - r0) / 2, [&](size_t a, size_t b) {
      for (size_t c = a; c < b; ++c) {
        UpperLeafColumn(X[c], U, r0, r1);
      }
    });
    return;
  }
  const size_t mid = Split(r0, r1);
  SolveUpper(U, X, mid, r1, c0, c1, P);
  arraycore_detail::TMatView Upper = arraycore_detail::ColumnsView(U + mid);
  Upper.Offset = r0;
  arraycore_detail::TMatView Bottom = arraycore_detail::ColumnsView(X + c0);
  Bottom.Offset = mid;
  arraycore_detail::TOutView Top = arraycore_detail::OutView(X + c0);
  Top.Offset = r0;
  P.Accumulate(mid - r0, c1 - c0, r1 - mid, Upper, Bottom, Top, true);
  SolveUpper(U, X, r0, mid, c0, c1, P);
}

/// LU factorisation with row pivoting, blocked by recursion on the columns:
/// the left half of a block is factored, its row exchanges are applied to
/// the right half, whose top rows are solved with the left half's unit
/// lower triangle and whose other rows receive −L·U through the product
/// kernel; then the right half is factored and its exchanges applied to
/// the left half. Blocks of up to kLeafColumns columns are factored column
/// by column. Every cell receives its terms l(i,k)·u(k,j) in increasing k
/// and each pivot is chosen once its column has all of them, so factors and
/// pivots are those of the column-by-column (Crout) order, except that a
/// zero multiplier outside a leaf still has its zero products subtracted
/// (see FactorPlain).
class TLUFactoriser {
public:
  /// Scaled: the inversion's scaled pivoting, a pivot below kTinyPivot
  /// replaced by it (result −3) and one progress step per column (−4 when
  /// aborted). Plain: the largest |value|, a zero pivot left as it is.
  TLUFactoriser(TLUWork& W, bool Scaled, arraycore_detail::TProductTeam& P) : FW(W), FScaled(Scaled), FP(P) {}

  int32_t Run() { return FW.n == 0 ? 0 : Block(0, FW.n); }

private:
  int32_t Block(size_t j0, size_t j1) {
    if (j1 - j0 <= kLeafColumns) {
      return Leaf(j0, j1);
    }
    const size_t n = FW.n, mid = Split(j0, j1);
    const int32_t Left = Block(j0, mid);
    if (Left == -4) {
      return -4;
    }
    ApplyExchanges(j0, mid, mid, j1);
    SolveUnitLower(FW.Cols.data(), FW.Cols.data(), j0, mid, mid, j1, FP);
    if (mid < n) {
      arraycore_detail::TMatView L21 = arraycore_detail::ColumnsView(FW.Cols.data() + j0);
      L21.Offset = mid;
      arraycore_detail::TMatView U12 = arraycore_detail::ColumnsView(FW.Cols.data() + mid);
      U12.Offset = j0;
      arraycore_detail::TOutView A22 = arraycore_detail::OutView(FW.Cols.data() + mid);
      A22.Offset = mid;
      FP.Accumulate(n - mid, j1 - mid, mid - j0, L21, U12, A22, true);
    }
    const int32_t Right = Block(mid, j1);
    if (Right == -4) {
      return -4;
    }
    ApplyExchanges(mid, j1, j0, mid);
    return Left != 0 ? Left : Right;
  }

  /// Columns j0 … j1 − 1 one by one; the row exchanges within them.
  int32_t Leaf(size_t j0, size_t j1) {
    const size_t n = FW.n;
    int32_t Result = 0;
    for (size_t j = j0; j < j1; ++j) {
      if (FScaled && ProgressStep()) {
        return -4;
      }
      EliminateFrom(FW.Cols.data(), n, j, j0);
      double* Col = FW.Cols[j];
      const size_t p = PivotRow(FW, j);
      FW.Exchanged[j] = p;
      if (p != j) {
        for (size_t c = j0; c < j1; ++c) {
          std::swap(FW.Cols[c][j], FW.Cols[c][p]);
        }
        FW.ExchangeRowData(j, p);
      }
      double& Pivot = Col[j];
      if (FScaled && std::fabs(Pivot) < kTinyPivot) {
        Pivot = kTinyPivot;
        Result = -3;
      }
      if (Pivot != 0.0) {
        ScaleBelowPivot(FW, j, Pivot);
      }
    }
    return Result;
  }

  /// The exchanges of the columns j0 … j1 − 1, in order, in the columns c0 … c1 − 1.
  void ApplyExchanges(size_t j0, size_t j1, size_t c0, size_t c1) {
    for (size_t c = c0; c < c1; ++c) {
      double* Col = FW.Cols[c];
      for (size_t j = j0; j < j1; ++j) {
        if (FW.Exchanged[j] != j) {
          std::swap(Col[j], Col[FW.Exchanged[j]]);
        }
      }
    }
  }

  TLUWork& FW;
  const bool FScaled;
  arraycore_detail::TProductTeam& FP;
};

/// The inverse from the factors of P·A = L·U. Column RowOf[k] of the
/// inverse is column k of U⁻¹·L⁻¹, so X[k] points at it (n values each,
/// zero on entry). First Z = L⁻¹ by panels of rows from the top (each
/// panel's rows receive the finished rows' terms through the kernel, column
/// blocks starting at their own diagonal, as the rows above it are zero),
/// then U⁻¹·Z by panels of rows from the bottom. One progress step per row
/// of the second phase; −4 when aborted.
int32_t InvertFactored(const TLUWork& W, double* const* X, arraycore_detail::TProductTeam& P) {
  const size_t n = W.n;
  const double* const* LU = W.Cols.data();
  for (size_t k = 0; k < n; ++k) {
    X[k][k] = 1.0;
  }
  for (size_t b0 = 0; b0 < n; b0 += kPanel) {
    const size_t b1 = std::min(n, b0 + kPanel);
    const size_t Blocks = (b0 + kPanel - 1) / kPanel;
    P.Team().Run(Blocks, [&](size_t Block, size_t Member) {
      const size_t c0 = Block * kPanel, c1 = std::min(b0, c0 + kPanel);
      arraycore_detail::TMatView Lower = arraycore_detail::ColumnsView(LU + c0);
      Lower.Offset = b0;
      arraycore_detail::TMatView Above = arraycore_detail::ColumnsView(X + c0);
      Above.Offset = c0;
      arraycore_detail::TOutView Rows = arraycore_detail::OutView(X + c0);
      Rows.Offset = b0;
      arraycore_detail::ProductAccumulate(b1 - b0, c1 - c0, b0 - c0, Lower, Above, Rows, true, P.Workspace(Member));
    });
    SolveUnitLower(LU, X, b0, b1, 0, b1, P);
  }
  for (size_t b1 = n; b1 > 0;) {
    const size_t b0 = b1 > kPanel ? b1 - kPanel : 0;
    for (size_t i = b0; i < b1; ++i) {
      if (ProgressStep()) {
        return -4;
      }
    }
    if (b1 < n) {
      arraycore_detail::TMatView Upper = arraycore_detail::ColumnsView(LU + b1);
      Upper.Offset = b0;
      arraycore_detail::TMatView Below = arraycore_detail::ColumnsView(X);
      Below.Offset = b1;
      arraycore_detail::TOutView Rows = arraycore_detail::OutView(X);
      Rows.Offset = b0;
      P.Accumulate(b1 - b0, n, n - b1, Upper, Below, Rows, true);
    }
    SolveUpper(LU, X, b0, b1, 0, n, P);
    b1 = b0;
  }
  return 0;
}


// ---------------------------------------------------------------- plain pivoting

/// Applies the finished columns 0 … j−1 to column j (Crout's sums, taken in
/// the same order).
void EliminateColumn(TLUWork& W, size_t j) { EliminateFrom(W.Cols.data(), W.n, j, 0); }

/// The column-by-column (Crout) factorisation with plain partial pivoting:
/// each column receives the finished columns' terms, zero multipliers
/// skipped, then its pivot; rows are exchanged in every column at once. A
/// zero pivot means the rest of the column is zero too; it is left as it is.
void FactorCrout(TLUWork& W) {
  for (size_t j = 0; j < W.n; ++j) {
    EliminateColumn(W, j);
    const size_t p = PivotRow(W, j);
    if (p != j) {
      W.ExchangeRows(p, j);
    }
    const double Pivot = W.At(j, j);
    if (Pivot != 0.0) {
      ScaleBelowPivot(W, j, Pivot);
    }
  }
}

/// Whether the blocked factorisation gives the Crout factors bit for bit.
/// It subtracts the zero products of a zero multiplier that Crout's order
/// skips; c − (±0) is c for every c but −0, and a cell becomes −0 only when
/// it starts as −0, so finite cells other than −0 keep the bits, while an
/// infinity or NaN among the products (0·∞) would not. The cells are
/// checked before (no −0, all finite) and the factors after (all finite: a
/// value that overflowed or became NaN stays in the factors).
bool AllFinite(const std::vector<double>& Cells, bool RejectNegativeZero) {
  for (const double x : Cells) {
    if (!std::isfinite(x) || (RejectNegativeZero && x == 0.0 && std::signbit(x))) {
      return false;
    }
  }
  return true;
}

/// The factors with plain partial pivoting (LUdecomposition, Determinant)
/// of the matrix Make() copies: those of the Crout order, computed by the
/// blocked factorisation whenever that gives the same bits (see AllFinite),
/// else column by column.
template <class TMake>
TLUWork FactorPlain(TMake&& Make) {
  TLUWork W = Make();
  if (AllFinite(W.M, true)) {
    const size_t n = W.n;
    arraycore_detail::TProductTeam Products(1, n, n, n, [n]() -> std::vector<double> {
      try {
        return std::vector<double>(arraycore_detail::ProductWorkspace(n, n, n));
      } catch (const std::bad_alloc&) {
        return {};
      }
    });
    if (Products.Ready()) {
      TLUFactoriser(W, false, Products).Run();
      if (AllFinite(W.M, false)) {
        return W;
      }
      W = Make();
    }
  }
  FactorCrout(W);
  return W;
}

/// sign(P)·Π U_ii of the plain factors.
double DeterminantOf(const TLUWork& W) {
  double Product = W.Sign;
  for (size_t k = 0; k < W.n; ++k) {
    Product *= W.At(k, k);
  }
  return Product;
}

// ---------------------------------------------------------------- inversion

/// Scales of the rows (1 / largest |cell|); −3 for a row of zeros, −4 when aborted.
int32_t SetRowScales(TLUWork& W) {
  // The rows' largest magnitudes, gathered down the contiguous columns.
  std::vector<double>& Largest = W.RowScale;
  std::fill(Largest.begin(), Largest.end(), 0.0);
  for (size_t c = 0; c < W.n; ++c) {
    const double* Col = W.Cols[c];
    for (size_t r = 0; r < W.n; ++r) {
      Largest[r] = std::max(Largest[r], std::fabs(Col[r]));
    }
  }
  bool ZeroRow = false;
  for (size_t r = 0; r < W.n; ++r) {
    if (AbortMathProc.load()) {
      return -4;
    }
    ZeroRow = ZeroRow || Largest[r] == 0.0;
    W.RowScale[r] = Largest[r] == 0.0 ? 0.0 : 1.0 / Largest[r];
  }
  return ZeroRow ? -3 : 0;
}

/// Whether the working storage of an inversion of order n with Members
/// threads fits: the copy and the result, a kernel workspace per member and
/// the column pointers.
bool InversionFits(size_t n, size_t Members) {
  uint64_t Bytes = 0;
  const int64_t Dims[] = {2, static_cast<int64_t>(n), static_cast<int64_t>(n)};
  if (!TryMultiplyDims(Dims, Bytes) || Bytes > UINT64_MAX / sizeof(double) / 4) {
    return false;
  }
  Bytes += Members * arraycore_detail::ProductWorkspace(n, n, n) + 2 * n;
  return StorageFits(Bytes * sizeof(double));
}

/// Inverts the factored W into the columns Inverse[t] (n values each, zero
/// on entry) with Threads threads: 0, −3 (a pivot below kTinyPivot), −4
/// (aborted), −2 (no memory for a member's workspace).
int32_t InvertWork(TLUWork& W, double* const* Inverse, int32_t Threads) {
  const size_t n = W.n;
  int32_t Result = SetRowScales(W);
  if (Result != 0) {
    return Result;
  }
  arraycore_detail::TProductTeam Products(Threads, n, n, n, [n]() -> std::vector<double> {
    try {
      return std::vector<double>(arraycore_detail::ProductWorkspace(n, n, n));
    } catch (const std::bad_alloc&) {
      return {};
    }
  });
  if (!Products.Ready()) {
    return -2;
  }
  Result = TLUFactoriser(W, true, Products).Run();
  if (Result != 0) {
    return Result;
  }
  std::vector<double*> X(n);
  for (size_t k = 0; k < n; ++k) {
    X[k] = Inverse[static_cast<size_t>(W.RowOf[k])];
  }
  return InvertFactored(W, X.data(), Products);
}

// ---------------------------------------------------------------- LU output

/// Writes the factors as [column][row] arrays: U the upper triangle, L the
/// unit lower triangle with its rows placed at PlaceRow(k).
template <class TPlace>
void WriteFactors(TLUWork& W, TDouble2DArray& L, TDouble2DArray& U, TPlace&& PlaceRow) {
  const auto n = static_cast<int64_t>(W.n);
  auto NewL = arraycore_detail::NewArray<TDouble2DArray>("LUdecomposition", {n, n});
  auto NewU = arraycore_detail::NewArray<TDouble2DArray>("LUdecomposition", {n, n});
  for (size_t c = 0; c < W.n; ++c) {
    for (size_t r = 0; r < W.n; ++r) {
      const size_t Row = PlaceRow(r);
      if (r <= c) {
        NewU[c][r] = W.At(r, c);
      }
      if (r == c) {
        NewL[c][Row] = 1.0;
      } else if (r > c) {
        NewL[c][Row] = W.At(r, c);
      }
    }
  }
  L.swap(NewL);
  U.swap(NewU);
}

// ---------------------------------------------------------------- products

template <class T>
using T2D = std::vector<std::vector<T>>;

/// Rows and columns of a matrix operand; false when empty or ragged.
template <class T>
bool MatrixShape(const T2D<T>& A, TShape<2>& Shape) {
  return arraycore_detail::TryShape(A, Shape) && !arraycore_detail::IsEmptyShape(Shape);
}

/// Product = A·B through the blocked kernel (each cell the plain sum over k
/// in increasing order, as the direct loop below); Product is zero on entry.
void BlockedProduct(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& Product,
                    size_t M, size_t N, size_t K, int32_t Threads) {
  struct TColumns {
    std::vector<const double*> ACols, BCols;
    std::vector<double*> CCols;
  };
  const size_t Words = arraycore_detail::ProductWorkspace(M, N, K);
  arraycore_detail::TProductTeam Products(Threads, M, N, K, [&] {
    return arraycore_detail::RoutineAllocation("MultiplyArrays", true, static_cast<uint64_t>(Words) * 8,
                                        [&] { return std::vector<double>(Words); });
  });
  // Bounded by the operands' own sizes (K, N).
  const uint64_t Bytes = (K + 2 * static_cast<uint64_t>(N)) * 8;
  auto Columns = arraycore_detail::RoutineAllocation("MultiplyArrays", true, Bytes, [&] {
    return TColumns{std::vector<const double*>(K), std::vector<const double*>(N), std::vector<double*>(N)};
  });
  auto& [ACols, BCols, CCols] = Columns;
  for (size_t k = 0; k < K; ++k) {
    ACols[k] = A[k].data();
  }
  for (size_t j = 0; j < N; ++j) {
    BCols[j] = B[j].data();
    CCols[j] = Product[j].data();
  }
  Products.Store(M, N, K, arraycore_detail::ColumnsView(ACols.data()), arraycore_detail::ColumnsView(BCols.data()),
                 arraycore_detail::OutView(CCols.data()));
}

template <class T>
int32_t MatrixTimesMatrix(const T2D<T>& A, const T2D<T>& B, T2D<T>& C, int32_t Threads = 1) {
  TShape<2> SA{}, SB{};
  if (!MatrixShape(A, SA) || !MatrixShape(B, SB)) {
    return -1;
  }
  if (SA[0] != SB[1]) {
    return -2;
  }
  const int64_t Rows = SA[1], Cols = SB[0], Inner = SA[0];
  auto Product = arraycore_detail::NewArray<T2D<T>>("MultiplyArrays", {Cols, Rows});
  if constexpr (std::is_same_v<T, double>) {
    const auto M = static_cast<size_t>(Rows), N = static_cast<size_t>(Cols),
               K = static_cast<size_t>(Inner);
    if (!arraycore_detail::UseDirectProduct(M, N, K)) {
      BlockedProduct(A, B, Product, M, N, K, Threads);
      C.swap(Product);
      return 0;
    }
  }
  for (int64_t c = 0; c < Cols; ++c) {
    auto& Out = Product[static_cast<size_t>(c)];
    for (int64_t k = 0; k < Inner; ++k) {
      const T b = B[static_cast<size_t>(c)][static_cast<size_t>(k)];
      const auto& Ak = A[static_cast<size_t>(k)];
      if constexpr (std::is_same_v<T, double>) {
        arraycore_detail::AddScaled(Out.data(), Ak.data(), b, Out.size());
      } else {
        for (size_t r = 0; r < Out.size(); ++r) {
          Out[r] = CellAdd(Out[r], CellMul(Ak[r], b));
        }
      }
    }
  }
  C.swap(Product);
  return 0;
}

template <class T>
int32_t MatrixTimesColumn(const T2D<T>& A, const std::vector<T>& B, std::vector<T>& C) {
  TShape<2> SA{};
  if (!MatrixShape(A, SA) || B.empty()) {
    return -1;
  }
  if (SA[0] != static_cast<int64_t>(B.size())) {
    return -2;
  }
  auto Product = arraycore_detail::NewArray<std::vector<T>>("MultiplyArrays", {SA[1]});
  for (size_t k = 0; k < B.size(); ++k) {
    for (size_t r = 0; r < Product.size(); ++r) {
      Product[r] = CellAdd(Product[r], CellMul(A[k][r], B[k]));
    }
  }
  C.swap(Product);
  return 0;
}

template <class T>
int32_t RowTimesMatrix(const std::vector<T>& A, const T2D<T>& B, std::vector<T>& C) {
  TShape<2> SB{};
  if (A.empty() || !MatrixShape(B, SB)) {
    return -1;
  }
  if (static_cast<int64_t>(A.size()) != SB[1]) {
    return -2;
  }
  auto Product = arraycore_detail::NewArray<std::vector<T>>("MultiplyArrays", {SB[0]});
  for (size_t c = 0; c < Product.size(); ++c) {
    T Sum = 0;
    for (size_t k = 0; k < A.size(); ++k) {
      Sum = CellAdd(Sum, CellMul(A[k], B[c][k]));
    }
    Product[c] = Sum;
  }
  C.swap(Product);
  return 0;
}

template <class T>
int32_t DotProduct(const std::vector<T>& A, const std::vector<T>& B, T& Product) {
  if (A.empty() || B.empty()) {
    return -1;
  }
  if (A.size() != B.size()) {
    return -2;
  }
  T Sum = 0;
  for (size_t k = 0; k < A.size(); ++k) {
    Sum = CellAdd(Sum, CellMul(A[k], B[k]));
  }
  Product = Sum;
  return 0;
}

template <class T>
int32_t CrossProduct(const std::vector<T>& A, const std::vector<T>& B, std::vector<T>& C) {
  if (A.empty() || B.empty()) {
    return -1;
  }
  if (A.size() != 3 || B.size() != 3) {
    return -2;
  }
  auto Term = [&](size_t i, size_t j) { return CellSub(CellMul(A[i], B[j]), CellMul(A[j], B[i])); };
  std::vector<T> Product{Term(1, 2), Term(2, 0), Term(0, 1)};
  C.swap(Product);
  return 0;
}

// ---------------------------------------------------------------- eigenvalues

constexpr double kSymmetryTolerance = 1e-12;

bool IsSymmetric(const TDouble2DArray& A) {
  double Largest = 0.0;
  for (const auto& Col : A) {
    for (double x : Col) {
      Largest = std::max(Largest, std::fabs(x));
    }
  }
  const double Limit = kSymmetryTolerance * Largest;
  for (size_t i = 0; i < A.size(); ++i) {
    for (size_t j = i + 1; j < A.size(); ++j) {
      if (!(std::fabs(A[i][j] - A[j][i]) <= Limit)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the Jacobi core

namespace jacobi_detail {

namespace {

double OffDiagonalSum(const TJacobiWork& W) {
  const size_t n = W.n;
  double Sum = 0.0;
  for (size_t p = 0; p + 1 < n; ++p) {
    for (size_t q = p + 1; q < n; ++q) {
      Sum += std::fabs(W.A[q * n + p]);
    }
  }
  return Sum;
}

/// Rotates the pair (x1, x2) by the angle of sine s (tau = s / (1 + cos)).
inline void Rotate(double& x1, double& x2, double s, double tau) {
  const double g = x1, h = x2;
  x1 = g - s * (h + g * tau);
  x2 = h + s * (g - h * tau);
}

/// One Jacobi rotation that zeroes a(p, q), when that element is above the
/// sweep's threshold and not negligible.
void RotatePair(TJacobiWork& W, int Sweep, size_t p, size_t q, double Threshold, double NegligibleFactor) {
  const size_t n = W.n;
  auto a = [&W, n](size_t i, size_t j) -> double& { return W.A[j * n + i]; };
  double* d = W.d.data();
  const double apq = a(p, q);
  const double g = NegligibleFactor * std::fabs(apq);
  // After four sweeps an element too small to change the diagonal is dropped.
  if (Sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q])) {
    a(p, q) = 0.0;
    return;
  }
  if (!(std::fabs(apq) > Threshold)) {
    return;
  }
  double h = d[q] - d[p];
  double t = 0.0;
  if (std::fabs(h) + g == std::fabs(h)) {
    t = apq / h;
  } else {
    const double theta = 0.5 * h / apq;
    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
    if (theta < 0.0) {
      t = -t;
    }
  }
  const double c = 1.0 / std::sqrt(1.0 + t * t);
  const double s = t * c;
  const double tau = s / (1.0 + c);
  h = t * apq;
  W.z[p] -= h;
  W.z[q] += h;
  d[p] -= h;
  d[q] += h;
  a(p, q) = 0.0;
  for (size_t j = 0; j < p; ++j) {
    Rotate(a(j, p), a(j, q), s, tau);
  }
  for (size_t j = p + 1; j < q; ++j) {
    Rotate(a(p, j), a(j, q), s, tau);
  }
  for (size_t j = q + 1; j < n; ++j) {
    Rotate(a(p, j), a(q, j), s, tau);
  }
  double* vp = W.V.data() + p * n;
  double* vq = W.V.data() + q * n;
  for (size_t j = 0; j < n; ++j) {
    Rotate(vp[j], vq[j], s, tau);
  }
}

}  // namespace

void StartJacobi(TJacobiWork& W) {
  const size_t n = W.n;
  std::fill(W.V.begin(), W.V.end(), 0.0);
  std::fill(W.z.begin(), W.z.end(), 0.0);
  for (size_t i = 0; i < n; ++i) {
    W.V[i * n + i] = 1.0;
    W.b[i] = W.d[i] = W.A[i * n + i];
  }
}

TJacobiStatus RunJacobi(TJacobiWork& W, const TJacobiHooks& Hooks) {
  const size_t n = W.n;
  for (int Sweep = 1; Sweep <= kMaxJacobiSweeps; ++Sweep) {
    const double OffSum = OffDiagonalSum(W);
    if (OffSum == 0.0) {
      return TJacobiStatus::Converged;
    }
    if (Hooks.BeforeSweep && Hooks.BeforeSweep()) {
      return TJacobiStatus::Aborted;
    }
    const double Threshold =
        Sweep < 4 ? 0.2 * OffSum / (static_cast<double>(n) * static_cast<double>(n)) : 0.0;
    bool Aborted = false;
    for (size_t p = 0; p + 1 < n && !Aborted; ++p) {
      for (size_t q = p + 1; q < n; ++q) {
        if (Hooks.BeforePair && Hooks.BeforePair()) {
          Aborted = true;
          break;
        }
        RotatePair(W, Sweep, p, q, Threshold, Hooks.NegligibleFactor);
      }
    }
    for (size_t p = 0; p < n; ++p) {
      W.b[p] += W.z[p];
      W.d[p] = W.b[p];
      W.z[p] = 0.0;
    }
    if (Aborted) {
      return TJacobiStatus::Aborted;
    }
  }
  return OffDiagonalSum(W) == 0.0 ? TJacobiStatus::Converged : TJacobiStatus::NotConverged;
}

}  // namespace jacobi_detail

// ---------------------------------------------------------------- public routines

int32_t InvertArray(TDouble2DArray& A) { return InvertArray(A, arraycore_detail::DefaultThreadCount()); }

int32_t InvertArray(TDouble2DArray& A, int32_t NThreads) {
  const size_t n = SquareOrder(A);
  if (n == 0) {
    return -1;
  }
  const int32_t Threads = std::max(NThreads, 1);
  if (!InversionFits(n, static_cast<size_t>(Threads))) {
    return -2;
  }
  try {
    TLUWork W(A);
    TDouble2DArray Inverse(n, TDoubleArray(n));
    std::vector<double*> Columns(n);
    for (size_t t = 0; t < n; ++t) {
      Columns[t] = Inverse[t].data();
    }
    const int32_t Result = InvertWork(W, Columns.data(), Threads);
    if (Result == 0) {
      A.swap(Inverse);
    }
    return Result;
  } catch (const std::bad_alloc&) {
    return -2;
  }
}

namespace arraycore_detail {

int32_t InvertColumnMajor(size_t n, const double* Cells, double* Inverse, int32_t NThreads) {
  const int32_t Threads = std::max(NThreads, 1);
  if (n == 0 || !InversionFits(n, static_cast<size_t>(Threads))) {
    return n == 0 ? -1 : -2;
  }
  try {
    TLUWork W(n, Cells);
    std::vector<double*> Columns(n);
    for (size_t t = 0; t < n; ++t) {
      Columns[t] = Inverse + t * n;
    }
    return InvertWork(W, Columns.data(), Threads);
  } catch (const std::bad_alloc&) {
    return -2;
  }
}

double DeterminantColumnMajor(size_t n, const double* Cells) {
  if (n == 0) {
    return 0.0;
  }
  return DeterminantOf(FactorPlain([n, Cells] { return TLUWork(n, Cells); }));
}

}  // namespace arraycore_detail

int32_t LUdecomposition(const TDouble2DArray& A, TDouble2DArray& L, TDouble2DArray& U) {
  if (SquareOrder(A) == 0) {
    return -1;
  }
  TLUWork W = FactorPlain([&A] { return TLUWork(A); });
  // L = Pᵀ·(unit lower): row k of the factor goes back to the input row it came from.
  WriteFactors(W, L, U, [&W](size_t k) { return static_cast<size_t>(W.RowOf[k]); });
  return 0;
}

int32_t LUPdecomposition(const TDouble2DArray& A, TDouble2DArray& L, TDouble2DArray& U,
                         TIntArray& Perm) {
  if (SquareOrder(A) == 0) {
    return -1;
  }
  TLUWork W = FactorPlain([&A] { return TLUWork(A); });
  WriteFactors(W, L, U, [](size_t k) { return k; });
  Perm = W.RowOf;
  return 0;
}

double Determinant(const TDouble2DArray& A) {
  if (SquareOrder(A) == 0) {
    return 0.0;
  }
  return DeterminantOf(FactorPlain([&A] { return TLUWork(A); }));
}

int32_t MultiplyArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) {
  return MatrixTimesMatrix(A, B, C, arraycore_detail::DefaultThreadCount());
}
int32_t MultiplyArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C, int32_t NThreads) {
  return MatrixTimesMatrix(A, B, C, NThreads);
}
int32_t MultiplyArrays(const TDouble2DArray& A, const TDoubleArray& B, TDoubleArray& C) {
  return MatrixTimesColumn(A, B, C);
}
int32_t MultiplyArrays(const TDoubleArray& A, const TDouble2DArray& B, TDoubleArray& C) {
  return RowTimesMatrix(A, B, C);
}
int32_t MultiplyArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) {
  return MatrixTimesMatrix(A, B, C);
}
int32_t MultiplyArrays(const TInt2DArray& A, const TIntArray& B, TIntArray& C) {
  return MatrixTimesColumn(A, B, C);
}
int32_t MultiplyArrays(const TIntArray& A, const TInt2DArray& B, TIntArray& C) {
  return RowTimesMatrix(A, B, C);
}

int32_t VectorDotProduct(const TDoubleArray& A, const TDoubleArray& B, double& Product) {
  return DotProduct(A, B, Product);
}
int32_t VectorDotProduct(const TIntArray& A, const TIntArray& B, int32_t& Product) {
  return DotProduct(A, B, Product);
}
int32_t VectorCrossProduct(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) {
  return CrossProduct(A, B, C);
}
int32_t VectorCrossProduct(const TIntArray& A, const TIntArray& B, TIntArray& C) {
  return CrossProduct(A, B, C);
}

int32_t EigenDecomposition(const TDouble2DArray& A, bool SortDescending, TDouble2DArray& EigVecs,
                           TDoubleArray& EigVals) {
  const size_t n = SquareOrder(A);
  if (n == 0) {
    return -1;
  }
  if (!IsSymmetric(A)) {
    return -2;
  }
  jacobi_detail::TJacobiWork Work;
  Work.n = n;
  Work.A.resize(n * n);
  Work.V.resize(n * n);
  Work.d.resize(n);
  Work.b.resize(n);
  Work.z.resize(n);
  for (size_t j = 0; j < n; ++j) {
    std::copy(A[j].begin(), A[j].end(), Work.A.begin() + static_cast<std::ptrdiff_t>(j * n));
  }
  jacobi_detail::StartJacobi(Work);
  jacobi_detail::TJacobiHooks Hooks;
  Hooks.BeforeSweep = [] { return ProgressStep(); };
  switch (jacobi_detail::RunJacobi(Work, Hooks)) {
    case jacobi_detail::TJacobiStatus::Converged:
      break;
    case jacobi_detail::TJacobiStatus::NotConverged:
      return -3;
    case jacobi_detail::TJacobiStatus::Aborted:
      return -4;
  }
  const std::vector<double>& d = Work.d;
  std::vector<size_t> Order(n);
  std::iota(Order.begin(), Order.end(), 0);
  if (SortDescending) {
    std::stable_sort(Order.begin(), Order.end(), [&d](size_t i, size_t j) { return d[i] > d[j]; });
  }
  TDouble2DArray Vectors(n, TDoubleArray(n));
  TDoubleArray Values(n);
  for (size_t k = 0; k < n; ++k) {
    Values[k] = d[Order[k]];
    const auto Column = Work.V.begin() + static_cast<std::ptrdiff_t>(Order[k] * n);
    std::copy(Column, Column + static_cast<std::ptrdiff_t>(n), Vectors[k].begin());
  }
  EigVecs.swap(Vectors);
  EigVals.swap(Values);
  return 0;
}

}  // namespace vexa
