// Array routines: predicates, search, sorting, local statistics, linearity.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "arrays/Vexa_openarrays.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

// NaN placed in data to show how the predicates, the sorted search and the median treat it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Resets the progress and abort globals around each test.
using ArraysSearch = vexa::testing::TMathStateTest;

// IsMonotone accepts non-decreasing or non-increasing data, and IsStrictlyMonotone also forbids
// equal neighbours; both hold for fewer than 3 values, and a NaN breaks both.
TEST_F(ArraysSearch, MonotonePredicates) {
  struct Case {
    TDoubleArray Data;
    bool Monotone, Strict;
  };
  const Case Cases[] = {
      {{}, true, true},
      {{2, 2}, true, true},  // fewer than 3 values
      {{1, 1, 2, 3}, true, false},
      {{3, 3, 2, 2, 1}, true, false},
      {{1, 2, 1}, false, false},
      {{1, 2, 3}, true, true},
      {{3, 2, 1}, true, true},
      {{1, 2, 2}, true, false},
      {{1, kNaN, 3}, false, false},
  };
  for (const Case& c : Cases) {
    EXPECT_EQ(IsMonotone(c.Data), c.Monotone) << ::testing::PrintToString(c.Data);
    EXPECT_EQ(IsStrictlyMonotone(c.Data), c.Strict) << ::testing::PrintToString(c.Data);
  }
  // Integer steps are compared, not subtracted: no overflow at the limits.
  EXPECT_TRUE(IsStrictlyMonotone(TIntArray{INT32_MIN, 0, INT32_MAX}));
  EXPECT_FALSE(IsMonotone(TIntArray{INT32_MAX, INT32_MIN, INT32_MAX}));
}

TEST_F(ArraysSearch, DichotomyAndEquality) {
  double a = -1, b = -1;
  // True only for exactly two distinct values; the smaller goes to the first output and the larger
  // to the second.
  EXPECT_TRUE(IsDichotomous(TDoubleArray{5, 2, 5, 2}, a, b));
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 5.0);
  a = b = -1;
  EXPECT_FALSE(IsDichotomous(TDoubleArray{5, 5}, a, b));
  EXPECT_FALSE(IsDichotomous(TDoubleArray{1, 2, 3}, a, b));
  EXPECT_FALSE(IsDichotomous(TDoubleArray{1, kNaN}, a, b));
  EXPECT_FALSE(IsDichotomous(TDoubleArray{1}, a, b));
  // The failures above left a at -1, so a false result does not write the outputs.
  EXPECT_EQ(a, -1.0);
  int32_t i = 0, j = 0;
  EXPECT_TRUE(IsDichotomous(TIntArray{INT32_MAX, INT32_MIN}, i, j));
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_EQ(j, INT32_MAX);

  EXPECT_TRUE(EqualArrays(TIntArray{1, 2}, TIntArray{1, 2}));
  EXPECT_FALSE(EqualArrays(TIntArray{1, 2}, TIntArray{1, 2, 3}));
  EXPECT_FALSE(EqualArrays(TInt2DArray{{1, 2}, {3, 4}}, TInt2DArray{{1, 2}, {3, 5}}));
  // The same cells in another shape are unequal, and ragged arrays are never equal, even to an
  // identical copy.
  EXPECT_FALSE(EqualArrays(TInt2DArray{{1, 2}}, TInt2DArray{{1}, {2}}));  // full shapes compared
  EXPECT_FALSE(EqualArrays(TInt2DArray{{1}, {2, 3}}, TInt2DArray{{1}, {2, 3}}));  // ragged
  EXPECT_TRUE(EqualArrays(TInt3DArray{{{1}}}, TInt3DArray{{{1}}}));
  EXPECT_TRUE(EqualArrays(TInt4DArray{{{{1, 2}}}}, TInt4DArray{{{{1, 2}}}}));
}

