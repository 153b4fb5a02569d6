// One-line edit and memo: typing, selection, clipboard, change events, caret blink.

#include "support/ControlTest.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa::testing {
namespace {

using EditTest = ControlsTest;

/// One user action: a key with modifiers, or typed text.
struct TAction {
  // Key is nonzero for a key press. Otherwise Typed holds the text to type.
  TShiftState Modifiers = 0;
  uint16_t Key = 0;
  std::string Typed;
};

TAction Key(uint16_t K, TShiftState Modifiers = 0) { return TAction{Modifiers, K, ""}; }
TAction Typed(const std::string& Text) { return TAction{0, 0, Text}; }
constexpr TShiftState kShift = ShiftBit(ssShift);
constexpr TShiftState kCtrl = ShiftBit(ssCtrl);

// Each action sets its own modifiers, and they are cleared at the end so that later input is
// unshifted.
void Perform(TInputSimulator& Sim, const std::vector<TAction>& Actions) {
  for (const TAction& a : Actions) {
    Sim.SetModifiers(a.Modifiers);
    if (a.Key) Sim.PressKey(a.Key);
    else Sim.Type(a.Typed);
  }
  Sim.SetModifiers(0);
}

TEST_F(EditTest, TypingSelectionAndClipboardCountCodePoints) {
  struct Case {
    std::string Name;
    std::string Start;  // text before, caret at the end
    bool ReadOnly;
    int32_t MaxLength;
    std::vector<TAction> Actions;
    std::string Text;
    int32_t SelStart, SelLength;
    std::string Clip;  // clipboard afterwards ("-" when untouched)
    int32_t Changes;
  };
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, four bytes
  // Positions count code points, not bytes. For example, "ü€" plus grin is 3 positions but 9
  // bytes, and typing it fires one change per code point. In the copy case the caret starts at 4.
  // Left moves it to 3, and two shift-lefts select positions 1 to 3, so the selection is é plus
  // grin. The read-only case shows that cut only copies.
  const std::vector<Case> cases = {
      {"type multi-byte", "", false, 0, {Typed("ü€" + grin)}, "ü€" + grin, 3, 0, "-", 3},
      {"backspace removes a whole code point", "aé" + grin, false, 0, {Key(VK_BACK)}, "aé", 2, 0, "-", 1},
      {"shift selection and copy", "aé" + grin + "b", false, 0,
       {Key(VK_LEFT), Key(VK_LEFT, kShift), Key(VK_LEFT, kShift), Key('C', kCtrl)}, "aé" + grin + "b", 1, 2,
       "é" + grin, 0},
      {"paste at the end", "aé" + grin + "b", false, 0,
       {Key(VK_LEFT), Key(VK_LEFT, kShift), Key(VK_LEFT, kShift), Key('C', kCtrl), Key(VK_END), Key('V', kCtrl)},
       "aé" + grin + "bé" + grin, 6, 0, "é" + grin, 1},
      {"select all and cut", "héllo", false, 0, {Key('A', kCtrl), Key('X', kCtrl)}, "", 0, 0, "héllo", 1},
      {"typing replaces the selection", "héllo", false, 0, {Key(VK_HOME), Key(VK_END, kShift), Typed("ß")}, "ß", 1,
       0, "-", 1},
      {"delete before a four-byte character", grin + "x", false, 0, {Key(VK_HOME), Key(VK_DELETE)}, "x", 0, 0, "-",
       1},
      {"left collapses a selection to its start", "abcd", false, 0, {Key(VK_LEFT, kShift), Key(VK_LEFT, kShift),
       Key(VK_LEFT)}, "abcd", 2, 0, "-", 0},
      {"stray byte is one position and stays", "a\xFF" "b", false, 0, {Key(VK_LEFT), Key(VK_LEFT, kShift)},
       "a\xFF" "b", 1, 1, "-", 0},
      {"read-only ignores edits but copies", "héllo", true, 0,
       {Typed("x\b"), Key(VK_DELETE), Key('A', kCtrl), Key('X', kCtrl), Key('V', kCtrl)}, "héllo", 0, 5, "héllo",
       0},
      {"max length stops typing", "ab", false, 3, {Typed("cd")}, "abc", 3, 0, "-", 1},
      {"control characters are not text", "ab", false, 0, {Key('B', kCtrl), Typed("\x01\x7F")}, "ab", 2, 0, "-", 0},
  };
  for (const Case& c : cases) {
    // Resetting the clipboard for each case lets "-" stand for "untouched".
    Clipboard().SetAsText("-");
    TForm form(nullptr);
    auto* edit = Place(&form, new TEdit(&form), 10, 10, 200, 24);
    edit->SetText(c.Start);
    edit->SetReadOnly(c.ReadOnly);
    edit->SetMaxLength(c.MaxLength);
    // With AutoSelect off, focusing on Show leaves the caret where it is instead of selecting the
    // whole text.
    edit->SetAutoSelect(false);
    form.Show();
    edit->SetSelStart(1000);  // clamped to the end
    int32_t changes = 0;
    // The handler is attached after setup, so the SetText calls made during setup are not counted.
    edit->OnChange = [&](TObject*) { ++changes; };
    TInputSimulator sim;
    Perform(sim, c.Actions);
    EXPECT_EQ(edit->Text(), c.Text) << c.Name;
    EXPECT_EQ(edit->SelStart(), c.SelStart) << c.Name;
    EXPECT_EQ(edit->SelLength(), c.SelLength) << c.Name;
    EXPECT_EQ(Clipboard().AsText(), c.Clip) << c.Name;
    EXPECT_EQ(changes, c.Changes) << c.Name;
  }
}

TEST_F(EditTest, SettingTextFiresChangeAtOnceAlsoFromItsOwnHandler) {
  TForm form(nullptr);
  auto* edit = Place(&form, new TEdit(&form), 0, 0, 100, 24);
  std::vector<std::string> seen;
  edit->OnChange = [&](TObject*) {
    seen.push_back(edit->Text());
    // The nested SetText fires its own change at once, inside the outer handler, which is why
    // "ABC" follows "abc" in seen.
    if (edit->Text() == "abc") edit->SetText("ABC");  // puts another text back, as a checking field does
  };
  edit->SetText("abc");
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "ABC"}));
  EXPECT_EQ(edit->Text(), "ABC");
  EXPECT_EQ(edit->SelStart(), 0);
  edit->SetText("ABC");  // unchanged: no event
  EXPECT_EQ(seen.size(), 2u);
  // Code can select and replace; positions count code points.
  edit->SetText("x\xC3\xA9y\xE2\x82\xACz");  // xéy€z
  // In x, é, y, €, z the positions are 0 to 4, so start 1 and length 3 cover é, y and €. Replacing
  // them with "-" leaves the caret after the inserted text, at 2.
  edit->SetSelStart(1);
  edit->SetSelLength(3);
  EXPECT_EQ(edit->SelText(), "\xC3\xA9y\xE2\x82\xAC");
  edit->SetSelText("-");
  EXPECT_EQ(edit->Text(), "x-z");
  EXPECT_EQ(edit->SelStart(), 2);
}

