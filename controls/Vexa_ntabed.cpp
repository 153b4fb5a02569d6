// TNTabEd: construction, the table it edits, layout and the cell setters.
// Painting is in Vexa_ntabed_paint.cpp, editing and mouse in
// Vexa_ntabed_edit.cpp, the popups and small editors in
// Vexa_ntabed_popups.cpp, the clipboard in Vexa_ntabed_clipboard.cpp,
// structure, marks and sorting in Vexa_ntabed_structure.cpp.

#include "controls/Vexa_ntabed.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "controls/internal/Vexa_ntabed_text.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

using ntabed_detail::NormalizePrecision;

namespace {

// Saturates a 64-bit sum into the int32 range instead of letting it wrap.
int32_t Clamp32(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

// Starting widths of grid columns 0 and 1 (the name column and the first line after it), set in
// the constructor.
constexpr int32_t kNameColWidth = 80;
constexpr int32_t kAttribColWidth = 32;
constexpr int32_t kDefaultRowHeight = 24;

}  // namespace

// The handlers an application had on the table it handed over.
struct TNTabEd::THandlers {
  // Handlers a supplied table had before the editor hooked it; the hooks call them after the
  // editor's own work, and UnhookTable gives them back.
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  TNotifyEvent OnChangeNames;
  TNotifyEvent OnChangeCellState;
  TNotifyEvent OnChangeAttrib;
  TOnPercentDoneEvent OnPercentDone;
  TDataTableResizeEvent OnResize;
};

// While FQuiet is above zero, TableChanged and the layout events stay silent. The destructor
// always invalidates but fires nothing, so callers fire their one event after the scope ends.
TNTabEd::TQuiet::TQuiet(TNTabEd& Editor) : FEditor(Editor) { ++FEditor.FQuiet; }

TNTabEd::TQuiet::~TQuiet() {
  --FEditor.FQuiet;
  FEditor.Invalidate();
}

// ---------------------------------------------------------------- construction

TNTabEd::TNTabEd(TComponent* AOwner) : TCustomGrid(AOwner) {
  SetDefaultRowHeight(kDefaultRowHeight);
  SetColor(clWindow);
  SetFixedColor(clBtnFace);
  SetTabStop(true);
  SetOptions(DefaultGridOptions | GridOptionBit(goEditing) | GridOptionBit(goColSizing));
  // The table starts with the grid's default size less the header lines.
  const int32_t cols = ColCount() - 1 - ColOffset();
  const int32_t rows = RowCount() - 1 - RowOffset();
  try {
    FOwnTable = std::make_unique<TDataTable>(nullptr);
    FCopyTable = std::make_unique<TDataTable>(nullptr);
    FOwnTable->Resize(cols, rows);
    // Each data column starts with precision 3; FPrecision keeps one entry per data column.
    FPrecision.assign(static_cast<size_t>(cols), 3);
  } catch (const Exception&) {
    throw EVexaNTabedError(ComponentMessage(*this, "\": failed to initialize table editor (out of memory)"));
  } catch (const std::bad_alloc&) {
    // A library exception and a failed allocation both end in the same editor error.
    throw EVexaNTabedError(ComponentMessage(*this, "\": failed to initialize table editor (out of memory)"));
  }
  FData = FOwnTable.get();
  // For the own table FSupplied is still empty, so the hooks chain no application handlers.
  HookTable(*FData);
  SyncGridSize();
  TCustomGrid::SetColWidths(0, kNameColWidth);
  TCustomGrid::SetColWidths(1, kAttribColWidth);
  UpdateCursorText();
  CreatePopups();
  // The small editors are created only at run time, not at design time.
  if (!InState(csDesigning)) CreateSmallEditors();
}

TNTabEd::~TNTabEd() {
  if (FSupplied) {
    // FSupplied is set only while FData is a supplied table, so that table gets its saved handlers
    // back and the free notification is dropped.
    UnhookTable(*FData, true);
    RemoveFreeNotification(FData);
  }
  // The own table outlives the members its hooks use: unhook it first.
  UnhookTable(*FOwnTable, false);
}

// ---------------------------------------------------------------- the table

void TNTabEd::Fire(const TNotifyEvent& Event) {
  if (Event) Event(this);
}

void TNTabEd::TableChanged(void (TNTabEd::*FireEvent)()) {
  // A quiet editor neither repaints nor fires here; TQuiet's destructor repaints later.
  if (FQuiet > 0) return;
  Invalidate();
  (this->*FireEvent)();
}

void TNTabEd::TableResized(int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows) {
  (void)OldRows;
  (void)NewRows;
  // The caller's quiet state is read before the TQuiet below raises FQuiet; otherwise the setup
  // event could never fire.
  const bool quiet = FQuiet > 0;
  {
    TQuiet following(*this);
    // Runs quiet so the column-width changes inside FollowTable do not fire OnLayoutChanged.
    FollowTable(OldCols, NewCols);
  }
  if (!quiet) FireChangeSetup();
}

void TNTabEd::HookTable(TDataTable& Table) {
  // Only a supplied table chains saved handlers. The pointer points into FSupplied, which
  // BindTable resets only after the table has been unhooked.
  const THandlers* saved = &Table == FOwnTable.get() ? nullptr : FSupplied.get();
  // Each hook does the editor's part, then calls the application's handler.
  const auto notify = [this, saved](void (TNTabEd::*FireEvent)(), TNotifyEvent THandlers::*Slot) {
    return [this, saved, FireEvent, Slot](TObject* Sender) {
      TableChanged(FireEvent);
      if (saved && saved->*Slot) (saved->*Slot)(Sender);
    };
  };
  Table.OnChange = notify(&TNTabEd::FireChange, &THandlers::OnChange);
  Table.OnChangeSetup = notify(&TNTabEd::FireChangeSetup, &THandlers::OnChangeSetup);
  Table.OnChangeNames = notify(&TNTabEd::FireHeading, &THandlers::OnChangeNames);
  Table.OnChangeCellState = notify(&TNTabEd::FireCellState, &THandlers::OnChangeCellState);
  Table.OnChangeAttrib = notify(&TNTabEd::FireAttribute, &THandlers::OnChangeAttrib);
  // Progress bypasses TableChanged, so it reaches the editor's OnPercentDone even while the editor
  // is quiet.
  Table.OnPercentDone = [this, saved](TObject* Sender, int32_t Percent) {
    if (OnPercentDone) OnPercentDone(this, Percent);
    if (saved && saved->OnPercentDone) saved->OnPercentDone(Sender, Percent);
  };
  Table.OnResize = [this, saved](TObject* Sender, int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows) {
    TableResized(OldCols, OldRows, NewCols, NewRows);
    if (saved && saved->OnResize) saved->OnResize(Sender, OldCols, OldRows, NewCols, NewRows);
  };
}

void TNTabEd::UnhookTable(TDataTable& Table, bool Restore) {
  THandlers none;
  // Without Restore, or with nothing saved, every handler is cleared through an empty THandlers.
  const THandlers& h = Restore && FSupplied ? *FSupplied : none;
  Table.OnChange = h.OnChange;
  Table.OnChangeSetup = h.OnChangeSetup;
  Table.OnChangeNames = h.OnChangeNames;
  Table.OnChangeCellState = h.OnChangeCellState;
  Table.OnChangeAttrib = h.OnChangeAttrib;
  Table.OnPercentDone = h.OnPercentDone;
  Table.OnResize = h.OnResize;
}

void TNTabEd::BindTable(TDataTable* Table) {
  if (!Table) Table = FOwnTable.get();
  // Null stands for the own table, and rebinding the current table does nothing.
  if (Table == FData) return;
  if (EditorMode()) HideEditor();
  // The old column count has to be read before FData changes; FollowTable sizes the new columns
  // from it.
  const int32_t oldCols = FData->NrOfColumns();
  if (FSupplied) {
    // The unhook happens before the reset because UnhookTable reads FSupplied to restore the
    // handlers.
    UnhookTable(*FData, true);
    RemoveFreeNotification(FData);
    FSupplied.reset();
  }
  if (Table != FOwnTable.get()) {
    // The application's handlers are captured before HookTable overwrites them.
    FSupplied = std::make_unique<THandlers>(THandlers{Table->OnChange, Table->OnChangeSetup, Table->OnChangeNames,
                                                       Table->OnChangeCellState, Table->OnChangeAttrib,
                                                       Table->OnPercentDone, Table->OnResize});
    FreeNotification(Table);
  }
  FData = Table;
  HookTable(*FData);
  {
    TQuiet following(*this);
    FollowTable(oldCols, FData->NrOfColumns());
  }
  // The setup event fires after the quiet scope has closed, even if the editor was quiet before.
  FireChangeSetup();
}

void TNTabEd::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGrid::Notification(AComponent, Operation);
  // Only the removal of the table now bound as supplied matters here.
  if (Operation != opRemove || !FSupplied || AComponent != FData) return;
  // The supplied table is going: its handlers go with it.
  FSupplied.reset();
  // FPrecision is kept at one entry per data column, so its size gives the old column count.
  const auto oldCols = static_cast<int32_t>(FPrecision.size());  // the dying table is not read
  FData = FOwnTable.get();
  if (EditorMode()) HideEditor();
  // No setup event fires here; the TQuiet destructor only repaints.
  TQuiet following(*this);
  FollowTable(oldCols, FData->NrOfColumns());
}

