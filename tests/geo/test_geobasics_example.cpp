// The example of docs/GEO.md, with its printed values (GeographicLib's
// GeoConvert for the UTM coordinates, a PROJ pipeline with the row's
// parameters for the datum shift).

#include <gtest/gtest.h>

#include <cstdint>

#include "geo/Vexa_geobasics.h"

namespace vexa {
namespace {

TEST(GeoExample, UTMOfAPositionAndDatumShiftFromRD) {
  int32_t zone = 0;
  double east = 0, north = 0;
  LatLongToUTM(48.2085, 16.3731, gelWGS84, zone, east, north);
  EXPECT_EQ(zone, 33);
  EXPECT_NEAR(east, 602012.607, 1e-3);
  EXPECT_NEAR(north, 5340386.009, 1e-3);
  EXPECT_EQ(GeoToUTMZone(48.2085, 16.3731), "33U");

  double lat = 0, lon = 0, h = 0;
  const int32_t code = HelmertTransform(13, 52.156160556, 5.387638889, 0.0, 269, lat, lon, h);
  EXPECT_EQ(code, 0);
  // PROJ: 52.155172218624536, 5.387203148043918, 43.30881131347269
  EXPECT_NEAR(lat, 52.155172218624536, 1e-8);
  EXPECT_NEAR(lon, 5.387203148043918, 1e-8);
  EXPECT_NEAR(h, 43.30881131347269, 1e-3);
}

}  // namespace
}  // namespace vexa
