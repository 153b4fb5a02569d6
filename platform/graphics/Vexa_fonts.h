#pragma once
/// @file
/// TFont, the font description a canvas draws text with, and the mapping of
/// font names to installed font files.
///
/// Sizes are in points at 96 dpi: Height = -MulDiv(Size, 96, 72) pixels
/// (negative: character height without internal leading). Glyphs come from
/// FreeType; fontconfig maps names ("MS Sans Serif", "Arial", ...) to
/// installed fonts, with DejaVu Sans as the fallback. Tests pin all names to
/// one file with SetFontFileOverride, so metrics depend only on that file.

#include <cstdint>
#include <string>

#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_colors.h"

namespace vexa {

/// Style flags: bold and italic pick the face, underline and strike-out draw
/// a bar.
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
/// Set of TFontStyle ordinals as bits (1 << fsBold, ...).
using TFontStyles = uint32_t;
/// The bit of one style in a TFontStyles.
constexpr TFontStyles FontStyleBit(TFontStyle Style) { return TFontStyles{1} << Style; }

/// Pitch wanted (stored only: the name alone picks the face).
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
/// Anti-aliasing: fqAntialiased, fqClearType, fqClearTypeNatural and fqProof
/// draw smoothed glyphs; fqDefault, fqDraft and fqNonAntialiased draw two colours.
enum TFontQuality : uint8_t {
  fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};
/// Character set number (stored only).
using TFontCharset = uint8_t;
/// The character set of a new font.
constexpr TFontCharset DEFAULT_CHARSET = 1;

/// A font description. Setters fire OnChange when the value changes.
class VEXA_API TFont : public TPersistent {
public:
  TFont();

  /// Font name, mapped to a font file (see the file's notes; default "Tahoma").
  ///@{
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  ///@}
  /// Size in points (0 when Height is 0).
  int32_t Size() const;
  /// Sets Height to -MulDiv(Value, 96, 72).
  void SetSize(int32_t Value);
  /// Height in pixels: negative the em size, positive the whole cell (default
  /// -11, size 8).
  ///@{
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t Value);
  ///@}
  /// Text colour (default clWindowText).
  ///@{
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  ///@}
  /// TFontStyle bits (default none; the writer drops unknown bits).
  ///@{
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  ///@}
  /// Rotation in tenths of a degree, counter-clockwise.
  ///@{
  int32_t Orientation() const { return FOrientation; }
  void SetOrientation(int32_t Value);
  ///@}
  /// Anti-aliasing (default fqDefault; see TFontQuality).
  ///@{
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality Value);
  ///@}
  /// Pitch (default fpDefault; stored only).
  ///@{
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  ///@}
  /// Character set (default DEFAULT_CHARSET; stored only).
  ///@{
  TFontCharset CharSet() const { return FCharSet; }
  void SetCharSet(TFontCharset Value);
  ///@}

  /// Copies every property from another TFont (fires OnChange once).
  void Assign(const TPersistent& Source) override;

  /// Fired by every setter that changes a value, and by Assign.
  TNotifyEvent OnChange;

private:
  void Changed();

  std::string FName = "Tahoma";
  int32_t FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  int32_t FOrientation = 0;
  TFontQuality FQuality = fqDefault;
  TFontPitch FPitch = fpDefault;
  TFontCharset FCharSet = DEFAULT_CHARSET;
};

/// Maps every font name to one font file (empty: back to fontconfig). Used by
/// tests and the render tool to pin the metrics.
VEXA_API void SetFontFileOverride(const std::string& FileName);
/// The file set by SetFontFileOverride ("" when none).
VEXA_API const std::string& FontFileOverride();
/// The file a font name and style resolve to: the override, else fontconfig's
/// match, else DejaVu Sans. Raises EInvalidGraphic "Font: ..." when no usable
/// font file exists.
VEXA_API std::string ResolveFontFile(const std::string& Name, TFontStyles Style);

}  // namespace vexa
