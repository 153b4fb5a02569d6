// Clipboard text into the data table: ASC text (with its header) and
// tab-separated rows as spreadsheets and the table editor copy them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"
#include "TableModel.h"

namespace {

using namespace vexa;
using vexa::testing::Capture;
using vexa::testing::FillDistinct;
using vexa::testing::TempDir;
using vexa::testing::TTableEvents;

// The table is exported as ASC to a file, and that file's text is put on the clipboard. Reading
// the clipboard must give the same captured table as reading the file, with the same comment. So
// clipboard text that carries an ASC header takes the ASC path, not the tab-separated one.
TEST(DataTableClipboard, TextWithAnASCHeaderIsReadAsASC) {
  TempDir dir;
  TDataTable src(nullptr);
  FillDistinct(src, 3, 2);
  src.SetComment("copied");
  const std::string f = dir.File("c.asc");
  ASSERT_EQ(src.ExportAsASC(f, 4), "");
  TClipboard clip;
  clip.SetAsText(TempDir::Read(f));
  TDataTable fromFile(nullptr);
  ASSERT_EQ(fromFile.ImportASC(f), 0);
  TDataTable t(nullptr);
  TTableEvents ev(t);
  ASSERT_EQ(t.ImportASC(&clip), 0);
  // The import must fire exactly this sequence of event letters recorded by TTableEvents, in this
  // order.
  EXPECT_EQ(ev.Text, "RCTUNAR");
  EXPECT_EQ(Capture(t), Capture(fromFile));
  EXPECT_EQ(t.Comment(), "copied");
  // a damaged ASC text gives the ASC code, not a TSV table
  clip.SetAsText("c\n2\n2\nFALSE FALSE FALSE\n1 2\n");
  // The capture taken before the failed import shows that a rejected ASC text leaves the
  // previously imported table as it was.
  const auto before = Capture(t);
  EXPECT_EQ(t.ImportASC(&clip), -6);
  EXPECT_EQ(Capture(t), before);
}

// Every case starts from a filled 2x2 table with a comment. The import must replace its size and
// cells but keep the comment, name new columns "C-<n>" and set them to interval scale.
TEST(DataTableClipboard, OtherTextIsReadAsTabSeparatedRows) {
  struct TCell {
    int c, r;
    double Value;
    uint8_t State;
  };
  struct TCase {
    const char* What;
    std::string Text;
    int Cols, Rows;
    std::vector<TCell> Cells;
  };
  // Each cell check holds the 1-based column and row, the expected number and the expected state;
  // state 0 is an ordinary number, and cells with a state hold 0. In "short lines padded", the CR
  // ends give two lines; the widest has 3 fields, so row 1 gets csEmpty in columns 2 and 3.
  const std::vector<TCase> cases = {
      {"plain", "1\t2.5\n-3\t4e2\n", 2, 2, {{1, 1, 1, 0}, {2, 1, 2.5, 0}, {1, 2, -3, 0}, {2, 2, 400, 0}}},
      {"decimal comma, blanks trimmed", " 1,25 \t\t 7 \r\n", 3, 1, {{1, 1, 1.25, 0}, {2, 1, 0, csEmpty}, {3, 1, 7, 0}}},
      {"missing and text", "####\tabc\t1,234.5\n", 3, 1,
       {{1, 1, 0, csNoNumber}, {2, 1, 0, csNoNumber}, {3, 1, 0, csNoNumber}}},
      {"short lines padded, CR line ends", "1\r2\t3\t4\r", 3, 2,
       {{1, 1, 1, 0}, {2, 1, 0, csEmpty}, {3, 1, 0, csEmpty}, {3, 2, 4, 0}}},
      {"blank line inside is a row, trailing ones are not", "1\n\n2\n\n\n", 1, 3,
       {{1, 1, 1, 0}, {1, 2, 0, csEmpty}, {1, 3, 2, 0}}},
      {"a single value without line end", "3.5", 1, 1, {{1, 1, 3.5, 0}}},
      {"words for non-finite values are no numbers", "inf\tnan\t1e999\n", 3, 1,
       {{1, 1, 0, csNoNumber}, {2, 1, 0, csNoNumber}, {3, 1, 0, csNoNumber}}},
      {"BOM", "\xEF\xBB\xBF" "5\t6\n", 2, 1, {{1, 1, 5, 0}, {2, 1, 6, 0}}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    TClipboard clip;
    clip.SetAsText(k.Text);
    TDataTable t(nullptr);
    FillDistinct(t, 2, 2);
    t.SetComment("kept");
    ASSERT_EQ(t.ImportASC(&clip), 0);
    ASSERT_EQ(t.NrOfColumns(), k.Cols);
    ASSERT_EQ(t.NrOfRows(), k.Rows);
    EXPECT_EQ(t.Comment(), "kept");
    EXPECT_EQ(t.ColName(1), "C-1");
    EXPECT_EQ(t.MScaleType(1), stInterval);
    for (const TCell& cell : k.Cells) {
      EXPECT_EQ(t.NumericData()->Elem(cell.c, cell.r), cell.Value) << cell.c << "," << cell.r;
      EXPECT_EQ(t.CellState(cell.c, cell.r), cell.State) << cell.c << "," << cell.r;
    }
  }
}

TEST(DataTableClipboard, NoTextOrAForgedWidthLeavesTheTableUnchanged) {
  TDataTable t(nullptr);
  FillDistinct(t, 2, 3);
  const auto before = Capture(t);
  TTableEvents ev(t);
  TClipboard clip;
  // The cast picks the clipboard overload of ImportASC; a null clipboard gives the same -12 as one
  // without text.
  EXPECT_EQ(t.ImportASC(static_cast<TClipboard*>(nullptr)), -12);
  EXPECT_EQ(t.ImportASC(&clip), -12);  // empty clipboard
  EXPECT_EQ(t.ReadFromASC(&clip, 1, 1, false), -12);
  clip.SetAsText("\n\r\n  \n");
  EXPECT_EQ(t.ImportASC(&clip), -12);
  clip.SetAsText("1\t2\n");
  // A target column of 0 is rejected with its own code -13.
  EXPECT_EQ(t.ReadFromASC(&clip, 0, 1, false), -13);
  // one very wide line would pad every other line
  std::string wide = std::string(200000, '\t') + "\n";
  for (int i = 0; i < 10; ++i) wide += "1\n";
  clip.SetAsText(wide);
  EXPECT_EQ(t.ImportASC(&clip), -3);
  EXPECT_EQ(Capture(t), before);
  EXPECT_EQ(ev.Text, "");
}

// The block's top-left cell goes to column 3, row 2. The 2x2 text reaches one column past the 3
// existing ones, so the table grows to 4 columns and 3 rows; "1,5" reads as 1.5, the empty field
// after the tab as csEmpty, and "####" as csNoNumber.
TEST(DataTableClipboard, ReadFromASCPlacesTheClipboardBlock) {
  TDataTable t(nullptr);
  FillDistinct(t, 3, 2);
  TClipboard clip;
  clip.SetAsText("1,5\t\n7\t####\n");
  ASSERT_EQ(t.ReadFromASC(&clip, 3, 2, true), 0);
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.NumericData()->Elem(3, 2), 1.5);
  EXPECT_EQ(t.CellState(3, 2), 0);
  EXPECT_EQ(t.CellState(4, 2), csEmpty);
  EXPECT_EQ(t.NumericData()->Elem(3, 3), 7);
  EXPECT_EQ(t.CellState(4, 3), csNoNumber);
  EXPECT_EQ(t.ColName(1), "col1");
  EXPECT_EQ(t.NumericData()->Elem(3, 1), 301.25);  // outside the block
  // the text has no names or attributes to give: the target lines keep theirs
  EXPECT_EQ(t.ColName(3), "col3");
  EXPECT_EQ(t.ColAttrib(3), 1003);
  EXPECT_EQ(t.RowName(2), "row2");
  EXPECT_EQ(t.RowAttrib(2), -14);
  EXPECT_EQ(t.ColName(4), "C-4");
}

}  // namespace