void TNTabEd::AssignAnotherDataMatrix(TDataTable* NewDTab) { BindTable(NewDTab); }

void TNTabEd::ResizePrecisions(int32_t NewCols) {
  const auto n = static_cast<size_t>(std::max(NewCols, 0));
  // New entries copy the last column's precision, or 2 when there are none: {3, 1} grown to 4
  // columns gives {3, 1, 1, 1}.
  const uint8_t last = FPrecision.empty() ? 2 : FPrecision.back();
  FPrecision.resize(n, last);
}

void TNTabEd::FollowTable(int32_t OldCols, int32_t NewCols) {
  // Data column c is grid column c + ColOffset; this reads the old last column's width before the
  // grid is resized.
  const int32_t oldLastWidth = TCustomGrid::ColWidths(OldCols + ColOffset());
  ResizePrecisions(NewCols);
  SyncGridSize();
  // New columns take the width of the old last column.
  for (int32_t c = OldCols + 1; c <= NewCols && oldLastWidth != DefaultColWidth(); ++c)
    TCustomGrid::SetColWidths(c + ColOffset(), oldLastWidth);
}

void TNTabEd::SyncGridSize() {
  // The +1 is the name column (the header row for rows); Clamp32 keeps a very large table from
  // wrapping the count.
  const int32_t cols = Clamp32(int64_t{FData->NrOfColumns()} + ColOffset() + 1);
  const int32_t rows = Clamp32(int64_t{FData->NrOfRows()} + RowOffset() + 1);
  // Fixed counts stay below the counts at every step.
  if (cols > ColCount()) SetColCount(cols);
  if (rows > RowCount()) SetRowCount(rows);
  SetFixedCols(1 + ColOffset());
  SetFixedRows(1 + RowOffset());
  // Only now, with the fixed counts in place, can the counts shrink to their final values.
  SetColCount(cols);
  SetRowCount(rows);
}

