// Paint pieces of the numeric field and label (controls/internal/Vexa_NumIO_paint.h).

#include "controls/internal/Vexa_NumIO_paint.h"

namespace vexa::numio_paint_detail {

// Drawing pieces shared by the numeric field: 1-pixel lines made from FillRect calls, plain
// outlines, beveled frames in several styles, caption x positions, and captions centered
// vertically in a band. CaptionSample is a fixed string that is measured for text height, so every
// caption and value sits at the same baseline whatever its own text.
const char* const CaptionSample = "(8g]}\xC3\x9C\xC3\x84\xC2\xA7";

void HLine(TCanvas& C, int32_t X0, int32_t X1, int32_t Y, TColor Color) {
  // Endpoints are inclusive; a reversed range draws nothing.
  if (X1 < X0) return;
  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(Color);
  C.FillRect(Rect(X0, Y, X1 + 1, Y + 1));
}

void VLine(TCanvas& C, int32_t X, int32_t Y0, int32_t Y1, TColor Color) {
  if (Y1 < Y0) return;
  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(Color);
  C.FillRect(Rect(X, Y0, X + 1, Y1 + 1));
}

void Outline(TCanvas& C, int32_t L, int32_t T, int32_t R, int32_t B, TColor Color) {
  HLine(C, L, R, T, Color);
  HLine(C, L, R, B, Color);
  VLine(C, L, T, B, Color);
  VLine(C, R, T, B, Color);
}

void FieldFrame(TCanvas& C, TFrameStyle Style, int32_t L, int32_t T, int32_t R, int32_t B, TColor Single,
                TColor Gray, TColor Light) {
  // No frame is drawn for fsNone or for a rectangle that is too small to have an inside.
  if (Style == fsNone || R <= L || B <= T) return;
  if (Style == fsSimple) {
    Outline(C, L, T, R, B, Single);
    return;
  }
  // The outer ring is light for fsEmbossed and gray for the other bevels, and the inner ring
  // colors depend on the style.
  Outline(C, L, T, R, B, Style == fsEmbossed ? Light : Gray);
  TColor topLeft = clBlack, bottomRight = Light;
  switch (Style) {
    case fsRaised: topLeft = Light; bottomRight = clBlack; break;
    case fsEmbossed: topLeft = bottomRight = Gray; break;
    case fsEngraved: topLeft = bottomRight = Light; break;
    default: break;
  }
  HLine(C, L + 1, R - 1, T + 1, topLeft);
  VLine(C, L + 1, T + 1, B - 1, topLeft);
  HLine(C, L + 1, R - 1, B - 1, bottomRight);
  VLine(C, R - 1, T + 1, B - 1, bottomRight);
}

int32_t LeftCaptionX(TAlignment Alignment, int32_t TextWidth, int32_t BoxLeft) {
  switch (Alignment) {
    case taLeftJustify: return 7;
    // Right alignment ends the caption 5 px before the value box.
    case taRightJustify: return BoxLeft - TextWidth - 5;
    default: return (BoxLeft - TextWidth) / 2;
  }
}

int32_t RightCaptionX(TAlignment Alignment, int32_t TextWidth, int32_t BoxRight, int32_t Width) {
  switch (Alignment) {
    case taLeftJustify: return BoxRight + 7;
    case taRightJustify: return Width - TextWidth - 6;
    // Centered in the space between the box's right edge and the control's width.
    default: return BoxRight + (Width - BoxRight - TextWidth) / 2;
  }
}

void DrawCaption(TCanvas& C, const std::string& Text, int32_t X, int32_t Band, TColor Color, bool Enabled) {
  if (Text.empty()) return;
  const int32_t y = (Band - C.TextHeight(CaptionSample)) / 2;
  C.Brush().SetStyle(bsClear);
  // Disabled captions are drawn gray over a white copy offset by one pixel, which gives an etched
  // look.
  if (!Enabled) {
    C.Font().SetColor(clWhite);
    C.TextOut(X + 1, y + 1, Text);
    C.Font().SetColor(clGray);
  } else {
    C.Font().SetColor(Color);
  }
  C.TextOut(X, y, Text);
  C.Brush().SetStyle(bsSolid);
}

}  // namespace vexa::numio_paint_detail
