#pragma once
// The gallery's sheet of the numeric input fields and the numeric label
// (numio.png), drawn under the headless backend as PaintTo shows them.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> NumIOSheets();

}  // namespace vexa::tools
