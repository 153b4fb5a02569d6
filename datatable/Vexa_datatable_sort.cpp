// Data table: sorting by values, names and attributes; searching names and cells.

#include <algorithm>
#include <cstdint>
#include <string>
#include <new>
#include <utility>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_combsort.h"
#include "linalg/internal/Vexa_matrix_access.h"

namespace vexa {

using matrix_detail::TMatrixStorageAccess;

using datatable_detail::Ix;

namespace {

/// Name key of the name sorts: the bytes, or ASCII letters lower-cased.
std::string NameKey(const std::string& Name, bool IgnoreCase) {
  // Without IgnoreCase the key is the name itself, so names compare by byte value; with it only
  // A..Z are folded, so any other byte keeps its own place in the order.
  if (!IgnoreCase) {
    return Name;
  }
  std::string Key = Name;
  for (char& ch : Key) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return Key;
}

/// Name with the characters up to blank removed at both ends, ASCII letters upper-cased.
std::string SearchKey(const std::string& Name) {
  size_t b = 0;
  size_t e = Name.size();
  // Every byte with an unsigned value up to the space counts as blank, so tabs and line breaks are
  // stripped too; the cast keeps bytes above 127 from reading as negative and being stripped.
  while (b < e && static_cast<unsigned char>(Name[b]) <= ' ') {
    ++b;
  }
  // This loop stops at b, so a name that is all blank gives an empty key.
  while (e > b && static_cast<unsigned char>(Name[e - 1]) <= ' ') {
    --e;
  }
  std::string Key = Name.substr(b, e - b);
  for (char& ch : Key) {
    // Only a..z are raised, so the search ignores ASCII case: " Age\t" and "AGE" both give the key
    // "AGE".
    if (ch >= 'a' && ch <= 'z') {
      ch = static_cast<char>(ch - 'a' + 'A');
    }
  }
  return Key;
}

/// Comb sort of the indices Lo..Hi: OutOfOrder(i, j) tells whether entry i
/// must come after entry j, Exchange(i, j) swaps the two entries.
template <class TOutOfOrder, class TExchange>
void CombSort(int32_t Lo, int32_t Hi, TOutOfOrder&& OutOfOrder, TExchange&& Exchange) {
  // Hi - Lo is the gap before its first shrink; a range of one entry or an inverted range returns
  // at once.
  int32_t Gap = Hi - Lo;
  if (Gap <= 0) {
    return;
  }
  bool Swapped = true;
  // The loop runs until a pass with a gap of at most one makes no exchange.
  while (Gap > 1 || Swapped) {
    Gap = NextCombGap(Gap);
    Swapped = false;
    // Hi is inclusive: i + Gap <= Hi keeps both compared indices inside Lo..Hi.
    for (int32_t i = Lo; i + Gap <= Hi; ++i) {
      // OutOfOrder is strict, so equal neighbours at distance Gap never swap, but the sort is not
      // stable: equal entries can still change order through exchanges with other entries.
      if (OutOfOrder(i, i + Gap)) {
        Exchange(i, i + Gap);
        Swapped = true;
      }
    }
  }
}

/// A key of the row sort and the row it belongs to (0-based).
struct TRowKey {
  // Key is the cell value copied from the sort column; Row is the storage row it came from, which
  // Permute later reads from.
  double Key;
  int32_t Row;
};

/// The matrix's comb sort of lines (same gaps, comparisons and exchanges)
/// run on the keys alone: Keys ends in the order the matrix would leave the
/// rows in, ties and NaN keys included.
void CombSortKeys(std::vector<TRowKey>& Keys, bool Ascending) {
  // The first gap is N - 1, the same as Hi - Lo in CombSort above.
  const auto Last = static_cast<int32_t>(Keys.size()) - 1;
  int32_t Gap = Last;
  bool Exchanged = false;
  // The body runs before the test, so two keys (gap 1) still get one pass.
  do {
    Gap = NextCombGap(Gap);
    Exchanged = false;
    TRowKey* const K = Keys.data();
    for (int32_t i = 0; i <= Last - Gap; ++i) {
      const double a = K[i].Key;
      const double b = K[i + Gap].Key;
      // The strict test never exchanges equal keys, and every comparison with NaN is false, so an
      // entry with a NaN key never moves from its slot.
      if (Ascending ? a > b : b > a) {
        std::swap(K[i], K[i + Gap]);
        Exchanged = true;
      }
    }
  } while (Gap > 1 || Exchanged);
}

/// Line[Base + i] := old Line[Perm[i]] for every i, through Tmp.
template <class T>
void Permute(T* Line, const std::vector<TRowKey>& Perm, size_t Base, std::vector<T>& Tmp) {
  // Perm[i].Row indexes Line directly, and every source is read into Tmp before any slot from Base
  // on is written, so a row whose slot is overwritten is not lost.
  for (size_t i = 0; i < Perm.size(); ++i) {
    Tmp[i] = std::move(Line[static_cast<size_t>(Perm[i].Row)]);
  }
  // Exactly Perm.size() slots from Base on are written; rows outside the range stay untouched.
  std::move(Tmp.begin(), Tmp.end(), Line + Base);
}

}  // namespace

// ---------------------------------------------------------------- sorts through the matrix

void TDataTable::SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                          int32_t HighRow, bool IncludeHeaders) {
  // KeyOutside below is judged against LowRow..HighRow as they stand after MakeValidRowRange.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // The matrix also moves the key row when it lies outside LowRow..HighRow
  // but reports only the range: its states are exchanged here.
  const bool KeyOutside = ValidRow(SortRowIx) && (SortRowIx < LowRow || SortRowIx > HighRow);
  // The caller's handler is saved, and TRestore puts it back and clears FSortIncludeHd when the
  // function ends, also when the matrix's sort throws.
  TSortExchgEvent Saved = FNumData->OnSortExchange;
  FNumData->OnSortExchange = [this, KeyOutside, SortRowIx](TObject*, uint8_t Kind, int32_t Index1, int32_t Index2,
                                                         int32_t First, int32_t Last) {
    // Index1 and Index2 are columns here; ValidCol keeps the swap to indices that are table
    // columns.
    if (KeyOutside && ValidCol(Index1) && ValidCol(Index2)) {
      std::swap(State(Index1, SortRowIx), State(Index2, SortRowIx));
    }
    SortExchangeHandler(Kind, Index1, Index2, First, Last);
  };
  // Set only for the length of the matrix's sort, so the exchanges reported during it see it.
  FSortIncludeHd = IncludeHeaders;
  struct TRestore {
    TDataTable& T;
    TSortExchgEvent& Saved;
    ~TRestore() {
      T.FNumData->OnSortExchange = std::move(Saved);
      T.FSortIncludeHd = false;
    }
  } Restore{*this, Saved};
  FNumData->SortCols(SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow);
  // Name and attribute listeners hear of the move once, after the sort.
  if (IncludeHeaders) {
    Fire(OnChangeNames);
    Fire(OnChangeAttrib);
  }
}

