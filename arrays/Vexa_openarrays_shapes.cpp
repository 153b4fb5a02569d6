// Shapes and regions of Vexa_openarrays: mask shapes, flood fill, edge
// vectors, object distances, the hat matrix, serialising, cell lists,
// bounding boxes, permutations and rescaling.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arrayshapes.h"
#include "foundation/internal/Vexa_statcore.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

using namespace arraycore_detail;

// ---------------------------------------------------------------- mask shapes

/// Index range Low..High clipped to 0..Size - 1 (empty when Low > High after clipping).
struct TSpan {
  int64_t Low;
  int64_t High;
};
// Both ends are clipped independently, so an interval lying outside the array comes out reversed
// and loops over it run zero times; for Size 4, Clip(-3, 5, 4) gives 0..3 and Clip(7, 9, 4) gives
// 7..3, which is empty.
TSpan Clip(int64_t Low, int64_t High, int64_t Size) { return {std::max<int64_t>(Low, 0), std::min(High, Size - 1)}; }

/// Sets the cells of the clipped box for which Inside(i, j) holds.
template <class TInside>
void SetCells(TBool2DArray& Mask, const TShape<2>& Shape, int64_t i1, int64_t j1, int64_t i2, int64_t j2,
              TInside&& Inside) {
  // Clipping here lets callers pass corners that reach past the array or below zero; corners in
  // reverse order (i1 > i2) also give an empty span, so nothing is set rather than the pair being
  // swapped.
  const TSpan I = Clip(i1, i2, Shape[0]);
  const TSpan J = Clip(j1, j2, Shape[1]);
  for (int64_t i = I.Low; i <= I.High; ++i) {
    for (int64_t j = J.Low; j <= J.High; ++j) {
      if (Inside(i, j)) {
        // Cells are only ever set to true, so whatever the mask already held stays set and shapes
        // drawn one after another add up.
        Mask[static_cast<size_t>(i)][static_cast<size_t>(j)] = true;
      }
    }
  }
}

/// Squared distance of (i, j) from (ci, cj); the callers' clipping keeps
/// both differences within a 32-bit radius, so the sum fits.
int64_t SquaredDistance(int64_t i, int64_t j, int64_t ci, int64_t cj) {
  return (i - ci) * (i - ci) + (j - cj) * (j - cj);
}

/// (d * d) / Halved with Halved = span² div 2; a halved span of 0 (span 0 or
/// 1) makes the term 0, so such a strip qualifies throughout.
double EllipseTerm(int64_t d, int64_t Halved) {
  return Halved == 0 ? 0.0 : static_cast<double>(d * d) / static_cast<double>(Halved);
}

/// span² div 2 for a span of 0 .. 2^32 - 1: the square fits into 64 bits
/// only unsigned, its half also signed.
int64_t HalvedSquare(int64_t Span) {
  const auto u = static_cast<uint64_t>(Span);
  return static_cast<int64_t>(u * u / 2);
}

// A cell of the clipped corner box is set when the two per-axis terms sum to at most 1; each term
// is the squared offset from the centre over that axis's halved squared span, and cells outside
// the box are never tested.
void DrawEllipse(TBool2DArray& Mask, const TShape<2>& Shape, int64_t i1, int64_t j1, int64_t i2, int64_t j2) {
  // The centre comes from the unclipped corners, so a shape cut off by the array edge keeps its
  // position; integer division truncates toward zero, e.g. corners -3 and 0 give centre -1.
  const int64_t ci = (i1 + i2) / 2;
  const int64_t cj = (j1 + j2) / 2;
  const TSpan I = Clip(i1, i2, Shape[0]);
  const TSpan J = Clip(j1, j2, Shape[1]);
  // Reversed corners always end here through Clip, so the spans passed to HalvedSquare below are
  // never negative.
  if (I.Low > I.High || J.Low > J.High) {
    return;
  }
  // The spans also come from the unclipped corners, so clipping changes which cells are tested but
  // not the ellipse they are tested against.
  const int64_t a = HalvedSquare(i2 - i1);
  const int64_t b = HalvedSquare(j2 - j1);
  SetCells(Mask, Shape, I.Low, J.Low, I.High, J.High,
           [&](int64_t i, int64_t j) { return EllipseTerm(i - ci, a) + EllipseTerm(j - cj, b) <= 1.0; });
}

