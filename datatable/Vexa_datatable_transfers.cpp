// Data table: bulk transfers between the table and arrays, vectors and matrices.

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_ranges.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

/// The bounds of a line transfer: (0, 0) the whole axis; otherwise both in
/// 1..N (false when not), a reversed pair exchanged.
bool LineBounds(int32_t& First, int32_t& Last, int32_t N) {
  // Both zero selects the whole axis, so N = 5 gives 1..5; a pair with just one zero, such as (0,
  // 3), fails the range check below because 0 < 1.
  if (First == 0 && Last == 0) {
    First = 1;
    Last = N;
    return true;
  }
  // Each bound must lie in 1..N on its own, and this is checked before any reordering.
  if (First < 1 || First > N || Last < 1 || Last > N) {
    return false;
  }
  // A reversed pair is accepted and put in order, so (4, 2) becomes (2, 4).
  if (First > Last) {
    std::swap(First, Last);
  }
  return true;
}

/// The element bounds of a copy from a source of N elements indexed
/// Base..Base + N − 1: (0, 0) all of them; false when a bound lies outside.
bool ElemBounds(int32_t& First, int32_t& Last, int64_t N, int32_t Base) {
  // With Base 1 and N = 4 the pair (0, 0) becomes 1..4; with Base 0 it becomes 0..3.
  if (First == 0 && Last == 0) {
    First = Base;
    Last = static_cast<int32_t>(Base + N - 1);
    return true;
  }
  // The upper index is computed in 64 bits so that Base + N − 1 cannot wrap before the comparison.
  const int64_t Hi = Base + N - 1;
  if (First < Base || First > Hi || Last < Base || Last > Hi) {
    return false;
  }
  if (First > Last) {
    std::swap(First, Last);
  }
  return true;
}

/// 0-based bounds clamped to 0..N − 1 and ordered.
void ClampZeroBased(int32_t& Lo, int32_t& Hi, int64_t N) {
  // The top index is capped at INT32_MAX so a very long source still fits the int32 bounds. For
  // example, N = 3 with Lo = −2 and Hi = 7 gives Lo = 0 and Hi = 2.
  const auto Top = static_cast<int32_t>(std::min<int64_t>(N - 1, INT32_MAX));
  Lo = std::clamp(Lo, 0, Top);
  Hi = std::clamp(Hi, 0, Top);
  if (Lo > Hi) {
    std::swap(Lo, Hi);
  }
}

template <class T>
T ConvertValue(double v) {
  // Integer destinations get the double rounded by RoundToInt32; every other type takes the value
  // through plain conversion.
  if constexpr (std::is_same_v<T, int32_t>) {
    return RoundToInt32(v);
  } else {
    return v;
  }
}

}  // namespace

// ---------------------------------------------------------------- whole lines out

int32_t TDataTable::CopyDataColumnToArray(int32_t Col, TDoubleArray& Dest) const {
  // An invalid column gives −1 and leaves Dest untouched.
  if (!ValidCol(Col)) {
    return -1;
  }
  const std::span<const double> Cells = FNumData->Cells();
  // The numeric cells are column-major, so the column is FNrOfRows contiguous doubles starting at
  // its zero-based index times FNrOfRows.
  const auto Begin = Cells.begin() + static_cast<std::ptrdiff_t>(datatable_detail::Ix(Col)) * FNrOfRows;
  // The copy is built first and then swapped in, so Dest ends with exactly FNrOfRows values and is
  // only replaced on success.
  TDoubleArray Copy(Begin, Begin + FNrOfRows);
  Dest.swap(Copy);
  return 0;
}

int32_t TDataTable::CopyDataRowToArray(int32_t Row, TDoubleArray& Dest) const {
  if (!ValidRow(Row)) {
    return -1;
  }
  // A row is not contiguous in the column-major cells, so each column's value is gathered one at a
  // time through Stored.
  TDoubleArray Copy(static_cast<size_t>(FNrOfCols));
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    Copy[datatable_detail::Ix(c)] = Stored(c, Row);
  }
  Dest.swap(Copy);
  return 0;
}

