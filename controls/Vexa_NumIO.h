#pragma once
/// @file
/// Numeric input fields: TNumIO, an edit that checks its whole text after
/// every change against an input format and a range, and TNumIO2, a
/// self-drawn field with captions, up/down buttons, a freeze box and a gauge.
///
/// Separator choice (DecPlaceSep, TDecPSep ordinals): 0 the system's decimal
/// separator (platform/Vexa_numtext.h; "," means comma, anything else point),
/// 1 point only, 2 comma only, 3 point or comma. Values are written with ","
/// when the resolved choice is 2, else with ".".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_controls.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/ui/Vexa_timers.h"

namespace vexa {

/// Error class of the numeric input fields.
VEXA_DECLARE_EXCEPTION(EVexaNumIO2Error, EVexaError);

/// Input format: decimal with optional exponent, decimal without exponent,
/// decimal with a fixed count of decimals, signed decimal integer,
/// hexadecimal, octal, binary, or chosen by the first character ("$" hex,
/// "%" binary, "&" octal, anything else itExp).
enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };

/// OnGaugeChange: fired while the gauge is dragged, with the new value.
using TOnGaugeChangeEvent = std::function<void(TObject* Sender, TShiftState Shift, double GaugeValue)>;

/// A one-line edit that accepts only number text of its format within its range.
///
/// Change check (after every change of the text, not while designed): text
/// the control writes itself skips one check. itFixPoint: a text without
/// "." (the resolved separator) or with a second one is replaced by the last
/// accepted text, caret at its separator; surplus decimals are cut. Then the
/// text must convert (ConvertNumString) and lie in RangeLow ... RangeHigh or
/// be 0: it becomes the last accepted text and OnChange fires. Otherwise the
/// last accepted text comes back, the caret one to the left, with a beep when
/// Beep is set. OnChange fires only for accepted text.
///
/// Range: -MaxDouble ... MaxDouble when created in the designer, 0 ... 0 at
/// run time (only 0 is accepted until the bounds are set).
class VEXA_API TNumIO : public TCustomEdit {
public:
  /// Format itDynamic with 2 fixed-point decimals; range 0 ... 0 at run time.
  explicit TNumIO(TComponent* AOwner);

  /// Beep on refused text (default false).
  ///@{
  bool Beep() const { return FBeep; }
  void SetBeep(bool Value) { FBeep = Value; }
  ///@}
  /// Separator choice (see the top of this header, default 0); a change stores
  /// it, forgets the last accepted text and runs the check.
  ///@{
  TDecPSep DecPlaceSep() const { return FDecPlaceSep; }
  void SetDecPlaceSep(TDecPSep Value);
  ///@}
  /// Decimals of itFixPoint (default 2), limited to 1 ... 8; nothing is redrawn
  /// or re-checked.
  ///@{
  int32_t FixPointDecPlaces() const { return FFixPointDecPlaces; }
  void SetFixPointDecPlaces(int32_t Value);
  ///@}
  /// Input format (default itDynamic); a change stores it, forgets the last
  /// accepted text and runs the check.
  ///@{
  TInFormat InputFormat() const { return FInputFormat; }
  void SetInputFormat(TInFormat Value);
  ///@}
  /// Low bound of accepted values. Below RangeHigh: stored; otherwise the old
  /// RangeHigh becomes the low bound and Value the high bound. Then the check
  /// runs. NaN is ignored.
  ///@{
  double RangeLow() const { return FRangeLow; }
  void SetRangeLow(double Value);
  ///@}
  /// High bound of accepted values; the mirror image of SetRangeLow.
  ///@{
  double RangeHigh() const { return FRangeHigh; }
  void SetRangeHigh(double Value);
  ///@}

  /// The text read by ConvertNumString; 0 when it does not convert.
  double Value();
  /// Writes Value in the format as an internal change: itFloat 8 decimals,
  /// itFixPoint FixPointDecPlaces decimals, itInt a decimal integer (ties to
  /// even), itHex/itOct/itBin at least 8 digits of the 32-bit pattern,
  /// itExp/itDynamic scientific with 6 digits. NaN is ignored; infinities
  /// write +-MaxDouble.
  void SetValue(double Value);

  /// Converts Instr by the format and separator choice. Empty: false, Value
  /// unchanged. Otherwise Value := 0 first; leading blanks are dropped, an
  /// inner blank fails, a blank text reads 0. itExp ignores a trailing "e" or
  /// "e+"/"e-"; the decimal formats must be read to the end; itInt reads
  /// sign and digits (a value beyond the double range saturates); hex, octal
  /// and binary (also after the prefixes of itDynamic) read the 32-bit
  /// pattern and must be read to the end with at least one digit.
  bool ConvertNumString(const std::string& Instr, double& Value);

