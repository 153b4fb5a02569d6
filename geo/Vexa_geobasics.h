#pragma once
/// @file
/// Geodetic groundwork of the geographic package: the reference ellipsoids,
/// the datum shift to and from WGS 84, geodetic and geocentric coordinates,
/// transverse Mercator, UTM and UPS grid coordinates, and a table of
/// countries.
///
/// Angles are decimal degrees and lengths metres, except where a routine
/// says radians (ArcLengthOfMeridian, UTMCentralMeridian, LatLongToTM,
/// TMToLatLong). Every routine that takes a TGeoEllipsoid raises
/// EVexaGeoBasicsError "invalid ellipsoid" for an ordinal outside 0..60.
/// All tables are constant-initialised; the unit has no start-up work.

#include <array>
#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// The error class of Vexa_geobasics.
VEXA_DECLARE_EXCEPTION(EVexaGeoBasicsError, EVexaError);

/// The hemisphere of a UTM zone (the geographic map's UTM calibration):
/// northings count from the equator in the north, from 10 000 km south of it
/// in the south.
enum THemisphere : uint8_t { hemiNorth, hemiSouth };

/// The reference ellipsoids, in the order of the tables indexed by them.
enum TGeoEllipsoid : uint8_t {
  gelWGS84, gelWGS72, gelWGS66, gelWGS60, gelClrk80RGS, gelClrk66, gelBess41, gelBess41Jap,
  gelBess41Nam, gelNewInt67, gelInt24, gelEver69, gelEver56, gelEver48, gelEver30Ind, gelEverPak,
  gelEverest, gelGRS80, gelAiry30, gelModifAiry, gelFish68, gelFish60, gelModifFish60, gelAuNat65,
  gelKrass40, gelHough60, gelSphere, gelIndo74, gelHelm06, gelSGS85, gelSAm69, gelATS77,
  gelAuthSph, gelBesselMod, gelCGCS2000, gelClrk58, gelClrk66Mich, gelClrk80, gelClrk80Arc,
  gelClrk80Benoit, gelClrk80IGN, gelClrk80intfoot, gelClrk80SGA22, gelDan76, gelEver30, gelEver75,
  gelGEM10C, gelGRS67, gelGRS67Mod, gelHughes80, gelIAG75, gelInt24AuthSph, gelOSU86F, gelOSU91A,
  gelPlessis17, gelPopVisSphere, gelPZ90, gelStruve60, gelWarOffice, gelHongKong63, gelNahrwan29
};

/// Number of members of TGeoEllipsoid (ordinals 0 .. GeoEllipsoidCount − 1).
inline constexpr int32_t GeoEllipsoidCount = 61;

/// Semi-major axis a and semi-minor axis b of an ellipsoid, metres.
struct VEXA_API TGeoEllipsoidAxes {
  double a;  ///< semi-major (equatorial) axis, metres
  double b;  ///< semi-minor (polar) axis, metres
};

/// The enumeration member's own name of each ellipsoid ("gelWGS84", ...).
extern VEXA_API const std::array<const char*, 61> GeoEllipsoidId;
/// The display name of each ellipsoid ("WGS 1984", ...).
extern VEXA_API const std::array<const char*, 61> GeoEllipsoidName;
/// The axes of each ellipsoid; the four spheres have a = b.
extern VEXA_API const std::array<TGeoEllipsoidAxes, 61> GeoEllipsoidData;

/// One country: names and codes are kept within their capacities
/// (Name 40, Fips10 2, ISO3166_2 2, ISO3166_3 3, Capital 31 characters).
struct VEXA_API TCountryData {
  const char* Name;       ///< English name
  const char* Fips10;     ///< FIPS 10-4 code, lower case ("" when none)
  const char* ISO3166_2;  ///< ISO 3166 two-letter code, lower case
  const char* ISO3166_3;  ///< ISO 3166 three-letter code, lower case
  double CLat;            ///< centre of the country: latitude, degrees
  double CLong;           ///< centre of the country: longitude, degrees (east positive)
  const char* Capital;    ///< name of the capital
  double CapLat;          ///< position of the capital: latitude, degrees
  double CapLong;         ///< position of the capital: longitude, degrees (east positive)
  int32_t CapAlt;         ///< altitude of the capital, metres
};

/// 231 countries in alphabetical order of Name, indexed from 0. Offered to
/// applications; docs/GEO.md says where the values come from.
extern VEXA_API const std::array<TCountryData, 231> CountryData;

// ---------------------------------------------------------------------------
// Geocentric coordinates

/// Geodetic (degrees, metres above the ellipsoid) to geocentric Cartesian
/// coordinates (metres).
VEXA_API void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid Ellipsoid,
                             double& X, double& Y, double& Z);

/// Geocentric Cartesian to geodetic coordinates (Bowring's closed form).
/// On the polar axis (X = Y = 0) the latitude is +90 for Z ≥ 0 and −90 for
/// Z < 0, the longitude 0 and the height |Z| − b; the centre of the earth
/// thus gives +90 and −b.
VEXA_API void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid Ellipsoid,
                             double& Lat, double& Long, double& Height);

// ---------------------------------------------------------------------------
// Datum shift

/// Number of rows of the datum table (indices 1..GeoDatumCount).
inline constexpr int32_t GeoDatumCount = 271;

