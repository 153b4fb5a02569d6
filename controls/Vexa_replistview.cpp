// TReportListView: construction, properties, dimensions and the grid
// geometry, structure, column widths, selection and enabling.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "platform/graphics/Vexa_colors.h"

namespace vexa {

namespace {

// Bit of a column's attribute byte in the data that marks the column selected; SetColumnSelected,
// SetAllColBits and SelectColumn set or clear it and leave the other bits alone.
constexpr uint8_t kColSelected = 0x80;
constexpr char sFailedToInitialize[] = "\": failed to initialize table editor (out of memory)";

// Saturates instead of wrapping, so 3000000000 becomes INT32_MAX. Callers add counts and widths in
// int64_t first and narrow here, so a header count plus a huge row count, or a width plus Addon,
// cannot overflow.
int32_t ClampToInt32(int64_t Value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------- bulk operations

TReportListView::TBulk::TBulk(TReportListView& View) : FView(View), FWasSuppressed(View.FSuppressPaint) {
  // While a TBulk lives, painting is off and the data's change callback skips OnChange, so a loop
  // of many cell or attribute writes repaints once. The earlier suppress state is kept, so nested
  // scopes restore correctly.
  FView.FSuppressPaint = true;
  ++FView.FMuteDataChange;
}

TReportListView::TBulk::~TBulk() {
  // The saved state is restored rather than false, so a view whose window does not exist yet stays
  // suppressed; Invalidate runs even when nothing changed.
  --FView.FMuteDataChange;
  FView.FSuppressPaint = FWasSuppressed;
  FView.Invalidate();
}

// ---------------------------------------------------------------- life

TReportListView::TReportListView(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
  // Flag vectors get six slots, slot 0 unused plus data columns 1..5; FColOrder has one 0-based
  // entry per column. Allocation and data errors both become one EVexaRepListError, so
  // construction fails with a single error type.
  try {
    FData = new TRLData(this);
    FData->SetNrOfColumns(5);
    FData->SetNrOfRows(4);
    FAlignment.assign(6, taLeftJustify);
    FEditable.assign(6, false);
    FIsPwd.assign(6, false);
    FColOrder = {0, 1, 2, 3, 4};
  } catch (const std::bad_alloc&) {
    throw EVexaRepListError(ComponentMessage(*this, sFailedToInitialize));
  } catch (const EVexaRLDataError&) {
    throw EVexaRepListError(ComponentMessage(*this, sFailedToInitialize));
  }
  // Grid setup comes after the data exists because UpdateGridRows and HeaderRows read FData and
  // the header flags.
  SetColCount(5);
  SetFixedCols(0);
  SetOptions(GridOptionBit(goFixedVertLine) | GridOptionBit(goFixedHorzLine) | GridOptionBit(goColSizing) |
             GridOptionBit(goRowSelect) | GridOptionBit(goThumbTracking));
  UpdateGridRows();
  // Scrolls to the first data row; with only the column headers shown, HeaderRows is 1, so grid
  // row 1.
  TCustomGrid::SetTopRow(HeaderRows());
  SetDoubleBuffered(true);
  // The data's callbacks are connected only after the sizing above, so they are not active while
  // the data is first sized.
  ConnectData();
}

TReportListView::~TReportListView() {
  // FData is nulled first, so SyncWithData returns early if called during teardown. The callbacks,
  // which capture this, are cleared before the data is deleted.
  TRLData* data = FData;
  FData = nullptr;
  if (data) {
    data->OnChange = nullptr;
    data->OnPercentDone = nullptr;
    data->OnBeforeSortExchange = nullptr;
    data->OnBeforeHTMLExport = nullptr;
    delete data;
  }
}

void TReportListView::ConnectData() {
  // Each data change first resizes flags, order and grid counts. Only the OnChange notification is
  // muted by TMuteChange or TBulk, so grid geometry follows even muted changes.
  FData->OnChange = [this](TObject*) {
    SyncWithData();
    if (FMuteDataChange > 0) return;
    Changed();
  };
  // The other callbacks forward to the view's events with the view as sender, and do nothing when
  // no handler is set.
  FData->OnPercentDone = [this](TObject*, int32_t Percent) {
    if (OnPercentDone) OnPercentDone(this, Percent);
  };
  FData->OnBeforeSortExchange = [this](TObject*, int32_t Row1, int32_t Row2) {
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, Row1, Row2);
  };
  FData->OnBeforeHTMLExport = [this](TObject*, std::string& Text, int32_t Col, int32_t Row) {
    if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, Text, Col, Row);
  };
}

void TReportListView::CreateWnd() {
  TCustomDrawGrid::CreateWnd();
  // FSuppressPaint starts true, so nothing paints until the window exists; clearing it here
  // triggers the first repaint.
  SetSuppressPaint(false);
}

void TReportListView::NoMemory() const {
  // [[noreturn]]; used inside catch blocks to turn a data error into the view's out-of-memory
  // error.
  throw EVexaRepListError(ComponentMessage(*this, sNotEnoughMemoryOnHeap));
}

void TReportListView::Changed() {
  // For contents and column properties; ChangedSetup is for dimensions, widths and the empty
  // message, SelectedChanged for selection and enabling.
  Invalidate();
  if (OnChange) OnChange(this);
}

void TReportListView::ChangedSetup() {
  Invalidate();
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SelectedChanged() {
  Invalidate();
  if (OnSelectedChange) OnSelectedChange(this);
}

// ---------------------------------------------------------------- grid geometry

void TReportListView::SyncWithData() {
  // The data's OnChange can reach this while the view is being destroyed; a null FData means there
  // is nothing to sync.
  if (!FData) return;
  const int32_t cols = NrOfColumns();
  // Flags are indexed by data column 1..cols with slot 0 unused, hence cols + 1. Resize keeps
  // existing slots: going from 5 to 7 columns keeps 1..5 and adds defaults at 6 and 7.
  const auto want = static_cast<size_t>(cols) + 1;
  if (FAlignment.size() != want) {
    FAlignment.resize(want, taLeftJustify);
    FEditable.resize(want, false);
    FIsPwd.resize(want, false);
  }
  // Any change in count discards a custom display order, since an entry could name a column that
  // no longer exists.
  if (FColOrder.size() != static_cast<size_t>(cols)) ResetColumnOrder();
  UpdateGridCols();
  UpdateGridRows();
}

void TReportListView::ResetColumnOrder() {
  FColOrder.resize(static_cast<size_t>(NrOfColumns()));
  for (size_t i = 0; i < FColOrder.size(); ++i) FColOrder[i] = static_cast<int32_t>(i);
}

void TReportListView::UpdateGridCols() {
  // The grid keeps at least one column even when the list has none.
  const int32_t want = std::max(1, NrOfColumns());
  const int32_t old = ColCount();
  if (want != old) {
    // The old last column's width is read before SetColCount and copied to each added grid column.
    const int32_t lastWidth = TCustomGrid::ColWidths(old - 1);
    // Fixed columns are cleared before shrinking when they would reach the new count.
    if (FixedCols() >= want) SetFixedCols(0);
    SetColCount(want);
    for (int32_t g = old; g < want; ++g) TCustomGrid::SetColWidths(g, lastWidth);
  }
  // The first column is fixed only on request and only with at least two columns, so a single
  // column is never fixed.
  const int32_t fixed = FFixedFirstColumn && want > 1 ? 1 : 0;
  if (FixedCols() != fixed) SetFixedCols(fixed);
}

void TReportListView::UpdateGridRows() {
  const int32_t h = HeaderRows();
  // Header rows plus data rows, with at least one body row: h=2 with 0 rows gives 3, h=1 with 4
  // rows gives 5.
  const int32_t want = ClampToInt32(std::max<int64_t>(int64_t{h} + NrOfRows(), int64_t{h} + 1));
  if (RowCount() != want) SetRowCount(want);
  if (FixedRows() != h) SetFixedRows(h);
  // Reapplied each time, because a change in header visibility moves which grid rows are headers.
  ApplyHeaderHeights();
}

void TReportListView::ApplyHeaderHeights() {
  // Rows 0 and 1 are always set. With both headers they take the two header heights; with one, row
  // 0 takes that header's height and row 1 the default; with none, both take the default.
  const int32_t rowHeight = DefaultRowHeight();
  if (FCommonHeaderVisible && FColumnHeadersVisible) {
    SetRowHeights(0, FCommonHeaderHeight);
    SetRowHeights(1, FColumnHeadersHeight);
  } else {
    const int32_t first = FCommonHeaderVisible    ? FCommonHeaderHeight
                          : FColumnHeadersVisible ? FColumnHeadersHeight
                                                  : rowHeight;
    SetRowHeights(0, first);
    SetRowHeights(1, rowHeight);
  }
}

int32_t TReportListView::DataCol(int32_t g) const {
  // Positions outside the order give 0. With FColOrder {2,0,1}, g=0 gives data column 3.
  if (g < 0 || static_cast<size_t>(g) >= FColOrder.size()) return 0;
  return FColOrder[static_cast<size_t>(g)] + 1;
}

int32_t TReportListView::GridCol(int32_t c) const {
  // Linear inverse of DataCol: with {2,0,1}, c=3 gives g=0; -1 when c is not in the order.
  for (size_t g = 0; g < FColOrder.size(); ++g)
    if (FColOrder[g] == c - 1) return static_cast<int32_t>(g);
  return -1;
}

const std::string& TReportListView::Stored(int32_t c, int32_t r) const {
  // A function-local static empty string, so the returned reference stays valid for cells outside
  // the list.
  static const std::string empty;
  if (!ValidCol(c) || !ValidRow(r)) return empty;
  return FData->StoredCell(c, r);
}

// ---------------------------------------------------------------- dimensions

void TReportListView::SetNrOfColumns(int32_t Value) {
  try {
    // A data error is rethrown as the view's out-of-memory error before the order or scroll
    // position changes.
    FData->SetNrOfColumns(Value);
  } catch (const EVexaRLDataError&) {
    NoMemory();
  }
  ResetColumnOrder();
  TCustomGrid::SetTopRow(HeaderRows());
  ChangedSetup();
}

void TReportListView::SetNrOfRows(int32_t Value) {
  try {
    // Negative counts become 0.
    FData->SetNrOfRows(std::max(Value, 0));
  } catch (const EVexaRLDataError&) {
    NoMemory();
  }
  // The grid selection goes to the first body cell: column FixedCols, row HeaderRows.
  SetSelection({FixedCols(), HeaderRows(), FixedCols(), HeaderRows()});
  ApplyHeaderHeights();
  ChangedSetup();
}

void TReportListView::SetCommonHeaderVisible(bool Value) {
  // An unchanged value returns early, so OnChangeSetup fires only on a real change; the header row
  // count then drives row count, fixed rows and heights.
  if (FCommonHeaderVisible == Value) return;
  FCommonHeaderVisible = Value;
  UpdateGridRows();
  ChangedSetup();
}

void TReportListView::SetColumnHeadersVisible(bool Value) {
  if (FColumnHeadersVisible == Value) return;
  FColumnHeadersVisible = Value;
  UpdateGridRows();
  ChangedSetup();
}

void TReportListView::SetCommonHeaderHeight(int32_t Value) {
  // Negative heights become 0; there is no early return, so every call repaints.
  FCommonHeaderHeight = std::max(Value, 0);
  ApplyHeaderHeights();
  Invalidate();
}

void TReportListView::SetColumnHeadersHeight(int32_t Value) {
  FColumnHeadersHeight = std::max(Value, 0);
  ApplyHeaderHeights();
  Invalidate();
}

void TReportListView::SetDefaultRowHeight(int32_t Value) {
  // Rows 0 and 1 are sized explicitly, partly from the default height, so they are set again
  // afterwards.
  TCustomGrid::SetDefaultRowHeight(Value);
  ApplyHeaderHeights();
  Invalidate();
}

// SetLook stores and repaints only when the value differs.
void TReportListView::SetCommonHeaderAlignment(TAlignment Value) { SetLook(FCommonHeaderAlignment, Value); }

void TReportListView::SetEmptyMessage(const std::string& Value) {
  FEmptyMessage = Value;
  ChangedSetup();
}

void TReportListView::SetShowEmptyCheckBoxes(bool Value) { SetLook(FShowEmptyCheckBoxes, Value); }
void TReportListView::SetCheckMarksReadOnly(bool Value) { SetLook(FCheckMarksReadOnly, Value); }
// Negative band heights become 0, meaning no shading.
void TReportListView::SetRowColPattern(int32_t Value) { SetLook(FRowColPattern, std::max(Value, 0)); }
void TReportListView::SetHighLightBold(bool Value) { SetLook(FHighLightBold, Value); }

void TReportListView::SetFixedFirstColumn(bool Value) {
  // Same-value calls are not skipped: UpdateGridCols runs and OnChange fires every time.
  FFixedFirstColumn = Value;
  UpdateGridCols();
  Changed();
}

void TReportListView::SetEnabled(bool Value) {
  TCustomDrawGrid::SetEnabled(Value);
  Invalidate();
}

void TReportListView::SetSuppressPaint(bool Value) {
  // Turning suppression on does not repaint; turning it off does.
  FSuppressPaint = Value;
  if (!Value) Invalidate();
}

void TReportListView::SetLeftCol(int32_t Value) {
  // Value is a data column, clamped to at most NrOfColumns and at least FixedCols + 1, then made
  // 0-based. With one fixed column, Value 1 becomes 2, so grid column 1.
  const int32_t limited = std::max(std::min(Value, NrOfColumns()), FixedCols() + 1);
  TCustomGrid::SetLeftCol(limited - 1);
}

void TReportListView::SetTopRow(int32_t Value) {
  // Clamped to 1..NrOfRows (with 0 rows min gives 0 and max raises it to 1), then mapped: with
  // h=2, Value 3 becomes grid row 4.
  const int32_t limited = std::max(std::min(Value, NrOfRows()), 1);
  TCustomGrid::SetTopRow(GridRow(limited));
}

// ---------------------------------------------------------------- cells

std::string TReportListView::Elem(int32_t ACol, int32_t ARow) {
  // A copy is returned, so OnReadCell changes what callers see, not the stored cell.
  std::string text = FData->Elem(ACol, ARow);
  if (OnReadCell) OnReadCell(this, ACol, ARow, text);
  return text;
}

double TReportListView::AsNumber(int32_t ACol, int32_t ARow) const {
  try {
    return FData->AsNumber(ACol, ARow);
  } catch (const EVexaDStructError& E) {
    // Only the data's class prefix is swapped; any other message is rethrown as it is.
    static const std::string dataPrefix = "Class TRLData:";
    std::string message = E.what();
    if (message.starts_with(dataPrefix)) message = "Class TReportListView:" + message.substr(dataPrefix.size());
    throw EVexaDStructError(message);
  }
}

int32_t TReportListView::CountCheckedElemsInCol(int32_t Column) const {
  // Non-check columns count 0; disabled rows are skipped.
  if (!IsCheckCol(Column)) return 0;
  int32_t count = 0;
  for (int32_t r = 1; r <= NrOfRows(); ++r)
    if (RowEnabled(r) && ElemChecked(Column, r)) ++count;
  return count;
}

// ---------------------------------------------------------------- files

int32_t TReportListView::ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders) {
  // The data's code is passed back unchanged; ChangedSetup runs whether or not the read succeeded,
  // as in the other readers below.
  const int32_t result = FData->ImportCSV(FName, Delimiter, IncludeColHeaders);
  ChangedSetup();
  return result;
}

int32_t TReportListView::LoadLinesFromFile(int32_t Column, int32_t FirstRow, const std::string& FName) {
  const int32_t result = FData->LoadLinesFromFile(Column, FirstRow, FName);
  ChangedSetup();
  return result;
}

bool TReportListView::ReadFromXMLString(const std::string& InString, const std::string& DataID) {
  const bool found = FData->ReadFromXMLString(InString, DataID);
  ChangedSetup();
  return found;
}

bool TReportListView::ReadFromXMLStream(TStream* InStream, const std::string& DataID) {
  const bool found = FData->ReadFromXMLStream(InStream, DataID);
  ChangedSetup();
  return found;
}

bool TReportListView::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  const bool found = FData->ReadFromOpenXMLFile(InFile, DataID);
  ChangedSetup();
  return found;
}

