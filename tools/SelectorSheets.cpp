// The sheets of the selectors: March 2024 in English with Easter, the ring
// around today and a selected holiday, and in German with Sunday first; the
// colour selector's dropped list with editable entries on dark and light
// colours and a disabled selector; the mark selector with a selection and
// a highlight, with marks 1 ... 10 hidden, and disabled.

#include "tools/SelectorSheets.h"

#include "controls/Vexa_Colsel.h"
#include "controls/Vexa_MiniCal.h"
#include "controls/Vexa_marksel.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "tools/PlaceControl.h"

namespace {

using namespace vexa;

using tools::Place;

/// Puts the headless wall clock on a date at noon while a sheet is drawn.
class TFixedToday {
public:
  TFixedToday(int32_t Y, int32_t M, int32_t D) : FSaved(TestClock().WallClockMs()) {
    const double days = EncodeDate(Y, M, D) - UnixDateDelta;
    TestClock().SetWallClockMs(static_cast<int64_t>(days) * MSecsPerDay + MSecsPerDay / 2);
  }
  ~TFixedToday() { TestClock().SetWallClockMs(FSaved); }
  TFixedToday(const TFixedToday&) = delete;
  TFixedToday& operator=(const TFixedToday&) = delete;

private:
  int64_t FSaved;
};

void Caption(TForm& Form, int32_t X, int32_t Y, const char* Text) {
  Place<TLabel>(Form, Form, X, Y, 0, 0)->SetCaption(Text);
}

void MiniCalSheet(TBitmap& Picture) {
  const TFixedToday today(2024, 3, 15);
  TForm form(nullptr);
  form.SetBounds(0, 0, 640, 220);
  form.SetColor(clWhite);
  Caption(form, 10, 6, "English, Easter 31 March selected, today 15 March");
  auto* english = Place<TMiniCal>(form, form, 10, 26, 300, 180);
  english->SetDate(EncodeDate(2024, 3, 31));
  Caption(form, 330, 6, "German, Sunday first");
  auto* german = Place<TMiniCal>(form, form, 330, 26, 300, 180);
  german->SetLanguage(lgGerman);
  german->SetFirstDayOfWeek(dwSun);
  german->SetDate(EncodeDate(2024, 3, 20));
  form.Show();
  form.SetActiveControl(nullptr);
  form.PaintTo(Picture);
}

void ColSelSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 420, 340);
  form.SetColor(clWhite);
  Caption(form, 10, 6, "Dropped, editable entries");
  auto* sel = Place<TColSel>(form, form, 10, 24, 180, 21);
  sel->LoadStandardPalette();
  sel->SetDropDownCount(17);
  for (const int32_t slot : {1, 5, 9, 12, 16, 17}) sel->SetColorEditAllowed(slot, true);  // dark and light
  sel->SetSelColor(clNavy);
  Caption(form, 230, 6, "Disabled");
  auto* disabled = Place<TColSel>(form, form, 230, 24, 180, 21);
  disabled->SetSelColor(clTeal);
  disabled->SetEnabled(false);
  form.Show();
  form.SetActiveControl(nullptr);
  sel->SetDroppedDown(true);
  form.PaintTo(Picture);
}

void MarkSelSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 760, 210);
  form.SetColor(clWhite);
  Caption(form, 10, 6, "Mark 9 selected, 20 highlighted");
  auto* plain = Place<TMarkSel>(form, form, 10, 24, 236, 178);
  plain->SetSelected(9);
  Caption(form, 262, 6, "Marks 1 ... 10 hidden");
  auto* hidden = Place<TMarkSel>(form, form, 262, 24, 236, 178);
  for (int32_t mark = 1; mark <= 10; ++mark) hidden->SetMarkVisible(mark, false);
  hidden->SetSelected(11);
  Caption(form, 514, 6, "Disabled");
  auto* disabled = Place<TMarkSel>(form, form, 514, 24, 236, 178);
  disabled->SetSelected(3);
  disabled->SetEnabled(false);
  form.Show();
  form.PaintPending();
  plain->HiLite(20);  // drawn straight on the form's surface
  form.PaintTo(Picture);
}

}  // namespace

namespace vexa::tools {

std::span<const TSheet> SelectorSheets() {
  static const TSheet sheets[] = {
      {"minical.png", MiniCalSheet}, {"colsel.png", ColSelSheet}, {"marksel.png", MarkSelSheet}};
  return sheets;
}

}  // namespace vexa::tools
