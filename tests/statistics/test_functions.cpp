/*
 * Checks the statistics module's special functions against the tables in functions_reference.inc:
 * log-gamma, the incomplete gamma and beta functions, the normal distribution and its quantile,
 * the Weibull and hypergeometric densities, binomial coefficients and the Fisher transform. Most
 * table tolerances match the accuracy each algorithm states. They are relative, with a small
 * absolute floor where a reference can be zero. The fixed edge cases pin down the sentinel each
 * function returns for out-of-domain, infinite and NaN arguments, and which arguments throw
 * EVexaStatisError with which message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Vexa_errors.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"
#include "support/VexaTestKit.h"

namespace {

#include "functions_reference.inc"

using namespace vexa;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LnGamma, SixTermSeriesWithinItsAccuracy) {
  for (const TLnGammaRef& r : kLnGammaRef) {
    SCOPED_TRACE(r.x);
    // 2.3e−10 absolute from the series, plus the rounding of large values.
    EXPECT_NEAR(LnGamma(r.x), r.value, 2.3e-10 + 4e-16 * std::fabs(r.value));
  }
  EXPECT_NEAR(LnGamma(1.0), 0.0, 2.3e-10);
  EXPECT_NEAR(LnGamma(2.0), 0.0, 2.3e-10);
  // Poles and the negative axis, −∞ included, return 0 rather than ±∞ or NaN. +∞ stays +∞ and NaN
  // propagates.
  EXPECT_EQ(LnGamma(0.0), 0.0);
  EXPECT_EQ(LnGamma(-3.0), 0.0);
  EXPECT_EQ(LnGamma(-kInf), 0.0);
  EXPECT_EQ(LnGamma(kInf), kInf);
  EXPECT_TRUE(std::isnan(LnGamma(kNaN)));
}

TEST(IncompleteGamma, StatedAlgorithmWithinItsAccuracy) {
  for (const TIncGammaRef& r : kIncGammaRef) {
    SCOPED_TRACE(::testing::Message() << "x " << r.x << ", a " << r.a);
    // About 5e−8 relative (1e−8 steps; 5.5e−8 measured at a = x = 1000).
    EXPECT_NEAR(IncompleteGamma(r.x, r.a), r.p, 6e-8 * r.p + 1e-15);
    // The internal kernel returns both tails, and Q gets the same relative bound as P. A small
    // upper tail must therefore come out with its digits intact, not as the remainder of 1 − P.
    const statis_detail::TGammaTails t = statis_detail::StatedIncGamma(r.x, r.a);
    EXPECT_NEAR(t.Q, r.q, 6e-8 * r.q + 1e-15);
  }
}

TEST(IncompleteGamma, LargeArgumentsEndAndGiveLimits) {
  // The continued fraction runs until it converges: P(10⁵, 10⁵ + 1) ≈ 0.50168
  // (99 steps gave 0.4881).
  EXPECT_NEAR(IncompleteGamma(100001.0, 100000.0), 0.50168208, 1e-7);
  EXPECT_EQ(IncompleteGamma(1.0, kInf), 0.0);      // the series would never end
  EXPECT_EQ(IncompleteGamma(kInf, 3.0), 1.0);
  EXPECT_EQ(IncompleteGamma(1e300, 3.0), 1.0);     // prefactor 0: the limit at once
  EXPECT_EQ(IncompleteGamma(1e-300, 1e300), 0.0);
  EXPECT_NEAR(IncompleteGamma(1.0, 1e17), 0.0, 1e-300);  // a ≥ 2⁵³: terms stop moving the sum
  // The first argument is x and the second a. Either one at or below zero gives 0 without an
  // error, and only NaN in either argument propagates.
  EXPECT_EQ(IncompleteGamma(0.0, 2.0), 0.0);
  EXPECT_EQ(IncompleteGamma(-1.0, 2.0), 0.0);
  EXPECT_EQ(IncompleteGamma(1.0, 0.0), 0.0);
  EXPECT_EQ(IncompleteGamma(1.0, -2.0), 0.0);
  EXPECT_TRUE(std::isnan(IncompleteGamma(kNaN, 1.0)));
  EXPECT_TRUE(std::isnan(IncompleteGamma(1.0, kNaN)));
}

TEST(NormalDistribution, IntegralDensityAndErf) {
  for (const TNormRef& r : kNormRef) {
    SCOPED_TRACE(r.x);
    EXPECT_NEAR(nDistriIntegral(r.x), r.cdf, 5e-8 * r.cdf);  // also Φ(−10) = 7.6e−24 and Φ(−38)
    EXPECT_REL_NEAR(nDistriDensity(r.x), r.pdf, 8);
    EXPECT_NEAR(Erf(r.x), r.erf, 5e-8 * std::fabs(r.erf));
    // Erf must be odd bit for bit, not just within tolerance.
    EXPECT_EQ(Erf(-r.x), -Erf(r.x));
  }
  // Φ(0) is exactly ½, and infinite or huge arguments saturate to exactly 0 or 1.
  EXPECT_EQ(nDistriIntegral(0.0), 0.5);
  EXPECT_EQ(nDistriIntegral(-kInf), 0.0);
  EXPECT_EQ(nDistriIntegral(kInf), 1.0);
  EXPECT_EQ(nDistriIntegral(-1e200), 0.0);  // the fraction's A₁ would overflow
  EXPECT_EQ(nDistriIntegral(1e200), 1.0);
  EXPECT_TRUE(std::isnan(nDistriIntegral(kNaN)));
  EXPECT_EQ(Erf(kInf), 1.0);
  EXPECT_EQ(Erf(-kInf), -1.0);
  EXPECT_TRUE(std::isnan(Erf(kNaN)));
}

TEST(NormalDistribution, QuantileMeetsTheBisectionTest) {
  for (const TNormQRef& r : kNormQRef) {
    SCOPED_TRACE(r.p);
    const double x = nDistriQuantile(r.p);
    // |Φ(x) − q|/q < 1e−8 with Φ itself good to 5e−8: x within 1e−7·q/φ(x).
    const double q = std::min(r.p, 1.0 - r.p);
    // For a reference at p = 0.025, q = 0.025 and φ(−1.96) ≈ 0.0584, so the bound is 1e−7 · 0.025
    // / 0.0584 ≈ 4.3e−8.
    EXPECT_NEAR(x, r.x, 1e-7 * q / nDistriDensity(r.x) + 1e-12);
  }
  EXPECT_NEAR(nDistriQuantile(0.5), 0.0, 1e-8);
  // A p outside the open interval (0, 1), including both endpoints and +∞, returns 0 rather than
  // ±∞.
  EXPECT_EQ(nDistriQuantile(0.0), 0.0);
  EXPECT_EQ(nDistriQuantile(1.0), 0.0);
  EXPECT_EQ(nDistriQuantile(-0.5), 0.0);
  EXPECT_EQ(nDistriQuantile(kInf), 0.0);
  // The symmetry check below passes 1.0 − 0.999, not 0.001. Both calls then see the same rounded
  // lower-tail probability and can match exactly.
  EXPECT_TRUE(std::isnan(nDistriQuantile(kNaN)));
  // Symmetric: the upper half is the negated lower one.
  EXPECT_EQ(nDistriQuantile(0.999), -nDistriQuantile(1.0 - 0.999));
}

TEST(Weibull, DensityAndSentinels) {
  for (const TWeibullRef& r : kWeibullRef) {
    EXPECT_REL_NEAR(WeibullDensity(r.x, r.shape, r.scale), r.value, 256) << r.x << " " << r.shape;
  }
  // Any non-positive shape, scale or x, and an infinite x, give density 0 rather than an error. A
  // NaN x propagates.
  EXPECT_EQ(WeibullDensity(1.0, -1.0, 1.0), 0.0);  // never negative
  EXPECT_EQ(WeibullDensity(1.0, 0.0, 1.0), 0.0);
  EXPECT_EQ(WeibullDensity(0.0, 2.0, 1.0), 0.0);
  EXPECT_EQ(WeibullDensity(-1.0, 2.0, 1.0), 0.0);
  EXPECT_EQ(WeibullDensity(1.0, 2.0, 0.0), 0.0);
  EXPECT_EQ(WeibullDensity(kInf, 2.0, 1.0), 0.0);
  EXPECT_TRUE(std::isnan(WeibullDensity(kNaN, 2.0, 1.0)));
}

TEST(BinomCoeff, ExactAcrossTheInt32Border) {
  for (const TBinomCoeffRef& r : kBinomCoeffRef) {
    SCOPED_TRACE(::testing::Message() << r.n << " over " << r.k);
    EXPECT_EQ(BinomCoeff(r.n, r.k), r.value);
    // The logarithm keeps LnGamma's accuracy (absolute, grows with n).
    EXPECT_NEAR(LnBinomCoeff(r.n, r.k), r.ln, 1e-9 + 4e-15 * std::fabs(r.ln) + 3e-15 * r.n);
  }
  // 55302·55301/2 = 1529127951 fits in int32, but the product 55302·55301 = 3058255902 does not.
  // The coefficient must still come out exact.
  EXPECT_EQ(BinomCoeff(55302, 2), 1529127951);
  EXPECT_EQ(BinomCoeff(288555018, 1), 288555018);
  // k above n, or a negative n or k, gives 0 rather than an error.
  EXPECT_EQ(BinomCoeff(2, 5), 0);
  EXPECT_EQ(BinomCoeff(-1, 0), 0);
  EXPECT_EQ(BinomCoeff(5, -1), 0);
  // Invalid arguments give −1 from the logarithm. No valid coefficient can produce that, since
  // C(n, k) ≥ 1 wherever it is defined.
  EXPECT_EQ(LnBinomCoeff(2, 5), -1.0);
  EXPECT_EQ(LnBinomCoeff(-2, 1), -1.0);
}

TEST(Beta, LnBetaAndIncompleteBeta) {
  // B(2, 3) = Γ(2)·Γ(3)/Γ(5) = 1·2/24 = 1/12.
  EXPECT_NEAR(LnBeta(2.0, 3.0), std::log(1.0 / 12.0), 5e-10);
  EXPECT_EQ(LnBeta(-1.0, 3.0), 0.0);
  EXPECT_EQ(LnBeta(1.0, -3.0), 0.0);
  for (const TIncBetaRef& r : kIncBetaRef) {
    SCOPED_TRACE(::testing::Message() << r.x << " " << r.a << " " << r.b);
    EXPECT_NEAR(IncompleteBeta(r.x, r.a, r.b), r.value, 5e-8 * r.value + 1e-14);
  }
  // x below 0 clamps to 0 and x above 1 clamps to 1, with exact values at both endpoints.
  EXPECT_EQ(IncompleteBeta(-0.1, 2.0, 3.0), 0.0);
  EXPECT_EQ(IncompleteBeta(1.5, 2.0, 3.0), 1.0);
  EXPECT_EQ(IncompleteBeta(0.0, 2.0, 3.0), 0.0);
  EXPECT_EQ(IncompleteBeta(1.0, 2.0, 3.0), 1.0);
  // A zero or negative parameter, or NaN in x or a parameter, gives 0. This differs from
  // IncompleteGamma, where NaN propagates.
  EXPECT_EQ(IncompleteBeta(0.5, 0.0, 3.0), 0.0);   // no division by zero
  EXPECT_EQ(IncompleteBeta(0.5, 2.0, -1.0), 0.0);
  EXPECT_EQ(IncompleteBeta(kNaN, 2.0, 3.0), 0.0);
  EXPECT_EQ(IncompleteBeta(0.5, kNaN, 3.0), 0.0);
  // The fraction runs until it converges: I_½(10⁶, 10⁶) = ½.
  EXPECT_NEAR(IncompleteBeta(0.5, 1e6, 1e6), 0.5, 1e-6);
}

TEST(FisherTransform, BothDirectionsAndTheRange) {
  for (const TFisherRef& r : kFisherRef) {
    EXPECT_REL_NEAR(FisherTransform(r.r), r.z, 64) << r.r;
    EXPECT_REL_NEAR(FisherTransformInv(r.z), r.r, 64) << r.r;
  }
  // Any |r| ≥ 1 throws the same message, at the poles ±1 as well as beyond them.
  EXPECT_THROW_MSG(FisherTransform(1.0), EVexaStatisError, "FisherTransform: argument out of range");
  EXPECT_THROW_MSG(FisherTransform(-1.0), EVexaStatisError, "FisherTransform: argument out of range");
  EXPECT_THROW_MSG(FisherTransform(7.0), EVexaStatisError, "FisherTransform: argument out of range");
  // Large and infinite z must saturate to exactly ±1.
  EXPECT_EQ(FisherTransformInv(400.0), 1.0);
  EXPECT_EQ(FisherTransformInv(-400.0), -1.0);
  EXPECT_EQ(FisherTransformInv(kInf), 1.0);
}

TEST(HyperGeo, DensityAgainstExactFractions) {
  for (const THyperRef& r : kHyperRef) {
    SCOPED_TRACE(::testing::Message() << r.p << " " << r.npop << " " << r.nsample << " " << r.k);
    // Nine LnGamma terms of up to ~6000: about 1e−9 relative.
    EXPECT_NEAR(HyperGeoDistriDensity(r.p, r.npop, r.nsample, r.k), r.value, 2e-9 * r.value);
  }
  // The cases below imply M = p·npop marked items (0.2·10 = 2, 0.9·10 = 9). Any k outside max(0,
  // nsample − (npop − M)) … min(nsample, M) gives density 0 and throws nothing.
  EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, 5), 0.0);  // k above nsample, no error
  EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, -1), 0.0);
  EXPECT_EQ(HyperGeoDistriDensity(0.2, 10, 4, 3), 0.0);  // k above M = 2
  EXPECT_EQ(HyperGeoDistriDensity(0.9, 10, 4, 2), 0.0);  // k below nsample − (npop − M)
}

TEST(HyperGeo, MessagesInTheirOrder) {
  const char* const P = "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0";
  const char* const N = "HyperGeoDistriDensity: npop must be greater than 0";
  const char* const Big = "HyperGeoDistriDensity: nsample must not be greater than npop";
  const char* const Small = "HyperGeoDistriDensity: nsample must not be less than 1";
  // Checks run in the order p, npop, nsample, so arguments failing several checks report the
  // first. A NaN p fails the range check.
  EXPECT_THROW_MSG(HyperGeoDistriDensity(1.5, 0, 5, 1), EVexaStatisError, P);  // p before npop
  EXPECT_THROW_MSG(HyperGeoDistriDensity(-0.1, 10, 4, 1), EVexaStatisError, P);
  EXPECT_THROW_MSG(HyperGeoDistriDensity(kNaN, 10, 4, 1), EVexaStatisError, P);
  EXPECT_THROW_MSG(HyperGeoDistriDensity(0.5, 0, 5, 1), EVexaStatisError, N);  // npop before nsample
  EXPECT_THROW_MSG(HyperGeoDistriDensity(0.5, 10, 11, 1), EVexaStatisError, Big);
  EXPECT_THROW_MSG(HyperGeoDistriDensity(0.5, 10, 0, 1), EVexaStatisError, Small);
}

TEST(SignifLevels, OrdinalsAndAlphaRows) {
  // Both enumerations are one byte and their ordinals overlap: Dot20 and Dot001 are both 0. Each
  // alpha table must therefore be indexed with a value of its own enumeration.
  EXPECT_EQ(static_cast<int>(Dot20), 0);
  EXPECT_EQ(static_cast<int>(Dot01), 4);
  EXPECT_EQ(kSignifLevelAlpha[Dot05], 0.05);
  EXPECT_EQ(static_cast<int>(Dot001), 0);
  EXPECT_EQ(static_cast<int>(Dot500), 8);
  EXPECT_EQ(kSignifLevelExAlpha[Dot010], 0.01);
  static_assert(sizeof(TSignifLevel) == 1 && sizeof(TSignifLevelEx) == 1);
}

}  // namespace
