#pragma once
/// @file
/// Unit Vexa_math2: curve fitting (TCurveFit) and polygon geometry.
///
/// ```cpp
/// vexa::TCurveFit fit(nullptr);
/// for (double x : {0.0, 1.0, 2.0, 3.0, 4.0}) fit.EnterStatValue(x, 1 + 2 * x - x * x);
/// vexa::TDoubleArray k, alpha;
/// double r2;
/// bool nearSingular;
/// fit.CalcPolyFit(2, k, alpha, r2, nearSingular);   // k = {1, 2, −1}
/// double y, predIv, confIv;
/// fit.Predict(vexa::rmPolynomial, 2.5, 0.95, 2, y, predIv, confIv);
/// ```
///
/// Errors are EVexaMath2Error with "<routine>: <text>" messages; a failed
/// fit leaves the component without a model (rmNone).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_graphtypes.h"

// Topic headers of the unit.
#include "analysis/Vexa_multivar.h"  // IWYU pragma: export
#include "analysis/Vexa_cluster.h"   // IWYU pragma: export
#include "analysis/Vexa_regression.h"  // IWYU pragma: export
#include "analysis/Vexa_filters.h"  // IWYU pragma: export
#include "analysis/Vexa_imgkernels.h"  // IWYU pragma: export

namespace vexa {

class TMatrix;

/// The regression models (ordinals 0–15).
enum TRegModel : uint8_t {
  rmNone,
  rmLinear,
  rmParabolic,
  rmGaussian,
  rmReciLin,
  rmHyperbolic,
  rmReciHyperbolic,
  rmLog,
  rmReciLog,
  rmPower,
  rmExpo,
  rmHoerl,
  rmCircle,
  rmPolynomial,
  rmCenteredPoly,
  rmLinearOrigin
};

/// Invalid values met by the transformed sums; ErrIndic() is a bit mask of
/// 1 << ordinal.
enum TCurveFitError : uint8_t { cfeXLE0, cfeYLE0, cfeXEQ0, cfeYEQ0 };

/// The running sums of TCurveFit (a value v counts as tiny when |v| ≤ 1e−30;
/// M is the largest real). The reciprocal sums take M, M² (which is +∞ in
/// doubles) or x·M for a tiny divisor; the logarithmic sums skip points
/// outside their domain.
struct VEXA_API TCurveFitSums {
  /// Σx, Σy, Σx², Σy².
  ///@{
  double sumx = 0, sumy = 0, sumxq = 0, sumyq = 0;
  ///@}
  /// Σ(x − y), Σ(x − y)².
  ///@{
  double sumDiff = 0, SumDiffq = 0;
  ///@}
  /// Σxy, Σx²y, Σxy².
  ///@{
  double sumxy = 0, sumx2y = 0, sumxy2 = 0;
  ///@}
  /// Σx³, Σy³, Σx⁴, Σy⁴.
  ///@{
  double sumx3 = 0, sumy3 = 0, sumx4 = 0, sumy4 = 0;
  ///@}
  /// Σ1/y, Σ1/y², Σx/y (a tiny y adds M, M², x·M).
  ///@{
  double sum1byy = 0, sum1byyq = 0, sumxbyy = 0;
  ///@}
  /// Σ1/x, Σ1/x², Σy/x (a tiny x adds M, M², y·M).
  ///@{
  double sum1byx = 0, sum1byxq = 0, sumybyx = 0;
  ///@}
  /// Σ1/(xy) (M for a tiny x and y, M/x for a tiny y, M/y for a tiny x).
  double sum1byxy = 0;
  /// Σln x, Σ(ln x)², Σy·ln x, Σx·ln x, Σy²·ln x over the points with x > 0.
  ///@{
  double sumlnx = 0, sumlnxq = 0, sumylnx = 0, sumxlnx = 0, sumyqlnx = 0;
  ///@}
  /// Σ(ln x)/y over the points with x > 0 and y not tiny.
  double sumlnxbyy = 0;
  /// Σln x·ln y over the points with x > 0 and y > 1e−30.
  double sumlnxlny = 0;
  /// Σln y, Σy·ln y, Σ(ln y)², Σx·ln y, Σx²·ln y over the points with y > 0.
  ///@{
  double sumlny = 0, sumylny = 0, sumlnyq = 0, sumxlny = 0, sumxqlny = 0;
  ///@}
  /// Σ(ln y)/x over the points with y > 0 and x not tiny.
  double sumlnybyx = 0;
};

/// Collects points (x, y) and fits regression models to them.
///
/// The running sums give the count statistics in O(1). Besides the sums of
/// the raw values the component keeps sums of the deviations from a fixed
/// shift (the first point after Init): deviations, correlation, the ANOVA
/// table and the circle fit use those, so that data with a large common
/// offset (1e9 + noise) do not cancel. Points with NaN or infinite
/// coordinates are not entered.
///
/// State: EnterStatValue and Init end the model held (rmNone). RemoveStatValue,
/// FlipXY and ImportASC keep the last fit's ModelPar and FitQual; CalcRegModel
/// and Predict refit when the points changed since that fit.
class VEXA_API TCurveFit : public TComponent {
public:
  /// No points, no model; natural spline ends, end slopes 0, smoothing factor 0.5.
  explicit TCurveFit(TComponent* AOwner);
  ~TCurveFit() override;

