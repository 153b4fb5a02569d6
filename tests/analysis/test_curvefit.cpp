/*
 * Tests TCurveFit, the point store behind the curve fits, against precomputed reference values and
 * against small cases worked by hand. Entering, removing and flipping points is checked against
 * the running sums, extremes and domain flags those calls keep. Descriptive statistics, ANOVA,
 * polynomial, circle and linearised fits are checked, and so is the model each fit holds, as read
 * back through RegModel, ModelPar, FitQual, Evaluate, Residual and Predict. Rank correlations,
 * natural, clamped and penalized splines, and the SVD least-squares solver are tested too. Several
 * tests depend on call order: a successful fit stores its model, entering a point ends it, and a
 * removal keeps it until CalcRegModel or Predict refits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <string>

#include "analysis/Vexa_math2.h"
#include "linalg/internal/Vexa_svd.h"
#include "support/VexaTestKit.h"

namespace {

#include "curvefit_reference.inc"

using namespace vexa;

// The largest double. The tests expect it in the reciprocal sums when x = 0, and as the signed
// sentinel that Evaluate returns outside a model's domain.
constexpr double kMax = std::numeric_limits<double>::max();

// Feeds the pairs in order. Y must hold at least X.size() values, because only X bounds the loop.
void Enter(TCurveFit& Fit, std::span<const double> X, std::span<const double> Y) {
  for (size_t i = 0; i < X.size(); ++i) {
    Fit.EnterStatValue(X[i], Y[i]);
  }
}

/// |a − b| ≤ Rel·|b|.
::testing::AssertionResult Close(double a, double b, double Rel) {
  // Relative to b, so b is the reference value. For example, a = 2.000000001 and b = 2 with Rel
  // 1e-9 passes, since 1e-9 ≤ 2e-9. With b = 0 only a = 0 passes.
  if (std::fabs(a - b) <= Rel * std::fabs(b)) {
    return ::testing::AssertionSuccess();
  }
  // With b = 0 and a ≠ 0 the printed ratio is infinite; it appears only in the message.
  return ::testing::AssertionFailure() << a << " vs " << b << " (rel " << std::fabs(a - b) / std::fabs(b) << ")";
}

class CurveFitTest : public vexa::testing::TMathStateTest {
protected:
  // gtest builds a new fixture for each TEST_F, so every test starts with an empty fit.
  TCurveFit Fit{nullptr};
  // Loads the first reference set; StatisticsMatchTheReference shows that it has 20 points.
  void Set1() { Enter(Fit, kX1, kY1); }
};

// ---------------------------------------------------------------- data and sums

TEST_F(CurveFitTest, EnteringZeroXFlagsAndAddsTheLargestReal) {
  // A return of 1 marks a flagged or rejected entry, but this point is still stored. 1/0 enters
  // sum1byx as kMax, y/x enters as 5·kMax, and 1/y = 0.2.
  EXPECT_EQ(Fit.EnterStatValue(0.0, 5.0), 1);
  // Each domain condition is one bit: x = 0 sets both the "≤ 0" bit and the "= 0" bit.
  EXPECT_EQ(Fit.ErrIndic(), (1u << cfeXLE0) | (1u << cfeXEQ0));
  EXPECT_EQ(Fit.Sums().sum1byx, kMax);
  EXPECT_EQ(Fit.Sums().sumybyx, 5.0 * kMax);
  EXPECT_EQ(Fit.Sums().sum1byy, 0.2);
  // Init clears both the flags and the data.
  Fit.Init();
  EXPECT_EQ(Fit.ErrIndic(), 0u);
  EXPECT_EQ(Fit.NumData(), 0);
}

TEST_F(CurveFitTest, NonFiniteCoordinatesAreNotEntered) {
  Fit.EnterStatValue(1, 2);
  // Each of these also returns 1, but none reaches the sums. sumx and MaxY still reflect only (1,
  // 2).
  for (const auto& [x, y] : {std::pair{std::nan(""), 1.0}, std::pair{1.0, HUGE_VAL}, std::pair{-HUGE_VAL, 0.0}}) {
    EXPECT_EQ(Fit.EnterStatValue(x, y), 1);
  }
  EXPECT_EQ(Fit.Sums().sumx, 1.0);
  EXPECT_EQ(Fit.MaxY(), 2.0);
}

TEST_F(CurveFitTest, RemoveMovesLaterPointsUpAndKeepsTheSums) {
  // The indices are 1-based, 1…300, so 0 and 301 below are out of range and leave the count
  // unchanged.
  for (int i = 1; i <= 300; ++i) {
    Fit.EnterStatValue(i, 2.0 * i);
  }
  Fit.RemoveStatValue(0);
  Fit.RemoveStatValue(301);
  EXPECT_EQ(Fit.NumData(), 300);
  // After removing point 3, index 3 holds x = 4, index 299 holds the old last point (300, 600),
  // and index 300 reads 0. sumx drops from 45150 to 45147.
  Fit.RemoveStatValue(3);
  EXPECT_EQ(Fit.NumData(), 299);
  EXPECT_EQ(Fit.DataX(3), 4.0);
  EXPECT_EQ(Fit.DataY(299), 600.0);
  EXPECT_EQ(Fit.DataX(300), 0.0);
  EXPECT_EQ(Fit.Sums().sumx, 300.0 * 301.0 / 2.0 - 3.0);
  // Removing an extreme rescans.
  Fit.RemoveStatValue(299);
  // Index 299 held x = 300 after the earlier shift, so the maximum falls to 299.
  EXPECT_EQ(Fit.MaxX(), 299.0);
  Fit.RemoveStatValue(1);
  // Index 1 was (1, 2), so the smallest y left is 4, from x = 2.
  EXPECT_EQ(Fit.MinY(), 4.0);
}

TEST_F(CurveFitTest, RemovingALogDomainPointLeavesTheQuotientSumsClean) {
  // ln y does exist for this point, so it enters sumlnybyx as ln 2/(−1). The removal must subtract
  // exactly what the entry added, so that the sums equal those of (2, 4) alone.
  Fit.EnterStatValue(-1.0, 2.0);  // ln x undefined: not in sumlnxbyy
  Fit.EnterStatValue(2.0, 4.0);
  Fit.RemoveStatValue(1);
  EXPECT_DOUBLE_EQ(Fit.Sums().sumlnxbyy, std::log(2.0) / 4.0);
  EXPECT_DOUBLE_EQ(Fit.Sums().sumlnybyx, std::log(4.0) / 2.0);
}

TEST_F(CurveFitTest, FlipXYMirrorsDataSumsExtremesAndFlags) {
  Fit.EnterStatValue(0.0, 3.0);
  Fit.EnterStatValue(2.0, 5.0);
  const TCurveFitSums Before = Fit.Sums();
  // The x = 0 flags move to y. sumDiff changes sign because it holds a difference of x and y. MinX
  // becomes the old minimum y, 3, MaxY becomes the old maximum x, 2, and MeanY is (0 + 2)/2.
  Fit.FlipXY();
  EXPECT_EQ(Fit.DataX(1), 3.0);
  EXPECT_EQ(Fit.DataY(1), 0.0);
  EXPECT_EQ(Fit.ErrIndic(), (1u << cfeYLE0) | (1u << cfeYEQ0));
  EXPECT_EQ(Fit.Sums().sumx, Before.sumy);
  EXPECT_EQ(Fit.Sums().sumx2y, Before.sumxy2);
  EXPECT_EQ(Fit.Sums().sumDiff, -Before.sumDiff);
  EXPECT_EQ(Fit.Sums().sumlnx, Before.sumlny);
  EXPECT_EQ(Fit.MinX(), 3.0);
  EXPECT_EQ(Fit.MaxY(), 2.0);
  EXPECT_DOUBLE_EQ(Fit.MeanY(), 1.0);
}

TEST_F(CurveFitTest, GrowsBeyondTheFirstThousandRows) {
  // x = i with 1-based indices, so index 1001 holds x = 1000 and the last index, 2600, holds 2599.
  for (int i = 0; i < 2600; ++i) {
    Fit.EnterStatValue(i, 1.0);
  }
  EXPECT_EQ(Fit.NumData(), 2600);
  EXPECT_EQ(Fit.DataX(2600), 2599.0);
  EXPECT_EQ(Fit.DataX(1001), 1000.0);
}

// ---------------------------------------------------------------- statistics

TEST_F(CurveFitTest, StatisticsMatchTheReference) {
  Set1();
  int32_t n = 0;
  double mx, my, sx, sy, md, sd, r;
  // The outputs come back in kStats1's order: n, the two means, the two standard deviations, md,
  // sd and r.
  Fit.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  EXPECT_EQ(n, 20);
  const double Got[] = {mx, my, sx, sy, md, sd, r};
  for (size_t i = 0; i < std::size(Got); ++i) {
    EXPECT_TRUE(Close(Got[i], kStats1[i], 1e-13)) << i;
  }
  // SumDiffq is divided by n (20), not by n − 1.
  EXPECT_TRUE(Close(Fit.RMSDiff(), std::sqrt(Fit.Sums().SumDiffq / 20), 1e-15));
}

TEST_F(CurveFitTest, OffsetDataKeepTheirDigits) {
  // The third set is offset data. Spreads and slope are held to 1e-9, and the correlation to
  // 1e-12.
  Enter(Fit, kX3, kY3);
  EXPECT_TRUE(Close(Fit.StdDevX(), kStats3[0], 1e-9));
  EXPECT_TRUE(Close(Fit.StdDevY(), kStats3[1], 1e-9));
  EXPECT_TRUE(Close(Fit.CorrCoeff(), kStats3[2], 1e-12));
  double k, d, q;
  Fit.CalcLinFit(k, d, q);
  EXPECT_TRUE(Close(k, kStats3[3], 1e-9));
  int32_t dfreg, dfres, dftot;
  double SSE, SSR, SST, MSE, MSR, F;
  Fit.CalcAnovaReg(1, true, dfreg, dfres, dftot, SSE, SSR, SST, MSE, MSR, F);
  // dftot = n − 1 shows that the set has 30 points; dfres = n − 2 for the first-order fit.
  EXPECT_EQ(dftot, 29);
  EXPECT_EQ(dfres, 28);
  EXPECT_TRUE(Close(SSR, kAnova3[0], 1e-9));
  EXPECT_TRUE(Close(SST, kAnova3[1], 1e-9));
}

TEST_F(CurveFitTest, AnovaWithoutDegreesOfFreedom) {
  Fit.EnterStatValue(1, 1);
  Fit.EnterStatValue(2, 2);
  int32_t dfreg, dfres, dftot;
  double SSE, SSR, SST, MSE, MSR, F;
  // Two points on a line leave no residual freedom. MSE is then 0, and F is reported as 1e10
  // instead of a division by zero.
  Fit.CalcAnovaReg(1, true, dfreg, dfres, dftot, SSE, SSR, SST, MSE, MSR, F);
  EXPECT_EQ(dfres, 0);
  EXPECT_EQ(MSE, 0.0);
  EXPECT_EQ(F, 1e10);
  // With arguments (0, false) there is no regression term, so MSR and F are both 0.
  Fit.CalcAnovaReg(0, false, dfreg, dfres, dftot, SSE, SSR, SST, MSE, MSR, F);
  EXPECT_EQ(MSR, 0.0);
  EXPECT_EQ(F, 0.0);
}

TEST_F(CurveFitTest, MeanAngles) {
  struct Case {
    std::vector<double> Angles;
    double Mean;
  };
  // {350, 10} gives 0 where a plain mean would give 180, and {270} must stay 270, not −90. An
  // empty set gives 0.
  const Case Cases[] = {{{90, 180}, 135}, {{350, 10}, 0}, {{0, 180}, 90}, {{}, 0}, {{270}, 270}};
  for (const Case& c : Cases) {
    Fit.Init();
    for (double a : c.Angles) {
      Fit.EnterStatValue(a, 0);
    }
    EXPECT_NEAR(Fit.MeanAngleX(), c.Mean, 1e-9) << c.Angles.size();
    // Every mean angle must lie in [0, 360).
    EXPECT_GE(Fit.MeanAngleX(), 0.0);
    EXPECT_LT(Fit.MeanAngleX(), 360.0);
  }
  // sin and cos cancel exactly: 0.
  Fit.Init();
  Fit.EnterStatValue(0, 0);
  Fit.EnterStatValue(0, 0);
  EXPECT_EQ(Fit.MeanAngleY(), 0.0);
}

TEST_F(CurveFitTest, QuantilesAndMomentsAreZeroWithoutPoints) {
  // The outputs start at 1, so a sum of 0 shows they were overwritten. Skewness, kurtosis and
  // percentiles are also 0 without points.
  double q1 = 1, q2 = 1, q3 = 1;
  Fit.QuartilesX(q1, q2, q3);
  EXPECT_EQ(q1 + q2 + q3, 0.0);
  EXPECT_EQ(Fit.PercentileY(50), 0.0);
  EXPECT_EQ(Fit.SkewnessX(), 0.0);
  EXPECT_EQ(Fit.KurtosisY(), 0.0);
  // The values are entered unsorted: the median x is 3, and since y = −v, the 100th percentile of
  // y is −1.
  for (double v : {5.0, 1.0, 4.0, 2.0, 3.0}) {
    Fit.EnterStatValue(v, -v);
  }
  Fit.QuartilesX(q1, q2, q3);
  EXPECT_EQ(q2, 3.0);
  EXPECT_EQ(Fit.PercentileY(100), -1.0);
}

// ---------------------------------------------------------------- fits

TEST_F(CurveFitTest, LineAndParabolaMatchTheReference) {
  Set1();
  double k, d, q;
  Fit.CalcLinFit(k, d, q);
  // kLin1 holds the intercept first. ModelPar(1, 0) returns that intercept, and FitQual returns q.
  EXPECT_TRUE(Close(d, kLin1[0], 1e-13));
  EXPECT_TRUE(Close(k, kLin1[1], 1e-13));
  EXPECT_TRUE(Close(q, kLin1[2], 1e-13));
  EXPECT_EQ(Fit.RegModel(), rmLinear);
  EXPECT_EQ(Fit.ModelPar(1, 0), d);
  EXPECT_EQ(Fit.FitQual(), q);
  double k0, k1, k2;
  // The parabola replaces the held line, so ModelPar(1, 2) now reads its k2.
  Fit.CalcParabolFit(k0, k1, k2, q);
  const double Got[] = {k0, k1, k2, q};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Close(Got[i], kPar1[i], 1e-12)) << i;
  }
  EXPECT_EQ(Fit.ModelPar(1, 2), k2);
}

TEST_F(CurveFitTest, PolynomialCoefficientsSignificancesAndFitQuality) {
  Set1();
  TDoubleArray k, alpha;
  double q;
  // Near starts as true, so the false result below shows the call wrote it.
  bool Near = true;
  ASSERT_TRUE(Fit.CalcPolyFit(3, k, alpha, q, Near));
  EXPECT_FALSE(Near);
  ASSERT_EQ(k.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Close(k[i], kCubic1[i], 1e-12)) << i;
    // Significances are held to 1e-8, looser than the coefficients. ModelPar kind 1 reads
    // coefficients and kind 2 reads significances, one per order.
    EXPECT_TRUE(Close(alpha[i], kCubic1Alpha[i], 1e-8)) << i;
    EXPECT_EQ(Fit.ModelPar(1, static_cast<int32_t>(i)), k[i]);
    EXPECT_EQ(Fit.ModelPar(2, static_cast<int32_t>(i)), alpha[i]);
  }
  EXPECT_TRUE(Close(q, kCubic1R2, 1e-13));
  EXPECT_EQ(Fit.PolyOrder(), 3);
  // At x = 2 the cubic is k0 + 2k1 + 4k2 + 8k3.
  EXPECT_TRUE(Close(Fit.Evaluate(2.0), kCubic1[0] + 2 * kCubic1[1] + 4 * kCubic1[2] + 8 * kCubic1[3], 1e-12));
}

TEST_F(CurveFitTest, CentredPolynomialUsesTheMeanAndItsOwnSignificances) {
  Set1();
  TDoubleArray k, alpha;
  double Shift = 0.0, q;
  bool Near;
  ASSERT_TRUE(Fit.CalcCenteredPolyFit(3, k, alpha, Shift, q, Near));
  // The shift returned is the mean x, and CPXShift keeps it for Evaluate.
  EXPECT_TRUE(Close(Shift, kMeanX1, 1e-15));
  EXPECT_EQ(Fit.CPXShift(), Shift);
  EXPECT_EQ(Fit.RegModel(), rmCenteredPoly);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Close(k[i], kCentredCubic1[i], 1e-12)) << i;
    EXPECT_TRUE(Close(alpha[i], kCentredCubic1Alpha[i], 1e-8)) << i;
  }
  // Evaluate works in powers of x − Shift. The constant term is read back through ModelPar(1, 0).
  EXPECT_TRUE(Close(Fit.Evaluate(-1.0), Fit.ModelPar(1, 0) + k[1] * (-1 - Shift) + k[2] * std::pow(-1 - Shift, 2) +
                                           k[3] * std::pow(-1 - Shift, 3),
                    1e-12));
}

TEST_F(CurveFitTest, DuplicatedXAndRankDeficientDesigns) {
  // Only two distinct x: a parabola through them is not unique.
  for (double x : {1.0, 1.0, 1.0, 2.0, 2.0, 2.0}) {
    // Six points at only two x values give rank 2 for three unknowns. The points lie on y = 3x,
    // and Near reports the deficiency.
    Fit.EnterStatValue(x, 3.0 * x);
  }
  TDoubleArray k;
  double q;
  bool Near = false;
  EXPECT_TRUE(Fit.CalcPolyFit(2, k, q, Near));
  EXPECT_TRUE(Near);
  // Minimum-norm solution: still fits both groups exactly.
  EXPECT_NEAR(Fit.Evaluate(1.0), 3.0, 1e-12);
  EXPECT_NEAR(Fit.Evaluate(2.0), 6.0, 1e-12);
}

TEST_F(CurveFitTest, SolverAgreesWithTheMinimumNormSolution) {
  // Columns (1, 2, 3) and (2, 4, 6) are dependent: the minimum-norm solution
  // of c1 + 2 c2 = 1 spreads as (1/5, 2/5).
  const TDouble2DArray A = {{1, 2, 3}, {2, 4, 6}};
  const TDoubleArray b = {1, 2, 3};
  TDoubleArray c, se;
  bool Near = false;
  // Near flags the dependent columns.
  ASSERT_EQ(svd_detail::SvdLeastSquares(A, b, c, se, Near), svd_detail::svdConverged);
  EXPECT_TRUE(Near);
  EXPECT_NEAR(c[0], 0.2, 1e-15);
  EXPECT_NEAR(c[1], 0.4, 1e-15);
  // Standard errors of y = c0 + c1 x on x = 0, 1, 2: √(5/6) and √(1/2).
  const TDouble2DArray B = {{1, 1, 1}, {0, 1, 2}};
  ASSERT_EQ(svd_detail::SvdLeastSquares(B, b, c, se, Near), svd_detail::svdConverged);
  EXPECT_FALSE(Near);
  EXPECT_NEAR(se[0], std::sqrt(5.0 / 6.0), 1e-15);
  EXPECT_NEAR(se[1], std::sqrt(0.5), 1e-15);
  // Two right-hand values for three rows is rejected as a shape error.
  EXPECT_EQ(svd_detail::SvdLeastSquares(B, TDoubleArray{1, 2}, c, se, Near), svd_detail::svdBadShape);
}

TEST_F(CurveFitTest, AbortedPolynomialFitLeavesZerosAndNoModel) {
  Set1();
  // Both start non-empty and q starts at 5, so the zeroed outputs below come from the aborted
  // call.
  TDoubleArray k{9}, alpha{9};
  double q = 5;
  bool Near = true;
  // The hook sets the abort flag on its first call, so the fit stops partway.
  MathFeedBackProc = [](double) { AbortMathProc = true; };
  EXPECT_FALSE(Fit.CalcPolyFit(3, k, alpha, q, Near));
  EXPECT_EQ(k, TDoubleArray(4, 0.0));
  EXPECT_EQ(alpha, TDoubleArray(4, 0.0));
  EXPECT_EQ(Fit.RegModel(), rmNone);
  // No model is held, so ModelPar kind 2 gives −1. With the hook still installed, CalcRegModel
  // reports −4.
  EXPECT_EQ(Fit.ModelPar(2, 0), -1.0);
  EXPECT_EQ(Fit.CalcRegModel(rmPolynomial, 3), -4);
}

TEST_F(CurveFitTest, NonConvergedDecompositionStillStoresItsValues) {
  Set1();
  // This makes 21 points. Unlike an abort, a failed decomposition still yields four coefficients
  // and a held polynomial model.
  Fit.EnterStatValue(1e300, 1e300);  // x³ overflows: the decomposition cannot converge
  TDoubleArray k, alpha;
  double q;
  bool Near;
  EXPECT_FALSE(Fit.CalcPolyFit(3, k, alpha, q, Near));
  EXPECT_EQ(k.size(), 4u);
  EXPECT_EQ(Fit.RegModel(), rmPolynomial);
}

TEST_F(CurveFitTest, HigherOrdersKeepEveryCoefficientForEvaluate) {
  for (int i = 0; i < 14; ++i) {
    // Fourteen x values run from −1 to 1 in steps of 1/6.5; order 12 needs 13 coefficients.
    const double x = -1.0 + i / 6.5;
    Fit.EnterStatValue(x, std::pow(x, 12) + 1.0);
  }
  TDoubleArray k;
  double q;
  bool Near;
  ASSERT_TRUE(Fit.CalcPolyFit(12, k, q, Near));
  ASSERT_EQ(k.size(), 13u);
  EXPECT_EQ(Fit.ModelPar(1, 11), 0.0);  // only orders 0…10 are shown
  // ModelPar exposes only orders 0 to 10, but Evaluate uses all 13 coefficients, so x¹² is
  // reproduced at 0.5.
  EXPECT_NEAR(Fit.Evaluate(0.5), std::pow(0.5, 12) + 1.0, 1e-6);
}

TEST_F(CurveFitTest, FitErrorsAndTheirMessages) {
  struct Case {
    const char* Text;
    std::function<void(TCurveFit&)> Run;
    int Points;
  };
  // s is passed where the significances go in the other overload of CalcCenteredPolyFit.
  double a, b, c, q, s = 0;
  TDoubleArray k;
  bool Near;
  // Every call raises, so the fits' results are dropped.
  const Case Cases[] = {
      {"CalcLinFit: not enough data points", [&](TCurveFit& f) { f.CalcLinFit(a, b, q); }, 1},
      {"CalcLinFitThroughOrigin: not enough data points",
       [&](TCurveFit& f) { f.CalcLinFitThroughOrigin(a, q); }, 1},
      {"CalcParabolFit: not enough data points", [&](TCurveFit& f) { f.CalcParabolFit(a, b, c, q); }, 2},
      {"CalcPolyFit: not enough data points", [&](TCurveFit& f) { static_cast<void>(f.CalcPolyFit(3, k, q, Near)); }, 3},
      {"CalcPolyFit: invalid order of polynomial", [&](TCurveFit& f) { static_cast<void>(f.CalcPolyFit(-1, k, q, Near)); }, 3},
      {"CalcCenteredPolyFit: not enough data points",
       [&](TCurveFit& f) { static_cast<void>(f.CalcCenteredPolyFit(5, k, s, q, Near)); }, 5},
      {"CalcCircleFit: not enough data points", [&](TCurveFit& f) { f.CalcCircleFit(a, b, c); }, 2},
      {"CalcGaussFit: not enough data points", [&](TCurveFit& f) { f.CalcGaussFit(a, b, c, q); }, 2},
      {"CalcHoerlFit: not enough data points", [&](TCurveFit& f) { f.CalcHoerlFit(a, b, c, q); }, 2},
      {"CalcExponentialFit: not enough data points", [&](TCurveFit& f) { f.CalcExponentialFit(a, b, q); }, 2},
      {"CalcLogFit: not enough data points", [&](TCurveFit& f) { f.CalcLogFit(a, b, q); }, 2},
      {"CalcPowerFit: not enough data points", [&](TCurveFit& f) { f.CalcPowerFit(a, b, q); }, 2},
      {"CalcReciLinFit: not enough data points", [&](TCurveFit& f) { f.CalcReciLinFit(a, b, q); }, 2},
      {"CalcReciLogFit: not enough data points", [&](TCurveFit& f) { f.CalcReciLogFit(a, b, q); }, 2},
      {"CalcHyperbolFit: not enough data points", [&](TCurveFit& f) { f.CalcHyperbolFit(a, b, q); }, 2},
      {"CalcReciHyperbolFit: not enough data points", [&](TCurveFit& f) { f.CalcReciHyperbolFit(a, b, q); }, 2},
  };
  for (const Case& c : Cases) {
    Fit.Init();
    // Each case enters exactly the count its fit rejects: for example, one point for a line, two
    // for a parabola, order + 0 points for the polynomials, and three for the invalid order.
    for (int i = 1; i <= c.Points; ++i) {
      Fit.EnterStatValue(i, i * i);
    }
    if (c.Points >= 2) {
      // Holding a model first means the rmNone checked below shows that a failing fit drops the
      // model it replaces. With fewer than two points there is nothing to hold.
      Fit.CalcLinFitThroughOrigin(a, q);  // a model is held before each
    }
    EXPECT_THROW_MSG(c.Run(Fit), EVexaMath2Error, c.Text);
    EXPECT_EQ(Fit.RegModel(), rmNone) << c.Text;
  }
}

TEST_F(CurveFitTest, DegenerateDataMessages) {
  double a, b, c, q;
  for (int i = 0; i < 4; ++i) {
    // Four points share x = 2, so the line is vertical and so is the circle's limit.
    Fit.EnterStatValue(2.0, i);
  }
  EXPECT_THROW_MSG(Fit.CalcLinFit(a, b, q), EVexaMath2Error, "CalcLinFit: slope is infinite");
  EXPECT_THROW_MSG(Fit.CalcCircleFit(a, b, c), EVexaMath2Error, "CalcCircleFit: radius is infinite");
  Fit.Init();
  Fit.EnterStatValue(0, 0);
  Fit.EnterStatValue(0, 1);
  // All x are 0, so the slope through the origin is infinite.
  EXPECT_THROW_MSG(Fit.CalcLinFitThroughOrigin(a, q), EVexaMath2Error,
                   "CalcLinFitThroughOrigin: slope is infinite");
  Fit.Init();
  Fit.EnterStatValue(1, 0);
  Fit.EnterStatValue(2, 0);
  // All y are 0 here, and the fit reports the slope as undefined, not as 0.
  EXPECT_THROW_MSG(Fit.CalcLinFitThroughOrigin(a, q), EVexaMath2Error,
                   "CalcLinFitThroughOrigin: slope is undefined");
}

TEST_F(CurveFitTest, CircleFitOnOffsetPoints) {
  Enter(Fit, kXC, kYC);
  double r, dx, dy;
  // The outputs come in the order radius, x offset, y offset; the x offset is held to 1e-14.
  Fit.CalcCircleFit(r, dx, dy);
  EXPECT_TRUE(Close(r, kCircle[0], 1e-9));
  EXPECT_TRUE(Close(dx, kCircle[1], 1e-14));
  EXPECT_TRUE(Close(dy, kCircle[2], 1e-9));
  EXPECT_EQ(Fit.RegModel(), rmCircle);
  EXPECT_EQ(Fit.ModelPar(1, 2), r);
  // The circle gives no quality and no y(x), so FitQual and Evaluate both read 0.
  EXPECT_EQ(Fit.FitQual(), 0.0);
  EXPECT_EQ(Fit.Evaluate(3.0), 0.0);
}

// ---------------------------------------------------------------- open fits

TEST_F(CurveFitTest, OpenFitsMatchTheLinearisedReference) {
  Enter(Fit, kX2, kY2);
  using TFit2 = std::function<void(TCurveFit&, double&, double&, double&)>;
  // The order must match kOpen2, because entry i of each is compared.
  const std::pair<TFit2, TRegModel> Fits[] = {
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcExponentialFit(a, b, q); }, rmExpo},
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcPowerFit(a, b, q); }, rmPower},
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcLogFit(a, b, q); }, rmLog},
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcReciLinFit(a, b, q); }, rmReciLin},
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcReciLogFit(a, b, q); }, rmReciLog},
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcHyperbolFit(a, b, q); }, rmHyperbolic},
      {[](TCurveFit& f, double& a, double& b, double& q) { f.CalcReciHyperbolFit(a, b, q); }, rmReciHyperbolic}};
  for (size_t i = 0; i < std::size(Fits); ++i) {
    SCOPED_TRACE(kOpen2[i].Name);
    double k0 = 0, k1 = 0, q = 0;
    Fits[i].first(Fit, k0, k1, q);
    EXPECT_TRUE(Close(k0, kOpen2[i].k0, 1e-12));
    EXPECT_TRUE(Close(k1, kOpen2[i].k1, 1e-12));
    EXPECT_TRUE(Close(q, kOpen2[i].r2, 1e-12));
    EXPECT_EQ(Fit.RegModel(), Fits[i].second);
    EXPECT_EQ(Fit.ModelPar(1, 0), k0);
  }
  double k0, k1, k2, q;
  Fit.CalcGaussFit(k0, k1, k2, q);
  const double Gauss[] = {k0, k1, k2, q};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Close(Gauss[i], kGauss2[i], 1e-11)) << i;
  }
  // Evaluate follows k0·exp(−(x − k1)²/k2) for the Gauss model.
  EXPECT_TRUE(Close(Fit.Evaluate(2.0), k0 * std::exp(-(2.0 - k1) * (2.0 - k1) / k2), 1e-15));
  Fit.CalcHoerlFit(k0, k1, k2, q);
  const double Hoerl[] = {k0, k1, k2, q};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Close(Hoerl[i], kHoerl2[i], 1e-11)) << i;
  }
}

TEST_F(CurveFitTest, OpenFitsRejectPointsOutsideTheirDomain) {
  double a, b, c, q;
  for (double x : {-1.0, 1.0, 2.0, 3.0}) {
    // y = x + 5 stays positive, so only the fits that need x > 0 reject these points. The
    // exponential fit still succeeds.
    Fit.EnterStatValue(x, x + 5);  // x ≤ 0 once
  }
  EXPECT_THROW_MSG(Fit.CalcLogFit(a, b, q), EVexaMath2Error, "CalcLogFit: invalid data for this model");
  EXPECT_THROW_MSG(Fit.CalcPowerFit(a, b, q), EVexaMath2Error, "CalcPowerFit: invalid data for this model");
  EXPECT_THROW_MSG(Fit.CalcHoerlFit(a, b, c, q), EVexaMath2Error, "CalcHoerlFit: invalid data for this model");
  EXPECT_NO_THROW(Fit.CalcExponentialFit(a, b, q));
  // This point adds x = 0 and y = 0, which the hyperbolic, reciprocal-linear and exponential fits
  // reject. It also ends the exponential model fitted above, so no model is held afterwards.
  Fit.EnterStatValue(0.0, 0.0);
  EXPECT_THROW_MSG(Fit.CalcHyperbolFit(a, b, q), EVexaMath2Error, "CalcHyperbolFit: invalid data for this model");
  EXPECT_THROW_MSG(Fit.CalcReciLinFit(a, b, q), EVexaMath2Error, "CalcReciLinFit: invalid data for this model");
  EXPECT_THROW_MSG(Fit.CalcExponentialFit(a, b, q), EVexaMath2Error,
                   "CalcExponentialFit: invalid data for this model");
  EXPECT_EQ(Fit.RegModel(), rmNone);
  // ln y on a straight line: the parabola's c2 is 0.
  Fit.Init();
  for (double x : {1.0, 2.0, 3.0, 4.0}) {
    // ln y = x is linear, so the parabola in ln y has no curvature and no Gauss width can be
    // derived.
    Fit.EnterStatValue(x, std::exp(x));
  }
  EXPECT_THROW_MSG(Fit.CalcGaussFit(a, b, c, q), EVexaMath2Error, "CalcGaussFit: invalid data for this model");
}

// ---------------------------------------------------------------- models

TEST_F(CurveFitTest, EvaluateSentinels) {
  Enter(Fit, kX2, kY2);
  double a, b, c, q;
  Fit.CalcPowerFit(a, b, q);
  // Points outside a model's domain give ±kMax: power, Hoerl and log give −kMax at x ≤ 0, and
  // hyperbolic gives +kMax at x = 0.
  EXPECT_EQ(Fit.Evaluate(0.0), -kMax);
  EXPECT_EQ(Fit.Evaluate(-2.0), -kMax);
  Fit.CalcHoerlFit(a, b, c, q);
  EXPECT_EQ(Fit.Evaluate(-1.0), -kMax);
  Fit.CalcLogFit(a, b, q);
  EXPECT_EQ(Fit.Evaluate(0.0), -kMax);
  Fit.CalcHyperbolFit(a, b, q);
  EXPECT_EQ(Fit.Evaluate(0.0), kMax);
  Fit.CalcExponentialFit(a, b, q);
  // x is taken 1e6 in the direction of growth, so the exponential overflows and takes the sign of
  // a.
  EXPECT_EQ(Fit.Evaluate(b > 0 ? 1e6 : -1e6), a > 0 ? kMax : -kMax);
}

TEST_F(CurveFitTest, ModelParIndexRules) {
  // Without a model, coefficients read 0 and significances read −1.
  EXPECT_EQ(Fit.ModelPar(1, 0), 0.0);
  EXPECT_EQ(Fit.ModelPar(2, 0), -1.0);
  Set1();
  double k, d, q;
  Fit.CalcLinFit(k, d, q);
  // Indices past order 10 read 0 for coefficients and −1 for significances, and an unknown kind 3
  // reads −1.
  EXPECT_EQ(Fit.ModelPar(2, 11), -1.0);
  EXPECT_EQ(Fit.ModelPar(1, 11), 0.0);
  EXPECT_EQ(Fit.ModelPar(3, 0), -1.0);
  EXPECT_EQ(Fit.ModelPar(2, 1), -1.0);  // not computed for the line
  Fit.EnterStatValue(1, 1);             // ends the model
  EXPECT_EQ(Fit.ModelPar(1, 1), 0.0);
  EXPECT_EQ(Fit.FitQual(), 0.0);
}

TEST_F(CurveFitTest, CalcRegModelStatusesAndResiduals) {
  EXPECT_EQ(Fit.CalcRegModel(rmNone, 0), -2);
  Fit.EnterStatValue(1, 1);
  Fit.EnterStatValue(2, 3);
  // Two points are too few for a parabola or a circle (−1); with no model selected the result is
  // −2.
  EXPECT_EQ(Fit.CalcRegModel(rmParabolic, 0), -1);
  EXPECT_EQ(Fit.CalcRegModel(rmCircle, 0), -1);
  Fit.EnterStatValue(3, 4);
  EXPECT_EQ(Fit.CalcRegModel(rmLinear, 0), 0);
  EXPECT_EQ(Fit.RegModel(), rmLinear);
  // (1, 1), (2, 3), (3, 4) give k = 3/2 and d = 8/3 − 3 = −1/3.
  const double k = Fit.ModelPar(1, 1), d = Fit.ModelPar(1, 0);
  for (int i = 1; i <= 3; ++i) {
    // x equals the index i here.
    EXPECT_DOUBLE_EQ(Fit.Residual(i), Fit.DataY(i) - (k * i + d));
  }
  // Indices outside 1…n read 0.
  EXPECT_EQ(Fit.Residual(0), 0.0);
  EXPECT_EQ(Fit.Residual(4), 0.0);
  // The residuals are −1/6, 1/3 and −1/6. Their squares total 6/36, divided by n − 1 = 2.
  EXPECT_NEAR(Fit.StdDevResid(), std::sqrt((1.0 / 36 + 4.0 / 36 + 1.0 / 36) / 2), 1e-15);
  // The circle is fitted when it is not held.
  Fit.EnterStatValue(2, 0);
  // Entering (2, 0) ended the line, so the circle is fitted fresh on four points.
  EXPECT_EQ(Fit.CalcRegModel(rmCircle, 0), 0);
  EXPECT_EQ(Fit.RegModel(), rmCircle);
}

TEST_F(CurveFitTest, RemovalKeepsTheFitUntilTheModelIsAskedFor) {
  for (int i = 0; i < 6; ++i) {
    Fit.EnterStatValue(i, 2.0 * i + 1.0);
  }
  // The last point is an outlier from y = 2x + 1.
  Fit.EnterStatValue(6, 100.0);
  ASSERT_EQ(Fit.CalcRegModel(rmLinear, 0), 0);
  const double OldSlope = Fit.ModelPar(1, 1);
  Fit.RemoveStatValue(7);
  EXPECT_EQ(Fit.ModelPar(1, 1), OldSlope);  // the last fit stays
  ASSERT_EQ(Fit.CalcRegModel(rmLinear, 0), 0);
  EXPECT_NEAR(Fit.ModelPar(1, 1), 2.0, 1e-14);  // refitted on the points left
  // Index 6 is (5, 11), which lies on the refitted line.
  EXPECT_NEAR(Fit.Residual(6), 0.0, 1e-13);
  Fit.FlipXY();
  double v, pi, ci;
  // Predict refits on the flipped data: x = (y − 1)/2 has slope 1/2.
  ASSERT_EQ(Fit.Predict(rmLinear, 3.0, 0.95, 0, v, pi, ci), 0);
  EXPECT_NEAR(Fit.ModelPar(1, 1), 0.5, 1e-14);
}

TEST_F(CurveFitTest, PredictionIntervalsMatchTheReference) {
  Set1();
  double v, pi, ci;
  // The value at x = 1.3 is checked together with the two interval outputs at 95%.
  ASSERT_EQ(Fit.Predict(rmLinear, 1.3, 0.95, 0, v, pi, ci), 0);
  EXPECT_TRUE(Close(v, kPredict1[0], 1e-13));
  EXPECT_TRUE(Close(pi, kPredict1[1], 1e-11));
  EXPECT_TRUE(Close(ci, kPredict1[2], 1e-11));
}

TEST_F(CurveFitTest, PredictStatuses) {
  double v = 7, pi = 7, ci = 7;
  // No model asked for gives −3, and two points or fewer give −2.
  EXPECT_EQ(Fit.Predict(rmNone, 1, 0.95, 0, v, pi, ci), -3);
  Fit.EnterStatValue(1, 1);
  Fit.EnterStatValue(2, 2);
  EXPECT_EQ(Fit.Predict(rmLinear, 1, 0.95, 0, v, pi, ci), -2);      // n ≤ 2
  EXPECT_EQ(Fit.Predict(rmPolynomial, 1, 0.95, 1, v, pi, ci), -2);  // no minimum, still n ≤ 2
  Fit.EnterStatValue(3, 3.5);
  EXPECT_EQ(Fit.Predict(rmLinear, 1, 0.95, 0, v, pi, ci), 0);
  // Levels of 0.4, 1.0 and NaN are each rejected with −1.
  EXPECT_EQ(Fit.Predict(rmLinear, 1, 0.4, 0, v, pi, ci), -1);
  EXPECT_EQ(Fit.Predict(rmLinear, 1, 1.0, 0, v, pi, ci), -1);
  EXPECT_EQ(Fit.Predict(rmLinear, 1, std::nan(""), 0, v, pi, ci), -1);
  // No spread in x for the polynomial of order 0.
  Fit.Init();
  for (int i = 0; i < 4; ++i) {
    // All x equal leaves no spread in x, so even order 0 reports −2.
    Fit.EnterStatValue(5.0, i);
  }
  EXPECT_EQ(Fit.Predict(rmPolynomial, 1, 0.95, 0, v, pi, ci), -2);
}

}  // namespace

namespace {

using namespace vexa;

TEST(CurveFitRanks, MatchTheExactReference) {
  TCurveFit Fit(nullptr);
  for (size_t i = 0; i < std::size(kXR); ++i) {
    Fit.EnterStatValue(kXR[i], kYR[i]);
  }
  double p = -1;
  EXPECT_TRUE(Close(Fit.KendallsTau(p), kRanks[0], 1e-14));
  EXPECT_NEAR(p, kRanks[1], 2.4e-7);  // ErfApprox is good to 1.2e-7
  EXPECT_TRUE(Close(Fit.KruskalGamma(), kRanks[2], 1e-14));
  EXPECT_TRUE(Close(Fit.SpearmanRankCorr(), kRanks[3], 1e-14));
}

TEST(CurveFitRanks, SmallAndTiedSamples) {
  TCurveFit Fit(nullptr);
  double p = 5;
  // Without points both tau and p (which started at 5) are set to 0.
  EXPECT_EQ(Fit.KendallsTau(p), 0.0);
  EXPECT_EQ(p, 0.0);
  Fit.EnterStatValue(1, 1);
  Fit.EnterStatValue(2, 2);
  // Two points are too few: both measures give 0.
  EXPECT_EQ(Fit.SpearmanRankCorr(), 0.0);
  EXPECT_EQ(Fit.KruskalGamma(), 0.0);
  Fit.EnterStatValue(3, 3);
  // The result is 1, not the 0 from before, so the ranks were recomputed after the entry.
  EXPECT_EQ(Fit.KendallsTau(p), 1.0);  // the cache follows the new point
  EXPECT_EQ(Fit.SpearmanRankCorr(), 1.0);
  Fit.RemoveStatValue(3);
  Fit.EnterStatValue(3, 0);
  // (1, 1), (2, 2), (3, 0) have one concordant pair and two discordant ones, so gamma = (1 − 2)/3.
  EXPECT_EQ(Fit.KruskalGamma(), -1.0 / 3.0);
  // All x equal: no ranks to correlate.
  Fit.Init();
  for (int i = 0; i < 4; ++i) {
    Fit.EnterStatValue(1, i);
  }
  // Constant x has no ranks to correlate, so both measures give 0.
  EXPECT_EQ(Fit.SpearmanRankCorr(), 0.0);
  EXPECT_EQ(Fit.KendallsTau(p), 0.0);
}

}  // namespace

namespace {

using namespace vexa;

TEST(CurveFitSplines, NaturalSplineMatchesTheReference) {
  TCurveFit Fit(nullptr);
  // With no points the spline reads 0.
  EXPECT_EQ(Fit.CubicSpline(1.0), 0.0);
  // Entered unsorted, with one x twice (merged to the mean y).
  for (size_t i = std::size(kXS); i-- > 0;) {
    Fit.EnterStatValue(kXS[i], kYS[i]);
  }
  // These two points add ±1 around kYS[3], so the merged mean y is unchanged and the knot checks
  // still hold.
  Fit.EnterStatValue(kXS[3], kYS[3] + 1.0);
  Fit.EnterStatValue(kXS[3], kYS[3] - 1.0);
  for (size_t i = 0; i < std::size(kSplineAt); ++i) {
    EXPECT_TRUE(Close(Fit.CubicSpline(kSplineAt[i]), kNaturalSpline[i], 1e-13)) << kSplineAt[i];
  }
  for (size_t i = 0; i < std::size(kXS); ++i) {
    EXPECT_NEAR(Fit.CubicSpline(kXS[i]), kYS[i], 1e-14);
  }
}

TEST(CurveFitSplines, ClampedSplineReproducesACubic) {
  TCurveFit Fit(nullptr);
  const auto p = [](double x) { return 1.0 + 2.0 * x - x * x + 0.5 * x * x * x; };
  const auto dp = [](double x) { return 2.0 - 2.0 * x + 1.5 * x * x; };
  for (double x : {-1.0, -0.2, 0.5, 1.7, 2.0, 3.3}) {
    Fit.EnterStatValue(x, p(x));
  }
  // Both ends are clamped to the cubic's exact derivatives. The spline is then that cubic, even
  // when extrapolated at −1.5 and 4.0.
  Fit.SetSplineNatural1(false);
  Fit.SetSplineNaturalN(false);
  Fit.SetSplineDerivY1(dp(-1.0));
  Fit.SetSplineDerivYN(dp(3.3));
  for (double x : {-1.5, -0.7, 0.0, 1.0, 2.9, 4.0}) {
    EXPECT_NEAR(Fit.CubicSpline(x), p(x), 1e-12) << x;
  }
}

TEST(CurveFitSplines, TooFewDistinctX) {
  TCurveFit Fit(nullptr);
  Fit.EnterStatValue(2.0, 1.0);
  Fit.EnterStatValue(2.0, 4.0);
  // Both points merge into one knot with y = 2.5, and the spline is flat at that value everywhere.
  EXPECT_EQ(Fit.CubicSpline(-7.0), 2.5);
  double q = 5;
  bool valid = true;
  // The smoothed spline needs more distinct x: it reports invalid and returns 0.
  EXPECT_EQ(Fit.SmoothedSpline(2.0, q, valid), 0.0);
  EXPECT_FALSE(valid);
  Fit.EnterStatValue(3.0, 0.0);  // two distinct x: a straight line
  // The knots (2, 2.5) and (3, 0) give slope −2.5, so x = 4 yields −2.5.
  EXPECT_DOUBLE_EQ(Fit.CubicSpline(4.0), -2.5);
  Fit.SmoothedSpline(2.0, q, valid);
  EXPECT_FALSE(valid);
}

TEST(CurveFitSplines, PenalizedSplineMatchesTheDenseReference) {
  const TDoubleArray X(std::begin(kXS), std::end(kXS)), Y(std::begin(kYS), std::end(kYS));
  for (const TPenalRef& r : kPenalized) {
    SCOPED_TRACE(r.s);
    TDoubleArray A, B, C, D;
    // Indices 0…7 cover all eight points.
    ASSERT_TRUE(PenalizedCubicSpline(0, 7, r.s, X, Y, A, B, C, D));
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_TRUE(Close(A[i], r.g[i], 1e-11)) << i;
    }
    TCurveFit Fit(nullptr);
    for (size_t i = 0; i < X.size(); ++i) {
      Fit.EnterStatValue(X[i], Y[i]);
    }
    // The same smoothing through the fit object must agree with the direct call, including the fit
    // quality.
    Fit.SetSplineSmoothingFactor(r.s);
    double q = 0;
    bool valid = false;
    for (size_t i = 0; i < std::size(kSplineAt); ++i) {
      EXPECT_TRUE(Close(Fit.SmoothedSpline(kSplineAt[i], q, valid), r.At[i], 1e-11)) << kSplineAt[i];
    }
    EXPECT_TRUE(valid);
    EXPECT_TRUE(Close(q, r.FitQual, 1e-11));
  }
}

TEST(CurveFitSplines, PenalizedSplineEnds) {
  const TDoubleArray X = {0, 1, 2, 4, 7}, Y = {1, 3, 2, 5, 4};
  TDoubleArray A, B, C, D;
  // No smoothing interpolates like the natural spline.
  ASSERT_TRUE(PenalizedCubicSpline(0, 4, -3.0, X, Y, A, B, C, D));
  TCurveFit Fit(nullptr);
  for (size_t i = 0; i < X.size(); ++i) {
    Fit.EnterStatValue(X[i], Y[i]);
  }
  for (size_t i = 0; i < X.size(); ++i) {
    EXPECT_NEAR(A[i], Y[i], 1e-14);
  }
  const double u = 2.5 - X[2];
  // Each segment is A + u(B + u(C + uD)) with u = x − X[i]. At 2.5 this is segment 2, from 2 to 4.
  EXPECT_NEAR(A[2] + u * (B[2] + u * (C[2] + u * D[2])), Fit.CubicSpline(2.5), 1e-13);
  // Full smoothing gives the least-squares line.
  ASSERT_TRUE(PenalizedCubicSpline(0, 4, 7.0, X, Y, A, B, C, D));
  double k, d, q;
  Fit.CalcLinFit(k, d, q);
  for (size_t i = 0; i < X.size(); ++i) {
    EXPECT_NEAR(A[i], k * X[i] + d, 1e-14);
    EXPECT_NEAR(B[i], k, 1e-14);
    EXPECT_EQ(C[i], 0.0);
  }
  // A sub-range; bad ranges and unordered values leave the outputs.
  ASSERT_TRUE(PenalizedCubicSpline(1, 3, 0.0, X, Y, A, B, C, D));
  EXPECT_EQ(A.size(), X.size());
  EXPECT_EQ(A[0], 0.0);
  EXPECT_EQ(A[1], 3.0);
  const TDoubleArray Before = A;
  // Two points, an end past the data, a negative start and a repeated x are each rejected, and the
  // outputs keep their values.
  EXPECT_FALSE(PenalizedCubicSpline(0, 1, 0.5, X, Y, A, B, C, D));
  EXPECT_FALSE(PenalizedCubicSpline(2, 9, 0.5, X, Y, A, B, C, D));
  EXPECT_FALSE(PenalizedCubicSpline(-1, 3, 0.5, X, Y, A, B, C, D));
  EXPECT_FALSE(PenalizedCubicSpline(0, 4, 0.5, {0, 1, 1, 4, 7}, Y, A, B, C, D));
  EXPECT_EQ(A, Before);
}

TEST(CurveFitSplines, SmoothingFactorIsClampedAndInvalidatesTheSpline) {
  TCurveFit Fit(nullptr);
  EXPECT_EQ(Fit.SplineSmoothingFactor(), 0.5);
  // The factor is clamped into [0, 1], and it defaults to 0.5.
  Fit.SetSplineSmoothingFactor(3.0);
  EXPECT_EQ(Fit.SplineSmoothingFactor(), 1.0);
  Fit.SetSplineSmoothingFactor(-1.0);
  EXPECT_EQ(Fit.SplineSmoothingFactor(), 0.0);
  for (double x : {0.0, 1.0, 2.0, 3.0}) {
    Fit.EnterStatValue(x, x * x);
  }
  double q;
  bool valid;
  // With factor 0 the spline interpolates x², and the quality is 1.
  EXPECT_NEAR(Fit.SmoothedSpline(2.0, q, valid), 4.0, 1e-14);  // interpolates
  EXPECT_EQ(q, 1.0);
  Fit.SetSplineSmoothingFactor(1.0);
  // The least-squares line through (0, 0), (1, 1), (2, 4), (3, 9) is y = 3x − 1. Residuals of ±1
  // give SSE = 4 against SST = 49.
  EXPECT_NEAR(Fit.SmoothedSpline(2.0, q, valid), 3.0 * 2.0 - 1.0, 1e-13);  // the line y = 3x − 1
  EXPECT_NEAR(q, 1.0 - 4.0 / 49.0, 1e-14);
}

}  // namespace
