// TVector and TIntVector LoadFromStream (the range of SaveToStream).
// Contract: no exception; false leaves the vector unchanged; what loads
// round-trips through SaveToStream.

#include "FuzzContainers.h"
#include "platform/Vexa_datastreams.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

template <class TVec>
void Check(const char* Name, const uint8_t* Data, size_t Size) {
  for (const bool Adjust : {true, false}) {
    TVec V(nullptr);
    Prefill(V);
    const TShape Before = ShapeOf(V);
    TMemoryStream In;
    if (Size > 0) {
      In.Write(Data, static_cast<int64_t>(Size));
    }
    In.Seek(0, soBeginning);
    bool Ok = false;
    CallGuarded<>(Name, [&] { Ok = V.LoadFromStream(&In, Adjust); });
    if (!Ok) {
      RequireUnchanged(Name, Before, ShapeOf(V));
      continue;
    }
    // The header's bounds size the vector, so a few bytes may declare close
    // to a million elements; large ones skip the round trip (it would time
    // the writer, not the reader).
    if (V.NrOfElem() > (1 << 16)) {
      continue;
    }
    TMemoryStream* Out = nullptr;
    V.SaveToStream(Out, 1, V.NrOfElem());
    Out->Seek(0, soBeginning);
    TVec Again(nullptr);
    const bool Reloaded = Again.LoadFromStream(Out, true);
    delete Out;
    Require(Reloaded, std::string(Name) + ": saved vector does not load");
    RequireSame(Name, ShapeOf(V), ShapeOf(Again));
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  Check<TVector>("TVector::LoadFromStream", Data, Size);
  Check<TIntVector>("TIntVector::LoadFromStream", Data, Size);
  return 0;
}
