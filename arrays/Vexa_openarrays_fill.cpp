// Filling routines of Vexa_openarrays: constant, masked, serial and diagonal
// fills, and boolean arrays turned into numbers.

#include "arrays/Vexa_openarrays.h"
#include "arrays/internal/Vexa_arrayshapes.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

using namespace arraycore_detail;

// An array without cells gives -1; otherwise every cell receives Value.
template <class A, class T>
int32_t FillWhole(A& Arr, T Value) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  ForEachCell(WholeBox(Shape), [Value](auto&& Cell) { Cell = Value; }, Arr);
  return 0;
}

template <class A, class T>
int32_t FillBox(A& Arr, T Value, const std::array<int64_t, 2 * RankOf<A>>& LowsThenHighs) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  const auto Box = MakeBox<RankOf<A>>(LowsThenHighs);
  if (const int32_t Status = ValidateBox(Shape, Box); Status != 0) {
    return Status;
  }
  ForEachCell(Box, [Value](auto& Cell) { Cell = Value; }, Arr);
  return 0;
}

template <class A, class T>
int32_t FillMasked(A& Arr, T Value, const TBool2DArray& Mask) {
  TShape<2> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -2;
  }
  // An empty mask masks nothing, so every cell is filled and their count returned: a 3 × 4 array
  // gives 12.
  if (Mask.empty()) {
    ForEachCell(WholeBox(Shape), [Value](T& Cell) { Cell = Value; }, Arr);
    return static_cast<int32_t>(CellCount(Shape));
  }
  TShape<2> MaskShape{};
  if (!TryShape(Mask, MaskShape) || MaskShape != Shape) {
    return -1;
  }
  int64_t Filled = 0;
  // Only cells whose mask value is false receive Value: in a 2 × 2 array with one true mask cell,
  // 3 cells are filled and 3 is returned.
  ForEachCell(
      WholeBox(Shape),
      [&](T& Cell, bool Masked) {
        if (!Masked) {
          Cell = Value;
          ++Filled;
        }
      },
      Arr, Mask);
  return static_cast<int32_t>(Filled);
}

/// Next value of a running serial fill (integers wrap).
double SerialNext(double Value, double Step) { return Value + Step; }
// The integer step goes through WrapAdd32, and FillSerial relies on this for long runs.
int32_t SerialNext(int32_t Value, int32_t Step) { return WrapAdd32(Value, Step); }

/// Value number k of a 1-D serial fill: Start + k * Step (integers wrap).
double SerialAt(double Start, double Step, size_t k) { return Start + static_cast<double>(k) * Step; }
int32_t SerialAt(int32_t Start, int32_t Step, size_t k) {
  // The cast to uint32_t reduces k modulo 2^32, and the wrapping multiply and add keep the whole
  // sum modulo 2^32; Start 5, Step 3, k 4 gives 17.
  const auto Index = static_cast<int32_t>(static_cast<uint32_t>(k));  // k mod 2^32
  return WrapAdd32(Start, WrapMul32(Index, Step));
}

template <class A, class T>
int32_t FillSerial(A& Arr, T Start, T Step) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  // 1-D values are computed from their index, so rounding does not build up. Higher ranks carry a
  // running value in ForEachCell's order, adding Step at each cell, so a double fill with Step 0.1
  // can drift from Start + k·0.1.
  if constexpr (RankOf<A> == 1) {
    for (size_t k = 0; k < Arr.size(); ++k) {
      Arr[k] = SerialAt(Start, Step, k);
    }
  } else {
    T Running = Start;
    ForEachCell(WholeBox(Shape), [&](T& Cell) {
      Cell = Running;
      Running = SerialNext(Running, Step);
    }, Arr);
  }
  return 0;
}

