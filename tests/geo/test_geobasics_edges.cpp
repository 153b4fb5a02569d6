// Edge cases of the geodesy routines: the published examples, the polar axis
// and the centre of the earth, datum index and position codes, and
// non-finite or huge inputs (which must run clean under the sanitizers).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geo/Vexa_geobasics.h"

namespace vexa {
namespace {

// Degrees to radians; the UTM and TM calls below take or return radians where this factor appears.
constexpr double kDeg = std::numbers::pi / 180.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// 85° north lies above band X, so the string form gives "" and the out-parameter form resets zone
// and letter to 0 and a blank.
TEST(GeoUTMZone, PublishedExamples) {
  EXPECT_EQ(GeoToUTMZone(48.2, 16.4), "33U");
  EXPECT_EQ(GeoToUTMZone(60, 5), "32V");
  EXPECT_EQ(GeoToUTMZone(78, 20), "33X");
  EXPECT_EQ(GeoToUTMZone(85, 0), "");
  int32_t zone = 99;
  char letter = 'Q';
  GeoToUTMZone(85, 0, zone, letter);
  EXPECT_EQ(zone, 0);
  EXPECT_EQ(letter, ' ');
}

// The bounds are half-open: −80 and 84 belong, just past them does not, and 180 belongs to no
// zone. The Norway and Svalbard exceptions move zones 31 and 32 at 3° and use zones 31, 33, 35 and
// 37 from 72° up.
TEST(GeoUTMZone, AreaEdges) {
  struct TCase {
    double Lat, Long;
    const char* Expected;
  };
  const TCase cases[] = {
      {84.0, 0.0, "31X"},      // band X includes 84
      {84.0, 179.0, "60X"},
      {-80.0, -180.0, "1C"},   // the lower corner
      {-80.000001, 0.0, ""},
      {84.000001, 0.0, ""},
      {0.0, 180.0, ""},        // 180 belongs to no zone
      {0.0, -180.0, "1N"},
      {-0.000001, 0.0, "31M"},
      {0.0, 0.0, "31N"},
      {56.0, 3.0, "32V"},
      {55.999999, 3.0, "31U"},
      {64.0, 3.0, "31W"},
      {72.0, 8.999999, "31X"},
      {72.0, 9.0, "33X"},
      {72.0, 41.999999, "37X"},
      {72.0, 42.0, "38X"},
      // A longitude just below 180 whose (Long + 180)/6 rounds up to 60.
      {10.0, std::nextafter(180.0, 0.0), "60P"},
  };
  // SCOPED_TRACE puts the failing coordinates into the message, since the loop shares one EXPECT.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Lat) + " " + std::to_string(c.Long));
    EXPECT_EQ(GeoToUTMZone(c.Lat, c.Long), c.Expected);
  }
}

// Every longitude here is non-finite or huge; the string form gets the arguments swapped, so the
// bad value is tried as a latitude too.
TEST(GeoUTMZone, NonFiniteAndHugeGiveNoZone) {
  for (double lat : {kNaN, kInf, -kInf, 1e300, 45.0}) {
    for (double lon : {kNaN, kInf, -kInf, -1e300, 1e300}) {
      int32_t zone = 5;
      char letter = 'Z';
      GeoToUTMZone(lat, lon, zone, letter);
      EXPECT_EQ(zone, 0);
      EXPECT_EQ(letter, ' ');
      EXPECT_EQ(GeoToUTMZone(lon, lat), "");
    }
  }
}

// Returns radians from zone × 6 − 183 degrees: zone 31 gives 3°, zone 1 −177°, zone 60 177°; zones
// outside 1…60 give 0.
TEST(GeoUTM, CentralMeridian) {
  EXPECT_EQ(UTMCentralMeridian(31), 3 * kDeg);
  EXPECT_EQ(UTMCentralMeridian(1), -177 * kDeg);
  EXPECT_EQ(UTMCentralMeridian(60), 177 * kDeg);
  EXPECT_EQ(UTMCentralMeridian(0), 0.0);
  EXPECT_EQ(UTMCentralMeridian(61), 0.0);
  EXPECT_EQ(UTMCentralMeridian(-5), 0.0);
}

// South of the equator the northing carries the 10,000,000 m UTM false northing, so −1.29° lands
// between 9e6 and 1e7; passing true for south removes it again.
TEST(GeoUTM, SouthernPointRoundTrip) {
  int32_t zone = 0;
  double east = 0, north = 0;
  LatLongToUTM(-1.2921, 36.8219, gelWGS84, zone, east, north);  // Nairobi
  EXPECT_EQ(zone, 37);
  EXPECT_GT(north, 9000000.0);
  EXPECT_LT(north, 10000000.0);
  double lat = 0, lon = 0;
  UTMToLatLong(east, north, zone, true, gelWGS84, lat, lon);
  EXPECT_NEAR(lat, -1.2921, 1e-9);
  EXPECT_NEAR(lon, 36.8219, 1e-9);
}

// Outside the UTM area the zone is 0, but the coordinates are still computed on meridian 0 with
// scale 0.9996 and false easting 500,000; zone 0 converts back the same way.
TEST(GeoUTM, OutsideTheAreaZoneIsZeroAndMeridianZero) {
  int32_t zone = 5;
  double east = 0, north = 0;
  LatLongToUTM(86.0, 1.0, gelWGS84, zone, east, north);
  EXPECT_EQ(zone, 0);
  double x = 0, y = 0;
  LatLongToTM(86.0 * kDeg, 1.0 * kDeg, 0.0, gelWGS84, x, y);
  EXPECT_DOUBLE_EQ(east, 0.9996 * x + 500000);
  EXPECT_DOUBLE_EQ(north, 0.9996 * y);
  double lat = 0, lon = 0;
  UTMToLatLong(east, north, 0, false, gelWGS84, lat, lon);
  EXPECT_NEAR(lat, 86.0, 1e-9);
  EXPECT_NEAR(lon, 1.0, 1e-9);
}

// Non-finite input must come back as NaN in at least one output and must zero the zone; values at
// the extremes are only run, not checked.
TEST(GeoUTM, NonFiniteInputsGiveNaN) {
  for (double v : {kNaN, kInf, -kInf}) {
    int32_t zone = 5;
    double east = 0, north = 0;
    LatLongToUTM(v, 10.0, gelWGS84, zone, east, north);
    EXPECT_EQ(zone, 0);
    EXPECT_TRUE(std::isnan(east) || std::isnan(north));
    double lat = 0, lon = 0;
    UTMToLatLong(v, 5e6, 33, false, gelWGS84, lat, lon);
    EXPECT_TRUE(std::isnan(lon));
    UTMToLatLong(5e5, 1e300, 33, true, gelWGS84, lat, lon);  // huge: no report, any value
    double phi = 0, lambda = 0;
    TMToLatLong(v, v, 0, gelBess41, phi, lambda);
    EXPECT_TRUE(std::isnan(phi));
    LatLongToTM(v, 0.1, 0, gelSphere, phi, lambda);
    EXPECT_TRUE(std::isnan(phi) || std::isnan(lambda));
    EXPECT_TRUE(std::isnan(ArcLengthOfMeridian(v, gelWGS84)));
  }
}

// Longitude is compared modulo 360 because −180 may come back as 180; the height tolerance is in
// metres and so looser.
TEST(GeoCartesian, RoundTripInEveryQuadrant) {
  for (double lon : {-180.0, -150.0, -90.0, -30.0, 0.0, 30.0, 90.0, 150.0, 179.5}) {
    for (double lat : {-75.0, -10.0, 0.0, 45.0, 89.0}) {
      double x = 0, y = 0, z = 0, la = 0, lo = 0, h = 0;
      GeoToCartesian(lat, lon, 123.0, gelWGS84, x, y, z);
      CartesianToGeo(x, y, z, gelWGS84, la, lo, h);
      SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
      EXPECT_NEAR(la, lat, 1e-10);
      EXPECT_NEAR(std::remainder(lo - lon, 360.0), 0.0, 1e-10);
      EXPECT_NEAR(h, 123.0, 1e-6);
    }
  }
}

// On the polar axis the latitude is exactly ±90, the longitude 0, and the height the distance
// beyond b: −b − 1000 gives 1000.
TEST(GeoCartesian, PolarAxisAndCentre) {
  const double b = GeoEllipsoidData[gelWGS84].b;
  double lat = 0, lon = 1, h = 0;
  CartesianToGeo(0, 0, b, gelWGS84, lat, lon, h);
  EXPECT_EQ(lat, 90.0);
  EXPECT_EQ(lon, 0.0);
  EXPECT_EQ(h, 0.0);
  CartesianToGeo(0, 0, -b, gelWGS84, lat, lon, h);
  EXPECT_EQ(lat, -90.0);
  EXPECT_EQ(h, 0.0);
  CartesianToGeo(0, 0, -b - 1000, gelWGS84, lat, lon, h);
  EXPECT_EQ(lat, -90.0);
  EXPECT_EQ(h, 1000.0);
  // The centre of the earth: +90 and −b, which converts back to the centre.
  CartesianToGeo(0, 0, 0, gelWGS84, lat, lon, h);
  EXPECT_EQ(lat, 90.0);
  EXPECT_EQ(lon, 0.0);
  EXPECT_EQ(h, -b);
  double x = 1, y = 1, z = 1;
  GeoToCartesian(lat, lon, h, gelWGS84, x, y, z);
  EXPECT_NEAR(x, 0.0, 1e-9);
  EXPECT_EQ(y, 0.0);
  EXPECT_NEAR(z, 0.0, 1e-9);
  // On a sphere the axis gives the radius.
  CartesianToGeo(0, 0, 7000000, gelSphere, lat, lon, h);
  EXPECT_EQ(h, 7000000 - GeoEllipsoidData[gelSphere].a);
}

// Only NaN results are checked; infinities and ±1e300 need only run through without a crash or a
// sanitizer report.
TEST(GeoCartesian, NonFiniteAndHugeInputs) {
  for (double v : {kNaN, kInf, -kInf, 1e300, -1e300}) {
    double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
    GeoToCartesian(v, v, v, gelClrk80, x, y, z);
    CartesianToGeo(v, 1.0, 2.0, gelInt24, lat, lon, h);
    CartesianToGeo(1.0, v, 2.0, gelInt24, lat, lon, h);
    if (std::isnan(v)) {
      EXPECT_TRUE(std::isnan(lat));
    }
    CartesianToGeo(0.0, 0.0, v, gelInt24, lat, lon, h);
    if (std::isnan(v)) {
      EXPECT_TRUE(std::isnan(x));
      EXPECT_TRUE(std::isnan(lat));
      EXPECT_TRUE(std::isnan(h));
    }
  }
}

// Datum 269 to itself returns 0, success, and the round trip through Cartesian coordinates returns
// the point.
TEST(GeoHelmert, WGS84ToItselfIsTheIdentity) {
  double lat = 0, lon = 0, h = 0;
  EXPECT_EQ(HelmertTransform(269, 52.1, 5.3, 42.0, 269, lat, lon, h), 0);
  // Bowring's closed form returns the position within a micrometre.
  EXPECT_NEAR(lat, 52.1, 1e-11);
  EXPECT_NEAR(lon, 5.3, 1e-12);
  EXPECT_NEAR(h, 42.0, 1e-6);
}

// Codes: −1 bad source, −2 bad target, −3 latitude outside ±90 or NaN, −4 longitude outside ±180
// or NaN. The longitude code wins over the latitude code (95, −200) and over a bad datum (−5).
// With both datums valid the outputs are still written despite −3 or −4; ±90 and ±180 are
// accepted.
TEST(GeoHelmert, CodesAndUntouchedOutputs) {
  struct TCase {
    int32_t Source, Target;
    double Lat, Long;
    int32_t Code;
    bool Computed;
  };
  const TCase cases[] = {
      {0, 269, 10, 10, -1, false},
      {272, 269, 10, 10, -1, false},
      {269, 0, 10, 10, -2, false},
      {0, 300, 10, 10, -2, false},
      {269, 269, 91, 10, -3, true},
      {269, 269, kNaN, 10, -3, true},
      {269, 269, 10, 181, -4, true},
      {269, 269, 10, kNaN, -4, true},
      {269, 269, 95, -200, -4, true},
      {-5, 269, 10, 200, -4, false},  // invalid datum plus a bad longitude
      {13, 999, kNaN, kNaN, -4, false},
      {13, 269, 90, 180, 0, true},
      {13, 269, -90, -180, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Source) + " " + std::to_string(c.Target) + " " +
                 std::to_string(c.Lat) + " " + std::to_string(c.Long));
    // A sentinel no conversion yields, showing whether outputs were written.
    double lat = -1234.5, lon = -1234.5, h = -1234.5;
    EXPECT_EQ(HelmertTransform(c.Source, c.Lat, c.Long, 0.0, c.Target, lat, lon, h), c.Code);
    if (c.Computed) {
      EXPECT_NE(h, -1234.5);
    } else {
      EXPECT_EQ(lat, -1234.5);
      EXPECT_EQ(lon, -1234.5);
      EXPECT_EQ(h, -1234.5);
    }
  }
}

