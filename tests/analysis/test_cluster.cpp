// Clustering and nearest neighbours of Vexa_math2 against scipy / numpy
// values (tests/analysis/make_multivar_reference.py) and plain scans.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <stdexcept>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "fundora/Vexa_univconst.h"
#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::FillRows;
using vexa::testing::TMathStateTest;

#include "multivar_reference.inc"

// Planted into rows to check that missing values neither crash nor leave indices unset.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ClusterTest = TMathStateTest;

// ---------------------------------------------------------------- k-means

TEST_F(ClusterTest, KMeansMatchesScipyAndRenumbersBySize) {
  TMatrix x(nullptr), centres(nullptr);
  FillRows(x, kKmDataRows, kKmDataCols, kKmData);
  TIntVector ix(nullptr), sizes(nullptr);
  for (int call = 0; call < 2; ++call) {  // a second call starts from the old assignment
    SCOPED_TRACE(call);
    const double ss = kMeansClustering(&x, 0, 0, 3, 0, &centres, &ix, &sizes);
    // Both calls must reproduce the same scipy sum of squares, so a restart from the previous
    // assignment converges to the same solution.
    EXPECT_NEAR(ss, kKmSS, 1e-12);
    ASSERT_EQ(sizes.NrOfElem(), 3);
    // Sizes are compared position by position, so the cluster numbering must follow the reference
    // order.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(sizes.Elem(k), kKmSizes[k - 1]);
    ASSERT_EQ(ix.NrOfElem(), kKmDataRows);
    for (int i = 1; i <= kKmDataRows; ++i) EXPECT_EQ(ix.Elem(i), kKmIx[i - 1]) << i;
    ASSERT_EQ(centres.NrOfRows(), 3);
    for (int k = 1; k <= 3; ++k)
      for (int c = 1; c <= 2; ++c) EXPECT_NEAR(centres.Elem(c, k), kKmCenters[(k - 1) * 2 + c - 1], 1e-12);
  }
}

TEST_F(ClusterTest, KMeansTwoGroupsSeededAndErrors) {
  TMatrix x(nullptr), centres(nullptr);
  // Two points near (10, 10) and three near the origin, far enough apart that the grouping is
  // certain.
  vexa::testing::SetRows(x, {{10, 10}, {0, 0}, {10.5, 10}, {0.5, 0}, {0, 1}});
  TIntVector ix(nullptr);
  const double ss = kMeansClustering(&x, 0, 0, 2, &centres, &ix);
  // The group of 3 is cluster 1; sum of squared deviations from the means.
  EXPECT_EQ(ix.Elem(2), 1);
  // Row 1 belongs to the group of two, which is numbered 2.
  EXPECT_EQ(ix.Elem(1), 2);
  // Mean of the three small points (0, 0), (0.5, 0) and (0, 1); the other group's mean is (10.25,
  // 10), so each of its points deviates by 0.25 in x, giving the term 2·0.25².
  const double m1x = 0.5 / 3, m1y = 1.0 / 3;
  const double ref = (m1x * m1x + m1y * m1y) + ((0.5 - m1x) * (0.5 - m1x) + m1y * m1y) +
                     (m1x * m1x + (1 - m1y) * (1 - m1y)) + 2 * 0.25 * 0.25;
  EXPECT_NEAR(ss, ref, 1e-14);
  // Seeded runs repeat.
  TIntVector ix2(nullptr), sizes(nullptr);
  const double a = kMeansClustering(&x, 0, 0, 2, 17, &centres, &ix2, &sizes);
  const double b = kMeansClustering(&x, 0, 0, 2, 17, &centres, &ix2, &sizes);
  // Exact equality rather than a tolerance: the same seed must give the same result bit for bit.
  EXPECT_EQ(a, b);
  // Six clusters asked for five rows.
  EXPECT_THROW_MSG(kMeansClustering(&x, 0, 0, 6, &centres, &ix), EVexaMath2Error,
                   "kMeansClustering: number of clusters is greater than number of objects");
  EXPECT_THROW_MSG(kMeansClustering(&x, 0, 0, 0, &centres, &ix), EVexaMath2Error,
                   "kMeansClustering: number of clusters must be positive");
  // A null data matrix returns 0 instead of throwing.
  EXPECT_EQ(kMeansClustering(nullptr, 0, 0, 2, &centres, &ix), 0.0);
}

