// The report list's CSV, line and HTML files, against fixtures written by
// Python's csv module, libcsv and libxml2's HTML parser.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Vexa_replist.h"
#include "fundora/Vexa_storagelimit.h"
#include "support/TempDir.h"

#ifdef VEXA_HAVE_LIBCSV
#include <csv.h>
#endif
#ifdef VEXA_HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#endif

namespace vexa {
namespace {

using testing::TempDir;

// One fixture. Name names the file and the failure messages, Delimiter is converted to
// TCSVDelimiters, and Header says whether the first record holds the column names. Text is the
// file's content, and Rows holds the fields expected for each record, header record included.
struct TCsvFixture {
  const char* Name;
  int Delimiter;
  bool Header;
  std::string Text;
  std::vector<std::vector<std::string>> Rows;
};

const std::vector<TCsvFixture> kFixtures{
#include "replist_csv_fixtures.inc"
};

TEST(ReplistCSV, ReadsWhatPythonsCsvModuleWrote) {
  TempDir Dir;
  for (const auto& F : kFixtures) {
    TRLData L(nullptr);
    const std::string Path = Dir.Write(std::string(F.Name) + ".csv", F.Text);
    // The header record is not a data row, so the expected count leaves it out.
    const int First = F.Header ? 1 : 0;
    const int Rows = int(F.Rows.size()) - First;
    size_t Cols = 0;
    // The list becomes as wide as the widest record, and shorter records read as empty cells at
    // their ends.
    for (const auto& R : F.Rows) Cols = std::max(Cols, R.size());
    ASSERT_EQ(L.ImportCSV(Path, TCSVDelimiters(F.Delimiter), F.Header), Rows) << F.Name;
    ASSERT_EQ(L.NrOfColumns(), int(Cols)) << F.Name;
    for (int r = 1; r <= Rows; ++r) {
      const auto& R = F.Rows[size_t(First + r - 1)];
      for (size_t c = 1; c <= Cols; ++c) {
        EXPECT_EQ(L.Elem(int(c), r), c <= R.size() ? R[c - 1] : "") << F.Name << " " << c << "," << r;
      }
    }
    if (F.Header) {
      for (size_t c = 1; c <= Cols; ++c) {
        EXPECT_EQ(L.Header(int(c)), c <= F.Rows[0].size() ? F.Rows[0][c - 1] : "") << F.Name;
      }
    }
  }
}

TEST(ReplistCSV, ImportRules) {
  TempDir Dir;
  TRLData L(nullptr);
  // The list is prepared with a header, a format, a check column, a selected row and a sort, to
  // show what an import keeps.
  L.SetNrOfColumns(3);
  L.SetHeader(1, "kept");
  L.SetColumnFormat(2, "[i]");
  L.SetColumnCheckMode(2, cmBox);
  L.SetNrOfRows(5);
  L.SetRowAttrib(1, kRLRowSelected);
  L.Sort(1, -1, false);
  const std::string Long(300, 'l');
  // Three lines give two records: the blank line is skipped and a lone CR ends the last record.
  ASSERT_EQ(L.ImportCSV(Dir.Write("a.csv", "  a  ,\" b \"\n\n" + Long + ",c\r"), csvComma, false), 2);
  EXPECT_EQ(L.NrOfColumns(), 2);  // the widest record
  EXPECT_EQ(L.Header(1), "kept");
  EXPECT_EQ(L.ColumnFormat(2), "[i]");
  EXPECT_EQ(L.ColumnCheckMode(2), cmBox);
  EXPECT_EQ(L.Elem(1, 1), "a");    // unquoted: trimmed
  EXPECT_EQ(L.Elem(2, 1), " b ");  // quoted: kept
  EXPECT_FALSE(L.ElemChecked(2, 1));
  // The 300-character field is cut to 255.
  EXPECT_EQ(L.Elem(1, 2), std::string(255, 'l'));
  // Row attributes and the sort state do not survive the import, while the names, formats and
  // check modes of kept columns do.
  EXPECT_EQ(L.RowAttrib(1), 0);
  EXPECT_EQ(L.LastSortColumn(), -1);

  // failures change nothing
  EXPECT_EQ(L.ImportCSV(Dir.File("missing.csv"), csvComma, false), -1);
  EXPECT_EQ(L.ImportCSV(Dir.Path().string(), csvComma, false), -1);
  EXPECT_EQ(L.ImportCSV(Dir.Write("q.csv", "a,\"open\nquote"), csvComma, false), -4);
  // a wide first record over many short ones: too many cells for the input
  std::string Wide(100000, ',');
  for (int i = 0; i < 100000; ++i) Wide += "\nx";
  EXPECT_EQ(L.ImportCSV(Dir.Write("w.csv", Wide), csvComma, false), -6);
  SetStorageLimit(16);
  EXPECT_EQ(L.ImportCSV(Dir.Write("big.csv", std::string(100, 'x')), csvComma, false), -6);
  SetStorageLimit(0);
  // The failed imports left the two rows of the first import in place.
  EXPECT_EQ(L.NrOfRows(), 2);
  EXPECT_EQ(L.Elem(2, 1), " b ");
  // An empty file imports as zero rows, and the old rows go.
  EXPECT_EQ(L.ImportCSV(Dir.Write("e.csv", ""), csvComma, true), 0);
  EXPECT_EQ(L.NrOfRows(), 0);
}

#ifdef VEXA_HAVE_LIBCSV
/// The fields of a CSV text as libcsv reads them, record by record.
std::vector<std::vector<std::string>> LibcsvRecords(const std::string& Text, char Delim) {
  struct TState {
    std::vector<std::vector<std::string>> Records;
    std::vector<std::string> Fields;
  } State;
  csv_parser P;
  // In strict mode malformed quoting is an error, and the parse must consume all of Text.
  csv_init(&P, CSV_STRICT);
  csv_set_delim(&P, static_cast<unsigned char>(Delim));
  // The field callback appends to the current record; the record callback moves it into Records
  // and clears it for the next one.
  const auto Field = [](void* s, size_t n, void* Data) {
    static_cast<TState*>(Data)->Fields.emplace_back(static_cast<const char*>(s), n);
  };
  const auto Record = [](int, void* Data) {
    auto* St = static_cast<TState*>(Data);
    St->Records.push_back(std::move(St->Fields));
    St->Fields.clear();
  };
  EXPECT_EQ(csv_parse(&P, Text.data(), Text.size(), Field, Record, &State), Text.size());
  // csv_fini hands over the last field and record when the text does not end in a line break.
  csv_fini(&P, Field, Record, &State);
  csv_free(&P);
  return State.Records;
}

TEST(ReplistCSV, LibcsvReadsOurExportCellForCell) {
  TempDir Dir;
  TRLData L(nullptr);
  L.SetNrOfColumns(3);
  L.SetNrOfRows(3);
  L.SetCommonHeader("List; \"one\"");
  L.SetHeader(2, "B,b");
  // The texts hold every character that forces quoting (the three delimiters, a quote, LF, CRLF, a
  // leading space) plus a multibyte character and an empty cell.
  const std::vector<std::string> Texts{"plain", " edge ", "a,b;c", "q\"q", "line\nend", "cr\r\nlf",
                                       "\xE2\x82\xAC", "", "tab\tin"};
  for (int i = 0; i < 9; ++i) L.SetElem(i % 3 + 1, i / 3 + 1, Texts[size_t(i)]);
  L.SetColumnCheckMode(3, cmBox);
  // Column 3 is a check column with a checked cell, yet the export must give the text that Elem
  // shows, without the mark.
  L.SetElemChecked(3, 1, true);
  std::vector<std::string> Seen;
  // The hook sees every exported cell, with row 0 for the names and (0, 0) for the common header,
  // and it may replace the text.
  L.OnExportText = [&](TObject*, int32_t c, int32_t r, std::string& Text) {
    Seen.push_back(std::to_string(c) + "," + std::to_string(r));
    if (c == 1 && r == 3) Text = "changed";
  };
  const std::vector<std::pair<TCSVDelimiters, char>> Delimiters{{csvComma, ','}, {csvSemicolon, ';'}, {csvTab, '\t'}};
  for (const auto& [Delimiter, Delim] : Delimiters) {
    Seen.clear();
    const std::string Path = Dir.File("out.csv");
    // 0 means success. Five records follow: the common header, the names, then the three rows.
    ASSERT_EQ(L.ExportCSV(Path, Delimiter, true, true, 0, 0, 0, 0), 0);
    const std::string Text = TempDir::Read(Path);
    const auto Records = LibcsvRecords(Text, Delim);
    ASSERT_EQ(Records.size(), 5u);
    EXPECT_EQ(Records[0], std::vector<std::string>{"List; \"one\""});
    EXPECT_EQ(Records[1], (std::vector<std::string>{"C-1", "B,b", "C-3"}));
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Records[size_t(r + 1)][size_t(c - 1)], c == 1 && r == 3 ? "changed" : L.Elem(c, r));
      }
    }
    EXPECT_EQ(Seen.front(), "0,0");
    EXPECT_EQ(Seen[1], "1,0");
    EXPECT_EQ(Seen.back(), "3,3");
    // and our reader takes it back
    TRLData Back(nullptr);
    // (the common header is taken as the names, the names as a row)
    ASSERT_EQ(Back.ImportCSV(Path, Delimiter, true), 4);
    EXPECT_EQ(Back.Header(1), "List; \"one\"");
    EXPECT_EQ(Back.Elem(2, 1), "B,b");
    EXPECT_EQ(Back.Elem(2, 2), " edge ");
    EXPECT_EQ(Back.Elem(2, 3), "line\nend");
    EXPECT_EQ(Back.Elem(3, 3), "cr\r\nlf");
    EXPECT_EQ(Back.Elem(1, 4), "changed");
  }
  ASSERT_EQ(L.ExportCSV(Dir.File("part.csv"), csvComma, false, false, 3, 2, 2, 9), 0);  // columns 2..3, rows 2..3
  // Fields that need it are quoted, the empty cell is written as nothing, records end in CRLF, and
  // the tab stays unquoted with a comma delimiter.
  EXPECT_EQ(TempDir::Read(Dir.File("part.csv")), "\"line\nend\",\"cr\r\nlf\"\r\n,tab\tin\r\n");
  // A file that cannot be created gives -1.
  EXPECT_EQ(L.ExportCSV(Dir.File("no/such/folder.csv"), csvComma, false, false, 0, 0, 0, 0), -1);
}
#endif

