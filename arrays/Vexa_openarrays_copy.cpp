// Cloning, copying and reshaping routines of Vexa_openarrays.

#include <algorithm>
#include <cmath>
#include <limits>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arrayshapes.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

using namespace arraycore_detail;

// ---------------------------------------------------------------- conversions

/// A double as single: rounded to nearest; finite values beyond the single
/// range become +-infinity (a plain cast of them is undefined behaviour).
float DoubleToSingle(double x) {
  // The largest finite single, as a double, used as the threshold for values too large for a plain
  // cast.
  constexpr double MaxSingle = std::numeric_limits<float>::max();
  // NaN and the infinities fail the isfinite test and reach the plain cast below, which keeps them
  // as they are; only finite values beyond the single range take this branch.
  if (std::isfinite(x) && std::fabs(x) > MaxSingle) {
    // Halfway between the largest single and 2^128; a tie rounds to 2^128
    // (the largest single has an odd mantissa).
    const double Halfway = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The largest single is 2^128 - 2^104, so the halfway point is 2^128 - 2^103. Magnitudes below
    // it round down to the largest single, and magnitudes from it upward become infinity; for
    // example, 2^128 - 2^100 maps to infinity.
    const float Limit = std::fabs(x) < Halfway ? std::numeric_limits<float>::max()
                                                : std::numeric_limits<float>::infinity();
    // The sign is restored separately, so a huge negative value maps to minus the largest single
    // or to minus infinity.
    return std::signbit(x) ? -Limit : Limit;
  }
  return static_cast<float>(x);
}

/// One cell converted to the destination's element type: real to integer
/// saturating and rounded ties to even (NaN 0), integer and single to double
/// exactly, double to single rounded.
template <class TDest, class TSource>
TDest ConvertCell(TSource Value) {
  // A single is first widened to double, which is exact, so one rounding routine serves both real
  // source types.
  if constexpr (std::is_same_v<TDest, int32_t> && std::is_floating_point_v<TSource>) {
    return RoundToInt32(static_cast<double>(Value));
  } else if constexpr (std::is_same_v<TDest, float> && std::is_same_v<TSource, double>) {
    return DoubleToSingle(Value);
  } else {
    // This covers the remaining pairs: same type to same type, integer to double, and single to
    // double. All of them are exact, so a plain cast is enough.
    return static_cast<TDest>(Value);
  }
}

// ---------------------------------------------------------------- cloning

template <class TSource, class TDest>
int32_t Clone(const TSource& Src, TDest& Dest) {
  // NonEmptyShape fills Shape with the source's extents. When it reports the source as empty, Dest
  // is left untouched and -1 is returned.
  TShape<RankOf<TSource>> Shape{};
  if (!NonEmptyShape(Src, Shape)) {
    return -1;
  }
  // The copy is built in a separate array, so Dest keeps its old contents until every cell has
  // been converted.
  auto Copy = NewArray<TDest>("CloneArray", Shape);
  // ForEachCell walks the whole box over Src and Copy together. It hands the lambda the source
  // value and the matching destination cell, so conversion happens cell by cell with the same
  // indices.
  ForEachCell(WholeBox(Shape), [](auto Value, auto&& Cell) { Cell = ConvertCell<ElemOf<TDest>>(Value); },
              Src, Copy);
  // The swap gives Dest the new array. Dest's previous contents move into Copy and are released
  // when Copy goes out of scope.
  Dest.swap(Copy);
  return 0;
}

// Builds a 1-D copy in reverse order while converting each cell, so [1, 2, 3] becomes [3, 2, 1].
// An empty source returns -1 and leaves Dest unchanged.
template <class TSource, class TDest>
int32_t CloneReversed(const TSource& Src, TDest& Dest) {
  if (Src.empty()) {
    return -1;
  }
  const auto Count = static_cast<int64_t>(Src.size());
  auto Copy = NewArray<TDest>("CloneAndReverseArray", {Count});
  for (size_t k = 0; k < Src.size(); ++k) {
    // The explicit cast makes ConvertCell see the source element type rather than whatever the
    // subscript returns. Result cell k takes source cell size-1-k.
    Copy[k] = ConvertCell<ElemOf<TDest>>(static_cast<ElemOf<TSource>>(Src[Src.size() - 1 - k]));
  }
  Dest.swap(Copy);
  return 0;
}

