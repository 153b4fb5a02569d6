// Map calibration XML: the writer against a hand-written file, the readers
// (map and ParseCalibData) on line ends, separators, case, several
// calibrations and a hostile corpus; libxml2 parses what we write.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "geo/Vexa_geomap.h"
#include "platform/Vexa_datastreams.h"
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

// The stream is emptied, written and rewound so that every reader starts at offset 0.
void Fill(TMemoryStream& S, const std::string& Text) {
  S.Clear();
  S.Write(Text.data(), static_cast<int64_t>(Text.size()));
  S.Seek(0, soBeginning);
}

/// A calibration that uses every element.
TCalibData SampleData() {
  // The data covers a southern zone 60, negative pixel coordinates, a negative line value, a
  // six-decimal latitude that tests the writer's rounding, and a resolution with four decimals.
  TCalibData D;
  D.MapFName = "vienna.jpg";
  D.Caption = "Wien 1:50000";
  D.Corners = {TCoords{48.3, 16.2}, TCoords{48.1, 16.2}, TCoords{48.1, 16.55}, TCoords{48.3, 16.55}};
  D.Resolution = 12.3456;
  D.UTMZone = 60;
  D.UTMSouth = true;
  D.Ellipsoid = gelGRS80;
  D.NumCalLines = 2;
  D.CalLines[0] = TCalibLine{gtlMeridian, 16.25, 3, {TPoint{10, 0}, TPoint{12, 50}, TPoint{15, 100}}};
  D.CalLines[1] = TCalibLine{gtlParallel, -0.5, 3, {TPoint{0, 7}, TPoint{50, -3}, TPoint{100, 8}}};
  D.NumCalQuads = 2;
  D.CalQuads[0] = TCalQuad{5300000.123456, 600000.0, 0, 0};
  D.CalQuads[1] = TCalQuad{5299000.5, 601000.25, 100, -40};
  return D;
}

// Positions and corners are written with five decimals, the resolution with three (12.3456 gives
// 12.346), and line values in short form, with a space after each item; the declaration and its
// newline take the first 22 characters, which substr(22) drops.
const char* const kSampleFile =
    "<?xml version=\"1.0\"?>\n"
    "\n"
    "<!-- TGeoMap Calibration / Corvel -->\n"
    "<geomap sig=\"Corvel\" vers=\"1.0\" id=\"Vienna\" model=\"utm\" map=\"vienna.jpg\" caption=\"Wien 1:50000\">\n"
    "<corners>\n"
    "[48.30000,16.20000] [48.10000,16.20000] [48.10000,16.55000] [48.30000,16.55000] \n"
    "</corners>\n"
    "<resolution>12.346</resolution>\n"
    "<utmzone>60</utmzone>\n"
    "<utmsouth>TRUE</utmsouth>\n"
    "<ellipsoid>gelGRS80</ellipsoid>\n"
    "<calline type=\"meridian\" value=\"16.25\" npoints=\"3\">\n"
    "[10,0] [12,50] [15,100] \n"
    "</calline>\n"
    "<calline type=\"parallel\" value=\"-0.5\" npoints=\"3\">\n"
    "[0,7] [50,-3] [100,8] \n"
    "</calline>\n"
    "<calquads npoints=\"2\">\n"
    "[5300000.12346,600000.00000,0,0] [5299000.50000,601000.25000,100,-40] \n"
    "</calquads>\n"
    "</geomap>\n";

