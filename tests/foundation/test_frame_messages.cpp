/*
 * Checks how error messages are built and which base classes the error types share, then the
 * shared progress state: ProgressStep adds its step to ProcStat, calls MathFeedBackProc with the
 * new total when one is set, and returns AbortMathProc.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_progress.h"
#include "fundora/Vexa_vexabase.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

TEST(FrameMessageTest, ComponentAndRoutineMessages) {
  TComponent Matrix(nullptr);
  Matrix.SetName("Matrix1");
  // The name goes between the opening quote and the suffix, so the suffix supplies the closing
  // quote, optionally after a sub-name such as ".Histogram".
  EXPECT_EQ(ComponentMessage(Matrix, "\": not enough memory on heap"),
            "Component \"Matrix1\": not enough memory on heap");
  EXPECT_EQ(ComponentMessage(Matrix, ".Histogram\": invalid number of bins"),
            "Component \"Matrix1.Histogram\": invalid number of bins");
  EXPECT_EQ(RoutineMessage("Polynomial", "invalid order of polynomial"),
            "Polynomial: invalid order of polynomial");
  // The unit's classes are EVexaError except the straight line's.
  EXPECT_THROW(throw EVexaMatrixError("x"), EVexaError);
  // The straight-line error is only expected to be an Exception, not an EVexaError.
  EXPECT_THROW(throw EVexaSLineError("x"), Exception);
}

/// Resets the shared progress globals around each test.
using ProgressTest = vexa::testing::TMathStateTest;

// Traced: 5 plus the default step 1 gives 6; plus 1.5 gives 7.5; plus 0.25 gives 7.75, and the
// feedback sees each new total.
TEST_F(ProgressTest, StepAddsCallsFeedbackAndReportsAbort) {
  ProcStat = 5.0;
  AbortMathProc = false;
  EXPECT_FALSE(ProgressStep());  // no feedback assigned
  EXPECT_EQ(ProcStat.load(), 6.0);

  std::vector<double> Seen;
  MathFeedBackProc = [&](double Value) { Seen.push_back(Value); };
  EXPECT_FALSE(ProgressStep(1.5));
  AbortMathProc = true;
  EXPECT_TRUE(ProgressStep(0.25));
  EXPECT_EQ(Seen, (std::vector<double>{7.5, 7.75}));
  EXPECT_EQ(ProcStat.load(), 7.75);
}

}  // namespace
}  // namespace vexa