  /// The last text the check accepted.
  const std::string& LastAcceptedText() const { return FLastText; }

  void Assign(const TPersistent& Source) override;
  void AssignTo(TPersistent& Dest) const override;

protected:
  void Change() override;

private:
  void RunCheck();
  void WriteInternal(const std::string& Text, int32_t Caret);

  TInFormat FInputFormat = itDynamic;
  int32_t FFixPointDecPlaces = 2;
  std::string FLastText;
  bool FBeep = false;
  bool FInternal = false;
  double FRangeLow = 0;
  double FRangeHigh = 0;
  TDecPSep FDecPlaceSep = dpsSystem;
};

/// A self-drawn numeric field (default 160 x 28): caption, value box, up/down
/// buttons, caption, freeze box, and a gauge band below them.
///
/// The buffer is the control's Text. Keys are checked as they are typed
/// (CheckValidity; "", "+", "-" and, in itDynamic, a lone "$", "%", "&" pass);
/// a refused key restores buffer and caret. The caret blinks on timer 1
/// (500 ms) of a private message window while the control has the focus.
class VEXA_API TNumIO2 : public TCustomControl {
public:
  /// 160 x 28, format itFloat with 2 decimals, range 0 ... 1000, the caret timer
  /// started. Raises EVexaNumIO2Error "Component \"<Name>\": no timer available"
  /// when the timer cannot be had.
  explicit TNumIO2(TComponent* AOwner);
  ~TNumIO2() override;

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  /// Enables or disables the field (captions embossed when disabled); with
  /// BlockKbdInput also stops the caret timer; repaints.
  void SetEnabled(bool Value) override;
  /// Takes the text only when CheckValidity accepts it or it is empty; caret
  /// and selection go to 0.
  void SetText(const std::string& Value) override;

