#pragma once
// The demo's "Data table" window: a numeric table editor over about 1000
// rows of sample measurements and a numeric label with the mean of the
// cells marked A. Used by the demo program (beside the instrument panel when
// a display is there) and by the test that drives the window.

#include "controls/Vexa_NumLab.h"
#include "controls/Vexa_ntabed.h"
#include "platform/ui/Vexa_forms.h"

namespace vexa::demo {

/// The controls of the window (owned by the form).
struct TTablePanel {
  /// Columns: "site" (nominal: north, south, east, west), "temperature"
  /// (precision 1), "depth" (precision 2), "conductivity" (scientific).
  TNTabEd* Editor = nullptr;
  /// The mean of the numeric cells marked A (empty while none is marked).
  TNumLab* MeanA = nullptr;
};

/// Sizes Form to 640 x 460 beside the instrument panel and fills it. Every
/// 40th row's temperature is write-protected and drawn grey.
TTablePanel BuildTablePanel(TForm& Form);

}  // namespace vexa::demo
