// The blocked product kernel: bit-identical to the plain triple loop
// (written here) for many sizes on every instruction-set path the
// processor runs, from a stored partial value, subtracting, and through
// MultiplyArrays on 1, 2 and 8 threads; a refused workspace leaves the
// result untouched. The blocked LU factors are the column-by-column ones
// (a textbook Crout loop written here) bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_kernels.h"
#include "foundation/Vexa_storage.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using arraycore_detail::TKernelPath;

/// Every path this processor runs, the portable one first.
std::vector<TKernelPath> RunnablePaths() {
  std::vector<TKernelPath> Paths;
  for (int p = arraycore_detail::kpPortable; p <= arraycore_detail::BestKernelPath(); ++p) {
    Paths.push_back(static_cast<TKernelPath>(p));
  }
  return Paths;
}

/// Restores the best path when a test ends.
class KernelPaths : public ::testing::Test {
protected:
  void TearDown() override { arraycore_detail::SetKernelPath(arraycore_detail::BestKernelPath()); }
};

/// The same bits, or both NaN (a NaN's payload is not part of the result).
bool SameValue(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

::testing::AssertionResult SameCells(const TDouble2DArray& Actual, const TDouble2DArray& Expected) {
  if (Actual.size() != Expected.size()) {
    return ::testing::AssertionFailure() << Actual.size() << " columns, expected " << Expected.size();
  }
  for (size_t c = 0; c < Actual.size(); ++c) {
    if (Actual[c].size() != Expected[c].size()) {
      return ::testing::AssertionFailure() << "column " << c << " has " << Actual[c].size() << " rows";
    }
    for (size_t r = 0; r < Actual[c].size(); ++r) {
      if (!SameValue(Actual[c][r], Expected[c][r])) {
        return ::testing::AssertionFailure()
               << "cell [" << c << "][" << r << "] = " << ::testing::PrintToString(Actual[c][r])
               << ", the plain loop gives " << ::testing::PrintToString(Expected[c][r]);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

/// Cols × Rows cells of mixed magnitude and sign, so that the order of the
/// additions shows in the last bits.
TDouble2DArray RandomArray(size_t Cols, size_t Rows, std::mt19937_64& Gen) {
  std::uniform_real_distribution<double> Mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> Exponent(-20, 20);
  TDouble2DArray A(Cols, TDoubleArray(Rows));
  for (auto& Col : A) {
    for (double& x : Col) {
      x = std::ldexp(Mantissa(Gen), Exponent(Gen));
    }
  }
  return A;
}

/// C[c][r] = Σ_k A[k][r]·B[c][k], the textbook loop: one accumulator per
/// cell, k increasing, starting from Start.
TDouble2DArray PlainProduct(const TDouble2DArray& A, const TDouble2DArray& B, bool Subtract,
                            const TDouble2DArray* Start = nullptr) {
  const size_t Rows = A[0].size(), Cols = B.size(), Inner = A.size();
  TDouble2DArray C(Cols, TDoubleArray(Rows, 0.0));
  for (size_t c = 0; c < Cols; ++c) {
    for (size_t r = 0; r < Rows; ++r) {
      double Sum = Start != nullptr ? (*Start)[c][r] : 0.0;
      for (size_t k = 0; k < Inner; ++k) {
        const double Product = A[k][r] * B[c][k];
        Sum = Subtract ? Sum - Product : Sum + Product;
      }
      C[c][r] = Sum;
    }
  }
  return C;
}

/// Sizes in 1 … 130: fixed edge cases (one, primes, register and panel
/// edges) and random draws.
std::vector<std::tuple<size_t, size_t, size_t>> ProductSizes(std::mt19937_64& Gen, int Random) {
  std::vector<std::tuple<size_t, size_t, size_t>> Sizes = {
      {1, 1, 1},    {130, 130, 130}, {127, 113, 131 - 1}, {17, 3, 29}, {4, 2, 2},
      {16, 12, 16}, {8, 6, 1},       {97, 1, 89},         {1, 97, 83}, {5, 7, 11}};
  std::uniform_int_distribution<size_t> Size(1, 130);
  for (int i = 0; i < Random; ++i) {
    Sizes.emplace_back(Size(Gen), Size(Gen), Size(Gen));
  }
  return Sizes;
}

TEST_F(KernelPaths, BestPathIsTheOneInUseAndUnsupportedPathsAreRefused) {
  EXPECT_EQ(arraycore_detail::KernelPath(), arraycore_detail::BestKernelPath());
  for (TKernelPath Path : RunnablePaths()) {
    EXPECT_TRUE(arraycore_detail::SetKernelPath(Path));
    EXPECT_EQ(arraycore_detail::KernelPath(), Path);
  }
  if (arraycore_detail::BestKernelPath() < arraycore_detail::kpAVX512) {
    const TKernelPath Before = arraycore_detail::KernelPath();
    EXPECT_FALSE(arraycore_detail::SetKernelPath(arraycore_detail::kpAVX512));
    EXPECT_EQ(arraycore_detail::KernelPath(), Before);
  }
}

TEST_F(KernelPaths, MultiplyArraysIsThePlainLoopBitForBitOnEveryPath) {
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    std::mt19937_64 Gen(20261213);
    for (const auto& [Rows, Cols, Inner] : ProductSizes(Gen, 30)) {
      SCOPED_TRACE(std::to_string(Rows) + " × " + std::to_string(Inner) + " times " +
                   std::to_string(Inner) + " × " + std::to_string(Cols));
      const TDouble2DArray A = RandomArray(Inner, Rows, Gen);
      const TDouble2DArray B = RandomArray(Cols, Inner, Gen);
      TDouble2DArray C;
      ASSERT_EQ(MultiplyArrays(A, B, C), 0);
      EXPECT_TRUE(SameCells(C, PlainProduct(A, B, false)));
    }
  }
}

TEST_F(KernelPaths, KernelStartsFromTheStoredValueAndSubtracts) {
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    std::mt19937_64 Gen(77);
    for (const auto& [Rows, Cols, Inner] : ProductSizes(Gen, 10)) {
      SCOPED_TRACE(std::to_string(Rows) + ", " + std::to_string(Cols) + ", " + std::to_string(Inner));
      const TDouble2DArray A = RandomArray(Inner, Rows, Gen);
      const TDouble2DArray B = RandomArray(Cols, Inner, Gen);
      const TDouble2DArray Start = RandomArray(Cols, Rows, Gen);
      for (bool Subtract : {false, true}) {
        // A and B stored column-major with a leading dimension larger than
        // their rows, C in nested columns.
        std::vector<double> AFlat(Inner * (Rows + 3)), BFlat(Cols * (Inner + 1));
        for (size_t k = 0; k < Inner; ++k) {
          std::copy(A[k].begin(), A[k].end(), AFlat.begin() + static_cast<ptrdiff_t>(k * (Rows + 3)));
        }
        for (size_t c = 0; c < Cols; ++c) {
          std::copy(B[c].begin(), B[c].end(), BFlat.begin() + static_cast<ptrdiff_t>(c * (Inner + 1)));
        }
        TDouble2DArray C = Start;
        std::vector<double*> CCols;
        for (auto& Col : C) {
          CCols.push_back(Col.data());
        }
        std::vector<double> Work(arraycore_detail::ProductWorkspace(Rows, Cols, Inner));
        arraycore_detail::ProductAccumulate(Rows, Cols, Inner, arraycore_detail::ColumnsView(AFlat.data(), Rows + 3),
                                     arraycore_detail::ColumnsView(BFlat.data(), Inner + 1),
                                     arraycore_detail::OutView(CCols.data()), Subtract, Work.data());
        EXPECT_TRUE(SameCells(C, PlainProduct(A, B, Subtract, &Start)));
      }
    }
  }
}

TEST_F(KernelPaths, TransposedAndStridedOperands) {
  // A given as the transpose of its stored block, B through every second
  // row of its columns from row 1: the same cells as the plain loop.
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    std::mt19937_64 Gen(5);
    const size_t Rows = 37, Cols = 23, Inner = 71;
    const TDouble2DArray A = RandomArray(Inner, Rows, Gen);
    const TDouble2DArray B = RandomArray(Cols, Inner, Gen);
    std::vector<double> AT(Rows * Inner), BStrided(Cols * (2 * Inner + 1), 1e300);
    for (size_t k = 0; k < Inner; ++k) {
      for (size_t r = 0; r < Rows; ++r) {
        AT[r * Inner + k] = A[k][r];
      }
    }
    for (size_t c = 0; c < Cols; ++c) {
      for (size_t k = 0; k < Inner; ++k) {
        BStrided[c * (2 * Inner + 1) + 1 + 2 * k] = B[c][k];
      }
    }
    arraycore_detail::TMatView BView = arraycore_detail::ColumnsView(BStrided.data(), 2 * Inner + 1);
    BView.Offset = 1;
    BView.Stride = 2;
    std::vector<double> C(Rows * Cols, 0.0);
    std::vector<double> Work(arraycore_detail::ProductWorkspace(Rows, Cols, Inner));
    arraycore_detail::ProductAccumulate(Rows, Cols, Inner, arraycore_detail::TransposedView(AT.data(), Inner), BView,
                                 arraycore_detail::OutView(C.data(), Rows), false, Work.data());
    TDouble2DArray Nested(Cols, TDoubleArray(Rows));
    for (size_t c = 0; c < Cols; ++c) {
      std::copy(C.begin() + static_cast<ptrdiff_t>(c * Rows), C.begin() + static_cast<ptrdiff_t>((c + 1) * Rows),
                Nested[c].begin());
    }
    EXPECT_TRUE(SameCells(Nested, PlainProduct(A, B, false)));
  }
}

TEST_F(KernelPaths, SpecialValuesFollowThePlainLoop) {
  // Signed zeros, infinities, NaN, subnormals: the products and sums of the
  // plain loop, cell by cell (0 + (−0) is +0, ∞ − ∞ is NaN).
  const double Inf = std::numeric_limits<double>::infinity();
  const double Tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<double> Values = {0.0, -0.0, 1.0, -1.0, Inf, -Inf, std::nan(""), Tiny, -3 * Tiny, 1e308};
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    std::mt19937_64 Gen(9);
    std::uniform_int_distribution<size_t> Pick(0, Values.size() - 1);
    TDouble2DArray A(40, TDoubleArray(41)), B(19, TDoubleArray(40));
    for (auto* M : {&A, &B}) {
      for (auto& Col : *M) {
        for (double& x : Col) {
          x = Values[Pick(Gen)];
        }
      }
    }
    TDouble2DArray C;
    ASSERT_EQ(MultiplyArrays(A, B, C), 0);
    EXPECT_TRUE(SameCells(C, PlainProduct(A, B, false)));
  }
}

TEST_F(KernelPaths, SharedProductsAreThePlainLoopOnEveryThreadCount) {
  // Large enough to be shared: cut by columns, and by rows when C is narrow.
  const std::vector<std::tuple<size_t, size_t, size_t>> Sizes = {
      {150, 141, 131}, {37, 300, 200}, {1000, 10, 300}, {301, 25, 290}};
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    std::mt19937_64 Gen(2718);
    for (const auto& [Rows, Cols, Inner] : Sizes) {
      SCOPED_TRACE(std::to_string(Rows) + ", " + std::to_string(Cols) + ", " + std::to_string(Inner));
      const TDouble2DArray A = RandomArray(Inner, Rows, Gen);
      const TDouble2DArray B = RandomArray(Cols, Inner, Gen);
      const TDouble2DArray Expected = PlainProduct(A, B, false);
      for (int32_t Threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(Threads) + " threads");
        TDouble2DArray C;
        ASSERT_EQ(MultiplyArrays(A, B, C, Threads), 0);
        EXPECT_TRUE(SameCells(C, Expected));
      }
    }
  }
}