// Corners and Resolution are not compared here; callers check them on their own.
void ExpectSameCalibration(const TCalibData& A, const TCalibData& B) {
  EXPECT_EQ(A.MapFName, B.MapFName);
  EXPECT_EQ(A.Caption, B.Caption);
  EXPECT_EQ(A.UTMZone, B.UTMZone);
  EXPECT_EQ(A.UTMSouth, B.UTMSouth);
  EXPECT_EQ(A.Ellipsoid, B.Ellipsoid);
  ASSERT_EQ(A.NumCalLines, B.NumCalLines);
  for (size_t l = 0; l < static_cast<size_t>(A.NumCalLines); ++l) {
    EXPECT_EQ(A.CalLines[l].LineType, B.CalLines[l].LineType);
    EXPECT_EQ(A.CalLines[l].LineValue, B.CalLines[l].LineValue);
    ASSERT_EQ(A.CalLines[l].NumPoints, B.CalLines[l].NumPoints);
    for (size_t p = 0; p < static_cast<size_t>(A.CalLines[l].NumPoints); ++p) {
      EXPECT_EQ(A.CalLines[l].CalPoints[p], B.CalLines[l].CalPoints[p]);
    }
  }
  ASSERT_EQ(A.NumCalQuads, B.NumCalQuads);
  for (size_t i = 0; i < static_cast<size_t>(A.NumCalQuads); ++i) {
    EXPECT_EQ(A.CalQuads[i].Latitude, B.CalQuads[i].Latitude);
    EXPECT_EQ(A.CalQuads[i].Longitude, B.CalQuads[i].Longitude);
    EXPECT_EQ(A.CalQuads[i].MapX, B.CalQuads[i].MapX);
    EXPECT_EQ(A.CalQuads[i].MapY, B.CalQuads[i].MapY);
  }
}

TEST(GeoMapXml, WriterMatchesHandWrittenFile) {
  TempDir Dir;
  TTextWriter Out;
  Out.Rewrite(Dir.File("cal.xml"));
  // true writes the XML declaration, and cmUTM is written as model="utm".
  WriteRawCalDataToOpenXMLFile(Out, true, "Vienna", SampleData(), cmUTM);
  Out.Close();
  EXPECT_EQ(TempDir::Read(Dir.File("cal.xml")), kSampleFile);
  // Without the declaration, and the file read back.
  Out.Rewrite(Dir.File("cal2.xml"));
  WriteRawCalDataToOpenXMLFile(Out, false, "Vienna", SampleData(), cmUTM);
  Out.Close();
  EXPECT_EQ(TempDir::Read(Dir.File("cal2.xml")), std::string(kSampleFile).substr(22));
  TCalibData Read;
  TCalibModel Model = cmUndefined;
  // Ids match without regard to case, so "vienna" finds "Vienna".
  ASSERT_TRUE(ParseCalibData(Dir.File("cal.xml"), "vienna", Read, Model));
  EXPECT_EQ(Model, cmUTM);
  TCalibData Expected = SampleData();
  // The writer rounds 5300000.123456 to 5300000.12346, and this is what comes back.
  Expected.CalQuads[0].Latitude = 5300000.12346;  // five decimals
  ExpectSameCalibration(Read, Expected);
  EXPECT_EQ(Read.Resolution, 12.346);
  EXPECT_EQ(Read.Corners[gcoBottomRight].Longit, 16.55);
}

TEST(GeoMapXml, WriterClampsRecordsMadeElsewhere) {
  TCalibData D;
  // The writer clamps the record: 30 lines are written as 25, the negative quad count gives no
  // calquads element, zone 61 gives no utmzone element, ellipsoid 99 becomes gelWGS84 and model 9
  // becomes "undefined".
  D.NumCalLines = 30;
  D.NumCalQuads = -1;
  D.Ellipsoid = static_cast<TGeoEllipsoid>(99);
  D.UTMZone = 61;
  TTextWriter Out;
  TempDir Dir;
  Out.Rewrite(Dir.File("c.xml"));
  WriteRawCalDataToOpenXMLFile(Out, false, "", D, static_cast<TCalibModel>(9));
  Out.Close();
  const std::string Text = TempDir::Read(Dir.File("c.xml"));
  EXPECT_NE(Text.find("model=\"undefined\""), std::string::npos);
  EXPECT_NE(Text.find("<ellipsoid>gelWGS84</ellipsoid>"), std::string::npos);
  EXPECT_EQ(Text.find("utmzone"), std::string::npos);
  EXPECT_EQ(Text.find("calquads"), std::string::npos);
  size_t Lines = 0;
  for (size_t At = Text.find("<calline"); At != std::string::npos; At = Text.find("<calline", At + 1)) ++Lines;
  EXPECT_EQ(Lines, 25u);
}

