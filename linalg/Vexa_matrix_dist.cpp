// TMatrix as a table of objects (rows) and features (columns): distances,
// the distance matrix, resampling, edge vectors and thresholding. The
// aggregates and distances are the array routines' cores.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "arrays/internal/Vexa_arraycore.h"
#include "arrays/internal/Vexa_arrayshapes.h"
#include "arrays/internal/Vexa_kernels.h"
#include "foundation/internal/Vexa_vectorhint.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_random.h"

namespace vexa {

// ---------------------------------------------------------------- distances

double TMatrix::DistanceOfObjects(TDistMode Mode, int32_t obj1, int32_t obj2) {
  if (Mode == dmUserDefined) {
    double Distance = 0.0;
    if (OnCalcDistance) {
      OnCalcDistance(this, obj1, obj2, Distance);
    }
    return Distance;
  }
  return arraycore_detail::ObjectDistanceCore(
      Mode, 1, FNCol, [&](int64_t c) { return Elem(static_cast<int32_t>(c), obj1); },
      [&](int64_t c) { return Elem(static_cast<int32_t>(c), obj2); });
}

namespace {

// The distance matrix mode by mode. For object i against every later object
// j the sums run feature by feature (k increasing), one accumulator per
// pair: the order of the shared distance core, so each cell has its bits,
// but the loop runs across the pairs, down the contiguous columns of the
// cells, and vectorises. Σx² of every object is taken once, in the core's
// order too.

/// Which sum a mode needs per pair.
enum TPairSum { psAbs, psSquares, psProducts };

/// f(x, y) of one feature, added to a pair's sum.
template <TPairSum Kind>
[[gnu::always_inline]] inline double AddTerm(double Sum, double x, double y) {
  if constexpr (Kind == psAbs) {
    return Sum + std::fabs(x - y);
  } else if constexpr (Kind == psSquares) {
    const double d = x - y;
    return Sum + d * d;
  } else {
    return Sum + x * y;
  }
}

/// Pairs whose sums stay in registers while the features go by.
constexpr size_t kPairBlock = 32;

/// Acc[t] = Σ_k f(x(i,k), x(i+1+t,k)) for t < Count, k increasing; the
/// column k of the cells at Cells + k·Objects. Blocks of kPairBlock pairs
/// keep their sums in registers over all features.
template <TPairSum Kind>
[[gnu::always_inline]] inline void PairSumsBody(const double* Cells, size_t Objects, size_t Features,
                                                size_t i, double* __restrict Acc, size_t Count) {
  size_t t0 = 0;
  for (; t0 + kPairBlock <= Count; t0 += kPairBlock) {
    double Sums[kPairBlock] = {};
    for (size_t k = 0; k < Features; ++k) {
      const double x = Cells[k * Objects + i];
      const double* Y = Cells + k * Objects + i + 1 + t0;
      for (size_t b = 0; b < kPairBlock; ++b) {
        Sums[b] = AddTerm<Kind>(Sums[b], x, Y[b]);
      }
    }
    for (size_t b = 0; b < kPairBlock; ++b) {
      Acc[t0 + b] = Sums[b];
    }
  }
  const size_t Rest = Count - t0;
  for (size_t t = 0; t < Rest; ++t) {
    Acc[t0 + t] = 0.0;
  }
  for (size_t k = 0; k < Features; ++k) {
    const double x = Cells[k * Objects + i];
    const double* __restrict Y = Cells + k * Objects + i + 1 + t0;
    for (size_t t = 0; t < Rest; ++t) {
      Acc[t0 + t] = AddTerm<Kind>(Acc[t0 + t], x, Y[t]);
    }
  }
}

using TPairSums = void (*)(const double*, size_t, size_t, size_t, double*, size_t);

template <TPairSum Kind>
VEXA_VECTORISE void PairSumsPlain(
    const double* Cells, size_t Objects, size_t Features, size_t i, double* Acc, size_t Count) {
  PairSumsBody<Kind>(Cells, Objects, Features, i, Acc, Count);
}

#if defined(__x86_64__) || defined(__i386__)
template <TPairSum Kind>
__attribute__((target("avx2"))) VEXA_VECTORISE void PairSumsAVX2(
    const double* Cells, size_t Objects, size_t Features, size_t i, double* Acc, size_t Count) {
  PairSumsBody<Kind>(Cells, Objects, Features, i, Acc, Count);
}
template <TPairSum Kind>
__attribute__((target("avx512f"))) VEXA_VECTORISE void PairSumsAVX512(
    const double* Cells, size_t Objects, size_t Features, size_t i, double* Acc, size_t Count) {
  PairSumsBody<Kind>(Cells, Objects, Features, i, Acc, Count);
}
#endif

/// The widest variant the kernel path allows (the same arithmetic in each).
template <TPairSum Kind>
TPairSums PairSumsFor() {
#if defined(__x86_64__) || defined(__i386__)
  switch (arraycore_detail::KernelPath()) {
    case arraycore_detail::kpAVX512: return PairSumsAVX512<Kind>;
    case arraycore_detail::kpAVX2: return PairSumsAVX2<Kind>;
    default: break;
  }
#endif
  return PairSumsPlain<Kind>;
}

}  // namespace

int32_t TMatrix::CalcDistMat(TDistMode Mode, TMatrix* DMat) {
  if (DMat == nullptr) {
    return -1;
  }
  if (DMat->NrOfColumns() != FNRow) {
    return -2;
  }
  if (DMat->NrOfRows() != DMat->NrOfColumns()) {
    return -1;
  }
  const size_t Objects = static_cast<size_t>(FNRow);
  const size_t Features = static_cast<size_t>(FNCol);
  std::vector<double> Result = NewBuffer(FNRow, FNRow);
  auto Store = [&](size_t i, size_t j, double Distance) {
    Result[i * Objects + j] = Distance;
    Result[j * Objects + i] = Distance;
  };
  if (Mode == dmUserDefined) {
    for (size_t i = 0; i < Objects; ++i) {
      for (size_t j = i + 1; j < Objects; ++j) {
        Store(i, j, DistanceOfObjects(Mode, static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1)));
      }
    }
  } else if (Mode <= dmDice) {
    // The pair sums of one object and, for the ratios, Σx² per object.
    std::vector<double> Acc = NewBuffer(FNRow, 1);
    const bool Ratio = Mode == dmTanimoto || Mode == dmDice;
    std::vector<double> Squares = NewBuffer(Ratio ? FNRow : 1, 1);
    const double* Cells = FData.data();
    if (Ratio) {
      for (size_t i = 0; i < Objects; ++i) {
        double Sum = 0.0;
        for (size_t k = 0; k < Features; ++k) {
          const double x = Cells[k * Objects + i];
          Sum += x * x;
        }
        Squares[i] = Sum;
      }
    }
    const TPairSums Sums = Mode == dmManhattan ? PairSumsFor<psAbs>()
                           : Ratio             ? PairSumsFor<psProducts>()
                                               : PairSumsFor<psSquares>();
    auto Distance = [&](size_t i, size_t j, double Sum) {
      auto Quotient = [](double Num, double Den) { return Den == 0.0 ? 0.0 : Num / Den; };
      switch (Mode) {
        case dmTanimoto: return Quotient(Sum, Squares[i] + Squares[j] - Sum);
        case dmEuclidean: return std::sqrt(Sum);
        case dmDice: return Quotient(2.0 * Sum, Squares[i] + Squares[j]);
        default: return Sum;
      }
    };
    // Column i below the diagonal first (contiguous), then the mirror by
    // tiles, so neither pass strides through the whole matrix per cell.
    for (size_t i = 0; i + 1 < Objects; ++i) {
      const size_t Count = Objects - i - 1;
      Sums(Cells, Objects, Features, i, Acc.data(), Count);
      double* Column = Result.data() + i * Objects + i + 1;
      for (size_t t = 0; t < Count; ++t) {
        Column[t] = Distance(i, i + 1 + t, Acc[t]);
      }
    }
    constexpr size_t Tile = 32;
    for (size_t c0 = 0; c0 < Objects; c0 += Tile) {
      for (size_t r0 = 0; r0 <= c0; r0 += Tile) {
        for (size_t c = c0; c < std::min(Objects, c0 + Tile); ++c) {
          for (size_t r = r0; r < std::min(c, r0 + Tile); ++r) {
            Result[c * Objects + r] = Result[r * Objects + c];
          }
        }
      }
    }
  }
  // DMat may be Self: everything was computed before the first write.
  if (DMat->OnChange) {
    for (int32_t c = 1; c <= FNRow; ++c) {
      for (int32_t r = 1; r <= FNRow; ++r) {
        DMat->SetElem(c, r, Result[static_cast<size_t>(c - 1) * Objects + static_cast<size_t>(r - 1)]);
      }
    }
  } else {
    DMat->FData.swap(Result);
  }
  return 0;
}

