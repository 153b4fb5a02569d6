#pragma once
// The demo's window "Calendar and selectors": the selection controls of
// dialora_rt on one form. Used by the demo program (beside the instrument
// panel) and by the test that drives the window on an X server.

#include "controls/Vexa_Colsel.h"
#include "controls/Vexa_MiniCal.h"
#include "controls/Vexa_marksel.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::demo {

/// The controls of the window (owned by the form).
struct TSelectorsPanel {
  TMiniCal* Calendar = nullptr;
  /// The selected date and its holiday ("2024-05-20 Whit Monday").
  TLabel* DateLabel = nullptr;
  /// The calendar's language and first weekday.
  TComboBox* Language = nullptr;
  TComboBox* FirstDay = nullptr;
  /// The colour of the marks and of the calendar's selected day.
  TColSel* Colors = nullptr;
  TMarkSel* Marks = nullptr;
  /// Names the mark clicked last.
  TLabel* MarkLabel = nullptr;
  /// Hides or shows marks 1 ... 10.
  TButton* HideMarks = nullptr;
};

/// Sizes Form to 520 x 420 and fills it: a calendar on 20 May 2024 with its
/// holidays as hint, a label with the selected date and its holiday, combo
/// boxes for the language and the first weekday, a colour selector with
/// every entry editable (a press on a bar opens the colour dialog) whose
/// colour goes to the marks and the calendar's selected day, and a mark
/// selector with a label naming the clicked mark and a button hiding or
/// showing marks 1 ... 10.
TSelectorsPanel BuildSelectorsPanel(TForm& Form);

}  // namespace vexa::demo
