// TGeoMap: adding, removing and restoring calibration points, and the
// conversions between image pixels and positions (on the calibration core
// of geo/internal/Vexa_geocalib.h).

#include <cmath>
#include <limits>

#include "foundation/Vexa_errors.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"

namespace vexa {

namespace {

/// Squared pixel distance, in doubles so that no coordinate can overflow.
double SquaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Callers only compare these values to find the nearest point, so no square root is taken.
  const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
  return dx * dx + dy * dy;
}

/// Removes point p of line l: the line's last point takes its place, and a
/// line left without points is replaced by the last line.
void RemoveLinePoint(TCalibData& Data, int32_t l, int32_t p) {
  // The swap with the last point keeps the points packed in slots 0 to NumPoints-1 but changes
  // their order: removing point 1 of 4 moves point 3 into slot 1.
  TCalibLine& L = Data.CalLines[static_cast<size_t>(l)];
  L.CalPoints[static_cast<size_t>(p)] = L.CalPoints[static_cast<size_t>(L.NumPoints - 1)];
  // The vacated slot is reset to a default point, so slots past NumPoints stay empty.
  L.CalPoints[static_cast<size_t>(L.NumPoints - 1)] = TPoint{};
  --L.NumPoints;
  if (L.NumPoints == 0) {
    // If l is itself the last line, it is copied onto itself and then cleared at the next line,
    // which still leaves the line removed.
    L = Data.CalLines[static_cast<size_t>(Data.NumCalLines - 1)];
    Data.CalLines[static_cast<size_t>(Data.NumCalLines - 1)] = TCalibLine{};
    --Data.NumCalLines;
  }
}

/// Appends a control point; false when the list is full.
bool AppendControlPoint(TCalibData& Data, const TCalQuad& Q) {
  // When the list is full, nothing is changed.
  if (Data.NumCalQuads >= MaxCalQuads) {
    return false;
  }
  // The post-increment writes at the old count, then grows it.
  Data.CalQuads[static_cast<size_t>(Data.NumCalQuads++)] = Q;
  return true;
}

}  // namespace

// Throwing stops a caller that used the overload of another model before any data is touched.
void TGeoMap::RequireModel(bool Allowed, const char* Routine) const {
  if (!Allowed) {
    throw EVexaGeoMapError(
        ComponentMessage(*this, std::string("\": current calibration model does not support this version of ") + Routine));
  }
}

// ====================================================================== adding

bool TGeoMap::AddCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX, int32_t PixPosY) {
  // Only the parabolic model keeps its points grouped by graticule line.
  RequireModel(FCal->Model == cmParabolicIp, "AddCalibPoint");
  TCalibData& D = FCal->Data;
  bool Added = false;
  // A non-finite value or any kind other than meridian or parallel adds nothing, but the
  // recalculation at the end still runs.
  if (std::isfinite(LineValue) && (GratLineKind == gtlMeridian || GratLineKind == gtlParallel)) {
    int32_t Line = 0;
    // Lines match on kind and exact double equality, so 10.0 and 10.0000001 make two separate
    // lines.
    while (Line < D.NumCalLines && !(D.CalLines[static_cast<size_t>(Line)].LineType == GratLineKind &&
                                     D.CalLines[static_cast<size_t>(Line)].LineValue == LineValue)) {
      ++Line;
    }
    // A new line is appended only when none matched and there is room. Line then indexes it,
    // because NumCalLines has grown past it. When the list is full, Line equals NumCalLines and
    // the test below fails.
    if (Line == D.NumCalLines && D.NumCalLines < MaxCalibLines) {
      D.CalLines[static_cast<size_t>(D.NumCalLines++)] = TCalibLine{GratLineKind, LineValue, 0, {}};
    }
    if (Line < D.NumCalLines) {
      TCalibLine& L = D.CalLines[static_cast<size_t>(Line)];
      if (L.NumPoints < MaxCalibLinePoints) {
        L.CalPoints[static_cast<size_t>(L.NumPoints++)] = TPoint{PixPosX, PixPosY};
        Added = true;
      }
    }
  }
  RecalcCalibration();
  return Added;
}

