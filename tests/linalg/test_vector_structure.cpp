// Vectors: construction, size, events, fills, sorting, shuffling, search and extremes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_vector.h"
#include "support/VectorValues.h"
#include "platform/Vexa_random.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using testing::TEventRecorder;

using vexa::testing::SetValues;
using vexa::testing::ValuesOf;

// Infinities and quiet NaNs are used below to check how length, extremes, sorting and search treat
// non-finite input.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Indices are 1-based, and a new vector holds a single zero, so IsEmpty is already true.
TEST(VectorStructure, NewVectorHasOneZeroElementAndIsEmpty) {
  TVector v(nullptr);
  TIntVector iv(nullptr);
  EXPECT_EQ(v.NrOfElem(), 1);
  EXPECT_EQ(v.Elem(1), 0.0);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(iv.NrOfElem(), 1);
  EXPECT_TRUE(iv.IsEmpty());
  // Reads outside 1..NrOfElem do not fail: indices 0 and 2 of a one-element vector both give 0.
  EXPECT_EQ(v.Elem(0), 0.0);
  EXPECT_EQ(v.Elem(2), 0.0);
}

// Each case starts again from 1 2 3, and TEventRecorder counts change ('C') and resize ('R')
// notifications; a resize to the current size returns true but raises neither.
TEST(VectorStructure, ResizeKeepsLeadingValuesAndRefusesNonPositiveSizes) {
  struct Case {
    int32_t NewSize;
    bool Result;
    std::vector<double> After;
    int Changes, Resizes;
  };
  const Case Cases[] = {
      {3, true, {1, 2, 3}, 0, 0},      // the current size: nothing
      {0, false, {1, 2, 3}, 0, 0},
      {-5, false, {1, 2, 3}, 0, 0},
      {5, true, {1, 2, 3, 0, 0}, 1, 1},  // grows with zeros
      {2, true, {1, 2}, 1, 1},           // shrinks keeping the leading values
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.NewSize);
    TVector v(nullptr);
    SetValues(v, std::vector<double>{1, 2, 3});
    TEventRecorder Events(v);
    EXPECT_EQ(v.Resize(c.NewSize), c.Result);
    EXPECT_EQ(ValuesOf(v), c.After);
    EXPECT_EQ(Events.Count('C'), c.Changes);
    EXPECT_EQ(Events.Count('R'), c.Resizes);
  }
  // SetNrOfElem with a negative count leaves the vector at its one element instead of shrinking
  // it.
  TVector v(nullptr);
  v.SetNrOfElem(-5);
  EXPECT_EQ(v.NrOfElem(), 1);
}

// Memory errors name the component by its Name, and the failed operations must leave both the
// vector and the destination array as they were.
TEST(VectorStructure, FailedAllocationKeepsTheVectorAndNamesIt) {
  TVector v(nullptr);
  v.SetName("Vec1");
  SetValues(v, std::vector<double>{1, 2, 3});
  SetStorageLimit(1 << 20);
  EXPECT_THROW_MSG(v.Resize(1 << 20), EVexaVectorError, "Component \"Vec1\": not enough memory");
  TDoubleArray Dest{7};
  EXPECT_THROW_MSG(v.CopyToArray(Dest, 1, 3, 1 << 30), EVexaVectorError, "Component \"Vec1\": not enough memory on heap");
  TVector Big(nullptr);
  Big.SetName("Big");
  // With the limit at 0 the 200000-element resize succeeds; restoring the 1 MiB limit then makes
  // Quartiles fail on its heap work space.
  SetStorageLimit(0);
  Big.Resize(200000);
  SetStorageLimit(1 << 20);
  double q1 = 0, q2 = 0, q3 = 0;
  EXPECT_THROW_MSG(Big.Quartiles(0, 0, q1, q2, q3), EVexaVectorError, "Component \"Big\": not enough memory on heap");
  // The limit is lifted again before the checks, so that later tests can allocate freely.
  SetStorageLimit(0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Dest, TDoubleArray{7});
}

