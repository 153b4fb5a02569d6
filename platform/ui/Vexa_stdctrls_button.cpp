// Label and push button.

#include <algorithm>

#include "platform/ui/Vexa_stdctrls.h"
#include "platform/ui/internal/Vexa_buttonedge.h"

namespace vexa {

namespace {

/// The caption's lines (split at line feeds; an empty caption is one empty line).
std::vector<std::string> CaptionLines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t lf = Text.find('\n'); lf != std::string::npos; lf = Text.find('\n', from)) {
    lines.push_back(Text.substr(from, lf - from));
    from = lf + 1;
  }
  lines.push_back(Text.substr(from));
  return lines;
}

using buttons_detail::DrawEdge;

}  // namespace

// ------------------------------------------------------------ TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetControlStyle(ControlStyle() & ~ControlStyleBit(csOpaque));
}

// Repaints only when the value actually changes; SetLayout and SetTransparent below follow the
// same pattern.
void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

// Turning AutoSize on resizes at once through AdjustBounds; turning it off keeps the current size,
// because AdjustBounds returns early when FAutoSize is false.
void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TCustomLabel::AdjustBounds() {
  // Skipped while loading, because Loaded calls AdjustBounds again once all properties are read;
  // the text is measured on a scratch bitmap's canvas carrying the label's font.
  if (!FAutoSize || InState(csLoading)) return;
  TBitmap scratch;
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(Font());
  TRect r = Rect(0, 0, Width(), Height());
  // With MeasureOnly, DoDrawText only moves r.Right and r.Bottom out to the text's extent from
  // r.Left and r.Top, which are 0 here.
  DoDrawText(canvas, r, true);
  // Both extents are clamped into 0..INT32_MAX before they become the new size.
  const int32_t width = static_cast<int32_t>(std::clamp<int64_t>(r.Width(), 0, INT32_MAX));
  const int32_t height = static_cast<int32_t>(std::clamp<int64_t>(r.Height(), 0, INT32_MAX));
  // The edge the alignment names stays where it is.
  int64_t left = Left();
  // Example: Width 100, text 60 wide. Right-justify gives left += 40, so the right edge stays put;
  // centre gives left += 20. Top is always kept, whatever the layout.
  if (FAlignment == taRightJustify) left += int64_t{Width()} - width;
  else if (FAlignment == taCenter) left += (int64_t{Width()} - width) / 2;
  SetBounds(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), Top(), width, height);
}

void TCustomLabel::DoDrawText(TCanvas& Canvas, TRect& R, bool MeasureOnly) {
  const std::vector<std::string> lines = CaptionLines(Caption());
  // Every line gets the height of "Ag"; the total is kept in 64 bits so a very long caption cannot
  // overflow.
  const int32_t lineHeight = Canvas.TextHeight("Ag");
  const int64_t total = int64_t{lineHeight} * static_cast<int64_t>(lines.size());
  if (MeasureOnly) {
    int32_t width = 0;
    for (const std::string& line : lines) width = std::max(width, Canvas.TextWidth(line));
    // Measuring yields the widest line by lines times line height, both capped at INT32_MAX, while
    // R.Left and R.Top stay as given.
    R.Right = static_cast<int32_t>(std::min<int64_t>(int64_t{R.Left} + width, INT32_MAX));
    R.Bottom = static_cast<int32_t>(std::min<int64_t>(R.Top + total, INT32_MAX));
    return;
  }
  int64_t y = R.Top;
  // Example: R height 40, three lines of 10 each (total 30). tlCenter starts at Top+5 and tlBottom
  // at Top+10. A total taller than R gives a negative offset, so the text starts above R.Top.
  if (FLayout == tlCenter) y += (R.Height() - total) / 2;
  else if (FLayout == tlBottom) y += R.Height() - total;
  // bsClear draws the text without a background box; the brush goes back to bsSolid after the
  // loop.
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Font().SetColor(EffectivelyEnabled() ? Font().Color() : clGrayText);
  for (const std::string& line : lines) {
    const int32_t width = Canvas.TextWidth(line);
    int64_t x = R.Left;
    // Right-justify puts each line's end at R.Right; centre adds half of the spare width, e.g. 100
    // wide and 60 of text gives Left+20.
    if (FAlignment == taRightJustify) x = int64_t{R.Right} - width;
    else if (FAlignment == taCenter) x += (R.Width() - width) / 2;
    Canvas.TextOut(static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                   static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), line);
    y += lineHeight;
  }
  Canvas.Brush().SetStyle(bsSolid);
}

