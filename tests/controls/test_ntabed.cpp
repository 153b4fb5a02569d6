// TNTabEd: layout, the table it edits (own or supplied), cell texts,
// precisions, sizes, structure, marks, events and allocation failures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "NTabEdTest.h"
#include "foundation/Vexa_storage.h"
#include "platform/graphics/Vexa_resources.h"

namespace vexa::testing {
namespace {

// NaN and infinity serve both as cell values and as range bounds.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(NTabEdTest, StartsWithTheGridsDefaultsLessTheHeaders) {
  // With the defaults, the editor's own table has 3 columns and 4 rows.
  Make();
  ASSERT_NE(Ed->Data(), nullptr);
  EXPECT_EQ(Ed->NrOfColumns(), 3);
  EXPECT_EQ(Ed->NrOfRows(), 4);
  // The grid adds two fixed columns and one fixed row to the table's 3 x 4.
  EXPECT_EQ(Ed->ColCount(), 5);
  EXPECT_EQ(Ed->RowCount(), 5);
  EXPECT_EQ(Ed->FixedCols(), 2);
  EXPECT_EQ(Ed->FixedRows(), 1);
  EXPECT_EQ(Ed->ColWidths(0), 80);
  // Column 0 is the header column and column -1 the attribute column, as the AutoColWidth checks
  // in SizesFitTheTexts show.
  EXPECT_EQ(Ed->ColWidths(-1), 32);
  EXPECT_EQ(Ed->DefaultRowHeight(), 24);
  for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(Ed->Precision(c), 3);
  EXPECT_EQ(Ed->Elem(2, 3), 0);
  // A zero value shows with the default three decimals.
  EXPECT_EQ(Ed->CellText(2, 3), "0.000");
  EXPECT_TRUE(Ed->AutoAdvance());
  EXPECT_TRUE(Ed->AttribRowVisible());
  EXPECT_FALSE(Ed->AttribColVisible());
  EXPECT_EQ(Ed->ColorNormal(), 0x002000u);
  EXPECT_EQ(Ed->ColorMarkedBoth(), 0xCC00BBu);
  EXPECT_EQ(Ed->PopupDMask(), -1);
  EXPECT_EQ(Ed->CurrentCol(), 1);
  EXPECT_EQ(Ed->CurrentRow(), 1);
  ASSERT_NE(Ed->FindComponent("PopupDTAction"), nullptr);
  // DataPopup returns the component registered under that name.
  EXPECT_EQ(&Ed->DataPopup(), Ed->FindComponent("PopupDTAction"));
  EXPECT_NE(Ed->DataPopup().ItemByName("U2It4"), nullptr);
  EXPECT_NE(Ed->HeaderPopup().ItemByName("HIt5"), nullptr);
}

TEST_F(NTabEdTest, AttributeLinesMoveTheDataAndKeepSizesWithTheirLines) {
  Make();
  // These sizes are set by table index, before the attribute lines change.
  Ed->SetColWidths(2, 101);
  Ed->SetRowHeights(3, 31);
  Ed->SetColWidths(-1, 40);
  Ed->SetSelection({2, 3, 3, 4});
  // Showing the attribute column adds a fixed row. RowHeights(3) stays 31 because heights stay
  // with table row 3.
  Ed->SetAttribColVisible(true);
  EXPECT_EQ(Ed->FixedRows(), 2);
  EXPECT_EQ(Ed->RowCount(), 6);
  EXPECT_EQ(Ed->RowHeights(3), 31);
  EXPECT_EQ(Ed->RowHeights(-1), 24);
  // Hiding the attribute row removes a fixed column. Width 101 stays with table column 2, and the
  // selection is unchanged.
  Ed->SetAttribRowVisible(false);
  EXPECT_EQ(Ed->FixedCols(), 1);
  EXPECT_EQ(Ed->ColCount(), 4);
  EXPECT_EQ(Ed->ColWidths(2), 101);
  EXPECT_EQ(Ed->ColWidths(-1), 40);  // kept while hidden
  EXPECT_EQ(Ed->Selection(), (TGridRect{2, 3, 3, 4}));
  Ed->SetAttribRowVisible(true);
  EXPECT_EQ(Ed->ColWidths(-1), 40);
  EXPECT_EQ(Ed->ColWidths(2), 101);
  EXPECT_EQ(Ed->Selection(), (TGridRect{2, 3, 3, 4}));
}

TEST_F(NTabEdTest, CellTexts) {
  Make();
  TDataTable& t = *Ed->Data();
  // Resizes to 4 columns by 3 rows, so column 4 is new and receives the nominal IDs.
  Ed->Redimension(4, 3);
  // IDs follow the order they are added, with "red" first, so value 1 shows "green".
  t.AddNominalID(4, "red");
  t.AddNominalID(4, "green");
  t.SetMScaleType(3, stOrdinal);
  // csEmpty shows nothing and csNoNumber shows "-nan-" whatever is stored. Large or small values
  // switch to exponent form. Nominal values without an ID and ordinal values print unrounded,
  // after their scale prefix.
  const struct {
    int32_t c, r;
    double Value;
    uint8_t State;
    int32_t Precision;
    const char* Text;
  } cases[] = {
      {1, 1, 5, csEmpty, 2, ""},
      {1, 2, 5, csNoNumber, 2, "-nan-"},
      {1, 3, 1234.5, 0, 2, "1234.50"},
      {2, 1, 12345678.9, 0, 2, " 1.2E+07"},
      {2, 2, 0.4, 0, 0, " 4.0E-01"},
      {2, 3, kNaN, 0, 3, "NAN"},
      {1, 1, -kInf, 0, 3, "-INF"},
      {4, 1, 1, 0, 3, "green"},
      {4, 2, 200, 0, 3, "nominal:200"},
      {4, 3, kNaN, 0, 3, "nominal:NAN"},
      {3, 1, 0, 0, 3, "ordinal:0"},
      {3, 2, -kInf, 0, 3, "ordinal:-INF"},
      {3, 3, 1e300, 0, 3, "ordinal:1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
  };
  // Each case sets value, state and precision, so state 0 on (1, 1) clears the earlier csEmpty.
  for (const auto& c : cases) {
    t.NumericData()->SetElem(c.c, c.r, c.Value);
    t.SetCellState(c.c, c.r, c.State);
    Ed->SetPrecision(c.c, c.Precision);
    EXPECT_EQ(Ed->CellText(c.c, c.r), c.Text) << c.c << "," << c.r;
  }
  // Painting, editing and sizing these cells is safe.
  Shot();
  // Sizing copes with the 300-digit text of cell (3, 3).
  EXPECT_GE(Ed->AutoColWidth(3, true, 0), 4);
  Ed->SetNumWidth(21);  // ignored
  // Values outside the accepted range leave the width at 1.
  EXPECT_EQ(Ed->NumWidth(), 1);
  Ed->SetNumWidth(0);
  EXPECT_EQ(Ed->NumWidth(), 1);
  Ed->SetNumWidth(20);
  // With a width of 20, the exponent form shows 20 significant digits and exposes the binary value
  // of 12345678.9.
  EXPECT_EQ(Ed->CellText(2, 1), " 1.2345678900000000373E+07");
}

TEST_F(NTabEdTest, PrecisionSetters) {
  Make();
  TEventRecorder rec;
  Record(rec);
  const struct {
    int32_t In, Read;
  } cases[] = {{0, 0}, {8, 8}, {10, 10}, {11, 10}, {254, 10}, {255, 255}, {-1, 255}, {-100, 255}};
  // Reads clamp 11 .. 254 to 10 and every negative value to 255. The values 0 .. 10 and 255 read
  // back as given.
  for (const auto& c : cases) {
    Ed->SetDecPlaces(1, c.In);
    EXPECT_EQ(Ed->Precision(1), c.Read) << c.In;
    Ed->SetPrecision(2, Ed->Precision(1));  // writing back what was read changes nothing
    EXPECT_EQ(Ed->Precision(2), c.Read);
  }
  // Each of the 16 setter calls fires one L, even when the value does not change.
  EXPECT_EQ(rec.Text(), std::string(16, 'L'));
  // Columns 0 and 4 lie outside the range 1 .. 3.
  Ed->SetDecPlaces(0, 3);  // outside: nothing
  Ed->SetDecPlaces(4, 3);
  EXPECT_EQ(rec.Text(), std::string(16, 'L'));
}

TEST_F(NTabEdTest, NewColumnsCopyTheLastPrecisionAndWidth) {
  Make();
  Ed->SetPrecision(3, 1);
  Ed->SetColWidths(3, 77);
  TEventRecorder rec;
  Record(rec);
  // Fires one U for the resize; the new columns 4 and 5 take column 3's precision and width.
  Ed->SetNrOfColumns(5);
  EXPECT_EQ(rec.Text(), "U");
  EXPECT_EQ(Ed->Precision(5), 1);
  EXPECT_EQ(Ed->ColWidths(5), 77);
  EXPECT_EQ(Ed->ColCount(), 7);
  // A resize made on the table itself is followed too.
  rec.Clear();
  // Resizing the table directly fires the editor's U as well.
  Ed->Data()->SetNrCols(6);
  EXPECT_EQ(rec.Text(), "U");
  EXPECT_EQ(Ed->Precision(6), 1);
  EXPECT_EQ(Ed->ColCount(), 8);
  Ed->Redimension(2, 10);
  EXPECT_EQ(Ed->RowCount(), 11);
  EXPECT_EQ(Ed->ColCount(), 4);
  // Zero columns and a negative row count are ignored.
  Ed->Redimension(0, 5);  // ignored
  Ed->SetNrOfRows(-1);
  EXPECT_EQ(Ed->NrOfRows(), 10);
  EXPECT_EQ(Ed->NrOfColumns(), 2);
}

TEST_F(NTabEdTest, InsertionsKeepPrecisionsAndSizesWithTheirLines) {
  Make();
  Ed->SetPrecision(1, 0);
  Ed->SetPrecision(2, 5);
  Ed->SetPrecision(3, 7);
  Ed->SetColWidths(2, 90);
  Ed->SetRowHeights(2, 40);
  TEventRecorder rec;
  Record(rec);
  // Inserting at column 2 shifts the old columns 2 and 3 to 3 and 4. The new column copies column
  // 1's precision 0.
  Ed->InsertColumn(2);
  Ed->InsertRow(1);
  EXPECT_EQ(rec.Text(), "UU");
  EXPECT_EQ(Ed->NrOfColumns(), 4);
  EXPECT_EQ(Ed->Precision(1), 0);
  EXPECT_EQ(Ed->Precision(2), 0);  // copies its left neighbour
  EXPECT_EQ(Ed->Precision(3), 5);
  EXPECT_EQ(Ed->Precision(4), 7);
  EXPECT_EQ(Ed->ColWidths(3), 90);
  // Width 90 moved with its column to column 3, and height 40 moved with its row to row 3.
  EXPECT_EQ(Ed->RowHeights(3), 40);
  // The precisions are now 0, 0, 0, 5, 7.
  Ed->InsertColumn(1);
  EXPECT_EQ(Ed->Precision(1), 0);  // the first copies the old first
  // Valid positions run 1 .. count + 1, which is 1 .. 6 here.
  Ed->InsertColumn(7);             // outside 1 .. count + 1: nothing
  EXPECT_EQ(Ed->NrOfColumns(), 5);
  rec.Clear();
  // Removal shifts the lines back: precisions become 0, 0, 5, 7, width 90 is on column 3, and
  // height 40 is on row 2.
  Ed->RemoveColumn(1);
  Ed->RemoveRow(1);
  EXPECT_EQ(rec.Text(), "UU");
  EXPECT_EQ(Ed->Precision(3), 5);
  EXPECT_EQ(Ed->ColWidths(3), 90);
  EXPECT_EQ(Ed->RowHeights(2), 40);
  // Mirroring reverses the precisions to 7, 5, 0, 0.
  Ed->MirrorColumns();
  EXPECT_EQ(Ed->Precision(1), 7);
  Ed->Redimension(1, 1);
  rec.Clear();
  // With one column and one row left, both removals do nothing and fire nothing.
  Ed->RemoveColumn(1);  // the last one stays
  Ed->RemoveRow(1);
  EXPECT_EQ(rec.Text(), "");
}

TEST_F(NTabEdTest, MarksThroughTheTable) {
  Make();
  TEventRecorder rec;
  Record(rec);
  // Sets an A mark and a B mark on (2, 3) and a B mark on (1, 1); each call fires M.
  Ed->SetElemMarkedA(2, 3, true);
  Ed->SetElemMarkedB(2, 3, true);
  Ed->SetElemMarkedB(1, 1, true);
  EXPECT_EQ(rec.Text(), "MMM");
  // Row 3 and column 2 contain a mark, and row 2 has none.
  EXPECT_TRUE(Ed->IfRowMarked(3));
  EXPECT_FALSE(Ed->IfRowMarked(2));
  EXPECT_TRUE(Ed->IfColumnMarked(2));
  EXPECT_TRUE(Ed->IfAnyMarked());
  EXPECT_EQ(Ed->NrOfMarkedDataA(), 1);
  EXPECT_EQ(Ed->NrOfMarkedDataB(), 2);
  // Swapping A and B marks leaves 2 A marks.
  Ed->ExchangeMarkings();
  EXPECT_EQ(Ed->NrOfMarkedDataA(), 2);
  Ed->MarkAllElemsB();
  // 12 = 3 columns x 4 rows.
  EXPECT_EQ(Ed->NrOfMarkedDataB(), 12);
  rec.Clear();
  Ed->UnMarkAllElems();
  EXPECT_FALSE(Ed->IfAnyMarked());
  // After the unmarking, InvertCellStates(csEmpty) leaves cell (3, 4) empty.
  Ed->InvertCellStates(csEmpty);
  EXPECT_TRUE(Ed->IsEmpty(3, 4));
  EXPECT_EQ(rec.Text(), "MME");
  // Columns 0 and 4 lie outside the table's 3 columns.
  Ed->SetElemMarkedA(0, 1, true);  // outside: nothing
  Ed->SetElemMarkedA(4, 1, true);
  EXPECT_EQ(rec.Text(), "MME");
  Ed->SetCellState(1, 1, 0x12);  // stored as given
  EXPECT_EQ(Ed->CellState(1, 1), 0x12);
  EXPECT_EQ(rec.Text(), "MMEM");
  Ed->Data()->NumericData()->SetElem(1, 2, 4);
  Ed->SetCellState(1, 2, csMark1);
  // Only (1, 2) carries csMark1, so one cell receives 9 and the count is 1.
  EXPECT_EQ(Ed->FillMarkedCells(9, csMark1), 1);
  EXPECT_EQ(Ed->Elem(1, 2), 9);
}

TEST_F(NTabEdTest, ValueRangeRules) {
  Make();
  const struct {
    double Low, High, Value, Stored;
  } cases[] = {
      {0, 10, 12, 10},     {0, 10, -3, 0},      {10, 0, 12, 10},  // reversed: exchanged
      {0, 0, 1e300, 1e300},                                       // inactive
      {kNaN, 5, -7, -7},   {kNaN, 5, 8, 5},     {2, kNaN, 1, 2},   // NaN bounds ignored
  };
  // Each case sets the low bound, then the high bound. Reversed bounds act as 0 .. 10, equal
  // bounds 0 .. 0 switch the check off, and a NaN bound leaves only the other bound active.
  for (const auto& c : cases) {
    Ed->SetVRangeLow(c.Low);
    Ed->SetVRangeHigh(c.High);
    Ed->SetElem(1, 1, c.Value);
    EXPECT_EQ(Ed->Elem(1, 1), c.Stored) << c.Low << ".." << c.High << " " << c.Value;
  }
  Ed->SetVRangeLow(0);
  Ed->SetVRangeHigh(10);
  Ed->SetElem(1, 1, kNaN);  // passes unclamped
  EXPECT_TRUE(std::isnan(Ed->Elem(1, 1)));
}

TEST_F(NTabEdTest, SizesFitTheTexts) {
  Make();
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(Ed->Font());
  // The height of a sample with ascenders, descenders and accents is the reference for the row
  // rules.
  const int32_t textHeight = canvas.TextHeight("9GMgÜ$§[{|");
  // The row height is the sample height plus 5, and the call also applies it.
  EXPECT_EQ(Ed->AutoRowHeight(2, 3), textHeight + 5);
  EXPECT_EQ(Ed->RowHeights(2), textHeight + 5);
  // The fallback for this case is 8.
  EXPECT_EQ(Ed->AutoRowHeight(1, INT32_MAX), 8);  // the sum leaves the int32 range
  Ed->Data()->SetColName(2, "a rather long column name");
  Ed->SetElem(2, 3, -123456.75);
  // With headers, the long column name decides the width: its text width plus 8.
  EXPECT_EQ(Ed->AutoColWidth(2, true, 0), canvas.TextWidth("a rather long column name") + 8);
  // Without headers, the value at three decimals decides, and the third argument's 1 is added to
  // the margin of 8.
  EXPECT_EQ(Ed->AutoColWidth(2, false, 1), canvas.TextWidth("-123456.750") + 9);
  EXPECT_EQ(Ed->ColWidths(2), canvas.TextWidth("-123456.750") + 9);
  // Column 0 is measured with "999:9999"; column -1 is measured with "Attrib", or with "255" when
  // headers are left out.
  EXPECT_EQ(Ed->AutoColWidth(0, true, 0), canvas.TextWidth("999:9999") + 8);
  EXPECT_EQ(Ed->AutoColWidth(-1, true, 0), canvas.TextWidth("Attrib") + 8);
  EXPECT_EQ(Ed->AutoColWidth(-1, false, 0), canvas.TextWidth("255") + 8);
  // A third argument out of range gives the minimum width, 4.
  EXPECT_EQ(Ed->AutoColWidth(1, false, INT32_MAX), 4);
  EXPECT_EQ(Ed->AutoColWidth(1, false, -1000), 4);
  Ed->SetElem(3, 1, kNaN);
  Ed->Data()->SetMScaleType(3, stNominal);
  Ed->SetElem(3, 2, 1e300);
  // The nominal column's 1e300 prints unrounded, far wider than "nominal:1000".
  EXPECT_GT(Ed->AutoColWidth(3, false, 0), canvas.TextWidth("nominal:1000"));
}

TEST_F(NTabEdTest, OptimizeRowHeightFollowsTheFont) {
  Make();
  Ed->SetOptimizeRowHeight(true);
  Shot();
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(Ed->Font());
  // After a paint, the default height is the sample height plus 4, one less than AutoRowHeight's
  // margin.
  EXPECT_EQ(Ed->DefaultRowHeight(), canvas.TextHeight("9GMgÜ$§[{|") + 4);
}

TEST_F(NTabEdTest, SuppliedTableIsFollowedChainedAndGivenBack) {
  Make();
  TEventRecorder app;
  // A table the editor does not own, 6 columns by 2 rows, with its own handlers recording c and r.
  auto table = std::make_unique<TDataTable>(nullptr);
  table->Resize(6, 2);
  table->OnChange = [&app](TObject*) { app.Add('c'); };
  table->OnResize = [&app](TObject*, int32_t, int32_t, int32_t, int32_t) { app.Add('r'); };
  Ed->SetPrecision(3, 1);
  TEventRecorder rec;
  Record(rec);
  // The editor follows the table: 6 columns plus 2 fixed columns make 8.
  Ed->AssignAnotherDataMatrix(table.get());
  EXPECT_EQ(Ed->Data(), table.get());
  EXPECT_EQ(rec.Text(), "U");
  EXPECT_EQ(Ed->NrOfColumns(), 6);
  EXPECT_EQ(Ed->ColCount(), 8);
  EXPECT_EQ(Ed->Precision(6), 1);  // new columns copy the last precision
  rec.Clear();
  table->SetElem(1, 1, 5);  // the table's own event fires twice, each chained
  EXPECT_EQ(app.Text(), "cc");
  EXPECT_EQ(rec.Text(), "CC");
  Ed->SetElem(1, 2, 6);  // the editor's operation: one event of the editor
  EXPECT_EQ(rec.Text(), "CCC");
  // The table's own handler still sees both of the table's change events.
  EXPECT_EQ(app.Text(), "cccc");
  // Rows follow the table's resize, and the application's OnResize runs.
  table->SetNrRows(3);
  EXPECT_EQ(Ed->RowCount(), 4);
  EXPECT_EQ(app.Text(), "ccccr");
  // Released: the application's handlers are back.
  Ed->AssignAnotherDataMatrix(nullptr);
  EXPECT_EQ(Ed->NrOfColumns(), 3);
  app.Clear();
  table->SetElem(1, 1, 7);
  EXPECT_EQ(app.Text(), "cc");
  // The supplied table freed first: the editor edits its own again.
  Ed->AssignAnotherDataMatrix(table.get());
  table.reset();
  EXPECT_NE(Ed->Data(), nullptr);
  EXPECT_EQ(Ed->NrOfColumns(), 3);
  Shot();
}

// Here the editor is destroyed while a table is still assigned.
TEST_F(NTabEdTest, EditorFreedFirstGivesTheHandlersBack) {
  TDataTable table(nullptr);
  int calls = 0;
  table.OnChange = [&calls](TObject*) { ++calls; };
  {
    TNTabEd ed(nullptr);
    ed.AssignAnotherDataMatrix(&table);
    table.SetElem(1, 1, 2);
    // Each SetElem fires OnChange twice, and the chained editor does not stop the application's
    // handler.
    EXPECT_EQ(calls, 2);
  }
  table.SetElem(1, 1, 3);
  // Once the editor is gone, the application's handler runs as before and OnResize is still unset.
  EXPECT_EQ(calls, 4);
  ASSERT_TRUE(table.OnChange);
  EXPECT_FALSE(table.OnResize);
}

TEST_F(NTabEdTest, AllocationFailuresRaiseTheMessagesWithNothingChanged) {
  Make();
  Ed->SetName("Grid1");
  Ed->Redimension(3, 5);
  Ed->SetElem(2, 2, 4.5);
  // Limits storage, so the large sizes below fail to allocate.
  SetStorageLimit(100000);
  EXPECT_THROW_MSG(Ed->Redimension(3, 1000000), EVexaNTabedError,
                   "Component \"Grid1\": not enough memory on heap");
  EXPECT_THROW_MSG(Ed->SetNrOfColumns(100000), EVexaNTabedError, "Component \"Grid1\": not enough memory on heap");
  EXPECT_THROW_MSG(Ed->SetNrOfRows(INT32_MAX), EVexaNTabedError, "Component \"Grid1\": not enough memory on heap");
  // After each failure, the dimensions and the content are as before.
  EXPECT_EQ(Ed->NrOfColumns(), 3);
  EXPECT_EQ(Ed->NrOfRows(), 5);
  EXPECT_EQ(Ed->RowCount(), 6);
  EXPECT_EQ(Ed->Elem(2, 2), 4.5);
  // 16 is too little even for a new editor, and the error names an empty component.
  SetStorageLimit(16);
  EXPECT_THROW_MSG(TNTabEd(nullptr), EVexaNTabedError,
                   "Component \"\": failed to initialize table editor (out of memory)");
  SetStorageLimit(0);
}

TEST_F(NTabEdTest, SortsMovePrecisionsOnlyWithTheEditorsHeaderSorts) {
  Make();
  TDataTable& t = *Ed->Data();
  // Column c holds 4 - c in row 1 (3, 2, 1), the name 'd' - c ('c', 'b', 'a') and precision c.
  for (int32_t c = 1; c <= 3; ++c) {
    t.SetElem(c, 1, 4 - c);
    t.SetColName(c, std::string(1, static_cast<char>('d' - c)));
    Ed->SetPrecision(c, c);
  }
  TEventRecorder rec;
  Record(rec);
  // Sorting the columns by row 1 ascending puts old column 3 first. Its precision 3 moves with it,
  // so column 3 now has precision 1.
  Ed->SortCols(1, true, 0, 0, 0, 0, true);
  // C for the data, then U for the structure.
  EXPECT_EQ(rec.Text(), "CU");
  EXPECT_EQ(Ed->Elem(1, 1), 1);
  EXPECT_EQ(Ed->Precision(1), 3);
  EXPECT_EQ(Ed->Precision(3), 1);
  EXPECT_FALSE(t.OnSortExchange);  // hooked only during the call
  // Reordering by name puts 'c', with precision 1, first again.
  Ed->SortColNames(false, 0, 0, 0, 0);
  EXPECT_EQ(Ed->Precision(1), 1);
  // A sort made on the table keeps the precisions by position.
  t.SortCols(1, true, 0, 0, 0, 0, true);
  EXPECT_EQ(Ed->Precision(1), 1);
  // 'c' is now the last column.
  EXPECT_EQ(Ed->FindColIndex("c"), 3);
  rec.Clear();
  Ed->SortRows(1, false, 0, 0, 0, 0, false);
  // Sorting rows only changes data, so no U fires.
  EXPECT_EQ(rec.Text(), "C");
}

TEST_F(NTabEdTest, TransfersFromAnotherEditor) {
  Make();
  TNTabEd other(nullptr);
  // A separate 2 x 2 editor serves as the source.
  other.Redimension(2, 2);
  other.SetPrecision(2, 6);
  other.SetElem(2, 2, 3.5);
  other.SetCellState(1, 1, csMark1);
  TEventRecorder rec;
  Record(rec);
  Ed->CopyContentsFrom(&other);
  // C for the copied data, then U for the new structure.
  EXPECT_EQ(rec.Text(), "CU");
  EXPECT_EQ(Ed->NrOfColumns(), 2);
  EXPECT_EQ(Ed->Precision(2), 6);
  EXPECT_EQ(Ed->Elem(2, 2), 3.5);
  // A null source raises nothing.
  Ed->CopyContentsFrom(nullptr);
  rec.Clear();
  other.SetCellState(2, 1, csMark2);
  // Both editors are 2 x 2, so the states copy and csMark2 reads as a B mark.
  EXPECT_TRUE(Ed->CopyCellStatesFrom(&other));
  EXPECT_TRUE(Ed->ElemMarkedB(2, 1));
  EXPECT_EQ(rec.Text(), "M");
  other.Redimension(3, 3);
  // The sizes differ once the source grows to 3 x 3, so nothing is copied and no event fires.
  EXPECT_FALSE(Ed->CopyCellStatesFrom(&other));
  EXPECT_FALSE(Ed->CopyCellStatesFrom(nullptr));
  EXPECT_EQ(rec.Text(), "M");
}

TEST_F(NTabEdTest, CheckBoxPicturesAreRegistered) {
  ASSERT_TRUE(BitmapResourceExists("CHECKEDBOX"));
  ASSERT_TRUE(BitmapResourceExists("EMPTYBOX"));
  TBitmap checked, empty;
  checked.LoadFromResourceName("CHECKEDBOX");
  empty.LoadFromResourceName("EMPTYBOX");
  EXPECT_EQ(checked.Width(), 16);
  EXPECT_EQ(checked.Height(), 16);
  // The checked box has more non-white pixels than the empty one.
  EXPECT_GT(PixelsNot(checked, clWhite).size(), PixelsNot(empty, clWhite).size());
  EXPECT_EQ(ColorAt(empty, 8, 8), clWhite);
  // The empty box's centre is white, and its border at x = 2 is 0x404040.
  EXPECT_EQ(ColorAt(empty, 2, 8), 0x404040u);
}

// ---------------------------------------------------------------- pictures

TEST_F(NTabEdTest, PaintsCellsHeadersMarksAndSelection) {
  // A 360 x 150 editor with names, a nominal ID, numbers, empty and no-number states, and marks on
  // (1, 3), (2, 3) and (3, 4).
  Make(360, 150);
  TDataTable& t = *Ed->Data();
  t.SetColName(1, "mass");
  t.SetColName(2, "site");
  t.SetRowName(2, "second");
  t.AddNominalID(2, "north");
  Ed->SetElem(1, 1, 3.25);
  Ed->SetElem(1, 2, 1e-7);
  Ed->SetPrecision(1, 2);
  Ed->SetElem(3, 1, 42);
  Ed->SetCellState(3, 2, csNoNumber);
  Ed->SetCellState(3, 3, csEmpty);
  Ed->SetElemMarkedA(1, 3, true);
  Ed->SetElemMarkedB(2, 3, true);
  Ed->SetElemMarkedA(3, 4, true);
  // Cell (3, 4) carries both marks and is drawn in ColorMarkedBoth's default, 0xCC00BB.
  Ed->SetElemMarkedB(3, 4, true);
  Ed->SetRowAttrib(1, 7);
  // The hook changes the text and background of cell (2, 4) only.
  Ed->OnBeforeRenderCell = [](TObject*, int32_t c, int32_t r, std::string& Text, TColor&, TColor& Back,
                              TFontStyles&) {
    if (c == 2 && r == 4) {
      Text = "hook";
      Back = clYellow;
    }
  };
  Ed->SetSelection({1, 1, 2, 2});
  const TBitmap& shot = Shot();
  // Selected cells have the range background; the hook's cell its own.
  const TRect selected = DataCell(2, 1);
  // Three pixels inside the bottom-right corner stay clear of the cell's lines.
  EXPECT_EQ(ColorAt(shot, selected.Right - 3, selected.Bottom - 3), 0xF8E8E0u);
  const TRect hooked = DataCell(2, 4);
  EXPECT_EQ(ColorAt(shot, hooked.Right - 3, hooked.Bottom - 3), clYellow);
  // The marks leave red, blue and 0xCC00BB pixels in the shot.
  EXPECT_FALSE(PixelsOf(shot, clRed).empty());
  EXPECT_FALSE(PixelsOf(shot, clBlue).empty());
  EXPECT_FALSE(PixelsOf(shot, 0xCC00BB).empty());
  ExpectMatchesPicture(shot, "ntabed/cells");
}

TEST_F(NTabEdTest, EmptyMessageBranchAndSuppressedPaint) {
  Make(200, 100);
  // While painting is suppressed, the shot holds only the background colour, even after a value
  // change.
  Ed->SetSuppressPaint(true);
  Ed->SetElem(1, 1, 5);
  const TBitmap& hidden = Shot();
  EXPECT_TRUE(PixelsNot(hidden, ColorToRGB(Ed->Color())).empty());  // only the background
  Ed->SetSuppressPaint(false);
  // Turning painting back on draws the cells again.
  EXPECT_FALSE(PixelsNot(Shot(), ColorToRGB(Ed->Color())).empty());
}

}  // namespace
}  // namespace vexa::testing