/// Seven-parameter shift of a position from SourceDatum to TargetDatum
/// (datum indices 1..271) through WGS 84. Returns 0, or the last failing
/// check of: −1 SourceDatum outside 1..271, −2 TargetDatum outside 1..271,
/// −3 Lat outside −90..90 or NaN, −4 Long outside −180..180 or NaN. While
/// either datum index is invalid nothing is computed and the outputs keep
/// their values; with −3 or −4 alone the shift is still carried out.
VEXA_API int32_t HelmertTransform(int32_t SourceDatum, double Lat, double Long, double Height,
                                  int32_t TargetDatum, double& LatOut, double& LongOut, double& HeightOut);

// ---------------------------------------------------------------------------
// Ellipsoid helpers

/// Semi-minor axis from the semi-major axis and the reciprocal flattening:
/// a for RecipFlat = 0, otherwise a(1 − 1/RecipFlat). Raises
/// EVexaGeoBasicsError "invalid reciprocal flattening" for RecipFlat < 1
/// (other than 0) and NaN.
VEXA_API double EllipsoidMinAxFlat(double MajorAxis, double RecipFlat);
/// Semi-minor axis a√(1 − e²). Raises EVexaGeoBasicsError "invalid
/// eccentricity" for e² outside 0..1 and NaN.
VEXA_API double EllipsoidMinAxEcc(double MajorAxis, double EccSquared);

/// Squared eccentricity 1 − b²/a² of an ellipsoid.
VEXA_API double GeoEllEccSquared(TGeoEllipsoid Ellipsoid);
/// 1 − (smaller/larger)² of two axes, whichever is larger.
VEXA_API double GeoEllEccSquared(double AxisA, double AxisB);
/// 2/rf − 1/rf² for rf ≠ 0, else 0.
VEXA_API double GeoEllEccSquared(double RecipFlat);

/// Reciprocal flattening 1/(1 − b/a) of an ellipsoid, 0 for a sphere.
VEXA_API double RecipFlattening(TGeoEllipsoid Ellipsoid);
/// 1/(1 − MinorAxis/MajorAxis), 0 when the axes are equal.
VEXA_API double RecipFlattening(double MajorAxis, double MinorAxis);
/// 1/(1 − √(1 − e²)), 0 for e² = 0. Raises EVexaGeoBasicsError "invalid
/// eccentricity" for e² outside 0..1 and NaN.
VEXA_API double RecipFlattening(double EccSquared);

// ---------------------------------------------------------------------------
// Transverse Mercator and UTM

/// UTM zone (1..60) and latitude band letter (C..X without I and O) of a
/// position, with the widened zones 32V and 31X, 33X, 35X, 37X. Band X
/// covers 72..84 inclusive. Outside −80 ≤ Lat ≤ 84, −180 ≤ Long < 180 (and
/// for NaN) the zone is 0 and the letter a blank.
VEXA_API void GeoToUTMZone(double Lat, double Long, int32_t& Zone, char& Letter);
/// The zone followed by the band letter ("32U"), or "" outside the UTM area.
VEXA_API std::string GeoToUTMZone(double Lat, double Long);

/// Central meridian of a UTM zone in radians; 0 for a zone outside 1..60.
VEXA_API double UTMCentralMeridian(int32_t Zone);

/// Length of the meridian arc from the equator to latitude Phi (radians),
/// metres; a series in n = (a − b)/(a + b) to n⁵.
VEXA_API double ArcLengthOfMeridian(double Phi, TGeoEllipsoid Ellipsoid);

/// Transverse Mercator with scale 1 on the central meridian Lambda0 and no
/// false easting or northing; angles in radians, X east and Y north in metres.
VEXA_API void LatLongToTM(double Phi, double Lambda, double Lambda0, TGeoEllipsoid Ellipsoid,
                          double& X, double& Y);
/// Inverse of LatLongToTM; angles in radians.
VEXA_API void TMToLatLong(double X, double Y, double Lambda0, TGeoEllipsoid Ellipsoid,
                          double& Phi, double& Lambda);

/// UTM coordinates of a position (degrees). Zone comes from GeoToUTMZone;
/// callers test it: outside the UTM area it is 0 and the position is still
/// projected, with central meridian 0. Northing gets 10 000 000 added south
/// of the equator.
VEXA_API void LatLongToUTM(double Lat, double Long, TGeoEllipsoid Ellipsoid,
                           int32_t& Zone, double& Easting, double& Northing);
/// Position (degrees) of UTM coordinates; a zone outside 1..60 is taken
/// with central meridian 0.
VEXA_API void UTMToLatLong(double Easting, double Northing, int32_t Zone, bool SouthHemi,
                           TGeoEllipsoid Ellipsoid, double& Lat, double& Long);

// ---------------------------------------------------------------------------
// Universal polar stereographic

/// UPS coordinates (scale 0.994, false easting and northing 2 000 000) of a
/// position; the northern projection for Lat ≥ 0, the southern one below.
VEXA_API void LatLongToUPS(double Lat, double Long, TGeoEllipsoid Ellipsoid, double& X, double& Y);
/// Position (degrees) of UPS coordinates of the given hemisphere; at most
/// six Newton steps.
VEXA_API void UPSToLatLong(double X, double Y, bool SouthHemi, TGeoEllipsoid Ellipsoid,
                           double& Lat, double& Long);

}  // namespace vexa
