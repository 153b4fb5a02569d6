// The example of docs/GEO.md (map display), run as written.

#include <gtest/gtest.h>

#include "geo/Vexa_geomap.h"
#include "support/TempDir.h"

using namespace vexa;

TEST(GeoMapDisplayExample, RunsAsDocumented) {
  vexa::testing::TempDir Dir;
  const std::string world = Dir.File("world");

  // The map has no owner, so it is destroyed with this stack frame.
  TGeoMap map(nullptr);
  map.SetBounds(0, 0, 400, 300);
  // Writes and loads an equirectangular 720 x 400 empty map covering -60..80 latitude and
  // -180..180 longitude, with graticule spacings 30 and 60.
  map.CreateAndLoadEmptyMap(world, -60, -180, 80, 180, 30, 60, 720, 400, nullptr);
  map.SetShowGraticule(sgLines);
  map.SetGratLineDist(10);
  map.ZoomFitPage();
  // Fitting chooses the smaller ratio, 400/720 ≈ 0.556 rather than 300/400 = 0.75, so the whole
  // width fits the 400 x 300 control.
  const double fitted = map.Magnification();
  map.SetMagnification(2);
  map.BringLocationToCenter(48.2, 16.4);
  // The control's centre (200, 150) maps back to an image pixel, which should lie near latitude
  // 48.2 once that location is centred.
  TPoint pixel = map.ControlToMapImage(TPoint{200, 150});
  bool valid = false;
  double latitude = map.CalcLatitude(pixel, valid);
  TBitmap view;
  map.CopyToBMP(&view, map.TopLeft(), 2, 0, 0, 400, 300);

  EXPECT_DOUBLE_EQ(fitted, 400.0 / 720.0);
  EXPECT_TRUE(valid);
  // The half-degree tolerance covers the rounding of the centre to whole pixels.
  EXPECT_NEAR(latitude, 48.2, 0.5);
  EXPECT_EQ(view.Width(), 400);
  EXPECT_EQ(view.Height(), 300);
}
