// TMarkSel: layout, the nearest mark, visibility, every mark's pixels
// against the base package's mark routine, highlighting, clicks and tiny
// sizes.

#include "DialsTest.h"
#include "controls/Vexa_marksel.h"
#include "fundora/Vexa_vexadraw.h"

namespace vexa::testing {
namespace {

class MarkSelTest : public DialsTest {
protected:
  void SetUp() override {
    DialsTest::SetUp();
    Sel = Make<TMarkSel>(236, 178);
    Form.Show();
  }
  void TearDown() override {
    Sim.Leave();
    DialsTest::TearDown();
  }
  TPoint Center(int32_t Mark) const {
    int64_t x = 0, y = 0;
    EXPECT_TRUE(Sel->MarkCenter(Mark, x, y)) << Mark;
    return Point(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }
  TMarkSel* Sel = nullptr;
  TInputSimulator Sim;
};

TEST_F(MarkSelTest, DefaultLayoutAndHiddenMarks) {
  EXPECT_EQ(Sel->CellWidth(), 29);
  EXPECT_EQ(Sel->CellHeight(), 29);
  EXPECT_EQ(Center(0), Point(14, 14));
  EXPECT_EQ(Center(9), Point(14 + 29, 14 + 29));
  EXPECT_EQ(Center(47), Point(14 + 7 * 29, 14 + 5 * 29));
  // 52 marks need 7 rows: 48 ... 51 lie below the control.
  for (int32_t mark = 48; mark <= 51; ++mark) EXPECT_GE(Center(mark).Y, Sel->Height()) << mark;
  // Hiding 1 ... 10 moves mark 11 into the second cell.
  for (int32_t mark = 1; mark <= 10; ++mark) Sel->SetMarkVisible(mark, false);
  EXPECT_EQ(Center(11), Point(43, 14));
  EXPECT_EQ(Center(51), Point(14 + 29, 14 + 5 * 29));  // the 42nd visible mark
  int64_t x = 0, y = 0;
  EXPECT_FALSE(Sel->MarkCenter(5, x, y));
  EXPECT_FALSE(Sel->MarkCenter(52, x, y));
  EXPECT_FALSE(Sel->MarkCenter(-1, x, y));
}

TEST_F(MarkSelTest, NearestMark) {
  Sel->SetBounds(0, 0, 244, 184);  // dh = 30, dv = 30: midpoints fall on pixels
  struct Case {
    int32_t X, Y, Mark;
  };
  const Case cases[] = {
      {15, 15, 0},       {45, 15, 1},        {30, 15, 0},  // a tie: the lower number
      {60, 15, 1},       {61, 15, 2},        {45, 30, 1},  // 1 above 9: a tie
      {-5000, -5000, 0}, {10000, 10000, 47}, {105, 183, 43},  // 51, centred below the control, does not count
      {200000, 15, 0},   {15, 200000, 0},    // no mark nearer than 10^10
  };
  for (const Case& c : cases) EXPECT_EQ(Sel->NearestMark(c.X, c.Y), c.Mark) << c.X << "," << c.Y;
  // Hidden marks do not count; mark 0 always does.
  Sel->SetMarkVisible(1, false);
  EXPECT_EQ(Sel->NearestMark(45, 15), 2);
  Sel->HideAllMarks();
  EXPECT_EQ(Sel->NearestMark(200, 150), 0);
}

TEST_F(MarkSelTest, VisibilityAndSelectionLimits) {
  EXPECT_TRUE(Sel->MarkVisible(-3));
  Sel->SetMarkVisible(0, false);  // ignored
  Sel->SetMarkVisible(60, false);  // ignored
  EXPECT_TRUE(Sel->MarkVisible(0));
  Sel->HideAllMarks();
  EXPECT_FALSE(Sel->MarkVisible(1));
  EXPECT_FALSE(Sel->MarkVisible(51));
  EXPECT_TRUE(Sel->MarkVisible(60));  // reads mark 0
  EXPECT_TRUE(Sel->MarkVisible(-1));
  Sel->ShowAllMarks();
  EXPECT_TRUE(Sel->MarkVisible(51));
  Sel->SetSelected(5);
  Sel->SetSelected(52);
  Sel->SetSelected(-2);
  EXPECT_EQ(Sel->Selected(), 5);
  // The selected cell: white inside, a navy line; -1 removes it.
  const TPoint c = Center(5);
  EXPECT_EQ(ColorAt(Shot(), c.X - 14 + 3, c.Y), clNavy);
  EXPECT_EQ(ColorAt(Shot(), c.X - 8, c.Y), clWhite);
  Sel->SetSelected(-1);
  EXPECT_EQ(ColorAt(Shot(), c.X - 8, c.Y), ColorToRGB(clBtnFace));
  for (const int32_t v : {0, 52, -7}) {
    Sel->SetNrOfColumns(v);
    Sel->SetNrOfRows(v);
  }
  EXPECT_EQ(Sel->NrOfColumns(), 8);
  EXPECT_EQ(Sel->NrOfRows(), 6);
  Sel->SetNrOfColumns(51);
  Sel->SetNrOfRows(1);
  EXPECT_EQ(Sel->CellWidth(), 4);
}

TEST_F(MarkSelTest, EveryMarkAsTheMarkRoutineDrawsIt) {
  // Seven rows show all 52 marks.
  Sel->SetBounds(0, 0, 236, 207);
  Sel->SetNrOfRows(7);
  Sel->SetSelected(30);
  TBitmap drawn;
  Sel->DrawMarks(drawn);
  ASSERT_EQ(drawn.Width(), 236);
  for (int32_t mark = 1; mark <= 51; ++mark) {
    const TPoint c = Center(mark);
    const TColor colour = mark == 30 ? clNavy : clBlack;
    const TColor back = mark == 30 ? clWhite : ColorToRGB(clBtnFace);
    TBitmap alone;
    alone.SetSize(9, 9);
    alone.Canvas().Brush().SetColor(back);
    alone.Canvas().FillRect(Rect(0, 0, 9, 9));
    DrawMarkOnCanvas(alone.Canvas(), mark, 4, 4, colour);
    for (int32_t dy = 0; dy < 9; ++dy)
      for (int32_t dx = 0; dx < 9; ++dx)
        ASSERT_EQ(ColorAt(drawn, c.X + 2 - 4 + dx, c.Y + 2 - 4 + dy), ColorAt(alone, dx, dy))
            << "mark " << mark << " at " << dx << "," << dy;
  }
  // Mark 0: the cross from (4, 4) to (dh + 1, dv + 1) and from (4, dv) to (dh + 1, 3).
  for (const auto& [x, y] : {std::pair{4, 4}, {16, 16}, {28, 28}, {4, 29}, {28, 5}})
    EXPECT_EQ(ColorAt(drawn, x, y), clBlack) << x << "," << y;
  EXPECT_EQ(ColorAt(drawn, 30, 30), ColorToRGB(clBtnFace));  // the lines end before (dh + 1, dv + 1)
  Sel->SetShowZeroAsCross(false);
  Sel->DrawMarks(drawn);
  EXPECT_EQ(ColorAt(drawn, 16, 16), ColorToRGB(clBtnFace));
  // Painting draws what DrawMarks draws, and fires OnPaint.
  Sel->SetFrameStyle(fsRaised);
  int32_t paints = 0;
  Sel->OnPaint = [&](TObject*) { ++paints; };
  Sel->DrawMarks(drawn);
  Form.SetBounds(0, 0, 236, 207);
  EXPECT_TRUE(BitmapsEqual(Shot(), drawn, "marksel_paint"));
  EXPECT_EQ(paints, 1);
  // Disabled: gray marks and border line on silver.
  Sel->SetShowZeroAsCross(true);
  Sel->SetEnabled(false);
  Sel->DrawMarks(drawn);
  EXPECT_EQ(ColorAt(drawn, 16, 16), ColorToRGB(clGray));
  EXPECT_EQ(ColorAt(drawn, 30, 30), ColorToRGB(clSilver));
  const TPoint c = Center(30);
  EXPECT_EQ(ColorAt(drawn, c.X - 8, c.Y), 0xDEDEDEu);
  EXPECT_FALSE(PixelsOf(drawn, ColorToRGB(clGray)).empty());
  EXPECT_TRUE(PixelsOf(drawn, clBlack).size() < 800u);  // only the frame's black ring
}

TEST_F(MarkSelTest, HighlightFollowsThePointer) {
  Shot();  // nothing pending: what the canvas gets stays
  const TPoint c3 = Center(3), c5 = Center(5);
  Sim.MoveTo(*Sel, c3.X, c3.Y);
  EXPECT_EQ(Sel->LastHiLite(), 3);
  EXPECT_EQ(ColorAt(Form.Surface(), c3.X - 8, c3.Y), clRed);
  EXPECT_EQ(ColorAt(Form.Surface(), c3.X - 14 + 3, c3.Y), ColorToRGB(clBtnFace));  // the outer pixel stays
  for (int32_t dy = -4; dy <= 4; ++dy)
    for (int32_t dx = -4; dx <= 4; ++dx)
      if (MarkCoversPixel(3, dx, dy)) {
        EXPECT_EQ(ColorAt(Form.Surface(), c3.X + 2 + dx, c3.Y + 2 + dy), clWhite);
      }
  // The next move restores it and highlights the new mark.
  Sim.MoveTo(*Sel, c5.X + 3, c5.Y - 2);
  EXPECT_EQ(Sel->LastHiLite(), 5);
  EXPECT_EQ(ColorAt(Form.Surface(), c3.X - 8, c3.Y), ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorAt(Form.Surface(), c5.X - 8, c5.Y), clRed);
  // Bad and hidden marks are ignored.
  TBitmap before;
  before.Assign(Form.Surface());
  Sel->HiLite(60);
  Sel->HiLite(-1);
  EXPECT_TRUE(SamePixels(before, Form.Surface()));
  Sel->SetMarkVisible(7, false);
  Shot();
  before.Assign(Form.Surface());
  Sel->HiLite(7);
  EXPECT_TRUE(SamePixels(before, Form.Surface()));
  EXPECT_EQ(Sel->LastHiLite(), 5);
  Sel->ResetLastHiLite();
  EXPECT_EQ(Sel->LastHiLite(), -1);
  EXPECT_TRUE(PixelsOf(Form.Surface(), clRed).empty());
}

TEST_F(MarkSelTest, ClicksSelectTheNearestMark) {
  std::vector<std::string> log;
  Sel->OnMarkClick = [&](TObject*, int32_t X, int32_t Y, int32_t Mark) {
    log.push_back("click " + std::to_string(Mark) + " at " + std::to_string(X) + "," + std::to_string(Y));
  };
  Sel->OnMarkDblClick = [&](TObject*, int32_t, int32_t, int32_t Mark) { log.push_back("dblclick " + std::to_string(Mark)); };
  const TPoint c = Center(12);
  Sim.MoveTo(*Sel, c.X + 5, c.Y + 5);
  Sim.Click();
  EXPECT_EQ(Sel->Selected(), 12);
  EXPECT_EQ(log, std::vector<std::string>{"click 12 at " + std::to_string(c.X + 5) + "," + std::to_string(c.Y + 5)});
  // Repainted at once, then highlighted: the selection line shows around the highlight.
  EXPECT_EQ(ColorAt(Form.Surface(), c.X - 14 + 3, c.Y), clNavy);
  EXPECT_EQ(ColorAt(Form.Surface(), c.X - 8, c.Y), clRed);
  // A double click: click, double click, click.
  log.clear();
  TestClock().Advance(600);
  const TPoint d = Center(20);
  Sim.MoveTo(*Sel, d.X, d.Y);
  Sim.DoubleClick();
  EXPECT_EQ(log, (std::vector<std::string>{"click 20 at " + std::to_string(d.X) + "," + std::to_string(d.Y),
                                           "dblclick 20",
                                           "click 20 at " + std::to_string(d.X) + "," + std::to_string(d.Y)}));
  // A release outside the control selects nothing; a far click inside selects the nearest.
  log.clear();
  TestClock().Advance(600);
  Sim.MoveTo(*Sel, 30, 30);
  Sim.ButtonDown();
  Sim.MoveTo(Form, 300, 300);
  Sim.ButtonUp();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Sel->Selected(), 20);
  Sim.MoveTo(*Sel, 235, 177);
  Sim.Click();
  EXPECT_EQ(Sel->Selected(), 47);
  Sim.Click(mbRight);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(MarkSelTest, TinySizesPaintAndMove) {
  TBitmap drawn;
  for (int32_t w = 0; w <= 4; ++w)
    for (int32_t h = 0; h <= 4; ++h) {
      Sel->SetBounds(0, 0, w, h);
      Shot();
      Sel->DrawMarks(drawn);
      EXPECT_EQ(drawn.Width(), w);
      Sim.MoveTo(Form, 1, 1);
      Sel->HiLite(3);
      Sel->ResetLastHiLite();
      Sim.MoveTo(Form, 100, 100);
    }
  Sel->SetBounds(0, 0, INT32_MAX, INT32_MAX);
  Shot();
  EXPECT_EQ(Sel->NearestMark(INT32_MAX, INT32_MAX), 0);
  EXPECT_EQ(Sel->NearestMark(INT32_MIN, INT32_MIN), 0);
  EXPECT_THROW(Sel->DrawMarks(drawn), EOutOfMemory);
  EXPECT_TRUE(Application().HandledExceptions().empty());
}

TEST_F(MarkSelTest, LooksLikeItsReferencePicture) {
  Sel->SetSelected(9);
  Shot();
  Sel->HiLite(20);
  TBitmap shot;
  shot.Assign(Form.Surface());
  ExpectMatchesPicture(shot, "selectors/marksel");
}

}  // namespace
}  // namespace vexa::testing
