// Multivariate routines of Vexa_math2 against numpy / scipy / mpmath values
// (tests/analysis/make_multivar_reference.py).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::TEventRecorder;
using vexa::testing::FillRows;
using vexa::testing::TMathStateTest;

#include "multivar_reference.inc"

// NaN is used as the automatic-threshold request in PseudoInverse and as bad input in CalcEigVec
// and Gauss2D.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Every cell of m against a row-major reference, relative to the largest
/// reference magnitude.
void ExpectRowsNear(const TMatrix& m, int Rows, int Cols, std::span<const double> Ref, double Tol) {
  ASSERT_EQ(m.NrOfRows(), Rows);
  ASSERT_EQ(m.NrOfColumns(), Cols);
  double Scale = 0.0;
  // The tolerance scales with the largest reference magnitude: with a largest value of 250 and Tol
  // 1e-14, each cell may differ by 2.5e-12. If every reference is zero, the match must be exact.
  for (double v : Ref) Scale = std::max(Scale, std::fabs(v));
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) {
      // Elem takes the column first and the row second, so reference row r and column c are read
      // as Elem(c + 1, r + 1).
      EXPECT_NEAR(m.Elem(c + 1, r + 1), Ref[static_cast<size_t>(r * Cols + c)], Tol * Scale)
          << "cell (" << c + 1 << ", " << r + 1 << ")";
    }
  }
}

class MultivarTest : public TMathStateTest {
protected:
  // The eigen store and the storage limit are shared state. They are cleared before the base
  // TearDown so that results or the lowered limit from one test do not reach the next.
  void TearDown() override {
    RemoveEigenMatrix();
    SetStorageLimit(0);
    TMathStateTest::TearDown();
  }
};

// ---------------------------------------------------------------- CalcCovar

TEST_F(MultivarTest, CalcCovarModesMatchReference) {
  TMatrix x(nullptr), cov(nullptr);
  FillRows(x, kCovDataRows, kCovDataCols, kCovData);
  const std::span<const double> Refs[] = {kCovMode0, kCovMode1, kCovMode2, kCovMode3, kCovMode4};
  for (int mode = 0; mode <= 4; ++mode) {
    // The matrix is resized to 4 × 4 before each mode.
    cov.Resize(4, 4);
    ASSERT_TRUE(CalcCovar(&x, &cov, 0, 0, 0, 0, mode)) << mode;
    ExpectRowsNear(cov, 4, 4, Refs[mode], 1e-14);
  }
  // Filling with 7 first proves that the unknown mode really writes 0 rather than leaving the
  // cells alone.
  cov.Fill(7.0);
  ASSERT_TRUE(CalcCovar(&x, &cov, 0, 0, 0, 0, 9));  // other modes give 0
  EXPECT_EQ(cov.Elem(2, 3), 0.0);
}

TEST_F(MultivarTest, CalcCovarOffsetDataAndInexactConstant) {
  TMatrix x(nullptr), cov(nullptr);
  FillRows(x, kOffsetDataRows, kOffsetDataCols, kOffsetData);
  cov.Resize(3, 3);
  ASSERT_TRUE(CalcCovar(&x, &cov, 0, 0, 0, 0, 1));
  ExpectRowsNear(cov, 3, 3, kOffsetCov, 1e-12);
  EXPECT_EQ(cov.Elem(3, 3), 0.0);  // a column of 0.1 has variance exactly 0
  ASSERT_TRUE(CalcCovar(&x, &cov, 0, 0, 0, 0, 2));
  // Mode 2 yields correlations, compared here with their own reference.
  ExpectRowsNear(cov, 3, 3, kOffsetCorr, 1e-12);
  EXPECT_EQ(cov.Elem(1, 3), 0.0);  // zero variance: 0 off the diagonal
  EXPECT_EQ(cov.Elem(3, 3), 1.0);
}