void TDataTable::SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                          int32_t HighRow, bool IncludeHeaders) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // As in SortCols with rows and columns swapped: the key column's states travel with the rows
  // only when it lies outside LowCol..HighCol.
  const bool KeyOutside = ValidCol(SortColIx) && (SortColIx < LowCol || SortColIx > HighCol);
  // Nobody watches the single exchanges: the matrix's comb sort is run on
  // the keys alone and its final order applied to every line in one pass.
  if (!OnSortExchange && ValidCol(SortColIx) && HighRow > LowRow &&
      SortRowsByPermutation(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow, IncludeHeaders, KeyOutside)) {
    // Called with FNumData only when a handler is set.
    if (FNumData->OnChange) {
      FNumData->OnChange(FNumData);  // what the matrix's sort reports at its end
    }
    if (IncludeHeaders) {
      Fire(OnChangeNames);
      Fire(OnChangeAttrib);
    }
    return;
  }
  // This path is taken when OnSortExchange is set, the key column is invalid, the range has at
  // most one row, or SortRowsByPermutation could not get its buffers.
  TSortExchgEvent Saved = FNumData->OnSortExchange;
  FNumData->OnSortExchange = [this, KeyOutside, SortColIx](TObject*, uint8_t Kind, int32_t Index1, int32_t Index2,
                                                         int32_t First, int32_t Last) {
    if (KeyOutside && ValidRow(Index1) && ValidRow(Index2)) {
      std::swap(State(SortColIx, Index1), State(SortColIx, Index2));
    }
    SortExchangeHandler(Kind, Index1, Index2, First, Last);
  };
  FSortIncludeHd = IncludeHeaders;
  struct TRestore {
    TDataTable& T;
    TSortExchgEvent& Saved;
    ~TRestore() {
      T.FNumData->OnSortExchange = std::move(Saved);
      T.FSortIncludeHd = false;
    }
  } Restore{*this, Saved};
  FNumData->SortRows(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow);
  if (IncludeHeaders) {
    Fire(OnChangeNames);
    Fire(OnChangeAttrib);
  }
}

