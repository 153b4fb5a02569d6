// Smoothing, derivatives, kernel and Chebyshev filters of Vexa_math2 against
// numpy / scipy / mpmath values (tests/analysis/make_filters_reference.py).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "support/VectorValues.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::TEventRecorder;
using vexa::testing::SetValues;
using vexa::testing::ValuesOf;

#include "filters_reference.inc"

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Every value against the reference, relative to the largest reference value.
/// Scale: at least MinScale (the input's size, for results that cancel).
void ExpectClose(std::span<const double> Actual, std::span<const double> Ref, double RelTol,
                 const std::string& What, double MinScale = 0) {
  // ASSERT_EQ returns only from this helper, so a size mismatch skips the element checks while the
  // calling test continues.
  ASSERT_EQ(Actual.size(), Ref.size()) << What;
  double Scale = MinScale;
  // The scale is the largest of MinScale and every |reference|. For references {0.5, −3} and
  // RelTol 1e-14, each value may differ by 3e-14.
  for (double r : Ref) Scale = std::max(Scale, std::fabs(r));
  for (size_t i = 0; i < Ref.size(); ++i) {
    // The 1e-300 floor keeps the bound positive when MinScale is 0 and every reference value is
    // zero.
    EXPECT_NEAR(Actual[i], Ref[i], RelTol * std::max(Scale, 1e-300)) << What << " at " << i;
  }
}

using TWindowFilter = void (*)(const TVector*, int32_t, int32_t, TVector*, int32_t);

struct TFilterCase {
  const char* Name;
  TWindowFilter Filter;
  // True for the three moving smoothers and false for the polynomial filters; it selects which
  // range and window messages MessagesInCheckOrder expects.
  bool Moving;
};

const TFilterCase kFilters[] = {
    {"MovingAverageSmooth", MovingAverageSmooth, true},  {"WeightedAverageSmooth", WeightedAverageSmooth, true},
    {"MovingMedianSmooth", MovingMedianSmooth, true},    {"PolynomialSmooth", PolynomialSmooth, false},
    {"FirstDeriv", FirstDeriv, false},                   {"SecondDeriv", SecondDeriv, false},
};

// ---------------------------------------------------------------- window filters

TEST(WindowFilters, MatchReferenceInsideAndAtTheEdges) {
  TVector src(nullptr), dst(nullptr);
  SetValues(src, kSignal);
  // The number of elements from kFirst to kLast inclusive, which is the length of each reference
  // array.
  const size_t L = kLast - kFirst + 1;
  struct TRef {
    TWindowFilter Filter;
    int32_t Window;
    std::span<const double> Ref;
  };
  const TRef Cases[] = {
      {MovingAverageSmooth, 5, kMovAvg5},       {MovingAverageSmooth, 9, kMovAvg9},
      {MovingAverageSmooth, 25, kMovAvg25},     {WeightedAverageSmooth, 5, kWgtAvg5},
      {WeightedAverageSmooth, 9, kWgtAvg9},     {WeightedAverageSmooth, 25, kWgtAvg25},
      {MovingMedianSmooth, 5, kMedian5},        {MovingMedianSmooth, 9, kMedian9},
      {MovingMedianSmooth, 25, kMedian25},      {PolynomialSmooth, 5, kPolySmooth5},
      {PolynomialSmooth, 9, kPolySmooth9},      {PolynomialSmooth, 25, kPolySmooth25},
      {FirstDeriv, 5, kFirstDeriv5},            {FirstDeriv, 9, kFirstDeriv9},
      {FirstDeriv, 25, kFirstDeriv25},          {SecondDeriv, 5, kSecondDeriv5},
      {SecondDeriv, 9, kSecondDeriv9},          {SecondDeriv, 25, kSecondDeriv25},
  };
  // The recorder logs the change events dst sends; "C" below means exactly one change per filter
  // call.
  TEventRecorder rec(dst);
  for (const TRef& c : Cases) {
    // dst is reset for each case to L elements of −99, so any element the filter failed to write
    // would stand out against the reference.
    dst.Resize(static_cast<int32_t>(L));
    dst.Fill(-99);
    rec.Clear();
    // The range given reversed: it is exchanged.
    c.Filter(&src, kLast, kFirst, &dst, c.Window);
    EXPECT_EQ(rec.Text(), "C");
    EXPECT_FALSE(dst.IsEmpty());
    double InputSize = 0;
    for (double v : kSignal) InputSize = std::max(InputSize, std::fabs(v));
    // The derivative results are small next to the signal, so the tolerance is scaled by the
    // signal's largest magnitude instead of the reference's.
    ExpectClose(ValuesOf(dst), c.Ref, 1e-14, "window " + std::to_string(c.Window), InputSize);
  }
}

