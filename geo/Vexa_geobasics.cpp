// Geodetic conversions, the datum shift, TM/UTM and UPS of Vexa_geobasics.
// The tables are in Vexa_geotables.cpp (generated).

#include "geo/Vexa_geobasics.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "geo/internal/Vexa_geodatums.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kArcSecToRad = kPi / 648000.0;

constexpr double kUTMScale = 0.9996;
constexpr double kUTMFalseEasting = 500000.0;
constexpr double kUTMFalseNorthingSouth = 10000000.0;
constexpr double kUPSScale = 0.994;
constexpr double kUPSFalseOrigin = 2000000.0;

/// The axes of an ellipsoid; an ordinal outside the table raises.
const TGeoEllipsoidAxes& Axes(TGeoEllipsoid Ellipsoid) {
  const auto ordinal = static_cast<int32_t>(Ellipsoid);
  if (ordinal < 0 || ordinal >= GeoEllipsoidCount) {
    throw EVexaGeoBasicsError("invalid ellipsoid");
  }
  return GeoEllipsoidData[static_cast<size_t>(ordinal)];
}

// Squared first eccentricity 1 − b²/a², 0 for the spheres where a = b; for a = 2, b = 1 it gives
// 0.75.
double EccSquaredOf(const TGeoEllipsoidAxes& e) { return 1.0 - (e.b * e.b) / (e.a * e.a); }

/// Series coefficients in n = (a − b)/(a + b) shared by the meridian arc and
/// its inverse.
struct TMeridianSeries {
  // ArcLength multiplies its bracketed series by alpha, and FromTM divides Y by it to get the
  // argument of the inverse series, so the two stay consistent only while both take it from
  // MeridianSeries.
  double alpha;  // (a + b)/2 · (1 + n²/4 + n⁴/64)
  double n;
};

TMeridianSeries MeridianSeries(const TGeoEllipsoidAxes& e) {
  const double n = (e.a - e.b) / (e.a + e.b);
  const double n2 = n * n;
  // For a sphere n = 0, so alpha reduces to (a + b)/2 = a.
  return {(e.a + e.b) / 2.0 * (1.0 + n2 / 4.0 + n2 * n2 / 64.0), n};
}

double ArcLength(double phi, const TGeoEllipsoidAxes& e) {
  const TMeridianSeries s = MeridianSeries(e);
  const double n = s.n;
  const double n2 = n * n;
  const double n3 = n2 * n;
  const double n4 = n3 * n;
  const double n5 = n4 * n;
  // Coefficients of sin 2φ to sin 8φ; each carries a factor of n, so for a sphere all four vanish
  // and the arc is alpha·φ = a·φ.
  const double beta = -3.0 * n / 2.0 + 9.0 * n3 / 16.0 - 3.0 * n5 / 32.0;
  const double gamma = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
  const double delta = -35.0 * n3 / 48.0 + 105.0 * n5 / 256.0;
  const double epsilon = 315.0 * n4 / 512.0;
  return s.alpha * (phi + beta * std::sin(2.0 * phi) + gamma * std::sin(4.0 * phi) +
                    delta * std::sin(6.0 * phi) + epsilon * std::sin(8.0 * phi));
}

