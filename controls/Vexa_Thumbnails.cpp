/*
 * Shows a scrollable grid of slides numbered FMin ... FMax, each in a square cell whose picture
 * comes from OnImageRequest during painting. The integer part of FFirstThumbIdx is the first slide
 * of the top row, and its fraction is how far that row is scrolled up. SetFirstThumbIdx keeps this
 * value aligned to rows, and CalcSlidePos and CalcSlideIndex convert between slides and pixels
 * with the same geometry that PaintSlides uses. The selection is a bit field indexed by slide -
 * FMin, which ResizeSelection rebuilds when the range changes. Mouse moves draw a focus frame over
 * the slide under the cursor, and left clicks select slides through ClickSelect.
 */
#include "controls/Vexa_Thumbnails.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/internal/Vexa_paintkit.h"
#include "platform/Vexa_intmath.h"
#include "platform/ui/Vexa_input.h"

namespace vexa {

namespace {

constexpr int32_t kOrigin = 10;  // grid origin and height of the top and bottom strips

// Clamps a 64-bit result to int32; used wherever coordinates are handed to the canvas.
int32_t Saturate(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

/// Floor division (rows above the first one shown are negative).
int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

bool HasShift(TShiftState Shift, TShiftStateItem Item) { return (Shift & ShiftBit(Item)) != 0; }

/// Restores a canvas's stretch mode when it goes out of scope.
class TStretchModeGuard {
public:
  // Reads the old mode before setting the new one, so the destructor can restore it even when
  // drawing throws.
  TStretchModeGuard(TCanvas& Canvas, TStretchMode Mode) : FCanvas(Canvas), FOld(Canvas.StretchMode()) {
    Canvas.SetStretchMode(Mode);
  }
  ~TStretchModeGuard() { FCanvas.SetStretchMode(FOld); }
  TStretchModeGuard(const TStretchModeGuard&) = delete;
  TStretchModeGuard& operator=(const TStretchModeGuard&) = delete;

private:
  TCanvas& FCanvas;
  TStretchMode FOld;
};

}  // namespace

TThumbnails::TThumbnails(TComponent* AOwner)
    : TGraphicControl(AOwner), FSelection(std::make_unique<TBitFld>(100)) {
  // UpdateColumns runs after SetBounds so the column and row counts match the initial 260 x 400
  // size.
  SetBounds(0, 0, 260, 400);
  UpdateColumns();
}

TThumbnails::~TThumbnails() = default;

void TThumbnails::Changed() { Invalidate(); }

// ------------------------------------------------------------ properties

#define VEXA_THUMB_SETTER(Name, Type, Field)  \
  void TThumbnails::Set##Name(Type Value) {   \
    if (Value == Field) return;               \
    Field = Value;                            \
    Changed();                                \
  }
VEXA_THUMB_SETTER(AntiAlias, bool, FAntiAlias)
VEXA_THUMB_SETTER(ColorBackGnd, TColor, FColorBackGnd)
VEXA_THUMB_SETTER(ColorCover, TColor, FColorCover)
VEXA_THUMB_SETTER(ColorSelected, TColor, FColorSelected)
VEXA_THUMB_SETTER(ColorFocus, TColor, FColorFocus)
VEXA_THUMB_SETTER(ColorMark, TColor, FColorMark)
VEXA_THUMB_SETTER(FrameStyle, TFrameStyle, FFrameStyle)
VEXA_THUMB_SETTER(OuterFrameStyle, TFrameStyle, FOuterFrameStyle)
VEXA_THUMB_SETTER(InnerFrameStyle, TFrameStyle, FInnerFrameStyle)
#undef VEXA_THUMB_SETTER

void TThumbnails::SetColorScheme(TColorScheme Value) {
  // Repaints even when the scheme is unchanged, and derives the frame's line colours FGray and
  // FLight from the scheme.
  FColorScheme = Value;
  paintkit_detail::SchemeLineColors(Value, FGray, FLight);
  Changed();
}

void TThumbnails::SetFocusLinewidth(int32_t Value) {
  // Clamped to 0 ... 10; with 0, MouseMove returns early and no focus frame is drawn.
  FFocusLinewidth = std::clamp(Value, 0, 10);
  Changed();
}

void TThumbnails::SetSlideSelectMode(TSlideSelectMode Value) {
  if (Value == FSlideSelectMode) return;
  FSlideSelectMode = Value;
  // Changing the mode drops every selection.
  FSelection->Clear();
  Changed();
}

void TThumbnails::SetSlideSize(int32_t Value) {
  // At least 50 pixels and at most the control's width, or exactly 50 when the control is
  // narrower. The grid is laid out again because the pitch changes.
  FSlideSize = std::clamp(Value, 50, std::max(50, Width()));
  UpdateColumns();
  Changed();
}

void TThumbnails::SetSlideDistance(int32_t Value) {
  FSlideDistance = std::clamp(Value, 0, 100);
  UpdateColumns();
  Changed();
}

void TThumbnails::SetSlideMargin(int32_t Value) {
  FSlideMargin = std::clamp(Value, 0, 100);
  UpdateColumns();
  Changed();
}

// ------------------------------------------------------------ range and selection

void TThumbnails::ResizeSelection(int32_t NewMin, int32_t NewMax) {
  const int64_t size = int64_t{NewMax} - NewMin + 1;
  // With the same minimum, each slide keeps its bit offset, so the field is resized in place. A
  // new minimum shifts every offset, so the slides in both ranges are copied into a fresh field.
  // Example: going from 1 ... 10 to 5 ... 10 moves slide 7 from bit 6 to bit 2.
  if (NewMin == FMin) {
    FSelection->SetSize(static_cast<int32_t>(size));  // keeps the field on failure
  } else {
    auto fresh = std::make_unique<TBitFld>();
    fresh->SetSize(static_cast<int32_t>(size));
    // Slides in both ranges keep their selection.
    const int32_t from = std::max(FMin, NewMin), to = std::min(FMax, NewMax);
    // The copy loop is skipped when nothing is selected.
    if (FSelection->CountTrueBits() > 0)
      for (int64_t slide = from; slide <= to; ++slide)
        if (FSelection->GetBit(static_cast<int32_t>(slide - FMin)))
          fresh->SetBit(static_cast<int32_t>(slide - NewMin), true);
    FSelection = std::move(fresh);
  }
  FMin = NewMin;
  FMax = NewMax;
}

void TThumbnails::SetMin(int32_t Value) {
  // The minimum is at least 1, so 0 stays free to mean no slide. The maximum is raised to the
  // minimum if needed, and the first shown slide is clamped to the new range.
  const int32_t newMin = std::max(Value, 1);
  ResizeSelection(newMin, std::max(FMax, newMin));
  SetFirstThumbIdx(FFirstThumbIdx);
}

void TThumbnails::SetMax(int32_t Value) {
  // The maximum is at least 1, and the minimum is lowered to it if needed.
  const int32_t newMax = std::max(Value, 1);
  ResizeSelection(std::min(FMin, newMax), newMax);
  SetFirstThumbIdx(FFirstThumbIdx);
}

bool TThumbnails::SlideSelected(int32_t SldNum) const {
  // Slides outside the range count as unselected, and the field is not read for them.
  return SldNum >= FMin && SldNum <= FMax && FSelection->GetBit(SldNum - FMin);
}

void TThumbnails::SetSlideSelected(int32_t SldNum, bool Value) {
  if (SldNum < FMin || SldNum > FMax) return;
  FSelection->SetBit(SldNum - FMin, Value);
  Changed();
}

void TThumbnails::ResetAllSelections() {
  FSelection->Clear();
  Changed();
}

int32_t TThumbnails::FirstSelectedSlide() const {
  const int32_t bit = FSelection->FirstTrueBit();
  // Returns 0 when nothing is selected; otherwise the bit offset is turned back into a slide
  // number.
  return bit < 0 ? 0 : bit + FMin;
}

int32_t TThumbnails::NumSlidesSelected() const { return FSelection->CountTrueBits(); }

// ------------------------------------------------------------ geometry

int64_t TThumbnails::SlideExtent() const { return int64_t{FSlideSize} + 2 * int64_t{FSlideMargin}; }

// Distance from one cell to the next: SlideSize + 2 * SlideMargin + SlideDistance, e.g. 100 + 2 *
// 5 + 10 = 120.
int64_t TThumbnails::Pitch() const { return SlideExtent() + FSlideDistance; }

void TThumbnails::UpdateColumns() {
  // Counts the columns that fit between the two kOrigin margins. The gap is added once because the
  // last column needs none after it. With width 260, pitch 120 and distance 10: (260 + 10 - 20) /
  // 120 = 2. At least one column is kept.
  const int64_t columns = std::max<int64_t>(1, (int64_t{Width()} + FSlideDistance - 2 * kOrigin) / Pitch());
  // One row more than fit wholly, for the row that is partly shown while scrolled.
  FNumSlidesVert = Saturate(Height() / Pitch() + 1);
  // The row count is always stored; only a change in the column count re-aligns the first index.
  if (columns == FNumSlidesHoriz) return;
  FNumSlidesHoriz = Saturate(columns);
  SetFirstThumbIdx(FFirstThumbIdx);  // aligned to the new rows
}

void TThumbnails::Resize() {
  UpdateColumns();
  TGraphicControl::Resize();
}

void TThumbnails::SetFirstThumbIdx(double Value) {
  // NaN falls back to FMin; any other value is clamped to the slide range.
  const double x = std::isnan(Value) ? FMin : std::clamp(Value, static_cast<double>(FMin), static_cast<double>(FMax));
  const int64_t c = FNumSlidesHoriz;
  // s is the first slide of the row holding x, and the rest is stored as a fraction of a row. With
  // 3 columns and x = 5.5: s = 3 * (4 / 3) + 1 = 4, and FFirstThumbIdx = 4 + 1.5 / 3 = 4.5, i.e.
  // the row starting at slide 4, scrolled half a row up.
  const int64_t s = c * ((int64_t{TruncToInt32(x - 1)}) / c) + 1;
  FFirstThumbIdx = static_cast<double>(s) + (x - static_cast<double>(s)) / static_cast<double>(c);
  Changed();
}

void TThumbnails::CalcSlidePos(int32_t SldNum, int32_t& XPos, int32_t& YPos) const {
  const int64_t p = Pitch();
  // k counts slides from the first slide of the top row. Floor division puts earlier slides into
  // negative rows: k = -2 with 3 columns gives row -1, column 1.
  const int64_t k = int64_t{SldNum} - TruncToInt32(FFirstThumbIdx);
  const int64_t row = FloorDiv(k, FNumSlidesHoriz);
  const int64_t column = k - row * FNumSlidesHoriz;
  const double fraction = FFirstThumbIdx - std::trunc(FFirstThumbIdx);
  XPos = Saturate(column * p + kOrigin);
  // Continuing with 4.5, pitch 120 and distance 10: slide 8 has k = 4, row 1, column 1, so XPos =
  // 130 and YPos = 120 + 10 - 60 + 10 = 80.
  YPos = Saturate(row * p + FSlideDistance - RoundToInt64(fraction * static_cast<double>(p)) + kOrigin);
}

int32_t TThumbnails::CalcSlideIndex(int32_t XPos, int32_t YPos) const {
  // Returns 0 for no slide; points in the kOrigin strips around the grid are rejected first.
  if (XPos < kOrigin || XPos > Width() - kOrigin || YPos < kOrigin || YPos > Height() - kOrigin) return 0;
  const int64_t p = Pitch(), extent = SlideExtent();
  const double fraction = FFirstThumbIdx - std::trunc(FFirstThumbIdx);
  const int64_t x = int64_t{XPos} - kOrigin;
  // Undoes the scroll shift and the top gap so that y is measured from the first row's top edge,
  // as in CalcSlidePos.
  const int64_t y = int64_t{YPos} + RoundToInt64(fraction * static_cast<double>(p)) - FSlideDistance - kOrigin;
  // Points in the gaps between cells hit no slide.
  if (y < 0 || x % p > extent || y % p > extent) return 0;
  const int64_t column = x / p + 1, row = y / p + 1;
  if (column > FNumSlidesHoriz) return 0;
  // Column and row are 1-based here: the first index, plus whole rows, plus the column offset.
  const int64_t slide = TruncToInt32(FFirstThumbIdx) + FNumSlidesHoriz * (row - 1) + column - 1;
  return slide >= FMin && slide <= FMax ? static_cast<int32_t>(slide) : 0;
}

// ------------------------------------------------------------ painting

void TThumbnails::DrawPicture(TCanvas& Canvas, const TBitmap& Picture, int64_t X, int64_t Y) {
  const int64_t w = Picture.Width(), h = Picture.Height(), size = FSlideSize;
  int64_t left = X + FSlideMargin, top = Y + FSlideMargin, width = size, height = size;
  // Keeping the aspect ratio: the longer side fills the square.
  if (w < h) {
    // A 200 x 400 picture in a 100-pixel square gets width 50 and moves 25 pixels right. A square
    // picture takes the else branch and fills the square.
    width = RoundToInt32(static_cast<double>(w) * static_cast<double>(size) / static_cast<double>(h));
    left += (size - width) / 2;
  } else {
    height = RoundToInt32(static_cast<double>(h) * static_cast<double>(size) / static_cast<double>(w));
    top += (size - height) / 2;
  }
  // Halftone stretching with AntiAlias, nearest-pixel otherwise; the guard restores the previous
  // mode afterwards.
  const TStretchModeGuard mode(Canvas, FAntiAlias ? smHalftone : smNearest);
  Canvas.StretchDraw(Rect(Saturate(left), Saturate(top), Saturate(left + width), Saturate(top + height)), Picture);
  DrawFrame(Canvas, FInnerFrameStyle,
            Rect(Saturate(left - 1), Saturate(top - 1), Saturate(left + width), Saturate(top + height)), 0xFFFFFF,
            0xC0C0C0, 0x808080, clBlack, clBlack);
}

bool TThumbnails::PaintSlide(TCanvas& Canvas, int32_t Slide, int64_t X, int64_t Y, const TControlRef& Self) {
  // Defaults the handler may change: an empty placeholder, no mark (-1), and the shared buffer
  // bitmap as the picture.
  TImageRequestProcessing how = irpShowEmpty;
  int32_t mark = -1;
  TBitmap* picture = FBuffer.get();  // afresh for every request
  if (OnImageRequest) OnImageRequest(this, Slide, how, mark, picture);
  // The handler may have freed the control; false tells PaintSlides to stop.
  if (!Self) return false;
  // irpShowNothing leaves the cell as background, and painting goes on with the next slide.
  if (how == irpShowNothing) return true;
  const int64_t extent = SlideExtent(), m = FSlideMargin;
  const int64_t right = X + extent, bottom = Y + extent;
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(SlideSelected(Slide) ? FColorSelected : FColorCover);
  // One pixel larger than the outer frame's rectangle, so the fill also covers the frame's right
  // and bottom edges.
  Canvas.FillRect(Rect(Saturate(X), Saturate(Y), Saturate(right + 1), Saturate(bottom + 1)));
  DrawFrame(Canvas, FOuterFrameStyle, Rect(Saturate(X), Saturate(Y), Saturate(right), Saturate(bottom)), 0xFFFFFF,
            0xC0C0C0, 0x808080, clBlack, clBlack);
  // The placeholder is a white box, inset by the margin plus 20 pixels at top and bottom, with the
  // slide number centred in the cell.
  if (how == irpShowEmpty) {
    Canvas.Pen().SetColor(clBlack);
    Canvas.Brush().SetColor(clWhite);
    Canvas.Rectangle(Saturate(X + m), Saturate(Y + m + 20), Saturate(right - m), Saturate(bottom - m - 20));
    const std::string number = std::to_string(Slide);
    Canvas.Font().SetColor(clBlack);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.TextOut(Saturate(X + (extent - Canvas.TextWidth(number)) / 2),
                   Saturate(Y + (extent - Canvas.TextHeight(number)) / 2), number);
    Canvas.Brush().SetStyle(bsSolid);
  } else if (how == irpShowSlide && picture && !picture->Empty()) {
    // Only irpShowSlide with a non-empty bitmap draws a picture; otherwise the cover and frame are
    // all that show.
    DrawPicture(Canvas, *picture, X, Y);
  }
  if (mark != -1) DrawMarkOnCanvas(Canvas, mark, Saturate(X + 10), Saturate(Y + 12), FColorMark);
  if (OnSlideRendered) OnSlideRendered(this, Canvas, Saturate(X), Saturate(Y), Slide);
  // Checked again because OnSlideRendered may also free the control.
  return static_cast<bool>(Self);
}

void TThumbnails::Paint() {
  if (FPainting) return;  // a paint asked for by a handler of this one
  const TControlRef self(this);
  FPainting = true;
  // On an exception the state is reset only while the control still exists, and the exception is
  // then passed on.
  try {
    PaintSlides(self);
  } catch (...) {
    if (self) {
      FBuffer.reset();
      FPainting = false;
    }
    throw;
  }
  if (!self) return;  // a handler freed the control
  // The buffer bitmap lives for one paint only.
  FBuffer.reset();
  FPainting = false;
}

void TThumbnails::PaintSlides(const TControlRef& Self) {
  // Straight on the control's canvas: the form's surface is off-screen already.
  TCanvas& canvas = Canvas();
  const int32_t w = Width(), h = Height();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColorBackGnd);
  canvas.FillRect(Rect(0, 0, w, h));
  // Columns and rows are recounted before every paint, so the loop matches the current size.
  UpdateColumns();
  if (OnFirstImageRequest) OnFirstImageRequest(this);
  if (!Self) return;
  FBuffer = std::make_unique<TBitmap>();
  // shift moves each row up by the scrolled fraction of a row: FFirstThumbIdx 4.5 with pitch 120
  // and distance 10 gives 10 - 60 = -50.
  const int64_t p = Pitch(), first = TruncToInt32(FFirstThumbIdx);
  const int64_t shift =
      FSlideDistance - RoundToInt64((FFirstThumbIdx - std::trunc(FFirstThumbIdx)) * static_cast<double>(p));
  // Columns are outer and rows inner: within a column, slides rise by FNumSlidesHoriz per row,
  // which lets the break end the column early.
  for (int64_t i = 1; i <= FNumSlidesHoriz; ++i) {
    for (int64_t j = 1; j <= FNumSlidesVert; ++j) {
      const int64_t slide = first + int64_t{FNumSlidesHoriz} * (j - 1) + i - 1;
      if (slide > FMax) break;  // further rows of the column hold none either
      // Slides below FMin occur when the top row starts before FMin, e.g. FMin 5 with 3 columns
      // starts the row at 4.
      if (slide < FMin) continue;
      if (!PaintSlide(canvas, static_cast<int32_t>(slide), (i - 1) * p + kOrigin, (j - 1) * p + shift + kOrigin, Self))
        return;
    }
  }
  if (OnLastImageRequest) OnLastImageRequest(this);
  if (!Self) return;
  canvas.Brush().SetColor(FColorBackGnd);
  // The top and bottom kOrigin strips are refilled to cut off cells scrolled partly into them, and
  // then the outer frame is drawn.
  canvas.FillRect(Rect(0, 0, w, kOrigin));
  canvas.FillRect(Rect(0, h - kOrigin, w, h));
  DrawFrame(canvas, FFrameStyle, Rect(0, 0, w - 2, h - 2), FLight, FLight, FGray, FGray, FGray);
  // The focus frame stays on the slide under the mouse.
  if (FLastHiLite != 0) DrawFocusFrame(FLastHiLite, FColorFocus);
}

