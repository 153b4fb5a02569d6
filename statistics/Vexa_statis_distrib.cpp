// Distributions on the accurate kernels: χ², F, binomial, Mann–Whitney U and
// the Shapiro–Wilk W (Royston's AS R94).

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/Vexa_intmath.h"
#include "statistics/Vexa_statis.h"
#include "statistics/internal/Vexa_statis_kernels.h"

namespace vexa {

namespace {

using statis_detail::RegIncBeta;
using statis_detail::RegIncGamma;
using statis_detail::SolveTail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

namespace statis_detail {

// Φ(x) is computed through erfc, so the lower tail for large negative x is obtained directly
// rather than as 1 minus a value near 1.
double NormalLowerAcc(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// Inverts NormalLowerAcc: NaN gives NaN, p ≤ 0 gives −∞ and p ≥ 1 gives +∞. The root is sought on
// the smaller tail q. There Tail(x) = Φ(−x) falls from ½ at 0 toward 0, and Slope is its
// derivative −φ(x). The sign is restored at the end, so p = 0.975 gives q = 0.025 and a result of
// about +1.96.
double NormalQuantileAcc(double p) {
  if (std::isnan(p)) {
    return kNaN;
  }
  if (!(p > 0.0 && p < 1.0)) {
    return p <= 0.0 ? -kInf : kInf;
  }
  const bool Upper = p > 0.5;
  const double q = Upper ? 1.0 - p : p;
  if (q == 0.5) {
    return 0.0;
  }
  auto Tail = [](double x) { return NormalLowerAcc(-x); };  // the lower tail at −x, x > 0
  auto Slope = [](double x) { return -std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi); };
  double Hi = 1.0;
  // Doubles Hi until [0, Hi] brackets q. For q = 0.025, Tail(1) ≈ 0.159 and Tail(2) ≈ 0.0228, so
  // Hi stops at 2. The cap of 64 bounds the loop, and Φ(−64) underflows to 0, below any positive
  // q.
  while (Tail(Hi) > q && Hi < 64.0) {
    Hi *= 2.0;
  }
  const double x = SolveTail(Tail, Slope, q, 0.0, Hi);
  return Upper ? x : -x;
}

}  // namespace statis_detail

// ------------------------------------------------------------------- χ²

double chi2DistriIntegral(double x, int32_t df) {
  if (std::isnan(x)) {
    return kNaN;
  }
  if (df < 1 || x <= 0.0) {
    return 0.0;
  }
  // χ² with df degrees of freedom is a gamma law of shape df/2 and scale 2, so the CDF is P(df/2,
  // x/2). For df = 2 and x = 2 it is P(1, 1) = 1 − e^(−1) ≈ 0.632.
  return RegIncGamma(0.5 * df, 0.5 * x).P;
}

double Chi2DistriDensity(double x, int32_t df) {
  if (std::isnan(x)) {
    return kNaN;
  }
  if (df < 1 || x < 0.0 || std::isinf(x)) {
    return 0.0;
  }
  // At the origin only df ≤ 2 gives a nonzero density: (x/2)^(df/2 − 1) diverges for df = 1 and
  // equals 1 for df = 2, where the density is ½.
  if (x == 0.0) {
    return df == 1 ? kInf : (df == 2 ? 0.5 : 0.0);
  }
  // ½·(x/2)^(a−1)·e^(−x/2)/Γ(a) = GammaPrefactor(a, x/2)/x
  return statis_detail::GammaPrefactor(0.5 * df, 0.5 * x) / x;
}

double chi2DistriQuantile(double p, int32_t df) {
  if (std::isnan(p)) {
    return kNaN;
  }
  if (df < 1 || !(p > 0.0 && p < 1.0)) {
    return 0.0;
  }
  const double a = 0.5 * df;
  // The root is solved on the smaller tail: P for p ≤ ½, or Q with target 1 − p otherwise, so the
  // target never exceeds ½. Slope flips sign with Q because Q falls as x grows.
  const bool Lower = p <= 0.5;
  const double Target = Lower ? p : 1.0 - p;
  auto Tail = [&](double x) {
    const statis_detail::TGammaTails t = RegIncGamma(a, 0.5 * x);
    return Lower ? t.P : t.Q;
  };
  auto Slope = [&](double x) {
    const double d = Chi2DistriDensity(x, df);
    return Lower ? d : -d;
  };
  // Left(x) is true when x lies below the quantile, whichever tail is in use.
  auto Left = [&](double x) { return Lower ? Tail(x) < Target : Tail(x) > Target; };
  // The bracket grows outward from the mean df, upward by doubling Hi or downward by dividing Lo
  // by 16, and each loop is capped. For df = 1 and p = 0.95, Q(1) ≈ 0.317 and Q(2) ≈ 0.157 exceed
  // 0.05 but Q(4) ≈ 0.046 does not, which gives [2, 4] around the root 3.841.
  double Lo = df, Hi = df;
  if (Left(df)) {
    while (Left(Hi) && Hi < 1e300) {
      Lo = Hi;
      Hi *= 2.0;
    }
  } else {
    while (!Left(Lo) && Lo > 1e-300) {
      Hi = Lo;
      Lo *= 0.0625;
    }
  }
  return SolveTail(Tail, Slope, Target, Lo, Hi);
}

// -------------------------------------------------------------------- F

double FDistriIntegral(double x, int32_t df1, int32_t df2) {
  if (std::isnan(x)) {
    return kNaN;
  }
  // Degrees of freedom below 1 give 0 here, in the density and in the quantile; the real-valued F
  // kernels handle everything else.
  if (df1 < 1 || df2 < 1) {
    return 0.0;
  }
  return statis_detail::FIntegralReal(x, df1, df2);
}

double FDistriDensity(double x, int32_t df1, int32_t df2) {
  if (std::isnan(x)) {
    return kNaN;
  }
  if (df1 < 1 || df2 < 1) {
    return 0.0;
  }
  return statis_detail::FDensityReal(x, df1, df2);
}

double FDistriQuantile(double p, int32_t df1, int32_t df2) {
  if (std::isnan(p)) {
    return kNaN;
  }
  if (df1 < 1 || df2 < 1) {
    return 0.0;
  }
  return statis_detail::FQuantileReal(p, df1, df2);
}

// ------------------------------------------------------------- binomial

namespace {

// A NaN p fails both comparisons, but each caller tests for NaN first and returns NaN or false for
// it.
bool BinomValid(int32_t n, double p) { return n >= 0 && p >= 0.0 && p <= 1.0; }

}  // namespace

double BinomDistriDensity(int32_t n, double p, int32_t k) {
  if (std::isnan(p)) {
    return kNaN;
  }
  if (!BinomValid(n, p) || k < 0 || k > n) {
    return 0.0;
  }
  if (p == 0.0) {
    return k == 0 ? 1.0 : 0.0;
  }
  if (p == 1.0) {
    return k == n ? 1.0 : 0.0;
  }
  // The two ends are computed in logs directly; log1p keeps (1 − p)^n accurate when p is tiny.
  if (k == 0) {
    return std::exp(n * std::log1p(-p));
  }
  if (k == n) {
    return std::exp(n * std::log(p));
  }
  // C(n, k)·p^k·q^(n−k) = p^(k+1)·q^(n−k+1)/B(k + 1, n − k + 1) / ((n + 1)·p·q)
  const double dn = n, dk = k;
  const double q = 1.0 - p;
  // Working in logs keeps large n from overflowing. For n = 4, p = ½, k = 2 the front p³q³/B(3, 3)
  // = 30/64, divided by 5·¼, gives 0.375 = 6/16.
  return std::exp(statis_detail::LnBetaFront(p, q, dk + 1.0, dn - dk + 1.0) - std::log(dn + 1.0) - std::log(p) -
                  std::log1p(-p));
}

double BinomDistriIntegral(int32_t n, double p, int32_t k) {
  if (std::isnan(p)) {
    return kNaN;
  }
  // Negative k has probability 0. For n = 4, p = ½, k = 1 the beta form below gives I_½(3, 2) =
  // 5/16, matching (1 + 4)/16.
  if (!BinomValid(n, p) || k < 0) {
    return 0.0;
  }
  // k ≥ n covers the whole support. p = 0 puts all mass at 0 ≤ k, and p = 1 with k < n puts it at
  // n > k.
  if (k >= n || p == 0.0) {
    return 1.0;
  }
  if (p == 1.0) {
    return 0.0;
  }
  // P(X ≤ k) = I_(1−p)(n − k, k + 1)
  return RegIncBeta(1.0 - p, p, static_cast<double>(n) - k, k + 1.0);
}

bool BinomDistriQuantile(int32_t n, double p, double probability, double& result) {
  // Invalid inputs return false and leave result untouched; probability must lie strictly inside
  // (0, 1).
  if (std::isnan(p) || std::isnan(probability) || !BinomValid(n, p) || !(probability > 0.0 && probability < 1.0)) {
    return false;
  }
  // The smallest k in [0, n] with P(X ≤ k) ≥ probability (P(X ≤ n) = 1).
  int32_t Lo = -1, Hi = n;  // P(X ≤ Lo) < probability ≤ P(X ≤ Hi)
  // Bisection starts from P(X ≤ −1) = 0 and P(X ≤ n) = 1, so it needs about log2(n + 1) calls to
  // BinomDistriIntegral. For n = 4, p = ½ and probability ½: Mid = 1 gives 5/16, so Lo = 1; Mid =
  // 2 gives 11/16, so Hi = 2; the result is 2.
  while (Hi - Lo > 1) {
    const int32_t Mid = Lo + (Hi - Lo) / 2;
    if (BinomDistriIntegral(n, p, Mid) >= probability) {
      Hi = Mid;
    } else {
      Lo = Mid;
    }
  }
  result = Hi;
  return true;
}

// -------------------------------------------------------- Mann–Whitney U

namespace {

// When both samples are at most this size the exact counts are used; if either is larger, all
// three U routines switch to the normal approximation.
constexpr int32_t kUExactMax = 50;

bool UValid(int32_t n1, int32_t n2) { return n1 >= 1 && n2 >= 1; }

/// The counts of U = 0 … n1·n2 over all C(n1 + n2, n1) arrangements, by
/// f(u; m, j) = f(u − j; m − 1, j) + f(u; m, j − 1) (additions only).
std::vector<double> UCounts(int32_t n1, int32_t n2) {
  // The counts are held in doubles because they reach C(n1 + n2, n1), up to C(100, 50) ≈ 1e29,
  // which is beyond 64-bit integers. The table holds (n1 + 1)·Width values.
  const size_t Width = static_cast<size_t>(n1) * static_cast<size_t>(n2) + 1;
  // F[m] holds f(·; m, j) for the current j; f(0; m, 0) = 1.
  std::vector<std::vector<double>> F(static_cast<size_t>(n1) + 1, std::vector<double>(Width, 0.0));
  // Column 0 is 1 in every row, since with no second-sample items U is 0. Row 0 is never updated,
  // because with m = 0 U stays 0 for any j.
  for (auto& Row : F) {
    Row[0] = 1.0;
  }
  // j runs in the outer loop and m rises in the inner one. So Prev already holds f(·; m − 1, j)
  // while Row still holds f(·; m, j − 1), exactly the two terms of the recurrence. Entries below j
  // need no addition, and entries above m·j stay 0.
  for (int32_t j = 1; j <= n2; ++j) {
    for (int32_t m = 1; m <= n1; ++m) {
      std::vector<double>& Row = F[static_cast<size_t>(m)];
      const std::vector<double>& Prev = F[static_cast<size_t>(m) - 1];
      const size_t Top = static_cast<size_t>(m) * static_cast<size_t>(j);
      // Counts down from m·j to j inclusive; testing before the decrement keeps the unsigned index
      // from wrapping.
      for (size_t u = Top + 1; u-- > static_cast<size_t>(j);) {
        Row[u] += Prev[u - static_cast<size_t>(j)];
      }
    }
  }
  // For n1 = n2 = 2 the result is {1, 1, 2, 1, 1}, which sums to C(4, 2) = 6.
  return std::move(F[static_cast<size_t>(n1)]);
}

/// P(U ≤ u) from the counts, summing the shorter side.
double UCumulative(const std::vector<double>& Counts, int32_t u) {
  const int32_t Top = static_cast<int32_t>(Counts.size()) - 1;
  if (u < 0) {
    return 0.0;
  }
  if (u >= Top) {
    return 1.0;
  }
  // Total is C(n1 + n2, n1), computed as the table's sum.
  double Total = 0.0;
  for (double c : Counts) {
    Total += c;
  }
  double Sum = 0.0;
  // Only the shorter side is summed. With the counts {1, 1, 2, 1, 1} and u = 3, 2·3 > 4, so it
  // adds Counts[4] = 1 and returns 1 − 1/6 = 5/6.
  if (2 * int64_t{u} <= Top) {
    for (int32_t v = 0; v <= u; ++v) {
      Sum += Counts[static_cast<size_t>(v)];
    }
    return Sum / Total;
  }
  for (int32_t v = u + 1; v <= Top; ++v) {
    Sum += Counts[static_cast<size_t>(v)];
  }
  return 1.0 - Sum / Total;
}

struct TUNormal {
  double Mean, Sd;
};

TUNormal UNormal(int32_t n1, int32_t n2) {
  const double a = n1, b = n2;
  // The mean is n1·n2/2 and the variance n1·n2·(n1 + n2 + 1)/12, with no correction for ties.
  return {0.5 * a * b, std::sqrt(a * b * (a + b + 1.0) / 12.0)};
}

/// P(U ≤ u) by the normal approximation with continuity correction.
double UNormalCumulative(int32_t n1, int32_t n2, double u) {
  const TUNormal N = UNormal(n1, n2);
  // The +½ continuity correction makes this the normal mass up to u + ½.
  return statis_detail::NormalLowerAcc((u + 0.5 - N.Mean) / N.Sd);
}

bool UExact(int32_t n1, int32_t n2) { return n1 <= kUExactMax && n2 <= kUExactMax; }

}  // namespace

double UDistriDensity(int32_t n1, int32_t n2, int32_t u) {
  // u outside [0, n1·n2] has probability 0; the product is formed in 64 bits.
  if (!UValid(n1, n2) || u < 0 || int64_t{u} > int64_t{n1} * n2) {
    return 0.0;
  }
  // The exact path rebuilds the whole count table on each call.
  if (UExact(n1, n2)) {
    const std::vector<double> Counts = UCounts(n1, n2);
    double Total = 0.0;
    for (double c : Counts) {
      Total += c;
    }
    return Counts[static_cast<size_t>(u)] / Total;
  }
  const TUNormal N = UNormal(n1, n2);
  const double zHi = (u + 0.5 - N.Mean) / N.Sd;
  const double zLo = (u - 0.5 - N.Mean) / N.Sd;
  // The difference of the tail on the side away from the centre.
  if (zLo >= 0.0) {
    return statis_detail::NormalLowerAcc(-zLo) - statis_detail::NormalLowerAcc(-zHi);
  }
  return statis_detail::NormalLowerAcc(zHi) - statis_detail::NormalLowerAcc(zLo);
}

double UDistriIntegral(int32_t n1, int32_t n2, int32_t u) {
  if (!UValid(n1, n2) || u < 0) {
    return 0.0;
  }
  // u ≥ n1·n2 returns 1 before any table is built.
  if (int64_t{u} >= int64_t{n1} * n2) {
    return 1.0;
  }
  if (UExact(n1, n2)) {
    return UCumulative(UCounts(n1, n2), u);
  }
  return UNormalCumulative(n1, n2, u);
}

double UDistriQuantile(int32_t n1, int32_t n2, double p) {
  if (std::isnan(p)) {
    return kNaN;
  }
  if (!UValid(n1, n2) || !(p > 0.0 && p < 1.0)) {
    // Invalid sizes, or p outside (0, 1), return −1.
    return -1.0;
  }
  const double Top = static_cast<double>(n1) * n2;
  if (UExact(n1, n2)) {
    const std::vector<double> Counts = UCounts(n1, n2);
    // Bisection on the cumulative sum: smallest u with P(U ≤ u) ≥ p.
    int32_t Lo = -1, Hi = n1 * n2;  // at most 50·50
    while (Hi - Lo > 1) {
      const int32_t Mid = Lo + (Hi - Lo) / 2;
      if (UCumulative(Counts, Mid) >= p) {
        Hi = Mid;
      } else {
        Lo = Mid;
      }
    }
    return Hi;
  }
  const TUNormal N = UNormal(n1, n2);
  // Φ((u + ½ − μ)/σ) ≥ p ⇔ u ≥ μ + σ·z − ½; check the neighbours.
  double u = std::ceil(N.Mean + N.Sd * statis_detail::NormalQuantileAcc(p) - 0.5);
  u = std::clamp(u, 0.0, Top);
  // The loops end at the smallest u in [0, n1·n2] whose corrected normal CDF reaches p, or at
  // n1·n2. For n1 = n2 = 60 and p = ½, z = 0 gives u = ceil(1799.5) = 1800, and both checks keep
  // it.
  while (u > 0.0 && UNormalCumulative(n1, n2, u - 1.0) >= p) {
    u -= 1.0;
  }
  while (u < Top && UNormalCumulative(n1, n2, u) < p) {
    u += 1.0;
  }
  return u;
}

// --------------------------------------------------------- Shapiro–Wilk

namespace {

// Horner evaluation of c[0] + c[1]·x + … + c[Count − 1]·x^(Count − 1); Count must be at least 1.
double Poly(const double* c, int Count, double x) {
  double v = c[Count - 1];
  for (int i = Count - 2; i >= 0; --i) {
    v = v * x + c[i];
  }
  return v;
}

}  // namespace

// The result rises with w, from 0 at w ≤ 0 to 1 at w ≥ 1, because it is the upper tail of a
// transform y that falls as w rises. Unsupported cases return −1: n outside [3, 5000], n1 outside
// [3, n], more than 80 % censored, or any censoring with n < 20.
double ShapiroWilkIntegral(double w, int32_t n, int32_t n1) {
  if (std::isnan(w)) {
    return kNaN;
  }
  if (n < 3 || n > 5000 || n1 < 3 || n1 > n) {
    return -1.0;
  }
  const int32_t NCens = n - n1;
  const double Delta = static_cast<double>(NCens) / n;
  if (Delta > 0.8 || (NCens > 0 && n < 20)) {
    return -1.0;
  }
  if (w >= 1.0) {
    return 1.0;
  }
  if (w <= 0.0) {
    return 0.0;
  }
  // Royston (1995), Applied Statistics 44, algorithm AS R94.
  if (n == 3) {
    constexpr double Pi6 = 1.90985931710274;   // 6/π
    constexpr double Stqr = 1.04719755119660;  // asin(√¾) = π/3
    // For n = 3 the result is a closed form: w = 0.75 gives asin(√0.75) = π/3 and so 0, and w = 1
    // gives 6/π·π/6 = 1. The max clamps w below 0.75 to 0.
    return std::max(Pi6 * (std::asin(std::sqrt(w)) - Stqr), 0.0);
  }
  constexpr double g[2] = {-2.273, 0.459};
  constexpr double c3[4] = {0.544, -0.39978, 0.025054, -6.714e-4};
  constexpr double c4[4] = {1.3822, -0.77857, 0.062767, -0.0020322};
  constexpr double c5[4] = {-1.5861, -0.31082, -0.083751, 0.0038915};
  constexpr double c6[3] = {-0.4803, -0.082676, 0.0030302};
  constexpr double c7[2] = {0.164, 0.533};
  constexpr double c8[2] = {0.1736, 0.315};
  constexpr double c9[2] = {0.256, -0.00635};
  const double an = n;
  const double w1 = std::log(1.0 - w);
  const double xx = std::log(an);
  double y = w1;
  double m = 0.0, s = 0.0;
  // Small samples use y = −ln(γ − ln(1 − w)), with γ = −2.273 + 0.459·n and the mean and log-sd as
  // polynomials in n. Larger samples keep y = ln(1 − w) and use polynomials in ln n.
  if (n <= 11) {
    const double Gamma = Poly(g, 2, an);
    // The log would be undefined when ln(1 − w) ≥ γ. For n = 4, γ ≈ −0.437, so this happens for w
    // ≤ 1 − e^(−0.437) ≈ 0.354.
    if (y >= Gamma) {
      return 1e-99;  // W far below its range: AS R94's "obvious" value
    }
    y = -std::log(Gamma - w1);
    m = Poly(c3, 4, an);
    s = std::exp(Poly(c4, 4, an));
  } else {
    m = Poly(c5, 4, xx);
    s = std::exp(Poly(c6, 3, xx));
  }
  if (NCens > 0) {
    // Censoring by the proportion Delta: mean and sd of the normal
    // equivalent deviate from the regression of the adjusted percentage
    // points on the normal ones.
    constexpr double z90 = 1.2816, z95 = 1.6449, z99 = 2.3263, zm = 1.7509, zss = 0.56268;
    constexpr double bf1 = 0.8378, xx90 = 0.556, xx95 = 0.622;
    // Delta lies in (0, 0.8] here, so Ld ≥ −ln 0.8 ≈ 0.22. The three bases raised to Ld stay
    // positive for n ≤ 5000, where ln n ≤ 8.52.
    const double Ld = -std::log(Delta);
    const double Bf = 1.0 + xx * bf1;
    const double z90f = z90 + Bf * std::pow(Poly(c7, 2, std::pow(xx90, xx)), Ld);
    const double z95f = z95 + Bf * std::pow(Poly(c8, 2, std::pow(xx95, xx)), Ld);
    const double z99f = z99 + Bf * std::pow(Poly(c9, 2, xx), Ld);
    // zm is the mean of z90, z95 and z99, and zss their sum of squared deviations. So Zsd is the
    // least-squares slope of the adjusted points on the plain ones and Zbar its intercept, which
    // shift m by Zbar·s and scale s by Zsd.
    const double Zfm = (z90f + z95f + z99f) / 3.0;
    const double Zsd = (z90 * (z90f - Zfm) + z95 * (z95f - Zfm) + z99 * (z99f - Zfm)) / zss;
    const double Zbar = Zfm - Zsd * zm;
    m += Zbar * s;
    s *= Zsd;
  }
  // Upper tail of N(m, s²) at y.
  return statis_detail::NormalLowerAcc(-(y - m) / s);
}

}  // namespace vexa
