// The matrix XML readers of TMatrix, TIntMatrix, TMat3D and TMat4D, from a
// stream and from a file, with any id and with a given one.
// Contract: no exception (beyond the documented "not enough memory" error of
// the dimension tags); false leaves the matrix unchanged; what loads
// round-trips through WriteToXMLStream.

#include "FuzzContainers.h"
#include "platform/Vexa_datastreams.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

int64_t CellCount(const TMatrix& M) { return int64_t{M.NrOfColumns()} * M.NrOfRows(); }
int64_t CellCount(const TIntMatrix& M) { return int64_t{M.NrOfColumns()} * M.NrOfRows(); }
int64_t CellCount(const TMat3D& M) { return int64_t{M.NrOfColumns()} * M.NrOfRows() * M.NrOfLayers(); }
int64_t CellCount(const TMat4D& M) {
  return int64_t{M.NrOfColumns()} * M.NrOfRows() * M.NrOfLayers() * M.NrOfTimeSlots();
}

template <class TMat>
void Check(const char* Name, const uint8_t* Data, size_t Size, const std::string& Path) {
  for (int Way = 0; Way < 3; ++Way) {
    TMat M(nullptr);
    Prefill(M);
    const TShape Before = ShapeOf(M);
    const std::string Id = Way == 2 ? "a" : "";
    bool Ok = false;
    CallGuarded<>(Name, [&] {
      if (Way == 1) {
        Ok = M.LoadFromXMLFile(Path, Id);
      } else {
        TMemoryStream In;
        if (Size > 0) {
          In.Write(Data, static_cast<int64_t>(Size));
        }
        In.Seek(0, soBeginning);
        Ok = M.ReadFromXMLStream(&In, Id);
      }
    });
    if (!Ok) {
      RequireUnchanged(Name, Before, ShapeOf(M));
      continue;
    }
    // Omitted cells read as 0 but are written out: a few bytes may declare
    // a matrix whose XML takes many megabytes (beyond the tag reader's
    // content limit for the largest), so large ones skip the round trip (it
    // would measure the writer, not the reader).
    if (CellCount(M) > (int64_t{1} << 10)) {
      continue;
    }
    TMemoryStream Out;
    Require(M.WriteToXMLStream(&Out, true, M.DataID()), std::string(Name) + ": WriteToXMLStream failed");
    Out.Seek(0, soBeginning);
    TMat Again(nullptr);
    Require(Again.ReadFromXMLStream(&Out, ""), std::string(Name) + ": written XML does not load");
    RequireSame(Name, ShapeOf(M), ShapeOf(Again));
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("matrix_xml_in");
  const std::string& Path = In.Write(Bytes(Data, Size));
  Check<TMatrix>("TMatrix XML", Data, Size, Path);
  Check<TIntMatrix>("TIntMatrix XML", Data, Size, Path);
  Check<TMat3D>("TMat3D XML", Data, Size, Path);
  Check<TMat4D>("TMat4D XML", Data, Size, Path);
  return 0;
}
