/*
 * Keeps a line as the three coefficients of A·x + B·y + C = 0 and derives everything else from
 * them on each call. Several builders set the coefficients from two points, a point and an angle,
 * a slope and an intercept, or another line. The queries compute slope, direction, distances,
 * crossings and clipping. A flag decides whether CalcX and CalcY raise an error on a zero divisor
 * or divide by a tiny number instead. ClipBox always divides by the tiny number.
 */
#include "learning/Vexa_sline.h"

#include <cmath>
#include <numbers>

namespace vexa {

namespace {

constexpr double kPi = std::numbers::pi;
// A zero divisor is replaced by this value, so the result becomes huge in magnitude or infinite
// instead of raising an error.
constexpr double kTinyDivisor = 1e-100;

[[noreturn]] void Fail(const char* Message) { throw EVexaSLineError(Message); }

}  // namespace

TSLine::TSLine(TComponent* AOwner) : TComponent(AOwner) {}

void TSLine::Assign(const TPersistent& Source) {
  if (const auto* Other = dynamic_cast<const TSLine*>(&Source)) {
    FParA = Other->FParA;
    FParB = Other->FParB;
    FParC = Other->FParC;
    FSubstInf = Other->FSubstInf;
    return;
  }
  TComponent::Assign(Source);
}

void TSLine::SetParA(double Value) {
  if (Value == 0.0 && FParB == 0.0) {
    Fail("parameter A and B must not both be zero");
  }
  FParA = Value;
}

void TSLine::SetParB(double Value) {
  if (Value == 0.0 && FParA == 0.0) {
    Fail("parameter A and B must not both be zero");
  }
  FParB = Value;
}

void TSLine::SetParC(double Value) { FParC = Value; }

double TSLine::Direction() const {
  double a = 0.0;
  if (FParB != 0.0) {
    // Take A = −2 and B = 2, the line through (0,0) and (2,2). Then atan(1) = π/4, and since B > 0
    // and A < 0 no correction applies. The result π/4 is the direction of (B, −A) = (2, 2).
    a = std::atan(-FParA / FParB);
  } else {
    a = FParA > 0.0 ? kPi / 2.0 : -kPi / 2.0;
  }
  if (FParB <= 0.0) {
    // With B ≤ 0 the vector (B, −A) points into the left half-plane, which atan cannot reach, so π
    // is added. For example, A = 0 and B = −1 gives π.
    a += kPi;
  } else if (FParA > 0.0) {
    a += 2.0 * kPi;
  }
  // A direction just below 2π may round up to it.
  return a >= 2.0 * kPi ? 0.0 : a;
}

double TSLine::Slope() const {
  if (FParB == 0.0) {
    Fail("slope is infinite");
  }
  return -FParA / FParB;
}

double TSLine::Intercept() const {
  if (FParB == 0.0) {
    Fail("cannot calculate intercept (line is parallel to y axis)");
  }
  return -FParC / FParB;
}

bool TSLine::LineFrom2Points(double P1X, double P1Y, double P2X, double P2Y) {
  if (P1X == P2X && P1Y == P2Y) {
    return false;
  }
  // Choosing A = y1−y2, B = x2−x1 and C = x1·y2 − y1·x2 makes both points satisfy the equation.
  // For example, (0,0) and (2,2) give −2, 2, 0.
  FParA = P1Y - P2Y;
  FParB = P2X - P1X;
  FParC = P1X * P2Y - P1Y * P2X;
  return true;
}

void TSLine::LineThroughPoint(double px, double py, double angle) {
  // The direction vector (B, −A) equals (cos angle, sin angle). C is chosen so that (px, py) lies
  // on the line.
  FParA = -std::sin(angle);
  FParB = std::cos(angle);
  FParC = -FParA * px - FParB * py;
}

void TSLine::LineFromSlopeIcpt(double k, double d) {
  FParA = k;
  // This stores k·x − y + d = 0.
  FParB = -1.0;
  FParC = d;
}

void TSLine::NormalLine(double px, double py, const TSLine& OtherLine) {
  const double A2 = OtherLine.FParA;  // read before writing: OtherLine may be this line
  const double B2 = OtherLine.FParB;
  // Turning the normal (A, B) into (−B, A) rotates the line by 90°. C then puts (px, py) on the
  // new line.
  FParA = -B2;
  FParB = A2;
  FParC = B2 * px - A2 * py;
}

void TSLine::ParallelLine(double px, double py, const TSLine& OtherLine) {
  const double A2 = OtherLine.FParA;
  const double B2 = OtherLine.FParB;
  FParA = A2;
  FParB = B2;
  FParC = -A2 * px - B2 * py;
}

void TSLine::CalcKDForm(double& k, double& d) const {
  if (FParB == 0.0) {
    Fail("cannot convert to k-d-form if ParB is zero");
  }
  k = -FParA / FParB;
  d = -FParC / FParB;
}

double TSLine::XAt(double y, bool Substitute) const {
  if (FParA == 0.0) {
    if (!Substitute) {
      Fail("cannot calculate x");
    }
    return (-y * FParB - FParC) / kTinyDivisor;
  }
  return (-y * FParB - FParC) / FParA;
}

double TSLine::YAt(double x, bool Substitute) const {
  if (FParB == 0.0) {
    if (!Substitute) {
      Fail("cannot calculate y");
    }
    return (-x * FParA - FParC) / kTinyDivisor;
  }
  return (-x * FParA - FParC) / FParB;
}

double TSLine::CalcX(double y) const { return XAt(y, FSubstInf); }

double TSLine::CalcY(double x) const { return YAt(x, FSubstInf); }

double TSLine::Distance(double px, double py) const {
  return (FParA * px + FParB * py + FParC) / std::hypot(FParA, FParB);
}

bool TSLine::InterSection(const TSLine& OtherLine, double& x, double& y) const {
  const double A2 = OtherLine.FParA, B2 = OtherLine.FParB, C2 = OtherLine.FParC;
  // Cramer's rule is used. Det is 0 for parallel lines and for identical lines.
  const double Det = FParA * B2 - A2 * FParB;
  if (Det == 0.0) {
    return false;
  }
  x = (FParB * C2 - B2 * FParC) / Det;
  y = (FParC * A2 - C2 * FParA) / Det;
  return true;
}

double TSLine::AngleBetweenLines(const TSLine& OtherLine) const {
  // q is the dot product of the two normals, and the atan argument is their cross product over q.
  // Taking fabs keeps the angle within 0 … π/2, and q = 0 means the lines are perpendicular.
  const double q = FParA * OtherLine.FParA + FParB * OtherLine.FParB;
  if (q == 0.0) {
    return kPi / 2.0;
  }
  return std::fabs(std::atan((FParA * OtherLine.FParB - FParB * OtherLine.FParA) / q));
}

bool TSLine::ClipBox(double bllx, double blly, double burx, double bury, double& x1, double& y1, double& x2,
                     double& y2) const {
  if (!(bllx <= burx) || !(blly <= bury)) {
    return false;
  }
  // Lines parallel to an axis get far-away coordinates instead of errors.
  double Xs[4], Ys[4];
  int Found = 0;
  const auto Add = [&](double x, double y) {
    // Duplicates are skipped so that a corner found from two edges counts once. At most four
    // points are stored.
    for (int i = 0; i < Found; ++i) {
      if (Xs[i] == x && Ys[i] == y) {
        return;
      }
    }
    Xs[Found] = x;
    Ys[Found] = y;
    ++Found;
  };
  for (const double x : {bllx, burx}) {
    const double y = YAt(x, true);
    if (y >= blly && y <= bury) {
      Add(x, y);
    }
  }
  for (const double y : {blly, bury}) {
    const double x = XAt(y, true);
    if (x >= bllx && x <= burx) {
      Add(x, y);
    }
  }
  if (Found == 0) {
    return false;
  }
  x1 = Xs[0];
  y1 = Ys[0];
  x2 = Found > 1 ? Xs[1] : Xs[0];
  y2 = Found > 1 ? Ys[1] : Ys[0];
  return true;
}

}  // namespace vexa
