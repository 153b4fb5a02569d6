// TCurveFit: the fits, the model held, its evaluation and prediction.

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "analysis/Vexa_math2.h"
#include "analysis/internal/Vexa_curvefit_detail.h"
#include "foundation/Vexa_math1.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/internal/Vexa_svd.h"
#include "statistics/Vexa_statis.h"

namespace vexa {

using curvefit_detail::kLargest;
using curvefit_detail::kTiny;

namespace curvefit_detail {

// Least-squares line v = k·u + d, computed after centring u and v on their means to keep the sums
// small. Sx and Sy are then near zero and only absorb rounding. It returns false when all u are
// equal (D = 0) or the sums overflow. Example: u = 1, 2, 3 and v = 2, 4, 6 give Sxx = 2, Sxy = 4,
// D = 6, k = 2, dc = 0, d = 0 - 2·2 + 4 = 0 and r2 = 8/8 = 1.
bool CentredLine(std::span<const double> u, std::span<const double> v, TLineFit& Fit) {
  const size_t Count = u.size();
  const double n = static_cast<double>(Count);
  double MeanU = 0.0, MeanV = 0.0;
  for (size_t i = 0; i < Count; ++i) {
    MeanU += u[i];
    MeanV += v[i];
  }
  MeanU /= n;
  MeanV /= n;
  double Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
  for (size_t i = 0; i < Count; ++i) {
    const double a = u[i] - MeanU, b = v[i] - MeanV;
    Sx += a;
    Sy += b;
    Sxx += a * a;
    Syy += b * b;
    Sxy += a * b;
  }
  const double D = n * Sxx - Sx * Sx;
  if (D == 0.0 || !std::isfinite(D)) {
    return false;
  }
  Fit.k = (n * Sxy - Sx * Sy) / D;
  const double dc = (Sxx * Sy - Sx * Sxy) / D;  // intercept of the centred data
  // Undoes the centring: v - MeanV = k·(u - MeanU) + dc, so d = dc - k·MeanU + MeanV.
  Fit.d = dc - Fit.k * MeanU + MeanV;
  const double Denom = Syy - Sy * Sy / n;
  // r² is the explained sum of squares over the total. A constant v counts as a perfect fit, 1.
  Fit.r2 = Denom == 0.0 ? 1.0 : (dc * Sy + Fit.k * Sxy - Sy * Sy / n) / Denom;
  return true;
}

// Quadratic fit on centred data, solved by eliminating the normal equations. The result is
// expanded back to powers of u: k2 = c2, k1 = c1 - 2·c2·Mx, and k0 = c0 + c2·Mx² - c1·Mx + My. If
// a determinant is zero, Singular is set and the affected coefficient stays 0.
TParabolaFit CentredParabola(std::span<const double> u, std::span<const double> v) {
  TParabolaFit Fit;
  const size_t Count = u.size();
  const double n = static_cast<double>(Count);
  double Mx = 0.0, My = 0.0;
  for (size_t i = 0; i < Count; ++i) {
    Mx += u[i];
    My += v[i];
  }
  Mx /= n;
  My /= n;
  double Su = 0, Sv = 0, Suu = 0, Svv = 0, Suv = 0, Su2v = 0, Su3 = 0, Su4 = 0;
  for (size_t i = 0; i < Count; ++i) {
    const double a = u[i] - Mx, b = v[i] - My, a2 = a * a;
    Su += a;
    Sv += b;
    Suu += a2;
    Svv += b * b;
    Suv += a * b;
    Su2v += a2 * b;
    Su3 += a2 * a;
    Su4 += a2 * a2;
  }
  const double e = n * Suu - Su * Su;
  const double f = e * (n * Su4 - Suu * Suu);
  const double g = n * Su3 - Su * Suu;
  const double h = n * Suv - Su * Sv;
  double c2 = 0.0, c1 = 0.0;
  // Holds, for instance, when all u are equal: then e, f and g are all 0.
  if (f == g * g) {
    Fit.Singular = true;
  } else {
    c2 = (e * (n * Su2v - Suu * Sv) - g * h) / (f - g * g);
  }
  if (e == 0.0) {
    Fit.Singular = true;
  } else {
    c1 = (h - g * c2) / e;
  }
  const double c0 = (Sv - c1 * Su - c2 * Suu) / n;
  Fit.k2 = c2;
  Fit.k1 = c1 - 2.0 * c2 * Mx;
  Fit.k0 = c0 + c2 * Mx * Mx - c1 * Mx + My;
  const double Denom = Svv - Sv * Sv / n;
  Fit.r2 = Denom == 0.0 ? 1.0 : (c0 * Sv + c1 * Suv + c2 * Su2v - Sv * Sv / n) / Denom;
  return Fit;
}

// Squared Pearson correlation of two equal-length series. It is 0 for 2 or fewer values, for a
// non-positive raw sum of squares, or for a constant series.
double SquaredCorrelation(std::span<const double> a, std::span<const double> b) {
  const size_t Count = a.size();
  if (Count <= 2) {
    return 0.0;
  }
  const double n = static_cast<double>(Count);
  double Ma = 0.0, Mb = 0.0, Qa = 0.0, Qb = 0.0;
  for (size_t i = 0; i < Count; ++i) {
    Ma += a[i];
    Mb += b[i];
    Qa += a[i] * a[i];
    Qb += b[i] * b[i];
  }
  if (!(Qa > 0) || !(Qb > 0)) {
    return 0.0;
  }
  Ma /= n;
  Mb /= n;
  double Saa = 0.0, Sbb = 0.0, Sab = 0.0;
  for (size_t i = 0; i < Count; ++i) {
    const double p = a[i] - Ma, q = b[i] - Mb;
    Saa += p * p;
    Sbb += q * q;
    Sab += p * q;
  }
  if (Saa == 0.0 || Sbb == 0.0) {
    return 0.0;
  }
  const double r = Sab / std::sqrt(std::fabs(Saa * Sbb));
  return r * r;
}

}  // namespace curvefit_detail

using namespace curvefit_detail;

// Clears the held model before throwing, so a failed fit leaves FRegMod at rmNone instead of
// keeping the old parameters.
void TCurveFit::FitError(const std::string& Routine, const std::string& Text) {
  ClearModel();
  throw EVexaMath2Error(RoutineMessage(Routine, Text));
}

// ---------------------------------------------------------------- classic fits

void TCurveFit::CalcLinFit(double& k, double& d, double& FitQual) {
  if (FNumData <= 1) {
    FitError("CalcLinFit", "not enough data points");
  }
  TDoubleArray x(static_cast<size_t>(FNumData)), y(x.size());
  for (int32_t i = 1; i <= FNumData; ++i) {
    x[static_cast<size_t>(i - 1)] = DataX(i);
    y[static_cast<size_t>(i - 1)] = DataY(i);
  }
  TLineFit Fit;
  // Fails only when every x is equal or the sums are not finite.
  if (!CentredLine(x, y, Fit)) {
    FitError("CalcLinFit", "slope is infinite");
  }
  k = Fit.k;
  d = Fit.d;
  FitQual = Fit.r2;
  ClearModel();
  // Evaluate reads slot 0 as the intercept and slot 1 as the slope for the linear models.
  FModPars[0][0] = d;
  FModPars[0][1] = k;
  HoldModel(rmLinear, FitQual);
}

// Slope k = Σxy/Σx², and FitQual = 1 - SSE/Σy². Since k = 0 would give SSE = Σy², the
// least-squares k keeps FitQual within [0, 1].
void TCurveFit::CalcLinFitThroughOrigin(double& k, double& FitQual) {
  if (FNumData < 2) {
    FitError("CalcLinFitThroughOrigin", "not enough data points");
  }
  if (FSums.sumxq == 0.0) {
    FitError("CalcLinFitThroughOrigin", "slope is infinite");
  }
  if (FSums.sumyq == 0.0) {
    FitError("CalcLinFitThroughOrigin", "slope is undefined");
  }
  // Example: points (1, 2) and (2, 4) give Σxy = 10 and Σx² = 5, so k = 2, SSE = 0 and FitQual =
  // 1.
  k = FSums.sumxy / FSums.sumxq;
  double SSE = 0.0;
  for (int32_t i = 1; i <= FNumData; ++i) {
    const double e = DataY(i) - k * DataX(i);
    SSE += e * e;
  }
  FitQual = 1.0 - SSE / FSums.sumyq;
  ClearModel();
  // Slot 0 stays 0 from ClearModel, so Evaluate's shared linear formula yields k·x.
  FModPars[0][1] = k;
  HoldModel(rmLinearOrigin, FitQual);
}

void TCurveFit::CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual) {
  if (FNumData < 3) {
    FitError("CalcParabolFit", "not enough data points");
  }
  TDoubleArray x(static_cast<size_t>(FNumData)), y(x.size());
  for (int32_t i = 1; i <= FNumData; ++i) {
    x[static_cast<size_t>(i - 1)] = DataX(i);
    y[static_cast<size_t>(i - 1)] = DataY(i);
  }
  const TParabolaFit Fit = CentredParabola(x, y);
  k0 = Fit.k0;
  k1 = Fit.k1;
  k2 = Fit.k2;
  FitQual = Fit.r2;
  ClearModel();
  FModPars[0][0] = k0;
  FModPars[0][1] = k1;
  FModPars[0][2] = k2;
  HoldModel(rmParabolic, FitQual);
}

