// TCurveFit: points, running sums and the statistics they give.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/Vexa_math2.h"
#include "analysis/internal/Vexa_curvefit_detail.h"
#include "arrays/Vexa_openarrays.h"
#include "linalg/Vexa_matrix.h"

namespace vexa {

using curvefit_detail::kLargest;
using curvefit_detail::kTiny;

namespace {

// Row capacity the constructor allocates, and also the smallest growth step EnterStatValue uses
// when the rows run out.
constexpr int32_t kInitialRows = 1000;

// Each TCurveFitError value is a bit position in the FErrIndic mask, so an enumerator of value 2
// gives the mask 4.
uint32_t Flag(TCurveFitError e) { return uint32_t{1} << e; }

}  // namespace

TCurveFit::TCurveFit(TComponent* AOwner)
    : TComponent(AOwner), FShifted(std::make_unique<TShifted>()), FSpline(std::make_unique<TSplineCache>()) {
  // FData keeps x in column 1 and y in column 2. Rows are 1-based, so point i lives in row i, and
  // rows above FNumData are spare capacity.
  FData = new TMatrix(nullptr);
  FData->Resize(2, kInitialRows);
  // Init resets the sums, extremes, flags, residuals and held model, and it needs FData, FShifted
  // and FSpline to exist already.
  Init();
}

TCurveFit::~TCurveFit() { delete FData; }

void TCurveFit::Init() {
  FSums = TCurveFitSums{};
  *FShifted = TShifted{};
  FNumData = 0;
  FData->Fill(0.0);
  // The extremes start inverted, with each minimum at kLargest and each maximum at -kLargest, so
  // the first point entered replaces all four bounds.
  FMinX = FMinY = kLargest;
  FMaxX = FMaxY = -kLargest;
  FErrIndic = 0;
  ClearModel();
  FResids.clear();
  FPSplineFQ = 0.0;
  InvalidateCaches();
}

// Marks the spline, penalised-spline and Kendall results stale, so the next query recomputes them;
// every change to the points calls this.
void TCurveFit::InvalidateCaches() {
  FSplineValid = false;
  FPenSplineValid = false;
  FKendallValid = false;
}

void TCurveFit::ClearModel() {
  // Slots 0..10 of both rows are reset. Row 0 holds parameter values (0) and row 1 their
  // significance values (-1), which match the defaults ModelPar returns.
  for (int i = 0; i <= 10; ++i) {
    FModPars[0][i] = 0.0;
    FModPars[1][i] = -1.0;
  }
  FPolyCoeffs.clear();
  FRegMod = rmNone;
  FPolyOrder = 0;
  FModR2 = 0.0;
  FXShift = 0.0;
}

// Records a freshly fitted model. Clearing FPointsChanged lets CalcRegModel reuse it until the
// points change or a different model or order is requested.
void TCurveFit::HoldModel(TRegModel Model, double R2) {
  FRegMod = Model;
  FModR2 = R2;
  FPointsChanged = false;
}

// Adds (s = +1) or removes (s = -1) one point's share of every running sum, so the sums track the
// current points without a rescan. A removal must pass exactly the x and y that were added, or the
// sums drift.
void TCurveFit::AddTerms(double x, double y, double s) {
  const bool Adding = s > 0;
  TCurveFitSums& S = FSums;
  const double xx = x * x, yy = y * y;
  S.sumx += s * x;
  S.sumy += s * y;
  S.sumxq += s * xx;
  S.sumyq += s * yy;
  S.sumDiff += s * (x - y);
  S.SumDiffq += s * ((x - y) * (x - y));
  S.sumxy += s * (x * y);
  S.sumx2y += s * (xx * y);
  S.sumxy2 += s * (x * yy);
  S.sumx3 += s * (xx * x);
  S.sumy3 += s * (yy * y);
  S.sumx4 += s * (xx * xx);
  S.sumy4 += s * (yy * yy);
  // Values within kTiny of zero count as zero. Their reciprocals are replaced by kLargest so the
  // reciprocal sums stay finite, and the matching flag is raised.
  const bool xTiny = std::fabs(x) <= kTiny, yTiny = std::fabs(y) <= kTiny;
  if (yTiny) {
    S.sum1byy += s * kLargest;
    S.sum1byyq += s * (kLargest * kLargest);
    S.sumxbyy += s * (x * kLargest);
    // Flags are only ever set when adding; removing a point never clears one, since other points
    // may have raised it too.
    FErrIndic |= Adding ? Flag(cfeYEQ0) : 0u;
  } else {
    S.sum1byy += s / y;
    S.sum1byyq += s / yy;
    S.sumxbyy += s * (x / y);
  }
  if (xTiny) {
    S.sum1byx += s * kLargest;
    S.sum1byxq += s * (kLargest * kLargest);
    S.sumybyx += s * (y * kLargest);
    FErrIndic |= Adding ? Flag(cfeXEQ0) : 0u;
  } else {
    S.sum1byx += s / x;
    S.sum1byxq += s / xx;
    S.sumybyx += s * (y / x);
  }
  // For the sum of 1/(xy), both factors zero add kLargest once. With one zero factor, kLargest is
  // divided by the other, non-zero value.
  if (xTiny && yTiny) {
    S.sum1byxy += s * kLargest;
  } else if (yTiny) {
    S.sum1byxy += s * (kLargest / x);
  } else if (xTiny) {
    S.sum1byxy += s * (kLargest / y);
  } else {
    S.sum1byxy += s / (x * y);
  }
  // Logarithms of non-positive values are set to 0, but the guarded sums below skip such points
  // entirely, and only a flag records them.
  const double lnx = x > 0 ? std::log(x) : 0.0;
  const double lny = y > 0 ? std::log(y) : 0.0;
  if (x > 0) {
    S.sumlnx += s * lnx;
    S.sumlnxq += s * (lnx * lnx);
    S.sumylnx += s * (y * lnx);
    S.sumxlnx += s * (x * lnx);
    S.sumyqlnx += s * (yy * lnx);
    if (!yTiny) {
      S.sumlnxbyy += s * (lnx / y);
    }
  } else {
    FErrIndic |= Adding ? Flag(cfeXLE0) : 0u;
  }
  // The sum of ln x · ln y needs x > 0 and y above kTiny. A y at or below kTiny raises cfeYLE0
  // even when y is slightly positive.
  if (x > 0 && y > kTiny) {
    S.sumlnxlny += s * (lnx * lny);
  } else if (!(y > kTiny)) {
    FErrIndic |= Adding ? Flag(cfeYLE0) : 0u;  // x ≤ 0 is flagged as cfeXLE0 above
  }
  if (y > 0) {
    S.sumlny += s * lny;
    S.sumylny += s * (y * lny);
    S.sumlnyq += s * (lny * lny);
    S.sumxlny += s * (x * lny);
    S.sumxqlny += s * (xx * lny);
    if (!xTiny) {
      S.sumlnybyx += s * (lny / x);
    }
  } else {
    FErrIndic |= Adding ? Flag(cfeYLE0) : 0u;
  }
  // Deviations from the shift.
  TShifted& D = *FShifted;
  // The first point added fixes the shift (sx, sy) until FShifted is reset. The deviations u and v
  // from it keep the moment sums small when the data sit far from the origin, which limits
  // cancellation in the variance formulas. For example, x = 1000, 1001, 1002 give u = 0, 1, 2.
  if (!D.HasShift) {
    D.HasShift = true;
    D.sx = x;
    D.sy = y;
  }
  const double u = x - D.sx, v = y - D.sy;
  D.Su += s * u;
  D.Sv += s * v;
  D.Suu += s * (u * u);
  D.Svv += s * (v * v);
  D.Suv += s * (u * v);
  D.Su2v += s * (u * u * v);
  D.Suv2 += s * (u * v * v);
  D.Su3 += s * (u * u * u);
  D.Sv3 += s * (v * v * v);
  D.Sdd += s * ((u - v) * (u - v));
}

void TCurveFit::StoreRow(int32_t Row, double x, double y) {
  FData->SetElem(1, Row, x);
  FData->SetElem(2, Row, y);
}

int32_t TCurveFit::EnterStatValue(double x, double y) {
  // Non-finite coordinates are dropped without notice, and the caller gets back the unchanged
  // count.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return FNumData;
  }
  if (FNumData >= FData->NrOfRows()) {
    const int32_t Rows = FData->NrOfRows();
    // Capacity grows by half the current rows, but by at least kInitialRows: 1000 rows become
    // 2000, and 4000 rows become 6000.
    const int32_t Step = std::max(kInitialRows, Rows / 2);
    // The sum is capped at INT32_MAX to avoid overflow. Once the cap is reached, NewRows equals
    // Rows and the point is refused.
    const int32_t NewRows = Rows > INT32_MAX - Step ? INT32_MAX : Rows + Step;
    if (NewRows <= Rows) {
      return FNumData;
    }
    FData->Resize(2, NewRows);  // raises when the memory cannot be had
  }
  // The count is incremented before storing because rows are 1-based, so the first point goes to
  // row 1.
  ++FNumData;
  StoreRow(FNumData, x, y);
  AddTerms(x, y, 1.0);
  FMinX = std::min(FMinX, x);
  FMaxX = std::max(FMaxX, x);
  FMinY = std::min(FMinY, y);
  FMaxY = std::max(FMaxY, y);
  // Adding a point discards the held model (FRegMod becomes rmNone), so the next CalcRegModel
  // always refits.
  ClearModel();
  InvalidateCaches();
  return FNumData;
}

