// TThumbnails: geometry against hand arithmetic, the paint steps in pixels,
// selection, the focus frame, scrolling and the handler contract.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "controls/Vexa_Thumbnails.h"
#include "fundora/Vexa_vexadraw.h"
#include "platform/ui/Vexa_forms.h"
#include "support/ControlTest.h"

namespace vexa::testing {
namespace {

/// A 400 x 300 control on a form. With the defaults (SlideSize 120,
/// SlideDistance 2, SlideMargin 7) the slide is 134 wide, the pitch 136, and
/// (400 + 2 - 20) div 136 = 2 columns, 300 div 136 + 1 = 3 rows.
class ThumbnailsTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    PinTestFont();
    Form.SetBounds(0, 0, 420, 320);
    Thumbs = Place(&Form, new TThumbnails(&Form), 0, 0, 400, 300);
    Form.Show();
  }
  void TearDown() override {
    SetFontFileOverride("");
    ControlsTest::TearDown();
  }
  void Shot(TBitmap& Picture) { Form.PaintTo(Picture); }
  /// Pixels of a colour in what the form shows now.
  TPixelSet ShownPixelsOf(TColor Color) {
    TBitmap picture;
    Shot(picture);
    return PixelsOf(picture, Color);
  }
  /// The pixels of a colour inside a rectangle (right and bottom exclusive).
  static TPixelSet PixelsIn(const TBitmap& Picture, TColor Color, const TRect& R) {
    TPixelSet set;
    for (const auto& p : PixelsOf(Picture, Color))
      if (p.first >= R.Left && p.first < R.Right && p.second >= R.Top && p.second < R.Bottom) set.insert(p);
    return set;
  }

  TForm Form{nullptr};
  TThumbnails* Thumbs = nullptr;
};

TEST_F(ThumbnailsTest, DefaultsAndColumns) {
  TThumbnails alone(nullptr);
  EXPECT_EQ(alone.Width(), 260);
  EXPECT_EQ(alone.Height(), 400);
  EXPECT_EQ(alone.NumSlidesHoriz(), 1);  // (260 + 2 - 20) div 136
  alone.SetFirstThumbIdx(5);             // before any paint: one column, no division by zero
  EXPECT_EQ(alone.FirstThumbIdx(), 5.0);
  EXPECT_EQ(Thumbs->NumSlidesHoriz(), 2);
  EXPECT_EQ(Thumbs->NumSlidesVert(), 3);
  Thumbs->SetFirstThumbIdx(4);  // row start 3, half a row
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 3.5);
  Thumbs->SetSlideMargin(0);  // pitch 122: (402 - 20) div 122 = 3 columns, re-aligned
  EXPECT_EQ(Thumbs->NumSlidesHoriz(), 3);
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 1.0 + 2.5 / 3.0);  // x = 3.5: s = 3 (2 div 3) + 1 = 1
  Thumbs->SetSlideMargin(7);
  Thumbs->SetBounds(0, 0, 600, 300);  // (600 + 2 - 20) div 136 = 4
  EXPECT_EQ(Thumbs->NumSlidesHoriz(), 4);
  // Limits.
  const std::pair<double, double> scroll[] = {
      {std::numeric_limits<double>::quiet_NaN(), 1}, {-5, 1}, {1e300, 97.75}, {std::numeric_limits<double>::infinity(), 97.75}};
  for (const auto& [in, out] : scroll) {
    Thumbs->SetFirstThumbIdx(in);
    EXPECT_EQ(Thumbs->FirstThumbIdx(), out) << in;  // 100 on four columns: row 97, 3/4
  }
  Thumbs->SetSlideSize(10);
  EXPECT_EQ(Thumbs->SlideSize(), 50);
  Thumbs->SetSlideSize(1000);
  EXPECT_EQ(Thumbs->SlideSize(), 600);
  Thumbs->SetSlideDistance(-1);
  EXPECT_EQ(Thumbs->SlideDistance(), 0);
  Thumbs->SetSlideMargin(101);
  EXPECT_EQ(Thumbs->SlideMargin(), 100);
  Thumbs->SetFocusLinewidth(11);
  EXPECT_EQ(Thumbs->FocusLinewidth(), 10);
  Thumbs->SetBounds(0, 0, 1, 300);
  Thumbs->SetSlideSize(120);
  EXPECT_EQ(Thumbs->SlideSize(), 50);  // narrower than 50: 50
}