bool TGeoMap::AddControlPoint(const TCalQuad& Point) {
  // Short-circuiting means the point is appended only when both coordinates are finite.
  const bool Added = std::isfinite(Point.Latitude) && std::isfinite(Point.Longitude) &&
                     AppendControlPoint(FCal->Data, Point);
  if (Added) {
    RecalcCalibration();
  } else {
    // A rejected point invalidates the map instead of recalculating.
    Invalidate();
  }
  return Added;
}

bool TGeoMap::AddCalibPoint(double Latit, double Longit, int32_t PixPosX, int32_t PixPosY) {
  // The check relies on the enumerator order of TCalibModel, so every model from cmBiquadraticPn
  // through cmEquiRect shares this overload.
  RequireModel(FCal->Model >= cmBiquadraticPn && FCal->Model <= cmEquiRect, "AddCalibPoint");
  return AddControlPoint(TCalQuad{Latit, Longit, PixPosX, PixPosY});
}

bool TGeoMap::AddCalibPoint(double Northing, double Easting, int32_t Zone, THemisphere Hemisphere, int32_t PixPosX,
                            int32_t PixPosY) {
  RequireModel(FCal->Model == cmUTM, "AddCalibPoint");
  // A point from another zone or hemisphere throws rather than mixing grids.
  if (Zone != FCal->Data.UTMZone || (Hemisphere == hemiSouth) != FCal->Data.UTMSouth) {
    throw EVexaGeoMapError(ComponentMessage(*this, "\": UTM zone parameter changed"));
  }
  // Northing and easting go into the Latitude and Longitude fields by position, so they pass the
  // same finiteness check.
  return AddControlPoint(TCalQuad{Northing, Easting, PixPosX, PixPosY});
}

// ====================================================================== removing

bool TGeoMap::RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX, int32_t PixPosY) {
  RequireModel(FCal->Model == cmParabolicIp, "RemoveCalibPoint");
  TCalibData& D = FCal->Data;
  bool Removed = false;
  for (int32_t l = 0; l < D.NumCalLines; ++l) {
    const TCalibLine& L = D.CalLines[static_cast<size_t>(l)];
    // Only the first line with this kind and value is searched, because AddCalibPoint never
    // creates a second one.
    if (L.LineType != GratLineKind || L.LineValue != LineValue) {
      continue;
    }
    for (int32_t p = 0; p < L.NumPoints; ++p) {
      // Only the first point at exactly this pixel is removed.
      if (L.CalPoints[static_cast<size_t>(p)] == TPoint{PixPosX, PixPosY}) {
        RemoveLinePoint(D, l, p);
        Removed = true;
        break;
      }
    }
    break;
  }
  // This overload sets no undo state, so RestoreLastDeletedCalPoint cannot bring its point back.
  RecalcCalibration();
  return Removed;
}

