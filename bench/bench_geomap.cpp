// Map calibration (TGeoMap) against references in the same run:
//  - the biquadratic refit of 200 control points (four 200 x 6 least-squares
//    fits) against Eigen's BDCSVD solving the same two designs;
//  - the conic refit of 200 points against a plain loop of the same apex
//    search on running sums;
//  - 10^6 conversions each way: cmUTM against PROJ's utm per point plus the
//    same affine map, the other models against plain evaluations of their
//    formulas with the same parameters;
//  - reading a full calibration (25 x 10 graticule points, 200 control
//    points) against libxml2 parsing it and reading every value;
//  - SetMapImgName of a JPEG of 3 000 000 pixels against TJPEGImage decoding it.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <proj.h>

#include <Eigen/Dense>
#include <Eigen/SVD>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bench/BenchProj.h"
#include "bench/BenchValues.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_imagefiles.h"

namespace {

using namespace vexa;
using geocalib_detail::TCalibration;

// Each conversion benchmark runs this many conversions per iteration in each direction, and
// ItemsProcessed multiplies the iteration count by it, so the reported rate is conversions per
// second.
constexpr size_t kConversions = 1000000;
constexpr double kPi = std::numbers::pi;
// Degrees to radians: PROJ takes and returns angles in radians, and the Miller formulas below also
// work in radians.
constexpr double kDeg = kPi / 180.0;

// ---------------------------------------------------------------- data

/// 200 control points of a slightly curved map of 2000 x 1600 pixels.
TCalibData ControlPoints() {
  // The seed here differs from those in Conversions (11) and MapImage (3).
  bench::TValues V(7);
  TCalibData D;
  D.NumCalQuads = MaxCalQuads;
  for (size_t i = 0; i < static_cast<size_t>(MaxCalQuads); ++i) {
    // Points are centred on pixel (1000, 800), with spans of 1990 by 1590 pixels.
    const double x = 1000 + 1990 * V.Next(), y = 800 + 1590 * V.Next();
    TCalQuad& Q = D.CalQuads[i];
    // The pixel is rounded, but the geographic values below use the unrounded x and y, so each
    // pair carries up to half a pixel of offset on top of the 1e-3 noise.
    Q.MapX = RoundToInt32(x);
    Q.MapY = RoundToInt32(y);
    // At the centre (1000, 800), latitude is 49 − 1.0 + 0.016 = 48.016 and longitude is 15 + 1.5 −
    // 0.0064 = 16.4936, before noise. The x·y and y² terms bend an otherwise linear grid.
    Q.Latitude = 49.0 - 0.00125 * y + 2e-8 * x * y + 1e-3 * V.Next();
    Q.Longitude = 15.0 + 0.0015 * x - 1e-8 * y * y + 1e-3 * V.Next();
  }
  return D;
}

/// 25 graticule lines of 10 points each (13 parallels, 12 meridians).
void AddGraticule(TCalibData& D) {
  // Both counts are set to their maxima, so every line and every point slot is filled.
  D.NumCalLines = MaxCalibLines;
  for (int32_t l = 0; l < MaxCalibLines; ++l) {
    TCalibLine& L = D.CalLines[static_cast<size_t>(l)];
    // Even lines are parallels and odd lines are meridians, so 25 lines give 13 parallels (l = 0,
    // 2, …, 24) and 12 meridians.
    L.LineType = l % 2 == 0 ? gtlParallel : gtlMeridian;
    // Parallels run from 47.0 to 49.4 in steps of 0.2 (l = 0 to 24); meridians run from 14.2 to
    // 18.6 in steps of 0.4 (l = 1 to 23).
    L.LineValue = L.LineType == gtlParallel ? 47.0 + 0.1 * l : 14.0 + 0.2 * l;
    L.NumPoints = MaxCalibLinePoints;
    for (int32_t p = 0; p < MaxCalibLinePoints; ++p) {
      // t runs from 0 to 1800 along the line in steps of 200, and s = 80·l moves each line across,
      // from 0 to 1920.
      const int32_t t = p * 200, s = l * 80;
      // Parallels are y = s + (t − 900)²/4000 with integer division, so t = 0 gives s +
      // 810000/4000 = s + 202 and t = 900 gives s. Meridians are x = s + t²/8000, which reaches s
      // + 405 at t = 1800.
      L.CalPoints[static_cast<size_t>(p)] =
          L.LineType == gtlParallel ? TPoint{t, s + (t - 900) * (t - 900) / 4000} : TPoint{s + t * t / 8000, t};
    }
  }
}

// ---------------------------------------------------------------- biquadratic refit

/// The map's refit of the 200 control points under the model.
void Refit_Vexa(benchmark::State& State, TCalibModel Model) {
  TGeoMap Map(nullptr);
  // The model and data are set before the loop, and only RecalcCalibration sits inside it, so
  // setup stays out of the measurement.
  Map.SetCalibModel(Model);
  Map.SetCalibData(ControlPoints());
  for (auto _ : State) {
    Map.RecalcCalibration();
    bool Valid = false;
    // Reading one latitude after each refit keeps the refit's result live; Valid is not checked.
    benchmark::DoNotOptimize(Map.CalcLatitude(5, 5, Valid));
  }
}
// Registered as Refit_Vexa/Biquadratic; the conic variant of the same function is registered
// further down.
BENCHMARK_CAPTURE(Refit_Vexa, Biquadratic, cmBiquadraticPn)->Unit(benchmark::kMicrosecond);

void BM_BiquadRefit_EigenBDCSVD(benchmark::State& State) {
  const TCalibData D = ControlPoints();
  // n is D.NumCalQuads, which is 200 for the data from ControlPoints.
  const auto n = static_cast<Eigen::Index>(D.NumCalQuads);
  Eigen::VectorXd x(n), y(n), Lat(n), Long(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const TCalQuad& Q = D.CalQuads[static_cast<size_t>(i)];
    x(i) = Q.MapX;
    y(i) = Q.MapY;
    Lat(i) = Q.Latitude;
    Long(i) = Q.Longitude;
  }
  // Builds the n x 6 design with columns 1, u, v, u², uv and v², the same basis that the
  // biquadratic formulas in ToPixel_Plain and ToPosition_Plain evaluate.
  const auto Design = [n](const Eigen::VectorXd& u, const Eigen::VectorXd& v) {
    Eigen::MatrixXd A(n, 6);
    A << Eigen::VectorXd::Ones(n), u, v, u.cwiseProduct(u), u.cwiseProduct(v), v.cwiseProduct(v);
    return A;
  };
  for (auto _ : State) {
    // One decomposition of the pixel design serves both pixel-to-position solves (latitude and
    // longitude), and one of the position design serves both position-to-pixel solves: four
    // least-squares solutions from two SVDs. solve needs the thin U and V requested here.
    Eigen::BDCSVD<Eigen::MatrixXd> Image(Design(x, y), Eigen::ComputeThinU | Eigen::ComputeThinV);
    // Singular values below 1e-14 times the largest are treated as zero when solving.
    Image.setThreshold(1e-14);
    Eigen::BDCSVD<Eigen::MatrixXd> Position(Design(Lat, Long), Eigen::ComputeThinU | Eigen::ComputeThinV);
    Position.setThreshold(1e-14);
    const Eigen::VectorXd P1 = Image.solve(Lat), P2 = Image.solve(Long);
    const Eigen::VectorXd S1 = Position.solve(x), S2 = Position.solve(y);
    // Summing the four constant terms keeps all four solutions live.
    benchmark::DoNotOptimize(P1(0) + P2(0) + S1(0) + S2(0));
  }
}
BENCHMARK(BM_BiquadRefit_EigenBDCSVD)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- conic refit

/// The apex search on running sums: 5 x 5 candidates, the step halved from
/// 1 000 000 to 1, straight lines from Σx, Σy, Σx², Σxy, Σy².
struct TLineSums {
  // Running sums for a least-squares line v = k·u + d: the count, Σu, Σv, Σu², Σuv and Σv².
  double n = 0, x = 0, y = 0, xx = 0, xy = 0, yy = 0;
  void Add(double u, double v) {
    n += 1;
    x += u;
    y += v;
    xx += u * u;
    xy += u * v;
    yy += v * v;
  }
  /// Slope, intercept and the sum of squared residuals; false without spread.
  bool Fit(double& k, double& d, double& SS) const {
    // D is n² times the variance of u, so it is zero exactly when every u is equal.
    const double D = n * xx - x * x;
    if (n < 2 || D == 0.0) return false;
    // Worked example: the points (0,1), (1,3), (2,5) give n=3, x=3, y=9, xx=5, xy=13, yy=35, then
    // D=6, k=2, d=1 and SS=35−26−9=0.
    k = (n * xy - x * y) / D;
    d = (y - k * x) / n;
    // At the least-squares solution, the normal equations reduce Σ(v − k·u − d)² to this
    // expression, so no second pass over the points is needed.
    SS = yy - k * xy - d * y;
    return true;
  }
};

// Coarse-to-fine search for a conic map's apex. Around each centre it tries a 5 x 5 grid of
// candidates, fits latitude as a line in the distance from the candidate and longitude as a line
// in the angle around it, keeps the lowest error, and halves the spacing. The result is ordered
// apex x, apex y, latitude slope, latitude intercept, longitude slope, longitude intercept, the
// order in which the plain conic formulas read C.
std::array<double, 6> PlainConicSearch(const TCalibData& D, int64_t W, int64_t H) {
  // The bounds start at W and H rather than at the first point. With W = H = 0, as
  // BM_ConicRefit_PlainLoop passes, MinX and MinY stay 0 for non-negative pixels, so the first
  // centre is half the largest x and y.
  int64_t MinX = W, MaxX = 0, MinY = H, MaxY = 0;
  for (int32_t i = 0; i < D.NumCalQuads; ++i) {
    MinX = std::min<int64_t>(MinX, D.CalQuads[static_cast<size_t>(i)].MapX);
    MaxX = std::max<int64_t>(MaxX, D.CalQuads[static_cast<size_t>(i)].MapX);
    MinY = std::min<int64_t>(MinY, D.CalQuads[static_cast<size_t>(i)].MapY);
    MaxY = std::max<int64_t>(MaxY, D.CalQuads[static_cast<size_t>(i)].MapY);
  }
  int64_t cx = (MinX + MaxX) / 2, cy = (MinY + MaxY) / 2;
  double Best = 1e10;
  std::array<double, 6> Pars{};
  // Integer halving gives Step = 1000000, 500000, …, 3, 1: 20 passes of 25 candidates, each over
  // all control points.
  for (int64_t Step = 1000000; Step > 0; Step /= 2) {
    // If no candidate in this pass beats Best, the centre stays put. Best carries over between
    // passes, so a candidate must beat every earlier one, not only this pass's.
    int64_t bx = cx, by = cy;
    for (int64_t i = -2; i <= 2; ++i) {
      for (int64_t j = -2; j <= 2; ++j) {
        // i = j = 0 re-tests the current centre itself.
        const int64_t x0 = cx + i * Step, y0 = cy + j * Step;
        TLineSums Lat, Long;
        for (int32_t q = 0; q < D.NumCalQuads; ++q) {
          const TCalQuad& Q = D.CalQuads[static_cast<size_t>(q)];
          const double dx = static_cast<double>(Q.MapX - x0), dy = static_cast<double>(Q.MapY - y0);
          Lat.Add(std::sqrt(dx * dx + dy * dy), Q.Latitude);
          // Longitude is fitted against atan(dx/dy), the angle around the apex. Points on the
          // apex's own row are left out of this fit because dy would be zero there.
          if (Q.MapY != y0) Long.Add(std::atan(dx / dy), Q.Longitude);
        }
        double C2 = 0, C3 = 0, C4 = 0, C5 = 0, SSLat = 0, SSLong = 0;
        // A candidate that gives either fit no spread is skipped and cannot become the best.
        if (!Lat.Fit(C2, C3, SSLat) || !Long.Fit(C4, C5, SSLong)) continue;
        // Worked example: SSLat = 0.3 and SSLong = 0.4 give Error = 0.09 + 0.16 = 0.25.
        const double Error = SSLat * SSLat + SSLong * SSLong;
        if (Error < Best) {
          Best = Error;
          Pars = {static_cast<double>(x0), static_cast<double>(y0), C2, C3, C4, C5};
          bx = x0;
          by = y0;
        }
      }
    }
    // The next, finer pass is centred on this pass's winner.
    cx = bx;
    cy = by;
  }
  // If no candidate ever fits, Pars stays all zero.
  return Pars;
}

BENCHMARK_CAPTURE(Refit_Vexa, Conic, cmConicConformal)->Unit(benchmark::kMillisecond);

void BM_ConicRefit_PlainLoop(benchmark::State& State) {
  const TCalibData D = ControlPoints();
  for (auto _ : State) {
    benchmark::DoNotOptimize(PlainConicSearch(D, 0, 0));
  }
}
BENCHMARK(BM_ConicRefit_PlainLoop)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- conversions

struct TConversionData {
  // Parallel arrays: entry i of x and y is one test pixel, and entry i of Lat and Long is one test
  // position, drawn separately from the pixel.
  std::vector<int32_t> x, y;
  std::vector<double> Lat, Long;
};

/// 10^6 pixels of the image and positions of the map's area.
const TConversionData& Conversions() {
  // Built on first use only. ForEachPosition and ForEachPixel call this before their timed loops,
  // so generating the data stays outside the measurement.
  static const TConversionData C = [] {
    TConversionData T;
    bench::TValues V(11);
    for (size_t i = 0; i < kConversions; ++i) {
      T.x.push_back(RoundToInt32(1000 + 1990 * V.Next()));
      T.y.push_back(RoundToInt32(800 + 1590 * V.Next()));
      // Positions are centred on 48.0 and 16.5, close to the 48.016 and 16.4936 that ControlPoints
      // gives at the map centre.
      T.Lat.push_back(48.0 + 1.9 * V.Next());
      T.Long.push_back(16.5 + 2.9 * V.Next());
    }
    return T;
  }();
  return C;
}

void ItemsProcessed(benchmark::State& State) {
  // One item is one pixel or position, even though a ToPosition item computes both latitude and
  // longitude.
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(kConversions));
}

