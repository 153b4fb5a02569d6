// Critical values and p-values: Kolmogorov–Smirnov, Lilliefors, Dean–Dixon,
// Grubbs, Durbin–Watson and the Wilcoxon signed-rank statistic.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "platform/Vexa_intmath.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_tables.h"

namespace vexa {

namespace {

// Returned by KSPValue and LillieforsPValue for a NaN statistic, so a NaN passes through instead
// of becoming a probability.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Levels above 4 are rejected because kKSTable and kKSAsymptotic have five columns and the level
// indexes them directly.
bool LevelValid(TSignifLevel level) { return static_cast<int>(level) <= 4; }

/// Kolmogorov–Smirnov critical values for n = 1 … 20 (rows) and the levels
/// Dot20 … Dot01 (columns).
constexpr double kKSTable[20][5] = {
    {0.900, 0.925, 0.950, 0.975, 0.995}, {0.684, 0.726, 0.776, 0.842, 0.929}, {0.565, 0.597, 0.642, 0.708, 0.828},
    {0.494, 0.525, 0.564, 0.624, 0.733}, {0.446, 0.474, 0.510, 0.565, 0.669}, {0.410, 0.436, 0.470, 0.521, 0.618},
    {0.381, 0.405, 0.438, 0.486, 0.577}, {0.358, 0.381, 0.411, 0.457, 0.543}, {0.339, 0.360, 0.388, 0.432, 0.514},
    {0.322, 0.342, 0.368, 0.410, 0.490}, {0.307, 0.326, 0.352, 0.391, 0.468}, {0.295, 0.313, 0.338, 0.375, 0.450},
    {0.284, 0.302, 0.325, 0.361, 0.433}, {0.274, 0.292, 0.314, 0.349, 0.418}, {0.266, 0.283, 0.304, 0.338, 0.404},
    {0.258, 0.274, 0.295, 0.328, 0.392}, {0.250, 0.266, 0.286, 0.318, 0.381}, {0.244, 0.259, 0.278, 0.309, 0.371},
    {0.237, 0.252, 0.272, 0.301, 0.363}, {0.231, 0.246, 0.264, 0.294, 0.356}};
// Used only for n > 20, divided by √n; for n = 25 the column 3 value gives 1.358/5 = 0.2716.
constexpr double kKSAsymptotic[5] = {1.073, 1.138, 1.224, 1.358, 1.628};

// ---------------------------------------------- Marsaglia–Tsang–Wang

/// C = A·B for m × m matrices stored by rows.
void MatMul(const std::vector<double>& A, const std::vector<double>& B, std::vector<double>& C, size_t m) {
  // C must be a third buffer, since it is written while A and B are still being read; MatPower
  // therefore alternates V and Scratch.
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < m; ++j) {
      double s = 0.0;
      for (size_t k = 0; k < m; ++k) {
        s += A[i * m + k] * B[k * m + j];
      }
      C[i * m + j] = s;
    }
  }
}

/// V = Aⁿ with decimal exponent eV, by recursive squaring; the centre
/// element is kept below 1e140.
void MatPower(const std::vector<double>& A, std::vector<double>& V, int& eV, size_t m, int n,
              std::vector<double>& Scratch) {
  // The true power is V·10^eV. n must be at least 1: n = 0 would halve to 0 forever. KSPValue only
  // calls this with n > 0.
  if (n == 1) {
    V = A;
    eV = 0;
    return;
  }
  // A^(n/2) squared gives A^(n − n%2), and an odd n takes one more factor A, whose exponent is 0,
  // so the exponent is 2·eV either way. For example, n = 5 goes A² → A⁴ → A⁵.
  MatPower(A, V, eV, m, n / 2, Scratch);
  MatMul(V, V, Scratch, m);
  int eB = 2 * eV;
  if (n % 2 == 0) {
    V.swap(Scratch);
  } else {
    MatMul(A, Scratch, V, m);
  }
  eV = eB;
  // Scaling down whenever the centre element passes 1e140 keeps the next squaring from
  // overflowing; the scale is kept in eV.
  if (V[(m / 2) * m + m / 2] > 1e140) {
    for (double& v : V) {
      v *= 1e-140;
    }
    eV += 140;
  }
}

