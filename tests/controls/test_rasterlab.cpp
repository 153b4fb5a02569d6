// TRasterLab: the built-in glyphs dot for dot, measuring, the block modes
// against a model of the dot raster, the frame table, scrolling on the test
// clock in all four directions, captured fonts and hostile bit fonts.

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DialsTest.h"
#include "controls/Vexa_RasterLab.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

// The int32 limits feed the clamping, position and scroll-increment cases.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// Compares every field of two matrices; the tests use it to tell a captured font from the built-in
// one.
bool SameMatrix(const TRDCharMatrix& A, const TRDCharMatrix& B) {
  return A.FontWidth == B.FontWidth && A.FontHeight == B.FontHeight && A.LeftMostBit == B.LeftMostBit &&
         A.RightMostBit == B.RightMostBit && A.BitData == B.BitData;
}

class RasterLabTest : public DialsTest {
protected:
  /// Single-pixel dots without gaps, only the on dots, no frame, text at (0, 0).
  TRasterLab* Plain(int32_t W, int32_t H, const std::string& Text) {
    auto* lab = Make<TRasterLab>(W, H);
    lab->SetDotSize(1);
    lab->SetDotSpacing(0);
    // With block mode off only the on dots are painted, so every other pixel keeps the background
    // colour.
    lab->SetCharBlockMode(rdbmOff);
    lab->SetFrameStyle(fsNone);
    lab->SetPosX(0);
    lab->SetPosY(0);
    lab->SetText(Text);
    return lab;
  }
};

/// The pixels of a glyph drawn from column First at (0, 0) with single-pixel dots.
TPixelSet GlyphPixels(const std::vector<uint32_t>& Rows, int32_t First) {
  TPixelSet set;
  // Bit k of a row is column k; subtracting First puts the leftmost used column at x = 0, where a
  // proportional character starts.
  for (size_t r = 0; r < Rows.size(); ++r)
    for (int32_t k = 0; k < 32; ++k)
      if (Rows[r] & (uint32_t{1} << k)) set.insert({k - First, static_cast<int32_t>(r)});
  return set;
}