// Algebraic circle fit giving the centre (dx, dy) and radius r. The held quality is always 0.
void TCurveFit::CalcCircleFit(double& r, double& dx, double& dy) {
  if (FNumData < 3) {
    FitError("CalcCircleFit", "not enough data points");
  }
  // Kåsa's algebraic fit on the deviations from the shift (translation
  // invariant, so the result is the same as on the raw sums).
  const TShifted& S = *FShifted;
  const double n = FNumData;
  // a, d and b are n-scaled, sign-flipped variances and covariance of u and v. Their determinant e
  // equals n²·(Sxx·Syy - Sxy²) and is zero exactly when the points are collinear.
  const double a = S.Su * S.Su - n * S.Suu;
  const double d = S.Sv * S.Sv - n * S.Svv;
  const double b = n * S.Suv - S.Su * S.Sv;
  const double e = d * a - b * b;
  if (e == 0.0) {
    FitError("CalcCircleFit", "radius is infinite");
  }
  const double P = (S.Suu + S.Svv) * S.Sv - (S.Su2v + S.Sv3) * n;
  const double Q = (S.Suu + S.Svv) * S.Su - (S.Suv2 + S.Su3) * n;
  // The centre is found relative to the shift and translated back at dx and dy.
  const double cu = (b * P + d * Q) / (2.0 * e);
  const double cv = (b * Q + a * P) / (2.0 * e);
  // The squared radius is the mean squared distance to the centre, expanded in the shifted sums. A
  // negative value from rounding is clamped to 0.
  const double Radicand = (S.Suu + S.Svv - 2.0 * (cu * S.Su + cv * S.Sv) + (cu * cu + cv * cv) * n) / n;
  r = std::sqrt(std::max(0.0, Radicand));
  dx = cu + S.sx;
  dy = cv + S.sy;
  ClearModel();
  FModPars[0][0] = dx;
  FModPars[0][1] = dy;
  FModPars[0][2] = r;
  HoldModel(rmCircle, 0.0);
}