/// Number of parameters a shape kind takes; 0 for an unknown kind.
size_t ShapeParamCount(TShapeKind Kind) {
  // CreateMaskShape relies on the 0 to refuse unknown kinds, and on every known kind taking at
  // least three values, so that Params[2] can be read unconditionally.
  switch (Kind) {
    case skRectangle:
    case skEllipse:
    case skRing: return 4;
    case skDisc: return 3;
  }
  return 0;
}

// ---------------------------------------------------------------- flood fill

/// Extent of the filled cells, as the outs of FloodFillArray.
struct TExtent {
  // Inclusive bounds along both indices; the fill routines start it at the seed and widen it by
  // each run they fill.
  int64_t MinFirst, MaxFirst, MinSecond, MaxSecond;
};

/// Scan-line fill along the first index. Matches(i, j) tells whether a cell
/// belongs to the region and has not been filled; Fill(i, j) fills it.
/// Pending runs are kept on a heap stack, so the call depth is constant.
template <class TMatches, class TFill>
int64_t ScanLineFill(const TShape<2>& Shape, int64_t i0, int64_t j0, bool FourConnected, TMatches&& Matches,
                     TFill&& Fill, TExtent& Extent) {
  struct TSeed {
    int64_t i, j;
  };
  // The stack starts with the seed alone; each popped seed is grown into a maximal run along the
  // first index, filled, and then seeds for the two neighbouring lines are pushed.
  std::vector<TSeed> Pending{{i0, j0}};
  int64_t Filled = 0;
  // With 8-connectivity the scan on the neighbouring lines reaches one cell past each end of the
  // run, so diagonal neighbours of the end cells are seeded too; with 4-connectivity only cells
  // beside the run count.
  const int64_t Widen = FourConnected ? 0 : 1;
  while (!Pending.empty()) {
    const TSeed Seed = Pending.back();
    Pending.pop_back();
    // A cell can be pushed more than once before it is filled; this check needs Fill to make a
    // cell stop matching, otherwise the same run would be filled and seeded again without end.
    if (!Matches(Seed.i, Seed.j)) {
      continue;  // filled meanwhile through another run
    }
    int64_t Low = Seed.i;
    int64_t High = Seed.i;
    while (Low > 0 && Matches(Low - 1, Seed.j)) {
      --Low;
    }
    while (High + 1 < Shape[0] && Matches(High + 1, Seed.j)) {
      ++High;
    }
    for (int64_t i = Low; i <= High; ++i) {
      Fill(i, Seed.j);
    }
    // Each cell is counted once, since a filled cell no longer matches and so never joins a later
    // run.
    Filled += High - Low + 1;
    Extent.MinFirst = std::min(Extent.MinFirst, Low);
    Extent.MaxFirst = std::max(Extent.MaxFirst, High);
    Extent.MinSecond = std::min(Extent.MinSecond, Seed.j);
    Extent.MaxSecond = std::max(Extent.MaxSecond, Seed.j);
    // Example: a run 3..6 on a line of 10 cells scans 2..7 with 8-connectivity and 3..6 with
    // 4-connectivity; the clipping keeps the range inside 0..Shape[0] - 1.
    const int64_t From = std::max<int64_t>(Low - Widen, 0);
    const int64_t To = std::min(High + Widen, Shape[0] - 1);
    for (const int64_t j : {Seed.j - 1, Seed.j + 1}) {
      if (j < 0 || j >= Shape[1]) {
        continue;
      }
      // One seed per run of matching cells on the neighbouring line.
      bool InRun = false;
      for (int64_t i = From; i <= To; ++i) {
        const bool Match = Matches(i, j);
        // Example: matches at 2, 3 and 5 on the neighbouring line push the seeds 2 and 5; the run
        // grown from 2 covers 3 later.
        if (Match && !InRun) {
          Pending.push_back({i, j});
        }
        InRun = Match;
      }
    }
  }
  return Filled;
}