// Recomputes the extremes from the stored rows. With no points, they return to the inverted start
// values.
void TCurveFit::RescanExtremes() {
  FMinX = FMinY = kLargest;
  FMaxX = FMaxY = -kLargest;
  for (int32_t i = 1; i <= FNumData; ++i) {
    const double x = DataX(i), y = DataY(i);
    FMinX = std::min(FMinX, x);
    FMaxX = std::max(FMaxX, x);
    FMinY = std::min(FMinY, y);
    FMaxY = std::max(FMaxY, y);
  }
}

void TCurveFit::RemoveStatValue(int32_t ix) {
  // The caches are invalidated even when ix is out of range and nothing is removed.
  InvalidateCaches();
  if (ix < 1 || ix > FNumData) {
    return;
  }
  const double x = DataX(ix), y = DataY(ix);
  // The point is subtracted before the rows move, while x and y are still exactly the stored
  // values that were once added.
  AddTerms(x, y, -1.0);
  // Later rows move up one place, keeping the points contiguous in rows 1..FNumData, and the freed
  // last row is zeroed.
  for (int32_t r = ix; r < FNumData; ++r) {
    StoreRow(r, DataX(r + 1), DataY(r + 1));
  }
  StoreRow(FNumData, 0.0, 0.0);
  --FNumData;
  if (FNumData == 0) {
    // Nothing left: start again from exact zeros (the flags stay).
    FSums = TCurveFitSums{};
    *FShifted = TShifted{};
  }
  // A rescan is needed only if the removed value lay on a bound, because only then can an extreme
  // change. A duplicate on the bound simply survives the rescan.
  if (x == FMinX || x == FMaxX || y == FMinY || y == FMaxY) {
    RescanExtremes();
  }
  // Unlike adding, removal keeps the old parameters but marks them stale, so CalcRegModel still
  // refits.
  FPointsChanged = true;
}

