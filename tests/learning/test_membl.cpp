// TMemBasedLearner: settings, variable types, ApplyModel with its four local
// models against a brute-force reference (make_membl_reference.py), the order of
// the neighbour lists, the lists of the stored rows, the contingency table of
// neighbours and the statistics that follow the model data.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "datatable/Vexa_datatable.h"
#include "foundation/Vexa_math1.h"
#include "foundation/Vexa_storage.h"
#include "learning/Vexa_membl.h"
#include "support/VexaTestKit.h"

using namespace vexa;

namespace {

// Distance the learner reports in an unused slot of its neighbour list, where the row number is 0;
// the tests compare it exactly.
constexpr double kBig = std::numeric_limits<double>::max();

// One reference estimate: distance mode, scaling mode and local model as enumeration ordinals, k,
// an index into kRefQueries, the row to leave out (0 leaves none out) and the sensor array
// ApplyModel must return.
struct TRefCase {
  int32_t Dist, Scaling, Model, K, Query, Exclude;
  std::vector<double> Sensor;
};
// Expected neighbour list of one query under the given modes; Rows and Dists hold only the filled
// slots, and every slot after them must read row 0 at distance kBig.
struct TRefQueryList {
  int32_t Dist, Scaling, Query, Exclude;
  std::vector<int32_t> Rows;
  std::vector<double> Dists;
};
// Expected list of stored row Row after CalcNNOfModelData; Rows and Dists must hold all 100 slots.
struct TRefListCase {
  int32_t Dist, Scaling, Row;
  std::vector<int32_t> Rows;
  std::vector<double> Dists;
};

#include "membl_reference.inc"

/// Model data from rows of values (row-major) and the column types.
void Fill(TMemBasedLearner& L, const std::vector<std::vector<double>>& Rows, const std::vector<int32_t>& Types) {
  // The table is addressed column first and from 1, so Rows[r − 1][c − 1] lands in cell (c, r);
  // the column count comes from the first row, so Rows must not be empty and every row needs that
  // many values.
  TDataTable& T = *L.ModelData();
  const auto Nc = static_cast<int32_t>(Rows[0].size());
  const auto Nr = static_cast<int32_t>(Rows.size());
  T.Resize(Nc, Nr);
  for (int32_t r = 1; r <= Nr; ++r) {
    for (int32_t c = 1; c <= Nc; ++c) {
      T.SetElem(c, r, Rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]);
    }
  }
  // Variable types are kept as column attributes of the table, so they are set only after Resize
  // has made the columns; each Types entry is cast straight to TMBLVarType.
  for (int32_t c = 1; c <= Nc; ++c) {
    L.SetVarType(c, static_cast<TMBLVarType>(Types[static_cast<size_t>(c - 1)]));
  }
}

/// One independent column and one target column.
void FillPairs(TMemBasedLearner& L, const std::vector<double>& X, const std::vector<double>& Y) {
  // Y is read at X's indices, so it must be at least as long as X.
  std::vector<std::vector<double>> Rows;
  for (size_t i = 0; i < X.size(); ++i) {
    Rows.push_back({X[i], Y[i]});
  }
  Fill(L, Rows, {mblVarIndep, mblVarTarget});
}

/// What OnModelApplied delivered.
struct TApplied {
  // Number of OnModelApplied events so far; tests use it to show that a call raised no event.
  int32_t Calls = 0;
  int32_t Tag = 0;
  // Starts at 99, a value no tested call returns, so an event that never came is told apart from a
  // delivered 0.
  int32_t Err = 99;
  // Copies of the 100-slot row and distance lists of the last event, kept after the learner's own
  // arrays change.
  TIntArray Rows;
  TDoubleArray Dists;
  void Attach(TMemBasedLearner& L) {
    // The handler captures this and L by reference, so the TApplied must outlive every ApplyModel
    // call on L; it also checks that the learner passes itself as Sender.
    L.OnModelApplied = [this, &L](TObject* Sender, int32_t ATag, const TIntArray& NearNix,
                                  const TDoubleArray& NearNDist, int32_t errnum) {
      EXPECT_EQ(Sender, &L);
      ++Calls;
      Tag = ATag;
      Err = errnum;
      Rows = NearNix;
      Dists = NearNDist;
    };
  }
};

}  // namespace