// ------------------------------------------------------------ focus frame

void TThumbnails::DrawFocusFrame(int32_t Slide, TColor Color) {
  int32_t x = 0, y = 0;
  CalcSlidePos(Slide, x, y);
  const int64_t size = SlideExtent(), h = Height(), w = Width();
  TCanvas& canvas = Canvas();
  canvas.Pen().SetColor(Color);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetStyle(bsClear);
  // Draws FFocusLinewidth nested one-pixel rectangles, each one pixel further inside. The top is
  // kept at row 2 or below and the bottom at Height - 3 or above, so a cell that is partly
  // scrolled out is still framed inside the control.
  for (int64_t k = 1; k <= FFocusLinewidth; ++k) {
    const int64_t left = int64_t{x} + 2 + k - 1;
    const int64_t top = std::max<int64_t>(int64_t{y} + 2, 2) + k - 1;
    const int64_t right = int64_t{x} + size - k - 1;
    const int64_t bottom = std::min<int64_t>(h - 3, int64_t{y} + size - 2) - k + 1;
    canvas.Rectangle(Saturate(left), Saturate(top), Saturate(right), Saturate(bottom));
  }
  canvas.Brush().SetStyle(bsSolid);
  // Refilling the strips clips frame lines that fall into them.
  canvas.Brush().SetColor(FColorBackGnd);
  canvas.FillRect(Rect(2, 2, Saturate(w - 2), kOrigin));
  canvas.FillRect(Rect(2, Saturate(h - kOrigin), Saturate(w - 2), Saturate(h - 2)));
}