TEST_F(ArraysSearch, FindInArrays) {
  // FindInArray gives the first 0-based match, -2 for no match and -1 for an empty array.
  EXPECT_EQ(FindInArray(3, TIntArray{1, 3, 3}), 1);
  EXPECT_EQ(FindInArray(4, TIntArray{1, 3}), -2);
  EXPECT_EQ(FindInArray(4, TIntArray{}), -1);
  const TStrArray Names{"Alpha", "beta", "GammaRay"};
  struct Case {
    const char* Text;
    bool IgnoreCase, Partial;
    int32_t Result;
  };
  // IgnoreCase folds case and Partial accepts a substring, so "ray" matches "GammaRay" only with
  // both, and "Gamma" needs Partial.
  const Case Cases[] = {
      {"beta", false, false, 1}, {"BETA", false, false, -2}, {"BETA", true, false, 1},
      {"ray", false, true, -2},  {"ray", true, true, 2},     {"Gamma", false, false, -2},
      {"Gamma", false, true, 2},
  };
  for (const Case& c : Cases) {
    EXPECT_EQ(FindInArray(c.Text, Names, c.IgnoreCase, c.Partial), c.Result) << c.Text;
  }
  EXPECT_EQ(FindInArray("x", TStrArray{}, true, true), -1);
}

// The index of the nearest element is returned, the higher index on a tie in either order; values
// outside the first-to-last span, or NaN, give -2 even when a nearest element exists.
TEST_F(ArraysSearch, FindInSortedArrayTakesTheNearerNeighbour) {
  const TDoubleArray Up{1, 2, 3, 4};
  const TDoubleArray Down{4, 3, 2, 1};
  struct Case {
    double x;
    bool Ascending;
    int32_t Result;
  };
  const Case Cases[] = {
      {2.5, true, 2},   // equally near: the upper one
      {2.4, true, 1},   {3, true, 2},    {1, true, 0},   {4, true, 3},
      {5, true, -2},    {0.5, true, -2}, {kNaN, true, -2},
      {2.5, false, 2},  {3.9, false, 0}, {1, false, 3},  {4.5, false, -2},
  };
  for (const Case& c : Cases) {
    EXPECT_EQ(FindInSortedArray(c.x, c.Ascending ? Up : Down, c.Ascending), c.Result)
        << c.x << (c.Ascending ? " up" : " down");
  }
  EXPECT_EQ(FindInSortedArray(2, TDoubleArray{1, 2, 2, 2, 3}, true), 2);  // a run: the middle hit
  EXPECT_EQ(FindInSortedArray(1, TDoubleArray{}, true), -1);
  EXPECT_EQ(FindInSortedArray(7, TDoubleArray{7}, true), 0);
}

TEST_F(ArraysSearch, SortArrayCarriesTheIndex) {
  TDoubleArray d{3, 1, 2};
  TIntArray Index{99};
  // Sorts in place and replaces Index with the 1-based original position of each sorted value: 1
  // came from position 2, 2 from 3 and 3 from 1.
  ASSERT_EQ(SortArray(true, d, Index), 0);
  EXPECT_EQ(d, (TDoubleArray{1, 2, 3}));
  EXPECT_EQ(Index, (TIntArray{2, 3, 1}));

  TIntArray i{5, 1, 5, 3};
  ASSERT_EQ(SortArray(false, i, Index), 0);
  EXPECT_EQ(i, (TIntArray{5, 5, 3, 1}));
  // The two 5s may come in either order, so only the positions of 3 (4th) and 1 (2nd) are checked.
  EXPECT_EQ(Index[2], 4);
  EXPECT_EQ(Index[3], 2);

  TDoubleArray One{4};
  // One value gives -1, yet Index is still set to {1}.
  EXPECT_EQ(SortArray(true, One, Index), -1);
  EXPECT_EQ(Index, (TIntArray{1}));

  // A larger shuffle against std::sort; the index maps back to the input.
  TDoubleArray Data(1000);
  for (size_t k = 0; k < Data.size(); ++k) Data[k] = std::fmod(double(k) * 7919.0, 1009.0);
  const TDoubleArray Input = Data;
  TDoubleArray Reference = Data;
  std::sort(Reference.begin(), Reference.end());
  ASSERT_EQ(SortArray(true, Data, Index), 0);
  EXPECT_EQ(Data, Reference);
  // Each sorted value must equal the input cell named by its 1-based index.
  for (size_t k = 0; k < Data.size(); ++k) EXPECT_EQ(Input[size_t(Index[k] - 1)], Data[k]);
}

TEST_F(ArraysSearch, SortArrayReportsProgressAndAborts) {
  TDoubleArray d{5, 4, 3, 2, 1, 0};
  TIntArray Index;
  int Steps = 0;
  // Set before the call to show that SortArray clears the abort flag when it starts.
  AbortMathProc = true;  // cleared at the start
  MathFeedBackProc = [&Steps](double) {
    // The callback raises the abort flag on its second progress report; SortArray then stops with
    // -2, leaving d unsorted.
    if (++Steps == 2) AbortMathProc = true;
  };
  EXPECT_EQ(SortArray(true, d, Index), -2);
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  EXPECT_EQ(Steps, 2);
  EXPECT_FALSE(std::is_sorted(d.begin(), d.end()));
}

