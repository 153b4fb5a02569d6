// Transfers between the data table and arrays, vectors and matrices; sorts
// by values, names and attributes; name and cell search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "support/VexaTestKit.h"
#include "TableModel.h"

namespace {

using namespace vexa;
using vexa::testing::Capture;
using vexa::testing::FillDistinct;
using vexa::testing::TTableEvents;

/// 3 columns × 4 rows, value c·10 + r; column 2 nominal with 21.6 stored in row 1.
void Small(TDataTable& t) {
  // Small stores 21.6 in nominal column 2, so the tests can tell calls that round nominal values
  // (giving 22) from calls that copy what is stored.
  t.Resize(3, 4);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) t.NumericData()->SetElem(c, r, c * 10 + r);
  t.SetMScaleType(2, stNominal);
  t.NumericData()->SetElem(2, 1, 21.6);
}

// Whole-line copies return stored values. An invalid line returns −1 and leaves the array as it
// was, while the vector variants resize to the line's length.
TEST(DataTableTransfers, WholeLinesOut) {
  TDataTable t(nullptr);
  Small(t);
  TDoubleArray a;
  EXPECT_EQ(t.CopyDataColumnToArray(2, a), 0);
  EXPECT_EQ(a, (TDoubleArray{21.6, 22, 23, 24}));  // stored values, no rounding
  EXPECT_EQ(t.CopyDataRowToArray(1, a), 0);
  EXPECT_EQ(a, (TDoubleArray{11, 21.6, 31}));
  EXPECT_EQ(t.CopyDataColumnToArray(4, a), -1);
  EXPECT_EQ(t.CopyDataRowToArray(0, a), -1);
  EXPECT_EQ(a, (TDoubleArray{11, 21.6, 31}));
  TVector v(nullptr);
  EXPECT_EQ(t.CopyDataColumnToVector(3, &v), 0);
  EXPECT_EQ(v.NrOfElem(), 4);
  EXPECT_EQ(v.Elem(4), 34);
  EXPECT_EQ(t.CopyDataRowToVector(2, &v), 0);
  EXPECT_EQ(v.NrOfElem(), 3);
  EXPECT_EQ(t.CopyDataRowToVector(2, nullptr), -1);
}