/// A map of the model, and the same calibration's core for the parameters.
struct TModelMap {
  // Owner is declared before Map because members are constructed in declaration order, and Map's
  // initializer takes Owner's address.
  TComponent Owner{nullptr};
  TGeoMap* Map;
  // A second calibration core, fitted from the same data and model; the plain and PROJ comparisons
  // read their parameters from it.
  TCalibration Cal;

  explicit TModelMap(TCalibModel Model) : Map(new TGeoMap(&Owner)) {
    TCalibData D = ControlPoints();
    // For UTM, the geographic values are replaced by grid metres, with easting in Longitude and
    // northing in Latitude. For example, pixel (1000, 800) gets easting 543400 and northing
    // 5338000.
    if (Model == cmUTM) {
      // Pixel (x, y) at easting 520000 + 25x − 2y, northing 5360000 − 2x − 25y.
      for (size_t i = 0; i < static_cast<size_t>(D.NumCalQuads); ++i) {
        TCalQuad& Q = D.CalQuads[i];
        Q.Longitude = 520000.0 + 25.0 * Q.MapX - 2.0 * Q.MapY;
        Q.Latitude = 5360000.0 - 2.0 * Q.MapX - 25.0 * Q.MapY;
      }
      D.UTMZone = 33;
    }
    // The parabolic model is calibrated from the graticule alone, so the control points are
    // dropped before the lines are added.
    if (Model == cmParabolicIp) {
      D.NumCalQuads = 0;
      AddGraticule(D);
    }
    Map->SetCalibModel(Model);
    Map->SetCalibData(D);
    // Cal takes the map's stored data and is refitted on its own, so its parameters come from the
    // same input as the map's.
    Cal.Data = Map->CalibData();
    Cal.Model = Model;
    Cal.RefitAll(0, 0);
  }
};