// ---------------------------------------------------------------- polynomials

bool TCurveFit::PolyFitCore(const char* Routine, bool Centred, int32_t nOrder, TDoubleArray& kArray,
                            TDoubleArray& Alpha, double& XShift, double& FitQual, bool& NearSingular) {
  // Shared SVD polynomial fit with nOrder in 0..FNumData-1. Centred mode fits y - ȳ against z = (x
  // - XShift)/σ, where an XShift of 0 on entry means "use x̄", and then maps the coefficients
  // back. The result is true only when the decomposition converged. A non-converged solution is
  // still held, while any other status or an allocation failure clears the model and zeroes the
  // outputs.
  if (nOrder < 0) {
    FitError(Routine, "invalid order of polynomial");
  }
  if (nOrder >= FNumData) {
    FitError(Routine, "not enough data points");
  }
  AbortMathProc = false;
  const size_t n = static_cast<size_t>(FNumData);
  const size_t k = static_cast<size_t>(nOrder) + 1;
  // Shared failure path: outputs of length k are zeroed and FRegMod is left at rmNone by
  // ClearModel.
  const auto Fail = [&] {
    ClearModel();
    kArray.assign(k, 0.0);
    Alpha.assign(k, 0.0);
    FitQual = 0.0;
    NearSingular = false;
    return false;
  };
  TDoubleArray x, y;
  TDouble2DArray A;
  try {
    x.resize(n);
    y.resize(n);
    for (size_t i = 0; i < n; ++i) {
      x[i] = DataX(static_cast<int32_t>(i) + 1);
      y[i] = DataY(static_cast<int32_t>(i) + 1);
    }
    // All k rows start as ones. The powers overwrite the first nOrder rows, and the last row stays
    // as the constant column.
    A.assign(k, TDoubleArray(n, 1.0));
  } catch (const std::bad_alloc&) {
    return Fail();
  } catch (const std::length_error&) {
    return Fail();
  }
  double Sigma = 1.0, MeanY = 0.0;
  if (Centred) {
    double MeanX = 0.0;
    for (size_t i = 0; i < n; ++i) {
      MeanX += x[i];
      MeanY += y[i];
    }
    MeanX /= static_cast<double>(n);
    MeanY /= static_cast<double>(n);
    if (XShift == 0.0) {
      XShift = MeanX;
    }
    double Sq = 0.0;
    for (double v : x) {
      Sq += (v - MeanX) * (v - MeanX);
    }
    // Sample standard deviation of x about its mean. A constant x, or a single point, gives σ = 1
    // so z stays finite.
    Sigma = n > 1 ? std::sqrt(Sq / static_cast<double>(n - 1)) : 0.0;
    if (Sigma == 0.0) {
      Sigma = 1.0;
    }
  }
  // Columns x, x², …, x^nOrder, then the ones; the right side y (or y − ȳ).
  TDoubleArray b(n);
  for (size_t i = 0; i < n; ++i) {
    const double z = Centred ? (x[i] - XShift) / Sigma : x[i];
    double Power = 1.0;
    // For k = 3, row 0 gets z, row 1 gets z², and row 2 keeps its ones.
    for (size_t j = 0; j + 1 < k; ++j) {
      Power *= z;
      A[j][i] = Power;
    }
    b[i] = Centred ? y[i] - MeanY : y[i];
  }
  TDoubleArray c, se;
  bool Dropped = false;
  const svd_detail::TSvdStatus Status = svd_detail::SvdLeastSquares(A, b, c, se, Dropped);
  if (Status != svd_detail::svdConverged && Status != svd_detail::svdNotConverged) {
    return Fail();
  }
  A.clear();
  // Reorder to constant first: c holds x¹ … x^nOrder, then the constant.
  TDoubleArray Coef(k), Err(k);
  // c follows the row order of A, so the constant comes last and is moved to the front.
  Coef[0] = c[k - 1];
  Err[0] = se[k - 1];
  for (size_t i = 1; i < k; ++i) {
    Coef[i] = c[i - 1];
    Err[i] = se[i - 1];
  }
  // Fitted values and the residual standard deviation.
  TDoubleArray Fitted(n);
  double SSE = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double z = Centred ? (x[i] - XShift) / Sigma : x[i];
    double v = 0.0;
    // Horner evaluation from the highest coefficient down to the constant.
    for (size_t j = k; j-- > 0;) {
      v = v * z + Coef[j];
    }
    Fitted[i] = Centred ? v + MeanY : v;
    SSE += (Fitted[i] - y[i]) * (Fitted[i] - y[i]);
  }
  // df = n - k is never negative, because nOrder < FNumData. With df = 0, s is 0 and every alpha
  // is 0.
  const int64_t df = static_cast<int64_t>(n) - static_cast<int64_t>(k);
  const int32_t dfT = static_cast<int32_t>(std::min<int64_t>(df, INT32_MAX));
  const double s = df > 0 ? std::sqrt(SSE / static_cast<double>(df)) : 0.0;
  TDoubleArray NewK(k), NewAlpha(k);
  for (size_t i = 0; i < k; ++i) {
    // Dividing the coefficient of z^i by σ^i gives the coefficient of (x - XShift)^i. For example,
    // σ = 2 and Coef[1] = 4 give 2.
    NewK[i] = Centred ? Coef[i] / std::pow(Sigma, static_cast<double>(i)) : Coef[i];
    // In centred mode the constant is tested with ȳ added back, matching the value stored at index
    // 0 below.
    const double Numerator = (Centred && i == 0) ? Coef[0] + MeanY : Coef[i];
    if (s == 0.0 || Err[i] == 0.0) {
      NewAlpha[i] = 0.0;
    } else {
      // alpha is twice tDistriIntegral at -|t| with dfT degrees of freedom. A zero s or a zero
      // standard error gives 0 instead.
      const double t = Numerator / (s * Err[i]);
      NewAlpha[i] = 2.0 * tDistriIntegral(-std::fabs(t), dfT);
    }
  }
  if (Centred) {
    NewK[0] = Coef[0] + MeanY;
  }
  FitQual = SquaredCorrelation(y, Fitted);
  NearSingular = Dropped;
  kArray = NewK;
  Alpha = NewAlpha;
  ClearModel();
  // Only the first 11 values fit into FModPars, while FPolyCoeffs keeps them all for Evaluate.
  for (size_t i = 0; i < k && i <= 10; ++i) {
    FModPars[0][i] = NewK[i];
    FModPars[1][i] = NewAlpha[i];
  }
  FPolyCoeffs = NewK;
  FPolyOrder = nOrder;
  if (Centred) {
    FXShift = XShift;
  }
  HoldModel(Centred ? rmCenteredPoly : rmPolynomial, FitQual);
  return Status == svd_detail::svdConverged;
}

