// Pixels, flood fill, clipping and picture copies (copy modes, transparency,
// stretching).
#include <functional>

#include "GraphicsTestSupport.h"

namespace vexa {
namespace {

using testing::ColorAt;
using testing::MakeBitmap;
using testing::PixelsOf;
using testing::RectPixels;

// Pixels reads PixelOutside for any point beyond the bitmap or the current clip, and SetPixels
// there is dropped, so the red write at (3,4) is the only one that may land.
TEST(CanvasPixelsTest, PixelsOutsideTheBitmapOrClipReadMinusOneAndIgnoreWrites) {
  TBitmap bmp;
  MakeBitmap(bmp, 10, 10, clAqua);
  TCanvas& canvas = bmp.Canvas();
  canvas.SetPixels(3, 4, clRed);
  EXPECT_EQ(canvas.Pixels(3, 4), clRed);
  // Column 10 is one past the last column of a 10-pixel-wide bitmap, whose columns run from 0 to
  // 9.
  EXPECT_EQ(canvas.Pixels(10, 0), PixelOutside);
  EXPECT_EQ(canvas.Pixels(-1, 0), PixelOutside);
  canvas.IntersectClipRect(Rect(2, 2, 5, 5));
  // The clip's right and bottom edges are exclusive, so Rect(2,2,5,5) admits only columns and rows
  // 2 to 4, and (5,4) is outside it though inside the bitmap.
  EXPECT_EQ(canvas.Pixels(5, 4), PixelOutside);
  canvas.SetPixels(5, 4, clRed);
  // Extreme coordinates must be dropped rather than wrap into the bitmap; the count of one below
  // shows that neither this write nor the clipped one at (5,4) landed.
  canvas.SetPixels(INT32_MIN, INT32_MAX, clRed);
  EXPECT_EQ(PixelsOf(bmp, clRed).size(), 1u);
  // ClipRect reports the intersected clip, and ResetClipRect widens it back to the whole 10x10
  // bitmap.
  EXPECT_EQ(canvas.ClipRect(), Rect(2, 2, 5, 5));
  canvas.ResetClipRect();
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 10, 10));
}

// A TCanvas built on a sub-rectangle of a bitmap takes that rectangle's top-left as its origin and
// its size as its clip: local (0,0) is bitmap (10,5), and the clip is 10 wide by 20 high.
TEST(CanvasPixelsTest, SubRectangleCanvasHasItsOriginAndClip) {
  TBitmap bmp;
  MakeBitmap(bmp, 30, 30);
  TCanvas part(bmp, Rect(10, 5, 20, 25));
  part.Brush().SetColor(clRed);
  // A fill far larger than the canvas is cut to the 10x20 sub-rectangle and leaves the rest of the
  // 30x30 bitmap white.
  part.FillRect(Rect(-100, -100, 100, 100));
  EXPECT_EQ(PixelsOf(bmp, clRed), RectPixels(10, 5, 20, 25));
  EXPECT_EQ(part.ClipRect(), Rect(0, 0, 10, 20));
  part.SetPixels(0, 0, clBlue);
  EXPECT_EQ(ColorAt(bmp, 10, 5), clBlue);
}