TEST_F(ClusterTest, KMeansAbortAndNaNRows) {
  TMatrix x(nullptr), centres(nullptr);
  FillRows(x, kKmDataRows, kKmDataCols, kKmData);
  TIntVector ix(nullptr), sizes(nullptr);
  int Passes = 0;
  // Sets the abort flag during the first feedback call; Passes staying at 1 shows that no further
  // passes run after the abort.
  MathFeedBackProc = [&](double) {
    if (++Passes == 1) AbortMathProc = true;
  };
  const double ss = kMeansClustering(&x, 0, 0, 3, 0, &centres, &ix, &sizes);
  EXPECT_EQ(Passes, 1);
  EXPECT_TRUE(std::isfinite(ss));
  MathFeedBackProc = nullptr;
  // Both globals are reset here so that the NaN run below is neither reported nor aborted.
  AbortMathProc = false;
  // A NaN row: no crash, every index set.
  x.SetElem(1, 4, kNaN);
  kMeansClustering(&x, 0, 0, 3, 0, &centres, &ix, &sizes);
  for (int i = 1; i <= kKmDataRows; ++i) EXPECT_GE(ix.Elem(i), 1);
}

TEST_F(ClusterTest, KMeansEstimatedSteps) {
  EXPECT_EQ(kMeansEstimatedSteps(100, 2, 3), 20);
  // 64-bit products: a·b = 4·10^12 does not wrap.
  const double v = 0.18232 * std::sqrt(4e12) - 108 - 0.00092427 * 2e6 - 0.00017557 * 2e6 * 10 +
                   0.38775 * std::sqrt(2e7);
  EXPECT_EQ(kMeansEstimatedSteps(2000000, 2000000, 10), static_cast<int32_t>(std::nearbyint(v)));
  EXPECT_EQ(kMeansEstimatedSteps(-5, 7, 3), 20);  // √ of a negative: NaN gives 0, so 20
  // Extreme arguments must still yield the fallback of 20.
  EXPECT_EQ(kMeansEstimatedSteps(INT32_MAX, INT32_MAX, INT32_MAX), 20);
}

// ---------------------------------------------------------------- agglomerative

TEST_F(ClusterTest, AgglomFourPointExampleAndDendrogram) {
  TMatrix x(nullptr);
  // Four points on a line: pairs (0, 1) and (5, 6) at squared distance 1, and the two pairs 16
  // apart under single linkage (5 − 1)².
  vexa::testing::SetRows(x, {{0}, {1}, {5}, {6}});
  TIntMatrix merges(nullptr);
  TVector dist(nullptr), pos(nullptr);
  ASSERT_EQ(AgglomClustering(nullptr, &x, dmSqrEuclidean, cmSingleLink, 0.5, &merges, &dist, &pos, nullptr, nullptr),
            0);
  // Column j of merges is step j: the two labels merged (rows 1 and 2) and the new label n + j
  // (row 3), so leaves 1 … 4 form nodes 5, 6 and then 7.
  const int Expected[3][3] = {{1, 2, 5}, {3, 4, 6}, {5, 6, 7}};
  for (int j = 1; j <= 3; ++j)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(merges.Elem(c, j), Expected[j - 1][c - 1]);
  EXPECT_EQ(dist.Elem(1), 1.0);
  EXPECT_EQ(dist.Elem(2), 1.0);
  EXPECT_EQ(dist.Elem(3), 16.0);
  // Order (2, 1, 4, 3): the second member of a node first.
  const double Pos[] = {2, 1, 4, 3, 1.5, 3.5, 2.5};
  ASSERT_EQ(pos.NrOfElem(), 7);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(pos.Elem(i), Pos[i - 1]) << i;
}

