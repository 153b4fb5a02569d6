// The report list data: cells, check marks, columns, structure, sorting,
// assignment, memory failures and the clipboard.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "fundora/Vexa_storagelimit.h"
#include "platform/Vexa_datastreams.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

/// The stored text of cell (c, r) as the XML writer puts it (marks included).
std::string StoredCellLine(TRLData& L, int c, int r) {
  // Serializes the whole list to XML on every call and cuts out the text between the first opening
  // tag for cell (c, r) and the next closing tag. The result is the raw stored form, including the
  // one-character mark that a check column puts before a cell's text.
  TMemoryStream S;
  EXPECT_TRUE(L.WriteToXMLStream(&S, false, ""));
  const std::string Text(reinterpret_cast<const char*>(S.Memory()), size_t(S.Size()));
  const std::string Open = "<cell col=\"" + std::to_string(c) + "\" row=\"" + std::to_string(r) + "\">";
  const size_t p = Text.find(Open);
  if (p == std::string::npos) return "";  // empty cells are not written
  const size_t e = Text.find("</cell>", p);
  return Text.substr(p + Open.size(), e - p - Open.size());
}

/// A list of Cols x Rows filled from Texts row by row.
void Fill(TRLData& L, int Cols, const std::vector<std::string>& Texts) {
  // Cells are numbered from 1: index i goes to column i % Cols + 1 and row i / Cols + 1. With Cols
  // = 2, for example, the fourth text (i = 3) lands in column 2, row 2.
  L.SetNrOfColumns(Cols);
  L.SetNrOfRows(int(Texts.size()) / Cols);
  for (size_t i = 0; i < Texts.size(); ++i) L.SetElem(int(i % Cols) + 1, int(i / Cols) + 1, Texts[i]);
}

// Joins rows 1 to NrOfRows with commas, so empty cells show as adjacent commas ("a,,b") and a list
// with no rows gives an empty string.
std::string Column(const TRLData& L, int c) {
  std::string s;
  for (int r = 1; r <= L.NrOfRows(); ++r) s += (r > 1 ? "," : "") + L.Elem(c, r);
  return s;
}

// A new list has one column named "C-1" and no rows. Negative counts clamp to one column and zero
// rows, a cell outside the rows reads as empty, and a 60-character header is cut to
// kNameStrCapacity.
TEST(TRLData, NewListAndColumnNames) {
  TRLData L(nullptr);
  EXPECT_EQ(L.NrOfColumns(), 1);
  EXPECT_EQ(L.NrOfRows(), 0);
  EXPECT_EQ(L.Header(1), "C-1");
  EXPECT_EQ(L.CommonHeader(), "Vexa Report Listview");
  EXPECT_EQ(L.LastSortColumn(), -1);
  EXPECT_TRUE(L.SortToggle());
  L.SetNrOfColumns(3);
  EXPECT_EQ(L.Header(2), "C-2");
  EXPECT_EQ(L.Header(3), "C-3");
  L.SetNrOfColumns(-4);
  EXPECT_EQ(L.NrOfColumns(), 1);
  L.SetNrOfRows(-1);
  EXPECT_EQ(L.NrOfRows(), 0);
  EXPECT_EQ(L.Elem(1, 1), "");
  L.SetHeader(1, std::string(60, 'n'));
  EXPECT_EQ(L.Header(1).size(), kNameStrCapacity);
}