TEST(DataTableTransfers, RangedLinesOutCodes) {
  TDataTable t(nullptr);
  Small(t);
  struct TCase {
    int Line, First, Last, DestElem, Len, Code;
    std::vector<double> Want;  // the destination afterwards (prefilled with -1)
  };
  // Fields: line, first and last element, 0-based destination start, destination length, code, and
  // the expected destination. First = Last = 0 means the whole line. Reversed bounds are swapped.
  // The copy stops at the end of the destination, so from index 2 of 3 only row 1's value 31 fits.
  // On any error code the destination stays at −1.
  const TCase Cases[] = {
      {2, 0, 0, 0, 4, 0, {22, 22, 23, 24}},       // whole column, nominal rounded (21.6 → 22)
      {2, 3, 1, 1, 4, 0, {-1, 22, 22, 23}},       // reversed bounds swapped
      {3, 1, 4, 2, 3, 0, {-1, -1, 31}},           // cut to fit
      {3, 1, 4, 0, 0, -4, {}},                    // empty destination
      {4, 1, 2, 0, 3, -1, {-1, -1, -1}},          // invalid column
      {3, 1, 5, 0, 3, -2, {-1, -1, -1}},          // bound outside
      {3, 0, 2, 0, 3, -2, {-1, -1, -1}},          // one bound 0
      {3, 1, 2, 3, 3, -3, {-1, -1, -1}},          // DestElem outside
      {3, 1, 2, -1, 3, -3, {-1, -1, -1}},
  };
  for (const auto& c : Cases) {
    TDoubleArray d(static_cast<size_t>(c.Len), -1.0);
    EXPECT_EQ(t.CopyDataColumnToArray(d, c.Line, c.First, c.Last, c.DestElem), c.Code) << c.Line << c.First;
    EXPECT_EQ(d, TDoubleArray(c.Want.begin(), c.Want.end()));
    // the vector variant: 1-based DestElem, −4 for an absent vector
    if (c.Len > 0) {
      TVector v(nullptr);
      v.Resize(c.Len);
      v.Fill(-1);
      // Vectors count from 1, so the destination index is moved up by one. A start of −1 becomes
      // 0, which is still outside and still gives −3.
      EXPECT_EQ(t.CopyDataColumnToVector(&v, c.Line, c.First, c.Last, c.DestElem + 1), c.Code);
      for (int i = 0; i < c.Len; ++i) EXPECT_EQ(v.Elem(i + 1), c.Want[static_cast<size_t>(i)]);
    }
  }
  // Copying into integers rounds the nominal 21.6 to 22. NaN becomes 0, and 1e300 saturates at the
  // largest 32-bit value.
  TIntArray ia(3, 0);
  EXPECT_EQ(t.CopyDataRowToArray(ia, 1, 0, 0, 0), 0);
  EXPECT_EQ(ia, (TIntArray{11, 22, 31}));
  t.NumericData()->SetElem(1, 1, std::nan(""));
  t.NumericData()->SetElem(3, 1, 1e300);
  EXPECT_EQ(t.CopyDataRowToArray(ia, 1, 0, 0, 0), 0);
  EXPECT_EQ(ia, (TIntArray{0, 22, 2147483647}));  // NaN 0, saturated
  TIntVector iv(nullptr);
  iv.Resize(2);
  // Columns 2..3 of row 2 give 22 and 32. The casts on nullptr only pick the overload; a missing
  // destination gives −4.
  EXPECT_EQ(t.CopyDataRowToVector(&iv, 2, 2, 3, 1), 0);
  EXPECT_EQ(iv.Elem(1), 22);
  EXPECT_EQ(iv.Elem(2), 32);
  EXPECT_EQ(t.CopyDataRowToVector(static_cast<TIntVector*>(nullptr), 2, 2, 3, 1), -4);
  EXPECT_EQ(t.CopyDataColumnToVector(static_cast<TVector*>(nullptr), 2, 2, 3, 1), -4);
}

TEST(DataTableTransfers, LinesIn) {
  TDataTable t(nullptr);
  Small(t);
  TTableEvents ev(t);
  // A line copied in from an array fires one change event per cell written: two values give "CC".
  // Rows 3 and 4 keep their old values.
  EXPECT_EQ(t.CopyDataColumnFromArray(1, {1, 2}), 0);
  EXPECT_EQ(ev.Text, "CC");  // per cell
  EXPECT_EQ(t.NumericData()->Elem(1, 2), 2);
  EXPECT_EQ(t.NumericData()->Elem(1, 3), 13);
  // Five values into a three-column row: the extra values are ignored.
  EXPECT_EQ(t.CopyDataRowFromArray(4, {7, 8, 9, 10, 11}), 0);  // cut to the row
  EXPECT_EQ(t.NumericData()->Elem(3, 4), 9);
  EXPECT_EQ(t.CopyDataRowFromArray(5, {1}), -1);
  EXPECT_EQ(t.CopyDataColumnFromVector(1, nullptr), -1);
  TVector v(nullptr);
  v.Resize(4);
  v.Fill(5);
  EXPECT_EQ(t.CopyDataColumnFromVector(3, &v), 0);
  EXPECT_EQ(t.NumericData()->Elem(3, 4), 5);
  EXPECT_EQ(t.CopyDataRowFromVector(0, &v), -1);
}

