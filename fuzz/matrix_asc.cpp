// TMatrix and TIntMatrix ImportASC, with and without the custom-data block.
// Contract: no exception; only the documented codes; a failure leaves the
// matrix, the comment and the custom data unchanged. ASC writes values with
// a fixed number of decimals, so there is no bitwise round trip; a loaded
// matrix is exported and imported again and must keep its dimensions.

#include "FuzzContainers.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

template <class TMat>
int32_t Export(const TMat& M, const std::string& F, const TStr2DArray* Cust) {
  if constexpr (std::is_same_v<TMat, TMatrix>) {
    return Cust ? M.ExportAsASC(F, 6, "again", *Cust) : M.ExportAsASC(F, 6, "again");
  } else {
    return Cust ? M.ExportAsASC(F, "again", *Cust) : M.ExportAsASC(F, "again");
  }
}

template <class TMat>
void Check(const char* Name, const std::string& Path, const TScratchFile& Copy, bool WithCust) {
  TMat M(nullptr);
  Prefill(M);
  const TShape Before = ShapeOf(M);
  std::string Comment = "before";
  TStr2DArray Cust = {{"a", "b"}, {"c", "d"}};
  const TStr2DArray CustBefore = Cust;
  int32_t Code = 0;
  CallGuarded<>(Name, [&] { Code = WithCust ? M.ImportASC(Path, Comment, Cust) : M.ImportASC(Path, Comment); });
  const int32_t Lowest = std::is_same_v<TMat, TMatrix> ? -9 : -10;
  Require(Code <= 0 && Code >= Lowest, std::string(Name) + ": undocumented code " + std::to_string(Code));
  Require(WithCust || Code != -9, std::string(Name) + ": -9 without custom data");
  if (Code != 0) {
    RequireUnchanged(Name, Before, ShapeOf(M));
    Require(Comment == "before" && Cust == CustBefore, std::string(Name) + ": failed load changed the outputs");
    return;
  }
  Require(Export(M, Copy.Path(), WithCust ? &Cust : nullptr) == 0, std::string(Name) + ": export failed");
  TMat Again(nullptr);
  std::string Comment2;
  TStr2DArray Cust2;
  const int32_t Code2 = WithCust ? Again.ImportASC(Copy.Path(), Comment2, Cust2) : Again.ImportASC(Copy.Path(), Comment2);
  Require(Code2 == 0, std::string(Name) + ": exported file gives " + std::to_string(Code2));
  Require(Again.NrOfColumns() == M.NrOfColumns() && Again.NrOfRows() == M.NrOfRows(),
          std::string(Name) + ": exported file has other dimensions");
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("matrix_asc_in"), Copy("matrix_asc_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (const bool WithCust : {false, true}) {
    Check<TMatrix>("TMatrix::ImportASC", Path, Copy, WithCust);
    Check<TIntMatrix>("TIntMatrix::ImportASC", Path, Copy, WithCust);
  }
  return 0;
}