void TThumbnails::HiLite(int32_t SldNum) {
  if (SldNum < FMin || SldNum > FMax) return;
  FLastHiLite = SldNum;
  DrawFocusFrame(SldNum, FColorFocus);
}

void TThumbnails::ResetLastHiLite() {
  if (FLastHiLite == 0) return;
  const int32_t slide = FLastHiLite;
  // Cleared first, so the slide is forgotten even when it has left the range. The frame is then
  // painted over in the slide's own fill colour, which erases it.
  FLastHiLite = 0;
  if (slide < FMin || slide > FMax) return;
  DrawFocusFrame(slide, SlideSelected(slide) ? FColorSelected : FColorCover);
}

// ------------------------------------------------------------ mouse

void TThumbnails::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  // The inherited handler may free the control; focus tracking is off when the line width is 0.
  if (!self || FFocusLinewidth <= 0) return;
  const int32_t slide = CalcSlideIndex(X, Y);
  // Work is done only when the cursor enters another slide or leaves one; 0 means no slide.
  if (slide == FFocusedSlide) return;
  ResetLastHiLite();
  if (slide != 0) HiLite(slide);
  FFocusedSlide = slide;
  if (OnFocusChange) OnFocusChange(this);
}

void TThumbnails::ClickSelect(int32_t Slide, TShiftState Shift) {
  if (FSlideSelectMode == ssmDisabled) return;
  // Ctrl and Shift count only in ssmMultiple; Shift also needs an earlier click as its anchor.
  const bool ctrl = FSlideSelectMode == ssmMultiple && HasShift(Shift, ssCtrl);
  const bool shift = FSlideSelectMode == ssmMultiple && HasShift(Shift, ssShift) && FLastClicked != 0;
  // Example: after a click on 3, Shift+click on 7 selects 3 ... 7. FLastClicked stays 3, so a
  // later Shift+click on 5 selects 3 ... 5.
  if (shift && Slide != 0) {
    // From the last clicked slide to this one (added to the selection with Ctrl).
    if (!ctrl) FSelection->Clear();
    for (int64_t s = std::min(FLastClicked, Slide); s <= std::max(FLastClicked, Slide); ++s)
      if (s >= FMin && s <= FMax) FSelection->SetBit(static_cast<int32_t>(s - FMin), true);
  } else if (ctrl) {
    // Ctrl+click toggles one slide and makes it the anchor; on empty space nothing changes.
    if (Slide != 0) {
      FSelection->SetBit(Slide - FMin, !SlideSelected(Slide));
      FLastClicked = Slide;
    }
  } else {
    // A plain click selects only that slide; a click on empty space clears both the selection and
    // the anchor.
    FSelection->Clear();
    if (Slide != 0) FSelection->SetBit(Slide - FMin, true);
    FLastClicked = Slide;
  }
  Repaint();
}