TEST_F(EditTest, MouseClickAndDragPlaceCaretAndSelection) {
  TForm form(nullptr);
  auto* edit = Place(&form, new TEdit(&form), 10, 10, 300, 24);
  edit->SetText("wide text here");
  form.Show();
  TInputSimulator sim;
  TCanvas& measure = edit->Canvas();
  measure.Font().Assign(edit->Font());
  // This x is the boundary between "wide" and " text", which is position 4. Dragging to the end of
  // "wide text" selects the 5 characters " text".
  const int32_t afterWide = 3 + measure.TextWidth("wide");  // text starts 3 px inside the border
  sim.MoveTo(*edit, afterWide, 12);
  sim.ButtonDown();
  sim.MoveTo(*edit, 3 + measure.TextWidth("wide text"), 12);
  sim.ButtonUp();
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelStart(), 4);
  EXPECT_EQ(edit->SelText(), " text");
  sim.MoveTo(*edit, 290, 12);  // beyond the text: caret at the end
  sim.Click();
  // 14 is the code-point length of "wide text here".
  EXPECT_EQ(edit->SelStart(), 14);
  EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditTest, CaretBlinksOnTheLoopTimerWhileFocused) {
  TForm form(nullptr);
  auto* first = Place(&form, new TEdit(&form), 0, 0, 100, 24);
  auto* second = Place(&form, new TEdit(&form), 0, 30, 100, 24);
  second->SetText("selected");
  form.Show();
  ASSERT_TRUE(first->Focused());
  const int64_t half = TCustomEdit::CaretBlinkTime;
  struct Step {
    int64_t Advance;
    bool Visible;
  };
  // The clock advances add up. At half - 1 the caret is still shown, one more millisecond hides
  // it, and each further half period toggles it.
  for (const Step& s : std::vector<Step>{{half - 1, true}, {1, false}, {half, true}, {half, false}}) {
    TestClock().Advance(s.Advance);
    EXPECT_EQ(first->CaretVisible(), s.Visible) << TestClock().TickCount();
  }
  TInputSimulator sim;
  sim.Type("a");  // typing shows the caret again and restarts the period
  EXPECT_TRUE(first->CaretVisible());
  TestClock().Advance(half - 1);
  EXPECT_TRUE(first->CaretVisible());
  // The caret of the edit that lost focus is hidden and stays hidden, as the later 10-period
  // advance checks. The next edit's 8-character text is all selected.
  sim.PressKey(VK_TAB);  // AutoSelect selects the whole text of the next edit
  EXPECT_FALSE(first->CaretVisible());
  EXPECT_EQ(second->SelLength(), 8);
  TestClock().Advance(10 * half);
  EXPECT_FALSE(first->CaretVisible());

  // With timers refused no blink timer can be armed, so the caret of the refocused edit never
  // toggles.
  SetTimersRefused(true);  // no timer: the caret stays shown
  sim.PressKey(VK_TAB);
  TestClock().Advance(3 * half);
  EXPECT_TRUE(first->CaretVisible());
}

