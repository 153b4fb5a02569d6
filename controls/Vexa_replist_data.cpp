// Report list data: cells, check marks, columns, structure and sorting.

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controls/Vexa_replist.h"
#include "controls/internal/Vexa_replist_format.h"
#include "controls/internal/Vexa_replist_loaded.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa {

namespace {

// Text placed after the component's name by ComponentMessage; its leading quote closes the quoted
// name, which gives the form "Component \"<Name>\": failed to initialize (out of memory)".
constexpr char sFailedToInitialize[] = "\": failed to initialize (out of memory)";

// Default name of column c, for example 3 gives "C-3"; SetNrOfColumns uses it for new columns and
// Clear uses it to reset names.
std::string DefaultColumnName(int32_t c) { return "C-" + std::to_string(c); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

TRLData::TRLData(TComponent* AOwner) : TComponent(AOwner) {
  // The store starts with one column and one row. Index 0 of the three column vectors stands for
  // the hidden column 0, with an empty name, an empty format and cmNone, so each vector is indexed
  // directly by column number.
  try {
    FData = std::make_unique<TStringArray>(1, 1);
    FData->SetAllocRowsBy(10);
    FColName = {"", DefaultColumnName(1)};
    FColFormat = {"", ""};
    FCheckMode = {cmNone, cmNone};
  } catch (const std::bad_alloc&) {
    // Running out of memory and the store's own error both become the same EVexaRLDataError, so a
    // caller catches only one type.
    throw EVexaRLDataError(ComponentMessage(*this, sFailedToInitialize));
  } catch (const EVexaDStructError&) {
    throw EVexaRLDataError(ComponentMessage(*this, sFailedToInitialize));
  }
  // Must run after FData exists, and again each time FData is replaced (Assign, Commit), because
  // the handlers live on the store object.
  ConnectStore();
  UpdateReportFigures();
}

TRLData::~TRLData() = default;

void TRLData::ConnectStore() {
  // The handler is forwarded with this list as Sender in place of the store; with no handler set,
  // nothing is called.
  FData->OnBeforeSortExchange = [this](TObject*, int32_t Row1, int32_t Row2) {
    if (OnBeforeSortExchange) {
      OnBeforeSortExchange(this, Row1, Row2);
    }
  };
  FData->OnPercentDone = [this](TObject*, int32_t Percent) { PercentDone(Percent); };
}

void TRLData::Changed() {
  if (OnChange) {
    OnChange(this);
  }
}

void TRLData::PercentDone(int32_t Percent) {
  if (OnPercentDone) {
    OnPercentDone(this, Percent);
  }
}

// Always throws, with the same "not enough memory on heap" message for every resize that fails.
void TRLData::NoMemory() const { throw EVexaRLDataError(ComponentMessage(*this, sNotEnoughMemoryOnHeap)); }

// Runs Action and turns the store's error, bad_alloc and length_error into NoMemory; any other
// exception passes through unchanged. Callers do all their fallible work inside Action, so the
// members stay as they were when it throws.
template <class TAction>
void TRLData::Guarded(TAction&& Action) {
  bool Failed = false;
  try {
    Action();
  } catch (const EVexaDStructError&) {
    Failed = true;
  } catch (const std::bad_alloc&) {
    Failed = true;
  } catch (const std::length_error&) {
    Failed = true;
  }
  if (Failed) {
    NoMemory();
  }
}

// For example, 0 rows and 1 column give max(1,0)*(1+1) = 2 cells and step 2/100+1 = 1, which are
// the initial values; 500 rows and 9 columns give 5000 cells and step 51. The int64 product cannot
// overflow even for the largest counts.
void TRLData::UpdateReportFigures() {
  FReportCells = int64_t{std::max(1, FNrOfRows)} * (int64_t{FNrOfCols} + 1);
  FReportStep = FReportCells / 100 + 1;
}

// ---------------------------------------------------------------- dimensions

void TRLData::SetNrOfColumns(int32_t Value) {
  // The upper bound keeps Value + 1 (column 0 included) within int32_t.
  Value = std::clamp(Value, 1, std::numeric_limits<int32_t>::max() - 1);
  // Rough size of the three column vectors, column 0 included, checked before any copy is made, so
  // a plainly impossible size fails early without touching anything.
  const uint64_t Bytes = (static_cast<uint64_t>(Value) + 1) * (2 * sizeof(std::string) + sizeof(TCheckMode));
  if (!StorageFits(Bytes)) {
    NoMemory();
  }
  // The column arrays are built aside and swapped in with the resized cells.
  std::vector<TNameStrType> Names;
  std::vector<TColFmtString> Formats;
  std::vector<TCheckMode> Modes;
  // The copies and the cell resize happen inside Guarded, with the resize last; if any step
  // throws, FColName, FColFormat, FCheckMode and FNrOfCols keep their old values.
  Guarded([&] {
    const auto n = static_cast<size_t>(Value) + 1;
    Names = FColName;
    Formats = FColFormat;
    Modes = FCheckMode;
    Names.resize(n);
    Formats.resize(n);
    Modes.resize(n, cmNone);
    // Only columns past the old count get defaults, so existing names stay; going from 2 to 4
    // columns adds "C-3" and "C-4".
    for (auto c = static_cast<size_t>(FNrOfCols) + 1; c < n; ++c) {
      Names[c] = DefaultColumnName(static_cast<int32_t>(c));
      Formats[c].clear();
      Modes[c] = cmNone;
    }
    // The store keeps at least one row even while FNrOfRows is 0.
    FData->Resize(Value, std::max(1, FNrOfRows));
  });
  FColName.swap(Names);
  FColFormat.swap(Formats);
  FCheckMode.swap(Modes);
  FNrOfCols = Value;
  // A remembered sort column beyond the new count is forgotten; shrinking from 5 to 3 columns with
  // FLastSortCol 4 sets it to -1.
  for (int32_t* Sorted : {&FLastSortCol, &FLastSortColSec}) {
    if (*Sorted > FNrOfCols) {
      *Sorted = -1;
    }
  }
  UpdateReportFigures();
  Changed();
}

void TRLData::SetNrOfRows(int32_t Value) {
  Value = std::clamp(Value, 0, std::numeric_limits<int32_t>::max() - 1);
  // FNrOfCols can be 0 after the only column is removed, and Value can be 0, yet the store always
  // keeps at least one column and one row.
  Guarded([&] { FData->Resize(std::max(1, FNrOfCols), std::max(1, Value)); });
  if (Value == 0) {
    // The array keeps one row: it must not carry text or marks into a row
    // added later.
    for (int32_t c = 0; c <= FData->NrOfColumns(); ++c) {
      FData->SetString(c, 1, "");
    }
    FData->SetRowAttrib(1, 0);
  }
  FNrOfRows = Value;
  UpdateReportFigures();
  Changed();
}

// ---------------------------------------------------------------- cells

bool TRLData::IsCheckCol(int32_t c) const {
  // Column 0 and out-of-range columns are never check columns.
  return ValidDataCol(c) && FCheckMode[static_cast<size_t>(c)] != cmNone;
}

// A check column drops the first byte, the mark: stored "Xabc" shows "abc". An empty stored cell
// shows "".
std::string TRLData::Visible(int32_t c, const std::string& StoredText) const {
  return IsCheckCol(c) && !StoredText.empty() ? StoredText.substr(1) : StoredText;
}

std::string TRLData::Elem(int32_t ACol, int32_t ARow) const {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return "";
  }
  return Visible(ACol, Stored(ACol, ARow));
}

void TRLData::SetElem(int32_t ACol, int32_t ARow, const std::string& Value) {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return;
  }
  // The text is cut before the mark is added, so a stored check cell can reach kRLCellCapacity + 1
  // bytes.
  std::string Text = CutToCapacity(Value, kRLCellCapacity);
  if (IsCheckCol(ACol)) {
    const std::string& Old = Stored(ACol, ARow);
    // The existing mark is kept: old "Xfoo" set to "bar" stores "Xbar", and an empty old cell
    // stores " bar".
    Text.insert(Text.begin(), Old.empty() ? ' ' : Old[0]);
  }
  Store(ACol, ARow, Text);
  Changed();
}

