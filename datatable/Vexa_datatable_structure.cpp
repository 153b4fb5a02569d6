// Data table: dimensions, insertions, removals, exchanges, adoption of a
// matrix and the copies between tables.
//
// Insertions and removals work on the matrix's cell buffer directly: room
// for the result is reserved first (guarded), after which nothing can fail
// and whole blocks of cells are moved. A refused reservation leaves the
// table as it was.

#include <algorithm>
#include <cstring>
#include <utility>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "linalg/internal/Vexa_matrix_access.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_dstruct.h"

namespace vexa {

using matrix_detail::TMatrixStorageAccess;

using datatable_detail::DefaultName;
using datatable_detail::Ix;

namespace {

using EE = EVexaDataTableError;

/// Makes room for Need elements (plus about an eighth when that fits), so
/// that the following insertions cannot fail. Raises EError on the owner.
template <class EError, class T>
void Reserve(const TComponent& Owner, std::vector<T>& V, size_t Need) {
  // When the capacity already suffices nothing is allocated, and the insertions that follow cannot
  // reallocate.
  if (V.capacity() >= Need) {
    return;
  }
  // Known holds when twice the byte count fits in size_t, so Need + Need/8 and Need*sizeof(T)
  // cannot overflow. Example: Need 800 gives Want 900. If StorageFits refuses 900*sizeof(T) bytes,
  // only the 800 are reserved.
  const bool Known = Need <= SIZE_MAX / sizeof(T) / 2;
  const size_t Want = Known ? Need + Need / 8 : Need;
  const size_t Take = Known && StorageFits(static_cast<uint64_t>(Want) * sizeof(T)) ? Want : Need;
  // The byte size passed on is computed only when it cannot overflow; otherwise 0 is passed
  // together with Known false.
  GuardedAllocation<EError>(Owner, Known, Known ? static_cast<uint64_t>(Need) * sizeof(T) : 0,
                            [&] { V.reserve(Take); });
}

/// Gives back most of a buffer's spare room after a large removal (a refused
/// shrink keeps the room).
template <class T>
void TrimSpare(std::vector<T>& V) {
  // Example: 100 elements in a capacity of 250 shrink, while a capacity of 200 is kept.
  if (V.capacity() / 2 > V.size()) {
    V.shrink_to_fit();
  }
}

/// Moves the entries listed in Keep (0-based, ascending) to the front and
/// cuts the vector to their number.
template <class T>
void GatherInPlace(std::vector<T>& V, const std::vector<int32_t>& Keep) {
  // Keep ascends, so Keep[k] >= k and every source is read before its slot can be overwritten.
  // Example: Keep {0, 2, 3} on five entries moves entry 2 to 1 and entry 3 to 2, then cuts the
  // vector to 3.
  for (size_t k = 0; k < Keep.size(); ++k) {
    const auto From = static_cast<size_t>(Keep[k]);
    if (From != k) {
      V[k] = std::move(V[From]);
    }
  }
  V.resize(Keep.size());
}

}  // namespace

// ---------------------------------------------------------------- dimensions

void TDataTable::SetNrCols(int32_t n) { ResizeTable(n, FNrOfRows, false); }

// Both setters keep the other dimension as it is.
void TDataTable::SetNrRows(int32_t n) { ResizeTable(FNrOfCols, n, false); }

void TDataTable::Resize(int32_t NrCols, int32_t NrRows) { ResizeTable(NrCols, NrRows, true); }

// ---------------------------------------------------------------- insertions

void TDataTable::InsertRow(int32_t ix) {
  FollowMatrix();
  // ix may be FNrOfRows+1, which appends a row. The INT32_MAX check keeps OldR+1 from overflowing.
  // An out-of-range ix returns silently.
  if (ix < 1 || ix > FNrOfRows + 1 || FNrOfRows == INT32_MAX) {
    return;
  }
  const int32_t OldR = FNrOfRows;
  const auto nc = static_cast<size_t>(FNrOfCols);
  const auto nr = static_cast<size_t>(OldR);
  // Head is the 0-based position of the new row, which equals the number of rows kept above it.
  const size_t Head = Ix(ix);
  {
    TEventGuard Guard(*this, egChange | egMatChange | egMatResize);
    std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
    // The matrix buffer's reservation reports failure through the matrix as EVexaMatrixError, and
    // the table's arrays report through the table as EE.
    Reserve<EVexaMatrixError>(*FNumData, Cells, nc * (nr + 1));
    for (auto& Col : FCState) {
      Reserve<EE>(*this, Col, nr + 1);
    }
    Reserve<EE>(*this, FRowAtt, nr + 1);
    Reserve<EE>(*this, FRowName, nr + 1);

    // Nothing below allocates.
    Cells.resize(nc * (nr + 1));
    double* d = Cells.data();
    // Columns are walked from last to first. Column c moves from c*nr to c*(nr+1), further on, so
    // walking backwards never overwrites a column that has not moved yet. Column 0 stays in place.
    for (size_t c = nc; c-- > 0;) {
      double* Src = d + c * nr;
      double* Dst = d + c * (nr + 1);
      // The tail moves before the head because for c > 0 the head's target overlaps the tail's
      // source. Example: nr 3, ix 2, Head 1. Column 1 moves from cells 3..5 to 4..7: cells 4 and 5
      // go to 6 and 7, cell 3 goes to 4, and cell 5 becomes 0.
      std::memmove(Dst + Head + 1, Src + Head, (nr - Head) * sizeof(double));
      std::memmove(Dst, Src, Head * sizeof(double));
      Dst[Head] = 0;
    }
    // The matrix dimensions are updated to match the grown buffer.
    TMatrixStorageAccess::SetDims(*FNumData, FNrOfCols, OldR + 1);
    for (auto& Col : FCState) {
      // Each column's state vector gets state 0, valid and unmarked, for the new row.
      Col.insert(Col.begin() + static_cast<ptrdiff_t>(Head), uint8_t{0});
    }
    FRowAtt.insert(FRowAtt.begin() + static_cast<ptrdiff_t>(Head), 0);
    FRowName.insert(FRowName.begin() + static_cast<ptrdiff_t>(Head), TDTNameStr());
    FNrOfRows = OldR + 1;
    // Resize listeners get the old and new sizes while the guard is still held. OnChangeSetup
    // fires after the guard is released.
    FireResize(FNrOfCols, OldR, FNrOfCols, FNrOfRows);
  }
  Fire(OnChangeSetup);
}

void TDataTable::InsertColumn(int32_t ix) {
  FollowMatrix();
  // The same bounds rule applies as for rows: FNrOfCols+1 appends a column, and INT32_MAX prevents
  // overflow.
  if (ix < 1 || ix > FNrOfCols + 1 || FNrOfCols == INT32_MAX) {
    return;
  }
  const int32_t OldC = FNrOfCols;
  const auto nc = static_cast<size_t>(OldC);
  const auto nr = static_cast<size_t>(FNrOfRows);
  const size_t Head = Ix(ix);
  {
    TEventGuard Guard(*this, egChange | egSetup | egMatChange | egMatResize);
    std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
    Reserve<EVexaMatrixError>(*FNumData, Cells, (nc + 1) * nr);
    // The new column's state vector is allocated before anything changes, so a failure here leaves
    // the table intact.
    auto NewStates = NewStorage<EE, std::vector<uint8_t>>(*this, {FNrOfRows});
    Reserve<EE>(*this, FCState, nc + 1);
    Reserve<EE>(*this, FVType, nc + 1);
    Reserve<EE>(*this, FColName, nc + 1);
    Reserve<EE>(*this, FColAtt, nc + 1);

    // Nothing below allocates.
    Cells.resize((nc + 1) * nr);
    double* d = Cells.data();
    // Columns are stored contiguously, so one memmove shifts every column from Head onward by nr
    // cells.
    std::memmove(d + (Head + 1) * nr, d + Head * nr, (nc - Head) * nr * sizeof(double));
    // The gap still holds the shifted data, so it is zeroed explicitly.
    std::fill_n(d + Head * nr, nr, 0.0);
    TMatrixStorageAccess::SetDims(*FNumData, OldC + 1, FNrOfRows);
    FCState.insert(FCState.begin() + static_cast<ptrdiff_t>(Head), std::move(NewStates));
    // The new column gets a default type, an empty name and attribute 0.
    FVType.insert(FVType.begin() + static_cast<ptrdiff_t>(Head), TVTypeSpec{});
    FColName.insert(FColName.begin() + static_cast<ptrdiff_t>(Head), TDTNameStr());
    FColAtt.insert(FColAtt.begin() + static_cast<ptrdiff_t>(Head), 0);
    FNrOfCols = OldC + 1;
    FireResize(OldC, FNrOfRows, FNrOfCols, FNrOfRows);
  }
  Fire(OnChangeSetup);
}

// ---------------------------------------------------------------- removals (no events)

void TDataTable::DropRowBlock(size_t First, size_t Count) {
  // No checks and no events here: the callers ensure First+Count <= FNrOfRows and fire afterwards.
  // Each column's target lies at or before its source, so columns are moved first to last.
  // Example: nr 5, First 1, Count 2 gives NewNr 3 and Tail 2, and each column keeps row 1 and rows
  // 4 and 5.
  const auto nc = static_cast<size_t>(FNrOfCols);
  const auto nr = static_cast<size_t>(FNrOfRows);
  const size_t NewNr = nr - Count;
  const size_t Tail = nr - First - Count;
  std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
  double* d = Cells.data();
  for (size_t c = 0; c < nc; ++c) {
    double* Src = d + c * nr;
    double* Dst = d + c * NewNr;
    std::memmove(Dst, Src, First * sizeof(double));
    std::memmove(Dst + First, Src + First + Count, Tail * sizeof(double));
  }
  Cells.resize(nc * NewNr);
  TrimSpare(Cells);
  TMatrixStorageAccess::SetDims(*FNumData, FNrOfCols, static_cast<int32_t>(NewNr));
  const auto b = static_cast<ptrdiff_t>(First);
  const auto e = static_cast<ptrdiff_t>(First + Count);
  for (auto& Col : FCState) {
    Col.erase(Col.begin() + b, Col.begin() + e);
  }
  FRowAtt.erase(FRowAtt.begin() + b, FRowAtt.begin() + e);
  FRowName.erase(FRowName.begin() + b, FRowName.begin() + e);
  FNrOfRows = static_cast<int32_t>(NewNr);
}

void TDataTable::DropColBlock(size_t First, size_t Count) {
  const auto nc = static_cast<size_t>(FNrOfCols);
  const auto nr = static_cast<size_t>(FNrOfRows);
  std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
  double* d = Cells.data();
  // One memmove closes the gap because columns are contiguous. Example: nc 4, First 1, Count 2
  // moves column 3 into slot 1.
  std::memmove(d + First * nr, d + (First + Count) * nr, (nc - First - Count) * nr * sizeof(double));
  Cells.resize((nc - Count) * nr);
  TrimSpare(Cells);
  TMatrixStorageAccess::SetDims(*FNumData, static_cast<int32_t>(nc - Count), FNrOfRows);
  const auto b = static_cast<ptrdiff_t>(First);
  const auto e = static_cast<ptrdiff_t>(First + Count);
  FCState.erase(FCState.begin() + b, FCState.begin() + e);
  FVType.erase(FVType.begin() + b, FVType.begin() + e);
  FColName.erase(FColName.begin() + b, FColName.begin() + e);
  FColAtt.erase(FColAtt.begin() + b, FColAtt.begin() + e);
  FNrOfCols = static_cast<int32_t>(nc - Count);
}

// Keep lists 0-based surviving rows in ascending order. Each column's values and states are
// compacted in the same pass.
void TDataTable::KeepRows(const std::vector<int32_t>& Keep) {
  const auto nc = static_cast<size_t>(FNrOfCols);
  const auto nr = static_cast<size_t>(FNrOfRows);
  const size_t NewNr = Keep.size();
  std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
  double* d = Cells.data();
  const int32_t* k = Keep.data();
  // Writes never overtake reads: the target of row j lies at or before its source.
  for (size_t c = 0; c < nc; ++c) {
    const double* Src = d + c * nr;
    double* Dst = d + c * NewNr;
    for (size_t j = 0; j < NewNr; ++j) {
      Dst[j] = Src[static_cast<size_t>(k[j])];
    }
    uint8_t* s = FCState[c].data();
    for (size_t j = 0; j < NewNr; ++j) {
      s[j] = s[static_cast<size_t>(k[j])];
    }
    FCState[c].resize(NewNr);
  }
  Cells.resize(nc * NewNr);
  TrimSpare(Cells);
  TMatrixStorageAccess::SetDims(*FNumData, FNrOfCols, static_cast<int32_t>(NewNr));
  GatherInPlace(FRowAtt, Keep);
  GatherInPlace(FRowName, Keep);
  FNrOfRows = static_cast<int32_t>(NewNr);
}

// Keep ascends, so From >= j and no column is overwritten before it is copied.
void TDataTable::KeepCols(const std::vector<int32_t>& Keep) {
  const auto nr = static_cast<size_t>(FNrOfRows);
  const size_t NewNc = Keep.size();
  std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
  double* d = Cells.data();
  for (size_t j = 0; j < NewNc; ++j) {
    const auto From = static_cast<size_t>(Keep[j]);
    if (From != j) {
      std::memmove(d + j * nr, d + From * nr, nr * sizeof(double));
    }
  }
  Cells.resize(NewNc * nr);
  TrimSpare(Cells);
  TMatrixStorageAccess::SetDims(*FNumData, static_cast<int32_t>(NewNc), FNrOfRows);
  GatherInPlace(FCState, Keep);
  GatherInPlace(FVType, Keep);
  GatherInPlace(FColName, Keep);
  GatherInPlace(FColAtt, Keep);
  FNrOfCols = static_cast<int32_t>(NewNc);
}

// Resets the one remaining first row or column: cells and states become 0, the attribute 0, the
// name the default for index 1, and for a column the type the default. At least one line must
// remain.
void TDataTable::ClearFirstLine(bool Rows) {
  std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
  const auto nr = static_cast<size_t>(FNrOfRows);
  if (Rows) {
    for (size_t c = 0; c < FCState.size(); ++c) {
      Cells[c * nr] = 0;
      FCState[c][0] = 0;
    }
    FRowAtt[0] = 0;
    FRowName[0] = DefaultName('R', 1);
  } else {
    std::fill_n(Cells.begin(), nr, 0.0);
    std::fill(FCState[0].begin(), FCState[0].end(), uint8_t{0});
    FColAtt[0] = 0;
    FColName[0] = DefaultName('C', 1);
    FVType[0] = TVTypeSpec{};
  }
}

// ---------------------------------------------------------------- removals

void TDataTable::RemoveRow(int32_t ix) {
  FollowMatrix();
  // The last remaining row is never removed, and an invalid index is ignored without events.
  if (FNrOfRows <= 1 || !ValidRow(ix)) {
    return;
  }
  const int32_t OldR = FNrOfRows;
  {
    TEventGuard Guard(*this, egChange | egMatChange | egMatResize);
    DropRowBlock(Ix(ix), 1);
    FireResize(FNrOfCols, OldR, FNrOfCols, FNrOfRows);
  }
  Fire(OnChangeSetup);
}

void TDataTable::RemoveColumn(int32_t ix) {
  FollowMatrix();
  if (FNrOfCols <= 1 || !ValidCol(ix)) {
    return;
  }
  const int32_t OldC = FNrOfCols;
  {
    TEventGuard Guard(*this, egChange | egMatChange | egMatResize);
    DropColBlock(Ix(ix), 1);
    FireResize(OldC, FNrOfRows, FNrOfCols, FNrOfRows);
  }
  Fire(OnChangeSetup);
}

int32_t TDataTable::RemoveRows(int32_t FirstRow, int32_t LastRow) {
  FollowMatrix();
  // The pair (0, 0) stands for every row.
  if (FirstRow == 0 && LastRow == 0) {
    FirstRow = 1;
    LastRow = FNrOfRows;
  } else if (!ValidRow(FirstRow) || !ValidRow(LastRow)) {
    // -1 means an invalid bound; nothing has changed and no events fire.
    return -1;
  }
  if (FirstRow > LastRow) {
    std::swap(FirstRow, LastRow);
  }
  const int32_t OldR = FNrOfRows;
  const int32_t Count = LastRow - FirstRow + 1;
  {
    TEventGuard Guard(*this, egChange | egMatChange | egMatResize);
    // Example: removing rows 1..4 of a 4-row table drops rows 2..4 and clears row 1, yet still
    // returns 4.
    if (Count >= OldR) {
      // A table keeps one row: the first stays, cleared.
      if (OldR > 1) {
        DropRowBlock(1, static_cast<size_t>(OldR - 1));
      }
      ClearFirstLine(true);
    } else {
      DropRowBlock(Ix(FirstRow), static_cast<size_t>(Count));
    }
    // Resize fires only when the row count changed, so clearing the sole row of a one-row table
    // fires no resize.
    if (FNrOfRows != OldR) {
      FireResize(FNrOfCols, OldR, FNrOfCols, FNrOfRows);
    }
  }
  Fire(OnChangeSetup);
  return Count;
}

// Marked picks whether lines with or without CSMask bits go. Returns -1 for bad bounds, 0 when no
// line qualifies, otherwise the number of lines selected for removal.
int32_t TDataTable::RemoveMarkedLines(bool Rows, bool Marked, int32_t First, int32_t Last, uint8_t CSMask) {
  FollowMatrix();
  const int32_t N = Rows ? FNrOfRows : FNrOfCols;
  if (!(First == 0 && Last == 0) && (First < 1 || First > N || Last < 1 || Last > N)) {
    return -1;
  }
  // One pass over the states collects the lines to remove.
  TBitFld Drop(N);
  if (Rows) {
    // The states of all columns are ORed per row, so a row counts as marked when any of its cells
    // carries a CSMask bit.
    auto Any = NewStorage<EE, std::vector<uint8_t>>(*this, {N});
    for (const auto& Col : FCState) {
      for (size_t r = 0; r < Any.size(); ++r) {
        Any[r] = static_cast<uint8_t>(Any[r] | Col[r]);
      }
    }
    for (int32_t r = 0; r < N; ++r) {
      Drop.SetBit(r, (Any[static_cast<size_t>(r)] & CSMask) != 0);
    }
  } else {
    for (int32_t c = 0; c < N; ++c) {
      const auto& Col = FCState[static_cast<size_t>(c)];
      // A column counts as marked when any of its cells carries a CSMask bit.
      Drop.SetBit(c, std::any_of(Col.begin(), Col.end(), [CSMask](uint8_t s) { return (s & CSMask) != 0; }));
    }
  }
  if (!Marked) {
    // Inverting turns the selection into the unmarked lines.
    Drop.Invert();
  }
  const int32_t Count = Drop.CountTrueBits();
  if (Count == 0) {
    return 0;
  }
  const bool All = Count == N;
  // Survivors in order; when every line goes, the first one stays (cleared).
  auto Keep = NewStorage<EE, std::vector<int32_t>>(*this, {All ? 1 : N - Count});
  if (!All) {
    size_t k = 0;
    for (int32_t i = 0; i < N; ++i) {
      if (!Drop.GetBit(i)) {
        Keep[k++] = i;
      }
    }
  }
  const int32_t OldC = FNrOfCols;
  const int32_t OldR = FNrOfRows;
  {
    TEventGuard Guard(*this, egChange | egMatChange | egMatResize);
    // KeepRows and KeepCols do not allocate; all storage was obtained above.
    if (Rows) {
      KeepRows(Keep);
    } else {
      KeepCols(Keep);
    }
    if (All) {
      ClearFirstLine(Rows);
    }
    if (FNrOfCols != OldC || FNrOfRows != OldR) {
      FireResize(OldC, OldR, FNrOfCols, FNrOfRows);
    }
  }
  Fire(OnChangeSetup);
  return Count;
}

int32_t TDataTable::RemoveMarkedRows(int32_t FirstRow, int32_t LastRow, uint8_t CSMask) {
  return RemoveMarkedLines(true, true, FirstRow, LastRow, CSMask);
}

int32_t TDataTable::RemoveUnmarkedRows(int32_t FirstRow, int32_t LastRow, uint8_t CSMask) {
  return RemoveMarkedLines(true, false, FirstRow, LastRow, CSMask);
}

int32_t TDataTable::RemoveMarkedColumns(int32_t FirstCol, int32_t LastCol, uint8_t CSMask) {
  return RemoveMarkedLines(false, true, FirstCol, LastCol, CSMask);
}

int32_t TDataTable::RemoveUnmarkedColumns(int32_t FirstCol, int32_t LastCol, uint8_t CSMask) {
  return RemoveMarkedLines(false, false, FirstCol, LastCol, CSMask);
}

// ---------------------------------------------------------------- clearing, exchanging, mirroring

void TDataTable::Clear() {
  // Clear keeps the dimensions and the matrix. Names become defaults numbered from 1, states,
  // attributes and cells become 0, types become the default, and the comment is emptied.
  FollowMatrix();
  for (size_t c = 0; c < FColName.size(); ++c) {
    FColName[c] = DefaultName('C', static_cast<int64_t>(c) + 1);
  }
  for (size_t r = 0; r < FRowName.size(); ++r) {
    FRowName[r] = DefaultName('R', static_cast<int64_t>(r) + 1);
  }
  for (auto& Col : FCState) {
    std::fill(Col.begin(), Col.end(), uint8_t{0});
  }
  std::fill(FRowAtt.begin(), FRowAtt.end(), 0);
  std::fill(FColAtt.begin(), FColAtt.end(), 0);
  for (auto& VType : FVType) {
    VType = TVTypeSpec{};
  }
  FComment.clear();
  std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
  std::fill(Cells.begin(), Cells.end(), 0.0);
  Fire(OnChangeNames);
  Fire(OnChangeAttrib);
  Fire(OnChangeCellState);
  Fire(OnChangeSetup);
}

// Fires five events, OnChange first, after the guarded matrix operation has finished.
void TDataTable::FireAfterExchange() {
  Fire(OnChange);
  Fire(OnChangeCellState);
  Fire(OnChangeAttrib);
  Fire(OnChangeNames);
  Fire(OnChangeSetup);
}

void TDataTable::ExchangeColumns(int32_t c1, int32_t c2) {
  FollowMatrix();
  if (!ValidCol(c1) || !ValidCol(c2)) {
    return;
  }
  {
    // The matrix swaps its cells under the guard. The table's arrays are then swapped, so names,
    // attributes, states and types follow their columns.
    TEventGuard Guard(*this, egMatChange);
    FNumData->ExchangeColumns(c1, c2);
  }
  std::swap(FColAtt[Ix(c1)], FColAtt[Ix(c2)]);
  std::swap(FColName[Ix(c1)], FColName[Ix(c2)]);
  std::swap(FCState[Ix(c1)], FCState[Ix(c2)]);
  std::swap(FVType[Ix(c1)], FVType[Ix(c2)]);
  FireAfterExchange();
}

void TDataTable::ExchangeRows(int32_t r1, int32_t r2) {
  FollowMatrix();
  if (!ValidRow(r1) || !ValidRow(r2)) {
    return;
  }
  {
    TEventGuard Guard(*this, egMatChange);
    FNumData->ExchangeRows(r1, r2);
  }
  std::swap(FRowAtt[Ix(r1)], FRowAtt[Ix(r2)]);
  std::swap(FRowName[Ix(r1)], FRowName[Ix(r2)]);
  // A row's states are spread over every column's state vector, so each vector swaps its entries.
  for (auto& Col : FCState) {
    std::swap(Col[Ix(r1)], Col[Ix(r2)]);
  }
  FireAfterExchange();
}

void TDataTable::MirrorColumns() {
  FollowMatrix();
  {
    TEventGuard Guard(*this, egMatChange);
    FNumData->MirrorColumns();
  }
  std::reverse(FColAtt.begin(), FColAtt.end());
  std::reverse(FColName.begin(), FColName.end());
  std::reverse(FCState.begin(), FCState.end());
  std::reverse(FVType.begin(), FVType.end());
  FireAfterExchange();
}

void TDataTable::MirrorRows() {
  FollowMatrix();
  {
    TEventGuard Guard(*this, egMatChange);
    FNumData->MirrorRows();
  }
  std::reverse(FRowAtt.begin(), FRowAtt.end());
  std::reverse(FRowName.begin(), FRowName.end());
  for (auto& Col : FCState) {
    // Each column's state vector is reversed in place so that it follows the mirrored rows.
    std::reverse(Col.begin(), Col.end());
  }
  FireAfterExchange();
}

// ---------------------------------------------------------------- adopting a matrix

void TDataTable::AssignAnotherDataMatrix(TMatrix* NewDMat) {
  // A null matrix is ignored.
  if (NewDMat == nullptr) {
    return;
  }
  const int32_t OldC = FNrOfCols;
  const int32_t OldR = FNrOfRows;
  const int32_t Nc = NewDMat->NrOfColumns();
  const int32_t Nr = NewDMat->NrOfRows();
  {
    TEventGuard Guard(*this, egChange | egSetup);
    // The arrays take the new matrix's size; the previous matrix is left
    // as it is (it may be the application's).
    TArrays A = ResizedArrays(Nc, Nr);
    // Every column of the adopted matrix becomes interval, so all of its cells count as numeric.
    for (auto& VType : A.VType) {
      VType.MScaleType = stInterval;
    }
    // Assigning the matrix already in use only resizes the arrays and hooks the matrix again.
    if (NewDMat != FNumData) {
      // Only an external matrix is unhooked. Any matrix the table held in FOwnedMat is released by
      // reset.
      if (FExtMatAssigned) {
        UnhookMatrix(*FNumData);
        RemoveFreeNotification(FNumData);
      }
      FOwnedMat.reset();
      FNumData = NewDMat;
      FExtMatAssigned = true;
      FreeNotification(NewDMat);
    }
    CommitArrays(A, Nc, Nr);
    HookMatrix(*FNumData);
    FireResize(OldC, OldR, Nc, Nr);
  }
  Fire(OnChange);
  Fire(OnChangeSetup);
  Fire(OnChangeNames);
  Fire(OnChangeAttrib);
  Fire(OnChangeCellState);
}

// ---------------------------------------------------------------- copies between tables

void TDataTable::Assign(const TPersistent& Source) {
  // A source that is not a TDataTable is passed to TComponent::Assign, and assigning a table to
  // itself does nothing.
  const auto* Src = dynamic_cast<const TDataTable*>(&Source);
  if (Src == nullptr) {
    TComponent::Assign(Source);
    return;
  }
  if (Src == this) {
    return;
  }
  // Everything is copied aside first; the matrix's assignment is the last
  // step that can fail.
  TArrays A;
  A.RowAtt = CopyStorage<EE>(*this, Src->FRowAtt);
  A.ColAtt = CopyStorage<EE>(*this, Src->FColAtt);
  A.VType = CopyStorage<EE>(*this, Src->FVType);
  A.CState = CopyStorage<EE>(*this, Src->FCState);
  A.ColName = CopyStorage<EE>(*this, Src->FColName);
  A.RowName = CopyStorage<EE>(*this, Src->FRowName);
  std::string Comment = Src->FComment;
  // The event handlers are copied too, so afterwards the table runs the source's handlers.
  TNotifyEvent Change = Src->OnChange, Setup = Src->OnChangeSetup, Names = Src->OnChangeNames,
               CellSt = Src->OnChangeCellState, Attrib = Src->OnChangeAttrib;
  TOnPercentDoneEvent Percent = Src->OnPercentDone;
  TDataTableResizeEvent Resized = Src->OnResize;
  TSortExchgEvent SortExchg = Src->OnSortExchange;
  TExportTextEvent ExportText = Src->OnExportText;

  // TMatrix::Assign also copies the source matrix's handlers: hook ours again.
  FNumData->Assign(*Src->FNumData);
  HookMatrix(*FNumData);
  // The copied arrays are committed only after the matrix assignment has succeeded.
  CommitArrays(A, Src->FNrOfCols, Src->FNrOfRows);
  FComment.swap(Comment);
  FSortIncludeHd = Src->FSortIncludeHd;
  OnChange.swap(Change);
  OnChangeSetup.swap(Setup);
  OnChangeNames.swap(Names);
  OnChangeCellState.swap(CellSt);
  OnChangeAttrib.swap(Attrib);
  OnPercentDone.swap(Percent);
  OnResize.swap(Resized);
  OnSortExchange.swap(SortExchg);
  OnExportText.swap(ExportText);
}

void TDataTable::AssignTo(TPersistent& Dest) const {
  // A TDataTable target is handled by its own Assign; any other target is passed to TComponent.
  if (auto* Target = dynamic_cast<TDataTable*>(&Dest)) {
    Target->Assign(*this);
    return;
  }
  TComponent::AssignTo(Dest);
}

void TDataTable::Clone(const TDataTable* ExtTab) {
  // A null source or the table itself is ignored.
  if (ExtTab == nullptr || ExtTab == this) {
    return;
  }
  const int32_t OldC = FNrOfCols;
  const int32_t OldR = FNrOfRows;
  {
    TEventGuard Guard(*this, egAllChanges);
    // Resize first gives every array the source's size, so the copies below write into storage
    // that already exists.
    Resize(ExtTab->FNrOfCols, ExtTab->FNrOfRows);
    FComment = ExtTab->FComment;
    std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
    const auto nr = static_cast<size_t>(FNrOfRows);
    for (int32_t c = 1; c <= FNrOfCols; ++c) {
      FColName[Ix(c)] = ExtTab->FColName[Ix(c)];
      FColAtt[Ix(c)] = ExtTab->FColAtt[Ix(c)];
      FVType[Ix(c)] = ExtTab->FVType[Ix(c)];
      for (int32_t r = 1; r <= FNrOfRows; ++r) {
        Cells[Ix(c) * nr + Ix(r)] = ExtTab->Elem(c, r);
      }
    }
    FRowName = ExtTab->FRowName;
    FRowAtt = ExtTab->FRowAtt;
    for (size_t c = 0; c < FCState.size(); ++c) {
      // std::copy writes into the existing state vectors, relying on Resize having given each
      // column FNrOfRows entries.
      std::copy(ExtTab->FCState[c].begin(), ExtTab->FCState[c].end(), FCState[c].begin());
    }
  }
  Fire(OnChange);
  Fire(OnChangeCellState);
  Fire(OnChangeSetup);
  Fire(OnChangeNames);
  Fire(OnChangeAttrib);
  // The resize event fires last, after the other change events.
  FireResize(OldC, OldR, FNrOfCols, FNrOfRows);
}

void TDataTable::CopyFrom(const TDataTable* ExtTab, int32_t SourceColLo, int32_t SourceRowLo,
                          int32_t SourceColHi, int32_t SourceRowHi, int32_t DestCol, int32_t DestRow) {
  if (ExtTab == nullptr) {
    return;
  }
  FollowMatrix();
  // Source bounds are clamped to the source table and swapped when reversed, so an odd range still
  // copies a valid block.
  SourceColLo = std::clamp(SourceColLo, 1, ExtTab->FNrOfCols);
  SourceColHi = std::clamp(SourceColHi, 1, ExtTab->FNrOfCols);
  SourceRowLo = std::clamp(SourceRowLo, 1, ExtTab->FNrOfRows);
  SourceRowHi = std::clamp(SourceRowHi, 1, ExtTab->FNrOfRows);
  if (SourceColLo > SourceColHi) {
    std::swap(SourceColLo, SourceColHi);
  }
  if (SourceRowLo > SourceRowHi) {
    std::swap(SourceRowLo, SourceRowHi);
  }
  // int64_t keeps the sizes and, below, DestCol+dc and DestRow+dr from overflowing.
  const int64_t Width = int64_t{SourceColHi} - SourceColLo + 1;
  const int64_t Height = int64_t{SourceRowHi} - SourceRowLo + 1;
  // A snapshot of the block, so that a source overlapping the destination
  // (ExtTab may be this table) is read before anything is written.
  auto Values = NewFlatStorage<EE, double>(*this, {Width, Height});
  auto States = NewFlatStorage<EE, uint8_t>(*this, {Width, Height});
  size_t i = 0;
  for (int32_t c = SourceColLo; c <= SourceColHi; ++c) {
    for (int32_t r = SourceRowLo; r <= SourceRowHi; ++r, ++i) {
      Values[i] = ExtTab->Elem(c, r);
      States[i] = ExtTab->State(c, r);
    }
  }
  {
    TEventGuard Guard(*this, egAllChanges);
    std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
    const auto nr = static_cast<size_t>(FNrOfRows);
    i = 0;
    for (int64_t dc = 0; dc < Width; ++dc) {
      // Cells that land outside this table are skipped. Example: DestCol 0 with Width 3 drops the
      // first snapshot column and writes the other two into columns 1 and 2.
      const int64_t c = int64_t{DestCol} + dc;
      for (int64_t dr = 0; dr < Height; ++dr, ++i) {
        const int64_t r = int64_t{DestRow} + dr;
        if (c < 1 || c > FNrOfCols || r < 1 || r > FNrOfRows) {
          continue;
        }
        const auto ci = static_cast<size_t>(c - 1);
        const auto ri = static_cast<size_t>(r - 1);
        Cells[ci * nr + ri] = Values[i];
        FCState[ci][ri] = States[i];
      }
    }
  }
  Fire(OnChange);
  Fire(OnChangeCellState);
}

// Returns -4 for a null source, -1 for a bad source column, -2 for a bad destination column, -3
// when the row counts differ, and 0 otherwise.
int32_t TDataTable::CopyColumnFrom(const TDataTable* ExtTab, int32_t SrcCol, int32_t DestCol) {
  if (ExtTab == nullptr) {
    return -4;
  }
  if (!ExtTab->ValidCol(SrcCol)) {
    return -1;
  }
  if (!ValidCol(DestCol)) {
    return -2;
  }
  FollowMatrix();
  {
    TEventGuard Guard(*this, egAllChanges);
    const size_t s = Ix(SrcCol);
    const size_t d = Ix(DestCol);
    // Copying a column of this table onto itself writes nothing, but the events below still fire.
    if (ExtTab != this || s != d) {
      FColName[d] = ExtTab->FColName[s];
      FColAtt[d] = ExtTab->FColAtt[s];
      FVType[d] = ExtTab->FVType[s];
      std::vector<double>& Cells = TMatrixStorageAccess::Cells(*FNumData);
      const auto nr = static_cast<size_t>(FNrOfRows);
      // Only the shorter table's row count is copied. Any remaining destination rows keep their
      // contents, and the method then returns -3.
      const int32_t Rows = std::min(FNrOfRows, ExtTab->FNrOfRows);
      for (int32_t r = 1; r <= Rows; ++r) {
        Cells[d * nr + Ix(r)] = ExtTab->Stored(SrcCol, r);
        FCState[d][Ix(r)] = ExtTab->FCState[s][Ix(r)];
      }
    }
  }
  Fire(OnChange);
  Fire(OnChangeCellState);
  Fire(OnChangeSetup);
  Fire(OnChangeNames);
  Fire(OnChangeAttrib);
  return FNrOfRows == ExtTab->FNrOfRows ? 0 : -3;
}

}  // namespace vexa
