// The calibration core of TGeoMap (geo/internal/Vexa_geocalib.h): the
// graticule parabolas, the six models' fits and the conversions between
// image pixels and positions.

#include "geo/internal/Vexa_geocalib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "analysis/Vexa_regression.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_intmath.h"

namespace vexa::geocalib_detail {

namespace {

// Degree and radian factors; FitMiller and UTMOf convert degrees to radians, and RawPosition turns
// the Miller longitude back into degrees.
constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
/// 2.5 · 180/π: Miller's latitude from the inverse of ln tan(π/4 + 0.4φ).
constexpr double kMillerLatitude = 143.2394487827058;
// These are the standard UTM figures: the scale factor on the central meridian, the false easting
// added to every easting, and the false northing added only for the southern hemisphere. UTMOf
// applies them to the transverse Mercator result in the calibration's own zone.
constexpr double kUTMScale = 0.9996;
constexpr double kUTMFalseEasting = 500000.0;
constexpr double kUTMFalseNorthingSouth = 10000000.0;
/// Radius of the sphere and lengths of a full and half equator for the
/// resolution, metres.
constexpr double kResolutionRadius = 6378000.0;
// kFullEquator is 2π·kResolutionRadius and kHalfEquator is half of it. UpdateExtents adds one of
// them when the image spans more than 360° or 180° of longitude, because the great-circle distance
// alone measures only the shorter way between the two edge points.
constexpr double kFullEquator = 40074155.889191404;
constexpr double kHalfEquator = 20037077.944595702;
/// The conic apex search: first step, error to beat, candidates per axis.
constexpr int64_t kConicFirstStep = 1000000;
// A candidate apex is taken only when its error is below this value. If no apex in the whole
// search beats it, FConicPars keeps its previous values.
constexpr double kConicFirstError = 1e10;
/// The graticule inverse: start column, iterations, divergence bound.
constexpr double kParabolicStartX = 500.0;
// ParabolicPixelOf starts its alternation at column 500 and runs exactly 15 rounds. It gives up
// only when both coordinates exceed 50000 pixels in magnitude.
constexpr int kParabolicIterations = 15;
constexpr double kParabolicBound = 50000.0;

// True for the enumerators from cmBiquadraticPn to cmUTM by numeric order. Quality measures only
// these models against the control points and returns zero for the rest.
bool UsesControlPoints(TCalibModel Model) { return Model >= cmBiquadraticPn && Model <= cmUTM; }

// Values at or above GeoEllipsoidCount are replaced by gelWGS84 before any projection call
// receives them.
TGeoEllipsoid ValidEllipsoid(TGeoEllipsoid E) {
  return static_cast<int32_t>(E) < GeoEllipsoidCount ? E : gelWGS84;
}

/// Coefficients of the least-squares fits of each right side on the columns
/// of Design ([column][row]); singular values below 1e−14 of the largest
/// count as zero. Every coefficient stays 0 when there are no rows or the
/// decomposition does not converge.
std::vector<TDoubleArray> LeastSquares(const TDouble2DArray& Design, const std::vector<TDoubleArray>& Sides) {
  // Design.front() needs at least one column; Design() below always supplies three or six, and
  // Rows is the number of control points.
  const auto Cols = static_cast<int32_t>(Design.size());
  const auto Rows = static_cast<int32_t>(Design.front().size());
  // There is one zero-filled coefficient vector per right side, so a side whose solve fails comes
  // back as all zeros.
  std::vector<TDoubleArray> Coeffs(Sides.size(), TDoubleArray(Design.size(), 0.0));
  if (Rows == 0) {
    return Coeffs;
  }
  TMatrix A(nullptr), V(nullptr);
  TVector W(nullptr), B(nullptr), X(nullptr), StdErr(nullptr);
  // Resize and SetElem are both called column first and counting from 1 here, hence the +1
  // offsets.
  A.Resize(Cols, Rows);
  for (int32_t c = 0; c < Cols; ++c) {
    for (int32_t r = 0; r < Rows; ++r) {
      A.SetElem(c + 1, r + 1, Design[static_cast<size_t>(c)][static_cast<size_t>(r)]);
    }
  }
  // The decomposition is computed once and reused for every right side and for every refinement
  // solve. If it fails, every side keeps zero coefficients.
  if (!SingValDecomp(&A, &V, &W)) {
    return Coeffs;
  }
  B.Resize(Rows);
  TDoubleArray Residual(static_cast<size_t>(Rows));
  for (size_t s = 0; s < Sides.size(); ++s) {
    TDoubleArray& C = Coeffs[s];
    // The right side is loaded from position 1, matching the 1-based vectors.
    B.WriteValues(1, Sides[s]);
    // A failed solve leaves this side's coefficients at zero and moves on to the next side.
    if (!SingValEquSolve(&A, &V, &W, &B, &X, &StdErr)) {
      continue;
    }
    std::copy(X.Values().begin(), X.Values().end(), C.begin());
    // One step of refinement with the same decomposition: the correction
    // fitted to the residual. The pixel bases are ill-conditioned (x² next
    // to 1), and the step brings the fit to the accuracy of the data.
    for (size_t r = 0; r < Residual.size(); ++r) {
      double Fitted = 0;
      for (size_t c = 0; c < C.size(); ++c) {
        Fitted += Design[c][r] * C[c];
      }
      // The residual is the observed value minus the current fit. For example, an observed
      // latitude of 48.2 fitted as 48.19 leaves 0.01 to be fitted again.
      Residual[r] = Sides[s][r] - Fitted;
    }
    B.WriteValues(1, Residual);
    // The correction is added only when the second solve succeeds; otherwise the first solution
    // stands.
    if (SingValEquSolve(&A, &V, &W, &B, &X, &StdErr)) {
      for (size_t c = 0; c < C.size(); ++c) {
        C[c] += X.Values()[c];
      }
    }
  }
  return Coeffs;
}

/// The basis (1, u, v) or (1, u, v, u², u·v, v²) of every point.
TDouble2DArray Design(const std::vector<double>& u, const std::vector<double>& v, bool Quadratic) {
  TDouble2DArray D(Quadratic ? 6 : 3, TDoubleArray(u.size()));
  for (size_t i = 0; i < u.size(); ++i) {
    D[0][i] = 1.0;
    D[1][i] = u[i];
    D[2][i] = v[i];
    if (Quadratic) {
      D[3][i] = u[i] * u[i];
      D[4][i] = u[i] * v[i];
      D[5][i] = v[i] * v[i];
    }
  }
  return D;
}

/// Straight line y = k·x + d through the points; false when TCurveFit
/// cannot fit one (fewer than two points, all x equal).
bool LineFit(TCurveFit& Fit, double& k, double& d) {
  // CalcLinFit reports failure by throwing EVexaMath2Error; the quality figure is discarded.
  try {
    double Quality = 0;
    Fit.CalcLinFit(k, d, Quality);
    return true;
  } catch (const EVexaMath2Error&) {
    return false;
  }
}

/// One candidate apex of the conic search: the six parameters and the
/// error SSlat² + SSlong²; false when a straight-line fit fails.
struct TConicCandidate {
  // One TCurveFit is shared by every candidate of the search. Evaluate calls Init before each of
  // its two fits, so no points carry over from one candidate to the next.
  TCurveFit& Fit;
  const TCalibData& Data;
  std::vector<double> Along, Across;  // per point: distance and angle from the apex

