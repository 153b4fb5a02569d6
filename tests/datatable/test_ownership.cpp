// Data table: the matrix of the values (owned, adopted, freed or resized by
// the application) and the copies between tables.

#include <gtest/gtest.h>

#include <memory>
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

// Adopting a null matrix is a no-op: the table keeps its own matrix, stays non-adopting and fires
// no event at all.
TEST(DataTableOwnership, AdoptNullptrDoesNothing) {
  TDataTable t(nullptr);
  FillDistinct(t, 2, 2);
  TMatrix* own = t.NumericData();
  TTableEvents ev(t);
  t.AssignAnotherDataMatrix(nullptr);
  EXPECT_EQ(t.NumericData(), own);
  EXPECT_FALSE(t.ExtMatAssigned());
  EXPECT_EQ(ev.Text, "");
}

// Handing the table its own matrix still runs the whole adoption path, including its events and a
// same-size resize recorded as 2, 3 → 2, 3. ExtMatAssigned stays false, so the table still treats
// the matrix as its own.
TEST(DataTableOwnership, AdoptOwnMatrixKeepsOwnership) {
  TDataTable t(nullptr);
  FillDistinct(t, 2, 3);
  TMatrix* own = t.NumericData();
  TTableEvents ev(t);
  t.AssignAnotherDataMatrix(own);
  EXPECT_EQ(t.NumericData(), own);
  EXPECT_FALSE(t.ExtMatAssigned());
  EXPECT_EQ(ev.Text, "RCUNAT");
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{2, 3, 2, 3}}));
  // Adoption resets the scale types, but the values survive unchanged.
  EXPECT_EQ(t.MScaleType(1), stInterval);  // every column becomes interval
  EXPECT_EQ(t.NumericData()->Elem(2, 3), 203.25);
  // A change made straight on the matrix adds one 'C', so the matrix is still hooked after being
  // adopted by its own table.
  own->SetElem(1, 1, 4);  // still hooked
  EXPECT_EQ(ev.Text, "RCUNATC");
}

// Both matrices are owned by form, not by the table, so form still counts them as its two
// components after the table is gone.
TEST(DataTableOwnership, AdoptApplicationMatrices) {
  TComponent form(nullptr);
  auto* m1 = new TMatrix(&form);
  auto* m2 = new TMatrix(&form);
  m1->Resize(3, 4);
  m1->SetElem(3, 4, 7);
  m2->Resize(2, 2);
  {
    TDataTable t(nullptr);
    FillDistinct(t, 2, 5);
    TTableEvents ev(t);
    // The table takes the adopted matrix's shape, going from 2 × 5 to 3 × 4, and records one
    // resize of 2, 5 → 3, 4.
    t.AssignAnotherDataMatrix(m1);
    EXPECT_EQ(t.NumericData(), m1);
    EXPECT_TRUE(t.ExtMatAssigned());
    EXPECT_EQ(t.NrOfColumns(), 3);
    EXPECT_EQ(t.NrOfRows(), 4);
    EXPECT_EQ(t.Elem(3, 4), 7.0);
    EXPECT_EQ(t.ColName(1), "col1");  // headers kept where the shapes overlap
    // Column 3 lies outside the old two columns, so it gets the default name C-n.
    EXPECT_EQ(t.ColName(3), "C-3");
    EXPECT_EQ(t.MScaleType(1), stInterval);
    EXPECT_EQ(ev.Text, "RCUNAT");
    EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{2, 5, 3, 4}}));
    m1->SetElem(1, 1, 2);
    EXPECT_EQ(ev.Text, "RCUNATC");
    // A second matrix: the first one is unhooked and stays alive, untouched.
    t.AssignAnotherDataMatrix(m2);
    // Adopting a second matrix leaves m1 with its shape and values and clears its three event
    // slots. Later changes and resizes of m1 no longer reach the table, which now follows the two
    // columns of m2.
    EXPECT_EQ(t.NumericData(), m2);
    EXPECT_EQ(m1->NrOfColumns(), 3);
    EXPECT_EQ(m1->Elem(3, 4), 7.0);
    EXPECT_FALSE(m1->OnChange);
    EXPECT_FALSE(m1->OnSortExchange);
    EXPECT_FALSE(m1->OnResize);
    ev.Text.clear();
    m1->SetElem(1, 1, 3);
    m1->Resize(5, 5);
    EXPECT_EQ(ev.Text, "");
    EXPECT_EQ(t.NrOfColumns(), 2);
  }
  // The table is gone: m2 is unhooked and alive.
  EXPECT_FALSE(m2->OnChange);
  // Destroying the table cleared m2's slots but did not free m2: form still holds both matrices.
  EXPECT_FALSE(m2->OnResize);
  m2->SetElem(1, 1, 1);
  EXPECT_EQ(form.ComponentCount(), 2);
}

