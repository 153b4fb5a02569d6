// Map calibration: adding, removing and restoring points, the model and
// zone properties, conversions that cannot give a value, and the messages.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "geo/Vexa_geomap.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

// Both values are used as the non-finite inputs that AddCalibPoint and CalcPixelCoords must refuse
// without changing the stored points or the output pixel.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// The three control points of the equirectangular example.
void AddExamplePoints(TGeoMap& Map) {
  // Pixel (0,0) is 10° N 20° E, (100,0) is 10° N 21° E and (0,100) is 9° N 20° E, so one pixel is
  // 0.01° both ways, with longitude growing to the right and latitude falling downwards; an ASSERT
  // failing here only leaves this helper, not the calling test.
  ASSERT_TRUE(Map.AddCalibPoint(10.0, 20.0, 0, 0));
  ASSERT_TRUE(Map.AddCalibPoint(10.0, 21.0, 100, 0));
  ASSERT_TRUE(Map.AddCalibPoint(9.0, 20.0, 0, 100));
}

TEST(GeoMapPoints, EquiRectExampleConvertsBothWays) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmEquiRect);
  AddExamplePoints(Map);
  bool Valid = false;
  // With 0.01° per pixel, x = 50 gives 20 + 50 × 0.01 = 20.5 and y = 50 gives 10 − 50 × 0.01 =
  // 9.5; CalcPixelCoords inverts the pair back to (50, 50).
  EXPECT_DOUBLE_EQ(Map.CalcLongitude(50, 0, Valid), 20.5);
  EXPECT_TRUE(Valid);
  EXPECT_DOUBLE_EQ(Map.CalcLatitude(50, 50, Valid), 9.5);
  int32_t x = 0, y = 0;
  EXPECT_TRUE(Map.CalcPixelCoords(9.5, 20.5, x, y));
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 50);
  // Changing the model keeps the points and refits (a minimum-norm fit
  // through the three points).
  Map.SetCalibModel(cmBiquadraticPn);
  // The refit must still pass through the control point at (100, 0), so its longitude stays 21.0
  // within 1e-9.
  EXPECT_EQ(Map.CalibData().NumCalQuads, 3);
  EXPECT_NEAR(Map.CalcLongitude(100, 0, Valid), 21.0, 1e-9);
}

TEST(GeoMapPoints, CapacitiesOfLinesPointsAndControlPoints) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmParabolicIp);
  // Each parallel gets a distinct value and one point at (0, Line), so the loop fills every line
  // slot; then a point of a new meridian finds no room and the count stays at MaxCalibLines.
  for (int32_t Line = 0; Line < MaxCalibLines; ++Line) {
    EXPECT_TRUE(Map.AddCalibPoint(gtlParallel, Line, 0, Line));
  }
  EXPECT_FALSE(Map.AddCalibPoint(gtlMeridian, 5.0, 1, 1));  // a 26th line
  EXPECT_EQ(Map.CalibData().NumCalLines, MaxCalibLines);
  for (int32_t p = 1; p < MaxCalibLinePoints; ++p) {
    EXPECT_TRUE(Map.AddCalibPoint(gtlParallel, 3.0, p, 3));
  }
  EXPECT_FALSE(Map.AddCalibPoint(gtlParallel, 3.0, 99, 3));  // an 11th point
  EXPECT_EQ(Map.CalibData().CalLines[3].NumPoints, MaxCalibLinePoints);
  // A non-finite line value is refused like a full line, with false and not an exception.
  EXPECT_FALSE(Map.AddCalibPoint(gtlParallel, kNaN, 1, 1));
  EXPECT_FALSE(Map.AddCalibPoint(gtlParallel, kInf, 1, 1));

  Map.SetCalibModel(cmEquiRect);
  // Small steps in latitude and longitude keep the MaxCalQuads points apart; one more point after
  // that is refused and the count stays.
  for (int32_t i = 0; i < MaxCalQuads; ++i) {
    ASSERT_TRUE(Map.AddCalibPoint(45.0 + i * 1e-3, 10.0 + (i % 7) * 1e-2, i, (i % 7) * 10));
  }
  EXPECT_FALSE(Map.AddCalibPoint(46.0, 11.0, 5, 5));
  EXPECT_EQ(Map.CalibData().NumCalQuads, MaxCalQuads);
}

