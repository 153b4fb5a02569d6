// ASC export and import of the data table: the written layout, round trips
// through file, stream and open text file, the family's vector and matrix
// files, placement with ReadFromASC, and hostile inputs that must leave the
// table unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_filesys.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"
#include "TableModel.h"

namespace {

using namespace vexa;
using vexa::testing::Capture;
using vexa::testing::FillDistinct;
using vexa::testing::TempDir;
using vexa::testing::TTableEvents;

// Copies every byte the stream holds, whatever its current position.
std::string StreamText(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Replaces the stream's content and rewinds it, so an import reads from the first byte.
void LoadText(TMemoryStream& s, const std::string& text) {
  s.Clear();
  s.Write(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
}

/// The small table of the layout fixture.
void FillSmall(TDataTable& t) {
  t.Resize(2, 2);
  t.SetComment("demo");
  t.SetColName(1, "x");
  t.SetColName(2, "k\"q");
  t.SetColAttrib(1, 7);
  t.AddNominalID(2, "a");
  t.AddNominalID(2, "b");
  t.SetRowName(1, "r1");
  t.SetRowName(2, "r2");
  t.SetRowAttrib(1, 5);
  t.SetRowAttrib(2, -3);
  t.NumericData()->SetElem(1, 1, 1.5);
  // A NAN value in column 1 and a state of csMark1 in cell (2, 2) make the layout show how NAN and
  // a nonzero state are written.
  t.NumericData()->SetElem(1, 2, NAN);
  t.NumericData()->SetElem(2, 1, 1);
  t.NumericData()->SetElem(2, 2, 0);
  t.SetCellState(2, 2, csMark1);
}

// The expected layout has the comment, the column and row counts, four TRUE flags, the quoted
// column names with an inner quote doubled, and each row as attribute, quoted name and the cells
// at width 12 with two decimals. The DATATABLE block follows, with column attributes, scale types
// (3 and 1), the identifiers of column 2 and the one cell whose state is not 0, written as 64.
const char* const kSmallASC =
    "demo\n"
    "2\t;nr. of columns\n"
    "2\t;nr. of rows\n"
    "TRUE TRUE TRUE TRUE\t;row attributes, column names, row names, nominal variables\n"
    "\"x\"\t\"k\"\"q\"\n"
    "5\t\"r1\"\t        1.50\t        1.00\n"
    "-3\t\"r2\"\t         NAN\t        0.00\n"
    "DATATABLE\t1\n"
    "COLATTRIB\t7\t0\n"
    "SCALETYPES\t3\t1\n"
    "NOMINALIDS\t2\n"
    "2\t0\t\"a\"\n"
    "2\t1\t\"b\"\n"
    "CELLSTATES\t1\n"
    "2\t2\t64\n";

TEST(DataTableASC, LayoutIsTheSameThroughFileStreamAndOpenTextFile) {
  TempDir dir;
  TDataTable t(nullptr);
  FillSmall(t);
  const std::string f = dir.File("small.asc");
  // An empty result means success, and any error comes back as text.
  ASSERT_EQ(t.ExportAsASC(f, 2), "");
  EXPECT_EQ(TempDir::Read(f), kSmallASC);

  TMemoryStream s;
  ASSERT_EQ(t.ExportAsASC(&s, 2), "");
  EXPECT_EQ(StreamText(s), kSmallASC);

  TTextWriter w;
  w.Rewrite(dir.File("open.asc"));
  w.WriteLn("before");
  ASSERT_EQ(t.ExportAsASC(w, 2), "");
  w.WriteLn("after");  // the file stays open
  w.Close();
  EXPECT_EQ(TempDir::Read(dir.File("open.asc")), std::string("before\n") + kSmallASC + "after\n");

  // custom data comes between the rows and the table block
  ASSERT_EQ(t.ExportAsASC(f, 2, TStr2DArray{{"p \"q\"", "x"}, {"tab\there"}}), "");
  const std::string withCust = TempDir::Read(f);
  EXPECT_NE(withCust.find("0.00\nCUSTDATA\t2\t2\n\"p \"\"q\"\"\"\t\"tab\there\"\n\"x\"\t\"\"\nDATATABLE\t1\n"),
            std::string::npos)
      << withCust;

  // an empty comment gives the family's default first line
  t.SetComment("");
  ASSERT_EQ(t.ExportAsASC(f, 2), "");
  // The default line is 39 characters of fixed text followed by the path, so 50 characters reach
  // 11 characters into f.
  EXPECT_EQ(TempDir::Read(f).substr(0, 50), "Exported by Vexa TDataTable component: " + f.substr(0, 11));

  // Both a folder that does not exist and a null stream must give an error text.
  EXPECT_NE(t.ExportAsASC(dir.File("no/such/folder/x.asc"), 2), "");
  EXPECT_NE(t.ExportAsASC(static_cast<TStream*>(nullptr), 2), "");
}

TEST(DataTableASC, ExportTextEventSeesNamesAndCellsBeforeQuoting) {
  TempDir dir;
  TDataTable t(nullptr);
  FillSmall(t);
  std::vector<std::string> seen;
  // Column names arrive as (c, 0) and row names as (0, r), before any quoting. Cells arrive as
  // formatted text, and whatever the handler leaves in the text is what gets written.
  t.OnExportText = [&](TObject*, int32_t c, int32_t r, std::string& text) {
    seen.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + text);
    if (c == 1 && r == 0) text = "new \"name\"";
    if (c == 1 && r == 1) text = "9.75";
  };
  std::vector<int32_t> percent;
  t.OnPercentDone = [&](TObject*, int32_t p) { percent.push_back(p); };
  const std::string f = dir.File("e.asc");
  ASSERT_EQ(t.ExportAsASC(f, 2), "");
  // The calls come in write order: all column names first, then for each row its name followed by
  // its cells.
  const std::vector<std::string> expected = {"1,0=x",           "2,0=k\"q",         "0,1=r1",
                                             "1,1=        1.50", "2,1=        1.00", "0,2=r2",
                                             "1,2=         NAN", "2,2=        0.00"};
  EXPECT_EQ(seen, expected);
  ASSERT_FALSE(percent.empty());
  EXPECT_EQ(percent.front(), 0);
  EXPECT_EQ(percent.back(), 100);
  TDataTable u(nullptr);
  // The import must give back the replaced name, with its quotes, and the replaced value 9.75.
  ASSERT_EQ(u.ImportASC(f), 0);
  EXPECT_EQ(u.ColName(1), "new \"name\"");
  EXPECT_EQ(u.NumericData()->Elem(1, 1), 9.75);
}

/// A table with every kind of content, values with more digits than written.
void FillRich(TDataTable& t) {
  FillDistinct(t, 6, 5);
  t.SetComment("rich table");
  t.SetColName(2, "quote \" and\ttab");
  t.SetRowName(3, "");
  // The extreme attributes check that 32-bit values make the round trip.
  t.SetRowAttrib(2, std::numeric_limits<int32_t>::min());
  t.SetColAttrib(4, std::numeric_limits<int32_t>::max());
  for (int r = 1; r <= 5; ++r) {
    t.NumericData()->SetElem(3, r, std::sqrt(2.0) * r * 1e3);
    t.NumericData()->SetElem(4, r, -std::exp(-r * 1.0));
  }
  t.NumericData()->SetElem(3, 2, INFINITY);
  t.NumericData()->SetElem(4, 3, -INFINITY);
  t.NumericData()->SetElem(4, 4, NAN);
  t.SetCellState(4, 5, 0);
  t.SetNominalID(2, 150, "last slot");
  t.SetNominalID(6, 3, "\"q\"");
  // identifiers left in a column that is no longer nominal travel as well
  t.SetMScaleType(5, stOrdinal);
  t.SetNominalID(5, 2, "kept");
  t.SetMScaleType(5, stInterval);
}

/// Checks u against t as an export with Precision decimals gives it back.
void ExpectRoundTrip(const TDataTable& t, const TDataTable& u, int precision) {
  auto expected = Capture(t);
  auto got = Capture(u);
  // Half a unit of the last written decimal, with slight slack. For example, precision 3 gives
  // about 0.0005.
  const double half = 0.5 * std::pow(10.0, -precision) * (1 + 1e-6);
  ASSERT_EQ(got.Cols.size(), expected.Cols.size());
  for (size_t c = 0; c < expected.Cols.size(); ++c) {
    auto& e = expected.Cols[c];
    auto& g = got.Cols[c];
    ASSERT_EQ(g.Values.size(), e.Values.size());
    const bool categorial = e.Scale == stNominal || e.Scale == stOrdinal;
    for (size_t r = 0; r < e.Values.size(); ++r) {
      // Categorial columns come back rounded to whole ordinals.
      double v = categorial ? std::nearbyint(e.Values[r]) : e.Values[r];
      if (!std::isfinite(v)) {  // non-finite values come back as missing numbers
        v = 0;
        e.States[r] |= csNoNumber;
      }
      EXPECT_NEAR(g.Values[r], v, half + 1e-12 * std::fabs(v)) << "cell " << c + 1 << "," << r + 1;
      // Zeroing the values after the checks above leaves the final == to compare names,
      // attributes, types, identifiers and states exactly.
      g.Values[r] = e.Values[r] = 0;
    }
  }
  EXPECT_EQ(got, expected);
}

TEST(DataTableASC, RoundTripsToThePrecisionThroughFileStreamAndClipboardText) {
  TempDir dir;
  TDataTable t(nullptr);
  FillRich(t);
  for (int precision : {0, 3, 9}) {
    SCOPED_TRACE(precision);
    const std::string f = dir.File("r.asc");
    ASSERT_EQ(t.ExportAsASC(f, precision), "");
    TDataTable u(nullptr);
    TTableEvents ev(u);
    ASSERT_EQ(u.ImportASC(f), 0) << TempDir::Read(f);
    EXPECT_EQ(ev.Text, "RCTUNAR");  // Clone's events
    EXPECT_EQ(u.Comment(), "rich table");
    ExpectRoundTrip(t, u, precision);

    TMemoryStream s;
    ASSERT_EQ(t.ExportAsASC(&s, precision), "");
    // The stream has to be rewound after the export before it can be read.
    s.SetPosition(0);
    TDataTable v(nullptr);
    ASSERT_EQ(v.ImportASC(&s), 0);
    EXPECT_EQ(Capture(v), Capture(u));
    // A stream import consumes the text up to its end.
    EXPECT_EQ(s.Position(), s.Size());
  }
  // custom data returns with the table
  const TStr2DArray cust = {{"a", "b \"c\""}, {"", "tab\tin"}, {"x", ""}};
  ASSERT_EQ(t.ExportAsASC(dir.File("c.asc"), 4, cust), "");
  TDataTable u(nullptr);
  // The "old" content must be replaced by what the file holds.
  TStr2DArray got = {{"old"}};
  ASSERT_EQ(u.ImportASC(dir.File("c.asc"), got), 0);
  EXPECT_EQ(got, cust);
  ExpectRoundTrip(t, u, 4);
  // the overload without custom data skips the block; a file without one gives none
  TDataTable w(nullptr);
  ASSERT_EQ(w.ImportASC(dir.File("c.asc")), 0);
  EXPECT_EQ(Capture(w), Capture(u));
  ASSERT_EQ(t.ExportAsASC(dir.File("n.asc"), 4), "");
  ASSERT_EQ(w.ImportASC(dir.File("n.asc"), got), 0);
  EXPECT_TRUE(got.empty());
}

TEST(DataTableASC, KeepsItsMatrixObjectAndFiresProgress) {
  TempDir dir;
  TDataTable t(nullptr);
  FillSmall(t);
  ASSERT_EQ(t.ExportAsASC(dir.File("s.asc"), 3), "");
  TMatrix own(nullptr);
  TDataTable u(nullptr);
  // After the import the table still works on the assigned matrix, which now holds the imported
  // values.
  u.AssignAnotherDataMatrix(&own);
  std::vector<int32_t> percent;
  u.OnPercentDone = [&](TObject*, int32_t p) { percent.push_back(p); };
  ASSERT_EQ(u.ImportASC(dir.File("s.asc")), 0);
  EXPECT_EQ(u.NumericData(), &own);
  EXPECT_EQ(own.NrOfColumns(), 2);
  EXPECT_EQ(own.Elem(1, 1), 1.5);
  ASSERT_GE(percent.size(), 2u);
  EXPECT_EQ(percent.front(), 0);
  EXPECT_EQ(percent.back(), 100);
}

TEST(DataTableASC, ReadsTheFamilysVectorAndMatrixFiles) {
  TempDir dir;
  TVector vec(nullptr);
  vec.Resize(3);
  vec.SetElem(1, 1.25);
  vec.SetElem(2, NAN);
  vec.SetElem(3, -7);
  ASSERT_EQ(vec.ExportAsASC(dir.File("v.asc"), 3, "a vector"), 0);
  TDataTable t(nullptr);
  ASSERT_EQ(t.ImportASC(dir.File("v.asc")), 0) << TempDir::Read(dir.File("v.asc"));
  ASSERT_EQ(t.NrOfColumns(), 1);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.Comment(), "a vector");
  EXPECT_EQ(t.NumericData()->Elem(1, 1), 1.25);
  // The vector's NAN arrives as a cell with state csNoNumber.
  EXPECT_EQ(t.CellState(1, 2), csNoNumber);
  EXPECT_EQ(t.NumericData()->Elem(1, 3), -7);
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.ColName(1), "C-1");