void TNTabEd::RaiseOutOfMemory() const {
  throw EVexaNTabedError(ComponentMessage(*this, sNotEnoughMemoryOnHeap));
}

// ---------------------------------------------------------------- resizing

void TNTabEd::Redimension(int32_t NrCols, int32_t NrRows) {
  if (NrCols < 1 || NrRows < 1) return;
  if (NrCols == FData->NrOfColumns() && NrRows == FData->NrOfRows()) return;
  // The grid adds its header lines to the counts: they must stay int32.
  if (NrCols > INT32_MAX - 2 || NrRows > INT32_MAX - 2) RaiseOutOfMemory();
  if (EditorMode()) HideEditor();
  Guarded([&] {
    // A storage check that fails throws bad_alloc inside Guarded, just like a failed reserve or
    // resize.
    if (!StorageFits(static_cast<uint64_t>(NrCols))) throw std::bad_alloc();
    // With the space reserved here, the later resize of FPrecision in the table's OnResize
    // callback needs no new allocation.
    FPrecision.reserve(static_cast<size_t>(NrCols));
    // TableResized sees the editor as quiet and does not fire, so the setup event fires just once,
    // below.
    TQuiet quiet(*this);
    FData->Resize(NrCols, NrRows);
  });
  FireChangeSetup();
}