// One table for the notifications of representative operations.
TEST(VectorStructure, EventCounts) {
  // Each operation gets a vector holding 3 1 2 and a source holding 4 5 6; the expected counts are
  // written as sums of their parts.
  struct Case {
    const char* Name;
    std::function<void(TVector&, TVector&)> Operation;  // (vector, 3-element source)
    int Changes, Resizes, Exchanges;
  };
  const Case Cases[] = {
      {"setter in range", [](TVector& v, TVector&) { v.SetElem(2, 9); }, 1, 0, 0},
      {"setter out of range", [](TVector& v, TVector&) { v.SetElem(5, 9); }, 0, 0, 0},
      {"resize", [](TVector& v, TVector&) { v.Resize(4); }, 1, 1, 0},
      {"clone, same size", [](TVector& v, TVector& s) { v.Clone(&s); }, 3 + 1, 0, 0},
      {"clone, other size", [](TVector& v, TVector& s) { s.Resize(2); v.Clone(&s); }, 1 + 2 + 1, 1, 0},
      {"copy from vector", [](TVector& v, TVector& s) { v.CopyFrom(&s, 1, 2, 1); }, 2 + 1, 0, 0},
      {"copy from array", [](TVector& v, TVector&) { v.CopyFrom(TDoubleArray{1, 2, 3}, 0, 0, 1); }, 3 + 1, 0, 0},
      {"sort", [](TVector& v, TVector&) { v.SortElems(true, 0, 0); }, 1, 0, 2},
      {"sort, sorted already", [](TVector& v, TVector&) { v.SortElems(false, 0, 0); }, 1, 0, 0},
      {"sort, one element", [](TVector& v, TVector&) { v.SortElems(true, 2, 2); }, 0, 0, 0},
      {"fill", [](TVector& v, TVector&) { v.Fill(1); }, 1, 0, 0},
      {"add", [](TVector& v, TVector& s) { v.Add(&s); }, 1, 0, 0},
      {"shuffle", [](TVector& v, TVector&) { v.ShuffleElems(); }, 0, 0, 0},
      {"standardize", [](TVector& v, TVector&) { double m, s; v.Standardize(m, s); }, 0, 0, 0},
      {"mean centre", [](TVector& v, TVector&) { v.MeanCenter(); }, 0, 0, 0},
      {"qnormalize", [](TVector& v, TVector&) { double m, d; v.QNormalize(25, m, d); }, 0, 0, 0},
      {"assign", [](TVector& v, TVector& s) { v.Assign(s); }, 0, 0, 0},
      {"statistics", [](TVector& v, TVector&) { double m, s; v.MeanVar(0, 0, m, s); v.Percentile(50, 0, 0); }, 0, 0, 0},
      {"stream load", [](TVector& v, TVector& s) {
         // SaveToStream gets a null pointer and the stream is used and deleted afterwards, so the
         // call creates the stream and the lambda frees it.
         TMemoryStream* Stream = nullptr;
         s.SaveToStream(Stream, 0, 0);
         Stream->SetPosition(0);
         EXPECT_TRUE(v.LoadFromStream(Stream, false));
         delete Stream;
       }, 3 + 1, 0, 0},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    TVector v(nullptr), Source(nullptr);
    SetValues(v, std::vector<double>{3, 1, 2});  // sorting it ascending takes two exchanges
    SetValues(Source, std::vector<double>{4, 5, 6});
    // This case sorts descending, so it needs 3 2 1 to start with no exchange ('S') at all.
    if (std::string(c.Name) == "sort, sorted already") {
      SetValues(v, std::vector<double>{3, 2, 1});
    }
    // The recorder is attached only after the setup, so the writes done by SetValues are not
    // counted.
    TEventRecorder Events(v);
    c.Operation(v, Source);
    EXPECT_EQ(Events.Count('C'), c.Changes);
    EXPECT_EQ(Events.Count('R'), c.Resizes);
    EXPECT_EQ(Events.Count('S'), c.Exchanges);
  }
}

TEST(VectorStructure, SortReportsEachExchangeAfterItIsDone) {
  TVector v(nullptr);
  SetValues(v, std::vector<double>{3, 1, 2});
  std::vector<std::vector<double>> Seen;
  std::vector<std::array<int32_t, 5>> Args;
  // The handler copies the values on each call, which shows whether the exchange has already been
  // made when it is reported.
  v.OnSortExchange = [&](TObject* Sender, uint8_t Kind, int32_t i1, int32_t i2, int32_t First, int32_t Last) {
    EXPECT_EQ(Sender, &v);
    Args.push_back({Kind, i1, i2, First, Last});
    Seen.push_back(ValuesOf(v));
  };
  v.SortElems(true, 0, 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1, 2, 3}));
  // The first gap is 2·10 div 13 = 1: (1,2) gives 1 3 2, then (2,3) gives 1 2 3.
  ASSERT_EQ(Args.size(), 2u);
  // Kind is 0, and First and Last are passed on as given (0, 0), not as the range that was
  // actually sorted.
  EXPECT_EQ(Args[0], (std::array<int32_t, 5>{0, 1, 2, 0, 0}));
  EXPECT_EQ(Seen[0], (std::vector<double>{1, 3, 2}));
  EXPECT_EQ(Args[1], (std::array<int32_t, 5>{0, 2, 3, 0, 0}));
}

