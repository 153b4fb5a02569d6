#pragma once
// Internal to the curve-fit unit (not installed): the parts of TCurveFit
// shared by its implementation files.

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "analysis/Vexa_math2.h"
#include "fundora/Vexa_vexabase.h"

namespace vexa {

/// Sums of the deviations u = x − sx, v = y − sy from a fixed shift (the
/// first point entered); reversible like the raw sums.
struct TCurveFit::TShifted {
  bool HasShift = false;
  double sx = 0, sy = 0;
  double Su = 0, Sv = 0, Suu = 0, Svv = 0, Suv = 0, Su2v = 0, Suv2 = 0, Su3 = 0, Sv3 = 0, Sdd = 0;
};

/// The merged points of the splines with their coefficients.
struct TCurveFit::TSplineCache {
  TDoubleArray X, Y;                 // sorted, distinct x; mean y per x
  TDoubleArray Deriv2;               // second derivatives of the cubic spline
  TDoubleArray SX;                   // knots of the smoothed spline
  TDoubleArray A, B, C, D;           // its pieces
};

namespace curvefit_detail {

inline constexpr double kLargest = std::numeric_limits<double>::max();
inline constexpr double kTiny = 1e-30;

/// Straight line v = d + k·u by least squares on the data centred at their
/// means; r2 as the coefficient of determination (1 when v has no spread).
/// False when all u are equal.
struct TLineFit {
  double k = 0, d = 0, r2 = 0;
};
bool CentredLine(std::span<const double> u, std::span<const double> v, TLineFit& Fit);

/// Parabola v = k0 + k1·u + k2·u² on centred data; Singular when the 3 × 3
/// system has no unique solution (c2 or c1 set to 0).
struct TParabolaFit {
  double k0 = 0, k1 = 0, k2 = 0, r2 = 0;
  bool Singular = false;
};
TParabolaFit CentredParabola(std::span<const double> u, std::span<const double> v);

/// r² from the correlation of a and b as CorrCoeff forms it (0 for n ≤ 2 or
/// without spread), computed on centred values.
double SquaredCorrelation(std::span<const double> a, std::span<const double> b);

}  // namespace curvefit_detail
}  // namespace vexa
