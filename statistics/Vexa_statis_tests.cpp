// Tests of variance, location and ranks: Bartlett, Levene, one-way analysis
// of variance, Friedman, Wilcoxon's signed-rank statistics and the binomial
// sign probability.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "analysis/Vexa_multivar.h"
#include "arrays/Vexa_openarrays.h"
#include "foundation/internal/Vexa_statcore.h"
#include "fundora/Vexa_univconst.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

/// Stand-in for ln 0 in Bartlett's statistic.
constexpr double kLnZero = -9999999.0;

double Chi2Upper(double x, int32_t df) {
  if (std::isnan(x)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (x <= 0.0) {
    return 1.0;
  }
  return statis_detail::RegIncGamma(0.5 * df, 0.5 * x).Q;
}

/// The sums of the one-way analysis of variance.
struct TAnovaSums {
  double SSBetween = 0, SSWithin = 0, SSTotal = 0;
  int32_t k = 0, N = 0;
};

/// The groups of the labels: a direct table of slots (label − lowest
/// label, unused slots empty) when the labels lie within a modest span, else
/// slots numbered by first appearance in a hash map. The sums of the
/// analysis of variance do not depend on the numbering.
class TGroupIndex {
public:
  explicit TGroupIndex(std::span<const int32_t> Labels) {
    if (Labels.empty()) {
      return;
    }
    int32_t Lo = Labels[0], Hi = Labels[0];
    for (const int32_t Label : Labels) {  // plain min/max: vectorised
      Lo = std::min(Lo, Label);
      Hi = std::max(Hi, Label);
    }
    const int64_t Span = int64_t{Hi} - int64_t{Lo} + 1;
    FLo = Lo;
    FDense = Span <= std::max<int64_t>(4096, static_cast<int64_t>(Labels.size()));
    if (FDense) {
      FSlots = static_cast<size_t>(Span);
    } else {
      for (const int32_t Label : Labels) {
        FMap.try_emplace(Label, FMap.size());
      }
      FSlots = FMap.size();
    }
  }
  /// Number of slots (at least the number of groups; unused ones get no
  /// value).
  size_t Slots() const { return FSlots; }
  /// Slot of a label that occurs among the labels.
  size_t operator()(int32_t Label) const { return FDense ? SlotOf(Label) : FMap.find(Label)->second; }

private:
  size_t SlotOf(int32_t Label) const { return static_cast<size_t>(int64_t{Label} - int64_t{FLo}); }
  int32_t FLo = 0;
  bool FDense = true;
  size_t FSlots = 0;
  std::unordered_map<int32_t, size_t> FMap;
};

/// Sums on values shifted by the first value so that a common offset does
/// not cancel the squares; Values[i] belongs to the group of Labels[i].
TAnovaSums AnovaSums(std::span<const double> Values, std::span<const int32_t> Labels, const TGroupIndex& Group) {
  const size_t Slots = Group.Slots();
  std::vector<double> Sum(Slots, 0.0);
  std::vector<double> Count(Slots, 0.0);
  const double Shift = Values.empty() ? 0.0 : Values[0];
  double T = 0.0;
  double Q = 0.0;
  for (size_t i = 0; i < Values.size(); ++i) {
    const double z = Values[i] - Shift;
    T += z;
    Q += z * z;
    const size_t g = Group(Labels[i]);
    Sum[g] += z;
    Count[g] += 1.0;
  }
  double G = 0.0;
  size_t k = 0;
  for (size_t g = 0; g < Slots; ++g) {
    if (Count[g] > 0.0) {
      G += Sum[g] * Sum[g] / Count[g];
      ++k;
    }
  }
  const double N = static_cast<double>(Values.size());
  TAnovaSums s;
  s.SSBetween = G - T * T / N;
  s.SSWithin = Q - G;
  s.SSTotal = Q - T * T / N;
  s.k = static_cast<int32_t>(k);
  s.N = static_cast<int32_t>(Values.size());
  return s;
}

/// F and its p-value from the sums; −3 when there is no variation at all.
double AnovaTest(const TAnovaSums& s, double& F) {
  const double MSBetween = s.SSBetween / (s.k - 1);
  const double MSWithin = s.SSWithin / (s.N - s.k);
  if (MSWithin != 0.0) {
    F = MSBetween / MSWithin;
    if (std::isnan(F)) {
      return F;
    }
    return F <= 0.0 ? 1.0 : statis_detail::FUpperReal(F, s.k - 1, s.N - s.k);
  }
  if (MSBetween != 0.0) {
    F = uc_MaxDouble;
    return 0.0;
  }
  F = 0.0;
  return -3.0;
}

/// The group-count checks of Anova1F and LeveneTest (k groups of N
/// values); 0 when the data can be used.
double AnovaChecks(size_t k, size_t N) {
  if (k < 2) {
    return -1.0;
  }
  if (k >= N) {
    return -2.0;
  }
  return 0.0;
}

}  // namespace

