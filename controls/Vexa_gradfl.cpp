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
    divisor = n / 2;
    steps = Index <= divisor ? Index : n - Index - 1;
  } else if (n >= 2) {
    divisor = n;
    steps = Index;
  }
  if (divisor == 0) return first;
  const auto channel = [&](int32_t Shift) {
    const int32_t a = static_cast<int32_t>((first >> Shift) & 0xFF);
    const int32_t b = static_cast<int32_t>((last >> Shift) & 0xFF);
    const int32_t c = std::clamp(a + MulDiv(steps, b - a, divisor), 0, 255);
    return static_cast<TColor>(c) << Shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void TGradFill::DrawGradient(TBitmap& Bitmap) {
  const int32_t w = Width();
  const int32_t h = Height();
  Bitmap.SetSize(w, h);
  if (w <= 0 || h <= 0) return;
  TCanvas& canvas = Bitmap.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  const bool horizontal = FFillType == gtHoriz || FFillType == gtMidBandHoriz;
  const int32_t n = FNrColors;
  for (int32_t i = 0; i < n; ++i) {
    canvas.Brush().SetColor(BandColor(i));
    if (horizontal)
      canvas.FillRect(Rect(0, MulDiv(i, h, n), w, MulDiv(i + 1, h, n)));
    else
      canvas.FillRect(Rect(MulDiv(i, w, n), 0, MulDiv(i + 1, w, n), h));
  }
  canvas.Brush().SetColor(FGridColor);
  for (int32_t i = 1; i < n; ++i) {
    if (FGridMode == gmHoriz || FGridMode == gmBoth) {
      const int32_t y = MulDiv(i, h, n);
      canvas.FillRect(Rect(0, y, w, y + 1));
    }
    if (FGridMode == gmVert || FGridMode == gmBoth) {
      const int32_t x = MulDiv(i, w, n);
      canvas.FillRect(Rect(x, 0, x + 1, h));
    }
  }
  DrawFrame(canvas, FFrameStyle, Rect(0, 0, w - 1, h - 1), 0xFFFFFF, 0xC0C0C0, 0x808080, clBlack,
            clBlack);
}

void TGradFill::Paint() {
  TBitmap picture;
  DrawGradient(picture);
  Canvas().Draw(0, 0, picture);
  if (OnPaint) OnPaint(this);
}

}  // namespace vexa
