// Dean–Dixon's outlier test, the skewness and kurtosis tests and
// Shapiro–Wilk's W against hypothesis_reference.inc (exact fractions,
// mpmath at 50 digits, scipy).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "support/VectorValues.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;
using vexa::testing::SetValues;

// Quiet NaN and infinity feed the non-finite cases below, where each function must answer with an
// error code instead of a result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------ Dean–Dixon

TEST(DeanDixonTest, StatisticAndSuspectMatchExactRatios) {
  // Counts, over every case and level, how often the exact statistic was above the critical value
  // and how often not, so the checks at the end can show that both verdicts were exercised.
  int Flagged = 0, Kept = 0;
  for (size_t c = 0; c < std::size(kDixonRef); ++c) {
    const auto& Ref = kDixonRef[c];
    // n is passed to DeanDixonCriticalValues so that the expected verdict comes from the exact
    // reference statistic, not from the value under test.
    const auto n = static_cast<int32_t>(Ref.x.size());
    for (const TSignifLevelEx Level : {Dot010, Dot050, Dot500}) {
      // Starts at -7, which no ratio of a gap to a range can be, so a call that never writes the
      // statistic fails the comparison.
      double Stat = -7;
      const int32_t Ix = DeanDixonTest(Ref.x, Level, Stat);
      EXPECT_REL_WITHIN(Stat, Ref.Statistic, 1e-14) << "statistic case " << c;
      // A suspect is expected only when the exact statistic is strictly above the tabulated
      // critical value; otherwise the test must return -1.
      const bool Outlier = Ref.Statistic > DeanDixonCriticalValues(n, Level);
      EXPECT_EQ(Ix, Outlier ? Ref.Suspect : -1) << c;
      (Outlier ? Flagged : Kept) += 1;
      // The vector overload reports the same suspect one-based (suspect + 1), and its statistic
      // must be bit-identical to the array overload's.
      TVector v(nullptr);
      SetValues(v, Ref.x);
      double StatV = -7;
      EXPECT_EQ(DeanDixonTest(v, Level, StatV), Outlier ? Ref.Suspect + 1 : -1) << c;
      EXPECT_EQ(StatV, Stat);
      // The vector's own values must keep their original order, so the test has to sort a copy
      // rather than the vector.
      EXPECT_EQ(std::vector<double>(v.Values().begin(), v.Values().end()), Ref.x);  // not sorted
    }
  }
  // More than three of each outcome is required, so a reference table that never or always flags
  // would not pass unnoticed.
  EXPECT_GT(Flagged, 3);
  EXPECT_GT(Kept, 3);
}

TEST(DeanDixonTest, SizeMessagesTiesAndLevels) {
  double Stat = -7;
  // Two points are too few and 101 too many; the exception text names the function and the reason.
  EXPECT_THROW_MSG(DeanDixonTest(TDoubleArray{1, 2}, Dot050, Stat), EVexaStatisError,
                   "DeanDixonTest: number of data points is too low");
  EXPECT_THROW_MSG(DeanDixonTest(TDoubleArray(101, 1.0), Dot050, Stat), EVexaStatisError,
                   "DeanDixonTest: number of data points is too high");
  TVector v(nullptr);
  SetValues(v, {1, 2});
  EXPECT_THROW_MSG(DeanDixonTest(v, Dot050, Stat), EVexaStatisError,
                   "DeanDixonTest: number of data points is too low");
  // A vector call that throws must leave the statistic from before the call unchanged.
  EXPECT_EQ(Stat, -7);
  // Equal values: both denominators 0, statistic 0, no outlier.
  EXPECT_EQ(DeanDixonTest(TDoubleArray(5, 2.5), Dot500, Stat), -1);
  EXPECT_EQ(Stat, 0.0);
  // Equal ratios: the low one wins; n = 100 is still accepted.
  EXPECT_EQ(DeanDixonTest(TDoubleArray{0, 1, 2}, Dot500, Stat), -1);
  // For 0, 1, 2 both gaps are 1 over a range of 2, so the statistic is 0.5, and at Dot500 that is
  // not above the critical value for n = 3.
  EXPECT_EQ(Stat, 0.5);
  EXPECT_EQ(DeanDixonTest(TDoubleArray(100, 1.0), Dot050, Stat), -1);
  // The first occurrence of a repeated suspect; a level outside the table
  // has no critical value and flags nothing.
  EXPECT_EQ(DeanDixonTest(TDoubleArray{1.0, 1.1, 0.9, 1.05, 30, 30.0}, Dot500, Stat), -1);
  // One far value at the end of six close ones is flagged by its zero-based index 5.
  EXPECT_EQ(DeanDixonTest(TDoubleArray{1.0, 1.1, 0.9, 1.05, 1.02, 30.0}, Dot050, Stat), 5);
  EXPECT_EQ(DeanDixonTest(TDoubleArray{-30.0, 1.0, 1.1, 0.9, 1.05, 1.02, -30.0}, Dot200, Stat), -1);
  // A far low value in the second position is reported as index 1, so the suspect is located in
  // the unsorted input.
  EXPECT_EQ(DeanDixonTest(TDoubleArray{1.0, -30.0, 1.1, 0.9, 1.05, 1.02}, Dot050, Stat), 1);
  EXPECT_EQ(DeanDixonTest(TDoubleArray{1.0, 1.1, 0.9, 1.05, 1.02, 30.0}, static_cast<TSignifLevelEx>(9), Stat), -1);
  // The statistic is still computed for the unknown level; only the verdict is withheld.
  EXPECT_GT(Stat, 0.9);
  // r22 (n ≥ 14) looks past a doubled extreme: the first of the two.
  TDoubleArray Doubled;
  // Fourteen values from 1.00 to 1.13 in steps of 0.01; the two inserts put -30 at indices 3 and
  // 9, giving n = 16.
  for (int i = 0; i < 14; ++i) {
    Doubled.push_back(1.0 + 0.01 * i);
  }
  Doubled.insert(Doubled.begin() + 3, -30.0);
  Doubled.insert(Doubled.begin() + 9, -30.0);
  EXPECT_EQ(DeanDixonTest(Doubled, Dot050, Stat), 3);
}