void ToTM(double phi, double lambda, double lambda0, const TGeoEllipsoidAxes& e, double& X,
          double& Y) {
  // ep2 is the second eccentricity squared; the resulting N equals a/√(1 − e² sin²φ), the radius
  // of curvature in the prime vertical, written through ep2 and cos φ.
  const double ep2 = (e.a * e.a - e.b * e.b) / (e.b * e.b);
  const double cf = std::cos(phi);
  const double nu2 = ep2 * cf * cf;
  const double N = e.a * e.a / (e.b * std::sqrt(1.0 + nu2));
  const double t = std::tan(phi);
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t6 = t4 * t2;
  // l is in radians and the series run in its powers, so they suit small distances from Lambda0;
  // with l = 0, X is 0 and Y is the meridian arc.
  const double l = lambda - lambda0;
  const double l2 = l * l;

  const double c2 = cf * cf;
  const double c3 = c2 * cf;
  const double c4 = c2 * c2;
  const double c5 = c4 * cf;
  const double c6 = c4 * c2;
  const double c7 = c6 * cf;
  const double c8 = c4 * c4;

  // l3, l5 and l7coef feed the odd X series; l4, l6 and l8coef feed the even Y series.
  const double l3coef = 1.0 - t2 + nu2;
  const double l4coef = 5.0 - t2 + 9.0 * nu2 + 4.0 * nu2 * nu2;
  const double l5coef = 5.0 - 18.0 * t2 + t4 + 14.0 * nu2 - 58.0 * t2 * nu2;
  const double l6coef = 61.0 - 58.0 * t2 + t4 + 270.0 * nu2 - 330.0 * t2 * nu2;
  const double l7coef = 61.0 - 479.0 * t2 + 179.0 * t4 - t6;
  const double l8coef = 1385.0 - 3111.0 * t2 + 543.0 * t4 - t6;

  const double l3 = l2 * l;
  const double l4 = l2 * l2;
  const double l5 = l4 * l;
  const double l6 = l4 * l2;
  const double l7 = l6 * l;
  const double l8 = l4 * l4;

  // X holds only odd powers of l and Y only even ones, so points mirrored about the central
  // meridian get opposite X and equal Y.
  X = N * cf * l + (N / 6.0) * c3 * l3coef * l3 + (N / 120.0) * c5 * l5coef * l5 +
      (N / 5040.0) * c7 * l7coef * l7;
  Y = ArcLength(phi, e) + (t / 2.0) * N * c2 * l2 + (t / 24.0) * N * c4 * l4coef * l4 +
      (t / 720.0) * N * c6 * l6coef * l6 + (t / 40320.0) * N * c8 * l8coef * l8;
}

void FromTM(double X, double Y, double lambda0, const TGeoEllipsoidAxes& e, double& phi,
            double& lambda) {
  // Footpoint latitude.
  const TMeridianSeries s = MeridianSeries(e);
  const double n = s.n;
  const double n2 = n * n;
  const double n3 = n2 * n;
  const double n4 = n3 * n;
  const double n5 = n4 * n;
  // y is the rectifying latitude of Y; the series below turns it into the footpoint latitude phif,
  // whose meridian arc equals Y, so with X = 0 the result phi is phif.
  const double y = Y / s.alpha;
  const double phif = y + (3.0 * n / 2.0 - 27.0 * n3 / 32.0 + 269.0 * n5 / 512.0) * std::sin(2.0 * y) +
                      (21.0 * n2 / 16.0 - 55.0 * n4 / 32.0) * std::sin(4.0 * y) +
                      (151.0 * n3 / 96.0 - 417.0 * n5 / 128.0) * std::sin(6.0 * y) +
                      (1097.0 * n4 / 512.0) * std::sin(8.0 * y);

  // These terms are evaluated at the footpoint latitude, not at the latitude being sought; the
  // X-power corrections below account for the difference.
  const double ep2 = (e.a * e.a - e.b * e.b) / (e.b * e.b);
  const double cf = std::cos(phif);
  const double nu2 = ep2 * cf * cf;
  const double Nf = e.a * e.a / (e.b * std::sqrt(1.0 + nu2));
  const double t = std::tan(phif);
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t6 = t4 * t2;

  const double Nf2 = Nf * Nf;
  const double Nf3 = Nf2 * Nf;
  const double Nf4 = Nf2 * Nf2;
  const double Nf5 = Nf4 * Nf;
  const double Nf6 = Nf4 * Nf2;
  const double Nf7 = Nf6 * Nf;
  const double Nf8 = Nf4 * Nf4;

  const double x2 = X * X;
  const double x3 = x2 * X;
  const double x4 = x2 * x2;
  const double x5 = x4 * X;
  const double x6 = x4 * x2;
  const double x7 = x6 * X;
  const double x8 = x4 * x4;

  // Coefficients of the even powers of X that pull phif toward phi; all of them vanish at X = 0.
  const double x2poly = -1.0 - nu2;
  const double x4poly =
      5.0 + 3.0 * t2 + 6.0 * nu2 - 6.0 * t2 * nu2 - 3.0 * nu2 * nu2 - 9.0 * t2 * nu2 * nu2;
  const double x6poly = -61.0 - 90.0 * t2 - 45.0 * t4 - 107.0 * nu2 + 162.0 * t2 * nu2;
  const double x8poly = 1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6;

  phi = phif + t / (2.0 * Nf2) * x2poly * x2 + t / (24.0 * Nf4) * x4poly * x4 +
        t / (720.0 * Nf6) * x6poly * x6 + t / (40320.0 * Nf8) * x8poly * x8;

  const double x3poly = -1.0 - 2.0 * t2 - nu2;
  const double x5poly = 5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * nu2 + 8.0 * t2 * nu2;
  const double x7poly = -61.0 - 662.0 * t2 - 1320.0 * t4 - 720.0 * t6;

  // Each longitude term divides by cos φf, so the terms grow without bound as the footpoint nears
  // a pole.
  lambda = lambda0 + X / (Nf * cf) + x3poly * x3 / (6.0 * Nf3 * cf) +
           x5poly * x5 / (120.0 * Nf5 * cf) + x7poly * x7 / (5040.0 * Nf7 * cf);
}

