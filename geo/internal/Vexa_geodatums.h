#pragma once
/// @file
/// The datum table of Vexa_geobasics: 271 rows, used by HelmertTransform.
/// Internal (not installed, not part of the documented interface); the tests
/// read it. The values are written by
/// scripts/make_geo_tables.py into geo/Vexa_geotables.cpp.

#include <array>
#include <cstdint>

#include "geo/Vexa_geobasics.h"

namespace vexa::geobasics_detail {

/// One datum and its seven-parameter shift to WGS 84, position-vector
/// convention: X' = T + (1 + s·10⁻⁶)·R·X with R = [[1, −rz, ry], [rz, 1, −rx],
/// [−ry, rx, 1]].
struct TGeoDatum {
  const char* Name;         ///< at most 33 characters
  const char* Region;       ///< area of validity, at most 35 characters
  TGeoEllipsoid Ellipsoid;
  double DX, DY, DZ;        ///< translation, metres
  double Scale;             ///< scale correction, parts per million
  double RX, RY, RZ;        ///< rotations, arc seconds
  int32_t Epsg;             ///< EPSG code of the transformation the values come from (0: none)
};

inline constexpr int32_t DatumNameCapacity = 33;
inline constexpr int32_t DatumRegionCapacity = 35;
inline constexpr int32_t CountryNameCapacity = 40;
inline constexpr int32_t CountryFipsCapacity = 2;
inline constexpr int32_t CountryIso2Capacity = 2;
inline constexpr int32_t CountryIso3Capacity = 3;
inline constexpr int32_t CountryCapitalCapacity = 31;

/// Row i (1..271) is GeoDatums[i − 1].
extern const std::array<TGeoDatum, 271> GeoDatums;

/// Row Index (1..271) of the table; nullptr for any other index.
inline const TGeoDatum* GeoDatumRow(int32_t Index) {
  if (Index < 1 || Index > GeoDatumCount) return nullptr;
  return &GeoDatums[static_cast<size_t>(Index - 1)];
}

}  // namespace vexa::geobasics_detail
