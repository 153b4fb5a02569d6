// Outlier and distribution-fit statistics: Grubbs' test, the
// Kolmogorov–Smirnov and Lilliefors distances from the normal distribution
// and the χ² comparison of two histograms.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "foundation/internal/Vexa_statcore.h"
#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

/// G and the 0-based position of the first element attaining it.
int32_t Grubbs(std::span<const double> x, double Mean, double Variance, double alpha, double& G) {
  // A zero or NaN standard deviation returns −1 with G = 0.
  const double s = std::sqrt(Variance);
  G = 0.0;
  if (!(s > 0.0)) {
    return -1;
  }
  double Max = -1.0;
  size_t Ix = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double d = std::fabs(x[i] - Mean);
    // The strict comparison keeps the first of several equally distant values.
    if (d > Max) {
      Max = d;
      Ix = i;
    }
  }
  G = Max / s;
  // G must strictly exceed the critical value for n and alpha. Otherwise −1 means no outlier.
  if (!(G > GrubbsCriticalValues(static_cast<int32_t>(x.size()), alpha, true))) {
    return -1;
  }
  return static_cast<int32_t>(Ix);
}

// The size is checked first: n ≤ 3 gives −2 even when alpha is also invalid. A bad alpha gives −1.
int32_t GrubbsChecks(size_t n, double alpha) {
  if (n <= 3) {
    return -2;
  }
  if (!(alpha > 0.0 && alpha < 1.0)) {
    return -1;
  }
  return 0;
}

/// D of sorted values.
double KSDistance(std::span<const double> x) {
  const size_t n = x.size();
  const double dn = static_cast<double>(n);
  double D = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double F = nDistriIntegral(x[i]);
    // The empirical distribution steps from i/n to (i + 1)/n at x[i]. Both sides of the step are
    // compared with F.
    const double Hi = std::fabs(static_cast<double>(i + 1) / dn - F);
    const double Lo = std::fabs(static_cast<double>(i) / dn - F);
    D = std::max({D, Hi, Lo});
    // A NaN value makes the whole distance NaN. After SortNaNLast such values come last.
    if (std::isnan(F)) {
      return F;
    }
  }
  return D;
}

// Clamps 64-bit sums and counts into the int32 outputs.
int32_t Saturate32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t GrubbsTest(const TDoubleArray& Data, double alpha, double& G, int32_t& OutlierIx) {
  const int32_t Status = GrubbsChecks(Data.size(), alpha);
  if (Status != 0) {
    return Status;
  }
  if (Data.size() > static_cast<size_t>(INT32_MAX)) {
    return -2;
  }
  double Mean = 0.0;
  double Var = 0.0;
  MeanVarArray(Data, 0, static_cast<int32_t>(Data.size()) - 1, Mean, Var);
  // OutlierIx is 0-based here, or −1. The return value 0 only means the inputs were accepted.
  OutlierIx = Grubbs(Data, Mean, Var, alpha, G);
  return 0;
}

int32_t GrubbsTest(const TVector& Data, double alpha, double& G, int32_t& OutlierIx) {
  const int32_t Status = GrubbsChecks(static_cast<size_t>(Data.NrOfElem()), alpha);
  if (Status != 0) {
    return Status;
  }
  double Mean = 0.0;
  double Var = 0.0;
  Data.MeanVar(0, 0, Mean, Var);
  const int32_t Ix = Grubbs(Data.Values(), Mean, Var, alpha, G);
  // Vectors report a 1-based position; −1 still means no outlier.
  OutlierIx = Ix < 0 ? -1 : Ix + 1;
  return 0;
}

double PerformKSNormalityTest(TDoubleArray& Data, bool Presorted) {
  if (!Presorted) {
    // The caller's array is sorted in place.
    statcore_detail::SortNaNLast(Data);
  }
  return KSDistance(Data);
}

