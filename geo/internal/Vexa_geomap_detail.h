#pragma once
// Internal to the geographic package (not installed): helpers the files of
// TGeoMap (Vexa_geomap*.cpp) share.

#include <string>

#include "geo/Vexa_geomap.h"

namespace vexa::geomap_detail {

/// True when FileName names a regular file (a folder, FIFO or device counts
/// as missing: opening one could block or never end).
bool IsRegularFile(const std::string& FileName);

/// The text of a calibration file (lines ended by sLineBreak), as
/// WriteRawCalDataToOpenXMLFile writes it.
std::string CalibrationXmlText(bool CreateHeader, const std::string& DataID, const TCalibData& CalData,
                               TCalibModel CalibModel);

}  // namespace vexa::geomap_detail
