// SplitDataSet: the parts as table XML files (blocked, round robin and
// random assignment; columns, rows and test/training pairs), file naming,
// and the codes for bad sizes, templates, existing files and failed writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::TempDir;

/// n rows named r1.., values 10·row, the state of row r is r, one nominal column.
void MakeRows(TDataTable& t, int32_t n) {
  // MakeRows builds two columns: column 1 holds 10·r with cell state r, and column 2 holds r mod
  // 2. The two identifiers added to column 2 make the stored 0 read back as "a" and the stored 1
  // as "b", which RowsOf checks. States fit in a byte only while n stays at 255 or below.
  t.Resize(2, n);
  t.AddNominalID(2, "a");
  t.AddNominalID(2, "b");
  for (int32_t r = 1; r <= n; ++r) {
    t.SetRowName(r, "r" + std::to_string(r));
    // A negative attribute per row lets RowsOf confirm that attributes travel with their rows into
    // the part files.
    t.SetRowAttrib(r, -r);
    t.NumericData()->SetElem(1, r, 10.0 * r);
    t.NumericData()->SetElem(2, r, r % 2);
    t.SetCellState(1, r, static_cast<uint8_t>(r));
  }
}

/// The original row numbers of a part file, checked for carrying their
/// values, states, attributes and the column types.
std::vector<int32_t> RowsOf(const std::string& File) {
  // RowsOf loads one part file and reads the original row number back from each row name "r<N>".
  // It then checks every value, state and attribute against that number, so a row that reached a
  // file without its own data fails here.
  TDataTable u(nullptr);
  EXPECT_TRUE(u.LoadFromXMLFile(File, "")) << File;
  std::vector<int32_t> Rows;
  for (int32_t r = 1; r <= u.NrOfRows(); ++r) {
    const int32_t Orig = std::stoi(u.RowName(r).substr(1));
    Rows.push_back(Orig);
    EXPECT_EQ(u.Elem(1, r), 10.0 * Orig);
    EXPECT_EQ(u.ElemNominal(2, r), Orig % 2 == 0 ? "a" : "b");
    EXPECT_EQ(u.CellState(1, r), Orig);
    EXPECT_EQ(u.RowAttrib(r), -Orig);
  }
  EXPECT_EQ(u.MScaleType(2), stNominal);
  return Rows;
}

using TRows = std::vector<int32_t>;

// Blocked assignment fills consecutive parts, and the parts ahead take the remainder. For 7 rows
// in 3 parts that gives 7 = 3·2 + 1, so the sizes are 3, 2, 2. The %d in the template becomes the
// part number, counted from 1.
TEST(DataTableSplit, RowsBlockedAndRoundRobin) {
  TempDir dir;
  TDataTable t(nullptr);
  MakeRows(t, 7);
  TStrArray Names;
  ASSERT_EQ(t.SplitDataSet(splitRows, selmBlocked, 3, false, dir.File("b%d.xml"), false, Names), 3);
  ASSERT_EQ(Names, (TStrArray{dir.File("b1.xml"), dir.File("b2.xml"), dir.File("b3.xml")}));
  EXPECT_EQ(RowsOf(Names[0]), (TRows{1, 2, 3}));
  EXPECT_EQ(RowsOf(Names[1]), (TRows{4, 5}));
  EXPECT_EQ(RowsOf(Names[2]), (TRows{6, 7}));
  // Interleaved assignment deals the rows out in turn: row r goes to part (r − 1) mod 3 + 1, which
  // gives 1,4,7 / 2,5 / 3,6.
  ASSERT_EQ(t.SplitDataSet(splitRows, selmInterleave, 3, false, dir.File("i%d.xml"), false, Names), 3);
  EXPECT_EQ(RowsOf(Names[0]), (TRows{1, 4, 7}));
  EXPECT_EQ(RowsOf(Names[1]), (TRows{2, 5}));
  EXPECT_EQ(RowsOf(Names[2]), (TRows{3, 6}));
}

