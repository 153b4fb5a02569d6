// The binary model file of TMemBasedLearner (LoadModelBin).
// Contract: no exception; a result other than 0 leaves the learner
// unchanged (settings, table contents, names, attributes, scale types,
// identifiers, states); what loads is written and loads again the same.

#include "FuzzContract.h"
#include "datatable/Vexa_datatable.h"
#include "learning/Vexa_membl.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

TShape ShapeOf(const TMemBasedLearner& L) {
  const TDataTable& T = *L.ModelData();
  TShape S;
  S.Dims = {T.NrOfColumns(), T.NrOfRows(), L.NumNearestNb(), L.DistMode(), L.ScalingMode(), L.LocalModel()};
  S.Text = L.ModelName() + "|" + L.Comment() + "|" + T.Comment();
  for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
    S.Text += "|" + T.ColName(c);
    S.Add(T.ColAttrib(c));
    S.Add(static_cast<int32_t>(T.MScaleType(c)));
    for (int32_t j = 0; j < kNrOfNominalIDs; ++j) {
      S.Text += "," + T.NominalID(c, j);
    }
  }
  for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
    S.Text += "|" + T.RowName(r);
    S.Add(T.RowAttrib(r));
    for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
      S.Add(T.NumericData()->Elem(c, r));
      S.Add(static_cast<int32_t>(T.CellState(c, r)));
    }
  }
  return S;
}

void Prefill(TMemBasedLearner& L) {
  L.ModelData()->Resize(3, 2);
  L.ModelData()->SetElem(2, 2, 1.25);
  L.SetVarType(1, mblVarIndep);
  L.SetVarType(3, mblVarTarget);
  L.SetComment("before");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("membl_bin_in");
  const TScratchFile Out("membl_bin_out");
  const std::string& Path = In.Write(Bytes(Data, Size));
  TMemBasedLearner L(nullptr);
  Prefill(L);
  const TShape Before = ShapeOf(L);
  std::string Id;
  int32_t Result = 0;
  CallGuarded<>("TMemBasedLearner binary", [&] { Result = L.LoadModelBin(Path, Id); });
  Require(Result == 0 || Result == -1 || Result == -2, "LoadModelBin: undocumented result");
  if (Result != 0) {
    RequireUnchanged("TMemBasedLearner binary", Before, ShapeOf(L));
    return 0;
  }
  CallGuarded<>("TMemBasedLearner binary", [&] { L.StoreModelBin(Out.Path(), Id); });
  TMemBasedLearner Again(nullptr);
  std::string Id2;
  Require(Again.LoadModelBin(Out.Path(), Id2) == 0, "TMemBasedLearner: written model file does not load");
  Require(Id2 == Id, "TMemBasedLearner: data id differs after a round trip");
  RequireSame("TMemBasedLearner binary", ShapeOf(L), ShapeOf(Again));
  return 0;
}
