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
/// The packed panels need a workspace: products whose workspace fits the
/// calling thread's cached buffer take it without allocating; larger ones
/// get theirs through the guarded storage. TProductTeam does both and
/// shares large products among threads.
///
/// @code
/// TMatView A = ColumnsView(a, lda), B = ColumnsView(b, ldb);
/// TProductTeam Products(Threads, M, N, K, [&] { return GuardedBuffer(ProductWorkspace(M, N, K)); });
/// Products.Accumulate(M, N, K, A, B, OutView(c, ldc), false);
/// @endcode

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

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

/// Doubles of the cached workspace each thread keeps for products (1 MiB:
/// the panels of square products up to n = 200 and of thin ones).
inline constexpr size_t kCachedWorkspaceWords = size_t{1} << 17;

/// Lends the calling thread's cached workspace while it lives: Data() is
/// nullptr when Words do not fit it, when it is already lent (a nested
/// product) or when it could not be made. The buffer is made at its first
/// use (not through the guarded storage: it is small and fixed) and freed
/// when the thread ends.
class TCachedWorkspace {
public:
  explicit TCachedWorkspace(size_t Words) noexcept;
  ~TCachedWorkspace();
  TCachedWorkspace(const TCachedWorkspace&) = delete;
  TCachedWorkspace& operator=(const TCachedWorkspace&) = delete;
  double* Data() const noexcept { return FData; }

private:
  double* FData = nullptr;
  bool* FRelease = nullptr;
};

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

/// C(i, j) = Σ_k A(i, k)·B(k, j), each cell the plain sum from +0 (C is
/// not read, so it may be uninitialised storage). Otherwise as
/// ProductAccumulate; K = 0 gives zeros.
void ProductStore(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B, const TOutView& C,
                  double* Work) noexcept;

/// Up to this many multiply-adds (M·N·K) the plain loops are faster than
/// packing (measured: at 8³ the kernel takes 0.2 µs, the loops 0.25 µs; at
/// 4³ 0.11 against 0.035); callers take their direct path then.
inline constexpr uint64_t kSmallProduct = 7 * 7 * 7;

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

// ---------------------------------------------------------------- threads

/// Multiply-adds from which a product (or a triangular solve) is shared
/// among the members of a team.
inline constexpr uint64_t kShareWork = uint64_t{1} << 21;

/// The default number of threads of the routines that take one: the
/// processors less one, at least 1 (as TMatrix::Square).
int32_t DefaultThreadCount() noexcept;

/// A team of threads for one call of a routine: the calling thread (member
/// 0) and up to Threads − 1 helpers, started at the first Run that has work
/// for more than one member and joined when the team goes. Run hands out the
/// parts 0 … Parts − 1, each to one member, and returns when all are done;
/// Task(Part, Member) must only write what belongs to its part, touch no
/// global and fire no event. A helper that cannot be started leaves its
/// share to the others.
class TKernelTeam {
public:
  explicit TKernelTeam(int32_t Threads);
  ~TKernelTeam();
  TKernelTeam(const TKernelTeam&) = delete;
  TKernelTeam& operator=(const TKernelTeam&) = delete;

  /// Members that may run parts (helpers asked for, plus the calling thread).
  size_t Members() const noexcept { return FMembers; }
  void Run(size_t Parts, const std::function<void(size_t Part, size_t Member)>& Task);

private:
  struct TState;
  void Start();
  size_t FMembers;
  std::unique_ptr<TState> FState;
};

/// Products for one routine call, spread over a team: each member packs into
/// its own workspace, made before any product for products up to MaxM ×
/// MaxN × MaxK (member 0 takes the thread's cached one when it fits). A
/// product large enough to share is cut into blocks of whole register blocks
/// of C (columns, or rows when C is narrow), each computed by one member, so
/// every cell is the same whatever the number of members.
class TProductTeam {
public:
  /// Allocate() returns a std::vector<double> of ProductWorkspace(MaxM,
  /// MaxN, MaxK) doubles from the guarded storage (raising the caller's
  /// memory error when refused, or returning an empty one: see Ready).
  /// Products too small to share get one member whatever Threads says.
  template <class TAllocate>
  TProductTeam(int32_t Threads, size_t MaxM, size_t MaxN, size_t MaxK, TAllocate&& Allocate)
      : FTeam(static_cast<uint64_t>(MaxM) * MaxN * MaxK < kShareWork ? 1 : Threads),
        FCached(ProductWorkspace(MaxM, MaxN, MaxK)) {
    const size_t Words = ProductWorkspace(MaxM, MaxN, MaxK);
    FWork.resize(FTeam.Members());
    FOwn.reserve(FWork.size());
    for (size_t m = 0; m < FWork.size(); ++m) {
      if (m == 0 && FCached.Data() != nullptr) {
        FWork[0] = FCached.Data();
        continue;
      }
      FOwn.push_back(Allocate());
      FReady = FReady && FOwn.back().size() >= Words;
      FWork[m] = FOwn.back().data();
    }
  }

  /// False when a member's workspace could not be had (Allocate returned
  /// fewer doubles than asked for).
  bool Ready() const noexcept { return FReady; }
  TKernelTeam& Team() noexcept { return FTeam; }
  /// The workspace of Member (for products a caller hands out itself).
  double* Workspace(size_t Member) noexcept { return FWork[Member]; }
  /// C ± A·B as ProductAccumulate.
  void Accumulate(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B, const TOutView& C,
                  bool Subtract);
  /// C = A·B as ProductStore.
  void Store(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B, const TOutView& C);

private:
  void Share(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B, const TOutView& C,
             bool Subtract, bool Fresh);
  TKernelTeam FTeam;
  TCachedWorkspace FCached;
  std::vector<std::vector<double>> FOwn;
  std::vector<double*> FWork;
  bool FReady = true;
};

// ---------------------------------------------------------------- inversion

/// Inverts the n × n column-major Cells into Inverse (n × n, zero on entry)
/// as InvertArray does, with NThreads threads (below 1 counts as 1): 0, or
/// InvertArray's failure codes; Cells are never changed.
int32_t InvertColumnMajor(size_t n, const double* Cells, double* Inverse, int32_t NThreads);

/// Determinant of the n × n column-major Cells as Determinant does (0 for
/// n = 0); the same bits.
double DeterminantColumnMajor(size_t n, const double* Cells);

}  // namespace vexa::arraycore_detail