TEST(MemBasedLearner, Defaults) {
  TMemBasedLearner L(nullptr);
  EXPECT_EQ(L.ModelName(), "undefined");
  EXPECT_EQ(L.Comment(), "");
  EXPECT_EQ(L.NumNearestNb(), 3);
  EXPECT_EQ(L.LocalModel(), mblLMAverage);
  EXPECT_EQ(L.DistMode(), mblDistEuclid);
  EXPECT_EQ(L.ScalingMode(), mblUnscaled);
  EXPECT_FALSE(L.OnModelApplied);
  EXPECT_FALSE(L.OnPercentDone);
  ASSERT_NE(L.ModelData(), nullptr);
  EXPECT_EQ(MBLLocalModelID[mblLMWgtGauss], "Weighted Average");
  EXPECT_EQ(kMBLxmlTagNames[xmlMBLInvalid], "$invalidtag$");
  L.SetDistMode(static_cast<TMBLDistMode>(7));  // outside the enumeration: ignored
  EXPECT_EQ(L.DistMode(), mblDistEuclid);
}

// NumNearestNb is clamped to 1 .. min(rows, 100): 500 with 30 rows gives 30, 0 and −4 give 1, and
// 300 with 300 rows gives 100.
TEST(MemBasedLearner, NumNearestNbIsLimitedByRowsAnd100) {
  struct Case {
    int32_t Rows, Value, Expected;
  };
  for (const Case& c : {Case{30, 500, 30}, Case{30, 0, 1}, Case{30, -4, 1}, Case{30, 12, 12}, Case{300, 300, 100},
                        Case{300, 100, 100}, Case{300, 99, 99}}) {
    TMemBasedLearner L(nullptr);
    // The bound is read from the row count when the value is set, so the table is sized first.
    L.ModelData()->Resize(2, c.Rows);
    L.SetNumNearestNb(c.Value);
    EXPECT_EQ(L.NumNearestNb(), c.Expected) << c.Rows << " rows, " << c.Value;
  }
}

TEST(MemBasedLearner, VariableTypesAreColumnAttributes) {
  TMemBasedLearner L(nullptr);
  TDataTable& T = *L.ModelData();
  T.Resize(5, 2);
  L.SetAllVars(mblVarIndep);
  EXPECT_EQ(L.CountIndependentVars(), 5);
  L.SetVarType(2, mblVarTarget);
  L.SetVarType(3, mblVarIgnore);
  L.SetVarType(0, mblVarTarget);  // outside: nothing
  L.SetVarType(6, mblVarTarget);
  T.SetColAttrib(5, 7);  // not a type: ignored
  EXPECT_EQ(T.ColAttrib(2), 2);
  EXPECT_EQ(L.GetVarType(1), mblVarIndep);
  EXPECT_EQ(L.GetVarType(2), mblVarTarget);
  EXPECT_EQ(L.GetVarType(3), mblVarIgnore);
  EXPECT_EQ(L.GetVarType(5), mblVarIgnore);
  EXPECT_EQ(L.GetVarType(0), mblVarIgnore);
  EXPECT_EQ(L.GetVarType(6), mblVarIgnore);
  // Column 5 holds attribute 7, which reads back as ignored, so only columns 1 and 4 count as
  // independent and column 2 as the single target.
  EXPECT_EQ(L.CountIndependentVars(), 2);
  EXPECT_EQ(L.CountTargetVars(), 1);
}

TEST(MemBasedLearner, ApplyModelStatusCodes) {
  TMemBasedLearner L(nullptr);
  FillPairs(L, {1, 2, 3}, {10, 20, 40});
  TApplied A;
  A.Attach(L);

  // Wrong length: zeros, −3, no event.
  TDoubleArray Short{5.0};
  // The sensor needs one value per table column, two here; a shorter or longer array is zeroed in
  // place and the call returns −3 without raising OnModelApplied.
  EXPECT_EQ(L.ApplyModel(Short, 0, 1), -3);
  EXPECT_EQ(Short, TDoubleArray{0.0});
  TDoubleArray Long{5.0, 6.0, 7.0};
  EXPECT_EQ(L.ApplyModel(Long, 0, 1), -3);
  EXPECT_EQ(Long, (TDoubleArray{0.0, 0.0, 0.0}));
  EXPECT_EQ(A.Calls, 0);

  // k = 3 rows: −2, zeros, event with the lists.
  L.SetNumNearestNb(3);
  // From 2.2 the distances of rows 1, 2, 3 are 1.2, 0.2 and 0.8, so the list reads 2, 3, 1; with k
  // equal to the row count the call returns −2 and zeroes the sensor, yet the event still carries
  // the full list and the same status.
  TDoubleArray S{2.2, 9.0};
  EXPECT_EQ(L.ApplyModel(S, 0, 42), -2);
  EXPECT_EQ(S, (TDoubleArray{0.0, 0.0}));
  EXPECT_EQ(A.Calls, 1);
  EXPECT_EQ(A.Tag, 42);
  EXPECT_EQ(A.Err, -2);
  // The list always has 100 slots; rows are numbered from 1 and an unused slot holds 0.
  ASSERT_EQ(A.Rows.size(), 100u);
  EXPECT_EQ(A.Rows[0], 2);
  EXPECT_EQ(A.Rows[1], 3);
  EXPECT_EQ(A.Rows[2], 1);
  EXPECT_EQ(A.Rows[3], 0);
  EXPECT_EQ(A.Dists[3], kBig);

  // k = 2 with row 1 excluded: rows 2 and 3 only; the independent value stays.
  L.SetNumNearestNb(2);
  S = {1.1, 9.0};
  // Leaving out row 1 makes rows 2 (0.9) and 3 (1.9) the nearest; their targets average to (20 +
  // 40) / 2 = 30, and only the target entry of the sensor is overwritten.
  EXPECT_EQ(L.ApplyModel(S, 1, 7), 0);
  EXPECT_EQ(S, (TDoubleArray{1.1, 30.0}));
  EXPECT_EQ(A.Err, 0);
  EXPECT_EQ(A.Rows[0], 2);
  EXPECT_EQ(A.Rows[1], 3);
  EXPECT_EQ(A.Rows[2], 0);
  // Nothing excluded: rows 1 and 2.
  S = {1.1, 9.0};
  // With row 1 back, rows 1 (0.1) and 2 (0.9) are nearest: (10 + 20) / 2 = 15.
  EXPECT_EQ(L.ApplyModel(S, 0, 7), 0);
  EXPECT_EQ(S, (TDoubleArray{1.1, 15.0}));
}

