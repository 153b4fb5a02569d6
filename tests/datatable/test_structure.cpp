// Data table: resizing, insertions, removals, exchanges, copies between
// tables, with their events. Tables are filled so that every entry is
// distinct, and each result is compared with the same operation done on a
// plain copy (TTableModel).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "TableModel.h"
#include "datatable/Vexa_datatable.h"
#include "foundation/Vexa_storage.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using testing::Capture;
using testing::FillDistinct;
using testing::TTableEvents;
using testing::TTableModel;
using TResize = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Growing columns and shrinking rows in one call keeps the overlapping 3 × 2 block with its
// headers. New columns get the name C-n, interval scale, attribute 0, value 0 and state 0, all
// under one resize event.
TEST(DataTableStructure, ResizeKeepsEntriesAndDefaultsNewOnes) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 4);
  TTableModel before = Capture(t);
  TTableEvents ev(t);
  t.Resize(5, 2);
  EXPECT_EQ(ev.Text, "R");
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{3, 4, 5, 2}}));
  TTableModel after = Capture(t);
  ASSERT_EQ(after.Cols.size(), 5u);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(after.Cols[c].Name, before.Cols[c].Name);
    EXPECT_EQ(after.Cols[c].Scale, before.Cols[c].Scale);
    EXPECT_EQ(after.Cols[c].IDs, before.Cols[c].IDs);
    EXPECT_EQ(after.Cols[c].Values, std::vector<double>(before.Cols[c].Values.begin(), before.Cols[c].Values.begin() + 2));
    EXPECT_EQ(after.Cols[c].States, std::vector<uint8_t>(before.Cols[c].States.begin(), before.Cols[c].States.begin() + 2));
  }
  EXPECT_EQ(t.ColName(4), "C-4");
  EXPECT_EQ(t.ColName(5), "C-5");
  EXPECT_EQ(t.MScaleType(5), stInterval);
  EXPECT_EQ(t.ColAttrib(5), 0);
  EXPECT_EQ(t.Elem(5, 2), 0.0);
  EXPECT_EQ(t.CellState(5, 2), 0);
  // Rows 3 and 4 come back as new rows named R-3 and R-4, not with their old names, while row 2
  // keeps row2.
  t.Resize(5, 4);
  EXPECT_EQ(t.RowName(3), "R-3");
  EXPECT_EQ(t.RowAttrib(4), 0);
  EXPECT_EQ(t.RowName(2), "row2");
}

// A resize to the current shape, or to a count of zero or below, is skipped without an event. This
// holds for Resize and for the single-count setters alike.
TEST(DataTableStructure, ResizeToSameOrInvalidSizeDoesNothing) {
  TDataTable t(nullptr);
  t.Resize(3, 3);
  TTableEvents ev(t);
  t.Resize(3, 3);
  t.Resize(0, 5);
  t.Resize(4, -1);
  t.SetNrCols(0);
  t.SetNrRows(-3);
  t.SetNrRows(3);
  EXPECT_EQ(ev.Text, "");
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.NrOfRows(), 3);
  // Each real count change sends its own resize, starting from the shape left by the previous one.
  t.SetNrCols(2);
  t.SetNrRows(5);
  EXPECT_EQ(ev.Text, "RR");
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{3, 3, 2, 3}, {2, 3, 2, 5}}));
}

// A refused resize throws before anything changes. The model, both checksums and both shapes stay
// as before, no event is sent, and the matrix hooks are back in place.
TEST(DataTableStructure, RefusedResizeChangesNothing) {
  TDataTable t(nullptr);
  t.SetName("T");
  FillDistinct(t, 6, 9);
  t.SetComment("kept");
  const TTableModel before = Capture(t);
  const std::string crcNames = t.CRCofNamesAndAttributes();
  const std::string crcStates = t.CRCofCellStates();
  TTableEvents ev(t);
  // The arrays are refused (2000 × 2000 states need more than 1 MB).
  SetStorageLimit(1'000'000);
  // 2000 × 2000 states take 4 000 000 bytes, over the 1 000 000 limit, so the table's arrays fail
  // first, with a message naming the component.
  EXPECT_THROW_MSG(t.Resize(2000, 2000), EVexaDataTableError, "Component \"T\": not enough memory on heap");
  // The arrays fit, the matrix (8 bytes a cell) does not.
  SetStorageLimit(3'000'000);
  // At 3 000 000 the 1 000 000 state bytes fit but the 8 000 000 bytes of values do not, so the
  // matrix throws.
  EXPECT_THROW((t.Resize(1000, 1000)), EVexaMatrixError);
  SetStorageLimit(0);
  EXPECT_EQ(ev.Text, "");
  EXPECT_EQ(t.NrOfColumns(), 6);
  EXPECT_EQ(t.NrOfRows(), 9);
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 6);
  EXPECT_EQ(t.NumericData()->NrOfRows(), 9);
  EXPECT_EQ(Capture(t), before);
  EXPECT_EQ(t.CRCofNamesAndAttributes(), crcNames);
  EXPECT_EQ(t.CRCofCellStates(), crcStates);
  // the hooks are back: a value set through the matrix reaches the table
  t.NumericData()->SetElem(1, 1, 5);
  EXPECT_EQ(ev.Text, "C");
}

