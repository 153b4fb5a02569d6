// TGeoMap's painting: one composer draws a view — the image (stretched, or
// copied from the cache at small magnifications), the render events, the
// graticule, the landmarks, the mouse trace and the empty-map message — on
// any canvas, so that the control, CopyToBMP, the printer and the clipboard
// show the same pixels. Paint adds the frame.

#include <algorithm>
#include <cmath>

#include "fundora/Vexa_vexadraw.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

using geomap_detail::TViewFrame;

namespace {

/// Keeps a canvas's pen, brush and stretch mode and restores them.
class TCanvasState {
public:
  // Saves copies of pen, brush and stretch mode; the destructor puts them back, also when painting
  // throws.
  explicit TCanvasState(TCanvas& Canvas) : FCanvas(Canvas), FStretch(Canvas.StretchMode()) {
    FPen.Assign(Canvas.Pen());
    FBrush.Assign(Canvas.Brush());
  }
  ~TCanvasState() {
    FCanvas.Pen().Assign(FPen);
    FCanvas.Brush().Assign(FBrush);
    FCanvas.SetStretchMode(FStretch);
  }
  TCanvasState(const TCanvasState&) = delete;
  TCanvasState& operator=(const TCanvasState&) = delete;

private:
  TCanvas& FCanvas;
  TPen FPen;
  TBrush FBrush;
  TStretchMode FStretch;
};

}  // namespace

// A zero magnification makes the next CachedImage call rebuild, unless it asks for magnification
// 0.
void TGeoMap::InvalidateCache() { FCacheMag = 0; }

// The whole image stretched to magnification Mag, each side at least 1 pixel. It is rebuilt only
// when Mag or FAntiAlias changed since the last build.
const TBitmap& TGeoMap::CachedImage(double Mag) {
  if (FCacheMag != Mag || FCacheAA != FAntiAlias) {
    const int32_t W = std::max(1, RoundToInt32(FMapImgWidth * Mag));
    const int32_t H = std::max(1, RoundToInt32(FMapImgHeight * Mag));
    FImgCache->SetSize(W, H);
    TCanvas& Cache = FImgCache->Canvas();
    Cache.SetStretchMode(FAntiAlias ? smHalftone : smNearest);
    Cache.StretchDraw(Rect(0, 0, W, H), *FGrafBmp);
    FCacheMag = Mag;
    FCacheAA = FAntiAlias;
  }
  return *FImgCache;
}

void TGeoMap::PaintMapImage(TCanvas& Canvas, const TViewFrame& View) {
  Canvas.SetStretchMode(FAntiAlias ? smHalftone : smNearest);
  // Up to FCacheMagLimit, the cached scaled image is drawn whole, offset so image pixel (Left,
  // Top) lands on the canvas origin.
  if (View.Mag <= FCacheMagLimit) {
    Canvas.Draw(RoundToInt32(-View.Left * View.Mag), RoundToInt32(-View.Top * View.Mag), CachedImage(View.Mag));
    return;
  }
  // Only the image pixels the view touches (plus one) are stretched.
  const auto Span = [](double First, double Count, int32_t Side, int32_t& Lo, int32_t& Hi) {
    Lo = std::clamp(RoundToInt32(std::floor(First)), 0, Side);
    Hi = std::clamp(RoundToInt32(std::ceil(First + Count)) + 1, 0, Side);
    return Lo < Hi;
  };
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (!Span(View.Left, View.Width / View.Mag, FMapImgWidth, x0, x1) ||
      !Span(View.Top, View.Height / View.Mag, FMapImgHeight, y0, y1)) {
    return;
  }
  // The pixel block is copied to where its corners fall in the view, which stretches it by the
  // magnification.
  const TPoint A = View.ToControl(x0, y0), B = View.ToControl(x1, y1);
  Canvas.CopyRect(Rect(A.X, A.Y, B.X, B.Y), FGrafBmp->Canvas(), Rect(x0, y0, x1, y1));
}

void TGeoMap::PaintEmptyMsg(TCanvas& Canvas, const TViewFrame& View) {
  Canvas.Brush().SetStyle(bsClear);
  const TSize Extent = Canvas.TextExtent(FEmptyMsg);
  // Centred on the view.
  Canvas.TextOut((View.Width - Extent.cx) / 2, (View.Height - Extent.cy) / 2, FEmptyMsg);
}

