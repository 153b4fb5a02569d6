// TProgBar: bar geometry in every direction, colour table and gradient
// mappings against exact rational arithmetic (make_progbar_reference.py),
// the frame rule pixel for pixel, grid, value text, timer, assignment.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DialsTest.h"
#include "controls/Vexa_ProgBar.h"
#include "controls/internal/Vexa_paintkit.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

#include "progbar_gradient.inc"

// Infinity and NaN feed the setter and painting cases below, which check how the bar treats values
// outside the finite range.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ProgBarTest : public DialsTest {
protected:
  /// A bar without frames and text: only margin, inner area and bar.
  TProgBar* Plain(int32_t W, int32_t H) {
    auto* bar = Make<TProgBar>(W, H);
    bar->SetFrameStyleInner(fsNone);
    bar->SetFrameStyleOuter(fsNone);
    bar->SetTextVisible(false);
    // Green margin and yellow background give the pixel tests two colours that differ from every
    // bar and frame colour they look for.
    bar->SetColorMargin(clGreen);
    bar->SetColorBackGnd(clYellow);
    return bar;
  }
};

// The defaults are checked first; then, with the text hidden, value 50 of the default 0 to 100
// range must fill exactly the left half of the 292-pixel inner area (x 4 to 149), drawn in the
// ColorMin colour.
TEST_F(ProgBarTest, DefaultsAndTheHalfBarOf146Pixels) {
  auto* bar = Make<TProgBar>(300, 28);
  EXPECT_EQ(bar->Width(), 300);
  EXPECT_EQ(bar->Height(), 28);
  EXPECT_EQ(bar->Value(), 10);
  EXPECT_EQ(bar->ColorMin(), 0xFF0000u);
  EXPECT_EQ(bar->ColorMax(), 0x0000FFu);
  EXPECT_EQ(bar->ColorMapMode(), cgmStretch);
  EXPECT_EQ(bar->Direction(), drLeftToRight);
  bar->SetTextVisible(false);
  bar->SetValue(50);
  const TBitmap& shot = Shot();
  // Row 14 is inside the inner area and away from the frame lines.
  TPixelSet row;
  // Only pixels equal to ColorMin count as bar, so background and frame pixels drop out of the
  // set.
  for (int32_t x = 0; x < 300; ++x)
    if (ColorAt(shot, x, 14) == 0xFF0000u) row.insert({x, 14});
  TPixelSet expected;
  for (int32_t x = 6; x < 150; ++x) expected.insert({x, 14});  // 4 ... 149 minus the frame at 4, 5
  EXPECT_EQ(row, expected);
  EXPECT_EQ(ColorAt(shot, 149, 14), 0xFF0000u);
  // x = 150 is the first pixel past the half bar and must show the silver background.
  EXPECT_EQ(ColorAt(shot, 150, 14), clSilver);
}