// Rows can be inserted at 1..NrOfRows + 1, where 6 appends a row. The new row has an empty name,
// and one resize 5, 5 → 5, 6 is recorded.
TEST(DataTableStructure, InsertRows) {
  for (int32_t ix : {1, 3, 5, 6}) {
    TDataTable t(nullptr);
    FillDistinct(t, 5, 5);
    TTableModel want = Capture(t);
    TTableEvents ev(t);
    t.InsertRow(ix);
    want.InsertRow(ix);
    EXPECT_EQ(Capture(t), want) << ix;
    EXPECT_EQ(ev.Text, "RU") << ix;
    EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{5, 5, 5, 6}}));
    EXPECT_EQ(t.RowName(ix), "");
  }
  TDataTable t(nullptr);
  FillDistinct(t, 2, 3);
  const TTableModel before = Capture(t);
  TTableEvents ev(t);
  t.InsertRow(5);  // NrOfRows + 2
  // Index 0 is refused as well, with no change and no event.
  t.InsertRow(0);
  EXPECT_EQ(Capture(t), before);
  EXPECT_EQ(ev.Text, "");
}

// New columns carry no nominal identifiers, wherever they are inserted, including after the last
// column (5 of 4).
TEST(DataTableStructure, InsertColumns) {
  for (int32_t ix : {1, 2, 4, 5}) {
    TDataTable t(nullptr);
    FillDistinct(t, 4, 3);
    TTableModel want = Capture(t);
    TTableEvents ev(t);
    t.InsertColumn(ix);
    want.InsertColumn(ix);
    EXPECT_EQ(Capture(t), want) << ix;
    EXPECT_EQ(ev.Text, "RU") << ix;
    EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{4, 3, 5, 3}}));
    EXPECT_EQ(t.CountNominalIDs(ix), 0);
  }
}

// Forty steps cycle through the ten entries. The index (where + i) mod count + 1 always lies in
// 1..count; for example, step 0 inserts a row at 1 mod 4 + 1 = 2.
TEST(DataTableStructure, ManyInsertionsAndRemovalsKeepStep) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 4);
  TTableModel want = Capture(t);
  const int32_t steps[][2] = {{0, 1}, {0, 6}, {1, 2}, {2, 3}, {3, 1}, {0, 3}, {1, 1}, {2, 5}, {3, 2}, {0, 1}};
  for (int i = 0; i < 40; ++i) {
    const auto [op, where] = std::pair{steps[i % 10][0], steps[i % 10][1]};
    const int32_t nr = t.NrOfRows(), nc = t.NrOfColumns();
    const int32_t ix = (where + i) % (op % 2 == 0 ? nr : nc) + 1;
    switch (op) {
      case 0: t.InsertRow(ix); want.InsertRow(ix); break;
      case 1: t.InsertColumn(ix); want.InsertColumn(ix); break;
      // Removals are tried only while more than one line is left, so the table never loses its
      // last row or column.
      case 2: if (nr > 1) { t.RemoveRow(ix); want.EraseRow(ix); } break;
      default: if (nc > 1) { t.RemoveColumn(ix); want.EraseColumn(ix); } break;
    }
    ASSERT_EQ(Capture(t), want) << "step " << i;
  }
}