template <class TCall>
void ForEachPosition(benchmark::State& State, const TCall& Call) {
  const TConversionData& C = Conversions();
  for (auto _ : State) {
    // x and y are reset for each item, so a call that leaves them untouched adds 0. Sum is 64-bit
    // because 10^6 items of x + y, each up to about 3600, can pass the 32-bit limit.
    int64_t Sum = 0;
    for (size_t i = 0; i < kConversions; ++i) {
      int32_t x = 0, y = 0;
      Call(C.Lat[i], C.Long[i], x, y);
      Sum += x + y;
    }
    // Consuming Sum once per iteration keeps every conversion live without a barrier on each item.
    benchmark::DoNotOptimize(Sum);
  }
  ItemsProcessed(State);
}

template <class TCall>
void ForEachPixel(benchmark::State& State, const TCall& Call) {
  const TConversionData& C = Conversions();
  for (auto _ : State) {
    double Sum = 0;
    for (size_t i = 0; i < kConversions; ++i) {
      Sum += Call(C.x[i], C.y[i]);
    }
    benchmark::DoNotOptimize(Sum);
  }
  ItemsProcessed(State);
}

void ToPixel_Vexa(benchmark::State& State, TCalibModel Model) {
  TModelMap M(Model);
  // The map is built before ForEachPosition's timed loop, so only CalcPixelCoords is measured.
  ForEachPosition(State, [&](double Lat, double Long, int32_t& x, int32_t& y) { M.Map->CalcPixelCoords(Lat, Long, x, y); });
}

