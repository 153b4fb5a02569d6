// The sheets of the switches and labels: every on/off button style in its
// four states, captions in each alignment and a transparent button; rotated
// labels at five angles and three alignments; raster labels in each block
// mode, dot size and scroll position; repeating speed buttons up and down.

#include "tools/SwitchSheets.h"

#include <string>

#include "controls/Vexa_RasterLab.h"
#include "controls/Vexa_RotLab.h"
#include "controls/Vexa_onoffbut.h"
#include "controls/Vexa_repsbut.h"
#include "tools/PlaceControl.h"
#include "platform/ui/Vexa_extctrls.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace {

using namespace vexa;

using tools::Place;

void OnOffButSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 920, 560);
  form.SetColor(clWhite);
  // Each style as four buttons: on and off, enabled and disabled.
  for (int32_t style = 0; style <= oobsUser5; ++style) {
    // Styles are laid out four per row in cells 228 wide and 58 high; for example, style 5 lands
    // in column 1, row 1, so x0 = 232 and y0 = 62. The four 56-pixel states fill 224 of the 228
    // pixels.
    const int32_t x0 = 4 + (style % 4) * 228, y0 = 4 + (style / 4) * 58;
    for (int32_t state = 0; state < 4; ++state) {
      auto* b = Place<TOnOffBut>(form, form, x0 + state * 56, y0, 54, 54);
      b->SetButtonStyle(static_cast<TOnOffButStyle>(style));
      b->SetFrameStyle(fsSimple);
      // States 0 and 2 are on and 1 and 3 are off; together with the next line this gives
      // on/enabled, off/enabled, on/disabled and off/disabled, in that order.
      b->SetOnOff(state % 2 == 0);
      b->SetEnabled(state < 2);
    }
  }
  // Captions in each alignment, enabled and disabled.
  const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
  for (int32_t i = 0; i < 3; ++i) {
    auto* b = Place<TOnOffBut>(form, form, 4 + 228 * i, 360, 220, 100);
    b->SetButtonStyle(oobsCheckbox);
    b->SetLeftText("Left");
    b->SetRightText("Right");
    b->SetTopText("Top");
    b->SetBottomText("Bottom");
    b->SetLeftTextAlignment(aligns[i]);
    b->SetRightTextAlignment(aligns[i]);
    b->SetTopTextAlignment(aligns[i]);
    b->SetBottomTextAlignment(aligns[i]);
    // Only the centred one (i = 1) is disabled, so the left and right alignments are shown
    // enabled.
    b->SetEnabled(i != 1);
    b->SetColorText(clNavy);
  }
  // Transparent over a coloured panel.
  auto* panel = Place<TPanel>(form, form, 688, 360, 220, 100);
  panel->SetColor(0x4080F0);
  // The button's parent is the panel rather than the form, so the transparent bulb shows the
  // panel's colour behind it.
  auto* t = Place<TOnOffBut>(*panel, form, 10, 10, 200, 80);
  t->SetButtonStyle(oobsBulb);
  t->SetTransparent(true);
  t->SetFrameStyle(fsNone);
  t->SetRightText("Lamp");
  t->SetRightTextAlignment(taCenter);
  // The framework's user pictures (a circle on, a cross off).
  auto* user = Place<TOnOffBut>(form, form, 4, 470, 100, 50);
  user->SetButtonStyle(oobsUser);
  user->SetLeftText("on");
  auto* userOff = Place<TOnOffBut>(form, form, 110, 470, 100, 50);
  userOff->SetButtonStyle(oobsUser);
  // It differs from the button above only in being switched off, so the pair shows both user
  // pictures.
  userOff->SetOnOff(false);
  userOff->SetLeftText("off");
  form.PaintTo(Picture);
}

void RotLabSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 620, 500);
  form.SetColor(clWhite);
  const int32_t angles[] = {0, 30, 90, 180, 270};
  const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
  for (int32_t a = 0; a < 5; ++a)
    for (int32_t k = 0; k < 3; ++k) {
      // Five angles across and three alignments down, on a 122-pixel pitch with 118-pixel cells,
      // leaving 4-pixel gaps; angle 270 with right alignment sits at 492, 248.
      auto* lab = Place<TRotLab>(form, form, 4 + 122 * a, 4 + 122 * k, 118, 118);
      lab->SetCaption(std::to_string(angles[a]) + " deg");
      lab->SetTextAngle(angles[a]);
      lab->SetAlignment(aligns[k]);
      lab->SetPosX(0);  // centred
      // The labels in the grid paint their own background; only the label over the panel below
      // keeps its transparency.
      lab->SetTransparent(false);
    }
  // Without anti-aliasing, disabled, and transparent over a panel.
  auto* plain = Place<TRotLab>(form, form, 4, 372, 118, 118);
  plain->SetCaption("plain 45");
  plain->SetTextAngle(45);
  plain->SetAntiAlias(false);
  plain->SetPosX(0);
  plain->SetTransparent(false);
  auto* off = Place<TRotLab>(form, form, 126, 372, 118, 118);
  off->SetCaption("disabled");
  off->SetTextAngle(-30);
  off->SetEnabled(false);
  off->SetPosX(0);
  off->SetTransparent(false);
  auto* panel = Place<TPanel>(form, form, 248, 372, 240, 118);
  panel->SetColor(clMoneyGreen);
  auto* over = Place<TRotLab>(*panel, form, 4, 4, 232, 110);
  over->SetCaption("transparent");
  over->SetTextAngle(10);
  over->SetPosX(0);
  over->SetFrameStyle(fsEngraved);
  form.PaintTo(Picture);
}

void RasterLabSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 620, 520);
  form.SetColor(clWhite);
  int32_t y = 4;
  // Stacks labels down the form: each call places one at the current y and then moves y past it
  // plus a 6-pixel gap, so after the first 52-high label y goes from 4 to 62.
  const auto label = [&](int32_t Height) {
    auto* lab = Place<TRasterLab>(form, form, 4, y, 612, Height);
    y += Height + 6;
    return lab;
  };
  auto* standard = label(52);
  standard->SetText("Vexa 12.5 V");
  const TRDBlockMode modes[] = {rdbmOff, rdbmOn, rdbmRaster};
  for (const TRDBlockMode mode : modes) {
    auto* lab = label(52);
    lab->SetCharBlockMode(mode);
    lab->SetText(mode == rdbmOff ? "rdbmOff" : mode == rdbmOn ? "rdbmOn" : "rdbmRaster");
    lab->SetColorDotOn(clYellow);
    // The frame style is the mode's enum value offset by 3, so each block mode is drawn in a
    // different frame.
    lab->SetFrameStyle(static_cast<TFrameStyle>(3 + static_cast<int32_t>(mode)));
  }
  auto* tiny = label(16);
  tiny->SetDotSize(1);
  tiny->SetText("DotSize 1: the quick brown fox jumps over the lazy dog");
  auto* big = label(110);
  big->SetDotSize(8);
  big->SetText("Big g.");
  big->SetAutoCenter(true);
  auto* captured = label(60);
  captured->Font().SetName("DejaVu Sans");
  captured->Font().SetSize(10);
  captured->SetDotSize(2);
  captured->SetText("Captured font: Hxg");
  // One text scrolling right, after 0, 20 and 40 steps of 6 pixels.
  for (int32_t frame = 0; frame < 3; ++frame) {
    auto* lab = Place<TRasterLab>(form, form, 4 + 205 * frame, y, 200, 52);
    lab->SetText("scroll");
    lab->SetScrollIncrement(6);
    lab->SetScrollInterval(50);
    lab->SetScrollMode(rdsmRight);
    // The clock advances by 0, 1000 and 2000 ms, that is 0, 20 and 40 intervals of 50 ms. Because
    // each earlier label is already held by the next line, each label scrolls only by its own
    // advance; the third label moves 40 × 6 = 240 pixels.
    TestClock().Advance(50 * 20 * frame);
    // With an interval of 2^30 ms, no further scroll step falls due before PaintTo.
    lab->SetScrollInterval(1 << 30);  // holds the label at this offset
  }
  form.PaintTo(Picture);
}

void RepSpeedButtonSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 60);
  form.SetColor(clWhite);
  auto* up = Place<TRepSpeedButton>(form, form, 10, 10, 80, 40);
  up->SetCaption("up");
  auto* down = Place<TRepSpeedButton>(form, form, 110, 10, 80, 40);
  down->SetCaption("held");
  TInputSimulator input;
  // 40, 20 is the middle of the 80 × 40 button.
  input.MoveTo(*down, 40, 20);
  input.ButtonDown();
  // The button is painted while the press is still held, so "held" is drawn down. The release
  // afterwards leaves no button pressed once the sheet is done.
  form.PaintTo(Picture);
  input.ButtonUp();
}

}  // namespace

namespace vexa::tools {

std::span<const TSheet> SwitchSheets() {
  // The array is static, so the returned span stays valid after the call returns.
  static const TSheet sheets[] = {{"onoffbut.png", OnOffButSheet},
                                  {"rotlab.png", RotLabSheet},
                                  {"rasterlab.png", RasterLabSheet},
                                  {"repsbut.png", RepSpeedButtonSheet}};
  return sheets;
}

}  // namespace vexa::tools
