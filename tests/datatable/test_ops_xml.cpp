// XML files of the data table: bit-exact round trips through strings,
// streams and text files (escaped texts, control bytes, non-finite values),
// the element search (ids, enclosing elements, StartAt), and hostile
// documents that must leave the table as it was.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"
#include "TableModel.h"

#ifdef VEXA_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

namespace {

using namespace vexa;
using vexa::testing::Capture;
using vexa::testing::TempDir;
using vexa::testing::TTableEvents;

// Writes the table into a memory stream, then sizes a string to the stream's byte count, rewinds
// and reads the bytes back. A failing writer is only flagged by the EXPECT, and whatever text
// exists is still returned. With Header false the text starts directly at <datatable>, as the
// expected layout in LayoutAndPrecision shows.
std::string XmlOf(TDataTable& t, int32_t Precision = -1, const std::string& Id = "", bool Header = true) {
  TMemoryStream S;
  EXPECT_TRUE(t.WriteToXMLStream(&S, Header, Precision, Id));
  std::string Text(static_cast<size_t>(S.Size()), '\0');
  // The writer leaves the position at the end, so without this seek the read would copy nothing.
  S.Seek(0, soBeginning);
  S.Read(Text.data(), S.Size());
  return Text;
}

bool ReadStream(TDataTable& t, const std::string& Text, const std::string& Id = "") {
  TMemoryStream S;
  // An empty text writes nothing and leaves an empty stream, which the hostile cases rely on for
  // "empty input".
  if (!Text.empty()) S.Write(Text.data(), static_cast<int64_t>(Text.size()));
  S.Seek(0, soBeginning);
  return t.ReadFromXMLStream(&S, Id);
}

// StartAt is 1-based, so position 1 is the first character. The moved position is dropped here;
// tests that check it call ReadFromXMLString directly.
bool ReadString(TDataTable& t, const std::string& Text, const std::string& Id = "") {
  int32_t StartAt = 1;
  return t.ReadFromXMLString(Text, StartAt, Id);
}

/// Stored values as bit patterns (NaN payloads and signed zeros included).
std::vector<uint64_t> BitsOf(const TDataTable& t) {
  // Columns form the outer loop and rows the inner one, so the bits come out column by column.
  // Comparing patterns makes a NaN equal to itself and keeps -0.0 apart from 0.0.
  std::vector<uint64_t> Bits;
  for (int32_t c = 1; c <= t.NrOfColumns(); ++c)
    for (int32_t r = 1; r <= t.NrOfRows(); ++r) Bits.push_back(std::bit_cast<uint64_t>(t.NumericData()->Elem(c, r)));
  return Bits;
}

/// Everything but the values (compared as bits; NaN equals nothing).
vexa::testing::TTableModel Headers(const TDataTable& t) {
  // Values are cleared because a model holding NaN would never compare equal to itself; BitsOf
  // checks the values instead.
  auto m = Capture(t);
  for (auto& c : m.Cols) c.Values.clear();
  return m;
}

/// A table with every kind of content the layout carries: all scale types,
/// identifiers (also in an interval column), states, attributes of both
/// signs, texts with markup characters and control bytes, and values
/// without a short decimal form.
void MakeRich(TDataTable& t) {
  // Four columns and five rows, matching the column loop up to 4, the row loop up to 5 and the
  // attribute on row 5.
  t.Resize(4, 5);
  t.SetComment("comment & <tags> \"q\" 'a' tab\tend");
  t.SetColName(1, "a&b<c>d\"e'f");
  t.SetColName(2, "ctl\x01\x02\x1f|\t|\n|\r|end\x7f");
  t.SetColName(3, "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");  // UTF-8
  t.SetColName(4, "");
  // The explicit length of 8 keeps the embedded NUL and the text after it; a plain literal would
  // end the name at the NUL.
  t.SetRowName(1, std::string("nul\0byte", 8));
  t.SetRowName(2, "  blanks  ");
  t.SetRowName(3, "&amp; literal &#10;");
  // Both ends of the int32 range, so the writer's sign and width handling are exercised.
  t.SetColAttrib(1, std::numeric_limits<int32_t>::min());
  t.SetColAttrib(2, std::numeric_limits<int32_t>::max());
  t.SetRowAttrib(5, -17);
  t.SetMScaleType(1, stNominal);
  t.AddNominalID(1, "red");
  t.AddNominalID(1, "<&>\"'");
  // Ordinal 150 leaves a gap after the two added identifiers. The reader test shows ords of 151
  // and -1 being ignored while this one must survive.
  t.SetNominalID(1, 150, "last");
  t.SetMScaleType(2, stOrdinal);
  t.SetNominalID(2, 3, "x\ty");
  t.SetMScaleType(2, stInterval);  // the identifiers stay with the column
  t.SetMScaleType(3, stRatio);
  t.SetMScaleType(4, stUnknown);
  // There are twelve values for fifteen cells (columns 2–4, rows 1–5). The index runs 0..14 and
  // wraps through % 12, so column 4 rows 3, 4 and 5 get the first three values again.
  const double Values[] = {0.1 + 0.2,
                           -0.0,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::max(),
                           1.0 / 3.0,
                           1e300,
                           -2.5e-310,
                           123456789.0,
                           5e-324};
  int i = 0;
  for (int32_t c = 2; c <= 4; ++c)
    for (int32_t r = 1; r <= 5; ++r) t.NumericData()->SetElem(c, r, Values[i++ % 12]);
  // The nominal column gets whole values 1, 0, 1, 0, 1, so rounding on read does not alter them.
  for (int32_t r = 1; r <= 5; ++r) t.NumericData()->SetElem(1, r, r % 2);
  // 255 is the largest state a byte holds; the hostile cases show that 256 is refused.
  t.SetCellState(1, 1, 255);
  t.SetCellState(2, 3, csEmpty);
  t.SetCellState(3, 5, csNoNumber | csMark2);
}

// Headers and bits are compared separately because model equality fails on NaN. The two CRCs add a
// check over names, attributes and cell states.
void ExpectSameTable(const TDataTable& Read, const TDataTable& Written) {
  EXPECT_EQ(Headers(Read), Headers(Written));
  EXPECT_EQ(BitsOf(Read), BitsOf(Written));
  EXPECT_EQ(Read.Comment(), Written.Comment());
  EXPECT_EQ(Read.CRCofNamesAndAttributes(), Written.CRCofNamesAndAttributes());
  EXPECT_EQ(Read.CRCofCellStates(), Written.CRCofCellStates());
}

TEST(DataTableXML, RoundTripIsBitExactThroughEveryReader) {
  TempDir dir;
  TDataTable t(nullptr);
  MakeRich(t);
  // The id holds quotes and markup, so attribute escaping is exercised. The stream reader below
  // passes no id and still finds the table, while the string reader selects it by this exact id.
  const std::string Text = XmlOf(t, -1, "id \"1\" <&>");
  {
    TDataTable u(nullptr);
    ASSERT_TRUE(ReadStream(u, Text)) << Text;
    ExpectSameTable(u, t);
  }
  {
    TDataTable u(nullptr);
    ASSERT_TRUE(ReadString(u, Text, "id \"1\" <&>"));
    ExpectSameTable(u, t);
  }
  {
    ASSERT_TRUE(t.SaveAsXMLFile(dir.File("t.xml"), -1, "x"));
    // The declaration is 21 characters plus the newline, hence the 22-character prefix.
    EXPECT_EQ(TempDir::Read(dir.File("t.xml")).substr(0, 22), "<?xml version=\"1.0\"?>\n");
    TDataTable u(nullptr);
    ASSERT_TRUE(u.LoadFromXMLFile(dir.File("t.xml"), "x"));
    ExpectSameTable(u, t);
  }
  {
    // two tables in one open file, written and read in turn
    TTextWriter w;
    w.Rewrite(dir.File("two.xml"));
    TDataTable small(nullptr);
    small.Resize(2, 1);
    small.SetElem(2, 1, 7.0);
    // Only the first table writes the declaration, so the second does not add another one in the
    // middle of the file.
    ASSERT_TRUE(small.WriteToOpenXMLFile(w, true, 2, "first"));
    ASSERT_TRUE(t.WriteToOpenXMLFile(w, false, -1, "second"));
    w.Close();
    TTextReader r;
    ASSERT_TRUE(r.Open(dir.File("two.xml")));
    TDataTable u(nullptr), v(nullptr);
    // Each call consumes one table and leaves the reader after it, so the second call finds the
    // second table.
    ASSERT_TRUE(u.ReadFromOpenXMLFile(r, ""));
    ASSERT_TRUE(v.ReadFromOpenXMLFile(r, ""));
    // The whole model including values matches, so 7.0 survives a precision of 2.
    EXPECT_EQ(Capture(u), Capture(small));
    ExpectSameTable(v, t);
    TDataTable w3(nullptr);
    EXPECT_FALSE(w3.ReadFromOpenXMLFile(r, ""));  // nothing left
  }
}

TEST(DataTableXML, CrlfLineEndsReadAlike) {
  TempDir dir;
  TDataTable t(nullptr);
  MakeRich(t);
  std::string Text = XmlOf(t, -1, "a");
  std::string Crlf;
  // Every LF becomes CR LF; no other byte is touched.
  for (const char c : Text) Crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TDataTable u(nullptr), v(nullptr);
  ASSERT_TRUE(ReadStream(u, Crlf, "a"));
  ExpectSameTable(u, t);
  ASSERT_TRUE(v.LoadFromXMLFile(dir.Write("crlf.xml", Crlf), "a"));
  ExpectSameTable(v, t);
}

// A nominal column is read back rounded half to even: 2.5 arrives as 2.0 and 3.5 as 4.0. The last
// check shows that Elem on the written table already gives the value the reader stored.
TEST(DataTableXML, NominalValuesArriveRoundedAsCloneGivesThem) {
  TDataTable t(nullptr);
  t.Resize(1, 2);
  t.SetMScaleType(1, stNominal);
  t.NumericData()->SetElem(1, 1, 2.5);
  t.NumericData()->SetElem(1, 2, 3.5);
  TDataTable u(nullptr);
  ASSERT_TRUE(ReadString(u, XmlOf(t)));
  EXPECT_EQ(u.NumericData()->Elem(1, 1), 2.0);
  EXPECT_EQ(u.NumericData()->Elem(1, 2), 4.0);
  EXPECT_EQ(u.Elem(1, 1), t.Elem(1, 1));
}

// The expected text pins several rules of the layout. Unnamed columns and rows are written as C-n
// and R-n, and & in the id becomes &amp;. Precision 3 turns 1.23456 into 1.235, and only a
// non-zero state adds an st attribute. Column 2 appears as nominal after AddNominalID, with its
// first identifier at ord 0.
TEST(DataTableXML, LayoutAndPrecision) {
  TDataTable t(nullptr);
  t.Resize(2, 1);
  t.SetComment("c");
  t.SetColName(1, "<a>");
  t.SetRowAttrib(1, -3);
  t.AddNominalID(2, "x");
  t.SetElem(1, 1, 1.23456);
  t.SetCellState(2, 1, 2);
  const std::string Expected =
      "<datatable id=\"t&amp;1\">\n"
      "  <comment>c</comment>\n"
      "  <size nc=\"2\" nr=\"1\"/>\n"
      "  <colnames>\n"
      "    <colid ix=\"1\">&lt;a&gt;</colid>\n"
      "    <colid ix=\"2\">C-2</colid>\n"
      "  </colnames>\n"
      "  <rownames>\n"
      "    <rowid ix=\"1\">R-1</rowid>\n"
      "  </rownames>\n"
      "  <colattrib>0 0</colattrib>\n"
      "  <rowattrib>-3</rowattrib>\n"
      "  <vartype ix=\"1\">interval</vartype>\n"
      "  <vartype ix=\"2\">nominal</vartype>\n"
      "  <varid ix=\"2\" ord=\"0\">x</varid>\n"
      "  <datacells>\n"
      "    <cell ix=\"1\" iy=\"1\">1.235</cell>\n"
      "    <cell ix=\"2\" iy=\"1\" st=\"2\">0.000</cell>\n"
      "  </datacells>\n"
      "</datatable>\n";
  // With Header false the output starts at the root element, without a declaration line.
  EXPECT_EQ(XmlOf(t, 3, "t&1", false), Expected);
  TDataTable u(nullptr);
  ASSERT_TRUE(ReadString(u, Expected));
  // The reader stores the written, rounded decimal, not the original 1.23456.
  EXPECT_EQ(u.NumericData()->Elem(1, 1), 1.235);
  // long attribute lists are broken into lines of 16 values
  t.Resize(2, 40);
  for (int r = 1; r <= 40; ++r) t.SetRowAttrib(r, r);
  ASSERT_TRUE(ReadString(u, XmlOf(t, 0)));
  for (int r = 1; r <= 40; ++r) EXPECT_EQ(u.RowAttrib(r), r);
}

TEST(DataTableXML, WriterResults) {
  TDataTable t(nullptr);
  // Each absent or unusable target makes the writer return false: a null stream, a writer never
  // opened, and a folder that does not exist.
  EXPECT_FALSE(t.WriteToXMLStream(nullptr, true, -1, ""));
  TTextWriter closed;
  EXPECT_FALSE(t.WriteToOpenXMLFile(closed, true, -1, ""));
  EXPECT_FALSE(t.SaveAsXMLFile("/nonexistent-folder/x.xml", -1, ""));
  TempDir dir;
  vexa::testing::TEventRecorder rec;
  // The callback maps 0 and 100 to their own marks and any other percentage to P. Only the first
  // and last reports are pinned.
  t.OnPercentDone = [&rec](TObject*, int32_t p) { rec.Add(p == 0 ? '0' : (p == 100 ? '1' : 'P')); };
  ASSERT_TRUE(t.SaveAsXMLFile(dir.File("a.xml"), 2, ""));
  EXPECT_EQ(rec.Text().front(), '0');
  EXPECT_EQ(rec.Text().back(), '1');
}

TEST(DataTableXML, CommitFiresClonesEventsAndKeepsTheMatrix) {
  TDataTable t(nullptr);
  MakeRich(t);
  const std::string Text = XmlOf(t);
  TDataTable u(nullptr);
  // The matrix pointer is taken before reading, to show that a successful read fills the existing
  // matrix instead of replacing it.
  TMatrix* M = u.NumericData();
  TTableEvents ev(u);
  std::string Progress;
  u.OnPercentDone = [&Progress](TObject*, int32_t p) { Progress += std::to_string(p) + ' '; };
  ASSERT_TRUE(ReadString(u, Text));
  EXPECT_EQ(u.NumericData(), M);
  EXPECT_EQ(ev.Text, "RCTUNAR");
  EXPECT_EQ(Progress.substr(0, 2), "0 ");
  // The last four characters are "100 " because each report is followed by a blank.
  EXPECT_EQ(Progress.substr(Progress.size() - 4), "100 ");
}

// The search must skip a <datatable> inside an XML comment and find tables nested in other
// elements. It must also leave StartAt just past each table it reads.
TEST(DataTableXML, FindsTheTableInsideEnclosingElementsAndMovesStartAt) {
  TDataTable a(nullptr), b(nullptr);
  a.Resize(1, 1);
  a.SetElem(1, 1, 1.0);
  b.Resize(2, 2);
  b.SetElem(2, 2, 2.0);
  const std::string TableA = XmlOf(a, -1, "", false);
  const std::string TableB = XmlOf(b, -1, "b", false);
  // the memory-based learner keeps its examples this way
  const std::string Doc = "<?xml version=\"1.0\"?>\n<model id=\"m\">\n<!-- <datatable> in a comment -->\n"
                          "<modeldata>\n" + TableA + "</modeldata>\n<other>" + TableB + "</other>\n</model>\ntail";
  TDataTable u(nullptr);
  int32_t StartAt = 1;
  ASSERT_TRUE(u.ReadFromXMLString(Doc, StartAt, ""));
  EXPECT_EQ(Capture(u), Capture(a));
  // find gives the 0-based index of the first closing tag, and +12 is the index just after it.
  // Adding 1 converts that to the 1-based StartAt.
  const size_t EndA = Doc.find("</datatable>") + 12;
  EXPECT_EQ(StartAt, static_cast<int32_t>(EndA + 1));
  // on from there: the next table, inside another enclosing element
  ASSERT_TRUE(u.ReadFromXMLString(Doc, StartAt, ""));
  EXPECT_EQ(Capture(u), Capture(b));
  // rfind finds table B's closing tag, and +13 applies the same 0-based-to-1-based conversion.
  EXPECT_EQ(StartAt, static_cast<int32_t>(Doc.rfind("</datatable>") + 13));
  // nothing further: false, StartAt and the table unchanged
  const int32_t Kept = StartAt;
  EXPECT_FALSE(u.ReadFromXMLString(Doc, StartAt, ""));
  EXPECT_EQ(StartAt, Kept);
  EXPECT_EQ(Capture(u), Capture(b));
  // selection by id from the start; a missing id fails
  StartAt = 1;
  // Reading again from position 1 with id "b" skips the unnamed first table.
  ASSERT_TRUE(a.ReadFromXMLString(Doc, StartAt, "b"));
  EXPECT_EQ(Capture(a), Capture(b));
  StartAt = 1;
  EXPECT_FALSE(a.ReadFromXMLString(Doc, StartAt, "c"));
  EXPECT_EQ(StartAt, 1);
  // A start beyond the text's end fails.
  StartAt = static_cast<int32_t>(Doc.size()) + 5;
  EXPECT_FALSE(a.ReadFromXMLString(Doc, StartAt, ""));
  // streams select by id as well
  TDataTable v(nullptr);
  ASSERT_TRUE(ReadStream(v, Doc, "b"));
  EXPECT_EQ(Capture(v), Capture(b));
  EXPECT_FALSE(ReadStream(v, Doc, "B"));  // ids compare exactly
}

// The reader ignores what does not fit rather than failing. The content of an unknown element is
// dropped, so cell (1,1) stays 0. Column ids 0 and 3 fall outside two columns, and a rowid inside
// colnames is ignored. Scale names match regardless of case. Ords 151 and -1 are dropped, and only
// the first two of four column attributes are used. Cells with an index out of range, overflowing
// int32 or missing are skipped, and blanks around a value are allowed.
TEST(DataTableXML, SkipsUnknownElementsAndIndicesOutside) {
  const std::string Doc =
      "<datatable>\n"
      "<size nc=\"2\" nr=\"2\"/>\n"
      "<future version=\"2\"><cell ix=\"1\" iy=\"1\">9</cell></future>\n"
      "<colnames><colid ix=\"0\">zero</colid><colid ix=\"3\">three</colid><colid ix=\"2\">two</colid>"
      "<rowid ix=\"1\">misplaced</rowid><note/></colnames>\n"
      "<vartype ix=\"7\">ratio</vartype><vartype ix=\"2\">ORDINAL</vartype>\n"
      "<varid ix=\"2\" ord=\"151\">no</varid><varid ix=\"2\" ord=\"-1\">no</varid>"
      "<varid ix=\"2\" ord=\"4\">yes</varid>\n"
      "<colattrib>5 6 7 8</colattrib>\n"
      "<datacells>\n"
      "<cell ix=\"2147483647\" iy=\"1\">1</cell><cell ix=\"99999999999\" iy=\"1\">1</cell>\n"
      "<cell ix=\"1\" iy=\"-2147483648\">1</cell><cell iy=\"1\">1</cell>\n"
      "<cell ix=\"2\" iy=\"2\" st=\"16\"> -1.5e3 </cell>\n"
      "</datacells>\n"
      "</datatable>";
  TDataTable u(nullptr);
  ASSERT_TRUE(ReadString(u, Doc));
  ASSERT_EQ(u.NrOfColumns(), 2);
  ASSERT_EQ(u.NrOfRows(), 2);
  EXPECT_EQ(u.ColName(1), "C-1");
  EXPECT_EQ(u.ColName(2), "two");
  EXPECT_EQ(u.RowName(1), "R-1");
  EXPECT_EQ(u.MScaleType(2), stOrdinal);
  EXPECT_EQ(u.NominalID(2, 4), "yes");
  EXPECT_EQ(u.CountNominalIDs(2), 1);
  EXPECT_EQ(u.ColAttrib(1), 5);
  EXPECT_EQ(u.ColAttrib(2), 6);
  EXPECT_EQ(u.NumericData()->Elem(1, 1), 0.0);
  EXPECT_EQ(u.NumericData()->Elem(2, 2), -1500.0);
  EXPECT_EQ(u.CellState(2, 2), 16);
  // Comparing with a fresh table that holds only this state shows that no skipped cell set a state
  // anywhere.
  EXPECT_EQ(u.CRCofCellStates(), [] {
    TDataTable x(nullptr);
    x.Resize(2, 2);
    x.SetCellState(2, 2, 16);
    return x.CRCofCellStates();
  }());
}

TEST(DataTableXML, HostileDocumentsLeaveTheTableUnchanged) {
  TDataTable Ref(nullptr);
  MakeRich(Ref);
  const std::string Good = XmlOf(Ref, -1, "", false);
  // Body wraps the inner text in a root element with an empty id attribute, so each case fails on
  // its own content rather than on id selection.
  const auto Body = [](const std::string& Inner) {
    return "<datatable id=\"\">" + Inner + "</datatable>";
  };
  const std::string Size = "<size nc=\"2\" nr=\"2\"/>";
  // Each document must be rejected as a whole. The cases cover a missing or duplicated size,
  // sections before the size, and sizes that are zero, negative, overflowing or too large. They
  // also include unreadable numbers and states, unknown scale names, unterminated elements,
  // comments and quotes, and deep nesting.
  const std::vector<std::pair<const char*, std::string>> Cases = {
      {"empty input", ""},
      {"no table", "<matrix><numcols>1</numcols></matrix>"},
      {"no size", Body("<datacells><cell ix=\"1\" iy=\"1\">1</cell></datacells>")},
      {"cells before the size", Body("<datacells></datacells>" + Size)},
      {"names before the size", Body("<colnames></colnames>" + Size)},
      {"two sizes", Body(Size + Size)},
      {"size without rows", Body("<size nc=\"2\"/>")},
      {"size zero", Body("<size nc=\"0\" nr=\"2\"/>")},
      {"size negative", Body("<size nc=\"2\" nr=\"-2\"/>")},
      {"size overflowing", Body("<size nc=\"2147483648\" nr=\"1\"/>")},
      {"size unreadable", Body("<size nc=\"two\" nr=\"1\"/>")},
      {"forged size", Body("<size nc=\"1048577\" nr=\"1\"/>")},
      {"forged size 2", Body("<size nc=\"65536\" nr=\"65536\"/>")},
      {"forged size 3", Body("<size nc=\"2147483647\" nr=\"2147483647\"/>")},
      {"cell value unreadable", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\">1,5</cell></datacells>")},
      {"cell value empty", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\"></cell></datacells>")},
      {"cell value overflowing", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\">1e999</cell></datacells>")},
      {"state beyond a byte", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\" st=\"256\">1</cell></datacells>")},
      {"state unreadable", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\" st=\"x\">1</cell></datacells>")},
      {"state negative", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\" st=\"-1\">1</cell></datacells>")},
      {"attribute unreadable", Body(Size + "<colattrib>1 x</colattrib>")},
      {"attribute overflowing", Body(Size + "<rowattrib>1 2147483648</rowattrib>")},
      {"scale type unknown", Body(Size + "<vartype ix=\"1\">metric</vartype>")},
      {"cell unterminated", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\">1</datacells>")},
      {"section unterminated", Body(Size + "<datacells><cell ix=\"1\" iy=\"1\">1</cell>")},
      {"known element unterminated", Body(Size + "<colattrib>1 2")},
      {"unknown element unterminated", Body(Size + "<future><x/>")},
      {"comment unterminated", Body(Size + "<!-- open")},
      {"bad quotes", Body(Size + "<datacells><cell ix=\"1 iy=\"1\">1</cell></datacells>")},
      {"bad quotes in size", Body("<size nc=\"2 nr=\"2\"/>")},
      {"root unterminated", "<datatable>" + Size},
      {"root quote open", "<datatable id=\">" + Size + "</datatable>"},
      {"deep nesting", std::string(20000, '\0')},
  };
  for (const auto& [Name, Doc0] : Cases) {
    std::string Doc = Doc0;
    if (std::string(Name) == "deep nesting") {
      Doc.clear();
      // Five thousand nested elements wrap an otherwise good table, and this document must fail as
      // well.
      for (int i = 0; i < 5000; ++i) Doc += "<a>";
      Doc += Good;
      for (int i = 0; i < 5000; ++i) Doc += "</a>";
    }
    TDataTable u(nullptr);
    // The target is filled with MakeRich first. A rejected read must keep that content: headers,
    // values compared with the same content in Ref, names and attributes, and no events fired.
    MakeRich(u);
    TTableEvents ev(u);
    const auto Before = Headers(u);
    const std::string Names = u.CRCofNamesAndAttributes();
    EXPECT_FALSE(ReadString(u, Doc)) << Name;
    // The same table is read a second time through the stream reader, so both readers are checked
    // against the untouched content.
    EXPECT_FALSE(ReadStream(u, Doc)) << Name;
    EXPECT_EQ(Headers(u), Before) << Name;
    EXPECT_EQ(BitsOf(u), BitsOf(Ref)) << Name;
    EXPECT_EQ(u.CRCofNamesAndAttributes(), Names) << Name;
    EXPECT_EQ(ev.Text, "") << Name;
  }
}

