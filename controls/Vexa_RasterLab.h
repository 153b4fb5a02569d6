#pragma once
/// @file
/// TRasterLab: a dot-matrix display. Each character of Text is drawn as a
/// matrix of square dots from a bit font, the built-in 7 x 12 font or one
/// rasterised from a system font, and the text can scroll on a timer.

#include <array>
#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_controls.h"
#include "platform/ui/Vexa_timers.h"

namespace vexa {

/// Error class of the raster label.
VEXA_DECLARE_EXCEPTION(EVexaRasterLabError, EVexaError);

/// A bit font: for each character code 0 ... 255 its first and last dot
/// column and 32 dot rows (bit j set: the dot in column j is on).
///
/// A record is taken as given; drawing and measuring read rows and columns
/// 0 ... 31 only, FontWidth and FontHeight limited to 0 ... 32, and a glyph
/// whose LeftMostBit lies right of its RightMostBit counts as a blank of
/// columns 0 ... FontWidth div 2.
struct VEXA_API TRDCharMatrix {
  int32_t FontWidth = 0;   ///< widest character, in dots
  int32_t FontHeight = 0;  ///< number of dot rows used
  /// First dot column of each character.
  std::array<uint8_t, 256> LeftMostBit{};
  /// Last dot column of each character.
  std::array<uint8_t, 256> RightMostBit{};
  /// Dot rows of each character (bit j: column j).
  std::array<std::array<uint32_t, 32>, 256> BitData{};
};

/// rdbmOff: only the on dots on the background; rdbmOn: every dot position,
/// with a blank dot column between characters; rdbmRaster: every dot
/// position as one continuous raster.
enum TRDBlockMode : uint8_t { rdbmOff, rdbmOn, rdbmRaster };
/// Scrolling direction: none, towards the left, the right, down or up.
enum TRDScrollMode : uint8_t { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };

/// The built-in font: FontWidth 7, FontHeight 12, codes 32 ... 255.
VEXA_API TRDCharMatrix BuiltInRasterFont();

/// A dot-matrix label (default size 400 x 68, font "default" of size 8).
///
/// Text is read as the canvas reads it (UTF-8, bytes that are not valid
/// UTF-8 as Latin-1); code points 0 ... 255 are looked up directly, higher
/// ones show the glyph of "?".
///
/// Scrolling (a timer of a private message window, id 1, armed only outside
/// the designer): every ScrollInterval ms the offset moves ScrollIncrement
/// pixels in the mode's direction, the label repaints and OnScrollTimer
/// fires. With ScrollLoop, once the text has left the control on that side
/// (rdsmRight: x offset > Width; rdsmLeft: x offset < -length; rdsmDown:
/// y offset > Height; rdsmUp: y offset < -height of the text) it restarts
/// fully outside the opposite side (x offset -length, Width, y offset
/// -height, Height) and OnScrollLoopRestart fires. The length is
/// CalcTextBitLength(Text) + 1, the height DotStep * FontHeight. When the
/// platform refuses a timer, EVexaRasterLabError "Component \"<Name>\": no
/// timer available" is raised.
class VEXA_API TRasterLab : public TGraphicControl {
public:
  /// 400 x 68, the built-in font, text "Text", green dots on black in rdbmOn, no scrolling.
  explicit TRasterLab(TComponent* AOwner);
  ~TRasterLab() override;

