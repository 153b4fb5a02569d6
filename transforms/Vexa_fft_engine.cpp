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
  if (__builtin_cpu_supports("avx512f")) {
    return fkAVX512;
  }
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

/// Wgt (Win only): one real weight per complex element, applied to the
/// values as they are read (the windowed first pass).
template <bool Inv, bool Win = false>
void Pass4Portable(const double* x, double* y, size_t L, size_t s, const double* tw,
                   const double* Wgt = nullptr) {
  const size_t m = L / 4;
  for (size_t p = 0; p < m; ++p) {
    const double* w = tw + 6 * p;
    for (size_t q = 0; q < s; ++q) {
      const size_t ia = q + s * p;
      const double* a = x + 2 * ia;
      const double* b = a + 2 * s * m;
      const double* c = b + 2 * s * m;
      const double* d = c + 2 * s * m;
      double ar = a[0], ai = a[1], br = b[0], bi = b[1];
      double cr = c[0], ci = c[1], dr = d[0], di = d[1];
      if constexpr (Win) {
        const double wa = Wgt[ia], wb = Wgt[ia + s * m], wc = Wgt[ia + 2 * s * m], wd = Wgt[ia + 3 * s * m];
        ar *= wa;
        ai *= wa;
        br *= wb;
        bi *= wb;
        cr *= wc;
        ci *= wc;
        dr *= wd;
        di *= wd;
      }
      const double apcr = ar + cr, apci = ai + ci;
      const double amcr = ar - cr, amci = ai - ci;
      const double bpdr = br + dr, bpdi = bi + di;
      const double bmdr = br - dr, bmdi = bi - di;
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

/// One radix-4 butterfly as in Pass4Portable: inputs v[0..7] (a, b, c, d),
/// outputs v[0..7] (apc + bpd, (amc + J)·w, (apc − bpd)·w², (amc − J)·w³).
template <bool Inv>
inline void Bfly4Portable(double* v, const double* w) {
  const double apcr = v[0] + v[4], apci = v[1] + v[5];
  const double amcr = v[0] - v[4], amci = v[1] - v[5];
  const double bpdr = v[2] + v[6], bpdi = v[3] + v[7];
  const double bmdr = v[2] - v[6], bmdi = v[3] - v[7];
  const double jr = Inv ? bmdi : -bmdi;
  const double ji = Inv ? -bmdr : bmdr;
  v[0] = apcr + bpdr;
  v[1] = apci + bpdi;
  MulW<Inv>(amcr + jr, amci + ji, w[0], w[1], v[2], v[3]);
  MulW<Inv>(apcr - bpdr, apci - bpdi, w[2], w[3], v[4], v[5]);
  MulW<Inv>(amcr - jr, amci - ji, w[4], w[5], v[6], v[7]);
}

/// Two consecutive radix-4 passes, of length L (stride s, twiddles tw1) and
/// L/4 (stride 4s, twiddles tw2), in one sweep: the 16 values one group of
/// second-pass butterflies needs come from four first-pass butterflies and
/// stay in registers. The same operations as the two passes, so the same
/// result, with one read and one write of the data instead of two.
template <bool Inv, bool Win = false>
void Pass16Portable(const double* x, double* y, size_t L, size_t s, const double* tw1, const double* tw2,
                    const double* Wgt = nullptr) {
  const size_t m = L / 4, m2 = L / 16;
  for (size_t p2 = 0; p2 < m2; ++p2) {
    for (size_t q = 0; q < s; ++q) {
      double z[4][8];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        const size_t p = p2 + l1 * m2, ia = q + s * p;
        for (size_t j = 0; j < 4; ++j) {
          const double* a = x + 2 * (ia + j * s * m);
          z[l1][2 * j] = a[0];
          z[l1][2 * j + 1] = a[1];
          if constexpr (Win) {
            z[l1][2 * j] *= Wgt[ia + j * s * m];
            z[l1][2 * j + 1] *= Wgt[ia + j * s * m];
          }
        }
        Bfly4Portable<Inv>(z[l1], tw1 + 6 * p);
      }
      for (size_t l = 0; l < 4; ++l) {
        double v[8];
        for (size_t l1 = 0; l1 < 4; ++l1) {
          v[2 * l1] = z[l1][2 * l];
          v[2 * l1 + 1] = z[l1][2 * l + 1];
        }
        Bfly4Portable<Inv>(v, tw2 + 6 * p2);
        double* o = y + 2 * (q + s * l + 16 * s * p2);
        for (size_t l2 = 0; l2 < 4; ++l2) {
          o[8 * s * l2] = v[2 * l2];
          o[8 * s * l2 + 1] = v[2 * l2 + 1];
        }
      }
    }
  }
}

/// The radix-4 pass of length 16 (stride s, twiddles tw) and the last pass
/// (length 4, twiddles 1, times Scale) in one sweep: the same operations as
/// Pass4Portable followed by Final4Portable. A group reads its 16 values
/// before writing them back to the same positions, so y may be x.
template <bool Inv>
void Last16Portable(const double* x, double* y, size_t s, const double* tw, double Scale) {
  for (size_t q = 0; q < s; ++q) {
    double z[4][8];
    for (size_t l1 = 0; l1 < 4; ++l1) {
      for (size_t j = 0; j < 4; ++j) {
        const double* a = x + 2 * (q + s * (l1 + 4 * j));
        z[l1][2 * j] = a[0];
        z[l1][2 * j + 1] = a[1];
      }
      Bfly4Portable<Inv>(z[l1], tw + 6 * l1);
    }
    for (size_t l = 0; l < 4; ++l) {
      const double ar = z[0][2 * l], ai = z[0][2 * l + 1], br = z[1][2 * l], bi = z[1][2 * l + 1];
      const double cr = z[2][2 * l], ci = z[2][2 * l + 1], dr = z[3][2 * l], di = z[3][2 * l + 1];
      const double apcr = ar + cr, apci = ai + ci;
      const double amcr = ar - cr, amci = ai - ci;
      const double bpdr = br + dr, bpdi = bi + di;
      const double bmdr = br - dr, bmdi = bi - di;
      const double jr = Inv ? bmdi : -bmdi;
      const double ji = Inv ? -bmdr : bmdr;
      double* o = y + 2 * (q + s * l);
      o[0] = (apcr + bpdr) * Scale;
      o[1] = (apci + bpdi) * Scale;
      o[8 * s] = (amcr + jr) * Scale;
      o[8 * s + 1] = (amci + ji) * Scale;
      o[16 * s] = (apcr - bpdr) * Scale;
      o[16 * s + 1] = (apci - bpdi) * Scale;
      o[24 * s] = (amcr - jr) * Scale;
      o[24 * s + 1] = (amci - ji) * Scale;
    }
  }
}

/// The radix-4 pass of length 8 (stride s, twiddles tw) and the last,
/// radix-2, pass (times Scale) in one sweep: the same operations as
/// Pass4Portable followed by Final2Portable. A group reads its 8 values
/// (stride s) before writing them back to the same positions, so y may be x.
template <bool Inv>
void Last8Portable(const double* x, double* y, size_t s, const double* tw, double Scale) {
  for (size_t q = 0; q < s; ++q) {
    double z[2][8];
    for (size_t p = 0; p < 2; ++p) {
      for (size_t l = 0; l < 4; ++l) {
        const double* a = x + 2 * (q + s * (p + 2 * l));
        z[p][2 * l] = a[0];
        z[p][2 * l + 1] = a[1];
      }
      Bfly4Portable<Inv>(z[p], tw + 6 * p);
    }
    for (size_t t = 0; t < 4; ++t) {
      const double ar = z[0][2 * t], ai = z[0][2 * t + 1], br = z[1][2 * t], bi = z[1][2 * t + 1];
      double* o = y + 2 * (q + s * t);
      o[0] = (ar + br) * Scale;
      o[1] = (ai + bi) * Scale;
      o[8 * s] = (ar - br) * Scale;
      o[8 * s + 1] = (ai - bi) * Scale;
    }
  }
}

/// The radix-4 passes of lengths 32 and 8 (stride s, twiddles tw: 6·8 of the
/// first, then 6·2 of the second) and the last, radix-2, pass (times Scale)
/// in one sweep: the operations of Pass16Portable followed by
/// Final2Portable. A group reads its 32 values (stride s) before writing
/// them back to the same positions, so y may be x.
template <bool Inv>
void Last32Portable(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const double* tw2 = tw + 6 * 8;
  for (size_t q = 0; q < s; ++q) {
    double r[2][4][8];
    for (size_t p2 = 0; p2 < 2; ++p2) {
      double z[4][8];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        for (size_t j = 0; j < 4; ++j) {
          const double* a = x + 2 * (q + s * (p2 + 2 * l1 + 8 * j));
          z[l1][2 * j] = a[0];
          z[l1][2 * j + 1] = a[1];
        }
        Bfly4Portable<Inv>(z[l1], tw + 6 * (p2 + 2 * l1));
      }
      for (size_t l = 0; l < 4; ++l) {
        for (size_t l1 = 0; l1 < 4; ++l1) {
          r[p2][l][2 * l1] = z[l1][2 * l];
          r[p2][l][2 * l1 + 1] = z[l1][2 * l + 1];
        }
        Bfly4Portable<Inv>(r[p2][l], tw2 + 6 * p2);
      }
    }
    for (size_t l = 0; l < 4; ++l) {
      for (size_t l2 = 0; l2 < 4; ++l2) {
        const double ar = r[0][l][2 * l2], ai = r[0][l][2 * l2 + 1];
        const double br = r[1][l][2 * l2], bi = r[1][l][2 * l2 + 1];
        double* o = y + 2 * (q + s * (l + 4 * l2));
        o[0] = (ar + br) * Scale;
        o[1] = (ai + bi) * Scale;
        o[32 * s] = (ar - br) * Scale;
        o[32 * s + 1] = (ai - bi) * Scale;
      }
    }
  }
}

/// The last radix-4 pass (length 4, stride s = total/4): its twiddles are 1,
/// so it is the bare butterfly, each output times Scale (1, or the inverse's
/// 1/n: a power of two, so the product is exact). It reads the four values
/// of a butterfly before writing them back to the same positions, so y may
/// be x.
template <bool Inv>
void Final4Portable(const double* x, double* y, size_t s, double Scale) {
  for (size_t q = 0; q < s; ++q) {
    const double* a = x + 2 * q;
    const double ar = a[0], ai = a[1], br = a[2 * s], bi = a[2 * s + 1];
    const double cr = a[4 * s], ci = a[4 * s + 1], dr = a[6 * s], di = a[6 * s + 1];
    const double apcr = ar + cr, apci = ai + ci;
    const double amcr = ar - cr, amci = ai - ci;
    const double bpdr = br + dr, bpdi = bi + di;
    const double bmdr = br - dr, bmdi = bi - di;
    const double jr = Inv ? bmdi : -bmdi;
    const double ji = Inv ? -bmdr : bmdr;
    double* y0 = y + 2 * q;
    y0[0] = (apcr + bpdr) * Scale;
    y0[1] = (apci + bpdi) * Scale;
    y0[2 * s] = (amcr + jr) * Scale;
    y0[2 * s + 1] = (amci + ji) * Scale;
    y0[4 * s] = (apcr - bpdr) * Scale;
    y0[4 * s + 1] = (apci - bpdi) * Scale;
    y0[6 * s] = (amcr - jr) * Scale;
    y0[6 * s + 1] = (amci - ji) * Scale;
  }
}

/// The radix-2 pass of length 2 and stride s = total/2 (the last pass of odd
/// powers): additions only, each output times Scale; y may be x.
void Final2Portable(const double* x, double* y, size_t s, double Scale) {
  for (size_t q = 0; q < s; ++q) {
    const double* a = x + 2 * q;
    const double ar = a[0], ai = a[1], br = a[2 * s], bi = a[2 * s + 1];
    double* y0 = y + 2 * q;
    y0[0] = (ar + br) * Scale;
    y0[1] = (ai + bi) * Scale;
    y0[2 * s] = (ar - br) * Scale;
    y0[2 * s + 1] = (ai - bi) * Scale;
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

template <bool Inv, bool Win = false>
void Pass4SSE2(const double* x, double* y, size_t L, size_t s, const double* tw, const double* Wgt = nullptr) {
  const size_t m = L / 4;
  for (size_t p = 0; p < m; ++p) {
    const double* w = tw + 6 * p;
    const __m128d w1r = _mm_set1_pd(w[0]), w1i = _mm_set1_pd(w[1]);
    const __m128d w2r = _mm_set1_pd(w[2]), w2i = _mm_set1_pd(w[3]);
    const __m128d w3r = _mm_set1_pd(w[4]), w3i = _mm_set1_pd(w[5]);
    for (size_t q = 0; q < s; ++q) {
      const size_t ia = q + s * p;
      const double* pa = x + 2 * ia;
      __m128d a = _mm_loadu_pd(pa);
      __m128d b = _mm_loadu_pd(pa + 2 * s * m);
      __m128d c = _mm_loadu_pd(pa + 4 * s * m);
      __m128d d = _mm_loadu_pd(pa + 6 * s * m);
      if constexpr (Win) {
        a = _mm_mul_pd(a, _mm_set1_pd(Wgt[ia]));
        b = _mm_mul_pd(b, _mm_set1_pd(Wgt[ia + s * m]));
        c = _mm_mul_pd(c, _mm_set1_pd(Wgt[ia + 2 * s * m]));
        d = _mm_mul_pd(d, _mm_set1_pd(Wgt[ia + 3 * s * m]));
      }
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

struct TTw2 {
  __m128d w1r, w1i, w2r, w2i, w3r, w3i;
  explicit TTw2(const double* w)
      : w1r(_mm_set1_pd(w[0])), w1i(_mm_set1_pd(w[1])), w2r(_mm_set1_pd(w[2])), w2i(_mm_set1_pd(w[3])),
        w3r(_mm_set1_pd(w[4])), w3i(_mm_set1_pd(w[5])) {}
};

/// The butterfly of Pass4SSE2 on v[0..3] (a, b, c, d), in place.
template <bool Inv>
inline void Bfly4SSE2(__m128d* v, const TTw2& w) {
  const __m128d apc = _mm_add_pd(v[0], v[2]), amc = _mm_sub_pd(v[0], v[2]);
  const __m128d bpd = _mm_add_pd(v[1], v[3]), bmd = _mm_sub_pd(v[1], v[3]);
  const __m128d j = TimesSigmaI<Inv>(bmd);
  v[0] = _mm_add_pd(apc, bpd);
  v[1] = MulW2<Inv>(_mm_add_pd(amc, j), w.w1r, w.w1i);
  v[2] = MulW2<Inv>(_mm_sub_pd(apc, bpd), w.w2r, w.w2i);
  v[3] = MulW2<Inv>(_mm_sub_pd(amc, j), w.w3r, w.w3i);
}

template <bool Inv, bool Win = false>
void Pass16SSE2(const double* x, double* y, size_t L, size_t s, const double* tw1, const double* tw2,
                const double* Wgt = nullptr) {
  const size_t m = L / 4, m2 = L / 16;
  for (size_t p2 = 0; p2 < m2; ++p2) {
    const TTw2 W2(tw2 + 6 * p2);
    const TTw2 W1[4] = {TTw2(tw1 + 6 * p2), TTw2(tw1 + 6 * (p2 + m2)), TTw2(tw1 + 6 * (p2 + 2 * m2)),
                        TTw2(tw1 + 6 * (p2 + 3 * m2))};
    for (size_t q = 0; q < s; ++q) {
      __m128d z[4][4];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        const size_t ia = q + s * (p2 + l1 * m2);
        for (size_t j = 0; j < 4; ++j) {
          z[l1][j] = _mm_loadu_pd(x + 2 * (ia + j * s * m));
          if constexpr (Win) {
            z[l1][j] = _mm_mul_pd(z[l1][j], _mm_set1_pd(Wgt[ia + j * s * m]));
          }
        }
        Bfly4SSE2<Inv>(z[l1], W1[l1]);
      }
      for (size_t l = 0; l < 4; ++l) {
        __m128d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
        Bfly4SSE2<Inv>(v, W2);
        double* o = y + 2 * (q + s * l + 16 * s * p2);
        for (size_t l2 = 0; l2 < 4; ++l2) {
          _mm_storeu_pd(o + 8 * s * l2, v[l2]);
        }
      }
    }
  }
}

void Final2SSE2(const double* x, double* y, size_t s, double Scale) {
  const __m128d Sc = _mm_set1_pd(Scale);
  for (size_t q = 0; q < s; ++q) {
    const __m128d a = _mm_loadu_pd(x + 2 * q), b = _mm_loadu_pd(x + 2 * (q + s));
    _mm_storeu_pd(y + 2 * q, _mm_mul_pd(_mm_add_pd(a, b), Sc));
    _mm_storeu_pd(y + 2 * (q + s), _mm_mul_pd(_mm_sub_pd(a, b), Sc));
  }
}

/// The butterfly of Final4SSE2 on v[0..3], in place.
template <bool Inv>
inline void BflyLastSSE2(__m128d* v, __m128d Sc) {
  const __m128d apc = _mm_add_pd(v[0], v[2]), amc = _mm_sub_pd(v[0], v[2]);
  const __m128d bpd = _mm_add_pd(v[1], v[3]), bmd = _mm_sub_pd(v[1], v[3]);
  const __m128d j = TimesSigmaI<Inv>(bmd);
  v[0] = _mm_mul_pd(_mm_add_pd(apc, bpd), Sc);
  v[1] = _mm_mul_pd(_mm_add_pd(amc, j), Sc);
  v[2] = _mm_mul_pd(_mm_sub_pd(apc, bpd), Sc);
  v[3] = _mm_mul_pd(_mm_sub_pd(amc, j), Sc);
}

template <bool Inv>
void Last16SSE2(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const TTw2 W1[4] = {TTw2(tw), TTw2(tw + 6), TTw2(tw + 12), TTw2(tw + 18)};
  const __m128d Sc = _mm_set1_pd(Scale);
  for (size_t q = 0; q < s; ++q) {
    __m128d z[4][4];
    for (size_t l1 = 0; l1 < 4; ++l1) {
      for (size_t j = 0; j < 4; ++j) {
        z[l1][j] = _mm_loadu_pd(x + 2 * (q + s * (l1 + 4 * j)));
      }
      Bfly4SSE2<Inv>(z[l1], W1[l1]);
    }
    for (size_t l = 0; l < 4; ++l) {
      __m128d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
      BflyLastSSE2<Inv>(v, Sc);
      double* o = y + 2 * (q + s * l);
      for (size_t l2 = 0; l2 < 4; ++l2) {
        _mm_storeu_pd(o + 8 * s * l2, v[l2]);
      }
    }
  }
}

template <bool Inv>
void Final4SSE2(const double* x, double* y, size_t s, double Scale) {
  const __m128d Sc = _mm_set1_pd(Scale);
  for (size_t q = 0; q < s; ++q) {
    const double* pa = x + 2 * q;
    const __m128d a = _mm_loadu_pd(pa);
    const __m128d b = _mm_loadu_pd(pa + 2 * s);
    const __m128d c = _mm_loadu_pd(pa + 4 * s);
    const __m128d d = _mm_loadu_pd(pa + 6 * s);
    const __m128d apc = _mm_add_pd(a, c), amc = _mm_sub_pd(a, c);
    const __m128d bpd = _mm_add_pd(b, d), bmd = _mm_sub_pd(b, d);
    const __m128d j = TimesSigmaI<Inv>(bmd);
    double* y0 = y + 2 * q;
    _mm_storeu_pd(y0, _mm_mul_pd(_mm_add_pd(apc, bpd), Sc));
    _mm_storeu_pd(y0 + 2 * s, _mm_mul_pd(_mm_add_pd(amc, j), Sc));
    _mm_storeu_pd(y0 + 4 * s, _mm_mul_pd(_mm_sub_pd(apc, bpd), Sc));
    _mm_storeu_pd(y0 + 6 * s, _mm_mul_pd(_mm_sub_pd(amc, j), Sc));
  }
}

template <bool Inv>
void Last8SSE2(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const TTw2 W[2] = {TTw2(tw), TTw2(tw + 6)};
  const __m128d Sc = _mm_set1_pd(Scale);
  for (size_t q = 0; q < s; ++q) {
    __m128d z[2][4];
    for (size_t p = 0; p < 2; ++p) {
      for (size_t l = 0; l < 4; ++l) {
        z[p][l] = _mm_loadu_pd(x + 2 * (q + s * (p + 2 * l)));
      }
      Bfly4SSE2<Inv>(z[p], W[p]);
    }
    for (size_t t = 0; t < 4; ++t) {
      double* o = y + 2 * (q + s * t);
      _mm_storeu_pd(o, _mm_mul_pd(_mm_add_pd(z[0][t], z[1][t]), Sc));
      _mm_storeu_pd(o + 8 * s, _mm_mul_pd(_mm_sub_pd(z[0][t], z[1][t]), Sc));
    }
  }
}

template <bool Inv>
void Last32SSE2(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const __m128d Sc = _mm_set1_pd(Scale);
  for (size_t q = 0; q < s; ++q) {
    __m128d r[2][4][4];
    for (size_t p2 = 0; p2 < 2; ++p2) {
      __m128d z[4][4];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        for (size_t j = 0; j < 4; ++j) {
          z[l1][j] = _mm_loadu_pd(x + 2 * (q + s * (p2 + 2 * l1 + 8 * j)));
        }
        Bfly4SSE2<Inv>(z[l1], TTw2(tw + 6 * (p2 + 2 * l1)));
      }
      const TTw2 W2(tw + 6 * 8 + 6 * p2);
      for (size_t l = 0; l < 4; ++l) {
        r[p2][l][0] = z[0][l];
        r[p2][l][1] = z[1][l];
        r[p2][l][2] = z[2][l];
        r[p2][l][3] = z[3][l];
        Bfly4SSE2<Inv>(r[p2][l], W2);
      }
    }
    for (size_t l = 0; l < 4; ++l) {
      for (size_t l2 = 0; l2 < 4; ++l2) {
        double* o = y + 2 * (q + s * (l + 4 * l2));
        _mm_storeu_pd(o, _mm_mul_pd(_mm_add_pd(r[0][l][l2], r[1][l][l2]), Sc));
        _mm_storeu_pd(o + 32 * s, _mm_mul_pd(_mm_sub_pd(r[0][l][l2], r[1][l][l2]), Sc));
      }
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

struct TTw4 {
  __m256d w1r, w1i, w2r, w2i, w3r, w3i;
};

__attribute__((target("avx2"))) inline TTw4 LoadTw4(const double* w) {
  return TTw4{_mm256_set1_pd(w[0]), _mm256_set1_pd(w[1]), _mm256_set1_pd(w[2]),
              _mm256_set1_pd(w[3]), _mm256_set1_pd(w[4]), _mm256_set1_pd(w[5])};
}

template <bool Inv>
__attribute__((target("avx2"))) inline void Bfly4AVX2(__m256d* v, const TTw4& w) {
  const __m256d SignJ =
      Inv ? _mm256_set_pd(-1.0, 1.0, -1.0, 1.0) : _mm256_set_pd(1.0, -1.0, 1.0, -1.0);
  const __m256d apc = _mm256_add_pd(v[0], v[2]), amc = _mm256_sub_pd(v[0], v[2]);
  const __m256d bpd = _mm256_add_pd(v[1], v[3]), bmd = _mm256_sub_pd(v[1], v[3]);
  const __m256d j = _mm256_mul_pd(_mm256_permute_pd(bmd, 0b0101), SignJ);
  v[0] = _mm256_add_pd(apc, bpd);
  v[1] = MulW4<Inv>(_mm256_add_pd(amc, j), w.w1r, w.w1i);
  v[2] = MulW4<Inv>(_mm256_sub_pd(apc, bpd), w.w2r, w.w2i);
  v[3] = MulW4<Inv>(_mm256_sub_pd(amc, j), w.w3r, w.w3i);
}

/// Pass16Portable with two values of q per register (s ≥ 2).
template <bool Inv>
__attribute__((target("avx2"))) void Pass16AVX2(const double* x, double* y, size_t L, size_t s,
                                                 const double* tw1, const double* tw2) {
  const size_t m = L / 4, m2 = L / 16;
  for (size_t p2 = 0; p2 < m2; ++p2) {
    const TTw4 W2 = LoadTw4(tw2 + 6 * p2);
    const TTw4 W1[4] = {LoadTw4(tw1 + 6 * p2), LoadTw4(tw1 + 6 * (p2 + m2)), LoadTw4(tw1 + 6 * (p2 + 2 * m2)),
                        LoadTw4(tw1 + 6 * (p2 + 3 * m2))};
    for (size_t q = 0; q < s; q += 2) {
      __m256d z[4][4];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        const size_t ia = q + s * (p2 + l1 * m2);
        for (size_t j = 0; j < 4; ++j) {
          z[l1][j] = _mm256_loadu_pd(x + 2 * (ia + j * s * m));
        }
        Bfly4AVX2<Inv>(z[l1], W1[l1]);
      }
      for (size_t l = 0; l < 4; ++l) {
        __m256d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
        Bfly4AVX2<Inv>(v, W2);
        double* o = y + 2 * (q + s * l + 16 * s * p2);
        for (size_t l2 = 0; l2 < 4; ++l2) {
          _mm256_storeu_pd(o + 8 * s * l2, v[l2]);
        }
      }
    }
  }
}

/// Twiddles k = 1 … 3 of p and p + 1 (tw + 6p, contiguous), each broadcast
/// within its half: (w_p, w_p, w_p+1, w_p+1).
__attribute__((target("avx2"))) inline TTw4 LoadTwPair(const double* w) {
  TTw4 t;
  __m256d* Parts[3][2] = {{&t.w1r, &t.w1i}, {&t.w2r, &t.w2i}, {&t.w3r, &t.w3i}};
  for (size_t k = 0; k < 3; ++k) {
    const __m256d c = _mm256_set_m128d(_mm_loadu_pd(w + 6 + 2 * k), _mm_loadu_pd(w + 2 * k));
    *Parts[k][0] = _mm256_movedup_pd(c);
    *Parts[k][1] = _mm256_permute_pd(c, 0b1111);
  }
  return t;
}

/// Pass16AVX2 for the stride-1 sweep: two values of p2 per register (their
/// inputs are neighbours; their outputs 16 values apart, stored by halves).
/// Weights as in Pass16Portable.
template <bool Inv, bool Win>
__attribute__((target("avx2"))) void Pass16AVX2S1(const double* x, double* y, size_t L, const double* tw1,
                                                   const double* tw2, const double* Wgt) {
  const size_t m = L / 4, m2 = L / 16;
  for (size_t p2 = 0; p2 < m2; p2 += 2) {
    const TTw4 W2 = LoadTwPair(tw2 + 6 * p2);
    __m256d z[4][4];
    for (size_t l1 = 0; l1 < 4; ++l1) {
      const size_t ia = p2 + l1 * m2;
      for (size_t j = 0; j < 4; ++j) {
        z[l1][j] = _mm256_loadu_pd(x + 2 * (ia + j * m));
        if constexpr (Win) {
          const __m256d wp = _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(Wgt + ia + j * m)), 0b01010000);
          z[l1][j] = _mm256_mul_pd(z[l1][j], wp);
        }
      }
      Bfly4AVX2<Inv>(z[l1], LoadTwPair(tw1 + 6 * ia));
    }
    for (size_t l = 0; l < 4; ++l) {
      __m256d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
      Bfly4AVX2<Inv>(v, W2);
      double* o = y + 2 * (l + 16 * p2);
      for (size_t l2 = 0; l2 < 4; ++l2) {
        _mm_storeu_pd(o + 8 * l2, _mm256_castpd256_pd128(v[l2]));
        _mm_storeu_pd(o + 8 * l2 + 32, _mm256_extractf128_pd(v[l2], 1));
      }
    }
  }
}

__attribute__((target("avx2"))) void Final2AVX2(const double* x, double* y, size_t s, double Scale) {
  const __m256d Sc = _mm256_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 2) {
    const __m256d a = _mm256_loadu_pd(x + 2 * q), b = _mm256_loadu_pd(x + 2 * (q + s));
    _mm256_storeu_pd(y + 2 * q, _mm256_mul_pd(_mm256_add_pd(a, b), Sc));
    _mm256_storeu_pd(y + 2 * (q + s), _mm256_mul_pd(_mm256_sub_pd(a, b), Sc));
  }
}

template <bool Inv>
__attribute__((target("avx2"))) inline void BflyLastAVX2(__m256d* v, __m256d Sc) {
  const __m256d SignJ =
      Inv ? _mm256_set_pd(-1.0, 1.0, -1.0, 1.0) : _mm256_set_pd(1.0, -1.0, 1.0, -1.0);
  const __m256d apc = _mm256_add_pd(v[0], v[2]), amc = _mm256_sub_pd(v[0], v[2]);
  const __m256d bpd = _mm256_add_pd(v[1], v[3]), bmd = _mm256_sub_pd(v[1], v[3]);
  const __m256d j = _mm256_mul_pd(_mm256_permute_pd(bmd, 0b0101), SignJ);
  v[0] = _mm256_mul_pd(_mm256_add_pd(apc, bpd), Sc);
  v[1] = _mm256_mul_pd(_mm256_add_pd(amc, j), Sc);
  v[2] = _mm256_mul_pd(_mm256_sub_pd(apc, bpd), Sc);
  v[3] = _mm256_mul_pd(_mm256_sub_pd(amc, j), Sc);
}

/// Last16Portable with two values of q per register (s ≥ 2).
template <bool Inv>
__attribute__((target("avx2"))) void Last16AVX2(const double* x, double* y, size_t s, const double* tw,
                                                 double Scale) {
  const TTw4 W1[4] = {LoadTw4(tw), LoadTw4(tw + 6), LoadTw4(tw + 12), LoadTw4(tw + 18)};
  const __m256d Sc = _mm256_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 2) {
    __m256d z[4][4];
    for (size_t l1 = 0; l1 < 4; ++l1) {
      for (size_t j = 0; j < 4; ++j) {
        z[l1][j] = _mm256_loadu_pd(x + 2 * (q + s * (l1 + 4 * j)));
      }
      Bfly4AVX2<Inv>(z[l1], W1[l1]);
    }
    for (size_t l = 0; l < 4; ++l) {
      __m256d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
      BflyLastAVX2<Inv>(v, Sc);
      double* o = y + 2 * (q + s * l);
      for (size_t l2 = 0; l2 < 4; ++l2) {
        _mm256_storeu_pd(o + 8 * s * l2, v[l2]);
      }
    }
  }
}

template <bool Inv>
__attribute__((target("avx2"))) void Final4AVX2(const double* x, double* y, size_t s, double Scale) {
  const __m256d SignJ =
      Inv ? _mm256_set_pd(-1.0, 1.0, -1.0, 1.0) : _mm256_set_pd(1.0, -1.0, 1.0, -1.0);
  const __m256d Sc = _mm256_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 2) {
    const double* pa = x + 2 * q;
    const __m256d a = _mm256_loadu_pd(pa);
    const __m256d b = _mm256_loadu_pd(pa + 2 * s);
    const __m256d c = _mm256_loadu_pd(pa + 4 * s);
    const __m256d d = _mm256_loadu_pd(pa + 6 * s);
    const __m256d apc = _mm256_add_pd(a, c), amc = _mm256_sub_pd(a, c);
    const __m256d bpd = _mm256_add_pd(b, d), bmd = _mm256_sub_pd(b, d);
    const __m256d j = _mm256_mul_pd(_mm256_permute_pd(bmd, 0b0101), SignJ);
    double* y0 = y + 2 * q;
    _mm256_storeu_pd(y0, _mm256_mul_pd(_mm256_add_pd(apc, bpd), Sc));
    _mm256_storeu_pd(y0 + 2 * s, _mm256_mul_pd(_mm256_add_pd(amc, j), Sc));
    _mm256_storeu_pd(y0 + 4 * s, _mm256_mul_pd(_mm256_sub_pd(apc, bpd), Sc));
    _mm256_storeu_pd(y0 + 6 * s, _mm256_mul_pd(_mm256_sub_pd(amc, j), Sc));
  }
}

template <bool Inv>
__attribute__((target("avx2"))) void Last8AVX2(const double* x, double* y, size_t s, const double* tw,
                                                double Scale) {
  const TTw4 W[2] = {LoadTw4(tw), LoadTw4(tw + 6)};
  const __m256d Sc = _mm256_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 2) {
    __m256d z[2][4];
    for (size_t p = 0; p < 2; ++p) {
      for (size_t l = 0; l < 4; ++l) {
        z[p][l] = _mm256_loadu_pd(x + 2 * (q + s * (p + 2 * l)));
      }
      Bfly4AVX2<Inv>(z[p], W[p]);
    }
    for (size_t t = 0; t < 4; ++t) {
      double* o = y + 2 * (q + s * t);
      _mm256_storeu_pd(o, _mm256_mul_pd(_mm256_add_pd(z[0][t], z[1][t]), Sc));
      _mm256_storeu_pd(o + 8 * s, _mm256_mul_pd(_mm256_sub_pd(z[0][t], z[1][t]), Sc));
    }
  }
}