double BartlettTest(const TDouble2DArray& Groups, const TIntArray& Sizes, double& Chi2) {
  if (Groups.size() != Sizes.size()) {
    return -1.0;
  }
  if (Groups.size() < 2) {
    return -4.0;
  }
  for (size_t i = 0; i < Sizes.size(); ++i) {
    if (Sizes[i] < 6) {
      return -2.0;
    }
  }
  for (size_t i = 0; i < Sizes.size(); ++i) {
    if (static_cast<size_t>(Sizes[i]) > Groups[i].size()) {
      return -3.0;
    }
  }
  const auto k = static_cast<double>(Groups.size());
  double A = 0.0;
  double B = 0.0;
  double N = 0.0;
  double SumInv = 0.0;
  for (size_t i = 0; i < Groups.size(); ++i) {
    double Mean = 0.0;
    double Var = 0.0;
    MeanVarArray(Groups[i], 0, Sizes[i] - 1, Mean, Var);
    const double ni = Sizes[i];
    A += (ni - 1.0) * Var;
    B += (ni - 1.0) * (Var > 0.0 ? std::log(Var) : kLnZero);
    N += ni;
    SumInv += 1.0 / (ni - 1.0);
  }
  const double Pooled = A / (N - k);
  double x = (N - k) * (Pooled > 0.0 ? std::log(Pooled) : kLnZero) - B;
  const double C = 1.0 + (SumInv - 1.0 / (N - k)) / 3.0 / (k - 1.0);
  x /= C;
  Chi2 = x;
  return Chi2Upper(x, static_cast<int32_t>(Groups.size()) - 1);
}

double Anova1F(const TVector& Data, const TIntVector& Groups, double& SSBetween, double& SSWithin,
               double& SSTotal, int32_t& DfBetween, int32_t& DfWithin, int32_t& DfTotal, double& F) {
  if (Data.NrOfElem() != Groups.NrOfElem()) {
    return -4.0;
  }
  const TGroupIndex Index(Groups.Values());
  const TAnovaSums s = AnovaSums(Data.Values(), Groups.Values(), Index);
  const double Status = AnovaChecks(static_cast<size_t>(s.k), Data.Values().size());
  if (Status != 0.0) {
    return Status;
  }
  SSBetween = s.SSBetween;
  SSWithin = s.SSWithin;
  SSTotal = s.SSTotal;
  DfBetween = s.k - 1;
  DfWithin = s.N - s.k;
  DfTotal = s.N - 1;
  return AnovaTest(s, F);
}

double LeveneTest(const TVector& Data, const TIntVector& Groups, double& W) {
  if (Data.NrOfElem() != Groups.NrOfElem()) {
    return -4.0;
  }
  const TGroupIndex Index(Groups.Values());
  const size_t Slots = Index.Slots();
  const auto x = Data.Values();
  const auto Labels = Groups.Values();
  // Group means on shifted values, then the absolute deviations.
  const double Shift = x[0];
  std::vector<double> Sum(Slots, 0.0);
  std::vector<double> Count(Slots, 0.0);
  for (size_t i = 0; i < x.size(); ++i) {
    const size_t g = Index(Labels[i]);
    Sum[g] += x[i] - Shift;
    Count[g] += 1.0;
  }
  const auto k = static_cast<size_t>(std::count_if(Count.begin(), Count.end(), [](double c) { return c > 0.0; }));
  const double Status = AnovaChecks(k, x.size());
  if (Status != 0.0) {
    return Status;
  }
  std::vector<double> z(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const size_t g = Index(Labels[i]);
    z[i] = std::fabs((x[i] - Shift) - Sum[g] / Count[g]);
  }
  return AnovaTest(AnovaSums(z, Labels, Index), W);
}

