// The numeric controls: meter repaints (linear, three decades logarithmic, a
// degenerate range), seven-segment cache rebuilds next to pixman's box
// scaling of the same 21 master glyphs, a gradient bar at Value = Max and at
// 1e300, and a full-HD gradient fill next to a plain buffer fill.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "controls/Vexa_Meter.h"
#include "controls/Vexa_ProgBar.h"
#include "controls/Vexa_gradfl.h"
#include "controls/Vexa_sevenseg.h"
#include "platform/ui/Vexa_forms.h"

namespace {

using namespace vexa;

// Sizes the form, then creates a control with the form passed to its constructor and given as
// parent, filling the form at W × H. The control is not deleted here.
template <typename T>
T* OnForm(TForm& Form, int32_t W, int32_t H) {
  Form.SetBounds(0, 0, W, H);
  auto* control = new T(&Form);
  control->SetParent(&Form);
  control->SetBounds(0, 0, W, H);
  return control;
}

/// Meter repaint; range(0): 0 297 x 209, 1 1200 x 840; range(1): 0 linear,
/// 1 logarithmic 1 .. 1000, 2 degenerate (minimum set far above the maximum).
void BM_MeterRepaint(benchmark::State& state) {
  // range(0) picks the size and range(1) the scale case, giving six combinations via ArgsProduct.
  const bool big = state.range(0) == 1;
  TForm form(nullptr);
  auto* meter = OnForm<TMeter>(form, big ? 1200 : 297, big ? 840 : 209);
  meter->SetScaleBkVisible(true);
  meter->SetScaleBkWidth(10);
  switch (state.range(1)) {
    case 0:
      meter->SetMeterMaxValue(100);
      meter->SetMeterNrTicks(10);
      break;
    case 1:
      meter->SetMeterMinValue(1);
      meter->SetMeterMaxValue(1000);
      meter->SetLogarithmic(true);
      break;
    default:
      meter->SetMeterMaxValue(10);
      // The minimum is set after the maximum and lies far above it, which is what makes this case
      // degenerate.
      meter->SetMeterMinValue(2297158285400159.0);
      break;
  }
  // The needle sits at 70 % of the maximum: 70, 700 or 7 in the three cases.
  meter->SetValue(meter->MeterMaxValue() * 0.7);
  for (auto _ : state) meter->Repaint();
  const char* labels[] = {"linear", "log 3 decades", "degenerate"};
  // labels is indexed by range(1), whose values 0 … 2 match the three switch cases.
  state.SetLabel(labels[state.range(1)]);
}
BENCHMARK(BM_MeterRepaint)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// Widget width, height and digit count for one seven-segment case, shared by the rebuild and the
// pixman reference.
struct TSegCase {
  int32_t W, H, Digits;
};
constexpr TSegCase kSeg[] = {{216, 76, 4}, {1200, 400, 32}};

/// Seven-segment cache rebuild (composition, colouring, halftone scaling).
void BM_SevenSegRebuild(benchmark::State& state) {
  const TSegCase& c = kSeg[state.range(0)];
  TForm form(nullptr);
  auto* seg = OnForm<TSevenSeg>(form, c.W, c.H);
  seg->SetNumDigits(c.Digits);
  // The text colour alternates between red and lime before every UpdateCache call.
  bool flip = false;
  for (auto _ : state) {
    seg->SetColorText((flip = !flip) ? clRed : clLime);
    seg->UpdateCache();
  }
  state.SetLabel(std::to_string(c.W) + " x " + std::to_string(c.H) + ", " + std::to_string(c.Digits) + " digits");
}
BENCHMARK(BM_SevenSegRebuild)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

/// Reference: pixman's box filter scales the same 21 master glyphs (taken
/// from a cache built at 1:1) into the cache slots.
void BM_PixmanScaleMasters(benchmark::State& state) {
  const TSegCase& c = kSeg[state.range(0)];
  TForm form(nullptr);
  // One digit, no margin and no inter-digit gap at master size make the cache hold the 21 master
  // glyphs at 1:1.
  auto* master = OnForm<TSevenSeg>(form, SevenSegMasterWidth, SevenSegMasterHeight);
  master->SetMargin(0);
  master->SetNumDigits(1);
  master->SetInterDigDist(0);
  master->UpdateCache();
  const TBitmap& masters = master->GlyphCache();
  const int32_t sw = masters.Width(), sh = masters.Height();
  std::vector<uint32_t> src(static_cast<size_t>(sw) * sh);
  // The cache bitmap is copied row by row into a plain buffer that pixman can wrap.
  for (int32_t y = 0; y < sh; ++y) std::copy_n(masters.ScanLine(y), sw, src.begin() + static_cast<ptrdiff_t>(y) * sw);
  // Slot size: for 216 × 76 with 4 digits, g = 200/4 − 2 = 48 and h = 60; for 1200 × 400 with 32
  // digits, g = 1184/32 − 2 = 35 and h = 384.
  const int32_t g = (c.W - 16) / c.Digits - 2, h = c.H - 16;
  std::vector<uint32_t> dst(static_cast<size_t>(21 * g) * h);
  // The target holds the 21 slots side by side, 21·g pixels wide with a stride of 4 bytes per
  // pixel.
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, 21 * g, h, dst.data(), 21 * g * 4);
  std::vector<pixman_image_t*> glyphs;
  std::vector<pixman_fixed_t*> filters;
  for (int32_t k = 0; k < 21; ++k) {
    // Glyph k is a view into src starting k master widths from the left, using the full cache row
    // as its stride.
    pixman_image_t* glyph = pixman_image_create_bits(PIXMAN_a8r8g8b8, SevenSegMasterWidth, SevenSegMasterHeight,
                                                     src.data() + k * SevenSegMasterWidth, sw * 4);
    pixman_transform_t transform;
    // The transform maps destination pixels back to the source, so the scale is master size over
    // slot size in each axis.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(SevenSegMasterWidth) / g),
                                pixman_double_to_fixed(double(SevenSegMasterHeight) / h));
    pixman_image_set_transform(glyph, &transform);
    int params = 0;
    // The box sampling kernel averages the master pixels that fall into each slot pixel, with the
    // same master-over-slot scale.
    pixman_fixed_t* filter = pixman_filter_create_separable_convolution(
        &params, pixman_double_to_fixed(double(SevenSegMasterWidth) / g),
        pixman_double_to_fixed(double(SevenSegMasterHeight) / h), PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(glyph, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, params);
    glyphs.push_back(glyph);
    filters.push_back(filter);
  }
  // Each iteration composites all 21 glyphs into their slots at x = k·g, mirroring the rebuild's
  // scaling step.
  for (auto _ : state)
    for (int32_t k = 0; k < 21; ++k)
      pixman_image_composite32(PIXMAN_OP_SRC, glyphs[static_cast<size_t>(k)], nullptr, target, 0, 0, 0, 0, k * g, 0,
                               g, h);
  for (auto* glyph : glyphs) pixman_image_unref(glyph);
  for (auto* filter : filters) std::free(filter);
  pixman_image_unref(target);
}
BENCHMARK(BM_PixmanScaleMasters)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

