// TOnOffBut: groups and their messages, mouse rules in both modes, picture
// placement and key-colour replacement against the resource cells, caption
// positions against the text drawn alone, transparency over a coloured
// parent, user pictures, assignment.

#include <functional>
#include <string>
#include <vector>

#include "DialsTest.h"
#include "controls/Vexa_onoffbut.h"
#include "platform/graphics/Vexa_resources.h"
#include "platform/ui/Vexa_buttons.h"
#include "platform/ui/Vexa_extctrls.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

// Key colour: it is checked in each resource cell's top-left corner, and the drawn button shows
// the background or the parent wherever a picture has it.
constexpr TColor kKey = 0xEBBEEB;
// Sample text whose height, not that of the caption, sets the line height used for vertical
// placement.
constexpr const char* kSample = "(8g]}\xC3\x9C\xC3\x84\xC2\xA7";

/// Cell of a switch resource by picture index (2 * on + enabled).
void ResourceCell(const std::string& Name, int32_t Index, TBitmap& cell) {
  // Each sheet is two by two cells: the top row holds the enabled pictures and the left column the
  // on pictures. So index 3 (on, enabled) is top-left, 1 top-right, 2 bottom-left and 0
  // bottom-right.
  TBitmap sheet;
  sheet.LoadFromResourceName(Name);
  // Integer halves, so an odd sheet size drops its last column or row.
  const int32_t cw = sheet.Width() / 2, ch = sheet.Height() / 2;
  const bool on = Index >= 2, enabled = Index % 2 == 1;
  cell.SetSize(cw, ch);
  for (int32_t y = 0; y < ch; ++y)
    for (int32_t x = 0; x < cw; ++x)
      cell.ScanLine(y)[x] = sheet.ScanLine(y + (enabled ? 0 : ch))[x + (on ? 0 : cw)];
}

/// The bounding box of the pixels that are not Background inside R, or an
/// empty rectangle.
TRect InkBox(const TBitmap& Bitmap, TColor Background, const TRect& R) {
  // Starts inverted so the first ink pixel sets all four sides. R is clipped to the bitmap, and
  // Right and Bottom end one past the last ink pixel.
  TRect box = Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  for (int32_t y = std::max(R.Top, 0); y < std::min(R.Bottom, Bitmap.Height()); ++y)
    for (int32_t x = std::max(R.Left, 0); x < std::min(R.Right, Bitmap.Width()); ++x)
      if (ColorAt(Bitmap, x, y) != Background) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  // Left still at INT32_MAX means no pixel differed from Background.
  if (box.Left == INT32_MAX) return Rect(0, 0, 0, 0);
  return box;
}

class OnOffButTest : public DialsTest {
protected:
  // Creates the button owned by the form and places it, 100 x 50 unless a size is given.
  TOnOffBut* Button(int32_t X, int32_t Y, int32_t W = 100, int32_t H = 50) {
    auto* b = new TOnOffBut(&Form);
    return Place<TOnOffBut>(&Form, b, X, Y, W, H);
  }
  /// A left click at a point of a control's client area.
  void ClickAt(TControl& Control, int32_t X, int32_t Y) {
    Input.MoveTo(Control, X, Y);
    Input.Click();
  }
  // One simulator serves the whole test and keeps the pointer where it was last moved, so a
  // ButtonDown without MoveTo presses at the last position.
  TInputSimulator Input;
};

