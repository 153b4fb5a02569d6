// Polynomials, table interpolation and plane geometry. Ellipse distances
// were computed with mpmath (40 digits; dense sampling, then a root of the
// derivative of the squared distance).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_math1.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

// NaN and infinity probe the interpolation and geometry routines for non-finite input.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using std::numbers::pi;

// The call is passed as a callable so it runs inside the macro's own check. The streamed text says
// which message was awaited when nothing is thrown.
template <typename TCall>
void ExpectMath1Error(TCall&& Call, const std::string& Message) {
  EXPECT_THROW_MSG(Call(), EVexaMath1Error, Message) << "no error, expected " << Message;
}

TEST(Math1Interpolation, Polynomials) {
  // Coefficients are in ascending powers. At x = 4 the value is 1 − 8 + 0.5 × 16 = 1, at order 1
  // it is 1 − 8 = −7, and at order 0 it is 1.
  const std::vector<double> c = {1, -2, 0.5};  // 1 − 2x + x²/2
  EXPECT_EQ(Polynomial(c, 2, 4), 1.0);
  EXPECT_EQ(Polynomial(c, 1, 4), -7.0);
  EXPECT_EQ(Polynomial(c, 0, 4), 1.0);
  // The polynomial is evaluated at x minus the centre, so 5 about 1 is 4 and again gives 1.
  EXPECT_EQ(CenteredPolynomial(c, 2, 1, 5), 1.0);
  // Valid orders run from 0 to one less than the coefficient count. Order 3 with three
  // coefficients fails, and both routines report under the name Polynomial.
  for (const int32_t order : {-1, 3, INT32_MAX, INT32_MIN}) {
    ExpectMath1Error([&] { (void)Polynomial(c, order, 1); },
                     "Polynomial: invalid order of polynomial");
    ExpectMath1Error([&] { (void)CenteredPolynomial(c, order, 0, 1); },
                     "Polynomial: invalid order of polynomial");
  }
  // An empty coefficient list has no valid order, so even order 0 is rejected.
  ExpectMath1Error([] { (void)Polynomial({}, 0, 1); }, "Polynomial: invalid order of polynomial");
}

TEST(Math1Interpolation, InterpolTable) {
  // Entries are spread evenly from Low to High, here at 1, 2 and 3. So 1.5 lies halfway between 0
  // and 10, giving 5, and 2.5 gives 25. With Low 3 and High 1 the table is read from 3 down, so
  // 2.5 gives 5. Outside the range the end slopes continue: 0 gives 0 − 10 and 4 gives 40 + 30.
  const std::vector<double> t = {0, 10, 40};  // at 1, 2, 3 (or 3, 2, 1 reversed)
  const std::vector<int32_t> ti = {0, 10, 40};
  const struct {
    double x, Low, High, Expected;
  } cases[] = {
      {1, 1, 3, 0},      {1.5, 1, 3, 5},   {2.5, 1, 3, 25},   {3, 1, 3, 40},
      {0, 1, 3, -10},    {4, 1, 3, 70},     // extrapolation with the end segments
      {3, 3, 1, 0},      {2.5, 3, 1, 5},   {1, 3, 1, 40},     {0, 3, 1, 70},   {4, 3, 1, -10},
      {std::nextafter(3.0, -kInf), 1, 3, 40},  // just below High: the last segment
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(InterpolTable(c.x, c.Low, c.High, t), c.Expected, 1e-12) << c.x;
    // The int32_t table must give the same doubles as the double one.
    EXPECT_NEAR(InterpolTable(c.x, c.Low, c.High, ti), c.Expected, 1e-12) << c.x;
  }
  // Many entries: the position rounds up to n − 1 just below High.
  std::vector<double> big(1001);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<double>(i);
  // Just below 0.3, the position (x − 0.1) / 0.2 × 1000 can round to the last index 1000, and the
  // result must still be the last entry.
  EXPECT_NEAR(InterpolTable(std::nextafter(0.3, -kInf), 0.1, 0.3, big), 1000, 1e-9);
  EXPECT_TRUE(std::isnan(InterpolTable(kNaN, 1, 3, t)));
  // Infinite bounds give NaN rather than an error.
  EXPECT_TRUE(std::isnan(InterpolTable(2, -kInf, kInf, t)));
  ExpectMath1Error([] { (void)InterpolTable(1, 0, 1, std::vector<double>{1}); },
                   "InterpolTable: pivot array must contain at least 2 values");
  ExpectMath1Error([] { (void)InterpolTable(1, 0, 1, std::vector<int32_t>{}); },
                   "InterpolTable: pivot array must contain at least 2 values");
  ExpectMath1Error([&] { (void)InterpolTable(1, 2, 2, t); },
                   "InterpolTable: specified range of pivot array is zero");
}

