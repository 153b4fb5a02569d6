// The matrix products and Square on the blocked kernel: bit for bit the
// plain loops written here, for sizes 1 … 130 (odd and prime ones among
// them), on every instruction-set path and, for Square, every thread count.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_kernels.h"
#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_matrix.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using arraycore_detail::TKernelPath;
using vexa::testing::CellsOf;
using vexa::testing::TCols;

std::vector<TKernelPath> RunnablePaths() {
  std::vector<TKernelPath> Paths;
  // The loop assumes the path values are consecutive, from the portable one up to the best one
  // this machine supports.
  for (int p = arraycore_detail::kpPortable; p <= arraycore_detail::BestKernelPath(); ++p) {
    Paths.push_back(static_cast<TKernelPath>(p));
  }
  return Paths;
}

class MatrixKernels : public vexa::testing::TMathStateTest {
protected:
  void TearDown() override {
    // Each test may leave a slower path selected, so the best one is restored before the base
    // teardown.
    arraycore_detail::SetKernelPath(arraycore_detail::BestKernelPath());
    TMathStateTest::TearDown();
  }
};

/// Cells [column][row] of mixed magnitude and sign.
TCols RandomCells(size_t Cols, size_t Rows, std::mt19937_64& Gen) {
  std::uniform_real_distribution<double> Mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> Exponent(-12, 12);
  TCols A(Cols, std::vector<double>(Rows));
  for (auto& Col : A) {
    for (double& x : Col) {
      // Magnitudes range from 2⁻¹² to 2¹² with both signs, so sums summed in a different order
      // would round differently and break the bitwise checks.
      x = std::ldexp(Mantissa(Gen), Exponent(Gen));
    }
  }
  return A;
}

TCols Transposed(const TCols& A) {
  // The size of the first column fixes the row count, so A must not be empty.
  TCols T(A[0].size(), std::vector<double>(A.size()));
  for (size_t c = 0; c < A.size(); ++c) {
    for (size_t r = 0; r < A[c].size(); ++r) {
      T[r][c] = A[c][r];
    }
  }
  return T;
}

/// C(r, c) = Σ_k A(r, k)·B(k, c): one accumulator per cell from 0, k increasing.
TCols PlainProduct(const TCols& A, const TCols& B) {
  // The result has B's column count and A's row count; each cell has its own accumulator, filled
  // in a fixed order.
  TCols C(B.size(), std::vector<double>(A[0].size()));
  for (size_t c = 0; c < B.size(); ++c) {
    for (size_t r = 0; r < A[0].size(); ++r) {
      double Sum = 0.0;
      for (size_t k = 0; k < A.size(); ++k) {
        Sum += A[k][r] * B[c][k];
      }
      C[c][r] = Sum;
    }
  }
  return C;
}

/// XᵀX / Norm in Square's documented order: four partial sums over the rows
/// r ≡ 0, 1, 2, 3 (mod 4) of the complete groups, (s0 + s1) + (s2 + s3),
/// then the remaining rows one by one.
TCols PlainSquare(const TCols& X, double Norm) {
  // Full is the row count rounded down to a multiple of 4. With 7 rows, for example, rows 0–3 go
  // one into each partial sum, and rows 4, 5 and 6 are then added in order.
  const size_t n = X.size(), Rows = X[0].size(), Full = Rows / 4 * 4;
  TCols C(n, std::vector<double>(n));
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i; j < n; ++j) {
      double s[4] = {0.0, 0.0, 0.0, 0.0};
      for (size_t r = 0; r < Full; ++r) {
        s[r % 4] += X[i][r] * X[j][r];
      }
      double Sum = (s[0] + s[1]) + (s[2] + s[3]);
      for (size_t r = Full; r < Rows; ++r) {
        Sum += X[i][r] * X[j][r];
      }
      // Only pairs with j ≥ i are summed, and each value fills both mirrored cells; dividing by
      // Norm is the last step.
      C[i][j] = C[j][i] = Sum / Norm;
    }
  }
  return C;
}