// Every prefix shorter than the text through the closing tag must fail without events and without
// moving StartAt, from the empty prefix up to one character short. The prefix ending exactly at
// the closing tag succeeds, so a final newline is not needed.
TEST(DataTableXML, EveryTruncationFails) {
  TDataTable t(nullptr);
  MakeRich(t);
  const std::string Good = XmlOf(t, -1, "cut", true);
  const size_t Full = Good.rfind("</datatable>") + 12;
  for (size_t n = 0; n < Full; ++n) {
    TDataTable u(nullptr);
    TTableEvents ev(u);
    int32_t StartAt = 1;
    ASSERT_FALSE(u.ReadFromXMLString(Good.substr(0, n), StartAt, "")) << n;
    ASSERT_EQ(ev.Text, "") << n;
    ASSERT_EQ(StartAt, 1);
  }
  TDataTable u(nullptr);
  EXPECT_TRUE(ReadString(u, Good.substr(0, Full)));
}

TEST(DataTableXML, ReaderResultsForAbsentInput) {
  TDataTable t(nullptr);
  // Each absent source makes the reader return false: a null stream, a reader never opened, and a
  // file in a folder that does not exist.
  EXPECT_FALSE(t.ReadFromXMLStream(nullptr, ""));
  TTextReader closed;
  EXPECT_FALSE(t.ReadFromOpenXMLFile(closed, ""));
  EXPECT_FALSE(t.LoadFromXMLFile("/nonexistent-folder/x.xml", ""));
}

