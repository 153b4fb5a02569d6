// The hint overlay: one hint at a time, shown and hidden by two loop timers.

#include "platform/ui/Vexa_hints.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_timers.h"
#include "platform/ui/internal/Vexa_hints.h"

namespace vexa {

namespace {

// Both ids name timers on the one window from TimerWindow; OnTimer tells them apart by the
// message's WParam.
constexpr uintptr_t kShowTimer = 1;
constexpr uintptr_t kHideTimer = 2;
/// The box starts this far below the pointer, under the pointer's picture.
constexpr int64_t kBelowPointer = 20;
/// Space between the box's line and its text.
constexpr int32_t kPadX = 4;
constexpr int32_t kPadY = 2;

// Candidate is where the pointer rests now, while Hint describes what is on screen; the two differ
// while the show pause runs or after the hide pause.
struct THintState {
  TControlRef Candidate;  // the control whose hint the pointer rests on
  TControlRef CandidateForm;
  TPoint Point;            // the pointer, form client coordinates
  bool ShowArmed = false;  // the pause runs
  bool Suppressed = false;  // hidden by the hide pause: away until another control
  bool Shown = false;
  TShownHint Hint;
  HWND Window = 0;
};

// Allocated once and never deleted, so the state stays usable during static destruction.
THintState& State() {
  static THintState* state = new THintState();  // lives until exit
  return *state;
}

void OnTimer(TMessage& Message);

// The window is made on first use; its WM_TIMER messages reach OnTimer.
HWND TimerWindow() {
  THintState& s = State();
  if (!s.Window) s.Window = AllocateHWnd(OnTimer);
  return s.Window;
}

/// The nearest control from Over upwards whose ShowHint is on.
TControl* HintControlOf(TControl* Over) {
  for (TControl* c = Over; c; c = c->Parent())
    if (c->ShowHint()) return c;
  return nullptr;
}

// A hint counts as shown only while both references still resolve and the control is Showing, so
// ShownHint and the painter drop it before Hide has run.
bool Valid(const THintState& S) {
  const TControl* control = S.Hint.Control.Get();
  return S.Shown && control && S.Hint.Form.Get() && control->Showing();
}

// Repaints the whole client area so the overlay appears or disappears with the next frame.
void RefreshForm(TControl* Form) {
  if (auto* form = dynamic_cast<TForm*>(Form); form && form->Visible())
    Backend().FormPainted(*form, Rect(0, 0, form->Width(), form->Height()));
}

// Starts with one empty line, so "" gives one line and "a\r\nb" gives {"a", "b"}; a trailing '\n'
// adds an empty line that still counts in the box height.
std::vector<std::string> LinesOf(const std::string& Text) {
  std::vector<std::string> lines(1);
  for (const char c : Text) {
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  }
  return lines;
}

/// The box of a text below the pointer, moved to fit inside the form.
TRect BoxFor(const TForm& Form, const std::string& Text, TPoint Pointer) {
  // The scratch canvas only measures text.
  TBitmap scratch;
  TCanvas canvas(scratch);
  int64_t width = 0;
  const std::vector<std::string> lines = LinesOf(Text);
  for (const std::string& line : lines) width = std::max<int64_t>(width, canvas.TextWidth(line));
  const int64_t w = width + 2 * kPadX;
  const int64_t h = int64_t{canvas.TextHeight("Ag")} * static_cast<int64_t>(lines.size()) + 2 * kPadY;
  // Example: text 50 px wide gives w = 58; on a 200 px form a pointer at X = 190 gives clamp(190,
  // 0, 142) = 142. The max with 0 keeps clamp's upper bound above its lower one when the box is
  // wider than the form, which puts the box at 0.
  const int64_t left = std::clamp<int64_t>(Pointer.X, 0, std::max<int64_t>(Form.Width() - w, 0));
  const int64_t top = std::clamp<int64_t>(int64_t{Pointer.Y} + kBelowPointer, 0, std::max<int64_t>(Form.Height() - h, 0));
  // Sums run in 64 bits so large coordinates cannot overflow; the corners are then narrowed back
  // to TRect's 32-bit fields.
  const auto clamp32 = [](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
  return Rect(clamp32(left), clamp32(top), clamp32(left + w), clamp32(top + h));
}

// KillTimer runs only for an armed pause.
void StopShowPause() {
  THintState& s = State();
  if (s.ShowArmed) KillTimer(TimerWindow(), kShowTimer);
  s.ShowArmed = false;
}

/// Starts (or restarts) the pause before the candidate's hint shows.
void ArmShowPause() {
  THintState& s = State();
  StopShowPause();
  const TControl* c = s.Candidate.Get();
  if (!c || c->Hint().empty()) return;
  // ShowArmed takes SetTimer's result, so a failed SetTimer leaves the pause unarmed.
  s.ShowArmed = SetTimer(TimerWindow(), kShowTimer, static_cast<uint32_t>(Application().HintPause()));
}

// Shown is cleared before the repaint so it draws no box; the form reference is copied out because
// Hint is reset before the repaint needs it.
void Hide() {
  THintState& s = State();
  if (!s.Shown) return;
  s.Shown = false;
  KillTimer(TimerWindow(), kHideTimer);
  const TControlRef form = s.Hint.Form;
  s.Hint = TShownHint{};
  RefreshForm(form.Get());
}

void ShowNow() {
  THintState& s = State();
  StopShowPause();
  TControl* control = s.Candidate.Get();
  auto* form = dynamic_cast<TForm*>(s.CandidateForm.Get());
  // The candidate may have changed, hidden or lost its hint while the pause ran, so every
  // condition is checked again.
  if (!control || !form || !control->Showing() || !control->ShowHint() || control->Hint().empty()) return;
  // A modal form other than the candidate's own form blocks the hint.
  if (TForm* modal = TopModalForm(); modal && modal != form) return;
  s.Hint.Control = TControlRef(control);
  s.Hint.Form = TControlRef(form);
  s.Hint.Text = control->Hint();
  s.Hint.Bounds = BoxFor(*form, s.Hint.Text, s.Point);
  s.Shown = true;
  SetTimer(TimerWindow(), kHideTimer, static_cast<uint32_t>(Application().HintHidePause()));
  RefreshForm(form);
}

void OnTimer(TMessage& Message) {
  if (Message.Msg != WM_TIMER) return;
  if (static_cast<uintptr_t>(Message.WParam) == kShowTimer) {
    ShowNow();
  } else if (static_cast<uintptr_t>(Message.WParam) == kHideTimer) {
    Hide();
    // Suppression is set after Hide, so further moves over the same control do not arm the pause
    // again.
    State().Suppressed = true;
  }
}

}  // namespace

const TShownHint* ShownHint() {
  const THintState& s = State();
  return Valid(s) ? &s.Hint : nullptr;
}

void TApplication::CancelHint() { hints_detail::Cancel(); }

namespace hints_detail {

void PointerMoved(TForm& Form, TControl* Over, TPoint FormPoint) {
  THintState& s = State();
  s.Point = FormPoint;
  TControl* target = HintControlOf(Over);
  // A new control (or none) hides any box and starts a fresh pause; Suppressed is cleared so the
  // new control can show its hint.
  if (target != s.Candidate.Get()) {
    Hide();
    s.Candidate = TControlRef(target);
    s.CandidateForm = TControlRef(&Form);
    s.Suppressed = false;
    ArmShowPause();
    return;
  }
  if (s.Shown || s.Suppressed || !target) return;
  // Every move restarts the pause, so it counts from the last move.
  ArmShowPause();  // the pointer has to rest
}

// Suppression is cleared, so after a press or key the next rest shows the hint again.
void Cancel() {
  StopShowPause();
  Hide();
  State().Suppressed = false;
}

void HintChanged(TControl& Control) {
  THintState& s = State();
  if (s.Shown && s.Hint.Control.Get() == &Control) {
    if (Control.Hint().empty()) {
      Hide();
      return;
    }
    s.Hint.Text = Control.Hint();
    // The box is measured again around the new text at the last pointer point.
    if (auto* form = dynamic_cast<TForm*>(s.Hint.Form.Get())) s.Hint.Bounds = BoxFor(*form, s.Hint.Text, s.Point);
    RefreshForm(s.Hint.Form.Get());
  } else if (!s.Shown && !s.Suppressed && s.Candidate.Get() == &Control) {
    if (Control.Hint().empty()) StopShowPause();
    else if (!s.ShowArmed) ArmShowPause();
  }
}

bool HintOpenOn(const TForm& Form) {
  const THintState& s = State();
  return Valid(s) && s.Hint.Form.Get() == &Form;
}

void PaintHintOverlay(const TForm& Form, TBitmap& Dest) {
  if (!HintOpenOn(Form)) return;
  const TShownHint& hint = State().Hint;
  TCanvas canvas(Dest);
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clInfoBk);
  canvas.Rectangle(hint.Bounds);
  // The text is drawn with a clear brush so the box's fill stays behind it.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(clInfoText);
  const int32_t lineHeight = canvas.TextHeight("Ag");
  int64_t y = int64_t{hint.Bounds.Top} + kPadY;
  for (const std::string& line : LinesOf(hint.Text)) {
    // y grows in 64 bits and is capped at INT32_MAX before it is passed on.
    canvas.TextOut(hint.Bounds.Left + kPadX, static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX)), line);
    y += lineHeight;
  }
}

}  // namespace hints_detail

}  // namespace vexa
