/*
 * Draws text as a dot-matrix display. Each character is a bit grid of up to 32 columns by 32 rows,
 * taken either from the built-in table or from rendering the control's font, and each set bit is
 * painted as a square of FDotSize pixels on a DotStep grid. Paint fills the background, lays gap
 * lines aligned to the text origin, draws the text through PaintString64 and PaintChar64, and
 * draws the frame last. A timer on a private message window drives ScrollStep, which moves the
 * 64-bit scroll offsets and wraps them when ScrollLoop is on. Positions stay 64-bit internally and
 * are saturated only at the 32-bit entry points.
 */
#include "controls/Vexa_RasterLab.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>

#include "controls/internal/Vexa_paintkit.h"
#include "foundation/Vexa_errors.h"
#include "platform/Vexa_strutils.h"
#include "platform/graphics/Vexa_bitmap.h"

namespace vexa {

namespace {

// The same id is passed to SetTimer and KillTimer and checked against WParam in TimerMessage, so
// all three must agree.
constexpr uintptr_t kTimerId = 1;

// The built-in font: per code 32 ... 255 first column, last column, 12 rows.
constexpr uint8_t kBuiltInFont[224][14] = {
#include "controls/Vexa_RasterLab_font.inc"
};

// Clamps instead of truncating, so 3000000000 becomes 2147483647 rather than a negative number.
int32_t Saturate(int64_t X) {
  return static_cast<int32_t>(std::clamp<int64_t>(X, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

/// X + Y without leaving the 64-bit range.
int64_t AddSat(int64_t X, int64_t Y) {
  // Overflow can only happen when both operands have the same sign, so the sign of Y picks the
  // bound: INT64_MAX + 5 gives INT64_MAX.
  int64_t r = 0;
  if (__builtin_add_overflow(X, Y, &r)) return Y > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

/// Fills [X0, X1) x [Y0, Y1), cut to the canvas's clip rectangle.
void FillClipped(TCanvas& Canvas, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
  // Cutting to the clip rectangle first brings the values inside its 32-bit coordinates, so the
  // casts below cannot wrap even for far-off 64-bit positions.
  const TRect clip = Canvas.ClipRect();
  X0 = std::max<int64_t>(X0, clip.Left);
  Y0 = std::max<int64_t>(Y0, clip.Top);
  X1 = std::min<int64_t>(X1, clip.Right);
  Y1 = std::min<int64_t>(Y1, clip.Bottom);
  if (X0 >= X1 || Y0 >= Y1) return;
  Canvas.FillRect(Rect(static_cast<int32_t>(X0), static_cast<int32_t>(Y0), static_cast<int32_t>(X1),
                       static_cast<int32_t>(Y1)));
}

/// Floor modulo (M > 0).
int64_t FloorMod(int64_t X, int64_t M) {
  // Unlike %, the result is never negative: FloorMod(-3, 5) gives 2. Paint relies on this for text
  // origins left of or above the control.
  const int64_t r = X % M;
  return r < 0 ? r + M : r;
}

/// The columns and rows a glyph is drawn with, within the limits of a record.
struct TGlyphSpan {
  int32_t First = 0;
  int32_t Last = -1;  ///< Last < First: no columns
  // Points into the BitData of the matrix passed to GlyphSpan, so a span must not outlive that
  // matrix.
  const std::array<uint32_t, 32>* Rows = nullptr;
};

// Codes above 255 are drawn as '?'. In fixed mode the columns run from 0 to FontWidth-1, with the
// width clamped to 0...32; a width of 0 yields no columns. In proportional mode a glyph without
// dots gets columns 0 to FontWidth/2, so a width of 7 gives columns 0...3. The cap at 31 keeps the
// shifts by k in PaintChar64 below 32.
TGlyphSpan GlyphSpan(const TRDCharMatrix& M, uint32_t Code, bool Proportional) {
  const size_t c = Code > 255 ? size_t{'?'} : size_t{Code};
  const int32_t fontWidth = std::clamp(M.FontWidth, 0, 32);
  TGlyphSpan span;
  span.Rows = &M.BitData[c];
  if (!Proportional) {
    span.First = 0;
    span.Last = fontWidth - 1;
    return span;
  }
  int32_t first = M.LeftMostBit[c];
  int32_t last = M.RightMostBit[c];
  if (first > last) {  // no dots: a blank
    first = 0;
    last = fontWidth / 2;
  }
  span.First = std::min(first, 31);
  span.Last = std::min(last, 31);
  return span;
}

// Codes 0x80...0xFF become two bytes: 0xE9 gives 0xC3 0xA9. Callers in this file pass only
// 32...255.
std::string CodeToUtf8(uint32_t Code) {
  std::string s;
  if (Code < 0x80) {
    s += static_cast<char>(Code);
  } else {
    s += static_cast<char>(0xC0 | (Code >> 6));
    s += static_cast<char>(0x80 | (Code & 0x3F));
  }
  return s;
}

}  // namespace

// Each table record holds the first column, the last column and 12 row masks for codes 32...255.
TRDCharMatrix BuiltInRasterFont() {
  TRDCharMatrix m;
  m.FontWidth = 7;
  m.FontHeight = 12;
  for (size_t i = 0; i < 224; ++i) {
    const size_t c = i + 32;
    m.LeftMostBit[c] = kBuiltInFont[i][0];
    m.RightMostBit[c] = kBuiltInFont[i][1];
    for (size_t r = 0; r < 12; ++r) m.BitData[c][r] = kBuiltInFont[i][2 + r];
  }
  return m;
}

// An empty name, or "default" in any letter case, selects the built-in table. Otherwise each code
// 32...255 is rendered at the top-left of a 65 x 65 cell, and only its upper-left 32 x 32 pixels
// are read; bit j of a row mask is pixel column j.
TRDCharMatrix TRasterLab::CreateBitFont(const TFont& Font) {
  if (Font.Name().empty() || LowerCase(Font.Name()) == "default") return BuiltInRasterFont();
  TRDCharMatrix m;
  TBitmap cell;
  cell.SetSize(65, 65);
  TCanvas& canvas = cell.Canvas();
  canvas.Font().Assign(Font);
  // The dots are the pixels that are not white, whatever the font's colour.
  canvas.Font().SetColor(clBlack);
  // Rotated text would fall outside the 32 x 32 window that is read back.
  canvas.Font().SetOrientation(0);
  for (uint32_t c = 32; c <= 255; ++c) {
    // The cell is cleared to white for every code, and the text is drawn with a clear brush, so
    // only glyph pixels differ from white.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 65, 65));
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, CodeToUtf8(c));
    // The start values 31 and 0 are left in place for a glyph without dots, which then reads as
    // first > last (blank).
    int32_t first = 31;
    int32_t last = 0;
    bool any = false;
    for (int32_t i = 0; i < 32; ++i) {
      const uint32_t* line = cell.ScanLine(i);
      uint32_t bits = 0;
      for (int32_t j = 0; j < 32; ++j)
        if (PixelToColor(line[j]) != clWhite) bits |= uint32_t{1} << j;
      m.BitData[c][static_cast<size_t>(i)] = bits;
      if (bits == 0) continue;
      any = true;
      m.FontHeight = std::max(m.FontHeight, i + 1);
      // Because bit j is column j, the lowest set bit is the leftmost dot and the highest set bit
      // is the rightmost.
      first = std::min(first, __builtin_ctz(bits));
      last = std::max(last, 31 - __builtin_clz(bits));
    }
    m.LeftMostBit[c] = static_cast<uint8_t>(first);
    m.RightMostBit[c] = static_cast<uint8_t>(last);
    // FontWidth is the widest dot span of any glyph. FontHeight is the lowest row holding a dot,
    // plus one.
    if (any) m.FontWidth = std::max(m.FontWidth, last - first + 1);
  }
  // The space and every glyph without dots (a no-break space, codes the
  // font lacks) take half the widest character.
  for (uint32_t c = 32; c <= 255; ++c) {
    // For example, when the widest glyph is 9 columns, the space and the blank glyphs get columns
    // 0...4.
    if (c != ' ' && m.LeftMostBit[c] <= m.RightMostBit[c]) continue;
    bool empty = true;
    for (const uint32_t row : m.BitData[c]) empty = empty && row == 0;
    if (!empty && c != ' ') continue;
    m.LeftMostBit[c] = 0;
    m.RightMostBit[c] = static_cast<uint8_t>(m.FontWidth / 2);
  }
  return m;
}

// csOpaque is set because Paint fills the whole client rectangle. The message window allocated
// here is released in the destructor. "default" is the font name that CreateBitFont maps to the
// built-in table.
TRasterLab::TRasterLab(TComponent* AOwner) : TGraphicControl(AOwner), FCharMatrix(BuiltInRasterFont()) {
  SetControlStyle(ControlStyle() | ControlStyleBit(csOpaque));
  FTimerWnd = AllocateHWnd([this](TMessage& Message) { TimerMessage(Message); });
  Font().SetName("default");
  Font().SetSize(8);
  SetText("Text");
  SetBounds(0, 0, 400, 68);
}

TRasterLab::~TRasterLab() { DeallocateHWnd(FTimerWnd); }

// ---------------------------------------------------------------- measuring

int32_t TRasterLab::FrameWidth() const {
  // Used only for centring and auto height: 1 for the single-line styles, 2 for embossed and
  // engraved, 0 otherwise.
  switch (FFrameStyle) {
    case fsSimple:
    case fsLowered:
    case fsRaised: return 1;
    case fsEmbossed:
    case fsEngraved: return 2;
    default: return 0;
  }
}

int32_t TRasterLab::EffectiveFontHeight() const { return std::clamp(FCharMatrix.FontHeight, 0, 32); }

// Each character takes its columns plus one gap column, in steps. In fixed mode, with step 3 and
// FontWidth 7, that is 3 * 8 = 24 per character, so "abc" is 72. This matches the advance of width
// + step in PaintString64.
int64_t TRasterLab::TextBitLength64(const std::string& AText) const {
  const int64_t step = DotStep();
  int64_t total = 0;
  const int64_t fixed = step * (int64_t{std::clamp(FCharMatrix.FontWidth, 0, 32)} + 1);
  for (const uint32_t code : DecodeUtf8(AText)) {
    if (!FProportional) {
      total += fixed;
      continue;
    }
    const TGlyphSpan span = GlyphSpan(FCharMatrix, code, true);
    total += step * (int64_t{span.Last} - span.First + 2);
  }
  return total;
}

// Text too long for 32 bits reports INT32_MAX instead of wrapping.
int32_t TRasterLab::CalcTextBitLength(const std::string& AText) const { return Saturate(TextBitLength64(AText)); }

// ---------------------------------------------------------------- drawing

int64_t TRasterLab::PaintChar64(TCanvas& Canvas, int64_t X, int64_t Y, uint32_t Code, bool Draw) {
  const int64_t step = DotStep();
  const TGlyphSpan span = GlyphSpan(FCharMatrix, Code, FProportional);
  const int64_t columns = std::max<int64_t>(0, int64_t{span.Last} - span.First + 1);
  const int64_t width = columns * step;
  if (!Draw || columns == 0) return width;
  const TRect clip = Canvas.ClipRect();
  // Clamped to 32 so that the row index stays inside the 32-entry row array.
  const int64_t rows = EffectiveFontHeight();
  // Wholly outside the visible part: measured only.
  if (X >= clip.Right || X + width <= clip.Left || Y >= clip.Bottom || Y + rows * step <= clip.Top) return width;
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(FColorDotOn);
  for (int64_t r = 0; r < rows; ++r) {
    const uint32_t bits = (*span.Rows)[static_cast<size_t>(r)];
    if (bits == 0) continue;
    const int64_t y = Y + r * step;
    if (y >= clip.Bottom || y + FDotSize <= clip.Top) continue;
    for (int32_t k = span.First; k <= span.Last; ++k) {
      if ((bits & (uint32_t{1} << k)) == 0) continue;
      const int64_t x = X + (k - span.First) * step;
      // One-pixel dots use SetPixels; the bottom edge was already excluded by the row test above.
      if (FDotSize == 1) {
        if (x >= clip.Left && x < clip.Right && y >= clip.Top)
          Canvas.SetPixels(static_cast<int32_t>(x), static_cast<int32_t>(y), FColorDotOn);
      } else {
        FillClipped(Canvas, x, y, x + FDotSize, y + FDotSize);
      }
    }
  }
  return width;
}

// Always draws; the returned width is saturated.
int32_t TRasterLab::PaintChar(TCanvas& Canvas, int32_t X, int32_t Y, uint32_t Code) {
  return Saturate(PaintChar64(Canvas, X, Y, Code, true));
}

// Advances by each glyph's width plus one step, saturating. In rdbmOn mode, stripe fills the gap
// column before the text and after each character with the background colour. Glyphs that start at
// or past the clip's right edge are measured but not drawn. The result is the total advance plus
// one. Two glyphs of width 21 at step 3 advance 48 and return 49, the same as ScrollStep's length.
int64_t TRasterLab::PaintString64(TCanvas& Canvas, int64_t X, int64_t Y, const std::string& AText) {
  const int64_t step = DotStep();
  const int64_t start = X;
  const TRect clip = Canvas.ClipRect();
  const auto stripe = [&](int64_t At) {
    if (FCharBlockMode != rdbmOn) return;
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(FColorLabBakG);
    FillClipped(Canvas, At - step, clip.Top, At, clip.Bottom);
  };
  stripe(X);
  for (const uint32_t code : DecodeUtf8(AText)) {
    const int64_t width = PaintChar64(Canvas, X, Y, code, X < clip.Right);
    X = AddSat(X, width + step);
    // Gap stripes stop once the gap starts beyond the visible area.
    if (X - step < clip.Right) stripe(X);
  }
  return X - start + 1;
}

void TRasterLab::PaintString(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& AText,
                             int32_t& TextLength) {
  TextLength = Saturate(PaintString64(Canvas, X, Y, AText));
}

// fsSimple draws one gray rectangle. Lowered and raised draw dark and light edges on opposite
// sides inside a gray rectangle. Embossed and engraved draw two rectangles offset by one pixel,
// with gray and light swapped.
void TRasterLab::DrawFrame(TCanvas& Canvas, int32_t W, int32_t H) {
  // Lines end one pixel before their end point.
  const auto line = [&](TColor Color, std::initializer_list<TPoint> Points) {
    Canvas.Pen().SetColor(Color);
    auto it = Points.begin();
    Canvas.MoveTo(it->X, it->Y);
    for (++it; it != Points.end(); ++it) Canvas.LineTo(it->X, it->Y);
  };
  const auto closed = [&](TColor Color, int32_t L, int32_t T, int32_t R, int32_t B) {
    line(Color, {Point(L, T), Point(R, T), Point(R, B), Point(L, B), Point(L, T)});
  };
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetMode(pmCopy);
  switch (FFrameStyle) {
    case fsSimple:
      closed(FGray, 0, 0, W - 1, H - 1);
      break;
    case fsLowered:
      line(FBlack, {Point(1, H - 3), Point(1, 1), Point(W - 2, 1)});
      line(FLight, {Point(2, H - 1), Point(W - 1, H - 1), Point(W - 1, 0)});
      closed(FGray, 0, 0, W - 2, H - 2);
      break;
    case fsRaised:
      line(FLight, {Point(1, H - 3), Point(1, 1), Point(W - 2, 1)});
      line(FBlack, {Point(0, H - 1), Point(W - 1, H - 1), Point(W - 1, 0)});
      closed(FGray, 0, 0, W - 2, H - 2);
      break;
    case fsEmbossed:
      closed(FGray, 1, 1, W - 1, H - 1);
      closed(FLight, 0, 0, W - 2, H - 2);
      break;
    case fsEngraved:
      closed(FLight, 1, 1, W - 1, H - 1);
      closed(FGray, 0, 0, W - 2, H - 2);
      break;
    default:
      break;
  }
}

// The order matters. The whole area is first filled with the background, which shows where the
// frame leaves pixels out. The interior then takes the dot-off colour in block mode. Gap lines are
// painted in the background colour, so the dot-off colour remains only in the dot cells. The text
// follows, and the frame goes on top.
void TRasterLab::Paint() {
  const int32_t w = Width();
  const int32_t h = Height();
  if (w <= 0 || h <= 0) return;
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  // Pixels the frame leaves out show the background.
  canvas.Brush().SetColor(FColorLabBakG);
  canvas.FillRect(Rect(0, 0, w, h));
  const bool block = FCharBlockMode != rdbmOff;
  canvas.Brush().SetColor(block ? FColorDotOff : FColorLabBakG);
  canvas.FillRect(FFrameStyle == fsNone ? Rect(0, 0, w, h) : Rect(1, 1, w - 1, h - 1));
  const int64_t originX = int64_t{FPosX} + FScrollX;
  const int64_t originY = int64_t{FPosY} + FScrollY;
  // Example: step 4, spacing 1, originY 10. oy is 2, so lines fall at y = 1, 5, 9, 13 and the text
  // row at 10 sits in the cell 10...12. h / step + 2 lines are drawn so that the partial cells at
  // both edges are covered.
  if (block && FDotSpacing > 0) {
    // Gap lines between the dot positions, aligned to the text origin.
    const int64_t step = DotStep();
    const int64_t oy = FloorMod(originY, step);
    const int64_t ox = FloorMod(originX, step);
    canvas.Brush().SetColor(FColorLabBakG);
    for (int64_t c = 0; c <= h / step + 1; ++c) {
      const int64_t y = oy + c * step - FDotSpacing;
      FillClipped(canvas, 0, y, w, y + FDotSpacing);
    }
    for (int64_t d = 0; d <= w / step + 1; ++d) {
      const int64_t x = ox + d * step - FDotSpacing;
      FillClipped(canvas, x, 0, x + FDotSpacing, h);
    }
  }
  PaintString64(canvas, originX, originY, Text());
  DrawFrame(canvas, w, h);
  canvas.Brush().SetStyle(bsSolid);
}

// ---------------------------------------------------------------- centring

void TRasterLab::ApplyAutoCenter() {
  // PosX = (Width - text length) / 2 + FrameWidth + 1. With width 400, length 120 and frame 1,
  // this gives 142. The result is negative when the text is wider than the control.
  if (!FAutoCenter) return;
  FPosX = Saturate((int64_t{Width()} - TextBitLength64(Text())) / 2 + FrameWidth() + 1);
}

void TRasterLab::ApplyAutoHeight() {
  // Height = FrameWidth + step * font rows. With frame 1, step 4 and 12 rows, this gives 49.
  if (!FAutoHeight) return;
  SetHeight(FrameWidth() + DotStep() * EffectiveFontHeight());
}

void TRasterLab::SetAutoCenter(bool Value) {
  if (Value == FAutoCenter) return;
  FAutoCenter = Value;
  // Switching off sets PosX to 1; the earlier position is not restored.
  if (Value)
    ApplyAutoCenter();
  else
    FPosX = 1;
  Invalidate();
}

void TRasterLab::SetAutoHeight(bool Value) {
  if (Value == FAutoHeight) return;
  FAutoHeight = Value;
  ApplyAutoHeight();
  Invalidate();
}

// ---------------------------------------------------------------- properties

#define VEXA_RASTERLAB_SETTER(Name, Type, Field) \
  void TRasterLab::Set##Name(Type Value) {       \
    if (Field == Value) return;                  \
    Field = Value;                               \
    Invalidate();                                \
  }

// An equal value returns without a repaint.
VEXA_RASTERLAB_SETTER(CharBlockMode, TRDBlockMode, FCharBlockMode)
VEXA_RASTERLAB_SETTER(ColorDotOff, TColor, FColorDotOff)
VEXA_RASTERLAB_SETTER(ColorDotOn, TColor, FColorDotOn)
VEXA_RASTERLAB_SETTER(ColorLabBakG, TColor, FColorLabBakG)
VEXA_RASTERLAB_SETTER(FrameStyle, TFrameStyle, FFrameStyle)
VEXA_RASTERLAB_SETTER(PosX, int32_t, FPosX)
VEXA_RASTERLAB_SETTER(PosY, int32_t, FPosY)
VEXA_RASTERLAB_SETTER(Proportional, bool, FProportional)
VEXA_RASTERLAB_SETTER(ScrollLoop, bool, FScrollLoop)

#undef VEXA_RASTERLAB_SETTER

void TRasterLab::SetColorScheme(TColorScheme Value) {
  // Only the gray and light colours depend on the scheme; FBlack stays as it is.
  FColorScheme = Value;
  if (Value == csFixedGray) {
    FGray = clGray;
    FLight = clWhite;
  } else {
    FGray = clBtnShadow;
    FLight = clBtnHighlight;
  }
  Invalidate();
}

void TRasterLab::SetDotSize(int32_t Value) {
  // The dot geometry feeds auto height and centring, so both are reapplied.
  Value = std::clamp(Value, 1, 32);
  if (Value == FDotSize) return;
  FDotSize = Value;
  ApplyAutoHeight();
  ApplyAutoCenter();
  Invalidate();
}

void TRasterLab::SetDotSpacing(int32_t Value) {
  // A spacing of 0 disables the gap lines in Paint.
  Value = std::clamp(Value, 0, 3);
  if (Value == FDotSpacing) return;
  FDotSpacing = Value;
  ApplyAutoHeight();
  ApplyAutoCenter();
  Invalidate();
}

// Unlike the font path, this does not reapply auto height or centring.
void TRasterLab::SetCharMatrix(const TRDCharMatrix& Value) {
  FCharMatrix = Value;
  Invalidate();
}

void TRasterLab::TextChanged() {
  ApplyAutoCenter();
  TGraphicControl::TextChanged();
}

void TRasterLab::FontChanged() {
  // If building the matrix throws, the old matrix is kept, and height and centre still follow it.
  try {
    FCharMatrix = CreateBitFont(Font());
  } catch (const std::exception&) {
    // No usable font file: the dots stay as they were.
  }
  ApplyAutoHeight();
  ApplyAutoCenter();
  TGraphicControl::FontChanged();
}

int32_t TRasterLab::ScrollOffsetX() const { return Saturate(FScrollX); }
int32_t TRasterLab::ScrollOffsetY() const { return Saturate(FScrollY); }

// ---------------------------------------------------------------- scrolling

void TRasterLab::ArmTimer() {
  // Stops the timer when the interval is not positive, scrolling is off, or the timer is disabled;
  // otherwise it (re)arms it with the current interval. On failure FTimerEnabled is cleared before
  // the throw, so later calls stop the timer instead of retrying.
  if (FScrollInterval <= 0 || FScrollMode == rdsmOff || !FTimerEnabled) {
    KillTimer(FTimerWnd, kTimerId);
    return;
  }
  if (SetTimer(FTimerWnd, kTimerId, static_cast<uint32_t>(FScrollInterval))) return;
  FTimerEnabled = false;
  throw EVexaRasterLabError(ComponentMessage(*this, "\": no timer available"));
}

void TRasterLab::SetScrollMode(TRDScrollMode Value) {
  if (Value == FScrollMode) return;
  FScrollMode = Value;
  // Turning scrolling off returns the text to PosX/PosY.
  if (Value == rdsmOff) {
    FScrollX = 0;
    FScrollY = 0;
    Invalidate();
  }
  // While the component is designed, the mode is stored but no timer runs.
  if (InState(csDesigning)) return;
  FTimerEnabled = Value != rdsmOff;
  ArmTimer();
}

void TRasterLab::SetScrollInterval(int32_t Value) {
  FScrollInterval = std::max(Value, 10);
  if (!InState(csDesigning)) ArmTimer();
}

void TRasterLab::SetScrollIncrement(int32_t Value) {
  // 0 becomes 1, and INT32_MIN becomes INT32_MAX so that abs cannot overflow. The sign is dropped
  // because the direction comes from the mode.
  if (Value == 0) Value = 1;
  if (Value == std::numeric_limits<int32_t>::min()) Value = std::numeric_limits<int32_t>::max();
  FScrollIncrement = std::abs(Value);
  if (!InState(csDesigning)) ArmTimer();
}

// Example for rdsmRight with width 400 and length 49: once FScrollX exceeds 400 it jumps to -49,
// so the text re-enters from the left. The vertical modes wrap by the height of the text rows.
void TRasterLab::ScrollStep() {
  const int64_t inc = FScrollIncrement;
  const int64_t length = TextBitLength64(Text()) + 1;
  const int64_t height = int64_t{DotStep()} * EffectiveFontHeight();
  bool restart = false;
  switch (FScrollMode) {
    case rdsmRight:
      FScrollX = AddSat(FScrollX, inc);
      if (FScrollLoop && FScrollX > Width()) {
        FScrollX = -length;
        restart = true;
      }
      break;
    case rdsmLeft:
      FScrollX = AddSat(FScrollX, -inc);
      if (FScrollLoop && FScrollX < -length) {
        FScrollX = Width();
        restart = true;
      }
      break;
    case rdsmDown:
      FScrollY = AddSat(FScrollY, inc);
      if (FScrollLoop && FScrollY > Height()) {
        FScrollY = -height;
        restart = true;
      }
      break;
    default:  // rdsmUp
      FScrollY = AddSat(FScrollY, -inc);
      if (FScrollLoop && FScrollY < -height) {
        FScrollY = Height();
        restart = true;
      }
      break;
  }
  // self is taken before the restart handler and tested after it. When it tests false, the step
  // ends without a repaint and without OnScrollTimer.
  const TControlRef self(this);
  if (restart && OnScrollLoopRestart) OnScrollLoopRestart(this);
  if (!self) return;
  Invalidate();
  if (OnScrollTimer) OnScrollTimer(this);
}

void TRasterLab::TimerMessage(TMessage& Message) {
  // Other messages and other timer ids are ignored.
  if (Message.Msg != WM_TIMER || Message.WParam != static_cast<intptr_t>(kTimerId)) return;
  // A tick that arrives after scrolling was switched off stops the timer and clears the offsets,
  // without a repaint.
  if (FScrollMode == rdsmOff) {
    FTimerEnabled = false;
    KillTimer(FTimerWnd, kTimerId);
    FScrollX = 0;
    FScrollY = 0;
    return;
  }
  ScrollStep();
}

// ---------------------------------------------------------------- assignment

void TRasterLab::Assign(const TPersistent& Source) {
  // Copies the frame style, background, dot-on colour, frame colours, scheme and text. It does not
  // copy the dot-off colour, dot geometry, font matrix, or the scroll and auto settings. A
  // non-TRasterLab source goes to the base class.
  const auto* other = dynamic_cast<const TRasterLab*>(&Source);
  if (!other) {
    TGraphicControl::Assign(Source);
    return;
  }
  if (other == this) return;
  FFrameStyle = other->FFrameStyle;
  FColorLabBakG = other->FColorLabBakG;
  FColorDotOn = other->FColorDotOn;
  FBlack = other->FBlack;
  FGray = other->FGray;
  FLight = other->FLight;
  FColorScheme = other->FColorScheme;
  SetText(other->Text());
  Invalidate();
}

void TRasterLab::AssignTo(TPersistent& Dest) const {
  // A TRasterLab target copies through its own Assign.
  if (auto* target = dynamic_cast<TRasterLab*>(&Dest)) {
    target->Assign(*this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace vexa