void ToCartesian(double Lat, double Long, double Height, const TGeoEllipsoidAxes& e, double& X,
                 double& Y, double& Z) {
  // Example: Lat 0, Long 0, Height 0 gives X = a, Y = 0, Z = 0; at the pole, N(1 − e²) =
  // b²/a·(a/b)² reduces Z to b + Height.
  const double e2 = EccSquaredOf(e);
  const double phi = Lat * kDegToRad;
  const double lambda = Long * kDegToRad;
  const double sphi = std::sin(phi);
  const double cphi = std::cos(phi);
  const double N = e.a / std::sqrt(1.0 - e2 * sphi * sphi);
  X = (N + Height) * cphi * std::cos(lambda);
  Y = (N + Height) * cphi * std::sin(lambda);
  Z = (N * (1.0 - e2) + Height) * sphi;
}

void ToGeodetic(double X, double Y, double Z, const TGeoEllipsoidAxes& e, double& Lat,
                double& Long, double& Height) {
  // p is the distance from the polar axis; the closed form below divides by it, hence the separate
  // branch.
  const double p = std::hypot(X, Y);
  if (p == 0.0) {
    // On the polar axis the closed form divides by p; the pole of Z's sign
    // (a NaN Z stays NaN).
    Lat = Z < 0.0 ? -90.0 : Z >= 0.0 ? 90.0 : Z;
    Long = 0.0;
    Height = std::fabs(Z) - e.b;
    return;
  }
  const double e2 = EccSquaredOf(e);
  const double r = std::hypot(p, Z);
  // For a sphere f and e2 are both 0, so mu and phi reduce to atan(Z/p), the geocentric latitude.
  const double f = e.a == e.b ? 0.0 : 1.0 - e.b / e.a;
  const double mu = std::atan((Z / p) * ((1.0 - f) + e2 * e.a / r));
  const double smu = std::sin(mu);
  const double cmu = std::cos(mu);
  // One correction step from the parametric latitude mu gives phi directly, with no iteration.
  const double phi = std::atan((Z * (1.0 - f) + e2 * e.a * smu * smu * smu) /
                               ((1.0 - f) * (p - e2 * e.a * cmu * cmu * cmu)));
  const double lambda = std::atan2(Y, X);
  const double sphi = std::sin(phi);
  // This form avoids dividing by cos φ, so the height stays finite near the poles; the last term
  // equals a²/N.
  Height = p * std::cos(phi) + Z * sphi - e.a * std::sqrt(1.0 - e2 * sphi * sphi);
  Lat = phi * kRadToDeg;
  Long = lambda * kRadToDeg;
}

}  // namespace

// ---------------------------------------------------------------------------
// Geocentric coordinates

void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid Ellipsoid, double& X,
                    double& Y, double& Z) {
  ToCartesian(Lat, Long, Height, Axes(Ellipsoid), X, Y, Z);
}

void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid Ellipsoid, double& Lat,
                    double& Long, double& Height) {
  ToGeodetic(X, Y, Z, Axes(Ellipsoid), Lat, Long, Height);
}

// ---------------------------------------------------------------------------
// Datum shift

