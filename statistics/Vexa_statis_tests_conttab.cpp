// Tests on contingency tables: Pearson's and Yates' χ², the exact 2 × 2
// probabilities and Fisher's test, the adjusted Rand index and
// Goodman–Kruskal's λ. Tables are [row][column].

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "fundora/Vexa_lnfactorial.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// P(χ² > x) on df degrees of freedom, straight from the upper tail (no
/// 1 − P cancellation for large x).
double Chi2Upper(double x, int32_t df) {
  if (std::isnan(x)) {
    return kNaN;
  }
  if (x <= 0.0) {
    return 1.0;
  }
  return statis_detail::RegIncGamma(0.5 * df, 0.5 * x).Q;
}

/// Rows and columns of a rectangular table; false when ragged or empty.
bool TableShape(const TInt2DArray& T, size_t& Rows, size_t& Cols) {
  Rows = T.size();
  if (Rows == 0) {
    return false;
  }
  Cols = T[0].size();
  for (const auto& Row : T) {
    if (Row.size() != Cols) {
      return false;
    }
  }
  return Cols > 0;
}

enum TMarginCheck { mcOk, mcNegative, mcMismatch };

/// Checks a table with margins: no negative count, every total the sum of
/// its cells (in 64 bits).
TMarginCheck CheckMargins(const TInt2DArray& T, size_t Rows, size_t Cols) {
  for (const auto& Row : T) {
    for (int32_t v : Row) {
      if (v < 0) {
        return mcNegative;
      }
    }
  }
  const size_t r = Rows - 1;
  const size_t c = Cols - 1;
  int64_t Grand = 0;
  for (size_t i = 0; i < r; ++i) {
    int64_t Sum = 0;
    for (size_t j = 0; j < c; ++j) {
      Sum += T[i][j];
    }
    if (Sum != T[i][c]) {
      return mcMismatch;
    }
    Grand += Sum;
  }
  for (size_t j = 0; j < c; ++j) {
    int64_t Sum = 0;
    for (size_t i = 0; i < r; ++i) {
      Sum += T[i][j];
    }
    if (Sum != T[r][j]) {
      return mcMismatch;
    }
  }
  return Grand == T[r][c] ? mcOk : mcMismatch;
}

/// Pairs among n items, n(n − 1)/2, in doubles.
double Pairs(double n) { return n * (n - 1.0) / 2.0; }

/// ln of the hypergeometric probability of [[a, b], [c, d]] (all ≥ 0,
/// sum ≤ kLnFactorialMax).
double LnProb2x2(int32_t a, int32_t b, int32_t c, int32_t d) {
  return LnFactorial(a + c) + LnFactorial(b + d) + LnFactorial(a + b) + LnFactorial(c + d) - LnFactorial(a) -
         LnFactorial(b) - LnFactorial(c) - LnFactorial(d) - LnFactorial(a + b + c + d);
}

/// Shape, sign and size checks of a plain 2 × 2 table.
int32_t Check2x2(const TInt2DArray& T) {
  if (T.size() != 2 || T[0].size() != 2 || T[1].size() != 2) {
    return -1;
  }
  if (T[0][0] < 0 || T[0][1] < 0 || T[1][0] < 0 || T[1][1] < 0) {
    return -3;
  }
  const int64_t N = int64_t{T[0][0]} + T[0][1] + T[1][0] + T[1][1];
  if (N > kLnFactorialMax) {
    return -2;
  }
  return 0;
}

}  // namespace

int32_t Chi2OfContTab(const TInt2DArray& Table, double& Chi2, double& p) {
  size_t Rows = 0;
  size_t Cols = 0;
  if (!TableShape(Table, Rows, Cols) || Rows < 3 || Cols < 3) {
    return -1;
  }
  if (CheckMargins(Table, Rows, Cols) != mcOk) {
    return -3;
  }
  const size_t r = Rows - 1;
  const size_t c = Cols - 1;
  const double N = Table[r][c];
  double Sum = 0.0;
  for (size_t i = 0; i < r; ++i) {
    for (size_t j = 0; j < c; ++j) {
      const double E = static_cast<double>(Table[i][c]) * static_cast<double>(Table[r][j]) / N;
      if (E > 0.0) {
        const double Dev = Table[i][j] - E;
        Sum += Dev * Dev / E;
      }
    }
  }
  Chi2 = Sum;
  p = Chi2Upper(Sum, static_cast<int32_t>((r - 1) * (c - 1)));
  return 0;
}

int32_t Chi2OfContTabYates(const TInt2DArray& Table, double& Chi2, double& p) {
  size_t Rows = 0;
  size_t Cols = 0;
  if (!TableShape(Table, Rows, Cols) || Rows != 3 || Cols != 3) {
    return -1;
  }
  if (CheckMargins(Table, Rows, Cols) != mcOk) {
    return -3;
  }
  const double a = Table[0][0];
  const double b = Table[0][1];
  const double c = Table[1][0];
  const double d = Table[1][1];
  const double N = Table[2][2];
  // The correction stops at 0: |ad − bc| below N/2 is no evidence at all.
  const double Corrected = std::max(0.0, std::fabs(a * d - b * c) - N / 2.0);
  const double Numerator = Corrected * Corrected * N;
  const double Product = static_cast<double>(Table[0][2]) * static_cast<double>(Table[1][2]) *
                         static_cast<double>(Table[2][0]) * static_cast<double>(Table[2][1]);
  if (Product == 0.0) {
    Chi2 = Numerator;
    return -2;
  }
  Chi2 = Numerator / Product;
  p = Chi2Upper(Chi2, 1);
  return 0;
}

