// The shared singular value decomposition: singular values against a
// 40-digit reference (mpmath svd_r), reconstruction, orthogonality, signs,
// progress/abort, and hostile inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "linalg/internal/Vexa_svd.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using svd_detail::SingularValueDecomposition;

/// The package's [column][row] array from a matrix written row by row.
TDouble2DArray FromRows(const std::vector<std::vector<double>>& Rows) {
  // Builds A with Rows[0].size() columns, each holding Rows.size() cells, so the four 3-cell rows
  // of "tall 4x3" become 3 columns of 4; Rows must be non-empty and every row as long as the
  // first.
  TDouble2DArray A(Rows[0].size(), TDoubleArray(Rows.size()));
  for (size_t r = 0; r < Rows.size(); ++r) {
    for (size_t c = 0; c < Rows[r].size(); ++c) {
      A[c][r] = Rows[r][c];
    }
  }
  return A;
}

struct TSvdCase {
  std::string Name;
  std::vector<std::vector<double>> Rows;
  // Holds one value per column of A, zeros included for the wide and rank-deficient cases, because
  // it is compared index by index with the sorted W.
  std::vector<double> Expected;  // non-zero singular values, descending (mpmath, 40 digits)
};

/// Resets the progress and abort globals around each test.
using SvdTest = vexa::testing::TMathStateTest;

// Each case is checked in four ways: the status, the output shapes, the singular values against
// the reference, and whether U·diag(W)·Vᵀ rebuilds A with orthonormal V and U columns.
TEST_F(SvdTest, SingularValuesReconstructionAndOrthogonality) {
  const std::vector<TSvdCase> Cases = {
      {"tall 4x3",
       {{4, 1, -2}, {2, 3, 0.5}, {-1, 2, 5}, {0.25, -3, 1}},
       {6.1977340523153664081, 5.3624924029818380421, 2.672876324249331847}},
      {"square 3x3", {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, {3.4142135623730950488, 2.0, 0.5857864376269049512}},
      {"wide 2x4", {{1, 2, 3, 4}, {2, -1, 0.5, 3}}, {6.1444283288301955807, 2.5487252719485028734, 0, 0}},
      {"rank deficient 3x3", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}, {8.4354485157870468418, 0.91826376249207860599, 0}},
      {"single cell", {{-3}}, {3}},
      {"huge cells", {{3e300, 0}, {4e300, 5e300}}, {6.7082039324993690892e300, 2.2360679774997896964e300}},
      {"tiny cells", {{3e-300, 0}, {4e-300, 5e-300}}, {6.7082039324993690892e-300, 2.2360679774997896964e-300}},
      {"zero 2x2", {{0, 0}, {0, 0}}, {0, 0}},
  };
  for (const TSvdCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TDouble2DArray A = FromRows(Case.Rows);
    // In the [column][row] layout, n counts columns and m counts rows, so U is n columns of m
    // cells and V is n×n.
    const size_t n = A.size();
    const size_t m = A[0].size();
    TDouble2DArray U, V;
    TDoubleArray W;
    ASSERT_EQ(SingularValueDecomposition(A, U, W, V), svd_detail::svdConverged);
    ASSERT_EQ(U.size(), n);
    ASSERT_EQ(U[0].size(), m);
    ASSERT_EQ(W.size(), n);
    ASSERT_EQ(V.size(), n);
    ASSERT_EQ(V[0].size(), n);

    // W is not required to come out ordered, so only a sorted copy is matched against Expected,
    // while each raw W[k] must still be non-negative.
    TDoubleArray Sorted = W;
    std::sort(Sorted.begin(), Sorted.end(), std::greater<>());
    // The tolerances scale with the largest singular value, so the 1e300 and 1e-300 cases get the
    // same relative bound; the zero matrix falls back to 1 so that its tolerance is not zero.
    const double Scale = Case.Expected[0] > 0.0 ? Case.Expected[0] : 1.0;
    for (size_t k = 0; k < n; ++k) {
      EXPECT_GE(W[k], 0.0);
      EXPECT_NEAR(Sorted[k], Case.Expected[k], 1e-14 * Scale) << "k = " << k;
    }
    for (size_t c = 0; c < n; ++c) {
      for (size_t r = 0; r < m; ++r) {
        double Cell = 0.0;
        for (size_t k = 0; k < n; ++k) {
          // U[k] and V[k] are the k-th singular vectors, so cell (c, r) is the sum over k of
          // U[k][r]·W[k]·V[k][c].
          Cell += U[k][r] * W[k] * V[k][c];
        }
        EXPECT_NEAR(Cell, A[c][r], 1e-14 * Scale) << "cell " << c << "," << r;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        double VtV = 0.0, UtU = 0.0;
        for (size_t k = 0; k < n; ++k) {
          // V is square, so all of its columns must be orthonormal.
          VtV += V[i][k] * V[j][k];
        }
        for (size_t r = 0; r < m; ++r) {
          UtU += U[i][r] * U[j][r];
        }
        EXPECT_NEAR(VtV, i == j ? 1.0 : 0.0, 1e-14);
        // U columns paired with zero singular values are left out of the check, so the wide,
        // rank-deficient and zero cases test only the meaningful columns.
        if (W[i] > 1e-12 * Scale && W[j] > 1e-12 * Scale) {
          EXPECT_NEAR(UtU, i == j ? 1.0 : 0.0, 1e-14);
        }
      }
    }
  }
}

