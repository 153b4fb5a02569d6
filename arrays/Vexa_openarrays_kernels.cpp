// The dense product kernel (arrays/internal/Vexa_kernels.h): packing of the
// operands into panels, the micro-kernels per instruction set and their
// run-time choice.
//
// Each micro-kernel holds an MR × NR block of C in registers, loads it from
// C at the start of a k panel and stores it back at its end; inside, every
// step k multiplies one packed column of A (MR values) by one packed row of
// B (NR values) and adds (or subtracts) the products, with a separate
// multiplication and addition, so each cell follows the plain loop's order.

#include "arrays/internal/Vexa_kernels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VEXA_KERNELS_X86 1
#endif

namespace vexa::arraycore_detail {

namespace {

// Panel sizes: a KC × NC panel of B and an MC × KC panel of A are packed.
// The A panel (192 × 256 doubles, 384 KiB) stays in the level-2 cache, a
// micro-panel of B (256 × NR) in the level-1 cache.
constexpr size_t KC = 256;
constexpr size_t MC = 192;
constexpr size_t NC = 2040;
// The largest register block of any path, for the size of the workspace.
constexpr size_t MaxMR = 16;
constexpr size_t MaxNR = 12;

size_t RoundUp(size_t x, size_t m) noexcept { return (x + m - 1) / m * m; }

// ---------------------------------------------------------------- micro-kernels

/// The portable micro-kernel, 4 × 4, plain scalar code.
template <bool Sub>
void MicroPortable(size_t kc, const double* __restrict Ap, const double* __restrict Bp,
                   double* const* C) noexcept {
  constexpr size_t MR = 4, NR = 4;
  double Acc[NR][MR];
  for (size_t j = 0; j < NR; ++j) {
    for (size_t i = 0; i < MR; ++i) {
      Acc[j][i] = C[j][i];
    }
  }
  for (size_t k = 0; k < kc; ++k) {
    const double* a = Ap + k * MR;
    const double* b = Bp + k * NR;
    for (size_t j = 0; j < NR; ++j) {
      for (size_t i = 0; i < MR; ++i) {
        const double Product = a[i] * b[j];
        if constexpr (Sub) {
          Acc[j][i] = Acc[j][i] - Product;
        } else {
          Acc[j][i] = Acc[j][i] + Product;
        }
      }
    }
  }
  for (size_t j = 0; j < NR; ++j) {
    for (size_t i = 0; i < MR; ++i) {
      C[j][i] = Acc[j][i];
    }
  }
}

#ifdef VEXA_KERNELS_X86

/// SSE2, 4 × 4: eight two-lane accumulators.
template <bool Sub>
__attribute__((target("sse2"))) void MicroSSE2(size_t kc, const double* __restrict Ap,
                                               const double* __restrict Bp,
                                               double* const* C) noexcept {
  constexpr size_t MR = 4, NR = 4;
  __m128d c00 = _mm_loadu_pd(C[0]), c10 = _mm_loadu_pd(C[0] + 2);
  __m128d c01 = _mm_loadu_pd(C[1]), c11 = _mm_loadu_pd(C[1] + 2);
  __m128d c02 = _mm_loadu_pd(C[2]), c12 = _mm_loadu_pd(C[2] + 2);
  __m128d c03 = _mm_loadu_pd(C[3]), c13 = _mm_loadu_pd(C[3] + 2);
  for (size_t k = 0; k < kc; ++k) {
    const __m128d a0 = _mm_loadu_pd(Ap + k * MR);
    const __m128d a1 = _mm_loadu_pd(Ap + k * MR + 2);
    const double* b = Bp + k * NR;
    auto Step = [](__m128d& c, __m128d a, __m128d bb) {
      if constexpr (Sub) {
        c = _mm_sub_pd(c, _mm_mul_pd(a, bb));
      } else {
        c = _mm_add_pd(c, _mm_mul_pd(a, bb));
      }
    };
    __m128d bb = _mm_set1_pd(b[0]);
    Step(c00, a0, bb);
    Step(c10, a1, bb);
    bb = _mm_set1_pd(b[1]);
    Step(c01, a0, bb);
    Step(c11, a1, bb);
    bb = _mm_set1_pd(b[2]);
    Step(c02, a0, bb);
    Step(c12, a1, bb);
    bb = _mm_set1_pd(b[3]);
    Step(c03, a0, bb);
    Step(c13, a1, bb);
  }
  _mm_storeu_pd(C[0], c00);
  _mm_storeu_pd(C[0] + 2, c10);
  _mm_storeu_pd(C[1], c01);
  _mm_storeu_pd(C[1] + 2, c11);
  _mm_storeu_pd(C[2], c02);
  _mm_storeu_pd(C[2] + 2, c12);
  _mm_storeu_pd(C[3], c03);
  _mm_storeu_pd(C[3] + 2, c13);
}

// The wider kernels keep an RV × NR block of vectors in registers (the
// arrays are indexed by constants only once the loops are unrolled). A
// block may be cut: rows past mr are masked off when C is read and written
// (the packed A holds zeros there), and columns past the valid ones point at
// a scratch tile. With Fresh the block starts from +0 instead of C (the
// first k panel of a product into uninitialised storage; 0 + p is what the
// plain loop's first step computes).

/// AVX2: RV four-lane vectors of rows × NR columns, A packed 8 rows wide and
/// B 6 columns wide.
template <size_t RV, size_t NR, bool Sub>
__attribute__((target("avx2"))) void MicroAVX2(size_t kc, const double* __restrict Ap,
                                               const double* __restrict Bp, double* const* C,
                                               size_t mr, bool Fresh) noexcept {
  constexpr size_t PMR = 8, PNR = 6;
  __m256i Mask[RV];
#pragma GCC unroll 2
  for (size_t v = 0; v < RV; ++v) {
    const auto Rows = static_cast<int64_t>(std::min<size_t>(4, mr > 4 * v ? mr - 4 * v : 0));
    Mask[v] = _mm256_cmpgt_epi64(_mm256_set1_epi64x(Rows), _mm256_setr_epi64x(0, 1, 2, 3));
  }
  __m256d c[NR][RV];
#pragma GCC unroll 6
  for (size_t j = 0; j < NR; ++j) {
#pragma GCC unroll 2
    for (size_t v = 0; v < RV; ++v) {
      c[j][v] = Fresh ? _mm256_setzero_pd() : _mm256_maskload_pd(C[j] + 4 * v, Mask[v]);
    }
  }
  for (size_t k = 0; k < kc; ++k) {
    __m256d a[RV];
#pragma GCC unroll 2
    for (size_t v = 0; v < RV; ++v) {
      a[v] = _mm256_loadu_pd(Ap + k * PMR + 4 * v);
    }
#pragma GCC unroll 6
    for (size_t j = 0; j < NR; ++j) {
      const __m256d b = _mm256_broadcast_sd(Bp + k * PNR + j);
#pragma GCC unroll 2
      for (size_t v = 0; v < RV; ++v) {
        c[j][v] = Sub ? _mm256_sub_pd(c[j][v], _mm256_mul_pd(a[v], b))
                      : _mm256_add_pd(c[j][v], _mm256_mul_pd(a[v], b));
      }
    }
  }
#pragma GCC unroll 6
  for (size_t j = 0; j < NR; ++j) {
#pragma GCC unroll 2
    for (size_t v = 0; v < RV; ++v) {
      _mm256_maskstore_pd(C[j] + 4 * v, Mask[v], c[j][v]);
    }
  }
}

/// AVX-512F: RV eight-lane vectors of rows × NR columns, A packed 16 rows
/// wide and B 12 columns wide (24 accumulators for the full block).
template <size_t RV, size_t NR, bool Sub>
__attribute__((target("avx512f"))) void MicroAVX512(size_t kc, const double* __restrict Ap,
                                                    const double* __restrict Bp, double* const* C,
                                                    size_t mr, bool Fresh) noexcept {
  constexpr size_t PMR = 16, PNR = 12;
  __mmask8 Mask[RV];
#pragma GCC unroll 2
  for (size_t v = 0; v < RV; ++v) {
    const size_t Rows = std::min<size_t>(8, mr > 8 * v ? mr - 8 * v : 0);
    Mask[v] = static_cast<__mmask8>((1u << Rows) - 1u);
  }
  __m512d c[NR][RV];
#pragma GCC unroll 12
  for (size_t j = 0; j < NR; ++j) {
#pragma GCC unroll 2
    for (size_t v = 0; v < RV; ++v) {
      c[j][v] = Fresh ? _mm512_setzero_pd() : _mm512_maskz_loadu_pd(Mask[v], C[j] + 8 * v);
    }
  }
  for (size_t k = 0; k < kc; ++k) {
    __m512d a[RV];
#pragma GCC unroll 2
    for (size_t v = 0; v < RV; ++v) {
      a[v] = _mm512_loadu_pd(Ap + k * PMR + 8 * v);
    }
#pragma GCC unroll 12
    for (size_t j = 0; j < NR; ++j) {
      const __m512d b = _mm512_set1_pd(Bp[k * PNR + j]);
#pragma GCC unroll 2
      for (size_t v = 0; v < RV; ++v) {
        c[j][v] = Sub ? _mm512_sub_pd(c[j][v], _mm512_mul_pd(a[v], b))
                      : _mm512_add_pd(c[j][v], _mm512_mul_pd(a[v], b));
      }
    }
  }
#pragma GCC unroll 12
  for (size_t j = 0; j < NR; ++j) {
#pragma GCC unroll 2
    for (size_t v = 0; v < RV; ++v) {
      _mm512_mask_storeu_pd(C[j] + 8 * v, Mask[v], c[j][v]);
    }
  }
}

#endif  // VEXA_KERNELS_X86

// ---------------------------------------------------------------- packing

/// Element (r, c) of an operand.
inline double At(const TMatView& V, size_t r, size_t c) noexcept {
  return V.Transposed ? V.Col(r)[V.Offset + c * V.Stride] : V.Col(c)[V.Offset + r * V.Stride];
}

/// Packs rows i0 … i0 + mc − 1, columns k0 … k0 + kc − 1 of A into
/// micro-panels of MR rows: panel p at Ap + p·MR·kc, step k holding MR
/// values; rows past mc are zero.
template <size_t MR>
void PackA(const TMatView& A, size_t i0, size_t mc, size_t k0, size_t kc, double* Ap) noexcept {
  for (size_t ip = 0; ip < mc; ip += MR) {
    const size_t mr = std::min(MR, mc - ip);
    double* Panel = Ap + ip * kc;
    if (!A.Transposed && A.Stride == 1) {
      // Columns of A are contiguous: MR values of column k per step.
      for (size_t k = 0; k < kc; ++k) {
        const double* Src = A.Col(k0 + k) + A.Offset + i0 + ip;
        double* Dst = Panel + k * MR;
        for (size_t i = 0; i < mr; ++i) {
          Dst[i] = Src[i];
        }
        for (size_t i = mr; i < MR; ++i) {
          Dst[i] = 0.0;
        }
      }
    } else if (A.Transposed) {
      // Row i of A is column i of the stored block: walk each one once.
      for (size_t i = 0; i < mr; ++i) {
        const double* Src = A.Col(i0 + ip + i) + A.Offset + k0 * A.Stride;
        for (size_t k = 0; k < kc; ++k) {
          Panel[k * MR + i] = Src[k * A.Stride];
        }
      }
      for (size_t i = mr; i < MR; ++i) {
        for (size_t k = 0; k < kc; ++k) {
          Panel[k * MR + i] = 0.0;
        }
      }
    } else {
      for (size_t k = 0; k < kc; ++k) {
        for (size_t i = 0; i < MR; ++i) {
          Panel[k * MR + i] = i < mr ? At(A, i0 + ip + i, k0 + k) : 0.0;
        }
      }
    }
  }
}

/// Packs rows k0 … k0 + kc − 1, columns j0 … j0 + nc − 1 of B into
/// micro-panels of NR columns: panel p at Bp + p·NR·kc, step k holding NR
/// values; columns past nc are zero.
template <size_t NR>
void PackB(const TMatView& B, size_t k0, size_t kc, size_t j0, size_t nc, double* Bp) noexcept {
  for (size_t jp = 0; jp < nc; jp += NR) {
    const size_t nr = std::min(NR, nc - jp);
    double* Panel = Bp + jp * kc;
    if (!B.Transposed) {
      for (size_t j = 0; j < nr; ++j) {
        const double* Src = B.Col(j0 + jp + j) + B.Offset + k0 * B.Stride;
        for (size_t k = 0; k < kc; ++k) {
          Panel[k * NR + j] = Src[k * B.Stride];
        }
      }
    } else {
      for (size_t k = 0; k < kc; ++k) {
        const double* Src = B.Col(k0 + k) + B.Offset;
        for (size_t j = 0; j < nr; ++j) {
          Panel[k * NR + j] = Src[(j0 + jp + j) * B.Stride];
        }
      }
    }
    for (size_t j = nr; j < NR; ++j) {
      for (size_t k = 0; k < kc; ++k) {
        Panel[k * NR + j] = 0.0;
      }
    }
  }
}

// ---------------------------------------------------------------- driver

/// A micro-kernel on a block of mr valid rows (C[j] for the block's columns;
/// columns past the valid ones point at scratch), from +0 when Fresh.
using TMicro = void (*)(size_t kc, const double* Ap, const double* Bp, double* const* C, size_t mr,
                        bool Fresh) noexcept;
using TFullMicro = void (*)(size_t, const double*, const double*, double* const*) noexcept;

/// A full-block kernel (the portable and SSE2 ones) on a block that may be
/// cut or fresh: through a copy of the valid rows, zero for a fresh block.
template <TFullMicro Full, size_t MR, size_t NR>
void ThroughTile(size_t kc, const double* Ap, const double* Bp, double* const* C, size_t mr,
                 bool Fresh) noexcept {
  if (mr == MR && !Fresh) {
    Full(kc, Ap, Bp, C);
    return;
  }
  std::array<double, MR * NR> Tile{};
  std::array<double*, NR> T{};
  for (size_t j = 0; j < NR; ++j) {
    T[j] = Tile.data() + j * MR;
    if (!Fresh) {
      std::memcpy(T[j], C[j], mr * sizeof(double));
    }
  }
  Full(kc, Ap, Bp, T.data());
  for (size_t j = 0; j < NR; ++j) {
    std::memcpy(C[j], T[j], mr * sizeof(double));
  }
}

/// The instruction set of a product: packing widths and the kernel for a
/// block of mr rows and nr columns.
struct TPortablePath {
  static constexpr size_t MR = 4, NR = 4;
  static TMicro Pick(size_t, size_t, bool Sub) noexcept {
    return Sub ? ThroughTile<MicroPortable<true>, 4, 4> : ThroughTile<MicroPortable<false>, 4, 4>;
  }
};

#ifdef VEXA_KERNELS_X86
struct TSSE2Path {
  static constexpr size_t MR = 4, NR = 4;
  static TMicro Pick(size_t, size_t, bool Sub) noexcept {
    return Sub ? ThroughTile<MicroSSE2<true>, 4, 4> : ThroughTile<MicroSSE2<false>, 4, 4>;
  }
};

// The wide paths pick, by [row vectors][column class][subtract], the
// narrowest kernel that holds the block.
template <size_t RV, size_t NR, bool Sub>
struct TAVX2Kernel {
  static void Run(size_t kc, const double* Ap, const double* Bp, double* const* C, size_t mr,
                  bool Fresh) noexcept {
    MicroAVX2<RV, NR, Sub>(kc, Ap, Bp, C, mr, Fresh);
  }
};
template <size_t RV, size_t NR, bool Sub>
struct TAVX512Kernel {
  static void Run(size_t kc, const double* Ap, const double* Bp, double* const* C, size_t mr,
                  bool Fresh) noexcept {
    MicroAVX512<RV, NR, Sub>(kc, Ap, Bp, C, mr, Fresh);
  }
};

struct TAVX2Path {
  static constexpr size_t MR = 8, NR = 6;
  static TMicro Pick(size_t mr, size_t nr, bool Sub) noexcept {
    static constexpr TMicro Table[2][3][2] = {
        {{TAVX2Kernel<1, 2, false>::Run, TAVX2Kernel<1, 2, true>::Run},
         {TAVX2Kernel<1, 4, false>::Run, TAVX2Kernel<1, 4, true>::Run},
         {TAVX2Kernel<1, 6, false>::Run, TAVX2Kernel<1, 6, true>::Run}},
        {{TAVX2Kernel<2, 2, false>::Run, TAVX2Kernel<2, 2, true>::Run},
         {TAVX2Kernel<2, 4, false>::Run, TAVX2Kernel<2, 4, true>::Run},
         {TAVX2Kernel<2, 6, false>::Run, TAVX2Kernel<2, 6, true>::Run}}};
    return Table[mr > 4][nr <= 2 ? 0 : nr <= 4 ? 1 : 2][Sub];
  }
};

struct TAVX512Path {
  static constexpr size_t MR = 16, NR = 12;
  static TMicro Pick(size_t mr, size_t nr, bool Sub) noexcept {
    static constexpr TMicro Table[2][3][2] = {
        {{TAVX512Kernel<1, 4, false>::Run, TAVX512Kernel<1, 4, true>::Run},
         {TAVX512Kernel<1, 8, false>::Run, TAVX512Kernel<1, 8, true>::Run},
         {TAVX512Kernel<1, 12, false>::Run, TAVX512Kernel<1, 12, true>::Run}},
        {{TAVX512Kernel<2, 4, false>::Run, TAVX512Kernel<2, 4, true>::Run},
         {TAVX512Kernel<2, 8, false>::Run, TAVX512Kernel<2, 8, true>::Run},
         {TAVX512Kernel<2, 12, false>::Run, TAVX512Kernel<2, 12, true>::Run}}};
    return Table[mr > 8][nr <= 4 ? 0 : nr <= 8 ? 1 : 2][Sub];
  }
};
#endif

/// What one call of the driver does.
struct TProductJob {
  size_t M, N, K;
  const TMatView* A;
  const TMatView* B;
  const TOutView* C;
  bool Subtract;
  bool Fresh;          ///< C is not read: every cell starts from +0
  int64_t UpperShift;  ///< kAllCells, or only the cells i ≤ j + UpperShift are needed
};

template <class TPath>
void Drive(const TProductJob& Job, double* Work) noexcept {
  constexpr size_t MR = TPath::MR, NR = TPath::NR;
  const size_t M = Job.M, N = Job.N, K = Job.K;
  const TMatView& A = *Job.A;
  const TMatView& B = *Job.B;
  const TOutView& C = *Job.C;
  double* Ap = Work;
  double* Bp = Work + RoundUp(std::min(M, MC), MaxMR) * std::min(K, KC);
  // Where the columns of a block past the valid ones write (never read back).
  alignas(64) std::array<double, MaxMR> Scratch{};
  const bool Triangle = Job.UpperShift != kAllCells;
  // Whether the tile with rows from i and columns up to jLast holds a cell
  // with i ≤ j + UpperShift.
  auto Needed = [&](size_t i, size_t jLast) {
    return !Triangle || static_cast<int64_t>(i) <= static_cast<int64_t>(jLast) + Job.UpperShift;
  };
  for (size_t jc = 0; jc < N; jc += NC) {
    const size_t nc = std::min(NC, N - jc);
    for (size_t pc = 0; pc < K; pc += KC) {
      const size_t kc = std::min(KC, K - pc);
      const bool Fresh = Job.Fresh && pc == 0;
      PackB<NR>(B, pc, kc, jc, nc, Bp);
      for (size_t ic = 0; ic < M; ic += MC) {
        const size_t mc = std::min(MC, M - ic);
        if (!Needed(ic, jc + nc - 1)) {
          continue;
        }
        PackA<MR>(A, ic, mc, pc, kc, Ap);
        for (size_t jr = 0; jr < nc; jr += NR) {
          const size_t nr = std::min(NR, nc - jr);
          std::array<double*, NR> Cols{};
          for (size_t j = 0; j < NR; ++j) {
            Cols[j] = j < nr ? C.Col(jc + jr + j) + ic : Scratch.data();
          }
          const double* PanelB = Bp + jr * kc;
          for (size_t ir = 0; ir < mc; ir += MR) {
            const size_t mr = std::min(MR, mc - ir);
            if (!Needed(ic + ir, jc + jr + nr - 1)) {
              continue;
            }
            std::array<double*, NR> At{};
            for (size_t j = 0; j < NR; ++j) {
              At[j] = j < nr ? Cols[j] + ir : Scratch.data();
            }
            TPath::Pick(mr, nr, Job.Subtract)(kc, Ap + ir * kc, PanelB, At.data(), mr, Fresh);
          }
        }
      }
    }
  }
}

void Run(const TProductJob& Job, double* Work) noexcept {
  switch (KernelPath()) {
#ifdef VEXA_KERNELS_X86
    case kpAVX512:
      Drive<TAVX512Path>(Job, Work);
      return;
    case kpAVX2:
      Drive<TAVX2Path>(Job, Work);
      return;
    case kpSSE2:
      Drive<TSSE2Path>(Job, Work);
      return;
#endif
    default:
      Drive<TPortablePath>(Job, Work);
      return;
  }
}

std::atomic<uint8_t>& PathInUse() noexcept {
  static std::atomic<uint8_t> Path{static_cast<uint8_t>(BestKernelPath())};
  return Path;
}

}  // namespace

TCachedWorkspace::TCachedWorkspace(size_t Words) noexcept {
  struct TCache {
    std::unique_ptr<double[]> Buffer;
    bool Lent = false;
  };
  thread_local TCache Cache;
  if (Words > kCachedWorkspaceWords || Cache.Lent) {
    return;
  }
  if (!Cache.Buffer) {
    Cache.Buffer.reset(new (std::nothrow) double[kCachedWorkspaceWords]);
    if (!Cache.Buffer) {
      return;
    }
  }
  Cache.Lent = true;
  FData = Cache.Buffer.get();
  FRelease = &Cache.Lent;
}

TCachedWorkspace::~TCachedWorkspace() {
  if (FRelease != nullptr) {
    *FRelease = false;
  }
}

TKernelPath BestKernelPath() noexcept {
#ifdef VEXA_KERNELS_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) {
    return kpAVX512;
  }
  if (__builtin_cpu_supports("avx2")) {
    return kpAVX2;
  }
  return kpSSE2;
#else
  return kpPortable;
#endif
}

