// Cell statistics, standardising, contingency tables, covariance and
// reshaping of the data table. Numbers are checked against
// ops_reference.inc (exact rational sums by make_ops_reference.py).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "support/VexaTestKit.h"
#include "TableModel.h"

namespace {

#include "ops_reference.inc"

using namespace vexa;
using vexa::testing::TTableEvents;

// FillReference fills the table with the sizes, scale types, values and states of
// ops_reference.inc, so the table matches the data the exact sums were computed from.
void FillReference(TDataTable& t) {
  t.Resize(ops_ref::kNc, ops_ref::kNr);
  for (int c = 1; c <= ops_ref::kNc; ++c) {
    t.SetMScaleType(c, static_cast<TMScaleType>(ops_ref::kScale[c - 1]));
    for (int r = 1; r <= ops_ref::kNr; ++r) {
      t.NumericData()->SetElem(c, r, ops_ref::kValues[c - 1][r - 1]);
      t.SetCellState(c, r, ops_ref::kStates[c - 1][r - 1]);
    }
  }
}

/// Relative closeness for values computed in a different order than the reference.
void ExpectClose(double Actual, double Ref, double Rel = 1e-13) {
  // The tolerance scales with the reference but never drops below Rel itself, so results near zero
  // are compared absolutely.
  EXPECT_NEAR(Actual, Ref, Rel * std::max(1.0, std::fabs(Ref))) << "reference " << Ref;
}

// Each reference range is checked twice over: with mask 0 the NumCells functions are used,
// otherwise the Marked functions with that mask. Every function must report the same cell count n.
// Minimum and maximum are compared exactly because picking a value involves no arithmetic.
// Quartiles report success only when there is at least one cell.
TEST(DataTableStats, RangesAgainstExactReference) {
  TDataTable t(nullptr);
  FillReference(t);
  for (const auto& e : ops_ref::kRangeStats) {
    SCOPED_TRACE(::testing::Message() << e.lc << "," << e.lr << "," << e.hc << "," << e.hr << " mask " << e.mask);
    double Mean = -1, Var = -1, Lo = 0, Hi = 0, Q1 = -1, Q2 = -1, Q3 = -1;
    int32_t n1 = -1, n2 = -1, n3 = -1;
    const bool Marked = e.mask != 0;
    const auto m = static_cast<uint8_t>(e.mask);
    const int32_t n = Marked ? t.MeanVarOfMarkedCells(e.lc, e.lr, e.hc, e.hr, m, Mean, Var)
                             : t.MeanVarOfNumCells(e.lc, e.lr, e.hc, e.hr, Mean, Var);
    EXPECT_EQ(n, e.n);
    ExpectClose(Mean, e.mean);
    ExpectClose(Var, e.var, 1e-9);  // the 1e6 column: cancellation of the reference's formula is exact, ours shifted
    const double Sum = Marked ? t.SumOfMarkedCells(e.lc, e.lr, e.hc, e.hr, m, n1) : t.SumOfNumCells(e.lc, e.lr, e.hc, e.hr, n1);
    const double Sq = Marked ? t.SumOfSquaredMarkedCells(e.lc, e.lr, e.hc, e.hr, m, n2)
                             : t.SumOfSquaredNumCells(e.lc, e.lr, e.hc, e.hr, n2);
    ExpectClose(Sum, e.sum);
    ExpectClose(Sq, e.sumsq);
    EXPECT_EQ(n1, e.n);
    EXPECT_EQ(n2, e.n);
    EXPECT_EQ(Marked ? t.MinMaxOfMarkedCells(e.lc, e.lr, e.hc, e.hr, m, Lo, Hi)
                     : t.MinMaxOfNumCells(e.lc, e.lr, e.hc, e.hr, Lo, Hi),
              e.n);
    EXPECT_EQ(Lo, e.min);
    EXPECT_EQ(Hi, e.max);
    // These probabilities cover both ends (0 and 100), a point between two cells (12.5) and a
    // point just below the top (99.9).
    const double Probs[] = {0, 12.5, 50, 99.9, 100};
    const double Refs[] = {e.p0, e.p12_5, e.p50, e.p99_9, e.p100};
    for (int i = 0; i < 5; ++i) {
      const double p = Marked ? t.PercentileOfMarkedCells(Probs[i], e.lc, e.lr, e.hc, e.hr, m, n3)
                              : t.PercentileOfNumCells(Probs[i], e.lc, e.lr, e.hc, e.hr, n3);
      ExpectClose(p, Refs[i]);
      EXPECT_EQ(n3, e.n);
    }
    const bool ok = Marked ? t.QuartilesOfMarkedCells(e.lc, e.lr, e.hc, e.hr, Q1, Q2, Q3, m, n3)
                           : t.QuartilesOfNumCells(e.lc, e.lr, e.hc, e.hr, Q1, Q2, Q3, n3);
    EXPECT_EQ(ok, e.n > 0);
    ExpectClose(Q1, e.q1);
    ExpectClose(Q2, e.q2);
    ExpectClose(Q3, e.q3);
  }
}

// A row range of 0..0 selects the whole column, as elsewhere in these tests.
TEST(DataTableStats, GeometricAndHarmonicMeans) {
  TDataTable t(nullptr);
  FillReference(t);
  for (const auto& e : ops_ref::kMeans) {
    int32_t n = -1;
    EXPECT_REL_NEAR(t.GeometricMeanOfNumCells(e.col, 0, e.col, 0, n), e.geo, 64);
    EXPECT_EQ(n, e.n);
    EXPECT_REL_NEAR(t.HarmonicMeanOfNumCells(e.col, 0, e.col, 0, n), e.harm, 64);
    EXPECT_EQ(n, e.n);
  }
}

// Row 4 is marked empty, so only 2, 0 and 8 take part in the checks below.
TEST(DataTableStats, SmallCasesAndMessages) {
  TDataTable t(nullptr);
  t.SetName("T");
  t.Resize(1, 4);
  const double v[] = {2, 0, 8, 5};
  for (int r = 1; r <= 4; ++r) t.NumericData()->SetElem(1, r, v[r - 1]);
  t.SetIsEmpty(1, 4, true);
  int32_t n = -1;
  // 2, 0, 8: zero makes the result 0, NumData counts the non-zero cells
  EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 2);
  EXPECT_THROW_MSG(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), EVexaMatrixError,
                   "Component \"T\": negative or zero argument passed to HarmonicMean");
  // Once row 2 holds −1, the geometric mean refuses it with a named message instead of returning a
  // value.
  t.NumericData()->SetElem(1, 2, -1);
  EXPECT_THROW_MSG(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), EVexaMatrixError,
                   "Component \"T\": negative argument passed to GeometricMean");
  // exactly two numeric cells: variance 1
  double Mean = 0, Var = 0;
  // The cells used here are rows 1 and 2, holding 2 and −1, so the mean is 0.5.
  EXPECT_EQ(t.MeanVarOfNumCells(1, 1, 1, 2, Mean, Var), 2);
  EXPECT_EQ(Mean, 0.5);
  EXPECT_EQ(Var, 1.0);
  // no cell: means 0 with NumData 0, min/max the extreme doubles, percentile 0
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 0);
  double Lo = 0, Hi = 0;
  EXPECT_EQ(t.MinMaxOfNumCells(0, 0, 0, 0, Lo, Hi), 0);
  EXPECT_EQ(Lo, std::numeric_limits<double>::max());
  EXPECT_EQ(Hi, -std::numeric_limits<double>::max());
  EXPECT_EQ(t.PercentileOfNumCells(50, 0, 0, 0, 0, n), 0.0);
  double Q1 = 1, Q2 = 1, Q3 = 1;
  EXPECT_FALSE(t.QuartilesOfNumCells(0, 0, 0, 0, Q1, Q2, Q3, n));
  EXPECT_EQ(Q1 + Q2 + Q3, 0.0);
  // valid cells of a nominal column are rounded (ties to even)
  t.NumericData()->SetElem(1, 1, 2.5);
  t.NumericData()->SetElem(1, 3, 7.6);
  EXPECT_EQ(t.MinMaxOfValidCells(0, 0, 0, 0, Lo, Hi), 3);
  EXPECT_EQ(Lo, -1.0);
  EXPECT_EQ(Hi, 8.0);
  // one value: all quartiles that value; NaN prob gives NaN
  t.SetMScaleType(1, stRatio);
  EXPECT_TRUE(t.QuartilesOfNumCells(1, 3, 1, 3, Q1, Q2, Q3, n));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Q1, 7.6);
  EXPECT_EQ(Q3, 7.6);
  // A NaN probability gives NaN. A probability above 100 gives the largest value, which is 7.6
  // among 2.5, −1 and 7.6.
  EXPECT_TRUE(std::isnan(t.PercentileOfNumCells(std::nan(""), 0, 0, 0, 0, n)));
  EXPECT_EQ(t.PercentileOfNumCells(250, 0, 0, 0, 0, n), 7.6);
}