bool TCurveFit::CalcPolyFit(int32_t nOrder, TDoubleArray& kArray, TDoubleArray& Alpha, double& FitQual,
                            bool& NearSingular) {
  // The plain fit has no shift, so the value written here is discarded.
  double Unused = 0.0;
  return PolyFitCore("CalcPolyFit", false, nOrder, kArray, Alpha, Unused, FitQual, NearSingular);
}

bool TCurveFit::CalcPolyFit(int32_t nOrder, TDoubleArray& kArray, double& FitQual, bool& NearSingular) {
  TDoubleArray Alpha;
  return CalcPolyFit(nOrder, kArray, Alpha, FitQual, NearSingular);
}

bool TCurveFit::CalcCenteredPolyFit(int32_t nOrder, TDoubleArray& kArray, TDoubleArray& Alpha, double& XShift,
                                    double& FitQual, bool& NearSingular) {
  return PolyFitCore("CalcCenteredPolyFit", true, nOrder, kArray, Alpha, XShift, FitQual, NearSingular);
}

bool TCurveFit::CalcCenteredPolyFit(int32_t nOrder, TDoubleArray& kArray, double& XShift, double& FitQual,
                                    bool& NearSingular) {
  TDoubleArray Alpha;
  return CalcCenteredPolyFit(nOrder, kArray, Alpha, XShift, FitQual, NearSingular);
}