// ---------------------------------------------------------------- resampling

namespace {

/// round(Count · Percent / 100) (ties to even) when 1 ≤ it and Percent ≤ 100.
bool ResampleCount(int32_t Count, double Percent, int32_t& Result) {
  if (!(Percent <= 100.0)) {
    return false;  // also NaN
  }
  const double Rounded = RoundHalfEven(static_cast<double>(Count) * Percent / 100.0);
  if (!(Rounded >= 1.0)) {
    return false;
  }
  Result = static_cast<int32_t>(Rounded);  // 1 … Count, since Percent ≤ 100
  return true;
}

/// Count 1-based indices out of 1 … Available: all in order when InOrder,
/// with repetitions when Repeated, else distinct (uniform partial
/// Fisher–Yates). False when the draw is impossible.
bool DrawIndices(int32_t Available, int32_t Count, bool InOrder, bool Repeated, TIntArray& Indices) {
  Indices.assign(static_cast<size_t>(Count), 0);
  if (InOrder) {
    for (int32_t k = 0; k < Count; ++k) {
      Indices[static_cast<size_t>(k)] = k + 1;
    }
    return true;
  }
  Randomize();
  if (Repeated) {
    for (int32_t& Index : Indices) {
      Index = 1 + Random(Available);
    }
    return true;
  }
  std::vector<int64_t> Drawn;
  if (!arraycore_detail::DrawWithoutRepetition(1, Available, static_cast<size_t>(Count), Drawn)) {
    return false;
  }
  std::transform(Drawn.begin(), Drawn.end(), Indices.begin(), [](int64_t v) { return static_cast<int32_t>(v); });
  return true;
}

}  // namespace