TEST(MemBasedLearner, ManhattanTiesRankTheLaterRowNearer) {
  TMemBasedLearner L(nullptr);
  // From 5 the Manhattan distances of rows 1, 2, 3 are 4, 1 and 4; rows 1 and 3 tie at 4 and row
  // 3, the later one, takes the earlier slot.
  FillPairs(L, {1, 4, 9}, {0, 0, 0});
  L.SetDistMode(mblDistManhattan);
  TApplied A;
  A.Attach(L);
  TDoubleArray S{5.0, 0.0};
  L.ApplyModel(S, 0, 0);
  EXPECT_EQ((std::vector<int32_t>(A.Rows.begin(), A.Rows.begin() + 4)), (std::vector<int32_t>{2, 3, 1, 0}));
  EXPECT_EQ((std::vector<double>(A.Dists.begin(), A.Dists.begin() + 4)), (std::vector<double>{1, 4, 4, kBig}));
}

TEST(MemBasedLearner, ListsAreThoseOfSortedInsertion) {
  // 250 rows on 13 values: many ties, more candidates than slots.
  TMemBasedLearner L(nullptr);
  std::vector<double> X, Y;
  for (int32_t r = 1; r <= 250; ++r) {
    // (7r) mod 13 cycles through 0 .. 12, so each value is held by 19 or 20 of the 250 rows and
    // the query 6.5 meets whole groups at 0.5, 1.5 and so on.
    X.push_back(static_cast<double>((r * 7) % 13));
    Y.push_back(r);
  }
  FillPairs(L, X, Y);
  TApplied A;
  A.Attach(L);
  // With one independent column both modes give |6.5 − x|, so one reference list serves both.
  for (const TMBLDistMode Mode : {mblDistEuclid, mblDistManhattan}) {
    for (const int32_t Exclude : {0, 3}) {
      L.SetDistMode(Mode);
      TDoubleArray S{6.5, 0.0};
      L.ApplyModel(S, Exclude, 0);
      // Reference: each row, in row order, is sorted into a 100-slot distance array that starts at
      // kBig, and its number is inserted into a row array at the same position; a negative
      // position means the distance did not fit and the row is dropped. The learner's lists must
      // equal these, ties included.
      std::vector<double> Dist(100, kBig);
      std::vector<int32_t> Rows(100, 0);
      for (int32_t r = 1; r <= 250; ++r) {
        // An excluded row never enters the reference, just as ApplyModel skips it.
        if (r == Exclude) continue;
        const double d = std::fabs(6.5 - X[static_cast<size_t>(r - 1)]);
        const int32_t Pos = SortIntoArray(std::span<double>(Dist), d, true, true);
        if (Pos >= 0) InsertIntoArray(std::span<int32_t>(Rows), r, Pos);
      }
      EXPECT_EQ(A.Rows, Rows) << "mode " << Mode << ", excluded " << Exclude;
      EXPECT_EQ(A.Dists, Dist) << "mode " << Mode << ", excluded " << Exclude;
    }
  }
}

