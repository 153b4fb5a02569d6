#pragma once
// The gallery's sheet of the map control of terrora_rt (tools/vexa_gallery):
// geomap.png, drawn under the headless backend as PaintTo shows it.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> MapSheets();

}  // namespace vexa::tools
