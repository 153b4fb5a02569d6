// The map view's repaint (TGeoMap on a 1024 x 768 form) against a reference
// in the same run: a map of 3 000 000 pixels (2000 x 1500) at magnification
// 0.5 (from the cache), 1 and 2.5, with halftone and nearest scaling, next
// to pixman scaling the same area into a 1024 x 768 target with the
// matching filter (nearest; a box filter when shrinking and bilinear when
// enlarging for halftone).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "geo/Vexa_geomap.h"
#include "platform/ui/Vexa_forms.h"

namespace {

using namespace vexa;

constexpr int32_t kMapW = 2000, kMapH = 1500, kViewW = 1024, kViewH = 768;
constexpr double kMags[] = {0.5, 1.0, 2.5};

/// A map with some structure: stripes and a gradient.
const TBitmap& MapImage() {
  static TBitmap Map = [] {
    TBitmap B;
    B.SetSize(kMapW, kMapH);
    for (int32_t y = 0; y < kMapH; ++y) {
      uint32_t* Row = B.ScanLine(y);
      for (int32_t x = 0; x < kMapW; ++x)
        Row[x] = 0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 3) & 0xFF) << 8 |
                 static_cast<uint32_t>(((x ^ y) >> 3) & 0xFF);
    }
    return B;
  }();
  return Map;
}

/// range(0): magnification index; range(1): 1 halftone, 0 nearest.
void BM_GeoMapRepaint(benchmark::State& state) {
  const double Mag = kMags[state.range(0)];
  TForm form(nullptr);
  form.SetBounds(0, 0, kViewW, kViewH);
  auto* map = new TGeoMap(&form);
  map->SetParent(&form);
  map->SetBounds(0, 0, kViewW, kViewH);
  map->SetMapBitMap(&MapImage());
  map->SetAntiAlias(state.range(1) == 1);
  map->SetMagnification(Mag);
  map->SetTopLeft(TPoint{100, 80});
  form.Show();
  map->Repaint();  // the cache is made once
  for (auto _ : state) map->Repaint();
  state.SetLabel(state.range(1) == 1 ? "halftone" : "nearest");
}
BENCHMARK(BM_GeoMapRepaint)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

/// Reference: pixman scales the same image area into the same target.
void BM_PixmanScaleView(benchmark::State& state) {
  const double Mag = kMags[state.range(0)];
  const bool Smooth = state.range(1) == 1;
  std::vector<uint32_t> Target(static_cast<size_t>(kViewW) * kViewH);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, Target.data(), kViewW * 4);
  TBitmap& Source = const_cast<TBitmap&>(MapImage());
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kMapW, kMapH, Source.ScanLine(0), kMapW * 4);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(1 / Mag), pixman_double_to_fixed(1 / Mag));
  pixman_image_set_transform(src, &transform);
  pixman_fixed_t* filter = nullptr;
  if (!Smooth) {
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  } else if (Mag < 1) {
    int params = 0;
    filter = pixman_filter_create_separable_convolution(&params, pixman_double_to_fixed(1 / Mag),
                                                        pixman_double_to_fixed(1 / Mag), PIXMAN_KERNEL_IMPULSE,
                                                        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, params);
  } else {
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  const int32_t sx = static_cast<int32_t>(100 * Mag), sy = static_cast<int32_t>(80 * Mag);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, sx, sy, 0, 0, 0, 0, kViewW, kViewH);
    benchmark::DoNotOptimize(Target.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  std::free(filter);
  state.SetLabel(Smooth ? (Mag < 1 ? "box filter" : "bilinear") : "nearest");
}
BENCHMARK(BM_PixmanScaleView)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