// ---------------------------------------------------------------- open fits

namespace {

/// Transformations of a coordinate for the linearised fits.
enum TKind : int32_t { tkPlain, tkLn, tkRecip };

/// The transformed value, or false outside the transformation's domain.
bool Transform(int32_t Kind, double v, double& t) {
  // Ln needs v > 0 and the reciprocal needs |v| > kTiny. A NaN fails both, because the tests are
  // written as !(v > ...).
  switch (Kind) {
    case tkLn:
      if (!(v > 0.0)) {
        return false;
      }
      t = std::log(v);
      return true;
    case tkRecip:
      if (!(std::fabs(v) > kTiny)) {
        return false;
      }
      t = 1.0 / v;
      return true;
    default:
      t = v;
      return true;
  }
}

}  // namespace

// Transforms x and y by the given kinds and fits a straight line to the results. One point outside
// a domain aborts the whole fit, and the quality is r² in the transformed space.
void TCurveFit::TwoParamFit(const char* Routine, TRegModel Model, int32_t XKind, int32_t YKind, double& k0,
                            double& k1, double& FitQual) {
  if (FNumData < 3) {
    FitError(Routine, "not enough data points");
  }
  TDoubleArray u(static_cast<size_t>(FNumData)), v(u.size());
  for (int32_t i = 1; i <= FNumData; ++i) {
    const size_t j = static_cast<size_t>(i - 1);
    if (!Transform(XKind, DataX(i), u[j]) || !Transform(YKind, DataY(i), v[j])) {
      FitError(Routine, "invalid data for this model");
    }
  }
  TLineFit Fit;
  if (!CentredLine(u, v, Fit)) {
    FitError(Routine, "invalid data for this model");
  }
  // Ln y models store k0 = e^intercept (Evaluate multiplies by it).
  k0 = YKind == tkLn ? std::exp(Fit.d) : Fit.d;
  k1 = Fit.k;
  FitQual = Fit.r2;
  ClearModel();
  FModPars[0][0] = k0;
  FModPars[0][1] = k1;
  HoldModel(Model, FitQual);
}

void TCurveFit::CalcExponentialFit(double& k0, double& k1, double& FitQual) {
  // Fits ln y = ln k0 + k1·x, which gives y = k0·e^(k1·x).
  TwoParamFit("CalcExponentialFit", rmExpo, tkPlain, tkLn, k0, k1, FitQual);
}

void TCurveFit::CalcPowerFit(double& k0, double& k1, double& FitQual) {
  // Fits ln y = ln k0 + k1·ln x, which gives y = k0·x^k1.
  TwoParamFit("CalcPowerFit", rmPower, tkLn, tkLn, k0, k1, FitQual);
}

void TCurveFit::CalcLogFit(double& k0, double& k1, double& FitQual) {
  // Fits y = k0 + k1·ln x, so every x must be positive.
  TwoParamFit("CalcLogFit", rmLog, tkLn, tkPlain, k0, k1, FitQual);
}

void TCurveFit::CalcReciLinFit(double& k0, double& k1, double& FitQual) {
  // Fits 1/y = k0 + k1·x.
  TwoParamFit("CalcReciLinFit", rmReciLin, tkPlain, tkRecip, k0, k1, FitQual);
}

void TCurveFit::CalcReciLogFit(double& k0, double& k1, double& FitQual) {
  // Fits 1/y = k0 + k1·ln x.
  TwoParamFit("CalcReciLogFit", rmReciLog, tkLn, tkRecip, k0, k1, FitQual);
}