// Each numeric column is standardised with the mean and variance of rows 1..40 with mask 0. Only
// cells whose two low state bits are clear change; the others keep their stored value. Column 3
// and the non-numeric columns must report a mean of 0, and the values of column 3 are not checked.
// The whole operation fires a single change event.
TEST(DataTableStats, StandardizeAndCenter) {
  TDataTable t(nullptr);
  t.SetName("T");
  FillReference(t);
  const auto Before = vexa::testing::Capture(t);
  TVector Means(nullptr), Sds(nullptr);
  TTableEvents ev(t);
  t.StandardizeNumCellColumns(&Means, &Sds);
  EXPECT_EQ(ev.Text, "C");
  ASSERT_EQ(Means.NrOfElem(), ops_ref::kNc);
  for (int c = 1; c <= ops_ref::kNc; ++c) {
    const bool Numeric = ops_ref::kScale[c - 1] >= 3;
    double m = 0, v = 0;
    for (const auto& e : ops_ref::kRangeStats) {
      if (e.lc == c && e.hc == c && e.lr == 1 && e.hr == 40 && e.mask == 0) {
        m = e.mean;
        v = e.var;
      }
    }
    if (c == 3 || !Numeric) {
      EXPECT_EQ(Means.Elem(c), 0.0);
    }
    if (c == 3 && Numeric) continue;
    for (int r = 1; r <= ops_ref::kNr; ++r) {
      const double x = ops_ref::kValues[c - 1][r - 1];
      const bool Valid = (ops_ref::kStates[c - 1][r - 1] & 3) == 0;
      if (!Numeric || !Valid) {
        EXPECT_EQ(t.NumericData()->Elem(c, r), x);
      } else if (m != 0) {
        ExpectClose(t.NumericData()->Elem(c, r), (x - m) / std::sqrt(v), 1e-9);
      }
    }
  }
  // the numeric cells of each numeric column now have mean 0 and variance 1
  for (int c : {1, 2, 4, 5}) {
    double m = 1, v = 0;
    t.MeanVarOfNumCells(c, 0, c, 0, m, v);
    EXPECT_NEAR(m, 0.0, 1e-9);  // the column near 1e6: its mean is exact to about 1e-10
    EXPECT_NEAR(v, 1.0, 1e-12);
  }
  // rows are refused while a column is nominal or ordinal; nothing changes
  const auto After = vexa::testing::Capture(t);
  EXPECT_THROW_MSG(t.StandardizeNumCellRows(&Means, &Sds), EVexaDataTableError,
                   "standardization of rows is not possible with nominal or ordinal variables");
  EXPECT_THROW_MSG(t.MeanCenterNumCellRows(&Means), EVexaDataTableError,
                   "mean centering of rows is not possible with nominal or ordinal variables");
  EXPECT_EQ(vexa::testing::Capture(t), After);
  (void)Before;
}

