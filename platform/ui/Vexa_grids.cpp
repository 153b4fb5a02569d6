/*
 * Lays out a grid's columns and rows as two TAxis values, computes cell positions from them, and
 * runs a current cell, a selection and an in-place editor on top. Each axis holds a count, a
 * number of fixed cells, the first scrolled cell, a default size and a sparse map of the sizes
 * that differ; geometry sums are done in 64 bits and saturated to 32 bits for rectangles. Keys,
 * mouse and wheel input all end in MoveCurrent, which asks SelectCell, commits the editor, moves
 * the current cell and the anchor, scrolls, and fires SelectionMoved. The editor is created on the
 * first ShowEditor, placed over FEditCell by UpdateEditor after every layout change, and written
 * back through CommitEditor. TCustomDrawGrid forwards the virtual hooks to its events; many steps
 * keep a TControlRef and return as soon as a call has freed the grid.
 */
#include "platform/ui/Vexa_grids.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"

namespace vexa {

namespace {

// Saturates a 64-bit sum to the int32 range, e.g. 3000000000 becomes INT32_MAX, so huge grids give
// clipped rectangles instead of wrapped ones.
int32_t Clamp32(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

bool HasShift(TShiftState Shift, TShiftStateItem Item) { return (Shift & ShiftBit(Item)) != 0; }

// Inclusive on all four sides: a TGridRect holds the first and the last cell indices, not one past
// them.
bool InGridRect(const TGridRect& R, int32_t X, int32_t Y) {
  return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}

// Tolerance around a column border where a press starts column sizing.
constexpr int32_t SizingTolerance = 2;
// Width of one wheel notch.
constexpr int32_t WheelNotch = 120;

}  // namespace

// ---------------------------------------------------------------- geometry

int32_t TCustomGrid::TAxis::Size(int32_t Index) const {
  // Out-of-range indices and indices without an entry both give DefaultSize; Sizes only holds
  // sizes that differ from the default, because SetSize erases entries equal to it.
  if (Index < 0 || Index >= Count) return DefaultSize;
  const auto it = Sizes.find(Index);
  return it == Sizes.end() ? DefaultSize : it->second;
}

// The gap after each column is the line width when either kind of vertical line is on; with
// neither, cells touch and FGridLineWidth has no effect on layout.
int32_t TCustomGrid::ColGap() const {
  return HasOption(goVertLine) || HasOption(goFixedVertLine) ? FGridLineWidth : 0;
}

int32_t TCustomGrid::RowGap() const {
  return HasOption(goHorzLine) || HasOption(goFixedHorzLine) ? FGridLineWidth : 0;
}

// Each fixed cell adds its size plus one gap. Example: 2 fixed rows, default 24, gap 1, row 0 set
// to 30: 2 * 25 = 50, plus 30 - 24 = 56. Sizes is ordered, so the loop can stop at the first index
// that is not fixed.
int64_t TCustomGrid::FixedExtent(const TAxis& Axis, int32_t Gap) {
  // From the default size and the few sizes set, not cell by cell: a grid
  // may have millions of fixed rows.
  int64_t extent = int64_t{Axis.Fixed} * (int64_t{Axis.DefaultSize} + Gap);
  for (auto it = Axis.Sizes.begin(); it != Axis.Sizes.end() && it->first < Axis.Fixed; ++it)
    extent += int64_t{it->second} - Axis.DefaultSize;
  return extent;
}

// Lists fixed cells from position 0, then scrolled cells from Axis.First, each with its start; a
// cell is listed when it starts before Extent, so the last one may be cut off. Example: Fixed 1,
// First 5, sizes 64, gap 1, Extent 150: cells 0 at 0, 5 at 65, 6 at 130, then 195 ends the walk.
std::vector<TCustomGrid::TAxisCell> TCustomGrid::VisibleCells(const TAxis& Axis, int32_t Gap, int64_t Extent) {
  std::vector<TAxisCell> cells;
  int64_t pos = 0;
  for (int32_t i = 0; i < Axis.Fixed && pos < Extent; ++i) {
    cells.push_back({i, pos, Axis.Size(i)});
    pos += int64_t{Axis.Size(i)} + Gap;
  }
  for (int32_t i = Axis.First; i < Axis.Count && pos < Extent; ++i) {
    cells.push_back({i, pos, Axis.Size(i)});
    pos += int64_t{Axis.Size(i)} + Gap;
  }
  return cells;
}

// Gives the largest First for which the cells up to the last one still fit, so the grid never
// scrolls past its end. Example: Count 10, Fixed 1, sizes 64, gap 1, Extent 200: available 135;
// first 9 uses 64, first 8 uses 129, adding cell 7 would need 194, so the result is 8. When even
// the last cell alone is too large, the result is Count - 1.
int32_t TCustomGrid::MaxFirst(const TAxis& Axis, int32_t Gap, int64_t Extent) {
  // Walk back from the last cell while the cells from there on still fit.
  const int64_t available = Extent - FixedExtent(Axis, Gap);
  int32_t first = Axis.Count - 1;
  int64_t used = Axis.Size(first);
  while (first - 1 >= Axis.Fixed && used + Gap + Axis.Size(first - 1) <= available) {
    --first;
    used += int64_t{Gap} + Axis.Size(first);
  }
  return std::max(first, Axis.Fixed);
}

// Counts scrolled cells from First that end within Extent; a cut-off last cell is not counted, and
// the result is 0 when even the first scrolled cell does not fit.
int32_t TCustomGrid::FullyVisibleCount(const TAxis& Axis, int32_t Gap, int64_t Extent) {
  int64_t pos = FixedExtent(Axis, Gap);
  int32_t count = 0;
  for (int32_t i = Axis.First; i < Axis.Count && pos + Axis.Size(i) <= Extent; ++i) {
    ++count;
    pos += int64_t{Axis.Size(i)} + Gap;
  }
  return count;
}

// A fixed index never changes First; an index at or before First becomes the new First; a later
// index keeps First when it already ends within Extent, else it is placed at the far end.
int32_t TCustomGrid::FirstToShow(const TAxis& Axis, int32_t Gap, int64_t Extent, int32_t Index) {
  if (Index < Axis.Fixed) return Axis.First;
  if (Index <= Axis.First) return Index;
  // Already shown completely with the present first cell?
  int64_t pos = FixedExtent(Axis, Gap);
  // The walk stops once pos passes Extent: the cell can then no longer be shown completely.
  for (int32_t i = Axis.First; i < Index && pos <= Extent; ++i) pos += int64_t{Axis.Size(i)} + Gap;
  if (pos + Axis.Size(Index) <= Extent) return Axis.First;
  // Otherwise the cell goes to the far end: the smallest first cell showing it.
  const int64_t available = Extent - FixedExtent(Axis, Gap);
  // Example: Fixed 0, widths 64, gap 1, Extent 200, Index 5 not shown: first 5 uses 64, 4 uses
  // 129, 3 uses 194, adding 2 would need 259, so First becomes 3 and cells 3 to 5 fill 0..194.
  int32_t first = Index;
  int64_t used = Axis.Size(Index);
  while (first - 1 >= Axis.Fixed && used + Gap + Axis.Size(first - 1) <= available) {
    --first;
    used += int64_t{Gap} + Axis.Size(first);
  }
  return first;
}

// Each cell owns the gap after it, so a position on a grid line maps to the cell left of or above
// it: with widths 64 and gap 1, position 64 gives column 0 and 65 gives column 1. Positions
// outside 0..Extent-1 or past the last listed cell give -1.
int32_t TCustomGrid::CoordAt(const TAxis& Axis, int32_t Gap, int64_t Extent, int64_t Pos) {
  if (Pos < 0 || Pos >= Extent) return -1;
  for (const TAxisCell& cell : VisibleCells(Axis, Gap, Extent))
    if (Pos < cell.Start + cell.Size + Gap) return cell.Index;
  return -1;
}

// ---------------------------------------------------------------- TCustomGrid

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  FCols.DefaultSize = 64;
  FRows.DefaultSize = 24;
  SetColor(clWindow);
  SetTabStop(true);
  StoreBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() {
  // The editor goes first, while the grid it refers to is still whole.
  FEditor = nullptr;
  DestroyChildren();
}

// At least one cell is kept. The editor is hidden first, which commits its text to the cell before
// that cell may disappear.
void TCustomGrid::SetCount(TAxis& Axis, int32_t Value) {
  Value = std::max(Value, 1);
  if (Value == Axis.Count) return;
  if (FEditorMode) HideEditor();
  Axis.Count = Value;
  // At least one non-fixed cell remains: Count 5 with Fixed 2 set to 2 leaves Fixed 1.
  if (Axis.Fixed >= Value) Axis.Fixed = Value - 1;
  // Sizes of removed cells are dropped, so cells added back later start at the default size.
  Axis.Sizes.erase(Axis.Sizes.lower_bound(Value), Axis.Sizes.end());
  ClampCurrent();
  ClampTopLeft();
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::SetColCount(int32_t Value) {
  SetCount(FCols, Value);
  // Tab-stop entries of removed columns go too, so they do not return when the count grows again.
  std::erase_if(FTabStops, [this](const auto& entry) { return entry.first >= FCols.Count; });
}

void TCustomGrid::SetRowCount(int32_t Value) { SetCount(FRows, Value); }

void TCustomGrid::SetFixedCols(int32_t Value) {
  // Unlike SetCount, which adjusts Fixed, a fixed count that leaves no scrolled column raises
  // instead of being clamped.
  if (Value < 0 || Value >= FCols.Count) throw EInvalidGridOperation("Fixed column count must be less than column count");
  if (Value == FCols.Fixed) return;
  FCols.Fixed = Value;
  ClampCurrent();
  ClampTopLeft();
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::SetFixedRows(int32_t Value) {
  if (Value < 0 || Value >= FRows.Count) throw EInvalidGridOperation("Fixed row count must be less than row count");
  if (Value == FRows.Fixed) return;
  FRows.Fixed = Value;
  ClampCurrent();
  ClampTopLeft();
  UpdateEditor();
  Invalidate();
}

// Negative values become 0, and all per-column widths are discarded, so every column takes the new
// default.
void TCustomGrid::SetDefaultColWidth(int32_t Value) {
  FCols.DefaultSize = std::max(Value, 0);
  FCols.Sizes.clear();
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int32_t Value) {
  FRows.DefaultSize = std::max(Value, 0);
  FRows.Sizes.clear();
  RowHeightsChanged();
}

// Keeps Sizes sparse: a size equal to the default removes its entry instead of storing it.
void TCustomGrid::SetSize(TAxis& Axis, int32_t Index, int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == Axis.DefaultSize) Axis.Sizes.erase(Index);
  else Axis.Sizes[Index] = Value;
}

void TCustomGrid::SetColWidths(int32_t Index, int32_t Value) {
  // An out-of-range index or an unchanged (clamped) size returns without the editor update and
  // repaint.
  if (Index < 0 || Index >= FCols.Count || ColWidths(Index) == std::max(Value, 0)) return;
  SetSize(FCols, Index, Value);
  ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int32_t Index, int32_t Value) {
  if (Index < 0 || Index >= FRows.Count || RowHeights(Index) == std::max(Value, 0)) return;
  SetSize(FRows, Index, Value);
  RowHeightsChanged();
}

// Shifts stored sizes when cells are inserted or removed at FromIndex: entries from FromIndex on
// move by Delta and are dropped outside 0..Count-1; with a negative Delta, entries in
// FromIndex+Delta..FromIndex-1 are dropped as removed. Example: Sizes {2:30, 5:40}, FromIndex 4,
// Delta -2: entry 2 is dropped and 5 becomes 3, giving {3:40}.
void TCustomGrid::MoveSizes(bool Columns, int32_t FromIndex, int32_t Delta) {
  TAxis& axis = Columns ? FCols : FRows;
  std::map<int32_t, int32_t> moved;
  for (const auto& [index, size] : axis.Sizes) {
    if (index < FromIndex) {
      if (Delta >= 0 || int64_t{index} < int64_t{FromIndex} + Delta) moved.emplace(index, size);
      continue;
    }
    const int64_t to = int64_t{index} + Delta;
    if (to >= 0 && to < axis.Count) moved.emplace(static_cast<int32_t>(to), size);
  }
  axis.Sizes.swap(moved);
  if (Columns) ColWidthsChanged();
  else RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  UpdateEditor();
  Invalidate();
}

// Total width of all columns with their gaps, from count times default plus the sparse
// differences. Example: 5 columns, default 64, gap 1, column 2 set to 100: 5 * 65 + 36 = 361.
int32_t TCustomGrid::GridWidth() const {
  int64_t width = int64_t{FCols.Count} * (int64_t{FCols.DefaultSize} + ColGap());
  for (const auto& [index, size] : FCols.Sizes) width += int64_t{size} - FCols.DefaultSize;
  return Clamp32(width);
}

int32_t TCustomGrid::GridHeight() const {
  int64_t height = int64_t{FRows.Count} * (int64_t{FRows.DefaultSize} + RowGap());
  for (const auto& [index, size] : FRows.Sizes) height += int64_t{size} - FRows.DefaultSize;
  return Clamp32(height);
}

// New sizes move cells, so the editor is placed again before the repaint.
void TCustomGrid::ColWidthsChanged() {
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateEditor();
  Invalidate();
}

// Order matters: the editor closes when editing goes off or row select comes on; row select then
// pins the column and collapses the selection (set directly, so SelectCell and SelectionMoved are
// not involved); goAlwaysShowEditor with goEditing opens the editor at once.
void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  if (!HasOption(goEditing) || HasOption(goRowSelect)) HideEditor();
  if (HasOption(goRowSelect)) {
    FCurrent.X = FCols.Fixed;
    FAnchor = FCurrent;
  }
  if (HasOption(goAlwaysShowEditor) && HasOption(goEditing)) ShowEditor();
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == FDefaultDrawing) return;
  FDefaultDrawing = Value;
  Invalidate();
}

// Columns are tab stops by default; FTabStops only records columns switched off, and its presence
// counts, not its value.
bool TCustomGrid::TabStops(int32_t Col) const { return !FTabStops.contains(Col); }

// Out-of-range columns are ignored; switching a column back on erases its entry.
void TCustomGrid::SetTabStops(int32_t Col, bool Value) {
  if (Col < 0 || Col >= FCols.Count) return;
  if (Value) FTabStops.erase(Col);
  else FTabStops[Col] = false;
}

// The client size decides which cells are listed, so the editor is placed again.
void TCustomGrid::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateEditor();
}

