// Vexa_math2: convolution of 2-D arrays with square kernels, the compass and
// Kirsch edge kernels, and the correlation of two bitmap areas.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/Vexa_imgkernels.h"
#include "foundation/Vexa_errors.h"
#include "fundora/Vexa_vexacolors.h"
#include "platform/graphics/Vexa_bitmap.h"

namespace vexa {

namespace {

using TKernel3 = std::array<std::array<int8_t, 3>, 3>;

/// Kernel[i][j] by direction, i the first index.
constexpr std::array<TKernel3, 8> kCompass = {{
    {{{-1, -1, -1}, {1, -2, 1}, {1, 1, 1}}},
    {{{1, -1, -1}, {1, -2, -1}, {1, 1, 1}}},
    {{{1, 1, -1}, {1, -2, -1}, {1, 1, -1}}},
    {{{1, 1, 1}, {1, -2, -1}, {1, -1, -1}}},
    {{{1, 1, 1}, {1, -2, 1}, {-1, -1, -1}}},
    {{{1, 1, 1}, {-1, -2, 1}, {-1, -1, 1}}},
    {{{-1, 1, 1}, {-1, -2, 1}, {-1, 1, 1}}},
    {{{-1, -1, 1}, {-1, -2, 1}, {1, 1, 1}}},
}};

constexpr std::array<TKernel3, 8> kKirsch = {{
    {{{-3, -3, -3}, {-3, 0, -3}, {5, 5, 5}}},
    {{{-3, -3, -3}, {5, 0, -3}, {5, 5, -3}}},
    {{{5, -3, -3}, {5, 0, -3}, {5, -3, -3}}},
    {{{5, 5, -3}, {5, 0, -3}, {-3, -3, -3}}},
    {{{5, 5, 5}, {-3, 0, -3}, {-3, -3, -3}}},
    {{{-3, 5, 5}, {-3, 0, 5}, {-3, -3, -3}}},
    {{{-3, -3, 5}, {-3, 0, 5}, {-3, -3, 5}}},
    {{{-3, -3, -3}, {-3, 0, 5}, {-3, 5, 5}}},
}};

// Each kernel passes through KernelConvolve's own checks; every table entry is 3 × 3, so only the
// data check can fail there.
int32_t ApplyTable(const std::array<TKernel3, 8>& Table, int32_t Direction, const TDouble2DArray& Data,
                   TDouble2DArray& Result, const TOnPercentDoneEvent& OnPercentDone) {
  // An out-of-range Direction returns −1 (kcNotSquare) before Data is looked at, and Result is
  // left as it was.
  if (Direction < 0 || Direction > 7) {
    return kcNotSquare;
  }
  const TKernel3& K = Table[static_cast<size_t>(Direction)];
  TDouble2DArray Kernel(3, TDoubleArray(3));
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      Kernel[i][j] = K[i][j];
    }
  }
  return KernelConvolve(Kernel, Data, Result, OnPercentDone);
}

}  // namespace

