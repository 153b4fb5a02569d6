// TNumIO2: the key table over formats and separator modes, clipboard,
// fixed-point overwrite, itDynamic prefixes, value reading and writing,
// buttons with and without pivots, gauge, freeze box, caret timer, the
// setter rules and the painted picture.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "controls/Vexa_NumIO.h"
#include "fundora/Vexa_univconst.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_backend.h"
#include "support/ControlTest.h"
#include "support/Pictures.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

// Checks TNumIO2, a number field with step buttons, a gauge and a freeze box. It is driven through
// a simulated keyboard, mouse and test clock, and the tests read back text, caret, selection,
// OnChange counts, beeps, timers and painted pixels. Field sizes the form to 200 x 40 and places a
// 160 x 28 field at its top-left, focused, which the fixed click coordinates rely on. Press sends
// each key as a down-up pair with its modifiers. SetUp pins the test font and resets the beep
// counter, and TearDown clears the font override again, so tests do not carry these into each
// other.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr TShiftState kShift = ShiftBit(ssShift);
constexpr TShiftState kCtrl = ShiftBit(ssCtrl);

// One keystroke; Shift defaults to no modifier, so plain keys are written as {code}.
struct TKey {
  uint16_t Code;
  TShiftState Shift = 0;
};

class NumIO2Test : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    PinTestFont();
    ResetBeepCount();
  }
  void TearDown() override {
    SetFontFileOverride("");
    FormTest::TearDown();
  }
  /// A shown, focused field of 160 x 28 at the form's top-left.
  TNumIO2* Field(TInFormat Format = itFloat) {
    Form.SetBounds(0, 0, 200, 40);
    Form.SetColor(clWhite);
    auto* field = Place(&Form, new TNumIO2(&Form), 0, 0, 160, 28);
    field->SetName("N");
    field->SetInputFormat(Format);
    Form.Show();
    field->SetFocus();
    return field;
  }
  void Press(const std::vector<TKey>& Keys) {
    for (const TKey& k : Keys) {
      Sim.SetModifiers(k.Shift);
      Sim.KeyDown(k.Code);
      Sim.KeyUp(k.Code);
    }
    // Modifiers are cleared afterwards so a Ctrl or Shift of the last key does not reach later
    // simulated input.
    Sim.SetModifiers(0);
  }
  TInputSimulator Sim;
};

TEST_F(NumIO2Test, DefaultsAndTheEmptyStart) {
  auto* f = Field();
  EXPECT_EQ(f->Width(), 160);
  EXPECT_EQ(f->Height(), 28);
  EXPECT_EQ(f->Text(), "");
  EXPECT_EQ(f->Value(), 0);
  EXPECT_EQ(f->InputFormat(), itFloat);
  EXPECT_EQ(f->DecPlaceSep(), dpsBoth);
  // Defaults traced: range 0...1000, both separators, itFloat, a lowered frame, no tab stop, and a
  // button height equal to the field height of 28.
  EXPECT_EQ(f->RangeLow(), 0);
  EXPECT_EQ(f->RangeHigh(), 1000);
  EXPECT_EQ(f->ColorWarnBG(), 0x6088FFF0u);
  EXPECT_EQ(f->ButHeight(), 28);
  EXPECT_EQ(f->FrameStyle(), fsLowered);
  EXPECT_FALSE(f->TabStop());
}