// ---------------------------------------------------------------- copying into a destination

/// The cell of Arr at Index (by value).
template <size_t Level = 0, class A, size_t R>
ElemOf<A> ValueAt(const A& Arr, const TShape<R>& Index) {
  // Each recursion level uses one index and descends one rank. For a 3-D array, Index {2, 0, 1}
  // reads Arr[2][0][1].
  const auto& Sub = Arr[static_cast<size_t>(Index[Level])];
  // At rank 1 the subscript has already reached a cell, so recursion stops here.
  if constexpr (RankOf<A> == 1) {
    return Sub;
  } else {
    return ValueAt<Level + 1>(Sub, Index);
  }
}

/// Copies the block SrcBox of Src to Dest from the offsets on; the caller has
/// checked that the block fits.
template <class A, size_t R = RankOf<A>>
void CopyBlock(const A& Src, const TBox<R>& SrcBox, const TShape<R>& Offsets, A& Dest) {
  // The destination box has the same extents as SrcBox but is shifted to the offsets. High is
  // inclusive, so source 2..4 with offset 5 gives destination 5..7.
  TBox<R> DestBox;
  for (size_t d = 0; d < R; ++d) {
    DestBox.Low[d] = Offsets[d];
    DestBox.High[d] = Offsets[d] + (SrcBox.High[d] - SrcBox.Low[d]);
  }
  // Only destination cells are visited. Each one is mapped back to its source cell, so source
  // cells outside SrcBox are never read.
  ForEachIndexedCell(DestBox, [&](const TShape<R>& Index, auto&& Cell) {
    TShape<R> SrcIndex{};
    for (size_t d = 0; d < R; ++d) {
      // This inverts the shift: destination index 6 with offset 5 and source low 2 maps to source
      // index 3.
      SrcIndex[d] = Index[d] - Offsets[d] + SrcBox.Low[d];
    }
    // Source and destination share the type A, so the value is copied without conversion.
    Cell = ValueAt(Src, SrcIndex);
  }, Dest);
}

/// Status of a block of Sizes cells placed at Offsets in a destination of DestShape:
/// -2 when an offset lies outside or the block does not fit.
template <size_t R>
int32_t FitsAt(const TShape<R>& Sizes, const TShape<R>& Offsets, const TShape<R>& DestShape) {
  // Every dimension must pass the test. The first failing dimension ends the check with -2, and
  // nothing has been written at that point.
  for (size_t d = 0; d < R; ++d) {
    // The block covers Offset..Offset+Size-1. With a destination extent of 10 and a size of 4,
    // offset 6 fits (6..9) but offset 7 fails because 7+4 > 10.
    if (Offsets[d] < 0 || Offsets[d] >= DestShape[d] || Offsets[d] + Sizes[d] > DestShape[d]) {
      return -2;
    }
  }
  return 0;
}

// Copies all of Src into the existing Dest starting at Offsets, keeping Dest's shape. It returns
// -1 when either array is empty and -2 when Src does not fit; in both cases Dest is unchanged.
template <class A, size_t R = RankOf<A>>
int32_t CopyWhole(const A& Src, const TShape<R>& Offsets, A& Dest) {
  TShape<R> SrcShape{};
  TShape<R> DestShape{};
  if (!NonEmptyShape(Src, SrcShape) || !NonEmptyShape(Dest, DestShape)) {
    return -1;
  }
  // This check must come before CopyBlock, which writes without bounds checks of its own.
  if (const int32_t Status = FitsAt(SrcShape, Offsets, DestShape); Status != 0) {
    return Status;
  }
  // The whole source box is copied, so its size is SrcShape in every dimension.
  CopyBlock(Src, WholeBox(SrcShape), Offsets, Dest);
  return 0;
}

