/*
 * Checks the association and regression statistics against hypothesis_reference.inc and hand-built
 * data: Pearson's r and its test, the Gini coefficient, Durbin–Watson, the Akaike criterion, the
 * normal confidence interval, array percentiles and the Theil–Sen estimator with its confidence
 * bounds. Functions that report a status code are checked for the code. On rejection they are also
 * checked for outputs still holding the −7 they were primed with. Value-returning functions signal
 * bad input with NaN or a fixed value instead. One test lowers the process-wide storage limit and
 * restores it before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/Vexa_storage.h"
#include "statistics/Vexa_statis.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PearsonCorrCoeff, MatchesExactFractions) {
  for (const auto& Ref : kCorrRef) {
    // −7 lies outside every range a valid output here can take, so an unchanged value shows the
    // output was never written.
    double r = -7;
    ASSERT_EQ(PearsonCorrCoeff(Ref.x, Ref.y, r), 0);
    EXPECT_NEAR(r, Ref.r, 1e-13) << Ref.x.size();
    for (int k = 0; k < 3; ++k) {
      double rr = -7, p = -7;
      ASSERT_EQ(CorrTest(Ref.x, Ref.y, Ref.Rho[k], rr, p), 0);
      // CorrTest must report the same r bit for bit, for each of the three hypothesised ρ.
      EXPECT_EQ(rr, r);
      EXPECT_NEAR(p, Ref.p[k], 1e-10 * Ref.p[k] + 1e-15) << Ref.x.size() << " rho " << Ref.Rho[k];
    }
  }
}

TEST(PearsonCorrCoeff, LargeCommonOffsetDoesNotCancel) {
  // x = 1e8 + i, y = 1e8 + 2i, one y moved by 0.1: one-pass raw sums gave 0.894.
  TDoubleArray x, y;
  for (int i = 1; i <= 5; ++i) {
    x.push_back(1e8 + i);
    y.push_back(1e8 + 2 * i);
  }
  y[2] += 0.1;
  double r = -7;
  ASSERT_EQ(PearsonCorrCoeff(x, y, r), 0);
  EXPECT_GT(r, 0.9999);
}

TEST(PearsonCorrCoeff, NoSpreadAndRejectedInput) {
  double r = -7;
  // Zero spread in either series gives r = 0 with status 0, not a division by zero. A NaN value
  // propagates into r.
  ASSERT_EQ(PearsonCorrCoeff({1, 1, 1, 1}, {1, 2, 3, 4}, r), 0);
  EXPECT_EQ(r, 0.0);
  ASSERT_EQ(PearsonCorrCoeff({0, 0, 0}, {0, 0, 0}, r), 0);
  EXPECT_EQ(r, 0.0);
  ASSERT_EQ(PearsonCorrCoeff({1, 2, 3}, {1, kNaN, 3}, r), 0);
  EXPECT_TRUE(std::isnan(r));
  r = -7;
  // Unequal lengths give −2 and fewer than three points give −1; in both cases r is left as it
  // was.
  EXPECT_EQ(PearsonCorrCoeff({1, 2, 3}, {1, 2}, r), -2);
  EXPECT_EQ(PearsonCorrCoeff({1, 2}, {1, 2}, r), -1);
  EXPECT_EQ(PearsonCorrCoeff({}, {}, r), -1);
  EXPECT_EQ(r, -7);
  // Exactly linear data: |r| = 1 (never beyond).
  ASSERT_EQ(PearsonCorrCoeff({0.1, 0.2, 0.3, 0.7}, {-0.3, -0.6, -0.9, -2.1}, r), 0);
  EXPECT_GE(r, -1.0);
  EXPECT_NEAR(r, -1.0, 1e-15);
}

TEST(CorrTest, PerfectCorrelationAndRejectedRho) {
  double r = -7, p = -7;
  // r = 1 against ρ = 0 gives p exactly 0. Against ρ = 1 the statistic is 0 and p is ½, which is
  // the value of a one-tailed probability.
  ASSERT_EQ(CorrTest({1, 2, 3, 4}, {2, 4, 6, 8}, 0.0, r, p), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(p, 0.0);
  ASSERT_EQ(CorrTest({1, 2, 3, 4}, {2, 4, 6, 8}, 1.0, r, p), 0);
  EXPECT_EQ(p, 0.5);  // r = rho: t = 0
  r = -7, p = -7;
  // A ρ outside [−1, 1], or NaN, gives −3. The length and size codes match PearsonCorrCoeff.
  EXPECT_EQ(CorrTest({1, 2, 3, 4}, {2, 4, 6, 9}, 1.5, r, p), -3);
  EXPECT_EQ(CorrTest({1, 2, 3, 4}, {2, 4, 6, 9}, kNaN, r, p), -3);
  EXPECT_EQ(CorrTest({1, 2, 3, 4}, {2, 4, 6}, 0.0, r, p), -2);
  EXPECT_EQ(CorrTest({1, 2}, {2, 4}, 0.0, r, p), -1);
  EXPECT_EQ(r, -7);
  EXPECT_EQ(p, -7);
}

TEST(GiniCoeff, MatchesDoubleSumDefinition) {
  for (const auto& Ref : kGiniRef) {
    EXPECT_NEAR(GiniCoeff(Ref.Data), Ref.Value, 1e-14 * std::max(1.0, std::fabs(Ref.Value))) << Ref.Data.size();
  }
  // Empty data, Σx = 0 and all zeros give 0 instead of dividing by the sum. NaN propagates.
  EXPECT_EQ(GiniCoeff({}), 0.0);
  EXPECT_EQ(GiniCoeff({2.0, -2.0}), 0.0);  // Σx = 0
  EXPECT_EQ(GiniCoeff({0.0, 0.0, 0.0}), 0.0);
  EXPECT_TRUE(std::isnan(GiniCoeff({1.0, kNaN, 2.0})));
  // Large n in O(n log n): one unit holds everything, G = (n − 1)/n.
  TDoubleArray One(200000, 0.0);
  One[12345] = 1.0;
  EXPECT_NEAR(GiniCoeff(One), (200000.0 - 1.0) / 200000.0, 1e-12);
}

TEST(DurbinWatson, MatchesExactFractionsAndEdges) {
  for (const auto& Ref : kDurbinWatsonRef) {
    EXPECT_NEAR(DurbinWatson(Ref.Data), Ref.Value, 1e-14 * Ref.Value);
  }
  // Empty data gives 2 and all-zero residuals give 0. {1, −1} is a computed value, not a fallback:
  // (−1 − 1)²/(1² + 1²) = 4/2 = 2.
  EXPECT_EQ(DurbinWatson({}), 2.0);
  EXPECT_EQ(DurbinWatson({1.0, -1.0}), 2.0);
  EXPECT_EQ(DurbinWatson({0.0, 0.0, 0.0}), 0.0);
}

TEST(AkaikeInfCrit, MatchesLogarithmAndEdges) {
  for (const auto& Ref : kAicRef) {
    EXPECT_NEAR(AkaikeInfCrit(Ref.n, Ref.k, Ref.rss), Ref.Value, 1e-13 * std::fabs(Ref.Value)) << Ref.n;
  }
  // n ≤ 0 and a negative or NaN RSS give NaN. RSS = 0 gives −∞, the log of zero.
  EXPECT_TRUE(std::isnan(AkaikeInfCrit(0, 2, 1.0)));
  EXPECT_TRUE(std::isnan(AkaikeInfCrit(-3, 2, 1.0)));
  EXPECT_TRUE(std::isnan(AkaikeInfCrit(10, 2, -1.0)));
  EXPECT_TRUE(std::isnan(AkaikeInfCrit(10, 2, kNaN)));
  EXPECT_EQ(AkaikeInfCrit(10, 2, 0.0), -kInf);
}

TEST(ConfidenceInterval, MatchesNormalQuantile) {
  for (const auto& Ref : kConfRef) {
    EXPECT_NEAR(ConfidenceInterval(Ref.alpha, Ref.s, Ref.n), Ref.Value, 1e-7 * Ref.Value) << Ref.alpha;
  }
  EXPECT_TRUE(std::isnan(ConfidenceInterval(0.05, 1.0, 0)));
  EXPECT_TRUE(std::isnan(ConfidenceInterval(0.05, 1.0, -4)));
}

TEST(PercentileOfArray, SelectsRankAndChecksArguments) {
  const TDoubleArray Data = {9, 1, 8, 2, 7, 3, 6, 4, 5, 0};
  struct TCase {
    double Percent;
    int32_t First, Last;
    int32_t Status;
    double Value;
  };
  // The expected rank is Percent/100 times the count, rounded half to even and capped at count −
  // 1. It is taken 0-based in the ascending sort of Data[First..Last]. For example, 35 % of 10 is
  // 3.5, which rounds to 4 and selects the value 4.
  const TCase Cases[] = {
      {50, 0, 9, 0, 5},      // rank round(5) = 5 of 0…9
      {0, 0, 9, 0, 0},       //
      {100, 0, 9, 0, 9},     // rank min(9, 10)
      {25, 0, 9, 0, 2},      // round(2.5) = 2 (ties to even)
      {35, 0, 9, 0, 4},      // round(3.5) = 4
      {50, 2, 4, 0, 8},      // {8, 2, 7}: rank round(1.5) = 2
      {50, 3, 3, 0, 2},      //
      {101, 0, 9, -2, -7},   //
      {-0.5, 0, 9, -2, -7},  //
      {kNaN, 0, 9, -2, -7},  //
      {50, 5, 4, -3, -7},    //
      {50, -1, 4, -1, -7},   //
      {50, 0, 10, -1, -7},   //
      {50, 9, 10, -1, -7},   //
      {50, 9, -1, -3, -7},   // last < first wins over the range
      {150, 9, -1, -2, -7},  // percent wins over both
  };
  // A percent outside [0, 100] or NaN gives −2, Last < First gives −3 and an index outside the
  // array gives −1. On any nonzero status v keeps −7.
  for (const auto& c : Cases) {
    double v = -7;
    EXPECT_EQ(PercentileOfArray(Data, c.Percent, c.First, c.Last, v), c.Status) << c.Percent << " " << c.First;
    EXPECT_EQ(v, c.Value) << c.Percent << " " << c.First << " " << c.Last;
  }
  double v = -7;
  EXPECT_EQ(PercentileOfArray({}, 50, 0, 0, v), -1);
  EXPECT_EQ(PercentileOfArray({3.0, kNaN, 1.0}, 100, 0, 2, v), 0);
  EXPECT_TRUE(std::isnan(v));  // NaN ranks last
  EXPECT_EQ(PercentileOfArray({3.0, kNaN, 1.0}, 0, 0, 2, v), 0);
  EXPECT_EQ(v, 1.0);
}

TEST(TheilSenEstimator, MatchesExactSlopes) {
  for (const auto& Ref : kTheilSenRef) {
    double s = -7, i = -7, sl = -7, sh = -7, il = -7, ih = -7;
    const int32_t Status = TheilSenEstimator(Ref.x, Ref.y, s, i, sl, sh, il, ih);
    // Fewer than ten points returns −4 but still writes every output, and all of them are
    // compared.
    EXPECT_EQ(Status, Ref.x.size() < 10 ? -4 : 0);
    const auto Tol = [](double v) { return 1e-12 * std::max(1.0, std::fabs(v)); };
    EXPECT_NEAR(s, Ref.Slope, Tol(Ref.Slope)) << Ref.x.size();
    EXPECT_NEAR(i, Ref.Intercept, Tol(Ref.Intercept)) << Ref.x.size();
    EXPECT_NEAR(sl, Ref.SlopeLow, Tol(Ref.SlopeLow)) << Ref.x.size();
    EXPECT_NEAR(sh, Ref.SlopeHigh, Tol(Ref.SlopeHigh)) << Ref.x.size();
    EXPECT_NEAR(il, Ref.InterceptLow, Tol(Ref.InterceptLow)) << Ref.x.size();
    EXPECT_NEAR(ih, Ref.InterceptHigh, Tol(Ref.InterceptHigh)) << Ref.x.size();
  }
}

TEST(TheilSenEstimator, EqualXAndRejectedInput) {
  // Duplicated x: those pair slopes are 1e99 and sort last.
  double s = -7, i = -7, sl = -7, sh = -7, il = -7, ih = -7;
  // All pairs share x, so every slope is 1e99. The median and upper bound are therefore 1e99, and
  // status is −4 because n = 4.
  EXPECT_EQ(TheilSenEstimator({1, 1, 1, 1}, {1, 2, 3, 4}, s, i, sl, sh, il, ih), -4);
  EXPECT_EQ(s, 1e99);
  EXPECT_EQ(sh, 1e99);
  struct TCase {
    const char* Name;
    TDoubleArray x, y;
    int32_t Status;
  };
  // x must be non-decreasing: equal x passed above, but a decrease or a NaN gives −3.
  const TCase Cases[] = {
      {"two points", {1, 2}, {1, 2}, -1},
      {"empty", {}, {}, -1},
      {"lengths differ", {1, 2, 3}, {1, 2}, -2},
      {"not monotone", {1, 3, 2}, {1, 2, 3}, -3},
      {"NaN x", {1, kNaN, 3}, {1, 2, 3}, -3},
  };
  for (const auto& c : Cases) {
    s = -7, i = -7, sl = -7, sh = -7, il = -7, ih = -7;
    EXPECT_EQ(TheilSenEstimator(c.x, c.y, s, i, sl, sh, il, ih), c.Status) << c.Name;
    for (double v : {s, i, sl, sh, il, ih}) {
      EXPECT_EQ(v, -7) << c.Name;
    }
  }
}

TEST(TheilSenEstimator, SelectedSlopesAreThoseOfAFullSort) {
  // The four order statistics against a full sort (NaN last) of the pair
  // slopes: NaN y, repeated x (1e99) and ties among the slopes.
  std::vector<double> x, y;
  for (int i = 0; i < 60; ++i) {
    // floor(i/3) repeats each x three times, so some pairs have equal x. The fmod term produces
    // tied slopes.
    x.push_back(std::floor(i / 3.0));
    y.push_back(std::fmod(i * 7.0, 11.0) - 0.01 * i);
  }
  // 60 is past the end and leaves y free of NaN; 5 and 30 each place one NaN.
  for (const size_t NaNAt : {size_t{60}, size_t{5}, size_t{30}}) {
    std::vector<double> yy = y;
    if (NaNAt < yy.size()) {
      yy[NaNAt] = kNaN;
    }
    std::vector<double> All;
    for (size_t i = 0; i + 1 < x.size(); ++i) {
      for (size_t j = i + 1; j < x.size(); ++j) {
        // Each pair slope is built as the expected results assume: 1e99 for equal x, otherwise the
        // difference quotient.
        All.push_back(x[j] == x[i] ? 1e99 : (yy[j] - yy[i]) / (x[j] - x[i]));
      }
    }
    // NaN slopes are moved to the end first, because std::sort needs a strict weak ordering that
    // NaN breaks. Only the numeric prefix is then sorted.
    std::stable_partition(All.begin(), All.end(), [](double v) { return !std::isnan(v); });
    const auto Numbers = std::find_if(All.begin(), All.end(), [](double v) { return std::isnan(v); });
    std::sort(All.begin(), Numbers);
    const size_t M = All.size();
    const double n = static_cast<double>(x.size());
    // n = 60 gives w = 1.96·√(60·59·125/18) ≈ 307.3 and M = 1770. The 1-based ranks are then Lower
    // = round(731.3) = 731 and Upper = round(1039.7) = 1040.
    const double w = 1.96 * std::sqrt(n * (n - 1) * (2 * n + 5) / 18);
    const auto Lower = static_cast<size_t>(std::max(std::nearbyint((static_cast<double>(M) - w) / 2), 1.0));
    const auto Upper = static_cast<size_t>(std::min(std::nearbyint((static_cast<double>(M) + w) / 2 + 1),
                                                    static_cast<double>(M)));
    double s = -7, i = -7, sl = -7, sh = -7, il = -7, ih = -7;
    ASSERT_EQ(TheilSenEstimator(x, yy, s, i, sl, sh, il, ih), 0);
    const double Median = (All[M / 2 - 1] + All[M / 2]) / 2;  // M = 1770 is even
    // NaN equals nothing, so each check also accepts NaN on both sides.
    EXPECT_TRUE(s == Median || (std::isnan(s) && std::isnan(Median))) << NaNAt;
    EXPECT_TRUE(sl == All[Lower - 1] || (std::isnan(sl) && std::isnan(All[Lower - 1]))) << NaNAt;
    EXPECT_TRUE(sh == All[Upper - 1] || (std::isnan(sh) && std::isnan(All[Upper - 1]))) << NaNAt;
  }
}

TEST(TheilSenEstimator, TooManySlopesForTheStorageLimitGiveMinus5) {
  // 10⁵ points need 5·10⁹ slopes (40 GB).
  const uint64_t Saved = StorageLimit();
  SetStorageLimit(uint64_t{1} << 30);
  TDoubleArray x(100000), y(100000);
  for (size_t k = 0; k < x.size(); ++k) {
    x[k] = static_cast<double>(k);
    y[k] = 2.0 * static_cast<double>(k);
  }
  double s = -7, i = -7, sl = -7, sh = -7, il = -7, ih = -7;
  EXPECT_EQ(TheilSenEstimator(x, y, s, i, sl, sh, il, ih), -5);
  SetStorageLimit(Saved);
  for (double v : {s, i, sl, sh, il, ih}) {
    EXPECT_EQ(v, -7);
  }
}

}  // namespace