TEST_F(ThumbnailsTest, SlidePositionsAndIndicesByHand) {
  Thumbs->SetMax(9);
  struct TPoint2 {
    double first;
    int32_t x, y, slide;
  };
  // First 1: slide 1 at (10, 12), slide 2 at (146, 12), slide 3 at (10, 148).
  // First 2.5 is stored as 1.75: 0.75 of a row (round(102)) scrolled up, so
  // slide 1 is at y = 2 - 102 + 10 = -90 and slide 3 at 46.
  const TPoint2 points[] = {
      {1, 10, 12, 1},    {1, 144, 146, 1},  // the inclusive bottom-right corner
      {1, 145, 12, 0},   {1, 10, 147, 0},   // the gap right of and below slide 1
      {1, 146, 12, 2},   {1, 280, 12, 2},   {1, 10, 148, 3},   {1, 200, 290, 6},
      {1, 9, 50, 0},     {1, 50, 9, 0},     {1, 391, 50, 0},   {1, 50, 291, 0},  // the 10-pixel strips
      {1, 282, 50, 0},   // a third column beyond C (with Width 600 it would be slide 3)
      {1.75, 10, 46, 3}, {1.75, 10, 45, 0}, {1.75, 146, 182, 6}, {1.75, 20, 20, 1},
      {5, 10, 148, 7},   {5, 146, 148, 8},  {5, 10, 284, 9},   {5, 146, 284, 0},  // 10 > Max
  };
  for (const TPoint2& p : points) {
    Thumbs->SetFirstThumbIdx(p.first == 1.75 ? 2.5 : p.first);
    EXPECT_EQ(Thumbs->CalcSlideIndex(p.x, p.y), p.slide) << p.first << " at " << p.x << "," << p.y;
  }
  struct TCorner {
    double first;
    int32_t slide, x, y;
  };
  const TCorner corners[] = {{1, 1, 10, 12},    {1, 2, 146, 12},  {1, 5, 10, 284},    {2.5, 1, 10, -90},
                             {2.5, 3, 10, 46},  {2.5, 4, 146, 46}, {5, 1, 10, -260}, {5, 6, 146, 12}};
  for (const TCorner& c : corners) {
    Thumbs->SetFirstThumbIdx(c.first);
    int32_t x = 0, y = 0;
    Thumbs->CalcSlidePos(c.slide, x, y);
    EXPECT_EQ(x, c.x) << c.slide;
    EXPECT_EQ(y, c.y) << c.slide;
  }
  Thumbs->SetMin(4);  // slides below Min are no slides
  Thumbs->SetFirstThumbIdx(1);
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 3.5);  // 4 on two columns
  EXPECT_EQ(Thumbs->CalcSlideIndex(10, 46), 0);
}