// ------------------------------------------------------- current cell, scrolling

void TCustomGrid::ClampCurrent() {
  // Both the current cell and the anchor are kept within the non-fixed cells; with row select the
  // column is always the first non-fixed one.
  const auto clampCell = [this](TGridCoord& C) {
    C.X = std::clamp(C.X, FCols.Fixed, FCols.Count - 1);
    C.Y = std::clamp(C.Y, FRows.Fixed, FRows.Count - 1);
  };
  clampCell(FCurrent);
  clampCell(FAnchor);
  if (HasOption(goRowSelect)) FCurrent.X = FCols.Fixed;
}

void TCustomGrid::ClampTopLeft() {
  // First stays between Fixed and MaxFirst for the present client size, so fewer cells or a larger
  // client scroll the grid back.
  const int32_t left = std::clamp(FCols.First, FCols.Fixed, MaxFirst(FCols, ColGap(), ClientWidth()));
  const int32_t top = std::clamp(FRows.First, FRows.Fixed, MaxFirst(FRows, RowGap(), ClientHeight()));
  MoveTopLeft(left, top);
}

// The only place where First changes; it returns when nothing moves, so TopLeftChanged fires only
// on a real scroll, after the editor was placed again.
void TCustomGrid::MoveTopLeft(int32_t ALeft, int32_t ATop) {
  if (ALeft == FCols.First && ATop == FRows.First) return;
  FCols.First = ALeft;
  FRows.First = ATop;
  UpdateEditor();
  Invalidate();
  TopLeftChanged();
}

