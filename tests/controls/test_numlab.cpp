// TNumLab: the texts of every display type, separator and plus sign, the
// overflow indicator, Empty, OnBeforeDisplay, transparency and pictures.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "controls/Vexa_NumLab.h"
#include "support/ControlTest.h"
#include "support/Pictures.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Fixture on FormTest that pins the test font so text widths and pictures repeat. TearDown clears
// the font file override before the form is torn down.
class NumLabTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    PinTestFont();
  }
  void TearDown() override {
    SetFontFileOverride("");
    FormTest::TearDown();
  }
  // Sizes the yellow form to 160 x 28 and fills it with one shown label; the yellow appears
  // wherever the label lets its parent through.
  TNumLab* Label() {
    Form.SetBounds(0, 0, 160, 28);
    Form.SetColor(clYellow);
    auto* label = Place(&Form, new TNumLab(&Form), 0, 0, 160, 28);
    Form.Show();
    return label;
  }
};

// Each row sets all five properties, so no row depends on the one before. The rows show that dtInt
// rounds halves to even (2.5 to "2", 3.5 to "4") and dtZeroInt pads to Precision digits. -1 in hex
// is the 32-bit "FFFFFFFF" with no plus, and dtEEngNoDP puts the unit letter where the point would
// be.
TEST_F(NumLabTest, TextsOfTheDisplayTypes) {
  struct Case {
    TDisplay Type;
    int32_t Precision;
    double Value;
    bool Comma, Plus;
    const char* Text;
  } cases[] = {
      {dtFixP, 2, 3.14159, false, false, "3.14"},
      {dtFixP, 2, 3.14159, true, false, "3,14"},
      {dtFixP, 2, 3.14159, false, true, "+3.14"},
      {dtFixP, 2, -3.14159, false, true, "-3.14"},
      {dtFloat, 3, 1234.5, false, false, "1.23e+03"},
      {dtFloat, 3, 0.001, true, false, "0,001"},
      {dtExp, 2, 3.14159, false, false, "3.14e+00"},
      {dtExp, 1, -1e-120, false, false, "-1.0e-120"},
      {dtInt, 2, 2.5, false, false, "2"},
      {dtInt, 2, 3.5, false, false, "4"},
      {dtInt, 2, -0.4, false, false, "0"},
      {dtInt, 2, 0, false, false, "0"},
      {dtInt, 2, 1e20, false, false, "100000000000000000000"},
      {dtZeroInt, 5, 42, false, false, "00042"},
      {dtZeroInt, 2, -1234, false, false, "-1234"},
      {dtHex, 2, 255, false, false, "FF"},
      {dtHex, 0, -1, false, true, "FFFFFFFF"},
      {dtOct, 4, 8, false, false, "0010"},
      {dtBin, 0, 5, true, true, "101"},
      {dtBin, 2, 256, false, false, "100000000"},
      {dtDeg, 2, 12.5, false, false, "12.50\xC2\xB0"},
      {dtEEng, 2, 4700, false, false, "4.7k"},
      {dtEEngNoDP, 2, 4700, false, false, "4k7"},
      {dtFixP, 2, kNaN, false, false, "NAN"},
      {dtInt, 2, kInf, false, false, "INF"},
      {dtHex, 2, -kInf, false, false, "-INF"},
      {dtState, 2, 1, false, true, "undefined"},
  };
  // A label without a parent formats its text without any window.
  TNumLab label(nullptr);
  for (const Case& c : cases) {
    label.SetDisplayType(c.Type);
    label.SetPrecision(c.Precision);
    label.SetValue(c.Value);
    label.SetComma(c.Comma);
    label.SetForcePlusSign(c.Plus);
    EXPECT_EQ(label.FormattedText(), c.Text) << c.Text;
  }
  label.SetPrecision(-1);  // ignored
  EXPECT_EQ(label.Precision(), 2);
  // Values above 15 are clamped to 15 rather than ignored.
  label.SetPrecision(40);
  EXPECT_EQ(label.Precision(), 15);
}