TEST_F(ThumbnailsTest, RequestsInColumnOrderAndEveryProcessing) {
  Thumbs->SetMax(5);
  Thumbs->SetInnerFrameStyle(fsNone);
  TBitmap portrait;
  portrait.SetSize(100, 200);
  portrait.Canvas().Brush().SetColor(clRed);
  portrait.Canvas().FillRect(Rect(0, 0, 100, 200));
  std::vector<std::string> log;
  Thumbs->OnFirstImageRequest = [&](TObject*) { log.push_back("first"); };
  Thumbs->OnLastImageRequest = [&](TObject*) { log.push_back("last"); };
  Thumbs->OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t& mark, TBitmap*& buffer) {
    log.push_back(std::to_string(id));
    switch (id) {
      case 2: how = irpShowSlide; buffer = &portrait; break;
      case 3: how = irpShowFrameOnly; mark = 5; break;
      case 4: how = irpShowNothing; break;
      default: break;
    }
  };
  std::vector<std::string> rendered;
  Thumbs->OnSlideRendered = [&](TObject*, TCanvas&, int32_t x, int32_t y, int32_t id) {
    rendered.push_back(std::to_string(id) + "@" + std::to_string(x) + "," + std::to_string(y));
  };
  Thumbs->SetSlideSelected(5, true);
  TBitmap picture;
  Shot(picture);
  // Columns first: 1, 3, 5 in the first column, 2, 4 in the second.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "1", "3", "5", "2", "4", "last"}));
  EXPECT_EQ(rendered, (std::vector<std::string>{"1@10,12", "3@10,148", "5@10,284", "2@146,12"}));
  // Slide 2: 100 x 200 into 120: 60 x 120 at x = 146 + 7 + 30, y = 12 + 7.
  const TPixelSet red = PixelsOf(picture, clRed);
  ASSERT_EQ(red.size(), 60u * 120u);
  EXPECT_EQ(*red.begin(), std::make_pair(183, 19));
  EXPECT_EQ(*red.rbegin(), std::make_pair(242, 138));
  // Slide 1 (empty): a white box outlined in black from (17, 39) to (137, 119).
  EXPECT_EQ(ColorAt(picture, 17, 39), clBlack);
  EXPECT_EQ(ColorAt(picture, 136, 118), clBlack);
  EXPECT_EQ(ColorAt(picture, 20, 42), clWhite);
  EXPECT_EQ(ColorAt(picture, 17, 30), clSilver);  // the cover above the box
  EXPECT_FALSE(PixelsIn(picture, clBlack, Rect(60, 60, 95, 100)).empty());  // the number
  // Slide 3 (frame only) with mark 5 at (20, 160); slide 4 (nothing) keeps the background.
  TPixelSet mark;
  for (int32_t dy = -4; dy <= 4; ++dy)
    for (int32_t dx = -4; dx <= 4; ++dx)
      if (MarkCoversPixel(5, dx, dy)) mark.insert({20 + dx, 160 + dy});
  EXPECT_EQ(PixelsIn(picture, clBlack, Rect(15, 155, 26, 166)), mark);
  EXPECT_EQ(ColorAt(picture, 60, 200), clSilver);
  EXPECT_EQ(ColorAt(picture, 200, 200), ColorToRGB(clBtnFace));
  // Slide 5 selected: navy, cut by the bottom strip (y >= 290).
  EXPECT_EQ(ColorAt(picture, 60, 289), clNavy);
  EXPECT_EQ(ColorAt(picture, 60, 290), ColorToRGB(clBtnFace));
}

TEST_F(ThumbnailsTest, AntiAliasIsABoxMean) {
  Thumbs->SetMax(1);
  Thumbs->SetInnerFrameStyle(fsNone);
  TBitmap source;  // 240 x 240: every 2 x 2 block of the slide's square
  source.SetSize(240, 240);
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 240; ++x)
      source.Canvas().SetPixels(x, y, RGB(static_cast<uint8_t>((x * 37 + y * 11) & 255), static_cast<uint8_t>((x * y) & 255),
                                          static_cast<uint8_t>(x ^ y)));
  Thumbs->OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*& buffer) {
    how = irpShowSlide;
    buffer = &source;
  };
  for (const bool smooth : {false, true}) {
    SCOPED_TRACE(smooth);
    Thumbs->SetAntiAlias(smooth);
    TBitmap picture;
    Shot(picture);
    int64_t worst = 0;
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 120; ++x) {
        const TColor got = ColorAt(picture, 17 + x, 19 + y);
        for (const int32_t shift : {0, 8, 16}) {
          const auto channel = [&](int32_t sx, int32_t sy) {
            return static_cast<int64_t>((ColorAt(source, sx, sy) >> shift) & 255);
          };
          const int64_t value = (got >> shift) & 255;
          if (smooth) {
            const int64_t sum = channel(2 * x, 2 * y) + channel(2 * x + 1, 2 * y) + channel(2 * x, 2 * y + 1) +
                                channel(2 * x + 1, 2 * y + 1);
            worst = std::max(worst, std::abs(4 * value - sum));  // at most half a level off the exact mean
          } else {
            // Nearest: source pixel ((2d + 1) * 240) div 240 = 2d + 1.
            worst = std::max(worst, std::abs(value - channel(2 * x + 1, 2 * y + 1)));
          }
        }
      }
    EXPECT_LE(worst, smooth ? 2 : 0);
  }
}

