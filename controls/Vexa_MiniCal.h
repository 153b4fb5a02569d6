#pragma once
/// @file
/// TMiniCal: a month calendar on a draw grid of 8 x 8 cells: a navigation
/// row, a row of weekday names, six week rows with ISO week numbers, and
/// holidays (a list of fixed and yearly days plus the feasts that move with
/// Easter) in English, German, French or Spanish. Clicking a day selects it.
///
/// Cells (column c, row r): row 0 holds "<<" (c = 1, previous year), "<"
/// (c = 2, previous month), the title across columns 3 ... 5, ">" and ">>";
/// the cell (0, 1), drawn across rows 0 and 1, holds the word for "today";
/// row 1 the weekday names from FirstDayOfWeek on; column 0 of rows 2 ... 7
/// the ISO week number of the month's first day plus 7 (r - 2) days; the
/// day cells (c >= 1, r >= 2) the day 7 (r - 2) + c - 1 + MonthOffset, where
/// days below 1 and beyond the month's length belong to the neighbouring
/// months and are drawn in ColorInactiveMonth.
///
/// Every date the calendar can select lies in 0001-01-01 ... 9999-12-31.
/// A step, click, key or setter that would leave that range, and a Month or
/// Day of 0, raises EConvertError "Invalid argument to date encode" and
/// changes nothing (no OnChange); from a click or a key the error goes to
/// Application().HandleException.
///
/// Keys: the arrows move by one day or one week, Page Up / Page Down by a
/// month (with Ctrl by a year), Home selects today; the wheel moves by a
/// month per notch. Each selects like a click.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_intmatrix.h"
#include "platform/Vexa_dateutils.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// Days of the week, Monday first.
enum TDayOfWeek : uint8_t { dwMon, dwTue, dwWed, dwThu, dwFri, dwSat, dwSun };
/// Background colour of the day cells per weekday.
using TDayColors = std::array<TColor, 7>;

/// The year value of a holiday that repeats every year.
inline constexpr int32_t RepeatingHolidayYear = -99999;

/// Easter Sunday of the Gregorian calendar (Gauss's rule in Lichtenberg's
/// form): month 3 and day 22 ... 31, or month 4 and day 1 ... 25. Computed
/// in 64 bits with truncating division, so every int32 year gives a result
/// without overflow (meaningful for 1583 on).
VEXA_API void CalcEasterSunday(int32_t Year, int32_t& Day, int32_t& Month);

/// The month calendar (default size 300 x 180).
class VEXA_API TMiniCal : public TCustomDrawGrid {
public:
  /// 300 x 180, today selected, the English default holidays.
  explicit TMiniCal(TComponent* AOwner);
  ~TMiniCal() override;

  // The selected date.
  /// The selected date-time (only its date counts).
  TDateTime Date() const { return FDate; }
  /// Selects the date of Value, recomputes the layout and fires OnChange;
  /// EConvertError for a value no calendar holds.
  void SetDate(TDateTime Value);
  /// Day of the selected date (1 ... 31).
  int32_t Day() const { return FDay; }
  /// Month of the selected date (1 ... 12).
  int32_t Month() const { return FMonth; }
  /// Year of the selected date (1 ... 9999).
  int32_t Year() const { return FYear; }
  /// Ignores negative values and values beyond the month's length; 0 raises.
  void SetDay(int32_t Value);
  /// Ignores negative values and values above 12; 0 raises. The day is
  /// limited to the new month's length.
  void SetMonth(int32_t Value);
  /// Ignores negative values; 0 and years past 9999 raise. The day is
  /// limited to the month's length (29 February becomes 28).
  void SetYear(int32_t Value);
  /// Steps of the navigation cells: a month back or on (the day limited to
  /// the new month's length), a year back or on (29 February first becomes
  /// 28), and the month's last day.
  ///@{
  void PrevMonth();
  void NextMonth();
  void PrevYear();
  void NextYear();
  void LastDayOfMonth();
  ///@}

  // Holidays.
  /// Appends a holiday on one date (Year) or, with RepeatingHolidayYear,
  /// every year; the layout is recomputed.
  void AddHoliday(int32_t Day, int32_t Mon, int32_t Year, const std::string& Caption);
  /// Appends a holiday on that day and month of every year.
  void AddRepeatHoliday(int32_t Day, int32_t Mon, const std::string& Caption);
  /// Empties the holiday list (the movable feasts stay) and recomputes the layout.
  void ClearHolidayList();
  /// Number of holidays in the list.
  int32_t NumHolidays() const { return FHolidayCount; }
  /// Holiday HDIndex (1-based); false, with the arguments unchanged,
  /// outside 1 ... NumHolidays.
  bool RetrieveHoliday(int32_t HDIndex, int32_t& Day, int32_t& Month, int32_t& Year, bool& IsRepeatHDay,
                       std::string& Description) const;
  /// Whether a date is a holiday: the first list entry of that day and
  /// month whose year matches (or repeats) gives the caption; otherwise,
  /// with ShowMovableHolidays, the feasts 0, 1, 39, 49, 50 and 60 days
  /// after Easter Sunday in March ... June. Caption is cleared first.
  bool CheckHoliday(int32_t Year, int32_t Month, int32_t Day, std::string& Caption) const;