// Here 11 rows go into 4 parts, and 11 = 4·2 + 3, so the first three parts hold 3 rows and the
// last holds 2. Each part must keep the table's row order, and together the parts must hold every
// row exactly once.
TEST(DataTableSplit, RandomPartsHoldEveryRowOnceInOrder) {
  TempDir dir;
  TDataTable t(nullptr);
  MakeRows(t, 11);
  std::set<TRows> FirstParts;
  for (int run = 0; run < 20; ++run) {
    TStrArray Names;
    // The files r1..r4 are rewritten on every run, so overwriting has to be allowed here.
    ASSERT_EQ(t.SplitDataSet(splitRows, selmRandSel, 4, false, dir.File("r%d.xml"), true, Names), 4);
    TRows All;
    const size_t Sizes[] = {3, 3, 3, 2};
    for (size_t p = 0; p < 4; ++p) {
      const TRows Part = RowsOf(Names[p]);
      EXPECT_EQ(Part.size(), Sizes[p]);
      EXPECT_TRUE(std::is_sorted(Part.begin(), Part.end()));
      if (p == 0) FirstParts.insert(Part);
      All.insert(All.end(), Part.begin(), Part.end());
    }
    std::sort(All.begin(), All.end());
    EXPECT_EQ(All, (TRows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  }
  // Across 20 runs, at least two different first parts must appear.
  EXPECT_GT(FirstParts.size(), 1u);  // the assignment is drawn, not fixed
}

TEST(DataTableSplit, ColumnsCarryTheirTypes) {
  TempDir dir;
  TDataTable t(nullptr);
  t.Resize(5, 2);
  for (int32_t c = 1; c <= 5; ++c) {
    t.SetColName(c, "c" + std::to_string(c));
    t.SetColAttrib(c, 100 + c);
    t.SetElem(c, 2, c + 0.5);
  }
  t.AddNominalID(4, "x");
  t.SetRowName(2, "second");
  TStrArray Names;
  // This template has no %d, so the part number goes in front of the extension (col1.xml).
  // Interleaving 5 columns into 2 parts puts columns 2 and 4 in the second part.
  ASSERT_EQ(t.SplitDataSet(splitColumns, selmInterleave, 2, false, dir.File("col.xml"), false, Names), 2);
  EXPECT_EQ(Names, (TStrArray{dir.File("col1.xml"), dir.File("col2.xml")}));
  TDataTable u(nullptr);
  ASSERT_TRUE(u.LoadFromXMLFile(Names[1], ""));
  ASSERT_EQ(u.NrOfColumns(), 2);
  ASSERT_EQ(u.NrOfRows(), 2);
  EXPECT_EQ(u.ColName(1), "c2");
  EXPECT_EQ(u.ColName(2), "c4");
  EXPECT_EQ(u.ColAttrib(2), 104);
  // Column 4 had an identifier added, so in the second file it arrives as column 2, still nominal
  // and still holding "x" at index 0.
  EXPECT_EQ(u.MScaleType(2), stNominal);
  EXPECT_EQ(u.NominalID(2, 0), "x");
  EXPECT_EQ(u.NumericData()->Elem(1, 2), 2.5);
  EXPECT_EQ(u.RowName(2), "second");
}

TEST(DataTableSplit, TestAndTrainingPairs) {
  TempDir dir;
  TDataTable t(nullptr);
  MakeRows(t, 5);
  TStrArray Names;
  // With the fourth argument false, only the first test/training pair is written. The test part is
  // the first block of 5 rows split in 2 (3 rows), and the training part is the rest.
  ASSERT_EQ(t.SplitDataSet(splitTstTrn, selmBlocked, 2, false, dir.File("set%d.xml"), false, Names), 2);
  ASSERT_EQ(Names, (TStrArray{dir.File("set1_test.xml"), dir.File("set1_train.xml")}));
  EXPECT_EQ(RowsOf(Names[0]), (TRows{1, 2, 3}));
  EXPECT_EQ(RowsOf(Names[1]), (TRows{4, 5}));
  // every pair: test and training part disjoint and complete; the test parts cover each row once
  ASSERT_EQ(t.SplitDataSet(splitTstTrn, selmRandSel, 3, true, dir.File("p_%d"), false, Names), 6);
  TRows Tests;
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(Names[2 * p], dir.File("p_" + std::to_string(p + 1) + "_test"));
    EXPECT_EQ(Names[2 * p + 1], dir.File("p_" + std::to_string(p + 1) + "_train"));
    TRows Test = RowsOf(Names[2 * p]), Train = RowsOf(Names[2 * p + 1]);
    EXPECT_EQ(Test.size(), p < 2 ? 2u : 1u);
    Tests.insert(Tests.end(), Test.begin(), Test.end());
    Test.insert(Test.end(), Train.begin(), Train.end());
    std::sort(Test.begin(), Test.end());
    EXPECT_EQ(Test, (TRows{1, 2, 3, 4, 5}));
  }
  std::sort(Tests.begin(), Tests.end());
  EXPECT_EQ(Tests, (TRows{1, 2, 3, 4, 5}));
}

// The size cases fail with −1. A part count of 1, or one above the row or column count, is
// refused, and so is a test/training size of 0. The template cases fail with −3: an empty
// template, a directory, a missing directory, two %d, or %d in a directory or the extension. Names
// starts with a stale entry to show that every refusal clears it.
TEST(DataTableSplit, NamingCodesAndProgress) {
  TempDir dir;
  TDataTable t(nullptr);
  MakeRows(t, 4);
  TStrArray Names{"stale"};
  struct TCase {
    TDataSetSplitMode Mode;
    int32_t SplitSize;
    std::string Template;
    int32_t Code;
  };
  const std::vector<TCase> Cases = {
      {splitRows, 1, dir.File("a%d.xml"), -1},
      {splitRows, 5, dir.File("a%d.xml"), -1},
      {splitColumns, 3, dir.File("a%d.xml"), -1},
      {splitTstTrn, 0, dir.File("a%d.xml"), -1},
      {splitRows, 2, "", -3},
      {splitRows, 2, dir.File("sub/"), -3},
      {splitRows, 2, dir.File("missing/a%d.xml"), -3},
      {splitRows, 2, dir.File("a%d%d.xml"), -3},
      {splitRows, 2, dir.File("a%d/b.xml"), -3},
      {splitRows, 2, dir.File("a.x%d"), -3},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(t.SplitDataSet(c.Mode, selmBlocked, c.SplitSize, false, c.Template, true, Names), c.Code) << c.Template;
    EXPECT_TRUE(Names.empty());
  }
  // A selection mode outside the known ones is refused with −1 as well.
  EXPECT_EQ(t.SplitDataSet(splitRows, static_cast<TDataSelMode>(3), 2, false, dir.File("a%d.xml"), true, Names), -1);
  // None of the refused calls may leave a file in the directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("")));
  // an existing file without AllowOverWrite: nothing is written
  dir.Write("e2.xml", "keep");
  // Existing files are checked before any writing, so e1.xml is not created even though it comes
  // before the clash.
  EXPECT_EQ(t.SplitDataSet(splitRows, selmBlocked, 2, false, dir.File("e%d.xml"), false, Names), -4);
  EXPECT_TRUE(Names.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("e1.xml")));
  EXPECT_EQ(TempDir::Read(dir.File("e2.xml")), "keep");
  std::string Progress;
  t.OnPercentDone = [&Progress](TObject*, int32_t p) { Progress += std::to_string(p) + ' '; };
  EXPECT_EQ(t.SplitDataSet(splitRows, selmBlocked, 2, false, dir.File("e%d.xml"), true, Names), 2);
  // With two parts, progress is reported once at the start and once after each part.
  EXPECT_EQ(Progress, "0 50 100 ");
  EXPECT_EQ(RowsOf(dir.File("e2.xml")), (TRows{3, 4}));
  // a failed write: the names written so far
  std::filesystem::create_directory(dir.File("w2.xml"));
  EXPECT_EQ(t.SplitDataSet(splitRows, selmBlocked, 2, false, dir.File("w%d.xml"), true, Names), -5);
  EXPECT_EQ(Names, TStrArray{dir.File("w1.xml")});
  // w1.xml now exists from the previous call, so without overwriting the check refuses with −4.
  EXPECT_EQ(t.SplitDataSet(splitRows, selmBlocked, 2, false, dir.File("w%d.xml"), false, Names), -4);
}

}  // namespace
