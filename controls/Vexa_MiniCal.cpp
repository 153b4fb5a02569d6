/*
 * Shows one month as an 8 x 8 owner-drawn grid: a navigation row, a row of weekday names beside a
 * "today" button, then six week rows with the ISO week number in column 0 and days in columns 1
 * ... 7. FYear, FMonth, FDay and FDate hold the selected date. After construction, date changes go
 * through SelectDate or SetDate into Commit, which calls Layout to place the current cell and hint
 * and then fires OnChange. Holidays live in a 3-column matrix (day, month, year) with captions in
 * a parallel vector, and movable feasts are derived from Easter Sunday. Paint first gathers the
 * month's holidays into FMonthHolidays, which DrawCell and DrawDayCell read, and mouse, key and
 * wheel input becomes date moves instead of the grid's own cell selection.
 */
#include "controls/Vexa_MiniCal.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "fundora/Vexa_vexacolors.h"
#include "platform/Vexa_exceptions.h"
#include "platform/ui/Vexa_forms.h"

namespace vexa {

namespace {

// Seven day columns plus the week-number column; two fixed rows plus six week rows, which holds
// any month, since a 31-day month starting in the last column needs exactly six rows.
constexpr int32_t kCols = 8;
constexpr int32_t kRows = 8;

// ------------------------------------------------------------ language tables

/// Index into the tables below: English for every ordinal but 2 ... 4.
size_t LanguageIndex(TLanguage Language) {
  // The result selects one of the four Caption entries of each table row below.
  return Language >= lgEnglish && Language <= lgSpanish ? static_cast<size_t>(Language - lgEnglish) : 0;
}

// A holiday on the same day and month every year, with one caption per language in LanguageIndex
// order.
struct TFixedHoliday {
  int32_t Day;
  int32_t Month;
  const char* Caption[4];
};

// FillDefaultHolidays stores these with RepeatingHolidayYear as the year, so each one matches in
// any year.
constexpr TFixedHoliday kDefaultHolidays[] = {
    {25, 12, {"Christmas Day", "Weihnachten", "Noël", "Navidad"}},
    {26, 12, {"Boxing Day", "Stephanitag", "Jour de boxe", "Día de San Esteban"}},
    {1, 1, {"New Year's Day", "Neujahrstag", "Nouvel An Jour", "Día de Año Nuevo"}},
    {6, 1, {"Epiphany", "Hl. Drei Könige", "Épiphanie", "Epifanía"}},
    {15, 8, {"Assumption of Mary", "Maria Himmelfahrt", "Assomption", "Asunción"}},
    {1, 11, {"All Saints", "Allerheiligen", "La Toussaint", "Día de Todos los Santos"}},
    {8, 12, {"Immaculate Conception", "Maria Empfängnis", "Immaculée Conception", "Inmaculada Concepción"}},
    {1, 5, {"Labor Day", "Tag der Arbeit", "Fête du Travail", "Día del Trabajo"}},
};

// A feast at a fixed distance from Easter Sunday; the distance is compared only for dates in March
// ... June.
struct TMovableFeast {
  int32_t Offset;  // days after Easter Sunday
  const char* Caption[4];
};

constexpr TMovableFeast kMovableFeasts[] = {
    {0, {"Easter Day", "Ostersonntag", "Le jour de Pâques", "Domingo de Resurrección"}},
    {1, {"Easter Monday", "Ostermontag", "Lundi de Pâques", "Lunes de Pascua"}},
    {39, {"Ascension Day", "Christi Himmelfahrt", "Ascension du Christ", "Ascensión de Cristo"}},
    {49, {"Pentecost", "Pfingstsonntag", "Dimanche de Pentecôte", "Domingo de Pentecostés"}},
    {50, {"Whit Monday", "Pfingstmontag", "Lundi de Pentecôte", "Lunes de Pentecostés"}},
    {60, {"Corpus Christi", "Fronleichnam", "Corpus Christi", "Corpus Cristi"}},
};

// Caption of the today button, one per language.
constexpr const char* kToday[4] = {"today", "heute", "auj.", "hoy"};

/// Days from the end of February to the start of March ... June.
constexpr int32_t kDaysBeforeMonth[7] = {0, 0, 0, 0, 31, 61, 92};

// ------------------------------------------------------------ day arithmetic

/// The encoding's own error, for dates the calendar cannot hold.
[[noreturn]] void RaiseDateEncode() { throw EConvertError("Invalid argument to date encode"); }

/// Days of a month; 0 outside 1 ... 12.
int32_t MonthLength(int32_t Year, int32_t Month) { return DaysInAMonth(Year, Month); }

/// Serial day (days since 1899-12-30) of a proleptic Gregorian date, any year.
int64_t SerialOf(int64_t Year, int64_t Month, int64_t Day) {
  // Counts in years that start on 1 March, so January and February belong to the year before and
  // the leap day ends its year; an era is a 400-year cycle of 146097 days, and the floor division
  // keeps negative years right. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe
  // 135080, so era * 146097 + doe is 719468 and the result is 25569.
  const int64_t y = Month <= 2 ? Year - 1 : Year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is serial 25569
}

/// Year of a serial day, any value.
int64_t YearOfSerial(int64_t Serial) {
  // Inverse of SerialOf on the same March-based years: after splitting off 400-year eras, yoe is
  // the year within the era and mp the month counted from March; January and February move the
  // result to the next calendar year.
  const int64_t z = Serial - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return yoe + era * 400 + (month <= 2 ? 1 : 0);
}

/// ISO week of a serial day computed directly (for days past the platform's
/// date range, where WeekOfTheYear refuses them).
int32_t IsoWeekOfSerial(int64_t Serial) {
  // Weekday runs 1 (Monday) ... 7 (Sunday), and the second modulo keeps negative serials in range;
  // serial 0 gives (0 + 5) % 7 + 1 = 6. An ISO week belongs to the year of its Thursday, so whole
  // weeks are counted from 1 January of that Thursday's year.
  const int64_t weekday = ((Serial + 5) % 7 + 7) % 7 + 1;  // 1899-12-30 was a Saturday (6)
  const int64_t thursday = Serial - weekday + 4;
  const int64_t firstOfYear = SerialOf(YearOfSerial(thursday), 1, 1);
  return static_cast<int32_t>((thursday - firstOfYear) / 7 + 1);
}

/// Days of Easter Sunday counted from the end of February.
int32_t EasterCount(int32_t Year) {
  // March days count 1 ... 31 and April days from 32 on, since kDaysBeforeMonth[4] is 31.
  int32_t day = 0, month = 0;
  CalcEasterSunday(Year, day, month);
  return kDaysBeforeMonth[month] + day;
}

// Narrows 64-bit pixel sums to the int32_t the canvas and grid take, saturating instead of
// wrapping.
int32_t Clamp32(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

}  // namespace

void CalcEasterSunday(int32_t Year, int32_t& Day, int32_t& Month) {
  // Example 2024: k 20, b 15, a 10, d 4, og 25 and os 31, giving 31 March. os is Easter Sunday as
  // a day of March, so 32 and above spill into April.
  const int64_t year = Year;
  const int64_t k = year / 100;
  const int64_t b = (3 * k + 3) / 4;
  const int64_t a = year % 19;
  const int64_t d = (19 * a + b - (8 * k + 13) / 25 + 15) % 30;
  const int64_t og = d + 21 - (d + a / 11) / 29;
  const int64_t os = og + 7 - (og + (year + year / 4 - b + 2) % 7 - 7) % 7;
  // Remainders keep every term small: os lies within a few weeks of March.
  if (os >= 32) {
    Month = 4;
    Day = static_cast<int32_t>(os - 31);
  } else {
    Month = 3;
    Day = static_cast<int32_t>(os);
  }
}

// ---------------------------------------------------------------- TMiniCal

TMiniCal::TMiniCal(TComponent* AOwner) : TCustomDrawGrid(AOwner), FHolidays(std::make_unique<TIntMatrix>(nullptr)) {
  // Column 0 (week numbers) and rows 0 ... 1 (navigation and weekday names) are fixed; range
  // selection, editing, tab moves and row or column sizing are switched off.
  SetColCount(kCols);
  SetRowCount(kRows);
  SetFixedCols(1);
  SetFixedRows(2);
  SetOptions(Options() & ~(GridOptionBit(goRangeSelect) | GridOptionBit(goEditing) | GridOptionBit(goTabs) |
                           GridOptionBit(goColSizing) | GridOptionBit(goRowSizing)));
  SetDoubleBuffered(true);
  SetStyleElements(0);
  SetShowHint(true);  // ShowHolidayHint is on
  // Room for 16 holidays before AppendHoliday grows the matrix; columns are day, month, year and
  // rows are 1-based.
  FHolidays->Resize(3, 16);
  FillDefaultHolidays();
  // The date must be stored before Layout, which places the current cell from FYear, FMonth and
  // FDay.
  uint16_t y = 0, m = 0, d = 0;
  DecodeDate(vexa::Date(), y, m, d);
  FDate = vexa::Date();
  FYear = y;
  FMonth = m;
  FDay = d;
  SetBounds(0, 0, 300, 180);
  Layout();
}

TMiniCal::~TMiniCal() = default;

// ------------------------------------------------------------ the selected date

void TMiniCal::Commit(TDateTime Value, int32_t AYear, int32_t AMonth, int32_t ADay) {
  // Takes an already encoded or decoded date, so a failing date raises in the caller before
  // anything here is stored.
  FDate = Value;
  FYear = AYear;
  FMonth = AMonth;
  FDay = ADay;
  Layout();
  if (OnChange) OnChange(this);
}

void TMiniCal::SelectDate(int32_t AYear, int32_t AMonth, int32_t ADay) {
  Commit(EncodeDate(AYear, AMonth, ADay), AYear, AMonth, ADay);  // raises before anything changes
}

void TMiniCal::SetDate(TDateTime Value) {
  uint16_t y = 0, m = 0, d = 0;
  DecodeDate(Value, y, m, d);
  Commit(Value, y, m, d);
}

// Negative days and days past the current month's length are ignored without an exception.
void TMiniCal::SetDay(int32_t Value) {
  if (Value < 0 || Value > MonthLength(FYear, FMonth)) return;
  SelectDate(FYear, FMonth, Value);
}

void TMiniCal::SetMonth(int32_t Value) {
  if (Value < 0 || Value > 12) return;
  // The day is cut to the new month's length: 31 January with Value 2 in 2023 selects 28 February.
  SelectDate(FYear, Value, Value == 0 ? FDay : std::min(FDay, MonthLength(FYear, Value)));
}

void TMiniCal::SetYear(int32_t Value) {
  if (Value < 0) return;
  // Example: 29 February 2024 with Value 2023 selects 28 February. Past 9999 the length is not
  // looked up and the day goes unchanged to SelectDate.
  const int32_t length = Value <= 9999 ? MonthLength(Value, FMonth) : 31;
  SelectDate(Value, FMonth, std::min(FDay, length));
}

void TMiniCal::PrevMonth() {
  // January steps back to December of the year before, and a year below 1 raises the encoding's
  // error before any change. The day is cut to the target month, so 31 March 2024 goes to 29
  // February.
  const int32_t year = FMonth == 1 ? FYear - 1 : FYear;
  const int32_t month = FMonth == 1 ? 12 : FMonth - 1;
  if (year < 1) RaiseDateEncode();
  SelectDate(year, month, std::min(FDay, MonthLength(year, month)));
}

void TMiniCal::NextMonth() {
  // December steps on to January of the next year; past 9999 the encoding's error is raised before
  // any change.
  const int32_t year = FMonth == 12 ? FYear + 1 : FYear;
  const int32_t month = FMonth == 12 ? 1 : FMonth + 1;
  if (year > 9999) RaiseDateEncode();
  SelectDate(year, month, std::min(FDay, MonthLength(year, month)));
}

// 29 February becomes 28 because the year next to a leap year is never a leap year; every other
// day exists in each year.
void TMiniCal::PrevYear() { SelectDate(FYear - 1, FMonth, FMonth == 2 && FDay == 29 ? 28 : FDay); }

void TMiniCal::NextYear() {
  // Checked here so the error is the encoding's own message and the state stays unchanged.
  if (FYear >= 9999) RaiseDateEncode();
  SelectDate(FYear + 1, FMonth, FMonth == 2 && FDay == 29 ? 28 : FDay);
}

void TMiniCal::LastDayOfMonth() { SelectDate(FYear, FMonth, MonthLength(FYear, FMonth)); }

void TMiniCal::MoveDays(int64_t Days) {
  // Works on serial days so a step crosses month and year ends: 31 January plus 1 decodes to 1
  // February. The 64-bit sum is checked against the platform's date range before decoding.
  const int64_t serial = static_cast<int64_t>(EncodeDate(FYear, FMonth, FDay)) + Days;
  if (serial < static_cast<int64_t>(MinDateTime) || serial > static_cast<int64_t>(MaxDateTime)) RaiseDateEncode();
  uint16_t y = 0, m = 0, d = 0;
  DecodeDate(static_cast<TDateTime>(serial), y, m, d);
  SelectDate(y, m, d);
}

// Goes through SelectDate, so OnChange fires as for any other selection.
void TMiniCal::SelectToday() {
  uint16_t y = 0, m = 0, d = 0;
  DecodeDate(vexa::Date(), y, m, d);
  SelectDate(y, m, d);
}

// ------------------------------------------------------------ layout

void TMiniCal::Layout() {
  // a is the weekday of the 1st relative to FFirstDayOfWeek, shifted so a - 1 is its zero-based
  // column and 0 means the last column; FMonthOffset is 1 minus that column, the day shown in
  // column 1 of row 2. Example: firstWeekday 7 and FFirstDayOfWeek 0 give a 0, offset -5, and the
  // 1st in column 7.
  const int32_t firstWeekday = DayOfTheWeek(EncodeDate(FYear, FMonth, 1));  // 1 Monday ... 7 Sunday
  const int32_t a = (firstWeekday - FFirstDayOfWeek + 7) % 7;
  FMonthOffset = a == 0 ? -5 : 2 - a;
  // CellDay inverts this: 7 * (row - 2) + col - 1 + FMonthOffset gives FDay back, so the current
  // cell always sits on the selected day.
  const int32_t index = FDay - FMonthOffset;  // 0 ... 41
  MoveCurrent(index % 7 + 1, index / 7 + 2, true, false);
  std::string caption;
  // The hint names the selected day's holiday only while both the hint and holiday display are on;
  // otherwise it is set empty.
  if (FShowHolidayHint && FIndicateHolidays) CheckHoliday(FYear, FMonth, FDay, caption);
  SetHint(caption);
  Invalidate();
}

// Values below 1 or above the month's length belong to the neighbouring months; 0 is returned
// outside columns 1 ... 7 and rows 2 ... 7, the same value as the cell just before the 1st.
int32_t TMiniCal::CellDay(int32_t ACol, int32_t ARow) const {
  if (ACol < 1 || ACol >= kCols || ARow < 2 || ARow >= kRows) return 0;
  return 7 * (ARow - 2) + ACol - 1 + FMonthOffset;
}

// Each row is one week, so the 1st plus 7 days per row below row 2 lies in that row's week; rows
// outside 2 ... 7 are clamped. Serials past MaxDateTime, which WeekOfTheYear cannot take, go to
// IsoWeekOfSerial.
int32_t TMiniCal::RowWeekNumber(int32_t ARow) const {
  const int64_t serial =
      static_cast<int64_t>(EncodeDate(FYear, FMonth, 1)) + 7 * int64_t{std::clamp(ARow, 2, kRows - 1) - 2};
  if (serial > static_cast<int64_t>(MaxDateTime)) return IsoWeekOfSerial(serial);
  return WeekOfTheYear(static_cast<TDateTime>(serial));
}

// An out-of-range day reads as clBlack instead of indexing past FDayColors.
TColor TMiniCal::DayColors(TDayOfWeek Day) const { return Day <= dwSun ? FDayColors[Day] : clBlack; }

// Unlike the other appearance setters here, this one also fires OnChange.
void TMiniCal::SetDayColors(TDayOfWeek Day, TColor Value) {
  if (Day > dwSun) return;
  FDayColors[Day] = Value;
  Layout();
  if (OnChange) OnChange(this);
}

void TMiniCal::SetFirstDayOfWeek(TDayOfWeek Value) {
  if (Value > dwSun) return;
  FFirstDayOfWeek = Value;
  Layout();
}

void TMiniCal::SetIndicateHolidays(bool Value) {
  FIndicateHolidays = Value;
  Layout();
}

// Reloads the default holidays in the new language; FillDefaultHolidays empties the list first, so
// holidays added with AddHoliday or AddRepeatHoliday are dropped.
void TMiniCal::SetLanguage(TLanguage Value) {
  FLanguage = Value;
  FillDefaultHolidays();
  Layout();
}

// Switching on also turns the control's ShowHint on; switching off leaves ShowHint as it is, and
// Layout then sets an empty hint.
void TMiniCal::SetShowHolidayHint(bool Value) {
  FShowHolidayHint = Value;
  if (Value) SetShowHint(true);
  Layout();
}

void TMiniCal::SetShowMovableHolidays(bool Value) {
  FShowMovableHolidays = Value;
  Layout();
}

// ------------------------------------------------------------ holidays

void TMiniCal::AppendHoliday(int32_t ADay, int32_t AMonth, int32_t AYear, const std::string& Caption) {
  // The matrix grows by half its rows at a time; the count says how many are in use.
  if (FHolidayCount >= FHolidays->NrOfRows()) {
    // Example: 16 rows grow to 16 * 3 / 2 + 16 = 40. The product is taken in 64 bits and capped at
    // INT32_MAX.
    const int64_t rows = std::min<int64_t>(int64_t{FHolidays->NrOfRows()} * 3 / 2 + 16, INT32_MAX);
    FHolidays->Resize(3, static_cast<int32_t>(rows));
  }
  // FCaptions holds the caption of matrix row r at index r - 1, so both are filled and cleared
  // together.
  FCaptions.push_back(Caption);
  const int32_t row = FHolidayCount + 1;
  FHolidays->SetElem(1, row, ADay);
  FHolidays->SetElem(2, row, AMonth);
  FHolidays->SetElem(3, row, AYear);
  FHolidayCount = row;
}

void TMiniCal::FillDefaultHolidays() {
  // Rows above FHolidayCount stay in the matrix and are overwritten by later appends.
  FHolidayCount = 0;
  FCaptions.clear();
  const size_t lang = LanguageIndex(FLanguage);
  for (const TFixedHoliday& h : kDefaultHolidays) AppendHoliday(h.Day, h.Month, RepeatingHolidayYear, h.Caption[lang]);
}

void TMiniCal::AddHoliday(int32_t Day, int32_t Mon, int32_t Year, const std::string& Caption) {
  AppendHoliday(Day, Mon, Year, Caption);
  Layout();
}

void TMiniCal::AddRepeatHoliday(int32_t Day, int32_t Mon, const std::string& Caption) {
  AddHoliday(Day, Mon, RepeatingHolidayYear, Caption);
}

void TMiniCal::ClearHolidayList() {
  // The matrix keeps its size; only the count and the captions are reset.
  FHolidayCount = 0;
  FCaptions.clear();
  Layout();
}

bool TMiniCal::RetrieveHoliday(int32_t HDIndex, int32_t& Day, int32_t& Month, int32_t& Year, bool& IsRepeatHDay,
                               std::string& Description) const {
  // HDIndex is 1-based like the matrix rows; outside 1 ... FHolidayCount the outputs are left
  // untouched.
  if (HDIndex < 1 || HDIndex > FHolidayCount) return false;
  Day = FHolidays->Elem(1, HDIndex);
  Month = FHolidays->Elem(2, HDIndex);
  Year = FHolidays->Elem(3, HDIndex);
  IsRepeatHDay = Year == RepeatingHolidayYear;
  Description = FCaptions[static_cast<size_t>(HDIndex - 1)];
  return true;
}

const char* TMiniCal::MovableFeast(int32_t AYear, int32_t AMonth, int32_t ADay) const {
  if (!FShowMovableHolidays || AMonth < 3 || AMonth > 6) return nullptr;
  // days is the date's distance from Easter Sunday. Example 2024: Easter count 31, and 9 May gives
  // 61 + 9 - 31 = 39, Ascension Day.
  const int32_t days = kDaysBeforeMonth[AMonth] + ADay - EasterCount(AYear);
  for (const TMovableFeast& feast : kMovableFeasts)
    if (feast.Offset == days) return feast.Caption[LanguageIndex(FLanguage)];
  return nullptr;
}

bool TMiniCal::CheckHoliday(int32_t Year, int32_t Month, int32_t Day, std::string& Caption) const {
  Caption.clear();
  // List holidays come first and the first matching row wins; a RepeatingHolidayYear row matches
  // any year. A movable feast is reported only for a day with no list holiday.
  for (int32_t row = 1; row <= FHolidayCount; ++row) {
    if (FHolidays->Elem(1, row) != Day || FHolidays->Elem(2, row) != Month) continue;
    const int32_t year = FHolidays->Elem(3, row);
    if (year != RepeatingHolidayYear && year != Year) continue;
    Caption = FCaptions[static_cast<size_t>(row - 1)];
    return true;
  }
  if (const char* feast = MovableFeast(Year, Month, Day)) {
    Caption = feast;
    return true;
  }
  return false;
}

void TMiniCal::CollectMonthHolidays() {
  // Maps a day of the month to its source: a list row number above 0, -1 - f for movable feast f,
  // or 0 for none. Rebuilt on each Paint.
  FMonthHolidays.fill(0);
  if (!FIndicateHolidays) return;
  for (int32_t row = FHolidayCount; row >= 1; --row) {  // backwards: the first row wins
    if (FHolidays->Elem(2, row) != FMonth) continue;
    const int32_t day = FHolidays->Elem(1, row), year = FHolidays->Elem(3, row);
    // Days outside 1 ... 31 are skipped so the index stays in the table; a 31st stored for a
    // shorter month is never read, since DrawDayCell reads only the month's own days.
    if (day >= 1 && day <= 31 && (year == RepeatingHolidayYear || year == FYear)) FMonthHolidays[static_cast<size_t>(day)] = row;
  }
  if (!FShowMovableHolidays || FMonth < 3 || FMonth > 6) return;
  const int32_t easter = EasterCount(FYear);
  for (size_t f = 0; f < std::size(kMovableFeasts); ++f) {
    // The feast's count from the end of February minus the month's start: Ascension 2024 gives 31
    // + 39 - 61 = 9, that is 9 May. Feasts fill only days without a list holiday, matching
    // CheckHoliday's order.
    const int32_t day = easter + kMovableFeasts[f].Offset - kDaysBeforeMonth[FMonth];
    if (day >= 1 && day <= MonthLength(FYear, FMonth) && FMonthHolidays[static_cast<size_t>(day)] == 0)
      FMonthHolidays[static_cast<size_t>(day)] = -1 - static_cast<int32_t>(f);
  }
}

// ------------------------------------------------------------ sizing

void TMiniCal::Resize() {
  // The seven regular cells share the size; the first row and column take
  // the rest (the e of 2 or 5 pixels is the border of the classic control).
  const int64_t line = GridLineWidth();
  // Example with Width 300, line width 1 and Ctl3D on: colWidth is (300 - 7) / 8 = 36, and column
  // 0 gets 300 + 2 - 7 * 38 = 36. Negative sizes, from very small controls, become 0.
  const int64_t e = Ctl3D() ? 2 : 5;
  const int64_t colWidth = (int64_t{Width()} - 7 * line) / 8;
  const int64_t rowHeight = (int64_t{Height()} - 7 * line) / 8;
  SetDefaultColWidth(Clamp32(std::max<int64_t>(colWidth, 0)));
  SetDefaultRowHeight(Clamp32(std::max<int64_t>(rowHeight, 0)));
  SetColWidths(0, Clamp32(std::max<int64_t>(int64_t{Width()} + e - 7 * (colWidth + line + 1), 0)));
  SetRowHeights(0, Clamp32(std::max<int64_t>(int64_t{Height()} + e - 7 * (rowHeight + line + 1), 0)));
  TCustomDrawGrid::Resize();
}

void TMiniCal::Ctl3DChanged() {
  // Resize runs first because its border term depends on Ctl3D.
  Resize();
  TCustomDrawGrid::Ctl3DChanged();
}

// ------------------------------------------------------------ mouse and keys

void TMiniCal::ClickDay(int32_t ACol, int32_t ARow) {
  // With FAutoSwitch a click on a neighbouring month's day selects it there: in March 2024 day -2
  // becomes 29 - 2 = 27 February, and day 33 becomes 2 April. Before January, December's 31 days
  // are used directly.
  int32_t year = FYear, month = FMonth;
  int32_t day = CellDay(ACol, ARow);
  if (FAutoSwitch && day < 1) {
    month = FMonth == 1 ? 12 : FMonth - 1;
    year = FMonth == 1 ? FYear - 1 : FYear;
    day += FMonth == 1 ? 31 : MonthLength(year, month);
  } else if (FAutoSwitch && day > MonthLength(FYear, FMonth)) {
    day -= MonthLength(FYear, FMonth);
    month = FMonth == 12 ? 1 : FMonth + 1;
    year = FMonth == 12 ? FYear + 1 : FYear;
  }
  // Years outside 1 ... 9999 are not looked up and are left to SelectDate. With no valid day, as
  // for a neighbouring cell while FAutoSwitch is off, the date stays and Layout puts the current
  // cell back on it.
  const int32_t length = year >= 1 && year <= 9999 ? MonthLength(year, month) : 31;
  if (day >= 1 && day <= length) SelectDate(year, month, day);
  else Layout();
}

void TMiniCal::ClickNavigation(int32_t ACol) {
  // Columns of row 0, plus column 0 for the today button spanning rows 0 and 1; columns 3 ... 5
  // carry the title and do nothing.
  switch (ACol) {
    case 0: SelectToday(); break;
    case 1: PrevYear(); break;
    case 2: PrevMonth(); break;
    case 6: NextMonth(); break;
    case 7: NextYear(); break;
    default: break;  // the title
  }
}

void TMiniCal::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // self is tested after calls that can run handlers, and the rest is skipped once it reads false.
  const TControlRef self(this);
  if (Button == mbLeft) {
    if (!Focused() && CanFocus()) SetFocus();
    if (!self) return;
    const TGridCoord cell = MouseCoord(X, Y);
    // Remembered for DblClick, so only a double click that began on a day cell is passed on.
    FLastDownOnDay = cell.X >= 1 && cell.Y >= 2;
    if (FLastDownOnDay) ClickDay(cell.X, cell.Y);
    else if (cell.Y == 0 || (cell.X == 0 && cell.Y == 1)) ClickNavigation(cell.X);
  }
  // The grid's own selection and dragging are left out: the current cell
  // always shows the selected date.
  if (self) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMiniCal::DblClick() {
  if (FLastDownOnDay) TCustomDrawGrid::DblClick();
}

void TMiniCal::KeyDown(uint16_t& Key, TShiftState Shift) {
  const TControlRef self(this);
  // OnKeyDown runs first and may clear Key, which suppresses the moves below.
  TCustomControl::KeyDown(Key, Shift);  // OnKeyDown; the grid's cell keys are replaced
  if (!self || Key == 0) return;
  const bool ctrl = (Shift & ShiftBit(ssCtrl)) != 0;
  // Arrows move by a day or a week, Page Up and Page Down by a month (a year with Ctrl), Home to
  // today. Handled keys are consumed by setting them to 0; others are returned unchanged.
  switch (Key) {
    case VK_LEFT: MoveDays(-1); break;
    case VK_RIGHT: MoveDays(1); break;
    case VK_UP: MoveDays(-7); break;
    case VK_DOWN: MoveDays(7); break;
    case VK_PRIOR:
      if (ctrl) PrevYear();
      else PrevMonth();
      break;
    case VK_NEXT:
      if (ctrl) NextYear();
      else NextMonth();
      break;
    case VK_HOME: SelectToday(); break;
    default: return;
  }
  Key = 0;
}

bool TMiniCal::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;  // OnMouseWheel
  // One month per 120 units of delta, at least one: 240 moves two months and 60 moves one. A
  // positive delta goes back in time. A zero delta moves nothing and returns false.
  const int32_t notches = std::max(std::abs(WheelDelta) / 120, 1);
  const TControlRef self(this);
  for (int32_t i = 0; i < notches && self && WheelDelta != 0; ++i) {
    if (WheelDelta > 0) PrevMonth();
    else NextMonth();
  }
  return WheelDelta != 0;
}

// ------------------------------------------------------------ painting

TRect TMiniCal::SpanRect(int32_t C1, int32_t R1, int32_t C2, int32_t R2) const {
  // CellRect may be empty for a cell out of view; then the other corner's rect is used alone.
  const TRect a = CellRect(C1, R1), b = CellRect(C2, R2);
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect(a.Left, a.Top, b.Right, b.Bottom);
}

void TMiniCal::Paint() {
  // The holiday table must be current before the grid paints its cells, since DrawDayCell reads
  // it.
  CollectMonthHolidays();
  TCustomDrawGrid::Paint();
}

namespace {

void CentredText(TCanvas& Canvas, const TRect& R, const std::string& Text) {
  // A clear brush keeps the text from painting a box over the filled cell; the solid style is put
  // back for the next fill.
  Canvas.Brush().SetStyle(bsClear);
  const int64_t x = R.Left + (R.Width() - Canvas.TextWidth(Text)) / 2;
  const int64_t y = R.Top + (R.Height() - Canvas.TextHeight(Text)) / 2;
  Canvas.TextOut(Clamp32(x), Clamp32(y), Text);
  Canvas.Brush().SetStyle(bsSolid);
}

void Fill(TCanvas& Canvas, const TRect& R, TColor Color) {
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Color);
  Canvas.FillRect(R);
}

/// The button look: white along the left and top edge, $686868 along the
/// bottom and right edge, $E6E2E2 and $9CA0A5 one pixel inside.
void DrawButtonFrame(TCanvas& Canvas, const TRect& R) {
  const int32_t l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
  // Rects under 2 pixels wide or high get no frame; under 4 they get only the outer line.
  if (r - l < 2 || b - t < 2) return;
  Fill(Canvas, Rect(l, t, r, t + 1), clWhite);
  Fill(Canvas, Rect(l, t, l + 1, b), clWhite);
  Fill(Canvas, Rect(l, b - 1, r, b), 0x686868);
  Fill(Canvas, Rect(r - 1, t, r, b), 0x686868);
  if (r - l < 4 || b - t < 4) return;
  Fill(Canvas, Rect(l + 1, t + 1, r - 1, t + 2), 0xE6E2E2);
  Fill(Canvas, Rect(l + 1, t + 1, l + 2, b - 1), 0xE6E2E2);
  Fill(Canvas, Rect(l + 1, b - 2, r - 1, b - 1), 0x9CA0A5);
  Fill(Canvas, Rect(r - 2, t + 1, r - 1, b - 1), 0x9CA0A5);
}

}  // namespace

