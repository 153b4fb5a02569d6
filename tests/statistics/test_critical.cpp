/*
 * Tests the critical-value and p-value functions for the Kolmogorov–Smirnov, Lilliefors, Grubbs,
 * Wilcoxon signed-rank, Dean–Dixon and Durbin–Watson tests. Expected values come from printed
 * table rows, closed forms recomputed here, and reference arrays in critical_reference.inc. Some
 * checks read the internal tables in statis_detail directly. Arguments outside a function's range
 * give -1, or false for the Durbin–Watson bounds, and several tests pin those borders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_tables.h"
#include "support/VexaTestKit.h"

namespace {

#include "critical_reference.inc"

using namespace vexa;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sample sizes up to 20 come straight from the table. From 21 on, the value is a level constant
// divided by √n; for example, n = 400 at Dot20 gives 1.073 / 20.
TEST(KolmogorovSmirnov, TableAndAsymptoticBorder) {
  EXPECT_EQ(KolmogSmir1SampleTestStat(20, Dot05), 0.294);
  EXPECT_EQ(KolmogSmir1SampleTestStat(1, Dot20), 0.900);
  EXPECT_EQ(KolmogSmir1SampleTestStat(10, Dot01), 0.490);
  EXPECT_EQ(KolmogSmir1SampleTestStat(21, Dot05), 1.358 / std::sqrt(21.0));
  EXPECT_EQ(KolmogSmir1SampleTestStat(400, Dot20), 1.073 / 20.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(0, Dot05), -1.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(-4, Dot05), -1.0);
  // A level outside the enumeration gives -1, like a non-positive n.
  EXPECT_EQ(KolmogSmir1SampleTestStat(10, static_cast<TSignifLevel>(5)), -1.0);
}

TEST(KolmogorovSmirnov, PValueAgainstTheExactDistribution) {
  for (const TKSRef& r : kKSRef) {
    SCOPED_TRACE(::testing::Message() << "n " << r.n << ", d " << r.d);
    // Matrix method: to rounding; Pelz–Good beyond n = 140: within 2e−6.
    const bool Matrix = r.n <= 140 || (r.n <= 100000 && r.n * std::pow(r.d, 1.5) <= 1.4);
    EXPECT_NEAR(KSPValue(r.n, r.d), r.p, Matrix ? 1e-12 + 1e-11 * r.p : 2e-6);
  }
}

TEST(KolmogorovSmirnov, PValueSentinelsAndLargeN) {
  // n <= 0 gives -1; d <= 0 gives p = 1; d >= 1 gives p = 0 (1.5 here); and a NaN d passes through
  // as NaN.
  EXPECT_EQ(KSPValue(0, 0.1), -1.0);
  EXPECT_EQ(KSPValue(-5, 0.1), -1.0);
  EXPECT_EQ(KSPValue(10, 0.0), 1.0);
  EXPECT_EQ(KSPValue(10, -0.3), 1.0);
  EXPECT_EQ(KSPValue(10, 1.5), 0.0);
  EXPECT_TRUE(std::isnan(KSPValue(10, kNaN)));
  // The shortcut in the far tail.
  EXPECT_EQ(KSPValue(50, 0.5), 2.0 * std::exp(-(2.000071 + 0.331 / std::sqrt(50.0) + 1.409 / 50.0) * 12.5));
  // n = 10⁸ near the 5 % point: the series, no matrix.
  const double p = KSPValue(100000000, 1.358 / 1e4);
  EXPECT_NEAR(p, 0.05, 1e-3);
}

TEST(KolmogorovSmirnov, QuantileRefinesToAlpha) {
  // The sizes straddle the table border at 20/21. KSPValue at the returned quantile must give back
  // the level's alpha.
  for (int n : {5, 20, 21, 80, 300}) {
    for (TSignifLevel level : {Dot20, Dot05, Dot01}) {
      const double D = KSQuantile(n, level);
      EXPECT_NEAR(KSPValue(n, D), kSignifLevelAlpha[level], 1e-4) << n << " " << static_cast<int>(level);
    }
  }
  EXPECT_EQ(KSQuantile(0, Dot05), -1.0);
  EXPECT_EQ(KSQuantile(10, static_cast<TSignifLevel>(9)), -1.0);
}

TEST(Lilliefors, DallalWilkinsonAndQuantile) {
  // e = −7.01256·d²·(n + 2.78019) + 2.99587·d·√(n + 2.78019) − 0.122119 + 0.97498/√n + 1.67997/n
  const double n = 30.0, dd = 0.16;
  const double e = -7.01256 * dd * dd * (n + 2.78019) + 2.99587 * dd * std::sqrt(n + 2.78019) - 0.122119 +
                   0.97498 / std::sqrt(n) + 1.67997 / n;
  // n = 30, d = 0.16 is checked against the formula above. At d = 0.01 the exponent is positive.
  EXPECT_REL_NEAR(LillieforsPValue(30, 0.16), std::exp(e), 16);
  EXPECT_EQ(LillieforsPValue(30, 0.01), 1.0);  // e > 0 is capped
  // Above n = 100 the p-value equals the n = 100 value at d scaled by (n/100)^0.49; n = 400 gives
  // the factor 4^0.49.
  EXPECT_REL_NEAR(LillieforsPValue(400, 0.05), LillieforsPValue(100, 0.05 * std::pow(4.0, 0.49)), 4);
  // n = 5 is below the supported sizes and gives -1.
  EXPECT_EQ(LillieforsPValue(5, 0.2), -1.0);
  // Dallal and Wilkinson's 5 % points: 0.886/√n for large n (0.974598 vs the
  // stored 0.97498 moves the p-value by < 2e−4 relative).
  EXPECT_NEAR(LillieforsPValue(100, 0.0886), 0.05, 0.003);
  const double q = LillieforsQuantile(50, 0.05);
  EXPECT_NEAR(q, 0.886 / std::sqrt(50.0), 0.004);
  // Feeding the quantile back into LillieforsPValue returns about 0.05.
  EXPECT_NEAR(LillieforsPValue(50, q), 0.05, 0.005);
  // Size 0, an alpha of 0 or 1, and a NaN alpha all give -1.
  EXPECT_EQ(LillieforsQuantile(0, 0.05), -1.0);
  EXPECT_EQ(LillieforsQuantile(50, 0.0), -1.0);
  EXPECT_EQ(LillieforsQuantile(50, 1.0), -1.0);
  EXPECT_EQ(LillieforsQuantile(50, kNaN), -1.0);
}

TEST(Grubbs, CriticalValuesFromTheTQuantile) {
  for (const TGrubbsRef& r : kGrubbsRef) {
    // Each reference row gives n, alpha, the sidedness and the critical value; the tolerance here
    // is far looser than in the other tests.
    EXPECT_REL_NEAR(GrubbsCriticalValues(r.n, r.alpha, r.twoSided), r.g, 4500) << r.n << " " << r.alpha;
  }
  EXPECT_EQ(GrubbsCriticalValues(2, 0.05, true), -1.0);  // tested before the t quantile
  // n = -3, an alpha of 0 or 1, and a NaN alpha also give -1.
  EXPECT_EQ(GrubbsCriticalValues(-3, 0.05, true), -1.0);
  EXPECT_EQ(GrubbsCriticalValues(10, 0.0, true), -1.0);
  EXPECT_EQ(GrubbsCriticalValues(10, 1.0, true), -1.0);
  EXPECT_EQ(GrubbsCriticalValues(10, kNaN, true), -1.0);
}

TEST(Wilcoxon, PrintedRowsComeBackUnchanged) {
  struct Row {
    int n;
    int Values[5];
    int Used;
  };
  // Rows start at n = 8 (index n - 8) and have five columns. Used is how many are filled: 3 at n =
  // 8, 4 at n = 9 and 10, and 5 from 11 on.
  const Row Rows[] = {{8, {5, 3, 1}, 3},          {9, {8, 5, 3, 1}, 4},           {10, {10, 8, 5, 3}, 4},
                      {11, {13, 10, 7, 5, 0}, 5}, {12, {17, 13, 9, 7, 1}, 5},     {20, {60, 52, 43, 37, 21}, 5},
                      {50, {466, 434, 397, 373, 304}, 5}, {100, {2045, 1955, 1850, 1779, 1578}, 5}};
  for (const Row& r : Rows) {
    for (int i = 0; i < r.Used; ++i) {
      EXPECT_EQ(statis_detail::kWilcoxonSRTable[r.n - 8][i], r.Values[i]) << r.n << " column " << i;
    }
  }
}

TEST(Wilcoxon, TableRowsFallAndGrowWithN) {
  // Every row must be non-increasing from left to right, and each column non-decreasing as n grows
  // by 1.
  for (int n = 8; n <= 100; ++n) {
    const int32_t* Row = statis_detail::kWilcoxonSRTable[n - 8];
    for (int i = 1; i < 5; ++i) {
      EXPECT_LE(Row[i], Row[i - 1]) << n << " column " << i;
    }
    if (n > 8) {
      for (int i = 0; i < 5; ++i) {
        EXPECT_GE(Row[i], statis_detail::kWilcoxonSRTable[n - 9][i]) << n << " column " << i;
      }
    }
    // The last filled column is index 2 at n = 8, 3 at n = 9..10, and 4 after that.
    EXPECT_GE(Row[n == 8 ? 2 : (n <= 10 ? 3 : 4)], 0) << n;  // every used column is filled
  }
}

TEST(Wilcoxon, QuantileFromTheParabolaAndTheNormalBranch) {
  // On the table's own levels the least-squares parabola stays near the
  // entries (within 1, or 0.2 % for the large ones).
  for (int n : {8, 12, 20, 50, 100}) {
    // Column 1 is taken as the entry for the level asked for below, two-sided 0.05.
    const int T = statis_detail::kWilcoxonSRTable[n - 8][1];
    const double Tol = std::max(1.0, 0.002 * T);
    EXPECT_NEAR(WilcoxonSRQuantile(n, 0.05, true), T, Tol) << n;
    // One-sided 0.025 must give the same value as two-sided 0.05.
    EXPECT_EQ(WilcoxonSRQuantile(n, 0.025, false), WilcoxonSRQuantile(n, 0.05, true)) << n;
  }
  // n = 7 lies below the table and n = 1000001 above it; alphas of 0.25 and 0.0001 lie outside the
  // accepted levels.
  EXPECT_EQ(WilcoxonSRQuantile(7, 0.05, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(8, 0.25, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(20, 0.0001, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(1000001, 0.05, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(20, kNaN, true), -1);
  EXPECT_GE(WilcoxonSRQuantile(8, 0.0005, true), 0);  // clamped at 0
  // Normal branch: n(n+1)/4 + z·√(n(n+1)(2n+1)/24).
  const double n = 500.0;
  // nDistriQuantile(0.025) is negative, so T lies below the mean 500 · 501 / 4 = 62625. The
  // expected result is T rounded with lround.
  const double T = n * (n + 1) / 4 + nDistriQuantile(0.025) * std::sqrt(n * (n + 1) * (2 * n + 1) / 24);
  EXPECT_EQ(WilcoxonSRQuantile(500, 0.05, true), static_cast<int>(std::lround(T)));
  // n = 10⁶: T ≈ 2.5e11 does not fit in 32 bits; the products do not overflow.
  EXPECT_EQ(WilcoxonSRQuantile(1000000, 0.05, true), -1);
  // At n = 90000 the mean alone is 90000 · 90001 / 4 = 2025022500, still below INT32_MAX, so a
  // positive value comes back.
  EXPECT_GT(WilcoxonSRQuantile(90000, 0.05, true), 0);
}

// ------------------------------------------------------------ Dean–Dixon

struct TPrintedDixonRow {
  int n;
  double Values[9];
};
// The rows of the published table reproduced in the library's documentation.
constexpr TPrintedDixonRow kPrintedDixonRows[] = {
    {3, {0.999, 0.998, 0.994, 0.988, 0.976, 0.941, 0.886, 0.782, 0.501}},
    {4, {0.964, 0.949, 0.921, 0.889, 0.847, 0.766, 0.679, 0.561, 0.324}},
    {7, {0.763, 0.731, 0.681, 0.636, 0.587, 0.507, 0.433, 0.344, 0.184}},
    {8, {0.799, 0.769, 0.724, 0.682, 0.633, 0.554, 0.480, 0.386, 0.211}},
    {11, {0.770, 0.746, 0.708, 0.674, 0.636, 0.575, 0.518, 0.445, 0.304}},
    {14, {0.732, 0.708, 0.672, 0.640, 0.603, 0.546, 0.491, 0.422, 0.287}},
    {20, {0.627, 0.604, 0.568, 0.538, 0.503, 0.450, 0.401, 0.339, 0.224}},
    {50, {0.460, 0.439, 0.410, 0.384, 0.355, 0.312, 0.272, 0.226, 0.143}},
    {100, {0.387, 0.368, 0.341, 0.317, 0.292, 0.253, 0.219, 0.179, 0.111}}};

// Tells whether n is one of the printed rows, which get the wider tolerance below.
bool IsPrintedDixonRow(int n) {
  return std::any_of(std::begin(kPrintedDixonRows), std::end(kPrintedDixonRows),
                     [n](const TPrintedDixonRow& r) { return r.n == n; });
}

TEST(DeanDixon, PrintedRowsComeBackUnchanged) {
  for (const auto& r : kPrintedDixonRows) {
    for (int i = 0; i < 9; ++i) {
      // Column i is passed as a TSignifLevelEx by its numeric value, 0 to 8.
      EXPECT_EQ(DeanDixonCriticalValues(r.n, static_cast<TSignifLevelEx>(i)), r.Values[i]) << r.n << " column " << i;
    }
  }
}

TEST(DeanDixon, RowsFallFromLeftToRight) {
  // For every n in 3..100 the values must fall strictly across the nine columns.
  for (int n = 3; n <= 100; ++n) {
    for (int i = 1; i < 9; ++i) {
      EXPECT_LT(DeanDixonCriticalValues(n, static_cast<TSignifLevelEx>(i)),
                DeanDixonCriticalValues(n, static_cast<TSignifLevelEx>(i - 1)))
          << n << " column " << i;
    }
    EXPECT_GT(DeanDixonCriticalValues(n, Dot500), 0.0) << n;
    EXPECT_LT(DeanDixonCriticalValues(n, Dot001), 1.0) << n;
  }
}

TEST(DeanDixon, AgainstIndependentIntegration) {
  // Computed rows are the exact critical values rounded to 3 decimals; the
  // printed rows are older published values within 0.002 of them (at n = 3,
  // α = 0.5 the exact value is 1/2 by symmetry, printed 0.501).
  for (const auto& r : kDeanDixonRef) {
    // The extra 1e-12 keeps a difference of exactly 0.0005 or 0.002 from failing through rounding
    // in the stored doubles.
    const double Tol = IsPrintedDixonRow(r.n) ? 0.002 + 1e-12 : 0.0005 + 1e-12;
    EXPECT_NEAR(DeanDixonCriticalValues(r.n, static_cast<TSignifLevelEx>(r.level)), r.value, Tol)
        << r.n << " level " << r.level;
  }
}

TEST(DeanDixon, OutsideTheTable) {
  // Only n in 3..100 is tabulated; the int32 extremes must also give -1.
  for (int n : {2, 101, 0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(DeanDixonCriticalValues(n, Dot050), -1.0) << n;
  }
  // Level values 9 and 255 lie past the nine columns.
  EXPECT_EQ(DeanDixonCriticalValues(10, static_cast<TSignifLevelEx>(9)), -1.0);
  EXPECT_EQ(DeanDixonCriticalValues(10, static_cast<TSignifLevelEx>(255)), -1.0);
  EXPECT_GT(DeanDixonCriticalValues(3, Dot001), 0.0);
  EXPECT_GT(DeanDixonCriticalValues(100, Dot500), 0.0);
}

// --------------------------------------------------------- Durbin–Watson

TEST(DurbinWatson, PrintedBoundsComeBack) {
  struct Case {
    int n, k;
    double dL, dU;
  };
  const Case Cases[] = {{6, 1, 0.610, 1.400},    {10, 1, 0.879, 1.320},  {10, 2, 0.697, 1.641},
                        {10, 3, 0.525, 2.016},   {10, 4, 0.376, 2.414},  {10, 5, 0.243, 2.822},
                        {100, 1, 1.654, 1.694},  {100, 2, 1.634, 1.715}, {100, 3, 1.613, 1.736},
                        {100, 4, 1.592, 1.758},  {100, 5, 1.571, 1.780}};
  for (const Case& c : Cases) {
    double dL = 0.0, dU = 0.0;
    // The bounds are compared with EXPECT_EQ, so the function must return the printed numbers
    // exactly.
    ASSERT_TRUE(DurbinWatsonCrit5pct(c.n, c.k, dL, dU)) << c.n << ", " << c.k;
    EXPECT_EQ(dL, c.dL) << c.n << ", " << c.k;
    EXPECT_EQ(dU, c.dU) << c.n << ", " << c.k;
  }
}

TEST(DurbinWatson, PrintedCoefficientsAreKept) {
  const double L150[7] = {-0.0117024, 7.2534e-5, -4.54802e-7, 2.77802e-9, -1.82713e-11, 1.61046e-13, -7.61412e-16};
  const double U150[7] = {0.0151178, -0.000107384, 7.55664e-7, -5.1175e-9, 3.34293e-11, -3.20797e-13, 2.07179e-15};
  const double L350[7] = {-0.00525713, 1.44105e-5, -3.98053e-8, 1.03049e-10, -2.97636e-13, 1.21302e-15, -3.1876e-18};
  const double U350[7] = {0.00620392, -1.84247e-5, 5.21889e-8, -1.6064e-10, 6.66099e-13, -1.62429e-15, -4.63633e-19};
  for (int j = 0; j < 7; ++j) {
    // Row 0 of each seven-coefficient fit is compared with the printed numbers, as are the first
    // and last rows (index 19) of the two-coefficient fits.
    EXPECT_EQ(statis_detail::kDurbinWatsonLower150[0][j], L150[j]) << j;
    EXPECT_EQ(statis_detail::kDurbinWatsonUpper150[0][j], U150[j]) << j;
    EXPECT_EQ(statis_detail::kDurbinWatsonLower350[0][j], L350[j]) << j;
    EXPECT_EQ(statis_detail::kDurbinWatsonUpper350[0][j], U350[j]) << j;
  }
  EXPECT_EQ(statis_detail::kDurbinWatsonLowerFar[0][0], -12.4106);
  EXPECT_EQ(statis_detail::kDurbinWatsonLowerFar[0][1], -0.512356);
  EXPECT_EQ(statis_detail::kDurbinWatsonUpperFar[0][0], -13.3122);
  EXPECT_EQ(statis_detail::kDurbinWatsonUpperFar[0][1], 0.490158);
  EXPECT_EQ(statis_detail::kDurbinWatsonLowerFar[19][0], 0.37671);
  EXPECT_EQ(statis_detail::kDurbinWatsonLowerFar[19][1], -0.0249989);
  EXPECT_EQ(statis_detail::kDurbinWatsonUpperFar[19][0], -0.553697);
  EXPECT_EQ(statis_detail::kDurbinWatsonUpperFar[19][1], 0.0249768);
  // n = 150, k = 1: the centre plus the constant coefficient.
  double dL = 0.0, dU = 0.0;
  ASSERT_TRUE(DurbinWatsonCrit5pct(150, 1, dL, dU));
  // The centre is 2 + z(0.05)·√(4/n). EXPECT_DOUBLE_EQ allows a few units of rounding in the sum.
  const double Centre = 2.0 + nDistriQuantile(0.05) * std::sqrt(4.0 / 150.0);
  EXPECT_DOUBLE_EQ(dL, Centre - 0.0117024);
  EXPECT_DOUBLE_EQ(dU, Centre + 0.0151178);
}

TEST(DurbinWatson, AgainstImhofsInversion) {
  for (const auto& r : kDurbinWatsonRef) {
    double dL = 0.0, dU = 0.0;
    ASSERT_TRUE(DurbinWatsonCrit5pct(r.n, r.k, dL, dU)) << r.n << ", " << r.k;
    // Tables to 3 decimals up to n = 100, fitted forms beyond.
    const double Tol = r.n <= 100   ? 0.0005 + 1e-12
                       : r.n <= 200 ? kDurbinWatsonFitError150
                       : r.n <= 500 ? kDurbinWatsonFitError350
                                    : kDurbinWatsonFitError500;
    EXPECT_NEAR(dL, r.dL, Tol) << r.n << ", " << r.k;
    EXPECT_NEAR(dU, r.dU, Tol) << r.n << ", " << r.k;
  }
}

TEST(DurbinWatson, BoundsOrderedAndJoinedAtTheRangeBorders) {
  for (int k = 1; k <= 20; ++k) {
    double L[3] = {}, U[3] = {};  // the bounds at n − 2, n − 1, n
    // n starts at k + 5, the smallest size the function accepts for that k; for k = 1, sizes 4 and
    // 5 are rejected below.
    for (int n = k + 5; n <= 2000; ++n) {
      double dL = -1.0, dU = -1.0;
      ASSERT_TRUE(DurbinWatsonCrit5pct(n, k, dL, dU)) << n << ", " << k;
      EXPECT_GT(dL, 0.0) << n << ", " << k;
      EXPECT_LT(dL, dU) << n << ", " << k;
      EXPECT_LT(dU, 4.0) << n << ", " << k;
      // The window slides: L[2] holds the current n, and L[1] and L[0] the two sizes before it.
      L[0] = L[1], L[1] = L[2], L[2] = dL;
      U[0] = U[1], U[1] = U[2], U[2] = dU;
      if (n == 101 || n == 201 || n == 501) {
        // The first value of a range continues the last two of the one
        // before (3-decimal rounding below n = 101 allows 0.0015).
        EXPECT_NEAR(L[2], 2.0 * L[1] - L[0], 0.0025) << n << ", " << k;
        EXPECT_NEAR(U[2], 2.0 * U[1] - U[0], 0.0025) << n << ", " << k;
      }
    }
  }
}

TEST(DurbinWatson, FalseLeavesTheBoundsUntouched) {
  struct Case {
    int n, k;
  };
  // Rejected cases: n above 2000, n below k + 5, k outside 1..20, and the int32 extremes.
  const Case Cases[] = {{2001, 1}, {10, 6},   {5, 1},  {4, 1},     {25, 21}, {100, 0}, {100, -1},
                        {-7, 1},   {0, 0},    {std::numeric_limits<int32_t>::min(), 1},
                        {std::numeric_limits<int32_t>::max(), 20}, {30, std::numeric_limits<int32_t>::min()}};
  for (const Case& c : Cases) {
    double dL = 7.0, dU = 8.0;
    EXPECT_FALSE(DurbinWatsonCrit5pct(c.n, c.k, dL, dU)) << c.n << ", " << c.k;
    EXPECT_EQ(dL, 7.0);
    EXPECT_EQ(dU, 8.0);
  }
  double dL = 0.0, dU = 0.0;
  // The edge cases k = 20 at n = 25 and at n = 2000 are accepted.
  EXPECT_TRUE(DurbinWatsonCrit5pct(25, 20, dL, dU));
  EXPECT_TRUE(DurbinWatsonCrit5pct(2000, 20, dL, dU));
}

}  // namespace