TEST_F(MultivarTest, CalcCovarRangesSizesAndFailures) {
  TMatrix x(nullptr), cov(nullptr);
  FillRows(x, kCovDataRows, kCovDataCols, kCovData);
  // Columns 2..3, rows 1..7 into a larger matrix: only the 2 × 2 block is written.
  cov.Resize(3, 3);
  cov.Fill(-5.0);
  ASSERT_TRUE(CalcCovar(&x, &cov, 3, 2, 0, 0, 1));  // reversed pair exchanged
  // The 2 × 2 block is written from cell (1, 1). Cell (1, 1) equals the variance of data column 2
  // in the full result, index 1·4 + 1, and cell (2, 1) equals the covariance of columns 2 and 3,
  // index 6.
  EXPECT_NEAR(cov.Elem(1, 1), kCovMode1[1 * 4 + 1], 1e-14);
  EXPECT_NEAR(cov.Elem(2, 1), kCovMode1[1 * 4 + 2], 1e-14);
  // Cells outside the block keep −5, and the matrix keeps its 3 × 3 size.
  EXPECT_EQ(cov.Elem(3, 3), -5.0);
  EXPECT_EQ(cov.NrOfColumns(), 3);
  // Identical columns give correlation 1 everywhere.
  TMatrix twin(nullptr);
  vexa::testing::SetCells(twin, {{1, 2, 4, 8}, {1, 2, 4, 8}});
  cov.Resize(2, 2);
  ASSERT_TRUE(CalcCovar(&twin, &cov, 0, 0, 0, 0, 2));
  EXPECT_DOUBLE_EQ(cov.Elem(1, 2), 1.0);
  // CovMat too small, one row, nullptr: false, untouched.
  TMatrix small(nullptr);
  small.Resize(3, 4);
  small.Fill(2.0);
  // The matrix has 3 columns for 4 variables, so the call fails without writing anything.
  EXPECT_FALSE(CalcCovar(&x, &small, 0, 0, 0, 0, 1));
  EXPECT_EQ(small.Elem(1, 1), 2.0);
  cov.Resize(4, 4);
  cov.Fill(3.0);
  // A row range from 2 to 2 holds a single object, so the call is rejected.
  EXPECT_FALSE(CalcCovar(&x, &cov, 0, 0, 2, 2, 1));
  EXPECT_EQ(cov.Elem(1, 1), 3.0);
  EXPECT_FALSE(CalcCovar(nullptr, &cov, 0, 0, 0, 0, 1));
  EXPECT_FALSE(CalcCovar(&x, nullptr, 0, 0, 0, 0, 1));
}

TEST_F(MultivarTest, CalcCovarProgressAndAbort) {
  TMatrix x(nullptr), cov(nullptr);
  FillRows(x, kCovDataRows, kCovDataCols, kCovData);
  cov.Resize(4, 4);
  int Calls = 0;
  AbortMathProc = true;  // cleared at the start
  MathFeedBackProc = [&](double) { ++Calls; };
  ASSERT_TRUE(CalcCovar(&x, &cov, 0, 0, 0, 0, 1));
  // With 4 variables there are 4·5/2 = 10 pairs with i ≤ j.
  EXPECT_EQ(Calls, 10);                 // one per pair i ≤ j
  // ProcStat counts 7 objects for the first pass plus 7 for each of the 10 pairs, 77 in all.
  EXPECT_DOUBLE_EQ(ProcStat, 7 + 70);   // n per object pass, n per pair
  cov.Fill(1.0);
  // The first progress call sets the abort flag, so the call returns false with cov still holding
  // 1.0.
  MathFeedBackProc = [&](double) { AbortMathProc = true; };
  EXPECT_FALSE(CalcCovar(&x, &cov, 0, 0, 0, 0, 1));
  EXPECT_EQ(cov.Elem(2, 2), 1.0);
}

// ---------------------------------------------------------------- eigen

/// Eigenpair k (1-based in the store) against a reference vector, sign-free.
void ExpectEigenVector(int32_t Index, std::span<const double> Ref, double Tol) {
  // An eigenvector is fixed only up to its sign, so the sign of its dot product with the reference
  // is used to align the two before the components are compared. Column 0 of the store holds the
  // eigenvalue and columns 1..n hold the vector.
  const auto n = static_cast<int32_t>(Ref.size());
  double Dot = 0.0;
  for (int32_t c = 1; c <= n; ++c) Dot += GetEigenResult(Index, c) * Ref[static_cast<size_t>(c - 1)];
  const double Sign = Dot < 0 ? -1.0 : 1.0;
  for (int32_t c = 1; c <= n; ++c) {
    EXPECT_NEAR(Sign * GetEigenResult(Index, c), Ref[static_cast<size_t>(c - 1)], Tol) << Index << "," << c;
  }
}