/// A 2000 x 40 gradient bar: range(0) 0 Value = Max, 1 Value = 1e300.
void BM_ProgBarGradient(benchmark::State& state) {
  TForm form(nullptr);
  auto* bar = OnForm<TProgBar>(form, 2000, 40);
  bar->SetShowColorGradient(true);
  bar->SetColorMapMode(cgmMove);
  bar->SetTextVisible(false);
  // The label calls range 0 Value = Max; range 1 sets 1e300.
  bar->SetValue(state.range(0) == 0 ? 100 : 1e300);
  for (auto _ : state) bar->Repaint();
  state.SetLabel(state.range(0) == 0 ? "Value = Max" : "Value = 1e300");
}
BENCHMARK(BM_ProgBarGradient)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

/// A 1920 x 1080 gradient fill with 255 bands into a bitmap.
void BM_GradFill(benchmark::State& state) {
  TForm form(nullptr);
  auto* fill = OnForm<TGradFill>(form, 1920, 1080);
  fill->SetNrColors(255);
  // One bitmap is reused across iterations as the drawing target.
  TBitmap picture;
  for (auto _ : state) fill->DrawGradient(picture);
  // Items are pixels, so the rate compares directly with BM_PlainBufferFill.
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_GradFill)->Unit(benchmark::kMillisecond);

/// Reference: one plain fill of a 1920 x 1080 pixel buffer.
void BM_PlainBufferFill(benchmark::State& state) {
  std::vector<uint32_t> pixels(1920u * 1080u);
  uint32_t value = 0;
  for (auto _ : state) {
    // The fill value changes each iteration with the top byte set, so every pass writes a new
    // opaque colour.
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u | ++value);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_PlainBufferFill)->Unit(benchmark::kMillisecond);

}  // namespace
