// TRotLab: the ink of the rotated caption against the unrotated drawing
// turned about the anchor, centring, embossing, angles beyond 360 degrees,
// the frame against the base package's DrawFrame, assignment.

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "DialsTest.h"
#include "controls/Vexa_RotLab.h"
#include "fundora/Vexa_vexadraw.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

/// The bounding box of the pixels that are not Background inside R.
TRect InkBox(const TBitmap& Bitmap, TColor Background, const TRect& R) {
  // The box starts inverted, so the first ink pixel sets all four edges; if no pixel differs from
  // Background, the result stays inverted, with Right below Left.
  TRect box = Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  for (int32_t y = R.Top; y < R.Bottom; ++y)
    for (int32_t x = R.Left; x < R.Right; ++x)
      if (ColorAt(Bitmap, x, y) != Background) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive: a single ink pixel at (5, 7) yields (5, 7, 6, 8).
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

class RotLabTest : public DialsTest {
protected:
  // The label is opaque white with black text, no frame and no antialiasing, so every drawn pixel
  // differs from white and InkBox finds the whole caption.
  TRotLab* Label(const std::string& Caption) {
    auto* lab = Make<TRotLab>(200, 200);
    lab->SetCaption(Caption);
    lab->SetTransparent(false);
    lab->SetColor(clWhite);
    lab->SetFrameStyle(fsNone);
    lab->SetAntiAlias(false);
    lab->Font().SetColor(clBlack);
    lab->SetPosX(0);  // with AutoCenter: the anchor moves to (100, 100)
    return lab;
  }
};

TEST_F(RotLabTest, Defaults) {
  auto* lab = Make<TRotLab>(200, 200);
  EXPECT_EQ(lab->Alignment(), taCenter);
  EXPECT_TRUE(lab->AntiAlias());
  EXPECT_TRUE(lab->AutoCenter());
  EXPECT_TRUE(lab->Transparent());
  EXPECT_FALSE(lab->AutoSize());
  EXPECT_EQ(lab->Color(), clBtnFace);
  EXPECT_EQ(lab->FrameStyle(), fsLowered);
  EXPECT_EQ(lab->TextAngle(), 0);
  EXPECT_EQ(lab->Font().Name(), "Arial");
  EXPECT_EQ(lab->Font().Size(), 11);
  EXPECT_EQ(lab->StyleElements(), 0u);
  // Placed at its own size: no resize, so the anchor is still the initial one.
  EXPECT_EQ(lab->PosX(), 10);
  EXPECT_EQ(lab->PosY(), 10);
  auto* loose = new TRotLab(&Form);
  EXPECT_EQ(loose->PosX(), 10);  // no parent: no centring
  EXPECT_EQ(loose->Width(), 200);
  delete loose;
}

TEST_F(RotLabTest, InkIsTheUnrotatedBoxTurnedAboutTheAnchor) {
  const std::string text = "Hxy";
  auto* lab = Label(text);
  // The unrotated ink relative to the output point.
  TBitmap scratch;
  scratch.SetSize(200, 100);
  TCanvas& c = scratch.Canvas();
  c.Font().Assign(lab->Font());
  c.Font().SetQuality(fqDefault);
  c.Brush().SetColor(clWhite);
  c.FillRect(Rect(0, 0, 200, 100));
  c.Brush().SetStyle(bsClear);
  c.TextOut(50, 30, text);
  const TRect base = InkBox(scratch, clWhite, Rect(0, 0, 200, 100));
  // These are offsets from the output point: ink spanning x 51 to 80 gives l = 1 and r = 31.
  const int32_t l = base.Left - 50, t = base.Top - 30, r = base.Right - 50, b = base.Bottom - 30;
  // These are integer halves of the text extent, and the anchor table below uses them for its
  // offsets.
  const int32_t hw = c.TextWidth(text) / 2, hh = c.TextHeight(text) / 2;
  struct TTurn {
    int32_t Angle, Cos, Sin;
  };
  // Only quarter turns are used, so sine and cosine are exact integers and the turned box is again
  // an axis-aligned rectangle.
  for (const TTurn turn : {TTurn{0, 1, 0}, TTurn{90, 0, 1}, TTurn{180, -1, 0}, TTurn{270, 0, -1}})
    for (const TAlignment align : {taLeftJustify, taRightJustify, taCenter}) {
      SCOPED_TRACE(std::to_string(turn.Angle) + " degrees, alignment " + std::to_string(align));
      lab->SetTextAngle(turn.Angle);
      lab->SetAlignment(align);
      // The output point by the anchor table (sin and cos exact here).
      int32_t dx = 0, dy = 0;
      // Left-justified text starts at the anchor, moved half a line across the reading direction:
      // at 0 degrees (dx, dy) = (0, -hh), at 90 degrees (-hh, 0).
      if (align == taLeftJustify) {
        dx = -hh * turn.Sin;
        dy = -hh * turn.Cos;
      } else if (align == taRightJustify) {
        // Right-justified text ends at the anchor: at 90 degrees the output point is (-hh, 2 hw),
        // and the upward-reading caption ends 2 hw higher.
        dx = -2 * hw * turn.Cos - hh * turn.Sin;
        dy = 2 * hw * turn.Sin - hh * turn.Cos;
      } else {
        // The text is centred on the anchor: at 180 degrees the output point is (hw, hh), and the
        // caption runs back leftwards over the anchor.
        dx = -hw * turn.Cos - hh * turn.Sin;
        dy = hw * turn.Sin - hh * turn.Cos;
      }
      // Label's SetPosX(0) with AutoCenter put the anchor at (100, 100).
      const int32_t px = 100 + dx, py = 100 + dy;
      // Counter-clockwise on a y-down surface: (u, v) -> (u cos + v sin, v cos - u sin).
      int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
      // Turning the four corners of the reference box gives the extremes of the turned ink.
      for (const int32_t u : {l, r})
        for (const int32_t v : {t, b}) {
          // At 90 degrees (u, v) goes to (v, -u), so x runs from t to b and y from -r to -l.
          const int32_t x = u * turn.Cos + v * turn.Sin, y = v * turn.Cos - u * turn.Sin;
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
      // Each edge may differ by one pixel from the computed one.
      const TRect ink = InkBox(Shot(), clWhite, Rect(0, 0, 200, 200));
      EXPECT_NEAR(ink.Left, px + minX, 1);
      EXPECT_NEAR(ink.Right, px + maxX, 1);
      EXPECT_NEAR(ink.Top, py + minY, 1);
      EXPECT_NEAR(ink.Bottom, py + maxY, 1);
    }
}

TEST_F(RotLabTest, QuarterTurnCentredReadsUpwards) {
  auto* lab = Label("Hello");
  lab->SetTextAngle(90);
  const TRect ink = InkBox(Shot(), clWhite, Rect(0, 0, 200, 200));
  // At 90 degrees the ink of "Hello" must be more than twice as tall as it is wide, and its centre
  // lies within 2 pixels of the anchor.
  EXPECT_GT(ink.Height(), 2 * ink.Width());  // standing upright
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 100, 2);
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 100, 2);
}

