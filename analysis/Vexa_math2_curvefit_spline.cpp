// TCurveFit: the interpolating and the smoothing cubic splines.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "analysis/internal/Vexa_curvefit_detail.h"

namespace vexa {

namespace {

/// Index k of the piece [X[k], X[k+1]] that serves x (the end pieces also
/// serve the outside); X holds at least 2 values.
size_t PieceOf(const TDoubleArray& X, double x) {
  // upper_bound finds the first knot greater than x, and the piece starts one before it, clamped
  // to [0, size−2]. With X = {0,1,2}: x = 1 gives k = 1, x = −5 gives k = 0, and x = 9 gives 2,
  // clamped to 1.
  const auto It = std::upper_bound(X.begin(), X.end(), x);
  const auto k = static_cast<size_t>(std::max<std::ptrdiff_t>(It - X.begin() - 1, 0));
  return std::min(k, X.size() - 2);
}

/// Solves the symmetric positive definite system with diagonal a0, first
/// off-diagonal a1 and second off-diagonal a2 (banded Cholesky) in place of
/// b. False when the matrix is not positive definite.
bool SolvePentadiagonal(std::vector<double> a0, std::vector<double> a1, std::vector<double> a2,
                        std::vector<double>& b) {
  // The matrix is factored as L·Lᵀ, with L0 the diagonal of L, L1[i] = L(i+1,i) and L2[i] =
  // L(i+2,i). The bands are taken by value, so the caller's arrays stay unchanged.
  const size_t m = a0.size();
  std::vector<double> L0(m), L1(m, 0.0), L2(m, 0.0);
  for (size_t i = 0; i < m; ++i) {
    double d = a0[i];
    if (i >= 1) {
      d -= L1[i - 1] * L1[i - 1];
    }
    if (i >= 2) {
      d -= L2[i - 2] * L2[i - 2];
    }
    // Written as !(d > 0) so that a NaN pivot also reports failure.
    if (!(d > 0.0)) {
      return false;
    }
    L0[i] = std::sqrt(d);
    if (i + 1 < m) {
      double v = a1[i];
      if (i >= 1) {
        v -= L2[i - 1] * L1[i - 1];
      }
      L1[i] = v / L0[i];
    }
    if (i + 2 < m) {
      L2[i] = a2[i] / L0[i];
    }
  }
  for (size_t i = 0; i < m; ++i) {  // L z = b
    double v = b[i];
    if (i >= 1) {
      v -= L1[i - 1] * b[i - 1];
    }
    if (i >= 2) {
      v -= L2[i - 2] * b[i - 2];
    }
    b[i] = v / L0[i];
  }
  for (size_t i = m; i-- > 0;) {  // Lᵀ x = z
    double v = b[i];
    if (i + 1 < m) {
      v -= L1[i] * b[i + 1];
    }
    if (i + 2 < m) {
      v -= L2[i] * b[i + 2];
    }
    b[i] = v / L0[i];
  }
  return true;
}

}  // namespace

// Fits a smoothing cubic spline on knots First..Last of X and Y. The four coefficient arrays come
// out with X.size() entries, zero outside the range, and are replaced only when the fit succeeds.
bool PenalizedCubicSpline(int32_t First, int32_t Last, double Smoothing, const TDoubleArray& X,
                          const TDoubleArray& Y, TDoubleArray& A, TDoubleArray& B, TDoubleArray& C,
                          TDoubleArray& D) {
  // At least three knots are required, since the Reinsch system has Last − First − 1 interior
  // unknowns.
  if (First < 0 || Last < First || static_cast<size_t>(Last) >= X.size() || static_cast<size_t>(Last) >= Y.size() ||
      Last - First < 2 || std::isnan(Smoothing)) {
    return false;
  }
  const auto f = static_cast<size_t>(First);
  const size_t n = static_cast<size_t>(Last - First) + 1;
  const double* x = X.data() + f;
  const double* y = Y.data() + f;
  for (size_t i = 0; i < n; ++i) {
    // The knots must be finite and strictly increasing, which also keeps every h[i] and Sxx
    // nonzero.
    if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || (i > 0 && !(x[i] > x[i - 1]))) {
      return false;
    }
  }
  // Smoothing 0 gives λ = 0, which is pure interpolation; 1 cannot go through the formula for λ
  // because of the division by 1 − s.
  const double s = std::clamp(Smoothing, 0.0, 1.0);
  std::vector<double> g(n), gamma(n, 0.0);  // values and second derivatives at the knots
  if (s == 1.0) {
    // Infinite penalty: the least-squares line.
    double mx = 0.0, my = 0.0;
    for (size_t i = 0; i < n; ++i) {
      mx += x[i];
      my += y[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double Sxx = 0.0, Sxy = 0.0;
    for (size_t i = 0; i < n; ++i) {
      Sxx += (x[i] - mx) * (x[i] - mx);
      Sxy += (x[i] - mx) * (y[i] - my);
    }
    const double Slope = Sxy / Sxx;
    for (size_t i = 0; i < n; ++i) {
      g[i] = my + Slope * (x[i] - mx);
    }
  } else {
    // Reinsch: (R + λ·QᵀQ)·γ = Qᵀy, g = y − λ·Q·γ, λ = s·h³/(1 − s) with h
    // the mean spacing; for λ > 1 solved for η = λ·γ as (R/λ + QᵀQ)·η = Qᵀy.
    std::vector<double> h(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
      h[i] = x[i + 1] - x[i];
    }
    const double hm = (x[n - 1] - x[0]) / static_cast<double>(n - 1);
    // For example, s = 0.5 and a mean spacing of 2 give λ = 0.5·8/0.5 = 8, so Scaled holds and the
    // system is solved for η = 8γ.
    const double Lambda = s * hm * hm * hm / (1.0 - s);
    const bool Scaled = Lambda > 1.0;
    const double RFactor = Scaled ? 1.0 / Lambda : 1.0;
    const double QFactor = Scaled ? 1.0 : Lambda;
    const size_t m = n - 2;
    std::vector<double> a0(m), a1(m, 0.0), a2(m, 0.0), rhs(m);
    for (size_t k = 0; k < m; ++k) {
      const size_t j = k + 1;  // interior knot
      // q0, q1 and q2 are column j of the second-difference matrix Q at rows j−1, j and j+1. a0
      // adds the R diagonal (h[j−1]+h[j])/3 to λ times the squared column norm.
      const double q0 = 1.0 / h[j - 1], q2 = 1.0 / h[j], q1 = -q0 - q2;
      a0[k] = RFactor * (h[j - 1] + h[j]) / 3.0 + QFactor * (q0 * q0 + q1 * q1 + q2 * q2);
      if (k + 1 < m) {
        // Columns j and j+1 of Q overlap at rows j (q1·q2) and j+1 (q2·n1); R adds h[j]/6.
        const double n1 = -1.0 / h[j] - 1.0 / h[j + 1];  // Q(j+1, j+1)
        a1[k] = RFactor * h[j] / 6.0 + QFactor * (q1 * q2 + q2 * n1);
      }
      if (k + 2 < m) {
        // Columns j and j+2 share only row j+1, with entries q2 and 1/h[j+1].
        a2[k] = QFactor * q2 / h[j + 1];
      }
      // Qᵀy is the difference of neighbouring slopes, e.g. y = 0,1,4 on unit spacing gives 3 − 1 =
      // 2.
      rhs[k] = (y[j + 1] - y[j]) / h[j] - (y[j] - y[j - 1]) / h[j - 1];
    }
    if (!SolvePentadiagonal(a0, a1, a2, rhs)) {
      return false;
    }
    // rhs now holds η = λγ (scaled) or γ.
    std::vector<double> eta(n, 0.0);
    for (size_t k = 0; k < m; ++k) {
      // The end entries of eta and gamma stay 0, which makes the result a natural spline with f″ =
      // 0 at both ends.
      eta[k + 1] = Scaled ? rhs[k] : Lambda * rhs[k];
      gamma[k + 1] = Scaled ? rhs[k] / Lambda : rhs[k];
    }
    // Computes g = y − Q·η, where row i of Q has 1/h on its neighbours and −1/h[i−1] − 1/h[i] on
    // the diagonal.
    for (size_t i = 0; i < n; ++i) {
      double Qeta = 0.0;
      if (i >= 1) {
        Qeta += eta[i - 1] / h[i - 1];
      }
      if (i + 1 < n) {
        Qeta += eta[i + 1] / h[i];
      }
      const double Diag = (i >= 1 ? -1.0 / h[i - 1] : 0.0) + (i + 1 < n ? -1.0 / h[i] : 0.0);
      Qeta += Diag * eta[i];
      g[i] = y[i] - Qeta;
    }
  }
  TDoubleArray NA(X.size(), 0.0), NB(X.size(), 0.0), NC(X.size(), 0.0), ND(X.size(), 0.0);
  for (size_t i = 0; i + 1 < n; ++i) {
    const double hi = x[i + 1] - x[i];
    NA[f + i] = g[i];
    // Piece i in powers of u = x − x[i]: A is the value, B the slope from the standard
    // second-derivative form, C = γ/2, and D the change of γ over the piece.
    NB[f + i] = (g[i + 1] - g[i]) / hi - hi * (2.0 * gamma[i] + gamma[i + 1]) / 6.0;
    NC[f + i] = gamma[i] / 2.0;
    ND[f + i] = (gamma[i + 1] - gamma[i]) / (6.0 * hi);
  }
  // The last knot: its value and the end slope (natural end, f″ = 0).
  const double hl = x[n - 1] - x[n - 2];
  NA[f + n - 1] = g[n - 1];
  // C and D stay 0 at the last knot; SmoothedValue never reads this entry, because PieceOf stops
  // at size − 2.
  NB[f + n - 1] = (g[n - 1] - g[n - 2]) / hl + hl * (gamma[n - 2] + 2.0 * gamma[n - 1]) / 6.0;
  // Swapping only after every step has succeeded leaves A to D unchanged on each failure return.
  A.swap(NA);
  B.swap(NB);
  C.swap(NC);
  D.swap(ND);
  return true;
}

void TCurveFit::SetSplineSmoothingFactor(double Value) {
  // A NaN keeps the old factor; only the smoothed spline is marked stale, not the interpolating
  // one.
  FPSplineSmooth = std::isnan(Value) ? FPSplineSmooth : std::clamp(Value, 0.0, 1.0);
  FPenSplineValid = false;
}

// Setting an end slope only matters while the matching natural flag is false, but it always forces
// BuildSpline on the next CubicSpline call.
void TCurveFit::SetSplineDerivY1(double Value) {
  FY1Dash = Value;
  FSplineValid = false;
}

void TCurveFit::SetSplineDerivYN(double Value) {
  FYNDash = Value;
  FSplineValid = false;
}

void TCurveFit::SetSplineNatural1(bool Value) {
  FNatural1 = Value;
  FSplineValid = false;
}

void TCurveFit::SetSplineNaturalN(bool Value) {
  FNaturalN = Value;
  FSplineValid = false;
}

namespace {

/// The points sorted by x with equal x merged (mean y).
void MergedPoints(const TCurveFit& Fit, TDoubleArray& X, TDoubleArray& Y) {
  // Both splines need strictly increasing x. For example, points (1,2), (1,4) and (0,5) become X =
  // {0,1} and Y = {5,3}.
  std::vector<std::pair<double, double>> P(static_cast<size_t>(Fit.NumData()));
  for (int32_t i = 1; i <= Fit.NumData(); ++i) {
    P[static_cast<size_t>(i - 1)] = {Fit.DataX(i), Fit.DataY(i)};
  }
  std::sort(P.begin(), P.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  X.clear();
  Y.clear();
  for (size_t i = 0; i < P.size();) {
    size_t j = i;
    double Sum = 0.0;
    while (j < P.size() && P[j].first == P[i].first) {
      Sum += P[j].second;
      ++j;
    }
    X.push_back(P[i].first);
    Y.push_back(Sum / static_cast<double>(j - i));
    i = j;
  }
}

}  // namespace

// Solves the tridiagonal system for the knot second derivatives with a forward sweep, which keeps
// elimination factors in y2 and right sides in u, and then back substitution.
void TCurveFit::BuildSpline() {
  TSplineCache& S = *FSpline;
  MergedPoints(*this, S.X, S.Y);
  const size_t n = S.X.size();
  S.Deriv2.assign(n, 0.0);
  if (n >= 2) {
    const TDoubleArray& x = S.X;
    const TDoubleArray& y = S.Y;
    std::vector<double> u(n, 0.0);
    TDoubleArray& y2 = S.Deriv2;
    // A natural start keeps y2[0] = u[0] = 0 from the assign, so the sweep starts with f″ = 0;
    // otherwise the first slope is pinned to FY1Dash.
    if (!FNatural1) {
      y2[0] = -0.5;
      u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - FY1Dash);
    }
    for (size_t i = 1; i + 1 < n; ++i) {
      const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
      const double p = sig * y2[i - 1] + 2.0;
      y2[i] = (sig - 1.0) / p;
      const double d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
      u[i] = (6.0 * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (!FNaturalN) {
      qn = 0.5;
      un = (3.0 / (x[n - 1] - x[n - 2])) * (FYNDash - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    // A natural end has qn = un = 0, so y2[n−1] becomes 0.
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
    for (size_t k = n - 1; k-- > 0;) {
      y2[k] = y2[k] * y2[k + 1] + u[k];
    }
  }
  FSplineValid = true;
}

double TCurveFit::CubicSpline(double x) {
  if (!FSplineValid) {
    BuildSpline();
  }
  const TSplineCache& S = *FSpline;
  if (S.X.size() < 2) {
    // With no data, S.Y is empty and the result is 0.
    return S.Y.empty() ? 0.0 : S.Y[0];  // one distinct x: the mean y
  }
  const size_t k = PieceOf(S.X, x);
  const double h = S.X[k + 1] - S.X[k];
  // a and b are linear weights summing to 1. Outside the data range they leave [0,1], and the end
  // piece's cubic is extrapolated.
  const double a = (S.X[k + 1] - x) / h, b = (x - S.X[k]) / h;
  return a * S.Y[k] + b * S.Y[k + 1] + ((a * a * a - a) * S.Deriv2[k] + (b * b * b - b) * S.Deriv2[k + 1]) * h * h / 6.0;
}

// The spline is marked valid before the fit, so a failed fit is not retried on every call; an
// empty S.A is the failure signal read by SmoothedSpline.
void TCurveFit::BuildSmoothedSpline() {
  TSplineCache& S = *FSpline;
  TDoubleArray X, Y;
  MergedPoints(*this, X, Y);
  S.A.clear();
  S.B.clear();
  S.C.clear();
  S.D.clear();
  FPSplineFQ = 0.0;
  FPenSplineValid = true;
  if (X.size() < 3 ||
      !PenalizedCubicSpline(0, static_cast<int32_t>(X.size()) - 1, FPSplineSmooth, X, Y, S.A, S.B, S.C, S.D)) {
    S.A.clear();
    return;
  }
  // SX keeps the merged knots that SmoothedValue searches.
  S.SX = X;
  double Mean = 0.0;
  for (int32_t i = 1; i <= FNumData; ++i) {
    Mean += DataY(i);
  }
  Mean /= FNumData;
  double SSE = 0.0, SST = 0.0;
  for (int32_t i = 1; i <= FNumData; ++i) {
    // The fit quality is R² over the original points, duplicates included. When all y are equal,
    // SST is 0 and the quality is 1.
    const double e = DataY(i) - SmoothedValue(DataX(i));
    SSE += e * e;
    SST += (DataY(i) - Mean) * (DataY(i) - Mean);
  }
  FPSplineFQ = SST == 0.0 ? 1.0 : 1.0 - SSE / SST;
}

double TCurveFit::SmoothedValue(double x) const {
  const TSplineCache& S = *FSpline;
  // Requires a successful build (non-empty A and SX); evaluates the cubic by Horner's rule in u =
  // x − knot.
  const size_t k = PieceOf(S.SX, x);
  const double u = x - S.SX[k];
  return S.A[k] + u * (S.B[k] + u * (S.C[k] + u * S.D[k]));
}

double TCurveFit::SmoothedSpline(double x, double& FitQual_, bool& valid) {
  if (!FPenSplineValid) {
    BuildSmoothedSpline();
  }
  valid = !FSpline->A.empty();
  FitQual_ = valid ? FPSplineFQ : 0.0;
  return valid ? SmoothedValue(x) : 0.0;
}

}  // namespace vexa
