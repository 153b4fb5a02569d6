#pragma once
/// @file
/// TRepSpeedButton: a speed button that repeats its click while the left
/// mouse button is held on it, like the arrow buttons of a scroll bar.

#include <cstdint>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_buttons.h"
#include "platform/ui/Vexa_timers.h"

namespace vexa {

/// Error class of the repeating speed button.
VEXA_DECLARE_EXCEPTION(EVexaRepSpeedButton, EVexaError);

/// A speed button with click repetition.
///
/// Pressing the left button arms a timer (id 1 of a private message window)
/// with StartClickInterval; its first tick switches to RepeatClickInterval,
/// and every tick fires OnRepeatClick. Releasing the left button or moving
/// the pointer off the button stops the repetition; the ordinary OnClick of
/// the speed button is untouched (one on a release over the button). A tick
/// that comes while the button is not held stops the timer and fires
/// nothing. Nothing touches the button after OnRepeatClick returns, so the
/// handler may free it. When the platform refuses a timer,
/// EVexaRepSpeedButton "Component \"<Name>\": no timer available" is raised
/// (from a tick it goes to Application().HandleException).
class VEXA_API TRepSpeedButton : public TSpeedButton {
public:
  /// Repetition after 500 ms, then every 200 ms.
  explicit TRepSpeedButton(TComponent* AOwner);
  ~TRepSpeedButton() override;

  /// Milliseconds between repeated clicks (default 200), at least 10. While the
  /// button is held (outside the designer) the timer is re-armed with it.
  ///@{
  int32_t RepeatClickInterval() const { return FRepeatClickInterval; }
  void SetRepeatClickInterval(int32_t Value);
  ///@}
  /// Milliseconds from pressing to the first repeated click (default 500), at
  /// least 10. While the button is held (outside the designer) the start phase
  /// begins again with it.
  ///@{
  int32_t StartClickInterval() const { return FStartClickInterval; }
  void SetStartClickInterval(int32_t Value);
  ///@}
  /// True while the left button holds the repetition.
  bool Repeating() const { return FHeld; }

  /// Fires on every repeated click; assigning it arms nothing.
  TNotifyEvent OnRepeatClick;

protected:
  /// A left press (outside the designer) starts the repetition.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// A left release stops the repetition.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Leaving the button stops the repetition.
  void MouseLeave() override;

private:
  void ArmTimer(int32_t Interval);
  void StopRepeating();
  void TimerMessage(TMessage& Message);

  HWND FTimerWnd = 0;
  bool FHeld = false;
  bool FStartPhase = false;
  int32_t FRepeatClickInterval = 200;
  int32_t FStartClickInterval = 500;
};

}  // namespace vexa