TEST(MemBasedLearner, NonFiniteDistancesAreNotListed) {
  TMemBasedLearner L(nullptr);
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Rows 2 (NaN) and 4 (infinity) give non-finite distances. From 2.9 the others lie at 1.9, 0.1
  // and 2.1, so the list reads 3, 1, 5 and the estimate is (30 + 10) / 2 = 20.
  FillPairs(L, {1, NaN, 3, std::numeric_limits<double>::infinity(), 5}, {10, 20, 30, 40, 50});
  L.SetNumNearestNb(2);
  TApplied A;
  A.Attach(L);
  TDoubleArray S{2.9, 0.0};
  EXPECT_EQ(L.ApplyModel(S, 0, 0), 0);
  EXPECT_EQ((std::vector<int32_t>(A.Rows.begin(), A.Rows.begin() + 4)), (std::vector<int32_t>{3, 1, 5, 0}));
  EXPECT_EQ(S[1], 20.0);
  // A NaN input lists no row: fewer than k listed rows give −2 and zeros.
  S = {NaN, 7.0};
  EXPECT_EQ(L.ApplyModel(S, 0, 0), -2);
  EXPECT_EQ(S, (TDoubleArray{0.0, 0.0}));
  EXPECT_EQ(A.Rows[0], 0);
  EXPECT_EQ(A.Err, -2);
  // Three finite rows, one excluded, k = 2 still possible; two excluded: −2.
  L.SetNumNearestNb(3);
  // With row 1 left out only rows 3 and 5 have finite distances, fewer than k = 3, so the call
  // returns −2.
  S = {2.9, 0.0};
  EXPECT_EQ(L.ApplyModel(S, 1, 0), -2);
}

TEST(MemBasedLearner, StandardizedConstantColumnIsOnlyCentred) {
  TMemBasedLearner L(nullptr);
  // Column 1 constant 10, column 2 with mean 2 and variance 1 (1, 2, 3).
  Fill(L, {{10, 1, 0}, {10, 2, 0}, {10, 3, 0}}, {mblVarIndep, mblVarIndep, mblVarTarget});
  L.SetScalingMode(mblStandardized);
  L.SetNumNearestNb(1);
  TApplied A;
  A.Attach(L);
  TDoubleArray S{13.0, 2.0, 0.0};
  // Rows 1 and 3 both lie at √(3² + 1²) = √10, since column 2 differs by one standardized unit
  // either way.
  L.ApplyModel(S, 0, 0);
  // Row 2: (13 − 10) − (10 − 10) = 3 in column 1 (not divided), 0 in column 2.
  EXPECT_EQ(A.Rows[0], 2);
  EXPECT_EQ(A.Dists[0], 3.0);
  EXPECT_EQ(A.Dists[1], std::sqrt(10.0));  // row 3 (later) before row 1 at the same distance
  EXPECT_EQ(A.Rows[1], 3);
}

TEST(MemBasedLearner, MajorityVote) {
  struct Case {
    std::vector<double> Targets;  // rows 1..5, independent values 1..5
    double Expected;
  };
  // Sensor at 1.1: the nearest rows are 1, 2, 3 in this order.
  for (const Case& c : {
           Case{{1, 1, 5, 5, 3}, 1.0},  // neighbours 1, 1, 5 with sd 2 give 1
           Case{{5, 1, 1, 5, 3}, 1.0},  // 5, 1, 1: the value with two votes
           Case{{1, 5, 9, 5, 0}, 1.0},  // sd √13: single votes only, the nearest row
       }) {
    TMemBasedLearner L(nullptr);
    FillPairs(L, {1, 2, 3, 4, 5}, c.Targets);
    L.SetLocalModel(mblLMMajority);
    L.SetNumNearestNb(3);
    TDoubleArray S{1.1, 0.0};
    EXPECT_EQ(L.ApplyModel(S, 0, 0), 0);
    EXPECT_EQ(S[1], c.Expected);
  }
  // A constant target column gives the value of row 1.
  TMemBasedLearner L(nullptr);
  FillPairs(L, {1, 2, 3, 4}, {6, 6, 6, 6});
  L.SetLocalModel(mblLMMajority);
  TDoubleArray S{3.9, 0.0};
  EXPECT_EQ(L.ApplyModel(S, 0, 0), 0);
  EXPECT_EQ(S[1], 6.0);
}

TEST(MemBasedLearner, GaussianWeightsFallBackToTheAverage) {
  // All distances equal: σ = 0. The later rows rank first: rows 4 and 3.
  TMemBasedLearner L(nullptr);
  // All four rows share x = 5, so every distance from 0 is 5 and their deviation is 0; the two
  // later rows, 4 and 3, are used and their plain average is (8 + 4) / 2 = 6.
  FillPairs(L, {5, 5, 5, 5}, {1, 2, 4, 8});
  L.SetLocalModel(mblLMWgtGauss);
  L.SetNumNearestNb(2);
  TDoubleArray S{0.0, 0.0};
  EXPECT_EQ(L.ApplyModel(S, 0, 0), 0);
  EXPECT_EQ(S[1], 6.0);
  // σ ≈ 0.65 against distances ≈ 1000: every weight is 0.
  TMemBasedLearner M(nullptr);
  // From 0 the two nearest rows are 1 and 2, about 1000 away; exp(−(d/σ)²) underflows to 0 for
  // both, and the plain average (1 + 2) / 2 = 1.5 is returned instead of 0/0.
  FillPairs(M, {1000, 1000.5, 1001, 1001.5}, {1, 2, 4, 8});
  M.SetLocalModel(mblLMWgtGauss);
  M.SetNumNearestNb(2);
  S = {0.0, 0.0};
  EXPECT_EQ(M.ApplyModel(S, 0, 0), 0);
  EXPECT_EQ(S[1], 1.5);
}

