// The complex FFT engine of the transforms (transforms/internal/Vexa_fft_detail.h).

#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "transforms/internal/Vexa_fft_detail.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VEXA_FFT_X86 1
#else
#define VEXA_FFT_X86 0
#endif

namespace vexa::fourier_detail {

namespace {

// ---------------------------------------------------------------- kernel choice

TFftKernel BestKernel() noexcept {
#if VEXA_FFT_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) {
    return fkAVX2;
  }
  return fkSSE2;
#else
  return fkPortable;
#endif
}

std::atomic<int> GForced{-1};

TFftKernel Clamp(TFftKernel Wanted) noexcept {
  const TFftKernel Best = BestKernel();
  return Wanted > Best ? Best : Wanted;
}

// ---------------------------------------------------------------- portable kernel
//
// One radix-4 pass of length L (m = L/4) and stride s:
//   a, b, c, d = x[q + s(p + l·m)], l = 0 … 3
//   apc = a + c, amc = a − c, bpd = b + d, bmd = b − d, J = σi·bmd
//   y[q + s(4p)]     = apc + bpd
//   y[q + s(4p + 1)] = (amc + J)·w^p
//   y[q + s(4p + 2)] = (apc − bpd)·w^2p
//   y[q + s(4p + 3)] = (amc − J)·w^3p
// with σ = +1 and w = e^{+2πi/L} forward, σ = −1 and the conjugate inverse.
// Complex products: re = ur·wr − ui·wi, im = ui·wr + ur·wi (forward);
// re = ur·wr + ui·wi, im = ui·wr − ur·wi (inverse). Every kernel keeps these
// operations and their order.

template <bool Inv>
inline void MulW(double ur, double ui, double wr, double wi, double& yr, double& yi) {
  if constexpr (!Inv) {
    yr = ur * wr - ui * wi;
    yi = ui * wr + ur * wi;
  } else {
    yr = ur * wr + ui * wi;
    yi = ui * wr - ur * wi;
  }
}

template <bool Inv>
void Pass4Portable(const double* x, double* y, size_t L, size_t s, const double* tw) {
  const size_t m = L / 4;
  for (size_t p = 0; p < m; ++p) {
    const double* w = tw + 6 * p;
    for (size_t q = 0; q < s; ++q) {
      const double* a = x + 2 * (q + s * p);
      const double* b = a + 2 * s * m;
      const double* c = b + 2 * s * m;
      const double* d = c + 2 * s * m;
      const double apcr = a[0] + c[0], apci = a[1] + c[1];
      const double amcr = a[0] - c[0], amci = a[1] - c[1];
      const double bpdr = b[0] + d[0], bpdi = b[1] + d[1];
      const double bmdr = b[0] - d[0], bmdi = b[1] - d[1];
      // J = σi·bmd: forward (−bmd.im, bmd.re), inverse (bmd.im, −bmd.re).
      const double jr = Inv ? bmdi : -bmdi;
      const double ji = Inv ? -bmdr : bmdr;
      double* y0 = y + 2 * (q + s * 4 * p);
      double* y1 = y0 + 2 * s;
      double* y2 = y1 + 2 * s;
      double* y3 = y2 + 2 * s;
      y0[0] = apcr + bpdr;
      y0[1] = apci + bpdi;
      MulW<Inv>(amcr + jr, amci + ji, w[0], w[1], y1[0], y1[1]);
      MulW<Inv>(apcr - bpdr, apci - bpdi, w[2], w[3], y2[0], y2[1]);
      MulW<Inv>(amcr - jr, amci - ji, w[4], w[5], y3[0], y3[1]);
    }
  }
}

/// The radix-2 pass of length 2 and stride s = n/2: additions only, the same
/// in every kernel.
void Pass2(const double* x, double* y, size_t s) {
  for (size_t q = 0; q < s; ++q) {
    const double* a = x + 2 * q;
    const double* b = a + 2 * s;
    double* y0 = y + 2 * q;
    double* y1 = y0 + 2 * s;
    y0[0] = a[0] + b[0];
    y0[1] = a[1] + b[1];
    y1[0] = a[0] - b[0];
    y1[1] = a[1] - b[1];
  }
}

#if VEXA_FFT_X86

// ---------------------------------------------------------------- SSE2 kernel
// One complex (re, im) per register.

template <bool Inv>
inline __m128d MulW2(__m128d u, __m128d wr, __m128d wi) {
  // t1 = (ur·wr, ui·wr), t2 = (ui·wi, ur·wi); forward t1 + t2·(−1, 1),
  // inverse t1 + t2·(1, −1). x + (−y) is x − y exactly.
  const __m128d Sign = Inv ? _mm_set_pd(-1.0, 1.0) : _mm_set_pd(1.0, -1.0);
  const __m128d t1 = _mm_mul_pd(u, wr);
  const __m128d t2 = _mm_mul_pd(_mm_shuffle_pd(u, u, 1), wi);
  return _mm_add_pd(t1, _mm_mul_pd(t2, Sign));
}

template <bool Inv>
inline __m128d TimesSigmaI(__m128d v) {
  // forward (−im, re), inverse (im, −re)
  const __m128d Sign = Inv ? _mm_set_pd(-1.0, 1.0) : _mm_set_pd(1.0, -1.0);
  return _mm_mul_pd(_mm_shuffle_pd(v, v, 1), Sign);
}

template <bool Inv>
void Pass4SSE2(const double* x, double* y, size_t L, size_t s, const double* tw) {
  const size_t m = L / 4;
  for (size_t p = 0; p < m; ++p) {
    const double* w = tw + 6 * p;
    const __m128d w1r = _mm_set1_pd(w[0]), w1i = _mm_set1_pd(w[1]);
    const __m128d w2r = _mm_set1_pd(w[2]), w2i = _mm_set1_pd(w[3]);
    const __m128d w3r = _mm_set1_pd(w[4]), w3i = _mm_set1_pd(w[5]);
    for (size_t q = 0; q < s; ++q) {
      const double* pa = x + 2 * (q + s * p);
      const __m128d a = _mm_loadu_pd(pa);
      const __m128d b = _mm_loadu_pd(pa + 2 * s * m);
      const __m128d c = _mm_loadu_pd(pa + 4 * s * m);
      const __m128d d = _mm_loadu_pd(pa + 6 * s * m);
      const __m128d apc = _mm_add_pd(a, c), amc = _mm_sub_pd(a, c);
      const __m128d bpd = _mm_add_pd(b, d), bmd = _mm_sub_pd(b, d);
      const __m128d j = TimesSigmaI<Inv>(bmd);
      double* y0 = y + 2 * (q + s * 4 * p);
      _mm_storeu_pd(y0, _mm_add_pd(apc, bpd));
      _mm_storeu_pd(y0 + 2 * s, MulW2<Inv>(_mm_add_pd(amc, j), w1r, w1i));
      _mm_storeu_pd(y0 + 4 * s, MulW2<Inv>(_mm_sub_pd(apc, bpd), w2r, w2i));
      _mm_storeu_pd(y0 + 6 * s, MulW2<Inv>(_mm_sub_pd(amc, j), w3r, w3i));
    }
  }
}

// ---------------------------------------------------------------- AVX2 kernel
// Two complex values (q, q + 1) per register; passes of stride 1 use SSE2.

template <bool Inv>
__attribute__((target("avx2"))) inline __m256d MulW4(__m256d u, __m256d wr, __m256d wi) {
  const __m256d Sign = Inv ? _mm256_set_pd(-1.0, 1.0, -1.0, 1.0) : _mm256_set_pd(1.0, -1.0, 1.0, -1.0);
  const __m256d t1 = _mm256_mul_pd(u, wr);
  const __m256d t2 = _mm256_mul_pd(_mm256_permute_pd(u, 0b0101), wi);
  return _mm256_add_pd(t1, _mm256_mul_pd(t2, Sign));
}

template <bool Inv>
__attribute__((target("avx2"))) void Pass4AVX2(const double* x, double* y, size_t L, size_t s,
                                                const double* tw) {
  const size_t m = L / 4;
  const __m256d SignJ =
      Inv ? _mm256_set_pd(-1.0, 1.0, -1.0, 1.0) : _mm256_set_pd(1.0, -1.0, 1.0, -1.0);
  for (size_t p = 0; p < m; ++p) {
    const double* w = tw + 6 * p;
    const __m256d w1r = _mm256_set1_pd(w[0]), w1i = _mm256_set1_pd(w[1]);
    const __m256d w2r = _mm256_set1_pd(w[2]), w2i = _mm256_set1_pd(w[3]);
    const __m256d w3r = _mm256_set1_pd(w[4]), w3i = _mm256_set1_pd(w[5]);
    for (size_t q = 0; q < s; q += 2) {
      const double* pa = x + 2 * (q + s * p);
      const __m256d a = _mm256_loadu_pd(pa);
      const __m256d b = _mm256_loadu_pd(pa + 2 * s * m);
      const __m256d c = _mm256_loadu_pd(pa + 4 * s * m);
      const __m256d d = _mm256_loadu_pd(pa + 6 * s * m);
      const __m256d apc = _mm256_add_pd(a, c), amc = _mm256_sub_pd(a, c);
      const __m256d bpd = _mm256_add_pd(b, d), bmd = _mm256_sub_pd(b, d);
      const __m256d j = _mm256_mul_pd(_mm256_permute_pd(bmd, 0b0101), SignJ);
      double* y0 = y + 2 * (q + s * 4 * p);
      _mm256_storeu_pd(y0, _mm256_add_pd(apc, bpd));
      _mm256_storeu_pd(y0 + 2 * s, MulW4<Inv>(_mm256_add_pd(amc, j), w1r, w1i));
      _mm256_storeu_pd(y0 + 4 * s, MulW4<Inv>(_mm256_sub_pd(apc, bpd), w2r, w2i));
      _mm256_storeu_pd(y0 + 6 * s, MulW4<Inv>(_mm256_sub_pd(amc, j), w3r, w3i));
    }
  }
}

#endif

template <bool Inv>
void Pass4(TFftKernel Kernel, const double* x, double* y, size_t L, size_t s, const double* tw) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX2 && s >= 2) {
    Pass4AVX2<Inv>(x, y, L, s, tw);
    return;
  }
  if (Kernel != fkPortable) {
    Pass4SSE2<Inv>(x, y, L, s, tw);
    return;
  }
