#pragma once
/// @file
/// TNumLab: a number formatted by a display type in a framed box between two
/// captions, read only; a text wider than the box shows OverflowIndicator.

#include <cstdint>
#include <functional>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_controls.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

/// Display type of TNumLab.
enum TDisplay : uint8_t {
  dtFloat, dtFixP, dtExp, dtHex, dtZeroInt, dtInt, dtDateTime, dtState, dtBin, dtOct,
  dtDeg, dtDegMin, dtDegMinSec, dtEEng, dtEEngNoDP
};

/// OnBeforeDisplay: may change the formatted text before it is drawn.
using TBeforeDisplayEvent = std::function<void(TObject* Sender, std::string& Text)>;

/// A numeric label (graphic control, default size 160 x 28).
///
/// Texts by DisplayType (P = Precision):
/// - dtFloat: shortest general form with P significant digits ("%.*g");
///   dtFixP: P decimals; dtExp: C style, P decimals ("3.14e+00").
/// - dtInt: the rounded value (ties to even) as a decimal integer of any
///   size ("0" for 0, never "-0"); dtZeroInt: the same zero-padded to P digits.
/// - dtHex, dtOct, dtBin: the 32-bit pattern of the rounded value, at least
///   max(P, 1) digits, none dropped.
/// - dtDateTime: FormatDateTime(DTFormat, Value); a value no calendar holds
///   shows OverflowIndicator. dtState: StateText.
/// - dtDeg, dtDegMin, dtDegMinSec: DegreeToStr with P decimals; dtEEng,
///   dtEEngNoDP: EEngStr(Value, P) and EEngStr(Value, -P).
/// NaN and infinities show "NAN", "INF", "-INF". Except for dtHex, dtBin,
/// dtDateTime and dtState the separator follows Comma and ForcePlusSign puts
/// "+" before positive values. Then OnBeforeDisplay (not while Empty); a text
/// wider than LabelWidth - 6 pixels shows OverflowIndicator (not for dtState).
class VEXA_API TNumLab : public TGraphicControl {
public:
  /// 160 x 28, dtFixP with 2 decimals, value 0.
  explicit TNumLab(TComponent* AOwner);

