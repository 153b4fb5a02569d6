#pragma once
/// @file
/// TMeter: a round dial instrument with a scale over part of a circle,
/// coloured zones, a caption, one or two needles (TNeedleLayout), an anchor
/// cover, two limit-watch lamps, rims and an outer frame; linear or
/// logarithmic, with range events and mouse-to-value conversion.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_controls.h"

namespace vexa {

/// Angular span of the scale in degrees: 90, 120, 180, 270, 300, 360.
enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

/// Before each scale label: the handler may change the label (an empty one
/// is not drawn); ChartX, ChartY are the top-left corner of the centred text.
using TmtBeforeDrawScaleLabelEvent = std::function<void(TObject* Sender, TCanvas& Canvas,
                                                        std::string& CurrentTickLabel, int32_t ChartX,
                                                        int32_t ChartY)>;
/// After the dial is drawn, before the outer frame.
using TMeterRenderedEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;
/// On every mouse move: whether the direction lies on the scale, and its value.
using TMouseMoveInMeterEvent =
    std::function<void(TObject* Sender, bool WithinRange, TShiftState Shift, double MeterValue)>;
/// Before the main needle: setting NeedleDrawn suppresses the built-in needle.
using TBeforeDrawNeedleEvent = std::function<void(TObject* Sender, TCanvas& Canvas, bool& NeedleDrawn)>;

/// The shape of a needle. Setters store a changed value and fire OnChange.
class VEXA_API TNeedleLayout : public TPersistent {
public:
  int32_t HeadSize() const { return FHeadSize; }
  void SetHeadSize(int32_t Value);
  int32_t HeadAngle() const { return FHeadAngle; }
  /// Degrees, clamped to 0 ... 180.
  void SetHeadAngle(int32_t Value);
  int32_t HeadMidLeng() const { return FHeadMidLeng; }
  void SetHeadMidLeng(int32_t Value);
  int32_t Thickness() const { return FThickness; }
  void SetThickness(int32_t Value);
  TColor ColorBody() const { return FColorBody; }
  void SetColorBody(TColor Value);
  TColor ColorOutline() const { return FColorOutline; }
  void SetColorOutline(TColor Value);
  int32_t PercentNeedleLength() const { return FPercentNeedleLength; }
  /// Clamped to 0 ... 100.
  void SetPercentNeedleLength(int32_t Value);
  int32_t ShadowDx() const { return FShadowDx; }
  void SetShadowDx(int32_t Value);
  int32_t ShadowDy() const { return FShadowDy; }
  void SetShadowDy(int32_t Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  /// From another TNeedleLayout (fires OnChange once).
  void Assign(const TPersistent& Source) override;

  TNotifyEvent OnChange;

private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  int32_t FHeadSize = 20;
  int32_t FHeadAngle = 30;
  int32_t FHeadMidLeng = 20;
  int32_t FThickness = 0;
  TColor FColorBody = 0xC0C0C0;
  TColor FColorOutline = 0;
  int32_t FPercentNeedleLength = 100;
  int32_t FShadowDx = 0;
  int32_t FShadowDy = 0;
  TColor FShadowColor = 0x808080;
  bool FVisible = true;
};

/// An analog meter (default size 297 x 209).
///
/// Faults of the classic control are closed: a degenerate range (max <= min)
/// gives the fraction 0; where x +- 1 = x the range setters take the next
/// double beyond x; ticks are drawn only for a finite positive step and every
/// tick loop ends when a tick stops growing or after 10,000 ticks; Loaded
/// switches Logarithmic off unless both bounds exceed 1e-100; the anchor
/// mask is built per pixel (palette index 0, or black without a palette, is
/// transparent); ValueSec with a hidden second needle only stores its
/// value; NaN assigned to a real property is ignored.
class VEXA_API TMeter : public TGraphicControl {
public:
  explicit TMeter(TComponent* AOwner);
  ~TMeter() override;

