// Landmark and symbol repository XML files: a hand-written landmark file
// with every attribute, two sets and hostile values; our files read back as
// the same records and parse with libxml2; the symbol file against its
// hand-written layout.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geo/Vexa_geomap.h"
#include "platform/Vexa_textfile.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

#ifdef VEXA_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

namespace vexa {
namespace {

using testing::TempDir;

// Walks the 1-based indices 1..NumLandMarks and copies each record, so a whole map can be compared
// with EXPECT_EQ. A map with no landmarks gives an empty vector.
std::vector<TLandMark> MarksOf(const TGeoMap& Map) {
  std::vector<TLandMark> V;
  for (int32_t i = 1; i <= Map.NumLandMarks(); ++i) V.push_back(Map.GetLandMarkData(i));
  return V;
}

// Mixed case, comma decimals, capsize before size, entities, values outside
// their ranges, an unknown element and a second set.
const char* const kTwoSets =
    "<?xml version=\"1.0\"?>\r\n"
    "<!-- TGeoMap Landmarks / Corvel -->\r\n"
    "<GMLandmarks SIG=\"Corvel\" vers=\"1.0\" id=\"Alpha\">\r\n"
    "<LandMark LAT=\"48,2085\" long=\"16.3725e0\" alti=\"-1.5E2\" class=\"258\" usertag=\"-7\" element=\"ArrowTo\" "
    "capsize=\"14\" size=\"9\" dir=\"45\" leng=\"20\" colorfg=\"00FF0000\" colorbg=\"$00ABCDEF\" transp=\"True\" "
    "id=\"Stephansdom-Wien-Mitte\" date=\"20261214063015\" captext=\"Dom &amp; &lt;Platz&gt;\" "
    "capfnm=\"DejaVu Sans\" capfst=\"1010\" capfgcol=\"000000FF\" capbgcol=\"00FFFFFF\" captransp=\"xTRUEx\" "
    "capdir=\"-90\" capdx=\"3\" capdy=\"-4\" caphal=\"2\" capval=\"7\" />\r\n"
    "<landmark lat='1' long=\"2\" element=\"user-defined\" caphal=\"9\" date=\"20260230120000\"/>\r\n"
    "<unknown a=\"b\"/>\r\n"
    "<landmark />\r\n"
    "</GMLandmarks>\r\n"
    "<gmlandmarks sig=\"Corvel\" vers=\"1.0\" id=\"Beta\">\r\n"
    "<landmark lat=\"5\" element=\"PLUS\" />\r\n"
    "</gmlandmarks>\r\n";

// The record that the first landmark of the set "Alpha" in kTwoSets must read as. The comma
// decimal 48,2085 becomes 48.2085, -1.5E2 becomes -150, and class 258 keeps 258 - 256 = 2. The
// 22-character identifier is expected cut to its first 15 characters. capfst "1010" gives bold
// plus underline, caphal 2 gives taCenter, and captransp "xTRUEx" still counts as true.
TLandMark FirstOfAlpha() {
  TLandMark M;
  M.Latitude = 48.2085;
  M.Longitude = 16.3725;
  M.Altitude = -150;
  M.ClassFlag = 2;  // 258, low byte
  M.Tag = -7;
  // The symbol takes size 9 from the size attribute, while capsize 14 goes to Caption.Size. Both
  // attributes are present, so the two must not be mixed up.
  M.SymbolProps = TSymbolProperties{lmArrowTo, 9, 0x00FF0000, 0x00ABCDEF, true, 45, 20};
  M.Identifier = "Stephansdom-Wie";
  // 23415 s is 6·3600 + 30·60 + 15, the 063015 time part of the date attribute, taken as a
  // fraction of the 86400 s in a day.
  M.Time = 46370 + 23415.0 / 86400;  // 2026-12-14 06:30:15, days since 1899-12-30 (Python's datetime)
  M.Caption.Text = "Dom & <Platz>";
  M.Caption.Size = 14;
  M.Caption.FontName = "DejaVu Sans";
  M.Caption.FontStyles = FontStyleBit(fsBold) | FontStyleBit(fsUnderline);
  M.Caption.FGColor = 0x000000FF;
  M.Caption.BGColor = 0x00FFFFFF;
  M.Caption.Transparent = true;
  M.Caption.Direction = -90;
  M.Caption.dx = 3;
  M.Caption.dy = -4;
  M.Caption.HAlignment = taCenter;
  M.Caption.VAlignment = vaTop;  // 7 is no member: the first
  return M;
}

// The map already holds one landmark and a highlight, and both must be replaced on each load. The
// callback fails the test if loading raises any landmark action.
TEST(LandMarkXml, HandWrittenFileReadsSetBySet) {
  TempDir Dir;
  const std::string Path = Dir.Write("marks.xml", kTwoSets);
  TGeoMap Map(nullptr);
  Map.AddLandMark(1, 1, 1);
  Map.SetHighLightLandMark(1);
  Map.OnLandMarkAction = [](TObject*, bool&, TLandMarkAction, const TLandMark&) {
    ADD_FAILURE() << "a load asks no one";
  };
  // An empty ID takes the first set in the file. "alpha" finds the set with id "Alpha", so ids are
  // matched without regard to case.
  for (const std::string ID : {"", "alpha"}) {
    ASSERT_TRUE(Map.LoadLandMarks(Path, ID)) << ID;
    const std::vector<TLandMark> Read = MarksOf(Map);
    // The unknown element is skipped and the bare "<landmark />" still counts, which makes 3. The
    // landmark of "Beta" after the end tag is not added.
    ASSERT_EQ(Read.size(), 3u) << ID;  // the set ends at its end tag
    TLandMark Expected = FirstOfAlpha();
    // The fraction of a day from seconds is not exact in binary, so Time is compared within a
    // tolerance. It is then copied over so the full-record equality checks only the other fields.
    EXPECT_NEAR(Read[0].Time, Expected.Time, 1e-9);
    Expected.Time = Read[0].Time;
    EXPECT_EQ(Read[0], Expected);
    TLandMark Second;
    Second.Latitude = 1;
    Second.Longitude = 2;
    Second.SymbolProps.Kind = lmUserDef;  // 30 February: no date
    EXPECT_EQ(Read[1], Second);
    EXPECT_EQ(Read[2], TLandMark{});  // no element: lmPlus, all zero
    // The highlight set before the load is reset to 0 by it.
    EXPECT_EQ(Map.HighLightLandMark(), 0);
  }
  // "BETA" matches id "Beta", and its single landmark replaces the three that were read before.
  ASSERT_TRUE(Map.LoadLandMarks(Path, "BETA"));
  ASSERT_EQ(Map.NumLandMarks(), 1);
  EXPECT_EQ(Map.GetLandMarkData(1).Latitude, 5);
  EXPECT_EQ(Map.GetLandMarkData(1).SymbolProps.Kind, lmPlus);

  // One open file: the first set, then the next.
  TTextReader File;
  // Each read from the same open reader takes the next set. The third call finds no further
  // header, returns false and leaves the "Beta" landmark in place.
  ASSERT_TRUE(File.Open(Path));
  ASSERT_TRUE(Map.ReadLandMarksFromOpenXMLFile(File, ""));
  EXPECT_EQ(Map.NumLandMarks(), 3);
  ASSERT_TRUE(Map.ReadLandMarksFromOpenXMLFile(File, ""));
  EXPECT_EQ(Map.NumLandMarks(), 1);
  EXPECT_FALSE(Map.ReadLandMarksFromOpenXMLFile(File, ""));
  EXPECT_EQ(Map.NumLandMarks(), 1);
}

// Each load below fails, and the one existing landmark must survive all five failures unchanged.
TEST(LandMarkXml, NoMatchingHeaderChangesNothing) {
  TempDir Dir;
  TGeoMap Map(nullptr);
  Map.AddLandMark(7, 8, 9);
  const std::vector<TLandMark> Before = MarksOf(Map);
  // The element name is right but there is no sig attribute, so the header does not match.
  const std::string NoSig = Dir.Write("nosig.xml", "<gmlandmarks id=\"a\">\n<landmark lat=\"1\"/>\n</gmlandmarks>\n");
  // The signature is right but the root element is geomap, not gmlandmarks.
  const std::string Calib = Dir.Write("calib.xml", "<geomap sig=\"Corvel\" id=\"a\">\n</geomap>\n");
  const std::string Sets = Dir.Write("sets.xml", kTwoSets);
  EXPECT_FALSE(Map.LoadLandMarks(NoSig, ""));
  EXPECT_FALSE(Map.LoadLandMarks(Calib, ""));
  // kTwoSets has only "Alpha" and "Beta", so "gamma" finds nothing.
  EXPECT_FALSE(Map.LoadLandMarks(Sets, "gamma"));
  EXPECT_FALSE(Map.LoadLandMarks(Dir.File("missing.xml"), ""));
  EXPECT_FALSE(Map.LoadLandMarks(Dir.Path(), ""));  // a folder
  EXPECT_EQ(MarksOf(Map), Before);
}

/// Landmarks using every field, texts that need escaping included.
std::vector<TLandMark> Varied() {
  std::vector<TLandMark> V;
  TLandMark M = FirstOfAlpha();
  M.Time = 46370 + 23415.0 / 86400;
  V.push_back(M);
  // These are edge values for writing doubles and ints: a latitude one step off -0.1, the largest
  // double below 180, 1.5e300, INT32_MIN, INT32_MAX, a negative size and an all-ones colour. Each
  // must come back bit-equal after the round trip.
  M.Latitude = -0.1 + 1e-17;
  M.Longitude = 179.99999999999997;
  M.Altitude = 1.5e300;
  M.ClassFlag = 255;
  M.Tag = INT32_MIN;
  M.SymbolProps = TSymbolProperties{lmUserDef, -3, 0xFFFFFFFF, 0, false, 720, INT32_MAX};
  // The identifier has 7 characters, under the 15 kept, so all of its quote, angle, ampersand and
  // tab characters are written and read back.
  M.Identifier = "q\"<'>&\t";
  M.Time = -18201.5;  // 1850-03-01 12:00 (whole days before 1899-12-30, then the time)
  M.Caption.Text = "line\nbreak \"quoted\" <tag> & 'apos'\t";
  M.Caption.FontName = " Font  with blanks ";
  M.Caption.FontStyles = FontStyleBit(fsItalic) | FontStyleBit(fsStrikeOut);
  M.Caption.HAlignment = taRightJustify;
  M.Caption.VAlignment = vaBottom;
  M.Caption.Transparent = false;
  V.push_back(M);
  // One extra landmark for each element kind 0..9, told apart by Latitude k, with every other
  // field at its default.
  for (int k = 0; k < 10; ++k) {
    TLandMark E;
    E.SymbolProps.Kind = static_cast<TLandMarkElement>(k);
    E.Latitude = k;
    V.push_back(E);
  }
  return V;
}

TEST(LandMarkXml, WrittenSetsReadBackTheSameAndParseWithLibxml2) {
  TempDir Dir;
  TGeoMap Map(nullptr);
  const std::vector<TLandMark> Marks = Varied();
  for (const TLandMark& M : Marks) {
    // AddLandMark appends a placeholder, and SetLandMarkData then overwrites it at the last index,
    // NumLandMarks().
    Map.AddLandMark(0, 0, 0);
    Map.SetLandMarkData(Map.NumLandMarks(), M);
  }
  const std::string Path = Dir.File("out.xml");
  // The id contains quotes, which the header check below expects written as &quot;.
  Map.SaveLandmarks(Path, "set \"one\"");
  TGeoMap Back(nullptr);
  ASSERT_TRUE(Back.LoadLandMarks(Path, "set \"one\""));
  EXPECT_EQ(MarksOf(Back), Marks);

  // Two sets in one open file, each read by its id.
  const std::string Both = Dir.File("both.xml");
  {
    TTextWriter Out;
    Out.Rewrite(Both);
    // The header flag is true only for the first set, so the declaration and comment appear once
    // at the top of the shared file.
    Map.WriteLandMarksToOpenXMLFile(Out, true, "first");
    // Back is reused: after clearing, it holds one landmark whose third argument, 5, is the
    // altitude checked below.
    Back.RemoveAllLandMarks();
    Back.AddLandMark(3, 4, 5);
    Back.WriteLandMarksToOpenXMLFile(Out, false, "second");
    Out.Close();
  }
  ASSERT_TRUE(Back.LoadLandMarks(Both, "first"));
  EXPECT_EQ(MarksOf(Back), Marks);
  ASSERT_TRUE(Back.LoadLandMarks(Both, "second"));
  ASSERT_EQ(Back.NumLandMarks(), 1);
  EXPECT_EQ(Back.GetLandMarkData(1).Altitude, 5);

  const std::string Text = TempDir::Read(Path);
  // The expected head requires the declaration, a blank line, the comment, the escaped id, and a
  // first latitude written with a dot.
  const std::string Head =
      "<?xml version=\"1.0\"?>\n\n<!-- TGeoMap Landmarks / Corvel -->\n"
      "<gmlandmarks sig=\"Corvel\" vers=\"1.0\" id=\"set &quot;one&quot;\">\n<landmark lat=\"48.2085\" ";
  EXPECT_EQ(Text.substr(0, Head.size()), Head);
  // The file ends with the 14-character end tag plus a newline, 15 characters in all.
  EXPECT_EQ(Text.substr(Text.size() - 15), "</gmlandmarks>\n");
  EXPECT_NE(Text.find("element=\"user-defined\""), std::string::npos);
  EXPECT_NE(Text.find("capfst=\"1010\""), std::string::npos);
  EXPECT_NE(Text.find("date=\"20261214063015\""), std::string::npos);
  // 0xFFFFFFFF is written as 8 hex digits with no prefix.
  EXPECT_NE(Text.find("colorfg=\"FFFFFFFF\""), std::string::npos);
#ifdef VEXA_HAVE_LIBXML2
  // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while parsing.
  xmlDocPtr Doc = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), "out.xml", nullptr, XML_PARSE_NONET);
  ASSERT_NE(Doc, nullptr);
  xmlNodePtr Root = xmlDocGetRootElement(Doc);
  EXPECT_STREQ(reinterpret_cast<const char*>(Root->name), "gmlandmarks");
  size_t Index = 0;
  for (xmlNodePtr N = Root->children; N != nullptr; N = N->next) {
    if (N->type != XML_ELEMENT_NODE) continue;
    EXPECT_STREQ(reinterpret_cast<const char*>(N->name), "landmark");
    size_t Attributes = 0;
    for (xmlAttrPtr A = N->properties; A != nullptr; A = A->next) ++Attributes;
    // Every landmark element carries all 26 attributes, even when its values are defaults.
    EXPECT_EQ(Attributes, 26u);
    ASSERT_LT(Index, Marks.size());
    // Under XML attribute-value normalisation, a literal newline or tab would come back as a
    // space. Equality with the original texts therefore shows these characters were written as
    // character references.
    for (const auto& [Name, Value] : {std::pair<const char*, std::string>{"id", Marks[Index].Identifier},
                                      {"captext", Marks[Index].Caption.Text},
                                      {"capfnm", Marks[Index].Caption.FontName}}) {
      xmlChar* A = xmlGetProp(N, reinterpret_cast<const xmlChar*>(Name));
      ASSERT_NE(A, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(A)), Value) << Name;
      xmlFree(A);
    }
    ++Index;
  }
  // Every landmark appears exactly once, in the order it was stored.
  EXPECT_EQ(Index, Marks.size());
  xmlFreeDoc(Doc);
