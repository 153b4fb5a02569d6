// TMiniCal: Easter, feasts and the ISO weeks against dateutil and Python's
// isocalendar (minical_reference.inc, written by make_minical_reference.py),
// the day grid against std::chrono, the steps against relativedelta, the
// holiday list, the date limits, mouse, keys, pixels and sizes.

#include <chrono>
#include <functional>
#include <tuple>

#include "DialsTest.h"
#include "controls/Vexa_MiniCal.h"
#include "fundora/Vexa_vexacolors.h"
#include "platform/ui/Vexa_hints.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

#include "minical_reference.inc"

namespace chr = std::chrono;

// The message that every case of DateLimitsRaiseAndChangeNothing expects, whether it arrives as a
// thrown EConvertError or as the single entry recorded by the application's exception handling.
constexpr const char* kEncodeError = "Invalid argument to date encode";

/// A calendar date from std::chrono.
chr::year_month_day Ymd(int32_t Y, int32_t M, int32_t D) {
  // chrono's month and day take unsigned values, hence the casts. The result is not checked with
  // ok(), so every caller passes a real date.
  return chr::year_month_day{chr::year{Y}, chr::month{static_cast<unsigned>(M)}, chr::day{static_cast<unsigned>(D)}};
}

/// ISO week of a day by std::chrono (also past 9999).
int32_t IsoWeek(chr::sys_days Day) {
  const chr::weekday wd{Day};
  // Steps back to the Monday of the day's week (iso_encoding is 1 for Monday and 7 for Sunday) and
  // then on to its Thursday, whose year owns the ISO week. Example: Sunday 31 March 2024 has
  // encoding 7, so 31 - 6 gives Monday 25 March, and adding 3 gives Thursday 28 March.
  const chr::sys_days thursday = Day - chr::days{wd.iso_encoding() - 1} + chr::days{3};
  const chr::year year = chr::year_month_day{thursday}.year();
  // Counts whole weeks from 1 January of the Thursday's year: 28 March 2024 is 87 days after 1
  // January, and 87 / 7 + 1 = 13. chrono's range reaches past 9999, which the December 9999 check
  // needs.
  return static_cast<int32_t>((thursday - chr::sys_days{year / chr::January / 1}).count() / 7 + 1);
}