TEST(WindowFilters, SameVectorAsSourceAndDestination) {
  TVector v(nullptr), ref(nullptr), src(nullptr);
  SetValues(v, kSignal);
  SetValues(src, kSignal);
  // ref is sized to the 64 signal values, because the window filters do not resize their
  // destination.
  ref.Resize(64);
  PolynomialSmooth(&src, 0, 0, &ref, 7);
  // Filtering in place must equal filtering into a separate vector: no input element may be read
  // after it has been overwritten.
  PolynomialSmooth(&v, 0, 0, &v, 7);
  EXPECT_EQ(ValuesOf(v), ValuesOf(ref));
}

TEST(WindowFilters, MessagesInCheckOrder) {
  TVector src(nullptr), dst(nullptr);
  src.Resize(10);
  dst.Resize(10);
  for (const TFilterCase& f : kFilters) {
    const std::string n = f.Name;
    // A null source or destination is the first check for every filter.
    EXPECT_THROW_MSG(f.Filter(nullptr, 1, 10, &dst, 5), EVexaMath2Error,
                     n + ": either SourceVec or DestVec is undefined");
    EXPECT_THROW_MSG(f.Filter(&src, 1, 10, nullptr, 5), EVexaMath2Error,
                     n + ": either SourceVec or DestVec is undefined");
    // A range of 10 elements with window 11: the range message, before the
    // window checks (11 is also out of range for none, 27 for the polynomials).
    const std::string Range =
        f.Moving ? ": specified range for smoothing is smaller than the length of the smoothing windows"
        : n == "FirstDeriv" ? ": specified range for calculation is smaller than the length of the polynomial"
                            : ": specified range for smoothing is smaller than the length of the polynomial";
    // Window 10 equals the range length and still gets the range message, so the range must be
    // longer than the window. INT32_MAX also reaches the range message.
    EXPECT_THROW_MSG(f.Filter(&src, 1, 10, &dst, 11), EVexaMath2Error, n + Range);
    EXPECT_THROW_MSG(f.Filter(&src, 1, 10, &dst, 10), EVexaMath2Error, n + Range);
    EXPECT_THROW_MSG(f.Filter(&src, 1, 10, &dst, INT32_MAX), EVexaMath2Error, n + Range);
    // Clamping: (−5, 40) is the whole vector, (3, 3) a range of length 0.
    EXPECT_THROW_MSG(f.Filter(&src, -5, 40, &dst, 11), EVexaMath2Error, n + Range);
    EXPECT_THROW_MSG(f.Filter(&src, 3, 3, &dst, 1), EVexaMath2Error, n + Range);
    if (f.Moving) {
      // With a 10-element range, moving windows below 3, down to INT32_MIN, are out of range.
      for (int32_t w : {2, 1, 0, -1, INT32_MIN}) {
        EXPECT_THROW_MSG(f.Filter(&src, 1, 10, &dst, w), EVexaMath2Error,
                         n + ": length of smoothing window is out of range");
      }
      // 4 is within range but even.
      EXPECT_THROW_MSG(f.Filter(&src, 1, 10, &dst, 4), EVexaMath2Error,
                       n + ": length of smoothing window must be odd");
    } else {
      TVector big(nullptr), out(nullptr);
      // A 40-element range is long enough to reach the polynomial window checks. The accepted
      // lengths are odd values from 5 to 25, so 3, 4, 27, 0 and −7 are out of range.
      big.Resize(40);
      out.Resize(40);
      for (int32_t w : {4, 3, 27, 0, -7}) {
        EXPECT_THROW_MSG(f.Filter(&big, 1, 40, &out, w), EVexaMath2Error,
                         n + ": length of polynomial is out of range");
      }
      // 6 lies within 5..25 but is even.
      EXPECT_THROW_MSG(f.Filter(&big, 1, 40, &out, 6), EVexaMath2Error, n + ": length of polynomial must be odd");
    }
  }
}