// Exchanges the roles of x and y by swapping each sum with its mirror, so no pass over the sums is
// needed. Sums that are symmetric in x and y stay as they are, while sumDiff changes sign because
// x - y becomes y - x.
void TCurveFit::FlipXY() {
  TCurveFitSums& S = FSums;
  std::swap(S.sumx, S.sumy);
  std::swap(S.sumxq, S.sumyq);
  S.sumDiff = -S.sumDiff;
  std::swap(S.sumx2y, S.sumxy2);
  std::swap(S.sumx3, S.sumy3);
  std::swap(S.sumx4, S.sumy4);
  std::swap(S.sum1byy, S.sum1byx);
  std::swap(S.sum1byyq, S.sum1byxq);
  std::swap(S.sumxbyy, S.sumybyx);
  std::swap(S.sumlnx, S.sumlny);
  std::swap(S.sumlnxq, S.sumlnyq);
  std::swap(S.sumylnx, S.sumxlny);
  std::swap(S.sumxlnx, S.sumylny);
  std::swap(S.sumyqlnx, S.sumxqlny);
  std::swap(S.sumlnxbyy, S.sumlnybyx);
  TShifted& D = *FShifted;
  std::swap(D.sx, D.sy);
  std::swap(D.Su, D.Sv);
  std::swap(D.Suu, D.Svv);
  std::swap(D.Su2v, D.Suv2);
  std::swap(D.Su3, D.Sv3);
  std::swap(FMinX, FMinY);
  std::swap(FMaxX, FMaxY);
  // Only the four domain flags are carried over, swapped pairwise; any other bits are dropped.
  // Mirror reads the saved Old mask, so the order of its two calls does not matter.
  const uint32_t Old = FErrIndic;
  FErrIndic = 0;
  const auto Mirror = [&](TCurveFitError a, TCurveFitError b) {
    FErrIndic |= (Old & Flag(a)) != 0 ? Flag(b) : 0u;
    FErrIndic |= (Old & Flag(b)) != 0 ? Flag(a) : 0u;
  };
  Mirror(cfeXLE0, cfeYLE0);
  Mirror(cfeXEQ0, cfeYEQ0);
  // Each row's y and x are read before StoreRow overwrites them, so the swap is done in place.
  for (int32_t r = 1; r <= FNumData; ++r) {
    StoreRow(r, DataY(r), DataX(r));
  }
  InvalidateCaches();
  FPointsChanged = true;
}