TEST(VectorStructure, SortRangesAndDirections) {
  struct Case {
    bool Ascending;
    int32_t First, Last;
    std::vector<int32_t> After;
  };
  const Case Cases[] = {
      {true, 0, 0, {1, 2, 3, 5, 8, 9}},
      {false, 0, 0, {9, 8, 5, 3, 2, 1}},
      {true, 5, 2, {5, 1, 3, 8, 9, 2}},   // reversed pair: elements 2..5
      {true, -3, 3, {1, 5, 9, 3, 8, 2}},  // clamped to 1..3
      {true, 6, 99, {5, 9, 1, 3, 8, 2}},  // one element: nothing
  };
  for (const Case& c : Cases) {
    TIntVector v(nullptr);
    SetValues(v, std::vector<int32_t>{5, 9, 1, 3, 8, 2});
    v.SortElems(c.Ascending, c.First, c.Last);
    EXPECT_EQ(ValuesOf(v), c.After) << c.First << ".." << c.Last;
  }
  // A large random vector ends sorted; NaNs do not break the sort.
  TVector Big(nullptr);
  // A fixed seed makes the 5000 random values the same on every run.
  Big.Resize(5000);
  SetRandSeed(7);
  Big.FillRandomUniform(-1, 1);
  Big.SortElems(true, 0, 0);
  const auto Sorted = ValuesOf(Big);
  EXPECT_TRUE(std::is_sorted(Sorted.begin(), Sorted.end()));
  // Only the element count is checked here; the order of values around a NaN is not.
  SetValues(Big, std::vector<double>{3, kNaN, 1});
  Big.SortElems(true, 0, 0);
  EXPECT_EQ(Big.NrOfElem(), 3);
}

// There are 24 permutations of four, so 24000 draws give an expected 1000 of each.
TEST(VectorStructure, ShuffleGivesEveryPermutationOfFourAlike) {
  SetRandSeed(12345);
  TIntVector v(nullptr);
  SetValues(v, std::vector<int32_t>{1, 2, 3, 4});
  std::map<std::vector<int32_t>, int> Counts;
  constexpr int kDraws = 24000;
  for (int i = 0; i < kDraws; ++i) {
    v.ShuffleElems();
    ++Counts[ValuesOf(v)];
  }
  // Every one of the 24 orders has to appear before the spread is measured at all.
  ASSERT_EQ(Counts.size(), 24u);
  // Chi-square with 23 degrees of freedom: 49.7 is the 0.1 % point. The
  // old "n random transpositions" shuffle gives values in the hundreds.
  double ChiSquare = 0;
  const double Expected = kDraws / 24.0;
  for (const auto& [Perm, Count] : Counts) {
    ChiSquare += (Count - Expected) * (Count - Expected) / Expected;
  }
  EXPECT_LT(ChiSquare, 49.7);
}

TEST(VectorStructure, FillsClearAndIsEmpty) {
  TVector v(nullptr);
  v.Resize(4);
  // A resized vector holds only zeros, and IsEmpty is true for an all-zero vector; a single
  // nonzero element makes it false.
  EXPECT_TRUE(v.IsEmpty());
  v.FillSerial(1, 0.1);
  EXPECT_FALSE(v.IsEmpty());
  // Repeated addition: 1 + 0.1 + 0.1 + 0.1, not 1 + 3·0.1.
  EXPECT_EQ(v.Elem(4), ((1 + 0.1) + 0.1) + 0.1);
  v.Clear();
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(ValuesOf(v), (std::vector<double>(4, 0.0)));
  v.SetElem(7, 1);  // outside: IsEmpty stays
  EXPECT_TRUE(v.IsEmpty());
  v.SetElem(2, 1);
  EXPECT_FALSE(v.IsEmpty());

  TIntVector iv(nullptr);
  iv.Resize(3);
  iv.FillSerial(INT32_MAX - 1, 1);  // wraps like the library's integers
  EXPECT_EQ(ValuesOf(iv), (std::vector<int32_t>{INT32_MAX - 1, INT32_MAX, INT32_MIN}));
  iv.Fill(INT32_MIN);
  // The absolute value of INT32_MIN cannot be represented as int32, and the result stays
  // INT32_MIN.
  iv.AbsVal();
  EXPECT_EQ(iv.Elem(1), INT32_MIN);

  // AbsVal has to clear the sign bit of -0 and of a negative NaN, not only make -2 positive.
  SetValues(v, std::vector<double>{-0.0, -2, -kNaN, 3});
  v.AbsVal();
  EXPECT_FALSE(std::signbit(v.Elem(1)));
  EXPECT_FALSE(std::signbit(v.Elem(3)));
  EXPECT_EQ(v.Elem(2), 2);
  // Mirror reverses the order: 0 2 NaN 3 becomes 3 NaN 2 0, so element 3 is the former element 2.
  v.Mirror();
  EXPECT_EQ(v.Elem(1), 3);
  EXPECT_EQ(v.Elem(3), 2);
}

