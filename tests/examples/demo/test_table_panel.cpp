// The demo's "Data table" window on an X server: the window shows what
// PaintTo shows, clicks sent by another client mark a column through the
// data popup, and sent keys store "3,5" as 3.5.

#include <string>

#include "TablePanel.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"
#include <X11/keysym.h>

namespace vexa::testing {
namespace {

class TablePanelWindow : public DemoWindowTest {
protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    if (IsSkipped()) return;
    Panel = demo::BuildTablePanel(Form);
    // Wholly on the test server's 1024 x 768 screen, so that it can be read back.
    Form.SetBounds(20, 20, Form.Width(), Form.Height());
    Form.Show();
    ASSERT_NE(Window(), 0u);
  }
  void TearDown() override {
    Form.Hide();
    DemoWindowTest::TearDown();
  }

  ::Window Window() const { return X11Backend()->WindowOf(Form); }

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
  /// The centre of a data cell in form coordinates.
  TPoint CellCentre(int32_t c, int32_t r) const {
    const TRect cell = Panel.Editor->CellRect(c + 1, r);
    const TRect at = Panel.Editor->FormRect();
    return Point(at.Left + (cell.Left + cell.Right) / 2, at.Top + (cell.Top + cell.Bottom) / 2);
  }
  /// The centre of a shown menu entry in form coordinates.
  TPoint ItemCentre(const std::string& Name) const {
    TPopupMenu& menu = Panel.Editor->DataPopup();
    const TRect r = menu.ItemScreenRect(menu.ItemByName(Name));
    return Form.ScreenToClient(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  TForm Form{nullptr};
  demo::TTablePanel Panel;
};

TEST_F(TablePanelWindow, ShowsWhatPaintToShows) {
  EXPECT_EQ(Form.Caption(), "Data table");
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(Form) == 0; }))
      << DifferingPixels(Form) << " pixels of the window differ from PaintTo";
}

TEST_F(TablePanelWindow, SentClicksMarkAColumnThroughThePopup) {
  ASSERT_TRUE(WaitUntil([&] { return DifferingPixels(Form) == 0; }));
  const TPoint cell = CellCentre(2, 3);
  SendClick(Window(), cell.X, cell.Y);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->CurrentRow() == 3 && Panel.Editor->CurrentCol() == 2; }));
  SendClick(Window(), cell.X, cell.Y, Button3);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->DataPopup().IsOpen(); }));
  const TPoint mark = ItemCentre("DIt1");
  SendMove(mark.X, mark.Y);
  TPopupMenu& menu = Panel.Editor->DataPopup();
  ASSERT_TRUE(WaitUntil([&] { return !menu.ItemScreenRect(menu.ItemByName("M1It2")).IsEmpty(); }));
  const TPoint column = ItemCentre("M1It2");
  SendMove(column.X, column.Y);
  SendClick(Window(), column.X, column.Y);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->NrOfMarkedDataA() == Panel.Editor->NrOfRows(); }));
  for (int32_t r = 1; r <= Panel.Editor->NrOfRows(); ++r) ASSERT_TRUE(Panel.Editor->ElemMarkedA(2, r)) << r;
  EXPECT_FALSE(Panel.MeanA->Empty());
  EXPECT_GT(Panel.MeanA->Value(), 8);
  EXPECT_LT(Panel.MeanA->Value(), 20);
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(Form) == 0; }));
}

TEST_F(TablePanelWindow, SentKeysStoreACommaNumber) {
  const TPoint cell = CellCentre(3, 2);
  SendClick(Window(), cell.X, cell.Y);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->CurrentRow() == 2 && Panel.Editor->CurrentCol() == 3; }));
  for (const KeySym key : {XK_3, XK_comma, XK_5, XK_Return}) SendKey(Window(), key);
  ASSERT_TRUE(WaitUntil([&] { return Panel.Editor->Elem(3, 2) == 3.5; }));
  EXPECT_EQ(Panel.Editor->CurrentRow(), 3);  // Enter moved down
  EXPECT_EQ(Panel.Editor->CellText(3, 2), "3.50");
}

}  // namespace
}  // namespace vexa::testing
