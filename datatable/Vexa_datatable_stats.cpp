// Data table: statistics of numeric, marked and valid cells; standardising
// and centring.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/internal/Vexa_statcore.h"

namespace vexa {

using datatable_detail::Ix;

namespace {

// A cell is valid only when neither of these state bits is set; every selection below and the
// per-cell checks in StandardizeLines and MinMaxOfValidCells test this mask first.
constexpr uint8_t kNotValid = csNoNumber | csEmpty;
/// The state bits that select marked cells (bits 0 and 1 tell validity).
constexpr uint8_t kMarkBits = 0xFC;

// Only interval and ratio columns count as numeric, so nominal and ordinal columns never enter the
// NumCells and MarkedCells statistics.
bool IsNumericScale(TMScaleType s) { return s == stInterval || s == stRatio; }

/// The selected cells of a rectangle as a forward range of their stored
/// values, column by column: valid cells of the listed columns whose state
/// passes the mask (Mask 0: every valid cell).
class TCellSelection {
public:
  // Keeps a span over Cells and a pointer to States rather than copies, so the table must outlive
  // the selection and must not change size while it is iterated. Cells are read column by column:
  // cell (c, r) sits at (c-1)*NrRows + (r-1).
  TCellSelection(std::span<const double> Cells, const std::vector<std::vector<uint8_t>>& States, size_t NrRows,
                 std::vector<int32_t> Cols, int32_t LowRow, int32_t HighRow, uint8_t Mask)
      : FCells(Cells), FStates(&States), FNr(NrRows), FCols(std::move(Cols)), FLow(LowRow), FHigh(HighRow),
        FMask(Mask) {}

  // k indexes the list of selected columns, not the table. With Mask 0 only validity counts. With
  // Mask 0x04, a valid cell whose state is 0x0C is taken and one whose state is 0x08 is not,
  // because the mask needs at least one shared bit.
  bool Takes(size_t k, int32_t r) const {
    const uint8_t s = (*FStates)[Ix(FCols[k])][Ix(r)];
    return (s & kNotValid) == 0 && (FMask == 0 || (s & FMask) != 0);
  }
  // Example: for list column 3, row 2 and 5 rows, the value is read at index 2*5+1 = 11.
  double Value(size_t k, int32_t r) const { return FCells[Ix(FCols[k]) * FNr + Ix(r)]; }

  // A position is (FK, FR). The end position is FK equal to the number of listed columns with FR
  // 0, so equality of only these two fields is enough to detect the end.
  class iterator {
  public:
    using iterator_concept = std::forward_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    // Settling in the constructor makes begin() point at the first taken cell already, or at the
    // end when no cell qualifies.
    iterator(const TCellSelection* Sel, size_t k, int32_t r) : FSel(Sel), FK(k), FR(r) { Settle(); }
    double operator*() const { return FSel->Value(FK, FR); }
    // Steps one row on and then skips every cell Takes rejects, wrapping to the next listed column
    // at FLow.
    iterator& operator++() {
      ++FR;
      Settle();
      return *this;
    }
    iterator operator++(int) {
      iterator Old = *this;
      ++*this;
      return Old;
    }
    // FSel is not compared, so only iterators of the same selection may be compared.
    friend bool operator==(const iterator& a, const iterator& b) { return a.FK == b.FK && a.FR == b.FR; }

  private:
    /// Moves to the next selected cell at or after (FK, FR), or to the end.
    void Settle() {
      // Example: columns {2, 4}, rows 1..3, where only cell (4, 1) is valid. From (0, 1), rows
      // 1..3 are rejected. FR becomes 4 > 3, so FK becomes 1 and FR becomes 1. That cell is taken
      // and the loop stops there.
      while (FK < FSel->FCols.size()) {
        if (FR > FSel->FHigh) {
          ++FK;
          FR = FSel->FLow;
          continue;
        }
        if (FSel->Takes(FK, FR)) {
          return;
        }
        ++FR;
      }
      // Past the last column the row is forced to 0, so every exhausted iterator equals end().
      FR = 0;
    }
    const TCellSelection* FSel = nullptr;
    size_t FK = 0;
    int32_t FR = 0;
  };