bool TReportListView::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  const bool found = FData->LoadFromXMLFile(FName, DataID);
  ChangedSetup();
  return found;
}

// ---------------------------------------------------------------- columns of the view

int32_t TReportListView::ColumnOrder(int32_t i) const { return DataCol(i - 1); }

int32_t TReportListView::ColWidths(int32_t c) const {
  // c is a data column; its width is read from the grid column that displays it, and is 0 when it
  // is not displayed.
  const int32_t g = GridCol(c);
  return g < 0 ? 0 : TCustomGrid::ColWidths(g);
}

void TReportListView::SetColWidths(int32_t c, int32_t Value) {
  const int32_t g = GridCol(c);
  // A data column not in the display order is ignored and fires nothing.
  if (g < 0) return;
  TCustomGrid::SetColWidths(g, Value);
  ChangedSetup();
}

bool TReportListView::ColumnSelected(int32_t c) const {
  // ValidCol is checked first, so the data is asked only for columns 1..NrOfColumns.
  return ValidCol(c) && (FData->ColAttrib(c) & kColSelected) != 0;
}

void TReportListView::SetColumnSelected(int32_t c, bool Value) {
  if (!ValidCol(c)) return;
  {
    // The attribute write's data change skips OnChange; OnSelectedChange fires instead, after the
    // mute scope ends.
    const TMuteChange mute(*this);
    const uint8_t attrib = FData->ColAttrib(c);
    FData->SetColAttrib(c, static_cast<uint8_t>(Value ? attrib | kColSelected : attrib & ~kColSelected));
  }
  SelectedChanged();
}