template <bool Inv>
__attribute__((target("avx2"))) void Last32AVX2(const double* x, double* y, size_t s, const double* tw,
                                                 double Scale) {
  const __m256d Sc = _mm256_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 2) {
    __m256d r[2][4][4];
    for (size_t p2 = 0; p2 < 2; ++p2) {
      __m256d z[4][4];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        for (size_t j = 0; j < 4; ++j) {
          z[l1][j] = _mm256_loadu_pd(x + 2 * (q + s * (p2 + 2 * l1 + 8 * j)));
        }
        Bfly4AVX2<Inv>(z[l1], LoadTw4(tw + 6 * (p2 + 2 * l1)));
      }
      const TTw4 W2 = LoadTw4(tw + 6 * 8 + 6 * p2);
      for (size_t l = 0; l < 4; ++l) {
        r[p2][l][0] = z[0][l];
        r[p2][l][1] = z[1][l];
        r[p2][l][2] = z[2][l];
        r[p2][l][3] = z[3][l];
        Bfly4AVX2<Inv>(r[p2][l], W2);
      }
    }
    for (size_t l = 0; l < 4; ++l) {
      for (size_t l2 = 0; l2 < 4; ++l2) {
        double* o = y + 2 * (q + s * (l + 4 * l2));
        _mm256_storeu_pd(o, _mm256_mul_pd(_mm256_add_pd(r[0][l][l2], r[1][l][l2]), Sc));
        _mm256_storeu_pd(o + 32 * s, _mm256_mul_pd(_mm256_sub_pd(r[0][l][l2], r[1][l][l2]), Sc));
      }
    }
  }
}