TEST_F(ThumbnailsTest, SelectionModes) {
  Form.SetBounds(0, 0, 420, 460);
  Thumbs->SetBounds(0, 0, 400, 440);  // four rows: slides 5 and 6 whole
  Thumbs->SetMax(6);
  struct TClick {
    int32_t slide;  // 0: a click between slides
    TShiftState shift;
  };
  struct TCase {
    TSlideSelectMode mode;
    std::vector<TClick> clicks;
    std::set<int32_t> selected;
    std::vector<int32_t> reported;
  };
  const TShiftState ctrl = ShiftBit(ssCtrl), shift = ShiftBit(ssShift);
  const TCase cases[] = {
      {ssmDisabled, {{1, 0}, {2, ctrl}}, {}, {1, 2}},
      {ssmSingle, {{1, 0}, {3, ctrl}}, {3}, {1, 3}},
      {ssmSingle, {{1, 0}, {0, 0}}, {}, {1, 0}},  // a click between slides clears
      {ssmMultiple, {{2, 0}, {4, ctrl}, {2, ctrl}}, {4}, {2, 4, 2}},
      {ssmMultiple, {{2, 0}, {5, shift}}, {2, 3, 4, 5}, {2, 5}},
      {ssmMultiple, {{6, 0}, {5, ctrl}, {1, shift | ctrl}}, {1, 2, 3, 4, 5, 6}, {6, 5, 1}},
      {ssmMultiple, {{1, 0}, {3, shift}, {0, 0}}, {}, {1, 3, 0}},
  };
  const auto pointOf = [&](int32_t slide) {
    if (slide == 0) return std::make_pair(145, 50);  // the gap between the columns
    int32_t x = 0, y = 0;
    Thumbs->CalcSlidePos(slide, x, y);
    return std::make_pair(x + 60, y + 60);
  };
  for (const TCase& c : cases) {
    Thumbs->SetSlideSelectMode(c.mode == ssmSingle ? ssmMultiple : ssmSingle);
    Thumbs->SetSlideSelected(6, true);
    Thumbs->SetSlideSelectMode(c.mode);  // a change clears the selection
    EXPECT_EQ(Thumbs->NumSlidesSelected(), 0);
    std::vector<int32_t> reported;
    Thumbs->OnImageClick = [&](TObject*, int32_t, int32_t, int32_t id) { reported.push_back(id); };
    TInputSimulator sim;
    for (const TClick& click : c.clicks) {
      const auto [x, y] = pointOf(click.slide);
      sim.MoveTo(*Thumbs, x, y);
      sim.SetModifiers(click.shift);
      sim.Click();
      sim.SetModifiers(0);
      TestClock().Advance(600);  // no double clicks
    }
    std::set<int32_t> selected;
    for (int32_t s = 1; s <= 6; ++s)
      if (Thumbs->SlideSelected(s)) selected.insert(s);
    EXPECT_EQ(selected, c.selected) << c.mode;
    EXPECT_EQ(reported, c.reported) << c.mode;
    EXPECT_EQ(Thumbs->FirstSelectedSlide(), selected.empty() ? 0 : *selected.begin());
  }
}