TEST_F(MultivarTest, CalcEigVecMatchesReference) {
  TMatrix s(nullptr);
  FillRows(s, kSymRows, kSymCols, kSym);
  ASSERT_TRUE(CalcEigVec(&s));
  ASSERT_EQ(GetEigenSize(), 5);
  // The store is unordered: find each reference value.
  for (int k = 0; k < 5; ++k) {
    int Found = 0;
    for (int i = 1; i <= 5; ++i) {
      // The reference eigenvalue is located by value within 1e-12. If two matches were found, the
      // later index would win.
      if (std::fabs(GetEigenResult(i, 0) - kSymValues[k]) < 1e-12) Found = i;
    }
    ASSERT_NE(Found, 0) << kSymValues[k];
    ExpectEigenVector(Found, std::span<const double>(kSymVectors + 5 * k, 5), 1e-12);
  }
  // Out of range and after removal: 0.
  EXPECT_EQ(GetEigenResult(0, 0), 0.0);
  EXPECT_EQ(GetEigenResult(6, 1), 0.0);
  EXPECT_EQ(GetEigenResult(1, 6), 0.0);
  EXPECT_EQ(GetEigenResult(1, -1), 0.0);
  RemoveEigenMatrix();
  EXPECT_EQ(GetEigenResult(1, 0), 0.0);
  EXPECT_EQ(GetEigenSize(), 0);
}

TEST_F(MultivarTest, CalcEigVecDiagonalShapesAndMemory) {
  TMatrix d(nullptr);
  vexa::testing::SetCells(d, {{2, 0, 0}, {0, -1, 0}, {0, 0, 5}});
  int Sweeps = 0;
  MathFeedBackProc = [&](double) { ++Sweeps; };
  ASSERT_TRUE(CalcEigVec(&d));
  EXPECT_EQ(Sweeps, 0);  // returns after the first check
  // For a diagonal input, the eigenvalues are stored in diagonal order.
  EXPECT_EQ(GetEigenResult(1, 0), 2.0);
  EXPECT_EQ(GetEigenResult(2, 0), -1.0);
  EXPECT_EQ(GetEigenResult(3, 0), 5.0);
  // Eigenvector 2 is the unit vector along the second axis.
  EXPECT_EQ(GetEigenResult(2, 2), 1.0);
  EXPECT_EQ(GetEigenResult(2, 1), 0.0);
  // Not square, nullptr: false, store unchanged.
  TMatrix r(nullptr);
  r.Resize(3, 2);
  EXPECT_FALSE(CalcEigVec(&r));
  EXPECT_FALSE(CalcEigVec(nullptr));
  // Both failed calls left the earlier diagonal result of size 3 in place.
  EXPECT_EQ(GetEigenSize(), 3);
  // Memory refused under a lowered limit.
  TMatrix big(nullptr);
  big.Resize(200, 200);
  // The limit is restored to 0 in TearDown.
  SetStorageLimit(100000);
  EXPECT_THROW_MSG(CalcEigVec(&big), EVexaMath2Error, "CalcEigVec: not enough memory");
}

TEST_F(MultivarTest, CalcEigVecAbortAndNaN) {
  TMatrix s(nullptr);
  FillRows(s, kSymRows, kSymCols, kSym);
  MathFeedBackProc = [&](double) { AbortMathProc = true; };
  EXPECT_FALSE(CalcEigVec(&s));
  EXPECT_EQ(GetEigenSize(), 5);  // partial results stored
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  TMatrix z(nullptr);
  vexa::testing::SetCells(z, {{1, kNaN}, {kNaN, 2}});
  EXPECT_FALSE(CalcEigVec(&z));  // never converges: 100 sweeps, then false
}