// ---------------------------------------------------------------- AVX-512 kernel
// Four complex values (q … q + 3) per register; the stride-1 sweep takes four
// neighbouring groups per register instead. The same operations as the
// other kernels on every value.

#define VEXA_AVX512 __attribute__((target("avx512f")))

/// (1, −1) per complex for the inverse, (−1, 1) forward: the signs of the
/// complex product's cross terms and of σi.
template <bool Inv>
VEXA_AVX512 inline __m512d Sign8() {
  return Inv ? _mm512_set_pd(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0)
             : _mm512_set_pd(1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0);
}

// The shuffles are written in their masked forms with every lane selected:
// the same instructions, without the undefined source of the plain forms,
// which GCC 12 reports as maybe-uninitialized.

/// (im, re) of each complex.
VEXA_AVX512 inline __m512d SwapReIm(__m512d u) { return _mm512_mask_permute_pd(u, 0xFF, u, 0b01010101); }

template <bool Inv>
VEXA_AVX512 inline __m512d MulW8(__m512d u, __m512d wr, __m512d wi) {
  const __m512d t1 = _mm512_mul_pd(u, wr);
  const __m512d t2 = _mm512_mul_pd(SwapReIm(u), wi);
  return _mm512_add_pd(t1, _mm512_mul_pd(t2, Sign8<Inv>()));
}