  // Fits latitude as a straight line in the distance from the apex (C2, C3) and longitude as a
  // straight line in atan(dx/dy) (C4, C5), the relations RawPosition inverts. Pars comes back as
  // x0, y0, C2, C3, C4, C5, the order of FConicPars.
  bool Evaluate(int64_t x0, int64_t y0, std::array<double, 6>& Pars, double& Error) {
    const auto n = static_cast<size_t>(Data.NumCalQuads);
    Along.resize(n);
    Across.resize(n);
    Fit.Init();
    for (size_t i = 0; i < n; ++i) {
      const TCalQuad& Q = Data.CalQuads[i];
      const double dx = static_cast<double>(Q.MapX - x0), dy = static_cast<double>(Q.MapY - y0);
      Along[i] = std::sqrt(dx * dx + dy * dy);
      Fit.EnterStatValue(Along[i], Q.Latitude);
    }
    double C2 = 0, C3 = 0, C4 = 0, C5 = 0;
    if (!LineFit(Fit, C2, C3)) {
      return false;
    }
    Fit.Init();
    for (size_t i = 0; i < n; ++i) {
      const TCalQuad& Q = Data.CalQuads[i];
      // A point on the apex's own row would divide by zero in the angle. It is left out of the
      // longitude fit and of SSlong, though it still counts for latitude.
      if (Q.MapY != y0) {
        Across[i] = std::atan(static_cast<double>(Q.MapX - x0) / static_cast<double>(Q.MapY - y0));
        Fit.EnterStatValue(Across[i], Q.Longitude);
      }
    }
    // The longitude fit, and with it the candidate, fails when fewer than two points lie off the
    // apex row or when they all share one angle.
    if (!LineFit(Fit, C4, C5)) {
      return false;
    }
    double SSlat = 0, SSlong = 0;
    for (size_t i = 0; i < n; ++i) {
      const TCalQuad& Q = Data.CalQuads[i];
      const double eLat = Q.Latitude - (C2 * Along[i] + C3);
      SSlat += eLat * eLat;
      if (Q.MapY != y0) {
        const double eLong = Q.Longitude - (C4 * Across[i] + C5);
        SSlong += eLong * eLong;
      }
    }
    // The squared sums are squared again before adding, so the larger of the two dominates the
    // comparison between candidates.
    Error = SSlat * SSlat + SSlong * SSlong;
    Pars = {static_cast<double>(x0), static_cast<double>(y0), C2, C3, C4, C5};
    return true;
  }
};

/// The two rows of one kind nearest by Distance (first on ties); false
/// when there are fewer than two.
template <class TDistance>
bool TwoNearest(const std::array<TGratRow, MaxCalibLines>& Rows, int32_t NumRows, TGratLineKind Kind,
                const TDistance& Distance, size_t& Nearest, size_t& Second) {
  // Nearest and Second are written only when a row qualifies; callers use them only on a true
  // result.
  bool HaveFirst = false, HaveSecond = false;
  double dNearest = 0, dSecond = 0;
  for (size_t i = 0; i < static_cast<size_t>(NumRows); ++i) {
    if (!Rows[i].Fitted || Rows[i].Kind != Kind) {
      continue;
    }
    const double d = Distance(Rows[i]);
    // A new nearest row pushes the old one down to second, and the strict comparisons keep the
    // earlier row on ties. For example, distances 5, 3, 4 in row order give Nearest = row 1
    // (distance 3) and Second = row 2 (distance 4).
    if (!HaveFirst || d < dNearest) {
      Second = Nearest;
      dSecond = dNearest;
      HaveSecond = HaveFirst;
      Nearest = i;
      dNearest = d;
      HaveFirst = true;
    } else if (!HaveSecond || d < dSecond) {
      Second = i;
      dSecond = d;
      HaveSecond = true;
    }
  }
  return HaveSecond;
}

/// Value 0 and false unless v is finite.
double Checked(double v, bool& valid) {
  // The flag is sticky. Once RawPosition has reported failure, even a finite value is replaced by
  // 0, and a NaN or an infinity clears a flag that was true.
  valid = valid && std::isfinite(v);
  return valid ? v : 0.0;
}

}  // namespace

// Clamps the counts to the array sizes and turns every line type other than gtlMeridian into
// gtlParallel. It marks a zone outside 1..60 as −1, which UTMOf treats like any zone out of range:
// the zone is then chosen from the position.
TCalibData SanitizedCalibData(const TCalibData& Data) {
  TCalibData D = Data;
  D.NumCalLines = std::clamp(D.NumCalLines, 0, MaxCalibLines);
  D.NumCalQuads = std::clamp(D.NumCalQuads, 0, MaxCalQuads);
  // Every slot of CalLines is cleaned, including the slots beyond NumCalLines.
  for (TCalibLine& L : D.CalLines) {
    L.NumPoints = std::clamp(L.NumPoints, 0, MaxCalibLinePoints);
    if (L.LineType != gtlMeridian) {
      L.LineType = gtlParallel;
    }
  }
  D.Ellipsoid = ValidEllipsoid(D.Ellipsoid);
  if (D.UTMZone < 1 || D.UTMZone > 60) {
    D.UTMZone = -1;
  }
  return D;
}

// FGratMat is created in the initializer list because ClearFits resizes it at once.
TCalibration::TCalibration() : FGratMat(std::make_unique<TMatrix>(nullptr)) { ClearFits(); }

TCalibration::~TCalibration() = default;

void TCalibration::Clear() {
  Data = TCalibData{};
  ClearFits();
}

void TCalibration::ClearFits() {
  // Each graticule line takes five columns (kind flag, value, three parabola coefficients); while
  // nothing is fitted the matrix holds one zero row.
  FGratMat->Resize(5, 1);
  FGratMat->Fill(0.0);
  FRows = {};
  FNumRows = 0;
  FGratFitted = false;
  FEquRectPLSP = {};
  FEquRectSPPL = {};
  FCalParsPLSP = {};
  FCalParsSPPL = {};
  FMillercylPar = {};
  FConicPars = {};
}

// ====================================================================== fits

bool TCalibration::RefitGraticule() {
  TCurveFit Fit(nullptr);
  std::array<TGratRow, MaxCalibLines> Rows{};
  // NumCalLines is clamped again here before it indexes CalLines and sizes FGratMat.
  const int32_t NumLines = std::clamp(Data.NumCalLines, 0, MaxCalibLines);
  int32_t Parallels = 0, Meridians = 0;
  for (size_t i = 0; i < static_cast<size_t>(NumLines); ++i) {
    const TCalibLine& L = Data.CalLines[i];
    TGratRow& R = Rows[i];
    // Kind and value are recorded even for lines that cannot be fitted. Fitted stays false for
    // those lines, so TwoNearest skips them.
    R.Kind = L.LineType == gtlMeridian ? gtlMeridian : gtlParallel;
    R.Value = L.LineValue;
    const int32_t Points = std::clamp(L.NumPoints, 0, MaxCalibLinePoints);
    // A parabola needs at least three points.
    if (Points < 3) {
      continue;
    }
    Fit.Init();
    for (size_t p = 0; p < static_cast<size_t>(Points); ++p) {
      const TPoint& P = L.CalPoints[p];
      // Parallels are y over x, meridians x over y.
      if (R.Kind == gtlParallel) {
        Fit.EnterStatValue(P.X, P.Y);
      } else {
        Fit.EnterStatValue(P.Y, P.X);
      }
    }
    try {
      double Quality = 0;
      // CalcParabolFit fills K with the coefficients that R.At evaluates. It throws
      // EVexaMath2Error when the points admit no parabola.
      Fit.CalcParabolFit(R.K[0], R.K[1], R.K[2], Quality);
      R.Fitted = true;
      ++(R.Kind == gtlParallel ? Parallels : Meridians);
    } catch (const EVexaMath2Error&) {
      R.K = {};
    }
  }
  // Interpolation needs two fitted lines of each kind. With fewer, the graticule members are reset
  // to the state ClearFits leaves.
  FGratFitted = Parallels >= 2 && Meridians >= 2;
  if (!FGratFitted) {
    FRows = {};
    FNumRows = 0;
    FGratMat->Resize(5, 1);
    FGratMat->Fill(0.0);
    return false;
  }
  FRows = Rows;
  FNumRows = NumLines;
  // There is one matrix row per calibration line, fitted or not; unfitted rows carry zero
  // coefficients.
  FGratMat->Resize(5, NumLines);
  for (int32_t r = 1; r <= NumLines; ++r) {
    const TGratRow& R = FRows[static_cast<size_t>(r - 1)];
    FGratMat->SetElem(1, r, R.Kind == gtlParallel ? 1.0 : 0.0);
    FGratMat->SetElem(2, r, R.Value);
    for (int32_t k = 0; k < 3; ++k) {
      FGratMat->SetElem(3 + k, r, R.K[static_cast<size_t>(k)]);
    }
  }
  return true;
}

// cmParabolicIp has no case here because its fit is the graticule that RefitGraticule has already
// made.
void TCalibration::RefitModel(int32_t ImageWidth, int32_t ImageHeight) {
  switch (Model) {
    case cmBiquadraticPn:
    case cmEquiRect:
    case cmUTM:
      FitPolynomials();
      break;
    case cmMillerCylindrical:
      FitMiller();
      break;
    case cmConicConformal:
      FitConic(ImageWidth, ImageHeight);
      break;
    default:
      break;
  }
}

// Fits the two directions separately rather than inverting one. Image → map gives
// latitude/longitude (for UTM, northing/easting) from the pixel; map → image gives the pixel from
// them. The biquadratic model stores six coefficients per output in FCalParsPLSP/SPPL, the linear
// models three in FEquRectPLSP/SPPL. In each array the first k belong to the first output
// (latitude or x) and the next k to the second. With no control points every coefficient is zero.
void TCalibration::FitPolynomials() {
  const auto n = static_cast<size_t>(std::clamp(Data.NumCalQuads, 0, MaxCalQuads));
  std::vector<double> x(n), y(n), Lat(n), Long(n);
  for (size_t i = 0; i < n; ++i) {
    const TCalQuad& Q = Data.CalQuads[i];
    x[i] = Q.MapX;
    y[i] = Q.MapY;
    Lat[i] = Q.Latitude;
    Long[i] = Q.Longitude;
  }
  const bool Quadratic = Model == cmBiquadraticPn;
  // Image → map from (x, y); map → image from (latitude, longitude).
  const std::vector<TDoubleArray> ToMap = LeastSquares(Design(x, y, Quadratic), {Lat, Long});
  const std::vector<TDoubleArray> ToImage = LeastSquares(Design(Lat, Long, Quadratic), {x, y});
  const size_t k = Quadratic ? 6 : 3;
  double* PLSP = Quadratic ? FCalParsPLSP.data() : FEquRectPLSP.data();
  double* SPPL = Quadratic ? FCalParsSPPL.data() : FEquRectSPPL.data();
  for (size_t j = 0; j < k; ++j) {
    PLSP[j] = ToMap[0][j];
    PLSP[k + j] = ToMap[1][j];
    SPPL[j] = ToImage[0][j];
    SPPL[k + j] = ToImage[1][j];
  }
}

// Fits x = M[2]·λ + M[3], with λ the longitude in radians, and y = M[0]·ln tan(π/4 + 0.4φ) + M[1].
// Each line is stored only when its fit succeeds, so a failed fit leaves the previous values in
// place.
void TCalibration::FitMiller() {
  const auto n = static_cast<size_t>(std::clamp(Data.NumCalQuads, 0, MaxCalQuads));
  // Fewer than three control points leave FMillercylPar unchanged.
  if (n < 3) {
    return;
  }
  TCurveFit Fit(nullptr);
  double k = 0, d = 0;
  for (size_t i = 0; i < n; ++i) {
    Fit.EnterStatValue(Data.CalQuads[i].Longitude * kDegToRad, Data.CalQuads[i].MapX);
  }
  if (LineFit(Fit, k, d)) {
    FMillercylPar[2] = k;
    FMillercylPar[3] = d;
  }
  Fit.Init();
  for (size_t i = 0; i < n; ++i) {
    const double Phi = Data.CalQuads[i].Latitude * kDegToRad;
    Fit.EnterStatValue(std::log(std::tan(kPi / 4.0 + 0.4 * Phi)), Data.CalQuads[i].MapY);
  }
  if (LineFit(Fit, k, d)) {
    FMillercylPar[0] = k;
    FMillercylPar[1] = d;
  }
}

// Searches for the apex on a grid around the control points' centre: 5 × 5 candidates spaced Step
// apart, recentred on the best one each round. Step halves from 1000000 down to 1, giving 20
// rounds. Best carries across rounds, so a finer round moves the centre only when it beats every
// earlier error.
void TCalibration::FitConic(int32_t ImageWidth, int32_t ImageHeight) {
  const int32_t n = std::clamp(Data.NumCalQuads, 0, MaxCalQuads);
  if (n < 3) {
    return;
  }
  // The pixel box of the control points, started from the image size and 0.
  int64_t MinX = ImageWidth, MaxX = 0, MinY = ImageHeight, MaxY = 0;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    MinX = std::min<int64_t>(MinX, Data.CalQuads[i].MapX);
    MaxX = std::max<int64_t>(MaxX, Data.CalQuads[i].MapX);
    MinY = std::min<int64_t>(MinY, Data.CalQuads[i].MapY);
    MaxY = std::max<int64_t>(MaxY, Data.CalQuads[i].MapY);
  }
  int64_t CentreX = (MinX + MaxX) / 2, CentreY = (MinY + MaxY) / 2;
  TCurveFit Fit(nullptr);
  TConicCandidate Candidate{Fit, Data, {}, {}};
  double Best = kConicFirstError;
  std::array<double, 6> BestPars{};
  bool Found = false;
  for (int64_t Step = kConicFirstStep; Step > 0; Step /= 2) {
    // If no candidate of this round improves Best, the centre stays where it was.
    int64_t BestX = CentreX, BestY = CentreY;
    for (int64_t i = -2; i <= 2; ++i) {
      for (int64_t j = -2; j <= 2; ++j) {
        // For example, in the first round x0 runs from CentreX − 2000000 to CentreX + 2000000 in
        // steps of 1000000.
        const int64_t x0 = CentreX + i * Step, y0 = CentreY + j * Step;
        std::array<double, 6> Pars{};
        double Error = 0;
        if (Candidate.Evaluate(x0, y0, Pars, Error) && Error < Best) {
          Best = Error;
          BestPars = Pars;
          BestX = x0;
          BestY = y0;
          Found = true;
        }
      }
    }
    CentreX = BestX;
    CentreY = BestY;
  }
  // Without any candidate below kConicFirstError, FConicPars keeps its previous values.
  if (Found) {
    FConicPars = BestPars;
  }
}