// In a box column the stored text gains a leading mark, a space when unchecked, while an empty
// cell stores nothing and Elem hides the mark. Switching back to cmNone strips the marks, so the
// check on row 2 is lost.
TEST(TRLData, CheckModeRoundTripAndMarks) {
  TRLData L(nullptr);
  Fill(L, 1, {"a", "", "b"});
  L.SetColumnCheckMode(1, cmBox);
  EXPECT_EQ(StoredCellLine(L, 1, 1), " a");
  EXPECT_EQ(StoredCellLine(L, 1, 2), "");
  EXPECT_EQ(StoredCellLine(L, 1, 3), " b");
  EXPECT_EQ(Column(L, 1), "a,,b");
  L.SetElemChecked(1, 2, true);  // an empty cell becomes the mark
  EXPECT_EQ(StoredCellLine(L, 1, 2), "X");
  L.SetElem(1, 2, "c");  // the mark stays
  EXPECT_TRUE(L.ElemChecked(1, 2));
  EXPECT_EQ(L.CountCheckedElemsInCol(1), 1);
  EXPECT_EQ(L.FirstCheckedElemInCol(1), 2);
  EXPECT_EQ(L.FirstCheckedElemInRow(2), 1);
  L.SetColumnCheckMode(1, cmNone);
  EXPECT_EQ(Column(L, 1), "a,c,b");
  EXPECT_EQ(L.FirstCheckedElemInCol(1), 0);
  EXPECT_FALSE(L.ElemChecked(1, 2));
}

// A radio column keeps at most one checked cell. A bulk check is refused while a bulk uncheck
// works, and SetIsCheckedColumn(true) turns the column into a box column.
TEST(TRLData, RadioColumns) {
  TRLData L(nullptr);
  Fill(L, 2, {"a", "x", "b", "y", "c", "z"});
  L.SetColumnCheckMode(2, cmRadio);
  EXPECT_FALSE(L.IsCheckedColumn(2));
  L.SetElemChecked(2, 1, true);
  L.SetElemChecked(2, 3, true);  // unchecks row 1 first
  EXPECT_FALSE(L.ElemChecked(2, 1));
  EXPECT_TRUE(L.ElemChecked(2, 3));
  EXPECT_EQ(L.CountCheckedElemsInCol(2), 1);
  L.SetAllCheckmarksOfCol(2, true);  // not for radio columns
  EXPECT_EQ(L.CountCheckedElemsInCol(2), 1);
  L.SetAllCheckmarksOfCol(2, false);
  EXPECT_EQ(L.CountCheckedElemsInCol(2), 0);
  L.SetIsCheckedColumn(2, true);
  EXPECT_EQ(L.ColumnCheckMode(2), cmBox);
  L.SetElemChecked(2, 1, true);
  L.SetColumnCheckMode(2, cmRadio);  // box to radio unchecks every cell
  EXPECT_EQ(L.CountCheckedElemsInCol(2), 0);
}

// The third argument of SetAllCheckmarksOfCol skips disabled rows, whereas
// InvertAllCheckmarksOfCol flips every row. So disabled row 3 ends checked and rows 1 and 2 end
// unchecked.
TEST(TRLData, BoxColumnBulkMarks) {
  TRLData L(nullptr);
  Fill(L, 1, {"a", "", "c"});
  L.SetColumnCheckMode(1, cmBox);
  L.SetRowAttrib(3, kRLRowDisabled);
  L.SetAllCheckmarksOfCol(1, true, true);  // enabled rows only
  EXPECT_TRUE(L.ElemChecked(1, 1));
  EXPECT_TRUE(L.ElemChecked(1, 2));
  EXPECT_FALSE(L.ElemChecked(1, 3));
  L.InvertAllCheckmarksOfCol(1);
  EXPECT_EQ(L.CountCheckedElemsInCol(1), 1);
  EXPECT_TRUE(L.ElemChecked(1, 3));
  L.SetNrOfRows(4);
  L.InvertAllCheckmarksOfCol(1);  // the new empty cell becomes checked
  EXPECT_TRUE(L.ElemChecked(1, 4));
  EXPECT_EQ(L.CountCheckedElemsInRow(4), 1);
}

TEST(TRLData, AFullCellKeepsItsLastCharacterInACheckColumn) {
  TRLData L(nullptr);
  L.SetNrOfRows(1);
  // A 255-byte text fills the cell. Switching to a box column and back must keep the final "y"
  // even though the stored form now also holds the mark.
  const std::string Full(254, 'x');
  L.SetElem(1, 1, Full + "y");
  L.SetColumnCheckMode(1, cmBox);
  EXPECT_EQ(L.Elem(1, 1), Full + "y");
  L.SetColumnCheckMode(1, cmNone);
  EXPECT_EQ(L.Elem(1, 1), Full + "y");
  L.SetElem(1, 1, std::string(254, 'x') + "\xC3\xA4");  // 256 bytes: the sequence goes whole
  EXPECT_EQ(L.Elem(1, 1), Full);
}

