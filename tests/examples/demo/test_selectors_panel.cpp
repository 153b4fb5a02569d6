// The demo's window "Calendar and selectors" on an X server: the window
// shows what PaintTo shows, and a day click and a mark click sent to the
// real window change the two labels.

#include "SelectorsPanel.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"

namespace vexa::testing {
namespace {

using SelectorsPanelWindow = DemoWindowTest;

TEST_F(SelectorsPanelWindow, ShowsWhatPaintToShowsAndClicksChangeTheLabels) {
  TForm form(nullptr);
  demo::TSelectorsPanel panel = demo::BuildSelectorsPanel(form);
  const Window w = ShowOnTestScreen(form);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(form.Caption(), "Calendar and selectors");
  EXPECT_EQ(panel.DateLabel->Caption(), "2024-05-20 Whit Monday");
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";

  // A click on the 24th, the Friday of the week of the 20th.
  TMiniCal& calendar = *panel.Calendar;
  ASSERT_EQ(calendar.CellText(5, 5), "24");
  const TRect day = calendar.CellRect(5, 5);
  const TRect at = calendar.FormRect();
  SendClick(w, at.Left + (day.Left + day.Right) / 2, at.Top + (day.Top + day.Bottom) / 2);
  EXPECT_TRUE(WaitUntil([&] { return panel.DateLabel->Caption() == "2024-05-24 Vexa release day"; }))
      << panel.DateLabel->Caption();

  // A click on mark 12.
  TMarkSel& marks = *panel.Marks;
  int64_t x = 0, y = 0;
  ASSERT_TRUE(marks.MarkCenter(12, x, y));
  SendClick(w, marks.FormRect().Left + static_cast<int>(x), marks.FormRect().Top + static_cast<int>(y));
  EXPECT_TRUE(WaitUntil([&] { return panel.MarkLabel->Caption() == "Mark 12"; })) << panel.MarkLabel->Caption();
  EXPECT_EQ(marks.Selected(), 12);

  // The window follows, highlight included: equal to PaintTo again.
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";
}

}  // namespace
}  // namespace vexa::testing