// LowsThenHighs holds all lower bounds first, then all upper bounds; the public wrappers pass
// {Lo1, Lo2, Hi1, Hi2} for 2-D. Bounds are inclusive. The box is validated against Src before its
// placement is checked against Dest.
template <class A, size_t R = RankOf<A>>
int32_t CopyPart(const A& Src, const std::array<int64_t, 2 * R>& LowsThenHighs, const TShape<R>& Offsets,
                 A& Dest) {
  TShape<R> SrcShape{};
  TShape<R> DestShape{};
  if (!NonEmptyShape(Src, SrcShape) || !NonEmptyShape(Dest, DestShape)) {
    return -1;
  }
  const auto Box = MakeBox<R>(LowsThenHighs);
  // Any nonzero status from ValidateBox is passed to the caller unchanged.
  if (const int32_t Status = ValidateBox(SrcShape, Box); Status != 0) {
    return Status;
  }
  TShape<R> Sizes{};
  for (size_t d = 0; d < R; ++d) {
    // Inclusive bounds: Low 2 and High 4 give 3 cells.
    Sizes[d] = Box.High[d] - Box.Low[d] + 1;
  }
  // The placement check uses the block's size, not Src's full shape, so a small part may go into a
  // destination smaller than Src.
  if (const int32_t Status = FitsAt(Sizes, Offsets, DestShape); Status != 0) {
    return Status;
  }
  CopyBlock(Src, Box, Offsets, Dest);
  return 0;
}

/// Checks of a column (AlongSecond) or row range of a 2-D source: -1 empty,
/// -2 range (First, Last outside the line or reversed), -3 line index outside.
template <class A>
int32_t CheckLineRange(const A& Src, bool AlongSecond, int32_t Line, int32_t First, int32_t Last) {
  // An empty source is reported first, before any range check.
  TShape<2> Shape{};
  if (!NonEmptyShape(Src, Shape)) {
    return -1;
  }
  // Along the second index a line is Src[Line][*], whose length is Shape[1], and there are
  // Shape[0] such lines. Otherwise a line is Src[*][Line], and the two counts swap roles.
  const int64_t Length = AlongSecond ? Shape[1] : Shape[0];
  const int64_t NrLines = AlongSecond ? Shape[0] : Shape[1];
  // The range is checked before the line index, so when both are bad the result is -2. For
  // example, First 3 and Last 2 give -2 whatever Line is.
  if (First < 0 || Last < First || Last >= Length) {
    return -2;
  }
  if (Line < 0 || Line >= NrLines) {
    return -3;
  }
  return 0;
}

/// Cell k of the line: Src[Line][First + k] along the second index, else Src[First + k][Line].
template <class A>
ElemOf<A> LineCell(const A& Src, bool AlongSecond, int32_t Line, int64_t Index) {
  // Line always selects the fixed index and the running Index the other one, depending on the
  // direction.
  const auto i = static_cast<size_t>(AlongSecond ? Line : Index);
  const auto j = static_cast<size_t>(AlongSecond ? Index : Line);
  return Src[i][j];
}

// Extracts cells First..Last of one line into a new 1-D array. Routine is passed to NewArray as
// its label. R is replaced only on success; otherwise it is unchanged.
template <class A, class TResult>
int32_t CopyLine(const A& Src, bool AlongSecond, int32_t Line, int32_t First, int32_t Last, TResult& R,
                 const char* Routine) {
  if (const int32_t Status = CheckLineRange(Src, AlongSecond, Line, First, Last); Status != 0) {
    return Status;
  }
  // The count is computed in 64 bits. First 2 and Last 5 give 4 cells.
  const int64_t Count = static_cast<int64_t>(Last) - First + 1;
  auto Result = NewArray<TResult>(Routine, {Count});
  for (int64_t k = 0; k < Count; ++k) {
    Result[static_cast<size_t>(k)] = LineCell(Src, AlongSecond, Line, First + k);
  }
  // The swap happens only after every cell is filled, so R never holds a partly built result.
  R.swap(Result);
  return 0;
}