void TCustomGrid::SetTopRow(int32_t Value) {
  // Values past the end give MaxFirst, values inside the fixed cells give Fixed.
  MoveTopLeft(FCols.First, std::clamp(Value, FRows.Fixed, MaxFirst(FRows, RowGap(), ClientHeight())));
}

void TCustomGrid::SetLeftCol(int32_t Value) {
  MoveTopLeft(std::clamp(Value, FCols.Fixed, MaxFirst(FCols, ColGap(), ClientWidth())), FRows.First);
}

int32_t TCustomGrid::VisibleRowCount() const { return FullyVisibleCount(FRows, RowGap(), ClientHeight()); }
int32_t TCustomGrid::VisibleColCount() const { return FullyVisibleCount(FCols, ColGap(), ClientWidth()); }

void TCustomGrid::ScrollIntoView(int32_t ACol, int32_t ARow) {
  // Each axis is handled alone; a fixed index leaves that axis where it is.
  MoveTopLeft(FirstToShow(FCols, ColGap(), ClientWidth(), ACol), FirstToShow(FRows, RowGap(), ClientHeight(), ARow));
}

TGridRect TCustomGrid::Selection() const {
  // The inclusive rectangle between the anchor and the current cell, in either order; with row
  // select it spans every non-fixed column.
  TGridRect sel{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
                std::max(FAnchor.Y, FCurrent.Y)};
  if (HasOption(goRowSelect)) {
    sel.Left = FCols.Fixed;
    sel.Right = FCols.Count - 1;
  }
  return sel;
}