int32_t Prob2x2Contingency(const TInt2DArray& Table, double& p) {
  const int32_t Status = Check2x2(Table);
  if (Status != 0) {
    return Status;
  }
  p = std::exp(LnProb2x2(Table[0][0], Table[0][1], Table[1][0], Table[1][1]));
  return 0;
}

int32_t FisherExactTest(const TInt2DArray& Table, double& pLeft, double& pRight, double& pTwoTailed) {
  const int32_t Status = Check2x2(Table);
  if (Status != 0) {
    return Status;
  }
  const int32_t a = Table[0][0];
  const int32_t Row1 = a + Table[0][1];
  const int32_t Row2 = Table[1][0] + Table[1][1];
  const int32_t Col1 = a + Table[1][0];
  // Every table with the observed margins, by its cell a.
  const int32_t aLow = std::max(0, Col1 - Row2);
  const int32_t aHigh = std::min(Row1, Col1);
  const double pObs = std::exp(LnProb2x2(a, Row1 - a, Col1 - a, Row2 - Col1 + a));
  // Mirrored tables have equal probabilities that differ in the last bits.
  const double Limit = pObs * (1.0 + 1e-7);
  double Left = 0.0;
  double Right = 0.0;
  double Two = 0.0;
  for (int32_t i = aLow; i <= aHigh; ++i) {
    const double pi = std::exp(LnProb2x2(i, Row1 - i, Col1 - i, Row2 - Col1 + i));
    if (i <= a) {
      Left += pi;
    }
    if (i >= a) {
      Right += pi;
    }
    if (pi <= Limit) {
      Two += pi;
    }
  }
  pLeft = std::min(Left, 1.0);
  pRight = std::min(Right, 1.0);
  pTwoTailed = std::min(Two, 1.0);
  return 0;
}

double AdjustedRandIx(const TInt2DArray& Table) {
  size_t Rows = 0;
  size_t Cols = 0;
  if (!TableShape(Table, Rows, Cols) || Rows < 2 || Cols < 2 || CheckMargins(Table, Rows, Cols) != mcOk) {
    return kNaN;
  }
  const size_t r = Rows - 1;
  const size_t c = Cols - 1;
  double a = 0.0;
  for (size_t i = 0; i < r; ++i) {
    for (size_t j = 0; j < c; ++j) {
      a += Pairs(Table[i][j]);
    }
  }
  double b = 0.0;
  for (size_t j = 0; j < c; ++j) {
    b += Pairs(Table[r][j]);
  }
  double cc = 0.0;
  for (size_t i = 0; i < r; ++i) {
    cc += Pairs(Table[i][c]);
  }
  const double Total = Pairs(Table[r][c]);
  if (Total == 0.0) {
    return 1.0;  // fewer than 2 items: the partitions cannot disagree
  }
  const double x = b * cc / Total;
  const double Denominator = (b + cc) / 2.0 - x;
  if (Denominator == 0.0) {
    return 1.0;  // both partitions trivial the same way (one cluster, or all singletons)
  }
  return (a - x) / Denominator;
}

int32_t Lambda(const TInt2DArray& Table, double& LambdaCR, double& LambdaRC) {
  size_t Rows = 0;
  size_t Cols = 0;
  if (!TableShape(Table, Rows, Cols) || Rows < 2 || Cols < 2) {
    return -1;
  }
  const TMarginCheck Check = CheckMargins(Table, Rows, Cols);
  if (Check == mcNegative) {
    return -2;
  }
  if (Check == mcMismatch) {
    return -1;
  }
  const size_t r = Rows - 1;
  const size_t c = Cols - 1;
  const double N = Table[r][c];
  double MaxColTotal = 0.0;
  for (size_t j = 0; j < c; ++j) {
    MaxColTotal = std::max(MaxColTotal, static_cast<double>(Table[r][j]));
  }
  double MaxRowTotal = 0.0;
  for (size_t i = 0; i < r; ++i) {
    MaxRowTotal = std::max(MaxRowTotal, static_cast<double>(Table[i][c]));
  }
  double ErrRows = 0.0;  // Σ over rows of (row total − row maximum)
  for (size_t i = 0; i < r; ++i) {
    int32_t Max = 0;
    for (size_t j = 0; j < c; ++j) {
      Max = std::max(Max, Table[i][j]);
    }
    ErrRows += static_cast<double>(Table[i][c]) - Max;
  }
  double ErrCols = 0.0;
  for (size_t j = 0; j < c; ++j) {
    int32_t Max = 0;
    for (size_t i = 0; i < r; ++i) {
      Max = std::max(Max, Table[i][j]);
    }
    ErrCols += static_cast<double>(Table[r][j]) - Max;
  }
  const double DenCR = N - MaxColTotal;
  const double DenRC = N - MaxRowTotal;
  // No error to reduce when one category holds everything: λ is 0.
  LambdaCR = DenCR == 0.0 ? 0.0 : (DenCR - ErrRows) / DenCR;
  LambdaRC = DenRC == 0.0 ? 0.0 : (DenRC - ErrCols) / DenRC;
  return 0;
}

}  // namespace vexa