int32_t TDataTable::CopyDataColumnToVector(int32_t Col, TVector* Dest) const {
  TDoubleArray Values;
  // A null Dest and an invalid column both give −1, and in either case the vector is not resized.
  if (Dest == nullptr || CopyDataColumnToArray(Col, Values) != 0) {
    return -1;
  }
  // The vector is resized to the full column length and then filled from its element 1.
  Dest->Resize(FNrOfRows);
  Dest->WriteValues(1, Values);
  return 0;
}

int32_t TDataTable::CopyDataRowToVector(int32_t Row, TVector* Dest) const {
  TDoubleArray Values;
  if (Dest == nullptr || CopyDataRowToArray(Row, Values) != 0) {
    return -1;
  }
  Dest->Resize(FNrOfCols);
  Dest->WriteValues(1, Values);
  return 0;
}

// ---------------------------------------------------------------- ranged lines out

namespace {

/// The common part of the ranged line transfers: checks in the order of
/// the codes, then hands each value (as Elem gives it) with its offset.
template <class TTable, class TWrite>
int32_t RangedLineOut(const TTable& T, bool AlongRow, int32_t Line, int32_t First, int32_t Last, int64_t DestLen,
                      int64_t DestOffset, TWrite&& Write) {
  // The checks run in the order that fixes which code a caller sees: −4 for an empty destination,
  // then −1 for the line, −2 for the bounds, and −3 for the offset.
  if (DestLen <= 0) {
    return -4;
  }
  // AlongRow means Line is a row number and First..Last walk across columns; otherwise Line is a
  // column and the walk goes down its rows.
  const int32_t LineCount = AlongRow ? T.NrOfRows() : T.NrOfColumns();
  const int32_t AxisLen = AlongRow ? T.NrOfColumns() : T.NrOfRows();
  if (Line < 1 || Line > LineCount) {
    return -1;
  }
  if (!LineBounds(First, Last, AxisLen)) {
    return -2;
  }
  if (DestOffset < 0 || DestOffset >= DestLen) {
    return -3;
  }
  // The copy stops at whichever ends first, the range or the destination. For example, First 2,
  // Last 9 (8 values), DestLen 10 and DestOffset 5 give 5 values, taken from positions 2..6 and
  // stored at offsets 5..9.
  const int64_t Count = std::min<int64_t>(Last - First + 1, DestLen - DestOffset);
  for (int64_t i = 0; i < Count; ++i) {
    const auto k = static_cast<int32_t>(First + i);
    // Elem takes the column first and the row second, so a row walk passes k as the column.
    Write(DestOffset + i, AlongRow ? T.Elem(k, Line) : T.Elem(Line, k));
  }
  return 0;
}

template <class TTable, class TArr>
int32_t RangedToArray(const TTable& T, bool AlongRow, TArr& Dest, int32_t Line, int32_t First, int32_t Last,
                      int32_t DestElem) {
  using TValue = typename TArr::value_type;
  // For arrays, DestElem is used directly as a zero-based offset, and each value is converted to
  // the array's element type, which means rounding for int arrays.
  return RangedLineOut(T, AlongRow, Line, First, Last, static_cast<int64_t>(Dest.size()), DestElem,
                       [&](int64_t i, double v) { Dest[static_cast<size_t>(i)] = ConvertValue<TValue>(v); });
}

template <class TTable, class TVec>
int32_t RangedToVector(const TTable& T, bool AlongRow, TVec* Dest, int32_t Line, int32_t First, int32_t Last,
                       int32_t DestElem) {
  // A null vector reports −4, the same code as an empty destination.
  if (Dest == nullptr) {
    return -4;
  }
  using TValue = std::remove_cvref_t<decltype(Dest->Elem(1))>;
  std::vector<TValue> Values;
  // The vector's DestElem is one-based, so it is turned into an offset in 64 bits; this keeps
  // DestElem − 1 from overflowing.
  const int32_t Code =
      RangedLineOut(T, AlongRow, Line, First, Last, Dest->NrOfElem(), int64_t{DestElem} - 1,
                    [&](int64_t, double v) { Values.push_back(ConvertValue<TValue>(v)); });
  // Values are collected first and written in one call only when every check passed, so a failed
  // call leaves the vector unchanged.
  if (Code == 0) {
    Dest->WriteValues(DestElem, Values);
  }
  return Code;
}

}  // namespace

