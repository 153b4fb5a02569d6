// The anchor rule of rotated text (platform/ui/Vexa_stdctrls.h), shared by
// the rotated labels, the progress bar and the map's landmark captions.

#include <cmath>
#include <numbers>

#include "platform/Vexa_intmath.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

TPoint RotatedTextOffset(TAlignment Alignment, int32_t TextWidth, int32_t TextHeight, double AngleDeg,
                         TTextLayout Layout) {
  const double hw = TextWidth / 2;
  const double hh = TextHeight / 2;
  // The anchor in the unrotated text cell, from its top-left corner.
  const double ax = Alignment == taLeftJustify ? 0.0 : Alignment == taRightJustify ? 2 * hw : hw;
  const double ay = Layout == tlTop ? 0.0 : Layout == tlBottom ? 2 * hh : hh;
  const double a = AngleDeg * std::numbers::pi / 180.0;
  const double s = std::sin(a);
  const double c = std::cos(a);
  // The cell's corner seen from the anchor, (-ax, -ay), turned
  // counter-clockwise on the screen (y downward).
  const double dx = -ax * c - ay * s;
  const double dy = ax * s - ay * c;
  return Point(RoundToInt32(dx), RoundToInt32(dy));
}

}  // namespace vexa