TEST(MemBasedLearner, GaussianSigmaIsTheCurveFitDeviationOfAllDistances) {
  // σ as TCurveFit::StdDevX of every listed distance entered in row order;
  // the estimate then follows bit for bit.
  TMemBasedLearner L(nullptr);
  std::vector<double> X, Y;
  for (int32_t r = 1; r <= 30; ++r) {
    X.push_back(1000.0 + std::sin(r) * 3.0);
    Y.push_back(std::cos(r * 0.7) * 10.0);
  }
  FillPairs(L, X, Y);
  L.SetLocalModel(mblLMWgtGauss);
  L.SetNumNearestNb(4);
  TApplied A;
  A.Attach(L);
  TDoubleArray S{1001.1, 0.0};
  // Row 5 is left out; the call must succeed for the reference below to apply.
  ASSERT_EQ(L.ApplyModel(S, 5, 0), 0);
  // Maps each row number to its listed distance; index 0 is unused and −1 marks a row that was not
  // listed.
  std::vector<double> ByRow(31, -1.0);
  // The list ends at the first slot holding row 0 or after 100 slots; with 29 candidate rows every
  // one fits.
  for (size_t s = 0; s < 100 && A.Rows[s] != 0; ++s) {
    ByRow[static_cast<size_t>(A.Rows[s])] = A.Dists[s];
  }
  TCurveFit Fit(nullptr);
  // The comparison below is exact, so both the entry order here and the weight exp(−(d/σ)²) over
  // the first four slots must follow the learner's arithmetic step by step.
  for (int32_t r = 1; r <= 30; ++r) {
    if (r != 5) {
      Fit.EnterStatValue(ByRow[static_cast<size_t>(r)], 0.0);
    }
  }
  const double Sigma = Fit.StdDevX();
  ASSERT_GT(Sigma, 0.0);
  double SumW = 0.0, SumWV = 0.0;
  for (size_t i = 0; i < 4; ++i) {
    const double q = A.Dists[i] / Sigma;
    const double w = std::exp(-(q * q));
    SumW += w;
    SumWV += w * Y[static_cast<size_t>(A.Rows[i] - 1)];
  }
  EXPECT_EQ(S[1], SumWV / SumW);
}

TEST(MemBasedLearner, FailedRegressionGivesTheAverageAndMinusOne) {
  TMemBasedLearner L(nullptr);
  // The two nearest rows share their independent value: singular.
  FillPairs(L, {2, 2, 7, 9}, {1, 3, 50, 60});
  L.SetLocalModel(mblLMRegress);
  L.SetNumNearestNb(2);
  TApplied A;
  A.Attach(L);
  TDoubleArray S{2.1, 0.0};
  EXPECT_EQ(L.ApplyModel(S, 0, 0), -1);
  EXPECT_EQ(S[1], 2.0);
  EXPECT_EQ(A.Err, -1);
  // One neighbour, two coefficients: fewer rows than columns.
  L.SetNumNearestNb(1);
  S = {7.1, 0.0};
  // From 7.1 the only neighbour is row 3, so the estimate is its target 50, again with status −1.
  EXPECT_EQ(L.ApplyModel(S, 0, 0), -1);
  EXPECT_EQ(S[1], 50.0);
  // A regular case: the line through (7, 50) and (9, 60) at 8.
  L.SetNumNearestNb(2);
  S = {8.6, 0.0};
  // From 8.6 rows 4 (0.4) and 3 (1.6) are nearest; their line y = 50 + 5(x − 7) gives 50 + 5 · 1.6
  // = 58.
  EXPECT_EQ(L.ApplyModel(S, 0, 0), 0);
  EXPECT_NEAR(S[1], 58.0, 1e-12);
}

