// The XML model file of TMemBasedLearner (LoadModelXML).
// Contract: no exception; −1 leaves the learner unchanged (settings, table
// contents, names, attributes, scale types, identifiers, states); what
// loads is written and loads again; values are written with 10 decimals,
// so from the first reload on the model stays the same.

#include "FuzzLearner.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("membl_xml_in");
  const TScratchFile Out("membl_xml_out");
  const std::string& Path = In.Write(Bytes(Data, Size));
  TMemBasedLearner L(nullptr);
  Prefill(L);
  const TShape Before = ShapeOf(L);
  std::string Id;
  int32_t Result = 0;
  CallGuarded<>("TMemBasedLearner XML", [&] { Result = L.LoadModelXML(Path, Id); });
  Require(Result == 0 || Result == -1, "LoadModelXML: undocumented result");
  if (Result != 0) {
    RequireUnchanged("TMemBasedLearner XML", Before, ShapeOf(L));
    return 0;
  }
  // A model of a hundred bytes may declare a table of a million cells
  // (omitted cells read as missing), whose XML runs to many megabytes:
  // large ones skip the round trip (it would measure the writer, and grow
  // its text past the allocation limit, not test the reader).
  const TDataTable& Table = *L.ModelData();
  if (int64_t{Table.NrOfColumns()} * Table.NrOfRows() > (int64_t{1} << 10)) {
    return 0;
  }
  // Loaded, written, loaded: values now have 10 decimals; once more: the same.
  TMemBasedLearner Again(nullptr), Third(nullptr);
  std::string Id2, Id3;
  CallGuarded<>("TMemBasedLearner XML", [&] { L.StoreModelXML(Out.Path(), Id); });
  Require(Again.LoadModelXML(Out.Path(), Id2) == 0, "TMemBasedLearner: written XML does not load");
  Require(Id2 == Id, "TMemBasedLearner: data id differs after a round trip");
  CallGuarded<>("TMemBasedLearner XML", [&] { Again.StoreModelXML(Out.Path(), Id2); });
  Require(Third.LoadModelXML(Out.Path(), Id3) == 0, "TMemBasedLearner: written XML does not load");
  RequireSame("TMemBasedLearner XML", ShapeOf(Again), ShapeOf(Third));
  return 0;
}
