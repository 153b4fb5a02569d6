// The landmark readers of the map: TGeoMap::LoadLandMarks (any id and a
// given one) and ReadLandMarksFromOpenXMLFile twice on one open file (a
// second set after the first).
// Contract: only EVexaGeoMapError "...: insufficient memory" escapes; a
// raise or false leaves landmarks and highlight as they were, and a load
// asks no OnLandMarkAction; what loads, written with WriteLandMarksToOpenXMLFile
// and read again, gives the same records (every field, bitwise), and the
// second writing is the same text.

#include <string>

#include "FuzzContract.h"
#include "geo/Vexa_geomap.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

/// Round trips are left out above this many landmarks (the writer's time,
/// not the reader's).
constexpr int32_t kRoundTripLimit = 1 << 12;

void AddMark(TShape& S, const TLandMark& M) {
  S.Add(M.Latitude);
  S.Add(M.Longitude);
  S.Add(M.Altitude);
  S.Add(M.Time);
  const TSymbolProperties& P = M.SymbolProps;
  const TLMTextProperties& C = M.Caption;
  for (const int32_t v : {int32_t{M.ClassFlag}, M.Tag, int32_t{P.Kind}, P.Size, static_cast<int32_t>(P.FGColor),
                          static_cast<int32_t>(P.BGColor), int32_t{P.Transparent}, P.Direction, P.Length, C.Size,
                          static_cast<int32_t>(C.FontStyles), static_cast<int32_t>(C.FGColor),
                          static_cast<int32_t>(C.BGColor), int32_t{C.Transparent}, C.dx, C.dy, C.Direction,
                          int32_t{C.HAlignment}, int32_t{C.VAlignment}}) {
    S.Add(v);
  }
  S.Text += M.Identifier + '\x1F' + C.Text + '\x1F' + C.FontName + '\x1E';
  Require(M.Identifier.size() <= kLMIdentifierLength && C.Text.size() <= kLMTextLength, "texts beyond capacity");
  Require(C.HAlignment <= taCenter && C.VAlignment <= vaBottom && P.Kind <= lmUserDef, "a value outside its type");
}

TShape ShapeOf(const TGeoMap& Map) {
  TShape S;
  S.Dims = {Map.NumLandMarks(), Map.HighLightLandMark()};
  for (int32_t i = 1; i <= Map.NumLandMarks(); ++i) {
    AddMark(S, Map.GetLandMarkData(i));
  }
  return S;
}

void Prefill(TGeoMap& Map) {
  Map.AddLandMark(12.5, -3.25, 7, "before", 45000.25, "caption", 9, clRed);
  Map.AddLandMark(-1, 2, 3);
  Map.SetHighLightLandMark(2);
  Map.OnLandMarkAction = [](TObject*, bool&, TLandMarkAction, const TLandMark&) {
    Violation("a landmark load asked OnLandMarkAction");
  };
}

std::string Written(const TGeoMap& Map, const TScratchFile& File) {
  Map.SaveLandmarks(File.Path(), "a");
  TTextReader In;
  Require(In.Open(File.Path()), "cannot open the written landmarks");
  std::string Text, Line;
  while (In.ReadLine(Line)) {
    Text += Line + "\n";
  }
  return Text;
}

void RoundTrip(const TGeoMap& Loaded) {
  if (Loaded.NumLandMarks() > kRoundTripLimit) {
    return;
  }
  const TScratchFile Out("geomap_landmarks_out");
  const std::string First = Written(Loaded, Out);
  TGeoMap Again(nullptr);
  Require(Again.LoadLandMarks(Out.Path(), "a"), "written landmarks do not load");
  TShape Expected = ShapeOf(Loaded);
  Expected.Dims[1] = 0;  // a load resets the highlight
  RequireSame("landmark file", Expected, ShapeOf(Again));
  Require(Written(Again, Out) == First, "landmarks: write, read, write differs");
}

void Through(const std::string& Path, int Way) {
  TGeoMap Map(nullptr);
  Prefill(Map);
  TShape Before = ShapeOf(Map);
  TTextReader File;
  if (Way == 2) {
    Require(File.Open(Path), "cannot open the scratch file");
  }
  for (int Round = 0; Round < (Way == 2 ? 2 : 1); ++Round) {
    bool Ok = false;
    const bool Raised = CallGuarded<EVexaGeoMapError>("landmark reader", [&] {
      try {
        Ok = Way == 2 ? Map.ReadLandMarksFromOpenXMLFile(File, "") : Map.LoadLandMarks(Path, Way == 1 ? "A" : "");
      } catch (const EVexaGeoMapError& E) {
        const std::string Message = E.Message();
        Require(Message.ends_with("\": insufficient memory"),
                "landmark reader raised: " + Message);
        throw;
      }
    });
    if (Raised || !Ok) {
      RequireUnchanged("landmark reader", Before, ShapeOf(Map));
      return;
    }
    RoundTrip(Map);
    Before = ShapeOf(Map);
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("geomap_landmarks_in");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (int Way = 0; Way < 3; ++Way) {
    Through(Path, Way);
  }
  return 0;
}
