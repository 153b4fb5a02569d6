#pragma once
// The hint overlay's links to the other units of the control framework:
// the input router reports the pointer and the presses, the control its
// hint changes, the forms paint the box and end it with a modal form.

#include "platform/ui/Vexa_controls.h"
#include "platform/graphics/Vexa_bitmap.h"

namespace vexa {
class TForm;
}  // namespace vexa

namespace vexa::hints_detail {

/// The pointer is at a form point over Over (nullptr: it left the form).
void PointerMoved(TForm& Form, TControl* Over, TPoint FormPoint);
/// A press or a key: the shown hint hides; the next rest shows it again.
void Cancel();
/// A control's Hint changed.
void HintChanged(TControl& Control);
/// True while a hint is shown over the form.
bool HintOpenOn(const TForm& Form);
/// Draws the shown hint over Dest when it belongs to the form.
void PaintHintOverlay(const TForm& Form, TBitmap& Dest);

}  // namespace vexa::hints_detail