  /// Alignment of the text in the value box (default taCenter).
  ///@{
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  ///@}
  /// True: the height follows the font (height of "E0" + 6, at least 18).
  ///@{
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  ///@}
  /// Beep on a refused key (default false).
  ///@{
  bool Beep() const { return FBeep; }
  void SetBeep(bool Value) { FBeep = Value; }
  ///@}
  /// Blocks typing (copying still works): true stops the caret timer and hides
  /// the caret, false restarts it.
  ///@{
  bool BlockKbdInput() const { return FBlockKbdInput; }
  void SetBlockKbdInput(bool Value);
  ///@}
  /// Shows the up/down button pair (default false).
  ///@{
  bool ButVisible() const { return FButVisible; }
  void SetButVisible(bool Value);
  ///@}
  /// Draws the buttons with light and dark edges (default true).
  ///@{
  bool But3D() const { return FBut3D; }
  void SetBut3D(bool Value);
  ///@}
  /// Height of the buttons in pixels, limited to 18 ... Height.
  ///@{
  int32_t ButHeight() const { return FButHeight; }
  void SetButHeight(int32_t Value);
  ///@}
  /// Width of the buttons in pixels (default 18), limited to 8 ... 50.
  ///@{
  int32_t ButWidth() const { return FButWidth; }
  void SetButWidth(int32_t Value);
  ///@}
  /// Step of the buttons while ButtonPivots is empty (default 1); NaN is
  /// ignored, infinities become +-MaxDouble.
  ///@{
  double ButIncrem() const { return FButIncrem; }
  void SetButIncrem(double Value);
  ///@}
  /// Gap between the value box and the buttons in pixels (default 3), limited
  /// to 0 ... 50.
  ///@{
  int32_t ButSpace() const { return FButSpace; }
  void SetButSpace(int32_t Value);
  ///@}
  /// Face colour of the buttons (default 0xC0C0C0).
  ///@{
  TColor ButColor() const { return FButColor; }
  void SetButColor(TColor Value);
  ///@}
  /// Background of the value box and face of the freeze box (default clWhite).
  ///@{
  TColor ColorBoxBG() const { return FColorBoxBG; }
  void SetColorBoxBG(TColor Value);
  ///@}
  /// Colour of the value text (default black).
  ///@{
  TColor ColorBoxText() const { return FColorBoxText; }
  void SetColorBoxText(TColor Value);
  ///@}
  /// Background outside the value box (default clBtnFace).
  ///@{
  TColor ColorOutBG() const { return FColorOutBG; }
  void SetColorOutBG(TColor Value);
  ///@}
  /// Colour of the captions (default black).
  ///@{
  TColor ColorOutText() const { return FColorOutText; }
  void SetColorOutText(TColor Value);
  ///@}
  /// Chooses the gray and light line colours of frames and buttons: fixed
  /// (csFixedGray, default) or the system's.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Background of the value box while the value is out of range (drawn without
  /// its top byte).
  ///@{
  TColor ColorWarnBG() const { return FColorWarnBG; }
  void SetColorWarnBG(TColor Value);
  ///@}
  /// Colour of the value text while the value is out of range (default red).
  ///@{
  TColor ColorWarnText() const { return FColorWarnText; }
  void SetColorWarnText(TColor Value);
  ///@}
  /// Separator choice (see the top of this header, default 3: either); a change
  /// rewrites the separators of the buffer (unless the new choice is 3).
  ///@{
  TDecPSep DecPlaceSep() const { return FDecPlaceSep; }
  void SetDecPlaceSep(TDecPSep Value);
  ///@}
  /// Decimals written in itFloat and itFixPoint (default 2); ignored when <= 0
  /// or unchanged; at most 15; the value is written back.
  ///@{
  int32_t FixPointDecPlaces() const { return FFixPointDecPlaces; }
  void SetFixPointDecPlaces(int32_t Value);
  ///@}
  /// Frame of the value box and the freeze box (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// The freeze box is checked; setting it also sets ReadOnly.
  ///@{
  bool FreezeBoxChecked() const { return FFreezeBoxChecked; }
  void SetFreezeBoxChecked(bool Value);
  ///@}
  /// Offset in pixels of the freeze box right of the value box and buttons (default 30).
  ///@{
  int32_t FreezeBoxLeft() const { return FFreezeBoxLeft; }
  void SetFreezeBoxLeft(int32_t Value);
  ///@}
  /// Side of the freeze box in pixels (default 16), limited to 12 ... 25;
  /// setting it centres the box vertically in the text band.
  ///@{
  int32_t FreezeBoxSize() const { return FFreezeBoxSize; }
  void SetFreezeBoxSize(int32_t Value);
  ///@}
  /// Top of the freeze box in pixels (default 4).
  ///@{
  int32_t FreezeBoxTop() const { return FFreezeBoxTop; }
  void SetFreezeBoxTop(int32_t Value);
  ///@}
  /// Shows the freeze box (default false).
  ///@{
  bool FreezeBoxVisible() const { return FFreezeBoxVisible; }
  void SetFreezeBoxVisible(bool Value);
  ///@}
  /// Colour of the filled part of the gauge (default 0x800000).
  ///@{
  TColor GaugeColor() const { return FGaugeColor; }
  void SetGaugeColor(TColor Value);
  ///@}
  /// Colour of the empty part of the gauge (default 0xC0C0C0).
  ///@{
  TColor GaugeColorBg() const { return FGaugeColorBg; }
  void SetGaugeColorBg(TColor Value);
  ///@}
  /// Colour of the gauge's frame (default 0x808080).
  ///@{
  TColor GaugeColorFrame() const { return FGaugeColorFrame; }
  void SetGaugeColorFrame(TColor Value);
  ///@}
  /// Height of the gauge in pixels (default 8): at most Height - GaugeTopMargin
  /// - 18, at least 3.
  ///@{
  int32_t GaugeHeight() const { return FGaugeHeight; }
  void SetGaugeHeight(int32_t Value);
  ///@}
  /// Frame of the gauge (default fsLowered).
  ///@{
  TFrameStyle GaugeFrameStyle() const { return FGaugeFrameStyle; }
  void SetGaugeFrameStyle(TFrameStyle Value);
  ///@}
  /// Left edge of the gauge in pixels (default 35): at most Width - GaugeWidth,
  /// at least 0.
  ///@{
  int32_t GaugeLeftMargin() const { return FGaugeLeftMargin; }
  void SetGaugeLeftMargin(int32_t Value);
  ///@}
  /// Gap in pixels above the gauge (default 3): at most Height - GaugeHeight -
  /// 18, at least 0.
  ///@{
  int32_t GaugeTopMargin() const { return FGaugeTopMargin; }
  void SetGaugeTopMargin(int32_t Value);
  ///@}
  /// Shows the gauge band below the field; a click or drag on it sets the value.
  ///@{
  bool GaugeVisible() const { return FGaugeVisible; }
  void SetGaugeVisible(bool Value);
  ///@}
  /// Width of the gauge in pixels (default 82): at least 10, then at most Width
  /// - GaugeLeftMargin.
  ///@{
  int32_t GaugeWidth() const { return FGaugeWidth; }
  void SetGaugeWidth(int32_t Value);
  ///@}
  /// Hides the value text, caret and selection.
  ///@{
  bool HideInputEditor() const { return FHideInputEditor; }
  void SetHideInputEditor(bool Value);
  ///@}
  /// When the user clicks the freeze box, HideInputEditor follows its check
  /// mark (without it such a click clears HideInputEditor).
  ///@{
  bool HideInputOnFreeze() const { return FHideInputOnFreeze; }
  void SetHideInputOnFreeze(bool Value) { FHideInputOnFreeze = Value; }
  ///@}
  /// The selection is shown only while the field has the focus (default true).
  ///@{
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  ///@}
  /// Input format (default itFloat); a change reads the value, stores the
  /// format and writes the value back in it.
  ///@{
  TInFormat InputFormat() const { return FInputFormat; }
  void SetInputFormat(TInFormat Value);
  ///@}
  /// x of the value box, the room of the left caption (default 35); ignored
  /// when negative or unchanged; at most Width.
  ///@{
  int32_t LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int32_t Value);
  ///@}
  /// Caption left of the value box.
  ///@{
  const std::string& LeftText() const { return FLeftText; }
  void SetLeftText(const std::string& Value);
  ///@}
  /// Alignment of LeftText within LeftSpace (default taRightJustify).
  ///@{
  TAlignment LeftTextAlignment() const { return FLeftTextAlignment; }
  void SetLeftTextAlignment(TAlignment Value);
  ///@}
  /// High bound (default 1000); values above it are drawn in the warning
  /// colours. Below RangeLow, RangeLow follows. NaN is ignored.
  ///@{
  double RangeHigh() const { return FRangeHigh; }
  void SetRangeHigh(double Value);
  ///@}
  /// Low bound (default 0). Above RangeHigh, RangeHigh follows. NaN is ignored.
  ///@{
  double RangeLow() const { return FRangeLow; }
  void SetRangeLow(double Value);
  ///@}
  /// Refuses editing (copying still works): true stops the caret timer and hides
  /// the caret, false restarts it.
  ///@{
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  ///@}
  /// Caption right of the value box and buttons.
  ///@{
  const std::string& RightText() const { return FRightText; }
  void SetRightText(const std::string& Value);
  ///@}
  /// Alignment of RightText (default taLeftJustify).
  ///@{
  TAlignment RightTextAlignment() const { return FRightTextAlignment; }
  void SetRightTextAlignment(TAlignment Value);
  ///@}
  /// Significant digits written in itExp (default 6); ignored when <= 0 or
  /// unchanged; at most 15; the value is written back.
  ///@{
  int32_t SignificantDigits() const { return FSignificantDigits; }
  void SetSignificantDigits(int32_t Value);
  ///@}
  /// Width of the value box in pixels (default 80), limited to 0 ... 32767.
  ///@{
  int32_t TextBoxWidth() const { return FTextBoxWidth; }
  void SetTextBoxWidth(int32_t Value);
  ///@}

  /// The buffer read by the format (0 when it does not read; itInt beyond
  /// the 32-bit range saturates by sign).
  double Value() const;
  /// Replaces the buffer by Value in the format (caret and selection stay,
  /// limited to the new text). NaN is ignored; infinities write +-MaxDouble.
  void SetValue(double Value);
  /// Value rounded (ties to even); EVexaNumIO2Error "integer overflow"
  /// outside the 32-bit range and for NaN.
  int32_t IntegerValue() const;
  /// 0 over the left caption area, 1 over the value box, 2 right of it.
  int32_t MouseAreaCode() const { return FMouseAreaCode; }
  /// Start of the selection (character index); clamped to the buffer, the caret
  /// goes there and the end follows when it lies below.
  ///@{
  int32_t SelBegin() const { return FSelBegin; }
  void SetSelBegin(int32_t Value);
  ///@}
  /// End of the selection; clamped to the buffer, the caret goes there and the
  /// begin follows when it lies above.
  ///@{
  int32_t SelEnd() const { return FSelEnd; }
  void SetSelEnd(int32_t Value);
  ///@}
  /// The caret's position (0: before the first character).
  int32_t CaretPos() const { return FCaretPos; }
  /// Whether the blinking caret is currently shown.
  bool CaretVisible() const { return FCaretVisible; }
  /// The validity rule of the format; empty text is invalid.
  bool CheckValidity(const std::string& Instring) const;
  /// True when Value lies below RangeLow or above RangeHigh.
  bool OutOfRange() const;
  /// Fires OnChange.
  void Changed();
  /// Takes the focus and restarts the caret timer (unless read-only or blocked).
  void SetFocus() override;

  /// The x of the caret before character Pos (client coordinates).
  int32_t CaretX(int32_t Pos);
  /// The character position nearest to client x.
  int32_t PositionAtX(int32_t X);

  void Assign(const TPersistent& Source) override;
  void AssignTo(TPersistent& Dest) const override;

  /// Snap values of the buttons and the gauge (kept as given; the nearest is
  /// found by a scan that skips NaN).
  std::vector<double> ButtonPivots;

  /// After an edit by key, button or freeze box, and at the mouse's release
  /// after the gauge was clicked or dragged.
  TNotifyEvent OnChange;
  /// While the gauge is dragged, with the new value.
  TOnGaugeChangeEvent OnGaugeChange;