  // ------------------------------------------------------------ data

  /// Clears sums, count, data (capacity kept), extremes, flags, model,
  /// residuals and the smoothed spline's fit quality.
  void Init();
  /// Adds a point and returns the new count; a point with a NaN or infinite
  /// coordinate is ignored (count unchanged). Ends the model held.
  int32_t EnterStatValue(double x, double y);
  /// Removes point ix (1-based); later points move up. Ignored outside
  /// 1…count (the caches are invalidated anyway).
  void RemoveStatValue(int32_t ix);
  /// Exchanges x and y: data, extremes, sums and flags.
  void FlipXY();

  /// Number of points entered.
  int32_t NumData() const { return FNumData; }
  /// Point ix (1-based); 0 outside 1…count.
  ///@{
  double DataX(int32_t ix) const;
  double DataY(int32_t ix) const;
  ///@}
  /// Bit mask of the TCurveFitError flags (1 << ordinal).
  uint32_t ErrIndic() const { return FErrIndic; }
  /// The running sums of the raw values.
  const TCurveFitSums& Sums() const { return FSums; }

  // ------------------------------------------------------------ statistics

  /// NumData, MeanX, MeanY, StdDevX, StdDevY, MeanDiff, StdDevDiff and
  /// CorrCoeff at once.
  void CalcStatistics(int32_t& NumData, double& MeanX, double& MeanY, double& StdevX, double& StdevY,
                      double& MeanDiff, double& StdevDiff, double& rxy) const;
  /// ANOVA table with x as the observation and y as the estimate. A mean
  /// square whose degrees of freedom are ≤ 0 is 0; F = MSR/MSE, 1e10 when
  /// MSE = 0, 0 when MSR = 0.
  void CalcAnovaReg(int32_t NumVars, bool IncludeConst, int32_t& dfreg, int32_t& dfres, int32_t& dftotal,
                    double& SSE, double& SSR, double& SST, double& MSE, double& MSR, double& F) const;
  /// Mean of x, of y, of x − y; 0 without points.
  ///@{
  double MeanX() const;
  double MeanY() const;
  double MeanDiff() const;
  ///@}
  /// √|(Σv² − (Σv)²/n)/(n − 1)| of v = x, y, x − y (deviations from the
  /// shift); 0 for n < 3.
  ///@{
  double StdDevX() const;
  double StdDevY() const;
  double StdDevDiff() const;
  ///@}
  /// √(Σ(x − y)²/n); 0 without data.
  double RMSDiff() const;
  /// Pearson's r for n > 2 with spread in both coordinates, else 0.
  double CorrCoeff() const;
  /// Smallest and largest x and y of the points; without points the
  /// largest real for the minima and its negative for the maxima.
  ///@{
  double MinX() const { return FMinX; }
  double MaxX() const { return FMaxX; }
  double MinY() const { return FMinY; }
  double MaxY() const { return FMaxY; }
  ///@}
  /// Mean direction of x (or y) read as angles in degrees, in [0, 360); 0
  /// when the sines and cosines cancel.
  ///@{
  double MeanAngleX() const;
  double MeanAngleY() const;
  ///@}
  /// Sample skewness and excess kurtosis of a coordinate (0 for n < 4).
  ///@{
  double SkewnessX() const;
  double SkewnessY() const;
  double KurtosisX() const;
  double KurtosisY() const;
  ///@}
  /// Percentile (prob in percent) of x or y; 0 without points.
  ///@{
  double PercentileX(double prob) const;
  double PercentileY(double prob) const;
  ///@}
  /// Quartiles by the (n + 1)·q rule; 0 without points.
  ///@{
  void QuartilesX(double& q1, double& q2, double& q3) const;
  void QuartilesY(double& q1, double& q2, double& q3) const;
  ///@}

