/*
 * Turns a held left press on a speed button into a stream of OnRepeatClick calls, driven by a
 * timer on a private message window. MouseDown sets the held and start-phase flags and arms the
 * timer with the start interval. TimerMessage switches to the repeat interval on the first tick
 * and fires the event on each tick. MouseUp, MouseLeave and a failed arm clear both flags and kill
 * the timer, and the interval setters re-arm a running timer.
 */
#include "controls/Vexa_repsbut.h"

#include <algorithm>

#include "foundation/Vexa_errors.h"

namespace vexa {

namespace {

constexpr uintptr_t kTimerId = 1;

}  // namespace

TRepSpeedButton::TRepSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  FTimerWnd = AllocateHWnd([this](TMessage& Message) { TimerMessage(Message); });
}

TRepSpeedButton::~TRepSpeedButton() { DeallocateHWnd(FTimerWnd); }

void TRepSpeedButton::ArmTimer(int32_t Interval) {
  if (Interval <= 0) return;
  // SetTimer with an id already in use on the window replaces that timer, so re-arming needs no
  // KillTimer first; on failure the flags are cleared before raising.
  if (SetTimer(FTimerWnd, kTimerId, static_cast<uint32_t>(Interval))) return;
  StopRepeating();
  throw EVexaRepSpeedButton(ComponentMessage(*this, "\": no timer available"));
}

void TRepSpeedButton::StopRepeating() {
  FHeld = false;
  FStartPhase = false;
  KillTimer(FTimerWnd, kTimerId);
}

void TRepSpeedButton::SetRepeatClickInterval(int32_t Value) {
  FRepeatClickInterval = std::max(Value, 10);
  if (!FHeld || InState(csDesigning)) return;
  FStartPhase = false;
  ArmTimer(FRepeatClickInterval);
}

void TRepSpeedButton::SetStartClickInterval(int32_t Value) {
  FStartClickInterval = std::max(Value, 10);
  if (!FHeld || InState(csDesigning)) return;
  FStartPhase = true;
  ArmTimer(FStartClickInterval);
}

void TRepSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The base handler may free the button, so members are touched only while self still refers to
  // it.
  const TControlRef self(this);
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft || InState(csDesigning)) return;
  FHeld = true;
  FStartPhase = true;
  ArmTimer(FStartClickInterval);
}

void TRepSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (self && Button == mbLeft) StopRepeating();
}

void TRepSpeedButton::MouseLeave() {
  StopRepeating();
  TSpeedButton::MouseLeave();
}

void TRepSpeedButton::TimerMessage(TMessage& Message) {
  if (Message.Msg != WM_TIMER || Message.WParam != static_cast<intptr_t>(kTimerId)) return;
  if (!FHeld) {  // a tick without a press: nothing to repeat
    KillTimer(FTimerWnd, kTimerId);
    return;
  }
  if (FStartPhase) {
    FStartPhase = false;
    ArmTimer(FRepeatClickInterval);
  }
  // Last: the handler may free the button.
  if (OnRepeatClick) OnRepeatClick(this);
}

}  // namespace vexa
