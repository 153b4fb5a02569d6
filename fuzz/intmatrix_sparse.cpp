// TIntMatrix LoadSparseMat into a dense and into a sparse matrix.
// Contract: no exception; false leaves the matrix unchanged; what loads
// round-trips through StoreSparseMat.

#include "FuzzContainers.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("sparse_in"), Copy("sparse_copy");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (const bool StartSparse : {false, true}) {
    TIntMatrix Dense(nullptr);
    TIntMatrix Sparse(nullptr, SparseForm, 4);
    TIntMatrix& M = StartSparse ? Sparse : Dense;
    if (StartSparse) {
      M.Resize(3, 2);
      M.SetElem(2, 1, 5);
    } else {
      Prefill(M);
    }
    const TShape Before = ShapeOf(M);
    bool Ok = false;
    CallGuarded<>("TIntMatrix::LoadSparseMat", [&] { Ok = M.LoadSparseMat(Path); });
    if (!Ok) {
      RequireUnchanged("TIntMatrix::LoadSparseMat", Before, ShapeOf(M));
      continue;
    }
    Require(M.StoreSparseMat(Copy.Path()), "TIntMatrix::StoreSparseMat failed");
    TIntMatrix Again(nullptr);
    Require(Again.LoadSparseMat(Copy.Path()), "TIntMatrix: stored sparse file does not load");
    RequireSame("TIntMatrix::LoadSparseMat", ShapeOf(M), ShapeOf(Again));
  }
  return 0;
}
