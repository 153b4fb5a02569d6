#pragma once
// The demo's window "Report list": 200 sample channels in a report list view
// with a filter, file buttons and the row editor. Opened by the instrument
// panel's "Report list..." button; its test drives it on an X server.

#include "controls/Vexa_replist.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::demo {

/// The controls of the window (owned by the form).
struct TReportPage {
  TReportListView* View = nullptr;
  /// The filter text; every change filters the rows.
  TEdit* Filter = nullptr;
  /// "simple", "Boolean" or "grep".
  TComboBox* FilterMode = nullptr;
  /// Copies the selected rows (tab-separated) to the clipboard.
  TButton* Copy = nullptr;
  /// Save and reload the list as vexa_demo_report.xml.
  TButton* Save = nullptr;
  TButton* Load = nullptr;
  TButton* Remove = nullptr;
  /// Rows, selected rows and enabled rows.
  TLabel* Status = nullptr;
};

/// Sizes Form to 720 x 520 and fills it: a view of 200 channels (name,
/// active box, reference radio, right-aligned value, unit, calibration
/// date, a password key) sorted by header clicks, selecting several rows
/// with click, Ctrl and Shift, editing a row in the row editor on a double
/// click; above it the filter with its mode and buttons that copy the
/// selected rows, save and reload the list and remove the selected rows.
TReportPage BuildReportPage(TForm& Form);

/// Fills the view with the 200 sample channels.
void FillSampleChannels(TReportListView& View);

}  // namespace vexa::demo