// Make places one button. Its default glyph of 30 x 18 is half of the COLSLIDELR sheet, 60 x 36,
// which matches the default style.
TEST_F(OnOffButTest, DefaultsAndResources) {
  auto* b = Make<TOnOffBut>(100, 50);
  EXPECT_TRUE(b->OnOff());
  EXPECT_TRUE(b->AllowAllOff());
  EXPECT_TRUE(b->AutoCenter());
  EXPECT_EQ(b->ButtonStyle(), oobsColSlideLR);
  EXPECT_EQ(b->MouseAction(), oomaFocused);
  EXPECT_EQ(b->Mode(), oobmNormalBut);
  EXPECT_EQ(b->FrameStyle(), fsLowered);
  EXPECT_EQ(b->LeftTextAlignment(), taRightJustify);
  EXPECT_EQ(b->RightTextAlignment(), taLeftJustify);
  EXPECT_EQ(b->TopTextAlignment(), taCenter);
  EXPECT_EQ(b->BottomTextAlignment(), taCenter);
  EXPECT_EQ(b->ColorBackgnd(), clBtnFace);
  EXPECT_EQ(b->GlyphWidth(), 30);
  EXPECT_EQ(b->GlyphHeight(), 18);
  // Every style's resource: the listed size, key colour in the corners and
  // some picture in each cell.
  struct TRes {
    TOnOffButStyle Style;
    const char* Name;
    int32_t W, H;
  };
  const std::vector<TRes> resources = {
      {oobsCheckbox, "CHECKBOX", 32, 32},       {oobsRadioBut, "RADIOBUT", 28, 28},
      {oobsSlideTB, "SLIDETOPBOT", 36, 60},     {oobsSlideLR, "SLIDELFTRGT", 60, 36},
      {oobsColSlideTB, "COLSLIDETB", 36, 60},   {oobsColSlideLR, "COLSLIDELR", 60, 36},
      {oobsLedRedGreen, "LEDREDGREEN", 28, 28}, {oobsArrowTopRgt, "ARROWTR", 50, 50},
      {oobsArrowUpDown, "ARROWUD", 50, 50},     {oobsArrowLeftRight, "ARROWLR", 50, 50},
      {oobsTrafficLPed, "TRAFFICLGT", 62, 62},  {oobsBeveledLed, "BEVELEDLED", 34, 34},
      {oobsSmileyYellow, "SMILEYS", 36, 36},    {oobsSmileyRedGrn, "SMILEYRG", 36, 36},
      {oobsBulb, "BULB", 78, 98},               {oobsButLamp, "BUTLAMP", 98, 48},
      {oobsHDLeft, "HDLEFT", 96, 32},           {oobsHDRight, "HDRIGHT", 96, 32},
      {oobsUser1, "USER1", 48, 48},             {oobsUser2, "USER2", 48, 48},
      {oobsUser3, "USER3", 48, 48},             {oobsUser4, "USER4", 48, 48},
      {oobsUser5, "USER5", 48, 48},
  };
  // Switching style loads its sheet, and the glyph is half the sheet: BULB's 78 x 98 gives 39 x
  // 49. Each of the four pictures must match the cell ResourceCell cuts, start with the key colour
  // and hold some other colour. The on and off enabled pictures must also differ.
  for (const TRes& r : resources) {
    SCOPED_TRACE(r.Name);
    ASSERT_TRUE(BitmapResourceExists(r.Name));
    b->SetButtonStyle(r.Style);
    EXPECT_EQ(b->GlyphWidth(), r.W / 2);
    EXPECT_EQ(b->GlyphHeight(), r.H / 2);
    for (int32_t i = 0; i < 4; ++i) {
      TBitmap cell;
    ResourceCell(r.Name, i, cell);
      EXPECT_TRUE(SamePixels(b->Picture(i), cell)) << i;
      EXPECT_EQ(ColorAt(cell, 0, 0), kKey);
      EXPECT_FALSE(PixelsNot(cell, kKey).empty());
    }
    // On and off differ.
    EXPECT_FALSE(SamePixels(b->Picture(3), b->Picture(1)));
  }
}

