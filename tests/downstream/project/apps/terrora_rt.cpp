// Uses terrora_rt: the UTM zone of a position, and a map control (which
// brings vexa_ui) converting a pixel of its calibration.
#include <cstdio>

#include "geo/Vexa_geobasics.h"
#include "geo/Vexa_geomap.h"
#include "platform/ui/Vexa_forms.h"

int main() {
  if (vexa::GeoToUTMZone(48.2, 16.4) != "33U") return 1;  // Vienna
  vexa::TForm form(nullptr);
  auto* map = new vexa::TGeoMap(&form);
  map->SetParent(&form);
  map->SetCalibModel(vexa::cmEquiRect);
  map->AddCalibPoint(10.0, 20.0, 0, 0);
  map->AddCalibPoint(10.0, 21.0, 100, 0);
  map->AddCalibPoint(9.0, 20.0, 0, 100);
  bool valid = false;
  const double longitude = map->CalcLongitude(50, 0, valid);
  if (!valid || longitude < 20.4999 || longitude > 20.5001) return 1;
  std::printf("downstream ok\n");
  return 0;
}
