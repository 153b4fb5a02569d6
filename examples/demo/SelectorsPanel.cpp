// The demo's window of the selection controls (SelectorsPanel.h).

#include "SelectorsPanel.h"

#include <cstdio>
#include <string>

namespace vexa::demo {

namespace {

template <typename T>
T* Add(TForm& Form, int32_t X, int32_t Y, int32_t W, int32_t H) {
  // Same pattern as the other panels: the form owns the control and is its parent.
  auto* control = new T(&Form);
  control->SetParent(&Form);
  control->SetBounds(X, Y, W, H);
  return control;
}

TLabel* AddLabel(TForm& Form, int32_t X, int32_t Y, const std::string& Text) {
  auto* label = Add<TLabel>(Form, X, Y, 0, 0);
  label->SetCaption(Text);
  return label;
}

/// "2024-05-20 Whit Monday": the calendar's date and its holiday.
std::string DateLine(const TMiniCal& Calendar) {
  char date[16];
  // The 16-byte buffer holds the 10 characters of "2024-05-20" plus the null.
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", Calendar.Year(), Calendar.Month(), Calendar.Day());
  std::string holiday;
  // The holiday name comes back through the out parameter, and the call's return value is ignored.
  // With no holiday, the result is the date alone.
  Calendar.CheckHoliday(Calendar.Year(), Calendar.Month(), Calendar.Day(), holiday);
  return holiday.empty() ? date : std::string(date) + " " + holiday;
}

}  // namespace

TSelectorsPanel BuildSelectorsPanel(TForm& Form) {
  TSelectorsPanel panel;
  Form.SetBounds(630, 40, 520, 420);
  Form.SetCaption("Calendar and selectors");
  Form.SetColor(0x00E8E0D8);
  Form.SetShowHint(true);

  auto* calendar = Add<TMiniCal>(Form, 10, 10, 300, 180);
  calendar->SetDate(EncodeDate(2024, 5, 20));
  // The arguments run day, month, year, so this marks 24 May 2024, four days after the selected
  // date.
  calendar->AddHoliday(24, 5, 2024, "Vexa release day");
  panel.Calendar = calendar;
  panel.DateLabel = AddLabel(Form, 10, 196, DateLine(*calendar));
  calendar->OnChange = [label = panel.DateLabel, calendar](TObject*) { label->SetCaption(DateLine(*calendar)); };

  AddLabel(Form, 330, 10, "Language");
  auto* language = Add<TComboBox>(Form, 330, 28, 170, 21);
  language->SetStyle(csDropDownList);
  language->Items().Assign({"English", "Deutsch", "Français", "Español"});
  language->SetItemIndex(0);
  language->OnChange = [language, calendar](TObject*) {
    // The language is found by adding the item index to lgEnglish. "Deutsch" (index 1) gives
    // lgEnglish + 1, so the list must follow the enum's order.
    calendar->SetLanguage(static_cast<TLanguage>(lgEnglish + language->ItemIndex()));
  };
  panel.Language = language;

  AddLabel(Form, 330, 60, "First weekday");
  auto* firstDay = Add<TComboBox>(Form, 330, 78, 170, 21);
  firstDay->SetStyle(csDropDownList);
  firstDay->Items().Assign({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
  firstDay->SetItemIndex(0);
  firstDay->OnChange = [firstDay, calendar](TObject*) {
    // The index is cast directly to TDayOfWeek, so "Monday" at index 0 must match the enum value
    // 0.
    calendar->SetFirstDayOfWeek(static_cast<TDayOfWeek>(firstDay->ItemIndex()));
  };
  panel.FirstDay = firstDay;

  AddLabel(Form, 330, 110, "Colour (a press on a bar edits it)");
  auto* colors = Add<TColSel>(Form, 330, 128, 170, 21);
  colors->LoadStandardPalette();
  colors->SetAllColorEditFlags();
  colors->SetSelColor(clNavy);
  panel.Colors = colors;

  auto* marks = Add<TMarkSel>(Form, 10, 222, 236, 178);
  marks->SetSelected(3);
  panel.Marks = marks;
  panel.MarkLabel = AddLabel(Form, 262, 230, "Mark 3");
  marks->OnMarkClick = [label = panel.MarkLabel](TObject*, int32_t, int32_t, int32_t Mark) {
    label->SetCaption("Mark " + std::to_string(Mark));
  };

  auto* hide = Add<TButton>(Form, 262, 260, 160, 25);
  hide->SetCaption("Hide marks 1 ... 10");
  hide->OnClick = [hide, marks](TObject*) {
    // Only mark 1 decides whether to hide or show, and all ten marks are then switched together.
    const bool hiding = marks->MarkVisible(1);
    for (int32_t mark = 1; mark <= 10; ++mark) marks->SetMarkVisible(mark, !hiding);
    hide->SetCaption(hiding ? "Show marks 1 ... 10" : "Hide marks 1 ... 10");
  };
  panel.HideMarks = hide;

  colors->OnChange = [colors, marks, calendar](TObject*) {
    marks->SetColorMarks(colors->SelColor());
    calendar->SetColorSelectedBg(colors->SelColor());
  };
  // The handler is called once by hand, because SetSelColor(clNavy) ran before the handler was
  // assigned; this gives the marks and the calendar the starting colour.
  colors->OnChange(colors);
  return panel;
}

}  // namespace vexa::demo
