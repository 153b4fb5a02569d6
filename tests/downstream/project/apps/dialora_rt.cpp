// Uses dialora_rt: a meter on a form, painted on the headless backend.
#include <cstdio>

#include "controls/Vexa_Meter.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/ui/Vexa_forms.h"

int main() {
  vexa::TForm form(nullptr);
  form.SetBounds(0, 0, 297, 209);
  auto* meter = new vexa::TMeter(&form);
  meter->SetParent(&form);
  meter->SetMeterMaxValue(100);
  meter->SetValue(50);
  meter->SetColorCover(vexa::clSilver);
  vexa::TBitmap picture;
  form.PaintTo(picture);
  if (picture.Width() != 297 || picture.Height() != 209) return 1;
  // The bottom rim is drawn in the cover colour.
  if (vexa::PixelToColor(picture.ScanLine(204)[150]) != vexa::clSilver) return 1;
  if (meter->CalcNeedleAngle(50) != 180) return 1;
  std::printf("downstream ok\n");
  return 0;
}
