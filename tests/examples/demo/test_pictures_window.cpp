// The demo's Pictures window: headless, a person's steps (hovering, the
// wheel, folders made and removed, Open... with the file dialog); on an X
// server, the window shows what PaintTo shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DialsPanel.h"
#include "PicturesWindow.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_headless.h"
#include "support/TempDir.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"

#undef Status  // Xlib's; the window has a status line

namespace vexa {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

template <typename T = TControl>
T& Named(TForm& Form, const std::string& Name) {
  auto* control = dynamic_cast<T*>(Form.FindComponent(Name));
  if (!control) throw EComponentError("no control " + Name);
  return *control;
}

/// Writes the demo's pictures with a 40 x 30 picture standing in for the panel.
bool WritePictures(const std::string& Folder) {
  TBitmap panel;
  panel.SetSize(40, 30);
  panel.Canvas().Brush().SetColor(clTeal);
  panel.Canvas().FillRect(Rect(0, 0, 40, 30));
  return demo::WriteDemoPictures(Folder, panel);
}

class PicturesWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HeadlessBackend()) GTEST_SKIP() << "another test of this program installed the X11 backend";
    Folder = FDir.Path().string() + "/";
    ASSERT_TRUE(WritePictures(Folder));
    Window = demo::BuildPicturesWindow(Form, Folder);
    Form.Show();
  }
  void TearDown() override { SetModalHandler(nullptr); }

  TempDir FDir;
  std::string Folder;
  TForm Form{nullptr};
  demo::TPicturesWindow Window;
};

TEST_F(PicturesWindowTest, ShowsThePicturesOfTheFolder) {
  EXPECT_EQ(Window.Tree->Directory(), Folder);
  // broken.png, four gradients, panel.png, portrait.jpg: ordered by name.
  EXPECT_EQ(Window.Thumbs->Max(), 7);
  TInputSimulator sim;
  int32_t x = 0, y = 0;
  Window.Thumbs->CalcSlidePos(1, x, y);
  sim.MoveTo(*Window.Thumbs, x + 40, y + 40);
  EXPECT_EQ(Window.Thumbs->FocusedSlide(), 1);
  EXPECT_EQ(Window.Status->Caption(), "broken.png: " + std::to_string(fs::file_size(Folder + "broken.png")) + " bytes");
  Window.Thumbs->CalcSlidePos(7, x, y);
  sim.MoveTo(*Window.Thumbs, x + 40, y + 40);
  EXPECT_EQ(Window.Status->Caption(), "portrait.jpg: " + std::to_string(fs::file_size(Folder + "portrait.jpg")) + " bytes");
  // The wheel scrolls the thumbnails, also while the tree has the focus.
  Window.Tree->SetFocus();
  sim.Wheel(-120);
  EXPECT_EQ(Window.Thumbs->FirstThumbIdx(), 1.0 + Window.Thumbs->NumSlidesHoriz());
  TBitmap picture;
  Form.PaintTo(picture);
  EXPECT_EQ(picture.Width(), 760);
}

TEST_F(PicturesWindowTest, MakesAndRemovesFolders) {
  TInputSimulator sim;
  Window.FolderName->SetText("fresh/inner");
  sim.ClickControl(*Window.MakeFolder);
  EXPECT_EQ(Window.Tree->Directory(), Folder + "fresh/inner/");
  EXPECT_TRUE(fs::is_directory(Folder + "fresh/inner"));
  sim.ClickControl(*Window.RemoveFolder);
  EXPECT_EQ(Window.Tree->Directory(), Folder + "fresh/");
  EXPECT_FALSE(fs::exists(Folder + "fresh/inner"));
  Window.FolderName->SetText("../outside");
  sim.ClickControl(*Window.MakeFolder);
  EXPECT_EQ(Window.Status->Caption(), "Cannot make the folder \"../outside\" here");
  Window.Tree->SelectPath(Folder);
  sim.ClickControl(*Window.RemoveFolder);  // holds files
  EXPECT_EQ(Window.Status->Caption(), "Only an empty folder can be removed");
  EXPECT_EQ(Window.Tree->Directory(), Folder);
}