// Fill overwrites every text but keeps each cell's check state; row 2 of the box column was empty,
// so it stays unchecked.
TEST(TRLData, FillKeepsMarksAndEmptyCellsStayUnchecked) {
  TRLData L(nullptr);
  Fill(L, 2, {"a", "", "b", ""});
  L.SetColumnCheckMode(2, cmBox);
  L.SetElemChecked(2, 1, true);
  L.Fill("v");
  EXPECT_EQ(Column(L, 1), "v,v");
  EXPECT_EQ(Column(L, 2), "v,v");
  EXPECT_TRUE(L.ElemChecked(2, 1));
  EXPECT_FALSE(L.ElemChecked(2, 2));  // it was empty
}

TEST(TRLData, ColumnIndexAndNumbers) {
  TRLData L(nullptr);
  L.SetNrOfColumns(3);
  L.SetNrOfRows(3);
  L.SetHeader(1, "Name");
  L.SetHeader(2, "Name");
  L.SetHeader(3, "Surname");
  // Both lookups give the highest-numbered match. Without the flag, the two "Name" headers match
  // case-insensitively and column 2 wins. With it, "NAME" also matches "Surname", a header that
  // only contains the text.
  EXPECT_EQ(L.ColumnIndex("name", false), 2);
  EXPECT_EQ(L.ColumnIndex("NAME", true), 3);
  EXPECT_EQ(L.ColumnIndex("x", true), -1);
  L.SetElem(2, 1, " 3,5 ");
  // Surrounding spaces are ignored and a comma is read as the decimal point; an empty cell gives
  // 0.
  EXPECT_DOUBLE_EQ(L.AsNumber(2, 1), 3.5);
  EXPECT_EQ(L.AsNumber(2, 2), 0.0);
  L.SetElem(2, 3, "abc");
  EXPECT_THROW_MSG((void)L.AsNumber(2, 3), EVexaDStructError, "Class TRLData: invalid numeric string: [2,3]: abc");
  L.SetColumnCheckMode(2, cmBox);
  EXPECT_DOUBLE_EQ(L.AsNumber(2, 1), 3.5);
  // In a box column the number is read past the mark, but the error text quotes the stored form,
  // hence the extra space before "abc".
  EXPECT_THROW_MSG((void)L.AsNumber(2, 3), EVexaDStructError, "Class TRLData: invalid numeric string: [2,3]:  abc");
}

TEST(TRLData, LastRowAndColumnRemoved) {
  TRLData L(nullptr);
  Fill(L, 1, {"only"});
  // Column 0 holds a per-row key beside the visible columns.
  L.SetElem(0, 1, "key");
  L.SetRowAttrib(1, kRLRowSelected | kRLRowDisabled);
  // Removing the last row leaves zero rows, and regrowing then gives a cleared row instead of the
  // old text, key and attributes.
  L.RemoveRow(1);
  EXPECT_EQ(L.NrOfRows(), 0);
  L.SetNrOfRows(1);  // no text, key or mark comes back
  EXPECT_EQ(L.Elem(1, 1), "");
  EXPECT_EQ(L.Elem(0, 1), "");
  EXPECT_EQ(L.RowAttrib(1), 0);
  L.SetElem(1, 1, "x");
  L.SetHeader(1, "H");
  // The last column can go too, leaving zero columns, and a regrown column gets its default header
  // back.
  L.RemoveColumn(1);
  EXPECT_EQ(L.NrOfColumns(), 0);
  EXPECT_EQ(L.Elem(1, 1), "");
  L.SetNrOfColumns(1);
  EXPECT_EQ(L.Header(1), "C-1");
  EXPECT_EQ(L.Elem(1, 1), "");
  // NrOfRows := 0 also clears the row that stays in the store
  L.SetElem(1, 1, "y");
  L.SetRowAttrib(1, kRLRowSelected);
  L.SetNrOfRows(0);
  L.SetNrOfRows(1);
  EXPECT_EQ(L.Elem(1, 1), "");
  EXPECT_EQ(L.RowAttrib(1), 0);
}

