// TNumIO: typing checked against format and range, the fixed-point rules,
// ConvertNumString, Value in every format, the range swap, assignment.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "controls/Vexa_NumIO.h"
#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_numtext.h"
#include "platform/ui/Vexa_backend.h"
#include "support/ControlTest.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

// Drives TNumIO on a shown form with a simulated keyboard. The tests check which text each input
// format accepts as it is typed, how ConvertNumString reads text into a double, and how SetValue
// writes text per format. They also cover the range setters with their swap rule, the fixed-point
// limits, and Assign. The fixture's Field builds one focused field with the caret at the end of a
// start text. The typing table builds a fresh form and field per row so no row sees another's
// state. OnChange counters show how many keystrokes were accepted: in every row the count equals
// the characters that reached Text.
class NumIOTest : public ControlsTest {
protected:
  /// A focused field on a shown form, caret at the end of Start.
  TNumIO* Field(TInFormat Format, double Low, double High, const std::string& Start = "") {
    auto* field = Place(&Form, new TNumIO(&Form), 10, 10, 150, 24);
    field->SetAutoSelect(false);
    field->SetInputFormat(Format);
    field->SetRangeHigh(High);
    field->SetRangeLow(Low);
    // Start is set after both bounds so it is checked against them; with the 0...0 run-time
    // default any non-zero start would be refused.
    field->SetText(Start);
    Form.Show();
    field->SetFocus();
    // 1000 exceeds any start text, so the caret lands at its end.
    field->SetSelStart(1000);
    return field;
  }
  TForm Form{nullptr};
  TInputSimulator Sim;
};