TEST_F(MultivarTest, CalcPrincCompOrdersScaledEigenvalues) {
  TMatrix x(nullptr);
  FillRows(x, kCovDataRows, kCovDataCols, kCovData);
  for (int mode : {1, 2}) {
    // Modes 1 and 2 here match the covariance and correlation modes of CalcCovar.
    ASSERT_TRUE(CalcPrincComp(&x, 0, 0, 0, 0, mode));
    const double* Values = mode == 1 ? kPcaValues1 : kPcaValues2;
    const double* Vectors = mode == 1 ? kPcaVectors1 : kPcaVectors2;
    for (int k = 0; k < 4; ++k) {
      // Unlike CalcEigVec, the results are compared in index order against the ordered reference
      // values.
      EXPECT_NEAR(GetEigenResult(k + 1, 0), Values[k], 1e-13) << mode;
      ExpectEigenVector(k + 1, std::span<const double>(Vectors + 4 * k, 4), 1e-10);
    }
  }
  // Unscaled: the raw covariance eigenvalues, their sum the trace.
  ASSERT_TRUE(CalcPrincComp(&x, 0, 0, 0, 0, 1, false));
  double Sum = 0.0;
  for (int k = 1; k <= 4; ++k) Sum += GetEigenResult(k, 0);
  // The indices 0, 5, 10 and 15 are the diagonal of the row-major 4 × 4 covariance matrix, so this
  // sum is the trace.
  EXPECT_NEAR(Sum, kCovMode1[0] + kCovMode1[5] + kCovMode1[10] + kCovMode1[15], 1e-13);
  // A row range from 3 to 3 is a single object.
  EXPECT_FALSE(CalcPrincComp(&x, 0, 0, 3, 3, 1));  // one row
  EXPECT_FALSE(CalcPrincComp(nullptr, 0, 0, 0, 0, 1));
}

// ---------------------------------------------------------------- scatter matrices

TEST_F(MultivarTest, ClassScatterMatricesMatchReference) {
  // There are two variables, each a row of 7 objects read from kScData at offsets 0 and 7.
  TDouble2DArray Data = {TDoubleArray(kScData, kScData + 7), TDoubleArray(kScData + 7, kScData + 14)};
  TIntArray Classes(kScClasses, kScClasses + 7);
  int32_t NumClasses = 0;
  TIntArray Counts;
  TDouble2DArray Means, Vars, Sb, Sw;
  ASSERT_EQ(ClassScatterMatrices(Data, Classes, NumClasses, Counts, Means, Vars, Sb, Sw), 0);
  EXPECT_EQ(NumClasses, 3);
  // The class counts 3, 3 and 1 add up to the 7 objects.
  EXPECT_EQ(Counts, (TIntArray{3, 3, 1}));
  for (size_t v = 0; v < 2; ++v) {
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(Means[v][k], kScMeans[v * 3 + k], 1e-14);
      EXPECT_NEAR(Vars[v][k], kScVars[v * 3 + k], 1e-14);  // one member: 0
    }
    for (size_t w = 0; w < 2; ++w) {
      // Sb and Sw are both 2 × 2, one row and one column per variable.
      EXPECT_NEAR(Sb[v][w], kScSb[v * 2 + w], 1e-12);
      EXPECT_NEAR(Sw[v][w], kScSw[v * 2 + w], 1e-12);
    }
  }
}

TEST_F(MultivarTest, ClassScatterMatricesStatuses) {
  const TDouble2DArray Data = {{1, 2, 3}, {4, 5, 6}};
  struct Case {
    TDouble2DArray Data;
    TIntArray Classes;
    int32_t Status;
  };
  // Class numbers 0, and 4 among 3 objects, give -2. When a class below the largest one used has
  // no member, the result is -3: class 2 in {1, 3, 3} and class 1 in {2, 2, 2}.
  const Case Cases[] = {
      {Data, {1, 1}, -1},          // a class number per object missing
      {{}, {}, -1},                // empty
      {{{1, 2, 3}, {4, 5}}, {1, 1, 2}, -1},  // ragged
      {Data, {1, 0, 2}, -2},
      {Data, {1, 4, 2}, -2},
      {Data, {1, 3, 3}, -3},
      {Data, {2, 2, 2}, -3},
  };
  for (const Case& c : Cases) {
    // The outputs start with sentinel values and must keep them after every failing call.
    int32_t NumClasses = 77;
    TIntArray Counts = {9};
    TDouble2DArray Means = {{9}}, Vars, Sb, Sw;
    EXPECT_EQ(ClassScatterMatrices(c.Data, c.Classes, NumClasses, Counts, Means, Vars, Sb, Sw), c.Status);
    EXPECT_EQ(NumClasses, 77);
    EXPECT_EQ(Counts, TIntArray{9});
    EXPECT_EQ(Means, (TDouble2DArray{{9}}));
  }
}