::testing::AssertionResult SameCells(const TCols& Actual, const TCols& Expected) {
  // Only the first column's length is compared as the row count.
  if (Actual.size() != Expected.size() || Actual[0].size() != Expected[0].size()) {
    return ::testing::AssertionFailure() << "shape differs";
  }
  for (size_t c = 0; c < Actual.size(); ++c) {
    for (size_t r = 0; r < Actual[c].size(); ++r) {
      // Comparing bit patterns makes +0 and −0 differ and lets a NaN match an identical NaN. The
      // failure message gives 1-based positions.
      if (std::bit_cast<uint64_t>(Actual[c][r]) != std::bit_cast<uint64_t>(Expected[c][r])) {
        return ::testing::AssertionFailure()
               << "cell (" << c + 1 << ", " << r + 1 << ") = " << ::testing::PrintToString(Actual[c][r])
               << ", the plain loop gives " << ::testing::PrintToString(Expected[c][r]);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::tuple<size_t, size_t, size_t>> Sizes(std::mt19937_64& Gen, int Random) {
  std::vector<std::tuple<size_t, size_t, size_t>> S = {
      {1, 1, 1}, {130, 130, 130}, {127, 109, 113}, {2, 97, 61}, {61, 2, 97}, {16, 16, 17}, {9, 13, 1}};
  std::uniform_int_distribution<size_t> Size(1, 130);
  for (int i = 0; i < Random; ++i) {
    S.emplace_back(Size(Gen), Size(Gen), Size(Gen));
  }
  return S;
}

TEST_F(MatrixKernels, ProductsArePlainLoopsBitForBitOnEveryPath) {
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    // SetKernelPath must accept every path that RunnablePaths lists.
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    // Reseeding on each path gives every path the same matrices.
    std::mt19937_64 Gen(4242);
    for (const auto& [Rows, Cols, Inner] : Sizes(Gen, 12)) {
      SCOPED_TRACE(std::to_string(Rows) + ", " + std::to_string(Cols) + ", " + std::to_string(Inner));
      const TCols A = RandomCells(Inner, Rows, Gen);  // Rows × Inner
      const TCols B = RandomCells(Cols, Inner, Gen);  // Inner × Cols
      TMatrix a(nullptr), b(nullptr), res(nullptr);
      vexa::testing::SetCells(a, A);
      vexa::testing::SetCells(b, B);
      ASSERT_TRUE(a.Multiply(&b, &res));
      EXPECT_TRUE(SameCells(CellsOf(res), PlainProduct(A, B)));

      TMatrix bt(nullptr);  // Cols × Inner, used as Bᵀ
      vexa::testing::SetCells(bt, Transposed(B));
      ASSERT_TRUE(a.MultiplyTransposed(&bt, &res));
      // Storing Bᵀ and using MultiplyTransposed must give the same bits as Multiply.
      EXPECT_TRUE(SameCells(CellsOf(res), PlainProduct(A, B)));

      TMatrix at(nullptr);  // Inner × Rows, used as Aᵀ
      vexa::testing::SetCells(at, Transposed(A));
      ASSERT_TRUE(at.TransposeAndMultiply(&b, &res));
      // Storing Aᵀ and using TransposeAndMultiply must again give the plain product's bits.
      EXPECT_TRUE(SameCells(CellsOf(res), PlainProduct(A, B)));
    }
  }
}

TEST_F(MatrixKernels, LargeProductIntoAnOperand) {
  std::mt19937_64 Gen(8);
  const TCols A = RandomCells(70, 70, Gen);
  TMatrix a(nullptr);
  vexa::testing::SetCells(a, A);
  // All three arguments are one matrix, so the product must read only old cells while writing a.
  ASSERT_TRUE(a.Multiply(&a, &a));
  EXPECT_TRUE(SameCells(CellsOf(a), PlainProduct(A, A)));
}

TEST_F(MatrixKernels, SquareIsItsDocumentedSumOnEveryPathAndThreadCount) {
  std::mt19937_64 Gen(99);
  // The shapes are (columns, rows). With 1031 rows, 1028 go into the four partial sums and 3
  // remain. With 2, 3 or 7 rows there is no complete group of four, or only one.
  std::vector<std::pair<size_t, size_t>> Shapes = {{1, 1}, {1, 7}, {3, 2}, {130, 131}, {49, 1031}, {13, 3}};
  std::uniform_int_distribution<size_t> Cols(1, 130), Rows(1, 600);
  for (int i = 0; i < 8; ++i) {
    Shapes.emplace_back(Cols(Gen), Rows(Gen));
  }
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    for (const auto& [n, m] : Shapes) {
      SCOPED_TRACE(std::to_string(n) + " columns, " + std::to_string(m) + " rows");
      const TCols X = RandomCells(n, m, Gen);
      // Because 3 is not a power of two, the division rounds, so it too must happen in the
      // documented order.
      const TCols Expected = PlainSquare(X, 3.0);
      TMatrix x(nullptr), res(nullptr);
      vexa::testing::SetCells(x, X);
      // One reference serves all thread counts, so splitting the work may not change a single bit.
      for (int32_t Threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(Threads) + " threads");
        ASSERT_TRUE(x.Square(&res, 3.0, Threads));
        EXPECT_TRUE(SameCells(CellsOf(res), Expected));
      }
    }
  }
}

TEST_F(MatrixKernels, SquareStepsOncePerColumn) {
  std::mt19937_64 Gen(1);
  TMatrix x(nullptr), res(nullptr);
  vexa::testing::SetCells(x, RandomCells(300, 50, Gen));
  for (int32_t Threads : {1, 2, 8}) {
    SCOPED_TRACE(Threads);
    ProcStat = 0.0;
    ASSERT_TRUE(x.Square(&res, 1.0, Threads));
    // ProcStat is reset before each run and must advance once per column of x, 300 times, whatever
    // the thread count.
    EXPECT_EQ(ProcStat.load(), 300.0);
  }
}

TEST_F(MatrixKernels, RefusedPanelsLeaveEveryMatrixUntouched) {
  std::mt19937_64 Gen(6);
  // 200 × 300 times 300 × 1000: panels too large for the thread's cached
  // workspace, so they come from the guarded storage.
  const TCols A = RandomCells(300, 200, Gen), B = RandomCells(1000, 300, Gen);
  const TCols S = RandomCells(200, 200, Gen);
  TMatrix a(nullptr), b(nullptr), s(nullptr), res(nullptr);
  a.SetName("A");
  s.SetName("S");
  vexa::testing::SetCells(a, A);
  vexa::testing::SetCells(b, B);
  vexa::testing::SetCells(s, S);
  vexa::testing::SetCells(res, {{1.0, 2.0}});
  // Room for the 200 × 1000 result, not for the packed panels.
  SetStorageLimit(1000 * 200 * 8 + 4096);
  // The message carries the component name set through SetName.
  EXPECT_THROW_MSG(a.Multiply(&b, &res), EVexaMatrixError, "Component \"A\": not enough memory on heap");
  // Room for a 200 × 200 result, not for Square's partial sums.
  SetStorageLimit(200 * 200 * 8 + 4096);
  EXPECT_THROW_MSG(s.Square(&res, 1.0, 2), EVexaMatrixError, "Component \"S\": not enough memory on heap");
  SetStorageLimit(0);
  // After both refusals the result keeps its old 2-cell content, and both inputs keep their bits.
  EXPECT_TRUE(SameCells(CellsOf(res), {{1.0, 2.0}}));
  EXPECT_TRUE(SameCells(CellsOf(a), A));
  EXPECT_TRUE(SameCells(CellsOf(s), S));
}

// ---------------------------------------------------------------- inversion

/// A well-conditioned n × n matrix (random cells, a raised diagonal) with a
/// row order that makes the pivoting exchange rows.
TCols ConditionedCells(size_t n, std::mt19937_64& Gen) {
  std::uniform_real_distribution<double> Small(-1.0, 1.0);
  TCols A(n, std::vector<double>(n));
  for (size_t c = 0; c < n; ++c) {
    for (size_t r = 0; r < n; ++r) {
      A[c][r] = Small(Gen) / static_cast<double>(n);
    }
    // The other cells stay below 1/n in magnitude, so the 4.0 dominates its column. None of the
    // sizes used is a multiple of 7, so (7c + 3) mod n sends each column's dominant cell to a
    // different row; for n = 16, column 0 uses row 3 and column 1 uses row 10.
    A[c][(c * 7 + 3) % n] += 4.0;  // a permuted dominant cell per column
  }
  return A;
}

/// max |(A·X − I)(r, c)| in long double.
double IdentityResidual(const TCols& A, const TCols& X) {
  const size_t n = A.size();
  long double Worst = 0.0L;
  for (size_t c = 0; c < n; ++c) {
    for (size_t r = 0; r < n; ++r) {
      long double Sum = (r == c) ? -1.0L : 0.0L;
      for (size_t k = 0; k < n; ++k) {
        // A[k][r] is A(r, k) and X[c][k] is X(k, c). Accumulating in long double keeps the
        // residual's own rounding well below 1e-13.
        Sum += static_cast<long double>(A[k][r]) * X[c][k];
      }
      Worst = std::max(Worst, std::fabs(Sum));
    }
  }
  return static_cast<double>(Worst);
}

TEST_F(MatrixKernels, InverseAcrossBlockEdgesOnEveryPathAndThreadCount) {
  // Orders at the column-by-column blocks (16), the recursion's cuts and the
  // panels of the inverse (256); 2 and 8 threads give the bits of 1.
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    std::mt19937_64 Gen(31);
    for (size_t n : {1, 2, 16, 17, 33, 129, 255, 256, 257}) {
      SCOPED_TRACE(n);
      const TCols A = ConditionedCells(n, Gen);
      TCols First;
      for (int32_t Threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(Threads) + " threads");
        TMatrix m(nullptr);
        vexa::testing::SetCells(m, A);
        ProcStat = 0.0;
        ASSERT_TRUE(m.Invert(Threads));
        // Progress advances once per factored column and once per solved row, so it totals 2n.
        EXPECT_EQ(ProcStat.load(), 2.0 * static_cast<double>(n));  // factored columns, solved rows
        if (Threads == 1) {
          First = CellsOf(m);
          EXPECT_LT(IdentityResidual(A, First), 1e-13);
        } else {
          // Runs with 2 and 8 threads must give the same bits as the run with 1.
          EXPECT_TRUE(SameCells(CellsOf(m), First));
        }
      }
      TDouble2DArray Arr = A;
      // The raw-array inverse, with 2 threads, must return 0 and the same bits as the matrix
      // route.
      ASSERT_EQ(InvertArray(Arr, 2), 0);
      EXPECT_TRUE(SameCells(Arr, First));
    }
  }
}

