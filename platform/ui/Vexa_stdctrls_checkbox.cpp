// Check box.

#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  // Default size 97 by 17, and the box takes the tab stop.
  SetBounds(0, 0, 97, 17);
  // Every press toggles on its own (no double clicks), and the release over
  // the box toggles before OnClick fires, so the framework's click is off.
  SetControlStyle(ControlStyle() & ~(ControlStyleBit(csDoubleClicks) | ControlStyleBit(csClickEvents)));
}

void TCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
}

// The box flips before Click, so an OnClick handler already sees the new state.
void TCheckBox::Toggle() {
  SetChecked(!FChecked);
  Click();  // last: the handler may free the box
}

void TCheckBox::KeyPress(char32_t& Key) {
  TCustomControl::KeyPress(Key);
  // A space left by the base pass is zeroed and toggles the box once.
  if (Key != U' ') return;
  Key = 0;
  Toggle();
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // self guards against the box being destroyed during the base MouseDown or SetFocus.
  if (!self || Button != mbLeft) return;
  SetFocus();
  if (!self) return;
  FPress.Begin();
  Invalidate();
}

void TCheckBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (self && FPress.Follow(ClientRect(), X, Y)) Invalidate();
}

void TCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // A release outside the box changes nothing.
  const bool toggles = Button == mbLeft && FPress.Pressed() && PointInRect(ClientRect(), X, Y);
  if (Button == mbLeft && FPress.End()) Invalidate();
  const TControlRef self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // The toggle waits until after the base MouseUp, and happens only if the box still exists.
  if (self && toggles) Toggle();
}

// Focus changes repaint the box, because the focus rectangle around the caption depends on
// Focused().
void TCheckBox::FocusGained() {
  TCustomControl::FocusGained();
  Invalidate();
}

void TCheckBox::FocusLost() {
  TCustomControl::FocusLost();
  Invalidate();
}

void TCheckBox::Paint() {
  TCanvas& canvas = Canvas();
  const bool enabled = EffectivelyEnabled();
  const int32_t top = (Height() - BoxSize) / 2;
  const TRect box = Rect(0, top, BoxSize, top + BoxSize);
  canvas.Pen().SetColor(enabled ? clWindowFrame : clGrayText);
  canvas.Brush().SetStyle(bsSolid);
  // While pressed or disabled, the box is filled with clBtnFace instead of clWindow.
  canvas.Brush().SetColor(enabled && !Pressed() ? clWindow : clBtnFace);
  canvas.Rectangle(box);
  if (FChecked) {
    // A tick of three pixel rows: down from (3, 6) to (5, 8), up to (9, 4).
    canvas.Pen().SetColor(enabled ? clWindowText : clGrayText);
    for (int32_t row = 0; row < 3; ++row) {
      canvas.MoveTo(3, top + 5 + row);
      canvas.LineTo(5, top + 7 + row);
      canvas.LineTo(10, top + 2 + row);
    }
  }
  const std::string& caption = Caption();
  // The caption starts 4 pixels right of the box and is centred vertically by the height of "Ag".
  const int32_t textLeft = BoxSize + 4;
  const int32_t textTop = (Height() - canvas.TextHeight("Ag")) / 2;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(enabled ? Font().Color() : clGrayText);
  canvas.TextOut(textLeft, textTop, caption);
  canvas.Brush().SetStyle(bsSolid);
  // The focus rectangle is drawn only when there is a caption; it spans the caption's width plus
  // one pixel on each side.
  if (Focused() && !caption.empty())
    canvas.DrawFocusRect(Rect(textLeft - 1, textTop, textLeft + canvas.TextWidth(caption) + 1,
                              textTop + canvas.TextHeight("Ag")));
}

}  // namespace vexa