// DisplayText turns any formatted text wider than the box into nine stars, here for a date no
// calendar holds and for 1e20 in fixed point; a state text is never replaced.
TEST_F(NumLabTest, DateTimeAndTheOverflowIndicator) {
  auto* label = Label();
  label->SetDisplayType(dtDateTime);
  label->SetValue(0);
  EXPECT_EQ(label->DisplayText(), "Dec-30, 1899");
  label->SetValue(1e10);  // no calendar holds it
  EXPECT_EQ(label->DisplayText(), "*********");
  label->SetDisplayType(dtFixP);
  label->SetValue(1e20);  // wider than the box
  EXPECT_EQ(label->DisplayText(), "*********");
  label->SetDisplayType(dtState);
  label->SetStateText("a state text far wider than the box of the label");
  EXPECT_EQ(label->DisplayText(), "a state text far wider than the box of the label");
}

TEST_F(NumLabTest, EmptyAndOnBeforeDisplay) {
  auto* label = Label();
  label->SetValue(1.5);
  int32_t calls = 0;
  // The handler sees the formatted text and may change it. Its result is width-checked too, so the
  // long replacement for "1.50" becomes stars.
  label->OnBeforeDisplay = [&](TObject*, std::string& Text) {
    ++calls;
    if (Text == "1.50") Text = "a replacement far too wide for the box";
  };
  EXPECT_EQ(label->DisplayText(), "*********");
  label->SetValue(2);
  EXPECT_EQ(label->DisplayText(), "2.00");
  EXPECT_EQ(calls, 2);
  label->SetEmpty(true);
  EXPECT_EQ(label->DisplayText(), "");
  EXPECT_EQ(calls, 2);  // no event while Empty
  // the empty box: frame and fill, no text pixels inside
  const TBitmap& shot = Shot();
  // Row 13 from x 40 to 109 lies inside the box, so every pixel there must be the fill colour.
  for (int32_t x = 40; x < 110; ++x) EXPECT_EQ(ColorAt(shot, x, 13), ColorToRGB(clBtnFace)) << x;
}

// Empty keeps text out of the way, so only fill and parent are compared. Once transparent, the
// corner at (5, 5) shows the yellow form.
TEST_F(NumLabTest, TransparentOverAColouredParent) {
  auto* label = Label();
  label->SetEmpty(true);
  EXPECT_EQ(ColorAt(Shot(), 5, 5), ColorToRGB(clBtnFace));
  label->SetTransparent(true);
  const TBitmap& shot = Shot();
  EXPECT_EQ(ColorAt(shot, 5, 5), clYellow);   // outside the box: the parent
  EXPECT_EQ(ColorAt(shot, 70, 13), ColorToRGB(clBtnFace));  // inside: ColorLabBakG (text colour black)
}

TEST_F(NumLabTest, MouseAreaCodeAndAssign) {
  auto* label = Label();
  TInputSimulator sim;
  sim.MoveTo(*label, 10, 5);
  // The area code changes with the horizontal position across the 160 pixels: 0 at x 10, 1 at 50,
  // 2 at 140.
  EXPECT_EQ(label->MouseAreaCode(), 0);
  sim.MoveTo(*label, 50, 5);
  EXPECT_EQ(label->MouseAreaCode(), 1);
  sim.MoveTo(*label, 140, 5);
  EXPECT_EQ(label->MouseAreaCode(), 2);
  label->SetDisplayType(dtHex);
  label->SetValue(17);
  label->SetLeftText("L");
  // Assign brings over display type, value and left text, so 17 formats as hex "11". AssignTo
  // copies the other way, into other.
  TNumLab copy(nullptr);
  copy.Assign(*label);
  EXPECT_EQ(copy.FormattedText(), "11");
  EXPECT_EQ(copy.LeftText(), "L");
  TNumLab other(nullptr);
  label->AssignTo(other);
  EXPECT_EQ(other.DisplayType(), dtHex);
}

// The plain and disabled states are compared with stored pictures of the left text "U", the right
// text "V" and 3.14159.
TEST_F(NumLabTest, Pictures) {
  auto* label = Label();
  label->SetLeftText("U");
  label->SetRightText("V");
  label->SetValue(3.14159);
  ExpectMatchesPicture(Shot(), "numio/numlab_plain");
  label->SetEnabled(false);
  ExpectMatchesPicture(Shot(), "numio/numlab_disabled");
}

}  // namespace
}  // namespace vexa::testing
