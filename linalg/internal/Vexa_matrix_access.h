#pragma once
// Internal (not installed): direct access to the cell buffer of a TMatrix for
// the data table's structural operations and sort, which move contiguous
// blocks and change the dimensions together with their own arrays. Everything
// else reads through TMatrix::Cells and writes through TMatrix::WriteCells.
//
// The buffer holds the cells column by column: cell (c, r) is at
// (c − 1)·NrOfRows + (r − 1). Whoever changes its size must set the matching
// dimensions with SetDims before anything else reads the matrix. Nothing here
// fires an event.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "linalg/Vexa_matrix.h"

namespace vexa::matrix_detail {

class TMatrixStorageAccess {
public:
  static std::vector<double>& Cells(TMatrix& M) noexcept { return M.FData; }
  static const std::vector<double>& Cells(const TMatrix& M) noexcept { return M.FData; }
  /// Cell (c, r), both inside the matrix.
  static double& At(TMatrix& M, int32_t c, int32_t r) noexcept { return M.FData[Offset(M, c, r)]; }
  static double At(const TMatrix& M, int32_t c, int32_t r) noexcept { return M.FData[Offset(M, c, r)]; }
  /// Sets the dimensions; Nc · Nr must equal the buffer's size.
  static void SetDims(TMatrix& M, int32_t Nc, int32_t Nr) noexcept {
    M.FNCol = Nc;
    M.FNRow = Nr;
  }

private:
  static size_t Offset(const TMatrix& M, int32_t c, int32_t r) noexcept {
    return static_cast<size_t>(c - 1) * static_cast<size_t>(M.FNRow) + static_cast<size_t>(r - 1);
  }
};

}  // namespace vexa::matrix_detail
