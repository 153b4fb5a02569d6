// TDataTable ASC import: the file, custom-data, stream and placing readers
// (they share one reader). Contract: no exception; only documented codes; a
// failing code leaves the table (and the custom data) unchanged; what
// loads survives an ASC round trip; ReadFromASC keeps the cells outside the
// placed block's rows and columns.

#include "FuzzDataTable.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  const TScratchFile File("datatable_asc");
  File.Write(Text);
  for (int Via = 0; Via < 5; ++Via) {
    TDataTable T(nullptr);
    PrefillTable(T);
    const TShape Before = ShapeOfTable(T);
    TStr2DArray Cust = {{"keep"}};
    TMemoryStream S;
    S.Write(Text.data(), static_cast<int64_t>(Text.size()));
    S.SetPosition(0);
    int32_t Code = 0;
    CallGuarded<>("TDataTable ASC reader", [&] {
      switch (Via) {
        case 0: Code = T.ImportASC(File.Path()); break;
        case 1: Code = T.ImportASC(File.Path(), Cust); break;
        case 2: Code = T.ImportASC(&S); break;
        case 3: Code = T.ReadFromASC(&S, 2, 3, false); break;
        default: Code = T.ReadFromASC(File.Path(), 1, 2, true); break;
      }
    });
    Require(DocumentedASCCode(Code), "ASC reader: undocumented code " + std::to_string(Code));
    if (Code != 0) {
      RequireUnchanged("TDataTable ASC reader", Before, ShapeOfTable(T));
      Require(T.Comment() == "before", "ASC reader: failed load changed the comment");
      Require(Cust.size() == 1 && Cust[0] == TStrArray{"keep"}, "ASC reader: failed load changed the custom data");
      continue;
    }
    if (Via == 3) {
      // Column 1 lies left of the block: its values and states stay.
      Require(T.NumericData()->Elem(1, 1) == 0.0 && T.CellState(1, 3) == csMark1, "ReadFromASC: column 1 changed");
    }
    RequireASCRoundTrip(T);
  }
  return 0;
}