  TMatrix m(nullptr);
  m.Resize(3, 2);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) m.SetElem(c, r, c * 10 + r + 0.5);
  const TStr2DArray cust = {{"k1", "k2"}, {"v1", "v2"}};
  ASSERT_EQ(m.ExportAsASC(dir.File("m.asc"), 2, "a matrix", cust), 0);
  TStr2DArray got;
  ASSERT_EQ(t.ImportASC(dir.File("m.asc"), got), 0);
  EXPECT_EQ(got, cust);
  ASSERT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.NumericData()->Elem(3, 2), 32.5);
  EXPECT_EQ(t.RowName(2), "R-2");
  EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 6);

  // older files: bare column names split at blanks, three flags, CRLF
  const std::string old = dir.Write("o.asc",
                                    "old\r\n2\r\n2\r\nTRUE TRUE TRUE\r\nx   y\r\n1\t\"a\"\t1.5\t2\r\n"
                                    "2.0\t\"b\"\t-3\t4e2\r\n");
  // The old layout is accepted: the row attribute "2.0" is read as 2 and "4e2" as 400.
  ASSERT_EQ(t.ImportASC(old), 0);
  EXPECT_EQ(t.ColName(1), "x");
  EXPECT_EQ(t.ColName(2), "y");
  EXPECT_EQ(t.RowName(2), "b");
  EXPECT_EQ(t.RowAttrib(2), 2);
  EXPECT_EQ(t.NumericData()->Elem(2, 2), 400);
}