TEST(MemBasedLearner, EstimatesMatchBruteForce) {
  TMemBasedLearner L(nullptr);
  Fill(L, kRefRows, kRefTypes);
  TApplied A;
  A.Attach(L);
  for (const TRefCase& c : kRefCases) {
    SCOPED_TRACE(::testing::Message() << "dist " << c.Dist << " scaling " << c.Scaling << " model " << c.Model
                                      << " k " << c.K << " query " << c.Query);
    L.SetDistMode(static_cast<TMBLDistMode>(c.Dist));
    L.SetScalingMode(static_cast<TMBLScalingMode>(c.Scaling));
    L.SetLocalModel(static_cast<TMBLLocalModel>(c.Model));
    L.SetNumNearestNb(c.K);
    TDoubleArray S = kRefQueries[static_cast<size_t>(c.Query)];
    // Every reference case must succeed; the sensor keeps its length and each entry is compared
    // with a relative tolerance of 1e-11, which becomes absolute for values below 1.
    ASSERT_EQ(L.ApplyModel(S, c.Exclude, 0), 0);
    ASSERT_EQ(S.size(), c.Sensor.size());
    for (size_t i = 0; i < S.size(); ++i) {
      // Regression on an SVD and the σ of shifted sums: a few hundred ulps.
      EXPECT_NEAR(S[i], c.Sensor[i], 1e-11 * std::max(1.0, std::fabs(c.Sensor[i]))) << "column " << i + 1;
    }
  }
  // This loop keeps the local model and k of the last estimate case; only the neighbour lists are
  // checked, not the status.
  for (const TRefQueryList& q : kRefQueryLists) {
    SCOPED_TRACE(::testing::Message() << "dist " << q.Dist << " scaling " << q.Scaling << " query " << q.Query);
    L.SetDistMode(static_cast<TMBLDistMode>(q.Dist));
    L.SetScalingMode(static_cast<TMBLScalingMode>(q.Scaling));
    TDoubleArray S = kRefQueries[static_cast<size_t>(q.Query)];
    L.ApplyModel(S, q.Exclude, 0);
    ASSERT_EQ(A.Rows.size(), 100u);
    for (size_t s = 0; s < 100; ++s) {
      if (s < q.Rows.size()) {
        EXPECT_EQ(A.Rows[s], q.Rows[s]) << "slot " << s;
        EXPECT_NEAR(A.Dists[s], q.Dists[s], 1e-13 * std::max(1.0, q.Dists[s])) << "slot " << s;
      } else {
        EXPECT_EQ(A.Rows[s], 0) << "slot " << s;
        EXPECT_EQ(A.Dists[s], kBig) << "slot " << s;
      }
    }
  }
}

TEST(MemBasedLearner, ListsOfStoredRowsMatchBruteForce) {
  TMemBasedLearner L(nullptr);
  Fill(L, kRefRows2, {mblVarIndep, mblVarIndep, mblVarIndep});
  // Before the first computation every lookup fails.
  EXPECT_EQ(L.GetkNNofModelData(1, 1), -1);
  EXPECT_EQ(L.GetkNNDistofModelData(1, 1), -1.0);
  for (const TRefListCase& c : kRefLists) {
    SCOPED_TRACE(::testing::Message() << "dist " << c.Dist << " scaling " << c.Scaling << " row " << c.Row);
    L.SetDistMode(static_cast<TMBLDistMode>(c.Dist));
    L.SetScalingMode(static_cast<TMBLScalingMode>(c.Scaling));
    // Recomputed for each case because the distance and scaling modes change between cases.
    L.CalcNNOfModelData();
    ASSERT_EQ(c.Rows.size(), 100u);
    EXPECT_EQ(L.GetkNNofModelData(1, c.Row), c.Row);  // the row itself first
    for (int32_t s = 1; s <= 100; ++s) {
      EXPECT_EQ(L.GetkNNofModelData(s, c.Row), c.Rows[static_cast<size_t>(s - 1)]) << "slot " << s;
      EXPECT_NEAR(L.GetkNNDistofModelData(s, c.Row), c.Dists[static_cast<size_t>(s - 1)],
                  1e-13 * std::max(1.0, c.Dists[static_cast<size_t>(s - 1)]));
    }
  }
  struct Bad {
    int32_t k, obj;
  };
  // Slots outside 1 .. 100 and rows outside 1 .. 130, the rows the lists were computed for, give
  // −1 and −1.0.
  for (const Bad& b : {Bad{0, 1}, Bad{101, 1}, Bad{1, 0}, Bad{1, 131}, Bad{-5, -5}}) {
    EXPECT_EQ(L.GetkNNofModelData(b.k, b.obj), -1) << b.k << ", " << b.obj;
    EXPECT_EQ(L.GetkNNDistofModelData(b.k, b.obj), -1.0) << b.k << ", " << b.obj;
  }
  // The lists are checked against their own length, not the current rows.
  L.ModelData()->Resize(3, 200);
  EXPECT_EQ(L.GetkNNofModelData(1, 131), -1);
  EXPECT_EQ(L.GetkNNofModelData(1, 130), 130);
}