/// P(Dₙ < d) by the exact matrix method.
double KSMatrixCdf(int32_t n, double d) {
  // For n = 10 and d = 0.25, n·d = 2.5, which gives k = 3, a 5 × 5 matrix and h = 0.5; h always
  // lies in (0, 1].
  const int32_t k = TruncToInt32(n * d) + 1;
  const size_t m = static_cast<size_t>(2 * k - 1);
  const double h = k - n * d;
  std::vector<double> H(m * m, 0.0);
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < m; ++j) {
      // Ones on and below the first superdiagonal. The first column and last row are then reduced
      // by powers of h, and the corner gets (2h − 1)^m only when h > 0.5.
      if (i + 1 >= j) {
        H[i * m + j] = 1.0;
      }
    }
  }
  for (size_t i = 0; i < m; ++i) {
    H[i * m] -= std::pow(h, static_cast<double>(i + 1));
    H[(m - 1) * m + i] -= std::pow(h, static_cast<double>(m - i));
  }
  if (2.0 * h - 1.0 > 0.0) {
    H[(m - 1) * m] += std::pow(2.0 * h - 1.0, static_cast<double>(m));
  }
  // Each element on or below the diagonal is divided by (i − j + 1)!, one factor g at a time.
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < m; ++j) {
      if (i + 1 > j) {
        for (size_t g = 1; g <= i + 1 - j; ++g) {
          H[i * m + j] /= static_cast<double>(g);
        }
      }
    }
  }
  std::vector<double> Q(m * m), Scratch(m * m);
  int eQ = 0;
  MatPower(H, Q, eQ, m, n, Scratch);
  // The centre element of Hⁿ is multiplied by n!/nⁿ one factor i/n at a time. Small values are
  // pushed back up by 1e140 into eQ, so s does not underflow.
  const size_t kk = static_cast<size_t>(k - 1);
  double s = Q[kk * m + kk];
  for (int32_t i = 1; i <= n; ++i) {
    s = s * i / n;
    if (s < 1e-140) {
      s *= 1e140;
      eQ -= 140;
    }
  }
  return s * std::pow(10.0, eQ);
}

