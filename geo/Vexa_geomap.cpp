// Vexa_geomap: PositionInMap and TGeoMap's construction and calibration
// properties. Calibration points and conversions are in
// Vexa_geomap_calib.cpp, the calibration files in Vexa_geomap_xml.cpp, the
// map image in Vexa_geomap_image.cpp; the fits in Vexa_geocalib.cpp.

#include "geo/Vexa_geomap.h"

#include <filesystem>
#include <system_error>

#include "geo/internal/Vexa_geocalib.h"
#include "geo/internal/Vexa_geomap_detail.h"

namespace vexa {

namespace geomap_detail {

bool IsRegularFile(const std::string& FileName) {
  std::error_code Error;
  return !FileName.empty() && std::filesystem::is_regular_file(FileName, Error);
}

}  // namespace geomap_detail

bool PositionInMap(double Latit, double Longit, const TCornerArray& Corners) {
  // The cross term of the edge from Pi to Pj: its sign tells the side.
  const auto Side = [Latit, Longit](const TCoords& Pi, const TCoords& Pj) {
    return (Pi.Latit - Pj.Latit) * (Pj.Longit - Longit) + (Pi.Longit - Pj.Longit) * (Latit - Pj.Latit);
  };
  const double Closing = Side(Corners[gcoTopRight], Corners[gcoTopLeft]);
  const bool Positive = Closing > 0, Negative = Closing < 0;
  if (!Positive && !Negative) {
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    const double Term = Side(Corners[i], Corners[i + 1]);
    if (Positive ? !(Term > 0) : !(Term < 0)) {
      return false;
    }
  }
  return true;
}

TGeoMap::TGeoMap(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCal(std::make_unique<geocalib_detail::TCalibration>()),
      FGrafBmp(std::make_unique<TBitmap>()),
      FImgCache(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 500, 400);
  // Every change of the image (load, resize, clear) makes the cache stale.
  FGrafBmp->OnChange = [this](TObject*) { InvalidateCache(); };
  ClearZoomHistory();
}

TGeoMap::~TGeoMap() = default;

TCalibModel TGeoMap::CalibModel() const { return FCal->Model; }

void TGeoMap::SetCalibModel(TCalibModel Value) {
  if (Value > cmUndefined) {
    return;
  }
  FCal->Model = Value;
  RecalcCalibration();
}

int32_t TGeoMap::UTMZone() const { return FCal->Data.UTMZone; }

void TGeoMap::SetUTMZone(int32_t Value) {
  if (Value < 1 || Value > 60) {
    return;
  }
  FCal->Data.UTMZone = Value;
  // The corners of a UTM calibration depend on its zone.
  CalcExtentsAndResolution();
  Invalidate();
}

THemisphere TGeoMap::UTMHemisphere() const { return FCal->Data.UTMSouth ? hemiSouth : hemiNorth; }

void TGeoMap::SetUTMHemisphere(THemisphere Value) {
  FCal->Data.UTMSouth = Value == hemiSouth;
  CalcExtentsAndResolution();
  Invalidate();
}

const TCalibData& TGeoMap::CalibData() const { return FCal->Data; }

void TGeoMap::SetCalibData(const TCalibData& Value) {
  FCal->Data = geocalib_detail::SanitizedCalibData(Value);
  RecalcCalibration();
}

const std::string& TGeoMap::Caption() const { return FCal->Data.Caption; }

void TGeoMap::SetCaption(const std::string& Value) { FCal->Data.Caption = Value; }

void TGeoMap::ClearCalibData() {
  FCal->Clear();
  FRestoreBiQuadOK = false;
  FRestoreParaIpOK = false;
  Invalidate();
}

void TGeoMap::RecalcCalibration() {
  FCal->RefitAll(FMapImgWidth, FMapImgHeight);
  Invalidate();
}

void TGeoMap::CalcExtentsAndResolution() { FCal->UpdateExtents(FMapImgWidth, FMapImgHeight); }

}  // namespace vexa
