// Shape and starting state of a memory-based learner for the fuzz targets
// of its two model files.

#pragma once

#include "FuzzContract.h"
#include "datatable/Vexa_datatable.h"
#include "learning/Vexa_membl.h"

namespace vexa::fuzz {

/// Settings, names, attributes, scale types, identifiers, values and states.
inline TShape ShapeOf(const TMemBasedLearner& L) {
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

/// A learner that differs from a new one, so a half-done load shows.
inline void Prefill(TMemBasedLearner& L) {
  L.ModelData()->Resize(3, 2);
  L.ModelData()->SetElem(2, 2, 1.25);
  L.SetVarType(1, mblVarIndep);
  L.SetVarType(3, mblVarTarget);
  L.SetComment("before");
}

}  // namespace vexa::fuzz