TEST(DataTableASC, MatricesReadATableFileWithoutNominalColumns) {
  TempDir dir;
  TDataTable t(nullptr);
  t.Resize(2, 3);
  t.SetColName(1, "say \"hi\"");
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 3; ++r) t.NumericData()->SetElem(c, r, c - r * 0.125);
  t.SetIsEmpty(2, 2, true);
  const TStr2DArray cust = {{"z"}};
  ASSERT_EQ(t.ExportAsASC(dir.File("t.asc"), 4, cust), "");
  TMatrix m(nullptr);
  std::string comment;
  TStr2DArray got;
  ASSERT_EQ(m.ImportASC(dir.File("t.asc"), comment, got), 0);
  EXPECT_EQ(got, cust);
  ASSERT_EQ(m.NrOfColumns(), 2);
  ASSERT_EQ(m.NrOfRows(), 3);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(m.Elem(c, r), c - r * 0.125);
  // without custom data the table block is no custom-data block either
  ASSERT_EQ(t.ExportAsASC(dir.File("n.asc"), 4), "");
  ASSERT_EQ(m.ImportASC(dir.File("n.asc"), comment, got), 0);
  EXPECT_TRUE(got.empty());
  // nominal columns stay refused by the matrices
  t.AddNominalID(1, "a");
  ASSERT_EQ(t.ExportAsASC(dir.File("nom.asc"), 4), "");
  // The matrix refuses a table file that has nominal columns, with code -7.
  EXPECT_EQ(m.ImportASC(dir.File("nom.asc"), comment), -7);
}

