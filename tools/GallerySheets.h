#pragma once
// The sheets of the gallery tool (tools/vexa_gallery): forms of the standard
// controls in telling states. controls.png, popup.png, grid.png and tree.png
// draw the same pixels on every machine (with the pinned font); the file
// dialog's sheet is among the browsing sheets (tools/BrowseSheets.h).

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> GallerySheets();

}  // namespace vexa::tools