bool TRLData::ElemChecked(int32_t ACol, int32_t ARow) const {
  if (!IsCheckCol(ACol) || !ValidRow(ARow)) {
    return false;
  }
  const std::string& s = Stored(ACol, ARow);
  // Any first byte other than a blank counts as checked, not only 'X'.
  return !s.empty() && s[0] != ' ';
}

// Stores nothing when the mark already matches; an empty cell becomes just the one-byte mark, so
// "" checked becomes "X".
void TRLData::SetMark(int32_t c, int32_t r, bool Checked) {
  std::string s = Stored(c, r);
  const char Mark = Checked ? 'X' : ' ';
  if (s.empty()) {
    s = Mark;
  } else if (s[0] == Mark) {
    return;
  } else {
    s[0] = Mark;
  }
  Store(c, r, s);
}

void TRLData::SetElemChecked(int32_t ACol, int32_t ARow, bool Value) {
  if (!IsCheckCol(ACol) || !ValidRow(ARow)) {
    return;
  }
  // Empty cells are skipped because they already count as unchecked; this keeps them empty rather
  // than turning them into " ".
  if (FCheckMode[static_cast<size_t>(ACol)] == cmRadio) {
    for (int32_t r = 1; r <= FNrOfRows; ++r) {
      if (!Stored(ACol, r).empty()) {
        SetMark(ACol, r, false);
      }
    }
  }
  // Runs for Value false too, so in a radio column the call can leave no row checked.
  SetMark(ACol, ARow, Value);
  Changed();
}