TEST(DataTableStructure, RemoveRowAndColumn) {
  for (int32_t ix : {1, 3, 5}) {
    TDataTable t(nullptr);
    FillDistinct(t, 5, 5);
    TTableModel want = Capture(t);
    TTableEvents ev(t);
    // The removal is tried at the first, middle and last index, and each one sends one resize
    // followed by one more event.
    t.RemoveRow(ix);
    want.EraseRow(ix);
    EXPECT_EQ(Capture(t), want);
    t.RemoveColumn(ix);
    want.EraseColumn(ix);
    EXPECT_EQ(Capture(t), want);
    EXPECT_EQ(ev.Text, "RURU");
    EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{5, 5, 5, 4}, {5, 4, 4, 4}}));
  }
  TDataTable one(nullptr);
  FillDistinct(one, 1, 1);
  const TTableModel before = Capture(one);
  TTableEvents ev(one);
  // The last row and column of a 1 × 1 table cannot be removed, and row 0 is ignored.
  one.RemoveRow(1);
  one.RemoveColumn(1);
  one.RemoveRow(0);
  EXPECT_EQ(Capture(one), before);
  EXPECT_EQ(ev.Text, "");
}

TEST(DataTableStructure, RemoveColumnNextToIdentifiers) {
  TDataTable t(nullptr);
  FillDistinct(t, 4, 2);  // columns: ordinal, nominal, interval, ratio
  t.SetMScaleType(3, stNominal);
  t.SetNominalID(3, 7, "seven");
  t.SetMScaleType(3, stInterval);  // identifiers kept, not shown
  t.SetMScaleType(4, stNominal);
  t.SetNominalID(4, 2, "two");
  const std::string crcBefore = t.CRCofNamesAndAttributes();
  TTableModel want = Capture(t);
  // When a column to their left is removed, identifiers travel with their columns, including the
  // hidden ones of a column that is no longer nominal.
  t.RemoveColumn(1);
  want.EraseColumn(1);
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(t.NominalID(1, 2), "id2");  // the nominal column moved with its identifiers
  EXPECT_EQ(t.NominalID(3, 2), "two");
  // While column 2 is interval, its identifier for 7 reads back empty; after the switch to ordinal
  // it shows "seven".
  EXPECT_EQ(t.NominalID(2, 7), "");
  t.SetMScaleType(2, stOrdinal);  // the interval column's identifiers moved too
  EXPECT_EQ(t.NominalID(2, 7), "seven");
  EXPECT_NE(t.CRCofNamesAndAttributes(), crcBefore);
}

TEST(DataTableStructure, RemoveRowsBlocks) {
  struct Case {
    int32_t first, last, result;
    std::vector<int32_t> removed;  // 1-based, descending
  };
  for (const auto& k : std::vector<Case>{{2, 4, 3, {4, 3, 2}}, {4, 2, 3, {4, 3, 2}}, {6, 6, 1, {6}},
                                          {1, 1, 1, {1}}, {0, 3, -1, {}}, {2, 7, -1, {}}, {-1, 2, -1, {}}}) {
    TDataTable t(nullptr);
    FillDistinct(t, 3, 6);
    TTableModel want = Capture(t);
    TTableEvents ev(t);
    // RemoveRows returns how many rows it removed and swaps reversed bounds. A bound of 0 with a
    // non-zero partner, a bound beyond the 6 rows, or a negative bound returns −1 and changes
    // nothing.
    EXPECT_EQ(t.RemoveRows(k.first, k.last), k.result) << k.first << " " << k.last;
    // The model removes rows from the last one upward, so the remaining indices stay valid.
    for (int32_t r : k.removed) want.EraseRow(r);
    EXPECT_EQ(Capture(t), want) << k.first << " " << k.last;
    EXPECT_EQ(ev.Text, k.result > 0 ? "RU" : "") << k.first << " " << k.last;
  }
}

TEST(DataTableStructure, RemovingEveryRowKeepsOneClearedRow) {
  for (auto [first, last] : {std::pair{0, 0}, {1, 4}, {4, 1}}) {
    TDataTable t(nullptr);
    FillDistinct(t, 3, 4);
    TTableModel want = Capture(t);
    TTableEvents ev(t);
    // Both 0, 0 and the full range mean every row. The table keeps one row named R-1 with
    // attribute 0 and cleared values and states, under a single resize 3, 4 → 3, 1.
    EXPECT_EQ(t.RemoveRows(first, last), 4);
    for (int r = 4; r >= 2; --r) want.EraseRow(r);
    want.Rows[0] = {"R-1", 0};
    for (auto& c : want.Cols) {
      c.Values[0] = 0;
      c.States[0] = 0;
    }
    EXPECT_EQ(Capture(t), want);
    EXPECT_EQ(ev.Text, "RU");
    EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{3, 4, 3, 1}}));
  }
  TDataTable one(nullptr);
  FillDistinct(one, 2, 1);
  TTableEvents ev(one);
  // A one-row table keeps its shape, so no resize is sent, only one 'U', and its column names are
  // kept.
  EXPECT_EQ(one.RemoveRows(0, 0), 1);
  EXPECT_EQ(one.RowName(1), "R-1");
  EXPECT_EQ(one.Elem(2, 1), 0.0);
  EXPECT_EQ(one.CellState(2, 1), 0);
  EXPECT_EQ(one.ColName(2), "col2");
  EXPECT_EQ(ev.Text, "U");
}

