// Neighbour lists that fill up (k below the rows searched) on data with
// exact and rounding ties against a full sort of all distances: nearest
// first, the later row first among equal distances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::TMathStateTest;

using KnnListTest = TMathStateTest;

struct TEntry {
  double Dist;
  int32_t Row;
};

/// All rows of m by Euclidean distance to t, sorted (distance ascending, the
/// later row first among equals).
std::vector<TEntry> SortedByDistance(const std::vector<std::vector<double>>& Rows, const std::vector<double>& t) {
  std::vector<TEntry> All;
  for (size_t r = 0; r < Rows.size(); ++r) {
    double s = 0.0;
    for (size_t c = 0; c < t.size(); ++c) {
      const double d = Rows[r][c] - t[c];
      s += d * d;
    }
    All.push_back({std::sqrt(s), static_cast<int32_t>(r + 1)});
  }
  std::sort(All.begin(), All.end(),
            [](const TEntry& a, const TEntry& b) { return a.Dist < b.Dist || (a.Dist == b.Dist && a.Row > b.Row); });
  return All;
}

/// Points on and near the unit circle (distances to the origin equal or
/// within rounding of each other), integer lattice points (exact ties) and a
/// few far ones.
std::vector<std::vector<double>> TieData() {
  std::vector<std::vector<double>> Rows;
  for (int i = 0; i < 120; ++i) {
    const double a = 0.05 * i;
    const double Scale = 1.0 + (i % 3) * 2.2e-16;
    Rows.push_back({Scale * std::cos(a), Scale * std::sin(a)});
  }
  for (int x = -2; x <= 2; ++x) {
    for (int y = -2; y <= 2; ++y) {
      Rows.push_back({static_cast<double>(x), static_cast<double>(y)});
    }
  }
  Rows.push_back({40.0, 1.0});
  Rows.push_back({-3.0, 0.5});
  return Rows;
}

void Load(const std::vector<std::vector<double>>& Rows, TMatrix& m) {
  m.Resize(2, static_cast<int32_t>(Rows.size()));
  for (size_t r = 0; r < Rows.size(); ++r) {
    m.SetElem(1, static_cast<int32_t>(r + 1), Rows[r][0]);
    m.SetElem(2, static_cast<int32_t>(r + 1), Rows[r][1]);
  }
}

TEST_F(KnnListTest, FindNearestNeighborsFullListsEqualTheSortedDistances) {
  const auto Rows = TieData();
  TMatrix Data(nullptr), Result(nullptr);
  Load(Rows, Data);
  const std::vector<std::vector<double>> Targets = {{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.5}, {-1.0, -1.0}};
  for (const auto& t : Targets) {
    TVector Target(nullptr);
    Target.Resize(2);
    Target.SetElem(1, t[0]);
    Target.SetElem(2, t[1]);
    const auto Ref = SortedByDistance(Rows, t);
    for (int32_t k : {1, 3, 7, 30}) {
      Result.Resize(2, k);
      FindNearestNeighbors(k, &Data, 0, 0, &Target, &Result, nullptr);
      for (int32_t i = 1; i <= k; ++i) {
        const TEntry& e = Ref[static_cast<size_t>(i - 1)];
        EXPECT_EQ(Result.Elem(1, i), e.Row) << "target (" << t[0] << ", " << t[1] << "), k " << k << ", place " << i;
        EXPECT_EQ(Result.Elem(2, i), e.Dist) << "target (" << t[0] << ", " << t[1] << "), k " << k << ", place " << i;
      }
    }
  }
}

TEST_F(KnnListTest, MeanDistanceKNNOverFullLists) {
  const auto Rows = TieData();
  TMatrix Data(nullptr);
  Load(Rows, Data);
  TVector Result(nullptr);
  Result.Resize(static_cast<int32_t>(Rows.size()));
  for (int32_t k : {2, 5, 11}) {
    MeanDistanceKNN(&Data, k, 0, 0, &Result);
    for (size_t r = 0; r < Rows.size(); ++r) {
      const auto Ref = SortedByDistance(Rows, Rows[r]);
      double s = 0.0;
      for (int32_t i = 0; i < k; ++i) {
        s += Ref[static_cast<size_t>(i)].Dist;
      }
      EXPECT_EQ(Result.Elem(static_cast<int32_t>(r + 1)), s / k) << "row " << r + 1 << ", k " << k;
    }
  }
}

}  // namespace