TEST(DataTableASC, HeaderReaderOnAnOpenTextGivesTheFileReadersResults) {
  TempDir dir;
  // The size rule is checked by cells. 2000 × 2000 is 4,000,000, which is over 2^20 = 1,048,576,
  // while 1024 × 1024 is exactly 2^20 and passes.
  const std::vector<std::string> texts = {
      "c\n2\n3\nTRUE FALSE true FALSE\n",
      "c\r\n1\r\n1\r\nFALSE FALSE FALSE\r\nx\r\n",
      "",
      "c\n0\n3\nFALSE FALSE FALSE\n",
      "c\n2\nx\nFALSE FALSE FALSE\n",
      "c\n2\n3\nFALSE maybe FALSE\n",
      "c\n2\n3\n",
      "c\n2000\n2000\nFALSE FALSE FALSE\n1 2 3\n",  // fails the size rule
      "c\n1024\n1024\nFALSE FALSE FALSE\n",        // 2^20 cells are accepted
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    TASCHeader fromFile, fromText;
    const int32_t code = ReadHeaderOfASC(dir.Write("h.asc", text), fromFile);
    TTextReader reader;
    reader.OpenText(text);
    // The reader variant is given the text's byte length, and it must match the file reader in
    // code and header fields.
    EXPECT_EQ(ReadHeaderOfASC(reader, static_cast<int64_t>(text.size()), fromText), code);
    EXPECT_EQ(fromText.NrColumns, fromFile.NrColumns);
    EXPECT_EQ(fromText.NrRows, fromFile.NrRows);
    EXPECT_EQ(fromText.Comment, fromFile.Comment);
    EXPECT_EQ(fromText.RowNames, fromFile.RowNames);
  }
  TTextReader closed;
  TASCHeader h;
  // A reader that was never opened gives ascCannotOpen.
  EXPECT_EQ(ReadHeaderOfASC(closed, 100, h), ascCannotOpen);
}