// When an adopted matrix is deleted, the table makes a new matrix of its own with the same 3 × 2
// shape. Its values are zero rather than the 5s of the freed matrix, headers such as col1 survive,
// and a single change event is sent.
TEST(DataTableOwnership, AdoptedMatrixFreedFirst) {
  TDataTable t(nullptr);
  FillDistinct(t, 2, 2);
  auto* m = new TMatrix(nullptr);
  m->Resize(3, 2);
  m->Fill(5);
  t.AssignAnotherDataMatrix(m);
  TTableEvents ev(t);
  delete m;
  ASSERT_NE(t.NumericData(), nullptr);
  EXPECT_NE(t.NumericData(), m);
  EXPECT_FALSE(t.ExtMatAssigned());
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 3);
  EXPECT_EQ(t.NumericData()->NrOfRows(), 2);
  EXPECT_EQ(t.Elem(3, 2), 0.0);
  EXPECT_EQ(t.ColName(1), "col1");
  EXPECT_EQ(ev.Text, "C");
  // One SetElem on the table now adds two 'C' entries, so the replacement matrix is hooked like
  // the one it replaced.
  t.SetElem(2, 2, 8);  // the new matrix is hooked
  EXPECT_EQ(ev.Text, "CCC");
  t.Resize(4, 4);
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 4);
}

// Resizing the matrix directly drives the table: the matrix's change event comes first, then the
// table follows to 4 × 2 with a single recorded resize.
TEST(DataTableOwnership, MatrixResizedBehindTheTable) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 3);
  TTableEvents ev(t);
  t.NumericData()->Resize(4, 2);
  EXPECT_EQ(t.NrOfColumns(), 4);
  EXPECT_EQ(t.NrOfRows(), 2);
  EXPECT_EQ(ev.Text, "CR");  // the matrix's change, then the table follows
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{3, 3, 4, 2}}));
  EXPECT_EQ(t.ColName(4), "C-4");
  // Surviving cells keep their states, such as 3 * 16 + 2 from FillDistinct, and the new column 4
  // starts at 0. Row 3 is gone after the shrink and reads back an empty name.
  EXPECT_EQ(t.CellState(3, 2), 3 * 16 + 2);
  EXPECT_EQ(t.CellState(4, 2), 0);
  EXPECT_EQ(t.RowName(3), "");
  // every operation stays inside the matrix and the arrays
  t.InsertRow(3);
  t.RemoveColumn(1);
  t.SetElem(3, 3, 1);
  // After one row insert and one column removal, the table and its matrix are both 3 × 3: 4 − 1
  // columns and 2 + 1 rows.
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 3);
  EXPECT_EQ(t.NumericData()->NrOfRows(), 3);
  // Transposing the square matrix keeps the table at 3 × 3, and a row removed through the matrix
  // shrinks the table to 2 rows.
  t.NumericData()->Transpose();
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.NrOfRows(), 3);
  t.NumericData()->RemoveRow(1);
  EXPECT_EQ(t.NrOfRows(), 2);
  EXPECT_EQ(t.CRCofCellStates().size(), 64u);
}

