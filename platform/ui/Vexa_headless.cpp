/*
 * Holds a process-wide backend slot that falls back to a headless backend, whose test clock then
 * drives Now(), and counts beeps for tests. The test clock's Advance visits timer deadlines in
 * order, setting the tick to each before firing, and then processes pending messages.
 * TInputSimulator keeps the pointer's form, position, held buttons and modifiers, and turns mouse,
 * key and character actions into calls to the routing functions. Keys go to the top modal form,
 * else the active form, else the pointer's form, and PressKey derives a typed character from the
 * key and modifiers.
 */
#include "platform/ui/Vexa_headless.h"

#include "platform/Vexa_dateutils.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_input.h"
#include "platform/ui/Vexa_timers.h"
#include "platform/ui/internal/Vexa_framework.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

// ------------------------------------------------------------ backend slot

namespace {

// The beep count lives here, not in a backend, so it survives backend changes.
struct TBackendSlot {
  std::unique_ptr<TBackend> Current;
  int64_t Beeps = 0;
};

TBackendSlot& Slot() {
  // Never deleted, so no destructor runs for it at exit.
  static TBackendSlot* slot = new TBackendSlot();  // lives until exit
  return *slot;
}

// Replaces any current backend. The lambda keeps raw, which stays valid until SetBackend, and
// SetBackend calls ResetClock before it replaces this backend.
void InstallHeadless(TBackendSlot& S) {
  auto headless = std::make_unique<THeadlessBackend>();
  THeadlessBackend* raw = headless.get();
  S.Current = std::move(headless);
  // Now() follows the test clock while the headless backend is in use.
  SetClock([raw] {
    // Milliseconds since 1970 become a day-count date on top of UnixDateDelta. Example:
    // 946684800000 ms / 86400000 is 10957 days.
    return UnixDateDelta + static_cast<double>(raw->Clock().WallClockMs()) / static_cast<double>(MSecsPerDay);
  });
}

}  // namespace

TBackend& Backend() {
  TBackendSlot& s = Slot();
  // Installed lazily, so code that never sets a backend runs headless.
  if (!s.Current) InstallHeadless(s);
  return *s.Current;
}

void SetBackend(std::unique_ptr<TBackend> NewBackend) {
  TBackendSlot& s = Slot();
  // Null installs a fresh headless backend with a new clock at tick 0. Otherwise ResetClock
  // detaches Now() before the old backend is destroyed.
  if (!NewBackend) {
    InstallHeadless(s);
    return;
  }
  ResetClock();
  s.Current = std::move(NewBackend);
}

void Beep() {
  // Counted before delegating, so tests can check beeps under any backend.
  ++Slot().Beeps;
  Backend().Beep();
}

int64_t BeepCount() { return Slot().Beeps; }
void ResetBeepCount() { Slot().Beeps = 0; }

THeadlessBackend* HeadlessBackend() { return dynamic_cast<THeadlessBackend*>(&Backend()); }

TTestClock& TestClock() {
  THeadlessBackend* headless = HeadlessBackend();
  if (!headless) throw EComponentError("The test clock needs the headless backend");
  return headless->Clock();
}

// ------------------------------------------------------------------- clock

void TTestClock::Advance(int64_t Ms) {
  // Each pass fires the earliest timer due by the target. A deadline already past fires at the
  // current tick rather than moving the clock back. A timer that falls due again before the target
  // fires again in the same call. Example: Advance(250) from tick 0 with a timer due every 100 ms
  // fires it at 100 and 200, then ends at 250.
  if (Ms <= 0) return;
  const int64_t target = FTick + Ms;
  for (;;) {
    const int64_t deadline = NextTimerDeadline();
    if (deadline < 0 || deadline > target) break;
    if (deadline > FTick) FTick = deadline;
    FireNextTimer(FTick);
  }
  FTick = target;
  Application().ProcessMessages();
}

bool THeadlessBackend::PumpEvents(bool Wait, int64_t Deadline) {
  (void)Wait;
  (void)Deadline;
  // There is no event source, so the wait is never performed.
  return false;
}

// --------------------------------------------------------------- simulator