// Writes a line range into an existing Dest starting at Offset, without resizing it. An offset
// outside Dest, including any offset when Dest is empty, returns -4 after the range checks have
// passed.
int32_t CopyLineInto(const TDouble2DArray& Src, bool AlongSecond, int32_t Line, int32_t First, int32_t Last,
                     TDoubleArray& Dest, int32_t Offset) {
  if (const int32_t Status = CheckLineRange(Src, AlongSecond, Line, First, Last); Status != 0) {
    return Status;
  }
  if (Offset < 0 || static_cast<size_t>(Offset) >= Dest.size()) {
    return -4;
  }
  // The copy is cut off at Dest's end without an error. For example, a range of 8 cells with Dest
  // size 5 and Offset 3 writes only 2 cells.
  const int64_t Count = std::min<int64_t>(static_cast<int64_t>(Last) - First + 1,
                                          static_cast<int64_t>(Dest.size()) - Offset);
  for (int64_t k = 0; k < Count; ++k) {
    Dest[static_cast<size_t>(Offset + k)] = LineCell(Src, AlongSecond, Line, First + k);
  }
  return 0;
}

/// Src[First..Last] (0, 0: all) into a column (AlongSecond) or row of Dest
/// from (Column, Row) on, up to the end of that line.
template <class TSource, class TDest>
int32_t CopyIntoLine(const TSource& Src, int32_t First, int32_t Last, int32_t Column, int32_t Row,
                     bool AlongSecond, TDest& Dest) {
  // The range is held in 64 bits for the comparisons and the Room arithmetic below.
  int64_t From = First;
  int64_t To = Last;
  // The pair 0, 0 stands for the whole source, so it cannot select element 0 alone. An empty
  // source leaves To at -1, which the next check rejects.
  if (First == 0 && Last == 0) {
    To = static_cast<int64_t>(Src.size()) - 1;
  }
  const auto SrcSize = static_cast<int64_t>(Src.size());
  // From greater than To is not rejected; the loop then writes nothing and 0 is returned.
  if (Src.empty() || From < 0 || From >= SrcSize || To < 0 || To >= SrcSize) {
    return -1;
  }
  TShape<2> Shape{};
  // Column indexes Dest's first dimension and Row its second. A start cell outside Dest, or an
  // empty Dest, returns -2 with nothing written.
  if (!NonEmptyShape(Dest, Shape) || Column < 0 || Column >= Shape[0] || Row < 0 || Row >= Shape[1]) {
    return -2;
  }
  // Room is the number of cells from the start cell to the end of the target line. For Shape {4,
  // 6} and Row 4 along the second index, Room is 2.
  const int64_t Room = AlongSecond ? Shape[1] - Row : Shape[0] - Column;
  // The loop stops when either the source range or the destination line runs out; truncation is
  // not reported.
  for (int64_t k = 0; From + k <= To && k < Room; ++k) {
    const auto i = static_cast<size_t>(AlongSecond ? Column : Column + k);
    const auto j = static_cast<size_t>(AlongSecond ? Row + k : Row);
    Dest[i][j] = Src[static_cast<size_t>(From + k)];
  }
  return 0;
}

// This helper always throws an EVexaError and never returns. Each CopyVectorToArrayColumn and
// CopyVectorToArrayRow overload below calls it.
[[noreturn]] void RaiseDeprecated() { throw EVexaError("deprecated function, see help for details"); }

// ---------------------------------------------------------------- reshaping