// Assign copies values, headers, comment and states into a matrix owned by the destination, and
// fires none of the source's handlers.
TEST(DataTableOwnership, AssignedCopyLeavesItsSourceAlone) {
  TDataTable src(nullptr);
  FillDistinct(src, 3, 4);
  src.SetComment("source");
  int srcEvents = 0;
  // The change handler adds 1 when the source is the sender and 100 for any other sender, and the
  // state handler adds 10. The sum therefore shows who fired which event.
  src.OnChange = [&](TObject* s) { srcEvents += s == &src ? 1 : 100; };
  src.OnChangeCellState = [&](TObject*) { srcEvents += 10; };
  const TTableModel srcModel = Capture(src);
  const std::string srcStates = src.CRCofCellStates();

  TDataTable dst(nullptr);
  dst.Assign(src);
  EXPECT_EQ(srcEvents, 0);  // no event fires
  EXPECT_EQ(Capture(dst), srcModel);
  EXPECT_EQ(dst.Comment(), "source");
  EXPECT_EQ(dst.CRCofNamesAndAttributes(), src.CRCofNamesAndAttributes());
  EXPECT_FALSE(dst.ExtMatAssigned());
  EXPECT_NE(dst.NumericData(), src.NumericData());
  // The copy's matrix notifies the copy, never the source.
  dst.NumericData()->SetElem(1, 1, 99);
  EXPECT_EQ(src.NumericData()->Elem(1, 1), srcModel.Cols[0].Values[0]);
  dst.NumericData()->SortRows(1, false, 0, 0, 0, 0);
  EXPECT_EQ(src.CRCofCellStates(), srcStates);
  EXPECT_NE(dst.CRCofCellStates(), srcStates);  // the copy's states moved
  EXPECT_EQ(Capture(src), srcModel);
  // The event slots were copied: the handler sees the copy as sender.
  const int before = srcEvents;
  dst.SetElem(2, 2, 1);
  // The handlers were copied, so one SetElem on the copy calls OnChange twice with the copy as
  // sender (2 × 100 = 200) and fires no state event.
  EXPECT_EQ(srcEvents - before, 200);
  // Assigning to another class fails as the component model says.
  TMatrix m(nullptr);
  EXPECT_THROW(m.Assign(src), EConvertError);
  EXPECT_THROW(dst.Assign(m), EConvertError);
}

// The source has adopted appMat, yet Assign and AssignTo each give the destination its own matrix
// holding the value 6, with ExtMatAssigned false.
TEST(DataTableOwnership, AssignFromTableWithAdoptedMatrixCopiesNoOwnership) {
  TMatrix appMat(nullptr);
  appMat.Resize(2, 2);
  appMat.SetElem(2, 2, 6);
  TDataTable src(nullptr), dst(nullptr);
  src.AssignAnotherDataMatrix(&appMat);
  dst.Assign(src);
  EXPECT_FALSE(dst.ExtMatAssigned());
  EXPECT_NE(dst.NumericData(), &appMat);
  EXPECT_EQ(dst.Elem(2, 2), 6.0);
  src.AssignTo(dst);
  EXPECT_EQ(dst.Elem(2, 2), 6.0);
}