void ToPosition_Vexa(benchmark::State& State, TCalibModel Model) {
  TModelMap M(Model);
  ForEachPixel(State, [&](int32_t x, int32_t y) {
    bool Valid = false;
    // Both coordinates are computed for each pixel; Valid is ignored.
    return M.Map->CalcLatitude(x, y, Valid) + M.Map->CalcLongitude(x, y, Valid);
  });
}

using bench::TProj;

void BM_UTMToPixel_PROJ(benchmark::State& State) {
  TModelMap M(cmUTM);
  // R maps a (first, second) pair to a pixel as x = R0 + R1·first + R2·second and y = R3 +
  // R4·first + R5·second. The UTM data stored northing first and easting second, so PROJ's
  // northing and easting go into those places.
  const auto& R = M.Cal.EquRectSPPL();
  TProj Proj("+proj=utm +zone=33 +ellps=WGS84");
  ForEachPosition(State, [&](double Lat, double Long, int32_t& x, int32_t& y) {
    // proj_coord takes longitude first, and PROJ's utm works in radians, hence Long·kDeg before
    // Lat·kDeg. enu.e and enu.n come back as easting and northing in metres.
    const PJ_COORD c = proj_trans(Proj.P(), PJ_FWD, proj_coord(Long * kDeg, Lat * kDeg, 0, 0));
    x = RoundToInt32(R[0] + R[1] * c.enu.n + R[2] * c.enu.e);
    y = RoundToInt32(R[3] + R[4] * c.enu.n + R[5] * c.enu.e);
  });
}

