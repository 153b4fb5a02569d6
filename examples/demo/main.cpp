// Vexa demo: a short tour of the library — components, number text, scalar
// math, vectors with statistics, matrices with linear algebra, an image
// written from an integer array, and the instrument panel of the controls
// with the windows "Calendar and selectors" and "Data table" beside it and
// its Pictures window (a folder tree and thumbnails, opened by the panel's
// "Pictures..." button): in windows when an X display is there (closing the
// panel ends the demo), else painted headless into vexa_demo_panel.png,
// vexa_demo_selectors.png, vexa_demo_table.png and vexa_demo_pictures.png.
#include <cstdio>
#include <string>

#include "DialsPanel.h"
#include "SelectorsPanel.h"
#include "TablePanel.h"
#include "PicturesWindow.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/x11/Vexa_x11.h"

#include "arrays/Vexa_openarrays.h"
#include "foundation/Vexa_math1.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_random.h"

using namespace vexa;

namespace {

void ShowVector() {
  TVector v(nullptr);
  v.Resize(1000);
  SetRandSeed(42);
  v.FillRandomGauss(10.0, 2.0);
  double mean = 0, variance = 0, q1 = 0, median = 0, q3 = 0;
  v.MeanVar(0, 0, mean, variance);
  v.Quartiles(0, 0, q1, median, q3);
  std::printf("1000 Gaussian draws (mean 10, sd 2): mean %s, variance %s, quartiles %s %s %s\n",
              FormatReal(mean, 1, 3).c_str(), FormatReal(variance, 1, 3).c_str(),
              FormatReal(q1, 1, 3).c_str(), FormatReal(median, 1, 3).c_str(),
              FormatReal(q3, 1, 3).c_str());
}

void ShowMatrix() {
  TComponent form(nullptr);  // owns the matrices below and frees them
  auto* a = new TMatrix(&form);
  a->SetName("A");
  a->Resize(3, 3);
  const double cells[3][3] = {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}};  // [column][row]
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) a->SetElem(c + 1, r + 1, cells[c][r]);
  auto* inverse = new TMatrix(&form);
  inverse->Assign(*a);
  std::printf("det(A) = %s\n", FormatReal(a->Determinant(), 1, 6).c_str());
  if (inverse->Invert()) {
    auto* product = new TMatrix(&form);
    a->Multiply(inverse, product);
    std::printf("A * inverse(A) has trace %s (3 expected)\n", FormatReal(product->Trace(), 1, 12).c_str());
  }
}

void ShowImage() {
  // A 3 x 2 colour map, each cell drawn as a 10 x 10 pixel square.
  const TInt2DArray colours = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}, {0x000000, 0x00FFFF}};
  const std::string file = "vexa_demo.png";
  const int32_t code = SaveArrayAsImg(file, colours, 10);
  std::printf("SaveArrayAsImg(\"%s\") returned %d\n", file.c_str(), code);
}

/// The "Data table" window without a display: a column marked A, the mean
/// shown, the window painted into vexa_demo_table.png.
void ShowTableHeadless() {
  TForm form(nullptr);
  demo::TTablePanel table = demo::BuildTablePanel(form);
  form.Show();
  table.Editor->SetSelection({2, 1, 2, 1});
  for (int32_t r = 1; r <= table.Editor->NrOfRows(); ++r) table.Editor->SetElemMarkedA(2, r, true);
  std::printf("data table: %d rows, mean temperature of the cells marked A %s\n", table.Editor->NrOfRows(),
              table.MeanA->FormattedText().c_str());
  TBitmap picture;
  form.PaintTo(picture);
  TPNGImage png;
  png.Assign(picture);
  png.SaveToFile("vexa_demo_table.png");
  std::printf("wrote vexa_demo_table.png (%d x %d)\n", picture.Width(), picture.Height());
}

void ShowPanel() {
  std::string why;
  if (InstallX11Backend(why)) {
    TForm form(nullptr);
    demo::BuildDialsPanel(form);
    TForm selectors(nullptr);
    demo::BuildSelectorsPanel(selectors);
    TForm table(nullptr);
    demo::BuildTablePanel(table);
    Application().SetMainForm(&form);
    std::printf("Instrument panel, \"Calendar and selectors\" and \"Data table\" in windows (\"Pictures...\" on the panel opens the Pictures window); close the panel to end the demo.\n");
    selectors.Show();
    table.Show();
    Application().Run();
    return;
  }
  std::printf("No window (%s): the instrument panel painted headless.\n", why.c_str());
  TForm form(nullptr);
  demo::TDialsPanel panel = demo::BuildDialsPanel(form);
  form.Show();
  TestClock().Advance(3000);  // three seconds of the panel's timers
  demo::FreezeDialsPanel(panel);
  std::printf("after 3 s: meter %s (high lamp %s), bar %s, clock \"%s\"\n",
              FormatReal(panel.Meter->Value(), 1, 2).c_str(), panel.Meter->OverflowLit() ? "lit" : "dark",
              FormatReal(panel.Bar->Value(), 1, 0).c_str(), panel.Clock->Caption().c_str());
  TBitmap picture;
  form.PaintTo(picture);
  TPNGImage png;
  png.Assign(picture);
  png.SaveToFile("vexa_demo_panel.png");
  std::printf("wrote vexa_demo_panel.png (%d x %d)\n", picture.Width(), picture.Height());
  TForm selectors(nullptr);
  const demo::TSelectorsPanel chosen = demo::BuildSelectorsPanel(selectors);
  selectors.Show();
  selectors.PaintTo(picture);
  png.Assign(picture);
  png.SaveToFile("vexa_demo_selectors.png");
  std::printf("calendar: \"%s\"; wrote vexa_demo_selectors.png (%d x %d)\n", chosen.DateLabel->Caption().c_str(),
              picture.Width(), picture.Height());
  ShowTableHeadless();

  // The Pictures window (the panel's "Pictures..." button opens it), the
  // panel among its pictures.
  form.PaintTo(picture);
  const std::string folder = demo::DemoPicturesFolder();
  if (!demo::WriteDemoPictures(folder, picture)) std::printf("cannot write the pictures into %s\n", folder.c_str());
  TForm browser(nullptr);
  const demo::TPicturesWindow window = demo::BuildPicturesWindow(browser, folder);
  browser.Show();
  std::printf("Pictures window: %s, %d slides\n", window.Tree->Directory().c_str(), window.Thumbs->Max());
  TBitmap shot;
  browser.PaintTo(shot);
  png.Assign(shot);
  png.SaveToFile("vexa_demo_pictures.png");
  std::printf("wrote vexa_demo_pictures.png (%d x %d)\n", shot.Width(), shot.Height());
}

}  // namespace

int main() {
  std::printf("Vexa demo\n");
  std::printf("FormatReal(pi, 12, 5) = \"%s\"; Round125(347) = %g; IsPrime(46337) = %s\n",
              FormatReal(3.14159265358979, 12, 5).c_str(), Round125(347.0),
              IsPrime(46337) ? "true" : "false");
  ShowVector();
  ShowMatrix();
  ShowImage();
  ShowPanel();
  return 0;
}