TKernelPath KernelPath() noexcept { return static_cast<TKernelPath>(PathInUse().load()); }

bool SetKernelPath(TKernelPath Path) noexcept {
  if (Path > BestKernelPath()) {
    return false;
  }
  PathInUse().store(static_cast<uint8_t>(Path));
  return true;
}

size_t ProductWorkspace(size_t M, size_t N, size_t K) noexcept {
  const size_t kc = std::max<size_t>(std::min(K, KC), 1);
  return RoundUp(std::min(M, MC), MaxMR) * kc + kc * RoundUp(std::min(N, NC), MaxNR) + 1;
}

void ProductAccumulate(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B,
                       const TOutView& C, bool Subtract, double* Work,
                       int64_t UpperShift) noexcept {
  if (M == 0 || N == 0 || K == 0) {
    return;
  }
  Run({M, N, K, &A, &B, &C, Subtract, false, UpperShift}, Work);
}

void ProductStore(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B, const TOutView& C,
                  double* Work) noexcept {
  if (M == 0 || N == 0) {
    return;
  }
  if (K == 0) {
    for (size_t j = 0; j < N; ++j) {
      std::fill(C.Col(j), C.Col(j) + M, 0.0);
    }
    return;
  }
  Run({M, N, K, &A, &B, &C, false, true, kAllCells}, Work);
}

}  // namespace vexa::arraycore_detail
