// The block-file readers of the four matrix classes: ReadBinaryHeader,
// LoadBinary, TMat4D::ReadBinary, ReadLayer, LoadBinaryNoFmtCheck,
// Read4DLayer and Read4DLayerAndAccumulate.
// Contract: EInOutError only where documented; only the documented codes;
// a failure leaves the container (or the layer array) unchanged; what loads
// round-trips through SaveBinary.

#include "FuzzContainers.h"
#include "platform/Vexa_exceptions.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

// Accepts codes from Lowest up to 0; for example, with Lowest -4 the codes 0, -1, -2, -3 and -4
// pass, and 1 or -5 fails.
void RequireCode(const char* Name, int32_t Code, int32_t Lowest) {
  Require(Code <= 0 && Code >= Lowest, std::string(Name) + ": undocumented code " + std::to_string(Code));
}

// Prefills a container, loads the file into it and compares it with its prefilled shape if the
// load fails; if the load succeeds, saves the container to Copy, reloads the copy into a fresh
// container and requires the same shape.
template <class TMat, class TLoad, class TSave>
void CheckLoad(const char* Name, const std::string& Path, const TScratchFile& Copy, int32_t Lowest, TLoad&& Load,
               TSave&& Save, bool ReloadAll = false) {
  TMat M(nullptr);
  Prefill(M);
  const TShape Before = ShapeOf(M);
  int32_t Code = 0;
  CallGuarded<>(Name, [&] { Code = Load(M, Path); });
  RequireCode(Name, Code, Lowest);
  if (Code != 0) {
    RequireUnchanged(Name, Before, ShapeOf(M));
    return;
  }
  // A container that loaded must also save, since the round trip depends on it.
  Require(Save(M, Copy.Path()), std::string(Name) + ": SaveBinary failed");
  TMat Again(nullptr);
  int32_t Reloaded = 0;
  // For TMat4D with ReloadAll the copy was written by SaveBinary(F, 0, 0), so it is read back by
  // LoadBinary with the same 0, 0 rather than by the loader under test with its First and Last,
  // such as 2 and 3.
  if constexpr (std::is_same_v<TMat, TMat4D>) {
    Reloaded = ReloadAll ? Again.LoadBinary(Copy.Path(), 0, 0) : Load(Again, Copy.Path());
  } else {
    Reloaded = Load(Again, Copy.Path());
  }
  Require(Reloaded == 0, std::string(Name) + ": saved file does not load");
  RequireSame(Name, ShapeOf(M), ShapeOf(Again));
}

// Only checks which exceptions escape: EInOutError is the one allowed, the outputs are not
// checked, and all four readers share the same output variables.
void CheckHeaders(const std::string& Path) {
  int32_t Nc = 0, Nr = 0, Nl = 0, Nt = 0, Fmt = 0;
  std::string Id;
  CallGuarded<EInOutError>("TMatrix::ReadBinaryHeader", [&] { TMatrix::ReadBinaryHeader(Path, Nc, Nr, Id, Fmt); });
  CallGuarded<EInOutError>("TIntMatrix::ReadBinaryHeader",
                           [&] { TIntMatrix::ReadBinaryHeader(Path, Nc, Nr, Id, Fmt); });
  CallGuarded<EInOutError>("TMat3D::ReadBinaryHeader",
                           [&] { TMat3D::ReadBinaryHeader(Path, Nc, Nr, Nl, Nt, Id, Fmt); });
  CallGuarded<EInOutError>("TMat4D::ReadBinaryHeader",
                           [&] { TMat4D::ReadBinaryHeader(Path, Nc, Nr, Nl, Nt, Id, Fmt); });
}