// Each setter changes one dimension and keeps the other through Redimension.
void TNTabEd::SetNrOfColumns(int32_t n) { Redimension(n, FData->NrOfRows()); }
void TNTabEd::SetNrOfRows(int32_t n) { Redimension(FData->NrOfColumns(), n); }

// ---------------------------------------------------------------- layout

void TNTabEd::SetAttribRowVisible(bool Value) { ShowAttributeLine(true, Value); }
void TNTabEd::SetAttribColVisible(bool Value) { ShowAttributeLine(false, Value); }

void TNTabEd::ShowAttributeLine(bool GridColumn, bool Value) {
  bool& visible = GridColumn ? FAttribRowVisible : FAttribColVisible;
  if (Value == visible) return;
  // The selection and scroll position are saved in data coordinates, which stay the same while the
  // offsets change, and restored below.
  const TGridCoord anchor = DataAnchor(), current{CurrentCol(), CurrentRow()};
  const int32_t first = GridColumn ? LeftCol() : TopRow();
  if (EditorMode()) HideEditor();
  {
    TQuiet quiet(*this);
    int32_t& kept = GridColumn ? FAttribColWidth : FAttribRowHeight;
    const int32_t count = GridColumn ? ColCount() : RowCount();
    const auto setCount = [&](int32_t n) { GridColumn ? SetColCount(n) : SetRowCount(n); };
    const auto setFixed = [&](int32_t n) { GridColumn ? SetFixedCols(n) : SetFixedRows(n); };
    if (Value) {
      // The line comes in at index 1 with its kept size; the others move on.
      visible = true;
      // Showing: the count grows first, the sizes move one step on from index 1, the kept size
      // fills index 1, and only then does the fixed count become 2.
      setCount(count + 1);
      MoveSizes(GridColumn, 1, 1);
      GridColumn ? TCustomGrid::SetColWidths(1, kept) : TCustomGrid::SetRowHeights(1, kept);
      setFixed(2);
    } else {
      // Hiding: the line's size is saved first, and the fixed count drops to 1 before the count
      // shrinks.
      kept = GridColumn ? TCustomGrid::ColWidths(1) : TCustomGrid::RowHeights(1);
      setFixed(1);
      MoveSizes(GridColumn, 2, -1);
      visible = false;
      setCount(count - 1);
    }
    RestoreSelection(anchor, current);
    GridColumn ? SetLeftCol(first) : SetTopRow(first);
  }
  FireChangeSetup();
}

TGridCoord TNTabEd::DataAnchor() const {
  const TGridRect sel = TCustomGrid::Selection();
  // The anchor is the selection corner opposite the current cell: with columns 2 ... 5 and Col 2,
  // the anchor column is 5.
  const int32_t x = Col() == sel.Left ? sel.Right : sel.Left;
  const int32_t y = Row() == sel.Top ? sel.Bottom : sel.Top;
  return {x - ColOffset(), y - RowOffset()};
}

void TNTabEd::RestoreSelection(TGridCoord Anchor, TGridCoord Current) {
  // The anchor is visited first and the current cell second, so the selection spans from one to
  // the other.
  MoveCurrent(Anchor.X + ColOffset(), Anchor.Y + RowOffset(), true, false);
  MoveCurrent(Current.X + ColOffset(), Current.Y + RowOffset(), false, true);
}

int32_t TNTabEd::LeftCol() const { return TCustomGrid::LeftCol() - ColOffset(); }
// Clamp32 keeps the offset addition from wrapping near INT32_MAX.
void TNTabEd::SetLeftCol(int32_t Value) { TCustomGrid::SetLeftCol(Clamp32(int64_t{Value} + ColOffset())); }
int32_t TNTabEd::TopRow() const { return TCustomGrid::TopRow() - RowOffset(); }
void TNTabEd::SetTopRow(int32_t Value) { TCustomGrid::SetTopRow(Clamp32(int64_t{Value} + RowOffset())); }

int32_t TNTabEd::ColWidths(int32_t c) const {
  // Index -1 is the attribute line: grid column 1 while shown, otherwise the width kept for it.
  if (c == -1) return FAttribRowVisible ? TCustomGrid::ColWidths(1) : FAttribColWidth;
  if (c == 0) return TCustomGrid::ColWidths(0);
  // A number outside the data columns reads the default width and not the grid.
  if (c < 1 || c > FData->NrOfColumns()) return DefaultColWidth();
  return TCustomGrid::ColWidths(c + ColOffset());
}