// The cases run in order on one bar, so each expects the state the earlier ones left: out-of-range
// values are clamped (TextAngle 400 to 360, TextPosX 1000 to the width 300, TextPosY 99 to the
// height 28), while NaN or a zero step keep the previous value.
TEST_F(ProgBarTest, SettersClampAndIgnore) {
  auto* bar = Make<TProgBar>(300, 28);
  struct TCase {
    const char* What;
    std::function<void()> Set;
    std::function<double()> Get;
    double Expected;
  };
  const std::vector<TCase> cases = {
      {"RepeatInterval 3", [&] { bar->SetRepeatInterval(3); }, [&] { return bar->RepeatInterval(); }, 10},
      {"StartInterval -7", [&] { bar->SetStartInterval(-7); }, [&] { return bar->StartInterval(); }, 10},
      {"TextDecPlaces 12", [&] { bar->SetTextDecPlaces(12); }, [&] { return bar->TextDecPlaces(); }, 10},
      {"TextDecPlaces -5", [&] { bar->SetTextDecPlaces(-5); }, [&] { return bar->TextDecPlaces(); }, -2},
      {"TextAngle 400", [&] { bar->SetTextAngle(400); }, [&] { return bar->TextAngle(); }, 360},
      {"TextAngle -1", [&] { bar->SetTextAngle(-1); }, [&] { return bar->TextAngle(); }, 0},
      {"TextPosX -5", [&] { bar->SetTextPosX(-5); }, [&] { return bar->TextPosX(); }, 0},
      {"TextPosX 1000", [&] { bar->SetTextPosX(1000); }, [&] { return bar->TextPosX(); }, 300},
      {"TextPosY 99", [&] { bar->SetTextPosY(99); }, [&] { return bar->TextPosY(); }, 28},
      {"AutoIncStep 0", [&] { bar->SetAutoIncStep(0); }, [&] { return bar->AutoIncStep(); }, 1},
      {"AutoIncStep NaN", [&] { bar->SetAutoIncStep(kNaN); }, [&] { return bar->AutoIncStep(); }, 1},
      {"Value NaN", [&] { bar->SetValue(kNaN); }, [&] { return bar->Value(); }, 10},
      {"Min NaN", [&] { bar->SetMin(kNaN); }, [&] { return bar->Min(); }, 0},
      {"Max NaN", [&] { bar->SetMax(kNaN); }, [&] { return bar->Max(); }, 100},
      {"Value 1e300", [&] { bar->SetValue(1e300); }, [&] { return bar->Value(); }, 1e300},
  };
  // "Value 1e300" passes because Value is not clamped to Max; later tests paint such values.
  for (const TCase& c : cases) {
    c.Set();
    EXPECT_EQ(c.Get(), c.Expected) << c.What;
  }
  // A reversed range ends as Min 0 and Max 100, and a NaN bound leaves Max at 100.
  bar->SetRange(100, 0);
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 100);
  bar->SetRange(kNaN, 5);
  EXPECT_EQ(bar->Max(), 100);
}

// The colour table has 1024 entries running from ColorMin at index 0 to ColorMax at index 1023.
TEST_F(ProgBarTest, ColourTableTruncatesAndBarColorsAreLostOnChange) {
  auto* bar = Make<TProgBar>(300, 28);
  bar->SetColorMin(RGB(0, 0, 0));
  bar->SetColorMax(RGB(255, 255, 255));
  // floor(255 i / 1023), exact: 341 gives 85, 1022 gives 254.
  for (auto [i, v] : {std::pair{0, 0}, {1, 0}, {4, 0}, {5, 1}, {341, 85}, {682, 170}, {1022, 254}, {1023, 255}})
    EXPECT_EQ(bar->BarColors(i), RGB(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v))) << i;
  // A system colour stays as itself in the last entry, while interior entries blend its RGB value
  // from black; a channel of 240, for instance, gives 240 * 1022 / 1023 = 239 in entry 1022.
  bar->SetColorMax(clBtnFace);  // resolved through ColorToRGB for the interior
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(bar->BarColors(1023), clBtnFace);
  EXPECT_EQ(bar->BarColors(1022), RGB(static_cast<uint8_t>(GetRValue(face) * 1022 / 1023),
                                      static_cast<uint8_t>(GetGValue(face) * 1022 / 1023),
                                      static_cast<uint8_t>(GetBValue(face) * 1022 / 1023)));
  // Single entries can be overwritten; indices outside 0 ... 1023 are ignored on write and read
  // back as 0.
  bar->SetBarColors(500, clRed);
  bar->SetBarColors(0, clLime);
  EXPECT_EQ(bar->BarColors(500), clRed);
  bar->SetBarColors(-1, clRed);    // ignored
  bar->SetBarColors(1024, clRed);  // ignored
  EXPECT_EQ(bar->BarColors(-1), 0u);
  EXPECT_EQ(bar->BarColors(1024), 0u);
  // Setting ColorMax again recomputes the interior entries, so the hand-set entry 500 is lost.
  bar->SetColorMax(RGB(255, 255, 255));
  EXPECT_EQ(bar->BarColors(0), clLime);  // the ends stay
  EXPECT_NE(bar->BarColors(500), clRed);
}