int32_t TMatrix::ResampleExtMat(const TMatrix* SrcMat, double colpct, double rowpct, bool BootStrap,
                                TIntArray& RndColIx, TIntArray& RndRowIx) {
  if (SrcMat == nullptr) {
    return -3;
  }
  if (RndColIx.empty() || RndRowIx.empty()) {
    return -5;
  }
  int32_t nc = 0, nr = 0;
  if (!ResampleCount(SrcMat->FNRow, rowpct, nr)) {
    return -2;
  }
  if (!ResampleCount(SrcMat->FNCol, colpct, nc)) {
    return -1;
  }
  TIntArray Cols, Rows;
  if (!DrawIndices(SrcMat->FNCol, nc, nc == SrcMat->FNCol, false, Cols) ||
      !DrawIndices(SrcMat->FNRow, nr, false, BootStrap, Rows)) {
    return -6;
  }
  // Built apart from Self, which may be SrcMat.
  std::vector<double> Result = NewBuffer(nc, nr);
  for (size_t c = 0; c < Cols.size(); ++c) {
    const auto Src = SrcMat->Column(Cols[c]);
    for (size_t r = 0; r < Rows.size(); ++r) {
      Result[c * Rows.size() + r] = Src[static_cast<size_t>(Rows[r] - 1)];
    }
  }
  FData.swap(Result);
  FNCol = nc;
  FNRow = nr;
  RndColIx.swap(Cols);
  RndRowIx.swap(Rows);
  Changed();
  Resized();
  return 0;
}

// ---------------------------------------------------------------- edge vectors, thresholds

int32_t TMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* Dest) const {
  return EdgeVector(Orient, EdgeOp, TIntArray{}, Dest);
}

int32_t TMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, const TIntArray& EdgeIx, TVector* Dest) const {
  if (Dest == nullptr) {
    return -1;
  }
  const size_t Rows = static_cast<size_t>(FNRow);
  auto CellAt = [this, Rows](int64_t c, int64_t r) {
    return FData[static_cast<size_t>(c) * Rows + static_cast<size_t>(r)];
  };
  // orVertical: one value per row, aggregated across the columns.
  TDoubleArray Values;
  const int32_t Result = arraycore_detail::EdgeVectorCore(FNCol, FNRow, CellAt, Orient == orVertical, EdgeOp,
                                                   std::span<const int32_t>(EdgeIx), 1, Values);
  const auto n = static_cast<int32_t>(Values.size());
  Dest->Resize(n);
  for (int32_t k = 1; k <= n; ++k) {
    Dest->SetElem(k, Values[static_cast<size_t>(k - 1)]);
  }
  return Result;
}

int32_t TMatrix::Dichotomize(double Threshold, TBool2DArray& ResultArray) const {
  TBool2DArray Flags = NewStorage<EVexaMatrixError, TBool2DArray>(*this, {FNCol, FNRow});
  int64_t Count = 0;
  for (int32_t c = 1; c <= FNCol; ++c) {
    const auto Col = Column(c);
    auto& Out = Flags[static_cast<size_t>(c - 1)];
    for (size_t r = 0; r < Col.size(); ++r) {
      const bool Above = Col[r] > Threshold;
      Out[r] = Above;
      Count += Above ? 1 : 0;
    }
  }
  ResultArray.swap(Flags);
  // More than 2³¹ − 1 cells above the threshold cannot be counted in the result.
  return static_cast<int32_t>(std::min<int64_t>(Count, INT32_MAX));
}

}  // namespace vexa
