// Uses terrora_rt: the UTM zone of a position.
#include <cstdio>

#include "geo/Vexa_geobasics.h"

int main() {
  if (vexa::GeoToUTMZone(48.2, 16.4) != "33U") return 1;  // Vienna
  std::printf("downstream ok\n");
  return 0;
}
