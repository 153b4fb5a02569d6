// The string array: cells per record, a shown order over the records, and
// allocations that are checked first and swapped in only when complete.
//
// Growing reserves every vector before anything is resized, so that the
// resizes and moves that follow cannot fail: a refused or failed allocation
// leaves the array as it was.

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "fundora/Vexa_dstruct.h"
#include "fundora/Vexa_storagelimit.h"
#include "fundora/Vexa_stringl.h"

namespace vexa {

namespace {

// Keeps a grid of text cells in which column 0 and row 0 sit beside the numbered columns and rows,
// which start at 1, so the vectors hold Cols+1 and Rows+1 entries. FOrder maps each shown row to
// its stored record. Cells and attributes are read and written through that mapping, while sorts
// only rewrite FOrder. Calls that add or remove rows first make the stored order match the shown
// one. Every growing call reserves through Guarded, then resizes or inserts within that capacity,
// then sets the counts and calls Changed, which fires OnChange.
constexpr char sResizeNoMemory[] = "TStringArray.Resize: not enough memory";

const std::string kNoText;

/// Bytes of an array of NrCols column vectors of RowCap strings, with the
/// per-row order and attribute and the per-column attribute; false when the
/// size does not fit 64 bits.
bool StorageBytes(uint64_t NrCols, uint64_t RowCap, uint64_t& Bytes) {
  // Example: NrCols 3 and RowCap 16 give 48 string cells, 3 column vectors with one attribute byte
  // each, and 16 rows of one int32 order entry plus one attribute byte.
  uint64_t Cells = 0, Columns = 0, Rows = 0, Sum = 0;
  return !__builtin_mul_overflow(NrCols, RowCap, &Cells) &&
         !__builtin_mul_overflow(Cells, uint64_t{sizeof(std::string)}, &Cells) &&
         !__builtin_mul_overflow(NrCols, uint64_t{sizeof(std::vector<std::string>) + 1}, &Columns) &&
         !__builtin_mul_overflow(RowCap, uint64_t{sizeof(int32_t) + 1}, &Rows) &&
         !__builtin_add_overflow(Cells, Columns, &Sum) && !__builtin_add_overflow(Sum, Rows, &Bytes);
}

/// Runs Build (which allocates) when NrCols x RowCap fits the storage limit;
/// raises the memory error when it does not or Build runs out of memory.
template <class TBuild>
void Guarded(uint64_t NrCols, uint64_t RowCap, TBuild&& Build) {
  uint64_t Bytes = 0;
  // The size check comes before Build, so a request too large for the limit fails without
  // allocating anything.
  if (!StorageBytes(NrCols, RowCap, Bytes) || !StorageFits(Bytes)) {
    throw EVexaDStructError(sResizeNoMemory);
  }
  bool Failed = false;
  try {
    // Only allocation failures are turned into the array's own error; any other exception from
    // Build passes through unchanged.
    Build();
  } catch (const std::bad_alloc&) {
    Failed = true;
  } catch (const std::length_error&) {
    Failed = true;
  }
  if (Failed) {
    throw EVexaDStructError(sResizeNoMemory);
  }
}

/// Byte order of the sorts: ASCII letters folded to lower case, bytes
/// unsigned; texts equal so are ordered by their raw bytes.
int CompareCells(const std::string& A, const std::string& B) noexcept {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    auto a = static_cast<unsigned char>(A[i]);
    auto b = static_cast<unsigned char>(B[i]);
    if (a != b) {
      // Folding happens only after the raw bytes differ, so equal bytes cost one comparison and
      // only ASCII A to Z is changed.
      a = (a >= 'A' && a <= 'Z') ? static_cast<unsigned char>(a + 32) : a;
      b = (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
      if (a != b) {
        return a < b ? -1 : 1;
      }
    }
  }
  // On a shared prefix the shorter text comes first, so "ab" sorts before "abc".
  if (A.size() != B.size()) {
    return A.size() < B.size() ? -1 : 1;
  }
  // Example: "abc" against "ABC" folds to equal with equal lengths, so the raw bytes decide; 'A'
  // (65) is below 'a' (97), so "ABC" sorts first and this call returns 1.
  const int Raw = A.compare(B);  // char_traits<char> compares unsigned bytes
  return Raw < 0 ? -1 : Raw > 0 ? 1 : 0;
}

}  // namespace

TStringArray::TStringArray(int32_t Cols, int32_t Rows) {
  // The smallest array is one column and one row plus the index-0 slots, so FOrder starts as the
  // identity {0, 1}.
  FCells.assign(2, std::vector<std::string>(2));
  FRowAttr.assign(2, 0);
  FColAttr.assign(2, 0);
  FOrder = {0, 1};
  if (Cols > 1 || Rows > 1) {
    Resize(Cols, Rows);
  }
}

void TStringArray::Changed() {
  if (OnChange) {
    OnChange(this);
  }
}

void TStringArray::PercentDone(int32_t Percent) {
  if (OnPercentDone) {
    OnPercentDone(this, Percent);
  }
}

// ---------------------------------------------------------------- size

void TStringArray::Reserve(int32_t Cols, int32_t Rows) {
  const uint64_t NC = static_cast<uint64_t>(Cols) + 1;
  const uint64_t NR = static_cast<uint64_t>(Rows) + 1;
  const auto Step = static_cast<uint64_t>(FAllocRowsBy);
  // The row capacity is rounded up to a multiple of FAllocRowsBy; for example, Rows 10 with a step
  // of 8 gives NR 11 and RowCap 16. SetAllocRowsBy keeps the step at 1 or more, so the division is
  // never by zero.
  const uint64_t RowCap = (NR + Step - 1) / Step * Step;
  Guarded(NC, RowCap, [&] {
    FCells.reserve(NC);
    FColAttr.reserve(NC);
    // Only existing columns are reserved here; new columns are built in Resize and InsertColumn
    // with the capacity of column 0.
    for (auto& Column : FCells) {
      Column.reserve(RowCap);
    }
    FRowAttr.reserve(RowCap);
    FOrder.reserve(RowCap);
  });
}

void TStringArray::Resize(int32_t Cols, int32_t Rows) {
  // Counts and indices up to them stay within int32.
  Cols = std::clamp(Cols, 1, std::numeric_limits<int32_t>::max() - 1);
  Rows = std::clamp(Rows, 1, std::numeric_limits<int32_t>::max() - 1);
  const auto NC = static_cast<size_t>(Cols) + 1;
  const auto NR = static_cast<size_t>(Rows) + 1;
  std::vector<std::vector<std::string>> Added;
  if (Cols > FNrOfCols || Rows > FNrOfRows) {
    Reserve(std::max(Cols, FNrOfCols), std::max(Rows, FNrOfRows));
    Guarded(NC, NR, [&] {
      for (size_t c = FCells.size(); c < NC; ++c) {
        // New columns are made here, apart from FCells, so a failure while building them leaves
        // the array unchanged.
        Added.emplace_back().reserve(FCells[0].capacity());
      }
    });
  }
  // Nothing below allocates.
  if (Rows < FNrOfRows) {
    // After the commit, FOrder is the identity, so cutting the vectors removes the rows that were
    // shown last.
    CommitSorting();  // the rows shown last go
  }
  FCells.resize(std::min(FCells.size(), NC));
  FColAttr.resize(NC, 0);
  for (auto& Column : Added) {
    FCells.push_back(std::move(Column));
  }
  for (auto& Column : FCells) {
    Column.resize(NR);
  }
  FRowAttr.resize(NR, 0);
  // New rows show their own records; existing entries keep any sort, and the result is still a
  // permutation of 0..Rows.
  for (size_t r = FOrder.size(); r < NR; ++r) {
    FOrder.push_back(static_cast<int32_t>(r));
  }
  FOrder.resize(NR);
  FNrOfCols = Cols;
  FNrOfRows = Rows;
  Changed();
}

void TStringArray::SetAllocRowsBy(int32_t Count) { FAllocRowsBy = std::max(Count, 1); }

void TStringArray::Clear() {
  for (auto& Column : FCells) {
    for (auto& Cell : Column) {
      Cell.clear();
    }
  }
  std::fill(FRowAttr.begin(), FRowAttr.end(), 0);
  std::fill(FColAttr.begin(), FColAttr.end(), 0);
  for (size_t r = 0; r < FOrder.size(); ++r) {
    FOrder[r] = static_cast<int32_t>(r);
  }
  Changed();
}

void TStringArray::Assign(const TStringArray& Source) {
  // Self-assignment returns early; the swaps below would otherwise exchange the array's contents
  // with an empty copy.
  if (&Source == this) {
    return;
  }
  std::vector<std::vector<std::string>> Cells;
  std::vector<uint8_t> RowAttr, ColAttr;
  std::vector<int32_t> Order;
  // Everything is copied into locals first and swapped in afterwards, so a failed copy leaves this
  // array as it was.
  Guarded(Source.FCells.size(), Source.FOrder.size(), [&] {
    Cells = Source.FCells;
    RowAttr = Source.FRowAttr;
    ColAttr = Source.FColAttr;
    Order = Source.FOrder;
  });
  FCells.swap(Cells);
  FRowAttr.swap(RowAttr);
  FColAttr.swap(ColAttr);
  FOrder.swap(Order);
  FNrOfCols = Source.FNrOfCols;
  FNrOfRows = Source.FNrOfRows;
  FAllocRowsBy = Source.FAllocRowsBy;
  Changed();
}

// ---------------------------------------------------------------- cells and attributes

const std::string& TStringArray::GetString(int32_t Col, int32_t Row) const {
  if (Col < 0 || Col > FNrOfCols || Row < 0 || Row > FNrOfRows) {
    // Out-of-range reads return a reference to the shared empty string rather than throwing.
    return kNoText;
  }
  return FCells[static_cast<size_t>(Col)][Rec(Row)];
}

void TStringArray::SetString(int32_t Col, int32_t Row, const std::string& Text) {
  if (Col < 0 || Col > FNrOfCols || Row < 0 || Row > FNrOfRows) {
    return;
  }
  // Text longer than kStringArrayCellCapacity is cut by CutToCapacity before it is stored.
  FCells[static_cast<size_t>(Col)][Rec(Row)] = CutToCapacity(Text, kStringArrayCellCapacity);
  Changed();
}

uint8_t TStringArray::GetRowAttrib(int32_t Row) const {
  return Row < 0 || Row > FNrOfRows ? 0 : FRowAttr[Rec(Row)];
}

void TStringArray::SetRowAttrib(int32_t Row, uint8_t Value) {
  if (Row < 0 || Row > FNrOfRows) {
    return;
  }
  FRowAttr[Rec(Row)] = Value;
  Changed();
}

uint8_t TStringArray::GetColAttrib(int32_t Col) const {
  return Col < 0 || Col > FNrOfCols ? 0 : FColAttr[static_cast<size_t>(Col)];
}

void TStringArray::SetColAttrib(int32_t Col, uint8_t Value) {
  if (Col < 0 || Col > FNrOfCols) {
    return;
  }
  FColAttr[static_cast<size_t>(Col)] = Value;
  Changed();
}

// ---------------------------------------------------------------- rows and columns

void TStringArray::InsertRow(int32_t Row) {
  // Row may be FNrOfRows + 1, which appends; row 0 cannot be inserted before.
  if (Row < 1 || Row > FNrOfRows + 1 || FNrOfRows >= std::numeric_limits<int32_t>::max() - 1) {
    return;
  }
  Reserve(FNrOfCols, FNrOfRows + 1);
  // The commit makes stored rows equal to shown rows, so the insert position is a shown position
  // and the identity order stays valid once the new index is appended.
  CommitSorting();
  const auto At = static_cast<ptrdiff_t>(Row);
  for (auto& Column : FCells) {
    Column.insert(Column.begin() + At, std::string());
  }
  FRowAttr.insert(FRowAttr.begin() + At, uint8_t{0});
  ++FNrOfRows;
  FOrder.push_back(FNrOfRows);
  Changed();
}

void TStringArray::RemoveRow(int32_t Row) {
  if (Row < 1 || Row > FNrOfRows) {
    return;
  }
  // The mask covers only up to Row; RemoveRows keeps every row past the end of the mask.
  std::vector<bool> Remove(static_cast<size_t>(Row) + 1, false);
  Remove[static_cast<size_t>(Row)] = true;
  RemoveRows(Remove);
}

void TStringArray::RemoveRows(const std::vector<bool>& Remove) {
  const auto Removed = [&](size_t r) { return r >= 1 && r < Remove.size() && Remove[r]; };
  // After the commit, the mask's indices are shown rows.
  CommitSorting();
  size_t Kept = 1;
  const auto NR = static_cast<size_t>(FNrOfRows) + 1;
  // Kept rows slide down over removed ones in order. Example: with rows 1 to 4 and row 2 removed,
  // rows 3 and 4 move to 2 and 3, Kept ends at 4, and FNrOfRows becomes 3.
  for (size_t r = 1; r < NR; ++r) {
    if (Removed(r)) {
      continue;
    }
    if (Kept != r) {
      for (auto& Column : FCells) {
        Column[Kept] = std::move(Column[r]);
      }
      FRowAttr[Kept] = FRowAttr[r];
    }
    ++Kept;
  }
  if (Kept == 1) {
    // Every row went: one empty row stays.
    for (auto& Column : FCells) {
      Column[1].clear();
    }
    FRowAttr[1] = 0;
    Kept = 2;
  }
  for (auto& Column : FCells) {
    Column.resize(Kept);
  }
  FRowAttr.resize(Kept);
  // FOrder is the identity after the commit, so cutting it keeps a valid order.
  FOrder.resize(Kept);
  FNrOfRows = static_cast<int32_t>(Kept - 1);
  Changed();
}

void TStringArray::InsertColumn(int32_t Col) {
  if (Col < 1 || Col > FNrOfCols + 1 || FNrOfCols >= std::numeric_limits<int32_t>::max() - 1) {
    return;
  }
  std::vector<std::string> Column;
  Reserve(FNrOfCols + 1, FNrOfRows);
  // The column gets the same capacity as the others, so later row growth reserved through Reserve
  // applies to it as well.
  Guarded(1, FCells[0].capacity(), [&] {
    Column.reserve(FCells[0].capacity());
    Column.resize(static_cast<size_t>(FNrOfRows) + 1);
  });
  FCells.insert(FCells.begin() + Col, std::move(Column));
  FColAttr.insert(FColAttr.begin() + Col, uint8_t{0});
  ++FNrOfCols;
  Changed();
}

void TStringArray::RemoveColumn(int32_t Col) {
  if (Col < 1 || Col > FNrOfCols) {
    return;
  }
  // The last remaining column is emptied in place rather than erased, so the array never has fewer
  // than one column.
  if (FNrOfCols == 1) {
    for (auto& Cell : FCells[1]) {
      Cell.clear();
    }
    FColAttr[1] = 0;
  } else {
    FCells.erase(FCells.begin() + Col);
    FColAttr.erase(FColAttr.begin() + Col);
    --FNrOfCols;
  }
  Changed();
}

// ---------------------------------------------------------------- order

int32_t TStringArray::GetSortOrder(int32_t Row) const {
  // The result is the record shown at Row, or -1 when Row is out of range.
  return Row < 0 || Row > FNrOfRows ? -1 : FOrder[static_cast<size_t>(Row)];
}

void TStringArray::SetSortOrder(int32_t Row, int32_t Unsorted) {
  if (Row < 1 || Row > FNrOfRows || Unsorted < 1 || Unsorted > FNrOfRows) {
    return;
  }
  // FOrder is a permutation, so Unsorted is always found. The swap shows record Unsorted at Row
  // and moves Row's former record to the row Unsorted left.
  const auto Holder = std::find(FOrder.begin() + 1, FOrder.end(), Unsorted);
  std::swap(*Holder, FOrder[static_cast<size_t>(Row)]);
  Changed();
}

// Returns true when the shown order differs from the stored order anywhere.
bool TStringArray::IsSorted() const {
  for (size_t r = 0; r < FOrder.size(); ++r) {
    if (FOrder[r] != static_cast<int32_t>(r)) {
      return true;
    }
  }
  return false;
}

void TStringArray::UnSort() {
  for (size_t r = 0; r < FOrder.size(); ++r) {
    FOrder[r] = static_cast<int32_t>(r);
  }
  Changed();
}

void TStringArray::CommitSorting() {
  // Each cycle of the order is walked once per column to move the records
  // into place; the walked entries are then marked (complemented) so that
  // the cycle is not walked again. No storage is needed.
  const size_t NR = FOrder.size();
  const auto Walk = [&](size_t Start, auto&& Move) {
    size_t p = Start;
    // Example: with FOrder {0, 2, 3, 1}, the walk from 1 moves record 2 to slot 1 and record 3 to
    // slot 2, then stops at slot 3, which receives the saved record 1.
    while (static_cast<size_t>(FOrder[p]) != Start) {
      const auto q = static_cast<size_t>(FOrder[p]);
      Move(p, q);
      p = q;
    }
    return p;
  };
  for (size_t Start = 1; Start < NR; ++Start) {
    // Negative entries belong to cycles already moved; fixed points need no move.
    if (FOrder[Start] < 0 || static_cast<size_t>(FOrder[Start]) == Start) {
      continue;
    }
    for (auto& Column : FCells) {
      std::string First = std::move(Column[Start]);
      const size_t Last = Walk(Start, [&](size_t p, size_t q) { Column[p] = std::move(Column[q]); });
      Column[Last] = std::move(First);
    }
    const uint8_t First = FRowAttr[Start];
    const size_t Last = Walk(Start, [&](size_t p, size_t q) { FRowAttr[p] = FRowAttr[q]; });
    FRowAttr[Last] = First;
    size_t p = Start;
    // Marking follows the same cycle until it returns to the already complemented start.
    while (FOrder[p] >= 0) {
      const auto q = static_cast<size_t>(FOrder[p]);
      FOrder[p] = ~FOrder[p];
      p = q;
    }
  }
  for (size_t r = 0; r < NR; ++r) {
    FOrder[r] = static_cast<int32_t>(r);
  }
}

void TStringArray::ApplyOrder(const std::vector<int32_t>& Target) {
  if (!OnBeforeSortExchange) {
    // Without a listener, the target order is copied directly; each exchange is reported only when
    // OnBeforeSortExchange is set.
    FOrder = Target;  // same size: no allocation
    return;
  }
  // Walk the cycles of the change: each exchange puts one more row in place.
  std::vector<int32_t> ShownAt;
  Guarded(1, FOrder.size(), [&] { ShownAt.resize(FOrder.size()); });
  for (size_t r = 0; r < FOrder.size(); ++r) {
    // ShownAt is the inverse of FOrder: the shown row of each record.
    ShownAt[static_cast<size_t>(FOrder[r])] = static_cast<int32_t>(r);
  }
  for (size_t p = 1; p < FOrder.size(); ++p) {
    const int32_t Wanted = Target[p];
    if (FOrder[p] == Wanted) {
      continue;
    }
    // Swapping with the row that now shows Wanted fixes row p for good, so each row is exchanged
    // at most once.
    const auto q = static_cast<size_t>(ShownAt[static_cast<size_t>(Wanted)]);
    OnBeforeSortExchange(this, static_cast<int32_t>(p), static_cast<int32_t>(q));
    std::swap(FOrder[p], FOrder[q]);
    ShownAt[static_cast<size_t>(FOrder[p])] = static_cast<int32_t>(p);
    ShownAt[static_cast<size_t>(FOrder[q])] = static_cast<int32_t>(q);
  }
}

template <class TLess>
void TStringArray::SortRecords(TLess&& Less) {
  PercentDone(0);
  std::vector<int32_t> Target;
  Guarded(1, FOrder.size(), [&] { Target.resize(FOrder.size()); });
  for (size_t r = 0; r < Target.size(); ++r) {
    Target[r] = static_cast<int32_t>(r);
  }
  // Row 0 is left out of the sort, so it keeps record 0.
  std::stable_sort(Target.begin() + 1, Target.end(), Less);
  PercentDone(50);
  ApplyOrder(Target);
  PercentDone(100);
  Changed();
}

void TStringArray::Sort(int32_t PrimCol, int32_t SecCol, bool AscendPrim, bool AscendSec) {
  if (PrimCol < 0 || PrimCol > FNrOfCols) {
    return;
  }
  const auto& Prim = FCells[static_cast<size_t>(PrimCol)];
  const std::vector<std::string>* Sec =
      SecCol >= 0 && SecCol <= FNrOfCols ? &FCells[static_cast<size_t>(SecCol)] : nullptr;
  // Records are numbered in the unsorted order, so a stable sort of them
  // keeps that order for equal keys.
  SortRecords([&](int32_t a, int32_t b) {
    const auto ia = static_cast<size_t>(a);
    const auto ib = static_cast<size_t>(b);
    if (const int c = CompareCells(Prim[ia], Prim[ib]); c != 0) {
      // Descending is written as c > 0 rather than by negating the comparison, so the comparator
      // stays a strict ordering and equal keys keep their stable order.
      return AscendPrim ? c < 0 : c > 0;
    }
    if (Sec != nullptr) {
      const int c = CompareCells((*Sec)[ia], (*Sec)[ib]);
      return AscendSec ? c < 0 : c > 0;
    }
    // With no secondary column, ties return false, so the stable sort keeps such records in stored
    // order.
    return false;
  });
}

void TStringArray::Sort(int32_t PrimCol, bool Ascending) { Sort(PrimCol, -1, Ascending, Ascending); }

void TStringArray::SortRows(const TRowLess& Less) {
  if (!Less) {
    return;
  }
  std::vector<int32_t> ShownAt;
  Guarded(1, FOrder.size(), [&] { ShownAt.resize(FOrder.size()); });
  for (size_t r = 0; r < FOrder.size(); ++r) {
    ShownAt[static_cast<size_t>(FOrder[r])] = static_cast<int32_t>(r);
  }
  SortRecords([&](int32_t a, int32_t b) {
    // Less is given shown rows rather than record numbers, and ShownAt translates between them.
    return Less(ShownAt[static_cast<size_t>(a)], ShownAt[static_cast<size_t>(b)]);
  });
}

}  // namespace vexa