double TRLData::AsNumber(int32_t ACol, int32_t ARow) const {
  if (!ValidCol(ACol) || !ValidRow(ARow)) {
    return 0;
  }
  // The mark is not part of Elem, so " 3,5 " in any column reads as "3.5", giving 3.5; the error
  // message still shows the stored cell with its mark.
  const std::string Text = ReplaceCharInString(Trim(Elem(ACol, ARow)), ',', '.');
  if (Text.empty()) {
    return 0;
  }
  double Value = 0;
  if (!TryStrToFloat(Text, Value, '.')) {
    throw EVexaDStructError("Class TRLData: invalid numeric string: [" + std::to_string(ACol) + "," +
                            std::to_string(ARow) + "]: " + Stored(ACol, ARow));
  }
  return Value;
}

std::string TRLData::DefaultValue(int32_t ACol, int32_t ARow) const {
  // ColumnFormat gives "" for columns outside 1..NrOfColumns(), so those also return "".
  const std::string Format = ColumnFormat(ACol);
  if (Format.empty()) {
    return "";
  }
  return replist_detail::FormatDefault(replist_detail::ParseEditFormat(Format), ARow);
}

// ---------------------------------------------------------------- columns

TNameStrType TRLData::Header(int32_t ColNr) const {
  return ValidDataCol(ColNr) ? FColName[static_cast<size_t>(ColNr)] : TNameStrType();
}

void TRLData::SetHeader(int32_t ColNr, const TNameStrType& Value) {
  if (!ValidDataCol(ColNr)) {
    return;
  }
  FColName[static_cast<size_t>(ColNr)] = CutToCapacity(Value, kNameStrCapacity);
  Changed();
}

TColFmtString TRLData::ColumnFormat(int32_t ColNr) const {
  return ValidDataCol(ColNr) ? FColFormat[static_cast<size_t>(ColNr)] : TColFmtString();
}

void TRLData::SetColumnFormat(int32_t ColNr, const TColFmtString& Value) {
  if (!ValidDataCol(ColNr)) {
    return;
  }
  FColFormat[static_cast<size_t>(ColNr)] = CutToCapacity(Value, kColFmtCapacity);
  Changed();
}

TCheckMode TRLData::ColumnCheckMode(int32_t ColNr) const {
  return ValidDataCol(ColNr) ? FCheckMode[static_cast<size_t>(ColNr)] : cmNone;
}