TEST_F(SvdTest, OneProgressStepPerOuterStepAndAbortKeepsOutputs) {
  const TDouble2DArray A = FromRows({{4, 1, -2}, {2, 3, 0.5}, {-1, 2, 5}, {0.25, -3, 1}});
  TDouble2DArray U, V;
  TDoubleArray W;
  int Calls = 0;
  MathFeedBackProc = [&Calls](double) { ++Calls; };
  ASSERT_EQ(SingularValueDecomposition(A, U, W, V), svd_detail::svdConverged);
  // n steps each for bidiagonalisation, V, U (min(m, n) = n) and the diagonal.
  EXPECT_EQ(Calls, 12);
  // ProcStat ends equal to the number of callbacks, 12.0, after a full run.
  EXPECT_EQ(ProcStat.load(), 12.0);

  // Aborting at the first, a middle and the last of the 12 steps shows the flag is read right
  // after each callback: the call stops after exactly AbortAt callbacks and leaves the sentinel
  // outputs 7, 8 and 9 untouched.
  for (int AbortAt : {1, 5, 12}) {
    SCOPED_TRACE(AbortAt);
    TDouble2DArray U2 = {{7.0}}, V2 = {{8.0}};
    TDoubleArray W2 = {9.0};
    Calls = 0;
    // The previous pass left the flag set, and the fixture resets it only between tests.
    AbortMathProc = false;
    MathFeedBackProc = [&Calls, AbortAt](double) {
      if (++Calls == AbortAt) {
        AbortMathProc = true;
      }
    };
    EXPECT_EQ(SingularValueDecomposition(A, U2, W2, V2), svd_detail::svdAborted);
    EXPECT_EQ(Calls, AbortAt);
    EXPECT_EQ(U2, TDouble2DArray{{7.0}});
    EXPECT_EQ(V2, TDouble2DArray{{8.0}});
    EXPECT_EQ(W2, TDoubleArray{9.0});
  }
}

TEST_F(SvdTest, HostileInputsEndWithAStatus) {
  TDouble2DArray U, V;
  TDoubleArray W;
  // An empty array, a column with no rows and ragged columns all give svdBadShape.
  EXPECT_EQ(SingularValueDecomposition({}, U, W, V), svd_detail::svdBadShape);
  EXPECT_EQ(SingularValueDecomposition({{}}, U, W, V), svd_detail::svdBadShape);
  EXPECT_EQ(SingularValueDecomposition({{1.0, 2.0}, {3.0}}, U, W, V), svd_detail::svdBadShape);
  EXPECT_TRUE(U.empty());

  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  // Unlike an abort, a non-finite cell still writes the outputs: the status is svdNotConverged,
  // but W has been resized to the 3 columns.
  for (double Bad : {NaN, Inf, -Inf}) {
    SCOPED_TRACE(Bad);
    TDouble2DArray A = FromRows({{1, 2, 3}, {4, Bad, 6}, {7, 8, 10}});
    EXPECT_EQ(SingularValueDecomposition(A, U, W, V), svd_detail::svdNotConverged);
    EXPECT_EQ(W.size(), 3u);
  }
}

}  // namespace
}  // namespace vexa