TEST_F(OnOffButTest, GroupOfThreeSwitchesEachOtherOff) {
  // Three buttons join group 1 one after another. Each SetGroupIndex announces the new member as
  // on and switches the earlier ones off, so only the last stays on. The speed button with the
  // same index stays down.
  std::vector<TOnOffBut*> b;
  for (int32_t i = 0; i < 3; ++i) {
    b.push_back(Button(0, 60 * i));
    b.back()->SetGroupIndex(1);
  }
  auto* speed = Place<TSpeedButton>(&Form, new TSpeedButton(&Form), 200, 0, 30, 30);
  speed->SetGroupIndex(1);
  speed->SetAllowAllUp(true);
  speed->SetDown(true);
  // Setting the group index announced each one: the last is on.
  EXPECT_FALSE(b[0]->OnOff());
  EXPECT_FALSE(b[1]->OnOff());
  EXPECT_TRUE(b[2]->OnOff());
  EXPECT_TRUE(speed->Down());
  // Switching b[0] on turns the others in its group off and leaves the speed button alone.
  b[0]->SetOnOff(true);
  EXPECT_TRUE(b[0]->OnOff());
  EXPECT_FALSE(b[1]->OnOff());
  EXPECT_FALSE(b[2]->OnOff());
  EXPECT_TRUE(speed->Down());  // not affected, and does not affect
  // A click on the picture of the second one.
  ClickAt(*b[1], b[1]->LeftSpace() + 5, b[1]->TopSpace() + 5);
  // The click 5 pixels inside b[1]'s picture turns it on and the other two off.
  EXPECT_EQ((std::vector<bool>{b[0]->OnOff(), b[1]->OnOff(), b[2]->OnOff()}),
            (std::vector<bool>{false, true, false}));
  // Without AllowAllOff (shared with the group) the one that is on stays on.
  b[2]->SetAllowAllOff(false);
  // The flag set on b[2] reads back as false on b[1], so the group shares one value.
  EXPECT_FALSE(b[1]->AllowAllOff());
  int32_t clicks = 0;
  b[1]->OnClick = [&](TObject*) { ++clicks; };
  // With AllowAllOff false, a click on the button that is on still fires OnClick but leaves it on,
  // and SetOnOff(false) is refused as well.
  ClickAt(*b[1], b[1]->LeftSpace() + 5, b[1]->TopSpace() + 5);
  EXPECT_TRUE(b[1]->OnOff());
  EXPECT_EQ(clicks, 1);
  b[1]->SetOnOff(false);
  EXPECT_TRUE(b[1]->OnOff());
  // The speed button's own message reaches the on/off buttons unheard.
  speed->SetDown(false);
  // Toggling the speed button sends its group message, and the on/off buttons change neither their
  // state nor AllowAllOff.
  speed->SetDown(true);
  EXPECT_TRUE(b[1]->OnOff());
  EXPECT_FALSE(b[1]->AllowAllOff());
}

// While loading, SetGroupIndex announces nothing, so all three stay on. EndLoading of b[1]
// announces its on state and its false AllowAllOff to the group, which turns b[0] and b[2] off and
// sets their flag. Ending those two afterwards, both off, leaves b[1] on.
TEST_F(OnOffButTest, LoadedAnnouncesTheState) {
  std::vector<TOnOffBut*> b;
  for (int32_t i = 0; i < 3; ++i) {
    b.push_back(Button(0, 60 * i));
    b.back()->BeginLoading();
    b.back()->SetGroupIndex(2);
  }
  for (TOnOffBut* x : b) EXPECT_TRUE(x->OnOff());
  b[1]->SetAllowAllOff(false);
  b[1]->EndLoading();
  EXPECT_FALSE(b[0]->OnOff());
  EXPECT_TRUE(b[1]->OnOff());
  EXPECT_FALSE(b[2]->OnOff());
  EXPECT_FALSE(b[0]->AllowAllOff());
  EXPECT_FALSE(b[2]->AllowAllOff());
  b[0]->EndLoading();
  b[2]->EndLoading();
  EXPECT_TRUE(b[1]->OnOff());
}

// In speed mode the button starts off and is on only while the left button is held. OnClick fires
// only when the release is over the picture. px and py are the picture's first pixel, one past the
// spaces.
TEST_F(OnOffButTest, SpeedModeIsOnWhileHeld) {
  auto* b = Make<TOnOffBut>(100, 50);
  b->SetFrameStyle(fsNone);
  b->SetMode(oobmSpeedBut);
  EXPECT_FALSE(b->OnOff());
  TEventRecorder events;
  b->OnClick = [&](TObject*) { events.Add('K'); };
  const int32_t px = b->LeftSpace() + 1, py = b->TopSpace() + 1;
  TBitmap on;
  ResourceCell("COLSLIDELR", 3, on);
  TBitmap off;
  ResourceCell("COLSLIDELR", 1, off);
  // A pixel where the two pictures differ.
  int32_t dx = -1, dy = -1;
  // Finds the first pixel, row by row, where the on and off cells differ and the on cell is not
  // key colour. break leaves only the inner loop, so the outer one ends on dx being set.
  for (int32_t y = 0; y < on.Height() && dx < 0; ++y)
    for (int32_t x = 0; x < on.Width(); ++x)
      if (ColorAt(on, x, y) != ColorAt(off, x, y) && ColorAt(on, x, y) != kKey) {
        dx = x;
        dy = y;
        break;
      }
  ASSERT_GE(dx, 0);
  Input.MoveTo(*b, px + 10, py + 8);
  Input.ButtonDown();
  EXPECT_TRUE(b->OnOff());
  EXPECT_EQ(ColorAt(Shot(), px + dx, py + dy), ColorAt(on, dx, dy));
  Input.ButtonUp();
  EXPECT_FALSE(b->OnOff());
  const TColor offPixel = ColorAt(off, dx, dy);
  // Once released, a key-coloured off pixel shows as button face rather than as the key colour.
  EXPECT_EQ(ColorAt(Shot(), px + dx, py + dy), offPixel == kKey ? ColorToRGB(clBtnFace) : offPixel);
  EXPECT_EQ(events.Text(), "K");
  // Released off the picture: off again, no click.
  Input.ButtonDown();
  // This press happens at the last position, px + 10, py + 8, since Input keeps it.
  EXPECT_TRUE(b->OnOff());
  Input.MoveTo(*b, 2, 2);
  Input.ButtonUp();
  EXPECT_FALSE(b->OnOff());
  EXPECT_EQ(events.Text(), "K");
  // Released off the control.
  Input.MoveTo(*b, px + 10, py + 8);
  Input.ButtonDown();
  // Released at (300, 300) on the form, outside the button: off, and still only the one click
  // recorded.
  Input.MoveTo(Form, 300, 300);
  Input.ButtonUp();
  EXPECT_FALSE(b->OnOff());
  EXPECT_EQ(events.Text(), "K");
}