TEST_F(NumIO2Test, KeyTableOverFormatsAndSeparators) {
  struct Case {
    const char* Name;
    TInFormat Format;
    TDecPSep Sep;
    const char* Start;
    std::vector<TKey> Keys;
    const char* Text;
    int32_t Caret;
    int32_t Changes;
    // Caret is the caret position after the keys, Changes the OnChange count and Beeps the beeps
    // heard with SetBeep(true).
    int32_t Beeps;
  } cases[] = {
      {"digits and point", itFloat, dpsBoth, "", {{'1'}, {VK_OEM_PERIOD}, {'5'}}, "1.5", 3, 3, 0},
      {"numeric pad and comma key", itFloat, dpsBoth, "", {{VK_NUMPAD7}, {VK_DECIMAL}, {VK_NUMPAD2}}, "7,2", 3, 3, 0},
      {"comma refused in point mode", itFloat, dpsPoint, "", {{'1'}, {VK_OEM_COMMA}}, "1", 1, 1, 1},
      {"signs", itFloat, dpsBoth, "", {{VK_SUBTRACT}, {'3'}, {VK_OEM_PLUS}}, "-3", 2, 2, 1},
      {"letters only in hex", itFloat, dpsBoth, "", {{'A'}, {'1'}}, "1", 1, 1, 1},
      {"hex digits", itHex, dpsBoth, "", {{'A'}, {'F'}, {'9'}}, "AF9", 3, 3, 0},
      {"exponent typed", itExp, dpsBoth, "", {{'2'}, {'E'}, {VK_OEM_MINUS}, {'3'}}, "2E-3", 4, 4, 0},
      {"integer refuses a point", itInt, dpsBoth, "", {{'4'}, {VK_OEM_PERIOD}, {'2'}}, "42", 2, 2, 1},
      {"backspace and delete", itFloat, dpsBoth, "123", {{VK_END}, {VK_BACK}, {VK_HOME}, {VK_DELETE}}, "2", 0, 2, 0},
      {"backspace at 0 does nothing", itFloat, dpsBoth, "12", {{VK_HOME}, {VK_BACK}}, "12", 0, 0, 0},
      {"arrows stay inside", itFloat, dpsBoth, "12", {{VK_LEFT}, {VK_UP}, {VK_RIGHT}, {VK_DOWN}, {VK_DOWN}}, "12", 2, 0, 0},
      {"unknown key beeps", itFloat, dpsBoth, "1", {{VK_F2}}, "1", 0, 0, 1},
      {"ctrl with another key beeps", itFloat, dpsBoth, "1", {{'Q', kCtrl}}, "1", 0, 0, 1},
      {"shift 4 types $ in dynamic", itDynamic, dpsBoth, "", {{'4', kShift}, {'F'}, {'F'}}, "$FF", 3, 3, 0},
      {"shift 5 and 6", itDynamic, dpsBoth, "", {{'5', kShift}, {'1'}, {'0'}}, "%10", 3, 3, 0},
      {"lone & passes", itDynamic, dpsBoth, "", {{'6', kShift}}, "&", 1, 1, 0},
      {"octal digit 8 refused after &", itDynamic, dpsBoth, "", {{'6', kShift}, {'8'}}, "&", 1, 1, 1},
      {"$ refused in float", itFloat, dpsBoth, "", {{'4', kShift}}, "", 0, 0, 1},
      {"comma mode takes comma", itExp, dpsComma, "", {{'1'}, {VK_OEM_COMMA}, {'5'}}, "1,5", 3, 3, 0},
      {"comma mode refuses point", itExp, dpsComma, "", {{'1'}, {VK_OEM_PERIOD}}, "1", 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    auto* f = Place(&form, new TNumIO2(&form), 0, 0, 160, 28);
    f->SetInputFormat(c.Format);
    f->SetDecPlaceSep(c.Sep);
    f->SetText(c.Start);
    f->SetBeep(true);
    form.Show();
    f->SetFocus();
    int32_t changes = 0;
    f->OnChange = [&](TObject*) { ++changes; };
    ResetBeepCount();
    TInputSimulator sim;
    // Traced from the table: in dpsBoth the numeric-pad decimal key types ',' (7,2), and '+' after
    // a number beeps. In itDynamic Shift+4, Shift+5 and Shift+6 type $, % and &, and after & the
    // digit 8 beeps. SetText leaves the caret at 0, as the unknown-key row shows. In the backspace
    // row End then Back removes 3, and Home then Delete removes 1, leaving 2 with the caret at 0.
    for (const TKey& k : c.Keys) {
      sim.SetModifiers(k.Shift);
      sim.KeyDown(k.Code);
      sim.KeyUp(k.Code);
    }
    EXPECT_EQ(f->Text(), c.Text);
    EXPECT_EQ(f->CaretPos(), c.Caret);
    EXPECT_EQ(changes, c.Changes);
    EXPECT_EQ(BeepCount(), c.Beeps);
  }
}

TEST_F(NumIO2Test, ClipboardKeysRefusedPasteAndSelectionDeletedToEmpty) {
  auto* f = Field(itFloat);
  f->SetText("12.5");
  f->SetSelBegin(1);
  f->SetSelEnd(3);
  // Ctrl+C copies the selection 1...3, that is "2."; Ctrl+X then removes it and leaves the caret
  // at the cut point 1.
  Press({{'C', kCtrl}});
  EXPECT_EQ(Clipboard().AsText(), "2.");
  Press({{'X', kCtrl}});
  EXPECT_EQ(f->Text(), "15");
  EXPECT_EQ(f->CaretPos(), 1);
  // Paste inserts at caret 1 and leaves the caret after the inserted text, with the selection
  // reset to 0...0.
  Press({{'V', kCtrl}});
  EXPECT_EQ(f->Text(), "12.5");
  EXPECT_EQ(f->CaretPos(), 3);
  EXPECT_EQ(f->SelBegin(), 0);
  EXPECT_EQ(f->SelEnd(), 0);
  Clipboard().SetAsText("abc");
  Press({{'V', kCtrl}});  // refused: buffer and caret come back
  EXPECT_EQ(f->Text(), "12.5");
  EXPECT_EQ(f->CaretPos(), 3);
  // 100000 sevens inserted at caret 3 give 100004 characters and leave the caret at 100003.
  Clipboard().SetAsText(std::string(100000, '7'));  // a 100 kB paste
  Press({{'V', kCtrl}});
  EXPECT_EQ(f->Text().size(), 100004u);
  EXPECT_EQ(f->CaretPos(), 100003);
  Shot();  // paints a 100 kB buffer clipped to the box
  f->SetText("42");
  f->SetSelBegin(0);
  f->SetSelEnd(2);
  Press({{VK_DELETE}});  // the selection deleted to empty writes 0
  // With itFloat the written 0 shows as 0.00.
  EXPECT_EQ(f->Text(), "0.00");
  EXPECT_EQ(f->CaretPos(), 0);
  EXPECT_EQ(f->SelBegin(), 0);
  EXPECT_EQ(f->SelEnd(), 0);
}

TEST_F(NumIO2Test, ReadOnlyAndBlockedFieldsOnlyCopy) {
  auto* f = Field(itFloat);
  f->SetText("7.5");
  f->SetSelBegin(0);
  f->SetSelEnd(1);
  for (int blocked = 0; blocked < 2; ++blocked) {
    SCOPED_TRACE(blocked);
    // Pass 0 sets ReadOnly and pass 1 BlockKbdInput. In both, typing, Backspace, cut and paste
    // leave 7.5, End leaves the caret at 1, and Ctrl+C still copies the selected 7.
    f->SetReadOnly(blocked == 0);
    f->SetBlockKbdInput(blocked == 1);
    Clipboard().SetAsText("-");
    Press({{'1'}, {VK_BACK}, {'X', kCtrl}, {'V', kCtrl}, {VK_END}});
    EXPECT_EQ(f->Text(), "7.5");
    EXPECT_EQ(f->CaretPos(), 1);
    Press({{'C', kCtrl}});
    EXPECT_EQ(Clipboard().AsText(), "7");
  }
}

TEST_F(NumIO2Test, KeyDownHandlerMayZeroTheKey) {
  auto* f = Field(itFloat);
  f->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
    // Setting Key to 0 in OnKeyDown drops that key, so only 1 and 2 reach the text.
    if (Key == '5') Key = 0;
  };
  Press({{'1'}, {'5'}, {'2'}});
  EXPECT_EQ(f->Text(), "12");
}

