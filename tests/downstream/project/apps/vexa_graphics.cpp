// Uses vexa_graphics: a bitmap drawn on through its canvas.
#include <cstdio>

#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"

int main() {
  vexa::TBitmap bitmap;
  bitmap.SetSize(4, 3);
  bitmap.Canvas().SetPixels(1, 1, vexa::clRed);
  if (bitmap.Canvas().Pixels(1, 1) != vexa::clRed) return 1;
  std::printf("downstream ok\n");
  return 0;
}