// Rectangle(1,1,8,8) draws a closed one-pixel frame on columns and rows 1 and 7, which leaves a
// 5x5 interior of 25 pixels and 49 - 25 = 24 frame pixels.
TEST(CanvasFloodFillTest, SurfaceAndBorderStylesFillFourConnectedRegions) {
  TBitmap bmp;
  MakeBitmap(bmp, 12, 12);
  TCanvas& canvas = bmp.Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(1, 1, 8, 8);          // black frame around 6x6 white cells
  canvas.SetPixels(8, 8, clBlack);       // touches the frame corner diagonally only
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clRed);
  // A surface fill replaces the 4-connected white region around the seed, and the frame encloses
  // that region completely.
  canvas.FloodFill(4, 4, clWhite, fsSurface);
  EXPECT_EQ(PixelsOf(bmp, clRed), RectPixels(2, 2, 7, 7));
  // Border style: everything that is not black, starting outside the frame.
  canvas.Brush().SetColor(clLime);
  // A border fill paints every pixel reachable from (0,0) without crossing black; the extra black
  // pixel at (8,8) and the red interior cannot be reached.
  canvas.FloodFill(0, 0, clBlack, fsBorder);
  // Of the 144 pixels, 24 are frame, 1 is the pixel at (8,8) and 25 are red, which leaves 94 lime.
  EXPECT_EQ(PixelsOf(bmp, clLime).size(), 144u - 24u - 1u - 25u);
  EXPECT_EQ(PixelsOf(bmp, clRed).size(), 25u);
  // A fill colour equal to the surface ends at once and changes nothing.
  TBitmap before;
  // Assign takes a snapshot, so SamePixels can show that the next fill changed nothing.
  before.Assign(bmp);
  canvas.Brush().SetColor(clRed);
  canvas.FloodFill(4, 4, clRed, fsSurface);
  EXPECT_TRUE(testing::SamePixels(bmp, before));
  // The same for the border style: the fill colour is the border colour.
  canvas.Brush().SetColor(clBlack);
  // The 94 lime pixels outside the frame turn black, so no lime is left, and the enclosed red
  // interior stays as it was.
  canvas.FloodFill(0, 0, clBlack, fsBorder);
  EXPECT_EQ(PixelsOf(bmp, clLime).size(), 0u);
  EXPECT_EQ(PixelsOf(bmp, clRed).size(), 25u);
}

// A blank 4096x4096 bitmap is one region of 16,777,216 pixels, and the fill seeded at (2000,3000)
// must reach both far corners.
TEST(CanvasFloodFillTest, StaysInsideTheClipAndHandlesLargeRegions) {
  TBitmap bmp;
  MakeBitmap(bmp, 4096, 4096);
  TCanvas& canvas = bmp.Canvas();
  canvas.Brush().SetColor(clRed);
  canvas.FloodFill(2000, 3000, clWhite, fsSurface);
  EXPECT_EQ(ColorAt(bmp, 0, 0), clRed);
  EXPECT_EQ(ColorAt(bmp, 4095, 4095), clRed);
  size_t red = 0;
  // Counts the red pixels straight from the scan lines by comparing raw pixel values with the
  // converted red.
  for (int32_t y = 0; y < 4096; ++y)
    for (int32_t x = 0; x < 4096; ++x) red += bmp.ScanLine(y)[x] == ColorToPixel(clRed);
  EXPECT_EQ(red, 4096u * 4096u);
  // The test relies on the canvas reference and its red brush still being usable after MakeBitmap
  // resizes the bitmap to 20x20.
  MakeBitmap(bmp, 20, 20);
  // With the clip at Rect(5,5,10,10), the fill stops at the clip edge and paints exactly 5x5 = 25
  // pixels, although the white region spans the whole bitmap.
  canvas.IntersectClipRect(Rect(5, 5, 10, 10));
  canvas.FloodFill(7, 7, clWhite, fsSurface);
  EXPECT_EQ(PixelsOf(bmp, clRed), RectPixels(5, 5, 10, 10));
  canvas.FloodFill(0, 0, clWhite, fsSurface);  // seed outside the clip
  // The red count stays at the 25 pixels of the first fill.
  EXPECT_EQ(PixelsOf(bmp, clRed).size(), 25u);
}