void TNTabEd::SetColWidths(int32_t c, int32_t Value) {
  // While hidden, the width is only stored, with negatives raised to 0.
  if (c == -1 && !FAttribRowVisible) {
    FAttribColWidth = std::max(Value, 0);
  } else if (c == -1 || c == 0) {
    TCustomGrid::SetColWidths(c == -1 ? 1 : 0, Value);
  } else if (c >= 1 && c <= FData->NrOfColumns()) {
    TCustomGrid::SetColWidths(c + ColOffset(), Value);
  }
}

int32_t TNTabEd::RowHeights(int32_t r) const {
  if (r == -1) return FAttribColVisible ? TCustomGrid::RowHeights(1) : FAttribRowHeight;
  if (r == 0) return TCustomGrid::RowHeights(0);
  if (r < 1 || r > FData->NrOfRows()) return DefaultRowHeight();
  return TCustomGrid::RowHeights(r + RowOffset());
}

void TNTabEd::SetRowHeights(int32_t r, int32_t Value) {
  if (r == -1 && !FAttribColVisible) {
    FAttribRowHeight = std::max(Value, 0);
  } else if (r == -1 || r == 0) {
    TCustomGrid::SetRowHeights(r == -1 ? 1 : 0, Value);
  } else if (r >= 1 && r <= FData->NrOfRows()) {
    TCustomGrid::SetRowHeights(r + RowOffset(), Value);
  }
}

void TNTabEd::ColWidthsChanged() {
  TCustomGrid::ColWidthsChanged();
  // Layout events stay silent while the editor is quiet.
  if (FQuiet == 0) Fire(OnLayoutChanged);
}

void TNTabEd::RowHeightsChanged() {
  TCustomGrid::RowHeightsChanged();
  if (FQuiet == 0) Fire(OnLayoutChanged);
}

TGridRect TNTabEd::Selection() const {
  const TGridRect g = TCustomGrid::Selection();
  // The result is in data coordinates and may include 0 or negative values for header cells;
  // DataSelection clamps them.
  return {g.Left - ColOffset(), g.Top - RowOffset(), g.Right - ColOffset(), g.Bottom - RowOffset()};
}

void TNTabEd::SetSelection(const TGridRect& Value) {
  SelectData(Value.Left, Value.Top, Value.Right, Value.Bottom);
}

TGridRect TNTabEd::DataSelection() const {
  const TGridRect s = Selection();
  const int32_t nc = FData->NrOfColumns(), nr = FData->NrOfRows();
  // Each edge is clamped into the data range: a selection that includes name column 0 gets Left =
  // 1.
  return {std::clamp(s.Left, 1, nc), std::clamp(s.Top, 1, nr), std::clamp(s.Right, 1, nc), std::clamp(s.Bottom, 1, nr)};
}

void TNTabEd::SelectData(int32_t LeftC, int32_t TopR, int32_t RightC, int32_t BottomR) {
  const int32_t nc = FData->NrOfColumns(), nr = FData->NrOfRows();
  const auto gc = [&](int32_t c) { return std::clamp(c, 1, nc) + ColOffset(); };
  const auto gr = [&](int32_t r) { return std::clamp(r, 1, nr) + RowOffset(); };
  // Edges are clamped to the data range before being moved into grid coordinates, so a selection
  // never starts in a header.
  TCustomGrid::SetSelection({gc(LeftC), gr(TopR), gc(RightC), gr(BottomR)});
}

// ---------------------------------------------------------------- properties

void TNTabEd::SetComment(const std::string& Value) { FData->SetComment(Value); }

void TNTabEd::SetDataReadOnly(bool Value) {
  if (Value == FDataReadOnly) return;
  FDataReadOnly = Value;
  // Turning read-only on closes an open editor so no edit can finish.
  if (Value && EditorMode()) HideEditor();
  Invalidate();
}