TAlignment TReportListView::ColumnAlignment(int32_t c) const {
  return ValidCol(c) ? FAlignment[static_cast<size_t>(c)] : taLeftJustify;
}

void TReportListView::SetColumnAlignment(int32_t c, TAlignment Value) {
  if (!ValidCol(c)) return;
  // Flags live in the view, not in the data, indexed by the 1-based data column.
  FAlignment[static_cast<size_t>(c)] = Value;
  Changed();
}

bool TReportListView::ColumnEditable(int32_t c) const { return ValidCol(c) && FEditable[static_cast<size_t>(c)]; }

void TReportListView::SetColumnEditable(int32_t c, bool Value) {
  // No repaint or event, unlike the alignment and password setters.
  if (ValidCol(c)) FEditable[static_cast<size_t>(c)] = Value;
}

bool TReportListView::ColumnIsPwd(int32_t c) const { return ValidCol(c) && FIsPwd[static_cast<size_t>(c)]; }

void TReportListView::SetColumnIsPwd(int32_t c, bool Value) {
  if (!ValidCol(c)) return;
  FIsPwd[static_cast<size_t>(c)] = Value;
  Changed();
}

void TReportListView::SetSecondarySortColumn(int32_t Value) {
  // Values outside -1..NrOfColumns are dropped silently.
  if (Value < -1 || Value > NrOfColumns()) return;
  FSecondarySortColumn = Value;
  ChangedSetup();
}

