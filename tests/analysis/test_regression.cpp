// Regression helpers of Vexa_math2 against numpy values
// (tests/analysis/make_multivar_reference.py).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::FillRows;
using vexa::testing::TMathStateTest;

#include "multivar_reference.inc"

// Compares a 1-based TVector with a 0-based reference. The tolerance is relative when |Ref|
// exceeds 1 and absolute otherwise: Tol 1e-12 allows 1e-10 around 100 but 1e-12 around 0.5.
void ExpectVector(const TVector& v, std::span<const double> Ref, double Tol) {
  ASSERT_EQ(v.NrOfElem(), static_cast<int32_t>(Ref.size()));
  for (size_t i = 0; i < Ref.size(); ++i)
    EXPECT_NEAR(v.Elem(static_cast<int32_t>(i + 1)), Ref[i], Tol * std::max(1.0, std::fabs(Ref[i]))) << i;
}

using RegressionTest = TMathStateTest;

TEST_F(RegressionTest, SingValDecompSortedAndReconstructs) {
  TMatrix a(nullptr), v(nullptr);
  // kRegData stores the rows back to back, kRegDataCols values each, so cell (r, c) sits at (r -
  // 1) * kRegDataCols + c - 1.
  FillRows(a, kRegDataRows, kRegDataCols, kRegData);
  TVector w(nullptr);
  // w must match kRegSingular element by element, so the order of the singular values is checked
  // as well as their values.
  ASSERT_TRUE(SingValDecomp(&a, &v, &w));
  ExpectVector(w, kRegSingular, 1e-13);
  // U·diag(w)·Vᵀ gives the data back.
  for (int r = 1; r <= kRegDataRows; ++r)
    for (int c = 1; c <= kRegDataCols; ++c) {
      double s = 0;
      // Elem takes (column, row). a.Elem(k, r) is U at row r, column k, read from the overwritten
      // a; v.Elem(k, c) is V at row c, column k. The sum is therefore entry (r, c) of U·diag(w)·Vᵀ
      // over the 4 columns.
      for (int k = 1; k <= 4; ++k) s += a.Elem(k, r) * w.Elem(k) * v.Elem(k, c);
      EXPECT_NEAR(s, kRegData[(r - 1) * kRegDataCols + c - 1], 1e-12);
    }
  // Solving with the factors is the least-squares solution.
  TMatrix x(nullptr), u(nullptr), vv(nullptr);
  FillRows(x, kRegDataRows, kRegDataCols, kRegData);
  // Column 4 is the response, and the first three columns remain as predictors.
  x.RemoveColumn(4);
  TVector ww(nullptr), b(nullptr), sol(nullptr), se(nullptr);
  b.Resize(kRegDataRows);
  for (int r = 1; r <= kRegDataRows; ++r) b.SetElem(r, kRegData[(r - 1) * 4 + 3]);
  ASSERT_TRUE(SingValDecomp(&x, &vv, &ww));
  // Solving uses x, vv and ww as the decomposition left them, so the decomposition has to run
  // first.
  ASSERT_TRUE(SingValEquSolve(&x, &vv, &ww, &b, &sol, &se));
  ExpectVector(sol, kMlrCoeffs, 1e-12);
  // Unfit sizes and nullptr.
  TVector shortB(nullptr);
  shortB.Resize(3);
  // A right-hand side of 3 elements does not match the row count and is refused.
  EXPECT_FALSE(SingValEquSolve(&x, &vv, &ww, &shortB, &sol, &se));
  EXPECT_FALSE(SingValEquSolve(nullptr, &vv, &ww, &b, &sol, &se));
  EXPECT_FALSE(SingValDecomp(nullptr, &vv, &ww));
}

TEST_F(RegressionTest, SingValDecompAbortLeavesAll) {
  TMatrix a(nullptr), v(nullptr);
  FillRows(a, kRegDataRows, kRegDataCols, kRegData);
  TVector w(nullptr);
  // The progress hook raises the abort flag on its first call, so the decomposition stops and
  // returns false.
  MathFeedBackProc = [](double) { AbortMathProc = true; };
  EXPECT_FALSE(SingValDecomp(&a, &v, &w));
  // After the abort, a's first cell still holds its input value and v keeps its single column.
  EXPECT_EQ(a.Elem(1, 1), 1.0);
  EXPECT_EQ(v.NrOfColumns(), 1);
}

