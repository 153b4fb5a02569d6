// TReportListView: painting the data cells, the headers, the empty-list
// message and the indicator between rows; measuring column widths.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_colors.h"

namespace vexa {

namespace {

// Both the box and the radio circle are 11 pixels square. DrawCheckMark insets the filled dot and
// the tick inside this square.
constexpr int32_t kBoxSize = 11;       // check boxes and radio circles
constexpr int32_t kBoxOffset = 4;      // from the cell's top-left corner
constexpr int32_t kCheckTextShift = 16;
constexpr int32_t kSortMarkReserve = 13;
constexpr char kPasswordText[] = "******";
constexpr char kEllipsis[] = "...";

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuationByte(char Ch) { return (static_cast<unsigned char>(Ch) & 0xC0) == 0x80; }

/// Number of code points of a UTF-8 text.
int64_t CodePoints(const std::string& Text) {
  return std::count_if(Text.begin(), Text.end(), [](char Ch) { return !IsContinuationByte(Ch); });
}

/// Byte offset where code point Index starts (the text's size beyond the end).
size_t CodePointOffset(const std::string& Text, int64_t Index) {
  int64_t seen = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (IsContinuationByte(Text[i])) continue;
    if (seen == Index) return i;
    ++seen;
  }
  return Text.size();
}

std::string FirstCodePoints(const std::string& Text, int64_t Count) {
  return Text.substr(0, CodePointOffset(Text, Count));
}

std::string LastCodePoints(const std::string& Text, int64_t Count) {
  const int64_t total = CodePoints(Text);
  // A count larger than the text returns the whole text.
  return Text.substr(CodePointOffset(Text, std::max<int64_t>(total - Count, 0)));
}

// The result always has at least one element. For example, "a||" gives "a", "", "".
std::vector<std::string> SplitAt(const std::string& Text, char Separator) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = Text.find(Separator); at != std::string::npos; at = Text.find(Separator, start)) {
    lines.push_back(Text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(Text.substr(start));
  return lines;
}

/// The x at which a text of width TextW starts in [Left, Right) by alignment.
int32_t AlignedX(TAlignment Alignment, int32_t Left, int32_t Right, int64_t TextW) {
  switch (Alignment) {
    // Right alignment leaves a 6-pixel margin and centring splits the spare space. Every other
    // alignment starts 4 pixels from the left.
    case taRightJustify: return static_cast<int32_t>(std::max<int64_t>(int64_t{Right} - 6 - TextW, INT32_MIN));
    case taCenter: return static_cast<int32_t>(Left + (int64_t{Right} - Left - TextW) / 2);
    default: return Left + 4;
  }
}

}  // namespace

// ---------------------------------------------------------------- the whole control

void TReportListView::Paint() {
  // While FSuppressPaint is set, not even the base grid paints.
  if (FSuppressPaint) return;
  const TControlRef self(this);
  TCustomDrawGrid::Paint();
  if (!self) return;
  TCanvas& canvas = Canvas();
  // The common header is drawn over grid row 0 after the base pass, and DrawCell skips that row's
  // cells.
  if (FCommonHeaderVisible) DrawCommonHeader(canvas);
  if (NrOfRows() == 0) DrawEmptyMessage(canvas);
  DrawInterRowIndicator(canvas);
}

int32_t TReportListView::HeaderBottom() const {
  // Each header row adds its height plus one grid line whenever horizontal lines are shown.
  const int32_t gap = HasOption(goHorzLine) || HasOption(goFixedHorzLine) ? GridLineWidth() : 0;
  int64_t bottom = 0;
  for (int32_t i = 0; i < HeaderRows(); ++i) bottom += int64_t{RowHeights(i)} + gap;
  return static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
}

void TReportListView::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  (void)AState;
  TCanvas& canvas = Canvas();
  if (FCommonHeaderVisible && ARow == 0) return;  // drawn across the columns by Paint
  if (ARow == ColumnHeaderRow()) {
    DrawColumnHeader(canvas, ACol, ARect);
    return;
  }
  const int32_t r = DataRow(ARow);
  // Cells outside the data, such as unused space, are filled with the control's colour.
  if (ValidRow(r) && ValidCol(DataCol(ACol))) DrawDataCell(canvas, ACol, r, ARect);
  else {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ARect);
  }
  // OnDrawCell runs after the control's own drawing and can paint over it.
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// ---------------------------------------------------------------- data cells