void BM_UTMToPosition_PROJ(benchmark::State& State) {
  TModelMap M(cmUTM);
  // E gives northing from E0–E2 and easting from E3–E5, matching the Latitude and Longitude slots
  // of the UTM data.
  const auto& E = M.Cal.EquRectPLSP();
  TProj Proj("+proj=utm +zone=33 +ellps=WGS84");
  ForEachPixel(State, [&](int32_t x, int32_t y) {
    // The inverse takes easting, then northing, and returns lp.phi and lp.lam in radians, which
    // are converted back to degrees.
    const PJ_COORD c = proj_trans(Proj.P(), PJ_INV, proj_coord(E[3] + E[4] * x + E[5] * y, E[0] + E[1] * x + E[2] * y, 0, 0));
    return c.lp.phi / kDeg + c.lp.lam / kDeg;
  });
}

/// Plain evaluations of the models' formulas with the fitted parameters.
void ToPixel_Plain(benchmark::State& State, TCalibModel Model) {
  TModelMap M(Model);
  const TCalibration& Cal = M.Cal;
  const auto Round = [](double px, double py, int32_t& x, int32_t& y) {
    x = RoundToInt32(px);
    y = RoundToInt32(py);
  };
  // This function is registered only for the four models below; any other model falls to default
  // and runs no loop.
  switch (Model) {
    case cmEquiRect: {
      const auto R = Cal.EquRectSPPL();
      ForEachPosition(State, [&](double f, double l, int32_t& x, int32_t& y) {
        Round(R[0] + R[1] * f + R[2] * l, R[3] + R[4] * f + R[5] * l, x, y);
      });
      break;
    }
    case cmBiquadraticPn: {
      // Twelve parameters: S0–S5 give x and S6–S11 give y, each over the basis 1, f, l, f², f·l,
      // l².
      const auto S = Cal.CalParsSPPL();
      ForEachPosition(State, [&](double f, double l, int32_t& x, int32_t& y) {
        Round(S[0] + S[1] * f + S[2] * l + S[3] * f * f + S[4] * f * l + S[5] * l * l,
              S[6] + S[7] * f + S[8] * l + S[9] * f * f + S[10] * f * l + S[11] * l * l, x, y);
      });
      break;
    }
    case cmMillerCylindrical: {
      const auto P = Cal.MillercylPar();
      ForEachPosition(State, [&](double f, double l, int32_t& x, int32_t& y) {
        // The Miller cylindrical form: y = P0·ln tan(π/4 + 0.4·φ) + P1 and x = P2·λ + P3, with φ
        // and λ in radians.
        Round(P[2] * l * kDeg + P[3], P[0] * std::log(std::tan(0.4 * f * kDeg + kPi / 4)) + P[1], x, y);
      });
      break;
    }
    case cmConicConformal: {
      const auto C = Cal.ConicPars();
      ForEachPosition(State, [&](double f, double l, int32_t& x, int32_t& y) {
        // Inverts longitude = C4·atan(dx/dy) + C5 to get t = dx/dy, and latitude = C2·r + C3 to
        // get the radius r. It then splits r into dy = r/√(1+t²) and dx = dy·t.
        const double t = std::tan((l - C[5]) / C[4]);
        double dy = (f - C[3]) / C[2] / std::sqrt(1 + t * t);
        // Negative latitudes are placed on the other side of the apex.
        if (f < 0) dy = -dy;
        Round(C[0] + dy * t, C[1] + dy, x, y);
      });
      break;
    }
    default:
      break;
  }
}

