// The sheets of the selection and browsing controls: thumbnails in every
// state, a folder tree and the file dialog over a fixture folder.

#include "tools/BrowseSheets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/Vexa_FolderTree.h"
#include "controls/Vexa_Thumbnails.h"
#include "platform/Vexa_fileutils.h"
#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/ui/Vexa_headless.h"
#include "tools/PlaceControl.h"

namespace {

using namespace vexa;
using tools::Place;
namespace fs = std::filesystem;

// ------------------------------------------------------------ pictures

/// A landscape picture: a sky gradient over green hills and a sun.
void DrawLandscape(TBitmap& Picture) {
  Picture.SetSize(160, 100);
  TCanvas& c = Picture.Canvas();
  // One-pixel rows over the top 60 lines; red runs from 90 to 149 and green from 150 to 209.
  for (int32_t y = 0; y < 60; ++y) {
    c.Brush().SetColor(RGB(static_cast<uint8_t>(90 + y), static_cast<uint8_t>(150 + y), 250));
    c.FillRect(Rect(0, y, 160, y + 1));
  }
  c.Pen().SetColor(0x3080F0);
  c.Brush().SetColor(0x40C0FF);
  c.Ellipse(110, 10, 140, 40);
  c.Pen().SetColor(0x207020);
  c.Brush().SetColor(0x30A030);
  // The hill outline is closed along the bottom edge, so the fill reaches the picture's lower
  // border.
  c.Polygon({Point(0, 100), Point(0, 60), Point(50, 45), Point(100, 65), Point(160, 50), Point(160, 100)});
}

/// A portrait picture: a tower of coloured rings.
void DrawPortrait(TBitmap& Picture) {
  Picture.SetSize(90, 160);
  TCanvas& c = Picture.Canvas();
  c.Brush().SetColor(0xF0E8E0);
  c.FillRect(Rect(0, 0, 90, 160));
  const TColor colors[] = {0x2020C0, 0x20A0E0, 0x20C020, 0xC08020, 0x8020A0};
  for (int32_t i = 0; i < 5; ++i) {
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(colors[i]);
    // Each ring sits 30 pixels below the one before it and is 2 pixels narrower on each side: ring
    // 0 spans (15, 10)–(75, 40) and ring 4 spans (23, 130)–(67, 160).
    c.Ellipse(15 + i * 2, 10 + i * 30, 75 - i * 2, 40 + i * 30);
  }
}

/// Fine stripes and a ring: what smoothing changes most.
void DrawStripes(TBitmap& Picture) {
  Picture.SetSize(300, 300);
  TCanvas& c = Picture.Canvas();
  for (int32_t x = 0; x < 300; ++x) {
    // Every third column is navy.
    c.Brush().SetColor(x % 3 == 0 ? clNavy : clWhite);
    c.FillRect(Rect(x, 0, x + 1, 300));
  }
  c.Pen().SetColor(clRed);
  c.Pen().SetWidth(3);
  // A clear brush draws the ring as an outline only, so the stripes stay visible inside it.
  c.Brush().SetStyle(bsClear);
  c.Ellipse(40, 40, 260, 260);
}

// ------------------------------------------------------------ thumbnails

void ThumbnailsSheet(TBitmap& Picture) {
  // The request handlers capture these bitmaps by reference, so they must outlive the painting at
  // the end of the function.
  TBitmap landscape, portrait, stripes;
  DrawLandscape(landscape);
  DrawPortrait(portrait);
  DrawStripes(stripes);
  TForm form(nullptr);
  form.SetBounds(0, 0, 830, 650);
  form.SetColor(clWhite);

  // Every kind of slide: empty, landscape, portrait, frame only, nothing,
  // marked; slides 3 and 7 selected, 2 focused.
  auto* kinds = Place<TThumbnails>(form, form, 5, 5, 400, 640);
  kinds->SetMax(10);
  kinds->SetFocusLinewidth(2);
  // Sends id modulo 6 down one of six branches: 1 leaves the request unchanged, 2 and 3 show the
  // two pictures, 4 only a frame, 5 nothing, and 0 the landscape with the mark id/6 + 20 (id 6
  // gets 21).
  kinds->OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t& mark, TBitmap*& buffer) {
    switch (id % 6) {
      case 2: how = irpShowSlide; buffer = &landscape; break;
      case 3: how = irpShowSlide; buffer = &portrait; break;
      case 4: how = irpShowFrameOnly; break;
      case 5: how = irpShowNothing; break;
      case 0: how = irpShowSlide; buffer = &landscape; mark = id / 6 + 20; break;
      default: break;
    }
  };
  // Captures the control pointer by value, so the handler does not depend on the loop or local
  // scope.
  kinds->OnSlideRendered = [kinds](TObject*, TCanvas& Canvas, int32_t x, int32_t y, int32_t id) {
    Canvas.Font().SetColor(kinds->SlideSelected(id) ? clWhite : clBlack);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.TextOut(x + 116, y + 118, std::to_string(id));
  };
  kinds->SetSlideSelected(3, true);
  kinds->SetSlideSelected(7, true);