TEST(Math1Interpolation, InterpolXYTable) {
  // Row 0 holds x and row 1 holds y. up and down are the same points in opposite x order, so every
  // row expects one result from both. x = 3 is halfway from (2, 20) to (4, 0), giving 10. With
  // extrapolation, 5 continues the last slope of −10 per unit to −10, and 0 continues the first
  // slope down to 0. Without it, both give 0.
  const TDouble2DArray up = {{1, 2, 4}, {10, 20, 0}};
  const TDouble2DArray down = {{4, 2, 1}, {0, 20, 10}};
  const struct {
    double x;
    bool Extrapolate;
    double Expected;
  } cases[] = {
      {1, false, 10},  // the first pivot uses the first segment
      {1.5, false, 15}, {2, false, 20}, {3, false, 10}, {4, false, 0},
      {0, false, 0},   {5, false, 0},   {0, true, 0},   {5, true, -10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InterpolXYTable(c.x, up, c.Extrapolate), c.Expected) << c.x;
    EXPECT_EQ(InterpolXYTable(c.x, down, c.Extrapolate), c.Expected) << c.x;
  }
  EXPECT_TRUE(std::isnan(InterpolXYTable(kNaN, up, true)));
  // A zero-length segment gives its pivot's y; the shorter column counts.
  EXPECT_EQ(InterpolXYTable(2, TDouble2DArray{{1, 2, 2, 3}, {0, 5, 7, 9}}, false), 5);
  // The y row has two values, so only (1, 0) and (2, 5) are used, and extrapolating that slope to
  // 3 gives 10.
  EXPECT_EQ(InterpolXYTable(3, TDouble2DArray{{1, 2, 3, 4}, {0, 5}}, true), 10);
  ExpectMath1Error([] { (void)InterpolXYTable(1, TDouble2DArray{{1, 2}}, false); },
                   "InterpolXYTable: pivot array must contain 2 columns");
  ExpectMath1Error([] { (void)InterpolXYTable(1, TDouble2DArray{{1, 2}, {1, 2}, {3, 4}}, false); },
                   "InterpolXYTable: pivot array must contain 2 columns");
  ExpectMath1Error([] { (void)InterpolXYTable(1, TDouble2DArray{{1, 2}, {1}}, false); },
                   "InterpolXYTable: pivot array must contain at least 2 rows");
  // At the centre the result is the mean of the four corners, (0 + 10 + 20 + 30) / 4 = 15. At x =
  // 1, y = 0 it is the third value.
  EXPECT_EQ(InterpolZofXYRect(0, 10, 20, 30, 0.5, 0.5), 15);
  EXPECT_EQ(InterpolZofXYRect(1, 2, 3, 4, 1, 0), 3);
}