TEST(GeoMapPoints, NonFiniteControlPointsAreRefused) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmEquiRect);
  // Each pair has at least one non-finite coordinate; the check on NumCalQuads below covers these
  // refusals as well as the UTM one.
  for (const auto& [Lat, Long] : {std::pair{kNaN, 1.0}, std::pair{1.0, kInf}, std::pair{-kInf, kNaN}}) {
    EXPECT_FALSE(Map.AddCalibPoint(Lat, Long, 1, 2));
  }
  Map.SetCalibModel(cmUTM);
  Map.SetUTMZone(33);
  EXPECT_FALSE(Map.AddCalibPoint(kNaN, 500000.0, 33, hemiNorth, 1, 2));
  EXPECT_EQ(Map.CalibData().NumCalQuads, 0);
}

// Every message of the points, exactly.
TEST(GeoMapPoints, MessagesOfModelsAndZones) {
  TGeoMap Map(nullptr);
  Map.SetName("Map1");
  // The prefix carries the name set by SetName; the tests compare the whole text, so any change of
  // wording breaks them.
  const std::string Add = "Component \"Map1\": current calibration model does not support this version of AddCalibPoint";
  const std::string Remove =
      "Component \"Map1\": current calibration model does not support this version of RemoveCalibPoint";
  // The flags say which call succeeds under each model: only cmParabolicIp takes graticule points
  // and removal by line, the four positional models take latitude/longitude, only cmUTM takes UTM
  // points, and cmUndefined takes none; every other call must raise EVexaGeoMapError with the
  // exact message.
  struct TCase {
    TCalibModel Model;
    bool Graticule, Position, UTM, RemoveLine;  // which calls are allowed
  };
  for (const TCase& C : {TCase{cmParabolicIp, true, false, false, true}, TCase{cmBiquadraticPn, false, true, false, false},
                         TCase{cmConicConformal, false, true, false, false},
                         TCase{cmMillerCylindrical, false, true, false, false},
                         TCase{cmEquiRect, false, true, false, false}, TCase{cmUTM, false, false, true, false},
                         TCase{cmUndefined, false, false, false, false}}) {
    SCOPED_TRACE(CalibModelNames[C.Model]);
    // Clearing first keeps points of the previous model out of this case; zone 32 is set so that
    // the UTM point with zone 32 north matches it.
    Map.ClearCalibData();
    Map.SetCalibModel(C.Model);
    Map.SetUTMZone(32);
    if (C.Graticule) {
      EXPECT_TRUE(Map.AddCalibPoint(gtlMeridian, 1.0, 1, 1));
    } else {
      EXPECT_THROW_MSG(Map.AddCalibPoint(gtlMeridian, 1.0, 1, 1), EVexaGeoMapError, Add);
    }
    if (C.Position) {
      EXPECT_TRUE(Map.AddCalibPoint(1.0, 2.0, 1, 1));
    } else {
      EXPECT_THROW_MSG(Map.AddCalibPoint(1.0, 2.0, 1, 1), EVexaGeoMapError, Add);
    }
    if (C.UTM) {
      EXPECT_TRUE(Map.AddCalibPoint(5e6, 5e5, 32, hemiNorth, 1, 1));
      // Once the map is set to zone 32 north, a point given with zone 33 or with the southern
      // hemisphere raises instead of being added.
      EXPECT_THROW_MSG(Map.AddCalibPoint(5e6, 5e5, 33, hemiNorth, 1, 1), EVexaGeoMapError,
                       "Component \"Map1\": UTM zone parameter changed");
      EXPECT_THROW_MSG(Map.AddCalibPoint(5e6, 5e5, 32, hemiSouth, 1, 1), EVexaGeoMapError,
                       "Component \"Map1\": UTM zone parameter changed");
    } else {
      EXPECT_THROW_MSG(Map.AddCalibPoint(5e6, 5e5, 32, hemiNorth, 1, 1), EVexaGeoMapError, Add);
    }
    if (C.RemoveLine) {
      EXPECT_TRUE(Map.RemoveCalibPoint(gtlMeridian, 1.0, 1, 1));
    } else {
      EXPECT_THROW_MSG(Map.RemoveCalibPoint(gtlMeridian, 1.0, 1, 1), EVexaGeoMapError, Remove);
    }
  }
}