/// The textbook Crout factorisation with partial pivoting, column by column:
/// each column receives the finished columns' terms in increasing k (zero
/// multipliers skipped), then the largest |value| from the diagonal down
/// (the later row on ties) is exchanged into place in every column, and
/// the cells below it are divided by it (unless it is zero).
struct TCrout {
  TDouble2DArray LU;  ///< [column][row], the rows in pivot order
  TIntArray Perm;
  double Sign = 1.0;
};
TCrout CroutFactors(const TDouble2DArray& A) {
  const size_t n = A.size();
  TCrout F{A, TIntArray(n), 1.0};
  for (size_t i = 0; i < n; ++i) F.Perm[i] = static_cast<int32_t>(i);
  for (size_t j = 0; j < n; ++j) {
    auto& Col = F.LU[j];
    for (size_t k = 0; k < j; ++k) {
      if (Col[k] == 0.0) continue;
      for (size_t i = k + 1; i < n; ++i) Col[i] = Col[i] - Col[k] * F.LU[k][i];
    }
    size_t p = j;
    double Best = -1.0;
    for (size_t i = j; i < n; ++i) {
      if (std::fabs(Col[i]) >= Best) {
        Best = std::fabs(Col[i]);
        p = i;
      }
    }
    if (p != j) {
      for (auto& Column : F.LU) std::swap(Column[p], Column[j]);
      std::swap(F.Perm[p], F.Perm[j]);
      F.Sign = -F.Sign;
    }
    if (Col[j] != 0.0) {
      for (size_t i = j + 1; i < n; ++i) Col[i] /= Col[j];
    }
  }
  return F;
}