TEST(ReplistLines, OneLinePerCell) {
  TempDir Dir;
  TRLData L(nullptr);
  L.SetNrOfColumns(2);
  L.SetNrOfRows(1);
  L.SetElem(1, 1, "keep");
  L.SetColumnCheckMode(2, cmBox);
  const std::string Long = std::string(254, 'x') + "\xC3\xA4" + "tail";
  // The file starts with a BOM. CRLF, CR and LF each end a line, and the blank line becomes an
  // empty cell.
  const std::string Path = Dir.Write("l.txt", "\xEF\xBB\xBF" "a\r\nb\rc\n\n" + Long + "\n");
  // Five lines from row 2 need rows up to 6. The count grows, column 1 keeps its text, and the
  // loaded cells of the box column stay unchecked.
  EXPECT_EQ(L.LoadLinesFromFile(2, 2, Path), 5);
  EXPECT_EQ(L.NrOfRows(), 6);
  EXPECT_EQ(L.Elem(1, 1), "keep");
  EXPECT_EQ(L.Elem(2, 2), "a");
  EXPECT_EQ(L.Elem(2, 3), "b");
  EXPECT_EQ(L.Elem(2, 4), "c");
  EXPECT_EQ(L.Elem(2, 5), "");
  // The line is cut to 255 bytes without splitting the two-byte character, which leaves the 254 x
  // characters.
  EXPECT_EQ(L.Elem(2, 6), std::string(254, 'x'));
  EXPECT_FALSE(L.ElemChecked(2, 2));
  // A last line without a line break still counts.
  EXPECT_EQ(L.LoadLinesFromFile(0, 1, Dir.Write("k.txt", "k1\nk2")), 2);  // the hidden column
  EXPECT_EQ(L.Elem(0, 2), "k2");
  // failures change nothing
  EXPECT_EQ(L.LoadLinesFromFile(3, 1, Path), -1);
  EXPECT_EQ(L.LoadLinesFromFile(1, 0, Path), -1);
  EXPECT_EQ(L.LoadLinesFromFile(1, 1, Dir.File("missing.txt")), -2);
  EXPECT_EQ(L.LoadLinesFromFile(1, 2147483600, Path), -6);
  SetStorageLimit(64);
  EXPECT_EQ(L.LoadLinesFromFile(1, 1, Dir.Write("many.txt", std::string(1000, '\n'))), -6);
  SetStorageLimit(0);
  EXPECT_EQ(L.NrOfRows(), 6);
  EXPECT_EQ(L.Elem(1, 1), "keep");
  EXPECT_EQ(L.LoadLinesFromFile(1, 1, Dir.Write("empty.txt", "")), 0);
}

