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
  /// Length of the arrow head's two wings in pixels (default 20).
  ///@{
  int32_t HeadSize() const { return FHeadSize; }
  void SetHeadSize(int32_t Value);
  ///@}
  /// Full opening angle of the head in degrees (default 30), clamped to 0 ... 180.
  ///@{
  int32_t HeadAngle() const { return FHeadAngle; }
  void SetHeadAngle(int32_t Value);
  ///@}
  /// Distance in pixels from the tip back to where the shaft meets the head (default 20).
  ///@{
  int32_t HeadMidLeng() const { return FHeadMidLeng; }
  void SetHeadMidLeng(int32_t Value);
  ///@}
  /// Width of the shaft in pixels (default 0).
  ///@{
  int32_t Thickness() const { return FThickness; }
  void SetThickness(int32_t Value);
  ///@}
  /// Fill colour (default 0xC0C0C0).
  ///@{
  TColor ColorBody() const { return FColorBody; }
  void SetColorBody(TColor Value);
  ///@}
  /// Outline colour (default black).
  ///@{
  TColor ColorOutline() const { return FColorOutline; }
  void SetColorOutline(TColor Value);
  ///@}
  /// Needle length in percent of the scale radius minus 4 (default 100),
  /// clamped to 0 ... 100.
  ///@{
  int32_t PercentNeedleLength() const { return FPercentNeedleLength; }
  void SetPercentNeedleLength(int32_t Value);
  ///@}
  /// Horizontal offset of the shadow in pixels; no shadow while both offsets are 0.
  ///@{
  int32_t ShadowDx() const { return FShadowDx; }
  void SetShadowDx(int32_t Value);
  ///@}
  /// Vertical offset of the shadow in pixels.
  ///@{
  int32_t ShadowDy() const { return FShadowDy; }
  void SetShadowDy(int32_t Value);
  ///@}
  /// Fill and outline of the shadow (default 0x808080).
  ///@{
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  ///@}
  /// Whether the needle is drawn (and, for the second needle, whether ValueSec
  /// moves the lamps).
  ///@{
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  ///@}

  /// From another TNeedleLayout (fires OnChange once).
  void Assign(const TPersistent& Source) override;

  /// A property changed (the meter repaints).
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
  /// 297 x 209, range 0 ... 1, thresholds 0 and 1, a 90 degree scale; the second
  /// needle hidden; the caption font a copy of Font.
  explicit TMeter(TComponent* AOwner);
  ~TMeter() override;

  /// Radius in pixels of the drawn anchor cover (default 24).
  ///@{
  int32_t AnchorSize() const { return FAnchorSize; }
  void SetAnchorSize(int32_t Value);
  ///@}
  /// Draws the anchor cover over the needle's pivot (default true).
  ///@{
  bool AnchorCovered() const { return FAnchorCovered; }
  void SetAnchorCovered(bool Value);
  ///@}
  /// Name of the anchor picture file. Setting it loads the picture (BMP, PNG,
  /// JPEG) as anchor image and mask; a missing or unreadable file clears the name.
  ///@{
  const std::string& AnchorImage() const { return FAnchorImage; }
  void SetAnchorImage(const std::string& Value);
  ///@}
  /// Name of the background picture file. Setting it loads the picture; a
  /// missing or unreadable file clears the name.
  ///@{
  const std::string& BackGroundImg() const { return FBackGroundImg; }
  void SetBackGroundImg(const std::string& Value);
  ///@}
  /// How the background picture fills the control: once, stretched or tiled.
  ///@{
  TBkgFill BkgndFillMode() const { return FBkgndFillMode; }
  void SetBkgndFillMode(TBkgFill Value);
  ///@}
  // Caption (the text inside the dial) is the control's own Caption.
  /// Background of the dial (and the control without a picture), default white.
  ///@{
  TColor ColorBakG() const { return FColorBakG; }
  void SetColorBakG(TColor Value);
  ///@}
  /// Colour of the rims and the anchor cover (default clBtnFace).
  ///@{
  TColor ColorCover() const { return FColorCover; }
  void SetColorCover(TColor Value);
  ///@}
  /// Colour of the scale arc and ticks (default 0x800000).
  ///@{
  TColor ColorScale() const { return FColorScale; }
  void SetColorScale(TColor Value);
  ///@}
  /// Gray and light line colours of bevels and frame: 0x808080 and white
  /// (csFixedGray, default) or the system's.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Colour of the zone below ThresholdLow (default 0x00FF00).
  ///@{
  TColor ColorSclBkLow() const { return FColorSclBkLow; }
  void SetColorSclBkLow(TColor Value);
  ///@}
  /// Colour of the zone between the thresholds (default 0x0080FF).
  ///@{
  TColor ColorSclBkNorm() const { return FColorSclBkNorm; }
  void SetColorSclBkNorm(TColor Value);
  ///@}
  /// Colour of the zone above ThresholdHigh (default 0x0000FF).
  ///@{
  TColor ColorSclBkHigh() const { return FColorSclBkHigh; }
  void SetColorSclBkHigh(TColor Value);
  ///@}
  /// Font of the caption (the control's Caption, drawn inside the dial); the
  /// setter copies the given font.
  ///@{
  TFont& FontCaption() { return *FFontCaption; }
  void SetFontCaption(const TFont& Value) { FFontCaption->Assign(Value); }
  ///@}
  /// Style of the outer frame (default fsRaised).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// Shows the high limit lamp (default true).
  ///@{
  bool LimWatchHighOn() const { return FLimWatchHighOn; }
  void SetLimWatchHighOn(bool Value);
  ///@}
  /// Shows the low limit lamp (default true).
  ///@{
  bool LimWatchLowOn() const { return FLimWatchLowOn; }
  void SetLimWatchLowOn(bool Value);
  ///@}
  /// Colour of a lit lamp (default red).
  ///@{
  TColor LimWatchActColor() const { return FLimWatchActColor; }
  void SetLimWatchActColor(TColor Value);
  ///@}
  /// Colour of a dark lamp (default 0x808080).
  ///@{
  TColor LimWatchPsvColor() const { return FLimWatchPsvColor; }
  void SetLimWatchPsvColor(TColor Value);
  ///@}
  /// Logarithmic scale. Taken only while both bounds exceed 1e-100 (else false);
  /// plain store while loading.
  ///@{
  bool Logarithmic() const { return FLogarithmic; }
  void SetLogarithmic(bool Value);
  ///@}
  /// Low threshold (default 0), clamped to the range; a value above ThresholdHigh
  /// drags it along. When it reaches Value the low lamp lights and OnUnderFlow
  /// fires. NaN is ignored.
  ///@{
  double ThresholdLow() const { return FThresholdLow; }
  void SetThresholdLow(double Value);
  ///@}
  /// High threshold (default 1), clamped to the range; a value below ThresholdLow
  /// drags it along. When Value reaches it the high lamp lights and OnOverFlow
  /// fires. NaN is ignored.
  ///@{
  double ThresholdHigh() const { return FThresholdHigh; }
  void SetThresholdHigh(double Value);
  ///@}
  /// Low end of the scale (default 0). A value at or above the maximum moves the
  /// maximum to Value + 1 (the next double above where that is Value); values,
  /// thresholds follow into the range; no events. NaN, and below 1e-100 in
  /// logarithmic mode, is ignored.
  ///@{
  double MeterMinValue() const { return FMinValue; }
  void SetMeterMinValue(double Value);
  ///@}
  /// High end of the scale (default 1); the mirror image of SetMeterMinValue
  /// (in logarithmic mode a minimum that would not be positive becomes Value / 10).
  ///@{
  double MeterMaxValue() const { return FMaxValue; }
  void SetMeterMaxValue(double Value);
  ///@}
  /// Decimals of the scale labels (default 1), clamped to 0 ... 4.
  ///@{
  int32_t MeterDecPlaces() const { return FMeterDecPlaces; }
  void SetMeterDecPlaces(int32_t Value);
  ///@}
  /// Wanted number of long-tick intervals (default 3), clamped to 2 ... 21; the
  /// step is rounded to 1, 2 or 5 times a power of ten.
  ///@{
  int32_t MeterNrTicks() const { return FMeterNrTicks; }
  void SetMeterNrTicks(int32_t Value);
  ///@}
  /// Angular span of the scale (default mlCirc90); a change recomputes the geometry.
  ///@{
  TMeterLayout MeterLayout() const { return FMeterLayout; }
  void SetMeterLayout(TMeterLayout Value);
  ///@}
  /// Draws short ticks between the long ones (default true).
  ///@{
  bool MeterShortTicks() const { return FMeterShortTicks; }
  void SetMeterShortTicks(bool Value);
  ///@}
  /// Draws the scale arc (default true).
  ///@{
  bool MeterScaleLine() const { return FMeterScaleLine; }
  void SetMeterScaleLine(bool Value);
  ///@}
  /// The main needle's shape (owned by the meter); the setter copies the given layout.
  ///@{
  TNeedleLayout& NeedleLayout() { return *FNeedle; }
  void SetNeedleLayout(const TNeedleLayout& Value) { FNeedle->Assign(Value); }
  ///@}
  /// The second needle's shape (hidden by default); the setter copies the given layout.
  ///@{
  TNeedleLayout& NeedleLayoutSec() { return *FNeedleSec; }
  void SetNeedleLayoutSec(const TNeedleLayout& Value) { FNeedleSec->Assign(Value); }
  ///@}
  /// Width of the bottom rim in pixels (default 10); a change recomputes the geometry.
  ///@{
  int32_t RimBottom() const { return FRimBottom; }
  void SetRimBottom(int32_t Value);
  ///@}
  /// Width of the top rim in pixels (default 8); a change recomputes the geometry.
  ///@{
  int32_t RimTop() const { return FRimTop; }
  void SetRimTop(int32_t Value);
  ///@}
  /// Width of the side rims in pixels (default 10); a change recomputes the geometry.
  ///@{
  int32_t RimSide() const { return FRimSide; }
  void SetRimSide(int32_t Value);
  ///@}
  /// Width of the coloured zones in percent of the scale radius, clamped to
  /// 0 ... 100; NaN is ignored.
  ///@{
  double ScaleBkWidth() const { return FScaleBkWidth; }
  void SetScaleBkWidth(double Value);
  ///@}
  /// Draws the coloured zones (default false).
  ///@{
  bool ScaleBkVisible() const { return FScaleBkVisible; }
  void SetScaleBkVisible(bool Value);
  ///@}
  /// Draws the scale arc, ticks and labels (default true).
  ///@{
  bool ScaleVisible() const { return FScaleVisible; }
  void SetScaleVisible(bool Value);
  ///@}
  /// The main needle's value. A new value is clamped to the range, clears both
  /// lamps and, while the main needle is visible, fires OnOverFlow (at or above
  /// ThresholdHigh, high lamp lit), OnUnderFlow (at or below ThresholdLow, low
  /// lamp lit) or OnNormalRange. NaN is ignored; plain store while loading.
  ///@{
  double Value() const { return FValue; }
  void SetValue(double Value);
  ///@}
  /// The second needle's value, clamped, with the same lamps and events while
  /// the second needle is visible; while it is hidden only stored.
  ///@{
  double ValueSec() const { return FValueSec; }
  void SetValueSec(double Value);
  ///@}

  /// The limit-watch flags: overflow lights the high lamp, underflow the low one.
  ///@{
  bool OverflowLit() const { return FOFL; }
  bool UnderflowLit() const { return FUFL; }
  ///@}

  /// Centre of the dial in client pixels (x).
  int32_t OriginX() const { return FCenterX; }
  /// Centre of the dial in client pixels (y).
  int32_t OriginY() const { return FCenterY; }
  /// Radius of the scale in pixels.
  double ScaleRadius() const { return FRadius; }
  /// Angle clockwise from straight down (180 = up) of the clamped value.
  double CalcNeedleAngle(double Value) const;
  /// The client point at the value's angle, PctRadius percent of the scale radius
  /// from the centre.
  void ConvertToPixelCoords(double Value, double PctRadius, int32_t& X, int32_t& Y) const;
  /// The value whose direction from the centre points at the client point (the
  /// distance is not checked); false and 0 when the direction lies off the scale.
  bool ConvertPixelToValue(int32_t XPos, int32_t YPos, double& MeterValue) const;
  /// Moves or resizes the control and recomputes the geometry.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  /// Before the main needle is drawn; setting NeedleDrawn suppresses it.
  TBeforeDrawNeedleEvent OnBeforeDrawNeedle;
  /// Before each scale label; the handler may change or drop it.
  TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
  /// After the dial is drawn, before the outer frame.
  TMeterRenderedEvent OnMeterRendered;
  /// On every mouse move over the control, with the value under the mouse.
  TMouseMoveInMeterEvent OnMouseMoveInMeter;
  /// A new value lies between the thresholds.
  TNotifyEvent OnNormalRange;
  /// A new value (or threshold) puts the value at or above ThresholdHigh.
  TNotifyEvent OnOverFlow;
  /// A new value (or threshold) puts the value at or below ThresholdLow.
  TNotifyEvent OnUnderFlow;

protected:
  void Loaded() override;
  /// Fires OnMouseMoveInMeter after the platform's OnMouseMove.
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
