// Data table: categorial data (value counts, contingency tables), covariance
// and correlation matrices, and reshaping into a long table.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_progress.h"
#include "foundation/Vexa_storage.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

using datatable_detail::Ix;

namespace {

// A cell whose state has either bit set is left out of the contingency counts and of every
// covariance or correlation sum.
constexpr uint8_t kNotValid = csNoNumber | csEmpty;

bool IsCategorial(TMScaleType s) { return s == stNominal || s == stOrdinal; }

/// The ordinal of a stored value: rounded in double, false outside 0..150
/// (NaN and infinities included).
bool OrdinalOf(double v, int32_t& Ord) {
  const double d = RoundHalfEven(v);
  // The test is negated so that NaN, for which both comparisons are false, is rejected along with
  // values outside the range.
  if (!(d >= 0.0 && d <= kNrOfNominalIDs - 1)) {
    return false;
  }
  Ord = static_cast<int32_t>(d);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- categorial data

int32_t TDataTable::ScanForCatValues(int32_t ACol, int32_t LowRow, int32_t HighRow, TIntArray& OrdList) const {
  // OrdList is left unchanged on both early returns, and a non-categorial column returns 0 just as
  // a fully in-range scan would.
  if (!ValidCol(ACol)) {
    return -1;
  }
  if (!IsCategorial(FVType[Ix(ACol)].MScaleType)) {
    return 0;
  }
  MakeValidRowRange(LowRow, HighRow);
  // There is one counter per ordinal, indexed directly by the rounded stored value.
  TIntArray Counts(kNrOfNominalIDs, 0);
  int32_t Outside = 0;
  for (int32_t r = LowRow; r <= HighRow; ++r) {
    int32_t d = 0;
    // Counts go by the stored value alone; the cell state is not consulted here.
    if (OrdinalOf(Stored(ACol, r), d)) {
      ++Counts[static_cast<size_t>(d)];
    } else {
      ++Outside;
    }
  }
  // The swap hands the counts to the caller; OrdList's previous content is discarded with Counts.
  OrdList.swap(Counts);
  return Outside;
}

// Returns -1 for a bad column, -2 for a non-categorial one, -3 when any row held an ordinal that
// has no row (the table is still filled from the other rows), and 0 otherwise.
int32_t TDataTable::CreateContingencyTable(int32_t Col1, int32_t Col2, int32_t LowRow, int32_t HighRow,
                                           TInt2DArray& ContTab) const {
  if (!ValidCol(Col1) || !ValidCol(Col2)) {
    return -1;
  }
  if (!IsCategorial(FVType[Ix(Col1)].MScaleType) || !IsCategorial(FVType[Ix(Col2)].MScaleType)) {
    return -2;
  }
  MakeValidRowRange(LowRow, HighRow);
  // Ordinals 1 … kNrOfNominalIDs − 1 use rows 0 … kNrOfNominalIDs − 2, so even the largest B
  // leaves room for the margin row at index B.
  constexpr auto kSide = static_cast<size_t>(kNrOfNominalIDs + 1);
  TInt2DArray Tab(kSide, TIntArray(kSide, 0));
  // B and C are the largest ordinals among counted rows; they fix the size of the cut table.
  int32_t B = 0;
  int32_t C = 0;
  bool OutOfRange = false;
  for (int32_t r = LowRow; r <= HighRow; ++r) {
    int32_t b = 0;
    int32_t c = 0;
    // Ordinal b has row b − 1: ordinal 0 has no row and counts as outside.
    if (!OrdinalOf(Stored(Col1, r), b) || !OrdinalOf(Stored(Col2, r), c) || b == 0 || c == 0) {
      OutOfRange = true;
      continue;
    }
    // The range test comes first, so an invalid cell whose stored value is out of range still sets
    // OutOfRange.
    if ((State(Col1, r) & kNotValid) == 0 && (State(Col2, r) & kNotValid) == 0) {
      ++Tab[static_cast<size_t>(b - 1)][static_cast<size_t>(c - 1)];
      B = std::max(B, b);
      C = std::max(C, c);
    }
  }
  // Cut to (B + 1) × (C + 1); the last row and column take the margins.
  Tab.resize(static_cast<size_t>(B) + 1);
  for (TIntArray& Row : Tab) {
    Row.resize(static_cast<size_t>(C) + 1);
  }
  const auto Bs = static_cast<size_t>(B);
  const auto Cs = static_cast<size_t>(C);
  // The loops stop before Bs and Cs, so the margins never add to themselves.
  for (size_t i = 0; i < Bs; ++i) {
    for (size_t j = 0; j < Cs; ++j) {
      Tab[Bs][j] += Tab[i][j];
      Tab[i][Cs] += Tab[i][j];
      Tab[Bs][Cs] += Tab[i][j];
    }
  }
  ContTab.swap(Tab);
  return OutOfRange ? -3 : 0;
}

// ---------------------------------------------------------------- covariance

bool TDataTable::CalcCovar(TMatrix* CovarMat, int32_t LoC, int32_t HiC, int32_t LoR, int32_t HiR, int32_t Mode) {
  // Mode 0 averages raw cross-products, 1 gives covariance about the means, 2 gives correlation, 3
  // gives squared correlation, and 4 gives mean squared differences.
  if (CovarMat == nullptr || Mode < 0 || Mode > 4) {
    return false;
  }
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  const int32_t n = HiC - LoC + 1;
  // A larger matrix is accepted; only its top-left n × n block is written.
  if (CovarMat->NrOfColumns() < n || CovarMat->NrOfRows() < n) {
    return false;
  }
  AbortMathProc = false;
  const auto Nv = static_cast<size_t>(n);
  std::vector<double> Means(Nv, 0.0);
  // Only Mode 1 uses these means; modes 2 and 3 take their own means over the rows both variables
  // share.
  if (Mode > 0) {
    for (int32_t j = 1; j <= n; ++j) {
      double Variance = 0.0;
      MeanVarOfNumCells(LoC + j - 1, LoR, LoC + j - 1, HiR, Means[Ix(j)], Variance);
      // On abort the method returns false with CovarMat untouched.
      if (ProgressStep()) {
        return false;
      }
    }
  }
  // The values as Elem gives them (nominal and ordinal rounded), one
  // contiguous line per variable, NaN marking a cell that is not valid.
  const auto Len = static_cast<size_t>(HiR - LoR + 1);
  // The byte count is formed in 64 bits before anything is allocated.
  std::vector<double> X = GuardedAllocation<EVexaMatrixError>(
      *this, true, static_cast<uint64_t>(Nv) * Len * sizeof(double), [&] { return std::vector<double>(Nv * Len); });
  std::vector<uint8_t> Valid(Nv * Len);
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t c = LoC + j - 1;
    const bool Round = IsCategorial(FVType[Ix(c)].MScaleType);
    for (size_t i = 0; i < Len; ++i) {
      const auto r = static_cast<int32_t>(LoR + static_cast<int32_t>(i));
      const double v = Stored(c, r);
      X[Ix(j) * Len + i] = Round ? RoundHalfEven(v) : v;
      Valid[Ix(j) * Len + i] = (State(c, r) & kNotValid) == 0 ? 1 : 0;
    }
  }
  std::vector<double> Result(Nv * Nv, 0.0);
  // Only the lower triangle k ≤ j is computed and then mirrored.
  for (size_t j = 0; j < Nv; ++j) {
    const double* x = &X[j * Len];
    const uint8_t* vx = &Valid[j * Len];
    for (size_t k = 0; k <= j; ++k) {
      const double* y = &X[k * Len];
      const uint8_t* vy = &Valid[k * Len];
      double Value = 0.0;
      int64_t m = 0;
      switch (Mode) {
        case 0:
        case 1:
        case 4: {
          const double mx = Mode == 1 ? Means[j] : 0.0;
          const double my = Mode == 1 ? Means[k] : 0.0;
          double Sum = 0.0;
          for (size_t i = 0; i < Len; ++i) {
            if ((vx[i] & vy[i]) != 0) {
              // With Mode 4 each diagonal entry is 0, since a variable never differs from itself.
              const double d = Mode == 4 ? x[i] - y[i] : 0.0;
              Sum += Mode == 4 ? d * d : (x[i] - mx) * (y[i] - my);
              ++m;
            }
          }
          // For Mode 1 with x = y = (1, 2, 3) and mean 2: Sum = 2 and m = 3, giving 1. Fewer than
          // two shared valid rows give 0.
          Value = m > 1 ? Sum / static_cast<double>(m - 1) : 0.0;
          break;
        }
        default: {
          // The diagonal is 1 whatever the data, even for a constant variable.
          if (j == k) {
            Value = 1.0;
            break;
          }
          // Two passes over the shared rows: the means, then the centred
          // sums (no cancellation for data with a large offset).
          double Sx = 0.0, Sy = 0.0, Sxx0 = 0.0, Syy0 = 0.0;
          for (size_t i = 0; i < Len; ++i) {
            if ((vx[i] & vy[i]) != 0) {
              Sx += x[i];
              Sy += y[i];
              Sxx0 += x[i] * x[i];
              Syy0 += y[i] * y[i];
              ++m;
            }
          }
          // Fewer than three shared rows, or a variable whose shared values are all zero, leave
          // Value at 0.
          if (m <= 2 || !(Sxx0 > 0.0) || !(Syy0 > 0.0)) {
            break;
          }
          const double mx = Sx / static_cast<double>(m);
          const double my = Sy / static_cast<double>(m);
          double Sxx = 0.0, Syy = 0.0, Sxy = 0.0;
          for (size_t i = 0; i < Len; ++i) {
            if ((vx[i] & vy[i]) != 0) {
              const double dx = x[i] - mx;
              const double dy = y[i] - my;
              Sxx += dx * dx;
              Syy += dy * dy;
              Sxy += dx * dy;
            }
          }
          // A constant variable centres to all zeros and leaves Value at 0.
          if (Sxx == 0.0 || Syy == 0.0) {
            break;
          }
          // For x = (1, 2, 3) and y = (2, 4, 6): Sxx = 2, Syy = 8 and Sxy = 4, giving 4 / 4 = 1.
          Value = Sxy / std::sqrt(std::fabs(Sxx * Syy));
          if (Mode == 3) {
            Value *= Value;
          }
          break;
        }
      }
      Result[j * Nv + k] = Value;
      Result[k * Nv + j] = Value;
    }
    if (ProgressStep()) {
      return false;
    }
  }
  // Written only now: CovarMat may be the table's own matrix. Its one
  // OnChange is the table's when it is.
  const auto CovRows = static_cast<size_t>(CovarMat->NrOfRows());
  CovarMat->WriteCells([&](std::span<double> Cells) {
    for (size_t j = 0; j < Nv; ++j) {
      for (size_t k = 0; k < Nv; ++k) {
        // Entry (j, k) lands at k × CovRows + j, column by column with the matrix's own row count
        // as stride.
        Cells[k * CovRows + j] = Result[j * Nv + k];
      }
    }
  });
  return true;
}

// ---------------------------------------------------------------- reshaping

void TDataTable::Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers) {
  const int32_t C = FNrOfCols;
  const int32_t R = FNrOfRows;
  // With ColHeadsAsVar each old column needs its own identifier in column 1.
  if (ColHeadsAsVar && C > kNrOfNominalIDs) {
    throw EVexaDataTableError(ComponentMessage(*this, "\": number of available nominal values exceeded"));
  }
  const int64_t N = int64_t{C} * R;
  // K counts the data column, plus the optional column identifier, plus the optional column and
  // row indices.
  const int32_t K = 1 + (ColHeadsAsVar ? 1 : 0) + (IncludeColRowNumbers ? 2 : 0);
  if (N > std::numeric_limits<int32_t>::max() ||
      static_cast<uint64_t>(N) * static_cast<uint64_t>(K) * (sizeof(double) + 1) > StorageLimit()) {
    throw EVexaDataTableError(ComponentMessage(*this, "\": not enough memory on heap"));
  }
  // This is taken before Resize replaces the old columns.
  const TMScaleType Level = FindHighestMLevel(0, 0);
  TDataTable Source(nullptr);
  // The copy keeps the old contents, which Resize overwrites.
  Source.Clone(this);
  {
    TEventGuard Guard(*this, egAllChanges | egMatChange);
    try {
      Resize(K, static_cast<int32_t>(N));
    } catch (const EVexaMatrixError&) {
      throw EVexaDataTableError(ComponentMessage(*this, "\": not enough memory on heap"));
    }
    // Resize hooked the matrix's change event to the table again.
    TEventGuard Quiet(*this, egMatChange);
    const int32_t ValueCol = K;
    std::vector<int32_t> Slots(static_cast<size_t>(C), 0);
    if (ColHeadsAsVar) {
      ClearNominalIDs(1);
      for (int32_t c = 1; c <= C; ++c) {
        Slots[Ix(c)] = AddNominalID(1, std::to_string(c) + ":" + Source.ColName(c));
      }
      FVType[0].MScaleType = stNominal;
      FColName[0] = "(column)";
    }
    if (IncludeColRowNumbers) {
      // Without ColHeadsAsVar the columns are col. index, row index and data (K = 3); with it,
      // "(column)" comes first (K = 4).
      FColName[Ix(ValueCol - 1)] = "(row index)";
      FColName[Ix(ValueCol - 2)] = "(col. index)";
    }
    FColName[Ix(ValueCol)] = "(data)";
    FVType[Ix(ValueCol)].MScaleType = Level;
    const auto Nr = static_cast<size_t>(N);
    FNumData->WriteCells([&](std::span<double> Cells) {
      for (int32_t c = 1; c <= C; ++c) {
        for (int32_t r = 1; r <= R; ++r) {
          // Cell (c, r) goes to row (c − 1) × R + (r − 1); for example R = 5, c = 2, r = 3 gives
          // row 7.
          const size_t Row = static_cast<size_t>(c - 1) * static_cast<size_t>(R) + static_cast<size_t>(r - 1);
          for (int32_t k = 1; k <= K; ++k) {
            // Every state of the new row is cleared first; only the data column then takes the
            // source cell's state.
            FCState[Ix(k)][Row] = 0;
          }
          Cells[Ix(ValueCol) * Nr + Row] = Source.Elem(c, r);
          FCState[Ix(ValueCol)][Row] = Source.CellState(c, r);
          FRowName[Row] = Source.RowName(r);
          FRowAtt[Row] = Source.RowAttrib(r);
          if (ColHeadsAsVar) {
            Cells[Row] = Slots[Ix(c)];  // the slot of the column's identifier
          }
          if (IncludeColRowNumbers) {
            Cells[Ix(ValueCol - 2) * Nr + Row] = c;
            Cells[Ix(ValueCol - 1) * Nr + Row] = r;
          }
        }
      }
    });
  }
  // This fires after the guard's scope has ended, as the single notice of the new layout.
  Fire(OnChangeSetup);
}

}  // namespace vexa
