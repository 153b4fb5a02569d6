#pragma once
/// @file
/// TProgBar: a value between Min and Max shown as a bar in a framed area,
/// solid or as a colour gradient, with grid lines, a background picture, a
/// rotatable value text and an automatic increment on a timer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/ui/Vexa_controls.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/ui/Vexa_timers.h"

namespace vexa {

/// Error class of the progress bar.
VEXA_DECLARE_EXCEPTION(EVexaProgBar, EVexaError);

/// How the colour table is laid along the bar: the whole table over the
/// inner area (cgmCover), squeezed into the bar (cgmStretch), or as cgmCover
/// shifted so that the bar ends in the last entry (cgmMove).
enum TColorMapping : uint8_t { cgmCover, cgmStretch, cgmMove };

/// OnShowValue: may change the value text before it is drawn.
using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& ValueText)>;

/// Number of entries of the colour table.
constexpr int32_t ProgBarColorCount = 1024;

/// A progress bar (default size 300 x 28).
///
/// Bar length along the inner area of size S: S * f with f = (Value - Min)
/// / (Max - Min), f = 1 when Max = Min and Value >= Max (else 0), rounded;
/// the bar may be longer than the inner area (the frames are drawn over it)
/// and is drawn clipped to the control. drBottomUp grows from the bottom,
/// drTopDown from the top, drRightToLeft from the right, drLeftToRight from
/// the left; lines and grid are counted from the bar's start.
///
/// The timer (id 1 of a private message window) runs only while AutoInc is
/// on and never while the component is designed: the first step comes after
/// StartInterval, the following ones every RepeatInterval; each step adds
/// AutoIncStep to Value, repaints and fires OnAutoInc. When the platform
/// refuses a timer, EVexaProgBar "Component \"<Name>\": no timer available"
/// is raised and AutoInc is off.
class VEXA_API TProgBar : public TGraphicControl {
public:
  /// 300 x 28, range 0 ... 100, value 10, a blue-to-red colour table; the timer off.
  explicit TProgBar(TComponent* AOwner);
  ~TProgBar() override;

