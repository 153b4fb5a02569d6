// TGeoMap's view: magnification and top-left pixel, the conversions
// between control and image pixels, fitting, centring and the zoom
// history, and the view's published properties. View arithmetic is done in
// double and rounded to pixels by RoundToInt32, so that no position or
// magnification can overflow an integer.

#include <algorithm>
#include <cmath>

#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

using geomap_detail::TViewFrame;

bool TGeoMap::StoreMagnification(double Value) {
  // Rejects NaN, infinities, zero and negative values; any other value is clamped. It does not
  // repaint, so callers call Invalidate themselves.
  if (!std::isfinite(Value) || Value <= 0) {
    return false;
  }
  FMagnify = std::clamp(Value, MinMagnification, MaxMagnification);
  return true;
}

void TGeoMap::SetMagnification(double Value) {
  if (StoreMagnification(Value)) {
    Invalidate();
  }
}

void TGeoMap::SetTopLeft(const TPoint& Value) {
  FTopLeft = Value;
  Invalidate();
}

TViewFrame TGeoMap::ControlView() const {
  return TViewFrame{static_cast<double>(FTopLeft.X), static_cast<double>(FTopLeft.Y), FMagnify, Width(), Height()};
}

TPoint TGeoMap::ControlToMapImage(const TPoint& APoint) const {
  // The control pixel is divided by the magnification, rounded half-even and then offset by the
  // top-left pixel. For example, with magnification 2 and top-left (100,50), control point (5,8)
  // gives 2.5 rounded to 2, so x is 102, and 8/2 = 4, so y is 54.
  return TPoint{RoundToInt32(RoundHalfEven(APoint.X / FMagnify) + FTopLeft.X),
                RoundToInt32(RoundHalfEven(APoint.Y / FMagnify) + FTopLeft.Y)};
}

TPoint TGeoMap::MapImageToControl(const TPoint& APoint) const { return ControlView().ToControl(APoint.X, APoint.Y); }

void TGeoMap::ZoomFitPage() {
  if (FMapImgWidth < 1 || FMapImgHeight < 1) {
    return;
  }
  // Takes the smaller of the two ratios so that the whole image fits. For an 800x600 control and a
  // 1600x900 image the ratios are 0.5 and 0.667, so the magnification is 0.5, which is then still
  // clamped to the allowed range.
  StoreMagnification(std::min(static_cast<double>(Width()) / FMapImgWidth,
                              static_cast<double>(Height()) / FMapImgHeight));
  FTopLeft = TPoint{};
  Invalidate();
}

void TGeoMap::PanMapToFillWindow() {
  // The largest top-left pixel that still fills the control, then not below 0.
  const auto Limit = [this](int32_t Value, int32_t ImageSide, int32_t ControlSide) {
    // For a 1000-pixel image side, a 400-pixel control side and magnification 2, the highest
    // top-left value is 1000 - 200 = 800. If the image is smaller than the control, the highest
    // value is negative and the max below pins the result to 0.
    const int32_t Highest = RoundToInt32(ImageSide - ControlSide / FMagnify);
    return std::max(std::min(Value, Highest), 0);
  };
  FTopLeft = TPoint{Limit(FTopLeft.X, FMapImgWidth, Width()), Limit(FTopLeft.Y, FMapImgHeight, Height())};
}

void TGeoMap::CentreOn(double x, double y) {
  // Subtracts half the control size, measured in image pixels, from the target. For example, width
  // 800 at magnification 2 gives 200, so x = 500 yields a top-left of 300. The result is then
  // always limited by PanMapToFillWindow, whatever FConfinePan is.
  FTopLeft = TPoint{RoundToInt32(x - RoundHalfEven(Width() / FMagnify / 2)),
                    RoundToInt32(y - RoundHalfEven(Height() / FMagnify / 2))};
  PanMapToFillWindow();
  Invalidate();
}

void TGeoMap::BringMapPixelToCenter(const TPoint& APoint) { CentreOn(APoint.X, APoint.Y); }

void TGeoMap::BringLocationToCenter(double Latitude, double Longitude) {
  int32_t x = 0, y = 0;
  // If the coordinates cannot be converted to a pixel, the view is left unchanged.
  if (CalcPixelCoords(Latitude, Longitude, x, y)) {
    CentreOn(x, y);
  }
}

// ---------------------------------------------------------------- zoom history

void TGeoMap::ZoomStateOnStack() {
  // No state is recorded while the control is loading.
  if (InState(csLoading)) {
    return;
  }
  // FZStackPoi is the 1-based write position of a ring buffer. The entry goes into slot
  // FZStackPoi-1, and the position then wraps from ZoomStackSize back to 1.
  FZoomStack[static_cast<size_t>(FZStackPoi - 1)] = TgmZoomStackEntry{FTopLeft.X, FTopLeft.Y, FMagnify};
  FZStackPoi = FZStackPoi % ZoomStackSize + 1;
}