bool TReportListView::SetColumnOrder(std::span<const int32_t> ColList) {
  // A list of the wrong length is rejected before any entry is written.
  if (ColList.size() != static_cast<size_t>(NrOfColumns())) return false;
  bool allValid = true;
  for (size_t i = 0; i < ColList.size(); ++i) {
    // Entries are stored 0-based; an invalid entry leaves its position as it was while later
    // entries still apply.
    if (ValidCol(ColList[i])) FColOrder[i] = ColList[i] - 1;
    else allValid = false;
  }
  // Only a repaint; neither OnChange nor OnChangeSetup fires.
  Invalidate();
  return allValid;
}

// ---------------------------------------------------------------- rows of the view

bool TReportListView::RowSelected(int32_t r) const {
  // Both bits live in the data's row attribute byte; enabling is stored inverted, a set bit
  // meaning disabled.
  return ValidRow(r) && (FData->RowAttrib(r) & kRLRowSelected) != 0;
}

bool TReportListView::RowEnabled(int32_t r) const {
  return ValidRow(r) && (FData->RowAttrib(r) & kRLRowDisabled) == 0;
}

void TReportListView::SetRowBit(int32_t r, uint8_t Bit, bool Value) {
  // No range check; callers validate r or loop over 1..NrOfRows.
  const uint8_t attrib = FData->RowAttrib(r);
  FData->SetRowAttrib(r, static_cast<uint8_t>(Value ? attrib | Bit : attrib & ~Bit));
}

