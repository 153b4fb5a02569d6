// TNTabEd: inserting, removing and mirroring lines, filling, marks, sorting
// and the transfers from other editors.

#include <algorithm>
#include <climits>
#include <vector>

#include "controls/Vexa_ntabed.h"
#include "foundation/Vexa_container.h"

namespace vexa {

namespace {

// Both mark bits as one mask, passed to the row, column and whole-table queries below.
constexpr uint8_t kMarks = csMark1 | csMark2;

}  // namespace

// ---------------------------------------------------------------- lines

void TNTabEd::InsertLine(bool Column, int32_t ix, const std::string& Name) {
  // The index is 1-based, and count + 1 appends after the last line. Any other out-of-range index
  // is ignored without an event. With 5 columns, ix 6 appends a column and ix 7 does nothing.
  const int32_t count = Column ? FData->NrOfColumns() : FData->NrOfRows();
  if (ix < 1 || ix > count + 1) return;
  if (EditorMode()) HideEditor();
  Guarded([&] {
    // The precisions are edited on a copy and swapped in only after the data insert has run. If
    // InsertColumn throws, FPrecision keeps its old entries.
    std::vector<uint8_t> precision = FPrecision;
    if (Column) {
      // A new column shows like its left neighbour (the first like the old first).
      const size_t from = static_cast<size_t>(ix >= 2 ? ix - 2 : 0);
      precision.insert(precision.begin() + (ix - 1), precision.empty() ? uint8_t{2} : precision[from]);
      FPrecision.reserve(precision.size());
    }
    // The data edits run inside this TQuiet scope. The single setup event is fired at the end,
    // after the scope is gone.
    TQuiet quiet(*this);
    if (Column) FData->InsertColumn(ix);
    else FData->InsertRow(ix);
    if (Column) FPrecision.swap(precision);
    // The grid index is the table index plus the header offset. Sizes from that line on shift by
    // +1, while RemoveLine passes the following line and -1.
    MoveSizes(Column, ix + (Column ? ColOffset() : RowOffset()), 1);
    // This return only leaves the lambda, so FireChangeSetup below still runs for an unnamed line.
    if (Name.empty()) return;
    if (Column) FData->SetColName(ix, Name);
    else FData->SetRowName(ix, Name);
  });
  FireChangeSetup();
}

void TNTabEd::RemoveLine(bool Column, int32_t ix) {
  const int32_t count = Column ? FData->NrOfColumns() : FData->NrOfRows();
  // The index must name an existing line, and the last remaining line in that direction is never
  // removed. With a single row, RemoveRow(1) does nothing.
  if (ix < 1 || ix > count || count < 2) return;
  if (EditorMode()) HideEditor();
  {
    TQuiet quiet(*this);
    // The sizes are shifted down starting at the line after the removed one, before the data line
    // goes away.
    MoveSizes(Column, ix + (Column ? ColOffset() : RowOffset()) + 1, -1);
    if (Column) {
      // The same copy-then-swap as in InsertLine keeps FPrecision unchanged if RemoveColumn
      // throws.
      std::vector<uint8_t> precision = FPrecision;
      precision.erase(precision.begin() + (ix - 1));
      FData->RemoveColumn(ix);
      FPrecision.swap(precision);
    } else {
      FData->RemoveRow(ix);
    }
  }
  FireChangeSetup();
}

void TNTabEd::InsertRow(int32_t ix) { InsertLine(false, ix, {}); }
void TNTabEd::InsertColumn(int32_t ix) { InsertLine(true, ix, {}); }
void TNTabEd::RemoveRow(int32_t ix) { RemoveLine(false, ix); }
void TNTabEd::RemoveColumn(int32_t ix) { RemoveLine(true, ix); }

void TNTabEd::MirrorColumns() {
  {
    TQuiet quiet(*this);
    FData->MirrorColumns();
    // Reversing the precisions keeps each column's decimals with its mirrored column.
    std::reverse(FPrecision.begin(), FPrecision.end());
  }
  // self turns false when the control is destroyed. If a change handler frees the editor, the
  // setup event is skipped.
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

void TNTabEd::MirrorRows() {
  {
    TQuiet quiet(*this);
    FData->MirrorRows();
  }
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

void TNTabEd::Clear() {
  {
    TQuiet quiet(*this);
    FData->Clear();
  }
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

// Only values change, so only FireChange is raised and there is no setup event.
void TNTabEd::Fill(double Value) {
  {
    TQuiet quiet(*this);
    FData->NumericData()->Fill(Value);
  }
  FireChange();
}

// Returns the count of written cells reported by the table. The change event fires only when at
// least one cell was written.
int32_t TNTabEd::FillMarkedCells(double Value, uint8_t Statemask) {
  int32_t written = 0;
  {
    TQuiet quiet(*this);
    written = FData->FillMarkedCells(Value, Statemask);
  }
  if (written > 0) FireChange();
  return written;
}

// ---------------------------------------------------------------- marks

bool TNTabEd::IfRowMarked(int32_t Row) const { return FData->IfRowHasCellState(Row, kMarks); }
bool TNTabEd::IfColumnMarked(int32_t Col) const { return FData->IfColHasCellState(Col, kMarks); }

bool TNTabEd::IfAnyMarked() const {
  return FData->IfAnyCellHasCellState(1, 1, FData->NrOfColumns(), FData->NrOfRows(), kMarks);
}

namespace {

// Per-column counts are summed in 64 bits and clamped to INT32_MAX, so a huge table cannot
// overflow the int32 result.
int32_t CountMarked(const TDataTable& Table, uint8_t Mark) {
  int64_t n = 0;
  for (int32_t c = 1; c <= Table.NrOfColumns(); ++c) n += Table.CountMarkedCellsInColumn(c, Mark);
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

}  // namespace

int32_t TNTabEd::NrOfMarkedDataA() const { return CountMarked(*FData, csMark1); }
int32_t TNTabEd::NrOfMarkedDataB() const { return CountMarked(*FData, csMark2); }

// Runs a state edit quietly, then raises one cell-state event. Mark operations never raise
// FireChange.
template <class F>
void TNTabEd::ChangeStates(F&& Operation) {
  {
    TQuiet quiet(*this);
    Operation();
  }
  FireCellState();
}

void TNTabEd::UnMarkAllElems() {
  ChangeStates([this] { FData->UnmarkAllCells(); });
}

void TNTabEd::MarkAllElemsA() {
  ChangeStates([this] { FData->SetCellStates(1, 1, FData->NrOfColumns(), FData->NrOfRows(), csMark1, 1); });
}

void TNTabEd::MarkAllElemsB() {
  ChangeStates([this] { FData->SetCellStates(1, 1, FData->NrOfColumns(), FData->NrOfRows(), csMark2, 1); });
}

void TNTabEd::InvertCellStates(uint8_t StateMask) {
  ChangeStates([this, StateMask] { FData->InvertCellStates(StateMask); });
  // Inverting the csEmpty bit also raises OnEmptyStChanged, after the cell-state event.
  if (StateMask & csEmpty) Fire(OnEmptyStChanged);
}

void TNTabEd::ExchangeMarkings() {
  ChangeStates([this] { FData->ExchangeMarkings(); });
}

// ---------------------------------------------------------------- sorting

template <class F>
void TNTabEd::SortMovingColumns(F&& Sort) {
  // Precisions move with their columns only during the editor's own sorts.
  TSortExchgEvent saved = FData->OnSortExchange;
  // During the sort, each column exchange (sekCols) swaps the two 1-based precisions, and
  // out-of-range indices skip the swap. The handler that was installed before is still called with
  // the same arguments.
  FData->OnSortExchange = [this, saved](TObject* Sender, uint8_t Kind, int32_t Index1, int32_t Index2, int32_t First,
                                        int32_t Last) {
    const auto n = static_cast<int32_t>(FPrecision.size());
    if (Kind == sekCols && Index1 >= 1 && Index1 <= n && Index2 >= 1 && Index2 <= n)
      std::swap(FPrecision[static_cast<size_t>(Index1 - 1)], FPrecision[static_cast<size_t>(Index2 - 1)]);
    if (saved) saved(Sender, Kind, Index1, Index2, First, Last);
  };
  // On an exception the previous handler is restored before rethrowing, so the handler capturing
  // this never outlives the sort.
  try {
    TQuiet quiet(*this);
    Sort();
  } catch (...) {
    FData->OnSortExchange = saved;
    throw;
  }
  FData->OnSortExchange = saved;
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

void TNTabEd::SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                       int32_t HighRow, bool IncludeHeaders) {
  const auto sort = [&] { FData->SortCols(SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow, IncludeHeaders); };
  // A sort with headers goes through SortMovingColumns: precisions follow the columns and the
  // setup event fires. Otherwise only the values are sorted and just FireChange is raised.
  if (IncludeHeaders) {
    SortMovingColumns(sort);
    return;
  }
  {
    TQuiet quiet(*this);
    sort();
  }
  FireChange();
}

void TNTabEd::SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                       int32_t HighRow, bool IncludeHeaders) {
  {
    TQuiet quiet(*this);
    FData->SortRows(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow, IncludeHeaders);
  }
  const TControlRef self(this);
  FireChange();
  // Setup is announced only when the headers moved with the rows.
  if (self && IncludeHeaders) FireChangeSetup();
}

void TNTabEd::SortRowAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  {
    TQuiet quiet(*this);
    FData->SortRowAttributes(Ascending, LowCol, LowRow, HighCol, HighRow);
  }
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

void TNTabEd::SortColAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  // Attribute and name sorts of columns always move whole columns, so their precisions travel with
  // them.
  SortMovingColumns([&] { FData->SortColAttributes(Ascending, LowCol, LowRow, HighCol, HighRow); });
}

void TNTabEd::SortColNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                           int32_t HighRow) {
  SortMovingColumns([&] { FData->SortColNames(Ascending, IgnoreCase, LowCol, LowRow, HighCol, HighRow); });
}

void TNTabEd::SortColNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  SortMovingColumns([&] { FData->SortColNames(Ascending, LowCol, LowRow, HighCol, HighRow); });
}

void TNTabEd::SortRowNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                           int32_t HighRow) {
  {
    TQuiet quiet(*this);
    FData->SortRowNames(Ascending, IgnoreCase, LowCol, LowRow, HighCol, HighRow);
  }
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

void TNTabEd::SortRowNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  {
    TQuiet quiet(*this);
    FData->SortRowNames(Ascending, LowCol, LowRow, HighCol, HighRow);
  }
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

// ---------------------------------------------------------------- other editors

void TNTabEd::CopyContentsFrom(const TNTabEd* ExtTab) {
  // A null source or the editor itself is ignored.
  if (!ExtTab || ExtTab == this) return;
  if (EditorMode()) HideEditor();
  Guarded([&] {
    // The source precisions are copied before the clone and swapped in after it, as in InsertLine.
    std::vector<uint8_t> precision = ExtTab->FPrecision;
    TQuiet quiet(*this);
    FData->Clone(ExtTab->FData);
    FPrecision.swap(precision);
  });
  const TControlRef self(this);
  FireChange();
  if (self) FireChangeSetup();
}

bool TNTabEd::CopyCellStatesFrom(const TNTabEd* ExtTab) {
  // A null source returns false without an event. Otherwise the table's result is returned, and
  // the cell-state event fires only when it is true.
  if (!ExtTab) return false;
  bool copied = false;
  {
    TQuiet quiet(*this);
    copied = FData->CopyCellStatesFrom(ExtTab->FData);
  }
  if (copied) FireCellState();
  return copied;
}

}  // namespace vexa