void TGeoMap::ClearZoomHistory() {
  FZoomStack.fill(TgmZoomStackEntry{});
  FZStackPoi = 1;
  // After clearing, the current view becomes the first entry, which leaves the write position at
  // 2.
  ZoomStateOnStack();
}

void TGeoMap::ZoomHistory(int32_t Index) {
  // Index 0 is the most recent entry, -1 the one before it, and so on down to 1-ZoomStackSize.
  if (Index < 1 - ZoomStackSize || Index > 0) {
    return;
  }
  // The last stored entry is the one before the write position.
  const int32_t Slot = ((FZStackPoi - 2 + Index) % ZoomStackSize + 2 * ZoomStackSize) % ZoomStackSize;
  const TgmZoomStackEntry Entry = FZoomStack[static_cast<size_t>(Slot)];
  // A cleared slot (one equal to a default entry) or an unusable magnification leaves the view
  // unchanged.
  if (Entry == TgmZoomStackEntry{} || !StoreMagnification(Entry.MagF)) {
    return;
  }
  FTopLeft = TPoint{Entry.Left, Entry.Top};
  Invalidate();
}

TgmZoomStackEntry TGeoMap::GetZoomStackEntry(int32_t StackIx) const {
  // StackIx is 1-based; an out-of-range index returns a default entry instead of failing.
  if (StackIx < 1 || StackIx > ZoomStackSize) {
    return TgmZoomStackEntry{};
  }
  return FZoomStack[static_cast<size_t>(StackIx - 1)];
}

// ---------------------------------------------------------------- published view properties

void TGeoMap::SetAntiAlias(bool Value) {
  FAntiAlias = Value;
  Invalidate();
}

void TGeoMap::SetCacheMagLimit(double Value) {
  if (std::isnan(Value)) {
    return;
  }
  // The limit is kept within 0 to 2/3. The control repaints only when the current magnification is
  // below 2/3.
  FCacheMagLimit = std::clamp(Value, 0.0, 2.0 / 3.0);
  if (FMagnify < 2.0 / 3.0) {
    Invalidate();
  }
}

void TGeoMap::SetColorBackGnd(TColor Value) {
  FColorBackGnd = Value;
  Invalidate();
}

void TGeoMap::SetColorGraticule(TColor Value) {
  FColorGraticule = Value;
  Invalidate();
}

void TGeoMap::SetColorCalibPoints(TColor Value) {
  FColorCalibPoints = Value;
  Invalidate();
}

void TGeoMap::SetColorFrame(TColor Value) {
  FColorFrame = Value;
  Invalidate();
}

void TGeoMap::SetConfinePanToMapImage(bool Value) {
  FConfinePan = Value;
  // Turning confinement off keeps the current position and does not repaint.
  if (Value) {
    PanMapToFillWindow();
    Invalidate();
  }
}

void TGeoMap::SetEmptyMsg(const std::string& Value) {
  FEmptyMsg = Value;
  Invalidate();
}

void TGeoMap::SetFrameStyle(TFrameStyle Value) {
  FFrameStyle = Value;
  Invalidate();
}

void TGeoMap::SetGratLineDist(double Value) {
  if (std::isnan(Value)) {
    return;
  }
  FGratLineDist = std::clamp(Value, 0.0, 60.0);
  Invalidate();
}

void TGeoMap::SetUTMGridDist(int32_t Value) {
  FUTMGridDist = std::clamp(Value, 0, 10000000);
  Invalidate();
}

void TGeoMap::SetMouseAction(TMouseActMode Value) {
  // Values beyond maMouseTrace are ignored. A mode change aborts any box in progress and resets
  // the zoom, band and drag state.
  if (Value > maMouseTrace) {
    return;
  }
  MouseBoxAbort();
  FMouseAction = Value;
  FZoomState = 0;
  FBandActive = false;
  FDragShapeShown = false;
}

void TGeoMap::SetShowGraticule(TShowGrat Value) {
  // An out-of-range value, or the value already set, returns without repainting.
  if (Value > sgPointsAndUTMGrid || Value == FShowGrat) {
    return;
  }
  FShowGrat = Value;
  Invalidate();
}

void TGeoMap::SetSuppressPaint(bool Value) {
  FSuppressPaint = Value;
  // The control repaints only when painting is turned back on.
  if (!Value) {
    Invalidate();
  }
}

double TGeoMap::LastClickLatitude() const {
  bool Valid = false;
  // The validity flag is discarded, so the value is returned whatever it says.
  return CalcLatitude(FLastClick, Valid);
}

double TGeoMap::LastClickLongitude() const {
  bool Valid = false;
  return CalcLongitude(FLastClick, Valid);
}

}  // namespace vexa
