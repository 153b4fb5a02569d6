// The demo's Pictures window (PicturesWindow.h).

#include "PicturesWindow.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "controls/Vexa_gradfl.h"
#include "platform/Vexa_filesearch.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_strutils.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_extctrls.h"
#include "platform/ui/Vexa_input.h"

namespace vexa::demo {

namespace {

// Builds a picture browser: a folder tree on the left, a thumbnail grid filling the rest and a
// bottom panel with a status line, folder buttons and Open. A TPictureBrowser, owned by the form,
// keeps the picture files of the folder the tree shows; a folder change in the tree rereads that
// list, and the grid asks the browser for each slide's bitmap on demand, with each file loaded and
// scaled at most once. The handlers capture copies of the TPicturesWindow struct of raw control
// pointers, so they rely on the form owning every control. WriteDemoPictures fills a folder with
// generated pictures in each handled format, plus one file that will not load.
constexpr int32_t kBrokenMark = 5;  // a cross over slides whose file does not load

bool IsPictureName(const std::string& Name) {
  // The extension is lowercased, so .PNG or .Jpg also count; files of any other type are never
  // listed.
  const std::string ext = LowerCase(ExtractFileExt(Name));
  return ext == ".bmp" || ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

/// One picture file of the folder shown and its scaled copy once loaded.
struct TPictureFile {
  std::string Name;
  int64_t Size = 0;
  bool Loaded = false;
  bool Broken = false;
  TBitmap Scaled;
};

/// The files of the folder shown and their scaled copies; owned by the form.
class TPictureBrowser : public TComponent {
public:
  TPictureBrowser(TComponent* AOwner, TPicturesWindow Window) : TComponent(AOwner), FWindow(Window) {}

  /// Reads the picture files of the tree's folder.
  void ReadFolder() {
    FFiles.clear();
    FFolder = FWindow.Tree->Directory();
    std::vector<TFolderEntry> entries;
    // An empty folder name or a non-zero result from ListFolder leaves the list empty.
    if (!FFolder.empty() && ListFolder(FFolder, faReadOnly | faArchive, false, entries) == 0)
      for (const TFolderEntry& e : entries)
        if (IsPictureName(e.Name)) {
          FFiles.push_back(std::make_unique<TPictureFile>());
          FFiles.back()->Name = e.Name;
          FFiles.back()->Size = e.Size;
        }
    TThumbnails& thumbs = *FWindow.Thumbs;
    thumbs.ResetAllSelections();
    // The grid needs at least one slot, so an empty folder still sets Max to 1; that slide has no
    // file, and Request shows nothing for it.
    thumbs.SetMax(std::max<int32_t>(1, static_cast<int32_t>(FFiles.size())));
    // Selections are reset and the view goes back to slide 1, because slide numbers now refer to
    // the new list.
    thumbs.SetFirstThumbIdx(1);
    thumbs.Invalidate();
    SetStatus(std::to_string(FFiles.size()) + " pictures in " + FFolder);
  }

  /// Selects and shows the slide of a file of the folder shown; false when it has none.
  bool ShowFile(const std::string& Name) {
    for (size_t i = 0; i < FFiles.size(); ++i)
      if (FFiles[i]->Name == Name) {
        // Slide numbers are 1-based positions in FFiles.
        const auto slide = static_cast<int32_t>(i) + 1;
        FWindow.Thumbs->ResetAllSelections();
        FWindow.Thumbs->SetSlideSelected(slide, true);
        const int32_t columns = FWindow.Thumbs->NumSlidesHoriz();
        // This rounds down to the first slide of its row: with 4 columns, slide 10 gives 10 − (9 %
        // 4) = 9.
        FWindow.Thumbs->SetFirstThumbIdx(slide - (slide - 1) % columns);  // its row at the top, whole
        SetStatus(Name + ": " + std::to_string(FFiles[i]->Size) + " bytes");
        return true;
      }
    return false;
  }

  // The grid's request for slide Id is answered three ways: nothing when there is no file, a frame
  // with kBrokenMark when the load failed, and otherwise the cached scaled bitmap.
  void Request(int32_t Id, TImageRequestProcessing& How, int32_t& Mark, TBitmap*& Buffer) {
    TPictureFile* file = FileOf(Id);
    if (!file) {
      How = irpShowNothing;
      return;
    }
    Load(*file);
    if (file->Broken) {
      How = irpShowFrameOnly;
      Mark = kBrokenMark;
      return;
    }
    How = irpShowSlide;
    Buffer = &file->Scaled;  // our cached copy: the control never frees it
  }

  void Rendered(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Id) {
    const TPictureFile* file = FileOf(Id);
    if (!file) return;
    TThumbnails& thumbs = *FWindow.Thumbs;
    // extent is the full cell, the slide plus a margin on each side.
    const int32_t extent = thumbs.SlideSize() + 2 * thumbs.SlideMargin();
    // Each round drops four characters and appends "...", so the text shrinks by one character
    // until it fits within the cell less 8 pixels or only 3 characters remain.
    std::string name = file->Name;
    while (name.size() > 3 && Canvas.TextWidth(name) > extent - 8) name = name.substr(0, name.size() - 4) + "...";
    Canvas.Font().SetColor(thumbs.SlideSelected(Id) ? clWhite : clBlack);
    // A clear brush draws the text without a background; the style is set back to solid afterwards
    // for later drawing on the same canvas.
    Canvas.Brush().SetStyle(bsClear);
    // The name is centred horizontally and sits one pixel above the cell's bottom edge.
    Canvas.TextOut(X + (extent - Canvas.TextWidth(name)) / 2, Y + extent - Canvas.TextHeight(name) - 1, name);
    Canvas.Brush().SetStyle(bsSolid);
  }

  void FocusChanged() {
    if (const TPictureFile* file = FileOf(FWindow.Thumbs->FocusedSlide()))
      SetStatus(file->Name + ": " + std::to_string(file->Size) + " bytes");
  }

  void SetStatus(const std::string& Text) { FWindow.Status->SetCaption(Text); }
  const std::string& Folder() const { return FFolder; }

private:
  TPictureFile* FileOf(int32_t Id) const {
    // Ids outside 1 to the list size map to null, which every caller treats as no file.
    return Id >= 1 && static_cast<size_t>(Id) <= FFiles.size() ? FFiles[static_cast<size_t>(Id) - 1].get() : nullptr;
  }

  /// Loads a file once and keeps a copy scaled to the slide (smoothed).
  void Load(TPictureFile& File) {
    // Loaded is set before trying, so a file that throws is marked Broken and is never tried
    // again.
    if (File.Loaded) return;
    File.Loaded = true;
    try {
      TBitmap full;
      LoadPictureFromFile(FFolder + File.Name, full);
      const int32_t size = FWindow.Thumbs->SlideSize();
      // scale never exceeds 1, so small pictures are not enlarged; for example, 1100 × 550 with
      // slide size 110 gives 0.1 and a 110 × 55 copy.
      const double scale = std::min(1.0, static_cast<double>(size) / std::max(full.Width(), full.Height()));
      // Truncation can reach 0 for a very thin picture; the max keeps each side at least 1 pixel.
      const int32_t w = std::max(1, TruncToInt32(full.Width() * scale));
      const int32_t h = std::max(1, TruncToInt32(full.Height() * scale));
      File.Scaled.SetSize(w, h);
      File.Scaled.Canvas().SetStretchMode(smHalftone);
      File.Scaled.Canvas().StretchDraw(Rect(0, 0, w, h), full);
    } catch (const std::exception&) {
      File.Broken = true;
    }
  }

  TPicturesWindow FWindow;
  std::string FFolder;
  std::vector<std::unique_ptr<TPictureFile>> FFiles;
};

/// Asks for a picture and shows it: its folder in the tree, its slide selected.
void OpenPicture(TPicturesWindow& Window, TPictureBrowser& Browser) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle("Open picture");
  dialog.SetFilter("Pictures (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All files|*");
  dialog.SetInitialDir(Window.Tree->Directory());
  // The dialog starts in the tree's folder and accepts only an existing file.
  dialog.SetOptions(dialog.Options() | OpenOptionBit(ofFileMustExist));
  if (!dialog.Execute()) return;
  const std::string folder = ExtractFilePath(dialog.FileName());
  // If the tree cannot select the file's folder, the status line reports it and nothing else
  // changes.
  if (!Window.Tree->SelectPath(folder)) {
    Browser.SetStatus("The folder of " + dialog.FileName() + " is not shown in the tree");
    return;
  }
  // The list is reread only when the browser still holds another folder, so a reread already
  // triggered by SelectPath is not repeated.
  if (Browser.Folder() != Window.Tree->Directory()) Browser.ReadFolder();
  if (!Browser.ShowFile(ExtractFileName(dialog.FileName())))
    Browser.SetStatus(ExtractFileName(dialog.FileName()) + " is no picture of this folder");
}

template <typename T>
T* Add(TWinControl& Parent, TComponent& Owner, const std::string& Name) {
  // Owner and parent differ: controls on the bottom panel are parented to the panel but owned by
  // the form, which frees them.
  auto* control = new T(&Owner);
  control->SetName(Name);
  control->SetParent(&Parent);
  return control;
}

void DrawGradientPicture(TBitmap& Picture, int32_t W, int32_t H, TColor First, TColor Last, TGradType Type) {
  TGradFill fill(nullptr);
  fill.SetBounds(0, 0, W, H);
  fill.SetColorFirst(First);
  fill.SetColorLast(Last);
  fill.SetFillType(Type);
  fill.SetNrColors(32);
  fill.DrawGradient(Picture);
}

void DrawPortrait(TBitmap& Picture) {
  Picture.SetSize(300, 480);
  TCanvas& c = Picture.Canvas();
  c.Brush().SetColor(0xE8D8C8);
  c.FillRect(Rect(0, 0, 300, 480));
  for (int32_t i = 0; i < 8; ++i) {
    c.Pen().SetColor(clBlack);
    // Each of the 8 ellipses shifts from blue towards red, from RGB(0, 120, 250) at i = 0 to
    // RGB(210, 120, 40) at i = 7, and is 10 pixels narrower and 55 lower than the one before.
    c.Brush().SetColor(RGB(static_cast<uint8_t>(30 * i), 120, static_cast<uint8_t>(250 - 30 * i)));
    c.Ellipse(60 + i * 5, 20 + i * 55, 240 - i * 5, 80 + i * 55);
  }
}

}  // namespace

std::string DemoPicturesFolder() { return GetTempDir() + "vexa_demo_pictures/"; }

bool WriteDemoPictures(const std::string& Folder, const TBitmap& Panel) {
  const std::string dir = IncludeTrailingPathDelimiter(Folder);
  // ForceDirectories makes the folder and its "more" subfolder in one call; if that fails, nothing
  // is written.
  if (!ForceDirectories(dir + "more")) return false;
  try {
    TPNGImage png;
    png.Assign(Panel);
    png.SaveToFile(dir + "panel.png");
    const struct {
      const char* Name;
      TColor First, Last;
      TGradType Type;
    } gradients[] = {{"gradient_dawn.bmp", 0x402000, 0x60C0FF, gtHoriz},
                     {"gradient_sea.png", 0x500000, 0xF0E060, gtVert},
                     {"gradient_glow.bmp", 0x000060, 0x00E0FF, gtMidBandHoriz},
                     {"gradient_moss.png", 0x104010, 0xA0F0C0, gtMidBandVert}};
    for (const auto& g : gradients) {
      TBitmap picture;
      DrawGradientPicture(picture, 320, 200, g.First, g.Last, g.Type);
      // The extension chooses the writer: PNG names go through TPNGImage and the others are saved
      // as bitmaps.
      if (LowerCase(ExtractFileExt(g.Name)) == ".png") {
        TPNGImage image;
        image.Assign(picture);
        image.SaveToFile(dir + g.Name);
      } else {
        picture.SaveToFile(dir + g.Name);
      }
    }
    TBitmap portrait;
    DrawPortrait(portrait);
    TJPEGImage jpeg;
    jpeg.Assign(portrait);
    jpeg.SaveToFile(dir + "portrait.jpg");
    TBitmap landscape;
    DrawGradientPicture(landscape, 400, 160, 0x206020, 0xF0D090, gtHoriz);
    TPNGImage more;
    more.Assign(landscape);
    more.SaveToFile(dir + "more/landscape.png");
  } catch (const std::exception&) {
    // An exception from any drawing or saving fails the whole call, though files written before it
    // remain.
    return false;
  }
  // Written outside the try: a PNG signature followed by plain text, so the file has a picture
  // extension but no valid PNG content.
  std::ofstream broken(dir + "broken.png", std::ios::binary);
  broken << "\x89PNG\r\n\x1a\n but nothing after the signature";
  // The result reports whether the stream is still good after the write.
  return static_cast<bool>(broken);
}

TPicturesWindow BuildPicturesWindow(TForm& Form, const std::string& Folder) {
  TPicturesWindow w;
  Form.SetBounds(100, 60, 760, 520);
  Form.SetCaption("Vexa pictures");
  // KeyPreview lets the form's OnKeyDown see keys first, which the Ctrl+O shortcut below relies
  // on.
  Form.SetKeyPreview(true);

  auto* bottom = new TPanel(&Form);
  bottom->SetParent(&Form);
  bottom->SetBevelOuter(bvNone);
  bottom->SetShowCaption(false);
  bottom->SetHeight(64);
  bottom->SetAlign(alBottom);

  w.Tree = Add<TFolderTree>(Form, Form, "Tree");
  w.Tree->SetWidth(230);
  w.Tree->SetAlign(alLeft);
  w.Thumbs = Add<TThumbnails>(Form, Form, "Thumbs");
  w.Thumbs->SetAlign(alClient);
  w.Thumbs->SetSlideSize(110);
  w.Thumbs->SetSlideSelectMode(ssmMultiple);

  w.Status = Add<TLabel>(*bottom, Form, "Status");
  w.Status->SetAutoSize(false);
  w.Status->SetBounds(8, 40, 740, 17);
  w.FolderName = Add<TEdit>(*bottom, Form, "FolderName");
  w.FolderName->SetBounds(8, 8, 160, 24);
  w.FolderName->SetText("new folder");
  w.MakeFolder = Add<TButton>(*bottom, Form, "MakeFolder");
  w.MakeFolder->SetBounds(176, 8, 100, 25);
  w.MakeFolder->SetCaption("Make folder");
  w.RemoveFolder = Add<TButton>(*bottom, Form, "RemoveFolder");
  w.RemoveFolder->SetBounds(284, 8, 110, 25);
  w.RemoveFolder->SetCaption("Remove folder");
  w.Open = Add<TButton>(*bottom, Form, "Open");
  w.Open->SetBounds(650, 8, 100, 25);
  w.Open->SetCaption("Open...");

  // The browser gets its copy of w only after every control exists, so all of its pointers are
  // set.
  auto* browser = new TPictureBrowser(&Form, w);
  // window is a second copy for the lambdas to capture by value; w itself is returned.
  TPicturesWindow window = w;
  w.Tree->OnDirChanged = [browser](TObject*) { browser->ReadFolder(); };
  w.Thumbs->OnImageRequest = [browser](TObject*, int32_t Id, TImageRequestProcessing& How, int32_t& Mark,
                                       TBitmap*& Buffer) { browser->Request(Id, How, Mark, Buffer); };
  w.Thumbs->OnSlideRendered = [browser](TObject*, TCanvas& Canvas, int32_t X, int32_t Y, int32_t Id) {
    browser->Rendered(Canvas, X, Y, Id);
  };
  w.Thumbs->OnFocusChange = [browser](TObject*) { browser->FocusChanged(); };
  // The wheel over the thumbnails scrolls them, also while the tree has the focus.
  w.Tree->OnMouseWheel = [window](TObject*, TShiftState, int32_t Delta, TPoint, bool& Handled) {
    const TPoint p = window.Thumbs->ScreenToClient(CursorPos());
    // The wheel is handled only while the cursor is over the grid; otherwise Handled keeps its
    // value.
    if (p.X < 0 || p.Y < 0 || p.X >= window.Thumbs->Width() || p.Y >= window.Thumbs->Height()) return;
    // One notch of 120 scrolls one row, and a positive Delta moves toward earlier slides; Delta
    // −240 with 5 slides per row advances the first slide by 10.
    const double rows = -static_cast<double>(Delta) / 120.0;
    window.Thumbs->SetFirstThumbIdx(window.Thumbs->FirstThumbIdx() + rows * window.Thumbs->NumSlidesHoriz());
    Handled = true;
  };
  w.MakeFolder->OnClick = [window, browser](TObject*) {
    if (!window.Tree->MakeSubFolder(window.FolderName->Text()))
      browser->SetStatus("Cannot make the folder \"" + window.FolderName->Text() + "\" here");
  };
  w.RemoveFolder->OnClick = [window, browser](TObject*) {
    if (!window.Tree->RemoveSelectedFolder()) browser->SetStatus("Only an empty folder can be removed");
  };
  w.Open->OnClick = [window, browser](TObject*) {
    // OpenPicture takes a non-const reference, while a lambda's by-value captures are const, hence
    // the copy.
    TPicturesWindow copy = window;
    OpenPicture(copy, *browser);
  };
  Form.OnKeyDown = [window](TObject*, uint16_t& Key, TShiftState Shift) {
    // Only Ctrl alone with O counts; Key is cleared so the key is not processed further.
    if (Key != 'O' || Shift != ShiftBit(ssCtrl)) return;
    Key = 0;
    window.Open->Click();
  };
  // shown restricts the folder selection to the first OnShow, not later reshowings.
  auto shown = std::make_shared<bool>(false);
  Form.OnShow = [window, Folder, shown](TObject*) {
    if (*shown) return;
    *shown = true;
    window.Tree->SelectPath(Folder);  // after the tree's window reset it to the root
  };
  return w;
}

}  // namespace vexa::demo
