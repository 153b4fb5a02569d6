// Array routines: element-wise arithmetic, normalising, thresholds.
//
// One template per kind of operation on the box walker of the array core;
// the public overloads only pass the cell operation. Integer cells wrap in
// 32 bits (CellAdd, CellSub, CellMul).

#include <algorithm>
#include <cmath>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arraycore.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

using arraycore_detail::CellAdd;
using arraycore_detail::CellMul;
using arraycore_detail::CellSub;
using arraycore_detail::RankOf;
using arraycore_detail::TShape;

/// The shape of a non-empty rectangular array; false otherwise.
template <class A>
bool NonEmptyShape(const A& Data, TShape<RankOf<A>>& Shape) {
  // Both tests must pass, so a ragged array and a well-formed array of empty shape both come back
  // false, and every caller turns that into status -1.
  return arraycore_detail::TryShape(Data, Shape) && !arraycore_detail::IsEmptyShape(Shape);
}

// The two overloads let the generic lambdas in AbsValArray choose the absolute value by cell type:
// std::fabs for double cells and WrapAbs32 for 32-bit integer cells.
double AbsCell(double x) noexcept { return std::fabs(x); }
int32_t AbsCell(int32_t x) noexcept { return WrapAbs32(x); }

/// Every cell x of A becomes Op(x). 0, or -1 for an empty array.
template <class A, class TOp>
int32_t InPlace(A& Data, TOp&& Op) {
  TShape<RankOf<A>> Shape{};
  // The shape is checked before any cell is visited, so a -1 return leaves the array exactly as it
  // was.
  if (!NonEmptyShape(Data, Shape)) {
    return -1;
  }
  // Each cell is overwritten with Op of its own old value, so Op sees one cell at a time and never
  // a neighbour that has already changed.
  arraycore_detail::ForEachCell(arraycore_detail::WholeBox(Shape), [&Op](auto&& x) { x = Op(x); }, Data);
  return 0;
}

/// C = Op(A) cell by cell into a new array of A's shape.
template <class A, class TOp>
int32_t Unary(const A& X, A& C, TOp&& Op) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(X, Shape)) {
    return -1;
  }
  // The result goes into a fresh array of the same shape and is swapped into C only after every
  // cell is written, so C keeps its old content on error and C may name the same object as X.
  A Result = arraycore_detail::NewArray<A>("Array arithmetic", Shape);
  arraycore_detail::ForEachCell(arraycore_detail::WholeBox(Shape), [&Op](auto&& r, auto x) { r = Op(x); }, Result, X);
  C.swap(Result);
  return 0;
}

/// Status of two operands: -1 empty (or ragged), -2 different shapes.
template <class A>
int32_t CheckOperands(const A& X, const A& Y, TShape<RankOf<A>>& Shape) {
  // Shape receives X's shape and Other receives Y's; when X fails, Y is not examined at all.
  TShape<RankOf<A>> Other{};
  if (!NonEmptyShape(X, Shape) || !NonEmptyShape(Y, Other)) {
    return -1;
  }
  // Shapes are compared only once both operands are non-empty, so an empty Y gives -1 even when
  // its shape also differs. Example: X of shape 2x3 and Y of shape 3x2 give -2.
  return Shape == Other ? 0 : -2;
}

/// C = Op(A, B) cell by cell into a new array of the operands' shape.
template <class A, class TOp>
int32_t Binary(const A& X, const A& Y, A& C, TOp&& Op) {
  TShape<RankOf<A>> Shape{};
  // A non-zero status from CheckOperands passes through unchanged, so callers see the same -1 or
  // -2, and C is not touched.
  if (const int32_t Status = CheckOperands(X, Y, Shape); Status != 0) {
    return Status;
  }
  A Result = arraycore_detail::NewArray<A>("Array arithmetic", Shape);
  arraycore_detail::ForEachCell(
      arraycore_detail::WholeBox(Shape), [&Op](auto&& r, auto x, auto y) { r = Op(x, y); }, Result, X, Y);
  C.swap(Result);
  return 0;
}

