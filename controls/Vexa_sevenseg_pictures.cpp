// The segment pictures of the seven-segment display, drawn by code: each a
// closed shape with a black outline on white, fillable from its centre (the
// colon from (18, height - 18) and (width - 18, 18), the degree sign from
// (25, height div 2)). They are registered as bitmap resources when
// dialora_rt is loaded.

#include <cmath>
#include <exception>
#include <numbers>
#include <vector>

#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/graphics/Vexa_resources.h"

namespace vexa {

namespace {

void Blank(TBitmap& Picture, int32_t W, int32_t H, TPixelFormat Format) {
  Picture.SetSize(W, H);
  TCanvas& canvas = Picture.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, W, H));
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetWidth(1);
  Picture.SetPixelFormat(Format);
}

/// A vertical segment leaning right: its lower part stays left of x = 53
/// below y = 140, so that the lower-right segment leaves the corner of the
/// decimal point free.
void SegVert(TBitmap& Picture) {
  Blank(Picture, 68, 190, pf1bit);
  Picture.Canvas().Polygon({Point(52, 2), Point(66, 18), Point(36, 172), Point(18, 188), Point(4, 172),
                            Point(34, 18)});
}

void SegHorz(TBitmap& Picture) {
  Blank(Picture, 200, 38, pf1bit);
  Picture.Canvas().Polygon(
      {Point(2, 19), Point(20, 2), Point(180, 2), Point(198, 19), Point(180, 36), Point(20, 36)});
}

void SegDot(TBitmap& Picture) {
  Blank(Picture, 38, 38, pf1bit);
  Picture.Canvas().Ellipse(3, 3, 35, 35);
}

void SegPlus(TBitmap& Picture) {
  Blank(Picture, 200, 190, pf1bit);
  Picture.Canvas().Polygon({Point(83, 20), Point(117, 20), Point(117, 78), Point(180, 78), Point(180, 112),
                            Point(117, 112), Point(117, 170), Point(83, 170), Point(83, 112), Point(20, 112),
                            Point(20, 78), Point(83, 78)});
}

/// A ring with a slit on its right side, so that the hole belongs to the
/// background when glyphs are composed.
void SegDeg(TBitmap& Picture) {
  Blank(Picture, 160, 138, pf1bit);
  std::vector<TPoint> ring;
  const double cx = 80, cy = 69, outer = 64, inner = 36;
  for (int32_t a = 12; a <= 348; a += 4) {
    const double t = a * std::numbers::pi / 180;
    ring.push_back(Point(RoundToInt32(cx + outer * std::cos(t)), RoundToInt32(cy - outer * std::sin(t))));
  }
  for (int32_t a = 348; a >= 12; a -= 4) {
    const double t = a * std::numbers::pi / 180;
    ring.push_back(Point(RoundToInt32(cx + inner * std::cos(t)), RoundToInt32(cy - inner * std::sin(t))));
  }
  Picture.Canvas().Polygon(ring);
}

void SegColon(TBitmap& Picture) {
  Blank(Picture, 68, 190, pf1bit);
  Picture.Canvas().Ellipse(36, 4, 64, 32);
  Picture.Canvas().Ellipse(4, 158, 32, 186);
}

struct TSegmentResource {
  const char* Name;
  void (*Draw)(TBitmap&);
};

constexpr TSegmentResource kSegmentResources[] = {
    {"SEGVERT", SegVert}, {"SEGHORZ", SegHorz}, {"SEGDOT", SegDot},
    {"SEGPLUS", SegPlus}, {"SEGDEG", SegDeg},   {"SEGCOLON", SegColon},
};

}  // namespace

namespace package_hooks {

void InitializeSevenSeg() {
  try {
    for (const TSegmentResource& r : kSegmentResources) RegisterBitmapResource(r.Name, r.Draw);
  } catch (const std::exception&) {
    // Out of memory at load time: the display then shows empty glyphs.
  }
}

void FinalizeSevenSeg() {
  try {
    for (const TSegmentResource& r : kSegmentResources) UnregisterBitmapResource(r.Name);
  } catch (const std::exception&) {
  }
}

}  // namespace package_hooks

}  // namespace vexa
