// Edit formats of the report list columns against hand-computed defaults.

#include <gtest/gtest.h>

#include <string>

#include "controls/Vexa_replist.h"
#include "controls/internal/Vexa_replist_format.h"

namespace vexa {
namespace {

using replist_detail::FormatDefault;
using replist_detail::FormatItems;
using replist_detail::ParseEditFormat;
using replist_detail::ReadFormatInteger;

// ParseEditFormat reads a bracketed type letter and an optional bracketed width, 200 when absent
// or below 1, and keeps the rest. FormatDefault puts the row number where "rix" and a digit count
// appear: for row 7, "[i]rix5" gives "00007" and "[e]rix3" gives "7.000".
TEST(ReplistFormat, DefaultsForRowSeven) {
  struct Case {
    const char* Format;
    char Type;
    int32_t Width;
    std::string Default;
  };
  const Case Cases[] = {
      {"[e][80]rix3", 'e', 80, "7.000"},
      {"[f]RIX0", 'f', 200, "7"},
      {"[h]rix4", 'h', 200, "0007"},
      {"[h]rix99", 'h', 200, "0000000000000007"},  // at most 16 digits
      {"[h]rix0", 'h', 200, "7"},                  // at least 1
      {"[i]rix5", 'i', 200, "00007"},
      {"[i]rix-5", 'i', 200, "7"},
      {"[i]rix", 'i', 200, "7"},                   // no count: 0
      {"[i][0]12", 'i', 200, "12"},                // no rix: the rest; width below 1
      {"[c:4][90]a|b", 'c', 90, "a"},
      {"[l]|b|", 'l', 200, ""},
      {"[c]abc", 'c', 200, "abc"},
      {"[#s]x", 's', 200, ""},                     // read-only: no default
      {"[x]abc", 's', 200, "abc"},                 // unknown letter
      {"[Ddd.mm.yyyy][120]01.01.2000", 'd', 120, "01.01.2000"},
      {"rix", 's', 200, "rix"},                    // no bracketed type: the whole text
      {"rix99999999999", 's', 200, "rix99999999999"},
      {"[e", 's', 200, "[e"},                      // missing "]"
      {"[s][40", 's', 200, "[40"},                 // missing "]" of the width
      {"[e]rix99999999999", 'e', 200, "7." + std::string(253, '0')},  // 255 decimals, cut to 255
      {"", 's', 200, ""},
  };
  for (const Case& k : Cases) {
    const auto F = ParseEditFormat(k.Format);
    EXPECT_EQ(F.Type, k.Type) << k.Format;
    EXPECT_EQ(F.Width, k.Width) << k.Format;
    EXPECT_EQ(FormatDefault(F, 7), k.Default) << k.Format;
  }
  // ":4" after the type letter sets ListLines, "#" makes a column read-only, and the text after
  // "d" is its date format.
  EXPECT_EQ(ParseEditFormat("[c:4][90]a|b").ListLines, 4);
  EXPECT_TRUE(ParseEditFormat("[#s]x").ReadOnly);
  EXPECT_EQ(ParseEditFormat("[dhh:nn][50]").DateFormat, "hh:nn");
}

TEST(ReplistFormat, PasswordDefaultsByLengthAndAlphabet) {
  // Passwords are random, so only their length and alphabet are checked: letters and digits,
  // without the six easily confused ones.
  const std::string Confusable = "0Oo1lI";
  for (const auto& [Format, Length] : {std::pair{"[s]$pwd$8", 8u}, {"[s]$PWD$ 12", 12u}, {"[s]$pwd$", 0u},
                                       {"[s]$pwd$99999999999", 255u}}) {
    const std::string p = FormatDefault(ParseEditFormat(Format), 1);
    EXPECT_EQ(p.size(), Length) << Format;
    for (const char ch : p) {
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) && Confusable.find(ch) == std::string::npos) << p;
    }
  }
}

TEST(ReplistFormat, IntegerReaderAndItems) {
  // Leading spaces and one sign are accepted, and reading stops at the first non-digit. Values
  // past the int32 range saturate, and a start at or past the end, or two signs, gives 0.
  EXPECT_EQ(ReadFormatInteger("  +42x", 0), 42);
  EXPECT_EQ(ReadFormatInteger("-7", 0), -7);
  EXPECT_EQ(ReadFormatInteger("99999999999999999999", 0), 2147483647);
  EXPECT_EQ(ReadFormatInteger("-99999999999999999999", 0), -2147483647 - 1);
  EXPECT_EQ(ReadFormatInteger("rix", 3), 0);   // past the end
  EXPECT_EQ(ReadFormatInteger("rix", 99), 0);
  EXPECT_EQ(ReadFormatInteger("+-3", 0), 0);
  // Items split at "|". Empty inner items stay, one trailing empty item is dropped, and an empty
  // text has no items.
  EXPECT_EQ(FormatItems("a|b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(FormatItems("a||b|"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(FormatItems("").empty());
}

TEST(ReplistFormat, DefaultValueOfTheList) {
  TRLData L(nullptr);
  L.SetNrOfColumns(2);
  L.SetNrOfRows(3);
  L.SetColumnFormat(1, "[i]rix3");
  // Row 3 with "rix3" gives "003".
  EXPECT_EQ(L.DefaultValue(1, 3), "003");
  EXPECT_EQ(L.DefaultValue(2, 3), "");  // no format
  // Column 9 is outside the list, so its default is empty too.
  EXPECT_EQ(L.DefaultValue(9, 3), "");
  L.SetColumnFormat(2, std::string(100, 'f'));
  // A longer format text is cut to kColFmtCapacity.
  EXPECT_EQ(L.ColumnFormat(2).size(), kColFmtCapacity);
}

}  // namespace
}  // namespace vexa
