// The sheets of the map control: an empty map with its labelled grid, the
// graticule of its calibration with the control points, landmarks of every
// kind, a UTM map with its grid and a mouse trace of two strokes; and the
// ten landmark symbols side by side.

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

/// The ten landmark symbols by name: three sizes filled, one transparent,
/// the arrows at 45 degrees with a shaft of 20 pixels.
void GeoSymbolsSheet(TBitmap& Picture) {
  constexpr int32_t kColumn = 84;
  Picture.SetSize(kColumn * static_cast<int32_t>(LMTypeNames.size()), 250);
  TCanvas& Canvas = Picture.Canvas();
  Canvas.Brush().SetColor(clWhite);
  Canvas.FillRect(Rect(0, 0, Picture.Width(), Picture.Height()));
  for (size_t k = 0; k < LMTypeNames.size(); ++k) {
    const int32_t x = static_cast<int32_t>(k) * kColumn + kColumn / 2;
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Font().SetColor(clBlack);
    Canvas.TextOut(x - Canvas.TextWidth(LMTypeNames[k]) / 2, 6, LMTypeNames[k]);
    const auto Element = static_cast<TLandMarkElement>(k);
    const int32_t Sizes[] = {4, 8, 12};
    int32_t y = 50;
    for (const int32_t Size : Sizes) {
      DrawLandMarkSymbolOnCanvas(Canvas, x, y, Element, clNavy, clYellow, Size, 45, 20, false);
      y += 2 * Size + 30;
    }
    DrawLandMarkSymbolOnCanvas(Canvas, x, y + 10, Element, clRed, clYellow, 10, 45, 20, true);
  }
}

}  // namespace

namespace vexa::tools {

std::span<const TSheet> MapSheets() {
  static const TSheet sheets[] = {{"geomap.png", GeoMapSheet}, {"geosymbols.png", GeoSymbolsSheet}};
  return sheets;
}

}  // namespace vexa::tools
