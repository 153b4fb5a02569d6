// TNTabEd: painting the cells and headers, the empty-table message, and
// the sizes fitted to the texts.

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "controls/Vexa_ntabed.h"
#include "controls/internal/Vexa_ntabed_text.h"
#include "platform/Vexa_numtext.h"

namespace vexa {

namespace {

/// The text whose height sets a row's height: ascenders, descenders, accents.
constexpr char kRowHeightSample[] = "9GMgÜ$§[{|";
// Sample text for the least width of the row-name column.
constexpr char kNameColumnSample[] = "999:9999";

// Out-of-range values give Fallback rather than the nearest limit, unlike ToInt32 in the clipboard
// code.
int32_t FitToInt32(int64_t Value, int32_t Fallback) {
  return (Value < INT32_MIN || Value > INT32_MAX) ? Fallback : static_cast<int32_t>(Value);
}

/// Text widths on a canvas for many texts: a text's width is the sum of its
/// characters' advances (docs/GRAPHICS.md), so the advances of ASCII
/// characters are measured once; other texts are measured whole.
class TWidthCache {
public:
  // -1 marks a character whose advance has not been measured yet.
  explicit TWidthCache(TCanvas& Canvas) : FCanvas(Canvas) { FAdvance.fill(-1); }
  int64_t Width(const std::string& Text) {
    int64_t width = 0;
    for (const char ch : Text) {
      const auto code = static_cast<unsigned char>(ch);
      // Any byte from 128 up stops summing and the whole text is measured at once.
      if (code >= FAdvance.size()) return FCanvas.TextWidth(Text);
      // Each ASCII advance is measured on first use and reused for later texts.
      if (FAdvance[code] < 0) FAdvance[code] = FCanvas.TextWidth(std::string(1, ch));
      width += FAdvance[code];
    }
    return width;
  }

private:
  TCanvas& FCanvas;
  // One slot per ASCII code 0..127.
  std::array<int32_t, 128> FAdvance;
};

std::vector<std::string> SplitAtBar(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at each '|': "a||b" gives "a", "" and "b"; text without a bar, or empty text, gives one
  // line.
  for (size_t bar = Text.find('|'); bar != std::string::npos; bar = Text.find('|', start)) {
    lines.push_back(Text.substr(start, bar - start));
    start = bar + 1;
  }
  lines.push_back(Text.substr(start));
  return lines;
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string TNTabEd::CursorText() const {
  if (CommentEditing()) return "Comment:";
  return FShowCellCursor ? FCursorText : std::string();
}

std::string TNTabEd::HeaderText(int32_t GCol, int32_t GRow) const {
  const int32_t co = ColOffset(), ro = RowOffset();
  // The top-left cell shows the cursor text, or "Comment:" while the comment is edited.
  if (GCol == 0 && GRow == 0) return CursorText();
  if (GRow == 0) {
    // With an attribute column (co == 1), grid column 1 of the name row is headed "Attrib".
    if (co == 1 && GCol == 1) return "Attrib";
    return FData->ColName(GCol - co);
  }
  // With an attribute row (ro == 1), grid row 1 holds column attributes; its cross cell with the
  // attribute column is blank.
  if (ro == 1 && GRow == 1) {
    if (GCol == 0) return "Attribute";
    if (co == 1 && GCol == 1) return {};
    return IntToStr(FData->ColAttrib(GCol - co));
  }
  if (GCol == 0) return FData->RowName(GRow - ro);
  // Any other header cell lies in the attribute column and shows the row's attribute.
  return IntToStr(FData->RowAttrib(GRow - ro));  // the attribute column
}

void TNTabEd::DisplayCellCursor(int32_t ACol, int32_t ARow) {
  // Shown as column:row, for example "3:7"; empty when the cell cursor is off.
  FCursorText = FShowCellCursor ? IntToStr(ACol) + ":" + IntToStr(ARow) : std::string();
  Invalidate();
}

void TNTabEd::UpdateCursorText() { DisplayCellCursor(CurrentCol(), CurrentRow()); }

// ---------------------------------------------------------------- cells

void TNTabEd::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas& canvas = Canvas();
  const int32_t co = ColOffset(), ro = RowOffset();
  // Cells at or before the offsets are headers.
  if (ACol <= co || ARow <= ro) {
    DrawHeaderCell(canvas, ACol, ARow, ARect);
    return;
  }
  // A lone current cell is drawn as a normal cell with the focus frame.
  const TGridRect sel = TCustomGrid::Selection();
  // block is true only when the selection spans more than one cell, so a lone current cell keeps
  // normal colors.
  const bool block = sel.Left != sel.Right || sel.Top != sel.Bottom;
  DrawDataCell(canvas, ACol - co, ARow - ro, ARect, block && (AState & GridDrawBit(gdSelected)) != 0);
}

void TNTabEd::DrawHeaderCell(TCanvas& Canvas, int32_t GCol, int32_t GRow, const TRect& R) {
  const int32_t co = ColOffset(), ro = RowOffset();
  TColor text = Font().Color();
  TColor back = FixedColor();
  TFontStyles style = Font().Style();
  const TGridRect sel = TCustomGrid::Selection();
  // Headers of selected columns and of selected rows are drawn in FColorSelected and, with
  // FBoldSelHeads, bold.
  const bool columnHead = GRow <= ro && GCol > co && GCol >= sel.Left && GCol <= sel.Right;
  const bool rowHead = GCol <= co && GRow > ro && GRow >= sel.Top && GRow <= sel.Bottom;
  if (columnHead || rowHead) {
    text = FColorSelected;
    if (FBoldSelHeads) style |= FontStyleBit(fsBold);
  }
  // The top-left cell turns white on teal while the comment editor is open, matching its colors.
  if (GCol == 0 && GRow == 0 && CommentEditing()) {
    text = clWhite;
    back = clTeal;
  }
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(back);
  Canvas.Font().SetColor(text);
  Canvas.Font().SetStyle(style);
  Canvas.TextRect(R, R.Left + 2, R.Top + 1, HeaderText(GCol, GRow));
  // The control's font style is restored, so the next cell does not inherit bold.
  Canvas.Font().SetStyle(Font().Style());
}

void TNTabEd::DrawDataCell(TCanvas& Canvas, int32_t c, int32_t r, const TRect& R, bool Selected) {
  std::string text = CellText(c, r);
  const uint8_t state = FData->CellState(c, r);
  TColor fore = Selected ? FColorRangeSelFG : FColorNormal;
  TColor back = Selected ? FColorRangeSelBG : Color();
  TFontStyles style = Font().Style();
  const bool markA = (state & csMark1) != 0, markB = (state & csMark2) != 0;
  if (markA || markB) {
    // Both marks take FColorMarkedBoth; one mark its own color; FBoldMarks adds bold.
    fore = markA && markB ? FColorMarkedBoth : markA ? FColorMarkedA : FColorMarkedB;
    if (FBoldMarks) style |= FontStyleBit(fsBold);
  }
  // The handler runs last and may change the text, colors and style drawn.
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, c, r, text, fore, back, style);
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(back);
  Canvas.Font().SetColor(fore);
  Canvas.Font().SetStyle(style);
  Canvas.TextRect(R, R.Left + 2, R.Top + 1, text);
  Canvas.Font().SetStyle(Font().Style());
}

// ---------------------------------------------------------------- painting

void TNTabEd::Paint() {
  if (FSuppressPaint) return;
  if (FOptimizeRowHeight) {
    // The row height is fitted to the font on every paint and set only when it differs.
    const int32_t height = AutoRowHeight(-1, 2);
    if (height != DefaultRowHeight()) SetDefaultRowHeight(height);
  }
  const TControlRef self(this);
  TCustomGrid::Paint();
  // Painting the base grid may run handlers that destroy the control.
  if (!self) return;
  // TDataTable always keeps a row, so this stays for tables of other origins.
  if (FData->NrOfRows() < 1) PaintEmptyMessage();
  // The outline is a 2-pixel frame of four inverted strips; the side strips stop 2 pixels short of
  // the ends, so no corner is inverted twice.
  if (!FOutline.IsEmpty()) {
    // The header under the open header popup, outlined by inversion.
    TCanvas& canvas = Canvas();
    const TRect& o = FOutline;
    canvas.InvertRect(Rect(o.Left, o.Top, o.Right, o.Top + 2));
    canvas.InvertRect(Rect(o.Left, o.Bottom - 2, o.Right, o.Bottom));
    canvas.InvertRect(Rect(o.Left, o.Top + 2, o.Left + 2, o.Bottom - 2));
    canvas.InvertRect(Rect(o.Right - 2, o.Top + 2, o.Right, o.Bottom - 2));
  }
}

void TNTabEd::PaintEmptyMessage() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  canvas.Font().SetColor(FColorEmptyMsg);
  // The message may hold several lines split at '|'.
  const std::vector<std::string> lines = SplitAtBar(FEmptyMessage);
  const int32_t lineHeight = canvas.TextHeight("Wg");
  const int64_t total = int64_t{lineHeight} * static_cast<int64_t>(lines.size());
  // The lines are centered as a block: a client height of 100 and two lines of 16 start at y = 34.
  int64_t y = (int64_t{ClientHeight()} - total) / 2;
  canvas.Brush().SetStyle(bsClear);
  for (const std::string& line : lines) {
    const int64_t x = (int64_t{ClientWidth()} - canvas.TextWidth(line)) / 2;
    // A coordinate out of int32 range is drawn at 0.
    canvas.TextOut(FitToInt32(x, 0), FitToInt32(y, 0), line);
    y += lineHeight;
  }
}

