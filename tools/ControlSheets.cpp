// The sheets of the numeric controls: meters in every layout, seven-segment
// captions, progress bars and gradient fills in telling states.

#include "tools/ControlSheets.h"

#include "controls/Vexa_Meter.h"
#include "controls/Vexa_ProgBar.h"
#include "controls/Vexa_gradfl.h"
#include "controls/Vexa_sevenseg.h"
#include "platform/ui/Vexa_forms.h"

namespace {

using namespace vexa;

// Creates a control of type T with Form as its owner, makes Form its parent so the control is
// painted as part of the form, then sets its bounds. The pointer is handed back unowned by the
// caller, since the form is the owner.
template <typename T>
T* Place(TForm& Form, int32_t X, int32_t Y, int32_t W, int32_t H) {
  auto* control = new T(&Form);
  control->SetParent(&Form);
  control->SetBounds(X, Y, W, H);
  return control;
}

// Four meters sit in a two-by-two grid of 300 by 210 cells, at x 10 and 330 and y 10 and 240. This
// leaves a 20-pixel gap between cells and a 10-pixel margin on the right and at the bottom: 330 +
// 300 = 630 of 640, and 240 + 210 = 450 of 460.
void MeterSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 640, 460);
  form.SetColor(clWhite);
  // A 90-degree dial with zones, overflow lamp lit.
  auto* zones = Place<TMeter>(form, 10, 10, 300, 210);
  zones->SetMeterMaxValue(100);
  zones->SetMeterDecPlaces(0);
  zones->SetThresholdLow(20);
  zones->SetThresholdHigh(80);
  zones->SetScaleBkVisible(true);
  zones->SetScaleBkWidth(12);
  zones->SetValue(90);
  zones->SetCaption("bar");
  // Logarithmic 300-degree dial, shadowed needle and a second needle.
  auto* log = Place<TMeter>(form, 330, 10, 300, 210);
  log->SetMeterLayout(mlCirc300);
  // A logarithmic scale cannot reach zero, so the minimum is 1. The range 1 to 1000 spans three
  // decades, and both needle values, 200 and 20, lie inside it.
  log->SetMeterMinValue(1);
  log->SetMeterMaxValue(1000);
  log->SetLogarithmic(true);
  log->SetMeterDecPlaces(0);
  log->SetValue(200);
  log->NeedleLayout().SetShadowDx(-3);
  log->NeedleLayout().SetShadowDy(-3);
  log->NeedleLayout().SetColorBody(clRed);
  log->NeedleLayoutSec().SetVisible(true);
  log->NeedleLayoutSec().SetColorBody(clLime);
  log->NeedleLayoutSec().SetThickness(4);
  // This is the value of the second needle, which is made visible three lines above.
  log->SetValueSec(20);
  log->SetColorBakG(clCream);
  // 180 degrees, engraved frame, underflow lamp lit.
  auto* half = Place<TMeter>(form, 10, 240, 300, 210);
  half->SetMeterLayout(mlCirc180);
  half->SetMeterMinValue(-50);
  half->SetMeterMaxValue(50);
  half->SetMeterDecPlaces(0);
  half->SetMeterNrTicks(4);
  half->SetThresholdHigh(40);
  half->SetValue(-50);
  half->SetFrameStyle(fsEngraved);
  half->NeedleLayout().SetThickness(6);
  // A full circle in the system colours.
  auto* full = Place<TMeter>(form, 330, 240, 300, 210);
  full->SetMeterLayout(mlCirc360);
  full->SetMeterMaxValue(12);
  full->SetMeterDecPlaces(0);
  full->SetMeterNrTicks(12);
  full->SetValue(7.5);
  full->SetColorScheme(csSystemColors);
  full->SetFrameStyle(fsLowered);
  full->SetColorScale(clBlack);
  // The form is painted only after every meter is configured, so the picture shows the final
  // settings.
  form.PaintTo(Picture);
}

// The four displays form a two-by-two grid of 216 by 76 cells, at x 10 and 236 and y 10 and 100,
// on a 460 by 200 form.
void SevenSegSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 460, 200);
  form.SetColor(clWhite);
  auto* eights = Place<TSevenSeg>(form, 10, 10, 216, 76);
  (void)eights;  // the default: "8.8.8.8." in red on dark gray
  auto* temp = Place<TSevenSeg>(form, 236, 10, 216, 76);
  temp->SetNumDigits(5);
  temp->SetCaption("12.5\xC2\xB0" "C");
  temp->SetColorText(clLime);
  temp->SetColorBackGnd(clBlack);
  temp->SetFrameStyle(fsRaised);
  auto* neg = Place<TSevenSeg>(form, 10, 100, 216, 76);
  neg->SetCaption("-0.3E");
  neg->SetColorText(clYellow);
  neg->SetColorBackGnd(clNavy);
  neg->SetFrameStyle(fsEmbossed);
  auto* hex = Place<TSevenSeg>(form, 236, 100, 216, 76);
  hex->SetNumDigits(6);
  hex->SetCaption("AbCdEF");
  hex->SetColorText(clWhite);
  hex->SetColorBackGnd(0x404000);
  hex->SetInterDigDist(4);
  hex->SetFrameStyle(fsSimple);
  form.PaintTo(Picture);
}

void ProgBarSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 460, 330);
  form.SetColor(clWhite);
  int32_t y = 10;
  // The lambda captures y by reference. Each call places a 300-wide bar at the current y and moves
  // y down by the bar's height plus 8. Traced through the calls below, the bars land at y 10, 46,
  // 82, 118, 154, 190 and 226, and the 44-high tilted bar leaves y at 278 for the small bars.
  const auto bar = [&](int32_t Height = 28) {
    auto* b = Place<TProgBar>(form, 10, y, 300, Height);
    y += Height + 8;
    return b;
  };
  bar()->SetValue(40);  // solid, value text at 0 degrees
  // The three bars share the value 60 and hide their text, so only the colour mapping mode differs
  // between them.
  for (TColorMapping mode : {cgmCover, cgmStretch, cgmMove}) {
    auto* b = bar();
    b->SetShowColorGradient(true);
    b->SetColorMapMode(mode);
    b->SetValue(60);
    b->SetTextVisible(false);
  }
  auto* grid = bar();
  grid->SetValue(75);
  grid->SetGridDist(10);
  grid->SetColorGrid(clWhite);
  grid->SetTextVisible(false);
  auto* beyond = bar();
  beyond->SetValue(150);  // beyond Max: drawn under the frames
  beyond->SetShowColorGradient(true);
  beyond->SetTextVisible(false);
  auto* tilted = bar(44);
  tilted->SetValue(33);
  tilted->SetTextAngle(45);
  tilted->SetTextPosX(150);
  tilted->SetTextPosY(22);
  tilted->SetColorBackGnd(clCream);
  // Frames 0 ... 5 on small bars, and a vertical bar at 90 degrees of text.
  for (int32_t style = 0; style <= 5; ++style) {
    auto* small = Place<TProgBar>(form, 10 + 50 * style, y, 44, 20);
    small->SetFrameStyleOuter(static_cast<TFrameStyle>(style));
    small->SetFrameStyleInner(static_cast<TFrameStyle>(5 - style));
    small->SetValue(50);
    small->SetTextVisible(false);
  }
  // The two vertical bars use fixed coordinates outside the stacking, starting right of the
  // 300-wide column, which ends at 310.
  auto* up = Place<TProgBar>(form, 330, 10, 40, 300);
  up->SetDirection(drBottomUp);
  up->SetShowColorGradient(true);
  up->SetValue(70);
  up->SetTextAngle(90);
  // A text position of 20 and 150 is half of the bar's 40 width and 300 height.
  up->SetTextPosX(20);
  up->SetTextPosY(150);
  auto* down = Place<TProgBar>(form, 390, 10, 40, 300);
  down->SetDirection(drTopDown);
  down->SetValue(45);
  down->SetGridDist(12);
  down->SetTextVisible(false);
  form.PaintTo(Picture);
}

// Each column i holds one gradient type: a four-colour fill on top and a sixteen-colour fill
// below. The columns sit at x 10, 130, 250 and 370, and the last ends at 480 on the 500-wide form.
void GradFillSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 500, 250);
  form.SetColor(clWhite);
  const TGradType types[] = {gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert};
  for (int32_t i = 0; i < 4; ++i) {
    auto* four = Place<TGradFill>(form, 10 + 120 * i, 10, 110, 110);
    four->SetFillType(types[i]);
    four->SetNrColors(4);
    // Frame styles 1 to 4 and, below, grid modes 0 to 3 come from casting the loop index, so both
    // enums must have those values.
    four->SetFrameStyle(static_cast<TFrameStyle>(i + 1));
    auto* sixteen = Place<TGradFill>(form, 10 + 120 * i, 130, 110, 110);
    sixteen->SetFillType(types[i]);
    sixteen->SetNrColors(16);
    sixteen->SetColorFirst(clNavy);
    sixteen->SetColorLast(clAqua);
    sixteen->SetGridMode(static_cast<TGridMode>(i));
    sixteen->SetGridColor(clWhite);
  }
  form.PaintTo(Picture);
}

}  // namespace

namespace vexa::tools {

// The array is static, so the returned span stays valid after the call. Each entry pairs an output
// file name with the function that draws it.
std::span<const TSheet> ControlSheets() {
  static const TSheet sheets[] = {{"meter.png", MeterSheet},
                                  {"sevenseg.png", SevenSegSheet},
                                  {"progbar.png", ProgBarSheet},
                                  {"gradfill.png", GradFillSheet}};
  return sheets;
}

}  // namespace vexa::tools