void TCalibration::UpdateExtents(int32_t ImageWidth, int32_t ImageHeight) {
  // Validity is ignored here: a failed position counts as 0, the value Checked returns.
  const auto Position = [this](int32_t x, int32_t y) {
    bool Valid = false;
    TCoords C;
    C.Latit = Latitude(x, y, Valid);
    C.Longit = Longitude(x, y, Valid);
    return C;
  };
  // Corners are taken at (ImageWidth, ImageHeight), one past the last pixel.
  Data.Corners[gcoTopLeft] = Position(0, 0);
  Data.Corners[gcoBottomLeft] = Position(0, ImageHeight);
  Data.Corners[gcoBottomRight] = Position(ImageWidth, ImageHeight);
  Data.Corners[gcoTopRight] = Position(ImageWidth, 0);
  if (ImageWidth < 1) {
    Data.Resolution = 0;
    return;
  }
  // Resolution is the great-circle distance across the middle row divided by the width, in metres
  // per pixel.
  const TCoords West = Position(0, ImageHeight / 2), East = Position(ImageWidth, ImageHeight / 2);
  double d = SphereGreatCircleDist(kResolutionRadius, West.Latit, West.Longit, East.Latit, East.Longit);
  const double LongDiff = std::fabs(East.Longit - West.Longit);
  // For example, edges at longitudes −100 and 100 differ by 200°, so half an equator is added to
  // the distance between them.
  if (LongDiff > 360.0) {
    d += kFullEquator;
  } else if (LongDiff > 180.0) {
    d += kHalfEquator;
  }
  Data.Resolution = d / ImageWidth;
}