TEST(MemBasedLearner, UnusedSlotsOfShortTables) {
  TMemBasedLearner L(nullptr);
  FillPairs(L, {1, 2, 3}, {0, 0, 0});
  // Row 2's independent value becomes NaN, so none of its distances are finite.
  L.ModelData()->SetElem(1, 2, std::numeric_limits<double>::quiet_NaN());
  L.CalcNNOfModelData();
  // Row 1 lists itself and row 3 only; slot 3 is unused and reads row 0 at kBig.
  EXPECT_EQ(L.GetkNNofModelData(1, 1), 1);
  EXPECT_EQ(L.GetkNNofModelData(2, 1), 3);
  EXPECT_EQ(L.GetkNNofModelData(3, 1), 0);
  EXPECT_EQ(L.GetkNNDistofModelData(3, 1), kBig);
  EXPECT_EQ(L.GetkNNofModelData(1, 2), 0);  // a NaN row has no neighbour
  EXPECT_EQ(L.GetkNNofModelData(100, 3), 0);
}

TEST(MemBasedLearner, ListStorageIsGuarded) {
  TMemBasedLearner L(nullptr);
  // The name appears in the error message asserted below.
  L.SetName("Learner1");
  FillPairs(L, {1, 2, 3}, {0, 0, 0});
  // Lists for 3 rows are stored here, before the table grows.
  L.CalcNNOfModelData();
  L.ModelData()->Resize(2, 5000);
  // The storage limit is global state; it is set back to 0 right after the failing call so it does
  // not reach later tests.
  SetStorageLimit(100000);
  // Computing lists for 5000 rows under the limit throws EVexaError naming the component, and the
  // lists of the earlier call stay: row 3 still reads itself, while row 4 lies beyond them.
  EXPECT_THROW_MSG(L.CalcNNOfModelData(), EVexaError, "Component \"Learner1\": not enough memory on heap");
  SetStorageLimit(0);
  EXPECT_EQ(L.GetkNNofModelData(1, 3), 3);  // the old lists
  EXPECT_EQ(L.GetkNNofModelData(1, 4), -1);
}

TEST(MemBasedLearner, StatisticsFollowTheModelData) {
  // Standardised distances use the column statistics of the moment.
  TMemBasedLearner L(nullptr);
  FillPairs(L, {0, 2, 4}, {0, 0, 0});  // mean 2, variance 4
  L.SetScalingMode(mblStandardized);
  L.SetNumNearestNb(1);
  TApplied A;
  A.Attach(L);
  // From 4 the standardized distances of rows 3, 2 and 1 are 0, 1 and 2.
  TDoubleArray S{4.0, 0.0};
  L.ApplyModel(S, 0, 0);
  EXPECT_EQ(A.Dists[2], 2.0);  // row 1: (4 − 0)/2
  // Changing a cell must refresh the column mean and deviation before the next ApplyModel; with 0,
  // 2, 9 the nearest row to 4 is row 2.
  L.ModelData()->SetElem(1, 3, 9.0);
  // Reference: standardizes both values with the sample deviation (divisor n − 1) and returns the
  // absolute difference.
  const auto Standardized = [](std::vector<double> x, double a, double b) {
    double m = 0.0;
    for (double v : x) m += v;
    m /= static_cast<double>(x.size());
    double ss = 0.0;
    for (double v : x) ss += (v - m) * (v - m);
    const double sd = std::sqrt(ss / static_cast<double>(x.size() - 1));
    return std::fabs((a - m) / sd - (b - m) / sd);
  };
  S = {4.0, 0.0};
  L.ApplyModel(S, 0, 0);
  EXPECT_EQ(A.Rows[0], 2);
  EXPECT_NEAR(A.Dists[0], Standardized({0, 2, 9}, 4.0, 2.0), 1e-14);
  // A new row (a resize without a value change) takes part at once.
  L.ModelData()->Resize(2, 4);  // 0, 2, 9, 0
  S = {4.0, 0.0};
  L.ApplyModel(S, 0, 0);
  EXPECT_EQ(A.Rows[1], 4);  // the new row ties with row 1 and is later
  EXPECT_EQ(A.Rows[2], 1);
  EXPECT_NEAR(A.Dists[1], Standardized({0, 2, 9, 0}, 4.0, 0.0), 1e-14);
}

TEST(MemBasedLearner, PercentDoneOfTheModelDataIsForwarded) {
  TMemBasedLearner L(nullptr);
  std::vector<int32_t> Seen;
  // The learner's handler sees the learner, not the table, as Sender.
  L.OnPercentDone = [&](TObject* Sender, int32_t Percent) {
    EXPECT_EQ(Sender, &L);
    Seen.push_back(Percent);
  };
  ASSERT_TRUE(L.ModelData()->OnPercentDone);
  // Calling the table's hook directly stands for the table reporting progress; the learner
  // forwards the value unchanged, once.
  L.ModelData()->OnPercentDone(L.ModelData(), 40);
  EXPECT_EQ(Seen, std::vector<int32_t>{40});
}

