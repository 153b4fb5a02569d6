#pragma once
// Internal to the transforms (not installed): the complex FFT engine.
//
// TFftPlan computes, for a power of two n, in place on n interleaved complex
// values (re, im, re, im, ...):
//   forward  X_j = Σ_k x_k·e^{+2πi·jk/n}   (FFTW's "backward" sign), unscaled
//   inverse  x_k = Σ_j X_j·e^{−2πi·jk/n}   (times the Scale given, e.g. 1/n)
//
// Algorithm: Stockham autosort, radix 4 with one radix-2 pass for odd powers,
// ping-ponging between the data and one work buffer of n complex values (no
// bit reversal). Consecutive radix-4 passes run in pairs: one sweep reads
// the 16 values a group of second-pass butterflies needs, does the four
// first-pass butterflies, then the four second-pass ones in registers, and
// writes the results, so the data cross the memory hierarchy half as often
// (what keeps sizes beyond L2 close to FFTW). The last pass, whose twiddles
// are all 1, shares its sweep with a length-16 pass when one is left over and
// writes straight to the data (in place when it reads them), so the result
// never needs a copy; it also applies the inverse's scale, and the first
// pass applies window weights as it reads. Twiddles are computed once
// per size in long double from exact angles (no recurrence), laid out per
// pass in the order the pass reads them.
//
// Odd powers end with one sweep for their last passes: the radix-4 passes of
// lengths 32 and 8 (or 8 alone) and the radix-2 one.
//
// Kernels: a portable one in plain C++, an SSE2 one (one complex per 128-bit
// register), an AVX2 one (two complex per 256-bit register: two values of
// the stride index, or in the stride-1 first sweep two neighbouring groups;
// a lone stride-1 radix-4 pass runs the SSE2 code) and an AVX-512F one (four
// complex per register, four neighbouring groups in the first sweep; other
// strides fall back to AVX2). All four perform the same IEEE operations on
// every value in the same order and contraction is off, so their results are
// bitwise equal. The kernel is chosen at first use from the CPU
// (__builtin_cpu_supports); tests force each one with SetFftKernel.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexa::fourier_detail {

enum TFftKernel : uint8_t { fkPortable, fkSSE2, fkAVX2, fkAVX512 };

/// The kernel in use (chosen from the CPU unless forced).
TFftKernel ActiveFftKernel() noexcept;
/// Forces a kernel (test seam); a kernel the CPU lacks falls back to the best
/// one it has. Returns the kernel now in use.
TFftKernel SetFftKernel(TFftKernel Kernel) noexcept;
/// Back to the choice from the CPU.
void ResetFftKernel() noexcept;

class TFftPlan {
public:
  TFftPlan() = default;
  /// Plans size n (a power of two ≥ 1): twiddles and the work buffer. May
  /// throw std::bad_alloc; the plan is then unchanged.
  void Build(size_t n);
  size_t Size() const noexcept { return FN; }
  /// In place on 2n doubles. Weights (n values, or nullptr for none)
  /// multiply the input elements as the first pass reads them: the same
  /// result as weighting the data first.
  void Forward(double* Data, const double* Weights = nullptr) { Run(Data, false, Weights, 1.0); }
  /// In place on 2n doubles, every output times Scale; with a power of two
  /// such as 1/n the outputs are exactly the scaled unscaled transform.
  void Inverse(double* Data, double Scale = 1.0) { Run(Data, true, nullptr, Scale); }
  /// Bytes held (twiddles and work buffer).
  size_t Bytes() const noexcept { return (FTwiddles.capacity() + FWork.capacity()) * sizeof(double); }

private:
  void Run(double* Data, bool Inverse, const double* Weights, double Scale);
  size_t FN = 0;
  std::vector<double> FTwiddles;  // per radix-4 pass of length L > 4: 6 doubles (w, w², w³) per p
  std::vector<double> FWork;      // 2n doubles
};

}  // namespace vexa::fourier_detail