// ---------------------------------------------------------------- hostile inputs

const std::string kHead = "c\n2\n2\nTRUE TRUE TRUE FALSE\n\"a\"\t\"b\"\n1\t\"r1\"\t1\t2\n2\t\"r2\"\t3\t4\n";
// The block gives column 2 attribute 2, makes it nominal (scale type 1) and puts "id" in its slot
// 0.
const std::string kBlock = "DATATABLE\t1\nCOLATTRIB\t1\t2\nSCALETYPES\t3\t1\nNOMINALIDS\t1\n2\t0\t\"id\"\n";

struct TFixture {
  const char* What;
  std::string Text;
  // The code each import route must return for this text.
  int32_t Code;
};

// As the fixtures show, -3 covers counts beyond the size rule. For example, 1048577 columns × 1
// row is one cell past 2^20. -6 covers rows that do not fit the header, and -11 covers every fault
// inside the table block.
TEST(DataTableASC, FixturesGiveTheirCodeAndLeaveTheTableUnchanged) {
  const std::vector<TFixture> fixtures = {
      {"valid", kHead + kBlock + "CELLSTATES\t1\n1\t2\t32\n", 0},
      {"header only", "c\n2\n2\nFALSE FALSE FALSE\n", -6},
      {"empty file", "", -2},
      {"bad flags", "c\n2\n2\nTRUE TRUE\n1 2\n3 4\n", -4},
      {"forged row count", "c\n2\n2000000000\nFALSE FALSE FALSE\n1 2\n", -3},
      {"forged column count", "c\n1048577\n1\nFALSE FALSE FALSE\n1 2\n", -3},
      {"truncated row", "c\n2\n2\nFALSE FALSE FALSE\n1 2\n3\n", -6},
      {"extra value", "c\n2\n1\nFALSE FALSE FALSE\n1 2 3\n", -6},
      {"decimal comma", "c\n2\n1\nFALSE FALSE FALSE\n1,5 2\n", -6},
      {"missing words are no numbers", "c\n2\n1\nFALSE FALSE FALSE\nNAN ###\n", 0},
      {"attribute not a number", "c\n1\n1\nTRUE FALSE FALSE\nx 1\n", -5},
      {"attribute beyond 32 bits", "c\n1\n1\nTRUE FALSE FALSE\n3e9 1\n", -5},
      {"unquoted row name", "c\n1\n1\nFALSE FALSE TRUE\nname 1\n", -6},
      {"open quote in a row name", "c\n1\n1\nFALSE FALSE TRUE\n\"name 1\n", -6},
      {"too few column names", "c\n2\n1\nFALSE TRUE FALSE\n\"a\"\n1 2\n", -6},
      {"bad custom data", kHead + "CUSTDATA\t1\t2\n\"x\"\n", -9},
      {"custom data count forged", kHead + "CUSTDATA\t1\t2000000000\n\"x\"\n", -9},
      {"block version", kHead + "DATATABLE\t2\n", -11},
      {"block truncated", kHead + "DATATABLE\t1\nCOLATTRIB\t1\t2\n", -11},
      {"attributes missing one", kHead + "DATATABLE\t1\nCOLATTRIB\t1\n", -11},
      {"scale type 5", kHead + "DATATABLE\t1\nCOLATTRIB\t1\t2\nSCALETYPES\t3\t5\n", -11},
      {"identifier count forged", kHead + "DATATABLE\t1\nCOLATTRIB\t1\t2\nSCALETYPES\t3\t1\nNOMINALIDS\t303\n", -11},
      {"identifier ordinal 151", kHead + "DATATABLE\t1\nCOLATTRIB\t1\t2\nSCALETYPES\t3\t1\nNOMINALIDS\t1\n2\t151\t\"x\"\n",
       -11},
      {"identifier column 3", kHead + "DATATABLE\t1\nCOLATTRIB\t1\t2\nSCALETYPES\t3\t1\nNOMINALIDS\t1\n3\t1\t\"x\"\n",
       -11},
      {"identifier not quoted", kHead + "DATATABLE\t1\nCOLATTRIB\t1\t2\nSCALETYPES\t3\t1\nNOMINALIDS\t1\n2\t1\tx\n", -11},
      {"states missing", kHead + kBlock, -11},
      {"state count forged", kHead + kBlock + "CELLSTATES\t5\n", -11},
      {"state row 0", kHead + kBlock + "CELLSTATES\t1\n1\t0\t4\n", -11},
      {"state 256", kHead + kBlock + "CELLSTATES\t1\n1\t1\t256\n", -11},
      {"states truncated", kHead + kBlock + "CELLSTATES\t2\n1\t1\t4\n", -11},
  };
  TempDir dir;
  for (const TFixture& f : fixtures) {
    SCOPED_TRACE(f.What);
    const std::string path = dir.Write("f.asc", f.Text);
    TMemoryStream stream;
    // Each fixture is read four ways: from the file, from the file with custom data, from a memory
    // stream, and placed with ReadFromASC at column 2, row 3 with ReplaceIDs.
    for (int via = 0; via < 4; ++via) {
      TDataTable t(nullptr);
      FillDistinct(t, 3, 4);
      t.SetComment("before");
      const auto before = Capture(t);
      TTableEvents ev(t);
      std::string percent;
      t.OnPercentDone = [&](TObject*, int32_t p) { percent += std::to_string(p) + " "; };
      int32_t code = 1;
      TStr2DArray cust = {{"keep"}};
      switch (via) {
        case 0: code = t.ImportASC(path); break;
        case 1: code = t.ImportASC(path, cust); break;
        case 2:
          LoadText(stream, f.Text);
          code = t.ImportASC(&stream);
          break;
        case 3: code = t.ReadFromASC(path, 2, 3, true); break;
      }
      EXPECT_EQ(code, f.Code) << "via " << via;
      // On any failure the table, its comment and the custom data must stay as they were, and no
      // event may fire.
      if (code != 0) {
        EXPECT_EQ(Capture(t), before) << "via " << via;
        EXPECT_EQ(t.Comment(), "before");
        EXPECT_EQ(ev.Text, "") << "via " << via;
        // Progress may have reported 0 before the failure was found, but nothing more.
        EXPECT_TRUE(percent == "" || percent == "0 ") << percent;
        EXPECT_EQ(cust, TStr2DArray{{"keep"}});
      }
    }
  }
  // the valid fixture in detail
  TDataTable t(nullptr);
  ASSERT_EQ(t.ImportASC(dir.Write("v.asc", fixtures[0].Text)), 0);
  EXPECT_EQ(t.ColAttrib(2), 2);
  EXPECT_EQ(t.MScaleType(2), stNominal);
  EXPECT_EQ(t.NominalID(2, 0), "id");
  // Cell state 32 from the block is csImputed.
  EXPECT_EQ(t.CellState(1, 2), csImputed);
  EXPECT_EQ(t.RowName(1), "r1");
  EXPECT_EQ(t.RowAttrib(2), 2);
  // Fixture 9 turns the words NAN and ### into cells with state csNoNumber and value 0.
  ASSERT_EQ(t.ImportASC(dir.Write("m.asc", fixtures[9].Text)), 0);
  EXPECT_EQ(t.CellState(1, 1), csNoNumber);
  EXPECT_EQ(t.CellState(2, 1), csNoNumber);
  EXPECT_EQ(t.NumericData()->Elem(2, 1), 0);
}

