// Mouse and keyboard routing, focus and Tab order.

#include "platform/ui/Vexa_menus.h"
#include "support/ControlTest.h"

namespace vexa::testing {
namespace {

using InputTest = ControlsTest;

// Builds a tree whose only reachable Tab stops are E1, E4 and E6. Panel1 and Panel2 are containers
// that are not stops. Hidden, Disabled and NoStop are skipped on their own account, and InHidden
// is skipped because its parent is hidden. Each press must log the exits of the left control and
// of every container being left, innermost first, then the enters of the containers being entered,
// outermost first, and last the target.
TEST_F(InputTest, TabOrderSkipsHiddenDisabledAndNonStopsBothWays) {
  TForm form(nullptr);
  auto* panel1 = Place(&form, new TLogControl(&form, Log, "Panel1"), 0, 0, 200, 100);
  panel1->SetTabStop(false);
  auto* e1 = Place(panel1, new TLogControl(&form, Log, "E1"), 0, 0, 40, 20);
  Place(panel1, new TLogControl(&form, Log, "Hidden"), 50, 0, 40, 20)->Hide();
  Place(panel1, new TLogControl(&form, Log, "Disabled"), 100, 0, 40, 20)->SetEnabled(false);
  auto* panel2 = Place(panel1, new TLogControl(&form, Log, "Panel2"), 0, 40, 200, 50);
  panel2->SetTabStop(false);
  Place(panel2, new TLogControl(&form, Log, "E4"), 0, 0, 40, 20);
  Place(panel2, new TLogControl(&form, Log, "NoStop"), 50, 0, 40, 20)->SetTabStop(false);
  auto* hiddenPanel = Place(&form, new TLogControl(&form, Log, "HiddenPanel"), 0, 150, 100, 50);
  hiddenPanel->SetTabStop(false);
  hiddenPanel->Hide();
  Place(hiddenPanel, new TLogControl(&form, Log, "InHidden"), 0, 0, 40, 20);
  Place(&form, new TLogControl(&form, Log, "E6"), 0, 110, 40, 20);

  form.Show();  // focuses the first Tab stop
  EXPECT_EQ(form.ActiveControl(), e1);
  TInputSimulator sim;
  struct Step {
    TShiftState Shift;
    std::vector<std::string> Expected;
  };
  // Each row gives the modifier state and the expected focus log. Going from E1 to E4 never exits
  // Panel1, because Panel1 contains both controls. Going from E4 to E6 leaves both panels, because
  // E6 sits directly on the form.
  const std::vector<Step> steps = {
      {0, {"E1:exit", "Panel2:enter", "E4:enter"}},
      {0, {"E4:exit", "Panel2:exit", "Panel1:exit", "E6:enter"}},
      {0, {"E6:exit", "Panel1:enter", "E1:enter"}},  // wraps around
      {ShiftBit(ssShift), {"E1:exit", "Panel1:exit", "E6:enter"}},
      {ShiftBit(ssShift), {"E6:exit", "Panel1:enter", "Panel2:enter", "E4:enter"}},
      {ShiftBit(ssShift), {"E4:exit", "Panel2:exit", "E1:enter"}},
  };
  for (const Step& step : steps) {
    // Clearing per step makes the comparison cover only the events of this one key press.
    Log.clear();
    sim.SetModifiers(step.Shift);
    sim.PressKey(VK_TAB);
    std::vector<std::string> focusLog;
    // Keeps only focus lines, so any other logged line cannot break the comparison.
    for (const auto& line : Log)
      if (line.ends_with("enter") || line.ends_with("exit")) focusLog.push_back(line);
    EXPECT_EQ(focusLog, step.Expected);
  }
}

// Expects a focus request that cannot be met to leave the current focus as it is, rather than
// clearing it or throwing.
TEST_F(InputTest, SetFocusThatCannotSucceedIsIgnored) {
  TForm form(nullptr);
  auto* a = Place(&form, new TLogControl(&form, Log, "A"), 0, 0, 40, 20);
  auto* b = Place(&form, new TLogControl(&form, Log, "B"), 50, 0, 40, 20);
  a->SetFocus();
  b->SetEnabled(false);
  // B is disabled, so A must stay focused.
  b->SetFocus();
  EXPECT_TRUE(a->Focused());
  // The orphan has no parent and so belongs to no form; its focus request has nowhere to go.
  TLogControl orphan(nullptr, Log, "Orphan");
  orphan.SetFocus();  // on no form
  EXPECT_FALSE(orphan.Focused());
}

// Pressing over A captures the pointer for A. Hover still follows the pointer for enter and leave,
// but the release is delivered to A in A's coordinates. No click follows, because the release
// happens outside A.
TEST_F(InputTest, CaptureKeepsMovesAndReleaseOutsideWithoutClick) {
  TForm form(nullptr);
  auto* a = Place(&form, new TLogControl(&form, Log, "A"), 10, 10, 40, 20);
  Place(&form, new TLogControl(&form, Log, "B"), 100, 10, 40, 20);
  form.Show();
  TInputSimulator sim;
  // Form point 20,15 lies inside A, which spans 10..50 by 10..30.
  sim.MoveTo(form, 20, 15);
  sim.ButtonDown();
  EXPECT_TRUE(a->MouseCapture());
  Log.clear();
  sim.MoveTo(form, 110, 15);  // over B, still captured by A
  sim.MoveTo(form, 300, 200);
  // The release is expected at 300-10, 200-10, which is 290,190 in A's coordinates.
  sim.ButtonUp();
  const std::vector<std::string> expected = {"A:mouseleave", "B:mouseenter", "B:mouseleave", "A:up 290,190"};
  // The form itself is the innermost control at 300,200; it logs nothing.
  EXPECT_EQ(Log, expected);
  // The release must drop the capture.
  EXPECT_EQ(CaptureControl(), nullptr);
}

// The form point 15,12 is A-local 5,2. A double click must log the first press, release and click,
// then dblclick before the second press, which is flagged as double; the second release brings no
// click.
TEST_F(InputTest, ClickDoubleClickAndMovesGoToCapturer) {
  TForm form(nullptr);
  auto* a = Place(&form, new TLogControl(&form, Log, "A"), 10, 10, 40, 20);
  std::vector<std::string> moves;
  // Records A-local positions formatted by TLogControl::Pos, which puts a space in front of the
  // numbers.
  a->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) { moves.push_back(TLogControl::Pos(x, y)); };
  form.Show();
  TInputSimulator sim;
  sim.MoveTo(form, 15, 12);
  Log.clear();
  sim.DoubleClick();
  const std::vector<std::string> expected = {"A:down 5,2", "A:up 5,2", "A:click", "A:dblclick",
                                             "A:down+double 5,2", "A:up 5,2"};
  EXPECT_EQ(Log, expected);
  // Time beyond the limit: two single clicks.
  Log.clear();
  sim.Click();
  // Advancing the test clock past DoubleClickTime makes the next press a fresh single click.
  TestClock().Advance(DoubleClickTime + 1);
  sim.Click();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A:click"), 2);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A:dblclick"), 0);
  // The first recorded move comes from MoveTo(15,12), so it is A-local 5,2.
  EXPECT_EQ(moves.front(), " 5,2");
}

