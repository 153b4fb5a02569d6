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

// The wider kernels name their accumulators through a macro per column, so
// that they stay in registers at every optimisation level.
#define VEXA_ACC_DECL2(V, LOAD, j, L)      \
  V c0##j = LOAD(C[j]);                    \
  V c1##j = LOAD(C[j] + (L));
#define VEXA_ACC_STEP2(SET1, OP, MUL, j)   \
  {                                        \
    const auto bb = SET1(b[j]);            \
    c0##j = OP(c0##j, MUL(a0, bb));        \
    c1##j = OP(c1##j, MUL(a1, bb));        \
  }
#define VEXA_ACC_STORE2(STORE, j, L)       \
  STORE(C[j], c0##j);                      \
  STORE(C[j] + (L), c1##j);

/// AVX2, 8 × 6: twelve four-lane accumulators.
template <bool Sub>
__attribute__((target("avx2"))) void MicroAVX2(size_t kc, const double* __restrict Ap,
                                               const double* __restrict Bp,
                                               double* const* C) noexcept {
  constexpr size_t MR = 8, NR = 6;
  VEXA_ACC_DECL2(__m256d, _mm256_loadu_pd, 0, 4)
  VEXA_ACC_DECL2(__m256d, _mm256_loadu_pd, 1, 4)
  VEXA_ACC_DECL2(__m256d, _mm256_loadu_pd, 2, 4)
  VEXA_ACC_DECL2(__m256d, _mm256_loadu_pd, 3, 4)
  VEXA_ACC_DECL2(__m256d, _mm256_loadu_pd, 4, 4)
  VEXA_ACC_DECL2(__m256d, _mm256_loadu_pd, 5, 4)
  for (size_t k = 0; k < kc; ++k) {
    const __m256d a0 = _mm256_loadu_pd(Ap + k * MR);
    const __m256d a1 = _mm256_loadu_pd(Ap + k * MR + 4);
    const double* b = Bp + k * NR;
    if constexpr (Sub) {
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_sub_pd, _mm256_mul_pd, 0)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_sub_pd, _mm256_mul_pd, 1)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_sub_pd, _mm256_mul_pd, 2)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_sub_pd, _mm256_mul_pd, 3)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_sub_pd, _mm256_mul_pd, 4)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_sub_pd, _mm256_mul_pd, 5)
    } else {
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, 0)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, 1)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, 2)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, 3)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, 4)
      VEXA_ACC_STEP2(_mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd, 5)
    }
  }
  VEXA_ACC_STORE2(_mm256_storeu_pd, 0, 4)
  VEXA_ACC_STORE2(_mm256_storeu_pd, 1, 4)
  VEXA_ACC_STORE2(_mm256_storeu_pd, 2, 4)
  VEXA_ACC_STORE2(_mm256_storeu_pd, 3, 4)
  VEXA_ACC_STORE2(_mm256_storeu_pd, 4, 4)
  VEXA_ACC_STORE2(_mm256_storeu_pd, 5, 4)
}

/// AVX-512F, 16 × 12: twenty-four eight-lane accumulators.
template <bool Sub>
__attribute__((target("avx512f"))) void MicroAVX512(size_t kc, const double* __restrict Ap,
                                                    const double* __restrict Bp,
                                                    double* const* C) noexcept {
  constexpr size_t MR = 16, NR = 12;
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 0, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 1, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 2, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 3, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 4, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 5, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 6, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 7, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 8, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 9, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 10, 8)
  VEXA_ACC_DECL2(__m512d, _mm512_loadu_pd, 11, 8)
  for (size_t k = 0; k < kc; ++k) {
    const __m512d a0 = _mm512_loadu_pd(Ap + k * MR);
    const __m512d a1 = _mm512_loadu_pd(Ap + k * MR + 8);
    const double* b = Bp + k * NR;
    if constexpr (Sub) {
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 0)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 1)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 2)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 3)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 4)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 5)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 6)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 7)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 8)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 9)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 10)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_sub_pd, _mm512_mul_pd, 11)
    } else {
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 0)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 1)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 2)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 3)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 4)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 5)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 6)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 7)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 8)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 9)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 10)
      VEXA_ACC_STEP2(_mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd, 11)
    }
  }
  VEXA_ACC_STORE2(_mm512_storeu_pd, 0, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 1, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 2, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 3, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 4, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 5, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 6, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 7, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 8, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 9, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 10, 8)
  VEXA_ACC_STORE2(_mm512_storeu_pd, 11, 8)
}