TEST(TRLData, StructureOperations) {
  TRLData L(nullptr);
  Fill(L, 2, {"a", "1", "b", "2", "c", "3"});
  L.SetColumnFormat(2, "[i]");
  L.SetColumnCheckMode(2, cmBox);
  // Inserting at 2 adds an unnamed empty column and shifts the old column 2, with its header,
  // format and check mode, to column 3.
  L.InsertColumn(2);
  EXPECT_EQ(L.NrOfColumns(), 3);
  EXPECT_EQ(L.Header(2), "");
  EXPECT_EQ(L.Header(3), "C-2");
  EXPECT_EQ(L.ColumnFormat(3), "[i]");
  EXPECT_EQ(L.ColumnCheckMode(3), cmBox);
  EXPECT_EQ(Column(L, 3), "1,2,3");
  L.Sort(1, -1, false);  // c b a
  L.InsertRow(2);        // commits: c, "", b, a
  EXPECT_EQ(Column(L, 1), "c,,b,a");
  // UnSort has nothing to undo because InsertRow made the sorted order the stored one.
  L.UnSort();
  EXPECT_EQ(Column(L, 1), "c,,b,a");
  L.RemoveColumn(2);
  EXPECT_EQ(L.Header(2), "C-2");
  // CopyRow overwrites row 2 with row 1 in every column.
  L.CopyRow(1, 2);
  EXPECT_EQ(Column(L, 1), "c,c,b,a");
  EXPECT_EQ(Column(L, 2), "3,3,2,1");
  L.InsertColumn(0);   // outside: nothing
  // Row 5 of a four-row list is outside too, so the count stays 4.
  L.InsertRow(5);
  EXPECT_EQ(L.NrOfRows(), 4);
}

TEST(TRLData, RemoveEmptyRowsEqualsRemovingThemOneByOne) {
  // A fixed seed keeps the 50 random lists reproducible. Rows run from 0 to 8, and each cell, key
  // column 0 included, is filled with a chance of 1 in 4.
  std::mt19937 Gen(7);
  for (int Trial = 0; Trial < 50; ++Trial) {
    const int Rows = Trial % 9;
    TRLData A(nullptr), B(nullptr);
    A.SetNrOfColumns(2);
    A.SetNrOfRows(Rows);
    for (int r = 1; r <= Rows; ++r) {
      for (int c = 0; c <= 2; ++c) {
        if (Gen() % 4 == 0) A.SetElem(c, r, std::to_string(r * 10 + c));
      }
      A.SetRowAttrib(r, uint8_t(r));
    }
    // Half the trials sort first, so removal must also work through a displayed order that differs
    // from the stored one.
    if (Gen() % 2) A.Sort(1, 2, false, true);
    B.Assign(A);
    A.RemoveEmptyRows();
    // Going from the last row down keeps the numbers of the rows not yet visited valid after each
    // RemoveRow.
    for (int r = B.NrOfRows(); r >= 1; --r) {  // the literal reading: last to first
      bool Empty = true;
      // A row is empty only when column 0 and every visible column are empty; its attribute does
      // not count.
      for (int c = 0; c <= B.NrOfColumns(); ++c) Empty = Empty && B.Elem(c, r).empty();
      if (Empty) B.RemoveRow(r);
    }
    ASSERT_EQ(A.NrOfRows(), B.NrOfRows()) << Trial;
    for (int r = 1; r <= A.NrOfRows(); ++r) {
      EXPECT_EQ(A.RowAttrib(r), B.RowAttrib(r));
      for (int c = 0; c <= 2; ++c) EXPECT_EQ(A.Elem(c, r), B.Elem(c, r)) << Trial;
    }
  }
}