  // ------------------------------------------------------------ fits

  /// y = k·x + d. Raises "CalcLinFit: not enough data points" (n ≤ 1) and
  /// "CalcLinFit: slope is infinite" (all x equal).
  void CalcLinFit(double& k, double& d, double& FitQual);
  /// y = k·x. Raises "...: not enough data points" (n < 2), "...: slope is
  /// infinite" (Σx² = 0), "...: slope is undefined" (Σy² = 0).
  void CalcLinFitThroughOrigin(double& k, double& FitQual);
  /// y = k0 + k1·x + k2·x². Raises "CalcParabolFit: not enough data points" (n < 3).
  void CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual);
  /// Polynomial of order nOrder by least squares (SVD). kArray[i] is the
  /// coefficient of xⁱ, Alpha[i] its two-sided significance. True when the
  /// decomposition converged. Not converged: the values are still stored and
  /// the model held, false. Aborted (AbortMathProc) or out of memory: false,
  /// kArray and Alpha zeros, rmNone. Raises "CalcPolyFit: invalid order of
  /// polynomial" (nOrder < 0) and "CalcPolyFit: not enough data points"
  /// (nOrder ≥ n). The form without Alpha drops the significances.
  ///@{
  [[nodiscard]] bool CalcPolyFit(int32_t nOrder, TDoubleArray& kArray, TDoubleArray& Alpha, double& FitQual,
                   bool& NearSingular);
  [[nodiscard]] bool CalcPolyFit(int32_t nOrder, TDoubleArray& kArray, double& FitQual, bool& NearSingular);
  ///@}
  /// The same on (x − XShift)/σ and y − ȳ (XShift 0 on entry: the mean of
  /// x, returned); kArray holds the coefficients of (x − XShift)ⁱ.
  ///@{
  [[nodiscard]] bool CalcCenteredPolyFit(int32_t nOrder, TDoubleArray& kArray, TDoubleArray& Alpha, double& XShift,
                           double& FitQual, bool& NearSingular);
  [[nodiscard]] bool CalcCenteredPolyFit(int32_t nOrder, TDoubleArray& kArray, double& XShift, double& FitQual,
                           bool& NearSingular);
  ///@}
  /// Algebraic circle fit. Raises "CalcCircleFit: not enough data points"
  /// (n < 3) and "CalcCircleFit: radius is infinite" (collinear points).
  void CalcCircleFit(double& r, double& dx, double& dy);