TReportListView::TCellLook TReportListView::CellLook(int32_t GCol, int32_t r) {
  const int32_t c = DataCol(GCol);
  TCellLook look{};
  // Password columns show six asterisks whatever the stored length.
  look.Text = ColumnIsPwd(c) ? std::string(kPasswordText) : Stored(c, r);
  look.Font = FColorText;
  // FRowColPattern rows form one band. With 2, rows 1 and 2 are shaded, 3 and 4 normal, and 5 and
  // 6 shaded again.
  look.Brush = FRowColPattern > 0 && ((r - 1) / FRowColPattern) % 2 == 0 ? FColorBkgdShaded : FColorBkgdNormal;
  look.Style = Font().Style();
  if (Enabled()) {
    if (!RowEnabled(r)) {
      look.Brush = FColorDisabledBkgd;
      look.Font = FColorDisabledText;
    } else {
      const bool rowSel = RowSelected(r), colSel = ColumnSelected(c);
      if (rowSel && colSel) {
        look.Brush = FColorSelectedBoth;
        look.Font = FColorSelectedBothText;
      } else if (colSel) {
        look.Brush = FColorSelectedCol;
        look.Font = FColorSelectedColText;
      } else if (rowSel) {
        look.Brush = FColorSelectedRow;
        look.Font = FColorSelectedRowText;
      }
      // The highlight overrides the selection colours (not those of a
      // disabled row).
      if ((FHighLightRow > 0 && r == FHighLightRow) || (FHighLightColumn > 0 && c == FHighLightColumn)) {
        look.Brush = FColorHigh;
        look.Font = FColorHighText;
        if (FHighLightBold) look.Style |= FontStyleBit(fsBold);
      }
    }
  }
  // Fixed columns always take the header colour.
  if (GCol < FixedCols()) look.Brush = ColorColumnHd();
  // A disabled control greys the font after all other choices, but OnBeforeRenderCell can still
  // override it.
  if (!Enabled()) look.Font = clInactiveCaption;
  look.Pen = look.Brush;
  // The render handler has the last word on colours, style and text.
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, c, r, look.Pen, look.Brush, look.Font, look.Style, look.Text);
  return look;
}

void TReportListView::DrawDataCell(TCanvas& Canvas, int32_t GCol, int32_t r, const TRect& R) {
  const int32_t c = DataCol(GCol);
  TCellLook look = CellLook(GCol, r);
  Canvas.Font().SetStyle(look.Style);
  const bool checkCol = IsCheckCol(c);
  const bool italic = (look.Style & FontStyleBit(fsItalic)) != 0;

  // Truncation by the measured width of the text without its first character.
  const int64_t cellWidth = R.Width();
  // The available width is the cell width minus 25, plus 16 for non-check columns. For example, a
  // 100-pixel text cell gives 91.
  const int64_t avail = cellWidth - 25 + (checkCol ? 0 : kCheckTextShift);
  const int64_t w = look.Text.empty() ? 0 : Canvas.TextWidth(look.Text.substr(CodePointOffset(look.Text, 1)));
  if (w > avail && w > 0) {
    const double length = static_cast<double>(CodePoints(look.Text));
    const int32_t k =
        std::max(RoundToInt32(static_cast<double>(avail) / static_cast<double>(w) * length - 4.0), 1);
    if (ColumnAlignment(c) == taRightJustify)
      look.Text = FirstCodePoints(look.Text, 1) + kEllipsis + LastCodePoints(look.Text, k);
    else look.Text = FirstCodePoints(look.Text, k) + kEllipsis;
  }

  // Where the grid draws no lines the cell covers the gap too.
  TRect fill = R;
  // The one-pixel growth is skipped at INT32_MAX to avoid overflow.
  if (!HasOption(goVertLine) && fill.Right < INT32_MAX) fill.Right += 1;
  if (!HasOption(goHorzLine) && fill.Bottom < INT32_MAX) fill.Bottom += 1;
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(look.Brush);
  Canvas.Pen().SetColor(look.Pen);
  Canvas.FillRect(fill);
  Canvas.Font().SetColor(look.Font);
  // A clear brush draws the text over the fill without a background box.
  Canvas.Brush().SetStyle(bsClear);

  if (!checkCol) {
    // Italic text gets 2 extra pixels so its slanted end is not clipped by alignment.
    const int64_t tw = Canvas.TextWidth(look.Text) + (italic ? 2 : 0);
    Canvas.TextRect(R, AlignedX(ColumnAlignment(c), R.Left, R.Right, tw), R.Top + 2, look.Text);
  } else if (Stored(c, r).size() > 1 || FShowEmptyCheckBoxes) {
    const std::string shown = look.Text.empty() ? std::string() : look.Text.substr(CodePointOffset(look.Text, 1));
    const int64_t tw = Canvas.TextWidth(shown) + (italic ? 2 : 0);
    Canvas.TextRect(R, AlignedX(ColumnAlignment(c), R.Left + kCheckTextShift, R.Right, tw), R.Top + 2, shown);
    DrawCheckMark(Canvas, c, r, R, look.Font, look.Brush);
  }
  Canvas.Brush().SetStyle(bsSolid);
  // The font style is reset because CellLook may have set bold or the handler may have changed it.
  Canvas.Font().SetStyle(Font().Style());
}