// Every test starts with today fixed at 15 March 2024 and a shown 300 x 180 calendar. The expected
// "today" dates, the ring position and the hint below all rely on that day.
class MiniCalTest : public DialsTest {
public:  // the case tables' lambdas reach the fixture through a reference
  void SetUp() override {
    DialsTest::SetUp();
    SetToday(2024, 3, 15);
    Cal = Make<TMiniCal>(300, 180);
    Form.Show();
  }
  void TearDown() override {
    Sim.Leave();
    DialsTest::TearDown();
  }
  /// Puts the test clock's wall clock on a day at noon.
  static void SetToday(int32_t Y, int32_t M, int32_t D) {
    // EncodeDate counts days in TDateTime's epoch, and subtracting UnixDateDelta gives days since
    // 1970-01-01, e.g. 19797 for 15 March 2024. Half a day more sets noon, which is 1710504000000
    // ms for that day.
    const double days = EncodeDate(Y, M, D) - UnixDateDelta;
    TestClock().SetWallClockMs(static_cast<int64_t>(days) * MSecsPerDay + MSecsPerDay / 2);
  }
  // Sets day, month and year in one call, so no intermediate date is clamped to a shorter month
  // the way SetMonth clamps it.
  void Select(int32_t Y, int32_t M, int32_t D) { Cal->SetDate(EncodeDate(Y, M, D)); }
  // Gives an unpadded year-month-day, e.g. "2024-3-6", the form that all expected strings in this
  // file use.
  std::string DateText() const {
    return std::to_string(Cal->Year()) + "-" + std::to_string(Cal->Month()) + "-" + std::to_string(Cal->Day());
  }
  /// Clicks the centre of a cell (after the double-click time).
  void ClickCell(int32_t C, int32_t R) {
    TestClock().Advance(600);
    const TRect r = Cal->CellRect(C, R);
    // Uses the integer midpoint of the cell rectangle, so the click lands inside the intended
    // cell.
    Sim.MoveTo(*Cal, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Sim.Click();
  }
  TMiniCal* Cal = nullptr;
  TInputSimulator Sim;
};

TEST_F(MiniCalTest, EasterSundayFrom1583To4099AndAnyYear) {
  // The table holds one reference entry per year from kEasterFirstYear on. Each entry packs month
  // * 100 + day, so 331 is 31 March.
  for (int32_t year = kEasterFirstYear; year < kEasterFirstYear + static_cast<int32_t>(std::size(kEasterMonthDay));
       ++year) {
    int32_t day = 0, month = 0;
    CalcEasterSunday(year, day, month);
    ASSERT_EQ(month * 100 + day, kEasterMonthDay[year - kEasterFirstYear]) << year;
  }
  // Extreme years compute without overflow; the month is always March or April.
  for (const int32_t year : {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 9999, INT32_MAX}) {
    int32_t day = 0, month = 0;
    CalcEasterSunday(year, day, month);
    EXPECT_TRUE(month == 3 || month == 4) << year;
  }
}

TEST_F(MiniCalTest, FeastsDefaultHolidaysAndTodayInFourLanguages) {
  // Takes Easter 2024 from the reference table and splits it into month 3 and day 31 by division
  // and remainder.
  const int16_t easter = kEasterMonthDay[2024 - kEasterFirstYear];
  const chr::sys_days sunday{Ymd(2024, easter / 100, easter % 100)};
  struct Feast {
    int32_t Offset;
    const char* Captions[4];
  };
  // Offsets are days after Easter Sunday; from 31 March 2024 they give 31 March, 1 April, 9 May,
  // 19 May, 20 May and 30 May. Each row lists its caption in English, German, French and Spanish.
  const Feast feasts[] = {
      {0, {"Easter Day", "Ostersonntag", "Le jour de Pâques", "Domingo de Resurrección"}},
      {1, {"Easter Monday", "Ostermontag", "Lundi de Pâques", "Lunes de Pascua"}},
      {39, {"Ascension Day", "Christi Himmelfahrt", "Ascension du Christ", "Ascensión de Cristo"}},
      {49, {"Pentecost", "Pfingstsonntag", "Dimanche de Pentecôte", "Domingo de Pentecostés"}},
      {50, {"Whit Monday", "Pfingstmontag", "Lundi de Pentecôte", "Lunes de Pentecostés"}},
      {60, {"Corpus Christi", "Fronleichnam", "Corpus Christi", "Corpus Cristi"}},
  };
  const char* const today[4] = {"today", "heute", "auj.", "hoy"};
  const char* const newYear[4] = {"New Year's Day", "Neujahrstag", "Nouvel An Jour", "Día de Año Nuevo"};
  const char* const conception[4] = {"Immaculate Conception", "Maria Empfängnis", "Immaculée Conception",
                                     "Inmaculada Concepción"};
  // The four languages are taken as consecutive enum values from lgEnglish, in the order of the
  // caption arrays.
  for (int lang = 0; lang < 4; ++lang) {
    Cal->SetLanguage(static_cast<TLanguage>(lgEnglish + lang));
    std::string caption;
    for (const Feast& f : feasts) {
      const chr::year_month_day d{sunday + chr::days{f.Offset}};
      // CheckHoliday returns the caption in the current language through its last argument.
      EXPECT_TRUE(Cal->CheckHoliday(2024, static_cast<int32_t>(unsigned(d.month())), static_cast<int32_t>(unsigned(d.day())), caption));
      EXPECT_EQ(caption, f.Captions[lang]);
    }
    EXPECT_TRUE(Cal->CheckHoliday(2024, 1, 1, caption));
    EXPECT_EQ(caption, newYear[lang]);
    EXPECT_TRUE(Cal->CheckHoliday(1999, 12, 8, caption));
    EXPECT_EQ(caption, conception[lang]);
    // Cell (0, 1) holds the word for today in the current language.
    EXPECT_EQ(Cal->CellText(0, 1), today[lang]);
    // A language change keeps the default list at eight rows. The movable feasts are not rows of
    // it, as ClearHolidayList in HolidayList shows.
    EXPECT_EQ(Cal->NumHolidays(), 8);
  }
  // Easter 2024 is 31 March: the 2024 offsets land on the documented days.
  EXPECT_EQ(easter, 331);
  // Preset so the test can see that a miss empties the caption; 2 April 2024 is neither a feast
  // nor a listed day.
  std::string caption = "x";
  EXPECT_FALSE(Cal->CheckHoliday(2024, 4, 2, caption));
  EXPECT_EQ(caption, "");
  // With movable holidays off, Whit Monday (20 May 2024) is no longer reported.
  Cal->SetShowMovableHolidays(false);
  EXPECT_FALSE(Cal->CheckHoliday(2024, 5, 20, caption));
  // Other ordinals give English.
  for (const int ordinal : {0, 5, 200}) {
    // Christmas Day comes from the default list, which is rebuilt in English for each of these
    // ordinals.
    Cal->SetLanguage(static_cast<TLanguage>(ordinal));
    EXPECT_EQ(Cal->CellText(0, 1), "today");
    EXPECT_TRUE(Cal->CheckHoliday(2024, 12, 25, caption));
    EXPECT_EQ(caption, "Christmas Day");
  }
}

// Compares all 42 day cells of every month from kWeeksFirstYear to kWeeksLastYear, under each of
// the seven first days of the week.
TEST_F(MiniCalTest, DayGridOfEveryMonthFrom1900To2100AgainstChrono) {
  for (int32_t year = kWeeksFirstYear; year <= kWeeksLastYear; ++year)
    for (int32_t month = 1; month <= 12; ++month) {
      const chr::sys_days first{Ymd(year, month, 1)};
      // Each month has six ISO week numbers, with rows ordered year by year and month by month.
      const uint8_t* weeks = kIsoWeeks[(year - kWeeksFirstYear) * 12 + month - 1];
      for (int32_t fdow = dwMon; fdow <= dwSun; ++fdow) {
        Cal->SetFirstDayOfWeek(static_cast<TDayOfWeek>(fdow));
        Select(year, month, 1);
        // Counts the leading days of the previous month in row 2. The formula treats dwMon as 0
        // and dwSun as 6, and adding 7 keeps the difference non-negative. Example: September 2024
        // starts on a Sunday, so with Monday first (6 + 7 - 0) % 7 = 6.
        const unsigned lead = (chr::weekday{first}.iso_encoding() - 1 + 7 - static_cast<unsigned>(fdow)) % 7;
        for (int32_t r = 2; r < 8; ++r)
          for (int32_t c = 1; c < 8; ++c) {
            // Rows 2 to 7 and columns 1 to 7 hold 42 days, counted from the first shown day.
            const chr::year_month_day cell{first - chr::days{lead} + chr::days{7 * (r - 2) + c - 1}};
            ASSERT_EQ(Cal->CellText(c, r), std::to_string(unsigned(cell.day())))
                << year << "-" << month << " fdow " << fdow << " cell " << c << "," << r;
            const int32_t d = Cal->CellDay(c, r);
            // CellDay lies in 1 .. days of the month exactly for cells of the shown month. The
            // greyed cells of neighbouring months must therefore give a value outside that range.
            ASSERT_EQ(d >= 1 && d <= DaysInAMonth(year, month), cell.month() == chr::month{unsigned(month)});
          }
        // The week column is checked only with Monday first, because the reference weeks are ISO
        // weeks and start on Monday.
        if (fdow != dwMon) continue;
        for (int32_t r = 2; r < 8; ++r)
          ASSERT_EQ(Cal->CellText(0, r), std::to_string(weeks[r - 2])) << year << "-" << month << " row " << r;
      }
    }
  // A month starting on a Sunday, Monday first: the previous month's last
  // six days, then the 1st in the seventh column.
  Cal->SetFirstDayOfWeek(dwMon);
  // Any day of September selects the month; here the 10th is used.
  Select(2024, 9, 10);
  for (int32_t c = 1; c <= 6; ++c) EXPECT_EQ(Cal->CellText(c, 2), std::to_string(25 + c));
  EXPECT_EQ(Cal->CellText(7, 2), "1");
  // The offset is 1 minus the six leading days.
  EXPECT_EQ(Cal->MonthOffset(), -5);
  // Weekday names follow the first day; German with Sunday first.
  Cal->SetLanguage(lgGerman);
  Cal->SetFirstDayOfWeek(dwSun);
  // Index 6 of the short weekday names is Sunday and index 0 is Monday. With Sunday first, the
  // columns follow that order.
  EXPECT_EQ(Cal->CellText(1, 1), WeekDayShort(lgGerman, 6));
  EXPECT_EQ(Cal->CellText(2, 1), WeekDayShort(lgGerman, 0));
  // Column 5 of row 0 holds the title: the selected month's name followed by the year.
  EXPECT_EQ(Cal->CellText(5, 0), MonthShort(lgGerman, 9) + " 2024");
  Cal->SetShowMonthShort(false);
  EXPECT_EQ(Cal->CellText(5, 0), MonthLong(lgGerman, 9) + " 2024");
}

TEST_F(MiniCalTest, StepsFromEveryDayOf2023To2025AgainstRelativedelta) {
  // Packs the date as YYYYMMDD, e.g. 20240229, the form of each kSteps entry.
  const auto asNumber = [this] { return Cal->Year() * 10000 + Cal->Month() * 100 + Cal->Day(); };
  // The order of these steps matches the four columns of each kSteps row.
  const std::function<void()> steps[4] = {[this] { Cal->NextMonth(); }, [this] { Cal->PrevMonth(); },
                                          [this] { Cal->NextYear(); }, [this] { Cal->PrevYear(); }};
  chr::sys_days day{Ymd(kStepsFirstYear, 1, 1)};
  // There is one kSteps row per day from 1 January of kStepsFirstYear, and day moves on by one
  // after each row.
  for (const auto& expected : kSteps) {
    const chr::year_month_day d{day};
    for (int s = 0; s < 4; ++s) {
      // Each step starts again from the day under test, so the four results do not build on each
      // other.
      Select(int32_t(d.year()), int32_t(unsigned(d.month())), int32_t(unsigned(d.day())));
      steps[s]();
      ASSERT_EQ(asNumber(), expected[s]) << int32_t(d.year()) << "-" << unsigned(d.month()) << "-"
                                         << unsigned(d.day()) << " step " << s;
    }
    day += chr::days{1};
  }
  Select(2024, 2, 10);
  // 2024 is a leap year, so the last day of February is the 29th.
  Cal->LastDayOfMonth();
  EXPECT_EQ(DateText(), "2024-2-29");
  // Month and Year setters limit the day to the month's length.
  Select(2024, 1, 31);
  // From 31 January, the month change clamps the day to 29 February 2024. The year change then
  // clamps it to 28 February 2025.
  Cal->SetMonth(2);
  EXPECT_EQ(DateText(), "2024-2-29");
  Cal->SetYear(2025);
  EXPECT_EQ(DateText(), "2025-2-28");
  // These out-of-range values, and day 29 in February 2025, leave the date unchanged without
  // raising. In DateLimitsRaiseAndChangeNothing, by contrast, the zero values and year 10000
  // raise.
  Cal->SetMonth(13);
  Cal->SetMonth(-1);
  Cal->SetDay(29);
  Cal->SetDay(-3);
  Cal->SetYear(-5);
  EXPECT_EQ(DateText(), "2025-2-28");
  Cal->SetDay(3);
  EXPECT_EQ(DateText(), "2025-2-3");
}

TEST_F(MiniCalTest, HolidayList) {
  std::string caption;
  // AddHoliday takes day, month, year, the reverse of CheckHoliday's year, month, day.
  Cal->AddHoliday(24, 12, 2024, "Christmas Eve 2024");
  EXPECT_TRUE(Cal->CheckHoliday(2024, 12, 24, caption));
  EXPECT_EQ(caption, "Christmas Eve 2024");
  EXPECT_FALSE(Cal->CheckHoliday(2025, 12, 24, caption));
  // A repeating row matches the same day and month in any year.
  Cal->AddRepeatHoliday(24, 12, "Christmas Eve");
  EXPECT_TRUE(Cal->CheckHoliday(2025, 12, 24, caption));
  EXPECT_EQ(caption, "Christmas Eve");
  EXPECT_TRUE(Cal->CheckHoliday(2024, 12, 24, caption));
  EXPECT_EQ(caption, "Christmas Eve 2024");  // the first row wins
  // This row is added after the default Christmas Day row, so the earlier default still answers
  // for 25 December.
  Cal->AddHoliday(25, 12, 2024, "Second Christmas entry");
  EXPECT_TRUE(Cal->CheckHoliday(2024, 12, 25, caption));
  EXPECT_EQ(caption, "Christmas Day");
  // A list row beats a feast of the same day.
  Cal->AddHoliday(20, 5, 2024, "Own holiday");
  EXPECT_TRUE(Cal->CheckHoliday(2024, 5, 20, caption));
  EXPECT_EQ(caption, "Own holiday");
  // The count is the eight default rows plus the four added here.
  EXPECT_EQ(Cal->NumHolidays(), 12);

  // Sentinel values show that a failed retrieval leaves every output untouched.
  int32_t d = 7, m = 7, y = 7;
  bool repeat = true;
  std::string text = "kept";
  // Rows are numbered 1 to NumHolidays, so 0 and 13 are outside.
  EXPECT_FALSE(Cal->RetrieveHoliday(0, d, m, y, repeat, text));
  EXPECT_FALSE(Cal->RetrieveHoliday(13, d, m, y, repeat, text));
  EXPECT_EQ(std::tie(d, m, y, repeat, text), std::make_tuple(7, 7, 7, true, std::string("kept")));
  // Row 9 is the first added row, right after the eight defaults.
  ASSERT_TRUE(Cal->RetrieveHoliday(9, d, m, y, repeat, text));
  EXPECT_EQ(std::tie(d, m, y, repeat, text), std::make_tuple(24, 12, 2024, false, std::string("Christmas Eve 2024")));
  ASSERT_TRUE(Cal->RetrieveHoliday(10, d, m, y, repeat, text));
  // A repeating row reports RepeatingHolidayYear as its year and true for repeat.
  EXPECT_EQ(std::tie(y, repeat), std::make_tuple(RepeatingHolidayYear, true));

  // A change of Language rebuilds the default list.
  Cal->SetLanguage(lgFrench);
  // The rebuild drops the added rows, so 24 December is no longer listed.
  EXPECT_EQ(Cal->NumHolidays(), 8);
  EXPECT_FALSE(Cal->CheckHoliday(2024, 12, 24, caption));

  Cal->ClearHolidayList();
  EXPECT_EQ(Cal->NumHolidays(), 0);
  EXPECT_FALSE(Cal->RetrieveHoliday(1, d, m, y, repeat, text));
  EXPECT_FALSE(Cal->CheckHoliday(2024, 12, 25, caption));
  EXPECT_TRUE(Cal->CheckHoliday(2024, 3, 31, caption));  // the feasts stay
  // i % 28 + 1 keeps the day in 1 .. 28, which is valid in every month. For i = 100 this gives day
  // 17, month 5, year 2100.
  for (int32_t i = 1; i <= 100; ++i) Cal->AddHoliday(i % 28 + 1, i % 12 + 1, 2000 + i, "H" + std::to_string(i));
  EXPECT_EQ(Cal->NumHolidays(), 100);
  ASSERT_TRUE(Cal->RetrieveHoliday(100, d, m, y, repeat, text));
  // Row 100 is the last one added, since the cleared list started empty.
  EXPECT_EQ(std::tie(d, m, y, text), std::make_tuple(100 % 28 + 1, 100 % 12 + 1, 2100, std::string("H100")));
}

TEST_F(MiniCalTest, DateLimitsRaiseAndChangeNothing) {
  // Records the calendar's events; each case must leave the recording empty.
  TEventRecorder events(*Cal);
  struct Case {
    const char* Name;
    TDateTime Start;
    std::function<void(MiniCalTest&)> Act;
    bool ByInput;  // the error goes to HandleException
  };
  // The first and last dates the calendar accepts, plus a date well inside the range.
  const TDateTime last = EncodeDate(9999, 12, 31), first = EncodeDate(1, 1, 1), mid = EncodeDate(2024, 5, 20);
  const std::vector<Case> cases = {
      {"Month 0", mid, [](MiniCalTest& t) { t.Cal->SetMonth(0); }, false},
      {"Day 0", mid, [](MiniCalTest& t) { t.Cal->SetDay(0); }, false},
      {"Year 0", mid, [](MiniCalTest& t) { t.Cal->SetYear(0); }, false},
      {"Year 10000", mid, [](MiniCalTest& t) { t.Cal->SetYear(10000); }, false},
      {"NextMonth", last, [](MiniCalTest& t) { t.Cal->NextMonth(); }, false},
      {"NextYear", last, [](MiniCalTest& t) { t.Cal->NextYear(); }, false},
      {"PrevMonth", first, [](MiniCalTest& t) { t.Cal->PrevMonth(); }, false},
      {"PrevYear", first, [](MiniCalTest& t) { t.Cal->PrevYear(); }, false},
      {"key Right", last, [](MiniCalTest& t) { t.Sim.PressKey(VK_RIGHT); }, true},
      {"key Down", last, [](MiniCalTest& t) { t.Sim.PressKey(VK_DOWN); }, true},
      {"Ctrl+Page Down", last, [](MiniCalTest& t) {
         t.Sim.SetModifiers(ShiftBit(ssCtrl));
         t.Sim.PressKey(VK_NEXT);
         t.Sim.SetModifiers(0);
       }, true},
      {"key Left", first, [](MiniCalTest& t) { t.Sim.PressKey(VK_LEFT); }, true},
      {"key Page Up", first, [](MiniCalTest& t) { t.Sim.PressKey(VK_PRIOR); }, true},
      {"click >", last, [](MiniCalTest& t) { t.ClickCell(6, 0); }, true},
      {"click >>", last, [](MiniCalTest& t) { t.ClickCell(7, 0); }, true},
      {"click next month's day", last, [](MiniCalTest& t) { t.ClickCell(7, 7); }, true},
      {"click <", first, [](MiniCalTest& t) { t.ClickCell(2, 0); }, true},
      {"click <<", first, [](MiniCalTest& t) { t.ClickCell(1, 0); }, true},
      {"click previous month's day", first, [](MiniCalTest& t) { t.ClickCell(1, 2); }, true},
      {"wheel up", first, [](MiniCalTest& t) { t.Sim.Wheel(120); }, true},
  };
  Cal->SetFocus();
  Cal->SetFirstDayOfWeek(dwSun);  // 0001-01-01 is a Monday: row 2 starts with December 31 of year 0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Cal->SetDate(c.Start);
    // Confirms the premise of the "click previous month's day" case: cell (1, 2) would be a day of
    // year 0.
    if (c.Start == first) {
      ASSERT_EQ(Cal->CellText(1, 2), "31");
    }
    // Captures the state before the action; after the failure each item must still be the same.
    const std::string date = DateText();
    const int32_t offset = Cal->MonthOffset();
    const TGridCoord focus{Cal->Col(), Cal->Row()};
    const std::string hint = Cal->Hint();
    events.Clear();
    // Cleared so that each case counts only its own handled exception.
    Application().ClearHandledExceptions();
    // Keys, clicks and the wheel go through the control's input handling, which hands the error to
    // the application without raising. Direct method calls throw instead.
    if (c.ByInput) {
      c.Act(*this);
      ASSERT_EQ(Application().HandledExceptions().size(), 1u);
      EXPECT_EQ(Application().HandledExceptions()[0], kEncodeError);
    } else {
      EXPECT_THROW_MSG(c.Act(*this), EConvertError, kEncodeError);
    }
    EXPECT_EQ(DateText(), date);
    EXPECT_EQ(Cal->MonthOffset(), offset);
    EXPECT_EQ(Cal->Col(), focus.X);
    EXPECT_EQ(Cal->Row(), focus.Y);
    EXPECT_EQ(Cal->Hint(), hint);
    EXPECT_EQ(events.Text(), "");
  }
  // Cleared so the paint check below sees only exceptions raised while painting.
  Application().ClearHandledExceptions();
  // December 9999 paints; its last week rows lie in the year 10000.
  Cal->SetDate(last);
  TBitmap shot;
  Form.PaintTo(shot);
  EXPECT_TRUE(Application().HandledExceptions().empty());
  const chr::sys_days firstOfDecember{Ymd(9999, 12, 1)};
  for (int32_t r = 2; r < 8; ++r)
    EXPECT_EQ(Cal->RowWeekNumber(r), IsoWeek(firstOfDecember + chr::days{7 * (r - 2)})) << r;
  const unsigned lead = (chr::weekday{firstOfDecember}.iso_encoding() % 7);  // Sunday first
  // The 42nd cell, 41 days after the first shown day, lies in January 10000.
  const chr::year_month_day lastCell{firstOfDecember - chr::days{lead} + chr::days{41}};
  EXPECT_EQ(int32_t(lastCell.year()), 10000);
  EXPECT_EQ(Cal->CellText(7, 7), std::to_string(unsigned(lastCell.day())));
  // One day past the last valid date.
  EXPECT_THROW(Cal->SetDate(last + 1), EConvertError);
}