TEST_F(ClusterTest, AgglomSixMethodsMatchReference) {
  TMatrix x(nullptr);
  FillRows(x, kAgDataRows, kAgDataCols, kAgData);
  struct Case {
    TClusterMethod Method;
    TDistMode Mode;
    double Alpha;
    const double* Dist;
    const unsigned* Sets;
  };
  const Case Cases[] = {
      {cmSingleLink, dmEuclidean, 0.5, kAgSingleDist, kAgSingleSets},
      {cmCompleteLink, dmEuclidean, 0.5, kAgCompleteDist, kAgCompleteSets},
      {cmWard, dmSqrEuclidean, 0.5, kAgWardDist, kAgWardSets},
      {cmAvgLink, dmEuclidean, 0.5, kAgAvgDist, kAgAvgSets},
      {cmFlexLink, dmEuclidean, 0.75, kAgFlexDist, kAgFlexSets},
      {cmFlexLink, dmEuclidean, 0.2, kAgAvgDist, kAgAvgSets},  // clamped to 0.5: average linkage
      {cmUpgma, dmEuclidean, 0.5, kAgUpgmaDist, kAgUpgmaSets},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(static_cast<int>(c.Method));
    TIntMatrix merges(nullptr);
    TVector dist(nullptr), pos(nullptr);
    ASSERT_EQ(AgglomClustering(nullptr, &x, c.Mode, c.Method, c.Alpha, &merges, &dist, &pos, nullptr, nullptr), 0);
    std::vector<unsigned> Sets(2 * kAgDataRows);
    // Each leaf label i gets bit i − 1, and every new node label the union of its children's bits,
    // so the test checks which leaves were joined, whatever order the two labels of a merge come
    // in.
    for (int i = 1; i <= kAgDataRows; ++i) Sets[static_cast<size_t>(i)] = 1u << (i - 1);
    for (int j = 1; j < kAgDataRows; ++j) {
      const unsigned s = Sets[static_cast<size_t>(merges.Elem(1, j))] | Sets[static_cast<size_t>(merges.Elem(2, j))];
      Sets[static_cast<size_t>(merges.Elem(3, j))] = s;
      EXPECT_EQ(s, c.Sets[j - 1]) << j;
      // Relative tolerance, scaled by each reference distance.
      EXPECT_NEAR(dist.Elem(j), c.Dist[j - 1], 1e-12 * c.Dist[j - 1]) << j;
    }
  }
}

/// Plain O(n³) scan of single linkage on a distance matrix (p, q ascending, strict <).
std::vector<std::vector<int>> PlainSingleLink(std::vector<std::vector<double>> D) {
  // Label holds the current cluster label of the row that stands for it; 0 marks a row already
  // absorbed.
  const int n = static_cast<int>(D.size());
  std::vector<int> Label(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) Label[static_cast<size_t>(i)] = i + 1;
  std::vector<std::vector<int>> Merges;
  for (int j = 1; j < n; ++j) {
    double Best = uc_MaxReal;
    int bp = 0, bq = 0;
    for (int p = 0; p < n; ++p) {
      if (!Label[static_cast<size_t>(p)]) continue;
      // Strict < with p and q ascending keeps the first minimal pair in scan order, which sets how
      // ties are broken.
      for (int q = p + 1; q < n; ++q)
        if (Label[static_cast<size_t>(q)] && D[static_cast<size_t>(p)][static_cast<size_t>(q)] < Best) {
          Best = D[static_cast<size_t>(p)][static_cast<size_t>(q)];
          bp = p;
          bq = q;
        }
    }
    for (int k = 0; k < n; ++k) {
      // Single-link update: the merged row bq keeps the smaller distance to every row k; for k =
      // bq the diagonal 0 stays 0.
      const double d = std::min(D[static_cast<size_t>(bp)][static_cast<size_t>(k)], D[static_cast<size_t>(bq)][static_cast<size_t>(k)]);
      D[static_cast<size_t>(k)][static_cast<size_t>(bq)] = D[static_cast<size_t>(bq)][static_cast<size_t>(k)] = d;
    }
    Merges.push_back({Label[static_cast<size_t>(bp)], Label[static_cast<size_t>(bq)]});
    // Row bq carries the new label n + j on, and row bp leaves the scan.
    Label[static_cast<size_t>(bq)] = n + j;
    Label[static_cast<size_t>(bp)] = 0;
  }
  return Merges;
}