void TCurveFit::CalcHyperbolFit(double& k0, double& k1, double& FitQual) {
  // Fits y = k0 + k1/x.
  TwoParamFit("CalcHyperbolFit", rmHyperbolic, tkRecip, tkPlain, k0, k1, FitQual);
}

void TCurveFit::CalcReciHyperbolFit(double& k0, double& k1, double& FitQual) {
  // Fits 1/y = k0 + k1/x, which Evaluate uses as y = x/(k0·x + k1).
  TwoParamFit("CalcReciHyperbolFit", rmReciHyperbolic, tkRecip, tkRecip, k0, k1, FitQual);
}

// Fits a parabola to ln y. Since ln y = ln k0 - (x - k1)²/k2, the parabola's terms map to k2 =
// -1/c2, k1 = c1·k2/2 and k0 = e^(c0 + k1²/k2). Example: ln y = -x² + 2x - 1 gives k2 = 1, k1 = 1
// and k0 = e^0 = 1.
void TCurveFit::CalcGaussFit(double& k0, double& k1, double& k2, double& FitQual) {
  if (FNumData < 3) {
    FitError("CalcGaussFit", "not enough data points");
  }
  TDoubleArray u(static_cast<size_t>(FNumData)), v(u.size());
  for (int32_t i = 1; i <= FNumData; ++i) {
    const size_t j = static_cast<size_t>(i - 1);
    u[j] = DataX(i);
    if (!Transform(tkLn, DataY(i), v[j])) {
      FitError("CalcGaussFit", "invalid data for this model");
    }
  }
  const TParabolaFit Fit = CentredParabola(u, v);
  // A zero quadratic term leaves no peak width, so it is rejected along with singular systems.
  if (Fit.Singular || Fit.k2 == 0.0) {
    FitError("CalcGaussFit", "invalid data for this model");
  }
  k2 = -1.0 / Fit.k2;
  k1 = Fit.k1 * k2 / 2.0;
  k0 = std::exp(Fit.k0 + k1 * k1 / k2);
  FitQual = Fit.r2;
  ClearModel();
  FModPars[0][0] = k0;
  FModPars[0][1] = k1;
  FModPars[0][2] = k2;
  HoldModel(rmGaussian, FitQual);
}

// Fits ln y = c0·x + c1·ln x + c2 by SVD, which gives y = k0·k1^x·x^k2 with k0 = e^c2, k1 = e^c0
// and k2 = c1. Both x and y must be positive, and the quality is r² in log space.
void TCurveFit::CalcHoerlFit(double& k0, double& k1, double& k2, double& FitQual) {
  if (FNumData < 3) {
    FitError("CalcHoerlFit", "not enough data points");
  }
  const size_t n = static_cast<size_t>(FNumData);
  TDouble2DArray A(3, TDoubleArray(n, 1.0));
  TDoubleArray b(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = DataX(static_cast<int32_t>(i) + 1);
    double lnx = 0.0;
    if (!Transform(tkLn, x, lnx) || !Transform(tkLn, DataY(static_cast<int32_t>(i) + 1), b[i])) {
      FitError("CalcHoerlFit", "invalid data for this model");
    }
    A[0][i] = x;
    A[1][i] = lnx;
  }
  TDoubleArray c, se;
  bool Dropped = false;
  const svd_detail::TSvdStatus Status = svd_detail::SvdLeastSquares(A, b, c, se, Dropped);
  // Non-convergence or a dropped singular value rejects the fit, unlike PolyFitCore.
  if (Status != svd_detail::svdConverged || Dropped) {
    FitError("CalcHoerlFit", "invalid data for this model");
  }
  TDoubleArray Fitted(n);
  for (size_t i = 0; i < n; ++i) {
    Fitted[i] = c[0] * A[0][i] + c[1] * A[1][i] + c[2];
  }
  k0 = std::exp(c[2]);
  k1 = std::exp(c[0]);
  k2 = c[1];
  FitQual = SquaredCorrelation(b, Fitted);
  ClearModel();
  FModPars[0][0] = k0;
  FModPars[0][1] = k1;
  FModPars[0][2] = k2;
  HoldModel(rmHoerl, FitQual);
}

// ---------------------------------------------------------------- the model held

double TCurveFit::ModelPar(int32_t ix, int32_t iy) const {
  // ix 1 selects parameter values and ix 2 their significance, for iy in 0..10. Anything else, or
  // no held model, returns 0 for ix 1 and -1 for other ix.
  if ((ix == 1 || ix == 2) && iy >= 0 && iy <= 10 && FRegMod != rmNone) {
    return FModPars[ix - 1][iy];
  }
  return ix == 1 ? 0.0 : -1.0;
}

