// TSevenSeg: captions read into glyph positions, lit and unlit segments
// and decimal points seen in the pixels, white drawn as $FEFEFE, the cache
// rebuilt only when it must be, tiny and huge sizes, assignment.

#include <string>

#include "DialsTest.h"
#include "controls/Vexa_dialora.h"
#include "controls/Vexa_sevenseg.h"
#include "platform/graphics/Vexa_resources.h"

namespace vexa::testing {
namespace {

class SevenSegTest : public DialsTest {
protected:
  /// A display of four digits with glyphs 102 x 136 pixels (digit pitch 104).
  TSevenSeg* Big(int32_t Digits = 4) {
    auto* seg = Make<TSevenSeg>(16 + 104 * Digits, 152);
    seg->SetNumDigits(Digits);
    seg->SetFrameStyle(fsNone);
    seg->SetColorBackGnd(clNavy);
    seg->SetColorText(clLime);
    return seg;
  }
  /// The pixel of position J that shows master point (Mx, My).
  static TColor At(const TBitmap& Shot, int32_t J, int32_t Mx, int32_t My) {
    const int32_t x = 8 + 104 * J + (2 * Mx + 1) * 102 / (2 * SevenSegMasterWidth);
    const int32_t y = 8 + (2 * My + 1) * 136 / (2 * SevenSegMasterHeight);
    return ColorAt(Shot, x, y);
  }
  /// Lit segments of position J as a string of segment numbers, "." for
  /// the point, "+", ":" and "o" for the own pictures (the plus covers the
  /// sample point of segment 4, the degree ring that of segment 1).
  static std::string Lit(const TBitmap& Shot, int32_t J, TColor Text) {
    // Centres of the segments 1 ... 7 and the point in the master image.
    const int32_t centres[8][2] = {{194, 19}, {71, 118}, {278, 118}, {157, 216},
                                   {34, 315}, {241, 315}, {120, 413}, {288, 413}};
    std::string lit;
    for (int32_t s = 0; s < 7; ++s)
      if (At(Shot, J, centres[s][0], centres[s][1]) == Text) lit += static_cast<char>('1' + s);
    if (At(Shot, J, 157, 160) == Text) lit += "+";
    if (At(Shot, J, 122 + 50, 121 + 18) == Text) lit += ":";
    if (At(Shot, J, 150 + 25, 69) == Text) lit += "o";
    if (At(Shot, J, centres[7][0], centres[7][1]) == Text) lit += ".";
    return lit;
  }
};

TEST_F(SevenSegTest, SegmentPicturesAreRegisteredResources) {
  for (const char* name : {"SEGVERT", "SEGHORZ", "SEGDOT", "SEGPLUS", "SEGDEG", "SEGCOLON"})
    EXPECT_TRUE(BitmapResourceExists(name)) << name;
  TBitmap vert;
  vert.LoadFromResourceName("SEGVERT");
  EXPECT_EQ(vert.Width(), 68);
  EXPECT_EQ(vert.Height(), 190);
  EXPECT_EQ(ColorAt(vert, 34, 95), clWhite);  // fillable from the centre
  // Nothing of the segment in the part the lower-right segment shares with the point copy.
  for (int32_t y = 140; y < 190; ++y)
    for (int32_t x = 53; x < 68; ++x) ASSERT_EQ(ColorAt(vert, x, y), clWhite) << x << "," << y;
  TBitmap deg;
  deg.LoadFromResourceName("SEGDEG");
  EXPECT_EQ(deg.Width(), 160);
  EXPECT_EQ(deg.Height(), 138);
  EXPECT_EQ(ColorAt(deg, 25, 69), clWhite);
  // Unloading the package removes them; loading registers them again.
  FinalizeDialora();
  EXPECT_FALSE(BitmapResourceExists("SEGHORZ"));
  InitializeDialora();
  EXPECT_TRUE(BitmapResourceExists("SEGHORZ"));
  EXPECT_EQ(SevenSegCharList.size(), 21u);
  EXPECT_EQ(SevenSegCharList[13], U'\u00B0');
}

TEST_F(SevenSegTest, CaptionsShowTheirGlyphs) {
  struct TCase {
    const char* Caption;
    int32_t Digits;
    std::vector<std::string> Positions;
  };
  const TCase cases[] = {
      {"8.8.8.8.", 5, {"1234567.", "1234567.", "1234567.", "1234567.", ""}},
      {"12.5\xC2\xB0" "C", 5, {"36", "13457.", "12467", "1o", "1257"}},
      {".5", 5, {".", "12467", "", "", ""}},
      {"-0.3E", 5, {"4", "123567.", "13467", "12457", ""}},
      {"+:", 5, {"4+", ":", "", "", ""}},
      {"x", 5, {"", "", "", "", ""}},
      {"1234", 2, {"36", "13457"}},  // cut
      {"7", 3, {"136", "", ""}},     // short
  };
  auto* seg = Big(5);
  for (const TCase& c : cases) {
    seg->SetBounds(0, 0, 16 + 104 * c.Digits, 152);
    seg->SetNumDigits(c.Digits);
    seg->SetCaption(c.Caption);
    const TBitmap& shot = Shot();
    for (size_t j = 0; j < c.Positions.size(); ++j)
      EXPECT_EQ(Lit(shot, static_cast<int32_t>(j), clLime), c.Positions[j]) << c.Caption << " position " << j;
  }
}

TEST_F(SevenSegTest, LowerCaseEqualsUpperCaseAndUnknownIsEmpty) {
  auto* seg = Big(6);
  seg->SetCaption("ABCDEF");
  TBitmap upper;
  upper.Assign(Shot());
  seg->SetCaption("abcdef");
  EXPECT_TRUE(BitmapsEqual(Shot(), upper, "sevenseg_lower"));
  seg->SetCaption("xyz");
  EXPECT_EQ(PixelsNot(Shot(), clNavy).size(), 0u);
}

TEST_F(SevenSegTest, WhiteTextIsDrawnAsFEFEFE) {
  auto* seg = Big(1);
  seg->SetColorText(clWhite);
  seg->SetCaption("8");
  const TBitmap& shot = Shot();
  EXPECT_EQ(Lit(shot, 0, 0xFEFEFE), "1234567");
  EXPECT_EQ(PixelsOf(shot, clWhite).size(), 0u);
  EXPECT_EQ(At(shot, 0, 288, 413), clNavy);  // no point
}

TEST_F(SevenSegTest, CacheIsRebuiltOnlyWhenItMust) {
  auto* seg = Big(4);
  Shot();
  const int32_t builds = seg->CacheBuilds();
  EXPECT_EQ(seg->GlyphCache().Width(), 21 * 102);
  EXPECT_EQ(seg->GlyphCache().Height(), 136);
  seg->SetCaption("1234");
  seg->SetFrameStyle(fsRaised);
  Shot();
  EXPECT_EQ(seg->CacheBuilds(), builds);
  seg->SetColorText(clRed);
  Shot();
  EXPECT_EQ(seg->CacheBuilds(), builds + 1);
  seg->SetInterDigDist(300);
  EXPECT_EQ(seg->InterDigDist(), 255);
  seg->SetNumDigits(33);
  EXPECT_EQ(seg->NumDigits(), 4);
  seg->SetNumDigits(0);
  EXPECT_EQ(seg->NumDigits(), 4);
  seg->SetMargin(500);
  EXPECT_EQ(seg->Margin(), 75);  // 152 div 2 - 1
  Shot();
  EXPECT_EQ(seg->CacheBuilds(), builds + 2);
}

TEST_F(SevenSegTest, TinyAndHugeSizesPaintBackgroundAndFrame) {
  auto* seg = Make<TSevenSeg>(40, 20);
  seg->SetColorBackGnd(clNavy);
  seg->SetFrameStyle(fsSimple);
  for (auto [w, h] : {std::pair{5, 20}, {40, 3}, {1, 1}, {0, 0}}) {
    seg->SetBounds(0, 0, w, h);
    const TBitmap& shot = Shot();
    EXPECT_EQ(seg->GlyphCache().Width(), 0) << w << "x" << h;
    EXPECT_EQ(PixelsOf(shot, clLime).size(), 0u);
  }
  seg->SetBounds(0, 0, 2000000, 1000000);  // the cache would pass the pixel limit
  seg->SetMargin(0);
  seg->SetNumDigits(1);
  const TBitmap& shot = Shot();
  EXPECT_EQ(seg->GlyphCache().Width(), 0);
  EXPECT_EQ(ColorAt(shot, 0, 0), clBlack);   // the frame
  EXPECT_EQ(ColorAt(shot, 20, 10), clNavy);  // the background
  seg->SetBounds(0, 0, 1200, 400);
  seg->SetNumDigits(32);
  seg->SetCaption("8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.8.");
  Shot();
  EXPECT_EQ(seg->GlyphCache().Width(), 21 * (1200 / 32 - 2));
}

TEST_F(SevenSegTest, AssignCopiesLooksAndRebuilds) {
  auto* a = Big(3);
  a->SetCaption("12:3");
  a->SetMargin(6);
  a->SetColorScheme(csSystemColors);
  auto* b = new TSevenSeg(&Form);
  b->Assign(*a);
  EXPECT_EQ(b->Caption(), "12:3");
  EXPECT_EQ(b->NumDigits(), 3);
  EXPECT_EQ(b->Margin(), 6);
  EXPECT_EQ(b->ColorText(), clLime);
  EXPECT_EQ(b->ColorBackGnd(), clNavy);
  EXPECT_EQ(b->ColorGray(), clBtnShadow);
  EXPECT_EQ(b->FrameStyle(), fsNone);
  TComponent other(nullptr);
  EXPECT_THROW(b->Assign(other), EConvertError);
}

}  // namespace
}  // namespace vexa::testing
