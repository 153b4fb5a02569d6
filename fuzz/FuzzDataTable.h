#pragma once
// Shared by the data table's fuzz targets: the table's full shape, a
// prefilled table to load into, and the ASC round trip every loaded table
// must survive.

#include <cmath>
#include <string>

#include "FuzzContract.h"
#include "datatable/Vexa_datatable.h"
#include "platform/Vexa_datastreams.h"

namespace vexa::fuzz {

/// Dimensions, names, attributes, scale types, identifiers, stored values
/// and states.
inline TShape ShapeOfTable(const TDataTable& T) {
  TShape S;
  S.Dims = {T.NrOfColumns(), T.NrOfRows()};
  S.Text = T.CRCofNamesAndAttributes() + T.CRCofCellStates();
  for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
    for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
      S.Add(T.NumericData()->Elem(c, r));
    }
  }
  return S;
}

inline void PrefillTable(TDataTable& T) {
  T.Resize(2, 3);
  T.SetColName(1, "pre");
  T.SetComment("before");
  T.NumericData()->SetElem(2, 2, 4.5);
  T.SetCellState(1, 3, csMark1);
  T.AddNominalID(2, "blue");
}

/// Exports T as ASC with 17 decimals, imports it again and requires the
/// same table: headers, identifiers and states exactly, values (as Elem
/// gives them) to the written decimals. Tables above 2^16 cells are left out.
inline void RequireASCRoundTrip(TDataTable& T) {
  if (int64_t{T.NrOfColumns()} * T.NrOfRows() > (int64_t{1} << 16)) {
    return;  // large tables would spend the campaign in the round trip
  }
  TMemoryStream S;
  const std::string Written = T.ExportAsASC(&S, 17);
  Require(Written.empty(), "ExportAsASC to a stream failed: " + Written);
  S.SetPosition(0);
  TDataTable Again(nullptr);
  int32_t Code = -99;
  CallGuarded<>("TDataTable::ImportASC (round trip)", [&] { Code = Again.ImportASC(&S); });
  if (Code == -3 && static_cast<uint64_t>(S.Size()) * 4 > kFuzzStorageLimit) {
    return;  // the text alone is more than the lowered storage limit lets a reader hold
  }
  Require(Code == 0, "exported table does not import: " + std::to_string(Code));
  Again.SetComment(T.Comment());
  Require(Again.NrOfColumns() == T.NrOfColumns() && Again.NrOfRows() == T.NrOfRows(), "ASC round trip: dimensions");
  Require(Again.CRCofNamesAndAttributes() == T.CRCofNamesAndAttributes(), "ASC round trip: headers differ");
  Require(Again.CRCofCellStates() == T.CRCofCellStates(), "ASC round trip: states differ");
  for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
    for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
      const double a = T.Elem(c, r);
      const double b = Again.Elem(c, r);
      Require(std::isfinite(a) && std::fabs(a - b) <= 1e-17 + 1e-15 * std::fabs(a),
              "ASC round trip: cell " + std::to_string(c) + "," + std::to_string(r) + " differs");
    }
  }
}

/// The codes the table's ASC and clipboard readers document.
inline bool DocumentedASCCode(int32_t Code) {
  return (Code <= 0 && Code >= -6) || Code == -9 || Code == -11 || Code == -12 || Code == -13;
}

}  // namespace vexa::fuzz