TEST_F(ThumbnailsTest, FocusFrameDrawnAndErased) {
  Thumbs->SetMax(4);
  int32_t changes = 0;
  Thumbs->OnFocusChange = [&](TObject*) { ++changes; };
  TInputSimulator sim;
  sim.MoveTo(*Thumbs, 60, 60);
  EXPECT_EQ(Thumbs->FocusedSlide(), 1);
  TBitmap picture;
  Shot(picture);
  // Slide 1 at (10, 12): an outline from (12, 14) to (142, 144), right and
  // bottom exclusive.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{12, 14}, {141, 14}, {12, 143}, {141, 143}, {70, 14}, {12, 80}})
    EXPECT_EQ(ColorAt(picture, x, y), clBlue) << x << "," << y;
  EXPECT_NE(ColorAt(picture, 13, 15), clBlue);
  sim.MoveTo(*Thumbs, 200, 60);
  EXPECT_EQ(Thumbs->FocusedSlide(), 2);
  Shot(picture);
  EXPECT_EQ(ColorAt(picture, 70, 14), clSilver);  // erased in the slide's colour
  EXPECT_EQ(ColorAt(picture, 148, 14), clBlue);
  sim.MoveTo(*Thumbs, 145, 60);  // the gap
  EXPECT_EQ(Thumbs->FocusedSlide(), 0);
  EXPECT_EQ(changes, 3);
  // Wider frames shrink inwards; 0 switches focusing off.
  Thumbs->SetFocusLinewidth(3);
  Thumbs->HiLite(3);
  Shot(picture);
  EXPECT_EQ(ColorAt(picture, 14, 152), clBlue);  // k = 3: (10 + 4, 148 + 4)
  Thumbs->ResetLastHiLite();
  Thumbs->SetFocusLinewidth(0);
  sim.MoveTo(*Thumbs, 60, 60);
  EXPECT_EQ(Thumbs->FocusedSlide(), 0);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(ShownPixelsOf(clBlue).empty());
  Thumbs->HiLite(99);  // outside Min ... Max: ignored
  EXPECT_TRUE(ShownPixelsOf(clBlue).empty());
}

TEST_F(ThumbnailsTest, WheelScrollsARowPerNotch) {
  TInputSimulator sim;
  sim.MoveTo(*Thumbs, 60, 60);
  sim.Wheel(-240);
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 5.0);
  sim.Wheel(120);
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 3.0);
  Thumbs->OnMouseWheel = [](TObject*, TShiftState, int32_t, TPoint, bool& handled) { handled = true; };
  sim.Wheel(-120);
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 3.0);
}

TEST_F(ThumbnailsTest, RangeKeepsSelections) {
  Thumbs->SetMax(10);
  for (const int32_t s : {2, 5, 9}) Thumbs->SetSlideSelected(s, true);
  Thumbs->SetMin(4);
  EXPECT_EQ(Thumbs->NumSlidesSelected(), 2);
  EXPECT_TRUE(Thumbs->SlideSelected(5));
  EXPECT_FALSE(Thumbs->SlideSelected(2));
  Thumbs->SetMax(6);
  EXPECT_EQ(Thumbs->FirstSelectedSlide(), 5);
  EXPECT_EQ(Thumbs->NumSlidesSelected(), 1);
  Thumbs->SetMin(8);  // the bound set wins, Max follows
  EXPECT_EQ(Thumbs->Min(), 8);
  EXPECT_EQ(Thumbs->Max(), 8);
  Thumbs->SetMax(0);  // at least 1, Min follows
  EXPECT_EQ(Thumbs->Min(), 1);
  EXPECT_EQ(Thumbs->Max(), 1);
  Thumbs->SetMax(100000000);
  Thumbs->SetSlideSelected(100000000, true);
  Thumbs->SetSlideSelected(100000001, true);  // outside: ignored
  Thumbs->SetSlideSelected(0, true);
  EXPECT_FALSE(Thumbs->SlideSelected(0));
  EXPECT_EQ(Thumbs->FirstSelectedSlide(), 100000000);
  Thumbs->SetFirstThumbIdx(1e8);
  EXPECT_EQ(Thumbs->FirstThumbIdx(), 99999999.5);
  TBitmap shot;
  Shot(shot);
}

