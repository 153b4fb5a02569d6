// The XML readers of TKohonen, from a stream and from an open text file,
// with any id and with a given one.
// Contract: no exception; false leaves the map unchanged (settings, weights,
// standardisation, training matrix); what loads round-trips through
// WriteToXMLStream.

#include "FuzzContract.h"
#include "learning/Vexa_kohonen.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

TShape ShapeOf(const TKohonen& K) {
  TShape S;
  S.Dims = {K.SizeX(), K.SizeY(), K.NrOfInSens(), K.NrOfTrnObj(), K.TrainData().NrOfColumns(),
            K.TrainData().NrOfRows(), K.InitialNeighbors(), K.NrOfTrnSteps(), K.CurrentStep(),
            K.Cyclic() ? 1 : 0};
  S.Add(K.InitialAlpha());
  for (const double w : K.Weights().Data()) {
    S.Add(w);
  }
  for (int32_t s = 1; s <= K.MeanVec().NrOfElem(); ++s) {
    S.Add(K.MeanVec().Elem(s));
    S.Add(K.StdDevVec().Elem(s));
  }
  S.Text = K.Comment();
  return S;
}

/// A 2 × 3 map with three sensors and two training objects.
void Prefill(TKohonen& K) {
  K.SetSizeX(2);
  K.SetSizeY(3);
  TMatrix M(nullptr);
  M.Resize(3, 2);
  M.Fill(1.25);
  K.SetDataMat(&M);
  K.SetComment("before");
  K.SetNrOfTrnSteps(3);
  K.Trainit();
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("kohonen_xml_in");
  const std::string& Path = In.Write(Bytes(Data, Size));
  for (int Way = 0; Way < 3; ++Way) {
    TKohonen K(nullptr);
    Prefill(K);
    const TShape Before = ShapeOf(K);
    const std::string Id = Way == 2 ? "a" : "";
    bool Ok = false;
    CallGuarded<>("TKohonen XML", [&] {
      if (Way == 1) {
        TTextReader File;
        Require(File.Open(Path), "cannot open the scratch file");
        Ok = K.ReadFromOpenXMLFile(File, Id);
      } else {
        TMemoryStream S;
        if (Size > 0) {
          S.Write(Data, static_cast<int64_t>(Size));
        }
        S.Seek(0, soBeginning);
        Ok = K.ReadFromXMLStream(&S, Id);
      }
    });
    if (!Ok) {
      RequireUnchanged("TKohonen XML", Before, ShapeOf(K));
      continue;
    }
    TMemoryStream Out;
    Require(K.WriteToXMLStream(&Out, true, Id), "TKohonen: WriteToXMLStream failed");
    Out.Seek(0, soBeginning);
    TKohonen Again(nullptr);
    Prefill(Again);
    Require(Again.ReadFromXMLStream(&Out, Id), "TKohonen: written XML does not load");
    RequireSame("TKohonen XML", ShapeOf(K), ShapeOf(Again));
  }
  return 0;
}