// Angles lie in [0, 2π), so downward directions give values above π instead of negative ones. (0,
// 0) gives 3π/2.
TEST(Math1Geometry, AnglesAndDistances) {
  const struct {
    double dx, dy, Angle;
  } angles[] = {{1, 0, 0},        {0, 1, pi / 2}, {-1, 0, pi},    {0, -1, 3 * pi / 2},
                {0, 0, 3 * pi / 2}, {1, -1, 7 * pi / 4}, {-1, -1, 5 * pi / 4}};
  for (const auto& a : angles) EXPECT_DOUBLE_EQ(AngleToXAxis(a.dx, a.dy), a.Angle);

  EXPECT_EQ(EuclideanDistance(TPointDouble{0, 0}, TPointDouble{3, 4}), 5);
  // 3e200 squared exceeds the double range, yet 5e200 must come back.
  EXPECT_DOUBLE_EQ(EuclideanDistance(0, 0, 3e200, 4e200), 5e200);  // no overflow

  // Points inside or on an edge give 0, side points give the gap to that edge, and corner points
  // give the Euclidean distance: (7, 6) is 3 and 4 away, giving 5. Swapped corners give the same
  // result, and the extreme coordinates are capped at INT32_MAX.
  const TRect r{10, 10, 20, 30};
  const struct {
    TPoint P;
    TRect R;
    int32_t Expected;
  } rects[] = {
      {{10, 15}, r, 0},          {{15, 15}, r, 0},   {{5, 15}, r, 5},    {{15, 40}, r, 10},
      {{7, 6}, r, 5},            {{23, 34}, r, 5},   {{7, 6}, TRect{20, 30, 10, 10}, 5},
      {{INT32_MIN, 0}, TRect{INT32_MAX, 0, INT32_MAX, 0}, INT32_MAX},
      {{INT32_MIN, INT32_MIN}, TRect{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, INT32_MAX},
  };
  for (const auto& c : rects) EXPECT_EQ(DistFromRect(c.P, c.R), c.Expected) << c.P.X << "," << c.P.Y;
}

// Dist is the unsigned distance to the outline and (Nx, Ny) the nearest point on it. Points
// inside, like (1, 0.5), get a positive distance too, and a negative semi-axis such as −2 acts
// like its magnitude. With one axis zero the ellipse is a segment, so (5, 1) is nearest to (3, 0);
// with both zero it is the centre.
TEST(Math1Geometry, DistFromEllipse) {
  const struct {
    TPointDouble P;
    double cx, cy, ax, ay, Dist, Nx, Ny;
  } cases[] = {
      {{5, 4}, 0, 0, 3, 2, 3.8206540587980444776, 2.4232422448859748677, 1.1790574432523974567},
      {{1, 0.5}, 0, 0, 3, 2, 1.3292977905861233637, 1.4644187608201437623, 1.745531143992566404},
      {{-7, -1}, 1, 2, 4, 1, 4.9475279049325391129, -2.9406622609657213642, 1.8283934469126162471},
      {{0.2, 0.1}, 0, 0, 1, 3, 0.79939006741303166231, 0.99933055329214022345,
       0.10975430429565848774},
      {{10, -20}, 5, 5, -2, 6, 19.625352632512809213, 5.1687242042712231216,
       -0.97861098299909317322},
      {{0, 0.5}, 0, 0, 3, 2, 1.5, 0, 2},
      {{3, 0}, 0, 0, 3, 2, 0, 3, 0},
      // Degenerate: a segment, then the centre.
      {{5, 1}, 0, 0, 3, 0, std::hypot(2.0, 1.0), 3, 0},
      {{1, 1}, 0, 0, 3, 0, 1, 1, 0},
      {{1, -5}, 0, 0, 0, 3, std::hypot(1.0, 2.0), 0, -3},
      {{3, 4}, 1, 1, 0, 0, std::hypot(2.0, 3.0), 1, 1},
  };
  for (const auto& c : cases) {
    TPointDouble n;
    const double d = DistFromEllipse(c.P, c.cx, c.cy, c.ax, c.ay, n);
    EXPECT_NEAR(d, c.Dist, 1e-12) << c.P.X << "," << c.P.Y;
    EXPECT_NEAR(n.X, c.Nx, 1e-12) << c.P.X << "," << c.P.Y;
    EXPECT_NEAR(n.Y, c.Ny, 1e-12) << c.P.X << "," << c.P.Y;
  }
  TPointDouble n;
  EXPECT_TRUE(std::isnan(DistFromEllipse({kNaN, 1}, 0, 0, 3, 2, n)));
  (void)DistFromEllipse({kInf, 1}, 0, 0, 3, 2, n);  // returns, whatever the value
}

TEST(Math1Geometry, SegmentsAndContainment) {
  const TPointDouble a{0, 0}, b{4, 0}, c{2, 2}, d{2, -2}, e{5, 0}, f{6, 0};
  // CcwTriangle gives 1 for a left turn, −1 for a right turn and 0 for collinear points.
  EXPECT_EQ(CcwTriangle(a, b, c), 1);
  EXPECT_EQ(CcwTriangle(a, c, b), -1);
  EXPECT_EQ(CcwTriangle(a, b, e), 0);
  EXPECT_TRUE(SegmentsIntersect(a, b, c, d));
  EXPECT_TRUE(SegmentsIntersect(a, b, TPointDouble{2, 0}, c));  // touching
  // Collinear segments count as intersecting even apart: [0, 4] and [5, 6] on the x axis give
  // true.
  EXPECT_TRUE(SegmentsIntersect(a, b, e, f));                   // collinear counts
  EXPECT_FALSE(SegmentsIntersect(a, b, c, TPointDouble{3, 1}));

  // Above the segment the distance is perpendicular; beyond an end it is the distance to that end,
  // as (7, 4) lies 3 and 4 from (4, 0).
  EXPECT_EQ(DistanceToSegment({2, 3}, a, b), 3);
  EXPECT_EQ(DistanceToSegment({-3, 4}, a, b), 5);
  EXPECT_EQ(DistanceToSegment({7, 4}, a, b), 5);
  EXPECT_EQ(DistanceToSegment({3, 4}, a, a), 5);  // A = B

  // (1, 3) lies on an edge and counts as inside. ConfinePointToRect moves (0, 5) to (1, 3) and
  // returns true; called again, it has nothing to move and returns false.
  const TRectDouble r{4, 3, 1, 1};  // corners in either order
  EXPECT_TRUE(WithinRect({1, 3}, r));
  EXPECT_FALSE(WithinRect({0.5, 2}, r));
  TPointDouble p{0, 5};
  EXPECT_TRUE(ConfinePointToRect(p, r));
  EXPECT_EQ(p, (TPointDouble{1, 3}));
  EXPECT_FALSE(ConfinePointToRect(p, r));
  // Bounds are passed larger first, and the optional fourth argument widens them, so 3.5 passes
  // with 0.5. NaN never passes.
  EXPECT_TRUE(WithinBounds(2, 3, 1));
  EXPECT_FALSE(WithinBounds(3.5, 3, 1));
  EXPECT_TRUE(WithinBounds(3.5, 3, 1, 0.5));
  EXPECT_FALSE(WithinBounds(kNaN, 3, 1));
  EXPECT_EQ(ConfineValue(5.0, 3.0, 1.0), 3.0);
  EXPECT_EQ(ConfineValue(-5.0f, 3.0f, 1.0f), 1.0f);
  // The third argument is the lower bound here, so INT32_MIN is raised to 0.
  EXPECT_EQ(ConfineValue(INT32_MIN, INT32_MAX, 0), 0);
}

// Results lie within ±180. The ends keep their sign, so 180 stays 180, −180 stays −180 and 540
// gives 180. 190 wraps to −170.
TEST(Math1Geometry, CanonicalAngles) {
  const struct {
    double x, Degrees;
  } cases[] = {{0, 0}, {180, 180}, {-180, -180}, {190, -170}, {-190, 170}, {725, 5},
               {-725, -5}, {360, 0}, {540, 180}};
  for (const auto& c : cases) {
    EXPECT_NEAR(CanonicalAngleDegrees(c.x), c.Degrees, 1e-12) << c.x;
    EXPECT_NEAR(CanonicalAngleRadians(c.x * pi / 180), c.Degrees * pi / 180, 1e-12) << c.x;
  }
  EXPECT_TRUE(std::isnan(CanonicalAngleDegrees(kInf)));
  EXPECT_TRUE(std::isnan(CanonicalAngleRadians(kNaN)));
  // Even 1e300 must land within ±180, while infinity gives NaN.
  EXPECT_LE(std::fabs(CanonicalAngleDegrees(1e300)), 180);
}

}  // namespace
}  // namespace vexa