  int32_t AnchorSize() const { return FAnchorSize; }
  void SetAnchorSize(int32_t Value);
  bool AnchorCovered() const { return FAnchorCovered; }
  void SetAnchorCovered(bool Value);
  const std::string& AnchorImage() const { return FAnchorImage; }
  /// Loads the picture file (BMP, PNG, JPEG) as anchor image and mask; a
  /// missing or unreadable file clears the name.
  void SetAnchorImage(const std::string& Value);
  const std::string& BackGroundImg() const { return FBackGroundImg; }
  /// Loads the picture file; a missing or unreadable file clears the name.
  void SetBackGroundImg(const std::string& Value);
  TBkgFill BkgndFillMode() const { return FBkgndFillMode; }
  void SetBkgndFillMode(TBkgFill Value);
  // Caption (the text inside the dial) is the control's own Caption.
  TColor ColorBakG() const { return FColorBakG; }
  void SetColorBakG(TColor Value);
  TColor ColorCover() const { return FColorCover; }
  void SetColorCover(TColor Value);
  TColor ColorScale() const { return FColorScale; }
  void SetColorScale(TColor Value);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TColor ColorSclBkLow() const { return FColorSclBkLow; }
  void SetColorSclBkLow(TColor Value);
  TColor ColorSclBkNorm() const { return FColorSclBkNorm; }
  void SetColorSclBkNorm(TColor Value);
  TColor ColorSclBkHigh() const { return FColorSclBkHigh; }
  void SetColorSclBkHigh(TColor Value);
  TFont& FontCaption() { return *FFontCaption; }
  /// Copies the given font.
  void SetFontCaption(const TFont& Value) { FFontCaption->Assign(Value); }
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  bool LimWatchHighOn() const { return FLimWatchHighOn; }
  void SetLimWatchHighOn(bool Value);
  bool LimWatchLowOn() const { return FLimWatchLowOn; }
  void SetLimWatchLowOn(bool Value);
  TColor LimWatchActColor() const { return FLimWatchActColor; }
  void SetLimWatchActColor(TColor Value);
  TColor LimWatchPsvColor() const { return FLimWatchPsvColor; }
  void SetLimWatchPsvColor(TColor Value);
  bool Logarithmic() const { return FLogarithmic; }
  /// Taken only while both bounds exceed 1e-100 (else false); plain store
  /// while loading.
  void SetLogarithmic(bool Value);
  double ThresholdLow() const { return FThresholdLow; }
  void SetThresholdLow(double Value);
  double ThresholdHigh() const { return FThresholdHigh; }
  void SetThresholdHigh(double Value);
  double MeterMinValue() const { return FMinValue; }
  void SetMeterMinValue(double Value);
  double MeterMaxValue() const { return FMaxValue; }
  void SetMeterMaxValue(double Value);
  int32_t MeterDecPlaces() const { return FMeterDecPlaces; }
  /// Clamped to 0 ... 4.
  void SetMeterDecPlaces(int32_t Value);
  int32_t MeterNrTicks() const { return FMeterNrTicks; }
  /// Clamped to 2 ... 21.
  void SetMeterNrTicks(int32_t Value);
  TMeterLayout MeterLayout() const { return FMeterLayout; }
  void SetMeterLayout(TMeterLayout Value);
  bool MeterShortTicks() const { return FMeterShortTicks; }
  void SetMeterShortTicks(bool Value);
  bool MeterScaleLine() const { return FMeterScaleLine; }
  void SetMeterScaleLine(bool Value);
  TNeedleLayout& NeedleLayout() { return *FNeedle; }
  void SetNeedleLayout(const TNeedleLayout& Value) { FNeedle->Assign(Value); }
  TNeedleLayout& NeedleLayoutSec() { return *FNeedleSec; }
  void SetNeedleLayoutSec(const TNeedleLayout& Value) { FNeedleSec->Assign(Value); }
  int32_t RimBottom() const { return FRimBottom; }
  void SetRimBottom(int32_t Value);
  int32_t RimTop() const { return FRimTop; }
  void SetRimTop(int32_t Value);
  int32_t RimSide() const { return FRimSide; }
  void SetRimSide(int32_t Value);
  double ScaleBkWidth() const { return FScaleBkWidth; }
  /// Percent of the radius, clamped to 0 ... 100.
  void SetScaleBkWidth(double Value);
  bool ScaleBkVisible() const { return FScaleBkVisible; }
  void SetScaleBkVisible(bool Value);
  bool ScaleVisible() const { return FScaleVisible; }
  void SetScaleVisible(bool Value);
  double Value() const { return FValue; }
  void SetValue(double Value);
  double ValueSec() const { return FValueSec; }
  void SetValueSec(double Value);