int32_t TDataTable::CopyDataColumnToArray(TDoubleArray& Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                          int32_t DestElem) const {
  // Passing false selects a column transfer, where Col is the line and FirstRow..LastRow run along
  // it.
  return RangedToArray(*this, false, Dest, Col, FirstRow, LastRow, DestElem);
}
int32_t TDataTable::CopyDataColumnToArray(TIntArray& Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                          int32_t DestElem) const {
  return RangedToArray(*this, false, Dest, Col, FirstRow, LastRow, DestElem);
}
int32_t TDataTable::CopyDataRowToArray(TDoubleArray& Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                                       int32_t DestElem) const {
  return RangedToArray(*this, true, Dest, Row, FirstCol, LastCol, DestElem);
}
int32_t TDataTable::CopyDataRowToArray(TIntArray& Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                                       int32_t DestElem) const {
  return RangedToArray(*this, true, Dest, Row, FirstCol, LastCol, DestElem);
}
int32_t TDataTable::CopyDataColumnToVector(TVector* Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                           int32_t DestElem) const {
  return RangedToVector(*this, false, Dest, Col, FirstRow, LastRow, DestElem);
}
int32_t TDataTable::CopyDataColumnToVector(TIntVector* Dest, int32_t Col, int32_t FirstRow, int32_t LastRow,
                                           int32_t DestElem) const {
  return RangedToVector(*this, false, Dest, Col, FirstRow, LastRow, DestElem);
}
int32_t TDataTable::CopyDataRowToVector(TVector* Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                                        int32_t DestElem) const {
  return RangedToVector(*this, true, Dest, Row, FirstCol, LastCol, DestElem);
}
int32_t TDataTable::CopyDataRowToVector(TIntVector* Dest, int32_t Row, int32_t FirstCol, int32_t LastCol,
                                        int32_t DestElem) const {
  return RangedToVector(*this, true, Dest, Row, FirstCol, LastCol, DestElem);
}

// ---------------------------------------------------------------- whole lines in

int32_t TDataTable::CopyDataColumnFromArray(int32_t Col, const TDoubleArray& SrcArray) {
  // An invalid column gives −1. Otherwise min(rows, array size) values go in from row 1: a short
  // array leaves the lower rows as they were, the extra values of a long array are ignored, and an
  // empty array writes nothing but still returns 0.
  if (!ValidCol(Col)) {
    return -1;
  }
  const int64_t n = std::min<int64_t>(FNrOfRows, static_cast<int64_t>(SrcArray.size()));
  for (int64_t i = 0; i < n; ++i) {
    FNumData->SetElem(Col, static_cast<int32_t>(i + 1), SrcArray[static_cast<size_t>(i)]);
  }
  return 0;
}

int32_t TDataTable::CopyDataRowFromArray(int32_t Row, const TDoubleArray& SrcArray) {
  if (!ValidRow(Row)) {
    return -1;
  }
  const int64_t n = std::min<int64_t>(FNrOfCols, static_cast<int64_t>(SrcArray.size()));
  for (int64_t i = 0; i < n; ++i) {
    FNumData->SetElem(static_cast<int32_t>(i + 1), Row, SrcArray[static_cast<size_t>(i)]);
  }
  return 0;
}

int32_t TDataTable::CopyDataColumnFromVector(int32_t Col, const TVector* SrcVec) {
  // A null vector gives −1, the same code as an invalid column. Otherwise the vector's values are
  // copied into an array and the array overload does the rest.
  if (SrcVec == nullptr) {
    return -1;
  }
  const auto Values = SrcVec->Values();
  return CopyDataColumnFromArray(Col, TDoubleArray(Values.begin(), Values.end()));
}

