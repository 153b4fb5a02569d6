/*
 * Implements the gradient control. Every setter stores its value and calls Changed, which only
 * invalidates, so drawing waits for the next paint. BandColor interpolates each band's colour per
 * RGB channel. DrawBands fills the bands, then the grid, then the frame, on any canvas. Paint uses
 * it on the control's canvas, and DrawGradient uses it on a caller's bitmap.
 */
#include "controls/Vexa_gradfl.h"

#include <algorithm>

#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_canvas.h"

namespace vexa {

TGradFill::TGradFill(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 121, 121); }

void TGradFill::Changed() { Invalidate(); }

void TGradFill::SetColorFirst(TColor Value) {
  FColorFirst = Value;
  (FFlipped ? FUnflippedLast : FUnflippedFirst) = Value;
  Changed();
}

void TGradFill::SetColorLast(TColor Value) {
  FColorLast = Value;
  (FFlipped ? FUnflippedFirst : FUnflippedLast) = Value;
  Changed();
}

void TGradFill::SetColorFlipped(bool Value) {
  FFlipped = Value;
  // With the defaults, flipping shows first 0x00FFFF and last 0x000080; unflipping restores the
  // stored pair.
  FColorFirst = Value ? FUnflippedLast : FUnflippedFirst;
  FColorLast = Value ? FUnflippedFirst : FUnflippedLast;
  Changed();
}

void TGradFill::SetFillType(TGradType Value) {
  FFillType = Value;
  Changed();
}

void TGradFill::SetFrameStyle(TFrameStyle Value) {
  FFrameStyle = Value;
  Changed();
}

void TGradFill::SetGridColor(TColor Value) {
  FGridColor = Value;
  Changed();
}

void TGradFill::SetGridMode(TGridMode Value) {
  FGridMode = Value;
  Changed();
}

void TGradFill::SetNrColors(int32_t Value) {
  // For example, 0 becomes 1 and 300 becomes 255, so DrawBands never divides by zero.
  FNrColors = std::clamp(Value, 1, 255);
  Changed();
}

TColor TGradFill::BandColor(int32_t Index) const {
  const TColor first = ColorToRGB(FColorFirst);
  const TColor last = ColorToRGB(FColorLast);
  const int32_t n = FNrColors;
  const bool midBand = FFillType == gtMidBandHoriz || FFillType == gtMidBandVert;
  int32_t steps = 0;
  int32_t divisor = 0;
  if (midBand) {
    // With N = 16, d = 8: bands 0 to 8 step 0 to 8, reaching the last colour at band 8; band 9
    // steps 6 and band 15 steps 0. With N = 1, d = 0 gives the first colour.
    divisor = n / 2;
    steps = Index <= divisor ? Index : n - Index - 1;
  } else if (n >= 2) {
    // Linear bands divide by N, so the last band only reaches (N-1)/N of the way to the last
    // colour; N = 1 leaves divisor 0 and the first colour.
    divisor = n;
    steps = Index;
  }
  if (divisor == 0) return first;
  // Colours were resolved with ColorToRGB first, so system colours interpolate as their RGB
  // values.
  const auto channel = [&](int32_t Shift) {
    const int32_t a = static_cast<int32_t>((first >> Shift) & 0xFF);
    const int32_t b = static_cast<int32_t>((last >> Shift) & 0xFF);
    const int32_t c = std::clamp(a + MulDiv(steps, b - a, divisor), 0, 255);
    return static_cast<TColor>(c) << Shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void TGradFill::DrawBands(TCanvas& Canvas, int32_t W, int32_t H) const {
  if (W <= 0 || H <= 0) return;
  Canvas.Brush().SetStyle(bsSolid);
  const bool horizontal = FFillType == gtHoriz || FFillType == gtMidBandHoriz;
  const int32_t n = FNrColors;
  for (int32_t i = 0; i < n; ++i) {
    Canvas.Brush().SetColor(BandColor(i));
    if (horizontal)
      Canvas.FillRect(Rect(0, MulDiv(i, H, n), W, MulDiv(i + 1, H, n)));
    else
      Canvas.FillRect(Rect(MulDiv(i, W, n), 0, MulDiv(i + 1, W, n), H));
  }
  // The grid is drawn after all bands so its one-pixel rectangles lie over the band borders.
  Canvas.Brush().SetColor(FGridColor);
  for (int32_t i = 1; i < n; ++i) {
    if (FGridMode == gmHoriz || FGridMode == gmBoth) {
      const int32_t y = MulDiv(i, H, n);
      Canvas.FillRect(Rect(0, y, W, y + 1));
    }
    if (FGridMode == gmVert || FGridMode == gmBoth) {
      const int32_t x = MulDiv(i, W, n);
      Canvas.FillRect(Rect(x, 0, x + 1, H));
    }
  }
  // The frame rectangle is inclusive, hence W - 1 and H - 1.
  DrawFrame(Canvas, FFrameStyle, Rect(0, 0, W - 1, H - 1), 0xFFFFFF, 0xC0C0C0, 0x808080, clBlack, clBlack);
}

void TGradFill::DrawGradient(TBitmap& Bitmap) {
  Bitmap.SetSize(Width(), Height());
  DrawBands(Bitmap.Canvas(), Width(), Height());
}

void TGradFill::Paint() {
  // Straight on the control's canvas: the form's surface is off-screen
  // already, and the clip keeps the work to the visible part.
  DrawBands(Canvas(), Width(), Height());
  if (OnPaint) OnPaint(this);
}

}  // namespace vexa