  /// Alignment of the value in its box (default taCenter).
  ///@{
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  ///@}
  /// Background of the value box (default clBtnFace).
  ///@{
  TColor ColorLabBakG() const { return FColorLabBakG; }
  void SetColorLabBakG(TColor Value);
  ///@}
  /// Colour of the value (default clBlack).
  ///@{
  TColor ColorLabText() const { return FColorLabText; }
  void SetColorLabText(TColor Value);
  ///@}
  /// Background outside the value box (default clBtnFace).
  ///@{
  TColor ColorOutBakG() const { return FColorOutBakG; }
  void SetColorOutBakG(TColor Value);
  ///@}
  /// Colour of the captions (default clBlack).
  ///@{
  TColor ColorOutText() const { return FColorOutText; }
  void SetColorOutText(TColor Value);
  ///@}
  /// Gray and light line colours of the frame: fixed (csFixedGray, default) or the system's.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Decimal comma instead of point (default false).
  ///@{
  bool Comma() const { return FComma; }
  void SetComma(bool Value);
  ///@}
  /// How the value is formatted (default dtFixP); see the class.
  ///@{
  TDisplay DisplayType() const { return FDisplayType; }
  void SetDisplayType(TDisplay Value);
  ///@}
  /// Date and time format of dtDateTime (default "mmm-dd, yyyy").
  ///@{
  const std::string& DTFormat() const { return FDTFormat; }
  void SetDTFormat(const std::string& Value);
  ///@}
  /// Shows the box without a value (default false).
  ///@{
  bool Empty() const { return FEmpty; }
  void SetEmpty(bool Value);
  ///@}
  /// Puts "+" before positive values (default false).
  ///@{
  bool ForcePlusSign() const { return FForcePlusSign; }
  void SetForcePlusSign(bool Value);
  ///@}
  /// Frame of the value box (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// Width of the value box in pixels (default 80), limited to 0 ... 32767.
  ///@{
  int32_t LabelWidth() const { return FLabelWidth; }
  void SetLabelWidth(int32_t Value);
  ///@}
  /// x of the value box, the room of the left caption (default 35), limited to
  /// 0 ... 32767.
  ///@{
  int32_t LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int32_t Value);
  ///@}
  /// Caption left of the value box.
  ///@{
  const std::string& LeftText() const { return FLeftText; }
  void SetLeftText(const std::string& Value);
  ///@}
  /// Caption right of the value box.
  ///@{
  const std::string& RightText() const { return FRightText; }
  void SetRightText(const std::string& Value);
  ///@}
  /// Alignment of LeftText within LeftSpace (default taRightJustify).
  ///@{
  TAlignment LeftTextAlignment() const { return FLeftTextAlignment; }
  void SetLeftTextAlignment(TAlignment Value);
  ///@}
  /// Alignment of RightText (default taLeftJustify).
  ///@{
  TAlignment RightTextAlignment() const { return FRightTextAlignment; }
  void SetRightTextAlignment(TAlignment Value);
  ///@}
  /// Text shown when the value does not fit the box (default nine "*").
  ///@{
  const std::string& OverflowIndicator() const { return FOverflowIndicator; }
  void SetOverflowIndicator(const std::string& Value);
  ///@}
  /// Digits or decimals of the display type (default 2); ignored when negative
  /// or unchanged; at most 15.
  ///@{
  int32_t Precision() const { return FPrecision; }
  void SetPrecision(int32_t Value);
  ///@}
  /// Text shown by dtState (default "undefined").
  ///@{
  const std::string& StateText() const { return FStateText; }
  void SetStateText(const std::string& Value);
  ///@}
  /// Lets the parent show through outside the box (default false).
  ///@{
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  ///@}
  /// The shown value (default 0); repaints when changed; NaN is stored and shows "NAN".
  ///@{
  double Value() const { return FValue; }
  void SetValue(double Value);
  ///@}

  /// The formatted text before OnBeforeDisplay and the overflow rule.
  std::string FormattedText() const;
  /// The text the label shows now ("" while Empty).
  std::string DisplayText();
  /// 0 over the left caption area, 1 over the box, 2 right of it.
  int32_t MouseAreaCode() const { return FMouseAreaCode; }

  void Assign(const TPersistent& Source) override;
  void AssignTo(TPersistent& Dest) const override;

  /// May change the formatted text before it is drawn (not while Empty).
  TBeforeDisplayEvent OnBeforeDisplay;

protected:
  void Paint() override;
  /// Updates MouseAreaCode, then the platform's OnMouseMove.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
  void PaintInto(TCanvas& Canvas, bool WhiteBackground);
  void Refresh() { Invalidate(); }

  TAlignment FAlignment = taCenter;
  TColor FColorLabBakG = clBtnFace;
  TColor FColorLabText = clBlack;
  TColor FColorOutBakG = clBtnFace;
  TColor FColorOutText = clBlack;
  TColorScheme FColorScheme = csFixedGray;
  bool FComma = false;
  TDisplay FDisplayType = dtFixP;
  std::string FDTFormat = "mmm-dd, yyyy";
  bool FEmpty = false;
  bool FForcePlusSign = false;
  TFrameStyle FFrameStyle = fsLowered;
  int32_t FLabelWidth = 80;
  int32_t FLeftSpace = 35;
  std::string FLeftText;
  std::string FRightText;
  TAlignment FLeftTextAlignment = taRightJustify;
  TAlignment FRightTextAlignment = taLeftJustify;
  std::string FOverflowIndicator = "*********";
  int32_t FPrecision = 2;
  std::string FStateText = "undefined";
  bool FTransparent = false;
  double FValue = 0;
  int32_t FMouseAreaCode = 0;
};

}  // namespace vexa