// For each glyph the column range and the painted pixels must match the given row masks, and no
// pixel other than an on dot may differ from the black background.
TEST_F(RasterLabTest, BuiltInGlyphsDotForDot) {
  struct TCase {
    const char* Text;
    int32_t First, Last;
    std::vector<uint32_t> Rows;
  };
  const std::vector<TCase> cases = {
      {"A", 0, 6, {0, 8, 8, 20, 20, 34, 62, 34, 34, 119, 0, 0}},
      {".", 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}},
      {"g", 0, 6, {0, 0, 0, 0, 126, 33, 33, 33, 62, 32, 32, 30}},
      // The misc-fixed capital I: a bar over columns 1 ... 5 above and below a stem.
      {"I", 1, 5, {0, 62, 8, 8, 8, 8, 8, 8, 8, 62, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    auto* lab = Plain(12, 14, c.Text);
    // The cast to uint8_t keeps codes above 127 in the 0 ... 255 index range when char is signed.
    const auto code = static_cast<uint8_t>(c.Text[0]);
    EXPECT_EQ(lab->CharMatrix().LeftMostBit[code], c.First);
    EXPECT_EQ(lab->CharMatrix().RightMostBit[code], c.Last);
    EXPECT_EQ(PixelsOf(Shot(), 0x00FF00), GlyphPixels(c.Rows, c.First));
    EXPECT_EQ(PixelsNot(Shot(), clBlack), GlyphPixels(c.Rows, c.First));  // the rest is background
    delete lab;
  }
  // The built-in font is 7 x 12, the space spans all 7 columns, and every code from 32 up has
  // LeftMostBit not above RightMostBit.
  const TRDCharMatrix font = BuiltInRasterFont();
  EXPECT_EQ(font.FontWidth, 7);
  EXPECT_EQ(font.FontHeight, 12);
  EXPECT_EQ(font.LeftMostBit[' '], 0);
  EXPECT_EQ(font.RightMostBit[' '], 6);
  for (int32_t c = 32; c < 256; ++c) EXPECT_LE(font.LeftMostBit[static_cast<size_t>(c)], font.RightMostBit[static_cast<size_t>(c)]) << c;
}

// Default dots of 3 pixels with a 1-pixel gap give a step of 4 pixels per dot column.
TEST_F(RasterLabTest, TextBitLengthProportionalAndFixed) {
  auto* lab = Make<TRasterLab>(400, 68);
  // Steps of 4 pixels: "I" spans columns 1 ... 5 (6 steps with its gap), "." one column (2 steps).
  EXPECT_EQ(lab->CalcTextBitLength("I"), 24);
  EXPECT_EQ(lab->CalcTextBitLength("."), 8);
  // "A" spans columns 0 ... 6, 7 columns plus one gap column, so 8 steps = 32.
  EXPECT_EQ(lab->CalcTextBitLength("I.A"), 24 + 8 + 32);
  EXPECT_EQ(lab->CalcTextBitLength(""), 0);
  // Fixed spacing gives each character FontWidth + 1 = 8 columns: 3 characters * 8 * 4 = 96, or 24
  // with 1-pixel steps.
  lab->SetProportional(false);
  EXPECT_EQ(lab->CalcTextBitLength("I.A"), 3 * 4 * 8);
  lab->SetDotSize(1);
  lab->SetDotSpacing(0);
  EXPECT_EQ(lab->CalcTextBitLength("I.A"), 3 * 8);
}

TEST_F(RasterLabTest, DefaultsClampsAndAutoHeight) {
  auto* lab = Make<TRasterLab>(400, 68);
  EXPECT_EQ(lab->Text(), "Text");
  EXPECT_EQ(lab->DotSize(), 3);
  EXPECT_EQ(lab->DotSpacing(), 1);
  EXPECT_EQ(lab->CharBlockMode(), rdbmOn);
  EXPECT_EQ(lab->FrameStyle(), fsLowered);
  EXPECT_EQ(lab->Font().Name(), "default");
  EXPECT_EQ(lab->Font().Size(), 8);
  lab->SetAutoHeight(true);
  // With AutoHeight the height is the frame plus 12 rows of the dot step: 1 + 4 * 12 = 49.
  EXPECT_EQ(lab->Height(), 49);  // frame 1 + 4 x 12
  // DotSize is clamped to 1 ... 32 and DotSpacing to 0 ... 3, and the height follows each change:
  // 1 + (32 + 1) * 12, then 1 + 1 * 12.
  lab->SetDotSize(40);
  EXPECT_EQ(lab->DotSize(), 32);
  EXPECT_EQ(lab->Height(), 1 + 33 * 12);
  lab->SetDotSpacing(5);
  EXPECT_EQ(lab->DotSpacing(), 3);
  lab->SetDotSize(0);
  EXPECT_EQ(lab->DotSize(), 1);
  lab->SetDotSpacing(-1);
  EXPECT_EQ(lab->DotSpacing(), 0);
  EXPECT_EQ(lab->Height(), 1 + 12);
  struct TCase {
    int32_t Set, Stored;
  };
  // A zero increment becomes 1 and a negative one its absolute value; kMin32, whose absolute value
  // does not fit, becomes kMax32.
  for (const TCase c : {TCase{0, 1}, TCase{-7, 7}, TCase{kMin32, kMax32}, TCase{9, 9}}) {
    lab->SetScrollIncrement(c.Set);
    EXPECT_EQ(lab->ScrollIncrement(), c.Stored) << c.Set;
  }
  // ScrollInterval is raised to at least 10.
  lab->SetScrollInterval(5);
  EXPECT_EQ(lab->ScrollInterval(), 10);
}

TEST_F(RasterLabTest, AutoCenterFollowsTextAndDots) {
  auto* lab = Make<TRasterLab>(400, 68);
  lab->SetAutoCenter(true);
  // "Text": T, e, x, t spans as the font has them, frame width 1.
  EXPECT_EQ(lab->PosX(), (400 - lab->CalcTextBitLength("Text")) / 2 + 2);
  lab->SetText("I");
  EXPECT_EQ(lab->PosX(), (400 - 24) / 2 + 2);
  lab->SetFrameStyle(fsEmbossed);
  lab->SetDotSize(5);  // step 6: "I" is 36 pixels
  // An embossed frame and 6-pixel steps give (400 - 36) / 2 + 3 = 185.
  EXPECT_EQ(lab->PosX(), (400 - 36) / 2 + 3);
  lab->SetAutoCenter(false);
  // Turning AutoCenter off sets PosX to 1.
  EXPECT_EQ(lab->PosX(), 1);
}

/// The colour a block-mode label shows at (X, Y), from the dot raster alone:
/// gaps and the blank columns around characters in the background colour,
/// on dots green, every other dot position the off colour.
TColor RasterModel(int32_t X, int32_t Y, int32_t PosX, int32_t PosY, int32_t Size, int32_t Spacing,
                   const std::vector<uint32_t>& Rows, int32_t Columns, bool Blanks) {
  // s is the dot pitch; floorDiv rounds toward minus infinity, so pixels left of or above the text
  // fall into column or row -1 rather than 0.
  const int32_t s = Size + Spacing;
  const auto floorDiv = [](int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  const int32_t col = floorDiv(X - PosX, s), row = floorDiv(Y - PosY, s);
  const int32_t inX = X - PosX - col * s, inY = Y - PosY - row * s;
  // In rdbmOn the blank column on each side of the character shows background, while rdbmRaster
  // draws it as off dots.
  if (Blanks && (col == -1 || col == Columns)) return clBlack;
  // Pixels inside the gap between dots are background in both modes.
  if (inX >= Size || inY >= Size) return clBlack;
  if (col >= 0 && col < Columns && row >= 0 && row < static_cast<int32_t>(Rows.size()) &&
      (Rows[static_cast<size_t>(row)] & (1u << col)))
    return 0x00FF00;
  // 0x404040 is the default off colour used for every dot position outside the glyph's on dots.
  return 0x404040;
}

// "A" is drawn with 2-pixel dots and 1-pixel gaps at (5, 4), and every pixel of the control is
// compared with RasterModel.
TEST_F(RasterLabTest, BlockModesShowEveryDotPosition) {
  const std::vector<uint32_t> a = {0, 8, 8, 20, 20, 34, 62, 34, 34, 119, 0, 0};
  for (const TRDBlockMode mode : {rdbmOn, rdbmRaster}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto* lab = Make<TRasterLab>(40, 44);
    lab->SetFrameStyle(fsNone);
    lab->SetDotSize(2);
    lab->SetDotSpacing(1);
    lab->SetPosX(5);
    lab->SetPosY(4);
    lab->SetText("A");
    lab->SetCharBlockMode(mode);
    const TBitmap& shot = Shot();
    int32_t wrong = 0;
    for (int32_t y = 0; y < 44; ++y)
      for (int32_t x = 0; x < 40; ++x)
        if (ColorAt(shot, x, y) != RasterModel(x, y, 5, 4, 2, 1, a, 7, mode == rdbmOn) && ++wrong < 5)
          ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
    delete lab;
  }
}

TEST_F(RasterLabTest, OffModeShowsOnlyTheOnDots) {
  auto* lab = Make<TRasterLab>(40, 44);
  lab->SetFrameStyle(fsNone);
  lab->SetCharBlockMode(rdbmOff);
  // With a navy background any other pixel is a painted dot.
  lab->SetColorLabBakG(clNavy);
  lab->SetText(".");
  // The dot of "." sits in row 9, its only column: a 3 x 3 square at (1, 1 + 36).
  TPixelSet dot;
  for (int32_t y = 37; y < 40; ++y)
    for (int32_t x = 1; x < 4; ++x) dot.insert({x, y});
  EXPECT_EQ(PixelsNot(Shot(), clNavy), dot);
}

// The expected picture is built from each style's line segments, and later segments overwrite
// earlier ones, so the order in the table matters.
TEST_F(RasterLabTest, FrameTable) {
  // Each style on a 9 x 7 label over a blue background; lines end one
  // pixel before their end point.
  constexpr int32_t W = 9, H = 7;
  constexpr TColor gray = clGray, light = clWhite, black = clBlack, back = clBlue;
  struct TSeg {
    TColor Color;
    std::vector<TPoint> Points;
  };
  const auto closed = [](TColor c, int32_t l, int32_t t, int32_t r, int32_t b) {
    return TSeg{c, {Point(l, t), Point(r, t), Point(r, b), Point(l, b), Point(l, t)}};
  };
  const std::vector<std::vector<TSeg>> styles = {
      {},
      {closed(gray, 0, 0, W - 1, H - 1)},
      {TSeg{black, {Point(1, H - 3), Point(1, 1), Point(W - 2, 1)}},
       TSeg{light, {Point(2, H - 1), Point(W - 1, H - 1), Point(W - 1, 0)}}, closed(gray, 0, 0, W - 2, H - 2)},
      {TSeg{light, {Point(1, H - 3), Point(1, 1), Point(W - 2, 1)}},
       TSeg{black, {Point(0, H - 1), Point(W - 1, H - 1), Point(W - 1, 0)}}, closed(gray, 0, 0, W - 2, H - 2)},
      {closed(gray, 1, 1, W - 1, H - 1), closed(light, 0, 0, W - 2, H - 2)},
      {closed(light, 1, 1, W - 1, H - 1), closed(gray, 0, 0, W - 2, H - 2)},
  };
  for (int32_t style = 0; style <= 5; ++style) {
    SCOPED_TRACE(style);
    auto* lab = Make<TRasterLab>(W, H);
    lab->SetCharBlockMode(rdbmOff);
    lab->SetColorLabBakG(back);
    // An empty text leaves only the frame on the background.
    lab->SetText("");
    lab->SetFrameStyle(static_cast<TFrameStyle>(style));
    std::vector<std::vector<TColor>> expected(H, std::vector<TColor>(W, back));
    for (const TSeg& seg : styles[static_cast<size_t>(style)])
      for (size_t i = 0; i + 1 < seg.Points.size(); ++i) {
        TPoint p = seg.Points[i];
        const TPoint q = seg.Points[i + 1];
        // dx and dy are -1, 0 or 1; all segments are horizontal or vertical, so the walk reaches q
        // exactly and leaves it unpainted.
        const int32_t dx = (q.X > p.X) - (q.X < p.X), dy = (q.Y > p.Y) - (q.Y < p.Y);
        for (; p.X != q.X || p.Y != q.Y; p.X += dx, p.Y += dy)
          expected[static_cast<size_t>(p.Y)][static_cast<size_t>(p.X)] = seg.Color;
      }
    const TBitmap& shot = Shot();
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        EXPECT_EQ(ColorAt(shot, x, y), expected[static_cast<size_t>(y)][static_cast<size_t>(x)]) << x << "," << y;
    delete lab;
  }
}

// Each case models the offset itself: every 50 units it moves 7 pixels in the scroll direction,
// and once the text has wholly left the control it restarts just outside the opposite edge.
TEST_F(RasterLabTest, ScrollsInEveryDirectionAndRestartsOutside) {
  struct TCase {
    TRDScrollMode Mode;
    bool Horizontal;
    int32_t Sign;
  };
  for (const TCase c : {TCase{rdsmRight, true, 1}, TCase{rdsmLeft, true, -1}, TCase{rdsmDown, false, 1},
                        TCase{rdsmUp, false, -1}}) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    auto* lab = Make<TRasterLab>(60, 56);
    lab->SetFrameStyle(fsNone);
    lab->SetCharBlockMode(rdbmOff);
    lab->SetText("I.");
    lab->SetScrollIncrement(7);
    lab->SetScrollInterval(50);
    TEventRecorder events;
    lab->OnScrollTimer = [&](TObject*) { events.Add('T'); };
    lab->OnScrollLoopRestart = [&](TObject*) { events.Add('L'); };
    lab->SetScrollMode(c.Mode);
    // "I." measures 24 + 8 = 32, and one more pixel is added; the height is 12 rows of 4 pixels.
    const int32_t length = lab->CalcTextBitLength("I.") + 1;  // 33
    const int32_t height = 4 * 12;
    const int32_t limit = c.Horizontal ? 60 : 56;
    const int32_t extent = c.Horizontal ? length : height;
    int64_t offset = 0;
    int32_t restarts = 0;
    std::string expectedEvents;
    for (int32_t step = 0; step < 40; ++step) {
      TestClock().Advance(50);
      offset += 7 * c.Sign;
      expectedEvents += 'T';
      // Growing offsets leave once past the control's size, shrinking ones once below minus the
      // text's extent.
      const bool gone = c.Sign > 0 ? offset > limit : offset < -extent;
      if (gone) {
        offset = c.Sign > 0 ? -extent : limit;
        // The restart event comes before that step's timer event, so 'L' goes in front of the 'T'
        // just appended.
        expectedEvents.insert(expectedEvents.size() - 1, "L");
        ++restarts;
        // Restarted fully outside: nothing of the text shows.
        EXPECT_TRUE(PixelsOf(Shot(), 0x00FF00).empty());
      }
      ASSERT_EQ(c.Horizontal ? lab->ScrollOffsetX() : lab->ScrollOffsetY(), offset) << step;
      ASSERT_EQ(c.Horizontal ? lab->ScrollOffsetY() : lab->ScrollOffsetX(), 0);
    }
    EXPECT_GE(restarts, 2);
    EXPECT_EQ(events.Text(), expectedEvents);
    // Turning scrolling off resets both offsets and stops the timer.
    lab->SetScrollMode(rdsmOff);
    EXPECT_EQ(lab->ScrollOffsetX(), 0);
    EXPECT_EQ(lab->ScrollOffsetY(), 0);
    EXPECT_EQ(ActiveTimerCount(), 0);
    delete lab;
  }
}

TEST_F(RasterLabTest, ScrollingDrawsTheTextAtItsOffset) {
  auto* lab = Plain(40, 14, ".");
  // The "." dot is column 3, row 9, drawn at x = 0 before scrolling; at 5 pixels per step it sits
  // at 5 after one step and at 20 after four.
  lab->SetScrollMode(rdsmRight);
  lab->SetScrollIncrement(5);
  TestClock().Advance(100);
  EXPECT_EQ(PixelsOf(Shot(), 0x00FF00), (TPixelSet{{5, 9}}));
  TestClock().Advance(300);
  EXPECT_EQ(PixelsOf(Shot(), 0x00FF00), (TPixelSet{{20, 9}}));
}

TEST_F(RasterLabTest, CharactersOutsideAreMeasuredIntoPlace) {
  // 1000 "I" of 6 steps each lie left of the control; the "." lands at x = 0.
  auto* lab = Plain(20, 14, std::string(1000, 'I') + ".");
  lab->SetPosX(-6000);
  EXPECT_EQ(PixelsOf(Shot(), 0x00FF00), (TPixelSet{{0, 9}}));
  int32_t length = 0;
  TBitmap scratch;
  scratch.SetSize(4, 4);
  // PaintString reports the painted length: 6000 for the "I", 2 for the dot and its gap, plus 1.
  lab->PaintString(scratch.Canvas(), -6000, 0, lab->Text(), length);
  EXPECT_EQ(length, 6000 + 2 + 1);
}

TEST_F(RasterLabTest, TimerRulesAndRefusal) {
  auto* lab = Make<TRasterLab>(60, 20);
  lab->SetName("Lab1");
  // Events arm nothing; the interval alone does not start a timer either.
  lab->OnScrollTimer = [](TObject*) {};
  lab->SetScrollInterval(20);
  EXPECT_EQ(ActiveTimerCount(), 0);
  SetTimersRefused(true);
  // A refused timer makes SetScrollMode throw an error naming the component, and no timer is left
  // behind.
  EXPECT_THROW_MSG(lab->SetScrollMode(rdsmLeft), EVexaRasterLabError, "Component \"Lab1\": no timer available");
  SetTimersRefused(false);
  EXPECT_EQ(ActiveTimerCount(), 0);
  // Designing: the mode is stored, no timer runs.
  auto* designed = Make<TRasterLab>(60, 20);
  designed->SetState(csDesigning, true);
  designed->SetScrollMode(rdsmRight);
  EXPECT_EQ(designed->ScrollMode(), rdsmRight);
  EXPECT_EQ(ActiveTimerCount(), 0);
}

// CreateBitFont captures a system font into a matrix of at most 32 x 32 dots; the bounds here only
// require a plausible size for a 12-point face.
TEST_F(RasterLabTest, CapturedFontAndBackToDefault) {
  for (const TColor color : {clBlack, clWhite}) {
    SCOPED_TRACE(color);
    TFont font;
    font.SetName("DejaVu Sans");
    font.SetSize(12);
    font.SetColor(color);
    const TRDCharMatrix m = TRasterLab::CreateBitFont(font);
    EXPECT_GT(m.FontHeight, 8);
    EXPECT_LE(m.FontHeight, 32);
    EXPECT_GT(m.FontWidth, 4);
    EXPECT_LE(m.FontWidth, 32);
    for (size_t c = 33; c < 127; ++c) EXPECT_LE(m.LeftMostBit[c], m.RightMostBit[c]) << c;
    // The space and the no-break space: half the widest character.
    EXPECT_EQ(m.LeftMostBit[' '], 0);
    EXPECT_EQ(m.RightMostBit[' '], m.FontWidth / 2);
    EXPECT_EQ(m.LeftMostBit[0xA0], 0);
    EXPECT_EQ(m.RightMostBit[0xA0], m.FontWidth / 2);
    // "l" is a single stem: its dots fill one or two columns over most rows.
    EXPECT_LE(m.RightMostBit['l'] - m.LeftMostBit['l'], 2);
  }
  TFont black;
  black.SetName("DejaVu Sans");
  black.SetSize(12);
  TFont white;
  white.Assign(black);
  white.SetColor(clWhite);
  // The font colour does not affect the capture: black and white fonts give the same matrix.
  EXPECT_TRUE(SameMatrix(TRasterLab::CreateBitFont(black), TRasterLab::CreateBitFont(white)));

  auto* lab = Make<TRasterLab>(300, 40);
  lab->Font().SetName("DejaVu Sans");
  // Naming a real font recaptures the matrix, AutoHeight follows its height, and the name
  // "DEFAULT" in any letter case brings back the built-in font and the height 49.
  EXPECT_FALSE(SameMatrix(lab->CharMatrix(), BuiltInRasterFont()));
  lab->SetAutoHeight(true);
  EXPECT_EQ(lab->Height(), 1 + 4 * lab->CharMatrix().FontHeight);
  lab->Font().SetName("DEFAULT");
  EXPECT_TRUE(SameMatrix(lab->CharMatrix(), BuiltInRasterFont()));
  EXPECT_EQ(lab->Height(), 49);
}

TEST_F(RasterLabTest, CharMatrixStaysUntilTheFontChanges) {
  auto* lab = Plain(20, 14, "A");
  TRDCharMatrix m;
  m.FontWidth = 2;
  m.FontHeight = 2;
  m.LeftMostBit['A'] = 0;
  m.RightMostBit['A'] = 1;
  m.BitData['A'][0] = 3;
  m.BitData['A'][1] = 1;
  // SetCharMatrix replaces the glyphs: row masks 3 and 1 set columns 0 and 1 in row 0 and column 0
  // in row 1, the three pixels expected.
  lab->SetCharMatrix(m);
  EXPECT_EQ(PixelsOf(Shot(), 0x00FF00), (TPixelSet{{0, 0}, {1, 0}, {0, 1}}));
  // Any font change, here the size, rebuilds the matrix from the font, which is the built-in one
  // under the default name.
  lab->Font().SetSize(9);
  EXPECT_TRUE(SameMatrix(lab->CharMatrix(), BuiltInRasterFont()));
}

TEST_F(RasterLabTest, HostileMatricesAndTextsDrawWithoutFault) {
  auto* lab = Make<TRasterLab>(120, 40);
  // Sizes of 1000, full row masks and column ranges that run backwards for the upper codes check
  // that measuring and painting stay in bounds in every proportional and block-mode combination.
  TRDCharMatrix m;
  m.FontWidth = 1000;
  m.FontHeight = 1000;
  for (size_t c = 0; c < 256; ++c) {
    m.LeftMostBit[c] = static_cast<uint8_t>(c);
    m.RightMostBit[c] = static_cast<uint8_t>(255 - c);  // reversed for the upper half
    m.BitData[c].fill(0xFFFFFFFFu);
  }
  lab->SetCharMatrix(m);
  // Code point 8364 (euro sign) draws as "?"; invalid bytes read as Latin-1.
  lab->SetText("A\xC2\xA0\xE2\x82\xAC\xFF\x80 g");
  for (const bool proportional : {true, false})
    for (const TRDBlockMode mode : {rdbmOff, rdbmOn, rdbmRaster}) {
      lab->SetProportional(proportional);
      lab->SetCharBlockMode(mode);
      EXPECT_GE(lab->CalcTextBitLength(lab->Text()), 0);
      Shot();
    }
  // A reversed glyph counts as a blank of columns 0 ... 32 div 2.
  lab->SetProportional(true);
  // Code 255 has LeftMostBit 255 above RightMostBit 0, so it counts as a blank of columns 0 ... 16
  // plus its gap: 18 steps of 4.
  EXPECT_EQ(lab->CalcTextBitLength("\xC3\xBF"), 4 * (16 + 2));  // code 255: 255 > 0
  // Negative sizes behave as width 0, so in fixed mode each character takes a single step of 4.
  m.FontWidth = -5;
  m.FontHeight = -3;
  lab->SetCharMatrix(m);
  lab->SetProportional(false);
  EXPECT_EQ(lab->CalcTextBitLength("ab"), 2 * 4);
  Shot();
  // Extreme positions and an endless scroll without a loop.
  lab->SetCharMatrix(BuiltInRasterFont());
  for (const int32_t pos : {kMin32, kMax32, -5, 0}) {
    lab->SetPosX(pos);
    lab->SetPosY(pos);
    Shot();
  }
  // Without looping the text is never restarted, and the increment kMin32, stored as kMax32,
  // drives the offset far negative.
  lab->SetScrollLoop(false);
  lab->SetScrollIncrement(kMin32);
  lab->SetScrollMode(rdsmLeft);
  TestClock().Advance(2000);
  EXPECT_LT(lab->ScrollOffsetX(), 0);
  Shot();
  lab->SetScrollMode(rdsmDown);
  TestClock().Advance(2000);
  Shot();
  lab->SetScrollMode(rdsmOff);
}

// Assign copies the frame style, text, background, on colour and colour scheme, but DotSize and
// ColorDotOff keep b's defaults of 3 and 0x404040.
TEST_F(RasterLabTest, AssignCopiesTheListedProperties) {
  auto* a = Make<TRasterLab>(100, 40);
  auto* b = Make<TRasterLab>(100, 40);
  a->SetFrameStyle(fsEngraved);
  a->SetText("xy");
  a->SetColorLabBakG(clNavy);
  a->SetColorDotOn(clRed);
  a->SetColorScheme(csSystemColors);
  a->SetDotSize(7);
  a->SetColorDotOff(clYellow);
  b->Assign(*a);
  EXPECT_EQ(b->FrameStyle(), fsEngraved);
  EXPECT_EQ(b->Text(), "xy");
  EXPECT_EQ(b->ColorLabBakG(), clNavy);
  EXPECT_EQ(b->ColorDotOn(), clRed);
  EXPECT_EQ(b->ColorScheme(), csSystemColors);
  EXPECT_EQ(b->DotSize(), 3);
  EXPECT_EQ(b->ColorDotOff(), 0x404040u);
}

}  // namespace
}  // namespace vexa::testing
