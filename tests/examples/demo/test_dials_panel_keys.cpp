// Keys typed on the X server into the demo panel's numeric field: a click
// focuses the field, key presses sent to the real window edit it, the value
// and the meter's upper limit follow, and the window shows the new text
// (what PaintTo shows, and no longer what it showed before).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DialsPanel.h"
#include "platform/ui/Vexa_forms.h"
#include "platform/x11/Vexa_x11.h"
#include "platform/x11/X11TestServer.h"

// Xlib's macros must come after the framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vexa {
namespace {

using testing::WaitUntil;

class DialsPanelKeys : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    const std::string& display = testing::TestDisplay(reason);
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

  void SendClick(Window W, int X, int Y) {
    for (const int type : {ButtonPress, ButtonRelease}) {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.window = W;
      e.xbutton.root = DefaultRootWindow(Peer);
      e.xbutton.x = X;
      e.xbutton.y = Y;
      e.xbutton.button = Button1;
      e.xbutton.state = type == ButtonPress ? 0 : Button1Mask;
      e.xbutton.same_screen = True;
      XSendEvent(Peer, W, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(Peer);
  }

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

TEST_F(DialsPanelKeys, TypedKeysEditTheFieldAndTheWindowShowsIt) {
  TForm form(nullptr);
  demo::TDialsPanel panel = demo::BuildDialsPanel(form);
  demo::FreezeDialsPanel(panel);
  form.Show();
  const Window w = X11Backend()->WindowOf(form);
  ASSERT_NE(w, 0u);
  TNumIO2& field = *panel.Threshold;
  const double start = field.Value();
  const TRect box = field.BoundsRect();
  EXPECT_TRUE(WaitUntil([&] { return WindowPixels(form, box) == PaintedPixels(form, box); }));
  const std::vector<uint32_t> before = WindowPixels(form, box);
  ASSERT_FALSE(before.empty());

  // A click in the value box focuses the field.
  SendClick(w, box.Left + field.LeftSpace() + field.TextBoxWidth() / 2, box.Top + field.Height() / 2);
  ASSERT_TRUE(WaitUntil([&] { return field.Focused(); }));

  // Clear the text, then type 92.5; a letter the float format refuses
  // leaves it as it is.
  const size_t length = field.Text().size();
  SendKey(w, XK_End);
  for (size_t i = 0; i < length; ++i) SendKey(w, XK_BackSpace);
  for (const KeySym key : {XK_9, XK_2, XK_period, XK_5, XK_a}) SendKey(w, key);
  EXPECT_TRUE(WaitUntil([&] { return field.Text() == "92.5"; })) << "text \"" << field.Text() << "\"";
  Application().ProcessMessages();
  EXPECT_EQ(field.Text(), "92.5");
  EXPECT_EQ(field.Value(), 92.5);
  EXPECT_NE(field.Value(), start);
  EXPECT_FALSE(field.OutOfRange());
  EXPECT_EQ(panel.Meter->ThresholdHigh(), 92.5);  // OnChange followed every accepted key

  // The window shows the new text: equal to PaintTo, different from before.
  std::vector<uint32_t> after;
  EXPECT_TRUE(WaitUntil([&] {
    after = WindowPixels(form, box);
    return after == PaintedPixels(form, box);
  }));
  EXPECT_NE(after, before);

  // Backspace twice and a digit: "92.5" becomes "927", out of range; the
  // window follows again.
  SendKey(w, XK_BackSpace);
  SendKey(w, XK_BackSpace);
  SendKey(w, XK_7);
  EXPECT_TRUE(WaitUntil([&] { return field.Text() == "927"; })) << "text \"" << field.Text() << "\"";
  EXPECT_EQ(field.Value(), 927);
  EXPECT_TRUE(field.OutOfRange());
  EXPECT_TRUE(WaitUntil([&] { return WindowPixels(form, box) == PaintedPixels(form, box); }));
}

}  // namespace
}  // namespace vexa