TEST_F(MiniCalTest, ClicksWithAndWithoutAutoSwitch) {
  // Counters for the three event handlers, which are set through the control's callback members.
  int32_t changes = 0, dblClicks = 0, clicks = 0;
  Cal->OnChange = [&](TObject*) { ++changes; };
  Cal->OnDblClick = [&](TObject*) { ++dblClicks; };
  Cal->OnClick = [&](TObject*) { ++clicks; };
  // March 2024 begins on a Friday: row 2 shows Feb 26 ... Mar 3 (Monday first).
  struct Case {
    bool AutoSwitch;
    int32_t Col, Row;
    const char* Expected;
    int32_t Changes;
  };
  // With 10 March selected, row 3 runs 4 to 10 March and row 7 runs 1 to 7 April, so cell (3, 7)
  // is 3 April. The arrow cells move by a month or a year and keep day 10; the today cell selects
  // 15 March.
  const Case cases[] = {
      {true, 3, 3, "2024-3-6", 1},     // a day of the month
      {true, 1, 2, "2024-2-26", 1},    // greyed: February
      {false, 1, 2, "2024-3-10", 0},   // greyed, no switch
      {true, 3, 7, "2024-4-3", 1},     // greyed: April
      {false, 3, 7, "2024-3-10", 0},
      {true, 2, 0, "2024-2-10", 1},    // <
      {true, 6, 0, "2024-4-10", 1},    // >
      {true, 1, 0, "2023-3-10", 1},    // <<
      {true, 7, 0, "2025-3-10", 1},    // >>
      {true, 0, 0, "2024-3-15", 1},    // "today", upper half
      {true, 0, 1, "2024-3-15", 1},    // "today", lower half
      {true, 4, 0, "2024-3-10", 0},    // the title
      {true, 0, 4, "2024-3-10", 0},    // a week number
      {true, 3, 1, "2024-3-10", 0},    // a weekday name
  };
  // Each case starts from 10 March with its own AutoSwitch setting.
  for (const Case& c : cases) {
    Select(2024, 3, 10);
    Cal->SetAutoSwitch(c.AutoSwitch);
    // Reset in each case, so Changes counts only that case's click.
    changes = 0;
    ClickCell(c.Col, c.Row);
    EXPECT_EQ(DateText(), c.Expected) << c.Col << "," << c.Row;
    EXPECT_EQ(changes, c.Changes) << c.Col << "," << c.Row;
  }
  // From January the previous month is December of the year before.
  Cal->SetAutoSwitch(true);
  Select(2025, 1, 15);  // Wednesday 1st: row 2 starts with Dec 30
  ClickCell(1, 2);
  // A greyed day in December switches both the year and the month.
  EXPECT_EQ(DateText(), "2024-12-30");
  Select(2024, 12, 15);
  ClickCell(3, 7);  // December 2024 begins on a Sunday: the last row runs to January 5
  // Row 2 runs 25 November to 1 December, so row 7 starts on 30 December and its column 3 is 1
  // January 2025.
  EXPECT_EQ(DateText(), "2025-1-1");
  // OnDblClick only after a press on a day cell.
  clicks = 0;
  TestClock().Advance(600);
  Sim.MoveTo(*Cal, Cal->CellRect(4, 4).Left + 5, Cal->CellRect(4, 4).Top + 5);
  // One double click gives one OnClick and one OnDblClick on day cell (4, 4).
  Sim.DoubleClick();
  EXPECT_EQ(dblClicks, 1);
  EXPECT_EQ(clicks, 1);
  TestClock().Advance(600);
  Sim.MoveTo(*Cal, Cal->CellRect(5, 0).Left + 5, Cal->CellRect(5, 0).Top + 5);
  Sim.DoubleClick();
  // The title cell is not a day cell, so the count stays 1.
  EXPECT_EQ(dblClicks, 1);
}