// With oomaFocused, only clicks inside the picture count. x = LeftSpace is the edge, LeftSpace + 1
// up to LeftSpace + GlyphWidth - 1 toggle, and x = LeftSpace + GlyphWidth or y = TopSpace miss.
// Each hit toggles and fires OnClick; a miss does neither.
TEST_F(OnOffButTest, FocusedPlainAndNone) {
  auto* b = Make<TOnOffBut>(100, 50);
  b->SetOnOff(false);
  int32_t clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  const int32_t y = b->TopSpace() + b->GlyphHeight() / 2;
  ClickAt(*b, b->LeftSpace(), y);  // the picture's edge does not count
  EXPECT_FALSE(b->OnOff());
  EXPECT_EQ(clicks, 0);
  ClickAt(*b, b->LeftSpace() + 1, y);
  EXPECT_TRUE(b->OnOff());
  EXPECT_EQ(clicks, 1);
  ClickAt(*b, b->LeftSpace() + b->GlyphWidth() - 1, y);
  EXPECT_FALSE(b->OnOff());
  ClickAt(*b, b->LeftSpace() + b->GlyphWidth(), y);
  ClickAt(*b, b->LeftSpace() + 5, b->TopSpace());
  EXPECT_FALSE(b->OnOff());
  EXPECT_EQ(clicks, 2);
  b->SetMouseAction(oomaPlain);
  // oomaPlain accepts a click anywhere, here (1, 1), far from the picture.
  ClickAt(*b, 1, 1);
  EXPECT_TRUE(b->OnOff());
  EXPECT_EQ(clicks, 3);
  b->SetMouseAction(oomaNone);
  // oomaNone ignores even a click on the picture: no toggle and no event.
  ClickAt(*b, b->LeftSpace() + 5, y);
  EXPECT_TRUE(b->OnOff());
  EXPECT_EQ(clicks, 3);
  // The right button never counts; Click() does nothing.
  b->SetMouseAction(oomaPlain);
  Input.MoveTo(*b, 10, 10);
  Input.Click(mbRight);
  b->Click();
  EXPECT_TRUE(b->OnOff());
  EXPECT_EQ(clicks, 3);
}

