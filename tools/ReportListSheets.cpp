// The sheets of the report list view: six views side by side (both headers
// with the sort triangle, shading by two rows, selected rows, columns and
// both, a disabled row, a highlighted bold row and column, box and radio
// columns with and without empty boxes and with read-only marks, a password
// column, texts cut at the left and the right, a fixed first column, the
// empty message, the indicator between rows, a disabled view) and the row
// editor with a text field, a combo box, a list, a date picker, a numeric
// field and a read-only field.

#include "tools/ReportListSheets.h"

#include <string>

#include "controls/Vexa_replist.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "tools/PlaceControl.h"

namespace {

using namespace vexa;

using tools::Place;

void Caption(TForm& Form, int32_t X, int32_t Y, const char* Text) {
  Place<TLabel>(Form, Form, X, Y, 0, 0)->SetCaption(Text);
}

/// A view of channels: name, active box, reference radio, value, key.
TReportListView* Channels(TForm& Form, int32_t X, int32_t Y, int32_t Rows) {
  auto* view = Place<TReportListView>(Form, Form, X, Y, 300, 170);
  view->SetNrOfColumns(5);
  view->SetNrOfRows(Rows);
  const char* names[] = {"Channel", "On", "Ref", "Value", "Key"};
  const int32_t widths[] = {80, 34, 34, 80, 60};
  for (int32_t c = 1; c <= 5; ++c) {
    view->SetHeader(c, names[c - 1]);
    view->SetColWidths(c, widths[c - 1]);
  }
  view->SetColumnCheckMode(2, cmBox);
  view->SetColumnCheckMode(3, cmRadio);
  view->SetColumnAlignment(4, taRightJustify);
  view->SetColumnIsPwd(5, true);
  for (int32_t r = 1; r <= Rows; ++r) {
    view->SetElem(1, r, "Thermocouple " + std::to_string(r));
    if (r % 3 != 0) view->SetElem(2, r, " ");
    view->SetElem(3, r, " ");
    view->SetElem(4, r, std::to_string(1000 + r * 37) + ".25 mV");
    view->SetElem(5, r, "k" + std::to_string(r));
  }
  view->SetElemChecked(2, 1, true);
  view->SetElemChecked(3, 2, true);
  return view;
}

void RepListSheet(TBitmap& Picture) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 940, 420);
  form.SetColor(clWhite);

  Caption(form, 10, 4, "Both headers, sorted descending, pattern 2, selections");
  auto* a = Channels(form, 10, 22, 6);
  a->SetCommonHeaderVisible(true);
  a->SetCommonHeader("Thermal rack\nchannels 1-6");
  a->SetCommonHeaderHeight(34);
  a->SetRowColPattern(2);
  a->SetColorSelectedCol(0xD0F0D0);
  a->SetColorSelectedBoth(0x90C090);
  a->Sort(1, -1, false);
  a->SelectRow(2);
  a->SetColumnSelected(4, true);
  a->SetRowEnabled(5, false);

  Caption(form, 320, 4, "Highlight (bold), no empty boxes, read-only marks");
  auto* b = Channels(form, 320, 22, 6);
  b->SetHighLightRow(3);
  b->SetHighLightColumn(1);
  b->SetHighLightBold(true);
  b->SetShowEmptyCheckBoxes(false);
  b->SetCheckMarksReadOnly(true);
  b->Sort(4, -1, true);

  Caption(form, 630, 4, "Cut texts left and right, fixed first column");
  auto* c = Channels(form, 630, 22, 6);
  c->SetColWidths(1, 60);
  c->SetColWidths(4, 52);
  c->SetFixedFirstColumn(true);
  c->SetInterRowIndicatorPos(3);

  Caption(form, 10, 208, "No rows: the empty message");
  auto* d = Channels(form, 10, 226, 0);
  d->SetEmptyMessage("No channels|match the filter");

  Caption(form, 320, 208, "Disabled view");
  auto* e = Channels(form, 320, 226, 4);
  e->SetCommonHeaderVisible(true);
  e->SelectRow(1);
  e->SetEnabled(false);

  Caption(form, 630, 208, "Several rows selected (mode 2)");
  auto* f = Channels(form, 630, 226, 6);
  f->SetRowSelectMode(2);
  f->SetSelectedRows({1, 3, 4});
  f->SetRowColPattern(0);

  form.Show();
  form.SetActiveControl(nullptr);
  form.PaintTo(Picture);
}

void RowEditorSheet(TBitmap& Picture) {
  TForm owner(nullptr);
  owner.SetBounds(0, 0, 300, 200);
  auto* view = Place<TReportListView>(owner, owner, 0, 0, 300, 200);
  view->SetNrOfColumns(6);
  view->SetNrOfRows(3);
  const char* names[] = {"Channel", "Sensor", "Range", "Calibrated", "Gain", "Key"};
  const char* formats[] = {"[s][160]", "[c][140]Pt100|Pt1000|Type K|", "[l:3][100]1 V|10 V|100 V",
                           "[dddd, dd MMM yyyy][160]Mon, 01 Jan 2024", "[f][100]", "[#s][100]"};
  for (int32_t col = 1; col <= 6; ++col) {
    view->SetHeader(col, names[col - 1]);
    view->SetColumnFormat(col, formats[col - 1]);
  }
  view->SetElem(1, 2, "Thermocouple 2");
  view->SetElem(3, 2, "10 V");
  view->SetElem(4, 2, "Thu, 29 Feb 2024");
  view->SetElem(5, 2, "1.25");
  view->SetElem(6, 2, "k2");
  owner.Show();
  const TModalHandler saved = SetModalHandler([&Picture](TForm& Form) {
    Form.PaintTo(Picture);
    Form.SetModalResult(mrCancel);
  });
  view->EditRowEntries(2, 0, 0);
  SetModalHandler(saved);
}

}  // namespace

namespace vexa::tools {

std::span<const TSheet> ReportListSheets() {
  static const TSheet sheets[] = {{"replist.png", RepListSheet}, {"roweditor.png", RowEditorSheet}};
  return sheets;
}

}  // namespace vexa::tools
