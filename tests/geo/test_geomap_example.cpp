// The example of docs/GEO.md (map calibration), run as written.

#include <gtest/gtest.h>

#include "geo/Vexa_geomap.h"
#include "support/TempDir.h"

using namespace vexa;

TEST(GeoMapExample, RunsAsDocumented) {
  vexa::testing::TempDir Dir;
  const std::string FileName = Dir.File("example.xml");

  TGeoMap map(nullptr);
  map.SetCalibModel(cmEquiRect);
  // The three points give 100 pixels per degree both ways: longitude grows to the right and
  // latitude shrinks downward.
  map.AddCalibPoint(10.0, 20.0, 0, 0);  // latitude, longitude → pixel (0, 0)
  map.AddCalibPoint(10.0, 21.0, 100, 0);
  map.AddCalibPoint(9.0, 20.0, 0, 100);
  bool valid = false;
  // 50 pixels right of 20.0 is half a degree, so the result is 20.5.
  double longitude = map.CalcLongitude(50, 0, valid);  // 20.5, valid
  int32_t x = 0, y = 0;
  // Pixel (50, 50) is half a degree east and half a degree south of the first point.
  bool inside = map.CalcPixelCoords(9.5, 20.5, x, y);  // true, (50, 50)
  map.SetCaption("Example");
  map.SaveCalDataAsXML(FileName, "example");

  // A fresh map proves that model, caption and points come back from the file alone.
  TGeoMap again(nullptr);
  // The file was saved with id "example" but is looked up as "Example".
  bool loaded = again.LoadCalDataFromXML(FileName, "Example");  // ids compare ignoring case
  double latitude = again.CalcLatitude(50, 50, valid);           // 9.5

  EXPECT_DOUBLE_EQ(longitude, 20.5);
  EXPECT_TRUE(inside);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 50);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(valid);
  EXPECT_DOUBLE_EQ(latitude, 9.5);
  EXPECT_EQ(again.CalibModel(), cmEquiRect);
  EXPECT_EQ(again.Caption(), "Example");
}
