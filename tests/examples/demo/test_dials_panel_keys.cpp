// Keys typed on the X server into the demo panel's numeric field: a click
// focuses the field, key presses sent to the real window edit it, the value
// and the meter's upper limit follow, and the window shows the new text
// (what PaintTo shows, and no longer what it showed before).

#include "DialsPanel.h"

// Xlib comes with the fixture, after the framework's headers.
#include "DemoWindowTest.h"

// Xlib's key symbols after the framework's headers.
#include <X11/keysym.h>

namespace vexa::testing {
namespace {

using DialsPanelKeys = DemoWindowTest;

TEST_F(DialsPanelKeys, TypedKeysEditTheFieldAndTheWindowShowsIt) {
  TForm form(nullptr);
  demo::TDialsPanel panel = demo::BuildDialsPanel(form);
  demo::FreezeDialsPanel(panel);
  form.Show();
  const Window w = X11Backend()->WindowOf(form);
  ASSERT_NE(w, 0u);
  TNumIO2& field = *panel.Threshold;
  const double start = field.Value();
  const TRect box = field.BoundsRect();
  EXPECT_TRUE(WaitUntil([&] { return WindowPixels(form, box) == PaintedPixels(form, box); }));
  const std::vector<uint32_t> before = WindowPixels(form, box);
  ASSERT_FALSE(before.empty());

  // A click in the value box focuses the field.
  SendClick(w, box.Left + field.LeftSpace() + field.TextBoxWidth() / 2, box.Top + field.Height() / 2);
  ASSERT_TRUE(WaitUntil([&] { return field.Focused(); }));

  // Clear the text, then type 92.5; a letter the float format refuses
  // leaves it as it is.
  const size_t length = field.Text().size();
  SendKey(w, XK_End);
  for (size_t i = 0; i < length; ++i) SendKey(w, XK_BackSpace);
  for (const KeySym key : {XK_9, XK_2, XK_period, XK_5, XK_a}) SendKey(w, key);
  EXPECT_TRUE(WaitUntil([&] { return field.Text() == "92.5"; })) << "text \"" << field.Text() << "\"";
  Application().ProcessMessages();
  EXPECT_EQ(field.Text(), "92.5");
  EXPECT_EQ(field.Value(), 92.5);
  EXPECT_NE(field.Value(), start);
  EXPECT_FALSE(field.OutOfRange());
  EXPECT_EQ(panel.Meter->ThresholdHigh(), 92.5);  // OnChange followed every accepted key

  // The window shows the new text: equal to PaintTo, different from before.
  std::vector<uint32_t> after;
  EXPECT_TRUE(WaitUntil([&] {
    after = WindowPixels(form, box);
    return after == PaintedPixels(form, box);
  }));
  EXPECT_NE(after, before);

  // Backspace twice and a digit: "92.5" becomes "927", out of range; the
  // window follows again.
  SendKey(w, XK_BackSpace);
  SendKey(w, XK_BackSpace);
  SendKey(w, XK_7);
  EXPECT_TRUE(WaitUntil([&] { return field.Text() == "927"; })) << "text \"" << field.Text() << "\"";
  EXPECT_EQ(field.Value(), 927);
  EXPECT_TRUE(field.OutOfRange());
  EXPECT_TRUE(WaitUntil([&] { return WindowPixels(form, box) == PaintedPixels(form, box); }));
}

}  // namespace
}  // namespace vexa::testing