  iterator begin() const { return iterator(this, 0, FLow); }
  iterator end() const { return iterator(this, FCols.size(), 0); }

private:
  std::span<const double> FCells;
  const std::vector<std::vector<uint8_t>>* FStates;
  size_t FNr;
  std::vector<int32_t> FCols;
  int32_t FLow;
  int32_t FHigh;
  uint8_t FMask;
};

// The forward_range check lets std::ranges algorithms such as distance in CountOf accept the
// selection.
static_assert(std::ranges::forward_range<TCellSelection>);

template <class R>
int32_t CountOf(const R& Values) {
  // A TCellSelection has no size, so counting it walks the whole rectangle again, and the cost
  // grows with its area.
  return static_cast<int32_t>(std::ranges::distance(Values));
}

/// The numeric (Mask 0) or marked cells of the normalised rectangle.
TCellSelection SelectCells(const TDataTable& T, const std::vector<std::vector<uint8_t>>& States,
                           int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t Mask) {
  // The bounds are local copies, so normalising them changes only this selection, not the caller's
  // arguments.
  T.MakeValidColRange(LowCol, HighCol);
  T.MakeValidRowRange(LowRow, HighRow);
  std::vector<int32_t> Cols;
  // Non-numeric columns are left out of the list, so a rectangle made only of categorial columns
  // yields an empty selection.
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    if (IsNumericScale(T.MScaleType(c))) {
      Cols.push_back(c);
    }
  }
  return TCellSelection(T.NumericData()->Cells(), States,
                        static_cast<size_t>(T.NrOfRows()), std::move(Cols), LowRow, HighRow, Mask);
}

// Strips the two validity bits. Example: 0x07 gives 0x04, while 0x03 gives 0, which makes the
// MarkedCells callers return their empty results without scanning.
uint8_t MarkMask(uint8_t CellState) {
  // A mask without mark bits selects nothing; 0 would mean "every cell".
  const uint8_t m = CellState & kMarkBits;
  return m;
}

}  // namespace

// ---------------------------------------------------------------- moments and sums

namespace {

template <class R>
int32_t MeanVarOf(const R& Sel, double& Mean, double& Variance) {
  // The range is walked once by MeanVar and once more by CountOf for the returned count.
  statcore_detail::MeanVar(Sel, Mean, Variance);
  return CountOf(Sel);
}

template <class R>
double SumOf(const R& Sel, bool Squared, int32_t& NumData) {
  // Squared picks the sum of squares over the plain sum. An empty selection gives 0.0 with NumData
  // 0.
  double Sum = 0.0;
  int32_t n = 0;
  for (double x : Sel) {
    Sum += Squared ? x * x : x;
    ++n;
  }
  NumData = n;
  return Sum;
}

template <class R>
int32_t MinMaxOf(const R& Sel, double& Minimum, double& Maximum) {
  // On an empty range the result stays at the seeds: Minimum is the largest double, Maximum is its
  // negative, and the count is 0. Callers must check the count before using the extremes.
  double Lo = std::numeric_limits<double>::max();
  double Hi = -std::numeric_limits<double>::max();
  int32_t n = 0;
  for (double x : Sel) {
    Lo = x < Lo ? x : Lo;
    Hi = x > Hi ? x : Hi;
    ++n;
  }
  Minimum = Lo;
  Maximum = Hi;
  return n;
}

}  // namespace

int32_t TDataTable::MeanVarOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                      double& Mean, double& Variance) const {
  return MeanVarOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0), Mean, Variance);
}

int32_t TDataTable::MeanVarOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                         uint8_t CellState, double& Mean, double& Variance) const {
  // Without mark bits nothing can be selected, so the method returns count 0 with Mean 0 and
  // Variance 1 without reading any cell.
  if (MarkMask(CellState) == 0) {
    Mean = 0.0;
    Variance = 1.0;
    return 0;
  }
  return MeanVarOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, MarkMask(CellState)), Mean,
                   Variance);
}

double TDataTable::SumOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                 int32_t& NumData) const {
  return SumOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0), false, NumData);
}

double TDataTable::SumOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                    uint8_t CellState, int32_t& NumData) const {
  // NumData is set before the early return so that it is defined on every path.
  NumData = 0;
  if (MarkMask(CellState) == 0) {
    return 0.0;
  }
  return SumOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, MarkMask(CellState)), false,
               NumData);
}

double TDataTable::SumOfSquaredNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                        int32_t& NumData) const {
  return SumOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0), true, NumData);
}

double TDataTable::SumOfSquaredMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                           uint8_t CellState, int32_t& NumData) const {
  NumData = 0;
  if (MarkMask(CellState) == 0) {
    return 0.0;
  }
  return SumOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, MarkMask(CellState)), true,
               NumData);
}

int32_t TDataTable::MinMaxOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                     double& Minimum, double& Maximum) const {
  return MinMaxOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0), Minimum, Maximum);
}