// Updates X in place to X + Factor * Y, cell by cell, with no new array. With X cell 5, Y cell 3
// and Factor 2, the cell becomes 11. For integer cells, CellMul and CellAdd each apply their own
// wrapping, so the product is wrapped before the sum. On status -1 or -2, X is left unchanged.
template <class A, class T>
int32_t Accumulate(A& X, const A& Y, T Factor) {
  TShape<RankOf<A>> Shape{};
  if (const int32_t Status = CheckOperands(X, Y, Shape); Status != 0) {
    return Status;
  }
  arraycore_detail::ForEachCell(
      arraycore_detail::WholeBox(Shape), [Factor](auto&& x, auto y) { x = CellAdd(x, CellMul(Factor, y)); },
      X, Y);
  return 0;
}

// ---------------------------------------------------------------- lines of a 2-D array

/// Cell k of line Line: columns are A[Line][k], rows A[k][Line].
double& LineCell(TDouble2DArray& A, bool Columns, size_t Line, size_t k) {
  // With Columns the first index selects the line, so a 2x3 array has 2 lines of 3 cells; without
  // Columns the second index selects it, giving 3 lines of 2 cells.
  return Columns ? A[Line][k] : A[k][Line];
}

/// Euclidean norm of a line, scaled by its largest magnitude so that the
/// squares cannot overflow or underflow.
double LineNorm(TDouble2DArray& A, bool Columns, size_t Line, size_t Length) {
  // The first pass only finds the largest magnitude, and the second pass divides by it. Example:
  // the line (3, 4) has Largest 4, scaled squares 0.5625 + 1 = 1.5625, sqrt 1.25, and a norm of 4
  // * 1.25 = 5.
  double Largest = 0.0;
  for (size_t k = 0; k < Length; ++k) {
    Largest = std::max(Largest, std::fabs(LineCell(A, Columns, Line, k)));
  }
  // An all-zero line returns 0 here and never reaches the 0/0 in the scaling loop, and an infinite
  // Largest is returned as the norm itself.
  if (Largest == 0.0 || !std::isfinite(Largest)) {
    return Largest;
  }
  double Sum = 0.0;
  for (size_t k = 0; k < Length; ++k) {
    const double x = LineCell(A, Columns, Line, k) / Largest;
    Sum += x * x;
  }
  return Largest * std::sqrt(Sum);
}

// Divides each line by its own norm. A line whose norm is zero is left as it is and sets the
// result to -1, but the loop still goes on and normalises every other line.
int32_t NormalizeLines(TDouble2DArray& A, bool Columns) {
  TShape<2> Shape{};
  if (!NonEmptyShape(A, Shape)) {
    return -1;
  }
  // The line count follows LineCell's indexing: with Columns, Shape[0] lines of Shape[1] cells,
  // and otherwise the reverse.
  const auto NrLines = static_cast<size_t>(Columns ? Shape[0] : Shape[1]);
  const auto Length = static_cast<size_t>(Columns ? Shape[1] : Shape[0]);
  int32_t Result = 0;
  for (size_t Line = 0; Line < NrLines; ++Line) {
    // The norm is computed in full before any cell is divided, so every cell of the line is
    // divided by the same value.
    const double Norm = LineNorm(A, Columns, Line, Length);
    if (Norm == 0.0) {
      Result = -1;
      continue;
    }
    for (size_t k = 0; k < Length; ++k) {
      LineCell(A, Columns, Line, k) /= Norm;
    }
  }
  return Result;
}

// Subtracts each line's mean from its cells. Example: the line (1, 2, 6) has sum 9 and mean 3, and
// becomes (-2, -1, 3). It returns 0 for any non-empty array.
int32_t MeanCenterLines(TDouble2DArray& A, bool Columns, TDoubleArray& Means) {
  TShape<2> Shape{};
  if (!NonEmptyShape(A, Shape)) {
    return -1;
  }
  const auto NrLines = static_cast<size_t>(Columns ? Shape[0] : Shape[1]);
  const auto Length = static_cast<size_t>(Columns ? Shape[1] : Shape[0]);
  // The means are built in a separate array of one entry per line, so Means is changed only at the
  // end.
  TDoubleArray LineMeans(NrLines);
  for (size_t Line = 0; Line < NrLines; ++Line) {
    double Sum = 0.0;
    for (size_t k = 0; k < Length; ++k) {
      Sum += LineCell(A, Columns, Line, k);
    }
    // The mean is stored before the subtraction loop because that loop changes the very cells that
    // produced it.
    LineMeans[Line] = Sum / static_cast<double>(Length);
    for (size_t k = 0; k < Length; ++k) {
      LineCell(A, Columns, Line, k) -= LineMeans[Line];
    }
  }
  // Means is filled only when the caller passes a non-empty array, and then it is replaced by
  // NrLines entries whatever its old size. An empty Means stays empty and the means are dropped.
  if (!Means.empty()) {
    Means.swap(LineMeans);
  }
  return 0;
}