TEST(GeoHelmert, AmersfoortToWGS84AndBack) {
  // The published RD parameters, position vector: the shift moves a point in
  // the Netherlands by about 100 m; back with the reversed parameters it
  // returns within a few millimetres.
  double lat = 0, lon = 0, h = 0;
  ASSERT_EQ(HelmertTransform(13, 52.155, 5.387, 0.0, 269, lat, lon, h), 0);
  EXPECT_NEAR(lat, 52.154, 0.002);
  EXPECT_NEAR(lon, 5.386, 0.002);
  double lat2 = 0, lon2 = 0, h2 = 0;
  ASSERT_EQ(HelmertTransform(269, lat, lon, h, 13, lat2, lon2, h2), 0);
  const double a = GeoEllipsoidData[gelBess41].a;
  // The degree error times a times kDeg gives metres on the Bessel ellipsoid; the round trip must
  // stay within 1 cm.
  EXPECT_LT(a * std::fabs(lat2 - 52.155) * kDeg, 0.01);
  EXPECT_LT(a * std::fabs(lon2 - 5.387) * kDeg, 0.01);
  EXPECT_LT(std::fabs(h2), 0.01);
}

// Non-finite or huge heights still report 0; only the code is checked.
TEST(GeoHelmert, NonFiniteHeights) {
  for (double v : {kNaN, kInf, 1e300}) {
    double lat = 0, lon = 0, h = 0;
    EXPECT_EQ(HelmertTransform(13, 52.0, 5.0, v, 101, lat, lon, h), 0);
  }
}

