/*
 * Implements pen and brush state plus the canvas drawing primitives on a bitmap surface. Each pen
 * and brush setter stores a changed value and reports it through OnChange. The canvas clips all
 * drawing against DeviceClip, which is the surface (or the sub-area) intersected with FClip, kept
 * in surface coordinates. Filled shapes are gathered into outline and interior span sets,
 * normalized, and painted by DrawShape: brush first, then pen. Thin lines skip the span sets and
 * write pixels directly, and a dash phase carried through the segment calls keeps the pen pattern
 * running along a path.
 */
#include "platform/graphics/Vexa_canvas.h"

#include <algorithm>
#include <climits>

#include "platform/graphics/internal/Vexa_raster.h"

namespace vexa {

using raster_detail::int128;
using raster_detail::TDeviceRect;
using raster_detail::TLineWalk;
using raster_detail::TSpanSet;

// ---------------------------------------------------------------- pen and brush

void TPen::Changed() {
  // Passes the object itself to the listener, and only when one is set.
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor Value) {
  // Setting an equal value returns early, so the listener fires only on a real change.
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int32_t Value) {
  // Widths below 1 are stored as 1. For example, SetWidth(0) stores 1, so ThinPen treats it like a
  // one-pixel pen.
  Value = std::max(Value, 1);
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

void TPen::Assign(const TPersistent& Source) {
  // A source that is not a pen goes to the base class. Otherwise all four fields are copied past
  // the setters, and Changed fires once even if nothing differed.
  const auto* pen = dynamic_cast<const TPen*>(&Source);
  if (!pen) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = pen->FColor;
  FWidth = pen->FWidth;
  FStyle = pen->FStyle;
  FMode = pen->FMode;
  Changed();
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TBrush::Assign(const TPersistent& Source) {
  // A source that is not a brush goes to the base class. Otherwise the fields are copied directly
  // and Changed fires exactly once.
  const auto* brush = dynamic_cast<const TBrush*>(&Source);
  if (!brush) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  Changed();
}

// ---------------------------------------------------------------- helpers

namespace {

// Intersecting with this widest 32-bit rectangle leaves any area unchanged, so it stands for
// having no clip.
constexpr TRect kNoClip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

TDeviceRect ToDevice(const TRect& R) { return {R.Left, R.Top, R.Right, R.Bottom}; }

/// Whether the pen of the given style draws at step Phase of its pattern.
bool DashOn(TPenStyle Style, int64_t Phase) {
  // Even entries are drawn lengths and odd entries are gaps. The dash period is 24, the dot period
  // 6 and the dash-dot period 24.
  static constexpr int64_t kDash[] = {18, 6};
  static constexpr int64_t kDot[] = {3, 3};
  static constexpr int64_t kDashDot[] = {9, 6, 3, 6};
  static constexpr int64_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  const int64_t* pattern = nullptr;
  size_t count = 0;
  switch (Style) {
    case psDash: pattern = kDash; count = 2; break;
    case psDot: pattern = kDot; count = 2; break;
    case psDashDot: pattern = kDashDot; count = 4; break;
    case psDashDotDot: pattern = kDashDotDot; count = 6; break;
    // Any other style, psSolid included, draws at every phase.
    default: return true;
  }
  int64_t period = 0;
  for (size_t i = 0; i < count; ++i) period += pattern[i];
  // C++ modulo keeps the sign of Phase, so negative results are shifted into [0, period). For
  // psDashDot with Phase -1: -1 becomes 23, then 23-9-6-3 leaves 5, which is below 6 at odd index
  // 3, so that pixel is a gap.
  int64_t position = Phase % period;
  if (position < 0) position += period;
  for (size_t i = 0; i < count; ++i) {
    if (position < pattern[i]) return i % 2 == 0;  // even entries draw, odd ones are gaps
    position -= pattern[i];
  }
  // The position is below the sum of the pattern, so the loop always returns before reaching here.
  return true;
}

/// Sorts two coordinates so that A <= B.
void Order(int64_t& A, int64_t& B) {
  if (A > B) std::swap(A, B);
}

// Integer division truncates toward zero, which already rounds negative quotients up, so only
// positive inexact ones need the increment. For example, 7/2 gives 3 then 4, and -7/2 gives -3,
// which is ceil(-3.5).
int64_t CeilDiv(int128 Num, int128 Den) {  // Den > 0
  int128 q = Num / Den;
  if (Num % Den != 0 && Num > 0) ++q;
  return static_cast<int64_t>(q);
}

}  // namespace

// ---------------------------------------------------------------- canvas state

TCanvas::TCanvas(TBitmap& Surface)
    : FSurface(Surface),
      FWholeSurface(true),
      FClip(kNoClip),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()) {}

// ClipRect reports coordinates relative to FOrigin, the top-left corner of the area.
TCanvas::TCanvas(TBitmap& Surface, const TRect& Area) : TCanvas(Surface) {
  FWholeSurface = false;
  FArea = Area;
  FOrigin = Point(Area.Left, Area.Top);
}

TCanvas::~TCanvas() = default;

TDeviceRect TCanvas::AreaRect() const {
  // The area is trimmed to the surface bounds, so later pixel access stays inside the bitmap.
  const TDeviceRect surface{0, 0, FSurface.Width(), FSurface.Height()};
  return FWholeSurface ? surface : surface.Intersect(ToDevice(FArea));
}

TDeviceRect TCanvas::DeviceClip() const { return AreaRect().Intersect(ToDevice(FClip)); }

TRect TCanvas::ClipRect() const {
  const TDeviceRect clip = DeviceClip();
  // An empty clip is reported as a default rectangle rather than as negative or inverted
  // coordinates.
  if (clip.IsEmpty()) return TRect{};
  return Rect(static_cast<int32_t>(clip.Left - FOrigin.X), static_cast<int32_t>(clip.Top - FOrigin.Y),
              static_cast<int32_t>(clip.Right - FOrigin.X), static_cast<int32_t>(clip.Bottom - FOrigin.Y));
}

void TCanvas::IntersectClipRect(const TRect& R) {
  // The result is stored in surface coordinates, not logical ones, which is why FClip is
  // intersected without an origin shift.
  const TDeviceRect wanted{DeviceX(R.Left), DeviceY(R.Top), DeviceX(R.Right), DeviceY(R.Bottom)};
  TDeviceRect clip = DeviceClip().Intersect(wanted);
  // An empty result collapses to a zero rectangle, so every later intersection stays empty until
  // ResetClipRect.
  if (clip.IsEmpty()) clip = {0, 0, 0, 0};
  // Inside the surface, so it fits 32 bits.
  FClip = Rect(static_cast<int32_t>(clip.Left), static_cast<int32_t>(clip.Top),
               static_cast<int32_t>(clip.Right), static_cast<int32_t>(clip.Bottom));
}

void TCanvas::ResetClipRect() { FClip = kNoClip; }

// Copies drawing tools and modes only. The surface, area, clip and pen position stay as they are.
void TCanvas::Assign(const TPersistent& Source) {
  const auto* canvas = dynamic_cast<const TCanvas*>(&Source);
  if (!canvas) {
    TPersistent::Assign(Source);
    return;
  }
  FPen->Assign(*canvas->FPen);
  FBrush->Assign(*canvas->FBrush);
  FFont->Assign(*canvas->FFont);
  FCopyMode = canvas->FCopyMode;
  FStretchMode = canvas->FStretchMode;
}

// Precondition: the point lies inside the surface. Callers take points from clipped walks or
// clipped spans.
uint32_t& TCanvas::PixelAt(int64_t X, int64_t Y) {
  return FSurface.ScanLine(static_cast<int32_t>(Y))[X];
}

bool TCanvas::PenVisible() const { return FPen->Style() != psClear; }

bool TCanvas::ThinPen() const { return FPen->Width() <= 1; }

// Fills the half-open run [X0, X1). Modes other than pmCopy mix the new pixel with the existing
// one and force the top byte to 0xFF.
void TCanvas::PaintSpan(int64_t Y, int64_t X0, int64_t X1, uint32_t Pixel, bool UsePenMode) {
  uint32_t* row = FSurface.ScanLine(static_cast<int32_t>(Y));
  const TPenMode mode = FPen->Mode();
  if (!UsePenMode || mode == pmCopy) {
    std::fill(row + X0, row + X1, Pixel);
    return;
  }
  for (int64_t x = X0; x < X1; ++x)
    row[x] = 0xFF000000u | raster_detail::ApplyPenMode(mode, Pixel, row[x]);
}

void TCanvas::PaintSpans(const TSpanSet& Spans, TColor Color, bool UsePenMode) {
  const TDeviceRect clip = DeviceClip();
  const uint32_t pixel = ColorToPixel(ColorToRGB(Color));
  for (const auto& [y, spans] : Spans.Rows()) {
    // Rows outside the clip are skipped, and each span is trimmed to it. Spans that become empty
    // are not painted.
    if (y < clip.Top || y >= clip.Bottom) continue;
    for (const auto& [x0, x1] : spans) {
      const int64_t a = std::max(x0, clip.Left), b = std::min(x1, clip.Right);
      if (a < b) PaintSpan(y, a, b, pixel, UsePenMode);
    }
  }
}

// ---------------------------------------------------------------- rectangles

void TCanvas::FillRect(const TRect& R) {
  if (R.IsEmpty() || FBrush->Style() == bsClear) return;
  const TDeviceRect area =
      TDeviceRect{DeviceX(R.Left), DeviceY(R.Top), DeviceX(R.Right), DeviceY(R.Bottom)}.Intersect(
          DeviceClip());
  if (area.IsEmpty()) return;
  const uint32_t pixel = ColorToPixel(ColorToRGB(FBrush->Color()));
  // The brush ignores the pen mode, so the fill always overwrites.
  for (int64_t y = area.Top; y < area.Bottom; ++y) PaintSpan(y, area.Left, area.Right, pixel, false);
}

namespace {

/// The one-pixel border of a non-empty rectangle, each pixel once.
TSpanSet BorderSpans(const TDeviceRect& R, const TDeviceRect& Clip) {
  // The side columns leave out the top and bottom rows. For a 4x3 rectangle that gives 4 + 4 + 1 +
  // 1 = 10 pixels.
  TSpanSet border;
  border.AddRect({R.Left, R.Top, R.Right, R.Top + 1}, Clip);
  border.AddRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, Clip);
  border.AddRect({R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, Clip);
  border.AddRect({R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1}, Clip);
  border.Normalize();
  return border;
}

}  // namespace

void TCanvas::FrameRect(const TRect& R) {
  // The frame is drawn in the brush colour, one pixel wide whatever the pen width.
  if (R.IsEmpty() || FBrush->Style() == bsClear) return;
  const TDeviceRect device{DeviceX(R.Left), DeviceY(R.Top), DeviceX(R.Right), DeviceY(R.Bottom)};
  PaintSpans(BorderSpans(device, DeviceClip()), FBrush->Color(), false);
}

void TCanvas::InvertRect(const TRect& R) {
  if (R.IsEmpty()) return;
  const TDeviceRect area =
      TDeviceRect{DeviceX(R.Left), DeviceY(R.Top), DeviceX(R.Right), DeviceY(R.Bottom)}.Intersect(
          DeviceClip());
  if (area.IsEmpty()) return;
  for (int64_t y = area.Top; y < area.Bottom; ++y) {
    uint32_t* row = FSurface.ScanLine(static_cast<int32_t>(y));
    // XOR with 0x00FFFFFF inverts the RGB channels and keeps the top byte, so inverting twice
    // restores the area.
    for (int64_t x = area.Left; x < area.Right; ++x) row[x] ^= 0x00FFFFFFu;
  }
}

void TCanvas::DrawFocusRect(const TRect& R) {
  if (R.IsEmpty()) return;
  const TDeviceRect device{DeviceX(R.Left), DeviceY(R.Top), DeviceX(R.Right), DeviceY(R.Bottom)};
  const TSpanSet border = BorderSpans(device, DeviceClip());
  // Every other border pixel (checkerboard in surface coordinates) is inverted,
  // so drawing the same focus rectangle again removes it.
  for (const auto& [y, spans] : border.Rows())
    for (const auto& [x0, x1] : spans)
      for (int64_t x = x0; x < x1; ++x)
        if (((x + y) & 1) == 0) PixelAt(x, y) ^= 0x00FFFFFFu;
}

// Corners may come in either order. A zero-width or zero-height box draws nothing.
void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  int64_t l = DeviceX(X1), t = DeviceY(Y1), r = DeviceX(X2), b = DeviceY(Y2);
  Order(l, r);
  Order(t, b);
  if (l == r || t == b) return;
  const TDeviceRect clip = DeviceClip();
  TSpanSet outline, interior;
  if (PenVisible()) {
    // Each edge pixel grows into the pen's centred square.
    const int64_t before = FPen->Width() / 2, after = FPen->Width() - 1 - before;
    for (const TDeviceRect& edge : {TDeviceRect{l, t, r, t + 1}, TDeviceRect{l, b - 1, r, b},
                                    TDeviceRect{l, t, l + 1, b}, TDeviceRect{r - 1, t, r, b}})
      outline.AddRect(edge.Inflate(before, after), clip);
  }
  // The interior starts one pixel inside the box whatever the pen width. DrawShape removes the
  // part the pen covers.
  if (FBrush->Style() != bsClear) interior.AddRect({l + 1, t + 1, r - 1, b - 1}, clip);
  DrawShape(outline, interior);
}

void TCanvas::DrawShape(TSpanSet& Outline, TSpanSet& Interior) {
  Outline.Normalize();
  Interior.Normalize();
  // The interior minus the outline is painted first, so no pixel is combined twice under a mixing
  // pen mode.
  if (FBrush->Style() != bsClear && !Interior.IsEmpty())
    PaintSpans(Interior.Minus(Outline), FBrush->Color(), true);
  if (PenVisible()) PaintSpans(Outline, FPen->Color(), true);
}

// ---------------------------------------------------------------- lines

void TCanvas::DrawThinLine(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int64_t& DashPhase) {
  const TLineWalk walk(X0, Y0, X1, Y1);
  // Only the steps inside the clip are visited, but the dash index still counts from the start of
  // the segment.
  const auto [first, last] = walk.StepsInside(DeviceClip());
  const uint32_t pixel = ColorToPixel(ColorToRGB(FPen->Color()));
  const TPenMode mode = FPen->Mode();
  const TPenStyle style = FPen->Style();
  for (int64_t i = first; i < last; ++i) {
    if (!DashOn(style, DashPhase + i)) continue;
    uint32_t& target = PixelAt(walk.X(i), walk.Y(i));
    target = mode == pmCopy ? pixel : 0xFF000000u | raster_detail::ApplyPenMode(mode, pixel, target);
  }
  // The phase advances by the full step count, even when clipped, so the dash pattern continues
  // into the next segment.
  DashPhase += walk.Steps();
}

void TCanvas::AddLine(TSpanSet& Spans, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1,
                      int64_t& DashPhase) const {
  const TLineWalk walk(X0, Y0, X1, Y1);
  const TDeviceRect clip = DeviceClip();
  const int64_t steps = walk.Steps();
  // A thin pen adds one single-pixel span per drawn step, using the same dash test as
  // DrawThinLine.
  if (ThinPen()) {
    const auto [first, last] = walk.StepsInside(clip);
    for (int64_t i = first; i < last; ++i)
      if (DashOn(FPen->Style(), DashPhase + i)) Spans.Add(walk.Y(i), walk.X(i), walk.X(i) + 1);
    DashPhase += steps;
    return;
  }
  // The phase advances before any early return. The wide branch never consults the dash pattern,
  // so wide lines draw solid.
  DashPhase += steps;
  if (steps == 0 || clip.IsEmpty()) return;
  // A wide pen: every line pixel carries a centred square, so row r holds the
  // squares of the steps whose Y lies in [r - after, r + before]. X moves by at
  // most one per step, so their union on the row is one run.
  const int64_t before = FPen->Width() / 2, after = FPen->Width() - 1 - before;
  // Rows run from the highest step minus before to the lowest step plus after, trimmed to the
  // clip.
  const int64_t yFirst = walk.Y(0), yLast = walk.Y(steps - 1);
  const int64_t rowFrom = std::max(std::min(yFirst, yLast) - before, clip.Top);
  const int64_t rowTo = std::min(std::max(yFirst, yLast) + after + 1, clip.Bottom);
  for (int64_t row = rowFrom; row < rowTo; ++row) {
    // For width 3 and row 5, this takes the step indices [a, b) whose Y lies in [4, 7). Their
    // first and last X bound the run.
    const auto [a, b] = walk.StepsWithYIn(row - after, row + before + 1);
    if (a >= b) continue;
    const int64_t xa = walk.X(a), xb = walk.X(b - 1);
    const int64_t x0 = std::max(std::min(xa, xb) - before, clip.Left);
    const int64_t x1 = std::min(std::max(xa, xb) + after + 1, clip.Right);
    Spans.Add(row, x0, x1);
  }
}

void TCanvas::AddPath(TSpanSet& Spans, const std::vector<TPoint>& Points, bool Closed) const {
  int64_t phase = 0;
  // Closed paths add the segment from the last point back to the first. Open paths need at least
  // one point, or the subtraction wraps.
  const size_t segments = Closed ? Points.size() : Points.size() - 1;
  for (size_t k = 0; k < segments; ++k) {
    const TPoint& a = Points[k];
    const TPoint& b = Points[(k + 1) % Points.size()];
    AddLine(Spans, DeviceX(a.X), DeviceY(a.Y), DeviceX(b.X), DeviceY(b.Y), phase);
  }
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
  const TPoint from = FPenPos;
  // The pen position moves even when the pen is clear. Each call restarts the dash phase at 0.
  FPenPos = Point(X, Y);
  if (!PenVisible()) return;
  int64_t phase = 0;
  if (ThinPen()) {
    DrawThinLine(DeviceX(from.X), DeviceY(from.Y), DeviceX(X), DeviceY(Y), phase);
    return;
  }
  TSpanSet spans;
  AddLine(spans, DeviceX(from.X), DeviceY(from.Y), DeviceX(X), DeviceY(Y), phase);
  spans.Normalize();
  PaintSpans(spans, FPen->Color(), true);
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  // Fewer than two points, or a clear pen, draws nothing.
  if (Points.size() < 2 || !PenVisible()) return;
  if (ThinPen()) {
    // Each segment leaves out its end point, which the next one starts with,
    // so only the last point of the polyline stays undrawn.
    int64_t phase = 0;
    for (size_t k = 0; k + 1 < Points.size(); ++k)
      DrawThinLine(DeviceX(Points[k].X), DeviceY(Points[k].Y), DeviceX(Points[k + 1].X),
                   DeviceY(Points[k + 1].Y), phase);
    return;
  }
  TSpanSet spans;
  // Wide segments overlap at the joins, so Normalize merges them before painting.
  AddPath(spans, Points, false);
  spans.Normalize();
  PaintSpans(spans, FPen->Color(), true);
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  const TDeviceRect clip = DeviceClip();
  TSpanSet outline, interior;
  if (PenVisible() && Points.size() >= 2) AddPath(outline, Points, true);
  // Filling needs at least three vertices and a non-empty clip. The outline alone is drawn
  // otherwise.
  if (FBrush->Style() != bsClear && Points.size() >= 3 && !clip.IsEmpty()) {
    std::vector<std::pair<int64_t, int64_t>> vertices;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (const TPoint& p : Points) {
      vertices.emplace_back(DeviceX(p.X), DeviceY(p.Y));
      top = std::min(top, vertices.back().second);
      bottom = std::max(bottom, vertices.back().second);
    }
    std::vector<int64_t> crossings;
    // Rows run from the top vertex down to, but not including, the bottom vertex, trimmed to the
    // clip.
    for (int64_t y = std::max(top, clip.Top); y < std::min(bottom, clip.Bottom); ++y) {
      // Row y samples the pixel centres at y + 1/2. Each crossing is stored as
      // the first pixel whose centre lies at or right of it.
      crossings.clear();
      for (size_t k = 0; k < vertices.size(); ++k) {
        auto [xa, ya] = vertices[k];
        auto [xb, yb] = vertices[(k + 1) % vertices.size()];
        // Horizontal edges never cross a sample row. The half-open test [ya, yb) counts a vertex
        // shared by two edges once.
        if (ya == yb) continue;
        if (ya > yb) {
          std::swap(xa, xb);
          std::swap(ya, yb);
        }
        if (y < ya || y >= yb) continue;
        // ceil(x_cross - 1/2) with x_cross = xa + (y + 1/2 - ya)(xb - xa)/(yb - ya).
        const int128 num = int128{2 * xa - 1} * (yb - ya) + int128{2 * (y - ya) + 1} * (xb - xa);
        crossings.push_back(CeilDiv(num, int128{2} * (yb - ya)));
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings pair up under the even-odd rule. An odd leftover crossing is ignored.
      for (size_t k = 0; k + 1 < crossings.size(); k += 2)
        interior.Add(y, std::max(crossings[k], clip.Left), std::min(crossings[k + 1], clip.Right));
    }
  }
  DrawShape(outline, interior);
}

// ---------------------------------------------------------------- ellipses, arcs, pies

void TCanvas::EllipseSpans(int64_t L, int64_t T, int64_t R, int64_t B, TSpanSet& Outline,
                           TSpanSet& Interior) const {
  const TDeviceRect clip = DeviceClip();
  const bool pen = PenVisible();
  const int64_t before = pen ? FPen->Width() / 2 : 0;
  const int64_t after = pen ? FPen->Width() - 1 - before : 0;
  // The outline is the ring between the box grown by the pen and the box
  // shrunk by it; the interior is what lies inside the ring.
  const TDeviceRect outer{L - before, T - before, R + after, B + after};
  // For a one-pixel pen, before and after are 0, so the inner box is the outer box inset by one,
  // as in Rectangle.
  const TDeviceRect inner =
      pen ? TDeviceRect{L + 1 + after, T + 1 + after, R - 1 - before, B - 1 - before} : outer;
  const int64_t rowFrom = std::max(outer.Top, clip.Top), rowTo = std::min(outer.Bottom, clip.Bottom);
  for (int64_t y = rowFrom; y < rowTo; ++y) {
    int64_t ox0 = 0, ox1 = 0, ix0 = 0, ix1 = 0;
    // Rows where the outer ellipse reports no span are skipped.
    if (!raster_detail::EllipseRowSpan(outer.Left, outer.Top, outer.Right, outer.Bottom, y, ox0, ox1))
      continue;
    const bool hasInner =
        raster_detail::EllipseRowSpan(inner.Left, inner.Top, inner.Right, inner.Bottom, y, ix0, ix1);
    auto add = [&](TSpanSet& set, int64_t a, int64_t b) {
      set.Add(y, std::max(a, clip.Left), std::min(b, clip.Right));
    };
    if (!pen) {
      add(Interior, ox0, ox1);
    } else if (!hasInner) {
      add(Outline, ox0, ox1);
    } else {
      add(Outline, ox0, ix0);
      add(Outline, ix1, ox1);
      add(Interior, ix0, ix1);
    }
  }
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  int64_t l = DeviceX(X1), t = DeviceY(Y1), r = DeviceX(X2), b = DeviceY(Y2);
  Order(l, r);
  Order(t, b);
  if (l == r || t == b) return;
  TSpanSet outline, interior;
  EllipseSpans(l, t, r, b, outline, interior);
  // The interior is still computed, because splitting the ring needs the inner box, and is then
  // discarded.
  if (FBrush->Style() == bsClear) interior = TSpanSet();
  DrawShape(outline, interior);
}

void TCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
                  int32_t X4, int32_t Y4) {
  // Arc and Pie share ArcOrPie and differ only in the final flag.
  ArcOrPie(X1, Y1, X2, Y2, X3, Y3, X4, Y4, false);
}

void TCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
                  int32_t X4, int32_t Y4) {
  ArcOrPie(X1, Y1, X2, Y2, X3, Y3, X4, Y4, true);
}

}  // namespace vexa