// Each case runs against a double array, an int array, a vector and an int vector. Setting (2,1)
// to 21 lets integer and double sources agree. Success fires exactly one change event, and a
// failure leaves column 1 and row 1 as they were. For example, case 2 copies elements 1..2 (200,
// 300) into rows 3..4 of column 1.
TEST(DataTableTransfers, ElementsIn) {
  struct TCase {
    int First, Last, Col, Row;
    bool AsColumn;
    int Code;
    std::vector<double> Col1, Row1;  // column 1 and row 1 afterwards
  };
  const TDoubleArray Src = {100, 200, 300};
  const TCase Cases[] = {
      {0, 0, 1, 2, true, 0, {11, 100, 200, 300}, {11, 21, 31}},
      {2, 1, 1, 3, true, 0, {11, 12, 200, 300}, {11, 21, 31}},  // reversed, cut at the bottom
      {0, 2, 2, 1, false, 0, {11, 12, 13, 14}, {11, 100, 200}},  // along the row, cut at the right
      {0, 3, 1, 1, true, -4, {11, 12, 13, 14}, {11, 21, 31}},
      {-1, 1, 1, 1, true, -4, {11, 12, 13, 14}, {11, 21, 31}},
      {0, 0, 4, 1, true, -5, {11, 12, 13, 14}, {11, 21, 31}},
      {0, 0, 1, 0, true, -5, {11, 12, 13, 14}, {11, 21, 31}},
  };
  for (const auto& c : Cases) {
    for (int Kind = 0; Kind < 4; ++Kind) {
      TDataTable t(nullptr);
      Small(t);
      t.NumericData()->SetElem(2, 1, 21);
      TTableEvents ev(t);
      int Code = 0;
      TVector v(nullptr);
      TIntVector iv(nullptr);
      v.Resize(3);
      iv.Resize(3);
      for (int i = 0; i < 3; ++i) {
        v.SetElem(i + 1, Src[static_cast<size_t>(i)]);
        iv.SetElem(i + 1, static_cast<int32_t>(Src[static_cast<size_t>(i)]));
      }
      // First = Last = 0 means the whole source for both kinds, so only explicit bounds are moved
      // up to the vectors' 1-based indexing.
      const int Shift = c.First == 0 && c.Last == 0 ? 0 : 1;  // vectors count from 1
      switch (Kind) {
        case 0: Code = t.CopyDataFromArray(Src, c.First, c.Last, c.Col, c.Row, c.AsColumn); break;
        case 1: Code = t.CopyDataFromArray(TIntArray{100, 200, 300}, c.First, c.Last, c.Col, c.Row, c.AsColumn); break;
        case 2: Code = t.CopyDataFromVector(&v, c.First + Shift, c.Last + Shift, c.Col, c.Row, c.AsColumn); break;
        case 3: Code = t.CopyDataFromVector(&iv, c.First + Shift, c.Last + Shift, c.Col, c.Row, c.AsColumn); break;
      }
      EXPECT_EQ(Code, c.Code) << Kind;
      EXPECT_EQ(ev.Text, Code == 0 ? "C" : "") << Kind;
      for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.NumericData()->Elem(1, r), c.Col1[r - 1]) << Kind;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.NumericData()->Elem(k, 1), c.Row1[k - 1]) << Kind;
    }
  }
  TDataTable t(nullptr);
  // An empty source array, or a null vector of either kind, is refused with −1.
  EXPECT_EQ(t.CopyDataFromArray(TDoubleArray{}, 0, 0, 1, 1, true), -1);
  EXPECT_EQ(t.CopyDataFromVector(static_cast<TVector*>(nullptr), 0, 0, 1, 1, true), -1);
  EXPECT_EQ(t.CopyDataFromVector(static_cast<TIntVector*>(nullptr), 0, 0, 1, 1, true), -1);
}

