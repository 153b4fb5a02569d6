#pragma once
// Internal (not installed): direct access to the cell buffer of a TMatrix for
// the data table's structural operations and sort, which move contiguous
// blocks and change the dimensions together with their own arrays, and for
// the products' result buffers. Everything else reads through TMatrix::Cells
// and writes through TMatrix::WriteCells.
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
  /// TMatrix's guarded zero-filled buffer and StoreResult, for the products
  /// (Vexa_matrix_arith.cpp), which compute into one or the other.
  static std::vector<double> NewBuffer(const TMatrix& M, int64_t Nc, int64_t Nr) { return M.NewBuffer(Nc, Nr); }
  static void StoreResult(TMatrix& M, int32_t Nc, int32_t Nr, const std::vector<double>& Cells) {
    M.StoreResult(Nc, Nr, Cells);
  }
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
