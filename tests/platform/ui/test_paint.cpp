// The control tree: painting into the retained surface, bounds, alignment,
// font and colour inheritance, messages.

#include "support/ControlTest.h"

namespace vexa::testing {
namespace {

using PaintTest = ControlsTest;

/// A graphic control that draws only a horizontal line through its middle
/// (not opaque: the parent shows around the line).
class TLine : public TGraphicControl {
public:
  explicit TLine(TComponent* AOwner) : TGraphicControl(AOwner) {}
  // Counts the calls to Paint, so a test can check that one PaintTo draws the line only once.
  int Paints = 0;

protected:
  // Draws a line across row Height()/2. For a height of 11 that is row 5. Everything else is left
  // to the parent.
  void Paint() override {
    ++Paints;
    Canvas().Pen().SetColor(clRed);
    Canvas().MoveTo(0, Height() / 2);
    Canvas().LineTo(Width(), Height() / 2);
  }
};

// The panel covers form pixels 10..60 by 10..50. Inner starts at form 50,40 but is clipped at the
// panel's edges. The line occupies panel rows 0..11, so its middle row 5 is form row 15, with blue
// above it and below it.
TEST_F(PaintTest, PaintToDrawsChildrenBackToFrontClippedToParents) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 80);
  form.SetColor(clWhite);
  auto* panel = Place(&form, new TCustomControl(&form), 10, 10, 50, 40);
  panel->SetColor(clBlue);
  auto* inner = Place(panel, new TCustomControl(&form), 40, 30, 30, 30);  // sticks out of the panel
  inner->SetColor(clLime);
  auto* line = Place(panel, new TLine(&form), 0, 0, 20, 11);
  TBitmap shot;
  form.PaintTo(shot);
  ASSERT_EQ(shot.Width(), 100);
  struct Probe {
    int32_t X, Y;
    TColor Expected;
  };
  const std::vector<Probe> probes = {
      {5, 5, clWhite},   {12, 12, clBlue},  {55, 45, clLime},   // inner inside the panel
      {65, 45, clWhite},                                          // inner clipped by the panel
      {15, 15, clRed},   {15, 14, clBlue},  {15, 16, clBlue},   // the line over the panel
  };
  for (const Probe& p : probes) EXPECT_EQ(ColorAt(shot, p.X, p.Y), p.Expected) << p.X << "," << p.Y;
  // The line control must be painted exactly once during the whole PaintTo.
  EXPECT_EQ(line->Paints, 1);
}

// A colour change only invalidates, and the surface changes once messages are processed. Canvas
// drawing done outside Paint stays on the surface until something repaints that area.
TEST_F(PaintTest, InvalidateIsDeferredRepaintIsImmediateAndOutsideDrawingStays) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 60, 40);
  auto* box = Place(&form, new TCustomControl(&form), 0, 0, 20, 20);
  box->SetColor(clBlue);
  form.Show();
  box->SetColor(clRed);  // invalidates only
  EXPECT_EQ(ColorAt(form.Surface(), 5, 5), clBlue);
  Application().ProcessMessages();
  EXPECT_EQ(ColorAt(form.Surface(), 5, 5), clRed);
  // Drawing outside Paint goes to the surface and stays until repainted.
  box->Canvas().Brush().SetColor(clYellow);
  box->Canvas().FillRect(Rect(0, 0, 4, 4));
  // Nothing is invalid at this point, so processing messages leaves the yellow corner in place.
  Application().ProcessMessages();
  EXPECT_EQ(ColorAt(form.Surface(), 1, 1), clYellow);
  // Repaint redraws at once, so Paint's red covers the yellow corner.
  box->Repaint();
  EXPECT_EQ(ColorAt(form.Surface(), 1, 1), clRed);
}