#endif
}

// ====================================================================== symbol repository

TEST(SymbolRepository, ValuesBackupAssignAndOutsideIndices) {
  // A new repository is empty. SetNumEntries fills the new 1-based entries with the default
  // record.
  TSymbolRepository R(nullptr);
  EXPECT_EQ(R.NumEntries(), 0);
  R.SetNumEntries(3);
  EXPECT_EQ(R.Values(2), DefaultSymbolRecord());
  TSymbol S = DefaultSymbolRecord();
  S.Name = std::string(50, 'n');
  S.Category = 4;
  R.SetValues(2, S);
  // The 50-character name is stored cut to 43 characters.
  EXPECT_EQ(R.Values(2).Name, std::string(43, 'n'));
  // Index 4 lies outside 1..3, and so does 0. Setting there changes nothing, and reading there
  // gives the default record.
  R.SetValues(4, S);  // ignored
  EXPECT_EQ(R.Values(0), DefaultSymbolRecord());
  EXPECT_EQ(R.Values(4), DefaultSymbolRecord());
  // Backup keeps a copy that survives Clear, and Restore brings back all 3 entries with their
  // values.
  R.Backup();
  R.Clear();
  EXPECT_EQ(R.NumEntries(), 0);
  R.Restore();
  ASSERT_EQ(R.NumEntries(), 3);
  EXPECT_EQ(R.Values(2).Category, 4);
  TSymbolRepository Copy(nullptr);
  Copy.Assign(R);
  EXPECT_EQ(Copy.Values(2).Name, std::string(43, 'n'));
  // A negative count leaves the repository with 0 entries.
  R.SetNumEntries(-5);
  EXPECT_EQ(R.NumEntries(), 0);
}