  /// The open fits: least squares on transformed values, FitQual the r² of
  /// the linearised regression. Raise "<routine>: not enough data points"
  /// (n < 3) and "<routine>: invalid data for this model" (a point outside
  /// the model's domain or a singular system).
  /// y = k0·exp(−(x − k1)²/k2), from ln y = c0 + c1·x + c2·x².
  void CalcGaussFit(double& k0, double& k1, double& k2, double& FitQual);
  /// y = k0·k1ˣ·x^k2, from ln y = c0 + c1·x + c2·ln x.
  void CalcHoerlFit(double& k0, double& k1, double& k2, double& FitQual);
  /// y = k0·exp(k1·x).
  void CalcExponentialFit(double& k0, double& k1, double& FitQual);
  /// y = k0 + k1·ln x.
  void CalcLogFit(double& k0, double& k1, double& FitQual);
  /// y = k0·x^k1.
  void CalcPowerFit(double& k0, double& k1, double& FitQual);
  /// y = 1/(k0 + k1·x).
  void CalcReciLinFit(double& k0, double& k1, double& FitQual);
  /// y = 1/(k0 + k1·ln x).
  void CalcReciLogFit(double& k0, double& k1, double& FitQual);
  /// y = k0 + k1/x.
  void CalcHyperbolFit(double& k0, double& k1, double& FitQual);
  /// y = x/(k0·x + k1).
  void CalcReciHyperbolFit(double& k0, double& k1, double& FitQual);

  // ------------------------------------------------------------ models

  /// Fits RegModel (when it is not the model held, its order differs or the
  /// points changed since) and rebuilds the residuals. 0; −1 too few points
  /// for the model; −2 rmNone. Errors of the fit pass through.
  [[nodiscard]] int32_t CalcRegModel(TRegModel RegModel, int32_t PolyOrder);
  /// Value of the model held at XVal (0 for rmNone and rmCircle). Outside a
  /// model's domain −M (M the largest real), at a pole +M; an overflow gives
  /// ±M.
  double Evaluate(double XVal) const;
  /// Model value with prediction and confidence half-widths at probability
  /// p. 0; −3 rmNone; −2 too few points, n ≤ 2 or no spread in x; −1 p
  /// outside [0.5, 1) or NaN; else the status of CalcRegModel.
  int32_t Predict(TRegModel RegModel, double XVal, double p, int32_t PolyOrder, double& PredVal,
                  double& PredIv, double& ConfIv);
  /// Parameter (ix = 1) or its significance (ix = 2), iy = 0…10, of the model
  /// held; otherwise 0 for ix = 1 and −1 for any other ix.
  double ModelPar(int32_t ix, int32_t iy) const;
  /// Residual ix (1-based like DataX) of the last CalcRegModel; 0 outside
  /// or without a model.
  double Residual(int32_t ix) const;
  /// Goodness of fit of the model held, else 0.
  double FitQual() const;
  /// The model held (rmNone when there is none).
  TRegModel RegModel() const { return FRegMod; }
  /// Order of the polynomial model held; 0 while none is held.
  int32_t PolyOrder() const { return FPolyOrder; }
  /// Shift of the centred polynomial while rmCenteredPoly is held, else 0.
  double CPXShift() const;
  /// Standard deviation of the residuals; 0 when it cannot be formed.
  double StdDevResid() const;

  // ------------------------------------------------------------ ranks

  /// Kendall's τ_b and its two-sided p (normal approximation); 0, 0 for
  /// n < 3 or without untied pairs.
  double KendallsTau(double& p);
  /// Goodman–Kruskal γ = (C − D)/(C + D); 0 when C + D = 0.
  double KruskalGamma();
  /// Spearman's ρ with mid-ranks for ties; 0 for n < 3.
  double SpearmanRankCorr() const;

  // ------------------------------------------------------------ splines

