// vexa_gallery: pictures of forms of the standard controls in telling states.
//
//   vexa_gallery [--out <folder>] [--font <file.ttf>] [--verify]
//
// Writes controls.png (edit with a selection, memo, label, panel, buttons, a
// speed-button group with one button down, a dropped combo box, a date-time
// picker), popup.png (an open popup menu with its submenu), grid.png (a
// draw grid with its cell editor open), tree.png (an expanded tree view), and
// the numeric controls' sheets
// meter.png, sevenseg.png, progbar.png and gradfill.png, and the sheets of
// the switches and labels onoffbut.png, rotlab.png, rasterlab.png and
// repsbut.png, the selectors' sheets minical.png, colsel.png and
// marksel.png, the table editor's ntabed.png, and the browsing sheets
// thumbnails.png, foldertree.png and filedialog.png, and the report list
// view's replist.png and roweditor.png. The forms run
// under the headless backend, the pictures are what PaintTo shows. With
// --verify each file is read back and compared.

#include <vector>

#include "tools/BrowseSheets.h"
#include "tools/ControlSheets.h"
#include "tools/GallerySheets.h"
#include "tools/MapSheets.h"
#include "tools/NTabEdSheets.h"
#include "tools/NumIOSheets.h"
#include "tools/ReportListSheets.h"
#include "tools/SelectorSheets.h"
#include "tools/SwitchSheets.h"

int main(int argc, char** argv) {
  std::vector<vexa::tools::TSheet> sheets;
  for (auto list : {vexa::tools::GallerySheets(), vexa::tools::ControlSheets(),
                    vexa::tools::SwitchSheets(), vexa::tools::NumIOSheets(),
                    vexa::tools::SelectorSheets(), vexa::tools::NTabEdSheets(), vexa::tools::BrowseSheets(),
                    vexa::tools::ReportListSheets(), vexa::tools::MapSheets()})
    sheets.insert(sheets.end(), list.begin(), list.end());
  return vexa::tools::PictureToolMain(argc, argv, "vexa_gallery", "gallery", sheets);
}
