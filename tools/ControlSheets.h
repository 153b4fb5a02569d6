#pragma once
// The gallery's sheets of the numeric controls of dialora_rt (tools/vexa_gallery):
// meter.png, sevenseg.png, progbar.png and gradfill.png, drawn under the
// headless backend as PaintTo shows them.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> ControlSheets();

}  // namespace vexa::tools
