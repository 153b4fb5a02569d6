// MulDiv: a * b / c from the 64-bit product, rounded half away from zero;
// -1 for a zero divisor or a quotient beyond 32 bits. Expected values
// worked out by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/Vexa_intmath.h"

namespace vexa {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(MulDiv, RoundsHalfAwayFromZeroOnTheExactProduct) {
  struct TCase {
    int32_t A, B, C, Expected;
  };
  const TCase cases[] = {
      {2, 121, 4, 61},   {1, 121, 4, 30},    {3, 121, 4, 91},     {-3, 1, 2, -2},
      {3, -1, 2, -2},    {3, 1, -2, -2},     {-3, -1, -2, -2},    {-3, -1, 2, 2},
      {1, 1, 3, 0},      {2, 1, 3, 1},       {-2, 1, 3, -1},      {10, 96, 72, 13},
      {-11, 72, 96, -8}, {0, 5, 7, 0},       {kMax, kMax, kMax, kMax},
      {kMin, kMin, kMin, kMin},             {kMax, 2, 4, 1073741824},
      {65536, 65536, 65536, 65536},         {kMin, 1, -1, -1},   // 2^31 does not fit
      {kMax, kMax, 1, -1},                  {7, 3, 0, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << " * " << c.B << " / " << c.C;
}

}  // namespace
}  // namespace vexa