TEST_F(MatrixKernels, SharedProductIsThePlainLoopOnEveryThreadCount) {
  std::mt19937_64 Gen(77);
  const TCols A = RandomCells(140, 150, Gen), B = RandomCells(133, 140, Gen);  // 150 × 140 · 140 × 133
  const TCols Expected = PlainProduct(A, B);
  TMatrix a(nullptr), b(nullptr), res(nullptr);
  vexa::testing::SetCells(a, A);
  vexa::testing::SetCells(b, B);
  for (TKernelPath Path : RunnablePaths()) {
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    for (int32_t Threads : {1, 2, 8}) {
      SCOPED_TRACE("path " + std::to_string(Path) + ", " + std::to_string(Threads) + " threads");
      // The explicit thread count splits the product, which must still equal the plain loop bit
      // for bit.
      ASSERT_TRUE(a.Multiply(&b, &res, Threads));
      EXPECT_TRUE(SameCells(CellsOf(res), Expected));
    }
  }
}

TEST_F(MatrixKernels, InverseFailsLateAndLeavesTheInputBitwise) {
  std::mt19937_64 Gen(17);
  const size_t n = 150;
  TCols A = ConditionedCells(n, Gen);
  // A column of zeros in the second panel: found only when it is factored.
  std::fill(A[120].begin(), A[120].end(), 0.0);
  TMatrix m(nullptr);
  vexa::testing::SetCells(m, A);
  EXPECT_FALSE(m.Invert());
  // The failed inversion leaves every cell of m bitwise as it was.
  EXPECT_TRUE(SameCells(CellsOf(m), A));

  TDouble2DArray Arr = A;
  // The raw-array route reports the same failure as −3, with the array unchanged.
  EXPECT_EQ(InvertArray(Arr), -3);
  EXPECT_TRUE(SameCells(Arr, A));

  // Aborted in the back substitution (after 150 factored columns and 100 rows).
  const TCols B = ConditionedCells(n, Gen);
  vexa::testing::SetCells(m, B);
  int Calls = 0;
  MathFeedBackProc = [&Calls](double) {
    // The feedback call for step 250 raises the abort flag, after the 150 factored columns and 100
    // solved rows.
    if (++Calls == 250) {
      AbortMathProc = true;
    }
  };
  EXPECT_FALSE(m.Invert());
  // Exactly 250 calls show that no further step runs after the abort.
  EXPECT_EQ(Calls, 250);
  EXPECT_TRUE(SameCells(CellsOf(m), B));
}

