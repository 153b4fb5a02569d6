// Geodesy routines against GeographicLib and PROJ, 10⁶ points per run:
// UTM forward and inverse (GeographicLib's UTMUPS, PROJ's utm called point by
// point), geocentric conversion both ways (GeographicLib's Geocentric), the
// datum shift RD Amersfoort → WGS 84 (a PROJ pipeline cart / helmert / cart)
// and UPS (GeographicLib's PolarStereographic).

#include <benchmark/benchmark.h>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/PolarStereographic.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <proj.h>

#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "bench/BenchProj.h"
#include "geo/Vexa_geobasics.h"

namespace {

using namespace vexa;

// Every timed iteration converts this many points, and Finish reports the rate per point.
constexpr size_t kPoints = 1000000;
// Degrees to radians; PROJ takes geographic input in radians.
constexpr double kDeg = std::numbers::pi / 180.0;

// Parallel arrays: index i of Lat, Lon and H is one point.
struct TPoints {
  std::vector<double> Lat, Lon, H;
};

/// Random positions in a box (degrees), heights 0..3000 m.
TPoints MakePoints(double lat0, double lat1, double lon0, double lon1, uint32_t seed) {
  // Seeded, so each point set is the same on every run. Latitude, longitude and height are drawn
  // in turn for each point.
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> la(lat0, lat1), lo(lon0, lon1), h(0, 3000);
  TPoints p;
  p.Lat.resize(kPoints);
  p.Lon.resize(kPoints);
  p.H.resize(kPoints);
  for (size_t i = 0; i < kPoints; ++i) {
    p.Lat[i] = la(gen);
    p.Lon[i] = lo(gen);
    p.H[i] = h(gen);
  }
  return p;
}

// Zone 33 (12..18° E), northern hemisphere.
const TPoints& UTMPoints() {
  // Built on the first call, which happens before each timing loop.
  static const TPoints p = MakePoints(0.5, 72, 12, 18, 1);
  return p;
}

struct TGrid {
  std::vector<double> E, N;
};

const TGrid& UTMGrid() {
  // Grid coordinates come from Vexa's own forward conversion, with the zone discarded. All three
  // inverse rows therefore convert the same eastings and northings.
  static const TGrid g = [] {
    TGrid t;
    const TPoints& p = UTMPoints();
    t.E.resize(kPoints);
    t.N.resize(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
      int32_t zone = 0;
      LatLongToUTM(p.Lat[i], p.Lon[i], gelWGS84, zone, t.E[i], t.N[i]);
    }
    return t;
  }();
  return g;
}

// Items = iterations × 10^6, so rows with different totals compare per point.
void Finish(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPoints));
}

using bench::TProj;

// --- UTM forward -----------------------------------------------------------

void BM_UTMForward_Vexa(benchmark::State& state) {
  const TPoints& p = UTMPoints();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      int32_t zone = 0;
      double e = 0, n = 0;
      LatLongToUTM(p.Lat[i], p.Lon[i], gelWGS84, zone, e, n);
      // Summing the outputs and passing the sum to DoNotOptimize keeps each call's result live.
      sum += e + n;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_UTMForward_Vexa)->Unit(benchmark::kMillisecond);

void BM_UTMForward_GeographicLib(benchmark::State& state) {
  const TPoints& p = UTMPoints();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      int zone = 0;
      bool northp = false;
      double e = 0, n = 0;
      // GeographicLib picks the zone and hemisphere itself instead of receiving them.
      GeographicLib::UTMUPS::Forward(p.Lat[i], p.Lon[i], zone, northp, e, n);
      sum += e + n;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_UTMForward_GeographicLib)->Unit(benchmark::kMillisecond);

void BM_UTMForward_PROJ(benchmark::State& state) {
  const TPoints& p = UTMPoints();
  // The PROJ object is built once, outside the timed loop, with the zone fixed at 33.
  TProj proj("+proj=utm +zone=33 +ellps=WGS84");
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      // proj_coord takes longitude first, both in radians. The result is read as easting and
      // northing.
      const PJ_COORD c = proj_trans(proj.P(), PJ_FWD, proj_coord(p.Lon[i] * kDeg, p.Lat[i] * kDeg, 0, 0));
      sum += c.enu.e + c.enu.n;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_UTMForward_PROJ)->Unit(benchmark::kMillisecond);

// --- UTM inverse -----------------------------------------------------------

void BM_UTMInverse_Vexa(benchmark::State& state) {
  const TGrid& g = UTMGrid();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double lat = 0, lon = 0;
      UTMToLatLong(g.E[i], g.N[i], 33, false, gelWGS84, lat, lon);
      sum += lat + lon;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_UTMInverse_Vexa)->Unit(benchmark::kMillisecond);

void BM_UTMInverse_GeographicLib(benchmark::State& state) {
  const TGrid& g = UTMGrid();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double lat = 0, lon = 0;
      GeographicLib::UTMUPS::Reverse(33, true, g.E[i], g.N[i], lat, lon);
      sum += lat + lon;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_UTMInverse_GeographicLib)->Unit(benchmark::kMillisecond);

void BM_UTMInverse_PROJ(benchmark::State& state) {
  const TGrid& g = UTMGrid();
  TProj proj("+proj=utm +zone=33 +ellps=WGS84");
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      const PJ_COORD c = proj_trans(proj.P(), PJ_INV, proj_coord(g.E[i], g.N[i], 0, 0));
      // Inverse output is in radians. The sum only keeps the result live and is not compared
      // across rows.
      sum += c.lp.lam + c.lp.phi;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_UTMInverse_PROJ)->Unit(benchmark::kMillisecond);

