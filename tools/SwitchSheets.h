#pragma once
// The gallery's sheets of the switches and labels of dialora_rt
// (tools/vexa_gallery): onoffbut.png, rotlab.png, rasterlab.png and
// repsbut.png, drawn under the headless backend as PaintTo shows them.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> SwitchSheets();

}  // namespace vexa::tools