// ---------------------------------------------------------------- pseudo-inverse

TEST_F(MultivarTest, PseudoInverseTallWideRankDeficientSquare) {
  struct Case {
    const char* Name;
    int Rows, Cols;
    const double* A;
    int PRows, PCols;
    const double* P;
  };
  const Case Cases[] = {
      {"tall", kTallRows, kTallCols, kTall, kTallPInvRows, kTallPInvCols, kTallPInv},
      {"wide", kWideRows, kWideCols, kWide, kWidePInvRows, kWidePInvCols, kWidePInv},
      {"rank-deficient", kRankDefRows, kRankDefCols, kRankDef, kRankDefPInvRows, kRankDefPInvCols, kRankDefPInv},
      {"square", kSquareRows, kSquareCols, kSquare, kSquareInvRows, kSquareInvCols, kSquareInv},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    TMatrix a(nullptr), p(nullptr);
    FillRows(a, c.Rows, c.Cols, std::span<const double>(c.A, static_cast<size_t>(c.Rows * c.Cols)));
    ASSERT_TRUE(PseudoInverse(&a, &p, 0.0));
    ExpectRowsNear(p, c.PRows, c.PCols, std::span<const double>(c.P, static_cast<size_t>(c.PRows * c.PCols)),
                   1e-13);
    // A NaN threshold must give the same result as a threshold of 0 for all four shapes.
    ASSERT_TRUE(PseudoInverse(&a, &p, kNaN));  // NaN: the automatic threshold
    ExpectRowsNear(p, c.PRows, c.PCols, std::span<const double>(c.P, static_cast<size_t>(c.PRows * c.PCols)),
                   1e-13);
  }
}

TEST_F(MultivarTest, PseudoInverseThresholdsAndFailures) {
  // A zero singular value is never inverted, also with a negative threshold.
  TMatrix a(nullptr), p(nullptr);
  vexa::testing::SetCells(a, {{1, 0}, {0, 0}});
  ASSERT_TRUE(PseudoInverse(&a, &p, -1.0));
  // The singular values are 1 and 0. Only the 1 is inverted, so the result equals the input.
  EXPECT_EQ(vexa::testing::CellsOf(p), (vexa::testing::TCols{{1, 0}, {0, 0}}));
  // A threshold above every singular value gives the zero matrix.
  vexa::testing::SetCells(a, {{2, 0}, {0, 3}});
  // A threshold of 10 is above both singular values, 2 and 3.
  ASSERT_TRUE(PseudoInverse(&a, &p, 10.0));
  EXPECT_EQ(vexa::testing::CellsOf(p), (vexa::testing::TCols{{0, 0}, {0, 0}}));
  // Abort: false, PInv unchanged.
  p.Fill(4.0);
  MathFeedBackProc = [&](double) { AbortMathProc = true; };
  EXPECT_FALSE(PseudoInverse(&a, &p, 0.0));
  EXPECT_EQ(p.Elem(1, 1), 4.0);
  EXPECT_FALSE(PseudoInverse(nullptr, &p, 0.0));
  EXPECT_FALSE(PseudoInverse(&a, nullptr, 0.0));
}

// ---------------------------------------------------------------- Mahalanobis