int32_t TDataTable::MinMaxOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                        uint8_t CellState, double& Minimum, double& Maximum) const {
  if (MarkMask(CellState) == 0) {
    // The empty vector routes through MinMaxOf, which yields the same seed extremes and count 0 as
    // an empty selection would.
    return MinMaxOf(std::vector<double>{}, Minimum, Maximum);
  }
  return MinMaxOf(SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, MarkMask(CellState)), Minimum,
                  Maximum);
}

int32_t TDataTable::MinMaxOfValidCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                       double& Minimum, double& Maximum) const {
  // Unlike the methods above, this one includes nominal and ordinal columns and ignores marks:
  // only the validity bits decide. The values are first collected into a vector.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  std::vector<double> Values;
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      if ((State(c, r) & kNotValid) == 0) {
        Values.push_back(Elem(c, r));  // nominal and ordinal values rounded
      }
    }
  }
  return MinMaxOf(Values, Minimum, Maximum);
}

double TDataTable::GeometricMeanOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                           int32_t& NumData) const {
  const auto Sel = SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0);
  // NumData counts only the non-zero selected cells, in a second pass over the selection, so it
  // can be smaller than the number of cells given to GeometricMean.
  const double Result = statcore_detail::GeometricMean<EVexaMatrixError>(*this, "GeometricMean", Sel);
  int32_t NonZero = 0;
  for (double x : Sel) {
    NonZero += x != 0.0 ? 1 : 0;
  }
  NumData = NonZero;
  return Result;
}

double TDataTable::HarmonicMeanOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                          int32_t& NumData) const {
  const auto Sel = SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0);
  // Here NumData counts every selected cell, zeros included.
  const double Result = statcore_detail::HarmonicMean<EVexaMatrixError>(*this, "HarmonicMean", Sel);
  NumData = CountOf(Sel);
  return Result;
}

// ---------------------------------------------------------------- order statistics

namespace {

template <class R>
double PercentileOf(const TComponent& Owner, const R& Sel, double prob, int32_t& NumData) {
  // The selected values are copied into a vector of their own, through GuardedCopy with
  // EVexaMatrixError. An empty copy returns 0.0 with NumData 0 and is never interpolated.
  std::vector<double> Copy = statcore_detail::GuardedCopy<EVexaMatrixError>(Owner, Sel);
  NumData = static_cast<int32_t>(Copy.size());
  if (Copy.empty()) {
    return 0.0;
  }
  return statcore_detail::InterpolatingPercentile(Copy, prob);
}

template <class R>
bool QuartilesOf(const TComponent& Owner, const R& Sel, double& Q1, double& Q2, double& Q3, int32_t& NumData) {
  std::vector<double> Copy = statcore_detail::GuardedCopy<EVexaMatrixError>(Owner, Sel);
  NumData = static_cast<int32_t>(Copy.size());
  // Quartiles runs even on an empty copy. The return value reports whether there was any data.
  statcore_detail::Quartiles(Copy, Q1, Q2, Q3);
  return !Copy.empty();
}

}  // namespace

double TDataTable::PercentileOfNumCells(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                        int32_t HighRow, int32_t& NumData) const {
  return PercentileOf(*this, SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0), prob, NumData);
}

double TDataTable::PercentileOfMarkedCells(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                           int32_t HighRow, uint8_t CellState, int32_t& NumData) const {
  if (MarkMask(CellState) == 0) {
    return PercentileOf(*this, std::vector<double>{}, prob, NumData);
  }
  return PercentileOf(*this, SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, MarkMask(CellState)),
                      prob, NumData);
}

bool TDataTable::QuartilesOfNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Q1,
                                     double& Q2, double& Q3, int32_t& NumData) const {
  return QuartilesOf(*this, SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, 0), Q1, Q2, Q3,
                     NumData);
}

bool TDataTable::QuartilesOfMarkedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                        double& Q1, double& Q2, double& Q3, uint8_t CellState,
                                        int32_t& NumData) const {
  if (MarkMask(CellState) == 0) {
    return QuartilesOf(*this, std::vector<double>{}, Q1, Q2, Q3, NumData);
  }
  return QuartilesOf(*this, SelectCells(*this, FCState, LowCol, LowRow, HighCol, HighRow, MarkMask(CellState)),
                     Q1, Q2, Q3, NumData);
}

// ---------------------------------------------------------------- standardising and centring