TEST_F(ClusterTest, AgglomTiesGiveThePlainScansMerges) {
  // Points on a grid: many equal distances.
  TMatrix x(nullptr);
  std::vector<std::vector<double>> Rows;
  // Integer grid x = i mod 5, y = 7i mod 4; points i and i + 20 coincide, so there are distance-0
  // pairs as well as many equal distances.
  for (int i = 0; i < 30; ++i) Rows.push_back({double(i % 5), double((i * 7) % 4)});
  vexa::testing::SetRows(x, Rows);
  const int n = 30;
  std::vector<std::vector<double>> D(n, std::vector<double>(n));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      const double dx = Rows[size_t(a)][0] - Rows[size_t(b)][0], dy = Rows[size_t(a)][1] - Rows[size_t(b)][1];
      // Squared distances, matching dmSqrEuclidean in the call below.
      D[size_t(a)][size_t(b)] = dx * dx + dy * dy;
    }
  const auto Ref = PlainSingleLink(D);
  TIntMatrix merges(nullptr);
  TVector dist(nullptr), pos(nullptr);
  ASSERT_EQ(AgglomClustering(nullptr, &x, dmSqrEuclidean, cmSingleLink, 0.5, &merges, &dist, &pos, nullptr, nullptr), 0);
  for (int j = 1; j < n; ++j) {
    // Both labels must match at every step, so tie-breaking and the order of the two labels must
    // equal the plain scan.
    EXPECT_EQ(merges.Elem(1, j), Ref[size_t(j - 1)][0]) << j;
    EXPECT_EQ(merges.Elem(2, j), Ref[size_t(j - 1)][1]) << j;
  }
}

TEST_F(ClusterTest, AgglomHandlerRestoredFeedbackAbortAndOneRow) {
  TMatrix x(nullptr);
  vexa::testing::SetRows(x, {{0}, {1}, {5}, {6}});
  bool OwnCalled = false;
  // The matrix's own distance handler; the test checks that AgglomClustering swaps in the passed
  // handler and puts this one back afterwards.
  x.OnCalcDistance = [&](TObject*, int32_t, int32_t, double& d) {
    OwnCalled = true;
    d = 1;
  };
  TIntMatrix merges(nullptr);
  TVector dist(nullptr), pos(nullptr);
  std::vector<double> Percent;
  auto Feedback = [&](TObject*, double, double p) { Percent.push_back(p); };
  auto Throwing = [](TObject*, int32_t, int32_t, double&) { throw std::runtime_error("handler"); };
  // The exception from the handler passes through AgglomClustering to the caller.
  EXPECT_THROW(AgglomClustering(nullptr, &x, dmUserDefined, cmSingleLink, 0.5, &merges, &dist, &pos, nullptr, Throwing),
               std::runtime_error);
  double d = 0;
  // Calling the matrix's handler after the throw reaches the own handler again, shown by
  // OwnCalled.
  x.OnCalcDistance(nullptr, 1, 2, d);  // the own handler is back
  EXPECT_TRUE(OwnCalled);
  OwnCalled = false;
  auto Handler = [](TObject*, int32_t r1, int32_t r2, double& dd) { dd = std::abs(r1 - r2); };
  // Distance |r1 − r2| from the row numbers alone, under complete linkage.
  ASSERT_EQ(AgglomClustering(nullptr, &x, dmUserDefined, cmCompleteLink, 0.5, &merges, &dist, &pos, Feedback, Handler), 0);
  EXPECT_FALSE(OwnCalled);
  // The percent values passed to the feedback, in order.
  EXPECT_EQ(Percent, (std::vector<double>{0, 25, 50, 75}));
  // Abort from the feedback: −1, vectors cleared, merges zeros.
  auto Abort = [&](TObject*, double, double p) {
    // Sets the abort flag on the first feedback with a positive percent.
    if (p > 0) AbortMathProc = true;
  };
  EXPECT_EQ(AgglomClustering(nullptr, &x, dmEuclidean, cmSingleLink, 0.5, &merges, &dist, &pos, Abort, nullptr), -1);
  EXPECT_EQ(merges.Elem(1, 1), 0);
  EXPECT_EQ(dist.Elem(1), 0.0);
  EXPECT_EQ(pos.Elem(1), 0.0);
  // One row: 0, DendroPos = (1), the rest untouched.
  TMatrix one(nullptr);
  // One column, wait, two columns and one row; dist is pre-filled with 9 to show which entries the
  // call leaves untouched.
  one.Resize(2, 1);
  dist.Resize(3);
  dist.Fill(9.0);
  EXPECT_EQ(AgglomClustering(nullptr, &one, dmEuclidean, cmWard, 0.5, &merges, &dist, &pos, nullptr, nullptr), 0);
  ASSERT_EQ(pos.NrOfElem(), 1);
  EXPECT_EQ(pos.Elem(1), 1.0);
  EXPECT_EQ(dist.Elem(2), 9.0);
}