/// Every primitive drawn with a clip rectangle equals the unclipped drawing
/// inside the clip and leaves the rest untouched.
TEST(CanvasClipTest, EveryPrimitiveMatchesTheUnclippedDrawingInsideTheClip) {
  // A 9x7 navy picture with one yellow pixel at (2,2) gives Draw and StretchDraw a feature whose
  // position the clip comparison can check.
  TBitmap picture;
  MakeBitmap(picture, 9, 7, clNavy);
  picture.Canvas().SetPixels(2, 2, clYellow);
  // Each primitive reaches past the clip Rect(6,5,17,12), and several of them also reach past the
  // 30x20 bitmap, so the clip is tested together with the bitmap edges.
  const std::vector<std::pair<const char*, std::function<void(TCanvas&)>>> primitives = {
      {"FillRect", [](TCanvas& c) { c.FillRect(Rect(3, 2, 27, 19)); }},
      {"FrameRect", [](TCanvas& c) { c.FrameRect(Rect(3, 2, 27, 19)); }},
      {"InvertRect", [](TCanvas& c) { c.InvertRect(Rect(3, 2, 27, 19)); }},
      {"DrawFocusRect", [](TCanvas& c) { c.DrawFocusRect(Rect(3, 2, 27, 19)); }},
      {"Rectangle", [](TCanvas& c) { c.Rectangle(3, 2, 27, 19); }},
      {"LineTo", [](TCanvas& c) { c.MoveTo(-5, 3); c.LineTo(31, 17); }},
      {"Polyline", [](TCanvas& c) { c.Polyline({{1, 1}, {28, 6}, {4, 18}, {20, 0}}); }},
      {"Polygon", [](TCanvas& c) { c.Polygon({{15, -4}, {33, 12}, {2, 22}}); }},
      {"Ellipse", [](TCanvas& c) { c.Ellipse(2, 1, 29, 21); }},
      {"Arc", [](TCanvas& c) { c.Arc(2, 1, 29, 21, 0, 0, 30, 20); }},
      {"Pie", [](TCanvas& c) { c.Pie(2, 1, 29, 21, 0, 0, 30, 20); }},
      {"Pixels", [](TCanvas& c) { for (int i = 0; i < 30; ++i) c.SetPixels(i, i % 20, clRed); }},
      {"FloodFill", [](TCanvas& c) { c.FloodFill(10, 10, clWhite, fsSurface); }},
      {"Draw", [&picture](TCanvas& c) { c.Draw(5, 4, picture); }},
      {"StretchDraw", [&picture](TCanvas& c) { c.StretchDraw(Rect(1, 2, 28, 19), picture); }},
      {"StretchDraw halftone", [&picture](TCanvas& c) { c.SetStretchMode(smHalftone); c.StretchDraw(Rect(1, 2, 28, 19), picture); }},
      {"TextOut", [](TCanvas& c) { c.Font().SetHeight(-14); c.TextOut(1, 1, "Wg|Wg|Wg"); }},
      {"TextOut rotated", [](TCanvas& c) { c.Font().SetHeight(-14); c.Font().SetOrientation(300); c.TextOut(2, 18, "Wg|Wg"); }},
      {"TextRect", [](TCanvas& c) { c.Font().SetHeight(-14); c.TextRect(Rect(3, 3, 25, 17), 4, 2, "Wg|Wg|Wg"); }},
  };
  // Pinning the font file makes the text primitives render from one known font; the override is
  // cleared again after the loop.
  SetFontFileOverride("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const TRect clip = Rect(6, 5, 17, 12);
  for (const auto& [name, draw] : primitives) {
    // Width 3 tests wide-pen squares that can straddle the clip edge, and width 1 tests
    // single-pixel strokes.
    for (const int width : {1, 3}) {
      TBitmap full, clipped;
      MakeBitmap(full, 30, 20);
      MakeBitmap(clipped, 30, 20);
      // Both bitmaps get the same pen width and green brush, so the clip is the only difference
      // between them.
      for (TBitmap* b : {&full, &clipped}) {
        b->Canvas().Pen().SetWidth(width);
        b->Canvas().Brush().SetColor(clGreen);
      }
      draw(full.Canvas());
      clipped.Canvas().IntersectClipRect(clip);
      draw(clipped.Canvas());
      // The expected result is a blank bitmap that takes the unclipped drawing's pixels only
      // inside the clip.
      TBitmap expected;
      MakeBitmap(expected, 30, 20);
      for (int y = clip.Top; y < clip.Bottom; ++y)
        for (int x = clip.Left; x < clip.Right; ++x) expected.ScanLine(y)[x] = full.ScanLine(y)[x];
      EXPECT_TRUE(testing::BitmapsEqual(clipped, expected, std::string("clip_") + name))
          << name << " width " << width;
      // Without this check the test could pass trivially: if a primitive stayed inside the clip,
      // the clipped and unclipped results would agree anyway.
      EXPECT_FALSE(testing::SamePixels(full, expected)) << name << ": the drawing should reach outside the clip";
    }
  }
  SetFontFileOverride("");
}

// Each copy mode combines source, destination and brush channel by channel. For example,
// cmSrcErase is source AND NOT destination: with ~dst = (0xCC,0x33,0x66), red becomes 0x0F & 0xCC
// = 0x0C.
TEST(CanvasCopyTest, CopyModesCombineEachChannel) {
  const TColor src = RGB(0x0F, 0x3C, 0x5A), dst = RGB(0x33, 0xCC, 0x99), brush = RGB(0xF0, 0x0F, 0x55);
  const struct {
    TCopyMode Mode;
    TColor Expected;
  } cases[] = {
      {cmSrcCopy, src},
      {cmSrcAnd, RGB(0x0F & 0x33, 0x3C & 0xCC, 0x5A & 0x99)},
      {cmSrcPaint, RGB(0x0F | 0x33, 0x3C | 0xCC, 0x5A | 0x99)},
      {cmSrcInvert, RGB(0x0F ^ 0x33, 0x3C ^ 0xCC, 0x5A ^ 0x99)},
      {cmNotSrcCopy, RGB(0xF0, 0xC3, 0xA5)},
      {cmDstInvert, RGB(0xCC, 0x33, 0x66)},
      {cmSrcErase, RGB(0x0F & 0xCC, 0x3C & 0x33, 0x5A & 0x66)},
      {cmMergeCopy, RGB(0x0F & 0xF0, 0x3C & 0x0F, 0x5A & 0x55)},
      {cmPatCopy, brush},
      {cmBlackness, clBlack},
      {cmWhiteness, clWhite},
  };
  TBitmap source;
  // The 3x2 source drawn at (1,1) covers columns 1 to 3 and rows 1 to 2 of the 5x4 bitmap, which
  // is 6 of its 20 pixels.
  MakeBitmap(source, 3, 2, src);
  for (const auto& c : cases) {
    TBitmap bmp;
    MakeBitmap(bmp, 5, 4, dst);
    bmp.Canvas().SetCopyMode(c.Mode);
    // The brush is set on every round, since the expected results of cmPatCopy and cmMergeCopy
    // come from it.
    bmp.Canvas().Brush().SetColor(brush);
    bmp.Canvas().Draw(1, 1, source);
    EXPECT_EQ(ColorAt(bmp, 2, 2), c.Expected) << std::hex << c.Mode;
    EXPECT_EQ(ColorAt(bmp, 0, 0), dst);
    // The 14 pixels outside the drawn area must keep dst; a mode whose result equalled dst would
    // leave all 20 matching.
    EXPECT_EQ(PixelsOf(bmp, dst).size(), c.Expected == dst ? 20u : 14u);
  }
}

// Transparent drawing skips source pixels of the transparent colour; in automatic mode that colour
// is read from the picture itself.
TEST(CanvasCopyTest, TransparentPicturesSkipTheirTransparentColour) {
  TBitmap sprite;
  MakeBitmap(sprite, 4, 3, clFuchsia);
  sprite.Canvas().SetPixels(1, 1, clBlue);
  sprite.Canvas().SetPixels(3, 0, clRed);
  sprite.SetTransparent(true);
  EXPECT_EQ(sprite.TransparentColor(), clFuchsia);  // bottom-left pixel in auto mode
  TBitmap bmp;
  // Drawing the 4x3 sprite at (2,2) replaces only its blue and red pixels, at (3,3) and (5,2), so
  // 64 - 2 = 62 grey pixels remain.
  MakeBitmap(bmp, 8, 8, clGray);
  bmp.Canvas().Draw(2, 2, sprite);
  EXPECT_EQ(PixelsOf(bmp, clGray).size(), 62u);
  EXPECT_EQ(ColorAt(bmp, 3, 3), clBlue);
  EXPECT_EQ(ColorAt(bmp, 5, 2), clRed);
  // Setting an explicit transparent colour switches the picture to tmFixed; from then on red is
  // skipped and fuchsia is drawn.
  sprite.SetTransparentColor(clRed);
  EXPECT_EQ(sprite.TransparentMode(), tmFixed);
  MakeBitmap(bmp, 8, 8, clGray);
  // Stretching 4x3 to 8x6 turns each source pixel into a 2x2 block. The 10 fuchsia pixels and 1
  // blue pixel give 11 x 4 = 44 painted pixels, which leaves 20 grey.
  bmp.Canvas().StretchDraw(Rect(0, 0, 8, 6), sprite);
  EXPECT_EQ(PixelsOf(bmp, clGray).size(), 64u - 44u);
}

// Worked example: for S = 7 and D = 3, destination 1 takes source (3 * 7) div 6 = 3, the middle of
// the three source pixels it covers.
TEST(CanvasStretchTest, NearestPicksSourceIndexByTheIndexTable) {
  // Destination d of D shows source ((2d + 1) S) div (2D), worked by hand.
  const struct {
    int S, D;
    std::vector<int> Index;
  } cases[] = {
      {3, 7, {0, 0, 1, 1, 1, 2, 2}},
      {7, 3, {1, 3, 5}},
      {4, 4, {0, 1, 2, 3}},
      {5, 2, {1, 3}},
      {2, 5, {0, 0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    TBitmap source;
    source.SetSize(c.S, 1);
    // Source pixel i gets red 10*i, so the red value of a destination pixel names the source index
    // it was sampled from.
    for (int i = 0; i < c.S; ++i) source.ScanLine(0)[i] = ColorToPixel(RGB(static_cast<uint8_t>(10 * i), 0, 0));
    TBitmap bmp;
    MakeBitmap(bmp, c.D, 2);
    // The 2-row target also stretches the single source row vertically; row 1 is the one checked.
    bmp.Canvas().StretchDraw(Rect(0, 0, c.D, 2), source);
    TBitmap mirrored;
    MakeBitmap(mirrored, c.D, 1);
    // A destination rectangle whose Left is greater than its Right mirrors the picture
    // horizontally, so column D-1-d must match column d.
    mirrored.Canvas().StretchDraw(Rect(c.D, 0, 0, 1), source);
    for (int d = 0; d < c.D; ++d) {
      EXPECT_EQ(ColorAt(bmp, d, 1), RGB(static_cast<uint8_t>(10 * c.Index[d]), 0, 0)) << c.S << "->" << c.D;
      EXPECT_EQ(ColorAt(mirrored, c.D - 1 - d, 0), ColorAt(bmp, d, 1));
    }
  }
}

/// Independent reference of halftone shrinking: for every destination pixel
/// the exact area mean over the source pixels it covers, computed in 2-D.
TColor AreaMean(const TBitmap& Source, int Dw, int Dh, int X, int Y) {
  const double sx = double(Source.Width()) / Dw, sy = double(Source.Height()) / Dh;
  double sum[3] = {0, 0, 0}, area = 0;
  for (int j = 0; j < Source.Height(); ++j)
    for (int i = 0; i < Source.Width(); ++i) {
      const double ox = std::max(0.0, std::min((X + 1) * sx, i + 1.0) - std::max(X * sx, double(i)));
      const double oy = std::max(0.0, std::min((Y + 1) * sy, j + 1.0) - std::max(Y * sy, double(j)));
      const TColor c = ColorAt(Source, i, j);
      sum[0] += ox * oy * GetRValue(c);
      sum[1] += ox * oy * GetGValue(c);
      sum[2] += ox * oy * GetBValue(c);
      area += ox * oy;
    }
  return RGB(uint8_t(sum[0] / area + 0.5), uint8_t(sum[1] / area + 0.5), uint8_t(sum[2] / area + 0.5));
}

// Shrinking 23x17 to 7x5 must match the area mean within one step per channel, and enlarging must
// interpolate linearly between pixel centres.
TEST(CanvasStretchTest, HalftoneAveragesWhenShrinkingAndInterpolatesWhenEnlarging) {
  TBitmap source;
  source.SetSize(23, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x)
      source.ScanLine(y)[x] = ColorToPixel(RGB(uint8_t(x * 11), uint8_t((x * y * 7) % 256), uint8_t(y * 15)));
  TBitmap small;
  MakeBitmap(small, 7, 5);
  small.Canvas().SetStretchMode(smHalftone);
  small.Canvas().StretchDraw(Rect(0, 0, 7, 5), source);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const TColor got = ColorAt(small, x, y), want = AreaMean(source, 7, 5, x, y);
      EXPECT_NEAR(GetRValue(got), GetRValue(want), 1) << x << "," << y;
      EXPECT_NEAR(GetGValue(got), GetGValue(want), 1) << x << "," << y;
      EXPECT_NEAR(GetBValue(got), GetBValue(want), 1) << x << "," << y;
    }
  // Enlarging 2 pixels (0 and 200 red) to 8: centres at (d + 1/2) / 4 - 1/2.
  TBitmap pair;
  pair.SetSize(2, 1);
  pair.ScanLine(0)[0] = ColorToPixel(RGB(0, 0, 0));
  pair.ScanLine(0)[1] = ColorToPixel(RGB(200, 0, 0));
  TBitmap wide;
  MakeBitmap(wide, 8, 1);
  wide.Canvas().SetStretchMode(smHalftone);
  wide.Canvas().StretchDraw(Rect(0, 0, 8, 1), pair);
  // Each value is 200 times the source position clamped to [0,1]. For d = 2 the position is 2.5/4
  // - 0.5 = 0.125, giving 25; d = 0 gives -0.375 and d = 6 gives 1.125, which clamp to 0 and 200.
  const int expected[8] = {0, 0, 25, 75, 125, 175, 200, 200};
  for (int d = 0; d < 8; ++d) EXPECT_NEAR(GetRValue(ColorAt(wide, d, 0)), expected[d], 1) << d;
}

TEST(CanvasStretchTest, HugeRectanglesCostOnlyTheVisiblePart) {
  TBitmap source;
  MakeBitmap(source, 16, 16, clRed);
  TBitmap bmp;
  MakeBitmap(bmp, 8, 8);
  // The same huge-rectangle checks run once for nearest and once for halftone stretching.
  for (const TStretchMode mode : {smNearest, smHalftone}) {
    bmp.Canvas().SetStretchMode(mode);
    // The destination spans the whole int32 range, and its width INT32_MAX - INT32_MIN does not
    // fit in int32; every visible pixel must still come out red.
    bmp.Canvas().StretchDraw(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), source);
    EXPECT_EQ(PixelsOf(bmp, clRed).size(), 64u);
    // MakeBitmap clears the picture, so the next call starts from blank.
    MakeBitmap(bmp, 8, 8);
    // A source rectangle far larger than the picture: only its pixels count.
    bmp.Canvas().CopyRect(Rect(0, 0, 8, 8), source.Canvas(), Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    MakeBitmap(bmp, 8, 8);
  }
}

// CopyRect stretches: the 2x2 red source is doubled into the 4x4 block at (4,4) of the black
// bitmap.
TEST(CanvasCopyTest, CopyRectStretchesBetweenCanvasesAndWithinOne) {
  TBitmap a, b;
  MakeBitmap(a, 10, 10, clWhite);
  a.Canvas().Brush().SetColor(clRed);
  a.Canvas().FillRect(Rect(0, 0, 2, 2));
  MakeBitmap(b, 10, 10, clBlack);
  b.Canvas().CopyRect(Rect(4, 4, 8, 8), a.Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(PixelsOf(b, clRed), RectPixels(4, 4, 8, 8));
  // Overlapping copy inside one bitmap reads the picture as it was.
  a.Canvas().CopyRect(Rect(1, 1, 3, 3), a.Canvas(), Rect(0, 0, 2, 2));
  testing::TPixelSet expected = RectPixels(0, 0, 2, 2);
  for (const auto& p : RectPixels(1, 1, 3, 3)) expected.insert(p);
  // The result is the original 2x2 red block plus the copy at (1,1); the two overlap in one pixel,
  // so 4 + 4 - 1 = 7 pixels are red.
  EXPECT_EQ(PixelsOf(a, clRed), expected);
}

}  // namespace
}  // namespace vexa