void TThumbnails::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // Only left-button releases inside the client area select anything.
  if (!self || Button != mbLeft || !PointInRect(ClientRect(), X, Y)) return;
  const int32_t slide = CalcSlideIndex(X, Y);
  ClickSelect(slide, Shift);
  // Checked again because the repaint in ClickSelect runs image handlers, which may free the
  // control.
  if (self && OnImageClick) OnImageClick(this, X, Y, slide);
}

void TThumbnails::DblClick() {
  const TControlRef self(this);
  TGraphicControl::DblClick();
  if (!self || !OnImageDblClick) return;
  // DblClick carries no coordinates, so the cursor position is read and converted to client
  // coordinates.
  const TPoint p = ScreenToClient(CursorPos());
  OnImageDblClick(this, p.X, p.Y, CalcSlideIndex(p.X, p.Y));
}

bool TThumbnails::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (TGraphicControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // Each notch of 120 moves by one row's worth of slides; a positive delta scrolls towards lower
  // slide numbers. SetFirstThumbIdx re-aligns the result, and the event always counts as handled.
  const double rows = -static_cast<double>(WheelDelta) / 120.0;
  SetFirstThumbIdx(FFirstThumbIdx + rows * FNumSlidesHoriz);
  return true;
}

// ------------------------------------------------------------ assignment