// Only the innermost control under the pointer counts as hovered. Going from Outer into Inner
// therefore leaves Outer.
TEST_F(InputTest, EnterLeaveAcrossSiblingsAndNesting) {
  TForm form(nullptr);
  auto* outer = Place(&form, new TLogControl(&form, Log, "Outer"), 0, 0, 100, 100);
  Place(outer, new TLogControl(&form, Log, "Inner"), 10, 10, 20, 20);
  Place(&form, new TLogControl(&form, Log, "Sibling"), 120, 0, 50, 50);
  form.Show();
  TInputSimulator sim;
  struct Move {
    int32_t X, Y;
    std::vector<std::string> Expected;
  };
  // Outer spans x 0..100 and Sibling spans x 120..170. The point 110,10 falls in the gap between
  // them, so only a leave is logged there. The step from 15,15 to 16,16 stays inside Inner and
  // logs nothing.
  const std::vector<Move> moves = {
      {5, 5, {"Outer:mouseenter"}},
      {15, 15, {"Outer:mouseleave", "Inner:mouseenter"}},
      {16, 16, {}},
      {130, 10, {"Inner:mouseleave", "Sibling:mouseenter"}},
      {110, 10, {"Sibling:mouseleave"}},  // over the form
  };
  for (const Move& m : moves) {
    Log.clear();
    sim.MoveTo(form, m.X, m.Y);
    // Drops every line that is not an enter or a leave, so other mouse events do not count.
    std::erase_if(Log, [](const std::string& s) { return !s.ends_with("enter") && !s.ends_with("leave"); });
    EXPECT_EQ(Log, m.Expected) << m.X << "," << m.Y;
  }
  sim.MoveTo(form, 130, 10);
  Log.clear();
  // When the pointer leaves the form, the control under it gets a mouseleave.
  sim.Leave();
  EXPECT_EQ(Log, (std::vector<std::string>{"Sibling:mouseleave"}));
}

