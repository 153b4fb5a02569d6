#pragma once
// The demo's instrument panel: the numeric controls of dialora_rt live on
// one form. Used by the demo program (in a real window when a display is
// there) and by the test that compares the window with PaintTo.

#include "controls/Vexa_Meter.h"
#include "controls/Vexa_NumIO.h"
#include "controls/Vexa_ProgBar.h"
#include "controls/Vexa_RasterLab.h"
#include "controls/Vexa_gradfl.h"
#include "controls/Vexa_onoffbut.h"
#include "controls/Vexa_repsbut.h"
#include "controls/Vexa_sevenseg.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::demo {

/// The controls of the panel (owned by the form).
struct TDialsPanel {
  TMeter* Meter = nullptr;
  TSevenSeg* Clock = nullptr;
  TGradFill* Fill = nullptr;
  TProgBar* Bar = nullptr;
  /// Switches the bar's automatic increment on and off.
  TOnOffBut* Run = nullptr;
  /// The meter's upper threshold, typed in or stepped by the two buttons.
  TNumIO2* Threshold = nullptr;
  TRepSpeedButton* Up = nullptr;
  TRepSpeedButton* Down = nullptr;
  /// Opens the window "Report list" (ReportPage.h), made on the first click.
  TButton* ReportList = nullptr;
  /// A scrolling dot-matrix line.
  TRasterLab* Ticker = nullptr;
  /// The sweep timer (owned by the form); FreezeDialsPanel frees it.
  TComponent* Driver = nullptr;
  /// Opens the Pictures window (PicturesWindow.h) over the demo's pictures.
  TButton* Pictures = nullptr;
};

/// Sizes Form to 560 x 420 and fills it: a meter with zones and lamps whose
/// needle sweeps on a 50 ms timer and whose second needle follows the mouse,
/// a seven-segment clock showing Now(), an auto-incrementing gradient bar
/// over a gradient fill, a switch that starts and stops the bar, a numeric
/// field with two repeating buttons for the meter's upper threshold, a
/// scrolling dot-matrix line and a button that opens the Pictures window.
TDialsPanel BuildDialsPanel(TForm& Form);

/// Stops every timer of the panel, so that its picture stands still.
void FreezeDialsPanel(TDialsPanel& Panel);

}  // namespace vexa::demo
