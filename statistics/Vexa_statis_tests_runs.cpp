// Runs tests: the exact distribution of the number of runs, the
// Wald–Wolfowitz test of a two-valued sequence and of values dichotomised at
// their median.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fundora/Vexa_dstruct.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

/// ln C(n, k); −∞ (a zero coefficient) for invalid arguments.
double LnChoose(int64_t n, int64_t k) {
  // An impossible choice (negative n or k, or k above n) yields −∞, so the exp() terms in
  // ExactRunsTest that use it become exactly 0 instead of needing their own range checks.
  if (n < 0 || k < 0 || k > n) {
    return -std::numeric_limits<double>::infinity();
  }
  const auto dn = static_cast<double>(n);
  const auto dk = static_cast<double>(k);
  // Works through ln Γ so that large counts do not overflow factorials, e.g. C(50, 25) ≈ 1.26·10¹⁴
  // comes back as its logarithm.
  return statis_detail::LnGammaAcc(dn + 1.0) - statis_detail::LnGammaAcc(dk + 1.0) -
         statis_detail::LnGammaAcc(dn - dk + 1.0);
}

/// Counts of a two-valued sequence given by Bit(i), i = 0 … n − 1.
template <class TBit>
bool RunsOfSequence(int64_t n, TBit&& Bit, double& p) {
  int64_t n1 = 0;
  // A non-empty sequence has at least one run, and each change of value starts a new one: 1, 1, 0,
  // 1 gives Runs = 3, n1 = 3, n2 = 1.
  int64_t Runs = 1;
  bool Prev = false;
  for (int64_t i = 0; i < n; ++i) {
    const bool b = Bit(i);
    n1 += b ? 1 : 0;
    if (i > 0 && b != Prev) {
      ++Runs;
    }
    Prev = b;
  }
  const int64_t n2 = n - n1;
  if (n1 <= 25 && n2 <= 25) {
    // ExactRunsTest returns P(R ≤ Runs), the lower tail only, so in this branch only too few runs
    // can give a p below 0.05.
    p = ExactRunsTest(static_cast<int32_t>(n1), static_cast<int32_t>(n2), static_cast<int32_t>(Runs));
    return p < 0.05;
  }
  const auto a = static_cast<double>(n1);
  const auto b = static_cast<double>(n2);
  // Mean and spread of the run count under random order, e.g. a = b = 30 gives Mu = 2·900/60 + 1 =
  // 31.
  const double Mu = 2.0 * a * b / (a + b) + 1.0;
  const double Sigma = std::sqrt(2.0 * a * b * (2.0 * a * b - a - b) / ((a + b) * (a + b) * (a + b - 1.0)));
  // Sigma is 0 when one of the counts is 0 (every value on the same side); here p is set to 0 and
  // true is returned.
  if (Sigma == 0.0) {
    p = 0.0;
    return true;
  }
  const double z = (static_cast<double>(Runs) - Mu) / Sigma;
  // The tail on the side of z, without 1 − Φ cancellation.
  p = nDistriIntegral(-std::fabs(z));
  return p < 0.05;
}

bool RunsAboveMedian(std::span<const double> x, double Median, double& p) {
  // Values equal to the median count as not above it.
  return RunsOfSequence(static_cast<int64_t>(x.size()),
                        [&](int64_t i) { return x[static_cast<size_t>(i)] > Median; }, p);
}

}  // namespace

double ExactRunsTest(int32_t n1, int32_t n2, int32_t Runs) {
  if (n1 < 0 || n2 < 0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The run distribution is symmetric in the two counts, so the smaller one is put into n1, which
  // bounds the loop below by 2·n1 + 1.
  if (n1 > n2) {
    std::swap(n1, n2);
  }
  if (n1 == 0) {
    return Runs >= 1 ? 1.0 : 0.0;  // a single run, whatever the order
  }
  const int64_t a = n1;
  const int64_t b = n2;
  const double LnTotal = LnChoose(a + b, a);
  // At most 2·n1 + 1 runs; further terms are 0.
  const int64_t Last = std::min<int64_t>(Runs, 2 * a + 1);
  double Sum = 0.0;
  // Sums P(R = r) from r = 2 to Runs: 2·C(a−1, s−1)·C(b−1, s−1) for r = 2s, two mixed terms for r
  // = 2s − 1. For a = b = 2 and Runs = 2: 2·1·1/C(4, 2) = 1/3.
  for (int64_t r = 2; r <= Last; ++r) {
    if (r % 2 == 0) {
      const int64_t s = r / 2;
      Sum += std::exp(std::log(2.0) + LnChoose(a - 1, s - 1) + LnChoose(b - 1, s - 1) - LnTotal);
    } else {
      const int64_t s = (r + 1) / 2;
      Sum += std::exp(LnChoose(a - 1, s - 1) + LnChoose(b - 1, s - 2) - LnTotal);
      Sum += std::exp(LnChoose(a - 1, s - 2) + LnChoose(b - 1, s - 1) - LnTotal);
    }
  }
  // Rounding in the exp() terms can push the sum slightly above 1.
  return std::min(Sum, 1.0);
}

bool RunsTest(const TBoolArray& Bits, double& p) {
  return RunsOfSequence(static_cast<int64_t>(Bits.size()), [&](int64_t i) { return Bits[static_cast<size_t>(i)]; },
                        p);
}

bool RunsTest(const TBitFld& Bits, double& p) {
  return RunsOfSequence(Bits.Size(), [&](int64_t i) { return Bits.GetBit(static_cast<int32_t>(i)); }, p);
}

bool RunsTestSerial(const TVector& Data, double& p) {
  double Q1 = 0.0;
  double Q2 = 0.0;
  double Q3 = 0.0;
  // An empty vector or a failed quartile computation reports p = −1.
  if (Data.NrOfElem() < 1 || !Data.Quartiles(0, 0, Q1, Q2, Q3)) {
    p = -1.0;
    return false;
  }
  return RunsAboveMedian(Data.Values(), Q2, p);
}

bool RunsTestSerial(const TDoubleArray& Data, double& p) {
  double Median = 0.0;
  // The size check keeps size() − 1 within the int32_t index range of PercentileOfArray.
  if (Data.size() > static_cast<size_t>(INT32_MAX) ||
      PercentileOfArray(Data, 50.0, 0, static_cast<int32_t>(Data.size()) - 1, Median) != 0) {
    p = -1.0;
    return false;
  }
  return RunsAboveMedian(Data, Median, p);
}

}  // namespace vexa