TEST_F(EditTest, CaretAndSelectionArePainted) {
  TForm form(nullptr);
  form.SetColor(clWhite);
  auto* edit = Place(&form, new TEdit(&form), 0, 0, 100, 24);
  auto* other = Place(&form, new TEdit(&form), 0, 40, 100, 24);
  edit->SetText("MMMM");
  form.Show();
  TBitmap shot;
  auto highlighted = [&] {
    form.PaintTo(shot);
    int32_t count = 0;
    // Counts the highlight-coloured pixels along the middle row of the edit. Any count above 10 is
    // taken as "selection shown".
    for (int32_t x = 0; x < 100; ++x) count += shot.Canvas().Pixels(x, 12) == ColorToRGB(clHighlight);
    return count;
  };
  EXPECT_GT(highlighted(), 10);  // focused with AutoSelect: the whole text is highlighted
  other->SetFocus();
  EXPECT_EQ(highlighted(), 0);  // HideSelection
  edit->SetHideSelection(false);
  EXPECT_GT(highlighted(), 10);
}

TEST_F(EditTest, MemoLinesFollowTheTextAndKeysMoveBetweenLines) {
  TForm form(nullptr);
  auto* memo = Place(&form, new TMemo(&form), 0, 0, 200, 100);
  auto* ok = Place(&form, new TButton(&form), 0, 120, 75, 25);
  ok->SetDefault(true);
  int32_t clicks = 0, changes = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  memo->OnChange = [&](TObject*) { ++changes; };
  // Each Add fires one change, and Text joins the lines with "\n".
  memo->Lines().Add("first");
  memo->Lines().Add("ü2");
  EXPECT_EQ(memo->Text(), "first\nü2");
  EXPECT_EQ(changes, 2);
  form.Show();
  memo->SetSelStart(3);  // fir|st
  TInputSimulator sim;
  // Column 3 is clamped to 2, the length of "ü2". The position is then 6 for "first\n" plus 2,
  // which gives 8.
  sim.PressKey(VK_DOWN);  // same column, clamped to the shorter line
  EXPECT_EQ(memo->SelStart(), 8);
  sim.Type("\rnew");  // Enter belongs to the memo, not the Default button
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(memo->Text(), "first\nü2\nnew");
  EXPECT_EQ(memo->Lines().Items(), (std::vector<std::string>{"first", "ü2", "new"}));
  sim.PressKey(VK_UP);
  sim.PressKey(VK_HOME);
  sim.SetModifiers(kShift);
  sim.PressKey(VK_END);
  sim.SetModifiers(0);
  EXPECT_EQ(memo->SelText(), "ü2");
  // The paste replaces the selected "ü2". Both CRLF and a lone CR each count as one line break,
  // giving the three lines a, b and c.
  Clipboard().SetAsText("a\r\nb\rc");
  sim.SetModifiers(kCtrl);
  sim.PressKey('V');
  sim.SetModifiers(0);
  EXPECT_EQ(memo->Lines().Items(), (std::vector<std::string>{"first", "a", "b", "c", "new"}));
  // Without WantReturns the memo lets Enter go to the Default button.
  memo->SetWantReturns(false);
  sim.PressKey(VK_RETURN);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EditTest, FreeingTheEditInsideItsChangeLeavesNothingBehind) {
  TForm form(nullptr);
  auto* edit = Place(&form, new TEdit(&form), 0, 0, 100, 24);
  form.Show();
  // The edit is freed on its first change, so the typed "x" is the last input it handles.
  edit->OnChange = [edit](TObject*) { delete edit; };
  TInputSimulator sim;
  sim.Type("x");
  EXPECT_EQ(form.ControlCount(), 0);
  TestClock().Advance(2000);  // no blink tick reaches the freed edit
  // Further typing must not reach the freed edit.
  sim.Type("yz");
}

}  // namespace
}  // namespace vexa::testing