template <class A, class T>
int32_t FillDiagonal(A& Arr, T Value) {
  TShape<RankOf<A>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  // Every axis must have the first axis's length: 3 × 3 × 3 passes, while 3 × 4 returns -2.
  for (const int64_t Size : Shape) {
    if (Size != Shape[0]) {
      return -2;
    }
  }
  // A cell gets Value when all its indices are equal and T{} (zero) otherwise: in a 3 × 3 × 3
  // array, (1,1,1) gets Value and (1,1,2) gets zero.
  ForEachIndexedCell(WholeBox(Shape), [Value](const TShape<RankOf<A>>& Index, T& Cell) {
    const bool OnDiagonal = std::all_of(Index.begin(), Index.end(), [&](int64_t i) { return i == Index[0]; });
    Cell = OnDiagonal ? Value : T{};
  }, Arr);
  return 0;
}

template <class TSource, class TResult, class T>
int32_t BoolToNum(const TSource& Arr, T FalseValue, T TrueValue, TResult& R) {
  TShape<RankOf<TSource>> Shape{};
  if (!NonEmptyShape(Arr, Shape)) {
    return -1;
  }
  // The result is built in Arr's shape, so R's old contents and shape do not matter, and R is
  // replaced only by the final swap.
  auto Result = NewArray<TResult>("BoolToNumArray", Shape);
  ForEachCell(WholeBox(Shape), [&](bool Flag, T& Cell) { Cell = Flag ? TrueValue : FalseValue; }, Arr,
              Result);
  R.swap(Result);
  return 0;
}

}  // namespace

// Each overload forwards to FillWhole.
int32_t FillArray(TBoolArray& A, bool Value) { return FillWhole(A, Value); }
int32_t FillArray(TBool2DArray& A, bool Value) { return FillWhole(A, Value); }
int32_t FillArray(TDoubleArray& A, double Value) { return FillWhole(A, Value); }
int32_t FillArray(TDouble2DArray& A, double Value) { return FillWhole(A, Value); }
int32_t FillArray(TDouble3DArray& A, double Value) { return FillWhole(A, Value); }
int32_t FillArray(TDouble4DArray& A, double Value) { return FillWhole(A, Value); }
int32_t FillArray(TIntArray& A, int32_t Value) { return FillWhole(A, Value); }
int32_t FillArray(TInt2DArray& A, int32_t Value) { return FillWhole(A, Value); }
int32_t FillArray(TInt3DArray& A, int32_t Value) { return FillWhole(A, Value); }
int32_t FillArray(TInt4DArray& A, int32_t Value) { return FillWhole(A, Value); }

// The arguments are packed lows first, then highs, in the order FillBox expects.
int32_t FillArray(TDoubleArray& A, double Value, int32_t Lo1, int32_t Hi1) {
  return FillBox(A, Value, {Lo1, Hi1});
}
int32_t FillArray(TDouble2DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Hi1, int32_t Hi2) {
  return FillBox(A, Value, {Lo1, Lo2, Hi1, Hi2});
}
int32_t FillArray(TDouble3DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3) {
  return FillBox(A, Value, {Lo1, Lo2, Lo3, Hi1, Hi2, Hi3});
}
int32_t FillArray(TDouble4DArray& A, double Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4) {
  return FillBox(A, Value, {Lo1, Lo2, Lo3, Lo4, Hi1, Hi2, Hi3, Hi4});
}
int32_t FillArray(TIntArray& A, int32_t Value, int32_t Lo1, int32_t Hi1) {
  return FillBox(A, Value, {Lo1, Hi1});
}
int32_t FillArray(TInt2DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Hi1, int32_t Hi2) {
  return FillBox(A, Value, {Lo1, Lo2, Hi1, Hi2});
}
int32_t FillArray(TInt3DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Hi1,
                  int32_t Hi2, int32_t Hi3) {
  return FillBox(A, Value, {Lo1, Lo2, Lo3, Hi1, Hi2, Hi3});
}
int32_t FillArray(TInt4DArray& A, int32_t Value, int32_t Lo1, int32_t Lo2, int32_t Lo3, int32_t Lo4,
                  int32_t Hi1, int32_t Hi2, int32_t Hi3, int32_t Hi4) {
  return FillBox(A, Value, {Lo1, Lo2, Lo3, Lo4, Hi1, Hi2, Hi3, Hi4});
}