// ---------------------------------------------------------------- thresholds

template <class A, class TBoolA, class TTest>
int32_t Dichotomize(const A& Data, TBoolA& Result, TTest&& Test) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Data, Shape)) {
    return -1;
  }
  // The flags go into a new bool array of Data's shape, which is swapped into Result at the end,
  // so Result is untouched when -1 is returned.
  TBoolA Flags = arraycore_detail::NewArray<TBoolA>("DichotomizeArray", Shape);
  arraycore_detail::ForEachCell(arraycore_detail::WholeBox(Shape), [&Test](auto&& f, auto x) { f = Test(x); },
                         Flags, Data);
  Result.swap(Flags);
  return 0;
}

// The test is strict: with Threshold 5, a cell of 5 gives false and 6 gives true.
template <class T>
auto AboveTest(T Threshold) {
  return [Threshold](T x) { return x > Threshold; };
}

// Both bounds are inclusive, and reversed bounds are swapped first. Low 8 with High 2 acts like 2
// to 8, and both 2 and 8 give true.
template <class T>
auto WithinTest(T Low, T High) {
  if (High < Low) {
    std::swap(Low, High);
  }
  return [Low, High](T x) { return Low <= x && x <= High; };
}

}  // namespace

// ---------------------------------------------------------------- in place

int32_t AbsValArray(TDoubleArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
int32_t AbsValArray(TDouble2DArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
int32_t AbsValArray(TDouble3DArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
int32_t AbsValArray(TDouble4DArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
// Integer overloads reach WrapAbs32 through AbsCell, because the generic lambda takes the int32_t
// cell type.
int32_t AbsValArray(TIntArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
int32_t AbsValArray(TInt2DArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
int32_t AbsValArray(TInt3DArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }
int32_t AbsValArray(TInt4DArray& A) { return InPlace(A, [](auto x) { return AbsCell(x); }); }

// Adds the increment in place. The integer overloads below take an int32_t increment, so their
// sums wrap as CellAdd does.
int32_t IncArray(TDoubleArray& A, double Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TDouble2DArray& A, double Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TDouble3DArray& A, double Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TDouble4DArray& A, double Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TIntArray& A, int32_t Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TInt2DArray& A, int32_t Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TInt3DArray& A, int32_t Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}
int32_t IncArray(TInt4DArray& A, int32_t Increment) {
  return InPlace(A, [Increment](auto x) { return CellAdd(x, Increment); });
}

// This two-argument form changes A in place. The three-argument overloads further down leave A
// alone and write into C.
int32_t MultiplyArrayByScalar(TDoubleArray& A, double Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TDouble2DArray& A, double Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TDouble3DArray& A, double Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TDouble4DArray& A, double Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TIntArray& A, int32_t Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TInt2DArray& A, int32_t Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TInt3DArray& A, int32_t Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(TInt4DArray& A, int32_t Factor) {
  return InPlace(A, [Factor](auto x) { return CellMul(x, Factor); });
}

// Only a cell that compares equal to 0.0, which includes -0.0, is mapped to ZeroValue. For example
// 4 becomes 0.25, while a tiny non-zero cell still goes through 1.0 / x.
int32_t ReciprocalArray(TDoubleArray& A, double ZeroValue) {
  return InPlace(A, [ZeroValue](double x) { return x == 0.0 ? ZeroValue : 1.0 / x; });
}
int32_t ReciprocalArray(TDouble2DArray& A, double ZeroValue) {
  return InPlace(A, [ZeroValue](double x) { return x == 0.0 ? ZeroValue : 1.0 / x; });
}
int32_t ReciprocalArray(TDouble3DArray& A, double ZeroValue) {
  return InPlace(A, [ZeroValue](double x) { return x == 0.0 ? ZeroValue : 1.0 / x; });
}
int32_t ReciprocalArray(TDouble4DArray& A, double ZeroValue) {
  return InPlace(A, [ZeroValue](double x) { return x == 0.0 ? ZeroValue : 1.0 / x; });
}

// ---------------------------------------------------------------- into a result

int32_t AddArrays(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) {
  // Returns -2 when A and B differ in shape and -1 when either is empty or ragged; in both cases C
  // keeps its old content.
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TDouble3DArray& A, const TDouble3DArray& B, TDouble3DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TDouble4DArray& A, const TDouble4DArray& B, TDouble4DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TIntArray& A, const TIntArray& B, TIntArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TInt3DArray& A, const TInt3DArray& B, TInt3DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}
int32_t AddArrays(const TInt4DArray& A, const TInt4DArray& B, TInt4DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellAdd(x, y); });
}

int32_t SubtractArrays(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TDouble3DArray& A, const TDouble3DArray& B, TDouble3DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TDouble4DArray& A, const TDouble4DArray& B, TDouble4DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TIntArray& A, const TIntArray& B, TIntArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TInt3DArray& A, const TInt3DArray& B, TInt3DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}
int32_t SubtractArrays(const TInt4DArray& A, const TInt4DArray& B, TInt4DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellSub(x, y); });
}

// Element-wise products are offered only for one- and two-dimensional double and integer arrays.
int32_t MultiplyArraysElemw(const TDoubleArray& A, const TDoubleArray& B, TDoubleArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellMul(x, y); });
}
int32_t MultiplyArraysElemw(const TDouble2DArray& A, const TDouble2DArray& B, TDouble2DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellMul(x, y); });
}
int32_t MultiplyArraysElemw(const TIntArray& A, const TIntArray& B, TIntArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellMul(x, y); });
}
int32_t MultiplyArraysElemw(const TInt2DArray& A, const TInt2DArray& B, TInt2DArray& C) {
  return Binary(A, B, C, [](auto x, auto y) { return CellMul(x, y); });
}