TEST(DataTableStructure, RemoveMarkedAndUnmarkedRows) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 6);
  t.SetAllCellStates(0);
  t.SetCellState(1, 2, 64);
  t.SetCellState(3, 5, 64 | 1);
  t.SetCellState(2, 6, 128);
  TTableModel want = Capture(t);
  TTableEvents ev(t);
  // The two bounds pick the columns searched for the mask. A row is removed when any cell there
  // shares a bit with the mask, which removes rows 2 (64) and 5 (64 | 1) but not row 6 (128).
  EXPECT_EQ(t.RemoveMarkedRows(0, 0, 64), 2);
  want.EraseRow(5);
  want.EraseRow(2);
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(ev.Text, "RU");
  EXPECT_EQ(t.RemoveMarkedRows(1, 1, 32), 0);  // nothing marked: nothing happens
  EXPECT_EQ(ev.Text, "RU");
  // Bound 9 lies outside the 3 columns, and 1, 0 is refused rather than read as the whole range,
  // so both calls return −1.
  EXPECT_EQ(t.RemoveMarkedRows(0, 9, 128), -1);
  EXPECT_EQ(t.RemoveMarkedRows(1, 0, 128), -1);
  // The 128 of old row 6 lies in column 2, inside the bounds. So old rows 1, 3 and 4, now rows
  // 1..3, are removed, and old row 6 is left.
  EXPECT_EQ(t.RemoveUnmarkedRows(2, 3, 128), 3);  // only the bounds are checked
  want.EraseRow(3);
  want.EraseRow(2);
  want.EraseRow(1);
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(t.RowName(1), "row6");
}

TEST(DataTableStructure, RemoveMarkedAndUnmarkedColumns) {
  TDataTable t(nullptr);
  FillDistinct(t, 6, 3);
  t.SetAllCellStates(0);
  t.SetCellState(2, 3, 8);
  t.SetCellState(5, 1, 8 | 16);
  TTableModel want = Capture(t);
  TTableEvents ev(t);
  // For columns the bounds pick rows. RemoveUnmarkedColumns keeps columns 2 (8) and 5 (8 | 16) and
  // removes the other 4 in one resize 6, 3 → 2, 3.
  EXPECT_EQ(t.RemoveUnmarkedColumns(0, 0, 16 | 8), 4);
  for (int c : {6, 4, 3, 1}) want.EraseColumn(c);
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(ev.Text, "RU");
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{6, 3, 2, 3}}));
  // Only old column 5 has 16 in rows 1..2, so old column 2 remains as column 1 with its name and
  // identifiers.
  EXPECT_EQ(t.RemoveMarkedColumns(1, 2, 16), 1);
  want.EraseColumn(2);
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(t.ColName(1), "col2");
  EXPECT_EQ(t.NominalID(1, 2), "id2");
}

TEST(DataTableStructure, RemovingEveryMarkedLineKeepsOneClearedLine) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 4);
  t.SetAllCellStates(64);
  TTableEvents ev(t);
  // When every column is marked, one column stays, reset to C-1 with interval scale, attribute 0,
  // no identifiers and zero values and states. Row names are untouched.
  EXPECT_EQ(t.RemoveMarkedColumns(0, 0, 64), 3);
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.ColName(1), "C-1");
  EXPECT_EQ(t.ColAttrib(1), 0);
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  for (int32_t r = 1; r <= 4; ++r) {
    EXPECT_EQ(t.Elem(1, r), 0.0);
    EXPECT_EQ(t.CellState(1, r), 0);
    EXPECT_EQ(t.RowName(r), "row" + std::to_string(r));
  }
  EXPECT_EQ(ev.Text, "RU");
  // The remaining column's states are now all 0, so every row counts as unmarked, and the same
  // fallback leaves one row named R-1.
  EXPECT_EQ(t.RemoveUnmarkedRows(0, 0, 64), 4);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.RowName(1), "R-1");
  EXPECT_EQ(ev.Text, "RURU");
}

