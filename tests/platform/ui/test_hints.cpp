// Hints (the overlay, its pauses and what hides it), ParentShowHint, the
// Ctl3D notification and a modal form opened by a mouse press.

#include <functional>

#include "platform/ui/Vexa_hints.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "support/ControlTest.h"

namespace vexa::testing {
namespace {

class HintsTest : public ControlsTest {
public:  // the case table's lambdas reach the fixture through a reference
  void SetUp() override {
    ControlsTest::SetUp();
    PinTestFont();
    Form.SetBounds(0, 0, 300, 200);
    Form.SetColor(clWhite);
    Form.SetShowHint(true);
    Tip = Place(&Form, new TLogControl(&Form, Log, "Tip"), 10, 10, 100, 40);
    Tip->SetHint("Whit Monday");
    Plain = Place(&Form, new TLogControl(&Form, Log, "Plain"), 150, 10, 100, 40);
    Form.Show();
  }
  void TearDown() override {
    Sim.Leave();
    SetFontFileOverride("");
    ControlsTest::TearDown();
  }
  /// Rests the pointer on the Tip control until its hint shows.
  void ShowTip(int32_t X = 20, int32_t Y = 15) {
    Sim.MoveTo(*Tip, X, Y);
    TestClock().Advance(Application().HintPause());
    ASSERT_NE(ShownHint(), nullptr);
  }
  TForm Form{nullptr};
  TLogControl* Tip = nullptr;
  TLogControl* Plain = nullptr;
  TInputSimulator Sim;
};

TEST_F(HintsTest, ShowsAfterThePauseAsAnOverlayBelowThePointer) {
  EXPECT_EQ(Application().HintPause(), 500);
  EXPECT_EQ(Application().HintHidePause(), 2500);
  Sim.MoveTo(*Tip, 20, 15);
  TestClock().Advance(499);
  EXPECT_EQ(ShownHint(), nullptr);
  TestClock().Advance(1);
  const TShownHint* hint = ShownHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Control.Get(), Tip);
  EXPECT_EQ(hint->Text, "Whit Monday");
  const TRect box = hint->Bounds;
  EXPECT_EQ(box.Left, 30);  // the pointer is at form (30, 25); the box starts 20 below it
  EXPECT_EQ(box.Top, 45);
  EXPECT_GT(box.Width(), 40);
  // PaintTo draws the box over the surface: a black line around clInfoBk
  // with the text in clInfoText; the surface itself holds none of it.
  TBitmap shot;
  Form.PaintTo(shot);
  EXPECT_EQ(ColorAt(shot, box.Left, box.Top), clBlack);
  EXPECT_EQ(ColorAt(shot, box.Right - 1, box.Bottom - 1), clBlack);
  EXPECT_EQ(ColorAt(shot, box.Left + 1, box.Top + 1), ColorToRGB(clInfoBk));
  TPixelSet text;
  for (int32_t y = box.Top + 1; y < box.Bottom - 1; ++y)
    for (int32_t x = box.Left + 1; x < box.Right - 1; ++x)
      if (ColorAt(shot, x, y) != ColorToRGB(clInfoBk)) text.insert({x, y});
  EXPECT_GT(text.size(), 20u);
  EXPECT_EQ(ColorAt(Form.Surface(), box.Left + 1, box.Top + 1), ColorToRGB(clBtnFace));  // the control beneath
  EXPECT_TRUE(HasOverlays(Form));
  // Moving inside the control keeps it; it does not follow the pointer.
  Sim.MoveTo(*Tip, 60, 20);
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->Bounds.Left, 30);
}