struct TTw8 {
  __m512d w1r, w1i, w2r, w2i, w3r, w3i;
};

VEXA_AVX512 inline TTw8 LoadTw8(const double* w) {
  return TTw8{_mm512_set1_pd(w[0]), _mm512_set1_pd(w[1]), _mm512_set1_pd(w[2]),
              _mm512_set1_pd(w[3]), _mm512_set1_pd(w[4]), _mm512_set1_pd(w[5])};
}

/// Twiddles k = 1 … 3 of p … p + 3 (tw + 6p, contiguous), each broadcast
/// within its complex: (w_p, w_p, w_p+1, w_p+1, …).
VEXA_AVX512 inline TTw8 LoadTwQuad(const double* w) {
  TTw8 t;
  __m512d* Parts[3][2] = {{&t.w1r, &t.w1i}, {&t.w2r, &t.w2i}, {&t.w3r, &t.w3i}};
  for (size_t k = 0; k < 3; ++k) {
    const __m256d lo = _mm256_set_m128d(_mm_loadu_pd(w + 6 + 2 * k), _mm_loadu_pd(w + 2 * k));
    const __m256d hi = _mm256_set_m128d(_mm_loadu_pd(w + 18 + 2 * k), _mm_loadu_pd(w + 12 + 2 * k));
    const __m512d wlo = _mm512_castpd256_pd512(lo);
    const __m512d c = _mm512_mask_insertf64x4(wlo, 0xFF, wlo, hi, 1);
    *Parts[k][0] = _mm512_mask_movedup_pd(c, 0xFF, c);
    *Parts[k][1] = _mm512_mask_permute_pd(c, 0xFF, c, 0b11111111);
  }
  return t;
}

