// The demo's window "Report list" on an X server: the window shows what
// PaintTo shows, and a click sent to a column header sorts the channels.

#include "ReportPage.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"

namespace vexa::testing {
namespace {

using ReportPageWindow = DemoWindowTest;

TEST_F(ReportPageWindow, ShowsWhatPaintToShowsAndAHeaderClickSorts) {
  TForm form(nullptr);
  demo::TReportPage page = demo::BuildReportPage(form);
  const Window w = ShowOnTestScreen(form);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(form.Caption(), "Report list");
  TReportListView& view = *page.View;
  ASSERT_EQ(view.NrOfRows(), 200);
  EXPECT_EQ(view.Elem(1, 1), "CH-001");
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";

  // A click on the header of "Channel": a new view sorts descending first.
  const TRect head = view.CellRect(0, view.HeaderRows() - 1);
  const TRect at = view.FormRect();
  SendClick(w, at.Left + (head.Left + head.Right) / 2, at.Top + (head.Top + head.Bottom) / 2);
  EXPECT_TRUE(WaitUntil([&] { return view.Elem(1, 1) == "CH-200"; })) << view.Elem(1, 1);
  EXPECT_EQ(view.LastSortColumn(), 1);
  EXPECT_FALSE(view.LastSortOrder());
  EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(form) == 0; }))
      << DifferingPixels(form) << " pixels of the window differ from PaintTo";
}

}  // namespace
}  // namespace vexa::testing