#else
  (void)Kernel;
#endif
  Pass4Portable<Inv>(x, y, L, s, tw);
}

/// cos and sin of 2π·k/L, accurate to the last bit in practice: the angle is
/// reduced to the first octant exactly (k/L is exact) and evaluated in long
/// double.
void UnitRoot(size_t k, size_t L, double& c, double& s) {
  // Reduce 8k/L to the octant: angle = 2π·k/L = (π/4)·(8k/L).
  k %= L;
  const size_t k8 = 8 * k;
  const size_t Octant = k8 / L;
  const size_t Rem = k8 - Octant * L;  // angle within the octant: (π/4)·Rem/L
  const long double Pi4 = std::numbers::pi_v<long double> / 4;
  long double t = Pi4 * static_cast<long double>(Rem) / static_cast<long double>(L);
  long double cc = std::cos(t), ss = std::sin(t);
  // Rotate by Octant·π/4; for odd octants measure from the next axis.
  if (Octant % 2 == 1) {
    t = Pi4 * static_cast<long double>(L - Rem) / static_cast<long double>(L);
    // angle = (Octant + 1)·π/4 − t
    const long double ct = std::cos(t), st = std::sin(t);
    switch (Octant) {
      case 1:  // π/2 − t
        cc = st;
        ss = ct;
        break;
      case 3:  // π − t
        cc = -ct;
        ss = st;
        break;
      case 5:  // 3π/2 − t
        cc = -st;
        ss = -ct;
        break;
      default:  // 2π − t
        cc = ct;
        ss = -st;
        break;
    }
  } else {
    const long double c0 = cc, s0 = ss;
    switch (Octant) {
      case 0:
        break;
      case 2:  // π/2 + t
        cc = -s0;
        ss = c0;
        break;
      case 4:  // π + t
        cc = -c0;
        ss = -s0;
        break;
      default:  // 3π/2 + t
        cc = s0;
        ss = -c0;
        break;
    }
  }
  c = static_cast<double>(cc);
  s = static_cast<double>(ss);
}

}  // namespace

