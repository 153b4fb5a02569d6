// The demo's map window (MapWindow.h).

#include "MapWindow.h"

#include <cmath>
#include <memory>

#include "foundation/Vexa_math1.h"
#include "platform/Vexa_numtext.h"

namespace vexa::demo {

namespace {

// Builds the demo's map form: a TGeoMap holding an in-memory world map with a landmark for each
// capital, six speed buttons that switch its mouse mode, a graticule choice, Fit and Back buttons
// and a position label. Each handler is a lambda that captures raw pointers to the controls, so it
// relies on the form owning and outliving them. Fit, Back and the map's OnZoomPan share one
// back-step counter through a shared_ptr. The mouse-move, double-click and select-rectangle
// handlers all write the same label, so the latest event decides its text.
std::string LatLongText(TGeoMap& Map, int32_t x, int32_t y) {
  bool v1 = false, v2 = false;
  // Both conversions report validity through their out flags; if either fails for the point, the
  // whole text becomes a single dash.
  const double Lat = Map.CalcLatitude(x, y, v1), Long = Map.CalcLongitude(x, y, v2);
  if (!v1 || !v2) return "-";
  // The sign picks the hemisphere letter and only the magnitude goes to DegreeToStr, so a latitude
  // of -33.87 is printed as 33.87 with S.
  return DegreeToStr(std::fabs(Lat), dfDecDeg, 2) + (Lat < 0 ? " S " : " N ") +
         DegreeToStr(std::fabs(Long), dfDecDeg, 2) + (Long < 0 ? " W" : " E");
}

TSpeedButton* ModeButton(TForm& Form, TMapWindow& W, const std::string& Caption, int32_t Index,
                         TMouseActMode Mode) {
  auto* Button = new TSpeedButton(&Form);
  Button->SetParent(&Form);
  // The buttons sit in one row, 72 pixels wide and 76 apart: index 5 starts at x = 8 + 5 * 76 =
  // 388.
  Button->SetBounds(8 + Index * 76, 8, 72, 26);
  Button->SetCaption(Caption);
  // A shared group index keeps the six buttons exclusive, so pressing one releases the one that
  // was down.
  Button->SetGroupIndex(1);
  TGeoMap* Map = W.Map;
  // The lambda copies the map pointer rather than capturing W, which is a local that
  // BuildMapWindow returns by copy.
  Button->OnClick = [Map, Mode](TObject*) { Map->SetMouseAction(Mode); };
  return Button;
}

}  // namespace

std::string PositionText(TGeoMap& Map, int32_t x, int32_t y) {
  return "Pointer " + LatLongText(Map, x, y) + "   Click " +
         LatLongText(Map, Map.LastClickPosX(), Map.LastClickPosY());
}

TMapWindow BuildMapWindow(TForm& Form) {
  TMapWindow W;
  Form.SetBounds(0, 0, 760, 540);
  Form.SetCaption("Map");
  Form.SetColor(clBtnFace);

  W.Map = new TGeoMap(&Form);
  W.Map->SetName("WorldMap");
  W.Map->SetParent(&Form);
  W.Map->SetBounds(8, 44, 744, 452);
  W.Map->CreateEmptyMapInMemory(-60, -180, 80, 180, 20, 30, 1480, 640, true, nullptr);
  W.Map->SetShowGraticule(sgLines);
  W.Map->SetGratLineDist(10);
  W.Map->SetColorGraticule(clTeal);
  W.Map->ZoomFitPage();
  // The history is cleared after the fit, so the setup's own zoom steps are not in it.
  W.Map->ClearZoomHistory();
  // The capitals as captioned landmarks; a double click highlights the
  // nearest one.
  for (const TCountryData& Country : CountryData) {
    W.Map->AddLandMark(Country.CapLat, Country.CapLong, Country.CapAlt, Country.Capital, 7, clNavy);
  }

  W.Pan = ModeButton(Form, W, "Pan", 0, maPan);
  W.ZoomDrag = ModeButton(Form, W, "Zoom", 1, maZoomDrag);
  W.ZoomWindow = ModeButton(Form, W, "Window", 2, maZoomWindow);
  W.RubberBand = ModeButton(Form, W, "Band", 3, maRubberBand);
  W.Select = ModeButton(Form, W, "Select", 4, maSelectRect);
  W.Trace = ModeButton(Form, W, "Trace", 5, maMouseTrace);
  W.Pan->SetDown(true);

  W.Graticule = new TComboBox(&Form);
  W.Graticule->SetParent(&Form);
  W.Graticule->SetBounds(470, 9, 150, 24);
  W.Graticule->SetStyle(csDropDownList);
  W.Graticule->Items().Assign({"None", "Points", "Lines", "Points and lines", "UTM grid", "Points and UTM grid"});
  // The items follow TShowGrat's ordinals, so sgLines selects "Lines" and OnChange can cast the
  // index straight back.
  W.Graticule->SetItemIndex(sgLines);
  TGeoMap* Map = W.Map;
  TComboBox* Graticule = W.Graticule;
  Graticule->OnChange = [Map, Graticule](TObject*) {
    // ItemIndex is negative when nothing is chosen; the guard keeps that value out of the cast.
    if (Graticule->ItemIndex() >= 0) Map->SetShowGraticule(static_cast<TShowGrat>(Graticule->ItemIndex()));
  };

  // Back walks the history from the newest entry; any new zoom or pan starts again.
  auto BackSteps = std::make_shared<int32_t>(0);
  W.Fit = new TButton(&Form);
  W.Fit->SetParent(&Form);
  W.Fit->SetBounds(628, 8, 56, 26);
  W.Fit->SetCaption("Fit");
  // Fit pushes the fitted view onto the zoom stack and resets the counter, so the next Back starts
  // from this newest entry.
  W.Fit->OnClick = [Map, BackSteps](TObject*) {
    Map->ZoomFitPage();
    Map->ZoomStateOnStack();
    *BackSteps = 0;
  };
  W.Back = new TButton(&Form);
  W.Back->SetParent(&Form);
  W.Back->SetBounds(690, 8, 62, 26);
  W.Back->SetCaption("Back");
  W.Back->OnClick = [Map, BackSteps](TObject*) {
    // The counter stops at ZoomStackSize - 1, so further Back clicks keep requesting that same
    // oldest step.
    if (*BackSteps < ZoomStackSize - 1) ++*BackSteps;
    Map->ZoomHistory(-*BackSteps);
  };

  W.Position = new TLabel(&Form);
  W.Position->SetParent(&Form);
  W.Position->SetBounds(8, 504, 744, 24);
  TLabel* Position = W.Position;
  // The label starts with the text for pixel (0, 0) and the map's current last-click position.
  Position->SetCaption(PositionText(*Map, 0, 0));
  Map->OnMouseMove = [Map, Position](TObject*, TShiftState, int32_t, int32_t) {
    Position->SetCaption(PositionText(*Map, Map->LastMousePosX(), Map->LastMousePosY()));
  };
  // Any zoom or pan the map reports resets the counter, so Back afterwards starts from the newest
  // entry again.
  Map->OnZoomPan = [BackSteps](TObject*) { *BackSteps = 0; };
  Map->OnDblClick = [Map, Position](TObject*) {
    // The result is highlighted as it is; only a value above zero counts as a found capital and
    // changes the label.
    const int32_t Nearest = Map->FindLandMark(Map->LastClickLatitude(), Map->LastClickLongitude(), 300);
    Map->SetHighLightLandMark(Nearest);
    if (Nearest > 0) Position->SetCaption("Nearest capital: " + Map->GetLandMarkData(Nearest).Caption.Text);
  };
  Map->OnSelectRect = [Position](TObject*, bool WithPositions, TPointDouble A, TPointDouble B) {
    const auto F = [](double v) { return FormatReal(v, 1, 2); };
    // Coordinates are printed Y first, then X; when WithPositions is false the text marks them as
    // pixels.
    Position->SetCaption(std::string("Selected ") + (WithPositions ? "" : "pixels ") + F(A.Y) + ", " + F(A.X) +
                         " to " + F(B.Y) + ", " + F(B.X));
  };
  return W;
}

}  // namespace vexa::demo
