// TMatrix: descriptive statistics and the normalisations of columns and rows,
// on the shared rules of the statistics family (foundation/internal/Vexa_statcore.h).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

#include "foundation/internal/Vexa_statcore.h"
#include "linalg/internal/Vexa_matrix_detail.h"
#include "platform/Vexa_random.h"

namespace vexa {

namespace {

/// Skewness and kurtosis of a matrix are computed from two values on.
constexpr int64_t kMatrixSkewKurtMinCount = 2;

/// The cells of a rectangle of a column-major buffer as a forward range,
/// column by column, top to bottom, without copying them.
class TRectangleView {
public:
  class Iterator {
  public:
    using iterator_concept = std::forward_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;

    // The defaults make a lone iterator step one cell at a time, as if its column had height 1 and
    // no gap.
    Iterator() = default;
    // Height is the number of rectangle cells in each column. Skip is the number of cells that
    // belong to the same column but lie outside the rectangle. FLeft counts the rectangle cells
    // still to come in the current column.
    Iterator(const double* Data, size_t Index, size_t Height, size_t Skip)
        : FData(Data), FIndex(Index), FLeft(Height), FHeight(Height), FSkip(Skip) {}
    double operator*() const { return FData[FIndex]; }
    Iterator& operator++() {
      ++FIndex;
      // Jumping over Skip cells lands on the rectangle's first row in the next column. For
      // example, with 4 rows per column and rows 2..3 (Height 2, Skip 2), indices 5 and 6 are
      // visited, then 7 becomes 9.
      if (--FLeft == 0) {  // end of this column's part: on to the next column
        FIndex += FSkip;
        FLeft = FHeight;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator Old = *this;
      ++*this;
      return Old;
    }
    // Only the index is compared, so iterators are comparable only when they come from the same
    // view.
    bool operator==(const Iterator& Other) const { return FIndex == Other.FIndex; }

  private:
    const double* FData = nullptr;
    size_t FIndex = 0;
    size_t FLeft = 1;
    size_t FHeight = 1;
    size_t FSkip = 0;
  };

  /// The validated rectangle (LowCol..HighCol) × (LowRow..HighRow) of Data
  /// with NrRows rows per column.
  TRectangleView(std::span<const double> Data, int32_t NrRows, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                 int32_t HighRow)
      : FData(Data.data()),
        FFirst(static_cast<size_t>(LowCol - 1) * static_cast<size_t>(NrRows) + static_cast<size_t>(LowRow - 1)),
        FEnd(FFirst + static_cast<size_t>(HighCol - LowCol + 1) * static_cast<size_t>(NrRows)),
        FHeight(static_cast<size_t>(HighRow - LowRow + 1)),
        FSkip(static_cast<size_t>(NrRows) - FHeight) {}

  Iterator begin() const { return Iterator(FData, FFirst, FHeight, FSkip); }
  Iterator end() const { return Iterator(FData, FEnd, FHeight, FSkip); }

private:
  const double* FData;
  size_t FFirst, FEnd, FHeight, FSkip;
};

// Fails the build if the view stops meeting statcore_detail::ValueRange, the requirement on the
// ranges handed to statcore_detail below.
static_assert(statcore_detail::ValueRange<TRectangleView>);

/// Resizes an optional output vector to Count elements and writes Values.
void StoreOptional(TVector* Vec, std::span<const double> Values) {
  // A null output means the caller does not want these values, so nothing is resized or written.
  if (Vec == nullptr) {
    return;
  }
  // The vector takes exactly as many elements as there are values, and they are written at 1-based
  // positions.
  Vec->Resize(static_cast<int32_t>(Values.size()));
  for (size_t i = 0; i < Values.size(); ++i) {
    Vec->SetElem(static_cast<int32_t>(i + 1), Values[i]);
  }
}

}  // namespace

// ---------------------------------------------------------------- range helpers

std::vector<double> TMatrix::RectangleCopy(int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                           int32_t HighRow) const {
  // The range calls take the bounds by reference, so the view is built from the bounds as they
  // stand after these calls.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // Selection reorders its data, so the order statistics work on this owned copy rather than on
  // the matrix. A failing allocation is reported through EVexaMatrixError.
  return statcore_detail::GuardedCopy<EVexaMatrixError>(
      *this, TRectangleView(FData, FNRow, LowCol, LowRow, HighCol, HighRow));
}

// The bounds are made valid first and only then shape a view named Cells; the functions below use
// Cells directly.
#define VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow)                   \
  MakeValidColRange(LowCol, HighCol);                                      \
  MakeValidRowRange(LowRow, HighRow);                                      \
  const TRectangleView Cells(FData, FNRow, LowCol, LowRow, HighCol, HighRow)

// ---------------------------------------------------------------- moments and means

void TMatrix::MeanVar(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Mean,
                      double& Variance) const {
  VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow);
  statcore_detail::MeanVar(Cells, Mean, Variance);
}

double TMatrix::Sum(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR) const {
  VEXA_RECTANGLE(LoC, LoR, HiC, HiR);
  return statcore_detail::SumDouble(Cells);
}

void TMatrix::SkewKurt(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Skewness,
                       double& Kurtosis) const {
  VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow);
  int64_t NumData = 0;
  // The count of values is required by the call but not used here. The minimum count of 2 decides
  // whether the moments are computed.
  statcore_detail::SkewKurtIntern(Cells, kMatrixSkewKurtMinCount, Skewness, Kurtosis, NumData);
}

