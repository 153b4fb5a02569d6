// TMat4D: fills and the operations on whole layers.

#include <algorithm>
#include <cstdint>
#include <functional>

#include "arrays/internal/Vexa_arraycore.h"
#include "foundation/Vexa_math1.h"
#include "linalg/Vexa_mat4d.h"
#include "platform/Vexa_random.h"

namespace vexa {

namespace {

/// True when Arr is exactly [NrCols][NrRows] (a ragged array never is).
bool HasLayerShape(const TDouble2DArray& Arr, int32_t NrCols, int32_t NrRows) {
  // TryShape fails on a ragged array, so a source whose columns differ in length is refused before
  // any cell is read.
  arraycore_detail::TShape<2> Shape{};
  return arraycore_detail::TryShape(Arr, Shape) && Shape[0] == NrCols && Shape[1] == NrRows;
}

/// True when Low..High lies on the axis 1..N after the (0, 0) rule and the
/// exchange of a reversed pair.
bool RangeOnAxis(int32_t& Low, int32_t& High, int32_t N) {
  // (0, 0) selects the whole axis 1 … N; Low and High are changed in place, so the caller goes on
  // with the adjusted pair.
  if (Low == 0 && High == 0) {
    Low = 1;
    High = N;
    return true;
  }
  // A reversed pair is swapped before the bounds check: (5, 2) on N = 4 becomes (2, 5) and is
  // refused because 5 > 4, while (3, 1) becomes (1, 3) and is accepted.
  if (High < Low) {
    std::swap(Low, High);
  }
  return Low >= 1 && High <= N;
}

}  // namespace

// ---------------------------------------------------------------- whole matrix

void TMat4D::Fill(double Value) {
  std::fill(FData.begin(), FData.end(), Value);
  Changed();
}

void TMat4D::FillDiag(double Value) {
  // The diagonal ends at the shortest axis: for 3 × 5 × 2 × 4 only (1,1,1,1) and (2,2,2,2) are
  // set, and every other cell keeps its value.
  const int32_t n = std::min({FNumX, FNumY, FNumZ, FNumT});
  for (int32_t i = 1; i <= n; ++i) {
    FData[CellIndex(i, i, i, i)] = Value;
  }
  Changed();
}

void TMat4D::FillSerial(double Offset, double Diff) {
  // Repeated addition, not Offset + k·Diff: the rounding of the running
  // value is part of the result.
  double Value = Offset;
  for (double& x : FData) {
    x = Value;
    Value += Diff;
  }
}

void TMat4D::FillRandomUniform(double RangeLow, double RangeHigh) {
  for (double& x : FData) {
    // Each cell takes its own draw, scaled by the width RangeHigh − RangeLow and shifted by
    // RangeLow.
    x = RangeLow + (RangeHigh - RangeLow) * Random();
  }
  Changed();
}

void TMat4D::FillRandomGauss(double Mean, double StdDev) {
  for (double& x : FData) {
    x = Mean + StdDev * GRandom();
  }
  Changed();
}

// ---------------------------------------------------------------- layers

void TMat4D::FillLayer(int32_t Layer, double Value) {
  // A layer outside 1 … FNumZ is ignored without a report, and Changed is then not called.
  if (Layer < 1 || Layer > FNumZ) {
    return;
  }
  const auto LayerSize = static_cast<size_t>(FNumX) * static_cast<size_t>(FNumY);
  // The layer is filled in every time slot, each time as FNumX · FNumY consecutive cells starting
  // at its (1, 1) cell.
  for (int32_t t = 1; t <= FNumT; ++t) {
    const auto First = FData.begin() + static_cast<ptrdiff_t>(CellIndex(1, 1, Layer, t));
    std::fill_n(First, LayerSize, Value);
  }
  Changed();
}

int32_t TMat4D::FillLayer(int32_t Layer, int32_t TimeSlot, int32_t Mode, double par1, double par2) {
  std::function<double()> NextValue;
  // An unknown mode gives −3 even when the slot or layer is also out of range. The lambdas capture
  // par1 and par2 by reference, and they are used only within this call.
  switch (Mode) {
    case 0: NextValue = [&] { return par1; }; break;
    case 1: NextValue = [&] { return par1 + (par2 - par1) * Random(); }; break;
    case 2: NextValue = [&] { return par1 + par2 * GRandom(); }; break;
    default: return -3;
  }
  if (TimeSlot < 1 || TimeSlot > FNumT) {
    return -2;
  }
  if (Layer < 1 || Layer > FNumZ) {
    return -1;
  }
  // One layer of one time slot is a contiguous block of rows.
  const auto First = FData.begin() + static_cast<ptrdiff_t>(CellIndex(1, 1, Layer, TimeSlot));
  // One value is generated per cell in storage order, so modes 1 and 2 take FNumX · FNumY draws
  // from the generator.
  std::generate_n(First, static_cast<size_t>(FNumX) * static_cast<size_t>(FNumY), NextValue);
  Changed();
  return 0;
}

int32_t TMat4D::AccumulateLayer(int32_t Layer, int32_t TimeSlot, const TDouble2DArray& SrcArray) {
  // Checks run shape, layer, time slot; the first failure decides the code, and no cell changes
  // until all of them pass.
  if (!HasLayerShape(SrcArray, FNumX, FNumY)) {
    return -1;
  }
  if (Layer < 1 || Layer > FNumZ) {
    return -2;
  }
  if (TimeSlot < 1 || TimeSlot > FNumT) {
    return -3;
  }
  for (int32_t c = 1; c <= FNumX; ++c) {
    const TDoubleArray& Column = SrcArray[static_cast<size_t>(c - 1)];
    for (int32_t r = 1; r <= FNumY; ++r) {
      FData[CellIndex(c, r, Layer, TimeSlot)] += Column[static_cast<size_t>(r - 1)];
    }
  }
  Changed();
  return 0;
}

int32_t TMat4D::MultiplyLayersByArray(const TDouble2DArray& FactorArray, int32_t LowCol, int32_t HighCol,
                                      int32_t LowRow, int32_t HighRow, int32_t LowLayer, int32_t HighLayer,
                                      int32_t LowTimeSlot, int32_t HighTimeSlot) {
  if (!HasLayerShape(FactorArray, FNumX, FNumY)) {
    return -1;
  }
  // The ranges are checked as column, row, layer, time slot, giving −2 … −5 for the first that
  // fails; nothing is written until all pass.
  if (!RangeOnAxis(LowCol, HighCol, FNumX)) {
    return -2;
  }
  if (!RangeOnAxis(LowRow, HighRow, FNumY)) {
    return -3;
  }
  if (!RangeOnAxis(LowLayer, HighLayer, FNumZ)) {
    return -4;
  }
  if (!RangeOnAxis(LowTimeSlot, HighTimeSlot, FNumT)) {
    return -5;
  }
  for (int32_t t = LowTimeSlot; t <= HighTimeSlot; ++t) {
    for (int32_t l = LowLayer; l <= HighLayer; ++l) {
      for (int32_t r = LowRow; r <= HighRow; ++r) {
        for (int32_t c = LowCol; c <= HighCol; ++c) {
          // The factor depends only on column and row, so the same factor applies in every
          // selected layer and time slot.
          FData[CellIndex(c, r, l, t)] *= FactorArray[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)];
        }
      }
    }
  }
  Changed();
  return 0;
}

}  // namespace vexa
