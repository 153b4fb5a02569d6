// Geodesy routines against reference values from GeographicLib and PROJ
// (tests/geo/fixtures, written by fixtures/make_geodesy_reference.py). Distances are
// compared on the ground: angles are turned into metres on the ellipsoid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "fundora/Vexa_stringl.h"
#include "geo/Vexa_geobasics.h"
#include "geo/internal/Vexa_geodatums.h"
#include "GeoFixtures.h"

namespace vexa {
namespace {

using testing::ReadGeoFixture;
using testing::TFixtureLine;

// Degrees-to-radians factor. The TM routines and ArcLengthOfMeridian take radians, and
// GroundDistance uses this factor to turn degree differences into arc lengths.
constexpr double kDeg = std::numbers::pi / 180.0;

// StringIx returns the 1-based position of field 0 in GeoEllipsoidId and 0 when the id is absent,
// so an unknown id fails the expectation below.
TGeoEllipsoid EllipsoidOf(const TFixtureLine& line) {
  const int32_t ix = StringIx(line.Fields.at(0), GeoEllipsoidId);
  EXPECT_GT(ix, 0) << "line " << line.Number;
  // max(ix, 1) - 1 maps a failed lookup to ordinal 0 (gelWGS84) instead of -1, so the loop goes on
  // with a valid member after the failure is recorded.
  return static_cast<TGeoEllipsoid>(std::max(ix, 1) - 1);
}

/// Distance on the ground between two positions (degrees) that lie close
/// together: the angle differences scaled by the semi-major axis (the
/// longitude by cos φ). Longitudes are compared modulo 360.
double GroundDistance(double lat1, double lon1, double lat2, double lon2, TGeoEllipsoid e) {
  // Only the semi-major axis is used, as on a sphere of radius a. For differences of millimetres
  // the error of that scale stays far below the tolerances.
  const double a = GeoEllipsoidData[e].a;
  // remainder wraps the difference into [-180, 180]: lon1 = 179.9999 and lon2 = -179.9999 give
  // 0.0002, not 359.9998.
  double dlon = std::remainder(lon1 - lon2, 360.0);
  const double north = a * (lat1 - lat2) * kDeg;
  // Scaled by the cosine of the second latitude, which is the reference in every call here. At 60°
  // a degree of longitude counts half as much as at the equator, and at ±90° it counts nothing.
  const double east = a * std::cos(lat2 * kDeg) * dlon * kDeg;
  return std::hypot(north, east);
}

/// Worst difference over a fixture, reported with the line that reached it.
struct TWorst {
  double Value = 0;
  int Line = 0;
  void Add(double d, int line) {
    // Equal differences do not replace the recorded one, so Line names the first line that reached
    // the maximum.
    if (!(d <= Value)) {  // NaN counts as worst
      Value = d;
      Line = line;
    }
  }
};

/// Records the worst difference (in micrometres) in the test's XML report.
void Report(const std::string& Name, const TWorst& Worst) {
  ::testing::Test::RecordProperty(Name + "_worst_um", std::to_string(Worst.Value * 1e6));
}

// Each line holds the ellipsoid id, latitude, longitude, zone, easting, northing and hemisphere.
// The forward error is the planar distance in metres; the inverse error is the ground distance
// back to the fixture position.
TEST(GeoFixtures, UTMForwardAndInverseOnFiveEllipsoids) {
  const auto lines = ReadGeoFixture("utm.txt");
  // Guards against a missing or truncated fixture, which would otherwise pass with no lines
  // checked.
  ASSERT_GT(lines.size(), 8000u);
  TWorst forward, inverse;
  for (const auto& l : lines) {
    const TGeoEllipsoid e = EllipsoidOf(l);
    const double lat = l.Num(1), lon = l.Num(2), east = l.Num(4), north = l.Num(5);
    const int zoneRef = l.Int(3);
    // Only the text "S" marks the southern hemisphere; any other value is taken as north.
    const bool south = l.Fields.at(6) == "S";
    // -1 is never a valid zone, so a call that leaves zone unset fails the comparison.
    int32_t zone = -1;
    double E = 0, N = 0;
    LatLongToUTM(lat, lon, e, zone, E, N);
    EXPECT_EQ(zone, zoneRef) << "line " << l.Number;
    forward.Add(std::hypot(E - east, N - north), l.Number);
    double la = 0, lo = 0;
    // The inverse starts from the fixture's easting and northing, not from E and N, so forward
    // errors do not leak into the inverse measure.
    UTMToLatLong(east, north, zoneRef, south, e, la, lo);
    inverse.Add(GroundDistance(la, lo, lat, lon, e), l.Number);
  }
  // Measured: forward about 0.02 mm, inverse about 0.4 mm at worst.
  EXPECT_LT(forward.Value, 1e-3) << "worst at line " << forward.Line;
  EXPECT_LT(inverse.Value, 1e-3) << "worst at line " << inverse.Line;
  Report("utm_forward", forward);
  Report("utm_inverse", inverse);
}

// Same pattern as the UTM test, but the central meridian comes from column 3, and angles are
// passed and returned in radians.
TEST(GeoFixtures, TransverseMercatorWithArbitraryCentralMeridians) {
  const auto lines = ReadGeoFixture("tm.txt");
  ASSERT_GT(lines.size(), 500u);
  TWorst forward, inverse;
  for (const auto& l : lines) {
    const TGeoEllipsoid e = EllipsoidOf(l);
    const double lat = l.Num(1), lon = l.Num(2), lon0 = l.Num(3), xRef = l.Num(4), yRef = l.Num(5);
    double x = 0, y = 0;
    LatLongToTM(lat * kDeg, lon * kDeg, lon0 * kDeg, e, x, y);
    forward.Add(std::hypot(x - xRef, y - yRef), l.Number);
    double phi = 0, lambda = 0;
    TMToLatLong(xRef, yRef, lon0 * kDeg, e, phi, lambda);
    // phi and lambda come back in radians and are turned into degrees for GroundDistance.
    inverse.Add(GroundDistance(phi / kDeg, lambda / kDeg, lat, lon, e), l.Number);
  }
  EXPECT_LT(forward.Value, 1e-3) << "worst at line " << forward.Line;
  EXPECT_LT(inverse.Value, 1e-3) << "worst at line " << inverse.Line;
  Report("tm_forward", forward);
  Report("tm_inverse", inverse);
}

// Checks both GeoToUTMZone overloads: the one with zone and letter outputs, and the one returning
// a string that must equal the fixture's zone text followed by its letter, as "33U" in the example
// test.
TEST(GeoFixtures, ZoneAndBandLetters) {
  const auto lines = ReadGeoFixture("zones.txt");
  ASSERT_GT(lines.size(), 3000u);
  int wrong = 0;
  for (const auto& l : lines) {
    int32_t zone = 0;
    char letter = ' ';
    GeoToUTMZone(l.Num(0), l.Num(1), zone, letter);
    const std::string expected = l.Fields.at(2) + l.Fields.at(3);
    if (zone != l.Int(2) || letter != l.Fields.at(3)[0] || GeoToUTMZone(l.Num(0), l.Num(1)) != expected) {
      // Only the first ten mismatches are printed, to keep the log short; wrong still counts all
      // of them.
      if (++wrong <= 10) ADD_FAILURE() << "line " << l.Number << ": " << zone << letter << ", expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The hemisphere for the inverse comes from the sign of the fixture latitude, so 0° counts as
// north.
TEST(GeoFixtures, UPSAtBothPoles) {
  const auto lines = ReadGeoFixture("ups.txt");
  ASSERT_GT(lines.size(), 400u);
  TWorst forward, inverse;
  for (const auto& l : lines) {
    const TGeoEllipsoid e = EllipsoidOf(l);
    const double lat = l.Num(1), lon = l.Num(2), xRef = l.Num(3), yRef = l.Num(4);
    double x = 0, y = 0;
    LatLongToUPS(lat, lon, e, x, y);
    forward.Add(std::hypot(x - xRef, y - yRef), l.Number);
    double la = 0, lo = 0;
    UPSToLatLong(xRef, yRef, lat < 0, e, la, lo);
    // At the pole itself the longitude is undefined: compare the latitude only.
    const double d = std::fabs(lat) == 90.0 ? GeoEllipsoidData[e].a * std::fabs(la - lat) * kDeg
                                            : GroundDistance(la, lo, lat, lon, e);
    inverse.Add(d, l.Number);
  }
  EXPECT_LT(forward.Value, 1e-3) << "worst at line " << forward.Line;
  EXPECT_LT(inverse.Value, 1e-3) << "worst at line " << inverse.Line;
  Report("ups_forward", forward);
  Report("ups_inverse", inverse);
}

// Columns 7 to 9 hold the reference's own inverse of X, Y, Z; the inverse computed here is
// compared against those values, not the input ones.
TEST(GeoFixtures, GeocentricBothDirections) {
  const auto lines = ReadGeoFixture("geocentric.txt");
  ASSERT_GT(lines.size(), 600u);
  TWorst forward, inverse;
  for (const auto& l : lines) {
    const TGeoEllipsoid e = EllipsoidOf(l);
    const double lat = l.Num(1), lon = l.Num(2), h = l.Num(3);
    const double X = l.Num(4), Y = l.Num(5), Z = l.Num(6);
    const double lat2 = l.Num(7), lon2 = l.Num(8), h2 = l.Num(9);
    double x = 0, y = 0, z = 0;
    GeoToCartesian(lat, lon, h, e, x, y, z);
    forward.Add(std::hypot(x - X, y - Y, z - Z), l.Number);
    double la = 0, lo = 0, he = 0;
    CartesianToGeo(X, Y, Z, e, la, lo, he);
    // On the polar axis the longitude is undefined; the reference keeps the input's.
    const bool axis = std::fabs(lat2) == 90.0;
    const double ground = axis ? GeoEllipsoidData[e].a * std::fabs(la - lat2) * kDeg
                               : GroundDistance(la, lo, lat2, lon2, e);
    // Scaling by (1 + h/a) measures the angular error at the point's height instead of on the
    // ellipsoid; for example, h2 = a doubles it. Negative heights are not scaled down, so the
    // measure never drops below the ground distance.
    inverse.Add(std::hypot(ground * (1 + std::max(h2, 0.0) / GeoEllipsoidData[e].a), he - h2), l.Number);
  }
  // 1e-5 m is 10 micrometres.
  EXPECT_LT(forward.Value, 1e-5) << "worst at line " << forward.Line;
  EXPECT_LT(inverse.Value, 1e-5) << "worst at line " << inverse.Line;
  Report("geocentric_forward", forward);
  Report("geocentric_inverse", inverse);
}

TEST(GeoFixtures, MeridianArc) {
  const auto lines = ReadGeoFixture("arc.txt");
  ASSERT_GT(lines.size(), 50u);
  for (const auto& l : lines) {
    const TGeoEllipsoid e = EllipsoidOf(l);
    // The latitude in column 1 is in degrees and is converted to radians; the arc is compared in
    // metres with an absolute tolerance of 1e-7.
    EXPECT_NEAR(ArcLengthOfMeridian(l.Num(1) * kDeg, e), l.Num(2), 1e-7) << "line " << l.Number;
  }
}

// Lines marked "to" shift from the datum row to row 269, WGS 84. The other lines go from 269 to
// the row and also carry, in columns 8 to 10, the exact inverse of the "to" transformation.
TEST(GeoFixtures, DatumShifts) {
  const auto lines = ReadGeoFixture("datums.txt");
  // More than 271 lines are required: each row's "to" line, counted below, plus the "from" lines.
  ASSERT_GT(lines.size(), 271u);
  TWorst to, from, exact;
  int rowsTo = 0;
  for (const auto& l : lines) {
    const int row = l.Int(1);
    const double lat = l.Num(2), lon = l.Num(3), h = l.Num(4);
    double la = 0, lo = 0, he = 0;
    if (l.Fields.at(0) == "to") {
      ++rowsTo;
      // ASSERT ends the test at the first non-zero return code.
      ASSERT_EQ(HelmertTransform(row, lat, lon, h, 269, la, lo, he), 0) << "line " << l.Number;
      to.Add(std::hypot(GroundDistance(la, lo, l.Num(5), l.Num(6), gelWGS84), he - l.Num(7)), l.Number);
    } else {
      ASSERT_EQ(HelmertTransform(269, lat, lon, h, row, la, lo, he), 0) << "line " << l.Number;
      from.Add(std::hypot(GroundDistance(la, lo, l.Num(5), l.Num(6), gelWGS84), he - l.Num(7)), l.Number);
      // The reversed parameters miss the exact inverse by second-order terms,
      // chiefly rotation times translation: 1 cm, or 1.5 |r|·|T| for the rows
      // with large rotations (RT90: 7″ and 700 m give 2.4 cm).
      const auto& d = geobasics_detail::GeoDatums[static_cast<size_t>(row - 1)];
      // Converts the rotations from arcseconds to radians with π/648000, since 648000 = 180·3600.
      const double r = std::hypot(d.RX, d.RY, d.RZ) * std::numbers::pi / 648000;
      // Example: a rotation of 7″ is 3.39e-5 rad; with |T| = 700 m the bound is 1.5·3.39e-5·700 ≈
      // 0.036 m. Rows with small rotations fall back on the 1 cm floor.
      const double bound = std::max(1e-2, 1.5 * r * std::hypot(d.DX, d.DY, d.DZ));
      const double miss = std::hypot(GroundDistance(la, lo, l.Num(8), l.Num(9), gelWGS84), he - l.Num(10));
      EXPECT_LT(miss, bound) << "line " << l.Number;
      // Only reported; the bound above is the check.
      exact.Add(miss, l.Number);
    }
  }
  // Exactly one "to" line for each datum row 1 to 271, including the identity row 269.
  EXPECT_EQ(rowsTo, 271);
  EXPECT_LT(to.Value, 1e-3) << "worst at line " << to.Line;
  EXPECT_LT(from.Value, 1e-3) << "worst at line " << from.Line;
  Report("datum_to_wgs84", to);
  Report("datum_from_wgs84", from);
  Report("datum_from_wgs84_exact_inverse", exact);
}

}  // namespace
}  // namespace vexa