double TCurveFit::Residual(int32_t ix) const {
  // The residuals exist only after CalcRegModel and are indexed 1..FNumData.
  if (FRegMod == rmNone || ix < 1 || static_cast<size_t>(ix) > FResids.size()) {
    return 0.0;
  }
  return FResids[static_cast<size_t>(ix - 1)];
}

double TCurveFit::FitQual() const { return FRegMod != rmNone ? FModR2 : 0.0; }

double TCurveFit::CPXShift() const { return FRegMod == rmCenteredPoly ? FXShift : 0.0; }

// Evaluates the held model at x. rmNone and rmCircle fall to the default and give 0. A
// non-positive x in a log domain gives -kLargest, while a NaN passes through. Zero divisors give
// kLargest, and infinite results are clamped to ±kLargest.
double TCurveFit::Evaluate(double x) const {
  const double* p = FModPars[0];
  double v = 0.0;
  switch (FRegMod) {
    case rmLinear:
    case rmLinearOrigin:
      v = p[0] + p[1] * x;
      break;
    case rmParabolic:
      v = p[0] + p[1] * x + p[2] * x * x;
      break;
    case rmGaussian:
      // A zero width cannot be divided by, so -kLargest is returned.
      if (p[2] == 0.0) {
        return -kLargest;
      }
      v = p[0] * std::exp(-(x - p[1]) * (x - p[1]) / p[2]);
      break;
    case rmReciLin: {
      const double Div = p[0] + p[1] * x;
      v = Div == 0.0 ? kLargest : 1.0 / Div;
      break;
    }
    case rmHyperbolic:
      v = x == 0.0 ? kLargest : p[0] + p[1] / x;
      break;
    case rmReciHyperbolic: {
      const double Div = p[0] * x + p[1];
      v = Div == 0.0 ? kLargest : x / Div;
      break;
    }
    case rmLog:
      if (!(x > 0.0)) {
        return std::isnan(x) ? x : -kLargest;
      }
      v = p[0] + p[1] * std::log(x);
      break;
    case rmReciLog: {
      if (!(x > 0.0)) {
        return std::isnan(x) ? x : -kLargest;
      }
      const double Div = p[0] + p[1] * std::log(x);
      v = Div == 0.0 ? kLargest : 1.0 / Div;
      break;
    }
    case rmPower:
      if (!(x > 0.0)) {
        return std::isnan(x) ? x : -kLargest;
      }
      v = p[0] * std::pow(x, p[1]);
      break;
    case rmExpo:
      v = p[0] * std::exp(p[1] * x);
      break;
    case rmHoerl:
      if (!(x > 0.0)) {
        return std::isnan(x) ? x : -kLargest;
      }
      v = p[0] * std::pow(p[1], x) * std::pow(x, p[2]);
      break;
    case rmPolynomial:
      v = Polynomial(FPolyCoeffs, FPolyOrder, x);
      break;
    case rmCenteredPoly:
      v = CenteredPolynomial(FPolyCoeffs, FPolyOrder, FXShift, x);
      break;
    default:
      return 0.0;
  }
  if (std::isinf(v)) {
    return v > 0 ? kLargest : -kLargest;
  }
  return v;
}

// Minimum point counts per model, with rmNone rejected. Polynomials report 0 here because
// PolyFitCore checks the order against the count itself.
bool TCurveFit::ModelMinimum(TRegModel Model, int32_t& Minimum) const {
  switch (Model) {
    case rmNone:
      return false;
    case rmLinear:
    case rmLinearOrigin:
      Minimum = 2;
      return true;
    case rmPolynomial:
    case rmCenteredPoly:
      Minimum = 0;
      return true;
    default:
      Minimum = 3;
      return true;
  }
}