// Writes the extent in the order of FloodFillArray's outs: the second-index maximum and minimum,
// then the first-index minimum and maximum.
void SetExtentOuts(const TExtent& Extent, int32_t& MaxSecond, int32_t& MinSecond, int32_t& MinFirst,
                   int32_t& MaxFirst) {
  // Indices of an existing array that the caller addressed with 32-bit seeds.
  MaxSecond = static_cast<int32_t>(Extent.MaxSecond);
  MinSecond = static_cast<int32_t>(Extent.MinSecond);
  MinFirst = static_cast<int32_t>(Extent.MinFirst);
  MaxFirst = static_cast<int32_t>(Extent.MaxFirst);
}

/// Shape of Data when the seed lies inside it; false otherwise (also for
/// empty or ragged data).
template <class A>
bool SeedInside(const A& Data, int32_t i0, int32_t j0, TShape<2>& Shape) {
  return NonEmptyShape(Data, Shape) && i0 >= 0 && i0 < Shape[0] && j0 >= 0 && j0 < Shape[1];
}

// Saturation keeps a fill of more than INT32_MAX cells from wrapping to a negative value, which
// would read as a status.
int32_t CountResult(int64_t Count) { return static_cast<int32_t>(std::min<int64_t>(Count, INT32_MAX)); }

// ---------------------------------------------------------------- edge vectors, distances

template <class A>
int32_t Edges(const A& Data, TOrientation Orient, TEdgeOp Op, const TIntArray& Indices, TDoubleArray& Result) {
  // Empty or ragged data gives -1; otherwise the status comes from EdgeVectorCore.
  TShape<2> Shape{};
  if (!NonEmptyShape(Data, Shape)) {
    return -1;
  }
  // Every cell is read as double, so the int and double overloads share EdgeVectorCore; only
  // orVertical is passed on as true, any other orientation as false.
  auto Cell = [&Data](int64_t i, int64_t j) {
    return static_cast<double>(Data[static_cast<size_t>(i)][static_cast<size_t>(j)]);
  };
  return EdgeVectorCore(Shape[0], Shape[1], Cell, Orient == orVertical, Op, Indices, 0, Result);
}

// ---------------------------------------------------------------- serialising, cells, boxes

template <class A, class TResult>
void Serialize(const A& Data, bool SecondIndexFastest, TResult& Result) {
  const TShape<2> Shape = RectangularShape(Data, "SerializeArray");
  // Empty data leaves Result untouched.
  if (IsEmptyShape(Shape)) {
    return;
  }
  auto Row = NewArray<TResult>("SerializeArray", {CellCount(Shape)});
  ForEachIndexedCell(WholeBox(Shape), [&](const TShape<2>& Index, auto Value) {
    // For Shape {2, 3} and Index (1, 0): second index fastest gives 1 * 3 + 0 = 3, first index
    // fastest gives 1 + 2 * 0 = 1.
    const int64_t k = SecondIndexFastest ? Index[0] * Shape[1] + Index[1] : Index[0] + Shape[0] * Index[1];
    Row[static_cast<size_t>(k)] = Value;
  }, Data);
  // The row is built in a fresh array and swapped in, so Result changes only once it is complete.
  Result.swap(Row);
}

/// The number of positions to list: MaxCount, or all cells when MaxCount is
/// not positive or larger.
int64_t ListLimit(int32_t MaxCount, int64_t Cells) { return (MaxCount <= 0 || MaxCount > Cells) ? Cells : MaxCount; }

bool IsNonZero(double x) { return x != 0.0; }  // NaN != 0 holds: a NaN counts as non-zero
bool IsNonZero(int32_t x) { return x != 0; }

