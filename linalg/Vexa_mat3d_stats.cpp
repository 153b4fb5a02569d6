// TMat3D: search and descriptive statistics over a box of cells, on the
// shared rules of the statistics family (foundation/internal/Vexa_statcore.h).

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/internal/Vexa_statcore.h"
#include "fundora/Vexa_univconst.h"
#include "linalg/Vexa_mat3d.h"
#include "linalg/internal/Vexa_mat3d_detail.h"
#include "platform/Vexa_random.h"

namespace vexa {

namespace {

using mat3d_detail::TBoxAxis;
using TBox3D = std::array<TBoxAxis, 3>;

/// The validated box of a 3-D matrix, axes outermost first (column, row,
/// layer: the layer is contiguous).
TBox3D ValidBox(const TMat3D& m, int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow,
                int32_t LowLayer, int32_t HighLayer) {
  // Ranges are corrected before the strides are taken: column stride is rows·layers, row stride is
  // layers, layer stride 1; with 4 rows and 3 layers the strides are 12, 3 and 1.
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  m.MakeValidLayerRange(LowLayer, HighLayer);
  const auto Layers = static_cast<size_t>(m.NrOfLayers());
  return {mat3d_detail::BoxAxis(LowCol, HighCol, Layers * static_cast<size_t>(m.NrOfRows())),
          mat3d_detail::BoxAxis(LowRow, HighRow, Layers), mat3d_detail::BoxAxis(LowLayer, HighLayer, 1)};
}

/// The cells of a box in storage order, as a guarded copy.
std::vector<double> BoxCopy(const TMat3D& m, const TBox3D& Box) {
  // Allocation goes through NewFlatStorage, so an oversized box raises EVexaMatrixError; Next
  // fills the copy in visiting order.
  std::vector<double> Copy =
      NewFlatStorage<EVexaMatrixError, double>(m, {static_cast<int64_t>(mat3d_detail::BoxCount(Box))});
  const std::span<const double> Cells = m.Data();
  size_t Next = 0;
  mat3d_detail::ForEachInBox(Box, [&](size_t Offset) { Copy[Next++] = Cells[Offset]; });
  return Copy;
}

}  // namespace

void TMat3D::Find(int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow, int32_t LowLayer,
                  int32_t HighLayer, double Value, int32_t& ColIx, int32_t& RowIx, int32_t& LayerIx) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  // The low corner is the answer until an offered distance is accepted.
  ColIx = LowCol;
  RowIx = LowRow;
  LayerIx = LowLayer;
  mat3d_detail::TClosest Closest;
  // Column, row, layer nesting is storage order, so among equal distances the one visited first is
  // the one kept.
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      for (int32_t l = LowLayer; l <= HighLayer; ++l) {
        if (Closest.Offer(std::fabs(FData[CellIndex(c, r, l)] - Value))) {
          ColIx = c;
          RowIx = r;
          LayerIx = l;
        }
      }
    }
  }
}

void TMat3D::MinMax(int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow, int32_t LowLayer,
                    int32_t HighLayer, double& Minimum, double& Maximum) const {
  // Starting at the extremes with strict comparisons means a NaN cell never changes either result;
  // a box of only NaNs leaves uc_MaxReal and −uc_MaxReal.
  Minimum = uc_MaxReal;
  Maximum = -uc_MaxReal;
  mat3d_detail::ForEachInBox(ValidBox(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer),
                             [&](size_t Offset) {
                               const double x = FData[Offset];
                               if (x < Minimum) {
                                 Minimum = x;
                               }
                               if (x > Maximum) {
                                 Maximum = x;
                               }
                             });
}

void TMat3D::MeanVar(int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow, int32_t LowLayer,
                     int32_t HighLayer, double& Mean, double& Variance) const {
  const TBox3D Box = ValidBox(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  // The ticker is sized by the box's cell count so its progress steps spread over the whole loop.
  mat3d_detail::TProgressTicker Progress(mat3d_detail::BoxCount(Box));
  // Shifted sums give mean and centred squares without summing raw squares; FamilyVariance then
  // applies the family's rule for small counts.
  statcore_detail::TShiftedSums Sums;
  mat3d_detail::ForEachInBox(Box, [&](size_t Offset) {
    Sums.Add(FData[Offset]);
    Progress.Tick();
  });
  Mean = Sums.Mean();
  Variance = statcore_detail::FamilyVariance(Sums.Count(), Sums.CentredSquares());
}

double TMat3D::Percentile(double prob, int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow,
                          int32_t LowLayer, int32_t HighLayer) const {
  // SelectingPercentile is given a copy of the box, never the matrix's own cells.
  std::vector<double> Copy = BoxCopy(*this, ValidBox(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer));
  return statcore_detail::SelectingPercentile(Copy, prob);
}

double TMat3D::Percentile(double prob, int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow,
                          int32_t LowLayer, int32_t HighLayer, int32_t SampleSize) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  const int32_t Width = HighCol - LowCol + 1;
  const int32_t Height = HighRow - LowRow + 1;
  const int32_t Depth = HighLayer - LowLayer + 1;
  // Computed in 64 bits: 2000 × 2000 × 1000 cells would be 4·10⁹, beyond int32_t.
  const int64_t n = int64_t{Width} * Height * Depth;  // at most the cells of an existing buffer
  // A sample that would not be smaller than the box, or a NaN prob, falls back to the full
  // selection.
  if (SampleSize <= 0 || SampleSize >= n || std::isnan(prob)) {
    return Percentile(prob, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  }
  std::vector<double> Sample = NewFlatStorage<EVexaMatrixError, double>(*this, {SampleSize});
  // The generator is re-seeded on every call before drawing.
  Randomize();
  for (double& x : Sample) {
    // Each axis offset is drawn independently, so a sample may hold the same cell more than once.
    const int32_t c = LowCol + Random(Width);
    const int32_t r = LowRow + Random(Height);
    const int32_t l = LowLayer + Random(Depth);
    x = FData[CellIndex(c, r, l)];
  }
  return statcore_detail::SelectingPercentile(Sample, prob);
}

}  // namespace vexa