// Returns 0 on success, -2 for rmNone, -1 for too few points and -4 for a failed polynomial fit.
// Any other failed fit throws through FitError. It refits only when the model, the points or the
// polynomial order changed, but it always recomputes the residuals.
int32_t TCurveFit::CalcRegModel(TRegModel RegModel, int32_t PolyOrder_) {
  int32_t Minimum = 0;
  if (!ModelMinimum(RegModel, Minimum)) {
    return -2;
  }
  if (FNumData < Minimum) {
    return -1;
  }
  const bool Poly = RegModel == rmPolynomial || RegModel == rmCenteredPoly;
  const bool Refit = RegModel != FRegMod || FPointsChanged || (Poly && PolyOrder_ != FPolyOrder);
  if (Refit) {
    double a = 0, b = 0, c = 0, q = 0, Shift = 0;
    bool Near = false;
    TDoubleArray k;
    switch (RegModel) {
      case rmLinear: CalcLinFit(a, b, q); break;
      case rmLinearOrigin: CalcLinFitThroughOrigin(a, q); break;
      case rmParabolic: CalcParabolFit(a, b, c, q); break;
      case rmGaussian: CalcGaussFit(a, b, c, q); break;
      case rmHoerl: CalcHoerlFit(a, b, c, q); break;
      case rmReciLin: CalcReciLinFit(a, b, q); break;
      case rmHyperbolic: CalcHyperbolFit(a, b, q); break;
      case rmReciHyperbolic: CalcReciHyperbolFit(a, b, q); break;
      case rmLog: CalcLogFit(a, b, q); break;
      case rmReciLog: CalcReciLogFit(a, b, q); break;
      case rmPower: CalcPowerFit(a, b, q); break;
      case rmExpo: CalcExponentialFit(a, b, q); break;
      case rmCircle: CalcCircleFit(a, b, c); break;
      // A failed polynomial fit leaves FRegMod at rmNone, checked below.
      case rmPolynomial: static_cast<void>(CalcPolyFit(PolyOrder_, k, q, Near)); break;
      case rmCenteredPoly: static_cast<void>(CalcCenteredPolyFit(PolyOrder_, k, Shift, q, Near)); break;
      default: break;
    }
    if (FRegMod == rmNone) {
      return -4;  // the decomposition was aborted or ran out of memory
    }
  }
  // Each residual is y - Evaluate(x), so a pole or domain value gives a residual of about
  // ±kLargest.
  TDoubleArray Resids(static_cast<size_t>(FNumData));
  for (int32_t i = 1; i <= FNumData; ++i) {
    Resids[static_cast<size_t>(i - 1)] = DataY(i) - Evaluate(DataX(i));
  }
  FResids.swap(Resids);
  return 0;
}

// Returns -3 for rmNone, -2 for fewer than 3 points or a constant x, -1 for p outside [0.5, 1),
// and otherwise CalcRegModel's code. Both half-widths use the straight-line formulas t·s·sqrt(1 +
// 1/n + lever) and t·s·sqrt(1/n + lever) with n - 2 degrees of freedom, whatever the model.
int32_t TCurveFit::Predict(TRegModel RegModel, double XVal, double p, int32_t PolyOrder_, double& PredVal,
                           double& PredIv, double& ConfIv) {
  int32_t Minimum = 0;
  if (!ModelMinimum(RegModel, Minimum)) {
    return -3;
  }
  if (FNumData < Minimum || FNumData <= 2) {
    return -2;
  }
  if (std::isnan(p) || p < 0.5 || p >= 1.0) {
    return -1;
  }
  const int32_t Status = CalcRegModel(RegModel, PolyOrder_);
  if (Status != 0) {
    return Status;
  }
  const double n = FNumData;
  // Deviations from x̄ as (x − shift) − mean deviation: x̄ itself is not rounded.
  const double Shift = FShifted->sx, MeanDev = FShifted->Su / n;
  double Sxx = 0.0, SSE = 0.0;
  for (int32_t i = 1; i <= FNumData; ++i) {
    const double x = DataX(i);
    const double Fitted = Evaluate(x);
    // Points whose fitted value is near ±kLargest are left out of Sxx and SSE, yet n still counts
    // every point.
    if (std::fabs(Fitted) < kLargest / 2) {
      Sxx += ((x - Shift) - MeanDev) * ((x - Shift) - MeanDev);
      SSE += (DataY(i) - Fitted) * (DataY(i) - Fitted);
    }
  }
  if (Sxx == 0.0) {
    return -2;
  }
  PredVal = Evaluate(XVal);
  const double s = std::sqrt(SSE / (n - 2.0));
  // The t quantile is taken at (1 - p)/2 and fabs keeps its magnitude. For example, p = 0.95 uses
  // 0.025 with FNumData - 2 degrees of freedom.
  const double t = std::fabs(tDistriQuantile((1.0 - p) / 2.0, FNumData - 2));
  // The leverage grows with the squared distance of XVal from x̄. For example, XVal = x̄ gives 0,
  // and both intervals then shrink to their narrowest.
  const double Lever = ((XVal - Shift) - MeanDev) * ((XVal - Shift) - MeanDev) / Sxx;
  PredIv = t * s * std::sqrt(1.0 + 1.0 / n + Lever);
  ConfIv = t * s * std::sqrt(1.0 / n + Lever);
  return 0;
}

}  // namespace vexa