TEST_F(RegressionTest, MultiLinRegBothForms) {
  TMatrix x(nullptr);
  FillRows(x, kRegDataRows, kRegDataCols, kRegData);
  TMatrix x3(nullptr);
  // The clone keeps x whole for the second form, which picks its own columns by index.
  x3.Clone(&x);
  x3.RemoveColumn(4);
  TVector y(nullptr), c(nullptr), sd(nullptr);
  y.Resize(kRegDataRows);
  for (int r = 1; r <= kRegDataRows; ++r) y.SetElem(r, kRegData[(r - 1) * 4 + 3]);
  bool Err = true;
  MultiLinReg(&x3, &y, &c, &sd, Err);
  EXPECT_FALSE(Err);
  ExpectVector(c, kMlrCoeffs, 1e-12);
  ExpectVector(sd, kMlrStdDevs, 1e-11);
  double R2 = 0, s = 0, F = 0;
  // This form takes predictor columns 1 and 3 of x with column 4 as the response. It also returns
  // R², s and F.
  MultiLinReg(&x, TIntArray{1, 3}, 4, true, R2, s, F, &c, &sd, Err);
  EXPECT_FALSE(Err);
  ExpectVector(c, kMlr2Coeffs, 1e-12);
  ExpectVector(sd, kMlr2StdDevs, 1e-11);
  EXPECT_NEAR(R2, kMlr2Stats[0], 1e-13);
  EXPECT_NEAR(s, kMlr2Stats[1], 1e-12);
  EXPECT_NEAR(F, kMlr2Stats[2], 1e-9 * kMlr2Stats[2]);
  // Failures: Y length, fewer rows than columns, nullptr; a dependent column.
  TVector y3(nullptr);
  y3.Resize(3);
  Err = false;
  MultiLinReg(&x3, &y3, &c, &sd, Err);
  EXPECT_TRUE(Err);
  Err = false;
  MultiLinReg(nullptr, &y, &c, &sd, Err);
  EXPECT_TRUE(Err);
  TMatrix dep(nullptr);
  // The second column is twice the first, so the design has rank 1.
  vexa::testing::SetCells(dep, {{1, 2, 3, 4}, {2, 4, 6, 8}});
  TVector y4(nullptr);
  y4.Resize(4);
  y4.FillSerial(1, 1);
  MultiLinReg(&dep, &y4, &c, &sd, Err);
  EXPECT_TRUE(Err);  // discarded singular value, minimum-norm solution still given
  // With y = 1, 2, 3, 4, the fit needs c1 + 2·c2 = 1. The minimum-norm choice is (1, 2)/5 = (0.2,
  // 0.4).
  EXPECT_NEAR(c.Elem(1), 0.2, 1e-13);
  EXPECT_NEAR(c.Elem(2), 0.4, 1e-13);
  Err = false;
  // Column 9 does not exist, which sets Err.
  MultiLinReg(&x, TIntArray{9}, 4, true, R2, s, F, &c, &sd, Err);
  EXPECT_TRUE(Err);
}

TEST_F(RegressionTest, RidgeRegressionAndStandardised) {
  TMatrix x(nullptr);
  FillRows(x, kRegDataRows, kRegDataCols, kRegData);
  x.RemoveColumn(4);
  TVector y(nullptr), c(nullptr), cs(nullptr);
  y.Resize(kRegDataRows);
  for (int r = 1; r <= kRegDataRows; ++r) y.SetElem(r, kRegData[(r - 1) * 4 + 3]);
  bool Err = true;
  RidgeReg(&x, &y, 2.5, &c, Err);
  EXPECT_FALSE(Err);
  ExpectVector(c, kRidge, 1e-12);
  RidgeRegStd(&x, &y, 2.5, &cs, &c, Err);
  EXPECT_FALSE(Err);
  ExpectVector(cs, kRidgeStd, 1e-12);
  ExpectVector(c, kRidgeStdRaw, 1e-12);
  // A negative or NaN ridge parameter sets Err and leaves c as it was, as the 7s show.
  for (double Bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
    c.Fill(7);
    RidgeReg(&x, &y, Bad, &c, Err);
    EXPECT_TRUE(Err);
    EXPECT_EQ(c.Elem(1), 7.0);
  }
}