void TReportListView::SetRowSelected(int32_t r, bool Value) {
  if (!ValidRow(r)) return;
  {
    const TMuteChange mute(*this);
    SetRowBit(r, kRLRowSelected, Value);
  }
  SelectedChanged();
}

void TReportListView::SetRowEnabled(int32_t r, bool Value) {
  if (!ValidRow(r)) return;
  {
    const TMuteChange mute(*this);
    // The disabled bit is set when Value is false.
    SetRowBit(r, kRLRowDisabled, !Value);
  }
  SelectedChanged();
}

// ---------------------------------------------------------------- structure

int32_t TReportListView::AddRow() {
  // The in-place editor closes before the structure changes; SetNrOfRows also resets the grid
  // selection and fires OnChangeSetup.
  HideEditor();
  const int32_t r = NrOfRows() + 1;
  SetNrOfRows(r);
  return NrOfRows();
}

int32_t TReportListView::InsertRow(int32_t r) {
  HideEditor();
  // r in 1..NrOfRows inserts before r, r above the count appends, and r of 0 or below inserts
  // nothing but still unsorts and returns r.
  if (ValidRow(r)) {
    try {
      FData->InsertRow(r);
    } catch (const EVexaRLDataError&) {
      NoMemory();
    }
  } else if (r > NrOfRows()) {
    r = AddRow();
  }
  FData->UnSort();
  return r;
}