TEST(TRLData, TwoKeySortAndTheViewsHooks) {
  TRLData L(nullptr);
  Fill(L, 2, {"b", "2", "a", "9", "B", "1", "a", "3"});
  L.SetRowAttrib(1, kRLRowSelected);
  std::vector<std::pair<int, int>> Exchanges;
  // The hook reports the list as sender and the two row numbers of each exchange the sort makes.
  L.OnBeforeSortExchange = [&](TObject* Sender, int32_t r1, int32_t r2) {
    EXPECT_EQ(Sender, &L);
    Exchanges.emplace_back(r1, r2);
  };
  L.Sort(1, 2, true, false);  // a9 a3 B1 b2 (b and B equal when folded: B < b by bytes)
  EXPECT_EQ(Column(L, 1) + "|" + Column(L, 2), "a,a,B,b|9,3,1,2");
  EXPECT_EQ(L.LastSortColumn(), 1);
  EXPECT_EQ(L.LastSortColumnSec(), 2);
  EXPECT_FALSE(L.LastSortOrderSec());
  EXPECT_FALSE(Exchanges.empty());
  EXPECT_EQ(L.RowAttrib(4), kRLRowSelected);  // the selection follows its record
  // SortOrder(4) = 1 says that displayed row 4 holds stored row 1.
  EXPECT_EQ(L.SortOrder(4), 1);
  L.Sort(1, 2, false);  // descending, ties ascending by the second key
  EXPECT_EQ(Column(L, 2), "2,1,3,9");
  L.Sort(7, 1, true);   // outside: nothing
  EXPECT_EQ(L.LastSortColumn(), 1);
  L.SetSortOrder(1, 2);
  EXPECT_EQ(L.SortOrder(1), 2);
  L.UnSort();
  // UnSort restores the stored order b2, a9, B1, a3 and forgets both sort keys.
  EXPECT_EQ(Column(L, 1), "b,a,B,a");
  EXPECT_EQ(L.LastSortColumn(), -1);
  EXPECT_EQ(L.LastSortColumnSec(), -1);
  // enabled rows first (the view's SortEnabledState)
  L.SetRowAttrib(2, kRLRowDisabled);
  // The comparator gets row numbers and reads their attributes. The result b2, B1, a3, a9 shows
  // disabled row 2 moved last while the enabled rows keep their relative order.
  L.SortRows([&](int32_t x, int32_t y) { return (L.RowAttrib(x) & kRLRowDisabled) < (L.RowAttrib(y) & kRLRowDisabled); });
  EXPECT_EQ(Column(L, 2), "2,1,3,9");
}

TEST(TRLData, AssignCopiesTheStoredOrderOnce) {
  TRLData A(nullptr), B(nullptr);
  Fill(A, 2, {"c", "1", "a", "2", "b", "3"});
  A.SetElem(0, 2, "key");
  A.SetRowAttrib(3, kRLRowDisabled);
  A.SetHeader(2, "N");
  A.SetColumnFormat(1, "[s]");
  A.SetColumnCheckMode(2, cmBox);
  A.SetComment("c");
  A.SetDataID("id");
  // A is sorted ascending to a, b, c over the stored order c, a, b before it is copied.
  A.Sort(1, -1, true);
  A.SetSortToggle(false);
  B.Assign(A);
  // B shows the sorted order, and the key of stored row 2 and the attribute of stored row 3 follow
  // their records to rows 1 and 2.
  EXPECT_EQ(Column(B, 1), "a,b,c");
  EXPECT_EQ(Column(B, 0), "key,,");
  EXPECT_EQ(B.RowAttrib(2), kRLRowDisabled);
  EXPECT_EQ(B.Header(2), "N");
  EXPECT_EQ(B.ColumnFormat(1), "[s]");
  EXPECT_EQ(B.ColumnCheckMode(2), cmBox);
  EXPECT_EQ(B.Comment(), "c");
  EXPECT_EQ(B.DataID(), "id");
  EXPECT_EQ(B.LastSortColumn(), 1);
  EXPECT_FALSE(B.SortToggle());
  // UnSort in B gives back A's stored order, so both orders were copied.
  B.UnSort();
  EXPECT_EQ(Column(B, 1), "c,a,b");
  TPersistent Other;
  EXPECT_THROW(B.Assign(Other), EConvertError);
}