void TReportListView::DrawCheckMark(TCanvas& Canvas, int32_t c, int32_t r, const TRect& R, TColor Fore,
                                    TColor Back) {
  const int32_t x = R.Left + kBoxOffset, y = R.Top + kBoxOffset;
  const bool radio = ColumnCheckMode(c) == cmRadio;
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetStyle(psSolid);
  if (!FCheckMarksReadOnly) {
    // In a disabled row the outline takes the background colour, so no box outline shows.
    const TColor outline = !Enabled() ? clInactiveCaption : !RowEnabled(r) ? Back : clBtnShadow;
    Canvas.Pen().SetColor(outline);
    Canvas.Brush().SetStyle(bsClear);
    if (radio) Canvas.Ellipse(x, y, x + kBoxSize, y + kBoxSize);
    else Canvas.Rectangle(x, y, x + kBoxSize, y + kBoxSize);
  }
  // An unchecked cell shows only its outline, or nothing when check marks are read-only.
  if (!ElemChecked(c, r)) return;
  Canvas.Pen().SetColor(Fore);
  if (radio) {
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(Fore);
    Canvas.Ellipse(x + 3, y + 3, x + kBoxSize - 3, y + kBoxSize - 3);
    return;
  }
  // Two strokes, three pixels thick: down-right from the left, then up to
  // the top right.
  for (int32_t d = 0; d < 3; ++d) {
    Canvas.MoveTo(x + 2, y + 4 + d);
    Canvas.LineTo(x + 4, y + 6 + d);
    Canvas.LineTo(x + 9, y + 1 + d);
  }
}

// ---------------------------------------------------------------- headers