void TRLData::SetColumnCheckMode(int32_t ColNr, TCheckMode Value) {
  // Rejects integers cast to TCheckMode that lie outside the three modes.
  if (!ValidDataCol(ColNr) || Value > cmRadio) {
    return;
  }
  TCheckMode& Mode = FCheckMode[static_cast<size_t>(ColNr)];
  if (Mode == Value) {
    return;
  }
  // Empty cells stay empty. cmNone to a check mode turns "abc" into " abc"; a check mode to cmNone
  // turns "Xabc" into "abc"; cmBox to cmRadio unchecks each cell; cmRadio to cmBox keeps the
  // marks.
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    const std::string& s = Stored(ColNr, r);
    if (s.empty()) {
      continue;
    }
    if (Mode == cmNone) {
      Store(ColNr, r, " " + s);  // the visible text is at most 255 bytes: it all stays
    } else if (Value == cmNone) {
      Store(ColNr, r, s.substr(1));
    } else if (Value == cmRadio) {
      SetMark(ColNr, r, false);
    }
  }
  // Mode refers into FCheckMode and changes only after every cell is converted.
  Mode = Value;
  Changed();
}

bool TRLData::IsCheckedColumn(int32_t ColNr) const { return ColumnCheckMode(ColNr) == cmBox; }

void TRLData::SetIsCheckedColumn(int32_t ColNr, bool Value) { SetColumnCheckMode(ColNr, Value ? cmBox : cmNone); }

int32_t TRLData::ColumnIndex(const std::string& Head, bool PartialMatch) const {
  const std::string Wanted = LowerCase(Head);
  // Scans from the highest column down, so the highest match wins. With PartialMatch an empty Head
  // matches every name and gives NrOfColumns(); with no data columns the result is -1.
  for (int32_t c = FNrOfCols; c >= 1; --c) {
    const std::string Name = LowerCase(FColName[static_cast<size_t>(c)]);
    if (PartialMatch ? Name.find(Wanted) != std::string::npos : Name == Wanted) {
      return c;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- texts

void TRLData::SetCommonHeader(const std::string& Value) {
  FCommonHeader = Value;
  Changed();
}

void TRLData::SetComment(const std::string& Value) {
  FComment = Value;
  Changed();
}

void TRLData::SetDataID(const std::string& Value) {
  FDataID = Value;
  Changed();
}

// ---------------------------------------------------------------- whole table

void TRLData::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TRLData*>(&Source);
  // Sources other than a TRLData go to the base class.
  if (Other == nullptr) {
    TComponent::Assign(Source);
    return;
  }
  if (Other == this) {
    return;
  }
  // Everything is copied as stored: cells, attributes and the permutation,
  // so the copy shows the same order and UnSort gives the same rows.
  std::unique_ptr<TStringArray> Data;
  std::vector<TNameStrType> Names;
  std::vector<TColFmtString> Formats;
  std::vector<TCheckMode> Modes;
  // Everything that can fail happens inside Guarded; a failure throws before any member is
  // touched.
  Guarded([&] {
    Data = std::make_unique<TStringArray>(1, 1);
    Data->Assign(*Other->FData);
    Names = Other->FColName;
    Formats = Other->FColFormat;
    Modes = Other->FCheckMode;
  });
  FData = std::move(Data);
  // The new store needs the forwarding handlers; OnChange, OnPercentDone and the export handlers
  // stay this list's own, while OnBeforeSortExchange is copied.
  ConnectStore();
  FColName.swap(Names);
  FColFormat.swap(Formats);
  FCheckMode.swap(Modes);
  FNrOfCols = Other->FNrOfCols;
  FNrOfRows = Other->FNrOfRows;
  FLastSortCol = Other->FLastSortCol;
  FLastSortColSec = Other->FLastSortColSec;
  FLastSortOrder = Other->FLastSortOrder;
  FLastSortOrderSec = Other->FLastSortOrderSec;
  FSortToggle = Other->FSortToggle;
  FComment = Other->FComment;
  FCommonHeader = Other->FCommonHeader;
  FDataID = Other->FDataID;
  OnBeforeSortExchange = Other->OnBeforeSortExchange;
  UpdateReportFigures();
  Changed();
}

// Takes ownership of L's cells. The swaps hand this list's old vectors to L. The remembered sort
// columns become -1, while the remembered orders are left as they were.
void TRLData::Commit(replist_detail::TLoaded& L) {
  FData = std::move(L.Cells);
  ConnectStore();
  FColName.swap(L.Names);
  FColFormat.swap(L.Formats);
  FCheckMode.swap(L.Modes);
  FNrOfCols = L.NrOfCols;
  FNrOfRows = L.NrOfRows;
  FDataID = std::move(L.DataID);
  FComment = std::move(L.Comment);
  FCommonHeader = std::move(L.CommonHeader);
  FLastSortCol = -1;
  FLastSortColSec = -1;
  UpdateReportFigures();
  Changed();
}

void TRLData::AssignTo(TPersistent& Dest) const {
  // A TRLData target copies this list through its own Assign.
  if (auto* Other = dynamic_cast<TRLData*>(&Dest)) {
    Other->Assign(*this);
    return;
  }
  TComponent::AssignTo(Dest);
}

void TRLData::Fill(const std::string& s) {
  // Cut once for every cell; check columns then add their mark, so those stored cells can be one
  // byte longer.
  const std::string Text = CutToCapacity(s, kRLCellCapacity);
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    const bool Check = IsCheckCol(c);
    for (int32_t r = 1; r <= FNrOfRows; ++r) {
      if (Check) {
        // an empty cell counts as unchecked
        const std::string& Old = Stored(c, r);
        Store(c, r, (Old.empty() || Old[0] == ' ' ? " " : "X") + Text);
      } else {
        Store(c, r, Text);
      }
    }
  }
  Changed();
}

void TRLData::Clear() {
  // Dimensions, attributes and permutation are handled by the store's Clear. FLastSortOrder,
  // FLastSortOrderSec, FComment, FCommonHeader and FDataID are not reset here.
  FData->Clear();
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    const auto i = static_cast<size_t>(c);
    FColName[i] = DefaultColumnName(c);
    FColFormat[i].clear();
    FCheckMode[i] = cmNone;
  }
  FLastSortCol = -1;
  FLastSortColSec = -1;
  Changed();
}