// --- Geocentric ------------------------------------------------------------

const TPoints& WorldPoints() {
  // Latitudes stop at ±89, keeping points off the poles.
  static const TPoints p = MakePoints(-89, 89, -180, 180, 2);
  return p;
}

void BM_GeoToCartesian_Vexa(benchmark::State& state) {
  const TPoints& p = WorldPoints();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double x = 0, y = 0, z = 0;
      GeoToCartesian(p.Lat[i], p.Lon[i], p.H[i], gelWGS84, x, y, z);
      sum += x + y + z;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_GeoToCartesian_Vexa)->Unit(benchmark::kMillisecond);

void BM_GeoToCartesian_GeographicLib(benchmark::State& state) {
  const TPoints& p = WorldPoints();
  // A reference to GeographicLib's shared WGS 84 instance, so no construction happens per
  // iteration.
  const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double x = 0, y = 0, z = 0;
      earth.Forward(p.Lat[i], p.Lon[i], p.H[i], x, y, z);
      sum += x + y + z;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_GeoToCartesian_GeographicLib)->Unit(benchmark::kMillisecond);

struct TCartesian {
  std::vector<double> X, Y, Z;
};

const TCartesian& WorldCartesian() {
  // Built with Vexa's forward conversion, so both reverse rows start from the same cartesian
  // points.
  static const TCartesian c = [] {
    TCartesian t;
    const TPoints& p = WorldPoints();
    t.X.resize(kPoints);
    t.Y.resize(kPoints);
    t.Z.resize(kPoints);
    for (size_t i = 0; i < kPoints; ++i) GeoToCartesian(p.Lat[i], p.Lon[i], p.H[i], gelWGS84, t.X[i], t.Y[i], t.Z[i]);
    return t;
  }();
  return c;
}

void BM_CartesianToGeo_Vexa(benchmark::State& state) {
  const TCartesian& c = WorldCartesian();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double lat = 0, lon = 0, h = 0;
      CartesianToGeo(c.X[i], c.Y[i], c.Z[i], gelWGS84, lat, lon, h);
      sum += lat + lon + h;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_CartesianToGeo_Vexa)->Unit(benchmark::kMillisecond);

void BM_CartesianToGeo_GeographicLib(benchmark::State& state) {
  const TCartesian& c = WorldCartesian();
  const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double lat = 0, lon = 0, h = 0;
      earth.Reverse(c.X[i], c.Y[i], c.Z[i], lat, lon, h);
      sum += lat + lon + h;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_CartesianToGeo_GeographicLib)->Unit(benchmark::kMillisecond);

// --- Datum shift: RD Amersfoort (row 13) to WGS 84 ---------------------------

const TPoints& NetherlandsPoints() {
  // A box of about 50.7–53.6° N and 3.3–7.3° E.
  static const TPoints p = MakePoints(50.7, 53.6, 3.3, 7.3, 3);
  return p;
}

void BM_Helmert_Vexa(benchmark::State& state) {
  const TPoints& p = NetherlandsPoints();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double lat = 0, lon = 0, h = 0;
      HelmertTransform(13, p.Lat[i], p.Lon[i], p.H[i], 269, lat, lon, h);
      sum += lat + lon + h;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_Helmert_Vexa)->Unit(benchmark::kMillisecond);

void BM_Helmert_PROJ(benchmark::State& state) {
  const TPoints& p = NetherlandsPoints();
  // A three-step pipeline: Bessel geographic to cartesian, a seven-parameter position-vector
  // Helmert shift, then cartesian back to WGS 84 geographic.
  TProj proj(
      "+proj=pipeline +step +proj=cart +ellps=bessel "
      "+step +proj=helmert +x=565 +y=49.9 +z=465.8 +rx=-0.409 +ry=0.36 +rz=-1.869 +s=4.08 "
      "+convention=position_vector +step +inv +proj=cart +ellps=WGS84");
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      const PJ_COORD c =
          proj_trans(proj.P(), PJ_FWD, proj_coord(p.Lon[i] * kDeg, p.Lat[i] * kDeg, p.H[i], 0));
      sum += c.lpz.lam + c.lpz.phi + c.lpz.z;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_Helmert_PROJ)->Unit(benchmark::kMillisecond);

// --- UPS -------------------------------------------------------------------

const TPoints& ArcticPoints() {
  // Latitudes 84..90° N, all longitudes.
  static const TPoints p = MakePoints(84, 90, -180, 180, 4);
  return p;
}

void BM_LatLongToUPS_Vexa(benchmark::State& state) {
  const TPoints& p = ArcticPoints();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double x = 0, y = 0;
      LatLongToUPS(p.Lat[i], p.Lon[i], gelWGS84, x, y);
      sum += x + y;
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_LatLongToUPS_Vexa)->Unit(benchmark::kMillisecond);

void BM_LatLongToUPS_GeographicLib(benchmark::State& state) {
  const TPoints& p = ArcticPoints();
  // GeographicLib's shared UPS projection object.
  const GeographicLib::PolarStereographic& ups = GeographicLib::PolarStereographic::UPS();
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kPoints; ++i) {
      double x = 0, y = 0;
      ups.Forward(true, p.Lat[i], p.Lon[i], x, y);
      // PolarStereographic returns coordinates centred on the pole. Adding 2 000 000 m to each
      // applies the UPS false easting and northing before summing.
      sum += (x + 2000000) + (y + 2000000);
    }
    benchmark::DoNotOptimize(sum);
  }
  Finish(state);
}
BENCHMARK(BM_LatLongToUPS_GeographicLib)->Unit(benchmark::kMillisecond);

}  // namespace