template <class A>
int32_t Transpose(A& Arr) {
  // An empty array returns -1 and is left unchanged.
  TShape<2> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  // The result has the extents swapped, so a 2x3 array becomes 3x2.
  auto Result = NewArray<A>("TransposeArray", {Shape[1], Shape[0]});
  // Each cell Arr[i][j] is written to Result[j][i]. Arr is passed as const so the walk only reads
  // from it.
  ForEachIndexedCell(WholeBox(Shape), [&](const TShape<2>& Index, auto Value) {
    Result[static_cast<size_t>(Index[1])][static_cast<size_t>(Index[0])] = Value;
  }, std::as_const(Arr));
  // The swap replaces Arr's contents with the transposed array, and the old cells are released
  // with Result.
  Arr.swap(Result);
  return 0;
}

/// Reverses every line of Arr along the dimension Level levels down (0: Arr itself).
template <class A>
void ReverseAtLevel(A& Arr, int32_t Level) {
  // Level 0 reverses the order of Arr's own elements, which are whole sub-arrays at higher ranks.
  if (Level == 0) {
    std::reverse(Arr.begin(), Arr.end());
    return;
  }
  // The compile-time guard stops recursion from being instantiated on cells. A Level deeper than
  // the rank does nothing once rank 1 is reached.
  if constexpr (RankOf<A> > 1) {
    for (auto& Inner : Arr) {
      ReverseAtLevel(Inner, Level - 1);
    }
  }
}

// Dim is 1-based: Dim 1 reverses the first index, and Dim R reverses the innermost lines. It
// returns -1 when Arr is empty and -2 when Dim is outside 1..rank.
template <class A>
int32_t FlipDim(A& Arr, int32_t Dim) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  // For a 2-D array only Dim 1 and Dim 2 are accepted.
  if (Dim < 1 || Dim > static_cast<int32_t>(RankOf<A>)) {
    return -2;
  }
  ReverseAtLevel(Arr, Dim - 1);
  return 0;
}

// Removes position Row of the second index from every Arr[i], so each inner array shrinks by one.
// It returns false, leaving Arr unchanged, when Arr is empty or Row is outside the second extent.
template <class A>
bool RemoveSecondIndex(A& Arr, int32_t Row) {
  TShape<2> Shape{};
  if (!NonEmptyShape(Arr, Shape) || Row < 0 || Row >= Shape[1]) {
    return false;
  }
  // Every inner array is shortened, so the second extent stays the same across all of them.
  for (auto& Column : Arr) {
    Column.erase(Column.begin() + Row);
  }
  return true;
}

// Removes Arr[Column], one entry of the first index. It returns false, leaving Arr unchanged, when
// Arr is empty or Column is outside the first extent.
template <class A>
bool RemoveFirstIndex(A& Arr, int32_t Column) {
  TShape<2> Shape{};
  if (!NonEmptyShape(Arr, Shape) || Column < 0 || Column >= Shape[0]) {
    return false;
  }
  Arr.erase(Arr.begin() + Column);
  return true;
}

}  // namespace

// Same-type overloads copy cell by cell. The mixed-type ones below convert through ConvertCell:
// single to double, double to single, double to integer, and integer to double.
int32_t CloneArray(const TBoolArray& Source, TBoolArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TBool2DArray& Source, TBool2DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDoubleArray& Source, TDoubleArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDouble2DArray& Source, TDouble2DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDouble3DArray& Source, TDouble3DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDouble4DArray& Source, TDouble4DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TIntArray& Source, TIntArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TInt2DArray& Source, TInt2DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TInt3DArray& Source, TInt3DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TInt4DArray& Source, TInt4DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TSingleArray& Source, TDoubleArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDoubleArray& Source, TSingleArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDoubleArray& Source, TIntArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDouble2DArray& Source, TInt2DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDouble3DArray& Source, TInt3DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TDouble4DArray& Source, TInt4DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TIntArray& Source, TDoubleArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TInt2DArray& Source, TDouble2DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TInt3DArray& Source, TDouble3DArray& Dest) { return Clone(Source, Dest); }
int32_t CloneArray(const TInt4DArray& Source, TDouble4DArray& Dest) { return Clone(Source, Dest); }