// With no frames and a 4-pixel margin the bar starts at x = 4; each mapping mode is compared
// column by column against its table from progbar_gradient.inc, and ASSERT_EQ stops at the first
// mismatch instead of flooding the output.
TEST_F(ProgBarTest, GradientMappingsAgainstExactReference) {
  auto* bar = Plain(60, 12);
  bar->SetColorMin(RGB(10, 200, 30));
  bar->SetColorMax(RGB(250, 20, 90));
  bar->SetShowColorGradient(true);
  bar->SetValue(40);
  struct TCase {
    TColorMapping Mode;
    const TColor* Colors;
  };
  for (const TCase& c : {TCase{cgmCover, kRefCover}, TCase{cgmStretch, kRefStretch}, TCase{cgmMove, kRefMove}}) {
    bar->SetColorMapMode(c.Mode);
    const TBitmap& shot = Shot();
    for (int32_t k = 0; k < kRefBarLength; ++k)
      for (int32_t y = 4; y < 8; ++y) ASSERT_EQ(ColorAt(shot, 4 + k, y), c.Colors[k]) << int(c.Mode) << " line " << k;
    // The first pixel after kRefBarLength columns must be background, which proves the bar has
    // exactly that length.
    EXPECT_EQ(ColorAt(shot, 4 + kRefBarLength, 5), clYellow);
  }
}

// All margins are zeroed so the outer frame covers the whole 8 x 6 control, and value 0 leaves the
// inner area bare; each pixel is mapped to a letter, with '?' for any unexpected colour, and the
// expected table is indexed by the style value.
TEST_F(ProgBarTest, FrameRuleForEveryStyle) {
  // K black, G gray, W light, M the margin colour, . the inner area.
  const std::vector<std::vector<std::string>> expected = {
      {"........", "........", "........", "........", "........", "........"},
      {"GGGGGGGG", "G......G", "G......G", "G......G", "G......G", "GGGGGGGG"},
      {"GGGGGGGM", "GKKKKKGW", "GK....GW", "GK....GW", "GGGGGGGW", "MWWWWWWW"},
      {"GGGGGGGM", "GWWWWWGK", "GW....GK", "GW....GK", "GGGGGGGK", "MKKKKKKK"},
      {"WWWWWWWM", "WGGGGGWG", "WG....WG", "WG....WG", "WWWWWWWG", "MGGGGGGG"},
      {"GGGGGGGM", "GWWWWWGW", "GW....GW", "GW....GW", "GGGGGGGW", "MWWWWWWW"},
  };
  auto* bar = Plain(8, 6);
  bar->SetMarginBottom(0);
  bar->SetMarginLeft(0);
  bar->SetMarginRight(0);
  bar->SetMarginTop(0);
  bar->SetValue(0);
  for (int32_t style = 0; style <= 5; ++style) {
    bar->SetFrameStyleOuter(static_cast<TFrameStyle>(style));
    const TBitmap& shot = Shot();
    for (int32_t y = 0; y < 6; ++y) {
      std::string row;
      for (int32_t x = 0; x < 8; ++x) {
        const TColor c = ColorAt(shot, x, y);
        row += c == clBlack ? 'K' : c == clGray ? 'G' : c == clWhite ? 'W' : c == clGreen ? 'M' : c == clYellow ? '.' : '?';
      }
      EXPECT_EQ(row, expected[static_cast<size_t>(style)][static_cast<size_t>(y)]) << "style " << style << " row " << y;
    }
  }
}

// On 40 x 40 with 4-pixel margins the inner length is 32, so value 50 covers 16 pixels, either 4
// ... 19 from the start edge or 35 down to 20 from the end.
TEST_F(ProgBarTest, FourDirectionsWithGrid) {
  struct TCase {
    TDirection Direction;
    bool Vertical;
    bool FromEnd;  // grows from the right or bottom
  };
  for (const TCase& c : {TCase{drBottomUp, true, true}, TCase{drTopDown, true, false},
                         TCase{drRightToLeft, false, true}, TCase{drLeftToRight, false, false}}) {
    auto* bar = Plain(40, 40);
    bar->SetDirection(c.Direction);
    bar->SetValue(50);  // 16 of the 32 inner pixels
    bar->SetGridDist(5);
    bar->SetColorGrid(clBlack);
    const TBitmap& shot = Shot();
    TPixelSet barPixels, gridPixels;
    for (int32_t k = 0; k < 16; ++k) {
      // Grid lines are counted from the edge the bar grows from, so a bar growing from the end
      // gets them at 35, 30, 25 and 20.
      const int32_t along = c.FromEnd ? 35 - k : 4 + k;
      for (int32_t across = 4; across < 36; ++across) {
        const std::pair<int32_t, int32_t> p = c.Vertical ? std::pair{across, along} : std::pair{along, across};
        (k % 5 == 0 ? gridPixels : barPixels).insert(p);
      }
    }
    EXPECT_EQ(PixelsOf(shot, 0xFF0000), barPixels) << int(c.Direction);
    EXPECT_EQ(PixelsOf(shot, clBlack), gridPixels) << int(c.Direction);
    // Each bar is deleted so that only one bar is on the form when the next case takes its shot.
    delete bar;
  }
}

