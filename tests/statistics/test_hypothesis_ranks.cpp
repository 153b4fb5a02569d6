/*
 * Tests Bartlett's variance test, one-way ANOVA with Levene's test, Friedman's test, the Wilcoxon
 * signed-rank test and the binomial sign test against hypothesis_reference.inc, then their error
 * codes. Bartlett, ANOVA, Levene, Friedman and the sign test return the p-value on success and a
 * negative number in its place on failure. On failure the statistic outputs keep their preset -7.
 * The Wilcoxon test instead returns a status and resets its four outputs to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "fundora/Vexa_univconst.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "support/VectorValues.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;
using vexa::testing::SetValues;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BartlettTest, MatchesScipyAndHighPrecision) {
  for (const auto& Ref : kBartlettRef) {
    TDouble2DArray Groups(Ref.Groups.begin(), Ref.Groups.end());
    TIntArray Sizes;
    for (const auto& g : Groups) {
      Sizes.push_back(static_cast<int32_t>(g.size()));
    }
    double Chi2 = -7;
    const double p = BartlettTest(Groups, Sizes, Chi2);
    EXPECT_NEAR(Chi2, Ref.Chi2, 1e-12 * Ref.Chi2);
    EXPECT_NEAR(p, Ref.p, 1e-11 * Ref.p);
  }
  // Only the first Sizes[i] values count.
  const auto& Ref = kBartlettRef[0];
  TDouble2DArray Groups(Ref.Groups.begin(), Ref.Groups.end());
  TIntArray Sizes;
  for (auto& g : Groups) {
    Sizes.push_back(static_cast<int32_t>(g.size()));
    // Had this value been read, χ² would move far from the reference.
    g.push_back(1e6);
  }
  double Chi2 = -7;
  BartlettTest(Groups, Sizes, Chi2);
  EXPECT_NEAR(Chi2, Ref.Chi2, 1e-12 * Ref.Chi2);
}

// The Sizes count must equal the group count (-1), and fewer than two groups give -4. A size below
// 6, negative ones included, gives -2. A size past its group's length gives -3. Groups may be
// longer than their size and of different lengths.
TEST(BartlettTest, Codes) {
  const TDoubleArray Six = {1, 2, 3, 4, 5, 6.5};
  struct TCase {
    const char* Name;
    TDouble2DArray Groups;
    TIntArray Sizes;
    double Code;
  };
  const TCase Cases[] = {
      {"lengths differ", {Six, Six}, {6}, -1},
      {"one group", {Six}, {6}, -4},
      {"no group", {}, {}, -4},
      {"size below 6", {Six, Six}, {6, 5}, -2},
      {"negative size", {Six, Six}, {-6, 6}, -2},
      {"size beyond its group", {Six, Six}, {6, 7}, -3},
      {"ragged groups are fine", {Six, {1, 2, 3, 4, 5, 6, 7, 8}}, {6, 6}, 0},
  };
  for (const auto& c : Cases) {
    double Chi2 = -7;
    const double r = BartlettTest(c.Groups, c.Sizes, Chi2);
    if (c.Code < 0) {
      EXPECT_EQ(r, c.Code) << c.Name;
      EXPECT_EQ(Chi2, -7) << c.Name;
    } else {
      EXPECT_GE(r, 0.0) << c.Name;
    }
  }
  // A group without spread: its ln v is the stand-in −9999999 (a huge χ², p 0).
  double Chi2 = -7;
  EXPECT_EQ(BartlettTest({Six, {2, 2, 2, 2, 2, 2}}, {6, 6}, Chi2), 0.0);
  EXPECT_GT(Chi2, 1e6);
}

// Sums of squares, F, p and Levene's W and p are compared with the reference at relative
// tolerances. The degrees of freedom follow from N values in k distinct labels.
TEST(Anova1FAndLevene, MatchExactFractions) {
  for (const auto& Ref : kAnovaRef) {
    TVector x(nullptr);
    TIntVector g(nullptr);
    SetValues(x, Ref.x);
    SetValues(g, Ref.g);
    double SSB = -7, SSW = -7, SST = -7, F = -7;
    int32_t DfB = -7, DfW = -7, DfT = -7;
    const double p = Anova1F(x, g, SSB, SSW, SST, DfB, DfW, DfT, F);
    // Relative to the total: the sums cancel at most to the data's own spread.
    EXPECT_NEAR(SSB, Ref.SSB, 1e-10 * Ref.SST) << Ref.x.size();
    EXPECT_NEAR(SSW, Ref.SSW, 1e-10 * Ref.SST) << Ref.x.size();
    EXPECT_NEAR(SST, Ref.SST, 1e-10 * Ref.SST) << Ref.x.size();
    EXPECT_NEAR(F, Ref.F, 1e-9 * Ref.F) << Ref.x.size();
    EXPECT_NEAR(p, Ref.p, 1e-8 * Ref.p) << Ref.x.size();
    const int32_t N = static_cast<int32_t>(Ref.x.size());
    // k counts distinct labels, which need not be consecutive.
    const int32_t k = static_cast<int32_t>(std::set<int>(Ref.g.begin(), Ref.g.end()).size());
    EXPECT_EQ(DfB, k - 1);
    EXPECT_EQ(DfW, N - k);
    EXPECT_EQ(DfT, N - 1);
    double W = -7;
    const double pW = LeveneTest(x, g, W);
    EXPECT_NEAR(W, Ref.W, 1e-8 * Ref.W) << Ref.x.size();
    EXPECT_NEAR(pW, Ref.pW, 1e-7 * Ref.pW) << Ref.x.size();
  }
}

TEST(Anova1FAndLevene, FarApartLabelsGroupAsNearOnes) {
  // Labels spread over the whole int32 range take the hashed grouping,
  // small ones the direct table: the same groups, the same results.
  const auto& Ref = kAnovaRef[0];
  // Six far-apart labels, including both int32 limits; the ASSERT below guards that the case has
  // no more distinct labels than this.
  const int32_t Far[] = {INT32_MIN, 7, INT32_MAX, -1000000000, 999999999, 0};
  std::vector<int> Spread(Ref.g.size());
  std::vector<int> Labels(Ref.g);
  std::sort(Labels.begin(), Labels.end());
  Labels.erase(std::unique(Labels.begin(), Labels.end()), Labels.end());
  ASSERT_LE(Labels.size(), std::size(Far));
  for (size_t i = 0; i < Ref.g.size(); ++i) {
    // Each label is swapped for the Far entry at its rank among the sorted distinct labels, so
    // group membership is unchanged.
    Spread[i] = Far[std::lower_bound(Labels.begin(), Labels.end(), Ref.g[i]) - Labels.begin()];
  }
  TVector x(nullptr);
  TIntVector g(nullptr), h(nullptr);
  SetValues(x, Ref.x);
  SetValues(g, Ref.g);
  SetValues(h, Spread);
  double a[4], b[4];
  int32_t da[3], db[3];
  // a and b hold SSB, SSW, SST and F; da and db hold DfB, DfW and DfT.
  const double pa = Anova1F(x, g, a[0], a[1], a[2], da[0], da[1], da[2], a[3]);
  const double pb = Anova1F(x, h, b[0], b[1], b[2], db[0], db[1], db[2], b[3]);
  EXPECT_NEAR(pb, pa, 1e-14 * pa);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(b[k], a[k], 1e-13 * std::fabs(a[k])) << k;
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(db[k], da[k]) << k;
  }
  double Wa = -7, Wb = -7;
  EXPECT_NEAR(LeveneTest(x, h, Wb), LeveneTest(x, g, Wa), 1e-13);
  EXPECT_NEAR(Wb, Wa, 1e-13 * Wa);
}

// Anova1F and LeveneTest share their codes. Lengths that differ give -4. Fewer than two groups,
// the empty case included, give -1. One value per group leaves no within-group degrees of freedom
// and gives -2. F, SSB, DfB and W stay at -7.
TEST(Anova1FAndLevene, Codes) {
  struct TCase {
    const char* Name;
    std::vector<double> x;
    std::vector<int> g;
    double Code;
  };
  const TCase Cases[] = {
      {"lengths differ", {1, 2, 3}, {1, 2}, -4},
      {"one group", {1, 2, 3}, {5, 5, 5}, -1},
      {"empty", {}, {}, -1},
      {"as many groups as values", {1, 2, 3}, {1, 2, 3}, -2},
  };
  for (const auto& c : Cases) {
    TVector x(nullptr);
    TIntVector g(nullptr);
    SetValues(x, c.x);
    SetValues(g, c.g);
    double SSB = -7, SSW = -7, SST = -7, F = -7, W = -7;
    int32_t DfB = -7, DfW = -7, DfT = -7;
    EXPECT_EQ(Anova1F(x, g, SSB, SSW, SST, DfB, DfW, DfT, F), c.Code) << c.Name;
    EXPECT_EQ(F, -7) << c.Name;
    EXPECT_EQ(SSB, -7) << c.Name;
    EXPECT_EQ(DfB, -7) << c.Name;
    EXPECT_EQ(LeveneTest(x, g, W), c.Code) << c.Name;
    EXPECT_EQ(W, -7) << c.Name;
  }
  // No variation at all: −3 with F = 0; only between groups: F = max, p = 0.
  TVector x(nullptr);
  TIntVector g(nullptr);
  SetValues(x, {4, 4, 4, 4});
  SetValues(g, {1, 1, 2, 2});
  double SSB = -7, SSW = -7, SST = -7, F = -7, W = -7;
  int32_t DfB = -7, DfW = -7, DfT = -7;
  EXPECT_EQ(Anova1F(x, g, SSB, SSW, SST, DfB, DfW, DfT, F), -3);
  EXPECT_EQ(F, 0.0);
  EXPECT_EQ(LeveneTest(x, g, W), -3);
  // With groups {1, 1} and {5, 5} the grand mean is 3, so SSB = 2·(1 − 3)² + 2·(5 − 3)² = 16 and
  // SSW = 0. F is then clamped to uc_MaxDouble and p is 0.
  SetValues(x, {1, 1, 5, 5});
  EXPECT_EQ(Anova1F(x, g, SSB, SSW, SST, DfB, DfW, DfT, F), 0.0);
  EXPECT_EQ(F, uc_MaxDouble);
  EXPECT_EQ(SSB, 16.0);
  EXPECT_EQ(SSW, 0.0);
}

TEST(FriedmanTest, MatchesScipyWithTieCorrection) {
  for (const auto& Ref : kFriedmanRef) {
    TMatrix m(nullptr);
    const auto n = static_cast<int32_t>(Ref.Rows.size());
    const auto k = static_cast<int32_t>(Ref.Rows[0].size());
    // Entry c of reference row r goes to first index c + 1 and second index r + 1, both one-based.
    m.Resize(k, n);
    for (int32_t r = 0; r < n; ++r) {
      for (int32_t c = 0; c < k; ++c) {
        m.SetElem(c + 1, r + 1, Ref.Rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
      }
    }
    double Q = -7;
    const double p = FriedmanTest(m, Q);
    EXPECT_NEAR(Q, Ref.Q, 1e-12 * Ref.Q);
    EXPECT_NEAR(p, Ref.p, 1e-11 * Ref.p);
  }
}

// Every value equal makes each row fully tied, giving Q = 0 and p = 1. After the first dimension
// shrinks to 2 the call returns -1 and Q is untouched.
TEST(FriedmanTest, FullyTiedRowsAndCodes) {
  TMatrix m(nullptr);
  m.Resize(3, 4);
  m.Fill(2.5);
  double Q = -7;
  EXPECT_EQ(FriedmanTest(m, Q), 1.0);
  EXPECT_EQ(Q, 0.0);
  m.Resize(2, 4);
  Q = -7;
  EXPECT_EQ(FriedmanTest(m, Q), -1.0);
  EXPECT_EQ(Q, -7);
}

// Lo must equal WilcoxonSRQuantile for m pairs at alpha, and Hi its mirror m(m + 1)/2 − Lo. The
// test's flag false pairs with the quantile's flag true, and the other way round.
TEST(WilcoxonSignedRankTest, MatchesScipyRankSum) {
  for (const auto& Ref : kWilcoxonRef) {
    double Med = -7, Pos = -7, Lo = -7, Hi = -7;
    ASSERT_EQ(WilcoxonSignedRankTest(Ref.x, Ref.y, 0.05, false, Med, Pos, Lo, Hi), 0);
    EXPECT_EQ(Pos, Ref.PosRankSum);
    EXPECT_NEAR(Med, Ref.Median, 1e-14);
    EXPECT_EQ(Lo, WilcoxonSRQuantile(Ref.m, 0.05, true));
    EXPECT_EQ(Hi, Ref.m * (Ref.m + 1) / 2 - Lo);
    ASSERT_EQ(WilcoxonSignedRankTest(Ref.x, Ref.y, 0.05, true, Med, Pos, Lo, Hi), 0);
    EXPECT_EQ(Lo, WilcoxonSRQuantile(Ref.m, 0.05, false));
  }
}

// Identical pairs have all differences zero, so the positive rank sum and the median are 0. Seven
// pairs give -1, lengths that differ give -2, and alpha of 0, above 1 or NaN gives -3.
TEST(WilcoxonSignedRankTest, EqualPairsCodesAndLargeCounts) {
  const TDoubleArray x = {1, 2, 3, 4, 5, 6, 7, 8};
  double Med = -7, Pos = -7, Lo = -7, Hi = -7;
  ASSERT_EQ(WilcoxonSignedRankTest(x, x, 0.05, false, Med, Pos, Lo, Hi), 0);
  EXPECT_EQ(Pos, 0.0);
  EXPECT_EQ(Med, 0.0);
  struct TCase {
    const char* Name;
    TDoubleArray x, y;
    double alpha;
    int32_t Status;
  };
  const TCase Cases[] = {
      {"seven pairs", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, 0.05, -1},
      {"lengths differ", x, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.05, -2},
      {"alpha 0", x, x, 0.0, -3},
      {"alpha above 1", x, x, 1.5, -3},
      {"alpha NaN", x, x, kNaN, -3},
  };
  for (const auto& c : Cases) {
    Med = Pos = Lo = Hi = -7;
    EXPECT_EQ(WilcoxonSignedRankTest(c.x, c.y, c.alpha, false, Med, Pos, Lo, Hi), c.Status) << c.Name;
    for (double v : {Med, Pos, Lo, Hi}) {
      EXPECT_EQ(v, 0.0) << c.Name;  // outputs start at 0
    }
  }
  // m(m + 1)/2 beyond 32 bits (m = 50 000).
  TDoubleArray a(50000), b(50000, 0.0);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<double>(i + 1);
  }
  ASSERT_EQ(WilcoxonSignedRankTest(a, b, 0.05, false, Med, Pos, Lo, Hi), 0);
  // Every difference a − b is positive and distinct, so the positive rank sum is 1 + … + 50000 = 1
  // 250 025 000. The product m(m + 1) = 2 500 050 000 is already above INT32_MAX before halving.
  EXPECT_EQ(Pos, 50000.0 * 50001.0 / 2.0);
  EXPECT_EQ(Lo + Hi, 50000.0 * 50001.0 / 2.0);
  EXPECT_GT(Lo, 0.0);
}

TEST(BinomSignTest, MatchesHighPrecisionWithoutUnderflow) {
  for (const auto& Ref : kBinomSignRef) {
    // n signs with k set at positions i·7 mod n; the ASSERT confirms those positions did not
    // collide.
    TBoolArray Signs(static_cast<size_t>(Ref.n), false);
    for (int i = 0; i < Ref.k; ++i) {
      Signs[static_cast<size_t>(i * 7 % Ref.n)] = true;  // any positions
    }
    ASSERT_EQ(std::count(Signs.begin(), Signs.end(), true), Ref.k);
    EXPECT_NEAR(BinomSignTest(Signs, Ref.q), Ref.p, 1e-11 * Ref.p) << Ref.n << " " << Ref.k;
  }
  // Two signs give -1. A q of 1.5 or NaN gives -2, and a q of exactly 0 or 1 gives -3.
  EXPECT_EQ(BinomSignTest({true, false}, 0.5), -1.0);
  EXPECT_EQ(BinomSignTest({true, false, true}, 1.5), -2.0);
  EXPECT_EQ(BinomSignTest({true, false, true}, kNaN), -2.0);
  EXPECT_EQ(BinomSignTest({true, false, true}, 0.0), -3.0);
  EXPECT_EQ(BinomSignTest({true, false, true}, 1.0), -3.0);
}

}  // namespace