int32_t TDataTable::CopyDataRowFromVector(int32_t Row, const TVector* SrcVec) {
  if (SrcVec == nullptr) {
    return -1;
  }
  const auto Values = SrcVec->Values();
  return CopyDataRowFromArray(Row, TDoubleArray(Values.begin(), Values.end()));
}

// ---------------------------------------------------------------- blocks in

namespace {

/// Writes Count values (Value(i)) into the cells of M (inside M.WriteCells)
/// from (Col, Row) down the column or along the row, skipping cells outside.
template <class TValueAt>
void WriteLine(const TMatrix& M, std::span<double> Cells, int32_t Col, int32_t Row, bool AsColumn, int64_t Count,
               TValueAt&& Value) {
  // Room counts the cells from the start cell to the end of its axis, and Count is cut to it. For
  // example, with 4 rows, starting at column 2, row 3, a column write has Room 2.
  const int64_t Nr = M.NrOfRows();
  const int64_t Room = AsColumn ? Nr - Row + 1 : int64_t{M.NrOfColumns()} - Col + 1;
  const int64_t n = std::min(Count, Room);
  for (int64_t i = 0; i < n; ++i) {
    const int64_t c = AsColumn ? Col : Col + i;
    const int64_t r = AsColumn ? Row + i : Row;
    // The index is the one-based (c, r) mapped column-major; in the example above the two writes
    // land at cells 6 and 7.
    Cells[static_cast<size_t>((c - 1) * Nr + (r - 1))] = Value(i);
  }
}

}  // namespace

int32_t TDataTable::CopyDataFromArray(const TDoubleArray& Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                                      int32_t Row, bool AsColumn) {
  // Array elements are indexed from 0, so Base is 0 here, while the vector overloads pass 1.
  return CopyDataFromVectorOrArray(std::span<const double>(Src), FirstElem, LastElem, Col, Row, AsColumn, 0);
}

int32_t TDataTable::CopyDataFromArray(const TIntArray& Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                                      int32_t Row, bool AsColumn) {
  // Integer values are widened to doubles up front so that a single double path does the writing.
  TDoubleArray Values(Src.begin(), Src.end());
  return CopyDataFromVectorOrArray(std::span<const double>(Values), FirstElem, LastElem, Col, Row, AsColumn, 0);
}

int32_t TDataTable::CopyDataFromVector(const TVector* Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                                       int32_t Row, bool AsColumn) {
  if (Src == nullptr) {
    return -1;
  }
  return CopyDataFromVectorOrArray(Src->Values(), FirstElem, LastElem, Col, Row, AsColumn, 1);
}

int32_t TDataTable::CopyDataFromVector(const TIntVector* Src, int32_t FirstElem, int32_t LastElem, int32_t Col,
                                       int32_t Row, bool AsColumn) {
  if (Src == nullptr) {
    return -1;
  }
  const auto Ints = Src->Values();
  TDoubleArray Values(Ints.begin(), Ints.end());
  return CopyDataFromVectorOrArray(std::span<const double>(Values), FirstElem, LastElem, Col, Row, AsColumn, 1);
}

int32_t TDataTable::CopyDataFromVectorOrArray(std::span<const double> Src, int32_t FirstElem, int32_t LastElem,
                                              int32_t Col, int32_t Row, bool AsColumn, int32_t Base) {
  // The codes come in order: −1 for an empty source, −4 for element bounds outside the source, and
  // −5 for a start cell outside the table.
  if (Src.empty()) {
    return -1;
  }
  if (!ElemBounds(FirstElem, LastElem, static_cast<int64_t>(Src.size()), Base)) {
    return -4;
  }
  if (!ValidCol(Col) || !ValidRow(Row)) {
    return -5;
  }
  {
    // The guard covers only the write and is released before OnChange fires after the block.
    TEventGuard Guard(*this, egMatChange);  // the table's own OnChange fires below
    // Offset maps the chosen first element to the span index. For example, vector elements 3..5
    // with Base 1 give Offset 2, Count 3, and read Src[2..4].
    const auto Offset = static_cast<size_t>(FirstElem - Base);
    FNumData->WriteCells([&](std::span<double> Cells) {
      // Values that would run past the table's last row or column are dropped by WriteLine's Room
      // limit.
      WriteLine(*FNumData, Cells, Col, Row, AsColumn, int64_t{LastElem} - FirstElem + 1,
                [&](int64_t i) { return Src[Offset + static_cast<size_t>(i)]; });
    });
  }
  Fire(OnChange);
  return 0;
}