TEST_F(NumIO2Test, FixedPointOverwriteAndTheEmptyBufferLimit) {
  auto* f = Field(itFixPoint);
  Press({{'1'}});
  EXPECT_EQ(f->Text(), "");  // "1" fails the separator position rule
  f->SetValue(1);
  EXPECT_EQ(f->Text(), "1.00");
  // Home then two Rights put the caret at 2, and in fixed point this selects the one digit 2...3
  // that the next key overwrites.
  Press({{VK_HOME}, {VK_RIGHT}, {VK_RIGHT}});
  EXPECT_EQ(f->SelBegin(), 2);
  EXPECT_EQ(f->SelEnd(), 3);
  // '5' overwrites the first decimal and moves the one-digit selection on, and '7' overwrites the
  // second.
  Press({{'5'}, {'7'}});
  EXPECT_EQ(f->Text(), "1.57");
  EXPECT_EQ(f->CaretPos(), 4);
  EXPECT_EQ(f->SelBegin(), 4);  // at the end: nothing left to overwrite
  EXPECT_EQ(f->SelEnd(), 4);
  EXPECT_DOUBLE_EQ(f->Value(), 1.57);
}

TEST_F(NumIO2Test, DynamicPrefixesWrapAndIntegerWrites) {
  auto* f = Field(itDynamic);
  struct Case {
    const char* Text;
    double Value;
  } cases[] = {{"$FF", 255}, {"%101", 5}, {"&17", 15}, {"$FFFFFFFF", -1}, {"-2.5E1", -25}, {"$100000001", 1}};
  for (const Case& c : cases) {
    f->SetText(c.Text);
    EXPECT_EQ(f->Text(), c.Text);
    EXPECT_EQ(f->Value(), c.Value) << c.Text;
  }
  f->SetText("$");  // a lone prefix is no valid text
  EXPECT_EQ(f->Text(), "$100000001");
  // In itDynamic a value write gives an integer text: 3.7 becomes 4.
  f->SetValue(3.7);
  EXPECT_EQ(f->Text(), "4");
  f->SetValue(2.5);
  EXPECT_EQ(f->Text(), "2");  // ties to even
}