int32_t HelmertTransform(int32_t SourceDatum, double Lat, double Long, double Height,
                         int32_t TargetDatum, double& LatOut, double& LongOut, double& HeightOut) {
  const geobasics_detail::TGeoDatum* source = geobasics_detail::GeoDatumRow(SourceDatum);
  const geobasics_detail::TGeoDatum* target = geobasics_detail::GeoDatumRow(TargetDatum);
  // The checks run in order and each failing one overwrites code, so an invalid target with Lat
  // 100 returns −3 and an invalid source with Long 200 returns −4.
  int32_t code = 0;
  if (source == nullptr) code = -1;
  if (target == nullptr) code = -2;
  // The negated comparisons make NaN fail the range test too.
  if (!(Lat >= -90.0 && Lat <= 90.0)) code = -3;
  if (!(Long >= -180.0 && Long <= 180.0)) code = -4;
  // Nothing is computed without both rows, whichever code wins.
  if (source == nullptr || target == nullptr) return code;

  const geobasics_detail::TGeoDatum& src = *source;
  const geobasics_detail::TGeoDatum& dst = *target;

  double X = 0, Y = 0, Z = 0;
  // The source row maps source Cartesian coordinates to WGS 84, and the target row's parameters
  // are then applied in reverse.
  ToCartesian(Lat, Long, Height, Axes(src.Ellipsoid), X, Y, Z);

  // Source datum to WGS 84.
  double rx = src.RX * kArcSecToRad;
  double ry = src.RY * kArcSecToRad;
  double rz = src.RZ * kArcSecToRad;
  // Scale is in parts per million: Scale 1 gives k = 1.000001. The rotation matrix uses the
  // small-angle form.
  double k = 1.0 + src.Scale * 1e-6;
  const double X1 = src.DX + k * (X - rz * Y + ry * Z);
  const double Y1 = src.DY + k * (rz * X + Y - rx * Z);
  const double Z1 = src.DZ + k * (-ry * X + rx * Y + Z);

  // WGS 84 to the target datum with the parameters reversed in sign.
  rx = dst.RX * kArcSecToRad;
  ry = dst.RY * kArcSecToRad;
  rz = dst.RZ * kArcSecToRad;
  // This is the inverse of the forward step to first order: the rotations and scale change sign
  // and the translation is removed after the rotation.
  k = 1.0 - dst.Scale * 1e-6;
  const double X2 = k * (X1 + rz * Y1 - ry * Z1) - dst.DX;
  const double Y2 = k * (-rz * X1 + Y1 + rx * Z1) - dst.DY;
  const double Z2 = k * (ry * X1 - rx * Y1 + Z1) - dst.DZ;

  // The outputs are written only here, so an early return leaves them untouched.
  ToGeodetic(X2, Y2, Z2, Axes(dst.Ellipsoid), LatOut, LongOut, HeightOut);
  return code;
}

// ---------------------------------------------------------------------------
// Ellipsoid helpers

double EllipsoidMinAxFlat(double MajorAxis, double RecipFlat) {
  // A reciprocal flattening of 0 denotes a sphere. The negated test rejects NaN. Example: a = 6,
  // RecipFlat = 3 gives 4.
  if (RecipFlat == 0.0) return MajorAxis;
  if (!(RecipFlat >= 1.0)) throw EVexaGeoBasicsError("invalid reciprocal flattening");
  return MajorAxis * (1.0 - 1.0 / RecipFlat);
}

double EllipsoidMinAxEcc(double MajorAxis, double EccSquared) {
  // The negated test rejects NaN as well; e² = 1 gives 0.
  if (!(EccSquared >= 0.0 && EccSquared <= 1.0)) throw EVexaGeoBasicsError("invalid eccentricity");
  return MajorAxis * std::sqrt(1.0 - EccSquared);
}

double GeoEllEccSquared(TGeoEllipsoid Ellipsoid) { return EccSquaredOf(Axes(Ellipsoid)); }

double GeoEllEccSquared(double AxisA, double AxisB) {
  // The order of the axes does not matter: (2, 1) and (1, 2) both give 0.75.
  const double ratio = AxisA >= AxisB ? AxisB / AxisA : AxisA / AxisB;
  return 1.0 - ratio * ratio;
}

double GeoEllEccSquared(double RecipFlat) {
  if (RecipFlat == 0.0) return 0.0;
  // This equals f(2 − f) with f = 1/rf; rf = 2 gives 0.75, matching a = 2, b = 1.
  return 2.0 / RecipFlat - 1.0 / (RecipFlat * RecipFlat);
}

double RecipFlattening(TGeoEllipsoid Ellipsoid) {
  const TGeoEllipsoidAxes& e = Axes(Ellipsoid);
  return RecipFlattening(e.a, e.b);
}

