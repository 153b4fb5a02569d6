/*
 * Tests TSLine, a straight line kept as the parameters of A·x + B·y + C = 0 (so 1, 0, −3 is x =
 * 3). The cases cover construction from points, slope and intercept, or a point and angle; normal
 * and parallel lines; the errors raised when B or A is zero; distance and intersection;
 * Direction's range; and clipping to a box. Parameters are compared exactly, so each expected
 * value is one the arithmetic yields without rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "learning/Vexa_sline.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;

constexpr double kPi = std::numbers::pi;

struct TLineValues {
  double A, B, C;
};

void ExpectLine(const TSLine& L, TLineValues V) {
  EXPECT_EQ(L.ParA(), V.A);
  EXPECT_EQ(L.ParB(), V.B);
  EXPECT_EQ(L.ParC(), V.C);
}

// A is set before B so that lines with B = 0 can be built. From the default 0, 1, 0, setting A = 1
// first gives 1, 1, 0, and B = 0 is then allowed; setting B = 0 first would meet A = 0 and raise
// the both-zero error.
TSLine* MakeLine(TComponent& Owner, double A, double B, double C) {
  auto* L = new TSLine(&Owner);
  L->SetParA(A);
  L->SetParB(B);
  L->SetParC(C);
  return L;
}

TEST(SLine, StartsAsTheXAxis) {
  TSLine L(nullptr);
  ExpectLine(L, {0, 1, 0});
  EXPECT_FALSE(L.SubstituteInf());
  EXPECT_EQ(L.Direction(), 0.0);
}

TEST(SLine, FromTwoPoints) {
  TSLine L(nullptr);
  // −2x + 2y = 0 is y = x: slope −A/B = 1, intercept −C/B = 0, and Direction is the angle of (B,
  // −A) = (2, 2), that is π/4.
  ASSERT_TRUE(L.LineFrom2Points(0, 0, 2, 2));
  ExpectLine(L, {-2, 2, 0});
  EXPECT_EQ(L.Slope(), 1.0);
  EXPECT_EQ(L.Intercept(), 0.0);
  EXPECT_DOUBLE_EQ(L.Direction(), kPi / 4);
  EXPECT_FALSE(L.LineFrom2Points(3, 4, 3, 4));
  ExpectLine(L, {-2, 2, 0});
}

TEST(SLine, VerticalLine) {
  TComponent Owner(nullptr);
  TSLine& L = *MakeLine(Owner, 1, 0, -3);  // x = 3
  EXPECT_THROW_MSG(L.CalcY(0), EVexaSLineError, "cannot calculate y");
  EXPECT_THROW_MSG(L.Slope(), EVexaSLineError, "slope is infinite");
  EXPECT_THROW_MSG(L.Intercept(), EVexaSLineError, "cannot calculate intercept (line is parallel to y axis)");
  double k = 7, d = 7;
  EXPECT_THROW_MSG(L.CalcKDForm(k, d), EVexaSLineError, "cannot convert to k-d-form if ParB is zero");
  EXPECT_EQ(k, 7.0);
  // (B, −A) = (0, −1) points down, giving 3π/2; CalcX ignores y and returns −C/A = 3.
  EXPECT_DOUBLE_EQ(L.Direction(), 3 * kPi / 2);
  EXPECT_EQ(L.CalcX(123.0), 3.0);
  L.SetSubstituteInf(true);
  EXPECT_DOUBLE_EQ(L.CalcY(0), 3e100);
  TSLine H(nullptr);  // y = 0
  EXPECT_THROW_MSG(H.CalcX(1), EVexaSLineError, "cannot calculate x");
}

TEST(SLine, BothParametersZeroIsRefused) {
  TSLine L(nullptr);
  // The both-zero check runs on whichever parameter is set; the refused call leaves all three
  // values as they were.
  EXPECT_THROW_MSG(L.SetParB(0), EVexaSLineError, "parameter A and B must not both be zero");
  ExpectLine(L, {0, 1, 0});
  L.SetParA(2);
  L.SetParB(0);
  EXPECT_THROW_MSG(L.SetParA(0), EVexaSLineError, "parameter A and B must not both be zero");
  ExpectLine(L, {2, 0, 0});
}

TEST(SLine, Constructions) {
  TComponent Owner(nullptr);
  TSLine& L = *MakeLine(Owner, 0, 1, 0);
  L.LineFromSlopeIcpt(2, 1);
  ExpectLine(L, {2, -1, 1});
  double k, d;
  L.CalcKDForm(k, d);
  EXPECT_EQ(k, 2.0);
  EXPECT_EQ(d, 1.0);
  L.LineThroughPoint(1, 1, kPi / 2);  // x = 1
  EXPECT_NEAR(L.CalcX(5), 1.0, 1e-15);
  // Normal and parallel through a point, also of the line itself.
  L.LineFromSlopeIcpt(1, 0);
  // The normal to y = x through (2, 0) is x + y − 2 = 0; L is both source and target and still
  // gives that result.
  L.NormalLine(2, 0, L);
  ExpectLine(L, {1, 1, -2});
  L.ParallelLine(0, 5, L);
  ExpectLine(L, {1, 1, -5});
  TSLine Copy(nullptr);
  L.SetSubstituteInf(true);
  Copy.Assign(L);
  ExpectLine(Copy, {1, 1, -5});
  EXPECT_TRUE(Copy.SubstituteInf());
}

TEST(SLine, DistanceIntersectionAndAngle) {
  TComponent Owner(nullptr);
  TSLine& L = *MakeLine(Owner, 3, 4, -10);
  // Distance is signed and divided by √(A² + B²) = 5: (0, 0) gives −10/5 = −2, and (2, 6) gives (6
  // + 24 − 10)/5 = 4.
  EXPECT_EQ(L.Distance(0, 0), -2.0);
  EXPECT_EQ(L.Distance(2, 6), 4.0);
  TSLine& M = *MakeLine(Owner, 3, 4, 5);
  double x = 9, y = 9;
  EXPECT_FALSE(L.InterSection(M, x, y));
  EXPECT_EQ(x, 9.0);
  TSLine& N = *MakeLine(Owner, 4, -3, 0);
  // 3x + 4y = 10 with 4x = 3y gives 25x/3 = 10, so x = 1.2 and y = 1.6.
  ASSERT_TRUE(L.InterSection(N, x, y));
  EXPECT_DOUBLE_EQ(x, 1.2);
  EXPECT_DOUBLE_EQ(y, 1.6);
  EXPECT_EQ(L.AngleBetweenLines(N), kPi / 2);
  TSLine& P = *MakeLine(Owner, -1, 1, 0);
  TSLine X(nullptr);
  EXPECT_DOUBLE_EQ(P.AngleBetweenLines(X), kPi / 4);
}

// Direction is the angle of (B, −A) in [0, 2π). For 1e−300, 1 that angle lies a hair below 2π,
// which rounds to 2π in doubles, and it must come out as 0.
TEST(SLine, DirectionStaysBelowTwoPi) {
  TComponent Owner(nullptr);
  struct Case {
    double A, B, Expected;
  };
  const Case Cases[] = {{-1, 0, kPi / 2}, {1, 0, 3 * kPi / 2}, {0, -1, kPi}, {1, 1, 7 * kPi / 4},
                        {1e-300, 1, 0.0}};
  for (const Case& c : Cases) {
    TSLine& L = *MakeLine(Owner, c.A, c.B, 0);
    EXPECT_DOUBLE_EQ(L.Direction(), c.Expected) << c.A << " " << c.B;
    EXPECT_LT(L.Direction(), 2 * kPi);
  }
}

// When nothing is found the outputs keep their 9s, and a corner touch gives that point twice. For
// y = x − 5 the right-edge point (10, 5) comes first.
TEST(SLine, ClipBox) {
  TComponent Owner(nullptr);
  struct Case {
    double A, B, C;
    bool Found;
    double x1, y1, x2, y2;
  };
  const Case Cases[] = {
      {0, 1, -5, true, 0, 5, 10, 5},     // y = 5
      {0, 1, -20, false, 9, 9, 9, 9},    // y = 20
      {1, -1, 0, true, 0, 0, 10, 10},    // diagonal through two corners
      {1, 1, 0, true, 0, 0, 0, 0},       // touches the corner (0, 0) only
      {0, 1, 0, true, 0, 0, 10, 0},      // along the bottom edge
      {1, 0, -10, true, 10, 0, 10, 10},  // along the right edge
      {1, -1, -5, true, 10, 5, 5, 0},    // y = x − 5
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(::testing::Message() << c.A << " " << c.B << " " << c.C);
    TSLine& L = *MakeLine(Owner, c.A, c.B, c.C);
    double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    EXPECT_EQ(L.ClipBox(0, 0, 10, 10, x1, y1, x2, y2), c.Found);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
    EXPECT_FALSE(L.SubstituteInf());
  }
  // A reversed box finds nothing.
  TSLine& L = *MakeLine(Owner, 0, 1, -5);
  double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
  EXPECT_FALSE(L.ClipBox(10, 0, 0, 10, x1, y1, x2, y2));
  EXPECT_EQ(x1, 9.0);
}

}  // namespace
