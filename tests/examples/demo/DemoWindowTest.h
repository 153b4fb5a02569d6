#pragma once
// What the tests of the demo's windows share: the X11 window fixture
// (platform/x11/X11PeerTest.h: the backend on the test display, a second
// connection reading the windows' pixels against PaintTo) with clicks and
// keys sent through XSendEvent. Include it after the framework's headers: it
// brings Xlib's macros.

#include <gtest/gtest.h>

#include "platform/x11/X11PeerTest.h"

namespace vexa::testing {

/// X11PeerTest with clicks and keys sent to the demo's windows.
class DemoWindowTest : public X11PeerTest {
protected:
  /// Shows Form wholly on the test screen (1024 x 768), where its window's
  /// pixels can be read, and returns that window.
  Window ShowOnTestScreen(TForm& Form) {
    Form.SetLeft(20);
    Form.Show();
    return X11Backend()->WindowOf(Form);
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

};

}  // namespace vexa::testing
