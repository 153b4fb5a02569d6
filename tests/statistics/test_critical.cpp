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

TEST(KolmogorovSmirnov, TableAndAsymptoticBorder) {
  EXPECT_EQ(KolmogSmir1SampleTestStat(20, Dot05), 0.294);
  EXPECT_EQ(KolmogSmir1SampleTestStat(1, Dot20), 0.900);
  EXPECT_EQ(KolmogSmir1SampleTestStat(10, Dot01), 0.490);
  EXPECT_EQ(KolmogSmir1SampleTestStat(21, Dot05), 1.358 / std::sqrt(21.0));
  EXPECT_EQ(KolmogSmir1SampleTestStat(400, Dot20), 1.073 / 20.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(0, Dot05), -1.0);
  EXPECT_EQ(KolmogSmir1SampleTestStat(-4, Dot05), -1.0);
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
  EXPECT_REL_NEAR(LillieforsPValue(30, 0.16), std::exp(e), 16);
  EXPECT_EQ(LillieforsPValue(30, 0.01), 1.0);  // e > 0 is capped
  EXPECT_REL_NEAR(LillieforsPValue(400, 0.05), LillieforsPValue(100, 0.05 * std::pow(4.0, 0.49)), 4);
  EXPECT_EQ(LillieforsPValue(5, 0.2), -1.0);
  // Dallal and Wilkinson's 5 % points: 0.886/√n for large n (0.974598 vs the
  // stored 0.97498 moves the p-value by < 2e−4 relative).
  EXPECT_NEAR(LillieforsPValue(100, 0.0886), 0.05, 0.003);
  const double q = LillieforsQuantile(50, 0.05);
  EXPECT_NEAR(q, 0.886 / std::sqrt(50.0), 0.004);
  EXPECT_NEAR(LillieforsPValue(50, q), 0.05, 0.005);
  EXPECT_EQ(LillieforsQuantile(0, 0.05), -1.0);
  EXPECT_EQ(LillieforsQuantile(50, 0.0), -1.0);
  EXPECT_EQ(LillieforsQuantile(50, 1.0), -1.0);
  EXPECT_EQ(LillieforsQuantile(50, kNaN), -1.0);
}

TEST(Grubbs, CriticalValuesFromTheTQuantile) {
  for (const TGrubbsRef& r : kGrubbsRef) {
    EXPECT_REL_NEAR(GrubbsCriticalValues(r.n, r.alpha, r.twoSided), r.g, 4500) << r.n << " " << r.alpha;
  }
  EXPECT_EQ(GrubbsCriticalValues(2, 0.05, true), -1.0);  // tested before the t quantile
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
    EXPECT_GE(Row[n == 8 ? 2 : (n <= 10 ? 3 : 4)], 0) << n;  // every used column is filled
  }
}

TEST(Wilcoxon, QuantileFromTheParabolaAndTheNormalBranch) {
  // On the table's own levels the least-squares parabola stays near the
  // entries (within 1, or 0.2 % for the large ones).
  for (int n : {8, 12, 20, 50, 100}) {
    const int T = statis_detail::kWilcoxonSRTable[n - 8][1];
    const double Tol = std::max(1.0, 0.002 * T);
    EXPECT_NEAR(WilcoxonSRQuantile(n, 0.05, true), T, Tol) << n;
    EXPECT_EQ(WilcoxonSRQuantile(n, 0.025, false), WilcoxonSRQuantile(n, 0.05, true)) << n;
  }
  EXPECT_EQ(WilcoxonSRQuantile(7, 0.05, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(8, 0.25, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(20, 0.0001, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(1000001, 0.05, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(20, kNaN, true), -1);
  EXPECT_GE(WilcoxonSRQuantile(8, 0.0005, true), 0);  // clamped at 0
  // Normal branch: n(n+1)/4 + z·√(n(n+1)(2n+1)/24).
  const double n = 500.0;
  const double T = n * (n + 1) / 4 + nDistriQuantile(0.025) * std::sqrt(n * (n + 1) * (2 * n + 1) / 24);
  EXPECT_EQ(WilcoxonSRQuantile(500, 0.05, true), static_cast<int>(std::lround(T)));
  // n = 10⁶: T ≈ 2.5e11 does not fit in 32 bits; the products do not overflow.
  EXPECT_EQ(WilcoxonSRQuantile(1000000, 0.05, true), -1);
  EXPECT_GT(WilcoxonSRQuantile(90000, 0.05, true), 0);
}

}  // namespace