// ---------------------------------------------------------------- distances

TEST_F(MatrixKernels, DistanceMatrixCellsAreTheDistancesOfObjectsBitForBit) {
  std::mt19937_64 Gen(12);
  const size_t Objects = 61, Features = 13;
  // Objects are rows and features are columns, as in DistanceOfObjects.
  TCols X = RandomCells(Features, Objects, Gen);
  for (size_t c = 0; c < Features; ++c) {
    X[c][7] = 0.0;  // an all-zero object: Tanimoto and Dice give 0 with it
    X[c][9] = X[c][8];  // two equal objects
  }
  TMatrix m(nullptr), d(nullptr);
  vexa::testing::SetCells(m, X);
  d.Resize(static_cast<int32_t>(Objects), static_cast<int32_t>(Objects));
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    for (TDistMode Mode : {dmTanimoto, dmManhattan, dmEuclidean, dmSqrEuclidean, dmDice}) {
      SCOPED_TRACE(static_cast<int>(Mode));
      ASSERT_EQ(m.CalcDistMat(Mode, &d), 0);
      for (int32_t i = 1; i <= static_cast<int32_t>(Objects); ++i) {
        // The diagonal is 0 in every mode.
        EXPECT_EQ(d.Elem(i, i), 0.0);
        for (int32_t j = i + 1; j <= static_cast<int32_t>(Objects); ++j) {
          const double Expected = m.DistanceOfObjects(Mode, i, j);
          // On every path each distance-matrix cell must equal DistanceOfObjects for the same
          // pair, bit for bit, and its mirrored cell must hold the same bits.
          ASSERT_EQ(std::bit_cast<uint64_t>(d.Elem(i, j)), std::bit_cast<uint64_t>(Expected)) << i << ", " << j;
          ASSERT_EQ(std::bit_cast<uint64_t>(d.Elem(j, i)), std::bit_cast<uint64_t>(Expected));
        }
      }
    }
  }
}

