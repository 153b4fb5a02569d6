// The report list view: defaults, dimensions and header rows, the display
// order, structure, selection, memory failures, header-click sorting, check
// clicks, row selection by mouse and keys, the wheel and in-place editing.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "RepListViewTest.h"
#include "fundora/Vexa_storagelimit.h"

namespace vexa::testing {
namespace {

// A view made by the fixture has five data columns and four data rows. The grid adds one fixed row
// for the column headers, so RowCount is 5, while ColCount stays equal to NrOfColumns because no
// fixed column is used.
TEST_F(RepListViewTest, StartsWithFiveColumnsFourRowsAndColumnHeaders) {
  Make();
  EXPECT_EQ(View->NrOfColumns(), 5);
  EXPECT_EQ(View->NrOfRows(), 4);
  EXPECT_EQ(View->ColCount(), 5);
  EXPECT_EQ(View->RowCount(), 5);
  EXPECT_EQ(View->FixedRows(), 1);
  EXPECT_EQ(View->FixedCols(), 0);
  // Headers that were never set read as "C-" followed by the column number.
  EXPECT_EQ(View->Header(5), "C-5");
  EXPECT_EQ(View->CommonHeader(), "Vexa Report Listview");
  EXPECT_EQ(View->ColorHigh(), 0xCC9966u);
  EXPECT_EQ(View->ColorSelectedRow(), 0x94BAEDu);
  EXPECT_EQ(View->ColorColumnHd(), View->FixedColor());
  EXPECT_EQ(View->RowSelectMode(), 1);
  EXPECT_EQ(View->RowColPattern(), 1);
  EXPECT_TRUE(View->ShowEmptyCheckBoxes());
  EXPECT_TRUE(View->SortEnabled());
  EXPECT_TRUE(View->UseCtrlForMultiSel());
  EXPECT_EQ(View->TopRow(), 1);
  EXPECT_EQ(View->SecondarySortColumn(), -1);
  EXPECT_FALSE(View->SuppressPaint());  // lifted when the window was made
  EXPECT_TRUE(View->HasOption(goRowSelect));
  EXPECT_TRUE(View->HasOption(goColSizing));
  EXPECT_FALSE(View->HasOption(goEditing));
  // Every column starts in its own position (identity order) and left-justified.
  for (int32_t c = 1; c <= 5; ++c) {
    EXPECT_EQ(View->ColumnOrder(c), c);
    EXPECT_EQ(View->ColumnAlignment(c), taLeftJustify);
  }
  // A view built without an owner and never given a window keeps painting suppressed.
  TReportListView fresh(nullptr);
  EXPECT_TRUE(fresh.SuppressPaint());  // no window yet
}

// The common header and the column header row are each optional; the fixed row count and the grid
// row count follow from how many of them are visible.
TEST_F(RepListViewTest, HeaderRowsAndHeightsForEveryHeaderCount) {
  Make();
  View->SetCommonHeaderHeight(30);
  View->SetColumnHeadersHeight(26);
  View->SetDefaultRowHeight(18);
  // H is the expected number of header rows; Row0 and Row1 are the heights of grid rows 0 and 1.
  // When shown, the common header takes row 0 and pushes the column headers to row 1; any row not
  // taken by a header has the default data height 18.
  const struct {
    bool Common, Columns;
    int32_t H, Row0, Row1;
  } cases[] = {
      {false, false, 0, 18, 18},
      {false, true, 1, 26, 18},
      {true, false, 1, 30, 18},
      {true, true, 2, 30, 26},
  };
  for (const auto& k : cases) {
    View->SetCommonHeaderVisible(k.Common);
    View->SetColumnHeadersVisible(k.Columns);
    // The heights hold below two data rows too.
    for (const int32_t n : {0, 1, 3}) {
      View->SetNrOfRows(n);
      SCOPED_TRACE(std::to_string(k.H) + " header rows, " + std::to_string(n) + " rows");
      EXPECT_EQ(View->HeaderRows(), k.H);
      EXPECT_EQ(View->FixedRows(), k.H);
      // The grid keeps at least one row below the headers. With two header rows, 0 data rows give
      // 3 grid rows and 3 data rows give 5.
      EXPECT_EQ(View->RowCount(), std::max(k.H + n, k.H + 1));
      EXPECT_EQ(View->RowHeights(0), k.Row0);
      EXPECT_EQ(View->RowHeights(1), k.Row1);
    }
  }
}

// Each new column copies the width of the former last column, but its alignment and editability
// fall back to left-justified and not editable; existing columns keep theirs.
TEST_F(RepListViewTest, NewColumnsTakeTheLastWidthAndDefaultFlags) {
  Make();
  TEventRecorder rec;
  View->OnChangeSetup = [&rec](TObject*) { rec.Add('U'); };
  View->SetColWidths(5, 77);
  View->SetColumnAlignment(5, taRightJustify);
  View->SetColumnEditable(2, true);
  rec.Clear();
  View->SetNrOfColumns(7);
  // OnChangeSetup fires once for the whole resize, not once per added column.
  EXPECT_EQ(rec.Text(), "U");
  EXPECT_EQ(View->ColWidths(6), 77);
  EXPECT_EQ(View->ColWidths(7), 77);
  EXPECT_EQ(View->ColumnAlignment(5), taRightJustify);
  EXPECT_EQ(View->ColumnAlignment(6), taLeftJustify);
  EXPECT_TRUE(View->ColumnEditable(2));
  EXPECT_FALSE(View->ColumnEditable(7));
  EXPECT_EQ(View->ColCount(), 7);
  View->SetNrOfColumns(0);  // becomes 1
  EXPECT_EQ(View->NrOfColumns(), 1);
  EXPECT_EQ(View->ColCount(), 1);
}

// SetColumnOrder lists, for each display position, the data column shown there.
TEST_F(RepListViewTest, ColumnOrderMapsPositionsToDataColumns) {
  Make();
  Fill({{"a1", "b1", "c1"}});
  for (int32_t c = 1; c <= 3; ++c) View->SetColWidths(c, 40 + 10 * c);
  const std::vector<int32_t> wrong = {1, 2};
  // A list shorter than NrOfColumns is refused as a whole, and the identity order stays.
  EXPECT_FALSE(View->SetColumnOrder(wrong));
  EXPECT_EQ(View->ColumnOrder(1), 1);
  const std::vector<int32_t> order = {3, 1, 2};
  EXPECT_TRUE(View->SetColumnOrder(order));
  EXPECT_EQ(View->ColumnOrder(1), 3);
  EXPECT_EQ(View->ColumnOrder(3), 2);
  // Position 0 is outside the data columns and maps to 0.
  EXPECT_EQ(View->ColumnOrder(0), 0);
  // Widths are those of the grid columns showing the data columns.
  EXPECT_EQ(View->ColWidths(3), 50);
  // Widths 50, 60 and 70 were set per position before reordering. Data column 1 now sits in
  // position 2, so it reports 60.
  EXPECT_EQ(View->ColWidths(1), 60);
  const TRect first = DataCell(1, 1);
  // The pixel in the first display position resolves to data column 3, the column ordered there.
  EXPECT_EQ(View->MouseCell(first.Left + 3, first.Top + 3), (TGridCoord{3, 1}));
  // An entry out of range is refused, the others are taken.
  const std::vector<int32_t> partly = {2, 9, 1};
  // Entry 9 exceeds the three columns, so the call reports failure. Position 2 keeps its earlier
  // value 1, and positions 1 and 3 take 2 and 1, so data column 1 appears twice.
  EXPECT_FALSE(View->SetColumnOrder(partly));
  EXPECT_EQ(View->ColumnOrder(1), 2);
  EXPECT_EQ(View->ColumnOrder(2), 1);  // kept from before
  EXPECT_EQ(View->ColumnOrder(3), 1);
}

// Removing a column moves the per-column flags of the columns to its right down by one and resets
// the display order to identity.
TEST_F(RepListViewTest, RemovingAColumnShiftsFlagsAndResetsTheOrder) {
  Make();
  Fill({{"a", "b", "c", "d"}});
  View->SetColumnIsPwd(4, true);
  View->SetColumnAlignment(3, taCenter);
  const std::vector<int32_t> order = {4, 3, 2, 1};
  ASSERT_TRUE(View->SetColumnOrder(order));
  View->RemoveColumn(2);
  ASSERT_EQ(View->NrOfColumns(), 3);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(View->ColumnOrder(i), i);
  // The alignment set on column 3 now belongs to column 2, and the password flag of column 4 now
  // belongs to column 3.
  EXPECT_EQ(View->ColumnAlignment(2), taCenter);
  EXPECT_TRUE(View->ColumnIsPwd(3));
  EXPECT_EQ(Column(3), std::vector<std::string>{"d"});
  Shot();  // paints with the new order
  View->RemoveColumn(1);
  View->RemoveColumn(1);
  View->RemoveColumn(1);  // the last one is emptied
  // With no data columns the grid still keeps one column, and ColumnOrder reports 0 for it.
  EXPECT_EQ(View->NrOfColumns(), 0);
  EXPECT_EQ(View->ColCount(), 1);
  Shot();
  EXPECT_EQ(View->ColumnOrder(1), 0);
  EXPECT_FALSE(View->RowSelected(1));
}

// Inserting a row clears the remembered sort column, and an inserted column pushes the flags of
// later columns to the right.
TEST_F(RepListViewTest, InsertingRowsAndColumns) {
  Make();
  Fill({{"a", "x"}, {"b", "y"}});
  View->SetColumnEditable(2, true);
  // A descending sort on column 1 puts "b" before "a".
  View->Sort(1, -1, false);
  EXPECT_EQ(View->InsertRow(2), 2);
  EXPECT_EQ(View->LastSortColumn(), -1);
  // The new empty row lands at row 2, between the two sorted rows.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "", "a"}));
  // An index past the end appends: with three rows the new row is 4, and AddRow then gives 5, so
  // the grid has 5 data rows plus the header row.
  EXPECT_EQ(View->InsertRow(10), 4);
  EXPECT_EQ(View->AddRow(), 5);
  EXPECT_EQ(View->RowCount(), 6);
  EXPECT_EQ(View->InsertColumn(1), 1);
  // The editable flag of the former column 2 follows it to column 3, and the inserted column is
  // not editable.
  EXPECT_TRUE(View->ColumnEditable(3));
  EXPECT_FALSE(View->ColumnEditable(1));
  EXPECT_EQ(View->ColCount(), 3);
  // The old first column is now column 2 and still holds "b" in row 1 after the descending sort.
  EXPECT_EQ(View->Elem(2, 1), "b");
}

// Removing all selected rows at once must leave the same rows, in the same order, as removing them
// one at a time.
TEST_F(RepListViewTest, RemoveSelectedRowsEqualsOneByOneRemoval) {
  Make();
  // A fixed seed keeps the chosen rows the same on every run.
  std::mt19937 gen(42);
  const int32_t n = 60;
  std::vector<std::vector<std::string>> rows;
  for (int32_t r = 1; r <= n; ++r) rows.push_back({"r" + std::to_string(r), std::to_string(r % 7)});
  Fill(rows);
  View->Sort(2, 1, true);
  TReportListView copy(nullptr);
  // The reference view gets a copy of the sorted data and is reduced with plain RemoveRow calls.
  copy.Data()->Assign(*View->Data());
  TIntArray chosen;
  for (int32_t r = 1; r <= n; ++r)
    if (gen() % 3 == 0) chosen.push_back(r);
  View->SetSelectedRows(chosen);
  ASSERT_EQ(View->GetSelectedRows(), chosen);
  // Removal goes from the highest index down, so each removal leaves the lower indexes still
  // pointing at the same rows.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) copy.RemoveRow(*it);
  int32_t changes = 0;
  View->OnSelectedChange = [&changes](TObject*) { ++changes; };
  View->RemoveSelectedRows();
  // The batch removal reports the selection change only once.
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(View->NrOfRows(), copy.NrOfRows());
  for (int32_t r = 1; r <= copy.NrOfRows(); ++r) {
    EXPECT_EQ(View->Elem(1, r), copy.Elem(1, r)) << r;
    EXPECT_EQ(View->RowSelected(r), false);
  }
  View->SelectAllRows();
  View->RemoveSelectedRows();
  EXPECT_EQ(View->NrOfRows(), 0);
  // Removing every row leaves the header row and one blank grid row.
  EXPECT_EQ(View->RowCount(), 2);
}

// Selection and enabling are tracked per row; disabled rows drop out of the first-selected and
// enabled-count queries.
TEST_F(RepListViewTest, SelectionAndEnablingOfRowsAndColumns) {
  Make();
  Fill({{"a", "b"}, {"c", "d"}, {"e", "f"}});
  int32_t changes = 0;
  View->OnSelectedChange = [&changes](TObject*) { ++changes; };
  int32_t contentChanges = 0;
  View->OnChange = [&contentChanges](TObject*) { ++contentChanges; };
  View->SelectAllRows();
  EXPECT_EQ(View->NumSelectedRows(), 3);
  View->SetRowEnabled(1, false);
  EXPECT_EQ(View->FirstSelectedRow(), 0);  // the first selected row is disabled
  EXPECT_EQ(View->NumEnabledRows(), 2);
  View->SelectRow(2);
  EXPECT_EQ(View->GetSelectedRows(), (TIntArray{2}));
  EXPECT_EQ(View->FirstSelectedRow(), 2);
  View->SelectColumn(2);
  EXPECT_EQ(View->FirstSelectedColumn(), 2);
  View->SelectAllColumns();
  EXPECT_EQ(View->NumSelectedColumns(), 2);
  View->DeselectAllColumns();
  View->DisableAllRows();
  EXPECT_EQ(View->NumEnabledRows(), 0);
  View->EnableAllRows();
  View->DeselectAllRows();
  // Each of the nine calls made since the handler was set, the enabling ones included, fires
  // OnSelectedChange once.
  EXPECT_EQ(changes, 9);
  EXPECT_EQ(contentChanges, 0);  // selection is no content change
  // Duplicates and rows outside are skipped.
  View->SetSelectedRows({3, 0, 3, 7, -1, 1});
  // Row 3, given twice, counts once, and 0, 7 and -1 lie outside rows 1 to 3. The result comes
  // back in ascending order.
  EXPECT_EQ(View->GetSelectedRows(), (TIntArray{1, 3}));
  EXPECT_FALSE(View->RowSelected(0));
  EXPECT_FALSE(View->RowEnabled(4));
  // Row 9 does not exist, so the count stays at 2.
  View->SetRowSelected(9, true);
  EXPECT_EQ(View->NumSelectedRows(), 2);
  // Disabled rows do not count their checked cells.
  View->SetColumnCheckMode(1, cmBox);
  View->SetAllCheckmarksOfCol(1, true);
  View->SetRowEnabled(2, false);
  // All three cells are checked. The view counts only enabled rows, giving 2, while the data
  // object counts all three.
  EXPECT_EQ(View->CountCheckedElemsInCol(1), 2);
  EXPECT_EQ(View->Data()->CountCheckedElemsInCol(1), 3);
}

// With allocations capped, a resize that cannot get memory throws an EVexaRepListError naming the
// component, and the sizes stay as they were.
TEST_F(RepListViewTest, RefusedMemoryAndNumbersRaiseTheViewsErrors) {
  Make();
  Fill({{"1", "x"}, {"2", "y"}});
  SetStorageLimit(4096);
  EXPECT_THROW_MSG(View->SetNrOfColumns(100000), EVexaRepListError, "Component \"View1\": not enough memory on heap");
  EXPECT_THROW_MSG(View->SetNrOfRows(INT32_MAX), EVexaRepListError, "Component \"View1\": not enough memory on heap");
  SetStorageLimit(0);
  // After the failed resizes the view still has its two filled columns and two rows.
  EXPECT_EQ(View->NrOfColumns(), 2);
  EXPECT_EQ(View->NrOfRows(), 2);
  EXPECT_EQ(View->ColCount(), 2);
  EXPECT_EQ(View->RowCount(), 3);
  EXPECT_EQ(View->Elem(2, 2), "y");
  EXPECT_EQ(View->AsNumber(1, 2), 2.0);
  View->SetElem(1, 2, "x");
  // AsNumber parses the cell text. A non-numeric cell throws with the class name, the position as
  // [column,row] and the text.
  EXPECT_THROW_MSG(View->AsNumber(1, 2), EVexaDStructError, "Class TReportListView: invalid numeric string: [1,2]: x");
}

// Elem passes the cell text through OnReadCell, which may change it: "b" in column 2, row 1
// becomes "b@21".
TEST_F(RepListViewTest, ReadCellAndChangeEvents) {
  Make();
  Fill({{"a", "b"}});
  View->OnReadCell = [](TObject*, int32_t c, int32_t r, std::string& Text) {
    Text += "@" + std::to_string(c) + std::to_string(r);
  };
  EXPECT_EQ(View->Elem(2, 1), "b@21");
  TEventRecorder rec(*View);
  View->SetHeader(1, "N");
  View->SetColumnIsPwd(1, true);
  View->SetColumnCheckMode(2, cmRadio);
  View->SetCommonHeader("H");
  View->SetFixedFirstColumn(true);
  // Each of the five setters records one change event, shown as one 'C' each.
  EXPECT_EQ(rec.Text(), "CCCCC");
  EXPECT_EQ(View->FixedCols(), 1);
}

// ---------------------------------------------------------------- header clicks

/// The order the data's comparison gives: ASCII case folded, then raw bytes;
/// equal rows in their unsorted order.
std::vector<std::string> ModelSort(std::vector<std::pair<std::string, std::string>> Rows, bool Ascending) {
  // Each key pairs the folded text with the original, so texts that differ only in case are
  // ordered by raw bytes, upper case before lower.
  const auto key = [](const std::string& s) {
    std::string folded = s;
    for (char& ch : folded)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return std::make_pair(folded, s);
  };
  // stable_sort keeps equal keys in their input order in both directions. For the rows below,
  // ascending yields ids 7, 2, 4, 6, 1, 3, 5 and descending yields 5, 3, 1, 6, 2, 4, 7.
  std::stable_sort(Rows.begin(), Rows.end(), [&](const auto& a, const auto& b) {
    return Ascending ? key(a.first) < key(b.first) : key(b.first) < key(a.first);
  });
  std::vector<std::string> ids;
  for (const auto& row : Rows) ids.push_back(row.second);
  return ids;
}

// Each header click sorts column 1 and flips the direction, and the row holding record "4" stays
// selected and current wherever it moves.
TEST_F(RepListViewTest, HeaderClicksAlternateAndKeepTheSelectedRecord) {
  Make();
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"b", "1"}, {"a", "2"}, {"C", "3"}, {"a", "4"}, {"c", "5"}, {"B", "6"}, {"", "7"}};
  std::vector<std::vector<std::string>> cells;
  for (const auto& row : rows) cells.push_back({row.first, row.second});
  Fill(cells);
  ClickCell(2, 4);  // the record "4"
  ASSERT_EQ(View->GetSelectedRows(), (TIntArray{4}));
  bool ascending = false;  // a new view sorts descending first
  for (int click = 0; click < 4; ++click) {
    Screen().ClearCursorLog();
    ClickHeader(1);
    SCOPED_TRACE("click " + std::to_string(click));
    EXPECT_EQ(Column(2), ModelSort(rows, ascending));
    EXPECT_EQ(View->LastSortColumn(), 1);
    EXPECT_EQ(View->LastSortOrder(), ascending);
    // Converts the current grid row into a data row number; with one header row the two coincide.
    const int32_t shown = View->Row() - View->HeaderRows() + 1;
    EXPECT_EQ(View->Elem(2, shown), "4");
    EXPECT_TRUE(View->RowSelected(shown));
    // Each sort shows the hourglass cursor and then restores the default.
    EXPECT_EQ(Screen().CursorLog(), (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_EQ(Screen().Cursor(), crDefault);
    ascending = !ascending;
  }
  // Near the edges or with sorting off a header click does not sort.
  View->SetSortEnabled(false);
  ClickHeader(2);
  EXPECT_EQ(View->LastSortColumn(), 1);
  View->SetSortEnabled(true);
  const TRect head = View->CellRect(1, 0);
  // The press lands 3 pixels inside the left edge of the first header cell, so no sort happens and
  // column 1 stays the last sort column.
  ClickAt(head.Left + 3, head.Top + 5);
  EXPECT_EQ(View->LastSortColumn(), 1);
}

// Ties in the clicked column are ordered by the secondary column.
TEST_F(RepListViewTest, HeaderClickSortsBySecondaryColumnToo) {
  Make();
  Fill({{"x", "2"}, {"y", "1"}, {"x", "1"}});
  View->SetSecondarySortColumn(2);
  View->SetSecondarySortColumn(9);  // refused
  EXPECT_EQ(View->SecondarySortColumn(), 2);
  ClickHeader(1);
  // The first click sorts column 1 descending, so "y" comes first. The two "x" rows are then
  // ordered by column 2 ascending, "1" before "2".
  EXPECT_EQ(Column(1), (std::vector<std::string>{"y", "x", "x"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"1", "1", "2"}));
}

// ---------------------------------------------------------------- check clicks

TEST_F(RepListViewTest, CheckClicksFollowTheRules) {
  Make();
  Fill({{"", "r"}, {"a", "r"}, {"b", "r"}});
  View->SetColumnCheckMode(1, cmBox);  // cells "", " a", " b"
  std::string log;
  // The before handler logs B, the proposed state, the column and the row; the after handler logs
  // A and the state it receives.
  View->OnBeforeCheckedChange = [&log](TObject*, bool& State, int32_t c, int32_t r) {
    log += "B" + std::to_string(State) + std::to_string(c) + std::to_string(r);
  };
  View->OnCheckedChange = [&log](TObject*, bool& State, int32_t, int32_t) { log += "A" + std::to_string(State); };
  // Each click lands 8 pixels into the cell, on the box.
  const auto clickBox = [&](int32_t r) { ClickCell(1, r, 0, 8); };

  clickBox(1);  // an empty box is shown and toggles
  EXPECT_TRUE(View->ElemChecked(1, 1));
  // The before event proposes checked (1) for column 1, row 1, and the after event receives 0.
  EXPECT_EQ(log, "B111A0");
  View->SetShowEmptyCheckBoxes(false);
  clickBox(1);  // "X" alone: no box shown, no toggle
  EXPECT_TRUE(View->ElemChecked(1, 1));
  // Row 2 has text, so its box is shown and the click checks it.
  clickBox(2);
  EXPECT_TRUE(View->ElemChecked(1, 2));
  ClickCell(1, 3, 0, 30);  // right of the box area
  EXPECT_FALSE(View->ElemChecked(1, 3));
  View->SetCheckMarksReadOnly(true);
  clickBox(3);
  EXPECT_FALSE(View->ElemChecked(1, 3));
  View->SetCheckMarksReadOnly(false);
  View->SetRowEnabled(3, false);
  clickBox(3);
  EXPECT_FALSE(View->ElemChecked(1, 3));
  View->SetRowEnabled(3, true);
  // A veto of a box click holds; the after event gets the inverse.
  log.clear();
  View->OnBeforeCheckedChange = [](TObject*, bool& State, int32_t, int32_t) { State = false; };
  // The handler turns the proposed state to false, so the cell stays unchecked and only the after
  // event writes to the log.
  clickBox(3);
  EXPECT_FALSE(View->ElemChecked(1, 3));
  EXPECT_EQ(log, "A1");
  // A radio click checks its cell whatever the handler says.
  View->SetColumnCheckMode(1, cmRadio);
  clickBox(3);
  EXPECT_EQ(View->FirstCheckedElemInCol(1), 3);
  // Row 3 becomes the only checked cell; the earlier checks on rows 1 and 2 are cleared.
  EXPECT_EQ(View->Data()->CountCheckedElemsInCol(1), 1);
}

// ---------------------------------------------------------------- row selection

struct TClick {
  // Row is the data row clicked; Keys holds the modifier keys pressed during the click.
  int32_t Row;
  TShiftState Keys;
};

/// The rules of mode 2: Shift spreads the anchor's selection; otherwise the
/// anchor moves and the row toggles (Ctrl, or without UseCtrlForMultiSel) or
/// becomes the only selected one.
std::vector<bool> ModelSelect(const std::vector<TClick>& Clicks, bool UseCtrl, int32_t Rows) {
  // Index 0 is unused so that rows index directly, and the anchor starts at row 1.
  std::vector<bool> sel(static_cast<size_t>(Rows) + 1, false);
  int32_t anchor = 1;
  for (const TClick& k : Clicks) {
    if (k.Keys & ShiftBit(ssShift)) {
      // Shift copies the anchor's state to every row between the anchor and the click without
      // moving the anchor. For example, with anchor 2 selected, Shift on 5 selects rows 2 to 5.
      for (int32_t r = std::min(anchor, k.Row); r <= std::max(anchor, k.Row); ++r)
        sel[static_cast<size_t>(r)] = sel[static_cast<size_t>(anchor)];
      continue;
    }
    anchor = k.Row;
    // The row toggles when Ctrl is held or when Ctrl is not needed for multi-selection; otherwise
    // the click makes it the only selected row.
    if ((k.Keys & ShiftBit(ssCtrl)) || !UseCtrl) sel[static_cast<size_t>(k.Row)] = !sel[static_cast<size_t>(k.Row)];
    else {
      std::fill(sel.begin(), sel.end(), false);
      sel[static_cast<size_t>(k.Row)] = true;
    }
  }
  return sel;
}

// Each script is played with UseCtrlForMultiSel on and then off, and the result is compared row by
// row with ModelSelect.
TEST_F(RepListViewTest, MultiSelectionScriptsMatchTheModel) {
  const TShiftState plain = 0, ctrl = ShiftBit(ssCtrl), shift = ShiftBit(ssShift);
  const std::vector<std::vector<TClick>> scripts = {
      {{2, plain}, {5, plain}},
      {{2, plain}, {4, ctrl}, {6, ctrl}, {4, ctrl}},
      {{2, plain}, {5, shift}},
      {{5, plain}, {2, shift}, {6, ctrl}, {3, shift}},
      {{3, ctrl}, {1, shift}, {6, plain}, {4, shift}},
      {{2, plain}, {2, ctrl}, {5, shift}},
  };
  Make();
  Fill({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}});
  View->SetRowSelectMode(2);
  for (const bool useCtrl : {true, false}) {
    View->SetUseCtrlForMultiSel(useCtrl);
    for (size_t s = 0; s < scripts.size(); ++s) {
      View->DeselectAllRows();
      ClickCell(1, 1, ctrl);  // resets the anchor to row 1 and toggles it back off
      ClickCell(1, 1, ctrl);
      for (const TClick& k : scripts[s]) ClickCell(1, k.Row, k.Keys);
      // The model gets the same two leading Ctrl clicks, so both start with the anchor on row 1
      // and nothing selected.
      std::vector<TClick> full = {{1, ctrl}, {1, ctrl}};
      full.insert(full.end(), scripts[s].begin(), scripts[s].end());
      const std::vector<bool> want = ModelSelect(full, useCtrl, 6);
      for (int32_t r = 1; r <= 6; ++r)
        EXPECT_EQ(View->RowSelected(r), want[static_cast<size_t>(r)])
            << "script " << s << " row " << r << (useCtrl ? " with" : " without") << " Ctrl";
    }
  }
}

// Range selection with Shift sets only the selection bit in each row's attribute and leaves the
// other bits and the enabled state alone.
TEST_F(RepListViewTest, ShiftClickCopiesOnlyTheSelectionBit) {
  Make();
  Fill({{"1"}, {"2"}, {"3"}, {"4"}});
  View->SetRowSelectMode(2);
  View->Data()->SetRowAttrib(3, 0x41);  // disabled, with an application bit
  ClickCell(1, 1);
  ClickCell(1, 4, ShiftBit(ssShift));
  // Row 1 had no other bits, so its attribute is the selection bit alone.
  EXPECT_EQ(View->Data()->RowAttrib(1), kRLRowSelected);
  // Disabled row 3 lies in the range; it keeps its bits and gains the selection bit.
  EXPECT_EQ(View->Data()->RowAttrib(3), 0x41 | kRLRowSelected);
  EXPECT_TRUE(View->RowEnabled(2));
}

// Mode 1 keeps a single selected row even with Ctrl, and mode 0 ignores clicks for selection.
TEST_F(RepListViewTest, ModesOneAndZeroAndReleaseOutside) {
  Make();
  Fill({{"1"}, {"2"}, {"3"}});
  int32_t changes = 0;
  View->OnSelectedChange = [&changes](TObject*) { ++changes; };
  ClickCell(1, 2);
  ClickCell(1, 3, ShiftBit(ssCtrl));
  // Ctrl does not add rows in mode 1: the click on row 3 replaces row 2, and each click counts as
  // one change.
  EXPECT_EQ(View->GetSelectedRows(), (TIntArray{3}));
  EXPECT_EQ(changes, 2);
  View->SetRowSelectMode(0);
  ClickCell(1, 1);
  EXPECT_EQ(View->GetSelectedRows(), (TIntArray{3}));
  // In mode 0 the click neither selects a row nor fires a change.
  EXPECT_EQ(changes, 2);
  // Mode 2: a release below the rows deselects all.
  View->SetRowSelectMode(2);
  ClickCell(1, 1);
  ClickCell(1, 2, ShiftBit(ssShift));
  ASSERT_EQ(View->NumSelectedRows(), 2);
  ClickAt(20, 200);
  EXPECT_EQ(View->NumSelectedRows(), 0);
  // Clicks outside the cells do no harm.
  ClickAt(399, 239);
  ClickAt(0, 0);
}

// Cursor keys move the selection in every mode, and each key is also reported through
// OnCursorKeyAction.
TEST_F(RepListViewTest, CursorKeysSelectTheRowInEveryMode) {
  Make();
  Fill({{"1"}, {"2"}, {"3"}, {"4"}});
  std::vector<uint16_t> keys;
  View->OnCursorKeyAction = [&keys](TObject*, uint16_t Key) { keys.push_back(Key); };
  for (const int32_t mode : {0, 1, 2}) {
    View->SetRowSelectMode(mode);
    ClickCell(1, 1);
    Sim.PressKey(VK_DOWN);
    Sim.PressKey(VK_DOWN);
    EXPECT_EQ(View->GetSelectedRows(), (TIntArray{3})) << mode;
    Sim.PressKey(VK_END);
    EXPECT_EQ(View->GetSelectedRows(), (TIntArray{4})) << mode;
  }
  // Three keys in each of the three modes give nine reports.
  EXPECT_EQ(keys.size(), 9u);
  EXPECT_EQ(keys.back(), VK_END);
  // AutoAdvance: Enter moves down.
  View->SetRowSelectMode(1);
  View->SetAutoAdvance(true);
  ClickCell(1, 1);
  Sim.PressKey(VK_RETURN);
  // Enter after selecting row 1 moves the selection to row 2.
  EXPECT_EQ(View->GetSelectedRows(), (TIntArray{2}));
}

// One wheel notch scrolls three rows without changing the selection or the current row, and
// OnMouseWheelUp can take an upward notch for itself.
TEST_F(RepListViewTest, WheelScrollsThreeRowsAndKeepsTheSelection) {
  // The short view height lets the 30 rows scroll.
  Make(400, 120);
  std::vector<std::vector<std::string>> rows;
  for (int32_t r = 1; r <= 30; ++r) rows.push_back({std::to_string(r)});
  Fill(rows);
  ClickCell(1, 2);
  Sim.MoveTo(*View, 50, 50);
  Sim.Wheel(-120);
  // A notch of -120 moves the top row from 1 to 4.
  EXPECT_EQ(View->TopRow(), 4);
  EXPECT_EQ(View->GetSelectedRows(), (TIntArray{2}));
  EXPECT_EQ(View->Row(), 2);
  bool handled = true;
  View->OnMouseWheelUp = [&handled](TObject*, TShiftState, TPoint, bool& Handled) { Handled = handled; };
  Sim.Wheel(120);
  // The handler set Handled, so the view does not scroll.
  EXPECT_EQ(View->TopRow(), 4);
  handled = false;
  Sim.Wheel(120);
  // With Handled false the view scrolls back up three rows, from 4 to 1.
  EXPECT_EQ(View->TopRow(), 1);
}

// ---------------------------------------------------------------- widths

TEST_F(RepListViewTest, AutomaticWidthsMeasureTheTexts) {
  Make();
  Fill({{"short", "x"}, {"a longer text", "y"}});
  View->SetColumnCheckMode(2, cmBox);
  TCanvas& canvas = View->Canvas();
  canvas.Font().Assign(View->Font());
  const int32_t wide = canvas.TextWidth("a longer text");
  EXPECT_EQ(View->DetermineMaxColWidth(1, false), wide + 10);
  // Check cells keep a leading space before their text, so " x" and " y" are the texts measured.
  EXPECT_EQ(View->DetermineMaxColWidth(2, false),
            std::max(canvas.TextWidth(" x"), canvas.TextWidth(" y")) + 16 + 10);
  // Column 9 does not exist, so only the padding remains.
  EXPECT_EQ(View->DetermineMaxColWidth(9, true), 10);
  View->SetHeader(1, "a much longer column name");
  View->Sort(1, -1, true);
  // The header text is the widest and column 1 is sorted, so the width is the header width plus 13
  // plus the padding.
  EXPECT_EQ(View->DetermineMaxColWidth(1, true), canvas.TextWidth("a much longer column name") + 13 + 10);
  View->OnBeforeRenderCell = [](TObject*, int32_t, int32_t r, TColor&, TColor&, TColor&, TFontStyles&,
                                std::string& Text) {
    if (r == 1) Text = "a longer text, longer still";
  };
  // The text set by OnBeforeRenderCell for row 1 is measured instead of the stored one.
  EXPECT_EQ(View->DetermineMaxColWidth(1, false), canvas.TextWidth("a longer text, longer still") + 10);
  View->OnBeforeRenderCell = nullptr;
  View->AutoColWidth(1, false, 5);
  // The third argument is added to the measured width: wide + 10 + 5.
  EXPECT_EQ(View->ColWidths(1), wide + 15);
  View->AutoColWidth(1, false, -1000);
  // A large negative addition stops at a width of 4.
  EXPECT_EQ(View->ColWidths(1), 4);
  View->AutoColWidth(1, false, 0, 30);
  // With a fourth argument of 30, the width comes out at exactly 30.
  EXPECT_EQ(View->ColWidths(1), 30);
  View->SetNrOfColumns(3);
  View->FitAllColWidths(3, false, 0, 1000, 10);
  // Column 3 takes what remains of the client width after the other columns and the 10 passed as
  // the last argument.
  EXPECT_EQ(View->ColWidths(3), View->ClientWidth() - 10 - View->ColWidths(1) - View->ColWidths(2));
  View->ExpandColWidth(3, 100000);
  EXPECT_EQ(View->ColWidths(3), 16);
}

// Double-clicking just right of a header cell fits the column left of that border to its content
// and does not fire OnDblClick.
TEST_F(RepListViewTest, DoubleClickOnABorderFitsTheColumnLeftOfIt) {
  Make();
  Fill({{"a rather long text", "b"}});
  View->SetColWidths(1, 30);
  View->SetColWidths(2, 0);  // a hidden column is skipped
  std::string log;
  View->OnDblClick = [&log](TObject*) { log += "D"; };
  const TRect head = View->CellRect(0, 0);
  TestClock().Advance(1000);
  // The point is one pixel right of the first header cell's right edge. That is the border of
  // column 1, because column 2 is zero wide.
  Sim.MoveTo(*View, head.Right + 1, head.Top + 5);
  Sim.DoubleClick();
  // The fitted width equals the measured width with the header counted.
  EXPECT_EQ(View->ColWidths(1), View->DetermineMaxColWidth(1, true));
  EXPECT_EQ(log, "");
  const TRect cell = DataCell(1, 1);
  TestClock().Advance(1000);
  Sim.MoveTo(*View, cell.Left + 20, cell.Top + 5);
  Sim.DoubleClick();
  // A double click inside a data cell does reach OnDblClick.
  EXPECT_EQ(log, "D");
}

// ---------------------------------------------------------------- in-place editing

TEST_F(RepListViewTest, InPlaceEditsKeepMarksAndFireOnce) {
  Make();
  Fill({{"a", ""}, {"b", "old"}});
  View->SetColumnCheckMode(1, cmBox);
  View->SetElemChecked(1, 2, true);  // "Xb"
  // Row selection is turned off so that a click picks a single cell for editing.
  View->SetOptions(View->Options() & ~GridOptionBit(goRowSelect));
  for (int32_t c = 1; c <= 2; ++c) View->SetColumnEditable(c, true);
  std::vector<std::string> edits;
  View->OnSetEditText = [&edits](TObject*, int32_t c, int32_t r, const std::string& Value) {
    edits.push_back(std::to_string(c) + std::to_string(r) + ":" + Value);
  };
  const auto editCell = [&](int32_t c, int32_t r, const std::string& Text) {
    ClickCell(c, r);
    Sim.Type(Text);
    Sim.PressKey(VK_RETURN);
  };
  editCell(1, 2, "new");
  EXPECT_EQ(View->Elem(1, 2), "new");
  // The text changes but the mark stays, and Elem shows the text without the mark.
  EXPECT_TRUE(View->ElemChecked(1, 2));
  editCell(1, 1, "z");
  // Row 1 was unchecked and stays unchecked.
  EXPECT_FALSE(View->ElemChecked(1, 1));
  // Typing into an empty cell of a check column leaves it unchecked.
  View->SetColumnCheckMode(2, cmBox);
  editCell(2, 1, "typed");
  EXPECT_EQ(View->Elem(2, 1), "typed");
  EXPECT_FALSE(View->ElemChecked(2, 1));
  EXPECT_EQ(edits, (std::vector<std::string>{"12:new", "11:z", "21:typed"}));
  // Long texts are cut to 255 characters.
  editCell(2, 2, std::string(300, 'w'));
  EXPECT_EQ(View->Elem(2, 2), std::string(255, 'w'));
  // Not in a disabled row or a column that is not editable.
  View->SetRowEnabled(1, false);
  editCell(2, 1, "q");
  // The row is disabled, so the text stays "typed".
  EXPECT_EQ(View->Elem(2, 1), "typed");
  View->SetColumnEditable(1, false);
  editCell(1, 2, "q");
  EXPECT_EQ(View->Elem(1, 2), "new");
  // Only the four accepted edits reached OnSetEditText.
  EXPECT_EQ(edits.size(), 4u);
}

// ---------------------------------------------------------------- hostile sizes

TEST_F(RepListViewTest, ExtremeSizesPaintSafely) {
  Make();
  Fill({{"abc", "def", "ghi"}});
  View->SetColumnCheckMode(2, cmBox);
  View->SetHeader(1, "\n\n");
  View->SetHeader(2, "");
  View->SetColWidths(1, 0);
  View->SetColWidths(2, 1);
  View->SetColWidths(3, INT32_MAX);
  View->Sort(1, -1, true);
  View->SetCommonHeaderVisible(true);
  View->SetCommonHeader("\n\n");
  View->SetInterRowIndicatorPos(INT32_MAX);
  Shot();
  View->AutoColWidth(3, true, INT32_MAX);
  View->ExpandColWidth(3, INT32_MIN);
  View->SetInterRowIndicatorPos(2);
  View->SetInterRowIndicatorWidth(INT32_MAX);
  Shot();
  View->SetNrOfRows(1000000);
  View->SetElem(1, 1000000, "last");
  // The top row is limited so that the last row ends the visible area.
  View->SetTopRow(INT32_MAX);
  Shot();
  // The row at the bottom of the visible rows is the last one, row 1000000.
  EXPECT_EQ(View->Elem(1, View->TopRow() + View->VisibleRowCount() - 1), "last");
  ClickAt(20, 100);
  // With no rows, the empty message is what gets painted.
  View->SetNrOfRows(0);
  View->SetEmptyMessage("None");
  Shot();
}

}  // namespace
}  // namespace vexa::testing