#ifdef VEXA_HAVE_LIBXML2
/// The texts libxml2 gives for the document's elements of one name.
std::vector<std::string> TextsOf(xmlDocPtr Doc, const char* Name) {
  // The walk is iterative, with a stack of sibling lists. Each popped node walks its siblings and
  // pushes any child list for later, so same-name siblings such as the cells come out in document
  // order. xmlNodeGetContent returns decoded text that the caller frees with xmlFree.
  std::vector<std::string> Out;
  std::vector<xmlNodePtr> Stack{xmlDocGetRootElement(Doc)};
  while (!Stack.empty()) {
    xmlNodePtr n = Stack.back();
    Stack.pop_back();
    for (; n != nullptr; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(Name))) {
        xmlChar* s = xmlNodeGetContent(n);
        Out.emplace_back(reinterpret_cast<const char*>(s));
        xmlFree(s);
      }
      if (n->children != nullptr) Stack.push_back(n->children);
    }
  }
  return Out;
}

TEST(DataTableXML, Libxml2ParsesOurOutput) {
  // XML 1.0 texts: UTF-8, no control bytes but tab, LF and CR
  TDataTable t(nullptr);
  t.Resize(3, 2);
  t.SetComment("<&> \"q\" 'a'");
  t.SetColName(1, "a&b<c>d\"e'f");
  t.SetColName(2, "tab\tlf\ncr\rend");
  t.SetColName(3, "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
  t.SetRowName(2, "]]> ?> -->");
  t.AddNominalID(3, "<x>");
  t.NumericData()->SetElem(1, 1, std::numeric_limits<double>::quiet_NaN());
  t.NumericData()->SetElem(2, 2, -std::numeric_limits<double>::infinity());
  t.SetCellState(1, 2, 7);
  const std::string Text = XmlOf(t, -1, "id <&> \"'");
  // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it parses.
  xmlDocPtr Doc = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), "t.xml", "UTF-8", XML_PARSE_NONET);
  ASSERT_NE(Doc, nullptr) << Text;
  xmlNodePtr Root = xmlDocGetRootElement(Doc);
  ASSERT_NE(Root, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(Root->name), "datatable");
  xmlChar* Id = xmlGetProp(Root, reinterpret_cast<const xmlChar*>("id"));
  // libxml2 decodes the escaped attribute back to the original quotes and markup.
  EXPECT_STREQ(reinterpret_cast<const char*>(Id), "id <&> \"'");
  xmlFree(Id);
  EXPECT_EQ(TextsOf(Doc, "comment"), std::vector<std::string>{t.Comment()});
  EXPECT_EQ(TextsOf(Doc, "colid"), (std::vector<std::string>{t.ColName(1), t.ColName(2), t.ColName(3)}));
  // Row 2 holds the sequences that would close a CDATA section, a processing instruction and a
  // comment. They must come back as plain text, and the unnamed row 1 reads R-1.
  EXPECT_EQ(TextsOf(Doc, "rowid"), (std::vector<std::string>{"R-1", "]]> ?> -->"}));
  EXPECT_EQ(TextsOf(Doc, "varid"), std::vector<std::string>{"<x>"});
  const auto Cells = TextsOf(Doc, "cell");
  // All six cells of the 3-by-2 table are written, including zero cells without a state.
  ASSERT_EQ(Cells.size(), 6u);
  // In the column-by-column order, index 0 is cell (1,1) and index 3 is cell (2,2), so the
  // non-finite values are written as NAN and -INF.
  EXPECT_EQ(Cells[0], "NAN");
  EXPECT_EQ(Cells[3], "-INF");  // column by column
  xmlFreeDoc(Doc);
}
#endif

}  // namespace
