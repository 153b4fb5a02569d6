// Number text of the numeric fields: scanner, validity rules, wrapping
// readers and the writers, against numio_reference.inc (Python's correctly
// rounded float() and exact decimal arithmetic, make_numio_reference.py).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "controls/internal/Vexa_NumIO_text.h"
#include "fundora/Vexa_univconst.h"
#include "platform/Vexa_numtext.h"

namespace vexa::testing {
namespace {

using namespace numio_detail;

#include "numio_reference.inc"

// Each reference row is scanned from position 1 with its own exponent flag and separator mode.
// Value is compared exactly because the reference is correctly rounded. Pos is 1-based, so a fully
// read text ends one past its length.
TEST(NumIOText, ScannerAgainstCorrectlyRoundedReference) {
  for (const TScanRef& ref : kScanRef) {
    SCOPED_TRACE(ref.Text);
    const TDecimalScan scan = ScanDecimalText(ref.Text, 1, ref.Exp, ref.Mode);
    EXPECT_FALSE(scan.Failed);
    EXPECT_EQ(scan.Value, ref.Value);
    EXPECT_EQ(scan.Pos, ref.Pos);
  }
}

// Every failure gives Value 0 and the position where reading stopped: "" stops at 1, "+" reads its
// sign and stops at 2, "1EE" stops at 3 on the second E, and "x" fails at 1 even in mode 3, where
// both separators count.
TEST(NumIOText, ScannerFailuresStartPositionAndExponentCut) {
  struct Case {
    const char* Text;
    int32_t Mode;
    size_t Pos;
  } cases[] = {{"", 1, 1}, {"+", 1, 2}, {"E5", 1, 1}, {"1..", 1, 3}, {"- 1", 1, 2}, {"1EE", 1, 3}, {"x", 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TDecimalScan scan = ScanDecimalText(c.Text, 1, true, c.Mode);
    EXPECT_TRUE(scan.Failed);
    EXPECT_EQ(scan.Value, 0);
    EXPECT_EQ(scan.Pos, c.Pos);
  }
  // from a later position; past the end reads nothing
  const TDecimalScan later = ScanDecimalText("ab12.5", 3, true, 1);
  // Starting at 3 skips "ab" and reads "12.5"; the end position 7 is one past the six characters.
  EXPECT_EQ(later.Value, 12.5);
  EXPECT_EQ(later.Pos, 7u);
  EXPECT_TRUE(ScanDecimalText("1", 99, true, 1).Failed);
  // The cut starts above an exponent of 4200 and at or below 5000, which matches ValidityRules,
  // where 1E4200 is valid and 1E4201 is not.
  EXPECT_TRUE(ScanDecimalText("1E5000", 1, true, 1).ExponentCut);
  EXPECT_FALSE(ScanDecimalText("1E4200", 1, true, 1).ExponentCut);
  // a 100 kB exponent stays bounded
  const std::string huge = "1E" + std::string(100000, '9');
  // The value saturates to uc_MaxDouble rather than infinity, and Pos passes all 100002
  // characters, giving 100003.
  const TDecimalScan big = ScanDecimalText(huge, 1, true, 1);
  EXPECT_EQ(big.Value, uc_MaxDouble);
  EXPECT_EQ(big.Pos, huge.size() + 1);
}

TEST(NumIOText, SeparatorModes) {
  EXPECT_EQ(ResolveSepMode(dpsPoint), 1);
  EXPECT_EQ(ResolveSepMode(dpsComma), 2);
  EXPECT_EQ(ResolveSepMode(dpsBoth), 3);
  EXPECT_EQ(ResolveSepMode(dpsSystem), 1);
  // dpsSystem follows the separator set here. Putting '.' back keeps the point mode that
  // SeparatorRewriting reads through dpsSystem.
  SetDecimalSeparator(',');
  EXPECT_EQ(ResolveSepMode(dpsSystem), 2);
  SetDecimalSeparator('.');
  // a point is no separator in comma mode
  EXPECT_EQ(ScanDecimalText("1.5", 1, true, 2).Pos, 2u);
  // In comma mode, "1.5" stops at position 2, the point, while "1,5" reads as 1.5.
  EXPECT_EQ(ScanDecimalText("1,5", 1, true, 2).Value, 1.5);
}

// Each text goes through all three checks in point mode. The float check accepts unfinished input
// such as "+", "-", "." and "5." but no exponent. The exponent check also takes "1E" and "1E-" but
// refuses a lone sign. Only "-12" and "7" pass as integers, and "1E4201" fails by its exponent's
// range.
TEST(NumIOText, ValidityRules) {
  struct Case {
    const char* Text;
    bool Exp, Float, Int;
  } cases[] = {
      {"", false, false, false},     {"+", false, true, false},      {"-", false, true, false},
      {".", true, true, false},      {"5.", true, true, false},      {"1E", true, false, false},
      {"1E-", true, false, false},   {"1.5e3", true, false, false},  {"1.5 e3", false, false, false},
      {"12abc", false, false, false}, {" 1.5", true, false, false},  {"1.5-", false, false, false},
      {"1E4200", true, false, false}, {"1E4201", false, false, false}, {"-12", true, true, true},
      {"1-2", false, false, false},   {"7", true, true, true},       {"1.2.3", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(IsValidExpText(c.Text, 1), c.Exp);
    EXPECT_EQ(IsValidFloatText(c.Text, 1), c.Float);
    EXPECT_EQ(IsValidIntText(c.Text), c.Int);
  }
  // fixed point: the separator of the mode at length - decimals
  EXPECT_TRUE(IsValidFixPointText("1.00", 1, 2));
  EXPECT_TRUE(IsValidFixPointText("-10.25", 1, 2));
  // "1.0" with two decimals needs the point at 1-based position 3 - 2 = 1, which holds '1', so it
  // fails; "-10.25" has it at 6 - 2 = 4.
  EXPECT_FALSE(IsValidFixPointText("1.0", 1, 2));
  EXPECT_FALSE(IsValidFixPointText("1", 1, 2));
  EXPECT_TRUE(IsValidFixPointText("12", 1, 2));  // no separator: length equals the decimals
  EXPECT_TRUE(IsValidFixPointText("1,00", 2, 2));
  EXPECT_FALSE(IsValidFixPointText("1.00", 2, 2));
  EXPECT_TRUE(IsValidFixPointText("1,00", 3, 2));
  // digit texts
  EXPECT_TRUE(IsValidDigitText("fF09", 16));
  // Letters count in either case, and every character must be a digit below the base, so "8" in
  // base 8 and the '2' of "012" in base 2 fail; an empty text fails too.
  EXPECT_FALSE(IsValidDigitText("8", 8));
  EXPECT_FALSE(IsValidDigitText("", 2));
  EXPECT_FALSE(IsValidDigitText("012", 2));
}

// The value wraps into int32: "FFFFFFFF" gives -1, the nine-digit "100000000" gives 0, and octal
// "37777777777" gives -1. Leading spaces and a "$" before hex digits are skipped, and Digits
// counts only digits. Whole is false for "12x", "%1" and " ".
TEST(NumIOText, WrappingReaders) {
  struct Case {
    const char* Text;
    int32_t Base;
    int32_t Value;
    size_t Digits;
    bool Whole;
  } cases[] = {
      {"FF", 16, 255, 2, true},          {"$ff", 16, 255, 2, true},     {"FFFFFFFF", 16, -1, 8, true},
      {"100000000", 16, 0, 9, true},     {"  17", 8, 15, 2, true},      {"101", 2, 5, 3, true},
      {"12x", 16, 18, 2, false},         {"$", 16, 0, 0, true},         {"%1", 2, 0, 0, false},
      {" ", 16, 0, 0, false},            {"37777777777", 8, -1, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TWrappedRead r = ReadWrapped(c.Text, c.Base);
    EXPECT_EQ(r.Value, c.Value);
    EXPECT_EQ(r.Digits, c.Digits);
    EXPECT_EQ(r.Whole, c.Whole);
  }
}

TEST(NumIOText, FixedOutputAgainstExactDecimal) {
  for (const TFixedRef& ref : kFixedRef) {
    SCOPED_TRACE(ref.X);
    EXPECT_EQ(WriteFixed(ref.X, ref.D), ref.Text);
  }
}

TEST(NumIOText, ScientificOutputAgainstExactDecimal) {
  for (const TSciRef& ref : kSciRef) {
    SCOPED_TRACE(ref.X);
    EXPECT_EQ(WriteScientific(ref.X, ref.N), ref.Text);
  }
  // display text keeps the star form for three exponent digits
  EXPECT_EQ(WriteScientificDisplay(1e-120, 6), "************");
  // Twelve stars fill the width of " 1.23450E+03" when the exponent needs three digits, as 1e-120
  // does.
  EXPECT_EQ(WriteScientificDisplay(1234.5, 6), " 1.23450E+03");
}

TEST(NumIOText, DigitAndIntegerWritersAgainstExactIntegers) {
  for (const TDigitsRef& ref : kDigitsRef) {
    SCOPED_TRACE(ref.X);
    EXPECT_EQ(WriteDigits(ref.X, ref.Base, ref.Min), ref.Text);
  }
  for (const TIntegerRef& ref : kIntegerRef) {
    SCOPED_TRACE(ref.X);
    EXPECT_EQ(WriteDecimalInteger(ref.X), ref.Text);
  }
  // -0.4 rounds to zero with no sign, and NaN is written as "NAN".
  EXPECT_EQ(WriteDecimalInteger(-0.4), "0");
  EXPECT_EQ(WriteDecimalInteger(std::numeric_limits<double>::quiet_NaN()), "NAN");
  // Infinity writes zeros padded to the minimum. 256 in base 2 needs nine digits, one more than
  // the minimum of eight.
  EXPECT_EQ(WriteDigits(std::numeric_limits<double>::infinity(), 16, 8), "00000000");
  EXPECT_EQ(WriteDigits(256, 2, 8), "100000000");  // no digit dropped
}

TEST(NumIOText, SeparatorRewriting) {
  EXPECT_EQ(RewriteSeparators("1.5", dpsPoint, dpsComma), "1,5");
  EXPECT_EQ(RewriteSeparators("1,5", dpsComma, dpsPoint), "1.5");
  EXPECT_EQ(RewriteSeparators("1,5", dpsBoth, dpsPoint), "1.5");
  EXPECT_EQ(RewriteSeparators("1.5", dpsPoint, dpsBoth), "1.5");
  // As a source, dpsSystem reads the point, since SeparatorModes left it that way; as a target,
  // dpsBoth leaves the point unchanged.
  EXPECT_EQ(RewriteSeparators("1.5", dpsSystem, dpsComma), "1,5");
  EXPECT_EQ(WithSeparator(" 1.5E+00", ','), " 1,5E+00");
}

}  // namespace
}  // namespace vexa::testing
