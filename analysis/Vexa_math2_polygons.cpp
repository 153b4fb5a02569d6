// Polygon geometry of Vexa_math2.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "foundation/Vexa_math1.h"

namespace vexa {

namespace {

constexpr double kPi = 3.141592653589793;

/// Coordinates as doubles; integer differences are formed in 64 bits.
double Dx(const TPoint& a, const TPoint& b) { return static_cast<double>(int64_t{a.X} - int64_t{b.X}); }
double Dy(const TPoint& a, const TPoint& b) { return static_cast<double>(int64_t{a.Y} - int64_t{b.Y}); }
double Dx(const TPointDouble& a, const TPointDouble& b) { return a.X - b.X; }
double Dy(const TPointDouble& a, const TPointDouble& b) { return a.Y - b.Y; }

// Returns the new point count. Only neighbouring duplicates are removed; the last point is not
// compared with the first. The first and last points are never dropped as collinear.
template <class P>
int32_t Reduce(std::vector<P>& Polygon) {
  // 1. Points equal to their predecessor go.
  std::vector<P> Kept;
  Kept.reserve(Polygon.size());
  for (size_t i = 0; i < Polygon.size(); ++i) {
    if (i == 0 || !(Polygon[i] == Polygon[i - 1])) {
      Kept.push_back(Polygon[i]);
    }
  }
  // 2. Collinear middle points (turn-back spikes included), all decided
  //    before any is removed.
  std::vector<bool> Drop(Kept.size(), false);
  for (size_t m = 1; m + 1 < Kept.size(); ++m) {
    const P& a = Kept[m - 1];
    const P& b = Kept[m];
    const P& c = Kept[m + 1];
    if (a.X == b.X) {
      Drop[m] = b.X == c.X;
    } else if (b.X == c.X) {
      Drop[m] = b.Y == c.Y;
    } else {
      Drop[m] = std::fabs(Dy(a, b) / Dx(a, b) - Dy(b, c) / Dx(b, c)) < 1e-10;
    }
  }
  std::vector<P> Result;
  Result.reserve(Kept.size());
  for (size_t i = 0; i < Kept.size(); ++i) {
    if (!Drop[i]) {
      Result.push_back(Kept[i]);
    }
  }
  Polygon.swap(Result);
  return static_cast<int32_t>(Polygon.size());
}

/// The sign value of one edge for PointIsInsidePolygon.
int EdgeSign(double x, double y, TPointDouble A, TPointDouble B) {
  if (y == A.Y && y == B.Y) {
    return (x >= std::min(A.X, B.X) && x <= std::max(A.X, B.X)) ? 0 : 1;
  }
  if (A.Y > B.Y) {
    std::swap(A, B);
  }
  if (x == A.X && y == A.Y) {
    return 0;
  }
  if (y <= A.Y || y > B.Y) {
    return 1;
  }
  const double d = (A.X - x) * (B.Y - y) - (A.Y - y) * (B.X - x);
  return d > 0 ? -1 : (d < 0 ? 1 : 0);
}

double Cross(const TPointDouble& O, const TPointDouble& A, const TPointDouble& B) {
  return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
}

double DegToRad(double Degrees) { return Degrees * kPi / 180.0; }

}  // namespace

int32_t ReducePolygon(std::vector<TPoint>& Polygon) { return Reduce(Polygon); }

int32_t ReducePolygon(TPDblArray& Polygon) { return Reduce(Polygon); }

bool PointIsInsidePolygon(double x, double y, const TPDblArray& Polygon) {
  const size_t n = Polygon.size();
  if (n < 3 || std::isnan(x) || std::isnan(y)) {
    return false;
  }
  // Each crossing flips the sign, so a final 1 means an odd count, i.e. inside. A 0 means on the
  // boundary, which ends the loop and yields false.
  int Product = -1;
  for (size_t i = 0; i < n && Product != 0; ++i) {
    const TPointDouble& A = Polygon[i];
    const TPointDouble& B = Polygon[i + 1 < n ? i + 1 : 0];
    // Each vertex is checked once as A, unless the loop has already stopped on a boundary hit.
    if (std::isnan(A.X) || std::isnan(A.Y)) {
      return false;
    }
    Product *= EdgeSign(x, y, A, B);
  }
  return Product == 1;
}

bool PointIsInsideConvexHull(double x, double y, const TPDblArray& Hull) {
  const size_t n = Hull.size();
  if (n < 3) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    const TPointDouble& Prev = Hull[i == 0 ? n - 1 : i - 1];
    const TPointDouble& Cur = Hull[i];
    // The expression is the cross product (Cur−Prev)×(P−Prev). The point must lie strictly left of
    // every edge, so the hull must run counter-clockwise with y up, and points on an edge count as
    // outside.
    if (!((x - Prev.X) * (Prev.Y - Cur.Y) + (y - Prev.Y) * (Cur.X - Prev.X) > 0)) {
      return false;
    }
  }
  return true;
}

