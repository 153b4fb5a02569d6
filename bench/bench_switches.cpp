// The raster label: painting a 200-character text (DotSize 3, rdbmOn) next
// to pixman filling the same rectangles (background, gap lines, blank
// columns and on dots), CreateBitFont next to rendering the same 224 glyphs
// with FreeType directly and reading their dots, and one scroll tick with
// its repaint.

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include <pixman.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/Vexa_RasterLab.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"

namespace {

using namespace vexa;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int32_t kHeight = 52;

std::string LongText() {
  std::string text;
  const std::string words = "Vexa raster label 12.5 V ready ";
  while (text.size() < 200) text += words;
  text.resize(200);
  return text;
}

/// A form holding one raster label with the long text, all of it visible.
struct TLabelForm {
  TForm Form{nullptr};
  TRasterLab* Label = nullptr;
  TBitmap Picture;
  TLabelForm() {
    Label = new TRasterLab(&Form);
    Label->SetText(LongText());
    const int32_t width = Label->CalcTextBitLength(Label->Text()) + 8;
    Form.SetBounds(0, 0, width, kHeight);
    Label->SetParent(&Form);
    Label->SetBounds(0, 0, width, kHeight);
  }
};

void BM_RasterLabPaint(benchmark::State& state) {
  TLabelForm f;
  for (auto _ : state) {
    f.Label->Invalidate();  // else the form hands out its retained picture
    f.Form.PaintTo(f.Picture);
  }
  state.SetLabel(std::to_string(f.Label->Width()) + " x " + std::to_string(kHeight));
}
BENCHMARK(BM_RasterLabPaint)->Unit(benchmark::kMicrosecond);

/// The rectangles a label paints, filled by pixman: inner fill, gap lines,
/// the blank column stripes and the on dots, grouped by colour.
void BM_PixmanSameRectangles(benchmark::State& state) {
  TLabelForm f;
  const TRasterLab& lab = *f.Label;
  const int32_t w = lab.Width(), h = kHeight, size = lab.DotSize(), step = size + lab.DotSpacing();
  std::vector<pixman_box32_t> background{{0, 0, w, h}};
  std::vector<pixman_box32_t> dotOff{{1, 1, w - 1, h - 1}};
  std::vector<pixman_box32_t> gaps, dots;
  const int32_t ox = lab.PosX() % step, oy = lab.PosY() % step;
  for (int32_t c = 0; c <= h / step + 1; ++c) gaps.push_back({0, oy + c * step - 1, w, oy + c * step});
  for (int32_t d = 0; d <= w / step + 1; ++d) gaps.push_back({ox + d * step - 1, 0, ox + d * step, h});
  const TRDCharMatrix& m = lab.CharMatrix();
  int32_t x = lab.PosX();
  gaps.push_back({x - step, 0, x, h});
  for (const char ch : lab.Text()) {
    const auto c = static_cast<uint8_t>(ch);
    const int32_t first = m.LeftMostBit[c], last = m.RightMostBit[c];
    for (int32_t r = 0; r < m.FontHeight; ++r)
      for (int32_t k = first; k <= last; ++k)
        if (m.BitData[c][static_cast<size_t>(r)] & (1u << k)) {
          const int32_t dx = x + (k - first) * step, dy = lab.PosY() + r * step;
          dots.push_back({dx, dy, dx + size, dy + size});
        }
    x += (last - first + 2) * step;
    gaps.push_back({x - step, 0, x, h});
  }
  // pixman does not clip: keep every box inside the image.
  for (auto* boxes : {&gaps, &dots}) {
    std::vector<pixman_box32_t> inside;
    for (pixman_box32_t box : *boxes) {
      box.x1 = std::max(box.x1, 0);
      box.y1 = std::max(box.y1, 0);
      box.x2 = std::min(box.x2, w);
      box.y2 = std::min(box.y2, h);
      if (box.x1 < box.x2 && box.y1 < box.y2) inside.push_back(box);
    }
    boxes->swap(inside);
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, pixels.data(), w * 4);
  const pixman_color_t black{0, 0, 0, 0xFFFF}, gray{0x4040, 0x4040, 0x4040, 0xFFFF}, green{0, 0xFFFF, 0, 0xFFFF};
  for (auto _ : state) {
    pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &black, static_cast<int>(background.size()), background.data());
    pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &gray, static_cast<int>(dotOff.size()), dotOff.data());
    pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &black, static_cast<int>(gaps.size()), gaps.data());
    pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &green, static_cast<int>(dots.size()), dots.data());
    benchmark::DoNotOptimize(pixels.data());
  }
  pixman_image_unref(image);
  state.SetLabel(std::to_string(dots.size()) + " dots, " + std::to_string(gaps.size()) + " lines");
}
BENCHMARK(BM_PixmanSameRectangles)->Unit(benchmark::kMicrosecond);

void BM_CreateBitFont(benchmark::State& state) {
  SetFontFileOverride(kFont);
  TFont font;
  font.SetName("DejaVu Sans");
  font.SetSize(12);
  for (auto _ : state) benchmark::DoNotOptimize(TRasterLab::CreateBitFont(font));
  SetFontFileOverride("");
}
BENCHMARK(BM_CreateBitFont)->Unit(benchmark::kMicrosecond);

/// The same 224 glyphs at the same pixel size (16 px for 12 points at 96
/// dpi), rendered by FreeType in two colours and read into 32 x 32 dots.
void BM_FreeTypeSameGlyphs(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, kFont, 0, &face)) {
    state.SkipWithError("FreeType cannot open the font");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 16);
  TRDCharMatrix m;
  for (auto _ : state) {
    for (uint32_t c = 32; c <= 255; ++c) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      const int32_t top = face->size->metrics.ascender / 64 - face->glyph->bitmap_top;
      const int32_t left = face->glyph->bitmap_left;
      m.BitData[c].fill(0);
      for (uint32_t row = 0; row < bitmap.rows; ++row) {
        const int32_t y = top + static_cast<int32_t>(row);
        if (y < 0 || y >= 32) continue;
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (uint32_t col = 0; col < bitmap.width; ++col) {
          const int32_t x = left + static_cast<int32_t>(col);
          if (x >= 0 && x < 32 && (line[col / 8] & (0x80 >> (col % 8))))
            m.BitData[c][static_cast<size_t>(y)] |= 1u << x;
        }
      }
    }
    benchmark::DoNotOptimize(m);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeSameGlyphs)->Unit(benchmark::kMicrosecond);

/// One scroll step (timer tick on the headless clock) and the repaint.
void BM_ScrollTick(benchmark::State& state) {
  TLabelForm f;
  f.Label->SetScrollIncrement(3);
  f.Label->SetScrollInterval(10);
  f.Label->SetScrollMode(rdsmLeft);
  for (auto _ : state) {
    TestClock().Advance(10);
    f.Form.PaintTo(f.Picture);
  }
  f.Label->SetScrollMode(rdsmOff);
}
BENCHMARK(BM_ScrollTick)->Unit(benchmark::kMicrosecond);

}  // namespace