TEST(GeoMapPoints, RemoveNearestControlPointAndRestore) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmEquiRect);
  // (10, 10) and (20, 10) are equally near (15, 10): the first goes and the
  // last point moves into its place.
  Map.AddCalibPoint(1.0, 1.0, 10, 10);
  // Both of the first two points lie 5 pixels from (15, 10); removal swaps the last point into the
  // freed slot, giving the order 100, 20, and a restore appends the removed point at the end.
  Map.AddCalibPoint(2.0, 2.0, 20, 10);
  Map.AddCalibPoint(3.0, 3.0, 100, 100);
  EXPECT_TRUE(Map.RemoveCalibPoint(15, 10));
  ASSERT_EQ(Map.CalibData().NumCalQuads, 2);
  EXPECT_EQ(Map.CalibData().CalQuads[0].MapX, 100);
  EXPECT_EQ(Map.CalibData().CalQuads[1].MapX, 20);
  Map.RestoreLastDeletedCalPoint();
  ASSERT_EQ(Map.CalibData().NumCalQuads, 3);
  EXPECT_EQ(Map.CalibData().CalQuads[2].Latitude, 1.0);
  EXPECT_EQ(Map.CalibData().CalQuads[2].MapX, 10);
  // Only the last deletion is kept, so a second restore leaves three points.
  Map.RestoreLastDeletedCalPoint();  // only once
  EXPECT_EQ(Map.CalibData().NumCalQuads, 3);
  // Without a model the control points are what is removed.
  Map.SetCalibModel(cmUndefined);
  // After the restore the points are at 100, 20 and 10 along x; (99, 99) is nearest to (100, 100),
  // which is removed.
  EXPECT_TRUE(Map.RemoveCalibPoint(99, 99));
  EXPECT_EQ(Map.CalibData().NumCalQuads, 2);
  Map.RestoreLastDeletedCalPoint();
  EXPECT_EQ(Map.CalibData().NumCalQuads, 3);
  Map.ClearCalibData();
  // With no points left there is nothing to remove, and the result is false.
  EXPECT_FALSE(Map.RemoveCalibPoint(0, 0));
}

TEST(GeoMapPoints, RemoveAndRestoreUTMPoint) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmUTM);
  Map.SetUTMZone(33);
  Map.SetUTMHemisphere(hemiSouth);
  Map.AddCalibPoint(6e6, 4e5, 33, hemiSouth, 0, 0);
  Map.AddCalibPoint(6e6, 5e5, 33, hemiSouth, 100, 0);
  // (90, 3) is nearer to (100, 0) than to (0, 0), so the second point goes; the restore puts back
  // its easting 5e5 while the zone and hemisphere stay as set.
  EXPECT_TRUE(Map.RemoveCalibPoint(90, 3));
  EXPECT_EQ(Map.CalibData().NumCalQuads, 1);
  Map.RestoreLastDeletedCalPoint();
  ASSERT_EQ(Map.CalibData().NumCalQuads, 2);
  EXPECT_EQ(Map.CalibData().CalQuads[1].Longitude, 5e5);
  EXPECT_EQ(Map.UTMZone(), 33);
  EXPECT_EQ(Map.UTMHemisphere(), hemiSouth);
}

