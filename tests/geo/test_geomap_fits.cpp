// Map calibration: the six models' fits and conversions against references
// computed apart (make_geomap_reference.py: numpy lstsq, pyproj, a plain
// transcription of the conic apex search, parabolas in closed form, exact
// rational arithmetic).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"

namespace vexa {
namespace {

// One control point from the reference tables: a geographic position and the pixel it belongs to.
struct TRefQuad {
  double Lat, Long;
  int32_t X, Y;
};
struct TRefToMap {
  int32_t X, Y;
  double Lat, Long;
};
struct TRefToPixel {
  double Lat, Long;
  int32_t X, Y;
};
struct TRefToPixelReal {
  double Lat, Long, X, Y;
};
// One polynomial case: the model, its control points and the expected conversions in both
// directions.
struct TPolyRef {
  const char* Name;
  TCalibModel Model;
  std::vector<TRefQuad> Quads;
  std::vector<TRefToMap> ToMap;
  std::vector<TRefToPixel> ToPixel;
};
// Control points with the image size they are fitted for, and the six conic parameters the
// reference search found.
struct TConicRef {
  const char* Name;
  int32_t Width, Height;
  std::vector<TRefQuad> Quads;
  std::array<double, 6> Pars;
};
// One graticule line, a parallel or meridian at Value, given by its pixel points.
struct TRefLine {
  TGratLineKind Kind;
  double Value;
  std::vector<std::pair<int32_t, int32_t>> Points;
};
// When Mirrored is set, the corners' longitudes are negated before Inside is checked.
struct TPositionRef {
  bool Mirrored;
  double Lat, Long;
  bool Inside;
};

#include "geomap_reference.inc"

// Copies the points in order, so NumCalQuads ends equal to Quads.size().
TCalibData WithQuads(const std::vector<TRefQuad>& Quads) {
  TCalibData D;
  for (const TRefQuad& Q : Quads) {
    D.CalQuads[static_cast<size_t>(D.NumCalQuads++)] = TCalQuad{Q.Lat, Q.Long, Q.X, Q.Y};
  }
  return D;
}

// Checks latitude through the (x, y) overload and longitude through the TPoint overload, so both
// entry points are covered, and requires both to report valid.
void ExpectPositions(const TGeoMap& Map, const std::vector<TRefToMap>& Refs, double Tolerance) {
  for (const TRefToMap& R : Refs) {
    bool ValidLat = false, ValidLong = false;
    EXPECT_NEAR(Map.CalcLatitude(R.X, R.Y, ValidLat), R.Lat, Tolerance) << "pixel " << R.X << "," << R.Y;
    EXPECT_NEAR(Map.CalcLongitude(TPoint{R.X, R.Y}, ValidLong), R.Long, Tolerance) << "pixel " << R.X << "," << R.Y;
    EXPECT_TRUE(ValidLat && ValidLong);
  }
}

// The outputs start at -1 so that an untouched result cannot match by accident; pixels must match
// exactly.
void ExpectPixels(const TGeoMap& Map, const std::vector<TRefToPixel>& Refs) {
  for (const TRefToPixel& R : Refs) {
    int32_t x = -1, y = -1;
    EXPECT_TRUE(Map.CalcPixelCoords(R.Lat, R.Long, x, y));
    EXPECT_EQ(x, R.X) << R.Lat << "," << R.Long;
    EXPECT_EQ(y, R.Y) << R.Lat << "," << R.Long;
  }
}

// For references whose pixels are real numbers; 0.5 allows for the integer pixels CalcPixelCoords
// returns.
void ExpectPixelsNear(const TGeoMap& Map, const std::vector<TRefToPixelReal>& Refs, double Tolerance) {
  for (const TRefToPixelReal& R : Refs) {
    int32_t x = -1, y = -1;
    EXPECT_TRUE(Map.CalcPixelCoords(R.Lat, R.Long, x, y));
    EXPECT_NEAR(x, R.X, Tolerance) << R.Lat << "," << R.Long;
    EXPECT_NEAR(y, R.Y, Tolerance) << R.Lat << "," << R.Long;
  }
}

// cmEquiRect and cmBiquadraticPn with 1, 2, 4, 5 and 200 control points
// (minimum-norm fits below the number of coefficients).
TEST(GeoMapFits, PolynomialModelsMatchLeastSquaresReference) {
  for (const TPolyRef& Case : kPolyRefs) {
    SCOPED_TRACE(Case.Name);
    TGeoMap Map(nullptr);
    Map.SetCalibModel(Case.Model);
    Map.SetCalibData(WithQuads(Case.Quads));
    ExpectPositions(Map, Case.ToMap, 1e-9);
    ExpectPixels(Map, Case.ToPixel);
  }
}

TEST(GeoMapFits, CalibQualityMatchesNumpy) {
  // The quality reference belongs to the last table entry; the assert stops the test if the table
  // order changes.
  const TPolyRef& Case = kPolyRefs.back();
  ASSERT_STREQ(Case.Name, "cmBiquadraticPn_200");
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmBiquadraticPn);
  Map.SetCalibData(WithQuads(Case.Quads));
  double QualX = 0, QualY = 0;
  Map.CalibQuality(QualX, QualY);
  // The tolerance is relative: 1e-12 of the reference value.
  EXPECT_NEAR(QualX, kQualityBiquad200[0], 1e-12 * kQualityBiquad200[0]);
  EXPECT_NEAR(QualY, kQualityBiquad200[1], 1e-12 * kQualityBiquad200[1]);
}

TEST(GeoMapFits, ResolutionAndCornersMatchHaversine) {
  geocalib_detail::TCalibration Cal;
  Cal.Model = cmEquiRect;
  for (const TPolyRef& Case : kPolyRefs) {
    if (std::string(Case.Name) == "cmEquiRect_200") {
      Cal.Data = WithQuads(Case.Quads);
    }
  }
  // RefitAll with a 2000 x 1600 image fits the model and also derives the Resolution and the four
  // corners from that size.
  Cal.RefitAll(2000, 1600);
  EXPECT_NEAR(Cal.Data.Resolution, kResolutionEquiRect200, 1e-12 * kResolutionEquiRect200);
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_NEAR(Cal.Data.Corners[c].Latit, kCornersEquiRect200[c][0], 1e-9);
    EXPECT_NEAR(Cal.Data.Corners[c].Longit, kCornersEquiRect200[c][1], 1e-9);
  }
  // No image: no resolution.
  Cal.UpdateExtents(0, 0);
  EXPECT_EQ(Cal.Data.Resolution, 0.0);
}