void TCustomLabel::Paint() {
  TCanvas& canvas = Canvas();
  // A transparent label paints no background, which is why the constructor clears csOpaque.
  if (!FTransparent) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
  }
  TRect r = ClientRect();
  DoDrawText(canvas, r, false);
}

void TCustomLabel::TextChanged() {
  TGraphicControl::TextChanged();
  AdjustBounds();
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

// After loading, the size that AdjustBounds skipped during csLoading is computed once.
void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// ----------------------------------------------------------------- TButton

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
  // Every press is a click of its own: no double clicks.
  SetControlStyle(ControlStyle() & ~ControlStyleBit(csDoubleClicks));
}

void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  Invalidate();
}

void TButton::Click() {
  // The parent form's modal result is set before the base Click, and only when FModalResult is not
  // mrNone.
  if (TForm* form = GetParentForm(this); form && FModalResult != mrNone) form->SetModalResult(FModalResult);
  TCustomControl::Click();  // last: the handler may free the button
}

bool TButton::TakesDialogKey(intptr_t Key) const {
  // Hidden or effectively disabled buttons take no dialog keys. Escape goes to a button marked
  // FCancel; Enter follows the rule below.
  if (!Visible() || !EffectivelyEnabled()) return false;
  if (Key == VK_ESCAPE) return FCancel;
  if (Key != VK_RETURN) return false;
  // A focused button takes Enter itself; the Default button takes it
  // unless another button has the focus.
  if (Focused()) return true;
  const TForm* form = GetParentForm(this);
  // Example: with an edit focused, the Default button takes Enter. With another button focused,
  // that button takes it through Focused(). With no parent form, the Default button takes it.
  return FDefault && !(form && dynamic_cast<TButton*>(form->ActiveControl()));
}

void TButton::Dispatch(TMessage& Message) {
  // Result = 1 marks the dialog key as used before the click; any other message goes to the base
  // dispatch.
  if (Message.Msg == CM_DIALOGKEY && TakesDialogKey(Message.WParam)) {
    Message.Result = 1;
    Click();
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TButton::KeyPress(char32_t& Key) {
  TCustomControl::KeyPress(Key);
  // Only a space that the base pass left in place clicks; it is zeroed before Click so nothing
  // later handles it again.
  if (Key != U' ') return;
  Key = 0;
  Click();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // self is checked after each call that can run outside code, because the button may have been
  // destroyed; nothing is touched after it is gone.
  if (!self || Button != mbLeft) return;
  SetFocus();
  if (!self) return;
  FPress.Begin();
  Invalidate();
}

void TButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (self && FPress.Follow(ClientRect(), X, Y)) Invalidate();
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The release ends the pressed look before the base MouseUp. The click on release is left to the
  // base, since csClickEvents stays set here.
  if (Button == mbLeft && FPress.End()) Invalidate();
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::Paint() {
  TCanvas& canvas = Canvas();
  TRect r = ClientRect();
  // A one-pixel frame marks the focused or enabled Default button, and the edge is drawn one pixel
  // inside it.
  const bool focusedOrDefault = Focused() || (FDefault && EffectivelyEnabled());
  if (focusedOrDefault) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(clWindowFrame);
    canvas.Rectangle(r);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  DrawEdge(canvas, r, Pressed());
  // When pressed, the caption shifts one pixel right and down together with the sunken edge.
  const int32_t shift = Pressed() ? 1 : 0;
  const std::string& caption = Caption();
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(EffectivelyEnabled() ? Font().Color() : clGrayText);
  // Example: Width 75 and a caption 40 wide give x = 17, or 18 when pressed.
  canvas.TextOut((Width() - canvas.TextWidth(caption)) / 2 + shift, (Height() - canvas.TextHeight("Ag")) / 2 + shift,
                 caption);
  canvas.Brush().SetStyle(bsSolid);
  if (Focused()) canvas.DrawFocusRect(Rect(4, 4, Width() - 4, Height() - 4));
}

}  // namespace vexa