// UpdateExtents runs last because it maps pixels through the fits just made. The result reports
// only whether the graticule fitted.
bool TCalibration::RefitAll(int32_t ImageWidth, int32_t ImageHeight) {
  const bool Graticule = RefitGraticule();
  RefitModel(ImageWidth, ImageHeight);
  UpdateExtents(ImageWidth, ImageHeight);
  return Graticule;
}

// ====================================================================== pixel → position

double TCalibration::ParabolicPosition(bool Latitude, double x, double y, bool& valid) const {
  valid = false;
  if (!FGratFitted) {
    return 0.0;
  }
  // Parallels: the vertical distance |y − f(x)|; meridians: |x − g(y)|.
  const double Along = Latitude ? x : y, Across = Latitude ? y : x;
  size_t a = 0, b = 0;
  if (!TwoNearest(FRows, FNumRows, Latitude ? gtlParallel : gtlMeridian,
                  [&](const TGratRow& R) { return std::fabs(Across - R.At(Along)); }, a, b)) {
    return 0.0;
  }
  const double fa = FRows[a].At(Along), fb = FRows[b].At(Along);
  valid = true;
  return FRows[b].Value + (FRows[a].Value - FRows[b].Value) * (Across - fb) / (fa - fb);
}

void TCalibration::UTMPosition(double x, double y, double& Lat, double& Long) const {
  // FEquRectPLSP holds the linear fit of northing (E[0..2]) and easting (E[3..5]) from the pixel,
  // as FitPolynomials stored them.
  const auto& E = FEquRectPLSP;
  const TUTMMemo Key{E[3] + E[4] * x + E[5] * y, E[0] + E[1] * x + E[2] * y, Data.UTMZone, Data.UTMSouth,
                     ValidEllipsoid(Data.Ellipsoid)};
  // Latitude and longitude of one pixel come from one inverse projection.
  if (!(FUTMMemo.Easting == Key.Easting && FUTMMemo.Northing == Key.Northing && FUTMMemo.Zone == Key.Zone &&
        FUTMMemo.South == Key.South && FUTMMemo.Ellipsoid == Key.Ellipsoid)) {
    // FUTMMemo changes inside a const method. Because the key is compared exactly, the second call
    // for the same pixel (latitude, then longitude) reuses the first inverse projection.
    FUTMMemo = Key;
    UTMToLatLong(Key.Easting, Key.Northing, Key.Zone, Key.South, Key.Ellipsoid, FUTMMemo.Lat, FUTMMemo.Long);
  }
  Lat = FUTMMemo.Lat;
  Long = FUTMMemo.Long;
}