// This is the same cell operation as IncArray, but it writes into C and leaves A unchanged.
int32_t AddScalarToArray(const TDoubleArray& A, double Scalar, TDoubleArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TDouble2DArray& A, double Scalar, TDouble2DArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TDouble3DArray& A, double Scalar, TDouble3DArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TDouble4DArray& A, double Scalar, TDouble4DArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TIntArray& A, int32_t Scalar, TIntArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TInt2DArray& A, int32_t Scalar, TInt2DArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TInt3DArray& A, int32_t Scalar, TInt3DArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}
int32_t AddScalarToArray(const TInt4DArray& A, int32_t Scalar, TInt4DArray& C) {
  return Unary(A, C, [Scalar](auto x) { return CellAdd(x, Scalar); });
}

int32_t MultiplyArrayByScalar(const TDoubleArray& A, double Factor, TDoubleArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TDouble2DArray& A, double Factor, TDouble2DArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TDouble3DArray& A, double Factor, TDouble3DArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TDouble4DArray& A, double Factor, TDouble4DArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TIntArray& A, int32_t Factor, TIntArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TInt2DArray& A, int32_t Factor, TInt2DArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TInt3DArray& A, int32_t Factor, TInt3DArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}
int32_t MultiplyArrayByScalar(const TInt4DArray& A, int32_t Factor, TInt4DArray& C) {
  return Unary(A, C, [Factor](auto x) { return CellMul(x, Factor); });
}

// Computes A += Factor * B in place; B must have exactly A's non-empty shape, or -2 (or -1) is
// returned.
int32_t AccumulateArray(TDoubleArray& A, const TDoubleArray& B, double Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TDouble2DArray& A, const TDouble2DArray& B, double Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TDouble3DArray& A, const TDouble3DArray& B, double Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TDouble4DArray& A, const TDouble4DArray& B, double Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TIntArray& A, const TIntArray& B, int32_t Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TInt2DArray& A, const TInt2DArray& B, int32_t Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TInt3DArray& A, const TInt3DArray& B, int32_t Factor) {
  return Accumulate(A, B, Factor);
}
int32_t AccumulateArray(TInt4DArray& A, const TInt4DArray& B, int32_t Factor) {
  return Accumulate(A, B, Factor);
}