TEST_F(PicturesWindowTest, OpenShowsTheChosenPicture) {
  std::string title;
  // Open...: the dialog starts in the folder shown; a double click on
  // portrait.jpg (the last row: folder "more", then six files) accepts it.
  SetModalHandler([&title](TForm& Dialog) {
    title = Dialog.Caption();
    auto& list = Named<TCustomGrid>(Dialog, "FileList");
    TInputSimulator sim;
    const TRect row = list.CellRect(0, list.RowCount() - 1);
    sim.MoveTo(list, row.Left + 30, row.Top + 5);
    sim.DoubleClick();
  });
  TInputSimulator sim;
  sim.ClickControl(*Window.Open);
  EXPECT_EQ(title, "Open picture");
  EXPECT_EQ(Window.Tree->Directory(), Folder);
  EXPECT_TRUE(Window.Thumbs->SlideSelected(7));
  EXPECT_EQ(Window.Thumbs->NumSlidesSelected(), 1);
  int32_t x = 0, y = 0;
  Window.Thumbs->CalcSlidePos(7, x, y);
  EXPECT_EQ(Window.Thumbs->CalcSlideIndex(x + 40, y + 40), 7);  // shown
  EXPECT_EQ(Window.Status->Caption(),
            "portrait.jpg: " + std::to_string(fs::file_size(Folder + "portrait.jpg")) + " bytes");

  // Ctrl+O: into the folder "more" (the first row), then its only picture.
  SetModalHandler([](TForm& Dialog) {
    auto& list = Named<TCustomGrid>(Dialog, "FileList");
    TInputSimulator sim;
    const TRect first = list.CellRect(0, 1);
    sim.MoveTo(list, first.Left + 30, first.Top + 5);
    sim.DoubleClick();
    TestClock().Advance(600);
    sim.MoveTo(list, first.Left + 30, first.Top + 5);
    sim.DoubleClick();
  });
  sim.SetModifiers(ShiftBit(ssCtrl));
  sim.PressKey('O');
  sim.SetModifiers(0);
  EXPECT_EQ(Window.Tree->Directory(), Folder + "more/");
  EXPECT_EQ(Window.Thumbs->Max(), 1);
  EXPECT_TRUE(Window.Thumbs->SlideSelected(1));
  EXPECT_EQ(Window.Status->Caption(),
            "landscape.png: " + std::to_string(fs::file_size(Folder + "more/landscape.png")) + " bytes");
}

TEST(DialsPanelPictures, TheButtonOpensThePicturesWindow) {
  if (!HeadlessBackend()) GTEST_SKIP() << "another test of this program installed the X11 backend";
  TForm form(nullptr);
  demo::TDialsPanel panel = demo::BuildDialsPanel(form);
  form.Show();
  demo::FreezeDialsPanel(panel);
  TInputSimulator sim;
  sim.ClickControl(*panel.Pictures);
  auto* window = dynamic_cast<TForm*>(form.FindComponent("PicturesForm"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(fs::exists(demo::DemoPicturesFolder() + "panel.png"));
}

using PicturesWindowOnX = testing::DemoWindowTest;

TEST_F(PicturesWindowOnX, ShowsWhatPaintToShows) {
  TempDir dir;
  const std::string folder = dir.Path().string() + "/";
  ASSERT_TRUE(WritePictures(folder));
  TForm form(nullptr);
  const demo::TPicturesWindow window = demo::BuildPicturesWindow(form, folder);
  form.Show();
  ASSERT_NE(X11Backend()->WindowOf(form), 0u);
  EXPECT_EQ(window.Thumbs->Max(), 7);
  EXPECT_TRUE(testing::WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";
}

}  // namespace
}  // namespace vexa