TEST(DataTableTransfers, BlocksInAndOut) {
  TDataTable t(nullptr);
  Small(t);
  TMatrix m(nullptr);
  m.Resize(2, 2);
  // The block of columns 2..3 and rows 3..4 goes to the matrix at (1,1), so m(1,1) = 23 and m(2,2)
  // = 34.
  EXPECT_EQ(t.CopyDataToMatrix(&m, 2, 3, 3, 4, 1, 1), 0);
  EXPECT_EQ(m.Elem(1, 1), 23);
  EXPECT_EQ(m.Elem(2, 2), 34);
  // The full table placed at (2,2) of a 2 × 2 matrix leaves room for one cell only, which receives
  // 11.
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 1, 3, 4, 2, 2), 0);  // cut to fit
  EXPECT_EQ(m.Elem(2, 2), 11);
  EXPECT_EQ(t.CopyDataToMatrix(nullptr, 1, 1, 1, 1, 1, 1), -1);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 1, 5, 1, 1, 1), -2);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 1, 1, 9, 1, 1), -3);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 1, 1, 1, 3, 1), -4);
  // the table's own matrix as destination: as if the block had been read first
  TTableEvents ev(t);
  // The source block overlaps its destination. Every target must get the value the block held
  // before the copy: (3,3) receives the original 22 from (2,2), even though (2,2) is overwritten
  // with 11.
  EXPECT_EQ(t.CopyDataToMatrix(t.NumericData(), 1, 1, 2, 2, 2, 2), 0);
  EXPECT_EQ(ev.Text, "C");
  EXPECT_EQ(t.NumericData()->Elem(2, 2), 11);
  EXPECT_EQ(t.NumericData()->Elem(3, 3), 22);
  EXPECT_EQ(t.NumericData()->Elem(3, 2), 21.6);
  EXPECT_EQ(t.NumericData()->Elem(2, 3), 12);

  TDataTable u(nullptr);
  Small(u);
  TTableEvents eu(u);
  EXPECT_EQ(u.CopyDataFromMatrix(u.NumericData(), 1, 1, 2, 2, 2, 2), 0);  // overlapping block
  EXPECT_EQ(eu.Text, "C");
  EXPECT_EQ(u.NumericData()->Elem(2, 2), 11);
  EXPECT_EQ(u.NumericData()->Elem(3, 3), 22);
  EXPECT_EQ(u.NumericData()->Elem(2, 3), 12);
  EXPECT_EQ(u.CopyDataFromMatrix(nullptr, 1, 1, 1, 1, 1, 1), -1);
  // Destination column 4 lies outside the 3-column table.
  EXPECT_EQ(u.CopyDataFromMatrix(&m, 1, 1, 1, 1, 4, 1), -1);
  // The bounds 9,9..0,0 are normalised to the 2 × 2 source matrix. Placed at column 3, row 4, only
  // one cell fits in the table, and it receives m(1,1).
  EXPECT_EQ(u.CopyDataFromMatrix(&m, 9, 9, 0, 0, 3, 4), 0);  // normalised by the source, cut by the table
  EXPECT_EQ(u.NumericData()->Elem(3, 4), m.Elem(1, 1));

  // 2-D arrays: 0-based, ragged arrays read where they reach
  TDataTable w(nullptr);
  Small(w);
  const TDouble2DArray Ragged = {{1, 2, 3}, {4}, {}};
  // Each inner array fills one table column, starting at the destination. The column of three
  // values fills rows 2..4 of column 2, the one value goes to (3,2), and the empty inner array
  // writes nothing.
  EXPECT_EQ(w.CopyDataFromArray(Ragged, 0, 0, 2, 2, 2, 2), 0);
  EXPECT_EQ(w.NumericData()->Elem(2, 2), 1);
  EXPECT_EQ(w.NumericData()->Elem(2, 4), 3);
  EXPECT_EQ(w.NumericData()->Elem(3, 2), 4);
  EXPECT_EQ(w.NumericData()->Elem(3, 3), 33);  // beyond the short column: untouched
  EXPECT_EQ(w.CopyDataFromArray(TDouble2DArray{}, 0, 0, 0, 0, 1, 1), -1);
  EXPECT_EQ(w.CopyDataFromArray(Ragged, 0, 0, 0, 0, 0, 1), -1);
  // The bounds are clamped to the one-row source, so its element 8 lands at (1,1).
  EXPECT_EQ(w.CopyDataFromArray(TInt2DArray{{7, 8}}, 5, 1, -3, 1, 1, 1), 0);  // clamped bounds
  EXPECT_EQ(w.NumericData()->Elem(1, 1), 8);

  TDouble2DArray d(2, TDoubleArray(2, 0));
  EXPECT_EQ(t.CopyDataToArray(d, 1, 1, 2, 2, 0, 0), 0);
  TInt2DArray id(1, TIntArray(1, 0));
  EXPECT_EQ(t.CopyDataToArray(id, 1, 1, 1, 1, 0, 0), 0);
  EXPECT_EQ(id[0][0], 11);
  TDouble2DArray all;
  // An empty array is refused. Any non-empty array is resized to the whole table, with columns as
  // the outer index: 3 entries of 4 values.
  EXPECT_EQ(t.DuplicateDataAsArray(all), -1);
  all.assign(1, TDoubleArray(1));
  EXPECT_EQ(t.DuplicateDataAsArray(all), 0);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].size(), 4u);
}