TEST_F(ClusterTest, AgglomNaNRowNoCrash) {
  TMatrix x(nullptr);
  // The second row has NaN in its first column.
  vexa::testing::SetRows(x, {{0, 0}, {kNaN, 1}, {5, 5}, {1, 1}});
  TIntMatrix merges(nullptr);
  TVector dist(nullptr), pos(nullptr);
  ASSERT_EQ(AgglomClustering(nullptr, &x, dmEuclidean, cmWard, 0.5, &merges, &dist, &pos, nullptr, nullptr), 0);
  std::set<int> Seen;
  for (int j = 1; j <= 3; ++j) {
    EXPECT_GE(merges.Elem(1, j), 1);
    EXPECT_GE(merges.Elem(2, j), 1);
    Seen.insert(merges.Elem(1, j));
    Seen.insert(merges.Elem(2, j));
  }
  // Three merges of four points involve the four leaves and nodes 5 and 6 once each; the root 7 is
  // never merged.
  EXPECT_EQ(Seen.size(), 6u);  // every label merged once
}

// ---------------------------------------------------------------- centres

TEST_F(ClusterTest, FindCenters) {
  TMatrix x(nullptr), c(nullptr);
  vexa::testing::SetRows(x, {{0, 0}, {0, 1}, {10, 10}, {10, 11}, {30, 0}});
  // Snapshot showing that FindCenters leaves the data unchanged.
  const auto Before = vexa::testing::CellsOf(x);
  c.Resize(2, 3);
  double Mean = 0;
  FindCenters(&x, 0, 0, 3, &c, Mean);
  EXPECT_EQ(vexa::testing::CellsOf(x), Before);
  // (0,0)+(0,1) → (0, 0.5); (10,10)+(10,11) → (10, 10.5); order after the moves.
  std::multiset<std::pair<double, double>> Got;
  for (int r = 1; r <= 3; ++r) Got.insert({c.Elem(1, r), c.Elem(2, r)});
  EXPECT_EQ(Got, (std::multiset<std::pair<double, double>>{{0, 0.5}, {10, 10.5}, {30, 0}}));
  // Consistent with Mean being the mean distance from each centre to its nearest other centre:
  // √200 for the first two, and √(20² + 10.5²) for (30, 0), which is closer to (10, 10.5) than to
  // (0, 0.5).
  const double d12 = std::sqrt(100 + 100.0), d3 = std::sqrt(400 + 10.5 * 10.5);
  EXPECT_NEAR(Mean, (d12 + d12 + d3) / 3, 1e-12);
  // NumCenters = rows: unchanged copy; more Centers rows than rows: others kept.
  TMatrix big(nullptr);
  big.Resize(2, 7);
  big.Fill(-1.0);
  // Nine centres asked of five rows: the rows are copied (row 4 has y = 11) and rows 6 and 7 of
  // big keep −1.
  FindCenters(&x, 0, 0, 9, &big, Mean);
  EXPECT_EQ(big.Elem(2, 4), 11.0);
  EXPECT_EQ(big.Elem(1, 6), -1.0);
  // One centre: MeanDist 1e5; NumCenters < 1 counts as 1.
  FindCenters(&x, 0, 0, 0, &c, Mean);
  EXPECT_EQ(Mean, 1e5);
  // With one centre its x is the mean of the column, (0 + 0 + 10 + 10 + 30)/5 = 10.
  EXPECT_NEAR(c.Elem(1, 1), 10.0, 1e-12);
}

// ---------------------------------------------------------------- neighbours

TEST_F(ClusterTest, FindNearestNeighborsWithTies) {
  TMatrix x(nullptr), res(nullptr);
  FillRows(x, kNnDataRows, kNnDataCols, kNnData);
  TVector t(nullptr);
  t.Resize(2);
  t.Fill(1.0);
  res.Resize(2, 12);
  // Asking for 200 neighbours writes only kNnDataRows result rows.
  FindNearestNeighbors(200, &x, 0, 0, &t, &res, nullptr);  // at most 100
  for (int i = 1; i <= kNnDataRows; ++i) {
    EXPECT_EQ(res.Elem(1, i), kNnRows[i - 1]) << i;
    EXPECT_DOUBLE_EQ(res.Elem(2, i), kNnDists[i - 1]) << i;
  }
  // Rows beyond the data (Result larger): untouched as only min(k, rows) are written.
  EXPECT_EQ(res.Elem(1, 11), 0.0);
  // A sub-range and a distance function; positions beyond the rows searched.
  res.Fill(-1.0);
  // Rows 7 … 9 given in reverse order, with distance 10 − r: row 9 at 1, row 8 at 2, row 7 at 3,
  // so the results come out sorted as 9, 8, 7.
  FindNearestNeighbors(4, &x, 9, 7, nullptr, &res, [](int32_t r) { return 10.0 - r; });
  EXPECT_EQ(res.Elem(1, 1), 9.0);
  EXPECT_EQ(res.Elem(1, 3), 7.0);
  // Only three rows are searched, so position 4 holds row 0 and distance uc_MaxReal.
  EXPECT_EQ(res.Elem(1, 4), 0.0);
  EXPECT_EQ(res.Elem(2, 4), uc_MaxReal);
  res.Fill(-1.0);
  // With k = 0 nothing is written; res keeps −1.
  FindNearestNeighbors(0, &x, 0, 0, &t, &res, nullptr);
  EXPECT_EQ(res.Elem(1, 1), -1.0);
}