TEST_F(RotLabTest, AnglesBeyondOneTurnUseTheirRemainder) {
  auto* lab = Label("Ab");
  lab->SetAntiAlias(true);
  struct TCase {
    int32_t Angle, Same;
  };
  // Same is the remainder in [0, 360): -90 gives 270, 765 gives 45, 2147483647 gives 127 and
  // -2147483648 gives 232.
  for (const TCase c : {TCase{std::numeric_limits<int32_t>::max(), 127}, TCase{-90, 270}, TCase{720 + 45, 45},
                        TCase{std::numeric_limits<int32_t>::min(), 232}}) {
    SCOPED_TRACE(c.Angle);
    lab->SetTextAngle(c.Same);
    TBitmap expected;
    expected.Assign(Shot());
    lab->SetTextAngle(c.Angle);
    // The property keeps the angle as given, and only the drawing reduces it.
    EXPECT_EQ(lab->TextAngle(), c.Angle);
    EXPECT_TRUE(BitmapsEqual(Shot(), expected, "rotlab_angle"));
  }
}

TEST_F(RotLabTest, CentringOnResizeAndOnPos) {
  auto* lab = Make<TRotLab>(200, 200);
  lab->SetPosX(3);
  // Under AutoCenter the requested 3 is replaced by half the width, 200 / 2.
  EXPECT_EQ(lab->PosX(), 100);
  lab->SetBounds(0, 0, 81, 40);
  // Halves use integer division: 81 / 2 = 40 and 40 / 2 = 20.
  EXPECT_EQ(lab->PosX(), 40);
  EXPECT_EQ(lab->PosY(), 20);
  lab->SetAutoCenter(false);
  lab->SetPosX(3);
  lab->SetPosY(-7);
  EXPECT_EQ(lab->PosX(), 3);
  EXPECT_EQ(lab->PosY(), -7);
  lab->SetBounds(0, 0, 120, 60);
  EXPECT_EQ(lab->PosX(), 3);
  // Turning AutoCenter back on centres at once, on the 120 x 60 size.
  lab->SetAutoCenter(true);
  EXPECT_EQ(lab->PosX(), 60);
  EXPECT_EQ(lab->PosY(), 30);
  int32_t resizes = 0;
  // With a handler assigned, the resize calls it once and the anchor stays at (60, 30) rather than
  // moving to (10, 10).
  lab->OnResize = [&](TObject*) { ++resizes; };
  lab->SetBounds(0, 0, 20, 20);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(lab->PosX(), 60);
}

