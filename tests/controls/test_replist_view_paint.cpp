// The report list view's pictures: shading bands, selection, highlight and
// disabled colours, password cells, truncation (k recomputed here from
// measured widths), check boxes, radio buttons and their marks, the sort
// triangle, the empty-list message and the indicator between rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RepListViewTest.h"
#include "platform/graphics/Vexa_colors.h"

namespace vexa::testing {
namespace {

TPoint Centre(const TRect& R) { return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

TColor At(const TBitmap& B, TPoint P) { return ColorAt(B, P.X, P.Y); }

/// Whether two W x H regions of a bitmap hold the same pixels.
bool SameRegion(const TBitmap& B, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      if (ColorAt(B, X1 + x, Y1 + y) != ColorAt(B, X2 + x, Y2 + y)) return false;
  return true;
}

/// Whether a region holds any pixel other than Background.
bool HasInk(const TBitmap& B, int32_t X, int32_t Y, int32_t W, int32_t H, TColor Background) {
  for (int32_t y = Y; y < Y + H; ++y)
    for (int32_t x = X; x < X + W; ++x)
      if (ColorAt(B, x, y) != Background) return true;
  return false;
}

TEST_F(RepListViewTest, PatternTwoShadesRowsOneTwoFiveSix) {
  Make(300, 300);
  View->SetNrOfColumns(1);
  View->SetNrOfRows(8);
  View->SetDefaultRowHeight(20);
  View->SetRowSelectMode(0);
  View->SetRowColPattern(2);
  const TBitmap& shot = Shot();
  for (int32_t r = 1; r <= 8; ++r) {
    const bool shaded = r == 1 || r == 2 || r == 5 || r == 6;
    EXPECT_EQ(At(shot, Centre(DataCell(1, r))), shaded ? 0xF0F0E8u : 0xFFFFFFu) << r;
  }
  View->SetRowColPattern(0);
  EXPECT_EQ(At(Shot(), Centre(DataCell(1, 1))), 0xFFFFFFu);
}

TEST_F(RepListViewTest, SelectionHighlightAndDisabledColours) {
  Make(400, 300);
  View->SetNrOfColumns(3);
  View->SetNrOfRows(6);
  View->SetRowColPattern(0);
  View->SetColorSelectedCol(0x00AA00);
  View->SetColorSelectedBoth(0x0000AA);
  View->SetRowSelected(1, true);
  View->SetColumnSelected(2, true);
  View->SetRowSelected(3, true);
  View->SetRowEnabled(3, false);  // disabled wins over selection and highlight
  View->SetRowSelected(4, true);
  View->SetHighLightRow(4);  // highlight wins over selection
  View->SetHighLightColumn(3);
  View->SetRowEnabled(6, false);
  const struct {
    int32_t c, r;
    TColor Want;
  } cases[] = {
      {1, 1, 0x94BAED}, {2, 1, 0x0000AA}, {2, 2, 0x00AA00}, {1, 2, 0xFFFFFF}, {1, 3, 0xF0F0F0},
      {3, 3, 0xF0F0F0}, {1, 4, 0xCC9966}, {2, 4, 0xCC9966}, {3, 5, 0xCC9966}, {3, 6, 0xF0F0F0},
  };
  const TBitmap& shot = Shot();
  for (const auto& k : cases) EXPECT_EQ(At(shot, Centre(DataCell(k.c, k.r))), k.Want) << k.c << "," << k.r;
  View->SetFixedFirstColumn(true);
  EXPECT_EQ(At(Shot(), Centre(DataCell(1, 2))), ColorToRGB(clBtnFace));
}

TEST_F(RepListViewTest, BoldHighlightAndDisabledControlTexts) {
  Make(400, 200);
  Fill({{"MMMM", "MMMM"}});
  View->SetRowSelectMode(0);
  View->SetHighLightColumn(2);
  View->SetHighLightBold(true);
  View->SetColorHighText(0x000000);
  View->SetColorHigh(0xFFFFFF);
  View->SetColorText(0x000000);
  const TRect a = DataCell(1, 1), b = DataCell(2, 1);
  const TBitmap& shot = Shot();
  // The bold text covers more pixels than the plain one.
  EXPECT_GT(PixelsOf(shot, 0).size(), 0u);
  size_t plain = 0, bold = 0;
  for (int32_t y = a.Top; y < a.Bottom; ++y)
    for (int32_t x = 0; x < a.Width(); ++x) {
      plain += ColorAt(shot, a.Left + x, y) == 0 ? 1 : 0;
      bold += ColorAt(shot, b.Left + x, y) == 0 ? 1 : 0;
    }
  EXPECT_GT(bold, plain);
  View->SetEnabled(false);
  const TBitmap& off = Shot();
  EXPECT_FALSE(PixelsOf(off, ColorToRGB(clInactiveCaption)).empty());
  EXPECT_EQ(At(off, Point(a.Left + 2, (View->CellRect(0, 0).Top + View->CellRect(0, 0).Bottom) / 2)), 0xF0F0F0u);
}

TEST_F(RepListViewTest, PasswordColumnsShowSixStars) {
  Make(400, 200);
  Fill({{"secret text", "******"}});
  View->SetRowSelectMode(0);
  View->SetColumnIsPwd(1, true);
  const TRect a = DataCell(1, 1), b = DataCell(2, 1);
  ASSERT_EQ(a.Width(), b.Width());
  const TBitmap& shot = Shot();
  EXPECT_TRUE(SameRegion(shot, a.Left, a.Top, b.Left, b.Top, static_cast<int32_t>(a.Width()),
                         static_cast<int32_t>(a.Height())));
  EXPECT_TRUE(HasInk(shot, a.Left, a.Top, static_cast<int32_t>(a.Width()), static_cast<int32_t>(a.Height()),
                     0xFFFFFF));
}

TEST_F(RepListViewTest, LongTextsAreCutByTheMeasuredWidth) {
  Make(1100, 200);  // all four columns on screen
  const std::string text = "Temperature of the reference junction";
  View->SetRowSelectMode(0);
  View->SetRowColPattern(0);
  Fill({{text, "", text, ""}});
  const int32_t narrow = 90, wide = 400;
  View->SetColWidths(1, narrow);
  View->SetColWidths(2, wide);
  View->SetColWidths(3, narrow);
  View->SetColWidths(4, wide);
  View->SetColumnAlignment(3, taRightJustify);
  View->SetColumnAlignment(4, taRightJustify);
  TCanvas& canvas = View->Canvas();
  canvas.Font().Assign(View->Font());
  const double w = canvas.TextWidth(text.substr(1));
  const double avail = narrow - 25 + 16;
  const int32_t k = static_cast<int32_t>(std::nearbyint(avail / w * static_cast<double>(text.size()) - 4));
  ASSERT_GT(k, 1);
  View->SetElem(2, 1, text.substr(0, static_cast<size_t>(k)) + "...");
  View->SetElem(4, 1, text.substr(0, 1) + "..." + text.substr(text.size() - static_cast<size_t>(k)));
  const TBitmap& shot = Shot();
  const TRect cut = DataCell(1, 1), whole = DataCell(2, 1);
  EXPECT_TRUE(SameRegion(shot, cut.Left, cut.Top, whole.Left, whole.Top, narrow, static_cast<int32_t>(cut.Height())));
  // Right-aligned: the text's end, away from the glyph the left edge cuts.
  const TRect cutR = DataCell(3, 1), wholeR = DataCell(4, 1);
  const int32_t tail = narrow - 30;
  EXPECT_TRUE(SameRegion(shot, cutR.Right - tail, cutR.Top, wholeR.Right - tail, wholeR.Top, tail,
                         static_cast<int32_t>(cutR.Height())));
}

TEST_F(RepListViewTest, ColumnHeadersAreCutByTheMeasuredWidth) {
  Make(600, 200);
  View->SetNrOfColumns(2);
  const std::string name = "Calibration coefficient";
  const int32_t narrow = 80;
  View->SetColWidths(1, narrow);
  View->SetColWidths(2, 400);
  TCanvas& canvas = View->Canvas();
  canvas.Font().Assign(View->Font());
  const double tw = canvas.TextWidth(name);
  const int32_t k =
      static_cast<int32_t>(std::nearbyint((narrow - 9) / tw * static_cast<double>(name.size()) - 3));
  View->SetHeader(1, name + "\n" + "x");
  View->SetHeader(2, name.substr(0, static_cast<size_t>(k)) + "...\nx");
  const TBitmap& shot = Shot();
  const TRect a = View->CellRect(0, 0), b = View->CellRect(1, 0);
  EXPECT_TRUE(SameRegion(shot, a.Left, a.Top, b.Left, b.Top, narrow, static_cast<int32_t>(a.Height())));
}

TEST_F(RepListViewTest, BoxesCirclesDotsAndCheckMarks) {
  Make(400, 240);
  Fill({{"a", "a", "a"}, {"b", "b", ""}, {"", "", ""}});
  View->SetRowSelectMode(0);
  View->SetRowColPattern(0);
  View->SetColorText(0x000000);
  View->SetColumnCheckMode(1, cmBox);
  View->SetColumnCheckMode(2, cmRadio);
  View->SetColumnCheckMode(3, cmBox);
  View->SetElemChecked(1, 1, true);
  View->SetElemChecked(2, 1, true);
  const TColor shadow = ColorToRGB(clBtnShadow);
  const auto origin = [&](int32_t c, int32_t r) {
    const TRect cell = DataCell(c, r);
    return Point(cell.Left + 4, cell.Top + 4);
  };
  const TBitmap& shot = Shot();
  // Box: a square outline; its check mark three pixels thick.
  const TPoint box = origin(1, 1);
  EXPECT_EQ(ColorAt(shot, box.X, box.Y), shadow);
  EXPECT_EQ(ColorAt(shot, box.X + 10, box.Y + 10), shadow);
  for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(ColorAt(shot, box.X + 4, box.Y + 6 + d), 0u) << d;
  EXPECT_EQ(ColorAt(shot, box.X + 4, box.Y + 9), 0xFFFFFFu);
  const TPoint unchecked = origin(1, 2);
  EXPECT_EQ(ColorAt(shot, unchecked.X, unchecked.Y), shadow);
  EXPECT_FALSE(HasInk(shot, unchecked.X + 2, unchecked.Y + 2, 7, 7, 0xFFFFFF));
  // Radio: a round outline (corners stay free) and a filled dot.
  const TPoint radio = origin(2, 1);
  EXPECT_EQ(ColorAt(shot, radio.X, radio.Y), 0xFFFFFFu);
  EXPECT_EQ(ColorAt(shot, radio.X + 5, radio.Y), shadow);
  EXPECT_EQ(ColorAt(shot, radio.X + 5, radio.Y + 5), 0u);
  EXPECT_EQ(ColorAt(shot, origin(2, 2).X + 5, origin(2, 2).Y + 5), 0xFFFFFFu);
  // Empty cells show their box only with ShowEmptyCheckBoxes.
  EXPECT_EQ(ColorAt(shot, origin(3, 3).X, origin(3, 3).Y), shadow);
  View->SetShowEmptyCheckBoxes(false);
  EXPECT_EQ(ColorAt(Shot(), origin(3, 3).X, origin(3, 3).Y), 0xFFFFFFu);
  // Read-only marks: no outline, the mark stays.
  View->SetCheckMarksReadOnly(true);
  const TBitmap& ro = Shot();
  EXPECT_EQ(ColorAt(ro, box.X, box.Y), 0xFFFFFFu);
  EXPECT_EQ(ColorAt(ro, box.X + 4, box.Y + 7), 0u);
  // A disabled row draws its outline in the background colour.
  View->SetCheckMarksReadOnly(false);
  View->SetRowEnabled(2, false);
  EXPECT_EQ(ColorAt(Shot(), unchecked.X, unchecked.Y), 0xF0F0F0u);
}

TEST_F(RepListViewTest, SortTrianglePointsByTheOrder) {
  Make(400, 200);
  Fill({{"b"}, {"a"}});
  const TRect head = View->CellRect(0, 0);
  const int32_t x = head.Right - 11, y = head.Top + 4;
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_FALSE(HasInk(Shot(), x, y, 7, 7, face));
  View->Sort(1, -1, true);
  const TBitmap& up = Shot();
  EXPECT_NE(ColorAt(up, x + 3, y), face);      // apex at the top
  EXPECT_NE(ColorAt(up, x, y + 6), face);      // base at the bottom
  EXPECT_EQ(ColorAt(up, x, y), face);
  View->Sort(1, -1, false);
  const TBitmap& down = Shot();
  EXPECT_NE(ColorAt(down, x + 3, y + 6), face);
  EXPECT_NE(ColorAt(down, x, y), face);
}

TEST_F(RepListViewTest, EmptyMessageLinesAreCentred) {
  Make(400, 240);
  View->SetNrOfRows(0);
  View->SetEmptyMessage("No data|found");
  View->SetColorEmptyMsg(0x000000);
  const TBitmap& shot = Shot();
  const int32_t top = View->CellRect(0, 0).Bottom + 1;
  // Rows holding ink below the header, grouped into lines.
  std::vector<std::pair<int32_t, int32_t>> lines;  // first and last row of each
  int32_t left = 400, right = -1;
  for (int32_t y = top; y < 240; ++y) {
    bool ink = false;
    for (int32_t x = 0; x < 400; ++x)
      if (ColorAt(shot, x, y) != 0xFFFFFF) {
        ink = true;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    if (!ink) continue;
    if (lines.empty() || lines.back().second != y - 1) lines.push_back({y, y});
    else lines.back().second = y;
  }
  ASSERT_EQ(lines.size(), 2u);
  const double middle = (lines.front().first + lines.back().second) / 2.0;
  EXPECT_NEAR(middle, (top + 240) / 2.0, 4.0);
  EXPECT_NEAR((left + right) / 2.0, 200.0, 2.0);
}

TEST_F(RepListViewTest, IndicatorMarksTheGapAboveItsRow) {
  Make(400, 240);
  View->SetNrOfRows(6);
  View->SetRowSelectMode(0);
  View->SetInterRowIndicatorPos(3);
  const TBitmap& shot = Shot();
  const int32_t gap = DataCell(1, 3).Top;  // the line is centred on the row's top
  const TColor red = ColorToRGB(clRed);
  EXPECT_EQ(ColorAt(shot, 50, gap - 1), red);
  EXPECT_EQ(ColorAt(shot, 50, gap), red);
  EXPECT_EQ(ColorAt(shot, 50, gap + 1), red);
  EXPECT_NE(ColorAt(shot, 50, gap - 3), red);
  EXPECT_NE(ColorAt(shot, 50, gap + 3), red);
  EXPECT_EQ(ColorAt(shot, 399, gap), red);
  View->SetInterRowIndicatorPos(8);  // beyond NrOfRows + 1
  EXPECT_TRUE(PixelsOf(Shot(), red).empty());
}

TEST_F(RepListViewTest, CommonHeaderSpansTheVisibleColumns) {
  Make(400, 200);
  View->SetNrOfColumns(3);
  View->SetCommonHeaderVisible(true);
  View->SetColorCommonHd(0x123456);
  const TBitmap& shot = Shot();
  const TRect first = View->CellRect(0, 0), last = View->CellRect(2, 0);
  EXPECT_EQ(ColorAt(shot, first.Left + 1, first.Top + 1), 0x123456u);
  EXPECT_EQ(ColorAt(shot, first.Right, first.Top + 1), 0x123456u);  // over the line between columns
  EXPECT_EQ(ColorAt(shot, last.Right - 1, first.Top + 1), 0u);      // the black edge
  EXPECT_EQ(ColorAt(shot, last.Right - 2, first.Top + 1), ColorToRGB(clGray));
  EXPECT_TRUE(HasInk(shot, first.Left, first.Top, static_cast<int32_t>(last.Right - first.Left),
                     static_cast<int32_t>(first.Height()), 0x123456));
}

TEST_F(RepListViewTest, ReferencePicture) {
  Make(320, 160);
  View->SetNrOfColumns(3);
  View->SetNrOfRows(4);
  View->SetCommonHeaderVisible(true);
  View->SetCommonHeader("Channels");
  View->SetHeader(1, "Name");
  View->SetHeader(2, "On");
  View->SetHeader(3, "Value");
  View->SetColumnCheckMode(2, cmBox);
  View->SetColumnAlignment(3, taRightJustify);
  for (int32_t r = 1; r <= 4; ++r) {
    View->SetElem(1, r, "T" + std::to_string(r));
    View->SetElem(3, r, std::to_string(r * 11) + ".5");
  }
  View->SetElemChecked(2, 2, true);
  View->Sort(1, -1, false);
  View->SelectRow(3);
  View->SetRowEnabled(4, false);
  ExpectMatchesPicture(Shot(), "replist/view");
}

}  // namespace
}  // namespace vexa::testing
