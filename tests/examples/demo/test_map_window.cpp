// The demo's map window on an X server: the window shows what PaintTo
// shows, a drag sent to the real window pans the map, the "Window" button
// and a dragged rectangle zoom in, "Back" returns, and the window follows.

#include "MapWindow.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"

namespace vexa::testing {
namespace {

class MapWindowTest : public DemoWindowTest {
protected:
  /// Press, two moves and release of the left button in the window.
  void SendDrag(Window W, int X1, int Y1, int X2, int Y2) {
    const auto Send = [&](int Type, int X, int Y, unsigned State, long Mask) {
      XEvent e{};
      e.type = Type;
      e.xbutton.window = W;
      e.xbutton.root = DefaultRootWindow(Peer);
      e.xbutton.x = X;
      e.xbutton.y = Y;
      e.xbutton.state = State;
      e.xbutton.same_screen = True;
      if (Type != MotionNotify) e.xbutton.button = Button1;
      XSendEvent(Peer, W, True, Mask, &e);
    };
    Send(ButtonPress, X1, Y1, 0, ButtonPressMask);
    Send(MotionNotify, (X1 + X2) / 2, (Y1 + Y2) / 2, Button1Mask, PointerMotionMask | ButtonMotionMask);
    Send(MotionNotify, X2, Y2, Button1Mask, PointerMotionMask | ButtonMotionMask);
    Send(ButtonRelease, X2, Y2, Button1Mask, ButtonReleaseMask);
    XFlush(Peer);
  }
};

TEST_F(MapWindowTest, PanAndZoomInTheRealWindow) {
  TForm form(nullptr);
  demo::TMapWindow window = demo::BuildMapWindow(form);
  const Window w = ShowOnTestScreen(form);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(form.Caption(), "Map");
  TGeoMap& map = *window.Map;
  const double fit = map.Magnification();
  EXPECT_NEAR(fit, 0.5027, 1e-3);  // 744 / 1480
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";

  // Zoomed in, then a drag to the left pans to the east.
  map.SetMagnification(1);
  const TRect at = map.FormRect();
  SendDrag(w, at.Left + 400, at.Top + 200, at.Left + 300, at.Top + 150);
  EXPECT_TRUE(WaitUntil([&] { return map.TopLeft().X == 100; })) << map.TopLeft().X;
  EXPECT_EQ(map.TopLeft().Y, 50);

  const TRect button = window.ZoomWindow->FormRect();
  SendClick(w, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  EXPECT_TRUE(WaitUntil([&] { return map.MouseAction() == maZoomWindow; }));
  SendDrag(w, at.Left + 100, at.Top + 100, at.Left + 286, at.Top + 200);
  EXPECT_TRUE(WaitUntil([&] { return map.Magnification() == 4.0; })) << map.Magnification();
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";

  const TRect back = window.Back->FormRect();
  SendClick(w, (back.Left + back.Right) / 2, (back.Top + back.Bottom) / 2);
  EXPECT_TRUE(WaitUntil([&] { return map.Magnification() == 1.0; })) << map.Magnification();
}

}  // namespace
}  // namespace vexa::testing