TEST(WindowFilters, ZeroZeroIsTheWholeVector) {
  // Literal clamping would turn (0, 0) into (1, 1) and always raise.
  TVector src(nullptr), a(nullptr), b(nullptr);
  SetValues(src, kSignal);
  a.Resize(64);
  b.Resize(64);
  for (const TFilterCase& f : kFilters) {
    f.Filter(&src, 0, 0, &a, 5);
    // Explicit bounds 1 to 64 cover the whole 64-element signal.
    f.Filter(&src, 1, 64, &b, 5);
    EXPECT_EQ(ValuesOf(a), ValuesOf(b)) << f.Name;
  }
}

TEST(WindowFilters, ConstantLineAndParabola) {
  TVector src(nullptr), dst(nullptr);
  src.Resize(40);
  dst.Resize(40);
  src.Fill(2.75);
  // The first four table entries are the three smoothers and PolynomialSmooth. Each must reproduce
  // a constant at every element, edges included.
  for (const TFilterCase& f : {kFilters[0], kFilters[1], kFilters[2], kFilters[3]}) {
    f.Filter(&src, 0, 0, &dst, 7);
    for (double v : dst.Values()) EXPECT_DOUBLE_EQ(v, 2.75) << f.Name;
  }
  for (int32_t k = 1; k <= 40; ++k) src.SetElem(k, 3.0 * k);
  for (int32_t w = 5; w <= 25; w += 2) {
    FirstDeriv(&src, 0, 0, &dst, w);
    for (double v : dst.Values()) EXPECT_NEAR(v, 3.0, 1e-12) << w;
  }
  // k² has a second derivative of 2.
  for (int32_t k = 1; k <= 40; ++k) src.SetElem(k, double(k) * k);
  for (int32_t w = 5; w <= 25; w += 2) {
    SecondDeriv(&src, 0, 0, &dst, w);
    for (double v : dst.Values()) EXPECT_NEAR(v, 2.0, 1e-11) << w;
    // Quadratic smoothing reproduces a parabola in the computed part.
    PolynomialSmooth(&src, 0, 0, &dst, w);
    // Only elements with a full window are compared; for w = 5 these are elements 3 to 38.
    for (int32_t e = w / 2 + 1; e <= 40 - w / 2; ++e) EXPECT_NEAR(dst.Elem(e), double(e) * e, 1e-10) << w;
  }
}

TEST(WindowFilters, DestinationNotResizedAndExtraValuesDropped) {
  TVector src(nullptr), small(nullptr), large(nullptr);
  SetValues(src, kSignal);
  small.Resize(5);
  // A 5-element destination keeps its size and takes only the first 5 results.
  MovingAverageSmooth(&src, 0, 0, &small, 5);
  EXPECT_EQ(small.NrOfElem(), 5);
  large.Resize(80);
  large.Fill(-1);
  MovingAverageSmooth(&src, 0, 0, &large, 5);
  EXPECT_EQ(large.NrOfElem(), 80);
  // The source has 64 elements, so element 65 of the 80-element destination is never written.
  EXPECT_EQ(large.Elem(65), -1);
  EXPECT_EQ(small.Elem(5), large.Elem(5));
}