double PolygonArea(const TPDblArray& Polygon) {
  const size_t n = Polygon.size();
  if (n < 3) {
    return 0.0;
  }
  // Shoelace in the form Σ(xᵢ−xᵢ₊₁)(yᵢ+yᵢ₊₁)/2. The counter-clockwise unit square
  // (0,0),(1,0),(1,1),(0,1) gives terms 0, 0, 2 and closing 0, so the area is +1; clockwise order
  // gives a negative area.
  double Sum = (Polygon[n - 1].X - Polygon[0].X) * (Polygon[n - 1].Y + Polygon[0].Y);
  for (size_t i = 0; i + 1 < n; ++i) {
    Sum += (Polygon[i].X - Polygon[i + 1].X) * (Polygon[i].Y + Polygon[i + 1].Y);
  }
  return 0.5 * Sum;
}

double PolygonArea(const TPDblArray& Polygon, int32_t& NumIntersects) {
  const size_t n = Polygon.size();
  NumIntersects = 0;
  if (n < 3) {
    return 0.0;
  }
  // Adjacent edges share a vertex and count as meeting; the start value
  // offsets the n such pairs.
  int64_t Count = -static_cast<int64_t>(n);
  const TPointDouble& Last = Polygon[n - 1];
  const TPointDouble& First = Polygon[0];
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j + 1 < n; ++j) {
      Count += SegmentsIntersect(Polygon[i], Polygon[i + 1], Polygon[j], Polygon[j + 1]) ? 1 : 0;
    }
    // The closing edge is tested against every other edge, including its two neighbours, edges 0
    // and n−2. For a triangle, the three neighbour pairs cancel the start value of −3 to give 0.
    Count += SegmentsIntersect(Polygon[i], Polygon[i + 1], Last, First) ? 1 : 0;
  }
  NumIntersects = static_cast<int32_t>(std::clamp<int64_t>(Count, INT32_MIN, INT32_MAX));
  return PolygonArea(Polygon);
}

double PolygonLength(const TPDblArray& Polygon, bool Closed) {
  const size_t n = Polygon.size();
  double Length = 0.0;
  for (size_t i = 0; i + 1 < n; ++i) {
    Length += EuclideanDistance(Polygon[i], Polygon[i + 1]);
  }
  // The closing segment from the last point back to the first is included only when Closed is set.
  if (Closed && n > 0) {
    Length += EuclideanDistance(Polygon[0], Polygon[n - 1]);
  }
  return Length;
}

void OuterRectOfPolygon(const TPDblArray& Polygon, double& MinX, double& MinY, double& MaxX, double& MaxY) {
  MinX = MinY = MaxX = MaxY = 0.0;
  if (Polygon.empty()) {
    return;
  }
  MinX = MaxX = Polygon[0].X;
  MinY = MaxY = Polygon[0].Y;
  for (const TPointDouble& p : Polygon) {
    MinX = std::min(MinX, p.X);
    MaxX = std::max(MaxX, p.X);
    MinY = std::min(MinY, p.Y);
    MaxY = std::max(MaxY, p.Y);
  }
}

// Mode 0 keeps every step, Mode > 0 drops zero steps, and Mode 2 also merges runs. For example,
// steps (1,1), (2,2), (−1,−1) become (3,3) and (−1,−1): the slopes match, but the dot product of
// the third step with the group is negative.
int32_t ConvertToDiffPolygon(const TPDblArray& Polygon, TPDblArray& Diffs, int32_t Mode) {
  TPDblArray Result;
  const auto Direction = [](const TPointDouble& d) { return d.X == 0.0 ? 2147483647.0 : d.Y / d.X; };
  double GroupDirection = 0.0;
  for (size_t i = 1; i < Polygon.size(); ++i) {
    const TPointDouble d{Polygon[i].X - Polygon[i - 1].X, Polygon[i].Y - Polygon[i - 1].Y};
    if (Mode > 0 && d.X == 0.0 && d.Y == 0.0) {
      continue;
    }
    if (Mode == 2 && !Result.empty()) {
      TPointDouble& Group = Result.back();
      // Same direction value and the same way: a step back starts a new group.
      if (Direction(d) == GroupDirection && Group.X * d.X + Group.Y * d.Y > 0) {
        Group.X += d.X;
        Group.Y += d.Y;
        continue;
      }
    }
    Result.push_back(d);
    // The direction is recorded only when a new group starts. Vertical steps share the sentinel
    // value 2147483647, so all vertical steps compare equal.
    GroupDirection = Direction(d);
  }
  Diffs.swap(Result);
  return static_cast<int32_t>(Diffs.size());
}