int32_t TReportListView::InsertColumn(int32_t c) {
  HideEditor();
  // Columns outside 1..NrOfColumns return c unchanged; there is no append as for rows.
  if (!ValidCol(c)) return c;
  const auto at = static_cast<std::ptrdiff_t>(c);
  // Flag slots are inserted at c before the data insert; if that fails they are erased again, so
  // the flags keep NrOfColumns + 1 slots.
  FAlignment.insert(FAlignment.begin() + at, taLeftJustify);
  FEditable.insert(FEditable.begin() + at, false);
  FIsPwd.insert(FIsPwd.begin() + at, false);
  try {
    FData->InsertColumn(c);
  } catch (const EVexaRLDataError&) {
    FAlignment.erase(FAlignment.begin() + at);
    FEditable.erase(FEditable.begin() + at);
    FIsPwd.erase(FIsPwd.begin() + at);
    NoMemory();
  }
  ResetColumnOrder();
  ChangedSetup();
  return c;
}

void TReportListView::RemoveRow(int32_t r) {
  HideEditor();
  if (!ValidRow(r)) return;
  FData->RemoveRow(r);
  ChangedSetup();
}

void TReportListView::RemoveColumn(int32_t c) {
  HideEditor();
  if (!ValidCol(c)) return;
  // The flags of the columns right of c move left; the display order
  // becomes the identity, so that no entry names a column that is gone.
  if (NrOfColumns() > 1) {
    // Slot c is erased so later columns shift left. For the last column, the data count becomes 0,
    // and a single slot is exactly the size SyncWithData expects.
    const auto at = static_cast<std::ptrdiff_t>(c);
    FAlignment.erase(FAlignment.begin() + at);
    FEditable.erase(FEditable.begin() + at);
    FIsPwd.erase(FIsPwd.begin() + at);
  } else {
    FAlignment.assign(1, taLeftJustify);
    FEditable.assign(1, false);
    FIsPwd.assign(1, false);
  }
  FData->RemoveColumn(c);
  // The grid is synced at once; the order is then reset even if the count matched.
  SyncWithData();
  ResetColumnOrder();
  ChangedSetup();
}

void TReportListView::RemoveSelectedRows() {
  HideEditor();
  {
    const TBulk bulk(*this);
    // Marks are indexed 1..NrOfRows, slot 0 unused, and are collected first so one data call
    // removes them all without indices shifting midway.
    std::vector<bool> remove(static_cast<size_t>(NrOfRows()) + 1, false);
    bool any = false;
    for (int32_t r = 1; r <= NrOfRows(); ++r) {
      const bool selected = RowSelected(r);
      remove[static_cast<size_t>(r)] = selected;
      any = any || selected;
    }
    if (any) FData->RemoveRows(remove);
  }
  // The grid selection returns to the first body cell, because its old row may be gone.
  SetSelection({FixedCols(), HeaderRows(), FixedCols(), HeaderRows()});
  SelectedChanged();
}

void TReportListView::RemoveEmptyRows() {
  HideEditor();
  {
    const TBulk bulk(*this);
    FData->RemoveEmptyRows();
  }
  Changed();
}

void TReportListView::Fill(const std::string& s) {
  {
    const TBulk bulk(*this);
    FData->Fill(s);
  }
  Changed();
}

