#pragma once
/// @file
/// Internal (not installed): the dense product kernel of the array routines
/// and the matrices, C ± A·B on blocks of doubles.
///
/// Every cell of C is updated as the plain loop over k = 0, 1, … K − 1 does
/// it: c ← c + a(i,k)·b(k,j) (or c ← c − a(i,k)·b(k,j)), one product and one
/// addition per step, in increasing k, on the value C held before the call.
/// No fused multiply-add and no reassociation, so the result is bit for bit
/// the one of the textbook triple loop, whatever the sizes, the blocking and
/// the instruction set.
///
/// How: the operands are cut into panels (KC values of k, MC rows of A, NC
/// columns of B) and packed into contiguous buffers; a micro-kernel keeps an
/// MR × NR block of C in vector registers, loaded at the start of each k
/// panel and stored at its end, so each cell still sees its k in order.
/// The micro-kernel is chosen at run time (AVX-512F, AVX2, SSE2, portable)
/// with __builtin_cpu_supports; the library itself is built for plain x86-64.
///
/// @code
/// TMatView A = ColumnsView(a, lda), B = ColumnsView(b, ldb);
/// std::vector<double> Work(ProductWorkspace(M, N, K));   // through the guarded storage
/// ProductAccumulate(M, N, K, A, B, OutView(c, ldc), false, Work.data());
/// @endcode

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vexa::arraycore_detail {

/// Read access to a matrix operand whose columns are stored contiguously
/// (or with a fixed stride). Element (r, c) of the operand is
///   Col(c)[Offset + r·Stride]            (not transposed)
///   Col(r)[Offset + c·Stride]            (Transposed)
/// where Col(x) is Cols[x] when Cols is set, Base + x·Ld otherwise.
struct TMatView {
  const double* const* Cols = nullptr;
  const double* Base = nullptr;
  size_t Ld = 0;
  size_t Offset = 0;
  size_t Stride = 1;
  bool Transposed = false;

  const double* Col(size_t x) const noexcept { return Cols != nullptr ? Cols[x] : Base + x * Ld; }
};

/// Write access to C: row i of column j at Col(j)[Offset + i], Col(j) being
/// Cols[j] or Base + j·Ld.
struct TOutView {
  double* const* Cols = nullptr;
  double* Base = nullptr;
  size_t Ld = 0;
  size_t Offset = 0;

  double* Col(size_t j) const noexcept { return (Cols != nullptr ? Cols[j] : Base + j * Ld) + Offset; }
};

/// A column-major block: column c at Base + c·Ld.
inline TMatView ColumnsView(const double* Base, size_t Ld) {
  TMatView V;
  V.Base = Base;
  V.Ld = Ld;
  return V;
}
/// Nested columns (an array's [column][row] layout): column c at Cols[c].
inline TMatView ColumnsView(const double* const* Cols) {
  TMatView V;
  V.Cols = Cols;
  return V;
}
/// The transpose of a column-major block.
inline TMatView TransposedView(const double* Base, size_t Ld) {
  TMatView V = ColumnsView(Base, Ld);
  V.Transposed = true;
  return V;
}
inline TOutView OutView(double* Base, size_t Ld) {
  TOutView V;
  V.Base = Base;
  V.Ld = Ld;
  return V;
}
inline TOutView OutView(double* const* Cols) {
  TOutView V;
  V.Cols = Cols;
  return V;
}

/// The instruction sets of the micro-kernel.
enum TKernelPath : uint8_t { kpPortable, kpSSE2, kpAVX2, kpAVX512 };

/// The best path this processor runs.
TKernelPath BestKernelPath() noexcept;
/// The path in use (the best one unless forced).
TKernelPath KernelPath() noexcept;
/// Forces a path (tests, benchmarks); false, and nothing changes, when the
/// processor cannot run it. Not meant to be switched while products run.
bool SetKernelPath(TKernelPath Path) noexcept;

/// Doubles of working storage ProductAccumulate needs for these sizes (at
/// least 1). The caller gets it through the guarded storage, so a refused
/// buffer fails before anything is written.
size_t ProductWorkspace(size_t M, size_t N, size_t K) noexcept;

/// No restriction to a triangle (see ProductAccumulate).
inline constexpr int64_t kAllCells = std::numeric_limits<int64_t>::max();

/// C(i, j) ← C(i, j) ± Σ_k A(i, k)·B(k, j) for i < M, j < N, k in increasing
/// order (see the top of this file). A is M × K, B is K × N, C must not
/// overlap A or B. With UpperShift ≠ kAllCells only the cells with
/// i ≤ j + UpperShift are guaranteed (blocks entirely below are skipped; the
/// others are computed whole). Work holds ProductWorkspace(M, N, K) doubles.
void ProductAccumulate(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B,
                       const TOutView& C, bool Subtract, double* Work,
                       int64_t UpperShift = kAllCells) noexcept;

/// Up to this many multiply-adds (M·N·K) the plain loops are faster than
/// packing; callers take their direct path then.
inline constexpr uint64_t kSmallProduct = 20 * 20 * 20;

/// True when M·N·K is small or a dimension is too thin for the blocked
/// kernel to pay off.
inline bool UseDirectProduct(size_t M, size_t N, size_t K) noexcept {
  if (M < 4 || N < 2 || K < 2) {
    return true;
  }
  if (N > kSmallProduct || K > kSmallProduct) {
    return false;
  }
  const uint64_t NK = static_cast<uint64_t>(N) * K;
  return NK <= kSmallProduct && M <= kSmallProduct / NK;
}

}  // namespace vexa::arraycore_detail