// Leaf is enabled, but its parent Box is not. The expected log shows the whole disabled subtree
// passed over, with the input landing on Panel. Panel sits at 0,0, so the form point 20,20 is also
// 20,20 in Panel's coordinates.
TEST_F(InputTest, DisabledControlPassesMouseToEnabledAncestor) {
  TForm form(nullptr);
  auto* panel = Place(&form, new TLogControl(&form, Log, "Panel"), 0, 0, 100, 100);
  auto* box = Place(panel, new TLogControl(&form, Log, "Box"), 10, 10, 50, 50);
  Place(box, new TLogControl(&form, Log, "Leaf"), 5, 5, 20, 20);
  box->SetEnabled(false);
  form.Show();
  TInputSimulator sim;
  sim.MoveTo(form, 20, 20);  // over Leaf inside the disabled Box
  Log.clear();
  sim.Click();
  EXPECT_EQ(Log, (std::vector<std::string>{"Panel:down 20,20", "Panel:up 20,20", "Panel:click"}));
}

// The wheel goes first to the focused Edit, even though the pointer at 80,80 is outside Edit
// (10..60 by 10..30). Edit leaves handled false, so the wheel moves on to Panel, which sets
// handled to true.
TEST_F(InputTest, WheelGoesToFocusedControlAndBubbles) {
  TForm form(nullptr);
  auto* panel = Place(&form, new TLogControl(&form, Log, "Panel"), 0, 0, 100, 100);
  auto* edit = Place(panel, new TLogControl(&form, Log, "Edit"), 10, 10, 50, 20);
  std::vector<std::string> wheel;
  edit->OnMouseWheel = [&](TObject*, TShiftState, int32_t d, TPoint, bool&) { wheel.push_back("edit " + std::to_string(d)); };
  panel->OnMouseWheel = [&](TObject*, TShiftState, int32_t d, TPoint p, bool& handled) {
    wheel.push_back("panel " + std::to_string(d) + TLogControl::Pos(p.X, p.Y));
    handled = true;
  };
  form.Show();
  edit->SetFocus();
  TInputSimulator sim;
  sim.MoveTo(form, 80, 80);
  sim.Wheel(-120);
  EXPECT_EQ(wheel, (std::vector<std::string>{"edit -120", "panel -120 80,80"}));
}

TEST_F(InputTest, KeyPreviewClaimsAndDialogKeys) {
  TForm form(nullptr);
  auto* edit = Place(&form, new TLogControl(&form, Log, "Edit"), 0, 0, 50, 20);
  auto* other = Place(&form, new TLogControl(&form, Log, "Other"), 0, 30, 50, 20);
  auto* ok = Place(&form, new TTestButton(&form), 0, 60, 60, 24);
  auto* cancel = Place(&form, new TTestButton(&form), 70, 60, 60, 24);
  ok->Default = true;
  cancel->Cancel = true;
  std::vector<std::string> buttons;
  ok->OnClick = [&](TObject*) { buttons.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { buttons.push_back("cancel"); };
  std::vector<std::string> preview;
  // With KeyPreview set, the form's OnKeyDown sees each key down before the focused control does.
  form.SetKeyPreview(true);
  form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    preview.push_back(std::to_string(key));
    if (key == VK_F2) key = 0;  // the form consumes F2
  };
  form.Show();
  edit->SetFocus();
  TInputSimulator sim;

  Log.clear();
  sim.PressKey(VK_F2);
  EXPECT_EQ(Log, std::vector<std::string>{});  // zeroed by the preview: the control never sees it
  sim.PressKey('A');
  // No shift is held, so 'A' produces the character code 97.
  EXPECT_EQ(Log, (std::vector<std::string>{"Edit:keydown 65", "Edit:char 97"}));

  edit->ClaimTab = true;  // the control keeps Tab: no navigation, it gets the character
  Log.clear();
  sim.PressKey(VK_TAB);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(Log, (std::vector<std::string>{"Edit:keydown 9", "Edit:char 9"}));
  edit->ClaimTab = false;
  // Without the claim, Tab navigates to the next stop, which is Other.
  sim.PressKey(VK_TAB);
  EXPECT_TRUE(other->Focused());

  Log.clear();
  // The focused Other is not a button, so Enter clicks the Default button and Escape clicks the
  // Cancel button.
  sim.PressKey(VK_RETURN);
  sim.PressKey(VK_ESCAPE);
  EXPECT_EQ(buttons, (std::vector<std::string>{"ok", "cancel"}));
  // Enter and Escape went to the buttons, so the control got no character.
  EXPECT_EQ(Log, (std::vector<std::string>{"Other:keydown 13", "Other:keydown 27"}));
  // F2, A, Tab, Tab, Enter and Escape make six key downs in all.
  EXPECT_EQ(preview.size(), 6u);  // every key down was previewed once
}