void TMatrix::SkewKurtSample(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                             double& Skewness, double& Kurtosis) const {
  VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow);
  int64_t NumData = 0;
  const bool Computed = statcore_detail::SkewKurtIntern(Cells, kMatrixSkewKurtMinCount, Skewness, Kurtosis, NumData);
  // The sample correction uses the number of values and whether the population moments were
  // computed at all.
  statcore_detail::SampleCorrection(Computed, NumData, Skewness, Kurtosis);
}

double TMatrix::GeometricMean(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow);
  return statcore_detail::GeometricMean<EVexaMatrixError>(*this, "GeometricMean", Cells);
}

double TMatrix::HarmonicMean(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow);
  return statcore_detail::HarmonicMean<EVexaMatrixError>(*this, "HarmonicMean", Cells);
}

// ---------------------------------------------------------------- order statistics

double TMatrix::Percentile(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                           int32_t HighRow) const {
  // Selection on a reordered copy of the rectangle leaves the matrix untouched.
  std::vector<double> Copy = RectangleCopy(LowCol, LowRow, HighCol, HighRow);
  return statcore_detail::SelectingPercentile(Copy, prob);
}

double TMatrix::Percentile(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                           int32_t SampleSize) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  const int32_t Width = HighCol - LowCol + 1;
  const int32_t Height = HighRow - LowRow + 1;
  const int64_t n = static_cast<int64_t>(Width) * Height;
  // A sample no smaller than the data (or none asked for) is the full selection.
  if (SampleSize <= 0 || SampleSize >= n || std::isnan(prob)) {
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
  }
  std::vector<double> Sample = NewFlatStorage<EVexaMatrixError, double>(*this, {SampleSize});
  // Each of the SampleSize draws picks its column and its row independently of the others, so a
  // cell can be drawn more than once.
  Randomize();
  int64_t Negatives = 0, Zeros = 0;
  for (double& x : Sample) {
    const int32_t c = LowCol + Random(Width);
    const int32_t r = LowRow + Random(Height);
    x = Cell(c, r);
    Negatives += x < 0.0 ? 1 : 0;
    Zeros += x == 0.0 ? 1 : 0;
  }
  // The zero rule: a percentile that falls among the drawn zeros is 0.
  const double Fraction = std::clamp(prob, 0.0, 100.0) / 100.0;
  const auto Size = static_cast<double>(SampleSize);
  // Both comparisons are strict. For example, 10 draws with 3 negatives and 4 zeros and prob 50
  // give 0.3 < 0.5 < 0.7, so the result is 0. With prob exactly 30 the fraction equals 0.3, and
  // the percentile is left to selection.
  if (static_cast<double>(Negatives) / Size < Fraction && Fraction < static_cast<double>(Negatives + Zeros) / Size) {
    return 0.0;
  }
  return statcore_detail::SelectingPercentile(Sample, prob);
}

bool TMatrix::Quartiles(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Q1, double& Q2,
                        double& Q3) const {
  std::vector<double> Copy = RectangleCopy(LowCol, LowRow, HighCol, HighRow);
  statcore_detail::Quartiles(Copy, Q1, Q2, Q3);
  // Every path that returns reaches this line with true.
  return true;
}

// ---------------------------------------------------------------- counting

bool TMatrix::Histogram(int32_t LoX, int32_t LoY, int32_t HiX, int32_t HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntArray& Histo, int32_t& Underflow, int32_t& Overflow,
                        int32_t& MaxCnt) const {
  statcore_detail::TDoubleBins Bins;
  // Bins that cannot be set up give false before the rectangle bounds are touched.
  if (!Bins.Setup(FirstBin, LastBin, BinWidth)) {
    return false;
  }
  VEXA_RECTANGLE(LoX, LoY, HiX, HiY);
  statcore_detail::THistoCounts Counts(Bins.NrBins());
  for (const double v : Cells) {
    // Each cell adds a weight of 1. Values outside the bins go to the underflow or overflow
    // counts.
    statcore_detail::CountValue(Bins, v, 1, Counts);
  }
  Counts.WriteOut(Histo, Underflow, Overflow, MaxCnt);
  return true;
}