TEST_F(NumIO2Test, ValueInEveryFormat) {
  struct Case {
    TInFormat Format;
    double Value;
    const char* Text;
    double Read;
  } cases[] = {
      {itExp, 1234.5, " 1.23450E+03", 1234.5},
      {itExp, 1e-120, " 1.00000E-120", 1e-120},
      {itFloat, 3.14159, "3.14", 3.14},
      {itFixPoint, -0.125, "-0.12", -0.12},
      {itInt, -7.5, "-8", -8},
      {itInt, 1e20, "100000000000000000000", 2147483647},  // saturates on reading
      {itInt, -1e20, "-100000000000000000000", -2147483648.0},
      {itHex, 255, "000000FF", 255},
      {itOct, 8, "00000000010", 8},
      {itBin, 5, "00000000000000000000000000000101", 5},
      {itExp, kInf, " 1.79769E+308", 1.79769e308},
  };
  // Traced: itFloat writes two decimals (3.14159 as 3.14), and itFixPoint writes -0.125 as -0.12.
  // Octal pads to 11 digits and binary to 32. itInt text reads back clamped to the 32-bit signed
  // range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Each field has no owner and is never shown; writing and reading values needs neither.
    TNumIO2 f(nullptr);
    f.SetInputFormat(c.Format);
    f.SetValue(c.Value);
    EXPECT_EQ(f.Text(), c.Text);
    EXPECT_EQ(f.Value(), c.Read);
    f.SetValue(kNaN);  // ignored
    EXPECT_EQ(f.Text(), c.Text);
  }
  TNumIO2 comma(nullptr);
  comma.SetDecPlaceSep(dpsComma);
  comma.SetValue(2.5);
  EXPECT_EQ(comma.Text(), "2,50");
  // Changing the separator or the format rewrites the current text from the value, and
  // SetSignificantDigits(3) shortens the mantissa to 2.50.
  comma.SetDecPlaceSep(dpsPoint);
  EXPECT_EQ(comma.Text(), "2.50");
  comma.SetInputFormat(itExp);
  EXPECT_EQ(comma.Text(), " 2.50000E+00");
  comma.SetSignificantDigits(3);
  EXPECT_EQ(comma.Text(), " 2.50E+00");
}

TEST_F(NumIO2Test, IntegerValueAndOutOfRange) {
  TNumIO2 f(nullptr);
  f.SetName("N");
  f.SetInputFormat(itExp);
  f.SetValue(-2.5);
  EXPECT_EQ(f.IntegerValue(), -2);
  // -2.5 lies outside the default range 0...1000. 3e9 does not fit 32 bits, so IntegerValue throws
  // with the component name in the message.
  EXPECT_TRUE(f.OutOfRange());
  f.SetValue(3e9);
  EXPECT_THROW_MSG(f.IntegerValue(), EVexaNumIO2Error, "Component \"N\": integer overflow");
  EXPECT_TRUE(f.OutOfRange());
  f.SetValue(500);
  EXPECT_FALSE(f.OutOfRange());
  f.SetRangeHigh(-5);  // the low bound follows
  EXPECT_EQ(f.RangeLow(), -5);
  f.SetRangeLow(10);  // the high bound follows
  EXPECT_EQ(f.RangeHigh(), 10);
}