TEST_F(RegressionTest, VarInflatFactor) {
  TMatrix x(nullptr);
  FillRows(x, kRegDataRows, kRegDataCols, kRegData);
  TDoubleArray vif;
  std::vector<int32_t> Percent;
  // The callback receives a percentage after each column: 100·k/3, truncated, gives 33, 66 and
  // 100.
  VarInflatFactor(&x, TIntArray{1, 2, 3}, vif, [&](TObject*, int32_t p) { Percent.push_back(p); });
  ASSERT_EQ(vif.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(vif[i], kVif[i], 1e-10 * kVif[i]);
  EXPECT_EQ(Percent, (std::vector<int32_t>{33, 66, 100}));
  TMatrix dep(nullptr);
  vexa::testing::SetCells(dep, {{1, 2, 3, 5}, {2, 4, 6, 10}});
  // An empty column list takes every column, here 2. The second column is twice the first, so the
  // first factor is infinite.
  VarInflatFactor(&dep, {}, vif, nullptr);
  ASSERT_EQ(vif.size(), 2u);
  EXPECT_EQ(vif[0], std::numeric_limits<double>::infinity());
}

TEST_F(RegressionTest, SimPLSMatchesNipalsPls1) {
  TMatrix x(nullptr), y(nullptr);
  FillRows(x, kRegDataRows, kRegDataCols, kRegData);
  // Resize takes columns first, so y is one column of kRegDataRows rows.
  y.Resize(1, kRegDataRows);
  for (int r = 1; r <= kRegDataRows; ++r) y.SetElem(1, r, kRegData[(r - 1) * 4 + 3]);
  x.RemoveColumn(4);
  TMatrix w(nullptr), t(nullptr), p(nullptr), q(nullptr), b(nullptr);
  ASSERT_TRUE(SimPLS(&x, &y, 2, true, &w, &t, &p, &q, &b));
  ASSERT_EQ(b.NrOfColumns(), 1);
  ASSERT_EQ(b.NrOfRows(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(b.Elem(1, i), kPls2Std[i - 1], 1e-12) << i;
  EXPECT_EQ(w.NrOfColumns(), 2);
  EXPECT_EQ(t.NrOfRows(), kRegDataRows);
  // Scores are orthonormal.
  double tt = 0, t12 = 0;
  for (int r = 1; r <= kRegDataRows; ++r) {
    tt += t.Elem(1, r) * t.Elem(1, r);
    t12 += t.Elem(1, r) * t.Elem(2, r);
  }
  EXPECT_NEAR(tt, 1.0, 1e-13);
  EXPECT_NEAR(t12, 0.0, 1e-13);
  // Components clamped to p: centred data give the least-squares slopes.
  ASSERT_TRUE(SimPLS(&x, &y, 50, false, &w, &t, &p, &q, &b));
  EXPECT_EQ(w.NrOfColumns(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(b.Elem(1, i), kPls3Centred[i - 1], 1e-10) << i;  // collinear columns (VIF 44)
  TMatrix shortY(nullptr);
  shortY.Resize(1, 3);
  // A Y of 3 rows does not match the rows of X.
  EXPECT_FALSE(SimPLS(&x, &shortY, 2, true, &w, &t, &p, &q, &b));
  EXPECT_FALSE(SimPLS(nullptr, &y, 2, true, &w, &t, &p, &q, &b));
}

TEST_F(RegressionTest, VertexCompAnalysisFindsThePurePixels) {
  // Three spectra of 5 bands mixed with weights that sum to 1; rows 7, 19
  // and 33 are pure.
  const double Spectra[3][5] = {{1.0, 0.8, 0.3, 0.1, 0.05}, {0.1, 0.4, 0.9, 0.6, 0.2}, {0.3, 0.2, 0.1, 0.5, 1.0}};
  TMatrix x(nullptr);
  x.Resize(5, 40);
  std::vector<std::array<double, 3>> Mix(40);
  for (int r = 1; r <= 40; ++r) {
    // a lies in [0.1, 0.9], b takes between 0.15 and 0.85 of the remainder, and the third weight
    // takes the rest. The three weights are positive and sum to 1.
    const double a = 0.1 + 0.8 * std::fabs(std::sin(1.3 * r)), b = (1 - a) * (0.15 + 0.7 * std::fabs(std::cos(0.7 * r)));
    std::array<double, 3> m = {a, b, 1 - a - b};
    if (r == 7) m = {1, 0, 0};
    if (r == 19) m = {0, 1, 0};
    if (r == 33) m = {0, 0, 1};
    Mix[size_t(r - 1)] = m;
    // x has 5 columns (bands) and 40 rows (pixels). Each row mixes the three spectra with that
    // row's weights.
    for (int c = 1; c <= 5; ++c)
      x.SetElem(c, r, m[0] * Spectra[0][c - 1] + m[1] * Spectra[1][c - 1] + m[2] * Spectra[2][c - 1]);
  }
  for (bool Low : {false, true}) {
    SCOPED_TRACE(Low);
    TMatrix e(nullptr), ab(nullptr);
    TIntVector ix(nullptr);
    ASSERT_TRUE(VertexCompAnalysis(&x, 3, Low, &e, &ix, &ab));
    std::set<int> Found;
    // A set is used because the order in which endmembers come back is not fixed.
    for (int k = 1; k <= 3; ++k) Found.insert(ix.Elem(k));
    EXPECT_EQ(Found, (std::set<int>{7, 19, 33}));
    ASSERT_EQ(ab.NrOfColumns(), 3);
    ASSERT_EQ(ab.NrOfRows(), 40);
    for (int k = 1; k <= 3; ++k) {
      const int which = ix.Elem(k) == 7 ? 0 : ix.Elem(k) == 19 ? 1 : 2;
      // A pure row equals its spectrum exactly, so band 2 of each endmember is compared with ==.
      EXPECT_EQ(e.Elem(2, k), Spectra[which][1]);
      for (int r = 1; r <= 40; ++r) EXPECT_NEAR(ab.Elem(k, r), Mix[size_t(r - 1)][size_t(which)], 1e-12);
    }
  }
  TMatrix e(nullptr), ab(nullptr);
  TIntVector ix(nullptr);
  // 6 endmembers exceed the 5 bands, and 0 asks for none; both are refused.
  EXPECT_FALSE(VertexCompAnalysis(&x, 6, false, &e, &ix, &ab));
  EXPECT_FALSE(VertexCompAnalysis(&x, 0, false, &e, &ix, &ab));
  EXPECT_FALSE(VertexCompAnalysis(nullptr, 3, false, &e, &ix, &ab));
}

TEST_F(RegressionTest, ExtractVarNames) {
  // Names come in first-seen order without repeats. Function names before '(' (even after a space)
  // and numbers such as 1.5e-3 and 2E5 are skipped. A lone e is a name, and 3x yields x.
  const std::pair<std::string, std::vector<std::string>> Cases[] = {
      {"a*sin(x) + b_2*x - 1.5e-3*a", {"a", "x", "b_2"}},
      {"exp (t) + 2E5 + e", {"t", "e"}},
      {"", {}},
      {"_v1+v1*3x", {"_v1", "v1", "x"}},
  };
  for (const auto& [Text, Names] : Cases) {
    // Got starts non-empty, so the check shows ExtractVarNames replaces its contents rather than
    // appending to them.
    std::vector<std::string> Got = {"old"};
    ExtractVarNames(Text, Got);
    EXPECT_EQ(Got, Names) << Text;
  }
}

}  // namespace
