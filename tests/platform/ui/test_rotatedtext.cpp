// RotatedTextOffset: the anchor of a rotated text for every horizontal and
// vertical alignment, against offsets worked out apart (Python's math
// module, rounding half to even), and the centred layout of the controls.

#include <gtest/gtest.h>

#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {
namespace {

TEST(RotatedTextOffset, EveryAlignmentAndLayoutAroundTheAnchor) {
  // A 41 x 13 text (hw 20, hh 6); columns left, centre, right; rows in each
  // column top, middle, bottom.
  struct TCase {
    double Angle;
    TPoint Expected[9];
  };
  const TCase Cases[] = {
      {0, {{0, 0}, {0, -6}, {0, -12}, {-20, 0}, {-20, -6}, {-20, -12}, {-40, 0}, {-40, -6}, {-40, -12}}},
      {30, {{0, 0}, {-3, -5}, {-6, -10}, {-17, 10}, {-20, 5}, {-23, 0}, {-35, 20}, {-38, 15}, {-41, 10}}},
      {90, {{0, 0}, {-6, 0}, {-12, 0}, {0, 20}, {-6, 20}, {-12, 20}, {0, 40}, {-6, 40}, {-12, 40}}},
      {200, {{0, 0}, {2, 6}, {4, 11}, {19, -7}, {21, -1}, {23, 4}, {38, -14}, {40, -8}, {42, -2}}},
  };
  const TAlignment Horizontal[] = {taLeftJustify, taCenter, taRightJustify};
  const TTextLayout Vertical[] = {tlTop, tlCenter, tlBottom};
  for (const TCase& c : Cases) {
    for (int h = 0; h < 3; ++h) {
      for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(RotatedTextOffset(Horizontal[h], 41, 13, c.Angle, Vertical[v]), c.Expected[h * 3 + v])
            << c.Angle << " " << h << " " << v;
      }
    }
  }
  // Without a layout the anchor is the middle, as the rotated labels use it.
  EXPECT_EQ(RotatedTextOffset(taCenter, 41, 13, 30), Point(-20, 5));
}

}  // namespace
}  // namespace vexa
