#pragma once
// Matrix literals for the tests: writing a matrix (or an integer matrix) from
// a list of columns or of rows, or from a row-major reference table, and
// reading its cells back.

#include <cstdint>
#include <span>
#include <vector>

#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_matrix.h"

namespace vexa::testing {

/// Cells as columns: Cols[c][r] is the cell (c + 1, r + 1).
using TCols = std::vector<std::vector<double>>;

/// Resizes m to the columns given and writes every cell through the setter
/// (a TMatrix or a TIntMatrix).
template <class TMat, class T>
void SetColumns(TMat& m, const std::vector<std::vector<T>>& Cols) {
  m.Resize(static_cast<int32_t>(Cols.size()), static_cast<int32_t>(Cols[0].size()));
  for (size_t c = 0; c < Cols.size(); ++c) {
    for (size_t r = 0; r < Cols[c].size(); ++r) {
      m.SetElem(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), Cols[c][r]);
    }
  }
}

/// All cells of m as columns, through the getter.
template <class T, class TMat>
std::vector<std::vector<T>> ColumnsOf(const TMat& m) {
  std::vector<std::vector<T>> Cols(static_cast<size_t>(m.NrOfColumns()));
  for (int32_t c = 1; c <= m.NrOfColumns(); ++c) {
    for (int32_t r = 1; r <= m.NrOfRows(); ++r) {
      Cols[static_cast<size_t>(c - 1)].push_back(m.Elem(c, r));
    }
  }
  return Cols;
}

inline void SetCells(TMatrix& m, const TCols& Cols) { SetColumns(m, Cols); }

/// Cells as rows: Rows[r][c] is the cell (c + 1, r + 1), as a matrix is written on paper.
using TRows = std::vector<std::vector<double>>;

/// Resizes m to the rows given and writes every cell through the setter.
inline void SetRows(TMatrix& m, const TRows& Rows) {
  TCols Cols(Rows.empty() ? 0 : Rows[0].size(), std::vector<double>(Rows.size()));
  for (size_t r = 0; r < Rows.size(); ++r) {
    for (size_t c = 0; c < Rows[r].size(); ++c) Cols[c][r] = Rows[r][c];
  }
  SetCells(m, Cols);
}

/// All cells of m as columns.
inline TCols CellsOf(const TMatrix& m) { return ColumnsOf<double>(m); }

/// All cells of m as rows.
inline TRows RowsOf(const TMatrix& m) {
  const TCols Cols = CellsOf(m);
  TRows Rows(static_cast<size_t>(m.NrOfRows()), std::vector<double>(Cols.size()));
  for (size_t c = 0; c < Cols.size(); ++c) {
    for (size_t r = 0; r < Cols[c].size(); ++r) Rows[r][c] = Cols[c][r];
  }
  return Rows;
}

/// Resizes m to Rows × Cols and fills it from a row-major reference table
/// (Values[r · Cols + c] is the cell (c + 1, r + 1)).
inline void FillRows(TMatrix& m, int32_t Rows, int32_t Cols, std::span<const double> Values) {
  m.Resize(Cols, Rows);
  for (int32_t r = 0; r < Rows; ++r) {
    for (int32_t c = 0; c < Cols; ++c) {
      m.SetElem(c + 1, r + 1, Values[static_cast<size_t>(r) * static_cast<size_t>(Cols) + static_cast<size_t>(c)]);
    }
  }
}

/// Integer cells as columns: Cols[c][r] is the cell (c + 1, r + 1).
using TIntCols = std::vector<std::vector<int32_t>>;

inline void SetIntCells(TIntMatrix& m, const TIntCols& Cols) { SetColumns(m, Cols); }
inline TIntCols IntCellsOf(const TIntMatrix& m) { return ColumnsOf<int32_t>(m); }

}  // namespace vexa::testing
