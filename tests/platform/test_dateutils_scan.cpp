// The date reader of the picker formats: values against serial numbers
// computed by hand (days since 1899-12-30, seconds / 86400), round trips
// through FormatPickerDateTime, and the codes of mismatches and impossible
// fields.

#include <gtest/gtest.h>

#include <string>

#include "platform/Vexa_dateutils.h"

namespace vexa {
namespace {

// Days from 1899-12-30 (Python's date arithmetic).
constexpr double k2024Feb29 = 45351;
constexpr double k1999Dec31 = 36525;
constexpr double k2026Jul04 = 46207;

// Fraction of a day for a clock time. For 13:05:09 that is (46800 + 300 + 9) / 86400 = 47109 /
// 86400, about 0.5452.
double Seconds(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

// Each case must return 0 and land within 1e-9 of the hand-computed serial. The cases cover an
// empty format, which here reads month/day/year, and day and month names in any letter case. In
// 12-hour clocks 12 AM is hour 0 (0:30 gives 1800 / 86400) and 1:30 pm is hour 13 (48600 / 86400 =
// 0.5625). A time alone gives only the day fraction. '' reads one apostrophe both inside and
// outside quotes.
TEST(ScanPickerDateTime, ReadsFieldsAgainstHandComputedSerials) {
  const struct {
    const char* Text;
    const char* Format;
    double Want;
  } cases[] = {
      {"2024-02-29 13:05:09", "yyyy-MM-dd HH:mm:ss", k2024Feb29 + Seconds(13, 5, 9)},
      {"29.2.2024", "d.M.yyyy", k2024Feb29},
      {"12/31/1999", "", k1999Dec31},
      {"Thursday, February 29, 2024", "dddd, MMMM d, yyyy", k2024Feb29},
      {"thu 29 FEB 2024", "ddd dd MMM yyyy", k2024Feb29},
      {"4 Jul 2026 1:30 pm", "d MMM yyyy h:mm tt", k2026Jul04 + Seconds(13, 30, 0)},
      {"4 Jul 2026 12:30 AM", "d MMM yyyy hh:mm tt", k2026Jul04 + Seconds(0, 30, 0)},
      {"4 Jul 2026 12:30 p", "d MMM yyyy h:mm t", k2026Jul04 + Seconds(12, 30, 0)},
      {"23:59:59", "HH:mm:ss", Seconds(23, 59, 59)},
      {"day 4 of 7, 2026", "'day' d 'of' M, yyyy", k2026Jul04},
      {"o'clock 2026-07-04", "'o''clock' yyyy-MM-dd", k2026Jul04},
      {"2026'07'04", "yyyy''MM''dd", k2026Jul04},
  };
  for (const auto& k : cases) {
    // Starting at -1 makes a call that returns 0 without storing a value fail the NEAR check.
    TDateTime value = -1;
    EXPECT_EQ(ScanPickerDateTime(k.Text, k.Format, value), 0) << k.Text;
    EXPECT_NEAR(value, k.Want, 1e-9) << k.Text;
  }
  TDateTime twoDigit = 0;
  // The expectation goes through ExpandTwoDigitYear, not a fixed serial, so it holds whatever
  // century that function picks for 99.
  ASSERT_EQ(ScanPickerDateTime("31.12.99", "dd.MM.yy", twoDigit), 0);
  EXPECT_EQ(twoDigit, EncodeDateTime(ExpandTwoDigitYear(99), 12, 31, 0, 0, 0, 0));
}

// Every value is a whole second and every format prints seconds, so writing and then reading must
// give back the exact serial. Midnight and 12:00:01 exercise hours 0 and 12 in the h and hh fields
// paired with tt and t.
TEST(ScanPickerDateTime, RoundTripsThroughTheWriter) {
  const TDateTime values[] = {k2024Feb29 + Seconds(13, 5, 9), k1999Dec31 + Seconds(0, 0, 0),
                              k2026Jul04 + Seconds(12, 0, 1), k2026Jul04 + Seconds(23, 59, 59)};
  const char* formats[] = {"yyyy-MM-dd HH:mm:ss", "dddd, MMMM d, yyyy h:mm:ss tt", "ddd dd MMM yyyy hh:m:s t",
                           "M/d/yyyy H:mm:ss", "'at' HH 'h' mm 'min' ss 's on' yyyy.MM.dd", "yyy MMMM dd HH:mm:ss"};
  for (const char* format : formats)
    for (const TDateTime value : values) {
      const std::string text = FormatPickerDateTime(format, value);
      TDateTime back = -1;
      ASSERT_EQ(ScanPickerDateTime(text, format, back), 0) << text << " by " << format;
      EXPECT_NEAR(back, value, 1e-9) << text;
    }
}

// Code -2 marks text that fits the format but names an impossible date or time, such as hour 13 or
// 0 on a 12-hour clock. Code -1 marks text that does not fit the format: a wrong separator,
// missing or extra characters, or an unknown name or marker. Either way the output must keep its
// sentinel 123.25.
TEST(ScanPickerDateTime, MismatchesAndImpossibleFieldsLeaveTheValue) {
  const struct {
    const char* Text;
    const char* Format;
    int32_t Code;
  } cases[] = {
      {"2024-02-30", "yyyy-MM-dd", -2},   // 30 February
      {"2023-02-29", "yyyy-MM-dd", -2},   // no leap year
      {"24:00", "HH:mm", -2},
      {"12:60", "HH:mm", -2},
      {"2024-13-01", "yyyy-MM-dd", -2},
      {"13:00 pm", "h:mm tt", -2},
      {"0:00 am", "h:mm tt", -2},
      {"2024/02/01", "yyyy-MM-dd", -1},   // separator
      {"24-02-01", "yyyy-MM-dd", -1},     // too few year digits
      {"2024-02-01x", "yyyy-MM-dd", -1},  // text left over
      {"2024-02", "yyyy-MM-dd", -1},      // text too short
      {"1 Fbr 2024", "d MMM yyyy", -1},
      {"Funday 1", "dddd d", -1},
      {"1:00 xm", "h:mm tt", -1},
      {"at 1", "'on' H", -1},
      {"", "yyyy", -1},
  };
  for (const auto& k : cases) {
    TDateTime value = 123.25;
    EXPECT_EQ(ScanPickerDateTime(k.Text, k.Format, value), k.Code) << k.Text << " by " << k.Format;
    EXPECT_EQ(value, 123.25) << k.Text;
  }
}

}  // namespace
}  // namespace vexa