TEST(MemBasedLearner, ContingencyTableMatchesAnIndependentCount) {
  TMemBasedLearner L(nullptr);
  // Column 3 holds the categories and is ignored as a variable, so it does not enter the
  // distances.
  Fill(L, kRefRows3, {mblVarIndep, mblVarIndep, mblVarIgnore});
  TDataTable& T = *L.ModelData();
  T.SetMScaleType(3, stNominal);
  for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
    // Rows 5, 16, 27 and so on have their category cell marked empty.
    if (r % 11 == 5) {
      T.SetIsEmpty(3, r, true);
    }
  }
  TInt2DArray Tab;
  ASSERT_EQ(L.CalcContingencyTable(3, 4, Tab), 0);
  EXPECT_EQ(Tab, kRefContTab);
}

TEST(MemBasedLearner, ContingencyTableCodes) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* Name;
    std::vector<double> Cat;
    TMScaleType Scale;
    int32_t VarIx, NumNb, Expected;
  };
  for (const Case& c : {
           // Codes seen here: −1 for a column index outside 1 .. columns, −2 for an interval
           // column, −3 for one category, a span over 100 or no valid cell, −4 for category 0. The
           // span counts, not distinct values: {1, 101, 5} fails with three values while {1, 100,
           // 5} passes.
           Case{"index 0", {1, 2, 1}, stNominal, 0, 1, -1},
           Case{"index beyond", {1, 2, 1}, stNominal, 3, 1, -1},
           Case{"interval column", {1, 2, 1}, stInterval, 2, 1, -2},
           Case{"one category", {3, 3, 3}, stOrdinal, 2, 1, -3},
           Case{"101 categories", {1, 101, 5}, stNominal, 2, 1, -3},
           Case{"100 categories", {1, 100, 5}, stNominal, 2, 1, 0},
           Case{"category 0", {0, 1, 1}, stNominal, 2, 1, -4},
           Case{"no valid cell", {NaN, NaN, NaN}, stNominal, 2, 1, -3},
       }) {
    TMemBasedLearner L(nullptr);
    FillPairs(L, {1, 2, 3}, c.Cat);
    L.ModelData()->SetMScaleType(2, c.Scale);
    // The all-NaN case also marks every category cell empty.
    if (std::isnan(c.Cat[0])) {
      for (int32_t r = 1; r <= 3; ++r) {
        L.ModelData()->SetIsEmpty(2, r, true);
      }
    }
    // A one-cell table that must stay untouched whenever a code other than 0 is returned.
    TInt2DArray Tab{{7}};
    EXPECT_EQ(L.CalcContingencyTable(c.VarIx, c.NumNb, Tab), c.Expected) << c.Name;
    if (c.Expected != 0) {
      EXPECT_EQ(Tab, (TInt2DArray{{7}})) << c.Name;
    }
  }
}

TEST(MemBasedLearner, ContingencyTableSkipsCellsAndLimitsNeighbours) {
  // Categories 2 and 3 (L = 2): index value − 2. Row 3 holds 9 but is empty,
  // so it counts in neither role; NumNb beyond rows − 1 is cut.
  TMemBasedLearner L(nullptr);
  FillPairs(L, {1, 2, 3, 10}, {2, 3, 9, 2});
  TDataTable& T = *L.ModelData();
  T.SetMScaleType(2, stNominal);
  T.SetIsEmpty(2, 3, true);
  TInt2DArray Tab;
  // The last row and column hold totals: pairs from rows 1, 2 and 4 give 2 for (2, 2), 2 each for
  // (2, 3) and (3, 2), 0 for (3, 3), margins 4 and 2 and a grand total of 6.
  ASSERT_EQ(L.CalcContingencyTable(2, 500, Tab), 0);
  // Every ordered pair of the valid rows 1, 2, 4 counts once.
  EXPECT_EQ(Tab, (TInt2DArray{{2, 2, 4}, {2, 0, 2}, {4, 2, 6}}));
  // A negative neighbour count returns 0 with a zeroed table of the same size.
  ASSERT_EQ(L.CalcContingencyTable(2, -1, Tab), 0);
  EXPECT_EQ(Tab, (TInt2DArray{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
  // A skipped neighbour is not replaced by the next nearest, so only row 1's pair (2, 3) counts: 1
  // in cell (0, 1), its two margins and the grand total.
  ASSERT_EQ(L.CalcContingencyTable(2, 1, Tab), 0);
  // Nearest others: 1→2 (3), 2→3 (empty, skipped), 4→3 (empty, skipped).
  EXPECT_EQ(Tab, (TInt2DArray{{0, 1, 1}, {0, 0, 0}, {0, 1, 1}}));
}
