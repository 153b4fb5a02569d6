/*
 * Draws a grid of chart marks on a graphic control, finds the mark nearest the pointer, highlights
 * it straight on the control's canvas and selects it on a left release or double click. Every
 * position comes from MarkCenter, which places a mark by counting the visible marks numbered below
 * it; NearestMark, the full picture and the single-cell redraws all use it. Paint and DrawMarks
 * draw everything through DrawPicture, while HiLite and ResetLastHiLite redraw single cells
 * through DrawPlainCell and then report the change with ShowDrawn. FLastHiLite is the state shared
 * by the mouse handlers and the highlight: each new highlight first restores the cell it names.
 */
#include "controls/Vexa_marksel.h"

#include <algorithm>
#include <cstdlib>

#include "fundora/Vexa_vexadraw.h"
#include "platform/ui/Vexa_forms.h"

namespace vexa {

namespace {

/// Canvas coordinates stay well inside int32, so the drawing routines'
/// own offsets cannot overflow.
int32_t ToCanvas(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, -(int64_t{1} << 30), int64_t{1} << 30)); }

// Each corner is clamped on its own, so a cell far off the control becomes a rectangle pinned at
// the limit instead of wrapping.
TRect CanvasRect(int64_t L, int64_t T, int64_t R, int64_t B) { return Rect(ToCanvas(L), ToCanvas(T), ToCanvas(R), ToCanvas(B)); }

/// Drawing outside Paint changes only the form's surface: the screen is told.
void ShowDrawn(TControl& Control) {
  // Only a control on a visible form reports anything, and it reports just its own rectangle on
  // that form.
  if (TForm* form = GetParentForm(&Control); form && form->Visible()) Backend().FormPainted(*form, Control.FormRect());
}

/// Distances at or beyond this never win (mark 0 is taken then).
constexpr int64_t kFarAway = 10000000000;
// A point more than kFarAxis away on either axis is skipped before squaring; such a mark's squared
// distance is at least 10^10, so it could not have beaten the starting best anyway.
constexpr int64_t kFarAxis = 100000;  // kFarAway = kFarAxis^2

}  // namespace

TMarkSel::TMarkSel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Mark 0 is set visible here and no setter below touches index 0, so it stays visible;
  // NearestMark's fallback to mark 0 relies on that.
  FVisible.fill(true);
  SetBounds(0, 0, 236, 178);
}

// ------------------------------------------------------------ properties

void TMarkSel::SetNrOfColumns(int32_t Value) {
  // Counts outside 1 ... 51 are ignored without a message; SetLook repaints only when the value
  // really changes.
  if (Value < 1 || Value > 51) return;
  SetLook(FNrOfColumns, Value);
}

void TMarkSel::SetNrOfRows(int32_t Value) {
  if (Value < 1 || Value > 51) return;
  SetLook(FNrOfRows, Value);
}

void TMarkSel::SetSelected(int32_t Value) {
  // The selected mark is not checked for visibility: a hidden selected mark gets no cell, because
  // MarkCenter fails for it.
  if (Value < -1 || Value >= MarkSelMarkCount) return;
  SetLook(FSelected, Value);
}

// Unlike the SetLook setters, this repaints even when the value is unchanged.
void TMarkSel::SetShowZeroAsCross(bool Value) {
  FShowZeroAsCross = Value;
  Invalidate();
}

bool TMarkSel::MarkVisible(int32_t Index) const {
  // Both out-of-range directions read index 0, so they report mark 0's visibility, which is always
  // true.
  if (Index < 0 || Index >= MarkSelMarkCount) Index = 0;
  return FVisible[static_cast<size_t>(Index)];
}

void TMarkSel::SetMarkVisible(int32_t Index, bool Value) {
  // Index 0 is refused, which keeps mark 0 visible.
  if (Index < 1 || Index >= MarkSelMarkCount) return;
  FVisible[static_cast<size_t>(Index)] = Value;
  Invalidate();
}

void TMarkSel::ShowAllMarks() {
  // The fill starts at begin() + 1, so mark 0 is left alone, as in HideAllMarks.
  std::fill(FVisible.begin() + 1, FVisible.end(), true);
  Invalidate();
}

void TMarkSel::HideAllMarks() {
  std::fill(FVisible.begin() + 1, FVisible.end(), false);
  Invalidate();
}

// ------------------------------------------------------------ layout

int64_t TMarkSel::CellWidth() const { return (int64_t{Width()} - 4) / FNrOfColumns; }
// The 4 pixels are taken off before dividing, and the division truncates. With the defaults, (236
// - 4) / 8 = 29 and (178 - 4) / 6 = 29. A control narrower than 4 pixels gives a negative
// distance.
int64_t TMarkSel::CellHeight() const { return (int64_t{Height()} - 4) / FNrOfRows; }