  /// Steps Value automatically (see the class); switching it on arms the timer
  /// for StartInterval, off stops it. Nothing runs while the component is designed.
  ///@{
  bool AutoInc() const { return FAutoInc; }
  void SetAutoInc(bool Value);
  ///@}
  /// Amount added to Value at each automatic step (default 1); 0 and NaN are ignored.
  ///@{
  double AutoIncStep() const { return FAutoIncStep; }
  void SetAutoIncStep(double Value);
  ///@}
  /// Name of the background picture file. A non-empty name loads the file (BMP,
  /// PNG or JPEG by content); the name is stored only when that succeeds (a
  /// failed load keeps name and picture). An empty name clears the name.
  ///@{
  const std::string& BackGroundImg() const { return FBackGroundImg; }
  void SetBackGroundImg(const std::string& Value);
  ///@}
  /// The background picture (initially 10 x 10).
  const TBitmap& BackGroundPicture() const { return *FPicture; }
  /// Colour of the inner area (default clSilver).
  ///@{
  TColor ColorBackGnd() const { return FColorBackGnd; }
  void SetColorBackGnd(TColor Value);
  ///@}
  /// Colour of the grid lines (default clBlack).
  ///@{
  TColor ColorGrid() const { return FColorGrid; }
  void SetColorGrid(TColor Value);
  ///@}
  /// How the colour table is laid along a gradient bar (default cgmStretch).
  ///@{
  TColorMapping ColorMapMode() const { return FColorMapMode; }
  void SetColorMapMode(TColorMapping Value);
  ///@}
  /// Colour of the margins and of the frames' corner pixels (default 0xC0C0C0).
  ///@{
  TColor ColorMargin() const { return FColorMargin; }
  void SetColorMargin(TColor Value);
  ///@}
  /// Last entry (1023) of the colour table, the end of the gradient (default
  /// 0x0000FF). Setting it recomputes entries 1 ... 1022.
  ///@{
  TColor ColorMax() const { return FColors[ProgBarColorCount - 1]; }
  void SetColorMax(TColor Value);
  ///@}
  /// First entry (0) of the colour table: the start of the gradient and the
  /// solid bar colour (default 0xFF0000). Setting it recomputes entries 1 ... 1022.
  ///@{
  TColor ColorMin() const { return FColors[0]; }
  void SetColorMin(TColor Value);
  ///@}
  /// Gray and light line colours of the frames: fixed (csFixedGray, default) or
  /// the system's.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Where the bar grows from (default drLeftToRight: from the left).
  ///@{
  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection Value);
  ///@}
  /// Frame around the inner area (default fsLowered).
  ///@{
  TFrameStyle FrameStyleInner() const { return FFrameStyleInner; }
  void SetFrameStyleInner(TFrameStyle Value);
  ///@}
  /// Frame around the whole control (default fsRaised).
  ///@{
  TFrameStyle FrameStyleOuter() const { return FFrameStyleOuter; }
  void SetFrameStyleOuter(TFrameStyle Value);
  ///@}
  /// Distance in pixels of the grid lines across the bar, counted from its
  /// start (default 0); lines are drawn only when it is above 1.
  ///@{
  int32_t GridDist() const { return FGridDist; }
  void SetGridDist(int32_t Value);
  ///@}
  /// Distance in pixels of the inner area from the bottom edge (default 4).
  ///@{
  int32_t MarginBottom() const { return FMarginBottom; }
  void SetMarginBottom(int32_t Value);
  ///@}
  /// Distance in pixels of the inner area from the left edge (default 4).
  ///@{
  int32_t MarginLeft() const { return FMarginLeft; }
  void SetMarginLeft(int32_t Value);
  ///@}
  /// Distance in pixels of the inner area from the right edge (default 4).
  ///@{
  int32_t MarginRight() const { return FMarginRight; }
  void SetMarginRight(int32_t Value);
  ///@}
  /// Distance in pixels of the inner area from the top edge (default 4).
  ///@{
  int32_t MarginTop() const { return FMarginTop; }
  void SetMarginTop(int32_t Value);
  ///@}
  /// Value of a full bar (default 100); NaN is ignored.
  ///@{
  double Max() const { return FMax; }
  void SetMax(double Value);
  ///@}
  /// Value of an empty bar (default 0); NaN is ignored.
  ///@{
  double Min() const { return FMin; }
  void SetMin(double Value);
  ///@}
  /// Milliseconds between steps (default 700), at least 10; re-arms a running timer.
  ///@{
  int32_t RepeatInterval() const { return FRepeatInterval; }
  void SetRepeatInterval(int32_t Value);
  ///@}
  /// Draws the bar from the colour table instead of solid in ColorMin (default false).
  ///@{
  bool ShowColorGradient() const { return FShowColorGradient; }
  void SetShowColorGradient(bool Value);
  ///@}
  /// Milliseconds before the first step (default 1500), at least 10; restarts a
  /// running timer's start phase.
  ///@{
  int32_t StartInterval() const { return FStartInterval; }
  void SetStartInterval(int32_t Value);
  ///@}
  /// Alignment of the value text at its anchor point (default taCenter).
  ///@{
  TAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TAlignment Value);
  ///@}
  /// Rotation of the value text about its anchor in degrees, clamped to 0 ... 360.
  ///@{
  int32_t TextAngle() const { return FTextAngle; }
  void SetTextAngle(int32_t Value);
  ///@}
  /// Decimals of the value text, clamped to -2 ... 10: 0 ... 10 decimals; -1
  /// strf(Value, 0, -2) (two exponent digits); -2 FormatReal(Value, 0, -1)
  /// (four exponent digits).
  ///@{
  int32_t TextDecPlaces() const { return FTextDecPlaces; }
  void SetTextDecPlaces(int32_t Value);
  ///@}
  /// x of the value text's anchor (default 14), clamped to 0 ... Width.
  ///@{
  int32_t TextPosX() const { return FTextPosX; }
  void SetTextPosX(int32_t Value);
  ///@}
  /// y of the value text's anchor (default 14), clamped to 0 ... Height.
  ///@{
  int32_t TextPosY() const { return FTextPosY; }
  void SetTextPosY(int32_t Value);
  ///@}
  /// Shows the value text (default true).
  ///@{
  bool TextVisible() const { return FTextVisible; }
  void SetTextVisible(bool Value);
  ///@}
  /// The shown value (default 10); not limited to Min ... Max; NaN is ignored.
  ///@{
  double Value() const { return FValue; }
  void SetValue(double Value);
  ///@}

  /// Min := the smaller, Max := the larger of the two (NaN ignored).
  void SetRange(double AMin, double AMax);
  /// Entry ix of the colour table; 0 outside 0 ... 1023.
  TColor BarColors(int32_t Index) const;
  /// Sets entry ix (no recomputation); ignored outside 0 ... 1023.
  void SetBarColors(int32_t Index, TColor Color);

  /// The value text as drawn (before OnShowValue).
  std::string ValueText() const;

  /// From another TProgBar: everything but the timer settings; otherwise
  /// the platform's assignment.
  void Assign(const TPersistent& Source) override;

  /// After every automatic step.
  TNotifyEvent OnAutoInc;
  /// May change the value text before it is drawn.
  TBeforeShowValueEvent OnShowValue;

protected:
  void AssignTo(TPersistent& Dest) const override;
  void Paint() override;

private:
  void Changed() { Invalidate(); }
  void RecomputeColors();
  void TimerMessage(TMessage& Message);
  void ArmTimer(uint32_t Interval);
  bool TimerAllowed() const { return !InState(csDesigning); }
  void DrawBar(TCanvas& Canvas, int32_t W, int32_t H);
  void DrawText(TCanvas& Canvas);

  std::array<TColor, ProgBarColorCount> FColors{};
  TColor FBlack = clBlack;
  TColor FGray = clGray;
  TColor FLight = clWhite;
  HWND FTimerWnd = 0;
  bool FAutoInc = false;
  bool FStartPhase = false;
  double FAutoIncStep = 1;
  std::unique_ptr<TBitmap> FPicture;
  std::string FBackGroundImg;
  TColor FColorBackGnd = clSilver;
  TColor FColorGrid = clBlack;
  TColorMapping FColorMapMode = cgmStretch;
  TColor FColorMargin = 0xC0C0C0;
  TColorScheme FColorScheme = csFixedGray;
  TDirection FDirection = drLeftToRight;
  TFrameStyle FFrameStyleInner = fsLowered;
  TFrameStyle FFrameStyleOuter = fsRaised;
  int32_t FGridDist = 0;
  int32_t FMarginBottom = 4, FMarginLeft = 4, FMarginRight = 4, FMarginTop = 4;
  double FMax = 100;
  double FMin = 0;
  int32_t FRepeatInterval = 700;
  bool FShowColorGradient = false;
  int32_t FStartInterval = 1500;
  TAlignment FTextAlignment = taCenter;
  int32_t FTextAngle = 0;
  int32_t FTextDecPlaces = 0;
  int32_t FTextPosX = 14, FTextPosY = 14;
  bool FTextVisible = true;
  double FValue = 10;
};

}  // namespace vexa