// A pixel counts as bar when it is neither background nor margin; values past Max draw 36 pixels
// (the 32 inner ones plus the 4-pixel right margin), Max itself draws exactly 32, equal bounds
// fill only at or above the bound, an infinite range draws nothing, and reversed bounds 100 to 0
// draw half.
TEST_F(ProgBarTest, ExtremeValuesAndEqualBoundsPaint) {
  auto* bar = Plain(40, 12);
  bar->SetShowColorGradient(true);
  struct TCase {
    double Min, Max, Value;
    int32_t Pixels;  // bar pixels in row 5 (the bar may run over the right margin)
  };
  const TCase cases[] = {
      {0, 100, 1e300, 36},  {0, 100, kInf, 36},     {0, 100, -kInf, 0},     {0, 100, -5, 0},
      {50, 50, 50, 32},     {50, 50, 49, 0},        {-kInf, kInf, 0, 0},    {0, 100, 100, 32},
      {0, 100, 150, 36},    {0, 1e-300, 1e300, 36}, {100, 0, 50, 16},
  };
  for (const TCase& c : cases) {
    bar->SetMin(c.Min);
    bar->SetMax(c.Max);
    bar->SetValue(c.Value);
    const TBitmap& shot = Shot();
    int32_t pixels = 0;
    for (int32_t x = 0; x < 40; ++x) pixels += ColorAt(shot, x, 5) != clYellow && ColorAt(shot, x, 5) != clGreen;
    EXPECT_EQ(pixels, c.Pixels) << c.Min << " " << c.Max << " " << c.Value;
  }
  // Bounds of 2000000 x 1000000 with Value 1e300 must still paint; the pixel at (20, 5) shows the
  // first table entry.
  bar->SetBounds(0, 0, 2000000, 1000000);  // far beyond the form
  bar->SetRange(0, 100);
  bar->SetValue(1e300);
  EXPECT_EQ(ColorAt(Shot(), 20, 5), bar->BarColors(0));
  bar->SetBounds(0, 0, 40, 12);
  // Margins of 30 on each side of a 40-pixel control leave no inner width, so every pixel stays
  // margin green.
  bar->SetMarginLeft(30);
  bar->SetMarginRight(30);  // empty inner area
  bar->SetValue(1e300);
  const TBitmap& shot = Shot();
  EXPECT_EQ(PixelsNot(shot, clGreen).size(), 0u);
}