// These 1-D overloads reverse the order while cloning, using the same conversions as CloneArray.
int32_t CloneAndReverseArray(const TBoolArray& Source, TBoolArray& Dest) { return CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TIntArray& Source, TIntArray& Dest) { return CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TDoubleArray& Source, TDoubleArray& Dest) { return CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TSingleArray& Source, TDoubleArray& Dest) { return CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TDoubleArray& Source, TSingleArray& Dest) { return CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TDoubleArray& Source, TIntArray& Dest) { return CloneReversed(Source, Dest); }
int32_t CloneAndReverseArray(const TIntArray& Source, TDoubleArray& Dest) { return CloneReversed(Source, Dest); }

// These overloads copy the whole source into Dest at the given offsets, one offset per dimension.
int32_t CopyArray(const TBoolArray& Src, int32_t O1, TBoolArray& Dest) { return CopyWhole(Src, {O1}, Dest); }
int32_t CopyArray(const TBool2DArray& Src, int32_t O1, int32_t O2, TBool2DArray& Dest) {
  return CopyWhole(Src, {O1, O2}, Dest);
}
int32_t CopyArray(const TDoubleArray& Src, int32_t O1, TDoubleArray& Dest) { return CopyWhole(Src, {O1}, Dest); }
int32_t CopyArray(const TDouble2DArray& Src, int32_t O1, int32_t O2, TDouble2DArray& Dest) {
  return CopyWhole(Src, {O1, O2}, Dest);
}
int32_t CopyArray(const TDouble3DArray& Src, int32_t O1, int32_t O2, int32_t O3, TDouble3DArray& Dest) {
  return CopyWhole(Src, {O1, O2, O3}, Dest);
}
int32_t CopyArray(const TDouble4DArray& Src, int32_t O1, int32_t O2, int32_t O3, int32_t O4,
                  TDouble4DArray& Dest) {
  return CopyWhole(Src, {O1, O2, O3, O4}, Dest);
}
int32_t CopyArray(const TIntArray& Src, int32_t O1, TIntArray& Dest) { return CopyWhole(Src, {O1}, Dest); }
int32_t CopyArray(const TInt2DArray& Src, int32_t O1, int32_t O2, TInt2DArray& Dest) {
  return CopyWhole(Src, {O1, O2}, Dest);
}
int32_t CopyArray(const TInt3DArray& Src, int32_t O1, int32_t O2, int32_t O3, TInt3DArray& Dest) {
  return CopyWhole(Src, {O1, O2, O3}, Dest);
}
int32_t CopyArray(const TInt4DArray& Src, int32_t O1, int32_t O2, int32_t O3, int32_t O4,
                  TInt4DArray& Dest) {
  return CopyWhole(Src, {O1, O2, O3, O4}, Dest);
}

