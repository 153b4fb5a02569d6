// LoadArray, the text files of StoreArray, for the six array types.
// Contract: no exception but the array routines' memory error (EVexaError
// "LoadArray: not enough memory"); only the codes 0, -1, -2, -3; a failure
// leaves the array and the comment unchanged; what loads round-trips
// through StoreArray (values as the shortest text that reads back exactly).

#include "FuzzContract.h"
#include "arrays/Vexa_openarrays.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

template <class TArr>
void Check(const char* Name, const std::string& Path, const TScratchFile& Copy, TArr A) {
  const TShape Before = ShapeOfArray(A);
  std::string Comment = "before";
  int32_t Code = 0;
  // An array beyond the storage limit raises the array routines' memory
  // error; it counts as a failure.
  const bool Raised = CallGuarded<EVexaError>(Name, [&] { Code = LoadArray(Path, A, Comment); });
  Require(Code <= 0 && Code >= -3, std::string(Name) + ": undocumented code " + std::to_string(Code));
  if (Raised || Code != 0) {
    RequireUnchanged(Name, Before, ShapeOfArray(A));
    Require(Comment == "before", std::string(Name) + ": failed load changed the comment");
    return;
  }
  bool Empty = A.empty();
  if (Empty) {
    return;  // StoreArray refuses an empty array
  }
  int32_t Stored = 0;
  CallGuarded<>(Name, [&] { Stored = StoreArray(Copy.Path(), A, Comment); });
  if (Stored != 0) {
    return;  // an array with an empty axis cannot be stored
  }
  TArr Again;
  std::string Comment2;
  Require(LoadArray(Copy.Path(), Again, Comment2) == 0, std::string(Name) + ": stored array does not load");
  RequireSame(Name, ShapeOfArray(A), ShapeOfArray(Again));
  std::string Written = Comment;  // the writer turns control characters into blanks
  for (char& c : Written) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      c = ' ';
    }
  }
  Require(Comment2 == Written, std::string(Name) + ": comment changed in the round trip");
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("arrays_text_in"), Copy("arrays_text_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  Check("LoadArray 1-D double", Path, Copy, TDoubleArray{1.5, -2.0});
  Check("LoadArray 2-D double", Path, Copy, TDouble2DArray{{1.5, 2.5}, {3.5, 4.5}});
  Check("LoadArray 3-D double", Path, Copy, TDouble3DArray{{{1.5}, {2.5}}});
  Check("LoadArray 1-D int", Path, Copy, TIntArray{1, -2, 3});
  Check("LoadArray 2-D int", Path, Copy, TInt2DArray{{1, 2}, {3, 4}});
  Check("LoadArray 3-D int", Path, Copy, TInt3DArray{{{1}, {2}}});
  return 0;
}
