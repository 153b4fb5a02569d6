// The demo's instrument panel in a real window on an X server (a private
// Xvfb unless DISPLAY names one): once its timers stand still, the window
// shows what PaintTo shows, pixel for pixel.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "DialsPanel.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/x11/Vexa_x11.h"
#include "platform/x11/X11TestServer.h"

// Xlib's macros must come after the framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vexa {
namespace {

using namespace std::chrono_literals;

using testing::WaitUntil;

/// Pixels in which the window differs from PaintTo; -1 when it cannot be read.
int64_t DifferingPixels(Display* Peer, TForm& Form) {
  TBitmap expected;
  Form.PaintTo(expected);
  XImage* image = XGetImage(Peer, X11Backend()->WindowOf(Form), 0, 0, static_cast<unsigned>(expected.Width()),
                            static_cast<unsigned>(expected.Height()), AllPlanes, ZPixmap);
  if (!image) return -1;
  int64_t differing = 0;
  for (int32_t y = 0; y < expected.Height(); ++y)
    for (int32_t x = 0; x < expected.Width(); ++x)
      differing += (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF) != (expected.ScanLine(y)[x] & 0xFFFFFF);
  XDestroyImage(image);
  return differing;
}

TEST(DialsPanelWindow, ShowsWhatPaintToShows) {
  std::string reason;
  const std::string& display = testing::TestDisplay(reason);
  if (display.empty()) VEXA_SKIP_WITHOUT_X(reason);
  if (!X11Backend()) {
    std::string why;
    if (!InstallX11Backend(why, display)) VEXA_SKIP_WITHOUT_X(why);
  }
  Display* peer = XOpenDisplay(display.c_str());
  if (!peer) VEXA_SKIP_WITHOUT_X("cannot open " + display);
  {
    TForm form(nullptr);
    demo::TDialsPanel panel = demo::BuildDialsPanel(form);
    form.Show();
    ASSERT_NE(X11Backend()->WindowOf(form), 0u);
    // Let the timers run for a while, then stop them and compare.
    const double start = panel.Meter->Value();
    EXPECT_TRUE(WaitUntil([&] { return panel.Meter->Value() != start && panel.Bar->Value() > 0; }));
    demo::FreezeDialsPanel(panel);
    EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(peer, form) == 0; }))
        << DifferingPixels(peer, form) << " pixels of the window differ from PaintTo";
  }
  XCloseDisplay(peer);
}

}  // namespace
}  // namespace vexa