// These overloads copy the inclusive block Lo..Hi of the source into Dest at the given offsets.
int32_t CopyArray(const TDoubleArray& Src, int32_t Lo1, int32_t Hi1, int32_t O1, TDoubleArray& Dest) {
  return CopyPart(Src, {Lo1, Hi1}, {O1}, Dest);
}
int32_t CopyArray(const TDouble2DArray& Src, int32_t Lo1, int32_t Lo2, int32_t Hi1, int32_t Hi2,
                  int32_t O1, int32_t O2, TDouble2DArray& Dest) {
  return CopyPart(Src, {Lo1, Lo2, Hi1, Hi2}, {O1, O2}, Dest);
}
int32_t CopyArray(const TDouble3DArray& Src, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3, int32_t O1, int32_t O2, int32_t O3, TDouble3DArray& Dest) {
  return CopyPart(Src, {Lo1, Lo2, Lo3, Hi1, Hi2, Hi3}, {O1, O2, O3}, Dest);
}
int32_t CopyArray(const TDouble4DArray& Src, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, int32_t O1, int32_t O2,
                  int32_t O3, int32_t O4, TDouble4DArray& Dest) {
  return CopyPart(Src, {Lo1, Lo2, Lo3, Lo4, Hi1, Hi2, Hi3, Hi4}, {O1, O2, O3, O4}, Dest);
}
int32_t CopyArray(const TIntArray& Src, int32_t Lo1, int32_t Hi1, int32_t O1, TIntArray& Dest) {
  return CopyPart(Src, {Lo1, Hi1}, {O1}, Dest);
}
int32_t CopyArray(const TInt2DArray& Src, int32_t Lo1, int32_t Lo2, int32_t Hi1, int32_t Hi2,
                  int32_t O1, int32_t O2, TInt2DArray& Dest) {
  return CopyPart(Src, {Lo1, Lo2, Hi1, Hi2}, {O1, O2}, Dest);
}
int32_t CopyArray(const TInt3DArray& Src, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3, int32_t O1, int32_t O2, int32_t O3, TInt3DArray& Dest) {
  return CopyPart(Src, {Lo1, Lo2, Lo3, Hi1, Hi2, Hi3}, {O1, O2, O3}, Dest);
}
int32_t CopyArray(const TInt4DArray& Src, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4, int32_t O1, int32_t O2,
                  int32_t O3, int32_t O4, TInt4DArray& Dest) {
  return CopyPart(Src, {Lo1, Lo2, Lo3, Lo4, Hi1, Hi2, Hi3, Hi4}, {O1, O2, O3, O4}, Dest);
}

// A column is a line along the second index: R receives Src[Column][First..Last].
int32_t CopyArrayColumn(const TDouble2DArray& Src, int32_t Column, int32_t First, int32_t Last,
                        TDoubleArray& R) {
  return CopyLine(Src, true, Column, First, Last, R, "CopyArrayColumn");
}
int32_t CopyArrayColumn(const TInt2DArray& Src, int32_t Column, int32_t First, int32_t Last, TIntArray& R) {
  return CopyLine(Src, true, Column, First, Last, R, "CopyArrayColumn");
}
int32_t CopyArrayColumn(const TBool2DArray& Src, int32_t Column, int32_t First, int32_t Last,
                        TBoolArray& R) {
  return CopyLine(Src, true, Column, First, Last, R, "CopyArrayColumn");
}
// A row runs along the first index: R receives Src[First..Last][Row].
int32_t CopyArrayRow(const TDouble2DArray& Src, int32_t Row, int32_t First, int32_t Last, TDoubleArray& R) {
  return CopyLine(Src, false, Row, First, Last, R, "CopyArrayRow");
}
int32_t CopyArrayRow(const TInt2DArray& Src, int32_t Row, int32_t First, int32_t Last, TIntArray& R) {
  return CopyLine(Src, false, Row, First, Last, R, "CopyArrayRow");
}
int32_t CopyArrayRow(const TBool2DArray& Src, int32_t Row, int32_t First, int32_t Last, TBoolArray& R) {
  return CopyLine(Src, false, Row, First, Last, R, "CopyArrayRow");
}

// These two write into an existing Dest from Offset, cut off at Dest's end.
int32_t Copy2DColTo1DArray(const TDouble2DArray& Src, int32_t Column, int32_t First, int32_t Last,
                           TDoubleArray& Dest, int32_t Offset) {
  return CopyLineInto(Src, true, Column, First, Last, Dest, Offset);
}
int32_t Copy2DRowTo1DArray(const TDouble2DArray& Src, int32_t Row, int32_t First, int32_t Last,
                           TDoubleArray& Dest, int32_t Offset) {
  return CopyLineInto(Src, false, Row, First, Last, Dest, Offset);
}