TEST(DataTableASC, ArgumentCodes) {
  TempDir dir;
  TDataTable t(nullptr);
  FillDistinct(t, 2, 2);
  const auto before = Capture(t);
  TTableEvents ev(t);
  const std::string f = dir.Write("ok.asc", kHead);
  // As the calls show, -8 is an absent file, -12 a null stream and -13 a placement column or row
  // below 1.
  EXPECT_EQ(t.ImportASC(dir.File("absent.asc")), -8);
  TStr2DArray cust;
  EXPECT_EQ(t.ImportASC(dir.File("absent.asc"), cust), -8);
  EXPECT_EQ(t.ReadFromASC(dir.File("absent.asc"), 1, 1, false), -8);
  EXPECT_EQ(t.ImportASC(static_cast<TStream*>(nullptr)), -12);
  EXPECT_EQ(t.ReadFromASC(static_cast<TStream*>(nullptr), 1, 1, false), -12);
  EXPECT_EQ(t.ReadFromASC(f, 0, 1, false), -13);
  EXPECT_EQ(t.ReadFromASC(f, 1, -5, true), -13);
  TMemoryStream s;
  LoadText(s, kHead);
  EXPECT_EQ(t.ReadFromASC(&s, 1, 0, false), -13);
  // placing far away would grow the table beyond what the text justifies
  EXPECT_EQ(t.ReadFromASC(f, 2000000, 2000, false), -3);
  // a stream text that the storage limit does not let a reader hold
  LoadText(s, kHead + std::string(300000, ' '));
  SetStorageLimit(1'000'000);
  EXPECT_EQ(t.ImportASC(&s), -3);
  SetStorageLimit(0);
  s.SetPosition(0);
  EXPECT_EQ(t.ImportASC(&s), 0);  // the same text without the limit
  t.Clear();
  // Refilling after the successful import has to give exactly the earlier capture.
  FillDistinct(t, 2, 2);
  ev.Text.clear();
  EXPECT_EQ(Capture(t), before);
  EXPECT_EQ(ev.Text, "");
}