TEST(DataTableTransfers, SlicesAndSelectedCells) {
  TDataTable t(nullptr);
  t.Resize(2, 10);
  for (int r = 1; r <= 10; ++r) t.NumericData()->SetElem(1, r, r);
  TDoubleArray s = {99};
  // A slice takes every step-th cell from the lower bound. Rows 1..10 with step 3 give 1, 4, 7,
  // 10. Reversed bounds are swapped, so 10..1 with step 4 gives 1, 5, 9.
  EXPECT_EQ(t.SliceCol(1, 1, 10, 3, s), 4);
  EXPECT_EQ(s, (TDoubleArray{1, 4, 7, 10}));
  EXPECT_EQ(t.SliceCol(1, 10, 1, 4, s), 3);
  EXPECT_EQ(s, (TDoubleArray{1, 5, 9}));
  EXPECT_EQ(t.SliceCol(3, 1, 10, 1, s), -1);
  EXPECT_EQ(t.SliceCol(1, 0, 10, 1, s), -2);
  EXPECT_EQ(t.SliceCol(1, 1, 10, 0, s), -3);
  EXPECT_EQ(t.SliceRow(2, 1, 2, 1, s), 2);
  // A step of 5 is larger than the span 1..2, so only the first cell is taken.
  EXPECT_EQ(t.SliceRow(1, 2, 1, 5, s), 1);
  EXPECT_EQ(s, (TDoubleArray{1}));
  EXPECT_EQ(t.SliceRow(11, 1, 2, 1, s), -1);
  EXPECT_EQ(t.SliceRow(1, 1, 3, 1, s), -2);
  EXPECT_EQ(t.SliceRow(1, 1, 2, -1, s), -3);

  t.SetCellState(1, 2, csMark1);
  // The empty bit disqualifies this cell, even though it also carries csMark1.
  t.SetCellState(1, 3, csMark1 | csEmpty);  // not valid
  t.SetCellState(2, 4, csMark2);
  TVector v(nullptr);
  // Only valid cells whose state shares a bit with the mask are copied, column by column: (1,2)
  // holds 2 and (2,4) holds 0. With mask 255, every cell except the empty one counts, which is
  // 2·10 − 1 = 19.
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, csMark1 | csMark2, &v), 2);
  EXPECT_EQ(v.NrOfElem(), 2);
  EXPECT_EQ(v.Elem(1), 2);
  EXPECT_EQ(v.Elem(2), 0);
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 255, &v), 19);
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 255, nullptr), -1);
}

// ---------------------------------------------------------------- sorting