TEST_F(MiniCalTest, KeysAndWheel) {
  int32_t changes = 0;
  Cal->OnChange = [&](TObject*) { ++changes; };
  Cal->SetFocus();
  // Starting on 29 February of a leap year tests the month and year steps at a month end.
  Select(2024, 2, 29);
  struct Step {
    uint16_t Key;
    TShiftState Shift;
    const char* Expected;
  };
  // Right and Left move a day, Down and Up a week, Page Down and Page Up a month, with Ctrl a
  // year, and Home goes to today. Ctrl+Page Down clamps to 28 February 2025, so Ctrl+Page Up comes
  // back to the 28th, not the 29th.
  const Step steps[] = {
      {VK_RIGHT, 0, "2024-3-1"},   {VK_LEFT, 0, "2024-2-29"},   {VK_DOWN, 0, "2024-3-7"},
      {VK_UP, 0, "2024-2-29"},     {VK_NEXT, 0, "2024-3-29"},   {VK_PRIOR, 0, "2024-2-29"},
      {VK_NEXT, ShiftBit(ssCtrl), "2025-2-28"}, {VK_PRIOR, ShiftBit(ssCtrl), "2024-2-28"},
      {VK_HOME, 0, "2024-3-15"},
  };
  changes = 0;
  for (const Step& s : steps) {
    Sim.SetModifiers(s.Shift);
    Sim.PressKey(s.Key);
    EXPECT_EQ(DateText(), s.Expected) << s.Key;
  }
  Sim.SetModifiers(0);
  // Each of the nine keys changed the date and fired OnChange once.
  EXPECT_EQ(changes, 9);
  // The current cell shows the selected day; the grid's own keys are not used.
  EXPECT_EQ(Cal->CellText(Cal->Col(), Cal->Row()), "15");
  Sim.MoveTo(*Cal, 150, 100);
  // -240 is two wheel notches of 120, moving two months forward from March to May; +120 then moves
  // one month back.
  Sim.Wheel(-240);
  EXPECT_EQ(DateText(), "2024-5-15");
  Sim.Wheel(120);
  EXPECT_EQ(DateText(), "2024-4-15");
}