void ToPosition_Plain(benchmark::State& State, TCalibModel Model) {
  TModelMap M(Model);
  const TCalibration& Cal = M.Cal;
  switch (Model) {
    case cmEquiRect: {
      // Latitude comes from E0–E2 and longitude from E3–E5; the two are summed, as in
      // ToPosition_Vexa.
      const auto E = Cal.EquRectPLSP();
      ForEachPixel(State, [&](double x, double y) { return E[0] + E[1] * x + E[2] * y + E[3] + E[4] * x + E[5] * y; });
      break;
    }
    case cmBiquadraticPn: {
      // P0–P5 give latitude and P6–P11 give longitude, each over 1, x, y, x², x·y, y².
      const auto P = Cal.CalParsPLSP();
      ForEachPixel(State, [&](double x, double y) {
        return P[0] + P[1] * x + P[2] * y + P[3] * x * x + P[4] * x * y + P[5] * y * y + P[6] + P[7] * x + P[8] * y +
               P[9] * x * x + P[10] * x * y + P[11] * y * y;
      });
      break;
    }
    case cmMillerCylindrical: {
      const auto P = Cal.MillercylPar();
      ForEachPixel(State, [&](double x, double y) {
        // Undoes the forward Miller formula: exp and atan turn (y − P1)/P0 back into the tangent's
        // angle, and the longitude term inverts x = P2·λ + P3.
        return 143.2394487827058 * (std::atan(std::exp((y - P[1]) / P[0])) - kPi / 4) + (x - P[3]) / P[2] / kDeg;
      });
      break;
    }
    case cmConicConformal: {
      const auto C = Cal.ConicPars();
      // Latitude is linear in the distance from the apex (C0, C1) and longitude is linear in
      // atan(dx/dy), the forms PlainConicSearch fits.
      ForEachPixel(State, [&](double x, double y) {
        return C[2] * std::sqrt((x - C[0]) * (x - C[0]) + (y - C[1]) * (y - C[1])) + C[3] +
               C[4] * std::atan((x - C[0]) / (y - C[1])) + C[5];
      });
      break;
    }
    default:
      break;
  }
}

BENCHMARK_CAPTURE(ToPixel_Vexa, UTM, cmUTM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTMToPixel_PROJ)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Vexa, UTM, cmUTM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTMToPosition_PROJ)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Vexa, EquiRect, cmEquiRect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Plain, EquiRect, cmEquiRect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Vexa, EquiRect, cmEquiRect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Plain, EquiRect, cmEquiRect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Vexa, Biquadratic, cmBiquadraticPn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Plain, Biquadratic, cmBiquadraticPn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Vexa, Biquadratic, cmBiquadraticPn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Plain, Biquadratic, cmBiquadraticPn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Vexa, Miller, cmMillerCylindrical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Plain, Miller, cmMillerCylindrical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Vexa, Miller, cmMillerCylindrical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Plain, Miller, cmMillerCylindrical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Vexa, Conic, cmConicConformal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPixel_Plain, Conic, cmConicConformal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Vexa, Conic, cmConicConformal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Plain, Conic, cmConicConformal)->Unit(benchmark::kMillisecond);

// The graticule model: its plain form is the same search over arrays.
struct TPlainGraticule {
  // One graticule line as a quadratic: it gives y from x for a parallel and x from y for a
  // meridian, which is how Position reads it.
  struct TRow {
    bool Parallel;
    double Value, k0, k1, k2;
    double At(double t) const { return k0 + k1 * t + k2 * t * t; }
  };
  std::vector<TRow> Rows;

  // Indices start at 1. For each r, element 1 equal to 1.0 marks a parallel, element 2 is the
  // line's value, and elements 3–5 are the quadratic's coefficients.
  explicit TPlainGraticule(const TMatrix& G) {
    for (int32_t r = 1; r <= G.NrOfRows(); ++r) {
      Rows.push_back({G.Elem(1, r) == 1.0, G.Elem(2, r), G.Elem(3, r), G.Elem(4, r), G.Elem(5, r)});
    }
  }
  template <class TKey>
  void TwoNearest(bool Parallel, const TKey& Key, size_t& a, size_t& b) const {
    double da = INFINITY, db = INFINITY;
    for (size_t i = 0; i < Rows.size(); ++i) {
      if (Rows[i].Parallel != Parallel) continue;
      const double d = Key(Rows[i]);
      if (d < da) {
        b = a;
        db = da;
        a = i;
        da = d;
      } else if (d < db) {
        b = i;
        db = d;
      }
    }
  }
  // Latitude searches the parallels at the pixel's x and measures the distance in y; longitude
  // does the same with meridians, axes swapped. The result interpolates linearly between the two
  // nearest lines and extends beyond them: 47.2 at y = 100 and 47.0 at y = 200 give 47.12 at y =
  // 140.
  double Position(bool Latitude, double x, double y) const {
    const double Along = Latitude ? x : y, Across = Latitude ? y : x;
    size_t a = 0, b = 0;
    TwoNearest(Latitude, [&](const TRow& R) { return std::fabs(Across - R.At(Along)); }, a, b);
    const double fa = Rows[a].At(Along), fb = Rows[b].At(Along);
    return Rows[b].Value + (Rows[a].Value - Rows[b].Value) * (Across - fb) / (fa - fb);
  }
  // Takes the two meridians and the two parallels nearest in value and blends each pair's
  // coefficients into one line at the requested position. It then alternates y from the blended
  // parallel and x from the blended meridian, 15 times from x = 500, with no convergence test.
  void Pixel(double Lat, double Long, int32_t& x, int32_t& y) const {
    size_t b = 0, d = 0, f = 0, h = 0;
    TwoNearest(false, [&](const TRow& R) { return std::fabs(R.Value - Long); }, b, d);
    TwoNearest(true, [&](const TRow& R) { return std::fabs(R.Value - Lat); }, f, h);
    // t = 1 gives A's coefficients and t = 0 gives B's; the result's flag and value are never
    // read.
    const auto Mix = [](const TRow& A, const TRow& B, double t) {
      return TRow{false, 0, B.k0 + (A.k0 - B.k0) * t, B.k1 + (A.k1 - B.k1) * t, B.k2 + (A.k2 - B.k2) * t};
    };
    const TRow P = Mix(Rows[f], Rows[h], (Lat - Rows[h].Value) / (Rows[f].Value - Rows[h].Value));
    const TRow M = Mix(Rows[b], Rows[d], (Long - Rows[d].Value) / (Rows[b].Value - Rows[d].Value));
    double px = 500, py = 0;
    for (int i = 0; i < 15; ++i) {
      py = P.At(px);
      px = M.At(py);
    }
    x = RoundToInt32(px);
    y = RoundToInt32(py);
  }
};

