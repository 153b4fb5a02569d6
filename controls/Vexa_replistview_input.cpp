// TReportListView: mouse, keys, the wheel and in-place editing.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/Vexa_replist.h"

namespace vexa {

namespace {

// Clicks within 4 pixels of a header cell's edge are left alone. BorderColumnAt uses the same
// margin to detect a double-click on a column border.
constexpr int32_t kHeaderEdgeMargin = 4;  // a header click this near an edge is no sort click
constexpr int32_t kCheckClickWidth = 18;  // the box area from a check cell's left edge
constexpr int32_t kWheelRows = 3;

/// Shows the hourglass while it lives and restores the cursor before.
class THourglass {
public:
  // The cursor saved at construction is restored by the destructor, including when the scope is
  // left by an exception.
  THourglass() : FSaved(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
  ~THourglass() { Screen().SetCursor(FSaved); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;

private:
  TCursor FSaved;
};

bool HasShift(TShiftState Shift, TShiftStateItem Item) { return (Shift & ShiftBit(Item)) != 0; }

bool IsCursorKey(uint16_t Key) {
  switch (Key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: return true;
    default: return false;
  }
}

}  // namespace

void TReportListView::SetEditingOption(bool Value) {
  const TGridOptions bit = GridOptionBit(goEditing);
  // SetOptions is called only when the editing bit actually changes.
  const TGridOptions options = Value ? Options() | bit : Options() & ~bit;
  if (options != Options()) SetOptions(options);
}

// ---------------------------------------------------------------- mouse

void TReportListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The position is kept for DblClick, which gets no coordinates of its own.
  FLastMouse = Point(X, Y);
  const TControlRef self(this);
  const TGridCoord cell = MouseCoord(X, Y);
  const bool inside = cell.X >= 0 && cell.Y >= 0;
  if (Button == mbLeft && inside && cell.Y == ColumnHeaderRow()) {
    const TRect r = CellRect(cell.X, cell.Y);
    if (FSortEnabled && X > r.Left + kHeaderEdgeMargin && X < r.Right - kHeaderEdgeMargin)
      HeaderClickSort(DataCol(cell.X));
    // The base handler runs only if sorting, and any handlers it triggered, did not destroy the
    // control.
    if (self) TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  const int32_t c = inside ? DataCol(cell.X) : 0;
  // Clicks on fixed rows give row 0, so they are not data clicks.
  const int32_t r = inside && cell.Y >= FixedRows() ? DataRow(cell.Y) : 0;
  const bool dataCell = Button == mbLeft && ValidCol(c) && ValidRow(r);
  // The editing option is set before the base handler runs, so the grid's decision to edit sees it
  // for this cell.
  if (dataCell) SetEditingOption(ColumnEditable(c) && RowEnabled(r));
  TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
  if (!self || !dataCell) return;
  CheckClick(c, r, X, CellRect(cell.X, cell.Y));
  if (!self) return;
  // The selection follows the grid's current row after the base handler has moved it.
  SelectByClick(DataRow(TCustomGrid::Row()), Shift);
}

void TReportListView::HeaderClickSort(int32_t c) {
  if (!ValidCol(c)) return;
  const THourglass hourglass;
  // The record under the cursor is remembered by its sort order, so it can be found and made
  // current again after the rows move.
  const int32_t record = FData->SortOrder(DataRow(TCustomGrid::Row()));
  // Each header click flips the sort direction.
  FData->SetSortToggle(!FData->SortToggle());
  Sort(c, FSecondarySortColumn, FData->SortToggle());
  if (record < 1) return;
  for (int32_t r = 1; r <= NrOfRows(); ++r) {
    if (FData->SortOrder(r) == record) {
      SetRow(GridRow(r));
      break;
    }
  }
}

bool TReportListView::CheckClick(int32_t c, int32_t r, int32_t X, const TRect& Cell) {
  // A click counts only within 18 pixels of the cell's left edge, in an enabled row, with check
  // marks not read-only.
  if (!IsCheckCol(c) || X - Cell.Left >= kCheckClickWidth || FCheckMarksReadOnly || !RowEnabled(r)) return false;
  // A stored text of at most one byte has no box unless FShowEmptyCheckBoxes is set, as in
  // DrawDataCell, so a click on it is ignored.
  if (Stored(c, r).size() <= 1 && !FShowEmptyCheckBoxes) return false;
  // The proposed new state is the opposite of the current one. OnBeforeCheckedChange may change
  // it.
  bool state = !ElemChecked(c, r);
  const TControlRef self(this);
  if (OnBeforeCheckedChange) OnBeforeCheckedChange(this, state, c, r);
  // The column and row are checked again because the handler may have changed the data.
  if (!self || !ValidCol(c) || !ValidRow(r)) return false;
  // A radio click checks its cell whatever the handler decided.
  if (ColumnCheckMode(c) == cmRadio) SetElemChecked(c, r, true);
  else SetElemChecked(c, r, state);
  bool reported = !state;
  if (OnCheckedChange) OnCheckedChange(this, reported, c, r);
  return true;
}

void TReportListView::SelectByClick(int32_t r, TShiftState Shift) {
  // Mode 1 selects a single row and mode 2 selects several. Any other mode ignores the click.
  if (!ValidRow(r) || (FRowSelectMode != 1 && FRowSelectMode != 2)) return;
  {
    const TBulk bulk(*this);
    if (FRowSelectMode == 1) {
      for (int32_t i = 1; i <= NrOfRows(); ++i) SetRowBit(i, kRLRowSelected, i == r);
    } else if (HasShift(Shift, ssShift)) {
      // Only the selection bit of the anchor row spreads; enabling and the
      // application's bits stay with their rows.
      const int32_t anchor = std::clamp(FAnchorRow, 1, NrOfRows());
      const bool selected = RowSelected(anchor);
      // For example, with anchor 2 and a click on row 5, rows 2 to 5 all take row 2's selection
      // state.
      for (int32_t i = std::min(anchor, r); i <= std::max(anchor, r); ++i) SetRowBit(i, kRLRowSelected, selected);
    } else {
      FAnchorRow = r;
      // Ctrl, or multi-selection without needing Ctrl, toggles the clicked row. A plain click
      // otherwise selects only that row.
      if (HasShift(Shift, ssCtrl) || !FUseCtrlForMultiSel) SetRowBit(r, kRLRowSelected, !RowSelected(r));
      else
        for (int32_t i = 1; i <= NrOfRows(); ++i) SetRowBit(i, kRLRowSelected, i == r);
    }
  }
  // SelectedChanged is called after the TBulk scope has ended.
  SelectedChanged();
}

void TReportListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TCustomDrawGrid::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft || FRowSelectMode != 2) return;
  // A negative coordinate from MouseCoord means the click fell to the right of the last column or
  // below the last row. In mode 2 that deselects all rows.
  const bool rightOfColumns = X >= 0 && MouseCoord(X, 0).X < 0;
  const bool belowRows = Y >= 0 && MouseCoord(0, Y).Y < 0;
  if (rightOfColumns || belowRows) DeselectAllRows();
}

int32_t TReportListView::BorderColumnAt(int32_t X, int32_t Y) const {
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.Y < 0 || cell.Y != ColumnHeaderRow()) return -1;
  int32_t found = -1;
  // All columns are scanned, so the last visible column whose right edge is within the margin
  // wins. The result is a grid column index.
  for (int32_t g = 0; g < ColCount(); ++g) {
    const TRect r = CellRect(g, cell.Y);
    if (r.IsEmpty()) continue;  // hidden or of zero width
    if (std::abs(int64_t{X} - r.Right) <= kHeaderEdgeMargin) found = g;
  }
  return found;
}