// Zone 33 north against pyproj; the last position lies in zone 32 and is
// projected in the calibration's zone, beside the map's west edge.
TEST(GeoMapFits, UTMMatchesPyprojInTheCalibrationsZone) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmUTM);
  Map.SetUTMZone(33);
  for (const TRefQuad& Q : kUTMQuads) {
    // The overload with zone and hemisphere is used; ASSERT stops the test early because later
    // checks need every point.
    ASSERT_TRUE(Map.AddCalibPoint(Q.Lat, Q.Long, 33, hemiNorth, Q.X, Q.Y));
  }
  ExpectPositions(Map, kUTMToMap, 1e-8);
  ExpectPixels(Map, kUTMToPixel);
  // The UTM helpers on the same affine map: the control points' pixels.
  for (const TRefQuad& Q : kUTMQuads) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(Map.CalcPixelCoordsUTM(Q.Lat, Q.Long, x, y));
    EXPECT_EQ(x, Q.X);
    EXPECT_EQ(y, Q.Y);
    // Each helper returns one pixel coordinate from one geographic coordinate plus the other pixel
    // coordinate.
    EXPECT_EQ(Map.CalcUTMyFromNorthingX(Q.Lat, Q.X), Q.Y);
    EXPECT_EQ(Map.CalcUTMxFromEastingY(Q.Long, Q.Y), Q.X);
  }
}

