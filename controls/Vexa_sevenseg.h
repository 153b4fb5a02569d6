#pragma once
/// @file
/// TSevenSeg: a short text shown as slanted seven-segment digits with
/// decimal points, plus sign, colon, degree sign and the letters A-F.
///
/// The glyphs are composed from the segment pictures of the package's
/// bitmap resources (SEGVERT, SEGHORZ, SEGDOT, SEGPLUS, SEGDEG, SEGCOLON)
/// in a 312 x 432 master image and scaled (halftone) into a cache of 21
/// glyphs; painting only copies from the cache.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/ui/Vexa_controls.h"

namespace vexa {

/// The glyphs of the cache, in cache order (code points; U+00B0 is the degree sign).
inline constexpr std::array<char32_t, 21> SevenSegCharList = {
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U'-',
    U'+', U':', U'\u00B0', U'A', U'B', U'C', U'D', U'E', U'F', U'.'};

/// Size of the master digit image.
///@{
constexpr int32_t SevenSegMasterWidth = 312;
constexpr int32_t SevenSegMasterHeight = 432;
///@}

/// A seven-segment display (default size 216 x 76).
///
/// Glyph width g = (Width - 2 Margin) div NumDigits - InterDigDist; the
/// cache is 21 g wide and Height - 2 Margin high. When g or that height is
/// not positive, or the cache would pass the pixel limit, only the
/// background and the frame are painted. The cache is rebuilt (at the next
/// paint) only when size, colours, margin, digit distance or digit count
/// changed.
class VEXA_API TSevenSeg : public TGraphicControl {
public:
  /// 216 x 76, four digits, caption "8.8.8.8.", red segments on 0x333333.
  explicit TSevenSeg(TComponent* AOwner);
  ~TSevenSeg() override;

  // Caption (UTF-8, read one code point per character; initially
  // "8.8.8.8.") is the control's own Caption.
  /// Background of the digits (default 0x333333).
  ///@{
  TColor ColorBackGnd() const { return FColorBackGnd; }
  void SetColorBackGnd(TColor Value);
  ///@}
  /// The segment colour (default clRed); white is drawn as $FEFEFE (white marks
  /// the background while the glyphs are composed).
  ///@{
  TColor ColorText() const { return FColorText; }
  void SetColorText(TColor Value);
  ///@}
  /// Gray and light line colours of the frame: $808080 / $FFFFFF (csFixedGray,
  /// default), or the button shadow and highlight colours.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// The gray and light line colours ColorScheme chose.
  ///@{
  TColor ColorGray() const { return FGray; }
  TColor ColorLight() const { return FLight; }
  ///@}
  /// Frame around the control (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// Gap between digits in pixels (default 2); values of 256 and more become 255.
  ///@{
  int32_t InterDigDist() const { return FInterDigDist; }
  void SetInterDigDist(int32_t Value);
  ///@}
  /// Margin around the digits in pixels (default 8), limited to 0 ... Height div 2 - 1.
  ///@{
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t Value);
  ///@}
  /// Number of digit positions (default 4); accepted when 1 ... 32.
  ///@{
  int32_t NumDigits() const { return FNumDigits; }
  void SetNumDigits(int32_t Value);
  ///@}

  /// The glyph cache as last built (21 glyphs side by side; empty when the
  /// sizes leave no room).
  const TBitmap& GlyphCache() const { return *FCache; }
  /// How often the cache has been built.
  int32_t CacheBuilds() const { return FCacheBuilds; }
  /// Builds the cache now when a setting changed since the last build.
  void UpdateCache();

  /// From another TSevenSeg: colours, digit count, caption, frame style,
  /// line colours, colour scheme, margin and digit distance, then a
  /// repaint with a rebuilt cache; otherwise the platform's assignment.
  void Assign(const TPersistent& Source) override;

protected:
  void AssignTo(TPersistent& Dest) const override;
  void Paint() override;

private:
  struct TCacheKey {
    int32_t Width = -1, Height = -1, Margin = 0, Dist = 0, Digits = 0;
    TColor Back = 0, Text = 0;
    friend bool operator==(const TCacheKey&, const TCacheKey&) = default;
  };
  TCacheKey CurrentKey() const;
  void RebuildCache();
  void ComposeGlyph(int32_t Index, bool WithPoint);
  void Changed() { Invalidate(); }

  TColor FColorBackGnd = 0x333333;
  TColor FColorText = clRed;
  TColorScheme FColorScheme = csFixedGray;
  TColor FGray = 0x808080;
  TColor FLight = 0xFFFFFF;
  TFrameStyle FFrameStyle = fsLowered;
  int32_t FInterDigDist = 2;
  int32_t FMargin = 8;
  int32_t FNumDigits = 4;
  std::unique_ptr<TBitmap> FMaster;
  std::unique_ptr<TBitmap> FCache;
  /// Segment pictures as loaded (black outline on white) and coloured.
  std::array<std::unique_ptr<TBitmap>, 6> FPictures;
  std::array<std::unique_ptr<TBitmap>, 6> FColored;
  TCacheKey FKey;
  bool FCacheValid = false;
  int32_t FCacheBuilds = 0;
};

}  // namespace vexa