// ------------------------------------------------------ skewness, kurtosis

TEST(CalcFishQ, SeparationWithVarianceFloor) {
  // Worked: (3 − 1)² / (1 + 1) = 2; with both variances 0 the sum is raised to 1e-6, so (1 − 1.5)²
  // = 0.25 becomes 0.25 / 1e-6.
  EXPECT_DOUBLE_EQ(CalcFishQ(3.0, 1.0, 1.0, 1.0), 2.0);
  EXPECT_DOUBLE_EQ(CalcFishQ(1.0, 1.5, 0.0, 0.0), 0.25 / 1e-6);  // the floor of the variance sum
}

TEST(ShapeTests, SkewnessAndKurtosisMatchHighPrecision) {
  // The samples and both reference tables share one index; the size check stops the loop from
  // reading past the skewness table.
  ASSERT_EQ(std::size(kSkewRef), kShapeSamples.size());
  for (size_t c = 0; c < kShapeSamples.size(); ++c) {
    // Each sample runs one- and two-sided; the statistic and z are the same for both sides, and
    // only the expected p switches between p1 and p2.
    for (const bool OneSided : {true, false}) {
      double g = -7, z = -7, p = -7;
      ASSERT_EQ(CalcAndTestSkewness(kShapeSamples[c], OneSided, g, z, p), 0) << c;
      EXPECT_REL_WITHIN(g, kSkewRef[c].Value, 1e-11) << "skewness case " << c;
      EXPECT_REL_WITHIN(z, kSkewRef[c].z, 1e-10) << "skewness z case " << c;
      EXPECT_REL_WITHIN(p, OneSided ? kSkewRef[c].p1 : kSkewRef[c].p2, 1e-10) << "skewness p case " << c;
      // Kurtosis reuses the same three outputs and overwrites the skewness results.
      ASSERT_EQ(CalcAndTestKurtosis(kShapeSamples[c], OneSided, g, z, p), 0) << c;
      EXPECT_REL_WITHIN(g, kKurtRef[c].Value, 1e-11) << "kurtosis case " << c;
      EXPECT_REL_WITHIN(z, kKurtRef[c].z, 1e-10) << "kurtosis z case " << c;
      EXPECT_REL_WITHIN(p, OneSided ? kKurtRef[c].p1 : kKurtRef[c].p2, 1e-10) << "kurtosis p case " << c;
    }
  }
}

TEST(ShapeTests, CodesLeaveOutputsUntouched) {
  struct TCase {
    const char* Name;
    TDoubleArray x;
    int32_t Skew, Kurt;
  };
  // Codes: -1 too few values (seven are still too few for skewness but enough for kurtosis), -2 no
  // spread, -3 a NaN or infinite value.
  const TCase Cases[] = {
      {"empty", {}, -1, -1},
      {"four values", {1, 2, 3, 5}, -1, -1},
      {"seven values", {1, 2, 3, 5, 8, 13, 21}, -1, 0},
      {"no spread", TDoubleArray(9, 4.25), -2, -2},
      {"NaN", {1, 2, 3, kNaN, 5, 6, 7, 8}, -3, -3},
      {"infinity", {1, 2, 3, kInf, 5, 6, 7, 8}, -3, -3},
  };
  for (const auto& c : Cases) {
    double g = -7, z = -7, p = -7;
    EXPECT_EQ(CalcAndTestSkewness(c.x, false, g, z, p), c.Skew) << c.Name;
    EXPECT_TRUE(g == -7 && z == -7 && p == -7) << c.Name;
    const int32_t k = CalcAndTestKurtosis(c.x, false, g, z, p);
    EXPECT_EQ(k, c.Kurt) << c.Name;
    // Kurtosis of seven values succeeds and writes its outputs, so untouched outputs are checked
    // only after failing calls.
    if (k != 0) {
      EXPECT_TRUE(g == -7 && z == -7 && p == -7) << c.Name;
    }
  }
}

