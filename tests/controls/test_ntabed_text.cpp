// The number text of the table editor: cell texts at the bounds of fixed
// notation against exact decimal arithmetic (ntabed_reference.inc), the
// clipboard texts of numbers and the clipboard text reader.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "controls/internal/Vexa_ntabed_text.h"

namespace vexa::testing {
namespace {

using namespace vexa::ntabed_detail;

// Checks the table editor's number-text helpers from ntabed_detail. NumberText is compared with a
// table of expected cell texts and with non-finite values, and NormalizePrecision with a small
// table. CopyText output is read back bit for bit through std::from_chars and through
// ForEachClipToken, and MeasureClipText is checked for its column and row counts. Rows of the
// included reference table are TTextCase values checked one at a time. Tokens flattens
// ForEachClipToken's callbacks into one string, so each reader case compares as a single expected
// text.
struct TTextCase {
  double X;
  int32_t Precision;
  int32_t NumWidth;
  // The exact expected cell text, leading blanks included, compared as a whole string.
  const char* Text;
};
#include "ntabed_reference.inc"

// Shared by the non-finite cases; negating kInf gives the negative infinity used below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NTabEdText, CellTextsAtTheFixedBoundsOfEveryPrecision) {
  for (const TTextCase& c : kTextCases)
    EXPECT_EQ(NumberText(c.X, c.Precision, c.NumWidth), c.Text)
        << c.X << " with precision " << c.Precision << " and width " << c.NumWidth;
}

TEST(NTabEdText, NonFiniteValuesAndWideFields) {
  EXPECT_EQ(NumberText(kNaN, 2, 1), "NAN");
  // Precision 255 still yields INF, so the precision does not shape non-finite texts, while the
  // width pads on the left: 5 gives one blank before the four characters of -INF.
  EXPECT_EQ(NumberText(kInf, 255, 1), "INF");
  EXPECT_EQ(NumberText(-kInf, 0, 5), " -INF");
  // Widths 19 and 20 write that many significant digits.
  EXPECT_EQ(NumberText(1.0 / 3, 255, 20), " 3.3333333333333331483E-01");
  EXPECT_EQ(NumberText(2.0 / 3, 255, 19), " 6.666666666666666297E-01");
}

TEST(NTabEdText, PrecisionsAreStoredNormalized) {
  const struct {
    int32_t In;
    uint8_t Stored;
  } cases[] = {{0, 0}, {8, 8}, {10, 10}, {11, 10}, {254, 10}, {255, 255}, {-1, 255}, {-128, 255}, {1000, 10}};
  for (const auto& c : cases) EXPECT_EQ(NormalizePrecision(c.In), c.Stored) << c.In;
}

TEST(NTabEdText, FullPrecisionCopyReadsBackBitForBit) {
  // A fixed seed makes the 20000 random bit patterns the same on every run, so a failure can be
  // repeated.
  std::mt19937_64 random(20240601);
  std::vector<double> values = {0.0,  -0.0, 1.0, -1.5, 0.1, 1e300, -1e-300, 5e-324, 2.2250738585072014e-308,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  for (int i = 0; i < 20000; ++i) {
    // Reinterpreting random 64-bit words reaches every sign and exponent; NaNs and infinities are
    // dropped because CopyText writes them as ####.
    const double x = std::bit_cast<double>(random());
    if (std::isfinite(x)) values.push_back(x);
  }
  for (const double x : values) {
    // With true as the second argument the text must be at least 22 characters long, contain no
    // '*', and parse to the end of the string.
    const std::string text = CopyText(x, true, 3, 1);
    ASSERT_GE(text.size(), 22u) << text;
    EXPECT_EQ(text.find('*'), std::string::npos) << text;
    const size_t first = text.find_first_not_of(' ');
    double back = 0;
    const auto res = std::from_chars(text.data() + first, text.data() + text.size(), back);
    ASSERT_EQ(res.ec, std::errc()) << text;
    ASSERT_EQ(res.ptr, text.data() + text.size()) << text;
    // Zero keeps no sign: -0.0 must read back as +0.0, hence the x == 0 branch comparing against
    // the bits of 0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(x == 0 ? 0.0 : x)) << text;
    // Our own reader takes the same text back too.
    std::vector<double> read;
    // Comma is false, so ',' is no decimal separator; only ctNumber tokens are kept and exactly
    // one is expected.
    ForEachClipToken(text, false, [&](TClipTokenKind Kind, double Value) {
      if (Kind == ctNumber) read.push_back(Value);
    });
    ASSERT_EQ(read.size(), 1u) << text;
    EXPECT_EQ(read[0], x) << text;
  }
  EXPECT_EQ(CopyText(1e300, true, 3, 1), " 1.0000000000000001E+300");
  EXPECT_EQ(CopyText(kNaN, true, 3, 1), "####");
  EXPECT_EQ(CopyText(-kInf, false, 3, 1), "####");
  EXPECT_EQ(CopyText(2.0, false, 1, 1), "2.0");
  // With false and 255 the text takes exponent form, and the last argument 3 gives three
  // significant digits, as in 2.00.
  EXPECT_EQ(CopyText(2.0, false, 255, 3), " 2.00E+00");
}

/// The tokens of a text as "n<value>", "#" and "|".
std::string Tokens(std::string_view Text, bool Comma) {
  std::string out;
  ForEachClipToken(Text, Comma, [&](TClipTokenKind Kind, double Value) {
    if (Kind == ctLineEnd) out += "|";
    else if (Kind == ctNoNumber) out += "#";
    else {
      char buffer[40];
      // to_chars without a format writes the shortest text that reads back exactly, so 1000.0
      // prints as 1000 and -0.25 as -0.25.
      const auto res = std::to_chars(buffer, buffer + sizeof buffer, Value);
      out += "n" + std::string(buffer, res.ptr);
    }
    // Every token, line ends included, is followed by one blank, so expected texts end in a blank
    // and a text with no tokens gives "".
    out += " ";
  });
  return out;
}

TEST(NTabEdText, ClipboardTokens) {
  const struct {
    const char* Text;
    bool Comma;
    const char* Tokens;
  } cases[] = {
      {" 1.0\t2.0\r\n 3.0\t4.0\r\n", false, "n1 n2 | n3 n4 | "},
      {"3,5", false, "n3 n5 "},
      {"3,5", true, "n3.5 "},
      {"N/A - n/a", false, ""},
      {"+-.-+", false, ""},
      {"a\rb\n\r\nc", false, "| | | "},
      {"1e3 -2.5E-1 .5 5. x7y", false, "n1000 n-0.25 n0.5 n5 n7 "},
      {"1.2.3", false, "n1.2 n0.3 "},
      {"1e 2", false, "n1 n2 "},
      {"1e+x", false, "n1 "},
      {"####\t1\t##", false, "# n1 # "},
      {"-nan-", false, ""},
      {"1,2,3", true, "n1.2 n0.3 "},
  };
  // Traced from the table: a second '.' starts a new number, so "1.2.3" gives 1.2 and 0.3. An
  // exponent mark without digits is dropped ("1e 2"), letters split numbers ("x7y" gives 7), and
  // \r, \n and \r\n each end one line. Each run of '#' gives one ctNoNumber token.
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.Text, c.Comma), c.Tokens) << c.Text;
}