  // The same striped picture, nearest and smoothed.
  for (int32_t i = 0; i < 2; ++i) {
    // Two panels 205 pixels apart; only the second (i = 1) is smoothed.
    auto* smooth = Place<TThumbnails>(form, form, 415 + i * 205, 5, 200, 300);
    smooth->SetMax(2);
    smooth->SetSlideSize(150);
    smooth->SetAntiAlias(i == 1);
    smooth->SetColorBackGnd(0xE0E0E0);
    smooth->OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*& buffer) {
      how = irpShowSlide;
      buffer = &stripes;
    };
  }

  // Small slides, scrolled by half a row, several selected, with marks.
  auto* scrolled = Place<TThumbnails>(form, form, 415, 315, 410, 330);
  scrolled->SetMax(40);
  scrolled->SetSlideSize(60);
  scrolled->SetSlideSelectMode(ssmMultiple);
  scrolled->SetOuterFrameStyle(fsSimple);
  scrolled->SetInnerFrameStyle(fsSimple);
  scrolled->SetFrameStyle(fsEmbossed);
  scrolled->SetColorSelected(0x806040);
  scrolled->SetFirstThumbIdx(8);  // five columns: row 6 and 3/5 of a row
  for (const int32_t s : {9, 12, 13, 14}) scrolled->SetSlideSelected(s, true);
  scrolled->OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t& mark, TBitmap*& buffer) {
    how = irpShowSlide;
    buffer = id % 2 ? &portrait : &landscape;
    // Marks cycle through 0 to 6 with the slide id.
    mark = id % 7;
  };
  form.Show();
  // The focus highlight goes on slide 2, as the comment above describes.
  kinds->HiLite(2);
  form.PaintTo(Picture);
}

// ------------------------------------------------------------ the fixture folder

/// A folder of folders and files with fixed sizes and times, made in the
/// temporary folder and removed with the object.
class TSheetFixture {
public:
  TSheetFixture() {
    std::string pattern = GetTempDir() + "vexa_gallery_XXXXXX";
    // mkdtemp fills in the XXXXXX in place and returns null on failure. In that case FRoot stays
    // empty, no folders are made, and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) FRoot = pattern;
    if (FRoot.empty()) return;
    for (const char* folder : {"Calibration", "data/raw", "Maps", "reports/2024/q1", "reports/2023", ".cache"})
      fs::create_directories(fs::path(FRoot) / folder);
    struct TFile {
      const char* Name;
      uintmax_t Size;
      int64_t Time;
    };
    const TFile files[] = {
        {"measurements.csv", 2480, 1710408360},  {"notes.txt", 312, 1704106800},  {"pressure.png", 48213, 1712052000},
        {"Readme.md", 1200, 1672567200},         {"results.dat", 1325000, 1718790300}, {".profile", 90, 1672567200},
    };
    for (const TFile& f : files) {
      const fs::path path = fs::path(FRoot) / f.Name;
      // Creates an empty file, which resize_file then extends to the listed size. The error_code
      // overload reports a failure instead of throwing.
      std::ofstream(path) << "";
      std::error_code error;
      fs::resize_file(path, f.Size, error);
      SetTime(path, f.Time);
    }
    // The folders' times last: making their contents touched them.
    int64_t time = 1700000000;
    // Each folder's time is one day (86400 s) after the previous one's: Calibration gets
    // 1700000000 + 86400.
    for (const char* folder : {"Calibration", "data", "Maps", "reports", ".cache"}) SetTime(fs::path(FRoot) / folder, time += 86400);
  }
  ~TSheetFixture() {
    std::error_code error;
    if (!FRoot.empty()) fs::remove_all(FRoot, error);
  }
  TSheetFixture(const TSheetFixture&) = delete;
  TSheetFixture& operator=(const TSheetFixture&) = delete;

