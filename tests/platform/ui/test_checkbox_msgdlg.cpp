// The check box and the message box.

#include <string>
#include <vector>

#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "support/ControlTest.h"

namespace vexa::testing {
namespace {

using CheckBoxTest = ControlsTest;

// Only user input toggles the box and fires OnClick, each time with the new state. SetChecked
// changes the state silently, so the four recorded clicks come from the click, the space and the
// two halves of the double click. A disabled box ignores clicks.
TEST_F(CheckBoxTest, ClickOrSpaceTogglesCodeFiresNothing) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* box = Place(&form, new TCheckBox(&form), 10, 10, 120, 17);
  box->SetCaption("Show hidden");
  std::vector<bool> clicks;
  // The handler records Checked at the moment OnClick fires.
  box->OnClick = [&](TObject*) { clicks.push_back(box->Checked()); };
  form.Show();
  TInputSimulator sim;
  sim.ClickControl(*box);
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(box->Focused());
  sim.PressKey(VK_SPACE);
  EXPECT_FALSE(box->Checked());
  // A press that ends outside changes nothing; the pressed look follows the pointer.
  sim.MoveTo(*box, 5, 5);
  sim.ButtonDown();
  EXPECT_TRUE(box->Pressed());
  // Moving off the box clears the pressed look, and releasing there does not toggle.
  sim.MoveTo(form, 190, 90);
  EXPECT_FALSE(box->Pressed());
  sim.ButtonUp();
  EXPECT_FALSE(box->Checked());
  // Two quick clicks are two toggles, not a double click.
  sim.MoveTo(*box, 5, 5);
  sim.DoubleClick();
  EXPECT_FALSE(box->Checked());
  box->SetChecked(true);
  EXPECT_EQ(clicks, (std::vector<bool>{true, false, true, false}));
  box->SetEnabled(false);
  // The box stays checked from SetChecked because disabled input is ignored.
  sim.ClickControl(*box);
  EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxTest, BoxAndTickPixels) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 60, 40);
  form.SetColor(clBtnFace);
  // The 13-pixel box is centred in the 21-pixel height, so its top is at 10 + 4 = 14 and its left
  // at 10.
  auto* box = Place(&form, new TCheckBox(&form), 10, 10, 40, 21);  // box top (21 - 13) / 2 = 4
  box->SetChecked(true);
  form.Show();
  TBitmap picture;
  form.PaintTo(picture);
  // The tick by hand: three rows of lines (3, 5) -> (5, 7) -> (10, 2), each
  // without its end point, shifted down by 0, 1, 2; the box at (10, 14).
  TPixelSet tick;
  // Each of the three rows repeats the same seven points, one pixel lower than the row before.
  for (int32_t r = 0; r < 3; ++r)
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}})
      tick.insert({10 + x, 14 + y + r});
  TPixelSet inside;
  // The strict bounds keep only the inside of the box, x 11 to 21 and y 15 to 25, so frame pixels
  // drop out of the set.
  for (const auto& p : PixelsOf(picture, ColorToRGB(clWindowText)))
    if (p.first > 10 && p.first < 22 && p.second > 14 && p.second < 26) inside.insert(p);
  EXPECT_EQ(inside, tick);
  // The top row and the left column are both 13 pixels of frame colour.
  for (int32_t i = 0; i < 13; ++i) {
    EXPECT_EQ(ColorAt(picture, 10 + i, 14), ColorToRGB(clWindowFrame));
    EXPECT_EQ(ColorAt(picture, 10, 14 + i), ColorToRGB(clWindowFrame));
  }
  // (12, 16) lies inside the box and left of the tick's first column, so it shows the window
  // background.
  EXPECT_EQ(ColorAt(picture, 12, 16), ColorToRGB(clWindow));
}

using MessageDlgTest = ControlsTest;

TEST_F(MessageDlgTest, ButtonsResultsAndKeys) {
  struct TCase {
    TMsgDlgButtons buttons;
    std::string action;  // a button to click, or "enter" / "escape"
    TModalResult result;
    std::vector<std::string> names;
  };
  const TMsgDlgButtons yesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);
  // Buttons appear in a fixed order whatever the order of the flags, OK before Cancel and Abort
  // before Retry. Enter takes the first button. With no button asked for, the dialog shows OK, and
  // Escape returns mrOk.
  const TCase cases[] = {
      {yesNo, "YesButton", mrYes, {"YesButton", "NoButton"}},
      {yesNo, "NoButton", mrNo, {"YesButton", "NoButton"}},
      {yesNo, "enter", mrYes, {"YesButton", "NoButton"}},
      {yesNo, "escape", mrNo, {"YesButton", "NoButton"}},
      {yesNo | MsgDlgButton(mbCancel), "escape", mrCancel, {"YesButton", "NoButton", "CancelButton"}},
      {MsgDlgButton(mbCancel) | MsgDlgButton(mbOK), "enter", mrOk, {"OKButton", "CancelButton"}},
      {0, "escape", mrOk, {"OKButton"}},  // no button asked for: OK, which Escape also takes
      {MsgDlgButton(mbRetry) | MsgDlgButton(mbAbort), "escape", mrCancel, {"AbortButton", "RetryButton"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    std::vector<std::string> names;
    std::string caption, text;
    // The handler runs in place of the modal loop. It reads the form, then acts on it through
    // simulated input, and the result of that input is what MessageDlg returns.
    SetModalHandler([&](TForm& form) {
      caption = form.Caption();
      for (int32_t i = 0; i < form.ComponentCount(); ++i)
        if (dynamic_cast<TButton*>(form.Components(i))) names.push_back(form.Components(i)->Name());
      text = dynamic_cast<TControl&>(*form.FindComponent("MessageLabel")).Caption();
      EXPECT_EQ(form.Name(), "MessageDialog");
      TInputSimulator sim;
      if (c.action == "enter") sim.PressKey(VK_RETURN);
      else if (c.action == "escape") sim.PressKey(VK_ESCAPE);
      else sim.ClickControl(dynamic_cast<TControl&>(*form.FindComponent(c.action)));
    });
    EXPECT_EQ(MessageDlg("Replace it?", mtConfirmation, c.buttons), c.result);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(text, "Replace it?");
  }
  std::vector<std::string> captions;
  SetModalHandler([&](TForm& form) { captions.push_back(form.Caption()); });
  // The caption comes from the dialog type alone.
  for (const TMsgDlgType type : {mtWarning, mtError, mtInformation}) MessageDlg("x", type, MsgDlgButton(mbOK));
  EXPECT_EQ(captions, (std::vector<std::string>{"Warning", "Error", "Information"}));
}

}  // namespace
}  // namespace vexa::testing
