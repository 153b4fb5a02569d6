// TVector and TIntVector plain text: LoadFromFile, and TVector's
// auto-detection. Contract: no exception; false leaves the vector
// unchanged; what loads round-trips through StoreOnFile (TVector at full
// precision, -2).

#include "FuzzContainers.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

bool Store(const TVector& V, const std::string& F) { return V.StoreOnFile(1, V.NrOfElem(), -2, F); }
bool Store(const TIntVector& V, const std::string& F) { return V.StoreOnFile(1, V.NrOfElem(), F); }

template <class TVec, class TLoad>
void Check(const char* Name, const std::string& Path, const TScratchFile& Copy, TLoad&& Load) {
  TVec V(nullptr);
  Prefill(V);
  const TShape Before = ShapeOf(V);
  bool Ok = false;
  CallGuarded<>(Name, [&] { Ok = Load(V, Path); });
  if (!Ok) {
    RequireUnchanged(Name, Before, ShapeOf(V));
    return;
  }
  // The first and last index size the vector, so a few bytes may declare
  // close to a hundred thousand elements that are written and read back as
  // text six times; large ones skip the round trip (it would time the
  // writer, not the reader).
  if (V.NrOfElem() > (1 << 14)) {
    return;
  }
  Require(Store(V, Copy.Path()), std::string(Name) + ": StoreOnFile failed");
  TVec Again(nullptr);
  Require(Again.LoadFromFile(Copy.Path(), true), std::string(Name) + ": stored vector does not load");
  RequireSame(Name, ShapeOf(V), ShapeOf(Again));
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("vector_text_in"), Copy("vector_text_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (const bool Adjust : {true, false}) {
    Check<TVector>("TVector::LoadFromFile", Path, Copy,
                   [&](TVector& V, const std::string& F) { return V.LoadFromFile(F, Adjust); });
    Check<TVector>("TVector::LoadFromFile(AutoDetect)", Path, Copy,
                   [&](TVector& V, const std::string& F) { return V.LoadFromFile(F, Adjust, true); });
    Check<TIntVector>("TIntVector::LoadFromFile", Path, Copy,
                      [&](TIntVector& V, const std::string& F) { return V.LoadFromFile(F, Adjust); });
  }
  return 0;
}