TEST_F(KernelPaths, LUFactorsAreTheColumnByColumnOnesBitForBit) {
  // Orders past the column-by-column blocks and the recursion's cuts; a
  // matrix with zero cells and a singular one (zero multipliers, zero
  // pivots); one with −0 and one with an infinity (both factored column by
  // column, where the blocked order could differ).
  std::mt19937_64 Gen(1414);
  std::vector<std::pair<std::string, TDouble2DArray>> Cases;
  for (size_t n : {1, 16, 17, 40, 97, 130}) Cases.emplace_back("random " + std::to_string(n), RandomArray(n, n, Gen));
  TDouble2DArray Sparse = RandomArray(70, 70, Gen);
  for (size_t c = 0; c < 70; ++c) {
    for (size_t r = 0; r < 70; ++r) {
      if ((c * 7 + r * 3) % 5 != 0) Sparse[c][r] = 0.0;
    }
  }
  Cases.emplace_back("sparse", Sparse);
  TDouble2DArray Singular = RandomArray(60, 60, Gen);
  Singular[41] = Singular[3];
  Cases.emplace_back("singular", Singular);
  TDouble2DArray NegZero = RandomArray(50, 50, Gen);
  NegZero[10][20] = -0.0;
  Cases.emplace_back("minus zero", NegZero);
  TDouble2DArray Inf = RandomArray(50, 50, Gen);
  Inf[30][5] = std::numeric_limits<double>::infinity();
  Cases.emplace_back("infinity", Inf);
  for (TKernelPath Path : RunnablePaths()) {
    SCOPED_TRACE("path " + std::to_string(Path));
    ASSERT_TRUE(arraycore_detail::SetKernelPath(Path));
    for (const auto& [Name, A] : Cases) {
      SCOPED_TRACE(Name);
      const TCrout Expected = CroutFactors(A);
      TDouble2DArray L, U;
      TIntArray Perm;
      ASSERT_EQ(LUPdecomposition(A, L, U, Perm), 0);
      EXPECT_EQ(Perm, Expected.Perm);
      const size_t n = A.size();
      TDouble2DArray Packed(n, TDoubleArray(n));
      for (size_t c = 0; c < n; ++c) {
        for (size_t r = 0; r < n; ++r) Packed[c][r] = r <= c ? U[c][r] : L[c][r];
      }
      EXPECT_TRUE(SameCells(Packed, Expected.LU));
      double Det = Expected.Sign;
      for (size_t k = 0; k < n; ++k) Det *= Expected.LU[k][k];
      EXPECT_TRUE(SameValue(Determinant(A), Det));
    }
  }
}

TEST(ArraysKernels, RefusedWorkspaceLeavesTheResultUntouched) {
  // A 200 × 300 times 300 × 1000 product: its panels are too large for the
  // thread's cached workspace and come from the guarded storage.
  std::mt19937_64 Gen(3);
  const TDouble2DArray A = RandomArray(300, 200, Gen);
  const TDouble2DArray B = RandomArray(1000, 300, Gen);
  TDouble2DArray C = {{1.0, 2.0}};
  // Room for the 200 × 1000 result but not for the packed panels.
  SetStorageLimit(1000 * 200 * 8 + 1000 * 64);
  EXPECT_THROW_MSG(MultiplyArrays(A, B, C), EVexaError, "MultiplyArrays: not enough memory");
  SetStorageLimit(0);
  EXPECT_EQ(C, (TDouble2DArray{{1.0, 2.0}}));
}

}  // namespace
}  // namespace vexa
