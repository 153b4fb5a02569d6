#pragma once
// The picture checks shared by the image targets: a lowered pixel limit,
// the shape of a bitmap, and load/save through one TGraphic class.

#include <memory>

#include "FuzzContract.h"
#include "platform/Vexa_datastreams.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_graphtypes.h"
#include "platform/graphics/Vexa_imagefiles.h"

namespace vexa::fuzz {

/// The pixel limit inside the image targets (4 Mi pixels, 16 MiB of pixels).
inline constexpr int64_t kFuzzPixelLimit = int64_t{1} << 22;

inline void ImageSetup() {
  FuzzSetup();
  static const bool Done = [] {
    SetMaxPixelCount(kFuzzPixelLimit);
    return true;
  }();
  (void)Done;
}

/// Size, pixel format and pixels (alpha only for pf32bit).
inline TShape ShapeOf(const TBitmap& B, bool WithPixels = true) {
  TShape S;
  S.Dims = {B.Width(), B.Height(), B.PixelFormat() == pf32bit ? 1 : 0};
  if (WithPixels) {
    const uint32_t Mask = B.PixelFormat() == pf32bit ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int32_t y = 0; y < B.Height(); ++y) {
      const uint32_t* Row = B.ScanLine(y);
      for (int32_t x = 0; x < B.Width(); ++x) {
        S.AddBits(Row[x] & Mask);
      }
    }
  }
  return S;
}

inline void StreamOf(const uint8_t* Data, size_t Size, TMemoryStream& S) {
  if (Size > 0) {
    S.Write(Data, static_cast<int64_t>(Size));
  }
  S.Seek(0, soBeginning);
}

/// A small picture to load over, so that a partial load shows.
inline void PrefillPicture(TBitmap& B) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(3, 2);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      B.ScanLine(y)[x] = 0xFF000000u | static_cast<uint32_t>(0x102030 * (x + 3 * y + 1));
    }
  }
}

}  // namespace vexa::fuzz