// Writes into Dest[Column][Row0...], and the row overloads below write into Dest[Column0...][Row].
// First 0 with Last 0 copies the whole source.
int32_t CopyToArrayColumn(const TDoubleArray& Src, int32_t First, int32_t Last, int32_t Column,
                          int32_t Row0, TDouble2DArray& Dest) {
  return CopyIntoLine(Src, First, Last, Column, Row0, true, Dest);
}
int32_t CopyToArrayColumn(const TIntArray& Src, int32_t First, int32_t Last, int32_t Column, int32_t Row0,
                          TInt2DArray& Dest) {
  return CopyIntoLine(Src, First, Last, Column, Row0, true, Dest);
}
int32_t CopyToArrayColumn(const TBoolArray& Src, int32_t First, int32_t Last, int32_t Column,
                          int32_t Row0, TBool2DArray& Dest) {
  return CopyIntoLine(Src, First, Last, Column, Row0, true, Dest);
}
int32_t CopyToArrayRow(const TDoubleArray& Src, int32_t First, int32_t Last, int32_t Column0, int32_t Row,
                       TDouble2DArray& Dest) {
  return CopyIntoLine(Src, First, Last, Column0, Row, false, Dest);
}
int32_t CopyToArrayRow(const TIntArray& Src, int32_t First, int32_t Last, int32_t Column0, int32_t Row,
                       TInt2DArray& Dest) {
  return CopyIntoLine(Src, First, Last, Column0, Row, false, Dest);
}
int32_t CopyToArrayRow(const TBoolArray& Src, int32_t First, int32_t Last, int32_t Column0, int32_t Row,
                       TBool2DArray& Dest) {
  return CopyIntoLine(Src, First, Last, Column0, Row, false, Dest);
}

// Every overload in this group throws through RaiseDeprecated and never returns a value.
int32_t CopyVectorToArrayColumn(const TDoubleArray&, int32_t, int32_t, int32_t, int32_t, TDouble2DArray&) {
  RaiseDeprecated();
}
int32_t CopyVectorToArrayColumn(const TIntArray&, int32_t, int32_t, int32_t, int32_t, TInt2DArray&) {
  RaiseDeprecated();
}
int32_t CopyVectorToArrayColumn(const TBoolArray&, int32_t, int32_t, int32_t, int32_t, TBool2DArray&) {
  RaiseDeprecated();
}
int32_t CopyVectorToArrayRow(const TDoubleArray&, int32_t, int32_t, int32_t, int32_t, TDouble2DArray&) {
  RaiseDeprecated();
}
int32_t CopyVectorToArrayRow(const TIntArray&, int32_t, int32_t, int32_t, int32_t, TInt2DArray&) {
  RaiseDeprecated();
}
int32_t CopyVectorToArrayRow(const TBoolArray&, int32_t, int32_t, int32_t, int32_t, TBool2DArray&) {
  RaiseDeprecated();
}

// The array is replaced in place by its transpose.
int32_t TransposeArray(TDouble2DArray& A) { return Transpose(A); }
int32_t TransposeArray(TInt2DArray& A) { return Transpose(A); }
int32_t TransposeArray(TBool2DArray& A) { return Transpose(A); }

// Dim is 1-based for every rank.
int32_t FlipDimArray(TDoubleArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TDouble2DArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TDouble3DArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TDouble4DArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TIntArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TInt2DArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TInt3DArray& A, int32_t Dim) { return FlipDim(A, Dim); }
int32_t FlipDimArray(TInt4DArray& A, int32_t Dim) { return FlipDim(A, Dim); }

// RemoveRow drops an index of the second dimension, and RemoveColumn drops an entry of the first.
bool RemoveRow(TDouble2DArray& A, int32_t Row) { return RemoveSecondIndex(A, Row); }
bool RemoveRow(TInt2DArray& A, int32_t Row) { return RemoveSecondIndex(A, Row); }
bool RemoveColumn(TDouble2DArray& A, int32_t Column) { return RemoveFirstIndex(A, Column); }
bool RemoveColumn(TInt2DArray& A, int32_t Column) { return RemoveFirstIndex(A, Column); }

}  // namespace vexa