// The uniform fill covers [2, 5) with 5 excluded, and the Gaussian fill is checked for mean 10 and
// standard deviation 2 within 0.1 over 20000 values.
TEST(VectorStructure, RandomFillsUseTheirRanges) {
  SetRandSeed(99);
  TVector v(nullptr);
  v.Resize(20000);
  v.FillRandomUniform(2, 5);
  double Lo = 0, Hi = 0;
  v.MinMax(0, 0, Lo, Hi);
  EXPECT_GE(Lo, 2);
  EXPECT_LT(Hi, 5);
  v.FillRandomGauss(10, 2);
  double Mean = 0, Variance = 0;
  v.MeanVar(0, 0, Mean, Variance);
  EXPECT_NEAR(Mean, 10, 0.1);
  EXPECT_NEAR(std::sqrt(Variance), 2, 0.1);
}

TEST(VectorStructure, AssignCloneAndTheirLimits) {
  TVector a(nullptr), b(nullptr);
  SetValues(a, std::vector<double>{1, 2, 3});
  int Calls = 0;
  a.OnChange = [&](TObject*) { ++Calls; };
  b.Assign(a);
  EXPECT_EQ(ValuesOf(b), ValuesOf(a));
  EXPECT_FALSE(b.IsEmpty());
  // Assign copies the OnChange handler along with the values, so a write to b counts on a's
  // counter.
  b.SetElem(1, 5);  // the handler came along
  EXPECT_EQ(Calls, 1);
  TIntVector iv(nullptr);
  // Assign between double and integer vectors throws EConvertError in both directions.
  EXPECT_THROW(iv.Assign(a), EConvertError);
  EXPECT_THROW(a.Assign(iv), EConvertError);
  TVector c(nullptr);
  a.AssignTo(c);
  EXPECT_EQ(ValuesOf(c), ValuesOf(a));
  // Cloning from null leaves the vector at its three elements.
  c.Clone(nullptr);
  EXPECT_EQ(c.NrOfElem(), 3);
}

// Squaring 3e200 gives about 9e400, which is past the double range, and squaring 3e-200 gives 0,
// so Leng has to scale the values to return 5e200 and 5e-200.
TEST(VectorStructure, LengthAvoidsOverflowAndUnderflow) {
  TVector v(nullptr);
  SetValues(v, std::vector<double>{3, 4});
  EXPECT_EQ(v.Leng(), 5.0);
  SetValues(v, std::vector<double>{3e200, 4e200});
  EXPECT_DOUBLE_EQ(v.Leng(), 5e200);
  // SetLeng rescales to the new length, 3e200 4e200 to 6 8, which needs the scaled length.
  v.SetLeng(10);  // the old plain sum made this zero the vector
  EXPECT_DOUBLE_EQ(v.Elem(1), 6);
  EXPECT_DOUBLE_EQ(v.Elem(2), 8);
  SetValues(v, std::vector<double>{3e-200, 4e-200});
  EXPECT_DOUBLE_EQ(v.Leng(), 5e-200);
  SetValues(v, std::vector<double>{1, kInf});
  EXPECT_EQ(v.Leng(), kInf);
  v.Fill(0);
  v.SetLeng(3);  // length 0: nothing
  EXPECT_EQ(v.Elem(1), 0.0);
  TIntVector iv(nullptr);
  SetValues(iv, std::vector<int32_t>{INT32_MIN, INT32_MIN});
  // Each element is -2147483648, so the expected length is sqrt(2) times 2^31, which only holds if
  // the values are squared as doubles.
  EXPECT_DOUBLE_EQ(iv.Leng(), std::sqrt(2.0) * 2147483648.0);
}

