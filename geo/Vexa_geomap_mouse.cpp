// TGeoMap's mouse: the modes of MouseAction (pans, rubber band, zoom
// window, zoom by dragging, select rectangle, mouse trace), the box armed
// by MouseBox, and the last click and mouse positions. Shapes that follow
// the pointer are drawn with inverted pixels (pmNot), so that drawing one
// twice erases it.

#include <algorithm>
#include <cmath>

#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

// Per-point trace flags. TraceInverted draws the segment reaching that point with inverted pixels.
// TraceStrokeEnd marks the last point of a stroke, so no segment starts from it.
constexpr uint8_t TraceInverted = 1;
constexpr uint8_t TraceStrokeEnd = 2;

bool IsPanMode(TMouseActMode Mode) { return Mode == maPan || Mode == maPanHorizontal || Mode == maPanVertical; }

// Normalises two corners into a rectangle whose Left and Top are the smaller coordinates.
TRect Ordered(TPoint A, TPoint B) {
  return Rect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}

}  // namespace

// ---------------------------------------------------------------- shapes following the pointer

void TGeoMap::InvertDragShape() {
  // Draws the current drag shape with pmNot and toggles FDragShapeShown, so a second call restores
  // the pixels. Pen and brush style are put back afterwards. Outside a mouse box, the rubber band
  // is a line from FBandAnchor; everything else is a rectangle from FDragAnchor to FDragCurrent,
  // dashed only for maSelectRect.
  TCanvas& C = Canvas();
  TPen Pen;
  Pen.Assign(C.Pen());
  const TBrushStyle BrushStyle = C.Brush().Style();
  C.Pen().SetMode(pmNot);
  C.Pen().SetWidth(1);
  C.Pen().SetStyle(FMouseAction == maSelectRect && FMouseBoxState == mbsIdle ? psDash : psSolid);
  C.Brush().SetStyle(bsClear);
  if (FMouseAction == maRubberBand && FMouseBoxState == mbsIdle) {
    C.MoveTo(FBandAnchor.X, FBandAnchor.Y);
    C.LineTo(FDragCurrent.X, FDragCurrent.Y);
  } else {
    const TRect R = Ordered(FDragAnchor, FDragCurrent);
    // One is added to Right and Bottom so the outline includes the pointer's own row and column.
    C.Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
  }
  C.Pen().Assign(Pen);
  C.Brush().SetStyle(BrushStyle);
  FDragShapeShown = !FDragShapeShown;
}

// ---------------------------------------------------------------- actions

void TGeoMap::PanTo(int32_t X, int32_t Y) {
  // The top-left returns to where it was at the press, shifted by the pointer's travel in image
  // pixels. At magnification 2, moving 10 pixels right puts TL.X 5 image pixels left of
  // FPanAnchorTopLeft.
  const auto Shifted = [this](int32_t AnchorTL, int32_t Anchor, int32_t Now) {
    return RoundToInt32(AnchorTL + RoundHalfEven((static_cast<double>(Anchor) - Now) / FMagnify));
  };
  TPoint TL = FTopLeft;
  // The horizontal and vertical pan modes each keep one coordinate unchanged.
  if (FMouseAction != maPanVertical) {
    TL.X = Shifted(FPanAnchorTopLeft.X, FDragAnchor.X, X);
  }
  if (FMouseAction != maPanHorizontal) {
    TL.Y = Shifted(FPanAnchorTopLeft.Y, FDragAnchor.Y, Y);
  }
  FTopLeft = TL;
  if (FConfinePan) {
    PanMapToFillWindow();
  }
  Invalidate();
  if (OnZoomPan) {
    OnZoomPan(this);
  }
}

