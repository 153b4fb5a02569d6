// The demo's "Data table" window on an X server (a private Xvfb unless
// DISPLAY names one): the window shows what PaintTo shows, clicks sent by
// another client mark a column through the data popup, and sent keys store
// "3,5" as 3.5.

#include <gtest/gtest.h>

#include <string>

#include "TablePanel.h"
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

class TablePanelWindow : public ::testing::Test {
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
    Panel = demo::BuildTablePanel(Form);
    // Wholly on the test server's 1024 x 768 screen, so that it can be read back.
    Form.SetBounds(20, 20, Form.Width(), Form.Height());
    Form.Show();
    ASSERT_NE(Window(), 0u);
  }
  void TearDown() override {
    Form.Hide();
    if (Peer) XCloseDisplay(Peer);
  }

  ::Window Window() const { return X11Backend()->WindowOf(Form); }

  /// Pixels in which the window differs from PaintTo; -1 when it cannot be read.
  int64_t DifferingPixels() {
    TBitmap expected;
    Form.PaintTo(expected);
    XImage* image = XGetImage(Peer, Window(), 0, 0, static_cast<unsigned>(expected.Width()),
                              static_cast<unsigned>(expected.Height()), AllPlanes, ZPixmap);
    if (!image) return -1;
    int64_t differing = 0;
    for (int32_t y = 0; y < expected.Height(); ++y)
      for (int32_t x = 0; x < expected.Width(); ++x)
        differing +=
            (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF) != (expected.ScanLine(y)[x] & 0xFFFFFF);
    XDestroyImage(image);
    return differing;
  }

  /// A press and release at a point of the form's client area.
  void SendClick(int X, int Y, unsigned Button) {
    for (const int type : {ButtonPress, ButtonRelease}) {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.window = Window();
      e.xbutton.root = DefaultRootWindow(Peer);
      e.xbutton.x = X;
      e.xbutton.y = Y;
      e.xbutton.button = Button;
      e.xbutton.state = type == ButtonRelease ? (Button == Button3 ? Button3Mask : Button1Mask) : 0;
      e.xbutton.same_screen = True;
      XSendEvent(Peer, Window(), True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(Peer);
  }
  void SendMove(int X, int Y) {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.window = Window();
    e.xmotion.root = DefaultRootWindow(Peer);
    e.xmotion.x = X;
    e.xmotion.y = Y;
    e.xmotion.same_screen = True;
    XSendEvent(Peer, Window(), True, PointerMotionMask, &e);
    XFlush(Peer);
  }
  void SendKey(KeySym Sym) {
    XEvent e{};
    e.xkey.window = Window();
    e.xkey.root = DefaultRootWindow(Peer);
    e.xkey.keycode = XKeysymToKeycode(Peer, Sym);
    e.xkey.same_screen = True;
    e.xkey.type = KeyPress;
    XSendEvent(Peer, Window(), True, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    XSendEvent(Peer, Window(), True, KeyReleaseMask, &e);
    XFlush(Peer);
  }
  /// The centre of a data cell in form coordinates.
  TPoint CellCentre(int32_t c, int32_t r) const {
    const TRect cell = Panel.Editor->CellRect(c + 1, r);
    return Point(Panel.Editor->Left() + (cell.Left + cell.Right) / 2, Panel.Editor->Top() + (cell.Top + cell.Bottom) / 2);
  }
  /// The centre of a shown menu entry in form coordinates.
  TPoint ItemCentre(const std::string& Name) const {
    TPopupMenu& menu = Panel.Editor->DataPopup();
    const TRect r = menu.ItemScreenRect(menu.ItemByName(Name));
    return Form.ScreenToClient(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  TForm Form{nullptr};
  demo::TTablePanel Panel;
  Display* Peer = nullptr;
};

TEST_F(TablePanelWindow, ShowsWhatPaintToShows) {
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels() == 0; }))
      << DifferingPixels() << " pixels of the window differ from PaintTo";
}

TEST_F(TablePanelWindow, SentClicksMarkAColumnThroughThePopup) {
  ASSERT_TRUE(WaitUntil([&] { return DifferingPixels() == 0; }));
  const TPoint cell = CellCentre(2, 3);
  SendClick(cell.X, cell.Y, Button1);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->CurrentRow() == 3 && Panel.Editor->CurrentCol() == 2; }));
  SendClick(cell.X, cell.Y, Button3);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->DataPopup().IsOpen(); }));
  const TPoint mark = ItemCentre("DIt1");
  SendMove(mark.X, mark.Y);
  ASSERT_TRUE(WaitUntil([&] { return !Panel.Editor->DataPopup().ItemScreenRect(
                                          Panel.Editor->DataPopup().ItemByName("M1It2")).IsEmpty(); }));
  const TPoint column = ItemCentre("M1It2");
  SendMove(column.X, column.Y);
  SendClick(column.X, column.Y, Button1);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->NrOfMarkedDataA() == Panel.Editor->NrOfRows(); }));
  for (int32_t r = 1; r <= Panel.Editor->NrOfRows(); ++r) ASSERT_TRUE(Panel.Editor->ElemMarkedA(2, r)) << r;
  EXPECT_FALSE(Panel.MeanA->Empty());
  EXPECT_GT(Panel.MeanA->Value(), 8);
  EXPECT_LT(Panel.MeanA->Value(), 20);
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels() == 0; }));
}

TEST_F(TablePanelWindow, SentKeysStoreACommaNumber) {
  const TPoint cell = CellCentre(3, 2);
  SendClick(cell.X, cell.Y, Button1);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->CurrentRow() == 2 && Panel.Editor->CurrentCol() == 3; }));
  for (const KeySym key : {XK_3, XK_comma, XK_5, XK_Return}) SendKey(key);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->Elem(3, 2) == 3.5; }));
  EXPECT_EQ(Panel.Editor->CurrentRow(), 3);  // Enter moved down
  EXPECT_EQ(Panel.Editor->CellText(3, 2), "3.50");
}

}  // namespace
}  // namespace vexa