TEST_F(RotLabTest, DisabledTextIsEmbossed) {
  auto* lab = Label("Hi");
  lab->SetColor(clNavy);
  lab->SetEnabled(false);
  const TBitmap& shot = Shot();
  const TRect all = Rect(0, 0, 200, 200);
  TBitmap copy;
  copy.Assign(shot);
  const TColor shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight);
  const TPixelSet dark = PixelsOf(copy, shadow), bright = PixelsOf(copy, light);
  ASSERT_FALSE(dark.empty());
  ASSERT_FALSE(bright.empty());
  // Every pixel that is not navy is either shadow or highlight, so no text colour is left.
  EXPECT_EQ(PixelsNot(copy, clNavy).size(), PixelsOf(copy, shadow).size() + PixelsOf(copy, light).size());
  // The light copy lies one pixel right and down: its right and bottom
  // ends stick out by one.
  const TRect ink = InkBox(copy, clNavy, all);
  TRect darkBox = Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  for (const auto& [x, y] : dark) {
    darkBox.Left = std::min(darkBox.Left, x);
    darkBox.Top = std::min(darkBox.Top, y);
    darkBox.Right = std::max(darkBox.Right, x + 1);
    darkBox.Bottom = std::max(darkBox.Bottom, y + 1);
  }
  // The dark copy shares the top-left edges of the whole ink.
  EXPECT_EQ(ink.Left, darkBox.Left);
  EXPECT_EQ(ink.Top, darkBox.Top);
  EXPECT_EQ(ink.Right, darkBox.Right + 1);
  EXPECT_EQ(ink.Bottom, darkBox.Bottom + 1);
}

TEST_F(RotLabTest, FrameAsDrawFrame) {
  for (int32_t style = 0; style <= 5; ++style) {
    SCOPED_TRACE(style);
    auto* lab = Make<TRotLab>(30, 20);
    lab->SetCaption("");
    lab->SetTransparent(false);
    lab->SetColor(clNavy);
    lab->SetFrameStyle(static_cast<TFrameStyle>(style));
    TBitmap expected;
    expected.SetSize(30, 20);
    expected.Canvas().Brush().SetColor(clNavy);
    // The reference fills the navy background and then calls DrawFrame with the same style,
    // passing (0, 0, 29, 19) for the 30 x 20 control.
    expected.Canvas().FillRect(Rect(0, 0, 30, 20));
    DrawFrame(expected.Canvas(), static_cast<TFrameStyle>(style), Rect(0, 0, 29, 19), 0xFFFFFF, 0xC0C0C0,
              0x808080, clBlack, clBlack);
    EXPECT_TRUE(BitmapsEqual(Shot(), expected, "rotlab_frame"));
    // Each label is deleted before the next style, so that each round shows only one label.
    delete lab;
  }
}

TEST_F(RotLabTest, LineBreaksAreBlanksAndMeasuringDrawsNothing) {
  auto* lab = Label("a\nb");
  TBitmap expected;
  lab->SetCaption("a b");
  expected.Assign(Shot());
  lab->SetCaption("a\nb");
  // The line break is drawn as a blank, so "a\nb" gives the same pixels as "a b".
  EXPECT_TRUE(BitmapsEqual(Shot(), expected, "rotlab_breaks"));
  // Turning AutoSize on measures through the text step: no size change.
  lab->SetAutoSize(true);
  // The width stays at 200.
  EXPECT_EQ(lab->Width(), 200);
}

TEST_F(RotLabTest, AssignCopiesTheListedProperties) {
  auto* a = Make<TRotLab>(200, 200);
  auto* b = Make<TRotLab>(200, 200);
  a->SetAutoCenter(false);
  a->SetFrameStyle(fsEngraved);
  a->SetTextAngle(33);
  a->SetPosX(7);
  a->SetPosY(8);
  a->SetAntiAlias(false);
  a->SetAlignment(taRightJustify);
  b->Assign(*a);
  EXPECT_FALSE(b->AutoCenter());
  EXPECT_EQ(b->FrameStyle(), fsEngraved);
  EXPECT_EQ(b->TextAngle(), 33);
  EXPECT_EQ(b->PosX(), 7);
  EXPECT_EQ(b->PosY(), 8);
  EXPECT_FALSE(b->AntiAlias());
  // Alignment is not among the copied properties, so b keeps its default taCenter although a has
  // taRightJustify.
  EXPECT_EQ(b->Alignment(), taCenter);
}

}  // namespace
}  // namespace vexa::testing