double PerformKSNormalityTest(TVector& Data, bool Presorted) {
  std::vector<double> x(Data.Values().begin(), Data.Values().end());
  if (!Presorted) {
    statcore_detail::SortNaNLast(x);
    // The sorted values are written back only when sorting happened. A presorted vector is left as
    // it is.
    Data.WriteValues(1, x);
  }
  return KSDistance(x);
}

double PerformLillieforsTest(TDoubleArray& Data, bool Presorted) {
  if (!Data.empty() && Data.size() <= static_cast<size_t>(INT32_MAX)) {
    double Mean = 0.0;
    double Var = 0.0;
    MeanVarArray(Data, 0, static_cast<int32_t>(Data.size()) - 1, Mean, Var);
    // A zero spread is replaced by 1, so constant data become zeros rather than NaN.
    double s = std::sqrt(Var);
    if (s == 0.0) {
      s = 1.0;
    }
    // Data is standardised in place before the distance is taken.
    for (double& v : Data) {
      v = (v - Mean) / s;
    }
  }
  return PerformKSNormalityTest(Data, Presorted);
}

double PerformLillieforsTest(TVector& Data, bool Presorted) {
  double Mean = 0.0;
  double StdDev = 0.0;
  Data.Standardize(Mean, StdDev);
  return PerformKSNormalityTest(Data, Presorted);
}

int32_t PerformChi2DistComp(const TIntArray& Histo, const TIntArray& RefHisto, double& Chi2, double& p,
                            int32_t& Df, int32_t& Sum, int32_t& RefSum) {
  int64_t S1 = 0;
  int64_t S2 = 0;
  bool Negative = false;
  for (int32_t v : Histo) {
    S1 += v;
    Negative = Negative || v < 0;
  }
  for (int32_t v : RefHisto) {
    S2 += v;
    Negative = Negative || v < 0;
  }
  Sum = Saturate32(S1);
  RefSum = Saturate32(S2);
  // The checks are applied in order, each overwriting the last, so −4 beats −3, −3 beats −2 and −2
  // beats −1. Sum and RefSum are written even on failure.
  int32_t Status = 0;
  if (Histo.size() != RefHisto.size()) {
    Status = -1;
  }
  if (Histo.empty() || RefHisto.empty()) {
    Status = -2;
  }
  if (S1 == 0 || S2 == 0) {
    Status = -3;
  }
  if (Negative) {
    Status = -4;
  }
  if (Status != 0) {
    return Status;
  }
  // a and b rescale both histograms to a common total. Example: S1 = 100 and S2 = 400 give a = 2
  // and b = 0.5, so c = 10 against d = 40 deviates by 0.
  const double a = std::sqrt(static_cast<double>(S2) / static_cast<double>(S1));
  const double b = std::sqrt(static_cast<double>(S1) / static_cast<double>(S2));
  double x = 0.0;
  int64_t Bins = 0;
  double c = 0.0;
  double d = 0.0;
  const auto Close = [&] {
    const double Dev = a * c - b * d;
    x += Dev * Dev / d;  // d > 0: every pool holds a non-zero reference bin
    ++Bins;
    c = 0.0;
    d = 0.0;
  };
  for (size_t i = 0; i < Histo.size(); ++i) {
    c += Histo[i];
    d += RefHisto[i];
    // Bins are pooled until the reference count exceeds 5 and the next reference bin is non-zero.
    // The leftover pool is closed after the loop.
    if (d > 5.0 && i + 1 < RefHisto.size() && RefHisto[i + 1] != 0) {
      Close();
    }
  }
  if (c + d > 0.0) {
    Close();
  }
  Chi2 = x;
  // Df is the number of pools minus one. With a single pool there is nothing to compare, so p = 1.
  Df = Saturate32(Bins - 1);
  if (Df < 1) {
    p = 1.0;
  } else {
    p = statis_detail::RegIncGamma(0.5 * Df, 0.5 * x).Q;
  }
  return 0;
}

}  // namespace vexa