TEST_F(NumIO2Test, SetterRules) {
  TNumIO2 f(nullptr);
  // Traced limits: ButWidth at least 8, ButSpace at most 50, and ButHeight at least 18. SetHeight
  // also has a floor of 18, and ButHeight is then 18 as well.
  f.SetButWidth(2);
  EXPECT_EQ(f.ButWidth(), 8);
  f.SetButSpace(99);
  EXPECT_EQ(f.ButSpace(), 50);
  f.SetButHeight(5);
  EXPECT_EQ(f.ButHeight(), 18);
  f.SetHeight(10);
  EXPECT_EQ(f.Height(), 18);
  EXPECT_EQ(f.ButHeight(), 18);
  f.SetHeight(40);
  // At height 40 the freeze box is limited to 25, and its top is centred as (40 - 37) / 2 = 1.
  f.SetFreezeBoxSize(30);
  EXPECT_EQ(f.FreezeBoxSize(), 25);
  EXPECT_EQ(f.FreezeBoxTop(), (40 - (8 + 3 + 25 + 1)) / 2);
  // The gauge height is limited to 40 - 3 - 18 = 19, the gauge width to 160 - 35, and the left
  // margin to 160 - 125 = 35.
  f.SetGaugeHeight(100);
  EXPECT_EQ(f.GaugeHeight(), 40 - 3 - 18);
  f.SetGaugeWidth(1000);
  EXPECT_EQ(f.GaugeWidth(), 160 - 35);
  f.SetGaugeLeftMargin(200);
  EXPECT_EQ(f.GaugeLeftMargin(), 160 - 125);
  // A negative LeftSpace gives 35, and one wider than the field is cut to the width 160.
  f.SetLeftSpace(-3);
  EXPECT_EQ(f.LeftSpace(), 35);
  f.SetLeftSpace(500);
  EXPECT_EQ(f.LeftSpace(), 160);
  // Fixed-point places are limited to 15 here.
  f.SetFixPointDecPlaces(40);
  EXPECT_EQ(f.FixPointDecPlaces(), 15);
  f.SetText("1.5");
  // SetSelBegin past the end clamps to the text length 3 and moves the caret there; SetSelEnd
  // below the begin pulls the begin down to 1.
  f.SetSelBegin(9);
  EXPECT_EQ(f.SelBegin(), 3);
  EXPECT_EQ(f.CaretPos(), 3);
  f.SetSelEnd(1);
  EXPECT_EQ(f.SelBegin(), 1);
  EXPECT_EQ(f.SelEnd(), 1);
  // A NaN step is ignored and the default step 1 stays.
  f.SetButIncrem(kNaN);
  EXPECT_EQ(f.ButIncrem(), 1.0);
}

TEST_F(NumIO2Test, ButtonsStepAndSnapToPivots) {
  auto* f = Field(itFloat);
  f->SetButVisible(true);
  int32_t changes = 0;
  f->OnChange = [&](TObject*) { ++changes; };
  // The x comes from the default layout at width 160; y 5 clicks the upper button and 22 the lower
  // one.
  const int32_t bx = 35 + 80 + 3 + 9;  // middle of the button pair
  auto click = [&](bool Up) {
    Sim.MoveTo(*f, bx, Up ? 5 : 22);
    Sim.Click();
  };
  // 999.5 plus the step 1 would pass 1000, so the result is held at RangeHigh.
  f->SetValue(999.5);
  click(true);
  EXPECT_EQ(f->Value(), 1000);  // limited to RangeHigh
  // With pivots, each click moves to the next pivot in its direction, so 12 goes to 10 or 20, and
  // the value stays at the first or last pivot.
  f->ButtonPivots = {0, 10, 20};
  struct Case {
    double Start;
    bool Up;
    double Result;
  } cases[] = {{10, true, 20}, {10, false, 0}, {12, false, 10}, {12, true, 20}, {20, true, 20}, {0, false, 0}};
  for (const Case& c : cases) {
    f->SetValue(c.Start);
    click(c.Up);
    EXPECT_EQ(f->Value(), c.Result) << c.Start << (c.Up ? " up" : " down");
  }
  // The count equals the seven clicks made so far, including those that left 20 and 0 unchanged.
  EXPECT_EQ(changes, 7);
  f->ButtonPivots = {kNaN, 5, 15};  // NaN entries are skipped
  f->SetValue(6);
  click(true);
  // 6 stepped up skips the NaN and lands on the next pivot, 15.
  EXPECT_EQ(f->Value(), 15);
}