// Both poles map to the false origin of 2,000,000 m on each axis.
TEST(GeoUPS, PolesAndRoundTrip) {
  double x = 0, y = 0;
  LatLongToUPS(90, 0, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000.0);
  EXPECT_EQ(y, 2000000.0);
  LatLongToUPS(-90, 123, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000.0);
  EXPECT_EQ(y, 2000000.0);
  // Longitude 90 lies on the x axis exactly; −180 and 180 on the y axis.
  LatLongToUPS(85, 90, gelWGS84, x, y);
  EXPECT_EQ(y, 2000000.0);
  LatLongToUPS(85, -180, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000.0);
  LatLongToUPS(85, 180, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000.0);
  for (double lat : {-89.0, -84.0, -60.0, 60.0, 84.5, 89.9}) {
    for (double lon : {-179.0, -45.0, 0.0, 30.0, 135.0}) {
      LatLongToUPS(lat, lon, gelInt24, x, y);
      double la = 0, lo = 0;
      // The hemisphere flag comes from the sign of the latitude, so each point is brought back
      // from its own pole's projection.
      UPSToLatLong(x, y, lat < 0, gelInt24, la, lo);
      EXPECT_NEAR(la, lat, 1e-10);
      EXPECT_NEAR(lo, lon, 1e-9);
    }
  }
  // Longitudes beyond ±180 are brought back.
  double x2 = 0, y2 = 0;
  // 200° and −160° differ by 360°, so after wrapping they must give the same point.
  LatLongToUPS(87, 200, gelWGS84, x, y);
  LatLongToUPS(87, -160, gelWGS84, x2, y2);
  EXPECT_NEAR(x, x2, 1e-6);
  EXPECT_NEAR(y, y2, 1e-6);
}

// Only a NaN input has a checked result; the rest need only run through.
TEST(GeoUPS, NonFiniteAndHugeInputs) {
  for (double v : {kNaN, kInf, -kInf, 1e300, -1e300}) {
    double x = 0, y = 0, lat = 0, lon = 0;
    LatLongToUPS(v, 10, gelWGS84, x, y);
    LatLongToUPS(88, v, gelWGS84, x, y);
    UPSToLatLong(v, 2e6, false, gelWGS84, lat, lon);
    UPSToLatLong(2e6, v, true, gelSphere, lat, lon);
    if (std::isnan(v)) {
      EXPECT_TRUE(std::isnan(lat));
    }
  }
}

}  // namespace
}  // namespace vexa
