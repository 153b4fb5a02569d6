/*
 * A label control that paints its caption rotated about an anchor point (FPosX, FPosY) and draws a
 * frame around it. Each setter stores its value and calls Changed, which invalidates or repaints.
 * DoDrawText builds a rotated copy of the control's font and places the text with
 * RotatedTextOffset, and Paint adds the frame after the inherited painting. AutoCenter ties the
 * anchor to the middle of the control through Center, which its setter, the position setters and
 * the resize handler installed by the constructor all call.
 */
#include "controls/Vexa_RotLab.h"

#include <algorithm>

#include "controls/internal/Vexa_paintkit.h"
#include "fundora/Vexa_vexadraw.h"

namespace vexa {

using namespace paintkit_detail;

TRotLab::TRotLab(TComponent* AOwner) : TCustomLabel(AOwner) {
  // These go through TCustomLabel directly, bypassing this class's setters, which would call
  // Changed.
  SetAutoSize(false);
  TCustomLabel::SetAlignment(taCenter);
  TCustomLabel::SetTransparent(true);
  SetColor(clBtnFace);
  SetStyleElements(0);
  Font().SetName("Arial");
  Font().SetSize(11);
  SetBounds(0, 0, 200, 200);
  // Installed as OnResize so that a size change re-centres the anchor; assigning OnResize
  // elsewhere replaces this behaviour.
  OnResize = [this](TObject* Sender) { ProcessResize(Sender); };
}

void TRotLab::Changed() {
  // A transparent label only invalidates, leaving the drawing to the next paint; an opaque one
  // repaints at once.
  if (Transparent())
    Invalidate();
  else
    Repaint();
}

void TRotLab::Center() {
  // Integer halves: a 201 x 150 control gets the anchor (100, 75).
  FPosX = Width() / 2;
  FPosY = Height() / 2;
}

void TRotLab::SetAlignment(TAlignment Value) {
  if (Value == Alignment()) return;
  TCustomLabel::SetAlignment(Value);
  Changed();
}

void TRotLab::SetAntiAlias(bool Value) {
  if (Value == FAntiAlias) return;
  FAntiAlias = Value;
  Changed();
}

void TRotLab::SetAutoCenter(bool Value) {
  if (Value == FAutoCenter) return;
  FAutoCenter = Value;
  if (Value) Center();
  Changed();
}

void TRotLab::SetFrameStyle(TFrameStyle Value) {
  if (Value == FFrameStyle) return;
  FFrameStyle = Value;
  Changed();
}

void TRotLab::SetPosX(int32_t Value) {
  // With AutoCenter on, Value is ignored and the anchor goes back to the middle; Changed runs even
  // when nothing moved.
  if (FAutoCenter) {
    Center();
  } else {
    if (Value == FPosX) return;
    FPosX = Value;
  }
  Changed();
}

void TRotLab::SetPosY(int32_t Value) {
  if (FAutoCenter) {
    Center();
  } else {
    if (Value == FPosY) return;
    FPosY = Value;
  }
  Changed();
}

void TRotLab::SetTextAngle(int32_t Value) {
  if (Value == FTextAngle) return;
  FTextAngle = Value;
  Changed();
}

void TRotLab::SetTransparent(bool Value) {
  if (Value == Transparent()) return;
  TCustomLabel::SetTransparent(Value);
  Changed();
}

void TRotLab::ProcessResize(TObject*) {
  if (Parent() && FAutoCenter) Center();
  Changed();
}

void TRotLab::DoDrawText(TCanvas& Canvas, TRect&, bool MeasureOnly) {
  if (MeasureOnly) return;
  std::string text = Caption();
  // Carriage returns and line feeds become blanks, so a two-line caption is drawn as one line.
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  TFont& font = Canvas.Font();
  font.Assign(Font());
  // Visual styles are never active here; with them the panel text colour
  // of the style would take the font's place.
  if (StyleServices().Enabled() && (StyleElements() & (1u << seFont)) != 0) font.SetColor(clBtnText);
  // Brings negative angles into 0 ... 359 as well: -90 gives (-90 + 360) % 360 = 270, and 725
  // gives 5. Orientation is in tenths of a degree, so 270 becomes 2700.
  const int32_t angle = (FTextAngle % 360 + 360) % 360;
  font.SetOrientation(angle * 10);
  font.SetCharSet(DEFAULT_CHARSET);
  font.SetQuality(FAntiAlias ? fqAntialiased : fqDefault);
  font.SetPitch(fpDefault);
  Canvas.Brush().SetStyle(bsClear);
  const int32_t w = Canvas.TextWidth(text);
  const int32_t h = Canvas.TextHeight(text);
  // The size is measured with the rotated font already set, and RotatedTextOffset turns alignment,
  // size and angle into the distance from the anchor to the point where TextOut starts.
  const TPoint offset = RotatedTextOffset(Alignment(), w, h, angle);
  // Summed in 64 bits and clamped to int32, so an anchor near the int32 limits cannot overflow.
  const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{FPosX} + offset.X, INT32_MIN, INT32_MAX));
  const int32_t y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{FPosY} + offset.Y, INT32_MIN, INT32_MAX));
  if (!Enabled()) {
    const TColor color = font.Color();
    font.SetColor(clBtnHighlight);
    // Embossed look: a highlight copy one pixel down and right, then the shadow copy on top of it.
    // At INT32_MAX the extra pixel is dropped, and the font colour is restored afterwards.
    Canvas.TextOut(x == INT32_MAX ? x : x + 1, y == INT32_MAX ? y : y + 1, text);
    font.SetColor(clBtnShadow);
    Canvas.TextOut(x, y, text);
    font.SetColor(color);
  } else {
    Canvas.TextOut(x, y, text);
  }
  Canvas.Brush().SetStyle(bsSolid);
}

void TRotLab::Paint() {
  TCustomLabel::Paint();
  const bool styled = StyleServices().Enabled() && (StyleElements() & (1u << seBorder)) != 0;
  TCanvas& canvas = Canvas();
  const TRect frame = Rect(0, 0, Width() - 1, Height() - 1);
  if (styled) {
    canvas.Brush().SetColor(clBtnFace);
    vexa::DrawFrame(canvas, FFrameStyle, frame, cl3DLight, clBtnHighlight, clBtnShadow, cl3DDkShadow,
                    clWindowFrame);
  } else {
    // Without styled borders the frame uses fixed colours instead of system colours.
    vexa::DrawFrame(canvas, FFrameStyle, frame, 0xFFFFFF, 0xC0C0C0, 0x808080, clBlack, clBlack);
  }
}

void TRotLab::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TRotLab*>(&Source);
  if (!other) {
    TCustomLabel::Assign(Source);
    return;
  }
  if (other == this) return;
  FAutoCenter = other->FAutoCenter;
  FFrameStyle = other->FFrameStyle;
  FTextAngle = other->FTextAngle;
  FPosX = other->FPosX;
  FPosY = other->FPosY;
  FAntiAlias = other->FAntiAlias;
  Changed();
}

void TRotLab::AssignTo(TPersistent& Dest) const {
  if (auto* target = dynamic_cast<TRotLab*>(&Dest)) {
    target->Assign(*this);
    return;
  }
  TCustomLabel::AssignTo(Dest);
}

}  // namespace vexa
