// LoadBinaryArray and ReadBinaryArrayHeader (the block files of
// SaveBinaryArray), strict and not. Contract: no exception but the array
// routines' memory error (EVexaError "LoadBinaryArray: not enough memory");
// only the codes 0, -1, -2, -3; a failure leaves the array and the comment
// unchanged; what loads round-trips through SaveBinaryArray.

#include "FuzzContract.h"
#include "arrays/Vexa_openarrays.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

template <class TArr>
void Check(const char* Name, const std::string& Path, const TScratchFile& Copy, const TArr& Start) {
  for (const bool Strict : {true, false}) {
    TArr A = Start;
    const TShape Before = ShapeOfArray(A);
    std::string Comment = "before";
    int32_t Code = 0;
    // An array beyond the storage limit raises the array routines' memory
    // error; it counts as a failure.
    const bool Raised = CallGuarded<EVexaError>(Name, [&] { Code = LoadBinaryArray(Path, A, Comment, Strict); });
    Require(Code <= 0 && Code >= -3, std::string(Name) + ": undocumented code " + std::to_string(Code));
    if (Raised || Code != 0) {
      RequireUnchanged(Name, Before, ShapeOfArray(A));
      Require(Comment == "before", std::string(Name) + ": failed load changed the comment");
      continue;
    }
    int32_t Saved = 0;
    CallGuarded<>(Name, [&] { Saved = SaveBinaryArray(Copy.Path(), A, Comment); });
    if (Saved != 0) {
      continue;  // empty
    }
    TArr Again;
    std::string Comment2;
    Require(LoadBinaryArray(Copy.Path(), Again, Comment2, true) == 0,
            std::string(Name) + ": saved array does not load");
    RequireSame(Name, ShapeOfArray(A), ShapeOfArray(Again));
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("arrays_binary_in"), Copy("arrays_binary_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  int32_t Nc = -7, Nr = -7, Nl = -7, Nt = -7, Fmt = -7;
  std::string Comment = "before";
  bool Ok = false;
  CallGuarded<>("ReadBinaryArrayHeader", [&] { Ok = ReadBinaryArrayHeader(Path, Nc, Nr, Nl, Nt, Comment, Fmt); });
  if (!Ok) {
    Require(Nc == -7 && Nr == -7 && Nl == -7 && Nt == -7 && Fmt == -7 && Comment == "before",
            "ReadBinaryArrayHeader: failed read changed the outputs");
  }
  Check("LoadBinaryArray 2-D int", Path, Copy, TInt2DArray{{1, 2}, {3, 4}});
  Check("LoadBinaryArray 2-D double", Path, Copy, TDouble2DArray{{1.5, 2.5}, {3.5, 4.5}});
  Check("LoadBinaryArray 3-D double", Path, Copy, TDouble3DArray{{{1.5}, {2.5}}});
  Check("LoadBinaryArray 4-D double", Path, Copy, TDouble4DArray{{{{1.5}}}});
  return 0;
}
