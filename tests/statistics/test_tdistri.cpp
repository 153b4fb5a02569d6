/*
 * Tests the Student t integral, density and quantile, the regularized incomplete beta kernel and
 * ErfApprox against the values in reference_values.inc. The tolerances of EXPECT_REL_NEAR scale
 * with double precision, so 600 stands for about 1e-13 relative and 1500 for about 3e-13.
 * Quantiles are also checked by a round trip through the integral, and the invalid and non-finite
 * inputs are checked for their fixed results or NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"
#include "support/VexaTestKit.h"

namespace {

#include "reference_values.inc"

using namespace vexa;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TDistri, IntegralAndDensityMatchHighPrecisionValues) {
  for (const TtRef& r : kTRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df << ", t " << r.t);
    // About 1e-13 relative; the upper side of a tiny tail is 1 − tail. Far
    // tails (below 1e-50) carry the rounding of their exponent: 3e-13.
    EXPECT_REL_NEAR(tDistriIntegral(r.t, r.df), r.cdf, r.cdf < 1e-50 ? 1500 : 600);
    EXPECT_REL_NEAR(tDistriDensity(r.t, r.df), r.pdf, 600);
  }
}

TEST(TDistri, QuantileMatchesHighPrecisionValues) {
  for (const TqRef& r : kQRef) {
    SCOPED_TRACE(::testing::Message() << "df " << r.df << ", p " << r.p);
    // The median quantile must be exactly 0, where a relative tolerance would mean nothing.
    if (r.t == 0.0) {
      EXPECT_EQ(tDistriQuantile(r.p, r.df), 0.0);
    } else {
      // The inverse of a function known to about 1e-13: about 1e-12.
      EXPECT_REL_NEAR(tDistriQuantile(r.p, r.df), r.t, 4500);
    }
  }
}

TEST(TDistri, QuantileInvertsTheIntegral) {
  // Round trip: the integral of the quantile must give back p, from a tail of 1e-9 to 0.995, for
  // each df.
  for (int df : {1, 2, 4, 17, 60}) {
    for (double p : {1e-9, 0.01, 0.2, 0.45, 0.55, 0.9, 0.995}) {
      EXPECT_REL_NEAR(tDistriIntegral(tDistriQuantile(p, df), df), p, 600) << df << " " << p;
    }
  }
}

TEST(TDistri, SentinelsAndLimits) {
  struct Case {
    double Value, Expected;
    const char* What;
  };
  // Invalid df and p outside (0, 1) give 0 rather than NaN; infinite t gives the limits 0 and 1 of
  // the integral and 0 for the density.
  const Case Cases[] = {
      {tDistriIntegral(1.0, 0), 0.0, "integral df 0"},
      {tDistriIntegral(1.0, -3), 0.0, "integral df < 0"},
      {tDistriDensity(1.0, 0), 0.0, "density df 0"},
      {tDistriQuantile(0.9, 0), 0.0, "quantile df 0"},
      {tDistriQuantile(0.0, 5), 0.0, "quantile p 0"},
      {tDistriQuantile(1.0, 5), 0.0, "quantile p 1"},
      {tDistriQuantile(-0.5, 5), 0.0, "quantile p < 0"},
      {tDistriQuantile(kInf, 5), 0.0, "quantile p inf"},
      {tDistriQuantile(0.5, 7), 0.0, "median"},
      {tDistriIntegral(-kInf, 3), 0.0, "integral -inf"},
      {tDistriIntegral(kInf, 3), 1.0, "integral +inf"},
      {tDistriIntegral(0.0, 3), 0.5, "integral 0"},
      {tDistriDensity(kInf, 3), 0.0, "density +inf"},
      {tDistriDensity(-kInf, 3), 0.0, "density -inf"},
  };
  for (const Case& c : Cases) {
    EXPECT_DOUBLE_EQ(c.Value, c.Expected) << c.What;
  }
  // Beyond |t| = 1e154 the square overflows; the tail is still 1/(π·|t|).
  EXPECT_REL_NEAR(tDistriIntegral(-1e200, 1), 3.1830988618379067e-201, 600);
  // NaN is passed through by all three functions.
  EXPECT_TRUE(std::isnan(tDistriIntegral(kNaN, 3)));
  EXPECT_TRUE(std::isnan(tDistriDensity(kNaN, 3)));
  EXPECT_TRUE(std::isnan(tDistriQuantile(kNaN, 3)));
}

TEST(IncompleteBeta, MatchesHighPrecisionValues) {
  for (const TBetaRef& r : kBetaRef) {
    SCOPED_TRACE(::testing::Message() << "x " << r.x << ", a " << r.a << ", b " << r.b);
    // RegIncBeta takes x and 1 − x as separate arguments, so the reference passes both.
    EXPECT_REL_NEAR(statis_detail::RegIncBeta(r.x, 1.0 - r.x, r.a, r.b), r.value, 600);
  }
  EXPECT_EQ(statis_detail::RegIncBeta(0.0, 1.0, 2.0, 3.0), 0.0);
  EXPECT_EQ(statis_detail::RegIncBeta(1.0, 0.0, 2.0, 3.0), 1.0);
  // A negative shape parameter gives NaN, unlike the t functions' 0 sentinels.
  EXPECT_TRUE(std::isnan(statis_detail::RegIncBeta(0.5, 0.5, -1.0, 3.0)));
}

TEST(ErfApprox, WithinTheApproximationsErrorBound) {
  for (const TErfRef& r : kErfRef) {
    // ErfApprox is checked to an absolute 1.2e-7, not to full double precision.
    EXPECT_NEAR(ErfApprox(r.x), r.erf, 1.2e-7) << r.x;
  }
  EXPECT_EQ(ErfApprox(kInf), 1.0);
  EXPECT_EQ(ErfApprox(-kInf), -1.0);
  EXPECT_TRUE(std::isnan(ErfApprox(kNaN)));
  // Odd symmetry must hold bit for bit.
  EXPECT_EQ(ErfApprox(0.5), -ErfApprox(-0.5));
}

}  // namespace
