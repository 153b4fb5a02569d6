#pragma once
// The gallery's sheet of the numeric table editor (ntabed.png), drawn under
// the headless backend as PaintTo shows it.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> NTabEdSheets();

}  // namespace vexa::tools