template <bool Inv>
VEXA_AVX512 inline void Bfly4AVX512(__m512d* v, const TTw8& w) {
  const __m512d apc = _mm512_add_pd(v[0], v[2]), amc = _mm512_sub_pd(v[0], v[2]);
  const __m512d bpd = _mm512_add_pd(v[1], v[3]), bmd = _mm512_sub_pd(v[1], v[3]);
  const __m512d j = _mm512_mul_pd(SwapReIm(bmd), Sign8<Inv>());
  v[0] = _mm512_add_pd(apc, bpd);
  v[1] = MulW8<Inv>(_mm512_add_pd(amc, j), w.w1r, w.w1i);
  v[2] = MulW8<Inv>(_mm512_sub_pd(apc, bpd), w.w2r, w.w2i);
  v[3] = MulW8<Inv>(_mm512_sub_pd(amc, j), w.w3r, w.w3i);
}

template <bool Inv>
VEXA_AVX512 inline void BflyLastAVX512(__m512d* v, __m512d Sc) {
  const __m512d apc = _mm512_add_pd(v[0], v[2]), amc = _mm512_sub_pd(v[0], v[2]);
  const __m512d bpd = _mm512_add_pd(v[1], v[3]), bmd = _mm512_sub_pd(v[1], v[3]);
  const __m512d j = _mm512_mul_pd(SwapReIm(bmd), Sign8<Inv>());
  v[0] = _mm512_mul_pd(_mm512_add_pd(apc, bpd), Sc);
  v[1] = _mm512_mul_pd(_mm512_add_pd(amc, j), Sc);
  v[2] = _mm512_mul_pd(_mm512_sub_pd(apc, bpd), Sc);
  v[3] = _mm512_mul_pd(_mm512_sub_pd(amc, j), Sc);
}