TEST_F(MiniCalTest, SizesOfTheCells) {
  // Both 36 = (300 - 7) / 8 and 21 = (180 - 7) / 8 fit the width rule that is checked at the huge
  // size below.
  EXPECT_EQ(Cal->Width(), 300);
  EXPECT_EQ(Cal->Height(), 180);
  EXPECT_EQ(Cal->ColWidths(0), 36);
  EXPECT_EQ(Cal->ColWidths(1), 36);
  EXPECT_EQ(Cal->RowHeights(0), 21);
  EXPECT_EQ(Cal->RowHeights(1), 21);
  Cal->SetCtl3D(false);
  // With Ctl3D off, the cells grow to 39 by 24 at the same control size.
  EXPECT_EQ(Cal->ColWidths(0), 39);
  EXPECT_EQ(Cal->RowHeights(0), 24);
  Cal->SetCtl3D(true);
  // Tiny and huge sizes paint without raising.
  TBitmap shot;
  // Paints every size from 0 x 0 to 10 x 10.
  for (int32_t w = 0; w <= 10; ++w)
    for (int32_t h = 0; h <= 10; ++h) {
      Cal->SetBounds(0, 0, w, h);
      Form.PaintTo(shot);
    }
  // Uses 1 << 30 in both directions. The column width still equals ((1 << 30) - 7) / 8.
  Cal->SetBounds(0, 0, 1 << 30, 1 << 30);
  EXPECT_EQ(Cal->ColWidths(1), ((1 << 30) - 7) / 8);
  Form.PaintTo(shot);
  // No handled exception was recorded during any of the paints above.
  EXPECT_TRUE(Application().HandledExceptions().empty());
}