void TMiniCal::DrawNavigationCell(TCanvas& Canvas, const TRect& R, const std::string& Text) {
  Fill(Canvas, R, clBtnFace);
  // The raised frame is drawn only with Ctl3D; otherwise the cell stays flat.
  if (Ctl3D()) DrawButtonFrame(Canvas, R);
  Canvas.Font().SetColor(clBlack);
  CentredText(Canvas, R, Text);
}

std::string TMiniCal::CellText(int32_t ACol, int32_t ARow) const {
  if (ACol < 0 || ACol >= kCols || ARow < 0 || ARow >= kRows) return {};
  if (ARow == 0) {
    switch (ACol) {
      case 1: return "<<";
      case 2: return "<";
      case 5: {
        // The title, month name and year, is drawn by DrawCell across columns 3 ... 5.
        const std::string month = FShowMonthShort ? MonthShort(FLanguage, FMonth) : MonthLong(FLanguage, FMonth);
        return month + " " + std::to_string(FYear);
      }
      case 6: return ">";
      case 7: return ">>";
      default: return {};  // covered by the title and the "today" cell
    }
  }
  if (ARow == 1) {
    if (ACol == 0) return kToday[LanguageIndex(FLanguage)];
    // Column 1 shows FFirstDayOfWeek and the others follow modulo 7, the same index DrawDayCell
    // uses for the day colours.
    return WeekDayShort(FLanguage, (FFirstDayOfWeek + ACol - 1) % 7);
  }
  if (ACol == 0) return std::to_string(RowWeekNumber(ARow));
  const int32_t day = CellDay(ACol, ARow);
  const int32_t length = MonthLength(FYear, FMonth);
  // Days of the neighbouring months; December before January has 31.
  if (day < 1) return std::to_string((FMonth == 1 ? 31 : MonthLength(FYear, FMonth - 1)) + day);
  if (day > length) return std::to_string(day - length);
  return std::to_string(day);
}