double FriedmanTest(const TMatrix& Data, double& Q) {
  const int32_t k = Data.NrOfColumns();
  const int32_t n = Data.NrOfRows();
  if (k < 3 || n < 1) {
    return -1.0;
  }
  TVector Row(nullptr);
  Row.Resize(k);
  std::vector<double> R(static_cast<size_t>(k), 0.0);
  double Ties = 0.0;
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = 1; c <= k; ++c) {
      Row.SetElem(c, Data.Elem(c, r));
    }
    Ties += CalcRanks(&Row, &Row);
    for (int32_t c = 1; c <= k; ++c) {
      R[static_cast<size_t>(c - 1)] += Row.Elem(c);
    }
  }
  const double dn = n;
  const double dk = k;
  double SumSq = 0.0;
  for (double Rj : R) {
    SumSq += Rj * Rj;
  }
  double Stat = 12.0 * SumSq / (dn * dk * (dk + 1.0)) - 3.0 * dn * (dk + 1.0);
  if (Ties > 0.0) {
    const double Den = dn - Ties / ((dk * dk - 1.0) * dk);
    // Every row fully tied: no ranking information at all.
    Stat = Den > 0.0 ? Stat * dn / Den : 0.0;
  }
  Stat = std::max(Stat, 0.0);
  Q = Stat;
  return Chi2Upper(Stat, k - 1);
}

int32_t WilcoxonSignedRankTest(const TDoubleArray& x, const TDoubleArray& y, double alpha, bool OneSided,
                               double& MedianDiff, double& PosRankSum, double& LowerCrit, double& UpperCrit) {
  MedianDiff = 0.0;
  PosRankSum = 0.0;
  LowerCrit = 0.0;
  UpperCrit = 0.0;
  if (x.size() < 8 || y.size() < 8) {
    return -1;
  }
  if (x.size() != y.size()) {
    return -2;
  }
  if (!(alpha > 0.0 && alpha <= 1.0)) {
    return -3;
  }
  std::vector<double> Diff;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i] != y[i]) {
      Diff.push_back(x[i] - y[i]);
    }
  }
  const size_t m = Diff.size();
  // Mid-ranks of |d| (NaN differences rank last).
  std::vector<size_t> Order(m);
  for (size_t i = 0; i < m; ++i) {
    Order[i] = i;
  }
  const statcore_detail::TNaNLastLess Less;
  std::sort(Order.begin(), Order.end(),
            [&](size_t a, size_t b) { return Less(std::fabs(Diff[a]), std::fabs(Diff[b])); });
  double Sum = 0.0;
  for (size_t i = 0; i < m;) {
    size_t j = i + 1;
    const double Abs = std::fabs(Diff[Order[i]]);
    while (j < m && !Less(Abs, std::fabs(Diff[Order[j]])) && !Less(std::fabs(Diff[Order[j]]), Abs)) {
      ++j;
    }
    const double Rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2.0;
    for (size_t t = i; t < j; ++t) {
      if (Diff[Order[t]] > 0.0) {
        Sum += Rank;
      }
    }
    i = j;
  }
  PosRankSum = Sum;
  double Q1 = 0.0;
  double Q3 = 0.0;
  statcore_detail::Quartiles(Diff, Q1, MedianDiff, Q3);
  const int32_t mm = static_cast<int32_t>(std::min<size_t>(m, INT32_MAX));
  const int32_t T = WilcoxonSRQuantile(mm, alpha, !OneSided);
  const int64_t Total = int64_t{mm} * (int64_t{mm} + 1) / 2;
  LowerCrit = T;
  UpperCrit = static_cast<double>(Total - T);
  return 0;
}

double BinomSignTest(const TBoolArray& Signs, double q) {
  if (Signs.size() < 3) {
    return -1.0;
  }
  if (!(q >= 0.0 && q <= 1.0)) {
    return -2.0;
  }
  const auto n = static_cast<int64_t>(Signs.size());
  const auto k = static_cast<int64_t>(std::count(Signs.begin(), Signs.end(), true));
  if ((q == 0.0 && k > 0) || (q == 1.0 && k < n)) {
    return -3.0;
  }
  // Logarithms throughout, with 0·ln 0 = 0.
  const double dn = static_cast<double>(n);
  const double dk = static_cast<double>(k);
  const double LnC = statis_detail::LnGammaAcc(dn + 1.0) - statis_detail::LnGammaAcc(dk + 1.0) -
                     statis_detail::LnGammaAcc(dn - dk + 1.0);
  const double LnQ = k == 0 ? 0.0 : dk * std::log(q);
  const double LnR = n - k == 0 ? 0.0 : (dn - dk) * std::log1p(-q);
  return std::exp(LnC + LnQ + LnR);
}

}  // namespace vexa