/// The plain model sorted the same way: a stable reference of the final order.
TEST(DataTableSort, SortRowsKeepsEverythingTogether) {
  // The reference is built by reordering a captured copy with std::sort. Rows 2..7 of columns 1..2
  // are rearranged by keys 3, 8, 1, 7, 2, 6, so the source row order becomes 4, 6, 2, 7, 5, 3. The
  // key column 3 lies outside that range but moves too. Row names and attributes move only with
  // headers.
  for (bool Headers : {false, true}) {
    TDataTable t(nullptr);
    FillDistinct(t, 5, 8);
    // key column 3 (interval): descending keys by row, distinct
    const double Keys[] = {5, 3, 8, 1, 7, 2, 6, 4};
    for (int r = 1; r <= 8; ++r) t.NumericData()->SetElem(3, r, Keys[r - 1]);
    auto Want = Capture(t);
    // rows 2..7 of columns 1..2 and the key column 3 (outside the moved range) move
    std::vector<int> Order = {2, 3, 4, 5, 6, 7};
    std::sort(Order.begin(), Order.end(), [&](int a, int b) { return Keys[a - 1] < Keys[b - 1]; });
    const auto Orig = Want;
    for (int i = 0; i < 6; ++i) {
      const int Dst = 2 + i, Src = Order[static_cast<size_t>(i)];
      for (int c : {1, 2, 3}) {
        Want.Cols[c - 1].Values[Dst - 1] = Orig.Cols[c - 1].Values[Src - 1];
        Want.Cols[c - 1].States[Dst - 1] = Orig.Cols[c - 1].States[Src - 1];
      }
      if (Headers) Want.Rows[Dst - 1] = Orig.Rows[Src - 1];
    }
    TTableEvents ev(t);
    t.SortRows(3, true, 1, 2, 2, 7, Headers);
    EXPECT_EQ(Capture(t), Want) << Headers;
    // One or more 'S' events come first, then a change event, followed by name and attribute
    // events only when headers moved.
    EXPECT_NE(ev.Text.find('S'), std::string::npos);
    EXPECT_EQ(ev.Text.substr(ev.Text.find_first_not_of('S')), Headers ? "CNA" : "C");
  }
}

// Keys 9, 4, 1, 8, 2, 5 sorted in descending order give the column order 1, 4, 6, 2, 5, 3. Only
// rows 1..2 and the key row 5 move, and with headers each column's name, attribute, scale and
// identifiers go with it.
TEST(DataTableSort, SortColsKeepsEverythingTogether) {
  for (bool Headers : {false, true}) {
    TDataTable t(nullptr);
    FillDistinct(t, 6, 5);
    const double Keys[] = {9, 4, 1, 8, 2, 5};
    for (int c = 1; c <= 6; ++c) t.NumericData()->SetElem(c, 5, Keys[c - 1]);
    auto Want = Capture(t);
    const auto Orig = Want;
    std::vector<int> Order = {1, 2, 3, 4, 5, 6};
    std::sort(Order.begin(), Order.end(), [&](int a, int b) { return Keys[a - 1] > Keys[b - 1]; });
    for (int i = 0; i < 6; ++i) {
      auto& D = Want.Cols[static_cast<size_t>(i)];
      const auto& S = Orig.Cols[static_cast<size_t>(Order[static_cast<size_t>(i)] - 1)];
      for (int r : {1, 2, 5}) {  // rows 1..2 and the key row 5
        D.Values[r - 1] = S.Values[r - 1];
        D.States[r - 1] = S.States[r - 1];
      }
      if (Headers) {
        D.Name = S.Name;
        D.Attrib = S.Attrib;
        D.Scale = S.Scale;
        D.IDs = S.IDs;
      }
    }
    t.SortCols(5, false, 0, 1, 0, 2, Headers);
    EXPECT_EQ(Capture(t), Want) << Headers;
  }
}