int32_t TDataTable::CopyDataFromMatrix(const TMatrix* MatSrc, int32_t SrcColLo, int32_t SrcRowLo,
                                       int32_t SrcColHi, int32_t SrcRowHi, int32_t DstCol, int32_t DstRow) {
  // A null source and a destination cell outside the table share the code −1.
  if (MatSrc == nullptr || !ValidCol(DstCol) || !ValidRow(DstRow)) {
    return -1;
  }
  MakeValidAxisRange(SrcColLo, SrcColHi, MatSrc->NrOfColumns());
  MakeValidAxisRange(SrcRowLo, SrcRowHi, MatSrc->NrOfRows());
  // The copied block is cut to what fits from the destination cell. For example, a 10-column table
  // with DstCol 8 takes at most 3 source columns.
  const int32_t Nc = std::min(SrcColHi - SrcColLo + 1, FNrOfCols - DstCol + 1);
  const int32_t Nr = std::min(SrcRowHi - SrcRowLo + 1, FNrOfRows - DstRow + 1);
  // Read the block first: the source may be the table's own matrix.
  TDoubleArray Block(static_cast<size_t>(Nc) * static_cast<size_t>(Nr));
  for (int32_t i = 0; i < Nc; ++i) {
    for (int32_t j = 0; j < Nr; ++j) {
      // Block is column-major with a stride of Nr, which is the same order the write loop below
      // reads it in.
      Block[static_cast<size_t>(i) * static_cast<size_t>(Nr) + static_cast<size_t>(j)] =
          MatSrc->Elem(SrcColLo + i, SrcRowLo + j);
    }
  }
  {
    TEventGuard Guard(*this, egMatChange);  // the table's own OnChange fires below
    FNumData->WriteCells([&](std::span<double> Cells) {
      for (int32_t i = 0; i < Nc; ++i) {
        // Each source column becomes one column write; Nr already fits the table, so WriteLine
        // cuts nothing more here.
        WriteLine(*FNumData, Cells, DstCol + i, DstRow, true, Nr, [&](int64_t j) {
          return Block[static_cast<size_t>(i) * static_cast<size_t>(Nr) + static_cast<size_t>(j)];
        });
      }
    });
  }
  Fire(OnChange);
  return 0;
}

namespace {

template <class TArr2D>
int32_t Copy2DArrayIn(TDataTable& T, TMatrix& M, const TArr2D& Src, int32_t SrcColLo, int32_t SrcRowLo,
                      int32_t SrcColHi, int32_t SrcRowHi, int32_t Col, int32_t Row, bool& Written) {
  Written = false;
  // An empty source and a bad start cell both give −1, with Written left false.
  if (Src.empty()) {
    return -1;
  }
  if (Col < 1 || Col > T.NrOfColumns() || Row < 1 || Row > T.NrOfRows()) {
    return -1;
  }
  ClampZeroBased(SrcColLo, SrcColHi, static_cast<int64_t>(Src.size()));
  // The inner arrays may differ in length, so the row bounds are clamped to the longest inner
  // array among the chosen columns.
  size_t Longest = 0;
  for (int32_t i = SrcColLo; i <= SrcColHi; ++i) {
    Longest = std::max(Longest, Src[static_cast<size_t>(i)].size());
  }
  // When every chosen inner array is empty, the call succeeds with nothing written and no
  // OnChange.
  if (Longest == 0) {
    return 0;
  }
  ClampZeroBased(SrcRowLo, SrcRowHi, static_cast<int64_t>(Longest));
  const int64_t Nc = std::min<int64_t>(SrcColHi - SrcColLo + 1, int64_t{T.NrOfColumns()} - Col + 1);
  M.WriteCells([&](std::span<double> Cells) {
    for (int64_t i = 0; i < Nc; ++i) {
      const auto& Line = Src[static_cast<size_t>(SrcColLo + i)];
      // A short inner array gives only the values it holds.
      const int64_t Reach = std::min<int64_t>(SrcRowHi, static_cast<int64_t>(Line.size()) - 1) - SrcRowLo + 1;
      if (Reach <= 0) {
        continue;
      }
      WriteLine(M, Cells, static_cast<int32_t>(Col + i), Row, true, Reach, [&](int64_t j) {
        return static_cast<double>(Line[static_cast<size_t>(SrcRowLo + j)]);
      });
    }
  });
  Written = true;
  return 0;
}

}  // namespace