TEST(WindowFilters, NonFiniteSamplesStayLocal) {
  // A NaN or infinity affects only the windows that hold it, also in the
  // sliding sums of long windows.
  TVector src(nullptr), dst(nullptr);
  src.Resize(600);
  dst.Resize(600);
  src.Fill(1.0);
  src.SetElem(200, kNaN);
  src.SetElem(400, kInf);
  for (int32_t w : {5, 101}) {
    // h is the half window; elements e−h to e+h form the window of element e.
    const int32_t h = w / 2;
    for (auto f : {MovingAverageSmooth, WeightedAverageSmooth}) {
      f(&src, 0, 0, &dst, w);
      EXPECT_TRUE(std::isnan(dst.Elem(200))) << w;
      // 200 + h is the last element whose window holds the NaN, and 200 + h + 1 is the first one
      // clean again.
      EXPECT_TRUE(std::isnan(dst.Elem(200 + h))) << w;
      EXPECT_NEAR(dst.Elem(200 + h + 1), 1.0, 1e-14) << w;
      EXPECT_NEAR(dst.Elem(200 - h - 1), 1.0, 1e-14) << w;
      // An infinity among finite ones stays infinite, and the windows past it return to 1.
      EXPECT_EQ(dst.Elem(400), kInf) << w;
      EXPECT_NEAR(dst.Elem(400 + h + 1), 1.0, 1e-14) << w;
    }
    // The median sorts NaN last: one NaN among ones is not the median.
    MovingMedianSmooth(&src, 0, 0, &dst, w);
    EXPECT_EQ(dst.Elem(200), 1.0);
    EXPECT_EQ(dst.Elem(400), 1.0);
  }
}

TEST(WindowFilters, LongWindowsAgainstDirectSums) {
  // Windows above the direct-sum length slide; compare with long-double sums.
  TVector src(nullptr), dst(nullptr);
  // 3000 elements allow windows up to 2999, one less than the range.
  const int32_t n = 3000;
  src.Resize(n);
  dst.Resize(n);
  // A sine of amplitude 1000 with a small periodic offset means that drift in running sums over
  // thousands of steps would exceed the 1e-12 tolerance.
  for (int32_t k = 1; k <= n; ++k) src.SetElem(k, std::sin(0.01 * k) * 1e3 + (k % 7) * 1e-3);
  for (int32_t w : {65, 201, 2999}) {
    const int32_t h = w / 2;
    MovingAverageSmooth(&src, 0, 0, &dst, w);
    // Every 37th fully covered element is checked, which keeps the long-double reference cheap.
    for (int32_t e = h + 1; e <= n - h; e += 37) {
      long double s = 0;
      for (int32_t k = e - h; k <= e + h; ++k) s += src.Elem(k);
      EXPECT_NEAR(dst.Elem(e), double(s / w), 1e-12) << w << " " << e;
    }
    WeightedAverageSmooth(&src, 0, 0, &dst, w);
    for (int32_t e = h + 1; e <= n - h; e += 37) {
      long double s = 0;
      // The triangular weights h + 1 − |k − e| sum to (h + 1)² = (w + 1)²/4. For w = 5 they are 1,
      // 2, 3, 2, 1 with sum 9, hence the factor 4/(w + 1)².
      for (int32_t k = e - h; k <= e + h; ++k) s += (long double)(h + 1 - std::abs(k - e)) * src.Elem(k);
      EXPECT_NEAR(dst.Elem(e), double(s * 4 / ((long double)(w + 1) * (w + 1))), 1e-12) << w << " " << e;
    }
  }
}