// ---------------------------------------------------------------- normalising

int32_t NormalizeColumns(TDouble2DArray& A) { return NormalizeLines(A, true); }
// With Columns false, lines are A[k][Line], so each of the Shape[1] lines runs across the first
// index.
int32_t NormalizeRows(TDouble2DArray& A) { return NormalizeLines(A, false); }
// Means receives one mean per line, here Shape[0] of them, but only if the caller passed it
// non-empty.
int32_t MeanCenterColumnsOfArray(TDouble2DArray& A, TDoubleArray& Means) {
  return MeanCenterLines(A, true, Means);
}
int32_t MeanCenterRowsOfArray(TDouble2DArray& A, TDoubleArray& Means) {
  return MeanCenterLines(A, false, Means);
}

// ---------------------------------------------------------------- thresholds

int32_t DichotomizeArray(const TDouble2DArray& Data, double Threshold, TBool2DArray& Result) {
  // A cell strictly above Threshold becomes true. The result has Data's shape and a bool cell
  // type.
  return Dichotomize(Data, Result, AboveTest(Threshold));
}
int32_t DichotomizeArray(const TDouble2DArray& Data, double Low, double High, TBool2DArray& Result) {
  return Dichotomize(Data, Result, WithinTest(Low, High));
}
int32_t DichotomizeArray(const TInt2DArray& Data, int32_t Threshold, TBool2DArray& Result) {
  return Dichotomize(Data, Result, AboveTest(Threshold));
}
int32_t DichotomizeArray(const TInt2DArray& Data, int32_t Low, int32_t High, TBool2DArray& Result) {
  return Dichotomize(Data, Result, WithinTest(Low, High));
}
int32_t DichotomizeArray(const TIntArray& Data, int32_t Threshold, TBoolArray& Result) {
  return Dichotomize(Data, Result, AboveTest(Threshold));
}
int32_t DichotomizeArray(const TIntArray& Data, int32_t Low, int32_t High, TBoolArray& Result) {
  return Dichotomize(Data, Result, WithinTest(Low, High));
}

// Maps each cell to one of NumLevels values. Example: NumLevels 4, thresholds 0 and 10, values 0
// and 3 give BinWidth 5 and LevelStep 1. A cell of -1 maps to 0, 3 maps to 1, 7 maps to 2, and 10
// maps to 3.
int32_t DiscretizeArray(TDouble2DArray& A, int32_t NumLevels, double LowThresh, double HighThresh,
                        double LowVal, double HighVal) {
  // The negated test also rejects equal thresholds and a NaN threshold. Because it runs first, bad
  // thresholds give -2 even when NumLevels is also too small.
  if (!(LowThresh < HighThresh)) {
    return -2;
  }
  if (NumLevels < 3) {
    return -1;
  }
  // The open interval between the thresholds is split into NumLevels - 2 equal bins, and the
  // NumLevels output levels are spaced LevelStep apart from LowVal to HighVal.
  const double BinWidth = (HighThresh - LowThresh) / (NumLevels - 2.0);
  const double LevelStep = (HighVal - LowVal) / (NumLevels - 1.0);
  // A NaN cell fails both threshold tests, so floor yields NaN and the cell stays NaN.
  return InPlace(A, [&](double x) {
    if (x <= LowThresh) {
      return LowVal;
    }
    if (x >= HighThresh) {
      return HighVal;
    }
    // h stays a double: no conversion of a NaN or huge quotient to an integer.
    const double h = std::floor((x - LowThresh) / BinWidth);
    // Level 0 belongs to cells at or below LowThresh, so the first inner bin (h = 0) gets level 1.
    return LowVal + LevelStep * (h + 1.0);
  });
}

// Flips every flag, and returns -1 without change when the array is empty.
int32_t InvertArray(TBoolArray& A) {
  return InPlace(A, [](bool b) { return !b; });
}
int32_t InvertArray(TBool2DArray& A) {
  return InPlace(A, [](bool b) { return !b; });
}

}  // namespace vexa