// ------------------------------------------------------------ Shapiro–Wilk

TEST(ShapiroWilkTest, MatchesAsR94AndScipy) {
  for (size_t c = 0; c < std::size(kShapiroRef); ++c) {
    const auto& Ref = kShapiroRef[c];
    double W = -7, p = -7;
    // N1 = 0 tests the whole sample uncensored.
    ASSERT_EQ(ShapiroWilkTest(Ref.x, 0, W, p), 0) << c;
    EXPECT_REL_WITHIN(W, Ref.W, 1e-12) << "W case " << c;
    EXPECT_REL_WITHIN(p, Ref.p, 1e-9) << "p case " << c;
    TVector v(nullptr);
    SetValues(v, Ref.x);
    double Wv = -7, pv = -7;
    // The vector overload is given N1 = n, the full sample, and must give bit-identical W and p
    // without sorting the vector's values.
    ASSERT_EQ(ShapiroWilkTest(v, static_cast<int32_t>(Ref.x.size()), Wv, pv), 0);
    EXPECT_EQ(Wv, W);
    EXPECT_EQ(pv, p);
    EXPECT_EQ(std::vector<double>(v.Values().begin(), v.Values().end()), Ref.x);  // not sorted
  }
  for (const auto& Ref : kShapiroCensRef) {
    // Each censored case reuses a reference sample by its index and varies only N1.
    const auto& x = kShapiroRef[static_cast<size_t>(Ref.Sample)].x;
    double W = -7, p = -7;
    ASSERT_EQ(ShapiroWilkTest(x, Ref.N1, W, p), 0);
    EXPECT_REL_WITHIN(W, Ref.W, 1e-12) << "censored W case " << Ref.N1;
    // For censored samples p must equal ShapiroWilkIntegral of (W, n, N1) exactly and must stay
    // above 0.
    EXPECT_EQ(p, ShapiroWilkIntegral(W, static_cast<int32_t>(x.size()), Ref.N1));
    EXPECT_GT(p, 0.0);
  }
}

TEST(ShapiroWilkTest, CodesLeaveOutputsUntouched) {
  TDoubleArray Twenty(20);
  for (size_t i = 0; i < Twenty.size(); ++i) {
    Twenty[i] = std::sin(static_cast<double>(i));
  }
  // 5001 values cycling through 0…16 have spread, so only their count can fail.
  TDoubleArray Big(5001);
  for (size_t i = 0; i < Big.size(); ++i) {
    Big[i] = static_cast<double>(i % 17);
  }
  // Every value under 0.5 becomes -2; fourteen of the twenty sines are under 0.5, so the ten
  // lowest values kept with N1 = 10 are all equal.
  TDoubleArray TiedLow = Twenty;
  for (double& v : TiedLow) {
    v = v < 0.5 ? -2.0 : v;
  }
  struct TCase {
    const char* Name;
    TDoubleArray x;
    int32_t N1, Status;
  };
  // Codes: -1 too few values, -2 no spread, -3 a size or N1 out of range, -4 a NaN or infinity; no
  // failing call may write W or p.
  const TCase Cases[] = {
      {"two values", {1, 2}, 0, -1},
      {"no spread", {3, 3, 3, 3}, 0, -2},
      {"no spread among the uncensored", TiedLow, 10, -2},
      {"more than 5000", Big, 0, -3},
      {"N1 below 3", Twenty, 2, -3},
      {"N1 above n", Twenty, 21, -3},
      {"censored below 20 values", {1, 2, 4, 7, 11, 16}, 5, -3},
      {"more than 80 % censored", Twenty, 3, -3},
      {"NaN", {1, 2, kNaN, 4}, 0, -4},
      {"infinity", {1, 2, -kInf, 4}, 0, -4},
  };
  for (const auto& c : Cases) {
    double W = -7, p = -7;
    EXPECT_EQ(ShapiroWilkTest(c.x, c.N1, W, p), c.Status) << c.Name;
    EXPECT_EQ(W, -7) << c.Name;
    EXPECT_EQ(p, -7) << c.Name;
  }
  // 20 % … 80 % censored are accepted.
  double W = -7, p = -7;
  // N1 = 3 would censor 17 of 20 (85 %), while N1 = 4 censors 16 (80 %) and N1 = 16 censors 4 (20
  // %).
  EXPECT_EQ(ShapiroWilkTest(Twenty, 4, W, p), 0);
  EXPECT_EQ(ShapiroWilkTest(Twenty, 16, W, p), 0);
}

}  // namespace