void TGeoMap::ZoomDragTo(int32_t X, int32_t Y) {
  const double W = std::max(1, Width()), H = std::max(1, Height());
  // The factor is relative to the magnification at the press. Dragging up by half the height gives
  // 1.5, while a horizontal drag over the full width changes it by only 0.05.
  const double Factor = 1 - 0.05 * (static_cast<double>(FDragAnchor.X) - X) / W +
                        (static_cast<double>(FDragAnchor.Y) - Y) / H;
  const double NewMag = FZoomAnchorMag * Factor;
  // A step leaving the range is skipped.
  if (!std::isfinite(NewMag) || NewMag < MinMagnification || NewMag > MaxMagnification) {
    return;
  }
  // The image pixel at the control's centre stays fixed while the magnification changes.
  const double CentreX = FTopLeft.X + W / 2 / FMagnify, CentreY = FTopLeft.Y + H / 2 / FMagnify;
  FMagnify = NewMag;
  FTopLeft = TPoint{RoundToInt32(CentreX - W / 2 / NewMag), RoundToInt32(CentreY - H / 2 / NewMag)};
  Invalidate();
  if (OnZoomPan) {
    OnZoomPan(this);
  }
}

void TGeoMap::ZoomToWindow(const TRect& Window) {
  const TPoint A = ControlToMapImage(TPoint{Window.Left, Window.Top});
  const TPoint B = ControlToMapImage(TPoint{Window.Right, Window.Bottom});
  // The window's size in image pixels; a window with no extent is ignored.
  const double w = static_cast<double>(B.X) - A.X, h = static_cast<double>(B.Y) - A.Y;
  if (w <= 0 || h <= 0) {
    return;
  }
  // The longer side fills the control: a window of 200 x 100 image pixels in a control 800 wide
  // gives magnification 4.
  StoreMagnification(w >= h ? Width() / w : Height() / h);
  CentreOn((static_cast<double>(A.X) + B.X) / 2, (static_cast<double>(A.Y) + B.Y) / 2);
  ZoomStateOnStack();
  if (OnZoomPan) {
    OnZoomPan(this);
  }
}

void TGeoMap::AddTracePoint(int32_t X, int32_t Y) {
  // Points beyond MaxMouseTracePoints are dropped silently.
  if (NumMTracePoints() >= MaxMouseTracePoints) {
    return;
  }
  const TPoint P = ControlToMapImage(TPoint{X, Y});
  // Stored in image pixels so the trace follows later pans and zooms.
  FMTrace.push_back(TColoredPoint{static_cast<double>(P.X), static_cast<double>(P.Y), FColorMTrace});
  FMTraceFlags.push_back(FMTraceInvert ? TraceInverted : 0);
  const size_t n = FMTrace.size();
  // Only the new segment is drawn at once, and none when the previous point ended a stroke.
  // PaintMouseTrace redraws the whole trace.
  if (n >= 2 && (FMTraceFlags[n - 2] & TraceStrokeEnd) == 0) {
    TCanvas& C = Canvas();
    TPen Pen;
    Pen.Assign(C.Pen());
    C.Pen().SetColor(FColorMTrace);
    C.Pen().SetMode(FMTraceInvert ? pmNot : pmCopy);
    C.Pen().SetStyle(psSolid);
    const TPoint From = MapImageToControl(TPoint{RoundToInt32(FMTrace[n - 2].X), RoundToInt32(FMTrace[n - 2].Y)});
    C.MoveTo(From.X, From.Y);
    const TPoint To = MapImageToControl(P);
    C.LineTo(To.X, To.Y);
    C.Pen().Assign(Pen);
  }
}

void TGeoMap::FinishDragRect(TMouseButton Button) {
  // Erases the rectangle and ends the drag before the button is checked, so any other button just
  // cancels.
  if (FDragShapeShown) {
    InvertDragShape();
  }
  FZoomState = 0;
  if (Button != mbLeft) {
    return;
  }
  const TRect R = Ordered(FDragAnchor, FDragCurrent);
  if (FMouseAction == maZoomWindow) {
    ZoomToWindow(R);
    return;
  }
  // maSelectRect: positions when both corners have one, else image pixels.
  const TPoint P1 = ControlToMapImage(FDragAnchor), P2 = ControlToMapImage(FDragCurrent);
  bool v1 = false, v2 = false, v3 = false, v4 = false;
  const double Lat1 = CalcLatitude(P1, v1), Long1 = CalcLongitude(P1, v2);
  const double Lat2 = CalcLatitude(P2, v3), Long2 = CalcLongitude(P2, v4);
  if (!OnSelectRect) {
    return;
  }
  if (v1 && v2 && v3 && v4) {
    OnSelectRect(this, true, TPointDouble{Long1, Lat1}, TPointDouble{Long2, Lat2});
  } else {
    OnSelectRect(this, false, TPointDouble{static_cast<double>(P1.X), static_cast<double>(P1.Y)},
                 TPointDouble{static_cast<double>(P2.X), static_cast<double>(P2.Y)});
  }
}