/// P(Dₙ < d) by the asymptotic series of Pelz and Good (1976) to 1/n^(3/2).
double KSPelzGoodCdf(int32_t n, double x) {
  constexpr int JMax = 20;
  constexpr double Eps = 1e-10;
  constexpr double C = 2.506628274631001;   // √(2π)
  constexpr double C2 = 1.2533141373155001;  // √(π/2)
  constexpr double Pi2 = std::numbers::pi * std::numbers::pi;
  constexpr double Pi4 = Pi2 * Pi2;
  const double dn = n;
  const double RootN = std::sqrt(dn);
  const double z = RootN * x;
  const double z2 = z * z;
  const double z4 = z2 * z2;
  const double z6 = z4 * z2;
  const double w = Pi2 / (2.0 * z2);
  double Sum = 0.0;
  double Term = 1.0;
  // Term starts at 1 so each series runs at least once. A series ends when its term falls below
  // Eps times the sum, or after JMax + 1 terms. This first sum is √(2π)/z Σ exp(−(2j+1)²π²/(8z²)),
  // the limiting Kolmogorov distribution at z = √n·d; the later sums add corrections in powers of
  // 1/√n.
  for (int j = 0; j <= JMax && Term > Eps * Sum; ++j) {
    const double ti = j + 0.5;
    Term = std::exp(-ti * ti * w);
    Sum += Term;
  }
  Sum *= C / z;
  double Tom = 0.0;
  Term = 1.0;
  for (int j = 0; j <= JMax && std::fabs(Term) > Eps * std::fabs(Tom); ++j) {
    const double ti = j + 0.5;
    Term = (Pi2 * ti * ti - z2) * std::exp(-Pi2 * ti * ti / (2.0 * z2));
    Tom += Term;
  }
  Sum += Tom * C2 / (RootN * 3.0 * z4);
  Tom = 0.0;
  Term = 1.0;
  for (int j = 0; j <= JMax && std::fabs(Term) > Eps * std::fabs(Tom); ++j) {
    const double ti = j + 0.5;
    Term = 6.0 * z6 + 2.0 * z4 + Pi2 * (2.0 * z4 - 5.0 * z2) * ti * ti + Pi4 * (1.0 - 2.0 * z2) * ti * ti * ti * ti;
    Term *= std::exp(-Pi2 * ti * ti / (2.0 * z2));
    Tom += Term;
  }
  Sum += Tom * C2 / (dn * 36.0 * z * z6);
  Tom = 0.0;
  Term = 1.0;
  for (int j = 1; j <= JMax && Term > Eps * Tom; ++j) {
    const double ti = j;
    Term = Pi2 * ti * ti * std::exp(-Pi2 * ti * ti / (2.0 * z2));
    Tom += Term;
  }
  Sum -= Tom * C2 / (dn * 18.0 * z * z2);
  Tom = 0.0;
  Term = 1.0;
  for (int j = 0; j <= JMax && std::fabs(Term) > Eps * std::fabs(Tom); ++j) {
    double ti = j + 0.5;
    ti = ti * ti;
    Term = -30.0 * z6 - 90.0 * z6 * z2 + Pi2 * (135.0 * z4 - 96.0 * z6) * ti + Pi4 * (212.0 * z4 - 60.0 * z2) * ti * ti +
           Pi2 * Pi4 * ti * ti * ti * (5.0 - 30.0 * z2);
    Term *= std::exp(-ti * Pi2 / (2.0 * z2));
    Tom += Term;
  }
  Sum += Tom * C2 / (RootN * dn * 3240.0 * z4 * z6);
  Tom = 0.0;
  Term = 1.0;
  for (int j = 1; j <= JMax && std::fabs(Term) > Eps * std::fabs(Tom); ++j) {
    const double ti = static_cast<double>(j) * j;
    Term = (3.0 * Pi2 * ti * z2 - Pi4 * ti * ti) * std::exp(-Pi2 * ti / (2.0 * z2));
    Tom += Term;
  }
  Sum += Tom * C2 / (RootN * dn * 108.0 * z6);
  return Sum;
}

}  // namespace

double KolmogSmir1SampleTestStat(int32_t n, TSignifLevel level) {
  if (n <= 0 || !LevelValid(level)) {
    return -1.0;
  }
  if (n <= 20) {
    return kKSTable[n - 1][level];
  }
  return kKSAsymptotic[level] / std::sqrt(static_cast<double>(n));
}

double KSPValue(int32_t n, double d) {
  if (std::isnan(d)) {
    return kNaN;
  }
  if (n <= 0) {
    return -1.0;
  }
  // d ≤ 0 is always reached and d > 1 never, so the p-value is 1 or 0 without any series.
  if (d <= 0.0) {
    return 1.0;
  }
  if (d > 1.0) {
    return 0.0;
  }
  const double dn = n;
  const double s = d * d * dn;
  // s = n·d². Far in the tail an exponential approximation is used. For n = 50 and d = 0.3, s =
  // 4.5 is below 7.24 and n ≤ 99, so the exact matrix method is taken.
  if (s > 7.24 || (s > 3.76 && n > 99)) {
    return 2.0 * std::exp(-(2.000071 + 0.331 / std::sqrt(dn) + 1.409 / dn) * s);
  }
  // Pelz–Good is used only for n > 140 where n·d^1.5 is large or n exceeds 100000; the matrix size
  // there, 2⌊n·d⌋ + 1, grows with n·d.
  if (n <= 140 || (n <= 100000 && dn * std::pow(d, 1.5) <= 1.4)) {
    return 1.0 - KSMatrixCdf(n, d);
  }
  return 1.0 - KSPelzGoodCdf(n, d);
}

