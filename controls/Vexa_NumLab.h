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
  explicit TNumLab(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TColor ColorLabBakG() const { return FColorLabBakG; }
  void SetColorLabBakG(TColor Value);
  TColor ColorLabText() const { return FColorLabText; }
  void SetColorLabText(TColor Value);
  TColor ColorOutBakG() const { return FColorOutBakG; }
  void SetColorOutBakG(TColor Value);
  TColor ColorOutText() const { return FColorOutText; }
  void SetColorOutText(TColor Value);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  bool Comma() const { return FComma; }
  void SetComma(bool Value);
  TDisplay DisplayType() const { return FDisplayType; }
  void SetDisplayType(TDisplay Value);
  const std::string& DTFormat() const { return FDTFormat; }
  void SetDTFormat(const std::string& Value);
  bool Empty() const { return FEmpty; }
  void SetEmpty(bool Value);
  bool ForcePlusSign() const { return FForcePlusSign; }
  void SetForcePlusSign(bool Value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  int32_t LabelWidth() const { return FLabelWidth; }
  /// Limited to 0 ... 32767.
  void SetLabelWidth(int32_t Value);
  int32_t LeftSpace() const { return FLeftSpace; }
  /// Limited to 0 ... 32767.
  void SetLeftSpace(int32_t Value);
  const std::string& LeftText() const { return FLeftText; }
  void SetLeftText(const std::string& Value);
  const std::string& RightText() const { return FRightText; }
  void SetRightText(const std::string& Value);
  TAlignment LeftTextAlignment() const { return FLeftTextAlignment; }
  void SetLeftTextAlignment(TAlignment Value);
  TAlignment RightTextAlignment() const { return FRightTextAlignment; }
  void SetRightTextAlignment(TAlignment Value);
  const std::string& OverflowIndicator() const { return FOverflowIndicator; }
  void SetOverflowIndicator(const std::string& Value);
  int32_t Precision() const { return FPrecision; }
  /// Ignored when negative or unchanged; at most 15.
  void SetPrecision(int32_t Value);
  const std::string& StateText() const { return FStateText; }
  void SetStateText(const std::string& Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  double Value() const { return FValue; }
  /// Repaints when changed; NaN is stored and shows "NAN".
  void SetValue(double Value);

  /// The formatted text before OnBeforeDisplay and the overflow rule.
  std::string FormattedText() const;
  /// The text the label shows now ("" while Empty).
  std::string DisplayText();
  /// 0 over the left caption area, 1 over the box, 2 right of it.
  int32_t MouseAreaCode() const { return FMouseAreaCode; }

  void Assign(const TPersistent& Source) override;
  void AssignTo(TPersistent& Dest) const override;

  TBeforeDisplayEvent OnBeforeDisplay;

protected:
  void Paint() override;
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
