// The demo's instrument panel in a real window on an X server (a private
// Xvfb unless DISPLAY names one): once its timers stand still, the window
// shows what PaintTo shows, pixel for pixel.

#include "DialsPanel.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"

namespace vexa::testing {
namespace {

using DialsPanelWindow = DemoWindowTest;

TEST_F(DialsPanelWindow, ShowsWhatPaintToShows) {
  TForm form(nullptr);
  demo::TDialsPanel panel = demo::BuildDialsPanel(form);
  form.Show();
  ASSERT_NE(X11Backend()->WindowOf(form), 0u);
  // Let the timers run for a while, then stop them and compare.
  const double start = panel.Meter->Value();
  EXPECT_TRUE(WaitUntil([&] { return panel.Meter->Value() != start && panel.Bar->Value() > 0; }));
  demo::FreezeDialsPanel(panel);
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";
}

}  // namespace
}  // namespace vexa::testing