double RecipFlattening(double MajorAxis, double MinorAxis) {
  // Axes must be exactly equal to count as a sphere; a = 2, b = 1 gives 2.
  if (MajorAxis == MinorAxis) return 0.0;
  return 1.0 / (1.0 - MinorAxis / MajorAxis);
}

double RecipFlattening(double EccSquared) {
  if (!(EccSquared >= 0.0 && EccSquared <= 1.0)) throw EVexaGeoBasicsError("invalid eccentricity");
  if (EccSquared == 0.0) return 0.0;
  // e² = 0.75 gives √0.25 = 0.5, hence 2; e² = 1 gives 1.
  return 1.0 / (1.0 - std::sqrt(1.0 - EccSquared));
}

// ---------------------------------------------------------------------------
// Transverse Mercator and UTM

void GeoToUTMZone(double Lat, double Long, int32_t& Zone, char& Letter) {
  Zone = 0;
  Letter = ' ';
  // The negated range test also sends NaN to the blank result.
  if (!(Lat >= -80.0 && Lat <= 84.0 && Long >= -180.0 && Long < 180.0)) return;
  static constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVWX";
  // Both quotients are finite and within a few dozen here.
  int32_t band = TruncToInt32(std::floor((Lat + 80.0) / 8.0));
  if (band > 19) band = 19;
  Letter = kBands[band];
  // Example: Long 9 gives floor(189/6) = 31, so zone 32.
  Zone = TruncToInt32(std::floor((Long + 180.0) / 6.0)) + 1;
  // A longitude just below 180 can round (Long + 180)/6 up to 60.
  if (Zone > 60) Zone = 60;
  // Band V from 3 to 12 east is all zone 32. In band X, Long 0 gives 31, 9 gives 33, 21 gives 35,
  // and 33 up to 42 gives 37.
  if (Letter == 'V' && Long >= 3.0 && Long < 12.0) {
    Zone = 32;
  } else if (Letter == 'X' && Long >= 0.0 && Long < 42.0) {
    Zone = TruncToInt32(std::floor((Long + 3.0) / 12.0)) * 2 + 31;
  }
}

std::string GeoToUTMZone(double Lat, double Long) {
  int32_t zone = 0;
  char letter = ' ';
  GeoToUTMZone(Lat, Long, zone, letter);
  // A zone of 0 is how the overload above signals a position outside the UTM area.
  if (zone == 0) return {};
  return std::to_string(zone) + letter;
}

double UTMCentralMeridian(int32_t Zone) {
  if (Zone < 1 || Zone > 60) return 0.0;
  // Example: zone 32 gives 6·32 − 183 = 9°, returned in radians.
  return (6.0 * Zone - 183.0) * kDegToRad;
}

double ArcLengthOfMeridian(double Phi, TGeoEllipsoid Ellipsoid) {
  return ArcLength(Phi, Axes(Ellipsoid));
}

void LatLongToTM(double Phi, double Lambda, double Lambda0, TGeoEllipsoid Ellipsoid, double& X,
                 double& Y) {
  ToTM(Phi, Lambda, Lambda0, Axes(Ellipsoid), X, Y);
}

void TMToLatLong(double X, double Y, double Lambda0, TGeoEllipsoid Ellipsoid, double& Phi,
                 double& Lambda) {
  FromTM(X, Y, Lambda0, Axes(Ellipsoid), Phi, Lambda);
}

void LatLongToUTM(double Lat, double Long, TGeoEllipsoid Ellipsoid, int32_t& Zone,
                  double& Easting, double& Northing) {
  const TGeoEllipsoidAxes& e = Axes(Ellipsoid);
  int32_t zone = 0;
  char letter = ' ';
  GeoToUTMZone(Lat, Long, zone, letter);
  double x = 0, y = 0;
  // ToTM takes radians, so both angles are converted here. Zone 0 falls back to a central meridian
  // of 0.
  ToTM(Lat * kDegToRad, Long * kDegToRad, UTMCentralMeridian(zone), e, x, y);
  Zone = zone;
  Easting = kUTMScale * x + kUTMFalseEasting;
  // The hemisphere is decided by the sign of the scaled northing, which is negative exactly when
  // the latitude lies south of the equator.
  Northing = kUTMScale * y;
  if (Northing < 0.0) Northing += kUTMFalseNorthingSouth;
}

