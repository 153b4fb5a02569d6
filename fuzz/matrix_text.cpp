// TMatrix and TIntMatrix plain text (LoadFromFile, with and without
// auto-detection). Contract: no exception; false leaves the matrix
// unchanged; what loads round-trips through StoreOnFile (TIntMatrix
// exactly; TMatrix as text, see RoundTrip).

#include <fstream>
#include <iterator>

#include "FuzzContainers.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

/// TIntMatrix: the cells come back exactly. TMatrix: the writer's
/// precision is at most the 5-digit exponent form (SetPrecision keeps it
/// at -1 or more), so the text is checked instead: stored, loaded and
/// stored again it is the same text with the same dimensions.
template <class TMat>
void RoundTrip(const char* Name, TMat& M, const TScratchFile& Copy) {
  Require(M.StoreOnFile(1, 1, M.NrOfColumns(), M.NrOfRows(), Copy.Path()),
          std::string(Name) + ": StoreOnFile failed");
  TMat Again(nullptr);
  Require(Again.LoadFromFile(Copy.Path(), true), std::string(Name) + ": stored matrix does not load");
  if constexpr (std::is_same_v<TMat, TIntMatrix>) {
    RequireSame(Name, ShapeOf(M), ShapeOf(Again));
  } else {
    Again.SetPrecision(1, M.Precision(1));
    const std::string First = ReadAll(Copy.Path());
    Require(Again.StoreOnFile(1, 1, Again.NrOfColumns(), Again.NrOfRows(), Copy.Path()),
            std::string(Name) + ": StoreOnFile failed");
    Require(Again.NrOfColumns() == M.NrOfColumns() && Again.NrOfRows() == M.NrOfRows() &&
                ReadAll(Copy.Path()) == First,
            std::string(Name) + ": stored text does not read back to the same text");
  }
}

template <class TMat, class TLoad>
void Check(const char* Name, const std::string& Path, const TScratchFile& Copy, TLoad&& Load) {
  TMat M(nullptr);
  Prefill(M);
  if constexpr (std::is_same_v<TMat, TMatrix>) {
    M.SetPrecision(1, -1);
  }
  const TShape Before = ShapeOf(M);
  bool Ok = false;
  CallGuarded<>(Name, [&] { Ok = Load(M, Path); });
  if (!Ok) {
    RequireUnchanged(Name, Before, ShapeOf(M));
    return;
  }
  // The header's bounds size the matrix (with AdjustMatrixSize), so a few
  // bytes may declare a million cells that are written out in full; large
  // ones skip the round trip (it would time the writer, not the reader).
  if (int64_t{M.NrOfColumns()} * M.NrOfRows() > (int64_t{1} << 14)) {
    return;
  }
  RoundTrip(Name, M, Copy);
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("matrix_text_in"), Copy("matrix_text_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (const bool Adjust : {true, false}) {
    Check<TMatrix>("TMatrix::LoadFromFile", Path, Copy,
                   [&](TMatrix& M, const std::string& F) { return M.LoadFromFile(F, Adjust); });
    Check<TMatrix>("TMatrix::LoadFromFile(AutoDetect)", Path, Copy,
                   [&](TMatrix& M, const std::string& F) { return M.LoadFromFile(F, Adjust, true); });
    Check<TIntMatrix>("TIntMatrix::LoadFromFile", Path, Copy,
                      [&](TIntMatrix& M, const std::string& F) { return M.LoadFromFile(F, Adjust); });
  }
  return 0;
}