TEST_F(ArraysSearch, SortAndRemoveDuplicates) {
  TIntArray a{3, 1, 3, 2, 1};
  // Returns the number of values removed; with true the result is also sorted, with false the
  // first occurrences keep their order.
  EXPECT_EQ(SortAndRemoveDuplicates(a, true), 2);
  EXPECT_EQ(a, (TIntArray{1, 2, 3}));
  TIntArray b{3, 1, 3};
  EXPECT_EQ(SortAndRemoveDuplicates(b, false), 1);
  EXPECT_EQ(b, (TIntArray{3, 1}));
  TIntArray c{7};
  EXPECT_EQ(SortAndRemoveDuplicates(c, true), -1);
  EXPECT_EQ(c, TIntArray{7});
}

TEST_F(ArraysSearch, LocalMeanAndMedian) {
  const TDoubleArray Data{1, 2, 3, 4, 5};
  // LocalMean averages the cells from Ix - width to Ix + width that lie within the limits: indices
  // 1..3 give 3, and limited to 2..4 only 3 and 4 remain.
  EXPECT_EQ(LocalMean(Data, 2, 1, 0, 4), 3.0);
  EXPECT_EQ(LocalMean(Data, 2, 1, 2, 4), 3.5);  // (3 + 4)/2
  // Ix 9 and the upper limit 9 clamp to index 4, so the window 3..5 keeps indices 3 and 4: (4 + 5)
  // / 2.
  EXPECT_EQ(LocalMean(Data, 9, 1, 0, 9), 4.5);   // Ix and limits clamped
  EXPECT_EQ(LocalMean(TDoubleArray{}, 0, 1, 0, 0), 0.0);
  // Two INT32_MAX cells average to INT32_MAX exactly, so the integer sum does not overflow.
  EXPECT_EQ(LocalMean(TIntArray{INT32_MAX, INT32_MAX}, 0, 1, 0, 1), double(INT32_MAX));

  // LocalMedian uses the same window: all five cells sort to 1 3 5 7 9, median 5; an even count
  // averages the middle pair.
  EXPECT_EQ(LocalMedian(TDoubleArray{9, 1, 5, 7, 3}, 2, 2, 0, 4), 5.0);
  EXPECT_EQ(LocalMedian(TIntArray{9, 1, 5, 7, 3}, 2, 1, 2, 4), 6.0);  // 5 and 7
  EXPECT_EQ(LocalMedian(TDoubleArray{kNaN, 1, 2}, 1, 1, 0, 2), 2.0);  // NaN ranks last
  EXPECT_EQ(LocalMedian(TIntArray{}, 0, 0, 0, 0), 0.0);
}

TEST_F(ArraysSearch, CheckLinearityListsExactlyTheBreaks) {
  TIntArray Breaks{77, 78};
  // Steps 1 1 2 2 change after index 2, so that index is the one break; Breaks is replaced, not
  // appended to.
  EXPECT_EQ(CheckLinearity(TDoubleArray{0, 1, 2, 4, 6}, 0.1, Breaks), 1);
  EXPECT_EQ(Breaks, TIntArray{2});
  EXPECT_EQ(CheckLinearity(TDoubleArray{0, 1, 2, 3}, 0.1, Breaks), 0);
  EXPECT_TRUE(Breaks.empty());
  Breaks = {5};
  EXPECT_EQ(CheckLinearity(TDoubleArray{0, 1}, 0.1, Breaks), 0);
  EXPECT_EQ(Breaks, TIntArray{5});  // fewer than 3 values: unchanged
  // Integer form without tolerance: steps 1 2 2 0 change at indices 1 and 3.
  EXPECT_EQ(CheckLinearity(TIntArray{0, 1, 3, 5, 5}, Breaks), 2);
  EXPECT_EQ(Breaks, (TIntArray{1, 3}));
  // Steps of the full integer range do not overflow.
  EXPECT_EQ(CheckLinearity(TIntArray{INT32_MIN, INT32_MAX, INT32_MIN}, Breaks), 1);
  EXPECT_EQ(Breaks, TIntArray{1});
}

}  // namespace
}  // namespace vexa