void TRLData::CopyRow(int32_t Source, int32_t Target) {
  if (!ValidRow(Source) || !ValidRow(Target)) {
    return;
  }
  // Copying a row onto itself stores nothing but still fires OnChange.
  if (Source != Target) {
    for (int32_t c = 0; c <= FNrOfCols; ++c) {
      Store(c, Target, Stored(c, Source));
    }
    FData->SetRowAttrib(Target, FData->GetRowAttrib(Source));
  }
  Changed();
}

// ---------------------------------------------------------------- check marks

int32_t TRLData::FirstCheckedElemInCol(int32_t ColNr) const {
  // The IsCheckCol test in the loop condition makes other columns return 0 without reading any
  // cell.
  for (int32_t r = 1; IsCheckCol(ColNr) && r <= FNrOfRows; ++r) {
    if (ElemChecked(ColNr, r)) {
      return r;
    }
  }
  return 0;
}

int32_t TRLData::FirstCheckedElemInRow(int32_t RowNr) const {
  for (int32_t c = 1; ValidRow(RowNr) && c <= FNrOfCols; ++c) {
    if (ElemChecked(c, RowNr)) {
      return c;
    }
  }
  return 0;
}

int32_t TRLData::CountCheckedElemsInCol(int32_t Column) const {
  int32_t Count = 0;
  for (int32_t r = 1; IsCheckCol(Column) && r <= FNrOfRows; ++r) {
    Count += ElemChecked(Column, r) ? 1 : 0;
  }
  return Count;
}

int32_t TRLData::CountCheckedElemsInRow(int32_t Row) const {
  int32_t Count = 0;
  for (int32_t c = 1; ValidRow(Row) && c <= FNrOfCols; ++c) {
    Count += ElemChecked(c, Row) ? 1 : 0;
  }
  return Count;
}

void TRLData::SetAllCheckmarksOfCol(int32_t Column, bool Checked) { SetAllCheckmarksOfCol(Column, Checked, false); }