TEST_F(OnOffButTest, BulbIsCentredAndKeyColourReplaced) {
  auto* b = Make<TOnOffBut>(100, 50);
  b->SetFrameStyle(fsNone);
  b->SetButtonStyle(oobsBulb);
  EXPECT_EQ(b->GlyphWidth(), 39);
  EXPECT_EQ(b->GlyphHeight(), 49);
  EXPECT_EQ(b->LeftSpace(), 30);
  EXPECT_EQ(b->TopSpace(), 0);
  const TColor face = ColorToRGB(clBtnFace);
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    b->SetEnabled(enabled);
    TBitmap cell;
    ResourceCell("BULB", 2 + (enabled ? 1 : 0), cell);
    const TBitmap& shot = Shot();
    int32_t wrong = 0;
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        TColor expected = face;
        if (x >= 31 && x < 70 && y >= 1) {
          expected = ColorAt(cell, x - 31, y - 1);
          if (expected == kKey) expected = face;
        }
        // wrong counts every mismatch, but only the first four are reported.
        if (ColorAt(shot, x, y) != expected && ++wrong < 5) ADD_FAILURE() << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The default glyph of 30 x 18 in 100 x 50 gives LeftSpace (100 - 30) / 2 = 35 and TopSpace (50 -
// 18) / 2 = 16. Without AutoCenter, a top space of 500 is limited to the height, 50, and -1 is
// ignored. Turning AutoCenter on re-centres at once, and 200 x 100 gives 85 and 41.
TEST_F(OnOffButTest, SpacesAreLimitedAndResizeRecentres) {
  auto* b = Make<TOnOffBut>(100, 50);
  EXPECT_EQ(b->LeftSpace(), 35);  // centred on its form
  b->SetAutoCenter(false);
  b->SetTopSpace(500);
  EXPECT_EQ(b->TopSpace(), 50);
  b->SetLeftSpace(-1);
  EXPECT_EQ(b->LeftSpace(), 35);
  b->SetLeftSpace(7);
  EXPECT_EQ(b->LeftSpace(), 7);
  b->SetAutoCenter(true);
  EXPECT_EQ(b->LeftSpace(), 35);
  EXPECT_EQ(b->TopSpace(), 16);
  b->SetLeftSpace(3);  // re-centres instead
  EXPECT_EQ(b->LeftSpace(), 35);
  b->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(b->LeftSpace(), 85);
  EXPECT_EQ(b->TopSpace(), 41);
  // An own OnResize replaces the re-centring.
  int32_t resizes = 0;
  // Once OnResize is set, resizing to 60 x 30 calls it once and leaves LeftSpace at 85.
  b->OnResize = [&](TObject*) { ++resizes; };
  b->SetBounds(0, 0, 60, 30);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(b->LeftSpace(), 85);
}

/// The caption table: ink of each caption, drawn alone, against the same
/// text drawn at the table's position on a plain bitmap.
TEST_F(OnOffButTest, CaptionPositionsFollowTheTable) {
  // The checkbox picture sits at (100, 50) in 240 x 120. drawnAt renders "Hi" at (50, 30) on a
  // white scratch bitmap and moves its ink box by the same offset to (X, Y), which gives where the
  // ink of text drawn at that point lies. wt is the width of "Hi", while h comes from kSample. In
  // the table, a right-justified left caption ends 3 pixels before the picture, and other
  // justified captions keep 4 pixels from the edges. Top and bottom captions keep 4 pixels from
  // the picture.
  constexpr int32_t W = 240, H = 120, LS = 100, TS = 50;
  auto* b = Make<TOnOffBut>(W, H);
  b->SetAutoCenter(false);
  b->SetButtonStyle(oobsCheckbox);  // 16 x 16
  b->SetLeftSpace(LS);
  b->SetTopSpace(TS);
  b->SetFrameStyle(fsNone);
  b->SetColorBackgnd(clWhite);
  b->SetColorText(clBlack);
  const std::string text = "Hi";
  TBitmap scratch;
  scratch.SetSize(200, 100);
  TCanvas& c = scratch.Canvas();
  c.Font().Assign(b->Font());
  c.Font().SetColor(clBlack);
  const int32_t wt = c.TextWidth(text), h = c.TextHeight(kSample);
  const auto drawnAt = [&](int32_t X, int32_t Y) {
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 200, 100));
    c.Brush().SetStyle(bsClear);
    c.TextOut(50, 30, text);
    c.Brush().SetStyle(bsSolid);
    const TRect ink = InkBox(scratch, clWhite, Rect(0, 0, 200, 100));
    return Rect(ink.Left - 50 + X, ink.Top - 30 + Y, ink.Right - 50 + X, ink.Bottom - 30 + Y);
  };
  const int32_t gw = 16, gh = 16;
  struct TCase {
    const char* Where;
    TAlignment Align;
    int32_t X, Y;
  };
  const std::vector<TCase> cases = {
      {"left", taLeftJustify, 4, TS + (gh - h) / 2},
      {"left", taRightJustify, LS - wt - 3, TS + (gh - h) / 2},
      {"left", taCenter, (LS - wt) / 2, TS + (gh - h) / 2},
      {"right", taLeftJustify, LS + gw + 4, TS + (gh - h) / 2},
      {"right", taRightJustify, W - wt - 4, TS + (gh - h) / 2},
      {"right", taCenter, (W - wt - LS - gw) / 2 + LS + gw + 1, TS + (gh - h) / 2},
      {"top", taLeftJustify, 4, TS - h - 4},
      {"top", taRightJustify, W - wt - 4, TS - h - 4},
      {"top", taCenter, LS + (gw - wt) / 2, TS - h - 4},
      {"bottom", taLeftJustify, 4, TS + gh + 4},
      {"bottom", taRightJustify, W - wt - 4, TS + gh + 4},
      {"bottom", taCenter, LS + (gw - wt) / 2, TS + gh + 4},
  };
  // Each row fills only one caption and sets all four alignments, so the only ink outside the
  // picture comes from the caption under test.
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string(k.Where) + " " + std::to_string(k.Align));
    const std::string where = k.Where;
    b->SetLeftText(where == "left" ? text : "");
    b->SetRightText(where == "right" ? text : "");
    b->SetTopText(where == "top" ? text : "");
    b->SetBottomText(where == "bottom" ? text : "");
    b->SetLeftTextAlignment(k.Align);
    b->SetRightTextAlignment(k.Align);
    b->SetTopTextAlignment(k.Align);
    b->SetBottomTextAlignment(k.Align);
    const TBitmap& shot = Shot();
    // The ink outside the picture.
    TBitmap cleared;
    // The picture's pixels, drawn from LS + 1, TS + 1, are painted white, leaving only caption ink
    // on the white background.
    cleared.Assign(shot);
    cleared.Canvas().Brush().SetColor(clWhite);
    cleared.Canvas().FillRect(Rect(LS + 1, TS + 1, LS + 1 + gw, TS + 1 + gh));
    const TRect ink = InkBox(cleared, clWhite, Rect(0, 0, W, H));
    const TRect expected = drawnAt(k.X, k.Y);
    EXPECT_EQ(ink.Left, expected.Left);
    EXPECT_EQ(ink.Top, expected.Top);
    EXPECT_EQ(ink.Right, expected.Right);
    EXPECT_EQ(ink.Bottom, expected.Bottom);
  }
}

