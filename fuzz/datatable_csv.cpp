// TDataTable CSV import (the text entry point the file import uses), every
// delimiter, with and without headers. Contract: no exception; a failing
// code leaves the table unchanged; what loads, exported at full precision
// with both headers and imported again, gives the same table (values
// bitwise, names, scale types, identifiers, and which cells are valid).

#include "FuzzContract.h"
#include "datatable/Vexa_datatable.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

TShape ShapeOf(const TDataTable& T, bool FullStates) {
  TShape S;
  S.Dims = {T.NrOfColumns(), T.NrOfRows()};
  S.Text = T.CRCofNamesAndAttributes();
  for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
    for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
      S.Add(T.NumericData()->Elem(c, r));
      const uint8_t St = T.CellState(c, r);
      S.Add(static_cast<int32_t>(FullStates ? St : (St & (csNoNumber | csEmpty)) != 0));
    }
  }
  return S;
}

void Prefill(TDataTable& T) {
  T.Resize(2, 3);
  T.SetColName(1, "pre");
  T.NumericData()->SetElem(2, 2, 4.5);
  T.SetCellState(1, 3, csMark1);
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  const TScratchFile Copy("datatable_csv_copy");
  for (const TCSVDelimiters Delim : {csvComma, csvSemicolon, csvTab, csvSpace}) {
    for (const int Flags : {0, 3}) {
      const bool ColHd = (Flags & 1) != 0;
      const bool RowHd = (Flags & 2) != 0;
      TDataTable T(nullptr);
      Prefill(T);
      const TShape Before = ShapeOf(T, true);
      int32_t Code = 0;
      CallGuarded<>("TDataTable::ImportCSVText", [&] { Code = T.ImportCSVText(Text, Delim, 0, 0, ColHd, RowHd); });
      Require(Code <= 0 && Code >= -6, "ImportCSVText: undocumented code " + std::to_string(Code));
      if (Code != 0) {
        RequireUnchanged("TDataTable::ImportCSVText", Before, ShapeOf(T, true));
        continue;
      }
      Require(T.ExportAsCSV(Copy.Path(), -1, csvComma, true, true).empty(), "ExportAsCSV failed");
      TDataTable Again(nullptr);
      int32_t Code2 = -99;
      CallGuarded<>("TDataTable::ImportFromCSV", [&] { Code2 = Again.ImportFromCSV(Copy.Path(), csvComma, true, true); });
      Require(Code2 == 0, "exported table does not import: " + std::to_string(Code2));
      Again.SetComment(T.Comment());
      RequireSame("TDataTable CSV round trip", ShapeOf(T, false), ShapeOf(Again, false));
    }
  }
  return 0;
}