void TRLData::SetAllCheckmarksOfCol(int32_t Column, bool Checked, bool EnabledRowsOnly) {
  const TCheckMode Mode = ColumnCheckMode(Column);
  // A cmRadio column may only be cleared; checking every row would break its rule of one checked
  // row.
  if (!(Mode == cmBox || (Mode == cmRadio && !Checked))) {
    return;
  }
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    // A row counts as disabled when its attribute has kRLRowDisabled set.
    if (!EnabledRowsOnly || (FData->GetRowAttrib(r) & kRLRowDisabled) == 0) {
      SetMark(Column, r, Checked);
    }
  }
  Changed();
}

void TRLData::InvertAllCheckmarksOfCol(int32_t Column) {
  if (ColumnCheckMode(Column) != cmBox) {
    return;
  }
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    const std::string& s = Stored(Column, r);
    // Only 'X' becomes unchecked; a blank, an empty cell or any other first byte becomes 'X'.
    SetMark(Column, r, s.empty() || s[0] != 'X');
  }
  Changed();
}

// ---------------------------------------------------------------- structure

void TRLData::InsertColumn(int32_t c) {
  if (!ValidDataCol(c)) {
    return;
  }
  // The copies, the store insert and the swaps all run inside Guarded. If the store fails, the old
  // vectors stay; the swaps cannot throw.
  Guarded([&] {
    std::vector<TNameStrType> Names = FColName;
    std::vector<TColFmtString> Formats = FColFormat;
    std::vector<TCheckMode> Modes = FCheckMode;
    const auto At = static_cast<ptrdiff_t>(c);
    // Inserting at index c puts the new entry before the old column c, so vector indices still
    // equal column numbers.
    Names.insert(Names.begin() + At, "");
    Formats.insert(Formats.begin() + At, "");
    Modes.insert(Modes.begin() + At, cmNone);
    FData->InsertColumn(c);
    FColName.swap(Names);
    FColFormat.swap(Formats);
    FCheckMode.swap(Modes);
  });
  ++FNrOfCols;
  // A remembered sort column at or after c moves right: sorted by 3 with an insert at 2 gives 4.
  for (int32_t* Sorted : {&FLastSortCol, &FLastSortColSec}) {
    if (*Sorted >= c) {
      ++*Sorted;
    }
  }
  UpdateReportFigures();
  Changed();
}

void TRLData::RemoveColumn(int32_t c) {
  if (!ValidDataCol(c)) {
    return;
  }
  // This runs outside Guarded, so a failure here surfaces as the store's own error.
  FData->CommitSorting();
  FData->RemoveColumn(c);
  const auto At = static_cast<ptrdiff_t>(c);
  // The vectors keep their slot for column 1 so that index 1 stays valid when columns are added
  // again.
  if (FNrOfCols == 1) {
    FColName[1].clear();
    FColFormat[1].clear();
    FCheckMode[1] = cmNone;
    FNrOfCols = 0;
  } else {
    FColName.erase(FColName.begin() + At);
    FColFormat.erase(FColFormat.begin() + At);
    FCheckMode.erase(FCheckMode.begin() + At);
    --FNrOfCols;
  }
  // The removed sort column is forgotten, and later ones move left: removing 2 turns a sort by 4
  // into a sort by 3.
  for (int32_t* Sorted : {&FLastSortCol, &FLastSortColSec}) {
    if (*Sorted == c) {
      *Sorted = -1;
    } else if (*Sorted > c) {
      --*Sorted;
    }
  }
  UpdateReportFigures();
  Changed();
}

void TRLData::InsertRow(int32_t r) {
  // Only existing rows are accepted, so this never appends; SetNrOfRows adds rows at the end.
  if (!ValidRow(r)) {
    return;
  }
  Guarded([&] { FData->InsertRow(r); });
  ++FNrOfRows;
  UpdateReportFigures();
  Changed();
}

void TRLData::RemoveRow(int32_t r) {
  if (!ValidRow(r)) {
    return;
  }
  Guarded([&] { FData->RemoveRow(r); });  // commits the sort; the only row is emptied, attribute included
  --FNrOfRows;
  UpdateReportFigures();
  Changed();
}