void TReportListView::DrawCommonHeader(TCanvas& Canvas) {
  // The header spans every visible column of grid row 0.
  int64_t left = -1, right = -1, top = 0, bottom = 0;
  // take skips empty cells. The scrolled-column loop below stops at the first one, since no later
  // column is visible.
  const auto take = [&](int32_t g) {
    const TRect cell = CellRect(g, 0);
    if (cell.IsEmpty()) return false;
    if (left < 0) left = cell.Left;
    right = std::max<int64_t>(right, cell.Right);
    top = cell.Top;
    bottom = cell.Bottom;
    return true;
  };
  // Fixed columns are always part of the header span.
  for (int32_t g = 0; g < FixedCols(); ++g) take(g);
  for (int32_t g = TCustomGrid::LeftCol(); g < ColCount(); ++g)
    if (!take(g)) break;
  if (left < 0) return;
  const TRect area = Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                          static_cast<int32_t>(bottom));
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Enabled() ? FColorCommonHd : FColorDisabledBkgd);
  Canvas.FillRect(area);
  Canvas.Font().SetColor(Enabled() ? FColorCommonHdText : FColorDisabledText);
  Canvas.Brush().SetStyle(bsClear);
  const std::vector<std::string> lines = SplitAt(CommonHeader(), '\n');
  int64_t y = area.Top + 2;
  for (const std::string& line : lines) {
    const int32_t x = AlignedX(FCommonHeaderAlignment, area.Left, area.Right, Canvas.TextWidth(line));
    Canvas.TextRect(area, x, static_cast<int32_t>(y), line);
    // An empty line is measured as "X", so blank lines still move the next line down.
    y += Canvas.TextHeight(line.empty() ? std::string("X") : line);
  }
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetColor(clGray);
  // A gray line and a black line along the right edge close off the spanning header.
  Canvas.MoveTo(area.Right - 2, area.Top);
  Canvas.LineTo(area.Right - 2, area.Bottom);
  Canvas.Pen().SetColor(clBlack);
  Canvas.MoveTo(area.Right - 1, area.Top);
  Canvas.LineTo(area.Right - 1, area.Bottom);
}

void TReportListView::DrawColumnHeader(TCanvas& Canvas, int32_t GCol, const TRect& R) {
  const int32_t c = DataCol(GCol);
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Enabled() ? ColorColumnHd() : FColorDisabledBkgd);
  Canvas.FillRect(R);
  if (!ValidCol(c)) return;
  Canvas.Font().SetColor(Enabled() ? FColorColumnHdText : FColorDisabledText);
  Canvas.Brush().SetStyle(bsClear);
  const bool sorted = c == LastSortColumn();
  const int64_t reserve = sorted ? kSortMarkReserve : 0;
  // A sorted column loses 13 pixels to the sort mark, and 9 more are kept as margin.
  const int64_t avail = R.Width() - reserve - 9;
  const std::vector<std::string> lines = SplitAt(Header(c), '\n');
  int64_t y = R.Top + 2;
  for (std::string line : lines) {
    const int64_t tw = Canvas.TextWidth(line);
    // An empty line has no width and is never cut.
    if (tw > avail && tw > 0) {
      const double length = static_cast<double>(CodePoints(line));
      // This is the same estimate as for data cells, but with 3 subtracted instead of 4.
      const int32_t k = std::max(RoundToInt32(static_cast<double>(avail) / static_cast<double>(tw) * length - 3.0), 1);
      line = FirstCodePoints(line, k) + kEllipsis;
    }
    const int32_t right = static_cast<int32_t>(R.Right - reserve);
    Canvas.TextRect(R, AlignedX(ColumnAlignment(c), R.Left, right, Canvas.TextWidth(line)), static_cast<int32_t>(y),
                    line);
    y += Canvas.TextHeight(line.empty() ? std::string("X") : line);
  }
  Canvas.Brush().SetStyle(bsSolid);
  if (sorted) DrawSortMark(Canvas, R.Right - kSortMarkReserve + 2, R.Top + 4, LastSortOrder());
}

void TReportListView::DrawSortMark(TCanvas& Canvas, int32_t X, int32_t Y, bool Ascending) {
  // A triangle 7 pixels wide and 6 high: the shaded sides gray, the lit side white.
  Canvas.Pen().SetWidth(1);
  // An ascending mark points up, with its apex at Y. A descending mark points down, with its apex
  // at Y + 6.
  const int32_t apexY = Ascending ? Y : Y + 6, baseY = Ascending ? Y + 6 : Y;
  Canvas.Pen().SetColor(clGray);
  Canvas.MoveTo(X + 3, apexY);
  Canvas.LineTo(X, baseY);
  Canvas.Pen().SetColor(Ascending ? clWhite : clGray);
  Canvas.LineTo(X + 6, baseY);
  Canvas.Pen().SetColor(clWhite);
  Canvas.LineTo(X + 3, apexY);
}

// ---------------------------------------------------------------- empty message, indicator