// Texts with markup characters are escaped, parse with libxml2 and come back.
TEST(GeoMapXml, EscapedTextsParseAndReadBack) {
  TCalibData D = SampleData();
  // Ampersands, quotes and angle brackets appear in the caption, the file name and the id; they
  // must be escaped on writing and unescaped on reading.
  D.Caption = "Tom & \"Jerry\" <1:25000>";
  D.MapFName = "maps/<a>&b.jpg";
  const std::string ID = "id&<\"x\"";
  TempDir Dir;
  TTextWriter Out;
  Out.Rewrite(Dir.File("e.xml"));
  WriteRawCalDataToOpenXMLFile(Out, true, ID, D, cmEquiRect);
  Out.Close();
  const std::string Text = TempDir::Read(Dir.File("e.xml"));
  TMemoryStream S;
  Fill(S, Text);
  TCalibData Read;
  TCalibModel Model = cmUndefined;
  ASSERT_TRUE(ParseCalibData(&S, ID, Read, Model));
  EXPECT_EQ(Read.Caption, D.Caption);
  EXPECT_EQ(Read.MapFName, D.MapFName);
  EXPECT_EQ(Model, cmEquiRect);
#ifdef VEXA_HAVE_LIBXML2
  // XML_PARSE_NONET keeps libxml2 from loading anything over the network; the attribute values it
  // returns must equal the raw strings.
  xmlDocPtr Doc = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), "e.xml", nullptr, XML_PARSE_NONET);
  ASSERT_NE(Doc, nullptr);
  xmlNodePtr Root = xmlDocGetRootElement(Doc);
  ASSERT_NE(Root, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(Root->name), "geomap");
  for (const auto& [Name, Value] : {std::pair<const char*, std::string>{"id", ID}, {"caption", D.Caption},
                                    {"map", D.MapFName}, {"model", "equirect"}}) {
    xmlChar* A = xmlGetProp(Root, reinterpret_cast<const xmlChar*>(Name));
    ASSERT_NE(A, nullptr) << Name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(A)), Value) << Name;
    xmlFree(A);
  }
  size_t Elements = 0;
  for (xmlNodePtr N = Root->children; N != nullptr; N = N->next) {
    Elements += N->type == XML_ELEMENT_NODE ? 1 : 0;
  }
  // The count of eight needs a zone (60) and two lines in SampleData, since an empty zone or quad
  // set is not written.
  EXPECT_EQ(Elements, 8u);  // corners, resolution, utmzone, utmsouth, ellipsoid, two lines, calquads
  xmlFreeDoc(Doc);
#endif
}