void BM_ParabolicToPixel_Plain(benchmark::State& State) {
  TModelMap M(cmParabolicIp);
  // Built from Cal's graticule matrix, so both forms start from the same fitted lines.
  const TPlainGraticule G(M.Cal.GratMat());
  ForEachPosition(State, [&](double Lat, double Long, int32_t& x, int32_t& y) { G.Pixel(Lat, Long, x, y); });
}

void BM_ParabolicToPosition_Plain(benchmark::State& State) {
  TModelMap M(cmParabolicIp);
  const TPlainGraticule G(M.Cal.GratMat());
  ForEachPixel(State, [&](double x, double y) { return G.Position(true, x, y) + G.Position(false, x, y); });
}

BENCHMARK_CAPTURE(ToPixel_Vexa, Parabolic, cmParabolicIp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParabolicToPixel_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPosition_Vexa, Parabolic, cmParabolicIp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParabolicToPosition_Plain)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- reading

/// A full calibration file: 25 lines of 10 points, 200 control points.
const std::string& FullCalibration() {
  // Built once per process: the map's own writer fills a temporary file, which is read into memory
  // and deleted, so the reading benchmarks parse from memory.
  static const std::string Text = [] {
    TCalibData D = ControlPoints();
    AddGraticule(D);
    D.UTMZone = 33;
    const std::string Path = (std::filesystem::temp_directory_path() / "vexa_bench_geomap.xml").string();
    TTextWriter Out;
    Out.Rewrite(Path);
    // "full" is the same name the readers below pass to ParseCalibData and LoadCalDataFromXML.
    WriteRawCalDataToOpenXMLFile(Out, true, "full", D, cmBiquadraticPn);
    Out.Close();
    TMemoryStream S;
    S.LoadFromFile(Path);
    std::filesystem::remove(Path);
    return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
  }();
  return Text;
}

void Bytes(benchmark::State& State) {
  // The byte count is the calibration text's length, so the rate reads as bytes of calibration per
  // second.
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(FullCalibration().size()));
}

void BM_ReadCalibration_ParseCalibData(benchmark::State& State) {
  const std::string& Text = FullCalibration();
  TMemoryStream S;
  // The stream is filled once outside the loop; each iteration rewinds it so the parse starts at
  // the first byte again.
  S.Write(Text.data(), static_cast<int64_t>(Text.size()));
  TCalibData D;
  // D and Model are reused and overwritten by each parse.
  TCalibModel Model = cmUndefined;
  for (auto _ : State) {
    S.Seek(0, soBeginning);
    benchmark::DoNotOptimize(ParseCalibData(&S, "full", D, Model));
  }
  Bytes(State);
}
BENCHMARK(BM_ReadCalibration_ParseCalibData)->Unit(benchmark::kMicrosecond);

/// The same read by the map, with the graticule and the model refitted.
void BM_ReadCalibration_TGeoMap(benchmark::State& State) {
  const std::string& Text = FullCalibration();
  TMemoryStream S;
  S.Write(Text.data(), static_cast<int64_t>(Text.size()));
  TGeoMap Map(nullptr);
  for (auto _ : State) {
    S.Seek(0, soBeginning);
    benchmark::DoNotOptimize(Map.LoadCalDataFromXML(&S, "full"));
  }
  Bytes(State);
}
BENCHMARK(BM_ReadCalibration_TGeoMap)->Unit(benchmark::kMicrosecond);

