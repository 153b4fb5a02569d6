// TVector and TIntVector ImportASC (one column). Contract: no exception;
// only the codes 0 and -1 ... -8; a failure leaves the vector and the
// comment unchanged. A loaded vector is exported and imported again and
// keeps its length (ASC writes fixed decimals: no bitwise round trip).

#include "FuzzContainers.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

int32_t Export(const TVector& V, const std::string& F) { return V.ExportAsASC(F, 6, "again"); }
int32_t Export(const TIntVector& V, const std::string& F) { return V.ExportAsASC(F, "again"); }

template <class TVec>
void Check(const char* Name, const std::string& Path, const TScratchFile& Copy) {
  TVec V(nullptr);
  Prefill(V);
  const TShape Before = ShapeOf(V);
  std::string Comment = "before";
  int32_t Code = 0;
  CallGuarded<>(Name, [&] { Code = V.ImportASC(Path, Comment); });
  Require(Code <= 0 && Code >= -8, std::string(Name) + ": undocumented code " + std::to_string(Code));
  if (Code != 0) {
    RequireUnchanged(Name, Before, ShapeOf(V));
    Require(Comment == "before", std::string(Name) + ": failed load changed the comment");
    return;
  }
  Require(Export(V, Copy.Path()) == 0, std::string(Name) + ": export failed");
  TVec Again(nullptr);
  std::string Comment2;
  const int32_t Code2 = Again.ImportASC(Copy.Path(), Comment2);
  Require(Code2 == 0 && Again.NrOfElem() == V.NrOfElem(),
          std::string(Name) + ": exported file gives " + std::to_string(Code2));
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("vector_asc_in"), Copy("vector_asc_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  Check<TVector>("TVector::ImportASC", Path, Copy);
  Check<TIntVector>("TIntVector::ImportASC", Path, Copy);
  return 0;
}
