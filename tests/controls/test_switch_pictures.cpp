// The switches and labels against their reference pictures
// (tests/pictures/switches).

#include "DialsTest.h"
#include "controls/Vexa_RasterLab.h"
#include "controls/Vexa_RotLab.h"
#include "controls/Vexa_onoffbut.h"

namespace vexa::testing {
namespace {

using SwitchPictures = DialsTest;

// Each test builds one control at a fixed size, sets a few properties and compares the painted
// Shot() with the named reference picture.
TEST_F(SwitchPictures, OnOffButton) {
  auto* b = Make<TOnOffBut>(90, 36);
  b->SetButtonStyle(oobsLedRedGreen);
  b->SetRightText("On");
  ExpectMatchesPicture(Shot(), "switches/onoffbut");
}

TEST_F(SwitchPictures, OnOffButtonDisabledOff) {
  auto* b = Make<TOnOffBut>(60, 36);
  b->SetButtonStyle(oobsSlideLR);
  // The switch is turned off, disabled and given an engraved frame, so the reference shows that
  // combined state.
  b->SetOnOff(false);
  b->SetEnabled(false);
  b->SetFrameStyle(fsEngraved);
  ExpectMatchesPicture(Shot(), "switches/onoffbut_disabled");
}

TEST_F(SwitchPictures, RotatedLabel) {
  auto* l = Make<TRotLab>(48, 60);
  l->SetCaption("Ab");
  l->SetTextAngle(90);
  // With AutoCenter, which is on by default, this moves the anchor to the centre (24, 30).
  l->SetPosX(0);  // centred
  // With Transparent off, the picture includes the label's own background.
  l->SetTransparent(false);
  ExpectMatchesPicture(Shot(), "switches/rotlab");
}

TEST_F(SwitchPictures, RasterLabel) {
  auto* r = Make<TRasterLab>(76, 50);
  r->SetText("Ag.");
  ExpectMatchesPicture(Shot(), "switches/rasterlab");
}

}  // namespace
}  // namespace vexa::testing
