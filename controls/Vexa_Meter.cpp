/*
 * Draws a dial gauge with a main and a secondary needle, tick scale, coloured zones, rims, anchor
 * and limit lamps. CalcGeometry derives centre, radius and sweep angle from size, rims and layout,
 * and runs again whenever these change. Fraction maps a value onto the sweep, linearly or
 * logarithmically; DrawingAngle, CalcNeedleAngle and ConvertPixelToValue build on it to place
 * ticks and needles and to turn mouse positions back into values. Range setters keep min below max
 * and pull values and thresholds inside, firing the overflow and underflow events. While loading,
 * setters only store values; Loaded then checks and clamps them and loads the images. Paint draws
 * in layers so later ones cover earlier ones.
 */
#include "controls/Vexa_Meter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <vector>

#include "controls/internal/Vexa_paintkit.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"

namespace vexa {

using namespace paintkit_detail;

namespace {

// Smallest minimum, maximum or threshold accepted while the scale is logarithmic, keeping every
// log() argument positive.
constexpr double kLogFloor = 1e-100;
// Upper bound on every tick and decade loop, so extreme ranges cannot loop for long.
constexpr int32_t kMaxTicks = 10000;
constexpr double kDeg = std::numbers::pi / 180;

/// Coordinates are kept in this range before they reach the canvas.
int32_t Pix(double X) { return RoundToInt32(ClampReal(X, -1e8, 1e8)); }

}  // namespace

// ---------------------------------------------------------------- TNeedleLayout

#define VEXA_NEEDLE_SETTER(Name, Type, Field, Adjust) \
  void TNeedleLayout::Set##Name(Type Value) {         \
    Adjust;                                           \
    if (Field == Value) return;                       \
    Field = Value;                                    \
    Changed();                                        \
  }

// Adjust runs before the equality test, so a clamped value equal to the current one fires no
// change.
VEXA_NEEDLE_SETTER(HeadSize, int32_t, FHeadSize, )
VEXA_NEEDLE_SETTER(HeadAngle, int32_t, FHeadAngle, Value = std::clamp(Value, 0, 180))
VEXA_NEEDLE_SETTER(HeadMidLeng, int32_t, FHeadMidLeng, )
VEXA_NEEDLE_SETTER(Thickness, int32_t, FThickness, )
VEXA_NEEDLE_SETTER(ColorBody, TColor, FColorBody, )
VEXA_NEEDLE_SETTER(ColorOutline, TColor, FColorOutline, )
VEXA_NEEDLE_SETTER(PercentNeedleLength, int32_t, FPercentNeedleLength, Value = std::clamp(Value, 0, 100))
VEXA_NEEDLE_SETTER(ShadowDx, int32_t, FShadowDx, )
VEXA_NEEDLE_SETTER(ShadowDy, int32_t, FShadowDy, )
VEXA_NEEDLE_SETTER(ShadowColor, TColor, FShadowColor, )
VEXA_NEEDLE_SETTER(Visible, bool, FVisible, )

#undef VEXA_NEEDLE_SETTER