  /// Cubic spline through the points sorted by x (equal x merged to their
  /// mean y), natural or clamped ends; the end pieces extend outside. The
  /// mean y below 2 distinct x (0 without data).
  double CubicSpline(double x);
  /// Smoothing spline with SplineSmoothingFactor; FitQual = 1 − SSE/SST
  /// (1 when SST = 0); valid false below 3 distinct x (result 0).
  double SmoothedSpline(double x, double& FitQual, bool& valid);
  /// Smoothing factor of SmoothedSpline, 0.5 initially; stored clamped to
  /// [0, 1] (NaN ignored); setting it invalidates the smoothed spline.
  ///@{
  double SplineSmoothingFactor() const { return FPSplineSmooth; }
  void SetSplineSmoothingFactor(double Value);
  ///@}
  /// Slope of CubicSpline at the first point when that end is not natural,
  /// initially 0; setting it invalidates the spline.
  ///@{
  double SplineDerivY1() const { return FY1Dash; }
  void SetSplineDerivY1(double Value);
  ///@}
  /// Slope of CubicSpline at the last point when that end is not natural,
  /// initially 0; setting it invalidates the spline.
  ///@{
  double SplineDerivYN() const { return FYNDash; }
  void SetSplineDerivYN(double Value);
  ///@}
  /// CubicSpline's first end is natural, second derivative 0 (true,
  /// initially), or has the slope SplineDerivY1 (false); setting it
  /// invalidates the spline.
  ///@{
  [[nodiscard]] bool SplineNatural1() const { return FNatural1; }
  void SetSplineNatural1(bool Value);
  ///@}
  /// CubicSpline's last end is natural (true, initially) or has the slope
  /// SplineDerivYN (false); setting it invalidates the spline.
  ///@{
  [[nodiscard]] bool SplineNaturalN() const { return FNaturalN; }
  void SetSplineNaturalN(bool Value);
  ///@}

  // ------------------------------------------------------------ files

  /// Writes the points as an ASC file (2 columns, names "x" and "y", values
  /// with Precision decimals). Empty on success, else the error text.
  std::string ExportAsASC(const std::string& FName, const std::string& Comment, int32_t Precision) const;
  /// Reads an ASC file of two columns; the points are replaced only on
  /// success. 0; −1 … −4 the header reader's codes (−1 also for a missing
  /// file); −7 nominal variables flagged; −5 a row attribute that is not a
  /// number; −6 a name or value missing or unreadable. Raises
  /// "TCurveFit.ImportASC: number of columns must be 2 (is actually N).".
  [[nodiscard]] int32_t ImportASC(const std::string& FName);

private:
  struct TShifted;
  struct TSplineCache;

  void AddTerms(double x, double y, double Sign);
  void StoreRow(int32_t Row, double x, double y);
  void RescanExtremes();
  void RebuildFromData();
  void InvalidateCaches();
  void ClearModel();
  void HoldModel(TRegModel Model, double R2);
  void CountPairs();
  [[noreturn]] void FitError(const std::string& Routine, const std::string& Text);
  [[nodiscard]] bool PolyFitCore(const char* Routine, bool Centred, int32_t nOrder, TDoubleArray& kArray, TDoubleArray& Alpha,
                   double& XShift, double& FitQual, bool& NearSingular);
  void TwoParamFit(const char* Routine, TRegModel Model, int32_t XKind, int32_t YKind, double& k0, double& k1,
                   double& FitQual);
  bool ModelMinimum(TRegModel Model, int32_t& Minimum) const;
  double ColumnMoment(int32_t Col, bool Kurtosis) const;
  double MeanAngle(int32_t Col) const;
  void BuildSpline();
  void BuildSmoothedSpline();
  double SmoothedValue(double x) const;

  TMatrix* FData = nullptr;  // owned: column 1 x, column 2 y
  int32_t FNumData = 0;
  double FMinX, FMaxX, FMinY, FMaxY;
  TCurveFitSums FSums;
  std::unique_ptr<TShifted> FShifted;
  uint32_t FErrIndic = 0;
  double FModPars[2][11] = {};
  TDoubleArray FPolyCoeffs;  // every coefficient of the polynomial held
  TRegModel FRegMod = rmNone;
  int32_t FPolyOrder = 0;
  TDoubleArray FResids;
  double FModR2 = 0.0;
  double FXShift = 0.0;
  bool FPointsChanged = false;  // since the model held was fitted
  bool FNatural1 = true, FNaturalN = true;
  double FY1Dash = 0.0, FYNDash = 0.0;
  double FPSplineSmooth = 0.5, FPSplineFQ = 0.0;
  bool FSplineValid = false, FPenSplineValid = false;
  bool FKendallValid = false;
  int64_t FKendallConcord = 0, FKendallDiscord = 0, FKendallTies1 = 0, FKendallTies2 = 0;
  std::unique_ptr<TSplineCache> FSpline;
};