double KSQuantile(int32_t n, TSignifLevel level) {
  if (n <= 0 || !LevelValid(level)) {
    return -1.0;
  }
  const double Alpha = kSignifLevelAlpha[level];
  double D = KolmogSmir1SampleTestStat(n, level);
  // Starts at the tabulated critical value and scales D by 1 + (p − α). A p-value above α means D
  // is too small, so D grows, and vice versa. Ends at |p − α| ≤ 1e−4 or after 500 steps, returning
  // the last D either way.
  for (int Step = 0; Step < 500; ++Step) {
    const double v = KSPValue(n, D) - Alpha;
    if (std::fabs(v) <= 1e-4) {
      return D;
    }
    D = D * (1.0 + v);
  }
  return D;
}

double LillieforsPValue(int32_t n, double d) {
  // The n check comes first, so n ≤ 5 gives −1 even for a NaN d.
  if (n <= 5) {
    return -1.0;
  }
  if (std::isnan(d)) {
    return kNaN;
  }
  double dn = n;
  // Above n = 100 the statistic is scaled by (n/100)^0.49 and the formula is evaluated at n = 100;
  // n = 400 multiplies d by about 1.97.
  if (n > 100) {
    d = d * std::pow(dn / 100.0, 0.49);
    dn = 100.0;
  }
  const double e = -7.01256 * d * d * (dn + 2.78019) + 2.99587 * d * std::sqrt(dn + 2.78019) - 0.122119 +
                   0.97498 / std::sqrt(dn) + 1.67997 / dn;
  // e is clipped at 0, so the p-value never exceeds 1.
  return std::exp(std::min(e, 0.0));
}

double LillieforsQuantile(int32_t n, double alpha) {
  if (n < 1 || !(alpha > 0.0 && alpha < 1.0)) {
    return -1.0;
  }
  constexpr double a[7] = {6.32207539843126,  -17.1398870006148, 38.42812675101057, -45.93241384693391,
                           7.88697700041829,  29.79317711037858, -18.48090137098585};
  constexpr double b[7] = {12.940399038404,   -53.458334259532,  186.923866119699, -410.582178349305,
                           517.377862566267,  -343.581476222384, 92.123451358715};
  const double q = 1.0 - alpha;
  double P = 0.0, Q = 0.0;
  // Horner evaluation of two degree-6 polynomials in q = 1 − α, starting from a[6] and b[6].
  for (int i = 6; i >= 0; --i) {
    P = P * q + a[i];
    Q = Q * q + b[i];
  }
  const double v = n * P + Q;
  // A non-positive n·P + Q has no real square root and gives −1.
  return v > 0.0 ? 1.0 / std::sqrt(v) : -1.0;
}

double GrubbsCriticalValues(int32_t n, double alpha, bool twoSided) {
  // t has n − 2 degrees of freedom, so n ≤ 2 is rejected.
  if (!(alpha > 0.0 && alpha < 1.0) || n <= 2) {
    return -1.0;
  }
  const double dn = n;
  // t = tDistriQuantile(1 − α/(sides·n), n − 2), taken from the lower tail
  // (the same value without the cancellation of 1 − small).
  const double t = -tDistriQuantile(alpha / (twoSided ? 2.0 : 1.0) / dn, n - 2);
  const double t2 = t * t;
  return ((dn - 1.0) / std::sqrt(dn)) * std::sqrt(t2 / (dn - 2.0 + t2));
}

double DeanDixonCriticalValues(int32_t n, TSignifLevelEx level) {
  if (n < 3 || n > 100 || static_cast<int>(level) > 8) {
    return -1.0;
  }
  return statis_detail::kDeanDixonTable[n - 3][level];
}