double TCalibration::RawPosition(bool Latitude, double x, double y, bool& valid) const {
  // valid starts true; only the parabolic branch and the fall-through below clear it.
  valid = true;
  switch (Model) {
    case cmParabolicIp:
      return ParabolicPosition(Latitude, x, y, valid);
    case cmBiquadraticPn: {
      // Latitude uses the first six coefficients and longitude the next six, in the order of
      // Design's quadratic basis.
      const double* P = FCalParsPLSP.data() + (Latitude ? 0 : 6);
      return P[0] + P[1] * x + P[2] * y + P[3] * x * x + P[4] * x * y + P[5] * y * y;
    }
    case cmConicConformal: {
      const auto& C = FConicPars;
      // Inverts the relations TConicCandidate fitted: latitude from the distance to the apex,
      // longitude from atan(dx/dy).
      return Latitude ? C[2] * std::sqrt((x - C[0]) * (x - C[0]) + (y - C[1]) * (y - C[1])) + C[3]
                      : C[4] * std::atan((x - C[0]) / (y - C[1])) + C[5];
    }
    case cmMillerCylindrical: {
      const auto& M = FMillercylPar;
      // A zero slope cannot be inverted, so the position is reported invalid.
      if (M[Latitude ? 0 : 2] == 0.0) {
        break;
      }
      // From y = M0·ln tan(π/4 + 0.4φ) + M1 follows φ = 2.5·(atan(exp((y − M1)/M0)) − π/4)
      // radians; kMillerLatitude applies the 2.5 and the conversion to degrees in one factor.
      return Latitude ? kMillerLatitude * (std::atan(std::exp((y - M[1]) / M[0])) - kPi / 4.0)
                      : (x - M[3]) / M[2] * kRadToDeg;
    }
    case cmEquiRect: {
      const double* E = FEquRectPLSP.data() + (Latitude ? 0 : 3);
      return E[0] + E[1] * x + E[2] * y;
    }
    case cmUTM: {
      double Lat = 0, Long = 0;
      UTMPosition(x, y, Lat, Long);
      return Latitude ? Lat : Long;
    }
    default:
      break;
  }
  valid = false;
  return 0.0;
}