void TNTabEd::SetNomEditDropDownCount(int32_t Value) {
  // At least 1; it is applied at once if the current in-place editor is a list editor.
  FNomEditDropDownCount = std::max(Value, 1);
  if (auto* list = dynamic_cast<TInplaceEditList*>(InplaceEditor())) list->SetDropDownRows(FNomEditDropDownCount);
}

void TNTabEd::SetNumWidth(int32_t Value) {
  // Only 1 ... 20 is accepted, and an unchanged value does not repaint.
  if (Value < 1 || Value > 20 || Value == FNumWidth) return;
  FNumWidth = Value;
  Invalidate();
}

void TNTabEd::SetOptimizeRowHeight(bool Value) {
  FOptimizeRowHeight = Value;
  Invalidate();
}

void TNTabEd::SetShowCellCursor(bool Value) {
  FShowCellCursor = Value;
  UpdateCursorText();
}

void TNTabEd::SetEmptyMessage(const std::string& Value) {
  FEmptyMessage = Value;
  Invalidate();
}

void TNTabEd::SetBoldMarks(bool Value) {
  FBoldMarks = Value;
  Invalidate();
}

void TNTabEd::SetBoldSelHeads(bool Value) {
  FBoldSelHeads = Value;
  Invalidate();
}

void TNTabEd::SetSuppressPaint(bool Value) {
  FSuppressPaint = Value;
  // Only switching painting back on repaints.
  if (!Value) Invalidate();
}

// Each colour setter stores the value and repaints without comparing.
#define VEXA_NTABED_COLOR_SETTER(Name)      \
  void TNTabEd::Set##Name(TColor Value) {   \
    F##Name = Value;                        \
    Invalidate();                           \
  }
VEXA_NTABED_COLOR_SETTER(ColorEmptyMsg)
VEXA_NTABED_COLOR_SETTER(ColorNormal)
VEXA_NTABED_COLOR_SETTER(ColorSelected)
VEXA_NTABED_COLOR_SETTER(ColorMarkedA)
VEXA_NTABED_COLOR_SETTER(ColorMarkedB)
VEXA_NTABED_COLOR_SETTER(ColorMarkedBoth)
VEXA_NTABED_COLOR_SETTER(ColorRangeSelFG)
VEXA_NTABED_COLOR_SETTER(ColorRangeSelBG)
#undef VEXA_NTABED_COLOR_SETTER

// ---------------------------------------------------------------- precision

int32_t TNTabEd::Precision(int32_t c) const {
  // Data column c maps to FPrecision[c - 1]; numbers outside the columns give 0.
  if (c < 1 || c > static_cast<int32_t>(FPrecision.size())) return 0;
  return FPrecision[static_cast<size_t>(c - 1)];
}

void TNTabEd::SetDecPlaces(int32_t ColNr, int32_t Dp) {
  if (ColNr < 1 || ColNr > static_cast<int32_t>(FPrecision.size())) return;
  // The value goes through NormalizePrecision, and OnLayoutChanged fires even while the editor is
  // quiet.
  FPrecision[static_cast<size_t>(ColNr - 1)] = NormalizePrecision(Dp);
  Invalidate();
  Fire(OnLayoutChanged);
}

// ---------------------------------------------------------------- cells

double TNTabEd::ClampToRange(double x) const {
  // A NaN value passes through unchanged, and a NaN bound leaves that side open.
  if (!RangeActive() || std::isnan(x)) return x;
  double lo = FVRangeLow, hi = FVRangeHigh;
  // Reversed bounds are swapped: with low 10 and high 0, x = 12 becomes 10.
  if (!std::isnan(lo) && !std::isnan(hi) && lo > hi) std::swap(lo, hi);
  if (!std::isnan(lo) && x < lo) x = lo;
  if (!std::isnan(hi) && x > hi) x = hi;
  return x;
}

int32_t TNTabEd::ClampOrdinal(int32_t n) const {
  if (!RangeActive()) return n;
  const bool hasLo = !std::isnan(FVRangeLow), hasHi = !std::isnan(FVRangeHigh);
  // Bounds are rounded to integers, and a missing bound becomes the int32 extreme on its side.
  int32_t lo = hasLo ? RoundToInt32(FVRangeLow) : INT32_MIN;
  int32_t hi = hasHi ? RoundToInt32(FVRangeHigh) : INT32_MAX;
  if (hasLo && hasHi && lo > hi) std::swap(lo, hi);
  return std::clamp(n, lo, hi);
}