/// Pass16Portable with four values of q per register (s a multiple of 4).
template <bool Inv>
VEXA_AVX512 void Pass16AVX512(const double* x, double* y, size_t L, size_t s, const double* tw1,
                              const double* tw2) {
  const size_t m = L / 4, m2 = L / 16;
  for (size_t p2 = 0; p2 < m2; ++p2) {
    const TTw8 W2 = LoadTw8(tw2 + 6 * p2);
    const TTw8 W1[4] = {LoadTw8(tw1 + 6 * p2), LoadTw8(tw1 + 6 * (p2 + m2)), LoadTw8(tw1 + 6 * (p2 + 2 * m2)),
                        LoadTw8(tw1 + 6 * (p2 + 3 * m2))};
    for (size_t q = 0; q < s; q += 4) {
      __m512d z[4][4];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        const size_t ia = q + s * (p2 + l1 * m2);
        for (size_t j = 0; j < 4; ++j) {
          z[l1][j] = _mm512_loadu_pd(x + 2 * (ia + j * s * m));
        }
        Bfly4AVX512<Inv>(z[l1], W1[l1]);
      }
      for (size_t l = 0; l < 4; ++l) {
        __m512d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
        Bfly4AVX512<Inv>(v, W2);
        double* o = y + 2 * (q + s * l + 16 * s * p2);
        for (size_t l2 = 0; l2 < 4; ++l2) {
          _mm512_storeu_pd(o + 8 * s * l2, v[l2]);
        }
      }
    }
  }
}

template <bool Inv>
VEXA_AVX512 void Pass4AVX512(const double* x, double* y, size_t L, size_t s, const double* tw) {
  const size_t m = L / 4;
  for (size_t p = 0; p < m; ++p) {
    const TTw8 W = LoadTw8(tw + 6 * p);
    for (size_t q = 0; q < s; q += 4) {
      const double* pa = x + 2 * (q + s * p);
      __m512d v[4] = {_mm512_loadu_pd(pa), _mm512_loadu_pd(pa + 2 * s * m), _mm512_loadu_pd(pa + 4 * s * m),
                      _mm512_loadu_pd(pa + 6 * s * m)};
      Bfly4AVX512<Inv>(v, W);
      double* y0 = y + 2 * (q + s * 4 * p);
      for (size_t l = 0; l < 4; ++l) {
        _mm512_storeu_pd(y0 + 2 * s * l, v[l]);
      }
    }
  }
}

/// Stores the four complex values of v 16 complex values apart (their
/// groups' outputs in the stride-1 sweep).
VEXA_AVX512 inline void StoreSpread(double* o, __m512d v) {
  const __m256d Zero = _mm256_setzero_pd();
  const __m256d lo = _mm512_mask_extractf64x4_pd(Zero, 0xF, v, 0), hi = _mm512_mask_extractf64x4_pd(Zero, 0xF, v, 1);
  _mm_storeu_pd(o, _mm256_castpd256_pd128(lo));
  _mm_storeu_pd(o + 32, _mm256_extractf128_pd(lo, 1));
  _mm_storeu_pd(o + 64, _mm256_castpd256_pd128(hi));
  _mm_storeu_pd(o + 96, _mm256_extractf128_pd(hi, 1));
}

/// The stride-1 sweep with four values of p2 per register (m2 a multiple of
/// 4); weights as in Pass16Portable.
template <bool Inv, bool Win>
VEXA_AVX512 void Pass16AVX512S1(const double* x, double* y, size_t L, const double* tw1, const double* tw2,
                                const double* Wgt) {
  const size_t m = L / 4, m2 = L / 16;
  const __m512i Twice = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
  for (size_t p2 = 0; p2 < m2; p2 += 4) {
    const TTw8 W2 = LoadTwQuad(tw2 + 6 * p2);
    __m512d z[4][4];
    for (size_t l1 = 0; l1 < 4; ++l1) {
      const size_t ia = p2 + l1 * m2;
      for (size_t j = 0; j < 4; ++j) {
        z[l1][j] = _mm512_loadu_pd(x + 2 * (ia + j * m));
        if constexpr (Win) {
          const __m512d w4 = _mm512_castpd256_pd512(_mm256_loadu_pd(Wgt + ia + j * m));
          const __m512d wq = _mm512_mask_permutexvar_pd(w4, 0xFF, Twice, w4);
          z[l1][j] = _mm512_mul_pd(z[l1][j], wq);
        }
      }
      Bfly4AVX512<Inv>(z[l1], LoadTwQuad(tw1 + 6 * ia));
    }
    for (size_t l = 0; l < 4; ++l) {
      __m512d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
      Bfly4AVX512<Inv>(v, W2);
      double* o = y + 2 * (l + 16 * p2);
      for (size_t l2 = 0; l2 < 4; ++l2) {
        StoreSpread(o + 8 * l2, v[l2]);
      }
    }
  }
}