template <class A>
void Bounds(const A& Data, int32_t& FirstLow, int32_t& FirstHigh, int32_t& SecondLow, int32_t& SecondHigh) {
  const TShape<2> Shape = RectangularShape(Data, "BoundingRect");
  // All four outs are -1 for empty data and stay -1 when no cell is non-zero.
  FirstLow = FirstHigh = SecondLow = SecondHigh = -1;
  if (IsEmptyShape(Shape)) {
    return;
  }
  // MaxI at -1 marks that nothing was found; the minima start past the last index so the first
  // non-zero cell replaces them.
  int64_t MinI = Shape[0], MaxI = -1, MinJ = Shape[1], MaxJ = -1;
  ForEachIndexedCell(WholeBox(Shape), [&](const TShape<2>& Index, auto Value) {
    if (IsNonZero(Value)) {
      MinI = std::min(MinI, Index[0]);
      MaxI = std::max(MaxI, Index[0]);
      MinJ = std::min(MinJ, Index[1]);
      MaxJ = std::max(MaxJ, Index[1]);
    }
  }, Data);
  if (MaxI >= 0) {
    FirstLow = static_cast<int32_t>(MinI);
    FirstHigh = static_cast<int32_t>(MaxI);
    SecondLow = static_cast<int32_t>(MinJ);
    SecondHigh = static_cast<int32_t>(MaxJ);
  }
}

// ---------------------------------------------------------------- permutations

/// True when List holds every index 0 .. List.size() - 1 once.
bool IsPermutation(const TIntArray& List) {
  // Example: {2, 0, 1} passes, {0, 0, 2} fails at the repeated 0 and {0, 3, 1} fails because 3 is
  // not below the size; an empty list passes.
  std::vector<bool> Seen(List.size(), false);
  for (const int32_t k : List) {
    if (k < 0 || static_cast<size_t>(k) >= List.size() || Seen[static_cast<size_t>(k)]) {
      return false;
    }
    Seen[static_cast<size_t>(k)] = true;
  }
  return true;
}

// ---------------------------------------------------------------- rescaling

/// The affine map x' = (x - Offset) * Factor of a rescale mode over Values
/// (NaN cells ignored); -3 for degenerate data, -2 for an invalid target range.
template <class TValues>
int32_t RescaleMap(const TValues& Values, TRescaleMode Mode, double& Offset, double& Factor) {
  // For rsmToRange, Offset and Factor come in as the target low and high and go out as the map;
  // NaN cells take part in neither the sums nor the extremes.
  statcore_detail::TShiftedSums Sums;
  double Min = INFINITY;
  double Max = -INFINITY;
  for (const double x : Values) {
    if (!std::isnan(x)) {
      Sums.Add(x);
      Min = std::min(Min, x);
      Max = std::max(Max, x);
    }
  }
  // With no non-NaN cell, Min and Max keep their infinities and Range becomes -infinity, which the
  // range checks below turn into -3.
  const double Range = Max - Min;
  switch (Mode) {
    case rsmUnitRange:
    case rsmToRange: {
      const double TargetLow = Mode == rsmToRange ? Offset : 0.0;
      const double TargetHigh = Mode == rsmToRange ? Factor : 1.0;
      // The target is checked before the data, so an invalid target yields -2 even for degenerate
      // data; the negated comparison also refuses NaN bounds.
      if (!(TargetLow < TargetHigh) || !std::isfinite(TargetHigh - TargetLow)) {
        return -2;
      }
      if (Sums.Count() == 0 || !(Range > 0.0) || !std::isfinite(Range)) {
        return -3;
      }
      // Example: values 10..20 mapped to 2..4 give Factor 0.2 and Offset 10 - 2 / 0.2 = 0, so 10
      // maps to 2 and 20 to 4; for rsmUnitRange Offset is just Min.
      Factor = (TargetHigh - TargetLow) / Range;
      Offset = Min - TargetLow / Factor;
      return 0;
    }
    case rsmStandardize: {
      const int64_t n = Sums.Count();
      // Sample variance with divisor n - 1, the centred squares clamped at 0 against rounding;
      // values 1, 2, 3 give mean 2, variance 1 and Factor 1.
      const double Variance = n < 2 ? 0.0 : std::max(0.0, Sums.CentredSquares()) / static_cast<double>(n - 1);
      if (!(Variance > 0.0) || !std::isfinite(Variance)) {
        return -3;
      }
      Offset = Sums.Mean();
      Factor = 1.0 / std::sqrt(Variance);
      return 0;
    }
    case rsmMeanCenter:
      if (Sums.Count() == 0 || !std::isfinite(Sums.Mean())) {
        return -3;
      }
      Offset = Sums.Mean();
      Factor = 1.0;
      return 0;
  }
  // A mode outside the switch gets -2, the same status as an invalid target range.
  return -2;
}

