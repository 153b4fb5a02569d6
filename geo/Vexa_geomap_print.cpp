// TGeoMap's printing and export: every form composes the view with the
// same composer as the screen into a bitmap and draws it on the open
// printer's page or puts it on the clipboard. Scales in percent are
// integers; sizes are computed in 64 bits and saturated.

#include <algorithm>
#include <cmath>

#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_clipbrd.h"
#include "platform/ui/Vexa_dialogs.h"

namespace vexa {

using geomap_detail::TViewFrame;

namespace {

// Clamps a 64-bit value into the int32 range rather than wrapping it; for example, 3000000000
// becomes INT32_MAX and -3000000000 becomes INT32_MIN.
int32_t Saturated(int64_t Value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
}

}  // namespace

void TGeoMap::PrintView(const TPoint& TopLeft, double Mag, int32_t x, int32_t y, int32_t Width, int32_t Height) {
  // Nothing is drawn unless a print job is open, an image is loaded, the target size is positive
  // and Mag is finite and inside the allowed magnification range.
  if (!Printer().Printing() || FMapImgWidth < 1 || FMapImgHeight < 1 || Width < 1 || Height < 1 ||
      !std::isfinite(Mag) || Mag < MinMagnification || Mag > MaxMagnification) {
    return;
  }
  TBitmap View;
  ComposeToBitmap(View, TViewFrame{static_cast<double>(TopLeft.X), static_cast<double>(TopLeft.Y), Mag, Width,
                                   Height});
  Printer().Canvas().Draw(x, y, View);
}

void TGeoMap::CalcExtentsOfPrint(const TRect& MapWindow, int32_t Scale, int32_t& Width, int32_t& Height) const {
  // Integer division truncates: a 333-pixel-wide window at Scale 50 gives a printed width of 166.
  Width = Saturated(MapWindow.Width() * Scale / 100);
  Height = Saturated(MapWindow.Height() * Scale / 100);
}

void TGeoMap::CopyToOpenPrinter(const TRect& MapWindow, int32_t Scale, int32_t PosHoriz, int32_t PosVert) {
  if (Scale <= 0) {
    return;
  }
  int32_t W = 0, H = 0;
  CalcExtentsOfPrint(MapWindow, Scale, W, H);
  // A Scale of 150 becomes a magnification of 1.5, and the window's top-left image pixel becomes
  // the start of the frame.
  PrintView(TPoint{MapWindow.Left, MapWindow.Top}, Scale / 100.0, PosHoriz, PosVert, W, H);
}

void TGeoMap::CopyToOpenPrinter(const TPoint& TopLeft, int32_t Scale, int32_t PosHoriz, int32_t PosVert,
                                int32_t Width, int32_t Height) {
  if (Scale > 0) {
    PrintView(TopLeft, Scale / 100.0, PosHoriz, PosVert, Width, Height);
  }
}

void TGeoMap::CopyToOpenPrinter(int32_t& x, int32_t& y, double ScaleF) {
  if (!std::isfinite(ScaleF) || ScaleF <= 0) {
    return;
  }
  const int32_t W = RoundToInt32(Width() * ScaleF), H = RoundToInt32(Height() * ScaleF);
  // The printed size and the magnification are both scaled by ScaleF, so the print shows the same
  // image region that the control shows.
  PrintView(FTopLeft, FMagnify * ScaleF, x, y, W, H);
  // Advances x and y to the bottom-right corner of what was just printed, so that a caller can
  // place the next item beside it.
  x = Saturated(int64_t{x} + W);
  y = Saturated(int64_t{y} + H);
}

void TGeoMap::PrintIt(double ScaleF) {
  if (FMapImgWidth < 1 || FMapImgHeight < 1 || !std::isfinite(ScaleF) || ScaleF <= 0) {
    return;
  }
  // PrintView draws only while Printing() is true, so the page must be drawn between BeginDoc and
  // EndDoc.
  Printer().BeginDoc();
  int32_t x = 0, y = 0;
  CopyToOpenPrinter(x, y, ScaleF);
  Printer().EndDoc();
}

void TGeoMap::CopyEntireMapToClipboard() {
  if (FMapImgWidth < 1 || FMapImgHeight < 1) {
    return;
  }
  TBitmap Whole;
  // Magnification 1 starting at pixel (0,0) and the image's own size gives the whole image at its
  // native resolution.
  ComposeToBitmap(Whole, TViewFrame{0, 0, 1, FMapImgWidth, FMapImgHeight});
  Clipboard().Assign(Whole);
}

}  // namespace vexa