// ---------------------------------------------------------------- placement

TEST(DataTableASC, ReadFromASCPlacesTheBlockAndGrowsTheTable) {
  TempDir dir;
  TDataTable src(nullptr);
  src.Resize(2, 2);
  src.SetColName(1, "num");
  src.SetColName(2, "colour");
  src.SetColAttrib(2, 44);
  src.SetRowName(1, "first");
  src.SetRowAttrib(2, 9);
  src.NumericData()->SetElem(1, 1, 1.5);
  src.NumericData()->SetElem(1, 2, 2.5);
  src.SetMScaleType(2, stNominal);
  src.SetElemNominal(2, 1, "red");
  src.SetElemNominal(2, 2, "blue");
  src.SetCellState(1, 2, csMark2);
  const std::string f = dir.File("p.asc");
  ASSERT_EQ(src.ExportAsASC(f, 3), "");

  TDataTable t(nullptr);
  FillDistinct(t, 3, 3);  // column 2 is nominal with "z2" in slot 0 and "id2" in slot 2
  t.SetComment("mine");
  auto expected = Capture(t);
  TTableEvents ev(t);
  // The file's 2 × 2 block is placed with its top-left cell at column 2, row 3. It fits in 3
  // columns but needs 4 rows, so the table grows by one row.
  ASSERT_EQ(t.ReadFromASC(f, 2, 3, false), 0);
  EXPECT_EQ(ev.Text, "RCTUNAR");
  EXPECT_EQ(t.Comment(), "mine");
  ASSERT_EQ(t.NrOfColumns(), 3);
  ASSERT_EQ(t.NrOfRows(), 4);
  // values only: the target columns keep names, types and attributes
  EXPECT_EQ(t.ColName(2), "col2");
  EXPECT_EQ(t.ColAttrib(3), 1003);
  EXPECT_EQ(t.RowName(3), "row3");
  EXPECT_EQ(t.RowName(4), "R-4");
  EXPECT_EQ(t.NumericData()->Elem(2, 3), 2.0);  // 1.5 lands in a nominal column: rounded
  EXPECT_EQ(t.CellState(2, 3), 0);
  EXPECT_EQ(t.CellState(2, 4), csMark2);
  // nominal cells are mapped by text: "red" and "blue" get free slots of column 3
  EXPECT_EQ(t.MScaleType(3), stNominal);
  EXPECT_EQ(t.ElemNominal(3, 3), "red");
  EXPECT_EQ(t.ElemNominal(3, 4), "blue");
  // the cells outside the block are as before (as Clone commits them:
  // nominal and ordinal values rounded)
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      const double v = expected.Cols[c - 1].Values[r - 1];
      EXPECT_EQ(t.NumericData()->Elem(c, r), std::nearbyint(v));  // all three columns are categorial now
      EXPECT_EQ(t.CellState(c, r), expected.Cols[c - 1].States[r - 1]);
    }
  // The new row's cell outside the block starts at 0.
  EXPECT_EQ(t.NumericData()->Elem(1, 4), 0);

  // with ReplaceIDs the headers come along
  TDataTable u(nullptr);
  FillDistinct(u, 1, 1);
  // With ReplaceIDs the block at column 2, row 2 grows the 1 × 1 table to 3 × 3 and brings the
  // file's names, attributes and types with it.
  ASSERT_EQ(u.ReadFromASC(f, 2, 2, true), 0);
  ASSERT_EQ(u.NrOfColumns(), 3);
  ASSERT_EQ(u.NrOfRows(), 3);
  EXPECT_EQ(u.ColName(1), "col1");
  EXPECT_EQ(u.ColName(2), "num");
  EXPECT_EQ(u.ColName(3), "colour");
  EXPECT_EQ(u.ColAttrib(3), 44);
  EXPECT_EQ(u.RowName(2), "first");
  EXPECT_EQ(u.RowAttrib(3), 9);
  EXPECT_EQ(u.MScaleType(3), stNominal);
  EXPECT_EQ(u.ElemNominal(3, 2), "red");
  EXPECT_EQ(u.ElemNominal(3, 3), "blue");
  EXPECT_EQ(u.ColName(2), "num");
}

