// The test kit fails when it should: wrong class, wrong text, no throw,
// values outside the tolerance, a changed pixel, a missing reference picture.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Vexa_exceptions.h"
#include "platform/graphics/Vexa_canvas.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

// A base class and a class derived from it, so that the exact-class check can be exercised.
VEXA_DECLARE_EXCEPTION(EKitBase, Exception);
VEXA_DECLARE_EXCEPTION(EKitDerived, EKitBase);

void ThrowDerived() { throw EKitDerived("derived"); }
void ThrowBase() { throw EKitBase("base text"); }
void ThrowNothing() {}

TEST(TestKit, ThrowMsgAcceptsExactClassAndText) {
  EXPECT_THROW_MSG(ThrowBase(), EKitBase, "base text");
  EXPECT_THROW_MSG(ThrowDerived(), EKitDerived, "derived");
}

TEST(TestKit, ThrowMsgRefusesOtherClassTextOrNoThrow) {
  // The derived exception is caught by the EKitBase handler but its typeid differs, so the check
  // fails.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowDerived(), EKitBase, "derived"), "a class derived from EKitBase");
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowBase(), EKitBase, "other text"), "expected \"other text\"");
  // EKitBase is not an EConvertError, so it lands in the general handler, whose message names the
  // expected class.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowBase(), EConvertError, "base text"), "expected EConvertError");
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(ThrowNothing(), EKitBase, "base text"), "threw nothing");
}

TEST(TestKit, RelNearCountsUnitsOfEpsilon) {
  const double eps = std::numeric_limits<double>::epsilon();
  // A difference of exactly 2 · ε · |1| is on the boundary and passes.
  EXPECT_REL_NEAR(1.0 + 2 * eps, 1.0, 2);
  EXPECT_REL_NEAR(-1e300 * (1 + 3 * eps), -1e300, 4);
  EXPECT_REL_NEAR(std::nan(""), std::nan(""), 1);
  EXPECT_REL_NEAR(HUGE_VAL, HUGE_VAL, 0);
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_NEAR(1.0 + 4 * eps, 1.0, 2), "ulps from");
  // A NaN reference matches only NaN, however large the tolerance.
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_NEAR(1.0, std::nan(""), 1e9), "ulps from");
  // With reference 0 the scale is the smallest normal double, about 2.2e-308, so 1e6 ulps allow
  // about 5e-318, far less than 1e-300.
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_NEAR(1e-300, 0.0, 1e6), "ulps from");
}

TEST(TestKit, RelWithinTakesABoundRelativeToTheReference) {
  // RelWithin turns the bound into ulps: 1e-10 / ε is about 4.5e5 ulps of |1|.
  EXPECT_REL_WITHIN(1.0 + 1e-11, 1.0, 1e-10);
  EXPECT_REL_WITHIN(-2e200 * (1 - 4e-13), -2e200, 1e-12);
  EXPECT_REL_WITHIN(std::nan(""), std::nan(""), 1e-3);
  EXPECT_REL_WITHIN(-HUGE_VAL, -HUGE_VAL, 0);
  EXPECT_REL_WITHIN(0.0, 0.0, 0);
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_WITHIN(1.0 + 3e-10, 1.0, 1e-10), "relative (allowed 1e-10)");
  // |−1 − 1| = 2 exceeds 1.5 · |1|.
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_WITHIN(-1.0, 1.0, 1.5), "differs from");  // the sign counts
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_WITHIN(1.0, std::nan(""), 1e9), "differs from");
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_WITHIN(HUGE_VAL, 1e308, 1e9), "differs from");
  // At zero the allowance is 1e-3 times the smallest normal, about 2.2e-311, below 1e-300.
  EXPECT_NONFATAL_FAILURE(EXPECT_REL_WITHIN(1e-300, 0.0, 1e-3), "differs from");
}

// Declares all four members, so Attach hooks every event; the exchange event takes five arguments
// after the sender and the percent event one, which are the counts the recorder keeps.
struct TFakeContainer {
  TNotifyEvent OnChange;
  TNotifyEvent OnResize;
  std::function<void(TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t)> OnSortExchange;
  std::function<void(TObject*, int32_t)> OnPercentDone;
};

TEST(TestKit, EventRecorderWritesOneLetterPerEvent) {
  TFakeContainer c;
  TEventRecorder events(c);
  c.OnChange(nullptr);
  c.OnResize(nullptr);
  // Letters the test adds land between the event letters in firing order.
  events.Add('x');
  c.OnChange(nullptr);
  EXPECT_EQ(events.Text(), "CRxC");
  EXPECT_EQ(events.Count('C'), 2);
  EXPECT_EQ(events.Count('S'), 0);
}