// ---------------------------------------------------------------- mouse events

void TGeoMap::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The click is recorded in image pixels before anything else, whatever mode handles it.
  const TPoint Pixel = ControlToMapImage(TPoint{X, Y});
  FLastClick = Pixel;
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // An armed or running mouse box takes the mouse before MouseAction does, and any button but the
  // left aborts it.
  if (FMouseBoxState == mbsArmed || FMouseBoxState == mbsDragging) {
    if (Button != mbLeft) {
      MouseBoxAbort();
    } else if (FMouseBoxState == mbsArmed) {
      FDragAnchor = FDragCurrent = TPoint{X, Y};
      FMouseBoxState = mbsDragging;
      FZoomState = 1;
      InvertDragShape();
    }
    return;
  }
  const TPointDouble At{static_cast<double>(Pixel.X), static_cast<double>(Pixel.Y)};
  switch (FMouseAction) {
    case maPan:
    case maPanHorizontal:
    case maPanVertical:
    case maZoomDrag:
      if (Button == mbLeft) {
        FDragAnchor = TPoint{X, Y};
        FPanAnchorTopLeft = FTopLeft;
        FZoomAnchorMag = FMagnify;
        // FZoomState 2 marks a drag that pans, zooms or traces as the mouse moves; 1 marks a
        // rectangle following the pointer.
        FZoomState = 2;
      }
      break;
    case maRubberBand:
      if (Button != mbLeft) {
        break;
      }
      // The first left click starts the band. Later clicks erase the line, then either restart it
      // from the click point with Ctrl held, or end it.
      if (!FBandActive) {
        FBandActive = true;
        FBandAnchor = FDragCurrent = TPoint{X, Y};
        if (OnBeginRubberBand) OnBeginRubberBand(this, At);
        break;
      }
      if (FDragShapeShown) {
        InvertDragShape();
      }
      if ((Shift & ShiftBit(ssCtrl)) != 0) {
        FBandAnchor = FDragCurrent = TPoint{X, Y};
        if (OnContinueRubberBand) OnContinueRubberBand(this, At);
      } else {
        FBandActive = false;
        if (OnEndRubberBand) OnEndRubberBand(this, At);
      }
      break;
    case maZoomWindow:
    case maSelectRect:
      if (Button == mbLeft) {
        FDragAnchor = FDragCurrent = TPoint{X, Y};
        FZoomState = 1;
        InvertDragShape();
      } else if (FZoomState == 1) {
        FinishDragRect(Button);  // the right button cancels
      }
      break;
    case maMouseTrace:
      if (Button == mbLeft) {
        FZoomState = 2;
        AddTracePoint(X, Y);
      }
      break;
    default:
      break;
  }
}

void TGeoMap::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  FLastMouse = ControlToMapImage(TPoint{X, Y});
  TCustomControl::MouseMove(Shift, X, Y);
  const auto FollowPointer = [this, X, Y] {
    if (FDragShapeShown) {
      InvertDragShape();
    }
    FDragCurrent = TPoint{X, Y};
    InvertDragShape();
  };
  // The box while it is dragged, or the drag rectangle when no box is active, follows the pointer
  // by erasing and redrawing.
  if (FMouseBoxState == mbsDragging || (FZoomState == 1 && FMouseBoxState == mbsIdle)) {
    FollowPointer();
    return;
  }
  if (FMouseAction == maRubberBand && FBandActive) {
    FollowPointer();
    return;
  }
  // Only a drag begun with FZoomState 2 pans, zooms or traces.
  if (FZoomState != 2) {
    return;
  }
  if (IsPanMode(FMouseAction)) {
    PanTo(X, Y);
  } else if (FMouseAction == maZoomDrag) {
    ZoomDragTo(X, Y);
  } else if (FMouseAction == maMouseTrace) {
    AddTracePoint(X, Y);
  }
  // The view may have moved under the pointer.
  FLastMouse = ControlToMapImage(TPoint{X, Y});
}

