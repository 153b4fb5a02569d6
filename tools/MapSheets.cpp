// The sheet of the map control: an empty map with its labelled grid, the
// graticule of its calibration with the control points, a UTM map with its
// grid, and a mouse trace of two strokes.

#include "tools/MapSheets.h"

#include "geo/Vexa_geomap.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "tools/PlaceControl.h"

namespace {

using namespace vexa;

using tools::Place;

void GeoMapSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 860, 330);
  form.SetColor(clWhite);

  // An empty map with the graticule of its calibration and the points.
  auto* world = Place<TGeoMap>(form, form, 4, 4, 420, 320);
  world->CreateEmptyMapInMemory(30, -20, 60, 40, 10, 10, 420, 320, true, nullptr);
  world->SetGratLineDist(5);
  world->SetShowGraticule(sgPointsAndLines);
  // A trace of two strokes.
  world->SetMouseAction(maMouseTrace);
  world->SetMouseTraceInvert(false);
  world->SetMouseTraceColor(clRed);
  TInputSimulator input;
  input.MoveTo(*world, 60, 200);
  input.ButtonDown();
  for (int32_t i = 1; i <= 12; ++i) input.MoveTo(*world, 60 + 20 * i, 200 - (i % 4) * 12);
  input.ButtonUp();
  input.MoveTo(*world, 120, 260);
  input.ButtonDown();
  input.MoveTo(*world, 300, 280);
  input.ButtonUp();
  // Landmarks of every kind, captioned with their names, one highlighted.
  for (int32_t k = 0; k < static_cast<int32_t>(LMTypeNames.size()); ++k) {
    world->AddLandMark(54 - (k % 2) * 4, -15 + k * 5.5, 0, static_cast<TLandMarkElement>(k), 1, "", 0, 0, clBlue,
                       clYellow, 6, false, 45, 14);
    TLandMark Mark = world->GetLandMarkData(world->NumLandMarks());
    Mark.Caption.Text = LMTypeNames[static_cast<size_t>(k)];
    Mark.Caption.Size = 7;
    world->SetLandMarkData(world->NumLandMarks(), Mark);
  }
  world->SetHighLightLandMark(4);

  // A UTM map (zone 33N) with its grid and control points.
  auto* utm = Place<TGeoMap>(form, form, 432, 4, 424, 320);
  TBitmap paper;
  paper.SetSize(424, 320);
  paper.Canvas().Brush().SetColor(0xE8F4F0);
  paper.Canvas().FillRect(Rect(0, 0, 424, 320));
  utm->SetMapBitMap(&paper);
  utm->SetCalibModel(cmUTM);
  utm->SetUTMZone(33);
  utm->AddCalibPoint(5500000.0, 400000.0, 33, hemiNorth, 20, 20);
  utm->AddCalibPoint(5500300.0, 408000.0, 33, hemiNorth, 400, 30);
  utm->AddCalibPoint(5494000.0, 400400.0, 33, hemiNorth, 30, 300);
  utm->AddCalibPoint(5494200.0, 408300.0, 33, hemiNorth, 410, 300);
  utm->SetShowGraticule(sgPointsAndUTMGrid);
  form.PaintTo(Picture);
}

}  // namespace

namespace vexa::tools {

std::span<const TSheet> MapSheets() {
  static const TSheet sheets[] = {{"geomap.png", GeoMapSheet}};
  return sheets;
}

}  // namespace vexa::tools