  const std::string& Root() const { return FRoot; }

private:
  static void SetTime(const fs::path& Path, int64_t Time) {
    // The access time and the modification time get the same value; any failure of utimensat is
    // ignored.
    const timespec times[2] = {{Time, 0}, {Time, 0}};
    ::utimensat(AT_FDCWD, Path.c_str(), times, 0);
  }

  std::string FRoot;
};

TTreeNode* ChildNamed(TTreeNode* Parent, const std::string& Name) {
  // A null Parent yields null, so lookups can be chained on a node that was not found. The first
  // child with that exact text wins.
  for (int32_t i = 0; Parent && i < Parent->Count(); ++i)
    if (Parent->Item(i)->Text() == Name) return Parent->Item(i);
  return nullptr;
}

void FolderTreeSheetPicture(TBitmap& Picture) {
  // The fixed rectangle is dropped, which lets the function match the sheet table's picture-only
  // signature.
  TRect fixed;
  tools::DrawFolderTreeSheet(Picture, fixed);
}

void FileDialogSheetPicture(TBitmap& Picture) {
  TRect fixed;
  tools::DrawFileDialogSheet(Picture, fixed);
}

}  // namespace

namespace vexa::tools {

void DrawFolderTreeSheet(TBitmap& Picture, TRect& Fixed) {
  // The fixture must live until the painting is done, because the tree reads the real folders.
  const TSheetFixture fixture;
  TForm form(nullptr);
  form.SetBounds(0, 0, 330, 420);
  auto* tree = Place<TFolderTree>(form, form, 5, 5, 320, 410);
  form.Show();
  tree->SetFocus();
  tree->SelectPath(fixture.Root());
  // The node selected by SelectPath is the fixture's root folder.
  TTreeNode* root = tree->Selected();
  if (TTreeNode* data = ChildNamed(root, "data")) data->Expand(false);
  TTreeNode* reports = ChildNamed(root, "reports");
  if (reports) reports->Expand(false);
  TTreeNode* q1 = nullptr;
  if (TTreeNode* year = ChildNamed(reports, "2024")) {
    year->Expand(false);
    q1 = ChildNamed(year, "q1");
  }
  // Falls back to the root when the q1 folder was not found.
  tree->SetSelected(q1 ? q1 : root);
  // Fixed stays empty when the root has no children.
  Fixed = TRect{};
  if (root && root->Count() > 0) {
    // From the first child's line down to the last line of the subtree, right
    // of the fixture's own line (which runs on to its next sibling).
    const TRect first = root->GetFirstChild()->DisplayRect(false);
    TTreeNode* last = root;
    while (last->Count() > 0 && last->Expanded()) last = last->GetLastChild();
    const TRect end = last->DisplayRect(false);
    const int32_t left = root->DisplayRect(true).Left;  // the children's buttons start 3 pixels further
    // The rectangles are relative to the tree and are moved into form coordinates with the tree's
    // Left and Top; the width is fixed at 200.
    Fixed = Rect(tree->Left() + left, tree->Top() + first.Top, tree->Left() + left + 200, tree->Top() + end.Bottom);
  }
  form.PaintTo(Picture);
}

void DrawFileDialogSheet(TBitmap& Picture, TRect& Fixed) {
  const TSheetFixture fixture;
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(fixture.Root());
  dialog.SetFileName("measurements.csv");
  dialog.SetFilter("All files|*|Data (*.csv;*.dat)|*.csv;*.dat|Pictures|*.png;*.jpg");
  // The handler runs in place of user input when the dialog is shown modally: it records the file
  // list's rectangle, paints the form, and closes the dialog with mrCancel so Execute returns.
  SetModalHandler([&Picture, &Fixed](TForm& Form) {
    Fixed = TRect{};
    if (auto* list = dynamic_cast<TControl*>(Form.FindComponent("FileList"))) Fixed = list->FormRect();
    Form.PaintTo(Picture);
    Form.SetModalResult(mrCancel);
  });
  dialog.Execute();
  // Clears the handler, so later modal forms are not caught by it.
  SetModalHandler(nullptr);
}

std::span<const TSheet> BrowseSheets() {
  // A static array, so the returned span stays valid after the call; each entry pairs an output
  // file name with its drawing function.
  static const TSheet sheets[] = {{"thumbnails.png", ThumbnailsSheet},
                                  {"foldertree.png", FolderTreeSheetPicture},
                                  {"filedialog.png", FileDialogSheetPicture}};
  return sheets;
}

}  // namespace vexa::tools
