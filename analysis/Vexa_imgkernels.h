#pragma once
/// @file
/// Unit Vexa_math2, topic header: image kernels over 2-D arrays of reals
/// ([first index][second index], 0-based) and the correlation of two bitmap
/// areas.
///
/// ```cpp
/// vexa::TDouble2DArray img(100, vexa::TDoubleArray(80, 1.0)), edges;
/// int32_t st = vexa::ApplyKirschKernel(0, img, edges, nullptr);   // 0: done
/// ```

#include <cstdint>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_graphtypes.h"

namespace vexa {

class TBitmap;

/// The channel CalcImgCorrelation compares (ordinals 0–6).
enum TImgCompareMode : uint8_t {
  icmRed,
  icmBlue,
  icmGreen,
  icmHue,
  icmLightness,
  icmSaturation,
  icmGrayValues
};

/// Status of KernelConvolve: the kernel is not square (every inner array of
/// length k = its first dimension).
inline constexpr int32_t kcNotSquare = -1;
/// The kernel size is even.
inline constexpr int32_t kcEvenSize = -2;
/// The kernel is smaller than 3 × 3.
inline constexpr int32_t kcTooSmall = -3;
/// Data is empty or ragged (checked after the kernel).
inline constexpr int32_t kcBadData = -4;

/// Result[p][q] = Σ_i Σ_j Kernel[i][j]·Data[p + i − c][q + j − c], c = k div 2,
/// the kernel not flipped; indices beyond the data repeat the edge cells.
/// Returns 0, or the first failing of −1, −2, −3 in that order with a later
/// one overriding (a 2 × 2 kernel gives −3), then −4 for the data; Result is
/// untouched unless 0 is returned. OnPercentDone (called with a nil Sender)
/// receives done/f after every f-th interior cell, f = max(1, (n₁ − k)(n₂ − k)
/// div 100).
VEXA_API int32_t KernelConvolve(const TDouble2DArray& Kernel, const TDouble2DArray& Data, TDouble2DArray& Result,
                                const TOnPercentDoneEvent& OnPercentDone);
/// The compass kernel of Direction 0 … 7 (−1 otherwise) through KernelConvolve.
VEXA_API int32_t ApplyCompassKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                                    const TOnPercentDoneEvent& OnPercentDone);
/// The Kirsch kernel of Direction 0 … 7 (−1 otherwise) through KernelConvolve.
VEXA_API int32_t ApplyKirschKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                                   const TOnPercentDoneEvent& OnPercentDone);

/// Pearson correlation of the channel Mode between the pixels of Area1 in
/// Bmp1 and the pixels at the same offsets from Area2's corner in Bmp2.
/// Areas here include their Right column and Bottom row (unlike TRect
/// elsewhere, whose Right and Bottom are exclusive); the height of Area2 is
/// not used. Pairs with a pixel outside its bitmap are skipped. 0 for a nil
/// bitmap, fewer than 3 pairs or no spread, as TCurveFit::CorrCoeff on the
/// pairs; memory does not grow with the area. Raises EVexaMath2Error "image
/// ranges to compare are not of equal size" when the widths differ.
VEXA_API double CalcImgCorrelation(const TBitmap* Bmp1, const TBitmap* Bmp2, const TRect& Area1, const TRect& Area2,
                                   TImgCompareMode Mode);

}  // namespace vexa