void TNeedleLayout::Assign(const TPersistent& Source) {
  // Any other source goes to the base class; a needle layout copies every field and then fires one
  // Changed instead of one per field.
  const auto* other = dynamic_cast<const TNeedleLayout*>(&Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  FHeadSize = other->FHeadSize;
  FHeadAngle = other->FHeadAngle;
  FHeadMidLeng = other->FHeadMidLeng;
  FThickness = other->FThickness;
  FColorBody = other->FColorBody;
  FColorOutline = other->FColorOutline;
  FPercentNeedleLength = other->FPercentNeedleLength;
  FShadowDx = other->FShadowDx;
  FShadowDy = other->FShadowDy;
  FShadowColor = other->FShadowColor;
  FVisible = other->FVisible;
  Changed();
}

// ---------------------------------------------------------------- TMeter

TMeter::TMeter(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FFontCaption(std::make_unique<TFont>()),
      FNeedle(std::make_unique<TNeedleLayout>()),
      FNeedleSec(std::make_unique<TNeedleLayout>()),
      FBackground(std::make_unique<TBitmap>()),
      FAnchor(std::make_unique<TBitmap>()),
      FAnchorMask(std::make_unique<TBitmap>()) {
  // The caption font starts as a copy of the control's font; later changes to either are
  // independent.
  FFontCaption->Assign(Font());
  FNeedleSec->SetVisible(false);
  // Every change of either needle layout or of the caption font repaints the meter through
  // Changed.
  const auto repaint = [this](TObject*) { Changed(); };
  FNeedle->OnChange = repaint;
  FNeedleSec->OnChange = repaint;
  FFontCaption->OnChange = repaint;
  // Goes through the override, so the geometry is computed for the default size before the first
  // paint.
  SetBounds(0, 0, 297, 209);
}

TMeter::~TMeter() = default;

void TMeter::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Every resize recomputes centre and radius.
  CalcGeometry();
}

void TMeter::CalcGeometry() {
  const double w = Width(), h = Height();
  const double rt = FRimTop, rb = FRimBottom, rs = FRimSide;
  // Example with every rim 10 and the default 297 x 209: vertical = 209 - 10 - 10 - 16 = 173.
  const double vertical = h - rb - rt - 16;  // room for a dial standing on the bottom rim
  double r = vertical;
  double cy = h - rb - 8;
  // FCenterX is the integer half of the width, 148 for a width of 297.
  FCenterX = Width() / 2;
  double angle = 90;
  const auto hanging = [&](double k) {  // a dial whose centre hangs below the top rim
    // k is the dial's height in radii: centre to top is one radius, centre to the lowest end of
    // the arc is the rest. The radius is also limited by half the width minus side rim and margin.
    r = std::min(std::floor(w / 2) - rs - 8, vertical / k);
    cy = RoundHalfEven(rt + 8 + r);
  };
  switch (FMeterLayout) {
    case mlCirc120:
      angle = 120;
      // The ends of a 120° arc lie sin 60° = 0.866 of a radius to each side, so the radius may
      // reach half width / 0.866 = 1.1547 times half width.
      r = std::min(r, (w / 2 - rs - 8) * 1.1547);
      break;
    case mlCirc180:
      angle = 180;
      // Example with rims 10 at 297 x 209: r = min(173, 148.5 - 10 - 8) = 130.5, a half circle
      // standing on the bottom rim.
      r = std::min(r, w / 2 - rs - 8);
      break;
    case mlCirc270:
      angle = 270;
      // A 270° arc ends 45° below horizontal, so the dial is 1 + sin 45° ≈ 1.707 radii high.
      hanging(1 + std::sin(45 * kDeg));
      break;
    case mlCirc300:
      angle = 300;
      // A 300° arc ends 60° below horizontal: 1 + sin 60° ≈ 1.866 radii.
      hanging(1.866);
      break;
    case mlCirc360:
      angle = 360;
      hanging(2);
      break;
    default:
      break;
  }
  FMeterAngle = angle;
  FRadius = r;
  // Clamped before rounding so an extreme cy still fits int32_t.
  FCenterY = RoundToInt32(ClampReal(cy, -1e9, 1e9));
  Changed();
}

// ---------------------------------------------------------------- value mapping

double TMeter::Fraction(double Value) const {
  const double lo = FMinValue, hi = FMaxValue;
  // An empty or inverted range maps everything to 0, the start of the sweep.
  if (!(hi > lo)) return 0;
  double f = 0;
  // Logarithmic only when value and both bounds are positive, otherwise linear; with 1..100, the
  // value 10 gives 0.5.
  if (FLogarithmic && Value > 0 && lo > 0 && hi > 0)
    f = (std::log(Value) - std::log(lo)) / (std::log(hi) - std::log(lo));
  else
    f = (Value - lo) / (hi - lo);
  // NaN, for example from inf - inf, is taken as 0.
  return std::isnan(f) ? 0 : f;
}

double TMeter::DrawingAngle(double Value) const {
  // Angle in degrees counter-clockwise from the right: fraction 0 gives the left end 90 + A/2,
  // fraction 1 the right end 90 - A/2 (180° and 0° for A = 180).
  return FMeterAngle / 2 + 90 - FMeterAngle * Fraction(Value);
}

double TMeter::Clamp(double Value) const {
  if (Value < FMinValue) return FMinValue;
  if (Value > FMaxValue) return FMaxValue;
  return Value;
}

double TMeter::CalcNeedleAngle(double Value) const {
  // Another convention for the same point: ConvertToPixelCoords turns it into -90 - angle, which
  // equals DrawingAngle modulo 360; for A = 180 and fraction 0.5 this gives 180 and then -270°,
  // straight up.
  return 180 - FMeterAngle / 2 + FMeterAngle * Fraction(Clamp(Value));
}

void TMeter::ConvertToPixelCoords(double Value, double PctRadius, int32_t& X, int32_t& Y) const {
  // The value is clamped to the range inside CalcNeedleAngle.
  const double a = (-90 - CalcNeedleAngle(Value)) * kDeg;
  const double r = PctRadius / 100 * FRadius;
  X = Pix(std::cos(a) * r + FCenterX);
  Y = Pix(FCenterY - std::sin(a) * r);
}

bool TMeter::ConvertPixelToValue(int32_t XPos, int32_t YPos, double& MeterValue) const {
  // dy grows downward, so t below is measured clockwise on screen from the right.
  const double dx = static_cast<double>(XPos) - FCenterX;
  const double dy = static_cast<double>(YPos) - FCenterY;
  double t = 0;
  if (dx == 0)
    t = dy > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  else
    t = std::atan(dy / dx) + (dx < 0 ? std::numbers::pi : 0);
  while (t < 0) t += 2 * std::numbers::pi;
  while (t >= 2 * std::numbers::pi) t -= 2 * std::numbers::pi;
  // d is the clockwise angle from straight down; a point straight above the centre gives t = 270°,
  // d = 180, the middle of any sweep.
  double d = t / kDeg - 90;
  if (d < 0) d += 360;
  const double b = 180 - FMeterAngle / 2;
  // The sweep runs from 180 - A/2 to 180 + A/2 clockwise from the bottom, so for A = 180 the left
  // point (d = 90) is the minimum and the right (d = 270) the maximum.
  if (b <= d && d <= 180 + FMeterAngle / 2) {
    const double p = (d - b) / FMeterAngle;
    // Inverts the logarithmic Fraction: p = 0.5 on 1..100 gives exp(ln 100 · 0.5) = 10.
    if (FLogarithmic && FMinValue > 0 && FMaxValue > 0)
      MeterValue = std::exp((std::log(FMaxValue) - std::log(FMinValue)) * p + std::log(FMinValue));
    else
      MeterValue = FMinValue + p * (FMaxValue - FMinValue);
    return true;
  }
  // Outside the sweep the value is 0 and the result false.
  MeterValue = 0;
  return false;
}

// ---------------------------------------------------------------- range, value, thresholds

void TMeter::SetMeterMinValue(double Value) {
  // NaN and, on a logarithmic scale, values below kLogFloor are ignored; while loading the value
  // is stored raw and checked in Loaded.
  if (std::isnan(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    FMinValue = Value;
    return;
  }
  if (Value == FMinValue) return;
  FMinValue = Value;
  if (Value >= FMaxValue) {
    // Raising the minimum to or past the maximum pushes the maximum to min + 1; where adding 1 is
    // lost to rounding (min 1e17) nextafter takes the next larger double.
    FMaxValue = Value + 1;
    if (FMaxValue == Value) FMaxValue = std::nextafter(Value, HUGE_VAL);
  }
  // Values and thresholds below the new minimum are raised to it, without firing range events.
  FValue = std::max(FValue, FMinValue);
  FValueSec = std::max(FValueSec, FMinValue);
  FThresholdLow = std::max(FThresholdLow, FMinValue);
  FThresholdHigh = std::max(FThresholdHigh, FMinValue);
  Changed();
}

void TMeter::SetMeterMaxValue(double Value) {
  if (std::isnan(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    FMaxValue = Value;
    return;
  }
  if (Value == FMaxValue) return;
  FMaxValue = Value;
  if (Value <= FMinValue) {
    FMinValue = Value - 1;
    if (FMinValue == Value) FMinValue = std::nextafter(Value, -HUGE_VAL);
    // On a logarithmic scale a minimum at or below zero becomes a tenth of the maximum, so max 0.5
    // gives min 0.05.
    if (FLogarithmic && FMinValue <= 0) FMinValue = Value / 10;
  }
  FValue = std::min(FValue, FMaxValue);
  FValueSec = std::min(FValueSec, FMaxValue);
  FThresholdLow = std::min(FThresholdLow, FMaxValue);
  FThresholdHigh = std::min(FThresholdHigh, FMaxValue);
  Changed();
}

void TMeter::FireRangeEvents(double Value, bool Visible) {
  // Both lamp flags are cleared first, so only the state of this value is shown; a hidden needle
  // leaves both off.
  FOFL = false;
  FUFL = false;
  if (!Visible) return;
  // The high threshold is tested first, so with equal thresholds a value on them counts as
  // overflow.
  if (Value >= FThresholdHigh) {
    FOFL = true;
    if (OnOverFlow) OnOverFlow(this);
  } else if (Value <= FThresholdLow) {
    FUFL = true;
    if (OnUnderFlow) OnUnderFlow(this);
  } else if (OnNormalRange) {
    OnNormalRange(this);
  }
}

void TMeter::SetValue(double Value) {
  if (std::isnan(Value)) return;
  if (Loading()) {
    FValue = Value;
    return;
  }
  // Compared before clamping; each accepted change fires exactly one range event when the main
  // needle is visible.
  if (Value == FValue) return;
  FValue = Clamp(Value);
  FireRangeEvents(FValue, FNeedle->Visible());
  Changed();
}

void TMeter::SetValueSec(double Value) {
  if (std::isnan(Value)) return;
  if (Loading()) {
    FValueSec = Value;
    return;
  }
  if (Value == FValueSec) return;
  FValueSec = Clamp(Value);
  if (!FNeedleSec->Visible()) return;  // the hidden needle leaves the lamps alone
  FireRangeEvents(FValueSec, true);
  Changed();
}

void TMeter::SetThresholdLow(double Value) {
  if (std::isnan(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    FThresholdLow = Value;
    return;
  }
  if (Value == FThresholdLow) return;
  // The threshold is kept inside the range and the high threshold is raised so that low never
  // exceeds high.
  FThresholdLow = Clamp(Value);
  if (FThresholdLow > FThresholdHigh) FThresholdHigh = FThresholdLow;
  // Only the underflow flag is updated here; FOFL keeps its state.
  if (FThresholdLow >= FValue) {
    FUFL = true;
    if (OnUnderFlow) OnUnderFlow(this);
  } else {
    FUFL = false;
  }
  Changed();
}

void TMeter::SetThresholdHigh(double Value) {
  if (std::isnan(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    FThresholdHigh = Value;
    return;
  }
  if (Value == FThresholdHigh) return;
  FThresholdHigh = Clamp(Value);
  if (FThresholdHigh < FThresholdLow) FThresholdLow = FThresholdHigh;
  // Only the overflow flag is updated here; FUFL keeps its state.
  if (FValue >= FThresholdHigh) {
    FOFL = true;
    if (OnOverFlow) OnOverFlow(this);
  } else {
    FOFL = false;
  }
  Changed();
}

void TMeter::SetLogarithmic(bool Value) {
  if (Loading()) {
    FLogarithmic = Value;
    return;
  }
  if (Value == FLogarithmic) return;
  // The logarithmic scale is taken only when both bounds exceed kLogFloor; otherwise it stays
  // linear.
  FLogarithmic = Value && FMinValue > kLogFloor && FMaxValue > kLogFloor;
  Changed();
}

void TMeter::ClampValues() {
  FValue = Clamp(FValue);
  FValueSec = Clamp(FValueSec);
  FThresholdLow = Clamp(FThresholdLow);
  // The high threshold is kept at least at the low one after both are clamped.
  FThresholdHigh = std::max(Clamp(FThresholdHigh), FThresholdLow);
}

void TMeter::Loaded() {
  TGraphicControl::Loaded();
  // Loaded repeats the checks the setters skipped while loading.
  if (FLogarithmic && !(FMinValue > kLogFloor && FMaxValue > kLogFloor)) FLogarithmic = false;
  ClampValues();
  // The image setters did not load while loading; a file that fails clears its name so the plain
  // fill and drawn anchor are used.
  if (!FBackGroundImg.empty() && !TryLoadPicture(FBackGroundImg, *FBackground)) FBackGroundImg.clear();
  if (!FAnchorImage.empty() && !LoadAnchor(FAnchorImage)) FAnchorImage.clear();
  // Last, so rims and layout streamed in any order are all in place.
  CalcGeometry();
}

// ---------------------------------------------------------------- images

bool TMeter::LoadAnchor(const std::string& FileName) {
  TBitmap picture;
  if (!TryLoadPicture(FileName, picture)) return false;
  // Any exception while building the mask gives false and leaves the previous anchor bitmaps as
  // they were.
  try {
    // Transparent pixels: palette index 0, or black in pictures without a
    // palette. The mask is white there (AND keeps the dial) and black
    // elsewhere; the image is black there (OR keeps the dial).
    TBitmap mask;
    mask.SetSize(picture.Width(), picture.Height());
    const bool palette = !picture.Palette().empty();
    for (int32_t y = 0; y < picture.Height(); ++y) {
      uint32_t* image = picture.ScanLine(y);
      uint32_t* maskRow = mask.ScanLine(y);
      for (int32_t x = 0; x < picture.Width(); ++x) {
        const bool transparent =
            palette ? picture.PaletteIndex(x, y) == 0 : PixelToColor(image[x]) == clBlack;
        maskRow[x] = ColorToPixel(transparent ? clWhite : clBlack);
        if (transparent) image[x] = ColorToPixel(clBlack);
      }
    }
    // The picture becomes 32-bit before its pixels are taken over, matching the mask written
    // through 32-bit scan lines.
    picture.SetPixelFormat(pf32bit);
    FAnchor->TakePixelsFrom(picture);
    FAnchorMask->TakePixelsFrom(mask);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TMeter::SetAnchorImage(const std::string& Value) {
  FAnchorImage = Value;
  if (Loading()) return;
  if (!LoadAnchor(Value)) {
    FAnchorImage.clear();
    FAnchor->SetSize(0, 0);
    FAnchorMask->SetSize(0, 0);
  }
  Changed();
}

void TMeter::SetBackGroundImg(const std::string& Value) {
  FBackGroundImg = Value;
  if (Loading()) return;
  if (!TryLoadPicture(Value, *FBackground)) {
    FBackGroundImg.clear();
    FBackground->SetSize(0, 0);
  }
  Changed();
}

// ---------------------------------------------------------------- plain setters

#define VEXA_METER_SETTER(Name, Type, Field, After) \
  void TMeter::Set##Name(Type Value) {              \
    if (Field == Value) return;                     \
    Field = Value;                                  \
    After;                                          \
    Changed();                                      \
  }

VEXA_METER_SETTER(AnchorSize, int32_t, FAnchorSize, )
VEXA_METER_SETTER(AnchorCovered, bool, FAnchorCovered, )
VEXA_METER_SETTER(BkgndFillMode, TBkgFill, FBkgndFillMode, )
VEXA_METER_SETTER(ColorBakG, TColor, FColorBakG, )
VEXA_METER_SETTER(ColorCover, TColor, FColorCover, )
VEXA_METER_SETTER(ColorScale, TColor, FColorScale, )
VEXA_METER_SETTER(ColorScheme, TColorScheme, FColorScheme, SchemeLineColors(Value, FGray, FLight))
VEXA_METER_SETTER(ColorSclBkLow, TColor, FColorSclBkLow, )
VEXA_METER_SETTER(ColorSclBkNorm, TColor, FColorSclBkNorm, )
VEXA_METER_SETTER(ColorSclBkHigh, TColor, FColorSclBkHigh, )
VEXA_METER_SETTER(FrameStyle, TFrameStyle, FFrameStyle, )
VEXA_METER_SETTER(LimWatchHighOn, bool, FLimWatchHighOn, )
VEXA_METER_SETTER(LimWatchLowOn, bool, FLimWatchLowOn, )
VEXA_METER_SETTER(LimWatchActColor, TColor, FLimWatchActColor, )
VEXA_METER_SETTER(LimWatchPsvColor, TColor, FLimWatchPsvColor, )
VEXA_METER_SETTER(MeterLayout, TMeterLayout, FMeterLayout, CalcGeometry())
VEXA_METER_SETTER(MeterShortTicks, bool, FMeterShortTicks, )
VEXA_METER_SETTER(MeterScaleLine, bool, FMeterScaleLine, )
VEXA_METER_SETTER(RimBottom, int32_t, FRimBottom, CalcGeometry())
VEXA_METER_SETTER(RimTop, int32_t, FRimTop, CalcGeometry())
VEXA_METER_SETTER(RimSide, int32_t, FRimSide, CalcGeometry())
VEXA_METER_SETTER(ScaleBkVisible, bool, FScaleBkVisible, )
VEXA_METER_SETTER(ScaleVisible, bool, FScaleVisible, )

#undef VEXA_METER_SETTER

void TMeter::SetMeterDecPlaces(int32_t Value) {
  // Decimal places of the scale labels are limited to 0 to 4.
  FMeterDecPlaces = std::clamp(Value, 0, 4);
  Changed();
}

void TMeter::SetMeterNrTicks(int32_t Value) {
  // The tick count divides the range into the step estimate of DrawScale.
  FMeterNrTicks = std::clamp(Value, 2, 21);
  Changed();
}

void TMeter::SetScaleBkWidth(double Value) {
  if (std::isnan(Value)) return;
  // Width of the coloured zone ring in percent of the radius.
  FScaleBkWidth = std::clamp(Value, 0.0, 100.0);
  Changed();
}

// ---------------------------------------------------------------- mouse

void TMeter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  double value = 0;
  const bool within = ConvertPixelToValue(X, Y, value);
  // The handler gets whether the pointer lies within the sweep and the value there (0 outside).
  if (OnMouseMoveInMeter) OnMouseMoveInMeter(this, within, Shift, value);
}

// ---------------------------------------------------------------- painting

void TMeter::DrawBackground(TCanvas& Canvas, int32_t W, int32_t H) {
  Canvas.Brush().SetStyle(bsSolid);
  // Without a loaded image the whole area is filled with FColorBakG.
  if (FBackGroundImg.empty() || FBackground->Empty()) {
    Canvas.Brush().SetColor(FColorBakG);
    Canvas.FillRect(Rect(0, 0, W, H));
    return;
  }
  switch (FBkgndFillMode) {
    case bfStretch:
      Canvas.StretchDraw(Rect(0, 0, W, H), *FBackground);
      break;
    case bfTile: {
      // Only the tiles that meet the clip rectangle.
      const int32_t iw = FBackground->Width(), ih = FBackground->Height();
      const TRect clip = IntersectRect(Canvas.ClipRect(), Rect(0, 0, W, H));
      // Tiling starts at the multiple of the tile size at or below the clip edge, so tiles line up
      // with (0,0); int64_t keeps the products from overflowing.
      for (int64_t y = clip.Top / ih * int64_t{ih}; y < clip.Bottom; y += ih)
        for (int64_t x = clip.Left / iw * int64_t{iw}; x < clip.Right; x += iw)
          Canvas.Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), *FBackground);
      break;
    }
    default:
      // Other modes draw the image once at the top left on white.
      Canvas.Brush().SetColor(clWhite);
      Canvas.FillRect(Rect(0, 0, W, H));
      Canvas.Draw(0, 0, *FBackground);
      break;
  }
}

void TMeter::DrawZones(TCanvas& Canvas) {
  const int32_t ro = Pix(FRadius + 4);
  const int32_t cx = FCenterX, cy = FCenterY;
  // start, low, high and end go clockwise from the left end of the sweep; for A = 180 and a low
  // threshold at fraction 0.25, low is 135° and start 180°.
  const double start = (90 + FMeterAngle / 2) * kDeg;
  const double low = DrawingAngle(Clamp(FThresholdLow)) * kDeg;
  const double high = DrawingAngle(Clamp(FThresholdHigh)) * kDeg;
  const double end = (90 - FMeterAngle / 2) * kDeg;
  const auto sector = [&](double From, double To, TColor Color) {
    // From the radial at To counter-clockwise to the radial at From.
    if (From - To <= 1e-6) return;
    // The pie's end points only give directions, so they are placed well outside the circle.
    const double far = 4.0 * ro + 4;
    Canvas.Brush().SetColor(Color);
    Canvas.Pen().SetColor(Color);
    Canvas.Pie(cx - ro, cy - ro, cx + ro, cy + ro, Pix(cx + std::cos(To) * far), Pix(cy - std::sin(To) * far),
               Pix(cx + std::cos(From) * far), Pix(cy - std::sin(From) * far));
  };
  Canvas.Brush().SetStyle(bsSolid);
  sector(start, low, FColorSclBkLow);
  sector(low, high, FColorSclBkNorm);
  sector(high, end, FColorSclBkHigh);
  // The disc in background colour covers the inner part of the sectors, leaving a ring
  // FScaleBkWidth percent of the radius wide.
  const int32_t ri = Pix((100 - FScaleBkWidth) * FRadius / 100);
  Canvas.Brush().SetColor(FColorBakG);
  Canvas.Pen().SetColor(FColorBakG);
  Canvas.Ellipse(cx - ri, cy - ri, cx + ri, cy + ri);
}

void TMeter::DrawTick(TCanvas& Canvas, double Value, double Length) {
  const double phi = DrawingAngle(Value) * kDeg;
  const double c = std::cos(phi), s = std::sin(phi);
  Canvas.MoveTo(Pix(FCenterX + c * FRadius), Pix(FCenterY - s * FRadius));
  // A tick runs from the radius inward by Length pixels: 8 for long ticks, 4 for short ones.
  Canvas.LineTo(Pix(FCenterX + c * (FRadius - Length)), Pix(FCenterY - s * (FRadius - Length)));
}

void TMeter::DrawLabel(TCanvas& Canvas, double Value, int32_t LabelW, int32_t LabelH) {
  std::string label = FormatReal(Value, 0, FMeterDecPlaces);
  const double phi = DrawingAngle(Value) * kDeg;
  // The label centre is pulled in by half the widest label plus 15, so labels do not overlap the
  // ticks.
  const double lx = FCenterX + std::cos(phi) * (FRadius - (LabelW / 2.0 + 15));
  const double ly = FCenterY - std::sin(phi) * (FRadius - (LabelH / 2.0 + 15));
  const TSize size = Canvas.TextExtent(label);
  const int32_t x = Pix(lx) - size.cx / 2;
  const int32_t y = Pix(ly) - size.cy / 2;
  if (OnBeforeDrawScaleLabel) OnBeforeDrawScaleLabel(this, Canvas, label, x, y);
  // When OnBeforeDrawScaleLabel leaves the label empty, nothing is drawn.
  if (label.empty()) return;
  Canvas.Brush().SetStyle(bsClear);
  Canvas.TextOut(x, y, label);
}

void TMeter::DrawScale(TCanvas& Canvas) {
  const double lo = FMinValue, hi = FMaxValue;
  const int32_t r = Pix(FRadius);
  const int32_t cx = FCenterX, cy = FCenterY;
  Canvas.Pen().SetColor(FColorScale);
  Canvas.Brush().SetStyle(bsClear);
  if (FMeterScaleLine) {
    const double a0 = (90 - FMeterAngle / 2) * kDeg, a1 = (90 + FMeterAngle / 2) * kDeg;
    const double far = 4.0 * r + 4;
    Canvas.Arc(cx - r, cy - r, cx + r, cy + r, Pix(cx + std::cos(a0) * far), Pix(cy - std::sin(a0) * far),
               Pix(cx + std::cos(a1) * far), Pix(cy - std::sin(a1) * far));
  }
  // Step of the long ticks: 1, 2 or 5 times a power of ten.
  const double raw = std::fabs(hi - lo) / FMeterNrTicks;
  if (!(raw > 0) || !std::isfinite(raw)) return;
  double g = std::log10(raw);
  // An exact power of ten that log10 misses by rounding is snapped to the integer.
  if (std::fabs(g - RoundHalfEven(g)) < 1e-10) g = RoundHalfEven(g);
  const double k = std::floor(g);
  const double frac = g - k;
  double step = std::pow(10.0, k);
  int32_t subdivisions = 5;
  // Example with range 0..100: 10 ticks give raw 10, frac 0, step 10 and 5 short divisions; raw 25
  // gives frac 0.398, step 20 and 4; raw 7 gives frac 0.845, step 5.
  if (frac < std::log10(2.0) + 1e-10) {
  } else if (frac < std::log10(5.0) + 1e-10) {
    step *= 2;
    subdivisions = 4;
  } else {
    step *= 5;
  }
  if (!(step > 0) || !std::isfinite(step)) return;
  // Starts one step below and advances to the first multiple of step not below lo (within 0.001
  // step); lo 3, step 5 gives -5, then 0, then 5.
  double first = (std::trunc(lo / step) - 1) * step;
  for (int32_t n = 0; n < kMaxTicks && lo - first > 0.001 * step; ++n) {
    const double next = first + step;
    // Stops when adding step no longer changes the value at this magnitude.
    if (!(next > first)) break;
    first = next;
  }
  if (!std::isfinite(first)) return;
  // Short ticks at the linear positions, also on logarithmic scales.
  if (FMeterShortTicks) {
    const double s = step / subdivisions;
    double previous = -HUGE_VAL;
    for (int32_t i = 0; i < kMaxTicks; ++i) {
      const double pos = first - step + i * s;
      if (!(pos > previous) || pos > hi + 0.001 * s) break;
      previous = pos;
      const double q = (pos - first) / step;
      // Positions that fall on a long tick or below lo are skipped.
      if (std::fabs(q - RoundHalfEven(q)) < 1e-5 || pos < lo) continue;
      DrawTick(Canvas, pos, 4);
    }
  }
  Canvas.Font().Assign(Font());
  // The widest label is taken as that of the maximum, and it places every label.
  const TSize maxLabel = Canvas.TextExtent(FormatReal(hi, 0, FMeterDecPlaces));
  // Decade ticks are used only on a logarithmic scale spanning at least a factor of 10.
  const bool decades = FLogarithmic && lo > 0 && hi > 0 && std::fabs(std::log10(hi / lo)) >= 1;
  if (decades) {
    const double near = 0.999999999;
    // near lets a bound equal to a tick count as inside; lo 3 gives base 1 and ticks 3 to 9, then
    // 10, 20 and so on while hi reaches the next decade.
    double base = std::pow(10.0, std::floor(std::log10(near * lo)));
    for (int32_t n = 0; n < kMaxTicks && std::isfinite(base) && base > 0; ++n) {
      for (int32_t j = 1; j <= 9; ++j) {
        const double v = j * base;
        if (lo < v / near && hi > near * v) {
          Canvas.Pen().SetColor(FColorScale);
          DrawTick(Canvas, v, 8);
          // Labels go only on 1, 2 and 5 of each decade unless hi / lo is below 10.
          if (hi / lo < 10 || j == 1 || j == 2 || j == 5) DrawLabel(Canvas, v, maxLabel.cx, maxLabel.cy);
        }
      }
      if (!(hi >= near * base * 10)) break;
      base *= 10;
    }
    return;
  }
  double previous = -HUGE_VAL;
  for (int32_t i = 0; i < kMaxTicks; ++i) {
    const double v = first + i * step;
    if (!(v > previous) || v > hi + 0.001 * step) break;
    previous = v;
    Canvas.Pen().SetColor(FColorScale);
    DrawTick(Canvas, v, 8);
    DrawLabel(Canvas, v, maxLabel.cx, maxLabel.cy);
  }
}

void TMeter::DrawNeedle(TCanvas& Canvas, const TNeedleLayout& Layout, double Value) {
  const double phi = DrawingAngle(Clamp(Value)) * kDeg;
  const double cx = FCenterX, cy = FCenterY;
  // The needle's length is a percentage of the radius less 4 pixels.
  const double length = Layout.PercentNeedleLength() * (FRadius - 4) * 0.01;
  const double tx = RoundHalfEven(ClampReal(cx + std::cos(phi) * length, -1e8, 1e8));
  const double ty = RoundHalfEven(ClampReal(cy - std::sin(phi) * length, -1e8, 1e8));
  const double alpha = Layout.HeadAngle() * kDeg;
  const double hs = Layout.HeadSize();
  // (dx, dy) is half the thickness perpendicular to the needle, giving the shaft's two sides.
  const double dx = std::sin(phi) * Layout.Thickness() / 2, dy = std::cos(phi) * Layout.Thickness() / 2;
  const double m = Layout.HeadMidLeng();
  const auto polygon = [&](int32_t Ox, int32_t Oy) {
    const auto p = [&](double X, double Y) { return Point(Pix(X) + Ox, Pix(Y) + Oy); };
    // Points in order: one barb, the tip, the other barb, then the shaft from the head's base
    // (HeadMidLeng back from the tip) to the centre and back.
    return std::vector<TPoint>{
        p(tx - std::cos(phi + alpha / 2) * hs, ty + std::sin(phi + alpha / 2) * hs),
        p(tx, ty),
        p(tx - std::cos(phi - alpha / 2) * hs, ty + std::sin(phi - alpha / 2) * hs),
        p(tx - dx - std::cos(phi) * m, ty - dy + std::sin(phi) * m),
        p(cx - dx, cy - dy),
        p(cx + dx, cy + dy),
        p(tx + dx - std::cos(phi) * m, ty + dy + std::sin(phi) * m)};
  };
  Canvas.Brush().SetStyle(bsSolid);
  // The shadow is drawn first, shifted by the negated ShadowDx and ShadowDy, so the needle covers
  // part of it.
  if (Layout.ShadowDx() != 0 || Layout.ShadowDy() != 0) {
    Canvas.Brush().SetColor(Layout.ShadowColor());
    Canvas.Pen().SetColor(Layout.ShadowColor());
    Canvas.Polygon(polygon(-Layout.ShadowDx(), -Layout.ShadowDy()));
  }
  Canvas.Brush().SetColor(Layout.ColorBody());
  Canvas.Pen().SetColor(Layout.ColorOutline());
  Canvas.Polygon(polygon(0, 0));
}

void TMeter::DrawAnchor(TCanvas& Canvas, int32_t H) {
  const int32_t cx = FCenterX, cy = FCenterY;
  if (!FAnchorImage.empty() && !FAnchor->Empty()) {
    const int32_t x = cx - FAnchor->Width() / 2, y = cy - FAnchor->Height() / 2;
    // The mask (AND) clears the image's opaque area, then the image (OR) fills it, so its
    // transparent area keeps the dial; copy mode goes back to plain copy.
    Canvas.SetCopyMode(cmSrcAnd);
    Canvas.Draw(x, y, *FAnchorMask);
    Canvas.SetCopyMode(cmSrcPaint);
    Canvas.Draw(x, y, *FAnchor);
    Canvas.SetCopyMode(cmSrcCopy);
    return;
  }
  const int32_t a = std::max(FAnchorSize, 0);
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(FColorCover);
  Canvas.Pen().SetColor(FColorCover);
  // Layouts whose centre hangs below the top rim get a full disc; the others a half disc on a
  // pedestal.
  const bool disc = FMeterLayout == mlCirc270 || FMeterLayout == mlCirc300 || FMeterLayout == mlCirc360;
  if (disc) {
    Canvas.Ellipse(cx - a, cy - a, cx + a + 1, cy + a + 1);
    Canvas.Pen().SetColor(FLight);
    // A light upper-left half and a grey lower-right half give the disc a raised bevel.
    Canvas.Arc(cx - a, cy - a, cx + a + 1, cy + a + 1, cx + a, cy - a, cx - a, cy + a);
    Canvas.Pen().SetColor(FGray);
    Canvas.Arc(cx - a, cy - a, cx + a + 1, cy + a + 1, cx - a, cy + a, cx + a, cy - a);
    return;
  }
  // A half disc on a pedestal down to the bottom rim.
  const int32_t bottom = H - FRimBottom;
  Canvas.Pie(cx - a, cy - a, cx + a + 1, cy + a + 1, cx + a, cy, cx - a, cy);
  Canvas.FillRect(Rect(cx - a, cy, cx + a + 1, bottom));
  Canvas.Pen().SetColor(FLight);
  Canvas.Arc(cx - a, cy - a, cx + a + 1, cy + a + 1, cx + a, cy, cx - a, cy);
  Canvas.MoveTo(cx - a, cy);
  Canvas.LineTo(cx - a, bottom);
  Canvas.Pen().SetColor(FGray);
  Canvas.MoveTo(cx + a, cy);
  Canvas.LineTo(cx + a, bottom);
}

// A 10 x 10 lamp with a white upper-left and grey lower-right bevel; its fill shows whether the
// limit is active.
void TMeter::DrawLamp(TCanvas& Canvas, int32_t X, int32_t Y, bool Lit) {
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Lit ? FLimWatchActColor : FLimWatchPsvColor);
  Canvas.Pen().SetColor(clBlack);
  Canvas.Rectangle(X, Y, X + 10, Y + 10);
  Canvas.Pen().SetColor(clWhite);
  Canvas.MoveTo(X + 1, Y + 8);
  Canvas.LineTo(X + 1, Y + 1);
  Canvas.LineTo(X + 9, Y + 1);
  Canvas.Pen().SetColor(0x808080);
  Canvas.MoveTo(X + 2, Y + 8);
  Canvas.LineTo(X + 9, Y + 8);
  Canvas.MoveTo(X + 8, Y + 2);
  Canvas.LineTo(X + 8, Y + 8);
  Canvas.SetPixels(X + 1, Y + 8, clSilver);
  Canvas.SetPixels(X + 8, Y + 1, clSilver);
}

void TMeter::DrawOuterFrame(TCanvas& Canvas, int32_t W, int32_t H) {
  Canvas.Brush().SetStyle(bsClear);
  // Light or grey on the top and left edges, the other colour on the right and bottom edges,
  // giving a lowered or raised look.
  const auto edges = [&](TColor TopLeft, TColor BottomRight) {
    Canvas.Pen().SetColor(TopLeft);
    Canvas.MoveTo(0, H - 1);
    Canvas.LineTo(0, 0);
    Canvas.LineTo(W - 1, 0);
    Canvas.Pen().SetColor(BottomRight);
    Canvas.MoveTo(W - 1, 0);
    Canvas.LineTo(W - 1, H - 1);
    Canvas.LineTo(-1, H - 1);
  };
  switch (FFrameStyle) {
    case fsSimple:
      Canvas.Pen().SetColor(FColorBakG);
      Canvas.Rectangle(0, 0, W, H);
      break;
    case fsLowered: edges(FGray, FLight); break;
    case fsRaised: edges(FLight, FGray); break;
    case fsEmbossed:
      Canvas.Pen().SetColor(FGray);
      Canvas.Rectangle(1, 1, W, H);
      Canvas.Pen().SetColor(FLight);
      Canvas.Rectangle(0, 0, W - 1, H - 1);
      break;
    case fsEngraved:
      Canvas.Pen().SetColor(FLight);
      Canvas.Rectangle(1, 1, W, H);
      Canvas.Pen().SetColor(FGray);
      Canvas.Rectangle(0, 0, W - 1, H - 1);
      break;
    default:
      break;
  }
  Canvas.Brush().SetStyle(bsSolid);
}

void TMeter::Paint() {
  const int32_t w = Width(), h = Height();
  // Nothing is drawn with no area or no usable radius.
  if (w <= 0 || h <= 0 || !(FRadius > 0)) return;
  TCanvas& canvas = Canvas();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  DrawBackground(canvas, w, h);
  if (FScaleBkVisible) DrawZones(canvas);
  if (FScaleVisible) DrawScale(canvas);
  if (!Caption().empty()) {
    canvas.Font().Assign(*FFontCaption);
    canvas.Brush().SetStyle(bsClear);
    const TSize size = canvas.TextExtent(Caption());
    // The caption is centred a third of the radius above the centre.
    canvas.TextOut(FCenterX - size.cx / 2, Pix(FCenterY - RoundHalfEven(FRadius / 3)) - size.cy / 2, Caption());
  }
  // The secondary needle is drawn first, so the main needle covers it.
  if (FNeedleSec->Visible()) DrawNeedle(canvas, *FNeedleSec, FValueSec);
  bool drawn = false;
  // OnBeforeDrawNeedle can draw the main needle itself and set drawn to skip the default one.
  if (OnBeforeDrawNeedle) OnBeforeDrawNeedle(this, canvas, drawn);
  if (!drawn) DrawNeedle(canvas, *FNeedle, FValue);
  // Rims over any needle overshoot, then the lowered bevel of their inner edge.
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColorCover);
  canvas.FillRect(Rect(0, 0, w, FRimTop));
  canvas.FillRect(Rect(0, 0, FRimSide, h));
  canvas.FillRect(Rect(w - FRimSide, 0, w, h));
  canvas.FillRect(Rect(0, h - FRimBottom, w, h));
  const int32_t l = FRimSide, t = FRimTop, r = w - FRimSide - 1, b = h - FRimBottom - 1;
  canvas.Pen().SetColor(FGray);
  canvas.MoveTo(l, b);
  canvas.LineTo(l, t);
  canvas.LineTo(r, t);
  canvas.Pen().SetColor(FLight);
  canvas.MoveTo(r, t);
  canvas.LineTo(r, b);
  canvas.LineTo(l - 1, b);
  // The anchor goes over the needles' hubs.
  if (FAnchorCovered) DrawAnchor(canvas, h);
  // The high lamp sits at the top right, the low lamp at the top left, each 8 pixels inside the
  // rims.
  if (FLimWatchHighOn) DrawLamp(canvas, w - FRimSide - 18, FRimTop + 8, FOFL);
  if (FLimWatchLowOn) DrawLamp(canvas, FRimSide + 8, FRimTop + 8, FUFL);
  // OnMeterRendered sees everything except the outer frame, which is drawn last.
  if (OnMeterRendered) OnMeterRendered(this, canvas);
  DrawOuterFrame(canvas, w, h);
}

}  // namespace vexa