#undef VEXA_ACC_DECL2
#undef VEXA_ACC_STEP2
#undef VEXA_ACC_STORE2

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

using TMicro = void (*)(size_t, const double*, const double*, double* const*) noexcept;

template <size_t MR, size_t NR>
void Drive(size_t M, size_t N, size_t K, const TMatView& A, const TMatView& B, const TOutView& C,
           TMicro Micro, double* Work, int64_t UpperShift) noexcept {
  double* Ap = Work;
  double* Bp = Work + RoundUp(std::min(M, MC), MaxMR) * std::min(K, KC);
  const bool Triangle = UpperShift != kAllCells;
  // Whether the tile with rows from i and columns up to jLast holds a cell
  // with i ≤ j + UpperShift.
  auto Needed = [&](size_t i, size_t jLast) {
    return !Triangle || static_cast<int64_t>(i) <= static_cast<int64_t>(jLast) + UpperShift;
  };
  for (size_t jc = 0; jc < N; jc += NC) {
    const size_t nc = std::min(NC, N - jc);
    for (size_t pc = 0; pc < K; pc += KC) {
      const size_t kc = std::min(KC, K - pc);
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
          for (size_t ir = 0; ir < mc; ir += MR) {
            const size_t mr = std::min(MR, mc - ir);
            if (!Needed(ic + ir, jc + jr + nr - 1)) {
              continue;
            }
            const double* PanelA = Ap + ir * kc;
            const double* PanelB = Bp + jr * kc;
            if (mr == MR && nr == NR) {
              for (size_t j = 0; j < NR; ++j) {
                Cols[j] = C.Col(jc + jr + j) + ic + ir;
              }
              Micro(kc, PanelA, PanelB, Cols.data());
              continue;
            }
            // An edge tile: through a full-size copy, only the valid cells go back.
            std::array<double, MR * NR> Tile{};
            for (size_t j = 0; j < NR; ++j) {
              Cols[j] = Tile.data() + j * MR;
            }
            for (size_t j = 0; j < nr; ++j) {
              std::memcpy(Cols[j], C.Col(jc + jr + j) + ic + ir, mr * sizeof(double));
            }
            Micro(kc, PanelA, PanelB, Cols.data());
            for (size_t j = 0; j < nr; ++j) {
              std::memcpy(C.Col(jc + jr + j) + ic + ir, Cols[j], mr * sizeof(double));
            }
          }
        }
      }
    }
  }
}

std::atomic<uint8_t>& PathInUse() noexcept {
  static std::atomic<uint8_t> Path{static_cast<uint8_t>(BestKernelPath())};
  return Path;
}

}  // namespace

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
  switch (KernelPath()) {
#ifdef VEXA_KERNELS_X86
    case kpAVX512:
      Drive<16, 12>(M, N, K, A, B, C, Subtract ? MicroAVX512<true> : MicroAVX512<false>, Work,
                    UpperShift);
      return;
    case kpAVX2:
      Drive<8, 6>(M, N, K, A, B, C, Subtract ? MicroAVX2<true> : MicroAVX2<false>, Work, UpperShift);
      return;
    case kpSSE2:
      Drive<4, 4>(M, N, K, A, B, C, Subtract ? MicroSSE2<true> : MicroSSE2<false>, Work, UpperShift);
      return;
#endif
    default:
      Drive<4, 4>(M, N, K, A, B, C, Subtract ? MicroPortable<true> : MicroPortable<false>, Work,
                  UpperShift);
      return;
  }
}

}  // namespace vexa::arraycore_detail
