/*
 * Checks the contingency-table statistics and the ln n! table. These are χ² with and without the
 * Yates correction, Fisher's exact test and the 2×2 point probability, the adjusted Rand index and
 * lambda. χ², the Rand index and lambda take tables with margins: each inner row ends in its
 * total, and a last row holds the column totals and grand total, as WithMargins builds them. The
 * Fisher functions take the bare 2×2. Results are compared with exact rational references, and one
 * test enumerates every 2×2 table with cells up to 8 against integer arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "fundora/Vexa_lnfactorial.h"
#include "statistics/Vexa_statis.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;

TInt2DArray ToTable(const std::vector<std::vector<int>>& t) {
  TInt2DArray Out;
  for (const auto& r : t) {
    Out.emplace_back(r.begin(), r.end());
  }
  return Out;
}

/// Margins added to an inner table: [row][column], totals last.
TInt2DArray WithMargins(const TInt2DArray& Inner) {
  TInt2DArray T = Inner;
  // Inner needs at least one row; its first row fixes the column count c.
  const size_t c = Inner[0].size();
  TIntArray Cols(c + 1, 0);
  for (auto& Row : T) {
    const int32_t Sum = std::accumulate(Row.begin(), Row.end(), 0);
    Row.push_back(Sum);
    // j runs to c inclusive, so the row total just appended also accumulates into Cols[c], the
    // grand total.
    for (size_t j = 0; j <= c; ++j) {
      Cols[j] += Row[j];
    }
  }
  T.push_back(Cols);
  return T;
}

TEST(LnFactorialTable, AgreesWithHighPrecisionLogGamma) {
  // n = 0 and n = 1 must give exactly 0. Beyond the table, and for negative n, the result is NaN.
  for (int32_t n = 0; n <= kLnFactorialMax; ++n) {
    if (n < 2) {
      EXPECT_EQ(LnFactorial(n), 0.0) << n;
    } else {
      EXPECT_REL_NEAR(LnFactorial(n), kLnFactRef[n], 2) << n;
    }
  }
  EXPECT_TRUE(std::isnan(LnFactorial(-1)));
  EXPECT_TRUE(std::isnan(LnFactorial(kLnFactorialMax + 1)));
}

TEST(Chi2OfContTab, MatchesReferenceTables) {
  for (const auto& Ref : kChi2Ref) {
    const TInt2DArray T = ToTable(Ref.Table);
    double Chi2 = -7, p = -7;
    ASSERT_EQ(Chi2OfContTab(T, Chi2, p), 0);
    EXPECT_NEAR(Chi2, Ref.Chi2, 1e-12 * std::max(1.0, Ref.Chi2));
    EXPECT_NEAR(p, Ref.p, 1e-11 * Ref.p) << Chi2;
    // A negative Yates reference marks a table where the correction does not apply, so only the
    // other tables are checked.
    if (Ref.Chi2Yates >= 0.0) {
      double cy = -7, py = -7;
      ASSERT_EQ(Chi2OfContTabYates(T, cy, py), 0);
      EXPECT_NEAR(cy, Ref.Chi2Yates, 1e-12 * std::max(1.0, Ref.Chi2Yates));
      EXPECT_NEAR(py, Ref.pYates, 1e-11 * Ref.pYates);
    }
  }
}

TEST(Chi2OfContTabYates, CorrectionStopsAtZero) {
  // |ad − bc| = 0 < N/2: the uncorrected (0 − 10)² would give 0.2.
  double Chi2 = -7, p = -7;
  ASSERT_EQ(Chi2OfContTabYates(WithMargins({{5, 5}, {5, 5}}), Chi2, p), 0);
  EXPECT_EQ(Chi2, 0.0);
  EXPECT_EQ(p, 1.0);
  // |ad − bc| = 9 = N/2.
  ASSERT_EQ(Chi2OfContTabYates(WithMargins({{5, 4}, {4, 5}}), Chi2, p), 0);
  EXPECT_EQ(Chi2, 0.0);
}

TEST(Chi2OfContTab, RejectedTablesLeaveOutputs) {
  struct TCase {
    const char* Name;
    TInt2DArray Table;
    int32_t Status, StatusYates;
  };
  // Shape faults give −1, and negative or inconsistent counts give −3. Yates also rejects any
  // inner table that is not 2×2, with −1.
  const TCase Cases[] = {
      {"empty", {}, -1, -1},
      {"one category a side: 2 x 3", {{1, 2, 3}, {1, 2, 3}}, -1, -1},
      {"ragged", {{1, 2, 3}, {4, 5}, {5, 7, 12}}, -1, -1},
      {"negative count", {{-1, 3, 2}, {2, 2, 4}, {1, 5, 6}}, -3, -3},
      {"row total wrong", {{1, 3, 5}, {2, 2, 4}, {3, 5, 9}}, -3, -3},
      {"column total wrong", {{1, 3, 4}, {2, 2, 4}, {3, 6, 8}}, -3, -3},
      {"grand total wrong", {{1, 3, 4}, {2, 2, 4}, {3, 5, 9}}, -3, -3},
      {"3 x 4 is not 2 x 2 for Yates", WithMargins({{1, 2, 3}, {4, 5, 6}}), 0, -1},
  };
  for (const auto& c : Cases) {
    double Chi2 = -7, p = -7;
    const int32_t s = Chi2OfContTab(c.Table, Chi2, p);
    EXPECT_EQ(s, c.Status) << c.Name;
    // The 3 × 4 table succeeds in the plain test, so outputs are checked only on failure. Yates
    // fails every case and must leave both outputs alone.
    if (s != 0) {
      EXPECT_EQ(Chi2, -7) << c.Name;
      EXPECT_EQ(p, -7) << c.Name;
    }
    Chi2 = -7, p = -7;
    EXPECT_EQ(Chi2OfContTabYates(c.Table, Chi2, p), c.StatusYates) << c.Name;
    EXPECT_EQ(Chi2, -7) << c.Name;
    EXPECT_EQ(p, -7) << c.Name;
  }
}

TEST(Chi2OfContTabYates, EmptyMarginGivesMinus2WithNumerator) {
  // Column 2 empty: the product of the margins is 0.
  double Chi2 = -7, p = -7;
  // This failure still writes an output: Chi2 receives the corrected numerator while p keeps −7.
  EXPECT_EQ(Chi2OfContTabYates(WithMargins({{4, 0}, {6, 0}}), Chi2, p), -2);
  // ad − bc = 0, N = 10: max(0, 0 − 5)²·10 = 0.
  EXPECT_EQ(Chi2, 0.0);
  EXPECT_EQ(p, -7);
  // Row 2 and column 2 are both empty here.
  EXPECT_EQ(Chi2OfContTabYates(WithMargins({{30, 0}, {0, 0}}), Chi2, p), -2);
  EXPECT_EQ(Chi2, 0.0);
}

TEST(Chi2OfContTab, EmptyCellsAndZeroTotals) {
  // An empty row: E = 0 there, skipped; the other row carries no deviation.
  double Chi2 = -7, p = -7;
  ASSERT_EQ(Chi2OfContTab(WithMargins({{0, 0}, {3, 4}}), Chi2, p), 0);
  EXPECT_EQ(Chi2, 0.0);
  EXPECT_EQ(p, 1.0);
  // An all-zero table is still accepted, with χ² = 0.
  ASSERT_EQ(Chi2OfContTab(WithMargins({{0, 0}, {0, 0}}), Chi2, p), 0);
  EXPECT_EQ(Chi2, 0.0);
}

TEST(FisherExactTest, MatchesExactFractions) {
  for (const auto& Ref : kFisherRef) {
    const TInt2DArray T = {{Ref.a, Ref.b}, {Ref.c, Ref.d}};
    double p = -7;
    ASSERT_EQ(Prob2x2Contingency(T, p), 0);
    EXPECT_NEAR(p, Ref.p, 1e-11 * Ref.p) << Ref.a << " " << Ref.b << " " << Ref.c << " " << Ref.d;
    // ln n! reaches 5 900 at N = 1 000: the sums keep about 1e−12 relative.
    double l = -7, r = -7, t = -7;
    ASSERT_EQ(FisherExactTest(T, l, r, t), 0);
    EXPECT_NEAR(l, Ref.pLeft, 1e-11 * Ref.pLeft) << Ref.a << " " << Ref.b << " " << Ref.c << " " << Ref.d;
    EXPECT_NEAR(r, Ref.pRight, 1e-11 * Ref.pRight) << Ref.a << " " << Ref.b << " " << Ref.c << " " << Ref.d;
    EXPECT_NEAR(t, Ref.pTwo, 1e-11 * Ref.pTwo) << Ref.a << " " << Ref.b << " " << Ref.c << " " << Ref.d;
  }
}

/// C(n, k) exactly (n ≤ 32 here).
int64_t Choose(int64_t n, int64_t k) {
  if (k < 0 || k > n) {
    return 0;
  }
  // After step i, r = C(n − k + i, i), an integer, so each division is exact. For C(5, 2): 1·4/1 =
  // 4, then 4·5/2 = 10.
  int64_t r = 1;
  for (int64_t i = 1; i <= k; ++i) {
    r = r * (n - k + i) / i;
  }
  return r;
}

TEST(FisherExactTest, EveryTableWithCellsUpTo8AgainstExactRationals) {
  // The probabilities of all tables with the observed margins share the
  // denominator C(N, c1); numerators C(r1, a)·C(r2, c) compare exactly. This
  // covers the mirrored tables whose equal probabilities differ in the last
  // bits, and tables where column 2, row 2 or column 1 is the smallest margin.
  int Checked = 0;
  for (int a = 0; a <= 8; ++a)
    for (int b = 0; b <= 8; ++b)
      for (int c = 0; c <= 8; ++c)
        for (int d = 0; d <= 8; ++d) {
          // r1 and r2 are the row totals and c1 the first column total. Once these are fixed, the
          // first cell determines the whole table.
          const int r1 = a + b, r2 = c + d, c1 = a + c;
          const int64_t Den = Choose(r1 + r2, c1);
          const int64_t Obs = Choose(r1, a) * Choose(r2, c);
          int64_t Left = 0, Right = 0, Two = 0;
          // The first cell ranges over max(0, c1 − r2) … min(r1, c1), the span where no cell turns
          // negative.
          for (int i = std::max(0, c1 - r2); i <= std::min(r1, c1); ++i) {
            const int64_t Num = Choose(r1, i) * Choose(r2, c1 - i);
            Left += i <= a ? Num : 0;
            Right += i >= a ? Num : 0;
            // The two-tailed sum takes every table no more probable than the observed one. The
            // comparison is on exact integers, so equal probabilities tie exactly.
            Two += Num <= Obs ? Num : 0;
          }
          double l = -7, r = -7, t = -7;
          ASSERT_EQ(FisherExactTest({{a, b}, {c, d}}, l, r, t), 0);
          const double dd = static_cast<double>(Den);
          EXPECT_NEAR(l, Left / dd, 1e-12) << a << " " << b << " " << c << " " << d;
          EXPECT_NEAR(r, Right / dd, 1e-12) << a << " " << b << " " << c << " " << d;
          EXPECT_NEAR(t, Two / dd, 1e-12) << a << " " << b << " " << c << " " << d;
          ++Checked;
        }
  // 9⁴ = 6561 tables.
  EXPECT_EQ(Checked, 6561);
  // The measured case: two-tailed 1, not 0.538.
  double l = -7, r = -7, t = -7;
  // Here r1 = 2, r2 = 11, c1 = 4 and Den = C(13, 4) = 715. The numerators for first cells 0, 1 and
  // 2 are 330, 330 and 55, all ≤ Obs = 330, so the two-tailed sum is 715/715.
  ASSERT_EQ(FisherExactTest({{0, 2}, {4, 7}}, l, r, t), 0);
  EXPECT_NEAR(t, 1.0, 1e-15);
}

TEST(FisherExactTest, StatusCodes) {
  struct TCase {
    const char* Name;
    TInt2DArray Table;
    int32_t Status;
  };
  // −1 means any shape other than a bare 2×2, −3 a negative cell and −2 an N above 1000. The last
  // two cases show two things: a negative cell is reported over the size limit, and summing
  // INT32_MAX cells does not overflow.
  const TCase Cases[] = {
      {"empty", {}, -1},
      {"3 rows", {{1, 2}, {3, 4}, {5, 6}}, -1},
      {"ragged", {{1, 2}, {3}}, -1},
      {"with margins", {{1, 2, 3}, {3, 4, 7}, {4, 6, 10}}, -1},
      {"negative cell", {{1, -2}, {3, 4}}, -3},
      {"N = 1001", {{1, 0}, {0, 1000}}, -2},
      {"huge counts do not overflow", {{INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}}, -2},
      {"negative beside a huge count", {{INT32_MAX, -1}, {0, 0}}, -3},
  };
  for (const auto& c : Cases) {
    double p = -7, l = -7, r = -7, t = -7;
    EXPECT_EQ(Prob2x2Contingency(c.Table, p), c.Status) << c.Name;
    EXPECT_EQ(p, -7) << c.Name;
    EXPECT_EQ(FisherExactTest(c.Table, l, r, t), c.Status) << c.Name;
    EXPECT_EQ(l, -7) << c.Name;
    EXPECT_EQ(r, -7) << c.Name;
    EXPECT_EQ(t, -7) << c.Name;
  }
  double p = -7;
  // N = 1000 is still accepted. These margins allow only one table, so p = 1.
  EXPECT_EQ(Prob2x2Contingency({{0, 0}, {0, 1000}}, p), 0);
  EXPECT_EQ(p, 1.0);
}

TEST(AdjustedRandIxAndLambda, MatchExactFractions) {
  for (const auto& Ref : kAssocRef) {
    const TInt2DArray T = ToTable(Ref.Table);
    EXPECT_NEAR(AdjustedRandIx(T), Ref.Ari, 1e-14);
    double cr = -7, rc = -7;
    ASSERT_EQ(Lambda(T, cr, rc), 0);
    EXPECT_NEAR(cr, Ref.LambdaCR, 1e-15);
    EXPECT_NEAR(rc, Ref.LambdaRC, 1e-15);
  }
}

TEST(AdjustedRandIx, DegenerateTablesAndLargeCounts) {
  // Identical trivial partitions: one cluster each, or all singletons.
  EXPECT_EQ(AdjustedRandIx(WithMargins({{7}})), 1.0);
  EXPECT_EQ(AdjustedRandIx(WithMargins({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})), 1.0);
  // Fewer than 2 items.
  EXPECT_EQ(AdjustedRandIx(WithMargins({{1, 0}, {0, 0}})), 1.0);
  EXPECT_EQ(AdjustedRandIx(WithMargins({{0, 0}, {0, 0}})), 1.0);
  // Pair counts beyond 32 bits: 10⁶ items in perfect agreement.
  EXPECT_NEAR(AdjustedRandIx(WithMargins({{500000, 0}, {0, 500000}})), 1.0, 1e-12);
  // Bad tables: NaN.
  EXPECT_TRUE(std::isnan(AdjustedRandIx({})));
  // A bare cell with no margins, ragged rows, negative counts and wrong totals all give NaN.
  EXPECT_TRUE(std::isnan(AdjustedRandIx({{3}})));
  EXPECT_TRUE(std::isnan(AdjustedRandIx({{1, 2, 3}, {4, 5}, {5, 7, 12}})));
  EXPECT_TRUE(std::isnan(AdjustedRandIx({{-1, 3, 2}, {2, 2, 4}, {1, 5, 6}})));
  EXPECT_TRUE(std::isnan(AdjustedRandIx({{1, 3, 5}, {2, 2, 4}, {3, 5, 9}})));
}

TEST(Lambda, ZeroDenominatorsAndRejectedTables) {
  // Every observation in one column: N − max column total = 0, λ(C|R) = 0.
  double cr = -7, rc = -7;
  ASSERT_EQ(Lambda(WithMargins({{0, 7}, {0, 5}}), cr, rc), 0);
  EXPECT_EQ(cr, 0.0);
  EXPECT_EQ(rc, 0.0);
  // An all-zero table gives 0 in both directions.
  ASSERT_EQ(Lambda(WithMargins({{0, 0}, {0, 0}}), cr, rc), 0);
  EXPECT_EQ(cr, 0.0);
  EXPECT_EQ(rc, 0.0);
  struct TCase {
    const char* Name;
    TInt2DArray Table;
    int32_t Status;
  };
  // Unlike the χ² functions, wrong totals give −1 here, and negative counts give −2.
  const TCase Cases[] = {
      {"empty", {}, -1},
      {"no inner cell", {{3}}, -1},
      {"ragged", {{1, 2, 3}, {4, 5}, {5, 7, 12}}, -1},
      {"row total wrong", {{1, 3, 5}, {2, 2, 4}, {3, 5, 9}}, -1},
      {"column total wrong", {{1, 3, 4}, {2, 2, 4}, {3, 6, 8}}, -1},
      {"negative count", {{-1, 3, 2}, {2, 2, 4}, {1, 5, 6}}, -2},
  };
  for (const auto& c : Cases) {
    cr = -7, rc = -7;
    EXPECT_EQ(Lambda(c.Table, cr, rc), c.Status) << c.Name;
    EXPECT_EQ(cr, -7) << c.Name;
    EXPECT_EQ(rc, -7) << c.Name;
  }
}

}  // namespace
