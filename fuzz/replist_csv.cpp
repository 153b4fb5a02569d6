// TRLData CSV import for every delimiter, with and without names, and the
// line loader. Contract: no exception; only the documented codes; a failure
// leaves the list unchanged; what imports, exported with the same options
// and imported again, is the same list.

#include "FuzzReplist.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  const TScratchFile In("replist_csv_in");
  const TScratchFile Copy("replist_csv_copy");
  In.Write(Text);
  for (const TCSVDelimiters Delim : {csvComma, csvSemicolon, csvTab, csvSpace}) {
    for (const bool Names : {false, true}) {
      TRLData L(nullptr);
      Prefill(L);
      const TShape Before = ShapeOf(L, true);
      int32_t Code = 0;
      CallGuarded<>("TRLData::ImportCSV", [&] { Code = L.ImportCSV(In.Path(), Delim, Names); });
      Require(Code >= 0 || Code == -4 || Code == -6, "ImportCSV: undocumented code " + std::to_string(Code));
      if (Code < 0) {
        RequireUnchanged("TRLData::ImportCSV", Before, ShapeOf(L, true));
        continue;
      }
      Require(Code == L.NrOfRows(), "ImportCSV: rows read differ from NrOfRows");
      Require(L.ExportCSV(Copy.Path(), Delim, Names, false, 0, 0, 0, 0) == 0, "ExportCSV failed");
      TRLData Again(nullptr);
      Prefill(Again);
      int32_t Code2 = -99;
      CallGuarded<>("TRLData::ImportCSV (again)", [&] { Code2 = Again.ImportCSV(Copy.Path(), Delim, Names); });
      Require(Code2 == Code, "exported list does not import: " + std::to_string(Code2));
      RequireSame("TRLData CSV round trip", ShapeOf(L, true), ShapeOf(Again, true));
    }
  }
  for (const int32_t FirstRow : {1, 3}) {
    TRLData L(nullptr);
    Prefill(L);
    const TShape Before = ShapeOf(L, true);
    int32_t Code = 0;
    CallGuarded<>("TRLData::LoadLinesFromFile", [&] { Code = L.LoadLinesFromFile(2, FirstRow, In.Path()); });
    Require(Code >= 0 || Code == -6, "LoadLinesFromFile: undocumented code " + std::to_string(Code));
    if (Code < 0) {
      RequireUnchanged("TRLData::LoadLinesFromFile", Before, ShapeOf(L, true));
    } else {
      Require(L.NrOfRows() >= FirstRow + Code - 1, "LoadLinesFromFile: rows not grown");
    }
  }
  return 0;
}