// Each block frees a control from inside one of its own handlers. After that, the form's child
// list, active control, mouse control and capture must not keep pointing at it.
TEST_F(InputTest, FreeingControlsInTheirHandlersLeavesNoDanglingReference) {
  TForm form(nullptr);
  form.Show();
  TInputSimulator sim;
  {
    auto* a = Place(&form, new TLogControl(&form, Log, "A"), 0, 0, 40, 20);
    a->SetFocus();
    // A frees itself in its own click handler. Afterwards, the mouse control is expected to fall
    // back to the form.
    a->OnClick = [a](TObject*) { delete a; };
    sim.ClickControl(*a);
    EXPECT_EQ(form.ControlCount(), 0);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(MouseControl(), &form);
  }
  {
    auto* b = Place(&form, new TLogControl(&form, Log, "B"), 0, 0, 40, 20);
    // Freeing B during the press must clear the capture that the press would otherwise hold.
    b->OnMouseDown = [b](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { delete b; };
    sim.ClickControl(*b);
    EXPECT_EQ(CaptureControl(), nullptr);
    // This move must not reach the freed B.
    sim.MoveTo(form, 5, 5);
  }
  {
    auto* c = Place(&form, new TLogControl(&form, Log, "C"), 0, 0, 40, 20);
    sim.MoveTo(*c, 5, 5);
    sim.ButtonDown();
    delete c;  // freed while captured and under the pointer
    sim.MoveTo(form, 60, 60);
    sim.ButtonUp();
    EXPECT_EQ(CaptureControl(), nullptr);
  }
  {
    auto* d = Place(&form, new TLogControl(&form, Log, "D"), 0, 0, 40, 20);
    // D is freed inside OnEnter, which runs while SetFocus is still in progress.
    d->OnEnter = [d](TObject*) { delete d; };
    d->SetFocus();
    EXPECT_EQ(form.ActiveControl(), nullptr);
  }
}

// An exception thrown from OnClick is expected to reach Application().OnException with its message
// intact.
TEST_F(InputTest, ExceptionInAHandlerReachesTheApplication) {
  TForm form(nullptr);
  auto* a = Place(&form, new TLogControl(&form, Log, "A"), 0, 0, 40, 20);
  a->OnClick = [](TObject*) { throw EConvertError("bad click"); };
  std::vector<std::string> caught;
  Application().OnException = [&](TObject*, const std::exception& e) { caught.push_back(e.what()); };
  form.Show();
  TInputSimulator sim;
  sim.ClickControl(*a);
  EXPECT_EQ(caught, std::vector<std::string>{"bad click"});
}

// Inner sits at 20,30 inside Outer, so the form point 25,40 is Inner-local 5,10. A right release
// asks for a context popup from the innermost control outward, each with its own local point. The
// popup menu opens only when no control sets Handled.
TEST_F(InputTest, RightReleaseAsksForAContextPopupBeforeThePopupMenu) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* outer = Place(&form, new TLogControl(&form, Log, "Outer"), 0, 0, 300, 200);
  auto* inner = Place(outer, new TLogControl(&form, Log, "Inner"), 20, 30, 100, 50);
  TPopupMenu menu(&form);
  auto* entry = new TMenuItem(&menu);
  entry->SetCaption("Entry");
  menu.Items().Add(entry);
  menu.OnPopup = [this](TObject*) { Log.push_back("menu:popup"); };
  outer->SetPopupMenu(&menu);
  bool keepInner = false;
  inner->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) {
    Log.push_back("Inner:context " + std::to_string(P.X) + "," + std::to_string(P.Y));
    Handled = keepInner;
  };
  outer->OnContextPopup = [this](TObject*, TPoint P, bool&) {
    Log.push_back("Outer:context " + std::to_string(P.X) + "," + std::to_string(P.Y));
  };
  form.Show();
  TInputSimulator sim;
  // Not handled: the walk goes up to the control with the menu, which opens.
  sim.MoveTo(form, 25, 40);
  Log.clear();
  // A right click logs the press and the release but no click.
  sim.Click(mbRight);
  EXPECT_EQ(Log, (std::vector<std::string>{"Inner:down 5,10", "Inner:up 5,10", "Inner:context 5,10",
                                           "Outer:context 25,40", "menu:popup"}));
  EXPECT_TRUE(menu.IsOpen());
  menu.CloseMenu();
  // Handled: no menu.
  Log.clear();
  keepInner = true;
  TestClock().Advance(1000);  // no double click
  // Inner now sets Handled, so the walk stops at Inner and Outer's menu stays closed.
  sim.Click(mbRight);
  EXPECT_EQ(Log, (std::vector<std::string>{"Inner:down 5,10", "Inner:up 5,10", "Inner:context 5,10"}));
  EXPECT_FALSE(menu.IsOpen());
  // A left click asks for nothing.
  Log.clear();
  TestClock().Advance(1000);
  // A left release asks for no context popup.
  sim.Click(mbLeft);
  EXPECT_EQ(Log, (std::vector<std::string>{"Inner:down 5,10", "Inner:up 5,10", "Inner:click"}));
}

}  // namespace
}  // namespace vexa::testing