// Row 1 uses 1, 2 and 3: mean 2 and standard deviation 1 (squared deviations 1 + 0 + 1 over 3 −
// 1). So 1 → −1 and 3 → 1. Row 2 holds 5 throughout and has no spread, so its standard deviation
// is 0 and its cells stay as they are.
TEST(DataTableStats, RowsStandardizedAndCentred) {
  TDataTable t(nullptr);
  t.Resize(4, 2);
  const double v[2][4] = {{1, 2, 3, 10}, {5, 5, 5, 5}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 4; ++c) t.NumericData()->SetElem(c, r, v[r - 1][c - 1]);
  t.SetIsEmpty(4, 1, true);  // row 1 uses 1, 2, 3
  TVector Means(nullptr), Sds(nullptr);
  t.StandardizeNumCellRows(&Means, &Sds);
  ASSERT_EQ(Means.NrOfElem(), 2);
  EXPECT_EQ(Means.Elem(1), 2.0);
  EXPECT_EQ(Sds.Elem(1), 1.0);
  EXPECT_EQ(Means.Elem(2), 5.0);
  EXPECT_EQ(Sds.Elem(2), 0.0);
  EXPECT_EQ(t.NumericData()->Elem(1, 1), -1.0);
  EXPECT_EQ(t.NumericData()->Elem(3, 1), 1.0);
  EXPECT_EQ(t.NumericData()->Elem(4, 1), 10.0);  // empty cell untouched
  EXPECT_EQ(t.NumericData()->Elem(2, 2), 5.0);   // no spread: untouched
  // Centring row 2 then gives 5 − 5 = 0. Row 1 already has mean 0 and does not change.
  t.MeanCenterNumCellRows(&Means);
  EXPECT_EQ(t.NumericData()->Elem(2, 2), 0.0);
  // Column 1 now holds −1 and 0, with mean −0.5, so cell (1,1) becomes −1 − (−0.5) = −0.5. A null
  // vector for the means is accepted.
  t.MeanCenterNumCellColumns(nullptr);
  EXPECT_EQ(t.NumericData()->Elem(1, 1), -0.5);
}