template <class A, size_t R = RankOf<A>>
int32_t Rescale(A& Data, const std::array<int64_t, 2 * R>& LowsThenHighs, TRescaleMode Mode, double& Offset,
                double& Factor) {
  TShape<R> Shape{};
  // Empty or ragged data gives -1; a bad box passes ValidateBox's status through unchanged.
  if (!NonEmptyShape(Data, Shape)) {
    return -1;
  }
  const auto Box = MakeBox<R>(LowsThenHighs);
  if (const int32_t Status = ValidateBox(Shape, Box); Status != 0) {
    return Status;
  }
  // The box is copied out first, so the whole map is known before any cell changes.
  const std::vector<double> Values = CopyBoxToDoubles("RescaleArray", Data, Box);
  // Working on copies leaves the caller's Offset and Factor unchanged when the map is refused.
  double NewOffset = Offset;
  double NewFactor = Factor;
  if (const int32_t Status = RescaleMap(Values, Mode, NewOffset, NewFactor); Status != 0) {
    return Status;
  }
  // Only cells of the box change, in place; NaN cells stay NaN through the arithmetic.
  ForEachCell(Box, [&](double& x) { x = (x - NewOffset) * NewFactor; }, Data);
  Offset = NewOffset;
  Factor = NewFactor;
  return 0;
}

}  // namespace

// Sets the cells of one shape to true; -1 for an empty or ragged mask, an unknown kind or a wrong
// number of parameters, -2 for a negative radius.
int32_t CreateMaskShape(TBool2DArray& Mask, TShapeKind Kind, const TIntArray& Params) {
  TShape<2> Shape{};
  const size_t NrParams = ShapeParamCount(Kind);
  if (!NonEmptyShape(Mask, Shape) || NrParams == 0 || Params.size() != NrParams) {
    return -1;
  }
  const int64_t p0 = Params[0], p1 = Params[1], p2 = Params[2];
  // The disc has only three parameters; p3 stays 0 and is not used for it.
  const int64_t p3 = NrParams > 3 ? Params[3] : 0;
  switch (Kind) {
    case skRectangle:
      // Rectangle from corner (p0, p1) to corner (p2, p3), both included.
      SetCells(Mask, Shape, p0, p1, p2, p3, [](int64_t, int64_t) { return true; });
      break;
    case skEllipse:
      DrawEllipse(Mask, Shape, p0, p1, p2, p3);
      break;
    case skDisc:
      if (p2 < 0) {
        return -2;
      }
      // Centre (p0, p1) and radius p2; only the clipped bounding square is tested. Example: centre
      // (5, 5) with radius 2 sets (5, 7), where d² = 4, but not (6, 7), where d² = 5.
      SetCells(Mask, Shape, p0 - p2, p1 - p2, p0 + p2, p1 + p2,
               [&](int64_t i, int64_t j) { return SquaredDistance(i, j, p0, p1) <= p2 * p2; });
      break;
    case skRing: {
      if (p2 < 0 || p3 < 0) {
        return -2;
      }
      // The radii may come in either order and both boundaries are included, so radii 3 and 1 set
      // the cells with 1 ≤ d² ≤ 9 and leave the centre cell clear.
      const int64_t Inner = std::min(p2, p3);
      const int64_t Outer = std::max(p2, p3);
      SetCells(Mask, Shape, p0 - Outer, p1 - Outer, p0 + Outer, p1 + Outer, [&](int64_t i, int64_t j) {
        const int64_t d2 = SquaredDistance(i, j, p0, p1);
        return Inner * Inner <= d2 && d2 <= Outer * Outer;
      });
      break;
    }
  }
  return 0;
}

