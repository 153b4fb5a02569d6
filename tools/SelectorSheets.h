#pragma once
// The gallery's sheets of the selection controls of dialora_rt
// (tools/vexa_gallery): minical.png, colsel.png and marksel.png, drawn under
// the headless backend as PaintTo shows them.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> SelectorSheets();

}  // namespace vexa::tools