#ifdef VEXA_HAVE_LIBXML2
/// The text of every th and td element in document order, as libxml2's
/// HTML parser reads the file.
std::vector<std::string> HtmlCellTexts(const std::string& Html) {
  std::vector<std::string> Texts;
  // Errors and warnings are not reported, and HTML_PARSE_NONET keeps the parser off the network.
  htmlDocPtr Doc = htmlReadMemory(Html.data(), int(Html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  // A lambda cannot name itself, so it receives itself as Self in order to recurse into children.
  const auto Walk = [&](auto&& Self, xmlNodePtr n) -> void {
    for (; n != nullptr; n = n->next) {
      if (n->type == XML_ELEMENT_NODE &&
          (xmlStrcmp(n->name, BAD_CAST "td") == 0 || xmlStrcmp(n->name, BAD_CAST "th") == 0)) {
        // For td and th the whole text content is taken, so markup inside a cell flattens into its
        // text and the walk goes no deeper.
        xmlChar* t = xmlNodeGetContent(n);
        Texts.emplace_back(reinterpret_cast<const char*>(t));
        xmlFree(t);
      } else {
        Self(Self, n->children);
      }
    }
  };
  Walk(Walk, xmlDocGetRootElement(Doc));
  xmlFreeDoc(Doc);
  return Texts;
}

TEST(ReplistHTML, LibxmlReadsBackEveryCellText) {
  TempDir Dir;
  TRLData L(nullptr);
  L.SetNrOfColumns(3);
  L.SetNrOfRows(2);
  L.SetHeader(1, "<b>H</b>");
  L.SetHeader(2, "A & B");
  const std::vector<std::string> Texts{"<script>alert(1)</script>", "fish & chips", "\"quoted\"",
                                       "\xE2\x82\xAC \xC3\xA4", "", "a<b>c"};
  for (int i = 0; i < 6; ++i) L.SetElem(i % 3 + 1, i / 3 + 1, Texts[size_t(i)]);
  std::vector<int32_t> Percent;
  L.OnPercentDone = [&](TObject*, int32_t p) { Percent.push_back(p); };
  const std::string Path = Dir.File("t.html");
  // After the bounds come the column selection (empty takes every column), border, cellspacing,
  // cellpadding, whether to write the names, and three class names, the first for th and the last
  // for the table.
  ASSERT_TRUE(L.ExportHTMLTable(Path, 0, 0, 0, 0, {}, 1, 2, 3, true, "h\"x", "cell", "tab"));
  EXPECT_EQ(HtmlCellTexts(TempDir::Read(Path)),
            (std::vector<std::string>{"<b>H</b>", "A & B", "C-3", Texts[0], Texts[1], Texts[2], Texts[3], Texts[4],
                                      Texts[5]}));
  const std::string Html = TempDir::Read(Path);
  EXPECT_NE(Html.find("<table border=\"1\" cellspacing=\"2\" cellpadding=\"3\" class=\"tab\">"), std::string::npos);
  EXPECT_NE(Html.find("<th class=\"h&quot;x\">"), std::string::npos);
  EXPECT_EQ(Html.find("<script>"), std::string::npos);
  // Progress is reported from 0 up to 100.
  EXPECT_EQ(Percent.front(), 0);
  EXPECT_EQ(Percent.back(), 100);

  // a column selection in its order (outside skipped); a handler may add markup
  const int32_t Selection[] = {3, 9, 1};
  // The handler's text goes into the file unescaped, so its markup becomes an element, and libxml2
  // still reads the cell's text.
  L.OnBeforeHTMLExport = [](TObject*, std::string& Text, int32_t Col, int32_t Row) {
    if (Col == 1 && Row == 2) Text = "<i>" + Text + "</i>";
  };
  // Bounds 0, 2, 0, 2 take row 2 only, and without the names no th is written.
  ASSERT_TRUE(L.ExportHTMLTable(Path, 0, 2, 0, 2, Selection, 0, 0, 0, false, "", "", ""));
  EXPECT_EQ(HtmlCellTexts(TempDir::Read(Path)), (std::vector<std::string>{Texts[5], Texts[3]}));
  EXPECT_NE(TempDir::Read(Path).find("<td><i>\xE2\x82\xAC \xC3\xA4</i></td>"), std::string::npos);
  // false when the file cannot be created.
  EXPECT_FALSE(L.ExportHTMLTable(Dir.File("no/such/t.html"), 0, 0, 0, 0, {}, 0, 0, 0, true, "", "", ""));
}
#endif

}  // namespace
}  // namespace vexa
