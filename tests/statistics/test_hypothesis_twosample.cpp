// Mann–Whitney, Siegel–Tukey and the median test against
// hypothesis_reference.inc (exact counts of the U distribution, mpmath at
// 50 digits, scipy's mannwhitneyu, median_test and fisher_exact).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "support/VectorValues.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;
using vexa::testing::SetValues;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MannWhitneyUTest, MatchesExactCountsAndNormalApproximation) {
  for (size_t c = 0; c < std::size(kUTestRef); ++c) {
    const auto& Ref = kUTestRef[c];
    double U = -7;
    // U is a count of pairs, or of half pairs with ties, so it must match exactly; p is compared
    // to 1e-11 relative.
    const double p2 = PerformMannWhitneyUTest(Ref.x, Ref.y, false, U);
    EXPECT_EQ(U, Ref.U) << c;
    EXPECT_NEAR(p2, Ref.p2, 1e-11 * Ref.p2) << c;
    const double p1 = PerformMannWhitneyUTest(Ref.x, Ref.y, true, U);
    EXPECT_NEAR(p1, Ref.p1, 1e-11 * Ref.p1) << c;
    // Swapped samples: U₂ = n₁n₂ − U₁, the same p.
    double U2 = -7;
    // Swapping the samples may move the result only by rounding, 1e-14 relative.
    EXPECT_NEAR(PerformMannWhitneyUTest(Ref.y, Ref.x, false, U2), p2, 1e-14 * p2) << c;
    EXPECT_EQ(U2, static_cast<double>(Ref.x.size() * Ref.y.size()) - Ref.U) << c;
    TVector a(nullptr), b(nullptr);
    SetValues(a, Ref.x);
    SetValues(b, Ref.y);
    double Uv = -7;
    // The vector overload must give a bit-identical one-sided p and the same U.
    EXPECT_EQ(PerformMannWhitneyUTest(a, b, true, Uv), p1) << c;
    EXPECT_EQ(Uv, U) << c;
  }
}

TEST(SiegelTukeyTest, MatchesRanksFromTheEnds) {
  for (size_t c = 0; c < std::size(kUTestRef); ++c) {
    const auto& Ref = kUTestRef[c];
    double U = -7;
    const double p = PerformSiegelTukeyTest(Ref.x, Ref.y, U);
    EXPECT_NEAR(U, Ref.UST, 1e-12 * Ref.UST) << c;  // tied ranks are thirds, halves, …
    EXPECT_NEAR(p, Ref.pST, 1e-11 * Ref.pST) << c;
  }
  // The sample at the ends takes the small ranks: 1, 4 and 2, 3 against
  // 5, 8 and 6, 7 for the middle one.
  double U = -7;
  const double p = PerformSiegelTukeyTest({1, 2, 9, 10}, {4, 5, 6, 7}, U);
  EXPECT_EQ(U, 0.0);
  // U = 0 is the most extreme split of four against four; p = 2/70 counts one arrangement in each
  // tail out of the C(8, 4) = 70 equally likely ones.
  EXPECT_NEAR(p, 2.0 / 70.0, 1e-15);
}

TEST(MannWhitneyUTest, CodesLeaveUUntouched) {
  struct TCase {
    const char* Name;
    TDoubleArray x, y;
    double Code;
  };
  // Codes come back in place of p: -1 for a sample with one value or none, -2 when every value is
  // equal, -3 for a NaN or infinity.
  const TCase Cases[] = {
      {"one value", {1}, {2, 3}, -1},
      {"empty", {1, 2}, {}, -1},
      {"all equal", {3, 3, 3}, {3, 3}, -2},
      {"NaN", {1, kNaN}, {2, 3}, -3},
      {"infinity", {1, 2}, {kInf, 3}, -3},
  };
  for (const auto& c : Cases) {
    double U = -7;
    EXPECT_EQ(PerformMannWhitneyUTest(c.x, c.y, false, U), c.Code) << c.Name;
    // Siegel–Tukey gives the same codes for the same inputs, and neither test may write U when it
    // fails.
    EXPECT_EQ(PerformSiegelTukeyTest(c.x, c.y, U), c.Code) << c.Name;
    EXPECT_EQ(U, -7) << c.Name;
  }
}

TEST(MedianTest, MatchesScipy) {
  for (size_t c = 0; c < std::size(kMedianRef); ++c) {
    const auto& Ref = kMedianRef[c];
    double Chi2 = -7, p = -7, Chi2Y = -7, pY = -7, pF = -7;
    // Three p values per sample pair: plain χ², χ² with Yates' correction and Fisher's exact test;
    // the references hold these as relative tolerances.
    ASSERT_EQ(MedianTest(Ref.x, Ref.y, Chi2, p, Chi2Y, pY, pF), 0) << c;
    EXPECT_NEAR(Chi2, Ref.Chi2, 1e-12 * Ref.Chi2) << c;
    EXPECT_NEAR(p, Ref.p, 1e-10 * Ref.p) << c;
    EXPECT_NEAR(Chi2Y, Ref.Chi2Yates, 1e-12 * Ref.Chi2Yates) << c;
    EXPECT_NEAR(pY, Ref.pYates, 1e-10 * Ref.pYates) << c;
    EXPECT_NEAR(pF, Ref.pFisher, 1e-9 * Ref.pFisher) << c;
  }
}

TEST(MedianTest, CodesAndDegenerateSamples) {
  double Chi2 = -7, p = -7, Chi2Y = -7, pY = -7, pF = -7;
  // An empty sample gives -1 and a NaN or infinity gives -3, whichever sample holds it.
  EXPECT_EQ(MedianTest({}, {1, 2}, Chi2, p, Chi2Y, pY, pF), -1);
  EXPECT_EQ(MedianTest({1, 2}, {}, Chi2, p, Chi2Y, pY, pF), -1);
  EXPECT_EQ(MedianTest({1, kNaN}, {1, 2}, Chi2, p, Chi2Y, pY, pF), -3);
  EXPECT_EQ(MedianTest({1, 2}, {-kInf, 2}, Chi2, p, Chi2Y, pY, pF), -3);
  // None of the four failing calls may write an output.
  EXPECT_TRUE(Chi2 == -7 && p == -7 && Chi2Y == -7 && pY == -7 && pF == -7);
  // Every value equal: nothing above the median, a margin 0 stops Yates.
  EXPECT_EQ(MedianTest({5, 5, 5}, {5, 5}, Chi2, p, Chi2Y, pY, pF), -2);
  // Unlike the other codes, -2 still fills every output.
  EXPECT_EQ(Chi2, 0.0);
  EXPECT_EQ(p, 1.0);
  EXPECT_EQ(Chi2Y, 0.0);
  EXPECT_EQ(pY, 0.0);
  EXPECT_EQ(pF, 1.0);
  // More than 1000 values: no Fisher p (−1), the χ² values are there.
  TDoubleArray a(600), b(500);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<double>(i);
  }
  for (size_t i = 0; i < b.size(); ++i) {
    // b runs from 300.5 to 799.5 against a's 0 to 599, so the samples overlap without any tied
    // value, and together they hold 1100 values.
    b[i] = static_cast<double>(i) + 300.5;
  }
  pF = -7;
  EXPECT_EQ(MedianTest(a, b, Chi2, p, Chi2Y, pY, pF), 0);
  // -1 marks the skipped Fisher p; a value of -7 left in it would show that nothing was written.
  EXPECT_EQ(pF, -1.0);
  EXPECT_GT(Chi2, 0.0);
  EXPECT_GT(p, 0.0);
}

}  // namespace