TEST(WindowFilters, MedianAgainstSortedWindows) {
  // Many ties and NaN: the sliding median equals the rank-h value of each window.
  TVector src(nullptr), dst(nullptr);
  const int32_t n = 500;
  src.Resize(n);
  dst.Resize(n);
  uint32_t s = 12345;
  for (int32_t k = 1; k <= n; ++k) {
    s = s * 1103515245u + 12345u;
    // r runs from 0 to 8: 8 gives NaN, 7 gives −infinity, and the rest give 0 to 3, so ties are
    // frequent.
    const uint32_t r = (s >> 16) % 9;
    src.SetElem(k, r == 8 ? kNaN : r == 7 ? -kInf : double(r % 4));
  }
  for (int32_t w : {3, 7, 31, 201, 499}) {
    const int32_t h = w / 2;
    MovingMedianSmooth(&src, 0, 0, &dst, w);
    for (int32_t e = h + 1; e <= n - h; ++e) {
      std::vector<double> win;
      for (int32_t k = e - h; k <= e + h; ++k) win.push_back(src.Elem(k));
      // The comparator orders NaN after every number, the order in which the median is expected to
      // place it.
      std::sort(win.begin(), win.end(), [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
      // With w = 2h + 1 values, index h after sorting is the middle one.
      const double m = win[static_cast<size_t>(h)];
      // NaN never equals itself, so a NaN median is checked with isnan.
      if (std::isnan(m)) {
        EXPECT_TRUE(std::isnan(dst.Elem(e))) << w << " " << e;
      } else {
        EXPECT_EQ(dst.Elem(e), m) << w << " " << e;
      }
    }
  }
}

// ---------------------------------------------------------------- kernel filter

TEST(MovingKernelFilter, MatchesReferenceAndResizes) {
  TVector src(nullptr), dst(nullptr), ker(nullptr);
  SetValues(src, kSignal);
  SetValues(ker, kKernel7);
  // dst starts with 3 elements. Unlike the window filters, the kernel filter resizes it to the
  // source's 64.
  dst.Resize(3);
  TEventRecorder rec(dst);
  MovingKernelFilter(&src, kLast, kFirst, &dst, &ker);
  EXPECT_EQ(dst.NrOfElem(), 64);
  EXPECT_EQ(rec.Text().back(), 'C');
  EXPECT_EQ(std::count(rec.Text().begin(), rec.Text().end(), 'C'), 2);  // the resize, then the values
  const auto v = ValuesOf(dst);
  // Only the L filtered values are compared with the reference.
  ExpectClose(std::span(v).first(kLast - kFirst + 1), kKernelFiltered, 1e-15, "kernel 7");
  // Written from element 1; the rest of the resized vector is zero.
  EXPECT_EQ(dst.Elem(kLast - kFirst + 2), 0.0);
}

TEST(MovingKernelFilter, Messages) {
  TVector src(nullptr), dst(nullptr), ker(nullptr);
  src.Resize(10);
  ker.Resize(10);
  EXPECT_THROW_MSG(MovingKernelFilter(nullptr, 1, 10, &dst, &ker), EVexaMath2Error,
                   "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined");
  EXPECT_THROW_MSG(MovingKernelFilter(&src, 1, 10, nullptr, &ker), EVexaMath2Error,
                   "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined");
  EXPECT_THROW_MSG(MovingKernelFilter(&src, 1, 10, &dst, nullptr), EVexaMath2Error,
                   "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined");
  // A kernel of 10 fits exactly into the 10-element range yet is refused, so the range must be
  // longer than the kernel.
  EXPECT_THROW_MSG(MovingKernelFilter(&src, 1, 10, &dst, &ker), EVexaMath2Error,
                   "MovingKernelfilter: specified range for smoothing is smaller than the length of the kernel");
  // The failed call leaves dst at one element.
  EXPECT_EQ(dst.NrOfElem(), 1);
  ker.Resize(9);
  // With 9 taps the whole vector is accepted, and dst grows to 10.
  MovingKernelFilter(&src, 0, 0, &dst, &ker);
  EXPECT_EQ(dst.NrOfElem(), 10);
}

// ---------------------------------------------------------------- sinc kernels

TEST(SincKernels, MatchReferenceInBothForms) {
  size_t Offset = 0;
  for (const TSincCase& c : kSincCases) {
    // kSincValues holds all kernels back to back; each case takes the next M values.
    const std::span<const double> Ref(kSincValues + Offset, static_cast<size_t>(c.M));
    Offset += static_cast<size_t>(c.M);
    // a starts with three stray values, so the call must replace its contents rather than append.
    TDoubleArray a{1, 2, 3};
    TVector v(nullptr);
    switch (c.Kind) {
      case 'L':
        // The array and vector overloads must produce the same kernel.
        CalcSincLPKernel(c.M, c.f1, c.Win, a);
        CalcSincLPKernel(c.M, c.f1, c.Win, &v);
        break;
      case 'H':
        CalcSincHPKernel(c.M, c.f1, c.Win, a);
        CalcSincHPKernel(c.M, c.f1, c.Win, &v);
        break;
      case 'B':
        // BS and BP share the letter; BS has f1 > f2 in the table (exchanged).
        if (c.f1 > c.f2) {
          CalcSincBSKernel(c.M, c.f1, c.f2, c.Win, a);
          CalcSincBSKernel(c.M, c.f1, c.f2, c.Win, &v);
        } else {
          CalcSincBPKernel(c.M, c.f1, c.f2, c.Win, a);
          CalcSincBPKernel(c.M, c.f1, c.f2, c.Win, &v);
        }
        break;
    }
    const std::string What = std::string(1, c.Kind) + " M=" + std::to_string(c.M);
    ExpectClose(a, Ref, 1e-14, What);
    ExpectClose(ValuesOf(v), Ref, 1e-14, What);
  }
}

TEST(SincKernels, LowPassSumsToOneAndClampsTheCutoff) {
  TDoubleArray a, b;
  CalcSincLPKernel(51, 0.7, 2, a);
  CalcSincLPKernel(51, 0.5, 2, b);
  // A cutoff of 0.7 is clamped to 0.5.
  EXPECT_EQ(a, b);
  double s = 0;
  for (double v : a) s += v;
  // The low-pass kernel is normalized to sum to 1.
  EXPECT_NEAR(s, 1.0, 1e-14);
  // NaN counts as 0: the low-pass kernel is all zeros (sum 0, not divided),
  // the high-pass one a unit impulse.
  CalcSincLPKernel(11, kNaN, 1, a);
  EXPECT_EQ(a, TDoubleArray(11, 0.0));
  CalcSincHPKernel(11, kNaN, 1, a);
  TDoubleArray Impulse(11, 0.0);
  // The centre tap of 11.
  Impulse[5] = 1.0;
  EXPECT_EQ(a, Impulse);
  CalcSincBSKernel(11, kNaN, kNaN, 0, b);
  // The band-stop kernel with both cutoffs NaN also degenerates to the impulse.
  EXPECT_EQ(b, Impulse);
}

TEST(SincKernels, NonPositiveLengths) {
  TDoubleArray a{1, 2};
  TVector v(nullptr);
  v.Resize(3);
  v.Fill(7);
  // For lengths 0 and below, arrays are emptied and vectors left untouched.
  for (int32_t M : {0, -1, INT32_MIN}) {
    a = {1, 2};
    CalcSincLPKernel(M, 0.1, 1, a);
    EXPECT_TRUE(a.empty());
    a = {1, 2};
    CalcSincBPKernel(M, 0.1, 0.2, 1, a);
    EXPECT_TRUE(a.empty());
    CalcSincHPKernel(M, 0.1, 1, &v);
    CalcSincBSKernel(M, 0.1, 0.2, 1, &v);
    EXPECT_EQ(ValuesOf(v), std::vector<double>(3, 7.0));
  }
  CalcSincLPKernel(5, 0.1, 1, static_cast<TVector*>(nullptr));  // ignored
  // A length whose storage is refused: empty array, vector unchanged, no raise.
  const uint64_t Old = StorageLimit();
  SetStorageLimit(1 << 20);
  a = {1, 2};
  // INT32_MAX taps need more storage than the lowered limit allows.
  CalcSincLPKernel(INT32_MAX, 0.1, 1, a);
  EXPECT_TRUE(a.empty());
  CalcSincBPKernel(1 << 20, 0.1, 0.2, 2, &v);
  SetStorageLimit(Old);
  EXPECT_EQ(ValuesOf(v), std::vector<double>(3, 7.0));
}

// ---------------------------------------------------------------- Chebyshev

TEST(Chebyshev, CoefficientsMatchScipy) {
  size_t Offset = 0;
  for (const TChebCase& c : kChebCases) {
    TMatrix m(nullptr);
    double A0 = 0;
    // Coefficients come back in a 2 × NPoles matrix, and Elem takes the column first: column 1
    // holds the a coefficients and column 2 the b coefficients.
    CalcChebFilterCoeffs(c.NPoles, c.HighPass, c.fc, c.Ripple, A0, &m);
    ASSERT_EQ(m.NrOfColumns(), 2);
    ASSERT_EQ(m.NrOfRows(), c.NPoles);
    const std::string What = std::to_string(c.NPoles) + (c.HighPass ? " HP " : " LP ") + std::to_string(c.fc);
    // Relative to the largest coefficient: the cascade of 20 poles loses digits.
    double Scale = std::fabs(c.A0);
    for (int r = 0; r < c.NPoles; ++r) Scale = std::max({Scale, std::fabs(kChebA[Offset + r]), std::fabs(kChebB[Offset + r])});
    // The tolerance is 1e-7 of the scale above 10 poles and 1e-10 of it otherwise.
    const double Tol = (c.NPoles > 10 ? 1e-7 : 1e-10) * Scale;
    EXPECT_NEAR(A0, c.A0, Tol) << What;
    for (int r = 1; r <= c.NPoles; ++r) {
      EXPECT_NEAR(m.Elem(1, r), kChebA[Offset + r - 1], Tol) << What << " a" << r;
      EXPECT_NEAR(m.Elem(2, r), kChebB[Offset + r - 1], Tol) << What << " b" << r;
    }
    // kChebA and kChebB hold each case's NPoles values back to back.
    Offset += static_cast<size_t>(c.NPoles);
  }
}

TEST(Chebyshev, ResponseAtDcAndCutoff) {
  // |H| from the coefficients by direct evaluation: 1 at DC (low-pass) or
  // Nyquist (high-pass). An even number of poles puts that end at the
  // bottom of the ripple, so at fc (half the peak power) |H|² = (1 + ε²)/2.
  for (double Ripple : {0.0, 0.5, 10.0}) {
    for (bool hp : {false, true}) {
      TMatrix m(nullptr);
      double A0 = 0;
      CalcChebFilterCoeffs(6, hp, 0.15, Ripple, A0, &m);
      auto H = [&](double f) {
        // z1 is z⁻¹ at frequency f in cycles per sample, so f = 0.5 is Nyquist.
        const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * f);
        std::complex<double> num = A0, den = 1.0, zr = 1.0;
        for (int r = 1; r <= 6; ++r) {
          zr *= z1;
          // The numerator is A0 + Σ a_r z⁻ʳ and the denominator 1 − Σ b_r z⁻ʳ; |num/den| is the
          // gain.
          num += m.Elem(1, r) * zr;
          den -= m.Elem(2, r) * zr;
        }
        return std::abs(num / den);
      };
      // Ripple is given in percent: q = 100/(100 − Ripple) and ε² = q² − 1. For Ripple 10, ε² ≈
      // 0.2346 and |H(fc)| ≈ 0.786; for Ripple 0 it is √0.5 ≈ 0.707.
      const double q = 100.0 / (100.0 - Ripple), eps2 = q * q - 1;
      EXPECT_NEAR(H(hp ? 0.5 : 0.0), 1.0, 1e-12) << Ripple << hp;
      EXPECT_NEAR(H(0.15), std::sqrt((1 + eps2) / 2), 1e-9) << Ripple << hp;
    }
  }
}

TEST(Chebyshev, Messages) {
  TMatrix m(nullptr);
  double A0 = 0;
  auto Call = [&](int32_t np, double fc, double ripple) { CalcChebFilterCoeffs(np, false, fc, ripple, A0, &m); };
  EXPECT_THROW_MSG(CalcChebFilterCoeffs(4, false, 0.1, 0.5, A0, nullptr), EVexaMath2Error,
                   "CalcChebFilterCoeffs: coefficient matrix is undefined");
  // 21 is both odd and above 20; the odd check comes first.
  for (int32_t np : {3, -3, 21}) {
    EXPECT_THROW_MSG(Call(np, 0.1, 0.5), EVexaMath2Error, "CalcChebFilterCoeffs: NPoles must be even");
  }
  // Even counts outside 2 to 20.
  for (int32_t np : {0, -2, 22, INT32_MIN}) {
    EXPECT_THROW_MSG(Call(np, 0.1, 0.5), EVexaMath2Error, "CalcChebFilterCoeffs: invalid number of poles");
  }
  // Ripple must be finite and non-negative; 29.5 and 30 are refused while 29 is accepted below.
  for (double r : {-0.1, 29.5, 30.0, kNaN, kInf}) {
    EXPECT_THROW_MSG(Call(4, 0.1, r), EVexaMath2Error, "CalcChebFilterCoeffs: invalid Ripple value");
  }
  // 0 and 0.5 are degenerate for both kinds (division by zero or a double
  // pole on the unit circle).
  for (bool hp : {false, true}) {
    // Cutoffs outside the open interval (0, 0.5), and NaN, are refused for both low-pass and
    // high-pass.
    for (double fc : {0.0, 0.5, -0.1, 0.7, kNaN}) {
      EXPECT_THROW_MSG(CalcChebFilterCoeffs(4, hp, fc, 0.5, A0, &m), EVexaMath2Error,
                       "CalcChebFilterCoeffs: invalid cutoff frequency");
    }
  }
  // The check order: the odd count wins over everything else.
  EXPECT_THROW_MSG(Call(3, kNaN, kNaN), EVexaMath2Error, "CalcChebFilterCoeffs: NPoles must be even");
  // With an even count, the ripple is checked before the cutoff.
  EXPECT_THROW_MSG(Call(4, kNaN, kNaN), EVexaMath2Error, "CalcChebFilterCoeffs: invalid Ripple value");
  // Ripple 29 and the pole bounds are accepted.
  Call(2, 0.3, 29.0);
  Call(20, 0.3, 0.0);
  EXPECT_EQ(m.NrOfRows(), 20);

  TVector v(nullptr);
  // The filter checks its vectors before the coefficient matrix.
  EXPECT_THROW_MSG(ChebychevFilter(nullptr, 1, 1, &v, 1.0, &m), EVexaMath2Error,
                   "ChebychevFilter: either SourceVec or DestVec is undefined");
  EXPECT_THROW_MSG(ChebychevFilter(&v, 1, 1, nullptr, 1.0, &m), EVexaMath2Error,
                   "ChebychevFilter: either SourceVec or DestVec is undefined");
  EXPECT_THROW_MSG(ChebychevFilter(&v, 1, 1, &v, 1.0, nullptr), EVexaMath2Error,
                   "ChebychevFilter: coefficient matrix is undefined");
}

TEST(Chebyshev, TwoPassFilterMatchesLfilter) {
  const TChebCase& c = kChebCases[1];
  TMatrix m(nullptr);
  double A0 = 0;
  CalcChebFilterCoeffs(c.NPoles, c.HighPass, c.fc, c.Ripple, A0, &m);
  TVector src(nullptr), dst(nullptr);
  SetValues(src, kSignal);
  dst.Resize(64);
  TEventRecorder rec(dst);
  // The whole two-pass filtering sends one change event.
  ChebychevFilter(&src, 0, 0, &dst, A0, &m);
  EXPECT_EQ(rec.Text(), "C");
  ExpectClose(ValuesOf(dst), kChebWhole, 1e-9, "whole");

  // A range not starting at element 1 is filtered as a signal beginning at
  // first; the elements outside the range stay.
  dst.Fill(-5);
  // The reversed range is exchanged, as with the window filters.
  ChebychevFilter(&src, kLast, kFirst, &dst, A0, &m);
  const auto v = ValuesOf(dst);
  ExpectClose(std::span(v).subspan(kFirst - 1, kLast - kFirst + 1), kChebRange, 1e-9, "range");
  // The neighbours just outside the range keep the fill value.
  EXPECT_EQ(dst.Elem(kFirst - 1), -5);
  EXPECT_EQ(dst.Elem(kLast + 1), -5);
}

TEST(Chebyshev, NonFiniteAndShortInputs) {
  TMatrix m(nullptr);
  double A0 = 0;
  CalcChebFilterCoeffs(4, false, 0.1, 0.5, A0, &m);
  TVector src(nullptr), dst(nullptr);
  src.Resize(1);
  dst.Resize(1);
  src.SetElem(1, 2.0);
  // A single sample still gives a finite output.
  ChebychevFilter(&src, 0, 0, &dst, A0, &m);
  EXPECT_TRUE(std::isfinite(dst.Elem(1)));
  src.SetElem(1, kNaN);
  ChebychevFilter(&src, 0, 0, &dst, A0, &m);
  // A NaN input gives a NaN output.
  EXPECT_TRUE(std::isnan(dst.Elem(1)));
  // An empty coefficient matrix (0 rows after Resize is impossible; one
  // column only): coefficients outside read 0.
  TMatrix one(nullptr);
  src.SetElem(1, 3.0);
  // With A0 = 1 and no coefficients, the filter passes the sample through unchanged.
  ChebychevFilter(&src, 0, 0, &dst, 1.0, &one);
  EXPECT_EQ(dst.Elem(1), 3.0);
}

}  // namespace
