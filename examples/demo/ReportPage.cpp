// The window "Report list" of the demo.

#include "ReportPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Vexa_dateutils.h"
#include "platform/ui/Vexa_input.h"

namespace vexa::demo {

namespace {

// Both FillSampleChannels and the initial status count use this row count.
constexpr int32_t kChannels = 200;
// A bare file name, so Save and Reload read and write it in the current working directory.
constexpr char kXmlFile[] = "vexa_demo_report.xml";
// The same ID is set on the view and passed to both SaveAsXMLFile and LoadFromXMLFile.
constexpr char kDataID[] = "demo";

// Creates the control with the form as owner, puts it on the form and places it. The caller keeps
// only a raw pointer; the form owns the control.
template <class T>
T* Put(TForm& Form, int32_t X, int32_t Y, int32_t W, int32_t H) {
  auto* control = new T(&Form);
  control->SetParent(&Form);
  control->SetBounds(X, Y, W, H);
  return control;
}

// Formats with a fixed number of decimals; Fixed(36.66154, 3) gives "36.662".
std::string Fixed(double Value, int Decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
  return text;
}

/// A key of eight letters and digits from a small congruential sequence (so
/// that the sample is the same on every run).
std::string SampleKey(uint32_t& State) {
  // State is passed in and out, so each call continues the sequence from where the last one
  // stopped. The alphabet has 57 characters; sizeof minus one leaves out the terminating null.
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  std::string key;
  for (int i = 0; i < 8; ++i) {
    State = State * 1103515245u + 12345u;
    // Bits 16 and up of the new state, taken modulo 57, pick each character.
    key += alphabet[(State >> 16) % (sizeof alphabet - 1)];
  }
  return key;
}

// Reads three counts from the view and writes them into one line, so any change to the rows, the
// selection or the filter needs a call here.
void UpdateStatus(const TReportPage& Page) {
  const TReportListView& view = *Page.View;
  Page.Status->SetCaption(std::to_string(view.NrOfRows()) + " rows, " + std::to_string(view.NumSelectedRows()) +
                          " selected, " + std::to_string(view.NumEnabledRows()) + " match the filter");
}

void ApplyFilter(const TReportPage& Page) {
  const TFilterMode modes[] = {fmSimple, fmBoolean, fmGrep};
  // When no item is chosen, ItemIndex gives -1; the clamp maps that to simple mode.
  const int32_t index = std::clamp(Page.FilterMode->ItemIndex(), 0, 2);
  // Passes on the view's last sort column and order, so filtering keeps the current sort.
  Page.View->FilterAndSort(Page.Filter->Text(), {}, true, modes[index], Page.View->LastSortColumn(),
                           Page.View->LastSortOrder());
  UpdateStatus(Page);
}

/// Copies the rows from the first to the last selected one.
void CopySelected(const TReportPage& Page) {
  const TIntArray rows = Page.View->GetSelectedRows();
  if (rows.empty()) return;
  // Copies one block from column 1 to the last column, between the first and last selected rows.
  // If rows {2, 3, 5} are selected, row 4 is copied as well. With no selection, nothing is copied.
  Page.View->CopyToClipBoard(1, rows.front(), Page.View->NrOfColumns(), rows.back(), true, true);
}

}  // namespace

void FillSampleChannels(TReportListView& View) {
  const char* units[] = {"mV", "degC", "bar", "Hz"};
  View.SetSuppressPaint(true);
  View.SetNrOfColumns(7);
  View.SetNrOfRows(kChannels);
  const char* names[] = {"Channel", "Active", "Ref", "Value", "Unit", "Calibrated", "Key"};
  const char* formats[] = {"[s][120]", "", "", "[f][100]", "[l:4][80]mV|degC|bar|Hz", "[dyyyy-MM-dd][120]",
                           "[s][100]$pwd$8"};
  const int32_t widths[] = {90, 52, 40, 90, 50, 96, 80};
  for (int32_t c = 1; c <= 7; ++c) {
    View.SetHeader(c, names[c - 1]);
    View.SetColumnFormat(c, formats[c - 1]);
    View.SetColWidths(c, widths[c - 1]);
  }
  View.SetColumnAlignment(4, taRightJustify);
  View.SetColumnIsPwd(7, true);
  // The fixed seed makes the keys in column 7 the same on every run.
  uint32_t state = 2024;
  const TDateTime first = EncodeDate(2024, 1, 1);
  for (int32_t r = 1; r <= kChannels; ++r) {
    char name[16];
    std::snprintf(name, sizeof name, "CH-%03d", r);
    View.SetElem(1, r, name);
    View.SetElem(2, r, r % 3 != 0 ? "X" : " ");
    View.SetElem(3, r, r == 1 ? "X" : " ");
    View.SetElem(4, r, Fixed(100 * std::sin(r * 0.37) + r * 0.5, 3));
    // Row 1 gets "degC" and row 4 gets "mV".
    View.SetElem(5, r, units[r % 4]);
    // The day offset wraps within 365 days: row 1 gets offset 7, and row 53 gets 371 % 365 = 6.
    View.SetElem(6, r, FormatPickerDateTime("yyyy-MM-dd", first + (r * 7) % 365));
    View.SetElem(7, r, SampleKey(state));
  }
  // The marks were stored as text: columns 2 and 3 become check columns.
  View.SetColumnCheckMode(2, cmBox);
  View.SetColumnCheckMode(3, cmRadio);
  for (int32_t r = 1; r <= kChannels; ++r) {
    View.SetElemChecked(2, r, r % 3 != 0);
    // Column 3 is a radio column, and only row 1 is checked as the reference.
    if (r == 1) View.SetElemChecked(3, r, true);
  }
  View.SetSuppressPaint(false);
}

TReportPage BuildReportPage(TForm& Form) {
  TReportPage page;
  Form.SetBounds(640, 40, 720, 520);
  Form.SetCaption("Report list");
  Form.SetColor(0x00F4F0EC);

  Put<TLabel>(Form, 10, 14, 40, 17)->SetCaption("Filter:");
  page.Filter = Put<TEdit>(Form, 52, 10, 160, 23);
  page.FilterMode = Put<TComboBox>(Form, 218, 10, 90, 23);
  page.FilterMode->SetStyle(csDropDownList);
  page.FilterMode->Items().Assign({"simple", "Boolean", "grep"});
  page.FilterMode->SetItemIndex(0);
  page.Copy = Put<TButton>(Form, 320, 8, 90, 27);
  page.Copy->SetCaption("Copy rows");
  page.Save = Put<TButton>(Form, 414, 8, 90, 27);
  page.Save->SetCaption("Save XML");
  page.Load = Put<TButton>(Form, 508, 8, 90, 27);
  page.Load->SetCaption("Reload XML");
  page.Remove = Put<TButton>(Form, 602, 8, 108, 27);
  page.Remove->SetCaption("Remove selected");

  // The view has to exist before FillSampleChannels and the status update run on it.
  page.View = Put<TReportListView>(Form, 10, 44, 700, 440);
  TReportListView* view = page.View;
  view->SetName("Channels");
  view->SetRowSelectMode(2);
  view->SetCommonHeaderVisible(true);
  view->SetCommonHeader("Sample channels of the thermal rack\nclick a header to sort, double-click a row to edit it");
  view->SetCommonHeaderHeight(36);
  view->SetColumnHeadersHeight(22);
  view->SetEmptyMessage("No channels left|reload the list to get them back");
  FillSampleChannels(*view);
  view->SetDataID(kDataID);

  // Status must be assigned before UpdateStatus, which dereferences it. The lambdas below also
  // copy page by value, so any field set after a capture would stay null inside that copy.
  page.Status = Put<TLabel>(Form, 10, 492, 700, 17);
  UpdateStatus(page);

  view->OnSelectedChange = [page](TObject*) { UpdateStatus(page); };
  view->OnDblClick = [view](TObject*) {
    const TPoint p = view->ScreenToClient(CursorPos());
    const TGridCoord cell = view->MouseCell(p.X, p.Y);
    // Row 0 is the header row, so a double click there does not open the editor.
    if (cell.Y > 0) view->EditRowEntries(cell.Y, 200, 200);
  };
  page.Filter->OnChange = [page](TObject*) { ApplyFilter(page); };
  page.FilterMode->OnChange = [page](TObject*) { ApplyFilter(page); };
  page.Copy->OnClick = [page](TObject*) { CopySelected(page); };
  page.Save->OnClick = [page](TObject*) {
    // Only a failure is reported; after a successful save the status line is left as it was.
    if (!page.View->SaveAsXMLFile(kXmlFile, kDataID)) page.Status->SetCaption(std::string("Cannot write ") + kXmlFile);
  };
  page.Load->OnClick = [page](TObject*) {
    if (page.View->LoadFromXMLFile(kXmlFile, kDataID)) {
      // Loading replaces the rows, so the counts are read again.
      UpdateStatus(page);
    } else {
      page.Status->SetCaption(std::string("Cannot read ") + kXmlFile);
    }
  };
  page.Remove->OnClick = [page](TObject*) {
    page.View->RemoveSelectedRows();
    UpdateStatus(page);
  };
  return page;
}

}  // namespace vexa::demo
