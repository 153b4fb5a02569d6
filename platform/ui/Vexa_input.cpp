/*
 * Delivers what a backend reports for a form (mouse moves, buttons, wheel, leaving, keys and
 * characters) to controls, using one shared router state that holds the capture, the held buttons,
 * the control under the pointer, the last press for double clicks and the pointer's screen
 * position. Each mouse route first rejects forms blocked by a modal form or disabled, records the
 * pointer, lets an open menu or dropped list take the event, then hit-tests, redirects from
 * disabled controls with InputTarget, updates the control under the pointer and Performs the
 * message in the receiver's coordinates. Key routes go to a previewing form, then the focused
 * control, then Tab, Enter and Escape become focus moves or CM_DIALOGKEY. Handlers run inside
 * Guarded, and TControlRef copies are checked after handlers because a handler can destroy the
 * control or form.
 */
#include "platform/ui/Vexa_input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_menus.h"
#include "platform/ui/internal/Vexa_framework.h"
#include "platform/ui/internal/Vexa_hints.h"

namespace vexa {

namespace {

struct TRouterState {
  TControlRef Capture;
  // One bit per TMouseButton value; capture ends when the last bit clears.
  uint32_t ButtonsDown = 0;
  TControlRef Over;           // innermost control under the pointer
  // With PressWasDouble, decides on the left release whether a Click is due.
  TControlRef PressControl;   // receiver of the last left press
  bool PressWasDouble = false;
  TControlRef LastDownControl;
  TMouseButton LastDownButton = mbLeft;
  int64_t LastDownTime = 0;
  TPoint LastDownPos;
  // Set when the last press was a double, so a third quick press is an ordinary press and not
  // another double.
  bool LastWasDouble = false;
  TPoint CursorScreen;
};

TRouterState& Router() {
  static TRouterState* state = new TRouterState();  // lives until exit
  return *state;
}

/// Runs a dispatch; an exception goes to the application's handler.
template <typename F>
void Guarded(TObject* Sender, F&& Action) {
  try {
    // Any exception from a handler stops at the application's handler and never unwinds into the
    // backend.
    Action();
  } catch (...) {
    Application().HandleException(Sender);
  }
}

/// Input reaches a form unless a modal form above it runs or it is disabled.
bool InputAllowed(const TForm& Form) {
  const TForm* modal = framework_detail::TopModalForm();
  return Form.Enabled() && (!modal || modal == &Form);
}

/// Topmost visible control at a form client point (disabled ones included).
TControl* HitTest(TForm& Form, TPoint P) {
  TControl* hit = &Form;
  TWinControl* container = &Form;
  while (container) {
    // Each level converts P into the child's client coordinates by subtracting its Left and Top;
    // descent stops at a child that holds no controls.
    TControl* child = container->ControlAtPos(P, true);
    if (!child) break;
    hit = child;
    P = Point(P.X - child->Left(), P.Y - child->Top());
    container = dynamic_cast<TWinControl*>(child);
  }
  return hit;
}

/// The control that takes the input of a hit control: the nearest one on
/// its chain below which nothing is disabled.
TControl* InputTarget(TControl* Hit) {
  TControl* target = Hit;
  for (TControl* c = Hit; c; c = c->Parent())
    if (!c->Enabled()) target = c->Parent();
  return target;
}

TPoint LocalPoint(const TControl& Control, TPoint Screen) { return Control.ScreenToClient(Screen); }

TCursor CursorOf(const TControl* Control) {
  for (const TControl* c = Control; c; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return crDefault;
}

void SetOver(TControl* Control) {
  TRouterState& r = Router();
  TControl* old = r.Over.Get();
  if (old == Control) return;
  // Over changes before CM_MOUSELEAVE is sent, so the leave handler already sees the new control.
  r.Over = TControlRef(Control);
  const TControlRef entering(Control);
  if (old) Guarded(old, [old] { old->Perform(CM_MOUSELEAVE, 0, 0); });
  // CM_MOUSEENTER goes out only when the entering control still exists and is still Over after the
  // leave handler ran.
  if (TControl* c = entering.Get(); c && Router().Over.Get() == c)
    Guarded(c, [c] { c->Perform(CM_MOUSEENTER, 0, 0); });
  Screen().SetCursorUnderPointer(CursorOf(Router().Over.Get()));
}

uint32_t DownMessage(TMouseButton Button, bool Double) {
  const uint32_t base = Button == mbLeft ? WM_LBUTTONDOWN : Button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  // Uses the message layout where the double-click message is down + 2, so mbRight with Double
  // gives WM_RBUTTONDBLCLK.
  return Double ? base + 2 : base;
}

// The button-up message follows its button-down message.
uint32_t UpMessage(TMouseButton Button) { return DownMessage(Button, false) + 1; }

bool IsSecondClick(const TRouterState& R, const TControl* Receiver, TMouseButton Button, int64_t Now) {
  // All must hold: same control, same button, within DoubleClickTime ms and DoubleClickDistance px
  // per axis of the last press, and the receiver has csDoubleClicks.
  return !R.LastWasDouble && R.LastDownControl.Get() == Receiver && R.LastDownButton == Button &&
         Now - R.LastDownTime <= DoubleClickTime &&
         std::abs(R.CursorScreen.X - R.LastDownPos.X) <= DoubleClickDistance &&
         std::abs(R.CursorScreen.Y - R.LastDownPos.Y) <= DoubleClickDistance &&
         (Receiver->ControlStyle() & ControlStyleBit(csDoubleClicks)) != 0;
}

void PressButton(TForm& Form, TMouseButton Button, TPoint P, TShiftState Shift) {
  TRouterState& r = Router();
  TControl* target = InputTarget(HitTest(Form, P));
  SetOver(target);
  r.ButtonsDown |= 1u << Button;
  // Capture is taken only when none is held, so a second button pressed during a press goes to the
  // same receiver.
  if (!r.Capture) r.Capture = TControlRef(target);
  TControl* receiver = r.Capture.Get();
  if (!receiver) return;
  const int64_t now = Backend().TickCount();
  const bool isDouble = IsSecondClick(r, receiver, Button, now);
  r.LastDownControl = TControlRef(receiver);
  r.LastDownButton = Button;
  r.LastDownTime = now;
  // CursorScreen has already been set to this press's point by RouteMouseButton.
  r.LastDownPos = r.CursorScreen;
  r.LastWasDouble = isDouble;
  if (Button == mbLeft) {
    r.PressControl = TControlRef(receiver);
    r.PressWasDouble = isDouble;
  }
  const TPoint local = LocalPoint(*receiver, r.CursorScreen);
  Guarded(receiver, [&] { receiver->Perform(DownMessage(Button, isDouble), Shift, PackMousePos(local.X, local.Y)); });
}

/// Offers the right click to the control under the pointer and its parents
/// (WM_CONTEXTMENU): the first that handles it, or the first with a
/// PopupMenu, ends the walk; the menu opens when it pops up automatically.
void OpenPopupFor(TControl* Control, TPoint Screen) {
  // Each step walks to the parent through a fresh reference; a non-zero WM_CONTEXTMENU result, or
  // a control destroyed by its handler, ends the walk.
  for (TControlRef ref(Control); TControl* c = ref.Get(); ref = TControlRef(c->Parent())) {
    const TPoint local = c->ScreenToClient(Screen);
    if (c->Perform(WM_CONTEXTMENU, 0, PackMousePos(local.X, local.Y)) != 0 || !ref) return;
    TPopupMenu* menu = c->PopupMenu();
    if (!menu) continue;
    if (menu->AutoPopup()) {
      menu->SetPopupComponent(c);
      menu->Popup(Screen.X, Screen.Y);
    }
    return;
  }
}

void ReleaseButton(TForm& Form, TMouseButton Button, TPoint P, TShiftState Shift) {
  TRouterState& r = Router();
  TControl* target = InputTarget(HitTest(Form, P));
  r.ButtonsDown &= ~(1u << Button);
  // The capture holder receives the release even when the pointer is elsewhere; capture ends only
  // once no button is held.
  TControl* receiver = r.Capture ? r.Capture.Get() : target;
  if (r.ButtonsDown == 0) r.Capture = TControlRef();
  if (receiver) {
    const TControlRef ref(receiver);
    const TPoint local = LocalPoint(*receiver, r.CursorScreen);
    Guarded(receiver, [&] { receiver->Perform(UpMessage(Button), Shift, PackMousePos(local.X, local.Y)); });
    const bool clicked = Button == mbLeft && !r.PressWasDouble && r.PressControl.Get() == receiver;
    if (Button == mbLeft) r.PressControl = TControlRef();
    // A Click needs a left release with no double on the press, the same control as the press,
    // that control still alive and having csClickEvents, and a release point inside its client
    // rectangle.
    if (clicked && ref && (receiver->ControlStyle() & ControlStyleBit(csClickEvents)) != 0) {
      const TRect client = receiver->ClientRect();
      if (local.X >= client.Left && local.X < client.Right && local.Y >= client.Top && local.Y < client.Bottom)
        Guarded(receiver, [&] { receiver->Click(); });
    }
  }
  if (Button == mbRight) {
    // The hit is tested again because the up handler may have changed the controls.
    TControl* under = InputTarget(HitTest(Form, P));
    Guarded(under, [&] { OpenPopupFor(under, r.CursorScreen); });
  }
  // After the handlers and a possible end of capture, Over is brought back to what lies under the
  // pointer.
  SetOver(InputTarget(HitTest(Form, P)));
}

/// Sends a key message to a control and returns the key it leaves.
uint32_t SendKey(TWinControl& Control, uint32_t Msg, uint32_t Key, TShiftState Shift) {
  TMessage message{Msg, static_cast<intptr_t>(Key), static_cast<intptr_t>(Shift), 0};
  Guarded(&Control, [&] { Control.WndProc(message); });
  // A handler may replace the key in WParam or zero it; the caller goes on with what is returned.
  return static_cast<uint32_t>(message.WParam);
}

/// Offers CM_DIALOGKEY to every control of a tree, depth first, until one takes it.
bool OfferDialogKey(TWinControl& Container, TMessage& Message) {
  for (int32_t i = 0; i < Container.ControlCount(); ++i) {
    const TControlRef ref(Container.Controls(i));
    TControl* child = ref.Get();
    if (!child || !child->Visible()) continue;
    Guarded(child, [&] { child->WndProc(Message); });
    if (Message.Result != 0) return true;
    // The child is re-read through its reference before descending, since its handler may have
    // destroyed it.
    if (auto* inner = dynamic_cast<TWinControl*>(ref.Get()); inner && OfferDialogKey(*inner, Message)) return true;
  }
  return false;
}

bool DialogKey(TForm& Form, TWinControl* Focused, uint16_t Key, TShiftState Shift) {
  if (Key == VK_TAB) {
    // Ctrl+Tab and Alt+Tab are left to others; Shift+Tab moves the focus backwards.
    if (Shift & (ShiftBit(ssCtrl) | ShiftBit(ssAlt))) return false;
    Guarded(&Form, [&] { Form.SelectNext(Focused, (Shift & ShiftBit(ssShift)) == 0, true); });
    return true;
  }
  TMessage message{CM_DIALOGKEY, Key, static_cast<intptr_t>(Shift), 0};
  return OfferDialogKey(Form, message);
}

}  // namespace

void RouteMouseMove(TForm& Form, TPoint P, TShiftState Shift) {
  if (!InputAllowed(Form)) return;
  TRouterState& r = Router();
  r.CursorScreen = Form.ClientToScreen(P);
  // An open menu or dropped list takes the move, and controls see nothing.
  if (framework_detail::MenuMouseMove(Form, P) || framework_detail::DropDownMouseMove(Form, P)) return;
  const TControlRef formRef(&Form);
  SetOver(InputTarget(HitTest(Form, P)));
  // Enter and leave handlers may destroy the form; nothing more is routed then.
  if (!formRef) return;
  hints_detail::PointerMoved(Form, r.Over.Get(), P);
  // During capture the move goes to the capture holder, in its own coordinates, even outside it.
  TControl* receiver = r.Capture ? r.Capture.Get() : r.Over.Get();
  if (!receiver) return;
  const TPoint local = LocalPoint(*receiver, r.CursorScreen);
  Guarded(receiver, [&] { receiver->Perform(WM_MOUSEMOVE, Shift, PackMousePos(local.X, local.Y)); });
}

void RouteMouseButton(TForm& Form, TMouseButton Button, bool Down, TPoint P, TShiftState Shift) {
  if (!InputAllowed(Form)) return;
  Router().CursorScreen = Form.ClientToScreen(P);
  // A press hides the hint before anything else, even when a menu takes the press.
  if (Down) hints_detail::Cancel();
  if (framework_detail::MenuMouseButton(Form, Button, Down, P) || framework_detail::DropDownMouseButton(Form, Button, Down, P))
    return;
  Screen().SetActiveForm(&Form);
  if (Down) PressButton(Form, Button, P, Shift);
  else ReleaseButton(Form, Button, P, Shift);
}

void RouteMouseWheel(TForm& Form, int32_t WheelDelta, TPoint P, TShiftState Shift) {
  if (!InputAllowed(Form)) return;
  TRouterState& r = Router();
  r.CursorScreen = Form.ClientToScreen(P);
  TControl* start = Form.ActiveControl();
  if (!start) start = InputTarget(HitTest(Form, P));
  // The delta is clamped to 16 bits and packed into the high word above the shift state: -120
  // becomes 0xFF88.
  const auto delta = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(WheelDelta, -32768, 32767)));
  const intptr_t wparam = static_cast<intptr_t>((uint32_t{delta} << 16) | (Shift & 0xFFFF));
  std::vector<TControlRef> chain;
  // The chain is collected as references first, so a handler that destroys a parent does not break
  // the walk; destroyed entries are skipped.
  for (TControl* c = start; c; c = c->Parent()) chain.emplace_back(c);
  for (const TControlRef& ref : chain) {
    TControl* c = ref.Get();
    if (!c) continue;
    const TPoint local = LocalPoint(*c, r.CursorScreen);
    intptr_t handled = 0;
    Guarded(c, [&] { handled = c->Perform(WM_MOUSEWHEEL, wparam, PackMousePos(local.X, local.Y)); });
    if (handled) break;
  }
}

