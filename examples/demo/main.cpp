// Vexa demo: a console tour of the library (number text, vectors, matrices,
// an image, a data table with a contingency table and a chi-square test, a
// t-test, a curve fit, an FFT, k-means, the memory-based learner, UTM and the
// geographic database: NumericsTour.cpp), then the instrument panel of the
// controls with the windows "Calendar and selectors" and "Data table" beside
// it and its Pictures window (a folder tree and thumbnails, opened by the
// panel's "Pictures..." button) and its report list window (its "Report
// list..." button): in windows when an X display is there (closing the
// panel ends the demo), else painted headless into vexa_demo_panel.png,
// vexa_demo_selectors.png, vexa_demo_table.png, vexa_demo_pictures.png and
// vexa_demo_report.png; the map window (MapWindow.h) beside them, headless
// after a scripted pan and zoom into vexa_demo_map.png.
#include <cstdio>
#include <string>

#include "DialsPanel.h"
#include "MapWindow.h"
#include "NumericsTour.h"
#include "ReportPage.h"
#include "SelectorsPanel.h"
#include "TablePanel.h"
#include "PicturesWindow.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_version.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "platform/ui/Vexa_headless.h"
#include "platform/x11/Vexa_x11.h"

using namespace vexa;

namespace {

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

/// The map window without a display: a pan and a zoom window done with the
/// input simulator, the window painted into vexa_demo_map.png.
void ShowMapHeadless() {
  TForm form(nullptr);
  const demo::TMapWindow window = demo::BuildMapWindow(form);
  form.Show();
  TInputSimulator input;
  input.MoveTo(*window.Map, 400, 200);
  input.ButtonDown();
  input.MoveTo(*window.Map, 300, 150);
  input.ButtonUp();
  window.ZoomWindow->Click();
  input.MoveTo(*window.Map, 200, 100);
  input.ButtonDown();
  input.MoveTo(*window.Map, 440, 260);
  input.ButtonUp();
  std::printf("map: magnification %s, %s\n", FormatReal(window.Map->Magnification(), 1, 3).c_str(),
              window.Position->Caption().c_str());
  TBitmap shot;
  form.PaintTo(shot);
  TPNGImage png;
  png.Assign(shot);
  png.SaveToFile("vexa_demo_map.png");
  std::printf("wrote vexa_demo_map.png (%d x %d)\n", shot.Width(), shot.Height());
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
    TForm map(nullptr);
    demo::BuildMapWindow(map);
    Application().SetMainForm(&form);
    std::printf("Instrument panel, \"Calendar and selectors\", \"Data table\" and \"Map\" in windows (\"Pictures...\" on the panel opens the Pictures window); close the panel to end the demo.\n");
    selectors.Show();
    table.Show();
    map.Show();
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
  TForm report(nullptr);
  const demo::TReportPage page = demo::BuildReportPage(report);
  report.Show();
  page.View->Sort(4, -1, false);
  page.View->SetSelectedRows({2, 3, 5});
  report.PaintTo(shot);
  png.Assign(shot);
  png.SaveToFile("vexa_demo_report.png");
  std::printf("report: %s; wrote vexa_demo_report.png (%d x %d)\n", page.Status->Caption().c_str(), shot.Width(),
              shot.Height());
  ShowMapHeadless();
}

}  // namespace

int main() {
  std::printf("Vexa demo (library %s)\n", VersionString());
  std::string tour;
  demo::RunNumericsTour(".", tour);
  std::fputs(tour.c_str(), stdout);
  ShowPanel();
  return 0;
}
