#pragma once
/// @file
/// The panel: a container with bevels and a caption.

#include <cstdint>

#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

/// A bevel edge: none, sunken, raised, or an empty band.
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

/// A container drawn as an outer bevel, a border, an inner bevel and a
/// caption (centred vertically, placed by Alignment).
class VEXA_API TPanel : public TCustomControl {
public:
  /// Creates a 185 x 41 panel (raised outer bevel, caption centred).
  explicit TPanel(TComponent* AOwner);

  /// The outer bevel (default bvRaised); the writer repaints.
  ///@{
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  ///@}
  /// The inner bevel (default bvNone); the writer repaints.
  ///@{
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  ///@}
  /// Width of each bevel in pixels (default 1, at least 1); the writer
  /// repaints.
  ///@{
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t Value);
  ///@}
  /// Band between the bevels in pixels (default 0, at least 0); the writer
  /// repaints.
  ///@{
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t Value);
  ///@}
  /// Horizontal place of the caption (default taCenter); the writer repaints.
  ///@{
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  ///@}
  /// Whether the caption is drawn (default true); the writer repaints.
  ///@{
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  ///@}

protected:
  void Paint() override;

private:
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int32_t FBevelWidth = 1;
  int32_t FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
};

}  // namespace vexa
