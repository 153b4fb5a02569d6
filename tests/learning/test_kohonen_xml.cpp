// The XML form of TKohonen: bit-exact round trips through streams and text
// files (escaped id and comment, non-finite weights), the element search, and
// every rejected document leaving the map unchanged.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "learning/Vexa_kohonen.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

using namespace vexa;

namespace {

// Header false leaves out the XML declaration line, so callers can compare texts with and without
// it.
std::string XmlOf(const TKohonen& Map, const std::string& Id = "", bool Header = true) {
  TMemoryStream S;
  EXPECT_TRUE(Map.WriteToXMLStream(&S, Header, Id));
  S.Seek(0, soBeginning);
  std::string Text(static_cast<size_t>(S.Size()), '\0');
  S.Read(Text.data(), S.Size());
  return Text;
}

// An empty text writes nothing, so the reader gets an empty stream.
bool ReadXml(TKohonen& Map, const std::string& Text, const std::string& Id = "") {
  TMemoryStream S;
  if (!Text.empty()) {
    S.Write(Text.data(), static_cast<int64_t>(Text.size()));
  }
  S.Seek(0, soBeginning);
  return Map.ReadFromXMLStream(&S, Id);
}

std::vector<double> WeightsOf(const TKohonen& Map) {
  const auto W = Map.Weights().Data();
  return std::vector<double>(W.begin(), W.end());
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The comment holds markup characters, CR LF, a tab, and the literal texts "&#10;" and "&amp;".
// All of these must read back exactly as written.
const std::string kComment = "a<b & c>\"d\" 'e'\nline 2\r\n\tend &#10; &amp; literal";
const std::string kId = "map \"one\" <&>";

/// A trained 3 × 2 map with two sensors, standardised data and odd settings.
void MakeTrained(TKohonen& Map) {
  Map.SetSizeX(3);
  Map.SetSizeY(2);
  TMatrix M(nullptr);
  M.Resize(2, 5);
  const double Cells[] = {0.1, 7, 1.0 / 3, 8, -2.5, 7.5, 1e-300, 9, 4, 6};
  for (int r = 1; r <= 5; ++r) {
    M.SetElem(1, r, Cells[2 * (r - 1)]);
    M.SetElem(2, r, Cells[2 * (r - 1) + 1]);
  }
  Map.SetDataMat(&M);
  Map.StandardizeData();
  Map.SetNrOfTrnSteps(7);
  Map.SetInitialNeighbors(-3);
  Map.SetInitialAlpha(0.7);
  Map.SetCyclic(true);
  Map.SetComment(kComment);
  Map.Trainit();
}

/// A small valid document: 2 × 1 cells, two sensors.
const std::string kDoc =
    "<kohonen id=\"k\">\n"
    "  <sizex>2</sizex>\n"
    "  <sizey>1</sizey>\n"
    "  <nrinsens>2</nrinsens>\n"
    "  <comment>c</comment>\n"
    "  <maxneighb>3</maxneighb>\n"
    "  <maxsteps>9</maxsteps>\n"
    "  <maxalpha>0.5</maxalpha>\n"
    "  <currentstep>4</currentstep>\n"
    "  <cyclic>false</cyclic>\n"
    "  <meanstddev ix=\"1\">1 2</meanstddev>\n"
    "  <meanstddev ix=\"2\">3 4</meanstddev>\n"
    "  <cell ix=\"1\" iy=\"1\">0.5 -0.25</cell>\n"
    "  <cell ix=\"2\" iy=\"1\">1.5 2.5</cell>\n"
    "</kohonen>\n";

// The exact text of the second cell line, used below to delete or repeat it.
const std::string Cell2 = "  <cell ix=\"2\" iy=\"1\">1.5 2.5</cell>\n";

// Replaces the first occurrence only. A search text that is not found fails the test, so no case
// silently stays the unmodified document.
std::string Replace(std::string S, const std::string& From, const std::string& To) {
  const size_t At = S.find(From);
  EXPECT_NE(At, std::string::npos) << From;
  if (At != std::string::npos) {
    S.replace(At, From.size(), To);
  }
  return S;
}

}  // namespace

TEST(KohonenXml, StreamRoundTripIsBitExact) {
  TKohonen Map(nullptr);
  MakeTrained(Map);
  const std::string Text = XmlOf(Map, kId);
  // The id is escaped in the start tag, and the weights are written as cell elements, not as a
  // matrix.
  EXPECT_EQ(Text.rfind("<?xml version=\"1.0\"?>\n<kohonen id=\"map &quot;one&quot; &lt;&amp;&gt;\">", 0), 0u);
  EXPECT_EQ(Text.find("<matrix"), std::string::npos);

  TKohonen Copy(nullptr);
  // Copy starts with 3 steps, so reading must overwrite the setting with 7.
  Copy.SetNrOfTrnSteps(3);
  ASSERT_TRUE(ReadXml(Copy, Text, kId));
  EXPECT_EQ(Copy.SizeX(), 3);
  EXPECT_EQ(Copy.SizeY(), 2);
  EXPECT_EQ(Copy.NrOfInSens(), 2);
  EXPECT_EQ(Copy.Comment(), kComment);
  EXPECT_EQ(Copy.NrOfTrnSteps(), 7);
  EXPECT_EQ(Copy.InitialNeighbors(), -3);
  EXPECT_EQ(Copy.InitialAlpha(), 0.7);
  EXPECT_EQ(Copy.CurrentStep(), Map.CurrentStep());
  EXPECT_TRUE(Copy.Cyclic());
  EXPECT_TRUE(SameBits(WeightsOf(Copy), WeightsOf(Map)));
  for (int s = 1; s <= 2; ++s) {
    EXPECT_EQ(Copy.MeanVec().Elem(s), Map.MeanVec().Elem(s));
    EXPECT_EQ(Copy.StdDevVec().Elem(s), Map.StdDevVec().Elem(s));
  }
  // no training data in the file: n columns × the reader's objects, zeros
  EXPECT_EQ(Copy.TrainData().NrOfColumns(), 2);
  EXPECT_EQ(Copy.TrainData().NrOfRows(), 1);
  EXPECT_EQ(Copy.TrainData().Elem(2, 1), 0.0);
  // Writing the copy again gives the same text. Without a header, only the first line is missing.
  EXPECT_EQ(XmlOf(Copy, kId), Text);
  EXPECT_EQ(XmlOf(Copy, kId, false), Text.substr(Text.find('\n') + 1));
}

TEST(KohonenXml, TextFileRoundTripAndNonFiniteWeights) {
  vexa::testing::TempDir Dir;
  TKohonen Map(nullptr);
  // NAN, INF, -INF and the subnormal 1e-310 must load, save and load again bit-equal, and be
  // written back in the same spelling.
  ASSERT_TRUE(ReadXml(Map, Replace(Replace(kDoc, "0.5 -0.25", "NAN INF"), "1.5 2.5", "-INF 1e-310")));
  ASSERT_TRUE(Map.SaveAsXMLFile(Dir.File("map.xml"), "w&"));
  TKohonen Copy(nullptr);
  ASSERT_TRUE(Copy.LoadFromXMLFile(Dir.File("map.xml"), "w&"));
  EXPECT_TRUE(SameBits(WeightsOf(Copy), WeightsOf(Map)));
  EXPECT_EQ(XmlOf(Copy), XmlOf(Map));
  EXPECT_NE(XmlOf(Copy).find(">NAN INF</cell>"), std::string::npos);
  EXPECT_NE(XmlOf(Copy).find(">-INF 1e-310</cell>"), std::string::npos);

  TKohonen Trained(nullptr);
  MakeTrained(Trained);
  ASSERT_TRUE(Trained.SaveAsXMLFile(Dir.File("trained.xml"), ""));
  ASSERT_TRUE(Copy.LoadFromXMLFile(Dir.File("trained.xml"), ""));
  EXPECT_EQ(Copy.Comment(), kComment);  // line ends survive the text file
  EXPECT_TRUE(SameBits(WeightsOf(Copy), WeightsOf(Trained)));
  EXPECT_FALSE(Copy.LoadFromXMLFile(Dir.File("missing.xml"), ""));
}

TEST(KohonenXml, ElementSearchByIdNestedAndOpenFile) {
  vexa::testing::TempDir Dir;
  // Both maps sit inside <doc> after an unrelated element. Map "b" has one column and no second
  // cell.
  const std::string Two = "<?xml version=\"1.0\"?>\n<doc>\n<other><x/></other>\n" +
                          Replace(kDoc, "id=\"k\"", "id=\"a\"") +
                          Replace(Replace(Replace(kDoc, "id=\"k\"", "id=\"b\""), "<sizex>2<", "<sizex>1<"), Cell2, "") +
                          "</doc>\n";
  TKohonen Map(nullptr);
  ASSERT_TRUE(ReadXml(Map, Two, "b"));
  EXPECT_EQ(Map.SizeX(), 1);
  ASSERT_TRUE(ReadXml(Map, Two, "a"));
  EXPECT_EQ(Map.SizeX(), 2);
  // Mean 3 and deviation 4 of sensor 2 turn the stored 2.5 into 13.
  EXPECT_EQ(Map.GetWeight(2, 1, 2), 2.5 * 4 + 3);
  EXPECT_FALSE(ReadXml(Map, Two, "c"));

  // the open-file reader stops after the element: a second call reads the next one
  TTextWriter Out;
  Out.Rewrite(Dir.File("two.xml"));
  Out.WriteLn(Replace(kDoc, "id=\"k\"", "id=\"a\""));
  Out.WriteLn(Replace(Replace(kDoc, "id=\"k\"", "id=\"b\""), "<maxsteps>9</maxsteps>", "<maxsteps>11</maxsteps>"));
  Out.Close();
  TTextReader In;
  ASSERT_TRUE(In.Open(Dir.File("two.xml")));
  // Each call reads one element from the open reader. The third finds none and returns false.
  ASSERT_TRUE(Map.ReadFromOpenXMLFile(In, ""));
  EXPECT_EQ(Map.NrOfTrnSteps(), 9);
  ASSERT_TRUE(Map.ReadFromOpenXMLFile(In, ""));
  EXPECT_EQ(Map.NrOfTrnSteps(), 11);
  EXPECT_FALSE(Map.ReadFromOpenXMLFile(In, ""));
  // A null stream makes both reading and writing return false.
  EXPECT_FALSE(Map.ReadFromXMLStream(nullptr, ""));
  EXPECT_FALSE(Map.WriteToXMLStream(nullptr, true, ""));
}

TEST(KohonenXml, RejectedDocumentsLeaveMapUnchanged) {
  const std::string Sens2 = "  <meanstddev ix=\"2\">3 4</meanstddev>\n";
  struct TCase {
    const char* What;
    std::string Text;
  };
  // "size late" shows that both sizes must come before any cell. "product beyond the text" asks
  // for 4·10^18 cells, far more than the document holds.
  const std::vector<TCase> Cases = {
      {"no size x", Replace(kDoc, "  <sizex>2</sizex>\n", "")},
      {"no sensor count", Replace(kDoc, "  <nrinsens>2</nrinsens>\n", "")},
      {"size 0", Replace(kDoc, "<sizex>2<", "<sizex>0<")},
      {"size negative", Replace(kDoc, "<sizey>1<", "<sizey>-1<")},
      {"size unreadable", Replace(kDoc, "<sizex>2<", "<sizex>two<")},
      {"size overflows", Replace(kDoc, "<sizex>2<", "<sizex>99999999999<")},
      {"size late", Replace(Replace(kDoc, "  <sizey>1</sizey>\n", ""), "</kohonen>", "<sizey>1</sizey></kohonen>")},
      {"product beyond the text",
       Replace(Replace(kDoc, "<sizex>2<", "<sizex>2000000000<"), "<sizey>1<", "<sizey>2000000000<")},
      {"cell outside", Replace(kDoc, "ix=\"2\" iy=\"1\"", "ix=\"3\" iy=\"1\"")},
      {"cell iy outside", Replace(kDoc, "ix=\"2\" iy=\"1\"", "ix=\"2\" iy=\"0\"")},
      {"cell without index", Replace(kDoc, "ix=\"2\" iy=\"1\"", "ix=\"2\"")},
      {"too few values", Replace(kDoc, "1.5 2.5", "1.5")},
      {"too many values", Replace(kDoc, "1.5 2.5", "1.5 2.5 3.5")},
      {"unreadable value", Replace(kDoc, "1.5 2.5", "1.5 2.5x")},
      {"cell missing", Replace(kDoc, Cell2, "")},
      {"cell repeated", Replace(kDoc, Cell2, Cell2 + Cell2)},
      {"sensor missing", Replace(kDoc, Sens2, "")},
      {"sensor repeated", Replace(kDoc, Sens2, Sens2 + Sens2)},
      {"sensor outside", Replace(kDoc, "meanstddev ix=\"2\"", "meanstddev ix=\"3\"")},
      {"sensor with three values", Replace(kDoc, ">3 4<", ">3 4 5<")},
      {"max steps 0", Replace(kDoc, "<maxsteps>9<", "<maxsteps>0<")},
      {"current step 0", Replace(kDoc, "<currentstep>4<", "<currentstep>0<")},
      {"alpha unreadable", Replace(kDoc, "<maxalpha>0.5<", "<maxalpha>x<")},
      {"alpha not finite", Replace(kDoc, "<maxalpha>0.5<", "<maxalpha>NAN<")},
      {"cyclic neither", Replace(kDoc, "<cyclic>false<", "<cyclic>yes<")},
      {"unknown element", Replace(kDoc, "</kohonen>", "<extra>1</extra></kohonen>")},
      {"end tag inside", Replace(kDoc, "  <comment>c</comment>", "  <comment>c</comment></kohonen>")},
      {"truncated", kDoc.substr(0, kDoc.size() / 2)},
      {"no element", "<matrix id=\"k\"><numcols>1</numcols></matrix>"},
      {"empty", ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TKohonen Map(nullptr);
    MakeTrained(Map);
    const std::string Before = XmlOf(Map, "k");
    EXPECT_FALSE(ReadXml(Map, C.Text));
    // Every rejected document leaves the written state unchanged, and the 5 training rows stay in
    // place.
    EXPECT_EQ(XmlOf(Map, "k"), Before);
    EXPECT_EQ(Map.TrainData().NrOfRows(), 5);
  }
  TKohonen Map(nullptr);
  // The unmodified document loads, so each failure above comes from its single edit.
  EXPECT_TRUE(ReadXml(Map, kDoc));  // the unmodified document loads
}

TEST(KohonenXml, CrlfLineEndsReadAlike) {
  vexa::testing::TempDir Dir;
  TKohonen Map(nullptr);
  MakeTrained(Map);
  std::string Crlf;
  // Every LF in the written text, including those inside the escaped comment, becomes CR LF before
  // reading it back through a stream and through a file.
  for (const char c : XmlOf(Map, "w")) {
    Crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  TKohonen FromStream(nullptr), FromFile(nullptr);
  ASSERT_TRUE(ReadXml(FromStream, Crlf, "w"));
  TTextWriter Out;
  Out.Rewrite(Dir.File("crlf.xml"));
  Out.Write(Crlf);
  Out.Close();
  ASSERT_TRUE(FromFile.LoadFromXMLFile(Dir.File("crlf.xml"), "w"));
  EXPECT_EQ(XmlOf(FromStream, "w"), XmlOf(Map, "w"));
  EXPECT_EQ(XmlOf(FromFile, "w"), XmlOf(Map, "w"));
}
