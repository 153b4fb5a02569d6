#pragma once
/// @file
/// Small geometric records shared by the drawing units (points, rectangles,
/// sizes) and the graphics error classes.

#include <cstdint>

#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// A pixel position.
struct VEXA_API TPoint {
  /// Column.
  int32_t X = 0;
  /// Row.
  int32_t Y = 0;
  /// Same position.
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A pixel rectangle; Right and Bottom are exclusive.
struct VEXA_API TRect {
  /// First column.
  int32_t Left = 0;
  /// First row.
  int32_t Top = 0;
  /// Column after the last one.
  int32_t Right = 0;
  /// Row after the last one.
  int32_t Bottom = 0;
  /// Right - Left and Bottom - Top, in 64 bits (negative when reversed).
  ///@{
  int64_t Width() const { return int64_t{Right} - Left; }
  int64_t Height() const { return int64_t{Bottom} - Top; }
  ///@}
  /// True when the rectangle holds no pixel (also when reversed).
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// Same edges.
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// A size in pixels.
struct VEXA_API TSize {
  /// Width.
  int32_t cx = 0;
  /// Height.
  int32_t cy = 0;
  /// Same size.
  friend bool operator==(const TSize&, const TSize&) = default;
};

/// A TPoint from its coordinates.
inline TPoint Point(int32_t X, int32_t Y) { return TPoint{X, Y}; }
/// A TRect from its edges (not sorted).
inline TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return TRect{Left, Top, Right, Bottom};
}
/// Intersection of two rectangles; an empty rectangle (0,0,0,0) when they do not meet.
VEXA_API TRect IntersectRect(const TRect& A, const TRect& B);

/// A picture could not be read, written or converted; the message names the
/// format and the cause.
VEXA_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
/// A named resource does not exist.
VEXA_DECLARE_EXCEPTION(EResNotFound, Exception);

}  // namespace vexa