void RouteMouseExit(TForm& Form) {
  TControl* over = Router().Over.Get();
  // Over is cleared only when it lies on this form, so a leave reported late by another form does
  // not clear the current control.
  if (over && GetParentForm(over) == &Form) SetOver(nullptr);
  // Reporting no control hides the hint and forgets its candidate.
  hints_detail::PointerMoved(Form, nullptr, Point(0, 0));
}

bool RouteKeyDown(TForm& Form, uint16_t Key, TShiftState Shift) {
  if (!InputAllowed(Form)) return false;
  hints_detail::Cancel();
  if (framework_detail::MenuKeyDown(Form, Key) || framework_detail::DropDownKeyDown(Form, Key, Shift)) return true;
  Screen().SetActiveForm(&Form);
  const TControlRef formRef(&Form);
  uint32_t key = Key;
  TWinControl* focused = Form.ActiveControl();
  const TControlRef focusedRef(focused);
  if (focused && Form.KeyPreview()) key = SendKey(Form, WM_KEYDOWN, key, Shift);
  if (key == 0 || !formRef) return false;
  // With no focused control at the start the form receives the key; a focused control destroyed by
  // the preview ends routing.
  TWinControl* target = focused ? static_cast<TWinControl*>(focusedRef.Get()) : &Form;
  if (!target) return false;
  key = SendKey(*target, WM_KEYDOWN, key, Shift);
  if (key == 0 || !formRef) return false;
  // Only Tab, Enter and Escape go on to dialog handling; the return value stays false for every
  // other key.
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
  focused = static_cast<TWinControl*>(focusedRef.Get());
  if (focused && focused->ClaimsKey(static_cast<uint16_t>(key), Shift)) return false;
  // The active control is read again because the key handlers may have moved the focus.
  return DialogKey(Form, Form.ActiveControl(), static_cast<uint16_t>(key), Shift);
}

