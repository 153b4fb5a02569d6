/*
 * Checks the chi-square, F, t, binomial, Mann-Whitney U and Shapiro-Wilk functions against
 * reference tables from the included .inc files, and checks the internal incomplete gamma and beta
 * kernels deep in their tails. UlpsFor sets the tolerance, which widens as the degrees of freedom
 * or n grow. Tail references below 1e-300 only require a tiny result. The last tests fix the
 * sentinel results for out-of-range arguments, NaN propagation, and the agreement of the real-df
 * forms with the integer-df functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"
#include "support/VexaTestKit.h"

namespace {

#include "distributions_reference.inc"
#include "tails_reference.inc"

using namespace vexa;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// The documented accuracy for a df or n, as ulps of EXPECT_REL_NEAR.
double UlpsFor(double df) {
  // Three tiers: up to 1000 gives a relative error of 1e-12, up to 1e5 gives 1e-10, and anything
  // larger gives 1e-8.
  const double Rel = df <= 1000 ? 1e-12 : (df <= 1e5 ? 1e-10 : 1e-8);
  // Dividing turns the relative error into ulps. For example, df 500 gives 1e-12 / 2.22e-16, about
  // 4504 ulps.
  return Rel / 2.220446049250313e-16;
}

TEST(Chi2, IntegralAndDensity) {
  for (const TChi2Ref& r : kChi2Ref) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df << ", x " << r.x);
    EXPECT_REL_NEAR(chi2DistriIntegral(r.x, r.df), r.cdf, UlpsFor(r.df));
    EXPECT_REL_NEAR(Chi2DistriDensity(r.x, r.df), r.pdf, UlpsFor(r.df));
  }
}

TEST(Chi2, Quantile) {
  for (const TQuantRef& r : kChi2QRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df << ", p " << r.p);
    EXPECT_REL_NEAR(chi2DistriQuantile(r.p, r.df), r.x, UlpsFor(r.df));
  }
}

TEST(F, IntegralDensityAndQuantile) {
  for (const TFRef& r : kFRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df1 << "/" << r.df2 << ", x " << r.x);
    // The F tolerance uses the larger of the two degrees of freedom.
    const double df = std::max(r.df1, r.df2);
    EXPECT_REL_NEAR(FDistriIntegral(r.x, r.df1, r.df2), r.cdf, UlpsFor(df));
    EXPECT_REL_NEAR(FDistriDensity(r.x, r.df1, r.df2), r.pdf, UlpsFor(df));
  }
  for (const TFQRef& r : kFQRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df1 << "/" << r.df2 << ", p " << r.p);
    EXPECT_REL_NEAR(FDistriQuantile(r.p, r.df1, r.df2), r.x, UlpsFor(std::max(r.df1, r.df2)));
  }
}

// Both tails of the kernels down to 1e-300, where the prefactor x^a e^-x
// must not be formed from x - a (x far below a loses every digit there).

/// A value the documented accuracy covers (≥ 1e−300) within it; a smaller
/// one only tiny as well.
void ExpectTail(const char* What, double Got, double Ref, double df) {
  SCOPED_TRACE(What);
  // A reference at or above 1e-300 must match in relative terms. Below that, any result under
  // 1e-290, including an underflow to 0, passes.
  if (Ref >= 1e-300) {
    EXPECT_REL_NEAR(Got, Ref, UlpsFor(df));
  } else {
    EXPECT_LT(Got, 1e-290);
  }
}

TEST(DeepTails, IncompleteGamma) {
  for (const TGammaTailRef& r : kGammaTailRef) {
    SCOPED_TRACE(::testing::Message() << "a " << r.a << ", x " << r.x);
    const statis_detail::TGammaTails t = statis_detail::RegIncGamma(r.a, r.x);
    // A gamma shape a matches chi-square with 2a degrees of freedom, so the tolerance uses 2a.
    ExpectTail("P", t.P, r.p, 2 * r.a);
    ExpectTail("Q", t.Q, r.q, 2 * r.a);
    ExpectTail("prefactor", statis_detail::GammaPrefactor(r.a, r.x), r.front, 2 * r.a);
  }
}

TEST(DeepTails, IncompleteBeta) {
  for (const TBetaTailRef& r : kBetaTailRef) {
    SCOPED_TRACE(::testing::Message() << "a " << r.a << ", b " << r.b << ", x " << r.x << ", y " << r.y);
    const double df = 2 * std::max(r.a, r.b);
    ExpectTail("I", statis_detail::RegIncBeta(r.x, r.y, r.a, r.b), r.i, df);
    // Swapping x with y and a with b gives the complement. It is checked against its own reference
    // value instead of being derived as 1 minus I.
    ExpectTail("1 - I", statis_detail::RegIncBeta(r.y, r.x, r.b, r.a), r.j, df);
  }
}

TEST(DeepTails, Chi2AndF) {
  for (const TChi2TailRef& r : kChi2TailRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df << ", x " << r.x);
    ExpectTail("integral", chi2DistriIntegral(r.x, r.df), r.cdf, r.df);
    ExpectTail("density", Chi2DistriDensity(r.x, r.df), r.pdf, r.df);
  }
  for (const TFTailRef& r : kFTailRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df1 << "/" << r.df2 << ", x " << r.x);
    const double df = std::max(r.df1, r.df2);
    ExpectTail("integral", FDistriIntegral(r.x, r.df1, r.df2), r.cdf, df);
    ExpectTail("density", FDistriDensity(r.x, r.df1, r.df2), r.pdf, df);
  }
}

TEST(Binomial, DensityIntegralAndQuantile) {
  for (const TBinomRef& r : kBinomRef) {
    SCOPED_TRACE(::testing::Message() << "n " << r.n << ", p " << r.p << ", k " << r.k);
    EXPECT_REL_NEAR(BinomDistriDensity(r.n, r.p, r.k), r.pmf, UlpsFor(r.n));
    EXPECT_REL_NEAR(BinomDistriIntegral(r.n, r.p, r.k), r.cdf, UlpsFor(r.n));
  }
  for (const TBinomQRef& r : kBinomQRef) {
    SCOPED_TRACE(::testing::Message() << "n " << r.n << ", p " << r.p << ", prob " << r.prob);
    // k starts at -7 so that the check below shows a successful call wrote the quantile.
    double k = -7.0;
    EXPECT_TRUE(BinomDistriQuantile(r.n, r.p, r.prob, k));
    EXPECT_EQ(k, r.k);
  }
}

TEST(MannWhitneyU, ExactCountsAndNormalBranch) {
  for (const TURef& r : kURef) {
    SCOPED_TRACE(::testing::Message() << r.n1 << " x " << r.n2 << ", u " << r.u);
    // Exact U values get a fixed 4500 ulps. Swapping n1 and n2 must give the same integral within
    // 64 ulps.
    EXPECT_REL_NEAR(UDistriDensity(r.n1, r.n2, r.u), r.pmf, 4500);
    EXPECT_REL_NEAR(UDistriIntegral(r.n1, r.n2, r.u), r.cdf, 4500);
    EXPECT_REL_NEAR(UDistriIntegral(r.n1, r.n2, r.u), UDistriIntegral(r.n2, r.n1, r.u), 64);
  }
  for (const TUQRef& r : kUQRef) {
    EXPECT_EQ(UDistriQuantile(r.n1, r.n2, r.p), r.u) << r.n1 << " x " << r.n2 << ", p " << r.p;
  }
  // Beyond 50: normal approximation with continuity correction.
  const double Mean = 51.0 * 60.0 / 2.0;
  // The variance is n1·n2·(n1 + n2 + 1)/12, and 51 + 60 + 1 gives the 112.
  const double Sd = std::sqrt(51.0 * 60.0 * 112.0 / 12.0);
  // Adding 0.5 to u is the continuity correction.
  const double z = (1400.0 + 0.5 - Mean) / Sd;
  // Half of erfc(−z/√2) is the standard normal CDF at z.
  EXPECT_REL_NEAR(UDistriIntegral(51, 60, 1400), 0.5 * std::erfc(-z / std::sqrt(2.0)), 64);
  const double u = UDistriQuantile(51, 60, 0.025);
  // The quantile is the smallest u whose integral reaches p: it reaches 0.025 at u but not at u −
  // 1.
  EXPECT_GE(UDistriIntegral(51, 60, static_cast<int32_t>(u)), 0.025);
  EXPECT_LT(UDistriIntegral(51, 60, static_cast<int32_t>(u) - 1), 0.025);
  // On the normal branch the density equals the difference of consecutive integrals.
  EXPECT_NEAR(UDistriDensity(51, 60, 1530), UDistriIntegral(51, 60, 1530) - UDistriIntegral(51, 60, 1529), 1e-15);
}

TEST(ShapiroWilk, RoystonAgainstScipy) {
  for (const TSWRef& r : kSWRef) {
    SCOPED_TRACE(::testing::Message() << "n " << r.n << ", w " << r.w);
    // scipy evaluates AS R94 in single precision.
    EXPECT_NEAR(ShapiroWilkIntegral(r.w, r.n, r.n), r.p, 5e-6 * r.p + 1e-7);
  }
  // n of 2 and n of 5001 both lie outside the accepted range and return -1.
  EXPECT_EQ(ShapiroWilkIntegral(0.9, 2, 2), -1.0);
  EXPECT_EQ(ShapiroWilkIntegral(0.9, 5001, 5001), -1.0);
  EXPECT_EQ(ShapiroWilkIntegral(0.9, 20, 2), -1.0);
  // A third argument larger than the second returns -1.
  EXPECT_EQ(ShapiroWilkIntegral(0.9, 10, 11), -1.0);
  EXPECT_EQ(ShapiroWilkIntegral(0.9, 15, 12), -1.0);   // censored needs n ≥ 20
  EXPECT_EQ(ShapiroWilkIntegral(0.9, 100, 19), -1.0);  // more than 80 % censored
  const double Censored = ShapiroWilkIntegral(0.95, 100, 60);
  EXPECT_GT(Censored, 0.0);
  EXPECT_LT(Censored, 1.0);
  // The end points are exact: w of 1 gives 1 and w of 0 gives 0.
  EXPECT_EQ(ShapiroWilkIntegral(1.0, 30, 30), 1.0);
  EXPECT_EQ(ShapiroWilkIntegral(0.0, 30, 30), 0.0);
  EXPECT_TRUE(std::isnan(ShapiroWilkIntegral(kNaN, 30, 30)));
}

TEST(Distributions, SentinelsAndLimits) {
  double k = -7.0;
  struct Case {
    double Value, Expected;
    const char* What;
  };
  // Each value is computed once when the table is built and compared exactly. Invalid chi-square
  // and F arguments give 0, chi-square quantiles at p 0 and p 1 both give 0, and invalid U
  // quantiles give -1.
  const Case Cases[] = {
      {chi2DistriIntegral(3.0, 0), 0.0, "chi2 df 0"},
      {chi2DistriIntegral(-1.0, 3), 0.0, "chi2 x < 0"},
      {chi2DistriIntegral(kInf, 3), 1.0, "chi2 +inf"},
      {Chi2DistriDensity(1.0, -1), 0.0, "chi2 density df < 0"},
      {Chi2DistriDensity(0.0, 2), 0.5, "chi2 density at 0, df 2"},
      {Chi2DistriDensity(kInf, 2), 0.0, "chi2 density +inf"},
      {chi2DistriQuantile(0.0, 3), 0.0, "chi2 quantile p 0"},
      {chi2DistriQuantile(1.0, 3), 0.0, "chi2 quantile p 1"},
      {chi2DistriQuantile(0.5, 0), 0.0, "chi2 quantile df 0"},
      {FDistriIntegral(1.0, 0, 3), 0.0, "F df1 0"},
      {FDistriIntegral(1.0, 3, 0), 0.0, "F df2 0"},
      {FDistriIntegral(kInf, 3, 4), 1.0, "F +inf"},
      {FDistriIntegral(-kInf, 3, 4), 0.0, "F -inf"},
      {FDistriDensity(0.0, 2, 4), 1.0, "F density at 0, df1 2"},
      {FDistriQuantile(1.5, 3, 4), 0.0, "F quantile p > 1"},
      {BinomDistriDensity(-1, 0.5, 0), 0.0, "binomial n < 0"},
      {BinomDistriDensity(10, 1.5, 2), 0.0, "binomial p > 1"},
      {BinomDistriDensity(10, 0.0, 0), 1.0, "binomial p 0"},
      {BinomDistriIntegral(10, 0.3, -1), 0.0, "binomial k < 0"},
      {BinomDistriIntegral(10, 0.3, 10), 1.0, "binomial k = n"},
      {BinomDistriIntegral(10, 1.0, 9), 0.0, "binomial p 1"},
      {UDistriIntegral(0, 5, 2), 0.0, "U n1 0"},
      {UDistriIntegral(5, 5, -1), 0.0, "U u < 0"},
      {UDistriIntegral(5, 5, 25), 1.0, "U u = n1 n2"},
      {UDistriDensity(5, 5, 26), 0.0, "U density beyond"},
      {UDistriQuantile(5, 5, 0.0), -1.0, "U quantile p 0"},
      {UDistriQuantile(-5, 5, 0.5), -1.0, "U quantile n1 < 0"},
      {statis_detail::tIntegralReal(1.0, 0.0), 0.0, "t real df 0"},
      {statis_detail::FIntegralReal(1.0, 2.5, -1.0), 0.0, "F real df < 0"},
  };
  for (const Case& c : Cases) {
    EXPECT_EQ(c.Value, c.Expected) << c.What;
  }
  // p at 0 or 1, below 0, or NaN makes the quantile call return false.
  for (double p : {0.0, 1.0, -0.1, kNaN}) {
    EXPECT_FALSE(BinomDistriQuantile(10, 0.3, p, k)) << p;
  }
  EXPECT_FALSE(BinomDistriQuantile(-1, 0.3, 0.5, k));
  EXPECT_FALSE(BinomDistriQuantile(10, 1.3, 0.5, k));
  EXPECT_FALSE(BinomDistriQuantile(10, kNaN, 0.5, k));
  EXPECT_EQ(k, -7.0);  // untouched
  // NaN in x, p or the probability comes back as NaN.
  EXPECT_TRUE(std::isnan(chi2DistriIntegral(kNaN, 3)));
  EXPECT_TRUE(std::isnan(Chi2DistriDensity(kNaN, 3)));
  EXPECT_TRUE(std::isnan(chi2DistriQuantile(kNaN, 3)));
  EXPECT_TRUE(std::isnan(FDistriIntegral(kNaN, 3, 4)));
  EXPECT_TRUE(std::isnan(FDistriQuantile(kNaN, 3, 4)));
  EXPECT_TRUE(std::isnan(BinomDistriIntegral(10, kNaN, 3)));
  EXPECT_TRUE(std::isnan(UDistriQuantile(5, 5, kNaN)));
  // With df 1 the chi-square density at 0 is infinite.
  EXPECT_EQ(Chi2DistriDensity(0.0, 1), kInf);
}

TEST(Distributions, RealDegreesOfFreedom) {
  // Integer df through the real forms give the same values; a real df lies
  // between its neighbours.
  EXPECT_EQ(statis_detail::tIntegralReal(1.7, 5.0), tDistriIntegral(1.7, 5));
  EXPECT_EQ(statis_detail::FIntegralReal(1.7, 3.0, 8.0), FDistriIntegral(1.7, 3, 8));
  const double t = statis_detail::tIntegralReal(-2.0, 7.5);
  // Fewer degrees of freedom give heavier tails, so at −2 the lower tail for df 7.5 lies above df
  // 8 and below df 7.
  EXPECT_GT(t, tDistriIntegral(-2.0, 8));
  EXPECT_LT(t, tDistriIntegral(-2.0, 7));
  // A quantile fed back into its integral must return the starting probability to within 1e-14.
  EXPECT_NEAR(statis_detail::tIntegralReal(statis_detail::tQuantileReal(0.01, 7.5), 7.5), 0.01, 1e-14);
  EXPECT_NEAR(statis_detail::FIntegralReal(statis_detail::FQuantileReal(0.9, 2.5, 9.5), 2.5, 9.5), 0.9, 1e-14);
}

}  // namespace