  /// Keeps the text centred horizontally (default false): on centres the text at
  /// once and again when the text, font, dot size or spacing changes; off sets PosX := 1.
  ///@{
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value);
  ///@}
  /// Fits the height to the font (default false): on sets Height := frame width
  /// + DotStep * FontHeight at once and again when the font, dot size or spacing changes.
  ///@{
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value);
  ///@}
  /// How the dot positions are drawn (default rdbmOn).
  ///@{
  TRDBlockMode CharBlockMode() const { return FCharBlockMode; }
  void SetCharBlockMode(TRDBlockMode Value);
  ///@}
  /// Colour of the dot positions that are off in the block modes (default 0x404040).
  ///@{
  TColor ColorDotOff() const { return FColorDotOff; }
  void SetColorDotOff(TColor Value);
  ///@}
  /// Colour of the dots that are on (default 0x00FF00).
  ///@{
  TColor ColorDotOn() const { return FColorDotOn; }
  void SetColorDotOn(TColor Value);
  ///@}
  /// Background and gaps between the dots (default clBlack).
  ///@{
  TColor ColorLabBakG() const { return FColorLabBakG; }
  void SetColorLabBakG(TColor Value);
  ///@}
  /// Line colours of the frame: csFixedGray (default) clGray / clWhite,
  /// otherwise clBtnShadow / clBtnHighlight.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Side of a dot in pixels (default 3), clamped to 1 ... 32.
  ///@{
  int32_t DotSize() const { return FDotSize; }
  void SetDotSize(int32_t Value);
  ///@}
  /// Gap between dots in pixels (default 1), clamped to 0 ... 3.
  ///@{
  int32_t DotSpacing() const { return FDotSpacing; }
  void SetDotSpacing(int32_t Value);
  ///@}
  /// Frame around the control (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// x of the text's origin in pixels before scrolling (default 1; AutoCenter
  /// overwrites it).
  ///@{
  int32_t PosX() const { return FPosX; }
  void SetPosX(int32_t Value);
  ///@}
  /// y of the text's origin in pixels before scrolling (default 1).
  ///@{
  int32_t PosY() const { return FPosY; }
  void SetPosY(int32_t Value);
  ///@}
  /// Each character takes its own width (true, default) instead of FontWidth.
  ///@{
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  ///@}
  /// Scrolling direction (default rdsmOff). Outside the designer the timer runs
  /// exactly when the mode is not rdsmOff; rdsmOff resets both offsets.
  ///@{
  TRDScrollMode ScrollMode() const { return FScrollMode; }
  void SetScrollMode(TRDScrollMode Value);
  ///@}
  /// Milliseconds between scroll steps (default 100), at least 10; re-arms a
  /// running timer.
  ///@{
  int32_t ScrollInterval() const { return FScrollInterval; }
  void SetScrollInterval(int32_t Value);
  ///@}
  /// Pixels per scroll step (default 1): 0 becomes 1, a negative value its
  /// absolute value (-2^31 becomes 2^31 - 1); re-arms a running timer.
  ///@{
  int32_t ScrollIncrement() const { return FScrollIncrement; }
  void SetScrollIncrement(int32_t Value);
  ///@}
  /// The text restarts on the opposite side once it has scrolled out (default true).
  ///@{
  bool ScrollLoop() const { return FScrollLoop; }
  void SetScrollLoop(bool Value);
  ///@}
  /// Current scroll offsets (saturated to int32).
  ///@{
  int32_t ScrollOffsetX() const;
  int32_t ScrollOffsetY() const;
  ///@}

  /// The bit font in use.
  const TRDCharMatrix& CharMatrix() const { return FCharMatrix; }
  /// Replaces the bit font (until the control's font changes) and repaints.
  void SetCharMatrix(const TRDCharMatrix& Value);

  /// A bit font from Font: the built-in one when its name is "default" (any
  /// case), otherwise the font rasterised in black on white through a
  /// 65 x 65 bitmap (codes 32 ... 255, the top-left 32 x 32 pixels of
  /// each character cell). Glyphs without dots become blanks of columns
  /// 0 ... FontWidth div 2.
  static TRDCharMatrix CreateBitFont(const TFont& Font);

  /// Width of a text in pixels: DotStep * (last - first + 2) per character
  /// when Proportional, else DotStep * (FontWidth + 1); saturated to int32.
  int32_t CalcTextBitLength(const std::string& AText) const;
  /// Draws the on dots of one character (ColorDotOn; a pixel for DotSize
  /// 1, else a square) with its first column at (X, Y); returns the width
  /// used, (last - first + 1) * DotStep.
  int32_t PaintChar(TCanvas& Canvas, int32_t X, int32_t Y, uint32_t Code);
  /// Draws a string from (X, Y); in rdbmOn a blank stripe of DotStep pixels
  /// in ColorLabBakG, over the height of the canvas's clip rectangle, goes
  /// before it and after every character. TextLength receives end X - start
  /// X + 1 (saturated). Characters wholly outside the clip rectangle are
  /// measured, not drawn.
  void PaintString(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& AText, int32_t& TextLength);

  /// From another TRasterLab: FrameStyle, Text, ColorLabBakG, ColorDotOn,
  /// the line colours and ColorScheme, then repaints; otherwise the
  /// platform's assignment.
  void Assign(const TPersistent& Source) override;

  /// Fires after every scroll step.
  TNotifyEvent OnScrollTimer;
  /// Fires when the scrolling text restarts on the opposite side.
  TNotifyEvent OnScrollLoopRestart;

protected:
  void AssignTo(TPersistent& Dest) const override;
  void Paint() override;
  void FontChanged() override;
  /// Re-centres the text with AutoCenter, then repaints.
  void TextChanged() override;

private:
  int32_t DotStep() const { return FDotSize + FDotSpacing; }
  int32_t FrameWidth() const;
  int32_t EffectiveFontHeight() const;
  int64_t TextBitLength64(const std::string& AText) const;
  void ApplyAutoCenter();
  void ApplyAutoHeight();
  void ArmTimer();
  void TimerMessage(TMessage& Message);
  void ScrollStep();
  int64_t PaintString64(TCanvas& Canvas, int64_t X, int64_t Y, const std::string& AText);
  int64_t PaintChar64(TCanvas& Canvas, int64_t X, int64_t Y, uint32_t Code, bool Draw);
  void DrawFrame(TCanvas& Canvas, int32_t W, int32_t H);

  TRDCharMatrix FCharMatrix;
  HWND FTimerWnd = 0;
  bool FTimerEnabled = false;
  int64_t FScrollX = 0;
  int64_t FScrollY = 0;
  TColor FBlack = clBlack;
  TColor FGray = clGray;
  TColor FLight = clWhite;
  bool FAutoCenter = false;
  bool FAutoHeight = false;
  TRDBlockMode FCharBlockMode = rdbmOn;
  TColor FColorDotOff = 0x404040;
  TColor FColorDotOn = 0x00FF00;
  TColor FColorLabBakG = clBlack;
  TColorScheme FColorScheme = csFixedGray;
  int32_t FDotSize = 3;
  int32_t FDotSpacing = 1;
  TFrameStyle FFrameStyle = fsLowered;
  int32_t FPosX = 1;
  int32_t FPosY = 1;
  bool FProportional = true;
  TRDScrollMode FScrollMode = rdsmOff;
  int32_t FScrollInterval = 100;
  int32_t FScrollIncrement = 1;
  bool FScrollLoop = true;
};

}  // namespace vexa
