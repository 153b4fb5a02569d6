/*
 * Checks the polygon routines of Vexa_math2 on hand-worked shapes, and against Boost.Geometry on
 * random ones. A seeded generator feeds StarPolygon, and ToRing copies those vertices into a Boost
 * ring, so both libraries see the same open counter-clockwise polygon. The fixed cases pin down
 * the edge rules: boundary points count as outside, empty or short inputs give zero or the largest
 * double, and hulls drop non-finite, interior and edge points. Because the seed is fixed, every
 * run draws the same shapes and query points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#define BOOST_ALLOW_DEPRECATED_HEADERS  // quiet a note from a header Boost.Geometry includes
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint, false, false>;  // counter-clockwise, open
using BLine = bg::model::linestring<BPoint>;

// Largest finite double. DistanceToPolygon is expected to return it when there is no edge to
// measure to, as with an empty polygon or a single open point.
constexpr double kMax = std::numeric_limits<double>::max();

/// A small deterministic generator for the random shapes.
class TLcg {
public:
  // The seed is the whole state, so equal seeds give equal sequences.
  explicit TLcg(uint64_t Seed) : FState(Seed) {}
  // One linear congruential step wraps modulo 2^64 through unsigned overflow. Shifting right by 11
  // keeps the top 53 bits, and dividing by 2^53 gives a value in [0, 1) that a double holds
  // exactly.
  double Next() {  // [0, 1)
    FState = FState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(FState >> 11) / 9007199254740992.0;
  }

private:
  uint64_t FState;
};

/// A random star-shaped counter-clockwise polygon about (cx, cy).
TPDblArray StarPolygon(TLcg& Rng, int n, double cx, double cy) {
  std::vector<double> Angles(static_cast<size_t>(n));
  for (double& a : Angles) {
    a = Rng.Next() * 2 * std::numbers::pi;
  }
  // Sorting the angles places the vertices once around the centre in increasing angle. This gives
  // a counter-clockwise star-shaped polygon with no crossing edges, with radii in [1, 5).
  std::sort(Angles.begin(), Angles.end());
  TPDblArray P;
  for (double a : Angles) {
    const double r = 1.0 + 4.0 * Rng.Next();
    P.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return P;
}

// Copies the vertices in order without repeating the first one, which matches the open,
// counter-clockwise BRing type.
BRing ToRing(const TPDblArray& P) {
  BRing R;
  for (const TPointDouble& p : P) {
    R.push_back(BPoint(p.X, p.Y));
  }
  return R;
}

const TPDblArray kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(Polygons, ReduceRemovesRepeatsAndCollinearPoints) {
  // The repeated (0,0) goes first. Then (1,1) lies on the line from (0,0) to (2,2) and goes too,
  // leaving 3 points in their original order.
  TPDblArray P = {{0, 0}, {0, 0}, {1, 1}, {2, 2}, {2, 0}};
  EXPECT_EQ(ReducePolygon(P), 3);
  EXPECT_EQ(P, (TPDblArray{{0, 0}, {2, 2}, {2, 0}}));
  // A turn-back spike is collinear too.
  TPDblArray Spike = {{0, 0}, {2, 0}, {1, 0}, {1, 5}};
  // (2,0) lies on one line with its neighbours (0,0) and (1,0), so it is removed even though the
  // path doubles back there.
  EXPECT_EQ(ReducePolygon(Spike), 3);
  TPDblArray Empty;
  EXPECT_EQ(ReducePolygon(Empty), 0);
  // Integer points far apart: the differences do not overflow.
  std::vector<TPoint> Q = {{INT32_MIN, INT32_MIN}, {0, 0}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 0}};
  // (0,0) lies on the diagonal from INT32_MIN to INT32_MAX and is removed. The coordinate
  // differences reach about 2^32, beyond int32_t, so a correct result needs them computed in a
  // wider type.
  EXPECT_EQ(ReducePolygon(Q), 3);
  EXPECT_EQ(Q[1], (TPoint{INT32_MAX, INT32_MAX}));
}

TEST(Polygons, PointInsideSquare) {
  struct Case {
    double x, y;
    bool Inside;
  };
  // Each point on an edge or corner counts as outside for both routines, and so does a NaN
  // coordinate; only the centre is inside.
  const Case Cases[] = {{0.5, 0.5, true}, {0, 0, false},   {1, 0.5, false}, {0.5, 1, false},
                        {2, 0.5, false},  {0.5, -1, false}, {1, 1, false},   {std::nan(""), 0.5, false}};
  for (const Case& c : Cases) {
    EXPECT_EQ(PointIsInsidePolygon(c.x, c.y, kSquare), c.Inside) << c.x << " " << c.y;
    EXPECT_EQ(PointIsInsideConvexHull(c.x, c.y, kSquare), c.Inside) << c.x << " " << c.y;
  }
}

TEST(Polygons, ShortAndEmptyPolygons) {
  const TPDblArray Shapes[] = {{}, {{1, 1}}, {{0, 0}, {3, 4}}};
  for (const TPDblArray& P : Shapes) {
    // n starts at 7, so the check shows PolygonArea resets it to 0 rather than leaving it alone.
    int32_t n = 7;
    EXPECT_EQ(PolygonArea(P), 0.0);
    EXPECT_EQ(PolygonArea(P, n), 0.0);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(PointIsInsidePolygon(0, 0, P));
    EXPECT_FALSE(PointIsInsideConvexHull(0, 0, P));
  }
  // Starting all four bounds at 1 shows that an empty polygon sets each of them to 0.
  double a = 1, b = 1, c = 1, d = 1;
  OuterRectOfPolygon({}, a, b, c, d);
  EXPECT_EQ(a + b + c + d, 0.0);
  EXPECT_EQ(PolygonLength({}, true), 0.0);
  // The closed length of a two-point polygon goes there and back: 5 + 5 = 10.
  EXPECT_EQ(PolygonLength({{0, 0}, {3, 4}}, true), 10.0);
  EXPECT_EQ(DistanceToPolygon({0, 0}, {}, true), kMax);
  EXPECT_EQ(DistanceToPolygon({0, 0}, {{3, 4}}, false), kMax);
}

TEST(Polygons, AreaLengthAndIntersections) {
  int32_t n = -1;
  EXPECT_EQ(PolygonArea(kSquare, n), 1.0);
  EXPECT_EQ(n, 0);
  const TPDblArray Clockwise(kSquare.rbegin(), kSquare.rend());
  // The area is signed: reversing the vertex order makes the square clockwise, giving -1.
  EXPECT_EQ(PolygonArea(Clockwise), -1.0);
  // The edges of (0,0), (1,1), (1,0), (0,1) cross once, and n comes back as 1.
  PolygonArea({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, n);
  EXPECT_EQ(n, 1);
  // The open length skips the closing edge, so it counts 3 unit sides; the closed length adds the
  // fourth.
  EXPECT_EQ(PolygonLength(kSquare, false), 3.0);
  EXPECT_EQ(PolygonLength(kSquare, true), 4.0);
  double MinX, MinY, MaxX, MaxY;
  OuterRectOfPolygon({{2, -1}, {-3, 4}, {0, 0}}, MinX, MinY, MaxX, MaxY);
  EXPECT_EQ(MinX, -3.0);
  EXPECT_EQ(MinY, -1.0);
  EXPECT_EQ(MaxX, 2.0);
  EXPECT_EQ(MaxY, 4.0);
}

TEST(Polygons, DiffPolygons) {
  TPDblArray Diffs;
  // (1,0) lies on the straight run from (0,0) to (2,0) and is merged, so two steps remain: (2,0),
  // then (0,1).
  EXPECT_EQ(ConvertToDiffPolygon({{0, 0}, {1, 0}, {2, 0}, {2, 1}}, Diffs, 2), 2);
  EXPECT_EQ(Diffs, (TPDblArray{{2, 0}, {0, 1}}));
  // With last argument 0, the repeated start point still yields a step, giving 2. With 1 it is
  // dropped, giving 1.
  EXPECT_EQ(ConvertToDiffPolygon({{0, 0}, {0, 0}, {1, 0}}, Diffs, 0), 2);
  EXPECT_EQ(ConvertToDiffPolygon({{0, 0}, {0, 0}, {1, 0}}, Diffs, 1), 1);
  // A turn-back keeps its vertex: the round trip gives the path again.
  const TPDblArray Path = {{0, 0}, {3, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 5}};
  // The repeated (1,0) is dropped and (1,2) merges into the run up to (1,5). The turn-back at
  // (3,0) stays, so the steps are +3, -2, then +5 upward.
  EXPECT_EQ(ConvertToDiffPolygon(Path, Diffs, 2), 3);
  EXPECT_EQ(Diffs, (TPDblArray{{3, 0}, {-2, 0}, {0, 5}}));
  TPDblArray Back;
  // Summing the steps from (0,0) gives the 4 corners. An empty step list gives only the start
  // point.
  EXPECT_EQ(ConvertFromDiffPolygon({0, 0}, Diffs, Back), 4);
  EXPECT_EQ(Back, (TPDblArray{{0, 0}, {3, 0}, {1, 0}, {1, 5}}));
  EXPECT_EQ(ConvertFromDiffPolygon({7, 7}, {}, Back), 1);
}

TEST(Polygons, ConvexHullDegenerateSets) {
  const TPDblArray Three = {{5, 5}, {0, 0}, {1, 3}};
  EXPECT_EQ(Convex2DHull(Three), Three);
  EXPECT_EQ(Convex2DHull({{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}), (TPDblArray{{2, 2}}));
  // For collinear points only the two extremes, (-1,-1) and (3,3), remain, and either order is
  // accepted.
  const TPDblArray Line = Convex2DHull({{0, 0}, {1, 1}, {3, 3}, {2, 2}, {-1, -1}});
  ASSERT_EQ(Line.size(), 2u);
  EXPECT_TRUE((Line == TPDblArray{{3, 3}, {-1, -1}}) || (Line == TPDblArray{{-1, -1}, {3, 3}}));
  // Non-finite points are left out.
  EXPECT_EQ(Convex2DHull({{std::nan(""), 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, HUGE_VAL}}).size(), 4u);
  // A triangle with clustered interior points near one vertex keeps all three
  // corners; interior and edge points go.
  TPDblArray Cluster = {{0, 0}, {10, 0}, {5, 0.5}, {5, 0}};
  // The 20 points at y = 0.01 lie inside the triangle near corner (10,0), and (5,0) lies on the
  // bottom edge. Only (0,0), (10,0) and (5,0.5) may remain.
  for (int i = 0; i < 20; ++i) {
    Cluster.push_back({9.0 + 0.01 * i, 0.01});
  }
  const TPDblArray Hull = Convex2DHull(Cluster);
  EXPECT_EQ(Hull.size(), 3u);
  for (const TPointDouble& Corner : {TPointDouble{0, 0}, TPointDouble{10, 0}, TPointDouble{5, 0.5}}) {
    EXPECT_NE(std::find(Hull.begin(), Hull.end(), Corner), Hull.end()) << Corner.X << " " << Corner.Y;
  }
}

TEST(Polygons, AgreeWithBoostGeometryOnRandomShapes) {
  TLcg Rng(12345);
  for (int Shape = 0; Shape < 20; ++Shape) {
    // Vertex counts run from 5 to 62 in steps of 3. Centres fall in [0, 10) by (-5, 0].
    const TPDblArray P = StarPolygon(Rng, 5 + Shape * 3, 10.0 * Rng.Next(), -5.0 * Rng.Next());
    const BRing R = ToRing(P);
    // Both areas are positive because the vertices are counter-clockwise and BRing is declared
    // counter-clockwise. The tolerance is relative to the area.
    EXPECT_NEAR(PolygonArea(P), bg::area(R), 1e-12 * bg::area(R));
    BLine Boundary(R.begin(), R.end());
    // The ring is open, so the first point is appended to close the boundary that PolygonLength(P,
    // true) measures.
    Boundary.push_back(R.front());
    EXPECT_NEAR(PolygonLength(P, true), bg::length(Boundary), 1e-12 * bg::length(Boundary));
    for (int k = 0; k < 50; ++k) {
      // Queries fall in a 12 by 12 box around the first vertex. The star's radius is at most 5, so
      // many queries land outside it.
      const TPointDouble Q{P[0].X - 6 + 12 * Rng.Next(), P[0].Y - 6 + 12 * Rng.Next()};
      EXPECT_EQ(PointIsInsidePolygon(Q.X, Q.Y, P), bg::within(BPoint(Q.X, Q.Y), R));
      EXPECT_NEAR(DistanceToPolygon(Q, P, true), bg::distance(BPoint(Q.X, Q.Y), Boundary), 1e-12);
    }
    // Hull of the vertices and some interior points.
    TPDblArray Cloud = P;
    for (int k = 0; k < 30; ++k) {
      Cloud.push_back({P[0].X - 3 + 6 * Rng.Next(), P[0].Y - 3 + 6 * Rng.Next()});
    }
    bg::model::multi_point<BPoint> Mp;
    for (const TPointDouble& p : Cloud) {
      Mp.push_back(BPoint(p.X, p.Y));
    }
    BRing BHull;
    bg::convex_hull(Mp, BHull);
    TPDblArray Ours = Convex2DHull(Cloud);
    TPDblArray Theirs;
    for (const BPoint& p : BHull) {
      Theirs.push_back({p.x(), p.y()});
    }
    // Boost may return the hull closed, with the first point repeated at the end. Dropping the
    // repeat makes the point counts comparable.
    if (Theirs.size() > 1 && Theirs.front() == Theirs.back()) {
      Theirs.pop_back();
    }
    // A lexicographic sort removes any difference in start vertex or direction, so only the point
    // sets are compared.
    const auto Less = [](const TPointDouble& a, const TPointDouble& b) {
      return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    };
    TPDblArray SortedOurs = Ours;
    std::sort(SortedOurs.begin(), SortedOurs.end(), Less);
    std::sort(Theirs.begin(), Theirs.end(), Less);
    EXPECT_EQ(SortedOurs, Theirs);
    // Ours comes counter-clockwise, so the convex hull test accepts its interior.
    EXPECT_GT(PolygonArea(Ours), 0.0);
    // The mean of the hull vertices lies strictly inside a convex polygon of nonzero area. A
    // vertex lies on the boundary and so counts as outside.
    double Cx = 0, Cy = 0;
    for (const TPointDouble& p : Ours) {
      Cx += p.X / static_cast<double>(Ours.size());
      Cy += p.Y / static_cast<double>(Ours.size());
    }
    EXPECT_TRUE(PointIsInsideConvexHull(Cx, Cy, Ours));
    EXPECT_FALSE(PointIsInsideConvexHull(Ours[0].X, Ours[0].Y, Ours));
  }
}

TEST(Polygons, GreatCircleDistance) {
  // The two points are 90 degrees apart on a sphere of radius 2, a quarter of the circumference
  // 4π, which is π.
  EXPECT_DOUBLE_EQ(SphereGreatCircleDist(2, 0, 0, 0, 90), std::numbers::pi);
  // Reference values by mpmath (50 digits) from the same double inputs.
  EXPECT_REL_NEAR(SphereGreatCircleDist(6371000, 48.2, 16.37, 48.2 + 9e-9, 16.37), 0.0010007540275600770869,
                  2e6);
  EXPECT_REL_NEAR(SphereGreatCircleDist(6371000, -33.9, 151.2, 51.5, -0.12), 16995926.573970434983, 20);
  // Equal points must give exactly 0, not a small rounding residue.
  EXPECT_EQ(SphereGreatCircleDist(5, 12, 34, 12, 34), 0.0);
}

}  // namespace
