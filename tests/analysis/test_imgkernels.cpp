// Image kernels and image correlation of Vexa_math2 against mpmath sums
// (tests/analysis/make_filters_reference.py) and two-pass correlations.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "fundora/Vexa_vexacolors.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_colors.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;

#include "filters_reference.inc"

// Builds n1 rows of n2 columns from a row-major span, cell (i, j) taken from RowMajor[i·n2 + j].
// For a 5 × 5 kernel, cell (2, 3) reads index 13, so the span must hold at least n1·n2 values.
TDouble2DArray ArrayOf(std::span<const double> RowMajor, size_t n1, size_t n2) {
  TDouble2DArray a(n1, TDoubleArray(n2));
  for (size_t i = 0; i < n1; ++i)
    for (size_t j = 0; j < n2; ++j) a[i][j] = RowMajor[i * n2 + j];
  return a;
}

// A size mismatch makes ASSERT_EQ return from this helper before any cell is indexed, and the
// calling test goes on. Cells are compared with the absolute tolerance 1e-12, and the failure
// message names the case and the cell.
void ExpectArray(const TDouble2DArray& a, std::span<const double> Ref, size_t n1, size_t n2, const std::string& What) {
  ASSERT_EQ(a.size(), n1) << What;
  for (size_t i = 0; i < n1; ++i) {
    ASSERT_EQ(a[i].size(), n2) << What;
    for (size_t j = 0; j < n2; ++j) EXPECT_NEAR(a[i][j], Ref[i * n2 + j], 1e-12) << What << " " << i << "," << j;
  }
}

TEST(KernelConvolve, MatchesReferenceWithEdgeReplication) {
  const TDouble2DArray Img = ArrayOf(kImage, kImageN1, kImageN2);
  const TDouble2DArray K5 = ArrayOf(kKernel5, 5, 5);
  TDouble2DArray r;
  // r starts empty and is resized by the call; it is reused for every later call below, each of
  // which overwrites it.
  EXPECT_EQ(KernelConvolve(K5, Img, r, nullptr), 0);
  ExpectArray(r, kConv5, kImageN1, kImageN2, "5x5");
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(ApplyCompassKernel(d, Img, r, nullptr), 0);
    // The compass and Kirsch references are stored back to back, 63 values per direction, so
    // direction d is read from offset d·63 (direction 3 starts at 189).
    ExpectArray(r, std::span(kCompassConv).subspan(size_t(d) * 63, 63), kImageN1, kImageN2,
                "compass " + std::to_string(d));
    EXPECT_EQ(ApplyKirschKernel(d, Img, r, nullptr), 0);
    ExpectArray(r, std::span(kKirschConv).subspan(size_t(d) * 63, 63), kImageN1, kImageN2,
                "kirsch " + std::to_string(d));
  }
}

// In every case r is preset to Keep and must come back unchanged, so a call that fails must not
// write its result. The cases give -3 for a kernel smaller than 3, -1 for a non-square kernel, -2
// for an even size and -4 for empty or ragged data.
TEST(KernelConvolve, StatusCodes) {
  const TDouble2DArray Img(4, TDoubleArray(4, 1.0));
  const TDouble2DArray Keep{{42.0}};
  struct TCase {
    TDouble2DArray Kernel;
    TDouble2DArray Data;
    int32_t Status;
  };
  const std::vector<TCase> Cases = {
      {TDouble2DArray(2, TDoubleArray(2, 1.0)), Img, -3},   // even, overridden by < 3
      {TDouble2DArray(3, TDoubleArray(4, 1.0)), Img, -1},   // 3 × 4
      {TDouble2DArray(4, TDoubleArray(4, 1.0)), Img, -2},
      {TDouble2DArray(1, TDoubleArray(1, 1.0)), Img, -3},
      {TDouble2DArray{}, Img, -3},
      {TDouble2DArray{{1, 1, 1}, {1, 1}, {1, 1, 1}}, Img, -1},  // ragged kernel
      {TDouble2DArray{{1, 1, 1, 1}, {1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}, Img, -2},  // ragged and even
      {TDouble2DArray(3, TDoubleArray(3, 1.0)), TDouble2DArray{}, -4},
      {TDouble2DArray(3, TDoubleArray(3, 1.0)), TDouble2DArray(3), -4},  // empty rows
      {TDouble2DArray(3, TDoubleArray(3, 1.0)), TDouble2DArray{{1, 2}, {3}}, -4},  // ragged data
      {TDouble2DArray(2, TDoubleArray(2, 1.0)), TDouble2DArray{}, -3},  // kernel first
  };
  for (size_t i = 0; i < Cases.size(); ++i) {
    TDouble2DArray r = Keep;
    EXPECT_EQ(KernelConvolve(Cases[i].Kernel, Cases[i].Data, r, nullptr), Cases[i].Status) << i;
    EXPECT_EQ(r, Keep) << i;  // untouched
  }
  TDouble2DArray r = Keep;
  // The only valid directions are 0 to 7, so 8 and -1 are both rejected with -1, and r keeps its
  // old value.
  EXPECT_EQ(ApplyKirschKernel(8, Img, r, nullptr), -1);
  EXPECT_EQ(ApplyCompassKernel(-1, Img, r, nullptr), -1);
  EXPECT_EQ(r, Keep);
}

TEST(KernelConvolve, ConstantImageGivesZeroAndSmallImages) {
  // The compass and Kirsch kernels sum to 0: zero everywhere, borders included.
  for (auto [n1, n2] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{6, 6}}) {
    // The 1 × 1 and 2 × 5 images are smaller than a 3 × 3 kernel, so every cell is a border cell
    // read through replicated edges. EXPECT_EQ demands exactly 0.0, not a near value.
    const TDouble2DArray Img(size_t(n1), TDoubleArray(size_t(n2), 7.5));
    TDouble2DArray r;
    for (int32_t d = 0; d < 8; ++d) {
      ASSERT_EQ(ApplyCompassKernel(d, Img, r, nullptr), 0);
      for (const auto& row : r) for (double v : row) EXPECT_EQ(v, 0.0);
      ASSERT_EQ(ApplyKirschKernel(d, Img, r, nullptr), 0);
      for (const auto& row : r) for (double v : row) EXPECT_EQ(v, 0.0);
    }
  }
  // A kernel larger than the image: every index clamped.
  const TDouble2DArray Img{{1, 2}, {3, 4}};
  TDouble2DArray K(9, TDoubleArray(9, 0.0));
  K[0][0] = 1;  // reads Data[p − 4][q − 4] → the corner (0, 0)
  K[8][8] = 10;  // reads the corner (1, 1)
  TDouble2DArray r;
  ASSERT_EQ(KernelConvolve(K, Img, r, nullptr), 0);
  // Clamping sends every offset of −4 or +4 to a corner, so each output cell is 1·Data[0][0] +
  // 10·Data[1][1] = 1 + 40 = 41.
  EXPECT_EQ(r, (TDouble2DArray{{41, 41}, {41, 41}}));
}