double TCalibration::Latitude(int32_t x, int32_t y, bool& valid) const {
  // The int pixel converts to double, and Checked then zeros any non-finite or invalid result.
  const double v = RawPosition(true, x, y, valid);
  return Checked(v, valid);
}

double TCalibration::Longitude(int32_t x, int32_t y, bool& valid) const {
  const double v = RawPosition(false, x, y, valid);
  return Checked(v, valid);
}

// ====================================================================== position → pixel

void TCalibration::UTMOf(double Lat, double Long, double& Easting, double& Northing) const {
  // For a zone outside 1..60, LatLongToUTM chooses the zone from the position, and the zone it
  // picks is dropped.
  const TGeoEllipsoid Ellipsoid = ValidEllipsoid(Data.Ellipsoid);
  if (Data.UTMZone < 1 || Data.UTMZone > 60) {
    int32_t Zone = 0;
    LatLongToUTM(Lat, Long, Ellipsoid, Zone, Easting, Northing);
    return;
  }
  // The calibration's own zone and hemisphere, so that positions just
  // beyond the zone's edge stay beside the map.
  double X = 0, Y = 0;
  LatLongToTM(Lat * kDegToRad, Long * kDegToRad, UTMCentralMeridian(Data.UTMZone), Ellipsoid, X, Y);
  Easting = kUTMScale * X + kUTMFalseEasting;
  Northing = kUTMScale * Y + (Data.UTMSouth ? kUTMFalseNorthingSouth : 0.0);
}

