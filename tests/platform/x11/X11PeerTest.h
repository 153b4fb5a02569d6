#pragma once
// The fixture of every test that drives a real X11 window (the backend's own
// tests and the demo's windows): it installs the X11 backend on the test
// display (a private Xvfb unless DISPLAY names one; the tests skip without
// one) and opens a second connection, Peer, as another program would, to
// read the windows' pixels against PaintTo. Include it after the framework's
// headers: it brings Xlib's macros.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Vexa_bitmap.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/x11/Vexa_x11.h"
#include "platform/x11/X11TestServer.h"

// Xlib's macros must come after the framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vexa::testing {

class X11PeerTest : public ::testing::Test {
protected:
  /// Skips the test (fails it under CI=true) when there is no X server;
  /// a fixture that extends SetUp returns at once when IsSkipped().
  void SetUp() override {
    std::string reason;
    DisplayName = TestDisplay(reason);
    if (DisplayName.empty()) VEXA_SKIP_WITHOUT_X(reason);
    if (!X11Backend()) {
      std::string why;
      if (!InstallX11Backend(why, DisplayName)) VEXA_SKIP_WITHOUT_X(why);
    }
    Peer = XOpenDisplay(DisplayName.c_str());
    if (!Peer) VEXA_SKIP_WITHOUT_X("cannot open " + DisplayName);
  }
  void TearDown() override {
    if (Peer) XCloseDisplay(Peer);
    Peer = nullptr;
  }

  Window WindowOf(const TForm& Form) const { return X11Backend()->WindowOf(Form); }

  /// The window's pixels (RGB) in R, form coordinates; empty when unreadable.
  std::vector<uint32_t> WindowPixels(const TForm& Form, const TRect& R) {
    XImage* image = XGetImage(Peer, WindowOf(Form), R.Left, R.Top, static_cast<unsigned>(R.Width()),
                              static_cast<unsigned>(R.Height()), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(R.Width()) * static_cast<size_t>(R.Height()));
    for (int y = 0; y < R.Height(); ++y)
      for (int x = 0; x < R.Width(); ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

  /// PaintTo's pixels (RGB) in R.
  static std::vector<uint32_t> PaintedPixels(TForm& Form, const TRect& R) {
    TBitmap picture;
    Form.PaintTo(picture);
    std::vector<uint32_t> pixels;
    for (int32_t y = R.Top; y < R.Bottom; ++y)
      for (int32_t x = R.Left; x < R.Right; ++x) pixels.push_back(picture.ScanLine(y)[x] & 0xFFFFFF);
    return pixels;
  }

  /// Pixels in which the whole window differs from PaintTo; -1 when it cannot
  /// be read yet. Shot, when given, receives what the window shows.
  int64_t DifferingPixels(TForm& Form, TBitmap* Shot = nullptr) {
    TBitmap expected;
    Form.PaintTo(expected);
    const TRect all = Rect(0, 0, expected.Width(), expected.Height());
    const std::vector<uint32_t> shown = WindowPixels(Form, all);
    if (shown.empty()) return -1;
    if (Shot) Shot->SetSize(expected.Width(), expected.Height());
    int64_t differing = 0;
    size_t i = 0;
    for (int32_t y = 0; y < expected.Height(); ++y) {
      for (int32_t x = 0; x < expected.Width(); ++x, ++i) {
        if (Shot) Shot->ScanLine(y)[x] = 0xFF000000 | shown[i];
        if (shown[i] != (expected.ScanLine(y)[x] & 0xFFFFFF)) ++differing;
      }
    }
    return differing;
  }

  std::string DisplayName;
  Display* Peer = nullptr;
};

}  // namespace vexa::testing
