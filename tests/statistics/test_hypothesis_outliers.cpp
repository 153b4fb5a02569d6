/*
 * Checks Grubbs' outlier test, the Kolmogorov–Smirnov and Lilliefors normality distances, and the
 * pooled chi-square comparison of two histograms against hypothesis_reference.inc, for both plain
 * arrays and TVector where both forms exist. Outputs are preset to -7 so each test can see which
 * ones a call wrote. On an error code, Grubbs leaves G and Ix untouched. The chi-square comparison
 * still reports both histogram sums but leaves Chi2, p and Df alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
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

// Ix must name the most deviating value only when G exceeds the 5 % critical value for n, and
// otherwise be -1. The array form counts from 0 and the TVector form from 1, hence Ref.Ix + 1.
TEST(GrubbsTest, ArrayAndVectorAgreeWithExactStatistic) {
  for (const auto& Ref : kGrubbsRef) {
    const auto n = static_cast<int32_t>(Ref.x.size());
    double G = -7;
    int32_t Ix = -7;
    ASSERT_EQ(GrubbsTest(Ref.x, 0.05, G, Ix), 0);
    EXPECT_NEAR(G, Ref.G, 1e-13 * Ref.G);
    const bool Outlier = Ref.G > GrubbsCriticalValues(n, 0.05, true);
    EXPECT_EQ(Ix, Outlier ? Ref.Ix : -1) << n;
    TVector v(nullptr);
    SetValues(v, Ref.x);
    double Gv = -7;
    int32_t Ixv = -7;
    ASSERT_EQ(GrubbsTest(v, 0.05, Gv, Ixv), 0);
    // Exact equality: both input forms must compute G in the same way.
    EXPECT_EQ(Gv, G);
    EXPECT_EQ(Ixv, Outlier ? Ref.Ix + 1 : -1);
  }
  // The outlier of the first case is clear at 5 %.
  EXPECT_GT(kGrubbsRef[0].G, GrubbsCriticalValues(13, 0.05, true));
}

// Three values give -2 even with alpha 2, so the size is checked before alpha. Alpha of 0, 1 or
// NaN gives -1.
TEST(GrubbsTest, CodesAndNoSpread) {
  struct TCase {
    const char* Name;
    TDoubleArray x;
    double alpha;
    int32_t Status;
  };
  const TCase Cases[] = {
      {"three values", {1, 2, 3}, 0.05, -2},
      {"three values and bad alpha", {1, 2, 3}, 2.0, -2},
      {"alpha 0", {1, 2, 3, 4}, 0.0, -1},
      {"alpha 1", {1, 2, 3, 4}, 1.0, -1},
      {"alpha NaN", {1, 2, 3, 4}, kNaN, -1},
  };
  for (const auto& c : Cases) {
    double G = -7;
    int32_t Ix = -7;
    EXPECT_EQ(GrubbsTest(c.x, c.alpha, G, Ix), c.Status) << c.Name;
    EXPECT_EQ(G, -7) << c.Name;
    EXPECT_EQ(Ix, -7) << c.Name;
    TVector v(nullptr);
    SetValues(v, c.x);
    EXPECT_EQ(GrubbsTest(v, c.alpha, G, Ix), c.Status) << c.Name;
    EXPECT_EQ(Ix, -7) << c.Name;
  }
  double G = -7;
  int32_t Ix = -7;
  // Five equal values have no spread; the test expects G = 0 and no outlier rather than a division
  // by zero.
  ASSERT_EQ(GrubbsTest({5, 5, 5, 5, 5}, 0.05, G, Ix), 0);
  EXPECT_EQ(G, 0.0);
  EXPECT_EQ(Ix, -1);
}

// The unsorted flag makes each distance sort its input in place, the array directly and the
// TVector in its own storage. Distances are compared to the reference at an absolute 1e-7.
TEST(NormalityDistances, MatchHighPrecisionAndSortInPlace) {
  for (const auto& Ref : kNormalityRef) {
    TDoubleArray x = Ref.x;
    EXPECT_NEAR(PerformKSNormalityTest(x, false), Ref.DKS, 1e-7) << Ref.x.size();
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    // Presorted data: the same distance, nothing moved.
    const TDoubleArray Sorted = x;
    EXPECT_NEAR(PerformKSNormalityTest(x, true), Ref.DKS, 1e-7);
    EXPECT_EQ(x, Sorted);
    TVector v(nullptr);
    SetValues(v, Ref.x);
    EXPECT_NEAR(PerformKSNormalityTest(v, false), Ref.DKS, 1e-7);
    EXPECT_TRUE(std::is_sorted(v.Values().begin(), v.Values().end()));

    x = Ref.x;
    EXPECT_NEAR(PerformLillieforsTest(x, false), Ref.DLillie, 1e-7) << Ref.x.size();
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    SetValues(v, Ref.x);
    EXPECT_NEAR(PerformLillieforsTest(v, false), Ref.DLillie, 1e-7) << Ref.x.size();
  }
  TDoubleArray Empty;
  // Empty input yields a distance of 0, not an error code.
  EXPECT_EQ(PerformKSNormalityTest(Empty, false), 0.0);
  EXPECT_EQ(PerformLillieforsTest(Empty, false), 0.0);
  TDoubleArray WithNaN = {0.5, kNaN, -1.0};
  // A NaN value makes the distance NaN rather than giving a code.
  EXPECT_TRUE(std::isnan(PerformKSNormalityTest(WithNaN, false)));
  EXPECT_TRUE(std::isnan(WithNaN[2]));  // NaN sorted last
  // No spread: s replaced by 1, every value 0, D = max(|1/n − ½|, …) = ½.
  TDoubleArray Same = {3, 3, 3, 3};
  EXPECT_DOUBLE_EQ(PerformLillieforsTest(Same, false), 0.5);
}

// Df, Chi2 and p must match the reference, and S and RS must be the plain totals of the two
// histograms.
TEST(PerformChi2DistComp, MatchesPooledDefinition) {
  for (const auto& Ref : kDistCompRef) {
    const TIntArray h(Ref.h.begin(), Ref.h.end());
    const TIntArray r(Ref.r.begin(), Ref.r.end());
    double Chi2 = -7, p = -7;
    int32_t Df = -7, S = -7, RS = -7;
    ASSERT_EQ(PerformChi2DistComp(h, r, Chi2, p, Df, S, RS), 0);
    EXPECT_NEAR(Chi2, Ref.Chi2, 1e-13 * Ref.Chi2);
    EXPECT_NEAR(p, Ref.p, 1e-11 * Ref.p);
    EXPECT_EQ(Df, Ref.Df);
    EXPECT_EQ(S, std::accumulate(h.begin(), h.end(), 0));
    EXPECT_EQ(RS, std::accumulate(r.begin(), r.end(), 0));
  }
}

// S and RS are reported even when a code is returned. A negative count still enters the sum (1 − 2
// + 9 = 8), and two INT32_MAX counts clamp at INT32_MAX instead of wrapping. Lengths that differ
// give -1 before anything else is judged.
TEST(PerformChi2DistComp, CodesAndDegenerateHistograms) {
  struct TCase {
    const char* Name;
    TIntArray h, r;
    int32_t Status, Sum, RefSum;
  };
  const TCase Cases[] = {
      {"lengths differ", {1, 2, 3}, {1, 2}, -1, 6, 3},
      {"empty", {}, {}, -3, 0, 0},  // −2, then the zero sums: −3
      {"one empty", {}, {4, 5}, -3, 0, 9},
      {"reference sum 0", {1, 2}, {0, 0}, -3, 3, 0},
      {"negative count", {1, -2, 9}, {3, 3, 3}, -4, 8, 9},
      {"sums saturate", {INT32_MAX, INT32_MAX}, {1, 2, 3}, -1, INT32_MAX, 6},
  };
  for (const auto& c : Cases) {
    double Chi2 = -7, p = -7;
    int32_t Df = -7, S = -7, RS = -7;
    EXPECT_EQ(PerformChi2DistComp(c.h, c.r, Chi2, p, Df, S, RS), c.Status) << c.Name;
    EXPECT_EQ(S, c.Sum) << c.Name;
    EXPECT_EQ(RS, c.RefSum) << c.Name;
    EXPECT_EQ(Chi2, -7) << c.Name;
    EXPECT_EQ(p, -7) << c.Name;
    EXPECT_EQ(Df, -7) << c.Name;
  }
  // Everything in one pool: Df = 0, p = 1.
  double Chi2 = -7, p = -7;
  int32_t Df = -7, S = -7, RS = -7;
  // Totals of 5 and 2 leave no room for a second pool, so both bins merge.
  ASSERT_EQ(PerformChi2DistComp({2, 3}, {1, 1}, Chi2, p, Df, S, RS), 0);
  EXPECT_EQ(Df, 0);
  EXPECT_EQ(p, 1.0);
  // A reference bin of 0 is pooled with its neighbour, never closed alone.
  ASSERT_EQ(PerformChi2DistComp({5, 5, 5, 4}, {10, 10, 10, 0}, Chi2, p, Df, S, RS), 0);
  EXPECT_EQ(Df, 2);
  EXPECT_TRUE(std::isfinite(Chi2));
}

}  // namespace
