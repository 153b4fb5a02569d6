// The map calibration readers: TGeoMap::LoadCalDataFromXML from a stream
// (any id and a given one), ReadCalDataFromOpenXMLFile from a scratch file,
// and ParseCalibData from a stream and from the file. OnMapImageRequest
// empties every image name, so no picture is read.
// Contract: only EVexaGeoMapError escapes; a raise leaves calibration and
// model as they were (and so does false, unless a graticule calibration
// was read whose lines cannot be fitted); what loads is written, read and
// written again: the first writing rounds the control points to five
// decimals (and the map refits its corners from them), so from then on
// write → read → write gives the same text byte for byte.

#include <string>

#include "FuzzContract.h"
#include "geo/Vexa_geomap.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

void AddCalibData(TShape& S, const TCalibData& D, TCalibModel Model) {
  S.Dims = {Model, D.NumCalLines, D.NumCalQuads, D.UTMZone, D.UTMSouth ? 1 : 0, D.Ellipsoid};
  for (const TCoords& C : D.Corners) {
    S.Add(C.Latit);
    S.Add(C.Longit);
  }
  S.Add(D.Resolution);
  for (int32_t l = 0; l < D.NumCalLines; ++l) {
    const TCalibLine& L = D.CalLines[static_cast<size_t>(l)];
    S.Add(static_cast<int32_t>(L.LineType));
    S.Add(L.LineValue);
    S.Add(L.NumPoints);
    for (int32_t p = 0; p < L.NumPoints; ++p) {
      S.Add(L.CalPoints[static_cast<size_t>(p)].X);
      S.Add(L.CalPoints[static_cast<size_t>(p)].Y);
    }
  }
  for (int32_t i = 0; i < D.NumCalQuads; ++i) {
    const TCalQuad& Q = D.CalQuads[static_cast<size_t>(i)];
    S.Add(Q.Latitude);
    S.Add(Q.Longitude);
    S.Add(Q.MapX);
    S.Add(Q.MapY);
  }
  S.Text = D.MapFName + "|" + D.Caption;
}

TShape ShapeOf(const TGeoMap& Map) {
  TShape S;
  AddCalibData(S, Map.CalibData(), Map.CalibModel());
  return S;
}

/// A map holding a Miller calibration of one point, reading no pictures.
void Prefill(TGeoMap& Map) {
  Map.OnMapImageRequest = [](TObject*, std::string& Name) { Name.clear(); };
  Map.SetCalibModel(cmMillerCylindrical);
  Map.AddCalibPoint(12.5, -3.25, 7, 9);
  Map.SetCaption("before");
}

std::string Saved(TGeoMap& Map) {
  TMemoryStream Out;
  Map.SaveCalDataAsXML(&Out, "a");
  return std::string(reinterpret_cast<const char*>(Out.Memory()), static_cast<size_t>(Out.Size()));
}

/// Loads Text into a fresh map and writes it again.
std::string MapRoundTrip(const std::string& Text) {
  TGeoMap Map(nullptr);
  Prefill(Map);
  TMemoryStream In;
  In.Write(Text.data(), static_cast<int64_t>(Text.size()));
  In.Seek(0, soBeginning);
  const bool Ok = Map.LoadCalDataFromXML(&In, "a");
  Require(Ok || Map.CalibModel() == cmParabolicIp, "TGeoMap: written calibration does not load");
  return Saved(Map);
}

std::string RawText(const TCalibData& D, TCalibModel Model, const TScratchFile& File) {
  TTextWriter Out;
  Out.Rewrite(File.Path());
  WriteRawCalDataToOpenXMLFile(Out, true, "a", D, Model);
  Out.Close();
  TTextReader In;
  Require(In.Open(File.Path()), "cannot open the written calibration");
  std::string Text, Line;
  while (In.ReadLine(Line)) {
    Text += Line + "\n";
  }
  return Text;
}

std::string ParseRoundTrip(const std::string& Text, const TScratchFile& File) {
  TMemoryStream In;
  In.Write(Text.data(), static_cast<int64_t>(Text.size()));
  In.Seek(0, soBeginning);
  TCalibData D;
  TCalibModel Model = cmUndefined;
  Require(ParseCalibData(&In, "a", D, Model), "ParseCalibData: written calibration does not load");
  return RawText(D, Model, File);
}

void ThroughMap(const uint8_t* Data, size_t Size, const std::string& Path, int Way) {
  TGeoMap Map(nullptr);
  Prefill(Map);
  const TShape Before = ShapeOf(Map);
  bool Ok = false;
  const bool Raised = CallGuarded<EVexaGeoMapError>("TGeoMap calibration", [&] {
    if (Way == 2) {
      TTextReader File;
      Require(File.Open(Path), "cannot open the scratch file");
      Ok = Map.ReadCalDataFromOpenXMLFile(File, "");
    } else {
      TMemoryStream S;
      if (Size > 0) {
        S.Write(Data, static_cast<int64_t>(Size));
      }
      S.Seek(0, soBeginning);
      Ok = Map.LoadCalDataFromXML(&S, Way == 1 ? "a" : "");
    }
  });
  const bool Changed = !(ShapeOf(Map) == Before);
  if (Raised || (!Ok && Map.CalibModel() != cmParabolicIp)) {
    RequireUnchanged("TGeoMap calibration", Before, ShapeOf(Map));
    return;
  }
  if (!Ok && !Changed) {
    return;  // no header
  }
  const std::string Second = MapRoundTrip(Saved(Map));
  Require(MapRoundTrip(Second) == Second, "TGeoMap: write, read, write differs");
}

void ThroughParse(const uint8_t* Data, size_t Size, const std::string& Path, int Way) {
  TCalibData D;
  D.Caption = "before";
  D.NumCalQuads = 1;
  D.CalQuads[0] = TCalQuad{1.5, 2.5, 3, 4};
  TCalibModel Model = cmUTM;
  TShape Before;
  AddCalibData(Before, D, Model);
  bool Ok = false;
  const bool Raised = CallGuarded<EVexaGeoMapError>("ParseCalibData", [&] {
    if (Way == 4) {
      Ok = ParseCalibData(Path, "a", D, Model);
    } else {
      TMemoryStream S;
      if (Size > 0) {
        S.Write(Data, static_cast<int64_t>(Size));
      }
      S.Seek(0, soBeginning);
      Ok = ParseCalibData(&S, "", D, Model);
    }
  });
  TShape After;
  AddCalibData(After, D, Model);
  if (Raised || !Ok) {
    RequireUnchanged("ParseCalibData", Before, After);
    return;
  }
  const TScratchFile Out("geomap_calib_out");
  const std::string Second = ParseRoundTrip(RawText(D, Model, Out), Out);
  Require(ParseRoundTrip(Second, Out) == Second, "ParseCalibData: write, read, write differs");
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("geomap_calib_in");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (int Way = 0; Way < 3; ++Way) {
    ThroughMap(Data, Size, Path, Way);
  }
  for (int Way = 3; Way < 5; ++Way) {
    ThroughParse(Data, Size, Path, Way);
  }
  return 0;
}