void TReportListView::DblClick() {
  const int32_t g = BorderColumnAt(FLastMouse.X, FLastMouse.Y);
  if (g >= 0) {
    // A double-click on a header border fits that column to its widest content, including the
    // header.
    AutoColWidth(DataCol(g), true, 0);
    return;
  }
  TCustomDrawGrid::DblClick();
}

bool TReportListView::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  // Unless the handler claims the wheel, the view scrolls three rows.
  if (!handled) TCustomGrid::SetTopRow(TCustomGrid::TopRow() + kWheelRows);
  return true;
}

bool TReportListView::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  // Scrolling up stops at the first non-fixed row.
  if (!handled) TCustomGrid::SetTopRow(std::max(TCustomGrid::TopRow() - kWheelRows, FixedRows()));
  return true;
}

// ---------------------------------------------------------------- keys

void TReportListView::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The key is saved first because the base handler may change it.
  const uint16_t pressed = Key;
  const TControlRef self(this);
  TCustomDrawGrid::KeyDown(Key, Shift);
  if (!self || !IsCursorKey(pressed)) return;
  {
    const TBulk bulk(*this);
    const int32_t current = DataRow(TCustomGrid::Row());
    // Moving with a cursor key leaves only the new current row selected.
    for (int32_t r = 1; r <= NrOfRows(); ++r) SetRowBit(r, kRLRowSelected, r == current);
  }
  if (OnCursorKeyAction) OnCursorKeyAction(this, pressed);
  if (self) SelectedChanged();
}

void TReportListView::KeyPress(char32_t& Key) {
  const char32_t typed = Key;
  const TControlRef self(this);
  TCustomDrawGrid::KeyPress(Key);
  // typed holds the key as it arrived, before the base handler saw it. Auto-advance reacts only to
  // Enter or to a key that arrived already zeroed.
  if (!self || !FAutoAdvance || (typed != U'\r' && typed != 0)) return;
  uint16_t down = VK_DOWN;
  // Going through KeyDown means the move also resets the selection and fires OnCursorKeyAction.
  KeyDown(down, 0);
}

// ---------------------------------------------------------------- editing

bool TReportListView::SelectCell(int32_t ACol, int32_t ARow) {
  // Only the column is checked here. CanEditShow adds the row's enabled state.
  SetEditingOption(ARow >= FixedRows() && ColumnEditable(DataCol(ACol)));
  return TCustomDrawGrid::SelectCell(ACol, ARow);
}

bool TReportListView::CanEditShow() {
  if (!TCustomDrawGrid::CanEditShow()) return false;
  const int32_t c = DataCol(TCustomGrid::Col()), r = DataRow(TCustomGrid::Row());
  return ColumnEditable(c) && RowEnabled(r);
}

std::string TReportListView::GetEditText(int32_t ACol, int32_t ARow) {
  const int32_t c = DataCol(ACol), r = DataRow(ARow);
  std::string text = FData->Elem(c, r);
  // The handler may replace the text the in-place editor starts with.
  if (OnGetEditText) OnGetEditText(this, c, r, text);
  return text;
}

void TReportListView::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  const int32_t c = DataCol(ACol), r = DataRow(ARow);
  if (!ValidCol(c) || !ValidRow(r)) return;
  FData->SetElem(c, r, Value);
  // The handler receives the value as stored after SetElem, not the raw Value.
  if (OnSetEditText) OnSetEditText(this, c, r, FData->Elem(c, r));
}

}  // namespace vexa