TEST(GeoMapFits, MillerMatchesPyproj) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmMillerCylindrical);
  for (const TRefQuad& Q : kMillerQuads) {
    ASSERT_TRUE(Map.AddCalibPoint(Q.Lat, Q.Long, Q.X, Q.Y));
  }
  ExpectPositions(Map, kMillerToMap, 1e-9);
  // Miller's reference pixels are real values, so they are compared within half a pixel.
  ExpectPixelsNear(Map, kMillerToPixel, 0.5);
}

// The apex search against its transcription, also where the first
// candidate's straight-line fit fails (three equal radii).
TEST(GeoMapFits, ConicApexSearchMatchesTranscription) {
  for (const TConicRef& Case : kConicRefs) {
    SCOPED_TRACE(Case.Name);
    geocalib_detail::TCalibration Cal;
    Cal.Model = cmConicConformal;
    Cal.Data = WithQuads(Case.Quads);
    // RefitModel fits only the model parameters; each one is compared with a relative tolerance of
    // 1e-9.
    Cal.RefitModel(Case.Width, Case.Height);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(Cal.ConicPars()[i], Case.Pars[i], 1e-9 * std::fabs(Case.Pars[i])) << "parameter " << i;
    }
  }
}

TGeoMap* ParabolicMap(TComponent& Owner) {
  // The map is created with Owner as its owner and is not deleted in this test.
  auto* Map = new TGeoMap(&Owner);
  Map->SetCalibModel(cmParabolicIp);
  for (const TRefLine& L : kParabolicLines) {
    for (const auto& [x, y] : L.Points) {
      EXPECT_TRUE(Map->AddCalibPoint(L.Kind, L.Value, x, y));
    }
  }
  return Map;
}

// Lines on known parabolas, both ways; a line of two points (not fitted)
// takes no part in either direction.
TEST(GeoMapFits, ParabolicInterpolationOnKnownParabolas) {
  TComponent Owner(nullptr);
  TGeoMap* Map = ParabolicMap(Owner);
  // Round two runs after two extra points of parallel 47.1 are added and must give the same
  // results as round one.
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round == 0 ? "six lines" : "with a line of two points");
    ExpectPositions(*Map, kParabolicToMap, 1e-9);
    ExpectPixelsNear(*Map, kParabolicToPixel, 0.5);
    Map->AddCalibPoint(gtlParallel, 47.1, 0, 420);
    Map->AddCalibPoint(gtlParallel, 47.1, 900, 430);
  }
}

// Steep parabolas: the inverse runs away in both coordinates.
TEST(GeoMapFits, ParabolicInverseThatDivergesIsRefused) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmParabolicIp);
  for (const double Value : {10.0, 20.0}) {
    const int32_t Shift = Value == 10.0 ? 0 : 5;
    for (const int32_t t : {0, 10, 20, 30}) {
      // For t = 0, 10, 20, 30 the first lines pass through (0,0), (10,10), (20,40), (30,90), and
      // the second pair is shifted by 5; the integer division is exact for these t.
      Map.AddCalibPoint(gtlParallel, Value, t, t * t / 10 + Shift);  // y = x²/10
      Map.AddCalibPoint(gtlMeridian, Value, t * t / 10 + Shift, t);  // x = y²/10
    }
  }
  // The outputs are preset so the test can show that a refused conversion leaves them untouched.
  int32_t x = 7, y = 8;
  EXPECT_FALSE(Map.CalcPixelCoords(12.0, 12.0, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(GeoMapFits, PositionInMapByExactArithmetic) {
  for (const TPositionRef& R : kPositionRefs) {
    TCornerArray Corners;
    for (size_t c = 0; c < 4; ++c) {
      // Mirroring negates the corner longitudes, so the same exact-arithmetic references also test
      // the mirrored quadrilateral.
      Corners[c] = TCoords{kPositionCorners[c][0], R.Mirrored ? -kPositionCorners[c][1] : kPositionCorners[c][1]};
    }
    EXPECT_EQ(PositionInMap(R.Lat, R.Long, Corners), R.Inside) << R.Lat << "," << R.Long;
  }
}

}  // namespace
}  // namespace vexa