TEST_F(ClusterTest, MeanDistanceKNN) {
  TMatrix x(nullptr);
  FillRows(x, kNnDataRows, kNnDataCols, kNnData);
  TVector r(nullptr);
  r.Resize(kNnDataRows);
  MeanDistanceKNN(&x, 3, 0, 0, &r);
  for (int i = 1; i <= kNnDataRows; ++i) EXPECT_NEAR(r.Elem(i), kNnMeanK3[i - 1], 1e-15) << i;
  MeanDistanceKNN(&x, 1, 0, 0, &r);
  for (int i = 1; i <= kNnDataRows; ++i) EXPECT_EQ(r.Elem(i), 0.0);
  // k above the rows in range: the mean over the range.
  r.Fill(-1);
  // Range rows 1 and 2 only; row 3 lies outside it and keeps −1.
  MeanDistanceKNN(&x, 500, 1, 2, &r);
  EXPECT_EQ(r.Elem(1), 0.5);
  EXPECT_EQ(r.Elem(3), -1.0);
  MeanDistanceKNN(&x, 0, 0, 0, &r);
  EXPECT_EQ(r.Elem(1), 0.5);
}

TEST_F(ClusterTest, EstimateByKNNFiveModes) {
  TMatrix x(nullptr);
  FillRows(x, kNnDataRows, kNnDataCols, kNnData);
  TVector y(nullptr), q(nullptr);
  y.Resize(kNnDataRows);
  for (int i = 1; i <= kNnDataRows; ++i) y.SetElem(i, kNnResp[i - 1]);
  q.Resize(2);
  q.SetElem(1, 1.2);
  q.SetElem(2, 0.9);
  struct Case {
    TKnnWMode Mode;
    double Param, Ref;
  };
  const Case Cases[] = {{kwmGauss, 1.5, kNnEstimates[0]},  {kwmAverage, 0, kNnEstimates[1]},
                        {kwmMedian, 0, kNnEstimates[2]},   {kwmLinear, 2.0, kNnEstimates[3]},
                        {kwmBiQuad, 0, kNnEstimates[4]}};
  for (const Case& c : Cases) {
    double e = -99, md = -99;
    // Six neighbours; md is checked against the same reference in every mode.
    EstimateByKNN(&x, &y, 6, c.Mode, c.Param, &q, e, md);
    EXPECT_NEAR(e, c.Ref, 1e-12) << int(c.Mode);
    EXPECT_NEAR(md, kNnEstimates[5], 1e-15);
  }
  // k > 100 and above the rows: all rows averaged.
  double e = 0, md = 0;
  EstimateByKNN(&x, &y, 1000, kwmAverage, 0, &q, e, md);
  double Sum = 0;
  for (double v : kNnResp) Sum += v;
  EXPECT_NEAR(e, Sum / kNnDataRows, 1e-15);
  // Gauss weights all underflowing: the plain average; linear, Param 0: only
  // distance-0 neighbours (none here) → 0.
  EstimateByKNN(&x, &y, 6, kwmGauss, 1e200, &q, e, md);
  EXPECT_NEAR(e, kNnEstimates[1], 1e-15);
  EstimateByKNN(&x, &y, 6, kwmLinear, 0, &q, e, md);
  EXPECT_EQ(e, 0.0);
  q.SetElem(1, 1.0);
  q.SetElem(2, 0.0);  // rows 2 and 10 at distance 0
  EstimateByKNN(&x, &y, 6, kwmLinear, 0, &q, e, md);
  // With Param 0 only the two distance-0 rows count, so e is their average response.
  EXPECT_EQ(e, 1.5);
}

}  // namespace