/// The cubic smoothing spline through X[First..Last] (≥ 3 strictly
/// increasing values) minimising (1 − s)·Σ(yᵢ − f(xᵢ))² + s·h³·∫f″², s the
/// Smoothing clamped to [0, 1] and h the mean spacing (0 interpolates, 1
/// gives the least-squares line). Piece i on [X[i], X[i+1]] is
/// A[i] + B[i]·u + C[i]·u² + D[i]·u³ with u = x − X[i]; A … D are resized to
/// the length of X and written at First…Last. False (outputs unchanged) for
/// bad indices, fewer than 3 or unordered values.
[[nodiscard]] VEXA_API bool PenalizedCubicSpline(int32_t First, int32_t Last, double Smoothing, const TDoubleArray& X,
                                   const TDoubleArray& Y, TDoubleArray& A, TDoubleArray& B, TDoubleArray& C,
                                   TDoubleArray& D);

// ======================================================================
// Polygons (points 0-based, closed implicitly unless stated)
// ======================================================================

/// Removes repeated points and collinear middle points (turn-back spikes
/// included); returns the new number of points.
///@{
VEXA_API int32_t ReducePolygon(std::vector<TPoint>& Polygon);
VEXA_API int32_t ReducePolygon(TPDblArray& Polygon);
///@}
/// Strictly inside (boundary points and NaN coordinates give false; fewer
/// than 3 points give false).
VEXA_API bool PointIsInsidePolygon(double x, double y, const TPDblArray& Polygon);
/// Strictly left of every edge of a counter-clockwise hull (false for fewer
/// than 3 points).
VEXA_API bool PointIsInsideConvexHull(double x, double y, const TPDblArray& Hull);
/// Signed area (positive counter-clockwise); 0 for fewer than 3 points.
VEXA_API double PolygonArea(const TPDblArray& Polygon);
/// The same with the number of self-intersections (0 for fewer than 3 points).
VEXA_API double PolygonArea(const TPDblArray& Polygon, int32_t& NumIntersects);
/// Length of the path, with the closing edge when Closed.
VEXA_API double PolygonLength(const TPDblArray& Polygon, bool Closed);
/// Bounding rectangle; all 0 for an empty polygon.
VEXA_API void OuterRectOfPolygon(const TPDblArray& Polygon, double& MinX, double& MinY, double& MaxX, double& MaxY);
/// Differences of consecutive points; mode > 0 drops zero steps, mode 2 also
/// merges consecutive steps of the same direction. Returns their number.
VEXA_API int32_t ConvertToDiffPolygon(const TPDblArray& Polygon, TPDblArray& Diffs, int32_t Mode);
/// Start followed by the running sums of Diffs; returns the number of points.
VEXA_API int32_t ConvertFromDiffPolygon(const TPointDouble& Start, const TPDblArray& Diffs, TPDblArray& Polygon);
/// Smallest distance to the edges (the largest real when there is none).
VEXA_API double DistanceToPolygon(const TPointDouble& Point, const TPDblArray& Polygon, bool Closed);
/// Strict convex hull (no collinear points), sorted by ascending angle about
/// the centroid of all points; fewer than 4 points are copied; all points
/// equal give 1 point, collinear ones the 2 ends. Points with a NaN or
/// infinite coordinate are left out.
VEXA_API TPDblArray Convex2DHull(const TPDblArray& Points);
/// Great-circle distance on a sphere of radius R (angles in degrees),
/// haversine form.
VEXA_API double SphereGreatCircleDist(double R, double Lat1, double Long1, double Lat2, double Long2);

}  // namespace vexa