/// Resets the progress and abort globals around each test.
using DataTableCovar = vexa::testing::TMathStateTest;

// Every reference entry names a mode, a column range and a row range. Only the leading n × n block
// of the result matrix is compared, where n is the number of columns in the range.
TEST_F(DataTableCovar, AllModesAgainstExactReference) {
  TDataTable t(nullptr);
  FillReference(t);
  for (const auto& e : ops_ref::kCovar) {
    SCOPED_TRACE(::testing::Message() << "mode " << e.mode << " cols " << e.loc << ".." << e.hic);
    TMatrix m(nullptr);
    const int n = e.hic - e.loc + 1;
    m.Resize(n + 1, n);  // larger than needed is accepted
    ASSERT_TRUE(t.CalcCovar(&m, e.loc, e.hic, e.lor, e.hir, e.mode));
    for (int j = 0; j < n; ++j)
      // 1e-9: the means of the column near 1e6 carry an error of about 1e-10
      for (int k = 0; k < n; ++k) ExpectClose(m.Elem(j + 1, k + 1), e.m[j][k], 1e-9);
  }
  // reversed ranges are normalised
  TMatrix a(nullptr), b(nullptr);
  a.Resize(4, 4);
  b.Resize(4, 4);
  ASSERT_TRUE(t.CalcCovar(&a, 2, 5, 5, 30, 2));
  ASSERT_TRUE(t.CalcCovar(&b, 5, 2, 30, 5, 2));
  for (int j = 1; j <= 4; ++j)
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(a.Elem(j, k), b.Elem(j, k));
}