TEST_F(MatrixKernels, DistanceMatrixAgainstLongDoubleSums) {
  std::mt19937_64 Gen(3);
  const size_t Objects = 40, Features = 29;
  const TCols X = RandomCells(Features, Objects, Gen);
  TMatrix m(nullptr), d(nullptr);
  vexa::testing::SetCells(m, X);
  d.Resize(static_cast<int32_t>(Objects), static_cast<int32_t>(Objects));
  for (TDistMode Mode : {dmTanimoto, dmManhattan, dmEuclidean, dmSqrEuclidean, dmDice}) {
    SCOPED_TRACE(static_cast<int>(Mode));
    ASSERT_EQ(m.CalcDistMat(Mode, &d), 0);
    for (size_t i = 0; i < Objects; ++i) {
      for (size_t j = i + 1; j < Objects; ++j) {
        long double xy = 0, xx = 0, yy = 0, ab = 0, sq = 0;
        for (size_t k = 0; k < Features; ++k) {
          const long double x = X[k][i], y = X[k][j];
          xy += x * y;
          xx += x * x;
          yy += y * y;
          ab += std::fabs(x - y);
          sq += (x - y) * (x - y);
        }
        // Tanimoto is xy/(xx+yy−xy) and Dice is 2xy/(xx+yy); the other modes use the absolute or
        // squared differences.
        const long double Ref = Mode == dmTanimoto ? xy / (xx + yy - xy)
                                : Mode == dmManhattan ? ab
                                : Mode == dmEuclidean ? std::sqrt(sq)
                                : Mode == dmSqrEuclidean ? sq
                                                         : 2 * xy / (xx + yy);
        // Ratios lie in [−1, 1]; the sums of positive terms are good to a few ulps.
        EXPECT_NEAR(d.Elem(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1)),
                    static_cast<double>(Ref), 1e-13 * (1.0 + std::fabs(static_cast<double>(Ref))))
            << i << ", " << j;
      }
    }
  }
}

}  // namespace
}  // namespace vexa