void RouteKeyUp(TForm& Form, uint16_t Key, TShiftState Shift) {
  if (!InputAllowed(Form)) return;
  const TControlRef formRef(&Form);
  uint32_t key = Key;
  TWinControl* focused = Form.ActiveControl();
  const TControlRef focusedRef(focused);
  if (focused && Form.KeyPreview()) key = SendKey(Form, WM_KEYUP, key, Shift);
  if (key == 0 || !formRef) return;
  TWinControl* target = focused ? static_cast<TWinControl*>(focusedRef.Get()) : &Form;
  if (target) SendKey(*target, WM_KEYUP, key, Shift);
}

void RouteChar(TForm& Form, char32_t Char) {
  if (!InputAllowed(Form)) return;
  const TControlRef formRef(&Form);
  uint32_t c = Char;
  TWinControl* focused = Form.ActiveControl();
  const TControlRef focusedRef(focused);
  // Characters carry no shift state.
  if (focused && Form.KeyPreview()) c = SendKey(Form, WM_CHAR, c, 0);
  if (c == 0 || !formRef) return;
  TWinControl* target = focused ? static_cast<TWinControl*>(focusedRef.Get()) : &Form;
  if (target) SendKey(*target, WM_CHAR, c, 0);
}

void EndMousePress() {
  TRouterState& r = Router();
  r.Capture = TControlRef();
  r.ButtonsDown = 0;
  r.PressControl = TControlRef();
  // Forgetting the last press keeps the next press from pairing with an earlier one as a double
  // click.
  r.LastDownControl = TControlRef();
}

TControl* CaptureControl() { return Router().Capture.Get(); }

// A capture set with no button held lasts until a release leaves no button held.
void SetCaptureControl(TControl* Control) { Router().Capture = TControlRef(Control); }

TControl* MouseControl() { return Router().Over.Get(); }

TPoint CursorPos() { return Router().CursorScreen; }

}  // namespace vexa
