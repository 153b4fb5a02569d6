// TMatrix and TIntMatrix LoadFromStream (the rectangle of SaveToStream).
// Contract: no exception; false leaves the matrix unchanged; what loads
// round-trips through SaveToStream.

#include "FuzzContainers.h"
#include "platform/Vexa_datastreams.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

void StreamOf(const uint8_t* Data, size_t Size, TMemoryStream& S) {
  if (Size > 0) {
    S.Write(Data, static_cast<int64_t>(Size));
  }
  S.Seek(0, soBeginning);
}

template <class TMat>
void Check(const char* Name, const uint8_t* Data, size_t Size) {
  for (const bool Adjust : {true, false}) {
    TMat M(nullptr);
    Prefill(M);
    const TShape Before = ShapeOf(M);
    TMemoryStream In;
    StreamOf(Data, Size, In);
    bool Ok = false;
    CallGuarded<>(Name, [&] { Ok = M.LoadFromStream(&In, Adjust); });
    if (!Ok) {
      RequireUnchanged(Name, Before, ShapeOf(M));
      continue;
    }
    // With AdjustMatrixSize, 20 bytes placing one cell far out size the
    // matrix up to the storage limit; large ones skip the round trip (the
    // written stream would grow to twice the limit, and it would time the
    // writer, not the reader).
    if (int64_t{M.NrOfColumns()} * M.NrOfRows() > (int64_t{1} << 16)) {
      continue;
    }
    TMemoryStream* Out = nullptr;
    M.SaveToStream(Out, 1, 1, M.NrOfColumns(), M.NrOfRows());
    Out->Seek(0, soBeginning);
    TMat Again(nullptr);
    const bool Reloaded = Again.LoadFromStream(Out, true);
    delete Out;
    Require(Reloaded, std::string(Name) + ": saved matrix does not load");
    RequireSame(Name, ShapeOf(M), ShapeOf(Again));
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  Check<TMatrix>("TMatrix::LoadFromStream", Data, Size);
  Check<TIntMatrix>("TIntMatrix::LoadFromStream", Data, Size);
  return 0;
}