// With no model check, this works under any model, and the model only chooses which list is
// searched.
bool TGeoMap::RemoveCalibPoint(int32_t PixPosX, int32_t PixPosY) {
  TCalibData& D = FCal->Data;
  double Nearest = std::numeric_limits<double>::infinity();
  bool Removed = false;
  if (FCal->Model == cmParabolicIp) {
    int32_t BestLine = -1, BestPoint = -1;
    for (int32_t l = 0; l < D.NumCalLines; ++l) {
      const TCalibLine& L = D.CalLines[static_cast<size_t>(l)];
      for (int32_t p = 0; p < L.NumPoints; ++p) {
        const TPoint& P = L.CalPoints[static_cast<size_t>(p)];
        const double d = SquaredDistance(P.X, P.Y, PixPosX, PixPosY);
        // The BestLine < 0 test takes the first point unconditionally, and the strict < keeps the
        // earliest of equally near points.
        if (BestLine < 0 || d < Nearest) {
          Nearest = d;
          BestLine = l;
          BestPoint = p;
        }
      }
    }
    if (BestLine >= 0) {
      const TCalibLine& L = D.CalLines[static_cast<size_t>(BestLine)];
      // The kind, value and pixel are saved before RemoveLinePoint overwrites the slot, which
      // gives one level of undo.
      FParaIpOopsKind = L.LineType;
      FParaIpOopsValue = L.LineValue;
      FParaIpOopsPoint = L.CalPoints[static_cast<size_t>(BestPoint)];
      FRestoreParaIpOK = true;
      RemoveLinePoint(D, BestLine, BestPoint);
      Removed = true;
    }
  } else {
    // Every other model, cmUndefined included: the control points outlive
    // changes of the model.
    int32_t Best = -1;
    for (int32_t i = 0; i < D.NumCalQuads; ++i) {
      const TCalQuad& Q = D.CalQuads[static_cast<size_t>(i)];
      const double d = SquaredDistance(Q.MapX, Q.MapY, PixPosX, PixPosY);
      if (Best < 0 || d < Nearest) {
        Nearest = d;
        Best = i;
      }
    }
    if (Best >= 0) {
      FBiQuadOops = D.CalQuads[static_cast<size_t>(Best)];
      FRestoreBiQuadOK = true;
      // This uses the same swap-with-last removal as RemoveLinePoint, so the control point order
      // changes.
      D.CalQuads[static_cast<size_t>(Best)] = D.CalQuads[static_cast<size_t>(D.NumCalQuads - 1)];
      D.CalQuads[static_cast<size_t>(D.NumCalQuads - 1)] = TCalQuad{};
      --D.NumCalQuads;
      Removed = true;
    }
  }
  // The recalculation runs even when both lists were empty and nothing was removed.
  RecalcCalibration();
  return Removed;
}

void TGeoMap::RestoreLastDeletedCalPoint() {
  if (FCal->Model == cmParabolicIp) {
    // The flag is cleared first, so a point is restored at most once. If AddCalibPoint then finds
    // the line list or the line full, the point is lost.
    if (FRestoreParaIpOK) {
      FRestoreParaIpOK = false;
      AddCalibPoint(FParaIpOopsKind, FParaIpOopsValue, FParaIpOopsPoint.X, FParaIpOopsPoint.Y);
    }
    return;
  }
  // The two undo slots are separate, and the current model decides which one is used.
  if (FRestoreBiQuadOK) {
    FRestoreBiQuadOK = false;
    AddControlPoint(FBiQuadOops);  // under any model (cmUTM: a point of its zone)
  }
}

// ====================================================================== conversions

double TGeoMap::CalcLatitude(int32_t x, int32_t y, bool& valid) const { return FCal->Latitude(x, y, valid); }

// Both the TPoint and the x, y forms pass straight to the calibration core, with valid handed
// through unchanged.
double TGeoMap::CalcLatitude(const TPoint& APoint, bool& valid) const { return FCal->Latitude(APoint.X, APoint.Y, valid); }

double TGeoMap::CalcLongitude(int32_t x, int32_t y, bool& valid) const { return FCal->Longitude(x, y, valid); }

double TGeoMap::CalcLongitude(const TPoint& APoint, bool& valid) const {
  return FCal->Longitude(APoint.X, APoint.Y, valid);
}

bool TGeoMap::CalcPixelCoords(double Lat, double Long, int32_t& x, int32_t& y) const {
  return FCal->PixelOf(Lat, Long, x, y);
}

bool TGeoMap::CalcPixelCoordsUTM(double Northing, double Easting, int32_t& x, int32_t& y) const {
  return FCal->PixelOfUTM(Northing, Easting, x, y);
}

// PaintUTMGrid calls this at x = 0 and at the image width to get the two ends of a northing line.
int32_t TGeoMap::CalcUTMyFromNorthingX(double Northing, int32_t x) const {
  return FCal->UTMyFromNorthingX(Northing, x);
}

// This is the easting counterpart, which PaintUTMGrid calls at y = 0 and at the image height.
int32_t TGeoMap::CalcUTMxFromEastingY(double Easting, int32_t y) const { return FCal->UTMxFromEastingY(Easting, y); }

void TGeoMap::CalibQuality(double& QualX, double& QualY) const { FCal->Quality(QualX, QualY); }

// The position is tested against the four stored corners, not through the pixel conversions.
bool TGeoMap::IsPositionWithinMap(double Latit, double Longit) const {
  return PositionInMap(Latit, Longit, FCal->Data.Corners);
}

}  // namespace vexa
