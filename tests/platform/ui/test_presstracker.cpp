// The press of a push-type control: held, pointer off and back, release.

#include <gtest/gtest.h>

#include "platform/ui/Vexa_presstracker.h"

namespace vexa {
namespace {

// Follow returns true only when the pressed state flips while the button is held. The right and
// bottom edges of the client rectangle count as outside. End returns true only when a press was
// held.
TEST(PressTracker, FollowsThePointerWhileHeld) {
  const TRect client{0, 0, 10, 5};
  TPressTracker press;
  EXPECT_FALSE(press.Follow(client, 20, 20)) << "nothing held: moves change nothing";
  EXPECT_FALSE(press.Pressed());

  press.Begin();
  EXPECT_TRUE(press.Pressed());
  EXPECT_FALSE(press.Follow(client, 9, 4)) << "still inside";
  EXPECT_TRUE(press.Follow(client, 10, 4)) << "right edge is outside";
  EXPECT_FALSE(press.Pressed());
  EXPECT_TRUE(press.Held());
  // The pointer was already outside, so there is no change to report.
  EXPECT_FALSE(press.Follow(client, 50, -3));
  EXPECT_TRUE(press.Follow(client, 0, 0));
  EXPECT_TRUE(press.Pressed());

  EXPECT_TRUE(press.End());
  EXPECT_FALSE(press.Held());
  EXPECT_FALSE(press.End()) << "a second release has nothing to end";
}

}  // namespace
}  // namespace vexa