bool TMatrix::Histogram(int32_t LoX, int32_t LoY, int32_t HiX, int32_t HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntVector* Histo, int32_t& Underflow, int32_t& Overflow,
                        int32_t& MaxCnt) const {
  // Without a target vector nothing is computed, and the counts passed by reference stay
  // unchanged.
  if (Histo == nullptr) {
    return false;
  }
  TIntArray Bins;
  int32_t Under = 0, Over = 0, Max = 0;
  // Counting into temporaries leaves Histo and the three counts untouched whenever the count
  // fails.
  if (!Histogram(LoX, LoY, HiX, HiY, FirstBin, LastBin, BinWidth, Bins, Under, Over, Max)) {
    return false;
  }
  Histo->SetNrOfElem(static_cast<int32_t>(Bins.size()));
  for (size_t i = 0; i < Bins.size(); ++i) {
    Histo->SetElem(static_cast<int32_t>(i + 1), Bins[i]);
  }
  Underflow = Under;
  Overflow = Over;
  MaxCnt = Max;
  return true;
}

// The parameters come in the order low column, high column, low row, high row, and they are handed
// to the rectangle in the order low column, low row, high column, high row.
int32_t TMatrix::CountValues(int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow, double RangeLow,
                             double RangeHigh) const {
  VEXA_RECTANGLE(LowCol, LowRow, HighCol, HighRow);
  int64_t Count = 0;
  for (const double v : Cells) {
    // Both ends of the range are included. A NaN cell fails both comparisons, so it is never
    // counted.
    Count += (RangeLow <= v && v <= RangeHigh) ? 1 : 0;
  }
  // At most NrOfColumns·NrOfRows cells; a count beyond int32 saturates.
  return static_cast<int32_t>(std::min<int64_t>(Count, INT32_MAX));
}

#undef VEXA_RECTANGLE

// ---------------------------------------------------------------- per column and per row
// Column statistics walk each contiguous column; row statistics keep one
// accumulator per row and walk the columns once.

namespace {

/// Mean and the family's variance of every column (Rows false) or row of a
/// column-major buffer.
void LineMeanVars(std::span<const double> Data, int32_t NrCols, int32_t NrRows, bool Rows,
                  std::vector<double>& Means, std::vector<double>& Variances) {
  // Means.size() sets how many lines are processed, so callers size both vectors to the number of
  // columns or rows.
  const auto Height = static_cast<size_t>(NrRows);
  if (!Rows) {
    for (size_t c = 0; c < Means.size(); ++c) {
      // Column c occupies the contiguous cells c·Height through c·Height+Height−1.
      statcore_detail::MeanVar(Data.subspan(c * Height, Height), Means[c], Variances[c]);
    }
    return;
  }
  // One accumulator per row lets the buffer be read once, column by column, in storage order.
  std::vector<statcore_detail::TShiftedSums> Sums(Height);
  for (size_t c = 0; c < static_cast<size_t>(NrCols); ++c) {
    for (size_t r = 0; r < Height; ++r) {
      Sums[r].Add(Data[c * Height + r]);
    }
  }
  for (size_t r = 0; r < Height; ++r) {
    Means[r] = Sums[r].Mean();
    // The variance follows the statistics family's rule, built from the count and the centred sum
    // of squares.
    Variances[r] = statcore_detail::FamilyVariance(Sums[r].Count(), Sums[r].CentredSquares());
  }
}

}  // namespace

void TMatrix::MeanVec(TDims Dim, TVector* Means) const {
  // A null target returns before any storage is allocated.
  if (Means == nullptr) {
    return;
  }
  const bool Rows = Dim == dimRows;
  const int32_t Count = Rows ? FNRow : FNCol;
  std::vector<double> Mean = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  std::vector<double> Variance = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  // The variances are computed along with the means and then dropped.
  LineMeanVars(FData, FNCol, FNRow, Rows, Mean, Variance);
  StoreOptional(Means, Mean);
}