bool TMarkSel::MarkCenter(int32_t Mark, int64_t& X, int64_t& Y) const {
  if (Mark < 0 || Mark >= MarkSelMarkCount || !FVisible[static_cast<size_t>(Mark)]) return false;
  // k counts the visible marks numbered below Mark, so hidden marks leave no gaps. With mark 3
  // hidden, mark 5 gets k = 4 and, at dh = 29 with 8 columns, X = 14 + 29 * 4 = 130, Y = 14.
  const int64_t k = std::count(FVisible.begin(), FVisible.begin() + Mark, true);
  const int64_t dh = CellWidth(), dv = CellHeight();
  X = dh / 2 + dh * (k % FNrOfColumns);
  // Rows are not bounded: with 8 x 6 cells the mark at k = 48 gets row 6 and Y = 14 + 174 = 188,
  // below a 178-pixel control.
  Y = dv / 2 + dv * (k / FNrOfColumns);
  return true;
}

int32_t TMarkSel::NearestMark(int32_t X, int32_t Y) const {
  // Starting from mark 0 and kFarAway means mark 0 is returned whenever no mark is strictly nearer
  // than 10^10.
  int32_t nearest = 0;
  int64_t best = kFarAway;
  for (int32_t mark = 0; mark < MarkSelMarkCount; ++mark) {
    int64_t cx = 0, cy = 0;
    if (!MarkCenter(mark, cx, cy)) continue;
    // Only marks the user can see count (mark 0 always does).
    if (mark != 0 && (cx < 0 || cx >= Width() || cy < 0 || cy >= Height())) continue;
    const int64_t dx = X - cx, dy = Y - cy;
    if (std::abs(dx) > kFarAxis || std::abs(dy) > kFarAxis) continue;
    const int64_t distance = dx * dx + dy * dy;
    // The strict comparison keeps the first mark found on equal distances, and marks are scanned
    // upward, so the lower number wins a tie.
    if (distance < best) {
      best = distance;
      nearest = mark;
    }
  }
  return nearest;
}

// ------------------------------------------------------------ drawing

TMarkSel::TPalette TMarkSel::Palette() const {
  if (Enabled()) return {FColorSelFG, FColorMarks, FColorBackGnd, FColorSelBG};
  // A disabled selector ignores every configured colour and uses this fixed set, in the TPalette
  // field order.
  return {clGray, clGray, clSilver, 0xDEDEDE};
}

void TMarkSel::DrawSymbol(TCanvas& Canvas, int32_t Mark, int64_t X, int64_t Y, TColor Color) const {
  if (Mark != 0) {
    // Numbered symbols are drawn at the centre plus (2, 2), matching the +3 offset of the cell
    // rectangles.
    DrawMarkOnCanvas(Canvas, Mark, ToCanvas(X + 2), ToCanvas(Y + 2), Color);
    return;
  }
  // Mark 0 is always visible and counted first, so it always sits in the first cell; the cross
  // uses that cell's fixed corners and not X and Y.
  if (!FShowZeroAsCross) return;
  const int64_t dh = CellWidth(), dv = CellHeight();
  Canvas.Pen().SetColor(Color);
  Canvas.MoveTo(4, 4);
  Canvas.LineTo(ToCanvas(dh + 1), ToCanvas(dv + 1));
  Canvas.MoveTo(4, ToCanvas(dv));
  Canvas.LineTo(ToCanvas(dh + 1), 3);
}

void TMarkSel::DrawPicture(TCanvas& Canvas) {
  const TPalette p = Palette();
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetMode(pmCopy);
  Canvas.Pen().SetWidth(1);
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(p.Back);
  // The order matters: background first, then the selected cell, then the symbols on top, and the
  // frame last so it covers the cell edges at the border.
  Canvas.FillRect(Rect(0, 0, Width(), Height()));
  const int64_t hh = CellWidth() / 2, hv = CellHeight() / 2;
  int64_t x = 0, y = 0;
  if (MarkCenter(FSelected, x, y)) {
    Canvas.Pen().SetColor(p.SelFG);
    Canvas.Brush().SetColor(p.SelBG);
    Canvas.Rectangle(CanvasRect(x - hh + 3, y - hv + 3, x + hh + 3, y + hv + 3));
  }
  for (int32_t mark = 0; mark < MarkSelMarkCount; ++mark)
    if (MarkCenter(mark, x, y)) DrawSymbol(Canvas, mark, x, y, mark == FSelected ? p.SelFG : p.Marks);
  DrawFrame(Canvas, FFrameStyle, CanvasRect(0, 0, int64_t{Width()} - 1, int64_t{Height()} - 1), 0xFFFFFF, 0xC0C0C0,
            0x808080, clBlack, p.Marks);
}

