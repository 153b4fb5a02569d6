#pragma once
// What the tests of the demo's windows share: a fixture that installs the
// X11 backend on the test display (a private Xvfb unless DISPLAY names one;
// the tests skip without one) and opens a second connection to drive and
// read the windows: their pixels against PaintTo, clicks and keys sent with
// XSendEvent. Include it after the framework's headers: it brings Xlib's macros.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Vexa_forms.h"
#include "platform/x11/Vexa_x11.h"
#include "platform/x11/X11TestServer.h"

// Xlib's macros must come after the framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vexa::testing {

class DemoWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    const std::string& display = TestDisplay(reason);
    if (display.empty()) VEXA_SKIP_WITHOUT_X(reason);
    if (!X11Backend()) {
      std::string why;
      if (!InstallX11Backend(why, display)) VEXA_SKIP_WITHOUT_X(why);
    }
    Peer = XOpenDisplay(display.c_str());
    if (!Peer) VEXA_SKIP_WITHOUT_X("cannot open " + display);
  }
  void TearDown() override {
    if (Peer) XCloseDisplay(Peer);
  }

  /// The window's pixels (RGB) in R, form coordinates; empty when unreadable.
  std::vector<uint32_t> WindowPixels(TForm& Form, const TRect& R) {
    XImage* image = XGetImage(Peer, X11Backend()->WindowOf(Form), R.Left, R.Top, static_cast<unsigned>(R.Width()),
                              static_cast<unsigned>(R.Height()), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels;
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

  /// Pixels in which the whole window differs from PaintTo; -1 when it cannot be read.
  int64_t DifferingPixels(TForm& Form) {
    const TRect all = Rect(0, 0, Form.Width(), Form.Height());
    const std::vector<uint32_t> shown = WindowPixels(Form, all);
    if (shown.empty()) return -1;
    const std::vector<uint32_t> painted = PaintedPixels(Form, all);
    int64_t differing = 0;
    for (size_t i = 0; i < shown.size() && i < painted.size(); ++i) differing += shown[i] != painted[i];
    return differing;
  }

  /// A click (left unless another button is named) at a point of the window.
  void SendClick(Window W, int X, int Y, unsigned Button = Button1) {
    for (const int type : {ButtonPress, ButtonRelease}) {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.window = W;
      e.xbutton.root = DefaultRootWindow(Peer);
      e.xbutton.x = X;
      e.xbutton.y = Y;
      e.xbutton.button = Button;
      e.xbutton.state = type == ButtonPress ? 0 : (Button == Button3 ? Button3Mask : Button1Mask);
      e.xbutton.same_screen = True;
      XSendEvent(Peer, W, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(Peer);
  }

  /// A key pressed and released in the window.
  void SendKey(Window W, KeySym Sym) {
    XEvent e{};
    e.xkey.window = W;
    e.xkey.root = DefaultRootWindow(Peer);
    e.xkey.keycode = XKeysymToKeycode(Peer, Sym);
    e.xkey.same_screen = True;
    e.xkey.type = KeyPress;
    XSendEvent(Peer, W, True, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    XSendEvent(Peer, W, True, KeyReleaseMask, &e);
    XFlush(Peer);
  }

  Display* Peer = nullptr;
};

}  // namespace vexa::testing