  // Looks.
  /// A click on a greyed day of a neighbouring month selects it there (default
  /// true; without it such a click does nothing).
  ///@{
  bool AutoSwitch() const { return FAutoSwitch; }
  void SetAutoSwitch(bool Value) { FAutoSwitch = Value; }
  ///@}
  /// Text colour of the shown month's days (default clBlack).
  ///@{
  TColor ColorActiveMonth() const { return FColorActiveMonth; }
  void SetColorActiveMonth(TColor Value) { SetLook(FColorActiveMonth, Value); }
  ///@}
  /// Text colour of the neighbouring months' days (default clSilver).
  ///@{
  TColor ColorInactiveMonth() const { return FColorInactiveMonth; }
  void SetColorInactiveMonth(TColor Value) { SetLook(FColorInactiveMonth, Value); }
  ///@}
  /// Background of the week numbers (default clSilver).
  ///@{
  TColor ColorWeekNoBg() const { return FColorWeekNoBg; }
  void SetColorWeekNoBg(TColor Value) { SetLook(FColorWeekNoBg, Value); }
  ///@}
  /// Text colour of the week numbers (default clBlack).
  ///@{
  TColor ColorWeekNoFg() const { return FColorWeekNoFg; }
  void SetColorWeekNoFg(TColor Value) { SetLook(FColorWeekNoFg, Value); }
  ///@}
  /// Background of the weekday names (default clSilver).
  ///@{
  TColor ColorDayIdBg() const { return FColorDayIdBg; }
  void SetColorDayIdBg(TColor Value) { SetLook(FColorDayIdBg, Value); }
  ///@}
  /// Text colour of the weekday names (default clBlack).
  ///@{
  TColor ColorDayIdFg() const { return FColorDayIdFg; }
  void SetColorDayIdFg(TColor Value) { SetLook(FColorDayIdFg, Value); }
  ///@}
  /// Background of the selected day (on a holiday the mean of this and
  /// ColorHolidayBg), default 0xD0A040.
  ///@{
  TColor ColorSelectedBg() const { return FColorSelectedBg; }
  void SetColorSelectedBg(TColor Value) { SetLook(FColorSelectedBg, Value); }
  ///@}
  /// Text colour of the selected day (default clWhite).
  ///@{
  TColor ColorSelectedFg() const { return FColorSelectedFg; }
  void SetColorSelectedFg(TColor Value) { SetLook(FColorSelectedFg, Value); }
  ///@}
  /// Background of the shown month's holidays (default 0x9BD8F1).
  ///@{
  TColor ColorHolidayBg() const { return FColorHolidayBg; }
  void SetColorHolidayBg(TColor Value) { SetLook(FColorHolidayBg, Value); }
  ///@}
  /// Text colour of the shown month's holidays (default 0x0000C0).
  ///@{
  TColor ColorHolidayFg() const { return FColorHolidayFg; }
  void SetColorHolidayFg(TColor Value) { SetLook(FColorHolidayFg, Value); }
  ///@}
  /// Colour of the ring around today's date (default clRed).
  ///@{
  TColor ColorToday() const { return FColorToday; }
  void SetColorToday(TColor Value) { SetLook(FColorToday, Value); }
  ///@}
  /// Background of the day cells of a weekday. Reading has no effects;
  /// writing recomputes the layout, fires OnChange and repaints.
  ///@{
  TColor DayColors(TDayOfWeek Day) const;
  void SetDayColors(TDayOfWeek Day, TColor Value);
  ///@}
  /// Weekday of the first day column (default dwMon); values beyond dwSun are
  /// ignored; the layout is recomputed.
  ///@{
  TDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TDayOfWeek Value);
  ///@}
  /// Draws the shown month's holidays in their colours and lets the hint show
  /// them (default true).
  ///@{
  bool IndicateHolidays() const { return FIndicateHolidays; }
  void SetIndicateHolidays(bool Value);
  ///@}
  /// Names, default holidays, feasts and the word for "today": ordinals
  /// 1 English, 2 German, 3 French, 4 Spanish; others give English. Setting
  /// it rebuilds the default holiday list (holidays added before are gone).
  ///@{
  TLanguage Language() const { return FLanguage; }
  void SetLanguage(TLanguage Value);
  ///@}
  /// A ring in ColorToday around today's date.
  ///@{
  bool MarkToday() const { return FMarkToday; }
  void SetMarkToday(bool Value) { SetLook(FMarkToday, Value); }
  ///@}
  /// The hint shows the selected day's holiday; switching it on also
  /// switches ShowHint on.
  ///@{
  bool ShowHolidayHint() const { return FShowHolidayHint; }
  void SetShowHolidayHint(bool Value);
  ///@}
  /// Abbreviated month names in the title.
  ///@{
  bool ShowMonthShort() const { return FShowMonthShort; }
  void SetShowMonthShort(bool Value) { SetLook(FShowMonthShort, Value); }
  ///@}
  /// Counts the feasts that move with Easter as holidays (default true).
  ///@{
  bool ShowMovableHolidays() const { return FShowMovableHolidays; }
  void SetShowMovableHolidays(bool Value);
  ///@}

  /// Day number of the first day cell (column 1, row 2) relative to the
  /// month: 1 - 7 ... 1.
  int32_t MonthOffset() const { return FMonthOffset; }
  /// The day number a cell shows (see the file comment); 0 for other cells.
  int32_t CellDay(int32_t ACol, int32_t ARow) const;
  /// The ISO week number shown in a week row (2 ... 7).
  int32_t RowWeekNumber(int32_t ARow) const;
  /// The text a cell shows ("" for the cells covered by the title and the
  /// "today" cell, and outside the grid).
  std::string CellText(int32_t ACol, int32_t ARow) const;

  /// Fires when a date is selected.
  TNotifyEvent OnChange;

protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
  void Paint() override;
  void Resize() override;
  void Ctl3DChanged() override;
  /// Takes the focus; a left press on a day cell selects that day, on a
  /// navigation cell or "today" steps or selects today.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Fires OnDblClick only when the press before it was on a day cell.
  void DblClick() override;
  /// Moves the selection by the keys listed at the top of this header (after OnKeyDown).
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;

private:
  template <typename T>
  void SetLook(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  /// Selects a date after checking it (EConvertError otherwise, nothing changed).
  void SelectDate(int32_t AYear, int32_t AMonth, int32_t ADay);
  /// Stores a checked date, lays out and fires OnChange.
  void Commit(TDateTime Value, int32_t AYear, int32_t AMonth, int32_t ADay);
  /// Selects the day Days after the selected one.
  void MoveDays(int64_t Days);
  void SelectToday();
  /// Month offset, focus cell and hint; then a repaint.
  void Layout();
  void FillDefaultHolidays();
  void AppendHoliday(int32_t ADay, int32_t AMonth, int32_t AYear, const std::string& Caption);
  /// The captions of the shown month's days (1 ... 31), one pass over the list.
  void CollectMonthHolidays();
  /// Caption of a movable feast on a date, or nullptr.
  const char* MovableFeast(int32_t AYear, int32_t AMonth, int32_t ADay) const;
  void ClickDay(int32_t ACol, int32_t ARow);
  void ClickNavigation(int32_t ACol);
  void DrawNavigationCell(TCanvas& Canvas, const TRect& R, const std::string& Text);
  void DrawDayCell(TCanvas& Canvas, int32_t ACol, int32_t ARow, const TRect& R);
  /// A cell or a block of cells from (C1, R1) to (C2, R2), lines between them included.
  TRect SpanRect(int32_t C1, int32_t R1, int32_t C2, int32_t R2) const;

  TDateTime FDate = 0;
  int32_t FYear = 1900, FMonth = 1, FDay = 1;
  int32_t FMonthOffset = 0;
  bool FLastDownOnDay = false;

  // The holiday list: rows of (day, month, year); the matrix keeps room
  // for more rows than are in use.
  std::unique_ptr<TIntMatrix> FHolidays;
  std::vector<std::string> FCaptions;
  int32_t FHolidayCount = 0;
  // Filled by each paint: list row (1-based) or -1 - feast index, 0 for none.
  std::array<int32_t, 32> FMonthHolidays{};

  bool FAutoSwitch = true;
  TColor FColorActiveMonth = clBlack;
  TColor FColorInactiveMonth = clSilver;
  TColor FColorWeekNoBg = clSilver;
  TColor FColorWeekNoFg = clBlack;
  TColor FColorDayIdBg = clSilver;
  TColor FColorDayIdFg = clBlack;
  TColor FColorSelectedBg = 0xD0A040;
  TColor FColorSelectedFg = clWhite;
  TColor FColorHolidayBg = 0x9BD8F1;
  TColor FColorHolidayFg = 0x0000C0;
  TColor FColorToday = clRed;
  TDayColors FDayColors{0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xBBDDEE, 0xCCEEFF};
  TDayOfWeek FFirstDayOfWeek = dwMon;
  bool FIndicateHolidays = true;
  TLanguage FLanguage = lgEnglish;
  bool FMarkToday = true;
  bool FShowHolidayHint = true;
  bool FShowMonthShort = true;
  bool FShowMovableHolidays = true;
};

}  // namespace vexa
