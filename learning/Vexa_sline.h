#pragma once
/// @file
/// Unit Vexa_sline: a straight line of the plane, A·x + B·y + C = 0.
///
/// ```cpp
/// vexa::TSLine line(nullptr);
/// line.LineFrom2Points(0, 0, 2, 2);          // A = −2, B = 2, C = 0
/// double x1, y1, x2, y2;
/// line.ClipBox(0, 0, 1, 1, x1, y1, x2, y2);  // (0, 0) and (1, 1)
/// ```
///
/// Errors are EVexaSLineError with the bare messages below (no component
/// prefix); the line is unchanged after every error.

#include <cstdint>

#include "foundation/Vexa_errors.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// A straight line A·x + B·y + C = 0 (A and B never both 0).
class VEXA_API TSLine : public TComponent {
public:
  /// The line y = 0 (A = 0, B = 1, C = 0); SubstituteInf false.
  explicit TSLine(TComponent* AOwner);

  /// Copies A, B, C and SubstituteInf from another TSLine.
  void Assign(const TPersistent& Source) override;

  /// The parameters A, B and C of A·x + B·y + C = 0.
  ///@{
  double ParA() const { return FParA; }
  double ParB() const { return FParB; }
  double ParC() const { return FParC; }
  ///@}
  /// Raises "parameter A and B must not both be zero" when Value and B are both 0.
  void SetParA(double Value);
  /// Raises "parameter A and B must not both be zero" when Value and A are both 0.
  void SetParB(double Value);
  /// Sets C (any value).
  void SetParC(double Value);
  /// When true, CalcX and CalcY divide by 1e−100 instead of a zero divisor.
  ///@{
  bool SubstituteInf() const { return FSubstInf; }
  void SetSubstituteInf(bool Value) { FSubstInf = Value; }
  ///@}

  /// Direction of the vector (B, −A) in radians, 0 ≤ angle < 2π.
  double Direction() const;
  /// −A/B; raises "slope is infinite" when B = 0.
  double Slope() const;
  /// −C/B; raises "cannot calculate intercept (line is parallel to y axis)" when B = 0.
  double Intercept() const;

  /// The line through two points; false (line unchanged) when they are equal.
  bool LineFrom2Points(double P1X, double P1Y, double P2X, double P2Y);
  /// The line through (px, py) at the angle (radians) to the x axis.
  void LineThroughPoint(double px, double py, double angle);
  /// The line y = k·x + d.
  void LineFromSlopeIcpt(double k, double d);
  /// The line through (px, py) perpendicular to OtherLine (which may be this line).
  void NormalLine(double px, double py, const TSLine& OtherLine);
  /// The line through (px, py) parallel to OtherLine (which may be this line).
  void ParallelLine(double px, double py, const TSLine& OtherLine);

  /// k = −A/B, d = −C/B; raises "cannot convert to k-d-form if ParB is zero".
  void CalcKDForm(double& k, double& d) const;
  /// x at y; raises "cannot calculate x" when A = 0 unless SubstituteInf.
  double CalcX(double y) const;
  /// y at x; raises "cannot calculate y" when B = 0 unless SubstituteInf.
  double CalcY(double x) const;
  /// Signed distance (A·px + B·py + C)/√(A² + B²).
  double Distance(double px, double py) const;
  /// The crossing point; false (x, y untouched) for parallel lines.
  bool InterSection(const TSLine& OtherLine, double& x, double& y) const;
  /// Angle between the lines in radians, 0 … π/2.
  double AngleBetweenLines(const TSLine& OtherLine) const;
  /// End points of the part of the line inside the box with the lower-left
  /// corner (bllx, blly) and the upper-right corner (burx, bury), edges
  /// included. The edges are tried in the order left, right, bottom, top;
  /// the first two distinct points found are (x1, y1) and (x2, y2). A line
  /// that only touches a corner gives true with both ends at the corner. No
  /// point (also for a reversed box): false, outputs unchanged.
  bool ClipBox(double bllx, double blly, double burx, double bury, double& x1, double& y1, double& x2,
               double& y2) const;

private:
  double XAt(double y, bool Substitute) const;
  double YAt(double x, bool Substitute) const;

  double FParA = 0.0;
  double FParB = 1.0;
  double FParC = 0.0;
  bool FSubstInf = false;
};

}  // namespace vexa