TEST(SymbolRepository, FileLayoutAndRoundTrip) {
  TempDir Dir;
  TSymbolRepository R(nullptr);
  R.SetNumEntries(10);
  for (int k = 0; k < 10; ++k) {
    TSymbol S;
    // Entry k gets kind k, size k + 1, foreground 0x123456 + k, transparency on even k, direction
    // -10k and length 100 + k.
    S.Properties = TSymbolProperties{static_cast<TLandMarkElement>(k), k + 1, 0x00123456u + static_cast<TColor>(k),
                                     0xFF000000u, k % 2 == 0, -k * 10, 100 + k};
    S.Name = k == 3 ? std::string("Wind & \"rain\" <strong>") + std::string(30, 'x') : "Sym" + std::to_string(k);
    // Category k - 5 runs from -5 to 4, so negative values are written too.
    S.Category = k - 5;
    R.SetValues(k + 1, S);
  }
  const std::string Path = Dir.File("symbols.xml");
  // The set is stored under id "town". It is later found as "TOWN", so matching ignores case.
  R.StoreOnFile(Path, "town");
  const std::string Text = TempDir::Read(Path);
  const std::string Head =
      "<?xml version=\"1.0\"?>\n"
      "\n"
      "<!-- TGeoMap Landmark Repository / Corvel -->\n"
      "<lmsymbols sig=\"Corvel\" vers=\"1.0\" id=\"town\">\n"
      "<symbol element=\"Plus\" name=\"Sym0\" category=\"-5\" colorfg=\"00123456\" colorbg=\"FF000000\" size=\"1\" "
      "transp=\"TRUE\" dir=\"0\" leng=\"100\" />\n"
      "<symbol element=\"Square\" name=\"Sym1\" category=\"-4\" colorfg=\"00123457\" colorbg=\"FF000000\" "
      "size=\"2\" transp=\"FALSE\" dir=\"-10\" leng=\"101\" />\n";
  // In the head, element kinds are written as words such as Plus and Square, transp as TRUE or
  // FALSE, and colours as 8 hex digits.
  EXPECT_EQ(Text.substr(0, Head.size()), Head);
  EXPECT_EQ(Text.substr(Text.size() - 13), "</lmsymbols>\n");

  TSymbolRepository Back(nullptr);
  // Back starts with 2 entries and must end with the file's 10.
  Back.SetNumEntries(2);
  ASSERT_TRUE(Back.LoadFromFile(Path, "TOWN"));
  ASSERT_EQ(Back.NumEntries(), 10);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Back.Values(i), R.Values(i)) << i;  // "Plus" and "User-Defined" included
  }
  EXPECT_EQ(Back.Values(4).Name.size(), 43u);
  // An id not in the file returns false and keeps the 10 entries already loaded.
  EXPECT_FALSE(Back.LoadFromFile(Path, "village"));
  EXPECT_EQ(Back.NumEntries(), 10);