void TRLData::RemoveEmptyRows() {
  std::vector<bool> Remove;
  // One entry per row plus the unused index 0, so that entry r belongs to row r as RemoveRows
  // expects.
  Guarded([&] { Remove.assign(static_cast<size_t>(FNrOfRows) + 1, false); });
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    bool Empty = true;
    // Stops at the first non-empty cell. Column 0 counts, so a row holding only a hidden key
    // stays, and so does a row whose check cell holds just a blank mark.
    for (int32_t c = 0; c <= FNrOfCols && Empty; ++c) {
      Empty = Stored(c, r).empty();
    }
    Remove[static_cast<size_t>(r)] = Empty;
  }
  RemoveRows(Remove);
}

void TRLData::RemoveRows(const std::vector<bool>& Remove) {
  int32_t Removed = 0;
  // Rows past Remove.size() count as kept; when nothing is removed the store is left alone, but
  // OnChange still fires.
  for (int32_t r = 1; r <= FNrOfRows && static_cast<size_t>(r) < Remove.size(); ++r) {
    Removed += Remove[static_cast<size_t>(r)] ? 1 : 0;
  }
  if (Removed > 0) {
    Guarded([&] { FData->RemoveRows(Remove); });
    FNrOfRows -= Removed;
    UpdateReportFigures();
  }
  Changed();
}

const std::string& TRLData::StoredCell(int32_t ACol, int32_t ARow) const {
  // A function-local static, so a reference can be returned for out-of-range indices.
  static const std::string Empty;
  return ValidCol(ACol) && ValidRow(ARow) ? Stored(ACol, ARow) : Empty;
}

// ---------------------------------------------------------------- sorting

void TRLData::Sort(int32_t PrimCol, int32_t SecCol, bool Ascending) { Sort(PrimCol, SecCol, Ascending, true); }

void TRLData::Sort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec) {
  if (!ValidCol(PrimCol)) {
    return;
  }
  // An out-of-range SecCol means no secondary key, and LastSortColumnSec() then reports -1.
  if (!ValidCol(SecCol)) {
    SecCol = -1;
  }
  Guarded([&] { FData->Sort(PrimCol, SecCol, AscendPrim, AscendSec); });
  FLastSortCol = PrimCol;
  FLastSortColSec = SecCol;
  FLastSortOrder = AscendPrim;
  FLastSortOrderSec = AscendSec;
  Changed();
}

void TRLData::UnSort() {
  FData->UnSort();
  FLastSortCol = -1;
  FLastSortColSec = -1;
  Changed();
}

void TRLData::SortRows(const TStringArray::TRowLess& Less) {
  // The remembered sort columns are not touched here; the caller records them with RememberSort,
  // which does not fire OnChange.
  Guarded([&] { FData->SortRows(Less); });
  Changed();
}

// ---------------------------------------------------------------- for the view

void TRLData::RememberSort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec) {
  FLastSortCol = PrimCol;
  FLastSortColSec = SecCol;
  FLastSortOrder = AscendPrim;
  FLastSortOrderSec = AscendSec;
}

uint8_t TRLData::RowAttrib(int32_t ARow) const { return ValidRow(ARow) ? FData->GetRowAttrib(ARow) : 0; }

void TRLData::SetRowAttrib(int32_t ARow, uint8_t Value) {
  if (!ValidRow(ARow)) {
    return;
  }
  FData->SetRowAttrib(ARow, Value);
  Changed();
}

uint8_t TRLData::ColAttrib(int32_t ACol) const { return ValidCol(ACol) ? FData->GetColAttrib(ACol) : 0; }

void TRLData::SetColAttrib(int32_t ACol, uint8_t Value) {
  if (!ValidCol(ACol)) {
    return;
  }
  FData->SetColAttrib(ACol, Value);
  Changed();
}

// The result comes from the store's permutation: the unsorted row number behind the row shown at
// ARow.
int32_t TRLData::SortOrder(int32_t ARow) const { return ValidRow(ARow) ? FData->GetSortOrder(ARow) : -1; }

void TRLData::SetSortOrder(int32_t ARow, int32_t Unsorted) {
  if (!ValidRow(ARow) || !ValidRow(Unsorted)) {
    return;
  }
  // Both rows must exist; the store swaps the two positions, so the permutation stays complete.
  FData->SetSortOrder(ARow, Unsorted);
  Changed();
}

}  // namespace vexa
