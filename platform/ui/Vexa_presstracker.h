#pragma once
/// @file
/// The press of a push-type control: the left button went down on it and is
/// held, and the pointer may wander off and back. The control looks pressed
/// only while the pointer is over it; a release over it counts as a click.
/// Buttons, speed buttons and the other clickable controls share this logic.
///
/// @code
/// void TMyButton::MouseDown(...) { if (Button == mbLeft) { FPress.Begin(); Invalidate(); } }
/// void TMyButton::MouseMove(...) { if (FPress.Follow(ClientRect(), X, Y)) Invalidate(); }
/// void TMyButton::MouseUp(...)   { if (Button == mbLeft && FPress.End()) Invalidate(); }
/// bool Pressed() const { return FPress.Pressed(); }
/// @endcode

#include <cstdint>

#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_graphtypes.h"

namespace vexa {

/// True when (X, Y) lies in R (right and bottom edges excluded).
constexpr bool PointInRect(const TRect& R, int32_t X, int32_t Y) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

/// The press state of one control (see the file's notes).
class VEXA_API TPressTracker {
public:
  /// The left button went down over the control.
  void Begin() {
    FHeld = true;
    FInside = true;
  }
  /// The pointer moved to (X, Y) in client coordinates. Returns true when the
  /// pressed look changed (the pointer crossed the edge of Client while held).
  bool Follow(const TRect& Client, int32_t X, int32_t Y) {
    if (!FHeld) return false;
    const bool inside = PointInRect(Client, X, Y);
    if (inside == FInside) return false;
    FInside = inside;
    return true;
  }
  /// The left button was released. Returns true when a press was held (the
  /// look changes back); afterwards nothing is held.
  bool End() {
    const bool wasHeld = FHeld;
    FHeld = false;
    return wasHeld;
  }
  /// True while the button is held, wherever the pointer is.
  bool Held() const { return FHeld; }
  /// True while the button is held with the pointer over the control.
  bool Pressed() const { return FHeld && FInside; }

private:
  bool FHeld = false;
  bool FInside = false;
};

}  // namespace vexa