void TThumbnails::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TThumbnails*>(&Source);
  if (!other) {
    TGraphicControl::Assign(Source);
    return;
  }
  FFrameStyle = other->FFrameStyle;
  FOuterFrameStyle = other->FOuterFrameStyle;
  FInnerFrameStyle = other->FInnerFrameStyle;
  FColorBackGnd = other->FColorBackGnd;
  FGray = other->FGray;
  FLight = other->FLight;
  FColorScheme = other->FColorScheme;
  // The other control's range is taken over, but the selection bits kept are this control's own,
  // for the slides in both ranges.
  ResizeSelection(other->FMin, other->FMax);
  FNumSlidesHoriz = other->FNumSlidesHoriz;
  FNumSlidesVert = other->FNumSlidesVert;
  // Copied as stored, without re-alignment through SetFirstThumbIdx.
  FFirstThumbIdx = other->FFirstThumbIdx;
  FSlideSize = other->FSlideSize;
  FSlideDistance = other->FSlideDistance;
  FSlideMargin = other->FSlideMargin;
  OnImageRequest = other->OnImageRequest;
  OnImageClick = other->OnImageClick;
  OnImageDblClick = other->OnImageDblClick;
  OnFocusChange = other->OnFocusChange;
  OnFirstImageRequest = other->OnFirstImageRequest;
  OnLastImageRequest = other->OnLastImageRequest;
  FAntiAlias = other->FAntiAlias;
  FColorCover = other->FColorCover;
  FColorSelected = other->FColorSelected;
  FColorFocus = other->FColorFocus;
  FFocusedSlide = other->FFocusedSlide;
  FFocusLinewidth = other->FFocusLinewidth;
  Changed();
}

void TThumbnails::AssignTo(TPersistent& Dest) const {
  // Copying into another TThumbnails is done by the target's Assign.
  if (auto* other = dynamic_cast<TThumbnails*>(&Dest)) {
    other->Assign(*this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace vexa