namespace {

/// Resizes an optional output vector to Count and writes Values (once).
void StoreOptional(TVector* Vec, const std::vector<double>& Values) {
  // A null output vector is simply skipped. Otherwise it is resized to the number of lines and
  // filled from element 1.
  if (Vec == nullptr) {
    return;
  }
  Vec->Resize(static_cast<int32_t>(Values.size()));
  Vec->WriteValues(1, Values);
}

}  // namespace

// Returns true as soon as any column is nominal or ordinal. The row-wise standardising and
// centring methods refuse to run in that case.
bool TDataTable::HasCategorialColumn() const {
  for (const TVTypeSpec& VType : FVType) {
    if (VType.MScaleType == stNominal || VType.MScaleType == stOrdinal) {
      return true;
    }
  }
  return false;
}

// Rows chooses whether the lines are rows or columns. Each line's mean and variance come from
// MeanVarOfNumCells, using valid numeric cells only, and are taken before that line is changed.
// The same cells are then centred and, with Scale, divided by the standard deviation. Example: a
// column holding 2, 4, 6 has mean 4 and centres to -2, 0, 2. Mean and StdDev collect one entry per
// line.
void TDataTable::StandardizeLines(bool Rows, bool Scale, TVector* Means, TVector* StdDevs) {
  const int32_t Count = Rows ? FNrOfRows : FNrOfCols;
  std::vector<double> Mean(static_cast<size_t>(Count), 0.0);
  std::vector<double> StdDev(static_cast<size_t>(Count), 0.0);
  const auto Nr = static_cast<size_t>(FNrOfRows);
  // Changed records whether any cell was written, so a table without valid numeric cells does not
  // fire OnChange.
  bool Changed = false;
  {
    TEventGuard Guard(*this, egMatChange);  // the table's own OnChange fires below
    FNumData->WriteCells([&](std::span<double> Cells) {
      for (int32_t i = 1; i <= Count; ++i) {
        // In column mode categorial columns are skipped entirely, and their Mean and StdDev
        // entries stay 0.
        if (!Rows && !IsNumericScale(FVType[Ix(i)].MScaleType)) {
          continue;
        }
        double m = 0.0;
        double v = 0.0;
        if (Rows) {
          MeanVarOfNumCells(1, i, FNrOfCols, i, m, v);
        } else {
          MeanVarOfNumCells(i, 1, i, FNrOfRows, m, v);
        }
        const double sd = std::sqrt(v);
        Mean[Ix(i)] = m;
        StdDev[Ix(i)] = sd;
        // !(v > 0.0) also catches a NaN variance. Lines with zero spread keep their values when
        // scaling, which avoids a division by zero, but their mean and standard deviation are
        // still recorded.
        if (Scale && !(v > 0.0)) {
          continue;
        }
        const int32_t Len = Rows ? FNrOfCols : FNrOfRows;
        for (int32_t k = 1; k <= Len; ++k) {
          const int32_t c = Rows ? k : i;
          const int32_t r = Rows ? i : k;
          // The column type is checked for each cell because in row mode a line crosses every
          // column.
          if ((State(c, r) & kNotValid) != 0 || !IsNumericScale(FVType[Ix(c)].MScaleType)) {
            continue;
          }
          double& x = Cells[Ix(c) * Nr + Ix(r)];
          x = Scale ? (x - m) / sd : x - m;
          Changed = true;
        }
      }
    });
  }
  StoreOptional(Means, Mean);
  // StdDevs is written only when scaling; centring leaves it untouched.
  if (Scale) {
    StoreOptional(StdDevs, StdDev);
  }
  if (Changed) {
    Fire(OnChange);
  }
}

void TDataTable::StandardizeNumCellColumns(TVector* Means, TVector* StdDevs) {
  StandardizeLines(false, true, Means, StdDevs);
}

void TDataTable::StandardizeNumCellRows(TVector* Means, TVector* StdDevs) {
  // The check throws before anything is changed, so the table stays as it was.
  if (HasCategorialColumn()) {
    throw EVexaDataTableError("standardization of rows is not possible with nominal or ordinal variables");
  }
  StandardizeLines(true, true, Means, StdDevs);
}

void TDataTable::MeanCenterNumCellColumns(TVector* Means) { StandardizeLines(false, false, Means, nullptr); }

void TDataTable::MeanCenterNumCellRows(TVector* Means) {
  if (HasCategorialColumn()) {
    throw EVexaDataTableError("mean centering of rows is not possible with nominal or ordinal variables");
  }
  StandardizeLines(true, false, Means, nullptr);
}

}  // namespace vexa