void TGeoMap::PaintLandMarkLayer(TCanvas& Canvas, const TViewFrame& View) {
  if (FLandMarks.Count() == 0) {
    return;
  }
  // The visible area as the positions of the control's corners, in the
  // order of TCornerArray; without a calibration every landmark counts.
  const double CornerX[4] = {0, 0, static_cast<double>(View.Width), static_cast<double>(View.Width)};
  const double CornerY[4] = {0, static_cast<double>(View.Height), static_cast<double>(View.Height), 0};
  TCornerArray Corners{};
  bool CornersKnown = true;
  for (size_t i = 0; i < Corners.size(); ++i) {
    const TPoint Pixel{RoundToInt32(View.Left + CornerX[i] / View.Mag), RoundToInt32(View.Top + CornerY[i] / View.Mag)};
    bool LatValid = false;
    bool LongValid = false;
    // Any corner whose latitude or longitude can't be calculated leaves InView unset.
    Corners[i] = TCoords{CalcLatitude(Pixel, LatValid), CalcLongitude(Pixel, LongValid)};
    CornersKnown = CornersKnown && LatValid && LongValid;
  }
  TLandMarkView Layer;
  Layer.Width = View.Width;
  Layer.Height = View.Height;
  if (CornersKnown) {
    Layer.InView = [&Corners](double Lat, double Long) { return PositionInMap(Lat, Long, Corners); };
  }
  // Landmarks are placed through the calibration; one without pixel coordinates is reported as not
  // placeable.
  Layer.ToPixel = [this, &View](double Lat, double Long, TPoint& Pixel) {
    int32_t x = 0;
    int32_t y = 0;
    if (!CalcPixelCoords(Lat, Long, x, y)) {
      return false;
    }
    Pixel = View.ToControl(x, y);
    return true;
  };
  DrawLandMarks(Canvas, FLandMarks, Layer, this, OnDrawLandmark);
}

void TGeoMap::ComposeView(TCanvas& Canvas, const TViewFrame& View) {
  const TCanvasState Keep(Canvas);
  // Background first, then image, OnBeforeRenderData, graticule, landmarks, trace and
  // OnDataRendered, so the events sit between the image and the overlays; the empty-map message
  // comes last.
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(FColorBackGnd);
  Canvas.FillRect(Rect(0, 0, View.Width, View.Height));
  const bool HasMap = FMapImgWidth > 0 && FMapImgHeight > 0;
  if (HasMap) {
    PaintMapImage(Canvas, View);
  }
  if (OnBeforeRenderData) {
    OnBeforeRenderData(this, Canvas);
  }
  PaintGraticule(Canvas, View);
  PaintLandMarkLayer(Canvas, View);
  PaintMouseTrace(Canvas, View);
  if (OnDataRendered) {
    OnDataRendered(this, Canvas);
  }
  if (!HasMap) {
    PaintEmptyMsg(Canvas, View);
  }
}

void TGeoMap::ComposeToBitmap(TBitmap& Target, const TViewFrame& View) {
  Target.SetPixelFormat(pf24bit);
  Target.SetSize(View.Width, View.Height);
  TCanvas& Canvas = Target.Canvas();
  Canvas.Font().Assign(Font());
  ComposeView(Canvas, View);
}

void TGeoMap::Paint() {
  if (FSuppressPaint) {
    return;
  }
  TCanvas& Target = Canvas();
  ComposeView(Target, ControlView());
  // The frame is drawn on the control only, after the view, so bitmaps from ComposeToBitmap don't
  // carry it.
  DrawFrame(Target, FFrameStyle, Rect(0, 0, Width() - 1, Height() - 1), clWhite, clSilver, clGray, clBlack,
            FColorFrame);
}

void TGeoMap::CopyToBMP(TBitmap* DestBmp, const TPoint& TopLeft, double MagFact, int32_t PosHoriz,
                        int32_t PosVert, int32_t Width, int32_t Height) {
  // Ignores a missing target, an empty map, a non-positive size, an out-of-range magnification and
  // negative positions.
  if (DestBmp == nullptr || FMapImgWidth < 1 || FMapImgHeight < 1 || Width < 1 || Height < 1 ||
      !std::isfinite(MagFact) || MagFact < MinMagnification || MagFact > MaxMagnification || PosHoriz < 0 ||
      PosVert < 0) {
    return;
  }
  TBitmap View;
  // TopLeft is taken as the image pixel at the view's top-left corner.
  ComposeToBitmap(View, TViewFrame{static_cast<double>(TopLeft.X), static_cast<double>(TopLeft.Y), MagFact, Width,
                                   Height});
  // The target grows to hold the view (sizes checked in 64 bits by SetSize).
  const int64_t NeedW = std::max<int64_t>(DestBmp->Width(), int64_t{PosHoriz} + Width);
  const int64_t NeedH = std::max<int64_t>(DestBmp->Height(), int64_t{PosVert} + Height);
  if (NeedW > INT32_MAX || NeedH > INT32_MAX) {
    return;
  }
  DestBmp->SetPixelFormat(pf24bit);
  DestBmp->SetSize(static_cast<int32_t>(NeedW), static_cast<int32_t>(NeedH));
  DestBmp->Canvas().Draw(PosHoriz, PosVert, View);
}

}  // namespace vexa