// The mask must match A's shape or be empty; the result is the number of cells filled, or a
// negative status.
int32_t FillArrayMasked(TDouble2DArray& A, double Value, const TBool2DArray& Mask) {
  return FillMasked(A, Value, Mask);
}
int32_t FillArrayMasked(TInt2DArray& A, int32_t Value, const TBool2DArray& Mask) {
  return FillMasked(A, Value, Mask);
}

// Each overload forwards to FillSerial with the caller's start and step.
int32_t FillArraySerial(TDoubleArray& A, double Start, double Step) { return FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDouble2DArray& A, double Start, double Step) { return FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDouble3DArray& A, double Start, double Step) { return FillSerial(A, Start, Step); }
int32_t FillArraySerial(TDouble4DArray& A, double Start, double Step) { return FillSerial(A, Start, Step); }
int32_t FillArraySerial(TIntArray& A, int32_t Start, int32_t Step) { return FillSerial(A, Start, Step); }
int32_t FillArraySerial(TInt2DArray& A, int32_t Start, int32_t Step) { return FillSerial(A, Start, Step); }
int32_t FillArraySerial(TInt3DArray& A, int32_t Start, int32_t Step) { return FillSerial(A, Start, Step); }
// Without a start and step, the fill runs 0, 1, 2, and so on.
int32_t FillArraySerial(TDoubleArray& A) { return FillSerial(A, 0.0, 1.0); }
int32_t FillArraySerial(TDouble2DArray& A) { return FillSerial(A, 0.0, 1.0); }
int32_t FillArraySerial(TDouble3DArray& A) { return FillSerial(A, 0.0, 1.0); }
int32_t FillArraySerial(TIntArray& A) { return FillSerial(A, 0, 1); }
int32_t FillArraySerial(TInt2DArray& A) { return FillSerial(A, 0, 1); }
int32_t FillArraySerial(TInt3DArray& A) { return FillSerial(A, 0, 1); }

// An array whose axes differ in length returns -2 and stays unchanged.
int32_t FillDiagArray(TDouble2DArray& A, double Value) { return FillDiagonal(A, Value); }
int32_t FillDiagArray(TDouble3DArray& A, double Value) { return FillDiagonal(A, Value); }
int32_t FillDiagArray(TDouble4DArray& A, double Value) { return FillDiagonal(A, Value); }
int32_t FillDiagArray(TInt2DArray& A, int32_t Value) { return FillDiagonal(A, Value); }
int32_t FillDiagArray(TInt3DArray& A, int32_t Value) { return FillDiagonal(A, Value); }
int32_t FillDiagArray(TInt4DArray& A, int32_t Value) { return FillDiagonal(A, Value); }

// R receives a new array of A's shape holding TrueValue where A is true and FalseValue elsewhere.
int32_t BoolToNumArray(const TBoolArray& A, int32_t FalseValue, int32_t TrueValue, TIntArray& R) {
  return BoolToNum(A, FalseValue, TrueValue, R);
}
int32_t BoolToNumArray(const TBool2DArray& A, int32_t FalseValue, int32_t TrueValue, TInt2DArray& R) {
  return BoolToNum(A, FalseValue, TrueValue, R);
}
int32_t BoolToNumArray(const TBoolArray& A, double FalseValue, double TrueValue, TDoubleArray& R) {
  return BoolToNum(A, FalseValue, TrueValue, R);
}
int32_t BoolToNumArray(const TBool2DArray& A, double FalseValue, double TrueValue, TDouble2DArray& R) {
  return BoolToNum(A, FalseValue, TrueValue, R);
}

}  // namespace vexa