TEST(DataTableSort, NamesAndAttributes) {
  TDataTable t(nullptr);
  t.Resize(2, 3);
  const char* Names[] = {"b", "C", "a"};
  for (int r = 1; r <= 3; ++r) {
    t.SetRowName(r, Names[r - 1]);
    t.SetRowAttrib(r, r * 10);
    t.NumericData()->SetElem(1, r, r);
    t.NumericData()->SetElem(2, r, r);
    t.SetCellState(1, r, static_cast<uint8_t>(r * 4));
  }
  TTableEvents ev(t);
  // The first call gives the ordering "C" < "a" < "b". Each row's attribute and its column-1 value
  // and state move with the name: row 1 now has value 2, state 8 and attribute 20. Column 2 stays
  // put.
  t.SortRowNames(true, 1, 0, 1, 0);  // case-sensitive: C, a, b; only column 1 moves
  EXPECT_EQ(t.RowName(1) + t.RowName(2) + t.RowName(3), "Cab");
  EXPECT_EQ(t.NumericData()->Elem(1, 1), 2);
  EXPECT_EQ(t.CellState(1, 1), 8);
  EXPECT_EQ(t.RowAttrib(1), 20);
  EXPECT_EQ(t.NumericData()->Elem(2, 1), 1);  // outside the range
  EXPECT_EQ(ev.Text.substr(ev.Text.find_first_not_of('S')), "CN");
  // The second call sorts without regard to case (abC), and the third sorts in descending order
  // (Cba).
  t.SortRowNames(true, true, 0, 0, 0, 0);
  EXPECT_EQ(t.RowName(1) + t.RowName(2) + t.RowName(3), "abC");
  t.SortRowNames(false, true, 0, 0, 0, 0);
  EXPECT_EQ(t.RowName(1) + t.RowName(2) + t.RowName(3), "Cba");
  ev.Text.clear();
  t.SortRowAttributes(true, 0, 0, 0, 0);
  EXPECT_EQ(t.RowAttrib(1), 10);
  EXPECT_EQ(t.RowName(1), "b");
  EXPECT_EQ(ev.Text.substr(ev.Text.find_first_not_of('S')), "CA");
  // With −5 in row 2, the comparison has to be signed for −5 to come first.
  t.SetRowAttrib(2, -5);  // signed comparison
  t.SortRowAttributes(true, 0, 0, 0, 0);
  EXPECT_EQ(t.RowAttrib(1), -5);

  TDataTable u(nullptr);
  FillDistinct(u, 7, 3);
  const char* Cols[] = {"g", "B", "e", "a", "F", "c", "d"};
  for (int c = 1; c <= 7; ++c) u.SetColName(c, Cols[c - 1]);
  const auto Orig = Capture(u);
  // The result aBcdeFg ignores case. Each column is looked up by name in the snapshot and must
  // match it in full.
  u.SortColNames(true, true, 0, 0, 0, 0);
  const auto Got = Capture(u);
  std::string Seq;
  for (const auto& c : Got.Cols) {
    Seq += c.Name;
    // the whole column moved with its name
    const auto It = std::find_if(Orig.Cols.begin(), Orig.Cols.end(), [&](const auto& o) { return o.Name == c.Name; });
    EXPECT_EQ(c, *It);
  }
  EXPECT_EQ(Seq, "aBcdeFg");
  u.SortColAttributes(false, 0, 0, 0, 0);
  // Strictly decreasing attributes after the sort depend on FillDistinct giving distinct column
  // attributes.
  for (int c = 1; c < 7; ++c) EXPECT_GT(u.ColAttrib(c), u.ColAttrib(c + 1));
}