// CRLF line ends, a comma in value, an upper-case header (map and caption
// keep their case) and two calibrations chosen by their ids.
TEST(GeoMapXml, ReaderTakesLineEndsSeparatorsCaseAndIds) {
  const std::string Two =
      "<?xml version=\"1.0\"?>\r\n\r\n"
      "<GEOMAP SIG=\"CORVEL\" VERS=\"1.0\" ID=\"First\" MODEL=\"EquiRect\" MAP=\"Maps/One.JPG\" CAPTION=\"Eins\">\r\n"
      "<CALQUADS NPOINTS=\"3\">\r\n[10.0,20.0,0,0] [10.0,21.0,100,0]\r\n [9.0,20.0,0,100] \r\n</CALQUADS>\r\n"
      "<CALLINE TYPE=\"Parallel\" VALUE=\"16,5\" NPOINTS=\"1\">[1,2]</CALLINE>\r\n"
      "</GEOMAP>\r\n"
      "<geomap sig=\"Corvel\" vers=\"1.0\" id=\"second\" model=\"parabolicip\" map=\"\" caption=\"Zwei\">\r"
      "<calline type=\"meridian\" value=\"1.5e1\" npoints=\"1\">\r[3,4] \r</calline>\r</geomap>\r";
  // An empty id takes the first calibration; "first" and "SECOND" show that ids match in any case.
  for (const std::string ID : {"first", "SECOND", ""}) {
    SCOPED_TRACE(ID);
    TMemoryStream S;
    Fill(S, Two);
    TCalibData D;
    TCalibModel Model = cmUndefined;
    ASSERT_TRUE(ParseCalibData(&S, ID, D, Model));
    if (ID == "SECOND") {
      EXPECT_EQ(Model, cmParabolicIp);
      EXPECT_EQ(D.Caption, "Zwei");
      ASSERT_EQ(D.NumCalLines, 1);
      EXPECT_EQ(D.CalLines[0].LineValue, 15.0);
      EXPECT_EQ(D.CalLines[0].CalPoints[0], (TPoint{3, 4}));
    } else {
      EXPECT_EQ(Model, cmEquiRect);
      EXPECT_EQ(D.MapFName, "Maps/One.JPG");
      EXPECT_EQ(D.NumCalQuads, 3);
      // ParseCalibData reads "16,5" with a comma as 16.5, and "1.5e1" in the second calibration
      // gives 15.
      ASSERT_EQ(D.NumCalLines, 1);  // kept by ParseCalibData though short
      EXPECT_EQ(D.CalLines[0].LineType, gtlParallel);
      EXPECT_EQ(D.CalLines[0].LineValue, 16.5);
    }
  }
  // The map drops the short line and converts with the control points.
  TGeoMap Map(nullptr);
  TMemoryStream S;
  Fill(S, Two);
  // The map, unlike ParseCalibData, drops the one-point line and converts through the three
  // control points, which match AddExamplePoints, so x = 50 gives 20.5°.
  ASSERT_TRUE(Map.LoadCalDataFromXML(&S, "First"));
  EXPECT_EQ(Map.CalibModel(), cmEquiRect);
  EXPECT_EQ(Map.CalibData().NumCalLines, 0);
  EXPECT_EQ(Map.Caption(), "Eins");
  bool Valid = false;
  EXPECT_DOUBLE_EQ(Map.CalcLongitude(50, 0, Valid), 20.5);
  // Text file reader from an open file.
  TempDir Dir;
  TTextReader File;
  ASSERT_TRUE(File.Open(Dir.Write("two.xml", Two)));
  // Read, but one short line is no graticule: false for cmParabolicIp.
  EXPECT_FALSE(Map.ReadCalDataFromOpenXMLFile(File, "second"));
  EXPECT_EQ(Map.CalibModel(), cmParabolicIp);
  EXPECT_EQ(Map.Caption(), "Zwei");
}

TEST(GeoMapXml, ParabolicRoundTripAndResult) {
  TGeoMap Map(nullptr);
  Map.SetCalibModel(cmParabolicIp);
  for (const double Value : {46.0, 47.0}) {
    // Parallel 46 at x = 200, for example, lies at y = 460 − 2 = 458, and each meridian gets four
    // points; only the meridian 16.0, which has two points, is left out when saving, so four lines
    // come back.
    for (const int32_t x : {0, 200, 400}) Map.AddCalibPoint(gtlParallel, Value, x, int32_t(Value * 10) - x / 100);
  }
  for (const double Value : {14.0, 15.0}) {
    for (const int32_t y : {0, 200, 400, 600}) Map.AddCalibPoint(gtlMeridian, Value, int32_t(Value * 20) + y / 50, y);
  }
  Map.AddCalibPoint(gtlMeridian, 16.0, 5, 5);  // two points: not saved back as a line
  Map.AddCalibPoint(gtlMeridian, 16.0, 6, 9);
  TMemoryStream S;
  Map.SaveCalDataAsXML(&S, "p");
  S.Seek(0, soBeginning);
  TGeoMap Again(nullptr);
  ASSERT_TRUE(Again.LoadCalDataFromXML(&S, "p"));
  EXPECT_EQ(Again.CalibModel(), cmParabolicIp);
  TCalibData Expected = Map.CalibData();
  Expected.NumCalLines = 4;
  ExpectSameCalibration(Again.CalibData(), Expected);
  // With a single parallel the graticule cannot be fitted: false.
  TMemoryStream One;
  // The file is read with one parallel only: the load returns false but keeps that line.
  Fill(One,
      "<geomap sig=\"Corvel\" id=\"\" model=\"parabolicip\">\n<calline type=\"parallel\" value=\"1\" npoints=\"3\">"
      "[0,0] [1,1] [2,3]</calline>\n</geomap>\n");
  EXPECT_FALSE(Again.LoadCalDataFromXML(&One, ""));
  EXPECT_EQ(Again.CalibData().NumCalLines, 1);
}

