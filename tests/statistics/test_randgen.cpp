/*
 * Checks TRandGen, which draws values on [LowBorder, HighBorder] from a table of Resolution
 * weights read as a piecewise-linear density that falls to 0 at the high border. The tests cover
 * the defaults, the clamping of resolution and weights, and the mapping between table points and
 * positions (Lambda, IndexOfLambda). They also check the rescaling helpers and the density fills
 * against classif_reference.inc. Exact draws are replayed from the shared vexa::Random stream
 * after SetRandSeed, so the expected values depend on the order in which the generator consumes
 * that stream. Large samples pass a χ² goodness-of-fit test on half-segment bins, and a storage
 * limit forces the allocation failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "platform/Vexa_random.h"
#include "statistics/Vexa_statis.h"
#include "support/VexaTestKit.h"

namespace {

#include "classif_reference.inc"

using namespace vexa;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Restores the default storage limit when the test ends.
struct TStorageLimitGuard {
  explicit TStorageLimitGuard(uint64_t Bytes) { SetStorageLimit(Bytes); }
  ~TStorageLimitGuard() { SetStorageLimit(0); }
};

// Reads the weights through the one-based points 1…R, the only indices that hold table values.
std::vector<double> TableOf(const TRandGen& g) {
  std::vector<double> t;
  for (int32_t k = 1; k <= g.Resolution(); ++k) t.push_back(g.Probability(k));
  return t;
}

bool AllEqual(const std::vector<double>& t, double v) {
  for (double x : t) {
    if (x != v) return false;
  }
  return true;
}

TEST(RandGen, Defaults) {
  TRandGen g(nullptr);
  EXPECT_EQ(g.Resolution(), 500);
  EXPECT_EQ(g.LowBorder(), 0.0);
  EXPECT_EQ(g.HighBorder(), 0.0);
  EXPECT_TRUE(AllEqual(TableOf(g), 1.0));
  // Indices 0 and R + 1 lie outside the table and read 0.
  EXPECT_EQ(g.Probability(0), 0.0);
  EXPECT_EQ(g.Probability(501), 0.0);
  // Both borders 0: every candidate maps to 0.
  SetRandSeed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g.Random(), 0.0);
}

TEST(RandGen, ResolutionClampsAndResetsTheTable) {
  // Resolution is clamped to 10…4000: 5 and -3 are stored as 10, and 10000 as 4000.
  struct {
    int32_t Set, Stored;
  } const Cases[] = {{5, 10}, {10000, 4000}, {10, 10}, {4000, 4000}, {37, 37}, {-3, 10}, {500, 500}};
  TRandGen g(nullptr);
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Set);
    // The first and last weights are changed before each set, so a table that was not refilled
    // with 1 would show.
    g.SetProbability(1, 0.25);
    g.SetProbability(g.Resolution(), 0.5);
    g.SetResolution(c.Set);
    EXPECT_EQ(g.Resolution(), c.Stored);
    const auto t = TableOf(g);
    EXPECT_EQ(t.size(), static_cast<size_t>(c.Stored));
    EXPECT_TRUE(AllEqual(t, 1.0));
  }
}

TEST(RandGen, ProbabilityClamps) {
  // Weights are clamped to 0…1, NaN is stored as 0, and the smallest subnormal is kept as it is.
  struct {
    double Set, Stored;
  } const Cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {0.4, 0.4}, {1.0, 1.0}, {0.0, 0.0},
                     {kNaN, 0.0}, {kInf, 1.0}, {-kInf, 0.0}, {5e-324, 5e-324}};
  TRandGen g(nullptr);
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Set);
    g.SetProbability(3, c.Set);
    EXPECT_EQ(g.Probability(3), c.Stored);
  }
  // Outside 1…R: ignored, reads 0.
  g.SetProbability(0, 0.5);
  g.SetProbability(501, 0.5);
  EXPECT_EQ(g.Probability(0), 0.0);
  EXPECT_EQ(g.Probability(501), 0.0);
  EXPECT_EQ(g.Probability(1), 1.0);
  EXPECT_EQ(g.Probability(500), 1.0);
}

TEST(RandGen, Lambda) {
  TRandGen g(nullptr);
  g.SetResolution(10);
  g.SetLowBorder(-2);
  g.SetHighBorder(3);
  // Grid step (3 − (−2)) / 10 = 0.5 and Lambda(k) = −2 + (k − 1)·0.5, so k = 6 gives 0.5; indices
  // below 1 clamp to the low border and those above 11 to the high one.
  struct {
    int32_t ix;
    double Lambda;
  } const Cases[] = {{-5, -2}, {0, -2}, {1, -2}, {2, -1.5}, {6, 0.5}, {10, 2.5}, {11, 3}, {1000, 3}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.ix);
    EXPECT_EQ(g.Lambda(c.ix), c.Lambda);
  }
}

TEST(RandGen, IndexOfLambda) {
  TRandGen g(nullptr);
  g.SetResolution(10);
  g.SetLowBorder(-2);
  g.SetHighBorder(3);
  // Index = floor((λ − Low) / 0.5) + 1: −1.75 gives floor(0.5) + 1 = 1, and 2.99 gives floor(9.98)
  // + 1 = 10; values below the interval and NaN give 0, the high border and above give 11.
  struct {
    double Lambda;
    int32_t Index;
  } const Cases[] = {
      {-2, 1},   {3, 11},  {-2.5, 0}, {3.5, 11}, {0.5, 6},         {-1.5, 2},
      {-1.75, 1}, {2.99, 10}, {std::nextafter(3.0, 0.0), 10},   {kNaN, 0},
      {-kInf, 0}, {kInf, 11},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Lambda);
    EXPECT_EQ(g.IndexOfLambda(c.Lambda), c.Index);
  }
  // The high border gives R + 1 for any resolution and interval, also where
  // the quotient would round to R.
  for (int32_t R : {10, 49, 333, 4000}) {
    g.SetResolution(R);
    for (double Low : {-0.1, 0.3, -7.77, 1e-300}) {
      for (double High : {0.7, 1.1, 9.1, 1e300}) {
        g.SetLowBorder(Low);
        g.SetHighBorder(High);
        EXPECT_EQ(g.IndexOfLambda(High), R + 1);
        EXPECT_EQ(g.IndexOfLambda(Low), 1);
        // The last double below the high border must still land in point R, not in R + 1.
        EXPECT_EQ(g.IndexOfLambda(std::nextafter(High, Low)), R);
      }
    }
  }
}

TEST(RandGen, IndexOfLambdaWithEqualOrInfiniteBorders) {
  TRandGen g(nullptr);  // both borders 0
  // With zero width only the border value itself maps inside (to 1); values below give 0 and
  // values above give R + 1.
  EXPECT_EQ(g.IndexOfLambda(0.0), 1);
  EXPECT_EQ(g.IndexOfLambda(-0.0), 1);
  EXPECT_EQ(g.IndexOfLambda(-1.0), 0);
  EXPECT_EQ(g.IndexOfLambda(1.0), 501);
  EXPECT_EQ(g.IndexOfLambda(kNaN), 0);
  g.SetLowBorder(-kInf);
  g.SetHighBorder(kInf);
  const int32_t ix = g.IndexOfLambda(0.0);  // ∞/∞ inside: some point of the table
  EXPECT_GE(ix, 1);
  EXPECT_LE(ix, 500);
  EXPECT_EQ(g.IndexOfLambda(kInf), 501);
}

TEST(RandGen, ZeroTableReturnsTheLastCandidate) {
  TRandGen g(nullptr);
  g.SetResolution(10);
  g.SetLowBorder(1);
  g.SetHighBorder(6);
  for (int32_t k = 1; k <= 10; ++k) g.SetProbability(k, 0.0);
  // With every weight 0 no candidate is accepted, and the generator returns its last candidate
  // after a fixed number of tries.
  SetRandSeed(2024);
  const double x = g.Random();
  const double next = vexa::Random();
  // Every candidate takes a point, an offset and a rejected acceptance draw.
  SetRandSeed(2024);
  int32_t a = 0;
  double b = 0.0;
  // Replays the generator's use of the stream: point a in 0…9, offset b and an acceptance draw per
  // candidate; x is Low + (a + b)·width / R of the last candidate.
  for (int i = 0; i < 100001; ++i) {
    a = vexa::Random(10);
    b = vexa::Random();
    vexa::Random();
  }
  EXPECT_EQ(x, 1.0 + (a + b) * 5.0 / 10.0);
  // The next value of the stream must follow directly, so the generator drew nothing more after
  // its last candidate.
  EXPECT_EQ(next, vexa::Random());
}

TEST(RandGen, WeightsOfOneAreAcceptedAtOnce) {
  TRandGen g(nullptr);
  g.SetResolution(20);
  g.SetLowBorder(-1);
  g.SetHighBorder(1);
  // Weight 1 up to point 20, where the last segment falls to 0: a candidate
  // below point 20 is taken without an acceptance draw.
  int Checked = 0;
  for (uint64_t Seed = 1; Seed <= 40; ++Seed) {
    SetRandSeed(Seed);
    const int32_t a = vexa::Random(20);
    const double b = vexa::Random();
    const double Third = vexa::Random();
    // Point 20 sits on the falling last segment and needs an acceptance draw, so these seeds
    // cannot be replayed in the same way.
    if (a == 19) continue;
    SetRandSeed(Seed);
    EXPECT_EQ(g.Random(), -1.0 + (a + b) * 2.0 / 20.0);
    // The third value is still unread, which shows that no acceptance draw was made.
    EXPECT_EQ(vexa::Random(), Third);
    ++Checked;
  }
  EXPECT_GT(Checked, 30);
}

TEST(RandGen, NormalizeAndStandardize) {
  TRandGen g(nullptr);
  g.SetResolution(10);
  const double w[10] = {0.2, 0.4, 0.6, 1.0, 0.8, 0.2, 0.3, 0.5, 0.7, 0.9};
  for (int k = 0; k < 10; ++k) g.SetProbability(k + 1, w[k]);
  // Normalize maps the minimum 0.2 to 0 and the maximum 1.0 to 1, i.e. (w − 0.2) / 0.8.
  g.Normalize();
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(g.Probability(k + 1), (w[k] - 0.2) / 0.8, 1e-15);

  for (int k = 0; k < 10; ++k) g.SetProbability(k + 1, w[k] / 2);
  // Standardize divides by the largest weight: halved weights with maximum 0.5 come back as w.
  g.Standardize();
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(g.Probability(k + 1), w[k], 1e-15);

  // All equal: Normalize leaves them; all 0: Standardize leaves them.
  for (int k = 1; k <= 10; ++k) g.SetProbability(k, 0.3);
  g.Normalize();
  EXPECT_TRUE(AllEqual(TableOf(g), 0.3));
  for (int k = 1; k <= 10; ++k) g.SetProbability(k, 0.0);
  g.Standardize();
  EXPECT_TRUE(AllEqual(TableOf(g), 0.0));
  // UniformDistri resets every weight to 1.
  g.UniformDistri();
  EXPECT_TRUE(AllEqual(TableOf(g), 1.0));
}

TEST(RandGen, DensityFillsAtTheGridPoints) {
  for (const TFillRef& f : kFillRef) {
    SCOPED_TRACE(::testing::Message() << "kind " << f.Kind << " (" << f.a << ", " << f.b << ") on [" << f.Low
                                      << ", " << f.High << "], R " << f.R);
    TRandGen g(nullptr);
    g.SetResolution(f.R);
    g.SetLowBorder(f.Low);
    g.SetHighBorder(f.High);
    switch (f.Kind) {
      case fkNormal: g.NormalDistri(f.a, f.b); break;
      case fkT: g.tDistri(static_cast<int32_t>(f.a)); break;
      case fkChi2: g.Chi2Distri(static_cast<int32_t>(f.a)); break;
      case fkF: g.FDistri(static_cast<int32_t>(f.a), static_cast<int32_t>(f.b)); break;
      case fkWeibull: g.WeibullDistri(f.a, f.b); break;
    }
    for (int k = 0; k < f.R; ++k) {
      SCOPED_TRACE(k);
      // Each fill must match the reference density at its grid point to 1e-12 relative.
      EXPECT_NEAR(g.Probability(k + 1), f.W[k], 1e-12 * f.W[k]);
    }
  }
}

TEST(RandGen, NonFiniteDensitiesStoreZero) {
  // χ² with one degree of freedom is infinite at 0, a normal with s = 0 is
  // NaN at its mean: the table stays finite and Standardize works.
  TRandGen g(nullptr);
  g.SetResolution(10);
  g.SetLowBorder(0);
  g.SetHighBorder(5);
  g.Chi2Distri(1);
  // Point 1 is x = 0, where the χ² density with one degree of freedom is infinite.
  EXPECT_EQ(g.Probability(1), 0.0);
  g.Standardize();
  for (double w : TableOf(g)) {
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_GE(w, 0.0);
    EXPECT_LE(w, 1.0);
  }
  EXPECT_EQ(g.Probability(2), 1.0);  // the largest finite weight, at x = 0.5
  g.NormalDistri(1.0, 0.0);          // x = 1 is grid point 3
  for (double w : TableOf(g)) EXPECT_EQ(w, 0.0);
  g.NormalDistri(kNaN, 1.0);
  for (double w : TableOf(g)) EXPECT_EQ(w, 0.0);
}

/// Pearson's χ² of a sample against the piecewise-linear density of the
/// table (weights w_1…w_R and 0 at the high border), on half-segment bins.
double Chi2OfSample(TRandGen& g, int32_t NrDraws) {
  const int32_t R = g.Resolution();
  std::vector<double> w(static_cast<size_t>(R) + 1, 0.0);
  for (int32_t k = 0; k < R; ++k) w[static_cast<size_t>(k)] = g.Probability(k + 1);
  // Each segment is split at its midpoint; with unit segment width the two trapezoids have areas
  // (w[k] + Mid)/4 and (Mid + w[k+1])/4, e.g. w = 1, 0 gives 3/8 and 1/8.
  std::vector<double> Area(2 * static_cast<size_t>(R));
  double Total = 0.0;
  for (size_t k = 0; k < static_cast<size_t>(R); ++k) {
    const double Mid = (w[k] + w[k + 1]) / 2;
    Area[2 * k] = (w[k] + Mid) / 4;
    Area[2 * k + 1] = (Mid + w[k + 1]) / 4;
    Total += Area[2 * k] + Area[2 * k + 1];
  }
  std::vector<double> Observed(Area.size(), 0.0);
  const double Low = g.LowBorder();
  const double Width = g.HighBorder() - Low;
  for (int32_t i = 0; i < NrDraws; ++i) {
    const double x = g.Random();
    EXPECT_GE(x, Low);
    EXPECT_LT(x, g.HighBorder());
    // Position in half-segments, 0…2R; the clamp keeps a value that rounds onto 2R in the last
    // bin.
    const double Pos = (x - Low) / Width * 2 * R;
    const auto Bin = static_cast<size_t>(std::clamp(std::floor(Pos), 0.0, 2.0 * R - 1));
    Observed[Bin] += 1;
  }
  double Chi2 = 0.0;
  for (size_t b = 0; b < Area.size(); ++b) {
    // Total turns the trapezoid areas into probabilities, so the table need not be scaled to area
    // 1.
    const double Expected = NrDraws * Area[b] / Total;
    Chi2 += (Observed[b] - Expected) * (Observed[b] - Expected) / Expected;
  }
  return Chi2;
}

// Looks up the 0.999 critical value for a count of degrees of freedom and fails the test if the
// table has none.
double Crit999(int Df) {
  for (const TChi2Crit& c : kChi2Crit999) {
    if (c.Df == Df) return c.Crit;
  }
  ADD_FAILURE() << "no critical value for " << Df;
  return 0.0;
}

TEST(RandGen, SampleFitsThePiecewiseLinearDensity) {
  {
    SCOPED_TRACE("standardised normal, R = 40");
    TRandGen g(nullptr);
    g.SetResolution(40);
    g.SetLowBorder(-3);
    g.SetHighBorder(3);
    g.NormalDistri(0, 1);
    g.Standardize();
    SetRandSeed(12345);
    // 2·40 half-segment bins give 79 degrees of freedom.
    EXPECT_LT(Chi2OfSample(g, 100000), Crit999(79));
  }
  {
    SCOPED_TRACE("irregular table, R = 50");
    TRandGen g(nullptr);
    g.SetResolution(50);
    g.SetLowBorder(10);
    g.SetHighBorder(12.5);
    for (int32_t k = 1; k <= 50; ++k) g.SetProbability(k, 0.05 + 0.9 * std::fabs(std::sin(0.37 * k)));
    g.SetProbability(17, 0.0);
    g.SetProbability(50, 1.0);  // the last segment falls from 1 to 0
    SetRandSeed(777);
    EXPECT_LT(Chi2OfSample(g, 100000), Crit999(99));
  }
  {
    SCOPED_TRACE("χ² with 3 df, R = 20");
    TRandGen g(nullptr);
    g.SetResolution(20);
    g.SetLowBorder(0);
    g.SetHighBorder(12);
    g.Chi2Distri(3);
    g.Standardize();
    SetRandSeed(31337);
    EXPECT_LT(Chi2OfSample(g, 100000), Crit999(39));
  }
}

TEST(RandGen, AllocationFailures) {
  TRandGen g(nullptr);
  g.SetName("Gen");
  g.SetResolution(100);
  g.SetProbability(7, 0.25);
  {
    const TStorageLimitGuard Limit(1000);
    // A 1000-byte limit is too small for a table of 4000 weights; even a new generator's default
    // table fails, and the message then has an empty name.
    EXPECT_THROW_MSG(g.SetResolution(4000), EVexaStatisError, "Component \"Gen\": not enough memory");
    EXPECT_THROW_MSG(TRandGen{nullptr}, EVexaStatisError, "Component \"\": not enough memory on heap");
  }
  // The old table stays.
  EXPECT_EQ(g.Resolution(), 100);
  EXPECT_EQ(g.Probability(7), 0.25);
  EXPECT_EQ(g.Probability(100), 1.0);
  EXPECT_EQ(g.Probability(101), 0.0);
}

}  // namespace