int32_t ConvertFromDiffPolygon(const TPointDouble& Start, const TPDblArray& Diffs, TPDblArray& Polygon) {
  // Rebuilds points as running sums from Start, always giving one point more than there are diffs;
  // diffs merged in Mode 2 come back without their intermediate points.
  TPDblArray Result(Diffs.size() + 1);
  Result[0] = Start;
  for (size_t i = 1; i < Result.size(); ++i) {
    Result[i] = TPointDouble{Result[i - 1].X + Diffs[i - 1].X, Result[i - 1].Y + Diffs[i - 1].Y};
  }
  Polygon.swap(Result);
  return static_cast<int32_t>(Polygon.size());
}

double DistanceToPolygon(const TPointDouble& Point, const TPDblArray& Polygon, bool Closed) {
  const size_t n = Polygon.size();
  // An empty polygon, or a single point without Closed, returns the largest double.
  double Best = std::numeric_limits<double>::max();
  for (size_t i = 0; i + 1 < n; ++i) {
    Best = std::min(Best, DistanceToSegment(Point, Polygon[i], Polygon[i + 1]));
  }
  if (Closed && n > 0) {
    Best = std::min(Best, DistanceToSegment(Point, Polygon[n - 1], Polygon[0]));
  }
  return Best;
}

TPDblArray Convex2DHull(const TPDblArray& Points) {
  const size_t n = Points.size();
  // Inputs of up to three points are returned as they are, without filtering out non-finite
  // points.
  if (n < 4) {
    return Points;
  }
  // Centroid of all points: the hull is listed by ascending angle about it.
  TPDblArray Sorted;
  Sorted.reserve(n);
  double Cx = 0.0, Cy = 0.0;
  for (const TPointDouble& p : Points) {
    if (std::isfinite(p.X) && std::isfinite(p.Y)) {
      Sorted.push_back(p);
      Cx += p.X;
      Cy += p.Y;
    }
  }
  if (Sorted.empty()) {
    return {};
  }
  Cx /= static_cast<double>(Sorted.size());
  Cy /= static_cast<double>(Sorted.size());
  // Andrew's monotone chain; collinear points are not hull vertices.
  std::sort(Sorted.begin(), Sorted.end(),
            [](const TPointDouble& a, const TPointDouble& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
  // Exact duplicates are removed, because a repeated point would break the turn tests.
  Sorted.erase(std::unique(Sorted.begin(), Sorted.end()), Sorted.end());
  if (Sorted.size() < 3) {
    return Sorted;
  }
  TPDblArray Hull(2 * Sorted.size());
  size_t k = 0;
  for (const TPointDouble& p : Sorted) {
    // A cross product ≤ 0 pops both right turns and collinear points while building the lower hull
    // from left to right.
    while (k >= 2 && Cross(Hull[k - 2], Hull[k - 1], p) <= 0) {
      --k;
    }
    Hull[k++] = p;
  }
  // Lower keeps the upper pass from popping into the finished lower hull.
  const size_t Lower = k + 1;
  for (size_t i = Sorted.size() - 1; i-- > 0;) {
    while (k >= Lower && Cross(Hull[k - 2], Hull[k - 1], Sorted[i]) <= 0) {
      --k;
    }
    Hull[k++] = Sorted[i];
  }
  Hull.resize(k - 1);  // the last point repeats the first
  if (Hull.size() < 2) {
    return Hull;
  }
  std::vector<std::pair<double, TPointDouble>> ByAngle;
  ByAngle.reserve(Hull.size());
  for (const TPointDouble& p : Hull) {
    // The angle is taken about the centroid of all finite points, duplicates included. Adding π/2
    // and wrapping above 2π moves where the sequence starts; stable_sort keeps equal angles in
    // hull order.
    double Alpha = AngleToXAxis(p.X - Cx, p.Y - Cy) + kPi / 2;
    if (Alpha > 2 * kPi) {
      Alpha -= 2 * kPi;
    }
    ByAngle.emplace_back(Alpha, p);
  }
  std::stable_sort(ByAngle.begin(), ByAngle.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TPDblArray Result;
  Result.reserve(ByAngle.size());
  for (const auto& [Alpha, p] : ByAngle) {
    Result.push_back(p);
  }
  return Result;
}

// The result carries the units of R. For example, 1° of latitude with R = 6371 gives about 111.19.
double SphereGreatCircleDist(double R, double Lat1, double Long1, double Lat2, double Long2) {
  // Haversine: h = sin²(Δφ/2) + cos φ1 cos φ2 sin²(Δλ/2), angle 2·atan2(√h, √(1 − h)).
  // Keeps its digits at small distances, where arccos of the cosine form
  // returns 0 below a few centimetres at the Earth's radius.
  const double sp = std::sin(DegToRad(Lat2 - Lat1) / 2.0);
  const double sl = std::sin(DegToRad(Long2 - Long1) / 2.0);
  // Clamping keeps rounding from pushing h above 1, which would make √(1−h) NaN.
  const double h = std::clamp(sp * sp + std::cos(DegToRad(Lat1)) * std::cos(DegToRad(Lat2)) * sl * sl, 0.0, 1.0);
  return R * 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
}

}  // namespace vexa