TEST(TRLData, RefusedMemoryChangesNothing) {
  TComponent Owner(nullptr);
  // The owner frees the list, and the list's name appears in the error messages.
  auto* L = new TRLData(&Owner);
  L->SetName("RL1");
  Fill(*L, 2, {"a", "b"});
  // The limit caps the heap the list may take; a limit of 0 lifts it, which is how Big is built.
  SetStorageLimit(2048);
  EXPECT_THROW_MSG(L->SetNrOfColumns(100000), EVexaRLDataError, "Component \"RL1\": not enough memory on heap");
  EXPECT_THROW_MSG(L->SetNrOfRows(100000), EVexaRLDataError, "Component \"RL1\": not enough memory on heap");
  TRLData Big(nullptr);
  SetStorageLimit(0);
  Big.SetNrOfColumns(10);
  Big.SetNrOfRows(100);
  SetStorageLimit(2048);
  EXPECT_THROW_MSG(L->Assign(Big), EVexaRLDataError, "Component \"RL1\": not enough memory on heap");
  SetStorageLimit(0);
  // After the three refused calls the list still has its old size, texts and headers.
  EXPECT_EQ(L->NrOfColumns(), 2);
  EXPECT_EQ(L->NrOfRows(), 1);
  EXPECT_EQ(L->Elem(2, 1), "b");
  EXPECT_EQ(L->Header(2), "C-2");
}

TEST(TRLData, OneChangeNotificationPerCall) {
  TRLData L(nullptr);
  std::string Events;
  L.OnChange = [&](TObject*) { Events += 'C'; };
  L.SetNrOfColumns(3);
  L.SetNrOfRows(20);
  L.Fill("x");
  L.SetColumnCheckMode(2, cmBox);
  L.Sort(1, 2, true);
  L.RemoveEmptyRows();
  L.Clear();
  // Seven calls give one notification each, however many cells they touch.
  EXPECT_EQ(Events, "CCCCCCC");
  // 20 rows of four cells each, one more cell than the three columns.
  EXPECT_EQ(L.ReportCellCount(), 20 * 4);
  EXPECT_EQ(L.ReportStep(), 1);
  // Clear resets headers and check modes but keeps the row count.
  EXPECT_EQ(L.Header(2), "C-2");
  EXPECT_EQ(L.ColumnCheckMode(2), cmNone);
  EXPECT_EQ(L.NrOfRows(), 20);
}

TEST(TRLData, PaddedAndSeparatedClipboardText) {
  TRLData L(nullptr);
  Fill(L, 2, {"x", "y"});
  L.SetHeader(1, "A");
  L.SetHeader(2, "BB");
  // All-zero bounds take the whole list. With padding, each column is as wide as its widest text
  // plus one space, and a blank line follows the header line.
  L.CopyToClipBoard(0, 0, 0, 0, true, false);
  EXPECT_EQ(Clipboard().AsText(), "A BB \n\nx y  \n");
  L.CopyToClipBoard(2, 1, 1, 1, true, true);  // reversed columns exchanged
  EXPECT_EQ(Clipboard().AsText(), "A\tBB\n\nx\ty\n");
  // A string argument is written between cells as it stands, with no padding.
  L.CopyToClipBoard(1, 1, 2, 1, false, std::string(" | "));
  EXPECT_EQ(Clipboard().AsText(), "x | y\n");
  L.SetElem(1, 1, "\xC3\xA4\xC3\xA4");  // two code points, four bytes
  // Padding counts code points, so the four-byte "ää" is two wide; rows past the end are clipped
  // to row 1.
  L.CopyToClipBoard(1, 1, 2, 9, false, false);
  EXPECT_EQ(Clipboard().AsText(), "\xC3\xA4\xC3\xA4 y \n");
  L.SetNrOfRows(0);
  // With no rows, the header line and the blank line remain; without headers, the text is empty.
  L.CopyToClipBoard(0, 0, 0, 0, true, true);
  EXPECT_EQ(Clipboard().AsText(), "A\tBB\n\n");
  L.CopyToClipBoard(0, 0, 0, 0, false, true);
  EXPECT_EQ(Clipboard().AsText(), "");
}

}  // namespace
}  // namespace vexa
