/*
 * Checks the one-sample t and χ² tests, the F test on two variances and the two-sample t test in
 * paired, pooled and Welch forms. Each is compared, one- and two-tailed, with high-precision
 * values for four fixed samples from hypothesis_reference.inc. Rejected input must return its
 * status code and leave the −7-primed outputs unwritten. The two-sample test also runs through
 * TVector inputs and through an overload that returns p, or the negative status, as its value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reference rows name their sample by index, which must lie in 0…3.
const std::vector<double>& Sample(int i) {
  static const std::vector<double>* const All[] = {&kSampleA, &kSampleB, &kSampleC, &kSampleD};
  return *All[i];
}

// Relative tolerance, with a floor that keeps the bound positive when the reference is 0.
double Tol(double v, double rel) { return rel * std::max(1e-300, std::fabs(v)); }

TEST(Perform1SampleTTest, MatchesHighPrecision) {
  for (const auto& Ref : kT1Ref) {
    const auto& x = Sample(Ref.Sample);
    for (bool One : {true, false}) {
      double t = -7, p = -7, Mean = -7;
      int32_t Df = -7;
      ASSERT_EQ(Perform1SampleTTest(x, Ref.Mu, One, t, p, Mean, Df), 0);
      EXPECT_NEAR(t, Ref.t, Tol(Ref.t, 1e-9)) << Ref.Sample;
      EXPECT_NEAR(p, One ? Ref.p1 : Ref.p2, Tol(Ref.p1, 1e-9)) << Ref.Sample;
      EXPECT_NEAR(Mean, Ref.Mean, Tol(Ref.Mean, 1e-15));
      EXPECT_EQ(Df, static_cast<int32_t>(x.size()) - 1);
    }
  }
  double t = -7, p = -7, Mean = -7;
  int32_t Df = -7;
  // Fewer than two values gives −1. A constant sample has zero variance and gives −2.
  EXPECT_EQ(Perform1SampleTTest({1.0}, 0.0, false, t, p, Mean, Df), -1);
  EXPECT_EQ(Perform1SampleTTest({}, 0.0, false, t, p, Mean, Df), -1);
  EXPECT_EQ(Perform1SampleTTest({2.0, 2.0, 2.0}, 0.0, false, t, p, Mean, Df), -2);
  EXPECT_EQ(t, -7);
  EXPECT_EQ(p, -7);
  EXPECT_EQ(Mean, -7);
  EXPECT_EQ(Df, -7);
}

TEST(Perform1SampleChi2Test, MatchesHighPrecision) {
  for (const auto& Ref : kChi1Ref) {
    const auto& x = Sample(Ref.Sample);
    for (bool One : {true, false}) {
      double c = -7, p = -7, Var = -7;
      int32_t Df = -7;
      ASSERT_EQ(Perform1SampleChi2Test(x, Ref.Var0, One, c, p, Var, Df), 0);
      EXPECT_NEAR(c, Ref.Chi2, Tol(Ref.Chi2, 1e-9));
      EXPECT_NEAR(p, One ? Ref.p1 : Ref.p2, Tol(Ref.p1, 1e-9));
      EXPECT_NEAR(Var, Ref.Var, Tol(Ref.Var, 1e-9));
      EXPECT_EQ(Df, static_cast<int32_t>(x.size()) - 1);
    }
  }
  double c = -7, p = -7, Var = -7;
  int32_t Df = -7;
  EXPECT_EQ(Perform1SampleChi2Test({1.0}, 1.0, false, c, p, Var, Df), -1);
  // A hypothesised variance of 0 or NaN gives −2.
  EXPECT_EQ(Perform1SampleChi2Test({1.0, 2.0}, 0.0, false, c, p, Var, Df), -2);
  EXPECT_EQ(Perform1SampleChi2Test({1.0, 2.0}, kNaN, false, c, p, Var, Df), -2);
  EXPECT_EQ(c, -7);
  EXPECT_EQ(Var, -7);
}

TEST(PerformFTest, MatchesHighPrecisionAndScipyQuantiles) {
  for (const auto& Ref : kFRef) {
    for (bool One : {true, false}) {
      double F = -7, p = -7, v1 = -7, v2 = -7, Crit = -7;
      int32_t d1 = -7, d2 = -7;
      ASSERT_EQ(PerformFTest(Sample(Ref.A), Sample(Ref.B), One, F, p, v1, v2, Crit, d1, d2), 0);
      EXPECT_NEAR(F, Ref.F, Tol(Ref.F, 1e-12));
      EXPECT_NEAR(p, One ? Ref.p1 : Ref.p2, Tol(Ref.p1, 1e-10));
      EXPECT_NEAR(Crit, One ? Ref.Crit1 : Ref.Crit2, Tol(Ref.Crit1, 1e-9));
      EXPECT_EQ(d1, static_cast<int32_t>(Sample(Ref.A).size()) - 1);
      EXPECT_EQ(d2, static_cast<int32_t>(Sample(Ref.B).size()) - 1);
    }
  }
  double F = -7, p = -7, v1 = -7, v2 = -7, Crit = -7;
  int32_t d1 = -7, d2 = -7;
  EXPECT_EQ(PerformFTest({1.0}, {1.0, 2.0}, false, F, p, v1, v2, Crit, d1, d2), -1);
  // A constant second sample has zero variance and gives −2.
  EXPECT_EQ(PerformFTest({1.0, 3.0}, {2.0, 2.0}, false, F, p, v1, v2, Crit, d1, d2), -2);
  EXPECT_EQ(F, -7);
  EXPECT_EQ(Crit, -7);
}

TEST(Perform2SampleTTest, PairedPooledWelchInAllForms) {
  for (const auto& Ref : kT2Ref) {
    const auto Version = static_cast<TtTestVersion>(Ref.Version);
    double t = -7, p = -7, m1 = -7, m2 = -7, v1 = -7, v2 = -7, d = -7;
    int32_t Df = -7;
    ASSERT_EQ(Perform2SampleTTest(Sample(Ref.A), Sample(Ref.B), Version, false, t, p, m1, m2, v1, v2, d, Df), 0);
    EXPECT_NEAR(t, Ref.t, Tol(Ref.t, 1e-9)) << Ref.Version;
    EXPECT_NEAR(p, Ref.p2, Tol(Ref.p2, 1e-9)) << Ref.Version;
    EXPECT_NEAR(d, Ref.MeanDiff, 1e-13) << Ref.Version;
    // The reported degrees of freedom are the reference ν rounded down, so Welch's fractional
    // value becomes an integer.
    EXPECT_EQ(Df, static_cast<int32_t>(std::floor(Ref.nu))) << Ref.Version;
    double p1 = -7;
    ASSERT_EQ(Perform2SampleTTest(Sample(Ref.A), Sample(Ref.B), Version, true, t, p1, m1, m2, v1, v2, d, Df), 0);
    // The one-tailed p must be half the two-tailed p.
    EXPECT_NEAR(p1, Ref.p2 / 2, Tol(Ref.p2, 1e-9));
    // The TVector overload must reproduce the array results bit for bit, and the short overload
    // must return the same p.
    TVector a(nullptr), b(nullptr);
    a.Resize(static_cast<int32_t>(Sample(Ref.A).size()));
    a.WriteValues(1, Sample(Ref.A));
    b.Resize(static_cast<int32_t>(Sample(Ref.B).size()));
    b.WriteValues(1, Sample(Ref.B));
    double tv = -7, pv = -7;
    ASSERT_EQ(Perform2SampleTTest(a, b, Version, false, tv, pv, m1, m2, v1, v2, d, Df), 0);
    EXPECT_EQ(tv, t);
    EXPECT_EQ(pv, p);
    EXPECT_EQ(Perform2SampleTTest(a, b, Version, false), p);
  }
}

TEST(Perform2SampleTTest, Codes) {
  double t = -7, p = -7, m1 = -7, m2 = -7, v1 = -7, v2 = -7, d = -7;
  int32_t Df = -7;
  // −1 means fewer than two values and −2 means paired samples of unequal length. −3 means the
  // relevant variance is zero: constant paired differences, or both samples constant in the pooled
  // and Welch forms.
  EXPECT_EQ(Perform2SampleTTest({1.0}, {1.0, 2.0}, ttHomoScedastic, false, t, p, m1, m2, v1, v2, d, Df), -1);
  EXPECT_EQ(Perform2SampleTTest({1.0, 2.0, 3.0}, {1.0, 2.0}, ttPaired, false, t, p, m1, m2, v1, v2, d, Df), -2);
  EXPECT_EQ(Perform2SampleTTest({1.0, 2.0}, {0.0, 1.0}, ttPaired, false, t, p, m1, m2, v1, v2, d, Df), -3);
  EXPECT_EQ(Perform2SampleTTest({1.0, 1.0}, {3.0, 3.0}, ttHeteroScedastic, false, t, p, m1, m2, v1, v2, d, Df),
            -3);
  EXPECT_EQ(Perform2SampleTTest({1.0, 1.0}, {3.0, 3.0}, ttHomoScedastic, false, t, p, m1, m2, v1, v2, d, Df), -3);
  EXPECT_EQ(t, -7);
  EXPECT_EQ(p, -7);
  EXPECT_EQ(Df, -7);
  TVector a(nullptr), b(nullptr);
  a.Resize(3);
  b.Resize(2);
  // When the input is rejected, the short overload returns the status as its value.
  EXPECT_EQ(Perform2SampleTTest(a, b, ttPaired, false), -2.0);
}

}  // namespace