TEST_F(MultivarTest, MahalanobisDistanceAndMessages) {
  TMatrix ic(nullptr);
  FillRows(ic, kInvCovRows, kInvCovCols, kInvCov);
  TVector a(nullptr), b(nullptr);
  a.Resize(3);
  b.Resize(3);
  for (int i = 0; i < 3; ++i) {
    a.SetElem(i + 1, kMahaA[i]);
    b.SetElem(i + 1, kMahaB[i]);
  }
  // The tolerance is relative to the reference distance.
  EXPECT_NEAR(MahalanobisDistance(&a, &b, &ic), kMahaDist, 1e-13 * kMahaDist);
  EXPECT_EQ(MahalanobisDistance(&a, &a, &ic), 0.0);
  TVector c(nullptr);
  c.Resize(2);
  // The vector sizes are 3 and 2.
  EXPECT_THROW_MSG(MahalanobisDistance(&a, &c, &ic), EVexaMath2Error,
                   "MahalanobisDistance: dimensions of vectors do not match");
  TMatrix rect(nullptr);
  rect.Resize(3, 2);
  // A 3 × 2 matrix is not square, which is checked before its size is compared with the vectors.
  EXPECT_THROW_MSG(MahalanobisDistance(&a, &b, &rect), EVexaMath2Error,
                   "MahalanobisDistance: inverse covariance matrix is not quadratric");
  TMatrix two(nullptr);
  two.Resize(2, 2);
  EXPECT_THROW_MSG(MahalanobisDistance(&a, &b, &two), EVexaMath2Error,
                   "MahalanobisDistance: dimension of vectors and inverse covariance matrix do not match");
  ic.Fill(0.0);
  ic.FillDiag(-1.0);
  EXPECT_THROW_MSG(MahalanobisDistance(&a, &b, &ic), EVexaMath2Error,
                   "MahalanobisDistance: the inverse covariance matrix must be symmetric and positive definite");
}

// ---------------------------------------------------------------- ranks