TEST_F(MiniCalTest, PixelsOfTheCells) {
  // 20 May 2024 (Whit Monday), today 15 March: look at May.
  Select(2024, 5, 20);
  // Reads the shot's pixel at an offset from a cell's top-left corner. Offset (1, 1) skips the
  // edge pixel, which the navigation cells paint white.
  const auto probe = [&](int32_t C, int32_t R, int32_t Dx, int32_t Dy) {
    const TRect r = Cal->CellRect(C, R);
    return ColorAt(Shot(), r.Left + Dx, r.Top + Dy);
  };
  EXPECT_EQ(probe(2, 3, 1, 1), 0xF8F8F8u);  // Tuesday the 7th
  EXPECT_EQ(probe(6, 3, 1, 1), 0xBBDDEEu);  // Saturday the 11th
  EXPECT_EQ(probe(7, 3, 1, 1), 0xCCEEFFu);  // Sunday the 12th
  EXPECT_EQ(probe(3, 2, 1, 1), 0x9BD8F1u);  // 1 May, Labor Day
  EXPECT_EQ(probe(4, 3, 1, 1), 0x9BD8F1u);  // 9 May, Ascension
  // The selected holiday shows the mean of the selection colour 0xD0A040 and the holiday colour
  // 0x9BD8F1.
  EXPECT_EQ(probe(1, 5, 1, 1), MeanColor(0xD0A040, 0x9BD8F1));  // selected Whit Monday
  EXPECT_EQ(probe(1, 1, 1, 1), ColorToRGB(clSilver));  // weekday names
  EXPECT_EQ(probe(0, 4, 1, 1), ColorToRGB(clSilver));  // week numbers
  // Navigation cells: the button look; the title covers the lines between
  // columns 3 ... 5, the "today" cell the line between rows 0 and 1.
  EXPECT_EQ(probe(2, 0, 0, 0), clWhite);
  EXPECT_EQ(probe(2, 0, 1, 1), 0xE6E2E2u);
  const TRect nav = Cal->CellRect(2, 0);
  EXPECT_EQ(ColorAt(Shot(), nav.Right - 1, nav.Bottom - 1), 0x686868u);
  EXPECT_EQ(ColorAt(Shot(), nav.Right - 2, nav.Bottom - 2), 0x9CA0A5u);
  EXPECT_EQ(ColorAt(Shot(), nav.Right + 1, nav.Top + 5), clWhite);  // the title's left edge at column 3
  // The title's fill continues across the line after column 3.
  EXPECT_EQ(ColorAt(Shot(), Cal->CellRect(3, 0).Right, nav.Top + 1), 0xE6E2E2u);
  // The today cell's fill continues across the line at the bottom of row 0.
  EXPECT_EQ(ColorAt(Shot(), 1, Cal->CellRect(0, 0).Bottom), 0xE6E2E2u);
  Cal->SetCtl3D(false);
  // Without Ctl3D, the navigation cells are a flat button-face colour.
  EXPECT_EQ(probe(2, 0, 0, 0), ColorToRGB(clBtnFace));
  // Selected, no holiday; then holidays off.
  Select(2024, 5, 21);
  // 21 May is not a holiday, so the selection colour shows unblended.
  EXPECT_EQ(probe(2, 5, 1, 1), 0xD0A040u);
  Cal->SetIndicateHolidays(false);
  // With holidays not indicated, Whit Monday gets the plain Monday colour.
  EXPECT_EQ(probe(1, 5, 1, 1), 0xF8F8F8u);
  // The "today" ring in March, inset by 2 pixels, with the cell showing through.
  Select(2024, 3, 1);
  // March 2024 starts on a Friday, so row 2 runs 26 February to 3 March and row 4 runs 11 to 17
  // March.
  const TRect today = Cal->CellRect(5, 4);  // Friday 15 March
  // Every red pixel of the shot is taken as part of the ring and must lie inside the cell, inset
  // by 2.
  const TPixelSet ring = PixelsOf(Shot(), clRed);
  ASSERT_FALSE(ring.empty());
  for (const auto& [x, y] : ring) {
    EXPECT_GE(x, today.Left + 2);
    EXPECT_LT(x, today.Right - 2);
    EXPECT_GE(y, today.Top + 2);
    EXPECT_LT(y, today.Bottom - 2);
  }
  // Above the ring, at top + 1, the cell's own colour shows.
  EXPECT_EQ(ColorAt(Shot(), (today.Left + today.Right) / 2, today.Top + 1), 0xF8F8F8u);
  Cal->SetMarkToday(false);
  EXPECT_TRUE(PixelsOf(Shot(), clRed).empty());
  // DayColors: reading has no effects, writing fires OnChange and repaints.
  TEventRecorder events(*Cal);
  // Tuesday's default colour, the same one that Tuesday 7 May showed above.
  EXPECT_EQ(Cal->DayColors(dwTue), 0xF8F8F8u);
  EXPECT_EQ(events.Text(), "");
  // The C in the recording is OnChange; the repaint then shows the new colour in Tuesday cell (2,
  // 3), 5 March.
  Cal->SetDayColors(dwTue, 0x123456);
  EXPECT_EQ(events.Text(), "C");
  EXPECT_EQ(probe(2, 3, 1, 1), 0x123456u);
}