/// Every number of "[a,b,...] " items.
void ReadItems(const char* s, std::vector<double>& Values) {
  const char* End = s + std::strlen(s);
  for (const char* p = s; p < End; ++p) {
    if (*p == '[' || *p == ',') {
      double v = 0;
      // Parses the number right after each '[' or ','. from_chars skips no blanks, so an item must
      // follow its delimiter directly or it is read as 0.
      const auto r = std::from_chars(p + 1, End, v);
      Values.push_back(v);
      // r.ptr is the first character after the number, so with the loop's ++p the scan resumes
      // there. If no number parses, r.ptr is p + 1 and the scan just moves on. For example,
      // "[1.5,2] " yields 1.5 and 2.
      p = r.ptr - 1;
    }
  }
}

void BM_ReadCalibration_Libxml2(benchmark::State& State) {
  const std::string& Text = FullCalibration();
  std::vector<double> Values;
  for (auto _ : State) {
    Values.clear();
    xmlDocPtr Doc = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), "c.xml", nullptr, 0);
    xmlNodePtr Root = xmlDocGetRootElement(Doc);
    for (const char* Name : {"id", "model", "map", "caption"}) {
      // xmlGetProp returns a copy that the caller frees; here each one is freed unread.
      xmlFree(xmlGetProp(Root, reinterpret_cast<const xmlChar*>(Name)));
    }
    for (xmlNodePtr N = Root->children; N != nullptr; N = N->next) {
      // The whitespace text between elements is skipped.
      if (N->type != XML_ELEMENT_NODE) continue;
      for (const char* Name : {"type", "value", "npoints"}) {
        // Only the attributes present on the element are converted and stored.
        if (xmlChar* A = xmlGetProp(N, reinterpret_cast<const xmlChar*>(Name))) {
          double v = 0;
          const char* a = reinterpret_cast<const char*>(A);
          std::from_chars(a, a + std::strlen(a), v);
          Values.push_back(v);
          xmlFree(A);
        }
      }
      // The element's whole text content is scanned for bracketed lists of numbers.
      xmlChar* Content = xmlNodeGetContent(N);
      ReadItems(reinterpret_cast<const char*>(Content), Values);
      xmlFree(Content);
    }
    xmlFreeDoc(Doc);
    benchmark::DoNotOptimize(Values.data());
  }
  Bytes(State);
}
BENCHMARK(BM_ReadCalibration_Libxml2)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- map image

/// A JPEG of 2000 x 1500 pixels (3 000 000, the largest map image) with
/// some detail.
const std::string& MapImage() {
  // Written once per process; the JPEG stays in the temporary directory for both image benchmarks.
  static const std::string Path = [] {
    TBitmap B;
    B.SetSize(2000, 1500);
    bench::TValues V(3);
    for (int32_t y = 0; y < B.Height(); ++y) {
      uint32_t* Row = B.ScanLine(y);
      for (int32_t x = 0; x < B.Width(); ++x) {
        const auto Noise = static_cast<uint32_t>(64 * (V.Next() + 0.5));
        // Alpha is opaque; red and green repeat the low byte of x and y, and blue carries the
        // noise.
        Row[x] = 0xFF000000u | ((static_cast<uint32_t>(x) & 0xFF) << 16) | ((static_cast<uint32_t>(y) & 0xFF) << 8) | Noise;
      }
    }
    TJPEGImage J;
    J.Assign(B);
    const std::string P = (std::filesystem::temp_directory_path() / "vexa_bench_geomap.jpg").string();
    J.SaveToFile(P);
    return P;
  }();
  return Path;
}

void BM_MapImage_SetMapImgName(benchmark::State& State) {
  TGeoMap Map(nullptr);
  for (auto _ : State) {
    Map.SetMapImgName(MapImage());
    // The same file name is passed on every iteration; reading the width keeps the call live.
    benchmark::DoNotOptimize(Map.MapImgWidth());
  }
}
BENCHMARK(BM_MapImage_SetMapImgName)->Unit(benchmark::kMillisecond);

void BM_MapImage_TJPEGImage(benchmark::State& State) {
  for (auto _ : State) {
    // A fresh TJPEGImage on each iteration, so every iteration loads from the file.
    TJPEGImage J;
    J.LoadFromFile(MapImage());
    benchmark::DoNotOptimize(J.Width());
  }
}
BENCHMARK(BM_MapImage_TJPEGImage)->Unit(benchmark::kMillisecond);

}  // namespace