/// Last16Portable with four values of q per register (s a multiple of 4).
template <bool Inv>
VEXA_AVX512 void Last16AVX512(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const TTw8 W1[4] = {LoadTw8(tw), LoadTw8(tw + 6), LoadTw8(tw + 12), LoadTw8(tw + 18)};
  const __m512d Sc = _mm512_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 4) {
    __m512d z[4][4];
    for (size_t l1 = 0; l1 < 4; ++l1) {
      for (size_t j = 0; j < 4; ++j) {
        z[l1][j] = _mm512_loadu_pd(x + 2 * (q + s * (l1 + 4 * j)));
      }
      Bfly4AVX512<Inv>(z[l1], W1[l1]);
    }
    for (size_t l = 0; l < 4; ++l) {
      __m512d v[4] = {z[0][l], z[1][l], z[2][l], z[3][l]};
      BflyLastAVX512<Inv>(v, Sc);
      double* o = y + 2 * (q + s * l);
      for (size_t l2 = 0; l2 < 4; ++l2) {
        _mm512_storeu_pd(o + 8 * s * l2, v[l2]);
      }
    }
  }
}

template <bool Inv>
VEXA_AVX512 void Final4AVX512(const double* x, double* y, size_t s, double Scale) {
  const __m512d Sc = _mm512_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 4) {
    const double* pa = x + 2 * q;
    __m512d v[4] = {_mm512_loadu_pd(pa), _mm512_loadu_pd(pa + 2 * s), _mm512_loadu_pd(pa + 4 * s),
                    _mm512_loadu_pd(pa + 6 * s)};
    BflyLastAVX512<Inv>(v, Sc);
    double* y0 = y + 2 * q;
    for (size_t l = 0; l < 4; ++l) {
      _mm512_storeu_pd(y0 + 2 * s * l, v[l]);
    }
  }
}

VEXA_AVX512 void Final2AVX512(const double* x, double* y, size_t s, double Scale) {
  const __m512d Sc = _mm512_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 4) {
    const __m512d a = _mm512_loadu_pd(x + 2 * q), b = _mm512_loadu_pd(x + 2 * (q + s));
    _mm512_storeu_pd(y + 2 * q, _mm512_mul_pd(_mm512_add_pd(a, b), Sc));
    _mm512_storeu_pd(y + 2 * (q + s), _mm512_mul_pd(_mm512_sub_pd(a, b), Sc));
  }
}

template <bool Inv>
VEXA_AVX512 void Last8AVX512(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const TTw8 W[2] = {LoadTw8(tw), LoadTw8(tw + 6)};
  const __m512d Sc = _mm512_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 4) {
    __m512d z[2][4];
    for (size_t p = 0; p < 2; ++p) {
      for (size_t l = 0; l < 4; ++l) {
        z[p][l] = _mm512_loadu_pd(x + 2 * (q + s * (p + 2 * l)));
      }
      Bfly4AVX512<Inv>(z[p], W[p]);
    }
    for (size_t t = 0; t < 4; ++t) {
      double* o = y + 2 * (q + s * t);
      _mm512_storeu_pd(o, _mm512_mul_pd(_mm512_add_pd(z[0][t], z[1][t]), Sc));
      _mm512_storeu_pd(o + 8 * s, _mm512_mul_pd(_mm512_sub_pd(z[0][t], z[1][t]), Sc));
    }
  }
}

template <bool Inv>
VEXA_AVX512 void Last32AVX512(const double* x, double* y, size_t s, const double* tw, double Scale) {
  const __m512d Sc = _mm512_set1_pd(Scale);
  for (size_t q = 0; q < s; q += 4) {
    __m512d r[2][4][4];
    for (size_t p2 = 0; p2 < 2; ++p2) {
      __m512d z[4][4];
      for (size_t l1 = 0; l1 < 4; ++l1) {
        for (size_t j = 0; j < 4; ++j) {
          z[l1][j] = _mm512_loadu_pd(x + 2 * (q + s * (p2 + 2 * l1 + 8 * j)));
        }
        Bfly4AVX512<Inv>(z[l1], LoadTw8(tw + 6 * (p2 + 2 * l1)));
      }
      const TTw8 W2 = LoadTw8(tw + 6 * 8 + 6 * p2);
      for (size_t l = 0; l < 4; ++l) {
        r[p2][l][0] = z[0][l];
        r[p2][l][1] = z[1][l];
        r[p2][l][2] = z[2][l];
        r[p2][l][3] = z[3][l];
        Bfly4AVX512<Inv>(r[p2][l], W2);
      }
    }
    for (size_t l = 0; l < 4; ++l) {
      for (size_t l2 = 0; l2 < 4; ++l2) {
        double* o = y + 2 * (q + s * (l + 4 * l2));
        _mm512_storeu_pd(o, _mm512_mul_pd(_mm512_add_pd(r[0][l][l2], r[1][l][l2]), Sc));
        _mm512_storeu_pd(o + 32 * s, _mm512_mul_pd(_mm512_sub_pd(r[0][l][l2], r[1][l][l2]), Sc));
      }
    }
  }
}

#undef VEXA_AVX512

#endif

template <bool Inv>
void Pass4(TFftKernel Kernel, const double* x, double* y, size_t L, size_t s, const double* tw) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX512 && s % 4 == 0) {
    Pass4AVX512<Inv>(x, y, L, s, tw);
    return;
  }
  if (Kernel >= fkAVX2 && s >= 2) {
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

/// The windowed first pass (stride 1 in the direct order: SSE2 at most).
template <bool Inv>
void Pass4Win(TFftKernel Kernel, const double* x, double* y, size_t L, size_t s, const double* tw,
              const double* Wgt) {
#if VEXA_FFT_X86
  if (Kernel != fkPortable) {
    Pass4SSE2<Inv, true>(x, y, L, s, tw, Wgt);
    return;
  }
#else
  (void)Kernel;
#endif
  Pass4Portable<Inv, true>(x, y, L, s, tw, Wgt);
}

template <bool Inv>
void Pass16(TFftKernel Kernel, const double* x, double* y, size_t L, size_t s, const double* tw1,
            const double* tw2, const double* Wgt) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX512 && s == 1 && L % 64 == 0) {
    if (Wgt != nullptr) {
      Pass16AVX512S1<Inv, true>(x, y, L, tw1, tw2, Wgt);
    } else {
      Pass16AVX512S1<Inv, false>(x, y, L, tw1, tw2, nullptr);
    }
    return;
  }
  if (Kernel == fkAVX512 && s % 4 == 0 && Wgt == nullptr) {
    Pass16AVX512<Inv>(x, y, L, s, tw1, tw2);
    return;
  }
  if (Kernel >= fkAVX2 && s == 1) {
    if (Wgt != nullptr) {
      Pass16AVX2S1<Inv, true>(x, y, L, tw1, tw2, Wgt);
    } else {
      Pass16AVX2S1<Inv, false>(x, y, L, tw1, tw2, nullptr);
    }
    return;
  }
  if (Kernel >= fkAVX2 && Wgt == nullptr) {
    Pass16AVX2<Inv>(x, y, L, s, tw1, tw2);
    return;
  }
  if (Kernel != fkPortable) {
    if (Wgt != nullptr) {
      Pass16SSE2<Inv, true>(x, y, L, s, tw1, tw2, Wgt);
    } else {
      Pass16SSE2<Inv>(x, y, L, s, tw1, tw2);
    }
    return;
  }