bool DurbinWatsonCrit5pct(int32_t n, int32_t k, double& dL, double& dU) {
  // n − k ≥ 5 with k ≥ 1 forces n ≥ 6, so the row n − 6 below is never negative.
  if (k < 1 || k > 20 || n < 5 || n > 2000 || n - k < 5) {
    return false;
  }
  const size_t Col = static_cast<size_t>(k - 1);
  if (n <= 100) {
    dL = statis_detail::kDurbinWatsonLower[n - 6][Col];
    dU = statis_detail::kDurbinWatsonUpper[n - 6][Col];
    return true;
  }
  // Computed once on the first call that reaches this line; Centre is 2 plus z·√(4/n).
  static const double z = nDistriQuantile(0.05);
  const double dn = n;
  const double Centre = 2.0 + z * std::sqrt(4.0 / dn);
  if (n > 500) {
    const double* L = statis_detail::kDurbinWatsonLowerFar[Col];
    const double* U = statis_detail::kDurbinWatsonUpperFar[Col];
    // Beyond n = 500 each bound approaches Centre as 1/(c0 + c1·n), with coefficients taken per k.
    dL = Centre + 1.0 / (L[0] + L[1] * dn);
    dU = Centre + 1.0 / (U[0] + U[1] * dn);
    return true;
  }
  // n = 101…200 uses a degree-6 polynomial in n − 150, and n = 201…500 one in n − 350; n = 180
  // evaluates at x = 30.
  const bool Near = n <= 200;
  const double x = dn - (Near ? 150.0 : 350.0);
  const double* L = Near ? statis_detail::kDurbinWatsonLower150[Col] : statis_detail::kDurbinWatsonLower350[Col];
  const double* U = Near ? statis_detail::kDurbinWatsonUpper150[Col] : statis_detail::kDurbinWatsonUpper350[Col];
  double SL = 0.0, SU = 0.0;
  for (int j = 6; j >= 0; --j) {
    SL = SL * x + L[j];
    SU = SU * x + U[j];
  }
  dL = Centre + SL;
  dU = Centre + SU;
  return true;
}

int32_t WilcoxonSRQuantile(int32_t n, double alpha, bool twoSided) {
  if (n < 8 || n > 1000000 || !(alpha >= 0.000499999 && alpha <= 0.20000001)) {
    return -1;
  }
  const double dn = n;
  // Normal approximation: mean n(n+1)/4 plus z times √(n(n+1)(2n+1)/24). A value that does not
  // round into 32 bits gives −1.
  if (n > 100) {
    const double z = nDistriQuantile(twoSided ? alpha / 2.0 : alpha);
    const double T = dn * (dn + 1.0) / 4.0 + z * std::sqrt(dn * (dn + 1.0) * (2.0 * dn + 1.0) / 24.0);
    int32_t Result = -1;
    return TryRoundToInt32(T, Result) ? Result : -1;
  }
  // n = 8 fits 3 table columns, n = 9 or 10 fits four, and larger n fits five, against the
  // logarithm of their α.
  const int Used = n == 8 ? 3 : (n <= 10 ? 4 : 5);
  const int32_t* Row = statis_detail::kWilcoxonSRTable[n - 8];
  TCurveFit Fit(nullptr);
  for (int i = 0; i < Used; ++i) {
    Fit.EnterStatValue(std::log(statis_detail::kWilcoxonSRAlpha[i]), Row[i]);
  }
  double b0 = 0.0, b1 = 0.0, b2 = 0.0, Quality = 0.0;
  Fit.CalcParabolFit(b0, b1, b2, Quality);
  // A one-sided α is looked up as the level 2α. The fitted parabola is evaluated there, rounded,
  // and clamped at 0.
  const double L = std::log(twoSided ? alpha : 2.0 * alpha);
  const double T = b0 + b1 * L + b2 * L * L;
  return std::max(RoundToInt32(T), 0);
}

}  // namespace vexa