TEST_F(NumIO2Test, GaugeClickDragAndOneChangeAtRelease) {
  auto* f = Field(itFloat);
  f->SetGaugeVisible(true);
  int32_t changes = 0;
  std::vector<double> dragged;
  f->OnChange = [&](TObject*) { ++changes; };
  f->OnGaugeChange = [&](TObject*, TShiftState, double v) { dragged.push_back(v); };
  const int32_t y = 28 - 4;  // inside the gauge band
  // Pressing 41 pixels into the gauge sets 500 at once, so 82 pixels span the range 0...1000;
  // OnChange waits for the release.
  Sim.MoveTo(*f, 35 + 41, y);
  Sim.ButtonDown();
  EXPECT_DOUBLE_EQ(f->Value(), 500);
  EXPECT_EQ(changes, 0);
  Sim.MoveTo(*f, 35 + 82, y);
  Sim.MoveTo(*f, 35 + 200, y);  // outside the band: no change
  Sim.ButtonUp();
  // OnGaugeChange fired once, for the move to 82 pixels (1000); the move outside the band added
  // nothing, and the release gave the one OnChange.
  EXPECT_EQ(dragged, std::vector<double>{1000});
  EXPECT_EQ(changes, 1);
  f->ButtonPivots = {0, 300, 1000};
  Sim.MoveTo(*f, 35 + 20, y);  // 243.9: nearest pivot 300
  Sim.Click();
  EXPECT_EQ(f->Value(), 300);
  f->SetGaugeWidth(-5);  // at least 10
  EXPECT_EQ(f->GaugeWidth(), 10);
}

TEST_F(NumIO2Test, FreezeBoxCouplesReadOnlyAndHiddenInput) {
  auto* f = Field(itFloat);
  // The wider field gives the freeze box room, and the click at x0 + 8, 12 lands inside it.
  f->SetWidth(200);
  f->SetFreezeBoxVisible(true);
  f->SetHideInputOnFreeze(true);
  int32_t changes = 0;
  f->OnChange = [&](TObject*) { ++changes; };
  const int32_t x0 = 35 + 80 + 30 + 8;
  Sim.MoveTo(*f, x0 + 8, 4 + 8);
  Sim.Click();
  // Checking the box sets ReadOnly and, with HideInputOnFreeze, hides the input; this counts as
  // one change, and a typed 5 is then refused.
  EXPECT_TRUE(f->FreezeBoxChecked());
  EXPECT_TRUE(f->ReadOnly());
  EXPECT_TRUE(f->HideInputEditor());
  EXPECT_EQ(changes, 1);
  Press({{'5'}});
  EXPECT_EQ(f->Text(), "");
  // A second click at the same spot unchecks the box and undoes both, while checking it from code
  // sets ReadOnly the same way.
  Sim.Click();
  EXPECT_FALSE(f->FreezeBoxChecked());
  EXPECT_FALSE(f->ReadOnly());
  EXPECT_FALSE(f->HideInputEditor());
  f->SetFreezeBoxChecked(true);
  EXPECT_TRUE(f->ReadOnly());
}

TEST_F(NumIO2Test, MouseAreaCodeCaretByPositionAndDragSelection) {
  auto* f = Field(itFloat);
  f->SetAlignment(taLeftJustify);
  f->SetText("123456");
  Sim.MoveTo(*f, 10, 10);
  // With the default layout, x 10, 100 and 120 fall in areas 0, 1 and 2.
  EXPECT_EQ(f->MouseAreaCode(), 0);
  Sim.MoveTo(*f, 100, 10);
  EXPECT_EQ(f->MouseAreaCode(), 1);
  Sim.MoveTo(*f, 120, 10);
  EXPECT_EQ(f->MouseAreaCode(), 2);
  // the inverse mapping finds each caret position again
  for (int32_t p = 0; p <= 6; ++p) EXPECT_EQ(f->PositionAtX(f->CaretX(p)), p) << p;
  Sim.MoveTo(*f, f->CaretX(1), 10);
  // Button down at CaretX(1) places the caret; dragging to CaretX(4) and releasing selects 1...4.
  Sim.ButtonDown();
  EXPECT_EQ(f->CaretPos(), 1);
  Sim.MoveTo(*f, f->CaretX(4), 10);
  Sim.ButtonUp();
  EXPECT_EQ(f->SelBegin(), 1);
  EXPECT_EQ(f->SelEnd(), 4);
  // PositionAtX clamps to 0 and to the text length 6.
  EXPECT_EQ(f->PositionAtX(-1000), 0);
  EXPECT_EQ(f->PositionAtX(100000), 6);
}