TEST(NTabEdText, ClipboardShape) {
  const struct {
    const char* Text;
    int32_t Cols, Rows;
  } cases[] = {
      {" 1\t2\t3\r\n 4\t5\t6\r\n", 3, 2},
      {"1 2\n3", 2, 2},
      {"1 2\r\nabc", 2, 1},      // a last line without numbers after the final line end
      {"1\r\n\r\n2\r\n", 1, 3},  // an empty line inside counts
      {"abc", 0, 1},
      {"", 0, 1},
      {"1,5 2,5", 2, 1},         // "," is a decimal separator here
      {"#### 1\r\n", 2, 1},
  };
  for (const auto& c : cases) {
    // With true, ',' is a decimal separator. Rows counts the line ends plus a last line only if it
    // holds a token, and a text with neither still counts as one row. Cols counts '#' runs as well
    // as numbers.
    const TClipShape shape = MeasureClipText(c.Text, true);
    EXPECT_EQ(shape.Cols, c.Cols) << c.Text;
    EXPECT_EQ(shape.Rows, c.Rows) << c.Text;
  }
}

TEST(NTabEdText, LongInputsAreReadInOnePass) {
  // A 100 kB run of digits is one (huge) number; a long run of signs and
  // points gives none.
  EXPECT_EQ(Tokens(std::string(100000, '9'), false), "n1.7976931348623157e+308 ");
  std::string noise;
  for (int i = 0; i < 20000; ++i) noise += "+-.-+";
  EXPECT_EQ(Tokens(noise, false), "");
}

}  // namespace
}  // namespace vexa::testing
