#pragma once
/// @file
/// Unit Vexa_statis, topic header: tests on contingency tables and the
/// association and regression measures.
///
/// Contingency tables with margins are TInt2DArray indexed [row][column]
/// (unlike the [column][row] layout of the other 2-D arrays): the last row
/// holds the column totals, the last column the row totals and the last
/// cell the grand total N, so r × c categories come as (r + 1) × (c + 1).
/// The exact 2 × 2 routines take the plain table [[a, b], [c, d]].
/// Rejected input leaves the outputs untouched. Status codes, definitions
/// and references: docs/STATISTICS.md, "Hypothesis tests".

#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"

namespace vexa {

class TVector;
class TIntVector;
class TMatrix;
class TBitFld;

/// Kind of two-sample t-test: paired, equal variances (pooled), unequal
/// variances (Welch).
enum TtTestVersion : uint8_t { ttPaired, ttHomoScedastic, ttHeteroScedastic };
/// Regression model of a PLS model file: multiple linear regression, linear
/// discriminant analysis, ridge regression.
enum TRegModelType : uint8_t { rmMLR, rmLDA, rmRR };
/// Scaling of the PLS variables: centred, or standardised.
enum TPLSSclMode : uint8_t { scmCenter, scmStandardize };
enum TSignifLevelEx : uint8_t;

// ------------------------------------------------------ contingency tables

/// Pearson's χ² of a table with margins: Σ (O − E)²/E over the inner cells
/// with E = row total·column total/N > 0, p = P(χ² > x) on (r − 1)(c − 1)
/// degrees of freedom. 0; −1 fewer than 2 categories on a side or a ragged
/// table; −3 a negative count or a total that differs from its cells.
VEXA_API int32_t Chi2OfContTab(const TInt2DArray& Table, double& Chi2, double& p);
/// Yates-corrected χ² of a 2 × 2 table with margins (3 × 3):
/// N·max(0, |ad − bc| − N/2)²/(row totals · column totals), p on 1 degree
/// of freedom. 0; −1 not 3 × 3; −3 as Chi2OfContTab; −2 when a margin is 0
/// (Chi2 then holds the numerator N·max(0, |ad − bc| − N/2)², p untouched).
VEXA_API int32_t Chi2OfContTabYates(const TInt2DArray& Table, double& Chi2, double& p);
/// Hypergeometric probability of the 2 × 2 table [[a, b], [c, d]] given its
/// margins, from the ln n! table. 0; −1 not 2 × 2; −3 a negative count;
/// −2 N > 1000.
VEXA_API int32_t Prob2x2Contingency(const TInt2DArray& Table, double& p);
/// Fisher's exact test of the 2 × 2 table [[a, b], [c, d]]: pLeft =
/// P(A ≤ a), pRight = P(A ≥ a) over the tables with the observed margins,
/// pTwoTailed = the total probability of the tables no more probable than
/// the observed one (relative tolerance 1e−7). Codes as Prob2x2Contingency.
[[nodiscard]] VEXA_API int32_t FisherExactTest(const TInt2DArray& Table, double& pLeft, double& pRight, double& pTwoTailed);
/// Adjusted Rand index of the cross table of two partitions (with margins),
/// pair counts in doubles. 1 when the index is 0/0 (identical trivial
/// partitions, N < 2); NaN for a table without inner cells, ragged, with a
/// negative count or with totals that differ from their cells.
VEXA_API double AdjustedRandIx(const TInt2DArray& Table);
/// Goodman–Kruskal λ of a table with margins: LambdaCR predicts the column
/// from the row, LambdaRC the row from the column; a λ whose denominator
/// N − max total is 0 is 0. 0; −1 a total differs from the sum of its
/// cells (or the table is ragged or has no inner cell); −2 a negative count.
VEXA_API int32_t Lambda(const TInt2DArray& Table, double& LambdaCR, double& LambdaRC);
/// Median test of two samples: the pooled median (quartiles of a temporary
/// TDataTable) splits the values into above it (side 1) and not above (side
/// 2); the cross table [sample][side] with margins gives Chi2OfContTab,
/// Chi2OfContTabYates and the two-tailed FisherExactTest of its 2 × 2 core.
/// 0; −1 a sample is empty; −3 a value is NaN or infinite (outputs
/// untouched); −2 the Yates values cannot be formed (a margin is 0): they
/// are set to 0, the others are set. pFisher is −1 when Fisher's test
/// fails (more than 1000 values).
[[nodiscard]] VEXA_API int32_t MedianTest(const TDoubleArray& Sample1, const TDoubleArray& Sample2, double& Chi2, double& p,
                            double& Chi2Yates, double& pYates, double& pFisher);

// ------------------------------------------- correlation and regression

/// Pearson's r on values shifted by the first x and y (no cancellation for
/// a large common offset); 0 when either sample has no spread. 0; −2
/// lengths differ; −1 fewer than 3 pairs. NaN values give NaN.
VEXA_API int32_t PearsonCorrCoeff(const TDoubleArray& x, const TDoubleArray& y, double& r);
/// Test of r = rho: t = (r − rho)·√(n − 2)/√((1 − r²)(1 − rho²)),
/// p = P(T > |t|) on n − 2 degrees of freedom (one-sided in |t|); p = 0 when
/// r² ≥ 1 and r ≠ rho. Codes of PearsonCorrCoeff, then −3 rho outside
/// [−1, 1] or NaN.
[[nodiscard]] VEXA_API int32_t CorrTest(const TDoubleArray& x, const TDoubleArray& y, double rho, double& r, double& p);
/// Gini coefficient Σᵢⱼ|xᵢ − xⱼ|/(2n·Σx) in O(n log n); 0 for no values or
/// Σx = 0.
VEXA_API double GiniCoeff(const TDoubleArray& Data);
/// Durbin–Watson d = Σ(eᵢ − eᵢ₋₁)²/Σeᵢ²; 2 for fewer than 3 residuals, 0
/// when Σeᵢ² = 0.
VEXA_API double DurbinWatson(const TDoubleArray& Residuals);
/// Akaike's criterion n·ln(rss/n) + 2k; NaN for n ≤ 0 or rss < 0 (or NaN),
/// −∞ for rss = 0.
VEXA_API double AkaikeInfCrit(int32_t n, int32_t NumParams, double rss);
/// Half-width z(1 − α/2)·s/√n of the normal confidence interval of a mean;
/// NaN for n ≤ 0.
VEXA_API double ConfidenceInterval(double alpha, double StdDev, int32_t n);
/// The element of 0-based rank min(m − 1, round(percent·m/100)) of the m
/// values Data[First … Last] (ties of the rounding to even; NaN ranks
/// last). 0; −1 First or Last outside the array, −3 Last < First, −2
/// percent outside [0, 100] or NaN (a later code replaces an earlier one).
VEXA_API int32_t PercentileOfArray(const TDoubleArray& Data, double Percent, int32_t First, int32_t Last,
                                   double& Value);
/// Theil–Sen line through (x, y), x monotone: slope = median of the pair
/// slopes (1e99 for equal x), intercept = the 50th percentile (selecting) of
/// y − slope·x, the slope bounds of the 1.96 rank interval and their
/// intercepts. 0; −1 n ≤ 2; −2 lengths differ; −3 x not monotone (or
/// NaN); −4 n < 10, results computed; −5 the n(n − 1)/2 slopes cannot be
/// held (storage limit), outputs untouched.
[[nodiscard]] VEXA_API int32_t TheilSenEstimator(const TDoubleArray& x, const TDoubleArray& y, double& Slope, double& Intercept,
                                   double& SlopeLow, double& SlopeHigh, double& InterceptLow, double& InterceptHigh);

// ------------------------------------------- variance, location and ranks

/// Bartlett's test of equal variances. Groups[i] holds group i, of which the
/// first Sizes[i] values are used (variance with divisor n − 1). Returns p =
/// P(χ² > Chi2) on k − 1 degrees of freedom, or −1 Groups and Sizes differ
/// in length, −4 fewer than 2 groups, −2 a size below 6, −3 a size beyond
/// its group (Chi2 then untouched). ln v of a zero variance counts as
/// −9999999.
VEXA_API double BartlettTest(const TDouble2DArray& Groups, const TIntArray& Sizes, double& Chi2);
/// One-way analysis of variance; Groups holds an integer label per value,
/// groups numbered by first appearance. Sums on values shifted by the first
/// one. Returns p = P(F' > F) or −4 lengths differ, −1 fewer than 2 groups,
/// −2 as many groups as values, −3 no variation at all (outputs set, F = 0);
/// F = uc_MaxDouble and p = 0 when only the within-group variation is 0.
VEXA_API double Anova1F(const TVector& Data, const TIntVector& Groups, double& SSBetween, double& SSWithin,
                        double& SSTotal, int32_t& DfBetween, int32_t& DfWithin, int32_t& DfTotal, double& F);
/// Levene's test (mean-centred): the analysis of variance of |x − group
/// mean|. Codes and result as Anova1F; W untouched on −1, −2 and −4.
VEXA_API double LeveneTest(const TVector& Data, const TIntVector& Groups, double& W);
/// Friedman's test, rows = blocks, columns = treatments, mid-ranks per row
/// with the tie correction. Returns p = P(χ² > Q) on k − 1 degrees of
/// freedom; −1 fewer than 3 columns or no row. All rows fully tied: Q = 0,
/// p = 1.
VEXA_API double FriedmanTest(const TMatrix& Data, double& Q);
/// Wilcoxon's signed-rank statistics of the pairs (x, y): equal pairs
/// dropped, mid-ranks of |x − y|; PosRankSum the rank sum of x > y,
/// MedianDiff the median of the m differences ((m + 1)/2 position rule),
/// LowerCrit = WilcoxonSRQuantile(m, alpha, !OneSided), UpperCrit =
/// m(m + 1)/2 − LowerCrit. The four outputs are set to 0 first. 0; −1 fewer
/// than 8 pairs; −2 lengths differ; −3 alpha outside (0, 1] or NaN.
[[nodiscard]] VEXA_API int32_t WilcoxonSignedRankTest(const TDoubleArray& x, const TDoubleArray& y, double alpha, bool OneSided,
                                        double& MedianDiff, double& PosRankSum, double& LowerCrit, double& UpperCrit);
/// Probability of exactly k true signs among n when each is true with
/// probability q: C(n, k)·q^k·(1 − q)^(n−k), formed in logarithms (no
/// underflow of q^k). −1 fewer than 3 signs; −2 q outside [0, 1] or NaN;
/// −3 the probability is exactly 0 (q = 0 with k > 0, q = 1 with k < n).
VEXA_API double BinomSignTest(const TBoolArray& Signs, double q);

// ------------------------------------------------------------ runs

/// P(R ≤ Runs) for the number of runs R in a random arrangement of n1 and
/// n2 items of two kinds (each term formed as exp(ln f − ln C), so also
/// beyond 1 030 items). With one kind absent R is always 1: 1 for Runs ≥ 1.
/// 0 for Runs < 2 otherwise; NaN for a negative count.
VEXA_API double ExactRunsTest(int32_t n1, int32_t n2, int32_t Runs);
/// Wald–Wolfowitz runs test of a sequence of two kinds: exact lower tail
/// P(R ≤ runs) when both counts are ≤ 25, else the normal approximation
/// (the tail on the side of z; σ = 0 gives p = 0). Returns p < 0.05.
[[nodiscard]] VEXA_API bool RunsTest(const TBoolArray& Bits, double& p);
/// The same over every bit of the field.
[[nodiscard]] VEXA_API bool RunsTest(const TBitFld& Bits, double& p);
/// Runs test of values dichotomised at their median (strictly above =
/// true): the vector form takes the median from its quartiles, the array
/// form from PercentileOfArray(Data, 50, 0, n − 1); an empty array gives
/// false with p = −1.
///@{
[[nodiscard]] VEXA_API bool RunsTestSerial(const TVector& Data, double& p);
[[nodiscard]] VEXA_API bool RunsTestSerial(const TDoubleArray& Data, double& p);
///@}

// ------------------------------------------------ outliers and normality

/// Dean–Dixon's test for one outlier of 3 … 100 values: on a sorted copy
/// (NaN last) the low and high gap ratios of the size's form (r10, r11,
/// r21, r22; a ratio with denominator 0 is 0), Statistic the larger (the
/// low one on a tie). Returns the position of the first occurrence of the
/// suspect extreme (0-based for the array, 1-based for the vector) when the
/// statistic exceeds DeanDixonCriticalValues(n, Level), else −1 (also for a
/// level outside the enumeration). Raises EVexaStatisError "DeanDixonTest:
/// number of data points is too low" (n < 3) or "... too high" (n > 100).
///@{
[[nodiscard]] VEXA_API int32_t DeanDixonTest(const TDoubleArray& Data, TSignifLevelEx Level, double& Statistic);
[[nodiscard]] VEXA_API int32_t DeanDixonTest(const TVector& Data, TSignifLevelEx Level, double& Statistic);
///@}

/// Grubbs' test for one outlier: G = max |x − mean|/s (s from the family's
/// variance; the first element attaining the maximum), compared with the
/// two-sided GrubbsCriticalValues(n, alpha, true). OutlierIx is the
/// outlier's position (0-based for the array, 1-based for the vector) or −1;
/// G is 0 when s = 0. 0; −1 alpha outside (0, 1); −2 n ≤ 3 (wins over −1).
///@{
[[nodiscard]] VEXA_API int32_t GrubbsTest(const TDoubleArray& Data, double alpha, double& G, int32_t& OutlierIx);
[[nodiscard]] VEXA_API int32_t GrubbsTest(const TVector& Data, double alpha, double& G, int32_t& OutlierIx);
///@}
/// Kolmogorov–Smirnov distance of standardised data from the standard
/// normal: D = maxᵢ max(|i/n − Φ(x₍ᵢ₎)|, |(i − 1)/n − Φ(x₍ᵢ₎)|). Unless
/// Presorted, the data are sorted ascending in place (NaN last). 0 for no
/// data. p-value: KSPValue.
///@{
VEXA_API double PerformKSNormalityTest(TDoubleArray& Data, bool Presorted);
VEXA_API double PerformKSNormalityTest(TVector& Data, bool Presorted);
///@}
/// The same after standardising in place with the sample mean and the
/// family's standard deviation (1 when it is 0); the vector form through
/// TVector::Standardize. p-value: LillieforsPValue.
///@{
VEXA_API double PerformLillieforsTest(TDoubleArray& Data, bool Presorted);
VEXA_API double PerformLillieforsTest(TVector& Data, bool Presorted);
///@}
/// χ² comparison of a histogram with a reference histogram of the same
/// bins, the counts scaled by a = √(S₂/S₁), b = √(S₁/S₂) and bins pooled
/// from the first until the pooled reference count exceeds 5 (and the next
/// reference bin is non-zero); the rest closes the last pool. Sum and
/// RefSum are always set (saturated to 32 bits). 0; −1 lengths differ; −2
/// either empty; −3 either sum 0 (a later code replaces an earlier one); −4
/// a negative count. With a single pool (Df = 0) p = 1.
[[nodiscard]] VEXA_API int32_t PerformChi2DistComp(const TIntArray& Histo, const TIntArray& RefHisto, double& Chi2, double& p,
                                     int32_t& Df, int32_t& Sum, int32_t& RefSum);

// ------------------------------------------------- t, χ² and F tests
//
// Variances are plain sample variances (divisor n − 1). OneSided: p is the
// tail in the observed direction; two-sided: twice it, at most 1. Status 0,
// −1 fewer than 2 values in a sample; outputs untouched on rejection.

/// One-sample t-test of mean = Mu: t = (x̄ − Mu)/(s/√n), Df = n − 1.
/// −2 s = 0.
[[nodiscard]] VEXA_API int32_t Perform1SampleTTest(const TDoubleArray& Data, double Mu, bool OneSided, double& t, double& p,
                                     double& Mean, int32_t& Df);
/// One-sample test of variance = Var0: χ² = (n − 1)s²/Var0 on n − 1
/// degrees of freedom. −2 Var0 ≤ 0 or NaN.
[[nodiscard]] VEXA_API int32_t Perform1SampleChi2Test(const TDoubleArray& Data, double Var0, bool OneSided, double& Chi2, double& p,
                                        double& Var, int32_t& Df);
/// F-test of equal variances: F = Var1/Var2 on (n₁ − 1, n₂ − 1). FCrit is
/// the 5 % critical value on the observed side: the 95 % (two-sided
/// 97.5 %) quantile when F ≥ 1, else the 5 % (2.5 %) quantile. −2 Var2 = 0.
[[nodiscard]] VEXA_API int32_t PerformFTest(const TDoubleArray& Data1, const TDoubleArray& Data2, bool OneSided, double& F, double& p,
                              double& Var1, double& Var2, double& FCrit, int32_t& Df1, int32_t& Df2);
/// Two-sample t-test: paired (−2 unequal lengths; MeanDiff the mean of the
/// differences), pooled, or Welch (p from the real Welch–Satterthwaite
/// degrees of freedom, Df its integer part). −3 the standard error is 0.
///@{
[[nodiscard]] VEXA_API int32_t Perform2SampleTTest(const TDoubleArray& Data1, const TDoubleArray& Data2, TtTestVersion Version,
                                     bool OneSided, double& t, double& p, double& Mean1, double& Mean2, double& Var1,
                                     double& Var2, double& MeanDiff, int32_t& Df);
[[nodiscard]] VEXA_API int32_t Perform2SampleTTest(const TVector& Data1, const TVector& Data2, TtTestVersion Version, bool OneSided,
                                     double& t, double& p, double& Mean1, double& Mean2, double& Var1, double& Var2,
                                     double& MeanDiff, int32_t& Df);
///@}
/// The same returning p, or the negative code.
VEXA_API double Perform2SampleTTest(const TVector& Data1, const TVector& Data2, TtTestVersion Version, bool OneSided);

// ------------------------------------------------- rank and shape tests
//
// Status 0 (or a p-value); −1 too few values; outputs untouched on
// rejection. OneSided: the tail in the observed direction; two-sided: twice
// it, at most 1.

/// Mann–Whitney test: U = R₁ − n₁(n₁ + 1)/2 of sample 1 from the pooled
/// mid-ranks. Exact p (UDistriIntegral) when n₁, n₂ ≤ 50 and no value is
/// tied, else the normal approximation with the tie correction of the
/// variance and the continuity correction. Returns p, or −1 a sample with
/// fewer than 2 values, −2 every value equal (normal σ = 0), −3 a value NaN
/// or infinite.
///@{
VEXA_API double PerformMannWhitneyUTest(const TDoubleArray& Data1, const TDoubleArray& Data2, bool OneSided, double& U);
VEXA_API double PerformMannWhitneyUTest(const TVector& Data1, const TVector& Data2, bool OneSided, double& U);
///@}
/// Siegel–Tukey test of equal dispersion: the Mann–Whitney U and two-sided
/// p on Siegel–Tukey ranks (1 to the smallest value, 2 and 3 to the two
/// largest, 4 and 5 to the next two smallest, …; ties get the mean of
/// their ranks). Codes of PerformMannWhitneyUTest.
VEXA_API double PerformSiegelTukeyTest(const TDoubleArray& Data1, const TDoubleArray& Data2, double& U);
/// Shapiro–Wilk W by Royston's AS R94 on a sorted copy (the data are not
/// changed); N1 the number of uncensored smallest values (≤ 0: all), p =
/// ShapiroWilkIntegral(W, n, N1). 0; −1 n < 3; −2 no spread among the N1
/// values; −3 n > 5000 or N1 outside AS R94's limits (3 ≤ N1 ≤ n; censored
/// only for n ≥ 20 and at most 80 %); −4 a value NaN or infinite.
///@{
[[nodiscard]] VEXA_API int32_t ShapiroWilkTest(const TDoubleArray& Data, int32_t N1, double& W, double& p);
[[nodiscard]] VEXA_API int32_t ShapiroWilkTest(const TVector& Data, int32_t N1, double& W, double& p);
///@}
/// D'Agostino's test of the sample skewness √b₁ = m₃/m₂^(3/2) (central
/// moments with divisor n): Skewness = √b₁, z its Johnson SU transform, p
/// normal. 0; −1 n < 8; −2 no spread; −3 a value NaN or infinite.
[[nodiscard]] VEXA_API int32_t CalcAndTestSkewness(const TDoubleArray& Data, bool OneSided, double& Skewness, double& z, double& p);
/// Anscombe–Glynn's test of the kurtosis b₂ = m₄/m₂²: Kurtosis = b₂ − 3,
/// z the transformed statistic, p normal. 0; −1 n < 5; −2 no spread; −3 a
/// value NaN or infinite.
[[nodiscard]] VEXA_API int32_t CalcAndTestKurtosis(const TDoubleArray& Data, bool OneSided, double& Kurtosis, double& z, double& p);

// ------------------------------------------------------ density estimate

/// Adaptive Gaussian kernel density of Data (sorted ascending in place by
/// the vector's own sort) at Intervals + 1 points from Low to High. Each
/// value xᵢ gets the spacing hᵢ = the mean of the gaps between consecutive
/// values that both lie closer than Range to xᵢ (Range over their number
/// when that mean is 0; Range when there is no such gap; 0 when negative)
/// and the kernel width bᵢ = Width·hᵢ (Width when that is 0). Density is
/// resized to Intervals + 1; MinIx and MaxIx are the 1-based positions of
/// the first smallest and largest density. OnPercentDone, when assigned,
/// gets a null Sender and the rounded percentage of the n + Intervals + 1
/// steps after each one. 0; −2 Width ≤ 0 or not finite; −1 Intervals
/// outside 10 … 10000; −3 no data or a value NaN or infinite; −4 Low or
/// High not finite. Rejected input leaves the data, Density, MinIx and
/// MaxIx untouched; an exception from the handler leaves Density, MinIx
/// and MaxIx untouched (the data may be sorted).
VEXA_API int32_t EstimateProbDensity(TVector& Data, TVector& Density, double Low, double High, double Width,
                                     double Range, int32_t Intervals, int32_t& MinIx, int32_t& MaxIx,
                                     const TOnPercentDoneEvent& OnPercentDone);

// ------------------------------------------------------ PLS model file

/// The comment of a PLS model file (layout: docs/FORMATS.md), its lines
/// joined by LF. 0; −1 the file cannot be opened or read; −2 not a PLS
/// model file (signature, count line, a missing line, or more than 1024
/// lines or 64 KiB of comment). Comment untouched on failure.
[[nodiscard]] VEXA_API int32_t LoadPLSModelComment(const std::string& FileName, std::string& Comment);

}  // namespace vexa