TEST_F(PaintTest, CoordinatesAlignmentAndInheritance) {
  TForm form(nullptr);
  form.SetBounds(100, 50, 200, 150);
  auto* panel = Place(&form, new TCustomControl(&form), 10, 20, 100, 100);
  auto* child = Place(panel, new TCustomControl(&form), 5, 6, 10, 10);
  // The expected screen point adds up 100+10+5+1 = 116 and 50+20+6+1 = 77.
  EXPECT_EQ(child->ClientToScreen(Point(1, 1)), Point(116, 77));
  EXPECT_EQ(child->ScreenToClient(Point(116, 77)), Point(1, 1));

  auto* top = Place(&form, new TCustomControl(&form), 0, 0, 10, 30);
  auto* left = Place(&form, new TCustomControl(&form), 0, 0, 40, 10);
  auto* client = Place(&form, new TCustomControl(&form), 0, 0, 1, 1);
  // Hiding the panel leaves the three aligned controls alone in the form's 200 x 150 area.
  panel->Hide();
  form.BeginLoading();  // alignment waits until loading ends
  top->SetAlign(alTop);
  left->SetAlign(alLeft);
  client->SetAlign(alClient);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 10, 30));
  form.EndLoading();
  // Top takes the full width 200 and keeps its height of 30. Left takes rows 30..150 and keeps its
  // width of 40. Client fills what is left.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 30));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 40, 150));
  EXPECT_EQ(client->BoundsRect(), Rect(40, 30, 200, 150));
  // Resizing the form realigns the controls, and Client's right edge follows to 300.
  form.SetBounds(100, 50, 300, 150);
  EXPECT_EQ(client->BoundsRect(), Rect(40, 30, 300, 150));

  // Far-off coordinates saturate instead of overflowing.
  auto* far = Place(panel, new TCustomControl(&form), INT32_MAX - 5, INT32_MIN + 5, 100, 100);
  // The panel offset of 10,20 pushes the left edge past INT32_MAX, so it saturates there. The top
  // becomes INT32_MIN+5+20 and the bottom becomes that value plus 100.
  EXPECT_EQ(far->FormRect(), Rect(INT32_MAX, INT32_MIN + 25, INT32_MAX, INT32_MIN + 125));
  EXPECT_EQ(far->ClientToScreen(Point(10, -10)).X, INT32_MAX);
  EXPECT_EQ(far->ScreenToClient(Point(INT32_MIN, 0)).X, INT32_MIN);
  // Invalidating and freeing a control with a saturated rectangle must go through without trouble.
  far->Invalidate();
  delete far;

  form.Font().SetName("Courier New");
  // The font passes from the form through the panel to the child.
  EXPECT_EQ(child->Font().Name(), "Courier New");  // parent font followed down two levels
  // Changing a font property on the child turns ParentFont off, so later changes to the form's
  // font do not reach it.
  child->Font().SetSize(20);
  EXPECT_FALSE(child->ParentFont());
  form.Font().SetName("Arial");
  EXPECT_EQ(child->Font().Name(), "Courier New");
  child->SetParentColor(true);
  panel->SetColor(clAqua);
  EXPECT_EQ(child->Color(), clAqua);
}

// Window handles must be created once, when the form is first shown. Hiding and showing again must
// not recreate them. A control added after the form is shown gets its handle right away.
TEST_F(PaintTest, WindowsAreCreatedWhenTheFormIsShown) {
  struct TCounting : TCustomControl {
    explicit TCounting(TComponent* AOwner) : TCustomControl(AOwner) {}
    int Creates = 0;
    void CreateWnd() override { ++Creates; }
  };
  TForm form(nullptr);
  auto* early = Place(&form, new TCounting(&form), 0, 0, 10, 10);
  auto* nested = Place(early, new TCounting(&form), 0, 0, 5, 5);
  EXPECT_FALSE(early->HandleAllocated());
  form.Show();
  form.Hide();
  form.Show();
  auto* late = Place(&form, new TCounting(&form), 0, 0, 10, 10);
  for (TCounting* c : {early, nested, late}) {
    EXPECT_TRUE(c->HandleAllocated());
    EXPECT_EQ(c->Creates, 1);
  }
}

TEST_F(PaintTest, MessagesGoThroughWndProcAndDispatch) {
  struct TSpy : TCustomControl {
    explicit TSpy(TComponent* AOwner) : TCustomControl(AOwner) {}
    std::vector<uint32_t> Seen;
    void WndProc(TMessage& M) override {
      Seen.push_back(M.Msg);
      if (M.Msg == CM_BUTTONPRESSED) M.Result = M.WParam;  // answers the group index
      TCustomControl::WndProc(M);
    }
  };
  EXPECT_EQ(CM_BUTTONPRESSED, 0xB018u);
  TForm form(nullptr);
  auto* first = Place(&form, new TSpy(&form), 0, 0, 10, 10);
  auto* second = Place(&form, new TSpy(&form), 0, 0, 10, 10);
  // WParam is 0 here, so the first control answers with Result 0. That counts as no answer, and
  // the broadcast goes on to the second control.
  TMessage pressed{CM_BUTTONPRESSED, 0, reinterpret_cast<intptr_t>(first), 0};
  form.Broadcast(pressed);  // goes on while nobody answers
  EXPECT_EQ(second->Seen.back(), CM_BUTTONPRESSED);
  TMessage grouped{CM_BUTTONPRESSED, 3, 0, 0};
  second->Seen.clear();
  // WParam is 3, so the first control sets Result to 3 and the second never sees the message.
  form.Broadcast(grouped);  // the first answers: the broadcast stops
  EXPECT_EQ(grouped.Result, 3);
  EXPECT_TRUE(second->Seen.empty());
  first->SetText("x");
  // Setting the text must send CM_TEXTCHANGED through WndProc.
  EXPECT_EQ(first->Seen.back(), CM_TEXTCHANGED);
  int clicks = 0;
  first->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int32_t x, int32_t y) {
    clicks += (b == mbRight && x == -5 && y == 7) ? 1 : 100;
  };
  // The handler adds 1 only when the right button arrives at -5,7. This checks that a negative x
  // survives PackMousePos.
  first->Perform(WM_RBUTTONDOWN, 0, PackMousePos(-5, 7));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vexa::testing
