// TGradFill: band borders and colours against exact integer arithmetic,
// the flip sequence, system colours, grid lines and the frame.

#include <cstdlib>

#include "DialsTest.h"
#include "controls/Vexa_gradfl.h"

namespace vexa::testing {
namespace {

using GradFillTest = DialsTest;

/// round(A * B / C) half away from zero for C > 0, on exact integers.
int64_t RoundedQuotient(int64_t A, int64_t B, int64_t C) {
  // The product is exact in 64 bits for the operands used here: at most 255 steps times a channel
  // difference, or a band index times a side of 121.
  const int64_t p = A * B;
  // Adding C before dividing by 2C rounds the magnitude half up. For example, A=2, B=121, C=4
  // gives p=242 and (484+4)/8=61, so 60.5 becomes 61, the border quoted in the four-band test.
  const int64_t mag = (2 * std::llabs(p) + C) / (2 * C);
  // The sign goes back on after rounding the magnitude, so negative halves round away from zero.
  // For example, A=1, B=-3, C=2 gives magnitude 2 and the result -2.
  return p < 0 ? -mag : mag;
}

// Builds each band's colour independently of TGradFill. Each channel is First plus round(steps
// times (Last minus First) over divisor), so band 0 is always First.
TColor ExpectedBand(TGradType Type, int32_t N, int32_t I, TColor First, TColor Last) {
  int64_t steps = I, divisor = N;
  // Mid-band types climb to the middle band and mirror back down. For N=5 the divisor is 2, and
  // bands 0 to 4 get steps 0, 1, 2, 1, 0.
  if (Type == gtMidBandHoriz || Type == gtMidBandVert) {
    divisor = N / 2;
    steps = I <= divisor ? I : N - I - 1;
  } else if (N < 2) {
    // A single plain band has no span to interpolate over. A zero divisor takes the early return
    // to First, and so does a one-band mid-band fill, since 1/2 is 0.
    divisor = 0;
  }
  if (divisor == 0) return First;
  TColor c = 0;
  // Shifts 0, 8 and 16 select the three 8-bit channels. For example, First 0x000000 and Last
  // 0xC8C8C8 at band 1 of 5 mid bands give 0+round(1*200/2)=100=0x64 per channel.
  for (int shift = 0; shift <= 16; shift += 8) {
    const int64_t a = (First >> shift) & 0xFF, b = (Last >> shift) & 0xFF;
    c |= static_cast<TColor>(a + RoundedQuotient(steps, b - a, divisor)) << shift;
  }
  return c;
}

TEST_F(GradFillTest, BandsAndColoursForEveryTypeAndBandCount) {
  const int32_t w = 37, h = 121;
  auto* fill = Make<TGradFill>(w, h);
  fill->SetColorFirst(RGB(10, 250, 0));
  fill->SetColorLast(RGB(255, 3, 128));
  for (TGradType type : {gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert}) {
    fill->SetFillType(type);
    const bool horizontal = type == gtHoriz || type == gtMidBandHoriz;
    const int32_t side = horizontal ? h : w;
    // Every band count from 1 to 255 is tried, including counts larger than the 37-pixel side,
    // where some bands get no pixels.
    for (int32_t n = 1; n <= 255; ++n) {
      fill->SetNrColors(n);
      TBitmap picture;
      fill->DrawGradient(picture);
      ASSERT_EQ(picture.Width(), w);
      int32_t band = 0;
      for (int32_t p = 0; p < side; ++p) {
        while (RoundedQuotient(band + 1, side, n) <= p) ++band;
        const TColor expected = ExpectedBand(type, n, band, RGB(10, 250, 0), RGB(255, 3, 128));
        // The sample is taken across the gradient, at the middle row or column.
        const TColor got = horizontal ? ColorAt(picture, w / 2, p) : ColorAt(picture, p, h / 2);
        ASSERT_EQ(got, expected) << "type " << int(type) << " n " << n << " at " << p;
        ASSERT_EQ(fill->BandColor(band), expected);
      }
    }
  }
}

TEST_F(GradFillTest, FourBandsOf121AndTheMiddleBand) {
  auto* fill = Make<TGradFill>(121, 121);
  fill->SetNrColors(4);
  TBitmap picture;
  fill->DrawGradient(picture);
  // Borders 0, 30, 61 (MulDiv(2, 121, 4) = 60.5 rounded up), 91, 121.
  for (auto [y, band] : {std::pair{29, 0}, {30, 1}, {60, 1}, {61, 2}, {90, 2}, {91, 3}, {120, 3}})
    EXPECT_EQ(ColorAt(picture, 5, y), fill->BandColor(band)) << y;
  // This is band 0 with the default colours, which is also the colour the oversized control shows
  // below.
  EXPECT_EQ(fill->BandColor(0), 0x000080u);
  fill->SetFillType(gtMidBandVert);
  fill->SetNrColors(5);
  fill->SetColorFirst(0x000000);
  fill->SetColorLast(0xC8C8C8);
  EXPECT_EQ(fill->BandColor(0), 0x000000u);
  EXPECT_EQ(fill->BandColor(4), 0x000000u);
  EXPECT_EQ(fill->BandColor(1), 0x646464u);
  EXPECT_EQ(fill->BandColor(3), 0x646464u);
  EXPECT_EQ(fill->BandColor(2), 0xC8C8C8u);
  fill->SetNrColors(1);
  EXPECT_EQ(fill->BandColor(0), 0x000000u);  // one mid band: ColorFirst
  fill->SetFillType(gtHoriz);
  // One band fills the whole picture with ColorFirst, so no other colour may appear.
  fill->DrawGradient(picture);
  EXPECT_EQ(PixelsNot(picture, 0x000000).size(), 0u);
}

TEST_F(GradFillTest, BandCountIsClamped) {
  auto* fill = Make<TGradFill>(20, 20);
  // Values below 1 clamp to 1, and values above 255 clamp to 255.
  fill->SetNrColors(0);
  EXPECT_EQ(fill->NrColors(), 1);
  fill->SetNrColors(300);
  EXPECT_EQ(fill->NrColors(), 255);
  fill->SetNrColors(-5);
  EXPECT_EQ(fill->NrColors(), 1);
}

TEST_F(GradFillTest, FlipKeepsTheUnflippedPair) {
  auto* fill = Make<TGradFill>(20, 20);
  fill->SetColorFirst(clRed);
  fill->SetColorLast(clBlue);
  // While flipped, the getters report the pair swapped, and each setter writes the opposite stored
  // slot.
  fill->SetColorFlipped(true);
  EXPECT_EQ(fill->ColorFirst(), clBlue);
  EXPECT_EQ(fill->ColorLast(), clRed);
  fill->SetColorFirst(clLime);  // replaces the unflipped last colour
  fill->SetColorFlipped(false);
  EXPECT_EQ(fill->ColorFirst(), clRed);
  EXPECT_EQ(fill->ColorLast(), clLime);
  fill->SetColorFlipped(true);
  fill->SetColorLast(clYellow);  // replaces the unflipped first colour
  fill->SetColorFlipped(false);
  EXPECT_EQ(fill->ColorFirst(), clYellow);
  EXPECT_EQ(fill->ColorLast(), clLime);
}

TEST_F(GradFillTest, SystemColoursAreResolved) {
  auto* fill = Make<TGradFill>(20, 20);
  fill->SetColorFirst(clBtnFace);
  fill->SetColorLast(clBtnFace);
  TBitmap picture;
  fill->DrawGradient(picture);
  // The system colour must be resolved to RGB before filling, or the pixels would not match
  // ColorToRGB.
  EXPECT_EQ(PixelsNot(picture, ColorToRGB(clBtnFace)).size(), 0u);
}

TEST_F(GradFillTest, GridLinesOnTheBandBorders) {
  auto* fill = Make<TGradFill>(30, 20);
  fill->SetColorFirst(clWhite);
  fill->SetColorLast(clWhite);
  fill->SetGridColor(clRed);
  // Three bands on 30 by 20 put borders at rows round(20/3)=7 and round(40/3)=13, and at columns
  // 10 and 20.
  fill->SetNrColors(3);
  struct TCase {
    TGridMode Mode;
    bool Rows, Cols;
  };
  for (const TCase& c : {TCase{gmNone, false, false}, TCase{gmHoriz, true, false},
                         TCase{gmVert, false, true}, TCase{gmBoth, true, true}}) {
    fill->SetGridMode(c.Mode);
    // Both fill types must give the same grid, because only the grid mode decides whether rows,
    // columns or both are drawn.
    for (TGradType type : {gtHoriz, gtMidBandVert}) {
      fill->SetFillType(type);
      TBitmap picture;
      fill->DrawGradient(picture);
      TPixelSet expected;
      for (int32_t x = 0; x < 30; ++x)
        for (int32_t y = 0; y < 20; ++y)
          if ((c.Rows && (y == 7 || y == 13)) || (c.Cols && (x == 10 || x == 20))) expected.insert({x, y});
      EXPECT_EQ(PixelsOf(picture, clRed), expected) << int(c.Mode);
    }
  }
}

TEST_F(GradFillTest, FrameInFixedColoursAndPaintMatchesDrawGradient) {
  auto* fill = Make<TGradFill>(12, 10);
  fill->SetColorFirst(clBlue);
  fill->SetColorLast(clBlue);
  fill->SetFrameStyle(fsSimple);
  int paints = 0;
  fill->OnPaint = [&](TObject* Sender) {
    EXPECT_EQ(Sender, fill);
    ++paints;
  };
  TBitmap drawn;
  fill->DrawGradient(drawn);
  // fsSimple: the border colour (black) along (0, 0, 11, 9) inclusive.
  TPixelSet border;
  for (int32_t x = 0; x < 12; ++x) border.insert({x, 0}), border.insert({x, 9});
  for (int32_t y = 0; y < 10; ++y) border.insert({0, y}), border.insert({11, y});
  // With a single-colour fill, the only pixels that differ are the one-pixel ring, and all of them
  // are black.
  EXPECT_EQ(PixelsNot(drawn, clBlue), border);
  EXPECT_EQ(PixelsOf(drawn, clBlack), border);
  const TBitmap& shot = Shot();
  // The form's paint must match DrawGradient pixel for pixel and must raise OnPaint at least once.
  EXPECT_TRUE(BitmapsEqual(shot, drawn, "gradfill_paint"));
  EXPECT_GE(paints, 1);
  fill->SetFrameStyle(fsLowered);
  fill->DrawGradient(drawn);
  EXPECT_EQ(ColorAt(drawn, 0, 0), 0x808080u);    // shadow, top-left of the outer ring
  EXPECT_EQ(ColorAt(drawn, 11, 9), 0xFFFFFFu);   // light, bottom-right
  EXPECT_EQ(ColorAt(drawn, 1, 1), clBlack);      // dark shadow, inner ring
  EXPECT_EQ(ColorAt(drawn, 10, 8), 0xC0C0C0u);   // highlight, inner ring
}

TEST_F(GradFillTest, EmptyAndHugeControls) {
  auto* fill = Make<TGradFill>(20, 20);
  // A zero-size control yields an empty picture, and the paint after it must not fail.
  fill->SetBounds(0, 0, 0, 0);
  TBitmap picture;
  fill->DrawGradient(picture);
  EXPECT_EQ(picture.Width(), 0);
  Shot();
  // Beyond the pixel limit a bitmap cannot hold it, but the form shows its
  // visible corner: the first of two bands.
  fill->SetBounds(0, 0, 200000, 100000);
  fill->SetNrColors(2);
  // The throw must leave the picture empty rather than half-sized.
  EXPECT_THROW(fill->DrawGradient(picture), EOutOfMemory);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(PixelsNot(Shot(), 0x000080).size(), 0u);
}

}  // namespace
}  // namespace vexa::testing