TEST_F(MiniCalTest, LooksLikeItsReferencePicture) {
  // 31 March 2024 is Easter Sunday, so the selected cell is a feast; 12 March adds a holiday of
  // its own.
  Select(2024, 3, 31);
  Cal->AddHoliday(12, 3, 2024, "Own");
  ExpectMatchesPicture(Shot(), "selectors/minical");
}

// 20 May 2024 is Whit Monday, so the hint names it.
TEST_F(MiniCalTest, HintShowsTheSelectedHoliday) {
  Select(2024, 5, 20);
  EXPECT_EQ(Cal->Hint(), "Whit Monday");
  EXPECT_TRUE(Cal->ShowHint());
  Select(2024, 5, 21);
  EXPECT_EQ(Cal->Hint(), "");
  Cal->SetShowHolidayHint(false);
  Select(2024, 5, 20);
  EXPECT_EQ(Cal->Hint(), "");
  // Turning ShowHolidayHint on also turns ShowHint back on after it was switched off.
  Cal->SetShowHint(false);
  Cal->SetShowHolidayHint(true);
  EXPECT_TRUE(Cal->ShowHint());
  EXPECT_EQ(Cal->Hint(), "Whit Monday");
  Cal->SetIndicateHolidays(false);
  EXPECT_EQ(Cal->Hint(), "");
  Cal->SetIndicateHolidays(true);
  // After 500 ms over the control, the hint window appears with the selected holiday's caption.
  Sim.MoveTo(*Cal, 150, 120);
  TestClock().Advance(500);
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->Text, "Whit Monday");
}

}  // namespace
}  // namespace vexa::testing
