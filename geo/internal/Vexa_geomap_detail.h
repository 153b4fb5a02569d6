#pragma once
// Internal to the geographic package (not installed): helpers the files of
// TGeoMap (Vexa_geomap*.cpp) share.

#include <string>

#include "platform/Vexa_intmath.h"

#include "geo/Vexa_geomap.h"

namespace vexa::geomap_detail {

/// True when FileName names a regular file (a folder, FIFO or device counts
/// as missing: opening one could block or never end).
bool IsRegularFile(const std::string& FileName);

/// The text of a calibration file (lines ended by sLineBreak), as
/// WriteRawCalDataToOpenXMLFile writes it.
std::string CalibrationXmlText(bool CreateHeader, const std::string& DataID, const TCalibData& CalData,
                               TCalibModel CalibModel);

/// A view to compose: the image pixel at its top-left corner, the
/// magnification (control pixels per image pixel) and its size in control
/// pixels. The control's own view, CopyToBMP's and the printer's differ only
/// in these.
struct TViewFrame {
  double Left = 0;
  double Top = 0;
  double Mag = 1;
  int32_t Width = 0;
  int32_t Height = 0;

  /// Control coordinates of an image point (reals).
  double ControlX(double x) const { return (x - Left) * Mag; }
  double ControlY(double y) const { return (y - Top) * Mag; }
  /// Control pixel of an image point, saturated to the int32 range.
  TPoint ToControl(double x, double y) const { return TPoint{RoundToInt32(ControlX(x)), RoundToInt32(ControlY(y))}; }
};

}  // namespace vexa::geomap_detail