bool TDataTable::SortRowsByPermutation(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow,
                                       int32_t HighCol, int32_t HighRow, bool IncludeHeaders, bool KeyOutside) {
  // Cells holds one column after another, FNrOfRows values each, so column c's block starts at
  // Ix(c) * Nr.
  auto& Cells = TMatrixStorageAccess::Cells(*FNumData);
  const auto Nr = static_cast<size_t>(FNrOfRows);
  const size_t Base = Ix(LowRow);
  // The caller only gets here with HighRow > LowRow, so N is at least 2.
  const auto N = static_cast<size_t>(HighRow - LowRow + 1);
  std::vector<TRowKey> Keys;
  std::vector<double> TmpV;
  std::vector<uint8_t> TmpS;
  std::vector<int32_t> TmpA;
  std::vector<TDTNameStr> TmpN;
  // Every buffer is allocated before anything moves, so a failed allocation returns false with the
  // table unchanged.
  try {
    Keys.resize(N);
    TmpV.resize(N);
    TmpS.resize(N);
    // Row attribute and name buffers are needed only when the headers move with the rows.
    if (IncludeHeaders) {
      TmpA.resize(N);
      TmpN.resize(N);
    }
  } catch (const std::bad_alloc&) {
    return false;  // the exchanges of the matrix's sort need no memory
  }
  // Key points at the start of the sort column; each TRowKey takes the absolute storage row Base +
  // i, which Permute then reads from.
  const double* Key = &Cells[Ix(SortColIx) * Nr];
  for (size_t i = 0; i < N; ++i) {
    Keys[i] = {Key[Base + i], static_cast<int32_t>(Base + i)};
  }
  CombSortKeys(Keys, Ascending);
  // Values and cell states of a column get the same permutation, so each state stays with its
  // cell.
  const auto Move = [&](int32_t c) {
    Permute(&Cells[Ix(c) * Nr], Keys, Base, TmpV);
    Permute(FCState[Ix(c)].data(), Keys, Base, TmpS);
  };
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    Move(c);
  }
  // A key column outside LowCol..HighCol is moved too, as the matrix's sort moves it in that case.
  if (KeyOutside) {
    Move(SortColIx);
  }
  if (IncludeHeaders) {
    Permute(FRowAtt.data(), Keys, Base, TmpA);
    Permute(FRowName.data(), Keys, Base, TmpN);
  }
  return true;
}

// ---------------------------------------------------------------- comb sorts by headers

void TDataTable::ExchangeRowsOfRange(int32_t r1, int32_t r2, int32_t LowCol, int32_t HighCol) {
  // Names and attributes swap for the whole row, but values and states swap only in
  // LowCol..HighCol, so cells outside the column range stay in their old rows.
  std::swap(FRowName[Ix(r1)], FRowName[Ix(r2)]);
  std::swap(FRowAtt[Ix(r1)], FRowAtt[Ix(r2)]);
  auto& Cells = TMatrixStorageAccess::Cells(*FNumData);
  const size_t Nr = static_cast<size_t>(FNrOfRows);
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    std::swap(Cells[Ix(c) * Nr + Ix(r1)], Cells[Ix(c) * Nr + Ix(r2)]);
    std::swap(State(c, r1), State(c, r2));
  }
  // Each swap is reported after the data has moved, with its kind and the cross range.
  if (OnSortExchange) {
    OnSortExchange(this, sekRows, r1, r2, LowCol, HighCol);
  }
}

void TDataTable::ExchangeColsOfRange(int32_t c1, int32_t c2, int32_t LowRow, int32_t HighRow) {
  std::swap(FColName[Ix(c1)], FColName[Ix(c2)]);
  std::swap(FColAtt[Ix(c1)], FColAtt[Ix(c2)]);
  // A column's value type moves with its name and attribute.
  std::swap(FVType[Ix(c1)], FVType[Ix(c2)]);
  auto& Cells = TMatrixStorageAccess::Cells(*FNumData);
  const size_t Nr = static_cast<size_t>(FNrOfRows);
  for (int32_t r = LowRow; r <= HighRow; ++r) {
    std::swap(Cells[Ix(c1) * Nr + Ix(r)], Cells[Ix(c2) * Nr + Ix(r)]);
    std::swap(State(c1, r), State(c2, r));
  }
  if (OnSortExchange) {
    OnSortExchange(this, sekCols, c1, c2, LowRow, HighRow);
  }
}