// Interpolates a parallel for Lat from the two parallels nearest by value, and a meridian for Long
// the same way, coefficient by coefficient. It then finds their crossing by alternating from x =
// 500 for 15 rounds: y on the parallel at the current x, then x on the meridian at that y. The
// result after the last round is returned whether or not the alternation has settled.
bool TCalibration::ParabolicPixelOf(double Lat, double Long, double& x, double& y) const {
  if (!FGratFitted) {
    return false;
  }
  size_t b = 0, d = 0, f = 0, h = 0;
  if (!TwoNearest(FRows, FNumRows, gtlMeridian, [&](const TGratRow& R) { return std::fabs(R.Value - Long); }, b,
                  d) ||
      !TwoNearest(FRows, FNumRows, gtlParallel, [&](const TGratRow& R) { return std::fabs(R.Value - Lat); }, f,
                  h)) {
    return false;
  }
  // The parabolas of the position, interpolated coefficient by coefficient.
  TGratRow Parallel, Meridian;
  for (size_t k = 0; k < 3; ++k) {
    const TGratRow &F = FRows[f], &H = FRows[h], &B = FRows[b], &D = FRows[d];
    // For example, parallels at 40° and 50° with Lat = 42 give each coefficient 80 % of the 40°
    // line's value and 20 % of the 50° line's.
    Parallel.K[k] = H.K[k] + (F.K[k] - H.K[k]) * (Lat - H.Value) / (F.Value - H.Value);
    Meridian.K[k] = D.K[k] + (B.K[k] - D.K[k]) * (Long - D.Value) / (B.Value - D.Value);
  }
  double px = kParabolicStartX, py = 0.0;
  for (int i = 0; i < kParabolicIterations; ++i) {
    py = Parallel.At(px);
    px = Meridian.At(py);
    if (std::fabs(px) > kParabolicBound && std::fabs(py) > kParabolicBound) {
      return false;
    }
  }
  x = px;
  y = py;
  return true;
}