void TReportListView::Clear() {
  {
    const TBulk bulk(*this);
    FData->Clear();
    std::fill(FAlignment.begin(), FAlignment.end(), taLeftJustify);
    std::fill(FEditable.begin(), FEditable.end(), false);
    std::fill(FIsPwd.begin(), FIsPwd.end(), false);
    ResetColumnOrder();
  }
  Changed();
}

void TReportListView::Sort(int32_t PrimCol, int32_t SecCol, bool Ascending) {
  // This overload reuses the data's last secondary order.
  FData->Sort(PrimCol, SecCol, Ascending, FData->LastSortOrderSec());
  Invalidate();
}

void TReportListView::Sort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec) {
  FData->Sort(PrimCol, SecCol, AscendPrim, AscendSec);
  Invalidate();
}

void TReportListView::UnSort() {
  FData->UnSort();
  Invalidate();
}

// ---------------------------------------------------------------- widths

void TReportListView::AutoColWidth(int32_t ColNr, bool IncludeHeader, int32_t Addon) {
  // INT32_MAX as MaxWidth means no upper limit.
  AutoColWidth(ColNr, IncludeHeader, Addon, INT32_MAX);
}

void TReportListView::AutoColWidth(int32_t ColNr, bool IncludeHeader, int32_t Addon, int32_t MaxWidth) {
  if (!ValidCol(ColNr)) return;
  // Summed in int64_t and raised to 4, then capped. Measured 50 with Addon -60 gives 4; measured
  // 80, Addon 10, MaxWidth 60 gives 60.
  const int64_t width = std::max<int64_t>(int64_t{DetermineMaxColWidth(ColNr, IncludeHeader)} + Addon, 4);
  SetColWidths(ColNr, ClampToInt32(std::min<int64_t>(width, MaxWidth)));
}

void TReportListView::FitAllColWidths(int32_t ExpandColumn, bool IncludeHeader, int32_t Addon, int32_t MaxWidth,
                                      int32_t RightMargin) {
  {
    // Measuring runs in one bulk scope; the expand step comes after it, once every other width is
    // final.
    const TBulk bulk(*this);
    for (int32_t c = 1; c <= NrOfColumns(); ++c)
      if (c != ExpandColumn) AutoColWidth(c, IncludeHeader, Addon, MaxWidth);
  }
  ExpandColWidth(ExpandColumn, RightMargin);
}

void TReportListView::ExpandColWidth(int32_t ColIx, int32_t RightMargin) {
  if (!ValidCol(ColIx)) return;
  int64_t others = 0;
  for (int32_t c = 1; c <= NrOfColumns(); ++c)
    if (c != ColIx) others += ColWidths(c);
  // Client 600, margin 20 and others 500 give 80; others 700 give -120, which is raised to 16.
  const int64_t width = int64_t{ClientWidth()} - RightMargin - others;
  SetColWidths(ColIx, ClampToInt32(std::max<int64_t>(width, 16)));
}

// ---------------------------------------------------------------- selection and enabling

void TReportListView::SetAllRowBits(uint8_t Bit, bool Value) {
  {
    const TBulk bulk(*this);
    // Every row 1..NrOfRows is written, disabled ones included.
    for (int32_t r = 1; r <= NrOfRows(); ++r) SetRowBit(r, Bit, Value);
  }
  SelectedChanged();
}

void TReportListView::SetAllColBits(bool Value) {
  {
    const TBulk bulk(*this);
    for (int32_t c = 1; c <= NrOfColumns(); ++c) {
      const uint8_t attrib = FData->ColAttrib(c);
      FData->SetColAttrib(c, static_cast<uint8_t>(Value ? attrib | kColSelected : attrib & ~kColSelected));
    }
  }
  SelectedChanged();
}

void TReportListView::EnableAllRows() { SetAllRowBits(kRLRowDisabled, false); }
void TReportListView::DisableAllRows() { SetAllRowBits(kRLRowDisabled, true); }
void TReportListView::SelectAllRows() { SetAllRowBits(kRLRowSelected, true); }
void TReportListView::DeselectAllRows() { SetAllRowBits(kRLRowSelected, false); }
void TReportListView::SelectAllColumns() { SetAllColBits(true); }
void TReportListView::DeselectAllColumns() { SetAllColBits(false); }

