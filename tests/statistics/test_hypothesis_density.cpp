// The adaptive kernel density estimate against hypothesis_reference.inc
// (spacings by the gap definition in exact fractions, densities at 50
// digits), its progress events and its codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "linalg/Vexa_vector.h"
#include "statistics/Vexa_statis.h"
#include "support/VectorValues.h"
#include "support/VexaTestKit.h"

namespace {

#include "hypothesis_reference.inc"

using namespace vexa;
using vexa::testing::SetValues;
using vexa::testing::ValuesOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each reference case must return 0, give Intervals + 1 density points that agree with the
// reference to a relative 1e-12, report one-based positions of the extreme densities, and leave
// Data sorted ascending.
TEST(EstimateProbDensity, MatchesGapDefinition) {
  for (size_t c = 0; c < std::size(kDensityRef); ++c) {
    const auto& Ref = kDensityRef[c];
    TVector Data(nullptr), Dens(nullptr);
    SetValues(Data, Ref.x);
    // -7 is never a valid one-based index, so a call that does not write the extreme positions
    // fails the checks below.
    int32_t MinIx = -7, MaxIx = -7;
    ASSERT_EQ(EstimateProbDensity(Data, Dens, Ref.Low, Ref.High, Ref.Width, Ref.Range, Ref.Intervals, MinIx, MaxIx,
                                  nullptr),
              0)
        << c;
    ASSERT_EQ(Dens.NrOfElem(), Ref.Intervals + 1);
    for (size_t j = 0; j < Ref.Density.size(); ++j) {
      EXPECT_NEAR(Dens.Values()[j], Ref.Density[j], 1e-12 * Ref.Density[j]) << c << " point " << j;
    }
    const auto& d = Ref.Density;
    // std::max_element and std::min_element return the earliest entry among ties, so the expected
    // index is the first extreme; adding 1 turns the zero-based offset into the one-based index
    // the function reports.
    EXPECT_EQ(MaxIx, std::max_element(d.begin(), d.end()) - d.begin() + 1) << c;
    EXPECT_EQ(MinIx, std::min_element(d.begin(), d.end()) - d.begin() + 1) << c;
    std::vector<double> Sorted = Ref.x;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(ValuesOf(Data), Sorted) << c;  // sorted in place
  }
}

// The callback must be called once per data value and once per density point, Ref.x.size() +
// Intervals + 1 times in all, with a null Sender and nondecreasing percentages that end at 100.
TEST(EstimateProbDensity, ProgressRunsToHundredWithoutSender) {
  const auto& Ref = kDensityRef[1];
  TVector Data(nullptr), Dens(nullptr);
  SetValues(Data, Ref.x);
  std::vector<int32_t> Percent;
  bool SenderNull = true;
  int32_t MinIx = 0, MaxIx = 0;
  ASSERT_EQ(EstimateProbDensity(Data, Dens, Ref.Low, Ref.High, Ref.Width, Ref.Range, Ref.Intervals, MinIx, MaxIx,
                                [&](TObject* Sender, int32_t p) {
                                  SenderNull = SenderNull && Sender == nullptr;
                                  Percent.push_back(p);
                                }),
            0);
  EXPECT_TRUE(SenderNull);
  ASSERT_EQ(Percent.size(), Ref.x.size() + static_cast<size_t>(Ref.Intervals) + 1);
  EXPECT_TRUE(std::is_sorted(Percent.begin(), Percent.end()));
  EXPECT_EQ(Percent.front(), 3);  // round(100/30)
  EXPECT_EQ(Percent.back(), 100);
}

// After a throw from the handler, whether in the first stage or the second, the test requires
// Dens, MinIx and MaxIx to keep their earlier values, and the exception must leave
// EstimateProbDensity unchanged.
TEST(EstimateProbDensity, ThrowingHandlerLeavesDensityAlone) {
  const auto& Ref = kDensityRef[0];
  TVector Data(nullptr), Dens(nullptr);
  SetValues(Data, Ref.x);
  SetValues(Dens, {1, 2, 3});
  int32_t MinIx = -7, MaxIx = -7;
  for (const int32_t StopAt : {1, 45}) {  // in the spacings, in the densities
    int32_t Calls = 0;
    EXPECT_THROW(EstimateProbDensity(Data, Dens, Ref.Low, Ref.High, Ref.Width, Ref.Range, Ref.Intervals, MinIx,
                                     MaxIx,
                                     [&](TObject*, int32_t) {
                                       if (++Calls == StopAt) {
                                         throw std::runtime_error("stop");
                                       }
                                     }),
                 std::runtime_error);
    EXPECT_EQ(ValuesOf(Dens), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(MinIx, -7);
    EXPECT_EQ(MaxIx, -7);
  }
}

// Invalid input must return a negative code and change nothing. A width that is not a positive
// finite number gives -2. 9 or 10001 intervals give -1. A nonfinite data value gives -3. A
// nonfinite Low or High gives -4. In every such case no progress call may happen.
TEST(EstimateProbDensity, CodesLeaveEverythingUntouched) {
  struct TCase {
    const char* Name;
    std::vector<double> x;
    double Low, High, Width;
    int32_t Intervals, Status;
  };
  const std::vector<double> x = {3, 1, 2, 5};
  const TCase Cases[] = {
      {"width 0", x, 0, 6, 0.0, 20, -2},
      {"width negative", x, 0, 6, -1.0, 20, -2},
      {"width NaN", x, 0, 6, kNaN, 20, -2},
      {"width infinite", x, 0, 6, kInf, 20, -2},
      {"9 intervals", x, 0, 6, 1.0, 9, -1},
      {"10001 intervals", x, 0, 6, 1.0, 10001, -1},
      {"NaN value", {3, kNaN, 1}, 0, 6, 1.0, 20, -3},
      {"infinite value", {3, -kInf, 1}, 0, 6, 1.0, 20, -3},
      {"Low NaN", x, kNaN, 6, 1.0, 20, -4},
      {"High infinite", x, 0, kInf, 1.0, 20, -4},
  };
  for (const auto& c : Cases) {
    TVector Data(nullptr), Dens(nullptr);
    SetValues(Data, c.x);
    SetValues(Dens, {7, 8});
    int32_t MinIx = -7, MaxIx = -7;
    int32_t Calls = 0;
    // Range is fixed at 1.0, so only the field named in each case decides the code.
    EXPECT_EQ(EstimateProbDensity(Data, Dens, c.Low, c.High, c.Width, 1.0, c.Intervals, MinIx, MaxIx,
                                  [&](TObject*, int32_t) { ++Calls; }),
              c.Status)
        << c.Name;
    const std::vector<double> Seen = ValuesOf(Data);
    EXPECT_EQ(Seen.size(), c.x.size()) << c.Name;
    for (size_t i = 0; i < Seen.size(); ++i) {
      // NaN never equals itself, so NaN slots are matched with isnan. Exact order equality shows
      // that input is checked before Data is sorted in place.
      EXPECT_TRUE(Seen[i] == c.x[i] || (std::isnan(Seen[i]) && std::isnan(c.x[i]))) << c.Name;  // not sorted
    }
    EXPECT_EQ(ValuesOf(Dens), (std::vector<double>{7, 8})) << c.Name;
    EXPECT_EQ(MinIx, -7) << c.Name;
    EXPECT_EQ(MaxIx, -7) << c.Name;
    EXPECT_EQ(Calls, 0) << c.Name;
  }
}

TEST(EstimateProbDensity, SpacingRulesGivePositiveWidths) {
  // A negative or NaN range: no gap qualifies, hᵢ = 0, every bᵢ = Width, so
  // the estimate is the fixed-width Gaussian kernel estimate.
  const std::vector<double> x = {0.5, 1.5, 3.0};
  for (const double Range : {-1.0, 0.0, kNaN}) {
    TVector Data(nullptr), Dens(nullptr);
    SetValues(Data, x);
    int32_t MinIx = 0, MaxIx = 0;
    ASSERT_EQ(EstimateProbDensity(Data, Dens, 0.0, 3.0, 0.5, Range, 10, MinIx, MaxIx, nullptr), 0);
    for (int32_t j = 0; j <= 10; ++j) {
      // With Low 0, High 3 and 10 intervals there are 11 grid points, 0, 0.3, …, 3.0, so point j
      // lies at 0.3·j. Elem is one-based, hence j + 1.
      const double u = 0.3 * j;
      double Sum = 0;
      for (double v : x) {
        // Each term is a normal kernel of width 0.5 centred on one data value. Dividing the sum by
        // n·√(2π), with n = 3, gives the expected density.
        Sum += std::exp(-0.5 * ((u - v) / 0.5) * ((u - v) / 0.5)) / 0.5;
      }
      EXPECT_NEAR(Dens.Elem(j + 1), Sum / (3.0 * std::sqrt(2.0 * M_PI)), 1e-15) << Range;
    }
  }
}

}  // namespace