TEST(DataTableStructure, ClearKeepsDimensions) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 2);
  t.SetComment("c");
  TTableEvents ev(t);
  // Clear resets values, states, headers and comment to those of a new table of the same shape,
  // without sending a resize.
  t.Clear();
  EXPECT_EQ(ev.Text, "NATU");
  TDataTable fresh(nullptr);
  fresh.Resize(3, 2);
  EXPECT_EQ(Capture(t), Capture(fresh));
  EXPECT_EQ(t.Comment(), "");
  EXPECT_EQ(t.CRCofNamesAndAttributes(), fresh.CRCofNamesAndAttributes());
}

TEST(DataTableStructure, ExchangeAndMirror) {
  TDataTable t(nullptr);
  FillDistinct(t, 4, 5);
  TTableModel want = Capture(t);
  TTableEvents ev(t);
  // An exchange swaps whole columns, headers included.
  t.ExchangeColumns(1, 3);
  std::swap(want.Cols[0], want.Cols[2]);
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(ev.Text, "CTANU");
  t.ExchangeRows(2, 5);
  std::swap(want.Rows[1], want.Rows[4]);
  for (auto& c : want.Cols) {
    std::swap(c.Values[1], c.Values[4]);
    std::swap(c.States[1], c.States[4]);
  }
  EXPECT_EQ(Capture(t), want);
  ev.Text.clear();
  // Column 0 and row 6 lie outside the table, so both exchanges are skipped without events.
  t.ExchangeColumns(0, 2);
  t.ExchangeRows(2, 6);
  EXPECT_EQ(ev.Text, "");
  // Each mirror reverses the table along one axis and sends the same events as one exchange.
  t.MirrorColumns();
  std::reverse(want.Cols.begin(), want.Cols.end());
  EXPECT_EQ(Capture(t), want);
  t.MirrorRows();
  std::reverse(want.Rows.begin(), want.Rows.end());
  for (auto& c : want.Cols) {
    std::reverse(c.Values.begin(), c.Values.end());
    std::reverse(c.States.begin(), c.States.end());
  }
  EXPECT_EQ(Capture(t), want);
  EXPECT_EQ(ev.Text, "CTANUCTANU");
}

TEST(DataTableStructure, MatrixSortMovesStatesAndForwardsExchanges) {
  TDataTable t(nullptr);
  t.Resize(2, 3);
  const double key[] = {3, 1, 2};
  for (int32_t r = 1; r <= 3; ++r) {
    t.SetElem(1, r, key[r - 1]);
    t.SetElem(2, r, 10 * r);
    t.SetCellState(1, r, static_cast<uint8_t>(r));
    t.SetRowName(r, "r" + std::to_string(r));
  }
  TTableEvents ev(t);
  // An ascending sort by column 1 gives old rows 2, 3, 1. The values of both columns and the
  // states of column 1 follow, while row names stay.
  t.NumericData()->SortRows(1, true, 0, 0, 0, 0);
  EXPECT_EQ(t.Elem(1, 1), 1.0);
  EXPECT_EQ(t.Elem(2, 1), 20.0);
  EXPECT_EQ(t.CellState(1, 1), 2);  // states always move
  EXPECT_EQ(t.CellState(1, 2), 3);
  EXPECT_EQ(t.CellState(1, 3), 1);
  EXPECT_EQ(t.RowName(1), "r1");  // names only with the headers flag
  // The sort's exchanges reach the table's listeners as 'S' entries, and the last event is a
  // change.
  EXPECT_NE(ev.Text.find('S'), std::string::npos);
  EXPECT_EQ(ev.Text.back(), 'C');
}