TEST_F(MultivarTest, CalcRanksWithTiesAliasedAndNaN) {
  constexpr int n = static_cast<int>(std::size(kRankData));
  TVector d(nullptr), r(nullptr);
  d.Resize(n);
  for (int i = 0; i < n; ++i) d.SetElem(i + 1, kRankData[i]);
  // The return value is the tie term from the reference, not a rank.
  EXPECT_EQ(CalcRanks(&d, &r), kRankTies);
  ASSERT_EQ(r.NrOfElem(), n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(r.Elem(i + 1), kRankRef[i]) << i;
  // Ranks = Data: ranked from a temporary copy.
  EXPECT_EQ(CalcRanks(&d, &d), kRankTies);
  for (int i = 0; i < n; ++i) EXPECT_EQ(d.Elem(i + 1), kRankRef[i]) << i;
  // Without ties 0; NaN last.
  TVector e(nullptr);
  e.Resize(3);
  e.SetElem(1, kNaN);
  e.SetElem(2, 5.0);
  e.SetElem(3, -1.0);
  // Without ties the result is 0. The NaN is ranked last, so the ranks are 3, 2 and 1 for NaN, 5
  // and −1.
  EXPECT_EQ(CalcRanks(&e, &r), 0.0);
  EXPECT_EQ(r.Elem(1), 3.0);
  EXPECT_EQ(r.Elem(2), 2.0);
  EXPECT_EQ(r.Elem(3), 1.0);
  // A null Data pointer gives 0.
  EXPECT_EQ(CalcRanks(nullptr, &r), 0.0);
}

// ---------------------------------------------------------------- kernels and curves

TEST_F(MultivarTest, GaussKernels) {
  TVector a(nullptr), b(nullptr);
  a.Resize(3);
  b.Resize(2);
  a.SetElem(1, 1.0);
  a.SetElem(2, 2.0);
  a.SetElem(3, 100.0);  // beyond v2: not counted
  b.SetElem(1, 0.5);
  b.SetElem(2, 3.0);
  // Only the first two elements are compared: (1 − 0.5)² + (2 − 3)² = 1.25, divided by σ² = 4.
  EXPECT_DOUBLE_EQ(CalcGaussKernel(&a, &b, 2.0), std::exp(-(0.25 + 1.0) / 4.0));
  // The exponent would be −1.25 / 0.0001 = −12500, which is capped at −20.
  EXPECT_DOUBLE_EQ(CalcGaussKernel(&a, &b, 0.01), std::exp(-20.0));  // capped
  EXPECT_EQ(CalcGaussKernel(&a, &b, 0.0), std::exp(-20.0));
  // With identical vectors the distance is 0, so even σ = 0 gives exactly 1.
  EXPECT_EQ(CalcGaussKernel(&b, &b, 0.0), 1.0);
  TMatrix m(nullptr);
  vexa::testing::SetRows(m, {{9, 9}, {0.5, 3.0}});
  // Row 2 of m equals b, so the matrix form gives the same value as the vector form.
  EXPECT_DOUBLE_EQ(CalcGaussKernelMat(&a, &m, 2, 2.0), std::exp(-(0.25 + 1.0) / 4.0));
  EXPECT_EQ(CalcGaussKernelMat(&b, &m, 2, 0.0), 1.0);
  EXPECT_EQ(CalcGaussKernel(nullptr, &b, 1.0), 0.0);
}

TEST_F(MultivarTest, SyntheticCurves) {
  TDoubleArray d(5, 7.0);
  // An empty peak list gives -1, and a 2-element array gives -2.
  EXPECT_EQ(CreateGaussianPeaks({}, d), -1);
  TDoubleArray two(2);
  EXPECT_EQ(CreateGaussianPeaks({{1, 1, 1}}, two), -2);
  // Each peak is a triple: {2, 1.5, 3} gives 3·exp(−((i − 2)/1.5)²). The width-0 peak {4, 0, 10}
  // adds 10 only at position 4, and the earlier 7.0 values are overwritten.
  ASSERT_EQ(CreateGaussianPeaks({{2.0, 1.5, 3.0}, {4.0, 0.0, 10.0}}, d), 0);
  ASSERT_EQ(d.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    const double u = (i - 2.0) / 1.5;
    EXPECT_DOUBLE_EQ(d[static_cast<size_t>(i - 1)], 3.0 * std::exp(-u * u) + (i == 4 ? 10.0 : 0.0)) << i;
  }
  TDouble2DArray g(3, TDoubleArray(4));
  // A width of 0 or NaN gives -1; an array too thin or ragged gives -2.
  EXPECT_EQ(Gauss2D(2, 3, 0.0, 1.0, g), -1);
  EXPECT_EQ(Gauss2D(2, 3, kNaN, 1.0, g), -1);
  TDouble2DArray thin(3, TDoubleArray(1));
  EXPECT_EQ(Gauss2D(2, 3, 1.0, 1.0, thin), -2);
  TDouble2DArray ragged = {{0, 0}, {0, 0, 0}};
  EXPECT_EQ(Gauss2D(1, 1, 1.0, 1.0, ragged), -2);
  ASSERT_EQ(Gauss2D(2, 3, 1.5, 4.0, g), 0);
  // The centre (2, 3) is 1-based, so it lands on g[1][2] with the full height 4.
  EXPECT_DOUBLE_EQ(g[1][2], 4.0);
  // g[0][3] is the 1-based cell (1, 4), at squared distance 1 + 1 = 2 from the centre, divided by
  // 1.5² = 2.25.
  EXPECT_DOUBLE_EQ(g[0][3], 4.0 * std::exp(-2.0 / 2.25));
  TDoubleArray s(4);
  EXPECT_EQ(CreateSigmoidArray(two, 1, 0, 1, 1), -1);
  ASSERT_EQ(CreateSigmoidArray(s, 2.0, 0.5, 3.0, 2), 0);
  for (int i = 1; i <= 4; ++i) {
    // Value i is 3 / (1 + e^(−2(i − 2))) + 0.5, so position 2 gets 3/2 + 0.5 = 2.
    EXPECT_DOUBLE_EQ(s[static_cast<size_t>(i - 1)], 3.0 / (1.0 + std::exp(-2.0 * (i - 2))) + 0.5);
  }
}

TEST_F(MultivarTest, CheckParanthInExp) {
  // A balanced or empty text gives 0, and unclosed '(' are counted: "a(b(c(" gives 3. An excess
  // ')' gives its negative 1-based position: −6 in "(a+b))" and −1 in ")(".
  const std::pair<std::string, int32_t> Cases[] = {
      {"(a+b))", -6}, {"((a)", 1}, {"", 0}, {"f(x)*(y-(z))", 0}, {")(", -1}, {"a(b(c(", 3},
  };
  for (const auto& [Text, Result] : Cases) EXPECT_EQ(CheckParanthInExp(Text), Result) << Text;
}

}  // namespace
