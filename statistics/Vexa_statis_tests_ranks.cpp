// Two-sample tests on ranks and medians: Mann–Whitney's U, Siegel–Tukey's
// test of dispersion and the median test.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

bool AllFinite(std::span<const double> x) {
  return std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
}

/// The pooled sample (sample 1 first) and the order of its positions.
struct TPooled {
  std::vector<double> Values;
  std::vector<size_t> Order;  // positions by ascending value
};

TPooled Pool(std::span<const double> x1, std::span<const double> x2) {
  TPooled P;
  P.Values.reserve(x1.size() + x2.size());
  P.Values.insert(P.Values.end(), x1.begin(), x1.end());
  P.Values.insert(P.Values.end(), x2.begin(), x2.end());
  P.Order.resize(P.Values.size());
  std::iota(P.Order.begin(), P.Order.end(), size_t{0});
  std::stable_sort(P.Order.begin(), P.Order.end(),
                   [&](size_t a, size_t b) { return P.Values[a] < P.Values[b]; });
  return P;
}

/// U of sample 1 from the pooled ranks Rank (indexed like Values, first n1
/// from sample 1) and its p-value: the exact null distribution when both
/// samples have at most 50 values and no ties, else the normal
/// approximation with the tie and continuity corrections. Ties: Σ(t³ − t)
/// over the groups of equal ranks. −2 when the normal σ is 0.
double UTest(const std::vector<double>& Rank, size_t n1, size_t n2, double TieSum, bool OneSided, double& U) {
  double R1 = 0.0;
  for (size_t i = 0; i < n1; ++i) {
    R1 += Rank[i];
  }
  const double d1 = static_cast<double>(n1);
  const double d2 = static_cast<double>(n2);
  const double u = R1 - d1 * (d1 + 1.0) / 2.0;
  const double Mu = d1 * d2 / 2.0;
  double Tail = 0.0;
  if (n1 <= 50 && n2 <= 50 && TieSum == 0.0) {
    // P(U ≤ u) below the centre, P(U ≥ u) = P(U ≤ n1·n2 − u) above it.
    const int32_t Ui = static_cast<int32_t>(std::lround(u));
    const int32_t Prod = static_cast<int32_t>(n1 * n2);
    Tail = UDistriIntegral(static_cast<int32_t>(n1), static_cast<int32_t>(n2), u <= Mu ? Ui : Prod - Ui);
  } else {
    const double N = d1 + d2;
    const double Var = d1 * d2 / 12.0 * ((N + 1.0) - TieSum / (N * (N - 1.0)));
    if (!(Var > 0.0)) {
      return -2.0;
    }
    const double z = (std::fabs(u - Mu) - 0.5) / std::sqrt(Var);
    Tail = statis_detail::NormalLowerAcc(-z);
  }
  U = u;
  return OneSided ? Tail : std::min(1.0, 2.0 * Tail);
}

/// Mid-ranks of the pooled values by the rank of each sorted position
/// (PosRank[k] for the k-th smallest); Σ(t³ − t) of the tied groups.
double TiedRanks(const TPooled& P, const std::vector<double>& PosRank, std::vector<double>& Rank) {
  const size_t N = P.Values.size();
  Rank.assign(N, 0.0);
  double TieSum = 0.0;
  size_t k = 0;
  while (k < N) {
    size_t e = k + 1;
    while (e < N && P.Values[P.Order[e]] == P.Values[P.Order[k]]) {
      ++e;
    }
    double Sum = 0.0;
    for (size_t j = k; j < e; ++j) {
      Sum += PosRank[j];
    }
    const double Mean = Sum / static_cast<double>(e - k);
    for (size_t j = k; j < e; ++j) {
      Rank[P.Order[j]] = Mean;
    }
    const double t = static_cast<double>(e - k);
    TieSum += t * t * t - t;
    k = e;
  }
  return TieSum;
}

double CheckSamples(std::span<const double> x1, std::span<const double> x2) {
  if (x1.size() < 2 || x2.size() < 2) {
    return -1.0;
  }
  if (!AllFinite(x1) || !AllFinite(x2)) {
    return -3.0;
  }
  return 0.0;
}

}  // namespace

double PerformMannWhitneyUTest(const TDoubleArray& Data1, const TDoubleArray& Data2, bool OneSided, double& U) {
  const double Check = CheckSamples(Data1, Data2);
  if (Check != 0.0) {
    return Check;
  }
  const TPooled P = Pool(Data1, Data2);
  std::vector<double> PosRank(P.Values.size());
  for (size_t k = 0; k < PosRank.size(); ++k) {
    PosRank[k] = static_cast<double>(k + 1);
  }
  std::vector<double> Rank;
  const double TieSum = TiedRanks(P, PosRank, Rank);
  return UTest(Rank, Data1.size(), Data2.size(), TieSum, OneSided, U);
}