  /// The limit-watch flags (overflow lights the high lamp, underflow the low one).
  bool OverflowLit() const { return FOFL; }
  bool UnderflowLit() const { return FUFL; }

  int32_t OriginX() const { return FCenterX; }
  int32_t OriginY() const { return FCenterY; }
  double ScaleRadius() const { return FRadius; }
  /// Angle clockwise from straight down (180 = up) of the clamped value.
  double CalcNeedleAngle(double Value) const;
  void ConvertToPixelCoords(double Value, double PctRadius, int32_t& X, int32_t& Y) const;
  bool ConvertPixelToValue(int32_t XPos, int32_t YPos, double& MeterValue) const;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TBeforeDrawNeedleEvent OnBeforeDrawNeedle;
  TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
  TMeterRenderedEvent OnMeterRendered;
  TMouseMoveInMeterEvent OnMouseMoveInMeter;
  TNotifyEvent OnNormalRange;
  TNotifyEvent OnOverFlow;
  TNotifyEvent OnUnderFlow;

protected:
  void Loaded() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void Paint() override;

private:
  bool Loading() const { return InState(csLoading); }
  void Changed() { Invalidate(); }
  void CalcGeometry();
  double Fraction(double Value) const;
  double DrawingAngle(double Value) const;
  double Clamp(double Value) const;
  void ClampValues();
  void FireRangeEvents(double Value, bool Visible);
  bool LoadAnchor(const std::string& FileName);
  void DrawBackground(TCanvas& Canvas, int32_t W, int32_t H);
  void DrawZones(TCanvas& Canvas);
  void DrawScale(TCanvas& Canvas);
  void DrawTick(TCanvas& Canvas, double Value, double Length);
  void DrawLabel(TCanvas& Canvas, double Value, int32_t LabelW, int32_t LabelH);
  void DrawNeedle(TCanvas& Canvas, const TNeedleLayout& Layout, double Value);
  void DrawAnchor(TCanvas& Canvas, int32_t H);
  void DrawLamp(TCanvas& Canvas, int32_t X, int32_t Y, bool Lit);
  void DrawOuterFrame(TCanvas& Canvas, int32_t W, int32_t H);

  int32_t FAnchorSize = 24;
  bool FAnchorCovered = true;
  std::string FAnchorImage;
  std::string FBackGroundImg;
  TBkgFill FBkgndFillMode = bfSimple;
  TColor FColorBakG = 0xFFFFFF;
  TColor FColorCover = clBtnFace;
  TColor FColorScale = 0x800000;
  TColorScheme FColorScheme = csFixedGray;
  TColor FGray = 0x808080;
  TColor FLight = 0xFFFFFF;
  TColor FColorSclBkLow = 0x00FF00;
  TColor FColorSclBkNorm = 0x0080FF;
  TColor FColorSclBkHigh = 0x0000FF;
  std::unique_ptr<TFont> FFontCaption;
  TFrameStyle FFrameStyle = fsRaised;
  bool FLimWatchHighOn = true;
  bool FLimWatchLowOn = true;
  TColor FLimWatchActColor = 0xFF;
  TColor FLimWatchPsvColor = 0x808080;
  bool FLogarithmic = false;
  double FThresholdLow = 0;
  double FThresholdHigh = 1;
  double FMinValue = 0;
  double FMaxValue = 1;
  int32_t FMeterDecPlaces = 1;
  int32_t FMeterNrTicks = 3;
  TMeterLayout FMeterLayout = mlCirc90;
  bool FMeterShortTicks = true;
  bool FMeterScaleLine = true;
  std::unique_ptr<TNeedleLayout> FNeedle;
  std::unique_ptr<TNeedleLayout> FNeedleSec;
  int32_t FRimBottom = 10, FRimTop = 8, FRimSide = 10;
  double FScaleBkWidth = 0;
  bool FScaleBkVisible = false;
  bool FScaleVisible = true;
  double FValue = 0;
  double FValueSec = 0;
  bool FOFL = false;
  bool FUFL = false;
  double FMeterAngle = 90;
  double FRadius = 0;
  int32_t FCenterX = 0, FCenterY = 0;
  std::unique_ptr<TBitmap> FBackground;
  std::unique_ptr<TBitmap> FAnchor;
  std::unique_ptr<TBitmap> FAnchorMask;
};

}  // namespace vexa
