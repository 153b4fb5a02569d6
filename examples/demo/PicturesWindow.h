#pragma once
// The demo's Pictures window: a folder tree beside thumbnails of the BMP,
// PNG and JPEG files of the folder selected, a status line with the name and
// size of the picture under the mouse, buttons that make and remove folders,
// and Open... (Ctrl+O) with the file dialog. Used by the demo program (opened
// by a button on the instrument panel) and by the tests, headless and on an
// X server.

#include <string>

#include "controls/Vexa_FolderTree.h"
#include "controls/Vexa_Thumbnails.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::demo {

/// The controls of the window (owned by the form).
struct TPicturesWindow {
  TFolderTree* Tree = nullptr;
  TThumbnails* Thumbs = nullptr;
  /// "name: size" of the picture under the mouse, or what went wrong.
  TLabel* Status = nullptr;
  TEdit* FolderName = nullptr;
  TButton* MakeFolder = nullptr;
  TButton* RemoveFolder = nullptr;
  TButton* Open = nullptr;
};

/// The folder the demo writes its pictures into: vexa_demo_pictures/ in the
/// temporary folder, with a trailing delimiter.
std::string DemoPicturesFolder();

/// Writes the demo's pictures into Folder (made when missing): Panel (a
/// picture of the instrument panel) as panel.png, four gradients as BMP and
/// PNG, a portrait picture as JPEG, a broken PNG, and a landscape picture in
/// the sub-folder more/. False when the folder cannot be made or written.
bool WriteDemoPictures(const std::string& Folder, const TBitmap& Panel);

/// Sizes Form to 760 x 520 and fills it; the tree selects Folder once the
/// form is shown (when the window is made).
TPicturesWindow BuildPicturesWindow(TForm& Form, const std::string& Folder);

}  // namespace vexa::demo