double PerformMannWhitneyUTest(const TVector& Data1, const TVector& Data2, bool OneSided, double& U) {
  const TDoubleArray x(Data1.Values().begin(), Data1.Values().end());
  const TDoubleArray y(Data2.Values().begin(), Data2.Values().end());
  return PerformMannWhitneyUTest(x, y, OneSided, U);
}

double PerformSiegelTukeyTest(const TDoubleArray& Data1, const TDoubleArray& Data2, double& U) {
  const double Check = CheckSamples(Data1, Data2);
  if (Check != 0.0) {
    return Check;
  }
  const TPooled P = Pool(Data1, Data2);
  const size_t N = P.Values.size();
  // Siegel–Tukey ranks from the ends inwards: 1 to the smallest, 2 and 3 to
  // the two largest, 4 and 5 to the next two smallest, and so on.
  std::vector<double> PosRank(N);
  size_t Lo = 0, Hi = N;  // unranked positions [Lo, Hi)
  size_t Next = 1;
  bool FromLow = true;
  size_t Take = 1;
  while (Lo < Hi) {
    for (size_t t = 0; t < Take && Lo < Hi; ++t) {
      if (FromLow) {
        PosRank[Lo++] = static_cast<double>(Next++);
      } else {
        PosRank[--Hi] = static_cast<double>(Next++);
      }
    }
    FromLow = !FromLow;
    Take = 2;
  }
  std::vector<double> Rank;
  const double TieSum = TiedRanks(P, PosRank, Rank);
  return UTest(Rank, Data1.size(), Data2.size(), TieSum, false, U);
}

int32_t MedianTest(const TDoubleArray& Sample1, const TDoubleArray& Sample2, double& Chi2, double& p,
                   double& Chi2Yates, double& pYates, double& pFisher) {
  if (Sample1.empty() || Sample2.empty()) {
    return -1;
  }
  if (!AllFinite(Sample1) || !AllFinite(Sample2)) {
    return -3;
  }
  const size_t N = Sample1.size() + Sample2.size();
  if (N > INT32_MAX) {
    return -1;
  }
  const auto Rows = static_cast<int32_t>(N);
  TDataTable Table(nullptr);
  Table.Resize(3, Rows);
  TDoubleArray Values(Sample1.begin(), Sample1.end());
  Values.insert(Values.end(), Sample2.begin(), Sample2.end());
  TDoubleArray Group(N, 2.0);
  std::fill_n(Group.begin(), Sample1.size(), 1.0);
  Table.CopyDataColumnFromArray(1, Values);
  Table.CopyDataColumnFromArray(2, Group);
  double Q1 = 0.0, Median = 0.0, Q3 = 0.0;
  int32_t NumData = 0;
  Table.QuartilesOfNumCells(1, 1, 1, Rows, Q1, Median, Q3, NumData);
  TDoubleArray Side(N);
  for (size_t i = 0; i < N; ++i) {
    Side[i] = Values[i] > Median ? 1.0 : 2.0;
  }
  Table.CopyDataColumnFromArray(3, Side);
  Table.SetMScaleType(2, stOrdinal);
  Table.SetMScaleType(3, stOrdinal);
  // Both samples present and the minimum never above the median: always
  // 2 × 2 categories with margins ([sample][side]).
  TInt2DArray Cont;
  Table.CreateContingencyTable(2, 3, 1, Rows, Cont);
  if (Cont.size() != 3 || Cont[0].size() != 3 || Cont[1].size() != 3) {
    return -1;
  }

  double c = 0.0, pc = 0.0;
  Chi2OfContTab(Cont, c, pc);
  double cy = 0.0, py = 0.0;
  int32_t Status = 0;
  if (Chi2OfContTabYates(Cont, cy, py) != 0) {
    cy = 0.0;
    py = 0.0;
    Status = -2;
  }
  const TInt2DArray Core = {{Cont[0][0], Cont[0][1]}, {Cont[1][0], Cont[1][1]}};
  double pl = 0.0, pr = 0.0, pf = 0.0;
  const bool FisherDone = FisherExactTest(Core, pl, pr, pf) == 0;
  Chi2 = c;
  p = pc;
  Chi2Yates = cy;
  pYates = py;
  pFisher = FisherDone ? pf : -1.0;
  return Status;
}

}  // namespace vexa
