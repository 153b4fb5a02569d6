// The check box pictures of the table editor's "Data Read-Only" menu item,
// drawn by code and registered as bitmap resources when dialora_rt is
// loaded: CHECKEDBOX (a ticked box) and EMPTYBOX, 16 x 16 on white.

#include <exception>

#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/graphics/Vexa_resources.h"

namespace vexa {

namespace {

constexpr int32_t kSize = 16;
constexpr TColor kFrame = 0x404040;
constexpr TColor kTick = 0x202020;

void EmptyBox(TBitmap& Picture) {
  Picture.SetSize(kSize, kSize);
  TCanvas& canvas = Picture.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, kSize, kSize));
  canvas.Pen().SetColor(kFrame);
  canvas.Pen().SetWidth(1);
  canvas.Rectangle(2, 2, kSize - 2, kSize - 2);
}

void CheckedBox(TBitmap& Picture) {
  EmptyBox(Picture);
  TCanvas& canvas = Picture.Canvas();
  canvas.Pen().SetColor(kTick);
  canvas.Brush().SetColor(kTick);
  canvas.Polygon({Point(4, 7), Point(7, 10), Point(12, 4), Point(12, 6), Point(7, 12), Point(4, 9)});
}

}  // namespace

namespace package_hooks {

void InitializeNTabEd() {
  try {
    RegisterBitmapResource("CHECKEDBOX", CheckedBox);
    RegisterBitmapResource("EMPTYBOX", EmptyBox);
  } catch (const std::exception&) {
    // Out of memory at load time: the menu item then shows no picture.
  }
}

void FinalizeNTabEd() {
  try {
    UnregisterBitmapResource("CHECKEDBOX");
    UnregisterBitmapResource("EMPTYBOX");
  } catch (const std::exception&) {
  }
}

}  // namespace package_hooks

}  // namespace vexa