bool TCalibration::RawPixelOf(double Lat, double Long, double& x, double& y) const {
  switch (Model) {
    case cmParabolicIp:
      return ParabolicPixelOf(Lat, Long, x, y);
    case cmBiquadraticPn: {
      const auto& S = FCalParsSPPL;
      x = S[0] + S[1] * Lat + S[2] * Long + S[3] * Lat * Lat + S[4] * Lat * Long + S[5] * Long * Long;
      y = S[6] + S[7] * Lat + S[8] * Long + S[9] * Lat * Lat + S[10] * Lat * Long + S[11] * Long * Long;
      return true;
    }
    case cmConicConformal: {
      const auto& C = FConicPars;
      // With a zero slope no inversion exists; the origin is returned and counts as success.
      if (C[2] == 0.0 || C[4] == 0.0) {
        x = 0;
        y = 0;
        return true;
      }
      // t is dx/dy at the apex, from longitude = C4·atan(dx/dy) + C5. The distance r = (Lat −
      // C3)/C2 then gives dy = r/√(1 + t²), since r² = dy²·(1 + t²).
      const double t = std::tan((Long - C[5]) / C[4]);
      double dy = (Lat - C[3]) / C[2] / std::sqrt(1.0 + t * t);
      // The sign of dy follows the sign of the latitude.
      if (Lat < 0) {
        dy = -dy;
      }
      y = C[1] + dy;
      x = C[0] + (y - C[1]) * t;
      return true;
    }
    case cmMillerCylindrical: {
      const auto& M = FMillercylPar;
      // Applies the forward Miller relation that FitMiller fitted, with degrees converted to
      // radians.
      x = M[2] * Long * kPi / 180.0 + M[3];
      y = M[0] * std::log(std::tan(0.4 * Lat * kPi / 180.0 + kPi / 4.0)) + M[1];
      return true;
    }
    case cmEquiRect: {
      const auto& R = FEquRectSPPL;
      x = R[0] + R[1] * Lat + R[2] * Long;
      y = R[3] + R[4] * Lat + R[5] * Long;
      return true;
    }
    case cmUTM: {
      double Easting = 0, Northing = 0;
      // The UTM model's map → image fit was made on northing/easting, so the position is projected
      // to UTM first.
      UTMOf(Lat, Long, Easting, Northing);
      const auto& R = FEquRectSPPL;
      x = R[0] + R[1] * Northing + R[2] * Easting;
      y = R[3] + R[4] * Northing + R[5] * Easting;
      return true;
    }
    default:
      return false;
  }
}

bool TCalibration::PixelOf(double Lat, double Long, int32_t& x, int32_t& y) const {
  // cmUndefined reports success without writing x or y. For other models, x and y change only when
  // both coordinates round into int32.
  if (Model == cmUndefined) {
    return true;
  }
  double px = 0, py = 0;
  int32_t ix = 0, iy = 0;
  if (!RawPixelOf(Lat, Long, px, py) || !TryRoundToInt32(px, ix) || !TryRoundToInt32(py, iy)) {
    return false;
  }
  x = ix;
  y = iy;
  return true;
}

bool TCalibration::PixelOfUTM(double Northing, double Easting, int32_t& x, int32_t& y) const {
  // Applies the UTM model's map → image fit directly to a northing/easting; other models give (0,
  // 0) and false.
  if (Model != cmUTM) {
    x = 0;
    y = 0;
    return false;
  }
  const auto& R = FEquRectSPPL;
  int32_t ix = 0, iy = 0;
  if (!TryRoundToInt32(R[0] + R[1] * Northing + R[2] * Easting, ix) ||
      !TryRoundToInt32(R[3] + R[4] * Northing + R[5] * Easting, iy)) {
    return false;
  }
  x = ix;
  y = iy;
  return true;
}

// Returns the pixel y where the northing line meets column x. It solves the x equation x = R0 +
// R1·N + R2·E for E, then evaluates y at (N, E).
int32_t TCalibration::UTMyFromNorthingX(double Northing, int32_t x) const {
  const auto& R = FEquRectSPPL;
  return RoundToInt32(R[3] + R[4] * Northing + R[5] * (x - R[0] - R[1] * Northing) / R[2]);
}

// Returns the pixel x where the easting line meets row y. It solves y = R3 + R4·N + R5·E for N,
// then evaluates x at (N, E).
int32_t TCalibration::UTMxFromEastingY(double Easting, int32_t y) const {
  const auto& R = FEquRectSPPL;
  return RoundToInt32(R[0] + R[1] * (y - R[3] - R[5] * Easting) / R[4] + R[2] * Easting);
}

// Maps each control point's position back to a pixel and pairs it with the recorded pixel, one
// pair per axis. QualX and QualY are what StdDevDiff gives for those pairs. Points that do not map
// are left out.
void TCalibration::Quality(double& QualX, double& QualY) const {
  QualX = 0;
  QualY = 0;
  if (!UsesControlPoints(Model)) {
    return;
  }
  TCurveFit FitX(nullptr), FitY(nullptr);
  const auto n = static_cast<size_t>(std::clamp(Data.NumCalQuads, 0, MaxCalQuads));
  for (size_t i = 0; i < n; ++i) {
    const TCalQuad& Q = Data.CalQuads[i];
    int32_t x = 0, y = 0;
    // UTM control points hold northing and easting.
    const bool Ok = Model == cmUTM ? PixelOfUTM(Q.Latitude, Q.Longitude, x, y) : PixelOf(Q.Latitude, Q.Longitude, x, y);
    if (Ok) {
      FitX.EnterStatValue(Q.MapX, x);
      FitY.EnterStatValue(Q.MapY, y);
    }
  }
  QualX = FitX.StdDevDiff();
  QualY = FitY.StdDevDiff();
}

}  // namespace vexa::geocalib_detail