TEST(DataTableSearch, NamesAndCells) {
  TDataTable t(nullptr);
  t.Resize(3, 3);
  // The default names c-N and r-N are found after surrounding spaces and tabs are trimmed. A name
  // that matches nothing gives 0.
  EXPECT_EQ(t.FindColIndex("  c-2 \t"), 2);
  EXPECT_EQ(t.FindRowIndex("r-3"), 3);
  EXPECT_EQ(t.FindRowIndex("r-4"), 0);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 3; ++r) t.NumericData()->SetElem(c, r, c * 10 + r);
  // The cells hold 11..13, 21..23 and 31..33. Empty state is ignored, so (1,1) still counts as 11.
  t.SetIsEmpty(1, 1, true);  // states are ignored
  struct TCase {
    TCompareMode Op;
    double L1, L2;
    int Hits;
  };
  // cmInRange includes both bounds: 12, 13, 21 and 22. With the bounds reversed nothing matches,
  // because they are not swapped. cmOutOfRange excludes its bounds and finds 11, 32 and 33. The
  // result list always holds two arrays.
  const TCase Cases[] = {{cmLT, 13, 0, 2},       {cmGT, 31, 0, 2},    {cmLE, 13, 0, 3},
                         {cmGE, 33, 0, 1},       {cmEQ, 22, 0, 1},    {cmNE, 22, 0, 8},
                         {cmInRange, 12, 22, 4}, {cmInRange, 22, 12, 0}, {cmOutOfRange, 12, 31, 3}};
  for (const auto& c : Cases) {
    TInt2DArray List;
    EXPECT_EQ(t.FindCells(c.L1, c.L2, c.Op, 0, 0, 0, 0, List), c.Hits) << int(c.Op);
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(List[0].size(), static_cast<size_t>(c.Hits));
  }
  TInt2DArray List;
  EXPECT_EQ(t.FindCells(12, 22, cmInRange, 0, 0, 0, 0, List), 4);
  EXPECT_EQ(List[0], (TIntArray{1, 1, 2, 2}));  // column by column, rows ascending
  EXPECT_EQ(List[1], (TIntArray{2, 3, 1, 2}));
  // An unknown comparison mode returns −1 and leaves the list empty.
  EXPECT_EQ(t.FindCells(0, 0, static_cast<TCompareMode>(8), 0, 0, 0, 0, List), -1);
  EXPECT_TRUE(List[0].empty());
  // the cap
  TDataTable big(nullptr);
  big.Resize(101, 100);
  EXPECT_EQ(big.FindCells(0, 0, cmEQ, 0, 0, 0, 0, List), -2);
  EXPECT_EQ(List[0].size(), 10000u);
  EXPECT_EQ(List[0].back(), 100);
  big.Resize(100, 100);
  EXPECT_EQ(big.FindCells(0, 0, cmEQ, 0, 0, 0, 0, List), 10000);
}

}  // namespace

namespace {

// The table has 4 columns and 10 rows. Ten rows in 3 parts gives 4, 3, 3. The refused cases (more
// parts than columns, or a part count of 1 or 11 for rows) return −1 and leave Counts at {7}. For
// test/training, 4 parts split 10 rows as 3, 3, 2, 2, so each pair's training size is 10 minus its
// test size. Without pairs only the first pair (3 and 7) is counted.
TEST(DataTableSplit, PrepareSplitCounts) {
  vexa::TDataTable t(nullptr);
  t.Resize(4, 10);
  struct TCase {
    vexa::TDataSetSplitMode Mode;
    int k;
    bool Pairs;
    int Files;
    vexa::TIntArray Counts;
  };
  const TCase Cases[] = {
      {vexa::splitRows, 3, false, 3, {4, 3, 3}},
      {vexa::splitRows, 10, false, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {vexa::splitColumns, 4, false, 4, {1, 1, 1, 1}},
      {vexa::splitColumns, 5, false, -1, {7}},
      {vexa::splitRows, 1, false, -1, {7}},
      {vexa::splitRows, 11, false, -1, {7}},
      {vexa::splitTstTrn, 4, false, 2, {3, 7}},
      {vexa::splitTstTrn, 4, true, 8, {3, 7, 3, 7, 2, 8, 2, 8}},
  };
  for (const auto& c : Cases) {
    vexa::TIntArray Counts = {7};
    EXPECT_EQ(t.PrepareSplitCounts(c.Mode, c.k, c.Pairs, Counts), c.Files) << int(c.Mode) << " " << c.k;
    EXPECT_EQ(Counts, c.Counts);
  }
}

}  // namespace