void UTMToLatLong(double Easting, double Northing, int32_t Zone, bool SouthHemi,
                  TGeoEllipsoid Ellipsoid, double& Lat, double& Long) {
  const TGeoEllipsoidAxes& e = Axes(Ellipsoid);
  const double x = (Easting - kUTMFalseEasting) / kUTMScale;
  // The caller's SouthHemi flag must match the one used when projecting, or the 10 000 000 offset
  // is not removed.
  const double y = (SouthHemi ? Northing - kUTMFalseNorthingSouth : Northing) / kUTMScale;
  double phi = 0, lambda = 0;
  FromTM(x, y, UTMCentralMeridian(Zone), e, phi, lambda);
  Lat = phi * kRadToDeg;
  Long = lambda * kRadToDeg;
}

// ---------------------------------------------------------------------------
// Universal polar stereographic

void LatLongToUPS(double Lat, double Long, TGeoEllipsoid Ellipsoid, double& X, double& Y) {
  const TGeoEllipsoidAxes& el = Axes(Ellipsoid);
  // The fabs keeps the root defined even when b exceeds a. c is the angle from the pole of the
  // position's own hemisphere: both Lat 80 and Lat −80 give 10°.
  const double e = std::sqrt(std::fabs(1.0 - (el.b / el.a) * (el.b / el.a)));
  const double c = (Lat < 0.0 ? 90.0 + Lat : 90.0 - Lat) * kDegToRad;
  double lon = Long;
  // Only one turn is removed, so the wrap reaches [−180, 180) only for inputs within one turn of
  // that range.
  if (lon >= 180.0) {
    lon -= 360.0;
  } else if (lon < -180.0) {
    lon += 360.0;
  }
  const double lambda = lon * kDegToRad;
  // rho is the distance from the pole on the grid; at the pole c = 0, so rho = 0 and both
  // coordinates equal the false origin.
  const double rho = el.a * kUPSScale * 2.0 * std::tan(c / 2.0) *
                     std::exp(e * std::atanh(e * std::cos(c))) /
                     (std::sqrt(1.0 - e * e) * std::exp(e * std::atanh(e)));
  // Exact zeros replace the tiny residues that sin(−π) and cos(±π/2) leave in floating point.
  X = lon == -180.0 ? 0.0 : rho * std::sin(lambda);
  Y = std::fabs(lon) == 90.0 ? 0.0 : rho * std::cos(lambda);
  // With this sign flip, longitude 0 lies below the false origin in the north and above it in the
  // south.
  if (Lat >= 0.0) Y = -Y;
  X += kUPSFalseOrigin;
  Y += kUPSFalseOrigin;
}

void UPSToLatLong(double X, double Y, bool SouthHemi, TGeoEllipsoid Ellipsoid, double& Lat,
                  double& Long) {
  const TGeoEllipsoidAxes& el = Axes(Ellipsoid);
  const double e2 = 1.0 - (el.b / el.a) * (el.b / el.a);
  const double e = std::sqrt(std::fabs(e2));
  const double dx = X - kUPSFalseOrigin;
  const double dy = Y - kUPSFalseOrigin;
  const double rho = std::hypot(dx, dy);
  // g inverts the forward scaling of rho. The start value 2·atan(g/2) is the spherical solution.
  const double g = rho * std::sqrt(1.0 - e2) * std::exp(e * std::atanh(e)) / (kUPSScale * el.a);
  double c = 2.0 * std::atan(g / 2.0);
  for (int step = 0; step < 6; ++step) {
    const double v = std::exp(e * std::atanh(e * std::cos(c)));
    const double ch = std::cos(c / 2.0);
    const double cc = std::cos(c);
    // Newton step on 2·tan(c/2)·v − g; the denominator is the exact derivative of that expression
    // with respect to c.
    const double delta = -(2.0 * std::tan(c / 2.0) * v - g) /
                         ((1.0 - e2) * v / ((1.0 - e2 * cc * cc) * ch * ch));
    c += delta;
    // The loop ends early only on a zero step; otherwise all six steps run.
    if (std::fabs(delta) < std::numeric_limits<double>::denorm_min()) break;
  }
  Lat = 90.0 - c * kRadToDeg;
  if (SouthHemi) Lat = -Lat;
  // The signs mirror LatLongToUPS, recovering the longitude in both hemispheres; in the north, dx
  // = 0 with dy below the origin gives Long 0.
  Long = -std::atan2(-dx, SouthHemi ? dy : -dy) * kRadToDeg;
}

}  // namespace vexa