// ---------------------------------------------------------------- sizes

int32_t TNTabEd::AutoRowHeight(int32_t RowNr, int32_t Addon) {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // Height of the sample text plus Addon plus 2; if the sum leaves int32 range, 8 is used.
  const int32_t height = FitToInt32(int64_t{canvas.TextHeight(kRowHeightSample)} + Addon + 2, 8);
  SetRowHeights(RowNr, height);
  return height;
}

int32_t TNTabEd::AutoColWidth(int32_t ColNr, bool IncludeHeader, int32_t Addon) {
  // Only -1 (attribute column), 0 (name column) and data columns 1..NrOfColumns are fitted; others
  // return 0 and change nothing.
  if (ColNr < -1 || ColNr > FData->NrOfColumns()) return 0;
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // One cache for all texts of this column.
  TWidthCache widths(canvas);
  int64_t widest = 0;
  const auto consider = [&](const std::string& Text) { widest = std::max(widest, widths.Width(Text)); };
  if (ColNr == -1) {
    // The attribute column needs room for its heading or for "255", the largest attribute the name
    // editor stores.
    consider(IncludeHeader ? "Attrib" : "255");
  } else if (ColNr == 0) {
    consider(kNameColumnSample);
    for (int32_t r = 1; r <= FData->NrOfRows(); ++r) consider(FData->RowName(r));
  } else {
    if (IncludeHeader) consider(FData->ColName(ColNr));
    consider(IntToStr(FData->ColAttrib(ColNr)));
    const bool nominal = IsNominalColumn(ColNr);
    const int32_t precision = Precision(ColNr);
    // Nominal and precision are fetched once for the column, not per cell.
    for (int32_t r = 1; r <= FData->NrOfRows(); ++r) consider(CellTextIn(ColNr, r, nominal, precision));
  }
  const int64_t sum = widest + Addon + 8;
  // Width is widest + Addon + 8, at least 4; a sum beyond int32 also gives 4.
  const int32_t width = sum > INT32_MAX ? 4 : static_cast<int32_t>(std::max<int64_t>(sum, 4));
  SetColWidths(ColNr, width);
  return width;
}

}  // namespace vexa