int32_t TDataTable::CopyDataFromArray(const TDouble2DArray& Src, int32_t SrcColLo, int32_t SrcRowLo,
                                      int32_t SrcColHi, int32_t SrcRowHi, int32_t Col, int32_t Row) {
  bool Written = false;
  int32_t Code = 0;
  {
    TEventGuard Guard(*this, egMatChange);
    Code = Copy2DArrayIn(*this, *FNumData, Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row, Written);
  }
  // OnChange fires only when a write pass actually ran, so errors and all-empty selections notify
  // nothing.
  if (Written) {
    Fire(OnChange);
  }
  return Code;
}

int32_t TDataTable::CopyDataFromArray(const TInt2DArray& Src, int32_t SrcColLo, int32_t SrcRowLo,
                                      int32_t SrcColHi, int32_t SrcRowHi, int32_t Col, int32_t Row) {
  bool Written = false;
  int32_t Code = 0;
  {
    TEventGuard Guard(*this, egMatChange);
    Code = Copy2DArrayIn(*this, *FNumData, Src, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, Col, Row, Written);
  }
  if (Written) {
    Fire(OnChange);
  }
  return Code;
}

// ---------------------------------------------------------------- blocks out

int32_t TDataTable::CopyDataToMatrix(TMatrix* Dest, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                                     int32_t SrcRowHi, int32_t DestCol, int32_t DestRow) const {
  // The codes are −1 for a null matrix, −2 for the column range, −3 for the row range, and −4 for
  // a destination cell outside the matrix; the range helpers report failure with a nonzero result.
  if (Dest == nullptr) {
    return -1;
  }
  if (MakeValidColRange(SrcColLo, SrcColHi) != 0) {
    return -2;
  }
  if (MakeValidRowRange(SrcRowLo, SrcRowHi) != 0) {
    return -3;
  }
  if (DestCol < 1 || DestCol > Dest->NrOfColumns() || DestRow < 1 || DestRow > Dest->NrOfRows()) {
    return -4;
  }
  // The block is cut to the room in Dest from (DestCol, DestRow), in the same way as
  // CopyDataFromMatrix.
  const int32_t Nc = std::min(SrcColHi - SrcColLo + 1, Dest->NrOfColumns() - DestCol + 1);
  const int32_t Nr = std::min(SrcRowHi - SrcRowLo + 1, Dest->NrOfRows() - DestRow + 1);
  // The whole block is read before anything is written, so when Dest is the table's own matrix,
  // overlapping areas copy the old values.
  TDoubleArray Block(static_cast<size_t>(Nc) * static_cast<size_t>(Nr));
  for (int32_t i = 0; i < Nc; ++i) {
    for (int32_t j = 0; j < Nr; ++j) {
      Block[static_cast<size_t>(i) * static_cast<size_t>(Nr) + static_cast<size_t>(j)] =
          Stored(SrcColLo + i, SrcRowLo + j);
    }
  }
  // One OnChange of the destination (the table's when Dest is the table's matrix).
  Dest->WriteCells([&](std::span<double> Cells) {
    for (int32_t i = 0; i < Nc; ++i) {
      WriteLine(*Dest, Cells, DestCol + i, DestRow, true, Nr, [&](int64_t j) {
        return Block[static_cast<size_t>(i) * static_cast<size_t>(Nr) + static_cast<size_t>(j)];
      });
    }
  });
  return 0;
}