// Positive decimal places give fixed notation, 0 gives no fraction, and -1 and -2 select an
// exponent form with two or four exponent digits and a leading space.
TEST_F(ProgBarTest, ValueTextFormsAndRotationAnchors) {
  auto* bar = Make<TProgBar>(300, 28);
  bar->SetValue(1234.5);
  bar->SetTextDecPlaces(2);
  EXPECT_EQ(bar->ValueText(), "1234.50");
  bar->SetTextDecPlaces(0);
  EXPECT_EQ(bar->ValueText(), "1234");
  bar->SetTextDecPlaces(-1);
  EXPECT_EQ(bar->ValueText(), " 1.2E+03");
  bar->SetTextDecPlaces(-2);
  EXPECT_EQ(bar->ValueText(), " 1.2E+0003");
  // Offsets of a 41 x 13 text (hw 20, hh 6), computed independently.
  struct TCase {
    int32_t Angle;
    TPoint Left, Right, Centre;
  };
  // For angle 0, left-justified text sits half its height above the anchor (0, -6),
  // right-justified text also moves its width minus one to the left (-40, -6), and centred text
  // half of that (-20, -6); at 180 the signs flip.
  const TCase cases[] = {
      {0, {0, -6}, {-40, -6}, {-20, -6}},   {30, {-3, -5}, {-38, 15}, {-20, 5}},
      {45, {-4, -4}, {-33, 24}, {-18, 10}}, {90, {-6, 0}, {-6, 40}, {-6, 20}},
      {180, {0, 6}, {40, 6}, {20, 6}},      {270, {6, 0}, {6, -40}, {6, -20}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(RotatedTextOffset(taLeftJustify, 41, 13, c.Angle), c.Left) << c.Angle;
    EXPECT_EQ(RotatedTextOffset(taRightJustify, 41, 13, c.Angle), c.Right) << c.Angle;
    EXPECT_EQ(RotatedTextOffset(taCenter, 41, 13, c.Angle), c.Centre) << c.Angle;
  }
}

// OnShowValue replaces the text with "WWWW" so the ink is clearly wider than it is tall; the
// anchor is the centre (60, 60) of the control.
TEST_F(ProgBarTest, RotatedTextSitsAroundItsAnchor) {
  auto* bar = Make<TProgBar>(120, 120);
  bar->SetFrameStyleInner(fsNone);
  bar->SetFrameStyleOuter(fsNone);
  bar->SetColorBackGnd(clWhite);
  bar->SetColorMargin(clWhite);
  bar->SetValue(0);
  bar->Font().SetColor(clBlack);
  bar->OnShowValue = [](TObject*, std::string& Text) { Text = "WWWW"; };
  bar->SetTextPosX(60);
  bar->SetTextPosY(60);
  for (int32_t angle : {0, 90, 180, 270}) {
    bar->SetTextAngle(angle);
    const TBitmap& shot = Shot();
    const TPixelSet ink = PixelsNot(shot, clWhite);
    ASSERT_FALSE(ink.empty()) << angle;
    int32_t x0 = 999, x1 = -1, y0 = 999, y1 = -1;
    for (auto [x, y] : ink) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // Centred text: the ink is spread around the anchor on both sides of
    // the text's direction and stays close to it across.
    const bool alongX = angle % 180 == 0;
    const int32_t lo = alongX ? x0 : y0, hi = alongX ? x1 : y1;
    const int32_t acrossLo = alongX ? y0 : x0, acrossHi = alongX ? y1 : x1;
    // lo + hi near 120 means the centre of the ink lies within 3 pixels of 60 along the text and
    // within 4 across it; the last check proves that the text runs along its angle's axis.
    EXPECT_LT(std::abs((lo + hi) - 120), 6) << angle;
    EXPECT_LT(std::abs((acrossLo + acrossHi) - 120), 8) << angle;
    EXPECT_GT(hi - lo, acrossHi - acrossLo) << angle;
  }
}

// The timings show a first step 1500 clock units after arming and then one every 700; each step
// adds AutoIncStep 2.5 and calls OnAutoInc.
TEST_F(ProgBarTest, TimerStepsOnTheTestClock) {
  auto* bar = Make<TProgBar>(300, 28);
  int steps = 0;
  bar->OnAutoInc = [&](TObject* Sender) {
    EXPECT_EQ(Sender, bar);
    ++steps;
  };
  bar->SetAutoIncStep(2.5);
  bar->SetAutoInc(true);
  TestClock().Advance(1499);
  EXPECT_EQ(bar->Value(), 10);
  TestClock().Advance(1);
  EXPECT_EQ(bar->Value(), 12.5);
  EXPECT_EQ(steps, 1);
  TestClock().Advance(699);
  EXPECT_EQ(steps, 1);
  TestClock().Advance(1);
  EXPECT_EQ(steps, 2);
  // 1400 more units bring two more steps, four in all, and the value 10 + 4 * 2.5 = 20.
  TestClock().Advance(1400);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(bar->Value(), 20);  // past nothing: no limit at Max
  // A replacement handler is called by the running timer, adding 10 at the next step (14) while
  // the value goes on to 22.5.
  bar->OnAutoInc = [&](TObject*) { steps += 10; };  // a plain member: the timer runs on
  TestClock().Advance(700);
  EXPECT_EQ(steps, 14);
  bar->SetAutoInc(false);
  TestClock().Advance(5000);
  EXPECT_EQ(steps, 14);
  // Intervals of an idle bar arm nothing.
  bar->SetRepeatInterval(50);
  bar->SetStartInterval(50);
  TestClock().Advance(5000);
  EXPECT_EQ(steps, 14);
  EXPECT_EQ(bar->Value(), 22.5);
}

// Both steps, at 1500 and at 2200, throw; each exception goes to the application's handler and the
// value still rises by the default step, from 10 to 12.
TEST_F(ProgBarTest, AnErrorInAStepGoesToTheApplication) {
  auto* bar = Make<TProgBar>(300, 28);
  bar->OnAutoInc = [](TObject*) { throw EVexaProgBar("step failed"); };
  bar->SetAutoInc(true);
  TestClock().Advance(1500 + 700);
  EXPECT_EQ(Application().HandledExceptions(), (std::vector<std::string>{"step failed", "step failed"}));
  EXPECT_EQ(bar->Value(), 12);  // the timer goes on
  bar->SetAutoInc(false);
}

// With timers refused, SetAutoInc throws an error naming the component and AutoInc stays false.
TEST_F(ProgBarTest, NoTimerAvailableAndDesignTime) {
  auto* bar = Make<TProgBar>(300, 28);
  bar->SetName("Bar1");
  SetTimersRefused(true);
  EXPECT_THROW_MSG(bar->SetAutoInc(true), EVexaProgBar, "Component \"Bar1\": no timer available");
  EXPECT_FALSE(bar->AutoInc());
  SetTimersRefused(false);
  auto* designed = Make<TProgBar>(300, 28);
  // A designing bar stores AutoInc but never steps, so its value stays 10 after 10000 units.
  designed->SetState(csDesigning, true);
  designed->SetAutoInc(true);
  EXPECT_TRUE(designed->AutoInc());
  TestClock().Advance(10000);
  EXPECT_EQ(designed->Value(), 10);
}

// A 2 x 2 fuchsia bitmap saved in a temporary directory serves as the background picture.
TEST_F(ProgBarTest, BackgroundPictureAndAssignment) {
  TempDir dir;
  const std::string file = dir.File("bg.bmp");
  {
    TBitmap picture;
    picture.SetSize(2, 2);
    picture.Canvas().Brush().SetColor(clFuchsia);
    picture.Canvas().FillRect(Rect(0, 0, 2, 2));
    picture.SaveToFile(file);
  }
  auto* bar = Plain(30, 12);
  bar->SetValue(0);
  bar->SetBackGroundImg(file);
  EXPECT_EQ(bar->BackGroundImg(), file);
  // A file that cannot be loaded leaves both the stored name and the loaded picture unchanged.
  bar->SetBackGroundImg(dir.File("missing.png"));  // keeps name and picture
  EXPECT_EQ(bar->BackGroundImg(), file);
  const TBitmap* shot = &Shot();
  // The picture fills the inner area at (10, 6), while the margin at (1, 1) stays green.
  EXPECT_EQ(ColorAt(*shot, 10, 6), clFuchsia);
  EXPECT_EQ(ColorAt(*shot, 1, 1), clGreen);
  auto* copy = new TProgBar(&Form);
  copy->SetAutoIncStep(7);
  // Assign copies the picture, its file name and the colours but keeps the timer settings, so
  // AutoIncStep stays 7.
  copy->Assign(*bar);
  EXPECT_EQ(copy->BackGroundImg(), file);
  EXPECT_EQ(copy->ColorMargin(), clGreen);
  EXPECT_EQ(copy->AutoIncStep(), 7);  // timer settings stay
  EXPECT_EQ(copy->BackGroundPicture().Width(), 2);
  // An empty name drops the picture, and the yellow background shows again.
  bar->SetBackGroundImg("");
  shot = &Shot();
  EXPECT_EQ(ColorAt(*shot, 10, 6), clYellow);
  TComponent other(nullptr);
  // Assigning from a component that is not a progress bar raises EConvertError.
  EXPECT_THROW(copy->Assign(other), EConvertError);
}

}  // namespace
}  // namespace vexa::testing