void TGeoMap::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // Releasing the left button stores the box, ordered and in image pixels, for the next MouseBox
  // call; other buttons leave the box dragging.
  if (FMouseBoxState == mbsDragging) {
    if (Button == mbLeft) {
      if (FDragShapeShown) {
        InvertDragShape();
      }
      const TRect R = Ordered(ControlToMapImage(FDragAnchor), ControlToMapImage(FDragCurrent));
      FMouseBoxResult = R;
      FMouseBoxState = mbsDone;
      FZoomState = 0;
    }
    return;
  }
  if (Button != mbLeft) {
    return;
  }
  if (FZoomState == 1) {
    FinishDragRect(Button);
    return;
  }
  if (FZoomState != 2) {
    return;
  }
  FZoomState = 0;
  // The last point of a trace drag ends its stroke, so the next drag starts a new one.
  if (FMouseAction == maMouseTrace) {
    if (!FMTraceFlags.empty()) {
      FMTraceFlags.back() |= TraceStrokeEnd;
    }
    return;
  }
  // A finished pan or zoom drag is pushed on the zoom stack.
  ZoomStateOnStack();
}

// ---------------------------------------------------------------- trace and box

void TGeoMap::ClearMouseTrace() {
  FMTrace.clear();
  FMTraceFlags.clear();
  Invalidate();
}

// Indices are 1-based; out of range gives a default point.
TColoredPoint TGeoMap::GetMTracePoint(int32_t idx) const {
  if (idx < 1 || idx > NumMTracePoints()) {
    return TColoredPoint{};
  }
  return FMTrace[static_cast<size_t>(idx - 1)];
}

void TGeoMap::PaintMouseTrace(TCanvas& Canvas, const TViewFrame& View) {
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetWidth(1);
  // The segment from i - 1 to i is skipped when point i - 1 ends a stroke; colour and pen mode
  // come from point i.
  for (size_t i = 1; i < FMTrace.size(); ++i) {
    if ((FMTraceFlags[i - 1] & TraceStrokeEnd) != 0) {
      continue;
    }
    Canvas.Pen().SetColor(FMTrace[i].Color);
    Canvas.Pen().SetMode((FMTraceFlags[i] & TraceInverted) != 0 ? pmNot : pmCopy);
    const TPoint From = View.ToControl(FMTrace[i - 1].X, FMTrace[i - 1].Y);
    const TPoint To = View.ToControl(FMTrace[i].X, FMTrace[i].Y);
    Canvas.MoveTo(From.X, From.Y);
    Canvas.LineTo(To.X, To.Y);
  }
  // Leaves the pen in copy mode for the layers drawn after it.
  Canvas.Pen().SetMode(pmCopy);
}

void TGeoMap::DrawMouseTrace() { PaintMouseTrace(Canvas(), ControlView()); }

// Polled. A call while idle arms the box and returns false. After the user drags a box with the
// left button, the next call returns its corners in image pixels and goes back to idle. Calls
// while armed or dragging just return false.
bool TGeoMap::MouseBox(int32_t& xLo, int32_t& yLo, int32_t& xHi, int32_t& yHi) {
  if (FMouseBoxState == mbsDone) {
    xLo = FMouseBoxResult.Left;
    yLo = FMouseBoxResult.Top;
    xHi = FMouseBoxResult.Right;
    yHi = FMouseBoxResult.Bottom;
    FMouseBoxState = mbsIdle;
    return true;
  }
  if (FMouseBoxState == mbsIdle) {
    FMouseBoxState = mbsArmed;
  }
  return false;
}

// Erases a shown box, ends its drag and returns to idle from any state.
void TGeoMap::MouseBoxAbort() {
  if (FMouseBoxState == mbsDragging && FDragShapeShown) {
    InvertDragShape();
  }
  if (FMouseBoxState != mbsIdle) {
    FZoomState = 0;
  }
  FMouseBoxState = mbsIdle;
}

}  // namespace vexa