int32_t TDataTable::CopyDataToArray(TDouble2DArray& Dest, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                                    int32_t SrcRowHi, int32_t DestCol, int32_t DestRow) const {
  // Bounds, clamping and result codes here are whatever the matrix's CopyToArray applies.
  return FNumData->CopyToArray(Dest, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, DestCol, DestRow);
}

int32_t TDataTable::CopyDataToArray(TInt2DArray& Dest, int32_t SrcColLo, int32_t SrcRowLo, int32_t SrcColHi,
                                    int32_t SrcRowHi, int32_t DestCol, int32_t DestRow) const {
  return FNumData->CopyToArray(Dest, SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, DestCol, DestRow);
}

int32_t TDataTable::DuplicateDataAsArray(TDouble2DArray& Dest) const { return FNumData->DuplicateDataAsArray(Dest); }

// ---------------------------------------------------------------- slices and selections

int32_t TDataTable::SliceLine(bool Row, int32_t Line, int32_t First, int32_t Last, int32_t Step,
                              TDoubleArray& DstVec) const {
  // With Row true, Line is a row and First/Last are columns; otherwise the reverse. The codes are
  // −1 for the line, −2 for either bound, and −3 for a nonpositive Step.
  const auto ValidLine = [this](bool Rows, int32_t i) { return Rows ? ValidRow(i) : ValidCol(i); };
  if (!ValidLine(Row, Line)) {
    return -1;
  }
  if (!ValidLine(!Row, First) || !ValidLine(!Row, Last)) {
    return -2;
  }
  if (Step <= 0) {
    return -3;
  }
  if (First > Last) {
    std::swap(First, Last);
  }
  TDoubleArray Values;
  // The reserve is exactly the number of picks. For example, First 2, Last 11 and Step 3 give (11
  // − 2) / 3 + 1 = 4 values, at 2, 5, 8 and 11.
  Values.reserve(static_cast<size_t>((Last - First) / Step + 1));
  // The counter is 64-bit so that adding a large Step cannot wrap past Last.
  for (int64_t i = First; i <= Last; i += Step) {
    const auto Across = static_cast<int32_t>(i);
    Values.push_back(Row ? Stored(Across, Line) : Stored(Line, Across));
  }
  DstVec.swap(Values);
  // The result is the number of values taken, which is at least one because First itself is always
  // included.
  return static_cast<int32_t>(DstVec.size());
}

int32_t TDataTable::SliceCol(int32_t Col, int32_t FirstRow, int32_t LastRow, int32_t Step,
                             TDoubleArray& DstVec) const {
  return SliceLine(false, Col, FirstRow, LastRow, Step, DstVec);
}

int32_t TDataTable::SliceRow(int32_t Row, int32_t FirstCol, int32_t LastCol, int32_t Step,
                             TDoubleArray& DstVec) const {
  return SliceLine(true, Row, FirstCol, LastCol, Step, DstVec);
}

int32_t TDataTable::CopyCellsToVector(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                      uint8_t CellState, TVector* DestVect) const {
  // A null destination gives −1; otherwise the result is the number of values collected.
  if (DestVect == nullptr) {
    return -1;
  }
  // These helpers' results are ignored here; the loops run on whatever bounds they leave.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  TDoubleArray Values;
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      const uint8_t s = State(c, r);
      // A cell counts only when its state has neither csNoNumber nor csEmpty set, and, unless
      // CellState is 255, when it shares at least one bit with CellState. Values are taken column
      // by column, top to bottom.
      if ((s & (csNoNumber | csEmpty)) == 0 && (CellState == 255 || (s & CellState) != 0)) {
        Values.push_back(Stored(c, r));
      }
    }
  }
  // When nothing matches, the vector is neither resized nor written, and the result is 0.
  if (!Values.empty()) {
    DestVect->Resize(static_cast<int32_t>(Values.size()));
    DestVect->WriteValues(1, Values);
  }
  return static_cast<int32_t>(Values.size());
}

}  // namespace vexa