void CheckLayers(const std::string& Path) {
  // (no structured bindings: clang 14 cannot capture them in lambdas)
  for (const auto& Pair : {std::pair{1, 1}, std::pair{2, 2}, std::pair{0, 1}}) {
    const int32_t Layer = Pair.first, Slot = Pair.second;
    TMat4D M(nullptr);
    Prefill(M);
    const TShape Before = ShapeOf(M);
    int32_t Code = 0;
    CallGuarded<>("TMat4D::ReadLayer", [&] { Code = M.ReadLayer(Path, Layer, Slot); });
    RequireCode("TMat4D::ReadLayer", Code, -4);
    if (Code != 0) {
      RequireUnchanged("TMat4D::ReadLayer", Before, ShapeOf(M));
    }
    // ReadBinary runs on M after ReadLayer, which may have changed it, so only its code, from 0
    // down to -1, is checked.
    int64_t Delivered = 0;
    M.OnReadElement = [&](TObject*, int32_t, int32_t, int32_t, int32_t, double) { ++Delivered; };
    Code = 0;
    CallGuarded<EInOutError>("TMat4D::ReadBinary", [&] { Code = M.ReadBinary(Path, Layer, Slot); });
    RequireCode("TMat4D::ReadBinary", Code, -1);

    TDouble2DArray A = {{1.5, 2.5}, {3.5, 4.5}};
    const TShape ABefore = ShapeOfArray(A);
    Code = 0;
    CallGuarded<>("Read4DLayer", [&] { Code = Read4DLayer(Path, Layer, Slot, A); });
    RequireCode("Read4DLayer", Code, -3);
    if (Code != 0) {
      RequireUnchanged("Read4DLayer", ABefore, ShapeOfArray(A));
    }
    // B starts with the same values as A, so ABefore also serves as the unchanged shape for the
    // accumulating reader.
    TDouble2DArray B = {{1.5, 2.5}, {3.5, 4.5}};
    Code = 0;
    CallGuarded<>("Read4DLayerAndAccumulate", [&] { Code = Read4DLayerAndAccumulate(Path, Layer, Slot, B); });
    // The accumulating reader may return codes down to -4, one lower than Read4DLayer's -3.
    RequireCode("Read4DLayerAndAccumulate", Code, -4);
    if (Code != 0) {
      RequireUnchanged("Read4DLayerAndAccumulate", ABefore, ShapeOfArray(B));
    }
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("blockfile_in"), Copy("blockfile_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  CheckHeaders(Path);
  CheckLoad<TMatrix>(
      "TMatrix::LoadBinary", Path, Copy, -4, [](TMatrix& M, const std::string& F) { return M.LoadBinary(F); },
      [](const TMatrix& M, const std::string& F) { return M.SaveBinary(F); });
  // TIntMatrix::LoadBinary has one more code than the other loaders, so its lowest accepted code
  // is -5.
  CheckLoad<TIntMatrix>(
      "TIntMatrix::LoadBinary", Path, Copy, -5,
      [](TIntMatrix& M, const std::string& F) { return M.LoadBinary(F); },
      [](const TIntMatrix& M, const std::string& F) { return M.SaveBinary(F); });
  CheckLoad<TMat3D>(
      "TMat3D::LoadBinary", Path, Copy, -4, [](TMat3D& M, const std::string& F) { return M.LoadBinary(F); },
      [](const TMat3D& M, const std::string& F) { return M.SaveBinary(F); });
  // Each TMat4D loader is tried with (First, Last) set to (0, 0) and to (2, 3).
  for (const auto& Pair : {std::pair{0, 0}, std::pair{2, 3}}) {
    const int32_t First = Pair.first, Last = Pair.second;
    CheckLoad<TMat4D>(
        "TMat4D::LoadBinary", Path, Copy, -4,
        [&](TMat4D& M, const std::string& F) { return M.LoadBinary(F, First, Last); },
        [](const TMat4D& M, const std::string& F) { return M.SaveBinary(F, 0, 0); }, true);
    CheckLoad<TMat4D>(
        "TMat4D::LoadBinaryNoFmtCheck", Path, Copy, -4,
        [&](TMat4D& M, const std::string& F) { return M.LoadBinaryNoFmtCheck(F, First, Last); },
        [](const TMat4D& M, const std::string& F) { return M.SaveBinary(F, 0, 0); }, true);
  }
  // Every check reads the same scratch file, and each one starts from its own prefilled container
  // or array.
  CheckLayers(Path);
  return 0;
}
