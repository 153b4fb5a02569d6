#pragma once
// Helpers of the matrix linear-algebra, distance and Square tests: cells
// compared within a tolerance and bitwise snapshots (matrices written row by
// row come from the kit's MatrixCells.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "support/MatrixCells.h"

namespace vexa::testing {

/// Every cell within Tolerance of the expected one (same shape).
inline void ExpectNearRows(const TMatrix& M, const TRows& Expected, double Tolerance) {
  ASSERT_EQ(M.NrOfRows(), static_cast<int32_t>(Expected.size()));
  ASSERT_EQ(M.NrOfColumns(), static_cast<int32_t>(Expected[0].size()));
  for (int32_t r = 1; r <= M.NrOfRows(); ++r) {
    for (int32_t c = 1; c <= M.NrOfColumns(); ++c) {
      EXPECT_NEAR(M.Elem(c, r), Expected[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)], Tolerance)
          << "cell (" << c << ", " << r << ")";
    }
  }
}

/// Bitwise equality of shape and cells (NaN equal to NaN of the same bits).
inline bool SameBits(const TRows& a, const TRows& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) {
      return false;
    }
    for (size_t c = 0; c < a[r].size(); ++c) {
      if (std::memcmp(&a[r][c], &b[r][c], sizeof(double)) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace vexa::testing