// Cloning into a 2 × 2 table records two resizes, both as 2, 2 → 4, 3.
TEST(DataTableOwnership, CloneMakesAnExactCopy) {
  TDataTable src(nullptr);
  FillDistinct(src, 4, 3);
  src.SetComment("c");
  src.SetElem(1, 1, 2.6);  // ordinal column: copied rounded
  src.SetMScaleType(3, stNominal);
  // This identifier is set while column 3 is nominal and stays hidden once the column is interval
  // again. Clone still carries it over, as the equal name and attribute checksums show.
  src.SetNominalID(3, 4, "hidden");
  src.SetMScaleType(3, stInterval);
  TDataTable dst(nullptr);
  dst.Resize(2, 2);
  TTableEvents ev(dst);
  dst.Clone(&src);
  EXPECT_EQ(ev.Text, "RCTUNAR");
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{2, 2, 4, 3}, {2, 2, 4, 3}}));
  TTableModel want = Capture(src);
  // nominal and ordinal values arrive rounded
  for (int32_t c = 1; c <= 4; ++c)
    for (int32_t r = 1; r <= 3; ++r) want.Cols[c - 1].Values[r - 1] = src.Elem(c, r);
  EXPECT_EQ(want.Cols[0].Values[0], 3.0);
  EXPECT_EQ(want.Cols[1].Values[0], 201.0);
  EXPECT_EQ(Capture(dst), want);
  EXPECT_EQ(dst.CRCofNamesAndAttributes(), src.CRCofNamesAndAttributes());
  EXPECT_EQ(dst.CRCofCellStates(), src.CRCofCellStates());
  EXPECT_EQ(dst.Comment(), "c");
  ev.Text.clear();
  dst.Clone(nullptr);
  dst.CopyContentsFrom(&src);
  // CopyContentsFrom sends Clone's events minus the leading resize, because the shapes already
  // agree.
  EXPECT_EQ(ev.Text, "CTUNAR");  // same size: no resize in between
}

TEST(DataTableOwnership, CopyFromAnotherTable) {
  TDataTable src(nullptr), dst(nullptr);
  FillDistinct(src, 3, 3);
  FillDistinct(dst, 4, 4);
  TTableModel want = Capture(dst);
  TTableEvents ev(dst);
  // Bounds clamped (0 → 1, 9 → 3) and reversed; the block lands on (3, 2).
  dst.CopyFrom(&src, 9, 2, 0, 3, 3, 2);
  for (int32_t c = 1; c <= 3; ++c) {
    for (int32_t r = 2; r <= 3; ++r) {
      const int32_t dc = c + 2, dr = r;
      // The block lands on destination columns 3..5, but the destination has only 4 columns, so
      // source column 3 is skipped.
      if (dc > 4) continue;
      want.Cols[dc - 1].Values[dr - 1] = src.Elem(c, r);
      want.Cols[dc - 1].States[dr - 1] = src.CellState(c, r);
    }
  }
  EXPECT_EQ(Capture(dst), want);
  EXPECT_EQ(ev.Text, "CT");
  // Neither a null source nor a block placed wholly outside the table changes anything.
  dst.CopyFrom(nullptr, 1, 1, 1, 1, 1, 1);
  dst.CopyFrom(&src, 1, 1, 3, 3, -10, 100);  // every destination outside
  EXPECT_EQ(Capture(dst), want);
}

TEST(DataTableOwnership, SelfOverlappingCopyReadsASnapshot) {
  TDataTable t(nullptr);
  t.Resize(1, 6);
  for (int32_t r = 1; r <= 6; ++r) {
    t.SetElem(1, r, r);
    t.SetCellState(1, r, static_cast<uint8_t>(r));
  }
  // The copy reads a snapshot of the source block first. Copying rows 1..4 onto rows 3..6 in place
  // would otherwise spread 1, 2 downward and end as 1, 2, 1, 2, 1, 2.
  t.CopyFrom(&t, 1, 1, 1, 4, 1, 3);  // rows 1..4 onto rows 3..6
  const double want[] = {1, 2, 1, 2, 3, 4};
  for (int32_t r = 1; r <= 6; ++r) {
    EXPECT_EQ(t.Elem(1, r), want[r - 1]) << r;
    EXPECT_EQ(t.CellState(1, r), want[r - 1]) << r;
  }
  // Rows 3..6 now hold 1, 2, 3, 4 and are copied onto rows 1..4, leaving 1, 2, 3, 4, 3, 4.
  t.CopyFrom(&t, 1, 3, 1, 6, 1, 1);  // and upwards
  const double want2[] = {1, 2, 3, 4, 3, 4};
  for (int32_t r = 1; r <= 6; ++r) EXPECT_EQ(t.Elem(1, r), want2[r - 1]) << r;
}