TEST(TestKit, EventRecorderKeepsPercentsAndExchanges) {
  TFakeContainer c;
  TEventRecorder events(c);
  c.OnPercentDone(nullptr, 50);
  // The uint8_t kind is stored as an int in the kept tuple.
  c.OnSortExchange(nullptr, 2, 3, 4, 1, 9);
  c.OnChange(nullptr);
  c.OnPercentDone(nullptr, 100);
  EXPECT_EQ(events.Text(), "PSCP");
  EXPECT_EQ(events.TextWithout('P'), "SC");
  EXPECT_EQ(events.Percents(), (std::vector<int32_t>{50, 100}));
  EXPECT_EQ(events.Exchanges(), (std::vector<TEventRecorder::TExchange>{{2, 3, 4, 1, 9}}));
  events.Clear();
  EXPECT_EQ(events.Text(), "");
  EXPECT_TRUE(events.Percents().empty());
  EXPECT_TRUE(events.Exchanges().empty());
}

class TMathStateKit : public TMathStateTest {};

TEST_F(TMathStateKit, StartsFromAClearState) {
  EXPECT_EQ(ProcStat.load(), 0.0);
  EXPECT_FALSE(AbortMathProc.load());
  EXPECT_FALSE(MathFeedBackProc);
  // SetUp and TearDown both reset, so the next test sees a clear state whatever order the tests
  // run in.
  AbortMathProc = true;  // left set on purpose: TearDown clears it
  ProcStat = 50;
  MathFeedBackProc = [](double) {};
}

TEST_F(TMathStateKit, DoesNotSeeTheLastTestsState) {
  EXPECT_FALSE(AbortMathProc.load());
  EXPECT_EQ(ProcStat.load(), 0.0);
}

/// Runs Body with reference pictures written into a scratch folder through
/// the opt-in variable, then restores the environment.
class PictureKit : public ::testing::Test {
protected:
  void SetUp() override {
    Bitmap.SetSize(8, 6);
    Bitmap.Canvas().Brush().SetColor(clWhite);
    Bitmap.Canvas().FillRect(TRect{0, 0, 8, 6});
    // Artifacts go into the scratch folder, so failing picture checks do not write into the shared
    // one.
    setenv("VEXA_TEST_ARTIFACTS", Scratch.Path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VEXA_TEST_ARTIFACTS");
    unsetenv("VEXA_UPDATE_PICTURES");
    std::error_code ec;
    // Removes the references the test wrote, so each run starts again with no "selftest"
    // reference; the error code covers a missing folder.
    std::filesystem::remove_all(std::filesystem::path(ReferencePicturesFolder()) / "selftest", ec);
  }
  TempDir Scratch;
  TBitmap Bitmap;
};

TEST_F(PictureKit, BitmapsEqualReportsTheChangedPixelAndSavesPictures) {
  TBitmap other;
  other.Assign(Bitmap);
  EXPECT_TRUE(BitmapsEqual(Bitmap, other, "same"));
  other.Canvas().SetPixels(3, 2, clRed);
  const auto result = BitmapsEqual(other, Bitmap, "kit/changed");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("first difference at (3, 2), 1 pixels differ"), std::string::npos)
      << result.message();
  for (const char* suffix : {"actual", "expected", "diff"}) {
    // "kit/changed" is flattened to "kit_changed_" in the artifact names.
    EXPECT_TRUE(std::filesystem::exists(Scratch.Path() / (std::string("kit_changed_") + suffix + ".png"))) << suffix;
  }
}

TEST_F(PictureKit, ReferencePictureIsWrittenOnlyOnRequest) {
  // Without a reference the check fails and saves the actual picture.
  EXPECT_NONFATAL_FAILURE(ExpectMatchesPicture(Bitmap, "selftest/white"), "no reference picture");
  EXPECT_TRUE(std::filesystem::exists(Scratch.Path() / "selftest_white_actual.png"));
  setenv("VEXA_UPDATE_PICTURES", "1", 1);
  // With updating on, the reference is written and the check passes.
  ExpectMatchesPicture(Bitmap, "selftest/white");
  unsetenv("VEXA_UPDATE_PICTURES");
  // With updating off again, the bitmap now matches the reference just written.
  ExpectMatchesPicture(Bitmap, "selftest/white");
  Bitmap.Canvas().SetPixels(0, 5, clBlack);
  // One changed pixel in the bottom row, at (0, 5), is reported as the first difference.
  EXPECT_NONFATAL_FAILURE(ExpectMatchesPicture(Bitmap, "selftest/white"), "first difference at (0, 5)");
}

}  // namespace
}  // namespace vexa::testing