void TReportListView::DrawEmptyMessage(TCanvas& Canvas) {
  const int32_t top = HeaderBottom();
  const TRect area = Rect(0, top, ClientWidth(), ClientHeight());
  if (area.IsEmpty()) return;
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Color());
  Canvas.FillRect(area);
  if (FEmptyMessage.empty()) return;
  // In the empty message, "|" separates lines. Headers use a newline instead.
  const std::vector<std::string> lines = SplitAt(FEmptyMessage, '|');
  Canvas.Font().SetColor(FColorEmptyMsg);
  Canvas.Brush().SetStyle(bsClear);
  const int64_t lineHeight = Canvas.TextHeight("X");
  const int64_t total = lineHeight * static_cast<int64_t>(lines.size());
  // The block of lines is centred vertically below the headers. For example, an area of height 200
  // and three 16-pixel lines start 76 below the area's top.
  int64_t y = area.Top + (area.Height() - total) / 2;
  for (const std::string& line : lines) {
    const int64_t x = (area.Width() - Canvas.TextWidth(line)) / 2;
    Canvas.TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), line);
    y += lineHeight;
  }
  Canvas.Brush().SetStyle(bsSolid);
}

int32_t TReportListView::IndicatorY() const {
  const int32_t k = FInterRowIndicatorPos;
  // A position of 0 turns the indicator off. Positions run up to NrOfRows + 1, which marks the gap
  // after the last row.
  if (k == 0 || k < TopRow() || k > NrOfRows() + 1) return -1;
  const int64_t y = int64_t{HeaderBottom()} +
                    (int64_t{HeaderRows()} + k - TCustomGrid::TopRow() - 1) * (int64_t{DefaultRowHeight()} + 1);
  // Results below -1 are reported as -1, which the drawing code treats as not visible.
  return static_cast<int32_t>(std::clamp<int64_t>(y, -1, INT32_MAX));
}

void TReportListView::DrawInterRowIndicator(TCanvas& Canvas) {
  const int32_t y = IndicatorY();
  if (y < 0 || FInterRowIndicatorWidth <= 0) return;
  // The band is centred on y. An odd width puts the extra pixel below the line.
  const int32_t half = FInterRowIndicatorWidth / 2;
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(FInterRowIndicatorColor);
  Canvas.FillRect(Rect(0, y - half, ClientWidth(), y - half + FInterRowIndicatorWidth));
}

// ---------------------------------------------------------------- widths

int32_t TReportListView::DetermineMaxColWidth(int32_t ColNr, bool IncludeHeader) {
  // An invalid column gets a fixed width of 10.
  if (!ValidCol(ColNr)) return 10;
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const TFontStyles plain = Font().Style();
  const int32_t extra = IsCheckCol(ColNr) ? kCheckTextShift : 0;
  int64_t widest = 0;
  canvas.Font().SetStyle(plain);
  for (int32_t r = 1; r <= NrOfRows(); ++r) {
    const std::string& stored = Stored(ColNr, r);
    // Without a render handler, the stored text is measured in the plain style.
    if (!OnBeforeRenderCell) {
      widest = std::max<int64_t>(widest, int64_t{canvas.TextWidth(stored)} + extra);
      continue;
    }
    std::string text = stored;
    TColor pen = FColorBkgdNormal, brush = FColorBkgdNormal, fore = FColorText;
    TFontStyles style = plain;
    // The handler may change both the text and the style, so the width is measured on what would
    // actually be painted.
    OnBeforeRenderCell(this, ColNr, r, pen, brush, fore, style, text);
    canvas.Font().SetStyle(style);
    widest = std::max<int64_t>(widest, int64_t{canvas.TextWidth(text)} + extra);
    // The plain style is restored so the next row starts from the same font.
    canvas.Font().SetStyle(plain);
  }
  if (IncludeHeader) {
    // The header of the last sorted column needs room for the sort mark as well.
    const int32_t mark = ColNr == LastSortColumn() ? kSortMarkReserve : 0;
    widest = std::max<int64_t>(widest, int64_t{canvas.TextWidth(Header(ColNr))} + mark);
  }
  // Ten pixels of padding are added, and the result is capped at INT32_MAX.
  return static_cast<int32_t>(std::min<int64_t>(widest + 10, INT32_MAX));
}

}  // namespace vexa