// NaNs are skipped, and among equal values the first index wins: in 2 7 1 7 1 the minimum is at 3
// and the maximum at 2.
TEST(VectorStructure, MinMaxStartsAtTheFirstNumber) {
  struct Case {
    std::vector<double> Values;
    double Min, Max;
    int32_t MinIx, MaxIx;
  };
  const Case Cases[] = {
      {{2, 7, 1, 7, 1}, 1, 7, 3, 2},
      {{kInf, kInf}, kInf, kInf, 1, 1},       // the old ±1.7e308 start reported no index
      {{-kInf, 5}, -kInf, 5, 1, 2},
      {{kNaN, 4, kNaN, -2}, -2, 4, 4, 2},
      {{kNaN, kNaN}, 1.7e308, -1.7e308, 1, 1},
  };
  for (const Case& c : Cases) {
    TVector v(nullptr);
    SetValues(v, c.Values);
    double Min = 0, Max = 0;
    int32_t MinIx = -1, MaxIx = -1;
    v.MinMax(0, 0, Min, Max, MinIx, MaxIx);
    EXPECT_EQ(Min, c.Min);
    EXPECT_EQ(Max, c.Max);
    EXPECT_EQ(MinIx, c.MinIx);
    EXPECT_EQ(MaxIx, c.MaxIx);
  }
  TIntVector iv(nullptr);
  SetValues(iv, std::vector<int32_t>{5, INT32_MIN, INT32_MAX});
  int32_t Min = 0, Max = 0;
  // The integer overload without indices, limited to elements 2..3, still returns both int32
  // extremes.
  iv.MinMax(2, 3, Min, Max);
  EXPECT_EQ(Min, INT32_MIN);
  EXPECT_EQ(Max, INT32_MAX);
}

TEST(VectorStructure, FindAndFindExact) {
  TVector v(nullptr);
  SetValues(v, std::vector<double>{5, 1, 3, 1, 4});
  EXPECT_EQ(v.Find(0, 0, 2.0), 2);     // tie between 1 and 3: lowest index
  // Within elements 3..5 (3 1 4), the value nearest 0 is the 1 at index 4.
  EXPECT_EQ(v.Find(3, 5, 0.0), 4);
  EXPECT_EQ(v.Find(0, 0, kNaN), 1);    // always an index in the range
  EXPECT_EQ(v.FindExact(0, 0, 1.0), 2);
  EXPECT_EQ(v.FindExact(3, 5, 1.0), 4);
  // FindExact returns 0 when the value does not occur.
  EXPECT_EQ(v.FindExact(0, 0, 7.0), 0);
  TIntVector iv(nullptr);
  SetValues(iv, std::vector<int32_t>{INT32_MIN, INT32_MAX});
  // Differences of 2³¹ and more are computed without overflow.
  EXPECT_EQ(iv.Find(0, 0, -1), 1);
  // 0 lies 2^31 from INT32_MIN and 2^31 - 1 from INT32_MAX, so index 2 is nearer; for -1 it is the
  // other way round.
  EXPECT_EQ(iv.Find(0, 0, 0), 2);
}

// Values outside the range go to the nearer end, -9 to index 1 and 9 to 4, and a vector of one
// element always gives 1.
TEST(VectorStructure, FindInSortedVector) {
  struct Case {
    std::vector<double> Values;
    bool Ascending;
    double Value;
    int32_t Index;
  };
  const Case Cases[] = {
      {{1, 2, 3, 4}, true, 2.5, 3},  // tie of the final pair goes to the higher index
      {{1, 2, 3, 4}, true, 2.4, 2},
      {{1, 2, 3, 4}, true, 3, 3},
      {{1, 2, 3, 4}, true, -9, 1},
      {{1, 2, 3, 4}, true, 9, 4},
      {{4, 3, 2, 1}, false, 2.2, 3},
      {{7}, true, 1, 1},
  };
  for (const Case& c : Cases) {
    TVector v(nullptr);
    SetValues(v, c.Values);
    EXPECT_EQ(v.FindInSortedVector(c.Ascending, c.Value), c.Index) << c.Value;
  }
}

}  // namespace
}  // namespace vexa