// Rebuilds every sum, flag and extreme from the stored rows. The shift becomes the point in row 1.
void TCurveFit::RebuildFromData() {
  FSums = TCurveFitSums{};
  *FShifted = TShifted{};
  FErrIndic = 0;
  for (int32_t r = 1; r <= FNumData; ++r) {
    AddTerms(DataX(r), DataY(r), 1.0);
  }
  RescanExtremes();
  InvalidateCaches();
  FPointsChanged = true;
}

// Indices outside 1..FNumData read as 0 instead of reaching the spare rows.
double TCurveFit::DataX(int32_t ix) const { return ix >= 1 && ix <= FNumData ? FData->Elem(1, ix) : 0.0; }

double TCurveFit::DataY(int32_t ix) const { return ix >= 1 && ix <= FNumData ? FData->Elem(2, ix) : 0.0; }

// ---------------------------------------------------------------- statistics

double TCurveFit::MeanX() const { return FNumData > 0 ? FSums.sumx / FNumData : 0.0; }

// The means come from the unshifted sums, and with no points they are 0.
double TCurveFit::MeanY() const { return FNumData > 0 ? FSums.sumy / FNumData : 0.0; }

double TCurveFit::MeanDiff() const { return FNumData > 0 ? FSums.sumDiff / FNumData : 0.0; }

namespace {

// Sample standard deviation from a sum and a sum of squares: sqrt((SumSq - Sum²/n)/(n-1)). Fewer
// than 3 points give 0, and fabs absorbs a slightly negative result from rounding. Example: values
// 0, 1, 2 give Sum 3 and SumSq 5, so (5 - 9/3)/2 = 1 and the result is 1.
double DeviationFromSums(int32_t n, double Sum, double SumSq) {
  if (n < 3) {
    return 0.0;
  }
  return std::sqrt(std::fabs((SumSq - Sum * Sum / n) / (n - 1)));
}

}  // namespace