bool TNTabEd::IsNominalColumn(int32_t c) const {
  const TMScaleType t = FData->MScaleType(c);
  // Nominal and ordinal columns are both shown as text through NominalText.
  return t == stNominal || t == stOrdinal;
}

void TNTabEd::SetElem(int32_t ACol, int32_t ARow, double Value) {
  if (!ValidCell(ACol, ARow)) return;
  {
    TQuiet quiet(*this);
    // The value is clamped to the range before storing; the quiet scope silences the table's own
    // OnChange, so FireChange fires once.
    FData->SetElem(ACol, ARow, ClampToRange(Value));
  }
  FireChange();
}

void TNTabEd::SetCellState(int32_t ACol, int32_t ARow, uint8_t Value) {
  if (!ValidCell(ACol, ARow)) return;
  const uint8_t old = FData->CellState(ACol, ARow);
  {
    TQuiet quiet(*this);
    FData->SetCellState(ACol, ARow, Value);
  }
  FireCellState();
  // OnEmptyStChanged fires only when the csEmpty bit actually flips between the old and new state.
  if ((old ^ Value) & csEmpty) Fire(OnEmptyStChanged);
}

void TNTabEd::SetElemMarkedA(int32_t ACol, int32_t ARow, bool Value) {
  if (!ValidCell(ACol, ARow)) return;
  const uint8_t s = FData->CellState(ACol, ARow);
  {
    TQuiet quiet(*this);
    // Only the csMark1 bit changes; all other state bits are kept.
    FData->SetCellState(ACol, ARow, static_cast<uint8_t>(Value ? s | csMark1 : s & ~csMark1));
  }
  FireCellState();
}

void TNTabEd::SetElemMarkedB(int32_t ACol, int32_t ARow, bool Value) {
  if (!ValidCell(ACol, ARow)) return;
  const uint8_t s = FData->CellState(ACol, ARow);
  {
    TQuiet quiet(*this);
    FData->SetCellState(ACol, ARow, static_cast<uint8_t>(Value ? s | csMark2 : s & ~csMark2));
  }
  FireCellState();
}

void TNTabEd::SetIsEmpty(int32_t ACol, int32_t ARow, bool Value) {
  if (!ValidCell(ACol, ARow)) return;
  const uint8_t s = FData->CellState(ACol, ARow);
  {
    TQuiet quiet(*this);
    FData->SetCellState(ACol, ARow, static_cast<uint8_t>(Value ? s | csEmpty : s & ~csEmpty));
  }
  // Only OnEmptyStChanged fires here, whether or not the bit changed.
  Fire(OnEmptyStChanged);
}

// These go straight to the table; its notifications reach the editor through the hooks.
void TNTabEd::SetRowAttrib(int32_t r, int32_t Value) { FData->SetRowAttrib(r, Value); }
void TNTabEd::SetColAttrib(int32_t c, int32_t Value) { FData->SetColAttrib(c, Value); }
void TNTabEd::SetColName(int32_t c, const TDTNameStr& Value) { FData->SetColName(c, Value); }
void TNTabEd::SetRowName(int32_t r, const TDTNameStr& Value) { FData->SetRowName(r, Value); }

std::string TNTabEd::CellText(int32_t ACol, int32_t ARow) const {
  // An invalid cell gives an empty string.
  if (!ValidCell(ACol, ARow)) return {};
  return CellTextIn(ACol, ARow, IsNominalColumn(ACol), Precision(ACol));
}

std::string TNTabEd::CellTextIn(int32_t c, int32_t r, bool Nominal, int32_t ColPrecision) const {
  const uint8_t s = FData->CellState(c, r);
  // Empty is checked before no-number, so an empty cell shows nothing even when it is also flagged
  // as not a number.
  if (s & csEmpty) return {};
  if (s & csNoNumber) return "-nan-";
  const double x = FData->NumericData()->Elem(c, r);
  // Nominal columns are shown through NominalText; all others through NumberText with the column's
  // precision and FNumWidth.
  if (Nominal) return ntabed_detail::NominalText(*FData, c, x, true);
  return ntabed_detail::NumberText(x, ColPrecision, FNumWidth);
}

}  // namespace vexa