// The matrix is prefilled with 7 so that any write by a refused call shows up on the diagonal.
TEST_F(DataTableCovar, RefusalsAndAbort) {
  TDataTable t(nullptr);
  FillReference(t);
  TMatrix m(nullptr);
  m.Resize(6, 5);
  m.Fill(7.0);
  // Six columns need a 6 × 6 result, so a 6 × 5 matrix is refused.
  EXPECT_FALSE(t.CalcCovar(&m, 1, 6, 1, 40, 1));  // too small
  EXPECT_FALSE(t.CalcCovar(nullptr, 1, 6, 1, 40, 1));
  m.Resize(6, 6);
  m.Fill(7.0);
  // Modes 5 and −1 lie outside the accepted modes and are refused.
  EXPECT_FALSE(t.CalcCovar(&m, 1, 6, 1, 40, 5));
  EXPECT_FALSE(t.CalcCovar(&m, 1, 6, 1, 40, -1));
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(m.Elem(j, j), 7.0);
  // an abort from the feedback procedure: false, nothing written
  int Calls = 0;
  // The third progress callback raises the abort flag. The call must then stop with false, with no
  // further callbacks and without touching the matrix.
  MathFeedBackProc = [&](double) {
    if (++Calls == 3) AbortMathProc = true;
  };
  EXPECT_FALSE(t.CalcCovar(&m, 1, 6, 1, 40, 2));
  // The globals are reset before the checks, so a failing expectation cannot leave the abort flag
  // set.
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  EXPECT_EQ(Calls, 3);
  EXPECT_EQ(m.Elem(1, 1), 7.0);
  // one common valid row: modes 0, 1 and 4 give 0 (no division by m − 1 = 0)
  TDataTable s(nullptr);
  s.Resize(2, 3);
  s.SetIsEmpty(1, 1, true);
  s.SetIsEmpty(2, 2, true);
  s.NumericData()->SetElem(1, 3, 3);
  s.NumericData()->SetElem(2, 3, 4);
  TMatrix c(nullptr);
  c.Resize(2, 2);
  for (int mode : {0, 1, 4}) {
    ASSERT_TRUE(s.CalcCovar(&c, 1, 2, 1, 3, mode));
    EXPECT_EQ(c.Elem(1, 2), 0.0) << mode;
    EXPECT_TRUE(std::isfinite(c.Elem(1, 1))) << mode;
  }
  // the table's own matrix as the result: computed aside, then written
  TDataTable u(nullptr);
  u.Resize(2, 3);
  const double v[2][3] = {{1, 2, 4}, {2, 4, 8.5}};
  for (int i = 0; i < 2; ++i)
    for (int r = 0; r < 3; ++r) u.NumericData()->SetElem(i + 1, r + 1, v[i][r]);
  TMatrix ref(nullptr);
  ref.Resize(2, 2);
  ASSERT_TRUE(u.CalcCovar(&ref, 1, 2, 1, 3, 1));
  TTableEvents ev(u);
  ASSERT_TRUE(u.CalcCovar(u.NumericData(), 1, 2, 1, 3, 1));
  EXPECT_EQ(ev.Text, "C");
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(u.NumericData()->Elem(j, k), ref.Elem(j, k));
}

// Row 8 of column 2 is empty, so only the 7 pairs from rows 1..7 are counted. For example,
// category 3 of column 1 meets b = 1 once (row 7) and b = 2 twice (rows 3 and 4), which gives the
// row {1, 2, 3}.
TEST(DataTableCategorial, ScanAndContingency) {
  TDataTable t(nullptr);
  t.Resize(3, 8);
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stOrdinal);
  const double a[] = {1, 2, 3, 3, 1, 2, 3, 1};
  const double b[] = {1, 1, 2, 2, 2, 1, 1, 2};
  for (int r = 1; r <= 8; ++r) {
    t.NumericData()->SetElem(1, r, a[r - 1]);
    t.NumericData()->SetElem(2, r, b[r - 1]);
  }
  t.SetIsEmpty(2, 8, true);  // not counted
  TInt2DArray Tab;
  // largest ordinals 3 and 2: a 4 × 3 table with the margins last
  ASSERT_EQ(t.CreateContingencyTable(1, 2, 0, 0, Tab), 0);
  const TInt2DArray Want = {{1, 1, 2}, {2, 0, 2}, {1, 2, 3}, {4, 3, 7}};
  EXPECT_EQ(Tab, Want);
  // Column 3 is neither nominal nor ordinal, giving −2. Column 0 and column 4 do not exist, giving
  // −1.
  EXPECT_EQ(t.CreateContingencyTable(1, 3, 0, 0, Tab), -2);
  EXPECT_EQ(t.CreateContingencyTable(0, 2, 0, 0, Tab), -1);
  EXPECT_EQ(t.CreateContingencyTable(1, 4, 0, 0, Tab), -1);
  // ordinal 0, NaN, ±Inf, huge and negative values count as out of range and are not tabulated
  const double Odd[] = {0, std::nan(""), INFINITY, -INFINITY, 1e300, -1};
  for (double x : Odd) {
    t.NumericData()->SetElem(1, 1, x);
    ASSERT_EQ(t.CreateContingencyTable(1, 2, 0, 0, Tab), -3) << x;
    EXPECT_EQ(Tab.back().back(), 6) << x;
  }
  t.NumericData()->SetElem(1, 1, 0);
  TIntArray Ord = {9};
  // A non-categorial column returns 0 and leaves Ord untouched, while a column that does not exist
  // returns −1.
  EXPECT_EQ(t.ScanForCatValues(3, 0, 0, Ord), 0);
  EXPECT_EQ(Ord, TIntArray{9});
  EXPECT_EQ(t.ScanForCatValues(9, 0, 0, Ord), -1);
  // The array is sized by the largest rounded value in the column, which is 151, and 2.5 counts as
  // 2.
  t.NumericData()->SetElem(1, 2, 151);
  t.NumericData()->SetElem(1, 3, 2.5);  // rounds to 2
  t.NumericData()->SetElem(1, 4, std::nan(""));
  ASSERT_EQ(t.ScanForCatValues(1, 8, 1, Ord), 2);
  ASSERT_EQ(Ord.size(), 151u);
  EXPECT_EQ(Ord[0], 1);
  EXPECT_EQ(Ord[1], 2);
  EXPECT_EQ(Ord[2], 2);
  EXPECT_EQ(Ord[3], 1);
}