// Checks on the kernel, then the data, then a padded copy of the data, then row-wise accumulation
// into a fresh array that replaces Result only at the end.
int32_t KernelConvolve(const TDouble2DArray& Kernel, const TDouble2DArray& Data, TDouble2DArray& Result,
                       const TOnPercentDoneEvent& OnPercentDone) {
  const size_t k = Kernel.size();
  int32_t Status = 0;
  // All three kernel checks run and the last failing one wins. A square 4 × 4 kernel gives −2. A 2
  // × 2 kernel fails both the even check and the size check, and gives −3.
  if (!std::all_of(Kernel.begin(), Kernel.end(), [k](const TDoubleArray& Row) { return Row.size() == k; })) {
    Status = kcNotSquare;
  }
  if (k % 2 == 0) {
    Status = kcEvenSize;
  }
  if (k < 3) {
    Status = kcTooSmall;
  }
  if (Status != 0) {
    return Status;
  }
  const size_t n1 = Data.size();
  // An empty Data makes n2 0, so it is rejected together with ragged data. Past this point n1 ≥ 1,
  // which the row clamp below relies on.
  const size_t n2 = n1 == 0 ? 0 : Data[0].size();
  if (n2 == 0 ||
      !std::all_of(Data.begin(), Data.end(), [n2](const TDoubleArray& Row) { return Row.size() == n2; })) {
    return kcBadData;
  }
  const size_t c = k / 2;
  // A padded contiguous copy with the edge cells repeated c times on every side.
  const size_t w = n2 + 2 * c;
  std::vector<double> Pad((n1 + 2 * c) * w);
  for (size_t r = 0; r < n1 + 2 * c; ++r) {
    // Clamps a padded row to a data row. With c = 1 and n1 = 4, padded rows 0 and 1 both read data
    // row 0, and padded row 5 reads data row 3.
    const TDoubleArray& Src = Data[std::min(std::max(r, c) - c, n1 - 1)];
    double* Dst = Pad.data() + r * w;
    std::fill_n(Dst, c, Src.front());
    std::copy(Src.begin(), Src.end(), Dst + c);
    std::fill_n(Dst + c + n2, c, Src.back());
  }
  std::vector<double> KFlat(k * k);
  for (size_t i = 0; i < k; ++i) {
    std::copy(Kernel[i].begin(), Kernel[i].end(), KFlat.begin() + static_cast<ptrdiff_t>(i * k));
  }
  // Out starts at zero because every cell is built with +=.
  TDouble2DArray Out(n1, TDoubleArray(n2, 0.0));
  // Progress over the interior cells (p, q in c … n − 1 − c), counted in 64 bits.
  const int64_t Span1 = static_cast<int64_t>(n1) - static_cast<int64_t>(k);
  const int64_t Span2 = static_cast<int64_t>(n2) - static_cast<int64_t>(k);
  const int64_t f = std::max<int64_t>(1, Span1 * Span2 / 100);
  const size_t InteriorCols = n2 > 2 * c ? n2 - 2 * c : 0;
  int64_t Done = 0;
  for (size_t p = 0; p < n1; ++p) {
    // Every cell of the row accumulates its k² terms in the order i, j, so
    // the sum is the one of the plain double loop, but the inner loop runs
    // along the row.
    double* Acc = Out[p].data();
    for (size_t i = 0; i < k; ++i) {
      // Padded row p + i is data row p + i − c, and Src[q] is data column q + j − c, which gives
      // the header's index formula.
      const double* Row = Pad.data() + (p + i) * w;
      for (size_t j = 0; j < k; ++j) {
        const double Kij = KFlat[i * k + j];
        const double* Src = Row + j;
        for (size_t q = 0; q < n2; ++q) {
          Acc[q] += Kij * Src[q];
        }
      }
    }
    // Progress counts only rows at least c away from the top and bottom edges, and adds only their
    // interior columns.
    if (OnPercentDone && p >= c && p + c < n1 && InteriorCols > 0) {
      const int64_t Before = Done;
      Done += static_cast<int64_t>(InteriorCols);
      // Each multiple of f that Done passes is reported once. With f = 100, the first row takes
      // Done from 0 to 101 and reports 1; the next row reaches 202 and reports 2.
      for (int64_t Mark = (Before / f + 1) * f; Mark <= Done; Mark += f) {
        OnPercentDone(nullptr, static_cast<int32_t>(std::min<int64_t>(Mark / f, INT32_MAX)));
      }
    }
  }
  // Data is not read after Pad is built. On any failure status, Result is never reached.
  Result.swap(Out);
  return 0;
}

int32_t ApplyCompassKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                           const TOnPercentDoneEvent& OnPercentDone) {
  return ApplyTable(kCompass, Direction, Data, Result, OnPercentDone);
}

int32_t ApplyKirschKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                          const TOnPercentDoneEvent& OnPercentDone) {
  return ApplyTable(kKirsch, Direction, Data, Result, OnPercentDone);
}

// ---------------------------------------------------------------- correlation