// Replaces the 4- or 8-connected region of cells equal to the seed cell by NewValue and returns
// the count filled; -1 when the seed is outside or the data empty or ragged, -2 when NewValue
// already equals the seed value; the outs are written only on success.
int32_t FloodFillArray(int32_t i0, int32_t j0, int32_t NewValue, bool FourConnected, TInt2DArray& Data,
                       int32_t& MaxSecond, int32_t& MinSecond, int32_t& MinFirst, int32_t& MaxFirst) {
  TShape<2> Shape{};
  if (!SeedInside(Data, i0, j0, Shape)) {
    return -1;
  }
  const int32_t Old = Data[static_cast<size_t>(i0)][static_cast<size_t>(j0)];
  // Refusing this case keeps the fill finite: filled cells would still equal Old and so keep
  // matching.
  if (Old == NewValue) {
    return -2;
  }
  TExtent Extent{i0, i0, j0, j0};
  // Filled cells hold NewValue != Old, so they stop matching by themselves.
  const int64_t Filled = ScanLineFill(
      Shape, i0, j0, FourConnected,
      [&](int64_t i, int64_t j) { return Data[static_cast<size_t>(i)][static_cast<size_t>(j)] == Old; },
      [&](int64_t i, int64_t j) { Data[static_cast<size_t>(i)][static_cast<size_t>(j)] = NewValue; }, Extent);
  SetExtentOuts(Extent, MaxSecond, MinSecond, MinFirst, MaxFirst);
  return CountResult(Filled);
}

// Fills the connected cells whose values lie within Tolerance of the seed's value; statuses as for
// the integer overload, except that an unchanged NewValue is accepted.
int32_t FloodFillArray(int32_t i0, int32_t j0, double Tolerance, double NewValue, bool FourConnected,
                       TDouble2DArray& Data, int32_t& MaxSecond, int32_t& MinSecond, int32_t& MinFirst,
                       int32_t& MaxFirst) {
  TShape<2> Shape{};
  if (!SeedInside(Data, i0, j0, Shape)) {
    return -1;
  }
  const double Seed = Data[static_cast<size_t>(i0)][static_cast<size_t>(j0)];
  // The sign of Tolerance is ignored; seed 5 with tolerance -0.5 gives the band 4.5..5.5, bounds
  // included.
  const double t = std::fabs(Tolerance);
  const double BandLow = Seed - t;
  const double BandHigh = Seed + t;
  TExtent Extent{i0, i0, j0, j0};
  // A NaN seed or tolerance makes the band NaN: no cell (not even the seed) matches.
  std::vector<bool> Done(static_cast<size_t>(CellCount(Shape)), false);
  // NewValue may itself lie inside the band, so filled cells are marked in Done to stop matching;
  // the flat index is row-major, e.g. with Shape[1] = 4 the cell (2, 3) is 11.
  auto CellIndex = [&](int64_t i, int64_t j) { return static_cast<size_t>(i * Shape[1] + j); };
  const int64_t Filled = ScanLineFill(
      Shape, i0, j0, FourConnected,
      [&](int64_t i, int64_t j) {
        const double v = Data[static_cast<size_t>(i)][static_cast<size_t>(j)];
        return !Done[CellIndex(i, j)] && BandLow <= v && v <= BandHigh;
      },
      [&](int64_t i, int64_t j) {
        Data[static_cast<size_t>(i)][static_cast<size_t>(j)] = NewValue;
        Done[CellIndex(i, j)] = true;
      },
      Extent);
  SetExtentOuts(Extent, MaxSecond, MinSecond, MinFirst, MaxFirst);
  return CountResult(Filled);
}

int32_t EdgeVector(const TDouble2DArray& A, TOrientation Orient, TEdgeOp Op, TDoubleArray& Result) {
  // The overloads without Indices pass an empty list.
  return Edges(A, Orient, Op, {}, Result);
}
int32_t EdgeVector(const TInt2DArray& A, TOrientation Orient, TEdgeOp Op, TDoubleArray& Result) {
  return Edges(A, Orient, Op, {}, Result);
}
int32_t EdgeVector(const TDouble2DArray& A, TOrientation Orient, TEdgeOp Op, const TIntArray& Indices,
                   TDoubleArray& Result) {
  return Edges(A, Orient, Op, Indices, Result);
}
int32_t EdgeVector(const TInt2DArray& A, TOrientation Orient, TEdgeOp Op, const TIntArray& Indices,
                   TDoubleArray& Result) {
  return Edges(A, Orient, Op, Indices, Result);
}

