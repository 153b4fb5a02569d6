// The symbol repository readers: TSymbolRepository::LoadFromFile (any id
// and a given one) and ReadFromOpenXMLFile twice on one open file.
// Contract: only EVexaGeoMapError "...: insufficient memory" escapes; a
// raise or false leaves the list as it was; what loads, stored with
// StoreOnFile and loaded again, gives the same symbols, and the second
// file is the same text.

#include <string>

#include "FuzzContract.h"
#include "geo/Vexa_geomap.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

constexpr int32_t kRoundTripLimit = 1 << 12;

TShape ShapeOf(const TSymbolRepository& R) {
  TShape S;
  S.Dims = {R.NumEntries()};
  for (int32_t i = 1; i <= R.NumEntries(); ++i) {
    const TSymbol Sym = R.Values(i);
    const TSymbolProperties& P = Sym.Properties;
    for (const int32_t v : {Sym.Category, int32_t{P.Kind}, P.Size, static_cast<int32_t>(P.FGColor),
                            static_cast<int32_t>(P.BGColor), int32_t{P.Transparent}, P.Direction, P.Length}) {
      S.Add(v);
    }
    S.Text += Sym.Name + '\x1E';
    Require(Sym.Name.size() <= kSymbolNameLength && P.Kind <= lmUserDef, "symbol beyond its capacities");
  }
  return S;
}

void RoundTrip(const TSymbolRepository& Loaded) {
  if (Loaded.NumEntries() > kRoundTripLimit) {
    return;
  }
  const TScratchFile Out("geomap_symbols_out");
  Loaded.StoreOnFile(Out.Path(), "a");
  TSymbolRepository Again(nullptr);
  Require(Again.LoadFromFile(Out.Path(), "a"), "a stored repository does not load");
  RequireSame("symbol file", ShapeOf(Loaded), ShapeOf(Again));
  Require(Again.XmlText("a") == Loaded.XmlText("a"), "symbols: write, read, write differs");
}

void Through(const std::string& Path, int Way) {
  TSymbolRepository R(nullptr);
  R.SetNumEntries(2);
  TSymbol S = DefaultSymbolRecord();
  S.Name = "before";
  R.SetValues(2, S);
  TShape Before = ShapeOf(R);
  TTextReader File;
  if (Way == 2) {
    Require(File.Open(Path), "cannot open the scratch file");
  }
  for (int Round = 0; Round < (Way == 2 ? 2 : 1); ++Round) {
    bool Ok = false;
    const bool Raised = CallGuarded<EVexaGeoMapError>("symbol reader", [&] {
      try {
        Ok = Way == 2 ? R.ReadFromOpenXMLFile(File, "") : R.LoadFromFile(Path, Way == 1 ? "A" : "");
      } catch (const EVexaGeoMapError& E) {
        const std::string Message = E.Message();
        Require(Message.ends_with("\": insufficient memory"),
                "symbol reader raised: " + Message);
        throw;
      }
    });
    if (Raised || !Ok) {
      RequireUnchanged("symbol reader", Before, ShapeOf(R));
      return;
    }
    RoundTrip(R);
    Before = ShapeOf(R);
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("geomap_symbols_in");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (int Way = 0; Way < 3; ++Way) {
    Through(Path, Way);
  }
  return 0;
}