// Returns false when the target is outside the non-fixed cells, SelectCell refuses it, or the grid
// was freed. The editor is committed before FCurrent changes, so its text goes to FEditCell, the
// cell it was opened on.
bool TCustomGrid::MoveCurrent(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
  if (HasOption(goRowSelect)) ACol = FCols.Fixed;
  if (ACol < FCols.Fixed || ACol >= FCols.Count || ARow < FRows.Fixed || ARow >= FRows.Count) return false;
  const TControlRef self(this);
  if (!SelectCell(ACol, ARow) || !self) return false;
  const TGridRect oldSel = Selection();
  const bool cellChanged = !(FCurrent == TGridCoord{ACol, ARow});
  if (cellChanged && FEditorMode) {
    CommitEditor();
    if (!self) return false;
    if (!HasOption(goAlwaysShowEditor)) HideEditor();
  }
  FCurrent = {ACol, ARow};
  // Without goRangeSelect the anchor always follows, so the selection is the current cell alone.
  if (MoveAnchor || !HasOption(goRangeSelect)) FAnchor = FCurrent;
  if (Show) ScrollIntoView(ACol, ARow);
  // With goAlwaysShowEditor the open editor moves to the new cell and loads that cell's text.
  if (cellChanged && HasOption(goAlwaysShowEditor) && FEditorMode) {
    FEditCell = FCurrent;
    if (FEditor) FEditor->LoadText(GetEditText(ACol, ARow));
  }
  UpdateEditor();
  Invalidate();
  // SelectionMoved gets the selection from before the move, and fires when the rectangle or the
  // current cell changed.
  if (!(oldSel == Selection()) || cellChanged) SelectionMoved(oldSel);
  return true;
}

void TCustomGrid::SetCol(int32_t Value) { MoveCurrent(Value, FCurrent.Y, true, true); }
void TCustomGrid::SetRow(int32_t Value) { MoveCurrent(FCurrent.X, Value, true, true); }

// Both corners are clamped; the current cell goes to the Right/Bottom corner (SelectCell may
// refuse it), and only with goRangeSelect does the anchor go to Left/Top.
void TCustomGrid::SetSelection(const TGridRect& Value) {
  const auto clampX = [this](int32_t X) { return std::clamp(X, FCols.Fixed, FCols.Count - 1); };
  const auto clampY = [this](int32_t Y) { return std::clamp(Y, FRows.Fixed, FRows.Count - 1); };
  const TGridCoord anchor{clampX(Value.Left), clampY(Value.Top)};
  if (!MoveCurrent(clampX(Value.Right), clampY(Value.Bottom), true, true)) return;
  if (HasOption(goRangeSelect)) FAnchor = anchor;
  Invalidate();
}

TRect TCustomGrid::CellRect(int32_t ACol, int32_t ARow) const {
  const auto find = [](const std::vector<TAxisCell>& Cells, int32_t Index) -> const TAxisCell* {
    for (const TAxisCell& cell : Cells)
      if (cell.Index == Index) return &cell;
    return nullptr;
  };
  // Only listed cells have a rectangle: a cell scrolled away or past the client area gives an
  // empty TRect, and a cut-off last cell gets its full size, reaching past the client edge.
  const auto cols = VisibleCells(FCols, ColGap(), ClientWidth());
  const auto rows = VisibleCells(FRows, RowGap(), ClientHeight());
  const TAxisCell* c = find(cols, ACol);
  const TAxisCell* r = find(rows, ARow);
  if (!c || !r) return TRect{};
  return Rect(Clamp32(c->Start), Clamp32(r->Start), Clamp32(c->Start + c->Size), Clamp32(r->Start + r->Size));
}

TGridCoord TCustomGrid::MouseCoord(int32_t X, int32_t Y) const {
  const int32_t col = CoordAt(FCols, ColGap(), ClientWidth(), X);
  const int32_t row = CoordAt(FRows, RowGap(), ClientHeight(), Y);
  // A point that misses either axis gives {-1, -1}, not a half-valid coordinate.
  if (col < 0 || row < 0) return {-1, -1};
  return {col, row};
}

void TCustomGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const {
  const TGridCoord cell = MouseCoord(X, Y);
  ACol = cell.X;
  ARow = cell.Y;
}

void TCustomGrid::InvalidateCell(int32_t ACol, int32_t ARow) {
  (void)ACol;
  (void)ARow;
  // Cells may draw across their neighbours, so a cell repaints the grid.
  Invalidate();
}

void TCustomGrid::InvalidateRow(int32_t ARow) { InvalidateCell(0, ARow); }
void TCustomGrid::InvalidateCol(int32_t ACol) { InvalidateCell(ACol, 0); }

// ---------------------------------------------------------------- virtual hooks

void TCustomGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  (void)ACol;
  (void)ARow;
  (void)ARect;
  (void)AState;
}

bool TCustomGrid::SelectCell(int32_t ACol, int32_t ARow) {
  (void)ACol;
  (void)ARow;
  // By default every cell may become current; TCustomDrawGrid asks OnSelectCell.
  return true;
}

std::string TCustomGrid::GetEditText(int32_t ACol, int32_t ARow) {
  (void)ACol;
  (void)ARow;
  return {};
}

void TCustomGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  (void)ACol;
  (void)ARow;
  (void)Value;
}

std::string TCustomGrid::GetEditMask(int32_t ACol, int32_t ARow) {
  (void)ACol;
  (void)ARow;
  return {};
}