TEST(GeoMapPoints, RemoveGraticulePointsAndRestore) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmParabolicIp);
  Map.AddCalibPoint(gtlMeridian, 15.0, 10, 0);
  Map.AddCalibPoint(gtlMeridian, 15.0, 11, 50);
  Map.AddCalibPoint(gtlMeridian, 15.0, 12, 100);
  Map.AddCalibPoint(gtlParallel, 47.0, 0, 30);
  // By line: the first equal point; the line's last point moves in.
  EXPECT_FALSE(Map.RemoveCalibPoint(gtlMeridian, 15.0, 99, 99));
  EXPECT_FALSE(Map.RemoveCalibPoint(gtlParallel, 15.0, 10, 0));
  EXPECT_TRUE(Map.RemoveCalibPoint(gtlMeridian, 15.0, 10, 0));
  ASSERT_EQ(Map.CalibData().CalLines[0].NumPoints, 2);
  EXPECT_EQ(Map.CalibData().CalLines[0].CalPoints[0], (TPoint{12, 100}));
  // Nearest: the parallel's only point; its line goes, the last line moves in.
  EXPECT_TRUE(Map.RemoveCalibPoint(1, 29));
  ASSERT_EQ(Map.CalibData().NumCalLines, 1);
  EXPECT_EQ(Map.CalibData().CalLines[0].LineType, gtlMeridian);
  Map.RestoreLastDeletedCalPoint();
  ASSERT_EQ(Map.CalibData().NumCalLines, 2);
  EXPECT_EQ(Map.CalibData().CalLines[1].LineType, gtlParallel);
  EXPECT_EQ(Map.CalibData().CalLines[1].LineValue, 47.0);
  EXPECT_EQ(Map.CalibData().CalLines[1].CalPoints[0], (TPoint{0, 30}));
}

