// The sweep of arcs and pies by spans (raster_detail::SweepSpans) keeps exactly the
// pixels the per-pixel angle rule keeps: each pixel centre's atan2 angle from
// the start radial, counter-clockwise on the screen, at most the end
// radial's. The rule is written out here and applied to every pixel of the
// ellipse's runs, for radials on the axes, equal, opposite, at the centre,
// nearly coincident, far from the centre, and at random.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/internal/Vexa_raster.h"

namespace vexa {
namespace {

using raster_detail::TSpanSet;

constexpr double kTwoPi = 2 * std::numbers::pi;

double ScreenAngle(double Dx, double Dy) {
  double angle = std::atan2(-Dy, Dx);
  if (angle < 0) angle += kTwoPi;
  return angle;
}

/// The runs of the ellipse in the box [L, R) × [T, B).
TSpanSet EllipseRuns(int64_t L, int64_t T, int64_t R, int64_t B) {
  TSpanSet spans;
  for (int64_t y = T; y < B; ++y) {
    int64_t x0 = 0, x1 = 0;
    if (raster_detail::EllipseRowSpan(L, T, R, B, y, x0, x1)) spans.Add(y, x0, x1);
  }
  spans.Normalize();
  return spans;
}

/// The per-pixel rule over every pixel of Spans.
TSpanSet ByAngle(const TSpanSet& Spans, int64_t Cx2, int64_t Cy2, int64_t U3, int64_t V3, int64_t U4,
                 int64_t V4) {
  const double start = ScreenAngle(static_cast<double>(U3), static_cast<double>(V3));
  double sweep = ScreenAngle(static_cast<double>(U4), static_cast<double>(V4)) - start;
  while (sweep <= 0) sweep += kTwoPi;
  TSpanSet kept;
  for (const auto& [y, spans] : Spans.Rows())
    for (const auto& [x0, x1] : spans)
      for (int64_t x = x0; x < x1; ++x) {
        double offset = ScreenAngle(static_cast<double>(2 * x + 1 - Cx2), static_cast<double>(2 * y + 1 - Cy2)) - start;
        if (offset < 0) offset += kTwoPi;
        if (offset <= sweep) kept.Add(y, x, x + 1);
      }
  kept.Normalize();
  return kept;
}

struct TCase {
  std::string Name;
  int64_t L, T, R, B;     ///< the ellipse's box
  int64_t U3, V3, U4, V4; ///< doubled radials from the doubled centre
};

void ExpectSameAsAngleRule(const TCase& C) {
  SCOPED_TRACE(C.Name);
  const TSpanSet spans = EllipseRuns(C.L, C.T, C.R, C.B);
  const int64_t cx2 = C.L + C.R, cy2 = C.T + C.B;
  const TSpanSet expected = ByAngle(spans, cx2, cy2, C.U3, C.V3, C.U4, C.V4);
  const TSpanSet actual = raster_detail::SweepSpans(spans, cx2, cy2, C.U3, C.V3, C.U4, C.V4);
  EXPECT_EQ(actual.Rows(), expected.Rows());
}

TEST(RasterSweepTest, SpansKeepThePixelsOfTheAngleRule) {
  const int64_t far = int64_t{1} << 33;  // device coordinates reach 2^33 doubled
  const std::vector<TCase> cases = {
      {"quarter, radials on the axes", 0, 0, 41, 41, 40, 0, 0, -40},
      {"three quarters", 0, 0, 41, 41, 0, -40, 40, 0},
      {"equal radials: whole ellipse", 2, 1, 29, 21, -30, -20, -30, -20},
      {"same direction, other lengths", 2, 1, 29, 21, 30, 20, 60, 40},
      {"opposite radials: half", 0, 0, 40, 30, 40, 0, -40, 0},
      {"opposite, vertical", 0, 0, 40, 30, 0, 30, 0, -30},
      {"radials through pixel centres", 0, 0, 31, 31, 6, 2, -4, 8},
      {"start at the centre", 0, 0, 30, 30, 0, 0, 10, -20},
      {"end at the centre", 0, 0, 30, 30, 10, -20, 0, 0},
      {"nearly coincident, tiny sweep", 0, 0, 200, 200, 1000000, 1, 1000000, 2},
      {"nearly coincident, nearly whole", 0, 0, 200, 200, 1000000, 2, 1000000, 1},
      {"shallow radials", -300, -20, 300, 20, 100000, 3, -100000, 1},
      {"steep radials", -20, -300, 20, 300, 3, 100000, -1, -100000},
      {"far radials", 0, 0, 120, 80, far, 7, -far, far},
      {"box far from the origin", far / 2 - 150, -far / 2, far / 2 + 151, -far / 2 + 97, 5, -3, -5, -3},
      {"odd centre, radial along its row", 0, 0, 41, 40, 40, 0, -1, 40},
      {"wide flat ellipse", 0, 0, 1500, 4, 3, -1, -3, -1},
  };
  for (const TCase& c : cases) ExpectSameAsAngleRule(c);
}

TEST(RasterSweepTest, RandomArcsKeepThePixelsOfTheAngleRule) {
  std::mt19937_64 gen(20260101);
  std::uniform_int_distribution<int64_t> size(1, 160), offset(-50, 50), radial(-400, 400), big(-(int64_t{1} << 31), int64_t{1} << 31);
  for (int i = 0; i < 400; ++i) {
    const int64_t l = offset(gen), t = offset(gen);
    TCase c{"random " + std::to_string(i), l, t, l + size(gen), t + size(gen), radial(gen), radial(gen), radial(gen), radial(gen)};
    if (i % 4 == 1) {  // radials on a diagonal or an axis through the centre
      c.V3 = i % 8 == 1 ? c.U3 : 0;
      c.U4 = i % 8 == 1 ? 0 : -c.V4;
    }
    if (i % 4 == 2) {  // radials from far away
      c.U3 = big(gen);
      c.V3 = big(gen);
      c.U4 = big(gen);
      c.V4 = big(gen);
    }
    ExpectSameAsAngleRule(c);
  }
}

TEST(RasterSweepTest, PixelsFarFromTheCentre) {
  // A block of pixels 2^31 to the right of the centre, the radials passing
  // through it at angles of about 1e-7 and 1e-9 rad: the margin zones there
  // are many pixels wide.
  const int64_t x0 = int64_t{1} << 31;
  TSpanSet block;
  for (int64_t y = -40; y < 40; ++y) block.Add(y, x0 - 500, x0 + 500);
  block.Normalize();
  const struct {
    int64_t U3, V3, U4, V4;
  } radials[] = {{2 * x0, -429, 2 * x0, 3},       {2 * x0, 5, 2 * x0, -5},  {2 * x0, -2, -1, 0},
                 {2 * x0 + 999, 0, 0, 1},         {1, 0, 2 * x0, -1}};
  for (const auto& r : radials) {
    SCOPED_TRACE(std::to_string(r.U3) + ", " + std::to_string(r.V3) + " to " + std::to_string(r.U4) + ", " +
                 std::to_string(r.V4));
    EXPECT_EQ(raster_detail::SweepSpans(block, 0, 0, r.U3, r.V3, r.U4, r.V4).Rows(),
              ByAngle(block, 0, 0, r.U3, r.V3, r.U4, r.V4).Rows());
  }
}

}  // namespace
}  // namespace vexa