bool TCustomGrid::CanEditShow() {
  // Editing must be on, row select off, and the current cell non-fixed.
  return HasOption(goEditing) && !HasOption(goRowSelect) && FCurrent.X >= FCols.Fixed && FCurrent.Y >= FRows.Fixed;
}

TEditStyle TCustomGrid::GetEditStyle(int32_t ACol, int32_t ARow) {
  (void)ACol;
  (void)ARow;
  return esSimple;
}

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEditList(this, *this); }

void TCustomGrid::TopLeftChanged() {}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) { (void)OldSel; }

// ---------------------------------------------------------------- painting

TGridDrawState TCustomGrid::CellState(int32_t ACol, int32_t ARow, const TGridRect& Sel) const {
  // Fixed cells get gdFixed alone, never gdFocused or gdSelected.
  if (ACol < FCols.Fixed || ARow < FRows.Fixed) return GridDrawBit(gdFixed);
  TGridDrawState state = 0;
  if (ACol == FCurrent.X && ARow == FCurrent.Y) state |= GridDrawBit(gdFocused);
  if (InGridRect(Sel, ACol, ARow)) {
    state |= GridDrawBit(gdSelected);
    if (HasOption(goRowSelect)) state |= GridDrawBit(gdRowSelected);
  }
  return state;
}

void TCustomGrid::Paint() {
  const auto cols = VisibleCells(FCols, ColGap(), ClientWidth());
  const auto rows = VisibleCells(FRows, RowGap(), ClientHeight());
  // Lines go first and the cells are drawn row by row after them; the loop ends as soon as a
  // DrawCell handler frees the grid.
  DrawLines(cols, rows);
  const TGridRect sel = Selection();
  const TControlRef self(this);
  for (const TAxisCell& row : rows)
    for (const TAxisCell& col : cols) {
      DrawOneCell(col, row, sel);
      if (!self) return;
    }
}

// Fills the gap strip right of each listed column and below each listed row. Each strip has a part
// across the fixed band (black, under the fixed-line option) and a part beyond it (black for fixed
// cells under the fixed-line option, silver for data cells under the data-line option).
void TCustomGrid::DrawLines(const std::vector<TAxisCell>& Cols, const std::vector<TAxisCell>& Rows) {
  if (Cols.empty() || Rows.empty()) return;
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  const int32_t colGap = ColGap(), rowGap = RowGap();
  // Strips end after the gap of the last listed cell.
  const int64_t right = Cols.back().Start + Cols.back().Size + colGap;
  const int64_t bottom = Rows.back().Start + Rows.back().Size + rowGap;
  const int64_t fixedRight = FixedExtent(FCols, colGap), fixedBottom = FixedExtent(FRows, rowGap);
  const auto fill = [&canvas](int64_t L, int64_t T, int64_t R, int64_t B, TColor Color) {
    // Empty or inverted strips, such as those with a zero gap, are skipped.
    if (R <= L || B <= T) return;
    canvas.Brush().SetColor(Color);
    canvas.FillRect(Rect(Clamp32(L), Clamp32(T), Clamp32(R), Clamp32(B)));
  };
  const bool fixedV = HasOption(goFixedVertLine), dataV = HasOption(goVertLine);
  const bool fixedH = HasOption(goFixedHorzLine), dataH = HasOption(goHorzLine);
  for (const TAxisCell& c : Cols) {
    const int64_t x = c.Start + c.Size;
    const bool fixedCol = c.Index < FCols.Fixed;
    if (fixedV) fill(x, 0, x + colGap, std::min(fixedBottom, bottom), clBlack);
    if (fixedCol ? fixedV : dataV) fill(x, fixedBottom, x + colGap, bottom, fixedCol ? clBlack : clSilver);
  }
  for (const TAxisCell& r : Rows) {
    const int64_t y = r.Start + r.Size;
    const bool fixedRow = r.Index < FRows.Fixed;
    if (fixedH) fill(0, y, std::min(fixedRight, right), y + rowGap, clBlack);
    if (fixedRow ? fixedH : dataH) fill(fixedRight, y, right, y + rowGap, fixedRow ? clBlack : clSilver);
  }
}

void TCustomGrid::DrawOneCell(const TAxisCell& C, const TAxisCell& R, const TGridRect& Sel) {
  const TRect rect = Rect(Clamp32(C.Start), Clamp32(R.Start), Clamp32(C.Start + C.Size), Clamp32(R.Start + R.Size));
  const TGridDrawState state = CellState(C.Index, R.Index, Sel);
  TCanvas& canvas = Canvas();
  const bool focused = (state & GridDrawBit(gdFocused)) != 0;
  if (FDefaultDrawing) {
    // Selected cells are highlighted except the focused one, unless goDrawFocusSelected or
    // goRowSelect asks for it too.
    const bool highlighted = (state & GridDrawBit(gdSelected)) &&
                             (!focused || HasOption(goDrawFocusSelected) || HasOption(goRowSelect));
    canvas.Brush().SetStyle(bsSolid);
    // Fixed cells take FFixedColor whatever their state.
    canvas.Brush().SetColor((state & GridDrawBit(gdFixed)) ? FFixedColor : highlighted ? clHighlight : Color());
    canvas.Font().SetColor(highlighted ? clHighlightText : Font().Color());
    canvas.FillRect(rect);
  }
  const TControlRef self(this);
  DrawCell(C.Index, R.Index, rect, state);
  if (!self) return;
  // The focus rectangle is drawn over what DrawCell painted, only while the grid itself has the
  // focus, no editor is open and row select is off.
  if (FDefaultDrawing && focused && Focused() && !FEditorMode && !HasOption(goRowSelect))
    canvas.DrawFocusRect(rect);
}

// ---------------------------------------------------------------- keys

