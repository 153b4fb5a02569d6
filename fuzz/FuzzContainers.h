/*
 * Computes a TShape for each numerics container and fills small fixtures to load into. A target
 * can Prefill a container, take its ShapeOf, attempt a load, and compare shapes with
 * RequireUnchanged or RequireSame. Each ShapeOf records the dimensions, folds every cell into the
 * checksum through 1-based Elem, and copies DataID into Text (vectors have none). Fixture values
 * are distinct, so a load that stops halfway changes the sum.
 */
#pragma once
// Shapes (dimensions, checksum, extra state) of the numerics containers and
// the small fixtures the targets load into.

#include <string>

#include "FuzzContract.h"
#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_mat3d.h"
#include "linalg/Vexa_mat4d.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"

namespace vexa::fuzz {

inline TShape ShapeOf(const TMatrix& M) {
  TShape S;
  S.Dims = {M.NrOfColumns(), M.NrOfRows()};
  // Columns are outer and rows inner, so a load that swaps the two dimensions gives different Dims
  // even when the cell count matches.
  for (int32_t c = 1; c <= M.NrOfColumns(); ++c) {
    for (int32_t r = 1; r <= M.NrOfRows(); ++r) {
      S.Add(M.Elem(c, r));
    }
  }
  S.Text = M.DataID();
  return S;
}

inline TShape ShapeOf(const TIntMatrix& M) {
  TShape S;
  // The third entry marks the sparse form, so a sparse and a dense matrix holding the same cells
  // still compare unequal.
  S.Dims = {M.NrOfColumns(), M.NrOfRows(), M.IsSparse() ? 1 : 0};
  if (M.IsSparse()) {
    // A sparse matrix may be 2^31 - 1 wide: its entries are its cells.
    for (const TSpMatElemInt& E : M.SparseEntries()) {
      // Each entry adds its column, row and value, so moving a value to another cell changes the
      // sum.
      S.Add(E.colidx);
      S.Add(E.rowidx);
      S.Add(E.value);
    }
    S.Text = M.DataID();
    return S;
  }
  for (int32_t c = 1; c <= M.NrOfColumns(); ++c) {
    for (int32_t r = 1; r <= M.NrOfRows(); ++r) {
      S.Add(M.Elem(c, r));
    }
  }
  S.Text = M.DataID();
  return S;
}

inline TShape ShapeOf(const TMat3D& M) {
  TShape S;
  S.Dims = {M.NrOfColumns(), M.NrOfRows(), M.NrOfLayers()};
  for (int32_t l = 1; l <= M.NrOfLayers(); ++l) {
    for (int32_t c = 1; c <= M.NrOfColumns(); ++c) {
      for (int32_t r = 1; r <= M.NrOfRows(); ++r) {
        S.Add(M.Elem(c, r, l));
      }
    }
  }
  S.Text = M.DataID();
  return S;
}

inline TShape ShapeOf(const TMat4D& M) {
  TShape S;
  S.Dims = {M.NrOfColumns(), M.NrOfRows(), M.NrOfLayers(), M.NrOfTimeSlots()};
  for (int32_t t = 1; t <= M.NrOfTimeSlots(); ++t) {
    for (int32_t l = 1; l <= M.NrOfLayers(); ++l) {
      for (int32_t c = 1; c <= M.NrOfColumns(); ++c) {
        for (int32_t r = 1; r <= M.NrOfRows(); ++r) {
          S.Add(M.Elem(c, r, l, t));
        }
      }
    }
  }
  S.Text = M.DataID();
  return S;
}

template <class TVec>
TShape ShapeOfVector(const TVec& V) {
  TShape S;
  // Text stays empty here, so only dimensions and cells are compared.
  S.Dims = {V.NrOfElem()};
  for (int32_t i = 1; i <= V.NrOfElem(); ++i) {
    S.Add(V.Elem(i));
  }
  return S;
}
inline TShape ShapeOf(const TVector& V) { return ShapeOfVector(V); }
inline TShape ShapeOf(const TIntVector& V) { return ShapeOfVector(V); }

// The fixtures: small containers with distinct values, so that a partial
// load shows in the checksum.
inline void Prefill(TMatrix& M) {
  M.Resize(3, 2);
  for (int32_t c = 1; c <= 3; ++c) {
    for (int32_t r = 1; r <= 2; ++r) {
      // The value encodes its position, e.g. column 2, row 1 holds 21.5.
      M.SetElem(c, r, 10.0 * c + r + 0.5);
    }
  }
}
inline void Prefill(TIntMatrix& M) {
  M.Resize(3, 2);
  for (int32_t c = 1; c <= 3; ++c) {
    for (int32_t r = 1; r <= 2; ++r) {
      M.SetElem(c, r, 10 * c + r);
    }
  }
}
inline void Prefill(TMat3D& M) {
  M.Resize(2, 2, 2);
  M.Fill(7.25);
  // One odd cell breaks the uniform fill, so a load that keeps only the fill value still shows.
  M.SetElem(1, 2, 2, -3.5);
}
inline void Prefill(TMat4D& M) {
  M.Resize(2, 2, 2, 2);
  M.Fill(7.25);
  M.SetElem(2, 1, 2, 1, -3.5);
}
template <class TVec>
void Prefill(TVec& V) {
  V.Resize(4);
  for (int32_t i = 1; i <= 4; ++i) {
    // This gives 4, 7, 10, 13, which fits both double and integer vectors.
    V.SetElem(i, 3 * i + 1);
  }
}

}  // namespace vexa::fuzz