// Distance is 0 on every failure; objects are second indices of A and the features compared are
// the first indices First..Last.
int32_t DistanceOfObjects(const TDouble2DArray& A, TDistMode Mode, int32_t Object1, int32_t Object2,
                          int32_t First, int32_t Last, double& Distance) {
  Distance = 0.0;
  TShape<2> Shape{};
  if (!TryShape(A, Shape)) {
    Shape = {0, 0};  // ragged data has no valid object or feature
  }
  int32_t Status = 0;
  if (Mode == dmUserDefined) {
    Status = -1;
  }
  // The checks don't stop at the first failure: each later one overwrites Status, so the last
  // failing check decides, e.g. dmUserDefined together with Last < First returns -4.
  if (Object1 < 0 || Object1 >= Shape[1] || Object2 < 0 || Object2 >= Shape[1]) {
    Status = -2;
  }
  if (First < 0 || First >= Shape[0] || Last < 0 || Last >= Shape[0]) {
    Status = -3;
  }
  if (Last < First) {
    Status = -4;
  }
  if (Status != 0) {
    return Status;
  }
  const auto o1 = static_cast<size_t>(Object1);
  const auto o2 = static_cast<size_t>(Object2);
  Distance = ObjectDistanceCore(
      Mode, First, Last, [&](int64_t k) { return A[static_cast<size_t>(k)][o1]; },
      [&](int64_t k) { return A[static_cast<size_t>(k)][o2]; });
  return 0;
}

// Builds X (X'X)^-1 X' from a transpose, products and an inverse; H is replaced only when every
// step succeeds.
int32_t CalcHatMatrix(const TDouble2DArray& X, TDouble2DArray& H) {
  TShape<2> Shape{};
  if (!NonEmptyShape(X, Shape)) {
    return -1;
  }
  if (Shape[0] > Shape[1]) {
    return -3;  // more columns (features) than rows (objects): X'X is singular
  }
  TDouble2DArray Xt;
  // The transpose works on a clone, so X is left as it is; a failing clone or inversion passes its
  // status on.
  if (const int32_t Status = CloneArray(X, Xt); Status != 0) {
    return Status;
  }
  TransposeArray(Xt);
  TDouble2DArray P;
  MultiplyArrays(Xt, X, P);  // X'X
  if (const int32_t Status = InvertArray(P); Status != 0) {
    return Status;
  }
  TDouble2DArray XP;
  MultiplyArrays(X, P, XP);  // X (X'X)^-1
  TDouble2DArray Hat;
  MultiplyArrays(XP, Xt, Hat);
  H.swap(Hat);
  return 0;
}

void SerializeArray(const TDouble2DArray& A, bool SecondIndexFastest, TDoubleArray& Result) {
  Serialize(A, SecondIndexFastest, Result);
}
void SerializeArray(const TInt2DArray& A, bool SecondIndexFastest, TIntArray& Result) {
  Serialize(A, SecondIndexFastest, Result);
}

// Lists the positions of cells equal to Value, each with Offset added through WrapAdd32, and stops
// at the limit; returns the count, or -1 for empty data. Example: {false, true, true, false,
// true}, Value true, MaxCount 2, Offset 1 give {2, 3} and 2.
int32_t ListCellPositions(const TBoolArray& Data, bool Value, int32_t MaxCount, int32_t Offset,
                          TIntArray& Positions) {
  if (Data.empty()) {
    return -1;
  }
  const int64_t Limit = ListLimit(MaxCount, static_cast<int64_t>(Data.size()));
  TIntArray Listed;
  for (size_t k = 0; k < Data.size() && static_cast<int64_t>(Listed.size()) < Limit; ++k) {
    if (Data[k] == Value) {
      Listed.push_back(WrapAdd32(static_cast<int32_t>(k), Offset));
    }
  }
  Positions.swap(Listed);
  return static_cast<int32_t>(Positions.size());
}