TFftKernel ActiveFftKernel() noexcept {
  const int Forced = GForced.load(std::memory_order_relaxed);
  return Forced >= 0 ? static_cast<TFftKernel>(Forced) : BestKernel();
}

TFftKernel SetFftKernel(TFftKernel Kernel) noexcept {
  const TFftKernel Used = Clamp(Kernel);
  GForced.store(Used, std::memory_order_relaxed);
  return Used;
}

void ResetFftKernel() noexcept { GForced.store(-1, std::memory_order_relaxed); }

void TFftPlan::Build(size_t n) {
  // Twiddles of every radix-4 pass: lengths n, n/4, … while ≥ 4.
  size_t Count = 0;
  for (size_t L = n; L >= 4; L /= 4) {
    Count += 6 * (L / 4);
  }
  std::vector<double> Tw(Count);
  std::vector<double> Work(2 * n);
  size_t Pos = 0;
  for (size_t L = n; L >= 4; L /= 4) {
    for (size_t p = 0; p < L / 4; ++p) {
      for (size_t k = 1; k <= 3; ++k) {
        UnitRoot(k * p, L, Tw[Pos], Tw[Pos + 1]);
        Pos += 2;
      }
    }
  }
  FTwiddles.swap(Tw);
  FWork.swap(Work);
  FN = n;
}

void TFftPlan::Run(double* Data, bool Inverse) {
  const size_t n = FN;
  if (n <= 1) {
    return;
  }
  const TFftKernel Kernel = ActiveFftKernel();
  double* x = Data;
  double* y = FWork.data();
  const double* tw = FTwiddles.data();
  size_t L = n, s = 1;
  for (; L >= 4; L /= 4, s *= 4) {
    if (Inverse) {
      Pass4<true>(Kernel, x, y, L, s, tw);
    } else {
      Pass4<false>(Kernel, x, y, L, s, tw);
    }
    tw += 6 * (L / 4);
    std::swap(x, y);
  }
  if (L == 2) {
    Pass2(x, y, s);
    std::swap(x, y);
  }
  if (x != Data) {
    std::memcpy(Data, x, 2 * n * sizeof(double));
  }
}

}  // namespace vexa::fourier_detail