TEST_F(HintsTest, WhatHidesIt) {
  struct Case {
    const char* Name;
    std::function<void(HintsTest&)> Act;
    bool BackAfterRest;  // the next rest on the control shows it again
  };
  const std::vector<Case> cases = {
      {"press", [](HintsTest& t) { t.Sim.Click(); }, true},
      {"key", [](HintsTest& t) { t.Sim.PressKey(VK_SHIFT); }, true},
      {"cancel", [](HintsTest&) { Application().CancelHint(); }, true},
      {"other control", [](HintsTest& t) { t.Sim.MoveTo(*t.Plain, 5, 5); }, false},
      {"leaving the form", [](HintsTest& t) { t.Sim.Leave(); }, false},
      {"hide pause", [](HintsTest&) { TestClock().Advance(Application().HintHidePause()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Sim.MoveTo(Form, 290, 190);  // off the control
    ShowTip();
    c.Act(*this);
    EXPECT_EQ(ShownHint(), nullptr);
    EXPECT_FALSE(HasOverlays(Form));
    if (!c.BackAfterRest) continue;
    Sim.MoveTo(*Tip, 25, 16);
    TestClock().Advance(Application().HintPause());
    EXPECT_NE(ShownHint(), nullptr);
  }
  // The hide pause: shown for 2500 ms, then away until another control.
  Sim.MoveTo(Form, 290, 190);
  ShowTip();
  TestClock().Advance(2499);
  EXPECT_NE(ShownHint(), nullptr);
  TestClock().Advance(1);
  EXPECT_EQ(ShownHint(), nullptr);
  Sim.MoveTo(*Tip, 30, 20);
  TestClock().Advance(5000);
  EXPECT_EQ(ShownHint(), nullptr);
  Sim.MoveTo(*Plain, 5, 5);
  ShowTip();
}

TEST_F(HintsTest, FollowsTheHintTextAndStaysInsideTheForm) {
  ShowTip(95, 35);  // form (105, 45)
  Tip->SetHint("A much longer holiday name that needs room");
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->Text, "A much longer holiday name that needs room");
  Tip->SetHint("Two\nlines");
  const TRect twoLines = ShownHint()->Bounds;
  Tip->SetHint("One");
  EXPECT_GT(twoLines.Height(), ShownHint()->Bounds.Height());
  Tip->SetHint("");
  EXPECT_EQ(ShownHint(), nullptr);
  // Near the bottom-right corner the box is moved inside the form.
  Tip->SetBounds(200, 150, 100, 50);
  Tip->SetHint("Corpus Christi");
  Sim.MoveTo(Form, 298, 198);
  TestClock().Advance(500);
  ASSERT_NE(ShownHint(), nullptr);
  const TRect box = ShownHint()->Bounds;
  EXPECT_EQ(box.Right, 300);
  EXPECT_EQ(box.Bottom, 200);
  // No hint without ShowHint, or with an empty text.
  Sim.MoveTo(Form, 5, 190);
  Tip->SetShowHint(false);
  Sim.MoveTo(Form, 250, 170);
  TestClock().Advance(1000);
  EXPECT_EQ(ShownHint(), nullptr);
  Sim.MoveTo(*Plain, 5, 5);
  TestClock().Advance(1000);
  EXPECT_EQ(ShownHint(), nullptr);
}

TEST_F(HintsTest, ParentShowHintIsInherited) {
  auto* panel = Place(&Form, new TLogControl(&Form, Log, "Panel"), 0, 100, 200, 90);
  auto* inner = Place(panel, new TLogControl(&Form, Log, "Inner"), 10, 10, 50, 30);
  EXPECT_TRUE(inner->ParentShowHint());
  EXPECT_TRUE(inner->ShowHint());  // through the panel from the form
  panel->SetShowHint(false);
  EXPECT_FALSE(panel->ParentShowHint());
  EXPECT_FALSE(inner->ShowHint());
  Form.SetShowHint(false);
  panel->SetShowHint(true);
  EXPECT_TRUE(inner->ShowHint());
  inner->SetParentShowHint(false);
  EXPECT_FALSE(inner->ShowHint());  // its own flag, never set
  inner->SetParentShowHint(true);
  inner->SetHint("inner");
  Sim.MoveTo(*inner, 5, 5);
  TestClock().Advance(500);
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->Text, "inner");
}

class TCtl3DCounter : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int32_t Calls = 0;

protected:
  void Ctl3DChanged() override {
    ++Calls;
    TCustomControl::Ctl3DChanged();
  }
};

TEST_F(HintsTest, SetCtl3DNotifiesChanges) {
  auto* c = Place(&Form, new TCtl3DCounter(&Form), 0, 0, 10, 10);
  EXPECT_TRUE(c->Ctl3D());
  c->SetCtl3D(true);
  EXPECT_EQ(c->Calls, 0);
  c->SetCtl3D(false);
  EXPECT_FALSE(c->Ctl3D());
  EXPECT_EQ(c->Calls, 1);
}

TEST_F(HintsTest, AModalFormOpenedByAPressTakesTheClicks) {
  Log.clear();
  TModalResult result = mrNone;
  Tip->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    Tip->Add("down");
    TForm dialog(nullptr);
    dialog.SetBounds(50, 50, 120, 80);
    auto* ok = new TButton(&dialog);
    ok->SetName("OKButton");
    ok->SetParent(&dialog);
    ok->SetBounds(10, 10, 80, 30);
    ok->SetModalResult(mrOk);
    ok->OnClick = [&](TObject*) { Log.push_back("ok"); };
    result = dialog.ShowModal();
    Tip->Add("after the dialog");
  };
  SetModalHandler([](TForm& dialog) {
    TInputSimulator inner;
    inner.ClickControl(*dynamic_cast<TControl*>(dialog.FindComponent("OKButton")));
  });
  Sim.MoveTo(*Tip, 20, 15);
  Sim.ButtonDown();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(CaptureControl(), nullptr);
  Sim.ButtonUp();  // the release of the press that opened the dialog clicks nothing
  std::vector<std::string> log;
  for (const std::string& line : Log)
    if (line.find(":mouse") == std::string::npos) log.push_back(line);
  const std::vector<std::string> expected = {"Tip:down", "ok", "Tip:after the dialog", "Tip:up 20,15"};
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace vexa::testing