#ifdef VEXA_HAVE_LIBXML2
  xmlDocPtr Doc = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), "s.xml", nullptr, XML_PARSE_NONET);
  ASSERT_NE(Doc, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(Doc)->name), "lmsymbols");
  xmlFreeDoc(Doc);
#endif
}

// A hand-written repository: starting values, case, a second set.
TEST(SymbolRepository, ReaderStartsFromTheDefaultAndStopsAtItsEnd) {
  TempDir Dir;
  // The set uses mixed-case element and attribute names and a lowercase signature, and it is
  // followed by a second set "b".
  const std::string Path = Dir.Write(
      "s.xml",
      "<LMSYMBOLS sig=\"corvel\" id=\"a\">\n"
      "<Symbol NAME=\"only a name\" />\n"
      "<symbol element=\"CROSSBOX\" size=\"3,5\" transp=\"no\" category=\"x\"/>\n"
      "</lmsymbols>\n<lmsymbols sig=\"Corvel\" id=\"b\">\n<symbol name=\"b\"/>\n</lmsymbols>\n");
  TSymbolRepository R(nullptr);
  ASSERT_TRUE(R.LoadFromFile(Path, ""));
  ASSERT_EQ(R.NumEntries(), 2);
  TSymbol First = DefaultSymbolRecord();
  First.Name = "only a name";
  // A symbol that gives only a name keeps every other field of the default record.
  EXPECT_EQ(R.Values(1), First);
  TSymbol Second = DefaultSymbolRecord();
  Second.Properties.Kind = lmCrossBox;
  // size "3,5" reads as 3. transp "no" and the unreadable category leave their default values.
  Second.Properties.Size = 3;
  EXPECT_EQ(R.Values(2), Second);
  // Loading set "b" replaces both entries with its single one.
  ASSERT_TRUE(R.LoadFromFile(Path, "b"));
  ASSERT_EQ(R.NumEntries(), 1);
}

}  // namespace
}  // namespace vexa