// Cell (c, r) becomes row (c − 1)·2 + r of the long form. Row names and attributes repeat in each
// block. The old cell state moves to the data column, so cell (2,1) with csMark1 lands at row 3,
// column 4, and the three index columns get state 0.
TEST(DataTableReshape, SerializeThreeByTwo) {
  TDataTable t(nullptr);
  t.SetName("T");
  t.Resize(3, 2);
  t.SetColName(1, "alpha");
  t.SetColName(2, "a-very-long-column-name");
  t.SetColName(3, "gamma");
  t.SetMScaleType(3, stRatio);
  t.SetRowName(1, "first");
  t.SetRowName(2, "second");
  t.SetRowAttrib(2, 42);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) t.NumericData()->SetElem(c, r, c * 10 + r);
  t.SetCellState(2, 1, csMark1);
  TTableEvents ev(t);
  t.Serialize(true, true);
  EXPECT_EQ(ev.Text, "RU");
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 6);
  EXPECT_EQ(t.ColName(1), "(column)");
  EXPECT_EQ(t.ColName(2), "(col. index)");
  EXPECT_EQ(t.ColName(3), "(row index)");
  EXPECT_EQ(t.ColName(4), "(data)");
  EXPECT_EQ(t.MScaleType(1), stNominal);
  EXPECT_EQ(t.MScaleType(4), stRatio);
  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 2; ++r) {
      const int row = (c - 1) * 2 + r;
      EXPECT_EQ(t.Elem(4, row), c * 10 + r);
      EXPECT_EQ(t.Elem(2, row), c);
      EXPECT_EQ(t.Elem(3, row), r);
      EXPECT_EQ(t.RowName(row), r == 1 ? "first" : "second");
      EXPECT_EQ(t.RowAttrib(row), r == 1 ? 0 : 42);
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.CellState(k, row), 0);
    }
  }
  // Each identifier joins the column number and name and is cut, so the long name ends up as 10
  // characters in total.
  EXPECT_EQ(t.ElemNominal(1, 1), "1:alpha");
  EXPECT_EQ(t.ElemNominal(1, 3), "2:a-very-l");
  EXPECT_EQ(t.ElemNominal(1, 6), "3:gamma");
  EXPECT_EQ(t.CellState(4, 3), csMark1);

  // without headers and numbers: one value column
  TDataTable p(nullptr);
  p.Resize(2, 3);
  // Without headers and index numbers only the data column remains, and its 2 × 3 = 6 values each
  // get a row.
  p.Serialize(false, false);
  EXPECT_EQ(p.NrOfColumns(), 1);
  EXPECT_EQ(p.NrOfRows(), 6);
  EXPECT_EQ(p.ColName(1), "(data)");
}

// With headers, 152 columns need more identifiers than a nominal column offers, so the call throws
// before changing anything. The long form without headers needs no identifiers and gives 152 · 2 =
// 304 rows.
TEST(DataTableReshape, RefusalsChangeNothing) {
  TDataTable t(nullptr);
  t.SetName("T");
  t.Resize(152, 2);
  const auto Before = vexa::testing::Capture(t);
  EXPECT_THROW_MSG(t.Serialize(true, false), EVexaDataTableError,
                   "Component \"T\": number of available nominal values exceeded");
  EXPECT_EQ(vexa::testing::Capture(t), Before);
  t.Serialize(false, false);  // the long form needs no identifiers
  EXPECT_EQ(t.NrOfRows(), 304);
}

}  // namespace