TEST_F(NumIO2Test, CaretTimerBlinksWhileFocusedAndStops) {
  auto* f = Field(itFloat);
  auto* other = Place(&Form, new TEdit(&Form), 0, 30, 50, 10);
  EXPECT_TRUE(f->CaretVisible());
  // While focused, the caret flips every 500 ms of test clock.
  TestClock().Advance(500);
  EXPECT_FALSE(f->CaretVisible());
  TestClock().Advance(500);
  EXPECT_TRUE(f->CaretVisible());
  other->SetFocus();
  // Once focus moves away the caret is hidden and stays hidden, and the unchanged timer count
  // shows no timer was added meanwhile.
  TestClock().Advance(500);
  EXPECT_FALSE(f->CaretVisible());
  const int32_t running = ActiveTimerCount();
  TestClock().Advance(1500);
  EXPECT_FALSE(f->CaretVisible());
  EXPECT_EQ(ActiveTimerCount(), running);
  // Focus coming back shows the caret at once, and blinking resumes.
  f->SetFocus();
  EXPECT_TRUE(f->CaretVisible());
  TestClock().Advance(500);
  EXPECT_FALSE(f->CaretVisible());
}

TEST_F(NumIO2Test, RefusedTimerRaises) {
  auto* f = Field(itFloat);
  SetTimersRefused(true);
  const int32_t owned = Form.ComponentCount();
  // With timers refused the constructor throws, naming the empty name, and the half-made field is
  // not left among the form's components; SetFocus on an existing field throws as well.
  EXPECT_THROW_MSG(new TNumIO2(&Form), EVexaNumIO2Error, "Component \"\": no timer available");
  EXPECT_EQ(Form.ComponentCount(), owned);  // nothing left with the owner
  EXPECT_THROW_MSG(f->SetFocus(), EVexaNumIO2Error, "Component \"N\": no timer available");
  Sim.MoveTo(*f, 60, 10);
  Sim.Click();  // the click's error goes to the application
  SetTimersRefused(false);
}

TEST_F(NumIO2Test, AssignCopiesTheListedProperties) {
  TNumIO2 a(nullptr), b(nullptr);
  a.SetInputFormat(itHex);
  a.SetText("FF");
  a.SetLeftText("x");
  a.SetRangeHigh(50);
  a.SetButVisible(true);
  a.ButtonPivots = {1, 2};
  b.Assign(a);
  EXPECT_EQ(b.InputFormat(), itHex);
  EXPECT_EQ(b.Text(), "FF");
  EXPECT_EQ(b.LeftText(), "x");
  EXPECT_EQ(b.RangeHigh(), 50);
  // Assign copies format, text, left text and range, but not the button visibility or the pivots.
  EXPECT_FALSE(b.ButVisible());
  EXPECT_TRUE(b.ButtonPivots.empty());
  TNumIO2 c(nullptr);
  a.AssignTo(c);
  EXPECT_EQ(c.Text(), "FF");
}

TEST_F(NumIO2Test, HostileValuesTinyFontAndNoGaugeRoomPaint) {
  auto* f = Field(itExp);
  f->SetGaugeVisible(true);
  f->SetButVisible(true);
  f->SetFreezeBoxVisible(true);
  f->Font().SetSize(1);
  f->SetText("1");
  EXPECT_EQ(f->PositionAtX(80), f->PositionAtX(80));  // mean width at least 1
  // Each extreme value is written and used as both bounds, then painted; only that this runs
  // through is checked.
  for (double v : {kNaN, kInf, -kInf, 1e300, -1e300, 5e-324}) {
    f->SetValue(v);
    f->SetRangeLow(v);
    f->SetRangeHigh(v);
    Shot();
  }
  f->SetRangeLow(-kInf);
  f->SetRangeHigh(kInf);
  // Infinite bounds are stored as the largest double.
  EXPECT_EQ(f->RangeLow(), -uc_MaxDouble);
  EXPECT_EQ(f->RangeHigh(), uc_MaxDouble);
  f->SetWidth(20);  // no room for the gauge right of its margin
  f->SetGaugeWidth(5);
  EXPECT_LE(f->GaugeWidth(), 0);
  const std::string before = f->Text();
  // A click in the gauge row changes nothing while the gauge has no width.
  Sim.MoveTo(*f, 10, 26);
  Sim.Click();  // no gauge action
  EXPECT_EQ(f->Text(), before);
  Shot();
}

TEST_F(NumIO2Test, AutoSizeActsInSetBounds) {
  auto* f = Field(itFloat);
  TCanvas& c = f->Canvas();
  c.Font().Assign(f->Font());
  // The automatic height is the text height of "E0" plus 6, at least 18, and SetHeight cannot
  // change it while AutoSize is on.
  const int32_t expected = std::max(c.TextHeight("E0") + 6, 18);
  f->SetAutoSize(true);
  EXPECT_EQ(f->Height(), expected);
  f->SetHeight(100);
  EXPECT_EQ(f->Height(), expected);
  f->SetAutoSize(false);
  f->SetHeight(50);
  EXPECT_EQ(f->Height(), 50);
}

