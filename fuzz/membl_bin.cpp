// The binary model file of TMemBasedLearner (LoadModelBin).
// Contract: no exception; a result other than 0 leaves the learner
// unchanged (settings, table contents, names, attributes, scale types,
// identifiers, states); what loads is written and loads again the same.

#include "FuzzLearner.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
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
