#pragma once
/// @file
/// TRotLab: a label that draws its caption rotated by any angle about an
/// anchor point, anti-aliased or not, embossed when disabled, in a frame.

#include <cstdint>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

/// A rotated label (default size 200 x 200, font "Arial" of size 11,
/// transparent, not sized to its text).
///
/// The anchor (PosX, PosY) is the middle of the text's left end
/// (taLeftJustify), right end (taRightJustify) or centre (taCenter), turned
/// with the text. TextAngle is stored as given; the rotation uses its
/// remainder modulo 360 (counter-clockwise). Line breaks of the caption are
/// drawn as blanks (one line).
class VEXA_API TRotLab : public TCustomLabel {
public:
  /// 200 x 200, "Arial" 11, transparent, centred, the anchor kept in the middle.
  explicit TRotLab(TComponent* AOwner);

  /// Which point of the text lies at the anchor (initially taCenter).
  ///@{
  TAlignment Alignment() const { return TCustomLabel::Alignment(); }
  void SetAlignment(TAlignment Value);
  ///@}
  /// Draws the text antialiased (default true).
  ///@{
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool Value);
  ///@}
  /// Keeps the anchor in the middle of the control (default true); on moves it
  /// there at once.
  ///@{
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value);
  ///@}
  /// Frame around the control (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// x of the anchor; with AutoCenter on, setting it re-centres instead.
  ///@{
  int32_t PosX() const { return FPosX; }
  void SetPosX(int32_t Value);
  ///@}
  /// y of the anchor; with AutoCenter on, setting it re-centres instead.
  ///@{
  int32_t PosY() const { return FPosY; }
  void SetPosY(int32_t Value);
  ///@}
  /// Rotation of the text in degrees, counter-clockwise (modulo 360 when drawn).
  ///@{
  int32_t TextAngle() const { return FTextAngle; }
  void SetTextAngle(int32_t Value);
  ///@}
  /// Lets the parent show through behind the text (default true).
  ///@{
  bool Transparent() const { return TCustomLabel::Transparent(); }
  void SetTransparent(bool Value);
  ///@}

  /// The handler the constructor puts into OnResize: with a parent and
  /// AutoCenter on, re-centres the anchor; then repaints.
  void ProcessResize(TObject* Sender);

  /// From another TRotLab: AutoCenter, FrameStyle, TextAngle, PosX, PosY
  /// and AntiAlias, then repaints; otherwise the platform's assignment.
  void Assign(const TPersistent& Source) override;

protected:
  void AssignTo(TPersistent& Dest) const override;
  /// Draws the rotated caption; nothing when only measuring.
  void DoDrawText(TCanvas& Canvas, TRect& Rect, bool MeasureOnly) override;
  void Paint() override;

private:
  void Center();
  void Changed();

  bool FAntiAlias = true;
  bool FAutoCenter = true;
  TFrameStyle FFrameStyle = fsLowered;
  int32_t FPosX = 10;
  int32_t FPosY = 10;
  int32_t FTextAngle = 0;
};

}  // namespace vexa