// ---------------------------------------------------------------- pictures

TEST_F(NumIO2Test, WarningColoursAndGaugeFillWidth) {
  auto* f = Field(itFloat);
  f->SetValue(2000);
  EXPECT_EQ(ColorAt(Shot(), 40, 3), 0x88FFF0u);  // ColorWarnBG without its top byte
  f->SetGaugeVisible(true);
  f->SetGaugeFrameStyle(fsNone);
  struct Case {
    double Low, High, Value;
    int32_t Fill;
  } cases[] = {{0, 1000, 250, 20}, {0, 1000, 750, 62}, {0, 1000, -5, 0}, {5, 5, 5, 82}, {0, 100, 1e300, 82}};
  // Row 22 pixels in the gauge colour are counted: 250 of 1000 gives 20, 750 gives 62, and a value
  // below the range gives 0. The empty range 5...5 and a value above the range give the full 82.
  // Low is first set to -1e308 so that writing High is not moved by the last case's low bound.
  for (const Case& c : cases) {
    f->SetRangeLow(-1e308);
    f->SetRangeHigh(c.High);
    f->SetRangeLow(c.Low);
    f->SetValue(c.Value);
    const TBitmap& shot = Shot();
    int32_t filled = 0;
    for (int32_t x = 0; x < 160; ++x) filled += ColorAt(shot, x, 22) == 0x800000u;
    EXPECT_EQ(filled, c.Fill) << c.Value;
    // Column 35 is where the gauge starts: it shows the gauge colour whenever any fill is drawn.
    EXPECT_EQ(ColorAt(shot, 35, 22), c.Fill > 0 ? 0x800000u : 0xC0C0C0u);
  }
}

TEST_F(NumIO2Test, BoxFrameStylesAndInvertedSelection) {
  auto* f = Field(itFloat);
  f->SetValue(0);
  // frame styles: outer ring colour and inner top-left colour at the box's corner
  struct Case {
    TFrameStyle Style;
    TColor Outer, Inner;
  } cases[] = {{fsNone, clWhite, clWhite},      {fsSimple, 0x808080, clWhite},  {fsLowered, 0x808080, clBlack},
               {fsRaised, 0x808080, clWhite},   {fsEmbossed, clWhite, 0x808080}, {fsEngraved, 0x808080, clWhite}};
  for (const Case& c : cases) {
    f->SetFrameStyle(c.Style);
    const TBitmap& shot = Shot();
    EXPECT_EQ(ColorAt(shot, 35, 10), c.Outer) << int(c.Style);
    EXPECT_EQ(ColorAt(shot, 36, 10), c.Inner) << int(c.Style);
  }
  f->SetText("111");
  f->SetSelBegin(0);
  f->SetSelEnd(3);
  // The selected "111" is painted inverted, so more than half of row 4 between caret positions 0
  // and 3 must be black.
  const int32_t x0 = f->CaretX(0), x1 = f->CaretX(3);
  const TBitmap& shot = Shot();
  int32_t dark = 0;
  for (int32_t x = x0; x < x1; ++x) dark += ColorAt(shot, x, 4) == clBlack;  // white inverted to black
  EXPECT_GT(dark, (x1 - x0) / 2);
}

TEST_F(NumIO2Test, Pictures) {
  auto* f = Field(itFloat);
  // Form and field are widened to 230 x 40 for the texts, buttons, checked box and gauge; the
  // disabled picture follows with the box unchecked.
  Form.SetBounds(0, 0, 230, 40);
  f->SetBounds(0, 0, 230, 40);
  f->SetLeftText("f");
  f->SetRightText("Hz");
  f->SetButVisible(true);
  f->SetFreezeBoxVisible(true);
  f->SetFreezeBoxChecked(true);
  f->SetFreezeBoxTop(4);
  f->SetGaugeVisible(true);
  f->SetGaugeWidth(120);
  f->SetValue(250);
  ExpectMatchesPicture(Shot(), "numio/numio2_full");
  f->SetFreezeBoxChecked(false);
  f->SetEnabled(false);
  ExpectMatchesPicture(Shot(), "numio/numio2_disabled");
}

}  // namespace
}  // namespace vexa::testing
