// The report list's XML: libxml2 reads what we write, round trips through
// the four readers, lists told apart by their id, hostile inputs.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"
#include "support/TempDir.h"

#ifdef VEXA_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

namespace vexa {
namespace {

using testing::TempDir;

std::string StreamText(TMemoryStream& S) { return std::string(reinterpret_cast<const char*>(S.Memory()), size_t(S.Size())); }

std::string XmlOf(TRLData& L, const std::string& ID, bool Header = true) {
  TMemoryStream S;
  EXPECT_TRUE(L.WriteToXMLStream(&S, Header, ID));
  return StreamText(S);
}

/// A list with check columns, a hidden key, formats and awkward texts.
void MakeSample(TRLData& L, const std::string& Extra = "") {
  L.SetNrOfColumns(3);
  L.SetNrOfRows(4);
  L.SetCommonHeader("Results & <notes>");
  L.SetComment("line 1\nline 2\t\"q\" 'a'");
  L.SetHeader(1, "N\xC3\xA4me");
  L.SetHeader(2, "");
  L.SetColumnFormat(3, "[c:3][90]a|b|");
  const std::vector<std::string> Texts{"z", "  lead", "a & b < c > d", "\"quote\" 'apos'", "", "\xE2\x82\xAC" + Extra,
                                       "x", "tab\there", "cr\r\nlf", "B", "", "y"};
  for (int i = 0; i < 12; ++i) L.SetElem(i % 3 + 1, i / 3 + 1, Texts[size_t(i)]);
  L.SetElem(0, 2, "key-2");
  L.SetColumnCheckMode(2, cmBox);
  L.SetColumnCheckMode(3, cmRadio);
  L.SetElemChecked(2, 3, true);
  L.SetElemChecked(3, 4, true);
  L.Sort(1, -1, true);
}

/// Every stored detail that a read must give back.
void ExpectSameList(const TRLData& A, const TRLData& B) {
  ASSERT_EQ(A.NrOfColumns(), B.NrOfColumns());
  ASSERT_EQ(A.NrOfRows(), B.NrOfRows());
  EXPECT_EQ(A.CommonHeader(), B.CommonHeader());
  EXPECT_EQ(A.Comment(), B.Comment());
  for (int c = 0; c <= A.NrOfColumns(); ++c) {
    EXPECT_EQ(A.Header(c), B.Header(c));
    EXPECT_EQ(A.ColumnFormat(c), B.ColumnFormat(c));
    EXPECT_EQ(A.ColumnCheckMode(c), B.ColumnCheckMode(c));
    for (int r = 1; r <= A.NrOfRows(); ++r) {
      EXPECT_EQ(A.Elem(c, r), B.Elem(c, r)) << c << "," << r;
      EXPECT_EQ(A.ElemChecked(c, r), B.ElemChecked(c, r)) << c << "," << r;
    }
  }
}

TEST(ReplistXML, FourReadersGiveBackWhatTheThreeWritersWrote) {
  TempDir Dir;
  TRLData L(nullptr);
  std::string Controls;
  for (int b = 1; b < 32; ++b) Controls += char(b);
  MakeSample(L, Controls + "\x7F");
  const std::string Xml = XmlOf(L, "List-1");

  TRLData FromString(nullptr);
  ASSERT_TRUE(FromString.ReadFromXMLString(Xml, "list-1"));  // id ignoring case
  ExpectSameList(L, FromString);
  EXPECT_EQ(FromString.DataID(), "List-1");
  EXPECT_EQ(FromString.LastSortColumn(), -1);  // rows as shown; the sort is forgotten
  EXPECT_EQ(FromString.Elem(0, 1), "key-2");   // the hidden column survives (its row sorted first)

  TMemoryStream S;
  S.WriteBuffer(Xml.data(), int64_t(Xml.size()));
  S.SetPosition(0);
  TRLData FromStream(nullptr);
  ASSERT_TRUE(FromStream.ReadFromXMLStream(&S, ""));
  ExpectSameList(L, FromStream);

  ASSERT_TRUE(L.SaveAsXMLFile(Dir.File("l.xml"), "List-1"));
  TRLData FromFile(nullptr);
  ASSERT_TRUE(FromFile.LoadFromXMLFile(Dir.File("l.xml"), "LIST-1"));
  ExpectSameList(L, FromFile);

  TTextWriter W;
  W.Rewrite(Dir.File("open.xml"));
  W.WriteLn("<document>");
  ASSERT_TRUE(L.WriteToOpenXMLFile(W, false, "inner"));
  W.WriteLn("</document>");
  W.Close();
  TTextReader R;
  ASSERT_TRUE(R.Open(Dir.File("open.xml")));
  TRLData FromOpen(nullptr);
  ASSERT_TRUE(FromOpen.ReadFromOpenXMLFile(R, "inner"));  // nested in another element
  ExpectSameList(L, FromOpen);

  EXPECT_FALSE(L.WriteToXMLStream(nullptr, true, ""));
  TTextWriter Closed;
  EXPECT_FALSE(L.WriteToOpenXMLFile(Closed, true, ""));
  EXPECT_FALSE(L.SaveAsXMLFile(Dir.File("no/such/l.xml"), ""));
}

TEST(ReplistXML, ListsToldApartByTheirId) {
  TRLData A(nullptr), B(nullptr), Read(nullptr);
  A.SetNrOfRows(1);
  A.SetElem(1, 1, "first");
  B.SetNrOfRows(1);
  B.SetElem(1, 1, "second");
  const std::string Both = "<lists>\n" + XmlOf(A, "one", false) + XmlOf(B, "Two", false) + "</lists>\n";
  ASSERT_TRUE(Read.ReadFromXMLString(Both, "two"));
  EXPECT_EQ(Read.Elem(1, 1), "second");
  ASSERT_TRUE(Read.ReadFromXMLString(Both, ""));
  EXPECT_EQ(Read.Elem(1, 1), "first");
  EXPECT_EQ(Read.DataID(), "one");
  EXPECT_FALSE(Read.ReadFromXMLString(Both, "three"));
  EXPECT_EQ(Read.DataID(), "one");
}

TEST(ReplistXML, CheckIfValidReplist) {
  TempDir Dir;
  TRLData L(nullptr);
  L.SetNrOfRows(1);
  ASSERT_TRUE(L.SaveAsXMLFile(Dir.File("v.xml"), "My List\tA&B"));
  EXPECT_TRUE(CheckIfValidReplist(Dir.File("v.xml"), ""));
  EXPECT_TRUE(CheckIfValidReplist(Dir.File("v.xml"), "my list\ta&b"));  // unescaped, ignoring case
  EXPECT_FALSE(CheckIfValidReplist(Dir.File("v.xml"), "other"));
  EXPECT_FALSE(CheckIfValidReplist(Dir.File("missing.xml"), ""));
  TMemoryStream S;
  const std::string Text = "junk\n" + XmlOf(L, " Spaced ");
  S.WriteBuffer(Text.data(), int64_t(Text.size()));
  S.SetPosition(3);
  EXPECT_TRUE(CheckIfValidReplist(S, "spaced"));
  EXPECT_EQ(S.Position(), 3);  // restored
  EXPECT_FALSE(CheckIfValidReplist(S, "x"));
  EXPECT_EQ(S.Position(), 3);
  TMemoryStream Long;
  const std::string Endless(size_t{17} << 20, 'a');
  Long.WriteBuffer(Endless.data(), int64_t(Endless.size()));
  const std::string After = "\n" + XmlOf(L, "");
  Long.WriteBuffer(After.data(), int64_t(After.size()));
  Long.SetPosition(0);
  EXPECT_FALSE(CheckIfValidReplist(Long, ""));  // an over-long line ends the search
}

TEST(ReplistXML, HostileInputsChangeNothing) {
  TRLData L(nullptr);
  MakeSample(L);
  const std::string Head = "<replist id=\"x\" signature=\"corvel\">";
  const char* Bad[] = {
      "<numcols>99999</numcols><numrows>99999</numrows></replist>",             // forged sizes
      "<numcols>2</numcols><numrows>-1</numrows></replist>",
      "<numcols>2</numcols><cell col=\"1\" row=\"1\">a</cell><numrows>1</numrows></replist>",  // cell first
      "<numcols>1</numcols><numrows>1</numrows><cell col=\"1\" row=\"1\">a</replist>",  // truncated cell
      "<numcols>1</numcols><numrows>1</numrows><cell col=\"1\" row=\"1\">a</cell>",    // no end
      "<numcols>1</numcols><numcols>1</numcols><numrows>1</numrows></replist>",        // twice
      "<numcols>x</numcols><numrows>1</numrows></replist>",
      "<numcols>1</numcols><numrows>1</numrows><checkedcolumn col=\"1\">7</checkedcolumn></replist>",
      "<comment>no sizes</comment></replist>",
      "<numcols>1</numcols><numrows>1</numrows><!-- open comment </replist>",
  };
  TRLData Before(nullptr);
  Before.Assign(L);
  for (const char* Body : Bad) {
    EXPECT_FALSE(L.ReadFromXMLString(Head + Body, "")) << Body;
    ExpectSameList(Before, L);
    EXPECT_EQ(L.LastSortColumn(), 1);
  }
  // unknown elements, nested lists and cells outside are skipped
  TRLData Read(nullptr);
  ASSERT_TRUE(Read.ReadFromXMLString(Head +
                                         "<numcols>2</numcols><numrows>1</numrows><extra a=\"1\"><cell col=\"1\" "
                                         "row=\"1\">inner</cell></extra><replist id=\"y\"><numcols>5</numcols>"
                                         "</replist><cell col=\"3\" row=\"1\">out</cell><cell col=\"2\" "
                                         "row=\"0\">out</cell><cell col=\"2\" row=\"1\">in</cell><colname "
                                         "col=\"9\">n</colname></replist>",
                                     ""));
  EXPECT_EQ(Read.NrOfColumns(), 2);
  EXPECT_EQ(Read.Elem(1, 1), "");
  EXPECT_EQ(Read.Elem(2, 1), "in");
  EXPECT_EQ(Read.Header(1), "C-1");
  // a cell text beyond the capacity is cut
  ASSERT_TRUE(Read.ReadFromXMLString(Head + "<numcols>1</numcols><numrows>1</numrows><cell col=\"1\" row=\"1\">" +
                                         std::string(400, 'c') + "</cell></replist>",
                                     ""));
  EXPECT_EQ(Read.Elem(1, 1), std::string(255, 'c'));
}

#ifdef VEXA_HAVE_LIBXML2
TEST(ReplistXML, LibxmlReadsTheSameCellsNamesFormatsAndModes) {
  TRLData L(nullptr);
  MakeSample(L);  // control bytes other than tab, CR and LF are no XML characters
  const std::string Xml = XmlOf(L, "Lib & ID");
  xmlDocPtr Doc = xmlReadMemory(Xml.data(), int(Xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  ASSERT_NE(Doc, nullptr);
  xmlNodePtr Root = xmlDocGetRootElement(Doc);
  const auto Text = [](xmlNodePtr n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string s(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return s;
  };
  const auto Attr = [](xmlNodePtr n, const char* Name) {
    xmlChar* t = xmlGetProp(n, BAD_CAST Name);
    std::string s = t != nullptr ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
  };
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Root->name)), "replist");
  EXPECT_EQ(Attr(Root, "id"), "Lib & ID");
  EXPECT_EQ(Attr(Root, "signature"), "corvel");
  std::map<std::pair<int, int>, std::string> Cells;
  std::map<int, std::string> Names, Formats, Modes;
  std::map<std::string, std::string> Plain;
  for (xmlNodePtr n = Root->children; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string Name(reinterpret_cast<const char*>(n->name));
    if (Name == "cell") Cells[{std::stoi(Attr(n, "col")), std::stoi(Attr(n, "row"))}] = Text(n);
    else if (Name == "colname") Names[std::stoi(Attr(n, "col"))] = Text(n);
    else if (Name == "columnformat") Formats[std::stoi(Attr(n, "col"))] = Text(n);
    else if (Name == "checkedcolumn") Modes[std::stoi(Attr(n, "col"))] = Text(n);
    else Plain[Name] = Text(n);
  }
  xmlFreeDoc(Doc);
  EXPECT_EQ(Plain["numcols"], "3");
  EXPECT_EQ(Plain["numrows"], "4");
  EXPECT_EQ(Plain["commonheader"], L.CommonHeader());
  EXPECT_EQ(Plain["comment"], L.Comment());
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(Names[c], L.Header(c));
    EXPECT_EQ(Formats.count(c) ? Formats[c] : "", L.ColumnFormat(c));
    EXPECT_EQ(Modes.count(c) ? Modes[c] : "0", std::to_string(int(L.ColumnCheckMode(c))));
  }
  // the stored texts: the mark first in check columns, rows as shown
  size_t NonEmpty = 0;
  for (int c = 0; c <= 3; ++c) {
    for (int r = 1; r <= 4; ++r) {
      const std::string Visible = L.Elem(c, r);
      const bool Check = L.ColumnCheckMode(c) != cmNone;
      const auto Found = Cells.find({c, r});
      if (Found == Cells.end()) {
        EXPECT_TRUE(Visible.empty() && !L.ElemChecked(c, r)) << c << "," << r;
        continue;
      }
      ++NonEmpty;
      EXPECT_EQ(Found->second, Check ? std::string(L.ElemChecked(c, r) ? "X" : " ") + Visible : Visible)
          << c << "," << r;
    }
  }
  EXPECT_EQ(NonEmpty, Cells.size());
}
#endif

}  // namespace
}  // namespace vexa