int32_t ListCellPositions(const TBool2DArray& Data, bool Value, int32_t MaxCount, int32_t Offset,
                          TInt2DArray& Positions) {
  TShape<2> Shape{};
  if (!NonEmptyShape(Data, Shape)) {
    return -1;
  }
  const int64_t Limit = ListLimit(MaxCount, CellCount(Shape));
  // Positions becomes two lists of equal length: first indices in row 0, second indices in row 1.
  TInt2DArray Listed(2);
  for (size_t i = 0; i < Data.size(); ++i) {
    // Once the limit is reached the inner loop stops at once, so the remaining outer passes add
    // nothing.
    for (size_t j = 0; j < Data[i].size() && static_cast<int64_t>(Listed[0].size()) < Limit; ++j) {
      if (Data[i][j] == Value) {
        Listed[0].push_back(WrapAdd32(static_cast<int32_t>(i), Offset));
        Listed[1].push_back(WrapAdd32(static_cast<int32_t>(j), Offset));
      }
    }
  }
  Positions.swap(Listed);
  return static_cast<int32_t>(Positions[0].size());
}

void BoundingRect(const TDouble2DArray& A, int32_t& FirstLow, int32_t& FirstHigh, int32_t& SecondLow,
                  int32_t& SecondHigh) {
  Bounds(A, FirstLow, FirstHigh, SecondLow, SecondHigh);
}
void BoundingRect(const TInt2DArray& A, int32_t& FirstLow, int32_t& FirstHigh, int32_t& SecondLow,
                  int32_t& SecondHigh) {
  Bounds(A, FirstLow, FirstHigh, SecondLow, SecondHigh);
}

// Reorders D by the lists in P: with acrColumns each inner list D[i] by P[i], with acrRows the
// cells along the first index at each second index j by P[j]; -1 for empty or ragged D, -2 for a
// bad mode or a P of the wrong shape, -3 when a list is not a permutation.
int32_t PermuteArray(const TDouble2DArray& D, const TInt2DArray& P, TApplyColRow Mode, bool Inverse,
                     TDouble2DArray& R) {
  TShape<2> Shape{};
  if (!NonEmptyShape(D, Shape)) {
    return -1;
  }
  TShape<2> PermShape{};
  const bool PerColumn = Mode == acrColumns;
  // For acrRows, P holds one list per second index, each as long as the first dimension, hence the
  // swapped shape.
  const TShape<2> Wanted = PerColumn ? Shape : TShape<2>{Shape[1], Shape[0]};
  if ((Mode != acrColumns && Mode != acrRows) || !TryShape(P, PermShape) || PermShape != Wanted) {
    return -2;
  }
  if (!std::all_of(P.begin(), P.end(), IsPermutation)) {
    return -3;
  }
  auto Result = NewArray<TDouble2DArray>("PermuteArray", Shape);
  for (size_t i = 0; i < D.size(); ++i) {
    for (size_t j = 0; j < D[i].size(); ++j) {
      // The list of column i (rows: of row j) maps position to source index.
      const auto k = static_cast<size_t>(PerColumn ? P[i][j] : P[j][i]);
      // Forward, a position takes the source cell at k; inverse, each cell is sent to k, which
      // undoes the forward map. Example: the list {2, 0, 1} turns {a, b, c} into {c, a, b}, and
      // the inverse turns {c, a, b} back into {a, b, c}.
      if (PerColumn) {
        (Inverse ? Result[i][k] : Result[i][j]) = Inverse ? D[i][j] : D[i][k];
      } else {
        (Inverse ? Result[k][j] : Result[i][j]) = Inverse ? D[i][j] : D[k][j];
      }
    }
  }
  R.swap(Result);
  return 0;
}

int32_t RescaleArray(TDoubleArray& A, int32_t First, int32_t Last, TRescaleMode Mode, double& Offset,
                     double& Factor) {
  return Rescale(A, {First, Last}, Mode, Offset, Factor);
}
int32_t RescaleArray(TDouble2DArray& A, int32_t FirstLow, int32_t SecondLow, int32_t FirstHigh,
                     int32_t SecondHigh, TRescaleMode Mode, double& Offset, double& Factor) {
  // MakeBox takes lows before highs, hence the reordered arguments.
  return Rescale(A, {FirstLow, SecondLow, FirstHigh, SecondHigh}, Mode, Offset, Factor);
}

}  // namespace vexa