void TMarkSel::DrawMarks(TBitmap& Bitmap) {
  // The bitmap takes the control's size, so the picture is the same one Paint draws on screen.
  Bitmap.SetSize(Width(), Height());
  DrawPicture(Bitmap.Canvas());
}

void TMarkSel::Paint() {
  // Straight on the control's canvas: the form's surface is off-screen already.
  DrawPicture(Canvas());
  if (OnPaint) OnPaint(this);
}

// Redraws one cell as DrawPicture leaves it: an outlined selection cell, or a plain background
// fill with no outline.
void TMarkSel::DrawPlainCell(TCanvas& Canvas, int32_t Mark, const TPalette& P) {
  int64_t x = 0, y = 0;
  if (!MarkCenter(Mark, x, y)) return;
  const int64_t hh = CellWidth() / 2, hv = CellHeight() / 2;
  const TRect cell = CanvasRect(x - hh + 3, y - hv + 3, x + hh + 3, y + hv + 3);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetMode(pmCopy);
  Canvas.Brush().SetStyle(bsSolid);
  if (Mark == FSelected) {
    Canvas.Pen().SetColor(P.SelFG);
    Canvas.Brush().SetColor(P.SelBG);
    Canvas.Rectangle(cell);
  } else {
    Canvas.Brush().SetColor(P.Back);
    Canvas.FillRect(cell);
  }
  DrawSymbol(Canvas, Mark, x, y, Mark == FSelected ? P.SelFG : P.Marks);
}

void TMarkSel::HiLite(int32_t Mark) {
  int64_t x = 0, y = 0;
  // A hidden or out-of-range mark returns before the previous highlight is touched, so that
  // highlight stays on screen.
  if (!MarkCenter(Mark, x, y)) return;
  TCanvas& canvas = Canvas();
  // The previous highlight is restored first; DrawPlainCell returns at once for -1 or a mark that
  // has since been hidden.
  DrawPlainCell(canvas, FLastHiLite, Palette());
  const int64_t hh = CellWidth() / 2, hv = CellHeight() / 2;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColorHiLiteBG);
  // The fill stays one pixel inside the cell on each side, so a selected cell keeps its outline
  // under the highlight.
  canvas.FillRect(CanvasRect(x - hh + 4, y - hv + 4, x + hh + 2, y + hv + 2));
  DrawSymbol(canvas, Mark, x, y, FColorHiLiteSymbol);
  FLastHiLite = Mark;
  ShowDrawn(*this);
}

void TMarkSel::ResetLastHiLite() {
  DrawPlainCell(Canvas(), FLastHiLite, Palette());
  // NearestMark never returns -1, so the next MouseMove always sees a change and highlights again.
  FLastHiLite = -1;
  ShowDrawn(*this);
}

// ------------------------------------------------------------ mouse

void TMarkSel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // DblClick receives no coordinates, so the press point is kept for it here.
  FLastMouse = Point(X, Y);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TMarkSel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  FLastMouse = Point(X, Y);
  // self is tested after the inherited call, which may run application handlers; the method goes
  // no further when the test fails.
  const TControlRef self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self) return;
  const int32_t nearest = NearestMark(X, Y);
  if (nearest != FLastHiLite) HiLite(nearest);
}

void TMarkSel::Choose(int32_t X, int32_t Y, const TMarkClickEvent& Event) {
  const int32_t mark = NearestMark(X, Y);
  // NearestMark only returns 0 ... 51, so the value is stored directly; the Repaint below shows
  // it.
  FSelected = mark;
  const TControlRef self(this);
  if (Event) Event(this, X, Y, mark);
  if (!self) return;
  // The full repaint wipes the highlight, so the chosen mark is highlighted again afterwards.
  Repaint();
  HiLite(mark);
}

void TMarkSel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TControlRef self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  // Only a release inside the client area selects a mark; releasing outside after dragging off
  // selects nothing.
  if (X >= 0 && X < Width() && Y >= 0 && Y < Height()) Choose(X, Y, OnMarkClick);
}

void TMarkSel::DblClick() {
  const TControlRef self(this);
  TGraphicControl::DblClick();
  // FLastMouse holds the last press or move position, which stands for the double click's point.
  if (self) Choose(FLastMouse.X, FLastMouse.Y, OnMarkDblClick);
}

void TMarkSel::EnabledChanged() { Invalidate(); }

}  // namespace vexa