TEST(KernelConvolve, ProgressOverTheInterior) {
  // 30 × 40 with k = 3: f = (27·37) div 100 = 9; interior 28 × 38 = 1064 cells.
  const TDouble2DArray Img(30, TDoubleArray(40, 1.0));
  std::vector<int32_t> Calls;
  // Sender starts as a non-null marker, so the later nullptr check proves that the callback really
  // received nullptr.
  TObject* Sender = reinterpret_cast<TObject*>(1);
  TDouble2DArray r;
  ASSERT_EQ(ApplyCompassKernel(0, Img, r, [&](TObject* s, int32_t p) {
              Sender = s;
              Calls.push_back(p);
            }),
            0);
  EXPECT_EQ(Sender, nullptr);
  // 1064 / 9 = 118 in integer division, so the test expects one call for each full group of 9
  // interior cells. The 2 cells left over make no call.
  ASSERT_EQ(Calls.size(), size_t(1064 / 9));
  // The values passed are the running call count 1, 2, …, 118, not percentages.
  for (size_t i = 0; i < Calls.size(); ++i) EXPECT_EQ(Calls[i], int32_t(i + 1));
}

// ---------------------------------------------------------------- correlation

/// Pearson's r in long double by the two-pass formula; 0 as the component
/// gives it for fewer than 3 pairs or no spread.
double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = x.size();
  // Fewer than 3 pairs give 0, matching the rule of the component under test.
  if (n < 3) return 0;
  long double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) { mx += x[i]; my += y[i]; }
  // Both means are taken in long double before any deviation is formed; this is the first of the
  // two passes.
  mx /= n;
  my /= n;
  long double sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0; i < n; ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  // Zero spread in either series would make the denominator zero, so 0 is returned instead.
  if (sxx == 0 || syy == 0) return 0;
  return double(sxy / std::sqrt(sxx * syy));
}

struct TImages {
  TBitmap A, B;
  TImages() {
    // A is 20 × 15 and B is 25 × 18, so the two images do not share a size. The offset areas in
    // the tests below depend on this.
    A.SetSize(20, 15);
    B.SetSize(25, 18);
    // Channels drawn from different formulas, so that exchanging two of them
    // changes the result.
    for (int32_t y = 0; y < 15; ++y)
      for (int32_t x = 0; x < 20; ++x)
        A.ScanLine(y)[x] = ColorToPixel(RGB(uint8_t((x * 13 + y * 7) % 256), uint8_t((x * x + 3 * y) % 256),
                                            uint8_t((y * y * 5 + x) % 256)));
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 25; ++x)
        B.ScanLine(y)[x] = ColorToPixel(RGB(uint8_t((x * 11 + y * 3 + 40) % 256), uint8_t((x * 7 + y * y) % 256),
                                            uint8_t((x * y + 9) % 256)));
  }
};

double ChannelOf(TColor c, TImgCompareMode m) {
  // Red is read from the low byte, green from the next byte and blue from the third.
  const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  double h, s, i;
  RGBToHSI(c, h, s, i);
  switch (m) {
    case icmRed: return r;
    case icmGreen: return g;
    case icmBlue: return b;
    case icmHue: return h;
    case icmSaturation: return s;
    case icmLightness: return i;
    // The default branch covers icmGrayValues, the last mode in the loop below.
    default: return RGBToGray(c);
  }
}