TEST(DataTableOwnership, CopyColumnFrom) {
  TDataTable src(nullptr), dst(nullptr);
  FillDistinct(src, 2, 4);
  FillDistinct(dst, 3, 3);
  TTableEvents ev(dst);
  // The return codes are −4 for a null source, −1 for a column outside the source's 2 columns, and
  // −2 for a column outside the destination's 3. None of these cases changes the table or fires an
  // event.
  EXPECT_EQ(dst.CopyColumnFrom(nullptr, 1, 1), -4);
  EXPECT_EQ(dst.CopyColumnFrom(&src, 3, 1), -1);
  EXPECT_EQ(dst.CopyColumnFrom(&src, 1, 4), -2);
  EXPECT_EQ(ev.Text, "");
  TTableModel want = Capture(dst);
  // With 4 source rows and 3 destination rows, the call returns −3 but still copies, cut to 3
  // rows. Name, scale and identifiers go along with the values and states.
  EXPECT_EQ(dst.CopyColumnFrom(&src, 2, 3), -3);
  const TTableModel s = Capture(src);
  want.Cols[2] = s.Cols[1];
  want.Cols[2].Values.resize(3);
  want.Cols[2].States.resize(3);
  EXPECT_EQ(Capture(dst), want);
  EXPECT_EQ(ev.Text, "CTUNA");
  TDataTable same(nullptr);
  FillDistinct(same, 2, 4);
  // Equal row counts return 0 and copy the name too; copying a column within one table works the
  // same way.
  EXPECT_EQ(same.CopyColumnFrom(&src, 1, 2), 0);
  EXPECT_EQ(same.ColName(2), "col1");
  EXPECT_EQ(same.CopyColumnFrom(&same, 2, 1), 0);
  EXPECT_EQ(Capture(same).Cols[0], Capture(src).Cols[0]);
}

TEST(DataTableOwnership, AdoptedMatrixFreedWithoutRoomForAReplacement) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 3);
  auto* m = new TMatrix(nullptr);
  m->Resize(3, 3);
  t.AssignAnotherDataMatrix(m);
  TTableEvents ev(t);
  // Under this limit, the replacement for the freed 3 × 3 matrix cannot be made at full size.
  SetStorageLimit(16);  // a 1 × 1 matrix fits, a 3 × 3 one does not
  delete m;
  SetStorageLimit(0);
  EXPECT_EQ(ev.Text, "RC");
  // The table falls back to 1 × 1, with one resize 3, 3 → 1, 1 and one change event.
  EXPECT_EQ(ev.Resizes, (std::vector<TResize>{{3, 3, 1, 1}}));
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 1);
  EXPECT_EQ(t.ColName(1), "col1");
  // Cell (1, 1) keeps its state 1 * 16 + 1, and after the limit is reset with 0, the table can
  // grow again.
  EXPECT_EQ(t.CellState(1, 1), 17);
  t.InsertRow(1);
  EXPECT_EQ(t.NrOfRows(), 2);
}

TEST(DataTableOwnership, TableAndAdoptedMatrixOwnedByOneForm) {
  // Both creation orders are run, so the form frees the table before the matrix in one pass and
  // after it in the other.
  for (bool matrixFirst : {false, true}) {
    auto* form = new TComponent(nullptr);
    TMatrix* m = nullptr;
    TDataTable* t = nullptr;
    if (matrixFirst) {
      m = new TMatrix(form);
      t = new TDataTable(form);
    } else {
      t = new TDataTable(form);
      m = new TMatrix(form);
    }
    m->Resize(2, 2);
    t->AssignAnotherDataMatrix(m);
    // Line counts set on the table reach the adopted matrix.
    t->SetNrOfRows(4);
    EXPECT_EQ(m->NrOfRows(), 4);
    t->SetNrOfColumns(3);
    EXPECT_EQ(t->NrOfColumns(), 3);
    delete form;  // frees both, last created first
  }
}

}  // namespace
}  // namespace vexa
