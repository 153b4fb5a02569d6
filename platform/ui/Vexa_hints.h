#pragma once
/// @file
/// Hints: a small box with a control's Hint text, shown once the pointer
/// has rested Application().HintPause() ms over a control whose ShowHint is
/// on (its own, or its parent's through ParentShowHint) and whose Hint is
/// not empty.
///
/// The box (clInfoBk, a black line, the text in clInfoText) lies below the
/// pointer, moved to fit inside the form. It is an overlay like an open
/// menu: drawn by PaintOverlays after the dropped list and the menus, so
/// PaintTo and the screen show it, never part of the form's surface. It
/// hides on a mouse press, a key, when the pointer leaves the control and
/// after Application().HintHidePause() ms; a change of the control's Hint
/// changes the shown text (an empty one hides it). After a press or a key
/// the next rest shows it again; after the hide pause it stays away until
/// the pointer moves to another control.

#include <string>

#include "platform/ui/Vexa_controls.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// The hint on screen.
struct VEXA_API TShownHint {
  TControlRef Control;  ///< whose Hint is shown
  TControlRef Form;     ///< the form it is drawn over
  /// The text shown.
  std::string Text;
  TRect Bounds;  ///< the box in form client coordinates
};

/// The hint shown now, or nullptr.
VEXA_API const TShownHint* ShownHint();

}  // namespace vexa