// Works on the deviations from the shift. The spread does not depend on the shift, so only the
// rounding differs.
double TCurveFit::StdDevX() const { return DeviationFromSums(FNumData, FShifted->Su, FShifted->Suu); }

double TCurveFit::StdDevY() const { return DeviationFromSums(FNumData, FShifted->Sv, FShifted->Svv); }

double TCurveFit::StdDevDiff() const {
  // Works because Σ(u - v) = Su - Sv and Sdd = Σ(u - v)², while u - v differs from x - y only by
  // the constant sy - sx.
  return DeviationFromSums(FNumData, FShifted->Su - FShifted->Sv, FShifted->Sdd);
}

// Root mean square of x - y over all points, taken from the raw sum of squared differences.
double TCurveFit::RMSDiff() const { return FNumData > 0 ? std::sqrt(FSums.SumDiffq / FNumData) : 0.0; }

double TCurveFit::CorrCoeff() const {
  // Three or more points are needed, and both raw sums of squares must be positive; otherwise the
  // result is 0.
  if (FNumData <= 2 || !(FSums.sumxq > 0) || !(FSums.sumyq > 0)) {
    return 0.0;
  }
  const TShifted& D = *FShifted;
  const double n = FNumData;
  // Centred sums of squares come from the shifted deviations. A constant column makes Sxx or Syy
  // zero, and the function returns 0 instead of dividing by zero.
  const double Sxx = D.Suu - D.Su * D.Su / n;
  const double Syy = D.Svv - D.Sv * D.Sv / n;
  if (Sxx == 0.0 || Syy == 0.0) {
    return 0.0;
  }
  return (D.Suv - D.Su * D.Sv / n) / std::sqrt(std::fabs(Sxx * Syy));
}

void TCurveFit::CalcStatistics(int32_t& NumData, double& MeanX_, double& MeanY_, double& StdevX, double& StdevY,
                               double& MeanDiff_, double& StdevDiff, double& rxy) const {
  NumData = FNumData;
  MeanX_ = MeanX();
  MeanY_ = MeanY();
  MeanDiff_ = MeanDiff();
  StdevX = StdDevX();
  StdevY = StdDevY();
  StdevDiff = StdDevDiff();
  rxy = CorrCoeff();
}

void TCurveFit::CalcAnovaReg(int32_t NumVars, bool IncludeConst, int32_t& dfreg, int32_t& dfres, int32_t& dftotal,
                             double& SSE, double& SSR, double& SST, double& MSE, double& MSR, double& F) const {
  const int32_t n = FNumData;
  dfreg = NumVars;
  dftotal = IncludeConst ? n - 1 : n;
  // The subtraction is done in 64 bits and clamped, so an extreme NumVars cannot overflow dfres.
  dfres = static_cast<int32_t>(std::clamp<int64_t>(int64_t{dftotal} - dfreg, INT32_MIN, INT32_MAX));
  SSE = FSums.SumDiffq;
  if (IncludeConst && n > 0) {
    // Σ(y − c)² and Σ(x − c)² with c = x̄, from the deviations about the shift.
    const TShifted& D = *FShifted;
    // Offsets of the shift from x̄, formed without rounding x̄ itself.
    const double ey = (D.sy - D.sx) - D.Su / n, ex = -D.Su / n;
    // Expanding Σ(v + ey)², with v = y - sy and ey = sy - x̄, gives Svv + 2·ey·Sv + n·ey². The x
    // sum works the same way with ex = sx - x̄ = -Su/n.
    SSR = D.Svv + 2.0 * ey * D.Sv + n * ey * ey;
    SST = D.Suu + 2.0 * ex * D.Su + n * ex * ex;
  } else {
    // Without a constant, both sums are taken about zero.
    SSR = FSums.sumyq;
    SST = FSums.sumxq;
  }
  // Zero or negative degrees of freedom give a mean square of 0 instead of a division.
  MSE = dfres > 0 ? SSE / dfres : 0.0;
  MSR = dfreg > 0 ? SSR / dfreg : 0.0;
  // F is 0 whenever MSR is 0. When only MSE is 0, F is the fixed value 1e10.
  if (MSR == 0.0) {
    F = 0.0;
  } else if (MSE == 0.0) {
    F = 1e10;
  } else {
    F = MSR / MSE;
  }
}