void TDataTable::SortLines(bool Rows, bool ByName, bool Ascending, bool IgnoreCase, int32_t LowCol,
                           int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // These reference the same vectors the exchanges swap, so every comparison reads the current
  // order.
  const std::vector<TDTNameStr>& Names = Rows ? FRowName : FColName;
  const std::vector<int32_t>& Attributes = Rows ? FRowAtt : FColAtt;
  // Exchange uses the ranges as they stand after MakeValidColRange and MakeValidRowRange.
  const auto Exchange = [&](int32_t a, int32_t b) {
    if (Rows) {
      ExchangeRowsOfRange(a, b, LowCol, HighCol);
    } else {
      ExchangeColsOfRange(a, b, LowRow, HighRow);
    }
  };
  // Low..High is the axis being sorted; the other range only limits which cells move.
  const int32_t Low = Rows ? LowRow : LowCol;
  const int32_t High = Rows ? HighRow : HighCol;
  if (ByName) {
    CombSort(
        Low, High,
        [&](int32_t a, int32_t b) {
          // Both keys are rebuilt at each comparison because Exchange reorders the names between
          // comparisons.
          const std::string ka = NameKey(Names[Ix(a)], IgnoreCase);
          const std::string kb = NameKey(Names[Ix(b)], IgnoreCase);
          // Ascending: an entry whose key is greater than its partner at distance Gap is out of
          // order, e.g. "b" before "a" gives true and they swap; equal keys never swap.
          return Ascending ? ka > kb : ka < kb;
        },
        Exchange);
  } else {
    CombSort(
        Low, High,
        [&](int32_t a, int32_t b) {
          const int32_t ka = Attributes[Ix(a)];
          const int32_t kb = Attributes[Ix(b)];
          return Ascending ? ka > kb : ka < kb;
        },
        Exchange);
  }
  // OnChange fires because cells moved, then OnChangeNames or OnChangeAttrib by the kind of sort.
  Fire(OnChange);
  Fire(ByName ? OnChangeNames : OnChangeAttrib);
}

void TDataTable::SortRowNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                              int32_t HighRow) {
  SortLines(true, true, Ascending, IgnoreCase, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortRowNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  // This overload compares names case-sensitively.
  SortRowNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortColNames(bool Ascending, bool IgnoreCase, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                              int32_t HighRow) {
  SortLines(false, true, Ascending, IgnoreCase, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortColNames(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) {
  SortColNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortRowAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                   int32_t HighRow) {
  // IgnoreCase plays no part in attribute sorts and is passed as false.
  SortLines(true, false, Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortColAttributes(bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                   int32_t HighRow) {
  SortLines(false, false, Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

// ---------------------------------------------------------------- search

int32_t TDataTable::FindColIndex(const TDTNameStr& ColID) const {
  // The key is built once; each column name gets the same trimming and upper-casing, so " weight "
  // finds "Weight". The first match wins, and 0 means none.
  const std::string Key = SearchKey(ColID);
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    if (SearchKey(FColName[Ix(c)]) == Key) {
      return c;
    }
  }
  return 0;
}

int32_t TDataTable::FindRowIndex(const TDTNameStr& RowID) const {
  // Same matching as FindColIndex, over the row names.
  const std::string Key = SearchKey(RowID);
  for (int32_t r = 1; r <= FNrOfRows; ++r) {
    if (SearchKey(FRowName[Ix(r)]) == Key) {
      return r;
    }
  }
  return 0;
}

int32_t TDataTable::FindCells(double Limit, double Limit2, TCompareMode CompareOp, int32_t LowCol, int32_t LowRow,
                              int32_t HighCol, int32_t HighRow, TInt2DArray& CellList) const {
  // Found[0] collects the columns and Found[1] the rows of the hits, in column-major order.
  TInt2DArray Found(2);
  // A CompareOp past cmOutOfRange gives an empty two-list CellList and -1.
  if (CompareOp > cmOutOfRange) {
    CellList.swap(Found);
    return -1;
  }
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // cmInRange includes both ends; a NaN value satisfies no case but cmNE, so it is neither in
  // range nor out of range.
  const auto Hit = [&](double v) {
    switch (CompareOp) {
      case cmLT: return v < Limit;
      case cmGT: return v > Limit;
      case cmLE: return v <= Limit;
      case cmGE: return v >= Limit;
      case cmEQ: return v == Limit;
      case cmNE: return v != Limit;
      case cmInRange: return Limit <= v && v <= Limit2;
      case cmOutOfRange: return v < Limit || v > Limit2;
    }
    return false;
  };
  int32_t Result = 0;
  // The test on Result stops the column loop once the inner loop has set -2.
  for (int32_t c = LowCol; c <= HighCol && Result >= 0; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      if (!Hit(Stored(c, r))) {
        continue;
      }
      // The limit is checked before storing, so CellList holds exactly kMaxFoundCells hits when -2
      // is returned.
      if (Result == kMaxFoundCells) {
        Result = -2;
        break;
      }
      Found[0].push_back(c);
      Found[1].push_back(r);
      ++Result;
    }
  }
  // CellList is replaced also on -2, handing over the hits found up to the limit.
  CellList.swap(Found);
  return Result;
}

}  // namespace vexa
