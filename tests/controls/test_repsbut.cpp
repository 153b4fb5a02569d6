// TRepSpeedButton: repeated clicks on the test clock while the left button
// is held, release, leave, right button, setters without a press, timer
// refusal, and a handler that frees the button.

#include <string>
#include <vector>

#include "DialsTest.h"
#include "controls/Vexa_repsbut.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

class RepSpeedButtonTest : public DialsTest {
protected:
  void SetUp() override {
    DialsTest::SetUp();
    Button = Make<TRepSpeedButton>(40, 30);
    Button->SetName("Rep1");
    Button->OnRepeatClick = [this](TObject*) { Repeats.push_back(TestClock().TickCount() - Start); };
    Button->OnClick = [this](TObject*) { ++Clicks; };
    Input.MoveTo(*Button, 20, 15);
  }
  void Press(TMouseButton Which = mbLeft) {
    Start = TestClock().TickCount();
    Input.ButtonDown(Which);
  }
  TRepSpeedButton* Button = nullptr;
  TInputSimulator Input;
  int64_t Start = 0;
  std::vector<int64_t> Repeats;
  int32_t Clicks = 0;
};

TEST_F(RepSpeedButtonTest, HeldOneSecond) {
  EXPECT_EQ(Button->StartClickInterval(), 500);
  EXPECT_EQ(Button->RepeatClickInterval(), 200);
  Press();
  EXPECT_TRUE(Button->Repeating());
  TestClock().Advance(1000);
  EXPECT_EQ(Repeats, (std::vector<int64_t>{500, 700, 900}));
  EXPECT_EQ(Clicks, 0);
  Input.ButtonUp();
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(Button->Repeating());
  EXPECT_EQ(ActiveTimerCount(), 0);
  TestClock().Advance(1000);
  EXPECT_EQ(Repeats.size(), 3u);
}

TEST_F(RepSpeedButtonTest, ShortClickAndRightButton) {
  Press();
  TestClock().Advance(499);
  Input.ButtonUp();
  TestClock().Advance(2000);
  EXPECT_TRUE(Repeats.empty());
  EXPECT_EQ(Clicks, 1);
  Press(mbRight);
  TestClock().Advance(2000);
  Input.ButtonUp(mbRight);
  EXPECT_TRUE(Repeats.empty());
  EXPECT_EQ(ActiveTimerCount(), 0);
}

TEST_F(RepSpeedButtonTest, LeavingStopsAtOnce) {
  Press();
  TestClock().Advance(600);
  Input.MoveTo(Form, 39, 60);  // off the button, still held
  TestClock().Advance(1400);
  EXPECT_EQ(Repeats, (std::vector<int64_t>{500}));
  Input.ButtonUp();
  EXPECT_EQ(Clicks, 0);  // released off the button
  EXPECT_EQ(ActiveTimerCount(), 0);
}

TEST_F(RepSpeedButtonTest, SettersWithoutAPressArmNothing) {
  Button->SetRepeatClickInterval(50);
  Button->SetStartClickInterval(60);
  Button->OnRepeatClick = [this](TObject*) { Repeats.push_back(-1); };
  TestClock().Advance(5000);
  EXPECT_TRUE(Repeats.empty());
  EXPECT_EQ(ActiveTimerCount(), 0);
  Button->SetRepeatClickInterval(5);
  EXPECT_EQ(Button->RepeatClickInterval(), 10);
  Button->SetStartClickInterval(-3);
  EXPECT_EQ(Button->StartClickInterval(), 10);
}

TEST_F(RepSpeedButtonTest, SettersWhileHeldReArm) {
  Press();
  TestClock().Advance(100);
  Button->SetStartClickInterval(300);  // the start phase begins again at 100
  TestClock().Advance(300);
  EXPECT_EQ(Repeats, (std::vector<int64_t>{400}));
  Button->SetRepeatClickInterval(50);  // from 400 every 50 ms
  TestClock().Advance(120);
  EXPECT_EQ(Repeats, (std::vector<int64_t>{400, 450, 500}));
  Input.ButtonUp();
}

TEST_F(RepSpeedButtonTest, RefusedTimer) {
  SetTimersRefused(true);
  EXPECT_THROW_MSG(Button->Perform(WM_LBUTTONDOWN, 0, PackMousePos(5, 5)), EVexaRepSpeedButton,
                   "Component \"Rep1\": no timer available");
  EXPECT_FALSE(Button->Repeating());
  Button->Perform(WM_LBUTTONUP, 0, PackMousePos(5, 5));
  SetTimersRefused(false);
  // Refused when the start phase switches to the repeat interval: the
  // tick's error goes to the application, the repetition ends.
  Press();
  SetTimersRefused(true);
  TestClock().Advance(1000);
  SetTimersRefused(false);
  EXPECT_TRUE(Repeats.empty());
  EXPECT_EQ(Application().HandledExceptions(),
            (std::vector<std::string>{"Component \"Rep1\": no timer available"}));
  EXPECT_FALSE(Button->Repeating());
  Input.ButtonUp();
}

TEST_F(RepSpeedButtonTest, HandlerMayFreeTheButton) {
  Button->OnRepeatClick = [this](TObject*) {
    Repeats.push_back(TestClock().TickCount() - Start);
    TRepSpeedButton* doomed = Button;
    Button = nullptr;
    delete doomed;  // frees this handler too: nothing after it
  };
  Press();
  TestClock().Advance(1000);
  EXPECT_EQ(Repeats, (std::vector<int64_t>{500}));
  Input.ButtonUp();
  EXPECT_EQ(ActiveTimerCount(), 0);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(RepSpeedButtonTest, DesignedButtonsDoNotRepeat) {
  Button->SetState(csDesigning, true);
  Press();
  TestClock().Advance(1000);
  Input.ButtonUp();
  EXPECT_TRUE(Repeats.empty());
}

}  // namespace
}  // namespace vexa::testing