bool TCustomGrid::ClaimsKey(uint16_t Key, TShiftState Shift) const {
  (void)Shift;
  // Reports the keys the grid wants for itself: Tab only with goTabs, Enter only with goEditing,
  // Escape only while the editor is open.
  switch (Key) {
    case VK_TAB: return HasOption(goTabs);
    case VK_RETURN: return HasOption(goEditing);
    case VK_ESCAPE: return FEditorMode;
    default: return false;
  }
}

void TCustomGrid::MoveBy(int32_t DCol, int32_t DRow, TShiftState Shift) {
  // Shift extends the selection only with goRangeSelect; the target is clamped, so moving past an
  // edge stays on the edge cell.
  const bool extend = HasShift(Shift, ssShift) && HasOption(goRangeSelect);
  const int32_t col = std::clamp(FCurrent.X + DCol, FCols.Fixed, FCols.Count - 1);
  const int32_t row = std::clamp(FCurrent.Y + DRow, FRows.Fixed, FRows.Count - 1);
  MoveCurrent(col, row, !extend, true);
}

void TCustomGrid::MoveByPage(int32_t Direction, TShiftState Shift) {
  // A page is the number of fully visible rows, at least 1. Example: 10 visible rows, First 5,
  // current row 8, Direction 1: the top row becomes 15 (clamped to MaxFirst) and the current row
  // 18 (clamped to the last row); sums are 64-bit so large values cannot wrap.
  const int32_t page = std::max(VisibleRowCount(), 1);
  const int64_t top = int64_t{FRows.First} + int64_t{Direction} * page;
  const int64_t row = int64_t{FCurrent.Y} + int64_t{Direction} * page;
  SetTopRow(Clamp32(top));
  MoveBy(0, Clamp32(std::clamp<int64_t>(row, FRows.Fixed, FRows.Count - 1) - FCurrent.Y), Shift);
}

// Steps cell by cell in reading order, wrapping from the row's end to the next row and from the
// last row to the first. Example: 4 columns, 1 fixed, current (3, 2) forward: the first step goes
// to (1, 3).
void TCustomGrid::TabToNext(bool Backward) {
  TGridCoord next = FCurrent;
  // At most one round through the columns (and wrapping rows) for a Tab stop.
  for (int32_t step = 0; step < FCols.Count; ++step) {
    if (Backward) {
      if (--next.X < FCols.Fixed) {
        next.X = FCols.Count - 1;
        if (--next.Y < FRows.Fixed) next.Y = FRows.Count - 1;
      }
    } else if (++next.X >= FCols.Count) {
      next.X = FCols.Fixed;
      if (++next.Y >= FRows.Count) next.Y = FRows.Fixed;
    }
    // Reaching the starting column again ends the search, so when no other column is a tab stop
    // the move lands in the starting column of the neighbouring row.
    if (TabStops(next.X) || next.X == FCurrent.X) break;
  }
  MoveCurrent(next.X, next.Y, true, true);
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  const TControlRef self(this);
  // The base handler runs first; when it consumes the key or frees the grid, nothing else happens.
  TCustomControl::KeyDown(Key, Shift);
  if (!self || Key == 0) return;
  const bool ctrl = HasShift(Shift, ssCtrl);
  const bool rowSelect = HasOption(goRowSelect);
  switch (Key) {
    case VK_UP: MoveBy(0, -1, Shift); break;
    case VK_DOWN: MoveBy(0, 1, Shift); break;
    case VK_LEFT:
      // With row select, Left and Right scroll the columns instead of moving the current cell.
      if (rowSelect) SetLeftCol(FCols.First - 1);
      else MoveBy(-1, 0, Shift);
      break;
    case VK_RIGHT:
      if (rowSelect) SetLeftCol(FCols.First + 1);
      else MoveBy(1, 0, Shift);
      break;
    case VK_PRIOR: MoveByPage(-1, Shift); break;
    case VK_NEXT: MoveByPage(1, Shift); break;
    case VK_HOME:
      // With Ctrl or row select, Home and End also go to the first or last row.
      if (ctrl || rowSelect) MoveBy(FCols.Fixed - FCurrent.X, FRows.Fixed - FCurrent.Y, Shift);
      else MoveBy(FCols.Fixed - FCurrent.X, 0, Shift);
      break;
    case VK_END:
      if (ctrl || rowSelect) MoveBy(FCols.Count - 1 - FCurrent.X, FRows.Count - 1 - FCurrent.Y, Shift);
      else MoveBy(FCols.Count - 1 - FCurrent.X, 0, Shift);
      break;
    case VK_TAB:
      if (!HasOption(goTabs) || HasShift(Shift, ssAlt)) return;
      TabToNext(HasShift(Shift, ssShift));
      break;
    case VK_F2:
      if (!HasOption(goEditing)) return;
      ShowEditor();
      break;
    case VK_ESCAPE:
      if (!FEditorMode) return;
      CancelEditor();
      break;
    default: return;
  }
  // Only keys the grid acted on are consumed; the early returns leave the key for others.
  Key = 0;
}

void TCustomGrid::KeyPress(char32_t& Key) {
  const TControlRef self(this);
  TCustomControl::KeyPress(Key);
  if (!self || Key == 0) return;
  // Enter commits an open editor and then reloads it (goAlwaysShowEditor) or closes it; with no
  // editor open and goEditing it opens one.
  if (Key == U'\r') {
    if (FEditorMode) {
      CommitEditor();
      if (!self) {
        Key = 0;
        return;
      }
      if (HasOption(goAlwaysShowEditor)) {
        if (FEditor) FEditor->LoadText(GetEditText(FCurrent.X, FCurrent.Y));
      } else {
        HideEditor();
      }
    } else if (HasOption(goEditing)) {
      ShowEditor();
    }
    Key = 0;
    return;
  }
  // Backspace and every character from space upward count as typed; other control characters are
  // left alone.
  const bool typed = Key == U'\b' || Key >= U' ';
  if (typed && !FEditorMode && HasOption(goEditing)) {
    // A typed character opens the editor and replaces its (selected) text.
    ShowEditor();
    if (!self || !FEditorMode || !FEditor) return;
    if (Key == U'\b') FEditor->InsertText("");
    else FEditor->InsertText(EncodeUtf8(Key));
    Key = 0;
  }
}

