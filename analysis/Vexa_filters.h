#pragma once
/// @file
/// Unit Vexa_math2, topic header: smoothing, derivatives and filters of a
/// signal held in a TVector (elements 1-based).
///
/// ```cpp
/// vexa::TVector noisy(nullptr), smooth(nullptr);
/// noisy.Resize(1000);   // ... fill it
/// smooth.Resize(1000);
/// vexa::PolynomialSmooth(&noisy, 0, 0, &smooth, 11);   // (0, 0): whole vector
/// vexa::TDoubleArray lp;
/// vexa::CalcSincLPKernel(101, 0.05, 2, lp);            // Blackman window
/// ```
///
/// Vector and matrix arguments are pointers; a nil one raises
/// EVexaMath2Error with the routine's "...is undefined" message. Ranges
/// (first, last) are 1-based: (0, 0) is the whole vector, other pairs are
/// clamped into the vector and exchanged when reversed. Frequencies are
/// fractions of the sampling rate (0 … 0.5).

#include <cstdint>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"

namespace vexa {

class TVector;
class TMatrix;

// ---------------------------------------------------------------- window filters
//
// Common frame: the checks raise in this order: nil vector, range shorter
// than the window (last − first < window), window out of range (moving
// filters: ≤ 2; polynomial filters: < 5 or > 25), even window. With
// h = window div 2, output element e − first + 1 receives the value around
// source element e for e = first + h … last − h; the first and last h
// outputs repeat their nearest computed neighbour. DestVec is not resized
// (values beyond it are dropped) and fires OnChange once. SourceVec and
// DestVec may be the same vector.

/// Mean of the window.
VEXA_API void MovingAverageSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                                  int32_t window);
/// Triangular weights h + 1 − |k|, normalised by (h + 1)².
VEXA_API void WeightedAverageSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                                    int32_t window);
/// Median (the family's second quartile) of the window; NaN sorts last.
VEXA_API void MovingMedianSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                                 int32_t window);
/// Savitzky–Golay quadratic smoothing, window 5 … 25.
VEXA_API void PolynomialSmooth(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                               int32_t window);
/// Least-squares slope per element step, window 5 … 25.
VEXA_API void FirstDeriv(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec, int32_t window);
/// Savitzky–Golay quadratic second derivative, window 5 … 25.
VEXA_API void SecondDeriv(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec, int32_t window);

// ---------------------------------------------------------------- kernels

/// Convolution with FilterKernel (K elements, applied without flipping,
/// centred at K div 2 + 1), the range's end values repeated beyond it.
/// DestVec is resized to SourceVec's length and receives the range from
/// element 1. Raises "MovingKernelfilter: ..." for a nil vector or a range
/// shorter than the kernel (last − first < K).
VEXA_API void MovingKernelFilter(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec,
                                 const TVector* FilterKernel);

/// Windowed-sinc kernels of length M (centre M div 2; even lengths are off
/// centre). WinType 1 Hamming, 2 Blackman, anything else none. The cut-offs
/// are clamped to 0 … 0.5 (NaN counts as 0). M ≤ 0 (or a length whose
/// storage is refused) gives an empty array and leaves a TVector unchanged;
/// a nil TVector is ignored. They never raise. This one: low-pass at fc.
///@{
VEXA_API void CalcSincLPKernel(int32_t M, double fc, int32_t WinType, TDoubleArray& Kernel);
VEXA_API void CalcSincLPKernel(int32_t M, double fc, int32_t WinType, TVector* Kernel);
///@}
/// Windowed-sinc high-pass kernel at fc: spectral inversion of the low-pass
/// kernel (rules of CalcSincLPKernel).
///@{
VEXA_API void CalcSincHPKernel(int32_t M, double fc, int32_t WinType, TDoubleArray& Kernel);
VEXA_API void CalcSincHPKernel(int32_t M, double fc, int32_t WinType, TVector* Kernel);
///@}
/// Windowed-sinc band-pass kernel f1 … f2: spectral inversion of the
/// band-stop kernel (f1, f2 exchanged when reversed; rules of CalcSincLPKernel).
///@{
VEXA_API void CalcSincBPKernel(int32_t M, double f1, double f2, int32_t WinType, TDoubleArray& Kernel);
VEXA_API void CalcSincBPKernel(int32_t M, double f1, double f2, int32_t WinType, TVector* Kernel);
///@}
/// Windowed-sinc band-stop kernel: low-pass at f1 plus high-pass at f2
/// (rules of CalcSincLPKernel).
///@{
VEXA_API void CalcSincBSKernel(int32_t M, double f1, double f2, int32_t WinType, TDoubleArray& Kernel);
VEXA_API void CalcSincBSKernel(int32_t M, double f1, double f2, int32_t WinType, TVector* Kernel);
///@}

// ---------------------------------------------------------------- Chebyshev

/// Recursive Chebyshev filter of NPoles poles (even, 2 … 20), designed as a
/// cascade of two-pole stages. Ripple in percent (0 … 29), 0 < fc < 0.5.
/// Coeffs becomes 2 columns × NPoles rows (a_r, b_r). Raises, in this order:
/// "...: coefficient matrix is undefined", "...: NPoles must be even",
/// "...: invalid number of poles", "...: invalid Ripple value",
/// "...: invalid cutoff frequency".
VEXA_API void CalcChebFilterCoeffs(int32_t NPoles, bool HighPass, double fc, double Ripple, double& A0,
                                   TMatrix* Coeffs);

/// Zero-phase application of a recursive filter (forwards, then backwards).
/// The range is filtered as a signal that begins at element first (zero
/// before it; after last the source is read on for as many samples as the
/// recursion looks ahead). DestVec elements first … last receive the result
/// (not resized; OnChange once).
VEXA_API void ChebychevFilter(const TVector* SourceVec, int32_t first, int32_t last, TVector* DestVec, double A0,
                              const TMatrix* Coeffs);

}  // namespace vexa