// Saved by the map (extents recomputed, the image name as map), loaded by
// another map from a file.
TEST(GeoMapXml, MapFileRoundTrip) {
  TempDir Dir;
  TGeoMap Map(nullptr);
  TBitmap Image;
  Image.SetSize(200, 100);
  Map.SetMapBitMap(&Image);
  Map.SetCalibModel(cmEquiRect);
  Map.AddCalibPoint(10.0, 20.0, 0, 0);
  Map.AddCalibPoint(10.0, 21.0, 100, 0);
  Map.AddCalibPoint(9.0, 20.0, 0, 100);
  Map.SetCaption("Example");
  // An image set from memory has no file name, so the writer puts "$unknown$" as the map; the
  // corners come from the 200 × 100 image edge: x = 200 gives 22°, y = 100 gives 9°.
  Map.SaveCalDataAsXML(Dir.File("m.xml"), "ex");
  const std::string Text = TempDir::Read(Dir.File("m.xml"));
  EXPECT_NE(Text.find("map=\"$unknown$\" caption=\"Example\""), std::string::npos);
  EXPECT_NE(Text.find("[10.00000,20.00000] [9.00000,20.00000] [9.00000,22.00000] [10.00000,22.00000] "),
            std::string::npos);
  TGeoMap Again(nullptr);
  // The handler clears the requested name, so no image is loaded and MapImgFile stays empty.
  Again.OnMapImageRequest = [](TObject*, std::string& Name) { Name.clear(); };
  ASSERT_TRUE(Again.LoadCalDataFromXML(Dir.File("m.xml"), "EX"));
  ExpectSameCalibration(Again.CalibData(), Map.CalibData());
  EXPECT_EQ(Again.MapImgFile(), "");
  EXPECT_FALSE(Again.LoadCalDataFromXML(Dir.File("none.xml"), ""));
  // A missing file, a null stream, a folder and a FIFO each give false, and ParseCalibData then
  // leaves Model at cmUTM.
  EXPECT_FALSE(Again.LoadCalDataFromXML(static_cast<TStream*>(nullptr), ""));
  EXPECT_FALSE(Again.LoadCalDataFromXML(Dir.Path().string(), ""));  // a folder
  ASSERT_EQ(mkfifo(Dir.File("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(Again.LoadCalDataFromXML(Dir.File("fifo"), ""));
  TCalibData D;
  TCalibModel Model = cmUTM;
  EXPECT_FALSE(ParseCalibData(Dir.File("fifo"), "", D, Model));
  EXPECT_FALSE(ParseCalibData(static_cast<TStream*>(nullptr), "", D, Model));
  EXPECT_EQ(Model, cmUTM);
}

// ---------------------------------------------------------------- hostile corpus

std::string Header(const std::string& Model = "equirect") {
  // The header gives the id "h" and the caption "hostile"; a successful read is recognised by that
  // caption.
  return "<geomap sig=\"Corvel\" vers=\"1.0\" id=\"h\" model=\"" + Model + "\" map=\"\" caption=\"hostile\">\n";
}

// A quad is written as "[lat.5,long.25,x,y]" with lat from 40 to 46 and long from 10 to 14; a
// point is written as "[i, i² mod 13]".
std::string Items(int32_t Count, bool Quads) {
  std::string S;
  for (int32_t i = 0; i < Count; ++i) {
    S += Quads ? "[" + std::to_string(40 + i % 7) + ".5," + std::to_string(10 + i % 5) + ".25," + std::to_string(i) +
                     "," + std::to_string(i % 11) + "] "
               : "[" + std::to_string(i) + "," + std::to_string(i * i % 13) + "] ";
  }
  return S;
}

// Declared goes into npoints while Count items are written, so a mismatch can be built;
// std::to_string writes the value with six decimals, as in "1.000000".
std::string CalLine(double Value, int32_t Declared, int32_t Count, const std::string& Type = "parallel") {
  return "<calline type=\"" + Type + "\" value=\"" + std::to_string(Value) + "\" npoints=\"" +
         std::to_string(Declared) + "\">\n" + Items(Count, false) + "\n</calline>\n";
}

struct THostileCase {
  const char* Name;
  std::string Text;
  // Result 1 expects true, 0 expects false and −1 expects EVexaGeoMapError; Check is run only for
  // Result 1, on ParseCalibData's record.
  int Result;  // 1 true, 0 false, -1 raises
  std::string Message;  // the suffix after the component's or routine's prefix
  std::function<void(const TCalibData&, TCalibModel)> Check;
};

std::vector<THostileCase> HostileCorpus() {
  // Non-numeric items, exponents, overflowing items or npoints, and wrong counts all raise this
  // same message.
  const std::string Count = "specified number of calibration points and actual number does not match";
  // 26 lines alternate between parallel and meridian with the values 0 to 25; reading keeps
  // MaxCalibLines of them.
  std::string TwentySix = Header("parabolicip");
  for (int32_t l = 0; l < 26; ++l) TwentySix += CalLine(l, 3, 3, l % 2 == 0 ? "parallel" : "meridian");
  TwentySix += "</geomap>\n";
  return {
      {"26 lines", TwentySix, 1, "", [](const TCalibData& D, TCalibModel M) {
         EXPECT_EQ(D.NumCalLines, MaxCalibLines);
         EXPECT_EQ(M, cmParabolicIp);
       }},
      {"11 points on a line", Header("parabolicip") + CalLine(1, 11, 11) + "</geomap>\n", 1, "",
       [](const TCalibData& D, TCalibModel) {
         ASSERT_EQ(D.NumCalLines, 1);
         EXPECT_EQ(D.CalLines[0].NumPoints, MaxCalibLinePoints);
       }},
      {"201 control points", Header() + "<calquads npoints=\"201\">\n" + Items(201, true) + "\n</calquads>\n</geomap>\n",
       1, "", [](const TCalibData& D, TCalibModel) { EXPECT_EQ(D.NumCalQuads, MaxCalQuads); }},
      {"5 corners", Header() + "<corners>[1,2] [3,4] [5,6] [7,8] [9,10]</corners>\n</geomap>", 1, "",
       [](const TCalibData& D, TCalibModel) { EXPECT_EQ(D.Corners[gcoTopRight].Latit, 7.0); }},
      {"unknown names", Header("mercator") + "<ellipsoid>gelMars</ellipsoid>\n<utmzone>61</utmzone>\n</geomap>", 1, "",
       [](const TCalibData& D, TCalibModel M) {
         // The unknown model "mercator" gives cmUndefined, the unknown ellipsoid gives gelWGS84,
         // and zone 61 gives −1.
         EXPECT_EQ(M, cmUndefined);
         EXPECT_EQ(D.Ellipsoid, gelWGS84);
         EXPECT_EQ(D.UTMZone, -1);
       }},
      {"no end tag", Header() + "<calquads npoints=\"2\">[1.5,2.5,1,1] [2.5,3.5,5,5]</calquads>\n", 1, "",
       [](const TCalibData& D, TCalibModel) { EXPECT_EQ(D.NumCalQuads, 2); }},
      {"unknown element ends the calibration",
       Header() + "<calquads npoints=\"1\">[1.5,2.5,1,1]</calquads>\n<wild/>\n<calquads npoints=\"1\">[2,2,2,2]</calquads>",
       1, "", [](const TCalibData& D, TCalibModel) { EXPECT_EQ(D.NumCalQuads, 1); }},
      {"truncated element", Header() + "<calquads npoints=\"1\">[1.5,2.5,1,1]", 1, "",
       [](const TCalibData& D, TCalibModel) { EXPECT_EQ(D.NumCalQuads, 0); }},
      {"malformed item", Header() + "<calquads npoints=\"2\">[1.5,2.5,1,1] [1.5,2.5,x,1]</calquads>\n</geomap>", -1,
       Count, nullptr},
      {"exponent in a control point", Header() + "<calquads npoints=\"1\">[1e1,2.5,1,1]</calquads>\n</geomap>", -1,
       Count, nullptr},
      {"huge item", Header("parabolicip") + "<calline type=\"parallel\" value=\"1\" npoints=\"1\">[99999999999,1]</calline>",
       -1, Count, nullptr},
      {"huge npoints", Header() + "<calquads npoints=\"99999999999\">[1,2,3,4]</calquads>", -1, Count, nullptr},
      {"count mismatch", Header("parabolicip") + CalLine(1, 4, 3), -1, Count, nullptr},
      {"graticule type", Header("parabolicip") + CalLine(1, 3, 3, "Equator&amp;"), -1,
       "invalid type of graticule line: type=\"Equator&amp;\"", nullptr},
      {"unterminated item", Header() + "<calquads npoints=\"1\">[1,2,3,4] [5,6,7</calquads>", 1, "",
       [](const TCalibData& D, TCalibModel) { EXPECT_EQ(D.NumCalQuads, 1); }},
      {"empty file", "", 0, "", nullptr},
      {"no header", "<geomap id=\"h\" model=\"equirect\">\n<calquads npoints=\"0\"></calquads></geomap>", 0, "", nullptr},
      {"other id", Header() + "</geomap>", 0, "", nullptr},
  };
}

TEST(GeoMapXml, HostileCorpusLeavesOldCalibrationAfterRaise) {
  for (const THostileCase& C : HostileCorpus()) {
    SCOPED_TRACE(C.Name);
    // "other id" looks for "x", which the header's "h" does not match; every other case uses "",
    // which takes the first calibration.
    const std::string ID = std::string(C.Name) == "other id" ? "x" : "";
    // The map, holding a calibration before.
    TGeoMap Map(nullptr);
    Map.SetName("Map1");
    Map.SetCalibModel(cmMillerCylindrical);
    // The earlier state (a Miller point at (3, 4) and the caption "before") shows whether a failed
    // read touched the map.
    Map.AddCalibPoint(1.0, 2.0, 3, 4);
    Map.SetCaption("before");
    TMemoryStream S;
    Fill(S, C.Text);
    if (C.Result < 0) {
      EXPECT_THROW_MSG(Map.LoadCalDataFromXML(&S, ID), EVexaGeoMapError, "Component \"Map1\": " + C.Message);
    } else {
      // A single graticule line cannot be fitted: the map's result is false.
      EXPECT_EQ(Map.LoadCalDataFromXML(&S, ID), C.Result == 1 && std::string(C.Name) != "11 points on a line");
    }
    // After a raise or a false result, the map still holds its earlier model, caption and point.
    if (C.Result != 1) {
      EXPECT_EQ(Map.CalibModel(), cmMillerCylindrical);
      EXPECT_EQ(Map.Caption(), "before");
      ASSERT_EQ(Map.CalibData().NumCalQuads, 1);
      EXPECT_EQ(Map.CalibData().CalQuads[0].MapY, 4);
    }
    // ParseCalibData into a record holding something.
    TCalibData D;
    D.Caption = "before";
    TCalibModel Model = cmUTM;
    TMemoryStream P;
    Fill(P, C.Text);
    if (C.Result < 0) {
      EXPECT_THROW_MSG(ParseCalibData(&P, ID, D, Model), EVexaGeoMapError, "ParseCalibData: " + C.Message);
    } else {
      EXPECT_EQ(ParseCalibData(&P, ID, D, Model), C.Result == 1);
    }
    // On success the record takes the file's caption; otherwise both the caption and Model keep
    // their earlier values.
    if (C.Result == 1) {
      EXPECT_EQ(D.Caption, "hostile");
      C.Check(D, Model);
    } else {
      EXPECT_EQ(D.Caption, "before");
      EXPECT_EQ(Model, cmUTM);
    }
  }
}

TEST(GeoMapXml, ParseCalibDataDefaultsAndShortLines) {
  TMemoryStream S;
  // The lower-case "corvel" signature is accepted, and the element has no model attribute.
  Fill(S,
      "<geomap sig=\"corvel\" id=\"a\">\n<calline type=\"meridian\" value=\"7\" npoints=\"0\"></calline>\n"
      "<calline type=\"meridian\" value=\"8\" npoints=\"2\">[1,1] [2,2]</calline>\n</geomap>\n");
  TCalibData D;
  TCalibModel Model = cmUndefined;
  ASSERT_TRUE(ParseCalibData(&S, "A", D, Model));
  // A file without a model is read as cmBiquadraticPn, and ParseCalibData keeps both the empty
  // line and the two-point line.
  EXPECT_EQ(Model, cmBiquadraticPn);  // no model attribute
  EXPECT_EQ(D.NumCalLines, 2);
  EXPECT_EQ(D.CalLines[1].NumPoints, 2);
}

}  // namespace
}  // namespace vexa