TEST(DataTableStructure, RefusedInsertionChangesNothing) {
  for (int which = 0; which < 2; ++which) {
    TDataTable t(nullptr);
    t.SetName("T");
    FillDistinct(t, 4, 5);
    // 200 × 200 values already take 320 000 bytes, over the 300 000 limit set next, so the matrix
    // cannot grow by a row or a column.
    t.Resize(200, 200);  // 320 000 bytes of values, no spare room
    const TTableModel before = Capture(t);
    const std::string crcStates = t.CRCofCellStates();
    TTableEvents ev(t);
    SetStorageLimit(300'000);
    if (which == 0) {
      EXPECT_THROW(t.InsertRow(3), EVexaMatrixError);
    } else {
      EXPECT_THROW(t.InsertColumn(3), EVexaMatrixError);
    }
    SetStorageLimit(0);
    // The refused insertion leaves values, headers, states and hooks as they were.
    EXPECT_EQ(ev.Text, "");
    EXPECT_EQ(t.NumericData()->NrOfColumns(), 200);
    EXPECT_EQ(t.NumericData()->NrOfRows(), 200);
    EXPECT_EQ(Capture(t), before);
    EXPECT_EQ(t.CRCofCellStates(), crcStates);
    t.NumericData()->SetElem(1, 1, 5);  // hooks restored
    EXPECT_EQ(ev.Text, "C");
  }
}

// SetNrCols and SetNrRows put back the handler that was on the matrix, so the test's handler keeps
// running and the table gets no change event. Resize installs the table's own hook instead,
// replacing the test's handler.
TEST(DataTableStructure, LineCountsRestoreTheMatrixHookWhileResizeRehooks) {
  TDataTable t(nullptr);
  TTableEvents ev(t);
  std::string own;
  t.NumericData()->OnChange = [&](TObject*) { own += 'm'; };
  t.SetNrCols(3);
  t.SetNrRows(2);
  t.NumericData()->SetElem(1, 1, 1);
  EXPECT_EQ(own, "m");
  EXPECT_EQ(ev.Text, "RR");
  t.Resize(4, 4);
  t.NumericData()->SetElem(1, 1, 2);
  EXPECT_EQ(own, "m");
  EXPECT_EQ(ev.Text, "RRRC");
}

/// The table with the flag its own sorts set, so that a sort of the matrix
/// can be run as one of them.
class TSortingTable : public TDataTable {
public:
  using TDataTable::TDataTable;
  // Sets the protected flag read during the matrix's sorts, so that those sorts also move the
  // headers.
  void SetSortIncludeHd(bool On) { FSortIncludeHd = On; }
};

TEST(DataTableStructure, ColumnSortWithHeadersMovesWholeColumns) {
  TSortingTable t(nullptr);
  FillDistinct(t, 4, 3);
  // Row 1 holds the key 3, 1, 4, 2, so an ascending sort orders the old columns as 2, 4, 1, 3,
  // with their names, scales and identifiers.
  const double key[] = {3, 1, 4, 2};  // row 1 is the key
  for (int32_t c = 1; c <= 4; ++c) t.NumericData()->SetElem(c, 1, key[c - 1]);
  TTableModel want = Capture(t);
  const TTableModel before = want;
  const int order[] = {1, 3, 0, 2};  // old column of each sorted position
  for (int i = 0; i < 4; ++i) want.Cols[static_cast<size_t>(i)] = before.Cols[static_cast<size_t>(order[i])];
  std::vector<std::tuple<int, int, int, int, int>> exchanges;
  // Each exchange the matrix reports reaches the table's OnSortExchange with the table as sender,
  // of kind 1 and spanning rows 1..3.
  t.OnSortExchange = [&](TObject* s, uint8_t kind, int32_t i1, int32_t i2, int32_t f, int32_t l) {
    EXPECT_EQ(s, &t);
    exchanges.emplace_back(kind, i1, i2, f, l);
  };
  t.SetSortIncludeHd(true);
  t.NumericData()->SortCols(1, true, 0, 0, 0, 0);
  t.SetSortIncludeHd(false);
  EXPECT_EQ(Capture(t), want);
  ASSERT_FALSE(exchanges.empty());
  for (const auto& [kind, i1, i2, f, l] : exchanges) {
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(l, 3);
  }
}

TEST(DataTableStructure, RowSortWithoutHeadersMovesOnlyTheStatesOfTheRange) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 4);
  const double key[] = {4, 3, 2, 1};
  for (int32_t r = 1; r <= 4; ++r) t.NumericData()->SetElem(2, r, key[r - 1]);
  const TTableModel before = Capture(t);
  // With the headers flag off, sorting rows by column 2 over columns 2..3 reverses those rows (key
  // 4, 3, 2, 1), moving their values and states. Column 1 and all row names and attributes stay
  // where they were.
  t.NumericData()->SortRows(2, true, 2, 0, 3, 0);  // columns 2..3 move
  const TTableModel after = Capture(t);
  EXPECT_EQ(after.Rows, before.Rows);    // names and attributes stay
  EXPECT_EQ(after.Cols[0], before.Cols[0]);  // column 1 is outside the range
  for (size_t c = 1; c < 3; ++c) {
    for (size_t r = 0; r < 4; ++r) {
      EXPECT_EQ(after.Cols[c].Values[r], before.Cols[c].Values[3 - r]);
      EXPECT_EQ(after.Cols[c].States[r], before.Cols[c].States[3 - r]);
    }
  }
}

}  // namespace
}  // namespace vexa