void TMiniCal::DrawDayCell(TCanvas& Canvas, int32_t ACol, int32_t ARow, const TRect& R) {
  const int32_t day = CellDay(ACol, ARow);
  const int32_t length = MonthLength(FYear, FMonth);
  // Colours are overridden in order: the weekday background with inactive text, then active text
  // for the month's own days, then holiday colours, then the selected day's, whose background is a
  // mean with the holiday colour when both apply.
  TColor background = FDayColors[(FFirstDayOfWeek + ACol - 1) % 7];
  TColor foreground = FColorInactiveMonth;
  if (day >= 1 && day <= length) {
    foreground = FColorActiveMonth;
    const bool holiday = FMonthHolidays[static_cast<size_t>(day)] != 0;
    if (holiday) {
      background = FColorHolidayBg;
      foreground = FColorHolidayFg;
    }
    if (day == FDay) {
      background = holiday ? MeanColor(FColorSelectedBg, FColorHolidayBg) : FColorSelectedBg;
      foreground = FColorSelectedFg;
    }
  }
  Fill(Canvas, R, background);
  Canvas.Font().SetColor(foreground);
  CentredText(Canvas, R, CellText(ACol, ARow));
  // The today ring goes only on the month's own days, inset 2 pixels, with a clear brush so the
  // fill and the number stay visible.
  if (!FMarkToday || day < 1 || day > length) return;
  uint16_t y = 0, m = 0, d = 0;
  DecodeDate(vexa::Date(), y, m, d);
  if (y != FYear || m != FMonth || d != day) return;
  Canvas.Pen().SetColor(FColorToday);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Ellipse(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
  Canvas.Brush().SetStyle(bsSolid);
}

void TMiniCal::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  (void)AState;
  TCanvas& canvas = Canvas();
  // Row 0 column 5 paints the title over columns 3 ... 5, and row 1 column 0 paints the today
  // button over rows 0 ... 1; row 0's columns 0, 3 and 4 draw nothing of their own and rely on
  // those spans.
  if (ARow == 0 && ACol == 5) {
    DrawNavigationCell(canvas, SpanRect(3, 0, 5, 0), CellText(ACol, ARow));
  } else if (ARow == 0 && ACol != 0 && ACol != 3 && ACol != 4) {
    DrawNavigationCell(canvas, ARect, CellText(ACol, ARow));
  } else if (ARow == 1 && ACol == 0) {
    DrawNavigationCell(canvas, SpanRect(0, 0, 0, 1), CellText(ACol, ARow));
  } else if (ARow == 1) {
    Fill(canvas, ARect, FColorDayIdBg);
    canvas.Font().SetColor(FColorDayIdFg);
    CentredText(canvas, ARect, CellText(ACol, ARow));
  } else if (ACol == 0 && ARow >= 2) {
    Fill(canvas, ARect, FColorWeekNoBg);
    canvas.Font().SetColor(FColorWeekNoFg);
    CentredText(canvas, ARect, CellText(ACol, ARow));
  } else if (ARow >= 2) {
    DrawDayCell(canvas, ACol, ARow, ARect);
  }
}

}  // namespace vexa