#else
  (void)Kernel;
#endif
  if (Wgt != nullptr) {
    Pass16Portable<Inv, true>(x, y, L, s, tw1, tw2, Wgt);
  } else {
    Pass16Portable<Inv>(x, y, L, s, tw1, tw2);
  }
}

template <bool Inv>
void Final4(TFftKernel Kernel, const double* x, double* y, size_t s, double Scale) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX512 && s % 4 == 0) {
    Final4AVX512<Inv>(x, y, s, Scale);
    return;
  }
  if (Kernel >= fkAVX2 && s >= 2) {
    Final4AVX2<Inv>(x, y, s, Scale);
    return;
  }
  if (Kernel != fkPortable) {
    Final4SSE2<Inv>(x, y, s, Scale);
    return;
  }
#else
  (void)Kernel;
#endif
  Final4Portable<Inv>(x, y, s, Scale);
}

void Final2(TFftKernel Kernel, const double* x, double* y, size_t s, double Scale) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX512 && s % 4 == 0) {
    Final2AVX512(x, y, s, Scale);
    return;
  }
  if (Kernel >= fkAVX2 && s >= 2) {
    Final2AVX2(x, y, s, Scale);
    return;
  }
  if (Kernel != fkPortable) {
    Final2SSE2(x, y, s, Scale);
    return;
  }
#else
  (void)Kernel;
#endif
  Final2Portable(x, y, s, Scale);
}

template <bool Inv>
void Last16(TFftKernel Kernel, const double* x, double* y, size_t s, const double* tw, double Scale) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX512 && s % 4 == 0) {
    Last16AVX512<Inv>(x, y, s, tw, Scale);
    return;
  }
  if (Kernel >= fkAVX2 && s >= 2) {
    Last16AVX2<Inv>(x, y, s, tw, Scale);
    return;
  }
  if (Kernel != fkPortable) {
    Last16SSE2<Inv>(x, y, s, tw, Scale);
    return;
  }
#else
  (void)Kernel;
#endif
  Last16Portable<Inv>(x, y, s, tw, Scale);
}

/// The tails of odd powers of two in one sweep: Last8 (the length-8 pass
/// and the radix-2 one), Last32 (the passes of lengths 32 and 8 and the
/// radix-2 one).
template <bool Inv, bool Long>
void LastOdd(TFftKernel Kernel, const double* x, double* y, size_t s, const double* tw, double Scale) {
#if VEXA_FFT_X86
  if (Kernel == fkAVX512 && s % 4 == 0) {
    Long ? Last32AVX512<Inv>(x, y, s, tw, Scale) : Last8AVX512<Inv>(x, y, s, tw, Scale);
    return;
  }
  if (Kernel >= fkAVX2 && s >= 2) {
    Long ? Last32AVX2<Inv>(x, y, s, tw, Scale) : Last8AVX2<Inv>(x, y, s, tw, Scale);
    return;
  }
  if (Kernel != fkPortable) {
    Long ? Last32SSE2<Inv>(x, y, s, tw, Scale) : Last8SSE2<Inv>(x, y, s, tw, Scale);
    return;
  }
#else
  (void)Kernel;
#endif
  Long ? Last32Portable<Inv>(x, y, s, tw, Scale) : Last8Portable<Inv>(x, y, s, tw, Scale);
}

/// Doubles of twiddles the Stockham passes of length N read: 6 per p for
/// every radix-4 pass of length L > 4 (the last radix-4 pass has none).
size_t StockhamTwiddleCount(size_t N) {
  size_t Count = 0;
  for (size_t L = N; L > 4; L /= 4) {
    Count += 6 * (L / 4);
  }
  return Count;
}

/// Stockham autosort on s0 interleaved transforms of length N (element k of
/// transform q at q + s0·k) held in x; y is a second buffer of s0·N complex
/// values. Both are overwritten; the result, in natural order and times
/// Scale, goes to Out (x, y or a third buffer). Wgt, if given, holds one
/// real weight per input element (s0 = 1 only) and may leave x weighted.
template <bool Inv>
void Stockham(TFftKernel Kernel, double* x, double* y, double* Out, size_t N, size_t s0, const double* tw,
              const double* Wgt, double Scale) {
  if (N == 1) {
    for (size_t q = 0; q < s0; ++q) {
      const double w = Wgt != nullptr ? Wgt[q] : 1.0;
      Out[2 * q] = x[2 * q] * w * Scale;
      Out[2 * q + 1] = x[2 * q + 1] * w * Scale;
    }
    return;
  }
  size_t L = N, s = s0;
  bool First = true;
  while (L > 4) {
    const double* w = First ? Wgt : nullptr;
    if ((L == 32 || L == 8) && w == nullptr) {
      // The rest of an odd power in one sweep.
      if (L == 32) {
        LastOdd<Inv, true>(Kernel, x, Out, s, tw, Scale);
      } else {
        LastOdd<Inv, false>(Kernel, x, Out, s, tw, Scale);
      }
      return;
    }
    if (L > 16) {
      // Two passes in one sweep when the second still has twiddles.
      Pass16<Inv>(Kernel, x, y, L, s, tw, tw + 6 * (L / 4), w);
      tw += 6 * (L / 4) + 6 * (L / 16);
      L /= 16;
      s *= 16;
    } else if (L == 16 && w == nullptr) {
      // The length-16 pass and the last one in one sweep.
      Last16<Inv>(Kernel, x, Out, s, tw, Scale);
      return;
    } else {
      if (w != nullptr) {
        Pass4Win<Inv>(Kernel, x, y, L, s, tw, w);
      } else {
        Pass4<Inv>(Kernel, x, y, L, s, tw);
      }
      tw += 6 * (L / 4);
      L /= 4;
      s *= 4;
    }
    First = false;
    std::swap(x, y);
  }
  if (First && Wgt != nullptr) {
    // N is 2 or 4: weight in place.
    for (size_t i = 0; i < N; ++i) {
      x[2 * i] *= Wgt[i];
      x[2 * i + 1] *= Wgt[i];
    }
  }
  if (L == 4) {
    Final4<Inv>(Kernel, x, Out, s, Scale);
  } else {
    Final2(Kernel, x, Out, s, Scale);
  }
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

namespace {

void StockhamTwiddles(size_t N, double* Tw) {
  for (size_t L = N; L > 4; L /= 4) {
    for (size_t p = 0; p < L / 4; ++p) {
      for (size_t k = 1; k <= 3; ++k) {
        UnitRoot(k * p, L, Tw[0], Tw[1]);
        Tw += 2;
      }
    }
  }
}

}  // namespace

void TFftPlan::Build(size_t n) {
  std::vector<double> Tw(StockhamTwiddleCount(n));
  std::vector<double> Work(2 * n);
  StockhamTwiddles(n, Tw.data());
  FTwiddles.swap(Tw);
  FWork.swap(Work);
  FN = n;
}

void TFftPlan::Run(double* Data, bool Inverse, const double* Wgt, double Scale) {
  if (FN == 0) {
    return;
  }
  const TFftKernel Kernel = ActiveFftKernel();
  if (Inverse) {
    Stockham<true>(Kernel, Data, FWork.data(), Data, FN, 1, FTwiddles.data(), Wgt, Scale);
  } else {
    Stockham<false>(Kernel, Data, FWork.data(), Data, FN, 1, FTwiddles.data(), Wgt, Scale);
  }
}

}  // namespace vexa::fourier_detail