TEST_F(OnOffButTest, DisabledShowsEmbossedCaptions) {
  // Disabled on navy, the right caption is drawn in gray and white only, and no black pixel may
  // appear anywhere. The search area starts two pixels past the picture's right edge.
  auto* b = Make<TOnOffBut>(160, 60);
  b->SetFrameStyle(fsNone);
  b->SetColorBackgnd(clNavy);
  b->SetRightText("Off");
  b->SetEnabled(false);
  const TBitmap& shot = Shot();
  const TRect right = Rect(b->LeftSpace() + b->GlyphWidth() + 2, 0, 160, 60);
  // Gray ink with white ink one pixel right and down of it.
  TPixelSet gray, white;
  for (const auto& p : PixelsOf(shot, clGray))
    if (PointInRect(right, p.first, p.second)) gray.insert(p);
  for (const auto& p : PixelsOf(shot, clWhite))
    if (PointInRect(right, p.first, p.second)) white.insert(p);
  ASSERT_FALSE(gray.empty());
  ASSERT_FALSE(white.empty());
  const TRect grayBox = InkBox(shot, clNavy, right);
  TPixelSet shifted;
  for (const auto& [x, y] : white) shifted.insert({x - 1, y - 1});
  // Every white pixel is a pixel of the text moved by (1, 1): its top-left
  // lies inside the gray ink's box.
  for (const auto& [x, y] : shifted) {
    // Each white pixel moved back by (1, 1) may lie at most one pixel left of or above the gray
    // ink's box.
    EXPECT_GE(x, grayBox.Left - 1);
    EXPECT_GE(y, grayBox.Top - 1);
  }
  EXPECT_TRUE(PixelsOf(shot, clBlack).empty());
}

