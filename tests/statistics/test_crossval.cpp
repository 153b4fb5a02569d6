/*
 * Tests the cross-validator, which asks a create handler to build a model from a list of training
 * rows and an apply handler to predict each held-out row, then reports confusion counts and error
 * measures for each response column. TData builds small predictor and response matrices. TLog
 * attaches logging handlers whose predictions are a known function of predictor column 2.
 * ExpectRunMatchesLog checks the logged train/test split and recomputes every result from that
 * function. Further tests cover argument checks, aborts and failed models, handler exceptions,
 * nested runs, and matrices freed while attached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_random.h"
#include "statistics/Vexa_statis.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;
using vexa::testing::SetRows;

/// Predictors: column 1 the row number, column 2 a value; responses: two
/// classes per column (1 positive, 0 or 2 negative).
struct TData {
  TMatrix X{nullptr};
  TMatrix Y{nullptr};
  explicit TData(int32_t Rows, int32_t RespCols = 2) {
    // Resize and SetElem take the column first and the row second, so X has 2 columns and Rows
    // rows.
    X.Resize(2, Rows);
    Y.Resize(RespCols, Rows);
    for (int32_t r = 1; r <= Rows; ++r) {
      X.SetElem(1, r, r);
      X.SetElem(2, r, std::sin(1.3 * r));
      // k*3 is always a multiple of 3, so the test reduces to r divisible by 3, and every column
      // is positive on rows 3, 6, 9 and so on. For example, row 1 holds 0 in column 1 and 2 in
      // column 2, and row 3 holds 1 in both.
      for (int32_t k = 1; k <= RespCols; ++k) Y.SetElem(k, r, (r * 7 + k * 3) % 3 == 0 ? 1.0 : (k == 2 ? 2.0 : 0.0));
    }
  }
};

/// One round as the handlers saw it.
struct TRound {
  std::vector<int32_t> Training;
  std::vector<int32_t> Tested;
  int32_t CreatePercent = -1;
  std::vector<int32_t> ApplyPercent;
};

/// Handlers that log every call; the model predicts y ≈ sin-based values so
/// that all four outcomes occur.
struct TLog {
  std::vector<TRound> Rounds;
  int32_t CreateCalls = 0;
  // Pred2 is a sine value in [-1, 1], so responses lie in [-0.1, 1.1]. Column 1 rises with it and
  // the other columns fall. For example, Pred2 0.5 gives 0.8 in column 1, above its threshold 0.5,
  // and 0.2 in column 2, below its threshold 0.3.
  static double Response(double Pred2, int32_t k) { return 0.5 + 0.6 * Pred2 * (k == 1 ? 1.0 : -1.0); }
  static double Thresh(int32_t k) { return k == 1 ? 0.5 : 0.3; }

  // Succeeds receives the 1-based count of create calls so far; a null Succeeds lets every create
  // succeed.
  void Attach(TCrossValidator& cv, std::function<bool(int32_t)> Succeeds = nullptr) {
    cv.OnModelCreateRequest = [this, Succeeds](TObject*, int32_t Percent, const TIntArray& List, bool& Success) {
      ++CreateCalls;
      // The handler requires Success to arrive as false on every call.
      EXPECT_FALSE(Success);
      // A failed create records no round, so the apply calls that follow belong to the last
      // successful create.
      Success = !Succeeds || Succeeds(CreateCalls);
      if (Success) {
        TRound r;
        r.Training.assign(List.begin(), List.end());
        r.CreatePercent = Percent;
        Rounds.push_back(r);
      }
    };
    cv.OnModelApplyRequest = [this](TObject*, int32_t Percent, const TDoubleArray& Pred, TDoubleArray& Resp,
                                    TDoubleArray& Th) {
      // Pred[0] is predictor column 1, the row number, so the cast recovers which row is being
      // tested.
      Rounds.back().Tested.push_back(static_cast<int32_t>(Pred[0]));
      Rounds.back().ApplyPercent.push_back(Percent);
      // The validator sizes Resp and Th; slot k receives the response and threshold for column k +
      // 1.
      for (size_t k = 0; k < Resp.size(); ++k) {
        Resp[k] = Response(Pred[1], static_cast<int32_t>(k + 1));
        Th[k] = Thresh(static_cast<int32_t>(k + 1));
      }
    };
  }
};

TEST(CrossValidator, SizeTestSet) {
  TCrossValidator cv(nullptr);
  EXPECT_EQ(cv.SizeTestSet(), 2);
  // Values below 1 are stored as 1; larger values are kept as given until a run.
  for (auto [Set, Stored] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {7, 7}}) {
    cv.SetSizeTestSet(Set);
    EXPECT_EQ(cv.SizeTestSet(), Stored);
  }
  // 10 rows: at most 10/2 + 1 = 6, kept after the run.
  TData d(10);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  TLog log;
  log.Attach(cv);
  // Eight is requested but the run caps it at six and keeps the capped value afterwards.
  cv.SetSizeTestSet(8);
  EXPECT_TRUE(cv.Execute());
  EXPECT_EQ(cv.SizeTestSet(), 6);
  EXPECT_EQ(log.Rounds.front().Tested.size(), 6u);
}

TEST(CrossValidator, MessagesInCheckOrder) {
  TData d(5);
  TMatrix Short(nullptr);
  Short.Resize(1, 4);
  TCrossValidator cv(nullptr);
  // The result of Execute is discarded; only the exception it raises is checked.
  auto Run = [&] { cv.Execute(); };
  cv.SetXMat(nullptr);
  cv.SetYMat(&d.Y);
  EXPECT_THROW_MSG(Run(), EVexaStatisError, "TCrossValidator.Execute: data matrix not assigned");
  cv.SetXMat(&d.X);
  cv.SetYMat(nullptr);
  EXPECT_THROW_MSG(Run(), EVexaStatisError, "TCrossValidator.Execute: data matrix not assigned");
  cv.SetYMat(&Short);
  EXPECT_THROW_MSG(Run(), EVexaStatisError, "TCrossValidator.Execute: number of rows of XMat and YMat not equal");
  cv.SetYMat(&d.Y);
  // With neither handler assigned the apply message comes first, so the apply handler is checked
  // before the create handler.
  EXPECT_THROW_MSG(Run(), EVexaStatisError, "TCrossValidator: OnModelApplyRequest event is not assigned");
  cv.OnModelCreateRequest = [](TObject*, int32_t, const TIntArray&, bool& s) { s = true; };
  EXPECT_THROW_MSG(Run(), EVexaStatisError, "TCrossValidator: OnModelApplyRequest event is not assigned");
  cv.OnModelCreateRequest = nullptr;
  cv.OnModelApplyRequest = [](TObject*, int32_t, const TDoubleArray&, TDoubleArray&, TDoubleArray&) {};
  EXPECT_THROW_MSG(Run(), EVexaStatisError, "TCrossValidator: OnModelCreateRequest event is not assigned");
  // After every one of these throws, no run is left marked as executing.
  EXPECT_FALSE(cv.IsExecuting());
}

/// Every row in exactly one test set; the training list the complement; the
/// results recomputed from the logged test sets.
void ExpectRunMatchesLog(const TCrossValidator& cv, const TData& d, const TLog& log) {
  // The row count comes from X and the column count from Y.
  const int32_t r = d.X.NrOfRows();
  const int32_t c = d.Y.NrOfColumns();
  // Indexed by 1-based row number; slot 0 is unused.
  std::vector<int32_t> TimesTested(static_cast<size_t>(r) + 1, 0);
  int32_t Tested = 0;
  for (const TRound& Round : log.Rounds) {
    EXPECT_TRUE(std::is_sorted(Round.Tested.begin(), Round.Tested.end()));
    EXPECT_TRUE(std::is_sorted(Round.Training.begin(), Round.Training.end()));
    std::set<int32_t> All(Round.Training.begin(), Round.Training.end());
    All.insert(Round.Tested.begin(), Round.Tested.end());
    // A union of size r together with sizes that sum to r means the training and test lists are
    // disjoint and cover every row.
    EXPECT_EQ(All.size(), static_cast<size_t>(r));
    EXPECT_EQ(Round.Training.size() + Round.Tested.size(), static_cast<size_t>(r));
    // The create percent is the share of rows tested before this round. For example, with 10 rows
    // and two earlier rounds of 2, 4 rows are done, giving 40.
    EXPECT_EQ(Round.CreatePercent, static_cast<int32_t>(std::nearbyint(100.0 * Tested / r)));
    for (size_t i = 0; i < Round.Tested.size(); ++i) {
      ++Tested;
      ++TimesTested[static_cast<size_t>(Round.Tested[i])];
      // The apply percent already counts the row being applied, so the first apply with 10 rows
      // reports 10.
      EXPECT_EQ(Round.ApplyPercent[i], static_cast<int32_t>(std::nearbyint(100.0 * Tested / r)));
    }
  }
  for (int32_t j = 1; j <= r; ++j) EXPECT_EQ(TimesTested[static_cast<size_t>(j)], 1) << "row " << j;
  for (int32_t k = 1; k <= c; ++k) {
    SCOPED_TRACE(k);
    double Press = 0;
    int32_t tp = 0, fp = 0, tn = 0, fn = 0;
    for (int32_t j = 1; j <= r; ++j) {
      // Each row is tested once and its response depends only on its own predictor, so the
      // expected totals can be summed over all rows directly.
      const double Resp = TLog::Response(d.X.Elem(2, j), k);
      const double y = d.Y.Elem(k, j);
      Press += (Resp - y) * (Resp - y);
      const bool PredictedPositive = Resp > TLog::Thresh(k);
      // Only y equal to 1 is the positive class; 0 and 2 are both negatives.
      if (y == 1) {
        ++(PredictedPositive ? tp : fn);
      } else {
        ++(PredictedPositive ? fp : tn);
      }
    }
    EXPECT_EQ(cv.TPCnt(k), tp);
    EXPECT_EQ(cv.FPCnt(k), fp);
    EXPECT_EQ(cv.TNCnt(k), tn);
    EXPECT_EQ(cv.FNCnt(k), fn);
    EXPECT_NEAR(cv.RMSEP(k), std::sqrt(Press / r), 1e-14);
    EXPECT_DOUBLE_EQ(cv.Accuracy(k), double(tp + tn) / r);
    // Where a denominator is empty, F1, Matthews correlation and the TP and TN rates give 0, and
    // the FP and FN rates give 1.
    EXPECT_DOUBLE_EQ(cv.F1Score(k), tp + fp + fn == 0 ? 0.0 : 2.0 * tp / (2.0 * tp + fp + fn));
    const double Prod = double(tp + fp) * (tp + fn) * (fp + tn) * (tn + fn);
    EXPECT_DOUBLE_EQ(cv.MatthewsCorr(k), Prod == 0 ? 0.0 : (double(tp) * tn - double(fp) * fn) / std::sqrt(Prod));
    EXPECT_DOUBLE_EQ(cv.TPRate(k), tp + fn == 0 ? 0.0 : double(tp) / (tp + fn));
    EXPECT_DOUBLE_EQ(cv.TNRate(k), tn + fp == 0 ? 0.0 : double(tn) / (tn + fp));
    EXPECT_DOUBLE_EQ(cv.FPRate(k), tn + fp == 0 ? 1.0 : double(fp) / (tn + fp));
    EXPECT_DOUBLE_EQ(cv.FNRate(k), tp + fn == 0 ? 1.0 : double(fn) / (tp + fn));
  }
}

TEST(CrossValidator, EveryRowTestedOnceAndResultsFromTheTestSets) {
  struct {
    int32_t Rows, TestSize;
    uint64_t Seed;
  } const Cases[] = {{10, 2, 1}, {10, 3, 2}, {37, 5, 3}, {101, 1, 4}, {64, 40, 5}, {1, 2, 6}, {2, 1, 7}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(::testing::Message() << Case.Rows << " rows, test sets of " << Case.TestSize);
    TData d(Case.Rows);
    TCrossValidator cv(nullptr);
    cv.SetXMat(&d.X);
    cv.SetYMat(&d.Y);
    cv.SetSizeTestSet(Case.TestSize);
    TLog log;
    log.Attach(cv);
    // Seeding before each run makes the random assignment of rows to test sets repeatable.
    SetRandSeed(Case.Seed);
    EXPECT_TRUE(cv.Execute());
    ExpectRunMatchesLog(cv, d, log);
    // Column indices 0, 3 and -1 lie outside Y and read as 0.
    EXPECT_EQ(cv.RMSEP(0), 0.0);
    EXPECT_EQ(cv.TPCnt(3), 0);
    EXPECT_EQ(cv.MatthewsCorr(-1), 0.0);
  }
}

TEST(CrossValidator, FailedModelsAreRedrawn) {
  TData d(23);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  cv.SetSizeTestSet(4);
  TLog log;
  // Every third create call fails.
  log.Attach(cv, [](int32_t Call) { return Call % 3 != 0; });
  SetRandSeed(11);
  EXPECT_TRUE(cv.Execute());
  ExpectRunMatchesLog(cv, d, log);
  // More create calls than rounds shows that the failed models were retried.
  EXPECT_GT(log.CreateCalls, static_cast<int32_t>(log.Rounds.size()));
}

TEST(CrossValidator, MoreResponseColumnsThanRows) {
  // Three rows and five response columns.
  TData d(3, 5);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  TLog log;
  log.Attach(cv);
  EXPECT_TRUE(cv.Execute());
  ExpectRunMatchesLog(cv, d, log);
  // Column 6 lies beyond Y and reads as 0.
  EXPECT_EQ(cv.TPCnt(6), 0);
}

TEST(CrossValidator, ResponseEqualToItsThresholdCountsNegativeForPositives) {
  // y = 1 needs a response above the threshold; any other y needs one below.
  TMatrix X(nullptr), Y(nullptr);
  SetRows(X, {{1}, {2}, {3}, {4}});
  // Row 4 holds 3, which is not 1, so it is a negative.
  SetRows(Y, {{1}, {1}, {0}, {3}});
  TCrossValidator cv(nullptr);
  cv.SetXMat(&X);
  cv.SetYMat(&Y);
  cv.OnModelCreateRequest = [](TObject*, int32_t, const TIntArray&, bool& s) { s = true; };
  cv.OnModelApplyRequest = [](TObject*, int32_t, const TDoubleArray& p, TDoubleArray& Resp, TDoubleArray& Th) {
    Th[0] = 0.5;
    Resp[0] = p[0] == 1 ? 0.9 : 0.5;  // row 1 above, the others equal
  };
  EXPECT_TRUE(cv.Execute());
  // Row 1 (y 1, response 0.9) is a TP. Row 2 (y 1, response 0.5) is an FN. Rows 3 and 4 (response
  // 0.5, not below 0.5) are FPs, so no TN occurs.
  EXPECT_EQ(cv.TPCnt(1), 1);
  EXPECT_EQ(cv.FNCnt(1), 1);
  EXPECT_EQ(cv.FPCnt(1), 2);
  EXPECT_EQ(cv.TNCnt(1), 0);
  // The squared errors are 0.1², 0.5², 0.5² and 2.5², where row 4 gives 3 − 0.5 = 2.5.
  EXPECT_NEAR(cv.RMSEP(1), std::sqrt((0.01 + 0.25 + 0.25 + 6.25) / 4), 1e-15);
}

// After an aborted run, every measure for each column inside Y reads -1, while a column one past Y
// still reads 0.
void ExpectAbortedResults(const TCrossValidator& cv, int32_t Cols) {
  for (int32_t k = 1; k <= Cols; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(cv.TPCnt(k), -1);
    EXPECT_EQ(cv.TNCnt(k), -1);
    EXPECT_EQ(cv.FPCnt(k), -1);
    EXPECT_EQ(cv.FNCnt(k), -1);
    EXPECT_EQ(cv.RMSEP(k), -1.0);
    EXPECT_EQ(cv.Accuracy(k), -1.0);
    EXPECT_EQ(cv.F1Score(k), -1.0);
    EXPECT_EQ(cv.MatthewsCorr(k), -1.0);
    EXPECT_EQ(cv.TPRate(k), -1.0);
    EXPECT_EQ(cv.TNRate(k), -1.0);
    EXPECT_EQ(cv.FPRate(k), -1.0);
    EXPECT_EQ(cv.FNRate(k), -1.0);
  }
  EXPECT_EQ(cv.TPCnt(Cols + 1), 0);
}

TEST(CrossValidator, AbortGivesFalseAndMinusOne) {
  TData d(20);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  TLog log;
  log.Attach(cv);
  int32_t Polls = 0;
  cv.OnCheckAbort = [&](TObject* Sender, bool& Abort) {
    // The abort poll receives the validator itself as Sender.
    EXPECT_EQ(Sender, &cv);
    // The fifth poll asks the run to stop.
    Abort = ++Polls == 5;
  };
  EXPECT_FALSE(cv.Execute());
  EXPECT_EQ(Polls, 5);  // stopped after the fifth tested row
  EXPECT_FALSE(cv.IsExecuting());
  ExpectAbortedResults(cv, 2);
  // A later complete run replaces the −1 results.
  cv.OnCheckAbort = nullptr;
  // Clearing the log lets ExpectRunMatchesLog see only the second run.
  log.Rounds.clear();
  EXPECT_TRUE(cv.Execute());
  ExpectRunMatchesLog(cv, d, log);
}

TEST(CrossValidator, CreateThatNeverSucceedsEnds) {
  TData d(12);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  TLog log;
  // Every create call fails.
  log.Attach(cv, [](int32_t) { return false; });
  int32_t Polls = 0;
  cv.OnCheckAbort = [&](TObject*, bool&) { ++Polls; };
  EXPECT_FALSE(cv.Execute());
  // The run gives up after 100 failed create calls, returns false and leaves every measure at -1.
  EXPECT_EQ(log.CreateCalls, 100);
  EXPECT_EQ(Polls, 100);  // also polled after each failure
  ExpectAbortedResults(cv, 2);
  // The abort flag after a failure stops at once.
  log.CreateCalls = 0;
  cv.OnCheckAbort = [](TObject*, bool& Abort) { Abort = true; };
  EXPECT_FALSE(cv.Execute());
  // Because the abort flag is polled after each failure, a set flag stops the run after the first
  // failed create.
  EXPECT_EQ(log.CreateCalls, 1);
}

TEST(CrossValidator, ShortenedResponseRaises) {
  TData d(6);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  cv.OnModelCreateRequest = [](TObject*, int32_t, const TIntArray&, bool& s) { s = true; };
  bool SawExecuting = false;
  cv.OnModelApplyRequest = [&](TObject*, int32_t, const TDoubleArray&, TDoubleArray& Resp, TDoubleArray& Th) {
    // IsExecuting reads true while the handlers are running, and both arrays arrive sized to Y's
    // two columns.
    SawExecuting = cv.IsExecuting();
    EXPECT_EQ(Resp.size(), 2u);
    EXPECT_EQ(Th.size(), 2u);
    // Shrinking the response array makes Execute throw once the handler returns.
    Resp.resize(1);
  };
  EXPECT_THROW_MSG(cv.Execute(), EVexaStatisError, "TCrossValidator.Execute: response or threshold array too short");
  EXPECT_TRUE(SawExecuting);
  EXPECT_FALSE(cv.IsExecuting());
  cv.OnModelApplyRequest = [](TObject*, int32_t, const TDoubleArray&, TDoubleArray&, TDoubleArray& Th) {
    Th.clear();
  };
  EXPECT_THROW_MSG(cv.Execute(), EVexaStatisError, "TCrossValidator.Execute: response or threshold array too short");
  EXPECT_FALSE(cv.IsExecuting());
  // After this throw the results read 0, not the -1 an abort leaves.
  EXPECT_EQ(cv.TPCnt(1), 0);
}

TEST(CrossValidator, RaisingHandlerLeavesItIdle) {
  TData d(6);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  // The handler's own exception passes out of Execute unchanged.
  cv.OnModelCreateRequest = [](TObject*, int32_t, const TIntArray&, bool&) { throw std::runtime_error("model"); };
  cv.OnModelApplyRequest = [](TObject*, int32_t, const TDoubleArray&, TDoubleArray&, TDoubleArray&) {};
  EXPECT_THROW(cv.Execute(), std::runtime_error);
  EXPECT_FALSE(cv.IsExecuting());
  // Usable again.
  TLog log;
  // Attach replaces both handlers, so the validator runs normally again.
  log.Attach(cv);
  EXPECT_TRUE(cv.Execute());
  ExpectRunMatchesLog(cv, d, log);
}

TEST(CrossValidator, NestedExecuteDoesNothing) {
  TData d(8);
  TCrossValidator cv(nullptr);
  cv.SetXMat(&d.X);
  cv.SetYMat(&d.Y);
  TLog log;
  log.Attach(cv);
  // The TLog create handler is kept so the wrapper can forward to it.
  auto Create = cv.OnModelCreateRequest;
  int32_t Nested = 0;
  cv.OnModelCreateRequest = [&](TObject* s, int32_t p, const TIntArray& l, bool& ok) {
    // A nested Execute returns false, and ExpectRunMatchesLog shows the outer run is undisturbed.
    EXPECT_FALSE(cv.Execute());
    ++Nested;
    Create(s, p, l, ok);
  };
  SetRandSeed(3);
  EXPECT_TRUE(cv.Execute());
  // More than one call means a nested Execute was tried in several rounds.
  EXPECT_GT(Nested, 1);
  ExpectRunMatchesLog(cv, d, log);
}

TEST(CrossValidator, FreedMatrixReadsAsMissing) {
  TCrossValidator cv(nullptr);
  // Heap allocation lets the matrix be deleted while it is still attached.
  auto* X = new TMatrix(nullptr);
  TData d(4);
  X->Resize(2, 4);
  cv.SetXMat(X);
  cv.SetYMat(&d.Y);
  EXPECT_EQ(cv.XMat(), X);
  delete X;
  // The validator notices the deletion and reports XMat as null.
  EXPECT_EQ(cv.XMat(), nullptr);
  EXPECT_THROW_MSG(cv.Execute(), EVexaStatisError, "TCrossValidator.Execute: data matrix not assigned");
  // The same matrix in both slots: freed once, both missing.
  auto* M = new TMatrix(nullptr);
  cv.SetXMat(M);
  cv.SetYMat(M);
  // Putting a different matrix in the X slot must not stop M being watched for the Y slot.
  cv.SetXMat(&d.X);  // still watched for YMat
  delete M;
  EXPECT_EQ(cv.YMat(), nullptr);
  EXPECT_EQ(cv.XMat(), &d.X);
}

TEST(CrossValidator, FreedDuringTheRun) {
  TCrossValidator cv(nullptr);
  TData d(6);
  auto* Y = new TMatrix(nullptr);
  Y->Assign(d.Y);
  cv.SetXMat(&d.X);
  cv.SetYMat(Y);
  cv.OnModelCreateRequest = [](TObject*, int32_t, const TIntArray&, bool& s) { s = true; };
  cv.OnModelApplyRequest = [&](TObject*, int32_t, const TDoubleArray&, TDoubleArray&, TDoubleArray&) {
    // Deleting Y mid-run makes Execute throw the not-assigned error once the handler returns.
    delete Y;
    Y = nullptr;
  };
  EXPECT_THROW_MSG(cv.Execute(), EVexaStatisError, "TCrossValidator.Execute: data matrix not assigned");
  EXPECT_FALSE(cv.IsExecuting());
}

TEST(CrossValidator, OwnMatricesAndResultsBeforeARun) {
  TComponent Form(nullptr);
  auto* cv = new TCrossValidator(&Form);
  // A new validator already holds X and Y matrices with equal row counts, before any Set call.
  ASSERT_NE(cv->XMat(), nullptr);
  ASSERT_NE(cv->YMat(), nullptr);
  EXPECT_EQ(cv->XMat()->NrOfRows(), cv->YMat()->NrOfRows());
  // Before any run, the results read 0.
  EXPECT_EQ(cv->RMSEP(1), 0.0);
  EXPECT_EQ(cv->TPCnt(1), 0);
  EXPECT_FALSE(cv->IsExecuting());
  // An application matrix that outlives the validator.
  TMatrix Outside(nullptr);
  cv->SetXMat(&Outside);
  // The validator goes with its owner; the matrix is not touched.
}

}  // namespace