TEST_F(ThumbnailsTest, HandlerTricksAndExtremeSizes) {
  TBitmap own, empty, shot;
  own.SetSize(30, 20);
  std::vector<TBitmap*> incoming;
  int32_t requests = 0;
  Thumbs->OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t& mark, TBitmap*& buffer) {
    incoming.push_back(buffer);
    ++requests;
    how = irpShowSlide;
    mark = id == 1 ? 999 : -1;  // no such mark: nothing drawn
    if (id % 3 == 0) buffer = &own;  // a bitmap of its own, never freed by the control
    else if (id % 3 == 1) buffer = nullptr;
    else buffer = &empty;
    Thumbs->Repaint();  // skipped while painting
  };
  Thumbs->Invalidate();
  Shot(shot);
  ASSERT_EQ(requests, 6);
  for (TBitmap* b : incoming) EXPECT_EQ(b, incoming[0]);  // the control's buffer each time
  EXPECT_NE(incoming[0], nullptr);
  // A handler that frees the control.
  Thumbs->OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing&, int32_t&, TBitmap*&) { delete Thumbs; };
  Thumbs->Invalidate();
  Shot(shot);
  EXPECT_EQ(Form.ControlCount(), 0);
  Thumbs = Place(&Form, new TThumbnails(&Form), 0, 0, 1, 300);
  Shot(shot);
  Thumbs->SetBounds(0, 0, 2000000000, 2000000000);
  Thumbs->SetSlideSize(2000000000);
  Thumbs->SetSlideMargin(100);
  Thumbs->SetSlideDistance(100);
  EXPECT_EQ(Thumbs->NumSlidesHoriz(), 1);
  int32_t x = 0, y = 0;
  Thumbs->CalcSlidePos(3, x, y);
  EXPECT_EQ(y, INT32_MAX);
  EXPECT_EQ(Thumbs->CalcSlideIndex(50, 150), 1);
  Thumbs->OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*& buffer) {
    how = irpShowSlide;
    buffer = &own;
  };
  Thumbs->SetFirstThumbIdx(1.5);
  Shot(shot);
}

TEST_F(ThumbnailsTest, AssignCopiesLooksRangeAndHandlers) {
  Thumbs->SetColorCover(clYellow);
  Thumbs->SetMin(3);
  Thumbs->SetMax(30);
  Thumbs->SetSlideSize(80);
  Thumbs->SetAntiAlias(true);
  Thumbs->SetColorScheme(csSystemColors);
  int32_t calls = 0;
  Thumbs->OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing&, int32_t&, TBitmap*&) { ++calls; };
  TThumbnails copy(nullptr);
  copy.Assign(*Thumbs);
  EXPECT_EQ(copy.ColorCover(), clYellow);
  EXPECT_EQ(copy.Min(), 3);
  EXPECT_EQ(copy.Max(), 30);
  EXPECT_EQ(copy.SlideSize(), 80);
  EXPECT_TRUE(copy.AntiAlias());
  EXPECT_EQ(copy.ColorScheme(), csSystemColors);
  ASSERT_TRUE(static_cast<bool>(copy.OnImageRequest));
  TThumbnails other(nullptr);
  Thumbs->AssignTo(other);
  EXPECT_EQ(other.Max(), 30);
  TPersistent plain;
  EXPECT_THROW(Thumbs->Assign(plain), EConvertError);
}

}  // namespace
}  // namespace vexa::testing
