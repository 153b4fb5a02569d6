#pragma once
// The report list's state as the fuzz targets compare it: dimensions,
// texts, column settings and every stored cell (visible text and mark).

#include <string>

#include "FuzzContract.h"
#include "controls/Vexa_replist.h"

namespace vexa::fuzz {

inline void AddText(TShape& S, const std::string& Text) {
  S.Add(static_cast<int32_t>(Text.size()));
  for (const char ch : Text) {
    S.Add(static_cast<int32_t>(static_cast<unsigned char>(ch)));
  }
}

/// What a read must keep or leave unchanged; WithID adds DataID.
inline TShape ShapeOf(const TRLData& L, bool WithID) {
  TShape S;
  S.Dims = {L.NrOfColumns(), L.NrOfRows()};
  S.Text = L.CommonHeader() + "|" + L.Comment() + (WithID ? "|" + L.DataID() : "");
  AddText(S, S.Text);
  for (int32_t c = 0; c <= L.NrOfColumns(); ++c) {
    AddText(S, L.Header(c));
    AddText(S, L.ColumnFormat(c));
    S.Add(static_cast<int32_t>(L.ColumnCheckMode(c)));
    for (int32_t r = 1; r <= L.NrOfRows(); ++r) {
      AddText(S, L.Elem(c, r));
      S.Add(static_cast<int32_t>(L.ElemChecked(c, r)));
      S.Add(static_cast<int32_t>(L.RowAttrib(r)));
    }
  }
  return S;
}

/// A list with something in every kind of state, so that a failed read
/// that touched it shows.
inline void Prefill(TRLData& L) {
  L.SetNrOfColumns(3);
  L.SetNrOfRows(3);
  L.SetHeader(1, "pre");
  L.SetColumnFormat(1, "[i]rix2");
  L.SetColumnCheckMode(2, cmBox);
  L.SetElem(1, 2, "cell");
  L.SetElem(0, 3, "key");
  L.SetElemChecked(2, 1, true);
  L.SetRowAttrib(2, kRLRowSelected);
  L.SetComment("before");
  L.SetDataID("prefilled");
  L.Sort(1, 2, false);
}

}  // namespace vexa::fuzz