TEST(GeoMapPoints, ConversionsThatCannotGiveAValue) {
  TGeoMap Map(nullptr);
  bool Valid = true;
  int32_t x = 3, y = 4;
  // cmUndefined: no position; the pixel stays and the result is true.
  EXPECT_EQ(Map.CalcLatitude(1, 1, Valid), 0.0);
  EXPECT_FALSE(Valid);
  EXPECT_TRUE(Map.CalcPixelCoords(1.0, 2.0, x, y));
  EXPECT_EQ(x, 3);
  // Miller before any fit, and with fewer than three points.
  Map.SetCalibModel(cmMillerCylindrical);
  Map.AddCalibPoint(10.0, 10.0, 5, 5);
  Map.CalcLatitude(1, 1, Valid);
  EXPECT_FALSE(Valid);
  Map.CalcLongitude(1, 1, Valid);
  EXPECT_FALSE(Valid);
  // cmParabolicIp without two parallels and two meridians.
  Map.SetCalibModel(cmParabolicIp);
  EXPECT_FALSE(Map.CalcPixelCoords(1.0, 2.0, x, y));
  Map.CalcLongitude(1, 1, Valid);
  EXPECT_FALSE(Valid);
  // Pixels outside the int32 range and non-finite positions are refused.
  Map.SetCalibModel(cmEquiRect);
  AddExamplePoints(Map);
  // At 0.01° per pixel, a latitude of 1e12° lies about 1e14 pixels away, far outside int32; every
  // refused case leaves x and y at 3 and 4.
  for (const auto& [Lat, Long] : {std::pair{1e12, 20.0}, std::pair{10.0, -1e12}, std::pair{kNaN, 20.0},
                                  std::pair{10.0, kInf}}) {
    EXPECT_FALSE(Map.CalcPixelCoords(Lat, Long, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
  }
  // Unlike CalcPixelCoords, this call under cmEquiRect sets x to 0 when it returns false.
  EXPECT_FALSE(Map.CalcPixelCoordsUTM(1.0, 2.0, x, y));
  EXPECT_EQ(x, 0);
  // The UTM helpers saturate; NaN gives 0.
  Map.SetCalibModel(cmUTM);
  // Either limit is accepted, so the test does not depend on which direction the mapping saturates
  // in.
  const auto Saturated = [](int32_t v) { return v == INT32_MAX || v == INT32_MIN; };
  EXPECT_TRUE(Saturated(Map.CalcUTMyFromNorthingX(1e300, 5)));
  EXPECT_TRUE(Saturated(Map.CalcUTMxFromEastingY(-1e300, 5)));
  EXPECT_EQ(Map.CalcUTMxFromEastingY(kNaN, 5), 0);
}

TEST(GeoMapPoints, ModelZoneAndRecordSetters) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmEquiRect);
  // The out-of-range model 7 leaves cmEquiRect; the zone starts at −1 and stays there for 0, 61
  // and −1, while 60 is taken.
  Map.SetCalibModel(static_cast<TCalibModel>(7));
  EXPECT_EQ(Map.CalibModel(), cmEquiRect);
  EXPECT_EQ(Map.UTMZone(), -1);
  for (const int32_t Zone : {0, 61, -1}) {
    Map.SetUTMZone(Zone);
    EXPECT_EQ(Map.UTMZone(), -1);
  }
  Map.SetUTMZone(60);
  EXPECT_EQ(Map.UTMZone(), 60);
  // A record made elsewhere: counts and ellipsoid kept inside their ranges.
  TCalibData D;
  // SetCalibData clamps the record: 500 quads become MaxCalQuads, −3 lines become 0, 40 points
  // become MaxCalibLinePoints, ellipsoid 200 becomes gelWGS84 and zone 99 becomes −1, while the
  // caption is kept.
  D.NumCalQuads = 500;
  D.NumCalLines = -3;
  D.CalLines[0].NumPoints = 40;
  D.Ellipsoid = static_cast<TGeoEllipsoid>(200);
  D.UTMZone = 99;
  D.Caption = "c";
  Map.SetCalibData(D);
  EXPECT_EQ(Map.CalibData().NumCalQuads, MaxCalQuads);
  EXPECT_EQ(Map.CalibData().NumCalLines, 0);
  EXPECT_EQ(Map.CalibData().CalLines[0].NumPoints, MaxCalibLinePoints);
  EXPECT_EQ(Map.CalibData().Ellipsoid, gelWGS84);
  EXPECT_EQ(Map.CalibData().UTMZone, -1);
  EXPECT_EQ(Map.Caption(), "c");
  // ClearCalibData empties the points and the caption but keeps the model.
  Map.ClearCalibData();
  EXPECT_EQ(Map.CalibData().NumCalQuads, 0);
  EXPECT_EQ(Map.Caption(), "");
  EXPECT_EQ(Map.CalibModel(), cmEquiRect);
}

TEST(GeoMapPoints, CornersAreOutsideTheMap) {
  TGeoMap Map(nullptr);
  TBitmap Image;
  Image.SetSize(100, 100);
  Map.SetMapBitMap(&Image);
  Map.SetCalibModel(cmEquiRect);
  AddExamplePoints(Map);
  const TCalibData& D = Map.CalibData();
  // The corners are taken at the image's outer edge: x = 100 gives 21.0 and y = 100 gives 9.0.
  EXPECT_DOUBLE_EQ(D.Corners[gcoBottomRight].Latit, 9.0);
  EXPECT_DOUBLE_EQ(D.Corners[gcoBottomRight].Longit, 21.0);
  EXPECT_TRUE(Map.IsPositionWithinMap(9.5, 20.5));
  // Every corner counts as outside the map, and 21.01° lies one pixel east of the edge.
  for (const TCoords& C : D.Corners) {
    EXPECT_FALSE(Map.IsPositionWithinMap(C.Latit, C.Longit));
  }
  EXPECT_FALSE(Map.IsPositionWithinMap(9.5, 21.01));  // beyond the east edge
}

}  // namespace
}  // namespace vexa