TEST(DataTableASC, ReplaceIDsTakesOnlyTheHeadersTheFileHas) {
  TempDir dir;
  // names only: no row attributes, no table block
  const std::string f = dir.Write("n.asc", "c\n1\n2\nFALSE TRUE TRUE\n\"new\"\n\"a\" 1\n\"b\" 2\n");
  TDataTable t(nullptr);
  FillDistinct(t, 2, 3);  // column 2 nominal
  ASSERT_EQ(t.ReadFromASC(f, 2, 2, true), 0);
  EXPECT_EQ(t.ColName(2), "new");
  EXPECT_EQ(t.ColAttrib(2), 1002);        // the file has no column attributes
  EXPECT_EQ(t.MScaleType(2), stInterval);  // but its columns are interval ones
  EXPECT_EQ(t.NominalID(2, 2), "");
  EXPECT_EQ(t.RowName(3), "b");
  // -21 is FillDistinct's -3 × 7, kept because the file has no row attributes.
  EXPECT_EQ(t.RowAttrib(3), -21);          // nor row attributes
  EXPECT_EQ(t.NumericData()->Elem(2, 3), 2);
}

TEST(DataTableASC, PlacedNominalCellWithoutAFreeSlotBecomesMissing) {
  TempDir dir;
  TDataTable src(nullptr);
  src.Resize(1, 2);
  src.SetMScaleType(1, stNominal);
  src.SetElemNominal(1, 1, "new");
  src.SetElemNominal(1, 2, "id0");
  const std::string f = dir.File("p.asc");
  ASSERT_EQ(src.ExportAsASC(f, 0), "");
  TDataTable t(nullptr);
  t.Resize(1, 1);
  // Every slot of the target column holds an identifier, so "new" finds no free slot.
  for (int k = 0; k < kNrOfNominalIDs; ++k) t.AddNominalID(1, "id" + std::to_string(k));
  ASSERT_EQ(t.ReadFromASC(f, 1, 1, false), 0);
  // The cell whose text could not be mapped becomes a missing number. "id0" is found in slot 0 and
  // keeps a normal state.
  EXPECT_EQ(t.CellState(1, 1), csNoNumber);
  EXPECT_EQ(t.CellState(1, 2), 0);
  EXPECT_EQ(t.ElemNominal(1, 2), "id0");
}

}  // namespace