// ---------------------------------------------------------------- mouse

int32_t TCustomGrid::SizingColumnAt(int32_t X, int32_t Y) const {
  // Column sizing starts only inside the fixed rows with goColSizing. The nearest right border
  // within the tolerance wins, the later column on a tie; distance is 0 on the line. Example:
  // column 0 ends at 64 with gap 1: X 62 and X 66 give distance 2 and hit, X 67 gives 3 and
  // misses.
  if (!HasOption(goColSizing) || FRows.Fixed == 0 || Y < 0 || Y >= FixedExtent(FRows, RowGap())) return -1;
  const int32_t gap = ColGap();
  int32_t found = -1;
  int64_t best = SizingTolerance + 1;
  for (const TAxisCell& c : VisibleCells(FCols, gap, ClientWidth())) {
    const int64_t border = c.Start + c.Size;  // the line right of the column starts here
    const int64_t distance = X < border ? border - X : (X < border + gap ? 0 : X - (border + gap) + 1);
    if (distance <= best) {
      best = distance;
      found = c.Index;
    }
  }
  return found;
}

void TCustomGrid::FocusGrid() {
  // Focus stays in the editor when it has it, so a click does not pull it back to the grid.
  if (!Focused() && CanFocus() && !(FEditor && FEditor->Focused())) SetFocus();
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  if (Button == mbLeft) {
    FocusGrid();
    if (!self) return;
    // A double click on a border does not start sizing; it falls through to the cell handling.
    if (const int32_t col = SizingColumnAt(X, Y); col >= 0 && !HasShift(Shift, ssDouble)) {
      FGridState = gsColSizing;
      FSizingCol = col;
      FSizingOrigin = 0;
      // The origin is the column's left edge, so the dragged width is X minus it.
      for (const TAxisCell& c : VisibleCells(FCols, ColGap(), ClientWidth()))
        if (c.Index == col) FSizingOrigin = c.Start;
    } else if (const TGridCoord cell = MouseCoord(X, Y);
               cell.X >= FCols.Fixed && cell.Y >= FRows.Fixed) {
      // With row select any click in the current row counts as the same cell.
      const bool sameCell = cell == FCurrent || (HasOption(goRowSelect) && cell.Y == FCurrent.Y);
      // A plain click on the current cell opens the editor instead of moving; clicks on fixed
      // cells only take the focus.
      if (HasOption(goEditing) && sameCell && !HasShift(Shift, ssDouble) && !HasShift(Shift, ssShift)) {
        ShowEditor();
      } else if (HasShift(Shift, ssShift) && HasOption(goRangeSelect)) {
        MoveCurrent(cell.X, cell.Y, false, true);
      } else {
        // Dragging then extends the selection (or, without goRangeSelect,
        // moves the current cell along).
        MoveCurrent(cell.X, cell.Y, true, true);
        FGridState = gsSelecting;
      }
    }
  }
  // The base handler runs last, and only when the grid still exists.
  if (self) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  if (FGridState == gsColSizing) {
    // Width is X minus the column's left edge, at least 1: origin 65 and X 150 give 85.
    SetColWidths(FSizingCol, Clamp32(std::max<int64_t>(int64_t{X} - FSizingOrigin, 1)));
  } else if (FGridState == gsSelecting) {
    // Past an edge the selection grows by one cell beyond the last one shown.
    const auto target = [](int32_t Pos, int32_t Extent, int32_t Hit, int32_t Current, int32_t Last) {
      // Beyond the right or bottom edge the selection steps one cell past the current one; a miss
      // inside stays on the current cell.
      if (Pos >= Extent) return std::min(Current + 1, Last);
      return Hit < 0 ? Current : Hit;
    };
    const TGridCoord hit{CoordAt(FCols, ColGap(), ClientWidth(), X), CoordAt(FRows, RowGap(), ClientHeight(), Y)};
    int32_t col = target(X, ClientWidth(), hit.X, FCurrent.X, FCols.Count - 1);
    int32_t row = target(Y, ClientHeight(), hit.Y, FCurrent.Y, FRows.Count - 1);
    // Dragging onto a fixed cell targets the cell before First, so the grid scrolls back one per
    // move: Fixed 1, First 4 targets column 3.
    if (col < FCols.Fixed) col = std::max(FCols.First - 1, FCols.Fixed);
    if (row < FRows.Fixed) row = std::max(FRows.First - 1, FRows.Fixed);
    if (!(TGridCoord{col, row} == FCurrent)) MoveCurrent(col, row, false, true);
  } else {
    // Outside a drag, the split cursor comes on while the pointer is over a sizing border; the
    // control's cursor is saved on entry and restored on leaving.
    const bool overBorder = SizingColumnAt(X, Y) >= 0;
    if (overBorder != FSizingCursorShown) {
      if (overBorder) FSavedCursor = Cursor();
      FSizingCursorShown = overBorder;
      SetCursor(overBorder ? crHSplit : FSavedCursor);
    }
  }
  if (self) TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    // Releasing the left button ends both sizing and drag selection.
    FGridState = gsNormal;
    FSizingCol = -1;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // One step per 120 units of delta and at least one: -360 moves three rows down. Any non-zero
  // delta reports handled.
  const int32_t notches = std::max(std::abs(WheelDelta) / WheelNotch, 1);
  const TControlRef self(this);
  for (int32_t i = 0; i < notches && self; ++i) {
    if (WheelDelta < 0) DoMouseWheelDown(Shift, MousePos);
    else if (WheelDelta > 0) DoMouseWheelUp(Shift, MousePos);
  }
  return WheelDelta != 0;
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  // A handler setting handled keeps the current row; the wheel counts as handled either way.
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  if (!handled && FCurrent.Y < FRows.Count - 1) MoveCurrent(FCurrent.X, FCurrent.Y + 1, true, true);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  if (!handled && FCurrent.Y > FRows.Fixed) MoveCurrent(FCurrent.X, FCurrent.Y - 1, true, true);
  return true;
}

