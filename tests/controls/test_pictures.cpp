// The numeric controls against their reference pictures (tests/pictures/controls).

#include "DialsTest.h"
#include "controls/Vexa_Meter.h"
#include "controls/Vexa_ProgBar.h"
#include "controls/Vexa_gradfl.h"
#include "controls/Vexa_sevenseg.h"

namespace vexa::testing {
namespace {

using ControlPictures = DialsTest;

// A meter on a 0 to 10 scale with two ticks, no decimals, thresholds at 2 and 8 and a 15-pixel
// scale background shows the value 9, which lies above the high threshold; the needle shadow is
// offset by (2, -2).
TEST_F(ControlPictures, Meter) {
  auto* m = Make<TMeter>(160, 120);
  m->SetMeterMaxValue(10);
  m->SetMeterNrTicks(2);
  m->SetMeterDecPlaces(0);
  m->SetThresholdLow(2);
  m->SetThresholdHigh(8);
  m->SetScaleBkVisible(true);
  m->SetScaleBkWidth(15);
  m->SetValue(9);
  m->NeedleLayout().SetShadowDx(2);
  m->NeedleLayout().SetShadowDy(-2);
  ExpectMatchesPicture(Shot(), "controls/meter");
}

// The caption is split into two literals so that the "C" is not read as a further hex digit of the
// preceding escape.
TEST_F(ControlPictures, SevenSeg) {
  auto* s = Make<TSevenSeg>(216, 76);
  s->SetNumDigits(5);
  s->SetCaption("12.5\xC2\xB0" "C");
  ExpectMatchesPicture(Shot(), "controls/sevenseg");
}

// Gradient bar in move mapping at value 33, with a white grid every 8 pixels and the value text
// turned 45 degrees around (80, 20).
TEST_F(ControlPictures, ProgBar) {
  auto* b = Make<TProgBar>(120, 40);
  b->SetShowColorGradient(true);
  b->SetColorMapMode(cgmMove);
  b->SetValue(33);
  b->SetGridDist(8);
  b->SetColorGrid(clWhite);
  b->SetTextAngle(45);
  b->SetTextPosX(80);
  b->SetTextPosY(20);
  ExpectMatchesPicture(Shot(), "controls/progbar");
}

// A 60 x 60 fill of five colours in a vertical middle-band layout, with grid lines both ways and a
// raised frame.
TEST_F(ControlPictures, GradFill) {
  auto* g = Make<TGradFill>(60, 60);
  g->SetFillType(gtMidBandVert);
  g->SetNrColors(5);
  g->SetGridMode(gmBoth);
  g->SetFrameStyle(fsRaised);
  ExpectMatchesPicture(Shot(), "controls/gradfill");
}

}  // namespace
}  // namespace vexa::testing