TEST_F(NumIOTest, TypingTablesOverFormats) {
  struct Case {
    const char* Name;
    TInFormat Format;
    TDecPSep Sep;
    const char* Typed;
    const char* Text;
    // Number of OnChange calls, one per typed character that was kept.
    int32_t Changes;
  } cases[] = {
      {"exp: half exponents taken", itExp, dpsPoint, "1.5e-", "1.5e-", 5},
      {"exp: inner blank refused", itExp, dpsPoint, "1.5 e2", "1.5e2", 5},
      {"exp: letters refused", itExp, dpsPoint, "1x2", "12", 2},
      {"exp: comma refused in point mode", itExp, dpsPoint, "1,5", "15", 2},
      {"exp: comma taken in comma mode", itExp, dpsComma, "1,5", "1,5", 3},
      {"float: no exponent", itFloat, dpsBoth, "2e3", "23", 2},
      {"int: sign and digits", itInt, dpsPoint, "-12.5", "-125", 4},
      {"hex digits", itHex, dpsPoint, "fZf", "ff", 2},
      {"oct digits", itOct, dpsPoint, "789", "7", 1},
      {"bin digits", itBin, dpsPoint, "1021", "101", 3},
      {"dynamic: hex after its prefix", itDynamic, dpsPoint, "$1f", "$1f", 3},
      {"dynamic: decimal otherwise", itDynamic, dpsPoint, "2.5e1", "2.5e1", 5},
      {"out of range refused", itExp, dpsPoint, "5000", "500", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    auto* field = Place(&form, new TNumIO(&form), 0, 0, 150, 24);
    field->SetAutoSelect(false);
    field->SetInputFormat(c.Format);
    field->SetDecPlaceSep(c.Sep);
    // The range -1000...1000 explains the last row: after 500 a fourth digit would leave the range
    // and is refused.
    field->SetRangeHigh(1000);
    field->SetRangeLow(-1000);
    form.Show();
    field->SetFocus();
    int32_t changes = 0;
    field->OnChange = [&](TObject*) { ++changes; };
    TInputSimulator sim;
    sim.Type(c.Typed);
    EXPECT_EQ(field->Text(), c.Text);
    EXPECT_EQ(changes, c.Changes);
  }
}

TEST_F(NumIOTest, BlanksReadZeroAndRefusedTextBeepsWhenAsked) {
  auto* field = Field(itExp, -10, 10);
  double v = 5;
  // Blanks alone read as 0 and succeed, while an empty string fails and leaves v untouched at 5.
  EXPECT_TRUE(field->ConvertNumString("   ", v));
  EXPECT_EQ(v, 0);
  v = 5;
  EXPECT_FALSE(field->ConvertNumString("", v));
  EXPECT_EQ(v, 5);  // empty leaves the value
  field->SetBeep(true);
  ResetBeepCount();
  // Only the 3 is kept, and with SetBeep(true) the refused x beeps once.
  Sim.Type("3x");
  EXPECT_EQ(field->Text(), "3");
  EXPECT_EQ(field->SelStart(), 1);  // one to the left of the refused character
  EXPECT_EQ(BeepCount(), 1);
}

TEST_F(NumIOTest, RunTimeRangeIsZeroAndTheSwapRule) {
  auto* field = Place(&Form, new TNumIO(&Form), 10, 10, 150, 24);
  // A field made at run time starts with both bounds 0, unlike the designer case at the end.
  EXPECT_EQ(field->RangeLow(), 0);
  EXPECT_EQ(field->RangeHigh(), 0);
  field->SetInputFormat(itExp);
  field->SetText("5");
  EXPECT_EQ(field->Text(), "");  // only 0 until the bounds are set
  field->SetText("0");
  EXPECT_EQ(field->Text(), "0");
  field->SetRangeHigh(5);
  field->SetRangeLow(10);  // not below the high bound: 5 ... 10
  EXPECT_EQ(field->RangeLow(), 5);
  EXPECT_EQ(field->RangeHigh(), 10);
  field->SetRangeHigh(1);  // not above the low bound: 1 ... 5
  EXPECT_EQ(field->RangeLow(), 1);
  EXPECT_EQ(field->RangeHigh(), 5);
  // A NaN bound is ignored, so the low bound stays 1.
  field->SetRangeLow(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(field->RangeLow(), 1);
  // created in the designer: the whole double range
  TForm designed(nullptr);
  // The designing state is set on the owner before the field is made, and the bounds checked are
  // the ones it has right after construction.
  designed.SetState(csDesigning, true);
  auto* atDesign = new TNumIO(&designed);
  EXPECT_EQ(atDesign->RangeLow(), -uc_MaxDouble);
  EXPECT_EQ(atDesign->RangeHigh(), uc_MaxDouble);
}

TEST_F(NumIOTest, FixedPointThirdDecimalAndRemovedSeparator) {
  auto* field = Field(itFixPoint, -100, 100);
  // Fixed point writes two decimals, so 1.5 shows as 1.50.
  field->SetValue(1.5);
  EXPECT_EQ(field->Text(), "1.50");
  field->SetSelStart(4);
  Sim.Type("7");  // a third decimal is cut again
  EXPECT_EQ(field->Text(), "1.50");
  field->SetSelStart(2);
  Sim.PressKey(VK_BACK);  // removing the "." brings the last text back, caret at its "."
  EXPECT_EQ(field->Text(), "1.50");
  EXPECT_EQ(field->SelStart(), 1);
  field->SetSelStart(0);
  Sim.Type("2");
  // Digits before the point are free: a 2 at the start gives 21.50, which reads as 21.5.
  EXPECT_EQ(field->Text(), "21.50");
  field->SetSelStart(2);
  Sim.Type(".");  // a second "."
  EXPECT_EQ(field->Text(), "21.50");
  EXPECT_EQ(field->Value(), 21.5);
}

TEST_F(NumIOTest, CommaModeFixedPointAndFloatKeepWorkingAfterAValueWrite) {
  auto* field = Field(itFixPoint, -100, 100);
  field->SetDecPlaceSep(dpsComma);
  // In comma mode the written text uses ',', and typed digits are still read: 12,25 gives 12.25.
  field->SetValue(2.25);
  EXPECT_EQ(field->Text(), "2,25");
  field->SetSelStart(0);
  Sim.Type("1");
  EXPECT_EQ(field->Text(), "12,25");
  EXPECT_EQ(field->Value(), 12.25);
  // The comma mode survives the format change; itFloat writes eight decimals, and a typed ninth
  // digit is still taken.
  field->SetInputFormat(itFloat);
  field->SetValue(0.5);
  EXPECT_EQ(field->Text(), "0,50000000");
  field->SetSelStart(1000);
  Sim.Type("1");
  EXPECT_EQ(field->Text(), "0,500000001");
}

TEST_F(NumIOTest, ValueWritesInEveryFormat) {
  struct Case {
    TInFormat Format;
    double Value;
    const char* Text;
    double Read;
  } cases[] = {
      {itFloat, 3.14159, "3.14159000", 3.14159},
      {itFixPoint, -2.005, "-2.00", -2.0},  // -2.005 is below -2.005 exactly: rounds to -2.00
      {itInt, 2.5, "2", 2},
      {itInt, 3.5, "4", 4},
      {itInt, -1e20, "-100000000000000000000", -1e20},
      {itHex, 255, "000000FF", 255},
      {itHex, -1, "FFFFFFFF", -1},
      {itOct, 8, "00000010", 8},
      {itBin, 256, "100000000", 256},  // at least 8 digits, none dropped
      {itExp, 1234.5, " 1.23450E+03", 1234.5},
      {itExp, 1e-120, " 1.00000E-120", 1e-120},  // all exponent digits
      {itDynamic, -0.5, "-5.00000E-01", -0.5},
  };
  // Traced from the table: itInt rounds halves to even (2.5 gives 2, 3.5 gives 4), and hex and
  // octal pad to 8 digits. -1 writes as FFFFFFFF yet reads back as -1, and binary pads to at least
  // 8 digits. itExp writes six significant digits, with a blank where a negative value has its
  // '-'.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto* field = Field(c.Format, -1e300, 1e300);
    field->SetValue(c.Value);
    EXPECT_EQ(field->Text(), c.Text);
    EXPECT_EQ(field->Value(), c.Read);
    // Each field is deleted before the next, so only one is on Form at a time.
    delete field;
  }
}

TEST_F(NumIOTest, NonFiniteValuesAndConversionCorners) {
  auto* field = Field(itExp, -uc_MaxDouble, uc_MaxDouble);
  field->SetValue(1);
  field->SetValue(std::numeric_limits<double>::quiet_NaN());  // ignored
  EXPECT_EQ(field->Value(), 1);
  // Infinity is written as the largest double in exponent form.
  field->SetValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(field->Text(), " 1.79769E+308");
  double v = 0;
  // Magnitudes beyond a double saturate: 1E5000 reads as the largest double and 400 nines as its
  // negative. A lone '-' reads as 0 and "2e" as 2, but a lone 'e' has no digit and fails.
  EXPECT_TRUE(field->ConvertNumString("1E5000", v));
  EXPECT_EQ(v, uc_MaxDouble);
  EXPECT_TRUE(field->ConvertNumString("-", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(field->ConvertNumString("2e", v));
  EXPECT_EQ(v, 2);
  EXPECT_FALSE(field->ConvertNumString("e", v));
  field->SetInputFormat(itInt);
  EXPECT_TRUE(field->ConvertNumString("-" + std::string(400, '9'), v));
  EXPECT_EQ(v, -uc_MaxDouble);
  field->SetInputFormat(itHex);
  // In itHex a '$' prefix is taken, and any non-hex letter fails the whole string.
  EXPECT_TRUE(field->ConvertNumString("$ff", v));
  EXPECT_EQ(v, 255);
  EXPECT_FALSE(field->ConvertNumString("ffz", v));
  field->SetInputFormat(itDynamic);
  EXPECT_FALSE(field->ConvertNumString("$", v));  // a lone prefix has no digit
  // itDynamic picks the base from the prefix: %101 reads as binary 5 and &17 as octal 15.
  EXPECT_TRUE(field->ConvertNumString("%101", v));
  EXPECT_EQ(v, 5);
  EXPECT_TRUE(field->ConvertNumString("&17", v));
  EXPECT_EQ(v, 15);
}

TEST_F(NumIOTest, DynamicPrefixCanBeTypedDigitByDigit) {
  auto* field = Field(itDynamic, -1e9, 1e9);
  // The partial texts "$" and "$f" must pass the typing check for "$ff" to arrive, although
  // ConvertNumString refuses a lone "$".
  Sim.Type("$ff");
  EXPECT_EQ(field->Text(), "$ff");
  EXPECT_EQ(field->Value(), 255);
}

TEST_F(NumIOTest, ValueWriteIsTheTextARefusedEditReturnsTo) {
  auto* field = Field(itExp, -10, 10);
  field->SetValue(2);
  // The refused x returns the field to exactly the text the last SetValue wrote, leading blank
  // included.
  Sim.Type("x");
  EXPECT_EQ(field->Text(), " 2.00000E+00");
}

TEST_F(NumIOTest, AssignCopiesFormatRangeBeepSeparator) {
  auto* a = Field(itHex, 2, 9);
  a->SetBeep(true);
  a->SetDecPlaceSep(dpsComma);
  auto* b = new TNumIO(&Form);
  // Assign copies format, both bounds, beep and separator, and AssignTo from the source gives the
  // same format.
  b->Assign(*a);
  EXPECT_EQ(b->InputFormat(), itHex);
  EXPECT_EQ(b->RangeLow(), 2);
  EXPECT_EQ(b->RangeHigh(), 9);
  EXPECT_TRUE(b->Beep());
  EXPECT_EQ(b->DecPlaceSep(), dpsComma);
  auto* c = new TNumIO(&Form);
  a->AssignTo(*c);
  EXPECT_EQ(c->InputFormat(), itHex);
  TEdit plain(nullptr);
  // A plain TEdit is no valid source and makes Assign throw EConvertError.
  EXPECT_THROW(b->Assign(plain), EConvertError);
  // Fixed-point places are kept within 1...8: 0 becomes 1 and 12 becomes 8.
  b->SetFixPointDecPlaces(0);
  EXPECT_EQ(b->FixPointDecPlaces(), 1);
  b->SetFixPointDecPlaces(12);
  EXPECT_EQ(b->FixPointDecPlaces(), 8);
}

}  // namespace
}  // namespace vexa::testing
