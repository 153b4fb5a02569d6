// CalcCovar over widths and lengths that exercise every path of its product
// kernel (blocks of four columns, the columns left over, rows not a multiple
// of four) against a two-pass computation in long double.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "linalg/Vexa_matrix.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::TMathStateTest;

using CovarKernelTest = TMathStateTest;

/// Cols columns × Rows rows of fixed values with offsets and correlation.
std::vector<std::vector<double>> MakeColumns(int Cols, int Rows) {
  std::vector<std::vector<double>> X(static_cast<size_t>(Cols), std::vector<double>(static_cast<size_t>(Rows)));
  uint64_t State = 99;
  auto Next = [&State] {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(State >> 11) / 9007199254740992.0 - 0.5;
  };
  for (int r = 0; r < Rows; ++r) {
    const double Shared = Next();
    for (int c = 0; c < Cols; ++c) {
      X[static_cast<size_t>(c)][static_cast<size_t>(r)] = 1000.0 * (c + 1) + Next() + (c % 2 ? Shared : -Shared);
    }
  }
  return X;
}

/// Mode 0: Σxᵢxⱼ/(n − 1); 1: covariance; 2: correlation; 3: its square;
/// 4: Σ(xᵢ − xⱼ)²/(n − 1), about the exact means in long double.
long double Reference(const std::vector<std::vector<double>>& X, size_t i, size_t j, int Mode) {
  const size_t n = X[0].size();
  auto Mean = [&](size_t c) {
    long double s = 0;
    for (double v : X[c]) s += v;
    return s / static_cast<long double>(n);
  };
  auto Cov = [&](size_t a, size_t b) {
    const long double ma = Mean(a), mb = Mean(b);
    long double s = 0;
    for (size_t r = 0; r < n; ++r) s += (X[a][r] - ma) * (X[b][r] - mb);
    return s / static_cast<long double>(n - 1);
  };
  long double s = 0;
  switch (Mode) {
    case 0:
      for (size_t r = 0; r < n; ++r) s += static_cast<long double>(X[i][r]) * X[j][r];
      return s / static_cast<long double>(n - 1);
    case 1: return Cov(i, j);
    case 2: return Cov(i, j) / std::sqrt(Cov(i, i) * Cov(j, j));
    case 3: {
      const long double c = Cov(i, j) / std::sqrt(Cov(i, i) * Cov(j, j));
      return c * c;
    }
    default:
      for (size_t r = 0; r < n; ++r) s += (static_cast<long double>(X[i][r]) - X[j][r]) * (X[i][r] - X[j][r]);
      return s / static_cast<long double>(n - 1);
  }
}

TEST_F(CovarKernelTest, EveryBlockAndRemainderAgainstLongDouble) {
  for (int Cols : {1, 3, 4, 5, 8, 11}) {
    for (int Rows : {2, 7, 16, 33}) {
      const auto X = MakeColumns(Cols, Rows);
      TMatrix Data(nullptr), Cov(nullptr);
      Data.Resize(Cols, Rows);
      for (int c = 1; c <= Cols; ++c) {
        for (int r = 1; r <= Rows; ++r) {
          Data.SetElem(c, r, X[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)]);
        }
      }
      for (int Mode = 0; Mode <= 4; ++Mode) {
        Cov.Resize(Cols, Cols);
        ASSERT_TRUE(CalcCovar(&Data, &Cov, 0, 0, 0, 0, Mode));
        for (int i = 1; i <= Cols; ++i) {
          for (int j = 1; j <= Cols; ++j) {
            const auto Ref = static_cast<double>(Reference(X, static_cast<size_t>(i - 1), static_cast<size_t>(j - 1), Mode));
            // Mode 0 sums products of about 10⁷ with terms that cancel: its
            // error is relative to the products, not to the result.
            const double Scale = Mode == 0 ? 1e7 : std::max(1.0, std::fabs(Ref));
            EXPECT_NEAR(Cov.Elem(i, j), Ref, 1e-13 * Scale)
                << Cols << " × " << Rows << " mode " << Mode << " (" << i << ", " << j << ")";
            EXPECT_EQ(Cov.Elem(i, j), Cov.Elem(j, i)) << Cols << " × " << Rows << " mode " << Mode;
          }
        }
        if (Mode == 2 || Mode == 3) {
          for (int i = 1; i <= Cols; ++i) {
            EXPECT_EQ(Cov.Elem(i, i), 1.0) << Cols << " × " << Rows << " mode " << Mode;
          }
        }
      }
    }
  }
}

}  // namespace
