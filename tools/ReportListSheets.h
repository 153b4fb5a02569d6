#pragma once
// The gallery's sheets of the report list view (tools/vexa_gallery):
// replist.png (headers, shading, selection, marks, cut texts, the empty
// message, the indicator, a disabled view) and roweditor.png (the row
// editor with each field kind), drawn under the headless backend.

#include <span>

#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> ReportListSheets();

}  // namespace vexa::tools
