#pragma once
// Internal to the geographic package (not installed): the calibration of a
// map image — its record, its model and what is fitted from them — with the
// fits and the conversions between image pixels and positions. TGeoMap
// holds one; the atlas and the display use it through TGeoMap.
//
// Contract:
//  - Fits never raise: a least-squares fit whose decomposition does not
//    converge (or is aborted) leaves that fit's coefficients 0; a straight
//    line or parabola that cannot be fitted leaves the parameters as the
//    model says (Miller: the pair keeps its values; conic: the candidate
//    apex is skipped).
//  - Conversions never raise: a position that is not finite is invalid, a
//    pixel that is not finite or outside the int32 range is refused.
//  - The record is taken as it is; callers clamp counts and ellipsoids
//    (SanitizedCalibData) before they store a record made elsewhere.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "geo/Vexa_geomap.h"

namespace vexa {
class TMatrix;
}

namespace vexa::geocalib_detail {

/// One row of the graticule matrix: line kind (0 meridian, 1 parallel),
/// value and the parabola k0 + k1·t + k2·t² (parallels y over x, meridians
/// x over y); Fitted when the line had three points or more.
struct TGratRow {
  TGratLineKind Kind = gtlMeridian;
  double Value = 0;
  std::array<double, 3> K{};
  bool Fitted = false;

  double At(double t) const { return K[0] + K[1] * t + K[2] * t * t; }
};

/// A copy of Data with the counts clamped to the capacities, the line
/// point counts to 0..MaxCalibLinePoints, an ellipsoid outside the table
/// as gelWGS84 and a UTM zone outside 1..60 as −1.
TCalibData SanitizedCalibData(const TCalibData& Data);

/// A calibration: points, model and fitted parameters.
class TCalibration {
public:
  TCalibration();
  ~TCalibration();
  TCalibration(const TCalibration&) = delete;
  TCalibration& operator=(const TCalibration&) = delete;

  TCalibData Data;
  TCalibModel Model = cmUndefined;

  /// Empties the record (the model stays) and every fitted value.
  void Clear();

  // ------------------------------------------------------------ fits

  /// Fits a parabola through every line of three points or more and fills
  /// the graticule matrix; true when at least two parallels and two
  /// meridians were fitted (otherwise the matrix is one row of zeros).
  bool RefitGraticule();
  /// Fits the model's parameters from the control points; ImageWidth and
  /// ImageHeight start the conic's apex search.
  void RefitModel(int32_t ImageWidth, int32_t ImageHeight);
  /// Corners and resolution from the model for an image of that size.
  void UpdateExtents(int32_t ImageWidth, int32_t ImageHeight);
  /// RefitGraticule, RefitModel and UpdateExtents; the graticule result.
  bool RefitAll(int32_t ImageWidth, int32_t ImageHeight);

  // ------------------------------------------------------------ conversions

  double Latitude(int32_t x, int32_t y, bool& valid) const;
  double Longitude(int32_t x, int32_t y, bool& valid) const;
  bool PixelOf(double Lat, double Long, int32_t& x, int32_t& y) const;
  bool PixelOfUTM(double Northing, double Easting, int32_t& x, int32_t& y) const;
  int32_t UTMyFromNorthingX(double Northing, int32_t x) const;
  int32_t UTMxFromEastingY(double Easting, int32_t y) const;
  void Quality(double& QualX, double& QualY) const;

  // ------------------------------------------------------------ fitted values

  /// The graticule matrix: 5 columns, one row per line or a single row of
  /// zeros.
  const TMatrix& GratMat() const { return *FGratMat; }
  /// Whether at least two parallels and two meridians were fitted.
  bool GraticuleFitted() const { return FGratFitted; }
  const std::array<double, 6>& EquRectPLSP() const { return FEquRectPLSP; }
  const std::array<double, 6>& EquRectSPPL() const { return FEquRectSPPL; }
  const std::array<double, 12>& CalParsPLSP() const { return FCalParsPLSP; }
  const std::array<double, 12>& CalParsSPPL() const { return FCalParsSPPL; }
  const std::array<double, 4>& MillercylPar() const { return FMillercylPar; }
  const std::array<double, 6>& ConicPars() const { return FConicPars; }
  /// The rows of the graticule matrix with their Fitted flags (0 rows when
  /// the graticule is not fitted).
  int32_t NumGratRows() const { return FNumRows; }
  const TGratRow& GratRow(int32_t i) const { return FRows[static_cast<size_t>(i)]; }
  /// UTM easting and northing of a position for cmUTM: in the calibration's
  /// zone and hemisphere when set, else in the position's own zone.
  void UTMOf(double Lat, double Long, double& Easting, double& Northing) const;

private:
  void ClearFits();
  void FitPolynomials();
  void FitMiller();
  void FitConic(int32_t ImageWidth, int32_t ImageHeight);
  /// The model's latitude (or longitude) of a pixel, before the finiteness check.
  double RawPosition(bool Latitude, double x, double y, bool& valid) const;
  /// Position of a pixel under cmUTM, remembered for the next call.
  void UTMPosition(double x, double y, double& Lat, double& Long) const;
  /// Pixel of a position as reals (before rounding); false when the model
  /// cannot give one. cmUndefined gives false with Defined cleared.
  bool RawPixelOf(double Lat, double Long, double& x, double& y) const;
  bool ParabolicPixelOf(double Lat, double Long, double& x, double& y) const;
  double ParabolicPosition(bool Latitude, double x, double y, bool& valid) const;

  std::unique_ptr<TMatrix> FGratMat;
  std::array<TGratRow, MaxCalibLines> FRows{};
  int32_t FNumRows = 0;  // rows of FRows in use (0 when the graticule is not fitted)
  bool FGratFitted = false;
  std::array<double, 6> FEquRectPLSP{};
  std::array<double, 6> FEquRectSPPL{};
  std::array<double, 12> FCalParsPLSP{};
  std::array<double, 12> FCalParsSPPL{};
  std::array<double, 4> FMillercylPar{};
  std::array<double, 6> FConicPars{};
  /// The last inverse projection of UTMPosition: its arguments and result.
  struct TUTMMemo {
    double Easting = std::numeric_limits<double>::quiet_NaN();
    double Northing = 0;
    int32_t Zone = 0;
    bool South = false;
    TGeoEllipsoid Ellipsoid = gelWGS84;
    double Lat = 0;
    double Long = 0;
  };
  mutable TUTMMemo FUTMMemo;
};

}  // namespace vexa::geocalib_detail
