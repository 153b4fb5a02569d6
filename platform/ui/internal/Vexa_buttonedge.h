#pragma once
// The raised (or, pressed, sunken) one-pixel edge of the push-type buttons,
// drawn inside R: light on the left and top, shadow on the right and bottom.

#include "platform/graphics/Vexa_canvas.h"
#include "platform/graphics/Vexa_colors.h"

namespace vexa::buttons_detail {

inline void DrawEdge(TCanvas& Canvas, const TRect& R, bool Sunken) {
  Canvas.Pen().SetColor(Sunken ? clBtnShadow : clBtnHighlight);
  Canvas.MoveTo(R.Left, R.Bottom - 1);
  Canvas.LineTo(R.Left, R.Top);
  Canvas.LineTo(R.Right - 1, R.Top);
  Canvas.Pen().SetColor(Sunken ? clBtnHighlight : clBtnShadow);
  Canvas.LineTo(R.Right - 1, R.Bottom - 1);
  Canvas.LineTo(R.Left, R.Bottom - 1);
}

}  // namespace vexa::buttons_detail
