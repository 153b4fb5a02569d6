// The shared paint routines of the numeric controls (controls/internal/Vexa_paintkit.h).

#include "controls/internal/Vexa_paintkit.h"

#include <exception>

#include "platform/Vexa_fileutils.h"
#include "platform/graphics/Vexa_imagefiles.h"

namespace vexa::paintkit_detail {

// Only Gray and Light are set; callers supply black themselves.
void SchemeLineColors(TColorScheme Scheme, TColor& Gray, TColor& Light) {
  if (Scheme == csFixedGray) {
    Gray = 0x808080;
    Light = 0xFFFFFF;
  } else {
    Gray = clBtnShadow;
    Light = clBtnHighlight;
  }
}

namespace {

void Outline(TCanvas& Canvas, TColor Color, int32_t L, int32_t T, int32_t R, int32_t B) {
  Canvas.Pen().SetColor(Color);
  Canvas.Rectangle(L, T, R, B);
}

}  // namespace

void DrawBarFrame(TCanvas& Canvas, TFrameStyle Style, const TRect& Rc, TColor Black, TColor Gray,
                  TColor Light, TColor Corner) {
  // fsNone and any value past fsEngraved draw nothing and leave the canvas settings untouched.
  if (Style == fsNone || Style > fsEngraved) return;
  const int32_t L = Rc.Left, T = Rc.Top, R = Rc.Right, B = Rc.Bottom;
  // A clear brush makes Rectangle draw only the outline, keeping the content inside the frame.
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Pen().SetStyle(psSolid);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetMode(pmCopy);
  switch (Style) {
    case fsSimple:
      Outline(Canvas, Gray, L, T, R, B);
      break;
    case fsLowered:
    case fsRaised: {
      // Lowered puts black on the upper-left inner edge and light on the lower-right; raised swaps
      // the two.
      const TColor first = Style == fsLowered ? Black : Light;
      const TColor second = Style == fsLowered ? Light : Black;
      Canvas.Pen().SetColor(first);
      Canvas.MoveTo(L + 1, B - 3);
      Canvas.LineTo(L + 1, T + 1);
      Canvas.LineTo(R - 1, T + 1);
      Canvas.Pen().SetColor(second);
      Canvas.MoveTo(L + 1, B - 1);
      Canvas.LineTo(R - 1, B - 1);
      Canvas.LineTo(R - 1, T);
      Outline(Canvas, Gray, L, T, R - 1, B - 1);
      break;
    }
    case fsEmbossed:
      // Two outlines offset by one pixel: embossed puts light on top-left with gray below-right,
      // engraved the reverse.
      Outline(Canvas, Gray, L + 1, T + 1, R, B);
      Outline(Canvas, Light, L, T, R - 1, B - 1);
      break;
    default:  // fsEngraved
      Outline(Canvas, Light, L + 1, T + 1, R, B);
      Outline(Canvas, Gray, L, T, R - 1, B - 1);
      break;
  }
  if (Style != fsSimple) {
    // Bottom-left and top-right pixels, where the two colours meet, get Corner in every style but
    // simple.
    Canvas.SetPixels(L, B - 1, Corner);
    Canvas.SetPixels(R - 1, T, Corner);
  }
  // Brush restored to solid for the drawing that follows.
  Canvas.Brush().SetStyle(bsSolid);
}

// Returns false for an empty name, a missing file or any std::exception while loading; loading
// goes into a local bitmap, so Picture changes only after a complete load.
bool TryLoadPicture(const std::string& FileName, TBitmap& Picture) {
  if (FileName.empty() || !FileExists(FileName)) return false;
  try {
    TBitmap loaded;
    LoadPictureFromFile(FileName, loaded);
    Picture.TakePixelsFrom(loaded);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

double ClampReal(double X, double Lo, double Hi) {
  // Written as a negated comparison so that NaN, which fails every comparison, also yields Lo.
  if (!(X >= Lo)) return Lo;
  if (X > Hi) return Hi;
  return X;
}

}  // namespace vexa::paintkit_detail
