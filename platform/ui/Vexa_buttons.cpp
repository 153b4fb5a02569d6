/*
 * Draws and runs a speed button: a graphic control whose glyph strip holds up to four state
 * pictures and whose caption sits beside the picture. Buttons with a non-zero group index behave
 * as a radio set. Going down broadcasts CM_BUTTONPRESSED through the parent, and Dispatch hands it
 * to ButtonPressed in each sibling, which pops up if it is also down and adopts the sender's
 * AllowAllUp. Mouse presses go through FPress; a left release inside the button toggles a grouped
 * button before the base MouseUp runs. Paint takes State() and chooses the face, edge, glyph cell
 * and text colour from it.
 */
#include "platform/ui/Vexa_buttons.h"

#include <algorithm>

#include "platform/ui/internal/Vexa_buttonedge.h"

namespace vexa {

namespace {

using buttons_detail::DrawEdge;

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  // Every press is a click of its own: no double clicks.
  SetControlStyle(ControlStyle() & ~ControlStyleBit(csDoubleClicks));
}

void TSpeedButton::SetGlyph(const TBitmap& Value) {
  FGlyph.Assign(Value);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t Value) {
  // The strip is split into 1 to 4 cells, so a value of 0 becomes 1 and the divisions by
  // FNumGlyphs in DrawGlyphCell and Paint never divide by zero.
  FNumGlyphs = std::clamp(Value, 1, 4);
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  // An ungrouped button can never stay down.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  if (FDown && !FAllowAllUp) return;  // the group keeps one button down
  FDown = Value;
  Invalidate();
  // Only going down broadcasts, which makes the down siblings of the group pop up.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int32_t Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // Leaving every group also releases the button.
  if (FGroupIndex == 0 && FDown) {
    FDown = false;
    Invalidate();
  }
  // Receivers copy this button's AllowAllUp, so joining a group hands its setting to the others.
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  UpdateExclusive();  // the group shares the setting
}

void TSpeedButton::SetFlat(bool Value) {
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int32_t Value) {
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent() || InState(csLoading)) return;
  // The pointer is cast to TControl* before being converted to an integer, so it equals the
  // integer that ButtonPressed computes from the parent's TControl* entries.
  TMessage message{CM_BUTTONPRESSED, FGroupIndex, reinterpret_cast<intptr_t>(static_cast<TControl*>(this)), 0};
  Parent()->Broadcast(message);
}

void TSpeedButton::ButtonPressed(const TMessage& Message) {
  if (Message.WParam != FGroupIndex || FGroupIndex == 0) return;
  // LParam names the sending control. It is looked up among the siblings
  // rather than dereferenced, so a message from elsewhere with any other
  // LParam is ignored safely; only speed buttons are heard.
  TSpeedButton* sender = nullptr;
  if (Parent()) {
    for (int32_t i = 0; i < Parent()->ControlCount() && !sender; ++i) {
      TControl* sibling = Parent()->Controls(i);
      if (reinterpret_cast<intptr_t>(sibling) == Message.LParam) sender = dynamic_cast<TSpeedButton*>(sibling);
    }
  }
  if (!sender || sender == this) return;
  // A sender that is up, for example one only sharing its settings, leaves this button as it is.
  if (sender->FDown && FDown) {
    FDown = false;
    Invalidate();
  }
  FAllowAllUp = sender->FAllowAllUp;
}

void TSpeedButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED) {
    ButtonPressed(Message);
    return;
  }
  TGraphicControl::Dispatch(Message);
}

TButtonState TSpeedButton::State() const {
  if (!EffectivelyEnabled()) return bsDisabled;
  // While held, a button that is already down keeps its exclusive look.
  if (FPress.Pressed()) return FDown ? bsExclusive : bsDown;
  return FDown ? bsExclusive : bsUp;
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // Nothing more is done once self tests false after the base handler has run.
  if (!self || Button != mbLeft || !EffectivelyEnabled()) return;
  FPress.Begin();
  Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (self && FPress.Follow(ClientRect(), X, Y)) Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The state changes before the base MouseUp, so Click already sees the new Down value.
  if (Button == mbLeft && FPress.End()) {
    // A release over the button toggles a grouped one; the framework then calls Click.
    if (PointInRect(ClientRect(), X, Y) && FGroupIndex != 0) SetDown(!FDown);
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::MouseEnter() {
  FMouseInControl = true;
  if (FFlat) Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  FMouseInControl = false;
  if (FFlat) Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::DrawGlyphCell(TCanvas& Canvas, int32_t X, int32_t Y, TButtonState Drawn) {
  // For example, a 64-pixel strip with 4 glyphs gives 16-pixel cells.
  const int32_t cellWidth = FGlyph.Width() / FNumGlyphs;
  if (cellWidth <= 0 || FGlyph.Height() <= 0) return;
  // A missing cell falls back: down to pressed, pressed and disabled to up.
  int32_t cell = 0;
  // With 2 glyphs, an exclusive button uses cell 0, the up picture.
  if (Drawn == bsExclusive) cell = FNumGlyphs > 3 ? 3 : FNumGlyphs > 2 ? 2 : 0;
  else if (Drawn == bsDown) cell = FNumGlyphs > 2 ? 2 : 0;
  else if (Drawn == bsDisabled) cell = FNumGlyphs > 1 ? 1 : 0;
  TBitmap picture;
  picture.SetSize(cellWidth, FGlyph.Height());
  picture.Canvas().CopyRect(Rect(0, 0, cellWidth, FGlyph.Height()), FGlyph.Canvas(),
                            Rect(cell * cellWidth, 0, (cell + 1) * cellWidth, FGlyph.Height()));
  picture.SetTransparent(true);
  picture.SetTransparentMode(tmAuto);
  Canvas.Draw(X, Y, picture);
}

void TSpeedButton::Paint() {
  TCanvas& canvas = Canvas();
  const TButtonState drawn = State();
  const bool sunken = drawn == bsDown || drawn == bsExclusive;
  if (!FFlat) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(drawn == bsExclusive ? clBtnHighlight : Color());
    canvas.FillRect(ClientRect());
  }
  // A flat button shows an edge only when sunken or when the mouse is over it and it is enabled.
  if (!FFlat || sunken || (FMouseInControl && drawn != bsDisabled)) DrawEdge(canvas, ClientRect(), sunken);
  const int32_t offset = sunken ? 1 : 0;
  const int32_t glyphWidth = FGlyph.Width() / FNumGlyphs, glyphHeight = FGlyph.Height();
  const std::string& caption = Caption();
  const int32_t textWidth = caption.empty() ? 0 : canvas.TextWidth(caption);
  const int64_t gap = glyphWidth > 0 && textWidth > 0 ? FSpacing : 0;
  // Picture and caption side by side, centred together (in 64 bits: Spacing is the caller's).
  const int64_t left = (int64_t{Width()} - (glyphWidth + gap + textWidth)) / 2 + offset;
  auto clamp32 = [](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
  if (glyphWidth > 0) DrawGlyphCell(canvas, clamp32(left), (Height() - glyphHeight) / 2 + offset, drawn);
  if (textWidth > 0) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(drawn == bsDisabled ? clGrayText : Font().Color());
    // The caption is centred vertically by the height of "Ag", so captions without tall letters
    // sit at the same height.
    canvas.TextOut(clamp32(left + glyphWidth + gap), (Height() - canvas.TextHeight("Ag")) / 2 + offset, caption);
    canvas.Brush().SetStyle(bsSolid);
  }
}

}  // namespace vexa