TEST(ImgCorrelation, EveryChannelAgainstTwoPassPearson) {
  TImages im;
  // A1 spans x 2..11 and y 3..9. A2 starts at (6, 5), so each A pixel (px, py) is paired with the
  // B pixel (px + 4, py + 2); both widths are 9.
  const TRect A1{2, 3, 11, 9}, A2{6, 5, 15, 20};  // inclusive Right/Bottom; A2's height ignored
  for (int m = icmRed; m <= icmGrayValues; ++m) {
    const auto Mode = TImgCompareMode(m);
    std::vector<double> x, y;
    TCurveFit fit(nullptr);
    for (int32_t py = A1.Top; py <= A1.Bottom; ++py)
      for (int32_t px = A1.Left; px <= A1.Right; ++px) {
        const double a = ChannelOf(PixelToColor(im.A.ScanLine(py)[px]), Mode);
        const double b = ChannelOf(PixelToColor(im.B.ScanLine(py + 2)[px + 4]), Mode);
        x.push_back(a);
        y.push_back(b);
        // TCurveFit is fed the same pairs, in the same row-major order, as the two-pass reference.
        fit.EnterStatValue(a, b);
      }
    const double r = CalcImgCorrelation(&im.A, &im.B, A1, A2, Mode);
    EXPECT_NEAR(r, Pearson(x, y), 1e-12) << m;
    // The result must be bit-identical to TCurveFit's coefficient, which is a stricter check than
    // the 1e-12 check against Pearson.
    EXPECT_EQ(r, fit.CorrCoeff()) << m;
  }
  // Same area with itself: 1, unless uniform.
  EXPECT_NEAR(CalcImgCorrelation(&im.A, &im.A, A1, A1, icmGreen), 1.0, 1e-15);
  TBitmap Flat;
  Flat.SetSize(5, 5);
  // Correlating an area with itself gives 0 when the area has no spread, which matches Pearson's
  // no-spread rule.
  EXPECT_EQ(CalcImgCorrelation(&Flat, &Flat, TRect{0, 0, 4, 4}, TRect{0, 0, 4, 4}, icmRed), 0.0);
}

TEST(ImgCorrelation, PixelsOffTheBitmapAreSkipped) {
  TImages im;
  // Area 1 reaches beyond A (width 20) and area 2 starts left of B.
  const TRect A1{15, -3, 30, 10}, A2{-4, 0, 11, 0};
  std::vector<double> x, y;
  for (int32_t py = 0; py <= 10; ++py)
    for (int32_t px = 15; px <= 19; ++px) {
      // The pairing offsets are −4 − 15 = −19 in x and 0 − (−3) = 3 in y. Only px = 19 gives qx ≥
      // 0, which leaves 11 pairs with qy running from 3 to 13.
      const int32_t qx = px - 19, qy = py + 3;
      if (qx < 0) continue;
      x.push_back(ChannelOf(PixelToColor(im.A.ScanLine(py)[px]), icmRed));
      y.push_back(ChannelOf(PixelToColor(im.B.ScanLine(qy)[qx]), icmRed));
    }
  // At least 3 pairs are needed, otherwise both sides would be the fixed 0 and the comparison
  // would prove nothing.
  ASSERT_GE(x.size(), 3u);
  const double r = CalcImgCorrelation(&im.A, &im.B, A1, A2, icmRed);
  EXPECT_NE(r, 0.0);
  EXPECT_NEAR(r, Pearson(x, y), 1e-12);
  // Areas entirely outside, nil bitmaps, extreme coordinates: 0.
  EXPECT_EQ(CalcImgCorrelation(&im.A, &im.B, TRect{100, 100, 120, 120}, TRect{0, 0, 20, 0}, icmRed), 0.0);
  EXPECT_EQ(CalcImgCorrelation(nullptr, &im.B, A1, A2, icmRed), 0.0);
  EXPECT_EQ(CalcImgCorrelation(&im.A, nullptr, A1, A2, icmRed), 0.0);
  // Areas at the int32 extremes must clip to the whole of A, so they give the same value as the
  // explicit area 0..19 × 0..14.
  EXPECT_EQ(CalcImgCorrelation(&im.A, &im.B, TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                               TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, icmRed),
            CalcImgCorrelation(&im.A, &im.B, TRect{0, 0, 19, 14}, TRect{0, 0, 19, 14}, icmRed));
}

TEST(ImgCorrelation, UnequalWidthsRaise) {
  TImages im;
  // The widths are 5 − 0 and 6 − 0, which differ, so the call throws.
  EXPECT_THROW_MSG(CalcImgCorrelation(&im.A, &im.B, TRect{0, 0, 5, 5}, TRect{0, 0, 6, 5}, icmRed), EVexaMath2Error,
                   "image ranges to compare are not of equal size");
  // Heights are not compared.
  EXPECT_NO_THROW(CalcImgCorrelation(&im.A, &im.B, TRect{0, 0, 5, 5}, TRect{1, 0, 6, 2}, icmRed));
}

}  // namespace