void TReportListView::SelectRow(int32_t RowNr) {
  {
    const TBulk bulk(*this);
    // Every row's bit is rewritten, so a RowNr outside the rows deselects all of them.
    for (int32_t r = 1; r <= NrOfRows(); ++r) SetRowBit(r, kRLRowSelected, r == RowNr);
  }
  SelectedChanged();
}

void TReportListView::SelectColumn(int32_t ColNr) {
  {
    const TBulk bulk(*this);
    for (int32_t c = 1; c <= NrOfColumns(); ++c) {
      const uint8_t attrib = FData->ColAttrib(c);
      // Same for columns: a ColNr outside deselects every column.
      FData->SetColAttrib(c, static_cast<uint8_t>(c == ColNr ? attrib | kColSelected : attrib & ~kColSelected));
    }
  }
  SelectedChanged();
}

void TReportListView::CenterScrollAndSelect(int32_t Row) {
  if (!ValidRow(Row)) return;
  SelectRow(Row);
  const int32_t visible = VisibleRowCount();
  // Centres Row, but near the end the last row is pinned to the bottom. With 10 visible rows and
  // 100 rows, Row 50 gives top 45, Row 98 gives 91, and Row 2 gives -3, which is raised to 1.
  int32_t top = Row - visible / 2;
  if (Row > NrOfRows() - visible / 2) top = NrOfRows() - visible + 1;
  SetTopRow(std::max(top, 1));
  const int32_t g = GridRow(Row);
  // The grid's selection spans every column from FixedCols to the last in that row.
  SetSelection({FixedCols(), g, ColCount() - 1, g});
}

int32_t TReportListView::FirstSelectedRow() const {
  for (int32_t r = 1; r <= NrOfRows(); ++r)
    if (RowSelected(r)) return RowEnabled(r) ? r : 0;
  return 0;
}

int32_t TReportListView::FirstSelectedColumn() const {
  for (int32_t c = 1; c <= NrOfColumns(); ++c)
    if (ColumnSelected(c)) return c;
  return 0;
}

int32_t TReportListView::NumEnabledRows() const {
  int32_t count = 0;
  for (int32_t r = 1; r <= NrOfRows(); ++r) count += RowEnabled(r) ? 1 : 0;
  return count;
}

int32_t TReportListView::NumSelectedRows() const {
  int32_t count = 0;
  for (int32_t r = 1; r <= NrOfRows(); ++r) count += RowSelected(r) ? 1 : 0;
  return count;
}

int32_t TReportListView::NumSelectedColumns() const {
  int32_t count = 0;
  for (int32_t c = 1; c <= NrOfColumns(); ++c) count += ColumnSelected(c) ? 1 : 0;
  return count;
}

TIntArray TReportListView::GetSelectedRows() const {
  TIntArray rows;
  for (int32_t r = 1; r <= NrOfRows(); ++r)
    if (RowSelected(r)) rows.push_back(r);
  return rows;
}

void TReportListView::SetSelectedRows(const TIntArray& SelList) {
  {
    const TBulk bulk(*this);
    // Cleared first, so the result is exactly the valid entries; the grid's current row moves to
    // each entry and ends on the last valid one.
    for (int32_t r = 1; r <= NrOfRows(); ++r) SetRowBit(r, kRLRowSelected, false);
    for (const int32_t r : SelList) {
      if (!ValidRow(r)) continue;
      SetRow(GridRow(r));
      SetRowBit(r, kRLRowSelected, true);
    }
  }
  SelectedChanged();
}

TGridCoord TReportListView::MouseCell(int32_t X, int32_t Y) const {
  // MouseCoord gives grid coordinates, negative outside the cells.
  const TGridCoord cell = MouseCoord(X, Y);
  // Outside the cells the row is 0; the column is 0 too when X is negative.
  if (cell.X < 0 || cell.Y < 0) return {DataCol(cell.X), 0};
  const int32_t c = DataCol(cell.X);
  // With both headers, column headers are grid row 1 and the common header row 0. With only the
  // common header, ColumnHeaderRow is -1, so row 0 reaches the next test.
  if (cell.Y == ColumnHeaderRow()) return {c, -1};
  if (FCommonHeaderVisible && cell.Y == 0) return {c, -2};
  const int32_t r = DataRow(cell.Y);
  // Body rows beyond the data, such as the placeholder row of an empty list, give row 0.
  return {c, ValidRow(r) ? r : 0};
}

}  // namespace vexa
