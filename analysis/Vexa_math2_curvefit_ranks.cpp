// TCurveFit: rank correlations.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "analysis/internal/Vexa_curvefit_detail.h"
#include "foundation/Vexa_math1.h"
#include "statistics/Vexa_statis.h"

namespace vexa {

// Computes the pair counts once and caches them; KendallsTau and KruskalGamma both call it first,
// so the O(n²) pass over all pairs runs only while FKendallValid is false.
void TCurveFit::CountPairs() {
  if (FKendallValid) {
    return;
  }
  FKendallConcord = FKendallDiscord = FKendallTies1 = FKendallTies2 = 0;
  // With n ≤ 2, all four counts stay zero, so both KendallsTau and KruskalGamma return 0.
  if (FNumData > 2) {
    std::vector<double> x(static_cast<size_t>(FNumData)), y(x.size());
    for (int32_t i = 1; i <= FNumData; ++i) {
      x[static_cast<size_t>(i - 1)] = DataX(i);
      y[static_cast<size_t>(i - 1)] = DataY(i);
    }
    // 64-bit counters: the number of pairs passes 2³¹ from n = 65 537 on.
    int64_t C = 0, D = 0, T1 = 0, T2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      for (size_t j = i + 1; j < x.size(); ++j) {
        const double dx = x[i] - x[j], dy = y[i] - y[j];
        // The sign of dx·dy classifies the pair. For example, (1,2) and (3,5) give dx = −2 and dy
        // = −3, so f = 6 and the pair is concordant. When f is 0, a pair tied only in y counts in
        // T1, a pair tied only in x counts in T2, and a pair tied in both counts in neither.
        const double f = dx * dy;
        if (f > 0) {
          ++C;
        } else if (f < 0) {
          ++D;
        } else {
          T1 += dx != 0 ? 1 : 0;
          T2 += dy != 0 ? 1 : 0;
        }
      }
    }
    FKendallConcord = C;
    FKendallDiscord = D;
    FKendallTies1 = T1;
    FKendallTies2 = T2;
  }
  FKendallValid = true;
}

double TCurveFit::KendallsTau(double& p) {
  CountPairs();
  const auto CD = static_cast<double>(FKendallConcord + FKendallDiscord);
  // q is the tie-corrected (tau-b) denominator √((C+D+T1)(C+D+T2)). It is zero when no pair
  // differs in x or none differs in y, and then tau and p are reported as 0.
  const double q = std::sqrt((CD + static_cast<double>(FKendallTies1)) * (CD + static_cast<double>(FKendallTies2)));
  if (q == 0.0) {
    p = 0.0;
    return 0.0;
  }
  const double n = FNumData;
  const double Tau = static_cast<double>(FKendallConcord - FKendallDiscord) / q;
  // Sigma is the normal-approximation standard deviation of tau without association; n = 10 gives
  // √(50/810) ≈ 0.248. Dividing z = Tau/Sigma by √2 turns it into an erf argument, so p is a
  // two-sided tail.
  const double Sigma = std::sqrt((4.0 * n + 10.0) / (9.0 * n * (n - 1.0)));
  p = 1.0 - ErfApprox(std::fabs(Tau / Sigma) / std::sqrt(2.0));
  return Tau;
}

double TCurveFit::KruskalGamma() {
  CountPairs();
  const int64_t CD = FKendallConcord + FKendallDiscord;
  // Gamma ignores every tie: C = 6 and D = 2 give 4/8 = 0.5.
  return CD == 0 ? 0.0 : static_cast<double>(FKendallConcord - FKendallDiscord) / static_cast<double>(CD);
}

namespace {

/// Mid-ranks (1-based) of the values, in their order, and the tie term
/// Σ t(t² − 1)/12 over the groups of t equal values.
std::vector<double> MidRanks(const std::vector<double>& v, double& TieTerm) {
  const size_t n = v.size();
  std::vector<size_t> Order(n);
  for (size_t i = 0; i < n; ++i) {
    Order[i] = i;
  }
  // Sorts indices rather than values, so each mid-rank can be written back to its original
  // position.
  std::sort(Order.begin(), Order.end(), [&v](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> Ranks(n);
  TieTerm = 0.0;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j + 1 < n && v[Order[j + 1]] == v[Order[i]]) {
      ++j;
    }
    // For example, v = {5,3,3,8} sorts to indices 1,2,0,3. The group at sorted places 0..1 gets
    // rank (0+1)/2 + 1 = 1.5 and adds 2·3/12 = 0.5 to TieTerm; the values 5 and 8 get ranks 3 and
    // 4.
    const double Rank = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;
    for (size_t k = i; k <= j; ++k) {
      Ranks[Order[k]] = Rank;
    }
    const auto t = static_cast<double>(j - i + 1);
    TieTerm += t * (t * t - 1.0) / 12.0;
    i = j + 1;
  }
  return Ranks;
}

}  // namespace

double TCurveFit::SpearmanRankCorr() const {
  if (FNumData < 3) {
    return 0.0;
  }
  std::vector<double> x(static_cast<size_t>(FNumData)), y(x.size());
  for (int32_t i = 1; i <= FNumData; ++i) {
    x[static_cast<size_t>(i - 1)] = DataX(i);
    y[static_cast<size_t>(i - 1)] = DataY(i);
  }
  double Tx = 0.0, Ty = 0.0;
  const std::vector<double> Rx = MidRanks(x, Tx);
  const std::vector<double> Ry = MidRanks(y, Ty);
  TKahanSum D(nullptr);
  for (size_t i = 0; i < Rx.size(); ++i) {
    D.Add((Rx[i] - Ry[i]) * (Rx[i] - Ry[i]));
  }
  const double n = FNumData;
  const double t = n * (n * n - 1.0);
  // Without ties, the classic 1 − 6ΣD²/(n³−n) applies.
  if (Tx == 0.0 && Ty == 0.0) {
    return 1.0 - 6.0 * D.Sum / t;
  }
  // The tie term equals n(n²−1)/12 only when all values of that variable are equal, which would
  // make the denominator below zero.
  if (t == 12.0 * Tx || t == 12.0 * Ty) {
    return 0.0;
  }
  // The tie-corrected Spearman form, with each tie term entering both the numerator and its own
  // factor of the denominator.
  return (t - 6.0 * (D.Sum + Tx + Ty)) / std::sqrt((t - 12.0 * Tx) * (t - 12.0 * Ty));
}

}  // namespace vexa