// Circular mean, in degrees, of the angles in column Col. The sine and cosine sums go through
// atan2 and the result is mapped into [0, 360). For example, 350° and 10° average to 0°, not 180°.
// Angles that cancel exactly give 0.
double TCurveFit::MeanAngle(int32_t Col) const {
  constexpr double kPi = 3.141592653589793;
  double S = 0.0, C = 0.0;
  for (int32_t r = 1; r <= FNumData; ++r) {
    const double a = FData->Elem(Col, r) * kPi / 180.0;
    S += std::sin(a);
    C += std::cos(a);
  }
  if (S == 0.0 && C == 0.0) {
    return 0.0;
  }
  double a = std::atan2(S, C) * 180.0 / kPi;
  if (a < 0.0) {
    a += 360.0;
  }
  // Adding 360 to a tiny negative angle can round to exactly 360, so that case is folded back to
  // 0.
  return a >= 360.0 ? 0.0 : a;
}

double TCurveFit::MeanAngleX() const { return MeanAngle(1); }

double TCurveFit::MeanAngleY() const { return MeanAngle(2); }

// Col is 1 for x and 2 for y. Skewness and kurtosis come from FData over rows 1..FNumData, and
// with no points both are 0.
double TCurveFit::ColumnMoment(int32_t Col, bool Kurtosis) const {
  if (FNumData < 1) {
    return 0.0;
  }
  double Skew = 0.0, Kurt = 0.0;
  FData->SkewKurtSample(Col, 1, Col, FNumData, Skew, Kurt);
  return Kurtosis ? Kurt : Skew;
}

double TCurveFit::SkewnessX() const { return ColumnMoment(1, false); }

double TCurveFit::SkewnessY() const { return ColumnMoment(2, false); }

double TCurveFit::KurtosisX() const { return ColumnMoment(1, true); }

double TCurveFit::KurtosisY() const { return ColumnMoment(2, true); }

double TCurveFit::PercentileX(double prob) const {
  // Covers only the filled rows 1..FNumData of the x column, so spare capacity does not enter the
  // percentile.
  return FNumData > 0 ? FData->Percentile(prob, 1, 1, 1, FNumData) : 0.0;
}

double TCurveFit::PercentileY(double prob) const {
  return FNumData > 0 ? FData->Percentile(prob, 2, 1, 2, FNumData) : 0.0;
}

void TCurveFit::QuartilesX(double& q1, double& q2, double& q3) const {
  // All three outputs stay 0 when there are no points.
  q1 = q2 = q3 = 0.0;
  if (FNumData > 0) {
    FData->Quartiles(1, 1, 1, FNumData, q1, q2, q3);
  }
}

void TCurveFit::QuartilesY(double& q1, double& q2, double& q3) const {
  q1 = q2 = q3 = 0.0;
  if (FNumData > 0) {
    FData->Quartiles(2, 1, 2, FNumData, q1, q2, q3);
  }
}

double TCurveFit::StdDevResid() const {
  // Residuals exist only after CalcRegModel has filled FResids for a held model. A non-zero code
  // from StdDevArray also yields 0.
  if (FResids.empty() || FRegMod == rmNone) {
    return 0.0;
  }
  double s = 0.0;
  const int32_t Code = StdDevArray(FResids, 0, static_cast<int32_t>(FResids.size()) - 1, s);
  return Code == 0 ? s : 0.0;
}

}  // namespace vexa