void TCustomGrid::DoExit() {
  const TControlRef self(this);
  TCustomControl::DoExit();
  if (!self) return;
  // Leaving the grid stores the edited text; the editor closes unless goAlwaysShowEditor keeps it.
  CommitEditor();
  if (self && !HasOption(goAlwaysShowEditor)) HideEditor();
}

// ---------------------------------------------------------------- editor

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value) ShowEditor();
  else HideEditor();
}

void TCustomGrid::FocusGained() {
  TCustomControl::FocusGained();
  // An open editor takes the focus the grid receives.
  if (FEditorMode && FEditor && FEditor->Visible()) FEditor->SetFocus();
}

void TCustomGrid::ShowEditor() {
  // Does nothing when the editor is already open or CanEditShow refuses.
  if (FEditorMode || !CanEditShow()) return;
  // The editor is made once, hidden and parented to the grid, then reused by later calls.
  if (!FEditor) {
    FEditor = CreateEditor();
    FEditor->SetVisible(false);
    FEditor->SetParent(this);
  }
  FEditorMode = true;
  FEditCell = FCurrent;
  // Style and mask are set before the text is loaded, so the text is taken in under them.
  if (auto* list = dynamic_cast<TInplaceEditList*>(FEditor)) list->SetEditStyle(GetEditStyle(FCurrent.X, FCurrent.Y));
  FEditor->SetEditMask(GetEditMask(FCurrent.X, FCurrent.Y));
  const TControlRef self(this);
  const std::string text = GetEditText(FCurrent.X, FCurrent.Y);
  // GetEditText may run a handler, so the grid and editor are checked again before use.
  if (!self || !FEditor) return;
  FEditor->LoadText(text);
  UpdateEditor();
  // The editor takes the focus only when the grid has it.
  if (Focused()) FEditor->SetFocus();
  Invalidate();
}

void TCustomGrid::CommitEditor() {
  // Writes only when the text was modified, and to FEditCell, which can differ from the current
  // cell; the flag is cleared first.
  if (!FEditorMode || !FEditor || !FEditor->Modified()) return;
  FEditor->SetModified(false);
  SetEditText(FEditCell.X, FEditCell.Y, FEditor->Text());
}

void TCustomGrid::HideEditor() {
  if (!FEditorMode) return;
  const TControlRef self(this);
  CommitEditor();
  // With goAlwaysShowEditor and editing still possible the editor stays open after the commit;
  // otherwise CancelEditor closes it.
  if (!self || (HasOption(goAlwaysShowEditor) && HasOption(goEditing) && CanEditShow())) return;
  CancelEditor();
}

void TCustomGrid::CancelEditor() {
  if (!FEditorMode || !FEditor) return;
  // An open drop-down list closes without taking its choice.
  if (auto* list = dynamic_cast<TInplaceEditList*>(FEditor)) list->CloseUp(false);
  // An editor that must stay shown only drops the edits by reloading the stored text.
  if (HasOption(goAlwaysShowEditor) && CanEditShow()) {
    // The editor stays: it shows the stored text again.
    FEditor->LoadText(GetEditText(FEditCell.X, FEditCell.Y));
    return;
  }
  FEditorMode = false;
  const bool hadFocus = FEditor->Focused();
  FEditor->SetModified(false);
  FEditor->SetVisible(false);
  // The focus returns to the grid only when the editor held it.
  if (hadFocus && CanFocus()) SetFocus();
  Invalidate();
}

void TCustomGrid::UpdateEditor() {
  if (!FEditor || !FEditorMode) return;
  // The editor follows FEditCell: hidden while that cell is scrolled out of view, shown again over
  // it when it comes back.
  const TRect r = CellRect(FEditCell.X, FEditCell.Y);
  if (r.IsEmpty()) {
    FEditor->SetVisible(false);
    return;
  }
  FEditor->SetBounds(r.Left, r.Top, static_cast<int32_t>(r.Width()), static_cast<int32_t>(r.Height()));
  FEditor->SetVisible(true);
}

// ---------------------------------------------------------------- TCustomDrawGrid

void TCustomDrawGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  // Cells are left as default drawing made them when no OnDrawCell is assigned.
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomDrawGrid::SelectCell(int32_t ACol, int32_t ARow) {
  // Any cell may be selected unless OnSelectCell clears canSelect.
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  return canSelect;
}

std::string TCustomDrawGrid::GetEditText(int32_t ACol, int32_t ARow) {
  std::string value;
  // Without OnGetEditText the editor gets empty text.
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TCustomDrawGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

std::string TCustomDrawGrid::GetEditMask(int32_t ACol, int32_t ARow) {
  std::string value;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, value);
  return value;
}

void TCustomDrawGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// The same editor as TCustomGrid's, with its pick-list items requested through OnGetPickListItems
// whenever the editor asks for them.
TInplaceEdit* TCustomDrawGrid::CreateEditor() {
  auto* editor = new TInplaceEditList(this, *this);
  editor->OnGetPickListItems = [this](int32_t ACol, int32_t ARow, std::vector<std::string>& Items) {
    if (OnGetPickListItems) OnGetPickListItems(ACol, ARow, Items);
  };
  return editor;
}

}  // namespace vexa