protected:
  void CreateWnd() override;
  void Paint() override;
  /// Edits the buffer (after OnKeyDown): keys that leave text the online check
  /// refuses are taken back; Tab is left to the form.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  /// Tracks the release of Shift and Ctrl.
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  /// Places the caret, steps by a button, toggles the freeze box or sets the
  /// value from the gauge.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Updates MouseAreaCode; with the left button down extends the selection
  /// or drags the gauge (OnGaugeChange).
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  /// Fires OnChange once after the gauge was used.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Click() override;
  void FocusGained() override;
  /// Repaints; the next caret tick stops the timer and hides the caret.
  void FocusLost() override;
  void FontChanged() override;

private:
  int32_t SepMode() const;
  int32_t BufferLength() const;
  void SetBuffer(const std::string& Text);
  void ClampCaret();
  void RestartCaretTimer();
  void StopCaretTimer();
  void TimerTick(TMessage& Message);
  bool OnlineCheck(const std::string& Text) const;
  void DeleteSelection(std::string& Buffer);
  void InsertText(std::string& Buffer, const std::string& Text);
  int32_t GaugeBand() const;
  double GaugeValueAt(int32_t X) const;
  int32_t NearestPivot(double V) const;
  void StepButton(bool Up);
  void ApplyHeightRules();
  void Refresh();
  int32_t TextWidthOf(const std::string& Text);

  HWND FTimerWindow = 0;
  bool FPaintSuppressed = true;
  int32_t FCaretPos = 0;
  int32_t FSelBegin = 0;
  int32_t FSelEnd = 0;
  bool FCaretVisible = false;
  bool FShiftHeld = false;
  bool FCtrlHeld = false;
  bool FGaugeChanged = false;
  int32_t FMouseAreaCode = 0;
  bool FOnlineCheck = true;

  TAlignment FAlignment = taCenter;
  bool FAutoSize = false;
  bool FBeep = false;
  bool FBlockKbdInput = false;
  bool FButVisible = false;
  bool FBut3D = true;
  int32_t FButHeight = 28;
  int32_t FButWidth = 18;
  double FButIncrem = 1.0;
  int32_t FButSpace = 3;
  TColor FButColor = 0xC0C0C0;
  TColor FColorBoxBG = clWhite;
  TColor FColorBoxText = 0;
  TColor FColorOutBG = clBtnFace;
  TColor FColorOutText = 0;
  TColorScheme FColorScheme = csFixedGray;
  TColor FColorWarnBG = 0x6088FFF0;
  TColor FColorWarnText = 0xFF;
  TDecPSep FDecPlaceSep = dpsBoth;
  int32_t FFixPointDecPlaces = 2;
  TFrameStyle FFrameStyle = fsLowered;
  bool FFreezeBoxChecked = false;
  int32_t FFreezeBoxLeft = 30;
  int32_t FFreezeBoxSize = 16;
  int32_t FFreezeBoxTop = 4;
  bool FFreezeBoxVisible = false;
  TColor FGaugeColor = 0x800000;
  TColor FGaugeColorBg = 0xC0C0C0;
  TColor FGaugeColorFrame = 0x808080;
  int32_t FGaugeHeight = 8;
  TFrameStyle FGaugeFrameStyle = fsLowered;
  int32_t FGaugeLeftMargin = 35;
  int32_t FGaugeTopMargin = 3;
  bool FGaugeVisible = false;
  int32_t FGaugeWidth = 82;
  bool FHideInputEditor = false;
  bool FHideInputOnFreeze = false;
  bool FHideSelection = true;
  TInFormat FInputFormat = itFloat;
  int32_t FLeftSpace = 35;
  std::string FLeftText;
  TAlignment FLeftTextAlignment = taRightJustify;
  double FRangeHigh = 1000;
  double FRangeLow = 0;
  bool FReadOnly = false;
  std::string FRightText;
  TAlignment FRightTextAlignment = taLeftJustify;
  int32_t FSignificantDigits = 6;
  int32_t FTextBoxWidth = 80;
};

}  // namespace vexa