std::string EncodeUtf8(char32_t CodePoint) {
  uint32_t c = CodePoint;
  // Surrogates and values above U+10FFFF become U+FFFD. The lead byte marks the length, and each
  // continuation byte carries 6 bits. Example: U+00E9 becomes 0xC3 0xA9.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

namespace {

/// The character a key produces, 0 when it produces none.
char32_t KeyChar(uint16_t Key, TShiftState Modifiers) {
  const bool shift = (Modifiers & ShiftBit(ssShift)) != 0;
  const bool ctrl = (Modifiers & ShiftBit(ssCtrl)) != 0;
  // Alt yields no character. Back, Tab, Enter and Escape return their key code as the character.
  if (Modifiers & ShiftBit(ssAlt)) return 0;
  switch (Key) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: return Key;
    case VK_SPACE: return ctrl ? 0 : U' ';
    default: break;
  }
  // Letters give lowercase unless Shift is held, and Ctrl gives codes 1..26. Example: Ctrl with
  // 'C' gives 3. Digits ignore Shift.
  if (Key >= 'A' && Key <= 'Z') {
    if (ctrl) return static_cast<char32_t>(Key - 'A' + 1);  // Ctrl+A is character 1
    return shift ? Key : static_cast<char32_t>(Key + ('a' - 'A'));
  }
  if (Key >= '0' && Key <= '9' && !ctrl) return Key;
  return 0;
}

// Maps only the control characters that Type presses as keys; CR and LF both map to Enter.
uint16_t KeyOfChar(char32_t C) {
  switch (C) {
    case U'\t': return VK_TAB;
    case U'\r': case U'\n': return VK_RETURN;
    case 0x1B: return VK_ESCAPE;
    case 0x08: return VK_BACK;
    default: return 0;
  }
}

}  // namespace

TForm* TInputSimulator::Form() const { return static_cast<TForm*>(FForm.Get()); }

TShiftState TInputSimulator::ButtonsHeld() const {
  // Held buttons are merged into the modifier state so routed mouse events report them.
  TShiftState s = FModifiers;
  if (FButtons & 1) s |= ShiftBit(ssLeft);
  if (FButtons & 2) s |= ShiftBit(ssRight);
  if (FButtons & 4) s |= ShiftBit(ssMiddle);
  return s;
}

TForm* TInputSimulator::KeyForm() const {
  if (TForm* modal = framework_detail::TopModalForm()) return modal;
  if (TForm* active = Screen().ActiveForm()) return active;
  return Form();
}

void TInputSimulator::MoveTo(TForm& Form, int32_t X, int32_t Y) {
  // Moving to another form first sends the old form an exit; moving within one form only sends a
  // move.
  if (TForm* old = this->Form(); old && old != &Form) RouteMouseExit(*old);
  FForm = TControlRef(&Form);
  FPos = Point(X, Y);
  RouteMouseMove(Form, FPos, ButtonsHeld());
}

void TInputSimulator::MoveTo(TControl& Control, int32_t X, int32_t Y) {
  // Control coordinates are offset by the control's rectangle on its form. A control with no form
  // is ignored.
  TForm* form = GetParentForm(&Control);
  if (!form) return;
  const TRect r = Control.FormRect();
  MoveTo(*form, r.Left + X, r.Top + Y);
}

void TInputSimulator::Leave() {
  if (TForm* form = Form()) RouteMouseExit(*form);
  FForm = TControlRef();
}

void TInputSimulator::ButtonDown(TMouseButton Button) {
  TForm* form = Form();
  if (!form) return;
  FButtons |= 1u << Button;
  RouteMouseButton(*form, Button, true, FPos, ButtonsHeld());
}

void TInputSimulator::ButtonUp(TMouseButton Button) {
  // The bit is cleared even with no form, so a button released after Leave is not held afterwards.
  FButtons &= ~(1u << Button);
  TForm* form = Form();
  if (!form) return;
  RouteMouseButton(*form, Button, false, FPos, ButtonsHeld());
}

void TInputSimulator::Click(TMouseButton Button) {
  ButtonDown(Button);
  ButtonUp(Button);
}

void TInputSimulator::DoubleClick() {
  Click();
  Click();
}

void TInputSimulator::ClickControl(TControl& Control, TMouseButton Button) {
  MoveTo(Control, Control.Width() / 2, Control.Height() / 2);
  Click(Button);
}

void TInputSimulator::Wheel(int32_t Delta) {
  if (TForm* form = Form()) RouteMouseWheel(*form, Delta, FPos, ButtonsHeld());
}

bool TInputSimulator::KeyDown(uint16_t Key) {
  TForm* form = KeyForm();
  return form && RouteKeyDown(*form, Key, FModifiers);
}

void TInputSimulator::KeyUp(uint16_t Key) {
  if (TForm* form = KeyForm()) RouteKeyUp(*form, Key, FModifiers);
}

void TInputSimulator::PressKey(uint16_t Key) {
  // A key the form took as a dialog key produces no character. The key-up is sent either way.
  const bool usedByForm = KeyDown(Key);
  const char32_t c = KeyChar(Key, FModifiers);
  if (c != 0 && !usedByForm) TypeChar(c);
  KeyUp(Key);
}

void TInputSimulator::TypeChar(char32_t Char) {
  if (TForm* form = KeyForm()) RouteChar(*form, Char);
}

void TInputSimulator::Type(const std::string& Text) {
  // Control characters go through full key presses, so the form's key handling sees them. Other
  // code points go straight to RouteChar without key events.
  for (const uint32_t c : DecodeUtf8(Text)) {
    if (const uint16_t key = KeyOfChar(c)) PressKey(key);
    else TypeChar(c);
  }
}

}  // namespace vexa