void TMatrix::StandardizeLines(bool Rows, TVector* Means, TVector* StdDevs) {
  const int32_t Count = Rows ? FNRow : FNCol;
  std::vector<double> Mean = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  std::vector<double> StdDev = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  LineMeanVars(FData, FNCol, FNRow, Rows, Mean, StdDev);
  // The variance vector is turned into standard deviations in place, and these values are both
  // divisors and output.
  for (double& s : StdDev) {
    s = std::sqrt(s);
  }
  for (int32_t c = 1; c <= FNCol; ++c) {
    const auto Col = Column(c);
    for (int32_t r = 1; r <= FNRow; ++r) {
      // In row mode each cell is scaled by its row's statistics, and in column mode by its
      // column's.
      const auto Line = static_cast<size_t>((Rows ? r : c) - 1);
      // A line whose standard deviation is 0 (a constant line) or NaN is left as it is, but its
      // mean and deviation are still reported.
      if (StdDev[Line] > 0.0) {
        double& x = Col[static_cast<size_t>(r - 1)];
        x = (x - Mean[Line]) / StdDev[Line];
      }
    }
  }
  StoreOptional(Means, Mean);
  StoreOptional(StdDevs, StdDev);
  // Called after the cells are rewritten and after the outputs are stored.
  Changed();
}

void TMatrix::StandardizeColumns(TVector* Means, TVector* StdDevs) { StandardizeLines(false, Means, StdDevs); }
void TMatrix::StandardizeRows(TVector* Means, TVector* StdDevs) { StandardizeLines(true, Means, StdDevs); }

void TMatrix::MeanCenterLines(bool Rows, TVector* Means) {
  const int32_t Count = Rows ? FNRow : FNCol;
  std::vector<double> Mean = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  std::vector<double> Variance = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  // Only the means are used; the variance vector exists because the shared helper fills both.
  LineMeanVars(FData, FNCol, FNRow, Rows, Mean, Variance);
  for (int32_t c = 1; c <= FNCol; ++c) {
    const auto Col = Column(c);
    for (int32_t r = 1; r <= FNRow; ++r) {
      // In row mode each cell has its row's mean subtracted, and in column mode its column's mean.
      Col[static_cast<size_t>(r - 1)] -= Mean[static_cast<size_t>((Rows ? r : c) - 1)];
    }
  }
  StoreOptional(Means, Mean);
  Changed();
}

void TMatrix::MeanCenterColumns(TVector* Means) { MeanCenterLines(false, Means); }
void TMatrix::MeanCenterRows(TVector* Means) { MeanCenterLines(true, Means); }

void TMatrix::QNormalizeLines(bool Rows, double RefQuant, TVector* Medians, TVector* QuantDiffs) {
  const int32_t Count = Rows ? FNRow : FNCol;
  const int32_t Length = Rows ? FNCol : FNRow;
  std::vector<double> Median = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  std::vector<double> QuantDiff = NewFlatStorage<EVexaMatrixError, double>(*this, {Count});
  // A single buffer holds each line in turn and is overwritten for every line.
  std::vector<double> Line = NewFlatStorage<EVexaMatrixError, double>(*this, {Length});
  for (int32_t i = 1; i <= Count; ++i) {
    // Gather the line (selection reorders the copy), take both percentiles,
    // then rewrite the line in the matrix.
    for (int32_t k = 1; k <= Length; ++k) {
      // Cell takes the column first: in row mode k runs over the columns of row i, and in column
      // mode over the rows of column i.
      Line[static_cast<size_t>(k - 1)] = Rows ? Cell(k, i) : Cell(i, k);
    }
    const double Quantile = statcore_detail::SelectingPercentile(Line, RefQuant);
    // The median is taken on the copy that the RefQuant selection has already reordered, and the
    // matrix cells are not affected.
    const double Med = statcore_detail::SelectingPercentile(Line, 50.0);
    // The absolute difference makes the scale positive on either side of the median. For example,
    // a median of 3 and a RefQuant percentile of 4 give Diff 1, so each cell becomes x−3.
    const double Diff = std::fabs(Med - Quantile);
    Median[static_cast<size_t>(i - 1)] = Med;
    QuantDiff[static_cast<size_t>(i - 1)] = Diff;
    // A line whose median equals its reference percentile is left unscaled, but its median and 0
    // are still reported.
    if (Diff > 0.0) {
      for (int32_t k = 1; k <= Length; ++k) {
        double& x = Rows ? Cell(k, i) : Cell(i, k);
        x = (x - Med) / Diff;
      }
    }
  }
  StoreOptional(Medians, Median);
  StoreOptional(QuantDiffs, QuantDiff);
  // The normalisation writes through Cell references, so change is signalled once at the end.
  Changed();
}

void TMatrix::QNormalizeColumns(double RefQuant, TVector* Medians, TVector* QuantDiffs) {
  QNormalizeLines(false, RefQuant, Medians, QuantDiffs);
}

void TMatrix::QNormalizeRows(double RefQuant, TVector* Medians, TVector* QuantDiffs) {
  QNormalizeLines(true, RefQuant, Medians, QuantDiffs);
}

}  // namespace vexa
