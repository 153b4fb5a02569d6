#pragma once
// The demo's map window: a TGeoMap showing a generated world map, with
// speed buttons for its mouse modes, a choice of graticule, Fit and Back,
// and a label with the positions under the pointer and of the last click.
// Used by the demo program (beside the instrument panel) and by the test
// that drives the window on an X server.

#include <string>

#include "geo/Vexa_geomap.h"
#include "platform/ui/Vexa_buttons.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::demo {

/// The controls of the window (owned by the form).
struct TMapWindow {
  TGeoMap* Map = nullptr;
  /// The mouse modes, one down at a time: pan, zoom by dragging, zoom
  /// window, rubber band (Ctrl continues a band), select rectangle, trace.
  TSpeedButton* Pan = nullptr;
  TSpeedButton* ZoomDrag = nullptr;
  TSpeedButton* ZoomWindow = nullptr;
  TSpeedButton* RubberBand = nullptr;
  TSpeedButton* Select = nullptr;
  TSpeedButton* Trace = nullptr;
  /// ShowGraticule, by its ordinal.
  TComboBox* Graticule = nullptr;
  /// Shows the whole map; steps back through the zoom history.
  TButton* Fit = nullptr;
  TButton* Back = nullptr;
  /// "Pointer 12.50° N 3.25° E   Click ..." (and what the modes report).
  TLabel* Position = nullptr;
};

/// Sizes Form to 760 x 540, captions it "Map" and fills it: a world map
/// from CreateEmptyMapInMemory (latitudes −60 … 80, every 20°, longitudes
/// every 30°) fitted into the view, the mode buttons (pan down), the
/// graticule choice (lines), Fit, Back and the position label.
TMapWindow BuildMapWindow(TForm& Form);

/// The label's text for the pointer at image pixel (x, y) and the last click.
std::string PositionText(TGeoMap& Map, int32_t x, int32_t y);

}  // namespace vexa::demo