// The button is owned by the form but parented to a red borderless panel at (10, 10), so form and
// panel coordinates match. Every pixel of its 100 x 50 area must be red, except the non-key pixels
// of the on, enabled smiley, drawn at 10 + LeftSpace + 1, 10 + TopSpace + 1.
TEST_F(OnOffButTest, TransparentShowsTheParentWhereTheMaskIsWhite) {
  Form.SetBounds(0, 0, 120, 80);
  auto* panel = Place<TPanel>(&Form, new TPanel(&Form), 0, 0, 120, 80);
  panel->SetColor(clRed);
  panel->SetBevelOuter(bvNone);
  auto* b = Place<TOnOffBut>(panel, new TOnOffBut(&Form), 10, 10, 100, 50);
  b->SetFrameStyle(fsNone);
  b->SetButtonStyle(oobsSmileyRedGrn);
  b->SetTransparent(true);
  TBitmap cell;
  ResourceCell("SMILEYRG", 3, cell);
  const int32_t px = 10 + b->LeftSpace() + 1, py = 10 + b->TopSpace() + 1;
  const TBitmap& shot = Shot();
  int32_t wrong = 0;
  for (int32_t y = 10; y < 60; ++y)
    for (int32_t x = 10; x < 110; ++x) {
      TColor expected = clRed;
      if (x >= px && x < px + cell.Width() && y >= py && y < py + cell.Height()) {
        const TColor c = ColorAt(cell, x - px, y - py);
        if (c != kKey) expected = c;
      }
      if (ColorAt(shot, x, y) != expected && ++wrong < 5) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
  // With a frame, its lines hide the parent.
  b->SetFrameStyle(fsSimple);
  // (10, 10) is the button's top-left pixel, where a frame line lies.
  EXPECT_NE(ColorAt(Shot(), 10, 10), clRed);
}

TEST_F(OnOffButTest, UserPictures) {
  auto* b = Make<TOnOffBut>(100, 50);
  // Defaults: blank, a cross (off), blank, a circle (on).
  EXPECT_TRUE(PixelsNot(b->UserPicture(0), kKey).empty());
  EXPECT_TRUE(PixelsNot(b->UserPicture(2), kKey).empty());
  // Picture 1 must be exactly the two black diagonals of a 20 x 20 square, and picture 3 must keep
  // all its black pixels within 5..14 on both axes.
  TPixelSet cross;
  for (int32_t k = 0; k < 20; ++k) {
    cross.insert({k, k});
    cross.insert({19 - k, k});
  }
  EXPECT_EQ(PixelsOf(b->UserPicture(1), clBlack), cross);
  const TPixelSet circle = PixelsOf(b->UserPicture(3), clBlack);
  ASSERT_FALSE(circle.empty());
  for (const auto& [x, y] : circle) {
    EXPECT_TRUE(x >= 5 && x < 15 && y >= 5 && y < 15) << x << "," << y;
  }
  b->SetButtonStyle(oobsUser);
  EXPECT_EQ(b->GlyphWidth(), 30);  // the size stays that of the last style
  EXPECT_TRUE(SamePixels(b->Picture(1), b->UserPicture(1)));
  // A picture in the resource layout: 2 x 2 cells of 15 x 10.
  TBitmap img;
  img.SetSize(30, 20);
  const TColor colors[4] = {clRed, clLime, clBlue, clYellow};  // top-left, top-right, bottom-left, bottom-right
  for (int32_t i = 0; i < 4; ++i) {
    img.Canvas().Brush().SetColor(colors[i]);
    img.Canvas().FillRect(Rect(15 * (i % 2), 10 * (i / 2), 15 * (i % 2) + 15, 10 * (i / 2) + 10));
  }
  b->SetUserGlyph(img);
  // A 30 x 20 sheet gives 15 x 10 cells, so LeftSpace = (100 - 15) / 2 = 42 and TopSpace = (50 -
  // 10) / 2 = 20. The shot's (43, 21) is the picture's first pixel, red for on and enabled.
  EXPECT_EQ(b->GlyphWidth(), 15);
  EXPECT_EQ(b->GlyphHeight(), 10);
  EXPECT_EQ(b->LeftSpace(), 42);
  EXPECT_EQ(b->TopSpace(), 20);
  EXPECT_EQ(ColorAt(b->Picture(3), 0, 0), clRed);     // on, enabled
  EXPECT_EQ(ColorAt(b->Picture(1), 0, 0), clLime);    // off, enabled
  EXPECT_EQ(ColorAt(b->Picture(2), 0, 0), clBlue);    // on, disabled
  EXPECT_EQ(ColorAt(b->Picture(0), 14, 9), clYellow); // off, disabled
  EXPECT_EQ(ColorAt(Shot(), 43, 21), clRed);
  TBitmap tiny;
  tiny.SetSize(1, 8);
  b->SetUserGlyph(tiny);
  // A 1 x 8 sheet is not taken, and the glyph stays 15 wide.
  EXPECT_EQ(b->GlyphWidth(), 15);
  // From a file; a missing or broken file changes nothing.
  TempDir dir;
  TBitmap small;
  small.SetSize(8, 6);
  small.Canvas().Brush().SetColor(clAqua);
  small.Canvas().FillRect(Rect(0, 0, 8, 6));
  small.SaveToFile(dir.File("user.bmp"));
  // A missing file throws EFOpenError, and a file that starts with "BM" but holds no bitmap throws
  // EInvalidGraphic. After both, the glyph and pictures are unchanged. The 8 x 6 file then gives 4
  // x 3 cells.
  EXPECT_THROW(b->LoadUserGlyph(dir.File("missing.bmp")), EFOpenError);
  dir.Write("broken.bmp", "BM not a bitmap");
  EXPECT_THROW(b->LoadUserGlyph(dir.File("broken.bmp")), EInvalidGraphic);
  EXPECT_EQ(b->GlyphWidth(), 15);
  EXPECT_EQ(ColorAt(b->Picture(3), 0, 0), clRed);
  b->LoadUserGlyph(dir.File("user.bmp"));
  EXPECT_EQ(b->GlyphWidth(), 4);
  EXPECT_EQ(b->GlyphHeight(), 3);
  EXPECT_EQ(ColorAt(b->UserPicture(3), 0, 0), clAqua);
}

// Assign copies layout, captions, colours, state, style, mouse action, transparency and Enabled. b
// keeps its own GroupIndex 0, AllowAllOff true and normal mode. LineGray follows from the copied
// colour scheme.
TEST_F(OnOffButTest, AssignCopiesAllButGroupAllowAllOffAndMode) {
  auto* a = Button(0, 0);
  auto* b = Button(0, 60);
  a->SetAutoCenter(false);
  a->SetLeftSpace(12);
  a->SetTopSpace(9);
  a->SetTopText("t");
  a->SetBottomText("b");
  a->SetLeftText("l");
  a->SetRightText("r");
  a->SetLeftTextAlignment(taCenter);
  a->SetFrameStyle(fsRaised);
  a->SetColorBackgnd(clAqua);
  a->SetColorScheme(csSystemColors);
  a->SetOnOff(false);
  a->SetButtonStyle(oobsBulb);
  a->SetMouseAction(oomaPlain);
  a->SetColorText(clMaroon);
  a->SetTransparent(true);
  a->SetEnabled(false);
  a->SetGroupIndex(5);
  a->SetAllowAllOff(false);
  a->SetMode(oobmSpeedBut);
  b->Assign(*a);
  EXPECT_FALSE(b->AutoCenter());
  EXPECT_EQ(b->LeftSpace(), 12);
  EXPECT_EQ(b->TopSpace(), 9);
  EXPECT_EQ(b->TopText() + b->BottomText() + b->LeftText() + b->RightText(), "tblr");
  EXPECT_EQ(b->LeftTextAlignment(), taCenter);
  EXPECT_EQ(b->FrameStyle(), fsRaised);
  EXPECT_EQ(b->ColorBackgnd(), clAqua);
  EXPECT_EQ(b->ColorScheme(), csSystemColors);
  EXPECT_EQ(b->LineGray(), clBtnShadow);
  EXPECT_FALSE(b->OnOff());
  EXPECT_EQ(b->ButtonStyle(), oobsBulb);
  EXPECT_EQ(b->GlyphWidth(), 39);
  EXPECT_TRUE(SamePixels(b->Picture(0), a->Picture(0)));
  EXPECT_EQ(b->MouseAction(), oomaPlain);
  EXPECT_EQ(b->ColorText(), clMaroon);
  EXPECT_TRUE(b->Transparent());
  EXPECT_FALSE(b->Enabled());
  EXPECT_EQ(b->GroupIndex(), 0);
  EXPECT_TRUE(b->AllowAllOff());
  EXPECT_EQ(b->Mode(), oobmNormalBut);
}

}  // namespace
}  // namespace vexa::testing
