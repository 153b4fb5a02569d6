// CSV export and import of the data table: round trips, fixtures of the
// common dialects, and hostile inputs that must leave the table unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "foundation/Vexa_storage.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"
#include "TableModel.h"

namespace {

using namespace vexa;
using vexa::testing::Capture;
using vexa::testing::TempDir;
using vexa::testing::TTableEvents;

// Each of the four delimiters is exported at precision 4 with both headers and read back. Names
// containing the delimiter, quotes, line breaks and edge blanks must survive, the nominal column
// must come back with its categories, and the empty cell must stay empty.
TEST(DataTableCSV, RoundTripToThePrecision) {
  TempDir dir;
  TDataTable t(nullptr);
  t.Resize(3, 5);
  t.SetComment("a comment, with \"quotes\"");
  t.SetColName(1, "plain");
  t.SetColName(2, "with,comma \"q\"");
  t.SetColName(3, " padded ");
  t.SetRowName(1, "line\nbreak");
  t.SetRowName(3, " lead");
  for (int r = 1; r <= 4; ++r) {
    t.NumericData()->SetElem(1, r, r * 1.25 - 3.0);
    t.NumericData()->SetElem(3, r, 1e-3 * r);
  }
  t.SetMScaleType(2, stNominal);
  t.SetElemNominal(2, 1, "red");
  t.SetElemNominal(2, 2, "green;blue");
  t.SetElemNominal(2, 3, "red");
  t.SetIsEmpty(2, 4, true);
  t.SetElemNominal(2, 5, " red");  // its own category: quotes keep the blank
  t.NumericData()->SetElem(3, 2, INFINITY);  // non-finite values come back as missing
  t.NumericData()->SetElem(3, 3, NAN);
  for (TCSVDelimiters d : {csvComma, csvSemicolon, csvTab, csvSpace}) {
    // The same file is overwritten for each delimiter, so every import reads only the export just
    // written.
    const std::string f = dir.File("t.csv");
    ASSERT_EQ(t.ExportAsCSV(f, 4, d, true, true), "") << int(d);
    TDataTable u(nullptr);
    TTableEvents ev(u);
    ASSERT_EQ(u.ImportFromCSV(f, d, true, true), 0) << int(d) << "\n" << TempDir::Read(f);
    EXPECT_EQ(ev.Text.find('S'), std::string::npos);
    ASSERT_EQ(u.NrOfColumns(), 3);
    ASSERT_EQ(u.NrOfRows(), 5);
    EXPECT_EQ(u.ColName(2), "with,comma \"q\"");
    EXPECT_EQ(u.ColName(3), " padded ");
    EXPECT_EQ(u.RowName(1), "line\nbreak");
    // Row 2 was never named, so it comes back under the default form "R-<n>".
    EXPECT_EQ(u.RowName(2), "R-2");
    EXPECT_EQ(u.RowName(3), " lead");
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(u.NumericData()->Elem(1, r), r * 1.25 - 3.0);
    EXPECT_EQ(u.MScaleType(2), stNominal);
    EXPECT_EQ(u.ElemNominal(2, 1), "red");
    EXPECT_EQ(u.ElemNominal(2, 2), "green;blue");
    // Elem on a nominal column gives the category code. Rows 1 and 3 both hold "red" and must
    // share one code, while row 5's " red" keeps its blank and is a separate category.
    EXPECT_EQ(u.Elem(2, 3), u.Elem(2, 1));
    EXPECT_EQ(u.CellState(2, 4), csEmpty);
    EXPECT_EQ(u.ElemNominal(2, 5), " red");
    EXPECT_NE(u.Elem(2, 5), u.Elem(2, 1));
    EXPECT_EQ(u.NumericData()->Elem(3, 1), 0.001);
    EXPECT_EQ(u.CellState(3, 2), csNoNumber);
    EXPECT_EQ(u.CellState(3, 3), csNoNumber);
    EXPECT_EQ(u.NumericData()->Elem(3, 4), 0.004);
  }
  // negative precision: shortest exact texts, values return bitwise
  t.NumericData()->SetElem(1, 1, 0.1 + 0.2);
  t.NumericData()->SetElem(1, 2, -1.0e-300);
  ASSERT_EQ(t.ExportAsCSV(dir.File("x.csv"), -1, csvComma, false, false, true, true), "");
  TDataTable u(nullptr);
  // comment line skipped, the attribute column comes back as data
  ASSERT_EQ(u.ImportFromCSV(dir.File("x.csv"), csvComma, 1, 0, false, false), 0);
  // The exported attribute column is read back as an ordinary first column, so data column 1 of
  // the source appears as column 2 here.
  ASSERT_EQ(u.NrOfColumns(), 4);
  EXPECT_EQ(u.NumericData()->Elem(2, 1), 0.1 + 0.2);
  EXPECT_EQ(u.NumericData()->Elem(2, 2), -1.0e-300);
}

TEST(DataTableCSV, ExportTextEventAndLayout) {
  TempDir dir;
  TDataTable t(nullptr);
  t.Resize(2, 1);
  t.SetRowAttrib(1, -7);
  t.NumericData()->SetElem(1, 1, 2.5);
  t.NumericData()->SetElem(2, 1, 3);
  std::vector<std::string> Seen;
  // The handler sees every header and cell text before it is written, with 0 as the row or column
  // of a header, and may replace it. The attribute value -7 never reaches it, as the expected list
  // shows.
  t.OnExportText = [&](TObject*, int32_t c, int32_t r, std::string& s) {
    Seen.push_back(std::to_string(c) + "/" + std::to_string(r) + "=" + s);
    if (c == 2 && r == 1) s = "x y";
  };
  std::vector<int> Percent;
  t.OnPercentDone = [&](TObject*, int32_t p) { Percent.push_back(p); };
  ASSERT_EQ(t.ExportAsCSV(dir.File("e.csv"), 2, csvSpace, true, true, true), "");
  // "x y" is quoted because it contains the space delimiter. The empty corner cell is written as
  // "", and lines end in CRLF.
  EXPECT_EQ(TempDir::Read(dir.File("e.csv")), "\"\" attribute C-1 C-2\r\nR-1 -7 2.50 \"x y\"\r\n");
  EXPECT_EQ(Seen, (std::vector<std::string>{"1/0=C-1", "2/0=C-2", "0/1=R-1", "1/1=2.50", "2/1=3.00"}));
  ASSERT_FALSE(Percent.empty());
  EXPECT_EQ(Percent.front(), 0);
  EXPECT_EQ(Percent.back(), 100);
  // An unwritable path gives a non-empty error text instead of "".
  EXPECT_NE(t.ExportAsCSV(dir.File("no/such/dir.csv"), 2, csvComma, true, true), "");
}

// Each fixture's bytes are written to a file and imported into a 2x2 table. A non-zero code must
// leave that table unchanged. In "ragged", the widest line has 4 fields, so Nc is 4, column 4 gets
// the default name C-4, and the short row is padded with state 2.
TEST(DataTableCSV, Fixtures) {
  TempDir dir;
  struct TCase {
    const char* Name;
    std::string Bytes;
    TCSVDelimiters Delim;
    bool ColHd, RowHd;
    int Code, Nc, Nr;
    std::string Check;  // "c,r=value", "c,r#state", "c:name" (0: row 2's name), "n<c>" nominal
  };
  const TCase Cases[] = {
      {"bom crlf", "\xEF\xBB\xBF" "a,b\r\n1,2\r\n3,4\r\n", csvComma, true, false, 0, 2, 2, "1:a|2,2=4"},
      {"cr only", "a;b\r1,5;2\r", csvSemicolon, true, false, 0, 2, 1, "1,1=1.5"},
      {"ragged", "x,y,z\n1\n1,2,3,4\n", csvComma, true, false, 0, 4, 2, "2,1#2|4,2=4|4:C-4"},
      {"header only", "a,b,c\n", csvComma, true, false, -2, 0, 0, ""},
      {"empty", "", csvComma, false, false, -2, 0, 0, ""},
      {"missing words", "1,na,N/A,null,###,-inf,+INF,NaN,\n", csvComma, false, false, 0, 9, 1,
       "2,1#1|3,1#1|4,1#1|5,1#1|6,1#1|7,1#1|8,1#1|9,1#2"},
      {"decimal comma", "1,5\t2.5\t-3e2\n", csvTab, false, false, 0, 3, 1, "1,1=1.5|2,1=2.5|3,1=-300"},
      {"comma delimited keeps ',' as delimiter", "1,5\n", csvComma, false, false, 0, 2, 1, "1,1=1|2,1=5"},
      {"row names", "id,v\nfirst,1\n\"se,cond\",2\n", csvComma, true, true, 0, 1, 2, "1:v|0:se,cond|1,2=2"},
      {"quoted multi-line", "\"a\nb\",2\n", csvComma, false, false, 0, 2, 1, "n1|2,1=2"},
      {"quotes keep edge blanks, unquoted fields lose them", "\" a \", b \n \" x\" ,\"1\"\n", csvComma, true,
       false, 0, 2, 1, "1: a |2:b|n1|2,1=1"},
      {"space runs", "  1   2\t3  \n4 5 6\n", csvSpace, false, false, 0, 3, 2, "3,1=3|1,2=4"},
      {"text makes nominal", "1\nabc\n2\n", csvComma, false, false, 0, 1, 3, "n1"},
      {"open quote", "1,\"abc\n2,3\n", csvComma, false, false, -4, 0, 0, ""},
      {"blank lines skipped", "1\n\n2\n", csvComma, false, false, 0, 1, 2, "1,2=2"},
      {"hex and inf words are text", "0x10\n", csvComma, false, false, 0, 1, 1, "n1"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::string f = dir.Write("f.csv", c.Bytes);
    TDataTable t(nullptr);
    t.Resize(2, 2);
    const auto Before = Capture(t);
    ASSERT_EQ(t.ImportFromCSV(f, c.Delim, c.ColHd, c.RowHd), c.Code);
    if (c.Code != 0) {
      EXPECT_EQ(Capture(t), Before);
      continue;
    }
    EXPECT_EQ(t.NrOfColumns(), c.Nc);
    EXPECT_EQ(t.NrOfRows(), c.Nr);
    size_t p = 0;
    // Check items are separated by '|'; p moves past each separator, and the last item ends at the
    // end of the string.
    while (p < c.Check.size()) {
      size_t e = c.Check.find('|', p);
      if (e == std::string::npos) e = c.Check.size();
      const std::string item = c.Check.substr(p, e - p);
      p = e + 1;
      if (item[0] == 'n') {
        EXPECT_EQ(t.MScaleType(std::stoi(item.substr(1))), stNominal);
      } else if (item.find(':') != std::string::npos) {
        const int col = std::stoi(item);
        const std::string name = item.substr(item.find(':') + 1);
        if (col == 0) {
          EXPECT_EQ(t.RowName(2), name);
        } else {
          EXPECT_EQ(t.ColName(col), name);
        }
      } else {
        // stoi stops at the first non-digit, so "2,1=4" yields column 2, and the text after the
        // comma yields row 1.
        const int col = std::stoi(item);
        const int row = std::stoi(item.substr(item.find(',') + 1));
        const size_t k = item.find_first_of("=#");
        // '=' expects a number with state 0; '#' expects the given state with the value 0.
        if (item[k] == '=') {
          EXPECT_EQ(t.NumericData()->Elem(col, row), std::stod(item.substr(k + 1))) << item;
          EXPECT_EQ(t.CellState(col, row), 0) << item;
        } else {
          EXPECT_EQ(t.CellState(col, row), std::stoi(item.substr(k + 1))) << item;
          EXPECT_EQ(t.NumericData()->Elem(col, row), 0.0) << item;
        }
      }
    }
  }
}

// With the line arguments 1 and 3, the import takes the header "h1,h2" and just one data row. A
// negative start, or a start (3) past the end (2), is rejected with -3.
TEST(DataTableCSV, LineLimitsAndHostileInputs) {
  TempDir dir;
  const std::string f = dir.Write("l.csv", "skip me\nh1,h2\n1,2\n3,4\n5,6\n");
  TDataTable t(nullptr);
  ASSERT_EQ(t.ImportFromCSV(f, csvComma, 1, 3, true, false), 0);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.ColName(2), "h2");
  const auto Before = Capture(t);
  TTableEvents ev(t);
  EXPECT_EQ(t.ImportFromCSV(f, csvComma, -1, 0, true, false), -3);
  EXPECT_EQ(t.ImportFromCSV(f, csvComma, 3, 2, true, false), -3);
  EXPECT_EQ(t.ImportFromCSV(dir.File("absent.csv"), csvComma, true, false), -1);
  // A folder cannot be opened as a file and gives the same -1 as a missing file.
  EXPECT_EQ(t.ImportFromCSV(dir.Path().string(), csvComma, true, false), -1);  // a folder
  // more than 151 identifiers in a column
  std::string Many;
  // 152 distinct words make 152 categories, one more than the 151 that a column may hold.
  for (int i = 0; i < 152; ++i) Many += "id" + std::to_string(i) + "\n";
  EXPECT_EQ(t.ImportFromCSV(dir.Write("m.csv", Many), csvComma, false, false), -5);
  // a forged width: one long line pads every other row
  std::string Wide = std::string(300000, ',') + "\n";
  for (int i = 0; i < 10; ++i) Wide += "1\n";
  EXPECT_EQ(t.ImportFromCSV(dir.Write("w.csv", Wide), csvComma, false, false), -6);
  // The fields the split would hold exceed the storage limit (each is far
  // larger than its delimiter), though the text and the table would fit.
  const uint64_t Limit = StorageLimit();
  // EXPECT rather than ASSERT is used here, so a failed check still reaches the line that restores
  // the storage limit.
  SetStorageLimit(uint64_t{1} << 20);
  const std::string Fields = dir.Write("f.csv", std::string(20000, ';') + "\n");
  EXPECT_EQ(t.ImportFromCSV(Fields, csvSemicolon, false, false), -6);
  SetStorageLimit(Limit);
  EXPECT_EQ(Capture(t), Before);
  EXPECT_EQ(ev.Text, "");
  // names are cut to 50 bytes
  ASSERT_EQ(t.ImportFromCSV(dir.Write("n.csv", std::string(80, 'n') + "\n1\n"), csvComma, true, false), 0);
  EXPECT_EQ(t.ColName(1), std::string(50, 'n'));
}

}  // namespace