namespace {

// Red, green and blue are the low, middle and high bytes of the TColor. icmLightness is not among
// the cases, so it falls through to the HSI branch and returns Intensity.
double Channel(uint32_t Pixel, TImgCompareMode Mode) {
  const TColor Color = PixelToColor(Pixel);
  switch (Mode) {
    case icmRed:
      return Color & 0xFF;
    case icmGreen:
      return (Color >> 8) & 0xFF;
    case icmBlue:
      return (Color >> 16) & 0xFF;
    case icmGrayValues:
      return RGBToGray(Color);
    default:
      break;
  }
  double Hue = 0, Saturation = 0, Intensity = 0;
  RGBToHSI(Color, Hue, Saturation, Intensity);
  return Mode == icmHue ? Hue : Mode == icmSaturation ? Saturation : Intensity;
}

/// The sums TCurveFit keeps for its correlation, without storing points.
struct TPairSums {
  int64_t n = 0;
  double sumxq = 0, sumyq = 0;
  double sx = 0, sy = 0;
  double Su = 0, Sv = 0, Suu = 0, Svv = 0, Suv = 0;
  // The first point is the shift: u and v are deviations from it, which keeps the squares small
  // when all values share a large offset such as 1e9.
  void Add(double x, double y) {
    if (n == 0) {
      sx = x;
      sy = y;
    }
    ++n;
    sumxq += x * x;
    sumyq += y * y;
    const double u = x - sx, v = y - sy;
    Su += u;
    Sv += v;
    Suu += u * u;
    Svv += v * v;
    Suv += u * v;
  }
  double Corr() const {
    // The raw sums of squares only detect all-zero coordinates; the !(… > 0) form also rejects
    // NaN.
    if (n <= 2 || !(sumxq > 0) || !(sumyq > 0)) {
      return 0.0;
    }
    const auto N = static_cast<double>(n);
    // Sxx does not depend on the shift. For x = 1, 2, 3: u = 0, 1, 2, so Su = 3, Suu = 5 and Sxx =
    // 5 − 9/3 = 2.
    const double Sxx = Suu - Su * Su / N;
    const double Syy = Svv - Sv * Sv / N;
    if (Sxx == 0.0 || Syy == 0.0) {
      return 0.0;
    }
    return (Suv - Su * Sv / N) / std::sqrt(std::fabs(Sxx * Syy));
  }
};

}  // namespace

double CalcImgCorrelation(const TBitmap* Bmp1, const TBitmap* Bmp2, const TRect& Area1, const TRect& Area2,
                          TImgCompareMode Mode) {
  // Only the widths are compared, and this test comes before the nil check, so differing widths
  // throw even with a nil bitmap.
  if (Area1.Width() != Area2.Width()) {
    throw EVexaMath2Error("image ranges to compare are not of equal size");
  }
  if (Bmp1 == nullptr || Bmp2 == nullptr) {
    return 0.0;
  }
  // Right and Bottom are inclusive here. For Area1.Left = 5 and Area2.Left = 2, dx = −3 and x0 =
  // max(5, 0, 3) = 5; a Bmp2 of width 10 limits x1 to 12.
  const int64_t dx = int64_t{Area2.Left} - Area1.Left;
  const int64_t dy = int64_t{Area2.Top} - Area1.Top;
  // Pixels (x, y) of area 1 whose partner (x + dx, y + dy) lies in Bmp2 and
  // which themselves lie in Bmp1.
  const int64_t x0 = std::max<int64_t>({Area1.Left, 0, -dx});
  const int64_t x1 = std::min<int64_t>({Area1.Right, int64_t{Bmp1->Width()} - 1, Bmp2->Width() - 1 - dx});
  const int64_t y0 = std::max<int64_t>({Area1.Top, 0, -dy});
  const int64_t y1 = std::min<int64_t>({Area1.Bottom, int64_t{Bmp1->Height()} - 1, Bmp2->Height() - 1 - dy});
  TPairSums Sums;
  // When clipping leaves no rows or columns, the loops do not run and Corr returns 0.
  for (int64_t y = y0; y <= y1; ++y) {
    const uint32_t* Row1 = Bmp1->ScanLine(static_cast<int32_t>(y));
    const uint32_t* Row2 = Bmp2->ScanLine(static_cast<int32_t>(y + dy));
    for (int64_t x = x0; x <= x1; ++x) {
      Sums.Add(Channel(Row1[x], Mode), Channel(Row2[x + dx], Mode));
    }
  }
  return Sums.Corr();
}

}  // namespace vexa
