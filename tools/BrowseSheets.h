#pragma once
// The gallery's sheets of the selection and browsing controls
// (tools/vexa_gallery): thumbnails.png (every kind of slide, selection,
// focus frame, marks, portrait and landscape pictures, smoothing, a scrolled
// grid), foldertree.png and filedialog.png (a folder tree and the file
// dialog over a fixture folder made in the temporary folder). The fixture's
// own name and the folders around it differ between machines; the Fixed
// rectangles of the two drawing functions are the parts that do not.

#include <span>

#include "platform/graphics/Vexa_graphtypes.h"
#include "tools/PictureTool.h"

namespace vexa::tools {

std::span<const TSheet> BrowseSheets();

/// The folder tree sheet; Fixed: the rows below the fixture folder.
void DrawFolderTreeSheet(TBitmap& Picture, TRect& Fixed);
/// The file dialog sheet; Fixed: the file list.
void DrawFileDialogSheet(TBitmap& Picture, TRect& Fixed);

}  // namespace vexa::tools
